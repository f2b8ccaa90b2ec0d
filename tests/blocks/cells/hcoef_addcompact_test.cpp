#include <gtest/gtest.h>
#include <cmath>
#include <map>
#include <numeric>
#include <random>
#include "blocks/cells/hcoef_addcompact.h"
#include "coef/coefvtable_default.h"
#include "blocks/hcoef_kernels_testing.h"

namespace {

// The sums a compacted block of kind a meets a compacted block of kind b in,
// and the kind of the sum.
struct t_mergecell {
  int a, b, r;
};
// Every kind with itself, a complex kind with its real kind (the caller puts the
// operand of the sum's kind first where one of the two has it); then the cells
// between modes.
std::vector<t_mergecell> cells() {
  std::vector<t_mergecell> v;
  for (int k : hcoef_test_kinds()) v.push_back({k, k, k});
  for (auto [z, r] : hcoef_test_complexpairs()) v.push_back({z, r, z});
  const std::vector<t_mergecell> between = {
      {BH_DBL, BH_RAT, BH_DBL},        {BH_DBL, BH_ZRAT, BH_ZDBL},        {BH_DBL, BH_RATMP, BH_DBL},
      {BH_DBL, BH_ZRATMP, BH_ZDBL},    {BH_DBL, BH_INTMP, BH_DBL},        {BH_DBL, BH_ZINTMP, BH_ZDBL},
      {BH_ZDBL, BH_RAT, BH_ZDBL},      {BH_ZDBL, BH_ZRAT, BH_ZDBL},       {BH_ZDBL, BH_ZRATMP, BH_ZDBL},
      {BH_ZDBL, BH_INTMP, BH_ZDBL},    {BH_ZDBL, BH_ZINTMP, BH_ZDBL},     {BH_RAT, BH_DBL, BH_DBL},
      {BH_RAT, BH_ZDBL, BH_ZDBL},      {BH_ZRAT, BH_DBL, BH_ZDBL},        {BH_ZRAT, BH_ZDBL, BH_ZDBL},
      {BH_RATMP, BH_DBL, BH_DBL},      {BH_RATMP, BH_INTMP, BH_RATMP},    {BH_RATMP, BH_ZINTMP, BH_ZRATMP},
      {BH_ZRATMP, BH_DBL, BH_ZDBL},    {BH_ZRATMP, BH_ZDBL, BH_ZDBL},     {BH_ZRATMP, BH_INTMP, BH_ZRATMP},
      {BH_ZRATMP, BH_ZINTMP, BH_ZRATMP}, {BH_INTMP, BH_ZRATMP, BH_ZRATMP}, {BH_ZINTMP, BH_DBL, BH_ZDBL},
      {BH_ZINTMP, BH_ZDBL, BH_ZDBL},   {BH_ZINTMP, BH_RATMP, BH_ZRATMP},  {BH_ZINTMP, BH_ZRATMP, BH_ZRATMP}};
  v.insert(v.end(), between.begin(), between.end());
  return v;
}
const std::vector<t_mergecell> s_cells = cells();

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

namespace {

// Element i of a block as a coefficient of the block's kind, owned by the caller.
coef elem2coef(const Hcoef& b, int i) {
  coef c = coef_zero();
  c.flag = (eBHTypeCoef)b.kind;
  switch (b.kind) {
    case BH_DBL: coef2type<double>(c) = static_cast<const double*>(b.data)[i]; break;
    case BH_RAT: {
      const ratovf& x = static_cast<const ratovf*>(b.data)[i];
      coef2type<rationnel>(c) = {x.num, x.den};
      break;
    }
    case BH_RATMP: {
      t_ratmpcell p;
      allocate(p);
      mpq_set(*p, hcoef_elem<__mpq_struct(*)[1]>(b.data, i));
      coef_ptr<t_ratmpcell>(c) = p;
      break;
    }
    case BH_INTMP: {
      t_intmpcell p;
      allocate(p);
      mpz_set(*p, hcoef_elem<__mpz_struct(*)[1]>(b.data, i));
      coef_ptr<t_intmpcell>(c) = p;
      break;
    }
    case BH_FPMP: {
      t_fpmpcell p;
      allocate(p);
      mpfr_set(*p, hcoef_elem<__mpfr_struct(*)[1]>(b.data, i), MPFR_RNDN);
      coef_ptr<t_fpmpcell>(c) = p;
      break;
    }
    default: ADD_FAILURE() << "kind " << b.kind;
  }
  return c;
}

// Whether result element i holds the value of coefficient c (which a number
// kind may have normalised: a fallen-back rational to a double, an integral
// GMP rational to an integer).
bool holds(const Hcoef& r, int i, const coef& c) {
  switch (r.kind) {
    case BH_DBL: return c.flag == BH_DBL && coef2type<double>(c) == static_cast<const double*>(r.data)[i];
    case BH_RAT: {
      const ratovf& x = static_cast<const ratovf*>(r.data)[i];
      if (ratovf_isdbl(x)) return c.flag == BH_DBL && coef2type<double>(c) == ratovf_getdbl(x);
      return c.flag == BH_RAT && coef2type<rationnel>(c).num == x.num && coef2type<rationnel>(c).den == x.den;
    }
    case BH_RATMP: {
      const __mpq_struct* x = hcoef_elem<__mpq_struct(*)[1]>(r.data, i);
      if (c.flag == BH_INTMP) return mpz_cmp_ui(mpq_denref(x), 1) == 0 && mpz_cmp(mpq_numref(x), *coef_ptr<t_intmpcell>(c)) == 0;
      return c.flag == BH_RATMP && mpq_equal(x, *coef_ptr<t_ratmpcell>(c));
    }
    case BH_INTMP:
      return c.flag == BH_INTMP && mpz_cmp(hcoef_elem<__mpz_struct(*)[1]>(r.data, i), *coef_ptr<t_intmpcell>(c)) == 0;
    case BH_FPMP:
      return c.flag == BH_FPMP && mpfr_equal_p(hcoef_elem<__mpfr_struct(*)[1]>(r.data, i), *coef_ptr<t_fpmpcell>(c));
    default: return false;
  }
}

}  // namespace

// The merge against the number kinds' own sums (the table's coefficient
// additions) on random values of every size: machine rationals whose terms
// overflow into the double form, GMP rationals and integers of many limbs,
// MPFR values, a GMP rational read as a double. One operand holds every
// position, the other a random part of them, so that sums and copies both occur.
TEST(HcoefAddCompact, MergeAgreesWithTheNumberKindsSums) {
  hcoef_test_tables();
  std::mt19937_64 g(46046);
  gmp_randstate_t rs;
  gmp_randinit_default(rs);
  gmp_randseed_ui(rs, 46046);
  auto fill = [&](Hcoef& b) {
    for (int i = 0; i < (int)b.count; ++i) switch (b.kind) {
        case BH_DBL: static_cast<double*>(b.data)[i] = std::ldexp((double)(int64_t)g(), -(int)(g() % 80)); break;
        case BH_RAT: {
          int64_t n = (int64_t)(g() >> (g() % 64)) - (int64_t)(g() >> (g() % 64)), d = 1 + (int64_t)(g() >> (1 + g() % 63));
          n = n >> 1;
          const int64_t q = std::gcd(n, d);
          static_cast<ratovf*>(b.data)[i] = n == 0 ? ratovf{1, 1} : ratovf{n / q, d / q};
          break;
        }
        case BH_RATMP: {
          __mpq_struct* q = hcoef_elem<__mpq_struct(*)[1]>(b.data, i);
          mpz_urandomb(mpq_numref(q), rs, 1 + g() % 200);
          mpz_urandomb(mpq_denref(q), rs, 1 + g() % 200);
          mpz_add_ui(mpq_numref(q), mpq_numref(q), 1);
          mpz_add_ui(mpq_denref(q), mpq_denref(q), 1);
          if (g() & 1) mpz_neg(mpq_numref(q), mpq_numref(q));
          mpq_canonicalize(q);
          break;
        }
        case BH_INTMP: {
          __mpz_struct* z = hcoef_elem<__mpz_struct(*)[1]>(b.data, i);
          mpz_urandomb(z, rs, 1 + g() % 300);
          mpz_add_ui(z, z, 1);
          if (g() & 1) mpz_neg(z, z);
          break;
        }
        case BH_FPMP: {
          __mpfr_struct* x = hcoef_elem<__mpfr_struct(*)[1]>(b.data, i);
          mpfr_urandomb(x, rs);
          mpfr_mul_2si(x, x, (long)(g() % 40) - 20, MPFR_RNDN);
          if (g() & 1) mpfr_neg(x, x, MPFR_RNDN);
          break;
        }
      }
  };
  // b's element j becomes minus a's element i (operands of one kind)
  auto negate = [](Hcoef& b, int j, const Hcoef& a, int i) {
    switch (a.kind) {
      case BH_RAT: {
        const ratovf x = static_cast<const ratovf*>(a.data)[i];
        static_cast<ratovf*>(b.data)[j] = {-x.num, x.den};
        break;
      }
      case BH_RATMP: mpq_neg(hcoef_elem<__mpq_struct(*)[1]>(b.data, j), hcoef_elem<__mpq_struct(*)[1]>(a.data, i)); break;
      case BH_INTMP: mpz_neg(hcoef_elem<__mpz_struct(*)[1]>(b.data, j), hcoef_elem<__mpz_struct(*)[1]>(a.data, i)); break;
      case BH_FPMP:
        mpfr_neg(hcoef_elem<__mpfr_struct(*)[1]>(b.data, j), hcoef_elem<__mpfr_struct(*)[1]>(a.data, i), MPFR_RNDN);
        break;
    }
  };
  const t_mergecell pairs[] = {{7, 7, 7}, {18, 18, 18}, {18, 22, 18}, {22, 22, 22}, {20, 20, 20}, {2, 18, 2}, {2, 7, 2}};
  for (const t_mergecell& c : pairs)
    for (int round = 0; round < 20; ++round) {
      SCOPED_TRACE(testing::Message() << c.a << "+" << c.b << " round " << round);
      const int n = 40;
      std::vector<int> pa, pb;
      for (int i = 0; i < n; ++i) {
        const int w = (int)(g() % 3);  // a only, b only, both
        if (w != 1) pa.push_back(i);
        if (w != 0) pb.push_back(i);
      }
      Hcoef a = Hcoef_cree((int)pa.size(), c.a, 2), b = Hcoef_cree((int)pb.size(), c.b, 2);
      for (size_t i = 0; i < pa.size(); ++i) functor_eBHTypeCompact_INDICE::set(&a, (int)i, pa[i]);
      for (size_t i = 0; i < pb.size(); ++i) functor_eBHTypeCompact_INDICE::set(&b, (int)i, pb[i]);
      functor_eBHTypeCompact_INDICE::set(&a, (int)pa.size(), n);
      functor_eBHTypeCompact_INDICE::set(&b, (int)pb.size(), n);
      fill(a);
      fill(b);
      // one sum that cancels
      if (c.a == c.b) {
        for (size_t i = 0, j = 0; i < pa.size() && j < pb.size();) {
          if (pa[i] == pb[j]) {
            negate(b, (int)j, a, (int)i);
            break;
          }
          pa[i] < pb[j] ? ++i : ++j;
        }
      }
      Hcoef zero = Hcoef_cree(1, c.r, 0);
      t_merged m = merge(a, b, c.r, n);
      int k = 0;
      for (int p = 0, i = 0, j = 0; p < n; ++p) {
        const bool ina = i < (int)pa.size() && pa[i] == p, inb = j < (int)pb.size() && pb[j] == p;
        // the sum, or the one operand added to the result kind's zero
        coef x = ina ? elem2coef(a, i++) : elem2coef(zero, 0);
        coef y = inb ? elem2coef(b, j++) : elem2coef(zero, 0);
        coef s = coef_rec(x).add[(unsigned char)y.flag](nullptr, &x, 1, &y, 1, 0);
        if (!zlk_iszero(s)) {
          ASSERT_LT(k, m.n);
          EXPECT_EQ(hcoef_test_pos(m.res, k), p);
          EXPECT_TRUE(holds(m.res, k, s)) << "position " << p << ", sum of kind " << (int)s.flag;
          ++k;
        }
        for (coef* v : {&s, &x, &y}) hcoef_test_drop(*v);
      }
      EXPECT_EQ(k, m.n);
      Hcoef_free(&zero);
      Hcoef_free(&m.res);
      Hcoef_free(&a);
      Hcoef_free(&b);
    }
  gmp_randclear(rs);
}
