// Block entries and block products of the complex interval kinds (12 with its
// real partner 11, 14 with 13), reached through the cells and the product table
// their registration fills: the cases where bounds and bits matter, the
// enclosure of exact results by bounds rounded outward, the product loops
// against a naive loop, and the census of the registration after start-up.
#include <gtest/gtest.h>
#include <gmp.h>
#include <cfenv>
#include <cmath>
#include <algorithm>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>
#include "blocks/core/hmul2bloc.h"
#include "blocks/core/homoginfo.h"
#include "coef/coefvtable_default.h"
#include "blocks/hcoef_kernels_testing.h"
#include "startup/child_start.h"
#include "startup/zlk_startup.h"

namespace {

// One precision: the complex record C, its real partner R and their kinds.
template <class CT, class RT, int KC, int KR>
struct t_twin {
  typedef CT C;
  typedef RT R;
  static constexpr int kc = KC, kr = KR;
};
typedef t_twin<t_dcbiasinterval, t_dbiasinterval, BH_ZINTDBL, BH_INTDBL> t_dbl;
typedef t_twin<t_ldcbiasinterval, t_ldbiasinterval, BH_ZINTQUAD, BH_INTQUAD> t_quad;

template <class T>
T& at(Hcoef& b, int i) {
  return static_cast<T*>(b.data)[i];
}
template <class R>
bool samebits(const R& a, const R& b) {
  return memcmp(&a, &b, sizeof(R)) == 0;
}
// A dense block of n elements of record type T, all bytes of each element as given.
template <class T>
Hcoef block(int kind, const std::vector<T>& v, int compact = 0, const std::vector<int>& pos = {}, int n = 0) {
  Hcoef b = Hcoef_cree((int)v.size(), kind, compact);
  for (size_t i = 0; i < v.size(); ++i) at<T>(b, (int)i) = v[i];
  for (size_t i = 0; i < pos.size(); ++i)
    compact == 1 ? functor_eBHTypeCompact_SHORTINDICE::set(&b, (int)i, pos[i])
                 : functor_eBHTypeCompact_INDICE::set(&b, (int)i, pos[i]);
  if (compact == 1) functor_eBHTypeCompact_SHORTINDICE::set(&b, (int)v.size(), n);
  if (compact == 2) functor_eBHTypeCompact_INDICE::set(&b, (int)v.size(), n);
  return b;
}
template <class C>
coef ccoef(const C& x) {
  return copy2coef(x);
}
std::vector<char> bytes(const Hcoef& b, size_t elem) {
  const char* p = static_cast<const char*>(b.data);
  return std::vector<char>(p, p + elem * b.count);
}

// ---- the element entries ----
template <class W>
void check_entries() {
  typedef typename W::C C;
  typedef typename W::R R;
  const int kc = W::kc, kr = W::kr;
  SCOPED_TRACE(kc);
  const t_coef_vtable &z = coef_kindrec(kc), &re = coef_kindrec(kr);
  const double nz = -0.0, tenth = 0.1;
  // complex + real keeps the imaginary part bit for bit, both orders
  {
    Hcoef a = block<C>(kc, {{{1, 2}, {3, 4}}, {{0, 0}, {nz, tenth}}});
    Hcoef b = block<R>(kr, {{0.5, 0.5}, {1, 1}});
    Hcoef d = Hcoef_cree(2, kc, 0);
    for (bool swapped : {false, true}) {
      if (swapped)
        re.Hcoef_add_indice[kc](&d, 0, &b, 0, &a, 0, 2);
      else
        z.Hcoef_add_indice[kr](&d, 0, &a, 0, &b, 0, 2);
      EXPECT_EQ(fegetround(), FE_TONEAREST);
      EXPECT_TRUE(samebits(at<C>(d, 0).re, R{1.5, 2.5})) << swapped;
      EXPECT_TRUE(samebits(at<C>(d, 0).im, at<C>(a, 0).im)) << swapped;
      EXPECT_TRUE(samebits(at<C>(d, 1).im, at<C>(a, 1).im)) << swapped;
      EXPECT_TRUE(std::signbit(at<C>(d, 1).im.inf)) << swapped;
    }
    for (Hcoef* x : {&a, &b, &d}) Hcoef_free(x);
  }
  // a real block times i: kind kc, same count, compaction and positions, the
  // old real parts now imaginary
  {
    Hcoef b = block<R>(kr, {{1, 2}, {-3, -3}, {0.25, 0.5}}, 1, {2, 5, 7}, 9);
    const std::vector<R> old = {at<R>(b, 0), at<R>(b, 1), at<R>(b, 2)};
    coef i = ccoef(C{{0, 0}, {1, 1}});
    ASSERT_EQ((int)i.flag, kc);
    re.Hcoef_mul_cst[kc](&b, &i);
    EXPECT_EQ(fegetround(), FE_TONEAREST);
    EXPECT_EQ(b.kind, kc);
    EXPECT_EQ(b.count, 3);
    EXPECT_EQ(b.compact, eBHTypeCompact_SHORTINDICE);
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(hcoef_test_pos(b, k), (std::vector<int>{2, 5, 7})[k]);
      EXPECT_TRUE(samebits(at<C>(b, k).im, old[k])) << k;
      EXPECT_EQ(at<C>(b, k).re.inf, 0.0) << k;
      EXPECT_EQ(at<C>(b, k).re.sup, 0.0) << k;
    }
    // the ranged form: the whole block widens, the elements outside the range
    // with imaginary part [0, 0]
    Hcoef r = block<R>(kr, {{1, 2}, {3, 4}, {5, 6}});
    re.Hcoef_mul_cst_indice[kc](&r, 1, 1, &i);
    EXPECT_EQ(fegetround(), FE_TONEAREST);
    EXPECT_EQ(r.kind, kc);
    EXPECT_TRUE(samebits(at<C>(r, 0), C{{1, 2}, {0, 0}}));
    EXPECT_TRUE(samebits(at<C>(r, 1).im, R{3, 4}));
    EXPECT_TRUE(samebits(at<C>(r, 2), C{{5, 6}, {0, 0}}));
    hcoef_test_drop(i);
    Hcoef_free(&b);
    Hcoef_free(&r);
  }
  // a range times zero: all four bounds +0.0, the kind kept
  {
    Hcoef b = block<C>(kc, {{{1, 2}, {3, 4}}, {{-1, nz}, {nz, 5}}, {{7, 8}, {9, 9}}});
    coef zero = coef_zero();
    z.Hcoef_mul_cst_indice[BH_ZERO](&b, 1, 2, &zero);
    EXPECT_EQ(b.kind, kc);
    EXPECT_TRUE(samebits(at<C>(b, 0), C{{1, 2}, {3, 4}}));
    for (int k : {1, 2}) EXPECT_TRUE(samebits(at<C>(b, k), C{})) << k;
    Hcoef_free(&b);
  }
  // complex to real keeps the real parts, whatever the imaginary parts hold
  {
    Hcoef b = block<C>(kc, {{{1, 2}, {NAN, INFINITY}}, {{nz, tenth}, {-1, 1}}}, 2, {0, 4}, 5);
    z.Hcoef_convert[kr](&b, (eBHTypeCoef)kr);
    EXPECT_EQ(b.kind, kr);
    EXPECT_EQ(b.compact, eBHTypeCompact_INDICE);
    EXPECT_EQ(hcoef_test_pos(b, 1), 4);
    EXPECT_TRUE(samebits(at<R>(b, 0), R{1, 2}));
    EXPECT_TRUE(samebits(at<R>(b, 1), R{nz, tenth}));
    Hcoef_free(&b);
  }
  // a complex coefficient into a real block widens it (1), into a complex one
  // not (0); the coefficient becomes the zero coefficient; the zero
  // coefficient stores +0.0 bounds and stays as it is
  {
    Hcoef b = block<R>(kr, {{1, 2}, {3, 4}});
    coef c = ccoef(C{{5, 6}, {7, 8}});
    EXPECT_EQ(re.Hcoef_affectcoef[kc](&b, 1, &c), 1);
    EXPECT_EQ(b.kind, kc);
    EXPECT_EQ(c.flag, BH_ZERO);
    EXPECT_TRUE(samebits(at<C>(b, 0), C{{1, 2}, {0, 0}}));
    EXPECT_TRUE(samebits(at<C>(b, 1), C{{5, 6}, {7, 8}}));
    coef d = ccoef(C{{nz, 1}, {2, 3}});
    EXPECT_EQ(z.Hcoef_affectcoef[kc](&b, 0, &d), 0);
    EXPECT_EQ(d.flag, BH_ZERO);
    EXPECT_TRUE(samebits(at<C>(b, 0), C{{nz, 1}, {2, 3}}));
    coef zero = coef_zero();
    zero.data[0] = 42;
    EXPECT_EQ(z.Hcoef_affectcoef[BH_ZERO](&b, 1, &zero), 0);
    EXPECT_TRUE(samebits(at<C>(b, 1), C{}));
    EXPECT_EQ(zero.data[0], 42);
    EXPECT_EQ(zero.flag, BH_ZERO);
    Hcoef_free(&b);
  }
  // n = 0 changes no block, and an empty compacted source adds nothing
  {
    Hcoef a = block<C>(kc, {{{1, 2}, {3, 4}}, {{5, 6}, {7, 8}}});
    Hcoef r = block<R>(kr, {{1, 2}, {3, 4}});
    Hcoef d = block<C>(kc, {{{nz, 1}, {2, 3}}, {{4, 5}, {6, 7}}});
    const std::vector<char> before = bytes(d, sizeof(C)), rbefore = bytes(r, sizeof(R));
    coef cc = ccoef(C{{2, 2}, {1, 1}}), cr = ccoef(R{3, 3}), zero = coef_zero();
    z.Hcoef_add_indice[kc](&d, 0, &a, 0, &a, 0, 0);
    z.Hcoef_add_indice[kr](&d, 0, &a, 0, &r, 0, 0);
    re.Hcoef_add_indice[kc](&d, 0, &r, 0, &a, 0, 0);
    z.Hcoef_affect_indice[kc](&d, 0, &a, 0, 0);
    z.Hcoef_affect_indice[kr](&d, 0, &r, 0, 0);
    z.Hcoef_mul_cst_indice[kc](&d, 0, 0, &cc);
    z.Hcoef_mul_cst_indice[kr](&d, 0, 0, &cr);
    z.Hcoef_mul_cst_indice[BH_ZERO](&d, 0, 0, &zero);
    Hcoef empty = block<C>(kc, {}, 1, {}, 2);
    z.Hcoef_add_compactnc[kc][1](&d, &empty);
    EXPECT_EQ(bytes(d, sizeof(C)), before);
    EXPECT_EQ(bytes(r, sizeof(R)), rbefore);
    EXPECT_EQ(d.kind, kc);
    for (Hcoef* x : {&a, &r, &d, &empty}) Hcoef_free(x);
    hcoef_test_drop(cc);
    hcoef_test_drop(cr);
  }
  EXPECT_EQ(fegetround(), FE_TONEAREST);
}

