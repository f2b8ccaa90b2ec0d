#include <gtest/gtest.h>
#include <cmath>
#include <map>
#include <random>
#include "blocks/hcoef_addcompact.h"
#include "coef/coefvtable_default.h"
#include "hcoef_kernels_testing.h"

namespace {

// The sums a compacted block of kind a meets a compacted block of kind b in,
// and the kind of the sum.
struct t_mergecell {
  int a, b, r;
};
const std::vector<t_mergecell> s_cells = {
    {2, 2, 2},    {2, 7, 2},    {2, 8, 3},    {2, 18, 2},   {2, 19, 3},   {2, 22, 2},   {2, 23, 3},
    {3, 2, 3},    {3, 3, 3},    {3, 7, 3},    {3, 8, 3},    {3, 19, 3},   {3, 22, 3},   {3, 23, 3},
    {7, 2, 2},    {7, 3, 3},    {7, 7, 7},    {8, 2, 3},    {8, 3, 3},    {8, 7, 8},    {8, 8, 8},
    {9, 9, 9},    {10, 9, 10},  {10, 10, 10}, {11, 11, 11}, {12, 11, 12}, {12, 12, 12}, {13, 13, 13},
    {14, 13, 14}, {14, 14, 14}, {18, 2, 2},   {18, 18, 18}, {18, 22, 18}, {18, 23, 19}, {19, 2, 3},
    {19, 3, 3},   {19, 18, 19}, {19, 19, 19}, {19, 22, 19}, {19, 23, 19}, {20, 20, 20}, {21, 20, 21},
    {21, 21, 21}, {22, 19, 19}, {22, 22, 22}, {23, 2, 3},   {23, 3, 3},   {23, 18, 19}, {23, 19, 19},
    {23, 22, 23}, {23, 23, 23}};

// The merge through the table: result of capacity min(n1 + n2, n) of kind r.
struct t_merged {
  Hcoef res;
  int n;
};
t_merged merge(const Hcoef& a, const Hcoef& b, int r, int nmono) {
  const int cap = std::min((int)(a.count + b.count), nmono);
  t_merged m{Hcoef_cree(cap, r, a.compact), 0};
  m.n = coef_kindrec(a.kind).Hcoef_add_compactsame[b.kind][a.compact](&m.res, &a, &b);
  return m;
}

// n distinct positions below nmono, ascending, with non-zero values (imaginary
// parts for complex kinds only).
void random_operand(std::mt19937& g, int kind, int nmono, int n, std::vector<int>& pos,
                    std::vector<t_hcoef_testval>& val) {
  std::vector<int> all(nmono);
  for (int i = 0; i < nmono; ++i) all[i] = i;
  std::shuffle(all.begin(), all.end(), g);
  pos.assign(all.begin(), all.begin() + n);
  std::sort(pos.begin(), pos.end());
  std::uniform_int_distribution<int> d(-2, 2);
  val.clear();
  for (int i = 0; i < n; ++i) {
    t_hcoef_testval v{0, 0};
    while (v.re == 0 && v.im == 0) v = {d(g), hcoef_test_iscplx(kind) ? d(g) : 0};
    val.push_back(v);
  }
}

}  // namespace

// Every cell of the sum table against the sums taken position by position on
// plain numbers, on random operands of both compactions (small values that
// cancel often, so dropped sums occur in the middle and at the ends).
TEST(HcoefAddCompact, MergeEqualsPositionwiseSumsForEveryKindPair) {
  hcoef_test_tables();
  std::mt19937 g(4601);
  for (const t_mergecell& c : s_cells)
    for (int compact : {1, 2}) {
      // 32-bit positions beyond the 16-bit range
      const int nmono = compact == 1 ? 30 : 70000, base = compact == 1 ? 0 : 65530;
      for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(testing::Message() << c.a << "+" << c.b << " compaction " << compact << " round " << round);
        std::uniform_int_distribution<int> count(0, 12);
        std::vector<int> pa, pb;
        std::vector<t_hcoef_testval> va, vb;
        random_operand(g, c.a, 30, count(g), pa, va);
        random_operand(g, c.b, 30, count(g), pb, vb);
        for (int& p : pa) p += base;
        for (int& p : pb) p += base;
        Hcoef a = hcoef_test_block(c.a, va, compact, pa, nmono), b = hcoef_test_block(c.b, vb, compact, pb, nmono);
        std::map<int, complexe> want;
        for (size_t i = 0; i < pa.size(); ++i) want[pa[i]] = {(double)va[i].re, (double)va[i].im};
        for (size_t i = 0; i < pb.size(); ++i) {
          complexe& w = want.emplace(pb[i], complexe{0, 0}).first->second;
          w = {w.re + vb[i].re, w.im + vb[i].im};
        }
        std::erase_if(want, [](const auto& kv) { return kv.second.re == 0 && kv.second.im == 0; });
        t_merged m = merge(a, b, c.r, nmono);
        ASSERT_EQ(m.n, (int)want.size());
        int i = 0;
        for (const auto& [p, w] : want) {
          EXPECT_EQ(hcoef_test_pos(m.res, i), p) << i;
          EXPECT_TRUE(hcoef_test_eq(hcoef_test_get(m.res, i), w)) << "at " << p;
          ++i;
        }
        Hcoef_free(&m.res);
        Hcoef_free(&a);
        Hcoef_free(&b);
      }
    }
}

