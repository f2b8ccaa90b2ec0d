// Per-monomial walks over chosen variables: pairs, order, ownership, and walks
// on several threads at once.
#include <set>
#include <thread>
#include "runtime/objects/objects.h"
#include "series/kinds/foreach_cmtab.h"
#include "coef/coefvtable_default.h"
#include "runtime/standin.h"
#include "series/recpoly/polplein.h"
#include "series/poly_testing.h"

class ForeachCmtabTest : public PolyTest {
 protected:
  // Every pair the callback met, as exponent maps, in the order of the calls.
  struct t_pairs {
    ForeachCmtabTest* fixture;
    std::vector<std::pair<t_terms, t_terms>> seen;
    std::vector<std::pair<int, int>> owned;  // the flags of each call: 1 handed over, 0 lent
  };
  static void collect(t_cctx*, coef a, int owna, coef b, int ownb, void* user) {
    auto* p = static_cast<t_pairs*>(user);
    p->seen.emplace_back(p->fixture->terms_of(a), p->fixture->terms_of(b));
    p->owned.emplace_back(owna != 0, ownb != 0);
    if (owna) annulcoef(&a);
    if (ownb) annulcoef(&b);
  }

  // Dense values are read through their sparse form.
  t_terms terms_of(const coef& c) {
    if (c.flag != BH_POLP) return terms(c);
    coef s = polplein_tosparse(c);
    t_terms r = terms(s);
    annulcoef(&s);
    return r;
  }
  couple* list(std::initializer_list<t_variable*> vs) {
    couple* l = nullptr;
    for (auto it = std::rbegin(vs); it != std::rend(vs); ++it) l = cree_couple_adr(*it, nullptr, nullptr, nullptr, l);
    return l;
  }
  std::vector<std::pair<t_terms, t_terms>> walk(coef c, std::initializer_list<t_variable*> vs, int* result = nullptr) {
    t_pairs p{this, {}};
    couple* l = list(vs);
    int r = foreach_cmtab(&ctx, &c, l, collect, &p);
    if (result) *result = r;
    efface_liste_t_couple(l);
    return p.seen;
  }
  void rank(int rx, int ry, int rz) {
    t_ordre* o = ctx.getpOrder();
    (*o)[x->getcctxindex()] = rx, (*o)[y->getcctxindex()] = ry, (*o)[z->getcctxindex()] = rz;
  }
  std::vector<int> ranks() const {
    std::vector<int> r;
    for (auto& v : vars) r.push_back((*ctx.getpOrder())[v->getcctxindex()]);
    return r;
  }
};

// (1+x)^2*y over {x}: (y; 1), (2y; x), (y; x^2), whether x is the outer or the
// inner variable of the value; the value and the ordering stay as they were.
TEST_F(ForeachCmtabTest, SquareTimesYOverXInAscendingDegree) {
  const t_terms m = {{{0, 1, 0, 0, 0}, 1}, {{1, 1, 0, 0, 0}, 2}, {{2, 1, 0, 0, 0}, 1}};
  const t_terms Y = {{{0, 1, 0, 0, 0}, 1}}, Y2 = {{{0, 1, 0, 0, 0}, 2}};
  const t_terms one = {{{0, 0, 0, 0, 0}, 1}}, X = {{{1, 0, 0, 0, 0}, 1}}, X2 = {{{2, 0, 0, 0, 0}, 1}};
  const std::vector<std::pair<t_terms, t_terms>> expected = {{Y, one}, {Y2, X}, {Y, X2}};
  for (auto o : {std::vector<int>{1, 2, 3}, std::vector<int>{2, 1, 3}}) {
    rank(o[0], o[1], o[2]);
    coef c = make(m);
    const std::vector<int> before = ranks();
    int r = 0;
    EXPECT_EQ(walk(c, {x}, &r), expected) << o[0];
    EXPECT_EQ(r, 1);
    EXPECT_EQ(terms(c), m);
    EXPECT_EQ(coef2poly(c).getvar(), o[0] == 1 ? x : y);
    EXPECT_EQ(ranks(), before);
    annulcoef(&c);
  }
}

TEST_F(ForeachCmtabTest, ValuesWithoutAListedVariable) {
  int r = 0;
  EXPECT_TRUE(walk(coef_zero(), {x}, &r).empty());
  EXPECT_EQ(r, 1);
  const t_terms one = {{{0, 0, 0, 0, 0}, 1}};
  const t_terms m = {{{0, 0, 0, 0, 0}, 1}, {{0, 1, 3, 0, 0}, -4}};
  for (const t_terms& v : {t_terms{{{0, 0, 0, 0, 0}, 3}}, m}) {
    coef c = make(v);
    EXPECT_EQ(walk(c, {x, t}), (std::vector<std::pair<t_terms, t_terms>>{{v, one}}));
    EXPECT_EQ(walk(c, {}), (std::vector<std::pair<t_terms, t_terms>>{{v, one}}));
    annulcoef(&c);
  }
}

