// Dense recursive polynomials: normal form, conversions, sums, products
// (untruncated, truncated, fused, sequential and parallel) and division,
// checked against the sparse form on the same values.
#include <cstdlib>
#include <limits>
#include "coef/coefarithm.h"
#include "coef/coefcree.h"
#include "coef/division.h"
#include "runtime/standin.h"
#include "runtime/errors/errors.h"
#include "series/arith/polparith.h"
#include "series/division/polpdiv.h"
#include "series/poly_testing.h"
#include "series/polp_testing.h"
#include "series/powers/serie_power.h"
#include "series/products/polpmultrmon.h"
#include "runtime/objects/objects.h"
#include "series/values/constante.h"
#include "series/trunc/epsrewrite.h"
#include "series/scriptops/idcoef_multrmon.h"
#include "series/division/polydiv.h"
#include "series/values/serie.h"
#include "numbers/machine/machine.h"
#include "series/scriptops/idcoef_ops.h"
#include "series/recpoly/polplein.h"
#include "coef/coef_testing.h"
#include "series/trunc/troncature.h"
#include "series/trunc/troncwork.h"

namespace {

struct t_par_always {
  t_par_always() { g_zlk_polymul_parpairs = 0, VELTA_setgrain(0); }
  ~t_par_always() { g_zlk_polymul_parpairs = ZLK_POLYMUL_PARTHRESHOLD, VELTA_setgrain(VELTA_GRAIN_DEFAULT); }
};

class Polp : public PolyTest {
 protected:
  Polp() { polp_test_tables(); }
  ~Polp() override {
    ctx.setTronc(nullptr);
    for (troncature* t : tronc) annultronc(t);
    for (auto& v : vars) v->settrdegmin(-30000);
    zlk_seterrorflag(0);
  }
  std::vector<troncature*> tronc;

