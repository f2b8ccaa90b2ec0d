// Products of sparse recursive polynomials with double coefficients through
// the coefficient table entries, sequential (one worker) and parallel (all
// workers), side by side with FLINT's fmpz_mpoly_mul on 1 and on all threads:
//   dense:  f*(f+1), f = (1+x+y+z+t)^N, N = 20 and 30
//   sparse: f*g, f = (1+x+y+2z^2+3t^3+5u^5)^12, g = (1+u+t+2z^2+3y^3+5x^5)^12
// Both sides must give the same number of terms; the ratios zelk/FLINT are
// printed after the runs.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "coef/coefzero.h"
#include "numbers/dblcoef.h"
#include "runtime/cctx.h"
#include "runtime/variable.h"
#include "series/polyarith.h"
#include "series/polytask.h"
#ifdef ZELK_HAVE_FLINT
#include <flint/flint.h>
#include <flint/fmpz_mpoly.h>
#endif

namespace {

const int kAll = (int)std::thread::hardware_concurrency();

// The kernel's tables and a context with the variables x, y, z, t, u.
struct t_setup {
  t_cctx ctx;
  std::vector<std::unique_ptr<t_variable>> vars;
  t_setup() {
    t_cctx::setLocalCctx(&ctx);
    coef_vtable_init();
    coefzero_vtable_init();
    coefdbl_vtable_init();
    coefpoly_vtable_init();
    zlk_polytask_init();
    for (const char* n : {"x", "y", "z", "t", "u"}) vars.emplace_back(new t_variable(n));
  }
};
t_setup& setup() {
  static t_setup s;
  return s;
}

// Sum of c_i * v_i^e_i (variable index, exponent, coefficient).
coef linear(std::vector<std::tuple<int, int, double>> ts) {
  t_setup& s = setup();
  coef r = coef_zero();
  for (auto [v, e, c] : ts) {
    coef* slot = e ? polynome_insert(&s.ctx, r, s.vars[v].get(), e) : polynome_insert_cst(r);
    *slot = doublcoef(c);
  }
  return polynome_supzero(r, 1);
}

coef power(const coef& b, int n) {
  coef r = copycoef(b);
  coef bb = b;
  for (int i = 1; i < n; ++i) r = Jmulpoly_poly(&setup().ctx, &r, 0, &bb, 1, 0);
  return r;
}

// The numeric term count at every level, as the series descriptor records it.
uint32_t set_counts(coef& c) {
  if (c.flag != BH_POLY) return zlk_iszero(c) ? 0 : 1;
  uint32_t n = 0;
  for (terme* t = coef2poly(c).getrootterm(); t; t = t->next) n += set_counts(t->c);
  coef2poly(c).settotalterm(n);
  return n;
}

struct t_case {
  coef a, b;
};
// 0, 1: dense N = 20, 30; 2: sparse.
t_case& zelk_case(int k) {
  static std::map<int, t_case> cache;
  auto it = cache.find(k);
  if (it != cache.end()) return it->second;
  t_case c;
  if (k < 2) {
    coef f = power(linear({{0, 0, 1}, {0, 1, 1}, {1, 1, 1}, {2, 1, 1}, {3, 1, 1}}), k == 0 ? 20 : 30);
    coef one = doublcoef(1);
    coef f1 = copycoef(f);
    f1 = Jaddpoly_cst(&setup().ctx, &f1, 0, &one, 0, 0);
    c = {f, f1};
  } else {
    c.a = power(linear({{0, 0, 1}, {0, 1, 1}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 5, 5}}), 12);
    c.b = power(linear({{0, 0, 1}, {4, 1, 1}, {3, 1, 1}, {2, 2, 2}, {1, 3, 3}, {0, 5, 5}}), 12);
  }
  set_counts(c.a);
  set_counts(c.b);
  return cache[k] = c;
}

const char* kNames[] = {"dense20", "dense30", "sparse12"};
std::map<std::string, uint64_t> g_terms;  // result term counts per case and side

void BM_zelk(benchmark::State& st) {
  const int k = (int)st.range(0), workers = (int)st.range(1);
  t_case& c = zelk_case(k);
  zlk_polytask_setworkers(workers);
  uint64_t n = 0;
  for (auto _ : st) {
    coef r = Jmulpoly_poly(&setup().ctx, &c.a, 1, &c.b, 1, workers > 1);
    st.PauseTiming();
    n = coeffs_count(&r);
    annulcoef(&r);
    st.ResumeTiming();
  }
  g_terms[std::string(kNames[k]) + "/zelk"] = n;
  st.counters["terms"] = (double)n;
}

