#include <gtest/gtest.h>
#include "runtime/capture.h"
#include <unistd.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include "coef/coefnum_cmp.h"
#include "coef/coefnum_stdfunc.h"
#include "coef/coefvtable_default.h"
#include "coef_testing.h"
#include "runtime/objects/objects.h"
#include "runtime/system/system.h"
#include "startup/zlk_startup.h"
#include "scscp/om_capture.h"
#include "startup/child_start.h"

namespace {
typedef coef (*t_fn1)(t_cctx*, coef*, int);

}  // namespace

// The elementary functions, abs and arg of a double, kept and handed over:
// results in normal form, NaN outside the domain without an error.
TEST(CoefStdfunc, DoubleFunctions) {
  coef_test_tables();
  const t_coef_vtable& r = g_zlk_coef_vtable[BH_DBL];
  const double pi = 3.141592653589793, nan = std::nan("");
  struct {
    const char* what;
    t_fn1 fn;
    double x;
    int kind;
    double want;
  } cases[] = {
      {"log -1", r.log, -1.0, BH_DBL, nan},   {"log 1", r.log, 1.0, BH_ZERO, 0},     {"acos 2", r.acos, 2.0, BH_DBL, nan},
      {"cos 0", r.cos, 0.0, BH_DBL, 1.0},     {"exp 1", r.exp, 1.0, BH_DBL, std::exp(1.0)},
      {"log10 100", r.log10, 100, BH_DBL, 2}, {"atanh 0.5", r.atanh, 0.5, BH_DBL, std::atanh(0.5)},
      {"abs -3", r.abs, -3.0, BH_DBL, 3.0},   {"arg -2", r.arg, -2.0, BH_DBL, pi},   {"arg 2", r.arg, 2.0, BH_ZERO, 0},
  };
  for (auto& c : cases)
    for (int keep = 0; keep <= 1; ++keep) {
      coef a = coef_test_dbl(c.x);
      coef res = c.fn(nullptr, &a, keep);
      EXPECT_EQ(res.flag, c.kind) << c.what;
      if (c.kind == BH_DBL) {
        if (std::isnan(c.want))
          EXPECT_TRUE(std::isnan(coef_test_getdbl(res))) << c.what;
        else
          EXPECT_DOUBLE_EQ(coef_test_getdbl(res), c.want) << c.what;
      }
      EXPECT_EQ(a.flag, keep ? BH_DBL : BH_ZERO) << c.what << " keep " << keep;
    }
  // what no registration gives a double stays the refusal of the default cell
  EXPECT_EQ(r.sqrt, coefvtable_default_stdfunc);
  EXPECT_EQ(r.erf, coefvtable_default_stdfunc);
  EXPECT_EQ(r.nint, coefvtable_default_nint);
}

// Power by an unsigned integer and atan2 of two doubles, whichever operands
// are handed over: the same value, and every handed-over operand is left zero.
TEST(CoefStdfunc, DoublePowerAndAtan2) {
  coef_test_tables();
  const t_coef_vtable& r = g_zlk_coef_vtable[BH_DBL];
  for (int keep = 0; keep <= 1; ++keep) {
    coef a = coef_test_dbl(2.5);
    coef p0 = r.power_ui(nullptr, &a, 1, 0);
    EXPECT_EQ(coef_test_getdbl(p0), 1.0);
    coef p3 = r.power_ui(nullptr, &a, keep, 3);
    EXPECT_DOUBLE_EQ(coef_test_getdbl(p3), 15.625);
    EXPECT_EQ(a.flag, keep ? BH_DBL : BH_ZERO);
  }
  for (int ky = 0; ky <= 1; ++ky)
    for (int kx = 0; kx <= 1; ++kx) {
      coef y = coef_test_dbl(1.0), x = coef_test_dbl(-1.0);
      coef res = r.atan2[BH_DBL](&y, ky, &x, kx);
      EXPECT_DOUBLE_EQ(coef_test_getdbl(res), std::atan2(1.0, -1.0)) << ky << kx;
      EXPECT_EQ(y.flag, ky ? BH_DBL : BH_ZERO);
      EXPECT_EQ(x.flag, kx ? BH_DBL : BH_ZERO);
    }
  EXPECT_EQ(r.atan2[BH_ZERO], g_zlk_coef_vtable[BH_UNUSED17].atan2[BH_ZERO]);
}

