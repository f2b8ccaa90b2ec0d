// The representation modes of the numeric polynomial leaves, the switch into
// POLPV, and what a machine rational meets in the started kernel's table.
#include <gtest/gtest.h>
#include <unistd.h>
#include <cstdlib>
#include <random>
#include <string>
#include "algebra/intmod/intmod.h"
#include "coef/bool_struct.h"
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "polynomials/polr_modes.h"
#include "polynomials/polr_testing.h"
#include "runtime/standin.h"
#include "runtime/objects/objects.h"
#include "numbers/machine/machine.h"
#include "series/recpoly/recpoly.h"
#include "series/values/values.h"
#include "series/poly_testing.h"
#include "startup/zlk_startup.h"
#include "startup/child_start.h"

namespace {

using PolrModes = PolrTest;

TEST_F(PolrModes, LeafKindFollowsTheNumericMode) {
  const t_mode& pv = *zlk_modepolpv_get();
  const t_mode& yv = *zlk_modepolyv_get();
  EXPECT_STREQ(pv.getName(), "POLPV");
  EXPECT_EQ(pv.getIndice(), 5);
  EXPECT_STREQ(yv.getName(), "POLYV");
  EXPECT_EQ(yv.getIndice(), 6);
  struct Case {
    t_eModeNum m;
    int polpv, polyv;
  } cases[] = {
      {NUMDBL, 25, 35}, {NUMRAT, 25, 35},    {NUMRATMP, 27, 37}, {NUMQUAD, 32, 43},
      {NUMFPMP, 30, 41}, {NUMDBLINT, 54, 45}, {NUMQUADINT, 3, 47},
  };
  for (const Case& c : cases) {
    ctx.setModenum(c.m);
    EXPECT_EQ(pv.VgetCoefFlag(&ctx), c.polpv) << c.m;
    EXPECT_EQ(yv.VgetCoefFlag(&ctx), c.polyv) << c.m;
  }
  // the modular row: the dense kind of the residue width; POLYV has none
  intmodinfo_register();
  ctx.setModenum(NUMINTMOD);
  ctx.getIntModInfo()->setprime<unsigned char>(251);
  EXPECT_EQ(pv.VgetCoefFlag(&ctx), 62);
  ctx.getIntModInfo()->setprime<unsigned short>(65521);
  EXPECT_EQ(pv.VgetCoefFlag(&ctx), 57);
  ctx.getIntModInfo()->setprime<unsigned int>(4294967291u);
  EXPECT_EQ(pv.VgetCoefFlag(&ctx), 60);
  EXPECT_EQ(yv.VgetCoefFlag(&ctx), 3);
  ctx.setModenum(NUMDBL);
  // the base class has no leaf kind; the series modes keep theirs
  const t_mode base("BASE", 9, 0);
  EXPECT_EQ(base.VgetCoefFlag(&ctx), -1);
  EXPECT_EQ(mode_getcoefflag(nullptr), 1);  // no mode table yet
}

TEST(PolrModesDeathTest, NumericModeOutsideTheTableIsInternal1042) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const t_mode* m : {zlk_modepolpv_get(), zlk_modepolyv_get()})
    EXPECT_EXIT(
        {
          t_cctx c;
          c.setModenum((t_eModeNum)8);
          m->VgetCoefFlag(&c);
        },
        testing::ExitedWithCode(1), "VgetCoefFlag.*\\(8\\)");
}

