#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "coef/coef_cctxsettings.h"
#include "coef/coefutil.h"
#include "coef_testing.h"
#include "output/render.h"
#include "runtime/cctx.h"
#include "runtime/zlk_error.h"

// Euclidean division by zero is run-time error 302 with the flag set, through
// whichever row reaches column 0; zero by a number is quietly zero.
TEST(ZeroKind, EuclideanDivisionByZeroIsAnError) {
  coef_test_tables();
  struct {
    coef a;
    bool error;
  } cases[] = {{coef_test_dbl(5), true}, {coef_zero(), true}};
  for (auto& cs : cases) {
    zlk_seterrorflag(0);
    coef b = coef_zero(), r = coef_test_dbl(9);
    coef q = g_zlk_coef_vtable[(unsigned char)cs.a.flag].division_euclid[0](nullptr, &cs.a, &b, &r);
    EXPECT_EQ(q.flag, BH_ZERO);
    EXPECT_EQ(r.flag, BH_ZERO);
    EXPECT_EQ(zlk_errorflag(), 1) << "dividend kind " << (int)cs.a.flag;
  }
  zlk_seterrorflag(0);
  coef z = coef_zero(), five = coef_test_dbl(5), r = coef_test_dbl(9);
  coef q = g_zlk_coef_vtable[0].division_euclid[2](nullptr, &z, &five, &r);
  EXPECT_EQ(q.flag, BH_ZERO);
  EXPECT_EQ(r.flag, BH_ZERO);
  EXPECT_EQ(zlk_errorflag(), 0);
}

TEST(ZeroKind, FunctionsAndComparisonsOfZero) {
  coef_test_tables();
  t_slot_override cp(g_zlk_coef_vtable[2].copycoef, coef_test_copydbl);
  const t_coef_vtable& z = g_zlk_coef_vtable[0];
  coef c = coef_zero();
  coef e = z.exp(nullptr, &c, 1);
  ASSERT_EQ(e.flag, BH_DBL);
  EXPECT_EQ(coef_test_getdbl(e), 1.0);
  coef h = z.acosh(nullptr, &c, 1);
  ASSERT_EQ(h.flag, BH_DBL);
  EXPECT_TRUE(std::isnan(coef_test_getdbl(h)));
  EXPECT_EQ(z.sqrt(nullptr, &c, 1).flag, BH_ZERO);
  EXPECT_EQ(z.abs(nullptr, &c, 0).flag, BH_ZERO);
  EXPECT_EQ(z.arg(nullptr, &c, 1).flag, BH_ZERO);
  coef a = coef_zero(), b = coef_zero();
  EXPECT_EQ(z.cmpeq[0](&a, &b), 1);
  EXPECT_EQ(z.cmple[0](&a, &b), 1);
  EXPECT_EQ(z.cmpge[0](&a, &b), 1);
  EXPECT_EQ(z.cmplt[0](&a, &b), 0);
  EXPECT_EQ(z.cmpgt[0](&a, &b), 0);
  EXPECT_EQ(z.coef2ll(&a), 0);
  EXPECT_TRUE(z.isentierlong(&a));
  EXPECT_EQ(coeffs_count(&a), 0u);
}

static std::string print_zero(int renderkind) {
  t_render render(renderkind);
  t_cctx ctx;
  ctx.setRender(&render);
  char* buf = nullptr;
  size_t len = 0;
  FILE* f = open_memstream(&buf, &len);
  coef c = coef_zero();
  bool written = false;
  g_zlk_coef_vtable[0].aff_fact_coef(&ctx, f, &c, false, true, false, 0, written);
  fclose(f);
  std::string s(buf, len);
  free(buf);
  return s;
}
TEST(ZeroKind, PrintsZeroForEachRenderer) {
  coef_test_tables();
  EXPECT_EQ(print_zero(1), "<mn>0</mn>");
  EXPECT_EQ(print_zero(2), "0");
  EXPECT_EQ(print_zero(4), "0");
  EXPECT_FALSE(print_zero(0).empty());
}

static int s_deleted;
static void count_delete(coef*) { ++s_deleted; }

// A zero factor leaves the destination alone and frees the other factor when
// it was handed over.
TEST(ZeroKind, FusedProductWithZeroFactor) {
  coef_test_tables();
  t_slot_override del(g_zlk_coef_vtable[17].deletecoef, count_delete);
  for (int zero_first = 0; zero_first <= 1; ++zero_first)
    for (int keep = 0; keep <= 1; ++keep) {
      s_deleted = 0;
      coef dest = coef_test_dbl(4), z = coef_zero(), o = coef_zero();
      o.flag = BH_UNUSED17;
      if (zero_first)
        g_zlk_coef_vtable[0].fmaccnotr[17][2](nullptr, &dest, z, 1, o, keep, 0);
      else
        g_zlk_coef_vtable[17].fmacctr[0][2](nullptr, &dest, o, keep, z, 1, nullptr, 0);
      EXPECT_EQ(coef_test_getdbl(dest), 4.0);
      EXPECT_EQ(s_deleted, keep ? 0 : 1) << "zero first " << zero_first << " keep " << keep;
    }
}

// gcd with zero takes abs of the number, which a kind without abs refuses
// with a run-time error rather than ending the kernel.
TEST(ZeroKind, GcdWithZeroGoesThroughAbs) {
  coef_test_tables();
  t_slot_override num(g_zlk_coef_vtable[2].idflag, (signed char)3);
  zlk_seterrorflag(0);
  coef z = coef_zero(), m3 = coef_test_dbl(-3), g, u, v;
  g_zlk_coef_vtable[0].gcdext[2](nullptr, &z, &m3, &g, &u, &v);
  EXPECT_EQ(zlk_errorflag(), 1);
  EXPECT_EQ(g.flag, BH_ZERO);
  zlk_seterrorflag(0);
}
