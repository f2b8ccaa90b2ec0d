#include "parallel/velta.h"
#include "parallel/velta_grain.h"
#include <linux/futex.h>
#include <signal.h>
#include <sys/syscall.h>
#include "runtime/system/system.h"
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <sched.h>
#include <string>
#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace {
thread_local int VELTA_indexcpu = -1;

const struct timespec kOneMillisecond = {0, 1000000};

// How long the caller of liveworkers keeps its processor for the workers to
// start (a pool of 16 starts in about a millisecond) before it sleeps.
constexpr int64_t kStartSpinNs = 10000000;

void cpu_relax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

bool startswith(const char* line, const char* key) { return strncmp(line, key, strlen(key)) == 0; }

// Sleeps while *word is seen, at most reltime; a move of the word (or a
// spurious wake-up) ends it at once.
void zlk_futex_wait(std::atomic<uint32_t>* word, uint32_t seen, const struct timespec* reltime) {
  static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t), "a futex is a plain word");
  syscall(SYS_futex, reinterpret_cast<uint32_t*>(word), FUTEX_WAIT_PRIVATE, seen, reltime, nullptr, 0);
}
void zlk_futex_wake(std::atomic<uint32_t>* word, int count) {
  syscall(SYS_futex, reinterpret_cast<uint32_t*>(word), FUTEX_WAKE_PRIVATE, count, nullptr, nullptr, 0);
}
void zlk_futex_wakeall(std::atomic<uint32_t>* word) { zlk_futex_wake(word, INT_MAX); }
}  // namespace

// The scheduler also builds alone (its ThreadSanitizer tests), without the
// kernel's signal layer.
#pragma weak zlk_signalthreadinit

VELTA_LocalThreadManager* VELTA_LocalThreadManager::m_localmanager = nullptr;

int VELTA_getindexcpu() { return VELTA_indexcpu; }
void VELTA_setindexcpu(int index) { VELTA_indexcpu = index; }

int zlk_pthread_cond_timedwait_relative_np(pthread_cond_t* cond, pthread_mutex_t* mutex,
                                           const struct timespec* reltime) {
  struct timespec deadline;
  clock_gettime(CLOCK_REALTIME, &deadline);
  deadline.tv_sec += reltime->tv_sec;
  deadline.tv_nsec += reltime->tv_nsec;
  if (deadline.tv_nsec >= 1000000000L) {
    deadline.tv_sec += deadline.tv_nsec / 1000000000L;
    deadline.tv_nsec %= 1000000000L;
  }
  return pthread_cond_timedwait(cond, mutex, &deadline);
}

// ---------------------------------------------------------------- start-up

namespace {

// The whole numbers of the file's first line, at most two; how many were read.
int readnumbers(const std::string& path, long long v[2]) {
  FILE* f = fopen(path.c_str(), "r");
  if (!f) return 0;
  char line[256];
  int n = 0;
  if (fgets(line, sizeof line, f)) {
    char* p = line;
    for (; n < 2; ++n) {
      char* end = nullptr;
      errno = 0;
      const long long x = strtoll(p, &end, 10);
      if (end == p || errno != 0) break;
      v[n] = x;
      p = end;
    }
  }
  fclose(f);
  return n;
}

// The processors a quota of quota microseconds every period allows, rounded
// up; 0 for no quota.
int quotacpus(long long quota, long long period) {
  if (quota <= 0 || period <= 0) return 0;
  const long long n = (quota + period - 1) / period;
  return n > INT_MAX ? INT_MAX : (int)n;
}

// The smallest of a and b that is set (0: not set).
int tighter(int a, int b) { return a == 0 ? b : b == 0 ? a : std::min(a, b); }

}  // namespace

int VELTA_cgroupcpus(const char* cgroupfile, const char* mount) {
  FILE* f = fopen(cgroupfile, "r");
  if (!f) return 0;
  int cpus = 0;
  char line[4096];
  while (fgets(line, sizeof line, f)) {
    line[strcspn(line, "\n")] = 0;
    // "hierarchy:controllers:path"
    char* c1 = strchr(line, ':');
    char* c2 = c1 ? strchr(c1 + 1, ':') : nullptr;
    if (!c2) continue;
    const std::string controllers(c1 + 1, c2), path(c2 + 1);
    bool v1 = false;
    for (size_t k = 0; k <= controllers.size();) {
      const size_t e = std::min(controllers.find(',', k), controllers.size());
      v1 = v1 || controllers.compare(k, e - k, "cpu") == 0;
      k = e + 1;
    }
    if (!controllers.empty() && !v1) continue;
    // the limit of the group and of each group that holds it
    std::string at = path;
    for (;;) {
      long long v[2];
      if (controllers.empty()) {
        // cgroup v2: "max PERIOD" or "QUOTA PERIOD"
        const std::string file = std::string(mount) + at + "/cpu.max";
        FILE* m = fopen(file.c_str(), "r");
        long long quota = 0, period = 0;
        char first[32] = "";
        if (m) {
          if (fscanf(m, "%31s %lld", first, &period) == 2 && strcmp(first, "max") != 0) quota = atoll(first);
          fclose(m);
        }
        cpus = tighter(cpus, quotacpus(quota, period));
      } else {
        for (const char* dir : {"/cpu", "/cpu,cpuacct"}) {
          const std::string base = std::string(mount) + dir + at;
          long long period[2];
          if (readnumbers(base + "/cpu.cfs_quota_us", v) == 1 && readnumbers(base + "/cpu.cfs_period_us", period) == 1)
            cpus = tighter(cpus, quotacpus(v[0], period[0]));
        }
      }
      if (at.empty() || at == "/") break;
      const size_t slash = at.find_last_of('/');
      at = slash == 0 || slash == std::string::npos ? "/" : at.substr(0, slash);
    }
  }
  fclose(f);
  return cpus;
}

