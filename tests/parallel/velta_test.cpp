// Scheduler start-up, workers, task slots, join counters and fork/join groups.
#include <gtest/gtest.h>
#include <filesystem>
#include <dirent.h>
#include <sched.h>
#include <sys/inotify.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>
#include "clock_wait.h"
#include "parallel/sched_fixture.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"

extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                         void (*)(const volatile void*)) __attribute__((weak));

namespace {

std::string make_tempdir() {
  char tmpl[] = "/tmp/zelk_veltaXXXXXX";
  const char* d = mkdtemp(tmpl);
  return d ? d : "";
}

void write_file(const std::string& path, const std::string& text) {
  FILE* f = fopen(path.c_str(), "w");
  ASSERT_NE(f, nullptr) << path;
  fputs(text.c_str(), f);
  fclose(f);
}

// Runs in a fresh process: the scheduler starts once per process. Exit code 0
// when start-up returned 1, made this thread worker 0, counted the online
// processors it may run on and opened nothing under the installation
// directory.
int init_in_child(const std::string& dir) {
  int fd = inotify_init1(IN_NONBLOCK);
  if (fd < 0) return 10;
  struct stat st;
  if (stat(dir.c_str(), &st) == 0) {
    if (inotify_add_watch(fd, dir.c_str(), IN_ALL_EVENTS) < 0) return 11;
    if (inotify_add_watch(fd, (dir + "/etc").c_str(), IN_ALL_EVENTS) < 0) return 12;
  }
  if (VELTA_init(dir.c_str(), "etc/numa.cfg") != 1) return 2;
  if (VELTA_getindexcpu() != 0) return 3;
  long online = sysconf(_SC_NPROCESSORS_ONLN);
  cpu_set_t set;
  CPU_ZERO(&set);
  const int pinned = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 0;
  const int quota = VELTA_cgroupcpus("/proc/self/cgroup", "/sys/fs/cgroup");
  // the default is what the process is allowed; workers exist for every
  // processor online, for an explicit _cpu above it
  const int allowed = VELTA_allowedcpus(int(online), pinned, quota);
  if (VELTA_getncpu() != allowed || VELTA_getmaxavailablecpu() != std::max<int>(allowed, int(online))) return 4;
  char events[4096];
  if (read(fd, events, sizeof events) > 0) return 5;
  return 0;
}

TEST(VeltaInitDeathTest, StartsWithoutOpeningTheConfiguration) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  std::string dir = make_tempdir();
  ASSERT_FALSE(dir.empty());
  ASSERT_EQ(mkdir((dir + "/etc").c_str(), 0700), 0);
  write_file(dir + "/etc/numa.cfg", "0 1 2 3\n");
  for (const std::string& d : {dir, dir + "/nonexistent"}) {
    EXPECT_EXIT(exit(init_in_child(d)), ::testing::ExitedWithCode(0), "") << d;
  }
  unlink((dir + "/etc/numa.cfg").c_str());
  rmdir((dir + "/etc").c_str());
  rmdir(dir.c_str());
}

TEST(VeltaInit, WorkerIndexOfEachThread) {
  int n = zlk_test_scheduler();
  EXPECT_EQ(VELTA_getindexcpu(), 0);
  EXPECT_GE(n, 1);
  int foreign = 0;
  std::thread([&] { foreign = VELTA_getindexcpu(); }).join();
  EXPECT_EQ(foreign, -1);
}

TEST(VeltaInit, ProcessorFlagsFromCpuinfo) {
  std::string dir = make_tempdir();
  std::string path = dir + "/cpuinfo";
  const struct {
    const char* text;
    bool cas2;
  } cases[] = {
      {"processor\t: 0\nflags\t\t: fpu cx8 cx16 sse2\n", true},
      {"flags\t\t: fpu sse2 cx16\n", false},  // no blank after the flag
      {"flags\t\t: fpu cx16x sse2\n", false},
      {"processor\t: cx16 \nflags\t\t: fpu\n", false},
      {"flags\t\t: fpu\nflags\t\t: fpu cx16 sse\n", true},
      {"", false},
  };
  for (const auto& c : cases) {
    write_file(path, c.text);
    EXPECT_EQ(VELTA_haveCAS2_file(path.c_str()), c.cas2) << c.text;
  }
  unlink(path.c_str());
  EXPECT_FALSE(VELTA_haveCAS2_file(path.c_str()));
  rmdir(dir.c_str());
  // The processor's own answer is the system's.
  if (access("/proc/cpuinfo", R_OK) == 0) {
    EXPECT_EQ(VELTA_haveCAS2(), VELTA_haveCAS2_file("/proc/cpuinfo"));
  }
}

