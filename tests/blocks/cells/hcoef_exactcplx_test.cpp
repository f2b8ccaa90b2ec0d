// Blocks of Gaussian integers (kind 23) and complex machine rationals (kind 8)
// through the cells their registration stores: exact GMP products in place,
// element views and copies, conversions, products by constants, the products
// with doubles and complex doubles (each operand read as a double, every
// operation rounded by itself), the overflow fallback of the machine rationals,
// and the product triples no kernel serves.
#include <gtest/gtest.h>
#include <cmath>
#include <complex>
#include <cstring>
#include <random>
#include <set>
#include <tuple>
#include "blocks/core/hadd.h"
#include "blocks/cells/hcoef_cplxkernels.h"
#include "blocks/core/hcoef_extract.h"
#include "blocks/core/hmul.h"
#include "blocks/core/hmul2bloc.h"
#include "coef/coefutil.h"
#include "coef/coefvtable_default.h"
#include "blocks/hcoef_kernels_testing.h"
#include "blocks/homog_testing.h"
#include "startup/child_start.h"
#include "startup/zlk_startup.h"

namespace {

typedef __mpz_struct (*t_z)[1];


t_zintmp& gz(Hcoef& b, int i) { return hcoef_elem<t_zintmp*>(b.data, i); }
zratovf& qz(Hcoef& b, int i) { return hcoef_elem<zratovf*>(b.data, i); }
complexe& cz(Hcoef& b, int i) { return hcoef_elem<complexe*>(b.data, i); }
bool same_bits(double a, double b) { return memcmp(&a, &b, sizeof a) == 0; }
bool exact(const ratovf& r, int64_t num, int64_t den) { return r.num == num && r.den == den; }

// ---- Gaussian integers ----

TEST(HcoefExactCplx, GaussianProductsAreExactAndInPlace) {
  t_hcoef_cplx_cells cells;
  t_hcoef_onetable one;
  Hcoef x = Hcoef_cree(1, BH_ZINTMP, 0), y = Hcoef_cree(1, BH_ZINTMP, 0), d = Hcoef_cree(1, BH_ZINTMP, 0);
  mpz_ui_pow_ui(gz(x, 0).re, 2, 100);
  mpz_set_si(gz(x, 0).im, 1);
  mpz_ui_pow_ui(gz(y, 0).re, 2, 100);
  mpz_set_si(gz(y, 0).im, -1);
  ASSERT_TRUE(HDALmul2bloc(&d, &x, &y, &one.t));
  mpz_t want;
  mpz_init(want);
  mpz_ui_pow_ui(want, 2, 200);
  mpz_add_ui(want, want, 1);
  EXPECT_EQ(mpz_cmp(gz(d, 0).re, want), 0);
  EXPECT_EQ(mpz_sgn(gz(d, 0).im), 0);
  mpz_clear(want);

  // a zero GMP factor: no update, the destination's limbs untouched
  Hcoef n = Hcoef_cree(1, BH_INTMP, 0);
  const mp_limb_t* limbs = gz(d, 0).re->_mp_d;
  const int size = gz(d, 0).re->_mp_size;
  ASSERT_TRUE(HDALmul2bloc(&d, &n, &x, &one.t));
  ASSERT_TRUE(HDALmul2bloc(&d, &x, &n, &one.t));
  EXPECT_EQ(gz(d, 0).re->_mp_d, limbs);
  EXPECT_EQ(gz(d, 0).re->_mp_size, size);

  // two GMP integers into a Gaussian destination keep its imaginary parts
  Hcoef a = hcoef_test_block(BH_INTMP, {{3, 0}}), b = hcoef_test_block(BH_INTMP, {{4, 0}});
  Hcoef g = hcoef_test_block(BH_ZINTMP, {{1, 9}});
  ASSERT_TRUE(HDALmul2bloc(&g, &a, &b, &one.t));
  EXPECT_TRUE(hcoef_test_eq(hcoef_test_get(g, 0), {13, 9}));
  // a GMP integer with a Gaussian integer, either order
  Hcoef u = hcoef_test_block(BH_ZINTMP, {{2, 3}});
  Hcoef r1 = Hcoef_cree(1, BH_ZINTMP, 0), r2 = Hcoef_cree(1, BH_ZINTMP, 0);
  ASSERT_TRUE(HDALmul2bloc(&r1, &u, &a, &one.t));
  ASSERT_TRUE(HDALmul2bloc(&r2, &a, &u, &one.t));
  EXPECT_TRUE(hcoef_test_eq(hcoef_test_get(r1, 0), {6, 9}));
  EXPECT_TRUE(hcoef_test_eq(hcoef_test_get(r2, 0), {6, 9}));
  for (Hcoef* h : {&x, &y, &d, &n, &a, &b, &g, &u, &r1, &r2}) Hcoef_free(h);
}

TEST(HcoefExactCplx, GaussianElementKernels) {
  t_hcoef_cplx_cells cells;
  t_coef_vtable& z = coef_kindrec(BH_ZINTMP);
  // views point into the block, in the kind the value needs
  Hcoef v = hcoef_test_block(BH_ZINTMP, {{3, 0}, {0, 0}, {0, 2}, {5, 7}});
  EXPECT_EQ(z.Hcoef_extract(&v, 0).flag, BH_INTMP);
  EXPECT_EQ(z.Hcoef_extract(&v, 1).flag, BH_ZERO);
  const coef im = z.Hcoef_extract(&v, 2);
  EXPECT_EQ(im.flag, BH_ZINTMP);
  EXPECT_EQ(coef2type<t_zintmp*>(im), &gz(v, 2));
  // zero and one in place
  z.Hcoef_affect1(&v, 3);
  EXPECT_TRUE(hcoef_test_eq(hcoef_test_get(v, 3), {1, 0}));
  z.Hcoef_affect0(&v, 0);
  EXPECT_TRUE(hcoef_test_eq(hcoef_test_get(v, 0), {0, 0}));
  Hcoef_free(&v);

  // to complex doubles, each part truncated toward zero
  Hcoef t = Hcoef_cree(1, BH_ZINTMP, 0);
  mpz_set_ui(gz(t, 0).re, 1);
  mpz_mul_2exp(gz(t, 0).re, gz(t, 0).re, 54);
  mpz_sub_ui(gz(t, 0).re, gz(t, 0).re, 1);
  z.Hcoef_convert[BH_ZDBL](&t, BH_ZDBL);
  ASSERT_EQ(t.kind, BH_ZDBL);
  EXPECT_EQ(cz(t, 0).re, 18014398509481982.0);
  Hcoef_free(&t);

  // storing a double makes the block complex double; a Gaussian integer into a
  // complex double block is converted and its cell freed
  Hcoef s = hcoef_test_block(BH_ZINTMP, {{1, 2}, {3, 4}});
  coef half = coef_test_dbl(0.5);
  EXPECT_EQ(z.Hcoef_affectcoef[BH_DBL](&s, 0, &half), 1);
  ASSERT_EQ(s.kind, BH_ZDBL);
  EXPECT_TRUE(hcoef_test_eq(hcoef_test_get(s, 0), {0.5, 0}));
  EXPECT_TRUE(hcoef_test_eq(hcoef_test_get(s, 1), {3, 4}));
  coef g = coef_kindrec(BH_ZINTMP).zint2coef(5, -1);
  EXPECT_EQ(coef_kindrec(BH_ZDBL).Hcoef_affectcoef[BH_ZINTMP](&s, 1, &g), 0);
  EXPECT_EQ(g.flag, BH_ZERO);
  EXPECT_TRUE(hcoef_test_eq(hcoef_test_get(s, 1), {5, -1}));
  Hcoef_free(&s);

  // statistics of an all-zero block: its record only, no limbs
  Hcoef zero = Hcoef_cree(5, BH_ZINTMP, 0);
  t_statcount a1 = 0, a2 = 0, ab = 0, b1 = 0, b2 = 0, bb = 0;
  z.Hcoef_count = [](Hcoef const*) -> unsigned { return 0; };
  stat_hcoef(&zero, &a1, &a2, &ab);
  z.Hcoef_stat(&zero, &b1, &b2, &bb);
  EXPECT_EQ(std::tie(a1, a2, ab), std::tie(b1, b2, bb));
  mpz_set_si(gz(zero, 2).im, 7);
  bb = 0;
  z.Hcoef_stat(&zero, &b1, &b2, &bb);
  EXPECT_EQ(bb, ab + mp_bits_per_limb / 8);
  Hcoef_free(&zero);

  // to doubles: the real parts, count and positions kept
  Hcoef c = hcoef_test_block(BH_ZINTMP, {{2, 5}, {-3, 1}}, 1, {1, 4}, 6);
  z.Hcoef_convert[BH_DBL](&c, BH_DBL);
  ASSERT_EQ(c.kind, BH_DBL);
  EXPECT_EQ(c.count, 2u);
  EXPECT_EQ(c.compact, eBHTypeCompact_SHORTINDICE);
  EXPECT_EQ(hcoef_test_pos(c, 1), 4);
  EXPECT_TRUE(hcoef_test_eq(hcoef_test_get(c, 0), {2, 0}));
  EXPECT_TRUE(hcoef_test_eq(hcoef_test_get(c, 1), {-3, 0}));
  Hcoef_free(&c);
}

TEST(HcoefExactCplx, GaussianProductsByConstants) {
  t_hcoef_cplx_cells cells;
  // a range of a GMP integer block times a Gaussian constant: the whole block turns Gaussian
  Hcoef b = hcoef_test_block(BH_INTMP, {{1, 0}, {2, 0}, {3, 0}, {4, 0}});
  coef c = coef_kindrec(BH_ZINTMP).zint2coef(1, 2);
  coef_kindrec(BH_INTMP).Hcoef_mul_cst_indice[BH_ZINTMP](&b, 1, 2, &c);
  ASSERT_EQ(b.kind, BH_ZINTMP);
  const complexe want[] = {{1, 0}, {2, 4}, {3, 6}, {4, 0}};
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(hcoef_test_eq(hcoef_test_get(b, i), want[i])) << i;
  // in place: (3 + 2i)(1 - i) = 5 - i
  Hcoef s = hcoef_test_block(BH_ZINTMP, {{3, 2}});
  coef k = coef_kindrec(BH_ZINTMP).zint2coef(1, -1);
  ASSERT_TRUE(HmulHcoefcst(&s, &k));
  EXPECT_TRUE(hcoef_test_eq(hcoef_test_get(s, 0), {5, -1}));
  // by a double: rebuilt as complex doubles, both parts scaled
  coef two = coef_test_dbl(2.0);
  ASSERT_TRUE(HmulHcoefcst(&s, &two));
  EXPECT_EQ(s.kind, BH_ZDBL);
  EXPECT_TRUE(hcoef_test_eq(hcoef_test_get(s, 0), {10, -2}));
  // a double block by a Gaussian constant
  Hcoef d = Hcoef_cree(1, BH_DBL, 0);
  hcoef_elem<double*>(d.data, 0) = INFINITY;
  ASSERT_TRUE(HmulHcoefcst(&d, &c));
  ASSERT_EQ(d.kind, BH_ZDBL);
  EXPECT_EQ(cz(d, 0).re, INFINITY);  // no product with a zero imaginary part
  EXPECT_EQ(cz(d, 0).im, INFINITY);
  for (coef* x : {&c, &k}) hcoef_test_drop(*x);
  for (Hcoef* h : {&b, &s, &d}) Hcoef_free(h);
}

// Complex doubles with Gaussian integers: one kernel in either operand order,
// bit for bit; the Gaussian parts truncated to doubles first.
TEST(HcoefExactCplx, ComplexDoubleTimesGaussian) {
  t_hcoef_cplx_cells cells;
  t_homog_state st(2, 4);
  int swap = 0;
  HMulTable* t = g_homoginfo.Hgettabmul(1, 1, swap);
  ASSERT_NE(t, nullptr);
  Htabmulcache_lock(t);
  std::mt19937 rng(53);
  std::uniform_real_distribution<double> u(-3, 3);
  Hcoef g = hcoef_test_block(BH_ZINTMP, {{(int)(rng() % 9) - 4, 7}, {-5, (int)(rng() % 9) - 4}});
  Hcoef w = Hcoef_cree(2, BH_ZDBL, 0);
  for (int i = 0; i < 2; ++i) cz(w, i) = {u(rng), u(rng)};
  Hcoef d1 = Hcoef_cree(3, BH_ZDBL, 0), d2 = Hcoef_cree(3, BH_ZDBL, 0);
  ASSERT_TRUE(HDALmul2bloc(&d1, &g, &w, t));
  ASSERT_TRUE(HDALmul2bloc(&d2, &w, &g, t));
  EXPECT_EQ(memcmp(d1.data, d2.data, 3 * sizeof(complexe)), 0);
  std::complex<double> p[3] = {};
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) {
      const complexe a = hcoef_test_get(w, i), b = hcoef_test_get(g, j);
      p[i + j] += std::complex<double>(a.re, a.im) * std::complex<double>(b.re, b.im);
    }
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(cz(d1, k).re, p[k].real(), 1e-12) << k;
    EXPECT_NEAR(cz(d1, k).im, p[k].imag(), 1e-12) << k;
  }
  Htabmulcache_unlock(t);
  t_hcoef_onetable one;
  // 2^54 - 1 enters as 2^54 - 2
  Hcoef big = Hcoef_cree(1, BH_ZINTMP, 0);
  mpz_set_ui(gz(big, 0).re, 1);
  mpz_mul_2exp(gz(big, 0).re, gz(big, 0).re, 54);
  mpz_sub_ui(gz(big, 0).re, gz(big, 0).re, 1);
  Hcoef unit = Hcoef_cree(1, BH_ZDBL, 0), r = Hcoef_cree(1, BH_ZDBL, 0);
  cz(unit, 0) = {1, 0};
  ASSERT_TRUE(HDALmul2bloc(&r, &big, &unit, &one.t));
  EXPECT_EQ(cz(r, 0).re, 18014398509481982.0);
  // a zero Gaussian integer against an infinity: NaN
  Hcoef zero = Hcoef_cree(1, BH_ZINTMP, 0), n = Hcoef_cree(1, BH_ZDBL, 0);
  cz(unit, 0) = {INFINITY, 0};
  ASSERT_TRUE(HDALmul2bloc(&n, &unit, &zero, &one.t));
  EXPECT_TRUE(std::isnan(cz(n, 0).re));
  for (Hcoef* h : {&g, &w, &d1, &d2, &big, &unit, &r, &zero, &n}) Hcoef_free(h);
}

