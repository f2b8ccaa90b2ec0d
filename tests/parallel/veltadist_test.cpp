// The distributed thread manager against a scripted communication object.
// The manager lives as long as its process, so each case runs in a fresh one.
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>
#include "clock_wait.h"
#include "parallel/sched_fixture.h"
#include "parallel/veltadist.h"

namespace {

struct t_request {
  int kind;
  int32_t value;
  VELTA_dist_task* task;
};

// Requests are queued by the test (or by the object itself, as another node
// would answer); every call the manager makes is logged as one line.
class t_scripted_comm : public VELTA_dist_comm {
 public:
  void push(int kind, int32_t value = -1, VELTA_dist_task* task = nullptr) {
    std::lock_guard<std::mutex> g(m_mutex);
    m_requests.push_back({kind, value, task});
    m_cond.notify_all();
  }
  // Answers of reply_task_steal, in order; once used up, "done".
  void answers(std::vector<bool> a) {
    std::lock_guard<std::mutex> g(m_mutex);
    m_answers.assign(a.begin(), a.end());
  }
  // Whether the log has reached n lines within a minute of the clock.
  bool waitlog(size_t n) {
    std::unique_lock<std::mutex> g(m_mutex);
    return m_cond.wait_for(g, std::chrono::seconds(60), [&] { return m_log.size() >= n; });
  }
  std::vector<std::string> log() {
    std::lock_guard<std::mutex> g(m_mutex);
    return m_log;
  }
  // As another node: each portion handed is run there at once and reported.
  bool m_serve = false;
  // As nodes busy with tasks of their own: asked, they have nothing now but
  // are not empty, so their flags stay.
  bool m_busy = false;
  std::atomic<int> m_remoteruns{0};

  void send_task_avail(void*, int32_t node, int32_t target, int32_t flag) override {
    note("avail " + std::to_string(node) + "->" + std::to_string(target) + " " + std::to_string(flag));
  }
  void reply_task_avail(void*) override { note("reply_avail"); }
  int wait_request(int32_t& value, VELTA_dist_task*& task, void*& source) override {
    std::unique_lock<std::mutex> g(m_mutex);
    if (value != -1 || task != nullptr || source != nullptr) m_log.push_back("presets not cleared");
    m_cond.wait(g, [&] { return !m_requests.empty(); });
    t_request r = m_requests.front();
    m_requests.pop_front();
    value = r.value;
    task = r.task;
    source = this;
    return r.kind;
  }
  bool send_request_task_steal(void*, int32_t node, int32_t target, VELTA_dist_task*&, bool& targetempty) override {
    note("steal " + std::to_string(node) + "->" + std::to_string(target));
    targetempty = !m_busy;
    return false;
  }
  bool reply_task_steal(void*, VELTA_dist_task* task) override {
    bool done = true;
    if (m_serve && task) {
      bool empty = false;
      if (task->run_dist(nullptr, empty)) push(2, -1, task);
      done = empty;
    } else {
      std::lock_guard<std::mutex> g(m_mutex);
      if (!m_answers.empty()) {
        done = m_answers.front();
        m_answers.pop_front();
      }
    }
    note(std::string("reply_steal ") + (task ? "task" : "null") + (done ? " done" : " more"));
    return done;
  }
  bool send_task_finish(void*, int32_t, int32_t, VELTA_dist_task*) override { return false; }
  bool send_task_failure(void*, int32_t, int32_t, VELTA_dist_task*) override { return false; }
  void reply_task_end(void*, bool listempty) override { note(std::string("reply_end ") + (listempty ? "empty" : "listed")); }
  void reply_task_exit(void*) override { note("reply_exit"); }