TEST(VeltaInit, HyperthreadingFromCpuinfo) {
  std::string dir = make_tempdir();
  std::string path = dir + "/cpuinfo";
  std::string twosockets;
  for (int p = 0; p < 2; p++)
    for (int c = 0; c < 4; c++) twosockets += "processor\t: x\nphysical id\t: " + std::to_string(p) + "\ncpu cores\t: 4\n";
  const struct {
    std::string text;
    int n;
    bool ht;
  } cases[] = {
      {twosockets, 16, true},
      {twosockets, 8, false},
      {twosockets, 17, true},  // integer division
      {"physical id\t: 0\ncpu cores\t: 8\n", 8, false},
      {"physical id\t: 0\ncpu cores\t: 8\n", 16, true},
      {"", 2, true},  // one package of one core
      {"physical id 1\ncpu cores\t: 1\n", 2, false},  // a key without ':' ends the reading
  };
  for (const auto& c : cases) {
    write_file(path, c.text);
    EXPECT_EQ(VELTA_cpuishyperthread_file(c.n, path.c_str()), c.ht) << c.text << " n=" << c.n;
  }
  unlink(path.c_str());
  EXPECT_FALSE(VELTA_cpuishyperthread_file(2, path.c_str()));
  rmdir(dir.c_str());
}

TEST(VeltaInit, HyperthreadingFromTheTopology) {
  std::string dir = make_tempdir();
  std::string path = dir + "/thread_siblings_list";
  const struct {
    const char* text;
    int n, online;
    int ht;
  } cases[] = {
      {"0,8\n", 16, 16, 1},
      {"0-1\n", 16, 16, 1},
      {"0\n", 16, 16, 0},
      {"0\n", 2, 1, 1},        // one core: the cpuinfo rule's answer for two workers
      {"0-3\n", 16, 16, 0},    // four threads a core
      {"0,8\n", 8, 16, 0},     // fewer workers than threads
      {"0,8\n", 17, 16, 1},    // integer division
      {"", 16, 16, -1},
      {"x\n", 16, 16, -1},
      {"3-1\n", 16, 16, -1},
      {"0,8;\n", 16, 16, -1},
      {"0-99999999\n", 16, 16, -1},
  };
  for (const auto& c : cases) {
    write_file(path, c.text);
    EXPECT_EQ(VELTA_cpuishyperthread_siblings(c.n, c.online, path.c_str()), c.ht)
        << c.text << " n=" << c.n << " online=" << c.online;
  }
  unlink(path.c_str());
  EXPECT_EQ(VELTA_cpuishyperthread_siblings(16, 16, path.c_str()), -1);
  rmdir(dir.c_str());
  // On a machine whose cores are alike (every processor's siblings list the
  // same), the topology and the processor text agree, where that text lists
  // the processors online: its core counts are not those of a view of fewer
  // (a container's online list over the host's text).
  const long online = sysconf(_SC_NPROCESSORS_ONLN);
  long listed = 0;
  if (FILE* f = fopen("/proc/cpuinfo", "r")) {
    char line[2048];
    // a line longer than the buffer (the flags) comes in pieces
    for (bool start = true; fgets(line, sizeof line, f); start = strchr(line, '\n') != nullptr)
      if (start && strncmp(line, "processor", 9) == 0) ++listed;
    fclose(f);
  }
  std::set<std::string> shapes;
  for (const auto& e : std::filesystem::directory_iterator("/sys/devices/system/cpu", std::filesystem::directory_options::skip_permission_denied)) {
    const std::string name = e.path().filename().string();
    if (name.size() < 4 || name.compare(0, 3, "cpu") != 0 || !isdigit((unsigned char)name[3])) continue;
    std::string text;
    if (FILE* f = fopen((e.path() / "topology/thread_siblings_list").c_str(), "r")) {
      char buf[256];
      if (fgets(buf, sizeof buf, f)) text = buf;
      fclose(f);
    }
    // how many threads the core has, not which
    int threads = 0;
    for (const char* p = text.c_str(); *p;) {
      char* end = nullptr;
      const long a = strtol(p, &end, 10);
      if (end == p) break;
      long b = a;
      if (*end == '-') b = strtol(end + 1, &end, 10);
      threads += int(b - a + 1);
      p = *end == ',' ? end + 1 : end + strlen(end);
    }
    shapes.insert(std::to_string(threads));
  }
  if (online > 0 && shapes.size() == 1 && listed == online)
    for (int n : {int(online), int(2 * online), 1})
      EXPECT_EQ(VELTA_cpuishyperthread(n), VELTA_cpuishyperthread_file(n, "/proc/cpuinfo")) << "n=" << n;
}

