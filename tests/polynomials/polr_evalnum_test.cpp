// Numeric evaluation of the numeric polynomials: to machine numbers at a
// bound double or complex double (the kernels need no tables), and to
// coefficients through the kinds' table entries after the kernel's start-up
// (in a child whose exit code names the first failed step; 90: internal error).
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include "coef/bool_struct.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "language/interp/arbreid.h"
#include "polynomials/polr_evalnum.h"
#include "polynomials/polr_evalnum_num.h"
#include "polynomials/polrd.h"
#include "polynomials/polrs.h"
#include "polr_testing.h"
#include "runtime/objects/objects.h"
#include "series/values/values.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"

namespace {

class PolrEvalnumTest : public PolrTest {
 protected:
  // x bound to v (kind 2) or to the complex re + i im (kind 3)
  list_varval cell(double re, double im, int kind) {
    list_varval l{};
    l.variable = x;
    l.value[0] = re;
    l.value[1] = im;
    l.kind = (int8_t)kind;
    return l;
  }
  template <class P>
  numeric at(const P& p, double re, double im, int kind) {
    list_varval other{};
    other.variable = y;
    other.kind = 2;
    list_varval l = cell(re, im, kind);
    other.next = &l;  // the variable found after another one
    if constexpr (std::is_same_v<typename P::elem_t, complexe>) return polrimm_evalnum_coef2num_cplx(p, &other);
    else return polrimm_evalnum_coef2num_reel(p, &other);
  }
};

TEST_F(PolrEvalnumTest, MachineNumbersAtRealAndComplexPoints) {
  t_polrddbl d;
  dense_set(d, x, 0, {2, 3});  // 2 + 3x
  numeric r = at(d, 2, 0, 2);
  EXPECT_EQ(r.kind, 2);
  EXPECT_EQ(r.v.d, 8);
  // a complex point with imaginary part 0 still gives a complex value
  r = at(d, 2, 0, 3);
  EXPECT_EQ(r.kind, 3);
  EXPECT_EQ(r.v.z.re, 8);
  EXPECT_EQ(r.v.z.im, 0);
  r = at(d, 0, 1, 3);  // 2 + 3i
  EXPECT_EQ(r.v.z.re, 2);
  EXPECT_EQ(r.v.z.im, 3);
  struct {
    int dmin;
    std::vector<long> cells;
    double at, want;
  } dense[] = {{1, {1, 1}, 2, 6}, {-2, {1}, 2, 0.25}, {0, {1, 0, 0, 1}, 2, 9}, {-1, {1, 0, 1}, -2, -2.5}};
  for (const auto& t : dense) {
    t_polrddbl p;
    dense_set(p, x, t.dmin, t.cells);
    EXPECT_EQ(at(p, t.at, 0, 2).v.d, t.want) << t.dmin;
    clear(p);
  }
  // sparse: 5x^10 at 0, and a degree-0 term at 0
  t_polrsdbl s;
  s.init_set(x, 10, 2);
  polrs_node_t<double>* last = s.insertnext(0, nullptr);
  last->c = 7;
  s.insertnext(10, last)->c = 5;
  EXPECT_EQ(at(s, 0, 0, 2).v.d, 7);
  EXPECT_EQ(at(s, 2, 0, 2).v.d, 7 + 5 * 1024);
  // a complex kind gives kind 3 at a real point
  t_polrdzdbl z;
  z.init_set(x, 0, 1);
  *z.getcoef(0) = complexe{1, 2};
  *z.getcoef(1) = complexe{0, 1};
  r = at(z, 3, 0, 2);
  EXPECT_EQ(r.kind, 3);
  EXPECT_EQ(r.v.z.re, 1);
  EXPECT_EQ(r.v.z.im, 5);
  // an interval contributes its midpoint
  t_polrdintdbl iv;
  iv.init_set0(x, 0, 0);
  *iv.getcoef(0) = t_dbiasinterval{1, 3};
  EXPECT_EQ(at(iv, 5, 0, 2).v.d, 2);
  clear(d);
  clear(s);
  clear(z);
  clear(iv);
}

TEST_F(PolrEvalnumTest, ValueAtOneSumsTheCells) {
  t_polrdintmp p;
  p.init_set(x, 0, 2);
  const long v[] = {3, -5, 2};
  for (int d = 0; d <= 2; ++d) mpz_init_set_si(*p.getcoef(d), v[d]);
  mpz_t r;
  mpz_init_set_si(r, 99);
  polrimm_eval1(r, p);
  EXPECT_EQ(mpz_get_si(r), 0);
  mpz_clear(r);
  clear(p);
}

// What no caller may give: a variable without a cell, a value of another code.
class PolrEvalnumDeathTest : public PolrEvalnumTest {};
TEST_F(PolrEvalnumDeathTest, UnboundVariableAndBadValueCode) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  t_polrsdbl p;
  p.init_set(x, 0, 1);
  p.insertnext(0, nullptr)->c = 1;
  list_varval other{};
  other.variable = y;
  other.kind = 2;
  EXPECT_EXIT(
      {
        zlk_setfunchook_iceerror(ZLK_HOOK_GUARD, child_ended);
        polrimm_evalnum_coef2num_reel(p, &other);
        exit(4);
      },
      testing::ExitedWithCode(90), "");
  list_varval bad = cell(1, 0, 5);
  EXPECT_EXIT(
      {
        zlk_setfunchook_iceerror(ZLK_HOOK_GUARD, child_ended);
        polrimm_evalnum_coef2num_reel(p, &bad);
        exit(4);
      },
      testing::ExitedWithCode(90), "");
  clear(p);
}

// ---- to coefficients ----

t_cctx* ctx() { return t_cctx::getLocalCctx(); }
const coef& value(const char* name) { return *adrser(ctx(), name, 0)->getpcoef(); }

void coefficients(const char* home) {
  child_start_kernel(home, true);
  // the leaves in x, and the expected values in the recursive form
  child_run("_mode=POLP$ u=x^3+x^7$ w=(y+1)^3+(y+1)^7$ v=y+1$ _mode=POLPV$ s=u*1$ t=(5+x^4)*1$", 3);
  child_check(value("s").flag == BH_POLRDDBL && value("t").flag == BH_POLRDDBL, 4);
  t_variable* x = adrvar(ctx(), "x", 0);
  // x bound to the series y + 1
  list_varcoef bind{x, copycoef(value("v")), nullptr};
  coef one = doublcoef(1.0);
  coef r = coef_rec(value("s")).evalcoef_num(ctx(), &value("s"), &bind, nullptr, &one);
  child_check(egal_t_coef(r, value("w")), 10);
  annulcoef(&r);
  annulcoef(&bind.value);
  // x bound to 0, factor 3: the constant term times the factor
  list_varcoef zero{x, coef_zero(), nullptr};
  coef three = doublcoef(3.0);
  r = coef_rec(value("t")).evalcoef_num(ctx(), &value("t"), &zero, nullptr, &three);
  child_check(r.flag == BH_DBL && egal_t_coef(r, doublcoef(15.0)), 11);
  annulcoef(&r);
  // x unbound: the polynomial times the factor
  r = coef_rec(value("t")).evalcoef_num(ctx(), &value("t"), nullptr, nullptr, &three);
  child_run("q=3*t$", 12);
  child_check(egal_t_coef(r, value("q")), 13);
  annulcoef(&r);
  exit(0);
}
TEST(PolrEvalnumTableDeathTest, CoefficientsThroughTheTable) { expect_child_passes(coefficients); }

}  // namespace