int VELTA_allowedcpus(int online, int affinity, int quota) {
  int n = online > 0 ? online : 1;
  if (affinity > 0) n = std::min(n, affinity);
  if (quota > 0) n = std::min(n, quota);
  return n;
}

namespace {
// The processors online, read once: the system reads a file for each asking.
int online_processors() {
  static const int s_online = [] {
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    return online > INT_MAX ? INT_MAX : (int)online;
  }();
  return s_online;
}

// The processors the process may run on. A set of the usual size holds them on
// all but the largest machines; only when the system refuses it is the set
// sized by the processors configured, which costs another file.
int affinity_processors() {
  cpu_set_t usual;
  if (sched_getaffinity(0, sizeof usual, &usual) == 0) return CPU_COUNT(&usual);
  if (errno != EINVAL) return 0;
  int affinity = 0;
  const long configured = sysconf(_SC_NPROCESSORS_CONF);
  const int slots = configured > 0 && configured < 65536 ? (int)configured : 1024;
  if (cpu_set_t* set = CPU_ALLOC(slots)) {
    const size_t size = CPU_ALLOC_SIZE(slots);
    if (sched_getaffinity(0, size, set) == 0) affinity = CPU_COUNT_S(size, set);
    CPU_FREE(set);
  }
  return affinity;
}
}  // namespace

// Asked once: the system reads files for it, and each worker record asks.
int VELTA_getncpu() {
  static const int s_ncpu = [] {
    const int affinity = affinity_processors();
    const int quota = VELTA_cgroupcpus("/proc/self/cgroup", "/sys/fs/cgroup");
    return VELTA_allowedcpus(online_processors(), affinity, quota);
  }();
  return s_ncpu;
}

bool VELTA_haveCAS2_file(const char* cpuinfo) {
  FILE* f = fopen(cpuinfo, "rt");
  if (!f) return false;
  char line[2048];
  bool answer = false;
  while (!answer && fgets(line, 2047, f)) {
    line[2047] = 0;
    if (startswith(line, "flags")) answer = strstr(line, " cx16 ") != nullptr;
  }
  fclose(f);
  return answer;
}
// The loader's record of the processor answers: reading the system's text
// costs a start-up more than the rest of the scheduler's set-up.
bool VELTA_haveCAS2() {
#if defined(__x86_64__)
  return zlk_cpu_has(t_zlk_cpufeature::cmpxchg16b);
#elif defined(__i386__)
  unsigned a = 0, b = 0, c = 0, d = 0;
  return __get_cpuid(1, &a, &b, &c, &d) && (c & bit_CMPXCHG16B) != 0;
#else
  return VELTA_haveCAS2_file("/proc/cpuinfo");
#endif
}

bool VELTA_cpuishyperthread_file(int n, const char* cpuinfo) {
  FILE* f = fopen(cpuinfo, "rt");
  if (!f) return false;
  char line[2048];
  int physid = 0;
  int cores = 1;
  bool answer = true;
  while (fgets(line, 2047, f)) {
    line[2047] = 0;
    int* target = startswith(line, "physical id") ? &physid : startswith(line, "cpu cores") ? &cores : nullptr;
    if (!target) continue;
    const char* colon = strchr(line, ':');
    if (!colon) {
      answer = false;
      break;
    }
    int v = atoi(colon + 1);
    if (v > *target) *target = v;
  }
  fclose(f);
  if (!answer) return false;
  int per = (physid + 1) * cores;
  return per > 0 && n / per == 2;
}
int VELTA_cpuishyperthread_siblings(int n, int online, const char* siblings) {
  FILE* f = fopen(siblings, "r");
  if (!f) return -1;
  char text[256];
  const bool read = fgets(text, sizeof text, f) != nullptr;
  fclose(f);
  if (!read) return -1;
  // "a", "a-b", separated by commas
  long count = 0;
  for (const char* p = text; *p && *p != '\n';) {
    char* end = nullptr;
    const long a = strtol(p, &end, 10);
    if (end == p || a < 0) return -1;
    long b = a;
    if (*end == '-') {
      p = end + 1;
      b = strtol(p, &end, 10);
      if (end == p || b < a) return -1;
    }
    count += b - a + 1;
    if (count > 65536) return -1;
    p = end;
    if (*p == ',')
      ++p;
    else if (*p && *p != '\n')
      return -1;
  }
  if (count <= 0) return -1;
  const long per = online / count;  // the cores
  return per > 0 && n / per == 2 ? 1 : 0;
}