// The processors a group may use come from its CPU quota and from those of
// the groups that hold it, rounded up; no quota leaves the count alone.
TEST(VeltaInit, ProcessorsFromTheCgroupQuota) {
  const std::string dir = make_tempdir();
  const struct {
    const char* what;
    std::string cgroup;                                    // /proc/self/cgroup
    std::vector<std::pair<std::string, std::string>> files;  // under the mount point
    int cpus;
  } cases[] = {
      {"v2, one and a half processors", "0::/box\n", {{"/box/cpu.max", "150000 100000\n"}}, 2},
      {"v2, no quota", "0::/box\n", {{"/box/cpu.max", "max 100000\n"}}, 0},
      {"v2, the enclosing group's quota", "0::/a/b\n",
       {{"/a/b/cpu.max", "max 100000\n"}, {"/a/cpu.max", "300000 100000\n"}, {"/cpu.max", "max 100000\n"}}, 3},
      {"v2, the tighter of two", "0::/a/b\n", {{"/a/b/cpu.max", "100000 100000\n"}, {"/a/cpu.max", "400000 100000\n"}},
       1},
      {"v2, the root group", "0::/\n", {{"/cpu.max", "200000 50000\n"}}, 4},
      {"v1, cpu with cpuacct", "12:cpu,cpuacct:/box\n3:memory:/box\n",
       {{"/cpu,cpuacct/box/cpu.cfs_quota_us", "250000\n"}, {"/cpu,cpuacct/box/cpu.cfs_period_us", "100000\n"}}, 3},
      {"v1, no quota", "4:cpu:/box\n", {{"/cpu/box/cpu.cfs_quota_us", "-1\n"}, {"/cpu/box/cpu.cfs_period_us", "100000\n"}},
       0},
      {"v1, a controller named like it is not it", "5:cpuset:/box\n",
       {{"/cpuset/box/cpu.cfs_quota_us", "100000\n"}, {"/cpuset/box/cpu.cfs_period_us", "100000\n"}}, 0},
      {"no files", "0::/box\n", {}, 0},
      {"garbage", "0::/box\n", {{"/box/cpu.max", "lots\n"}}, 0},
  };
  int n = 0;
  for (const auto& c : cases) {
    const std::string root = dir + "/case" + std::to_string(n++);
    std::filesystem::create_directories(root + "/mount");
    write_file(root + "/cgroup", c.cgroup);
    for (const auto& f : c.files) {
      const std::string path = root + "/mount" + f.first;
      std::filesystem::create_directories(std::filesystem::path(path).parent_path());
      write_file(path, f.second);
    }
    EXPECT_EQ(VELTA_cgroupcpus((root + "/cgroup").c_str(), (root + "/mount").c_str()), c.cpus) << c.what;
  }
  EXPECT_EQ(VELTA_cgroupcpus((dir + "/none").c_str(), dir.c_str()), 0);
  std::filesystem::remove_all(dir);
  const struct {
    int online, affinity, quota, n;
  } counts[] = {{15, 2, 0, 2}, {15, 0, 0, 15}, {15, 15, 3, 3}, {15, 4, 8, 4}, {0, 0, 0, 1}, {8, 2, 1, 1}};
  for (const auto& c : counts)
    EXPECT_EQ(VELTA_allowedcpus(c.online, c.affinity, c.quota), c.n) << c.online << " " << c.affinity << " " << c.quota;
}

TEST(VeltaInit, AvailabilityOrder) {
  const struct {
    int n;
    bool ht;
    int highest;
    std::vector<int> available;
  } cases[] = {
      {8, true, 3, {0, 2, 4, 6}},
      {8, true, 4, {0, 1, 2, 4, 6}},
      {8, true, 7, {0, 1, 2, 3, 4, 5, 6, 7}},
      {8, true, -1, {}},
      {8, false, 3, {0, 1, 2, 3}},
      {8, false, 0, {0}},
      {7, true, 4, {0, 1, 2, 4, 6}},
      {1, false, 0, {0}},
  };
  for (const auto& c : cases) {
    bool a[16];
    VELTA_LocalThreadManager::availability(c.n, c.ht, c.highest, a);
    std::vector<int> got;
    for (int i = 0; i < c.n; i++)
      if (a[i]) got.push_back(i);
    EXPECT_EQ(got, c.available) << "n=" << c.n << " ht=" << c.ht << " h=" << c.highest;
  }
}

// ---------------------------------------------------------------- slots

void count_run(void* data, bool) { static_cast<std::atomic<int>*>(data)->fetch_add(1); }

int freelist_length(VELTA_workerthread_data* rec) {
  std::vector<objlist2*> held;
  while (objlist2* p = tlifo_pop(VELTA_getindexcpu(), rec->getfreelist())) held.push_back(p);
  for (objlist2* p : held) tlifo_push(VELTA_getindexcpu(), rec->getfreelist(), p);
  return (int)held.size();
}

