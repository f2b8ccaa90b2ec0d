// The communication object of the MPI host: the distributed manager's
// requests and answers as messages between ranks, the portions this rank has
// handed to others, and the heartbeat that counts a silent rank as dead. A
// rank asks for its next portion as soon as it has one, so that the answer
// travels while the portion runs, and reports a portion's end without waiting
// for an answer. The transport is given: MPI in zelkmpi, a scripted one in
// the tests.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <vector>
#include "startup/zelk.h"

// The messages between ranks, one MPI tag each.
enum t_zelkmpi_tag : int {
  ZELKMPI_AVAIL = 1,   // int32 announcing node
  ZELKMPI_STEAL,       // int64 handles of the target's loops the asker holds
  ZELKMPI_STEALREPLY,  // int64 portion (-1: none), int32 done, then the iteration message
  ZELKMPI_FINISH,      // int64 portion (not answered)
  ZELKMPI_FAILURE,     // int64 portion (not answered)
  ZELKMPI_HEARTBEAT,   // nothing
  ZELKMPI_EXIT,        // nothing: rank 0 has ended
};

// The most loop handles a steal request lists.
constexpr int ZELKMPI_HELDMOST = 64;

// Every rank sends a heartbeat this often; one silent for the bound is dead.
constexpr int64_t ZELKMPI_HEARTBEAT_MS = 1000;
constexpr int64_t ZELKMPI_SILENCE_MS = 10000;

class t_zelkmpi_transport {
 public:
  virtual ~t_zelkmpi_transport() {}
  // False when the bytes could not be delivered (the rank is gone, the
  // transport has stopped).
  virtual bool send(int rank, int tag, const std::vector<char>& bytes) = 0;
};

class t_zelkmpi_comm : public VELTA_dist_comm {
 public:
  t_zelkmpi_comm(int rank, int size, t_zelkmpi_transport& transport, int64_t now_ms);

  // What arrives from another rank, on the receiving thread.
  void receive(int source, int tag, const std::vector<char>& bytes);
  // The receiving thread's clock, called often: heartbeats go out, silent
  // ranks are counted dead.
  void tick(int64_t now_ms);
  // No more messages go out; conversations still waiting give up.
  void stop();
  bool exitrequested();
  bool isdead(int rank);
  int outstanding();
  // Iterations of this rank's tasks that other ranks reported as run.
  int64_t finished();

  // Hooks of the host. ondeath: a rank died holding portions of this rank's
  // tasks (they are reported as failures); onlost: any rank counted dead;
  // runner: runs the iteration message of a stolen portion, with the user
  // data of the manager, true on success.
  std::function<void(int rank)> ondeath;
  std::function<void(int rank)> onlost;
  zelk_dist_runner runner;

  void send_task_avail(void* userdata, int32_t node, int32_t target, int32_t flag) override;
  void reply_task_avail(void* source) override;
  int wait_request(int32_t& value, VELTA_dist_task*& task, void*& source) override;
  bool send_request_task_steal(void* userdata, int32_t node, int32_t target, VELTA_dist_task*& portion,
                               bool& targetempty) override;
  bool reply_task_steal(void* source, VELTA_dist_task* task) override;
  bool send_task_finish(void* userdata, int32_t node, int32_t target, VELTA_dist_task* portion) override;
  bool send_task_failure(void* userdata, int32_t node, int32_t target, VELTA_dist_task* portion) override;
  void reply_task_end(void* source, bool listempty) override;
  void reply_task_exit(void* source) override;

 private:
  struct t_request {
    int kind;
    int32_t value;
    VELTA_dist_task* task;
    void* source;
  };
  struct t_portion {
    VELTA_dist_task* task;
    int rank;
    int64_t values;  // the iterations it carries
  };
  // The steal this rank has sent to another and the answer, once come.
  struct t_steal {
    bool asked = false;
    bool answered = false;
    std::vector<char> bytes;
  };
  void enqueue(int kind, int32_t value, VELTA_dist_task* task, void* source);
  bool post(int rank, int tag, const std::vector<char>& bytes);
  // Sends a steal to rank, listing the loops this rank holds of it.
  bool asksteal(int rank);
  bool report(int32_t target, VELTA_dist_task* portion, int tag);
  void declaredead(int rank);

  int m_rank;
  int m_size;
  t_zelkmpi_transport* m_transport;
  std::mutex m_mutex;
  std::condition_variable m_requestcond;
  std::condition_variable m_replycond;
  std::deque<t_request> m_requests;
  std::map<int64_t, t_portion> m_portions;  // handed out, not yet reported
  int64_t m_nextportion = 0;
  int64_t m_finished = 0;
  std::vector<t_steal> m_steals;  // per rank
  std::vector<std::vector<uint64_t>> m_held;  // per rank: the loops its last request said it holds
  std::vector<int64_t> m_lastseen;
  std::vector<char> m_dead;
  int64_t m_lastbeat;
  int64_t m_now;  // the receiving thread's clock at its last tick
  bool m_stopped = false;
  bool m_exit = false;
};
