// The distributed parallel loop: the task that local workers and the threads
// answering other nodes share, the iteration message it sends, and the
// receiving side that runs one such message. A node is sent a loop's
// settings, body and read globals once: the receiving side keeps them, says
// which loops it holds when it asks for work, and is sent the iteration
// values alone for those, several at a time (guided self-scheduling: a share
// of what is left, bounded by the time the iterations are seen to take).
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>
#include "parallel/veltadist.h"

class t_cctx;
class t_idlist;
class t_idcommon;
struct paraabs;
struct SCSCP_stFileclient;
struct SCSCP_omnode_t;
struct SCSCP_status;

class t_partask_omp_parallel_for_distribute : public VELTA_dist_task {
 public:
  t_partask_omp_parallel_for_distribute(t_cctx* cctx, const char* name, std::atomic<int64_t>* counter, int64_t end,
                                        int64_t step, paraabs* body, const t_idlist* readglobals);
  // Iterations on a local worker, in a private copy of the loop's context.
  void run_local() override;
  // One portion sent as an SCSCP procedure-completed message on the channel,
  // a t_omp_channel*: one iteration whole, or a run of values to a node that
  // holds the loop.
  bool run_dist(void* channel, bool& done) override;
  // What a requesting node runs is the host's to read: nothing runs here.
  bool run_remote(void*) override { return false; }
  // After the loop: a failure reported when no runner was left to see it
  // still fails the loop (505).
  void checkfailure();
  // The content of one iteration message; data is a t_omp_iteration_args.
  static int write_callback_args(SCSCP_stFileclient** stream, void* data, SCSCP_status* status);

  // Names this loop for the nodes it is sent to: unique in the process, so
  // that a later loop is never taken for one a node holds.
  uint64_t gethandle() const { return m_handle; }
  t_cctx* getcctx() const { return m_cctx; }
  const char* getname() const { return m_name; }
  paraabs* getbody() const { return m_body; }
  const t_idlist* getreadglobals() const { return m_readglobals; }
  // Values of the next portion for a node that holds the loop, when left
  // remain: a share of them over every node's workers, no more than
  // tree_omp_distribute_portionns of work at the pace of the local
  // iterations, one before any has been timed.
  int64_t portioncount(int64_t left) const;

 private:
  t_cctx* m_cctx;
  const char* m_name;
  std::atomic<int64_t>* m_counter;
  int64_t m_end;
  int64_t m_step;
  paraabs* m_body;  // every runner evaluates on a stack of its own
  const t_idlist* m_readglobals;
  std::atomic<bool> m_reported{false};  // 505 shown for this task
  uint64_t m_handle;
  std::atomic<int64_t> m_timedns{0}, m_timed{0};  // local iterations timed, their time
};

// The work one portion of values is sized to, in nanoseconds: what a failed
// loop or a lost node waits for at most per portion, against one exchange of
// messages per portion.
constexpr int64_t tree_omp_distribute_portionns = 40000000;
// The most values one message carries.
constexpr int32_t tree_omp_distribute_portionmost = 1 << 16;

// Writes one read global's value (after its type flag and name); 0 on a
// failed write. The host gives the forms of the kinds it knows above this
// layer (arrays with their shape).
using t_omp_valuewriter = int (*)(t_cctx* cctx, SCSCP_stFileclient** stream, const t_idcommon* value);

// Where an iteration message is written; held lists the handles of the loops
// whose full form the asking node holds (null: none), which are sent the
// iteration value alone.
struct t_omp_channel {
  SCSCP_stFileclient* stream;
  t_omp_valuewriter writevalue;
  const std::vector<uint64_t>* held = nullptr;
  int64_t values = 0;  // set by run_dist: the iterations of the portion sent
};

struct t_omp_iteration_args {
  t_cctx* cctx;
  t_partask_omp_parallel_for_distribute* task;
  int64_t value;
  t_omp_valuewriter writevalue;
  bool full = true;  // false: the short form, the handle and the values
  int64_t count = 1;  // values of the short form: value, value + step, ...
  int64_t step = 1;
};

// The values of one message: first, first + step, ... (count of them).
struct t_omp_values {
  int32_t first = 0;
  int32_t step = 1;
  int32_t count = 1;
};

// The receiving side. The content node is the object of a procedure-completed
// message. readheader checks the symbol and gives the task handle, the
// iteration values (a full message has one) and whether the message is the
// full form; the values of a short one all lie in the 32-bit range.
bool tree_omp_distribute_readheader(SCSCP_omnode_t* content, uint64_t& handle, t_omp_values& values, bool& full);
// Reads one value of type flag `flag` at the cursor (moving it past the
// value): a new object, or null after a numbered error.
using t_omp_valuereader = t_idcommon* (*)(t_cctx* cctx, int flag, SCSCP_stFileclient** stream,
                                          SCSCP_omnode_t*& cursor);
// Runs the iterations of one message from node `from`, in order, each in a
// private copy of parent. A full message's variables are made in parent
// (only while no iteration runs), its settings, body and read globals (their
// values through readvalue) are read and kept as the loop's form for that
// node; a short one runs the form kept for its handle. Each iteration binds
// copies of the globals, so that none sees what another left; before (when
// given) is asked before each value and stops the run when false. False when
// the message does not import, names a loop not held, or an iteration raised
// an error (its message is shown; the later values do not run); the
// process-wide error flag is left as the iteration left it.
bool tree_omp_distribute_runmessage(t_cctx* parent, SCSCP_stFileclient** stream, SCSCP_omnode_t* content,
                                    t_omp_valuereader readvalue, int32_t from = 0,
                                    const std::function<bool(int32_t value)>& before = nullptr);
// The handles of the loops of node `from` whose form this process holds, the
// newest last; at most tree_omp_distribute_heldmost of them are kept.
std::vector<uint64_t> tree_omp_distribute_held(int32_t from);
constexpr int tree_omp_distribute_heldmost = 16;
