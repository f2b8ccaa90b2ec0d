// Products and squares of dense polynomials modulo the 30-bit prime
// 1073741827, side by side with FLINT's nmod_poly_mul on the same operands
// (a = b for the square). Degrees 10, 50, 100, 1,000, 10,000 and 100,000.
// Each run of a row times zelk and then FLINT in the same process; a
// measurement repeats the call until 50 ms have passed and reports one call.
// The ratio zelk/FLINT is taken per run: the least, the median and the
// largest over the runs are reported. Every zelk result is checked against
// FLINT's outside the timing. Neither side starts threads: run it on one core
// (taskset -c N).
//
// Usage: simodp_bench [-n runs]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>
#include "algebra/simodp/upolymodp.h"
#include "bench_clock.h"
#ifdef ZELK_HAVE_FLINT
#include <flint/nmod_poly.h>
#endif

namespace {

typedef simodp::t_upolymodp<unsigned int> t_poly;
const unsigned int kPrime = 1073741827u;

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 5;
  for (int i = 1; i + 1 < argc; ++i)
    if (!strcmp(argv[i], "-n")) runs = atoi(argv[++i]);
  if (runs < 1) runs = 1;
  t_modscalar1<unsigned int> m;
  m.setN(kPrime);
  std::mt19937_64 rng(30);
  printf("load %.1f, p = %u, %d runs a row; times in ms, zelk/FLINT as least / median / largest\n",
         bench_loadavg(), kPrime, runs);
  printf("%-8s %7s %12s %12s %22s\n", "row", "degree", "zelk", "FLINT", "ratio");
  for (int d : {10, 50, 100, 1000, 10000, 100000}) {
    std::vector<unsigned long long> ca(d + 1), cb(d + 1);
    for (int i = 0; i <= d; ++i) ca[i] = rng() % kPrime, cb[i] = rng() % kPrime;
    ca[d] = ca[d] ? ca[d] : 1;
    cb[d] = cb[d] ? cb[d] : 1;
    t_poly a(d, m), b(d, m);
    for (int i = 0; i <= d; ++i) a.set_from_ext(i, (unsigned)ca[i]), b.set_from_ext(i, (unsigned)cb[i]);
    for (bool square : {false, true}) {
      std::vector<double> tz, tf, ratio;
#ifdef ZELK_HAVE_FLINT
      nmod_poly_t fa, fb, fr;
      nmod_poly_init(fa, kPrime);
      nmod_poly_init(fb, kPrime);
      nmod_poly_init(fr, kPrime);
      for (int i = 0; i <= d; ++i) nmod_poly_set_coeff_ui(fa, i, ca[i]), nmod_poly_set_coeff_ui(fb, i, cb[i]);
#endif
      for (int r = 0; r < runs; ++r) {
        const double z = bench_timeit([&] {
          t_poly p = square ? a.sqr() : a * b;
          (void)p;
        });
        tz.push_back(z);
#ifdef ZELK_HAVE_FLINT
        const double f = bench_timeit([&] { nmod_poly_mul(fr, fa, square ? fa : fb); });
        tf.push_back(f);
        ratio.push_back(z / f);
#endif
      }
      const t_poly p = square ? a.sqr() : a * b;
#ifdef ZELK_HAVE_FLINT
      bool same = nmod_poly_degree(fr) == p.getdegree();
      for (int i = 0; same && i <= p.getdegree(); ++i) same = nmod_poly_get_coeff_ui(fr, i) == p.get_to_ext(i);
      if (!same) {
        fprintf(stderr, "degree %d %s: zelk and FLINT differ\n", d, square ? "square" : "product");
        return 1;
      }
      printf("%-8s %7d %12.4f %12.4f %6.2f / %5.2f / %5.2f\n", square ? "square" : "product", d, 1e3 * median(tz),
             1e3 * median(tf), *std::min_element(ratio.begin(), ratio.end()), median(ratio),
             *std::max_element(ratio.begin(), ratio.end()));
      nmod_poly_clear(fa);
      nmod_poly_clear(fb);
      nmod_poly_clear(fr);
#else
      printf("%-8s %7d %12.4f %12s\n", square ? "square" : "product", d, 1e3 * median(tz), "-");
#endif
    }
  }
  return 0;
}