thread_local int t_marked = 0;
struct t_mark {
  void operator()() { t_marked = 1; }
};
struct t_checkmark {
  std::atomic<int>* calls;
  std::atomic<int>* unmarked;
  std::atomic<uint64_t>* seen;  // bit i: worker i ran it
  void operator()() {
    calls->fetch_add(1);
    if (t_marked != 1) unmarked->fetch_add(1);
    const int i = VELTA_getindexcpu();
    if (i >= 0 && i < 64) seen->fetch_or(uint64_t(1) << i);
  }
};

// Runs in a fresh process. Exit code 0 when start-up created no thread, what was
// asked of every worker before they existed ran on the caller at once and on each
// worker before its first task, the first post ran and the n - 1 workers came up
// (the workers start one another, each index once), and a second post created
// none.
int lazy_workers_in_child() {
  const int before = thread_count();
  if (before < 1) return 10;
  if (VELTA_init(".", "etc/numa.cfg") != 1) return 2;
  VELTA_LocalThreadManager* m = VELTA_LocalThreadManager::getlocalmanager();
  const int n = m->getmaxthread();
  if (thread_count() != before) return 3;
  if (n > 1 && m->workersstarted()) return 4;
  t_mark mark;
  VELTA_executeonallnodes(mark);
  if (t_marked != 1) return 8;
  if (thread_count() != before) return 9;
  std::atomic<int> runs{0};
  int first = 0;  // threads after the first post (a sanitizer may add its own)
  for (int post = 1; post <= 2; post++) {
    VELTADispatcher_join join;
    VELTA_task_local slot;
    slot.setjob(&count_run, &runs, &join);
    m->posttask(slot);
    join.jointask(m);
    if (runs.load() != post) return 5;
    if (!m->workersstarted()) return 6;
    if (post == 1) {
      const struct timespec bound = {30, 0};
      if (!m->waitstarted(n - 1, &bound)) return 13;
      first = thread_count();
    }
    if (first < before + n - 1 || thread_count() != first) return 7;
  }
  std::atomic<int> calls{0}, unmarked{0};
  std::atomic<uint64_t> seen{0};
  t_checkmark check{&calls, &unmarked, &seen};
  VELTA_executeonallnodes(check);
  if (calls.load() < n || unmarked.load() != 0) return 11;
  if (n <= 64 && seen.load() != (n == 64 ? ~uint64_t(0) : (uint64_t(1) << n) - 1)) return 12;
  return 0;
}

TEST(VeltaInitDeathTest, WorkersAreCreatedByTheFirstPost) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(exit(lazy_workers_in_child()), ::testing::ExitedWithCode(0), "");
}

// Which workers the thread library refuses to create, by rule: every one,
// worker 1 alone (whose children must come up all the same), the even ones.
int s_refuserule = 0;
bool refused(int index) {
  switch (s_refuserule) {
    case 0: return true;
    case 1: return index == 1;
    default: return index % 2 == 0;
  }
}
int refuse_hook(int index) { return refused(index) ? EAGAIN : 0; }

struct t_seenworkers {
  std::atomic<int>* calls;
  std::atomic<uint64_t>* seen;
  void operator()() {
    calls->fetch_add(1);
    const int i = VELTA_getindexcpu();
    if (i >= 0 && i < 64) seen->fetch_or(uint64_t(1) << i);
  }
};

// Runs in a fresh process. Exit code 0 when, with the workers of the rule
// refused, the posted jobs all ran, the scheduler counts the workers it has,
// and a functor for every worker ran once on each of those and on the caller.
int missing_workers_in_child(int rule) {
  s_refuserule = rule;
  VELTA_setthreadcreatehook(refuse_hook);
  if (VELTA_init(".", "etc/numa.cfg") != 1) return 2;
  VELTA_LocalThreadManager* m = VELTA_LocalThreadManager::getlocalmanager();
  const int n = m->getmaxthread();
  int absent = 0;
  uint64_t want = 1;
  for (int i = 1; i < n; i++) {
    if (refused(i)) ++absent;
    else if (i < 64) want |= uint64_t(1) << i;
  }
  std::atomic<int> runs{0};
  VELTADispatcher_join join;
  for (int k = 0; k < 200; k++) {
    VELTA_task_local slot;
    slot.setjob(&count_run, &runs, &join);
    m->posttask(slot);
  }
  join.jointask(m);
  if (runs.load() != 200) return 3;
  if (m->liveworkers() != n - absent) return 4;
  std::atomic<int> calls{0};
  std::atomic<uint64_t> seen{0};
  t_seenworkers f{&calls, &seen};
  VELTA_executeonallnodes(f);
  if (calls.load() != n - absent + 1) return 5;
  if (n <= 64 && seen.load() != want) return 6;
  return 0;
}