// The topology's line of the first processor: the processor text costs the
// system a report of every processor, its frequency measured, far more than
// the rest of a start of the scheduler.
bool VELTA_cpuishyperthread(int n) {
  const int ht = VELTA_cpuishyperthread_siblings(n, online_processors(),
                                                 "/sys/devices/system/cpu/cpu0/topology/thread_siblings_list");
  return ht >= 0 ? ht == 1 : VELTA_cpuishyperthread_file(n, "/proc/cpuinfo");
}

int VELTA_isnumabind(int, int, int) { return -1; }

int VELTA_getworkercount() {
  // Workers for every processor online, so that an explicit _cpu may ask for
  // more than the process is allowed; those it is allowed are the default.
  return std::max(VELTA_getncpu(), online_processors());
}

int VELTA_init(const char* dir, const char* cfgfile) {
  // The manager is process-wide and never destroyed: a second call keeps it.
  if (VELTA_LocalThreadManager::getlocalmanager()) return 1;
  g_have_runtimecas2 = VELTA_haveCAS2() ? 1 : 0;
  const int n = VELTA_getncpu();
  VELTA_LocalThreadManager::setlocalmanager(new VELTA_LocalThreadManager(VELTA_getworkercount()));
  VELTA_LocalThreadManager::getlocalmanager()->setsteal_withnumaaffinity(dir, cfgfile);
  VELTA_setavailablecpu(n);
  return 1;
}

void VELTA_finalize() {
  if (VELTA_LocalThreadManager* m = VELTA_LocalThreadManager::getlocalmanager()) m->setidlefunc(nullptr);
}

void VELTA_abort() {}

void VELTA_setavailablecpu(int count) {
  if (VELTA_LocalThreadManager* m = VELTA_LocalThreadManager::getlocalmanager()) m->setavailablethread(count - 1);
}

// Before start-up: the count the scheduler will start with.
int VELTA_getmaxavailablecpu() {
  VELTA_LocalThreadManager* m = VELTA_LocalThreadManager::getlocalmanager();
  return m ? m->getmaxthread() : VELTA_getncpu();
}

void VELTA_setidlefunc(void (*func)(int)) {
  if (VELTA_LocalThreadManager* m = VELTA_LocalThreadManager::getlocalmanager()) m->setidlefunc(func);
}

// ---------------------------------------------------------------- task slots

void VELTA_task_local::getjob(t_funcrun& run, void*& data, char* scratch, bool& copy,
                              VELTADispatcher_join*& join) {
  run = m_pfuncrun;
  copy = m_copy;
  join = m_join;
  data = m_data;
  if (m_copy) {
    // A job never runs in place in a slot: it runs on the runner's stack.
    m_pfuncmemcpy(scratch, m_buffer);
    data = scratch;
  }
  m_pfuncrun = nullptr;
  m_pfuncmemcpy = nullptr;
  m_data = nullptr;
  m_join = nullptr;
  m_copy = false;
}

namespace {
// A block the system refuses inside a task fails the statement the task
// serves (error 436, the process-wide error flag) and the task still reaches
// its join: an exception leaving a worker would end the process. The
// kernel's allocators and the numbers' libraries throw too inside.
template <class F, class... A>
void runguarded(F f, A... args) {
  try {
    t_zlk_recoverable recoverable;
    f(args...);
  } catch (const std::bad_alloc& e) {
    zlk_runnomemory(e);
  }
}
}  // namespace

void VELTA_task_local::run() {
  t_funcrun run;
  void* data;
  bool copy;
  VELTADispatcher_join* join;
  alignas(16) char scratch[VELTA_TASK_BUFFER];
  getjob(run, data, scratch, copy, join);
  {
    VELTA_grainplainscope measured(0);  // a task decides its own grain
    runguarded(run, data, copy);
  }
  join->remove();
}

void VELTA_task_local::joineradd() { m_join->add(); }

// ---------------------------------------------------------------- join counters

