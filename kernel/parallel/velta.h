// The task scheduler: one worker thread per processor, per-worker pools of
// task slots and work-stealing deques, join counters, typed jobs, fork/join
// groups and the dispatcher policies with their loops.
#pragma once
#include <pthread.h>
#include <time.h>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <cstdint>
#include <cstring>
#include <functional>
#include <new>
#include <vector>
#include <thread>
#include "parallel/queue.h"
#include "parallel/topbotdeque.h"
#include "parallel/velta_atomic.h"
#include "parallel/velta_grain.h"

class VELTA_LocalThreadManager;
class VELTA_workerthread_data;
class VELTADispatcher_join;

// Process-level entry points.
int VELTA_init(const char* dir, const char* cfgfile);
void VELTA_finalize();
void VELTA_abort();
void VELTA_setavailablecpu(int count);
int VELTA_getmaxavailablecpu();
// For tests: when set, called before each worker's creation; a non-zero answer
// is taken as the thread library's failure code and the worker is not created.
void VELTA_setthreadcreatehook(int (*hook)(int index));
// For tests: the pieces of work handed to the scheduler since the last reset,
// the tasks posted and the shared-counter loops published, whether a worker
// took them or their poster ran them itself. A run that counted none took no
// parallel path.
long VELTA_postedtasks();
void VELTA_resetpostedtasks();
void VELTA_setidlefunc(void (*func)(int));
int VELTA_getindexcpu();
void VELTA_setindexcpu(int index);
// Whether a host has created the manager of remote nodes
// (parallel/veltadist.h); without it distributed loops run in shared memory.
bool VELTA_dist_issupported();
// Waits on the condition until signalled or until now plus the relative time.
int zlk_pthread_cond_timedwait_relative_np(pthread_cond_t* cond, pthread_mutex_t* mutex,
                                           const struct timespec* reltime);

// Start-up helpers, visible for the tests.
// The processors the process may use: those online, as few as its affinity
// mask holds and as its cgroup's CPU quota allows, rounded up.
int VELTA_getncpu();
// The workers VELTA_init starts (known before it runs).
int VELTA_getworkercount();
// The processors the CPU quotas allow to the groups of a /proc/self/cgroup
// file (v2's cpu.max, v1's cfs quota and period), under the mount point,
// the group's own and every enclosing group's; 0 when none is set.
int VELTA_cgroupcpus(const char* cgroupfile, const char* mount);
// The count from its parts (affinity and quota 0: not known, not set).
int VELTA_allowedcpus(int online, int affinity, int quota);
bool VELTA_haveCAS2();
bool VELTA_haveCAS2_file(const char* cpuinfo);
bool VELTA_cpuishyperthread(int n);
bool VELTA_cpuishyperthread_file(int n, const char* cpuinfo);
// The same rule (n workers, twice the cores) from the list of the processors
// that share the first one's core ("0,8", "0-1"), among online processors
// alike: 1 or 0, -1 when the list cannot be read.
int VELTA_cpuishyperthread_siblings(int n, int online, const char* siblings);
int VELTA_isnumabind(int index, int nthread, int nnode);

inline void VELTA_debug(const char*, ...) {}
inline void VELTA_assert(bool, const char*, ...) {}

// Mode flag at the start of every job and loop body: 1 sequential, 0 parallel.
class VELTA_info {
 public:
  VELTA_info() : m_veltaflag(1) {}
  void VELTA_setparallel() { m_veltaflag = 0; }
  void VELTA_setsequential() { m_veltaflag = 1; }
  bool VELTA_isparallel() const { return (m_veltaflag ^ 1) != 0; }
  bool VELTA_issequential() const { return m_veltaflag != 0; }

 private:
  uint8_t m_veltaflag;
};

// Base of every job type T: size, byte copy and heap clone of a T without the
// slot layer knowing T. Jobs are plain records moved by copying.
template <class T>
class VELTA_task : public VELTA_info {
 public:
  uint64_t getsize() const { return sizeof(T); }
  void memcpy(const void* src) { std::memcpy((void*)static_cast<T*>(this), src, getsize()); }
  T* duplicate() {
    void* p = ::operator new(sizeof(T));
    return new (p) T(*static_cast<T*>(this));
  }
};

template <class T>
void VELTA_task_memcpy_default(T* dst, const T* src) {
  *dst = *src;
}

