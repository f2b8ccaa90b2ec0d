// Equality, non-zero counts, zero tests and the largest element of blocks,
// through the cells the registrations store: the cases where exactness, NaN
// and intervals decide, then random blocks of every number kind against the
// same questions asked of their values.
#include <gtest/gtest.h>
#include <cmath>
#include <random>
#include "blocks/cells/hcoef_queries.h"
#include "blocks/registers/hcoef_register.h"
#include "blocks/core/hterme.h"
#include "coef/coefvtable_default.h"
#include "blocks/hcoef_kernels_testing.h"

namespace {

Hcoef dbl_block(std::initializer_list<double> v) {
  Hcoef b = Hcoef_cree((int)v.size(), BH_DBL, 0);
  int i = 0;
  for (double x : v) static_cast<double*>(b.data)[i++] = x;
  return b;
}
Hcoef zdbl_block(std::initializer_list<complexe> v) {
  Hcoef b = Hcoef_cree((int)v.size(), BH_ZDBL, 0);
  int i = 0;
  for (complexe x : v) static_cast<complexe*>(b.data)[i++] = x;
  return b;
}
Hcoef intdbl_block(std::initializer_list<t_dbiasinterval> v) {
  Hcoef b = Hcoef_cree((int)v.size(), BH_INTDBL, 0);
  int i = 0;
  for (auto x : v) static_cast<t_dbiasinterval*>(b.data)[i++] = x;
  return b;
}
// (on a copy: the GMP rationals' analysis makes a block of integers a GMP integer block)
std::pair<int, int> supzero_flags(const Hcoef* b) {
  int nz = -1, keep = -1;
  Hcoef c = Hcoef_copy(*b);
  coef_kindrec(c.kind).Hcoef_supzero_an(&c, &nz, &keep);
  Hcoef_free(&c);
  return {nz, keep};
}
const t_coef_vtable& rec(int k) { return coef_kindrec(k); }

}  // namespace

TEST(HcoefQueries, ExactnessNanAndSignedZeros) {
  hcoef_test_tables();
  Hcoef a = dbl_block({0, 1.5, -0.0, NAN});
  EXPECT_EQ(rec(BH_DBL).Hcoef_count(&a), 2u);  // -0 is zero, NaN is not
  Hcoef c = Hcoef_copy(a);
  EXPECT_EQ(rec(BH_DBL).Hcoef_cmp_egal[BH_DBL](&a, &c), 0);  // NaN equals nothing
  Hcoef z = dbl_block({0.0, 1.5}), m = dbl_block({-0.0, 1.5});
  EXPECT_EQ(rec(BH_DBL).Hcoef_cmp_egal[BH_DBL](&z, &m), 1);
  // a first block without elements compares equal without reading the second
  Hcoef none{};
  none.kind = BH_DBL;
  EXPECT_EQ(rec(BH_DBL).Hcoef_cmp_egal[BH_DBL](&none, nullptr), 1);
  // a quad block shares the double kernels that depend only on the element type
  EXPECT_EQ(rec(BH_QUAD).Hcoef_count, rec(BH_DBL).Hcoef_count);
  EXPECT_EQ(rec(BH_QUAD).Hcoef_cmp_egal[BH_QUAD], rec(BH_DBL).Hcoef_cmp_egal[BH_DBL]);
  for (Hcoef* b : {&a, &c, &z, &m}) Hcoef_free(b);
}

TEST(HcoefQueries, ZeroTestsAndTheRealForm) {
  hcoef_test_tables();
  Hcoef a = zdbl_block({{0, 0}, {2, 0}, {0, 0}});
  EXPECT_EQ(supzero_flags(&a), std::make_pair(1, 0));
  // the complex-to-real conversion comes with the complex kinds' kernels
  t_slot_override real(g_zlk_coef_vtable[BH_ZDBL].Hcoef_convert[BH_DBL], +[](Hcoef* b, eBHTypeCoef) {
    void* d = HDALcallocC(b->count, BH_DBL);
    for (int i = 0; i < b->count; ++i) static_cast<double*>(d)[i] = static_cast<const complexe*>(b->data)[i].re;
    Hcoef_replace(b, d, BH_DBL);
  });
  EXPECT_EQ(Hcoef_supzero(&a), 1);
  EXPECT_EQ(a.kind, BH_DBL);  // the imaginary parts went
  EXPECT_EQ(static_cast<double*>(a.data)[1], 2.0);
  Hcoef b = zdbl_block({{1, 0}, {0, 3}});
  EXPECT_EQ(supzero_flags(&b), std::make_pair(1, 1));
  Hcoef r{}, k{};
  r.kind = BH_DBL;
  k.kind = BH_ZDBL;
  EXPECT_EQ(supzero_flags(&r), std::make_pair(0, 1));
  EXPECT_EQ(supzero_flags(&k), std::make_pair(0, 0));
  // containing zero is not being zero
  Hcoef i0 = intdbl_block({{0, 0}, {0, 0}}), i1 = intdbl_block({{0, 0}, {-1, 1}});
  EXPECT_EQ(supzero_flags(&i0).first, 0);
  EXPECT_EQ(supzero_flags(&i1).first, 1);
  EXPECT_EQ(rec(BH_INTDBL).Hcoef_count(&i1), 1u);
  Hcoef ci = Hcoef_cree(2, BH_ZINTDBL, 0);
  static_cast<t_dcbiasinterval*>(ci.data)[1] = {{-1, 1}, {0, 0}};
  EXPECT_EQ(supzero_flags(&ci), std::make_pair(1, 0));
  for (Hcoef* x : {&a, &b, &i0, &i1, &ci}) Hcoef_free(x);
}