void VELTADispatcher_join::remove() {
  // The waiter is read first: once the count is 0 the joiner may return and
  // this counter may be gone; the worker record lives as long as the process.
  // Both sides are sequentially consistent: either this load sees the
  // joiner, or the joiner's test after it registered sees the count at 0.
  VELTA_workerthread_data* waiter = m_workerthread_data.load(std::memory_order_seq_cst);
  if (m_usedtask.fetch_sub(1, std::memory_order_seq_cst) == 1 && waiter) waiter->signaljoin();
}

void VELTADispatcher_join::remove_noinline() { remove(); }

void VELTADispatcher_join::jointask(VELTA_LocalThreadManager* manager) {
  if (m_usedtask.load(std::memory_order_acquire) == 0) return;
  int i = VELTA_getindexcpu();
  VELTA_workerthread_data* rec = manager->getworkerthreaddata(i);
  m_workerthread_data.store(rec, std::memory_order_seq_cst);
  for (;;) {
    while (manager->findandexecute(i) && m_usedtask.load(std::memory_order_acquire) != 0) {
    }
    // the sequence before the test: a last task that ends after the test
    // moves it, and the wait returns at once
    const uint32_t seen = rec->joinsequence();
    if (m_usedtask.load(std::memory_order_seq_cst) == 0) break;
    // waking each millisecond to help with tasks that other jobs queue
    rec->timedwaitjoin(seen, &kOneMillisecond);
    if (m_usedtask.load(std::memory_order_acquire) == 0) break;
  }
  m_workerthread_data.store(nullptr, std::memory_order_relaxed);
}

// ---------------------------------------------------------------- worker records

VELTA_workerthread_data::VELTA_workerthread_data()
    : m_index(0), m_handle(), m_available(false), m_slotsbuilt(0), m_numanode(-1), m_faststate(),
      m_fastrun(nullptr), m_fastjoined(-1), m_fastopen(0) {
  ttopbotdeque_init(&m_deque);
  // a word of the emulated exchange for each worker of the pool, which has
  // one for every processor online, not only for those the process is allowed
  tlifo_init2(VELTA_getworkercount() + 1, &m_freelist);
}

VELTA_task_local* VELTA_workerthread_data::getfreetask() {
  if (auto* slot = static_cast<VELTA_task_local*>(tlifo_pop(VELTA_getindexcpu(), &m_freelist))) return slot;
  if (m_slotsbuilt.load(std::memory_order_relaxed) >= VELTA_NSLOTS) return nullptr;
  const int i = m_slotsbuilt.fetch_add(1, std::memory_order_relaxed);
  if (i >= VELTA_NSLOTS) return nullptr;
  return new (m_slotbytes + i * sizeof(VELTA_task_local)) VELTA_task_local;
}

void VELTA_workerthread_data::setfreetask(VELTA_task_local* slot) {
  tlifo_push(VELTA_getindexcpu(), &m_freelist, slot);
}

bool VELTA_workerthread_data::setqueuedtask(VELTA_task_local* slot) {
  return ttopbotdeque_push(&m_deque, slot) != 0;
}

VELTA_task_local* VELTA_workerthread_data::getqueuedtask(int self, int victim) {
  return static_cast<VELTA_task_local*>(ttopbotdeque_pop(self, victim, &m_deque));
}

bool VELTA_workerthread_data::havequeuedtask() { return !ttopbotdeque_isempty(&m_deque); }

bool VELTA_workerthread_data::setjob(VELTA_task_local& slot) {
  slot.joineradd();
  VELTA_task_local* pooled = getfreetask();
  if (!pooled) {
    slot.run();  // every slot of this worker is queued or running
    return false;
  }
  pooled->setjob(slot);
  if (!setqueuedtask(pooled)) {
    slot.run();
    setfreetask(pooled);
    return false;
  }
  return true;
}

void VELTA_workerthread_data::run(VELTA_task_local* slot) {
  slot->run();
  setfreetask(slot);
}

void VELTA_workerthread_data::timedwaitjoin(uint32_t seen, const struct timespec* reltime) {
  zlk_futex_wait(&m_joinseq, seen, reltime);
}

void VELTA_workerthread_data::signaljoin() {
  m_joinseq.fetch_add(1, std::memory_order_seq_cst);
  zlk_futex_wakeall(&m_joinseq);
}

void VELTA_workerthread_data::execute_loop_forfast(void* state, t_fastcopy copy, t_fastrun run) {
  copy(m_faststate, state);
  m_fastrun.store(run, std::memory_order_relaxed);
  m_fastjoined.store(0, std::memory_order_release);
  m_fastopen.store(1, std::memory_order_release);
  runguarded(run, m_faststate);
  m_fastopen.store(0, std::memory_order_seq_cst);
  // Closing is one exchange from 0 to -1: a joiner can no longer enter, and
  // one that is inside keeps the count above 0 until it has left.
  int64_t none = 0;
  while (!m_fastjoined.compare_exchange_strong(none, -1, std::memory_order_acq_rel)) {
    none = 0;
    struct timespec tenms = {0, 10000000};
    nanosleep(&tenms, nullptr);
  }
  m_fastrun.store(nullptr, std::memory_order_relaxed);
}

