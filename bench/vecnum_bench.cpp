// The numerical vector kernels on vectors of 10^6 and 10^7 doubles, for the
// side-by-side comparison with NumPy (bench/vecnum_vs_numpy.py). Each kernel
// runs on the calling thread, as the vectors do.
#include <benchmark/benchmark.h>
#include <cmath>
#include <random>
#include <vector>
#include "numeric/vecnumdbl.h"

namespace {

// The fixed seed makes vectors of the same size and bounds identical between benchmarks. The
// caller owns the result and releases it with Vdelete.
t_vecnumdbl* make(size_t n, double lo, double hi) {
  std::mt19937_64 rng(80);
  std::uniform_real_distribution<double> d(lo, hi);
  auto* v = new t_vecnumdbl(nullptr, n);
  for (size_t i = 0; i < n; ++i) v->set(i, d(rng));
  return v;
}

// Builds the input and frees it outside the timed loop. Every iteration receives the same v, so f
// must free whatever it creates but never v itself.
template <class F>
void run(benchmark::State& st, double lo, double hi, F f) {
  t_vecnumdbl* v = make(st.range(0), lo, hi);
  for (auto _ : st) f(v);
  st.SetItemsProcessed(st.iterations() * st.range(0));
  v->Vdelete();
}

void BM_sqrt_new(benchmark::State& st) {
  run(st, 0, 100, [](t_vecnumdbl* v) { v->Vsqrt(nullptr, 0)->Vdelete(); });
}
void BM_sqrt_inplace(benchmark::State& st) {
  // Nothing is freed here, unlike in the variant that makes a new vector: the storage belongs to
  // v, which run releases after the loop.
  run(st, 0, 100, [](t_vecnumdbl* v) { benchmark::DoNotOptimize(v->Vsqrt(nullptr, 1)); });
}
void BM_exp_new(benchmark::State& st) {
  run(st, -1, 1, [](t_vecnumdbl* v) { v->Vexp(nullptr, 0)->Vdelete(); });
}
void BM_sum(benchmark::State& st) {
  run(st, -1, 1, [](t_vecnumdbl* v) {
    double s;
    v->sum(s);
    benchmark::DoNotOptimize(s);
  });
}
void BM_sum_kahan(benchmark::State& st) {
  run(st, -1, 1, [](t_vecnumdbl* v) {
    double s;
    v->sum_kahan(s);
    benchmark::DoNotOptimize(s);
  });
}
void BM_qsort_index(benchmark::State& st) {
  // Allocated once, before timing, with one entry per element, so the sort is measured without the
  // allocation.
  std::vector<unsigned> idx(st.range(0));
  run(st, -1, 1, [&](t_vecnumdbl* v) { v->Vqsort_index(idx.data()); });
}
void BM_histogram(benchmark::State& st) {
  t_vecnumdbl* b = new t_vecnumdbl(nullptr, 101);
  // The 101 edges bound 100 bins over the input's range: i = 0 gives -1, i = 50 gives 0 and i =
  // 100 gives 1.
  for (int i = 0; i <= 100; ++i) b->set(i, -1 + i * 0.02);
  run(st, -1, 1, [&](t_vecnumdbl* v) { v->Vhisto(b)->Vdelete(); });
  b->Vdelete();
}
void BM_extract_indices(benchmark::State& st) {
  // Positions count from 1, hence the lower bound of 1 and not 0.
  t_vecnumdbl* idx = make(st.range(0), 1, (double)st.range(0));
  run(st, -1, 1, [&](t_vecnumdbl* v) { v->Vextract_indices(idx)->Vdelete(); });
  idx->Vdelete();
}
void BM_simpson(benchmark::State& st) {
  run(st, -1, 1, [](t_vecnumdbl* v) {
    double r;
    int n;
    v->integ_newtoncotes(r, 1e-3, n, t_idcommon::esum_plain, 2);
    benchmark::DoNotOptimize(r);
  });
}
void BM_abs_complex(benchmark::State& st) {
  const size_t n = st.range(0);
  auto* z = new t_vecnumzdbl(nullptr, n);
  // The points lie on the unit circle, so every modulus is 1 up to rounding.
  for (size_t i = 0; i < n; ++i) z->set(i, complexe{std::cos(i * 1e-3), std::sin(i * 1e-3)});
  for (auto _ : st) z->Vabs(nullptr, 0)->Vdelete();
  st.SetItemsProcessed(st.iterations() * n);
  z->Vdelete();
}

}  // namespace

// Starts with an arrow because it is pasted straight after BENCHMARK(...); changing a size here
// changes all ten kernels.
#define ZLK_SIZES ->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_sqrt_new) ZLK_SIZES;
BENCHMARK(BM_sqrt_inplace) ZLK_SIZES;
BENCHMARK(BM_exp_new) ZLK_SIZES;
BENCHMARK(BM_sum) ZLK_SIZES;
BENCHMARK(BM_sum_kahan) ZLK_SIZES;
BENCHMARK(BM_qsort_index) ZLK_SIZES;
BENCHMARK(BM_histogram) ZLK_SIZES;
BENCHMARK(BM_extract_indices) ZLK_SIZES;
BENCHMARK(BM_simpson) ZLK_SIZES;
BENCHMARK(BM_abs_complex) ZLK_SIZES;
