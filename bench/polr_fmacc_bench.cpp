// Fused products dest += x*y of numeric polynomials in one variable, side by
// side with FLINT, GMP integer coefficients on both sides:
//   dense N       the dense kernel on two N-cell polynomials, against
//                 fmpz_poly_mul
//   runs N+M      the sparse dispatch on two runs of N and M terms (the path
//                 for two runs up to 2000 terms together, the list walk above),
//                 against fmpz_mpoly_mul in one variable
//   run1 N*M      a run of N terms times M terms with gaps (the path for one run)
//   gaps N*M      both operands with gaps (the list walk)
// Coefficients are random 60-bit integers (both signs), drawn once per row.
// Each run of a row times zelk and then FLINT on the same operands in the same
// process, one after the other; a measurement repeats the product until it
// takes 50 ms at least and reports the time of one product. zelk's product
// goes into a fresh empty destination that is released outside the timing,
// FLINT's into the same result object each time. The ratio zelk/FLINT is taken
// per run: the least and the median over the runs are reported. Each zelk
// result is checked coefficient by coefficient against FLINT's, outside the
// timing. The load average is printed with every row. Run it on one core
// (taskset -c N): neither side starts threads here.
//
// Usage: polr_fmacc_bench [-n runs]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>
#include "bench_clock.h"
#include "polynomials/polrd.h"
#include "polynomials/polrd_fmacc.h"
#include "polynomials/polrs.h"
#include "polynomials/polrs_fmacc.h"
#include "runtime/objects/objects.h"
#ifdef ZELK_HAVE_FLINT
#include <flint/flint.h>
#include <flint/fmpz.h>
#include <flint/fmpz_mpoly.h>
#include <flint/fmpz_poly.h>
#endif