bool VELTA_workerthread_data::steal_loop_forfast() {
  bool entered = false;
  while (!entered && m_fastopen.load(std::memory_order_acquire) > 0) {
    int64_t k = m_fastjoined.load(std::memory_order_acquire);
    if (k != -1) entered = m_fastjoined.compare_exchange_strong(k, k + 1, std::memory_order_acq_rel);
  }
  if (!entered) return false;
  runguarded(m_fastrun.load(std::memory_order_relaxed), m_faststate);
  m_fastopen.store(0, std::memory_order_release);  // the range is used up
  m_fastjoined.fetch_sub(1, std::memory_order_acq_rel);
  return true;
}

// ---------------------------------------------------------------- manager

VELTA_LocalThreadManager::VELTA_LocalThreadManager(int n)
    : m_nthread(n), m_queuedtask(0), m_idlefunc(nullptr), m_nnode(n),
      m_arworkerthread_data(nullptr) {
  pthread_mutex_init(&m_mutex, nullptr);
  pthread_cond_init(&m_startcond, nullptr);
  m_started = 0;
  m_arworkerthread_data = new VELTA_workerthread_data[n + 1];
  m_arworkerthread_data[0].setindex(0);
  VELTA_setindexcpu(0);
  int node = VELTA_isnumabind(0, n, m_nnode);
  if (node >= 0) m_arworkerthread_data[0].setnumanode(node);
  // Workers are created by the first post, not here: a session that never
  // computes in parallel (most script runs) does not pay for n - 1 threads.
  for (int i = 1; i < n; i++) m_arworkerthread_data[i].setindex(i);
  if (n <= 1) m_launched.store(true, std::memory_order_release);
}

void VELTA_LocalThreadManager::ensurestarted() {
  if (m_launched.load(std::memory_order_acquire)) return;
  // Once, whichever thread posts first. Nobody waits for the workers: the
  // poster goes on with its jobs, and each worker takes jobs once it is up.
  std::call_once(m_startonce, [this] {
    {
      std::lock_guard<std::mutex> lock(m_startmutex);
      m_creating = true;
    }
    startchildren(0);
    m_launched.store(true, std::memory_order_release);
  });
}

// The workers start one another, two each (index i starts 2i + 1 and 2i + 2):
// the poster pays for two thread creations instead of n - 1, and the pool is
// up after about 2 log2(n) creations one after another.
// A worker that cannot be created (no memory for its stack, a limit on the
// threads of the process) is left out, not fatal: its starter creates its
// children in its place, and the workers there are share its work.
void VELTA_LocalThreadManager::startchildren(int index) {
  for (int c = 2 * index + 1; c <= 2 * index + 2 && c < m_nthread; c++) {
    if (startthread(c) == 0) continue;
    getworkerthreaddata(c)->setavailable(false);
    recountavailable();
    pthread_mutex_lock(&m_mutex);
    ++m_absent;
    m_arrived.fetch_add(1, std::memory_order_release);
    pthread_cond_broadcast(&m_startcond);
    pthread_mutex_unlock(&m_mutex);
    startchildren(c);
  }
}

int VELTA_LocalThreadManager::liveworkers() {
  {
    std::lock_guard<std::mutex> lock(m_startmutex);
    if (!m_creating) return m_nthread;
  }
  // The caller keeps its processor while they start, for a while: blocked,
  // it gives the processor up to one of them and is woken on another, whose
  // caches hold nothing of its work (the first product after "_cpu = 8" paid
  // for it, slower than on one worker). Alone on the machine it leaves the
  // processor to them at once.
  if (VELTA_getncpu() > 1) {
    const int64_t until = VELTA_grainclock() + kStartSpinNs;
    while (m_arrived.load(std::memory_order_acquire) < m_nthread - 1 && VELTA_grainclock() < until)
      for (int k = 0; k < 64; ++k) cpu_relax();
  }
  pthread_mutex_lock(&m_mutex);
  while (m_started + m_absent < m_nthread - 1) pthread_cond_wait(&m_startcond, &m_mutex);
  const int n = m_nthread - m_absent;
  pthread_mutex_unlock(&m_mutex);
  return n;
}

bool VELTA_LocalThreadManager::runonworkerstart(std::function<void()> f) {
  std::lock_guard<std::mutex> lock(m_startmutex);
  if (m_creating) return false;
  m_onstart.push_back(std::move(f));
  return true;
}

bool VELTA_LocalThreadManager::ishyperthread() {
  int v = m_hyperthread.load(std::memory_order_acquire);
  if (v < 0) {
    v = VELTA_cpuishyperthread(m_nthread) ? 1 : 0;
    m_hyperthread.store(v, std::memory_order_release);
  }
  return v != 0;
}

