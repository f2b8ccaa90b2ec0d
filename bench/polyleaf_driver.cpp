// One product of two dense double leaves (the mode POLPV's polynomials in one
// variable) through the coefficient table, for the side-by-side comparison
// with NumPy's FFT convolution (bench/polyleaf_vs_numpy.py, which multiplies
// the same inputs). Usage: polyleaf_driver N REPETITIONS [SHAPE]
//
// SHAPE "signed" (the default): fractions in [-1, 1) of the golden-ratio
// sequence, which NumPy reproduces bit for bit; "positive": in [0, 1);
// "integers": whole numbers below 1000 (the exact path). The product runs once
// (the first run: plans and storage cold), then REPETITIONS times; every run
// includes freeing its result. One JSON line reports the times in
// milliseconds, the cells of the last result summed in degree order and at
// three degrees, and the peak resident memory of the process.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "coef/coefzero.h"
#include "numbers/machine/machine.h"
#include "polynomials/polr_bridge.h"
#include "polynomials/polr_modes.h"
#include "polynomials/polynomials_startup.h"
#include "runtime/objects/objects.h"
#include "runtime/system/system.h"
#include "startup/zlk_startup.h"

namespace {

double input(uint64_t i, uint64_t salt, const std::string& shape) {
  const uint64_t bits = ((i + salt) * 0x9E3779B97F4A7C15ull) >> 11;
  const double f = (double)bits * 0x1p-53;
  if (shape == "positive") return f;
  if (shape == "integers") return (double)(1 + (bits % 1000));
  return -1 + 2 * f;
}

coef leaf(t_variable* v, int64_t n, uint64_t salt, const std::string& shape) {
  t_polrddbl p;
  p.init_set(v, 0, (int)n - 1);
  for (int64_t i = 0; i < n; ++i) *p.getcoef((int)i) = input((uint64_t)i, salt, shape);
  return move2coef(p);
}

double ms_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: polyleaf_driver N REPETITIONS [signed|positive|integers]\n");
    return 2;
  }
  const long n = atol(argv[1]), reps = atol(argv[2]);
  const std::string shape = argc > 3 ? argv[3] : "signed";
  if (n < 2 || n > 50000000 || reps < 0 || reps > 100000) {
    fprintf(stderr, "N from 2 to 5e7, REPETITIONS from 0 to 1e5\n");
    return 2;
  }
  t_cctx ctx;
  t_cctx::setLocalCctx(&ctx);
  zlk_startup_register();
  coef_vtable_init();
  coefzero_vtable_init();
  coefdbl_vtable_init();
  coefpolrdimm_vtable_init();
  ctx.setModenum(NUMDBL);
  ctx.setMode(ZLK_MODE_POLPV);
  t_variable x("x");
  coef a = leaf(&x, n, 0, shape), b = leaf(&x, n, 12345, shape);
  auto product = [&]() { return coef_rec(a).mulnotr[(unsigned char)b.flag](&ctx, &a, 1, &b, 1, 0); };
  auto t0 = std::chrono::steady_clock::now();
  coef r = product();
  annulcoef(&r);
  const double first = ms_since(t0);
  std::vector<double> times;
  double sum = 0, at[3] = {0, 0, 0};
  for (long k = 0; k <= reps; ++k) {
    t0 = std::chrono::steady_clock::now();
    r = product();
    const double ms = ms_since(t0);
    if (k == reps) {
      // read outside the timing, then freed inside it
      const t_polrddbl& p = coef2type<t_polrddbl>(r);
      sum = 0;
      for (int d = p.getdegreemin(); d <= p.getdegreemax(); ++d) sum += *p.getcoef(d);
      const int deg[3] = {0, (int)n - 1, 2 * (int)n - 2};
      for (int i = 0; i < 3; ++i) at[i] = *p.getcoef(deg[i]);
    }
    auto t1 = std::chrono::steady_clock::now();
    annulcoef(&r);
    if (k < reps) times.push_back(ms + ms_since(t1));
  }
  annulcoef(&a);
  annulcoef(&b);
  unsigned long long current = 0, peak = 0;
  zlk_getmemused(current, peak);
  printf("{\"first_ms\": %.6f, \"times_ms\": [", first);
  for (size_t i = 0; i < times.size(); ++i) printf("%s%.6f", i ? ", " : "", times[i]);
  printf("], \"check\": %.17g, \"at\": [%.17g, %.17g, %.17g], \"peak_kb\": %llu}\n", sum, at[0], at[1], at[2],
         peak / 1024);
  return 0;
}