// ---- machine rationals with doubles and complex doubles ----

// z += a·b through the kernel registered for the kinds of the three blocks of one element.
template <class A, class B>
complexe into_zdbl(complexe z, int ka, A a, int kb, B b) {
  t_hcoef_onetable one;
  Hcoef d{}, x{}, y{};
  d.count = x.count = y.count = 1;
  d.kind = BH_ZDBL, x.kind = ka, y.kind = kb;
  d.data = &z, x.data = &a, y.data = &b;
  EXPECT_TRUE(HDALmul2bloc(&d, &x, &y, &one.t));
  return z;
}

TEST(HcoefExactCplx, SmallRationalsWithMachineNumbers) {
  t_hcoef_cplx_cells cells;
  // double times machine rational: the imaginary part keeps its bits
  for (double im : {-0.0, (double)NAN}) {
    const complexe r = into_zdbl(complexe{1, im}, BH_DBL, 3.0, BH_RAT, ratovf{1, 2});
    EXPECT_EQ(r.re, 2.5);
    EXPECT_TRUE(same_bits(r.im, im));
  }
  // numerator and denominator rounded apart: (2^53 + 1)/1 is 2^53
  const int64_t p53 = INT64_C(1) << 53;
  EXPECT_EQ(into_zdbl(complexe{0, 0}, BH_DBL, 1.0, BH_RAT, ratovf{p53 + 1, 1}).re, 9007199254740992.0);
  // a fallen-back complex rational enters as its stored complex double, word 2 unread
  zratovf f;
  zratovf_setzdbl(f, complexe{1.5, -2});
  f.im.num = 0x5a5a5a5a;
  const complexe e = into_zdbl(complexe{0, 0}, BH_ZDBL, complexe{1, 0}, BH_ZRAT, f);
  EXPECT_TRUE(hcoef_test_eq(e, {1.5, -2}));
  // complex double times complex rational: four products, a difference and a sum, each rounded
  std::mt19937 rng(8);
  for (int round = 0; round < 50; ++round) {
    const complexe w{(double)(int)(rng() % 2001) / 7 - 140, (double)(int)(rng() % 2001) / 11 - 90};
    const zratovf q{{(int)(rng() % 199) - 99, 1 + (int)(rng() % 97)}, {(int)(rng() % 199) - 99, 1 + (int)(rng() % 89)}};
    const complexe x{0.1 * round, -0.3};
    volatile double cr = (double)q.re.num / (double)q.re.den, ci = (double)q.im.num / (double)q.im.den;
    volatile double p1 = w.re * cr, p2 = w.im * ci, p3 = w.re * ci, p4 = w.im * cr;
    volatile double pre = p1 - p2, pim = p3 + p4;
    volatile double want_re = x.re + pre, want_im = x.im + pim;
    const complexe got = into_zdbl(x, BH_ZDBL, w, BH_ZRAT, q);
    EXPECT_TRUE(same_bits(got.re, want_re) && same_bits(got.im, want_im)) << round;
    // the same pair with the operands exchanged
    const complexe back = into_zdbl(x, BH_ZRAT, q, BH_ZDBL, w);
    EXPECT_TRUE(same_bits(back.re, got.re) && same_bits(back.im, got.im)) << round;
  }
  // a complex double times a machine rational scales both parts
  const complexe s = into_zdbl(complexe{0, 0}, BH_ZDBL, complexe{INFINITY, 2}, BH_RAT, ratovf{1, 4});
  EXPECT_TRUE(hcoef_test_eq(s, {INFINITY, 0.5}));
  // double times complex rational
  EXPECT_TRUE(hcoef_test_eq(into_zdbl(complexe{1, 1}, BH_DBL, 2.0, BH_ZRAT, zratovf{{1, 4}, {-3, 2}}), {1.5, -2}));
}