 private:
  void note(const std::string& line) {
    std::lock_guard<std::mutex> g(m_mutex);
    m_log.push_back(line);
    m_cond.notify_all();
  }
  std::mutex m_mutex;
  std::condition_variable m_cond;
  std::deque<t_request> m_requests;
  std::deque<bool> m_answers;
  std::vector<std::string> m_log;
};

// A loop over [0, n): local workers and the other node's steals take values
// from one counter; every value is marked once.
class t_counting_task : public VELTA_dist_task {
 public:
  explicit t_counting_task(int n) : m_n(n), m_runs(n) {
    for (auto& r : m_runs) r.store(0);
  }
  void run_local() override {
    addjoin();
    for (int v; (v = m_next.fetch_add(1)) < m_n;) m_runs[v].fetch_add(1);
    removejoin();
  }
  bool run_dist(void*, bool& done) override {
    addjoin();
    const int v = m_next.fetch_add(1);
    const bool handed = v < m_n;
    if (handed) {
      m_runs[v].fetch_add(1);
      ++m_remote;
      addjoin();  // until the node reports
    }
    done = m_next.load() >= m_n;
    removejoin();
    return handed;
  }
  // Empty when every value ran exactly once, else the first fault.
  std::string check() const {
    for (int v = 0; v < m_n; ++v)
      if (m_runs[v].load() != 1) return "value " + std::to_string(v) + " ran " + std::to_string(m_runs[v].load());
    return "";
  }
  std::atomic<int> m_remote{0};

