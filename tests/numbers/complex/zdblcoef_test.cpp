/*
 * Checks the double and complex double kinds through direct calls to the coefficient table and
 * through the text writers and readers, testing the kind that comes back as well as its value. A
 * real power can leave the real kind, and a product whose imaginary part cancels returns to it. A
 * written series line is cut down to its two parts before it goes back to the reader. The fixture
 * fills the machine tables before each test because the table entries are called directly.
 */
#include "numbers/complex/zdblcoef.h"
#include <gtest/gtest.h>
#include <cmath>
#include "coef/coefarithm.h"
#include "coef/division.h"
#include "coef/savefcoef_exp.h"
#include "numbers/machine_testing.h"

namespace {

struct ZdblKind : testing::Test {
  t_test_cctx cctx;
  void SetUp() override { machine_test_tables(); }
};

coef power(double a, double b) {
  coef x = dblc(a), y = dblc(b);
  return g_zlk_coef_vtable[BH_DBL].power_real[BH_DBL](&x, 0, &y);
}

TEST_F(ZdblKind, RealPowerOfANegativeBase) {
  // The principal root is expected, not the real root -2: modulus 8^(1/3) = 2 and angle pi/3 give
  // about 1 + 1.732i.
  coef c = power(-8, 1.0 / 3);
  ASSERT_EQ(c.flag, BH_ZDBL);
  EXPECT_NEAR(zdblv(c).re, 2 * std::cos(M_PI / 3), 1e-15);
  EXPECT_NEAR(zdblv(c).im, 2 * std::sin(M_PI / 3), 1e-15);
  coef d = power(-8, 3);
  ASSERT_EQ(d.flag, BH_DBL);
  EXPECT_EQ(dblv(d), -512.0);
  // a whole exponent outside the integer window takes the polar path
  coef e = power(-2, 2e9);
  EXPECT_NE(e.flag, BH_DBL);
  EXPECT_EQ(power(2, 0.5).flag, BH_DBL);
}

TEST_F(ZdblKind, EqualityWithZeroIsFalse) {
  coef z = zdblc(1, 2), zero = coef_zero();
  t_test_errors err;
  EXPECT_EQ(g_zlk_coef_vtable[BH_ZDBL].cmpeq[BH_ZERO](&z, &zero), 0);
  EXPECT_EQ(g_zlk_coef_vtable[BH_ZERO].cmpeq[BH_ZDBL](&zero, &z), 0);
  EXPECT_EQ(zlk_errorflag(), 0);
}

TEST_F(ZdblKind, SeriesLineAndReader) {
  int exps[1] = {1};
  std::string line = machine_written([&](FILE* f) { saveFcoef(complexe{1, -2}, f, 1, 1, exps); });
  std::string head = machine_written([&](FILE* f) { saveFcoef_exp(f, 3, 1, 1, exps); });
  EXPECT_EQ(head, " 3     1");
  EXPECT_EQ(line, " 3     1    +1.0000000000000000E+00  -2.0000000000000000E+00\n");
  // head is the part of the line in front of the value; cutting off its length leaves the two
  // numbers that loadFcoef reads.
  FILE* f = machine_textfile(line.substr(head.size()));
  complexe z{0, 0};
  EXPECT_EQ(loadFcoef(z, f), 1);
  fclose(f);
  EXPECT_EQ(z.re, 1.0);
  EXPECT_EQ(z.im, -2.0);

  // whatever the writer produces reads back, a subnormal part included; only an
  // overflow fails
  struct {
    const char* text;
    // Expected return: 1e400 fails by overflow, and a lone 1 fails because it has no imaginary
    // part.
    int ok;
  } cases[] = {{"+4.9406564584124654E-324  +1.0E+00\n", 1}, {"1e400 1\n", 0}, {"1\n", 0}, {"1 2\n", 1}};
  for (auto& c : cases) {
    FILE* g = machine_textfile(c.text);
    EXPECT_EQ(loadFcoef(z, g), c.ok) << c.text;
    fclose(g);
  }
  FILE* g = machine_textfile(machine_written([](FILE* f) { saveFcoef(complexe{4.9406564584124654E-324, 1}, f); }));
  EXPECT_EQ(loadFcoef(z, g), 1);
  EXPECT_EQ(z.re, 4.9406564584124654E-324);
  fclose(g);
}

TEST_F(ZdblKind, LiteralsAndArithmetic) {
  EXPECT_EQ(machine_written([](FILE* f) { fortran_write(f, complexe{1, 2}); }), "+(+1D0,+2D0)");
  EXPECT_EQ(machine_written([](FILE* f) { c_write(f, complexe{1, 2}); }), "+(+1E0+_Complex_I*+2E0)");
  // (1 + i)(1 - i) = 1 + 1 = 2, with imaginary part -1 + 1 = 0.
  coef p = zlk_mulcoef(zdblc(1, 1), 0, zdblc(1, -1), 0);
  ASSERT_EQ(p.flag, BH_DBL) << "a zero imaginary part gives the double kind";
  EXPECT_EQ(dblv(p), 2.0);
  coef q = division(zdblc(1, 1), 0, dblc(2), 0);
  ASSERT_EQ(q.flag, BH_ZDBL);
  EXPECT_EQ(zdblv(q).re, 0.5);
  t_test_errors err;
  EXPECT_EQ(division(zdblc(1, 1), 0, coef_zero(), 0).flag, BH_ZERO);
  EXPECT_EQ(zlk_errorflag(), 1);
  EXPECT_EQ(iscoefacplx(dblc(1)), 0);
  EXPECT_EQ(iscoefacplx(zdblc(0, 1)), 1);
  complexe c = coef2zdbl(dblc(2.5));
  EXPECT_EQ(c.re, 2.5);
  EXPECT_EQ(c.im, 0.0);
}

}  // namespace