TEST(VeltaInitDeathTest, WorkersThatCannotBeCreatedAreLeftOut) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  if (VELTA_getworkercount() < 2) GTEST_SKIP() << "one processor online: no worker to create";
  for (int rule : {0, 1, 2}) EXPECT_EXIT(exit(missing_workers_in_child(rule)), ::testing::ExitedWithCode(0), "") << rule;
}

// A worker record that has not worked yet holds two pages, whatever its size:
// what its constructor writes lies on its first page and the deque's bottom on
// one more; the slots are written only as they are used.
TEST(VeltaSlots, FreshRecordHoldsTwoPages) {
  const size_t page = (size_t)sysconf(_SC_PAGESIZE);
  const size_t bytes = sizeof(VELTA_workerthread_data);
  ASSERT_GT(bytes, 64 * page);
  void* at = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(at, MAP_FAILED);
  auto* r = new (at) VELTA_workerthread_data;
  std::vector<unsigned char> in(bytes / page);
  ASSERT_EQ(mincore(at, bytes, in.data()), 0);
  size_t resident = 0;
  for (unsigned char c : in) resident += c & 1;
  EXPECT_LE(resident, 2u);
  EXPECT_EQ(r->getslotsbuilt(), 0);
  tlifo_release(r->getfreelist());  // the emulation's words, before the scheduler's start
  r->~VELTA_workerthread_data();
  munmap(at, bytes);
}

// Every worker of the pool, the highest index included, takes and returns
// slots through a record's free list where the 16-byte exchange is emulated,
// with words of its own: the pool has a worker for each processor online, more
// than a pinned process is allowed.
TEST(VeltaSlots, EmulatedFreeListServesEveryWorkerIndex) {
  const int saved = g_have_runtimecas2, self = VELTA_getindexcpu(), workers = VELTA_getworkercount();
  g_have_runtimecas2 = 0;
  auto* r = new VELTA_workerthread_data;
  EXPECT_GT(r->getfreelist()->m_llsc.m_n, workers - 1);
  for (int w = workers - 1; w >= 0; --w) {
    VELTA_setindexcpu(w);
    VELTA_task_local* a = r->getfreetask();
    VELTA_task_local* b = r->getfreetask();
    ASSERT_TRUE(a && b && a != b) << w;
    r->setfreetask(a);
    r->setfreetask(b);
    EXPECT_EQ(r->getfreetask(), b) << w;
    EXPECT_EQ(r->getfreetask(), a) << w;
    r->setfreetask(a);
    r->setfreetask(b);
  }
  VELTA_setindexcpu(self);
  tlifo_release(r->getfreelist());
  delete r;
  g_have_runtimecas2 = saved;
}

TEST(VeltaSlots, TenThousandPostsRunOnceAndSlotsComeBack) {
  int n = zlk_test_scheduler();
  VELTA_LocalThreadManager* m = VELTA_LocalThreadManager::getlocalmanager();
  const int kPosts = 10000;
  std::vector<std::atomic<int>> flags(kPosts);
  VELTADispatcher_join join;
  for (int i = 0; i < kPosts; i++) {
    VELTA_task_local slot;
    slot.setjob(&count_run, &flags[i], &join);
    m->posttask(slot);
  }
  join.jointask(m);
  EXPECT_EQ(join.getusedtask(), 0);
  EXPECT_EQ(join.getwaiter(), nullptr);
  for (int i = 0; i < kPosts; i++) ASSERT_EQ(flags[i].load(), 1) << "slot " << i;
  // A thief returns its slot to the poster's list right after the count drops.
  // Slots are built as posts need them: the poster's pool has grown, and
  // every slot built is back.
  EXPECT_GT(m->getworkerthreaddata(0)->getslotsbuilt(), 0);
  for (int r = 0; r <= n; r++) {
    VELTA_workerthread_data* rec = m->getworkerthreaddata(r);
    int len = 0;
    wait_by_clock(60, [&] { return (len = freelist_length(rec)) == rec->getslotsbuilt(); },
                  std::chrono::milliseconds(2));
    EXPECT_EQ(len, rec->getslotsbuilt()) << "record " << r;
    EXPECT_LE(rec->getslotsbuilt(), VELTA_NSLOTS) << "record " << r;
  }
}

struct t_probe {
  int value;
  bool copy;
  void* where;
};
void probe_run(void* data, bool copy) {
  t_probe* p = *static_cast<t_probe**>(data);
  p->value = static_cast<int*>(data)[2];
  p->copy = copy;
  p->where = data;
}
void probe_copy(void* dst, void* src) { std::memcpy(dst, src, 12); }

