// Kernel loop adaptors: dispatcher chosen by the context, private contexts.
#include <gtest/gtest.h>
#include <mpfr.h>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>
#include "parallel/sched_fixture.h"
#include "parallel/zlk_parallel.h"
#include "runtime/system/system.h"

namespace {

// What one loop index observed. An index writes its own slot alone, so the slots need no lock, and
// the caller reads them once the loop has returned. The defaults mark an index that did not run.
struct t_seen {
  t_cctx* given = nullptr;
  t_cctx* current = nullptr;
  int32_t echo = -1;
  // Rank in which the index ran, taken from a counter shared by the whole loop; in a sequential
  // run it equals the index.
  int order = -1;
  bool onCaller = false;
};

// Records the context each index is given and the one current on its thread. Results and counter
// are held by pointer, so any copy of the body reports to the same place. `caller` is read in the
// constructor, on the thread that starts the loop.
struct t_ctxbody : t_parallelloop<t_ctxbody, int> {
  t_seen* seen;
  std::atomic<int>* counter;
  std::thread::id caller;
  t_ctxbody(t_cctx& parent, t_seen* s, std::atomic<int>* c)
      : t_parallelloop<t_ctxbody, int>(parent), seen(s), counter(c), caller(std::this_thread::get_id()) {}
  void runcctx(int i, t_cctx& cctx) {
    t_seen& s = seen[i];
    s.given = &cctx;
    s.current = t_cctx::getLocalCctx();
    // The echo is read before the body overwrites it. In the other order an index would see its
    // own value and a leak from another index could not be told apart.
    s.echo = cctx.getEcho();
    cctx.setEcho(1000 + i);  // must reach neither the parent nor another index
    s.order = (*counter)++;
    s.onCaller = std::this_thread::get_id() == caller;
  }
};

// Keeps two contexts apart: `outer` is current on the test's thread, and `parent` is the one
// passed to the loops. Being different objects, they let a body tell whether it got the parent, a
// private copy or merely the thread's current context.
struct AdaptorTest : ::testing::Test {
  void SetUp() override {
    zlk_test_scheduler();
    before = t_cctx::getLocalCctx();
    t_cctx::setLocalCctx(&outer);
    parent.setEcho(7);
  }
  // `outer` ends with the fixture, so the thread must be given back its earlier context first.
  void TearDown() override { t_cctx::setLocalCctx(before); }
  // Runs the body over [first, last]; afterwards the current context is what
  // it was, and the parent's setting is back to 7 for the next run.
  std::vector<t_seen> run(int first, int last, bool parentUnchanged) {
    // Slots are addressed by the index itself, hence last + 1 of them; those below `first` would
    // keep their defaults.
    std::vector<t_seen> seen(last + 1);
    std::atomic<int> counter{0};
    parallel_loop_for1_largegrain(parent, first, last, t_ctxbody(parent, seen.data(), &counter));
    EXPECT_EQ(t_cctx::getLocalCctx(), &outer);
    // A sequential run hands the parent itself to the body, whose setEcho then changes it. Such
    // callers pass false, and the next line puts 7 back.
    if (parentUnchanged) { EXPECT_EQ(parent.getEcho(), 7); }
    parent.setEcho(7);
    return seen;
  }
  t_cctx* before = nullptr;
  t_cctx outer, parent;
};

TEST_F(AdaptorTest, ParallelIndicesRunOnPrivateCopies) {
  // At least 2 processors are set, so that the context allows parallel work even on a machine with
  // one.
  t_test_gcpu cpus(std::max(2, zlk_test_scheduler()));
  ASSERT_TRUE(parent.couldbeparallel());
  {
    t_test_grain always(0);
    std::vector<t_seen> seen = run(0, 9, true);
    for (const t_seen& s : seen) {
      EXPECT_NE(s.given, &parent);
      EXPECT_EQ(s.current, s.given);
      // Copies start from the parent's 7. Any 1000 + i seen here would mean that a setting had
      // passed from one index to another.
      EXPECT_EQ(s.echo, 7);
    }
  }
  // Work the grain finds too small is not cut: every index runs on the
  // parent itself, in order, on the caller.
  for (int last : {1, 9}) {
    t_test_grain never(INT64_MAX);
    std::vector<t_seen> seen = run(0, last, false);
    for (int i = 0; i <= last; i++) {
      EXPECT_EQ(seen[i].given, &parent);
      // Without cutting, no context is pushed: the current one stays `outer`, even though the body
      // is handed `parent`.
      EXPECT_EQ(seen[i].current, &outer);
      EXPECT_EQ(seen[i].order, i);
      EXPECT_TRUE(seen[i].onCaller);
    }
    EXPECT_EQ(seen[1].echo, 1000);  // the parent itself was written by index 0
  }
}

TEST_F(AdaptorTest, SequentialWhenTheContextForbidsParallelWork) {
  // Two separate reasons to stay sequential: one processor with an ordinary mode, or four
  // processors with one of the modes NUMDBLINT and NUMQUADINT.
  const struct {
    int cpus;
    t_eModeNum mode;
  } cases[] = {{1, NUMDBL}, {4, NUMDBLINT}, {4, NUMQUADINT}};
  for (const auto& c : cases) {
    t_test_gcpu cpus(c.cpus);
    parent.setModenum(c.mode);
    std::vector<t_seen> seen = run(0, 9, false);
    for (int i = 0; i <= 9; i++) {
      EXPECT_EQ(seen[i].given, &parent) << c.cpus << " " << c.mode;
      EXPECT_EQ(seen[i].current, &outer);
      EXPECT_EQ(seen[i].order, i);
      EXPECT_TRUE(seen[i].onCaller);
    }
  }
  parent.setModenum(NUMDBL);
}

TEST(CctxParallel, DecisionFollowsCountAndMode) {
  t_cctx::setcouldbeparallel();
  // The answer for NUMFPMP depends on the MPFR library in use: the mode may run in parallel when
  // that library was built with thread-local storage, so the expected value is asked of the
  // library and not fixed in the table.
  const bool mpfr = mpfr_buildopt_tls_p() != 0;
  const struct {
    int cpus;
    t_eModeNum mode;
    bool parallel;
  } cases[] = {{1, NUMDBL, false},  {1, NUMRAT, false},    {2, NUMDBL, true},       {8, NUMRATMP, true},
               {2, NUMQUAD, true},  {2, NUMDBLINT, false}, {2, NUMQUADINT, false},  {2, NUMFPMP, mpfr},
               {1, NUMFPMP, false}, {2, NUMINTMOD, true}};
  t_cctx c;
  for (const auto& k : cases) {
    t_test_gcpu cpus(k.cpus);
    c.setModenum(k.mode);
    EXPECT_EQ(c.couldbeparallel(), k.parallel) << k.cpus << " " << k.mode;
  }
}

// A body that starts a nested loop on its own copy finds the copy current
// again afterwards, even when its thread ran other indices meanwhile.
struct t_innerbody : t_parallelloop<t_innerbody, int> {
  std::atomic<int>* hits;
  std::atomic<int>* bad;
  t_innerbody(t_cctx& parent, std::atomic<int>* h, std::atomic<int>* b)
      : t_parallelloop<t_innerbody, int>(parent), hits(h), bad(b) {}
  void runcctx(int i, t_cctx& cctx) {
    if (t_cctx::getLocalCctx() != &cctx) (*bad)++;
    hits[i]++;
  }
};
struct t_outerbody : t_parallelloop<t_outerbody, int> {
  std::atomic<int>* hits;
  std::atomic<int>* bad;
  t_outerbody(t_cctx& parent, std::atomic<int>* h, std::atomic<int>* b)
      : t_parallelloop<t_outerbody, int>(parent), hits(h), bad(b) {}
  void runcctx(int i, t_cctx& cctx) {
    t_cctx* mine = t_cctx::getLocalCctx();
    // Outer index i owns the slots 20·i to 20·i + 19, so the inner loops do not overlap; i = 39
    // ends at slot 799, the last of the 800. The inner loop takes this index's own copy as its
    // parent.
    parallel_loop_for1_largegrain(cctx, 0, 19, t_innerbody(cctx, hits + 20 * i, bad));
    // While waiting for the inner loop the thread may run other indices, which push and pop their
    // own contexts; the one current before the loop must be back now.
    if (t_cctx::getLocalCctx() != mine) (*bad)++;
  }
};

TEST_F(AdaptorTest, NestedLoopsRestoreTheCurrentContext) {
  t_test_gcpu cpus(std::max(2, zlk_test_scheduler()));
  t_test_grain always(0);
  // One counter for each pair of outer and inner index. A pair that is skipped leaves 0 and one
  // run twice leaves 2, so testing for 1 catches both.
  std::vector<std::atomic<int> > hits(40 * 20);
  std::atomic<int> bad{0};
  parallel_loop_for1_largegrain(parent, 0, 39, t_outerbody(parent, hits.data(), &bad));
  EXPECT_EQ(bad.load(), 0);
  for (auto& h : hits) ASSERT_EQ(h.load(), 1);
  EXPECT_EQ(t_cctx::getLocalCctx(), &outer);
}

// ---------------------------------------------------------------- range adaptors

struct t_rangecalls {
  // Guards both vectors, since sub-ranges may report from several threads at once.
  std::mutex mu;
  std::vector<std::pair<long long, long long> > calls;
  std::vector<t_cctx*> given;
  void add(long long a, long long b, t_cctx* c) {
    std::lock_guard<std::mutex> lock(mu);
    calls.push_back({a, b});
    given.push_back(c);
  }
  // Sorts `calls` in place by start, which the tests rely on when they read calls.front() or
  // calls.back() afterwards. `given` is not reordered, so after this call its entries no longer
  // match `calls` by position. It takes no lock and is meant for after the loop. Bounds are
  // inclusive, hence the + 1.
  std::vector<long long> lengths() {
    std::sort(calls.begin(), calls.end());
    std::vector<long long> out;
    for (auto& c : calls) out.push_back(c.second - c.first + 1);
    return out;
  }
};

// The expected grain is the count over twice the 4 processors, at least 1: 7/8 gives 0 and is
// raised to 1, 100/8 gives 12, 1000/8 gives 125.
TEST_F(AdaptorTest, RangeGrainFromTheProcessorCount) {
  t_test_gcpu cpus(4);
  t_test_grain always(0);
  const struct {
    int n;
    int grain;
  } cases[] = {{7, 1}, {8, 1}, {100, 12}, {1000, 125}};
  for (const auto& c : cases) {
    t_rangecalls rec;
    auto f = [&rec](int a, int b, t_cctx* ctx) { rec.add(a, b, ctx); };
    parallel_loop_for_range(parent, 0, c.n - 1, f);
    std::vector<long long> len = rec.lengths();
    ASSERT_FALSE(len.empty());
    // Every sub-range holds the grain but the caller's last (1 to grain).
    for (size_t k = 0; k + 1 < len.size(); k++) EXPECT_EQ(len[k], c.grain) << "n=" << c.n;
    EXPECT_GE(len.back(), 1);
    // The last sub-range takes what is left: 100 indices in grains of 12 make eight full ranges,
    // 96 indices, and a last one of 4.
    EXPECT_LE(len.back(), c.grain);
    EXPECT_EQ(rec.calls.back().second, c.n - 1);
    for (t_cctx* g : rec.given) EXPECT_NE(g, &parent);
  }
  t_rangecalls none;
  auto f = [&none](int a, int b, t_cctx* ctx) { none.add(a, b, ctx); };
  // The count of posted tasks is cleared first, so that the 0 below speaks for the empty range 5
  // to 4 alone: it neither calls the body nor posts work.
  VELTA_resetpostedtasks();
  parallel_loop_for_range(parent, 5, 4, f);
  EXPECT_TRUE(none.calls.empty());
  EXPECT_EQ(VELTA_postedtasks(), 0);
}

// The run-time grains the kernel's range loops take from the processor
// count: the elements of a numeric elimination step over the processors, at
// least 2; the points of a fast evaluation, at least 30; the roots of the
// root finder over twice the processors, at least 1.
TEST(ParallelGrain, SharesTheCountAmongTheProcessors) {
  // The grain is count / (parts × cpus), rounded down, but not below `least`. For example 501 over
  // 16 gives 31, which stands, while 501 over 32 gives 15 and is raised to 30; 7 over 2 × 4 gives
  // 0 and is raised to 1.
  const struct {
    int cpus, count, least, parts, grain;
  } cases[] = {
      {4, 100, 2, 1, 25}, {4, 7, 2, 1, 2},    {1, 7, 2, 1, 7},     {15, 16, 2, 1, 2},
      {2, 501, 30, 1, 250}, {16, 501, 30, 1, 31}, {32, 501, 30, 1, 30},
      {4, 120, 1, 2, 15}, {4, 7, 1, 2, 1},     {1, 7, 1, 2, 3},
  };
  for (const auto& c : cases) {
    t_test_gcpu cpus(c.cpus);
    EXPECT_EQ(parallel_grain_share(c.count, c.least, c.parts), c.grain)
        << c.count << " over " << c.parts << " x " << c.cpus << ", at least " << c.least;
    // The unsigned form must give the same grain as the signed one.
    EXPECT_EQ(parallel_grain_share((unsigned)c.count, (unsigned)c.least, c.parts), (unsigned)c.grain);
  }
}

struct t_rangebody : t_parallelloop_range<t_rangebody, unsigned> {
  t_rangecalls* rec;
  t_rangebody(t_cctx& parent, t_rangecalls* r) : t_parallelloop_range<t_rangebody, unsigned>(parent), rec(r) {}
  void runcctx(unsigned a, unsigned b, t_cctx& c) { rec->add(a, b, &c); }
};

TEST_F(AdaptorTest, RangeBodiesUnderBothDispatchers) {
  t_test_grain always(0);
  for (int cpus : {1, 4}) {
    t_test_gcpu g(cpus);
    t_rangecalls rec;
    // The bounds lie above the largest 32-bit signed value, 2147483647, so an index handled as int
    // on the way would show up as a wrong start. The range holds 50 indices, which the grain of 10
    // cuts into five calls under 4 processors.
    parallel_loop_for_range_Ngrain(parent, 10u, 3000000000u, 3000000049u, t_rangebody(parent, &rec));
    std::vector<long long> len = rec.lengths();
    if (cpus == 1) {
      // Sequentially the whole range arrives in a single call, on the parent, whatever the grain.
      ASSERT_EQ(len, std::vector<long long>({50}));
      EXPECT_EQ(rec.given[0], &parent);
    } else {
      EXPECT_EQ(len, std::vector<long long>(5, 10));
      for (t_cctx* c : rec.given) EXPECT_NE(c, &parent);
    }
    EXPECT_EQ(rec.calls.front().first, 3000000000LL);

    t_rangecalls tiny;
    struct t_intbody : t_parallelloop_range<t_intbody, int> {
      t_rangecalls* rec;
      t_intbody(t_cctx& p, t_rangecalls* r) : t_parallelloop_range<t_intbody, int>(p), rec(r) {}
      void runcctx(int a, int b, t_cctx& c) { rec->add(a, b, &c); }
    };
    parallel_loop_for_range_tinygrain(parent, 0, 2500, t_intbody(parent, &tiny));
    // The bounds 0 and 2500 are both included, so there are 2501 indices: two ranges of 1000 and
    // the remaining 501 in parallel, one range otherwise.
    EXPECT_EQ(tiny.lengths(), cpus == 1 ? std::vector<long long>({2501}) : std::vector<long long>({1000, 1000, 501}));
  }
}

TEST(PrivateStorage, EachThreadStartsAtNull) {
  static thread_local VELTA_privatestorageSequential<int*> slot;
  int x = 0;
  slot.set(&x);
  // Starts out non-null, so the null checked below can come only from what the other thread read
  // in its own slot. The join before the check makes that write visible here.
  int* other = &x;
  std::thread([&] { other = slot.getptr(); }).join();
  EXPECT_EQ(other, nullptr);
  EXPECT_EQ(slot.getptr(), &x);
}

}  // namespace