bool VELTA_LocalThreadManager::workersstarted() const { return m_launched.load(std::memory_order_acquire); }

namespace {
// on a line of its own: the posters of all workers raise it
struct alignas(64) t_postedcount {
  std::atomic<long> n{0};
};
t_postedcount s_posted;
}  // namespace

long VELTA_postedtasks() { return s_posted.n.load(std::memory_order_relaxed); }
void VELTA_resetpostedtasks() { s_posted.n.store(0, std::memory_order_relaxed); }

void VELTA_LocalThreadManager::posttask(VELTA_task_local& slot, bool wake) {
  sendjob(VELTA_getindexcpu(), slot, wake);
}

void VELTA_LocalThreadManager::sendjob(int index, VELTA_task_local& slot, bool wake) {
  ensurestarted();
  s_posted.n.fetch_add(1, std::memory_order_relaxed);
  if (getworkerthreaddata(index)->setjob(slot)) {
    if (m_queuedtask.fetch_add(1, std::memory_order_seq_cst) == 0 && wake) notifytaskavail(1);
  }
}

void VELTA_LocalThreadManager::notifytaskavail(int count) { wakesleepers(count, true); }

void VELTA_LocalThreadManager::wakesleepers(int count, bool bypost) {
  // The count was raised before: a worker that registers as a sleeper after
  // the test below reads the moved sequence, then sees the task.
  m_taskseq.fetch_add(1, std::memory_order_seq_cst);
  if (m_sleepers.load(std::memory_order_seq_cst) > 0) {
    if (bypost) m_wakes.fetch_add(1, std::memory_order_relaxed);
    zlk_futex_wake(&m_taskseq, count);
  }
}

void VELTA_LocalThreadManager::notifyall() { notifytaskavail(INT_MAX); }

bool VELTA_LocalThreadManager::findandexecute(int index) {
  VELTA_workerthread_data* rec;
  VELTA_task_local* slot;
  if (m_queuedtask.load(std::memory_order_relaxed) != 0 && findtask(index, rec, slot)) executejob(rec, slot);
  return m_queuedtask.load(std::memory_order_relaxed) != 0;
}

bool VELTA_LocalThreadManager::findtask(int index, VELTA_workerthread_data*& rec, VELTA_task_local*& slot) {
  slot = nullptr;
  return findtask_default(index, rec, slot);
}

bool VELTA_LocalThreadManager::findtask_default(int index, VELTA_workerthread_data*& rec,
                                                VELTA_task_local*& slot) {
  // Own deque first (newest task), then steal the oldest task of the others
  // in a fixed order: index+1, ..., n-1, 0, ..., index-1.
  int i = index;
  do {
    VELTA_workerthread_data* r = getworkerthreaddata(i);
    if (r->havequeuedtask()) {
      if (VELTA_task_local* t = r->getqueuedtask(index, i)) {
        rec = r;
        slot = t;
        return true;
      }
    }
    if (r->have_loop_forfast()) r->steal_loop_forfast();
    if (++i == m_nthread) i = 0;
  } while (i != index);
  return false;
}

bool VELTA_LocalThreadManager::findtask_numadefault(int index, VELTA_workerthread_data*& rec,
                                                    VELTA_task_local*& slot) {
  return findtask_default(index, rec, slot);
}

bool VELTA_LocalThreadManager::findtask_numasort(int, VELTA_workerthread_data*&, VELTA_task_local*&) {
  return false;
}

void VELTA_LocalThreadManager::executejob(VELTA_workerthread_data* rec, VELTA_task_local* slot) {
  // others left queued: one more sleeper takes the next (each woken worker
  // wakes the following one, so a group's wakes are spread over its takers)
  if (m_queuedtask.fetch_sub(1, std::memory_order_seq_cst) > 1 && m_sleepers.load(std::memory_order_relaxed) > 0)
    wakesleepers(1, false);
  rec->run(slot);
}

void VELTA_LocalThreadManager::availability(int n, bool hyperthread, int highest, bool* available) {
  if (!hyperthread) {
    for (int i = 0; i < n; i++) available[i] = i <= highest;
    return;
  }
  for (int start = 0; start < 2; start++)
    for (int i = start; i < n; i += 2) available[i] = highest-- >= 0;
}

void VELTA_LocalThreadManager::setavailablethread(int highest) {
  bool available[1024];
  bool* a = m_nthread <= 1024 ? available : new bool[m_nthread];
  // With every worker available the order does not matter: the system's
  // processor text is read only when a lower count is asked for.
  availability(m_nthread, highest < m_nthread - 1 && ishyperthread(), highest, a);
  for (int i = 0; i < m_nthread; i++) getworkerthreaddata(i)->setavailable(a[i]);
  if (a != available) delete[] a;
  recountavailable();
}

void VELTA_LocalThreadManager::setsteal_withnumaaffinity(const char*, const char*) {}

