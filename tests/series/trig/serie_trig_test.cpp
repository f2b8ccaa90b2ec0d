// Cosines of multiples of one angle computed by many tasks at once: every
// task finds or makes the same exponential, and each cosine is exact.
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>
#include "coef/coefarithm.h"
#include "coef/coefcree.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "language/interp_testing.h"
#include "numeric/vectors/vecnum_testing.h"
#include "numbers/machine/machine.h"
#include "parallel/sched_fixture.h"
#include "parallel/zlk_parallel.h"
#include "runtime/objects/objects.h"
#include "runtime/containers/containers.h"
#include "runtime/standin.h"
#include "runtime/system/system.h"
#include "series/poly_testing.h"
#include "series/recpoly/polynome.h"
#include "series/powers/serie_power.h"
#include "series/trig/serie_trig.h"
#include "series/calculus/series_calculus.h"
#include "series/angles/varang.h"
#include "series/varang_testing.h"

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
  const int saved = zlk_get_gcpu();
  zlk_set_gcpu(4);
  ASSERT_TRUE(ctx.couldbeparallel());
  t_variable* x = zlk_idtables().variable(&ctx, "x", 1);
  std::vector<coef> got(100, coef_zero());
  auto task = [&](int i, t_cctx* c) {
    coef a = zlk_mulcoef(c, coef_creenum_init(i + 1), 0, monomial(x, 1), 0);
    got[i] = coef_rec(a).cos(c, &a, 0);
    return true;
  };
  parallel_loop_for_fast3(ctx, 0, 99, task);
  zlk_set_gcpu(saved);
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