// The registrations store the cells of the table for both compactions and
// nothing else: the dense cells and every other pair keep the default, which is
// an internal error naming itself when called directly.
TEST(HcoefAddCompact, OnlyTheSumTableIsFilled) {
  hcoef_test_tables();
  for (int a : hcoef_test_kinds())
    for (int b = 0; b < ZLK_COEF_NKIND; ++b) {
      bool listed = false;
      for (const t_mergecell& c : s_cells) listed |= c.a == a && c.b == b;
      const auto& cells = coef_kindrec(a).Hcoef_add_compactsame[b];
      EXPECT_EQ(cells[0], coefvtable_default_Hcoef_add_compactsame) << a << "," << b;
      EXPECT_EQ(cells[1] != coefvtable_default_Hcoef_add_compactsame, listed) << a << "," << b;
      EXPECT_EQ(cells[2] != coefvtable_default_Hcoef_add_compactsame, listed) << a << "," << b;
    }
  Hcoef x = hcoef_test_block(BH_DBL, {{1, 0}}, 1, {0}, 3), y = hcoef_test_block(BH_QUAD, {{1, 0}}, 1, {0}, 3);
  t_test_ice e = coef_test_ice([&] { coef_kindrec(BH_DBL).Hcoef_add_compactsame[BH_QUAD][1](&x, &x, &y); });
  EXPECT_EQ(e.n, 1091);
  EXPECT_NE(e.text.find("coefvtable_default_Hcoef_add_compactsame"), std::string::npos) << e.text;
  Hcoef_free(&x);
  Hcoef_free(&y);
}

// The cases, one block pair each.
TEST(HcoefAddCompact, Cases) {
  hcoef_test_tables();
  struct t_case {
    const char* what;
    int ka, kb, kr, nmono;
    std::vector<int> pa;
    std::vector<t_hcoef_testval> va;
    std::vector<int> pb;
    std::vector<t_hcoef_testval> vb;
    std::vector<int> pos;  // the result
    std::vector<t_hcoef_testval> val;
  };
  const std::vector<t_case> cases = {
      {"cancelled sum in the middle", 2, 2, 2, 6, {1, 3}, {{2, 0}, {5, 0}}, {3, 4}, {{-5, 0}, {1, 0}}, {1, 4},
       {{2, 0}, {1, 0}}},
      {"every sum cancels", 22, 22, 22, 6, {0, 5}, {{2, 0}, {-7, 0}}, {0, 5}, {{-2, 0}, {7, 0}}, {}, {}},
      {"cancelled sum last", 18, 22, 18, 6, {0, 5}, {{2, 0}, {-7, 0}}, {2, 5}, {{1, 0}, {7, 0}}, {0, 2},
       {{2, 0}, {1, 0}}},
      {"double and complex machine rational: every element complex", 2, 8, 3, 6, {0, 2}, {{1, 0}, {4, 0}}, {2, 3},
       {{1, 1}, {0, -3}}, {0, 2, 3}, {{1, 0}, {5, 1}, {0, -3}}},
      {"more stored than monomials", 20, 20, 20, 3, {0, 1, 2}, {{1, 0}, {2, 0}, {3, 0}}, {0, 1, 2},
       {{1, 0}, {1, 0}, {-3, 0}}, {0, 1}, {{2, 0}, {3, 0}}},
      {"an empty operand", 23, 18, 19, 9, {}, {}, {4, 8}, {{3, 0}, {-1, 0}}, {4, 8}, {{3, 0}, {-1, 0}}},
  };
  for (const t_case& c : cases)
    for (int compact : {1, 2}) {
      SCOPED_TRACE(testing::Message() << c.what << ", compaction " << compact);
      Hcoef a = hcoef_test_block(c.ka, c.va, compact, c.pa, c.nmono);
      Hcoef b = hcoef_test_block(c.kb, c.vb, compact, c.pb, c.nmono);
      t_merged m = merge(a, b, c.kr, c.nmono);
      ASSERT_EQ(m.n, (int)c.pos.size());
      EXPECT_EQ(m.res.kind, c.kr);
      for (int i = 0; i < m.n; ++i) {
        EXPECT_EQ(hcoef_test_pos(m.res, i), c.pos[i]);
        EXPECT_TRUE(hcoef_test_eq(hcoef_test_get(m.res, i), {(double)c.val[i].re, (double)c.val[i].im})) << i;
      }
      Hcoef_free(&m.res);
      Hcoef_free(&a);
      Hcoef_free(&b);
    }
}