TEST(HcoefIntCompl, ElementEntries) {
  t_hcoef_cplx_cells cells;
  check_entries<t_dbl>();
  check_entries<t_quad>();
}

// ---- exact enclosures: rational intervals computed from the bounds ----
struct Q {
  mpq_t v;
  Q() { mpq_init(v); }
  explicit Q(double d) : Q() { mpq_set_d(v, d); }
  Q(const Q& o) : Q() { mpq_set(v, o.v); }
  Q& operator=(const Q& o) {
    mpq_set(v, o.v);
    return *this;
  }
  ~Q() { mpq_clear(v); }
};
struct QI {
  Q lo, hi;
};
template <class R>
QI qi(const R& r) {
  return {Q(r.inf), Q(r.sup)};
}
QI qadd(const QI& a, const QI& b) {
  QI r;
  mpq_add(r.lo.v, a.lo.v, b.lo.v);
  mpq_add(r.hi.v, a.hi.v, b.hi.v);
  return r;
}
QI qneg(const QI& a) {
  QI r;
  mpq_neg(r.lo.v, a.hi.v);
  mpq_neg(r.hi.v, a.lo.v);
  return r;
}
QI qmul(const QI& a, const QI& b) {
  Q c[4];
  mpq_mul(c[0].v, a.lo.v, b.lo.v);
  mpq_mul(c[1].v, a.lo.v, b.hi.v);
  mpq_mul(c[2].v, a.hi.v, b.lo.v);
  mpq_mul(c[3].v, a.hi.v, b.hi.v);
  QI r{c[0], c[0]};
  for (auto& x : c) {
    if (mpq_cmp(x.v, r.lo.v) < 0) r.lo = x;
    if (mpq_cmp(x.v, r.hi.v) > 0) r.hi = x;
  }
  return r;
}
struct QC {
  QI re, im;
};
template <class C>
QC qc(const C& c) {
  return {qi(c.re), qi(c.im)};
}
QC qcmul(const QC& a, const QC& b) {
  return {qadd(qmul(a.re, b.re), qneg(qmul(a.im, b.im))), qadd(qmul(a.re, b.im), qmul(a.im, b.re))};
}
QC qcadd(const QC& a, const QC& b) { return {qadd(a.re, b.re), qadd(a.im, b.im)}; }
template <class R>
bool encloses(const R& r, const QI& x) {
  return mpq_cmp(Q(r.inf).v, x.lo.v) <= 0 && mpq_cmp(Q(r.sup).v, x.hi.v) >= 0;
}
template <class C>
bool cencloses(const C& c, const QC& x) {
  return encloses(c.re, x.re) && encloses(c.im, x.im);
}
// An interval of width > 0 whose bounds need every bit.
template <class R>
R wide(std::mt19937& g) {
  const double a = ((int)(g() % 2001) - 1000) / 37.0;
  return R{a, a + (1 + g() % 97) / 113.0};
}

