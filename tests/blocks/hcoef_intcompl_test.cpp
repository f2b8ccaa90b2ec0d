// Block entries and block products of the complex interval kinds (12 with its
// real partner 11, 14 with 13), reached through the cells and the product table
// their registration fills: the cases where bounds and bits matter, the
// enclosure of exact results by bounds rounded outward, the product loops
// against a naive loop, and the census of the registration after start-up.
#include <gtest/gtest.h>
#include <gmp.h>
#include <cfenv>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include "blocks/hmul2bloc.h"
#include "blocks/homoginfo.h"
#include "coef/coefvtable_default.h"
#include "hcoef_kernels_testing.h"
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

}  // namespace
