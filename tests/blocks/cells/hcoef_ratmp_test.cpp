// Blocks of GMP rationals (kind 18) through the cells their registration
// stores: the hand-written products that keep their temporaries for a call,
// the template instances with GMP integers, doubles and complex doubles
// (rationals read as doubles by truncation), the element kernels and their
// kind changes, division by zero, and the integration cells.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <set>
#include <tuple>
#include "blocks/core/hadd.h"
#include "blocks/cells/hcoef_cplxkernels.h"
#include "blocks/core/hcoef_extract.h"
#include "blocks/cells/hcoef_modenum.h"
#include "blocks/core/hmul.h"
#include "blocks/core/hmul2bloc.h"
#include "blocks/homog/hmul2bloc_kernel.h"
#include "coef/coefutil.h"
#include "coef/coefvtable_default.h"
#include "blocks/hcoef_kernels_testing.h"
#include "blocks/homog_testing.h"
#include "startup/child_start.h"
#include "startup/zlk_startup.h"

namespace {

typedef __mpq_struct (*t_q)[1];
typedef __mpz_struct (*t_z)[1];


__mpq_struct* q(Hcoef& b, int i) { return hcoef_elem<t_q>(b.data, i); }
__mpz_struct* z(Hcoef& b, int i) { return hcoef_elem<t_z>(b.data, i); }
// A block of kind 18 holding num/den pairs.
Hcoef rats(std::initializer_list<std::pair<int, int>> v) {
  Hcoef b = Hcoef_cree((int)v.size(), BH_RATMP, 0);
  int i = 0;
  for (auto [n, d] : v) {
    mpq_set_si(q(b, i), n, d);
    mpq_canonicalize(q(b, i++));
  }
  return b;
}
bool is(const __mpq_struct* x, long n, long d) {
  mpq_t w;
  mpq_init(w);
  mpq_set_si(w, n, d);
  mpq_canonicalize(w);
  const bool eq = mpq_equal(x, w);
  mpq_clear(w);
  return eq;
}
coef ratcst(int n, int d) { return coef_kindrec(BH_RATMP).numden2coef(n, d); }

// ---- products ----

TEST(HcoefRatmp, HandWrittenProducts) {
  t_hcoef_cplx_cells cells;
  t_hcoef_onetable one;
  Hcoef a = rats({{1, 3}}), b = rats({{3, 2}}), r = rats({{1, 2}});
  ASSERT_TRUE(HDALmul2bloc(&r, &a, &b, &one.t));
  EXPECT_TRUE(is(q(r, 0), 1, 1));
  // a negative integer either side: negative numerator, positive denominator
  Hcoef n = hcoef_test_block(BH_INTMP, {{-2, 0}});
  Hcoef r1 = rats({{0, 1}}), r2 = rats({{0, 1}});
  ASSERT_TRUE(HDALmul2bloc(&r1, &a, &n, &one.t));
  ASSERT_TRUE(HDALmul2bloc(&r2, &n, &a, &one.t));
  EXPECT_TRUE(is(q(r1, 0), -2, 3));
  EXPECT_TRUE(is(q(r2, 0), -2, 3));
  EXPECT_GT(mpz_sgn(mpq_denref(q(r1, 0))), 0);
  // a compaction code outside 0..2 stops before any accumulation
  Hcoef bad = rats({{1, 1}});
  bad.compact = (eBHTypeCompact)3;
  for (auto [x, y] : {std::pair{&a, &bad}, {&bad, &a}}) {
    const t_test_ice e = coef_test_ice([&, x = x, y = y] {
      ratmp_hdalmul2bloc_ratmpratmpratmp(&r.data, 1, &r.kind, x->data, 1, x->index, x->compact, y->data, 1, y->index,
                                          y->compact, &one.t, 0);
    });
    EXPECT_EQ(e.n, 1023);
    EXPECT_TRUE(is(q(r, 0), 1, 1));
  }
  bad.compact = eBHTypeCompact_NO;
  for (Hcoef* h : {&a, &b, &r, &n, &r1, &r2, &bad}) Hcoef_free(h);
}

// GMP allocations while a kernel runs, the result already grown by a first call.
size_t g_allocs = 0;
void* (*g_alloc)(size_t);
void* (*g_realloc)(void*, size_t, size_t);
void (*g_free)(void*, size_t);
void* count_alloc(size_t n) { return ++g_allocs, g_alloc(n); }
void* count_realloc(void* p, size_t o, size_t n) { return ++g_allocs, g_realloc(p, o, n); }
size_t allocs_of_second_call(int n, int kb) {
  t_hcoef_onetable one;
  Hcoef a = Hcoef_cree(n, BH_RATMP, 0), b = Hcoef_cree(n, kb, 0), r = rats({{0, 1}});
  for (int i = 0; i < n; ++i) {
    mpq_set_si(q(a, i), 1, 3 + 2 * i);
    if (kb == BH_RATMP)
      mpq_set_si(q(b, i), 1, 5);
    else
      mpz_set_si(z(b, i), 5);
  }
  // rows of n entries, every pair into element 0
  std::vector<uint16_t> entries((size_t)n * n, 0);
  std::vector<void*> rows;
  for (int i = 0; i < n; ++i) rows.push_back(&entries[(size_t)i * n]);
  HMulTable t{};
  t.rows = rows.data();
  t.nrows = t.ncols = n;
  auto k = HDALmul2bloc_get(BH_RATMP, kb, BH_RATMP);
  k(&r.data, 1, &r.kind, a.data, n, nullptr, 0, b.data, n, nullptr, 0, &t, 0);
  mpq_set_si(q(r, 0), 0, 1);
  mp_get_memory_functions(&g_alloc, &g_realloc, &g_free);
  g_allocs = 0;
  mp_set_memory_functions(count_alloc, count_realloc, g_free);
  k(&r.data, 1, &r.kind, a.data, n, nullptr, 0, b.data, n, nullptr, 0, &t, 0);
  mp_set_memory_functions(g_alloc, g_realloc, g_free);
  for (Hcoef* h : {&a, &b, &r}) Hcoef_free(h);
  (void)one;
  return g_allocs;
}

TEST(HcoefRatmp, ProductsMakeTheirTemporariesOncePerCall) {
  t_hcoef_cplx_cells cells;
  for (int kb : {BH_RATMP, BH_INTMP}) EXPECT_EQ(allocs_of_second_call(2, kb), allocs_of_second_call(6, kb)) << kb;
}

// One pair through an instance: x += a·b.
template <class T1, class T2, class R, class A, class B, class X>
X step(X x, A a, B b) {
  t_hcoef_onetable one;
  void* d = &x;
  zlk_Hcoef_hdalmul2bloc<T1, T2, R>(&d, 1, nullptr, &a, 1, nullptr, 0, &b, 1, nullptr, 0, &one.t, 0);
  return x;
}

TEST(HcoefRatmp, ProductInstances) {
  t_hcoef_cplx_cells cells;
  t_hcoef_onetable one;
  // exact: 3·4 into 1/2 is 25/2; 2·(1/6) into 0 is 1/3 (an entry the dispatcher never selects)
  Hcoef m = hcoef_test_block(BH_INTMP, {{3, 0}}), k = hcoef_test_block(BH_INTMP, {{4, 0}}), r = rats({{1, 2}});
  ASSERT_TRUE(HDALmul2bloc(&r, &m, &k, &one.t));
  EXPECT_TRUE(is(q(r, 0), 25, 2));
  Hcoef two = hcoef_test_block(BH_INTMP, {{2, 0}}), sixth = rats({{1, 6}}), x = rats({{0, 1}});
  zlk_Hcoef_hdalmul2bloc<t_z, t_q, t_q>(&x.data, 1, &x.kind, two.data, 1, nullptr, 0, sixth.data, 1, nullptr, 0,
                                       &one.t, 0);
  EXPECT_TRUE(is(q(x, 0), 1, 3));
  // read as doubles, truncated toward zero
  Hcoef tenth = rats({{1, 10}}), fifth3 = rats({{5, 3}}), half = rats({{1, 2}});
  EXPECT_EQ((step<double*, t_q, double*>(0.0, 1.0, *q(tenth, 0))), 0.09999999999999999);
  EXPECT_EQ((step<double*, t_q, double*>(0.0, 1.0, *q(fifth3, 0))), 1.6666666666666665);
  for (double im : {2.0, -0.0, (double)NAN}) {
    const complexe c = step<double*, t_q, complexe*>(complexe{1, im}, 3.0, *q(half, 0));
    EXPECT_EQ(c.re, 2.5);
    EXPECT_EQ(memcmp(&c.im, &im, sizeof im), 0);
  }
  const complexe c = step<complexe*, t_q, complexe*>(complexe{0, 0}, complexe{2, -4}, *q(half, 0));
  EXPECT_TRUE(hcoef_test_eq(c, {1, -2}));
  // a rational block on the left of a double block: the (2,18,2) entry, the same result
  Hcoef d = Hcoef_cree(1, BH_DBL, 0), r1 = Hcoef_cree(1, BH_DBL, 0), r2 = Hcoef_cree(1, BH_DBL, 0);
  hcoef_elem<double*>(d.data, 0) = 3.0;
  ASSERT_TRUE(HDALmul2bloc(&r1, &tenth, &d, &one.t));
  ASSERT_TRUE(HDALmul2bloc(&r2, &d, &tenth, &one.t));
  EXPECT_EQ(hcoef_elem<double*>(r1.data, 0), hcoef_elem<double*>(r2.data, 0));
  EXPECT_EQ(hcoef_elem<double*>(r1.data, 0), 3.0 * 0.09999999999999999);
  for (Hcoef* h : {&m, &k, &r, &two, &sixth, &x, &tenth, &fifth3, &half, &d, &r1, &r2}) Hcoef_free(h);
}

// ---- element kernels ----

TEST(HcoefRatmp, ProductsByConstantsChangeTheKindWhereNeeded) {
  t_hcoef_cplx_cells cells;
  Hcoef b = hcoef_test_block(BH_INTMP, {{3, 0}, {0, 0}, {-4, 0}});
  coef c = ratcst(2, 3);
  ASSERT_TRUE(HmulHcoefcst(&b, &c));
  ASSERT_EQ(b.kind, BH_RATMP);
  EXPECT_TRUE(is(q(b, 0), 2, 1) && is(q(b, 1), 0, 1) && is(q(b, 2), -8, 3));
  // a range of integers times 1/2: the whole block becomes rational
  Hcoef g = hcoef_test_block(BH_INTMP, {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}});
  coef h = ratcst(1, 2);
  ASSERT_TRUE(HmulHcoefcst_indice(&g, &h, 1, 2));
  ASSERT_EQ(g.kind, BH_RATMP);
  EXPECT_TRUE(is(q(g, 0), 1, 1) && is(q(g, 1), 1, 1) && is(q(g, 2), 3, 2) && is(q(g, 3), 4, 1) && is(q(g, 4), 5, 1));
  // by Gaussian integers and with them: complex GMP rationals
  Hcoef r = rats({{1, 2}});
  coef gi = coef_kindrec(BH_ZINTMP).zint2coef(1, 2);
  ASSERT_TRUE(HmulHcoefcst(&r, &gi));
  ASSERT_EQ(r.kind, BH_ZRATMP);
  EXPECT_TRUE(is(hcoef_elem<t_zratmp*>(r.data, 0).re, 1, 2) && is(hcoef_elem<t_zratmp*>(r.data, 0).im, 1, 1));
  Hcoef u = hcoef_test_block(BH_ZINTMP, {{1, 1}});
  coef third = ratcst(1, 3);
  ASSERT_TRUE(HmulHcoefcst(&u, &third));
  ASSERT_EQ(u.kind, BH_ZRATMP);
  EXPECT_TRUE(is(hcoef_elem<t_zratmp*>(u.data, 0).re, 1, 3) && is(hcoef_elem<t_zratmp*>(u.data, 0).im, 1, 3));
  // by a double: a double block, the rational truncated first
  Hcoef t = rats({{1, 10}});
  coef dh = coef_test_dbl(0.5);
  ASSERT_TRUE(HmulHcoefcst(&t, &dh));
  ASSERT_EQ(t.kind, BH_DBL);
  EXPECT_EQ(hcoef_elem<double*>(t.data, 0), 0.049999999999999996);
  for (coef* x : {&c, &h, &gi, &third}) hcoef_test_drop(*x);
  for (Hcoef* x : {&b, &g, &r, &u, &t}) Hcoef_free(x);
}

