// Blocks of complex GMP rationals (kind 19) through the cells their
// registration stores: the hand-written element kernels (cleaning to Gaussian
// integers, statistics, range quotients, denominators), the template entries
// with GMP rationals, integers, Gaussian integers and the machine floating
// kinds, the block products into complex GMP rationals and complex doubles,
// and what start-up leaves in the cells.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <random>
#include "blocks/cells/hcoef_cplxkernels.h"
#include "blocks/core/hcoef_elemkernels.h"
#include "blocks/core/hcoef_extract.h"
#include "blocks/core/hmul.h"
#include "blocks/core/hmul2bloc.h"
#include "blocks/core/hterme.h"
#include "coef/coefutil.h"
#include "coef/coefvtable_default.h"
#include "blocks/hcoef_kernels_testing.h"
#include "blocks/homog_testing.h"
#include "startup/child_start.h"
#include "startup/zlk_startup.h"

namespace {

typedef __mpq_struct (*t_q)[1];
typedef __mpz_struct (*t_z)[1];

// re_num/re_den + im_num/im_den i
struct t_zq {
  long rn, rd, in, id;
};
t_zratmp& zq(Hcoef& b, int i) { return hcoef_elem<t_zratmp*>(b.data, i); }
t_zintmp& zi(Hcoef& b, int i) { return hcoef_elem<t_zintmp*>(b.data, i); }
void set(t_zratmp& e, t_zq v) {
  mpq_set_si(e.re, v.rn, v.rd);
  mpq_canonicalize(e.re);
  mpq_set_si(e.im, v.in, v.id);
  mpq_canonicalize(e.im);
}
Hcoef zrats(std::initializer_list<t_zq> v) {
  Hcoef b = Hcoef_cree((int)v.size(), BH_ZRATMP, 0);
  int i = 0;
  for (t_zq x : v) set(zq(b, i++), x);
  return b;
}
// Both parts equal, numerator and denominator (canonical on both sides).
bool is(const t_zratmp& e, t_zq v) {
  t_zratmp w;
  mpq_init(w.re);
  mpq_init(w.im);
  set(w, v);
  const bool eq = mpq_equal(e.re, w.re) && mpq_equal(e.im, w.im);
  mpq_clear(w.re);
  mpq_clear(w.im);
  return eq;
}
// A block of one element of exact kind k worth v (the parts it has).
Hcoef elem1(int k, t_zq v) {
  Hcoef b = Hcoef_cree(1, k, 0);
  switch (k) {
    case BH_INTMP: mpz_set_si(hcoef_elem<t_z>(b.data, 0), v.rn); break;
    case BH_RATMP:
      mpq_set_si(hcoef_elem<t_q>(b.data, 0), v.rn, v.rd);
      mpq_canonicalize(hcoef_elem<t_q>(b.data, 0));
      break;
    case BH_ZINTMP:
      mpz_set_si(zi(b, 0).re, v.rn);
      mpz_set_si(zi(b, 0).im, v.in);
      break;
    default: set(zq(b, 0), v);
  }
  return b;
}
coef zcst(t_zq v) { return zratmp_numdencplx2coef(v.rn, v.rd, v.in, v.id); }

// ---- element kernels ----

// The cleaning sequence: the kind after the zero analysis, then after
// Hcoef_supzero (0 for a freed block).
TEST(HcoefZratmp, CleaningReducesToGaussianIntegersAndRealKinds) {
  t_hcoef_cplx_cells cells;
  struct t_case {
    std::vector<t_zq> v;
    int after_entry, after_supzero;
  };
  const t_case cases[] = {{{{2, 1, 3, 1}, {0, 1, 0, 1}, {-1, 1, 0, 1}}, BH_ZINTMP, BH_ZINTMP},
                          {{{4, 1, 0, 1}, {0, 1, 0, 1}}, BH_ZINTMP, BH_INTMP},
                          {{{1, 2, 0, 1}, {3, 1, 0, 1}}, BH_ZRATMP, BH_RATMP},
                          {{{0, 1, 0, 1}, {0, 1, 0, 1}}, BH_ZRATMP, 0},
                          {{{1, 2, 1, 3}}, BH_ZRATMP, BH_ZRATMP}};
  for (const t_case& c : cases) {
    SCOPED_TRACE(c.after_supzero);
    for (int step = 0; step < 2; ++step) {
      Hcoef b = Hcoef_cree((int)c.v.size(), BH_ZRATMP, 0);
      for (size_t i = 0; i < c.v.size(); ++i) set(zq(b, (int)i), c.v[i]);
      if (step == 0) {
        int nonzero = -1, nonreal = -1;
        coef_kindrec(BH_ZRATMP).Hcoef_supzero_an(&b, &nonzero, &nonreal);
        EXPECT_EQ(b.kind, c.after_entry);
        EXPECT_EQ(b.count, c.v.size());
      } else {
        EXPECT_EQ(Hcoef_supzero(&b), c.after_supzero ? 1 : 0);
        EXPECT_EQ(b.kind, c.after_supzero);
        if (c.after_supzero) {
          EXPECT_EQ(b.count, c.v.size());
        }
      }
      for (size_t i = 0; b.kind && i < c.v.size(); ++i)
        EXPECT_TRUE(hcoef_test_eq(hcoef_test_get(b, (int)i), {(double)c.v[i].rn / c.v[i].rd,
                                                              (double)c.v[i].in / c.v[i].id}))
            << i;
      Hcoef_free(&b);
    }
  }
}

TEST(HcoefZratmp, StatisticsQuotientsSumsViewsAndDenominators) {
  t_hcoef_cplx_cells cells;
  const t_coef_vtable& z = coef_kindrec(BH_ZRATMP);
  // statistics: the header, the element and the limbs of 1, 2 and the imaginary denominator
  Hcoef b = zrats({{1, 2, 0, 1}});
  t_statcount n = 0, m = 0, bytes = 0;
  z.Hcoef_stat(&b, &n, &m, &bytes);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(m, 1);
  EXPECT_EQ(bytes, (t_statcount)(32 + 64 + 3 * sizeof(mp_limb_t)));

  // range quotient of a Gaussian-integer range; a zero divisor is error 302 and changes nothing
  Hcoef g = hcoef_test_block(BH_ZINTMP, {{3, 6}});
  z.Hcoef_div_int_indice[BH_ZINTMP](&b, 0, &g, 0, 4, 1);
  EXPECT_TRUE(is(zq(b, 0), {3, 4, 3, 2}));
  EXPECT_TRUE(raises(302, [&] { z.Hcoef_div_int_indice[BH_ZINTMP](&b, 0, &g, 0, 0, 1); }));
  EXPECT_TRUE(is(zq(b, 0), {3, 4, 3, 2}));

  // range sum with a Gaussian-integer range, in place
  set(zq(b, 0), {1, 2, 1, 1});
  mpz_set_si(zi(g, 0).re, 1);
  mpz_set_si(zi(g, 0).im, -2);
  z.Hcoef_add_indice[BH_ZINTMP](&b, 0, &b, 0, &g, 0, 1);
  EXPECT_TRUE(is(zq(b, 0), {3, 2, -1, 1}));

  // views: a real element is a GMP rational pointing at the real part; zero is the zero kind
  set(zq(b, 0), {3, 2, 0, 1});
  coef v = z.Hcoef_extract(&b, 0);
  EXPECT_EQ(v.flag, BH_RATMP);
  EXPECT_EQ(coef2type<void*>(v), (void*)zq(b, 0).re);
  set(zq(b, 0), {0, 1, 1, 3});
  v = z.Hcoef_extract(&b, 0);
  EXPECT_EQ(v.flag, BH_ZRATMP);
  EXPECT_EQ(coef2type<void*>(v), (void*)&zq(b, 0));
  set(zq(b, 0), {0, 1, 0, 1});
  EXPECT_EQ(z.Hcoef_extract(&b, 0).flag, BH_ZERO);

  // the denominators of both parts join the lcm; Gaussian integers have none
  Hcoef d = zrats({{1, 4, 3, 10}, {0, 1, 0, 1}});
  coef lcm = coef_kindrec(BH_INTMP).int2coef(6);
  z.Hcoef_ppcm_denominateur(nullptr, &lcm, &d);
  EXPECT_EQ(mpz_cmp_ui(intmpof(lcm), 60), 0);
  coef_kindrec(BH_ZINTMP).Hcoef_ppcm_denominateur(nullptr, &lcm, &g);
  EXPECT_EQ(mpz_cmp_ui(intmpof(lcm), 60), 0);
  hcoef_test_drop(lcm);
  for (Hcoef* h : {&b, &g, &d}) Hcoef_free(h);
}

// ---- template entries ----

TEST(HcoefZratmp, CopiesConversionsAndProductsByConstants) {
  t_hcoef_cplx_cells cells;
  const t_coef_vtable& z = coef_kindrec(BH_ZRATMP);
  // an owned copy takes the smallest kind that holds the value
  struct t_copy {
    t_zq v;
    int kind;
  };
  for (t_copy c : {t_copy{{5, 1, 0, 1}, BH_INTMP}, {{1, 2, 0, 1}, BH_RATMP}, {{1, 1, 2, 1}, BH_ZINTMP},
                   {{1, 2, 2, 1}, BH_ZRATMP}, {{0, 1, 0, 1}, BH_ZERO}}) {
    Hcoef b = zrats({c.v});
    coef k = z.Hcoef_extractcopy(&b, 0);
    EXPECT_EQ(k.flag, c.kind) << c.v.rn << "/" << c.v.rd;
    if (c.kind == BH_ZRATMP) {
      EXPECT_TRUE(is(*zratmpof(k), c.v));
    }
    hcoef_test_drop(k);
    Hcoef_free(&b);
  }

  // a complex rational stored into an integer block: the whole block becomes kind 19
  Hcoef n = hcoef_test_block(BH_INTMP, {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}});
  coef k = zcst({1, 2, 1, 1});
  EXPECT_EQ(coef_kindrec(BH_INTMP).Hcoef_affectcoef[BH_ZRATMP](&n, 3, &k), 1);
  EXPECT_EQ(k.flag, BH_ZERO);
  ASSERT_EQ(n.kind, BH_ZRATMP);
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(is(zq(n, i), i == 3 ? t_zq{1, 2, 1, 1} : t_zq{i + 1, 1, 0, 1})) << i;