// Sums that are exactly zero are dropped, and only they: -0.0, the interval [0, 0]
// of either kind, but not a NaN or an interval that merely contains 0; an element
// of one operand whose conversion gives zero (a GMP rational below the least
// double) is not stored either.
TEST(HcoefAddCompact, OnlyExactZerosAreDropped) {
  hcoef_test_tables();
  auto one = [](int ka, int kb, int kr, auto seta, auto setb) {
    Hcoef a = Hcoef_cree(1, ka, 1), b = Hcoef_cree(1, kb, 1);
    for (Hcoef* x : {&a, &b}) {
      functor_eBHTypeCompact_SHORTINDICE::set(x, 0, 2);
      functor_eBHTypeCompact_SHORTINDICE::set(x, 1, 4);
    }
    seta(a.data);
    setb(b.data);
    t_merged m = merge(a, b, kr, 4);
    const int n = m.n;
    Hcoef_free(&m.res);
    Hcoef_free(&a);
    Hcoef_free(&b);
    return n;
  };
  auto dbl = [](double x) { return [x](void* d) { *static_cast<double*>(d) = x; }; };
  EXPECT_EQ(one(2, 2, 2, dbl(-0.0), dbl(0.0)), 0) << "-0.0 + 0.0";
  EXPECT_EQ(one(2, 2, 2, dbl(1.0), dbl(-1.0)), 0);
  EXPECT_EQ(one(2, 2, 2, dbl(NAN), dbl(1.0)), 1) << "NaN";
  auto ival = [](double lo, double hi) {
    return [=](void* d) { *static_cast<t_dbiasinterval*>(d) = {lo, hi}; };
  };
  EXPECT_EQ(one(11, 11, 11, ival(-1, -1), ival(1, 1)), 0);
  EXPECT_EQ(one(11, 11, 11, ival(-1, 0), ival(0, 1)), 1) << "[-1, 1]";
  auto cival = [](double lo, double hi) {
    return [=](void* d) { *static_cast<t_dcbiasinterval*>(d) = {{lo, lo}, {hi, hi}}; };
  };
  EXPECT_EQ(one(12, 12, 12, cival(2, -1), cival(-2, 1)), 0);
  EXPECT_EQ(one(12, 11, 12, cival(2, 0), ival(-2, -2)), 0);
  EXPECT_EQ(one(12, 12, 12, cival(2, -1), cival(-2, 2)), 1);

  // disjoint positions: each element alone; the tiny rational becomes 0.0
  Hcoef a = hcoef_test_block(BH_DBL, {{3, 0}}, 1, {1}, 6), b = Hcoef_cree(2, BH_RATMP, 1);
  mpq_set_str(hcoef_elem<__mpq_struct(*)[1]>(b.data, 0), ("1/1" + std::string(400, '0')).c_str(), 10);
  mpq_set_si(hcoef_elem<__mpq_struct(*)[1]>(b.data, 1), -1, 4);
  for (int i : {0, 1}) functor_eBHTypeCompact_SHORTINDICE::set(&b, i, 2 * i + 2);
  functor_eBHTypeCompact_SHORTINDICE::set(&b, 2, 6);
  for (auto [x, y] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
    t_merged m = merge(*x, *y, BH_DBL, 6);
    ASSERT_EQ(m.n, 2);
    EXPECT_EQ(hcoef_test_pos(m.res, 0), 1);
    EXPECT_EQ(hcoef_test_pos(m.res, 1), 4);
    EXPECT_TRUE(hcoef_test_eq(hcoef_test_get(m.res, 1), {-0.25, 0}));
    Hcoef_free(&m.res);
  }
  Hcoef_free(&a);
  Hcoef_free(&b);
}

// Machine-rational sums stay exact while they fit, and take the double form of
// their value when a term overflows.
TEST(HcoefAddCompact, MachineRationalSumsFallBackToDouble) {
  hcoef_test_tables();
  Hcoef a = Hcoef_cree(2, BH_RAT, 2), b = Hcoef_cree(2, BH_RAT, 2);
  auto* x = static_cast<ratovf*>(a.data);
  auto* y = static_cast<ratovf*>(b.data);
  x[0] = {1, 3}, y[0] = {1, 6};
  x[1] = {1, 3037000507}, y[1] = {1, 3037000509};  // coprime: the denominator passes 2^63
  for (Hcoef* h : {&a, &b}) {
    functor_eBHTypeCompact_INDICE::set(h, 0, 0);
    functor_eBHTypeCompact_INDICE::set(h, 1, 1);
    functor_eBHTypeCompact_INDICE::set(h, 2, 2);
  }
  t_merged m = merge(a, b, BH_RAT, 2);
  ASSERT_EQ(m.n, 2);
  const ratovf* r = static_cast<const ratovf*>(m.res.data);
  EXPECT_TRUE(r[0].num == 1 && r[0].den == 2);
  EXPECT_TRUE(ratovf_isdbl(r[1]));
  EXPECT_DOUBLE_EQ(ratovf_getdbl(r[1]), 1.0 / 3037000507 + 1.0 / 3037000509);
  Hcoef_free(&m.res);
  Hcoef_free(&a);
  Hcoef_free(&b);
}
