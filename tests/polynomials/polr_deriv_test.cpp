// Derivatives of the numeric polynomials in their own variable: every class
// against a derivative computed over exact integers on random terms (negative
// degrees included), copied and handed over (ASan sees what a hand-over
// reuses), the dense range with its inner zero cells, and the kinds the entry
// gives back (a number, a real twin, an integer twin).
#include <gtest/gtest.h>
#include <random>
#include "coef/coefutil.h"
#include "polynomials/polr_deriv.h"
#include "polynomials/polr_fmacc_testing.h"

namespace {

class PolrDeriv : public PolrTest {};

t_gterms gderiv(const t_gterms& t) {
  t_gterms r;
  for (auto& [d, g] : t)
    if (d != 0) r[d - 1] = {g.re * d, g.im * d};
  return r;
}

template <class P>
void build(P& p, t_variable* v, const t_gterms& t) {
  if constexpr (polr_isdense<P>) dbuild(p, v, t);
  else sbuild(p, v, t, t.rbegin()->first);
}
template <class P>
t_gterms terms(const P& p) {
  if constexpr (polr_isdense<P>) return dterms(p);
  else return sterms(p);
}

template <class P>
void random_against_exact(std::mt19937& g, t_variable* x) {
  typedef typename P::elem_t T;
  for (int round = 0; round < 20; ++round) {
    const int lo = std::uniform_int_distribution<int>(-4, 2)(g);
    const t_gterms t = randterms(g, 1 + round % 6, lo, round % 2 == 1, num_iscomplex<T>);
    const t_gterms want = gderiv(t);
    for (int keep : {1, 0}) {
      P p, d;
      build(p, x, t);
      polr_der_partielle(d, p, keep, x);
      EXPECT_EQ(terms(d), want) << "kind " << (int)P::kind << " keep " << keep;
      if (keep) {
        EXPECT_EQ(terms(p), t);
        clear(p);
      } else {
        EXPECT_TRUE(zlk_iszero(p));
      }
      if (!want.empty()) {
        EXPECT_EQ(d.getdegreemin(), want.begin()->first);
        if constexpr (polr_isdense<P>) EXPECT_EQ(d.getdegreemax(), want.rbegin()->first);
        else EXPECT_EQ(d.getsafedegreemax(), want.rbegin()->first);
      } else {
        EXPECT_TRUE(zlk_iszero(d));
      }
      clear(d);
    }
  }
}

TEST_F(PolrDeriv, EveryClassAgainstExactIntegers) {
  std::mt19937 g(74);
#define ZLK_DERIV_CASE(S, T, K)                  \
  random_against_exact<t_polrd##S>(g, x);        \
  random_against_exact<t_polrs##S>(g, x);
  ZLK_POLR_NUMBERS(ZLK_DERIV_CASE)
#undef ZLK_DERIV_CASE
}

TEST_F(PolrDeriv, DenseKeepsInnerZerosSparseDropsThem) {
  // 2x^-1 + 3 + 5x -> -2x^-2 + 0x^-1 + 5
  t_polrddbl dp, dd;
  dbuild(dp, x, {{-1, {2, 0}}, {0, {3, 0}}, {1, {5, 0}}});
  polr_der_partielle(dd, dp);
  EXPECT_EQ(dd.getdegreemin(), -2);
  EXPECT_EQ(dd.getdegreemax(), 0);
  EXPECT_EQ(*dd.getcoef(-1), 0.0);
  t_polrsdbl sp, sd;
  sbuild(sp, x, {{-1, {2, 0}}, {0, {3, 0}}, {1, {5, 0}}}, 1);
  polr_der_partielle(sd, sp);
  EXPECT_EQ(sd.getlen(), 2);
  EXPECT_EQ(sterms(sd), (t_gterms{{-2, {-2, 0}}, {0, {5, 0}}}));
  EXPECT_EQ(sd.getsafedegreemax(), 0);
  // degrees -2..3 -> -3..2 with the zero at -1; 5 + 0x + 7x^2 -> 14x alone
  t_polrdintmp a, da, b, db;
  dbuild(a, x, {{-2, {1, 0}}, {0, {4, 0}}, {3, {1, 0}}});
  polr_der_partielle(da, a);
  EXPECT_EQ(da.getdegreemin(), -3);
  EXPECT_EQ(da.getdegreemax(), 2);
  EXPECT_EQ(dterms(da), (t_gterms{{-3, {-2, 0}}, {2, {3, 0}}}));
  EXPECT_EQ(mpz_sgn(*da.getcoef(-1)), 0);
  dbuild(b, x, {{0, {5, 0}}, {2, {7, 0}}});
  polr_der_partielle(db, b, 0, x);
  EXPECT_EQ(db.getdegreemin(), 1);
  EXPECT_EQ(db.getdegreemax(), 1);
  EXPECT_EQ(dterms(db), (t_gterms{{1, {14, 0}}}));
  for (auto* p : {&dp, &dd}) clear(*p);
  for (auto* p : {&sp, &sd}) clear(*p);
  for (auto* p : {&a, &da, &db}) clear(*p);
}

TEST_F(PolrDeriv, EntryNormalisesTheResult) {
  // 3x -> the double 3, the operand handed over
  {
    t_polrddbl p;
    dbuild(p, x, {{1, {3, 0}}});
    coef c = move2coef(p);
    coef r = polr_der_partielle_coef<t_polrddbl>(&c, 0, x);
    EXPECT_EQ(c.flag, BH_ZERO);
    ASSERT_EQ(r.flag, BH_DBL);
    EXPECT_EQ(coef2type<double>(r), 3.0);
  }
  // 1/3 + x^2/2 -> x, of the GMP-integer kind; the kept operand unchanged
  {
    t_polrdratmp p;
    p.init_set0(x, 0, 2);
    mpq_set_si(*p.getcoef(0), 1, 3);
    mpq_set_si(*p.getcoef(2), 1, 2);
    coef c = move2coef(p);
    coef r = polr_der_partielle_coef<t_polrdratmp>(&c, 1, x);
    ASSERT_EQ(r.flag, BH_POLRDINTMP);
    EXPECT_EQ(dterms(coef2type<t_polrdintmp>(r)), (t_gterms{{1, {1, 0}}}));
    ASSERT_EQ(c.flag, BH_POLRDRATMP);
    EXPECT_EQ(mpq_cmp_si(*coef2type<t_polrdratmp>(c).getcoef(0), 1, 3), 0);
    clear(coef2type<t_polrdintmp>(r));
    clear(coef2type<t_polrdratmp>(c));
  }
  // (1+2i) + 3x^2 -> 6x of the real double kind
  {
    t_polrszdbl p;
    sbuild(p, x, {{0, {1, 2}}, {2, {3, 0}}}, 2);
    coef c = move2coef(p);
    coef r = polr_der_partielle_coef<t_polrszdbl>(&c, 0, x);
    ASSERT_EQ(r.flag, BH_POLRSDBL);
    EXPECT_EQ(sterms(coef2type<t_polrsdbl>(r)), (t_gterms{{1, {6, 0}}}));
    clear(coef2type<t_polrsdbl>(r));
  }
  // [1, 2] x^3 -> [3, 6] x^2
  {
    t_polrdintdbl p;
    p.init_set0(x, 3, 3);
    *p.getcoef(3) = t_dbiasinterval{1, 2};
    coef c = move2coef(p);
    coef r = polr_der_partielle_coef<t_polrdintdbl>(&c, 0, x);
    ASSERT_EQ(r.flag, BH_POLRDINTDBL);
    const t_polrdintdbl& q = coef2type<t_polrdintdbl>(r);
    ASSERT_EQ(q.getdegreemin(), 2);
    EXPECT_LE(q.getcoef(2)->inf, 3.0);
    EXPECT_GE(q.getcoef(2)->sup, 6.0);
    EXPECT_GT(q.getcoef(2)->inf, 2.99);
    EXPECT_LT(q.getcoef(2)->sup, 6.01);
    clear(coef2type<t_polrdintdbl>(r));
  }
}

}  // namespace
