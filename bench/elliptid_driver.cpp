// The table conversion of ell_to_xyz on n orbits, for the side-by-side
// comparison with NumPy (bench/elliptid_vs_numpy.py, which runs the same
// closed-form conversion on the same elements). Usage: elliptid_driver N REPETITIONS
//
// The elements come from a formula that NumPy reproduces bit for bit. The
// conversion runs once (the first run), then REPETITIONS times; each run makes
// and frees the position and velocity arrays, as a script's statement does,
// on as many processors as the process may use. One JSON line reports the
// times in milliseconds, a check value (the sum of every output) and the peak
// resident memory of the process.
#include <sys/resource.h>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "coef/coefutil.h"
#include "numeric/elliptic/elliptic.h"
#include "numeric/arrays/arrays.h"
#include "numeric/vectors/vectors.h"
#include "runtime/objects/objects.h"
#include "runtime/system/system.h"
#include "startup/zlk_startup.h"

namespace {

// Number i of [lo, hi): the golden-ratio sequence of 53-bit fractions.
double input(uint64_t i, double lo, double hi) {
  const uint64_t bits = (i * 0x9E3779B97F4A7C15ull) >> 11;
  return lo + (hi - lo) * ((double)bits * 0x1p-53);
}

// Element c of orbit j: a in [0.5, 5), lambda in [-pi, pi), k, h in [-0.2, 0.2)
// and q, p in [-0.3, 0.3).
constexpr double kLo[6] = {0.5, -3.141592653589793, -0.2, -0.2, -0.3, -0.3};
constexpr double kHi[6] = {5, 3.141592653589793, 0.2, 0.2, 0.3, 0.3};

double now_ms() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double total(const t_tableau* t) {
  double s = 0;
  for (int i = 0; i < t->getSize(); ++i) {
    const auto* v = static_cast<const t_vecnum*>(t->getid(i));
    const auto* d = static_cast<const double*>(v->getData());
    for (uint32_t j = 0; j < v->getSize(); ++j) s += d[j];
  }
  return s;
}

// One conversion, its outputs freed; the check is taken outside the clock.
double run(t_cctx* ctx, const t_tableau* E, const coef& mu, double& ms) {
  t_tableau *P = nullptr, *V = nullptr;
  const double t0 = now_ms();
  const int ok = tabnum_ellipx(ctx, E, mu, P, V);
  const double t1 = now_ms();
  const double check = ok ? total(P) + total(V) : 0;
  const double t2 = now_ms();
  if (P) P->Vdelete();
  if (V) V->Vdelete();
  ms = (t1 - t0) + (now_ms() - t2);
  return check;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: %s N REPETITIONS\n", argv[0]);
    return 2;
  }
  const uint64_t n = strtoull(argv[1], nullptr, 10);
  const int reps = atoi(argv[2]);
  if (n < 1 || n > 100000000 || reps < 1) {
    fprintf(stderr, "bad count\n");
    return 2;
  }
  setenv("HOME", "/tmp", 1);
  zlk_findzelkdir(nullptr);
  if (!zelk_init(1, 0)) return 1;
  t_cctx* ctx = t_cctx::getLocalCctx();
  auto* E = new t_tableau(6, IDF_TABLEAU);
  for (int c = 0; c < 6; ++c) {
    auto* v = new t_vecnumdbl(nullptr, n);
    for (uint64_t j = 0; j < n; ++j) v->get(j) = input(6 * j + (uint64_t)c, kLo[c], kHi[c]);
    init_elt_tab_idc(E, v, c);
  }
  coef mu = doublcoef(1.0);
  double first_ms;
  double check = run(ctx, E, mu, first_ms);
  std::string times;
  for (int r = 0; r < reps; ++r) {
    double ms;
    check = run(ctx, E, mu, ms);
    times += (r ? "," : "") + std::to_string(ms);
  }
  E->Vdelete();
  struct rusage ru;
  getrusage(RUSAGE_SELF, &ru);
  const int w = printf("{\"first_ms\": %.4f, \"times_ms\": [%s], \"check\": %.17g, \"peak_kb\": %ld, \"cpu\": %d}\n",
                       first_ms, times.c_str(), check, ru.ru_maxrss, zlk_get_gcpu());
  return w > 0 && fflush(stdout) == 0 ? 0 : 1;
}