// Half slopes of 64 angles each need an exponential of their own, created by
// tasks while others take their private copies of the context the variables
// join.
TEST_F(SerieTrig, ParallelCosinesCreateExponentialsWhileCopiesAreTaken) {
  zlk_test_scheduler();
  const int saved = zlk_get_gcpu();
  zlk_set_gcpu(4);
  ASSERT_TRUE(ctx.couldbeparallel());
  const int n = 64;
  std::vector<t_variable*> x(n);
  for (int i = 0; i < n; ++i) x[i] = zlk_idtables().variable(&ctx, ("x" + std::to_string(i)).c_str(), 1);
  const int before = ctx.getVariableCount();
  std::vector<coef> got(n, coef_zero());
  auto task = [&](int first, int last, t_cctx* c) {
    for (int i = first; i <= last; ++i) {
      coef a = zlk_mulcoef(c, coef_creenumden_init(1, 2), 0, monomial(x[i], 1), 0);
      got[i] = coef_rec(a).cos(c, &a, 0);
      // the task's own context has the slots of the exponential it just used
      coef slope = coef_creenumden_init(1, 2);
      t_variable* E = varang_getc(x[i], slope);
      annulcoef(&slope);
      EXPECT_TRUE(E && E->getcctxindex() < c->getVariableCount()) << i;
    }
  };
  t_parallel_loop_for_range_par<decltype(task), int> body(ctx, task);
  parallel_loop_for_range_Ngrain<t_parallel_loop_for_range_par<decltype(task), int>, int>(ctx, 1, 0, n - 1, body);
  zlk_set_gcpu(saved);
  ASSERT_EQ(zlk_errorflag(), 0);
  EXPECT_EQ(ctx.getVariableCount(), before + n);
  std::set<t_variable*> seen;
  for (int i = 0; i < n; ++i) {
    coef slope = coef_creenumden_init(1, 2);
    t_variable* E = varang_getc(x[i], slope);
    annulcoef(&slope);
    ASSERT_NE(E, nullptr) << i;
    EXPECT_LT(E->getcctxindex(), ctx.getVariableCount());
    EXPECT_TRUE(seen.insert(E).second) << i;
    coef want = zlk_addcoef(&ctx, monomial(E, 1), 0, puissance(monomial(E, 1), -1), 0);
    want = zlk_mulcoef(&ctx, want, 0, coef_creenumden_init(1, 2), 0);
    coef d = zlk_addcoef(&ctx, got[i], 0, zlk_mulcoef(&ctx, want, 0, *ctx.getneg1(), 1), 0);
    EXPECT_TRUE(zlk_iszero(d)) << i;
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

// Trigonometric series from vectors of amplitudes and frequencies, with the
// vector tables loaded as at start-up.
class SerieTrigo : public SerieTrig {
 protected:
  void SetUp() override {
    SerieTrig::SetUp();
    vecnum_test_tables();
  }
  void TearDown() override {
    for (t_idcommon* v : made) v->Vdelete();
    SerieTrig::TearDown();
  }
  std::vector<t_idcommon*> made;
  t_idcommon* amplitudes(const std::vector<complexe>& z) {
    auto* v = new t_vecnumzdbl(nullptr, z.size());
    for (size_t i = 0; i < z.size(); ++i) v->set(i, z[i]);
    made.push_back(v);
    return v;
  }
  t_idcommon* frequencies(const std::vector<double>& f) {
    made.push_back(vec(f));
    return made.back();
  }
  t_variable* var(const char* name) { return zlk_idtables().variable(&ctx, name, 1); }
  // a * w^k as the current mode writes it
  coef term(coef a, t_variable* w, int k) { return zlk_mulcoef(&ctx, a, 0, monomial(w, k), 0); }
  bool same(coef a, coef b) {
    coef d = zlk_addcoef(&ctx, a, 0, zlk_mulcoef(&ctx, b, 0, *ctx.getneg1(), 1), 0);
    const bool z = zlk_iszero(d);
    annulcoef(&d);
    return z;
  }
};

// Integer frequencies are powers of the exponential of argument 1; any other
// frequency has one of its own, found again by its argument; a zero amplitude
// adds nothing. A period scales every frequency by 2 pi / period.
TEST_F(SerieTrigo, FrequenciesChooseTheExponentialAndItsPower) {
  t_variable* t = var("t");
  t_idcommon* A = amplitudes({{2, 0}, {1, 1}, {3, 0}, {4, 0}, {0, 0}});
  t_idcommon* F = frequencies({1, 2.5, -3, 0, 7.5});
  coef r = coef_trigo(&ctx, A, F, t, nullptr);
  ASSERT_EQ(zlk_errorflag(), 0);
  EXPECT_EQ(dependants(t), (std::vector<std::string>{"_EXt2", "_EXt1"}));
  t_variable* E = var("_EXt1");
  t_variable* G = var("_EXt2");
  EXPECT_TRUE(egal_t_coef_1(E->getdepang()->argument));
  EXPECT_EQ(coef2dbl(G->getdepang()->argument), 2.5);
  coef want = term(doublcoef(2), E, 1);
  want = zlk_addcoef(&ctx, want, 0, term(doublcomplcoef(1, 1), G, 1), 0);
  want = zlk_addcoef(&ctx, want, 0, term(doublcoef(3), E, -3), 0);
  want = zlk_addcoef(&ctx, want, 0, doublcoef(4), 0);
  EXPECT_TRUE(same(r, want));

  // the same frequencies over a period of 2 pi; over pi they double, and over
  // 2 the frequency 1 becomes pi, an exponential of its own
  const double twopi = 2 * M_PI, pi = M_PI, two = 2;
  t_idcommon* F2 = frequencies({1, 2.5});
  t_idcommon* A2 = amplitudes({{5, 0}, {0, 2}});
  r = coef_trigo(&ctx, A2, F2, t, &twopi);
  EXPECT_TRUE(same(r, zlk_addcoef(&ctx, term(doublcoef(5), E, 1), 0, term(doublcomplcoef(0, 2), G, 1), 0)));
  r = coef_trigo(&ctx, A2, F2, t, &pi);
  EXPECT_TRUE(same(r, zlk_addcoef(&ctx, term(doublcoef(5), E, 2), 0, term(doublcomplcoef(0, 2), E, 5), 0)));
  EXPECT_EQ(dependants(t).size(), 2u);
  r = coef_trigo(&ctx, A2, F2, t, &two);
  ASSERT_EQ(dependants(t).size(), 4u);
  t_variable* P = var("_EXt3");
  EXPECT_EQ(coef2dbl(P->getdepang()->argument), M_PI);
  EXPECT_TRUE(same(r, zlk_addcoef(&ctx, term(doublcoef(5), P, 1), 0, term(doublcomplcoef(0, 2), var("_EXt4"), 1), 0)));
  EXPECT_EQ(zlk_errorflag(), 0);
}

// exp(i k t) as a trigonometric series of one term is the linearisation's
// exp(i k t), on the same exponential (a power of the one of t/4, made first);
// for integer k, cos(k t) and sin(k t) written as series of two terms are the
// linearised cosine and sine.
TEST_F(SerieTrigo, SeriesAgreeWithTheLinearisation) {
  t_variable* t = var("t");
  for (double k : {0.25, 1.0, 3.0, -2.0, 0.5, 1.25, -7.75}) {
    coef arg = term(doublcoef(k), t, 1);
    coef e = sincoslin_an(&ctx, arg);
    const size_t n = dependants(t).size();
    coef viaseries = coef_trigo(&ctx, amplitudes({{1, 0}}), frequencies({k}), t, nullptr);
    EXPECT_EQ(dependants(t).size(), n) << k;
    EXPECT_TRUE(same(e, viaseries)) << k;
    if (k == std::trunc(k)) {
      coef c = coef_rec(arg).cos(&ctx, &arg, 1);
      coef sn = coef_rec(arg).sin(&ctx, &arg, 1);
      coef viacos = coef_trigo(&ctx, amplitudes({{0.5, 0}, {0.5, 0}}), frequencies({k, -k}), t, nullptr);
      coef viasin = coef_trigo(&ctx, amplitudes({{0, -0.5}, {0, 0.5}}), frequencies({k, -k}), t, nullptr);
      EXPECT_FALSE(zlk_iszero(viacos)) << k;
      EXPECT_TRUE(same(c, viacos)) << k;
      EXPECT_TRUE(same(sn, viasin)) << k;
    }
    annulcoef(&arg);
    ASSERT_EQ(zlk_errorflag(), 0) << k;
  }
}

// Refusals give zero and create no exponential.
TEST_F(SerieTrigo, RefusalsGiveZeroByNumber) {
  t_variable* t = var("t");
  t_variable* E = varang_create(&ctx, var("u"), coef_creenum_init(1), coef_zero());
  ASSERT_NE(E, nullptr);
  const double zero = 0;
  struct {
    const char* what;
    t_idcommon *a, *f;
    t_variable* v;
    const double* period;
    int error;
  } const rows[] = {
      {"lengths 3 and 4", amplitudes({{1, 0}, {1, 0}, {1, 0}}), frequencies({1, 2, 3, 4}), t, nullptr, 114},
      {"an exponential", amplitudes({{1, 0}}), frequencies({1}), E, nullptr, 113},
      {"period 0", amplitudes({{1, 0}}), frequencies({1}), t, &zero, 302},
      {"not a number", amplitudes({{1, 0}, {1, 0}}), frequencies({1, NAN}), t, nullptr, 131},
      {"infinite", amplitudes({{1, 0}}), frequencies({INFINITY}), t, nullptr, 131},
  };
  for (const auto& row : rows) {
    coef r = coef_creenum_init(1);
    EXPECT_TRUE(raises(row.error, [&] { r = coef_trigo(&ctx, row.a, row.f, row.v, row.period); })) << row.what;
    EXPECT_TRUE(zlk_iszero(r)) << row.what;
  }
  EXPECT_EQ(E->getdeplist(), nullptr);
  // only the exponential of argument 1 was made, before the NaN was read
  EXPECT_EQ(dependants(t), (std::vector<std::string>{"_EXt1"}));
  coef r = coef_trigo(&ctx, amplitudes({}), frequencies({}), t, nullptr);
  EXPECT_TRUE(zlk_iszero(r));
  EXPECT_EQ(zlk_errorflag(), 0);
}

// Many tasks building series of one angle at once share its exponentials.
TEST_F(SerieTrigo, ParallelSeriesShareTheExponentials) {
  zlk_test_scheduler();
  const int saved = zlk_get_gcpu();
  zlk_set_gcpu(4);
  t_variable* x = var("x");
  t_idcommon* A = amplitudes({{1, 0}, {0, 1}});
  std::vector<t_idcommon*> F;
  for (int i = 0; i < 100; ++i) F.push_back(frequencies({double(i + 1), 2.5}));
  std::vector<coef> got(100, coef_zero());
  parallel_loop_for_fast3(ctx, 0, 99, [&](int i, t_cctx* c) {
    got[i] = coef_trigo(c, A, F[i], x, nullptr);
    return true;
  });
  zlk_set_gcpu(saved);
  ASSERT_EQ(zlk_errorflag(), 0);
  EXPECT_EQ(dependants(x), (std::vector<std::string>{"_EXx2", "_EXx1"}));
  t_variable *E = var("_EXx1"), *G = var("_EXx2");
  for (int i = 0; i < 100; ++i)
    EXPECT_TRUE(same(got[i], zlk_addcoef(&ctx, term(doublcoef(1), E, i + 1), 0, term(doublcomplcoef(0, 1), G, 1), 0)))
        << i;
}

}  // namespace