// ---- complex machine rationals with themselves and their real partner ----

TEST(HcoefExactCplx, ComplexMachineRationalEntries) {
  t_hcoef_cplx_cells cells;
  t_coef_vtable &z = coef_kindrec(BH_ZRAT), &r = coef_kindrec(BH_RAT);
  const int64_t big = INT64_C(1) << 62;
  Hcoef a = Hcoef_cree(3, BH_ZRAT, 0), b = Hcoef_cree(3, BH_ZRAT, 0);
  qz(a, 0) = {{1, 2}, {1, 3}};
  qz(b, 0) = {{1, 2}, {2, 3}};
  qz(a, 1) = {{big, 1}, {0, 1}};
  qz(b, 1) = {{big, 1}, {0, 1}};
  zratovf_setzdbl(qz(a, 2), complexe{1.5, 0});
  qz(b, 2) = {{1, 2}, {0, 1}};
  z.Hcoef_add_indice[BH_ZRAT](&a, 0, &a, 0, &b, 0, 3);
  EXPECT_TRUE(exact(qz(a, 0).re, 1, 1) && exact(qz(a, 0).im, 1, 1));
  ASSERT_TRUE(zratovf_iszdbl(qz(a, 1)));
  EXPECT_TRUE(hcoef_test_eq(zratovf_getzdbl(qz(a, 1)), {9223372036854775808.0, 0}));
  ASSERT_TRUE(zratovf_iszdbl(qz(a, 2)));  // a fallen-back element never turns exact again
  EXPECT_TRUE(hcoef_test_eq(zratovf_getzdbl(qz(a, 2)), {2, 0}));
  Hcoef_free(&a);
  Hcoef_free(&b);

  // products by constants: (1/3, 1/3)(3, 3) = (0/1, 2/1); -2^62 * 2 falls back to -2^63
  Hcoef m = Hcoef_cree(2, BH_ZRAT, 0);
  qz(m, 0) = {{1, 3}, {1, 3}};
  qz(m, 1) = {{-big, 1}, {0, 1}};
  coef three = z.zint2coef(3, 3);
  z.Hcoef_mul_cst_indice[BH_ZRAT](&m, 0, 1, &three);
  EXPECT_TRUE(exact(qz(m, 0).re, 0, 1) && exact(qz(m, 0).im, 2, 1));
  coef two = hcoef_test_cst(BH_RAT, 2);
  z.Hcoef_mul_cst_indice[BH_RAT](&m, 1, 1, &two);
  ASSERT_TRUE(zratovf_iszdbl(qz(m, 1)));
  EXPECT_EQ(zratovf_getzdbl(qz(m, 1)).re, -9223372036854775808.0);
  Hcoef_free(&m);

  // a range of a machine-rational block times i: the whole block turns complex
  Hcoef q = hcoef_test_block(BH_RAT, {{1, 0}, {2, 0}, {3, 0}, {4, 0}});
  coef i = z.zint2coef(0, 1);
  r.Hcoef_mul_cst_indice[BH_ZRAT](&q, 1, 2, &i);
  ASSERT_EQ(q.kind, BH_ZRAT);
  const int want[4][2] = {{1, 0}, {0, 2}, {0, 3}, {4, 0}};
  for (int k = 0; k < 4; ++k)
    EXPECT_TRUE(exact(qz(q, k).re, want[k][0], 1) && exact(qz(q, k).im, want[k][1], 1)) << k;
  Hcoef_free(&q);

  // back to real parts, a fallen-back element staying fallen back
  Hcoef c = Hcoef_cree(2, BH_ZRAT, 0);
  qz(c, 0) = {{1, 2}, {3, 4}};
  zratovf_setzdbl(qz(c, 1), complexe{1.5, 2.5});
  z.Hcoef_convert[BH_RAT](&c, BH_RAT);
  ASSERT_EQ(c.kind, BH_RAT);
  EXPECT_TRUE(exact(hcoef_elem<ratovf*>(c.data, 0), 1, 2));
  ASSERT_TRUE(ratovf_isdbl(hcoef_elem<ratovf*>(c.data, 1)));
  EXPECT_EQ(ratovf_getdbl(hcoef_elem<ratovf*>(c.data, 1)), 1.5);
  Hcoef_free(&c);
  for (coef* k : {&three, &two, &i}) hcoef_test_drop(*k);

  // a complex rational block with a real one: one kernel whichever comes first
  t_hcoef_onetable one;
  Hcoef x = Hcoef_cree(1, BH_ZRAT, 0), y = hcoef_test_block(BH_RAT, {{3, 0}});
  qz(x, 0) = {{1, 2}, {-1, 3}};
  Hcoef d1 = Hcoef_cree(1, BH_ZRAT, 0), d2 = Hcoef_cree(1, BH_ZRAT, 0);
  ASSERT_TRUE(HDALmul2bloc(&d1, &x, &y, &one.t));
  ASSERT_TRUE(HDALmul2bloc(&d2, &y, &x, &one.t));
  EXPECT_TRUE(exact(qz(d1, 0).re, 3, 2) && exact(qz(d1, 0).im, -1, 1));
  EXPECT_EQ(memcmp(d1.data, d2.data, sizeof(zratovf)), 0);
  EXPECT_EQ(HDALmul2bloc_get(BH_ZRAT, BH_RAT, BH_ZRAT), nullptr);  // never looked up
  for (Hcoef* h : {&x, &y, &d1, &d2}) Hcoef_free(h);
}

