// Functions, powers, divisions and substitutions of Fourier blocks through
// their samples on the roots of unity, in a started kernel. Each check runs
// in a child whose exit code names the failed step.
#include <gtest/gtest.h>
#include <cmath>
#include <complex>
#include <random>
#include <string>
#include <vector>
#include "blocks/blocks.h"
#include "blocks/cf.h"
#include "blocks/cfop.h"
#include "blocks/cfsubstf.h"
#include "blocks/hcoef_extract.h"
#include "runtime/couple.h"
#include "series/serie.h"
#include "coef/coefcree.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "language/interp/arbreid.h"
#include "numbers/zdblcoef.h"
#include "runtime/cctx.h"
#include "runtime/variable.h"
#include "runtime/zlk_error.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"
#include "runtime/standin.h"
#include "cf_testing.h"

namespace {

typedef std::complex<double> cplx;
typedef std::vector<double> V;
typedef std::vector<std::pair<int, int>> B;
t_cctx* ctx() { return t_cctx::getLocalCctx(); }
t_variable* var(const char* n) { return adrvar(ctx(), n, 0); }

// A block's elements as complex numbers, whatever their kind, and its box.
std::vector<cplx> real(const V& v) { return std::vector<cplx>(v.begin(), v.end()); }
fourcoef blk(const std::vector<t_variable*>& v, const B& r, const V& x, int kind = BH_DBL) {
  return cf_test_block(v, r, kind, x);
}
bool isnan(const coef& c) { return c.flag == BH_DBL && std::isnan(coef2type<double>(c)); }
bool names(const char* what) { return last_error_text().find(what) != std::string::npos; }

// The samples against the Laurent polynomial evaluated at the roots of unity,
// and the way back: random blocks over one and two variables.
void sampling(const char* home) {
  child_start_kernel(home, true);
  child_run("v0 = u + v + z$", 3);
  t_variable *u = var("u"), *v = var("v"), *z = var("z");
  std::mt19937 rng(63);
  std::uniform_real_distribution<double> val(-1, 1);
  int code = 10;
  for (const B& box : {B{{-4, 4}}, B{{-1, 1}, {-2, 2}}, B{{-2, 2}, {-4, 4}}}) {
    const bool one = box.size() == 1;
    const std::vector<t_variable*> vars = one ? std::vector<t_variable*>{z} : std::vector<t_variable*>{u, v};
    const int n0 = box[0].second, n1 = one ? 0 : box[1].second;
    const int count = one ? 2 * n0 + 1 : (2 * n0 + 1) * (2 * n1 + 1);
    V x(count);
    for (double& e : x) e = val(rng);
    fourcoef f = blk(vars, box, x);
    t_cfsamples s;
    child_check(cf_operfftbegin(f, s), ++code);
    // the sample at grid point m is the sum of the terms that the grid reads:
    // not +N of the last variable, not -N of an outer one
    const int m0 = 2 * n0, m1 = one ? 1 : 2 * n1;
    child_check(s.v.size() == (size_t)(m0 * m1), ++code);
    bool same = true;
    for (int a = 0; a < m0; ++a)
      for (int b = 0; b < m1; ++b) {
        cplx want = 0;
        for (int i = 0; i < count; ++i) {
          const int d0 = one ? i - n0 : i / (2 * n1 + 1) - n0, d1 = one ? 0 : i % (2 * n1 + 1) - n1;
          if (one ? d0 == n0 : (d0 == -n0 || d1 == n1)) continue;
          want += x[i] * std::polar(1.0, 2 * M_PI * (double)d0 * a / m0) *
                  (one ? 1.0 : std::polar(1.0, 2 * M_PI * (double)d1 * b / m1));
        }
        same = same && std::abs(s.v[(size_t)(a * m1 + b)] - want) < 1e-13;
      }
    child_check(same, ++code);
    // back: the block, its two ends sharing the middle sample
    const t_cf_seen back = cf_test_taken(cf_operfftend(s));
    std::vector<cplx> want(count);
    for (int i = 0; i < count; ++i) {
      const int d0 = one ? i - n0 : i / (2 * n1 + 1) - n0, d1 = one ? 0 : i % (2 * n1 + 1) - n1;
      cplx sum = 0;
      // an end degree reads the wrapped index N: both ends of the range
      auto col = [&](int e0, int e1) { return one ? e0 + n0 : (e0 + n0) * (2 * n1 + 1) + e1 + n1; };
      if (one) {
        sum = x[col(std::abs(d0) == n0 ? -n0 : d0, 0)];
      } else {
        const int r0 = std::abs(d0) == n0 ? n0 : d0, r1 = std::abs(d1) == n1 ? -n1 : d1;
        sum = x[col(r0, r1)];
      }
      want[i] = sum;
    }
    child_check(back.kind == BH_ZDBL && back.box == box && cf_test_near(back.z, want, 1e-13), ++code);
    cf_delete(f);
  }
  exit(0);
}
TEST(CfFftDeathTest, SamplesAreTheBlockAtTheRootsOfUnity) { expect_child_passes(sampling); }

void functions(const char* home) {
  child_start_kernel(home, true);
  child_run("v0 = u + v + z$", 3);
  t_variable *u = var("u"), *v = var("v"), *z = var("z");
  const double ch = std::cosh(1.0), sh = std::sinh(1.0);
  struct {
    fourcoef f;
    coef (*fn)(t_cctx*, const fourcoef&);
    V want;
  } rows[] = {
      // samples 1, -1, 1, -1
      {blk({z}, {{-2, 2}}, {1, 0, 0, 0, 0}), cf_exp, {sh, 0, ch, 0, sh}},
      // +N is never sampled
      {blk({z}, {{-2, 2}}, {0, 0, 0, 0, 1}), cf_exp, {0, 0, 1, 0, 0}},
      {blk({z}, {{-1, 1}}, {0, 0.5, 0}), cf_cos, {0, std::cos(0.5), 0}},
      {blk({z}, {{-1, 1}}, {0, 0.5, 0}), cf_sinh, {0, std::sinh(0.5), 0}},
      {blk({z}, {{-1, 1}}, {0, 2, 0}), cf_log, {0, std::log(2.0), 0}},
  };
  int code = 10;
  for (auto& r : rows) {
    const t_cf_seen s = cf_test_taken(r.fn(ctx(), r.f));
    // the result keeps complex doubles
    child_check(s.kind == BH_ZDBL && cf_test_near(s.z, real(r.want)), ++code);
    cf_delete(r.f);
  }
  // powers: the square root of 2 on two samples; exponent 1 is not the
  // identity at the border of the box
  struct {
    fourcoef f;
    double e;
    V want;
  } powers[] = {
      {blk({z}, {{-1, 1}}, {0, 2, 0}), 0.5, {0, std::sqrt(2.0), 0}},
      {blk({z}, {{-2, 2}}, {0, 0, 1, 0, 1}), 1, {0, 0, 1, 0, 0}},
      {blk({z}, {{-2, 2}}, {1, 0, 3, 0, 0}), 1, {1, 0, 3, 0, 1}},
      // u v + 2 -> u v + u^-1 v + 2
      {blk({u, v}, {{-1, 1}, {-2, 2}}, {0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 1, 0}), 1,
       {0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 1, 0}},
  };
  for (auto& p : powers) {
    const t_cf_seen s = cf_test_taken(cf_puiss(p.f, doublcoef(p.e), 0));
    child_check(cf_test_near(s.z, real(p.want), 1e-14), ++code);
    cf_delete(p.f);
  }
  // a complex exponent
  fourcoef f = blk({z}, {{-1, 1}}, {0, 2, 0});
  coef r = coef_zero();
  child_check(raises(141, [&] { r = cf_puiss(f, doublcomplcoef(1, 1), 0); }) && r.flag == BH_ZERO, 30);
  cf_delete(f);
  exit(0);
}
TEST(CfFftDeathTest, FunctionsAndPowers) { expect_child_passes(functions); }

void grids(const char* home) {
  child_start_kernel(home, true);
  child_run("v0 = u + v + z + w$", 3);
  t_variable *z = var("z"), *w = var("w");
  int code = 10;
  struct {
    B box;
    int error;
  } const bad[] = {{{{-3, 3}}, 404}, {{{-4, 2}}, 403}, {{{0, 0}}, 425}};
  for (const auto& b : bad) {
    fourcoef f = blk({z}, b.box, V(b.box[0].second - b.box[0].first + 1, 1.0));
    coef r = doublcoef(1);
    child_check(raises(b.error, [&] { r = cf_exp(ctx(), f); }) && r.flag == BH_ZERO, ++code);
    child_check(b.error == 425 || names("z"), ++code);
    cf_delete(f);
  }
  // a constant over [0, 0] takes the declaration's grid; one of other
  // variables is no grid
  child_run("initcf((z, -8, 8))$", 20);
  fourcoef c = blk({z}, {{0, 0}}, {2});
  t_cf_seen s = cf_test_taken(cf_exp(ctx(), c));
  V want(17, 0.0);
  want[8] = std::exp(2.0);
  child_check(s.box == B({{-8, 8}}) && cf_test_near(s.z, real(want), 1e-13), 21);
  child_run("initcf((w, -8, 8))$", 22);
  coef r = doublcoef(1);
  child_check(raises(425, [&] { r = cf_exp(ctx(), c); }) && r.flag == BH_ZERO, 23);
  cf_delete(c);
  (void)w;
  exit(0);
}
TEST(CfFftDeathTest, GridsAndRanges) { expect_child_passes(grids); }

// Element kinds: exact and multiprecision blocks sample through their double
// values, intervals and residues are refused before sampling.
void element_kinds(const char* home) {
  child_start_kernel(home, true);
  child_run("v0 = z$ initcf((z, -2, 2))$", 3);
  child_run("a = convcf(z/3)$", 4);
  const fourcoef& dbl = coef_cf(adrser(ctx(), "a", 0)->getcoef());
  const t_cf_seen want = cf_test_taken(cf_exp(ctx(), dbl));
  child_run("_modenum = NUMRATMP$ b = convcf(z/3)$", 5);
  const fourcoef& rat = coef_cf(adrser(ctx(), "b", 0)->getcoef());
  child_check(rat.block->kind == BH_RATMP, 6);
  child_check(cf_test_near(cf_test_taken(cf_exp(ctx(), rat)).z, want.z), 7);
  child_run("_modenum = NUMFPMP$ c = convcf(z^-2)$", 8);
  const fourcoef& mp = coef_cf(adrser(ctx(), "c", 0)->getcoef());
  child_check(mp.block->kind == BH_FPMP, 9);
  const double ch = std::cosh(1.0), sh = std::sinh(1.0);
  child_check(cf_test_near(cf_test_taken(cf_exp(ctx(), mp)).z, real({sh, 0, ch, 0, sh})), 10);
  fourcoef iv = cf_cree_init(BH_INTDBL, cf_test_descr({var("z")}, {{-2, 2}}));
  coef r = doublcoef(1);
  child_check(raises(473, [&] { r = cf_exp(ctx(), iv); }) && names("cf_operfftbegin") && r.flag == BH_ZERO, 11);
  cf_delete(iv);
  exit(0);
}
TEST(CfFftDeathTest, ElementKinds) { expect_child_passes(element_kinds); }

// Divisions by blocks and truncated products, through the table.
void divisions(const char* home) {
  child_start_kernel(home, true);
  child_run("v0 = t + x + y + z$ initcf((z, -2, 2))$", 3);
  t_variable *x = var("x"), *y = var("y"), *z = var("z");
  auto div = [](coef a, coef b) { return g_zlk_coef_vtable[a.flag].division[b.flag](ctx(), &a, 0, &b, 0); };
  const std::vector<cplx> inv = real({2.0 / 15, -1.0 / 15, 8.0 / 15, -4.0 / 15, 2.0 / 15});
  child_check(cf_test_near(cf_test_taken(div(doublcoef(1), cf_coef(blk({z}, {{-2, 2}}, {0, 0, 2, 1, 0})))).z, inv), 10);
  // a GMP rational numerator samples like a double
  const t_eModeNum mode = ctx()->getModenum();
  ctx()->setModenum(NUMRATMP);
  coef third = coef_creenumden_init(1, 3);
  ctx()->setModenum(mode);
  child_check(third.flag == BH_RATMP, 12);
  std::vector<cplx> inv3 = inv;
  for (cplx& e : inv3) e /= 3.0;
  child_check(cf_test_near(cf_test_taken(div(third, cf_coef(blk({z}, {{-2, 2}}, {0, 0, 2, 1, 0})))).z, inv3), 13);
  // by a number: the reciprocal product
  t_cf_seen s = cf_test_taken(div(cf_coef(blk({z}, {{-1, 1}}, {1, 2, 3})), doublcoef(2)));
  child_check(s.kind == BH_DBL && cf_test_near(s.z, real({0.5, 1, 1.5})), 14);
  // a zero sample
  coef r = doublcoef(1);
  child_check(raises(302, [&] { r = div(doublcoef(1), cf_coef(blk({z}, {{-2, 2}}, {0, 0, 1, 1, 0}))); }) &&
                  r.flag == BH_ZERO,
              15);
  // by a polynomial, blocks over other variables, a polynomial over a block
  child_run("p = 1 + y$", 16);
  coef p = copycoef(adrser(ctx(), "p", 0)->getcoef());
  child_check(raises(473, [&] { r = div(cf_coef(blk({z}, {{-1, 1}}, {1, 2, 3})), copycoef(p)); }) && isnan(r), 17);
  child_check(raises(473, [&] { r = div(copycoef(p), cf_coef(blk({z}, {{-1, 1}}, {1, 2, 3}))); }) && isnan(r), 18);
  child_check(raises(473, [&] { r = div(cf_coef(blk({x}, {{-1, 1}}, {1, 2, 3})), cf_coef(blk({z}, {{-1, 1}}, {0, 2, 0}))); }) &&
                  isnan(r),
              19);
  // other ranges: both over the hull before sampling
  s = cf_test_taken(div(cf_coef(blk({z}, {{-2, 0}}, {1, 0, 0})), cf_coef(blk({z}, {{0, 2}}, {2, 0, 0}))));
  child_check(s.box == B({{-2, 2}}) && cf_test_near(s.z, real({0.5, 0, 0, 0, 0.5})), 20);
  // truncated products: blocks and numbers as the plain product (over the
  // hull of the boxes)
  auto multr = [](coef a, coef b) {
    return g_zlk_coef_vtable[a.flag].multr[b.flag](ctx(), &a, 0, &b, 0, nullptr, 0);
  };
  s = cf_test_taken(multr(cf_coef(blk({z}, {{0, 1}}, {1, 1})), cf_coef(blk({z}, {{0, 1}}, {1, 1}))));
  child_check(s.box == B({{0, 1}}) && cf_test_near(s.z, real({1, 2})), 21);
  s = cf_test_taken(multr(cf_coef(blk({z}, {{0, 1}}, {1, 2})), doublcoef(3)));
  child_check(s.kind == BH_DBL && cf_test_near(s.z, real({3, 6})), 22);
  // a declaration without the block's variable: a polynomial in the block's
  // variable converts under the block's box; one in another variable has no
  // product
  child_run("initcf((w, -1, 1))$ pz = 1 + z$", 23);
  s = cf_test_taken(multr(cf_coef(blk({z}, {{0, 1}}, {1, 1})), copycoef(adrser(ctx(), "pz", 0)->getcoef())));
  child_check(s.box == B({{0, 1}}) && cf_test_near(s.z, real({1, 2})), 24);
  child_run("pw = 1 + w$", 25);
  child_check(raises(473, [&] { r = multr(cf_coef(blk({z}, {{0, 1}}, {1, 1})), copycoef(adrser(ctx(), "pw", 0)->getcoef())); }) &&
                  isnan(r),
              26);
  // kinds without a product
  coef h = coef_zero();
  h.flag = BH_HOMOG;  // kept: never read
  fourcoef hf = blk({z}, {{0, 1}}, {1, 1});
  child_check(raises(473, [&] { r = cf_multr_coef(ctx(), hf, 1, &h, 1, nullptr, 0); }) && names("cf_multr_coef") &&
                  isnan(r),
              27);
  cf_delete(hf);
  annulcoef(&p);
  (void)y;
  exit(0);
}
TEST(CfFftDeathTest, DivisionsAndTruncatedProducts) { expect_child_passes(divisions); }

// Renaming the variables of a block in place.
void renaming(const char* home) {
  child_start_kernel(home, true);
  child_run("v0 = u + v + w$", 3);
  t_variable *u = var("u"), *v = var("v"), *w = var("w");
  auto pair = [](t_variable* a, t_variable* b) {
    couple c{};
    c.var1 = a;
    c.var2 = b;
    return c;
  };
  fourcoef f = blk({u, v}, {{0, 1}, {-1, 1}}, {1, 2, 3, 4, 5, 6});
  couple uw = pair(u, w), uv = pair(u, v), ww = pair(w, w);
  cf_substitution_rapide(ctx(), f, &ww);
  child_check(!zlk_errorflag() && f.descr->var[0] == u, 10);
  cf_substitution_rapide(ctx(), f, &uw);
  child_check(!zlk_errorflag() && f.descr->var[0] == w && f.descr->var[1] == v && f.descr->lower[1] == -1 &&
                  cf_test_doubles(f) == V({1, 2, 3, 4, 5, 6}),
              11);
  fourcoef g = blk({u, v}, {{0, 1}, {-1, 1}}, {1, 2, 3, 4, 5, 6});
  child_check(raises(275, [&] { cf_substitution_rapide(ctx(), g, &uv); }) && names("v"), 12);
  cf_delete(f);
  cf_delete(g);
  exit(0);
}
TEST(CfFftDeathTest, RenamingVariables) { expect_child_passes(renaming); }

}  // namespace
