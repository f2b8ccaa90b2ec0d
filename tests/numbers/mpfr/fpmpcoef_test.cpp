// The MPFR and MPC kinds: functions against the double library on random
// values, exact identities at high precision, precision policy, remainders,
// normal form, text forms and series-file records.
#include "numbers/mpfr/fpmpcoef.h"
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include "coef/coefutil.h"
#include "coef/coef_reptypes.h"
#include "coef/coefvalue.h"
#include "coef/coefvtable.h"
#include "numbers/machine_testing.h"
#include "numbers/common/coef_funcmath.h"
#include "numbers/mp/intmpcoef.h"
#include "numbers/mp/ratmpcoef.h"
#include "numbers/complex/zquadcoef.h"
#include "runtime/records/records.h"
#include "runtime/standin.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"

void coefzintdbl_vtable_init();

namespace {

void tables() {
  number_test_tables();
}

// GoogleTest builds a new fixture and runs SetUp before each test, so a test that changes the
// precision leaves the next one starting again at 64 digits. The tests below see those 64 digits
// as 212 bits: 64 / 0.30103 is about 212.6, cut to 212.
struct Fpmp : ::testing::Test {
  t_test_cctx c;
  void SetUp() override {
    tables();
    c.ctx.setModenumPrec(64);
  }
};

// Parses the text at the precision in force when it is called, so 0.1 becomes the nearest 212-bit
// number, not the nearest double. The caller owns the result and releases it with drop, unless an
// entry has taken it over.
coef fp(const char* text) { return fpmp_strreal2coef(text); }
coef fpd(double v) { return fpmp_dbl2coef(v); }
void drop(coef& c) { annulcoef(&c); }
// The zero kind is answered from its flag alone; other kinds go through the conversion entry of
// their own row.
double dbl(const coef& c) { return c.flag == BH_ZERO ? 0.0 : coef_rec(c).coef2dbl(&c); }
// Picks the table by the value's current kind, so it must be called again after a conversion in
// place has changed that kind.
const t_coef_vtable& row(const coef& c) { return coef_rec(c); }

// The value of an FPMP as a decimal string of n significant digits.
std::string digits(const coef& c, int n) {
  // mpfr_get_str returns bare digits with the point understood before the first one, so 1.414...
  // comes out as "1414...e1". The string belongs to MPFR's allocator and goes back through
  // mpfr_free_str, not free.
  mpfr_exp_t e;
  char* s = mpfr_get_str(nullptr, &e, 10, n, fpmpof(c), MPFR_RNDN);
  std::string r = std::string(s) + "e" + std::to_string((long)e);
  mpfr_free_str(s);
  return r;
}

// A value within a relative 4 ulps of a double (an absolute 1e-300 near zero).
::testing::AssertionResult near(double want, double got) {
  // NaN compares unequal to itself, so two NaNs have to be accepted before the numeric tests.
  if (std::isnan(want) && std::isnan(got)) return ::testing::AssertionSuccess();
  // Equal infinities must pass here: their difference below would be NaN and fail the bound.
  if (want == got) return ::testing::AssertionSuccess();
  // The relative part scales with the expected value, about 8.9e-14 for 100; the absolute part
  // keeps the bound above zero when the expected value is 0.
  const double tol = 4 * DBL_EPSILON * std::fabs(want) + 1e-300;
  if (std::fabs(want - got) <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "want " << want << " got " << got;
}

}  // namespace

// Each elementary entry of the MPFR kind against the double library, on random
// arguments inside each function's domain, both with the operand kept and
// handed over.
TEST_F(Fpmp, FunctionsAgreeWithDoublesOnRandomValues) {
  typedef coef (*t_entry)(t_cctx*, coef*, int);
  struct {
    const char* name;
    // A pointer to a table member, so one loop can run every function through the MPFR row. The
    // ranges stay where the real function is finite: tan stops at 1.5, short of pi/2 = 1.5708, and
    // atanh at 0.99, short of its pole at 1.
    t_entry t_coef_vtable::*entry;
    double (*f)(double);
    double lo, hi;
  } cases[] = {
      {"cos", &t_coef_vtable::cos, ::cos, -10, 10},       {"sin", &t_coef_vtable::sin, ::sin, -10, 10},
      {"tan", &t_coef_vtable::tan, ::tan, -1.5, 1.5},     {"acos", &t_coef_vtable::acos, ::acos, -1, 1},
      {"asin", &t_coef_vtable::asin, ::asin, -1, 1},      {"atan", &t_coef_vtable::atan, ::atan, -50, 50},
      {"cosh", &t_coef_vtable::cosh, ::cosh, -20, 20},    {"sinh", &t_coef_vtable::sinh, ::sinh, -20, 20},
      {"tanh", &t_coef_vtable::tanh, ::tanh, -5, 5},      {"acosh", &t_coef_vtable::acosh, ::acosh, 1, 100},
      {"asinh", &t_coef_vtable::asinh, ::asinh, -50, 50}, {"atanh", &t_coef_vtable::atanh, ::atanh, -0.99, 0.99},
      {"exp", &t_coef_vtable::exp, ::exp, -30, 30},       {"log", &t_coef_vtable::log, ::log, 1e-3, 1e6},
      {"log10", &t_coef_vtable::log10, ::log10, 1e-3, 1e6}, {"erf", &t_coef_vtable::erf, ::erf, -4, 4},
      {"erfc", &t_coef_vtable::erfc, ::erfc, -4, 4},      {"sqrt", &t_coef_vtable::sqrt, ::sqrt, 0.01, 1e6},
      {"abs", &t_coef_vtable::abs, ::fabs, -10, 10},
  };
  // A fixed seed makes the generator give the same sequence on each run, so a failing argument can
  // be met again.
  std::mt19937_64 rng(20261217);
  for (auto& k : cases) {
    std::uniform_real_distribution<double> u(k.lo, k.hi);
    for (int n = 0; n < 50; ++n) {
      const double x = u(rng);
      coef a = fpd(x);
      // A last argument of 1 keeps the operand and 0 hands it over. The keeping call has to come
      // first, because the second call leaves a as the zero kind with nothing left to drop.
      coef kept = (g_zlk_coef_vtable[BH_FPMP].*k.entry)(nullptr, &a, 1);
      EXPECT_EQ(a.flag, BH_FPMP) << k.name;
      EXPECT_TRUE(near(k.f(x), dbl(kept))) << k.name << "(" << x << ")";
      coef given = (g_zlk_coef_vtable[BH_FPMP].*k.entry)(nullptr, &a, 0);
      EXPECT_EQ(a.flag, BH_ZERO) << k.name;
      EXPECT_TRUE(near(k.f(x), dbl(given))) << k.name << "(" << x << ")";
      drop(kept);
      drop(given);
    }
  }
}

// Identities that hold exactly, checked to 60 digits at 212 bits.
TEST_F(Fpmp, HighPrecisionValuesMatchKnownConstants) {
  coef two = fp("2"), one = fp("1"), m1 = fp("-1");
  coef r2 = row(two).sqrt(nullptr, &two, 1);
  // The exponent is 1 because the digits are read as 0.1414... times 10^1.
  EXPECT_EQ(digits(r2, 60), "141421356237309504880168872420969807856967187537694807317668e1");
  coef e = row(one).exp(nullptr, &one, 1);
  EXPECT_EQ(digits(e, 60), "271828182845904523536028747135266249775724709369995957496697e1");
  coef pi = row(m1).acos(nullptr, &m1, 1);
  EXPECT_EQ(digits(pi, 60), "314159265358979323846264338327950288419716939937510582097494e1");
  // Here e is already rounded to 212 bits, so its logarithm may miss 1 by a few units in the last
  // place, around 1e-64. Forty digits leave ample room for that.
  coef l = row(e).log(nullptr, &e, 1);
  EXPECT_EQ(digits(l, 40), "1000000000000000000000000000000000000000e1");
  // sqrt(2)^2 = 2 to the last bits
  coef sq = row(r2).mulnotr[BH_FPMP](nullptr, &r2, 1, &r2, 1, 0);
  EXPECT_EQ(digits(sq, 60), "200000000000000000000000000000000000000000000000000000000000e1");
  for (coef* c : {&two, &one, &m1, &r2, &e, &pi, &l, &sq}) drop(*c);
}

TEST_F(Fpmp, ValuesKeepTheirPrecisionAndCopiesTakeTheContexts) {
  coef a = fp("0.1");
  EXPECT_EQ(mpfr_get_prec(fpmpof(a)), 212);
  // Changing the context affects values made afterwards; a still has the 212 bits it was created
  // with.
  c.ctx.setModenumPrec(20);
  EXPECT_EQ(mpfr_get_prec(fpmpof(a)), 212);
  // copycoef rounds to the context's precision: 20 digits give 20 / 0.30103 = 66.4, cut to 66
  // bits. fpmp_copy below takes the precision of its source instead.
  coef b = row(a).copycoef(a);
  EXPECT_EQ(mpfr_get_prec(fpmpof(b)), 66);
  t_fpmpcell exact = fpmp_copy(fpmpof(a));
  EXPECT_EQ(mpfr_get_prec(*exact), 212);
  fpmp_delete(exact);
  // a handed-over operand is computed in place and keeps its bits
  coef s = row(a).sin(nullptr, &a, 0);
  EXPECT_EQ(mpfr_get_prec(fpmpof(s)), 212);
  drop(s);
  drop(b);
}

TEST_F(Fpmp, MachineEpsilonIsTwoToOneMinusThePrecision) {
  struct {
    int bits;
    long exp;
  } cases[] = {{53, -52}, {212, -211}, {6, -5}};
  for (auto& k : cases) {
    c.ctx.setMpfrBitPrecision(k.bits);
    mpfr_t e;
    mpfr_init2(e, k.bits);
    getepsilon(e);
    // Compares with 1 * 2^exp exactly, without a tolerance. For 53 bits that is 2^-52, the
    // DBL_EPSILON of a double.
    EXPECT_EQ(mpfr_cmp_ui_2exp(e, 1, k.exp), 0) << k.bits;
    mpfr_clear(e);
  }
}

// The largest accepted digit count has a bit count that fits a signed 32-bit
// count and the library's limit; one more digit does not.
TEST_F(Fpmp, PrecisionRangeFitsTheBitCount) {
  // With the signed 32-bit limit as the smaller one, 2147483647 * 0.30103 is about 646456992.9, so
  // the largest digit count is 646456992.
  const int32_t d = fpmp_maxdigits();
  EXPECT_GT(d, 600000000);
  const double lim = std::fmin((double)INT32_MAX, (double)MPFR_PREC_MAX);
  EXPECT_LE(d / 0.3010299956639812, lim);
  EXPECT_GT((d + 1.0) / 0.3010299956639812, lim);
  // The range table for the user's setting must agree with that limit: from 2 digits up to d.
  EXPECT_EQ(table_varglobal_int[ZLK_RANGE_modenum_prec][0], 2);
  EXPECT_EQ(table_varglobal_int[ZLK_RANGE_modenum_prec][1], d);
}

TEST_F(Fpmp, IntegerPartsSignAndSquareRoot) {
  struct {
    const char* in;
    coef (*t_coef_vtable::*entry)(t_cctx*, coef*, int);
    const char* out;  // "0" for the zero kind
  } cases[] = {
      {"-0.5", &t_coef_vtable::pent, "-1"}, {"0.3", &t_coef_vtable::pent, "0"},
      {"2.5", &t_coef_vtable::nint, "3"},   {"-2.5", &t_coef_vtable::nint, "-3"},
      {"-3", &t_coef_vtable::sign, "-1"},   {"@Inf@", &t_coef_vtable::sign, "1"},
      {"@NaN@", &t_coef_vtable::sign, "0"}, {"4", &t_coef_vtable::sqrt, "2"},
  };
  // pent is the floor, so -0.5 gives -1 where truncation would give 0. nint takes halves away from
  // zero: 2.5 gives 3 and -2.5 gives -3. A zero result, and the sign of NaN, come back as the zero
  // kind, so those rows are checked by flag alone.
  for (auto& k : cases) {
    coef a = fp(k.in);
    coef r = (g_zlk_coef_vtable[BH_FPMP].*k.entry)(nullptr, &a, 0);
    if (!strcmp(k.out, "0")) {
      EXPECT_EQ(r.flag, BH_ZERO) << k.in;
    } else {
      ASSERT_EQ(r.flag, BH_FPMP) << k.in;
      EXPECT_EQ(mpfr_cmp_si(fpmpof(r), atoi(k.out)), 0) << k.in;
    }
    drop(r);
  }
  // a negative square root is the complex root
  coef m4 = fp("-4");
  coef z = row(m4).sqrt(nullptr, &m4, 1);
  ASSERT_EQ(z.flag, BH_ZFPMP);
  // The real part must be exactly zero, not a small rounding residue.
  EXPECT_TRUE(mpfr_zero_p(mpc_realref(zfpmpof(z))));
  EXPECT_EQ(mpfr_cmp_ui(mpc_imagref(zfpmpof(z)), 2), 0);
  drop(z);
  drop(m4);
}

// Truncating remainders, exact also where the quotient exceeds the precision.
TEST_F(Fpmp, RemainderIsExactWithTheDividendsSign) {
  struct {
    const char *x, *y, *r;
  } cases[] = {{"7", "-2", "1"},
               {"-7", "2", "-1"},
               {"7.5", "2", "1.5"},
               // 10^80 rem 7: the quotient has more bits than 212
               {"1e80", "7", "2"}};
  for (auto& k : cases) {
    coef x = fp(k.x), y = fp(k.y);
    // The remainder is x - y * trunc(x / y): for 7 and -2 the quotient -3.5 is cut to -3, leaving
    // 7 - 6 = 1. For 10^80, 10 is 3 mod 7 and its powers repeat every 6, so 10^80 leaves 3^2 = 9,
    // that is 2. 10^80 itself fits in 212 bits, as 5^80 needs 186, while the quotient needs about
    // 263.
    coef r = row(x).mod[BH_FPMP](&x, 1, &y, 1);
    ASSERT_EQ(r.flag, BH_FPMP) << k.x;
    coef want = fp(k.r);
    EXPECT_EQ(mpfr_cmp(fpmpof(r), fpmpof(want)), 0) << k.x << " rem " << k.y;
    for (coef* c : {&x, &y, &r, &want}) drop(*c);
  }
  coef x = fp("3"), zero = coef_zero();
  // The zero kind has a column of its own in the remainder table. Dividing by it gives NaN, and x
  // is still consumed, so only r is dropped.
  coef r = row(x).mod[BH_ZERO](&x, 0, &zero, 1);
  ASSERT_EQ(r.flag, BH_FPMP);
  EXPECT_TRUE(mpfr_nan_p(fpmpof(r)));
  EXPECT_EQ(x.flag, BH_ZERO);
  drop(r);
}

TEST_F(Fpmp, FloatToRationalIsExact) {
  struct {
    const char* in;
    int kind;
    const char* text;
  } cases[] = {{"0.75", BH_RATMP, "3/4"}, {"8", BH_INTMP, "8"}, {"-0.5", BH_RATMP, "-1/2"}};
  for (auto& k : cases) {
    coef a = fp(k.in);
    // Converts in place and may change the kind: 8 has denominator 1 and becomes an integer. The
    // inputs are finite binary fractions, so short texts such as 3/4 are their exact values.
    row(a).float2rat(&a);
    ASSERT_EQ(a.flag, k.kind) << k.in;
    char* s = row(a).coef2str(&a);
    EXPECT_STREQ(s, k.text);
    free(s);
    drop(a);
  }
}

// Into the interval mode: the exact value lies inside, never a point of the
// rounded double.
TEST_F(Fpmp, ConversionToDoubleIntervalsEncloses) {
  coef a = fp("0.1");
  coef i = row(a).convertmodenumcopy[NUMDBLINT](a);
  ASSERT_EQ(i.flag, BH_INTDBL);
  // v refers to storage held by i, so the checks on it must come before i is dropped.
  const t_dbiasinterval& v = *coef_ptr<t_dbiasinterval*>(i);
  EXPECT_LT(v.inf, v.sup);
  // The ends are neighbouring doubles, the tightest enclosure of a value that is not itself a
  // double. The 212-bit 0.1 is such a value, hence the strict comparisons below.
  EXPECT_EQ(std::nextafter(v.inf, 1.0), v.sup);
  EXPECT_LT(mpfr_cmp_d(fpmpof(a), v.sup), 0);
  EXPECT_GT(mpfr_cmp_d(fpmpof(a), v.inf), 0);
  drop(i);
  row(a).convertmodenum[NUMDBLINT](&a);
  EXPECT_EQ(a.flag, BH_INTDBL);
  drop(a);
  coef n = fp("0.1");
  // Going to the rational mode gives the nearest double, not a fraction; the exact fraction comes
  // from float2rat.
  row(n).convertmodenum[NUMRAT](&n);
  EXPECT_EQ(n.flag, BH_DBL);
  EXPECT_EQ(coef2type<double>(n), 0.1);
}

TEST_F(Fpmp, ComplexNormalFormKeepsNaNParts) {
  struct {
    const char *re, *im;
    int kind;
  } cases[] = {{"0", "0", BH_ZERO},       {"3", "0", BH_FPMP},      {"0", "2", BH_ZFPMP},
               {"1", "@NaN@", BH_ZFPMP},  {"@NaN@", "@NaN@", BH_ZFPMP}, {"@NaN@", "0", BH_FPMP}};
  for (auto& k : cases) {
    t_zfpmpcell z = zfpmp_cree();
    mpfr_set_str(mpc_realref(*z), k.re, 10, MPFR_RNDN);
    mpfr_set_str(mpc_imagref(*z), k.im, 10, MPFR_RNDN);
    coef w = coef_zero();
    // Wraps the raw cell by hand, pointer first and then the flag. zfpmp2coef takes it over, so r
    // is the one value to drop.
    coef_ptr<t_zfpmpcell>(w) = z;
    w.flag = BH_ZFPMP;
    // A zero imaginary part reduces the value to a real one, and two zero parts to the zero kind.
    // NaN is not zero, so NaN in the imaginary part keeps the value complex, while NaN with a zero
    // imaginary part becomes a real NaN.
    coef r = zfpmp2coef(w);
    EXPECT_EQ(r.flag, k.kind) << k.re << " " << k.im;
    drop(r);
  }
}

TEST_F(Fpmp, ComplexArithmeticAndPowers) {
  coef i = g_zlk_coef_vtable[BH_FPMP].zint2coef(0, 1);
  ASSERT_EQ(i.flag, BH_ZFPMP);
  // i * i has a zero imaginary part, so the product must come back as the real kind holding -1.
  coef m = row(i).mulnotr[BH_ZFPMP](nullptr, &i, 1, &i, 1, 0);
  ASSERT_EQ(m.flag, BH_FPMP);
  EXPECT_EQ(mpfr_cmp_si(fpmpof(m), -1), 0);
  coef p = g_zlk_coef_vtable[BH_FPMP].zint2coef(3, 4);
  coef a = row(p).abs(nullptr, &p, 1);
  EXPECT_EQ(mpfr_cmp_ui(fpmpof(a), 5), 0);
  coef re = row(p).real(nullptr, &p, 1), im = row(p).imag(nullptr, &p, 1);
  EXPECT_EQ(mpfr_cmp_ui(fpmpof(re), 3), 0);
  EXPECT_EQ(mpfr_cmp_ui(fpmpof(im), 4), 0);
  // (-8)^(1/3) is the principal complex root; (-2)^3 stays real
  coef b = fp("-8"), e = fp("1");
  coef three = fp("3");
  // Hands over e but keeps three, which is the exponent again further down; e is therefore absent
  // from the final drops.
  coef third = row(e).division[BH_FPMP](nullptr, &e, 0, &three, 1);
  // The principal root is 2 * exp(i * pi / 3) = 1 + i * sqrt(3), not the real root -2. The
  // exponent is a rounded third, so the parts are compared with a tolerance.
  coef w = row(b).power_real[BH_FPMP](&b, 1, &third);
  ASSERT_EQ(w.flag, BH_ZFPMP);
  EXPECT_TRUE(near(1.0, mpfr_get_d(mpc_realref(zfpmpof(w)), MPFR_RNDN)));
  EXPECT_TRUE(near(std::sqrt(3.0), mpfr_get_d(mpc_imagref(zfpmpof(w)), MPFR_RNDN)));
  coef m2 = fp("-2");
  coef v = row(m2).power_real[BH_FPMP](&m2, 0, &three);
  ASSERT_EQ(v.flag, BH_FPMP);
  EXPECT_EQ(mpfr_cmp_si(fpmpof(v), -8), 0);
  for (coef* c : {&i, &m, &p, &a, &re, &im, &b, &three, &third, &w, &v}) drop(*c);
}

// Decimal forms of OpenMath and Fortran, with the exceptional values by name.
TEST_F(Fpmp, DecimalTextsOfOpenMathAndFortran) {
  // Three digits and 62 zeros make 65 significant digits, the count that goes with 212 bits. The
  // point leads, so 12.5 is written as .125 with exponent 2.
  const std::string zeros(62, '0');
  struct {
    const char* in;
    char marker;
    std::string out;
  } cases[] = {{"12.5", 'E', ".125" + zeros + "E2"}, {"-12.5", 'Q', "-.125" + zeros + "Q2"},
               {"@NaN@", 'E', "NaN"},              {"@Inf@", 'E', "INF"},
               {"-@Inf@", 'Q', "-INF"}};
  for (auto& k : cases) {
    coef a = fp(k.in);
    char* t = fpmp_decimal_text(fpmpof(a), k.marker);
    EXPECT_EQ(std::string(t), k.out) << k.in;
    free(t);
    drop(a);
  }
  coef a = fp("12.5");
  // The Fortran writer puts an explicit plus sign and the Q marker, where the plain decimal text
  // has no sign for a positive number.
  EXPECT_EQ(machine_written([&](FILE* f) { row(a).fortran_write(f, &a); }), "+.125" + zeros + "Q2");
  drop(a);
}

TEST_F(Fpmp, UserFormatsGoThroughTheRConversions) {
  coef a = fp("-2.7");
  struct {
    const char* fmt;
    const char* out;
  } cases[] = {{"%12.3e", "  -2.700e+00"}, {"%5d", "   -2"}, {"%5.2d", "-2.00"}, {"%G", "-2.7"}};
  for (auto& k : cases) {
    // The integer conversions cut toward zero: -2.7 prints as -2, not -3, and %5.2d shows that cut
    // value with two decimals.
    char* s = row(a).coef2strfmt(k.fmt, &a);
    ASSERT_NE(s, nullptr) << k.fmt;
    EXPECT_STREQ(s, k.out) << k.fmt;
    free(s);
  }
  char* none = nullptr;
  // A string conversion is refused with error 529, and none stays null, so there is nothing to
  // free.
  EXPECT_TRUE(raises(529, [&] { none = row(a).coef2strfmt("%s", &a); }));
  EXPECT_EQ(none, nullptr);
  drop(a);
}

TEST_F(Fpmp, ComplexVectorElementWriter) {
  t_zfpmpcell z = zfpmp_cree();
  mpc_set_si_si(*z, 0, -2, MPC_RNDNN);
  const std::string s = machine_written([&](FILE* f) { zfpmp_aff_coef(f, *z); });
  // the whole text: a zero real part as 0, the imaginary part's sign and magnitude
  EXPECT_EQ(s, "(0 -I*2." + std::string(64, '0') + "e0)");
  // z was never wrapped in a coef, so it is released as a cell and not through drop.
  clear(z);
}

// Records written and read back at the same precision give the same value.
TEST_F(Fpmp, SeriesFileRecordsRoundTrip) {
  for (const char* in : {"0.1", "-123456.789e-40", "@NaN@"}) {
    coef a = fp(in);
    FILE* f = tmpfile();
    ASSERT_TRUE(row(a).save(&a, f));
    // Both records go into one file one after the other, so they must be read back in the same
    // order after the rewind. The two exponents travel with the second record.
    int exps[2] = {3, -1};
    ASSERT_TRUE(row(a).saveF(&a, f, 2, 2, exps));
    rewind(f);
    coef b = coef_zero();
    ASSERT_TRUE(row(a).load(&b, f));
    int back[2] = {0, 0}, ok = 0;
    int kind = 0;
    // The kind number stands between what load consumes and where loadF starts, so the test has to
    // read it itself.
    ASSERT_EQ(fscanf(f, "%d", &kind), 1);
    EXPECT_EQ(kind, BH_FPMP);
    coef d = row(a).loadF(f, 2, back, &ok);
    EXPECT_TRUE(ok) << in;
    EXPECT_EQ(back[0], 3);
    EXPECT_EQ(back[1], -1);
    for (coef* r : {&b, &d}) {
      ASSERT_EQ(r->flag, BH_FPMP) << in;
      // mpfr_cmp returns 0 when an operand is NaN, so NaN needs a check of its own.
      if (mpfr_nan_p(fpmpof(a)))
        EXPECT_TRUE(mpfr_nan_p(fpmpof(*r)));
      else
        EXPECT_EQ(mpfr_cmp(fpmpof(a), fpmpof(*r)), 0) << in;
      drop(*r);
    }
    fclose(f);
    drop(a);
  }
}

// The quad mode takes MPFR and MPC values rounded once to the quad (a double
// here), in place or as a copy, and gives them back exactly; a zero imaginary
// part leaves a real quad.
TEST_F(Fpmp, ConversionsWithTheQuadKinds) {
  // The texts cover an inexact fraction, a large magnitude, a subnormal double (1e-320) and an
  // integer with more than 53 significant bits.
  for (const char* text : {"0.1", "-2.5e300", "1e-320", "123456789012345678901234567890"}) {
    coef a = fp(text);
    // Rounding straight from the 212-bit value gives the reference, so a conversion that rounded
    // twice could differ from it in the last bit.
    const double want = mpfr_get_d(fpmpof(a), MPFR_RNDN);
    coef q = row(a).convertmodenumcopy[NUMQUAD](a);
    ASSERT_EQ(q.flag, BH_QUAD) << text;
    EXPECT_EQ(*coef_ptr<double*>(q), want);
    coef back = row(q).convertmodenumcopy[NUMFPMP](q);
    ASSERT_EQ(back.flag, BH_FPMP);
    // Going back is exact, since a double's 53 bits fit in the 212 of the context; equality is
    // therefore tested without a tolerance.
    EXPECT_EQ(mpfr_cmp_d(fpmpof(back), want), 0);
    row(q).convertmodenum[NUMFPMP](&q);
    ASSERT_EQ(q.flag, BH_FPMP);
    EXPECT_EQ(mpfr_cmp_d(fpmpof(q), want), 0);
    row(a).convertmodenum[NUMQUAD](&a);
    ASSERT_EQ(a.flag, BH_QUAD);
    EXPECT_EQ(*coef_ptr<double*>(a), want);
    drop(a), drop(q), drop(back);
  }
  struct {
    double re, im;
    int kind;
  } cases[] = {{1.5, -0.25, BH_ZQUAD}, {0, 3, BH_ZQUAD}, {-7, 0, BH_QUAD}};
  // A zero real part stays complex, as in 0 + 3i; a zero imaginary part gives the real quad, as in
  // -7.
  for (auto& k : cases) {
    t_zfpmpcell z = zfpmp_cree();
    mpc_set_d_d(*z, k.re, k.im, MPC_RNDNN);
    coef w = coef_zero();
    coef_ptr<t_zfpmpcell>(w) = z;
    w.flag = BH_ZFPMP;
    coef q = row(w).convertmodenumcopy[NUMQUAD](w);
    ASSERT_EQ(q.flag, k.kind) << k.re << " " << k.im;
    const zquad v = coef2zquadstack(q);
    EXPECT_EQ(v.re, k.re);
    EXPECT_EQ(v.im, k.im);
    if (q.flag == BH_ZQUAD) {
      row(q).convertmodenum[NUMFPMP](&q);
      ASSERT_EQ(q.flag, BH_ZFPMP);
      EXPECT_EQ(mpfr_cmp_d(mpc_realref(zfpmpof(q)), k.re), 0);
      EXPECT_EQ(mpfr_cmp_d(mpc_imagref(zfpmpof(q)), k.im), 0);
    }
    // The copying conversion left w as it was, so the same value can now go through the conversion
    // in place and must reach the same kind.
    row(w).convertmodenum[NUMQUAD](&w);
    EXPECT_EQ(w.flag, k.kind);
    drop(w), drop(q);
  }
}

// An MPFR number is never equal to a series, a rational fraction or a Fourier
// block, in either order, and the comparison is no error; an MPC is never equal
// to an MPFR.
TEST_F(Fpmp, EqualityWithNonNumbersIsFalse) {
  coef x = fp("1.5");
  // Clears any earlier error, so a flag found set after a comparison was raised inside this loop.
  zlk_seterrorflag(0);
  for (int k : {BH_POLY, BH_POLP, BH_DIVISOR, BH_FOURIER}) {
    coef other = coef_zero();  // never read by the comparison
    // Only the kind is set, which is enough to choose the row and the column. There is no payload
    // behind it, so other is not dropped.
    other.flag = (eBHTypeCoef)k;
    EXPECT_EQ(row(x).cmpeq[k](&x, &other), 0) << k;
    EXPECT_EQ(g_zlk_coef_vtable[k].cmpeq[BH_FPMP](&other, &x), 0) << k;
    EXPECT_EQ(zlk_errorflag(), 0) << k;
  }
  // The mode is set before the general square root is called; the root of -2 is then the imaginary
  // MPC value the last comparisons need.
  c.ctx.setModenum(NUMFPMP);
  coef z = coef_sqrt(&c.ctx, fpd(-2), 1);
  ASSERT_EQ(z.flag, BH_ZFPMP);
  EXPECT_EQ(row(z).cmpeq[BH_FPMP](&z, &x), 0);
  EXPECT_EQ(row(x).cmpeq[BH_ZFPMP](&x, &z), 0);
  EXPECT_EQ(zlk_errorflag(), 0);
  drop(x), drop(z);
}