namespace {

// ---------------------------------------------------------------- tasks and reductions

struct t_jobseen {
  t_cctx* given = nullptr;
  t_cctx* current = nullptr;
  int32_t echo = -1;
  std::thread::id thread;
};

// Job counterpart of the loop body above: it notes the context, the current context, the echo and
// the thread, then writes 500. In a local group that write must vanish with the private copy; in a
// sequential group it stays on the parent.
struct t_ctxjob : t_paralleltask<t_ctxjob> {
  t_jobseen* seen;
  t_ctxjob(t_cctx& parent, t_jobseen* s) : t_paralleltask<t_ctxjob>(parent), seen(s) {}
  void runcctx(t_cctx& cctx) {
    seen->given = &cctx;
    seen->current = t_cctx::getLocalCctx();
    seen->echo = cctx.getEcho();
    seen->thread = std::this_thread::get_id();
    cctx.setEcho(500);
  }
};

TEST_F(AdaptorTest, JobsRunOnACopyInALocalGroupOnTheParentInASequentialOne) {
  const int kJobs = 50;
  std::vector<t_jobseen> seen(kJobs);
  {
    VELTA_independant_task<VELTADispatcherLocal> group;
    for (int i = 0; i < kJobs; i++) {
      t_ctxjob job(parent, &seen[i]);
      group.add(job);
    }
    // The results are read only after finish, which waits for the jobs of the group.
    group.finish();
  }
  EXPECT_EQ(t_cctx::getLocalCctx(), &outer);
  EXPECT_EQ(parent.getEcho(), 7);
  for (const t_jobseen& s : seen) {
    EXPECT_NE(s.given, &parent);
    EXPECT_EQ(s.current, s.given);
    EXPECT_EQ(s.echo, 7);
  }
  // Only the caller takes jobs: every job of the local group runs on the
  // poster, still on a private copy.
  {
    // With a single processor available the poster runs all the jobs itself. This separates two
    // matters: the local group still makes private copies even when no other thread takes part.
    t_test_availablecpu only_caller(1);
    std::vector<t_jobseen> mine(kJobs);
    VELTA_independant_task<VELTADispatcherLocal> local;
    for (int i = 0; i < kJobs; i++) {
      t_ctxjob job(parent, &mine[i]);
      local.add(job);
    }
    local.finish();
    EXPECT_EQ(t_cctx::getLocalCctx(), &outer);
    EXPECT_EQ(parent.getEcho(), 7);
    for (const t_jobseen& s : mine) {
      EXPECT_EQ(s.thread, std::this_thread::get_id());
      EXPECT_NE(s.given, &parent);
      EXPECT_EQ(s.current, s.given);
      EXPECT_EQ(s.echo, 7);
    }
  }
  t_jobseen one;
  VELTA_independant_task<VELTADispatcherSequential> group;
  t_ctxjob job(parent, &one);
  group.add(job);
  group.finish();
  EXPECT_EQ(one.given, &parent);
  EXPECT_EQ(one.current, &outer);
  // The sequential group ran the job on the parent itself, so the 500 written by the job is still
  // there; the next line restores 7.
  EXPECT_EQ(parent.getEcho(), 500);
  parent.setEcho(7);
}

// While-loop body in item form: each item brackets its work with its own context.
struct t_ctxwhile : t_paralleltask<t_ctxwhile> {
  typedef int* type_next;
  int* cur;
  int* end;
  std::atomic<int>* bad;
  t_ctxwhile(t_cctx& parent, int* b, int* e, std::atomic<int>* bd)
      : t_paralleltask<t_ctxwhile>(parent), cur(b), end(e), bad(bd) {}
  // The loop calls next after condition has answered true; `cur` then moves up to `end`, and each
  // item is handed out as a pointer into the caller's array.
  bool condition() const { return cur != end; }
  int* next() { return cur++; }
  void run(int* item) {
    // The item's context is a local, so items running at the same time do not share one. run_init
    // turns it into a copy of the parent, with echo 7, and makes it current.
    t_cctx mine;
    run_init(mine);
    if (t_cctx::getLocalCctx() != &mine || mine.getEcho() != 7) (*bad)++;
    mine.setEcho(*item);
    *item = -*item;
    // run_end puts back the context that was current before run_init. It has to come before the
    // function returns, because `mine` ends there and must not stay current.
    run_end(mine);
  }
};

TEST_F(AdaptorTest, WhileItemsEachPushTheirOwnCopy) {
  // Items hold 1 to 300 and the body negates them. One that is skipped stays positive, and one run
  // twice turns positive again, so the sign shows that it ran exactly once.
  std::vector<int> items(300);
  for (int i = 0; i < 300; i++) items[i] = i + 1;
  std::atomic<int> bad{0};
  t_ctxwhile body(parent, items.data(), items.data() + items.size(), &bad);
  VELTA_loop_while<VELTADispatcherLocal, VELTALargeGrain>(body);
  EXPECT_EQ(bad.load(), 0);
  for (int i = 0; i < 300; i++) EXPECT_EQ(items[i], -(i + 1));
  EXPECT_EQ(t_cctx::getLocalCctx(), &outer);
  EXPECT_EQ(parent.getEcho(), 7);

  // With the flag sequential, run_init and run_end touch nothing.
  t_cctx spare;
  // Marks the body sequential by hand, so that the two calls can be tried directly, outside any
  // loop.
  body.VELTA_setsequential();
  body.run_init(spare);
  EXPECT_EQ(t_cctx::getLocalCctx(), &outer);
  body.run_end(spare);
  EXPECT_EQ(t_cctx::getLocalCctx(), &outer);
}

// Reduction whose combination depends on order; every call checks that it
// gets the parent and, in parallel, runs with a private copy current.
template <class D>
struct t_ctxreduce : t_parallelreduce<t_ctxreduce<D>, uint64_t> {
  typedef uint64_t TypeReturn;
  t_cctx* parent;
  t_cctx* outer;
  std::atomic<int>* bad;
  t_ctxreduce(t_cctx* p, t_cctx* o, std::atomic<int>* b)
      : t_parallelreduce<t_ctxreduce<D>, uint64_t>(p), parent(p), outer(o), bad(b) {}
  TypeReturn getdefaultresult() { return 0; }
  // The context passed in must be the parent under both dispatchers; what differs is the current
  // one. Under the local dispatcher it must be neither the parent nor `outer`, so a private copy;
  // under the sequential one it must still be `outer`. Failures are counted atomically because
  // several threads may call this.
  void check(t_cctx* given) {
    bool local = std::is_same<D, VELTADispatcherLocal>::value;
    t_cctx* cur = t_cctx::getLocalCctx();
    if (given != parent || (local ? (cur == parent || cur == outer) : cur != outer)) (*bad)++;
  }
  TypeReturn run_childcctx(t_cctx* c, int item) {
    check(c);
    // Spreads the small items over all 64 bits, so that the shift in the combination does not lose
    // them. Unsigned overflow wraps, which makes the value the same on each run.
    return (uint64_t)item * 0x9E3779B97F4A7C15ull;
  }
  TypeReturn reducecctx(t_cctx* c, TypeReturn a, TypeReturn b) {
    check(c);
    // Swapping the operands changes the result: 1 and 128 give 31 + 1 = 32, but 128 and 1 give
    // 3968 + 0. Equal results from both dispatchers therefore show that the partial results were
    // combined in the same order.
    return a * 31 + (b >> 7);
  }
};
// Source of the items cur to end - 1. An empty one, as for n = 0, has a condition that is false
// from the start.
struct t_range {
  typedef int type_next;
  int cur, end;
  bool condition() const { return cur < end; }
  int next() { return cur++; }
};

TEST_F(AdaptorTest, ReductionsAgreeAndRunInTheRightContexts) {
  std::atomic<int> bad{0};
  for (int n : {0, 1, 2, 37, 600}) {
    t_ctxreduce<VELTADispatcherLocal> par(&parent, &outer, &bad);
    t_ctxreduce<VELTADispatcherSequential> seq(&parent, &outer, &bad);
    // Taking items moves `cur` forward, so a range is used up by one loop; the two reductions need
    // one each.
    t_range r1{0, n}, r2{0, n};
    uint64_t a = VELTA_loop_while_reduce<VELTADispatcherLocal>(par, r1);
    uint64_t b = VELTA_loop_while_reduce<VELTADispatcherSequential>(seq, r2);
    EXPECT_EQ(a, b) << n;
  }
  EXPECT_EQ(bad.load(), 0);
  EXPECT_EQ(t_cctx::getLocalCctx(), &outer);
}

}  // namespace