TEST(HcoefRatmp, ElementKernels) {
  t_hcoef_cplx_cells cells;
  t_coef_vtable& r = coef_kindrec(BH_RATMP);
  // the zero analysis demotes a block of integers
  Hcoef a = rats({{0, 1}, {4, 1}, {0, 1}}), b = rats({{0, 1}, {0, 1}}), c = rats({{1, 2}, {3, 1}});
  int nz = -1, keep = -1;
  r.Hcoef_supzero_an(&a, &nz, &keep);
  EXPECT_EQ(std::pair(nz, keep), std::pair(1, 1));
  ASSERT_EQ(a.kind, BH_INTMP);
  EXPECT_EQ(mpz_get_si(z(a, 1)), 4);
  r.Hcoef_supzero_an(&b, &nz, &keep);
  EXPECT_EQ(std::pair(nz, keep), std::pair(0, 1));
  EXPECT_EQ(b.kind, BH_RATMP);
  r.Hcoef_supzero_an(&c, &nz, &keep);
  EXPECT_EQ(std::pair(nz, keep), std::pair(1, 1));
  EXPECT_EQ(c.kind, BH_RATMP);
  // division by a machine integer, and by zero
  Hcoef h = rats({{1, 2}}), i3 = hcoef_test_block(BH_INTMP, {{3, 0}}), d = rats({{7, 1}});
  r.Hcoef_div_int_indice[BH_RATMP](&h, 0, &h, 0, -2, 1);
  EXPECT_TRUE(is(q(h, 0), -1, 4));
  r.Hcoef_div_int_indice[BH_INTMP](&d, 0, &i3, 0, 6, 1);
  EXPECT_TRUE(is(q(d, 0), 1, 2));
  for (int sk : {BH_RATMP, BH_INTMP}) {
    Hcoef& s = sk == BH_RATMP ? h : i3;
    EXPECT_TRUE(raises(302, [&] { r.Hcoef_div_int_indice[sk](&d, 0, &s, 0, 0, 1); })) << sk;
    EXPECT_TRUE(is(q(d, 0), 1, 2));
  }
  Hcoef g = hcoef_test_block(BH_INTMP, {{3, 0}});
  EXPECT_TRUE(raises(302, [&] { coef_kindrec(BH_INTMP).Hcoef_div_int_indice[BH_INTMP](&g, 0, &g, 0, 0, 1); }));
  EXPECT_EQ(g.kind, BH_INTMP);
  // a rational into an integer block converts it first
  Hcoef n = hcoef_test_block(BH_INTMP, {{1, 0}, {2, 0}});
  coef half = ratcst(1, 2);
  EXPECT_EQ(coef_kindrec(BH_INTMP).Hcoef_affectcoef[BH_RATMP](&n, 0, &half), 1);
  ASSERT_EQ(n.kind, BH_RATMP);
  EXPECT_TRUE(is(q(n, 0), 1, 2) && is(q(n, 1), 2, 1));
  EXPECT_EQ(half.flag, BH_ZERO);
  // a view sees later changes; its other payload bytes are zero
  Hcoef v = rats({{5, 7}, {0, 1}, {3, 1}});
  const coef w = r.Hcoef_extract(&v, 0);
  ASSERT_EQ(w.flag, BH_RATMP);
  mpq_set_si(q(v, 0), 2, 9);
  EXPECT_TRUE(is(*coef2type<t_q>(w), 2, 9));
  coef zero = coef_zero();
  zero.flag = w.flag;
  coef2type<t_q>(zero) = coef2type<t_q>(w);
  EXPECT_EQ(memcmp(&zero, &w, sizeof w), 0);
  EXPECT_EQ(r.Hcoef_extract(&v, 1).flag, BH_ZERO);
  // copies: an integer value is a GMP integer, zero is the zero kind
  coef c3 = r.Hcoef_extractcopy(&v, 2), c0 = r.Hcoef_extractcopy(&v, 1), c1 = r.Hcoef_extractcopy(&v, 0);
  EXPECT_EQ(c3.flag, BH_INTMP);
  EXPECT_EQ(c0.flag, BH_ZERO);
  EXPECT_EQ(c1.flag, BH_RATMP);
  for (coef* x : {&c3, &c1}) hcoef_test_drop(*x);
  // statistics: a zero is one denominator limb
  Hcoef s = Hcoef_cree(4, BH_RATMP, 0);
  t_statcount a1 = 0, a2 = 0, ab = 0, b1 = 0, b2 = 0, bb = 0;
  r.Hcoef_count = [](Hcoef const*) -> unsigned { return 0; };
  stat_hcoef(&s, &a1, &a2, &ab);
  r.Hcoef_stat(&s, &b1, &b2, &bb);
  EXPECT_EQ(bb, ab + 4 * (t_statcount)(mp_bits_per_limb / 8));
  // a compacted integer block added into a dense rational one
  Hcoef dense = Hcoef_cree(10, BH_RATMP, 0);
  for (int k = 0; k < 10; ++k) {
    mpq_set_si(q(dense, k), k, 3);
    mpq_canonicalize(q(dense, k));
  }
  for (int cpt : {1, 2}) {
    Hcoef src = hcoef_test_block(BH_INTMP, {{1, 0}, {-1, 0}}, cpt, {2, 7}, 10);
    r.Hcoef_add_compactnc[BH_INTMP][cpt](&dense, &src);
    Hcoef_free(&src);
  }
  // once per compaction: 1 added at position 2, -1 at 7, nothing elsewhere
  for (int k = 0; k < 10; ++k) EXPECT_TRUE(is(q(dense, k), k + (k == 2 ? 6 : k == 7 ? -6 : 0), 3)) << k;
  for (Hcoef* x : {&a, &b, &c, &h, &i3, &d, &g, &n, &v, &s, &dense}) Hcoef_free(x);
}

