// The exponential and the real powers of numeric polynomials as the started
// kernel's table holds them: values, the kinds the results narrow to, exact
// degree tests of exact exponents, and the errors that give the zero
// coefficient. Run in a child: start-up is once per process.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "numbers/machine/machine.h"
#include "numbers/mpfr/mpfr.h"
#include "numbers/mp/mp.h"
#include "polynomials/polr_convert.h"
#include "polynomials/polr_fmacc_testing.h"
#include "polynomials/polr_register.h"
#include "runtime/standin.h"
#include "runtime/errors/errors.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"
#include "startup/zlk_startup.h"

namespace {


typedef std::map<int, double> t_dterms;

// The real dense or sparse polynomial of class P from (degree, value) terms,
// held under P's own kind whatever its values.
template <class P>
coef make(t_variable* v, const t_dterms& t) {
  P p;
  typedef typename P::elem_t T;
  auto set = [](T& c, double x) {
    if constexpr (std::is_same_v<T, double>) c = x;
    else if constexpr (std::is_same_v<T, complexe>) c = complexe{x, 0};
    else if constexpr (std::is_same_v<T, __mpz_struct[1]>) mpz_init_set_si(c, (long)x);
    else if constexpr (std::is_same_v<T, __mpq_struct[1]>) mpq_init(c), mpq_set_d(c, x);
    else if constexpr (std::is_same_v<T, __mpfr_struct[1]>) mpfr_init2(c, 80), mpfr_set_d(c, x, MPFR_RNDN);
  };
  if constexpr (polr_isdense<P>) {
    p.init_set(v, t.begin()->first, t.rbegin()->first);
    for (int d = t.begin()->first; d <= t.rbegin()->first; ++d) set(*p.getcoef(d), t.count(d) ? t.at(d) : 0.0);
  } else {
    p.init_set(v, t.rbegin()->first, (uint32_t)t.size());
    typename P::node_t* last = nullptr;
    for (auto& [d, x] : t) set((last = p.insertnext(d, last))->c, x);
  }
  coef c = coef_zero();
  polrdimm_castcoef_an(c, P::kind, &p);
  return c;
}

// The value of a result as terms, zero cells left out; a number is degree 0.
template <class P>
void readterms(const coef& c, t_dterms& t) {
  for (auto it = coef2type<P>(c).getiter(); it.end(); it.next()) {
    double x;
    polr_convertelem(x, *it.getcoef());
    if (x != 0) t[it.getdegree()] = x;
  }
}
t_dterms terms(const coef& c) {
  t_dterms t;
  switch (c.flag) {
    case BH_ZERO: break;
    case BH_POLRDDBL: readterms<t_polrddbl>(c, t); break;
    case BH_POLRDINTMP: readterms<t_polrdintmp>(c, t); break;
    case BH_POLRDRATMP: readterms<t_polrdratmp>(c, t); break;
    case BH_POLRDFPMP: readterms<t_polrdfpmp>(c, t); break;
    case BH_POLRSDBL: readterms<t_polrsdbl>(c, t); break;
    case BH_POLRSINTMP: readterms<t_polrsintmp>(c, t); break;
    case BH_POLRSRATMP: readterms<t_polrsratmp>(c, t); break;
    default: t[0] = coef2dbl(c);
  }
  return t;
}
bool near(const t_dterms& a, const t_dterms& b) {
  if (a.size() != b.size()) return false;
  for (auto& [d, x] : a)
    if (!b.count(d) || std::fabs(x - b.at(d)) > 1e-15 * std::max(1.0, std::fabs(x))) return false;
  return true;
}
std::string show(const t_dterms& t) {
  std::string s;
  for (auto& [d, x] : t) s += " " + std::to_string(d) + ":" + std::to_string(x);
  return s;
}

enum eBase { D25, I27, Q34, F30, S35, S37 };
coef base(eBase k, t_variable* v, const t_dterms& t) {
  switch (k) {
    case D25: return make<t_polrddbl>(v, t);
    case I27: return make<t_polrdintmp>(v, t);
    case Q34: return make<t_polrdratmp>(v, t);
    case F30: return make<t_polrdfpmp>(v, t);
    case S35: return make<t_polrsdbl>(v, t);
    case S37: return make<t_polrsintmp>(v, t);
  }
  exit(90);
}

void check_powers(const char* home) {
  t_cctx* ctx = child_started_cctx(home);
  t_variable x("x");
  struct {
    eBase b;
    t_dterms t;
    coef (*expo)();
    int order;  // -100: x not truncated
    int err;    // expected run-time error, 0 none
    int kind;   // kind of the result
    t_dterms want;
  } const cases[] = {
      // monomials: no truncation asked
      {D25, {{2, 4}}, [] { return doublcoef(0.5); }, -100, 0, BH_POLRDDBL, {{1, 2}}},
      {D25, {{2, 4}}, [] { return doublcoef(-0.5); }, -100, 0, BH_POLRDDBL, {{-1, 0.5}}},
      {D25, {{3, 3}}, [] { return doublcoef(0.5); }, 4, 175, BH_ZERO, {}},
      // series within the order, or 172 without one
      {D25, {{0, 1}, {1, 1}}, [] { return doublcoef(0.5); }, 4, 0, BH_POLRDDBL,
       {{0, 1}, {1, 0.5}, {2, -0.125}, {3, 0.0625}, {4, -0.0390625}}},
      {D25, {{0, 1}, {1, 1}}, [] { return doublcoef(0.5); }, -100, 172, BH_ZERO, {}},
      {D25, {{1, 1}, {2, 1}}, [] { return doublcoef(0.5); }, 4, 175, BH_ZERO, {}},
      {D25, {{2, 1}, {3, 1}}, [] { return doublcoef(2.5); }, 4, 0, BH_ZERO, {}},
      {D25, {{90, 1}, {91, 1}}, [] { return doublcoef(0.7); }, 100, 175, BH_ZERO, {}},
      {D25, {{-1, 1}, {0, 1}}, [] { return doublcoef(-1); }, 4, 0, BH_POLRDDBL, {{1, 1}, {2, -1}, {3, 1}, {4, -1}}},
      {D25, {{0, 1}, {1, 1}}, [] { return doublcoef(0.5); }, 0, 0, BH_DBL, {{0, 1}}},
      // a natural exponent gives the complete power
      {F30, {{0, 1}, {1, 1}}, [] { return fpmp_int2coef(2); }, 1, 0, BH_POLRDFPMP, {{0, 1}, {1, 2}, {2, 1}}},
      // GMP bases: exact under an exact exponent when the lowest coefficient is 1
      {I27, {{0, 1}, {1, 1}}, [] { return ratmp_numden2coef(1, 2); }, 4, 0, BH_POLRDRATMP,
       {{0, 1}, {1, 0.5}, {2, -0.125}, {3, 0.0625}, {4, -5.0 / 128}}},
      {I27, {{0, 4}, {1, 1}}, [] { return ratmp_numden2coef(1, 2); }, 2, 0, BH_POLRDDBL,
       {{0, 2}, {1, 0.25}, {2, -0.015625}}},
      {I27, {{0, 2}, {1, 1}}, [] { return intmp_int2coef(-1); }, 3, 0, BH_POLRDRATMP,
       {{0, 0.5}, {1, -0.25}, {2, 0.125}, {3, -0.0625}}},
      {I27, {{0, 1}, {1, 1}}, [] { return intmp_int2coef(-1); }, 3, 0, BH_POLRDINTMP,
       {{0, 1}, {1, -1}, {2, 1}, {3, -1}}},
      // 49 * (1/49) is exactly 1: (x^49 + x^50)^(1/49) = x + x^2/49 - 24x^3/2401
      {I27, {{49, 1}, {50, 1}}, [] { return ratmp_numden2coef(1, 49); }, 3, 0, BH_POLRDRATMP,
       {{1, 1}, {2, 1.0 / 49}, {3, -24.0 / 2401}}},
      {I27, {{3, 3}}, [] { return ratmp_numden2coef(1, 2); }, 4, 175, BH_ZERO, {}},
      // a zero lowest cell is trimmed first; an empty base is 0, or 302
      {I27, {{0, 0}, {1, 1}, {2, 1}}, [] { return intmp_int2coef(-1); }, 3, 0, BH_POLRDINTMP,
       {{-1, 1}, {0, -1}, {1, 1}, {2, -1}, {3, 1}}},
      {Q34, {{0, 0}, {1, 0}}, [] { return intmp_int2coef(-1); }, 3, 302, BH_ZERO, {}},
      {Q34, {{0, 0}, {1, 0}}, [] { return ratmp_numden2coef(1, 2); }, 3, 0, BH_ZERO, {}},
      // sparse: no node for a zero degree
      {S35, {{0, 1}, {2, 1}}, [] { return doublcoef(0.5); }, 4, 0, BH_POLRSDBL, {{0, 1}, {2, 0.5}, {4, -0.125}}},
      {S35, {{1, 2}, {3, 1}}, [] { return doublcoef(3); }, 1, 0, BH_POLRSDBL, {{3, 8}, {5, 12}, {7, 6}, {9, 1}}},
      {S35, {{2, 1}, {3, 1}}, [] { return doublcoef(-1); }, 2, 0, BH_POLRSDBL,
       {{-2, 1}, {-1, -1}, {0, 1}, {1, -1}, {2, 1}}},
      {S37, {{0, 1}, {1, 2}}, [] { return intmp_int2coef(-1); }, 3, 0, BH_POLRSINTMP,
       {{0, 1}, {1, -2}, {2, 4}, {3, -8}}},
  };
  int row = 0;
  for (auto& c : cases) {
    ++row;
    std::unique_ptr<t_trunc> tr;
    if (c.order != -100) tr.reset(new t_trunc(*ctx, &x, c.order));
    for (int keep : {1, 0}) {
      coef a = base(c.b, &x, c.t), ex = c.expo();
      const int k = (unsigned char)a.flag;
      coef r = coef_zero();
      auto run = [&] { r = coef_rec(a).power_real[(unsigned char)ex.flag](&a, keep, &ex); };
      const bool reported = c.err ? raises(c.err, run) : quiet(run);
      if (!reported || r.flag != c.kind || !near(terms(r), c.want)) {
        fprintf(stderr, "row %d: reported %d kind %d%s\n", row, (int)reported, (int)r.flag, show(terms(r)).c_str());
        exit(10);
      }
      if (keep ? a.flag != k : a.flag != BH_ZERO) exit(11);
      annulcoef(&r), annulcoef(&ex);
      if (keep) annulcoef(&a);
    }
  }
  exit(0);
}
TEST(PolrPowrealStartupDeathTest, RealPowersThroughTheTable) { expect_child_passes(check_powers); }

// exp of a GMP integer polynomial: exact rationals without a constant term,
// doubles with one; the whole range [0, N] kept; 172, 173 and a negative
// budget give zero.
void check_exp(const char* home) {
  t_cctx* ctx = child_started_cctx(home);
  t_variable x("x");
  const double e = std::exp(1.0);
  struct {
    t_dterms t;
    int order;
    int err, kind, len;
    t_dterms want;
  } const cases[] = {
      {{{0, 1}, {1, 1}}, 2, 0, BH_POLRDDBL, 3, {{0, e}, {1, e}, {2, e / 2}}},
      {{{1, 1}}, 3, 0, BH_POLRDRATMP, 4, {{0, 1}, {1, 1}, {2, 0.5}, {3, 1.0 / 6}}},
      {{{1, 1}}, 1, 0, BH_POLRDINTMP, 2, {{0, 1}, {1, 1}}},
      {{{5, 1}}, 3, 0, BH_POLRDINTMP, 4, {{0, 1}}},
      {{{2, 1}}, 3, 0, BH_POLRDINTMP, 4, {{0, 1}, {2, 1}}},
      {{{1, 1}}, 0, 0, BH_INTMP, 0, {{0, 1}}},
      {{{0, 1}, {1, 1}}, -1, 0, BH_ZERO, 0, {}},
      {{{0, 1}, {1, 1}}, -100, 172, BH_ZERO, 0, {}},
      {{{-1, 1}, {1, 1}}, 3, 173, BH_ZERO, 0, {}},
  };
  int row = 0;
  for (auto& c : cases) {
    ++row;
    std::unique_ptr<t_trunc> tr;
    if (c.order != -100) tr.reset(new t_trunc(*ctx, &x, c.order));
    coef a = make<t_polrdintmp>(&x, c.t);
    coef r = coef_zero();
    auto run = [&] { r = coef_rec(a).exp(ctx, &a, 0); };
    const bool reported = c.err ? raises(c.err, run) : quiet(run);
    int len = 0;
    if (r.flag == BH_POLRDDBL) len = coef2type<t_polrddbl>(r).getlen();
    if (r.flag == BH_POLRDRATMP) len = coef2type<t_polrdratmp>(r).getlen();
    if (r.flag == BH_POLRDINTMP) len = coef2type<t_polrdintmp>(r).getlen();
    if (!reported || r.flag != c.kind || len != c.len || !near(terms(r), c.want) || a.flag) {
      fprintf(stderr, "row %d: reported %d kind %d len %d%s\n", row, (int)reported, (int)r.flag, len,
              show(terms(r)).c_str());
      exit(10);
    }
    annulcoef(&r);
  }
  exit(0);
}
TEST(PolrPowrealStartupDeathTest, ExponentialsThroughTheTable) { expect_child_passes(check_exp); }

// Interval exponents of interval polynomials, dense (54) and sparse (45): a
// wide exponent encloses the truncated power for every exponent it holds; a
// point is that number; a lowest degree above 0 has no single one.
template <class P>
coef intervalpoly(t_variable* v, const t_dterms& t) {
  P p;
  if constexpr (polr_isdense<P>) {
    p.init_set(v, t.begin()->first, t.rbegin()->first);
    for (int d = t.begin()->first; d <= t.rbegin()->first; ++d) {
      const double x = t.count(d) ? t.at(d) : 0.0;
      *p.getcoef(d) = t_dbiasinterval{x, x};
    }
  } else {
    p.init_set(v, t.rbegin()->first, (uint32_t)t.size());
    typename P::node_t* last = nullptr;
    for (auto& [d, x] : t) (last = p.insertnext(d, last))->c = t_dbiasinterval{x, x};
  }
  coef c = coef_zero();
  polrdimm_castcoef_an(c, P::kind, &p);
  return c;
}
// The cells of an interval result by degree.
template <class P>
std::map<int, t_dbiasinterval> cells(const coef& c) {
  std::map<int, t_dbiasinterval> m;
  if (c.flag == P::kind)
    for (auto it = coef2type<P>(c).getiter(); it.end(); it.next()) m[it.getdegree()] = *it.getcoef();
  return m;
}
// The binomial series coefficients of (1 + x)^e up to degree n.
std::vector<double> binomial(double e, int n) {
  std::vector<double> c{1};
  for (int k = 1; k <= n; ++k) c.push_back(c.back() * (e - k + 1) / k);
  return c;
}
template <class P>
void interval_powers(t_cctx* ctx, t_variable* x, int code) {
  coef ex = coef_zero();
  auto power = [&](const t_dterms& t, double lo, double hi, int err) {
    coef a = intervalpoly<P>(x, t);
    ex = copy2coef(t_dbiasinterval{lo, hi});
    coef r = coef_zero();
    auto run = [&] { r = coef_rec(a).power_real[(unsigned char)ex.flag](&a, 0, &ex); };
    if (!(err ? raises(err, run) : quiet(run)) || a.flag != BH_ZERO) exit(code);
    annulcoef(&ex);
    return r;
  };
  {
    t_trunc tr(*ctx, x, 4);
    coef r = power({{0, 1}, {1, 1}}, 1.5, 2.5, 0);
    auto m = cells<P>(r);
    for (double e : {1.5, 2.0, 2.5}) {
      const auto b = binomial(e, 4);
      for (int k = 0; k <= 4; ++k) {
        const t_dbiasinterval c = m.count(k) ? m[k] : t_dbiasinterval{0, 0};
        if (!(c.inf <= b[k] && b[k] <= c.sup)) {
          fprintf(stderr, "degree %d of e=%g: %g not in [%g, %g]\n", k, e, b[k], c.inf, c.sup);
          exit(code + 1);
        }
      }
    }
    annulcoef(&r);
    // x + x^2: no single lowest degree
    r = power({{1, 1}, {2, 1}}, 0.4, 0.6, 175);
    if (r.flag != BH_ZERO) exit(code + 2);
  }
  // a point exponent 2 is natural: the complete square, truncation or not
  coef r = power({{0, 1}, {1, 1}}, 2, 2, 0);
  auto m = cells<P>(r);
  const double want[] = {1, 2, 1};
  for (int k = 0; k <= 2; ++k)
    if (!m.count(k) || !(m[k].inf <= want[k] && want[k] <= m[k].sup)) exit(code + 3);
  if (m.size() != 3) exit(code + 4);
  annulcoef(&r);
}
void check_interval_powers(const char* home) {
  t_cctx* ctx = child_started_cctx(home);
  t_variable x("x");
  interval_powers<t_polrdintdbl>(ctx, &x, 20);
  interval_powers<t_polrsintdbl>(ctx, &x, 30);
  exit(0);
}
TEST(PolrPowrealStartupDeathTest, IntervalExponents) { expect_child_passes(check_interval_powers); }

}  // namespace