  // to the real partner: the imaginary parts dropped
  set(zq(n, 0), {1, 1, 2, 1});
  ASSERT_TRUE(changtype_coef(&n, BH_RATMP));
  EXPECT_EQ(mpq_cmp_si(hcoef_elem<t_q>(n.data, 0), 1, 1), 0);
  Hcoef_free(&n);

  // a Gaussian-integer block times 1/3 on one element: all of it becomes kind 19
  Hcoef g = hcoef_test_block(BH_ZINTMP, {{1, 1}, {2, 2}, {3, 3}, {4, 4}});
  coef third = coef_kindrec(BH_RATMP).numden2coef(1, 3);
  ASSERT_TRUE(HmulHcoefcst_indice(&g, &third, 2, 1));
  ASSERT_EQ(g.kind, BH_ZRATMP);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(is(zq(g, i), {i + 1, i == 2 ? 3 : 1, i + 1, i == 2 ? 3 : 1})) << i;

  // times a double: complex doubles, each part read truncated toward zero
  set(zq(g, 0), {1, 10, 1, 5});
  coef quarter = coef_test_dbl(0.25);
  ASSERT_TRUE(HmulHcoefcst(&g, &quarter));
  ASSERT_EQ(g.kind, BH_ZDBL);
  const complexe e = hcoef_elem<complexe*>(g.data, 0);
  EXPECT_EQ(e.re, std::nextafter(0.1, 0.0) * 0.25);
  EXPECT_EQ(e.im, std::nextafter(0.2, 0.0) * 0.25);