// Products by constants and sums of inexact bounds: every result encloses the
// exact result of the bounds.
template <class W>
void check_entry_enclosures(std::mt19937& g) {
  typedef typename W::C C;
  typedef typename W::R R;
  const int kc = W::kc, kr = W::kr;
  const t_coef_vtable &z = coef_kindrec(kc), &re = coef_kindrec(kr);
  for (int round = 0; round < 50; ++round) {
    const C x{wide<R>(g), wide<R>(g)}, y{wide<R>(g), wide<R>(g)};
    const R s = wide<R>(g);
    Hcoef a = block<C>(kc, {x}), b = block<C>(kc, {y}), r = block<R>(kr, {s}), d = Hcoef_cree(1, kc, 0);
    z.Hcoef_add_indice[kc](&d, 0, &a, 0, &b, 0, 1);
    EXPECT_TRUE(cencloses(at<C>(d, 0), qcadd(qc(x), qc(y)))) << round;
    z.Hcoef_add_indice[kr](&d, 0, &a, 0, &r, 0, 1);
    EXPECT_TRUE(encloses(at<C>(d, 0).re, qadd(qi(x.re), qi(s)))) << round;
    coef cy = ccoef(y), cs = ccoef(s);
    Hcoef p = block<C>(kc, {x});
    z.Hcoef_mul_cst[kc](&p, &cy);
    EXPECT_TRUE(cencloses(at<C>(p, 0), qcmul(qc(x), qc(y)))) << round;
    Hcoef q = block<C>(kc, {x});
    z.Hcoef_mul_cst_indice[kr](&q, 0, 1, &cs);
    const QC qs{qi(s), {Q(0.0), Q(0.0)}};
    EXPECT_TRUE(cencloses(at<C>(q, 0), qcmul(qc(x), qs))) << round;
    re.Hcoef_mul_cst[kc](&r, &cy);
    EXPECT_TRUE(cencloses(at<C>(r, 0), qcmul(qs, qc(y)))) << round;
    EXPECT_EQ(fegetround(), FE_TONEAREST);
    for (Hcoef* h : {&a, &b, &r, &d, &p, &q}) Hcoef_free(h);
    hcoef_test_drop(cy);
    hcoef_test_drop(cs);
  }
}

