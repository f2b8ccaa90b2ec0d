// Cosines of multiples of one angle computed by many tasks at once: every
// task finds or makes the same exponential, and each cosine is exact.
#include <gtest/gtest.h>
#include <set>
#include <vector>
#include "coef/coefarithm.h"
#include "coef/coefcree.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "language/interp_testing.h"
#include "parallel/sched_fixture.h"
#include "parallel/zlk_parallel.h"
#include "runtime/idtables.h"
#include "runtime/list_variable.h"
#include "runtime/standin.h"
#include "runtime/zlk_state.h"
#include "series/poly_testing.h"
#include "series/polynome.h"
#include "series/serie_power.h"
#include "series/serie_trig.h"

namespace {

class SerieTrig : public InterpWorld {
 protected:
  void SetUp() override {
    InterpWorld::SetUp();
    poly_test_tables();
    polp_test_tables();
  }
  coef monomial(t_variable* v, int k) {
    coef m = coef_zero();
    m.flag = BH_POLY;
    coef2poly(m) = init_set1<polynome>(v, k);
    return m;
  }
};

TEST_F(SerieTrig, ParallelCosinesShareOneExponential) {
  zlk_test_scheduler();
  const int saved = g_cpu;
  g_cpu = 4;
  ASSERT_TRUE(ctx.couldbeparallel());
  t_variable* x = zlk_idtables().variable(&ctx, "x", 1);
  std::vector<coef> got(100, coef_zero());
  auto task = [&](int i, t_cctx* c) {
    coef a = zlk_mulcoef(c, coef_creenum_init(i + 1), 0, monomial(x, 1), 0);
    got[i] = coef_rec(a).cos(c, &a, 0);
    return true;
  };
  parallel_loop_for_fast3(ctx, 0, 99, task);
  g_cpu = saved;
  ASSERT_EQ(zlk_errorflag(), 0);
  ASSERT_NE(x->getdeplist(), nullptr);
  EXPECT_EQ(x->getdeplist()->next, nullptr);
  t_variable* E = x->getdeplist()->variable;
  EXPECT_STREQ(E->getName(), "_EXx1");
  for (int i = 0; i < 100; ++i) {
    coef want = zlk_addcoef(&ctx, monomial(E, i + 1), 0, puissance(monomial(E, i + 1), -1), 0);
    want = zlk_mulcoef(&ctx, want, 0, coef_creenumden_init(1, 2), 0);
    coef d = zlk_addcoef(&ctx, got[i], 0, zlk_mulcoef(&ctx, want, 0, *ctx.getneg1(), 1), 0);
    EXPECT_TRUE(zlk_iszero(d)) << i + 1;
    annulcoef(&d);
  }
}

// Kinds with no sine are refused by the front before any entry is looked up:
// the operand stays as it was and the result is zero.
TEST_F(SerieTrig, KindsWithoutSineAreRefusedByNumber) {
  struct {
    eBHTypeCoef kind;
    int error;
  } const rows[] = {{BH_HOMOG, 116}, {BH_HDAL, 116}, {BH_DIVISOR, 117}};
  for (const auto& row : rows)
    for (int which : {0, 1}) {
      coef c = coef_zero();
      c.flag = row.kind;
      coef r = coef_creenum_init(7);
      EXPECT_TRUE(raises(row.error, [&] { r = sincoslin(&ctx, c, which); })) << row.kind << " " << which;
      EXPECT_TRUE(zlk_iszero(r)) << row.kind;
      EXPECT_EQ(c.flag, row.kind);
    }
  // every other kind answers through its own entry
  t_variable* x = zlk_idtables().variable(&ctx, "x", 1);
  coef m = zlk_mulcoef(&ctx, coef_creenum_init(3), 0, monomial(x, 1), 0);
  coef viafront = sincoslin(&ctx, m, 1);
  coef viaentry = coef_rec(m).cos(&ctx, &m, 1);
  EXPECT_EQ(viafront.flag, BH_POLY);
  coef d = zlk_addcoef(&ctx, viafront, 0, zlk_mulcoef(&ctx, viaentry, 0, *ctx.getneg1(), 1), 0);
  EXPECT_TRUE(zlk_iszero(d));
  annulcoef(&d);
  annulcoef(&m);
  coef zero = coef_zero();
  coef one = sincoslin(&ctx, zero, 1);
  EXPECT_TRUE(egal_t_coef_1(one));
  annulcoef(&one);
  EXPECT_EQ(zlk_errorflag(), 0);
}

}  // namespace
