// Sums of numeric polynomials of one class over one variable, and of a
// polynomial and a constant of its own number kind: the edge cases of each
// storage form, and random sums of every class under every pair of keep flags
// against the sum of the term maps.
#include <gtest/gtest.h>
#include <random>
#include "coef/coef_reptypes.h"
#include "numbers/machine/machine.h"
#include "polynomials/polr_addcoef.h"
#include "polynomials/polr_fmacc_testing.h"

namespace {

class PolrAdd : public PolrTest {};

const int kKeeps[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};

t_gterms gsum(const t_gterms& a, const t_gterms& b) {
  t_gterms r = a;
  for (auto& [d, v] : b) r[d] = r[d] + v;
  for (auto it = r.begin(); it != r.end();) it = it->second.iszero() ? r.erase(it) : std::next(it);
  return r;
}
t_gterms gi(std::initializer_list<std::pair<const int, long>> l) {
  t_gterms t;
  for (auto& [d, v] : l) t[d] = t_gi{v, 0};
  return t;
}
// Every cell of a dense double polynomial, lowest degree first.
std::vector<double> cells(const t_polrddbl& p) {
  std::vector<double> v;
  for (auto it = p.getiter(); it.end(); it.next()) v.push_back(*it.getcoef());
  return v;
}
template <class P>
int highestdegree(const P& p) {
  return p.getrootterm() ? p.gettermedegreemax()->deg : 0;
}

// ---- dense ----
TEST_F(PolrAdd, DenseKernelCases) {
  const struct {
    t_gterms x, y;
    int dmin, dmax;
    std::vector<double> cells;  // empty: the empty container
  } cases[] = {
      {gi({{0, 1}, {1, 2}, {2, 3}}), gi({{1, 5}}), 0, 2, {1, 7, 3}},
      {gi({{0, 1}, {1, 2}}), gi({{0, -1}, {1, -2}}), -1, -2, {}},
      {gi({{0, 1}, {1, 1}}), gi({{0, 2}, {1, -1}}), 0, 0, {3}},
      {gi({{5, 1}}), gi({{2, 1}}), 2, 5, {1, 0, 0, 1}},
      {gi({{3, 1}}), gi({{2, 1}}), 2, 3, {1, 1}},
      {gi({{0, 1}, {1, 1}, {2, 1}}), gi({{1, -1}, {2, -1}, {3, 1}}), 0, 3, {1, 0, 0, 1}},
      // y's range holds x's: y's array is the one reused
      {gi({{1, 4}}), gi({{0, 1}, {1, -4}, {2, 1}}), 0, 2, {1, 0, 1}},
  };
  for (auto& c : cases)
    for (auto& k : kKeeps) {
      t_polrddbl x, y, r;
      dbuild(x, this->x, c.x);
      dbuild(y, this->x, c.y);
      polr_add_polr_same(&ctx, r, x, k[0], y, k[1], 0);
      SCOPED_TRACE(testing::Message() << "x " << c.x.size() << " keeps " << k[0] << k[1]);
      if (c.cells.empty()) {
        EXPECT_TRUE(zlk_iszero(r));
        EXPECT_EQ(r.getarray(), nullptr);
      } else {
        EXPECT_EQ(r.getvar(), this->x);
        EXPECT_EQ(r.getdegreemin(), c.dmin);
        EXPECT_EQ(r.getdegreemax(), c.dmax);
        EXPECT_EQ(cells(r), c.cells);
      }
      // kept operands unchanged, the others left empty
      if (k[0]) EXPECT_EQ(dterms(x), c.x);
      else EXPECT_TRUE(zlk_iszero(x));
      if (k[1]) EXPECT_EQ(dterms(y), c.y);
      else EXPECT_TRUE(zlk_iszero(y));
      clear(x), clear(y), clear(r);
    }
}

TEST_F(PolrAdd, AnEmptyOperandGivesTheOtherByItsOwnKeepFlag) {
  for (auto& k : kKeeps) {
    t_polrdintmp x, y, r;
    dbuild(x, this->x, {});
    dbuild(y, this->x, t_gterms{{-1, {3, 0}}, {2, {-5, 0}}});
    polr_add_polr_same(&ctx, r, x, k[0], y, k[1], 0);
    EXPECT_EQ(dterms(r), (t_gterms{{-1, {3, 0}}, {2, {-5, 0}}}));
    EXPECT_EQ(r.getdegreemin(), -1);
    EXPECT_EQ(zlk_iszero(y), !k[1]);
    t_polrdintmp r2;
    polr_add_polr_same(&ctx, r2, r, k[0], x, k[1], 0);
    EXPECT_EQ(dterms(r2), (t_gterms{{-1, {3, 0}}, {2, {-5, 0}}}));
    EXPECT_EQ(zlk_iszero(r), !k[0]);
    clear(x), clear(y), clear(r), clear(r2);
  }
}

// ---- sparse ----
TEST_F(PolrAdd, SparseKernelCases) {
  const struct {
    t_gterms x, y, sum;
  } cases[] = {
      {gi({{0, 1}, {5, 1}}), gi({{5, -1}}), gi({{0, 1}})},
      {gi({{1, 1}, {5, 1}}), gi({{5, -1}}), gi({{1, 1}})},
      {gi({{1, 1}, {3, 1}}), gi({{1, -1}, {2, 2}}), gi({{2, 2}, {3, 1}})},
      {gi({{1, 1}}), gi({{1, -1}}), {}},
      {gi({{-2, 1}, {4, 1}}), gi({{-3, 1}, {0, 2}, {9, 1}}), gi({{-3, 1}, {-2, 1}, {0, 2}, {4, 1}, {9, 1}})},
      {{}, gi({{2, 7}}), gi({{2, 7}})},
      {gi({{2, 7}}), {}, gi({{2, 7}})},
  };
  for (auto& c : cases)
    for (auto& k : kKeeps) {
      t_polrsintmp x, y, r;
      sbuild(x, this->x, c.x, c.x.empty() ? 0 : c.x.rbegin()->first);
      sbuild(y, this->x, c.y, c.y.empty() ? 0 : c.y.rbegin()->first);
      polr_add_polr_same(&ctx, r, x, k[0], y, k[1], 0);
      SCOPED_TRACE(testing::Message() << "sum " << c.sum.size() << " keeps " << k[0] << k[1]);
      EXPECT_EQ(sterms(r), c.sum);
      // the stored highest degree is the last node's (0 without a node)
      EXPECT_EQ(r.getdegreemax(), highestdegree(r));
      if (k[0]) EXPECT_EQ(sterms(x), c.x);
      else EXPECT_EQ(x.getrootterm(), nullptr);
      if (k[1]) EXPECT_EQ(sterms(y), c.y);
      else EXPECT_EQ(y.getrootterm(), nullptr);
      clear(x), clear(y), clear(r);
    }
}

TEST_F(PolrAdd, SparseResultOwnsTheHandedOverNodesAndCopiesTheKeptOnes) {
  t_polrsdbl x, y, r;
  sbuild(x, this->x, gi({{1, 1}, {4, 1}}), 4);
  sbuild(y, this->x, gi({{0, 2}, {2, 3}, {7, 1}}), 7);
  const auto* y0 = y.getrootterm();
  const auto* y2 = y0->next;
  const auto* y7 = y2->next;
  polr_add_polr_same(&ctx, r, x, 1, y, 0, 0);
  EXPECT_EQ(sterms(x), gi({{1, 1}, {4, 1}}));
  EXPECT_EQ(y.getrootterm(), nullptr);
  std::vector<const void*> nodes;
  for (auto* t = r.getrootterm(); t; t = t->next) nodes.push_back(t);
  ASSERT_EQ(nodes.size(), 5u);
  EXPECT_EQ(nodes[0], y0);
  EXPECT_EQ(nodes[2], y2);
  EXPECT_EQ(nodes[4], y7);
  EXPECT_NE(nodes[1], x.getrootterm());
  clear(x), clear(r);
}

// ---- every class, random operands, the four pairs of keep flags ----
// x of class A plus y of class B over one variable, the result in class R
// (the kernel of one class when the three are the same): the sum of the term
// maps, kept operands unchanged, the others left empty.
template <class A, class B, class R>
void random_sums(t_cctx& ctx, t_variable* v, std::mt19937& g) {
  constexpr bool dense = polr_isdense<A>;
  constexpr bool cplxa = num_iscomplex<typename A::elem_t>, cplxb = num_iscomplex<typename B::elem_t>;
  std::uniform_int_distribution<int> n(0, 7), lo(-4, 6), coin(0, 2);
  for (int round = 0; round < 40; ++round) {
    t_gterms tx = randterms(g, n(g), lo(g), coin(g) != 0, cplxa);
    t_gterms ty = randterms(g, n(g), lo(g), coin(g) != 0, cplxb);
    // cancel some of x's terms, an end one too
    for (auto& [d, val] : tx)
      if (coin(g) == 0 && (cplxb || val.im == 0)) ty[d] = t_gi{-val.re, -val.im};
    const t_gterms sum = gsum(tx, ty);
    for (auto& k : kKeeps) {
      A x;
      B y;
      R r;
      if constexpr (dense) {
        dbuild(x, v, tx);
        dbuild(y, v, ty);
      } else {
        sbuild(x, v, tx, tx.empty() ? 0 : tx.rbegin()->first);
        sbuild(y, v, ty, ty.empty() ? 0 : ty.rbegin()->first);
      }
      polr_add_polr_same_difftype(&ctx, r, x, k[0], y, k[1], 0);
      SCOPED_TRACE(testing::Message() << "kinds " << (int)A::kind << " " << (int)B::kind << " round " << round
                                      << " keeps " << k[0] << k[1]);
      if constexpr (dense) {
        ASSERT_EQ(dterms(r), sum);
        if (sum.empty()) {
          ASSERT_TRUE(zlk_iszero(r));
        } else {
          // trimmed at both ends, interior zeros allowed
          ASSERT_EQ(r.getdegreemin(), sum.begin()->first);
          ASSERT_EQ(r.getdegreemax(), sum.rbegin()->first);
        }
        if (k[0]) ASSERT_EQ(dterms(x), tx);
        else ASSERT_TRUE(zlk_iszero(x));
        if (k[1]) ASSERT_EQ(dterms(y), ty);
        else ASSERT_TRUE(zlk_iszero(y));
      } else {
        ASSERT_EQ(sterms(r), sum);
        ASSERT_EQ(r.getdegreemax(), highestdegree(r));
        if (k[0]) ASSERT_EQ(sterms(x), tx);
        else ASSERT_EQ(x.getrootterm(), nullptr);
        if (k[1]) ASSERT_EQ(sterms(y), ty);
        else ASSERT_EQ(y.getrootterm(), nullptr);
      }
      clear(x), clear(y), clear(r);
    }
  }
}

TEST_F(PolrAdd, RandomSumsOfEveryClassEqualTheTermSums) {
  std::mt19937 g(67);
#define ZLK_RANDOM_SUMS(S, T, K)                                  \
  random_sums<t_polrd##S, t_polrd##S, t_polrd##S>(ctx, x, g);     \
  random_sums<t_polrs##S, t_polrs##S, t_polrs##S>(ctx, x, g);
  ZLK_POLR_NUMBERS(ZLK_RANDOM_SUMS)
#undef ZLK_RANDOM_SUMS
}

// Dense and sparse forms of the same random double sums agree cell by cell
// with rounding (values that do not sum exactly).
TEST_F(PolrAdd, DenseAndSparseRoundedSumsAgree) {
  std::mt19937 g(5);
  std::uniform_real_distribution<double> val(-1, 1);
  std::uniform_int_distribution<int> deg(-5, 5), coin(0, 1);
  for (int round = 0; round < 200; ++round) {
    std::map<int, double> a, b;
    for (int i = 0; i < 6; ++i) a[deg(g)] = val(g);
    for (int i = 0; i < 6; ++i) {
      const int d = deg(g);
      b[d] = coin(g) && a.count(d) ? -a[d] : val(g);
    }
    t_polrddbl da, db, dr;
    t_polrsdbl sa, sb, sr;
    auto fill = [&](const std::map<int, double>& m, t_polrddbl& d, t_polrsdbl& s) {
      d.init_set(x, m.begin()->first, m.rbegin()->first);
      for (int k = m.begin()->first; k <= m.rbegin()->first; ++k) *d.getcoef(k) = m.count(k) ? m.at(k) : 0.0;
      s.init_set(x, m.rbegin()->first, 0);
      typename t_polrsdbl::node_t* last = nullptr;
      for (auto& [k, v] : m) (last = s.insertnext(k, last))->c = v;
    };
    fill(a, da, sa);
    fill(b, db, sb);
    polr_add_polr_same(&ctx, dr, da, coin(g), db, coin(g), 0);
    polr_add_polr_same(&ctx, sr, sa, coin(g), sb, coin(g), 0);
    std::map<int, double> dm, sm;
    for (auto it = dr.getiter(); it.end(); it.next())
      if (*it.getcoef() != 0) dm[it.getdegree()] = *it.getcoef();
    for (auto it = sr.getiter(); it.end(); it.next()) sm[it.getdegree()] = *it.getcoef();
    ASSERT_EQ(dm, sm) << round;
    clear(da), clear(db), clear(dr), clear(sa), clear(sb), clear(sr);
  }
}

TEST_F(PolrAdd, NegationKeepsTheRange) {
  t_polrdintmp p;
  dbuild(p, x, gi({{0, 3}, {2, -5}}));
  polr_negate_inplace(p);
  EXPECT_EQ(p.getdegreemin(), 0);
  EXPECT_EQ(p.getdegreemax(), 2);
  EXPECT_EQ(dterms(p), gi({{0, -3}, {2, 5}}));
  clear(p);
}

// ---- a constant of the polynomial's own number kind ----
TEST_F(PolrAdd, DenseConstantCases) {
  const struct {
    t_gterms p;
    double c;
    int dmin, dmax;
    std::vector<double> cells;
  } cases[] = {
      {gi({{2, 1}, {3, 1}}), 5, 0, 3, {5, 0, 1, 1}},
      {gi({{-3, 1}}), 5, -3, 0, {1, 0, 0, 5}},
      {gi({{-1, 1}}), 5, -1, 0, {1, 5}},
      {gi({{0, 4}, {2, 1}}), -4, 2, 2, {1}},
      {gi({{-2, 1}, {0, 4}, {2, 1}}), -4, -2, 2, {1, 0, 0, 0, 1}},
  };
  for (auto& c : cases)
    for (auto& k : kKeeps)
      for (bool cstfirst : {false, true}) {
        t_polrddbl p;
        dbuild(p, x, c.p);
        coef pc = coef_zero(), cc = doublcoef(c.c);
        polrdimm_castcoef_an(pc, BH_POLRDDBL, &p);
        coef r = cstfirst ? polr_add_cst_polr_same<double, t_polrddbl>(&ctx, &cc, k[1], &pc, k[0], 0)
                          : polr_add_polr_cst_same<t_polrddbl, double>(&ctx, &pc, k[0], &cc, k[1], 0);
        SCOPED_TRACE(testing::Message() << c.cells.size() << " keeps " << k[0] << k[1] << " first " << cstfirst);
        ASSERT_EQ((int)r.flag, (int)BH_POLRDDBL);
        const t_polrddbl& rp = coef2type<t_polrddbl>(r);
        EXPECT_EQ(rp.getdegreemin(), c.dmin);
        EXPECT_EQ(rp.getdegreemax(), c.dmax);
        EXPECT_EQ(cells(rp), c.cells);
        EXPECT_EQ((int)pc.flag, k[0] ? (int)BH_POLRDDBL : 0);
        EXPECT_EQ((int)cc.flag, k[1] ? (int)BH_DBL : 0);
        if (k[0]) {
          EXPECT_EQ(dterms(coef2type<t_polrddbl>(pc)), c.p);
          polr_deletecoef<t_polrddbl>(&pc);
        }
        polr_deletecoef<t_polrddbl>(&r);
      }
}

TEST_F(PolrAdd, SparseConstantCases) {
  const struct {
    t_gterms p;
    long c;
    t_gterms sum;
  } cases[] = {
      {gi({{-1, 1}}), 5, gi({{-1, 1}, {0, 5}})},
      {gi({{0, 2}, {3, 1}}), -2, gi({{3, 1}})},
      {gi({{-4, 1}, {0, 2}, {3, 1}}), 1, gi({{-4, 1}, {0, 3}, {3, 1}})},
      {gi({{1, 2}}), 3, gi({{0, 3}, {1, 2}})},
  };
  for (auto& c : cases)
    for (auto& k : kKeeps) {
      t_polrsintmp p, r;
      sbuild(p, x, c.p, c.p.rbegin()->first);
      t_intmpcell cst;
      allocate(cst);
      mpz_set_si(*cst, c.c);
      mpz_mul_2exp(*cst, *cst, 100);  // storage of its own
      mpz_tdiv_q_2exp(*cst, *cst, 100);
      polr_add_polr_cst_same(&ctx, r, p, k[0], cst, k[1], 0);
      SCOPED_TRACE(testing::Message() << c.c << " keeps " << k[0] << k[1]);
      EXPECT_EQ(sterms(r), c.sum);
      EXPECT_EQ(r.getdegreemax(), highestdegree(r));
      if (k[0]) EXPECT_EQ(sterms(p), c.p);
      else EXPECT_EQ(p.getrootterm(), nullptr);
      if (k[1]) clear(cst);  // a handed-over constant and its cell are released by the sum (ASan)
      clear(p), clear(r);
    }
}

// Heap-held constants of every kind handed over are released once on every
// path: an existing cell or node, a new cell, a new node.
template <class P, class N>
void constant_paths(t_cctx& ctx, t_variable* v, void (*set)(N&, long)) {
  constexpr bool dense = polr_isdense<P>;
  for (const t_gterms& tp : {gi({{0, 1}, {2, 1}}), gi({{2, 1}}), gi({{-2, 1}})})
    for (auto& k : kKeeps) {
      P p, r;
      if constexpr (dense) dbuild(p, v, tp);
      else sbuild(p, v, tp, tp.rbegin()->first);
      N cst;
      set(cst, 3);
      polr_add_polr_cst_same(&ctx, r, p, k[0], cst, k[1], 0);
      t_gterms want = gsum(tp, gi({{0, 3}}));
      if constexpr (dense) EXPECT_EQ(dterms(r), want) << (int)P::kind;
      else EXPECT_EQ(sterms(r), want) << (int)P::kind;
      if (k[1]) clear(cst);
      clear(p), clear(r);
    }
}
TEST_F(PolrAdd, HandedOverConstantsAreReleasedOnce) {
  constant_paths<t_polrdintmp, t_intmpcell>(ctx, x, [](t_intmpcell& c, long v) {
    allocate(c);
    mpz_set_si(*c, v);
  });
  constant_paths<t_polrsratmp, t_ratmpcell>(ctx, x, [](t_ratmpcell& c, long v) {
    allocate(c);
    mpq_set_si(*c, v, 1);
  });
  constant_paths<t_polrdfpmp, t_fpmpcell>(ctx, x, [](t_fpmpcell& c, long v) {
    allocate(c);
    mpfr_set_si(*c, v, MPFR_RNDN);
  });
  constant_paths<t_polrszfpmp, t_zfpmpcell>(ctx, x, [](t_zfpmpcell& c, long v) {
    allocate(c);
    mpc_set_si(*c, v, MPC_RNDNN);
  });
  constant_paths<t_polrdzintmp, t_zintmp*>(ctx, x, [](t_zintmp*& c, long v) {
    allocate(c);
    mpz_set_si(c->re, v);
  });
  constant_paths<t_polrszratmp, t_zratmp*>(ctx, x, [](t_zratmp*& c, long v) {
    allocate(c);
    mpq_set_si(c->re, v, 1);
  });
  constant_paths<t_polrsquad, double*>(ctx, x, [](double*& c, long v) {
    allocate(c);
    *c = (double)v;
  });
  constant_paths<t_polrdzquad, zquad*>(ctx, x, [](zquad*& c, long v) {
    allocate(c);
    *c = zquad{(double)v, 0};
  });
  constant_paths<t_polrsintdbl, t_dbiasinterval*>(ctx, x, [](t_dbiasinterval*& c, long v) {
    allocate(c);
    *c = t_dbiasinterval{(double)v, (double)v};
  });
}

// The gap cells take the context's precision, degree 0 the constant's.
TEST_F(PolrAdd, MpfrGapCellsAtTheContextPrecision) {
  ctx.setMpfrBitPrecision(64);
  for (int keepc : {0, 1}) {
    t_polrdfpmp p, r;
    p.init_set(x, 3, 5);
    for (int d = 3; d <= 5; ++d) {
      mpfr_init2(*p.getcoef(d), 100);
      mpfr_set_si(*p.getcoef(d), d, MPFR_RNDN);
    }
    t_fpmpcell c = static_cast<t_fpmpcell>(malloc(sizeof(__mpfr_struct)));
    mpfr_init2(*c, 200);
    mpfr_set_ui(*c, 1, MPFR_RNDN);
    mpfr_div_ui(*c, *c, 3, MPFR_RNDN);
    polr_add_polr_cst_same(&ctx, r, p, 1, c, keepc, 0);
    ASSERT_EQ(r.getdegreemin(), 0);
    EXPECT_EQ(mpfr_get_prec(*r.getcoef(0)), 200);
    EXPECT_EQ(mpfr_get_prec(*r.getcoef(1)), 64);
    EXPECT_EQ(mpfr_get_prec(*r.getcoef(2)), 64);
    EXPECT_TRUE(mpfr_zero_p(*r.getcoef(2)));
    EXPECT_EQ(mpfr_get_prec(*r.getcoef(4)), 100);
    if (keepc) clear(c);
    clear(p), clear(r);
  }
}

}  // namespace

