// interpol on one table and one set of new abscissas, for the side-by-side
// comparison with NumPy and SciPy (bench/interpol_vs_scipy.py, which
// interpolates the same data). Usage: interpol_driver linear|spline N M REPETITIONS
//
// The table holds N ascending abscissas i + 0.4 u_i with ordinates sin(x); the
// M new abscissas, in no order, cover the table and a little beyond. Both
// come from a formula NumPy reproduces bit for bit. The interpolation runs
// once (the first run), then REPETITIONS times; each run makes and frees the
// result vector, as a script's statement does. One JSON line reports the
// times in milliseconds, a check value (the sum of the values) and the peak
// resident memory of the process.
#include <sys/resource.h>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include "numeric/interpol/interpol.h"
#include "numeric/vectors/vectors.h"
#include "runtime/system/system.h"
#include "startup/zlk_startup.h"

namespace {

// Number i of [0, 1): the golden-ratio sequence of 53-bit fractions.
double fraction(uint64_t i) { return (double)((i * 0x9E3779B97F4A7C15ull) >> 11) * 0x1p-53; }

double now_ms() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// One interpolation, its result freed; the check is taken outside the clock.
double run(t_einterpol method, const t_vecnumdbl* x, const t_vecnumdbl* y, const t_vecnumdbl* t, double& ms) {
  const double t0 = now_ms();
  t_vecnumdbl* r = interpol(method, x, y, t, 0);
  const double t1 = now_ms();
  double check = 0;
  if (r)
    for (uint32_t k = 0; k < r->getSize(); ++k) check += r->get(k);
  const double t2 = now_ms();
  if (r) r->Vdelete();
  ms = (t1 - t0) + (now_ms() - t2);
  return check;
}

}  // namespace

int main(int argc, char** argv) {
  const bool linear = argc == 5 && !strcmp(argv[1], "linear");
  if (argc != 5 || (!linear && strcmp(argv[1], "spline"))) {
    fprintf(stderr, "usage: %s linear|spline N M REPETITIONS\n", argv[0]);
    return 2;
  }
  const uint64_t n = strtoull(argv[2], nullptr, 10), m = strtoull(argv[3], nullptr, 10);
  const int reps = atoi(argv[4]);
  if (n < 3 || n > 100000000 || m < 1 || m > 100000000 || reps < 1) {
    fprintf(stderr, "bad count\n");
    return 2;
  }
  setenv("HOME", "/tmp", 1);
  zlk_findzelkdir(nullptr);
  if (!zelk_init(1, 0)) return 1;
  auto* x = new t_vecnumdbl(nullptr, n);
  auto* y = new t_vecnumdbl(nullptr, n);
  auto* t = new t_vecnumdbl(nullptr, m);
  for (uint64_t i = 0; i < n; ++i) {
    x->get(i) = (double)i + 0.4 * fraction(i);
    y->get(i) = std::sin(x->get(i));
  }
  for (uint64_t k = 0; k < m; ++k) t->get(k) = -1 + ((double)n + 1) * fraction(n + k);
  const t_einterpol method = linear ? INTERPOL_LINEAR : INTERPOL_SPLINE;
  double first_ms;
  double check = run(method, x, y, t, first_ms);
  std::string times;
  for (int r = 0; r < reps; ++r) {
    double ms;
    check = run(method, x, y, t, ms);
    times += (r ? "," : "") + std::to_string(ms);
  }
  for (t_vecnumdbl* v : {x, y, t}) v->Vdelete();
  struct rusage ru;
  getrusage(RUSAGE_SELF, &ru);
  const int w = printf("{\"first_ms\": %.4f, \"times_ms\": [%s], \"check\": %.17g, \"peak_kb\": %ld, \"cpu\": %d}\n",
                       first_ms, times.c_str(), check, ru.ru_maxrss, zlk_get_gcpu());
  return w > 0 && fflush(stdout) == 0 ? 0 : 1;
}
