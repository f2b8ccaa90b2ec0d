#include "series/poly_testing.h"
#include <cstring>
#include <optional>
#include <random>
#include "runtime/system/system.h"
#include "runtime/standin.h"
#include "coef/coefarithm.h"
#include "series/trunc/troncature.h"
#include "series/trunc/troncwork.h"

namespace {

// The list kernels only, while it lives.
struct t_flat_off {
  t_flat_off() { g_zlk_polymul_flat = false; }
  ~t_flat_off() { g_zlk_polymul_flat = true; }
};

class PolyMul : public PolyTest {
 protected:
  t_terms X(std::vector<std::pair<int, double>> ts) {
    t_terms m;
    for (auto [d, v] : ts) m[{d, 0, 0, 0, 0}] = v;
    return m;
  }
  // a*b with both kept, under the context's truncation when there is one.
  coef mul(const coef& a, const coef& b, int par) {
    coef ca = a, cb = b;
    if (!ctx.getTronc()) return Jmulpoly_poly(&ctx, &ca, 1, &cb, 1, par);
    alignas(16) int buf[64];
    t_troncworkstack W(ctx.getTroncwork(), buf);
    return Jmultrpoly_poly(&ctx, &ca, 1, &cb, 1, &W, par);
  }
  // Which kernel the top level of one product with parallel allowed took:
  // "seq" or "par" (ranges of degrees as jobs); flat leaves the flattened
  // kernel on, which counts its products too.
  std::string path(const coef& a, const coef& b, t_terms* got = nullptr, bool flat = false) {
    const bool saved = g_zlk_polymul_flat;
    g_zlk_polymul_flat = flat;
    g_zlk_polymul_paths.reset();
    coef r = mul(a, b, 1);
    g_zlk_polymul_flat = saved;
    EXPECT_EQ(g_zlk_polymul_paths.flat, flat ? 1 : 0);
    if (got) *got = terms(r);
    EXPECT_EQ(normal(r), "");
    annulcoef(&r);
    if (g_zlk_polymul_paths.par) return "par";
    return g_zlk_polymul_paths.seq ? "seq" : "none";
  }
};

TEST_F(PolyMul, CancellingDegree) {
  for (int par = 0; par <= 1; ++par) {
    coef a = make(X({{0, 1}, {1, 1}})), b = make(X({{0, 1}, {1, -1}}));
    coef r = mul(a, b, par);
    EXPECT_EQ(terms(r), X({{0, 1}, {2, -1}}));
    EXPECT_EQ(coef2poly(r).getlen(), 2);
    EXPECT_EQ(normal(r), "");
    annulcoef(&r), annulcoef(&a), annulcoef(&b);
  }
}

// With x truncated at 3 the degree-4 pair is never formed, on every kernel.
TEST_F(PolyMul, TruncatedOnEveryKernel) {
  troncature g;
  cretronc_adr(&g, 3, x);
  ctx.setTronc(&g);
  coef a = make(X({{0, 1}, {1, 1}, {2, 1}})), b = make(X({{1, 1}, {2, 1}}));
  coef r = mul(a, b, 0);
  EXPECT_EQ(terms(r), X({{1, 1}, {2, 2}, {3, 2}}));
  annulcoef(&r);
  t_terms got;
  EXPECT_EQ(path(a, b, &got), "seq");
  EXPECT_EQ(got, X({{1, 1}, {2, 2}, {3, 2}}));
  t_par_always always;
  EXPECT_EQ(path(a, b, &got), "par");
  EXPECT_EQ(got, X({{1, 1}, {2, 2}, {3, 2}}));
  annulcoef(&a), annulcoef(&b);
  ctx.setTronc(nullptr);
  deltronc(&g);
}

// The arithmetic front door: under a truncation the product and the fused
// multiply-add take the truncated entries (the same terms as the truncated
// kernel), without one the full product; when the truncation holds the eps
// variable, both operands go through the eps rewriting first.
TEST_F(PolyMul, FrontDoorFollowsTheTruncation) {
  troncature g;
  cretronc_adr(&g, 3, x);
  const t_terms truncated = X({{1, 1}, {2, 2}, {3, 2}});
  const t_terms full = X({{1, 1}, {2, 2}, {3, 2}, {4, 1}});
  coef a = make(X({{0, 1}, {1, 1}, {2, 1}})), b = make(X({{1, 1}, {2, 1}}));
  for (const bool trunc : {false, true}) {
    ctx.setTronc(trunc ? &g : nullptr);
    coef r = zlk_mulcoef(a, 1, b, 1);
    EXPECT_FALSE(zlk_errorflag());
    EXPECT_EQ(terms(r), trunc ? truncated : full) << trunc;
    annulcoef(&r);
    coef acc = make(X({{0, 5}}));
    coef ca = a, cb = b;
    zlk_fmacoef_par(&ctx, &acc, ca, 1, cb, 1, 0);
    t_terms want = trunc ? truncated : full;
    want[{0, 0, 0, 0, 0}] += 5;
    EXPECT_EQ(terms(acc), want) << trunc;
    annulcoef(&acc);
  }
  ctx.setTronc(nullptr);
  deltronc(&g);

  // eps in the truncation: the operands and then the product go through the eps
  // rewritings; numbers of magnitude 1 carry no power of eps, so nothing drops.
  troncature ge;
  cretronc_adr(&ge, 2, y);
  t_variable* saved = ctx.getVareps();
  ctx.setVareps(y);
  ctx.setTronc(&ge);
  coef r = coef_zero();
  EXPECT_TRUE(quiet([&] { r = zlk_mulcoef(a, 1, b, 1); }));
  EXPECT_EQ(terms(r), full);
  annulcoef(&r);
  coef acc = make(X({{0, 5}}));
  coef ca = a, cb = b;
  EXPECT_TRUE(quiet([&] { zlk_fmacoef_par(&ctx, &acc, ca, 1, cb, 1, 0); }));
  t_terms want = full;
  want[{0, 0, 0, 0, 0}] += 5;
  EXPECT_EQ(terms(acc), want);
  annulcoef(&acc);
  ctx.setTronc(nullptr);
  ctx.setVareps(saved);
  deltronc(&ge);
  annulcoef(&a), annulcoef(&b);
}

// Random operands in x and y, x with negative degrees: the sequential and the
// parallel kernel agree with the schoolbook product, truncated or not, with
// product degrees dense (counted in a table) or spread far apart (sorted).
TEST_F(PolyMul, KernelsAgreeWithSchoolbook) {
  std::mt19937 g(3);
  troncature* T = static_cast<troncature*>(malloc(sizeof(troncature)));
  cretronc_adr(T, 12, y);
  addcell(T, x);
  t_par_always always;
  struct {
    int n, m;
    bool trunc;
    int spread;  // factor of the degrees of x
  } cases[] = {{40, 50, false, 1}, {41, 50, true, 1}, {30, 20, false, 3000}, {30, 20, true, 3000}};
  for (auto& k : cases) {
    // n and m distinct degrees of x in -6.., each with a few y terms
    auto operand = [&](int n) {
      t_terms m;
      std::vector<int> ds;
      for (int d = -6; (int)ds.size() < n; ++d)
        if (g() % 3) ds.push_back(d * k.spread);
      for (int d : ds)
        for (int j = 0; j < 3; ++j) m[{d, (int)(g() % 5), 0, 0, 0}] = (double)(1 + g() % 7);
      return m;
    };
    t_terms ma = operand(k.n), mb = operand(k.m);
    coef a = make(ma), b = make(mb);
    ASSERT_EQ(coef2poly(a).getlen(), k.n);
    if (k.trunc) ctx.setTronc(T);
    t_terms want = k.trunc ? product(ma, mb, {0, 1}, 12) : product(ma, mb);
    coef r = mul(a, b, 0);
    EXPECT_EQ(terms(r), want) << k.n << k.trunc;
    EXPECT_EQ(normal(r), "");
    t_terms got;
    EXPECT_EQ(path(a, b, &got), "par");
    EXPECT_EQ(got, want) << k.n << k.trunc;
    ctx.setTronc(nullptr);
    annulcoef(&r), annulcoef(&a), annulcoef(&b);
  }
  annultronc(T);
}

// Random products under no, one, several and overlapping truncation groups:
// sequential, parallel on all workers and parallel on one worker give the
// same bits as the schoolbook product. Long univariate operands (past the
// stack arrays of the double kernel) are among them.
TEST_F(PolyMul, RandomCrossChecks) {
  std::mt19937 g(29);
  auto group = [&](std::vector<t_variable*> vs, int m) {
    auto* gr = static_cast<troncature*>(malloc(sizeof(troncature)));
    cretronc_adr(gr, m, vs.back());
    for (int i = (int)vs.size() - 2; i >= 0; --i) addcell(gr, vs[i]);
    return gr;
  };
  typedef std::vector<std::pair<std::vector<int>, int>> t_groups;  // variable indices, maximum
  struct {
    int na, nb, nv, dmax;
    t_groups groups;
  } cases[] = {
      {120, 90, 3, 6, {}},
      {120, 90, 3, 6, {{{0, 1}, 7}}},
      {120, 90, 3, 6, {{{0}, 5}, {{2}, 4}}},
      {120, 90, 3, 6, {{{0, 1}, 8}, {{1, 2}, 6}}},
      {150, 100, 4, 4, {{{0, 1, 2}, 9}, {{2, 3}, 5}, {{0}, 3}}},
      {900, 700, 1, 2000, {}},
      {900, 700, 1, 2000, {{{0}, 2500}}},
  };
  t_flat_off off;  // the flat kernel has its own checks
  for (auto& k : cases) {
    t_terms ma = random_terms(g, k.na, k.nv, 0, k.dmax), mb = random_terms(g, k.nb, k.nv, 0, k.dmax);
    troncature* T = nullptr;
    troncature** tail = &T;
    for (auto& [vs, m] : k.groups) {
      std::vector<t_variable*> v;
      for (int i : vs) v.push_back(vars[i].get());
      *tail = group(v, m);
      tail = &(*tail)->next;
    }
    t_terms want = product(ma, mb);
    for (auto it = want.begin(); it != want.end();) {
      bool keep = true;
      for (auto& [vs, m] : k.groups) {
        int tot = 0;
        for (int i : vs) tot += it->first[i];
        keep = keep && tot <= m;
      }
      it = keep ? std::next(it) : want.erase(it);
    }
    coef a = make(ma), b = make(mb);
    ctx.setTronc(T);
    std::vector<t_terms> got;
    for (int run = 0; run < 3; ++run) {
      t_par_always always;
      t_test_workers w(run == 2 ? 1 : VELTA_getmaxavailablecpu());
      coef r = mul(a, b, run != 0);
      EXPECT_EQ(normal(r), "");
      got.push_back(terms(r));
      annulcoef(&r);
    }
    ctx.setTronc(nullptr);
    EXPECT_EQ(got[0], want) << k.na << " " << k.groups.size();
    EXPECT_EQ(got[1], got[0]) << k.na << " " << k.groups.size();
    EXPECT_EQ(got[2], got[0]) << k.na << " " << k.groups.size();
    annulcoef(&a), annulcoef(&b);
    if (T) annultronc(T);
  }
}

// Dense products of doubles that are not integers, so that the order of each
// sum shows in its bits: sequential, parallel on every worker and on two give
// the bits of sums taken P's terms ascending, gaps in either operand and
// operands past the stack arrays and the stack accumulator included. Two
// levels (few outer degrees, so the inner products run in parallel too and
// add into terms already holding a sum) give the sequential bits.
TEST_F(PolyMul, DenseDoublesSameBitsOnEveryWorkerCount) {
  auto bits = [](const t_terms& m) {
    std::vector<std::pair<std::vector<int>, uint64_t>> r;
    for (auto& [e, v] : m) {
      uint64_t b;
      memcpy(&b, &v, sizeof b);
      r.push_back({e, b});
    }
    return r;
  };
  struct {
    int n, m, gapsp, gapsq;  // gaps: every degree kept with odds 1 - 1/gaps (0: none)
    bool twolevels;
  } cases[] = {{300, 200, 0, 0, false},   {2600, 2100, 0, 0, false}, {900, 700, 3, 0, false},
               {800, 1500, 0, 4, false},  {1, 5000, 0, 0, false},    {4000, 3, 0, 2, false},
               {1200, 1100, 0, 0, true},  {700, 900, 5, 3, true}};
  for (const unsigned seed : {20270102u, (unsigned)std::random_device{}()}) {
    std::mt19937 g(seed);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_int_distribution<int> scale(-30, 30);
    auto operand = [&](int len, int gaps, int outer) {
      std::vector<std::pair<int, double>> r;
      for (int d = -3; (int)r.size() < len; ++d)
        if (!gaps || g() % gaps) r.push_back({d, std::ldexp(unit(g), scale(g))});
      t_terms m;
      for (int o = 0; o < outer; ++o)
        for (auto [d, v] : r) m[{o, d, 0, 0, 0}] = v * (o + 1) + (double)o / 3;
      return std::make_pair(r, m);
    };
    for (auto& k : cases) {
      const int outer = k.twolevels ? 2 : 1;
      auto [pr, pm] = operand(k.n, k.gapsp, outer);
      auto [qr, qm] = operand(k.m, k.gapsq, outer);
      coef a = make(pm), b = make(qm);
      std::vector<t_terms> got;
      for (int run = 0; run < 3; ++run) {
        std::optional<t_par_always> always;
        if (run) always.emplace();
        t_test_workers w(run == 2 ? 2 : VELTA_getmaxavailablecpu());
        t_flat_off off;
        coef r = mul(a, b, run != 0);
        EXPECT_EQ(normal(r), "");
        got.push_back(terms(r));
        annulcoef(&r);
      }
      const std::string where = "seed " + std::to_string(seed) + " case " + std::to_string(&k - cases);
      if (!k.twolevels) {
        std::map<int, double> sums;  // each degree's sum, P's terms ascending
        for (auto [dp, vp] : pr)
          for (auto [dq, vq] : qr) sums[dp + dq] += vp * vq;
        t_terms want;
        for (auto [d, v] : sums)
          if (v != 0.0) want[{0, d, 0, 0, 0}] = v;
        EXPECT_EQ(bits(got[0]), bits(want)) << where;
      }
      EXPECT_EQ(bits(got[1]), bits(got[0])) << where;
      EXPECT_EQ(bits(got[2]), bits(got[0])) << where;
      annulcoef(&a), annulcoef(&b);
    }
  }
}

// Accumulation into a number keeps it in the degree-0 term; into a polynomial
// in an outer variable the product lands in its degree-0 coefficient.
// Work below the cut-off stays on the caller, every worker taking jobs:
// small sums, products by a number, products and powers give the workers no
// job; with the cut-off at zero the same operations do.
TEST_F(PolyMul, SmallWorkStaysOnTheCaller) {
  t_test_workers all(VELTA_getmaxavailablecpu());
  // the session's worker count, which the power asks of the context
  struct t_cpus {
    int saved = zlk_get_gcpu();
    t_cpus() { zlk_set_gcpu(4); }
    ~t_cpus() { zlk_set_gcpu(saved); }
  } cpus;
  // 1+x+x^2 (the power of 1+x takes the recurrence, which makes no product)
  const t_terms m = X({{0, 1}, {1, 1}, {2, 1}});
  struct {
    const char* what;
    coef (*op)(t_cctx*, coef*, coef*);
  } cases[] = {
      {"sum", [](t_cctx* c, coef* a, coef* b) { return poly_add(c, a, 1, b, 1, 1); }},
      {"by a number",
       [](t_cctx* c, coef* a, coef*) {
         coef k = dbl(3);
         return Jmulpoly_cst(c, a, 1, &k, 0, 1);
       }},
      {"product", [](t_cctx* c, coef* a, coef* b) { return Jmulpoly_poly(c, a, 1, b, 1, 1); }},
      {"power",
       [](t_cctx*, coef* a, coef*) {
         coef base = copycoef(*a), n = dbl(3);
         return coef_rec(n).exponentiation(&base, &n);
       }},
  };
  for (bool always : {false, true}) {
    for (auto& k : cases) {
      std::optional<t_par_always> cut;
      if (always) cut.emplace();
      coef a = make(m), b = make(m);
      const long before = g_zlk_polygroup_parallel.load();
      coef r = k.op(&ctx, &a, &b);
      EXPECT_EQ(g_zlk_polygroup_parallel.load() > before, always) << k.what;
      EXPECT_FALSE(zlk_iszero(r)) << k.what;
      annulcoef(&r), annulcoef(&a), annulcoef(&b);
    }
  }
}

TEST_F(PolyMul, AccumulateIntoDestinations) {
  t_terms ma = {{{0, 1, 0, 0, 0}, 2}, {{0, 2, 0, 0, 0}, 1}}, mb = {{{0, 1, 0, 0, 0}, -1}, {{0, 0, 0, 0, 0}, 3}};
  t_terms mab = product(ma, mb);
  struct {
    t_terms dest;
  } cases[] = {{{{{0, 0, 0, 0, 0}, 7}}}, {{{{2, 0, 0, 0, 0}, 1}, {{0, 0, 0, 0, 0}, 1}}}, {{}}, {{{{0, 0, 1, 0, 0}, 5}}}};
  for (int par = 0; par <= 1; ++par)
    for (auto& k : cases) {
      coef d = make(k.dest), a = make(ma), b = make(mb);
      fmaccnotr_polypoly(&ctx, &d, a, 0, b, 0, par);
      t_terms want = k.dest;
      for (auto& [e, v] : mab) want[e] += v;
      for (auto it = want.begin(); it != want.end();) it = it->second == 0 ? want.erase(it) : std::next(it);
      EXPECT_EQ(terms(d), want);
      EXPECT_EQ(normal(d), "");
      annulcoef(&d);
    }
}

// Products in different variables go through the constant kernels.
TEST_F(PolyMul, IndependentFactors) {
  t_terms ma = {{{1, 0, 0, 0, 0}, 2}, {{3, 0, 0, 0, 0}, 1}}, mb = {{{0, 0, 1, 0, 0}, -1}, {{0, 0, 2, 0, 0}, 3}};
  for (int par = 0; par <= 1; ++par) {
    coef a = make(ma), b = make(mb);
    coef r = mul(b, a, par);
    EXPECT_EQ(terms(r), product(ma, mb));
    EXPECT_EQ(normal(r), "");
    annulcoef(&r), annulcoef(&a), annulcoef(&b);
  }
}

uint64_t binom(int n, int k) {
  uint64_t r = 1;
  for (int i = 1; i <= k; ++i) r = r * (n - k + i) / i;
  return r;
}

// Parallel only above 1,500,000 pairs of numbers, whether the descriptor
// counted the terms or the kernel counts them, on the list and the flattened
// kernels, with all workers or one; every path gives the exact product.
TEST_F(PolyMul, ThresholdAndExactness) {
  struct {
    int n;
    bool counted;
    const char* path;
  } cases[] = {{10, true, "seq"}, {12, true, "par"}, {10, false, "seq"}, {12, false, "par"}};
  for (auto& k : cases) {
    coef p = power_sum(k.n);
    if (k.counted) coef2poly(p).settotalterm(coeffs_count(&p));
    EXPECT_EQ(coeffs_count(&p), binom(k.n + 4, 4));
    t_terms par, seq;
    coef r = mul(p, p, 0);
    seq = terms(r);
    annulcoef(&r);
    for (const bool flat : {false, true}) {
      EXPECT_EQ(path(p, p, &par, flat), k.path) << k.n << " " << flat;
      EXPECT_EQ(par, seq);
      t_test_workers one(1);
      EXPECT_EQ(path(p, p, &par, flat), k.path) << k.n << " " << flat;
      EXPECT_EQ(par, seq);
    }
    const int M = 2 * k.n;
    ASSERT_EQ(seq.size(), binom(M + 4, 4));
    for (auto& [e, v] : seq) {
      int rest = M;
      uint64_t c = 1;
      for (int i = 0; i < 4; ++i) c *= binom(rest, e[i]), rest -= e[i];
      ASSERT_EQ(v, (double)c);
    }
    annulcoef(&p);
  }
}

// Products whose numbers are all doubles take the flattened kernel: it agrees
// with the schoolbook product, accumulates into any destination, and gives the
// same bits sequentially, in parallel and on one worker, also for values that
// are not integers, and for negative degrees of inner variables (Laurent
// series, angles' exponentials), whose boxes are shifted.
TEST_F(PolyMul, FlatKernel) {
  std::mt19937 g(11);
  struct {
    int na, nb, nv, dmax;
    uint64_t box;  // entries of the dense sums: the smaller, the more variables form the chunks
    int shift;             // added to every degree of x (negative degrees of the main variable)
    std::vector<int> dropa;  // variables absent from a
    t_terms dest;
    bool fractional;
    bool inner_negative;  // b's degrees of the last variable, and a's of the second, below 0
  } cases[] = {
      {300, 200, 3, 6, 1 << 18, 0, {}, {}, false, false},
      {300, 200, 3, 6, 64, 0, {}, {}, false, false},
      {150, 150, 5, 3, 1 << 18, -3, {1}, {}, false, false},
      {150, 150, 5, 2, 100, -3, {1}, {}, false, false},
      {100, 300, 4, 6, 1 << 18, 2, {0}, {{{0, 0, 0, 0, 0}, 4}}, false, false},
      {200, 120, 4, 6, 2000, -1, {2, 3}, {{{1, 2, 0, 0, 0}, 5}, {{9, 0, 0, 0, 1}, -2}}, false, false},
      {250, 250, 5, 6, 1 << 18, 0, {}, {}, true, false},
      {250, 250, 5, 6, 200, 0, {}, {}, true, false},
      {100, 100, 3, 6, 1 << 18, 0, {}, {}, false, true},
      {200, 150, 4, 6, 40, -2, {}, {{{0, -3, 0, -7, 0}, 2}}, true, true},
      {150, 150, 5, 4, 1 << 18, 0, {2}, {}, false, true},
  };
  for (auto& k : cases) {
    t_terms ma = random_terms(g, k.na, k.nv, 0, k.dmax), mb = random_terms(g, k.nb, k.nv, 0, k.dmax);
    auto adjust = [&](t_terms m, bool isa) {
      t_terms r;
      for (auto [ec, v] : m) {
        std::vector<int> e = ec;
        if (isa)
          for (int i : k.dropa) e[i] = 0;
        e[0] += k.shift;
        if (k.inner_negative && !isa) e[k.nv - 1] -= 7;
        if (k.inner_negative && isa) e[1] -= 3;
        r[e] += k.fractional ? v / 7.0 : v;
      }
      return r;
    };
    ma = adjust(ma, true), mb = adjust(mb, false);
    coef a = make(ma), b = make(mb);
    t_terms want = product(ma, mb);
    for (auto& [e, v] : k.dest) want[e] += v;
    std::vector<t_terms> got;
    g_zlk_polymul_flatbox = k.box;
    for (int workers : {0, 1, VELTA_getmaxavailablecpu()}) {
      t_test_workers w(workers ? workers : VELTA_getmaxavailablecpu());
      std::optional<t_par_always> always;  // the jobs, however small the product
      if (workers) always.emplace();
      g_zlk_polymul_paths.reset();
      const long groups = g_zlk_polygroup_parallel.load();
      coef d = make(k.dest);
      fmaccnotr_polypoly(&ctx, &d, a, 1, b, 1, workers != 0);
      EXPECT_EQ(g_zlk_polymul_paths.flat, 1) << k.na;
      if (workers > 1) {
        EXPECT_GT(g_zlk_polygroup_parallel.load(), groups) << k.na;
      }
      EXPECT_EQ(normal(d), "");
      got.push_back(terms(d));
      annulcoef(&d);
    }
    g_zlk_polymul_flatbox = uint64_t(1) << 18;
    EXPECT_EQ(got[1], got[0]) << k.na;
    EXPECT_EQ(got[2], got[0]) << k.na;
    if (!k.fractional) {
      EXPECT_EQ(got[0], want) << k.na;
    } else {
      t_terms all = want;
      for (auto& [e, v] : got[0]) all[e];
      for (auto& [e, v] : all) EXPECT_NEAR(got[0][e], v, 1e-9 * (1 + std::abs(v)));
    }
    annulcoef(&a), annulcoef(&b);
  }
}

// A large series is freed by the workers when more than one takes jobs, in
// runs of terms of its second level (its first, for one level): every node
// goes (the leak checker sees any left) and a copy made before is untouched.
// A series whose descriptor counted its numbers is judged by them, times its
// levels, before anything is walked: four levels of 3000 terms are fewer
// nodes than their degrees allow.
TEST_F(PolyMul, LargeSeriesFreedByTheWorkers) {
  std::mt19937 g(21);
  const int all = VELTA_getmaxavailablecpu();
  const struct {
    int n, nv, dmax;
    uint64_t parnodes;
    int workers;
    bool parallel;
    bool past = false;   // parnodes: beyond the nodes of a series of one level
    bool known = false;  // the series holds its descriptor's count of numbers
  } cases[] = {
      {3000, 3, 30, 64, all, true},      // runs of terms of the second level
      {3000, 4, 12, 64, all, true},      // four levels, judged from the degrees
      {2000, 1, 5000, 64, all, true},    // one level: runs of the list itself
      {3000, 3, 30, 64, 1, false},       // one worker: freed here
      {40, 3, 30, 1000, all, false},     // small: freed here
      {2000, 1, 5000, 0, all, true, true},   // just as many nodes as the threshold
      {2000, 1, 5000, 1, all, false, true},  // one short
      {3000, 4, 12, 16000, all, true},                // judged from the degrees
      {3000, 4, 12, 16000, all, false, false, true},  // 3000 numbers on 4 levels
      {3000, 3, 30, 64, all, true, false, true},      // counted, and still many
      {2000, 1, 5000, 0, all, true, true, true},      // counted: as many as the threshold
  };
  for (const auto& k : cases) {
    coef a = make(random_terms(g, k.n, k.nv, 0, k.dmax));
    coef copy = copycoef(a);
    const t_terms want = terms(a);
    if (k.known) coef2poly(a).settotalterm((uint32_t)want.size());
    t_test_workers w(k.workers);
    g_zlk_polyfree_parnodes = k.past ? want.size() + k.parnodes : k.parnodes;
    const uint64_t before = g_zlk_polyfree_parallel.load();
    annulcoef(&a);
    g_zlk_polyfree_parnodes = ZLK_POLYFREE_PARNODES;
    EXPECT_EQ(g_zlk_polyfree_parallel.load() - before, k.parallel && all > 1 ? 1u : 0u) << k.n << " " << k.nv;
    EXPECT_EQ(terms(copy), want);
    annulcoef(&copy);
  }
}

// A series whose descriptor counted its numbers is judged by its levels down
// the first terms that have a list below them: a first term of x alone (a
// bare number, as the least power of an angle's exponential in a Poisson
// product) hides none of the levels of the terms after it. The cube of x, y
// and z in 0 .. 12 is 2,197 numbers on three levels.
TEST_F(PolyMul, SeriesFreedByTheWorkersWhateverItsFirstTerm) {
  const int all = VELTA_getmaxavailablecpu();
  const struct {
    bool bare;  // x^-1 alone before the cube
    uint64_t parnodes;
    int workers;
    bool parallel;
  } cases[] = {
      {false, 2300, all, true},  // three levels: 6,591 of the threshold's 2,300
      {true, 2300, all, true},   // the same levels after a bare number
      {true, 2300, 1, false},    // one worker: freed here
      {true, 8000, all, false},  // more than the numbers on three levels
  };
  for (const auto& k : cases) {
    t_terms m;
    for (int i = 0; i <= 12; ++i)
      for (int j = 0; j <= 12; ++j)
        for (int l = 0; l <= 12; ++l) m[{i, j, l, 0, 0}] = 1 + i + 2 * j + 3 * l;
    if (k.bare) m[{-1, 0, 0, 0, 0}] = 5;
    coef a = make(m);
    ASSERT_EQ(coef2poly(a).getrootterm()->c.flag == BH_POLY, !k.bare);
    coef copy = copycoef(a);
    coef2poly(a).settotalterm((uint32_t)m.size());
    t_test_workers w(k.workers);
    g_zlk_polyfree_parnodes = k.parnodes;
    const uint64_t before = g_zlk_polyfree_parallel.load();
    annulcoef(&a);
    g_zlk_polyfree_parnodes = ZLK_POLYFREE_PARNODES;
    EXPECT_EQ(g_zlk_polyfree_parallel.load() - before, k.parallel && all > 1 ? 1u : 0u)
        << k.bare << " " << k.parnodes << " " << k.workers;
    EXPECT_EQ(terms(copy), m);
    annulcoef(&copy);
  }
}

// At the default threshold the square of f = (1+x+y+z+t)^10, 10,626 numbers
// on 4 levels, fewer than half the threshold, is freed where it is whatever
// the workers, without a walk of its nodes to judge it; that of
// (1+x+y+z+t)^15, 46,376 numbers, is judged and goes to them.
TEST_F(PolyMul, DefaultThresholdFreesSmallSeriesHere) {
  const int all = VELTA_getmaxavailablecpu();
  for (const auto& [n, parallel] : {std::pair{10, false}, std::pair{15, true}}) {
    coef f = power_sum(n);
    coef a = Jmulpoly_poly(&ctx, &f, 1, &f, 1, 0);
    annulcoef(&f);
    coef copy = copycoef(a);
    const t_terms want = terms(a);
    coef2poly(a).settotalterm((uint32_t)want.size());
    t_test_workers w(all);
    const uint64_t before = g_zlk_polyfree_parallel.load(), judged = g_zlk_polyfree_judged.load();
    annulcoef(&a);
    EXPECT_EQ(g_zlk_polyfree_parallel.load() - before, parallel && all > 1 ? 1u : 0u) << n;
    EXPECT_EQ(g_zlk_polyfree_judged.load() - judged, parallel && all > 1 ? 1u : 0u) << n;
    EXPECT_EQ(terms(copy), want);
    annulcoef(&copy);
  }
}

// Products whose exponents reach the ends of the 32-bit range, on every kernel:
// the exact product when no pair of terms sums an exponent out of the range,
// error 705 otherwise; never a wrapped exponent.
TEST_F(PolyMul, ExponentLimitsOnEveryKernel) {
  std::mt19937 g(705);
  const std::vector<std::vector<int>> pools = {
      {0, 1, 2, 1073741823, 1073741824, 1073741825},                        // sums around 2^31
      {0, 1, INT_MAX - 2, INT_MAX - 1, INT_MAX},                            // the top
      {-1, 0, INT_MIN + 1, INT_MIN, -1073741824, -1073741825},              // the bottom
      {INT_MIN, INT_MAX, 0, 3, -3},                                         // both ends
      {0, 5, 1073741819, 1073741820, 1073741821, 1073741822, 1073741823},  // in range
  };
  int overflows = 0, exact = 0;
  for (int round = 0; round < 250; ++round) {
    const std::vector<int>& pool = pools[round % pools.size()];
    const int nv = 1 + round % 3;
    std::uniform_int_distribution<size_t> pick(0, pool.size() - 1);
    std::uniform_int_distribution<int> val(1, 9), len(1, 4);
    auto draw = [&](int n) {  // n terms, none of them a constant: both factors are polynomials
      t_terms m;
      while ((int)m.size() < n) {
        std::vector<int> e(nvar(), 0);
        for (int i = 0; i < nv; ++i) e[i] = pool[pick(g)];
        if (e != std::vector<int>(nvar(), 0)) m[e] = val(g);
      }
      return m;
    };
    const t_terms ma = draw(len(g)), mb = draw(len(g));
    bool overflow = false;
    for (auto& [ea, va] : ma)
      for (auto& [eb, vb] : mb)
        for (int i = 0; i < nvar(); ++i) {
          const int64_t s = int64_t(ea[i]) + eb[i];
          overflow = overflow || s < INT32_MIN || s > INT32_MAX;
        }
    const t_terms want = overflow ? t_terms{} : product(ma, mb);
    (overflow ? overflows : exact) += 1;
    coef a = make(ma), b = make(mb);
    for (const char* path : {"lists", "jobs", "flat"}) {
      std::unique_ptr<t_flat_off> off(path[0] != 'f' ? new t_flat_off : nullptr);
      std::unique_ptr<t_par_always> always(path[0] == 'j' ? new t_par_always : nullptr);
      zlk_seterrorflag(0);
      coef r = mul(a, b, path[0] == 'j');
      if (overflow) {
        EXPECT_EQ(zlk_errorflag(), 1) << path << " round " << round;
      } else {
        EXPECT_EQ(zlk_errorflag(), 0) << path << " round " << round;
        EXPECT_EQ(terms(r), want) << path << " round " << round;
        EXPECT_EQ(normal(r), "") << path << " round " << round;
      }
      annulcoef(&r);
    }
    zlk_seterrorflag(0);
    annulcoef(&a), annulcoef(&b);
  }
  // both outcomes were drawn often enough to mean something
  EXPECT_GT(overflows, 50);
  EXPECT_GT(exact, 50);
}

}  // namespace
