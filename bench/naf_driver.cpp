// The frequency analysis of a vector, for the side-by-side comparison with the
// FFT-plus-refinement written with NumPy (bench/naf_vs_numpy.py, which runs
// the same steps on the same signal). Usage: naf_driver N TERMS REPETITIONS
//
// The signal is a sum of TERMS lines whose frequencies and amplitudes both
// sides compute by the same formula, sampled N times with step 0.1. The
// analysis runs once (the first run), then REPETITIONS times; each run makes
// and frees its amplitude and frequency vectors, as a script's naftab does.
// One JSON line reports the times in milliseconds, a check value (the sum of
// the frequencies found) and the peak resident memory of the process.
#include <sys/resource.h>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "numeric/frequency/frequency.h"
#include "numeric/vectors/vectors.h"
#include "runtime/objects/objects.h"
#include "runtime/system/system.h"
#include "startup/zlk_startup.h"

namespace {

double now_ms() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Line j: frequency 0.37 + 0.61 j (folded into (-pi/h, pi/h)), amplitude 1/(j+1)
// with phase 0.5 j; the same formula as the peer's.
void line(int j, double& nu, double& a, double& phi) {
  nu = std::fmod(0.37 + 0.61 * j, 6.0) - 3.0;
  a = 1.0 / (j + 1);
  phi = 0.5 * j;
}

double run(stnaf& s, const t_vecnumdbl* re, const t_vecnumdbl* im, int n, int terms, double& ms) {
  t_idcommon* amp = nullptr;
  auto* freq = new t_vecnumdbl(nullptr, 0);
  const double t0 = now_ms();
  nafg_process_tabnumreel(s, n, re, im, &amp, freq, nullptr, nullptr, nullptr, 0.1, 0, terms);
  const double t1 = now_ms();
  double check = 0;
  for (uint32_t k = 0; k < freq->getSize(); ++k) check += freq->get(k);
  const double t2 = now_ms();
  if (amp) amp->Vdelete();
  freq->Vdelete();
  ms = (t1 - t0) + (now_ms() - t2);
  return check;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    fprintf(stderr, "usage: %s N TERMS REPETITIONS\n", argv[0]);
    return 2;
  }
  const int n = atoi(argv[1]), terms = atoi(argv[2]), reps = atoi(argv[3]);
  if (n < 7 || n > 50000000 || terms < 1 || terms > 100 || reps < 1) {
    fprintf(stderr, "bad count\n");
    return 2;
  }
  setenv("HOME", "/tmp", 1);
  zlk_findzelkdir(nullptr);
  if (!zelk_init(1, 0)) return 1;
  stnaf& s = *t_cctx::getLocalCctx()->getNAF();
  auto* re = new t_vecnumdbl(nullptr, uint64_t(n));
  auto* im = new t_vecnumdbl(nullptr, uint64_t(n));
  for (int k = 0; k < n; ++k) {
    const double t = 0.1 * k;
    double x = 0, y = 0;
    for (int j = 0; j < terms; ++j) {
      double nu, a, phi;
      line(j, nu, a, phi);
      x += a * std::cos(nu * t + phi);
      y += a * std::sin(nu * t + phi);
    }
    re->get(k) = x;
    im->get(k) = y;
  }
  double first_ms;
  double check = run(s, re, im, n, terms, first_ms);
  std::string times;
  for (int r = 0; r < reps; ++r) {
    double ms;
    check = run(s, re, im, n, terms, ms);
    times += (r ? "," : "") + std::to_string(ms);
  }
  re->Vdelete();
  im->Vdelete();
  struct rusage ru;
  getrusage(RUSAGE_SELF, &ru);
  const int w = printf("{\"first_ms\": %.4f, \"times_ms\": [%s], \"check\": %.17g, \"peak_kb\": %ld}\n", first_ms,
                       times.c_str(), check, ru.ru_maxrss);
  return w > 0 && fflush(stdout) == 0 ? 0 : 1;
}
