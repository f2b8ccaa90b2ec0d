// The registration of the real number kinds: after their initialisers, each
// record holds the block kernels of its element type in the cells the
// registration owns, keeps the defaults where it owns none, and shares with
// another kind exactly the kernels that depend only on the element type.
#include <gtest/gtest.h>
#include "blocks/registers/hcoef_register.h"
#include "blocks/hcoef_kernels_testing.h"

namespace {

template <int K>
void expect_real_kind() {
  SCOPED_TRACE(K);
  const t_coef_vtable& r = coef_kindrec(K);
  const auto d = hcoef_test_defaults();
  // the cells of this registration (what the kernels do is checked by the
  // tests of each family through these same cells)
  EXPECT_NE(r.Hcoef_count, d->Hcoef_count);
  EXPECT_NE(r.Hcoef_supzero_an, d->Hcoef_supzero_an);
  EXPECT_NE(r.Hcoef_cmp_egal[K], d->Hcoef_cmp_egal[K]);
  EXPECT_NE(r.Hcoef_imax, d->Hcoef_imax);
  EXPECT_NE(r.Hcoef_extractcopy, d->Hcoef_extractcopy);
  EXPECT_NE(r.Hcoef_modenum_convertcopy[K], d->Hcoef_modenum_convertcopy[K]);
  EXPECT_NE(r.Hcoef_cmp_egal0_indice, d->Hcoef_cmp_egal0_indice);
  EXPECT_NE(r.Hcoef_compress, d->Hcoef_compress);
  EXPECT_NE(r.Hcoef_sort_indice, d->Hcoef_sort_indice);
  EXPECT_NE(r.memcalloc, d->memcalloc);
  for (int c : {0, 1, 2})
    for (int w : {1, 2}) {
      EXPECT_NE(r.Hcoef_HmultrmonterC[K][c][w], d->Hcoef_HmultrmonterC[K][c][w]) << c << w;
      EXPECT_NE(r.Hcoef_2modes[c][w], d->Hcoef_2modes[c][w]) << c << w;
      EXPECT_NE(r.Hcoef_export[c][w], d->Hcoef_export[c][w]) << c << w;
      EXPECT_NE(r.Hcoef_saveF[c][w], d->Hcoef_saveF[c][w]) << c << w;
    }
  // the walks are one set of instances for every kind
  EXPECT_EQ(r.Hcoef_2modes[1][2], coef_kindrec(BH_ZERO).Hcoef_2modes[1][2]);
  for (int c : {1, 2}) EXPECT_NE(r.Hcoef_add_compactsame[K][c], d->Hcoef_add_compactsame[K][c]) << c;
  // cells the registration leaves alone
  EXPECT_EQ(r.Hcoef_add_compactsame[K][0], d->Hcoef_add_compactsame[K][0]);
  EXPECT_EQ(r.Hcoef_add_compactnc[K][0], d->Hcoef_add_compactnc[K][0]);
  for (int c : {0, 1, 2}) EXPECT_EQ(r.Hcoef_deriv[c][2][1], d->Hcoef_deriv[c][2][1]) << c;
  // the result kind of the kind with itself
  EXPECT_EQ(r.Hcoef_getmultype[K]((eBHTypeCoef)K, (eBHTypeCoef)K), K);
  EXPECT_EQ(r.Hcoef_getaddtype[K]((eBHTypeCoef)K, (eBHTypeCoef)K), K);
}

}  // namespace

TEST(HcoefRegister, RealKindsHoldTheirKernels) {
  hcoef_test_tables();
  expect_real_kind<BH_DBL>();
  expect_real_kind<BH_RAT>();
  expect_real_kind<BH_QUAD>();
  expect_real_kind<BH_INTDBL>();
  expect_real_kind<BH_INTQUAD>();
  expect_real_kind<BH_RATMP>();
  expect_real_kind<BH_FPMP>();
  expect_real_kind<BH_INTMP>();
}

// Doubles and quads share their element type: the same kernels where only the
// element type counts, others where the constant's form does.
TEST(HcoefRegister, DoubleAndQuadShareTheElementKernels) {
  hcoef_test_tables();
  const t_coef_vtable &a = coef_kindrec(BH_DBL), &b = coef_kindrec(BH_QUAD);
  EXPECT_EQ(a.Hcoef_count, b.Hcoef_count);
  EXPECT_EQ(a.Hcoef_supzero_an, b.Hcoef_supzero_an);
  EXPECT_EQ(a.Hcoef_cmp_egal[BH_DBL], b.Hcoef_cmp_egal[BH_QUAD]);
  EXPECT_EQ(a.Hcoef_sort_indice, b.Hcoef_sort_indice);
  EXPECT_EQ(a.Hcoef_compress, b.Hcoef_compress);
  EXPECT_EQ(a.Hcoef_extractcopy, b.Hcoef_extractcopy);
  for (int c : {0, 1, 2})
    for (int w : {1, 2}) {
      EXPECT_EQ(a.Hcoef_export[c][w], b.Hcoef_export[c][w]);
      EXPECT_NE(a.Hcoef_HmultrmonterC[BH_DBL][c][w], b.Hcoef_HmultrmonterC[BH_QUAD][c][w]);
    }
}

// The result kinds of sums and products of number kinds, both orders.
TEST(HcoefRegister, ResultKinds) {
  hcoef_test_tables();
  EXPECT_EQ(zlk_Hcoef_getmultype_Hcoef<21>(BH_DBL, BH_ZERO), BH_ZFPMP);
  struct {
    int a, b, r;
  } const rows[] = {{2, 3, 3},   {2, 7, 2},   {2, 8, 3},   {2, 18, 2},  {2, 23, 3},  {3, 22, 3},  {7, 8, 8},
                    {9, 9, 9},   {9, 10, 10}, {11, 12, 12}, {13, 13, 13}, {18, 22, 18}, {18, 23, 19}, {19, 2, 3},
                    {20, 21, 21}, {22, 22, 22}, {22, 23, 23}, {23, 18, 19}};
  for (auto& w : rows)
    for (auto [x, y] : {std::pair{w.a, w.b}, {w.b, w.a}}) {
      EXPECT_EQ(coef_kindrec(x).Hcoef_getmultype[y]((eBHTypeCoef)x, (eBHTypeCoef)y), w.r) << x << " " << y;
      EXPECT_EQ(coef_kindrec(x).Hcoef_getaddtype[y]((eBHTypeCoef)x, (eBHTypeCoef)y), w.r) << x << " " << y;
    }
  // machine and GMP rationals never meet in blocks
  const auto d = hcoef_test_defaults();
  EXPECT_EQ(coef_kindrec(BH_RAT).Hcoef_getmultype[BH_RATMP], d->Hcoef_getmultype[BH_RATMP]);
}
