// Whole-polynomial copy, hand-over and release, and the bridge into a
// coefficient cell with its normalisation, for the dense and the sparse
// numeric classes (what a copy or a hand-over leaves behind checked under ASan).
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <map>
#include <tuple>
#include <random>
#include "coef/coefvtable.h"
#include "numbers/mpfr/mpfr.h"
#include "numbers/mp/mp.h"
#include "numbers/machine_testing.h"
#include "numbers/complex/complex.h"
#include "polynomials/polr_bridge.h"
#include "polynomials/polr_testing.h"


namespace {

void tables() {
  number_test_tables();
}

class PolrBridge : public PolrTest {
 protected:
  // GoogleTest builds a new fixture object for each test, so this call runs ahead of every test
  // body in the file.
  PolrBridge() { tables(); }
};

// A dense P over [dmin, ...] whose cells the setter writes from the values.
template <class P, class V>
P dense(t_variable* v, int dmin, const std::vector<V>& vals, void (*set)(typename P::elem_t&, const V&)) {
  P p;
  // Both ends of the range are inclusive, hence the -1: three values from dmin = -1 fill the
  // degrees -1, 0 and 1.
  p.init_set(v, dmin, dmin + (int)vals.size() - 1);
  // The setter gets a cell that holds no number yet, which is why the GMP setters below must init
  // before they write.
  for (size_t i = 0; i < vals.size(); ++i) set(*p.getcoef(dmin + (int)i), vals[i]);
  return p;
}
// A sparse P with one node per (degree, value), ascending.
template <class P, class V>
P sparse(t_variable* v, const std::vector<std::pair<int, V>>& ts, void (*set)(typename P::elem_t&, const V&)) {
  P p;
  // The record is told its highest degree and its term count up front, so the list has to be
  // ascending. The test for an empty list keeps back() from being called on it, which would be
  // undefined.
  p.init_set(v, ts.empty() ? 0 : ts.back().first, (uint32_t)ts.size());
  typename P::node_t* last = nullptr;
  for (auto& [d, x] : ts) {
    // insertnext links the new node behind the one passed in, with nullptr for the first. Feeding
    // back the last node returned builds the chain in list order.
    last = p.insertnext(d, last);
    set(last->c, x);
  }
  return p;
}

void setd(double& c, const double& v) { c = v; }
void setz(complexe& c, const complexe& v) { c = v; }
void setzq(zquad& c, const complexe& v) { c = zquad{v.re, v.im}; }
// The two parts of the complexe serve as the two numbers of the interval, so {0, 0} makes the [0,
// 0] case.
void seti(t_dbiasinterval& c, const complexe& v) { c = t_dbiasinterval{v.re, v.im}; }
// a rational n/d
void setq(__mpq_struct (&c)[1], const std::pair<long, long>& v) {
  mpq_init(c);
  mpq_set_si(c, v.first, (unsigned long)v.second);
  // mpq_set_si does not reduce, while mpq_equal and the other mpq functions expect lowest terms:
  // 2/4 has to become 1/2, and 4/2 has to become 2/1 to count as an integer.
  mpq_canonicalize(c);
}
// a complex rational (re/1) + (im/1) i
void setzq2(t_zratmp& c, const complexe& v) {
  mpq_init(c.re);
  mpq_init(c.im);
  // The cast drops any fraction, so the values given have to be whole. With denominator 1 the
  // result is already in lowest terms.
  mpq_set_si(c.re, (long)v.re, 1);
  mpq_set_si(c.im, (long)v.im, 1);
}

// Reads the payload as a double without looking at the flag, so it is meaningful only for a BH_DBL
// cell.
double dblval(const coef& c) { return *reinterpret_cast<const double*>(c.data); }

// Stores a fresh polynomial through the copy form (then releases the kept one)
// or through the hand-over.
template <class P>
coef store(P p, bool keep) {
  // The hand-over takes the storage behind p, so nothing is left to clear. Either way the
  // polynomial passed in is used up, and a caller that passed a variable must not clear it
  // afterwards.
  if (!keep) return move2coef(p);
  coef c = copy2coef(p);
  // copy2coef leaves p with its own storage, which would leak without this.
  clear(p);
  return c;
}
// Releases a result cell of any kind the test makes.
void drop(coef& c) {
  switch ((int)c.flag) {
    case BH_POLRDDBL: return polr_deletecoef<t_polrddbl>(&c);
    case BH_POLRDZDBL: return polr_deletecoef<t_polrdzdbl>(&c);
    case BH_POLRDINTMP: return polr_deletecoef<t_polrdintmp>(&c);
    case BH_POLRDRATMP: return polr_deletecoef<t_polrdratmp>(&c);
    case BH_POLRDZRATMP: return polr_deletecoef<t_polrdzratmp>(&c);
    case BH_POLRSDBL: return polr_deletecoef<t_polrsdbl>(&c);
    case BH_POLRSZDBL: return polr_deletecoef<t_polrszdbl>(&c);
    case BH_POLRSINTMP: return polr_deletecoef<t_polrsintmp>(&c);
    case BH_POLRSRATMP: return polr_deletecoef<t_polrsratmp>(&c);
    // Zero and the plain numbers, such as BH_DBL, BH_INTMP and BH_RATMP, end up here.
    default: annulcoef(&c);
  }
}

// Each row states the one kind a polynomial must reach by either route. An empty one becomes zero,
// one with degree 0 alone becomes a number, a complex one whose imaginary parts are all zero
// becomes real, and a rational one whose denominators are all 1 becomes integral. A complex
// polynomial drops only one level: complex rationals with the values 1 and 2 stop at the rational
// kind, and the complex quad 2+0i stops at BH_QUAD although the real quad 2 goes on to BH_DBL.
TEST_F(PolrBridge, CellsAreNormalisedOnTheWayIn) {
  // NaN must not pass for zero: as a constant it stays a BH_DBL, and as an imaginary part it keeps
  // the polynomial complex.
  const double nan = std::nan("");
  struct Case {
    const char* what;
    // Builds a fresh polynomial on each call, because store uses up the one it is given.
    std::function<coef(bool keep)> make;
    eBHTypeCoef kind;
    // Extra check on the payload, null where the kind alone settles the row.
    std::function<bool(const coef&)> holds;
  } cases[] = {
      {"empty dense", [&](bool k) { t_polrddbl p; init_set0(p); return store(p, k); }, BH_ZERO, nullptr},
      {"empty sparse", [&](bool k) { t_polrsintmp p; init_set0(p); return store(p, k); }, BH_ZERO, nullptr},
      {"constant 3.5", [&](bool k) { return store(dense<t_polrddbl, double>(x, 0, {3.5}, setd), k); }, BH_DBL,
       [](const coef& c) { return dblval(c) == 3.5; }},
      {"constant 0.0", [&](bool k) { return store(dense<t_polrddbl, double>(x, 0, {0.0}, setd), k); }, BH_ZERO, nullptr},
      {"constant -0.0", [&](bool k) { return store(dense<t_polrddbl, double>(x, 0, {-0.0}, setd), k); }, BH_ZERO, nullptr},
      {"constant NaN", [&](bool k) { return store(dense<t_polrddbl, double>(x, 0, {nan}, setd), k); }, BH_DBL,
       [](const coef& c) { return std::isnan(dblval(c)); }},
      {"zero upper cells stay", [&](bool k) { return store(dense<t_polrddbl, double>(x, 0, {1, 0, 0}, setd), k); },
       BH_POLRDDBL, [](const coef& c) { return coef2type<t_polrddbl>(c).getlen() == 3; }},
      {"degree -1 alone", [&](bool k) { return store(dense<t_polrddbl, double>(x, -1, {4}, setd), k); },
       BH_POLRDDBL, [](const coef& c) { return *coef2type<t_polrddbl>(c).getcoefcheck(-1) == 4; }},
      {"sparse constant", [&](bool k) { return store(sparse<t_polrsdbl, double>(x, {{0, 2.5}}, setd), k); }, BH_DBL,
       [](const coef& c) { return dblval(c) == 2.5; }},
      {"sparse degree 5 alone", [&](bool k) { return store(sparse<t_polrsdbl, double>(x, {{5, 2.5}}, setd), k); },
       BH_POLRSDBL, [](const coef& c) { return coef2type<t_polrsdbl>(c).getdegreemax() == 5; }},
      {"complex with real coefficients",
       [&](bool k) { return store(dense<t_polrdzdbl, complexe>(x, 0, {{1, 0}, {2, -0.0}}, setz), k); }, BH_POLRDDBL,
       [](const coef& c) { return *coef2type<t_polrddbl>(c).getcoef(1) == 2; }},
      {"complex with a NaN imaginary part",
       [&](bool k) { return store(dense<t_polrdzdbl, complexe>(x, 0, {{1, 0}, {2, nan}}, setz), k); }, BH_POLRDZDBL,
       nullptr},
      {"sparse complex, real coefficients",
       [&](bool k) { return store(sparse<t_polrszdbl, complexe>(x, {{1, {1, 0}}, {4, {3, 0}}}, setz), k); },
       BH_POLRSDBL, [](const coef& c) { return coef2type<t_polrsdbl>(c).getlen() == 2; }},
      {"rational 1 + 2x", [&](bool k) {
         return store(dense<t_polrdratmp, std::pair<long, long>>(x, 0, {{1, 1}, {2, 1}}, setq), k); },
       BH_POLRDINTMP, [](const coef& c) { return mpz_cmp_si(*coef2type<t_polrdintmp>(c).getcoef(1), 2) == 0; }},
      {"rational 1/2 + x", [&](bool k) {
         // One denominator other than 1 is enough to keep the whole polynomial rational, even
         // though the coefficient of x is an integer.
         return store(dense<t_polrdratmp, std::pair<long, long>>(x, 0, {{1, 2}, {1, 1}}, setq), k); },
       BH_POLRDRATMP, nullptr},
      {"sparse integral rational", [&](bool k) {
         auto p = sparse<t_polrsratmp, std::pair<long, long>>(x, {{1, {3, 1}}, {7, {-4, 1}}}, setq);
         // The record now claims degree 9 while its last node has degree 7. The stored cell has to
         // report 7, so its maximum must come from the terms and not from the claim.
         p.setdegreemax(9);
         return store(p, k); },
       BH_POLRSINTMP, [](const coef& c) {
         auto& q = coef2type<t_polrsintmp>(c);
         return q.getdegreemax() == 7 && q.gettotalterm() == 2 && mpz_cmp_si(*q.getcoefcheck(7), -4) == 0;
       }},
      {"rational constant 2", [&](bool k) {
         // Two reductions meet here: degree 0 alone gives a number, and 2/1 has denominator 1, so
         // the cell holds an integer and not a rational.
         return store(dense<t_polrdratmp, std::pair<long, long>>(x, 0, {{2, 1}}, setq), k); },
       BH_INTMP, [](const coef& c) { return mpz_cmp_si(*coef_ptr<__mpz_struct(*)[1]>(c), 2) == 0; }},
      {"rational constant 1/2", [&](bool k) {
         return store(dense<t_polrdratmp, std::pair<long, long>>(x, 0, {{1, 2}}, setq), k); },
       BH_RATMP, [](const coef& c) { return mpq_cmp_si(*coef_ptr<__mpq_struct(*)[1]>(c), 1, 2) == 0; }},
      {"rational 1/1 + 0x + 3x^2", [&](bool k) {
         // The middle cell 0/1 also has denominator 1, so it does not stand in the way of the
         // integer kind. It stays in the array as a zero integer, and the range remains 0 to 2.
         return store(dense<t_polrdratmp, std::pair<long, long>>(x, 0, {{1, 1}, {0, 1}, {3, 1}}, setq), k); },
       BH_POLRDINTMP, [](const coef& c) {
         auto& q = coef2type<t_polrdintmp>(c);
         return q.getdegreemin() == 0 && q.getdegreemax() == 2 && mpz_cmp_si(*q.getcoef(0), 1) == 0 &&
                mpz_sgn(*q.getcoef(1)) == 0 && mpz_cmp_si(*q.getcoef(2), 3) == 0;
       }},
      {"complex rational with real integers",
       [&](bool k) { return store(dense<t_polrdzratmp, complexe>(x, 0, {{1, 0}, {2, 0}}, setzq2), k); }, BH_POLRDRATMP,
       nullptr},
      {"quad constant 2", [&](bool k) { return store(dense<t_polrdquad, double>(x, 0, {2}, setd), k); }, BH_DBL,
       [](const coef& c) { return dblval(c) == 2; }},
      {"complex quad constant 2+0i",
       [&](bool k) { return store(dense<t_polrdzquad, complexe>(x, 0, {{2, 0}}, setzq), k); }, BH_QUAD,
       [](const coef& c) { return *coef_ptr<double*>(c) == 2; }},
      {"interval constant [0, 0]",
       [&](bool k) { return store(dense<t_polrdintdbl, complexe>(x, 0, {{0, 0}}, seti), k); }, BH_INTDBL, nullptr},
  };
  for (const Case& c : cases)
    for (bool keep : {true, false}) {
      coef r = c.make(keep);
      EXPECT_EQ((int)r.flag, (int)c.kind) << c.what << (keep ? " copied" : " moved");
      // EXPECT_EQ does not stop the test, and holds reads the payload as the expected kind, so it
      // may run only when the flag matches.
      if (r.flag == c.kind && c.holds) {
        EXPECT_TRUE(c.holds(r)) << c.what << (keep ? " copied" : " moved");
      }
      // Goes by the flag the cell really has, so the release fits even when the expectation above
      // failed.
      drop(r);
    }
}

// A copy shares nothing with its source, which is left as it was; the store
// leaves the cell's bytes 24-27 alone; the release leaves the zero cell over
// the empty record.
TEST_F(PolrBridge, CopiesReleasesAndTheBytesAfterTheRecord) {
  t_polrdintmp p;
  p.init_set(x, 1, 2);
  mpz_init_set_si(*p.getcoef(1), -7);
  mpz_init_set_si(*p.getcoef(2), 9);
  // 9 * 2^200 needs 204 bits, which is four 64-bit limbs, so a copy has to carry over more than a
  // single limb.
  mpz_mul_2exp(*p.getcoef(2), *p.getcoef(2), 200);
  // A plain copy of the record that shares p's array. It serves only for the byte comparison below
  // and must never be cleared.
  const t_polrdintmp before = p;
  coef c = copy2coef(p);
  // An ASSERT, because the next line reads the payload as this kind.
  ASSERT_EQ(c.flag, BH_POLRDINTMP);
  auto& q = coef2type<t_polrdintmp>(c);
  EXPECT_EQ(memcmp(&before, &p, sizeof p), 0);
  EXPECT_NE(q.getarray(), p.getarray());
  for (int d = 1; d <= 2; ++d) {
    // A new array is not enough: had its numbers kept the limb pointers of the source, releasing
    // both polynomials would free the same limbs twice.
    EXPECT_NE((*q.getcoef(d))->_mp_d, (*p.getcoef(d))->_mp_d) << d;
    EXPECT_EQ(mpz_cmp(*q.getcoef(d), *p.getcoef(d)), 0) << d;
  }
  // the store writes the record and the kind only
  coef cell = coef_zero();
  // A recognisable pattern for the four bytes right behind the 24-byte record. The store below
  // must leave it standing.
  const uint32_t word = 0xdeadbeef;
  memcpy(cell.data + 24, &word, 4);
  // The cell receives the bytes of q's record, pointer included, so it refers to the same array as
  // c. Only c is released afterwards; releasing the cell as well would be a double free.
  polrdimm_castcoef_an(cell, (signed char)BH_POLRDINTMP, &q);
  EXPECT_EQ(memcmp(cell.data + 24, &word, 4), 0);
  EXPECT_EQ(memcmp(cell.data, &q, 24), 0);
  EXPECT_EQ(cell.flag, BH_POLRDINTMP);
  polr_deletecoef<t_polrdintmp>(&c);
  EXPECT_EQ(c.flag, BH_ZERO);
  // The flag already says zero, but the payload is still read as a polynomial record to see that
  // no stale pointer remains in it.
  auto& e = coef2type<t_polrdintmp>(c);
  EXPECT_EQ(e.getvar(), nullptr);
  EXPECT_EQ(e.getarray(), nullptr);
  // The range -1 to -2 is the empty one: its length is -2 - (-1) + 1 = 0.
  EXPECT_EQ(e.getdegreemin(), -1);
  EXPECT_EQ(e.getdegreemax(), -2);
  clear(p);

  t_polrsdbl s = sparse<t_polrsdbl, double>(x, {{2, 1.5}, {6, -1}}, setd);
  coef sc = copy2coef(s);
  ASSERT_EQ(sc.flag, BH_POLRSDBL);
  EXPECT_NE(coef2type<t_polrsdbl>(sc).getrootterm(), s.getrootterm());
  polr_deletecoef<t_polrsdbl>(&sc);
  EXPECT_EQ(sc.flag, BH_ZERO);
  auto& se = coef2type<t_polrsdbl>(sc);
  EXPECT_EQ(se.getvar(), nullptr);
  EXPECT_EQ(se.getrootterm(), nullptr);
  EXPECT_EQ(se.getdegreemax(), -2);
  EXPECT_EQ(se.gettotalterm(), 0u);
  // Releasing the copy must leave the source chain whole, with both of its terms.
  EXPECT_EQ(s.getlen(), 2);
  clear(s);
}

TEST_F(PolrBridge, MpfrConstantTakesTheContextPrecisionOnlyWhenCopied) {
  ctx.setModenumPrec(30);
  const mpfr_prec_t prec = (mpfr_prec_t)ctx.getMpfrBitPrecision();
  // If the context precision were also 300 bits, the two routes could not be told apart.
  ASSERT_NE(prec, 300);
  for (bool keep : {true, false}) {
    t_polrdfpmp p;
    p.init_set(x, 0, 0);
    mpfr_init2(*p.getcoef(0), 300);
    mpfr_set_ui(*p.getcoef(0), 3, MPFR_RNDN);
    // p is not cleared after this, since store has used up its storage on either route.
    coef c = store(p, keep);
    ASSERT_EQ(c.flag, BH_FPMP);
    // Copying makes a new number at the context precision, while the hand-over passes on the
    // existing one with its 300 bits.
    EXPECT_EQ(mpfr_get_prec(*coef_ptr<__mpfr_struct(*)[1]>(c)), keep ? prec : 300);
    // 3 needs only two bits, so the change of precision cannot alter it and the exact comparison
    // holds on both routes.
    EXPECT_EQ(mpfr_cmp_ui(*coef_ptr<__mpfr_struct(*)[1]>(c), 3), 0);
    annulcoef(&c);
  }
  ctx.setModenumPrec(64);
}

TEST_F(PolrBridge, HandOverLeavesTheSourceEmpty) {
  auto q = [](long n, long d) { return std::pair<long, long>{n, d}; };
  // a is (1/2)x^-1 + 3. The negative degree shows that the lower bound travels along with the
  // cells.
  t_polrdratmp a = dense<t_polrdratmp, std::pair<long, long>>(x, -1, {q(1, 2), q(3, 1)}, setq), b;
  move(b, a);
  EXPECT_EQ(a.getvar(), nullptr);
  EXPECT_EQ(a.getarray(), nullptr);
  EXPECT_EQ(a.getdegreemin(), -1);
  EXPECT_EQ(a.getdegreemax(), -2);
  // converting: the numbers are released on the way
  t_polrddbl d;
  // The target holds doubles and cannot take over the rational array, so the values are converted.
  // The source still has to end up as empty as after a move within one kind.
  move(d, b);
  EXPECT_EQ(b.getvar(), nullptr);
  EXPECT_EQ(b.getarray(), nullptr);
  EXPECT_EQ(b.getdegreemax(), -2);
  // 1/2 and 3 are exact as doubles, so plain equality is right here.
  EXPECT_EQ(*d.getcoef(-1), 0.5);
  EXPECT_EQ(*d.getcoef(0), 3);
  clear(d);
  clear(d);  // twice is harmless

  t_polrsratmp s = sparse<t_polrsratmp, std::pair<long, long>>(x, {{2, q(5, 3)}, {6, q(1, 1)}}, setq), t;
  move(t, s);
  EXPECT_EQ(s.getvar(), nullptr);
  EXPECT_EQ(s.getrootterm(), nullptr);
  EXPECT_EQ(s.getdegreemax(), -2);
  EXPECT_EQ(s.gettotalterm(), 0u);
  t_polrszdbl z;
  // Changes the number type twice over, from rational to double and from real to complex, so the
  // imaginary parts have to be filled in as 0.
  move(z, t);
  EXPECT_EQ(t.getrootterm(), nullptr);
  EXPECT_EQ(t.getdegreemax(), -2);
  EXPECT_EQ(t.gettotalterm(), 0u);
  mpq_t five3;
  mpq_init(five3);
  mpq_set_si(five3, 5, 3);
  // 5/3 has no exact double. Its binary digits beyond the 53rd go on as 1010..., so rounding to
  // nearest would give the next double up, and exact equality with mpq_get_d pins the direction of
  // rounding as well as the value.
  EXPECT_EQ(z.getcoefcheck(2)->re, mpq_get_d(five3));  // truncated toward zero
  mpq_clear(five3);
  EXPECT_EQ(z.getcoefcheck(6)->im, 0.0);
  clear(z);
  clear(z);

  // an empty dense copy has the empty range
  t_polrdintmp e, f;
  init_set0(e);
  copy(f, e);
  EXPECT_EQ(f.getlen(), 0);
  EXPECT_EQ(f.getdegreemin(), -1);
  EXPECT_EQ(f.getdegreemax(), -2);
  EXPECT_EQ(f.getarray(), nullptr);
  clear(f);
}

// A copy into a real type narrows because the target asks for it, even with imaginary parts 5 and
// 7 present. The way into a cell differs: there a complex polynomial becomes real only when
// nothing is lost.
TEST_F(PolrBridge, ComplexToRealDropsTheImaginaryParts) {
  t_polrdzdbl z = dense<t_polrdzdbl, complexe>(x, 1, {{1, 5}, {-2, 7}}, setz);
  t_polrddbl d;
  copy(d, z);
  EXPECT_EQ(*d.getcoef(1), 1);
  EXPECT_EQ(*d.getcoef(2), -2);
  EXPECT_EQ(z.getcoef(2)->im, 7);  // the source is kept
  clear(d), clear(z);
}

// Random rational polynomials, dense and sparse, often with every denominator
// 1: the copy and the hand-over give the same cell; the trip through the
// complex rationals and back gives the same numbers; a cell's copy slot gives
// what the bridge gives.
TEST_F(PolrBridge, RandomRationalsTakeTheSameRoadEveryWay) {
  // The fixed seed repeats the same draws on every run, so the round number printed by a failure
  // is enough to find the case again.
  std::mt19937 rng(5);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  auto same = [](const coef& a, const coef& b) {
    // The kinds must match before any payload is read. Past this line one flag tells how to read
    // both cells, and a kind with no branch below counts as different unless it is zero.
    if (a.flag != b.flag) return false;
    if (a.flag == BH_POLRDRATMP) {
      auto &p = coef2type<t_polrdratmp>(a), &q = coef2type<t_polrdratmp>(b);
      if (p.getdegreemin() != q.getdegreemin() || p.getdegreemax() != q.getdegreemax()) return false;
      for (int d = p.getdegreemin(); d <= p.getdegreemax(); ++d)
        if (!mpq_equal(*p.getcoef(d), *q.getcoef(d))) return false;
      return true;
    }
    if (a.flag == BH_POLRDINTMP) {
      auto &p = coef2type<t_polrdintmp>(a), &q = coef2type<t_polrdintmp>(b);
      if (p.getdegreemin() != q.getdegreemin() || p.getdegreemax() != q.getdegreemax()) return false;
      for (int d = p.getdegreemin(); d <= p.getdegreemax(); ++d)
        if (mpz_cmp(*p.getcoef(d), *q.getcoef(d)) != 0) return false;
      return true;
    }
    if (a.flag == BH_INTMP) return mpz_cmp(*coef_ptr<__mpz_struct(*)[1]>(a), *coef_ptr<__mpz_struct(*)[1]>(b)) == 0;
    if (a.flag == BH_RATMP) return mpq_equal(*coef_ptr<__mpq_struct(*)[1]>(a), *coef_ptr<__mpq_struct(*)[1]>(b)) != 0;
    return a.flag == BH_ZERO;
  };
  for (int round = 0; round < 200; ++round) {
    const int dmin = pick(-3, 2), n = pick(1, 5);
    const bool integral = pick(0, 1);
    std::vector<std::pair<long, long>> vals;
    for (int i = 0; i < n; ++i) vals.push_back({pick(-20, 20), integral ? 1 : pick(1, 4)});
    // Non-zero end cells keep the range tight and rule out a lone 0 at degree 0, which could end
    // as BH_ZERO where an integer is asserted below. With n = 1 both lines look at the same cell,
    // and the second finds it already fixed.
    if (vals.front().first == 0) vals.front().first = 1;
    if (vals.back().first == 0) vals.back().first = -1;
    t_polrdratmp p = dense<t_polrdratmp, std::pair<long, long>>(x, dmin, vals, setq);
    // rational -> complex rational -> rational
    t_polrdzratmp z;
    t_polrdratmp back;
    copy(z, p);
    copy(back, z);
    for (int d = dmin; d < dmin + n; ++d) {
      ASSERT_TRUE(mpq_equal(*p.getcoef(d), *back.getcoef(d))) << round;
      ASSERT_EQ(mpq_sgn(z.getcoef(d)->im), 0);
    }
    // Only degree 0 standing alone counts as a number; a single cell at degree 2 is still a
    // polynomial.
    const bool constant = dmin == 0 && n == 1;
    coef viaz = move2coef(z);  // demoted to the rational kind, never further
    // p survives its copy and is cleared at the end of the round, while z and back are emptied by
    // their hand-overs and need no release.
    coef copied = copy2coef(p), moved = move2coef(back);
    ASSERT_TRUE(same(copied, moved)) << round;
    // Checked in this direction only: a round that is not integral may still draw whole numbers,
    // such as 4/2, and then rightly reaches the integer kind too.
    if (integral) {
      ASSERT_EQ(copied.flag, constant ? BH_INTMP : BH_POLRDINTMP) << round;
    }
    // Starts as zero so that the drop at the end is valid in the constant case, where no copy is
    // stored here.
    coef slot = coef_zero();
    if (constant) {
      ASSERT_TRUE(same(viaz, copied)) << round;
    } else {
      ASSERT_EQ(viaz.flag, BH_POLRDRATMP) << round;
      // viaz is a rational cell even when all its values are whole. The copy slot normalises
      // again, so 1 + 2x goes in as BH_POLRDRATMP and comes out as BH_POLRDINTMP, the kind that
      // copied has.
      slot = polr_copycoef<t_polrdratmp>(viaz);
      ASSERT_TRUE(same(slot, copied)) << round;
    }
    drop(copied), drop(moved), drop(slot), drop(viaz);
    clear(p);
  }
}

// The non-zero terms (degree, real, imaginary) of a cell of a double or
// complex double kind, dense, sparse or a number.
std::vector<std::tuple<int, double, double>> cplxterms(const coef& c) {
  std::vector<std::tuple<int, double, double>> r;
  auto put = [&](int d, const auto& v) {
    double re = 0, im = 0;
    if constexpr (std::is_same_v<std::decay_t<decltype(v)>, complexe>) re = v.re, im = v.im;
    else re = v;
    // -0.0 compares equal to 0, so signed zeros drop out as well. Leaving out zero cells is what
    // makes a dense list comparable with a sparse one.
    if (re != 0 || im != 0) r.push_back({d, re, im});
  };
  auto terms = [&](auto& p) {
    // it.end() is the condition for going on: it holds while the iterator still stands on a term.
    for (auto it = p.getiter(); it.end(); it.next()) put(it.getdegree(), *it.getcoef());
  };
  switch ((int)c.flag) {
    case BH_DBL: put(0, dblval(c)); break;
    case BH_ZDBL: put(0, coef2type<complexe>(c)); break;
    case BH_POLRDDBL: terms(coef2type<t_polrddbl>(c)); break;
    case BH_POLRDZDBL: terms(coef2type<t_polrdzdbl>(c)); break;
    case BH_POLRSDBL: terms(coef2type<t_polrsdbl>(c)); break;
    case BH_POLRSZDBL: terms(coef2type<t_polrszdbl>(c)); break;
  }
  return r;
}

// Random complex polynomials, as a dense array and as the sparse list of its
// non-zero cells: both forms, copied or handed over, reach twin kinds (the
// same number kind, or dense and sparse kinds of one coefficient type) with
// the same terms.
TEST_F(PolrBridge, DenseAndSparseTwinsReachTwinCells) {
  std::mt19937 rng(11);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  // Maps each dense kind to the sparse kind with the same coefficient type. A flag that is not a
  // key here is taken to be a number.
  const std::map<int, int> twin = {{BH_POLRDDBL, BH_POLRSDBL}, {BH_POLRDZDBL, BH_POLRSZDBL}};
  for (int round = 0; round < 300; ++round) {
    const int dmin = pick(-2, 2), n = pick(1, 4);
    const bool real = pick(0, 1);
    std::vector<complexe> vals;
    std::vector<std::pair<int, complexe>> nonzero;
    for (int i = 0; i < n; ++i) {
      // In a real round the imaginary parts are a mix of 0.0 and -0.0, and both have to count as
      // zero for the polynomial to become real.
      complexe z{(double)pick(-3, 3), real ? (pick(0, 1) ? 0.0 : -0.0) : (double)pick(-2, 2)};
      // Non-zero ends give the dense and the sparse form the same lowest and highest degree, and
      // make sure the sparse list is never empty.
      if ((i == 0 || i == n - 1) && z.re == 0 && z.im == 0) z.re = 1;
      vals.push_back(z);
      if (z.re != 0 || z.im != 0) nonzero.push_back({dmin + i, z});
    }
    for (bool keep : {true, false}) {
      coef d = store(dense<t_polrdzdbl, complexe>(x, dmin, vals, setz), keep);
      coef s = store(sparse<t_polrszdbl, complexe>(x, nonzero, setz), keep);
      const auto t = twin.find((int)d.flag);
      // Reached when dmin is 0 and n is 1: 2+1i then gives a complex number from both forms, and
      // 2+0i a double. The bound below relies on the number kinds having smaller flags than
      // BH_POLRDDBL.
      if (t == twin.end()) {
        ASSERT_EQ(d.flag, s.flag) << round;
        ASSERT_LT((int)d.flag, (int)BH_POLRDDBL) << round;
      } else {
        ASSERT_EQ((int)s.flag, t->second) << round;
      }
      if (real) {
        ASSERT_NE(d.flag, BH_POLRDZDBL) << round;
      }
      ASSERT_EQ(cplxterms(d), cplxterms(s)) << round;
      std::vector<std::tuple<int, double, double>> want;
      for (auto& [deg, z] : nonzero) want.push_back({deg, z.re, z.im});
      // Agreement between the two forms would not reveal a mistake they share, so the terms are
      // also held against the values drawn. Tuple comparison treats -0.0 and 0.0 as equal.
      ASSERT_EQ(cplxterms(d), want) << round;
      drop(d), drop(s);
    }
  }
}

}  // namespace
