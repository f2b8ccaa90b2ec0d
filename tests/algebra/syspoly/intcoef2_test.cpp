// Interval pairs of rational coefficients: the products by signs, powers,
// absolute values and tests on the cases that tell the branches apart, and a
// negative power reaching the internal-error hook. Run in a child of a
// started kernel.
#include <gtest/gtest.h>
#include <gmp.h>
#include <gmpxx.h>
#include <unistd.h>
#include <cstring>
#include <string>
#include "algebra/syspoly/intcoef2.h"
#include "coef/coefutil.h"
#include "coef/coefvalue.h"
#include "numbers/mp/mp.h"
#include "numbers/mpq_testing.h"
#include "runtime/objects/objects.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"

namespace {

// Only an exact coefficient has a value here; another kind ends the child with its flag in the
// message. No return follows child_fail, so the function relies on that call not coming back.
mpq_class valueof(const coef& c) {
  if (const auto v = coef_test_exact(c)) return *v;
  child_fail(50, "a bound of kind " + std::to_string((int)c.flag));
}
// Neither coefficient is released here, unlike m and w further down: the pair is counted on to
// take both over.
t_intcoef2 iv(t_cctx* ctx, const mpq_class& lo, const mpq_class& hi) {
  coef a = coef_test_rational(lo), b = coef_test_rational(hi);
  t_intcoef2 r(ctx);
  r.moveinfsup(a, b);
  return r;
}
// Both bounds must match exactly, so a result that merely encloses the expected interval fails
// too.
void expect(const t_intcoef2& r, const mpq_class& lo, const mpq_class& hi, int code, const std::string& what) {
  const mpq_class l = valueof(r.getinf()), h = valueof(r.getsup());
  if (l != lo || h != hi) child_fail(code, what + " = [" + l.get_str() + ", " + h.get_str() + "]");
}

void check_pairs(const char* home) {
  child_start_kernel(home, true);
  t_cctx* ctx = t_cctx::getLocalCctx();
  ctx->setModenum(NUMRATMP);
  typedef mpq_class Q;
  // products: one case per sign class of each operand
  struct {
    // When both operands straddle 0, each bound is chosen between two products: [-3, 1]*[-1, 5]
    // gives min(-15, -1) and max(3, 5). In the last row the negative ends win the upper bound,
    // 1/10 against 1/21.
    Q alo, ahi, blo, bhi, lo, hi;
  } products[] = {
      {-2, 3, -1, 4, -8, 12}, {1, 2, 3, 5, 3, 10},   {1, 2, -5, -3, -10, -3}, {-2, -1, 3, 5, -10, -3},
      {-2, -1, -5, -3, 3, 10}, {1, 2, -1, 4, -2, 8},  {-2, -1, -1, 4, -8, 2},  {-1, 4, 1, 2, -2, 8},
      {-1, 4, -2, -1, -8, 2},  {-3, 1, -1, 5, -15, 5}, {Q(-1, 2), Q(1, 3), Q(-1, 5), Q(1, 7), Q(-1, 14), Q(1, 10)},
  };
  int code = 10;
  for (const auto& p : products) {
    const std::string what = "[" + p.alo.get_str() + ", " + p.ahi.get_str() + "]*[" + p.blo.get_str() + ", " +
                             p.bhi.get_str() + "]";
    t_intcoef2 a = iv(ctx, p.alo, p.ahi), b = iv(ctx, p.blo, p.bhi);
    expect(a * b, p.lo, p.hi, code, what);
    // Multiplying a copy in place lets the check of a below show that c shares no bounds with it
    // and that a * b left it alone.
    t_intcoef2 c(a);
    c *= b;
    expect(c, p.lo, p.hi, code + 1, what + " in place");
    expect(a, p.alo, p.ahi, code + 2, "left operand kept");
    ++code;
  }
  // powers: even ones through the absolute value
  struct {
    // Power 0 gives [1, 1] even for [0, 0]. The fifth power of [-2, 1] is expected as [0, 16]*[-2,
    // 1] = [-32, 16], wider than the true range [-32, 1], because an interval product treats its
    // factors as independent.
    Q lo, hi;
    int k;
    Q rlo, rhi;
  } powers[] = {{-2, 3, 2, 0, 9}, {-3, -1, 3, -27, -1}, {0, 0, 0, 1, 1}, {-2, 3, 1, -2, 3},
                {-1, 2, 4, 0, 16}, {-2, 1, 5, -32, 16}, {Q(1, 2), 2, 6, Q(1, 64), 64}, {-2, -1, 7, -128, -1}};
  code = 40;
  for (const auto& p : powers)
    expect(iv(ctx, p.lo, p.hi).pow(p.k), p.rlo, p.rhi, code++, "[" + p.lo.get_str() + ", " + p.hi.get_str() +
                                                                 "]^" + std::to_string(p.k));
  // With 0 inside, the lower bound is 0 and the upper one the larger magnitude: the left end here,
  // the right end for [-1, 7].
  expect(iv(ctx, -5, 2).iabs(), 0, 5, 50, "iabs [-5, 2]");
  expect(iv(ctx, 1, 2).iabs(), 1, 2, 51, "iabs [1, 2]");
  expect(iv(ctx, -4, -1).iabs(), 1, 4, 52, "iabs [-4, -1]");
  expect(iv(ctx, -1, 7).iabs(), 0, 7, 53, "iabs [-1, 7]");
  expect(-iv(ctx, -1, 3), -3, 1, 54, "-[-1, 3]");
  expect(iv(ctx, 1, 2) - iv(ctx, -1, 5), -4, 3, 55, "[1, 2] - [-1, 5]");
  t_intcoef2 s = iv(ctx, 1, 2);
  s += iv(ctx, Q(1, 3), Q(1, 2));
  expect(s, Q(4, 3), Q(5, 2), 56, "+=");
  t_intcoef2 x = iv(ctx, 1, 2), y = iv(ctx, 3, 4);
  expect(std::move(x) + std::move(y), 4, 6, 57, "+ of temporaries");
  // Adding temporaries empties both operands, which then read as the zero pair.
  if (!x.zlk_iszero() || !y.zlk_iszero()) child_fail(58, "operands of + keep bounds");
  coef m = coef_test_rational(-3);
  expect(iv(ctx, -1, 2) * m, -6, 3, 59, "[-1, 2]*(-3)");
  annulcoef(&m);
  coef w = iv(ctx, Q(-1, 3), Q(1, 2)).width(ctx);
  if (valueof(w) != Q(5, 6)) child_fail(60, "width");
  annulcoef(&w);
  struct {
    Q lo, hi;
    // le0 follows the upper bound, so [-1, 0] has it and [0, 1] does not. A zero width is not
    // enough for zero, as [2/3, 2/3] shows.
    bool contain0, le0, width0, zero;
  } tests[] = {{0, 0, true, true, true, true},     {-1, 0, true, true, false, false}, {0, 1, true, false, false, false},
               {-1, 1, true, false, false, false}, {1, 2, false, false, false, false}, {-3, -2, false, true, false, false},
               {Q(2, 3), Q(2, 3), false, false, true, false}};
  code = 70;
  for (const auto& t : tests) {
    t_intcoef2 a = iv(ctx, t.lo, t.hi);
    if (a.contain0() != t.contain0 || a.cmple0() != t.le0 || a.iswidth0() != t.width0 || a.zlk_iszero() != t.zero)
      child_fail(code, "tests of [" + t.lo.get_str() + ", " + t.hi.get_str() + "]");
    ++code;
  }
  t_intcoef2 d(ctx);
  if (!d.zlk_iszero() || d.getcctx() != ctx) child_fail(80, "default pair");
  exit(0);
}

void ice_hook(const char*, int, int, int, int, int, int n, const char* text) {
  // The closing > keeps a text naming pow<t_intcoef2> from matching. A null text is caught before
  // strstr and gives 93.
  _exit(n == 1000 && text && strstr(text, "pow<t_intcoef>") ? 0 : 93);
}
void check_negative_power(const char* home) {
  child_start_kernel(home, true);
  t_cctx* ctx = t_cctx::getLocalCctx();
  ctx->setModenum(NUMRATMP);
  zlk_setfunchook_iceerror(ZLK_HOOK_GUARD, ice_hook);
  t_intcoef2 a = iv(ctx, 1, 2);
  // The child can pass only from inside this call, through the hook's _exit(0).
  t_intcoef2 r = a.pow(-1);
  child_fail(94, "pow(-1) returned");
}

}  // namespace

TEST(IntCoef2StartupDeathTest, ProductsPowersAndTests) { expect_child_passes(check_pairs); }
TEST(IntCoef2StartupDeathTest, NegativePowerIsAnInternalError) { expect_child_passes(check_negative_power); }
