// The first fill of the operation table as start-up pays it: every page of the
// 128 records is touched for the first time (run this program alone; the warm
// refill is in coefnum_bench). Then the residue kinds' registration, which can
// run once per process.
#include <benchmark/benchmark.h>
#include "algebra/intmod/intmod.h"
#include "coef/coefvtable.h"
#include "coef/coefzero.h"
#include "numbers/machine/machine.h"
#include "startup/zlk_startup.h"

namespace {

void BM_TableInitCold(benchmark::State& st) {
  zlk_startup_register();
  for (auto _ : st) {
    coef_vtable_init();
    coefzero_vtable_init();
    coefdbl_vtable_init();
    benchmark::ClobberMemory();
  }
  st.counters["table_MiB"] = (double)(sizeof(t_coef_vtable) * ZLK_COEF_NKIND) / (1 << 20);
}
BENCHMARK(BM_TableInitCold)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ResidueKinds(benchmark::State& st) {
  for (auto _ : st) coefintmod_initvtable(nullptr);
}
BENCHMARK(BM_ResidueKinds)->Iterations(1)->Unit(benchmark::kMicrosecond);

}  // namespace
