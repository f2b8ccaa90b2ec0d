#include <gtest/gtest.h>
#include <cmath>
#include <random>
#include "blocks/core/hadd.h"
#include "blocks/core/hcoef_elemkernels.h"
#include "coef/coefvtable_default.h"
#include "blocks/hcoef_kernels_testing.h"
#include "runtime/standin.h"

namespace {

complexe cmul(complexe a, complexe b) { return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re}; }

// The value of a constant made by hcoef_test_cst.
complexe cstvalue(int k, int re, int im) {
  if (k == BH_RATMP || k == BH_ZRATMP) return {re / 2.0, hcoef_test_iscplx(k) ? im / 2.0 : 0};
  return {(double)re, hcoef_test_iscplx(k) ? (double)im : 0};
}

std::vector<t_hcoef_testval> random_values(std::mt19937& g, int kind, int n) {
  std::uniform_int_distribution<int> d(-9, 9);
  std::vector<t_hcoef_testval> v;
  for (int i = 0; i < n; ++i) v.push_back({d(g), hcoef_test_iscplx(kind) ? d(g) : 0});
  return v;
}

// The constant kinds a block kind takes, and the kind of the block afterwards.
struct t_addcell {
  int block, cst, result;
};
// Every kind with itself, a complex kind with its real kind, a real block with
// its complex kind (the block widened first); then the cells between modes.
std::vector<t_addcell> addcells() {
  std::vector<t_addcell> v;
  for (int k : hcoef_test_kinds()) v.push_back({k, k, k});
  for (auto [z, r] : hcoef_test_complexpairs()) {
    v.push_back({z, r, z});
    v.push_back({r, z, z});
  }
  const std::vector<t_addcell> between = {
      {BH_RATMP, BH_INTMP, BH_RATMP}, {BH_ZRATMP, BH_INTMP, BH_ZRATMP}, {BH_ZRATMP, BH_ZINTMP, BH_ZRATMP},
      // the block widened first
      {BH_RATMP, BH_ZDBL, BH_ZDBL}, {BH_INTMP, BH_RATMP, BH_RATMP}, {BH_RATMP, BH_ZRATMP, BH_ZRATMP},
      {BH_INTMP, BH_ZRATMP, BH_ZRATMP}, {BH_ZINTMP, BH_ZRATMP, BH_ZRATMP}, {BH_ZINTMP, BH_RATMP, BH_ZRATMP},
      // the sum is a double or a complex double: no conversion of the block for a
      // double block, a GMP rational block converted to double first
      {BH_ZDBL, BH_RATMP, BH_ZDBL}, {BH_DBL, BH_RATMP, BH_DBL}, {BH_RATMP, BH_DBL, BH_DBL},
      // the GMP mode's other kinds with doubles and complex doubles, and a
      // Gaussian integer added to a GMP rational
      {BH_DBL, BH_INTMP, BH_DBL}, {BH_INTMP, BH_DBL, BH_DBL}, {BH_DBL, BH_ZRATMP, BH_ZDBL},
      {BH_DBL, BH_ZINTMP, BH_ZDBL}, {BH_ZDBL, BH_ZRATMP, BH_ZDBL}, {BH_ZDBL, BH_INTMP, BH_ZDBL},
      {BH_ZDBL, BH_ZINTMP, BH_ZDBL}, {BH_ZRATMP, BH_DBL, BH_ZDBL}, {BH_ZRATMP, BH_ZDBL, BH_ZDBL},
      {BH_INTMP, BH_ZDBL, BH_ZDBL}, {BH_ZINTMP, BH_DBL, BH_ZDBL}, {BH_ZINTMP, BH_ZDBL, BH_ZDBL},
      {BH_RATMP, BH_ZINTMP, BH_ZRATMP},
      // machine rationals with doubles, as the GMP rationals
      {BH_DBL, BH_RAT, BH_DBL}, {BH_DBL, BH_ZRAT, BH_ZDBL}, {BH_ZDBL, BH_RAT, BH_ZDBL}, {BH_ZDBL, BH_ZRAT, BH_ZDBL},
      {BH_RAT, BH_DBL, BH_DBL}, {BH_RAT, BH_ZDBL, BH_ZDBL}, {BH_ZRAT, BH_DBL, BH_ZDBL}, {BH_ZRAT, BH_ZDBL, BH_ZDBL}};
  v.insert(v.end(), between.begin(), between.end());
  return v;
}
const std::vector<t_addcell> s_addcells = addcells();