TEST(VeltaSlots, PrivateCopyTravelsAndRunsOffTheSlot) {
  t_probe probe{};
  struct {
    t_probe* p;
    int v;
  } job{&probe, 41};
  VELTADispatcher_join join;
  VELTA_task_local local, pooled;
  local.setjob(&probe_run, &job, true, &probe_copy, &join);
  EXPECT_EQ(local.getdata(), local.getbuffer());
  job.v = 0;  // the slot holds its own copy
  pooled.setjob(local);
  EXPECT_EQ(pooled.getdata(), pooled.getbuffer());
  join.add();
  pooled.run();
  EXPECT_EQ(probe.value, 41);
  EXPECT_TRUE(probe.copy);
  EXPECT_NE(probe.where, (void*)pooled.getbuffer());
  EXPECT_EQ(join.getusedtask(), 0);
  EXPECT_EQ(pooled.getfuncrun(), nullptr);
  EXPECT_EQ(pooled.getfuncmemcpy(), nullptr);
  EXPECT_EQ(pooled.getdata(), nullptr);
  EXPECT_EQ(pooled.getjoin(), nullptr);
  EXPECT_FALSE(pooled.getcopy());
}

// ---------------------------------------------------------------- groups

std::atomic<bool> g_counting{false};
std::atomic<int> g_allocs{0}, g_frees{0};
void on_malloc(const volatile void*, size_t) {
  if (g_counting.load()) g_allocs++;
}
void on_free(const volatile void*) {
  if (g_counting.load()) g_frees++;
}

struct t_result {
  int value = -1;
  bool parallel = false;
  std::thread::id thread;
  int during_add = -2;
};
std::atomic<int> g_during_add{-1};

// A job of exactly N bytes: the mode flag, then a pointer and a value packed
// into bytes.
template <int N>
struct t_sizedjob : VELTA_task<t_sizedjob<N> > {
  char m_bytes[N - 1];
  t_sizedjob(t_result* r, int v) { set(r, v); }
  void set(t_result* r, int v) {
    std::memcpy(m_bytes, &r, sizeof r);
    std::memcpy(m_bytes + sizeof r, &v, sizeof v);
  }
  void run() {
    t_result* r;
    int v;
    std::memcpy(&r, m_bytes, sizeof r);
    std::memcpy(&v, m_bytes + sizeof r, sizeof v);
    r->value = v;
    r->parallel = this->VELTA_isparallel();
    r->thread = std::this_thread::get_id();
    r->during_add = g_during_add.load();
  }
};
static_assert(sizeof(t_sizedjob<127>) == 127 && sizeof(t_sizedjob<128>) == 128);

template <int N>
void count_allocations_of_one_job(int& allocs, int& frees, t_result& res) {
  t_sizedjob<N> job(&res, 5);
  VELTADispatcherLocal_independant_task group;
  g_allocs = 0;
  g_frees = 0;
  g_counting = true;
  group.add(job);
  group.finish();
  g_counting = false;
  allocs = g_allocs;
  frees = g_frees;
  EXPECT_TRUE(job.VELTA_issequential());
}

TEST(VeltaGroup, InlineUpTo127BytesCloneFrom128) {
  zlk_test_scheduler();
  if (!__sanitizer_install_malloc_and_free_hooks) GTEST_SKIP() << "needs a sanitizer's allocation hooks";
  static bool installed = __sanitizer_install_malloc_and_free_hooks(&on_malloc, &on_free) != 0;
  ASSERT_TRUE(installed);
  int allocs, frees;
  t_result r127, r128;
  count_allocations_of_one_job<127>(allocs, frees, r127);
  EXPECT_EQ(allocs, 0);
  EXPECT_EQ(frees, 0);
  EXPECT_EQ(r127.value, 5);
  count_allocations_of_one_job<128>(allocs, frees, r128);
  EXPECT_EQ(allocs, 1);
  EXPECT_EQ(frees, 1);
  EXPECT_EQ(r128.value, 5);
  EXPECT_TRUE(r127.parallel && r128.parallel);
}

