// Element kernels of the double, quad, MPFR, machine-rational kinds and their
// complex partners, reached through the cells their registration stores: range
// sums, compacted sums, assignments, conversions and products by constants
// against the same computation on the values read back; the cases where exact
// forms, precisions or bits matter; and the cells the registration fills.
#include <gtest/gtest.h>
#include <complex>
#include <cstring>
#include <memory>
#include <random>
#include <map>
#include <tuple>
#include "blocks/blocks_startup.h"
#include "blocks/core/hadd.h"
#include "blocks/cells/hcoef_cplxkernels.h"
#include "blocks/registers/hcoef_cplxregister.h"
#include "blocks/core/hcoef_extract.h"
#include "blocks/core/hmul.h"
#include "blocks/core/hmul2bloc.h"
#include "blocks/homog/hmul2bloc_kernel.h"
#include "coef/coefvtable_default.h"
#include "coef/coefnum_testing.h"
#include "blocks/hcoef_kernels_testing.h"
#include "blocks/homog_testing.h"
#include "blocks/core/hterme.h"
#include "blocks/homog/homog_queries.h"
#include "numbers/mpfr/mpfr.h"
#include "numbers/mp/mp.h"
#include "runtime/standin.h"
#include "startup/child_start.h"
#include "startup/zlk_startup.h"

