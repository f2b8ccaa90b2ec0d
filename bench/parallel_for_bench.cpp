// A loop marked for parallel running, over a procedure body, typed as script
// text through the whole kernel: on every processor, and with "_cpu = 1" (the
// same loop on one processor). Both sides compute in double precision (numeric
// mode NUMDBL); before timing, the value one iteration computes is checked
// against the same sum done here. Run with ZELKDIR set to the build tree.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "language/interp/parse_entry.h"
#include "runtime/capture.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"
#include "startup/zlk_startup.h"

namespace {

std::string run(const std::string& text) {
  return capture_stdout([&] { zelk(text.c_str()); });
}

int all_cpus() {
  static int n = [] {
    static char home[] = "/tmp/zelk_bench.XXXXXX";
    if (!mkdtemp(home)) abort();
    setenv("HOME", home, 1);
    zlk_findzelkdir(nullptr);
    zelk_init(1, 0);
    const int cpus = zlk_get_gcpu();
    run("macro body[j] { return sum k = 1 to 400 { return (j + k)^2 / (k + 1); }; };"
        "macro loop[n] { for m = 1 to 1 {\n"
        "//!zelk omp parallel for\n"
        "for j = 1 to n { private s; s = %body[j]$ }; }; return n; };");
    // One iteration's value against the same sum in C++.
    double want = 0;
    for (int k = 1; k <= 400; ++k) want += double(7 + k) * double(7 + k) / double(k + 1);
    const double got = atof(run("%body[7];").c_str());
    if (zlk_errorflag() || std::fabs(got - want) > 1e-9 * want) {
      fprintf(stderr, "body[7] = %.17g, expected %.17g\n", got, want);
      abort();
    }
    return cpus;
  }();
  return n;
}

// range(0): the processors (0: every one); range(1): iterations.
void BM_MarkedLoop(benchmark::State& state) {
  const int cpus = state.range(0) == 0 ? all_cpus() : std::min(all_cpus(), int(state.range(0)));
  run("_cpu = " + std::to_string(cpus) + "$");
  const std::string text = "r = %loop[" + std::to_string(state.range(1)) + "]$";
  for (auto _ : state) {
    run(text);
    if (zlk_errorflag()) state.SkipWithError("the loop failed");
  }
  run("_cpu = " + std::to_string(all_cpus()) + "$");
  state.SetLabel("double (NUMDBL) both sides, _cpu = " + std::to_string(cpus));
  state.SetItemsProcessed(int64_t(state.iterations()) * state.range(1));
}
BENCHMARK(BM_MarkedLoop)
    ->Args({0, 64})
    ->Args({1, 64})
    ->Args({0, 2000})
    ->Args({4, 2000})
    ->Args({2, 2000})
    ->Args({1, 2000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
