// Counting, statistics, canonical form and ring flags of the numeric
// polynomial kinds.
#include <gtest/gtest.h>
#include <cmath>
#include "numbers/machine_testing.h"
#include "polynomials/polr_queries.h"
#include "polynomials/polr_testing.h"
#include "series/recpoly/recpoly.h"
#include "series/poly_testing.h"

namespace {

// Exercises the counting, statistics and normalising queries on small hand-built polynomials. Each
// test fills cells or nodes directly, wraps the polynomial in a coef, runs the query through that
// coef and then releases it by its kind. The constructor fills the test tables before a test body
// runs.
class PolrQueries : public PolrTest {
 protected:
  PolrQueries() {
    poly_test_tables();
    polp_test_tables();
    machine_test_tables();
  }
};

TEST_F(PolrQueries, CountsTheNonZeroNumbers) {
  t_polrddbl d;
  d.init_set(x, 0, 2);
  *d.getcoef(0) = 1;
  *d.getcoef(2) = 2;
  coef c = move2coef(d);
  EXPECT_EQ(polrimm_count_coef<t_polrddbl>(&c), 2u);
  // Degree 1 was the uncounted gap between the cells holding 1 and 2, so the count goes from 2 to
  // 3. The write goes through c, which holds the polynomial since the move.
  coef2type<t_polrddbl>(c).getcoef(1)[0] = NAN;  // a NaN is a number
  EXPECT_EQ(polrimm_count_coef<t_polrddbl>(&c), 3u);
  polr_deletecoef<t_polrddbl>(&c);
  t_polrsintdbl s;
  s.init_set(x, 3, 2);
  auto* a = s.insertnext(1, nullptr);
  a->c = {0, 0};
  // One non-zero bound is enough to count: the node [0, 0] at degree 1 is skipped, [0, 1] at
  // degree 3 is not.
  s.insertnext(3, a)->c = {0, 1};
  EXPECT_EQ(polrimm_count(s), 1u);
  clear(s);
  // the dense series polynomial counts through its cells
  polplein p{x, polplein_newcells(0, 2), 0, 2, 0};
  *p.getcoef(0) = doublcoef(1);
  *p.getcoef(2) = doublcoef(2);
  coef pc;
  // pc takes over the cells of p, so annulling pc is the only release.
  polplein_set(&pc, 0, 2, x, p.cells);
  EXPECT_EQ(coeffs_count(&pc), 2u);
  annulcoef(&pc);
}

TEST_F(PolrQueries, StatisticsOfNumbersAndBytes) {
  // dense MPFR over [2, 4] at 128 bits: every cell and significand, the
  // non-zero numbers only in counter 1
  t_polrdfpmp f;
  f.init_set(x, 2, 4);
  for (int k = 2; k <= 4; ++k) {
    mpfr_init2(*f.getcoef(k), 128);
    mpfr_set_si(*f.getcoef(k), k == 3 ? 0 : k, MPFR_RNDN);
  }
  coef fc = move2coef(f);
  // The middle counters start at 7 and 9 so that a stray write to them would show.
  t_statcount n[4] = {0, 7, 9, 0};
  polrd_statcoef<t_polrdfpmp>(&fc, &n[0], &n[1], &n[2], &n[3]);
  EXPECT_EQ(n[0], 2);
  EXPECT_EQ(n[1], 7);
  EXPECT_EQ(n[2], 9);
  // The zero at degree 3 takes memory too: three structs, plus 128 / 8 = 16 bytes of significand
  // for each cell.
  EXPECT_EQ(n[3], (t_statcount)(3 * sizeof(__mpfr_struct) + 3 * 16));
  polr_deletecoef<t_polrdfpmp>(&fc);
  // sparse doubles: a node each
  t_polrsdbl s;
  s.init_set(x, 5, 5);
  polrs_node_t<double>* last = nullptr;
  // Each insertion starts from the node before it, with null for the first, so degrees 1 to 5 are
  // chained in increasing order.
  for (int k = 1; k <= 5; ++k) (last = s.insertnext(k, last))->c = k;
  coef sc = move2coef(s);
  t_statcount m[4] = {0, 0, 0, 0};
  polrs_statcoef<t_polrsdbl>(&sc, &m[0], &m[1], &m[2], &m[3]);
  EXPECT_EQ(m[0], 5);
  EXPECT_EQ(m[1], 0);
  EXPECT_EQ(m[2], 0);
  EXPECT_EQ(m[3], 5 * 24);
  polr_deletecoef<t_polrsdbl>(&sc);
}

TEST_F(PolrQueries, OrdGivesTheNormalCell) {
  struct Case {
    const char* what;
    int lo;
    std::vector<complexe> cells;
    // Expected kind: a lone cell at degree 0 becomes a plain number, and imaginary parts that are
    // all zero, -0.0 included, give the real kind.
    eBHTypeCoef kind;
  } cases[] = {
      {"constant", 0, {{2, 0}}, BH_DBL},
      {"complex constant", 0, {{2, 1}}, BH_ZDBL},
      {"over [0, 5]", 0, {{1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {3, 0}}, BH_POLRDDBL},
      {"complex, imaginary parts zero", 1, {{1, 0}, {3, -0.0}}, BH_POLRDDBL},
      {"complex", 1, {{1, 0}, {3, 1}}, BH_POLRDZDBL},
  };
  ctx.setMode(5);
  for (const Case& c : cases) {
    t_polrdzdbl p;
    p.init_set(x, c.lo, c.lo + (int)c.cells.size() - 1);
    for (size_t i = 0; i < c.cells.size(); ++i) *p.getcoef(c.lo + (int)i) = c.cells[i];
    // stored unnormalised, as an operation may leave it
    coef cell = coef_zero();
    polrdimm_castcoef_an(cell, (signed char)BH_POLRDZDBL, &p);
    coef r = polrd_ord_coef<t_polrdzdbl>(&cell);
    EXPECT_EQ((int)r.flag, (int)c.kind) << c.what;
    EXPECT_EQ(cell.flag, BH_POLRDZDBL);
    // The flag stays but the contents have moved to r, so only r is released below; the constant
    // results need no release.
    EXPECT_EQ(coef2type<t_polrdzdbl>(cell).getvar(), nullptr) << c.what;  // left empty
    if (r.flag == BH_POLRDDBL) {
      // Zeros inside the range are kept: 1 + 3x^5 still has 6 cells.
      EXPECT_EQ(coef2type<t_polrddbl>(r).getlen(), (int)c.cells.size());
      polr_deletecoef<t_polrddbl>(&r);
    } else if (r.flag == BH_POLRDZDBL) {
      polr_deletecoef<t_polrdzdbl>(&r);
    }
  }
  t_polrsdbl e;
  init_set0(e);
  coef ec = coef_zero();
  polrdimm_castcoef_an(ec, (signed char)BH_POLRSDBL, &e);
  EXPECT_EQ(polrs_ord_coef<t_polrsdbl>(&ec).flag, BH_ZERO);
  ctx.setMode(2);
}

}  // namespace