// Stack of each worker thread: as large as the kernel thread's, since a series
// operation recurses on it once per variable.
constexpr size_t VELTA_WORKER_STACKSIZE = size_t(1) << 30;

constexpr int VELTA_TASK_INLINE_MAX = 127;
constexpr int VELTA_TASK_BUFFER = 135;

// The unit the scheduler queues: run function, job data (or a private copy of
// a small job inside the slot) and the join counter the task reports to.
class VELTA_task_local : public objlist2 {
 public:
  typedef void (*t_funcrun)(void*, bool);
  typedef void (*t_funcmemcpy)(void*, void*);

  VELTA_task_local()
      : m_pfuncrun(nullptr), m_data(nullptr), m_join(nullptr), m_copy(false), m_pfuncmemcpy(nullptr) {}

  void setjob(t_funcrun run, void* data, bool copy, t_funcmemcpy cpy, VELTADispatcher_join* join) {
    m_pfuncrun = run;
    m_data = data;
    m_copy = copy;
    m_pfuncmemcpy = cpy;
    m_join = join;
    if (copy) updatelocaldata();
  }
  void setjob(t_funcrun run, void* data, VELTADispatcher_join* join) { setjob(run, data, false, nullptr, join); }
  void setjob(const VELTA_task_local& other) {
    setjob(other.m_pfuncrun, other.m_data, other.m_copy, other.m_pfuncmemcpy, other.m_join);
  }
  VELTA_task_local* updatelocaldata() {
    m_pfuncmemcpy(m_buffer, m_data);
    m_data = m_buffer;
    return this;
  }
  void getjob(t_funcrun& run, void*& data, char* scratch, bool& copy, VELTADispatcher_join*& join);
  void run();
  void joineradd();

  // Places a job in the slot: copied inline up to 127 bytes, else cloned.
  template <class T>
  void setjobunk(t_funcrun run, void* (*clone)(T&), t_funcmemcpy cpy, T& job, VELTADispatcher_join* join) {
    static_assert(alignof(T) <= 16, "job alignment above the slot buffer's");
    if (job.getsize() <= (uint64_t)VELTA_TASK_INLINE_MAX)
      setjob(run, (void*)&job, true, cpy, join);
    else
      setjob(run, clone(job), false, nullptr, join);
  }

  t_funcrun getfuncrun() const { return m_pfuncrun; }
  void* getdata() const { return m_data; }
  VELTADispatcher_join* getjoin() const { return m_join; }
  bool getcopy() const { return m_copy; }
  t_funcmemcpy getfuncmemcpy() const { return m_pfuncmemcpy; }
  const char* getbuffer() const { return m_buffer; }

 private:
  t_funcrun m_pfuncrun;
  void* m_data;
  VELTADispatcher_join* m_join;
  bool m_copy;
  alignas(16) char m_buffer[VELTA_TASK_BUFFER];
  t_funcmemcpy m_pfuncmemcpy;
};

// Counts the unfinished tasks of one fork/join group.
class VELTADispatcher_join {
 public:
  VELTADispatcher_join() : m_workerthread_data(nullptr), m_usedtask(0) {}
  void add() { m_usedtask.fetch_add(1, std::memory_order_relaxed); }
  void remove();
  void remove_noinline();
  void jointask(VELTA_LocalThreadManager* manager);
  int getusedtask() const { return m_usedtask.load(std::memory_order_acquire); }
  VELTA_workerthread_data* getwaiter() const { return m_workerthread_data.load(std::memory_order_acquire); }

 private:
  std::atomic<VELTA_workerthread_data*> m_workerthread_data;
  std::atomic<int> m_usedtask;
};

constexpr int VELTA_NSLOTS = 1025;

class alignas(4096) VELTA_workerthread_data {
 public:
  VELTA_workerthread_data();
  VELTA_workerthread_data(const VELTA_workerthread_data&) = delete;
  VELTA_workerthread_data& operator=(const VELTA_workerthread_data&) = delete;

  int getindex() const { return m_index; }
  void setindex(int i) { m_index = i; }
  pthread_t* gethandler() { return &m_handle; }
  bool isavailable() const { return m_available.load(std::memory_order_relaxed); }
  void setavailable(bool b) { m_available.store(b, std::memory_order_relaxed); }
  void setnumanode(int node) { m_numanode = node; }
  int getnumanode() const { return m_numanode; }