TEST_F(PolrModes, SwitchGivesAPolpvContextAndRestoresTheCurrentOne) {
  t_cctx fresh;
  EXPECT_EQ(fresh.getMode(), 2);
  fresh.setMode(5);
  fresh.reset();
  EXPECT_EQ(fresh.getMode(), 2);

  // already in POLPV: the caller's own context, nothing changed
  ctx.setMode(5);
  {
    t_switchcctx2POLPV s(&ctx);
    EXPECT_FALSE(s.ismodechanged());
    EXPECT_EQ(s.getcctx(), &ctx);
    EXPECT_EQ(t_cctx::getLocalCctx(), &ctx);
  }
  EXPECT_EQ(t_cctx::getLocalCctx(), &ctx);
  EXPECT_EQ(ctx.getMode(), 5);

  // in POLY: a copy in POLPV is current while the switch lives
  ctx.setMode(2);
  ctx.setModenumPrec(40);
  {
    t_switchcctx2POLPV s(&ctx);
    EXPECT_TRUE(s.ismodechanged());
    ASSERT_NE(s.getcctx(), &ctx);
    EXPECT_EQ(s.getcctx()->getMode(), 5);
    EXPECT_EQ(t_cctx::getLocalCctx(), s.getcctx());
    EXPECT_EQ(s.getcctx()->getMpfrBitPrecision(), ctx.getMpfrBitPrecision());
  }
  EXPECT_EQ(t_cctx::getLocalCctx(), &ctx);
  EXPECT_EQ(ctx.getMode(), 2);
  // switched from a context that is not the current one: the current one comes back
  t_cctx other;
  {
    t_switchcctx2POLPV s(&other);
    EXPECT_EQ(t_cctx::getLocalCctx(), s.getcctx());
  }
  EXPECT_EQ(t_cctx::getLocalCctx(), &ctx);
  EXPECT_EQ(other.getMode(), 2);
  ctx.setModenumPrec(64);
}

TEST_F(PolrModes, DensePolynomialCountsOnlyItsNumbers) {
  poly_test_tables();
  polp_test_tables();
  coef c;
  polplein_allocate(&c, 0, 3, x);
  polplein& p = coef2polp(c);
  p.cells[0] = doublcoef(1);
  p.cells[3] = doublcoef(2);
  EXPECT_EQ(coeffs_count(&c), 2u);
  annulcoef(&c);
}

// A machine-rational number (kind 7, complex 8) meeting a numeric polynomial
// kind, in either order, has no cell of its own in the started table: the sum,
// the product and the fused product report run-time error 516, and the
// operands live on. Run in a child: start-up is once per process.
void startup_and_check_rationals(const char* home) {
  setenv("HOME", home, 1);
  unsetenv("XDG_DATA_HOME");
  if (!zelk_init(1, 0)) exit(2);
  t_cctx* ctx = t_cctx::getLocalCctx();
  int code = 10;
  for (int r : {BH_RAT, BH_ZRAT})
    for (int k = 0; k < ZLK_COEF_NKIND; ++k) {
      if (!coefkind_isnumpoly(k)) continue;
      coef a = coef_zero(), b = coef_zero(), d = coef_zero();
      a.flag = (eBHTypeCoef)r;  // the payload is never read: no cell takes it
      b.flag = (eBHTypeCoef)k;
      for (int order = 0; order < 2; ++order) {
        coef& x = order ? b : a;
        coef& y = order ? a : b;
        const t_coef_vtable& rx = coef_rec(x);
        if (!raises(516, [&] { rx.add[coef_col(y)](ctx, &x, 1, &y, 1, 0); }) ||
            last_error_text().find('+') == std::string::npos)
          exit(code);
        if (!raises(516, [&] { rx.mulnotr[coef_col(y)](ctx, &x, 1, &y, 1, 0); }) ||
            last_error_text().find('*') == std::string::npos)
          exit(code + 1);
        if (!raises(516, [&] { rx.fmaccnotr[coef_col(y)][0](ctx, &d, x, 1, y, 1, 0); }) || !zlk_iszero(d))
          exit(code + 2);
      }
    }
  exit(0);
}

TEST(PolrModesStartupDeathTest, MachineRationalsMeetNoPolynomialCell) {
  expect_child_passes(startup_and_check_rationals);
}

