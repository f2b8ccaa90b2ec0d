// Functions, powers, divisions and substitutions of Fourier blocks through
// their samples on the roots of unity, in a started kernel. Each check runs
// in a child whose exit code names the failed step.
#include <gtest/gtest.h>
#include <cmath>
#include <complex>
#include <random>
#include <string>
#include <vector>
#include "blocks/core/blocks.h"
#include "blocks/core/cf.h"
#include "blocks/fourier/cfop.h"
#include "blocks/fourier/cfsubstf.h"
#include "blocks/core/hcoef_extract.h"
#include "runtime/objects/objects.h"
#include "series/values/values.h"
#include "coef/coefcree.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "language/interp/arbreid.h"
#include "numbers/complex/complex.h"
#include "runtime/errors/errors.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"
#include "runtime/standin.h"
#include "blocks/cf_testing.h"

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

// The samples against the Laurent polynomial evaluated at the roots of unity:
// random blocks over one and two variables on grids wider than their boxes,
// every element read.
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
    const int m0 = 4 * n0, m1 = one ? 1 : 4 * n1;
    std::vector<cplx> s;
    cf_fftsample(f, one ? std::vector<int>{m0} : std::vector<int>{m0, m1}, s);
    child_check(s.size() == (size_t)(m0 * m1), ++code);
    bool same = true;
    for (int a = 0; a < m0; ++a)
      for (int b = 0; b < m1; ++b) {
        cplx want = 0;
        for (int i = 0; i < count; ++i) {
          const int d0 = one ? i - n0 : i / (2 * n1 + 1) - n0, d1 = one ? 0 : i % (2 * n1 + 1) - n1;
          want += x[i] * std::polar(1.0, 2 * M_PI * (double)d0 * a / m0) *
                  (one ? 1.0 : std::polar(1.0, 2 * M_PI * (double)d1 * b / m1));
        }
        same = same && std::abs(s[(size_t)(a * m1 + b)] - want) < 1e-13;
      }
    child_check(same, ++code);
    cf_delete(f);
  }
  exit(0);
}
TEST(CfFftDeathTest, SamplesAreTheBlockAtTheRootsOfUnity) { expect_child_passes(sampling); }