// The TeX, C, Fortran and OpenMath forms of a double and its formatted reader.
TEST(CoefStdfunc, DoubleWritersAndReader) {
  coef_test_tables();
  t_cctx ctx;
  const t_coef_vtable& r = g_zlk_coef_vtable[BH_DBL];
  const coef m1 = coef_test_dbl(-1.0), h = coef_test_dbl(1.5), big = coef_test_dbl(1e20);
  struct {
    int style, monomial;
    coef c;
    const char* want;
  } tex[] = {{0, 1, m1, "-"}, {2, 1, m1, "- & 1"}, {0, 0, m1, "-1"}, {8, 1, m1, "-"}, {0, 2, h, "+1.5"}, {4, 0, h, "+ & 1.5"}};
  for (auto& t : tex) {
    ctx.setAffdist((t_eAFFDIST)t.style);
    EXPECT_EQ(capture_file([&](FILE* f) { r.tex_out(&ctx, f, t.c, t.monomial); }), t.want) << "style " << t.style;
  }
  EXPECT_EQ(capture_file([&](FILE* f) { r.c_write(f, &h); }), "+1.5E0");
  EXPECT_EQ(capture_file([&](FILE* f) { r.fortran_write(f, &h); }), "+1.5D0");
  EXPECT_EQ(capture_file([&](FILE* f) { r.c_write(f, &big); }), "+1E+20");
  std::string om = om_written([&](SCSCP_stFileclient** s) { EXPECT_NE(r.export_openmath(&ctx, &h, s, false), 0); });
  EXPECT_EQ(om, "<OMF dec=\"+1.5000000000000000E+00\" />");
  // an out-of-range number is read as converted; short exponents refuse the term
  struct {
    const char* text;
    int n, ok, kind;
  } reads[] = {{"1e999", 0, 1, BH_DBL}, {"2 3 0.5", 2, 1, BH_DBL}, {"2", 2, 0, BH_ZERO}, {"0 0", 1, 1, BH_ZERO}};
  for (auto& rd : reads) {
    FILE* f = fmemopen((void*)rd.text, strlen(rd.text), "r");
    int exps[2] = {0, 0}, ok = -1;
    coef c = r.loadF(f, rd.n, exps, &ok);
    fclose(f);
    EXPECT_EQ(ok, rd.ok) << rd.text;
    EXPECT_EQ(c.flag, rd.kind) << rd.text;
  }
}

namespace {
// In the child: every number kind carries what its registration gives it; the
// exit code names the failed check.
void check_registered_kinds(const char* home) {
  setenv("HOME", home, 1);
  if (!zelk_init(1, 0)) exit(2);
  const t_coef_vtable* v = g_zlk_coef_vtable;
  static t_coef_vtable dflt;
  coef_vtable_init_default(dflt);
  // every number kind of the table of kinds
#define ZLK_TEST_KIND(K, R, Z, ELEMENT, VALUE) K,
  const int kinds[] = {ZLK_COEF_NUMBERS(ZLK_TEST_KIND)};
#undef ZLK_TEST_KIND
  for (int k : kinds) {
    if (v[k].power_ui == dflt.power_ui) exit(140 + k);  // lost its registration
    const t_coef_vtable& r = v[k];
    for (auto f : {r.cos, r.sin, r.tan, r.acos, r.asin, r.atan, r.cosh, r.sinh, r.tanh, r.acosh, r.asinh, r.atanh, r.exp,
                   r.log, r.log10})
      if (f == dflt.cos) exit(10 + k);
    if (r.cmpeq[k] == dflt.cmpeq[k] || r.tex_out == dflt.tex_out || r.export_openmath == dflt.export_openmath) exit(40 + k);
    const bool real = !coefkind_iscomplexnumber(k);
    if ((r.atan2[k] != dflt.atan2[k]) != real) exit(60 + k);
    if ((r.cmplt[k] == dflt.cmplt[k]) || (r.cmplt[0] == dflt.cmplt[0])) exit(80 + k);
    for (int other : kinds) {
      if (other == k || coefkind_iscomplexnumber(other)) continue;
      // between two different real kinds, order only for those whose numbers meet
      const bool cell = v[k].cmplt[other] != dflt.cmplt[other];
      if (real && cell != (coefkind_meet(k, other) != 0)) exit(100 + k);
    }
  }
  if (v[2].erf != dflt.erf || v[2].sqrt != dflt.sqrt || v[2].nint != dflt.nint) exit(4);
  exit(0);
}
}  // namespace

TEST(CoefStdfuncDeathTest, RegisteredKindsCarryTheirCells) {
  expect_child_passes(check_registered_kinds);
}

// abs of a machine rational, kept or handed over; the smallest 64-bit
// numerator has no 64-bit negation and gives the double of its magnitude.
TEST(CoefStdfunc, RationalAbsAvoidsOverflow) {
  coef_test_tables();
  struct {
    rationnel x;
    int kind;
    double want;
  } cases[] = {{{-3, 4}, BH_RAT, 0.75}, {{3, 4}, BH_RAT, 0.75}, {{INT64_MIN, 1}, BH_DBL, 9223372036854775808.0},
               {{INT64_MIN, 3}, BH_DBL, 9223372036854775808.0 / 3}};
  for (auto& c : cases)
    for (int keep = 0; keep <= 1; ++keep) {
      coef a = coef_zero();
      coef2type<rationnel>(a) = c.x;
      a.flag = BH_RAT;
      coef r = coef_functor_stdfunc<rationnel, coef_stdfunc_abs>(nullptr, &a, keep);
      ASSERT_EQ(r.flag, c.kind) << c.x.num;
      if (r.flag == BH_RAT) {
        EXPECT_EQ((double)coef2type<rationnel>(r).num / (double)coef2type<rationnel>(r).den, c.want);
        EXPECT_GT(coef2type<rationnel>(r).num, 0);
      } else {
        EXPECT_EQ(coef_test_getdbl(r), c.want);
      }
      EXPECT_EQ(a.flag, keep ? BH_RAT : BH_ZERO);
    }
}
