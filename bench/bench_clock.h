// The clock of the in-process benchmarks: seconds, the machine's load, the
// time of one call measured over repeats of at least 50 ms, and the median
// and spread of the runs' figures.
#pragma once
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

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

// The median of v (NaN when v is empty).
inline double bench_median(std::vector<double> v) {
  if (v.empty()) return NAN;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The ratios a[i]/b[i] of paired runs as "least  median  largest", each in 7
// columns; dashes when no pair has b[i] > 0.
inline std::string bench_ratios(const std::vector<double>& a, const std::vector<double>& b) {
  std::vector<double> r;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (b[i] > 0) r.push_back(a[i] / b[i]);
  if (r.empty()) return "      -        -        -";
  char s[64];
  snprintf(s, sizeof s, "%7.2f  %7.2f  %7.2f", *std::min_element(r.begin(), r.end()), bench_median(r),
           *std::max_element(r.begin(), r.end()));
  return s;
}

// The median of one field over the runs.
template <class R>
double bench_median_of(const std::vector<R>& rows, double R::*field) {
  std::vector<double> v;
  for (const R& r : rows) v.push_back(r.*field);
  return bench_median(v);
}

// The ratios a[i].*field / b[i].*field of paired runs as "median [least
// greatest]", the ratio alone for one pair, "-" when no pair has a positive
// b[i].*field.
template <class R>
std::string bench_spread_of(const std::vector<R>& a, const std::vector<R>& b, double R::*field) {
  std::vector<double> v;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (b[i].*field > 0) v.push_back(a[i].*field / (b[i].*field));
  if (v.empty()) return "-";
  char s[64];
  if (v.size() == 1) snprintf(s, sizeof s, "%.2f", v[0]);
  else
    snprintf(s, sizeof s, "%.2f [%.2f %.2f]", bench_median(v), *std::min_element(v.begin(), v.end()),
             *std::max_element(v.begin(), v.end()));
  return s;
}

// The options the benches with peers share: -n runs, -side which side runs
// alone (its own process), -cpu its workers, -rows the rows to run.
struct t_bench_args {
  int runs = 5, cpu = 0;
  const char* side = "all";
  std::string rows;
};
inline t_bench_args bench_args(int argc, char** argv, const char* rows) {
  t_bench_args a;
  a.rows = rows;
  for (int i = 1; i < argc; ++i)
    if (!strcmp(argv[i], "-n") && i + 1 < argc) a.runs = std::max(1, atoi(argv[++i]));
    else if (!strcmp(argv[i], "-side") && i + 1 < argc) a.side = argv[++i];
    else if (!strcmp(argv[i], "-cpu") && i + 1 < argc) a.cpu = atoi(argv[++i]);
    else if (!strcmp(argv[i], "-rows") && i + 1 < argc) a.rows = argv[++i];
  return a;
}