namespace {

// A number cell of kind k holding the payload v (the number or its heap cell).
template <class N>
coef numcell(int k, N v) {
  coef c = coef_zero();
  coef2type<N>(c) = v;
  c.flag = (eBHTypeCoef)k;
  return c;
}
t_intmpcell mpzcell(long v) {
  t_intmpcell c;
  allocate(c);
  mpz_set_si(*c, v);
  return c;
}
t_ratmpcell mpqcell(long n, long d) {
  t_ratmpcell c;
  allocate(c);
  mpq_set_si(*c, n, d);
  mpq_canonicalize(*c);
  return c;
}
template <class P>
coef polcell(P& p) {
  coef c = coef_zero();
  polrdimm_castcoef_an(c, P::kind, &p);
  return c;
}

// A result cell of class R or of a class it demotes to, released.
template <class R>
void droppoly(coef& r) {
  typedef typename polr_demoted<R>::type D;
  if (r.flag == R::kind) polr_deletecoef<R>(&r);
  else if constexpr (!std::is_void_v<D>) droppoly<D>(r);
  else ADD_FAILURE() << "kind " << (int)r.flag;
}

// x + c through both coefficient forms and the four pairs of keep flags: the
// same result kind and terms each time (read by check), handed-over cells left
// as the zero kind, every heap cell released once (ASan).
template <class P, class N, class R, class Build, class Check>
void both_orders(int numkind, Build build, N (*mkcst)(), Check check) {
  for (auto& k : kKeeps)
    for (bool cstfirst : {false, true}) {
      P p;
      build(p);
      coef pc = polcell(p), cc = numcell(numkind, mkcst());
      coef r = cstfirst ? polr_add_cst_polr_diff<N, P, R>(nullptr, &cc, k[1], &pc, k[0], 0)
                        : polr_add_polr_cst_diff<P, N, R>(nullptr, &pc, k[0], &cc, k[1], 0);
      SCOPED_TRACE(testing::Message() << "kind " << (int)P::kind << " keeps " << k[0] << k[1] << " first " << cstfirst);
      check(r);
      EXPECT_EQ((int)pc.flag, k[0] ? (int)P::kind : 0);
      EXPECT_EQ((int)cc.flag, k[1] ? numkind : 0);
      if (k[0]) polr_deletecoef<P>(&pc);
      if (k[1]) polr_add_detail::cstclear(coef2type<N>(cc));
      droppoly<R>(r);
    }
}

}  // namespace