namespace {
std::atomic<int (*)(int)> s_threadcreatehook{nullptr};
}

void VELTA_setthreadcreatehook(int (*hook)(int index)) { s_threadcreatehook.store(hook); }

int VELTA_LocalThreadManager::startthread(int index) {
  if (int (*hook)(int) = s_threadcreatehook.load())
    if (int rc = hook(index)) return rc;
  VELTA_firstrundata* start = new VELTA_firstrundata(index, this);
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  // Born with the stop signals blocked, the worker never takes one, however
  // late it first runs after the kernel installed its signal handling.
  sigset_t stop, old;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTERM);
  sigaddset(&stop, SIGABRT);
  sigaddset(&stop, SIGXCPU);
  pthread_sigmask(SIG_BLOCK, &stop, &old);
  // Products and sums of series recurse once per variable, on the worker that
  // runs them: the stack is sized for the most variables the kernel accepts. It
  // is reserved, not committed, but a cap on the address space counts it: there
  // the workers' stacks share a part of the cap. Where it cannot be had the
  // default one serves.
  const size_t stack = zlk_threadstacksize(VELTA_WORKER_STACKSIZE, m_nthread, zlk_addressspacelimit());
  int rc = pthread_attr_setstacksize(&attr, stack) == 0
               ? pthread_create(getworkerthreaddata(index)->gethandler(), &attr, &threadfunc, start)
               : -1;
  if (rc != 0) {
    pthread_attr_destroy(&attr);
    pthread_attr_init(&attr);
    rc = pthread_create(getworkerthreaddata(index)->gethandler(), &attr, &threadfunc, start);
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  pthread_attr_destroy(&attr);
  if (rc != 0) delete start;
  return rc;
}

bool VELTA_LocalThreadManager::waitstarted(int count, const struct timespec* reltime) {
  struct timespec deadline;
  clock_gettime(CLOCK_REALTIME, &deadline);
  deadline.tv_sec += reltime->tv_sec + (deadline.tv_nsec + reltime->tv_nsec) / 1000000000L;
  deadline.tv_nsec = (deadline.tv_nsec + reltime->tv_nsec) % 1000000000L;
  pthread_mutex_lock(&m_mutex);
  int rc = 0;
  while (m_started < count && rc != ETIMEDOUT) rc = pthread_cond_timedwait(&m_startcond, &m_mutex, &deadline);
  const bool reached = m_started >= count;
  pthread_mutex_unlock(&m_mutex);
  return reached;
}

void* VELTA_LocalThreadManager::threadfunc(void* firstrundata) {
  // Workers start before the kernel installs its signal handling: stop
  // signals must never be delivered to them.
  if (zlk_signalthreadinit) {
    zlk_signalthreadinit();
  } else {
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTERM);
    sigaddset(&stop, SIGABRT);
    sigaddset(&stop, SIGXCPU);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);
  }

  VELTA_firstrundata* start = static_cast<VELTA_firstrundata*>(firstrundata);
  VELTA_LocalThreadManager* manager = start->getmanager();
  int i = start->getindex();
  VELTA_workerthread_data* rec = manager->getworkerthreaddata(i);
  rec->setindex(i);
  VELTA_setindexcpu(i);
  int node = VELTA_isnumabind(i, manager->m_nthread, manager->m_nnode);
  if (node >= 0) rec->setnumanode(node);
  manager->startchildren(i);
  // The C library gives a thread its own arena at its first allocation: made
  // now, its maps are not laid beside the first job's page faults.
  // (through a volatile pointer, which the compiler cannot drop; none had
  // when the system has no memory left, the first job then makes it)
  void* volatile first = zlk_trycalloc(1, 64);
  free(first);
  // What was asked of every worker before the workers existed (the list no
  // longer changes once they are being created).
  for (const auto& f : manager->m_onstart) f();
  // A post before the first idle wait is not lost: the wait tests the count.
  pthread_mutex_lock(&manager->m_mutex);
  ++manager->m_started;
  manager->m_arrived.fetch_add(1, std::memory_order_release);
  pthread_cond_signal(&manager->m_startcond);
  pthread_mutex_unlock(&manager->m_mutex);
  t_idlefunc idle = manager->getidlefunc();
  manager->waitforwork(rec, idle);
  manager->work(rec, idle);
  for (;;) manager->performultiplejobs(rec);
  return nullptr;
}

void VELTA_LocalThreadManager::performultiplejobs(VELTA_workerthread_data* rec) {
  t_idlefunc idle = getidlefunc();
  if (m_queuedtask.load(std::memory_order_seq_cst) == 0) waitforwork(rec, idle);
  work(rec, idle);
}