TEST(HcoefIntCompl, EntriesEncloseTheExactResults) {
  t_hcoef_cplx_cells cells;
  std::mt19937 g(201);
  check_entry_enclosures<t_dbl>(g);
  check_entry_enclosures<t_quad>(g);
}

// ---- block products ----
// The element step of each registered triple written out with the library's
// routines: the naive loop below uses it.
void mac(t_dcbiasinterval& r, const t_dcbiasinterval& x, const t_dcbiasinterval& y) { dCBiasMacCICI(&r, &x, &y); }
void mac(t_dcbiasinterval& r, const t_dbiasinterval& x, const t_dcbiasinterval& y) { dCBiasMacCII(&r, &y, &x); }
void mac(t_dcbiasinterval& r, const t_dbiasinterval& x, const t_dbiasinterval& y) { dBiasMacII(&r.re, &x, &y); }
void mac(t_ldcbiasinterval& r, const t_ldcbiasinterval& x, const t_ldcbiasinterval& y) { ldCBiasMacCICI(&r, &x, &y); }
void mac(t_ldcbiasinterval& r, const t_ldbiasinterval& x, const t_ldcbiasinterval& y) { ldCBiasMacCII(&r, &y, &x); }
void mac(t_ldcbiasinterval& r, const t_ldbiasinterval& x, const t_ldbiasinterval& y) { ldBiasMacII(&r.re, &x, &y); }
// The exact step of the same triple on rational intervals.
template <class C, class X, class Y>
QC qmac(const QC& cell, const X& x, const Y& y) {
  if constexpr (std::is_same_v<X, C>)
    return qcadd(cell, qcmul(qc(x), qc(y)));
  else if constexpr (std::is_same_v<Y, C>)
    return qcadd(cell, qcmul({qi(x), {Q(0.0), Q(0.0)}}, qc(y)));
  else
    return {qadd(cell.re, qmul(qi(x), qi(y))), cell.im};
}
template <class T, class C>
T elem(std::mt19937& g) {
  typedef decltype(C::re) R;
  if constexpr (std::is_same_v<T, C>)
    return C{wide<R>(g), wide<R>(g)};
  else
    return wide<R>(g);
}
// Stored elements of an operand over `domain` positions: dense, or a random
// subset in random order.
template <class T, class C>
Hcoef operand(std::mt19937& g, int kind, int compact, int domain) {
  std::vector<int> pos(domain);
  for (int i = 0; i < domain; ++i) pos[i] = i;
  if (compact) {
    std::shuffle(pos.begin(), pos.end(), g);
    pos.resize(g() % (domain + 1));
  }
  std::vector<T> v;
  for (size_t i = 0; i < pos.size(); ++i) v.push_back(elem<T, C>(g));
  return compact ? block<T>(kind, v, compact, pos, domain) : block<T>(kind, v);
}
int posof(const Hcoef& b, int i) { return b.compact ? hcoef_test_pos(b, i) : i; }
t_HDALmul2bloc_fn kernel(int k1, int k2, int kr) {
  t_HDALmul2bloc_fn f = HDALmul2bloc_get(k1, k2, kr);
  EXPECT_NE(f, nullptr) << k1 << "," << k2 << "," << kr;
  return f;
}
void run(t_HDALmul2bloc_fn f, Hcoef& d, const Hcoef& x, const Hcoef& y, const HMulTable& t, int swap) {
  f(&d.data, d.count, &d.kind, x.data, x.count, x.index, x.compact, y.data, y.count, y.index, y.compact, &t, swap);
}

