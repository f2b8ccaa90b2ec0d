// Univariate resultants through the table: the worked values of each path
// (subresultants over the integers, rationals with their denominators
// cleared, Sylvester determinants in doubles, quads and intervals), the sign
// rule for exchanged operands, common factors, and random integer pairs where
// the subresultant path, the exact Sylvester determinant and the double one
// agree. The pseudo-remainder it steps with has its own cases. Run in a child
// of a started kernel.
#include <gtest/gtest.h>
#include <gmp.h>
#include <gmpxx.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "numbers/dblcoef.h"
#include "numbers/intmpcoef.h"
#include "numbers/ratmpcoef.h"
#include "polynomials/polr_bridge.h"
#include "polynomials/polr_resultant.h"
#include "runtime/cctx.h"
#include "runtime/standin.h"
#include "runtime/variable.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"
#include "startup/zlk_startup.h"

namespace {

t_cctx* started(const char* home) {
  child_start_kernel(home, false);
  return t_cctx::getLocalCctx();
}

typedef std::vector<long> t_c;  // from degree 0 up
// The dense polynomial of class P with these integer values, under P's kind.
template <class P>
coef make(t_variable* v, const t_c& c) {
  P p;
  p.init_set(v, 0, (int)c.size() - 1);
  for (size_t d = 0; d < c.size(); ++d) {
    auto& x = *p.getcoef((int)d);
    typedef typename P::elem_t T;
    if constexpr (std::is_same_v<T, double>) x = (double)c[d];
    else if constexpr (std::is_same_v<T, __mpz_struct[1]>) mpz_init_set_si(x, c[d]);
    else if constexpr (std::is_same_v<T, __mpq_struct[1]>) mpq_init(x), mpq_set_si(x, c[d], 1);
    else if constexpr (std::is_same_v<T, t_dbiasinterval>) x = {(double)c[d], (double)c[d]};
  }
  coef r = coef_zero();
  polrdimm_castcoef_an(r, P::kind, &p);
  return r;
}
coef res(t_cctx* ctx, const coef& a, const coef& b) {
  return coef_rec(a).resultant_univariate_samevar[(unsigned char)b.flag](ctx, &a, &b);
}
// Res(p, q) with p of class A and q of class B; the operands released.
template <class A, class B>
coef resof(t_cctx* ctx, t_variable* x, const t_c& p, const t_c& q) {
  coef a = make<A>(x, p), b = make<B>(x, q);
  coef r = res(ctx, a, b);
  annulcoef(&a), annulcoef(&b);
  return r;
}
// A result's value as a rational text, and its kind.
std::string value(const coef& c) {
  switch (c.flag) {
    case BH_ZERO: return "0";
    case BH_INTMP: return mpz_class(intmpof(c)).get_str();
    case BH_RATMP: return mpq_class(ratmpof(c)).get_str();
    default: return std::to_string(coef2dbl(c));
  }
}

void check_worked(t_cctx* ctx, t_variable* x) {
  struct {
    t_c a, b;
    const char* ab;  // Res(a, b); Res(b, a) follows the sign rule
    bool swapsign;
  } const rows[] = {
      {{-6, 11, -6, 1}, {1, 1}, "24", true},
      {{2, 0, 2}, {-3, 3}, "36", false},
      {{-2, 1, 1}, {-3, 2, 1}, "0", false},  // (x - 1)(x + 2), (x - 1)(x + 3)
      {{1, 0, 1}, {-1, 1}, "2", false},
      {{-1, 1}, {-2, 1}, "-1", true},
      {{0, 0, 1}, {-1, 1}, "1", false},
      {{0, 0, 1}, {0, 1}, "0", false},
  };
  for (auto& r : rows)
    for (int swap : {0, 1}) {
      std::string want = r.ab;
      if (swap && r.swapsign && want != "0") want = want[0] == '-' ? want.substr(1) : "-" + want;
      const t_c& p = swap ? r.b : r.a;
      const t_c& q = swap ? r.a : r.b;
      // integers (subresultants), rationals (cleared), integer against rational
      coef results[] = {
          resof<t_polrdintmp, t_polrdintmp>(ctx, x, p, q),
          resof<t_polrdratmp, t_polrdratmp>(ctx, x, p, q),
          resof<t_polrdintmp, t_polrdratmp>(ctx, x, p, q),
          resof<t_polrdratmp, t_polrdintmp>(ctx, x, p, q),
      };
      for (auto& c : results) {
        if (value(c) != want || (want == "0" ? c.flag != BH_ZERO : c.flag != BH_INTMP))
          child_fail(10, "exact " + value(c) + " kind " + std::to_string((int)c.flag) + ", want " + want);
        annulcoef(&c);
      }
      // doubles and quads give a double, intervals an interval even for 0
      coef d = resof<t_polrddbl, t_polrddbl>(ctx, x, p, q);
      coef dq = resof<t_polrdquad, t_polrdquad>(ctx, x, p, q);
      coef di = resof<t_polrdintdbl, t_polrdintdbl>(ctx, x, p, q);
      coef dm = resof<t_polrddbl, t_polrdintmp>(ctx, x, p, q);
      const double w = std::stod(want);
      for (coef* c : {&d, &dq, &dm})
        if ((w != 0 && c->flag != BH_DBL) || coef2dbl(*c) != w) child_fail(11, "double " + value(*c) + " kind " + std::to_string((int)c->flag) + " at " + std::to_string(c == &d ? 0 : c == &dq ? 1 : 2) + " want " + want);
      if (di.flag != BH_INTDBL || coef2dbl(di) != w) child_fail(12, "interval kind " + std::to_string((int)di.flag));
      annulcoef(&d), annulcoef(&dq), annulcoef(&di), annulcoef(&dm);
    }
  // 2x^2 + 2 against 3x - 3 with one operand rational: x/2 + 1/2 against x - 1
  {
    t_polrdratmp p;
    p.init_set(x, 0, 1);
    mpq_init(*p.getcoef(0)), mpq_set_si(*p.getcoef(0), 1, 2);
    mpq_init(*p.getcoef(1)), mpq_set_si(*p.getcoef(1), 1, 2);
    coef a = coef_zero();
    polrdimm_castcoef_an(a, BH_POLRDRATMP, &p);
    coef b = make<t_polrdintmp>(x, {-1, 1});
    coef r = res(ctx, a, b);
    if (value(r) != "-1") child_fail(13, "rational resultant " + value(r));
    annulcoef(&a), annulcoef(&b), annulcoef(&r);
  }
  // a pair without an entry: the table default names both kinds
  coef a = make<t_polrddbl>(x, {-1, 1}), b = coef_zero();
  {
    t_polrdfpmp p;
    p.init_set(x, 0, 1);
    mpfr_init2(*p.getcoef(0), 53), mpfr_set_si(*p.getcoef(0), -2, MPFR_RNDN);
    mpfr_init2(*p.getcoef(1), 53), mpfr_set_si(*p.getcoef(1), 1, MPFR_RNDN);
    polrdimm_castcoef_an(b, BH_POLRDFPMP, &p);
  }
  coef r = coef_zero();
  if (!raises(516, [&] { r = res(ctx, a, b); }) || r.flag != BH_ZERO) child_fail(14, "(25, 30) has an entry");
  annulcoef(&a), annulcoef(&b);
}

void check_random(t_cctx* ctx, t_variable* x) {
  std::mt19937 rng(3);
  for (int k = 0; k < 120; ++k) {
    auto draw = [&](size_t n) {
      t_c c(n);
      for (auto& v : c) v = (long)(rng() % 9) - 4;
      if (!c.back()) c.back() = 1 + (long)(rng() % 3);
      return c;
    };
    t_c p = draw(2 + rng() % 5), q = draw(2 + rng() % 5);
    if (k % 4 == 0) {  // a common factor x - 2
      auto times = [](const t_c& c) {
        t_c r(c.size() + 1, 0);
        for (size_t i = 0; i < c.size(); ++i) r[i + 1] += c[i], r[i] -= 2 * c[i];
        return r;
      };
      p = times(p), q = times(q);
    }
    coef sub = resof<t_polrdintmp, t_polrdintmp>(ctx, x, p, q);
    coef syl = coef_zero();
    {
      coef a = make<t_polrdratmp>(x, p), b = make<t_polrdratmp>(x, q);
      syl = polrdimm_resultant_univariate_samevar_sylvester_coef<t_polrdratmp>(ctx, &a, &b);
      annulcoef(&a), annulcoef(&b);
    }
    coef dbl = resof<t_polrddbl, t_polrddbl>(ctx, x, p, q);
    if (value(sub) != value(syl)) child_fail(20, "subresultant " + value(sub) + " sylvester " + value(syl));
    if (k % 4 == 0 && sub.flag != BH_ZERO) child_fail(21, "common factor " + value(sub));
    const double e = coef2dbl(sub), d = coef2dbl(dbl);
    if (std::fabs(d - e) > 1e-9 * std::max(1.0, std::fabs(e))) child_fail(22, "double " + value(dbl) + " exact " + value(sub));
    annulcoef(&sub), annulcoef(&syl), annulcoef(&dbl);
  }
}

void check_pseudo_remainder(t_cctx* ctx, t_variable* x) {
  struct {
    t_c a, b, r;
  } const rows[] = {
      {{1, 0, 0, 1}, {1, 2}, {7}},         // 2^3 (x^3 + 1) mod (2x + 1)
      {{0, 1, 0, 1}, {0, 0, 2}, {0, 4}},   // a skipped zero degree, then 2^1
      {{1, 2, 3}, {4, 5, 6}, {-6, -3}},    // equal degrees: 6A - 3B
      {{-1, 0, 1}, {-1, 1}, {}},           // divisible: empty
  };
  for (auto& r : rows) {
    coef a = make<t_polrdintmp>(x, r.a), b = make<t_polrdintmp>(x, r.b);
    t_polrdintmp& p = coef2type<t_polrdintmp>(a);
    polrdimm_pseudo_divR_same(ctx, p, coef2type<t_polrdintmp>(b));
    t_c got;
    if (!zlk_iszero(p))
      for (int d = 0; d <= p.getdegreemax(); ++d) got.push_back(d < p.getdegreemin() ? 0 : mpz_get_si(*p.getcoef(d)));
    if (got != r.r) child_fail(30, "pseudo-remainder");
    if (zlk_iszero(p)) a = coef_zero();
    annulcoef(&a), annulcoef(&b);
  }
}

void check_resultants(const char* home) {
  t_cctx* ctx = started(home);
  t_variable x("x");
  check_worked(ctx, &x);
  check_random(ctx, &x);
  check_pseudo_remainder(ctx, &x);
  exit(0);
}

}  // namespace

TEST(PolrResultantStartupDeathTest, SubresultantsSylvesterAndPseudoRemainders) { expect_child_passes(check_resultants); }
