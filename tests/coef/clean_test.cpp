#include <gtest/gtest.h>
#include <unistd.h>
#include <cmath>
#include <cstdlib>
#include <string>
#include "coef/intmodcoef.h"
#include "runtime/system/system.h"
#include "startup/zlk_startup.h"
#include "coef/clean.h"
#include "coef/coef_reptypes.h"
#include "coef/coefutil.h"
#include "coef_testing.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "startup/child_start.h"

namespace {
coef zdbl(double re, double im) { return doublcomplcoef(re, im); }
struct t_want {
  int kind;
  double re, im;  // a machine rational is num / den in re and im
};
t_want seen(const coef& c) {
  switch (c.flag) {
    case BH_DBL: return {BH_DBL, coef_test_getdbl(c), 0};
    case BH_ZDBL: return {BH_ZDBL, coef2type<complexe>(c).re, coef2type<complexe>(c).im};
    case BH_RAT: return {BH_RAT, (double)coef2type<rationnel>(c).num, (double)coef2type<rationnel>(c).den};
    default: return {c.flag, 0, 0};
  }
}
}  // namespace

// The eps rule with the default threshold 1e-15 (strictly below goes), on
// doubles and on each part of a complex double.
TEST(CoefClean, EpsRule) {
  coef_test_tables();
  t_cctx ctx;
  ctx.setCleanflag(1);
  struct {
    const char* what;
    coef c;
    t_want want;
  } cases[] = {
      {"1e-16", coef_test_dbl(1e-16), {BH_ZERO}},
      {"1e-15", coef_test_dbl(1e-15), {BH_DBL, 1e-15, 0}},
      {"-1e-16", coef_test_dbl(-1e-16), {BH_ZERO}},
      {"(1e-16, 2)", zdbl(1e-16, 2.0), {BH_ZDBL, 0, 2.0}},
      {"(2, 1e-16)", zdbl(2.0, 1e-16), {BH_DBL, 2.0, 0}},
      {"(1e-16, 1e-16)", zdbl(1e-16, 1e-16), {BH_ZERO}},
  };
  for (auto& c : cases) {
    t_want got = seen(clean_coef(&ctx, c.c));
    EXPECT_EQ(got.kind, c.want.kind) << c.what;
    EXPECT_EQ(got.re, c.want.re) << c.what;
    EXPECT_EQ(got.im, c.want.im) << c.what;
  }
  ctx.setCleaneps(1e-10);
  EXPECT_EQ(clean_coef(&ctx, coef_test_dbl(1e-12)).flag, BH_ZERO);
}

// The rat rule: fractions with a small denominator in the rational mode,
// the double of that fraction in the double mode; refusals keep the value.
TEST(CoefClean, RatRule) {
  coef_test_tables();
  t_cctx ctx;
  ctx.setCleanflag(2);
  const double pi = 3.141592653589793;
  struct {
    t_eModeNum mode;
    double x;
    t_want want;
  } cases[] = {
      {NUMRAT, 0.3333333333333333, {BH_RAT, 1, 3}},
      {NUMRAT, 0.1, {BH_RAT, 1, 10}},
      {NUMRAT, 123456.789, {BH_RAT, 123456789, 1000}},
      {NUMRAT, -0.5, {BH_RAT, -1, 2}},
      {NUMRAT, 3.0, {BH_RAT, 3, 1}},
      {NUMRAT, pi, {BH_DBL, pi, 0}},
      {NUMRAT, 1e-14, {BH_ZERO}},
      {NUMRAT, 1e-12, {BH_DBL, 1e-12, 0}},
      {NUMRAT, 9223372036854775808.0, {BH_DBL, 9223372036854775808.0, 0}},
      {NUMDBL, 0.2857142857142957, {BH_DBL, 2.0 / 7, 0}},
      {NUMDBL, pi, {BH_DBL, pi, 0}},
      {NUMDBL, 1e-14, {BH_ZERO}},
  };
  for (auto& c : cases) {
    ctx.setModenum(c.mode);
    t_want got = seen(clean_coef(&ctx, coef_test_dbl(c.x)));
    EXPECT_EQ(got.kind, c.want.kind) << c.x << " in mode " << c.mode;
    EXPECT_EQ(got.re, c.want.re) << c.x << " in mode " << c.mode;
    EXPECT_EQ(got.im, c.want.im) << c.x << " in mode " << c.mode;
  }
  // a complex double is approximated part by part, and kept whole when one part is refused
  ctx.setModenum(NUMDBL);
  t_want z = seen(clean_coef(&ctx, zdbl(0.2857142857142957, 0.5000000000000001)));
  EXPECT_EQ(z.kind, BH_ZDBL);
  EXPECT_EQ(z.re, 2.0 / 7);
  EXPECT_EQ(z.im, 0.5);
  ctx.setModenum(NUMRAT);
  z = seen(clean_coef(&ctx, zdbl(pi, 0.5)));
  EXPECT_EQ(z.kind, BH_ZDBL);
  EXPECT_EQ(z.re, pi);
  // the combined rule: eps first, then the fraction
  ctx.setCleanflag(3);
  z = seen(clean_coef(&ctx, zdbl(0.25, 1e-16)));
  EXPECT_EQ(z.kind, BH_RAT);
  EXPECT_EQ(z.re, 1);
  EXPECT_EQ(z.im, 4);
  // mode 0 keeps even what the rules would clean
  ctx.setCleanflag(0);
  EXPECT_EQ(clean_coef(&ctx, coef_test_dbl(1e-16)).flag, BH_DBL);
}

// A context imported from outside may carry a mode with no rule: the value is
// kept and the statement fails with a run-time error.
TEST(CoefClean, UnknownModeIsARunTimeError) {
  coef_test_tables();
  t_cctx ctx;
  ctx.setCleanflag(4);
  zlk_seterrorflag(0);
  testing::internal::CaptureStderr();
  coef c = clean_coef(&ctx, coef_test_dbl(1.5));
  std::string text = testing::internal::GetCapturedStderr();
  EXPECT_EQ(zlk_errorflag(), 1);
  EXPECT_NE(text.find("clean_coef"), std::string::npos) << text;
  EXPECT_EQ(c.flag, BH_DBL);
  EXPECT_EQ(coef_test_getdbl(c), 1.5);
  zlk_seterrorflag(0);
}

namespace {
// In the child: a residue passes every cleaning mode unchanged.
void clean_residue(const char* home) {
  setenv("HOME", home, 1);
  if (!zelk_init(1, 0)) exit(2);
  t_cctx* ctx = t_cctx::getLocalCctx();
  for (int flag = 1; flag <= 3; ++flag) {
    ctx->setCleanflag(flag);
    coef r = coef_zero();
    r.data[0] = 5;
    r.flag = (eBHTypeCoef)t_intmodcoef<unsigned char>::s_type;
    coef c = clean_coef(ctx, r);
    if (c.flag != r.flag || c.data[0] != 5) exit(10 + flag);
  }
  exit(0);
}
}  // namespace

TEST(CoefCleanDeathTest, ResiduesPassUnchanged) {
  expect_child_passes(clean_residue);
}