// Every compaction pair, both entry widths and both orientations against the
// naive loop (first operand outer unless exchanged) on inexact bounds, bit for
// bit; every cell encloses the exact sum of its products; a real by real
// product leaves the imaginary parts' bits.
template <class C, class T1, class T2>
void check_products(std::mt19937& g, int k1, int k2, int kr) {
  SCOPED_TRACE(std::to_string(k1) + "," + std::to_string(k2) + "," + std::to_string(kr));
  const t_HDALmul2bloc_fn f = kernel(k1, k2, kr);
  if (!f) return;
  for (int ca = 0; ca < 3; ++ca)
    for (int cb = 0; cb < 3; ++cb)
      for (uint32_t w : {0u, 1u})
        for (int swap : {0, 1}) {
          const int da = 1 + g() % 5, db = 1 + g() % 5, rcount = w ? 70001 : 23;
          const int nrows = swap ? db : da, ncols = swap ? da : db;
          std::vector<uint32_t> e((size_t)nrows * ncols);
          for (auto& x : e) x = g() % rcount;
          const t_hcoef_table t(nrows, ncols, w, [&](int r, int c) { return e[(size_t)r * ncols + c]; });
          Hcoef a = operand<T1, C>(g, k1, ca, da), b = operand<T2, C>(g, k2, cb, db);
          Hcoef d = Hcoef_cree(rcount, kr, 0);
          auto cell = [&](int i, int j) {
            return (int)e[swap ? (size_t)posof(b, j) * ncols + posof(a, i) : (size_t)posof(a, i) * ncols + posof(b, j)];
          };
          // the cells reached start from inexact values; the imaginary parts of
          // a real by real product from bits no arithmetic would keep
          constexpr bool realfactors = std::is_same_v<T1, T2> && !std::is_same_v<T1, C>;
          typedef decltype(C::re) R;
          const R keep{-0.0, NAN};
          std::map<int, QC> exact;
          for (int i = 0; i < a.count; ++i)
            for (int j = 0; j < b.count; ++j) {
              const int c = cell(i, j);
              if (exact.count(c)) continue;
              at<C>(d, c) = C{wide<R>(g), realfactors ? keep : wide<R>(g)};
              exact[c] = realfactors ? QC{qi(at<C>(d, c).re), {Q(0.0), Q(0.0)}} : qc(at<C>(d, c));
            }
          std::vector<C> want(static_cast<C*>(d.data), static_cast<C*>(d.data) + rcount);
          auto step = [&](int i, int j) {
            const int c = cell(i, j);
            mac(want[c], at<T1>(a, i), at<T2>(b, j));
            exact[c] = qmac<C>(exact[c], at<T1>(a, i), at<T2>(b, j));
          };
          if (!swap)
            for (int i = 0; i < a.count; ++i)
              for (int j = 0; j < b.count; ++j) step(i, j);
          else
            for (int j = 0; j < b.count; ++j)
              for (int i = 0; i < a.count; ++i) step(i, j);
          run(f, d, a, b, t.t, swap);
          EXPECT_EQ(fegetround(), FE_TONEAREST);
          int wrong = 0, open = 0;
          for (int c = 0; c < rcount; ++c) wrong += !samebits(at<C>(d, c), want[c]);
          for (auto& [c, x] : exact) {
            open += !encloses(at<C>(d, c).re, x.re);
            if constexpr (realfactors)
              wrong += !samebits(at<C>(d, c).im, keep);
            else
              open += !encloses(at<C>(d, c).im, x.im);
          }
          EXPECT_EQ(wrong, 0) << "compactions " << ca << cb << " width " << w << " exchanged " << swap;
          EXPECT_EQ(open, 0) << "compactions " << ca << cb << " width " << w << " exchanged " << swap;
          EXPECT_EQ(d.kind, kr);
          for (Hcoef* h : {&a, &b, &d}) Hcoef_free(h);
        }
}

