/*
 * Checks machine rationals: fractions of two 64-bit integers that stay exact while they fit and
 * become doubles when they do not. The value functions are called directly first; then the same
 * arithmetic and order are reached through the operation table, where mixed kinds and zero also
 * meet. The last tests cover text forms and reading back, including which stored pairs are
 * refused. Results are wanted in lowest terms with the sign in the numerator, and a zero result is
 * the zero coefficient, not 0/1.
 */
#include "numbers/machine/ratcoef.h"
#include <gtest/gtest.h>
#include <gmp.h>
#include <climits>
#include <cmath>
#include <random>
#include <csignal>
#include "coef/coefarithm.h"
#include "coef/division.h"
#include "coef/savefcoef_exp.h"
#include "numbers/machine_testing.h"

namespace {

struct RatKind : testing::Test {
  t_test_cctx cctx;
  void SetUp() override { machine_test_tables(); }
};

// The kind is asserted first because ratv may only be applied to a rational. A failed assertion
// leaves this helper but not the calling test.
void expect_rat(const coef& c, long long n, long long d, const char* what) {
  ASSERT_EQ(c.flag, BH_RAT) << what;
  EXPECT_EQ(ratv(c).num, n) << what;
  EXPECT_EQ(ratv(c).den, d) << what;
}
// The comparison is exact, so the expected doubles must be the correctly rounded values.
void expect_dbl(const coef& c, double x, const char* what) {
  ASSERT_EQ(c.flag, BH_DBL) << what;
  EXPECT_EQ(dblv(c), x) << what;
}

TEST_F(RatKind, ValueOperations) {
  expect_rat(rat_sqrt({9, 4}), 3, 2, "sqrt 9/4");
  // 4611686014132420609 is 2147483647 squared, a root that has to be found exactly near the top of
  // the 64-bit range.
  expect_rat(rat_sqrt({4611686014132420609LL, 1}), 2147483647, 1, "sqrt (2^31-1)^2");
  expect_dbl(rat_sqrt({9, 2}), 2.1213203435596424, "sqrt 9/2");
  expect_dbl(rat_sqrt({2, 1}), 1.4142135623730951, "sqrt 2");
  coef c = rat_sqrt({-2, 1});
  ASSERT_EQ(c.flag, BH_ZDBL);
  EXPECT_EQ(zdblv(c).re, 0.0);
  EXPECT_EQ(zdblv(c).im, 1.4142135623730951);
  // The mode decides the kind of a negative number's root: before this line the root of -2 is a
  // complex double, after it the root of -9/4 is the exact 3i/2. The mode stays set for the rest
  // of the test.
  cctx.ctx.setModenum(NUMRAT);
  c = rat_sqrt({-9, 4});
  ASSERT_EQ(c.flag, BH_ZRAT) << "an exact imaginary root in the rational mode";
  zrat* z = coef_ptr<zrat*>(c);
  EXPECT_EQ(z->re.num, 0);
  EXPECT_EQ(z->im.num, 3);
  EXPECT_EQ(z->im.den, 2);
  free(z);

  // The remainder takes the sign of x, whatever the sign of y: -7/2 mod 1 is -1/2, and 7/2 mod -1
  // is 1/2. An exact multiple, 3/2 = 3*(1/2), gives the zero coefficient.
  struct {
    rationnel x, y;
    long long n, d;  // d 0: the zero coefficient
  } mods[] = {{{7, 2}, {1, 1}, 1, 2}, {{-7, 2}, {1, 1}, -1, 2}, {{7, 2}, {-1, 1}, 1, 2},
              {{1, 3}, {1, 2}, 1, 3}, {{3, 2}, {1, 2}, 0, 0}};
  for (auto& m : mods) {
    coef r = rat_mod(m.x, m.y);
    if (m.d == 0)
      EXPECT_EQ(r.flag, BH_ZERO);
    else
      expect_rat(r, m.n, m.d, "mod");
  }
  // nint rounds halves away from zero, 5/2 to 3 and -5/2 to -3. pent rounds down, so -7/3 gives -3
  // where nint gives -2.
  struct {
    rationnel x;
    long long nint, pent;
  } rounds[] = {{{5, 2}, 3, 2}, {{-5, 2}, -3, -3}, {{7, 3}, 2, 2}, {{-7, 3}, -2, -3}, {{-6, 1}, -6, -6}};
  for (auto& r : rounds) {
    EXPECT_EQ(rat_nint(r.x).num, r.nint) << r.x.num << "/" << r.x.den;
    EXPECT_EQ(rat_pent(r.x).num, r.pent) << r.x.num << "/" << r.x.den;
  }

  expect_rat(rat_pow_int({2, 3}, -2), 9, 4, "(2/3)^-2");
  // 3^40 is about 1.2e19, above the 64-bit limit of about 9.2e18, so the power becomes a double.
  expect_dbl(rat_pow_int({3, 1}, 40), 1.2157665459056929e19, "3^40");
  expect_rat(rat_pow_int({-1, 2}, 3), -1, 8, "(-1/2)^3");
  expect_rat(rat_pow_rat({4, 1}, {-1, 1}), 1, 4, "4^-1");
  // A fractional exponent gives a double even when the root is exact, except for base 1, which
  // stays rational.
  expect_dbl(rat_pow_rat({4, 1}, {1, 2}), 2.0, "4^(1/2)");
  expect_rat(rat_pow_rat({1, 1}, {7, 3}), 1, 1, "1^(7/3)");

  // 3/4 * -8/9 = -24/36, reduced to -2/3 with the sign moved to the numerator.
  expect_rat(rat_div({3, 4}, {-9, 8}), -2, 3, "3/4 / -9/8");
  expect_dbl(rat_div({LLONG_MAX, 1}, {1, 3}), (double)LLONG_MAX * 3, "overflowing quotient");
  expect_rat(rat_mul_ll({3, 4}, 2), 3, 2, "3/4 * 2");
  expect_rat(rat_div_ll({3, 4}, -2), -3, 8, "3/4 / -2");
  expect_dbl(rat_mul_ll({LLONG_MAX, 1}, 2), (double)LLONG_MAX * 2, "overflowing product by 2");
}

// The rational kinds' start-up leaves the floating-point signal to the handler
// installed before it.
TEST_F(RatKind, StartupKeepsTheSignalHandler) {
  struct sigaction before, after;
  // A null new action makes sigaction report the current handler without changing it.
  ASSERT_EQ(sigaction(SIGFPE, nullptr, &before), 0);
  rat_init();
  ASSERT_EQ(sigaction(SIGFPE, nullptr, &after), 0);
  EXPECT_EQ(before.sa_handler, after.sa_handler);
  EXPECT_NE(after.sa_handler, SIG_IGN);
}

// Two exact rationals compare exactly, also where the cross products exceed 64 bits.
TEST_F(RatKind, ExactOrder) {
  const long long p = 1LL << 62;
  // The cross products are (p+1)(p+2) = p^2+3p+2 and p(p+3) = p^2+3p. They differ by 2 at a size
  // near 2^124, so 64-bit products or doubles could not order the pair.
  rationnel a{p + 1, p}, b{p + 3, p + 2};  // a > b, both convert to the double 1.0
  EXPECT_TRUE(cmpgt(a, b));
  EXPECT_TRUE(cmpge(a, b));
  EXPECT_FALSE(cmplt(a, b));
  EXPECT_FALSE(cmple(a, b));
  EXPECT_TRUE(cmpgt(a, rationnel{1, 1}));
  EXPECT_TRUE(cmple(rationnel{-3, 7}, rationnel{-3, 7}));
  EXPECT_TRUE(cmpgt(toratovf(a), toratovf(b)));
  // a fallen-back value compares as a double
  EXPECT_FALSE(cmpgt(toratovf(1.0), toratovf(b)));
  // Together with the line above, this shows that the two count as equal once one side is a
  // double: b also converts to 1.0, so neither is greater.
  EXPECT_FALSE(cmplt(toratovf(1.0), toratovf(b)));
}

// The same order through the table cells, with zero and with doubles.
TEST_F(RatKind, OrderThroughTheTable) {
  const long long p = 1LL << 62;
  coef a = ratc(p + 1, p), b = ratc(p + 3, p + 2), z = coef_zero(), one = dblc(1.0), m = ratc(-1, 3);
  const t_coef_vtable* t = g_zlk_coef_vtable;
  t_test_errors err;
  // The table is indexed by the left kind, then the right kind, so zero against a rational and a
  // rational against zero are separate cells that must agree.
  EXPECT_EQ(t[BH_RAT].cmpgt[BH_RAT](&a, &b), 1);
  EXPECT_EQ(t[BH_RAT].cmplt[BH_RAT](&a, &b), 0);
  EXPECT_EQ(t[BH_RAT].cmpeq[BH_RAT](&a, &a), 1);
  EXPECT_EQ(t[BH_RAT].cmplt[BH_ZERO](&m, &z), 1);
  EXPECT_EQ(t[BH_ZERO].cmpgt[BH_RAT](&z, &m), 1);
  EXPECT_EQ(t[BH_RAT].cmpeq[BH_ZERO](&m, &z), 0);
  // against a double the comparison is on doubles: both values are 1.0
  EXPECT_EQ(t[BH_RAT].cmpeq[BH_DBL](&a, &one), 1);
  EXPECT_EQ(t[BH_DBL].cmple[BH_RAT](&one, &m), 0);
  EXPECT_EQ(t[BH_RAT].cmp_egal_neg1(&m), 0);
  EXPECT_EQ(zlk_errorflag(), 0);
}

TEST_F(RatKind, TableArithmeticAndFallback) {
  cctx.ctx.setModenum(NUMRAT);
  expect_rat(addcoef(ratc(1, 3), ratc(1, 6)), 1, 2, "1/3 + 1/6");
  expect_rat(zlk_mulcoef(ratc(2, 3), 0, ratc(3, 2), 0), 1, 1, "2/3 * 3/2");
  EXPECT_EQ(addcoef(ratc(1, 2), ratc(-1, 2)).flag, BH_ZERO);
  // 2^32*2^32 = 2^64 does not fit in 64 bits, so the product becomes a double; the sum below
  // overflows by just one.
  expect_dbl(zlk_mulcoef(ratc(1LL << 32, 1), 0, ratc(1LL << 32, 1), 0), 1.8446744073709552e19, "2^32*2^32");
  expect_dbl(addcoef(ratc(LLONG_MAX, 1), ratc(1, 1)), 9.223372036854775808e18, "overflowing sum");
  expect_rat(division(ratc(3, 4), 0, ratc(-9, 8), 0), -2, 3, "quotient");
  expect_dbl(addcoef(ratc(1, 2), dblc(0.25)), 0.75, "rational + double");
  expect_dbl(zlk_mulcoef(dblc(0.5), 0, ratc(1, 4), 0), 0.125, "double * rational");

  // fused product into a rational destination: exact, then double after an overflow
  coef dest = ratc(1, 3), a = ratc(1, 2), b = ratc(2, 3);
  fminc(dest, a, b);
  expect_rat(dest, 2, 3, "1/3 + 1/2*2/3");
  coef big = ratc(1LL << 62, 1), two = ratc(2, 1);
  // The destination holds 2/3 from the step above, and 2^62*2 = 2^63 no longer fits. The
  // destination itself changes kind, from rational to double.
  fminc(dest, big, two);
  expect_dbl(dest, 2.0 / 3 + 9.223372036854775808e18, "overflowing fused product");
  coef zero = coef_zero();
  fminc(zero, a, b);
  expect_rat(zero, 1, 3, "fused product into zero");
}

TEST_F(RatKind, DivisionByZeroIsAnError) {
  // Zero can arrive as the zero kind or as a rational cell holding 0/1; both must give the error
  // and a zero quotient.
  for (coef divisor : {coef_zero(), ratc(0, 1)}) {
    t_test_errors err;
    coef q = division(ratc(3, 4), 0, divisor, 0);
    EXPECT_EQ(zlk_errorflag(), 1);
    EXPECT_EQ(q.flag, BH_ZERO);
    EXPECT_FALSE(err.get().empty());
  }
}

// Factor display, user formats and the series-file line.
TEST_F(RatKind, TextForms) {
  char buf[64];
  // Styles 1 and 7 pad with spaces and style 5 does not. A denominator of 1 is left out, and the
  // returned count is the length of the text.
  struct {
    int style;
    rationnel x;
    const char* text;
  } styles[] = {
      {1, {5, 1}, "         5          "}, {1, {3, 4}, "         3/4        "},
      {5, {3, 4}, "3/4"},                  {5, {5, 1}, "5"},
      {7, {3, 4}, "     3/4     "},
  };
  for (auto& s : styles) {
    int n = sortie_fact_std(s.style, buf, (int)sizeof buf, s.x);
    EXPECT_STREQ(buf, s.text) << s.style;
    EXPECT_EQ(n, (int)strlen(s.text));
  }
  EXPECT_EQ(machine_written([](FILE* f) { sortie_fact_tex(7, f, rationnel{3, 4}); }), "\\frac{     3}{4     }");
  EXPECT_EQ(machine_written([](FILE* f) { sortie_fact_ml(5, f, rationnel{3, 4}); }),
            "<mfrac><mn>3</mn><mn>4</mn></mfrac>");
  // Unlike the factor display, this form writes the denominator even when it is 1.
  coef ml5 = ratc(5, 1);
  EXPECT_EQ(machine_written([&](FILE* f) { rat_MLConcept_write(f, &ml5); }),
            "<cn type='rational'> 5 <sep/>  1 </cn>");

  // With %d the width applies to the numerator only, so 3/4 under %5d is the 3 in five columns
  // followed by "/4". A floating format such as %e prints the value as a double.
  coef q = ratc(3, 4), five = ratc(5, 1), quarter = ratc(1, 4);
  EXPECT_EQ(machine_written([&](FILE* f) { ratcoef_export_msgfmt(&q, f, "%5d"); }), "    3/4");
  EXPECT_EQ(machine_written([&](FILE* f) { ratcoef_export_msgfmt(&five, f, "%5d"); }), "    5");
  EXPECT_EQ(machine_written([&](FILE* f) { ratcoef_export_msgfmt(&quarter, f, "%e"); }),
            machine_written([](FILE* f) { dblcoef_export_msgfmt(0.25, f, "%e"); }));
  // The returned string belongs to the caller and is released with free.
  char* s = rat_coef2str(&q);
  EXPECT_STREQ(s, "3/4");
  free(s);
  // Refused are an unsupported conversion, a lone percent sign, a second conversion and text
  // before the conversion. The string form then returns null; the file form returns 0 and writes
  // nothing.
  for (const char* bad : {"%x", "%", "%d%n", "%d %s", "x%d"}) {
    {
      t_test_errors err;
      EXPECT_EQ(rat_coef2strfmt(bad, &q), nullptr) << bad;
      EXPECT_EQ(zlk_errorflag(), 1) << bad;
    }
    t_test_errors err;
    EXPECT_EQ(machine_written([&](FILE* f) { EXPECT_EQ(ratcoef_export_msgfmt(&q, f, bad), 0); }), "") << bad;
    EXPECT_EQ(zlk_errorflag(), 1) << bad;
  }
  EXPECT_EQ(machine_written([](FILE* f) { c_write(f, rationnel{1, 2}); }),
            machine_written([](FILE* f) { c_write(f, 0.5); }));

  // the series-file line and its reading back
  int exps[1] = {1};
  std::string line = machine_written([&](FILE* f) { saveFcoef(rationnel{-3, 7}, f, 1, 1, exps); });
  std::string head = machine_written([&](FILE* f) { saveFcoef_exp(f, 7, 1, 1, exps); });
  // After the common head, a value line holds numerator and denominator in two fields of width 20.
  char expect[64];
  snprintf(expect, sizeof expect, "    %20lli %20lli\n", -3LL, 7LL);
  EXPECT_EQ(line, head + expect);
  FILE* f = machine_textfile(line);
  int status = -1, back[1] = {0}, kind = 0;
  ASSERT_EQ(fscanf(f, "%d", &kind), 1);  // the series reader takes the kind first
  EXPECT_EQ(kind, 7);
  coef r = rat_loadF(f, 1, back, &status);
  fclose(f);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(back[0], 1);
  expect_rat(r, -3, 7, "read back");
}

// A value line is brought to normal form, or refused when it cannot be a rational.
TEST_F(RatKind, LoadedLinesAreChecked) {
  int exps[1] = {1};
  std::string head = machine_written([&](FILE* f) { saveFcoef_exp(f, 7, 1, 1, exps); });
  // The numbers are kept as text so that a row can hold something unreadable such as "x". 6/4 is
  // reduced to 3/2, and 3/-6 becomes -1/2. The smallest 64-bit integer is refused in either place;
  // its magnitude 2^63 does not fit in a long long.
  struct {
    const char *num, *den;
    int status;
    long long n, d;  // d 0: zero coefficient
  } cases[] = {
      {"6", "4", 1, 3, 2},       {"3", "-6", 1, -1, 2},  {"0", "5", 1, 0, 0},
      {"1", "0", 0, 0, 0},       {"-9223372036854775808", "1", 0, 0, 0},
      {"1", "-9223372036854775808", 0, 0, 0},           {"x", "1", 0, 0, 0},
  };
  for (auto& c : cases) {
    char line[128];
    snprintf(line, sizeof line, "    %20s %20s\n", c.num, c.den);
    FILE* f = machine_textfile(head + line);
    int status = -1, back[1], kind;
    ASSERT_EQ(fscanf(f, "%d", &kind), 1);
    coef r = rat_loadF(f, 1, back, &status);
    fclose(f);
    EXPECT_EQ(status, c.status) << c.num << "/" << c.den;
    if (c.status && c.d) expect_rat(r, c.n, c.d, c.num);
    if (c.status && !c.d) { EXPECT_EQ(r.flag, BH_ZERO); }
  }
  // the binary cell is checked the same way
  coef ok = ratc(-4, -6), bad = ratc(1, 0);
  // The file may be null here because the check works on the pair already in the coefficient:
  // -4/-6 becomes 2/3 in place, and 1/0 is refused.
  EXPECT_EQ(rat_loadcoef(&ok, nullptr), 1);
  expect_rat(ok, 2, 3, "binary cell");
  EXPECT_EQ(rat_loadcoef(&bad, nullptr), 0);
}

}  // namespace
