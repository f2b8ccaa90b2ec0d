#include "numbers/rows/vecmachine.h"
#include <gtest/gtest.h>
#include <cmath>
#include <random>
#include <vector>

namespace {

TEST(VecMachine, EdgeCases) {
  double r[4] = {1, 1, 1, 1}, a[2] = {1, 2}, b[3] = {1, 1, 1};
  vfmaccnotr(r, a, 2, b, 3);
  EXPECT_EQ(std::vector<double>(r, r + 4), (std::vector<double>{2, 4, 4, 3}));

  double s[3] = {-0.0, 3.5, -2.0}, sg[3];
  vdbl_sign(sg, s, 3);
  EXPECT_TRUE(std::signbit(sg[0]) && sg[0] == 0.0);
  EXPECT_EQ(sg[1], 1.0);
  EXPECT_EQ(sg[2], -1.0);

  double m[3] = {1, -3, 3};
  EXPECT_EQ(vquad_imaxabs(m, 3), 1) << "ties keep the first";
  EXPECT_EQ(vquad_imaxabs(m, 0), 0);
  double w[3] = {1, 2, 3};
  vquad_swap(w, w, 3);
  EXPECT_EQ(std::vector<double>(w, w + 3), (std::vector<double>{3, 2, 1}));
  double w4[4] = {1, 2, 3, 4};
  vquad_swap(w4, w4, 4);
  EXPECT_EQ(std::vector<double>(w4, w4 + 4), (std::vector<double>{4, 3, 2, 1}));

  EXPECT_EQ(vquad_prod(w, 0), 0.0);
  EXPECT_EQ(vquad_sum(w, -1), 0.0);
  EXPECT_EQ(vquad_prod(w, 3), 6.0);

  double c[3], nan = NAN;
  vdbl_cmpne_dbl(c, w, nan, 3);
  EXPECT_EQ(std::vector<double>(c, c + 3), (std::vector<double>{1, 1, 1}));
  vdbl_cmpeq_dbl(c, w, nan, 3);
  EXPECT_EQ(std::vector<double>(c, c + 3), (std::vector<double>{0, 0, 0}));

  uint64_t x128[2] = {0, 1ULL << 6}, z128[2] = {0, 0};
  EXPECT_EQ(zlk_ffs(x128), 71);
  EXPECT_EQ(zlk_ffs(z128), 128);
  uint64_t x256[4] = {0, 0, 0, 1ULL << 8}, z256[4] = {0, 0, 0, 0}, one[4] = {1, 0, 0, 0};
  EXPECT_EQ(zlk_ffs(x256), 201);
  EXPECT_EQ(zlk_ffs(z256), 256);
  EXPECT_EQ(zlk_ffs(one), 1);

  zquad q[2] = {{0, 1}, {0, 0}}, p[2];
  vzquad_pow_int(p, q, -2, 1);
  EXPECT_NEAR(p[0].re, -1.0, 1e-15);
  EXPECT_NEAR(p[0].im, 0.0, 1e-15);
  vzquad_pow_int(p, q, 0, 2);
  for (auto& v : p) {
    EXPECT_EQ(v.re, 1.0);
    EXPECT_EQ(v.im, 0.0);
  }
}

// The complex product-accumulate against the real one on real and imaginary
// operands, and the pointer forms against the array forms, on random data.
TEST(VecMachine, ProductAccumulateForms) {
  std::mt19937 rng(33);
  std::uniform_real_distribution<double> u(-1, 1);
  for (int trial = 0; trial < 50; ++trial) {
    const int na = 1 + rng() % 7, nb = 1 + rng() % 7, nr = na + nb - 1;
    std::vector<double> a(na), b(nb), r(nr), r0;
    for (auto* v : {&a, &b, &r})
      for (double& x : *v) x = u(rng);
    r0 = r;
    std::vector<complexe> za(na), zb(nb), zr(nr);
    std::vector<zquad> qa(na), qb(nb), qr(nr);
    for (int i = 0; i < na; ++i) za[i] = {0, a[i]}, qa[i] = {a[i], 0};
    for (int j = 0; j < nb; ++j) zb[j] = {b[j], 0}, qb[j] = {0, b[j]};
    for (int k = 0; k < nr; ++k) zr[k] = {0, r[k]}, qr[k] = {0, r[k]};
    vfmaccnotr(r.data(), a.data(), na, b.data(), nb);
    vfmaccnotr(zr.data(), za.data(), na, zb.data(), nb);
    vfmaccnotr(qr.data(), qa.data(), na, qb.data(), nb);
    std::vector<double*> pr(nr), pa(na), pb(nb);
    std::vector<double> r2 = r0;
    for (int k = 0; k < nr; ++k) pr[k] = &r2[k];
    for (int i = 0; i < na; ++i) pa[i] = &a[i];
    for (int j = 0; j < nb; ++j) pb[j] = &b[j];
    pvfmaccnotr(pr.data(), pa.data(), na, pb.data(), nb);
    for (int k = 0; k < nr; ++k) {
      EXPECT_EQ(zr[k].im, r[k]);
      EXPECT_EQ(zr[k].re, 0.0);
      EXPECT_EQ(qr[k].im, r[k]);
      EXPECT_EQ(r2[k], r[k]);
    }
  }
}

TEST(VecMachine, GatheredDotProducts) {
  double x[3] = {1, 2, 3}, y[4] = {10, 20, 30, 40};
  uint32_t k[3] = {3, 0, 2};
  uint16_t ks[3] = {3, 0, 2};
  EXPECT_EQ(vdbl_dotprod_ui(x, y, k, 3), 40 + 20 + 90);
  EXPECT_EQ(vdbl_dotprod_usi(x, y, ks, 3), 40 + 20 + 90);
  complexe zx[3] = {{1, 1}, {0, 2}, {3, 0}}, zy[4] = {{1, 0}, {0, 1}, {2, 2}, {1, -1}};
  complexe s = vzdbl_dotprod_ui(zx, zy, k, 3);
  // (1+i)(1-i) + 2i*1 + 3(2+2i)
  EXPECT_EQ(s.re, 2 + 0 + 6);
  EXPECT_EQ(s.im, 0 + 2 + 6);
  complexe t = vdbl_dotprod_vzdbl_usi(x, zy, ks, 3);
  EXPECT_EQ(t.re, 1 + 2 + 6);
  EXPECT_EQ(t.im, -1 + 0 + 6);
}

}  // namespace
