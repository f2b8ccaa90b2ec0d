// Block series back to recursive values: every stored element becomes its
// monomial, whatever the compaction and exponent width of its block, and a
// conversion into blocks and back gives the tree it started from.
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <set>
#include <vector>
#include "blocks/core/blocks.h"
#include "blocks/core/hcoef_extract.h"
#include "blocks/homog/homog_expand.h"
#include "blocks/core/hterme.h"
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "coef/coefvtable_default.h"
#include "runtime/objects/objects.h"
#include "series/recpoly/recpoly.h"
#include "blocks/hcoef_kernels_testing.h"
#include "blocks/homog_testing.h"
#include "series/poly_testing.h"

namespace {

using t_monomials = std::map<std::vector<unsigned>, double>;

class HomogExpand : public ::testing::Test {
 protected:
  std::unique_ptr<t_homog_state> st;
  std::vector<std::unique_ptr<t_variable>> owned;
  std::vector<t_variable*> vars;

  void declare(int nvar, int degmax) {
    vars.clear();
    owned.clear();
    st.reset();
    st = std::make_unique<t_homog_state>(nvar, degmax);
    hcoef_test_tables();
    poly_test_tables();
    polp_test_tables();
    const char* names[] = {"x", "y", "z", "w"};
    for (int k = 0; k < nvar; ++k) {
      owned.emplace_back(new t_variable(names[k]));
      vars.push_back(owned.back().get());
    }
  }
  void SetUp() override { declare(3, 8); }
  void TearDown() override {
    t_cctx::getLocalCctx()->setMode(ZLK_MODE_POLY);
    t_cctx::getLocalCctx()->setHomog_Compact(0);
    vars.clear();
    owned.clear();
    st.reset();
  }
  t_cctx* ctx() { return t_cctx::getLocalCctx(); }

  // The monomials of a recursive tree, dense or sparse, over the fixture's
  // variables; false when a number is not a double or a variable is foreign.
  bool flatten(const coef& c, std::vector<unsigned>& e, t_monomials& out) {
    auto coord = [&](const t_variable* v) {
      for (size_t k = 0; k < vars.size(); ++k)
        if (vars[k] == v) return (int)k;
      return -1;
    };
    switch (c.flag) {
      case BH_ZERO: return true;
      case BH_DBL: out[e] += coef_test_getdbl(c); return true;
      case BH_POLY: {
        const int k = coord(coef2poly(c).getvar());
        if (k < 0) return false;
        for (const terme* t = coef2poly(c).getrootterm(); t; t = t->next) {
          e[k] += (unsigned)t->deg;
          const bool ok = flatten(t->c, e, out);
          e[k] -= (unsigned)t->deg;
          if (!ok) return false;
        }
        return true;
      }
      case BH_POLP: {
        const polplein& p = coef2polp(c);
        const int k = coord(p.getvar());
        if (k < 0) return false;
        for (auto it = p.getiter(); it.end(); it.next()) {
          e[k] += (unsigned)it.getdegree();
          const bool ok = flatten(*it.getcoef(), e, out);
          e[k] -= (unsigned)it.getdegree();
          if (!ok) return false;
        }
        return true;
      }
      default: return false;
    }
  }
  // No variable appears twice on a path from the root: a polynomial over v
  // holds no polynomial over v.
  static bool nested_once(const coef& c, std::set<const t_variable*>& above) {
    const t_variable* v = c.flag == BH_POLY ? coef2poly(c).getvar() : c.flag == BH_POLP ? coef2polp(c).getvar() : nullptr;
    if (!v) return true;
    if (!above.insert(v).second) return false;
    bool ok = true;
    if (c.flag == BH_POLY)
      for (const terme* t = coef2poly(c).getrootterm(); t && ok; t = t->next) ok = nested_once(t->c, above);
    else
      for (auto it = coef2polp(c).getiter(); it.end() && ok; it.next()) ok = nested_once(*it.getcoef(), above);
    above.erase(v);
    return ok;
  }
  t_monomials monomials(const coef& c) {
    std::vector<unsigned> e(vars.size(), 0);
    t_monomials out;
    EXPECT_TRUE(flatten(c, e, out)) << "kind " << (int)c.flag;
    for (auto it = out.begin(); it != out.end();) it = it->second == 0.0 ? out.erase(it) : std::next(it);
    return out;
  }