TEST(VeltaGroup, RunsTheValuesOfAddTimeOnAParallelCopy) {
  zlk_test_scheduler();
  const int kJobs = 300;
  std::vector<t_result> res(kJobs);
  t_sizedjob<40> job(nullptr, 0);
  t_sizedjob<200> big(nullptr, 0);
  VELTADispatcherLocal_independant_task group;
  for (int i = 0; i < kJobs; i++) {
    if (i % 2) {
      job.set(&res[i], i);
      group.add(job);
      job.set(&res[0], -1);  // the staging object is free again
    } else {
      big.set(&res[i], i);
      group.add(big);
      big.set(&res[0], -1);
    }
  }
  group.finish();
  EXPECT_EQ(group.getjoin().getusedtask(), 0);
  EXPECT_EQ(group.getjoin().getwaiter(), nullptr);
  for (int i = 0; i < kJobs; i++) {
    EXPECT_EQ(res[i].value, i);
    EXPECT_TRUE(res[i].parallel) << i;
  }
  EXPECT_TRUE(job.VELTA_issequential());
  EXPECT_TRUE(big.VELTA_issequential());
  group.finish();  // nothing pending: returns at once
  EXPECT_EQ(group.getjoin().getwaiter(), nullptr);
}

// A job of the test below: after a pause, counts itself or runs out of memory.
struct t_hungryjob : VELTA_task<t_hungryjob> {
  std::atomic<int>* done;
  bool hungry;
  t_hungryjob(std::atomic<int>* d, bool h) : done(d), hungry(h) {}
  void run() {
    zlk_millisleep(2);
    if (hungry) zlk_nomemory(4242, "job");
    done->fetch_add(1);
  }
};

// A job whose memory runs out fails the statement it serves (the error flag)
// and still reaches its join, the others run whole; a poster whose own memory
// runs out before its join waits there for its jobs as it unwinds: they use
// its frame.
TEST(VeltaGroup, MemoryRunningOutInJobsOrPosterLeavesTheJoinWhole) {
  zlk_test_scheduler();
  constexpr int kJobs = 64;
  std::atomic<int> done{0};
  zlk_seterrorflag(0);
  {
    VELTADispatcherLocal_independant_task group;
    t_hungryjob hungry(&done, true), fed(&done, false);
    for (int i = 0; i < kJobs; ++i) group.add(i % 2 ? hungry : fed);
    group.finish();
    EXPECT_EQ(group.getjoin().getusedtask(), 0);
  }
  EXPECT_EQ(done.load(), kJobs / 2);
  EXPECT_NE(zlk_errorflag(), 0);
  zlk_seterrorflag(0);
  done = 0;
  bool caught = false;
  try {
    t_zlk_recoverable scope;
    VELTADispatcherLocal_independant_task group;
    t_hungryjob fed(&done, false);
    for (int i = 0; i < kJobs; ++i) group.add(fed, false);
    group.wake();
    zlk_nomemory(64, "poster");
  } catch (const t_zlk_nomemory& e) {
    caught = true;
    EXPECT_EQ(e.bytes(), 64u);
    EXPECT_EQ(done.load(), kJobs);
  }
  EXPECT_TRUE(caught);
  EXPECT_EQ(zlk_errorflag(), 0);
}

TEST(VeltaGroup, SequentialGroupRunsAtOnceFlaggedSequential) {
  t_result r;
  t_sizedjob<40> job(&r, 3);
  job.VELTA_setparallel();
  VELTA_independant_task<VELTADispatcherSequential> group;
  group.add(job);
  EXPECT_EQ(r.value, 3);
  EXPECT_FALSE(r.parallel);
  EXPECT_EQ(r.thread, std::this_thread::get_id());
  group.finish();
}

TEST(VeltaGroup, PosterRunsTheJobOnceItsSlotsAreExhausted) {
  zlk_test_scheduler();
  t_test_availablecpu only_caller(1);
  const int kJobs = 2000;
  std::vector<t_result> res(kJobs);
  t_sizedjob<24> job(nullptr, 0);
  VELTA_independant_task<VELTADispatcherLocal> group;
  for (int i = 0; i < kJobs; i++) {
    job.set(&res[i], i);
    g_during_add = i;
    group.add(job);
    g_during_add = -1;
  }
  group.finish();
  for (int i = 0; i < kJobs; i++) {
    EXPECT_EQ(res[i].thread, std::this_thread::get_id()) << i;
    // Slots still held by an earlier group may make the poster run a job
    // before the pool is used up, never after.
    if (i < VELTA_NSLOTS)
      EXPECT_TRUE(res[i].during_add == -1 || res[i].during_add == i) << i;
    else
      EXPECT_EQ(res[i].during_add, i) << i;
    EXPECT_TRUE(res[i].parallel) << i;
  }
}

// ---------------------------------------------------------------- every worker