struct t_mulcell {
  int a, b, r;
};
std::vector<t_mulcell> mulcells() {
  std::vector<t_mulcell> v;
  for (int k : hcoef_test_kinds()) v.push_back({k, k, k});
  for (auto [c, r] : hcoef_test_complexpairs()) {
    v.push_back({r, c, c});
    v.push_back({c, r, c});
  }
  return v;
}

}  // namespace

// Every add-constant cell against the sum on plain numbers: only the element
// at the index changes (by the constant), the block takes the sum's kind and
// every other element keeps its value in it; the registrations fill exactly
// these cells.
TEST(HcoefElemKernels, AddConstantMatchesNumberSumsForEveryCell) {
  hcoef_test_tables();
  std::mt19937 g(4605);
  for (const t_addcell& c : s_addcells) {
    SCOPED_TRACE(testing::Message() << "block " << c.block << " constant " << c.cst);
    const std::vector<t_hcoef_testval> v = random_values(g, c.block, 5);
    for (int compact : {0, 1}) {
      Hcoef b = compact ? hcoef_test_block(c.block, v, 1, {1, 3, 4, 6, 9}, 10) : hcoef_test_block(c.block, v);
      coef k = hcoef_test_cst(c.cst, 3, -2);
      ASSERT_TRUE(quiet([&] { EXPECT_TRUE(Haddbloccst(&b, 2, &k)); }));
      EXPECT_EQ(b.kind, c.result);
      EXPECT_EQ(b.count, 5u);
      EXPECT_EQ(b.compact, compact);
      if (compact) {
        EXPECT_EQ(hcoef_test_pos(b, 5), 10) << "positions kept";
      }
      const complexe kv = cstvalue(c.cst, 3, -2);
      for (int i = 0; i < 5; ++i) {
        complexe want{(double)v[i].re, (double)v[i].im};
        if (i == 2) want = {want.re + kv.re, want.im + kv.im};
        EXPECT_TRUE(hcoef_test_eq(hcoef_test_get(b, i), want)) << i;
      }
      hcoef_test_drop(k);
      Hcoef_free(&b);
    }
  }
  for (int b : hcoef_test_kinds())
    for (int k = 0; k < ZLK_COEF_NKIND; ++k) {
      bool listed = false;
      for (const t_addcell& c : s_addcells) listed |= c.block == b && c.cst == k;
      EXPECT_EQ(coef_kindrec(b).Hcoef_add_cst_indice[k] != coefvtable_default_Hcoef_add_cst_indice, listed)
          << b << "," << k;
    }
}

// A sum that cancels leaves a stored zero: removing it is the caller's.
TEST(HcoefElemKernels, AddingTheNegationLeavesAStoredZero) {
  hcoef_test_tables();
  for (int kind : hcoef_test_kinds()) {
    if (kind == BH_RATMP || kind == BH_ZRATMP) continue;  // their constants are halves
    SCOPED_TRACE(kind);
    Hcoef b = hcoef_test_block(kind, {{4, 1}, {-3, -2}, {5, 0}}, 1, {0, 2, 5}, 7);
    coef k = hcoef_test_cst(kind, 3, 2);
    EXPECT_TRUE(Haddbloccst(&b, 1, &k));
    EXPECT_EQ(b.count, 3u);
    EXPECT_EQ(coef_kindrec(kind).Hcoef_cmp_egal0_indice(&b, 1), 1);
    EXPECT_EQ(coef_kindrec(kind).Hcoef_cmp_egal0_indice(&b, 0), 0);
    hcoef_test_drop(k);
    Hcoef_free(&b);
  }
}