  // Gaussian constants and complex rational constants on integer and complex rational blocks
  struct t_mul {
    int kind;
    t_zq elem, cst, want;
  };
  for (t_mul c : {t_mul{BH_ZRATMP, {1, 2, 1, 3}, {1, 1, 1, 1}, {1, 6, 5, 6}},
                  {BH_ZRATMP, {1, 2, 1, 3}, {6, 1, 0, 1}, {3, 1, 2, 1}},
                  {BH_ZRATMP, {3, 1, 4, 1}, {0, 1, 1, 2}, {-2, 1, 3, 2}},
                  {BH_INTMP, {2, 1, 0, 1}, {1, 2, 1, 3}, {1, 1, 2, 3}},
                  {BH_ZINTMP, {2, 1, -1, 1}, {1, 2, 1, 3}, {4, 3, 1, 6}}}) {
    Hcoef b = c.kind == BH_ZRATMP ? zrats({c.elem}) : hcoef_test_block(c.kind, {{(int)c.elem.rn, (int)c.elem.in}});
    coef m = c.cst.id == 1 && c.cst.rd == 1 ? coef_kindrec(c.cst.in ? BH_ZINTMP : BH_INTMP).zint2coef(c.cst.rn, c.cst.in)
                                            : zcst(c.cst);
    if (m.flag == BH_INTMP) {
      hcoef_test_drop(m);
      m = coef_kindrec(BH_INTMP).int2coef(c.cst.rn);
    }
    ASSERT_TRUE(HmulHcoefcst(&b, &m));
    ASSERT_EQ(b.kind, BH_ZRATMP);
    EXPECT_TRUE(is(zq(b, 0), c.want)) << c.kind << " " << c.want.rn << "/" << c.want.rd;
    hcoef_test_drop(m);
    Hcoef_free(&b);
  }
  for (coef* x : {&third, &quarter}) hcoef_test_drop(*x);
  Hcoef_free(&g);
}

