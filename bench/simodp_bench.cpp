// Products and squares of dense polynomials modulo the 30-bit prime
// 1073741827, side by side with FLINT's nmod_poly_mul on the same operands
// (a = b for the square). Degrees 10, 50, 100, 1,000, 10,000 and 100,000.
// Then, modulo the same prime: the factorization of random monic
// polynomials of degree 100, 500 and 2,000 beside nmod_poly_factor, the
// resultant of two random polynomials of degree 1,000 beside
// nmod_poly_resultant, and the determinant of a random 200 x 200 matrix
// beside nmod_mat_det (the matrix copied in before each call on both sides).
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
#include <list>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>
#include "algebra/simodp/matrixmodp.h"
#include "algebra/simodp/upolymodp.h"
#include "bench_clock.h"
#ifdef ZELK_HAVE_FLINT
#include <flint/nmod_mat.h>
#include <flint/nmod_poly.h>
#include <flint/nmod_poly_factor.h>
#endif

namespace {

typedef simodp::t_upolymodp<unsigned int> t_poly;
// Equal to 2^30 + 3, which fits an unsigned int, so the casts of rng() % kPrime lose nothing.
const unsigned int kPrime = 1073741827u;

// Takes its argument by value so that sorting leaves the caller's run order alone. An even count
// gives the upper of the two middle values: {1, 2, 3, 4} gives 3. The vector must not be empty,
// which main ensures by forcing at least one run.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void report(const char* row, int d, const std::vector<double>& tz, const std::vector<double>& tf,
            const std::vector<double>& ratio) {
  // No ratios are collected in a build without FLINT; tf is then empty too, and must not reach
  // median.
  if (ratio.empty()) {
    printf("%-8s %7d %12.4f %12s\n", row, d, 1e3 * median(tz), "-");
    return;
  }
  printf("%-8s %7d %12.4f %12.4f %6.2f / %5.2f / %5.2f\n", row, d, 1e3 * median(tz), 1e3 * median(tf),
         *std::min_element(ratio.begin(), ratio.end()), median(ratio), *std::max_element(ratio.begin(), ratio.end()));
}

t_poly random_poly(const t_modscalar1<unsigned int>& m, int d, std::mt19937_64& rng, bool monic) {
  t_poly a(d, m);
  for (int i = 0; i <= d; ++i) a.set_from_ext(i, (unsigned)(rng() % kPrime));
  // A zero leading coefficient would lower the degree below d, so it becomes 1. The value is drawn
  // in either case, so the flag does not change how far the generator advances.
  if (monic || a.get(d) == 0) a.set_from_ext(d, 1);
  return a;
}

// A common form for both libraries' results: each factor as its coefficients from the constant
// term up, paired with its multiplicity.
typedef std::vector<std::pair<std::vector<unsigned long>, int>> t_factors;

t_factors zelk_factors(const t_poly& f) {
  std::list<t_poly> l;
  std::list<int> e;
  f.factor(l, e);
  t_factors r;
  // The lists l and e run in parallel, so this iterator must advance exactly once per factor.
  auto ei = e.begin();
  for (const t_poly& g : l) {
    std::vector<unsigned long> c;
    for (int i = 0; i <= g.getdegree(); ++i) c.push_back(g.get_to_ext(i));
    r.emplace_back(c, *ei++);
  }
  // The two libraries may list the factors in different orders; sorting both sides lets == compare
  // them as sets with multiplicities.
  std::sort(r.begin(), r.end());
  return r;
}

#ifdef ZELK_HAVE_FLINT
// Writes only the coefficients up to a's degree, so r must already be initialised with the modulus
// and be zero; every caller passes a fresh polynomial.
void to_flint(nmod_poly_t r, const t_poly& a) {
  for (int i = 0; i <= a.getdegree(); ++i) nmod_poly_set_coeff_ui(r, i, a.get_to_ext(i));
}