TEST_F(PolrAdd, ConstantOfAnotherKindDense) {
  // GMP 3x^2 + 5x^4 plus 0.5: a double polynomial over [0, 4]
  both_orders<t_polrdintmp, double, t_polrddbl>(
      BH_DBL, [&](t_polrdintmp& p) { dbuild(p, x, gi({{2, 3}, {4, 5}})); }, +[] { return 0.5; },
      [](const coef& r) {
        ASSERT_EQ((int)r.flag, (int)BH_POLRDDBL);
        EXPECT_EQ(coef2type<t_polrddbl>(r).getdegreemin(), 0);
        EXPECT_EQ(cells(coef2type<t_polrddbl>(r)), (std::vector<double>{0.5, 0, 3, 0, 5}));
      });
  // GMP rational x^-3 + 2x^-2 plus the GMP integer 7
  both_orders<t_polrdratmp, t_intmpcell, t_polrdratmp>(
      BH_INTMP, [&](t_polrdratmp& p) { dbuild(p, x, gi({{-3, 1}, {-2, 2}})); }, +[] { return mpzcell(7); },
      [](const coef& r) {
        // integral rationals come back as the integer kind
        ASSERT_EQ((int)r.flag, (int)BH_POLRDINTMP);
        EXPECT_EQ(dterms(coef2type<t_polrdintmp>(r)), gi({{-3, 1}, {-2, 2}, {0, 7}}));
        EXPECT_EQ(coef2type<t_polrdintmp>(r).getdegreemax(), 0);
      });
  // GMP 2 + x plus -2.0: the double monomial x; x^-1 + 2 + x: an interior zero
  both_orders<t_polrdintmp, double, t_polrddbl>(
      BH_DBL, [&](t_polrdintmp& p) { dbuild(p, x, gi({{0, 2}, {1, 1}})); }, +[] { return -2.0; },
      [](const coef& r) {
        ASSERT_EQ((int)r.flag, (int)BH_POLRDDBL);
        EXPECT_EQ(coef2type<t_polrddbl>(r).getdegreemin(), 1);
        EXPECT_EQ(cells(coef2type<t_polrddbl>(r)), (std::vector<double>{1}));
      });
  both_orders<t_polrdintmp, double, t_polrddbl>(
      BH_DBL, [&](t_polrdintmp& p) { dbuild(p, x, gi({{-1, 1}, {0, 2}, {1, 1}})); }, +[] { return -2.0; },
      [](const coef& r) { EXPECT_EQ(cells(coef2type<t_polrddbl>(r)), (std::vector<double>{1, 0, 1})); });
  // the complex double x + i plus the Gaussian integer -i: no imaginary part left
  both_orders<t_polrdzdbl, t_zintmp*, t_polrdzdbl>(
      BH_ZINTMP,
      [&](t_polrdzdbl& p) {
        p.init_set(x, 0, 1);
        *p.getcoef(0) = complexe{0, 1};
        *p.getcoef(1) = complexe{1, 0};
      },
      +[] {
        t_zintmp* z;
        allocate(z);
        mpz_set_si(z->im, -1);
        return z;
      },
      [](const coef& r) {
        ASSERT_EQ((int)r.flag, (int)BH_POLRDDBL);
        EXPECT_EQ(coef2type<t_polrddbl>(r).getdegreemin(), 1);
      });
}