// The rows of a split: the walk's pairs, last monomial first; zero is the one
// row (0; 1); a walk that fails hands out nothing.
TEST_F(ForeachCmtabTest, SplitRowsInReverseWalkOrder) {
  const t_terms Y = {{{0, 1, 0, 0, 0}, 1}}, Y2 = {{{0, 1, 0, 0, 0}, 2}};
  const t_terms one = {{{0, 0, 0, 0, 0}, 1}}, X = {{{1, 0, 0, 0, 0}, 1}}, X2 = {{{2, 0, 0, 0, 0}, 1}};
  coef square = make({{{0, 1, 0, 0, 0}, 1}, {{1, 1, 0, 0, 0}, 2}, {{2, 1, 0, 0, 0}, 1}});
  couple* l = list({x});
  struct {
    coef value;
    std::vector<std::pair<t_terms, t_terms>> rows;
  } cases[] = {{square, {{Y, X2}, {Y2, X}, {Y, one}}}, {coef_zero(), {{{}, one}}}};
  for (auto& k : cases) {
    std::vector<t_coefsplit> rows;
    EXPECT_EQ(coeffs_tab2_list(&ctx, &k.value, l, rows), 1);
    std::vector<std::pair<t_terms, t_terms>> seen;
    for (t_coefsplit& r : rows) seen.emplace_back(terms(r.coefficient), terms(r.monomial));
    EXPECT_EQ(seen, k.rows);
    coeffs_tab2_free(rows);
    EXPECT_TRUE(rows.empty());
  }
  // numbers below a listed variable that the walk cannot go through
  t_coef_vtable& rec = g_zlk_coef_vtable[BH_DBL];
  const auto inner = rec.foreach_cmtaban;
  rec.foreach_cmtaban = coefvtable_default_foreach_cmtaban;
  coef line = make({{{0, 0, 0, 0, 0}, 1}, {{1, 0, 0, 0, 0}, 2}});
  std::vector<t_coefsplit> rows;
  EXPECT_TRUE(raises(516, [&] { EXPECT_EQ(coeffs_tab2_list(&ctx, &line, l, rows), 0); }));
  EXPECT_TRUE(rows.empty());
  rec.foreach_cmtaban = inner;
  coeffs_tab2_free(rows);
  annulcoef(&line);
  efface_liste_t_couple(l);
  annulcoef(&square);
}

// On random values over two of three variables, in every ordering and list
// order: the monomials are distinct and hold only listed variables, the
// coefficients none, and the sum of the products gives the value back.
TEST_F(ForeachCmtabTest, RandomPairsRebuildTheValue) {
  std::mt19937 g(11);
  const int orders[][3] = {{1, 2, 3}, {3, 2, 1}, {2, 3, 1}};
  for (auto& o : orders)
    for (auto L : {std::vector<t_variable*>{x, z}, std::vector<t_variable*>{z, x}}) {
      rank(o[0], o[1], o[2]);
      t_terms m = random_terms(g, 30, 3, 0, 3);
      coef c = make(m);
      t_pairs p{this, {}};
      couple* l = list({L[0], L[1]});
      ASSERT_EQ(foreach_cmtab(&ctx, &c, l, collect, &p), 1);
      efface_liste_t_couple(l);
      std::set<std::vector<int>> monomials;
      t_terms sum;
      for (auto& [a, b] : p.seen) {
        ASSERT_EQ(b.size(), 1u);
        const std::vector<int>& eb = b.begin()->first;
        EXPECT_EQ(b.begin()->second, 1.0);
        EXPECT_EQ(eb[1], 0);
        EXPECT_TRUE(monomials.insert(eb).second);
        for (auto& [ea, va] : a) {
          EXPECT_EQ(ea[0] + ea[2], 0);
          std::vector<int> e = ea;
          for (size_t i = 0; i < e.size(); ++i) e[i] += eb[i];
          sum[e] += va;
        }
      }
      EXPECT_EQ(sum, m);
      EXPECT_EQ(terms(c), m);
      annulcoef(&c);
    }
}

// A dense value walks as its sparse form does, pair for pair, whichever
// representation the context works in.
TEST_F(ForeachCmtabTest, DenseValuesWalkAsTheirSparseForm) {
  polp_test_tables();
  std::mt19937 g(5);
  for (int mode : {2, 3})
    for (int k = 0; k < 12; ++k) {
      ctx.setMode(mode);
      coef s = make(random_terms(g, 1 + k * 3, 3, k % 2 ? -2 : 0, 3));
      coef d = polplein_todense(s);
      if (s.flag == BH_POLY) {
        EXPECT_EQ(d.flag, BH_POLP);
      }
      for (auto L : {std::initializer_list<t_variable*>{x}, std::initializer_list<t_variable*>{y, z},
                     std::initializer_list<t_variable*>{z, x, y}}) {
        int rs = 0, rd = 0;
        const auto want = walk(s, L, &rs);
        const auto got = walk(d, L, &rd);
        EXPECT_EQ(rd, 1) << mode << " " << k;
        EXPECT_EQ(got, want) << mode << " " << k;
        EXPECT_EQ(rs, 1);
      }
      annulcoef(&d);
      annulcoef(&s);
    }
  ctx.setMode(2);
}