// A series made in one representation mode and read in another: the value is
// rebuilt in the reading mode's form, leaves included (numeric polynomials in
// POLPV and POLYV, numbers in POLY and POLP), and equals the same series made
// there directly. Random series in three variables, every ordered pair of modes.
coef random_series(t_cctx* ctx, std::mt19937& g, t_variable* const* v) {
  const char kind = (char)mode_getcoefflag(ctx);
  std::uniform_int_distribution<int> deg(0, 4), val(-6, 6), count(1, 14);
  coef r = coef_zero();
  for (int i = 0, n = count(g); i < n; ++i) {
    const int c = val(g);
    coef t = doublcoef(c == 0 ? 1 : c);
    for (int j = 0; j < 3; ++j)
      if (const int d = deg(g))
        t = zlk_mulcoef(coef_kindrec(kind).crecoef(kind, v[j], d), 0, t, 0, {.par = 0});
    zlk_inccoef_seq(ctx, &r, &t);
  }
  return r;
}
// Same kind at every node, every leaf equal.
bool same_shape(const coef& a, const coef& b) {
  if (a.flag != b.flag) return false;
  if (a.flag == BH_POLY) {
    const terme *s = coef2poly(a).getrootterm(), *t = coef2poly(b).getrootterm();
    if (coef2poly(a).getvar() != coef2poly(b).getvar()) return false;
    for (; s && t; s = s->next, t = t->next)
      if (s->deg != t->deg || !same_shape(s->c, t->c)) return false;
    return !s && !t;
  }
  if (a.flag == BH_POLP) {
    const polplein &p = coef2polp(a), &q = coef2polp(b);
    if (p.var != q.var || p.degreemin != q.degreemin || p.degreemax != q.degreemax) return false;
    for (int d = p.degreemin; d <= p.degreemax; ++d)
      if (!same_shape(*const_cast<polplein&>(p).getcoef(d), *const_cast<polplein&>(q).getcoef(d))) return false;
    return true;
  }
  return egal_t_coef(a, b);
}
bool has_numeric_polynomial(const coef& c) {
  if (coefkind_isnumpoly(c.flag)) return true;
  if (c.flag == BH_POLY) {
    for (const terme* t = coef2poly(c).getrootterm(); t; t = t->next)
      if (has_numeric_polynomial(t->c)) return true;
  } else if (c.flag == BH_POLP) {
    polplein& p = coef2polp(const_cast<coef&>(c));
    for (int d = p.degreemin; d <= p.degreemax; ++d)
      if (has_numeric_polynomial(*p.getcoef(d))) return true;
  }
  return false;
}

void startup_and_switch_modes(const char* home) {
  setenv("HOME", home, 1);
  unsetenv("XDG_DATA_HOME");
  if (!zelk_init(1, 0)) exit(2);
  t_cctx* ctx = t_cctx::getLocalCctx();
  t_variable x("x"), y("y"), z("z");
  t_variable* const vars[3] = {&x, &y, &z};
  const int modes[] = {ZLK_MODE_POLY, ZLK_MODE_POLP, ZLK_MODE_POLPV, ZLK_MODE_POLYV};
  for (int from : modes)
    for (int to : modes) {
      if (from == to) continue;
      for (unsigned seed = 1; seed <= 12; ++seed) {
        std::mt19937 g1(seed), g2(seed);
        ctx->setMode(from);
        t_serie* s = new t_serie(nullptr, random_series(ctx, g1, vars), 1, 1);
        ctx->setMode(to);
        coef direct = random_series(ctx, g2, vars);
        s->Vupdatevalue(ctx, false);
        const coef& read = s->getcoef();
        const bool numeric = to == ZLK_MODE_POLPV || to == ZLK_MODE_POLYV;
        if (!numeric && has_numeric_polynomial(read)) exit(10 + from);
        if (!same_shape(read, direct)) exit(20 + 4 * from + to);
        annulcoef(&direct);
        s->Vdelete();
      }
    }
  exit(0);
}

TEST(PolrModesStartupDeathTest, SeriesReadInAnotherModeTakeItsForm) { expect_child_passes(startup_and_switch_modes); }

}  // namespace