TEST(HcoefIntCompl, ProductsFollowTheNaiveLoopAndEncloseExactSums) {
  t_hcoef_cplx_cells cells;
  std::mt19937 g(202);
  typedef t_dcbiasinterval C;
  typedef t_dbiasinterval R;
  typedef t_ldcbiasinterval LC;
  typedef t_ldbiasinterval LR;
  check_products<C, C, C>(g, BH_ZINTDBL, BH_ZINTDBL, BH_ZINTDBL);
  check_products<C, R, C>(g, BH_INTDBL, BH_ZINTDBL, BH_ZINTDBL);
  check_products<C, R, R>(g, BH_INTDBL, BH_INTDBL, BH_ZINTDBL);
  check_products<LC, LC, LC>(g, BH_ZINTQUAD, BH_ZINTQUAD, BH_ZINTQUAD);
  check_products<LC, LR, LC>(g, BH_INTQUAD, BH_ZINTQUAD, BH_ZINTQUAD);
  check_products<LC, LR, LR>(g, BH_INTQUAD, BH_INTQUAD, BH_ZINTQUAD);
  // the dispatch puts the smaller kind first: no (complex, real) kernel
  EXPECT_EQ(HDALmul2bloc_get(BH_ZINTDBL, BH_INTDBL, BH_ZINTDBL), nullptr);
}

// (x + y)(x - y) over degree-1 blocks (ranks y, x; products y², xy, x²) in
// every combination accumulates (-1, 0, 1) into a zeroed result; a bad
// compaction of either operand is internal error 1023 with nothing written,
// an empty operand writes nothing.
template <class C, class T1, class T2>
void check_square_difference(int k1, int k2, int kr) {
  SCOPED_TRACE(std::to_string(k1) + "," + std::to_string(k2) + "," + std::to_string(kr));
  const t_HDALmul2bloc_fn f = kernel(k1, k2, kr);
  if (!f) return;
  auto one = [](int v) {
    T1 x{};
    if constexpr (std::is_same_v<T1, C>) x.re = {(double)v, (double)v};
    else x = {(double)v, (double)v};
    return x;
  };
  auto two = [](int v) {
    T2 x{};
    if constexpr (std::is_same_v<T2, C>) x.re = {(double)v, (double)v};
    else x = {(double)v, (double)v};
    return x;
  };
  for (uint32_t w : {0u, 1u}) {
    const t_hcoef_table t(2, 2, w, [](int r, int c) { return r + c; });
    for (int ca = 0; ca < 3; ++ca)
      for (int cb = 0; cb < 3; ++cb)
        for (int swap : {0, 1}) {
          // compacted operands store x first
          Hcoef a = ca ? block<T1>(k1, {one(1), one(1)}, ca, {1, 0}, 2) : block<T1>(k1, {one(1), one(1)});
          Hcoef b = cb ? block<T2>(k2, {two(1), two(-1)}, cb, {1, 0}, 2) : block<T2>(k2, {two(-1), two(1)});
          Hcoef d = Hcoef_cree(3, kr, 0);
          run(f, d, a, b, t.t, swap);
          const double want[3] = {-1, 0, 1};
          for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(at<C>(d, c).re.inf, want[c]) << ca << cb << w << swap << " at " << c;
            EXPECT_EQ(at<C>(d, c).re.sup, want[c]) << ca << cb << w << swap << " at " << c;
            EXPECT_EQ(at<C>(d, c).im.inf, 0.0);
            EXPECT_EQ(at<C>(d, c).im.sup, 0.0);
          }
          const std::vector<char> before = bytes(d, sizeof(C));
          // (the report is printed: once per kernel)
          for (auto [xa, xb] : {std::pair{3, cb}, {ca, 3}, {-1, 0}}) {
            if (ca + cb + w + swap) break;
            Hcoef a2 = a, b2 = b;
            a2.compact = (eBHTypeCompact)xa;
            b2.compact = (eBHTypeCompact)xb;
            const t_test_ice e = coef_test_ice([&] { run(f, d, a2, b2, t.t, swap); });
            EXPECT_EQ(e.n, 1023) << xa << xb;
            EXPECT_NE(e.text.find("BOUCLE-HMUL"), std::string::npos) << e.text;
          }
          Hcoef anone = a, bnone = b;
          anone.count = bnone.count = 0;
          run(f, d, anone, b, t.t, swap);
          run(f, d, a, bnone, t.t, swap);
          EXPECT_EQ(bytes(d, sizeof(C)), before);
          for (Hcoef* h : {&a, &b, &d}) Hcoef_free(h);
        }
  }
}