// Machine rationals into the GMP mode: exact values, a fallen-back element by
// the exact value of its double; a non-finite one leaves a double block.
TEST(HcoefRatmp, MachineRationalBlocksIntoTheGmpMode) {
  t_hcoef_cplx_cells cells;
  coef_kindrec(BH_RAT).Hcoef_modenum_convertcopy[BH_RATMP] = rat_modenum_convertcopy_ratmpHcoef;
  Hcoef src = Hcoef_cree(3, BH_RAT, 0), dst{};
  hcoef_elem<ratovf*>(src.data, 0) = {-3, 4};
  ratovf_setdbl(hcoef_elem<ratovf*>(src.data, 1), 9223372036854775808.0 * 3);  // 3·2^63, beyond 64 bits
  ratovf_setdbl(hcoef_elem<ratovf*>(src.data, 2), 0.1);
  ASSERT_TRUE(modenum_convertcopy_Hcoef(1, &dst, &src, NUMRATMP));
  ASSERT_EQ(dst.kind, BH_RATMP);
  EXPECT_TRUE(is(q(dst, 0), -3, 4));
  mpq_t want;
  mpq_init(want);
  mpq_set_ui(want, 3, 1);
  mpq_mul_2exp(want, want, 63);
  EXPECT_TRUE(mpq_equal(q(dst, 1), want));
  mpq_set_d(want, 0.1);  // 3602879701896397/2^55
  EXPECT_TRUE(mpq_equal(q(dst, 2), want));
  EXPECT_EQ(mpz_cmp_ui(mpq_denref(q(dst, 2)), 1), 1);
  mpq_clear(want);
  Hcoef_free(&dst);
  ratovf_setdbl(hcoef_elem<ratovf*>(src.data, 2), INFINITY);
  ASSERT_TRUE(modenum_convertcopy_Hcoef(1, &dst, &src, NUMRATMP));
  ASSERT_EQ(dst.kind, BH_DBL);
  EXPECT_EQ(hcoef_elem<double*>(dst.data, 0), -0.75);
  EXPECT_EQ(hcoef_elem<double*>(dst.data, 2), INFINITY);
  Hcoef_free(&dst);
  Hcoef_free(&src);
}

// ---- after the kernel's own start-up ----

// The integration cells of records 18 and 22 (the product triples of the GMP
// kinds: HcoefExactCplxDeathTest.ProductTriplesHaveAKernelOrAreRunTimeErrors).
void check_ratmp_integration_cells(const char* home) {
  setenv("HOME", home, 1);
  if (!zelk_init(1, 0)) exit(2);
  // an 8-bit result with a 16-bit source stays the default
  for (int k : {BH_RATMP, BH_INTMP}) {
    for (int cell : {6, 31, 56, 12, 37, 62, 11, 36, 61})
      if (coef_kindrec(k).Hcoef_integ[cell / 25][cell / 5 % 5][cell % 5] == coefvtable_default_Hcoef_integ) exit(7);
    if (coef_kindrec(k).Hcoef_integ[0][1][2] != coefvtable_default_Hcoef_integ) exit(8);
  }
  exit(0);
}

TEST(HcoefRatmpDeathTest, IntegrationCells) { expect_child_passes(check_ratmp_integration_cells); }

}  // namespace