 private:
  int m_n;
  std::atomic<int> m_next{0};
  std::vector<std::atomic<int>> m_runs;
};

int fail(const std::string& why) {
  fprintf(stderr, "%s\n", why.c_str());
  return 1;
}

std::string joined(const std::vector<std::string>& log) {
  std::string s;
  for (const auto& l : log) s += "[" + l + "]";
  return s;
}

int before_init_in_child() {
  zlk_test_scheduler();
  if (VELTA_dist_issupported()) return fail("supported before init");
  if (VELTA_dist_getnode() != 0) return fail("node before init");
  if (VELTA_DistributedThreadManager::getinstance()) return fail("instance before init");
  t_scripted_comm& comm = *new t_scripted_comm;  // outlives the manager thread
  if (!VELTA_dist_init(nullptr, 2, 3, comm)) return fail("init");
  if (!VELTA_dist_issupported() || VELTA_dist_getnode() != 2) return fail("after init");
  return 0;
}

// Requests kinds outside 1..5 and a steal with nothing listed: only the steal
// is answered, with no task; an exit request is answered and the thread goes on.
int steal_with_nothing_listed_in_child() {
  zlk_test_scheduler();
  t_scripted_comm& comm = *new t_scripted_comm;  // outlives the manager thread
  if (!VELTA_dist_init(nullptr, 0, 2, comm)) return fail("init");
  for (int kind : {7, 0, -3, 1, 5, 1}) comm.push(kind);
  if (!comm.waitlog(3)) return fail("no answer: " + joined(comm.log()));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const std::vector<std::string> want = {"reply_steal null done", "reply_exit", "reply_steal null done"};
  if (comm.log() != want) return fail(joined(comm.log()));
  return 0;
}

// A task answered done at its first steal is dropped and never becomes
// current; a task answered "more" stays current for the next steal, and a
// failure report then removes the portion's hold and the manager's; for a
// task that is not current, only the portion's.
int holds_in_child() {
  zlk_test_scheduler();
  t_scripted_comm& comm = *new t_scripted_comm;  // outlives the manager thread
  if (!VELTA_dist_init(nullptr, 0, 2, comm)) return fail("init");
  VELTA_DistributedThreadManager* m = VELTA_DistributedThreadManager::getinstance();
  VELTA_dist_task_empty first;
  m->add(&first);
  if (first.getjoincount() != 1) return fail("add takes one hold");
  comm.answers({true});
  comm.push(1);
  comm.push(1);
  if (!comm.waitlog(2)) return fail(joined(comm.log()));
  if (comm.log() != std::vector<std::string>{"reply_steal task done", "reply_steal null done"})
    return fail("dropped at once: " + joined(comm.log()));
  if (first.getjoincount() != 0) return fail("hold of a dropped task");

  VELTA_dist_task_empty current, other;
  m->add(&current);
  current.addjoin();  // a portion handed out
  other.addjoin();
  other.addjoin();
  comm.answers({false});
  comm.push(1);
  comm.push(3, -1, &current);
  comm.push(3, -1, &other);
  comm.push(1);
  if (!comm.waitlog(6)) return fail(joined(comm.log()));
  const std::vector<std::string> want = {"reply_steal task done", "reply_steal null done", "reply_steal task more",
                                         "reply_end empty", "reply_end empty", "reply_steal null done"};
  if (comm.log() != want) return fail(joined(comm.log()));
  if (current.getjoincount() != 0 || !current.HaveError()) return fail("current task after its failure");
  if (other.getjoincount() != 1 || !other.HaveError()) return fail("other task after its failure");
  return 0;
}

// Announcements: a node's own and flagged nodes are never told; a node number
// outside the table is not stored.
int notify_in_child() {
  // no worker is created: none steals from the flagged node
  if (VELTA_init(".", "etc/numa.cfg") != 1) return fail("scheduler");
  t_scripted_comm& comm = *new t_scripted_comm;  // outlives the manager thread
  if (!VELTA_dist_init(nullptr, 1, 4, comm)) return fail("init");
  VELTA_DistributedThreadManager* m = VELTA_DistributedThreadManager::getinstance();
  comm.push(4, 2);
  comm.push(4, 9);
  comm.push(4, -1);
  if (!comm.waitlog(3)) return fail(joined(comm.log()));
  if (!m->getavail(2) || m->getavail(0) || m->getavail(1) || m->getavail(3)) return fail("flags");
  m->notify_task_avail(nullptr);
  m->setlost(3);
  m->notify_task_avail(nullptr);
  const std::vector<std::string> want = {"reply_avail", "reply_avail", "reply_avail", "avail 1->0 1", "avail 1->3 1",
                                         "avail 1->0 1"};
  if (comm.log() != want) return fail(joined(comm.log()));
  return 0;
}

std::atomic<int> s_previdle{0};
void count_idle(int) { s_previdle.fetch_add(1); }

// idlesteal on the manager thread's index does nothing, not even the previous
// idle function; on a parked worker's it only calls the previous function; on
// a worker's it steals from the first flagged node, whose "nothing left"
// clears its flag, then calls the previous function. No worker
// is created here, so no other thread calls the idle function.
int idlesteal_in_child() {
  if (VELTA_init(".", "etc/numa.cfg") != 1) return fail("scheduler");
  VELTA_setidlefunc(&count_idle);
  t_scripted_comm& comm = *new t_scripted_comm;  // outlives the manager thread
  if (!VELTA_dist_init(nullptr, 0, 3, comm)) return fail("init");
  VELTA_DistributedThreadManager* m = VELTA_DistributedThreadManager::getinstance();
  VELTA_LocalThreadManager* local = VELTA_LocalThreadManager::getlocalmanager();
  wait_by_clock(60, [&] { return local->getidlefunc() == &VELTA_DistributedThreadManager::idlesteal; },
                std::chrono::milliseconds(5));
  if (local->getidlefunc() != &VELTA_DistributedThreadManager::idlesteal) return fail("idle function not installed");
  if (m->getlocalcpu() != VELTA_getmaxavailablecpu()) return fail("local processor count");
  comm.push(4, 2);
  if (!comm.waitlog(1)) return fail(joined(comm.log()));
  VELTA_DistributedThreadManager::idlesteal(m->getlocalcpu());
  if (s_previdle.load() != 0 || comm.log().size() != 1) return fail("manager's own index: " + joined(comm.log()));
  // a worker the processor count leaves out steals nothing, and goes on idle
  local->getworkerthreaddata(0)->setavailable(false);
  VELTA_DistributedThreadManager::idlesteal(0);
  local->getworkerthreaddata(0)->setavailable(true);
  if (s_previdle.load() != 1) return fail("previous idle function of a parked worker");
  if (comm.log().size() != 1) return fail("parked worker: " + joined(comm.log()));
  VELTA_DistributedThreadManager::idlesteal(0);
  if (s_previdle.load() != 2) return fail("previous idle function");
  if (comm.log() != std::vector<std::string>{"reply_avail", "steal 0->2"}) return fail(joined(comm.log()));
  if (m->getavail(2)) return fail("flag kept after nothing left");
  return 0;
}

// Whole loops: with another node that steals every portion it is told of, and
// with no node to tell (one node; every other node flagged), every value runs
// exactly once and the loop returns.
int loops_in_child(int nodes, bool flagothers) {
  zlk_test_scheduler();
  t_scripted_comm& comm = *new t_scripted_comm;  // outlives the manager thread
  comm.m_serve = true;
  comm.m_busy = flagothers;
  if (!VELTA_dist_init(nullptr, 0, nodes, comm)) return fail("init");
  VELTA_DistributedThreadManager* m = VELTA_DistributedThreadManager::getinstance();
  if (flagothers) {
    for (int i = 1; i < nodes; ++i) comm.push(4, i);
    wait_by_clock(60, [&] {
      for (int i = 1; i < nodes; ++i)
        if (!m->getavail(i)) return false;
      return true;
    }, std::chrono::milliseconds(5));
    for (int i = 1; i < nodes; ++i)
      if (!m->getavail(i)) return fail("flag of node " + std::to_string(i));
  }
  for (int round = 0; round < 3; ++round) {
    t_counting_task task(5000);
    std::atomic<bool> returned{false};
    std::thread asker;
    if (nodes > 1 && !flagothers)
      asker = std::thread([&] {
        // the other node asks until the loop has returned
        while (!returned.load()) {
          comm.push(1);
          std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
      });
    VELTA_dist_loop_for(nullptr, &task);
    returned.store(true);
    if (asker.joinable()) asker.join();
    const std::string why = task.check();
    if (!why.empty()) return fail(why);
    if (task.getjoincount() != 0) return fail("holds left");
    for (int i = 1; flagothers && i < nodes; ++i)
      if (!m->getavail(i)) return fail("a flag was cleared");
  }
  if (nodes > 1 && !flagothers && comm.log().empty()) return fail("no node was told");
  return 0;
}

}  // namespace

TEST(VeltaDistDeathTest, NoManagerBeforeInit) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(exit(before_init_in_child()), ::testing::ExitedWithCode(0), "");
}

TEST(VeltaDistDeathTest, StealWithNothingListedAndUnknownKinds) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(exit(steal_with_nothing_listed_in_child()), ::testing::ExitedWithCode(0), "");
}

TEST(VeltaDistDeathTest, HoldsOfDroppedCurrentAndFailedTasks) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(exit(holds_in_child()), ::testing::ExitedWithCode(0), "");
}

TEST(VeltaDistDeathTest, AnnouncementsSkipOwnFlaggedAndLostNodes) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(exit(notify_in_child()), ::testing::ExitedWithCode(0), "");
}

TEST(VeltaDistDeathTest, IdleStealOnTheManagersIndexDoesNothing) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(exit(idlesteal_in_child()), ::testing::ExitedWithCode(0), "");
}

TEST(VeltaDistDeathTest, LoopsRunEveryValueOnce) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct {
    int nodes;
    bool flagothers;
  } cases[] = {{2, false}, {1, false}, {3, true}};
  for (const auto& c : cases)
    EXPECT_EXIT(exit(loops_in_child(c.nodes, c.flagothers)), ::testing::ExitedWithCode(0), "")
        << c.nodes << " nodes, others flagged " << c.flagothers;
}
