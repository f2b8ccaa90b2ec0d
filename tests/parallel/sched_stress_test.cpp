// Stress: loops, shared-counter loops, groups and reductions posted from
// inside tasks, nested three deep, on every worker. Each index must run
// exactly once, every reduction must fold like the plain loop and every join
// must return.
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <random>
#include <thread>
#include <vector>
#include "parallel/sched_fixture.h"

namespace {

typedef std::vector<std::atomic<int> > t_hits;

// Innermost: a for-loop body counting its indices.
struct t_leafbody : VELTA_info {
  std::atomic<int>* hits;
  void run(int i) { hits[i].fetch_add(1, std::memory_order_relaxed); }
  void run(int a, int b) {
    for (int i = a; i <= b; i++) run(i);
  }
};

// A job that runs a small-grain loop and, at depth 1, a group of its own.
struct t_job : VELTA_task<t_job> {
  std::atomic<int>* hits;
  int count;
  int depth;
  std::atomic<int>* subhits;
  std::atomic<int>* fasthits;
  void run() {
    t_leafbody leaf;
    leaf.hits = hits;
    VELTA_loop_for<VELTADispatcherLocal, VELTASmallGrain>(0, count - 1, leaf);
    if (depth == 0) {
      // A shared-counter loop: other threads join it through this worker's record.
      leaf.hits = fasthits;
      VELTA_loop_for_fast<VELTADispatcherLocal, VELTASmallGrain>(0, count - 1, leaf);
    }
    if (depth == 1) {
      VELTA_independant_task<VELTADispatcherLocal> group;
      t_job inner = *this;
      inner.depth = 2;
      for (int k = 0; k < 3; k++) {
        inner.hits = subhits + k * count;
        group.add(inner);
      }
      group.finish();
    }
  }
};

// An order-sensitive fold over [0, n).
struct t_fold : VELTA_info {
  typedef uint64_t TypeReturn;
  TypeReturn getdefaultresult() { return 1; }
  TypeReturn run_child(int item) { return (uint64_t)item * 2654435761u + 7; }
  TypeReturn reduce(TypeReturn a, TypeReturn b) { return a * 1000003u ^ b; }
};
struct t_count {
  typedef int type_next;
  int cur, end;
  bool condition() const { return cur < end; }
  int next() { return cur++; }
};
template <class D>
uint64_t fold(int n) {
  t_fold task;
  t_count seq{0, n};
  return VELTA_loop_while_reduce<D>(task, seq);
}

struct t_shape {
  int outer, range, grain, jobs, count;
};

// Outer body: per index, a range loop and a group of jobs.
struct t_outerbody : VELTA_info {
  t_shape shape;
  std::atomic<int>* rangehits;  // outer x range
  std::atomic<int>* jobhits;    // outer x jobs x count
  std::atomic<int>* subhits;    // outer x jobs x 3 x count
  std::atomic<int>* foldmismatch;
  std::atomic<int>* fasthits;  // outer x jobs x count
  void run(int i) {
    if (fold<VELTADispatcherLocal>(shape.count + i) != fold<VELTADispatcherSequential>(shape.count + i))
      (*foldmismatch)++;
    t_leafbody leaf;
    leaf.hits = rangehits + (size_t)i * shape.range;
    VELTA_loop_for_rangedyn<VELTADispatcherLocal>(shape.grain, 0, shape.range - 1, leaf);
    VELTADispatcherLocal_independant_task group;
    for (int k = 0; k < shape.jobs; k++) {
      t_job job;
      size_t slot = (size_t)i * shape.jobs + k;
      job.hits = jobhits + slot * shape.count;
      job.count = shape.count;
      job.depth = k % 2;
      job.subhits = subhits + slot * 3 * shape.count;
      job.fasthits = fasthits + slot * shape.count;
      group.add(job);
    }
    group.finish();
  }
};

bool all_once(const t_hits& h, size_t n) {
  for (size_t i = 0; i < n; i++)
    if (h[i].load() != 1) return false;
  return true;
}

TEST(VeltaStress, NestedLoopsAndGroupsLoseNothing) {
  zlk_test_scheduler();
  // A deadlock must fail the test, not hang it.
  std::mutex mu;
  std::condition_variable cv;
  bool finished = false;
  std::thread watchdog([&] {
    std::unique_lock<std::mutex> lock(mu);
    if (!cv.wait_for(lock, std::chrono::seconds(120), [&] { return finished; })) {
      fprintf(stderr, "scheduler stress: no progress for 120 s\n");
      abort();
    }
  });

  std::mt19937 rng(2024);
  auto start = std::chrono::steady_clock::now();
  int rounds = 0;
  while (rounds < 3 || std::chrono::steady_clock::now() - start < std::chrono::milliseconds(1500)) {
    t_shape s{1 + (int)(rng() % 12), 1 + (int)(rng() % 300), 1 + (int)(rng() % 40), (int)(rng() % 5),
              1 + (int)(rng() % 250)};
    size_t nrange = (size_t)s.outer * s.range, njob = (size_t)s.outer * s.jobs * s.count;
    t_hits rangehits(nrange), jobhits(njob), subhits(njob * 3), fasthits(njob);
    t_outerbody body;
    body.shape = s;
    body.rangehits = rangehits.data();
    body.jobhits = jobhits.data();
    body.subhits = subhits.data();
    body.fasthits = fasthits.data();
    std::atomic<int> foldmismatch{0};
    body.foldmismatch = &foldmismatch;
    VELTA_loop_for<VELTADispatcherLocal, VELTALargeGrain>(0, s.outer - 1, body);

    ASSERT_EQ(foldmismatch.load(), 0) << "round " << rounds;
    ASSERT_TRUE(all_once(rangehits, nrange)) << "round " << rounds;
    ASSERT_TRUE(all_once(jobhits, njob)) << "round " << rounds;
    // Jobs of depth 1 (odd k) ran a group of three more loops, the others a
    // shared-counter loop.
    for (int i = 0; i < s.outer; i++)
      for (int k = 0; k < s.jobs; k++) {
        size_t slot = (size_t)i * s.jobs + k;
        for (size_t c = 0; c < (size_t)3 * s.count; c++)
          ASSERT_EQ(subhits[slot * 3 * s.count + c].load(), k % 2) << "round " << rounds;
        for (size_t c = 0; c < (size_t)s.count; c++)
          ASSERT_EQ(fasthits[slot * s.count + c].load(), 1 - k % 2) << "round " << rounds;
      }
    rounds++;
  }
  {
    std::lock_guard<std::mutex> lock(mu);
    finished = true;
  }
  cv.notify_one();
  watchdog.join();
  RecordProperty("rounds", rounds);
}

}  // namespace
