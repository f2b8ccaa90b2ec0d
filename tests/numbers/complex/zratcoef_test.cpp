/*
 * Tests complex numbers with exact rational parts, mainly which kind each result takes. A zero
 * imaginary part reduces the result to a rational, while an irrational root, a double operand or
 * an overflow moves it to doubles. Operands come from zratc or zrat_cree_ri, and most results go
 * to check, which compares kind and parts and then frees a complex rational. The context is put in
 * NUMRAT before each test.
 */
#include "numbers/complex/zratcoef.h"
#include <gtest/gtest.h>
#include <climits>
#include "coef/coefarithm.h"
#include "coef/division.h"
#include "numbers/machine_testing.h"

namespace {

struct ZratKind : testing::Test {
  t_test_cctx cctx;
  void SetUp() override {
    machine_test_tables();
    cctx.ctx.setModenum(NUMRAT);
  }
};

// Builds a/b + (c/d)i and sets the flag by hand, so the value stays BH_ZRAT even where a builder
// under test would choose a simpler kind.
coef zratc(long long a, long long b, long long c, long long d) {
  coef x = coef_zero();
  coef_ptr<zrat*>(x) = zrat_cree(rationnel{a, b}, rationnel{c, d});
  x.flag = BH_ZRAT;
  return x;
}

// Expected value: kind and parts; a rational part is n/d, a double part its value.
struct t_expect {
  int kind;
  double re, im;               // kinds 2 and 3
  // In {BH_ZRAT, 0, 0, 2, 1, 1, 1} the two zeros fill re and im, and the rest reads 2/1 + (1/1)i.
  long long rn, rd, in, id;    // kinds 7 and 8
};
// A wrong kind returns from here at once, so no part is read through the wrong type, but the
// calling test goes on. Kinds without a case, such as BH_ZERO, are compared by flag alone.
void check(coef c, const t_expect& e, const std::string& what) {
  ASSERT_EQ(c.flag, e.kind) << what;
  switch (e.kind) {
    case BH_DBL: EXPECT_EQ(dblv(c), e.re) << what; break;
    case BH_ZDBL:
      EXPECT_DOUBLE_EQ(zdblv(c).re, e.re) << what;
      EXPECT_DOUBLE_EQ(zdblv(c).im, e.im) << what;
      break;
    case BH_RAT:
      EXPECT_EQ(ratv(c).num, e.rn) << what;
      EXPECT_EQ(ratv(c).den, e.rd) << what;
      break;
    case BH_ZRAT: {
      zrat* z = coef_ptr<zrat*>(c);
      EXPECT_EQ(z->re.num, e.rn) << what;
      EXPECT_EQ(z->re.den, e.rd) << what;
      EXPECT_EQ(z->im.num, e.in) << what;
      EXPECT_EQ(z->im.den, e.id) << what;
      // The caller's copy of c still holds this pointer, so it must not be used or deleted after
      // check.
      zrat_delete(z);
      break;
    }
  }
}

// A root stays exact only if both parts are rational. For 3+4i the modulus is 5, the real part
// sqrt((5+3)/2) = 2 and the imaginary part 4/(2*2) = 1. For 4+3i, (5+4)/2 = 9/2 is no rational
// square, so doubles are expected.
TEST_F(ZratKind, ExactSquareRootsAndModulus) {
  struct {
    long long a, b;
    t_expect e;
  } roots[] = {
      {3, 4, {BH_ZRAT, 0, 0, 2, 1, 1, 1}},   {8, 6, {BH_ZRAT, 0, 0, 3, 1, 1, 1}},
      {-3, 4, {BH_ZRAT, 0, 0, 1, 1, 2, 1}},  {-3, -4, {BH_ZRAT, 0, 0, 1, 1, -2, 1}},
      {0, 2, {BH_ZRAT, 0, 0, 1, 1, 1, 1}},   {0, -2, {BH_ZRAT, 0, 0, 1, 1, -1, 1}},
      {4, 3, {BH_ZDBL, 2.1213203435596424, 0.7071067811865476}},
  };
  for (auto& r : roots) {
    zrat* z = zrat_cree_ri(r.a, r.b);
    check(zrat_sqrt(&cctx.ctx, z, 0), r.e, "sqrt " + std::to_string(r.a) + " " + std::to_string(r.b));
  }
  struct {
    long long a, b;
    t_expect e;
  } mods[] = {{3, 4, {BH_RAT, 0, 0, 5, 1}}, {5, 12, {BH_RAT, 0, 0, 13, 1}},
              {1, 1, {BH_DBL, 1.4142135623730951}}, {0, -7, {BH_RAT, 0, 0, 7, 1}}};
  for (auto& m : mods) check(zrat_module(&cctx.ctx, zrat_cree_ri(m.a, m.b), 0), m.e, "module");
  // The squared modulus needs no root and stays rational: 1/4 + 1/9 = 13/36.
  check(zrat_module2(zrat_cree({1, 2}, {1, 3}), 0), {BH_RAT, 0, 0, 13, 36}, "module2");
}

TEST_F(ZratKind, PowersQuotientsNumerator) {
  check(ll_div_zrat(1, zrat_cree_ri(1, 1), 0), {BH_ZRAT, 0, 0, 1, 2, -1, 2}, "1/(1+i)");
  check(zrat_pow_rat(zrat_cree_ri(0, 1), 0, {-2, 1}), {BH_RAT, 0, 0, -1, 1}, "i^-2");
  check(zrat_pow_int(zrat_cree_ri(1, 1), 0, 2), {BH_ZRAT, 0, 0, 0, 1, 2, 1}, "(1+i)^2");
  check(zrat_pow_int(zrat_cree_ri(1, 1), 0, 0), {BH_RAT, 0, 0, 1, 1}, "(1+i)^0 is the rational mode's one");
  {
    t_test_errors err;
    zrat* z = zrat_cree_ri(1, 1);
    // Exponent -1 is an error here, with a zero result, although zrat_pow_rat above accepts -2/1.
    coef r = zrat_pow_int(z, 0, -1);
    EXPECT_EQ(r.flag, BH_ZERO);
    EXPECT_EQ(zlk_errorflag(), 1);
  }
  coef x = zratc(1, 2, 1, 3);
  check(zrat_getnumer(&x), {BH_ZRAT, 0, 0, 3, 1, 2, 1}, "numerator");
  check(zrat_getdenom(&x), {BH_RAT, 0, 0, 6, 1}, "denominator");
  // The denominator is 2*2 = 4 and not the least common 2, so callers cannot rely on lowest terms.
  coef y = zratc(1, 2, 1, 2);
  check(zrat_getdenom(&y), {BH_RAT, 0, 0, 4, 1}, "unreduced denominator");
  zrat_deletecoef(&x);
  zrat_deletecoef(&y);
}

// Building a complex coefficient from parts, and from parts read from a file.
TEST_F(ZratKind, BuildersNormalise) {
  coef z0 = coef_zero(), q = ratc(3, 4);
  check(cree_complcoef(&z0, &q), {BH_ZRAT, 0, 0, 0, 1, 3, 4}, "zero + 3/4 i");
  coef h = ratc(1, 2), z1 = coef_zero();
  check(cree_complcoef(&h, &z1), {BH_RAT, 0, 0, 1, 2}, "1/2 + 0 i");
  // One double part is enough to make both parts double: 3/4 becomes 0.75.
  coef d = dblc(0.5), q2 = ratc(3, 4);
  check(cree_complcoef(&d, &q2), {BH_ZDBL, 0.5, 0.75}, "0.5 + 3/4 i");
  check(zrat_zint2coef(3, 0), {BH_RAT, 0, 0, 3, 1}, "complex integer with no imaginary part");
  check(zrat_zint2coef(0, 0), {BH_ZERO}, "zero complex integer");

  coef out;
  // Fractions are reduced and the sign moves to the numerator: 2/-4 becomes -1/2.
  ASSERT_TRUE(zrat_checked2coef(2, -4, 6, 8, out));
  check(out, {BH_ZRAT, 0, 0, -1, 2, 3, 4}, "checked parts");
  ASSERT_TRUE(zrat_checked2coef(5, 1, 0, 7, out));
  check(out, {BH_RAT, 0, 0, 5, 1}, "checked, zero imaginary part");
  EXPECT_FALSE(zrat_checked2coef(1, 0, 1, 1, out));
  // The absolute value of LLONG_MIN does not fit in a long long, so it is refused even over 1.
  EXPECT_FALSE(zrat_checked2coef(1, 1, LLONG_MIN, 1, out));
}

// Mixed kinds go through the general operations. In the overflow case 2^62 * 2 = 2^63 is one above
// the largest long long, and the imaginary part, 1/2 * 2 = 1, becomes a double with it.
TEST_F(ZratKind, TableArithmetic) {
  check(zlk_mulcoef(zratc(1, 1, 1, 1), 0, zratc(1, 1, -1, 1), 0), {BH_RAT, 0, 0, 2, 1}, "(1+i)(1-i)");
  check(addcoef(zratc(1, 2, 1, 3), ratc(1, 2)), {BH_ZRAT, 0, 0, 1, 1, 1, 3}, "sum with a rational");
  check(division(ratc(1, 1), 0, zratc(1, 1, 1, 1), 0), {BH_ZRAT, 0, 0, 1, 2, -1, 2}, "1/(1+i)");
  check(addcoef(zratc(1, 2, 1, 2), dblc(0.5)), {BH_ZDBL, 1.0, 0.5}, "sum with a double");
  // one overflowing part turns the product into a complex double
  check(zlk_mulcoef(zratc(1LL << 62, 1, 1, 2), 0, ratc(2, 1), 0), {BH_ZDBL, 9.223372036854775808e18, 1.0},
        "overflowing real part");
  coef dest = zratc(0, 1, 1, 1), a = zratc(0, 1, 1, 1), b = ratc(2, 1);
  // dest is both addend and result: i + i*2 = 3i. The test still owns a and deletes it below.
  fminc(dest, a, b);
  check(dest, {BH_ZRAT, 0, 0, 0, 1, 3, 1}, "fused into a complex rational");
  zrat_deletecoef(&a);
  {
    t_test_errors err;
    coef r = division(zratc(1, 1, 1, 1), 0, coef_zero(), 0);
    EXPECT_EQ(r.flag, BH_ZERO);
    EXPECT_EQ(zlk_errorflag(), 1);
  }
  // no order with the real and complex machine kinds, and no error either
  coef x = zratc(1, 1, 1, 1), r7 = ratc(1, 1);
  t_test_errors err;
  // Each ordered pair of kinds has its own table cell, so the comparison is tried from both sides.
  EXPECT_EQ(g_zlk_coef_vtable[BH_ZRAT].cmplt[BH_RAT](&x, &r7), 0);
  EXPECT_EQ(g_zlk_coef_vtable[BH_RAT].cmpgt[BH_ZRAT](&r7, &x), 0);
  EXPECT_EQ(zlk_errorflag(), 0);
  zrat_deletecoef(&x);
}

TEST_F(ZratKind, Literals) {
  // 1/2 and 1/4 are exact in binary, and the expected text uses the double writer itself, so only
  // the wrapping around the parts is tested.
  coef z = zratc(1, 2, 1, 4);
  EXPECT_EQ(machine_written([&](FILE* f) { g_zlk_coef_vtable[BH_ZRAT].c_write(f, &z); }),
            "+(" + machine_written([](FILE* f) { c_write(f, 0.5); }) + "+_Complex_I*" +
                machine_written([](FILE* f) { c_write(f, 0.25); }) + ")");
  zrat_deletecoef(&z);
}

}  // namespace