  bool setjob(VELTA_task_local& slot);
  void run(VELTA_task_local* slot);
  VELTA_task_local* getfreetask();
  void setfreetask(VELTA_task_local* slot);
  bool setqueuedtask(VELTA_task_local* slot);
  VELTA_task_local* getqueuedtask(int self, int victim);
  bool havequeuedtask();
  // A joiner reads the sequence, tests its counter, then waits until the
  // sequence moves (a finished group moves it) or the time has passed.
  uint32_t joinsequence() const { return m_joinseq.load(std::memory_order_seq_cst); }
  void timedwaitjoin(uint32_t seen, const struct timespec* reltime);
  void signaljoin();

  // Shared-counter loop published on this record.
  typedef void (*t_fastcopy)(void*, void*);
  typedef void (*t_fastrun)(void*);
  void execute_loop_forfast(void* state, t_fastcopy copy, t_fastrun run);
  bool steal_loop_forfast();
  bool have_loop_forfast() const { return m_fastopen.load(std::memory_order_acquire) == 1; }

  stlifo* getfreelist() { return &m_freelist; }
  topbotdeque* getdeque() { return &m_deque; }
  // Slots of the pool built so far (each is free, queued or running).
  int getslotsbuilt() const { return std::min(m_slotsbuilt.load(std::memory_order_acquire), VELTA_NSLOTS); }

 private:
  // What the constructor writes comes first, on the record's first page with
  // the deque's top; the slots of the pool and of the deque, written only as
  // they are used, come last: a record costs two pages until it works.
  int m_index;
  pthread_t m_handle;
  std::atomic<bool> m_available;
  std::atomic<int> m_slotsbuilt;
  alignas(64) stlifo m_freelist;
  std::atomic<uint32_t> m_joinseq{0};
  int m_numanode;
  alignas(64) char m_faststate[512];
  std::atomic<t_fastrun> m_fastrun;
  std::atomic<int64_t> m_fastjoined;  // threads inside the loop besides the starter; -1: no loop
  std::atomic<int> m_fastopen;
  topbotdeque m_deque;
  // The pool of task slots: a slot is built the first time the free list is
  // empty, so that a worker holds only as many as it ever had queued.
  alignas(VELTA_task_local) unsigned char m_slotbytes[VELTA_NSLOTS * sizeof(VELTA_task_local)];
};

// Start record of one worker thread.
class VELTA_firstrundata {
 public:
  VELTA_firstrundata(int index, VELTA_LocalThreadManager* manager) : m_index(index), m_manager(manager) {}
  int getindex() const { return m_index; }
  VELTA_LocalThreadManager* getmanager() const { return m_manager; }

 private:
  int m_index;
  VELTA_LocalThreadManager* m_manager;
};

class VELTA_LocalThreadManager {
 public:
  typedef void (*t_idlefunc)(int);

  explicit VELTA_LocalThreadManager(int n);
  VELTA_LocalThreadManager(const VELTA_LocalThreadManager&) = delete;
  VELTA_LocalThreadManager& operator=(const VELTA_LocalThreadManager&) = delete;

  static VELTA_LocalThreadManager* getlocalmanager() { return m_localmanager; }
  static void setlocalmanager(VELTA_LocalThreadManager* m) { m_localmanager = m; }
  static VELTA_LocalThreadManager* m_localmanager;

  int getmaxthread() const { return m_nthread; }
  int getnumanodes() const { return m_nnode; }
  // Read from the system's processor text on first use.
  bool ishyperthread();
  t_idlefunc getidlefunc() const { return m_idlefunc.load(std::memory_order_acquire); }
  void setidlefunc(t_idlefunc f) { m_idlefunc.store(f, std::memory_order_release); }
  int getqueuedtaskcount() const { return m_queuedtask.load(std::memory_order_relaxed); }