namespace {

typedef std::complex<double> cd;
typedef __mpfr_struct (*t_fr)[1];
typedef __mpc_struct (*t_mc)[1];

cd val(const Hcoef& b, int i) {
  const complexe c = hcoef_test_get(b, i);
  return {c.re, c.im};
}
// A dense block of kind k with n small integer elements (complex kinds: both parts).
Hcoef random_block(std::mt19937& g, int k, int n) {
  std::vector<t_hcoef_testval> v;
  for (int i = 0; i < n; ++i) v.push_back({(int)(g() % 9) - 4, hcoef_test_iscplx(k) ? (int)(g() % 7) - 3 : 0});
  return hcoef_test_block(k, v);
}

// Every real kind of the floating-point and interval sorts with its complex
// partner, as the table of kinds gives them: the registration stores their cells.
std::vector<std::pair<int, int>> partners() {
  std::vector<std::pair<int, int>> out;
#define ZLK_TEST_PAIR(K, R, Z, ELEMENT, VALUE) \
  if (K == R) out.push_back({R, Z});
  ZLK_COEF_FLOATNUMBERS(ZLK_TEST_PAIR)
  ZLK_COEF_INTERVALNUMBERS(ZLK_TEST_PAIR)
#undef ZLK_TEST_PAIR
  return out;
}
// (destination kind, source kind) of each partner kind with itself, and of the
// complex kind with its real partner.
std::vector<std::pair<int, int>> partner_cells() {
  std::vector<std::pair<int, int>> out;
  for (auto [r, z] : partners()) out.insert(out.end(), {{r, r}, {z, z}, {z, r}});
  return out;
}

// (first kind, second kind, kind of the sum) of every range-sum cell stored:
// a partner kind with itself and with its partner, and the exact kinds that
// meet doubles.
struct t_pair {
  int a, b, r;
};
std::vector<t_pair> sums() {
  std::vector<t_pair> out = {{7, 7, 7},   {2, 7, 2},  {7, 2, 2},  {22, 22, 22},
                             {22, 2, 2},  {2, 22, 2}, {22, 3, 3}, {3, 22, 3}};
  for (auto [r, z] : partners()) out.insert(out.end(), {{r, r, r}, {z, z, z}, {z, r, z}, {r, z, z}});
  return out;
}

// Range sums into a third block, and a compacted block added into a dense one
// ([dense kind][source kind]), against the sums of the values.
TEST(HcoefCplxKernels, SumsMatchTheSumsOfTheValues) {
  t_hcoef_cplx_cells cells;
  std::mt19937 g(203);
  for (const t_pair& p : sums())
    for (int round = 0; round < 4; ++round) {
      const int n = 1 + g() % 12, ap = g() % 3, bp = g() % 3, dp = g() % 3, cnt = g() % (n - 2 + 3);
      Hcoef a = random_block(g, p.a, n + 3), b = random_block(g, p.b, n + 3), d = random_block(g, p.r, n + 3);
      std::vector<cd> want;
      for (int i = 0; i < n + 3; ++i) want.push_back(val(d, i));
      for (int i = 0; i < cnt && dp + i < n + 3 && ap + i < n + 3 && bp + i < n + 3; ++i)
        want[dp + i] = val(a, ap + i) + val(b, bp + i);
      const int m = std::min({cnt, n + 3 - dp, n + 3 - ap, n + 3 - bp});
      ASSERT_TRUE(haddcoef_homog_indice(&d, dp, &a, ap, &b, bp, m)) << p.a << "," << p.b;
      for (int i = 0; i < n + 3; ++i) EXPECT_EQ(val(d, i), want[i]) << p.a << "," << p.b << " at " << i;
      EXPECT_EQ(d.kind, p.r);
      for (Hcoef* x : {&a, &b, &d}) Hcoef_free(x);
    }
  // compacted sources into dense blocks of the sum's kind
  std::vector<std::pair<int, int>> compacted = partner_cells();
  compacted.push_back({7, 7});
  for (auto [dk, sk] : compacted)
    for (int c : {1, 2}) {
      Hcoef d = random_block(g, dk, 9);
      Hcoef s = hcoef_test_block(sk, {{2, 1}, {-3, 2}, {4, 0}}, c, {1, 5, 8}, 9);
      std::vector<cd> want;
      for (int i = 0; i < 9; ++i) want.push_back(val(d, i));
      for (int i = 0; i < 3; ++i) want[hcoef_test_pos(s, i)] += val(s, i);
      coef_kindrec(dk).Hcoef_add_compactnc[sk][c](&d, &s);
      for (int i = 0; i < 9; ++i) EXPECT_EQ(val(d, i), want[i]) << dk << "," << sk << "," << c << " at " << i;
      Hcoef_free(&d);
      Hcoef_free(&s);
    }
}

// A real term added to a complex element leaves its imaginary part as it is
// (its bits): dest = (a + b.re, b.im), either order.
// The element views of the complex interval kinds through their cell keep the
// complex kind where Hextract gives the real interval; only four zero bounds
// (-0.0 among them) make the zero kind, a NaN bound does not.
TEST(HcoefCplxKernels, ComplexIntervalViewsKeepTheirKind) {
  t_hcoef_cplx_cells cells;
  struct t_case {
    double re_inf, re_sup, im_inf, im_sup;
    int cell_kind;
  };
  const t_case cases[] = {{1, 2, 0, 0, -1}, {0, 0, 0, 0, BH_ZERO}, {-0.0, 0, 0, -0.0, BH_ZERO}, {0, 0, NAN, 0, -1}};
  for (auto [k, real] : {std::pair{BH_ZINTDBL, BH_INTDBL}, {BH_ZINTQUAD, BH_INTQUAD}})
    for (const t_case& c : cases) {
      SCOPED_TRACE(testing::Message() << k << ": [" << c.re_inf << "," << c.re_sup << "]+[" << c.im_inf << ","
                                      << c.im_sup << "]i");
      Hcoef b = Hcoef_cree(2, k, 0);
      double* e = (double*)b.data + 4;  // element 1: real {inf, sup}, then imaginary
      e[0] = c.re_inf, e[1] = c.re_sup, e[2] = c.im_inf, e[3] = c.im_sup;
      const coef v = coef_kindrec(k).Hcoef_extract(&b, 1);
      EXPECT_EQ(v.flag, c.cell_kind < 0 ? k : c.cell_kind);
      if (v.flag == k) {
        EXPECT_EQ(coef2type<void*>(v), (void*)e);
      }
      if (c.re_sup == 2) {
        EXPECT_EQ(Hextract(&b, 1).flag, real);
      }
      Hcoef_free(&b);
    }
}

TEST(HcoefCplxKernels, RealPlusComplexCopiesTheImaginaryPart) {
  t_hcoef_cplx_cells cells;
  Hcoef a = hcoef_test_block(BH_DBL, {{1, 0}, {2, 0}}), b = hcoef_test_block(BH_ZDBL, {{3, 0}, {4, 5}});
  static_cast<complexe*>(b.data)[0].im = -0.0;
  Hcoef d = Hcoef_cree(2, BH_ZDBL, 0);
  ASSERT_TRUE(haddcoef_homog_indice(&d, 0, &a, 0, &b, 0, 2));
  EXPECT_TRUE(std::signbit(static_cast<complexe*>(d.data)[0].im));
  EXPECT_EQ(val(d, 0), cd(4, 0));
  EXPECT_EQ(val(d, 1), cd(6, 5));
  ASSERT_TRUE(haddcoef_homog_indice(&d, 0, &b, 0, &a, 0, 2));
  EXPECT_TRUE(std::signbit(static_cast<complexe*>(d.data)[0].im));
  for (Hcoef* x : {&a, &b, &d}) Hcoef_free(x);
}

// Machine rationals: an exact sum beyond 64 bits falls back to its double
// beside exact elements; the block stays kind 7.
TEST(HcoefCplxKernels, MachineRationalSumsFallBackElementByElement) {
  t_hcoef_cplx_cells cells;
  Hcoef a = Hcoef_cree(2, BH_RAT, 0), b = Hcoef_cree(2, BH_RAT, 0), d = Hcoef_cree(2, BH_RAT, 0);
  const int64_t big = INT64_C(1) << 62;
  static_cast<ratovf*>(a.data)[0] = {big, 1};
  static_cast<ratovf*>(b.data)[0] = {big, 1};
  static_cast<ratovf*>(a.data)[1] = {1, 2};
  static_cast<ratovf*>(b.data)[1] = {1, 3};
  ASSERT_TRUE(haddcoef_homog_indice(&d, 0, &a, 0, &b, 0, 2));
  EXPECT_EQ(d.kind, BH_RAT);
  const ratovf* r = static_cast<const ratovf*>(d.data);
  ASSERT_TRUE(ratovf_isdbl(r[0]));
  EXPECT_EQ(ratovf_getdbl(r[0]), 9223372036854775808.0);
  EXPECT_EQ(r[1].num, 5);
  EXPECT_EQ(r[1].den, 6);
  for (Hcoef* x : {&a, &b, &d}) Hcoef_free(x);
}

// Range assignments ([destination][source]) convert into the destination's kind.
TEST(HcoefCplxKernels, RangeAssignmentsConvert) {
  t_hcoef_cplx_cells cells;
  std::mt19937 g(17);
  std::vector<std::pair<int, int>> assigned = partner_cells();
  assigned.insert(assigned.end(), {{7, 7}, {2, 7}, {3, 21}, {22, 22}, {2, 22}, {3, 22}});
  for (auto [dk, sk] : assigned) {
    Hcoef s = random_block(g, sk, 8), d = random_block(g, dk, 8);
    std::vector<cd> want;
    for (int i = 0; i < 8; ++i) want.push_back(val(d, i));
    for (int i = 0; i < 4; ++i) want[3 + i] = val(s, 1 + i);
    ASSERT_TRUE(Hbloc_affect_indice(&d, 3, &s, 1, 4)) << dk << "," << sk;
    for (int i = 0; i < 8; ++i) EXPECT_EQ(val(d, i), want[i]) << dk << "," << sk << " at " << i;
    Hcoef_free(&s);
    Hcoef_free(&d);
  }
}

// One coefficient into one element: the coefficient is taken over; a wider
// kind converts the whole block first (1), the zero coefficient is not touched.
TEST(HcoefCplxKernels, CoefficientAssignments) {
  t_hcoef_cplx_cells cells;
  struct t_case {
    int block, cst, re, im, kind_after, widened;
  };
  const t_case cases[] = {{2, 3, 2, 5, 3, 1},   {3, 2, 7, 0, 3, 0},   {7, 2, 3, 0, 2, 1},  {2, 7, 4, 0, 2, 0},
                          {9, 10, 1, 2, 10, 1}, {10, 9, 6, 0, 10, 0}, {20, 21, 1, 1, 21, 1}, {21, 20, 8, 0, 21, 0},
                          {21, 21, 2, 3, 21, 0}, {2, 2, 9, 0, 2, 0},   {7, 7, 5, 0, 7, 0},  {22, 2, 4, 0, 2, 1},
                          {22, 3, 4, 5, 3, 1},  {2, 22, 6, 0, 2, 0},  {3, 22, 6, 0, 3, 0}, {22, 22, 8, 0, 22, 0},
                          {11, 11, 7, 0, 11, 0}, {13, 13, 7, 0, 13, 0}, {11, 12, 2, 5, 12, 1}, {12, 11, 6, 0, 12, 0},
                          {12, 12, 2, -3, 12, 0}, {13, 14, 2, 5, 14, 1}, {14, 13, 6, 0, 14, 0}, {14, 14, 2, -3, 14, 0}};
  for (const t_case& t : cases) {
    Hcoef b = hcoef_test_block(t.block, {{1, 0}, {2, 0}, {3, 0}});
    coef c = hcoef_test_cst(t.cst, t.re, t.im);
    const int widened = coef_kindrec(b.kind).Hcoef_affectcoef[t.cst](&b, 1, &c);
    EXPECT_EQ(widened, t.widened) << t.block << "<-" << t.cst;
    EXPECT_EQ(b.kind, t.kind_after) << t.block << "<-" << t.cst;
    EXPECT_EQ(c.flag, BH_ZERO) << t.block << "<-" << t.cst;
    EXPECT_EQ(val(b, 0), cd(1, 0));
    EXPECT_EQ(val(b, 1), cd(t.re, t.im)) << t.block << "<-" << t.cst;
    EXPECT_EQ(val(b, 2), cd(3, 0));
    Hcoef_free(&b);
  }
  // the zero coefficient: element 0, coefficient left alone, 0
  const int number_kinds[] = {
#define ZLK_TEST_KIND(K) K,
      ZLK_COEF_ROWNUMBERS(ZLK_TEST_KIND)
#undef ZLK_TEST_KIND
  };
  for (int k : number_kinds) {
    Hcoef b = hcoef_test_block(k, {{1, 1}, {2, 2}});
    coef z = coef_zero();
    z.data[0] = 42;  // payload bytes a kernel must not touch
    EXPECT_EQ(coef_kindrec(k).Hcoef_affectcoef[BH_ZERO](&b, 0, &z), 0);
    EXPECT_EQ(val(b, 0), cd(0, 0)) << k;
    EXPECT_EQ(z.data[0], 42);
    Hcoef_free(&b);
  }
}

// Whole blocks between a real kind and its complex partner: widening keeps the
// values with zero imaginary parts, the way back drops imaginary parts; MPC
// elements take the context's precision, not the source's.
TEST(HcoefCplxKernels, ConversionsBetweenPartners) {
  t_hcoef_cplx_cells cells;
  for (auto [r, z] : partners()) {
    Hcoef b = hcoef_test_block(r, {{1, 0}, {-2, 0}}, 2, {3, 9}, 10);
    coef_kindrec(r).Hcoef_convert[z](&b, (eBHTypeCoef)z);
    EXPECT_EQ(b.kind, z);
    EXPECT_EQ(b.compact, 2);
    EXPECT_EQ(hcoef_test_pos(b, 1), 9);
    EXPECT_EQ(val(b, 1), cd(-2, 0));
    hcoef_test_put(b, 0, 5, 7);
    coef_kindrec(z).Hcoef_convert[r](&b, (eBHTypeCoef)r);
    EXPECT_EQ(b.kind, r);
    EXPECT_EQ(val(b, 0), cd(5, 0));
    Hcoef_free(&b);
  }
  t_test_cctx tc;
  tc.ctx.setMpfrBitPrecision(64);
  Hcoef f = Hcoef_cree(1, BH_FPMP, 0);
  __mpfr_struct* e = hcoef_elem<t_fr>(f.data, 0);
  mpfr_set_prec(e, 200);
  mpfr_set_ui(e, 1, MPFR_RNDN);
  mpfr_div_ui(e, e, 3, MPFR_RNDN);
  coef_kindrec(BH_FPMP).Hcoef_convert[BH_ZFPMP](&f, BH_ZFPMP);
  const __mpc_struct* m = hcoef_elem<t_mc>(f.data, 0);
  EXPECT_EQ(mpfr_get_prec(mpc_realref(m)), 64);
  EXPECT_EQ(mpfr_get_prec(mpc_imagref(m)), 64);
  EXPECT_TRUE(mpfr_zero_p(mpc_imagref(m)));
  Hcoef_free(&f);
}

// Products by constants through HmulHcoefcst ([block][constant]): in place for
// a constant of the block's kind or its real partner, the block rebuilt in the
// wider kind otherwise.
TEST(HcoefCplxKernels, ProductsByConstantsMatchTheProductsOfTheValues) {
  t_hcoef_cplx_cells cells;
  std::mt19937 g(204);
  struct t_case {
    int block, cst, kind_after;
  };
  const t_case cases[] = {{2, 2, 2},    {9, 9, 9},    {7, 7, 7},    {20, 20, 20}, {3, 2, 3},  {3, 3, 3},
                          {10, 9, 10},  {10, 10, 10}, {21, 20, 21}, {21, 21, 21}, {2, 3, 3},  {9, 10, 10},
                          {20, 21, 21}, {7, 2, 2},    {2, 7, 2},  {11, 11, 11}, {13, 13, 13}, {22, 22, 22},
                          {22, 2, 2},   {22, 3, 3},   {2, 22, 2}, {3, 22, 3},   {12, 11, 12}, {12, 12, 12},
                          {11, 12, 12}, {14, 13, 14}, {14, 14, 14}, {13, 14, 14}};
  for (const t_case& t : cases) {
    Hcoef b = hcoef_test_block(t.block, {{1, 0}, {-2, 0}, {3, 0}}, 1, {0, 4, 7}, 9);
    if (hcoef_test_iscplx(t.block)) hcoef_test_put(b, 1, -2, 3);
    coef c = hcoef_test_cst(t.cst, 3, hcoef_test_iscplx(t.cst) ? -1 : 0);
    const cd k(3, hcoef_test_iscplx(t.cst) ? -1 : 0);
    std::vector<cd> want;
    for (int i = 0; i < 3; ++i) want.push_back(val(b, i) * k);
    ASSERT_TRUE(HmulHcoefcst(&b, &c)) << t.block << "*" << t.cst;
    EXPECT_EQ(b.kind, t.kind_after) << t.block << "*" << t.cst;
    EXPECT_EQ(b.compact, 1);
    EXPECT_EQ(hcoef_test_pos(b, 2), 7);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(val(b, i), want[i]) << t.block << "*" << t.cst << " at " << i;
    hcoef_test_drop(c);
    Hcoef_free(&b);
  }
  // ranges: inside times the constant, the rest kept (converted when the block widens)
  for (const t_case& t : cases) {
    if (coef_kindrec(t.block).Hcoef_mul_cst_indice[t.cst] == coefvtable_default_Hcoef_mul_cst_indice) continue;
    Hcoef b = random_block(g, t.block, 6);
    coef c = hcoef_test_cst(t.cst, -2, hcoef_test_iscplx(t.cst) ? 5 : 0);
    const cd k(-2, hcoef_test_iscplx(t.cst) ? 5 : 0);
    std::vector<cd> want;
    for (int i = 0; i < 6; ++i) want.push_back(i >= 2 && i < 5 ? val(b, i) * k : val(b, i));
    ASSERT_TRUE(HmulHcoefcst_indice(&b, &c, 2, 3));
    EXPECT_EQ(b.kind, t.kind_after);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(val(b, i), want[i]) << t.block << "*" << t.cst << " at " << i;
    hcoef_test_drop(c);
    Hcoef_free(&b);
  }
}

// The cases: a range of a double block times i; a machine rational
// whose product leaves 64 bits; the zero constant clears a range.
TEST(HcoefCplxKernels, RangeProductCases) {
  t_hcoef_cplx_cells cells;
  Hcoef b = hcoef_test_block(BH_DBL, {{1, 0}, {2, 0}, {3, 0}, {4, 0}});
  coef i = hcoef_test_cst(BH_ZDBL, 0, 1);
  ASSERT_TRUE(HmulHcoefcst_indice(&b, &i, 1, 2));
  EXPECT_EQ(b.kind, BH_ZDBL);
  const cd want[4] = {{1, 0}, {0, 2}, {0, 3}, {4, 0}};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(val(b, k), want[k]);
  coef z = coef_zero();
  coef_kindrec(BH_ZDBL).Hcoef_mul_cst_indice[BH_ZERO](&b, 2, 2, &z);
  EXPECT_EQ(val(b, 1), cd(0, 2));
  EXPECT_EQ(val(b, 2), cd(0, 0));
  EXPECT_EQ(val(b, 3), cd(0, 0));
  Hcoef_free(&b);

  Hcoef q = Hcoef_cree(2, BH_RAT, 0);
  static_cast<ratovf*>(q.data)[0] = {INT64_C(1) << 62, 1};
  static_cast<ratovf*>(q.data)[1] = {3, 4};
  coef two = hcoef_test_cst(BH_RAT, 2);
  ASSERT_TRUE(HmulHcoefcst(&q, &two));
  EXPECT_EQ(q.kind, BH_RAT);
  const ratovf* r = static_cast<const ratovf*>(q.data);
  ASSERT_TRUE(ratovf_isdbl(r[0]));
  EXPECT_EQ(ratovf_getdbl(r[0]), 9223372036854775808.0);
  EXPECT_EQ(r[1].num, 3);
  EXPECT_EQ(r[1].den, 2);
  Hcoef_free(&q);
}

// The hand-written entries of the complex quad and MPC kinds.
TEST(HcoefCplxKernels, ViewsZeroOneAndStatisticsOfMpcAndComplexQuads) {
  t_hcoef_cplx_cells cells;
  Hcoef zq = hcoef_test_block(BH_ZQUAD, {{0, 0}, {1, 0}});
  coef v = coef_kindrec(BH_ZQUAD).Hcoef_extract(&zq, 1);
  EXPECT_EQ(v.flag, BH_ZQUAD);
  EXPECT_EQ(coef2type<zquad*>(v), static_cast<zquad*>(zq.data) + 1);
  EXPECT_EQ(coef_kindrec(BH_ZQUAD).Hcoef_extract(&zq, 0).flag, BH_ZERO);
  Hcoef_free(&zq);

  t_test_cctx tc;
  tc.ctx.setMpfrBitPrecision(64);
  Hcoef m = hcoef_test_block(BH_ZFPMP, {{0, 0}, {2, -1}, {0, 0}});
  t_coef_vtable& r = coef_kindrec(BH_ZFPMP);
  v = r.Hcoef_extract(&m, 1);
  EXPECT_EQ(v.flag, BH_ZFPMP);
  EXPECT_EQ(coef2type<t_mc>(v), static_cast<t_mc>(m.data) + 1);
  EXPECT_EQ(r.Hcoef_extract(&m, 0).flag, BH_ZERO);
  r.Hcoef_affect1(&m, 0);
  r.Hcoef_affect0(&m, 1);
  EXPECT_EQ(val(m, 0), cd(1, 0));
  EXPECT_EQ(val(m, 1), cd(0, 0));
  EXPECT_EQ(mpfr_get_prec(mpc_realref(hcoef_elem<t_mc>(m.data, 0))), 64);
  // statistics: the block's record, the elements and the limbs of each part
  r.Hcoef_count = [](Hcoef const* b) -> unsigned {
    unsigned n = 0;
    for (int i = 0; i < (int)b->count; ++i) n += !zlk_iszero(hcoef_elem<t_mc>(b->data, i));
    return n;
  };
  t_statcount n1 = 0, n2 = 0, bytes = 0;
  r.Hcoef_stat(&m, &n1, &n2, &bytes);
  EXPECT_EQ(n1, 1);
  EXPECT_EQ(n2, 1);
  EXPECT_EQ(bytes, (t_statcount)(32 + 3 * sizeof(__mpc_struct) + 16 * 3));
  // a complex double range from MPC elements, rounded to nearest
  Hcoef d = Hcoef_cree(3, BH_ZDBL, 0);
  mpc_set_ui(hcoef_elem<t_mc>(m.data, 2), 1, MPC_RNDNN);
  mpc_div_ui(hcoef_elem<t_mc>(m.data, 2), hcoef_elem<t_mc>(m.data, 2), 3, MPC_RNDNN);
  ASSERT_TRUE(Hbloc_affect_indice(&d, 1, &m, 1, 2));
  EXPECT_EQ(val(d, 2), cd(1.0 / 3.0, 0));
  Hcoef_free(&d);
  Hcoef_free(&m);
}

// MPFR and GMP-integer blocks: statistics count the limb bytes of each
// element (of its precision, of its value); an element is read as a view in
// place or as a copy of its own, set to one alone or with all; the least common multiple of the
// denominators of rational blocks, integer blocks leaving it alone and a kind
// with no denominators refused; an integer block divided by an integer
// becomes a rational one.
TEST(HcoefCplxKernels, MultiprecisionHandWrittenEntries) {
  t_hcoef_cplx_cells cells;
  hcoef_elemkernels_numbercells(BH_RATMP);
  t_test_cctx tc;
  for (auto [bits, per] : {std::pair{100, 16}, {64, 8}}) {
    tc.ctx.setMpfrBitPrecision(bits);
    Hcoef m = hcoef_test_block(BH_FPMP, {{0, 0}, {2, 0}, {0, 0}});
    t_statcount n1 = 0, n2 = 0, bytes = 0;
    coef_kindrec(BH_FPMP).Hcoef_stat(&m, &n1, &n2, &bytes);
    EXPECT_EQ(n1, 1) << bits;
    EXPECT_EQ(n2, 1) << bits;
    EXPECT_EQ(bytes, (t_statcount)(32 + 3 * sizeof(__mpfr_struct) + 3 * per)) << bits;
    Hcoef_free(&m);
  }
  Hcoef z = hcoef_test_block(BH_INTMP, {{0, 0}, {5, 0}, {1, 0}});
  mpz_ui_pow_ui(hcoef_elem<__mpz_struct(*)[1]>(z.data, 2), 2, 70);  // two limbs
  t_statcount n1 = 0, n2 = 0, bytes = 0;
  coef_kindrec(BH_INTMP).Hcoef_stat(&z, &n1, &n2, &bytes);
  EXPECT_EQ(n1, 2);
  EXPECT_EQ(bytes, (t_statcount)(32 + 3 * sizeof(__mpz_struct) + 3 * sizeof(mp_limb_t)));

  // element views and copies, ones, the mode of the block
  for (int k : {BH_INTMP, BH_FPMP}) {
    const t_coef_vtable& rk = coef_kindrec(k);
    Hcoef b = hcoef_test_block(k, {{0, 0}, {7, 0}});
    EXPECT_EQ(rk.Hcoef_extract(&b, 0).flag, BH_ZERO) << k;
    EXPECT_EQ(rk.Hcoef_extractcopy(&b, 0).flag, BH_ZERO) << k;
    const void* at = static_cast<const char*>(b.data) + g_BHSize[k];
    coef view = rk.Hcoef_extract(&b, 1), copy = rk.Hcoef_extractcopy(&b, 1);
    ASSERT_EQ(view.flag, k);
    ASSERT_EQ(copy.flag, k);
    const void* viewed = k == BH_INTMP ? (const void*)intmpof(view) : (const void*)fpmpof(view);
    const void* copied = k == BH_INTMP ? (const void*)intmpof(copy) : (const void*)fpmpof(copy);
    EXPECT_EQ(viewed, at) << k;
    EXPECT_NE(copied, at) << k;
    EXPECT_TRUE(hcoef_test_eq(hcoef_test_get(b, 1), {7, 0})) << k;
    annulcoef(&copy);
    rk.Hcoef_affect1(&b, 0);
    EXPECT_TRUE(hcoef_test_eq(hcoef_test_get(b, 0), {1, 0})) << k;
    hcoef_test_put(b, 0, 4, 0);
    rk.Hcoef_setall_1(&b);
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(hcoef_test_eq(hcoef_test_get(b, i), {1, 0})) << k << i;
    t_eModeNum m = NUMDBL;
    EXPECT_EQ(*rk.Hcoef_modenum_descript(&b, &m), k == BH_INTMP ? NUMRATMP : NUMFPMP);
    Hcoef_free(&b);
  }

  // lcm(6, 4, 6) over a rational block {1/4, 0, 5/6} and an integer block
  Hcoef q = Hcoef_cree(3, BH_RATMP, 0);
  mpq_set_si(hcoef_elem<__mpq_struct(*)[1]>(q.data, 0), 1, 4);
  mpq_set_si(hcoef_elem<__mpq_struct(*)[1]>(q.data, 2), 5, 6);
  Hterme* s = Hterme_create(1, 2);
  Hterme_at(s, 1) = q;
  Hterme_at(s, 2) = z;
  coef lcm = intmp_int2coef(6);
  zlk_BH_ppcm_denominateur(&tc.ctx, &lcm, s);
  ASSERT_FALSE(zlk_errorflag());
  EXPECT_EQ(mpz_get_si(intmpof(lcm)), 12);
  Hterme_at(s, 2) = hcoef_test_block(BH_DBL, {{1, 0}});
  Hcoef_free(&z);
  EXPECT_TRUE(raises(473, [&] { zlk_BH_ppcm_denominateur(&tc.ctx, &lcm, s); }));
  EXPECT_EQ(mpz_get_si(intmpof(lcm)), 12);
  hfree_terme(s);
  annulcoef(&lcm);

  // {3, -4, 10} / 4 into a second block and in place
  t_coef_vtable& r = coef_kindrec(BH_INTMP);
  for (bool inplace : {false, true}) {
    Hcoef a = hcoef_test_block(BH_INTMP, {{3, 0}, {-4, 0}, {10, 0}});
    Hcoef d = inplace ? a : hcoef_test_block(BH_INTMP, {{0, 0}, {0, 0}, {0, 0}, {0, 0}});
    Hcoef* dst = inplace ? &a : &d;
    r.Hcoef_div_int_indice[BH_INTMP](dst, inplace ? 0 : 1, &a, 0, 4, 3);
    ASSERT_FALSE(zlk_errorflag());
    ASSERT_EQ(dst->kind, BH_RATMP) << inplace;
    const int at = inplace ? 0 : 1;
    const std::pair<int, int> want[] = {{3, 4}, {-1, 1}, {5, 2}};
    for (int i = 0; i < 3; ++i) {
      const __mpq_struct* x = hcoef_elem<__mpq_struct(*)[1]>(dst->data, at + i);
      EXPECT_EQ(mpz_get_si(mpq_numref(x)), want[i].first) << inplace << i;
      EXPECT_EQ(mpz_get_si(mpq_denref(x)), want[i].second) << inplace << i;
    }
    Hcoef_free(&a);
    if (!inplace) Hcoef_free(&d);
  }
}

// One element as a coefficient: copies in normal form (a complex element with
// a zero imaginary part takes its real kind, a quad element is a double), and
// the Hcoef_extract cells of the kinds held inline copy too.
TEST(HcoefCplxKernels, ElementsReadAsCoefficients) {
  t_hcoef_cplx_cells cells;
  t_test_cctx tc;
  tc.ctx.setMpfrBitPrecision(64);
  Hcoef z = hcoef_test_block(BH_ZDBL, {{2, 0}, {0, 0}});
  static_cast<complexe*>(z.data)[1].im = NAN;
  Hcoef zq = hcoef_test_block(BH_ZQUAD, {{0, 0}});
  Hcoef q = Hcoef_cree(1, BH_QUAD, 0);
  static_cast<double*>(q.data)[0] = 2.5;
  Hcoef r = Hcoef_cree(2, BH_RAT, 0);
  ratovf_setdbl(static_cast<ratovf*>(r.data)[0], 0.5);
  static_cast<ratovf*>(r.data)[1] = {3, 4};
  Hcoef m = hcoef_test_block(BH_ZFPMP, {{3, 0}});
  struct t_case {
    coef got;
    int kind;
  };
  const t_case cases[] = {{zlk_Hcoef_extractcopy_cplx<complexe*>(&z, 0), BH_DBL},
                          {zlk_Hcoef_extractcopy_cplx<complexe*>(&z, 1), BH_ZDBL},
                          {zlk_Hcoef_extractcopy_cplx<zquad*>(&zq, 0), BH_ZERO},
                          {zlk_Hcoef_extractcopy_reel<double*>(&q, 0), BH_DBL},
                          {coef_kindrec(BH_QUAD).Hcoef_extract(&q, 0), BH_DBL},
                          {zlk_Hcoef_extractcopy_reel<ratovf*>(&r, 0), BH_DBL},
                          {coef_kindrec(BH_RAT).Hcoef_extract(&r, 1), BH_RAT},
                          {coef_kindrec(BH_ZDBL).Hcoef_extract(&z, 0), BH_DBL},
                          {zlk_Hcoef_extractcopy_cplx<t_mc>(&m, 0), BH_FPMP}};
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].got.flag, cases[i].kind) << "row " << i;
  EXPECT_EQ(coef2type<double>(cases[3].got), 2.5);
  EXPECT_EQ(coef2type<double>(cases[5].got), 0.5);
  EXPECT_EQ(coef2type<rationnel>(cases[6].got).den, 4);
  EXPECT_EQ(mpfr_get_d(*coef2type<t_fpmpcell>(cases[8].got), MPFR_RNDN), 3.0);
  coef mp = cases[8].got;
  hcoef_test_drop(mp);
  for (Hcoef* b : {&z, &zq, &q, &r, &m}) Hcoef_free(b);
}

