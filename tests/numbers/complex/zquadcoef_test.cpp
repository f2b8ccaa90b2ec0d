/*
 * Tests complex numbers with double parts, from single values up to text and table calls. Values
 * are converted to coefficients and back, run through powers and elementary functions, written as
 * a series line and read again, then multiplied and printed as literals. The fixture runs
 * machine_test_tables before each test, and the later tests reach their functions through
 * g_zlk_coef_vtable. A coefficient's flag is asserted before its pointer is read, since the flag
 * tells what the pointer refers to.
 */
#include "numbers/complex/zquadcoef.h"
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include "coef/coefarithm.h"
#include "coef/savefcoef_exp.h"
#include "numbers/machine_testing.h"

namespace {

struct ZquadKind : testing::Test {
  t_test_cctx cctx;
  void SetUp() override { machine_test_tables(); }
};

TEST_F(ZquadKind, CellsNormalise) {
  coef c = zquad2coef(zquad_cree_stack(3, 0));
  ASSERT_EQ(c.flag, BH_QUAD);
  EXPECT_EQ(*coef_ptr<double*>(c), 3.0);
  quad_deletecoef(&c);
  EXPECT_EQ(zquad2coef(zquad_cree_stack(0, -0.0)).flag, BH_ZERO);
  EXPECT_EQ(zquad2coef(zquad_cree_stack(0, 0)).flag, BH_ZERO);
  // NaN compares unequal to zero, so the real part must survive as a quad and not collapse to
  // BH_ZERO.
  coef n = zquad2coef(zquad_cree_stack(NAN, 0));
  ASSERT_EQ(n.flag, BH_QUAD);
  quad_deletecoef(&n);
  zquad v = coef2zquadstack(dblc(2.5));
  EXPECT_EQ(v.re, 2.5);
  EXPECT_EQ(v.im, 0.0);

  zquad* p = zquad_pow_int(zquad_cree_stack(0, 1), 0, 4);
  EXPECT_EQ(p->re, 1.0);
  EXPECT_EQ(p->im, 0.0);
  zquad_delete(p);
  p = zquad_pow_int(zquad_cree_stack(0, 1), 0, -1);
  EXPECT_EQ(p->re, 0.0);
  EXPECT_EQ(p->im, -1.0);
  zquad_delete(p);
  p = zquad_conj(zquad_cree_stack(1, 0), 0);
  // Conjugating 1+0i gives 1-0i. Since -0.0 == 0.0, only the sign bit shows the change.
  EXPECT_TRUE(std::signbit(p->im));
  zquad_delete(p);
}

TEST_F(ZquadKind, BranchChoices) {
  // On a branch cut the sign of a zero imaginary part picks the side: -4+0i has root 2i, -4-0i has
  // root -2i.
  struct {
    zquad (*f)(zquad);
    zquad z, expect;
    const char* name;
  } cases[] = {
      {casinhlemul, {-1, 0}, {-0.881373587019543, 0}, "asinh(-1)"},
      {cacoshlemul, {0.5, 0}, {0, 1.0471975511965979}, "acosh(0.5)"},
      {cacoslemul, {2, 0}, {0, -1.3169578969248166}, "acos(2)"},
      {csqrtlemul, {-4, 0.0}, {0, 2}, "sqrt(-4+0i)"},
      {csqrtlemul, {-4, -0.0}, {0, -2}, "sqrt(-4-0i)"},
      {clog10lemul, {100, 0}, {2, 0}, "log10(100)"},
      {cexplemul, {0, M_PI}, {-1, 0}, "exp(i pi)"},
      {catanlemul, {0, 0.5}, {0, 0.5493061443340549}, "atan(i/2)"},
  };
  for (auto& c : cases) {
    zquad r = c.f(c.z);
    // The tolerance is needed because M_PI is rounded, so the sine in exp(i pi) is tiny but not
    // zero.
    EXPECT_NEAR(r.re, c.expect.re, 1e-12) << c.name;
    EXPECT_NEAR(r.im, c.expect.im, 1e-12) << c.name;
  }
  EXPECT_GE(cacoslemul(zquad{2, 0}).re, 0.0);
}

TEST_F(ZquadKind, SeriesLineAndReader) {
  int exps[1] = {1};
  zquad z{1.0, -2.0};
  std::string line = machine_written([&](FILE* f) { saveFcoef(z, f, 1, 1, exps); });
  // The same exponents written without the value give the expected start of the line, so only the
  // number columns are spelled out.
  std::string head = machine_written([&](FILE* f) { saveFcoef_exp(f, 10, 1, 1, exps); });
  // each part fills 25 columns, a blank between them
  EXPECT_EQ(line, head + "    +1.0000000000000000E+000  -2.0000000000000000E+000 \n");
  FILE* f = machine_textfile(line);
  int kind, ok = 0, back[1];
  // The line's leading integer selects the table entry whose loadF reads the rest.
  ASSERT_EQ(fscanf(f, "%d", &kind), 1);
  coef c = g_zlk_coef_vtable[kind].loadF(f, 1, back, &ok);
  fclose(f);
  EXPECT_EQ(ok, 1);
  ASSERT_EQ(c.flag, BH_ZQUAD);
  EXPECT_EQ(coef_ptr<zquad*>(c)->re, 1.0);
  EXPECT_EQ(coef_ptr<zquad*>(c)->im, -2.0);
  g_zlk_coef_vtable[BH_ZQUAD].deletecoef(&c);

  // a number text longer than its buffer fails the read instead of running on
  struct {
    // Expected return of loadFcoef: 0 for a missing second part or for 1e400, which exceeds the
    // double range, but 1 for a NaN. A text of 255 characters is still read, one of 302 is not.
    std::string text;
    int ok;
  } lines[] = {
      {"1.5 2.5\n", 1},
      {"1.5\n", 0},
      {"1e400 1\n", 0},
      {"-NAN 1\n", 1},
      {"1." + std::string(300, '0') + " 2\n", 0},
      {std::string(254, '0') + "1 2\n", 1},
  };
  for (auto& l : lines) {
    FILE* g = machine_textfile(l.text);
    zquad v{0, 0};
    EXPECT_EQ(loadFcoef(v, g), l.ok) << l.text.substr(0, 20);
    fclose(g);
  }
}

TEST_F(ZquadKind, TableArithmeticAndLiterals) {
  coef a = zquadstack2coef({1, 1}), b = zquadstack2coef({1, -1});
  coef p = zlk_mulcoef(a, 0, b, 0);
  ASSERT_EQ(p.flag, BH_QUAD) << "a product with no imaginary part is a quad";
  EXPECT_EQ(*coef_ptr<double*>(p), 2.0);
  quad_deletecoef(&p);
  coef c = zquadstack2coef({1, 2});
  // C gets a sum with _Complex_I, Fortran a pair with D exponents; both carry explicit signs.
  EXPECT_EQ(machine_written([&](FILE* f) { g_zlk_coef_vtable[BH_ZQUAD].c_write(f, &c); }), "+(+1E0+_Complex_I*+2E0)");
  EXPECT_EQ(machine_written([&](FILE* f) { g_zlk_coef_vtable[BH_ZQUAD].fortran_write(f, &c); }), "+(+1D0,+2D0)");
  g_zlk_coef_vtable[BH_ZQUAD].deletecoef(&c);
}

}  // namespace