namespace {

// ---------------------------------------------------------------- shared-counter adaptors

struct t_copylog {
  // Guards `copies`, which the bodies touch when they begin and end. `bad` is atomic and needs no
  // lock.
  std::mutex mu;
  // One entry per copy: its context and the indices it ran, in order.
  std::vector<std::pair<t_cctx*, std::vector<int> > > copies;
  std::atomic<int> bad{0};
};

// Three calls make up the life of a copy: run_loop_init registers its context and allocates
// `mine`, run_loop appends the indices it takes, and run_loop_end stores the list in the log and
// frees it. `mine` is null until the first of them, so run_loop depends on that order.
struct t_counterbody : t_parallelloop2<t_counterbody> {
  t_copylog* log;
  std::vector<int>* mine;  // per copy, set by run_loop_init
  int stopat;
  t_counterbody(t_cctx& parent, t_copylog* l, int stop)
      : t_parallelloop2<t_counterbody>(parent), log(l), mine(nullptr), stopat(stop) {}
  void run_loop_init(t_cctx& cctx) {
    std::lock_guard<std::mutex> lock(log->mu);
    log->copies.push_back({&cctx, {}});
    mine = new std::vector<int>;
  }
  bool run_loop(int i, t_cctx& cctx) {
    // Checks a private copy only: when the parent itself is passed, as in a sequential run, it
    // need not be the current context.
    if (&cctx != getparentcctx() && t_cctx::getLocalCctx() != &cctx) log->bad++;
    mine->push_back(i);
    // False ends the work of this copy after the index has been recorded, so the stopping index is
    // in its list.
    return i != stopat;
  }
  void run_loop_end(t_cctx& cctx) {
    std::lock_guard<std::mutex> lock(log->mu);
    // Finds the entry by the address of its context. An entry that already holds indices is passed
    // over, so a list stored earlier under the same address is not overwritten.
    for (auto& c : log->copies)
      if (c.first == &cctx && c.second.empty()) c.second = *mine;
    delete mine;
  }
};

// Merges the lists of all copies and keeps duplicates, so comparing with the plain sequence finds
// an index that is missing as well as one taken twice.
std::vector<int> all_indices(t_copylog& log) {
  std::vector<int> all;
  for (auto& c : log.copies) all.insert(all.end(), c.second.begin(), c.second.end());
  std::sort(all.begin(), all.end());
  return all;
}
std::vector<int> iota(int first, int last) {
  std::vector<int> v;
  for (int i = first; i <= last; i++) v.push_back(i);
  return v;
}

TEST_F(AdaptorTest, SharedCounterCopiesTakeEveryIndexOnce) {
  t_test_gcpu cpus(4);
  for (int n : {10, 3, 200}) {
    t_copylog log;
    // No index equals -1, so no copy stops early.
    parallel_loop_for_fast2(parent, 0, n - 1, t_counterbody(parent, &log, -1));
    EXPECT_EQ(all_indices(log), iota(0, n - 1)) << n;
    // There are no more copies than processors or indices: at most 3 for n = 3, at most 4 for n =
    // 200.
    EXPECT_LE((int)log.copies.size(), std::min(4, n));
    EXPECT_GE(log.copies.size(), 1u);
    for (auto& c : log.copies) {
      EXPECT_NE(c.first, &parent);
      // A copy may skip indices that others took, but those it gets come in rising order.
      EXPECT_TRUE(std::is_sorted(c.second.begin(), c.second.end()));
    }
    EXPECT_EQ(log.bad.load(), 0);
  }
  t_copylog none;
  parallel_loop_for_fast2(parent, 5, 4, t_counterbody(parent, &none, -1));
  // The empty range does not even begin a copy, as run_loop_init would have left an entry.
  EXPECT_TRUE(none.copies.empty());
  EXPECT_EQ(t_cctx::getLocalCctx(), &outer);
}

TEST_F(AdaptorTest, SharedCounterStopsOneCopyOrTheWholeSequentialLoop) {
  {
    // Index 0 stops the copy that took it; the others finish the range.
    t_test_gcpu cpus(4);
    t_copylog log;
    parallel_loop_for_fast2(parent, 0, 99, t_counterbody(parent, &log, 0));
    // Stopping one copy loses no index, since the counter is shared and the other copies go on
    // taking from it. The copy that got index 0 must hold nothing else.
    EXPECT_EQ(all_indices(log), iota(0, 99));
    for (auto& c : log.copies)
      if (!c.second.empty() && c.second.front() == 0) { EXPECT_EQ(c.second.size(), 1u); }
  }
  {
    t_test_gcpu cpus(1);
    t_copylog log;
    parallel_loop_for_fast2(parent, 3, 20, t_counterbody(parent, &log, 7));
    ASSERT_EQ(log.copies.size(), 1u);
    EXPECT_EQ(log.copies[0].first, &parent);
    // With one processor there is a single copy, so its stop ends the loop: of 3 to 20 it runs 3
    // to 7, the stopping index included. The list reaches the log in run_loop_end, so finding it
    // here shows that the call was made.
    EXPECT_EQ(log.copies[0].second, iota(3, 7));  // run_loop_end still ran
  }
}

TEST_F(AdaptorTest, CallableAndFastAdaptorsFollowTheContext) {
  for (int cpus : {1, 4}) {
    t_test_gcpu g(cpus);
    std::vector<std::atomic<int> > hits(500);
    std::atomic<int> onparent{0};
    // Returns true so that the loop goes on; the hits are counted per index, and the calls that
    // got the parent are counted apart.
    auto f = [&](int i, t_cctx* c) {
      hits[i]++;
      if (c == &parent) onparent++;
      return true;
    };
    parallel_loop_for_fast3(parent, 0, 499, f);
    for (auto& h : hits) ASSERT_EQ(h.load(), 1);
    // All 500 calls get the parent when sequential, none when parallel.
    EXPECT_EQ(onparent.load(), cpus == 1 ? 500 : 0);

    t_rangecalls rec;
    // This body derives from VELTA_info alone and receives no context, so a null is recorded in
    // its place.
    struct t_plainrange : VELTA_info {
      t_rangecalls* rec;
      void run(int a, int b) { rec->add(a, b, nullptr); }
    } body;
    body.rec = &rec;
    parallel_loop_for_fast(parent, 0, 100, body);  // 101 indices: one call
    EXPECT_EQ(rec.lengths(), std::vector<long long>({101}));
    // No context of its own: every block sees the current context of the
    // thread that runs it (the caller's, or a worker's own).
    std::mutex mu;
    std::vector<std::pair<std::thread::id, t_cctx*>> blocks;
    auto fast = [&](int, int) {
      // Blocks may run on several threads, and both the list and its growth need the lock.
      std::lock_guard<std::mutex> lock(mu);
      blocks.push_back({std::this_thread::get_id(), t_cctx::getLocalCctx()});
    };
    struct t_fastbody : VELTA_info {
      decltype(fast)* f;
      void run(int a, int b) { (*f)(a, b); }
    } fb;
    fb.f = &fast;
    parallel_loop_for_fast(parent, 0, 4999, fb);
    for (auto& [th, c] : blocks) {
      EXPECT_NE(c, &parent);
      // Only the caller's thread is known to have `outer` as its current context, so the stronger
      // check applies to blocks that ran there; for the others it is enough that the parent was
      // not made current.
      if (th == std::this_thread::get_id()) { EXPECT_EQ(c, &outer); }
    }
    t_rangecalls big;
    body.rec = &big;
    parallel_loop_for_fast(parent, 0, 999, body);
    // 1000 indices are cut into ten blocks of 100 under 4 processors, whereas the 101 indices
    // above stayed in one call for both processor counts.
    EXPECT_EQ(big.lengths(), cpus == 1 ? std::vector<long long>({1000}) : std::vector<long long>(10, 100));
  }
}

}  // namespace