// A pair that no kind fills (a machine-rational block and a GMP rational):
// run-time error 473 naming the routine, the block as it was. A direct call
// of the default keeps its internal error.
TEST(HcoefElemKernels, AnUnfilledPairIsARunTimeError) {
  hcoef_test_tables();
  Hcoef b = hcoef_test_block(BH_RAT, {{1, 0}, {2, 0}});
  static_cast<ratovf*>(b.data)[0] = {1, 2};
  coef root = hcoef_test_cst(BH_RATMP, 3, -2);
  bool done = true;
  EXPECT_TRUE(raises(473, [&] { done = Haddbloccst(&b, 0, &root); }));
  EXPECT_NE(last_error_text().find("Haddbloccst"), std::string::npos) << last_error_text();
  EXPECT_FALSE(done);
  EXPECT_EQ(b.kind, BH_RAT);
  const ratovf* e = static_cast<const ratovf*>(b.data);
  EXPECT_TRUE(e[0].num == 1 && e[0].den == 2 && e[1].num == 2 && e[1].den == 1);
  // a zero constant is no pair at all: nothing to add
  const coef zero = coef_zero();
  EXPECT_TRUE(quiet([&] { EXPECT_TRUE(Haddbloccst(&b, 1, &zero)); }));
  EXPECT_TRUE(e[1].num == 2 && e[1].den == 1);
  t_test_ice ice = coef_test_ice([&] { coef_kindrec(BH_RAT).Hcoef_add_cst_indice[BH_RATMP](&b, 0, &root); });
  EXPECT_EQ(ice.n, 1091);
  EXPECT_NE(ice.text.find("coefvtable_default_Hcoef_add_cst_indice"), std::string::npos) << ice.text;
  hcoef_test_drop(root);
  Hcoef_free(&b);
}

// Every element-range product cell against the products on plain numbers:
// dst[i0 + i] = a[j0 + i] * b[k] for the run, one b element for all of it, the
// destination elsewhere untouched. With b the destination and k inside the run,
// the run still uses b[k] as it was.
TEST(HcoefElemKernels, RangeProductsMatchNumberProducts) {
  hcoef_test_tables();
  std::mt19937 g(4606);
  for (const t_mulcell& c : mulcells()) {
    SCOPED_TRACE(testing::Message() << c.a << "*" << c.b);
    auto cell = coef_kindrec(c.a).Hcoef_mul_nc_indice[c.b];
    ASSERT_NE(cell, coefvtable_default_Hcoef_mul_nc_indice);
    const auto va = random_values(g, c.a, 6), vb = random_values(g, c.b, 4);
    Hcoef a = hcoef_test_block(c.a, va), b = hcoef_test_block(c.b, vb), d = hcoef_test_block(c.r, random_values(g, c.r, 7));
    std::vector<complexe> before;
    for (int i = 0; i < 7; ++i) before.push_back(hcoef_test_get(d, i));
    cell(&d, 3, &a, 1, &b, 2, 4);
    const complexe y{(double)vb[2].re, (double)vb[2].im};
    for (int i = 0; i < 7; ++i) {
      const complexe want = i >= 3 ? cmul({(double)va[i - 2].re, (double)va[i - 2].im}, y) : before[i];
      EXPECT_TRUE(hcoef_test_eq(hcoef_test_get(d, i), want)) << i;
    }
    cell(&d, 0, &a, 0, &b, 2, 0);
    cell(&d, 0, &a, 0, &b, 2, -3);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(hcoef_test_eq(hcoef_test_get(d, i), before[i])) << "no run";
    if (c.a == c.b) {
      // b is the destination, k = 2 in the run 1..3
      const complexe old = hcoef_test_get(b, 2);
      cell(&b, 1, &a, 0, &b, 2, 3);
      for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(hcoef_test_eq(hcoef_test_get(b, 1 + i), cmul({(double)va[i].re, (double)va[i].im}, old))) << i;
    }
    Hcoef_free(&a);
    Hcoef_free(&b);
    Hcoef_free(&d);
  }
}