  // wake: a sleeping worker is woken when the queue was empty; a poster of
  // several jobs at once wakes as many, once, after the last
  // (notifytaskavail). A worker that takes a task and leaves others queued
  // wakes one more sleeper: workers are woken for tasks, never all for one.
  void posttask(VELTA_task_local& slot, bool wake = true);
  void sendjob(int index, VELTA_task_local& slot, bool wake = true);
  void notifytaskavail(int count = 1);
  // Wakes every sleeping worker (a barrier that needs them all).
  void notifyall();
  // How many times posts woke sleeping workers (diagnostics for tests; the
  // wakes of one worker by another that took a task are not counted).
  long wakes() const { return m_wakes.load(std::memory_order_relaxed); }
  bool findandexecute(int index);
  bool findtask(int index, VELTA_workerthread_data*& rec, VELTA_task_local*& slot);
  bool findtask_default(int index, VELTA_workerthread_data*& rec, VELTA_task_local*& slot);
  bool findtask_numadefault(int index, VELTA_workerthread_data*& rec, VELTA_task_local*& slot);
  bool findtask_numasort(int index, VELTA_workerthread_data*& rec, VELTA_task_local*& slot);
  void executejob(VELTA_workerthread_data* rec, VELTA_task_local* slot);
  VELTA_workerthread_data* getworkerthreaddata(int index) { return &m_arworkerthread_data[index]; }
  void setavailablethread(int highest);
  // The workers that take tasks, counted again after every change of one.
  int availablecount() const { return m_navailable.load(std::memory_order_relaxed); }
  void recountavailable();
  void setsteal_withnumaaffinity(const char* dir, const char* file);
  // Creates worker index without waiting for it: waitstarted waits until count
  // workers have set their index, at most reltime, and tells whether they have.
  int startthread(int index);
  void startchildren(int index);
  bool waitstarted(int count, const struct timespec* reltime);
  // The workers there are, the calling thread included, once every creation
  // has been tried: a worker that could not be created is left out.
  int liveworkers();
  // The first time, starts the creation of the workers and returns without
  // waiting for any; the posts and the fast loops call it.
  void ensurestarted();
  // Whether the workers' creation has begun (some may not be up yet).
  bool workersstarted() const;
  // Before the workers exist: keeps f for each of them to run when it starts,
  // before it takes any task, and returns true. Once they are being created:
  // false, f is not kept.
  bool runonworkerstart(std::function<void()> f);
  static void* threadfunc(void* firstrundata);
  void performultiplejobs(VELTA_workerthread_data* rec);
  // The idle state, until a task is queued for an available worker; then the work state.
  void waitforwork(VELTA_workerthread_data* rec, t_idlefunc& idle);
  void work(VELTA_workerthread_data* rec, t_idlefunc idle);
  void execute_loop_forfast(void* state, VELTA_workerthread_data::t_fastcopy copy,
                            VELTA_workerthread_data::t_fastrun run);
  bool find_loop_forfast_counttask(int index);

  // Which of n workers are available for the highest index h: the first h + 1
  // in index order, or with hyperthreading the even workers first, then the odd.
  static void availability(int n, bool hyperthread, int highest, bool* available);

 private:
  void wakesleepers(int count, bool bypost);

  int m_nthread;
  // Idle workers sleep on the sequence, which a post that finds no queued
  // task moves: each wakes on its own, none waits for a lock to leave.
  std::atomic<uint32_t> m_taskseq{0};
  std::atomic<int> m_sleepers{0};
  // Workers not available sleep apart, on their own sequence, which a change
  // of the available count moves: a wake meant for a task never lands on one.
  std::atomic<uint32_t> m_parkseq{0};
  std::atomic<int> m_navailable{1};
  std::atomic<long> m_wakes{0};
  pthread_mutex_t m_mutex;
  pthread_cond_t m_startcond;  // with m_mutex: a worker has set its index
  int m_started;               // workers that have set their index (under m_mutex)
  int m_absent = 0;            // workers that could not be created (under m_mutex)
  std::atomic<int> m_arrived{0};  // m_started + m_absent, read without the mutex
  std::atomic<bool> m_launched{false};
  std::once_flag m_startonce;
  std::mutex m_startmutex;                       // guards the two below
  bool m_creating = false;                       // workers are being created
  std::vector<std::function<void()>> m_onstart;  // run by each worker as it starts
  std::atomic<int> m_queuedtask;
  std::atomic<t_idlefunc> m_idlefunc;
  int m_nnode;
  std::atomic<int> m_hyperthread{-1};  // -1: not read yet
  VELTA_workerthread_data* m_arworkerthread_data;
};

#include "parallel/velta_dispatch.h"
