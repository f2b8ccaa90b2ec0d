// Degree bounds of a variable in one block through the cells the registration
// stores, against the exponents of the non-zero monomials; zero tests of each
// element type; and the sweep of a series with bounds that arrive narrowed.
#include <gtest/gtest.h>
#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <random>
#include "blocks/cells/hcoef_minmax.h"
#include "blocks/core/hmul2bloc.h"
#include "blocks/core/hterme.h"
#include "blocks/hcoef_kernels_testing.h"
#include "blocks/homog_testing.h"
#include "runtime/objects/objects.h"

namespace {


const t_homogtabexp_base* table(int d) { return hcoef_test_table(d); }
int width(int d) { return hcoef_test_width(d); }
int minmax(const Hcoef& b, int d, int var, int& lo, int& hi) {
  return coef_kindrec(b.kind).Hcoef_Min_Max_Polynome[b.compact][width(d)](&lo, &hi, var, table(d), &b);
}

// Every kind, dense and compacted (stored zeros among them), every variable.
TEST(HcoefMinMax, EveryKindMatchesTheNonZeroMonomials) {
  t_hcoef_kernel_cells cells{hcoef_minmax_numbercells};
  t_homog_state st(3, 6);
  std::mt19937 g(16107);
  for (int k : hcoef_test_kinds())
    for (int d : {0, 2, 6})
      for (int c : {0, 1, 2})
        for (int var = 0; var < 3; ++var) {
          table(d);
          const int n = g_homoginfo.size(d);
          std::vector<int> ranks(n);
          for (int i = 0; i < n; ++i) ranks[i] = i;
          if (c) {
            std::shuffle(ranks.begin(), ranks.end(), g);
            ranks.resize(1 + g() % n);
          }
          std::vector<t_hcoef_testval> v;
          int lo = INT_MAX, hi = INT_MIN;
          for (int r : ranks) {
            const bool zero = g() % 2 == 0;
            v.push_back({zero ? 0 : 1 + (int)(g() % 5), 0});
            if (!zero) {
              const int e = (int)homog_test_row(d, r)[var];
              lo = std::min(lo, e);
              hi = std::max(hi, e);
            }
          }
          Hcoef b = hcoef_test_block(k, v, c, ranks, n);
          int l = INT_MAX, h = INT_MIN;
          EXPECT_EQ(minmax(b, d, var, l, h), lo != INT_MAX ? 1 : 0) << k << " d" << d << " c" << c;
          EXPECT_EQ(l, lo);
          EXPECT_EQ(h, hi);
          Hcoef_free(&b);
        }
}

TEST(HcoefMinMax, Edges) {
  t_hcoef_kernel_cells cells{hcoef_minmax_numbercells};
  {
    t_homog_state st(2, 3);
    // degree 3 ranks: 0 y^3, 1 x y^2, 2 x^2 y, 3 x^3
    Hcoef b = hcoef_test_block(BH_RATMP, {{1, 0}, {3, 0}}, 2, {2, 0}, 4);  // x^2 y, y^3
    int lo = INT_MAX, hi = INT_MIN;
    EXPECT_EQ(minmax(b, 3, 0, lo, hi), 1);
    EXPECT_EQ(lo * 10 + hi, 2);
    lo = INT_MAX, hi = INT_MIN;
    EXPECT_EQ(minmax(b, 3, 1, lo, hi), 1);
    EXPECT_EQ(lo * 10 + hi, 13);
    lo = -1, hi = 9;  // already past the block's exponents: never narrowed
    EXPECT_EQ(minmax(b, 3, 1, lo, hi), 1);
    EXPECT_EQ(lo * 10 + hi, -1 * 10 + 9);
    Hcoef_free(&b);
    struct t_case {
      const char* what;
      Hcoef b;
    } untouched[] = {{"dense, all zero", hcoef_test_block(BH_ZDBL, {{0, 0}, {0, 0}, {0, 0}, {0, 0}})},
                     {"compacted, no element", hcoef_test_block(BH_INTMP, {}, 1, {}, 4)},
                     {"compacted, a stored zero", hcoef_test_block(BH_ZRATMP, {{0, 0}}, 2, {3}, 4)}};
    for (auto& t : untouched) {
      if (t.b.kind == BH_ZERO) t.b.kind = BH_INTMP;
      int lo = 5, hi = 6;
      EXPECT_EQ(minmax(t.b, 3, 0, lo, hi), 0) << t.what;
      EXPECT_EQ(lo * 10 + hi, 56) << t.what;
      Hcoef_free(&t.b);
    }
  }
  // zero tests: NaN and [0, 1e-300] count, -0.0 and [-0.0, 0.0] do not
  {
    t_homog_state st(1, 1);
    Hcoef d = hcoef_test_block(BH_DBL, {{0, 0}});
    Hcoef i = hcoef_test_block(BH_INTDBL, {{0, 0}});
    struct t_zero {
      double x, inf, sup;
      int counts;
    };
    for (const t_zero& z : {t_zero{(double)NAN, 0.0, 1e-300, 1}, t_zero{-0.0, -0.0, 0.0, 0}}) {
      const double x = z.x;
      const int counts = z.counts;
      hcoef_elem<double*>(d.data, 0) = x;
      hcoef_elem<t_dbiasinterval*>(i.data, 0) = t_dbiasinterval{z.inf, z.sup};
      for (Hcoef* b : {&d, &i}) {
        int lo = INT_MAX, hi = INT_MIN;
        EXPECT_EQ(minmax(*b, 1, 0, lo, hi), counts) << b->kind << " " << x;
      }
    }
    Hcoef_free(&d);
    Hcoef_free(&i);
  }
  // an 8-bit exponent above 127 reads unsigned
  {
    t_homog_state st(1, 200);
    ASSERT_EQ(width(200), 1);
    Hcoef b = hcoef_test_block(BH_DBL, {{3, 0}});
    int lo = INT_MAX, hi = INT_MIN;
    EXPECT_EQ(minmax(b, 200, 0, lo, hi), 1);
    EXPECT_EQ(hi, 200);
    Hcoef_free(&b);
  }
}

// A series whose blocks are all empty: nothing found, the bounds unchanged.
TEST(HcoefMinMax, EmptyBlocksMoveNoBound) {
  t_hcoef_kernel_cells cells{hcoef_minmax_numbercells};
  t_homog_state st(2, 4);
  t_variable x("x"), y("y");
  t_variable* xy[2] = {&x, &y};
  Hpoly h{Hvar_copy(xy, 2), Hterme_create(0, 3), 2};
  int lo = 2, hi = 3;
  EXPECT_EQ(HMin_Max_Polynome(&lo, &hi, &h, &x), 0);
  EXPECT_EQ(lo * 10 + hi, 23);
  h_freePoly(&h);
}

// A series of degrees 2 to 4 whose degree-3 block holds y^3: bounds that
// arrive at [1, 5] (from other coefficients) still go down to 0.
TEST(HcoefMinMax, SweepWithNarrowedBounds) {
  t_hcoef_kernel_cells cells{hcoef_minmax_numbercells};
  t_homog_state st(2, 4);
  t_variable x("x"), y("y");
  t_variable* xy[2] = {&x, &y};
  Hpoly h{Hvar_copy(xy, 2), Hterme_create(2, 4), 2};
  Hterme_at(h.serie, 2) = hcoef_test_block(BH_DBL, {{0, 0}, {0, 0}, {1, 0}});  // x^2
  Hterme_at(h.serie, 3) = hcoef_test_block(BH_DBL, {{1, 0}, {0, 0}, {0, 0}, {0, 0}});  // y^3
  Hterme_at(h.serie, 4) = hcoef_test_block(BH_DBL, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 0}});  // x^4
  int lo = 1, hi = 5;
  EXPECT_EQ(HMin_Max_Polynome(&lo, &hi, &h, &x), 1);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 5);
  lo = INT_MAX, hi = INT_MIN;
  EXPECT_EQ(HMin_Max_Polynome(&lo, &hi, &h, &x), 1);
  EXPECT_EQ(lo * 10 + hi, 4);
  h_freePoly(&h);
}

}  // namespace