TEST(HcoefQueries, LargestElement) {
  hcoef_test_tables();
  struct t_case {
    Hcoef b;
    int expected;
  };
  std::vector<t_case> cases = {
      {dbl_block({3, -3, 2}), 0},  // ties keep the first
      {dbl_block({1, -4, 4}), 1},
      {zdbl_block({{3, 4}, {5, 0}, {0, -5}}), 0},  // squared moduli all 25
      {intdbl_block({{1, 3}, {2, 4}, {3.5, 5}}), 2},  // [2, 4] is not certainly above [1, 3]
      {dbl_block({NAN, 7}), 0},
      {dbl_block({1, NAN, 2}), 2},
  };
  for (auto& c : cases) {
    EXPECT_EQ(rec(c.b.kind).Hcoef_imax(&c.b), c.expected);
    Hcoef_free(&c.b);
  }
  // a block without elements reads none
  Hcoef none{};
  none.kind = BH_FPMP;
  EXPECT_EQ(rec(BH_FPMP).Hcoef_imax(&none), 0);
  // the index is a storage index: the caller maps it to the position
  Hcoef s = hcoef_test_block(BH_DBL, {{1, 0}, {-8, 0}, {2, 0}}, 1, {4, 9, 17}, 20);
  const int i = rec(BH_DBL).Hcoef_imax(&s);
  EXPECT_EQ(i, 1);
  EXPECT_EQ(functor_eBHTypeCompact_SHORTINDICE::get(&s, i), 9);
  Hcoef_free(&s);
}

// Random blocks of every number kind, with zeros among the values: the count,
// the equality with a copy and with a changed copy, the zero flags and the
// largest element agree with the values read back.
TEST(HcoefQueries, EveryKindAgreesWithItsValues) {
  hcoef_test_tables();
  std::mt19937 g(50);
  std::uniform_int_distribution<int> d(-6, 6), len(1, 12);
  for (int k : hcoef_test_kinds()) {
    SCOPED_TRACE(k);
    const t_coef_vtable& r = rec(k);
    for (int round = 0; round < 40; ++round) {
      std::vector<t_hcoef_testval> v;
      const int n = len(g);
      for (int i = 0; i < n; ++i) v.push_back({d(g) / 2, hcoef_test_iscplx(k) && round % 3 ? d(g) / 2 : 0});
      Hcoef b = hcoef_test_block(k, v);
      unsigned nz = 0;
      bool imag = false;
      int best = 0;
      double bestmag = -1;
      for (int i = 0; i < n; ++i) {
        const complexe z = hcoef_test_get(b, i);
        nz += z.re != 0 || z.im != 0;
        imag |= z.im != 0;
        const double mag = hcoef_test_iscplx(k) ? z.re * z.re + z.im * z.im : std::fabs(z.re);
        if (mag > bestmag) bestmag = mag, best = i;
      }
      EXPECT_EQ(r.Hcoef_count(&b), nz);
      EXPECT_EQ(supzero_flags(&b), std::make_pair(nz ? 1 : 0, hcoef_test_iscplx(k) ? (imag ? 1 : 0) : 1));
      EXPECT_EQ(r.Hcoef_imax(&b), best);
      Hcoef c = Hcoef_copy(b);
      EXPECT_EQ(r.Hcoef_cmp_egal[k](&b, &c), 1);
      const int at = std::uniform_int_distribution<int>(0, n - 1)(g);
      const complexe z = hcoef_test_get(b, at);
      hcoef_test_put(c, at, (int)z.re + 1, (int)z.im);
      EXPECT_EQ(r.Hcoef_cmp_egal[k](&b, &c), 0);
      Hcoef_free(&b);
      Hcoef_free(&c);
    }
  }
}

// Residue blocks compare, count and find their largest residue through their
// own cells: no default handler is reached.
TEST(HcoefQueries, ResidueBlocks) {
  auto r = hcoef_test_defaults();
  const int kind = 70;
  hcoef_register_residue<unsigned short>(*r, kind);
  unsigned short x[] = {0, 5, 0, 9, 9}, y[] = {0, 5, 0, 9, 8};
  Hcoef a{x, nullptr, 5, kind, eBHTypeCompact_NO}, b{y, nullptr, 5, kind, eBHTypeCompact_NO};
  EXPECT_EQ(r->Hcoef_count(&a), 3u);
  EXPECT_EQ(r->Hcoef_cmp_egal[kind](&a, &a), 1);
  EXPECT_EQ(r->Hcoef_cmp_egal[kind](&a, &b), 0);
  EXPECT_EQ(r->Hcoef_imax(&a), 3);
  int nz = -1, keep = -1;
  r->Hcoef_supzero_an(&a, &nz, &keep);
  EXPECT_EQ(nz, 1);
  EXPECT_EQ(keep, 1);
}