  coef dense(const t_terms& m) {
    coef s = make(m);
    coef d = polplein_todense(s);
    annulcoef(&s);
    return d;
  }
  t_terms dterms(const coef& d) {
    coef s = polplein_tosparse(d);
    t_terms r = terms(s);
    annulcoef(&s);
    return r;
  }
  // The dense normal form, level by level: "" when it holds.
  std::string dnormal(const coef& c) { return polp_test_normal(&ctx, c); }
  static t_terms X(std::vector<std::pair<int, double>> ts) {
    t_terms m;
    for (auto [d, v] : ts) m[{d, 0, 0, 0, 0}] = v;
    return m;
  }
  // a*b (both kept) in the dense kernels, under the context's truncation.
  coef dmul(coef& a, coef& b, int par) {
    if (!ctx.getTronc()) return coef_rec(a).mulnotr[b.flag](&ctx, &a, 1, &b, 1, par);
    alignas(16) int buf[64];
    t_troncworkstack W(ctx.getTroncwork(), buf);
    return coef_rec(a).multr[b.flag](&ctx, &a, 1, &b, 1, &W, par);
  }
  coef smul(coef& a, coef& b) {
    if (!ctx.getTronc()) return coef_rec(a).mulnotr[b.flag](&ctx, &a, 1, &b, 1, 0);
    alignas(16) int buf[64];
    t_troncworkstack W(ctx.getTroncwork(), buf);
    return coef_rec(a).multr[b.flag](&ctx, &a, 1, &b, 1, &W, 0);
  }
  // A dense polynomial in v over [lo, lo + cells.size() - 1], cells as given.
  coef raw(t_variable* v, int lo, std::vector<coef> cells) {
    coef r;
    polplein_allocate(&r, lo, lo + (int)cells.size() - 1, v);
    for (size_t i = 0; i < cells.size(); ++i) coef2polp(r).cells[i] = cells[i];
    return r;
  }
  // x truncated at m (the group is freed with the fixture).
  void truncate(int m, t_variable* v) {
    auto* g = static_cast<troncature*>(malloc(sizeof(troncature)));
    cretronc_adr(g, m, v);
    tronc.push_back(g);
    ctx.setTronc(g);
  }
};

TEST_F(Polp, NormalForm) {
  // [0, x, 0, y, 0] over -1..3 -> [0, 2] with the interior zero
  coef p = raw(z, -1, {coef_zero(), dense(X({{1, 1}})), coef_zero(), dense({{{0, 1, 0, 0, 0}, 1}}), coef_zero()});
  p = supzero(p);
  ASSERT_EQ(p.flag, BH_POLP);
  EXPECT_EQ(coef2polp(p).degreemin, 0);
  EXPECT_EQ(coef2polp(p).degreemax, 2);
  EXPECT_TRUE(zlk_iszero(*coef2polp(p).getcoef(1)));
  annulcoef(&p);
  // a single cell at degree 0 unwraps, recursively
  coef inner = raw(y, 0, {dbl(4)});
  coef outer = raw(x, -2, {coef_zero(), coef_zero(), inner, coef_zero()});
  coef n = supzero(outer);
  EXPECT_EQ(n.flag, BH_DBL);
  EXPECT_EQ(dblof(n), 4.0);
  // degree 5 alone stays a one-cell polynomial
  coef five = supzero(raw(x, 3, {coef_zero(), coef_zero(), dbl(2)}));
  ASSERT_EQ(five.flag, BH_POLP);
  EXPECT_EQ(coef2polp(five).degreemin, 5);
  EXPECT_EQ(coef2polp(five).degreemax, 5);
  annulcoef(&five);
  EXPECT_TRUE(zlk_iszero(supzero(raw(x, 1, {coef_zero(), coef_zero()}))));
}

TEST_F(Polp, Conversions) {
  // sparse degrees 2 and 7 -> dense [2, 7] with zero cells 3..6
  coef d = dense(X({{2, 1}, {7, 3}}));
  ASSERT_EQ(d.flag, BH_POLP);
  EXPECT_EQ(coef2polp(d).degreemin, 2);
  EXPECT_EQ(coef2polp(d).degreemax, 7);
  for (int k = 3; k <= 6; ++k) EXPECT_TRUE(zlk_iszero(*coef2polp(d).getcoef(k))) << k;
  annulcoef(&d);
  // 0.0 is zero when made dense, a double when made sparse
  coef z = coef_zero();
  z.flag = BH_DBL;  // 0.0 as a double, not normalised
  EXPECT_EQ(polplein_todense(z).flag, BH_ZERO);
  EXPECT_EQ(polplein_tosparse(z).flag, BH_DBL);
  // random round trips keep the value and the normal forms
  std::mt19937 g(7);
  for (int n : {1, 5, 60, 300}) {
    t_terms m = random_terms(g, n, 4, -3, 6);
    coef a = dense(m);
    EXPECT_EQ(dnormal(a), "") << n;
    EXPECT_EQ(dterms(a), m) << n;
    coef s = polplein_tosparse(a);
    EXPECT_EQ(normal(s), "") << n;
    annulcoef(&s), annulcoef(&a);
  }
  // in place, kept or handed over
  coef s = make(X({{1, 2}, {3, 1}}));
  coef c = s;
  creutoplein(&c, 1);
  EXPECT_EQ(c.flag, BH_POLP);
  EXPECT_EQ(s.flag, BH_POLY);
  EXPECT_EQ(terms(s), X({{1, 2}, {3, 1}}));
  pleintocreu(&c, 0);
  EXPECT_EQ(terms(c), terms(s));
  annulcoef(&c), annulcoef(&s);
}

TEST_F(Polp, SumsWithConstantsAndRanges) {
  struct {
    t_terms p;
    int lo, hi;
  } cases[] = {
      {X({{2, 1}, {5, 1}}), 0, 5},
      {X({{-4, 1}, {-1, 1}}), -4, 0},
      {X({{-2, 1}, {3, 1}}), -2, 3},
  };
  for (auto& k : cases) {
    coef p = dense(k.p), c = dbl(7);
    coef r = coef_rec(c).add[BH_POLP](&ctx, &c, 0, &p, 1, 0);
    ASSERT_EQ(r.flag, BH_POLP);
    EXPECT_EQ(coef2polp(r).degreemin, k.lo);
    EXPECT_EQ(coef2polp(r).degreemax, k.hi);
    t_terms want = k.p;
    want[{0, 0, 0, 0, 0}] += 7;
    EXPECT_EQ(dterms(r), want);
    annulcoef(&r), annulcoef(&p);
  }
  // cancellation at a shared end, and of everything
  coef a = dense(X({{0, 1}, {1, 2}, {3, 5}})), b = dense(X({{1, 1}, {3, -5}}));
  coef r = Paddpolppolp(&ctx, &a, 1, &b, 1, 0);
  EXPECT_EQ(dnormal(r), "");
  EXPECT_EQ(dterms(r), X({{0, 1}, {1, 3}}));
  annulcoef(&r);
  coef m = dense(X({{0, -1}, {1, -2}, {3, -5}}));
  r = Paddpolppolp(&ctx, &a, 0, &m, 0, 0);
  EXPECT_TRUE(zlk_iszero(r));
  EXPECT_TRUE(zlk_iszero(a));
  annulcoef(&b);
}

TEST_F(Polp, ProductsAndAccumulation) {
  // x^-2 * x^2 is a number
  coef a = dense(X({{-2, 3}})), b = dense(X({{2, 2}}));
  coef r = dmul(a, b, 0);
  EXPECT_EQ(r.flag, BH_DBL);
  EXPECT_EQ(dblof(r), 6.0);
  annulcoef(&a), annulcoef(&b);
  // fused into a number k with product range [2, 4]: [0, 4], k at 0, zero cell 1
  a = dense(X({{1, 1}, {2, 1}})), b = dense(X({{1, 1}, {2, 1}}));
  coef d = dbl(5);
  fmaccnotr_polppolp(&ctx, &d, a, 1, b, 1, 0);
  ASSERT_EQ(d.flag, BH_POLP);
  EXPECT_EQ(coef2polp(d).degreemin, 0);
  EXPECT_EQ(coef2polp(d).degreemax, 4);
  EXPECT_TRUE(zlk_iszero(*coef2polp(d).getcoef(1)));
  EXPECT_EQ(dterms(d), X({{0, 5}, {2, 1}, {3, 2}, {4, 1}}));
  // a product that cancels the destination leaves zero
  coef m = dense(X({{0, -5}, {2, -1}, {3, -2}, {4, -1}}));
  coef one = dbl(1);
  fmacc_polpcons(&ctx, &d, m, 0, one, 0, 0);
  EXPECT_TRUE(zlk_iszero(d));
  // into a dense polynomial of an earlier variable: its degree-0 cell
  coef e = dense({{{3, 0, 0, 0, 0}, 1}});
  coef ya = dense({{{0, 1, 0, 0, 0}, 1}}), yb = dense({{{0, 2, 0, 0, 0}, 1}});
  fmaccnotr_polppolp(&ctx, &e, ya, 1, yb, 1, 0);
  EXPECT_EQ(dnormal(e), "");
  EXPECT_EQ(dterms(e), (t_terms{{{3, 0, 0, 0, 0}, 1}, {{0, 3, 0, 0, 0}, 1}}));
  // a sparse destination takes the product separately and adds it
  g_zlk_polpmul_paths.reset();
  coef s = make(X({{1, 1}}));
  fmaccnotr_polppolp(&ctx, &s, ya, 1, yb, 1, 0);
  EXPECT_EQ(g_zlk_polpmul_paths.fallback, 1);
  EXPECT_EQ(dterms(s), (t_terms{{{1, 0, 0, 0, 0}, 1}, {{0, 3, 0, 0, 0}, 1}}));
  for (coef* c : {&a, &b, &e, &ya, &yb, &s}) annulcoef(c);
}

// Parallel only above the threshold, whether the operands' counts are cached
// or not (a count 0, not counted yet, is counted: a small product taken as
// unknown went to the workers), and never against the caller's flag.
TEST_F(Polp, ParallelDecision) {
  coef a = dense(X({{0, 1}, {1, 1}, {2, 1}})), b = dense(X({{0, 1}, {1, -1}}));
  coef2polp(b).totalterm = 2;
  const int64_t threshold = g_zlk_polymul_parpairs;
  struct {
    int par;
    bool counted;
    int64_t pairs;  // the threshold
    const char* path;
  } cases[] = {{1, true, threshold, "seq"}, {0, false, threshold, "seq"}, {1, false, threshold, "seq"},
               {1, true, 5, "par"},         {1, false, 5, "par"},         {0, false, 5, "seq"},
               {1, false, 6, "seq"}};
  for (auto& k : cases) {
    coef2polp(a).totalterm = k.counted ? 3 : 0;
    g_zlk_polymul_parpairs = k.pairs;
    g_zlk_polpmul_paths.reset();
    coef r = dmul(a, b, k.par);
    g_zlk_polymul_parpairs = threshold;
    EXPECT_EQ(g_zlk_polpmul_paths.par ? "par" : "seq", std::string(k.path)) << k.par << k.counted << k.pairs;
    EXPECT_EQ(dterms(r), X({{0, 1}, {3, -1}}));
    annulcoef(&r);
  }
  annulcoef(&a), annulcoef(&b);
}

// A recurrence's products and sums take the workers by their pairs of
// numbers, its cells counted once each: a product of 3 by 2 numbers against
// the threshold, one of 3 by 4 or of a number by 2 or 4, and the sum of the
// products asked before; a context of one worker gives none the workers.
TEST_F(Polp, RecurrenceFlags) {
  const int64_t threshold = g_zlk_polymul_parpairs;
  coef a[2] = {dense(X({{0, 1}, {1, 2}, {3, 4}})), dbl(5)};
  coef b[2] = {dense(X({{0, 1}, {2, 1}})), dense(X({{0, 1}, {1, 1}, {2, 1}, {4, 1}}))};
  struct {
    int workers;
    int64_t pairs;  // the threshold
    int i, k;       // the product a[i] * b[k] after a[0] * b[0]
    int first, second, sum;
  } cases[] = {{4, 6, 0, 1, 0, 1, 1}, {4, 5, 0, 1, 1, 1, 1}, {4, 12, 0, 1, 0, 0, 1}, {4, 18, 0, 1, 0, 0, 0},
               {4, 6, 1, 1, 0, 0, 1}, {4, 3, 1, 0, 1, 0, 1}, {4, 0, 1, 1, 1, 1, 1}, {1, 0, 0, 1, 0, 0, 0}};
  for (const auto& k : cases) {
    t_test_workers w(k.workers);
    g_zlk_polymul_parpairs = k.pairs;
    t_recurflags par(&ctx, a, 2, b, 2);
    par.begin();
    const int first = par.product(0, 0), second = par.product(k.i, k.k), sum = par.sum();
    g_zlk_polymul_parpairs = threshold;
    EXPECT_EQ(std::vector<int>({first, second, sum}), std::vector<int>({k.first, k.second, k.sum}))
        << k.workers << " " << k.pairs << " " << k.i << k.k;
    par.begin();
    EXPECT_EQ(par.sum(), 0) << "a cell's sum begins empty";
  }
  for (coef* c : {&a[0], &a[1], &b[0], &b[1]}) annulcoef(c);
}

TEST_F(Polp, TruncatedRanges) {
  // budget 3, A over [2, 4], B over [1, 2]: only A2*B1
  truncate(3, x);
  coef a = dense(X({{2, 1}, {3, 1}, {4, 1}})), b = dense(X({{1, 2}, {2, 1}}));
  coef r = dmul(a, b, 0);
  ASSERT_EQ(r.flag, BH_POLP);
  EXPECT_EQ(coef2polp(r).degreemin, 3);
  EXPECT_EQ(coef2polp(r).degreemax, 3);
  EXPECT_EQ(dterms(r), X({{3, 2}}));
  annulcoef(&r), annulcoef(&a), annulcoef(&b);
  ctx.setTronc(nullptr);
  // budget 0, both over [-1, 1]: [-2, 0]
  truncate(0, x);
  a = dense(X({{-1, 1}, {0, 1}, {1, 1}})), b = dense(X({{-1, 1}, {0, 2}, {1, 1}}));
  r = dmul(a, b, 0);
  EXPECT_EQ(coef2polp(r).degreemin, -2);
  EXPECT_EQ(coef2polp(r).degreemax, 0);
  EXPECT_EQ(dterms(r), X({{-2, 1}, {-1, 3}, {0, 4}}));
  annulcoef(&r);
  // a lowest admissible degree above the product's lowest drops the cells below it
  x->settrdegmin(-1);
  r = dmul(a, b, 0);
  EXPECT_EQ(dterms(r), X({{-1, 3}, {0, 4}}));
  annulcoef(&r), annulcoef(&a), annulcoef(&b);
  ctx.setTronc(nullptr);
}

// Dense against sparse, sequential against parallel, on random operands with
// and without truncation groups (integer values: every path gives exact sums).
TEST_F(Polp, RandomCrossChecks) {
  std::mt19937 g(31);
  struct {
    int na, nb, nv, dmin, dmax;
    std::vector<int> trvars;
    int budget;
  } cases[] = {
      {80, 60, 3, 0, 5, {}, 0},
      {80, 60, 3, -2, 5, {}, 0},
      {80, 60, 3, 0, 5, {0}, 4},
      {80, 60, 3, 0, 5, {0, 1}, 6},
      {120, 90, 4, -1, 4, {1, 2}, 3},
      {300, 300, 1, 0, 400, {0}, 500},
  };
  for (auto& k : cases) {
    t_terms ma = random_terms(g, k.na, k.nv, k.dmin, k.dmax), mb = random_terms(g, k.nb, k.nv, k.dmin, k.dmax);
    auto* T = static_cast<troncature*>(malloc(sizeof(troncature)));
    if (!k.trvars.empty()) {
      cretronc_adr(T, k.budget, vars[k.trvars.back()].get());
      for (int i = (int)k.trvars.size() - 2; i >= 0; --i) addcell(T, vars[k.trvars[i]].get());
      ctx.setTronc(T);
    }
    coef sa = make(ma), sb = make(mb);
    coef want = smul(sa, sb);
    coef da = polplein_todense(sa), db = polplein_todense(sb);
    for (int par = 0; par <= 1; ++par) {
      t_par_always always;
      coef r = dmul(da, db, par);
      EXPECT_EQ(dnormal(r), "") << k.na << " par " << par;
      EXPECT_EQ(dterms(r), terms(want)) << k.na << " par " << par;
      // fused into a dense destination holding a
      coef d = copycoef(da);
      coef ca = da, cb = db;
      if (ctx.getTronc()) {
        alignas(16) int buf[64];
        t_troncworkstack W(ctx.getTroncwork(), buf);
        fmacctr_polppolp(&ctx, &d, ca, 1, cb, 1, &W, par);
      } else {
        fmaccnotr_polppolp(&ctx, &d, ca, 1, cb, 1, par);
      }
      coef sum = copycoef(want);
      coef sac = sa;
      sum = coef_rec(sum).add[sac.flag](&ctx, &sum, 0, &sac, 1, 0);
      EXPECT_EQ(dnormal(d), "") << k.na;
      EXPECT_EQ(dterms(d), terms(sum)) << k.na << " par " << par;
      annulcoef(&d), annulcoef(&sum), annulcoef(&r);
    }
    ctx.setTronc(nullptr);
    if (!k.trvars.empty()) annultronc(T);
    else free(T);
    for (coef* c : {&sa, &sb, &da, &db, &want}) annulcoef(c);
  }
}

// Untruncated products of doubles: dense operands take the sparse kind's
// kernels (the flattened product for several variables, whose inner degrees
// are not negative; the summing array of one variable against the dense cell
// loop), so on non-integer values the dense result has the sparse one's bits,
// sequential or parallel, chunked through a small box or not; a dense
// destination receives the product added.
TEST_F(Polp, DoubleProductsHaveTheSparseBits) {
  std::mt19937 g(43);
  struct {
    int na, nb, nv, dmax, shift;  // degrees 0..dmax, the main variable's shifted
    uint64_t box;
    bool flat;  // the flattened product
  } cases[] = {
      {120, 90, 3, 6, 0, uint64_t(1) << 18, true},     {150, 120, 4, 5, -3, uint64_t(1) << 18, true},
      {200, 150, 3, 8, -2, 40, true},                  {300, 250, 1, 400, -50, uint64_t(1) << 18, false},
      {200, 150, 2, 30, 4, uint64_t(1) << 18, true},
  };
  for (auto& k : cases) {
    std::uniform_real_distribution<double> val(-1.0, 1.0);
    t_terms ma, mb;
    for (auto [m, n] : {std::pair{&ma, k.na}, std::pair{&mb, k.nb}})
      for (auto& [e, v] : random_terms(g, n, k.nv, 0, k.dmax)) {
        std::vector<int> ex = e;
        ex[0] += k.shift;
        (*m)[ex] = v * val(g);
      }
    coef sa = make(ma), sb = make(mb);
    g_zlk_polymul_flatbox = k.box;
    coef want = smul(sa, sb);
    coef da = polplein_todense(sa), db = polplein_todense(sb);
    for (int par = 0; par <= 1; ++par) {
      t_par_always always;
      g_zlk_polpmul_paths.reset();
      coef r = dmul(da, db, par);
      EXPECT_EQ(g_zlk_polpmul_paths.flat, k.flat ? 1 : 0) << k.na << " par " << par;
      EXPECT_EQ(dnormal(r), "") << k.na << " par " << par;
      EXPECT_EQ(dterms(r), terms(want)) << k.na << " par " << par;
      annulcoef(&r);
    }
    // into a dense destination of another variable's polynomial: added to its cells
    coef d = dense({{{0, 0, 0, 0, 3}, 0.5}, {{0, 0, 0, 0, 0}, 2}});
    coef ca = da, cb = db;
    fmaccnotr_polppolp(&ctx, &d, ca, 1, cb, 1, 0);
    t_terms sum = terms(want);
    sum[{0, 0, 0, 0, 3}] += 0.5;
    sum[{0, 0, 0, 0, 0}] += 2;
    EXPECT_EQ(dnormal(d), "") << k.na;
    EXPECT_EQ(dterms(d), sum) << k.na;
    g_zlk_polymul_flatbox = uint64_t(1) << 18;
    for (coef* c : {&sa, &sb, &da, &db, &want, &d}) annulcoef(c);
  }
}

TEST_F(Polp, SeriesDivision) {
  truncate(3, x);
  struct {
    t_terms a, b, q;
  } cases[] = {
      {X({{0, 1}}), X({{0, 1}, {1, 1}}), X({{0, 1}, {1, -1}, {2, 1}, {3, -1}})},
      {X({{0, 1}, {1, 2}, {2, 1}}), X({{0, 1}, {1, 1}}), X({{0, 1}, {1, 1}})},
      // a divisor without a degree-0 term is shifted, not read by position
      {X({{2, 1}, {3, 1}}), X({{1, 1}, {2, 1}}), X({{1, 1}})},
      // a dividend starting above the budget gives zero
      {X({{5, 1}}), X({{0, 1}, {1, 1}}), {}},
      // a single-term divisor shifts the degrees
      {X({{1, 4}, {2, 2}}), X({{2, 2}}), X({{-1, 2}, {0, 1}})},
  };
  for (auto& k : cases) {
    coef a = dense(k.a);
    coef b = dense(k.b);
    coef q = coef_div_polp_coef(&ctx, &a, 1, &b, 1);
    EXPECT_EQ(zlk_errorflag(), 0);
    EXPECT_EQ(dnormal(q), "");
    EXPECT_EQ(dterms(q), k.q);
    annulcoef(&q), annulcoef(&a), annulcoef(&b);
  }
  ctx.setTronc(nullptr);
  // without truncation of x: error 172 and no value
  coef a = dbl(1), b = dense(X({{0, 1}, {1, 1}}));
  coef q = coef_div_polp_coef(&ctx, &a, 1, &b, 1);
  EXPECT_NE(zlk_errorflag(), 0);
  EXPECT_TRUE(zlk_iszero(q));
  zlk_seterrorflag(0);
  annulcoef(&b);
}

TEST_F(Polp, DivisionByConstant) {
  coef p = dense(X({{0, 2}, {2, 4}}));
  coef two = dbl(2);
  // kept: the dividend is unchanged
  coef q = polplein_div_cons(&ctx, &p, 1, &two, 1);
  EXPECT_EQ(dterms(q), X({{0, 1}, {2, 2}}));
  EXPECT_EQ(dterms(p), X({{0, 2}, {2, 4}}));
  annulcoef(&q);
  // handed over: its array is the quotient's
  coef* cells = coef2polp(p).cells;
  q = polplein_div_cons(&ctx, &p, 0, &two, 1);
  EXPECT_EQ(coef2polp(q).cells, cells);
  EXPECT_EQ(dterms(q), X({{0, 1}, {2, 2}}));
  annulcoef(&q);
}

TEST_F(Polp, MonomialCellLists) {
  // {x} 3 and {y, z} 2 give x^3, y^2
  auto* g1 = static_cast<troncature*>(malloc(sizeof(troncature)));
  auto* g2 = static_cast<troncature*>(malloc(sizeof(troncature)));
  cretronc_adr(g1, 3, x);
  cretronc_adr(g2, 2, z);
  addcell(g2, y);
  g1->next = g2;
  troncmon* m = tronctotrmon(g1);
  ASSERT_NE(m, nullptr);
  ASSERT_NE(m->next, nullptr);
  EXPECT_EQ(m->variable, x);
  EXPECT_EQ(m->degree, 3);
  EXPECT_EQ(m->next->variable, y);
  EXPECT_EQ(m->next->degree, 2);
  EXPECT_EQ(m->next->next, nullptr);
  EXPECT_EQ(zlk_trmon_verif_doublon(g1), nullptr);
  // {x, y}, {z}, {y}: y is in two groups
  auto* g3 = static_cast<troncature*>(malloc(sizeof(troncature)));
  cretronc_adr(g3, 1, y);
  g2->next = g3;
  EXPECT_EQ(zlk_trmon_verif_doublon(g1), y);
  annultronc(g1);
  // sorted by the context's order: y^2, x^3 -> x^3, y^2
  troncmon* l = cretrmon(y, 2);
  l->next = cretrmon(x, 3);
  troncmon* s = zlk_troncmon_sortdup(l, &ctx);
  EXPECT_EQ(s->variable, x);
  EXPECT_EQ(s->next->variable, y);
  EXPECT_EQ(var_in_trmon(y, s), 1);
  EXPECT_EQ(var_in_trmon(z, s), 0);
  annultrmon(s), annultrmon(l), annultrmon(m);
  // a variable named twice is an internal error
  troncmon* d = cretrmon(x, 1);
  d->next = cretrmon(x, 2);
  EXPECT_EQ(coef_test_ice([&] { zlk_troncmon_sortdup(d, &ctx); }).n, 1025);
  annultrmon(d);
}

TEST_F(Polp, MonomialTruncatedProducts) {
  typedef std::vector<std::pair<t_variable*, int>> t_mon;
  const t_terms one_x = X({{0, 1}, {1, 1}});
  const t_terms sq = X({{0, 1}, {1, 2}, {2, 1}});
  struct {
    t_mon mon;
    t_terms a, b, want;
  } cases[] = {
      {{{x, 2}}, sq, one_x, X({{2, 3}})},
      {{{x, 0}}, sq, one_x, X({{0, 1}})},
      // x^1 on (x + z)(2 + y): 2x + xy
      {{{x, 1}}, {{{1, 0, 0, 0, 0}, 1}, {{0, 0, 1, 0, 0}, 1}}, {{{0, 0, 0, 0, 0}, 2}, {{0, 1, 0, 0, 0}, 1}},
       {{{1, 0, 0, 0, 0}, 2}, {{1, 1, 0, 0, 0}, 1}}},
      // x^2 y^1 on (x + y)(x + y^2): no such term
      {{{x, 2}, {y, 1}}, {{{1, 0, 0, 0, 0}, 1}, {{0, 1, 0, 0, 0}, 1}}, {{{1, 0, 0, 0, 0}, 1}, {{0, 2, 0, 0, 0}, 1}}, {}},
      // two numbers under a non-zero exponent, and under exponent 0
      {{{z, 1}}, X({{0, 3}}), X({{0, 2}}), {}},
      {{{z, 0}}, X({{0, 3}}), X({{0, 2}}), X({{0, 6}})},
      // a variable absent from both: zero, or the whole product for exponent 0
      {{{t, 1}}, sq, one_x, {}},
      {{{t, 0}}, sq, one_x, product(sq, one_x)},
  };
  for (int mode : {2, 3})
    for (auto& k : cases) {
      troncmon* m = nullptr;
      for (auto it = k.mon.rbegin(); it != k.mon.rend(); ++it) {
        troncmon* c = cretrmon(it->first, it->second);
        c->next = m;
        m = c;
      }
      ctx.setMode(mode);
      usetrmon(&ctx, m);
      coef a = make(k.a), b = make(k.b);
      coef r = multrcoef(&ctx, a, 1, b, 1);
      efftrmon(&ctx);
      ctx.setMode(2);
      EXPECT_EQ(mode == 3 ? dterms(r) : terms(r), k.want) << k.mon.size() << " mode " << mode;
      EXPECT_EQ(mode == 3 ? dnormal(r) : normal(r), "");
      for (coef* c : {&a, &b, &r}) annulcoef(c);
      annultrmon(m);
    }
}

// Against the full product filtered to the monomial's exponents, on random
// operands, on the dense arrays and on the sparse lists (large and small
// operands).
TEST_F(Polp, MonomialTruncatedRandom) {
  std::mt19937 g(5);
  for (int round = 0; round < 16; ++round) {
    const int mode = round % 2 ? 2 : 3;
    const bool big = round >= 12;
    t_terms ma = random_terms(g, big ? 2500 : 40, 4, -1, big ? 9 : 3), mb = random_terms(g, big ? 12 : 30, 4, -1, 3);
    std::uniform_int_distribution<int> var(0, 3), deg(-2, 6);
    std::map<int, int> mon;
    for (int n = 1 + round % 3; (int)mon.size() < n;) mon[var(g)] = deg(g);
    troncmon* m = nullptr;
    for (auto& [i, d] : mon) {
      troncmon* c = cretrmon(vars[i].get(), d);
      c->next = m;
      m = c;
    }
    t_terms want;
    for (auto& [e, v] : product(ma, mb)) {
      bool keep = true;
      for (auto& [i, d] : mon) keep = keep && e[i] == d;
      if (keep) want[e] = v;
    }
    coef a = mode == 3 ? dense(ma) : make(ma), b = mode == 3 ? dense(mb) : make(mb);
    usetrmon(&ctx, m);
    ctx.setMode(mode);
    coef r = multrcoef(&ctx, a, 1, b, 1);
    ctx.setMode(2);
    efftrmon(&ctx);
    EXPECT_EQ(mode == 3 ? dterms(r) : terms(r), want) << round;
    EXPECT_EQ(mode == 3 ? dnormal(r) : normal(r), "") << round;
    for (coef* c : {&a, &b, &r}) annulcoef(c);
    annultrmon(m);
  }
}

// Series and constants through the identifier table, named or temporary, in
// both representations.
TEST_F(Polp, MonomialTruncatedIdentifiers) {
  t_id_vtable* saved = g_zlk_id_vtable;
  id_vtable_init();
  serie_vtable_init();
  constante_vtable_init();
  const t_terms one_x = X({{0, 1}, {1, 1}}), sq = X({{0, 1}, {1, 2}, {2, 1}});
  auto value = [&](t_idcommon* id) {
    const coef& c = static_cast<t_idcoef*>(id)->getcoef();
    coef s = copycoef(c);
    pleintocreu(&s, 0);
    t_terms r = terms(s);
    annulcoef(&s);
    return r;
  };
  for (int mode : {2, 3}) {
    ctx.setMode(mode);
    auto series = [&](const t_terms& m) { return new t_serie(nullptr, mode == 3 ? dense(m) : make(m), 1, 1); };
    struct {
      t_variable* v;
      int d;
      bool constants;
      t_terms want;
    } cases[] = {
        {x, 2, false, X({{2, 3}})},
        {x, 0, false, X({{0, 1}})},
        {y, 1, false, {}},
        {z, 1, true, {}},
        {z, 0, true, X({{0, 6}})},
    };
    for (auto& k : cases) {
      troncmon* m = cretrmon(k.v, k.d);
      usetrmon(&ctx, m);
      for (int temp : {0, 1}) {
        t_idcommon* a = k.constants ? (t_idcommon*)new t_constante(nullptr, 3) : series(sq);
        t_idcommon* b = k.constants ? (t_idcommon*)new t_constante(nullptr, 2) : series(one_x);
        t_idcommon* r = zlk_id_multrmon(&ctx, a, temp, b, temp);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(value(r), k.want) << mode << " " << k.d << " temp " << temp;
        EXPECT_EQ(r->getFlag(), k.want.empty() || k.want.begin()->first[0] == 0 ? IDF_CONSTANTE : IDF_SERIE);
        if (!temp) {
          EXPECT_EQ(value(a), k.constants ? X({{0, 3}}) : sq);  // named operands unchanged
          EXPECT_EQ(value(b), k.constants ? X({{0, 2}}) : one_x);
          a->Vdelete();
          b->Vdelete();
        }
        r->Vdelete();
      }
      efftrmon(&ctx);
      annultrmon(m);
    }
    // no monomial truncation: the ordinary product
    t_idcommon* r = zlk_id_idcoef_multrmon(&ctx, series(sq), 1, series(one_x), 1);
    EXPECT_EQ(value(r), product(sq, one_x));
    r->Vdelete();
  }
  ctx.setMode(2);
  id_vtable_free(g_zlk_id_vtable);
  g_zlk_id_vtable = saved;
}

// Under a degree truncation the free variables keep their whole budget: the
// product is taken in an order that puts the monomial's variables first, and
// equals the truncated product filtered to the monomial's exponents.
TEST_F(Polp, MonomialTruncatedUnderDegreeTruncation) {
  std::mt19937 g(11);
  for (int round = 0; round < 8; ++round) {
    const int budget = 1 + round % 3, dy = round % 4;
    t_terms ma = random_terms(g, 25, 3, 0, 3), mb = random_terms(g, 20, 3, 0, 3);
    t_terms want;
    for (auto& [e, v] : product(ma, mb))
      if (e[1] == dy && e[0] <= budget) want[e] = v;
    truncate(budget, x);
    troncmon* m = cretrmon(y, dy);
    usetrmon(&ctx, m);
    for (int mode : {2, 3}) {
      ctx.setMode(mode);
      coef a = mode == 3 ? dense(ma) : make(ma), b = mode == 3 ? dense(mb) : make(mb);
      coef r = multrcoef(&ctx, a, 1, b, 1);
      coef s = copycoef(r);
      pleintocreu(&s, 0);
      EXPECT_EQ(terms(s), want) << round << " mode " << mode;
      EXPECT_EQ(mode == 3 ? dnormal(r) : normal(r), "") << round;
      EXPECT_EQ(mode == 3 ? dterms(a) : terms(a), ma);  // kept operands unchanged
      for (coef* c : {&a, &b, &r, &s}) annulcoef(c);
    }
    ctx.setMode(2);
    efftrmon(&ctx);
    annultrmon(m);
    ctx.setTronc(nullptr);
  }
}

TEST_F(Polp, EuclideanAndExactDivision) {
  struct {
    t_terms a, b, q, r;
  } euclid_cases[] = {
      {X({{0, 1}, {3, 1}}), X({{0, 1}, {1, 1}}), X({{0, 1}, {1, -1}, {2, 1}}), {}},
      {X({{0, 1}, {1, 1}}), X({{2, 1}}), {}, X({{0, 1}, {1, 1}})},
      {X({{0, 2}, {1, 3}, {2, 1}}), X({{0, 1}, {1, 1}}), X({{0, 2}, {1, 1}}), {}},
      {X({{0, 1}, {2, 1}}), X({{0, 1}, {1, 1}}), X({{0, -1}, {1, 1}}), X({{0, 2}})},
  };
  for (auto& k : euclid_cases) {
    coef a = dense(k.a), b = dense(k.b), r = coef_zero();
    coef q = coef_rec(a).division_euclid[b.flag](&ctx, &a, &b, &r);
    EXPECT_EQ(dterms(q), k.q);
    EXPECT_EQ(dterms(r), k.r);
    EXPECT_EQ(dterms(a), k.a);  // read only
    for (coef* c : {&a, &b, &q, &r}) annulcoef(c);
  }
  struct {
    t_terms a, b, q;
  } exact_cases[] = {
      {X({{-1, 1}, {1, 1}}), X({{-1, 1}}), X({{0, 1}, {2, 1}})},
      {X({{0, -1}, {2, 1}}), X({{0, -1}, {1, 1}}), X({{0, 1}, {1, 1}})},
      {X({{1, 1}, {3, 1}}), X({{1, 1}}), X({{0, 1}, {2, 1}})},
      {X({{-1, 1}, {1, 1}}), X({{1, 1}}), X({{-2, 1}, {0, 1}})},
      // by a polynomial in a later variable: cell by cell
      {t_terms{{{1, 2, 0, 0, 0}, 2}}, t_terms{{{0, 2, 0, 0, 0}, 2}}, X({{1, 1}})},
  };
  for (auto& k : exact_cases) {
    coef a = dense(k.a), b = dense(k.b);
    coef_rec(a).division_exact[b.flag](&ctx, &a, &b);
    EXPECT_EQ(zlk_errorflag(), 0);
    EXPECT_EQ(dnormal(a), "");
    EXPECT_EQ(dterms(a), k.q);
    annulcoef(&a), annulcoef(&b);
  }
  // a two-term divisor in an earlier variable cannot divide: error 641 and zero
  coef a = dense({{{0, 0, 1, 0, 0}, 1}, {{0, 0, 2, 0, 0}, 1}});
  coef b = dense({{{0, 0, 0, 0, 0}, 1}, {{0, 1, 0, 0, 0}, 1}});
  coef_rec(a).division_exact[b.flag](&ctx, &a, &b);
  EXPECT_NE(zlk_errorflag(), 0);
  EXPECT_TRUE(zlk_iszero(a));
  zlk_seterrorflag(0);
  annulcoef(&b);
}

// The sparse kind's own division and derivation entries, against the values
// the dense kernels give.
TEST_F(Polp, SparseExactDivision) {
  typedef std::vector<int> E;
  struct {
    t_terms a, b, q;
    bool fails;
  } cases[] = {
      {X({{2, 1}, {0, -1}}), X({{1, 1}, {0, -1}}), X({{1, 1}, {0, 1}}), false},
      {X({{3, 1}, {1, 1}}), X({{1, 1}}), X({{2, 1}, {0, 1}}), false},
      {X({{-1, 1}, {1, 1}}), X({{1, 1}}), X({{-2, 1}, {0, 1}}), false},
      {X({{1, 1}}), X({{2, 1}}), {}, true},
      // a dividend stored from a positive degree: x^3 + x^2 = x^2 (x + 1)
      {X({{3, 1}, {2, 1}}), X({{1, 1}, {0, 1}}), X({{2, 1}}), false},
      {X({{3, 1}}), X({{2, 1}, {0, 1}}), {}, true},
      // y + y^2 (in a later variable) by 2x: (y + y^2)/2 * x^-1; by x + 1: not exact
      {{{E{0, 1, 0, 0, 0}, 1}, {E{0, 2, 0, 0, 0}, 1}}, X({{1, 2}}),
       {{E{-1, 1, 0, 0, 0}, 0.5}, {E{-1, 2, 0, 0, 0}, 0.5}}, false},
      {{{E{0, 1, 0, 0, 0}, 1}, {E{0, 2, 0, 0, 0}, 1}}, X({{1, 1}, {0, 1}}), {}, true},
      // a number divisor: every coefficient divided
      {X({{1, 3}, {2, 6}}), X({{0, 3}}), X({{1, 1}, {2, 2}}), false},
  };
  for (auto& k : cases) {
    coef a = make(k.a), b = make(k.b);
    coef_rec(a).division_exact[b.flag](&ctx, &a, &b);
    EXPECT_EQ(zlk_errorflag() != 0, k.fails);
    zlk_seterrorflag(0);
    EXPECT_EQ(terms(a), k.q);
    EXPECT_EQ(normal(a), "");
    EXPECT_EQ(terms(b), k.b);  // the divisor is only read
    annulcoef(&a), annulcoef(&b);
  }
  // Euclidean: x^3 + 1 by x + 1, both kept, results sparse
  coef a = make(X({{3, 1}, {0, 1}})), b = make(X({{1, 1}, {0, 1}})), r = coef_zero();
  coef q = coef_rec(a).division_euclid[b.flag](&ctx, &a, &b, &r);
  EXPECT_EQ(q.flag, BH_POLY);
  EXPECT_EQ(terms(q), X({{2, 1}, {1, -1}, {0, 1}}));
  EXPECT_TRUE(zlk_iszero(r));
  EXPECT_EQ(terms(a), X({{3, 1}, {0, 1}}));
  for (coef* c : {&a, &b, &q, &r}) annulcoef(c);
}

TEST_F(Polp, SparsePartialDerivative) {
  typedef std::vector<int> E;
  const t_terms p = {{E{2, 1, 0, 0, 0}, 1}, {E{1, 0, 2, 0, 0}, 3}, {E{0, 0, 0, 0, 0}, 5}};  // x^2 y + 3x z^2 + 5
  struct {
    t_variable* v;
    t_terms want;
  } cases[] = {
      {y, {{E{2, 0, 0, 0, 0}, 1}}},
      {x, {{E{1, 1, 0, 0, 0}, 2}, {E{0, 0, 2, 0, 0}, 3}}},
      {z, {{E{1, 0, 1, 0, 0}, 6}}},
      {t, {}},
  };
  for (auto& k : cases)
    for (int keep : {1, 0}) {
      coef a = make(p);
      coef d = coef_rec(a).der_partielle_rec(&ctx, &a, keep, k.v);
      EXPECT_EQ(terms(d), k.want) << k.v->getName() << " keep " << keep;
      EXPECT_EQ(normal(d), "");
      if (keep) EXPECT_EQ(terms(a), p);  // the operand is left as it was
      else EXPECT_TRUE(zlk_iszero(a));
      annulcoef(&a), annulcoef(&d);
    }
  // by a variable before the polynomial's own: zero
  coef a = make({{E{0, 2, 1, 0, 0}, 1}});
  coef d = coef_rec(a).der_partielle_rec(&ctx, &a, 1, x);
  EXPECT_TRUE(zlk_iszero(d));
  annulcoef(&a);
}

TEST_F(Polp, Reversion) {
  typedef std::vector<int> E;
  auto iny = [](std::vector<std::pair<int, double>> ts) {
    t_terms m;
    for (auto [d, v] : ts) m[E{0, d, 0, 0, 0}] = v;
    return m;
  };
  const t_terms h4 = iny({{1, 1}, {2, -1}, {3, 2}, {4, -5}});
  struct {
    t_terms f;
    int order;
    t_terms h;
  } cases[] = {
      {X({{1, 1}, {2, 1}}), 4, h4},
      {X({{1, 2}, {2, 2}}), 4, h4},
      {X({{1, 1}}), 5, iny({{1, 1}})},
      // 1 + x: error 328 and zero
      {X({{0, 1}, {1, 1}}), 4, {}},
  };
  for (auto& k : cases)
    for (int mode : {2, 3}) {
      truncate(k.order, x);
      ctx.setMode(mode);
      coef f = mode == 3 ? dense(k.f) : make(k.f);
      coef h = coef_rec(f).reverse(&ctx, &f, y);
      EXPECT_EQ(zlk_errorflag() != 0, k.h.empty()) << mode;
      zlk_seterrorflag(0);
      EXPECT_EQ(mode == 3 ? dterms(h) : terms(h), k.h) << mode;
      EXPECT_EQ(h.flag == BH_POLP, mode == 3 && !k.h.empty()) << mode;
      EXPECT_EQ(mode == 3 ? dterms(f) : terms(f), k.f);
      annulcoef(&f), annulcoef(&h);
      ctx.setMode(2);
      ctx.setTronc(nullptr);
    }
  // x not truncated: error 328
  coef f = make(X({{1, 1}, {2, 1}}));
  coef h = coef_rec(f).reverse(&ctx, &f, y);
  EXPECT_NE(zlk_errorflag(), 0);
  EXPECT_TRUE(zlk_iszero(h));
  zlk_seterrorflag(0);
  annulcoef(&f);
}

TEST_F(Polp, Conjugation) {
  // an angular variable without partner: x^k -> x^-k, cells reversed
  t_variable* w = z;
  w->setdepang(w, coef_zero(), coef_zero());
  coef p = raw(w, 1, {dbl(2), coef_zero(), dense(X({{0, 1}, {1, 3}}))});
  coef q = coef_rec(p).conj(&ctx, &p, 1);
  ASSERT_EQ(q.flag, BH_POLP);
  EXPECT_EQ(coef2polp(q).degreemin, -3);
  EXPECT_EQ(coef2polp(q).degreemax, -1);
  EXPECT_EQ(dterms(*coef2polp(q).getcoef(-3)), X({{0, 1}, {1, 3}}));
  EXPECT_TRUE(zlk_iszero(*coef2polp(q).getcoef(-2)));
  EXPECT_EQ(dblof(*coef2polp(q).getcoef(-1)), 2.0);
  EXPECT_EQ(coef2polp(p).degreemin, 1);  // kept operand unchanged
  annulcoef(&q), annulcoef(&p);
  // an ordinary variable keeps its degrees
  coef a = dense(X({{1, 2}, {3, 4}}));
  coef b = coef_rec(a).conj(&ctx, &a, 0);
  EXPECT_TRUE(zlk_iszero(a));
  EXPECT_EQ(dterms(b), X({{1, 2}, {3, 4}}));
  annulcoef(&b);
}

// Sums as jobs over ranges of degrees give the sums of the sequential path:
// helpers never posted (a grain no work reaches) or posted for every split.
TEST_F(Polp, ParallelSumsEqualSequentialSums) {
  std::mt19937 g(17);
  for (int round = 0; round < 6; ++round) {
    t_terms ma = random_terms(g, 400, 3, -2, 9), mb = random_terms(g, 300, 3, 0, 12);
    t_terms want = ma;
    for (auto& [e, v] : mb) want[e] += v;
    for (auto it = want.begin(); it != want.end();) it = it->second == 0 ? want.erase(it) : std::next(it);
    for (int64_t grain : {INT64_MAX, (int64_t)0}) {
      VELTA_setgrain(grain);
      for (int keep : {1, 0}) {
        coef a = dense(ma), b = dense(mb);
        coef r = coef_rec(a).add[b.flag](&ctx, &a, keep, &b, keep, 1);
        EXPECT_EQ(dterms(r), want) << round << " " << grain;
        EXPECT_EQ(dnormal(r), "");
        for (coef* c : {&a, &b, &r}) annulcoef(c);
      }
    }
  }
  VELTA_setgrain(VELTA_GRAIN_DEFAULT);
}

// A variable standing for eps, and the rewriting ratio.
class PolpEps : public Polp {
 protected:
  t_variable* eps = nullptr;
  PolpEps() {
    vars.emplace_back(new t_variable("eps"));
    eps = vars.back().get();
    ctx.setVareps(eps);
  }
  ~PolpEps() override {
    ctx.setVareps(nullptr);
    ctx.setTrcoef(0.1);
  }
  coef term(double e, int i, int j) {
    std::vector<int> k(nvar(), 0);
    k[0] = i, k[1] = j;
    return make({{k, e}});
  }
  std::vector<int> at(int i, int j, int ke = 0) {
    std::vector<int> k(nvar(), 0);
    k[0] = i, k[1] = j, k[nvar() - 1] = ke;
    return k;
  }
};

TEST_F(PolpEps, SmallNumbersAreTruncatedByMagnitude) {
  truncate(2, eps);
  const double inf = std::numeric_limits<double>::infinity();
  struct {
    double r, a, b, want;
  } cases[] = {
      {0.1, 0.05, 0.05, 0.0025},    // eps^2: kept
      {0.1, 0.005, 0.05, 0},        // eps^3: dropped
      {1.0, 0.005, 0.05, 0.00025},  // ratio 1: nothing is rewritten
      {0.0, 0.005, 0.05, 0.00025},  // ratio 0: nothing is rewritten
      {0.1, inf, 0.05, inf},        // not finite: left as it is
      {0.1, 0.5, 0.5, 0.25},        // between r and 1: no power of eps
      {0.1, 5, 0.005, 0.025},       // eps^-1 eps^2
  };
  for (int mode : {2, 3})
    for (auto& k : cases) {
      ctx.setMode(mode);
      ctx.setTrcoef(k.r);
      coef a = term(k.a, 1, 0), b = term(k.b, 0, 1);
      coef r = zlk_mulcoef(&ctx, a, 1, b, 1);
      coef s = copycoef(r);
      pleintocreu(&s, 0);
      const t_terms got = terms(s);
      if (k.want == 0) {
        EXPECT_TRUE(got.empty()) << k.r << " " << k.a << " mode " << mode;
      } else {
        ASSERT_EQ(got.size(), 1u) << k.r << " " << k.a << " mode " << mode;
        EXPECT_EQ(got.begin()->first, at(1, 1));
        if (std::isinf(k.want)) EXPECT_EQ(got.begin()->second, k.want) << k.r;
        else EXPECT_NEAR(got.begin()->second, k.want, 1e-15) << k.r << " " << k.a;
      }
      EXPECT_EQ(terms(a), (t_terms{{at(1, 0), k.a}}));  // a kept operand is not rewritten
      for (coef* c : {&a, &b, &r, &s}) annulcoef(c);
      ctx.setMode(2);
    }
}

TEST_F(PolpEps, RewriteAndFoldBack) {
  // 0.003 x + 5 y + 0.5: 0.3 eps^2 x + 0.5 eps^-1 y + 0.5
  const t_terms src = {{at(1, 0), 0.003}, {at(0, 1), 5}, {at(0, 0), 0.5}};
  for (int mode : {2, 3}) {
    ctx.setMode(mode);
    coef c = mode == 3 ? dense(src) : make(src);
    coef w = ajtrcst(&ctx, c);
    coef s = copycoef(w);
    pleintocreu(&s, 0);
    const t_terms got = terms(s);
    ASSERT_EQ(got.size(), 3u) << mode;
    EXPECT_NEAR(got.at(at(1, 0, 2)), 0.3, 1e-15);
    EXPECT_NEAR(got.at(at(0, 1, -1)), 0.5, 1e-15);
    EXPECT_EQ(got.at(at(0, 0, 0)), 0.5);
    annulcoef(&s);
    // folded back: no eps left, the values as they were
    coef b = sptrcst(&ctx, w);
    s = copycoef(b);
    pleintocreu(&s, 0);
    const t_terms back = terms(s);
    ASSERT_EQ(back.size(), 3u) << mode;
    for (auto& [e, v] : src) EXPECT_NEAR(back.at(e), v, 1e-15 * std::fabs(v));
    EXPECT_EQ(mode == 3 ? dnormal(b) : normal(b), "");
    annulcoef(&s), annulcoef(&b);
    ctx.setMode(2);
  }
  // a polynomial in eps itself, and a whole number, are left as they are
  coef e = make({{at(0, 0, 1), 0.002}});
  coef r = ajtrcst(&ctx, e);
  EXPECT_EQ(terms(r), (t_terms{{at(0, 0, 1), 0.002}}));
  annulcoef(&r);
  coef n = dbl(0.002);
  r = ajtrcst(&ctx, n);
  EXPECT_EQ(r.flag, BH_DBL);
  EXPECT_EQ(dblof(r), 0.002);
}

TEST_F(PolpEps, RationalsAreNeverRewritten) {
  static bool rat = [] {
#if defined(ZELK_ASAN)
    __lsan::ScopedDisabler keep;
#endif
    coefrat_vtable_init();
    return true;
  }();
  (void)rat;
  coef p = coef_zero();
  coef* slot = polynome_insert(&ctx, p, x, 1);
  ctx.setModenum(NUMRAT);
  *slot = coef_creenumden_init(1, 1000);
  ASSERT_EQ(slot->flag, BH_RAT);
  p = polynome_supzero(p, 1);
  coef r = ajtrcst(&ctx, p);
  ASSERT_EQ(r.flag, BH_POLY);
  EXPECT_EQ(coef2poly(r).getvar(), x);
  EXPECT_EQ(coef2poly(r).getrootterm()->c.flag, BH_RAT);
  EXPECT_EQ(coef2poly(r).getrootterm()->next, nullptr);
  annulcoef(&r);
  ctx.setModenum(NUMDBL);
}

TEST_F(PolpEps, SeriesRewrittenByAChosenVariable) {
  t_variable* w = t;  // stands for eps in this rewriting only
  ctx.setTrcoef(0.3);
  t_serie s(nullptr, term(0.05, 1, 0), 1, 1);
  t_idcommon* r = s.Vsereps(&ctx, w, -0.1, 0);
  ASSERT_NE(r, nullptr);
  std::vector<int> e = at(1, 0);
  e[3] = 1;
  const t_terms got = terms(static_cast<t_idcoef*>(r)->getcoef());
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got.begin()->first, e);
  EXPECT_NEAR(got.begin()->second, 0.5, 1e-15);
  EXPECT_EQ(terms(s.getcoef()), (t_terms{{at(1, 0), 0.05}}));  // named: a copy is rewritten
  t_idcommon* back = r->Vinvsereps(&ctx, w, 0.1, 1);
  ASSERT_NE(back, nullptr);
  const t_terms b = terms(static_cast<t_idcoef*>(back)->getcoef());
  ASSERT_EQ(b.size(), 1u);
  EXPECT_NEAR(b.at(at(1, 0)), 0.05, 1e-17);
  back->Vdelete();
  // the context's own eps and ratio are back
  EXPECT_EQ(ctx.getVareps(), eps);
  EXPECT_EQ(ctx.getTrcoef(), 0.3);
  // a ratio above 1 is refused
  t_idcommon* bad = &s;
  EXPECT_TRUE(raises(276, [&] { bad = s.Vsereps(&ctx, w, 2.0, 0); }));
  EXPECT_EQ(bad, nullptr);
  EXPECT_EQ(ctx.getTrcoef(), 0.3);
}

}  // namespace