#ifdef ZELK_HAVE_FLINT
struct t_flint_case {
  fmpz_mpoly_ctx_t ctx;
  fmpz_mpoly_t a, b;
};
t_flint_case& flint_case(int k) {
  static std::map<int, std::unique_ptr<t_flint_case>> cache;
  auto& p = cache[k];
  if (p) return *p;
  p.reset(new t_flint_case);
  fmpz_mpoly_ctx_init(p->ctx, 5, ORD_LEX);
  fmpz_mpoly_init(p->a, p->ctx);
  fmpz_mpoly_init(p->b, p->ctx);
  const char* vars[] = {"x", "y", "z", "t", "u"};
  if (k < 2) {
    fmpz_mpoly_set_str_pretty(p->a, "1+x+y+z+t", vars, p->ctx);
    fmpz_mpoly_pow_ui(p->a, p->a, k == 0 ? 20 : 30, p->ctx);
    fmpz_mpoly_add_ui(p->b, p->a, 1, p->ctx);
  } else {
    fmpz_mpoly_set_str_pretty(p->a, "1+x+y+2*z^2+3*t^3+5*u^5", vars, p->ctx);
    fmpz_mpoly_pow_ui(p->a, p->a, 12, p->ctx);
    fmpz_mpoly_set_str_pretty(p->b, "1+u+t+2*z^2+3*y^3+5*x^5", vars, p->ctx);
    fmpz_mpoly_pow_ui(p->b, p->b, 12, p->ctx);
  }
  return *p;
}

void BM_flint(benchmark::State& st) {
  const int k = (int)st.range(0), threads = (int)st.range(1);
  t_flint_case& c = flint_case(k);
  flint_set_num_threads(threads);
  fmpz_mpoly_t r;
  fmpz_mpoly_init(r, c.ctx);
  for (auto _ : st) fmpz_mpoly_mul(r, c.a, c.b, c.ctx);
  const uint64_t n = fmpz_mpoly_length(r, c.ctx);
  fmpz_mpoly_clear(r, c.ctx);
  g_terms[std::string(kNames[k]) + "/flint"] = n;
  st.counters["terms"] = (double)n;
}
#endif

void args(benchmark::internal::Benchmark* b) {
  for (int k = 0; k < 3; ++k)
    for (int w : {1, kAll}) b->Args({k, w});
  b->ArgNames({"case", "workers"})->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0)->MinWarmUpTime(0.5);
}
BENCHMARK(BM_zelk)->Apply(args);
#ifdef ZELK_HAVE_FLINT
BENCHMARK(BM_flint)->Apply(args);
#endif

// Console output, and the real time of every run kept for the ratios.
class t_reporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> ms;
  // The run whose name starts with prefix (the names go on with the options).
  std::map<std::string, double>::iterator find(const std::string& prefix) {
    auto it = ms.lower_bound(prefix);
    return it != ms.end() && it->first.compare(0, prefix.size(), prefix) == 0 ? it : ms.end();
  }
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) ms[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  // Steady state for both sides: freed memory stays in the process, so a
  // timed run reuses the pages of the warm-up run instead of faulting in new
  // ones (zelk frees its result at every iteration, FLINT reuses its own).
  mallopt(M_MMAP_MAX, 0);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  benchmark::Initialize(&argc, argv);
  t_reporter rep;
  benchmark::RunSpecifiedBenchmarks(&rep);
  int status = 0;
  for (int k = 0; k < 3; ++k) {
    auto z = g_terms.find(std::string(kNames[k]) + "/zelk"), f = g_terms.find(std::string(kNames[k]) + "/flint");
    if (z != g_terms.end() && f != g_terms.end() && z->second != f->second) {
      printf("%s: term counts differ, zelk %llu, FLINT %llu\n", kNames[k], (unsigned long long)z->second,
             (unsigned long long)f->second);
      status = 1;
    }
    for (int w : {1, kAll}) {
      std::string arg = "/case:" + std::to_string(k) + "/workers:" + std::to_string(w) + "/";
      auto zt = rep.find("BM_zelk" + arg), ft = rep.find("BM_flint" + arg);
      if (zt != rep.ms.end() && ft != rep.ms.end())
        printf("%-9s %2d worker(s): zelk %9.1f ms  FLINT %9.1f ms  zelk/FLINT %.2f  (%llu terms)\n", kNames[k], w,
               zt->second, ft->second, zt->second / ft->second,
               (unsigned long long)(z != g_terms.end() ? z->second : 0));
    }
  }
  benchmark::Shutdown();
  return status;
}