namespace {

struct t_row {
  std::string name;
  char shape;  // 'd' dense, 's' sparse
  std::vector<int> dx, dy;  // degrees (sparse rows) or one range each (dense: dx = {0..n-1})
};

// Random signed 60-bit values, one per degree.
void draw(std::mt19937_64& g, mpz_t v) {
  mpz_set_ui(v, g() >> 4);
  if (g() & 1) mpz_neg(v, v);
}

std::string hex(const __mpz_struct* v) {
  std::string s(mpz_sizeinbase(v, 16) + 2, '\0');
  mpz_get_str(s.data(), 16, v);
  s.resize(strlen(s.c_str()));
  return s;
}

std::vector<int> run(int lo, int n) {
  std::vector<int> d;
  for (int i = 0; i < n; ++i) d.push_back(lo + i);
  return d;
}
std::vector<int> gaps(std::mt19937_64& g, int n) {
  std::vector<int> d;
  int k = 0;
  for (int i = 0; i < n; ++i) d.push_back(k += 1 + (int)(g() % 3));
  return d;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 7;
  for (int i = 1; i < argc; ++i)
    if (!strcmp(argv[i], "-n") && i + 1 < argc) runs = std::max(1, atoi(argv[++i]));
  t_cctx ctx;
  t_cctx::setLocalCctx(&ctx);
  t_variable* var = new t_variable("x");
  std::mt19937_64 g(69);

  std::vector<t_row> rows;
  for (int n : {300, 1000, 3000}) rows.push_back({"dense " + std::to_string(n), 'd', run(0, n), run(0, n)});
  rows.push_back({"runs 1000+1000", 's', run(0, 1000), run(0, 1000)});
  rows.push_back({"runs 1001+1000", 's', run(0, 1001), run(0, 1000)});
  rows.push_back({"runs 3000+3000", 's', run(0, 3000), run(0, 3000)});
  rows.push_back({"run1 500*1500", 's', run(0, 500), gaps(g, 1500)});
  rows.push_back({"gaps 1000*1000", 's', gaps(g, 1000), gaps(g, 1000)});
  rows.push_back({"gaps 1001*1000", 's', gaps(g, 1001), gaps(g, 1000)});
  rows.push_back({"gaps 3000*3000", 's', gaps(g, 3000), gaps(g, 3000)});

  printf("# zelk multiply-accumulate on one variable, GMP integers, 1 thread each side, %d runs\n", runs);
  printf("# %-16s %12s %12s %9s %9s %8s %s\n", "row", "zelk(ms)", "flint(ms)", "min", "median", "load", "check");
  mpz_t v;
  mpz_init(v);
  for (const t_row& r : rows) {
    // the operands, with the same values on both sides
    std::vector<__mpz_struct> cx(r.dx.size()), cy(r.dy.size());
    for (auto& c : cx) mpz_init(&c), draw(g, &c);
    for (auto& c : cy) mpz_init(&c), draw(g, &c);
    t_polrdintmp ddx, ddy;
    t_polrsintmp sx, sy;
    if (r.shape == 'd') {
      ddx.init_set(var, r.dx.front(), r.dx.back());
      ddy.init_set(var, r.dy.front(), r.dy.back());
      for (size_t i = 0; i < cx.size(); ++i) mpz_init_set(*ddx.getcoef(r.dx[i]), &cx[i]);
      for (size_t i = 0; i < cy.size(); ++i) mpz_init_set(*ddy.getcoef(r.dy[i]), &cy[i]);
    } else {
      auto build = [&](t_polrsintmp& p, const std::vector<int>& d, std::vector<__mpz_struct>& c) {
        p.init_set(var, d.back(), (uint32_t)d.size());
        polrs_node_t<__mpz_struct[1]>* last = nullptr;
        for (size_t i = 0; i < d.size(); ++i) {
          last = p.insertnext(d[i], last);
          mpz_init_set(last->c, &c[i]);
        }
      };
      build(sx, r.dx, cx), build(sy, r.dy, cy);
    }
    // zelk's product into a fresh destination, returned for the check
    auto zelk = [&](std::vector<std::pair<int, std::string>>* out) {
      if (r.shape == 'd') {
        t_polrdintmp d;
        d.setempty();
        polr_fmaccnotr_polr_polr_same(d, ddx, ddy, 0);
        if (out)
          for (auto it = d.getiter(); it.end(); it.next())
            if (mpz_sgn(*it.getcoef())) out->push_back({it.getdegree(), hex(*it.getcoef())});
        d.clear();
      } else {
        t_polrsintmp d;
        d.init_set(var, 0, 0);
        polr_fmaccnotr_polr_polr_same(d, sx, sy, 0);
        if (out)
          for (auto it = d.getiter(); it.end(); it.next())
            out->push_back({it.getdegree(), hex(*it.getcoef())});
        d.clear();
      }
    };
#ifdef ZELK_HAVE_FLINT
    fmpz_poly_t fa, fb, fr;
    fmpz_mpoly_ctx_t mctx;
    fmpz_mpoly_t ma, mb, mr;
    fmpz_t f;
    fmpz_init(f);
    fmpz_poly_init(fa), fmpz_poly_init(fb), fmpz_poly_init(fr);
    fmpz_mpoly_ctx_init(mctx, 1, ORD_LEX);
    fmpz_mpoly_init(ma, mctx), fmpz_mpoly_init(mb, mctx), fmpz_mpoly_init(mr, mctx);
    for (size_t i = 0; i < cx.size(); ++i) {
      fmpz_set_mpz(f, &cx[i]);
      if (r.shape == 'd') fmpz_poly_set_coeff_fmpz(fa, r.dx[i], f);
      else {
        ulong e = (ulong)r.dx[i];
        fmpz_mpoly_set_coeff_fmpz_ui(ma, f, &e, mctx);
      }
    }
    for (size_t i = 0; i < cy.size(); ++i) {
      fmpz_set_mpz(f, &cy[i]);
      if (r.shape == 'd') fmpz_poly_set_coeff_fmpz(fb, r.dy[i], f);
      else {
        ulong e = (ulong)r.dy[i];
        fmpz_mpoly_set_coeff_fmpz_ui(mb, f, &e, mctx);
      }
    }
    auto flint = [&] {
      if (r.shape == 'd') fmpz_poly_mul(fr, fa, fb);
      else fmpz_mpoly_mul(mr, ma, mb, mctx);
    };
    // the check: zelk's terms against FLINT's
    std::vector<std::pair<int, std::string>> zt, ft;
    zelk(&zt);
    flint();
    if (r.shape == 'd') {
      for (slong k = 0; k < fmpz_poly_length(fr); ++k) {
        fmpz_poly_get_coeff_fmpz(f, fr, k);
        if (!fmpz_is_zero(f)) {
          fmpz_get_mpz(v, f);
          ft.push_back({(int)k, hex(v)});
        }
      }
    } else {
      for (slong k = fmpz_mpoly_length(mr, mctx) - 1; k >= 0; --k) {
        ulong e;
        fmpz_mpoly_get_term_exp_ui(&e, mr, k, mctx);
        fmpz_mpoly_get_term_coeff_fmpz(f, mr, k, mctx);
        fmpz_get_mpz(v, f);
        ft.push_back({(int)e, hex(v)});
      }
    }
    const bool same = zt == ft;
    std::vector<double> tz, tf, ratio;
    for (int k = 0; k < runs; ++k) {
      tz.push_back(bench_timeit([&] { zelk(nullptr); }));
      tf.push_back(bench_timeit(flint));
      ratio.push_back(tz.back() / tf.back());
    }
    std::sort(tz.begin(), tz.end()), std::sort(tf.begin(), tf.end()), std::sort(ratio.begin(), ratio.end());
    printf("  %-16s %12.3f %12.3f %9.2f %9.2f %8.2f %s (%zu terms)\n", r.name.c_str(), tz[runs / 2] * 1e3,
           tf[runs / 2] * 1e3, ratio.front(), ratio[runs / 2], bench_loadavg(), same ? "equal" : "DIFFER", ft.size());
    fmpz_poly_clear(fa), fmpz_poly_clear(fb), fmpz_poly_clear(fr);
    fmpz_mpoly_clear(ma, mctx), fmpz_mpoly_clear(mb, mctx), fmpz_mpoly_clear(mr, mctx);
    fmpz_mpoly_ctx_clear(mctx);
    fmpz_clear(f);
#else
    std::vector<double> tz;
    for (int k = 0; k < runs; ++k) tz.push_back(bench_timeit([&] { zelk(nullptr); }));
    std::sort(tz.begin(), tz.end());
    printf("  %-16s %12.3f %12s %9s %9s %8.2f no FLINT\n", r.name.c_str(), tz[runs / 2] * 1e3, "-", "-", "-", bench_loadavg());
#endif
    if (r.shape == 'd') ddx.clear(), ddy.clear();
    else sx.clear(), sy.clear();
    for (auto& c : cx) mpz_clear(&c);
    for (auto& c : cy) mpz_clear(&c);
  }
  mpz_clear(v);
  delete var;
  return 0;
}
