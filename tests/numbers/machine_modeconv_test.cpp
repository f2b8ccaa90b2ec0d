/*
 * Converts small machine numbers from one kind to another under a chosen mode, and checks the kind
 * and value that come out. A table pairs each mode with a maker and an expected result, and a loop
 * runs every row through the copying and the in-place conversion. Reading results as complex
 * doubles lets real and complex kinds share one comparison.
 */
#include <gtest/gtest.h>
#include "numbers/machine_testing.h"
#include "numbers/modenum_convert.h"
#include "numbers/quadcoef.h"
#include "numbers/zquadcoef.h"
#include "numbers/zratcoef.h"

namespace {

struct MachineModeconv : testing::Test {
  t_test_cctx cctx;
  void SetUp() override { machine_test_tables(); }
};

// Each machine kind in each machine mode: the kind it becomes and its value.
TEST_F(MachineModeconv, KindsFollowTheMode) {
  struct {
    t_eModeNum mode;
    // A function rather than a value, because each pass needs a fresh coefficient: the conversion
    // in place uses its source up.
    coef (*make)();
    int kind;
    double re, im;
  } cases[] = {
      {NUMDBL, [] { return ratc(1, 4); }, BH_DBL, 0.25, 0},
      {NUMQUAD, [] { return ratc(1, 4); }, BH_QUAD, 0.25, 0},
      {NUMRAT, [] { return quadstack2coef(2.5); }, BH_DBL, 2.5, 0},
      {NUMDBL, [] { return quadstack2coef(2.5); }, BH_DBL, 2.5, 0},
      {NUMQUAD, [] { return dblc(2.5); }, BH_QUAD, 2.5, 0},
      {NUMQUAD, [] { return zdblc(1, 2); }, BH_ZQUAD, 1, 2},
      {NUMRAT, [] { return zquadstack2coef({1, 2}); }, BH_ZDBL, 1, 2},
      {NUMDBL, [] { return zrat_zint2coef(1, 2); }, BH_ZDBL, 1, 2},
      {NUMQUAD, [] { return zrat_zint2coef(1, 2); }, BH_ZQUAD, 1, 2},
  };
  for (auto& c : cases) {
    cctx.ctx.setModenum(c.mode);
    for (int inplace = 0; inplace < 2; ++inplace) {
      coef src = c.make(), r;
      if (inplace) {
        r = src;
        modenum_convert(&cctx.ctx, &r);
      } else {
        r = modenum_convertcopy(&cctx.ctx, src);
      }
      ASSERT_EQ(r.flag, c.kind) << c.mode << " " << inplace;
      complexe v = coef2zdbl(r);
      EXPECT_EQ(v.re, c.re);
      EXPECT_EQ(v.im, c.im);
      g_zlk_coef_vtable[(unsigned char)r.flag].deletecoef(&r);
      // After the in-place pass r has taken over what src held, so only the copying pass has a
      // source left to delete.
      if (!inplace) g_zlk_coef_vtable[(unsigned char)src.flag].deletecoef(&src);
    }
  }
  // unchanged in its own mode: a machine rational in NUMRAT
  cctx.ctx.setModenum(NUMRAT);
  coef q = modenum_convertcopy(&cctx.ctx, ratc(1, 3));
  ASSERT_EQ(q.flag, BH_RAT);
  EXPECT_EQ(ratv(q).den, 3);
}

}  // namespace
