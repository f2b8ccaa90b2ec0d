// The MPFR and MPC array loops: products of random integer-valued arrays are
// exact at 64 digits and match the integer schoolbook product; the pointer
// forms match the flat ones; copies round to the destination's precision.
#include "numbers/rows/vecfpmp.h"
#include <gtest/gtest.h>
#include <cstdint>
#include <random>
#include <vector>
#include "coef/coefvtable.h"
#include "coef/coefutil.h"
#include "numbers/machine_testing.h"
#include "numbers/mpfr/fpmpcoef.h"
#include "runtime/standin.h"

namespace {

// n live records at a given precision, cleared at the end.
struct t_mpfrs {
  std::vector<__mpfr_struct> v;
  t_mpfrs(int n, mpfr_prec_t p) : v(n) {
    for (auto& x : v) mpfr_init2(&x, p), mpfr_set_ui(&x, 0, MPFR_RNDN);
  }
  ~t_mpfrs() {
    for (auto& x : v) mpfr_clear(&x);
  }
  std::vector<__mpfr_struct*> ptrs() {
    std::vector<__mpfr_struct*> p;
    for (auto& x : v) p.push_back(&x);
    return p;
  }
};
struct t_mpcs {
  std::vector<__mpc_struct> v;
  t_mpcs(int n, mpfr_prec_t p) : v(n) {
    for (auto& x : v) mpc_init2(&x, p), mpc_set_ui(&x, 0, MPC_RNDNN);
  }
  ~t_mpcs() {
    for (auto& x : v) mpc_clear(&x);
  }
  std::vector<__mpc_struct*> ptrs() {
    std::vector<__mpc_struct*> p;
    for (auto& x : v) p.push_back(&x);
    return p;
  }
};

struct Vecfpmp : ::testing::Test {
  t_test_cctx c;
  std::mt19937_64 rng{2024};
  std::uniform_int_distribution<int64_t> digit{-(1 << 20), 1 << 20};
  void SetUp() override {
    machine_test_tables();
    if (!coef_kind_isbuilt(BH_FPMP)) coeffpmp_vtable_init();
    if (!coef_kind_isbuilt(BH_ZFPMP)) coefzfpmp_vtable_init();
    c.ctx.setModenumPrec(64);
  }
};

}  // namespace

TEST_F(Vecfpmp, RealProductsAreTheExactSchoolbookProduct) {
  for (int na : {1, 3, 17}) {
    for (int nb : {1, 5, 12}) {
      std::vector<int64_t> ia(na), ib(nb), want(na + nb - 1, 0);
      t_mpfrs a(na, 212), b(nb, 212), r(na + nb - 1, 212), pr(na + nb - 1, 212);
      for (int i = 0; i < na; ++i) ia[i] = digit(rng), mpfr_set_si(&a.v[i], (long)ia[i], MPFR_RNDN);
      for (int j = 0; j < nb; ++j) ib[j] = digit(rng), mpfr_set_si(&b.v[j], (long)ib[j], MPFR_RNDN);
      // a start value that the product adds to
      mpfr_set_si(&r.v[0], 7, MPFR_RNDN), mpfr_set_si(&pr.v[0], 7, MPFR_RNDN), want[0] = 7;
      for (int i = 0; i < na; ++i)
        for (int j = 0; j < nb; ++j) want[i + j] += ia[i] * ib[j];
      vfmaccnotr(r.v.data(), a.v.data(), na, b.v.data(), nb);
      auto rp = pr.ptrs(), ap = a.ptrs(), bp = b.ptrs();
      pvfmaccnotr(rp.data(), ap.data(), na, bp.data(), nb);
      for (int k = 0; k < na + nb - 1; ++k) {
        EXPECT_EQ(mpfr_cmp_si(&r.v[k], (long)want[k]), 0) << na << "x" << nb << " at " << k;
        EXPECT_EQ(mpfr_cmp(&pr.v[k], &r.v[k]), 0) << k;
      }
    }
  }
}

