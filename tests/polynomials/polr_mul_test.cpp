// Products of numeric polynomials over one variable, by numbers, and their
// integer powers by the recurrence, on the containers: the cases that show the
// range, the kept zero cells, the keep flags and the precision of new cells;
// random products of every pair of the exact and double family, dense against
// sparse against a schoolbook sum over integers; long leaves of several
// lengths, first and repeated products; random powers against repeated
// products.
#include <gtest/gtest.h>
#include <mpfr.h>
#include <cmath>
#include <map>
#include <random>
#include <vector>
#include "polynomials/polr_mul.h"
#include "polynomials/polr_mulcst.h"
#include "polynomials/polr_power.h"
#include "polynomials/polr_fmacc_testing.h"
#include "polynomials/polr_testing.h"
#include "runtime/errors/errors.h"

namespace {

// ---- small integer values in and out of every number type ----
template <class T>
void put(T& c, long v) {
  polr_zero(c);
  if constexpr (std::is_same_v<T, double>) c = (double)v;
  else if constexpr (std::is_same_v<T, complexe>) c = complexe{(double)v, 0.0};
  else if constexpr (std::is_same_v<T, __mpz_struct[1]>) mpz_set_si(c, v);
  else if constexpr (std::is_same_v<T, __mpq_struct[1]>) mpq_set_si(c, v, 1);
  else if constexpr (std::is_same_v<T, t_zintmp>) mpz_set_si(c.re, v);
  else if constexpr (std::is_same_v<T, t_zratmp>) mpq_set_si(c.re, v, 1);
  else if constexpr (std::is_same_v<T, __mpfr_struct[1]>) mpfr_set_si(c, v, MPFR_RNDN);
}
template <class T>
long get(const T& c) {
  if constexpr (std::is_same_v<T, double>) return (long)c;
  else if constexpr (std::is_same_v<T, complexe>) return (long)c.re;
  else if constexpr (std::is_same_v<T, __mpz_struct[1]>) return mpz_get_si(c);
  else if constexpr (std::is_same_v<T, __mpq_struct[1]>) return (long)mpq_get_d(c);
  else if constexpr (std::is_same_v<T, t_zintmp>) return mpz_get_si(c.re);
  else if constexpr (std::is_same_v<T, t_zratmp>) return (long)mpq_get_d(c.re);
  else if constexpr (std::is_same_v<T, __mpfr_struct[1]>) return mpfr_get_si(c, MPFR_RNDN);
}
// A dense polynomial over [dmin, dmin + n - 1].
template <class P>
P dense(t_variable* v, int dmin, const std::vector<long>& vals) {
  P p;
  p.init_set(v, dmin, dmin + (int)vals.size() - 1);
  for (size_t i = 0; i < vals.size(); ++i) put(*p.getcoef(dmin + (int)i), vals[i]);
  return p;
}
template <class P>
t_dense values(const P& p) {
  t_dense d{p.getdegreemin(), p.getdegreemax(), {}};
  for (auto it = p.getiter(); it.end(); it.next()) d.v.push_back(get(*it.getcoef()));
  return d;
}
// A sparse polynomial of the (degree, value) terms, ascending.
template <class P>
P sparse(t_variable* v, const std::vector<std::pair<int, long>>& terms) {
  P p;
  p.init_set(v, terms.empty() ? 0 : terms.back().first, (uint32_t)terms.size());
  typename P::node_t* last = nullptr;
  for (auto& [d, c] : terms) {
    last = p.insertnext(d, last);
    put(last->c, c);
  }
  return p;
}
template <class P>
std::vector<std::pair<int, long>> terms(const P& p) {
  std::vector<std::pair<int, long>> t;
  for (auto it = p.getiter(); it.end(); it.next()) t.push_back({it.getdegree(), get(*it.getcoef())});
  return t;
}
template <class P>
bool empty_dense(const P& p) {
  return !p.getvar() && !p.getarray() && p.getdegreemin() == -1 && p.getdegreemax() == -2;
}

class PolrMul : public PolrTest {};

TEST_F(PolrMul, DenseRangesAndKeptZeroCells) {
  const struct {
    int da;
    std::vector<long> a;
    int db;
    std::vector<long> b;
    t_dense want;
  } cases[] = {
      {2, {3}, 3, {5}, {5, 5, {15}}},                                  // one cell each
      {-1, {1, 2, 3}, -2, {1, 1, 1}, {-3, 1, {1, 3, 6, 5, 3}}},        // negative degrees add
      {0, {1, 1}, 0, {1, -1}, {0, 2, {1, 0, -1}}},                     // the middle zero stays
      {0, {2, 0, 0, 1}, 1, {1, 0, 0}, {1, 6, {2, 0, 0, 1, 0, 0}}},     // zero end cells stay
  };
  for (auto& c : cases) {
    auto a = dense<t_polrdintmp>(x, c.da, c.a), b = dense<t_polrdintmp>(x, c.db, c.b);
    t_polrdintmp r;
    polr_mul_polr_same(r, a, 0, b, 0, 0);
    EXPECT_EQ(values(r), c.want);
    EXPECT_EQ(r.getvar(), x);
    EXPECT_TRUE(empty_dense(a) && empty_dense(b));
    r.clear();
    // the double class and a mixed pair give the same cells
    auto ad = dense<t_polrddbl>(x, c.da, c.a);
    auto bq = dense<t_polrdratmp>(x, c.db, c.b);
    t_polrddbl rd;
    polr_mul_polr_same(rd, ad, 1, bq, 1, 1);
    EXPECT_EQ(values(rd), c.want);
    ad.clear(), bq.clear(), rd.clear();
  }
}

TEST_F(PolrMul, KeepFlagsSquaresAndParallelFlag) {
  auto a = dense<t_polrdintmp>(x, 0, {1, 2, 3}), b = dense<t_polrdintmp>(x, 1, {4, 5});
  t_polrdintmp r1, r2;
  polr_mul_polr_same(r1, a, 1, b, 1, 0);
  polr_mul_polr_same(r2, a, 1, b, 0, 1);
  EXPECT_EQ(values(r1), values(r2));
  EXPECT_EQ(values(a), (t_dense{0, 2, {1, 2, 3}}));
  EXPECT_TRUE(empty_dense(b));
  // one object on both sides, both handed over: the full square, cleared once
  t_polrdintmp sq;
  polr_mul_polr_same(sq, a, 0, a, 0, 0);
  EXPECT_EQ(values(sq), (t_dense{0, 4, {1, 4, 10, 12, 9}}));
  EXPECT_TRUE(empty_dense(a));
  auto s = sparse<t_polrsintmp>(x, {{0, 1}, {3, 2}});
  t_polrsintmp ss;
  polr_mul_polr_same(ss, s, 0, s, 0, 1);
  EXPECT_EQ(terms(ss), (std::vector<std::pair<int, long>>{{0, 1}, {3, 4}, {6, 4}}));
  EXPECT_FALSE(s.getvar() || s.getrootterm());
  r1.clear(), r2.clear(), sq.clear(), ss.clear();
}

TEST_F(PolrMul, SparseNodesAndHighestDegree) {
  using T = std::vector<std::pair<int, long>>;
  const struct {
    T a, b, want;
    int dmax;
  } cases[] = {
      {{{2, 1}, {5, 1}}, {{3, 1}}, {{5, 1}, {8, 1}}, 8},
      {{{0, 1}, {1, 1}}, {{0, 1}, {1, -1}}, {{0, 1}, {2, -1}}, 2},  // no node at degree 1
      {{{-3, 2}}, {{7, 3}}, {{4, 6}}, 4},
      {{{0, 1}, {1, 1}}, {{0, 1}, {1, -1}, {2, 1}, {3, -1}}, {{0, 1}, {4, -1}}, 4},
  };
  for (auto& c : cases) {
    auto a = sparse<t_polrsintmp>(x, c.a), b = sparse<t_polrsintmp>(x, c.b);
    t_polrsintmp r;
    polr_mul_polr_same(r, a, 0, b, 1, 0);
    EXPECT_EQ(terms(r), c.want);
    EXPECT_EQ(r.getdegreemax(), c.dmax);
    EXPECT_FALSE(a.getvar() || a.getrootterm());
    EXPECT_EQ(a.getdegreemax(), -2);
    EXPECT_EQ(terms(b), c.b);
    r.clear(), b.clear();
  }
}

TEST_F(PolrMul, NewMpfrCellsTakeTheContextPrecision) {
  ctx.setMpfrBitPrecision(64);
  t_polrdfpmp a, b;
  a.init_set(x, 0, 1);
  b.init_set(x, 0, 0);
  for (auto* c : {a.getcoef(0), a.getcoef(1), b.getcoef(0)}) {
    mpfr_init2(*c, 100);
    mpfr_set_si(*c, 3, MPFR_RNDN);
  }
  t_polrdfpmp r;
  polr_mul_polr_same(r, a, 1, b, 1, 0);
  for (auto it = r.getiter(); it.end(); it.next()) {
    EXPECT_EQ(mpfr_get_prec(*it.getcoef()), 64);
    EXPECT_EQ(mpfr_get_si(*it.getcoef(), MPFR_RNDN), 9);
  }
  // by a number: kept, the new cells take the context's precision; handed
  // over, each cell keeps its own
  t_polrdfpmp k, h;
  polr_mul_polr_cst_same(k, a, 1, *b.getcoef(0), 1);
  EXPECT_EQ(mpfr_get_prec(*k.getcoef(1)), 64);
  polr_mul_polr_cst_same(h, a, 0, *b.getcoef(0), 1);
  EXPECT_EQ(mpfr_get_prec(*h.getcoef(1)), 100);
  EXPECT_EQ(mpfr_get_si(*h.getcoef(1), MPFR_RNDN), 9);
  r.clear(), b.clear(), k.clear(), h.clear();
}

TEST_F(PolrMul, DegreeSumsPast32BitsAreError705) {
  auto a = dense<t_polrdintmp>(x, 2000000000, {1}), b = dense<t_polrdintmp>(x, 2000000000, {1});
  t_polrdintmp r;
  zlk_seterrorflag(0);
  polr_mul_polr_same(r, a, 0, b, 1, 0);
  EXPECT_TRUE(zlk_errorflag());
  EXPECT_TRUE(empty_dense(r) && empty_dense(a));
  zlk_seterrorflag(0);
  b.clear();
  auto s = sparse<t_polrsintmp>(x, {{-2000000000, 1}}), u = sparse<t_polrsintmp>(x, {{-2000000000, 1}});
  t_polrsintmp rs;
  polr_mul_polr_same(rs, s, 0, u, 0, 0);
  EXPECT_TRUE(zlk_errorflag());
  EXPECT_FALSE(rs.getrootterm() || s.getrootterm() || u.getrootterm());
  zlk_seterrorflag(0);
}

TEST_F(PolrMul, ByNumbersKeepEveryDegree) {
  // 3 times 2x + 5x^3 over [1, 3]: the zero cell of degree 2 stays
  auto p = dense<t_polrdintmp>(x, 1, {2, 0, 5});
  t_intmpcell three;
  allocate(three);
  mpz_set_si(*three, 3);
  t_polrdintmp r;
  polr_mul_polr_cst_same(r, p, 1, three, 1);
  EXPECT_EQ(values(r), (t_dense{1, 3, {6, 0, 15}}));
  // GMP integers times the double 0.5: a double polynomial
  double half = 0.5;
  t_polrddbl rd;
  polr_mul_polr_cst_diff(rd, p, 0, half, 1);
  EXPECT_EQ(rd.getdegreemin(), 1);
  EXPECT_EQ(*rd.getcoef(1), 1.0);
  EXPECT_EQ(*rd.getcoef(3), 2.5);
  EXPECT_TRUE(empty_dense(p));
  // sparse: node count, highest degree and count word kept; the number
  // handed over is released
  auto s = sparse<t_polrsintmp>(x, {{1, 2}, {4, -1}});
  t_polrsintmp rs;
  polr_mul_polr_cst_same(rs, s, 1, three, 0);
  EXPECT_EQ(terms(rs), (std::vector<std::pair<int, long>>{{1, 6}, {4, -3}}));
  EXPECT_EQ(rs.getdegreemax(), 4);
  EXPECT_EQ(rs.gettotalterm(), 2u);
  r.clear(), rd.clear(), s.clear(), rs.clear();
}

// ---- random products of the exact and double family ----
typedef std::map<int, long> t_ref;
t_ref schoolbook(const t_ref& a, const t_ref& b) {
  t_ref r;
  for (auto& [i, u] : a)
    for (auto& [j, v] : b) r[i + j] += u * v;
  return r;
}
std::vector<std::pair<int, long>> nonzero(const t_ref& r) {
  std::vector<std::pair<int, long>> t;
  for (auto& [d, v] : r)
    if (v) t.push_back({d, v});
  return t;
}

template <class A, class B, class R>
void random_pair(t_variable* x, std::mt19937& g) {
  std::uniform_int_distribution<int> val(-4, 4), len(1, 12), start(-5, 5), gap(1, 3);
  for (int round = 0; round < 20; ++round) {
    std::vector<long> va(len(g)), vb(len(g));
    for (auto& v : va) v = val(g);
    for (auto& v : vb) v = val(g);
    va.front() = va.front() ? va.front() : 1;
    const int da = start(g), db = start(g);
    t_ref ra, rb;
    for (size_t i = 0; i < va.size(); ++i) ra[da + (int)i] = va[i];
    for (size_t i = 0; i < vb.size(); ++i) rb[db + (int)i] = vb[i];
    const t_ref want = schoolbook(ra, rb);
    auto a = dense<typename A::dense>(x, da, va);
    auto b = dense<typename B::dense>(x, db, vb);
    typename R::dense r;
    polr_mul_polr_same(r, a, 1, b, 1, 0);
    t_dense wd{da + db, da + db + (int)(va.size() + vb.size()) - 2, {}};
    for (int d = wd.dmin; d <= wd.dmax; ++d) wd.v.push_back(want.count(d) ? want.at(d) : 0);
    EXPECT_EQ(values(r), wd);
    a.clear(), b.clear(), r.clear();
    // sparse, with gaps and zero terms left out
    std::vector<std::pair<int, long>> ta, tb;
    int d = start(g);
    for (long v : va)
      if (v) ta.push_back({d, v}), d += gap(g);
    d = start(g);
    for (long v : vb)
      if (v) tb.push_back({d, v}), d += gap(g);
    if (ta.empty() || tb.empty()) continue;
    t_ref sa(ta.begin(), ta.end()), sb(tb.begin(), tb.end());
    auto pa = sparse<typename A::sparse>(x, ta);
    auto pb = sparse<typename B::sparse>(x, tb);
    typename R::sparse rs;
    polr_mul_polr_same(rs, pa, 0, pb, 0, 0);
    EXPECT_EQ(terms(rs), nonzero(schoolbook(sa, sb)));
    rs.clear();
  }
}
template <class D, class S>
struct t_forms {
  typedef D dense;
  typedef S sparse;
};
typedef t_forms<t_polrddbl, t_polrsdbl> Dbl;
typedef t_forms<t_polrdzdbl, t_polrszdbl> Zdbl;
typedef t_forms<t_polrdintmp, t_polrsintmp> Int;
typedef t_forms<t_polrdzintmp, t_polrszintmp> Zint;
typedef t_forms<t_polrdratmp, t_polrsratmp> Rat;
typedef t_forms<t_polrdzratmp, t_polrszratmp> Zrat;

TEST_F(PolrMul, RandomPairsOfTheFamilyAgreeWithTheSchoolbookSums) {
  std::mt19937 g(70);
  random_pair<Int, Int, Int>(x, g);
  random_pair<Dbl, Int, Dbl>(x, g);
  random_pair<Int, Rat, Rat>(x, g);
  random_pair<Zint, Rat, Zrat>(x, g);
  random_pair<Rat, Zdbl, Zdbl>(x, g);
  random_pair<Zrat, Zint, Zrat>(x, g);
  random_pair<Dbl, Dbl, Dbl>(x, g);
}

// ---- long exact leaves: first and repeated products of several lengths ----
// Integer, rational and integer-valued double leaves, dense and sparse, long
// enough for the transform products, at lengths in turn longer and shorter
// than the one before (the shortest first), each product made twice: every cell equals the
// schoolbook sum (the double cells too: their sums are exact in doubles).
template <class F>
void long_products(t_variable* x, std::mt19937& g, long most) {
  std::uniform_int_distribution<long> val(-most, most);
  for (int n : {600, 1500, 900, 1500}) {
    std::vector<long> va((size_t)n), vb((size_t)n + 37);
    for (auto& v : va) v = val(g);
    for (auto& v : vb) v = val(g);
    va.back() = vb.back() = 1;
    std::vector<long> want(va.size() + vb.size() - 1, 0);
    for (size_t i = 0; i < va.size(); ++i)
      for (size_t j = 0; j < vb.size(); ++j) want[i + j] += va[i] * vb[j];
    std::vector<std::pair<int, long>> ta, tb, tw;
    for (size_t i = 0; i < va.size(); ++i) ta.push_back({(int)i, va[i]});
    for (size_t i = 0; i < vb.size(); ++i) tb.push_back({(int)i, vb[i]});
    for (size_t i = 0; i < want.size(); ++i)
      if (want[i]) tw.push_back({(int)i, want[i]});
    for (int round = 0; round < 2; ++round) {
      auto a = dense<typename F::dense>(x, 0, va);
      auto b = dense<typename F::dense>(x, 0, vb);
      typename F::dense r;
      polr_mul_polr_same(r, a, 0, b, 0, 0);
      EXPECT_EQ(values(r).v, want) << "dense, length " << n << ", round " << round;
      r.clear();
      auto pa = sparse<typename F::sparse>(x, ta);
      auto pb = sparse<typename F::sparse>(x, tb);
      typename F::sparse rs;
      polr_mul_polr_same(rs, pa, 0, pb, 0, 0);
      EXPECT_EQ(terms(rs), tw) << "sparse, length " << n << ", round " << round;
      rs.clear();
    }
  }
}

TEST_F(PolrMul, LongExactLeavesFirstAndRepeatedAtEveryLength) {
  std::mt19937 g(141);
  // numbers of 10 bits (one piece per operand) and of 21 (two)
  long_products<Int>(x, g, 1000);
  long_products<Int>(x, g, 1 << 20);
  long_products<Rat>(x, g, 1000);
  long_products<Rat>(x, g, 1 << 20);
  long_products<Dbl>(x, g, 1000);
}

// ---- long double leaves: the transform product within the rows' bound ----
// Every cell of the dense and of the sparse product (consecutive degrees,
// below and above the sparse dispatch's array limit) against its exact sum:
// within m 2^-53 times its sum of magnitudes, m the shorter operand's length;
// the range, the variable and the keep flags as for short leaves.
TEST_F(PolrMul, LongDoubleLeavesStayWithinTheRowsBound) {
  std::mt19937_64 g(140);
  std::uniform_real_distribution<double> U(-1, 1);
  const struct {
    int na, nb, da, db;
  } cases[] = {{700, 900, -5, 3}, {1200, 1200, 0, 0}, {800, 600, -300, -2}};
  const double u = std::ldexp(1.0, -53);
  for (const auto& c : cases) {
    std::vector<double> va((size_t)c.na), vb((size_t)c.nb);
    for (double& v : va) v = U(g);
    for (double& v : vb) v = U(g) * std::pow(0.999, (double)(&v - vb.data()));
    const int n = c.na + c.nb - 1;
    std::vector<double> mag((size_t)n, 0.0);
    std::vector<__mpfr_struct> exact((size_t)n);
    mpfr_t t;
    mpfr_init2(t, 512);
    for (auto& e : exact) mpfr_init2(&e, 512), mpfr_set_zero(&e, 1);
    for (int i = 0; i < c.na; ++i)
      for (int j = 0; j < c.nb; ++j) {
        mpfr_set_d(t, va[i], MPFR_RNDN);
        mpfr_mul_d(t, t, vb[j], MPFR_RNDN);
        mpfr_add(&exact[i + j], &exact[i + j], t, MPFR_RNDN);
        mag[i + j] += std::fabs(va[i] * vb[j]);
      }
    const double m = std::min(c.na, c.nb);
    auto within = [&](int k, double got) {
      mpfr_sub_d(t, &exact[k], got, MPFR_RNDN);
      return std::fabs(mpfr_get_d(t, MPFR_RNDN)) <= m * u * mag[k];
    };
    t_polrddbl a, b, r;
    a.init_set(x, c.da, c.da + c.na - 1);
    b.init_set(x, c.db, c.db + c.nb - 1);
    for (int i = 0; i < c.na; ++i) *a.getcoef(c.da + i) = va[i];
    for (int i = 0; i < c.nb; ++i) *b.getcoef(c.db + i) = vb[i];
    polr_mul_polr_same(r, a, 1, b, 0, 1);
    ASSERT_EQ(r.getvar(), x);
    ASSERT_EQ(r.getdegreemin(), c.da + c.db);
    ASSERT_EQ(r.getdegreemax(), c.da + c.db + n - 1);
    for (int k = 0; k < n; ++k) EXPECT_TRUE(within(k, *r.getcoef(c.da + c.db + k))) << "dense cell " << k;
    EXPECT_TRUE(empty_dense(b));
    EXPECT_EQ(a.getlen(), c.na);
    t_polrsdbl sa, sb, rs;
    sa.init_set(x, c.da + c.na - 1, (uint32_t)c.na);
    sb.init_set(x, c.db + c.nb - 1, (uint32_t)c.nb);
    t_polrsdbl::node_t* last = nullptr;
    for (int i = 0; i < c.na; ++i) (last = sa.insertnext(c.da + i, last))->c = va[i];
    last = nullptr;
    for (int i = 0; i < c.nb; ++i) (last = sb.insertnext(c.db + i, last))->c = vb[i];
    polr_mul_polr_same(rs, sa, 0, sb, 0, 0);
    int k = 0;
    for (auto it = rs.getiter(); it.end(); it.next(), ++k) {
      ASSERT_EQ(it.getdegree(), c.da + c.db + k);
      EXPECT_TRUE(within(k, *it.getcoef())) << "sparse cell " << k;
    }
    EXPECT_EQ(k, n);
    EXPECT_FALSE(sa.getvar() || sa.getrootterm());
    a.clear(), r.clear(), rs.clear();
    for (auto& e : exact) mpfr_clear(&e);
    mpfr_clear(t);
  }
}

// ---- powers by the recurrence against repeated products ----
template <class P>
void power_against_products(t_variable* x, std::mt19937& g) {
  std::uniform_int_distribution<int> val(-3, 3), len(2, 6), start(-3, 3), expo(0, 7);
  for (int round = 0; round < 15; ++round) {
    std::vector<long> v(len(g));
    for (auto& c : v) c = val(g);
    v.front() = v.front() ? v.front() : 2;
    v.back() = v.back() ? v.back() : -1;
    auto p = dense<P>(x, start(g), v);
    const unsigned n = 2 + expo(g);
    P want;
    copy(want, p);
    for (unsigned i = 1; i < n; ++i) {
      P t;
      polr_mul_polr_same(t, want, 0, p, 1, 0);
      want.take(t);
    }
    P r;
    polrd_power_ui(r, p, n);
    EXPECT_EQ(values(r), values(want)) << "n " << n;
    // cut at a bound: the first cells of the whole power
    const int hi = (want.getdegreemin() + want.getdegreemax()) / 2;
    P rt;
    polrd_powertr_ui(rt, p, n, hi);
    t_dense cut = values(want);
    cut.dmax = hi;
    cut.v.resize(hi - cut.dmin + 1);
    EXPECT_EQ(values(rt), cut);
    p.clear(), want.clear(), r.clear(), rt.clear();
  }
}

TEST_F(PolrMul, RecurrencePowersEqualRepeatedProducts) {
  std::mt19937 g(7);
  power_against_products<t_polrdintmp>(x, g);
  power_against_products<t_polrdratmp>(x, g);
  power_against_products<t_polrdzintmp>(x, g);
  power_against_products<t_polrdzratmp>(x, g);
}

TEST_F(PolrMul, RecurrenceCases) {
  // (2 + x)^3 = 8 + 12x + 6x^2 + x^3; bound 0 keeps 8 alone
  auto p = dense<t_polrdintmp>(x, 0, {2, 1});
  t_polrdintmp r, r0, r3;
  polrd_power_ui(r, p, 3);
  EXPECT_EQ(values(r), (t_dense{0, 3, {8, 12, 6, 1}}));
  polrd_powertr_ui(r0, p, 3, 0);
  EXPECT_EQ(values(r0), (t_dense{0, 0, {8}}));
  // (1 + x^2)^2 with bound 3: the zero top cell stays
  auto q = dense<t_polrdintmp>(x, 0, {1, 0, 1});
  polrd_powertr_ui(r3, q, 2, 3);
  EXPECT_EQ(values(r3), (t_dense{0, 3, {1, 0, 2, 0}}));
  // (x^2 + x^3)^2 with bound 3: nothing
  auto s = dense<t_polrdintmp>(x, 2, {1, 1});
  t_polrdintmp e;
  polrd_powertr_ui(e, s, 2, 3);
  EXPECT_TRUE(empty_dense(e));
  p.clear(), r.clear(), r0.clear(), q.clear(), r3.clear(), s.clear();
  // bases of two cells of modulus 1, whole and cut, odd and even exponents
  t_polrdintmp b1, b2, b3;
  auto u = dense<t_polrdintmp>(x, 0, {1, -1});
  polrd_power_ui(b1, u, 5);
  EXPECT_EQ(values(b1), (t_dense{0, 5, {1, -5, 10, -10, 5, -1}}));
  auto w = dense<t_polrdintmp>(x, 1, {-1, 1});
  polrd_powertr_ui(b2, w, 4, 6);
  EXPECT_EQ(values(b2), (t_dense{4, 6, {1, -4, 6}}));
  auto h = dense<t_polrdintmp>(x, 0, {-1, -1});
  polrd_power_ui(b3, h, 3);
  EXPECT_EQ(values(b3), (t_dense{0, 3, {-1, -3, -3, -1}}));
  t_polrdratmp q1;
  auto hq = dense<t_polrdratmp>(x, -2, {-1, 1});
  polrd_power_ui(q1, hq, 7);
  EXPECT_EQ(values(q1), (t_dense{-14, -7, {-1, 7, -21, 35, -35, 21, -7, 1}}));
  u.clear(), w.clear(), h.clear(), hq.clear(), b1.clear(), b2.clear(), b3.clear(), q1.clear();
}

}  // namespace

