// The exact GMP kinds checked against each other on random values: ring laws
// through the operation table, integer results computed in the integer kind
// against the same values held as fractions over 1, small values against the
// double computation where it is exact, and the enclosing interval conversions.
#include <gtest/gtest.h>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include "coef/coefvalue.h"
#include "coef/coefvtable.h"
#include "numbers/complex/intcomplcoef.h"
#include "numbers/intervals/intdblcoef.h"
#include "numbers/mp/intmpcoef.h"
#include "numbers/mp/ratmpcoef.h"
#include "numbers/complex/zgmpcoef.h"
#include "numbers/gmp_testing.h"
#include "numbers/machine_testing.h"

namespace {

void tables() {
  static bool done = [] {
    machine_test_tables();
    coefintdbl_vtable_init();
    coefzintdbl_vtable_init();
    coefintmp_vtable_init();
    coefzintmp_vtable_init();
    coefratmp_vtable_init();
    coefzratmp_vtable_init();
    return true;
  }();
  (void)done;
}


// The value of a coefficient of kind 0, 22 or 18 as a fraction.
std::string value(const coef& c) {
  mpq_t q;
  mpq_init(q);
  coef2data(*reinterpret_cast<__mpq_struct(*)[1]>(q), c);
  char* s = mpq_get_str(nullptr, 10, q);
  std::string r = s;
  void (*gfree)(void*, size_t);
  mp_get_memory_functions(nullptr, nullptr, &gfree);
  gfree(s, strlen(s) + 1);
  mpq_clear(q);
  return r;
}
// Equal values in the same normal form.
::testing::AssertionResult same(const coef& a, const coef& b) {
  if (a.flag == b.flag && value(a) == value(b)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "kind " << (int)a.flag << " " << value(a) << " vs kind " << (int)b.flag
                                       << " " << value(b);
}

// Random integers of every size up to 300 bits, either sign, never zero.
struct t_draw {
  std::mt19937_64 rng{20261217};
  gmp_randstate_t st;
  t_draw() {
    gmp_randinit_default(st);
    gmp_randseed_ui(st, 7);
  }
  ~t_draw() { gmp_randclear(st); }
  void integer(__mpz_struct* x) {
    static const unsigned sizes[] = {3, 20, 52, 63, 64, 65, 127, 300};
    do mpz_rrandomb(x, st, sizes[rng() % 8]);
    while (mpz_sgn(x) == 0);
    if (rng() & 1) mpz_neg(x, x);
  }
  coef intmp() {
    t_intmpcell p;
    allocate(p);
    integer(*p);
    return move2coef(p);
  }
  coef ratmp() {
    mpq_t q;
    mpq_init(q);
    integer(mpq_numref(q));
    integer(mpq_denref(q));
    mpz_abs(mpq_denref(q), mpq_denref(q));
    mpq_canonicalize(q);
    coef r = move2coef(q);
    mpq_clear(q);
    return r;
  }
  coef any() { return rng() & 1 ? intmp() : ratmp(); }
};

// A kind-18 cell holding an integer over 1, the form a block or a file may hand over.
coef overone(const coef& z) {
  t_ratmpcell p;
  allocate(p);
  mpz_set(mpq_numref(*p), intmpof(z));
  coef c = coef_zero();
  coef_ptr<t_ratmpcell>(c) = p;
  c.flag = BH_RATMP;
  return c;
}

}  // namespace

// Commutativity, associativity, distributivity and the inverse of the product
// over every pairing of the integer and rational kinds.
TEST(GmpExact, RingLawsHoldOnRandomValues) {
  tables();
  t_draw draw;
  for (int i = 0; i < 300; ++i) {
    t_owned own;
    coef a = own(draw.any()), b = own(draw.any()), c = own(draw.any());
    EXPECT_TRUE(same(own(add(a, b)), own(add(b, a))));
    EXPECT_TRUE(same(own(mul(a, b)), own(mul(b, a))));
    EXPECT_TRUE(same(own(add(own(add(a, b)), c)), own(add(a, own(add(b, c))))));
    EXPECT_TRUE(same(own(mul(own(mul(a, b)), c)), own(mul(a, own(mul(b, c))))));
    EXPECT_TRUE(same(own(mul(a, own(add(b, c)))), own(add(own(mul(a, b)), own(mul(a, c))))));
    EXPECT_TRUE(same(own(quo(own(mul(a, b)), b)), a));
    coef m1 = own(intmp_ll2coef(-1));
    EXPECT_EQ(own(add(a, own(mul(a, m1)))).flag, BH_ZERO);
  }
}

// The same integers through the integer cells and as fractions over 1 through
// the rational cells: equal values, and both results in normal form.
TEST(GmpExact, IntegerKindAgreesWithFractionsOverOne) {
  tables();
  t_draw draw;
  for (int i = 0; i < 300; ++i) {
    t_owned own;
    coef a = own(draw.intmp()), b = own(draw.intmp());
    coef qa = own(overone(a)), qb = own(overone(b));
    EXPECT_TRUE(same(own(add(a, b)), own(add(qa, qb))));
    EXPECT_TRUE(same(own(mul(a, b)), own(mul(qa, qb))));
    EXPECT_TRUE(same(own(quo(a, b)), own(quo(qa, qb))));
    EXPECT_TRUE(same(own(add(a, qb)), own(add(qa, b))));
    EXPECT_TRUE(same(own(mul(a, qb)), own(mul(qa, b))));
  }
}

// Integers below 2^26 and their sums and products are exact doubles; quotients
// agree with the double quotient to rounding.
TEST(GmpExact, SmallValuesAgreeWithDoubleArithmetic) {
  tables();
  std::mt19937_64 rng(5);
  std::uniform_int_distribution<long long> v(-(1LL << 26), 1LL << 26);
  for (int i = 0; i < 1000; ++i) {
    const long long x = v(rng), y = v(rng) | 1;
    t_owned own;
    coef a = own(intmp_ll2coef(x)), b = own(intmp_ll2coef(y));
    coef s = own(add(a, b)), p = own(mul(a, b)), q = own(quo(a, b));
    auto dbl = [](const coef& c) { return c.flag == BH_ZERO ? 0.0 : row(c).coef2dbl(&c); };
    EXPECT_EQ(dbl(s), (double)x + (double)y);
    EXPECT_EQ(dbl(p), (double)x * (double)y);
    EXPECT_DOUBLE_EQ(dbl(q), (double)x / (double)y);
  }
}

// Every value read in the double interval mode is enclosed: a double that is
// exactly the value gives a point, anything else the two doubles around it.
TEST(GmpExact, IntervalModeEnclosesTheExactValue) {
  tables();
  t_draw draw;
  std::vector<coef> cases = {intmp_ll2coef(1LL << 60), intmp_ll2coef((1LL << 53) + 1), ratmp_numdenll2coef(3, 4),
                             ratmp_numdenll2coef(-1, 3), intmp_strentierlong2coef("-123456789012345678901234567")};
  for (int i = 0; i < 200; ++i) cases.push_back(draw.any());
  for (coef& c : cases) {
    mpq_t x, lo, hi;
    mpq_init(x), mpq_init(lo), mpq_init(hi);
    coef2data(*reinterpret_cast<__mpq_struct(*)[1]>(x), c);
    const double d = mpq_get_d(x);
    mpq_set_d(lo, d);
    const bool exact = mpq_equal(lo, x) != 0;
    coef copy = row(c).convertmodenumcopy[NUMDBLINT](c);
    row(c).convertmodenum[NUMDBLINT](&c);
    for (const coef* r : {&copy, &c}) {
      ASSERT_EQ(r->flag, BH_INTDBL);
      const t_dbiasinterval* iv = coef_ptr<t_dbiasinterval*>(*r);
      mpq_set_d(lo, iv->inf);
      mpq_set_d(hi, iv->sup);
      EXPECT_LE(mpq_cmp(lo, x), 0);
      EXPECT_GE(mpq_cmp(hi, x), 0);
      EXPECT_EQ(iv->sup, exact ? iv->inf : std::nextafter(iv->inf, INFINITY));
    }
    drop(copy);
    mpq_clear(x), mpq_clear(lo), mpq_clear(hi);
  }
  for (coef& c : cases) drop(c);
}

// Beyond the largest double the interval reaches infinity on the value's side.
TEST(GmpExact, IntervalModeBeyondTheDoubleRange) {
  tables();
  for (const char* text : {"1", "-1"}) {
    t_intmpcell p;
    allocate(p);
    mpz_ui_pow_ui(*p, 2, 2000);
    if (text[0] == '-') mpz_neg(*p, *p);
    coef c = move2coef(p);
    coef r = row(c).convertmodenumcopy[NUMDBLINT](c);
    ASSERT_EQ(r.flag, BH_INTDBL);
    const t_dbiasinterval* iv = coef_ptr<t_dbiasinterval*>(r);
    if (text[0] == '-') {
      EXPECT_EQ(iv->inf, -INFINITY);
      EXPECT_EQ(iv->sup, -DBL_MAX);
    } else {
      EXPECT_EQ(iv->inf, DBL_MAX);
      EXPECT_EQ(iv->sup, INFINITY);
    }
    drop(r);
    drop(c);
  }
}

// Exact complex values read in the double interval mode: each part enclosed by
// the narrowest double interval, in place and as a copy.
TEST(GmpExact, IntervalModeEnclosesComplexParts) {
  tables();
  coef big = intmp_strentierlong2coef("1180591620717411303425");
  coef three_i = zratmp_numdencplx2coef(0, 1, 3, 1);
  std::vector<coef> cases = {zratmp_numdencplx2coef(1, 3, -2, 7), zratmp_numdencplx2coef(3, 4, 1, 1),
                             row(big).add[BH_ZINTMP](nullptr, &big, 1, &three_i, 1, 0)};
  for (coef& c : cases) {
    ASSERT_TRUE(c.flag == BH_ZINTMP || c.flag == BH_ZRATMP);
    t_zratmp z;
    mpq_init(z.re), mpq_init(z.im);
    coef2data(z, c);
    coef copy = row(c).convertmodenumcopy[NUMDBLINT](c);
    row(c).convertmodenum[NUMDBLINT](&c);
    for (const coef* r : {&copy, &c}) {
      ASSERT_EQ(r->flag, BH_ZINTDBL);
      const t_dcbiasinterval* iv = coef_ptr<t_dcbiasinterval*>(*r);
      for (auto [part, bounds] : {std::pair<const __mpq_struct*, t_dbiasinterval>{z.re, iv->re}, {z.im, iv->im}}) {
        mpq_t lo, hi;
        mpq_init(lo), mpq_init(hi);
        mpq_set_d(lo, bounds.inf);
        mpq_set_d(hi, bounds.sup);
        EXPECT_LE(mpq_cmp(lo, part), 0);
        EXPECT_GE(mpq_cmp(hi, part), 0);
        EXPECT_LE(bounds.sup, std::nextafter(bounds.inf, INFINITY));
        mpq_clear(lo), mpq_clear(hi);
      }
    }
    drop(copy);
    drop(c);
    mpq_clear(z.re), mpq_clear(z.im);
  }
  drop(big);
  drop(three_i);
}

// Registering the kinds again, as a second start of the tables does, keeps the
// constants they handed out: made a second time, the first ones would be lost
// (the leak checker of the test run reports them) and values still pointing at
// them would change under their holders.
TEST(GmpExact, KindsRegisteredAgainKeepTheirConstants) {
  tables();
  const int kinds[] = {BH_INTMP, BH_ZINTMP, BH_RATMP, BH_ZRATMP};
  std::vector<const void*> zero, one;
  for (int k : kinds) zero.push_back(g_BHZero[k]), one.push_back(gc_BHUn[k]);
  coefintmp_vtable_init();
  coefzintmp_vtable_init();
  coefratmp_vtable_init();
  coefzratmp_vtable_init();
  for (size_t i = 0; i < zero.size(); ++i) {
    EXPECT_EQ(g_BHZero[kinds[i]], zero[i]) << kinds[i];
    EXPECT_EQ(gc_BHUn[kinds[i]], one[i]) << kinds[i];
  }
  EXPECT_EQ(mpz_sgn(static_cast<const __mpz_struct*>(g_BHZero[BH_INTMP])), 0);
  EXPECT_EQ(mpz_cmp_ui(static_cast<const __mpz_struct*>(gc_BHUn[BH_INTMP]), 1), 0);
  EXPECT_EQ(mpq_sgn(static_cast<const __mpq_struct*>(g_BHZero[BH_RATMP])), 0);
  EXPECT_EQ(mpq_cmp_ui(static_cast<const __mpq_struct*>(gc_BHUn[BH_RATMP]), 1, 1), 0);
  const auto* zi = static_cast<const t_zratmp*>(gc_BHUn[BH_ZRATMP]);
  EXPECT_EQ(mpq_cmp_ui(zi->re, 1, 1), 0);
  EXPECT_EQ(mpq_sgn(zi->im), 0);
}
