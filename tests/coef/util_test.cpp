#include <gtest/gtest.h>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <gmp.h>
#include "coef/coef_reptypes.h"
#include "coef/coefutil.h"
#include "coef_testing.h"
#include "runtime/zlk_termslab.h"

TEST(CoefUtil, NormalFormOfDoublesAndComplexes) {
  struct {
    double re, im;
    eBHTypeCoef kind;
  } cases[] = {{0.0, 0.0, BH_ZERO}, {-0.0, 0.0, BH_ZERO}, {NAN, 0.0, BH_DBL}, {3.0, 0.0, BH_DBL},
               {0.0, NAN, BH_ZDBL}, {0.0, -0.0, BH_ZERO}, {0.0, 2.0, BH_ZDBL}};
  for (auto& c : cases) {
    EXPECT_EQ(doublcomplcoef(c.re, c.im).flag, c.kind) << c.re << "," << c.im;
    if (c.im == 0.0 && !std::isnan(c.im)) { EXPECT_EQ(doublcoef(c.re).flag, c.kind) << c.re; }
  }
}

static coef interval(double lo, double hi) {
  auto* x = static_cast<t_dbiasinterval*>(malloc(sizeof(t_dbiasinterval)));
  *x = {lo, hi};
  coef c = coef_zero();
  coef_ptr<t_dbiasinterval*>(c) = x;
  c.flag = BH_INTDBL;
  return c;
}

// An interval midpoint within eps of an integer is an integer on either side
// of it, and gives that integer; otherwise the midpoint is truncated.
TEST(CoefUtil, IntegerTestAndValueOfIntervals) {
  coef_test_tables();
  struct {
    double lo, hi;
    int entier;
    int64_t value;
  } cases[] = {{2.9999999999999996, 2.9999999999999996, 1, 3},
               {3.0000000000000004, 3.0000000000000004, 1, 3},
               {-2.9999999999999996, -2.9999999999999996, 1, -3},
               {2.0, 3.0, 0, 2},
               {-2.9, -2.1, 0, -2},
               {NAN, NAN, 0, 0}};
  for (auto& cs : cases) {
    coef c = interval(cs.lo, cs.hi);
    EXPECT_EQ(iscoefentier(nullptr, &c), cs.entier) << cs.lo << " " << cs.hi;
    if (!std::isnan(cs.lo)) { EXPECT_EQ(coef2entier(&c), cs.value) << cs.lo << " " << cs.hi; }
    annulcoef(&c);
    EXPECT_EQ(c.flag, BH_ZERO);
  }
}

// A sparse polynomial's term node: next, coefficient, degree.
struct t_node {
  t_node* next;
  coef c;
  int32_t deg;
};
static t_node* node(t_node* next, coef c, int deg) {
  auto* n = static_cast<t_node*>(zlk_termnode_alloc());
  memset(n, 0, sizeof(t_node));
  n->next = next;
  n->c = c;
  n->deg = deg;
  return n;
}
static coef poly(t_node* head) {
  coef c = coef_zero();
  *reinterpret_cast<t_node**>(c.data + 8) = head;
  c.flag = BH_POLY;
  return c;
}
static t_node* head(const coef& c) { return *reinterpret_cast<t_node* const*>(c.data + 8); }
static void freepoly(coef& c) {
  for (t_node* n = head(c); n;) {
    if (n->c.flag == BH_POLY) freepoly(n->c);
    t_node* nx = n->next;
    zlk_termnode_free(n);
    n = nx;
  }
}

TEST(CoefUtil, CopyOfSparsePolynomialSharesNoNode) {
  coef_test_tables();
  coef inner = poly(node(nullptr, coef_zero(), 4));
  coef p = poly(node(node(nullptr, inner, 2), coef_zero(), 1));
  p.data[25] = 0x5a;  // bytes past the header travel with a copy
  coef q = copycoef(p);
  ASSERT_EQ(q.flag, BH_POLY);
  EXPECT_EQ(q.data[25], 0x5a);
  t_node *a = head(p), *b = head(q);
  for (; a && b; a = a->next, b = b->next) {
    EXPECT_NE(a, b);
    EXPECT_EQ(a->deg, b->deg);
    EXPECT_EQ(a->c.flag, b->c.flag);
    if (a->c.flag == BH_POLY) {
      EXPECT_NE(head(a->c), head(b->c));
      EXPECT_EQ(head(a->c)->deg, head(b->c)->deg);
    }
  }
  EXPECT_EQ(a, nullptr);
  EXPECT_EQ(b, nullptr);
  freepoly(q);
  EXPECT_EQ(head(p)->next->c.flag, BH_POLY);  // the source survives
  freepoly(p);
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
    EXPECT_EQ(bytes - INT_MAX, 112 + cs.extra) << cs.compact;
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
  coef c = interval(0, 0);
  n1 = 0;
  bytes = 0;
  statcoef(c, &n1, &n2, &n3, &bytes);
  EXPECT_EQ(n1, 1);
  EXPECT_EQ(bytes, 16);
  annulcoef(&c);
}