// Integer products of every kind: by 0 a zero of the kind, by -1 the negation,
// by n the product; nothing for a count of 0 or less; in place the same values
// as into another block; shifted in place within one block, every source value
// read before it is overwritten.
TEST(HcoefElemKernels, IntegerProductsScaleRuns) {
  hcoef_test_tables();
  std::mt19937 g(4607);
  for (int kind : hcoef_test_kinds()) {
    SCOPED_TRACE(kind);
    auto cell = coef_kindrec(kind).Hcoef_mul_int_indice[kind];
    ASSERT_NE(cell, coefvtable_default_Hcoef_mul_int_indice);
    for (int n : {0, -1, 3, -7, 1000003}) {
      const auto v = random_values(g, kind, 6);
      Hcoef s = hcoef_test_block(kind, v), d = hcoef_test_block(kind, random_values(g, kind, 6));
      const complexe d0 = hcoef_test_get(d, 0), d5 = hcoef_test_get(d, 5);
      cell(&d, 1, &s, 2, n, 4);
      cell(&s, 2, &s, 2, n, 4);
      for (int i = 0; i < 6; ++i) {
        const complexe src{(double)v[i].re, (double)v[i].im};
        const complexe want = i >= 2 ? complexe{src.re * n, src.im * n} : src;
        EXPECT_TRUE(hcoef_test_eq(hcoef_test_get(s, i), want)) << "in place " << i << " by " << n;
        if (i >= 2) {
          EXPECT_TRUE(hcoef_test_eq(hcoef_test_get(d, i - 1), want)) << i << " by " << n;
        }
        if (i >= 2 && n == 0) {
          EXPECT_EQ(coef_kindrec(kind).Hcoef_cmp_egal0_indice(&s, i), 1);
        }
      }
      EXPECT_TRUE(hcoef_test_eq(hcoef_test_get(d, 0), d0) && hcoef_test_eq(hcoef_test_get(d, 5), d5));
      for (int count : {0, -4}) {
        cell(&d, 0, &s, 0, 5, count);
        EXPECT_TRUE(hcoef_test_eq(hcoef_test_get(d, 0), d0));
      }
      Hcoef_free(&s);
      Hcoef_free(&d);
    }
    // shifted by one, both ways
    const auto v = random_values(g, kind, 5);
    for (int up : {0, 1}) {
      Hcoef s = hcoef_test_block(kind, v);
      cell(&s, up, &s, 1 - up, 2, 4);
      for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(hcoef_test_eq(hcoef_test_get(s, i + up), complexe{2.0 * v[i + 1 - up].re, 2.0 * v[i + 1 - up].im}))
            << (up ? "up " : "down ") << i;
      Hcoef_free(&s);
    }
  }
}

// Integer divisions of the MPFR kinds against MPFR's own quotient; an MPC
// destination from MPFR sources gets the imaginary part +0 whatever it held,
// and a real part rounded once even from a finer source.
TEST(HcoefElemKernels, IntegerDivisionsOfMpfrAndMpc) {
  hcoef_test_tables();
  typedef __mpfr_struct(*F)[1];
  typedef __mpc_struct(*C)[1];
  Hcoef s = hcoef_test_block(BH_FPMP, {{1, 0}, {-7, 0}, {22, 0}});
  Hcoef z = hcoef_test_block(BH_ZFPMP, {{1, -3}, {-7, 5}, {22, 0}});
  Hcoef d = hcoef_test_block(BH_ZFPMP, {{9, -5}, {9, -5}, {9, -5}, {9, -5}});
  mpfr_t q;
  mpfr_init2(q, mpfr_get_prec(hcoef_elem<F>(s.data, 0)));
  coef_kindrec(BH_ZFPMP).Hcoef_div_int_indice[BH_FPMP](&d, 1, &s, 0, 3, 3);
  for (int i = 0; i < 3; ++i) {
    mpfr_div_si(q, hcoef_elem<F>(s.data, i), 3, MPFR_RNDN);
    EXPECT_TRUE(mpfr_equal_p(mpc_realref(hcoef_elem<C>(d.data, i + 1)), q)) << i;
    const __mpfr_struct* im = mpc_imagref(hcoef_elem<C>(d.data, i + 1));
    EXPECT_TRUE(mpfr_zero_p(im) && !mpfr_signbit(im)) << i;
  }
  EXPECT_TRUE(hcoef_test_eq(hcoef_test_get(d, 0), {9, -5}));
  coef_kindrec(BH_ZFPMP).Hcoef_div_int_indice[BH_ZFPMP](&z, 0, &z, 0, -3, 3);
  coef_kindrec(BH_FPMP).Hcoef_div_int_indice[BH_FPMP](&s, 0, &s, 0, 7, 3);
  const int re[3] = {1, -7, 22}, im[3] = {-3, 5, 0};
  for (int i = 0; i < 3; ++i) {
    mpfr_set_si(q, re[i], MPFR_RNDN);
    mpfr_div_si(q, q, -3, MPFR_RNDN);
    EXPECT_TRUE(mpfr_equal_p(mpc_realref(hcoef_elem<C>(z.data, i)), q)) << i;
    mpfr_set_si(q, im[i], MPFR_RNDN);
    mpfr_div_si(q, q, -3, MPFR_RNDN);
    EXPECT_TRUE(mpfr_equal_p(mpc_imagref(hcoef_elem<C>(z.data, i)), q)) << i;
    mpfr_set_si(q, re[i], MPFR_RNDN);
    mpfr_div_si(q, q, 7, MPFR_RNDN);
    EXPECT_TRUE(mpfr_equal_p(hcoef_elem<F>(s.data, i), q)) << i;
  }
  // sources finer than the destination: the quotient is rounded once
  gmp_randstate_t rs;
  gmp_randinit_default(rs);
  gmp_randseed_ui(rs, 4606);
  Hcoef fine = Hcoef_cree(64, BH_FPMP, 0), to = Hcoef_cree(64, BH_ZFPMP, 0);
  const mpfr_prec_t p = mpfr_get_prec(mpc_realref(hcoef_elem<C>(to.data, 0)));
  for (int i = 0; i < 64; ++i) {
    mpfr_set_prec(hcoef_elem<F>(fine.data, i), 3 * p);
    mpfr_urandomb(hcoef_elem<F>(fine.data, i), rs);
  }
  coef_kindrec(BH_ZFPMP).Hcoef_div_int_indice[BH_FPMP](&to, 0, &fine, 0, 3, 64);
  mpfr_set_prec(q, p);
  for (int i = 0; i < 64; ++i) {
    mpfr_div_si(q, hcoef_elem<F>(fine.data, i), 3, MPFR_RNDN);
    EXPECT_TRUE(mpfr_equal_p(mpc_realref(hcoef_elem<C>(to.data, i)), q)) << i;
  }
  gmp_randclear(rs);
  Hcoef_free(&fine);
  Hcoef_free(&to);
  mpfr_clear(q);
  Hcoef_free(&s);
  Hcoef_free(&z);
  Hcoef_free(&d);
}

