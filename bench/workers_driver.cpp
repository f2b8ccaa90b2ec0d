// One side of a pair of the workers benchmark (workers_bench.sh): the kernel
// started in this process, a setup run, then one statement timed by the
// program's own clock, the first time ("cold") and the median of its repeats
// ("warm"), as the console runs it. What the check statement prints follows,
// for the pair's comparison of values.
//
// Usage: workers_driver SETUP WORK CHECK REPEATS
// Prints "cold <s>" and "warm <s>", then "@check" and what the check prints.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "bench_clock.h"
#include "bench_console.h"
#include "runtime/system/system.h"
#include "startup/zlk_startup.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    fprintf(stderr, "usage: workers_driver SETUP WORK CHECK REPEATS\n");
    return 2;
  }
  setenv("HOME", "/tmp", 1);
  zlk_findzelkdir(nullptr);
  if (!zelk_init(1, 0)) return 1;
  FILE* sink = fopen("/dev/null", "w");
  zlk_setstdout(sink);
  if (!bench_run(argv[1])) return 1;
  double t0 = bench_now();
  if (!bench_run(argv[2])) return 1;
  const double cold = bench_now() - t0;
  std::vector<double> warm;
  for (int i = 0, n = atoi(argv[4]); i < n; ++i) {
    t0 = bench_now();
    bench_run(argv[2]);
    warm.push_back(bench_now() - t0);
  }
  printf("cold %.9f\nwarm %.9f\n@check\n", cold, warm.empty() ? cold : bench_median(warm));
  fflush(stdout);
  zlk_setstdout(stdout);
  bench_run(argv[3]);
  fflush(nullptr);
  return 0;
}
