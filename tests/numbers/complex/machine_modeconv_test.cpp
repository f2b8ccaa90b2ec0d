/*
 * Builds coefficients of the machine kinds, converts them under a chosen number mode, and compares
 * the resulting kind and value. The mode is set on the fixture's context before a conversion,
 * since modenum_convert and modenum_convertcopy take their target from that context. The
 * table-driven loops run both functions on fresh sources, so the in-place and copying paths must
 * agree. The interval test also swaps the copycoef slot of BH_ZINTDBL in the shared vtable, which
 * decides whether conversion into that kind goes ahead or raises error 692.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstdlib>
#include "numbers/machine_testing.h"
#include "numbers/modes/modenum_convert.h"
#include "numbers/machine/quadcoef.h"
#include "numbers/complex/zquadcoef.h"
#include "numbers/complex/zratcoef.h"
#include "coef/coefvtable_default.h"
#include "runtime/standin.h"

namespace {

struct MachineModeconv : testing::Test {
  t_test_cctx cctx;
  void SetUp() override { machine_test_tables(); }
};

// Each machine kind in each machine mode: the kind it becomes and its value.
TEST_F(MachineModeconv, KindsFollowTheMode) {
  struct {
    t_eModeNum mode;
    // A factory rather than a stored coefficient, because each row is converted twice and the
    // in-place pass consumes its source.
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
        // Here r and src denote the same coefficient, so after the conversion only r may be
        // released; the copying pass leaves src to be deleted separately.
        r = src;
        modenum_convert(&cctx.ctx, &r);
      } else {
        r = modenum_convertcopy(&cctx.ctx, src);
      }
      ASSERT_EQ(r.flag, c.kind) << c.mode << " " << inplace;
      // Reading through a complex double lets real and complex results share one check, with im 0
      // for the real kinds. The table's values are exact in binary, so equality needs no
      // tolerance.
      complexe v = coef2zdbl(r);
      EXPECT_EQ(v.re, c.re);
      EXPECT_EQ(v.im, c.im);
      g_zlk_coef_vtable[(unsigned char)r.flag].deletecoef(&r);
      if (!inplace) g_zlk_coef_vtable[(unsigned char)src.flag].deletecoef(&src);
    }
  }
  // unchanged in its own mode: a machine rational in NUMRAT
  cctx.ctx.setModenum(NUMRAT);
  // One third has no finite binary form, so a denominator of 3 shows that the value did not pass
  // through a double.
  coef q = modenum_convertcopy(&cctx.ctx, ratc(1, 3));
  ASSERT_EQ(q.flag, BH_RAT);
  EXPECT_EQ(ratv(q).den, 3);
}

// The complex machine kinds in the double interval mode: each part enclosed, a
// double part exactly, a rational part between the neighbouring doubles. Until
// the complex interval kind exists the conversion is refused with its error.
TEST_F(MachineModeconv, ComplexKindsIntoTheDoubleIntervalMode) {
  cctx.ctx.setModenum(NUMDBLINT);
  coef (*makers[])() = {[] { return zdblc(1.5, -2); }, [] { return zquadstack2coef({1.5, -2}); },
                        [] {
                          coef z = coef_zero();
                          coef_ptr<zrat*>(z) = zrat_cree({1, 3}, {-2, 3});
                          z.flag = BH_ZRAT;
                          return z;
                        }};
  {
    // a built kind: its copy entry is filled
    t_slot_override built(g_zlk_coef_vtable[BH_ZINTDBL].copycoef, +[](coef c) { return c; });
    for (int m = 0; m < 3; ++m) {
      for (int inplace = 0; inplace < 2; ++inplace) {
        coef src = makers[m](), r;
        if (inplace) {
          r = src;
          modenum_convert(&cctx.ctx, &r);
        } else {
          r = modenum_convertcopy(&cctx.ctx, src);
          g_zlk_coef_vtable[(unsigned char)src.flag].deletecoef(&src);
        }
        ASSERT_EQ(r.flag, BH_ZINTDBL) << m << " " << inplace;
        const t_dcbiasinterval v = *coef_ptr<t_dcbiasinterval*>(r);
        if (m < 2) {
          EXPECT_EQ(v.re.inf, 1.5);
          EXPECT_EQ(v.re.sup, 1.5);
          EXPECT_EQ(v.im.inf, -2.0);
          EXPECT_EQ(v.im.sup, -2.0);
        } else {
          // The bounds must be adjacent doubles. The double 1.0 / 3 lies just below one third, so
          // it can only be the lower bound; by symmetry -2.0 / 3 lies just above minus two thirds
          // and is the upper bound of im.
          EXPECT_EQ(v.re.sup, std::nextafter(v.re.inf, 1.0));
          EXPECT_LE(v.re.inf, 1.0 / 3);
          EXPECT_GE(v.re.sup, 1.0 / 3);
          EXPECT_EQ(v.im.sup, std::nextafter(v.im.inf, 0.0));
          EXPECT_LE(v.im.inf, -2.0 / 3);
          EXPECT_GE(v.im.sup, -2.0 / 3);
        }
        free(coef_ptr<void*>(r));
      }
    }
  }
  t_slot_override unbuilt(g_zlk_coef_vtable[BH_ZINTDBL].copycoef, coefvtable_default_copycoef);
  coef z = zdblc(1.5, -2), r = coef_zero();
  EXPECT_TRUE(raises(692, [&] { r = modenum_convertcopy(&cctx.ctx, z); }));
  // Even with the error raised, the result is a usable complex double that keeps its value.
  ASSERT_EQ(r.flag, BH_ZDBL);
  EXPECT_EQ(zdblv(r).im, -2.0);
}

}  // namespace