// Two walks over different lists on two threads at once give what they give
// one after the other, round after round.
TEST_F(ForeachCmtabTest, WalksOnTwoThreadsMatchSequentialWalks) {
  std::mt19937 g(3);
  rank(2, 1, 3);
  ctx.get1();  // the shared constant exists before the threads read it
  for (int round = 0; round < 20; ++round) {
    coef c1 = make(random_terms(g, 40, 3, 0, 4)), c2 = make(random_terms(g, 40, 3, 0, 4));
    t_pairs s1{this, {}}, s2{this, {}}, p1{this, {}}, p2{this, {}};
    couple *l1 = list({x, z}), *l2 = list({y});
    foreach_cmtab(&ctx, &c1, l1, collect, &s1);
    foreach_cmtab(&ctx, &c2, l2, collect, &s2);
    auto run = [&](coef* c, couple* l, t_pairs* p) {
      t_cctx::setLocalCctx(&ctx);
      foreach_cmtab(&ctx, c, l, collect, p);
    };
    std::thread a(run, &c1, l1, &p1), b(run, &c2, l2, &p2);
    a.join();
    b.join();
    EXPECT_EQ(p1.seen, s1.seen);
    EXPECT_EQ(p2.seen, s2.seen);
    EXPECT_FALSE(s1.seen.empty());
    efface_liste_t_couple(l1);
    efface_liste_t_couple(l2);
    annulcoef(&c1);
    annulcoef(&c2);
  }
}

// With a listed block variable, the walk goes through every branch of the
// unlisted variables and groups equal monomials: here every branch ends at the
// monomial 1, so one pair carries the whole value (times F, with M). Grouping
// walks on two threads keep their groups apart.
TEST_F(ForeachCmtabTest, GroupingSumsBranchesOfOneMonomial) {
  std::mt19937 g(9);
  coef two = dbl(2.0), X = make({{{1, 0, 0, 0, 0}, 1}});
  const t_terms one = {{{0, 0, 0, 0, 0}, 1}};
  ctx.get1();
  std::vector<coef> values;
  std::vector<t_terms> expected;
  for (int i = 0; i < 8; ++i) {
    t_terms m = random_terms(g, 20, 3, 0, 3);
    values.push_back(make(m));
    expected.push_back(m);
  }
  auto group = [&](int i, t_pairs* p, bool inner) {
    t_cctx::setLocalCctx(&ctx);
    couple* l = list({t});
    int r = inner ? foreach_cmtaban(&ctx, &values[i], l, collect, p, &two, &X, u)
                  : foreach_cmtaban_root(&ctx, &values[i], l, collect, p, u);
    efface_liste_t_couple(l);
    return r;
  };
  for (int i = 0; i < 8; i += 2) {
    t_pairs p{this, {}}, q{this, {}};
    std::thread a([&] { EXPECT_EQ(group(i, &p, false), 1); }), b([&] { EXPECT_EQ(group(i + 1, &q, true), 1); });
    a.join();
    b.join();
    EXPECT_EQ(p.seen, (std::vector<std::pair<t_terms, t_terms>>{{expected[i], one}}));
    t_terms doubled = expected[i + 1];
    for (auto& [e, v] : doubled) v *= 2;
    EXPECT_EQ(q.seen, (std::vector<std::pair<t_terms, t_terms>>{{doubled, terms(X)}}));
    // groups are the walk's own: both handed over, not the lent pure value
    EXPECT_EQ(p.owned, (std::vector<std::pair<int, int>>{{1, 1}}));
    EXPECT_EQ(q.owned, (std::vector<std::pair<int, int>>{{1, 1}}));
  }
  for (coef& c : values) annulcoef(&c);
  annulcoef(&X);
}

// The block variables of a block value checked against the list: a block is
// walked along all its variables or kept whole, never split along a part.
TEST_F(ForeachCmtabTest, BlockVariablesAreListedAllOrNone) {
  t_variable* const block[] = {x, y};
  const struct {
    std::initializer_list<t_variable*> listed;
    int result;
    bool all;  // out holds the block's variables (else null)
  } cases[] = {
      {{x, y}, 1, true}, {{y, x, z}, 1, true}, {{z}, 1, false}, {{}, 1, false}, {{x}, 0, false}, {{y, z}, 0, false},
  };
  for (const auto& c : cases) {
    couple* l = list(c.listed);
    t_variable* const* out = block;
    int r = -1;
    if (c.result)
      EXPECT_TRUE(quiet([&] { r = foreach_cmtabHanprep(2, block, l, &out); }));
    else
      EXPECT_TRUE(raises(402, [&] { r = foreach_cmtabHanprep(2, block, l, &out); }));
    EXPECT_EQ(r, c.result);
    EXPECT_EQ(out, c.all ? block : nullptr);
    efface_liste_t_couple(l);
  }
  t_variable* const* out = block;
  EXPECT_TRUE(quiet([&] { EXPECT_EQ(foreach_cmtabHanprep(0, nullptr, nullptr, &out), 1); }));
  EXPECT_EQ(out, nullptr);
}