// ---- block products ----

// One pair of one-element blocks accumulated into one destination element;
// each row is run in both operand orders.
TEST(HcoefZratmp, ProductsIntoComplexRationals) {
  t_hcoef_cplx_cells cells;
  t_hcoef_onetable one;
  struct t_case {
    int ka, kb;
    t_zq x, a, b, want;
  };
  const t_case cases[] = {
      {BH_INTMP, BH_INTMP, {1, 2, 5, 7}, {3, 1, 0, 1}, {4, 1, 0, 1}, {25, 2, 5, 7}},
      {BH_RATMP, BH_RATMP, {0, 1, 0, 1}, {1, 2, 0, 1}, {2, 3, 0, 1}, {1, 3, 0, 1}},
      {BH_ZINTMP, BH_ZINTMP, {1, 2, 0, 1}, {1, 1, 2, 1}, {3, 1, -1, 1}, {11, 2, 5, 1}},
      {BH_ZRATMP, BH_INTMP, {0, 1, 0, 1}, {1, 2, 1, 3}, {4, 1, 0, 1}, {2, 1, 4, 3}},
      {BH_RATMP, BH_ZINTMP, {0, 1, 0, 1}, {2, 3, 0, 1}, {3, 1, 6, 1}, {2, 1, 4, 1}},
      {BH_RATMP, BH_INTMP, {1, 1, 1, 1}, {3, 4, 0, 1}, {2, 1, 0, 1}, {5, 2, 1, 1}},
      {BH_ZRATMP, BH_ZINTMP, {0, 1, 0, 1}, {1, 2, 1, 3}, {2, 1, -3, 1}, {2, 1, -5, 6}},
      {BH_INTMP, BH_ZINTMP, {0, 1, 0, 1}, {2, 1, 0, 1}, {1, 1, -1, 1}, {2, 1, -2, 1}},
      {BH_ZRATMP, BH_ZRATMP, {0, 1, 0, 1}, {1, 1, 1, 1}, {1, 1, -1, 1}, {2, 1, 0, 1}},
      {BH_RATMP, BH_ZRATMP, {0, 1, 0, 1}, {1, 2, 0, 1}, {2, 3, 4, 5}, {1, 3, 2, 5}},
  };
  for (const t_case& c : cases)
    for (bool swapped : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.ka << "," << c.kb << (swapped ? " swapped" : ""));
      Hcoef a = elem1(c.ka, c.a), b = elem1(c.kb, c.b), x = zrats({c.x});
      ASSERT_TRUE(swapped ? HDALmul2bloc(&x, &b, &a, &one.t) : HDALmul2bloc(&x, &a, &b, &one.t));
      EXPECT_EQ(x.kind, BH_ZRATMP);
      EXPECT_TRUE(is(zq(x, 0), c.want));
      for (Hcoef* h : {&a, &b, &x}) Hcoef_free(h);
    }
}

