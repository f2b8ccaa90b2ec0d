// Standard functions, comparisons and text forms of the machine kinds (complex
// double, machine rational, complex machine rational, quad, complex quad) as
// the registration leaves them in the operation table.
#include <gtest/gtest.h>
#include <cmath>
#include <complex>
#include <functional>
#include <string>
#include "coef/bool_struct.h"
#include "coef/coefutil.h"
#include "coef/coefvtable_default.h"
#include "numbers/machine_testing.h"
#include "numbers/machine/quadcoef.h"
#include "numbers/complex/zquadcoef.h"
#include "numbers/complex/zratcoef.h"
#include "runtime/standin.h"

namespace {

// The shape shared by the one-argument function cells: a context, the operand by address, and the
// keep flag, where 1 leaves the operand to the caller and 0 hands it over. Cells with further
// arguments, such as power_ui and atan2, do not fit it and have tests with loops of their own.
typedef coef (*t_fn1)(t_cctx*, coef*, int);
const double pi = 3.14159265358979323846;

coef quadc(double x) { return quad2coef(quad_cree(x)); }
coef zquadc(double re, double im) { return zquad2coef(zquad_cree_stack(re, im)); }
// The pointer and the kind are set by hand, so the result is BH_ZRAT whatever the parts hold.
// Nothing here reduces a fraction or drops a zero imaginary part, so callers pass parts in lowest
// terms with a nonzero imaginary part.
coef zratc(rationnel re, rationnel im) {
  coef z = coef_zero();
  coef_ptr<zrat*>(z) = zrat_cree(re, im);
  z.flag = BH_ZRAT;
  return z;
}
// Frees the value through the delete cell of its own kind, then resets the variable to the zero
// coefficient so that it no longer refers to the freed cell.
void release(coef& c) {
  g_zlk_coef_vtable[(unsigned char)c.flag].deletecoef(&c);
  coef_setzero(c);
}

// A wanted NaN is matched only by a NaN. The equality test comes before the tolerance because the
// difference of two equal infinities is NaN and would fail it. The tolerance is absolute up to
// magnitude 1 and relative above: 4e-16 for a wanted 0, about 1.3e-15 for a wanted pi.
bool close(double got, double want) {
  if (std::isnan(want)) return std::isnan(got);
  return got == want || std::fabs(got - want) <= 4e-16 * std::max(1.0, std::fabs(want));
}

// One row of a function test. The operand is given as a maker and not as a value, because a call
// that takes the operand over uses it up and the next call needs a fresh one.
struct t_case {
  const char* what;
  std::function<coef()> make;
  // A pointer to member names the column of the operation table; the row comes from the kind of
  // the operand at the call. The same row type therefore serves all the machine kinds.
  t_fn1 t_coef_vtable::*cell;
  int kind;
  // Real results are wanted as complex numbers with imaginary part 0, so one comparison covers
  // real and complex kinds.
  std::complex<double> want;
};

// Each case kept and handed over: the same kind and value on both paths, the
// kept operand untouched, the handed-over one left with the zero kind.
void check(const t_case& c) {
  // Kept first, then handed over. After a kept call the test still owns the operand and releases
  // it; after a handed-over call only the result is left to release.
  for (int keep : {1, 0}) {
    coef a = c.make();
    // The kind is noted before the call, since a handed-over operand comes back with the zero kind
    // and its flag could no longer tell what it was.
    const int akind = a.flag;
    // The context is null, so the function cells tested through here have to work without one.
    coef r = (g_zlk_coef_vtable[akind].*c.cell)(nullptr, &a, keep);
    EXPECT_EQ(r.flag, c.kind) << c.what << " keep " << keep;
    EXPECT_EQ(a.flag, keep ? akind : BH_ZERO) << c.what << " keep " << keep;
    // Reading the result as a complex double also checks that a real result has no imaginary part
    // beyond the tolerance.
    const complexe v = coef2zdbl(r);
    EXPECT_TRUE(close(v.re, c.want.real()) && close(v.im, c.want.imag()))
        << c.what << " keep " << keep << ": " << v.re << " " << v.im;
    release(r);
    if (keep) release(a);
  }
}

// std::acosh and its relatives are overloaded for real and complex arguments. The parameter type
// here selects the complex<double> form, which a bare name in a case row could not do.
std::complex<double> stdc(std::complex<double> (*f)(const std::complex<double>&), double re, double im) {
  return f({re, im});
}

TEST(MachineStdfunc, ComplexDoubleFunctions) {
  machine_test_tables();
  using R = t_coef_vtable;
  const std::complex<double> i1{0, 1};
  // Some wanted values by hand: log10(-i) is log(-i) = -i*pi/2 divided by ln 10, and sqrt(2i) is
  // 1+i because (1+i)^2 = 2i. The double pi is not exactly pi, so exp(pi*i) keeps an imaginary
  // part near 1.2e-16 and stays BH_ZDBL, unlike cos(i), which becomes a plain double.
  const t_case cases[] = {
      // the imaginary part of cos(i) is a signed zero: the result is real
      {"cos i", [] { return zdblc(0, 1); }, &R::cos, BH_DBL, std::cosh(1.0)},
      {"exp pi i", [] { return zdblc(0, pi); }, &R::exp, BH_ZDBL, std::exp(std::complex<double>(0, pi))},
      {"log i", [] { return zdblc(0, 1); }, &R::log, BH_ZDBL, {0, pi / 2}},
      {"log10 -i", [] { return zdblc(0, -1); }, &R::log10, BH_ZDBL, {0, -pi / 2 / std::log(10.0)}},
      {"sin 1+i", [] { return zdblc(1, 1); }, &R::sin, BH_ZDBL, std::sin(std::complex<double>(1, 1))},
      {"tanh 1+i", [] { return zdblc(1, 1); }, &R::tanh, BH_ZDBL, std::tanh(std::complex<double>(1, 1))},
      {"acosh i", [] { return zdblc(0, 1); }, &R::acosh, BH_ZDBL, stdc(std::acosh, 0, 1)},
      {"asinh 1+2i", [] { return zdblc(1, 2); }, &R::asinh, BH_ZDBL, stdc(std::asinh, 1, 2)},
      {"atanh 0.5i", [] { return zdblc(0, 0.5); }, &R::atanh, BH_ZDBL, stdc(std::atanh, 0, 0.5)},
      {"sqrt 2i", [] { return zdblc(0, 2); }, &R::sqrt, BH_ZDBL, {1, 1}},
      {"arg i", [] { return zdblc(0, 1); }, &R::arg, BH_DBL, pi / 2},
      {"arg -1-i", [] { return zdblc(-1, -1); }, &R::arg, BH_DBL, -3 * pi / 4},
      {"asin 2i", [] { return zdblc(0, 2); }, &R::asin, BH_ZDBL, std::asin(2.0 * i1)},
  };
  for (const auto& c : cases) check(c);
}

TEST(MachineStdfunc, QuadFunctions) {
  machine_test_tables();
  using R = t_coef_vtable;
  const double nan = std::nan("");
  // The real functions stay real: log(-1) is NaN and does not move to a complex kind. The argument
  // of a negative quad is pi and that of a positive one is 0, still held in a quad.
  const t_case cases[] = {
      // a quad result keeps its kind, also when it holds 0 or NaN
      {"log 1", [] { return quadc(1); }, &R::log, BH_QUAD, 0},
      {"log -1", [] { return quadc(-1); }, &R::log, BH_QUAD, nan},
      {"cos 1", [] { return quadc(1); }, &R::cos, BH_QUAD, std::cos(1.0)},
      {"atanh 0.5", [] { return quadc(0.5); }, &R::atanh, BH_QUAD, std::atanh(0.5)},
      {"abs -3", [] { return quadc(-3); }, &R::abs, BH_QUAD, 3},
      {"arg -2", [] { return quadc(-2); }, &R::arg, BH_QUAD, pi},
      {"arg 2", [] { return quadc(2); }, &R::arg, BH_QUAD, 0},
  };
  for (const auto& c : cases) check(c);
}

TEST(MachineStdfunc, ComplexQuadFunctions) {
  machine_test_tables();
  using R = t_coef_vtable;
  // The result falls back to the real quad when the imaginary part vanishes, as in cos(i) =
  // cosh(1), and for arg, which is real by nature. The other functions stay BH_ZQUAD, even with a
  // zero real part as in log(-i) = -i*pi/2.
  const t_case cases[] = {
      {"cos i", [] { return zquadc(0, 1); }, &R::cos, BH_QUAD, std::cosh(1.0)},
      {"log -i", [] { return zquadc(0, -1); }, &R::log, BH_ZQUAD, {0, -pi / 2}},
      {"exp 1+i", [] { return zquadc(1, 1); }, &R::exp, BH_ZQUAD, std::exp(std::complex<double>(1, 1))},
      {"sqrt 2i", [] { return zquadc(0, 2); }, &R::sqrt, BH_ZQUAD, {1, 1}},
      {"asinh -1+0i, by way of 1-i", [] { return zquadc(1, -1); }, &R::asinh, BH_ZQUAD, stdc(std::asinh, 1, -1)},
      {"arg i", [] { return zquadc(0, 1); }, &R::arg, BH_QUAD, pi / 2},
  };
  for (const auto& c : cases) check(c);
}

// The exact kinds compute their functions in double or complex double.
TEST(MachineStdfunc, RationalFunctions) {
  machine_test_tables();
  using R = t_coef_vtable;
  // log(1) gives the zero coefficient here, whereas a quad log(1) stays a quad holding 0. abs and
  // conj need no rounding and keep the exact kind. The exception is the conjugate of INT64_MIN/3:
  // negating the numerator gives 2^63, one more than INT64_MAX, so the result moves to complex
  // double.
  const t_case cases[] = {
      {"cos 1/3", [] { return ratc(1, 3); }, &R::cos, BH_DBL, std::cos(1.0 / 3)},
      {"log 1", [] { return ratc(1, 1); }, &R::log, BH_ZERO, 0},
      {"log -1", [] { return ratc(-1, 1); }, &R::log, BH_DBL, std::nan("")},
      {"atan -7/2", [] { return ratc(-7, 2); }, &R::atan, BH_DBL, std::atan(-3.5)},
      {"abs -3/4", [] { return ratc(-3, 4); }, &R::abs, BH_RAT, 0.75},
      {"arg -2", [] { return ratc(-2, 1); }, &R::arg, BH_DBL, pi},
      {"cos i", [] { return zratc({0, 1}, {1, 1}); }, &R::cos, BH_DBL, std::cosh(1.0)},
      {"log i/2", [] { return zratc({0, 1}, {1, 2}); }, &R::log, BH_ZDBL, {std::log(0.5), pi / 2}},
      {"exp 1/2-i/4", [] { return zratc({1, 2}, {-1, 4}); }, &R::exp, BH_ZDBL, std::exp(std::complex<double>(0.5, -0.25))},
      {"conj 1/2+3i/4", [] { return zratc({1, 2}, {3, 4}); }, &R::conj, BH_ZRAT, {0.5, -0.75}},
      // the conjugate of the smallest 64-bit imaginary numerator does not fit
      {"conj 1+i*min", [] { return zratc({1, 1}, {INT64_MIN, 3}); }, &R::conj, BH_ZDBL,
       {1, 9223372036854775808.0 / 3}},
  };
  for (const auto& c : cases) check(c);
}

// atan2 of two machine rationals, through double: a handed-over operand is freed
// and left with the zero kind whichever of the two it is.
TEST(MachineStdfunc, RationalAtan2) {
  machine_test_tables();
  for (int ky : {1, 0}) {
    for (int kx : {1, 0}) {
      // The point (-1/3, 1/3) lies in the second quadrant, so the angle is 3*pi/4. Swapped
      // operands would give -pi/4, so the check also fixes the argument order: y first, then x.
      coef y = ratc(1, 3), x = ratc(-1, 3);
      // The cell is found by two kinds, the row from y and the column from x, and each operand has
      // its own keep flag.
      coef r = g_zlk_coef_vtable[BH_RAT].atan2[BH_RAT](&y, ky, &x, kx);
      ASSERT_EQ(r.flag, BH_DBL);
      EXPECT_TRUE(close(coef2dbl(r), 3 * pi / 4));
      EXPECT_EQ(y.flag, ky ? BH_RAT : BH_ZERO);
      EXPECT_EQ(x.flag, kx ? BH_RAT : BH_ZERO);
    }
  }
}

// Powers by an unsigned integer: kept and handed over give the same value.
TEST(MachineStdfunc, PowersByUnsignedIntegers) {
  machine_test_tables();
  // The kind of a power follows its value: (1+i)^2 = 2i stays complex, i^2 = -1 becomes a real
  // double, and i^4 = 1 in complex quad becomes a real quad. An odd case by hand: (1-i)^3 =
  // -2i*(1-i) = -2-2i. Exponent 0 gives a real 1.
  struct {
    const char* what;
    std::function<coef()> make;
    unsigned n;
    int kind;
    std::complex<double> want;
  } cases[] = {
      {"(1+i)^2", [] { return zdblc(1, 1); }, 2, BH_ZDBL, {0, 2}},
      {"i^2", [] { return zdblc(0, 1); }, 2, BH_DBL, -1},
      {"(1+i)^0", [] { return zdblc(1, 1); }, 0, BH_DBL, 1},
      {"quad 1.5^3", [] { return quadc(1.5); }, 3, BH_QUAD, 3.375},
      {"complex quad i^4", [] { return zquadc(0, 1); }, 4, BH_QUAD, 1},
      {"complex quad (1-i)^3", [] { return zquadc(1, -1); }, 3, BH_ZQUAD, {-2, -2}},
  };
  for (auto& c : cases) {
    for (int keep : {1, 0}) {
      coef a = c.make();
      const int akind = a.flag;
      // The keep flag comes before the exponent. Both are plain integers, so swapping them would
      // compile.
      coef r = g_zlk_coef_vtable[akind].power_ui(nullptr, &a, keep, c.n);
      EXPECT_EQ(r.flag, c.kind) << c.what << " keep " << keep;
      EXPECT_EQ(a.flag, keep ? akind : BH_ZERO) << c.what;
      const complexe v = coef2zdbl(r);
      EXPECT_TRUE(close(v.re, c.want.real()) && close(v.im, c.want.imag())) << c.what << ": " << v.re << " " << v.im;
      release(r);
      if (keep) release(a);
    }
  }
}

// atan2 of two quads, with every choice of kept and handed-over operands.
TEST(MachineStdfunc, QuadAtan2) {
  machine_test_tables();
  for (int ky : {1, 0}) {
    for (int kx : {1, 0}) {
      // The operands are made inside both loops because a handed-over quad is consumed by the call
      // and cannot serve the next combination.
      coef y = quadc(1), x = quadc(-1);
      coef r = g_zlk_coef_vtable[BH_QUAD].atan2[BH_QUAD](&y, ky, &x, kx);
      ASSERT_EQ(r.flag, BH_QUAD);
      // A quad coefficient points to its value as a double, so the result is read directly through
      // that pointer, without a conversion.
      EXPECT_TRUE(close(*coef_ptr<double*>(r), 3 * pi / 4));
      EXPECT_EQ(y.flag, ky ? BH_QUAD : BH_ZERO);
      EXPECT_EQ(x.flag, kx ? BH_QUAD : BH_ZERO);
      release(r);
      // Only a kept operand is still the test's to free; the cell has already disposed of a
      // handed-over one.
      if (ky) release(y);
      if (kx) release(x);
    }
  }
}

// Equality and order through the comparison entry points: complex values are
// unordered and never equal to a real or to zero, without a word; pairs with
// no cell stay the numbered run-time error.
TEST(MachineStdfunc, Comparisons) {
  machine_test_tables();
  coef z12 = zdblc(1, 2), z12b = zdblc(1, 2), z34 = zdblc(3, 4), d1 = doublcoef(1.0), zero = coef_zero();
  coef q2 = quadc(2), q2b = quadc(2), q3 = quadc(3), qm1 = quadc(-1), qnan = quadc(std::nan(""));
  coef zq = zquadc(1, 2), zqb = zquadc(1, 2), zq2 = zquadc(1, -2);
  coef r34 = ratc(3, 4), r45 = ratc(4, 5), rm34 = ratc(-3, 4), r2 = ratc(2, 1), r13 = ratc(1, 3);
  // The first value is 1 + 1/2^62 and the second 1 + 1/(2^62+2), so the first is larger by a very
  // small amount that no double near 1 can show. A comparison through doubles would call them
  // equal.
  coef rbig1 = ratc((1LL << 62) + 1, 1LL << 62), rbig2 = ratc((1LL << 62) + 3, (1LL << 62) + 2);
  coef d2 = doublcoef(2.0), d05 = doublcoef(0.5), zd = zdblc(0.5, 0.25);
  coef zr = zratc({1, 2}, {1, 4}), zrb = zratc({1, 2}, {1, 4}), zr2 = zratc({1, 2}, {-1, 4});
  // The five columns are wanted separately because none follows from another: for complex values
  // and for NaN all four order answers are 0, so "not greater" does not mean "less or equal".
  struct {
    const char* what;
    coef a, b;
    int eq, lt, le, gt, ge;
  } cases[] = {
      {"1+2i, 1+2i", z12, z12b, 1, 0, 0, 0, 0},
      {"1+2i, 3+4i", z12, z34, 0, 0, 0, 0, 0},
      {"1+2i, 1.0", z12, d1, 0, 0, 0, 0, 0},
      {"1.0, 1+2i", d1, z12, 0, 0, 0, 0, 0},
      {"1+2i, zero", z12, zero, 0, 0, 0, 0, 0},
      {"zero, 1+2i", zero, z12, 0, 0, 0, 0, 0},
      {"quad 2, quad 2", q2, q2b, 1, 0, 1, 0, 1},
      {"quad 2, quad 3", q2, q3, 0, 1, 1, 0, 0},
      {"quad 3, quad 2", q3, q2, 0, 0, 0, 1, 1},
      {"quad -1, zero", qm1, zero, 0, 1, 1, 0, 0},
      {"zero, quad -1", zero, qm1, 0, 0, 0, 1, 1},
      {"quad NaN, quad NaN", qnan, qnan, 0, 0, 0, 0, 0},
      {"quad NaN, zero", qnan, zero, 0, 0, 0, 0, 0},
      {"complex quad 1+2i, 1+2i", zq, zqb, 1, 0, 0, 0, 0},
      {"complex quad 1+2i, 1-2i", zq, zq2, 0, 0, 0, 0, 0},
      {"complex quad, quad", zq, q2, 0, 0, 0, 0, 0},
      {"quad, complex quad", q2, zq, 0, 0, 0, 0, 0},
      {"complex quad, zero", zq, zero, 0, 0, 0, 0, 0},
      {"3/4, 4/5", r34, r45, 0, 1, 1, 0, 0},
      // the cross products do not fit in 64 bits and both values are the double 1.0
      {"(2^62+1)/2^62, (2^62+3)/(2^62+2)", rbig1, rbig2, 0, 0, 0, 1, 1},
      {"-3/4, zero", rm34, zero, 0, 1, 1, 0, 0},
      {"zero, -3/4", zero, rm34, 0, 0, 0, 1, 1},
      {"2/1, 2.0", r2, d2, 1, 0, 1, 0, 1},
      {"2.0, 2/1", d2, r2, 1, 0, 1, 0, 1},
      {"1/3, 0.5", r13, d05, 0, 1, 1, 0, 0},
      {"0.5, 1/3", d05, r13, 0, 0, 0, 1, 1},
      {"1/2+i/4, 1/2+i/4", zr, zrb, 1, 0, 0, 0, 0},
      {"1/2+i/4, 1/2-i/4", zr, zr2, 0, 0, 0, 0, 0},
      {"1/2+i/4, 0.5+0.25i", zr, zd, 1, 0, 0, 0, 0},
      {"0.5+0.25i, 1/2+i/4", zd, zr, 1, 0, 0, 0, 0},
      {"1/2+i/4, 3/4", zr, r34, 0, 0, 0, 0, 0},
      {"1.0, 1/2+i/4", d1, zr, 0, 0, 0, 0, 0},
      {"1/2+i/4, zero", zr, zero, 0, 0, 0, 0, 0},
  };
  for (auto& c : cases) {
    // The five comparisons of a row run inside one quiet call, whose own result is checked as
    // well, so a failing row is named by its text.
    EXPECT_TRUE(quiet([&] {
      EXPECT_EQ(egal_t_coef(c.a, c.b), c.eq) << c.what;
      EXPECT_EQ(inf_coef(c.a, c.b), c.lt) << c.what;
      EXPECT_EQ(inf_egal_coef(c.a, c.b), c.le) << c.what;
      EXPECT_EQ(sup_coef(c.a, c.b), c.gt) << c.what;
      EXPECT_EQ(sup_egal_coef(c.a, c.b), c.ge) << c.what;
    })) << c.what;
  }
  // The -1 test is tried with a quad that holds -1 and with one that does not; the rationals below
  // use -3/4 and -1/1, so a negative sign alone is not enough.
  EXPECT_EQ(g_zlk_coef_vtable[BH_QUAD].cmp_egal_neg1(&qm1), 1);
  EXPECT_EQ(g_zlk_coef_vtable[BH_QUAD].cmp_egal_neg1(&q2), 0);
  // the double and the quad are never compared by value; their order has no cell
  EXPECT_EQ(egal_t_coef(doublcoef(2.0), q2), 0);
  // Starting from 1 makes the 0 checked below meaningful: it shows that the comparison returned
  // and gave "false" after raising its error.
  int got = 1;
  EXPECT_TRUE(raises(ZLK_ERR_COEF_CMP, [&] { got = inf_coef(doublcoef(2.0), q2); }));
  EXPECT_EQ(got, 0);
  EXPECT_EQ(g_zlk_coef_vtable[BH_RAT].cmp_egal_neg1(&rm34), 0);
  coef rm1 = ratc(-1, 1);
  EXPECT_EQ(g_zlk_coef_vtable[BH_RAT].cmp_egal_neg1(&rm1), 1);
  // a machine rational and a quad: never equal, and no order cell
  EXPECT_EQ(egal_t_coef(r2, q2), 0);
  EXPECT_TRUE(raises(ZLK_ERR_COEF_CMP, [&] { got = sup_coef(r2, q2); }));
  EXPECT_EQ(got, 0);
  // The operands are released once, through their named variables, and only after the last
  // comparison that uses them. The copies held in the rows must not be released as well. Plain
  // doubles and machine rationals are not in the list.
  for (coef* c : {&q2, &q2b, &q3, &qm1, &qnan, &zq, &zqb, &zq2, &zr, &zrb, &zr2}) release(*c);
}

std::string written(std::function<void(FILE*)> w) { return machine_written(w); }

// TeX, C and Fortran texts of the cells, in the display styles 0 and 2; a
// double in the fewest digits that read back as it (1/3 takes 16).
TEST(MachineStdfunc, Writers) {
  machine_test_tables();
  t_test_cctx cctx;
  // One row holds a value and its four texts. In the second TeX style the sign stands apart from
  // the magnitude, with an ampersand between: -7/2 is "-\frac{7}{2}" in the first and "- &
  // \frac{7}{2}" in the second. A complex value with both parts nonzero goes in parentheses after
  // a plus sign, with its own signs inside.
  struct {
    const char* what;
    std::function<coef()> make;
    // Passed on to the TeX writer. With a nonzero value a unit coefficient can be left out before
    // a monomial: the quad -1 is written "-" and 1/1 is written "+". In the second style the 1 is
    // still written.
    int monomial;
    const char* tex0;
    const char* tex2;
    // C and Fortran texts carry an explicit sign and an exponent letter, E or D, on each number. A
    // complex value is a sum with _Complex_I in C and a pair in Fortran, and there a zero part is
    // written out as +0.
    const char* c;
    const char* fortran;
  } cases[] = {
      {"1+2i", [] { return zdblc(1, 2); }, 0, "+(1 +2\\imath ) ", "+ & (1 +2\\imath ) ", "+(+1E0+_Complex_I*+2E0)",
       "+(+1D0,+2D0)"},
      {"-0.5-i", [] { return zdblc(-0.5, -1); }, 1, "+(-0.5 -\\imath ) ", "+ & (-0.5 -\\imath ) ",
       "+(-0.5E0+_Complex_I*-1E0)", "+(-0.5D0,-1D0)"},
      {"-3i", [] { return zdblc(0, -3); }, 0, "-3\\imath ", "- & 3\\imath ", "+(+0E0+_Complex_I*-3E0)",
       "+(+0D0,-3D0)"},
      {"i", [] { return zdblc(0, 1); }, 1, "+\\imath ", "+ & \\imath ", "+(+0E0+_Complex_I*+1E0)", "+(+0D0,+1D0)"},
      {"quad -1 before a monomial", [] { return quadc(-1); }, 1, "-", "- & 1", "-1E0", "-1D0"},
      {"quad 0.25", [] { return quadc(0.25); }, 0, "+0.25", "+ & 0.25", "+0.25E0", "+0.25D0"},
      {"complex quad -1.5+i", [] { return zquadc(-1.5, 1); }, 0, "+ (  - 1.5 +  \\imath  ) ",
       "+ &  (  - 1.5 +  \\imath  ) ", "+(-1.5E0+_Complex_I*+1E0)", "+(-1.5D0,+1D0)"},
      {"1/3", [] { return ratc(1, 3); }, 0, "+\\frac{1}{3}", "+ & \\frac{1}{3}", "+0.3333333333333333E0",
       "+0.3333333333333333D0"},
      {"1/1 before a monomial", [] { return ratc(1, 1); }, 2, "+", "+ & 1", "+1E0", "+1D0"},
      {"-1/1 before a monomial", [] { return ratc(-1, 1); }, 2, "-1", "- & 1", "-1E0", "-1D0"},
      {"-7/2", [] { return ratc(-7, 2); }, 0, "-\\frac{7}{2}", "- & \\frac{7}{2}", "-3.5E0", "-3.5D0"},
      {"smallest numerator", [] { return ratc(INT64_MIN, 3); }, 0, "-\\frac{9223372036854775808}{3}",
       "- & \\frac{9223372036854775808}{3}", "-3.0744573456182584E+18", "-3.0744573456182584D+18"},
      {"-1/2-i", [] { return zratc({-1, 2}, {-1, 1}); }, 0, "+ (  - \\frac{1}{2} -  \\imath  ) ",
       "+ &  (  - \\frac{1}{2} -  \\imath  ) ", "+(-0.5E0+_Complex_I*-1E0)", "+(-0.5D0,-1D0)"},
      {"3+2i/3", [] { return zratc({3, 1}, {2, 3}); }, 0, "+ ( 3 + \\frac{2}{3} \\imath  ) ",
       "+ &  ( 3 + \\frac{2}{3} \\imath  ) ", "+(+3E0+_Complex_I*+0.6666666666666666E0)",
       "+(+3D0,+0.6666666666666666D0)"},
      {"-3i/2", [] { return zratc({0, 1}, {-3, 2}); }, 0, "-\\frac{3}{2} \\imath ", "- & \\frac{3}{2} \\imath ",
       "+(+0E0+_Complex_I*-1.5E0)", "+(+0D0,-1.5D0)"},
      {"complex quad -2i", [] { return zquadc(0, -2); }, 0, "-2 \\imath ", "- & 2 \\imath ",
       "+(+0E0+_Complex_I*-2E0)", "+(+0D0,-2D0)"},
  };
  for (auto& t : cases) {
    coef c = t.make();
    const t_coef_vtable& r = g_zlk_coef_vtable[(unsigned char)c.flag];
    // The TeX writer takes its display style from the context, so the style has to be set before
    // each of the two calls. The C and Fortran writers get no context and are called once.
    cctx.ctx.setAffdist(eaffdist_factorized);
    EXPECT_EQ(written([&](FILE* f) { r.tex_out(&cctx.ctx, f, c, t.monomial); }), t.tex0) << t.what;
    cctx.ctx.setAffdist(eaffdist_rows);
    EXPECT_EQ(written([&](FILE* f) { r.tex_out(&cctx.ctx, f, c, t.monomial); }), t.tex2) << t.what;
    EXPECT_EQ(written([&](FILE* f) { r.c_write(f, &c); }), t.c) << t.what;
    EXPECT_EQ(written([&](FILE* f) { r.fortran_write(f, &c); }), t.fortran) << t.what;
    release(c);
  }
}

// The formatted reader of each kind that registers one: the exponents, then
// the number; a double out of range is taken as converted, a complex one fails.
TEST(MachineStdfunc, FormattedReaders) {
  machine_test_tables();
  // The texts start at the exponents; the kind number that leads a line in a series file is not
  // part of them. A result kind of -1 means that kind and value are left unchecked, as for the
  // refused 1e400.
  struct {
    const char* what;
    int kind;
    const char* text;
    int ok, rkind;
    std::complex<double> want;
  } cases[] = {
      {"complex double", BH_ZDBL, "3 1 +1.5E+00 -2.0E+00\n", 1, BH_ZDBL, {1.5, -2}},
      {"complex double 1e400", BH_ZDBL, "3 1 1e400 1\n", 0, -1, 0},
      {"complex double, missing exponent", BH_ZDBL, "3\n", 0, BH_ZERO, 0},
      {"quad", BH_QUAD, "3 1 1e999\n", 1, BH_QUAD, HUGE_VAL},
      {"quad 0.5", BH_QUAD, "3 1 0.5\n", 1, BH_QUAD, 0.5},
      {"complex quad", BH_ZQUAD, "3 1 0.1 -2\n", 1, BH_ZQUAD, {0.1, -2}},
      {"complex quad, real", BH_ZQUAD, "3 1 0.1 0\n", 1, BH_QUAD, 0.1},
  };
  for (auto& t : cases) {
    FILE* f = machine_textfile(t.text);
    // The outputs start at -1, a value no case expects, so a reader that fails to set them is
    // noticed.
    int exps[2] = {-1, -1}, ok = -1;
    coef c = g_zlk_coef_vtable[t.kind].loadF(f, 2, exps, &ok);
    fclose(f);
    EXPECT_EQ(ok, t.ok) << t.what;
    // A refused line may end before its exponents are complete, as "3" does here, so they are
    // checked only after a success.
    if (t.ok) {
      EXPECT_EQ(exps[0], 3) << t.what;
      EXPECT_EQ(exps[1], 1) << t.what;
    }
    if (t.rkind >= 0) {
      EXPECT_EQ(c.flag, t.rkind) << t.what;
      const complexe v = coef2zdbl(c);
      EXPECT_TRUE(close(v.re, t.want.real()) && close(v.im, t.want.imag())) << t.what;
    }
    // The value is released after a refused line too, so a reader has to return a coefficient with
    // a valid kind even when it fails.
    release(c);
  }
}

}  // namespace
