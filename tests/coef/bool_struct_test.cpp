#include <gtest/gtest.h>
#include <cmath>
#include <cstdlib>
#include <memory>
#include "coef/bool_struct.h"
#include "coef/coefnum_cmp.h"
#include "coef/coefvtable_default.h"
#include "coef_testing.h"
#include "runtime/standin.h"

namespace {
// A heap-cell coefficient of kind k holding a copy of v; freed with free().
template <class V>
coef cellcoef(int k, const V& v) {
  V* p = static_cast<V*>(malloc(sizeof(V)));
  *p = v;
  coef c = coef_zero();
  coef_ptr<V*>(c) = p;
  c.flag = (eBHTypeCoef)k;
  return c;
}
void freecell(coef& c) { free(coef_ptr<void*>(c)); }

coef zcoef(double re, double im) {
  coef c = coef_zero();
  coef2type<complexe>(c) = complexe{re, im};
  c.flag = BH_ZDBL;
  return c;
}

struct t_rel {
  int eq, lt, le, gt, ge;
};
t_rel relations(coef a, coef b) {
  return {egal_t_coef(a, b), inf_coef(a, b), inf_egal_coef(a, b), sup_coef(a, b), sup_egal_coef(a, b)};
}
std::string show(const t_rel& r) {
  char buf[64];
  snprintf(buf, sizeof buf, "eq %d lt %d le %d gt %d ge %d", r.eq, r.lt, r.le, r.gt, r.ge);
  return buf;
}
}  // namespace

// Doubles and zero, in both orders, through the entry points and the cells the
// double kind registers; a NaN makes every relation false.
TEST(CoefCompare, DoublesAndZero) {
  coef_test_tables();
  const double nan = std::nan("");
  const coef z = coef_zero();
  struct {
    coef a, b;
    t_rel want;
  } cases[] = {
      {coef_test_dbl(2.0), coef_test_dbl(2.0), {1, 0, 1, 0, 1}},
      {coef_test_dbl(2.0), coef_test_dbl(3.0), {0, 1, 1, 0, 0}},
      {coef_test_dbl(3.0), coef_test_dbl(2.0), {0, 0, 0, 1, 1}},
      {coef_test_dbl(nan), coef_test_dbl(nan), {0, 0, 0, 0, 0}},
      {coef_test_dbl(nan), coef_test_dbl(1.0), {0, 0, 0, 0, 0}},
      {coef_test_dbl(-1.0), z, {0, 1, 1, 0, 0}},
      {z, coef_test_dbl(-1.0), {0, 0, 0, 1, 1}},
      {z, coef_test_dbl(nan), {0, 0, 0, 0, 0}},
      {z, z, {1, 0, 1, 0, 1}},
  };
  for (auto& c : cases) {
    const t_rel got = relations(c.a, c.b);
    EXPECT_EQ(show(got), show(c.want)) << coef_test_getdbl(c.a) << " against " << coef_test_getdbl(c.b);
  }
  // the registered cells give the same answers as the direct paths
  const t_coef_vtable* v = g_zlk_coef_vtable;
  for (auto& c : cases) {
    coef a = c.a, b = c.b;
    const int ka = a.flag, kb = b.flag;
    const t_rel cells{v[ka].cmpeq[kb](&a, &b), v[ka].cmplt[kb](&a, &b), v[ka].cmple[kb](&a, &b), v[ka].cmpgt[kb](&a, &b),
                      v[ka].cmpge[kb](&a, &b)};
    EXPECT_EQ(show(cells), show(c.want));
  }
  coef m1 = coef_test_dbl(-1.0), p1 = coef_test_dbl(1.0);
  EXPECT_EQ(v[BH_DBL].cmp_egal_neg1(&m1), 1);
  EXPECT_EQ(v[BH_DBL].cmp_egal_neg1(&p1), 0);
  EXPECT_EQ(egal_t_coef_1(p1), 1);
  EXPECT_EQ(egal_t_coef_1(m1), 0);
  EXPECT_EQ(egal_t_coef_1(z), 0);
}