// Exact pairs accumulated into a double or complex double destination that an
// earlier pair left: each GMP value read as a double, truncated toward zero.
TEST(HcoefZratmp, ExactPairsJoinMachineDestinations) {
  t_hcoef_cplx_cells cells;
  t_hcoef_onetable one;
  struct t_case {
    int ka, kb, kd;
    t_zq a, b;
    complexe want;  // added to 1/2 + i/4 (the imaginary part for a complex destination)
  };
  const t_case cases[] = {
      {BH_RATMP, BH_RATMP, BH_DBL, {1, 10, 0, 1}, {1, 1, 0, 1}, {0.5 + 0.09999999999999999, 0}},
      {BH_RATMP, BH_INTMP, BH_DBL, {1, 10, 0, 1}, {2, 1, 0, 1}, {0.5 + 0.19999999999999998, 0}},
      {BH_INTMP, BH_INTMP, BH_DBL, {3, 1, 0, 1}, {4, 1, 0, 1}, {12.5, 0}},
      {BH_RATMP, BH_RATMP, BH_ZDBL, {1, 10, 0, 1}, {1, 1, 0, 1}, {0.5 + 0.09999999999999999, 0.25}},
      {BH_ZRATMP, BH_ZRATMP, BH_ZDBL, {1, 10, 1, 5}, {1, 1, 0, 1}, {0.5 + 0.09999999999999999, 0.25 + 0.19999999999999998}},
      {BH_RATMP, BH_ZINTMP, BH_ZDBL, {1, 10, 0, 1}, {2, 1, -1, 1}, {0.5 + 0.19999999999999998, 0.25 - 0.09999999999999999}},
      {BH_INTMP, BH_ZINTMP, BH_ZDBL, {3, 1, 0, 1}, {1, 1, 2, 1}, {3.5, 6.25}},
      {BH_ZINTMP, BH_ZINTMP, BH_ZDBL, {1, 1, 2, 1}, {3, 1, -1, 1}, {5.5, 5.25}},
      {BH_ZRATMP, BH_INTMP, BH_ZDBL, {1, 2, 1, 4}, {2, 1, 0, 1}, {1.5, 0.75}},
  };
  for (const t_case& c : cases)
    for (bool swapped : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.ka << "," << c.kb << "," << c.kd << (swapped ? " swapped" : ""));
      Hcoef a = elem1(c.ka, c.a), b = elem1(c.kb, c.b), x = Hcoef_cree(1, c.kd, 0);
      if (c.kd == BH_DBL)
        hcoef_elem<double*>(x.data, 0) = 0.5;
      else
        hcoef_elem<complexe*>(x.data, 0) = {0.5, 0.25};
      ASSERT_TRUE(swapped ? HDALmul2bloc(&x, &b, &a, &one.t) : HDALmul2bloc(&x, &a, &b, &one.t));
      EXPECT_TRUE(hcoef_test_eq(hcoef_test_get(x, 0), c.want));
      for (Hcoef* h : {&a, &b, &x}) Hcoef_free(h);
    }
}

// Complex rationals with doubles and complex doubles: each part read
// truncated toward zero, the same bits in either operand order.
TEST(HcoefZratmp, ProductsWithMachineFloatsTruncateAndCommute) {
  t_hcoef_cplx_cells cells;
  t_hcoef_onetable one;
  Hcoef q = zrats({{1, 10, 0, 1}});
  Hcoef d = Hcoef_cree(1, BH_DBL, 0);
  hcoef_elem<double*>(d.data, 0) = 1;
  Hcoef r = Hcoef_cree(1, BH_ZDBL, 0);
  ASSERT_TRUE(HDALmul2bloc(&r, &q, &d, &one.t));
  EXPECT_EQ(hcoef_elem<complexe*>(r.data, 0).re, 0.09999999999999999);
  EXPECT_EQ(hcoef_elem<complexe*>(r.data, 0).im, 0.0);
  Hcoef_free(&r);
  std::mt19937 g(1906);
  std::uniform_real_distribution<double> u(-3, 3);
  for (int trial = 0; trial < 20; ++trial) {
    Hcoef w = zrats({{(long)(g() % 19) - 9, 1 + (long)(g() % 7), (long)(g() % 19) - 9, 1 + (long)(g() % 11)}});
    Hcoef c = Hcoef_cree(1, BH_ZDBL, 0);
    hcoef_elem<complexe*>(c.data, 0) = {u(g), u(g)};
    Hcoef r1 = Hcoef_cree(1, BH_ZDBL, 0), r2 = Hcoef_cree(1, BH_ZDBL, 0);
    ASSERT_TRUE(HDALmul2bloc(&r1, &w, &c, &one.t));
    ASSERT_TRUE(HDALmul2bloc(&r2, &c, &w, &one.t));
    EXPECT_EQ(memcmp(r1.data, r2.data, sizeof(complexe)), 0);
    const complexe x = hcoef_elem<complexe*>(c.data, 0);
    const double wr = mpq_get_d(zq(w, 0).re), wi = mpq_get_d(zq(w, 0).im);
    EXPECT_EQ(hcoef_elem<complexe*>(r1.data, 0).re, x.re * wr - x.im * wi);
    EXPECT_EQ(hcoef_elem<complexe*>(r1.data, 0).im, x.re * wi + x.im * wr);
    for (Hcoef* h : {&w, &c, &r1, &r2}) Hcoef_free(h);
  }
  for (Hcoef* h : {&q, &d}) Hcoef_free(h);
}