TEST_F(PolrAdd, ConstantOfAnotherKindSparse) {
  // x^-2 + x (double) plus the GMP integer 3: a new node 3.0 between
  both_orders<t_polrsdbl, t_intmpcell, t_polrsdbl>(
      BH_INTMP, [&](t_polrsdbl& p) { sbuild(p, x, gi({{-2, 1}, {1, 1}}), 1); }, +[] { return mpzcell(3); },
      [](const coef& r) {
        ASSERT_EQ((int)r.flag, (int)BH_POLRSDBL);
        EXPECT_EQ(sterms(coef2type<t_polrsdbl>(r)), gi({{-2, 1}, {0, 3}, {1, 1}}));
      });
  // x^-2 alone: the new last node raises the highest degree to 0
  both_orders<t_polrsdbl, t_intmpcell, t_polrsdbl>(
      BH_INTMP, [&](t_polrsdbl& p) { sbuild(p, x, gi({{-2, 1}}), -2); }, +[] { return mpzcell(3); },
      [](const coef& r) { EXPECT_EQ(coef2type<t_polrsdbl>(r).getdegreemax(), 0); });
  // GMP rational 1/2 + x^3 plus -0.5: the double monomial x^3
  both_orders<t_polrsratmp, double, t_polrsdbl>(
      BH_DBL,
      [&](t_polrsratmp& p) {
        sbuild(p, x, gi({{0, 1}, {3, 1}}), 3);
        mpq_set_si(p.getrootterm()->c, 1, 2);
      },
      +[] { return -0.5; },
      [](const coef& r) {
        ASSERT_EQ((int)r.flag, (int)BH_POLRSDBL);
        EXPECT_EQ(sterms(coef2type<t_polrsdbl>(r)), gi({{3, 1}}));
        EXPECT_EQ(coef2type<t_polrsdbl>(r).getdegreemax(), 3);
      });
  // the complex x + i plus -i, sparse: the double kind
  both_orders<t_polrszdbl, t_zintmp*, t_polrszdbl>(
      BH_ZINTMP,
      [&](t_polrszdbl& p) {
        sbuild(p, x, t_gterms{{0, {0, 1}}, {1, {1, 0}}}, 1);
      },
      +[] {
        t_zintmp* z;
        allocate(z);
        mpz_set_si(z->im, -1);
        return z;
      },
      [](const coef& r) { EXPECT_EQ((int)r.flag, (int)BH_POLRSDBL); });
}