TEST_F(Vecfpmp, ComplexProductsAreTheExactSchoolbookProduct) {
  const int na = 6, nb = 9;
  std::vector<int64_t> ar(na), ai(na), br(nb), bi(nb), wr(na + nb - 1, 0), wi(na + nb - 1, 0);
  t_mpcs a(na, 212), b(nb, 212), r(na + nb - 1, 212), pr(na + nb - 1, 212);
  for (int i = 0; i < na; ++i) ar[i] = digit(rng), ai[i] = digit(rng), mpc_set_si_si(&a.v[i], (long)ar[i], (long)ai[i], MPC_RNDNN);
  for (int j = 0; j < nb; ++j) br[j] = digit(rng), bi[j] = digit(rng), mpc_set_si_si(&b.v[j], (long)br[j], (long)bi[j], MPC_RNDNN);
  for (int i = 0; i < na; ++i)
    for (int j = 0; j < nb; ++j) {
      wr[i + j] += ar[i] * br[j] - ai[i] * bi[j];
      wi[i + j] += ar[i] * bi[j] + ai[i] * br[j];
    }
  vfmaccnotr(r.v.data(), a.v.data(), na, b.v.data(), nb);
  auto rp = pr.ptrs(), ap = a.ptrs(), bp = b.ptrs();
  pvfmaccnotr(rp.data(), ap.data(), na, bp.data(), nb);
  for (int k = 0; k < na + nb - 1; ++k) {
    EXPECT_EQ(mpfr_cmp_si(mpc_realref(&r.v[k]), (long)wr[k]), 0) << k;
    EXPECT_EQ(mpfr_cmp_si(mpc_imagref(&r.v[k]), (long)wi[k]), 0) << k;
    EXPECT_EQ(mpc_cmp(&pr.v[k], &r.v[k]), 0) << k;
  }
}

// Copies and negations round to the destination's precision and give the count.
TEST_F(Vecfpmp, CopiesRoundToTheDestination) {
  t_mpfrs src(3, 300), dst(3, 53);
  for (int i = 0; i < 3; ++i) {
    mpfr_set_ui(&src.v[i], (unsigned long)(i + 1), MPFR_RNDN);
    mpfr_div_ui(&src.v[i], &src.v[i], 3, MPFR_RNDN);
  }
  EXPECT_EQ(vfpmp_copy(dst.v.data(), src.v.data(), 3), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(mpfr_get_d(&dst.v[i], MPFR_RNDN), (i + 1) / 3.0);
  EXPECT_EQ(vfpmp_neg(dst.v.data(), src.v.data(), 3), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(mpfr_get_d(&dst.v[i], MPFR_RNDN), -(i + 1) / 3.0);
  EXPECT_EQ(vfpmp_copy(dst.v.data(), src.v.data(), 0), 0);
  t_mpcs zs(2, 300), zd(2, 53);
  mpc_set_si_si(&zs.v[0], 1, -2, MPC_RNDNN);
  mpc_div_ui(&zs.v[0], &zs.v[0], 3, MPC_RNDNN);
  mpc_set_si_si(&zs.v[1], -5, 4, MPC_RNDNN);
  EXPECT_EQ(vzfpmp_neg(zd.v.data(), zs.v.data(), 2), 2);
  EXPECT_EQ(mpfr_get_d(mpc_realref(&zd.v[0]), MPFR_RNDN), -1 / 3.0);
  EXPECT_EQ(mpfr_get_d(mpc_imagref(&zd.v[0]), MPFR_RNDN), 2 / 3.0);
  EXPECT_EQ(vzfpmp_copy(zd.v.data(), zs.v.data(), 2), 2);
  EXPECT_EQ(mpfr_cmp_si(mpc_realref(&zd.v[1]), -5), 0);
  EXPECT_EQ(mpfr_cmp_si(mpc_imagref(&zd.v[1]), 4), 0);
}

// A record made from a coefficient takes the context precision.
TEST_F(Vecfpmp, RecordsFromCoefficients) {
  __mpfr_struct r;
  fpmp_coef2fpmp(coef_zero(), &r);
  EXPECT_EQ(mpfr_get_prec(&r), (mpfr_prec_t)c.ctx.getMpfrBitPrecision());
  EXPECT_TRUE(mpfr_zero_p(&r));
  mpfr_clear(&r);
  coef x = fpmp_strreal2coef("0.1");
  c.ctx.setModenumPrec(30);
  fpmp_coef2fpmp(x, &r);
  EXPECT_EQ(mpfr_get_prec(&r), (mpfr_prec_t)c.ctx.getMpfrBitPrecision());
  __mpfr_struct want;
  mpfr_init2(&want, mpfr_get_prec(&r));
  mpfr_set_str(&want, "0.1", 10, MPFR_RNDN);
  EXPECT_EQ(mpfr_cmp(&r, &want), 0);
  EXPECT_NE(mpfr_cmp(&r, fpmpof(x)), 0);  // 0.1 at 64 digits rounded to 30
  mpfr_clear(&want);
  mpfr_clear(&r);
  annulcoef(&x);
}
