// DOPRI8 on the plane Kepler problem, for the side-by-side comparison with
// SciPy's solve_ivp and its DOP853 method (bench/integnum_vs_scipy.py, which
// integrates the same orbit at the same tolerance). Usage:
// integnum_driver ECCENTRICITY TURNS EPS REPETITIONS
//
// One run makes the state block, integrates from the pericentre over TURNS
// periods in one interval and frees the block, as one output interval of a
// script's integnum does. It runs once (the first run), then REPETITIONS
// times. One JSON line reports the times in milliseconds, the right-hand-side
// calls of a run, the distance of the final state to the closed form, the
// energy drift, a check value and the peak resident memory.
#include <sys/resource.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "numeric/integrators/integrators.h"

namespace {

double now_ms() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct t_count {
  long calls = 0;
};

int kepler(const int*, const double*, const double* s, double* ds, void* data) {
  ++static_cast<t_count*>(data)->calls;
  const double r2 = s[0] * s[0] + s[1] * s[1];
  const double r3 = r2 * std::sqrt(r2);
  ds[0] = s[2];
  ds[1] = s[3];
  ds[2] = -s[0] / r3;
  ds[3] = -s[1] / r3;
  return 1;
}

struct t_result {
  double y[4];
  long calls;
  int status;
};

t_result run(double e, double turns, double eps, double& ms) {
  const double y0[4] = {1 - e, 0, 0, std::sqrt((1 + e) / (1 - e))};
  t_count count;
  const double t0 = now_ms();
  dopri8_mem* mem = dopri8_start(y0, 4);
  int n = 4;
  double x = 0, xend = 2 * M_PI * turns, hmax = xend, h = 0.01;
  const int status = dopri8(kepler, &n, &count, mem, &x, &xend, &eps, &hmax, &h);
  t_result r{{mem->y[0], mem->y[1], mem->y[2], mem->y[3]}, count.calls, status};
  dopri8_end(mem);
  ms = now_ms() - t0;
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    fprintf(stderr, "usage: integnum_driver ECCENTRICITY TURNS EPS REPETITIONS\n");
    return 2;
  }
  const double e = atof(argv[1]), turns = atof(argv[2]), eps = atof(argv[3]);
  const int reps = atoi(argv[4]);
  double first = 0;
  t_result r = run(e, turns, eps, first);
  std::string times;
  for (int k = 0; k < reps; ++k) {
    double ms = 0;
    r = run(e, turns, eps, ms);
    if (k) times += ",";
    times += std::to_string(ms);
  }
  // after whole turns the orbit is back at the pericentre
  const double v0 = std::sqrt((1 + e) / (1 - e));
  const double dist = std::sqrt(std::pow(r.y[0] - (1 - e), 2) + r.y[1] * r.y[1] + r.y[2] * r.y[2] + std::pow(r.y[3] - v0, 2));
  const double energy = (r.y[2] * r.y[2] + r.y[3] * r.y[3]) / 2 - 1 / std::hypot(r.y[0], r.y[1]) + 0.5;
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  printf("{\"first_ms\": %.6f, \"times_ms\": [%s], \"nfev\": %ld, \"error\": %.3e, \"energy\": %.3e, "
         "\"check\": %.17g, \"status\": %d, \"peak_kb\": %ld}\n",
         first, times.c_str(), r.calls, dist, energy, r.y[0] + r.y[1] + r.y[2] + r.y[3], r.status, u.ru_maxrss);
  return r.status == 0 ? 0 : 1;
}