// GMP to double truncates toward zero, for the constant and for the
// polynomial's own numbers; a constant that converts to zero leaves no cell.
TEST_F(PolrAdd, ConversionsToDoubleTruncate) {
  for (bool dense : {true, false}) {
    t_polrddbl d, dr;
    t_polrsdbl s, sr;
    init_set0(dr), init_set0(sr);  // only one of the two is written
    dbuild(d, x, gi({{1, 1}}));
    sbuild(s, x, gi({{1, 1}}), 1);
    t_ratmpcell tenth = mpqcell(1, 10);
    if (dense) polr_add_polr_cst_diff(&ctx, dr, d, 1, tenth, 1, 0);
    else polr_add_polr_cst_diff(&ctx, sr, s, 1, tenth, 1, 0);
    const double got = dense ? *dr.getcoef(0) : *sr.getcoefcheck(0);
    EXPECT_EQ(got, std::nextafter(0.1, 0.0));
    clear(dr), clear(sr);
    // 10^-400 converts to 0: the result is x alone
    mpz_ui_pow_ui(mpq_denref(*tenth), 10, 400);
    if (dense) polr_add_polr_cst_diff(&ctx, dr, d, 1, tenth, 0, 0);
    else polr_add_polr_cst_diff(&ctx, sr, s, 1, tenth, 0, 0);
    if (dense) {
      EXPECT_EQ(dr.getdegreemin(), 1);
      EXPECT_EQ(cells(dr), (std::vector<double>{1}));
    } else {
      EXPECT_EQ(sterms(sr), gi({{1, 1}}));
      EXPECT_EQ(sr.getdegreemax(), 1);
    }
    clear(d), clear(s), clear(dr), clear(sr);
  }
  // 2^54 + 3 plus a double becomes 2^54 + 0.5 rounded: 2^54
  t_polrdintmp g;
  g.init_set(x, 0, 1);
  mpz_init_set_ui(*g.getcoef(0), 1);
  mpz_init(*g.getcoef(1));
  mpz_ui_pow_ui(*g.getcoef(1), 2, 54);
  mpz_add_ui(*g.getcoef(1), *g.getcoef(1), 3);
  t_polrddbl r;
  double half = 0.5;
  polr_add_polr_cst_diff(&ctx, r, g, 0, half, 1, 0);
  EXPECT_EQ(*r.getcoef(1), 18014398509481984.0);
  EXPECT_EQ(*r.getcoef(0), 1.5);
  EXPECT_TRUE(zlk_iszero(g));
  clear(r);
}