// ---- block products of machine rationals and MPFR/MPC elements ----
// One pair through the (7,7,7) kernel: z += a·b.
ratovf rat_step(ratovf z, ratovf a, ratovf b) {
  uint16_t entry = 0;
  void* row = &entry;
  HMulTable one{};
  one.rows = &row;
  one.nrows = one.ncols = 1;
  void* d = &z;
  zlk_Hcoef_hdalmul2bloc<ratovf*, ratovf*, ratovf*>(&d, 1, nullptr, &a, 1, nullptr, 0, &b, 1, nullptr, 0, &one, 0);
  return z;
}

TEST(HcoefCplxKernels, MachineRationalProductSteps) {
  ratovf r = rat_step({1, 6}, {2, 3}, {3, 4});
  EXPECT_EQ(r.num, 2);
  EXPECT_EQ(r.den, 3);
  r = rat_step({0, 1}, {INT64_C(1) << 62, 1}, {2, 1});
  ASSERT_TRUE(ratovf_isdbl(r));
  EXPECT_EQ(ratovf_getdbl(r), 9223372036854775808.0);
  r = rat_step({1, 2}, {-1, 2}, {1, 1});  // exact zero: 0/1
  EXPECT_EQ(r.num, 0);
  EXPECT_EQ(r.den, 1);
  // once a double, always a double
  ratovf dz;
  ratovf_setdbl(dz, 0.5);
  r = rat_step(dz, {1, 2}, {1, 1});
  ASSERT_TRUE(ratovf_isdbl(r));
  EXPECT_EQ(ratovf_getdbl(r), 1.0);
}

