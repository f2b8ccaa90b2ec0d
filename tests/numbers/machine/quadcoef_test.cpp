/*
 * Checks the quad kind both through its own functions and through the operation table. Values live
 * in heap cells holding a double, so much of the checking concerns who owns a cell after an
 * operation and when a zero result gives up its cell. The remaining tests cover printing with user
 * formats and the series-file line. The fixture fills the operation table before each test, which
 * the table calls depend on.
 */
#include "numbers/machine/quadcoef.h"
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include "coef/coefarithm.h"
#include "coef/division.h"
#include "coef/savefcoef_exp.h"
#include "numbers/machine_testing.h"

namespace {

struct QuadKind : testing::Test {
  t_test_cctx cctx;
  void SetUp() override { machine_test_tables(); }
};

TEST_F(QuadKind, UserFormatsWriteThreeDigitExponents) {
  struct {
    const char* fmt;
    double x;
    const char* text;
  } cases[] = {
      {"%E", 1.0, "1.000000E+000"},      {"%12.3e", 1.0, "  1.000E+000"}, {"%+12.3e", 1.0, " +1.000E+000"},
      {"%-12.3e|", 1.0, "1.000E+000  |"}, {"%E m", 1.0, "1.000000E+000 m"}, {"%G", 1e-5, "1e-005"},
      {"%d", 7.9, "7"},                  {"%F", 0.5, "0.500000"},          {"%E", 1e-300, "1.000000E-300"},
  };
  for (auto& c : cases)
    EXPECT_EQ(machine_written([&](FILE* f) { quad_fprintfmt(f, c.fmt, c.x); }), c.text) << c.fmt;
  // 1e12 does not fit in a 32-bit int, so the text wanted is whatever the export of a plain double
  // gives for the same format.
  EXPECT_EQ(machine_written([](FILE* f) { quad_fprintfmt(f, "%d", 1e12); }),
            machine_written([](FILE* f) { dblcoef_export_msgfmt(1e12, f, "%d"); }));
  t_test_errors err;
  EXPECT_EQ(machine_written([](FILE* f) { EXPECT_EQ(quad_fprintfmt(f, "%x", 1.0), 0); }), "");
  EXPECT_EQ(zlk_errorflag(), 1);
}

// A width past the former fixed buffer is printed whole (ASan watches the writes).
TEST_F(QuadKind, WideFormatsAreBounded) {
  std::string s = machine_written([](FILE* f) { EXPECT_EQ(quad_fprintfmt(f, "%20000.3E", 2.5), 20000); });
  ASSERT_EQ(s.size(), 20000u);
  EXPECT_EQ(s.substr(s.size() - 10), "2.500E+000");
  EXPECT_EQ(s.find_first_not_of(' '), 20000u - 10);
  char small[8];
  // The return value is the full width of 25 even though only 7 characters and the terminator fit
  // in the buffer, as with snprintf.
  EXPECT_EQ(real16_sprintfmt(small, sizeof small, 3, 'E', 25, 16, 1.0), 25);
  EXPECT_EQ(strlen(small), 7u);
}

TEST_F(QuadKind, CellsAndCoefficients) {
  EXPECT_EQ(quadstack2coef(0.0).flag, BH_ZERO);
  EXPECT_EQ(quadstack2coef(-0.0).flag, BH_ZERO);
  coef n = quadstack2coef(NAN);
  ASSERT_EQ(n.flag, BH_QUAD);
  EXPECT_TRUE(std::isnan(*coef_ptr<double*>(n)));
  quad_deletecoef(&n);

  // both keep flags 0: a's cell holds the sum, b's cell is freed (ASan checks the free)
  double *a = quad_cree(1.5), *b = quad_cree(2.0);
  double* s = quad_add(a, 0, b, 0);
  EXPECT_EQ(s, a);
  EXPECT_EQ(*s, 3.5);
  double* c = quad_cree(4.0);
  // The first operand is kept and the second handed over, so the product 3.5*4 = 14 is stored in
  // c's cell.
  double* p = quad_mul(s, 1, c, 0);
  EXPECT_EQ(p, c);
  EXPECT_EQ(*p, 14.0);
  // With both operands kept there is no cell to reuse, so the sum 3.5+14 = 17.5 needs a new one.
  // Three cells are then left to delete.
  double* fresh = quad_add(s, 1, p, 1);
  EXPECT_NE(fresh, s);
  EXPECT_EQ(*fresh, 17.5);
  quad_delete(s);
  quad_delete(p);
  quad_delete(fresh);

  // a quad holding zero as divisor is error 302 through the table
  t_test_errors err;
  coef x = quadstack2coef(3.0), z = coef_zero();
  // The cell is built by hand because quadstack2coef(0.0) returns the zero kind, which would not
  // test a quad divisor.
  coef_ptr<double*>(z) = quad_cree(0.0);
  z.flag = BH_QUAD;
  coef r = division(x, 0, z, 0);
  EXPECT_EQ(r.flag, BH_ZERO);
  EXPECT_EQ(zlk_errorflag(), 1);
}

// A quad is saved as a double, kind number included, and reads back as a double.
TEST_F(QuadKind, SeriesLineIsTheDoubles) {
  int exps[2] = {1, 2};
  coef q = quadstack2coef(1.5);
  std::string line = machine_written([&](FILE* f) { quad_saveF(&q, f, 2, 2, exps); });
  EXPECT_EQ(line, machine_written([&](FILE* f) { saveFcoef(1.5, f, 2, 2, exps); }));
  FILE* f = machine_textfile(line);
  // The kind number is read first because loadF starts at the exponents.
  int kind = 0, ok = 0, back[2];
  ASSERT_EQ(fscanf(f, "%d", &kind), 1);
  EXPECT_EQ(kind, BH_DBL);
  coef d = g_zlk_coef_vtable[kind].loadF(f, 2, back, &ok);
  fclose(f);
  EXPECT_EQ(ok, 1);
  ASSERT_EQ(d.flag, BH_DBL);
  EXPECT_EQ(dblv(d), 1.5);
  quad_deletecoef(&q);
}

TEST_F(QuadKind, TableArithmetic) {
  coef a = quadstack2coef(1.5), b = quadstack2coef(-1.5);
  EXPECT_EQ(addcoef(a, b).flag, BH_ZERO);
  coef c = zlk_mulcoef(quadstack2coef(1.5), 0, quadstack2coef(4.0), 0);
  ASSERT_EQ(c.flag, BH_QUAD);
  EXPECT_EQ(*coef_ptr<double*>(c), 6.0);
  // fminc adds the product to the destination, 1+2*3 = 7, and leaves x and y to the caller, who
  // frees them below.
  coef dest = quadstack2coef(1.0), x = quadstack2coef(2.0), y = quadstack2coef(3.0);
  fminc(dest, x, y);
  EXPECT_EQ(*coef_ptr<double*>(dest), 7.0);
  for (coef* k : {&c, &dest, &x, &y}) quad_deletecoef(k);
}

}  // namespace