// MPFR over [3, 5] plus an MPC of 200 bits in a 64-bit context: dense, the gap
// at 64 bits and degree 0 at 200; sparse, the new node at 64.
TEST_F(PolrAdd, MpcConstantPrecisions) {
  ctx.setMpfrBitPrecision(64);
  auto mpc200 = [] {
    t_zfpmpcell c = static_cast<t_zfpmpcell>(malloc(sizeof(__mpc_struct)));
    mpc_init2(*c, 200);
    mpc_set_si_si(*c, 1, 1, MPC_RNDNN);
    return c;
  };
  t_polrdfpmp d;
  t_polrsfpmp s;
  d.init_set(x, 3, 5);
  s.init_set(x, 5, 0);
  typename t_polrsfpmp::node_t* last = nullptr;
  for (int k = 3; k <= 5; ++k) {
    mpfr_init2(*d.getcoef(k), 100);
    mpfr_set_si(*d.getcoef(k), k, MPFR_RNDN);
    last = s.insertnext(k, last);
    mpfr_init2(last->c, 100);
    mpfr_set_si(last->c, k, MPFR_RNDN);
  }
  t_polrdzfpmp dr;
  t_polrszfpmp sr;
  t_zfpmpcell c1 = mpc200(), c2 = mpc200();
  polr_add_polr_cst_diff(&ctx, dr, d, 0, c1, 0, 0);
  polr_add_polr_cst_diff(&ctx, sr, s, 0, c2, 0, 0);
  ASSERT_EQ(dr.getdegreemin(), 0);
  EXPECT_EQ(mpfr_get_prec(mpc_realref(*dr.getcoef(0))), 200);
  EXPECT_EQ(mpfr_get_prec(mpc_realref(*dr.getcoef(1))), 64);
  EXPECT_EQ(mpfr_get_prec(mpc_realref(*dr.getcoef(2))), 64);
  EXPECT_EQ(mpfr_get_prec(mpc_realref(*dr.getcoef(3))), 100);
  ASSERT_NE(sr.getcoefcheck(0), nullptr);
  EXPECT_EQ(mpfr_get_prec(mpc_realref(*sr.getcoefcheck(0))), 64);
  EXPECT_EQ(mpfr_cmp_si(mpc_imagref(*sr.getcoefcheck(0)), 1), 0);
  EXPECT_TRUE(zlk_iszero(d));
  EXPECT_EQ(s.getrootterm(), nullptr);
  clear(dr), clear(sr);
}