// One element of a kind-8 block: the view points into the block where the
// value needs a cell (and sees later changes), the copy owns its cell.
TEST(HcoefExactCplx, ComplexMachineRationalElementsAsCoefficients) {
  t_hcoef_cplx_cells cells;
  t_coef_vtable& z = coef_kindrec(BH_ZRAT);
  Hcoef b = Hcoef_cree(4, BH_ZRAT, 0);
  qz(b, 0) = {{1, 2}, {0, 1}};
  zratovf_setzdbl(qz(b, 1), complexe{0.5, 0.0});
  qz(b, 2) = {{1, 2}, {1, 3}};
  const coef real = z.Hcoef_extract(&b, 0);
  EXPECT_EQ(real.flag, BH_RAT);
  EXPECT_EQ(coef2type<rationnel>(real).den, 2);
  EXPECT_EQ(z.Hcoef_extract(&b, 1).flag, BH_DBL);
  EXPECT_EQ(z.Hcoef_extract(&b, 3).flag, BH_ZERO);
  const coef view = z.Hcoef_extract(&b, 2);
  ASSERT_EQ(view.flag, BH_ZRAT);
  EXPECT_EQ((void*)coef2type<zrat*>(view), (void*)&qz(b, 2));
  coef copy = z.Hcoef_extractcopy(&b, 2);
  ASSERT_EQ(copy.flag, BH_ZRAT);
  EXPECT_NE((void*)coef2type<zrat*>(copy), (void*)&qz(b, 2));
  qz(b, 2).im = {2, 5};
  EXPECT_EQ(coef2type<zrat*>(view)->im.num, 2);
  EXPECT_EQ(coef2type<zrat*>(copy)->im.den, 3);
  hcoef_test_drop(copy);
  Hcoef_free(&b);
}

