// Double coefficients through the operation table: the fused dest += a*b in place
// against the product made as a coefficient and added, sums through the add row,
// the division front door (which installs a private context per call), and the
// time the table takes to build at start-up.
#include <benchmark/benchmark.h>
#include <vector>
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "coef/coefzero.h"
#include "coef/division.h"
#include "numbers/machine/machine.h"
#include "runtime/objects/objects.h"
#include "startup/zlk_startup.h"

namespace {

struct Tables {
  t_cctx ctx;
  Tables() {
    zlk_startup_register();
    if (g_zlk_coef_vtable[17].add[0] == nullptr) {
      coef_vtable_init();
      coefzero_vtable_init();
    }
    coefdbl_vtable_init();
    t_cctx::setLocalCctx(&ctx);
  }
};
Tables& tables() {
  static Tables t;
  return t;
}

std::vector<coef> doubles(size_t n) {
  std::vector<coef> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = doublcoef(1.0 + 1e-3 * (double)i);
  return v;
}

void BM_FmaccInPlace(benchmark::State& st) {
  t_cctx* ctx = &tables().ctx;
  std::vector<coef> a = doubles(1024), b = doubles(1024);
  coef dest = doublcoef(1.0);
  for (auto _ : st) {
    for (size_t i = 0; i < a.size(); ++i)
      g_zlk_coef_vtable[BH_DBL].fmaccnotr[BH_DBL][(unsigned char)dest.flag](ctx, &dest, a[i], 1, b[i], 1, 0);
    benchmark::DoNotOptimize(dest);
  }
  st.SetItemsProcessed(st.iterations() * (int64_t)a.size());
}
BENCHMARK(BM_FmaccInPlace);

void BM_ProductThenAdd(benchmark::State& st) {
  t_cctx* ctx = &tables().ctx;
  std::vector<coef> a = doubles(1024), b = doubles(1024);
  coef dest = doublcoef(1.0);
  for (auto _ : st) {
    for (size_t i = 0; i < a.size(); ++i) {
      coef p = g_zlk_coef_vtable[BH_DBL].mulnotr[BH_DBL](ctx, &a[i], 1, &b[i], 1, 0);
      zlk_inccoef_seq(ctx, &dest, &p);
    }
    benchmark::DoNotOptimize(dest);
  }
  st.SetItemsProcessed(st.iterations() * (int64_t)a.size());
}
BENCHMARK(BM_ProductThenAdd);

void BM_PlainDoubles(benchmark::State& st) {
  std::vector<double> a(1024), b(1024);
  for (size_t i = 0; i < a.size(); ++i) a[i] = b[i] = 1.0 + 1e-3 * (double)i;
  double dest = 1.0;
  for (auto _ : st) {
    for (size_t i = 0; i < a.size(); ++i) dest = dest + a[i] * b[i];
    benchmark::DoNotOptimize(dest);
  }
  st.SetItemsProcessed(st.iterations() * (int64_t)a.size());
}
BENCHMARK(BM_PlainDoubles);

void BM_DivisionFrontDoor(benchmark::State& st) {
  tables();
  coef a = doublcoef(7.0), b = doublcoef(3.0);
  for (auto _ : st) {
    coef q = division(a, 1, b, 1);
    benchmark::DoNotOptimize(q);
  }
  st.SetItemsProcessed(st.iterations());
}
BENCHMARK(BM_DivisionFrontDoor);

void BM_DivisionCell(benchmark::State& st) {
  t_cctx* ctx = &tables().ctx;
  coef a = doublcoef(7.0), b = doublcoef(3.0);
  for (auto _ : st) {
    coef q = g_zlk_coef_vtable[BH_DBL].division[BH_DBL](ctx, &a, 1, &b, 1);
    benchmark::DoNotOptimize(q);
  }
  st.SetItemsProcessed(st.iterations());
}
BENCHMARK(BM_DivisionCell);

// Start-up cost of the table: the two passes over the 128 records, then the
// zero and double kinds' initialisers. The counters give the table's size.
void BM_TableInit(benchmark::State& st) {
  tables();
  for (auto _ : st) {
    coef_vtable_init();
    coefzero_vtable_init();
    coefdbl_vtable_init();
    benchmark::ClobberMemory();
  }
  st.counters["table_MiB"] = (double)(sizeof(t_coef_vtable) * ZLK_COEF_NKIND) / (1 << 20);
  st.counters["fused_MiB"] =
      3.0 * sizeof(g_zlk_coef_vtable[0].fmaccnotr) * ZLK_COEF_NKIND / (1 << 20);
}
BENCHMARK(BM_TableInit)->Unit(benchmark::kMillisecond);

void BM_TableInitPassesOnly(benchmark::State& st) {
  tables();
  for (auto _ : st) {
    coef_vtable_init();
    benchmark::ClobberMemory();
  }
  coefzero_vtable_init();
  coefdbl_vtable_init();
}
BENCHMARK(BM_TableInitPassesOnly)->Unit(benchmark::kMillisecond);

}  // namespace