// ---- two classes of one family over one variable ----
// Every ordered pair of two classes of one family, the result in the
// promoted class: the sum of the term maps.
TEST_F(PolrAdd, RandomSumsAcrossTheKindsOfOneFamily) {
  std::mt19937 g(68);
  random_sums<t_polrdintmp, t_polrddbl, t_polrddbl>(ctx, x, g);
  random_sums<t_polrddbl, t_polrdintmp, t_polrddbl>(ctx, x, g);
  random_sums<t_polrdratmp, t_polrdzintmp, t_polrdzratmp>(ctx, x, g);
  random_sums<t_polrdzintmp, t_polrdratmp, t_polrdzratmp>(ctx, x, g);
  random_sums<t_polrdzratmp, t_polrddbl, t_polrdzdbl>(ctx, x, g);
  random_sums<t_polrdzintmp, t_polrdintmp, t_polrdzintmp>(ctx, x, g);
  random_sums<t_polrdfpmp, t_polrdzfpmp, t_polrdzfpmp>(ctx, x, g);
  random_sums<t_polrdzquad, t_polrdquad, t_polrdzquad>(ctx, x, g);
  random_sums<t_polrsintmp, t_polrsdbl, t_polrsdbl>(ctx, x, g);
  random_sums<t_polrszdbl, t_polrsintmp, t_polrszdbl>(ctx, x, g);
  random_sums<t_polrsratmp, t_polrszintmp, t_polrszratmp>(ctx, x, g);
  random_sums<t_polrszratmp, t_polrsratmp, t_polrszratmp>(ctx, x, g);
  random_sums<t_polrsfpmp, t_polrszfpmp, t_polrszfpmp>(ctx, x, g);
  random_sums<t_polrsquad, t_polrszquad, t_polrszquad>(ctx, x, g);
}
