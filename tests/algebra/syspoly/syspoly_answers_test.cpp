// The collectors that turn an engine's boxes into the script's arrays, and the
// adapter of floating coefficients, driven by a stand-in engine: the engine
// sees exact equations with integer coefficients in fresh variables and the
// asked width, and the boxes come back in the caller's numeric kinds with no
// variable left behind. Each case runs in a child of a started kernel.
#include <gtest/gtest.h>
#include <gmpxx.h>
#include <string>
#include "algebra/syspoly/syspoly_answers.h"
#include "language/interp/arbreid.h"
#include "numeric/arrays/arrays.h"
#include "runtime/objects/objects.h"
#include "series/values/values.h"
#include "numbers/mp/mp.h"
#include "numbers/mpq_testing.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"
#include "startup/child_values.h"

namespace {

// The mode is set by running script text, so the kernel must be up first; the context is fetched
// after that run.
t_cctx* started(const char* home, const char* mode) {
  child_start_kernel(home, true);
  child_run((std::string("_modenum = ") + mode + "$").c_str(), 80);
  return t_cctx::getLocalCctx();
}

// Element i (storage order) of an array equals the script value expr.
bool element_is(const t_idcommon* a, int32_t i, const std::string& expr) {
  // Anything but an array is refused before the cast, so a collector that left a null pointer or a
  // lone constant shows up as a failed element rather than a crash.
  if (!a || a->getFlag() != IDF_TABLEAU) return false;
  const t_idcommon* e = static_cast<const t_tableau*>(a)->getid(i);
  return e && e->getFlag() == IDF_CONSTANTE && child_equals(static_cast<const t_constante*>(e)->getcoef(), expr);
}

bool is_zero_constant(const t_idcommon* a) {
  // The test is on the coefficient's kind: a zero held as a double would not count.
  return a && a->getFlag() == IDF_CONSTANTE && static_cast<const t_constante*>(a)->getcoef().flag == BH_ZERO;
}

// Taking the pointer by reference and clearing it lets the same variable serve the next collector,
// and makes a second drop harmless.
void drop(t_idcommon*& a) {
  if (a) a->Vdelete();
  a = nullptr;
}

void check_collectors(const char* home) {
  t_cctx* ctx = started(home, "NUMRATMP");
  // These constants belong to the test and are handed to the collectors by address, again and
  // again, so a collector must neither change nor free them. Passing &third for both bounds makes
  // a point interval.
  t_constante third(nullptr, coef_test_rational(mpq_class(1, 3))),
      twothirds(nullptr, coef_test_rational(mpq_class(2, 3)));
  t_constante minus1(nullptr, coef_test_rational(-1)), one(nullptr, coef_test_rational(1));
  {
    t_idcommon* out = nullptr;
    answer_syspoly_interval_2 a(out);
    a.Vinit(2);
    a.Vaddroot(ctx, 0, &third, &twothirds, &minus1, &one);
    a.Vaddroot(ctx, 1, &minus1, &one, &third, &third);
    a.Vfinish();
    // Storage runs over bounds, then variables, then roots: element 4*root + 2*variable + bound.
    // The lower bound of the second variable of root 1 is element 4 + 2 + 0 = 6, which is 1/3.
    const char* want[] = {"1/3", "2/3", "-1", "1", "-1", "1", "1/3", "1/3"};
    for (int i = 0; i < 8; ++i)
      if (!element_is(out, i, want[i])) child_fail(10 + i, "interval_2 element " + std::to_string(i));
    drop(out);
    answer_syspoly_interval_2 none(out);
    // Announcing no roots is enough to set the result; Vfinish is not called in this case.
    none.Vinit(0);
    if (!is_zero_constant(out)) child_fail(20, "interval_2 without root");
    drop(out);
  }
  {
    t_idcommon* out = nullptr;
    answer_syspoly_interval_N a(3, out);
    a.Vinit(1);
    // The variables arrive last to first, so the array must be filled by the variable's index and
    // not by order of arrival: variable 2 lands in elements 4 and 5.
    a.Vaddroot(ctx, 0, 2, &third, &twothirds);
    a.Vaddroot(ctx, 0, 1, &minus1, &one);
    a.Vaddroot(ctx, 0, 0, &third, &third);
    a.Vfinish();
    const char* want[] = {"1/3", "1/3", "-1", "1", "1/3", "2/3"};
    for (int i = 0; i < 6; ++i)
      if (!element_is(out, i, want[i])) child_fail(30 + i, "interval_N element " + std::to_string(i));
    drop(out);
  }
  {
    t_idcommon *c = nullptr, *h = nullptr, *f = nullptr;
    answer_syspoly_rootsnum_2 a(c, h, f);
    a.Vinit(2);
    a.Vaddroot(ctx, 0, &third, &twothirds, &minus1, &one);
    a.Vaddroot(ctx, 1, &minus1, &one, &third, &third);
    a.Vfinish();
    // n x 2: row k the first and second variable of root k
    const char* centres[] = {"1/2", "0", "0", "1/3"};
    const char* halves[] = {"1/6", "1", "1", "0"};
    for (int i = 0; i < 4; ++i) {
      if (!element_is(c, i, centres[i])) child_fail(40 + i, "rootsnum_2 centre " + std::to_string(i));
      if (!element_is(h, i, halves[i])) child_fail(50 + i, "rootsnum_2 half-width " + std::to_string(i));
    }
    if (!element_is(f, 0, "0") || !element_is(f, 1, "0")) child_fail(60, "rootsnum_2 flags");
    drop(c), drop(h), drop(f);
    answer_syspoly_rootsnum_2 none(c, h, f);
    none.Vinit(0);
    if (!is_zero_constant(c) || !is_zero_constant(h) || !is_zero_constant(f)) child_fail(61, "rootsnum_2 without root");
    drop(c), drop(h), drop(f);
  }
  {
    t_idcommon *c = nullptr, *h = nullptr, *f = nullptr;
    answer_syspoly_rootsnum_N a(2, c, h, f);
    a.Vinit(2);
    for (int root = 0; root < 2; ++root) {
      // Variable 1 is reported before variable 0, yet element 2*root + variable must hold it: root
      // 0 puts the centre 1/2 of [1/3, 2/3] in element 1.
      a.Vaddroot(ctx, root, 1, root ? &minus1 : &third, root ? &one : &twothirds);
      a.Vaddroot(ctx, root, 0, &third, &third);
    }
    a.Vfinish();
    const char* centres[] = {"1/3", "1/2", "1/3", "0"};
    const char* halves[] = {"0", "1/6", "0", "1"};
    for (int i = 0; i < 4; ++i) {
      if (!element_is(c, i, centres[i])) child_fail(70 + i, "rootsnum_N centre " + std::to_string(i));
      if (!element_is(h, i, halves[i])) child_fail(80 + i, "rootsnum_N half-width " + std::to_string(i));
    }
    if (!element_is(f, 0, "0") || !element_is(f, 1, "0")) child_fail(90, "rootsnum_N flags");
    drop(c), drop(h), drop(f);
  }
  exit(0);
}

// What the stand-in engine was given.
struct t_seen {
  // integral starts true because the engine can only clear it, equation by equation; it therefore
  // means something only once called is set. The -1 defaults cannot pass for a recorded width or
  // count.
  bool called = false, exact = false, integral = true;
  double eps = -1;
  std::string vars;
  int variables = -1;
};
// The engine is named only as a template argument of the solver, so the test has no engine object
// to question and reads the record from here.
t_seen g_seen;

// Reports one box [1/4, 3/4]^2 and records its input.
class standin_engine : public solver_syspoly {
 public:
  int solve(t_cctx* ctx, double eps, const t_tableau* system, const couple* vars, answer_syspoly& answer) {
    g_seen.called = true;
    g_seen.exact = system->isringQ();
    for (int32_t i = 0; i < system->getSize(); ++i)
      g_seen.integral = g_seen.integral && zlk_coef_isringZ(&static_cast<const t_idcoef*>(system->getid(i))->getcoef());
    g_seen.eps = eps;
    for (const couple* c = vars; c; c = c->next) g_seen.vars += std::string(c->var1->getName()) + ";";
    // Counted while the engine runs, when the adapter's fresh variables still exist; the test
    // compares it with the counts before and after the solve.
    g_seen.variables = ctx->getVariableCount();
    t_constante lo(nullptr, coef_test_rational(mpq_class(1, 4))), hi(nullptr, coef_test_rational(mpq_class(3, 4)));
    answer.Vinit(1);
    // Both variables get the same exact rational bounds. They are locals of this function, so the
    // collector must be done with them by the time it returns.
    answer.Vaddroot(ctx, 0, &lo, &hi, &lo, &hi);
    answer.Vfinish();
    return 1;
  }
};

void check_floating_adapter(const char* home) {
  t_cctx* ctx = started(home, "NUMDBL");
  // The coefficients 0.5 and 0.25 are exact in binary, so the equations have exact integer
  // multiples: 2*x^2+y^2-2 and 4*x-y.
  child_run("dim S[1:2]$ S[1] = x^2+0.5*y^2-1$ S[2] = x-0.25*y$", 81);
  const t_tableau* S = static_cast<const t_tableau*>(recherche_symbole(ctx, "S")->getData());
  // The list is built from its tail, so x comes first and y second.
  couple* xy = cree_couple_adr(zlk_variable_byname(ctx, "x", 0), nullptr, nullptr, nullptr,
                               cree_couple_adr(zlk_variable_byname(ctx, "y", 0), nullptr, nullptr, nullptr, nullptr));
  // Taken once x and y exist, so a later difference comes from the solve alone.
  const int before = ctx->getVariableCount();
  t_idcommon* out = nullptr;
  answer_syspoly_interval_2 answer(out);
  solver_syspoly_R<solver_syspoly_Q_resultant_interval<standin_engine>, double> solver(1e-17);
  const int n = solver.Vsolve(ctx, S, xy, answer);
  // This check comes first because the other fields of g_seen hold only defaults until the engine
  // has run.
  if (n != 1 || zlk_errorflag() || !g_seen.called) child_fail(10, "not solved");
  if (!g_seen.exact) child_fail(11, "the engine got floating coefficients");
  if (!g_seen.integral) child_fail(19, "the engine's equations were not scaled to integers");
  if (g_seen.vars != "local_Xb_0;local_Xb_1;") child_fail(12, "the engine's variables: " + g_seen.vars);
  // Exact comparison is meant: the width has to reach the engine unchanged.
  if (g_seen.eps != 1e-17) child_fail(13, "width");
  if (g_seen.variables != before + 2) child_fail(14, "the workspace's variables");
  if (ctx->getVariableCount() != before) child_fail(15, "variables left behind");
  // the bounds in the caller's kind: doubles
  const t_idcommon* b0 = out && out->getFlag() == IDF_TABLEAU ? static_cast<const t_tableau*>(out)->getid(0) : nullptr;
  if (!b0 || static_cast<const t_constante*>(b0)->getcoef().flag != BH_DBL) child_fail(16, "not a double");
  // Elements 0 and 3 are the lower bound of x and the upper bound of y; 1/4 and 3/4 convert to
  // double without rounding.
  if (!element_is(out, 0, "0.25") || !element_is(out, 3, "0.75")) child_fail(17, "bounds");
  // Index 1 in storage is S[2] of the script. It must still have its floating coefficients, since
  // the scaling belongs on a copy.
  if (!child_equals(static_cast<const t_idcoef*>(S->getid(1))->getcoef(), "x-0.25*y")) child_fail(18, "S changed");
  drop(out);
  efface_liste_t_couple(xy);
  exit(0);
}

}  // namespace

TEST(SyspolyAnswersDeathTest, CollectorsBuildTheArrays) { expect_child_passes(check_collectors); }
TEST(SyspolyAnswersDeathTest, FloatingCoefficientsThroughAnExactCopy) { expect_child_passes(check_floating_adapter); }