// ---- after the kernel's own start-up ----

// Every (first, second, destination) kind triple that a product of blocks of
// one numeric mode can ask for, destinations that earlier pairs leave
// included, has a kernel or is run-time error 473 with the result untouched:
// exactly the triples below have none.
void check_product_triples(const char* home) {
  setenv("HOME", home, 1);
  if (!zelk_init(1, 0)) exit(2);
  const std::vector<std::vector<int>> modes = {{BH_DBL, BH_ZDBL, BH_RAT, BH_ZRAT},
                                               {BH_DBL, BH_ZDBL, BH_RATMP, BH_ZRATMP, BH_INTMP, BH_ZINTMP}};
  std::set<std::tuple<int, int, int>> missing;
  t_hcoef_onetable one;
  for (const auto& kinds : modes) {
    std::set<int> dests = {0};
    for (bool grew = true; grew;) {
      grew = false;
      for (int d : std::set<int>(dests))
        for (int a : kinds)
          for (int b : kinds) {
            const int t = Hgetmultype(d, a, b);
            if (t <= 0) exit(3);
            grew |= dests.insert(t).second;
          }
    }
    for (int d : dests)
      for (int a : kinds)
        for (int b : kinds) {
          const int t = Hgetmultype(d, a, b);
          if (HDALmul2bloc_get(std::min(a, b), std::max(a, b), t)) continue;
          missing.insert({std::min(a, b), std::max(a, b), t});
          Hcoef x = Hcoef_cree(1, a, 0), y = Hcoef_cree(1, b, 0), r = Hcoef_cree(1, t, 0);
          hcoef_test_put(x, 0, 2, 1);
          hcoef_test_put(y, 0, 3, 1);
          hcoef_test_put(r, 0, 5, 0);
          zlk_seterrorflag(0);
          if (!raises(473, [&] { HDALmul2bloc(&r, &x, &y, &one.t); })) exit(4);
          if (!hcoef_test_eq(hcoef_test_get(r, 0), {5, 0})) exit(5);
          for (Hcoef* h : {&x, &y, &r}) Hcoef_free(h);
        }
  }
  // every triple of the GMP kinds has its kernel, those of a double destination
  // too; the machine rationals' exact pairs into doubles have none
  const std::set<std::tuple<int, int, int>> want = {{7, 7, 2}, {7, 7, 3}, {7, 8, 3}, {8, 8, 3}};
  if (missing != want) {
    for (auto [a, b, t] : missing) fprintf(stderr, "(%d,%d,%d) ", a, b, t);
    exit(6);
  }
  exit(0);
}

TEST(HcoefExactCplxDeathTest, ProductTriplesHaveAKernelOrAreRunTimeErrors) {
  expect_child_passes(check_product_triples);
}

}  // namespace
