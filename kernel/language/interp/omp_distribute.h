// The distributed parallel loop: the task that local workers and the threads
// answering other nodes share, the iteration message it sends, and the
// receiving side that runs one such message.
#pragma once
#include <atomic>
#include <cstdint>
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
  // One iteration sent as an SCSCP procedure-completed message on the channel,
  // a t_omp_channel*.
  bool run_dist(void* channel, bool& done) override;
  // What a requesting node runs is the host's to read: nothing runs here.
  bool run_remote(void*) override { return false; }
  // After the loop: a failure reported when no runner was left to see it
  // still fails the loop (505).
  void checkfailure();
  // The content of one iteration message; data is a t_omp_iteration_args.
  static int write_callback_args(SCSCP_stFileclient** stream, void* data, SCSCP_status* status);

  t_cctx* getcctx() const { return m_cctx; }
  const char* getname() const { return m_name; }
  paraabs* getbody() const { return m_body; }
  const t_idlist* getreadglobals() const { return m_readglobals; }

 private:
  t_cctx* m_cctx;
  const char* m_name;
  std::atomic<int64_t>* m_counter;
  int64_t m_end;
  int64_t m_step;
  paraabs* m_body;  // every runner evaluates on a stack of its own
  const t_idlist* m_readglobals;
  std::atomic<bool> m_reported{false};  // 505 shown for this task
};

// Writes one read global's value (after its type flag and name); 0 on a
// failed write. The host gives the forms of the kinds it knows above this
// layer (arrays with their shape).
using t_omp_valuewriter = int (*)(t_cctx* cctx, SCSCP_stFileclient** stream, const t_idcommon* value);

// Where an iteration message is written.
struct t_omp_channel {
  SCSCP_stFileclient* stream;
  t_omp_valuewriter writevalue;
};

struct t_omp_iteration_args {
  t_cctx* cctx;
  t_partask_omp_parallel_for_distribute* task;
  int64_t value;
  t_omp_valuewriter writevalue;
};

// The receiving side. The content node is the object of a procedure-completed
// message. readheader checks the symbol and gives the task handle and the
// iteration value.
bool tree_omp_distribute_readheader(SCSCP_omnode_t* content, uint64_t& handle, int32_t& value);
// Reads one value of type flag `flag` at the cursor (moving it past the
// value): a new object, or null after a numbered error.
using t_omp_valuereader = t_idcommon* (*)(t_cctx* cctx, int flag, SCSCP_stFileclient** stream,
                                          SCSCP_omnode_t*& cursor);
// Makes in parent the variables that the message names, then imports the
// settings, the body and the read globals of the message (their values
// through readvalue) into a private copy of parent and runs the iteration
// there; the variables of parent are made only while no iteration runs.
// False when the message does not import or the iteration raised an error
// (its message is shown); the process-wide error flag is left as the
// iteration left it.
bool tree_omp_distribute_runmessage(t_cctx* parent, SCSCP_stFileclient** stream, SCSCP_omnode_t* content,
                                    t_omp_valuereader readvalue);
