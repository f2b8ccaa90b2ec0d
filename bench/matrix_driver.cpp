// The determinant of an n x n matrix of doubles by zelk (an array of numbers
// through matrix_det: the layout conversion, LAPACK's LU and the product of
// the diagonal) or by the same LAPACK call made directly on a column-major
// block, for the side-by-side comparison of bench/matrix_vs_lapack.py. Usage:
// matrix_driver zelk|direct N REPETITIONS. Which LAPACK both sides call is the
// one the loader finds (the script chooses reference LAPACK or OpenBLAS).
//
// Both sides fill the same numbers from a formula, outside the clock: zelk an
// array of numbers as a script holds it, direct a column-major block. A run is
// the determinant of those numbers: zelk's det of the array (the conversion to
// LAPACK's layout included), direct a copy of the block and dgetrf.
// One JSON line reports the first run and the repeated times in milliseconds,
// the logarithm of |det| as the check value, and the peak resident memory.
#include <sys/resource.h>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "coef/coefutil.h"
#include "numbers/dblcoef.h"
#include "numeric/matrix.h"
#include "numeric/tableau.h"
#include "runtime/cctx.h"
#include "runtime/zlk_path.h"
#include "series/constante.h"
#include "startup/zlk_startup.h"

// The direct side links LAPACK; the kernel then finds the same entry points.
extern "C" void dgetrf_(const int* m, const int* n, double* a, const int* lda, int* ipiv, int* info);

namespace {

// Element (i, j): golden-ratio fractions in [-1, 1) over n, plus 1 on the
// diagonal, so that det stays near 1, well within the doubles' range.
double input(int64_t i, int64_t j, int n) {
  const uint64_t bits = ((uint64_t)(i * n + j + 1) * 0x9E3779B97F4A7C15ull) >> 11;
  return (-1 + 2 * ((double)bits * 0x1p-53)) / n + (i == j ? 1 : 0);
}

double now_ms() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The array of the script's numbers, made once: a script's det(m) starts
// from it.
t_tableau* make_array(int n) {
  t_tableau* m = creeinit_tab2D(1, n, 1, n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      init_elt_tab_idc(m, new t_constante(nullptr, doublcoef(input(i, j, n))), (int32_t)((int64_t)i * n + j));
  return m;
}

// zelk: the array to LAPACK's layout, the LU and the product of the diagonal.
double run_zelk(const t_tableau* m) {
  coef d = matrix_det(t_cctx::getLocalCctx(), const_cast<t_tableau*>(m), 0, nullptr);
  const double r = coef2dbl(d);
  annulcoef(&d);
  return std::log(std::fabs(r));
}

// direct: the same numbers copied into a fresh column-major block (dgetrf
// overwrites it), the LU and the sum of the logarithms of the diagonal.
double run_direct(const std::vector<double>& src, int n) {
  std::vector<double> a(src);
  std::vector<int> ipiv(n);
  int info = 0;
  dgetrf_(&n, &n, a.data(), &n, ipiv.data(), &info);
  if (info != 0) return NAN;
  double logdet = 0;
  for (int i = 0; i < n; ++i) logdet += std::log(std::fabs(a[(size_t)i * (n + 1)]));
  return logdet;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: matrix_driver zelk|direct N REPETITIONS\n");
    return 2;
  }
  const std::string side = argv[1];
  const int n = std::atoi(argv[2]), reps = std::atoi(argv[3]);
  if (side == "zelk") {
    static char home[] = "/tmp/zelk_matbench.XXXXXX";
    if (!mkdtemp(home)) return 2;
    setenv("HOME", home, 1);
    zlk_findzelkdir(nullptr);
    zelk_init(1, 0);
  }
  t_tableau* m = nullptr;
  std::vector<double> src;
  if (side == "zelk") {
    m = make_array(n);
  } else {
    src.resize((size_t)n * n);
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) src[(size_t)i + (size_t)n * j] = input(i, j, n);
  }
  auto once = [&] { return m ? run_zelk(m) : run_direct(src, n); };
  double t0 = now_ms();
  double check = once();
  const double first = now_ms() - t0;
  std::string times;
  for (int k = 0; k < reps; ++k) {
    t0 = now_ms();
    check = once();
    times += (k ? "," : "") + std::to_string(now_ms() - t0);
  }
  struct rusage ru;
  getrusage(RUSAGE_SELF, &ru);
  std::printf("{\"first\": %.3f, \"times\": [%s], \"check\": %.12g, \"peak_kb\": %ld}\n", first, times.c_str(), check,
              ru.ru_maxrss);
  return 0;
}