// Quads and intervals keep their kind when they hold 0: zero meets them by
// value in both orders, so equality stays symmetric, and an interval equals
// zero only when it is [0, 0]. Different kinds are otherwise never equal.
TEST(CoefCompare, EqualityIsSymmetric) {
  coef_test_tables();
  const coef z = coef_zero();
  coef q0 = cellcoef(BH_QUAD, 0.0), q2 = cellcoef(BH_QUAD, 2.0), q2b = cellcoef(BH_QUAD, 2.0);
  coef iw = cellcoef(BH_INTDBL, t_dbiasinterval{-1.0, 1.0}), i0 = cellcoef(BH_INTDBL, t_dbiasinterval{0.0, 0.0});
  coef i22 = cellcoef(BH_INTDBL, t_dbiasinterval{2.0, 2.0}), i22b = cellcoef(BH_INTDBL, t_dbiasinterval{2.0, 2.0});
  coef l0 = cellcoef(BH_INTQUAD, t_ldbiasinterval{0.0, 0.0}), lw = cellcoef(BH_INTQUAD, t_ldbiasinterval{0.0, 1e-300});
  coef zi0 = cellcoef(BH_ZINTDBL, t_dcbiasinterval{{0.0, 0.0}, {0.0, 0.0}});
  coef zi1 = cellcoef(BH_ZINTDBL, t_dcbiasinterval{{0.0, 0.0}, {-1.0, 1.0}});
  coef zq0 = cellcoef(BH_ZQUAD, zquad{0.0, 0.0}), zq1 = cellcoef(BH_ZQUAD, zquad{0.0, 1.0});
  const coef d2 = coef_test_dbl(2.0);
  struct {
    const char* what;
    coef a, b;
    int eq;
  } cases[] = {
      {"zero, [-1, 1]", z, iw, 0},      {"zero, [0, 0]", z, i0, 1},         {"zero, quad 0", z, q0, 1},
      {"zero, quad 2", z, q2, 0},       {"quad 2, quad 2", q2, q2b, 1},      {"quad 2, double 2", q2, d2, 0},
      {"[2, 2], [2, 2]", i22, i22b, 1}, {"[2, 2], double 2", i22, d2, 0},    {"zero, quad [0, 0]", z, l0, 1},
      {"zero, quad [0, tiny]", z, lw, 0}, {"zero, complex [0, 0]", z, zi0, 1}, {"zero, complex with [-1, 1]i", z, zi1, 0},
      {"zero, complex quad 0", z, zq0, 1}, {"zero, complex quad i", z, zq1, 0}, {"quad 0, [0, 0]", q0, i0, 0},
  };
  for (auto& c : cases) {
    EXPECT_EQ(egal_t_coef(c.a, c.b), c.eq) << c.what;
    EXPECT_EQ(egal_t_coef(c.b, c.a), c.eq) << c.what << ", reversed";
  }
  coef one = cellcoef(BH_INTDBL, t_dbiasinterval{1.0, 1.0});
  EXPECT_EQ(egal_t_coef_1(one), 1);
  freecell(one);
  for (coef* c : {&q0, &q2, &q2b, &iw, &i0, &i22, &i22b, &l0, &lw, &zi0, &zi1, &zq0, &zq1}) freecell(*c);
}

// Pairs that no registration covers stay the numbered run-time error of the
// default cell, and the statement goes on with the answer 0.
TEST(CoefCompare, PairsWithoutCellAreScriptErrors) {
  coef_test_tables();
  coef q = cellcoef(BH_QUAD, 2.0);
  const coef d = coef_test_dbl(2.0);
  coef r = coef_zero(), i = coef_zero(), f = coef_zero();
  r.flag = BH_RAT;
  i.flag = BH_INTMP;
  f.flag = BH_FPMP;
  int got = 1;
  EXPECT_TRUE(raises(ZLK_ERR_COEF_CMP, [&] { got = inf_coef(q, d); }));
  EXPECT_EQ(got, 0);
  EXPECT_TRUE(raises(ZLK_ERR_COEF_CMP, [&] { got = sup_egal_coef(d, q); }));
  EXPECT_EQ(got, 0);
  EXPECT_TRUE(raises(ZLK_ERR_COEF_CMP, [&] { got = inf_egal_coef(r, i); }));
  EXPECT_EQ(got, 0);
  EXPECT_TRUE(raises(ZLK_ERR_COEF_CMP, [&] { got = sup_coef(f, d); }));
  EXPECT_EQ(got, 0);
  // equality too has no cell for a double with an MPC number, or a machine rational with a GMP kind
  coef m = coef_zero(), g = coef_zero();
  m.flag = BH_ZFPMP;
  g.flag = BH_RATMP;
  EXPECT_TRUE(raises(ZLK_ERR_COEF_CMP, [&] { got = egal_t_coef(d, m); }));
  EXPECT_EQ(got, 0);
  EXPECT_TRUE(raises(ZLK_ERR_COEF_CMP, [&] { got = egal_t_coef(r, g); }));
  EXPECT_EQ(got, 0);
  freecell(q);
}

// A complex kind and its real partner: unordered and unequal without a word
// once the complex-real registration has run; equality with itself by value.
TEST(CoefCompare, ComplexKindIsUnordered) {
  coef_test_tables();
  // the registration writes records 0, 2 and 3: keep them and put them back
  auto saved = std::make_unique<t_coef_vtable[]>(4);
  for (int k = 0; k < 4; ++k) saved[k] = g_zlk_coef_vtable[k];
  coef_vtable_init_stdfunc_cmp_cplx_reel<complexe, double>(BH_ZDBL, BH_DBL);
  const coef a = zcoef(1, 2), b = zcoef(3, 4), a2 = zcoef(1, 2), one = coef_test_dbl(1.0), z = coef_zero();
  struct {
    const char* what;
    coef x, y;
    t_rel want;
  } cases[] = {
      {"1+2i, 3+4i", a, b, {0, 0, 0, 0, 0}},
      {"1+2i, 1+2i", a, a2, {1, 0, 0, 0, 0}},
      {"1+2i, 1.0", a, one, {0, 0, 0, 0, 0}},
      {"1.0, 1+2i", one, a, {0, 0, 0, 0, 0}},
      {"1+2i, 0", a, z, {0, 0, 0, 0, 0}},
      {"0, 1+2i", z, a, {0, 0, 0, 0, 0}},
  };
  for (auto& c : cases) {
    t_rel got{};
    EXPECT_FALSE(raises(ZLK_ERR_COEF_CMP, [&] { got = relations(c.x, c.y); })) << c.what;
    EXPECT_EQ(show(got), show(c.want)) << c.what;
  }
  for (int k = 0; k < 4; ++k) g_zlk_coef_vtable[k] = saved[k];
}