TEST(HcoefIntCompl, SquareDifferenceAndGuards) {
  t_hcoef_cplx_cells cells;
  typedef t_dcbiasinterval C;
  typedef t_dbiasinterval R;
  typedef t_ldcbiasinterval LC;
  typedef t_ldbiasinterval LR;
  check_square_difference<C, C, C>(BH_ZINTDBL, BH_ZINTDBL, BH_ZINTDBL);
  check_square_difference<C, R, C>(BH_INTDBL, BH_ZINTDBL, BH_ZINTDBL);
  check_square_difference<C, R, R>(BH_INTDBL, BH_INTDBL, BH_ZINTDBL);
  check_square_difference<LC, LC, LC>(BH_ZINTQUAD, BH_ZINTQUAD, BH_ZINTQUAD);
  check_square_difference<LC, LR, LC>(BH_INTQUAD, BH_ZINTQUAD, BH_ZINTQUAD);
  check_square_difference<LC, LR, LR>(BH_INTQUAD, BH_INTQUAD, BH_ZINTQUAD);
}

// ---- the registration after start-up ----
// The slots of records kc and kr that the complex registration fills, each
// holding a kernel (not its default) after start-up; names of the misses on
// stderr. The Fourier-block, vector-evaluation, fast-evaluation, angular
// product and linked angular extraction kernels come with those families,
// which no kind has yet.
int census(int kc, int kr) {
  const t_coef_vtable &z = coef_kindrec(kc), &re = coef_kindrec(kr);
  const auto d = hcoef_test_defaults();
  int miss = 0, seen = 0;
  auto held = [&](const char* name, const void* slot, const void* def, int i = -1, int j = -1) {
    ++seen;
    if (slot && slot != def) return;
    ++miss;
    fprintf(stderr, "%d/%d: %s [%d][%d] keeps its default\n", kc, kr, name, i, j);
  };
#define HELD(rec, f, ...) held(#f, (const void*)rec.f __VA_ARGS__, (const void*)d->f __VA_ARGS__)
  for (int k : {kc, kr}) {
    HELD(z, Hcoef_add_indice, [k]);
    HELD(z, Hcoef_add_cst_indice, [k]);
    HELD(z, Hcoef_mul_cst, [k]);
    HELD(z, Hcoef_mul_cst_indice, [k]);
    HELD(z, Hcoef_mul_nc_indice, [k]);
    HELD(z, Hcoef_affect_indice, [k]);
    HELD(z, Hcoef_affectcoef, [k]);
    for (int c : {1, 2}) {
      HELD(z, Hcoef_add_compactnc, [k][c]);
      HELD(z, Hcoef_add_compactsame, [k][c]);
    }
  }
  HELD(re, Hcoef_add_indice, [kc]);
  HELD(re, Hcoef_add_cst_indice, [kc]);
  HELD(re, Hcoef_convert, [kc]);
  HELD(re, Hcoef_mul_cst, [kc]);
  HELD(re, Hcoef_mul_cst_indice, [kc]);
  HELD(re, Hcoef_mul_nc_indice, [kc]);
  HELD(re, Hcoef_affectcoef, [kc]);
  HELD(z, Hcoef_convert, [kr]);
  HELD(z, Hcoef_mul_cst_indice, [BH_ZERO]);
  HELD(z, Hcoef_affectcoef, [BH_ZERO]);
  HELD(z, Hcoef_mul_int_indice, [kc]);
  HELD(z, Hcoef_cmp_egal, [kc]);
  HELD(z, Hcoef_modenum_convertcopy, [kr]);
  HELD(z, Hcoef_extractcopy);
  HELD(z, Hcoef_count);
  HELD(z, Hcoef_sort_indice);
  HELD(z, Hcoef_sort_shortindice);
  HELD(z, Hcoef_supzero_an);
  HELD(z, Hcoef_conj_coef);
  HELD(z, Hcoef_conjswap);
  HELD(z, Hcoef_conj_ui);
  HELD(z, Hcoef_cmp_egal0_indice);
  HELD(z, Hcoef_compress);
  HELD(z, Hcoef_uncompress);
  HELD(z, memcalloc);
  HELD(z, memfree);
  HELD(z, Hcoef_imax);
  for (int c : {0, 1, 2})
    for (int w : {1, 2}) {
      HELD(z, Hcoef_Min_Max_Polynome, [c][w]);
      HELD(z, Hcoef_Hbcderdep, [c][w]);
      HELD(z, Hcoef_Hsplitser, [c][w]);
      HELD(z, Hcoef_export, [c][w]);
      HELD(z, Hcoef_saveF, [c][w]);
      HELD(z, Hcoef_2modes, [c][w]);
      HELD(z, Hcoef_cherchecoef_ang, [c][w]);
      HELD(z, Hcoef_cherchecoef_ang_dal, [c][w]);
      HELD(z, Hcoef_cherchecoef_ext, [c][w]);
      HELD(z, Hcoef_cherchecoeflien_ext, [c][w]);
      HELD(z, Hcoef_evalcoef_num, [c][w]);
      for (int k : {kc, kr}) {
        HELD(z, Hcoef_HmultrmonterC, [k][c][w]);
        HELD(z, Hcoef_integ_varang, [k][c][w]);
      }
    }
  for (int c : {0, 1, 2}) {
    for (auto [w1, w2] : {std::pair{1, 1}, {2, 2}, {1, 2}, {2, 1}}) HELD(z, Hcoef_conj, [c][w1][w2]);
    for (auto [w1, w2] : {std::pair{1, 1}, {2, 2}, {1, 2}}) HELD(z, Hcoef_deriv, [c][w1][w2]);
    for (auto [w1, w2] : {std::pair{1, 1}, {2, 2}, {2, 1}}) HELD(z, Hcoef_integ, [c][w1][w2]);
  }
#undef HELD
  if (seen != 162 + 21 + 13 - 27) fprintf(stderr, "%d slots listed\n", seen), ++miss;
  return miss;
}