t_factors flint_factors(const nmod_poly_factor_t fac) {
  t_factors r;
  for (slong k = 0; k < fac->num; ++k) {
    std::vector<unsigned long> c;
    for (slong i = 0; i <= nmod_poly_degree(fac->p + k); ++i) c.push_back(nmod_poly_get_coeff_ui(fac->p + k, i));
    r.emplace_back(c, (int)fac->exp[k]);
  }
  std::sort(r.begin(), r.end());
  return r;
}
#endif

// Factorization, resultant and determinant rows; false when a value differs.
bool algebra_rows(int runs, const t_modscalar1<unsigned int>& m, std::mt19937_64& rng) {
  for (int d : {100, 500, 2000}) {
    const t_poly f = random_poly(m, d, rng, true);
    std::vector<double> tz, tf, ratio;
    // Degree 2000 is capped at three runs: five requested give 3, two requested stay 2.
    const int n = d >= 2000 ? (runs < 3 ? runs : 3) : runs;
    for (int r = 0; r < n; ++r) {
      const double z = bench_timeit([&] { (void)zelk_factors(f); });
      tz.push_back(z);
#ifdef ZELK_HAVE_FLINT
      nmod_poly_t ff;
      nmod_poly_init(ff, kPrime);
      to_flint(ff, f);
      const double t = bench_timeit([&] {
        // The list lives inside the lambda because bench_timeit may call it many times: each
        // repeat starts empty and releases its own memory, and that cost is part of the time.
        nmod_poly_factor_t fac;
        nmod_poly_factor_init(fac);
        nmod_poly_factor(fac, ff);
        nmod_poly_factor_clear(fac);
      });
      nmod_poly_clear(ff);
      tf.push_back(t);
      ratio.push_back(z / t);
#endif
    }
#ifdef ZELK_HAVE_FLINT
    // The timed calls discard their factors, so both sides factor f once more here, off the clock,
    // for the comparison.
    nmod_poly_t ff;
    nmod_poly_init(ff, kPrime);
    to_flint(ff, f);
    nmod_poly_factor_t fac;
    nmod_poly_factor_init(fac);
    nmod_poly_factor(fac, ff);
    const bool same = flint_factors(fac) == zelk_factors(f);
    // Released before the result is tested, so the early return below leaks nothing.
    nmod_poly_factor_clear(fac);
    nmod_poly_clear(ff);
    if (!same) {
      fprintf(stderr, "factor of degree %d: zelk and FLINT differ\n", d);
      return false;
    }
#endif
    report("factor", d, tz, tf, ratio);
  }
  {
    const int d = 1000;
    const t_poly a = random_poly(m, d, rng, false), b = random_poly(m, d, rng, false);
    std::vector<double> tz, tf, ratio;
    unsigned int rz = 0;
    for (int r = 0; r < runs; ++r) {
      const double z = bench_timeit([&] {
        // The operands are const and shared by all runs; each repeat works on its own copies,
        // whose making is included in the time.
        t_poly x = a, y = b;
        // The value of the last repeat stays in rz, converted out of the internal representation
        // so that it can be compared with FLINT's plain residue.
        rz = m.to_ext(x.resultant(y));
      });
      tz.push_back(z);
#ifdef ZELK_HAVE_FLINT
      nmod_poly_t fa, fb;
      nmod_poly_init(fa, kPrime);
      nmod_poly_init(fb, kPrime);
      to_flint(fa, a);
      to_flint(fb, b);
      mp_limb_t rf = 0;
      const double t = bench_timeit([&] { rf = nmod_poly_resultant(fa, fb); });
      nmod_poly_clear(fa);
      nmod_poly_clear(fb);
      tf.push_back(t);
      ratio.push_back(z / t);
      if (rf != rz) {
        fprintf(stderr, "resultant of degree %d: zelk and FLINT differ\n", d);
        return false;
      }
#endif
    }
    report("result", d, tz, tf, ratio);
  }
  {
    const int n = 200;
    // Row-major storage: entry (i, j) is at i * n + j, so (1, 2) is element 202. Both libraries
    // are filled from this one array.
    std::vector<unsigned int> e((size_t)n * n);
    for (auto& x : e) x = (unsigned)(rng() % kPrime);
    simodp::t_matrixmodpscalar<unsigned int> a(n, n, m);
    std::vector<double> tz, tf, ratio;
    unsigned int dz = 0;
    for (int r = 0; r < runs; ++r) {
      const double z = bench_timeit([&] {
        for (int i = 0; i < n; ++i)
          for (int j = 0; j < n; ++j) a.Vset_from_ext(i, j, e[(size_t)i * n + j]);
        // Refilling a just before this call means every repeat sees the same matrix, whatever the
        // determinant routine leaves in it.
        dz = a.Vdet_to_ext();
      });
      tz.push_back(z);
#ifdef ZELK_HAVE_FLINT
      nmod_mat_t fm;
      nmod_mat_init(fm, n, n, kPrime);
      mp_limb_t df = 0;
      const double t = bench_timeit([&] {
        for (int i = 0; i < n; ++i)
          for (int j = 0; j < n; ++j) nmod_mat_entry(fm, i, j) = e[(size_t)i * n + j];
        df = nmod_mat_det(fm);
      });
      nmod_mat_clear(fm);
      tf.push_back(t);
      ratio.push_back(z / t);
      if (df != dz) {
        fprintf(stderr, "determinant of order %d: zelk and FLINT differ\n", n);
        return false;
      }
#endif
    }
    report("det", n, tz, tf, ratio);
  }
  // Reached when no comparison has failed; without FLINT nothing is compared and the result is
  // simply true.
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 5;
  // The bound i + 1 < argc means a final -n without a value is ignored and the default of 5 stays.
  // A value that is not a number reads as 0 and is raised to 1 below.
  for (int i = 1; i + 1 < argc; ++i)
    if (!strcmp(argv[i], "-n")) runs = atoi(argv[++i]);
  if (runs < 1) runs = 1;
  t_modscalar1<unsigned int> m;
  m.setN(kPrime);
  // The fixed seed gives the same operands on every invocation. All rows draw from this one stream
  // in sequence, so adding or reordering rows changes the operands of those after them.
  std::mt19937_64 rng(30);
  printf("load %.1f, p = %u, %d runs a row; times in ms, zelk/FLINT as least / median / largest\n",
         bench_loadavg(), kPrime, runs);
  printf("%-8s %7s %12s %12s %22s\n", "row", "degree", "zelk", "FLINT", "ratio");
  for (int d : {10, 50, 100, 1000, 10000, 100000}) {
    std::vector<unsigned long long> ca(d + 1), cb(d + 1);
    for (int i = 0; i <= d; ++i) ca[i] = rng() % kPrime, cb[i] = rng() % kPrime;
    // Nonzero leading coefficients keep both degrees at exactly d, so the product has degree 2d
    // modulo a prime.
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
        // For the square the same operand is passed twice, which lets FLINT see that both are one
        // polynomial. The result stays in fr for the check after the runs.
        const double f = bench_timeit([&] { nmod_poly_mul(fr, fa, square ? fa : fb); });
        tf.push_back(f);
        ratio.push_back(z / f);
#endif
      }
      // The timed results are local to the lambda, so the product is computed again here for
      // comparison with fr.
      const t_poly p = square ? a.sqr() : a * b;
#ifdef ZELK_HAVE_FLINT
      // Degrees are compared first, since a longer FLINT result would otherwise agree on every
      // coefficient the loop looks at.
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
  // The rows continue from the generator's current state, and a mismatch in them becomes exit
  // status 1.
  return algebra_rows(runs, m, rng) ? 0 : 1;
}