void functions(const char* home) {
  child_start_kernel(home, true);
  child_run("v0 = u + v + z$", 3);
  t_variable *u = var("u"), *v = var("v"), *z = var("z");
  struct {
    fourcoef f;
    coef (*fn)(t_cctx*, const fourcoef&);
    V want;
  } rows[] = {
      // exp(z^-2) = 1 + z^-2 + z^-4/2 + ...: nothing beyond the box folds
      // into it, and both ends of the range are read
      {blk({z}, {{-2, 2}}, {1, 0, 0, 0, 0}), cf_exp, {1, 0, 1, 0, 0}},
      {blk({z}, {{-2, 2}}, {0, 0, 0, 0, 1}), cf_exp, {0, 0, 1, 0, 1}},
      // sinh(z/2) = z/2 + z^3/48 + ...: no z^3 folds onto z^-1
      {blk({z}, {{-1, 1}}, {0, 0, 0.5}), cf_sinh, {0, 0, 0.5}},
      {blk({z}, {{-1, 1}}, {0, 0.5, 0}), cf_cos, {0, std::cos(0.5), 0}},
      {blk({z}, {{-1, 1}}, {0, 0.5, 0}), cf_sinh, {0, std::sinh(0.5), 0}},
      {blk({z}, {{-1, 1}}, {0, 2, 0}), cf_log, {0, std::log(2.0), 0}},
  };
  int code = 10;
  for (auto& r : rows) {
    const t_cf_seen s = cf_test_taken(r.fn(ctx(), r.f));
    // real blocks give real results
    child_check(s.kind == BH_DBL && cf_test_near(s.z, real(r.want)), ++code);
    cf_delete(r.f);
  }
  // powers: the square root of 2; exponent 1 is the identity, also at the
  // border of the box; a whole power keeps the box's part of its support
  struct {
    fourcoef f;
    double e;
    V want;
  } powers[] = {
      {blk({z}, {{-1, 1}}, {0, 2, 0}), 0.5, {0, std::sqrt(2.0), 0}},
      {blk({z}, {{-2, 2}}, {0, 0, 1, 0, 1}), 1, {0, 0, 1, 0, 1}},
      {blk({z}, {{-2, 2}}, {1, 0, 3, 0, 0}), 1, {1, 0, 3, 0, 0}},
      {blk({u, v}, {{-1, 1}, {-2, 2}}, {0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 1, 0}), 1,
       {0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 1, 0}},
      // (1 + z)^3 over [-2, 2]: 1 + 3z + 3z^2, the z^3 outside
      {blk({z}, {{-2, 2}}, {0, 0, 1, 1, 0}), 3, {0, 0, 1, 3, 3}},
      // (z + 1/z)^2 = z^-2 + 2 + z^2
      {blk({z}, {{-1, 1}}, {1, 0, 1}), 2, {0, 2, 0}},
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

// The block path against the recursive one on random inputs: a function of
// a block keeps the box's part of the truncated series of the function of the
// same polynomial. Degrees below zero go through w = 1/z; the polynomials
// keep their values off the branch cuts (|c0| > sum |ck|).
std::string poly(const std::vector<std::pair<std::string, double>>& terms) {
  std::string t = "0";
  char b[64];
  for (const auto& [m, c] : terms) {
    snprintf(b, sizeof b, " + (%.17e)", c);
    t += b + (m.empty() ? "" : "*" + m);
  }
  return t;
}
bool same_block(const char* a, const char* b) {
  const t_cf_seen x = cf_test_seen(adrser(ctx(), a, 0)->getcoef());
  const t_cf_seen y = cf_test_seen(adrser(ctx(), b, 0)->getcoef());
  double top = 0;
  for (const cplx& e : y.z) top = std::max(top, std::abs(e));
  return x.box == y.box && cf_test_near(x.z, y.z, 1e-12 * std::max(1.0, top));
}
void against_series(const char* home) {
  child_start_kernel(home, true);
  std::mt19937 rng(101);
  std::uniform_real_distribution<double> val(-1, 1);
  const char* fns[] = {"exp(%s)", "(%s)^0.5", "(%s)^(-1.5)", "1/(%s)", "(%s)^3"};
  int code = 10;
  // one variable, both sides of degree 0, then two variables
  for (int shape = 0; shape < 3; ++shape) {
    const bool two = shape == 2;
    child_run(two ? "initcf((u, -2, 2), (v, -2, 2))$ T = ({u, 2}, {v, 2})$" : "initcf((z, -4, 4))$ T = ({w, 4})$", 3);
    for (int trial = 0; trial < (two ? 2 : 4); ++trial) {
      std::vector<std::pair<std::string, double>> terms;
      double sum = 0;
      for (int a = 0; a <= (two ? 2 : 4); ++a)
        for (int b = 0; b <= (two ? 2 : 0); ++b) {
          if (a + b == 0) continue;
          const double c = val(rng);
          sum += std::abs(c);
          terms.push_back({two ? "u^" + std::to_string(a) + "*v^" + std::to_string(b) : "w^" + std::to_string(a), c});
        }
      terms.push_back({"", sum + 0.5});
      const std::string p = poly(terms);
      // the block of the same polynomial in the block's variables
      const std::string pb = two ? p : "subst(" + p + ", w, " + (shape == 0 ? "z" : "z^-1") + ")";
      for (const char* fn : fns) {
        char blockside[2048], seriesside[2048];
        snprintf(blockside, sizeof blockside, fn, ("convcf(" + pb + ")").c_str());
        snprintf(seriesside, sizeof seriesside, fn, p.c_str());
        const std::string run = std::string("B = ") + blockside + "$ usetronc(T)$ R = " + seriesside + "$ usetronc$ R = convcf(" +
                                (two ? std::string("R") : std::string("subst(R, w, ") + (shape == 0 ? "z" : "z^-1") + ")") + ")$";
        child_run(run.c_str(), ++code);
        child_check(same_block("B", "R"), ++code);
      }
      // a polynomial of the block: exact, whatever the block's values
      const std::string s = poly({{"x", val(rng)}, {"x^2", val(rng)}, {"x^3", val(rng)}, {"", val(rng)}});
      const std::string f = poly({{two ? "u*v^2" : "w", val(rng)}, {two ? "u^-1" : "w^-2", val(rng)}, {"", val(rng)}});
      const std::string fb = two ? f : "subst(" + f + ", w, z)";
      child_run(("B = substcf(" + s + ", (x, convcf(" + fb + ")))$ R = convcf(subst(" + s + ", x, " + fb + "))$").c_str(),
                ++code);
      child_check(same_block("B", "R"), ++code);
    }
  }
  exit(0);
}
TEST(CfFftDeathTest, FunctionsAreTheTruncatedSeries) { expect_child_passes(against_series); }

// Where the box holds the whole series, the block takes the function's values
// at the roots of unity and between them.
void values(const char* home) {
  child_start_kernel(home, true);
  child_run("v0 = z$", 3);
  t_variable* z = var("z");
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> val(-0.05, 0.05);
  V x(33, 0.0);
  // the series' terms beyond degree 16 are below 1e-20
  for (int d : {-2, -1, 1, 2}) x[16 + d] = val(rng) / (d * d * d * d);
  x[16] = 1;
  fourcoef f = blk({z}, {{-16, 16}}, x);
  auto at = [](const std::vector<cplx>& c, cplx p) {
    cplx sum = 0;
    for (int i = 0; i < (int)c.size(); ++i) sum += c[i] * std::pow(p, i - 16);
    return sum;
  };
  struct {
    coef (*fn)(t_cctx*, const fourcoef&);
    cplx (*g)(cplx);
  } const rows[] = {{cf_exp, [](cplx w) { return std::exp(w); }},
                    {cf_log, [](cplx w) { return std::log(w); }},
                    {cf_atan, [](cplx w) { return std::atan(w); }}};
  int code = 10;
  for (const auto& r : rows) {
    const t_cf_seen s = cf_test_taken(r.fn(ctx(), f));
    bool same = s.box == B({{-16, 16}});
    for (int m = 0; m < 40; ++m) {
      const cplx p = std::polar(1.0, m < 32 ? 2 * M_PI * m / 32 : 6 * val(rng));
      same = same && std::abs(at(s.z, p) - r.g(at(real(x), p))) < 1e-13;
    }
    child_check(same, ++code);
  }
  cf_delete(f);
  exit(0);
}
TEST(CfFftDeathTest, BlocksTakeTheFunctionsValues) { expect_child_passes(values); }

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
  child_check(cf_test_near(cf_test_taken(cf_exp(ctx(), mp)).z, real({1, 0, 1, 0, 0})), 10);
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
  // 1/(2 + z) = 1/2 - z/4 + z^2/8 - ...
  const std::vector<cplx> inv = real({0, 0, 0.5, -0.25, 0.125});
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
  child_check(s.box == B({{-2, 2}}) && cf_test_near(s.z, real({0.5, 0, 0, 0, 0})), 20);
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