  // A block series over the given degrees, each with a few random non-zero
  // doubles at random ranks (their monomials go to m), each block compacted
  // when compaction is on.
  coef blocks(std::mt19937& rng, const std::vector<int>& degrees, bool compact, t_monomials& m) {
    Hterme* s = Hterme_create(degrees.front(), degrees.back());
    ctx()->setHomog_Compact(compact ? 1 : 0);
    for (int d : degrees) {
      const int n = g_homoginfo.size(d);
      EXPECT_TRUE(g_homoginfo.Hrequest_tab_exp(d));
      Hcoef b = Hcoef_cree(n, BH_DBL, eBHTypeCompact_NO);
      for (int j = 0; j < 4; ++j) {
        const int r = (int)(rng() % (unsigned)n);
        const double v = (double)(int)(rng() % 17) - 8.0;
        hcoef_elem<double*>(b.data, r) = v;
        m[homog_test_row(d, r)] = v;
      }
      if (compact) Hcompact_compress(ctx(), &b);
      Hterme_at(s, d) = b;
    }
    ctx()->setHomog_Compact(0);
    for (auto it = m.begin(); it != m.end();) it = it->second == 0.0 ? m.erase(it) : std::next(it);
    return Hpoly_coef(Hpoly{Hvar_copy(vars.data(), (int)vars.size()), s, (int)vars.size()});
  }
};

// Dense and compacted blocks with 8-bit and 16-bit exponents, 16-bit and 32-bit
// positions: the expansion holds exactly the stored monomials, sparse or dense
// as the mode asks, and the sparse form leaves the blocks to their owner.
TEST_F(HomogExpand, EveryCompactionAndWidthGivesItsMonomials) {
  struct {
    int nvar, degmax;
    std::vector<int> degrees;
  } const cases[] = {
      // degree 300 has 45451 monomials (16-bit positions, 16-bit exponents),
      // degree 361 has 65703 (32-bit positions)
      {3, 362, {0, 2, 5, 300, 361}},
      // 70300 monomials of degree 73 over four variables: 32-bit positions,
      // 8-bit exponents
      {4, 80, {1, 73}},
  };
  std::mt19937 rng(4807);
  std::set<std::pair<int, int>> cells;
  for (const auto& k : cases) {
    declare(k.nvar, k.degmax);
    for (bool compact : {false, true}) {
      t_monomials m;
      coef c = blocks(rng, k.degrees, compact, m);
      const Hterme* s = coef_hpoly(c).serie;
      for (int i = 0; i < s->getlen(); ++i)
        if (s->tab[i].data)
          cells.insert({s->tab[i].compact, g_homoginfo.Hgettabexpb(s->degmin + i)->get_size_storage()});

      ctx()->setMode(ZLK_MODE_POLY);
      coef sparse = homogenetocr(c);
      ASSERT_FALSE(zlk_errorflag());
      EXPECT_EQ(sparse.flag, BH_POLY);
      EXPECT_EQ(monomials(sparse), m);
      EXPECT_EQ(c.flag, BH_HOMOG);

      ctx()->setMode(ZLK_MODE_POLP);
      coef dense = homogenetopl(&c);
      ASSERT_FALSE(zlk_errorflag());
      EXPECT_EQ(dense.flag, BH_POLP);
      EXPECT_TRUE(zlk_iszero(c));
      EXPECT_EQ(monomials(dense), m);
      annulcoef(&sparse);
      annulcoef(&dense);
    }
  }
  EXPECT_EQ(cells.size(), 6u) << "a compaction and width left out";
}

// Random trees into blocks (dense and compacted) and back, in place, under a
// polynomial in another variable: the same monomials in the dense form.
TEST_F(HomogExpand, TreesComeBackFromBlocks) {
  t_variable outer("a");  // ordered before the homogeneous variables
  ctx()->setMode(ZLK_MODE_POLP);
  std::mt19937 rng(48);
  for (int round = 0; round < 30; ++round) {
    t_monomials m;
    coef tree = coef_zero();
    for (int j = 0; j < 6; ++j) {
      std::vector<unsigned> e(3);
      for (unsigned& x : e) x = rng() % 3;
      const double v = (double)(int)(rng() % 9) + 1.0;
      m[e] += v;
      coef t = doublcoef(v);
      for (int k = 0; k < 3; ++k)
        if (e[k]) t = zlk_mulcoef(t, 0, coef_kindrec(BH_POLP).crecoef(BH_POLP, vars[k], (int)e[k]), 0);
      tree = addcoef(tree, t);
    }
    coef p;
    polplein_allocate(&p, 1, 1, &outer);
    *coef2polp(p).getcoef(1) = copycoef(tree);
    ctx()->setHomog_Compact(round % 2);
    changcoef_homog(&tree, vars.data(), 3);
    changcoef_homog(&p, vars.data(), 3);
    ctx()->setHomog_Compact(0);
    ASSERT_EQ(tree.flag, BH_HOMOG);
    ASSERT_EQ(p.flag, BH_POLP);
    ASSERT_EQ(coef2polp(p).getcoef(1)->flag, BH_HOMOG);
    changcoef_plein(&tree);
    changcoef_plein(&p);
    ASSERT_FALSE(zlk_errorflag());
    EXPECT_EQ(tree.flag, BH_POLP);
    EXPECT_EQ(monomials(tree), m);
    const coef inner = *coef2polp(p).getcoef(1);
    EXPECT_EQ(inner.flag, BH_POLP);
    EXPECT_EQ(monomials(inner), m);
    annulcoef(&tree);
    annulcoef(&p);
  }
}

// An element kind that cannot be read yet stops the expansion with a numbered
// error and leaves the blocks as they were.
TEST_F(HomogExpand, UnreadableElementsLeaveTheBlocks) {
  std::mt19937 rng(1);
  t_monomials m;
  coef c = blocks(rng, {1, 2}, false, m);
  const Hterme* s = coef_hpoly(c).serie;
  ctx()->setMode(ZLK_MODE_POLP);
  {
    t_slot_override none(g_zlk_coef_vtable[BH_DBL].Hcoef_extractcopy, coefvtable_default_Hcoef_extractcopy);
    EXPECT_TRUE(raises(473, [&] { changcoef_plein(&c); }));
    EXPECT_NE(last_error_text().find("Hextractcopy"), std::string::npos) << last_error_text();
    coef r = coef_zero();
    EXPECT_TRUE(raises(473, [&] { r = homogenetocr(c); }));
    EXPECT_TRUE(zlk_iszero(r));
  }
  ASSERT_EQ(c.flag, BH_HOMOG);
  EXPECT_EQ(coef_hpoly(c).serie, s);
  coef back = homogenetopl(&c);
  EXPECT_EQ(monomials(back), m);
  annulcoef(&back);
}

// A dense polynomial meets a block series in either order: over another
// variable it holds the block as a coefficient; over one of the block's own
// variables the block joins it in dense form. Either way the value is the sum
// or product of the monomials.
TEST_F(HomogExpand, DensePolynomialsMeetBlocks) {
  hcoef_test_blockkind();
  ctx()->setMode(ZLK_MODE_POLP);
  t_variable a("a");
  std::mt19937 rng(7);
  struct {
    bool outer, product, blockfirst;
  } const cases[] = {{true, false, false}, {true, false, true},  {false, false, false},
                     {false, false, true}, {false, true, false}, {false, true, true}};
  for (const auto& k : cases) {
    t_monomials m;
    coef h = blocks(rng, {0, 1, 2}, false, m);
    // P = 2 + 3v with v = a or x
    coef P;
    polplein_allocate(&P, 0, 1, k.outer ? &a : vars[0]);
    *coef2polp(P).getcoef(0) = doublcoef(2);
    *coef2polp(P).getcoef(1) = doublcoef(3);
    std::vector<unsigned> v(4, 0);
    v[k.outer ? 3 : 0] = 1;
    const t_monomials pm = {{{0, 0, 0, 0}, 2.0}, {v, 3.0}};
    t_monomials want;
    for (auto& [e, c] : m) {
      std::vector<unsigned> e4 = e;
      e4.push_back(0);
      if (!k.product) {
        want[e4] += c;
        continue;
      }
      for (auto& [f, d] : pm) {
        std::vector<unsigned> g(4);
        for (int i = 0; i < 4; ++i) g[i] = e4[i] + f[i];
        want[g] += c * d;
      }
    }
    if (!k.product)
      for (auto& [f, d] : pm) want[f] += d;
    for (auto it = want.begin(); it != want.end();) it = it->second == 0.0 ? want.erase(it) : std::next(it);

    coef* first = k.blockfirst ? &h : &P;
    coef* second = k.blockfirst ? &P : &h;
    const t_coef_vtable& r = coef_rec(*first);
    coef res = k.product ? r.mulnotr[coef_col(*second)](ctx(), first, 0, second, 0, 0)
                         : r.add[coef_col(*second)](ctx(), first, 0, second, 0, 0);
    ASSERT_FALSE(zlk_errorflag());
    changcoef_plein(&res);
    std::set<const t_variable*> above;
    EXPECT_TRUE(nested_once(res, above)) << k.outer << k.product << k.blockfirst;
    vars.push_back(&a);
    EXPECT_EQ(monomials(res), want) << k.outer << k.product << k.blockfirst;
    vars.pop_back();
    annulcoef(&res);
  }
}

// A block series divided by a series goes through the power-series division of
// the recursive form, which needs the divisor's variables truncated (172):
// the operands handed over are released (LeakSanitizer), the kept ones left
// whole.
TEST_F(HomogExpand, DivisionBySeriesNeedsTruncatedVariables) {
  std::mt19937 rng(3);
  for (int keep = 0; keep <= 1; ++keep) {
    t_monomials ma, mb;
    coef a = blocks(rng, {1, 2}, false, ma), b = blocks(rng, {0, 1}, true, mb);
    coef q = coef_zero();
    EXPECT_TRUE(raises(172, [&] { q = homog_div_coef(ctx(), &a, keep, &b, keep); }));
    EXPECT_TRUE(zlk_iszero(q));
    if (keep) {
      ctx()->setMode(ZLK_MODE_POLY);
      coef x = homogenetocr(a);
      EXPECT_EQ(monomials(x), ma);
      annulcoef(&x);
      annulcoef(&a);
      annulcoef(&b);
    }
  }
}

// A series left with degree 0 alone is its number: a complex one without an
// imaginary part a double, a zero one nothing; one with another degree left
// stays in blocks.
TEST_F(HomogExpand, DegreeZeroAloneIsItsNumber) {
  struct {
    complexe z;
    double other;  // the first element of degree 2
    eBHTypeCoef kind;
  } const cases[] = {{{3, 0}, 0, BH_DBL}, {{0, -2}, 0, BH_ZDBL}, {{0, 0}, 0, BH_ZERO}, {{3, 0}, 1, BH_HOMOG}};
  for (const auto& k : cases) {
    Hterme* s = Hterme_create(0, 2);
    Hterme_at(s, 0) = Hcoef_cree(1, BH_ZDBL, eBHTypeCompact_NO);
    hcoef_elem<complexe*>(Hterme_at(s, 0).data, 0) = k.z;
    Hterme_at(s, 2) = Hcoef_cree(g_homoginfo.size(2), BH_DBL, eBHTypeCompact_NO);
    hcoef_elem<double*>(Hterme_at(s, 2).data, 0) = k.other;
    coef c = Hpoly_coef(Hpoly{Hvar_copy(vars.data(), 3), s, 3});
    Hzlk_supzero(&c);
    ASSERT_EQ(c.flag, k.kind);
    if (k.kind == BH_DBL) {
      EXPECT_EQ(coef_test_getdbl(c), 3.0);
    }
    annulcoef(&c);
  }
}

}  // namespace