// MPFR factors into an MPC result: the imaginary parts keep their bits; each
// part of the result keeps its own precision, whatever the factors'.
TEST(HcoefCplxKernels, MpcResultsKeepImaginaryPartsAndPrecisions) {
  t_hcoef_cplx_cells cells;
  t_test_cctx tc;
  tc.ctx.setMpfrBitPrecision(64);
  uint16_t entries[4] = {0, 1, 1, 0};
  void* rows[2] = {entries, entries + 2};
  HMulTable t{};
  t.rows = rows;
  t.nrows = t.ncols = 2;
  Hcoef a = hcoef_test_block(BH_FPMP, {{3, 0}, {5, 0}}), b = hcoef_test_block(BH_FPMP, {{7, 0}, {11, 0}});
  Hcoef d = hcoef_test_block(BH_ZFPMP, {{1, 13}, {2, -17}});
  mpfr_set_nan(mpc_imagref(hcoef_elem<t_mc>(d.data, 1)));
  ASSERT_TRUE(HDALmul2bloc(&d, &a, &b, &t));
  EXPECT_EQ(mpfr_get_d(mpc_realref(hcoef_elem<t_mc>(d.data, 0)), MPFR_RNDN), 1 + 21 + 55);
  EXPECT_EQ(mpfr_get_d(mpc_realref(hcoef_elem<t_mc>(d.data, 1)), MPFR_RNDN), 2 + 33 + 35);
  EXPECT_EQ(mpfr_get_d(mpc_imagref(hcoef_elem<t_mc>(d.data, 0)), MPFR_RNDN), 13);
  EXPECT_TRUE(mpfr_nan_p(mpc_imagref(hcoef_elem<t_mc>(d.data, 1))));
  // a result with parts at 20 and 80 bits, factors at 200 bits
  Hcoef x = Hcoef_cree(1, BH_ZFPMP, 0), y = Hcoef_cree(1, BH_ZFPMP, 0), z = Hcoef_cree(1, BH_ZFPMP, 0);
  for (Hcoef* f : {&x, &y}) {
    __mpc_struct* e = hcoef_elem<t_mc>(f->data, 0);
    mpc_set_prec(e, 200);
    mpc_set_ui_ui(e, 1, 1, MPC_RNDNN);
    mpc_div_ui(e, e, 3, MPC_RNDNN);
  }
  __mpc_struct* e = hcoef_elem<t_mc>(z.data, 0);
  mpfr_set_prec(mpc_realref(e), 20);
  mpfr_set_prec(mpc_imagref(e), 80);
  mpc_set_ui(e, 0, MPC_RNDNN);
  ASSERT_TRUE(HDALmul2bloc(&z, &x, &y, &t));
  EXPECT_EQ(mpfr_get_prec(mpc_realref(e)), 20);
  EXPECT_EQ(mpfr_get_prec(mpc_imagref(e)), 80);
  // (1+i)²/9 = 2i/9, the real part cancelling at 20 bits
  EXPECT_NEAR(mpfr_get_d(mpc_imagref(e), MPFR_RNDN), 2.0 / 9, 1e-16);
  EXPECT_LT(std::fabs(mpfr_get_d(mpc_realref(e), MPFR_RNDN)), 1e-5);
  for (Hcoef* f : {&a, &b, &d, &x, &y, &z}) Hcoef_free(f);
}

