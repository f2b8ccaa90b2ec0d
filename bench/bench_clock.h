// The clock of the in-process benchmarks: seconds, the machine's load, and
// the time of one call measured over repeats of at least 50 ms.
#pragma once
#include <chrono>
#include <cstdlib>

inline double bench_now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

inline double bench_loadavg() {
  double l[3] = {0, 0, 0};
  getloadavg(l, 3);
  return l[0];
}

// Seconds of one call of f, repeated until 50 ms have passed.
template <class F>
double bench_timeit(F f) {
  int reps = 0;
  const double t0 = bench_now();
  double t;
  do {
    f();
    ++reps;
    t = bench_now() - t0;
  } while (t < 0.05);
  return t / reps;
}
