// Exponentials of an angle: the names the kernel gives them, the look-ups by
// argument and phase, the dependants list through redefinitions, and one
// exponential for one angle however many tasks linearise it at once.
#include <gtest/gtest.h>
#include <atomic>
#include <cmath>
#include <set>
#include <string>
#include <vector>
#include "coef/bool_struct.h"
#include "coef/coefcree.h"
#include "coef/coefutil.h"
#include "coef/coef_testing.h"
#include "numbers/complex/complex.h"
#include "language/interp_testing.h"
#include "parallel/sched_fixture.h"
#include "parallel/zlk_parallel.h"
#include "runtime/objects/objects.h"
#include "runtime/containers/containers.h"
#include "runtime/system/system.h"
#include "series/recpoly/ordoncoef.h"
#include "series/angles/varang.h"
#include "series/varang_testing.h"

namespace {

class Varang : public InterpWorld {
 protected:
  // Rational and complex frequencies and phases need every number kind, which
  // a program of these tests alone has not filled.
  void SetUp() override {
    InterpWorld::SetUp();
    coef_test_numberkinds();
  }
  t_variable* var(const char* name) { return zlk_idtables().variable(&ctx, name, 1); }
  coef num(int n) { return coef_creenum_init(n); }
};

TEST_F(Varang, CreatedExponentialsTakeTheFirstFreeName) {
  t_variable* lam = var("lam");
  t_variable* e1 = varang_create(&ctx, lam, num(1), coef_zero());
  ASSERT_NE(e1, nullptr);
  EXPECT_STREQ(e1->getName(), "_EXlam1");
  // a name taken by any kind of identifier is skipped
  ASSERT_NE(zlk_idtables().insertsymbol(&ctx, "_EXmu1", IDF_CONSTANTE, nullptr), nullptr);
  t_variable* mu = var("mu");
  t_variable* m = varang_create(&ctx, mu, num(3), coef_zero());
  ASSERT_NE(m, nullptr);
  EXPECT_STREQ(m->getName(), "_EXmu2");
  EXPECT_EQ(m->getdepang()->angle, mu);
  t_variable* e2 = varang_create(&ctx, lam, num(2), coef_zero());
  EXPECT_STREQ(e2->getName(), "_EXlam2");
  EXPECT_EQ(dependants(lam), (std::vector<std::string>{"_EXlam2", "_EXlam1"}));
  // an exponential cannot be the angle of another
  EXPECT_EQ(varang_create(&ctx, e1, num(1), coef_zero()), nullptr);
  EXPECT_EQ(zlk_errorflag(), 1);
}

// Only phase 0 counts; get1 wants argument 1, getc the given one; the newest
// of equal dependants is found first.
TEST_F(Varang, LookUpsByArgumentWithPhaseZero) {
  t_variable* lam = var("lam");
  t_variable *a = var("a"), *b = var("b"), *c = var("c"), *d = var("d");
  double_dep(a, lam, num(1), num(1));
  double_dep(b, lam, num(2), coef_zero());
  EXPECT_EQ(varang_get1(lam), nullptr);
  coef two = num(2), three = num(3);
  EXPECT_EQ(varang_getc(lam, two), b);
  EXPECT_EQ(varang_getc(lam, three), nullptr);
  double_dep(c, lam, num(1), coef_zero());
  double_dep(d, lam, num(1), coef_zero());
  EXPECT_EQ(varang_get1(lam), d);
  int n = 0;
  coef f;
  EXPECT_EQ(varang_harmonic(&ctx, lam, two, n, f), b);
  EXPECT_EQ(n, 1);
  EXPECT_TRUE(egal_t_coef_1(f));
  annulcoef(&f);
  annulcoef(&two);
  annulcoef(&three);
  EXPECT_EQ(zlk_errorflag(), 0);
}

// exp(i*a*x) is a power of the exponential of x whose frequency divides a:
// argument 1 first for a whole a, one of its own for a frequency that is not
// commensurable with the others (or beyond an exponent, or a series), and a
// refusal for a commensurable one that is no whole multiple.
TEST_F(Varang, HarmonicsArePowersOfOneExponentialPerAngle) {
  t_variable* mu = var("mu");
  t_variable* nu = var("nu");
  const struct {
    coef a;
    const char* name;  // null: refused
    int power;
  } rows[] = {
      {coef_creenumden_init(1, 2), "_EXmu1", 1},
      {num(2), "_EXmu1", 4},
      {coef_creenumden_init(-3, 2), "_EXmu1", -3},
      {coef_creenumden_init(1, 3), nullptr, 0},
      {doublcoef(std::sqrt(2.0)), "_EXmu2", 1},
      {doublcoef(2 * std::sqrt(2.0)), "_EXmu2", 2},
      {doublcoef(3e9), "_EXmu3", 1},
      {monomial_of_mode(&ctx, nu, 1), "_EXmu4", 1},
      {monomial_of_mode(&ctx, nu, 1), "_EXmu4", 1},
  };
  for (const auto& r : rows) {
    zlk_seterrorflag(0);
    int n = 0;
    coef f;
    t_variable* w = varang_harmonic(&ctx, mu, r.a, n, f);
    annulcoef(&f);
    if (!r.name) {
      EXPECT_EQ(w, nullptr);
      EXPECT_EQ(zlk_errorflag(), 1);
    } else {
      ASSERT_NE(w, nullptr) << r.name;
      EXPECT_STREQ(w->getName(), r.name);
      EXPECT_EQ(n, r.power) << r.name;
      EXPECT_EQ(zlk_errorflag(), 0) << r.name;
    }
  }
  // an exponential with a phase: exp(2*i*ph) = exp(-2*i)*X^2
  t_variable *ph = var("ph"), *X = var("X");
  double_dep(X, ph, num(1), num(1));
  {
    int n = 0;
    coef f, two = num(2);
    EXPECT_EQ(varang_harmonic(&ctx, ph, two, n, f), X);
    EXPECT_EQ(n, 2);
    const complexe z = coef2zdbl(f);
    EXPECT_NEAR(z.re, std::cos(-2.0), 1e-15);
    EXPECT_NEAR(z.im, std::sin(-2.0), 1e-15);
    annulcoef(&f);
    annulcoef(&two);
  }
  // the measured frequencies of data take one of their own instead
  int n = 0;
  coef third = coef_creenumden_init(1, 3);
  coef f;
  t_variable* w = varang_harmonic(&ctx, mu, third, n, f, nullptr, false);
  annulcoef(&f);
  ASSERT_NE(w, nullptr);
  EXPECT_STREQ(w->getName(), "_EXmu5");
  for (const auto& r : rows) annulcoef(const_cast<coef*>(&r.a));
  annulcoef(&third);
}

// A declaration is refused when the angle has an exponential, other than the
// variable itself and its conjugate, of a commensurable frequency: 1577 when
// it is a power of it, 1578 otherwise.
TEST_F(Varang, DeclarationsOfCommensurableFrequenciesAreRefused) {
  t_variable *lam = var("lam"), *c = var("c"), *cb = var("cb"), *v = var("v");
  double_dep(c, lam, num(1), coef_zero());
  const struct {
    const t_variable* v;
    coef a, p;
    bool refused;
  } rows[] = {
      {v, num(2), coef_zero(), true},
      {v, num(-1), coef_creenumden_init(1, 2), true},
      {v, coef_creenumden_init(1, 2), coef_zero(), true},
      {v, doublcoef(std::sqrt(3.0)), coef_zero(), false},
      {c, num(3), coef_zero(), false},
      {v, monomial_of_mode(&ctx, var("nu"), 1), coef_zero(), false},
  };
  for (const auto& r : rows) {
    zlk_seterrorflag(0);
    EXPECT_EQ(varang_refused(&ctx, r.v, lam, r.a, r.p), r.refused);
    EXPECT_EQ(zlk_errorflag(), r.refused ? 1 : 0);
    // quietly: the answer without a message
    zlk_seterrorflag(0);
    EXPECT_EQ(varang_refused(&ctx, r.v, lam, r.a, r.p, true), r.refused);
    EXPECT_EQ(zlk_errorflag(), 0);
  }
  for (const auto& r : rows) {
    annulcoef(const_cast<coef*>(&r.a));
    annulcoef(const_cast<coef*>(&r.p));
  }
  // the registered conjugate is the same angle with both coefficients negated
  c->setconj(cb);
  cb->setconj(c);
  EXPECT_FALSE(varang_refused(&ctx, cb, lam, num(-1), coef_zero()));
  EXPECT_EQ(zlk_errorflag(), 0);
}

// A redefinition on the same angle keeps one node; on another angle the node
// moves to the head of the new list; refusals change nothing.
TEST_F(Varang, RedefinitionsMoveTheDependant) {
  t_variable *lam = var("lam"), *mu = var("mu"), *e = var("e"), *f = var("f");
  double_dep(e, lam, num(1), coef_zero());
  double_dep(f, mu, num(1), coef_zero());
  double_dep(e, lam, num(2), coef_zero());
  EXPECT_EQ(dependants(lam), std::vector<std::string>{"e"});
  double_dep(e, mu, num(3), coef_zero());
  EXPECT_TRUE(dependants(lam).empty());
  EXPECT_EQ(dependants(mu), (std::vector<std::string>{"e", "f"}));
  EXPECT_EQ(e->getdepang()->angle, mu);
  const struct {
    t_variable *v, *base;
    int error;
  } refused[] = {{lam, lam, 168}, {lam, e, 279}, {mu, lam, 278}};
  for (const auto& r : refused) {
    zlk_seterrorflag(0);
    double_dep(r.v, r.base, num(1), coef_zero());
    EXPECT_EQ(zlk_errorflag(), 1) << r.error;
  }
  EXPECT_EQ(dependants(mu), (std::vector<std::string>{"e", "f"}));
  EXPECT_EQ(lam->gettype(), t_variable::ekind_plain);
}

// Concurrent linearisations of one angle: a hundred tasks on the scheduler's
// workers each ask for the exponential of argument 1, and all get the one
// exponential that the first of them created.
TEST_F(Varang, ParallelTasksCreateOneExponential) {
  zlk_test_scheduler();
  const int saved = zlk_get_gcpu();
  zlk_set_gcpu(4);
  ASSERT_TRUE(ctx.couldbeparallel());
  t_variable* x = var("x");
  coef one = num(1);
  std::vector<std::atomic<t_variable*>> got(100);
  auto task = [&](int i, t_cctx* c) {
    int n = 0;
    coef f;
    got[i] = varang_harmonic(c, x, one, n, f);
    annulcoef(&f);
    return true;
  };
  parallel_loop_for_fast3(ctx, 0, 99, task);
  zlk_set_gcpu(saved);
  annulcoef(&one);
  std::set<t_variable*> distinct;
  for (auto& v : got) distinct.insert(v.load());
  ASSERT_EQ(distinct.size(), 1u);
  ASSERT_NE(*distinct.begin(), nullptr);
  EXPECT_STREQ((*distinct.begin())->getName(), "_EXx1");
  EXPECT_EQ(dependants(x), std::vector<std::string>{"_EXx1"});
  EXPECT_EQ(zlk_errorflag(), 0);
}

}  // namespace