// The zero test is exact: -0.0 is zero, NaN is not, an interval only when
// every bound is 0, a complex number only when both parts are.
TEST(HcoefElemKernels, ZeroTestIsExact) {
  hcoef_test_tables();
  for (int kind : hcoef_test_kinds()) {
    Hcoef b = hcoef_test_block(kind, {{0, 0}, {1, 0}, {0, 1}, {-1, 0}});
    auto zero = coef_kindrec(kind).Hcoef_cmp_egal0_indice;
    EXPECT_EQ(zero(&b, 0), 1) << kind;
    EXPECT_EQ(zero(&b, 1), 0) << kind;
    EXPECT_EQ(zero(&b, 2), hcoef_test_iscplx(kind) ? 0 : 1) << kind;
    EXPECT_EQ(zero(&b, 3), 0) << kind;
    Hcoef_free(&b);
  }
  struct t_case {
    const char* what;
    int kind;
    double x[4];
    int zero;
  };
  const t_case cases[] = {{"-0.0", 2, {-0.0}, 1},
                          {"NaN", 2, {NAN}, 0},
                          {"quad -0.0", 9, {-0.0}, 1},
                          {"[0, 0]", 11, {0, 0}, 1},
                          {"[-1e-300, 1e-300]", 11, {-1e-300, 1e-300}, 0},
                          {"quad [-0, 0]", 13, {-0.0, 0}, 1},
                          {"0 + 1e-300 i", 3, {0, 1e-300}, 0},
                          {"-0 - 0 i", 3, {-0.0, -0.0}, 1},
                          {"[0,0] + [0,1e-300] i", 12, {0, 0, 0, 1e-300}, 0}};
  for (const t_case& c : cases) {
    Hcoef b = Hcoef_cree(1, c.kind, 0);
    memcpy(b.data, c.x, g_BHSize[c.kind]);
    EXPECT_EQ(coef_kindrec(c.kind).Hcoef_cmp_egal0_indice(&b, 0), c.zero) << c.what;
    Hcoef_free(&b);
  }
  Hcoef m = Hcoef_cree(1, BH_FPMP, 0);
  mpfr_set_zero(hcoef_elem<__mpfr_struct(*)[1]>(m.data, 0), -1);
  EXPECT_EQ(coef_kindrec(BH_FPMP).Hcoef_cmp_egal0_indice(&m, 0), 1) << "MPFR -0";
  mpfr_set_nan(hcoef_elem<__mpfr_struct(*)[1]>(m.data, 0));
  EXPECT_EQ(coef_kindrec(BH_FPMP).Hcoef_cmp_egal0_indice(&m, 0), 0) << "MPFR NaN";
  Hcoef_free(&m);
}

