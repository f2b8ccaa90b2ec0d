// The machine kinds in series files: the binary payload after the cell and the
// formatted lines, with the values read back checked.
#include <gtest/gtest.h>
#include <climits>
#include "numbers/machine_testing.h"
#include "numbers/machine/quadcoef.h"
#include "numbers/complex/zquadcoef.h"
#include "numbers/complex/zratcoef.h"
#include "output/serfile.h"

namespace {

struct MachineSerfile : testing::Test {
  t_test_cctx cctx;
  void SetUp() override { machine_test_tables(); }
};

// Writes the cell and its payload, reads them back.
coef roundtrip(const coef& c, bool& ok) {
  FILE* f = tmpfile();
  EXPECT_TRUE(savecell(c, f));
  EXPECT_TRUE(savecoef(c, f));
  rewind(f);
  t_loadcoef_vars vars{nullptr, 0};
  coef r = coef_zero();
  ok = loadcell(r, f, vars) && loadcoef(r, f, vars);
  fclose(f);
  return r;
}

TEST_F(MachineSerfile, BinaryRoundTrip) {
  coef z = coef_zero();
  coef_ptr<zrat*>(z) = zrat_cree({-1, 2}, {3, 4});
  z.flag = BH_ZRAT;
  coef cases[] = {ratc(-3, 7), z, quadstack2coef(1.5), zquadstack2coef({1, -2})};
  for (coef& c : cases) {
    bool ok = false;
    coef r = roundtrip(c, ok);
    ASSERT_TRUE(ok) << (int)c.flag;
    ASSERT_EQ(r.flag, c.flag);
    complexe a = coef2zdbl(c), b = coef2zdbl(r);
    EXPECT_EQ(a.re, b.re);
    EXPECT_EQ(a.im, b.im);
    if (c.flag == BH_ZRAT) {
      EXPECT_EQ(coef_ptr<zrat*>(r)->im.den, 4);
    }
    g_zlk_coef_vtable[(unsigned char)r.flag].deletecoef(&r);
    g_zlk_coef_vtable[(unsigned char)c.flag].deletecoef(&c);
  }
  // a stored rational with a zero denominator is refused
  bool ok = true;
  roundtrip(ratc(1, 0), ok);
  EXPECT_FALSE(ok);
}

// A refused number line stops the reading with error 200 and no value.
TEST_F(MachineSerfile, FormattedLinesAreChecked) {
  cctx.ctx.setModenum(NUMRAT);
  struct {
    const char* text;
    int success;
    int kind;
  } cases[] = {
      {" 7        6    4\n", 1, BH_RAT},
      {" 7        1    0\n", 0, 0},
      {" 8        1    2       0     5\n", 1, BH_RAT},
      {" 8        1    2       1    -3\n", 1, BH_ZRAT},
      {" 8        1    2       1     0\n", 0, 0},
      {"10  1.5 2.5\n", 1, BH_ZDBL},  // a complex quad becomes a complex double in NUMRAT
      {"10  1." "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
       "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
       "0000000000000000000000000000000000000000000000000000000000000000000000000000 2\n",
       0, 0},
  };
  for (auto& c : cases) {
    FILE* f = machine_textfile(c.text);
    t_test_errors err;
    int success = 1;
    coef r = loadFcoef(&cctx.ctx, f, success, 0, nullptr, nullptr);
    fclose(f);
    EXPECT_EQ(success, c.success) << c.text;
    EXPECT_EQ(r.flag, c.kind) << c.text;
    if (!c.success) {
      EXPECT_EQ(zlk_errorflag(), 1) << c.text;
    }
    g_zlk_coef_vtable[(unsigned char)r.flag].deletecoef(&r);
  }
}

}  // namespace
