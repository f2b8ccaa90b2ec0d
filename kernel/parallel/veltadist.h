// The distributed thread manager: spreads the values of one parallel loop
// over several processes (nodes), each with its own local scheduler. A host
// that connects the nodes creates it with VELTA_dist_init and carries its
// messages through a VELTA_dist_comm of its own; without a host there is no
// manager and distributed loops run in shared memory.
#pragma once
#include <pthread.h>
#include <atomic>
#include <cstdint>
#include "parallel/queue.h"
#include "parallel/velta.h"
#include "parallel/veltadist_comm.h"

// A task whose work can be shared between nodes; owned by its user. The join
// counter counts every hold: the manager's while the task is listed or
// current, and one per portion handed to another node until that node reports.
class VELTA_dist_task {
 public:
  VELTA_dist_task() : m_error(0) { m_link.m_next.store(nullptr, std::memory_order_relaxed); }
  VELTA_dist_task(const VELTA_dist_task&) = delete;
  VELTA_dist_task& operator=(const VELTA_dist_task&) = delete;
  virtual ~VELTA_dist_task() {}
  // This node's share of the work, on the calling local worker.
  virtual void run_local() {}
  // Hands one portion to a requesting node over the channel; done is set when
  // no work is left; true when a portion was handed.
  virtual bool run_dist(void* channel, bool& done) {
    (void)channel;
    (void)done;
    return false;
  }
  // Runs here a portion obtained from another node; true on success.
  virtual bool run_remote(void* userdata) {
    (void)userdata;
    return false;
  }

  void addjoin() { m_join.add(); }
  void removejoin() { m_join.remove_noinline(); }
  // Waits, running local tasks meanwhile, until every hold has ended.
  void finish() { m_join.jointask(VELTA_LocalThreadManager::getlocalmanager()); }
  int getjoincount() const { return m_join.getusedtask(); }
  void setfailure() { m_error.store(1, std::memory_order_release); }
  bool HaveError() const { return m_error.load(std::memory_order_acquire) != 0; }
  objlist2* getlifo_field() { return &m_link; }
  static VELTA_dist_task* setlifo_field(objlist2* link);

 private:
  VELTADispatcher_join m_join;
  objlist2 m_link;
  std::atomic<uint8_t> m_error;
};

// Serves only to measure where the link field lies in a task.
class VELTA_dist_task_empty : public VELTA_dist_task {
 public:
  void run_local() override {}
  bool run_dist(void*, bool&) override { return true; }
  bool run_remote(void*) override { return false; }
};

// The job that carries a distributed task to a local worker.
class t_localtask_loop_for : public VELTA_task<t_localtask_loop_for> {
 public:
  explicit t_localtask_loop_for(VELTA_dist_task* task) : m_task(task) {}
  void run() { m_task->run_local(); }

 private:
  VELTA_dist_task* m_task;
};

// One per process, created by VELTA_dist_init and never destroyed.
class VELTA_DistributedThreadManager {
 public:
  VELTA_DistributedThreadManager(void* userdata, int32_t node, int32_t nodecount, VELTA_dist_comm& comm);
  VELTA_DistributedThreadManager(const VELTA_DistributedThreadManager&) = delete;
  VELTA_DistributedThreadManager& operator=(const VELTA_DistributedThreadManager&) = delete;

  static VELTA_DistributedThreadManager* getinstance() { return m_instance.load(std::memory_order_acquire); }
  pthread_t* getpthread() { return &m_thread; }
  int32_t getnode() const { return m_node; }
  int32_t getnodecount() const { return m_nodecount; }
  int32_t getlocalcpu() const { return m_localcpu; }
  bool getavail(int32_t node) const { return m_avail[node].load(std::memory_order_acquire) != 0; }
  // A node the host has counted lost is never told of a task nor asked for one.
  void setlost(int32_t node);
  bool islost(int32_t node) const { return m_lost[node].load(std::memory_order_acquire) != 0; }

  void add(VELTA_dist_task* task);
  void notify_task_avail(void* userdata);
  // Announces to the nodes of the list (count entries).
  void notify_task_avail(void* userdata, const int32_t* nodes, int32_t count);
  // The nodes that notify_task_avail would tell now, into nodes; their count.
  int32_t nodes_to_tell(int32_t* nodes);
  static void idlesteal(int index);
  void request_task_steal(int32_t target);

  static void* threadfunc(void* manager);
  void run_master();

 private:
  friend bool VELTA_dist_init(void*, int32_t, int32_t, VELTA_dist_comm&);
  void process_request_task_steal(void* source);
  void process_request_task_finish(void* source, VELTA_dist_task* task);
  void process_request_task_failure(void* source, VELTA_dist_task* task);
  void process_request_task_avail(void* source, int32_t node);
  void process_request_task_exit(void* source);
  bool listempty();

  static std::atomic<VELTA_DistributedThreadManager*> m_instance;

  int32_t m_nodecount;
  int32_t m_localcpu;
  pthread_t m_thread;
  pthread_mutex_t m_stealmutex;
  stlifo m_tasks;
  std::atomic<VELTA_LocalThreadManager::t_idlefunc> m_previdle;
  void* m_userdata;
  VELTA_dist_comm* m_comm;
  VELTA_dist_task* m_current;
  std::atomic<int32_t>* m_avail;
  std::atomic<int32_t>* m_lost;
  int32_t m_node;
};

// Creates the manager and starts its thread; true when the thread was created.
bool VELTA_dist_init(void* userdata, int32_t node, int32_t nodecount, VELTA_dist_comm& comm);
int32_t VELTA_dist_getnode();
// Runs the task's work here and, through the other nodes' steals, on them;
// returns when every hold on the task has ended. The manager must exist.
// When no node can be told (a single node, or every other one flagged or
// lost) nobody would ever ask for the task: it is not listed, and its work
// runs on the local workers and the calling thread alone.
void VELTA_dist_loop_for(void* userdata, VELTA_dist_task* task);