// A complex double constant makes a double block complex double as a whole;
// a GMP rational constant makes a GMP integer block a GMP rational one; a GMP
// rational block meeting a double becomes a double block.
TEST(HcoefElemKernels, WideningConvertsTheWholeBlock) {
  hcoef_test_tables();
  Hcoef b = hcoef_test_block(BH_DBL, {{1, 0}, {2, 0}, {3, 0}}, 1, {0, 4, 9}, 10);
  coef z = hcoef_test_cst(BH_ZDBL, 0, 2);
  EXPECT_TRUE(Haddbloccst(&b, 1, &z));
  ASSERT_EQ(b.kind, BH_ZDBL);
  const complexe* e = static_cast<const complexe*>(b.data);
  EXPECT_TRUE(e[0].re == 1 && e[0].im == 0 && e[1].re == 2 && e[1].im == 2 && e[2].re == 3 && e[2].im == 0);
  EXPECT_EQ(hcoef_test_pos(b, 2), 9);
  hcoef_test_drop(z);
  Hcoef_free(&b);

  Hcoef i = hcoef_test_block(BH_INTMP, {{5, 0}, {-1, 0}});
  coef half = hcoef_test_cst(BH_RATMP, 1);
  EXPECT_TRUE(Haddbloccst(&i, 0, &half));
  ASSERT_EQ(i.kind, BH_RATMP);
  EXPECT_EQ(mpq_cmp_si(hcoef_elem<__mpq_struct(*)[1]>(i.data, 0), 11, 2), 0);
  EXPECT_EQ(mpq_cmp_si(hcoef_elem<__mpq_struct(*)[1]>(i.data, 1), -1, 1), 0);

  coef d = coef_test_dbl(0.25);
  EXPECT_TRUE(Haddbloccst(&i, 1, &d));
  ASSERT_EQ(i.kind, BH_DBL);
  EXPECT_EQ(static_cast<double*>(i.data)[0], 5.5);
  EXPECT_EQ(static_cast<double*>(i.data)[1], -0.75);
  hcoef_test_drop(half);
  Hcoef_free(&i);
}

// The count of non-zero elements in one pass is the kind's zero test element
// by element, for every kind, compacted or not, and for doubles -0.0 (zero)
// and a NaN (not).
TEST(HcoefElemKernels, NonZeroCountIsTheZeroTestOfEachElement) {
  hcoef_test_tables();
  std::mt19937 g(5821);
  std::uniform_int_distribution<int> d(-1, 1);
  for (int kind : hcoef_test_kinds())
    for (int compact : {0, 1, 2})
      for (int n : {0, 1, 7, 40}) {
        SCOPED_TRACE(std::to_string(kind) + " compaction " + std::to_string(compact) + " count " + std::to_string(n));
        std::vector<t_hcoef_testval> v;
        std::vector<int> pos;
        for (int i = 0; i < n; ++i) {
          v.push_back({d(g), hcoef_test_iscplx(kind) ? d(g) : 0});
          pos.push_back(2 * i);
        }
        Hcoef b = hcoef_test_block(kind, v, compact, pos, 2 * n + 1);
        int64_t want = 0;
        for (int i = 0; i < n; ++i) want += !coef_kindrec(kind).Hcoef_cmp_egal0_indice(&b, i);
        EXPECT_EQ(Hcoef_count_nonzero(b), want);
        Hcoef_free(&b);
      }
  Hcoef b = hcoef_test_block(BH_DBL, {{1, 0}, {1, 0}, {0, 0}});
  static_cast<double*>(b.data)[0] = -0.0;
  static_cast<double*>(b.data)[1] = std::nan("");
  EXPECT_EQ(Hcoef_count_nonzero(b), 1);
  Hcoef_free(&b);
}