// What the registration stores, and that a second run changes no byte.
TEST(HcoefCplxKernels, RegisteredCells) {
  t_hcoef_cplx_cells cells;
  // (the kernels themselves are checked above through these cells; their
  // addresses differ between the library and this program)
  const t_coef_vtable &d = coef_kindrec(BH_DBL), &z = coef_kindrec(BH_ZDBL), &f = coef_kindrec(BH_FPMP);
  EXPECT_NE(z.Hcoef_add_indice[BH_DBL], coefvtable_default_Hcoef_add_indice);
  EXPECT_NE(d.Hcoef_add_indice[BH_ZDBL], coefvtable_default_Hcoef_add_indice);
  EXPECT_NE(d.Hcoef_convert[BH_ZDBL], coefvtable_default_Hcoef_convert);
  EXPECT_NE(z.Hcoef_convert[BH_DBL], coefvtable_default_Hcoef_convert);
  EXPECT_NE(f.Hcoef_mul_cst[BH_ZFPMP], coefvtable_default_Hcoef_mul_cst);
  for (auto [a, b, r] : {std::tuple{2, 3, 3}, {2, 2, 3}, {3, 3, 3}, {9, 10, 10}, {9, 9, 10}, {10, 10, 10}, {20, 21, 21},
                         {20, 20, 21}, {21, 21, 21}, {2, 7, 2}, {7, 7, 7}, {2, 2, 2}, {9, 9, 9}, {20, 20, 20},
                         {11, 11, 11}, {13, 13, 13}, {22, 22, 22}, {2, 22, 2}, {3, 22, 3}, {12, 12, 12},
                         {11, 12, 12}, {11, 11, 12}, {14, 14, 14}, {13, 14, 14}, {13, 13, 14}})
    EXPECT_NE(HDALmul2bloc_get(a, b, r), nullptr) << a << b << r;
  EXPECT_EQ(HDALmul2bloc_get(BH_ZDBL, BH_DBL, BH_ZDBL), nullptr);  // never looked up
  EXPECT_EQ(HDALmul2bloc_get(BH_RAT, BH_DBL, BH_DBL), nullptr);
  EXPECT_EQ(HDALmul2bloc_get(BH_INTMP, BH_DBL, BH_DBL), nullptr);
  for (int r = 0; r < ZLK_COEF_NKIND; ++r) EXPECT_EQ(HDALmul2bloc_get(BH_INTDBL, BH_INTQUAD, r), nullptr) << r;
  // the drivers never pass the zero constant to a whole-block product
  EXPECT_EQ(z.Hcoef_mul_cst[BH_ZERO], coefvtable_default_Hcoef_mul_cst);
  const int last = coefkind_lastnumber();  // the records and cells of every number kind
  std::vector<std::vector<char>> before;
  for (int k = 0; k <= last; ++k) {
    const char* p = reinterpret_cast<const char*>(&g_zlk_coef_vtable[k]);
    before.emplace_back(p, p + sizeof(t_coef_vtable));
  }
  std::vector<t_HDALmul2bloc_fn> products;
  for (int a = 0; a <= last; ++a)
    for (int b = 0; b <= last; ++b)
      for (int r = 0; r <= last; ++r) products.push_back(HDALmul2bloc_get(a, b, r));
  for (int k : t_hcoef_cplx_cells::kinds) hcoef_cplxkernels_numbercells(k);
  for (int k = 0; k <= last; ++k)
    EXPECT_EQ(memcmp(before[k].data(), &g_zlk_coef_vtable[k], sizeof(t_coef_vtable)), 0) << k;
  size_t i = 0;
  for (int a = 0; a <= last; ++a)
    for (int b = 0; b <= last; ++b)
      for (int r = 0; r <= last; ++r) EXPECT_EQ(products[i++], HDALmul2bloc_get(a, b, r));
}