TEST(VeltaAllNodes, FunctorOnceOnEachWorkerTwiceOnTheCaller) {
  int n = zlk_test_scheduler();
  // Even with one worker available the functor reaches every worker; the
  // availability is back afterwards.
  t_test_availablecpu one(1);
  std::mutex mu;
  std::map<std::thread::id, std::vector<int> > calls;
  auto record = [&] {
    std::lock_guard<std::mutex> lock(mu);
    calls[std::this_thread::get_id()].push_back(VELTA_getindexcpu());
  };
  VELTA_executeonallnodes(record);
  ASSERT_EQ((int)calls.size(), n);
  EXPECT_EQ(calls[std::this_thread::get_id()], std::vector<int>({0, 0}));
  std::set<int> workers;
  for (auto& [id, idx] : calls)
    if (id != std::this_thread::get_id()) {
      ASSERT_EQ(idx.size(), 1u);
      workers.insert(idx[0]);
    }
  std::set<int> want;
  for (int i = 1; i < n; i++) want.insert(i);
  EXPECT_EQ(workers, want);
  VELTA_LocalThreadManager* m = VELTA_LocalThreadManager::getlocalmanager();
  for (int i = 0; i < n; i++) EXPECT_EQ(m->getworkerthreaddata(i)->isavailable(), i == 0) << i;
}

// The caller's slots all held by queued jobs and the workers parked: the
// posts of the functor's jobs are refused until the workers, made available,
// take the queue. The functor is still called once on each worker and twice
// on the caller, however many posts were refused.
TEST(VeltaAllNodes, RefusedPostsDoNotCallTheFunctorAgain) {
  int n = zlk_test_scheduler();
  std::mutex mu;
  std::map<std::thread::id, std::vector<int> > calls;
  auto record = [&] {
    std::lock_guard<std::mutex> lock(mu);
    calls[std::this_thread::get_id()].push_back(VELTA_getindexcpu());
  };
  std::vector<t_result> res(VELTA_NSLOTS);
  {
    t_test_availablecpu one(1);
    t_sizedjob<24> job(nullptr, 0);
    VELTA_independant_task<VELTADispatcherLocal> group;
    for (int i = 0; i < VELTA_NSLOTS; i++) {
      job.set(&res[i], i);
      group.add(job);
    }
    VELTA_executeonallnodes(record);
    group.finish();
  }
  for (int i = 0; i < VELTA_NSLOTS; i++) EXPECT_EQ(res[i].value, i) << i;
  ASSERT_EQ((int)calls.size(), n);
  EXPECT_EQ(calls[std::this_thread::get_id()], std::vector<int>({0, 0}));
  for (auto& [id, idx] : calls)
    if (id != std::this_thread::get_id()) EXPECT_EQ(idx.size(), 1u);
}

// The times thread tid of this process went to sleep; -1 when unread.
long sleeps_of(pid_t tid) {
  const std::string path = "/proc/self/task/" + std::to_string(tid) + "/status";
  FILE* f = fopen(path.c_str(), "r");
  if (!f) return -1;
  long n = -1;
  char line[256];
  while (fgets(line, sizeof line, f))
    if (sscanf(line, "voluntary_ctxt_switches: %ld", &n) == 1) break;
  fclose(f);
  return n;
}

// Idle workers, those waiting for tasks and those parked by a lower count,
// sleep until something is posted or the count changes: one woken now and
// then takes the processor from whatever runs there.
TEST(VeltaAllNodes, IdleWorkersSleepUntilWorkComes) {
  const int n = zlk_test_scheduler();
  if (n < 2) GTEST_SKIP() << "one processor: no worker";
  std::mutex mu;
  std::set<pid_t> tids;
  auto record = [&] {
    std::lock_guard<std::mutex> lock(mu);
    tids.insert(gettid());
  };
  VELTA_executeonallnodes(record);
  tids.erase(gettid());
  ASSERT_EQ((int)tids.size(), n - 1);
  t_test_availablecpu half(std::max(1, n / 2));
  // the workers the change of count woke go back to sleep when a loaded
  // machine lets them: a window of 1.5 s without a sleep of any worker must
  // come within three, where waking every second would leave none
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  pid_t woke = 0;
  for (int window = 0; window < 3; ++window) {
    std::map<pid_t, long> before;
    for (pid_t t : tids) {
      before[t] = sleeps_of(t);
      ASSERT_GE(before[t], 0) << t;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    woke = 0;
    for (pid_t t : tids)
      if (sleeps_of(t) != before[t]) woke = t;
    if (!woke) break;
  }
  EXPECT_EQ(woke, 0) << "worker thread " << woke << " went to sleep again in every window";
}

TEST(VeltaAllNodes, BarrierReleasesAllAtTheLastArrival) {
  const int kThreads = 6;
  VELTA_barrier barrier(kThreads);
  std::atomic<int> arrived{0};
  std::atomic<int> early{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; t++)
    threads.emplace_back([&] {
      arrived++;
      barrier.wait();
      if (arrived.load() != kThreads) early++;
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(early.load(), 0);
}

}  // namespace
