// Numeric roots and isolating intervals through the table: the exact real
// path of the integer and rational kinds (the interval entry it reads replaced
// by one returning fixed intervals, which checks the width asked for and the
// midpoint and radius arithmetic), the series polynomials answering as the
// kind they convert to, the enclosure of floating coefficients in MPFR
// intervals and the isolation over them, the complex finder reached through
// the table, and the limits
// of the double root finders. Run in a child of a started kernel.
#include <gtest/gtest.h>
#include <gmp.h>
#include <gmpxx.h>
#include <mpfr.h>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "numbers/mp/mp.h"
#include "numbers/mpq_testing.h"
#include "numeric/roots/polr_roots.h"
#include "numeric/arrays/tableau.h"
#include "polynomials/polr_bridge.h"
#include "polynomials/polr_convert.h"
#include "polynomials/polr_monomial.h"
#include "runtime/objects/objects.h"
#include "runtime/standin.h"
#include "series/values/values.h"
#include "series/recpoly/recpoly.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"
#include "startup/zlk_startup.h"

namespace {

typedef std::vector<long> t_c;  // from degree 0 up
coef integers(t_variable* v, const t_c& c) {
  t_polrdintmp p;
  p.init_set0(v, 0, (int)c.size() - 1);
  for (size_t d = 0; d < c.size(); ++d) mpz_set_si(*p.getcoef((int)d), c[d]);
  coef r = coef_zero();
  polrdimm_castcoef_an(r, BH_POLRDINTMP, &p);
  return r;
}
coef rationals(t_variable* v, const t_c& c) {
  t_polrdratmp p;
  p.init_set0(v, 0, (int)c.size() - 1);
  for (size_t d = 0; d < c.size(); ++d) mpq_set_si(*p.getcoef((int)d), c[d], 1);
  coef r = coef_zero();
  polrdimm_castcoef_an(r, BH_POLRDRATMP, &p);
  return r;
}

// The interval entry in place of the real one: records the width and the
// kind it was asked for, answers with the intervals of g_given.
struct t_given {
  std::vector<std::pair<mpq_class, mpq_class>> intervals;
  double width = -7;
  int kind = -1;
} g_given;
int given_intervals(t_cctx*, const coef* c, bool, t_idcommon*& out, double width) {
  g_given.width = width;
  g_given.kind = c->flag;
  const int n = (int)g_given.intervals.size();
  if (!n) {
    out = new t_constante(nullptr, coef_zero());
    return 0;
  }
  t_tableau* t = creeinit_tab2D(1, 2, 1, n);
  for (int i = 0; i < n; ++i) {
    init_elt_tab_idc(t, new t_constante(nullptr, coef_test_rational(g_given.intervals[i].first)), i);
    init_elt_tab_idc(t, new t_constante(nullptr, coef_test_rational(g_given.intervals[i].second)), i + n);
  }
  out = t;
  return n;
}

mpq_class valueof(const t_idcommon* id) {
  const coef& c = static_cast<const t_constante*>(id)->getcoef();
  if (const auto v = coef_test_exact(c)) return *v;
  child_fail(50, "a value of kind " + std::to_string((int)c.flag));
}
void release(t_idcommon*& o) {
  if (o) o->Vdelete();
  o = nullptr;
}

void check_exact_path(t_cctx* ctx, t_variable* x) {
  t_coef_vtable* t = g_zlk_coef_vtable;
  auto* saved27 = t[BH_POLRDINTMP].roots_interval_coef;
  auto* saved34 = t[BH_POLRDRATMP].roots_interval_coef;
  t[BH_POLRDINTMP].roots_interval_coef = given_intervals;
  t[BH_POLRDRATMP].roots_interval_coef = given_intervals;
  typedef std::pair<mpq_class, mpq_class> I;
  struct {
    std::vector<I> intervals;
    int limit;
    double width;  // asked of the interval entry
  } const rows[] = {
      {{I(mpq_class(1, 4), mpq_class(3, 4)), I(-2, -1)}, 1, 6e-16},
      {{I(mpq_class(-5, 3), mpq_class(-5, 3))}, 3, 2e-16},
      {{I(0, 0), I(mpq_class(7, 2), 4), I(-1, mpq_class(-1, 8))}, 0, 0.0},
      {{I(10, 11)}, -4, 0.0},
      {{}, 1, 6e-16},  // no real root: three null outputs
  };
  const t_c poly = {-2, 0, 1};
  for (auto& r : rows)
    for (bool rational_kind : {false, true})
      for (int form : {0, 1, 2}) {  // the numeric polynomial, polplein, polynome
        g_given = t_given();
        g_given.intervals = r.intervals;
        if (rational_kind && form) continue;
        coef c = rational_kind ? rationals(x, poly) : integers(x, poly);
        if (form) {
          coef s = coef_zero();
          if (form == 1) polr_convert_to_coef(s, coef2type<t_polrdintmp>(c));
          else {
            t_polrsintmp q;
            polrsimm_pleintocreu(q, coef2type<t_polrdintmp>(c));
            polr_convert_to_coef(s, q);
            q.clear();
          }
          annulcoef(&c);
          c = s;
        }
        t_idcommon *roots = nullptr, *radii = nullptr, *flags = nullptr;
        const int n = coef_rec(c).roots_num_coef(ctx, &c, true, r.limit, roots, radii, flags);
        const std::string at = "limit " + std::to_string(r.limit) + " form " + std::to_string(form) +
                               (rational_kind ? " rational" : " integer");
        const int want_kind = rational_kind && !form ? BH_POLRDRATMP : BH_POLRDINTMP;
        if (n != (int)r.intervals.size() || g_given.width != r.width || g_given.kind != want_kind)
          child_fail(51, at + ": count " + std::to_string(n) + " width " + std::to_string(g_given.width) +
                             " kind " + std::to_string(g_given.kind));
        if (!n) {
          if (roots || radii || flags) child_fail(52, at + ": outputs for no root");
        } else {
          auto *tr = dynamic_cast<t_tableau*>(roots), *te = dynamic_cast<t_tableau*>(radii),
               *tf = dynamic_cast<t_tableau*>(flags);
          if (!tr || !te || !tf || tr->getSize() != n || te->getSize() != n || tf->getSize() != n)
            child_fail(53, at + ": arrays");
          for (int i = 0; i < n; ++i) {
            const I& iv = r.intervals[i];
            const mpq_class mid = (iv.first + iv.second) / 2;
            if (valueof(tr->getid(i)) != mid || valueof(te->getid(i)) != iv.second - mid ||
                valueof(tf->getid(i)) != 0)
              child_fail(54, at + ": root " + std::to_string(i) + " " + valueof(tr->getid(i)).get_str());
          }
        }
        release(roots), release(radii), release(flags);
        annulcoef(&c);
      }
  t[BH_POLRDINTMP].roots_interval_coef = saved27;
  t[BH_POLRDRATMP].roots_interval_coef = saved34;
}

// Each floating coefficient inside its MPFR interval, both bounds as close as
// the precision allows.
template <class P>
void check_enclosure(t_variable* x, const std::vector<double>& values) {
  P p;
  p.init_set(x, 0, (int)values.size() - 1);
  for (size_t d = 0; d < values.size(); ++d) {
    auto& c = *p.getcoef((int)d);
    typedef typename P::elem_t T;
    if constexpr (std::is_same_v<T, double>) c = values[d];
    else if constexpr (std::is_same_v<T, t_dbiasinterval>) c = {values[d], std::nextafter(values[d], INFINITY)};
    else mpfr_init2(c, 200), mpfr_set_d(c, values[d], MPFR_RNDN), mpfr_div_ui(c, c, 3, MPFR_RNDN);
  }
  t_polrdintfpmp q;
  polrdintfpmp_enclose(q, p);
  if (q.getdegreemin() != 0 || q.getdegreemax() != (int)values.size() - 1) child_fail(60, "enclosure degrees");
  for (size_t d = 0; d < values.size(); ++d) {
    const t_intfpmp& e = *q.getcoef((int)d);
    auto& c = *p.getcoef((int)d);
    typedef typename P::elem_t T;
    bool inside;
    if constexpr (std::is_same_v<T, double>) inside = mpfr_cmp_d(e.inf, c) == 0 && mpfr_cmp_d(e.sup, c) == 0;
    else if constexpr (std::is_same_v<T, t_dbiasinterval>)
      inside = mpfr_cmp_d(e.inf, c.inf) == 0 && mpfr_cmp_d(e.sup, c.sup) == 0;
    else {
      // c rounded down and up to the interval's precision
      mpfr_t lo, hi;
      mpfr_init2(lo, mpfr_get_prec(e.inf)), mpfr_init2(hi, mpfr_get_prec(e.sup));
      mpfr_set(lo, c, MPFR_RNDD), mpfr_set(hi, c, MPFR_RNDU);
      inside = mpfr_equal_p(lo, e.inf) && mpfr_equal_p(hi, e.sup) && mpfr_cmp(e.inf, c) <= 0 &&
               mpfr_cmp(e.sup, c) >= 0;
      mpfr_clears(lo, hi, nullptr);
    }
    if (!inside) child_fail(61, "enclosure of degree " + std::to_string(d) + " kind " + std::to_string(P::kind));
  }
  q.clear(), p.clear();
}

void check_standins_and_helpers(t_cctx* ctx, t_variable* x) {
  double v = 0;
  getvalmax(v);
  if (v != DBL_MAX || v != 1.7976931348623157e308) child_fail(70, "getvalmax");
  getvalmin(v);
  if (v != DBL_MIN || v != 2.2250738585072014e-308) child_fail(71, "getvalmin");
  t_intfpmp i;
  mpfr_init2(i.inf, 77), mpfr_init2(i.sup, 90);
  if (get_prec(i) != 77) child_fail(72, "get_prec");
  mpfr_clear(i.inf), mpfr_clear(i.sup);
  // the complex path (flag clear) runs the complex finder: two roots and
  // their three answer arrays, no error
  coef c = integers(x, {-2, 0, 1});
  t_idcommon *r1 = nullptr, *r2 = nullptr, *r3 = nullptr;
  int n = coef_rec(c).roots_num_coef(ctx, &c, false, 0, r1, r2, r3);
  if (zlk_errorflag() || n != 2 || !r1 || !r2 || !r3) child_fail(73, "complex path");
  release(r1), release(r2), release(r3);
  annulcoef(&c);
}

// The floating kinds and a series polynomial over doubles: x^2 - 2 gives two
// intervals of the asked width, the negative root first, around -sqrt 2 and
// sqrt 2.
double dbl(const t_idcommon* id) {
  coef c = static_cast<const t_constante*>(id)->getcoef();
  return c.flag == BH_ZERO ? 0.0 : coef_rec(c).coef2dbl(&c);
}
template <class P>
coef twominus(t_variable* x) {
  P p;
  p.init_set(x, 0, 2);
  const double v[3] = {-2, 0, 1};
  for (int d = 0; d < 3; ++d) {
    auto& c = *p.getcoef(d);
    typedef typename P::elem_t T;
    if constexpr (std::is_same_v<T, double>) c = v[d];
    else if constexpr (std::is_same_v<T, t_dbiasinterval>) c = {v[d], v[d]};
    else mpfr_init2(c, 64), mpfr_set_d(c, v[d], MPFR_RNDN);
  }
  coef r = coef_zero();
  polrdimm_castcoef_an(r, P::kind, &p);
  return r;
}
void check_interval_path(t_cctx* ctx, t_variable* x) {
  coef cases[] = {twominus<t_polrddbl>(x), twominus<t_polrdquad>(x), twominus<t_polrdfpmp>(x),
                  twominus<t_polrdintdbl>(x), coef_zero()};
  polr_convert_to_coef(cases[4], coef2type<t_polrddbl>(cases[0]));
  const double s = std::sqrt(2.0), w = 1e-6;
  for (coef& c : cases) {
    t_idcommon* r = nullptr;
    const int n = coef_rec(c).roots_interval_coef(ctx, &c, true, r, w);
    auto* t = dynamic_cast<t_tableau*>(r);
    const std::string at = "kind " + std::to_string((int)c.flag);
    if (n != 2 || !t || t->getSize() != 4) child_fail(75, at + ": count " + std::to_string(n));
    const double lo1 = dbl(t->getid(0)), lo2 = dbl(t->getid(1)), hi1 = dbl(t->getid(2)), hi2 = dbl(t->getid(3));
    if (!(lo1 <= -s && -s <= hi1 && hi1 - lo1 <= w && lo2 <= s && s <= hi2 && hi2 - lo2 <= w))
      child_fail(76, at + ": intervals");
    release(r);
    annulcoef(&c);
  }
}

void check_roots(const char* home) {
  child_start_kernel(home, false);
  t_cctx* ctx = t_cctx::getLocalCctx();
  ctx->setModenum(NUMRATMP);
  t_variable x("x");
  check_exact_path(ctx, &x);
  check_enclosure<t_polrddbl>(&x, {-2, 0.1, 1e300, -3e-310});
  check_enclosure<t_polrdquad>(&x, {1, -0.3});
  check_enclosure<t_polrdfpmp>(&x, {1, -0.3, 7});
  check_enclosure<t_polrdintdbl>(&x, {1, -0.3, 5e-324});
  check_standins_and_helpers(ctx, &x);
  ctx->setModenum(NUMDBL);
  check_interval_path(ctx, &x);
  exit(0);
}

}  // namespace

TEST(PolrRootsStartupDeathTest, ExactRealPathSeriesFormsAndEnclosures) { expect_child_passes(check_roots); }