// ---- after the kernel's own start-up ----
typedef std::map<std::vector<unsigned>, cd> t_mono;
t_mono monomials(const Hterme* s) {
  t_mono m;
  for (int d = s ? s->degmin : 1; s && d <= s->degmax; ++d) {
    const Hcoef& b = s->tab[d - s->degmin];
    if (b.data && !g_homoginfo.Hrequest_tab_exp(d)) exit(3);
    for (int i = 0; i < (int)b.count && b.data; ++i)
      if (val(b, i) != cd(0, 0)) m[homog_test_row(d, b.compact ? hcoef_test_pos(b, i) : i)] += val(b, i);
  }
  return m;
}
// 1 + 2x + 3y shifted by k, complex kinds with imaginary parts; compacted when asked.
Hterme* series(t_cctx* ctx, int kind, int k, bool compact) {
  Hterme* s = Hterme_create(0, 1);
  const int im = hcoef_test_iscplx(kind) ? 1 : 0;
  Hterme_at(s, 0) = hcoef_test_block(kind, {{1 + k, -im * k}});
  Hterme_at(s, 1) = hcoef_test_block(kind, {{2 + k, im}, {3, -2 * im}});
  if (compact) {
    ctx->setHomog_Compact(1);
    Hcompact_compressterme(ctx, s);
    ctx->setHomog_Compact(0);
  }
  return s;
}

