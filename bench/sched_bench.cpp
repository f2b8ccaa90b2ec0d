// Overhead of the scheduler's parallel loops and fork/join groups against a
// plain loop, on one core and on every core (second argument: cores).
#include <benchmark/benchmark.h>
#include "parallel/velta.h"

namespace {

// The static's initializer runs once: the comma expression starts the scheduler with VELTA_init
// before the core count is read, and later calls return the stored number. The first call comes
// from cores_args while the benchmarks are being registered, so the scheduler is up before main
// begins.
int cores_all() {
  static int n = (VELTA_init(".", "etc/numa.cfg"), VELTA_getmaxavailablecpu());
  return n;
}

// Makes `cores` workers available for the duration of one benchmark.
struct t_cores {
  explicit t_cores(int cores) { VELTA_setavailablecpu(cores); }
  // Puts the full count back when a benchmark returns, so a one-core row does not limit the row
  // after it.
  ~t_cores() { VELTA_setavailablecpu(cores_all()); }
};

// DoNotOptimize keeps the compiler from deleting the loop around an empty body. The two-argument
// overload does the same fixed work however long its range is, so a range loop pays per chunk and
// not per index.
struct t_emptybody : VELTA_info {
  void run(int i) { benchmark::DoNotOptimize(i); }
  void run(int a, int b) {
    benchmark::DoNotOptimize(a);
    benchmark::DoNotOptimize(b);
  }
};

// About a microsecond of arithmetic per index.
struct t_busybody : VELTA_info {
  // Borrowed from the caller, which must set it before the loop and provide one element per index.
  // Different indices write different elements, so the workers need no lock.
  double* out;
  void run(int i) {
    double x = i;
    for (int k = 0; k < 400; k++) x = x * 0.999 + 1.0;
    out[i] = x;
  }
  // Both ends are included: run(0, 9) computes ten elements.
  void run(int a, int b) {
    for (int i = a; i <= b; i++) run(i);
  }
};

struct t_emptyjob : VELTA_task<t_emptyjob> {
  int* p;
  void run() { benchmark::DoNotOptimize(p); }
};

void cores_args(benchmark::internal::Benchmark* b, std::initializer_list<int> sizes) {
  for (int n : sizes) {
    b->Args({n, 1});
    // With four cores, size 8 gives the rows {8, 1} and {8, 4}; on a one-core machine the second
    // would duplicate the first and is skipped.
    if (cores_all() > 1) b->Args({n, cores_all()});
  }
}

void BM_PlainLoop(benchmark::State& state) {
  t_emptybody body;
  const int n = (int)state.range(0);
  for (auto _ : state) VELTA_loop_for<VELTADispatcherSequential, VELTALargeGrain>(0, n - 1, body);
  // Counting n items per iteration turns the rate into a cost per index, comparable between sizes.
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PlainLoop)->Arg(8)->Arg(64)->Arg(1024);

void BM_EmptyLoopLargeGrain(benchmark::State& state) {
  t_cores cores((int)state.range(1));
  t_emptybody body;
  const int n = (int)state.range(0);
  for (auto _ : state) VELTA_loop_for<VELTADispatcherLocal, VELTALargeGrain>(0, n - 1, body);
  state.SetItemsProcessed(state.iterations() * n);
}
// Wall-clock time is used because the default CPU time covers the main thread alone and would miss
// the workers' share.
BENCHMARK(BM_EmptyLoopLargeGrain)->Apply([](auto* b) { cores_args(b, {8, 64, 1024}); })->UseRealTime();

void BM_EmptyLoopSmallGrain(benchmark::State& state) {
  t_cores cores((int)state.range(1));
  t_emptybody body;
  const int n = (int)state.range(0);
  for (auto _ : state) VELTA_loop_for<VELTADispatcherLocal, VELTASmallGrain>(0, n - 1, body);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_EmptyLoopSmallGrain)->Apply([](auto* b) { cores_args(b, {1000, 100000}); })->UseRealTime();

void BM_EmptyRangeLoopTinyGrain(benchmark::State& state) {
  t_cores cores((int)state.range(1));
  t_emptybody body;
  const int n = (int)state.range(0);
  for (auto _ : state) VELTA_loop_for_range<VELTADispatcherLocal, VELTATinyGrain>(0, n - 1, body);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_EmptyRangeLoopTinyGrain)->Apply([](auto* b) { cores_args(b, {10000, 1000000}); })->UseRealTime();

void BM_EmptyFastLoop(benchmark::State& state) {
  t_cores cores((int)state.range(1));
  t_emptybody body;
  const int n = (int)state.range(0);
  for (auto _ : state) VELTA_loop_for_fast<VELTADispatcherLocal, VELTASmallGrain>(0, n - 1, body);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_EmptyFastLoop)->Apply([](auto* b) { cores_args(b, {1000, 100000}); })->UseRealTime();

void BM_PlainJobs(benchmark::State& state) {
  int x = 0;
  const int n = (int)state.range(0);
  for (auto _ : state) {
    // The group is built and destroyed inside the timed loop, so its setup counts towards the cost
    // of a fork and join.
    VELTA_independant_task<VELTADispatcherSequential> group;
    t_emptyjob job;
    job.p = &x;
    for (int i = 0; i < n; i++) group.add(job);
    group.finish();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PlainJobs)->Arg(1)->Arg(8)->Arg(64);

void BM_ForkJoin(benchmark::State& state) {
  t_cores cores((int)state.range(1));
  int x = 0;
  const int n = (int)state.range(0);
  for (auto _ : state) {
    VELTADispatcherLocal_independant_task group;
    t_emptyjob job;
    job.p = &x;
    for (int i = 0; i < n; i++) group.add(job);
    group.finish();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ForkJoin)->Apply([](auto* b) { cores_args(b, {1, 8, 64}); })->UseRealTime();

void BM_BusyLoop(benchmark::State& state) {
  const int n = (int)state.range(0);
  const int c = (int)state.range(1);
  t_cores cores(c);
  std::vector<double> out(n);
  t_busybody body;
  body.out = out.data();
  for (auto _ : state) {
    // Testing c first also keeps the division below away from zero. With n = 10000 and c = 4 the
    // first argument is 10000 / 8 = 1250; the fallback to 1 covers 2 * c > n, where the quotient
    // would be 0.
    if (c == 0)
      VELTA_loop_for<VELTADispatcherSequential, VELTALargeGrain>(0, n - 1, body);
    else
      VELTA_loop_for_rangedyn<VELTADispatcherLocal>(n / (2 * c) > 0 ? n / (2 * c) : 1, 0, n - 1, body);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
// Second argument 0: the plain loop.
BENCHMARK(BM_BusyLoop)->Apply([](auto* b) {
  b->Args({10000, 0});
  cores_args(b, {10000});
})->UseRealTime();

}  // namespace
