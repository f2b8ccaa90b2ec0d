/*
 * Checks how doubles and complexes are put into normal form, and what the statistics functions add
 * up for blocks and single numbers. The block test replaces two cells of the double kind, so
 * count_nonzero_dbl supplies the count and an element takes 8 bytes. The statistics functions add
 * to the counters they are given, so exact checks depend on the starting values.
 */
#include <gtest/gtest.h>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <gmp.h>
#include "coef/coef_reptypes.h"
#include "coef/coefutil.h"
#include "coef_testing.h"

TEST(CoefUtil, NormalFormOfDoublesAndComplexes) {
  struct {
    double re, im;
    eBHTypeCoef kind;
  } cases[] = {{0.0, 0.0, BH_ZERO}, {-0.0, 0.0, BH_ZERO}, {NAN, 0.0, BH_DBL}, {3.0, 0.0, BH_DBL},
               {0.0, NAN, BH_ZDBL}, {0.0, -0.0, BH_ZERO}, {0.0, 2.0, BH_ZDBL}};
  for (auto& c : cases) {
    EXPECT_EQ(doublcomplcoef(c.re, c.im).flag, c.kind) << c.re << "," << c.im;
    // With a zero imaginary part the complex must reduce to what the real part alone gives, so one
    // expected kind serves both functions. The -0.0 row passes this test too, since -0.0 == 0.0.
    if (c.im == 0.0 && !std::isnan(c.im)) { EXPECT_EQ(doublcoef(c.re).flag, c.kind) << c.re; }
  }
}

static uint32_t count_nonzero_dbl(const Hcoef* b) {
  uint32_t n = 0;
  for (uint32_t i = 0; i < b->count; ++i) n += static_cast<const double*>(b->data)[i] != 0.0;
  return n;
}

TEST(CoefStat, BlockStatistics) {
  coef_test_tables();
  t_slot_override cnt(g_zlk_coef_vtable[2].Hcoef_count, count_nonzero_dbl);
  t_slot_override sz(g_BHSize[2], (uint64_t)8);
  double elems[10] = {0, 1, 0, 0, 2, 0, 0, 0, 3, 0};
  struct {
    eBHTypeCompact compact;
    t_statcount extra;
  } cases[] = {{eBHTypeCompact_NO, 0}, {eBHTypeCompact_SHORTINDICE, 22}, {eBHTypeCompact_INDICE, 44}};
  for (auto& cs : cases) {
    Hcoef b{elems, nullptr, 10, BH_DBL, cs.compact};
    // Start near the 32-bit limit: the counters must not wrap.
    t_statcount n1 = 5, n2 = 0, bytes = INT_MAX;
    stat_hcoef(&b, &n1, &n2, &bytes);
    // 112 is 32 for the block plus ten elements of 8 bytes. Compaction adds 22 or 44, which equals
    // eleven units of 2 or 4 bytes.
    EXPECT_EQ(bytes - INT_MAX, 112 + cs.extra) << cs.compact;
    // The counter started at 5 and the block holds three nonzero elements: 1, 2 and 3.
    EXPECT_EQ(n1, 8);
    EXPECT_EQ(n2, 1);
  }
  double zeros[3] = {0, 0, 0};
  Hcoef empty{zeros, nullptr, 3, BH_DBL, eBHTypeCompact_NO};
  t_statcount n1 = 0, n2 = 0, bytes = 0;
  stat_hcoef(&empty, &n1, &n2, &bytes);
  EXPECT_EQ(n2, 0);
  EXPECT_EQ(bytes, 32 + 24);
}

TEST(CoefStat, NumberStatistics) {
  mpq_t q;
  mpq_init(q);
  mpq_set_ui(q, 1, 3);
  t_statcount n1 = 0, n2 = 0, n3 = 0, bytes = 0;
  statcoef(q, &n1, &n2, &n3, &bytes);
  EXPECT_EQ(n1, 1);
  EXPECT_EQ(bytes, 16);
  mpq_clear(q);
  struct {
    double x;
    t_statcount n1;
  } dbl[] = {{0.0, 0}, {-0.0, 0}, {NAN, 1}, {2.5, 1}};
  for (auto& d : dbl) {
    n1 = 0;
    statcoef(d.x, &n1, &n2, &n3, &bytes);
    EXPECT_EQ(n1, d.n1) << d.x;
  }
  // a double interval's heap cell, freed here: its kind's release is the number layer's
  t_dbiasinterval cell{0, 0};
  coef c = coef_zero();
  coef_ptr<t_dbiasinterval*>(c) = &cell;
  c.flag = BH_INTDBL;
  // bytes still holds the rational's 16, so both totals restart before the exact checks.
  n1 = 0;
  bytes = 0;
  statcoef(c, &n1, &n2, &n3, &bytes);
  EXPECT_EQ(n1, 1);
  EXPECT_EQ(bytes, 16);
}