void check_registration_after_startup(const char* home) {
  setenv("HOME", home, 1);
  if (!zelk_init(1, 0)) exit(2);
  int code = 0;
  if (census(BH_ZINTDBL, BH_INTDBL)) code |= 4;
  if (census(BH_ZINTQUAD, BH_INTQUAD)) code |= 8;
  for (auto [kc, kr] : {std::pair{BH_ZINTDBL, BH_INTDBL}, {BH_ZINTQUAD, BH_INTQUAD}}) {
    for (auto [a, b] : {std::pair{kc, kc}, {kr, kc}, {kr, kr}})
      if (!HDALmul2bloc_get(a, b, kc)) fprintf(stderr, "no product (%d,%d,%d)\n", a, b, kc), code |= 16;
    // the kind of a product of the partners is the complex kind's own
    if (coef_kindrec(kc).Hcoef_getmultype[kr]((eBHTypeCoef)kc, (eBHTypeCoef)kr) != kc) code |= 32;
    // a slot no registration fills keeps its default: an integral from a
    // 16-bit into an 8-bit table cannot be asked for
    const auto d = hcoef_test_defaults();
    for (int c : {0, 1, 2})
      if (coef_kindrec(kc).Hcoef_integ[c][1][2] != d->Hcoef_integ[c][1][2]) code |= 64;
    Hcoef b = Hcoef_cree(1, kc, 0);
    const t_test_ice e = coef_test_ice([&, kc = kc] { coef_kindrec(kc).Hcoef_integ[0][1][2](&b, nullptr, &b, nullptr, 0, 0); });
    Hcoef_free(&b);
    if (e.n != 1109) fprintf(stderr, "integ [%d][0][1][2]: %d\n", kc, e.n), code |= 128;
  }
  exit(code);
}

TEST(HcoefIntComplDeathTest, RegistrationAfterStartUp) { expect_child_passes(check_registration_after_startup); }

}  // namespace