// Sums, products and products by numbers of non-empty blocks of every kind
// pair these kernels serve meet no default handler, no run-time error and no
// internal error, and give the sums and products of their monomials.
void check_kinds_after_startup(const char* home) {
  setenv("HOME", home, 1);
  if (!zelk_init(1, 0)) exit(2);
  t_cctx* ctx = t_cctx::getLocalCctx();
  ctx->setInfoDisplay(false);
  init_homogene(2, 4);
  // each partner kind with itself and its partner, and the exact kinds that meet doubles
  std::vector<std::pair<int, int>> pairs = {{7, 7}, {2, 7},   {7, 2},   {22, 22}, {2, 22}, {22, 2}, {3, 22}, {22, 3},
                                            {8, 8}, {7, 8},   {8, 7},   {2, 8},   {8, 2},  {3, 8},  {8, 3},  {3, 7},
                                            {7, 3}, {23, 23}, {22, 23}, {23, 22}, {3, 23}, {23, 3}};
  for (auto [r, z] : partners()) pairs.insert(pairs.end(), {{r, r}, {z, z}, {r, z}, {z, r}});
  int code = 10;
  for (auto [ka, kb] : pairs)
    for (bool compact : {false, true}) {
      ++code;
      zlk_seterrorflag(0);
      Hterme *a = series(ctx, ka, 0, compact), *b = series(ctx, kb, 1, !compact);
      const t_mono ma = monomials(a), mb = monomials(b);
      t_mono prod, sum = ma;
      for (auto& [ea, va] : ma)
        for (auto& [eb, vb] : mb) prod[{ea[0] + eb[0], ea[1] + eb[1]}] += va * vb;
      for (auto& [e, v] : mb) sum[e] += v;
      std::erase_if(sum, [](auto& p) { return p.second == cd(0, 0); });
      coef c = hcoef_test_cst(kb, 3, hcoef_test_iscplx(kb) ? -1 : 0);
      const cd k(3, hcoef_test_iscplx(kb) ? -1 : 0);
      t_mono scaled;
      for (auto& [e, v] : ma) scaled[e] = v * k;
      Hterme *p = nullptr, *s = nullptr, *q = copyHterme(a);
      bool ok = false, failed = false, scaled_ok = false;
      t_test_ice e = coef_test_ice([&] {
        p = Hmulterme(ctx, a, b, Hmulcb_homog(), &ok);
        scaled_ok = Hmultermecst(q, &c);
        s = Hadd2terme(copyHterme(a), copyHterme(b), &failed);
      });
      if (e.n) exit(code);
      if (!ok || failed || !scaled_ok || zlk_errorflag()) exit(code + 100);
      if (monomials(p) != prod || monomials(s) != sum || monomials(q) != scaled) exit(code + 150);
      for (Hterme* t : {a, b, p, s, q}) hfree_terme(t);
      hcoef_test_drop(c);
    }
  exit(0);
}

TEST(HcoefCplxKernelsDeathTest, EveryKindPairWorksAfterStartUp) { expect_child_passes(check_kinds_after_startup); }

}  // namespace