// Every mixed kernel into complex rationals against the product of the
// operands first made complex rationals, on random blocks of degree 2 over
// three variables, dense and compacted, in both operand orders.
TEST(HcoefZratmp, MixedProductsEqualTheProductOfConvertedBlocks) {
  t_hcoef_cplx_cells cells;
  t_homog_state st(3, 4);
  std::mt19937 g(19105);
  const int kinds[] = {BH_RATMP, BH_ZRATMP, BH_INTMP, BH_ZINTMP};
  int swap = 0;
  HMulTable* t = g_homoginfo.Hgettabmul(2, 2, swap);
  ASSERT_NE(t, nullptr);
  Htabmulcache_lock(t);
  const int nres = g_homoginfo.size(4);
  for (int ka : kinds)
    for (int kb : kinds)
      for (int compact : {0, 1, 2}) {
        SCOPED_TRACE(testing::Message() << ka << "," << kb << " compaction " << compact);
        Hcoef a = hcoef_test_random_block(g, ka, 2, compact), b = hcoef_test_random_block(g, kb, 2, compact);
        Hcoef r = Hcoef_cree(nres, BH_ZRATMP, 0), want = Hcoef_cree(nres, BH_ZRATMP, 0);
        ASSERT_TRUE(HDALmul2bloc(&r, &a, &b, t));
        Hcoef ca = Hcoef_copy(a), cb = Hcoef_copy(b);
        ASSERT_TRUE(changtype_coef(&ca, BH_ZRATMP));
        ASSERT_TRUE(changtype_coef(&cb, BH_ZRATMP));
        ASSERT_TRUE(HDALmul2bloc(&want, &cb, &ca, t));
        for (int i = 0; i < nres; ++i)
          EXPECT_TRUE(mpq_equal(zq(r, i).re, zq(want, i).re) && mpq_equal(zq(r, i).im, zq(want, i).im)) << i;
        for (Hcoef* h : {&a, &b, &r, &want, &ca, &cb}) Hcoef_free(h);
      }
  Htabmulcache_unlock(t);
}

// ---- after the kernel's own start-up ----

void check_startup_cells(const char* home) {
  setenv("HOME", home, 1);
  if (!zelk_init(1, 0)) exit(2);
  const t_coef_vtable& z = coef_kindrec(BH_ZRATMP);
  if (z.Hcoef_supzero_an != zratmpsupzero_an_Hcoef || z.Hcoef_affect0 != zratmp_affect0Hcoef) exit(3);
  if (coef_kindrec(BH_ZINTQUAD).Hcoef_supzero_an == coefvtable_default_Hcoef_supzero_an) exit(4);
  // Gaussian-integer copies integrate as complex rationals, against GMP integers too
  for (int c = 0; c < 3; ++c)
    for (int w = 1; w <= 2; ++w)
      for (int k : {BH_INTMP, BH_ZINTMP})
        if (coef_kindrec(BH_ZINTMP).Hcoef_integ_varang[k][c][w] == coefvtable_default_Hcoef_integ_varang) exit(5);
  for (auto [a, b, r] : {std::tuple{19, 19, 19}, {18, 19, 19}, {18, 18, 19}, {3, 19, 3}, {2, 19, 3}})
    if (!HDALmul2bloc_get(a, b, r)) exit(6);
  // a second registration stores the same cells
  std::vector<t_coef_vtable> before(g_zlk_coef_vtable, g_zlk_coef_vtable + ZLK_COEF_NKIND);
  const t_HDALmul2bloc_fn p = HDALmul2bloc_get(18, 19, 19);
  hcoef_cplxkernels_numbercells(BH_ZRATMP);
  if (memcmp(before.data(), g_zlk_coef_vtable, sizeof(t_coef_vtable) * ZLK_COEF_NKIND) != 0) exit(7);
  if (HDALmul2bloc_get(18, 19, 19) != p) exit(8);
  exit(0);
}

TEST(HcoefZratmpDeathTest, StartupCells) { expect_child_passes(check_startup_cells); }

}  // namespace