// ---- truncated products ----
namespace {
class PolrMultr : public PolrTest {};

TEST_F(PolrMultr, DenseWindowOfTheTruncatedVariable) {
  const struct {
    int da;
    std::vector<long> a;
    int db;
    std::vector<long> b;
    int order;
    t_dense want;
  } cases[] = {
      // [2, 5] times [1, 3] at 6: degrees 3 to 6, the products above 6 not formed
      {2, {1, 1, 1, 1}, 1, {1, 1, 1}, 6, {3, 6, {1, 2, 3, 3}}},
      {0, {1, 1}, 0, {1, -1}, 1, {0, 0, {1}}},        // the cancelled top cell trimmed
      {0, {1, 1}, 0, {1, -1}, 2, {0, 2, {1, 0, -1}}},  // 1 - t^2
      {-2, {1, 0, 1}, -1, {1}, -2, {-3, -3, {1}}},     // (1/t^2 + 1)/t at -2
      {0, {2, 1}, 0, {3, 1}, 0, {0, 0, {6}}},
  };
  for (auto& c : cases) {
    auto a = dense<t_polrdintmp>(x, c.da, c.a), b = dense<t_polrdintmp>(x, c.db, c.b);
    t_trunc tr(ctx, x, c.order);
    t_polrdintmp r;
    polr_multr_polr_same(&ctx, r, a, 0, b, 1, tr.W.get(), 0);
    EXPECT_EQ(values(r), c.want);
    EXPECT_TRUE(empty_dense(a));
    // the double class and a mixed pair keep the same window
    auto ad = dense<t_polrddbl>(x, c.da, c.a);
    t_polrddbl rd;
    polr_multr_polr_same(&ctx, rd, ad, 1, b, 0, tr.W.get(), 0);
    EXPECT_EQ(values(rd), c.want);
    EXPECT_TRUE(empty_dense(b));
    r.clear(), ad.clear(), rd.clear();
  }
}

TEST_F(PolrMultr, EmptyWindowsLowestKeptDegreeAndUntruncatedVariables) {
  // a budget below the lowest product degree: empty, the operands released
  {
    auto a = dense<t_polrdintmp>(x, 3, {1, 2}), b = dense<t_polrdintmp>(x, 2, {1});
    t_trunc tr(ctx, x, 4);
    t_polrdintmp r;
    polr_multr_polr_same(&ctx, r, a, 0, b, 0, tr.W.get(), 0);
    EXPECT_TRUE(empty_dense(r) && empty_dense(a) && empty_dense(b));
  }
  // lowest degrees -20000 and -15000: nothing below the lowest kept degree
  {
    auto a = dense<t_polrdintmp>(x, -20000, std::vector<long>(20001, 1));
    auto b = dense<t_polrdintmp>(x, -15000, std::vector<long>(3, 1));
    t_trunc tr(ctx, x, -29998);
    t_polrdintmp r;
    polr_multr_polr_same(&ctx, r, a, 0, b, 0, tr.W.get(), 0);
    EXPECT_EQ(r.getdegreemin(), x->gettrdegmin());
    EXPECT_EQ(values(r), (t_dense{-30000, -29998, {3, 3, 3}}));
    r.clear();
  }
  // another variable truncated: y's product whole, zero end cells kept
  {
    auto a = dense<t_polrdintmp>(x, 0, {1, 1}), b = dense<t_polrdintmp>(x, 0, {1, -1, 0});
    t_trunc tr(ctx, y, 0);
    t_polrdintmp r;
    polr_multr_polr_same(&ctx, r, a, 1, b, 1, tr.W.get(), 0);
    EXPECT_EQ(values(r), (t_dense{0, 3, {1, 0, -1, 0}}));
    a.clear(), b.clear(), r.clear();
  }
}

TEST_F(PolrMultr, SparseTruncatedProducts) {
  using T = std::vector<std::pair<int, long>>;
  auto a = sparse<t_polrsintmp>(x, {{3, 1}, {5, 1}}), b = sparse<t_polrsintmp>(x, {{4, 1}, {6, 1}});
  t_trunc tr(ctx, x, 5);
  t_polrsintmp r;
  polr_multr_polr_same(&ctx, r, a, 0, b, 0, tr.W.get(), 0);
  EXPECT_FALSE(r.getrootterm() || a.getrootterm() || b.getrootterm());
  auto c = sparse<t_polrsintmp>(x, {{0, 2}, {1, 1}}), d = sparse<t_polrsintmp>(x, {{0, 3}, {2, 1}});
  t_trunc tr2(ctx, x, 2);
  t_polrsintmp s;
  polr_multr_polr_same(&ctx, s, c, 1, d, 1, tr2.W.get(), 0);
  EXPECT_EQ(terms(s), (T{{0, 6}, {1, 3}, {2, 2}}));
  EXPECT_EQ(s.getdegreemax(), 2);
  c.clear(), d.clear(), s.clear();
}

TEST_F(PolrMultr, ByNumbersWithinTheWindow) {
  t_intmpcell two;
  allocate(two);
  mpz_set_si(*two, 2);
  // 1 + 0x + x^2 at 1: the zero top cell trimmed, degree 0 alone (a number
  // once in a cell)
  {
    auto p = dense<t_polrdintmp>(x, 0, {1, 0, 1});
    t_trunc tr(ctx, x, 1);
    for (int keep : {1, 0}) {
      t_polrdintmp r;
      polr_multr_polr_cst(&ctx, r, p, keep, two, 1, tr.W.get());
      EXPECT_EQ(values(r), (t_dense{0, 0, {2}}));
      r.clear();
    }
    EXPECT_TRUE(empty_dense(p));
  }
  // degrees -2 and 3 at 0: dense [-2, -2], its zero cells trimmed, one sparse node
  {
    auto p = dense<t_polrdintmp>(x, -2, {1, 0, 0, 0, 0, 1});
    auto s = sparse<t_polrsintmp>(x, {{-2, 1}, {3, 1}});
    t_trunc tr(ctx, x, 0);
    t_polrdintmp r;
    t_polrsintmp rs;
    polr_multr_polr_cst(&ctx, r, p, 0, two, 1, tr.W.get());
    polr_multr_polr_cst(&ctx, rs, s, 0, two, 1, tr.W.get());
    EXPECT_EQ(values(r), (t_dense{-2, -2, {2}}));
    EXPECT_EQ(terms(rs), (std::vector<std::pair<int, long>>{{-2, 2}}));
    EXPECT_EQ(rs.getdegreemax(), -2);
    EXPECT_EQ(rs.gettotalterm(), 1u);
    r.clear(), rs.clear();
  }
  // a double number: a new double polynomial, the window kept
  {
    auto p = dense<t_polrdintmp>(x, 0, {1, 2, 3});
    double half = 0.5;
    t_trunc tr(ctx, x, 1);
    t_polrddbl r;
    polr_multr_polr_cst(&ctx, r, p, 0, half, 1, tr.W.get());
    EXPECT_EQ(r.getdegreemax(), 1);
    EXPECT_EQ(*r.getcoef(1), 1.0);
    EXPECT_TRUE(empty_dense(p));
    r.clear();
  }
  // kept MPFR cells take the context's precision
  {
    ctx.setMpfrBitPrecision(64);
    t_polrdfpmp p;
    p.init_set(x, 0, 1);
    for (auto* c : {p.getcoef(0), p.getcoef(1)}) mpfr_init2(*c, 100), mpfr_set_si(*c, 3, MPFR_RNDN);
    t_fpmpcell k;
    allocate(k);
    mpfr_set_si(*k, 2, MPFR_RNDN);
    t_trunc tr(ctx, x, 1);
    t_polrdfpmp r;
    polr_multr_polr_cst(&ctx, r, p, 1, k, 0, tr.W.get());
    EXPECT_EQ(mpfr_get_prec(*r.getcoef(1)), 64);
    EXPECT_EQ(mpfr_get_si(*r.getcoef(1), MPFR_RNDN), 6);
    p.clear(), r.clear();
  }
  clear(two);
}
}  // namespace