void VELTA_LocalThreadManager::waitforwork(VELTA_workerthread_data* rec, t_idlefunc& idle) {
  int i = rec->getindex();
  for (;;) {
    if (!rec->isavailable()) {
      // parked until the available count changes
      const uint32_t parked = m_parkseq.load(std::memory_order_seq_cst);
      if (!rec->isavailable()) zlk_futex_wait(&m_parkseq, parked, nullptr);
      continue;
    }
    // registered, then the sequence, then the count: a post between the
    // test and the wait has moved the sequence, and the wait returns at once
    m_sleepers.fetch_add(1, std::memory_order_seq_cst);
    const uint32_t seen = m_taskseq.load(std::memory_order_seq_cst);
    if (m_queuedtask.load(std::memory_order_seq_cst) != 0 && rec->isavailable()) {
      m_sleepers.fetch_sub(1, std::memory_order_relaxed);
      return;
    }
    // No time limit: a sleeper woken now and then takes the processor from
    // whatever runs there, the kernel thread's own work among it. A post
    // that wakes nobody is still run: its joiner runs what is queued.
    zlk_futex_wait(&m_taskseq, seen, nullptr);
    m_sleepers.fetch_sub(1, std::memory_order_relaxed);
    if (m_queuedtask.load(std::memory_order_seq_cst) == 0) {
      idle = getidlefunc();
      if (idle) idle(i);
      // Publishing a shared-counter loop wakes nobody: idle workers look
      // for one at each wake-up, one at a time under the manager mutex.
      pthread_mutex_lock(&m_mutex);
      find_loop_forfast_counttask(i);
      pthread_mutex_unlock(&m_mutex);
    }
  }
}

void VELTA_LocalThreadManager::work(VELTA_workerthread_data* rec, t_idlefunc idle) {
  int i = rec->getindex();
  while (findandexecute(i)) {
  }
  if (idle) idle(i);
}

void VELTA_LocalThreadManager::execute_loop_forfast(void* state, VELTA_workerthread_data::t_fastcopy copy,
                                                    VELTA_workerthread_data::t_fastrun run) {
  ensurestarted();
  s_posted.n.fetch_add(1, std::memory_order_relaxed);
  getworkerthreaddata(VELTA_getindexcpu())->execute_loop_forfast(state, copy, run);
}

bool VELTA_LocalThreadManager::find_loop_forfast_counttask(int index) {
  for (int k = 1; k < m_nthread; k++) {
    VELTA_workerthread_data* r = getworkerthreaddata((index + k) % m_nthread);
    if (r->have_loop_forfast()) return r->steal_loop_forfast();
  }
  return false;
}

void VELTA_LocalThreadManager::recountavailable() {
  int n = 0;
  for (int i = 0; i < m_nthread; i++) n += getworkerthreaddata(i)->isavailable();
  m_navailable.store(n ? n : 1, std::memory_order_relaxed);
  // parked workers made available look for work now
  m_parkseq.fetch_add(1, std::memory_order_seq_cst);
  zlk_futex_wakeall(&m_parkseq);
}

int VELTA_availableworkers(VELTA_LocalThreadManager* manager) { return manager ? manager->availablecount() : 1; }

VELTA_allavailable::VELTA_allavailable() {
  VELTA_LocalThreadManager* m = VELTA_LocalThreadManager::getlocalmanager();
  for (int i = 0; i < m->getmaxthread(); i++) {
    m_saved.push_back(m->getworkerthreaddata(i)->isavailable());
    m->getworkerthreaddata(i)->setavailable(true);
  }
  m->recountavailable();
}

VELTA_allavailable::~VELTA_allavailable() {
  VELTA_LocalThreadManager* m = VELTA_LocalThreadManager::getlocalmanager();
  for (int i = 0; i < m->getmaxthread(); i++) m->getworkerthreaddata(i)->setavailable(m_saved[i]);
  m->recountavailable();
}

// ---------------------------------------------------------------- barrier

VELTA_barrier::VELTA_barrier(int32_t n) : m_count(n) {
  pthread_mutex_init(&m_mutex, nullptr);
  pthread_cond_init(&m_cond, nullptr);
}

VELTA_barrier::~VELTA_barrier() {
  pthread_cond_destroy(&m_cond);
  pthread_mutex_destroy(&m_mutex);
}

void VELTA_barrier::wait() {
  pthread_mutex_lock(&m_mutex);
  if (--m_count != 0) {
    // The barrier needs every worker: while waiting, wake the idle workers
    // again each millisecond rather than leave one that became available
    // after the post asleep for its whole idle period.
    while (m_count != 0) {
      if (zlk_pthread_cond_timedwait_relative_np(&m_cond, &m_mutex, &kOneMillisecond) == ETIMEDOUT && m_count != 0)
        if (VELTA_LocalThreadManager* m = VELTA_LocalThreadManager::getlocalmanager()) m->notifyall();
    }
  } else {
    pthread_cond_broadcast(&m_cond);
  }
  pthread_mutex_unlock(&m_mutex);
}
