// Arrays of numerical vectors: transposed as vectors, and turned into a
// matrix of numbers whose column i is vector i.
#include <random>
#include <string>
#include <vector>
#include "numeric/arrays/tableau.h"
#include "numeric/arrays/tableau_literal.h"
#include "numeric/arrays/tableau_testing.h"
#include "numeric/vectors/vecnum_testing.h"
#include "runtime/objects/objects.h"
#include "runtime/standin.h"
#include "series/values/values.h"

namespace {

using TableauConvert = VecnumWorld;
using Vectors = std::vector<std::vector<double>>;

// A one-dimensional array 1..k of double vectors.
t_tableau* vectors(const Vectors& vs) {
  t_tableau* t = creeinit_tab((int32_t)vs.size());
  for (size_t k = 0; k < vs.size(); ++k) init_elt_tab_idc(t, vec(vs[k]), (int32_t)k);
  return t;
}
Vectors vectors_of(const t_tableau* t) {
  Vectors r;
  for (const list_elt_tab* e = t->getelts(); e; e = e->next) r.push_back(values(static_cast<const t_vecnum*>(e->data)));
  return r;
}
// Row-major numbers of a matrix of constants.
std::vector<std::vector<double>> rows_of(const t_tableau* t) {
  std::vector<std::vector<double>> r(t->getdim1());
  int32_t k = 0;
  for (const list_elt_tab* e = t->getelts(); e; e = e->next, ++k) r[k / t->getdim2()].push_back(e->data->Vgetdbl());
  return r;
}

TEST_F(TableauConvert, TransposeTurnsKVectorsOfLengthMIntoMVectorsOfLengthK) {
  t_tableau* a = vectors({{1, 2}, {3, 4}, {5, 6}});
  t_tableau* r = nullptr;
  ASSERT_TRUE(quiet([&] { r = tabnum_transpose(&ctx, a); }));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->Vinf(1), 1);
  EXPECT_EQ(vectors_of(r), (Vectors{{1, 3, 5}, {2, 4, 6}}));
  EXPECT_EQ(vectors_of(a), (Vectors{{1, 2}, {3, 4}, {5, 6}}));  // the source is kept
  r->Vdelete();
  a->Vdelete();
}

TEST_F(TableauConvert, ToMatrixPutsVectorIInColumnI) {
  t_tableau* a = vectors({{1, 2}, {3, 4}, {5, 6}});
  t_tableau* r = nullptr;
  ASSERT_TRUE(quiet([&] { r = vnum2dimn(&ctx, a); }));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->getnbdim(), 2);
  EXPECT_EQ(rows_of(r), (std::vector<std::vector<double>>{{1, 3, 5}, {2, 4, 6}}));
  for (const list_elt_tab* e = r->getelts(); e; e = e->next) EXPECT_EQ(e->data->getFlag(), IDF_CONSTANTE);
  r->Vdelete();
  a->Vdelete();
}

// Both conversions on random arrays: the matrix of the transpose is the
// transpose of the matrix.
TEST_F(TableauConvert, MatrixOfTheTransposeIsTheTransposedMatrix) {
  std::mt19937 rng(78);
  std::uniform_real_distribution<double> x(-10, 10);
  for (int round = 0; round < 20; ++round) {
    const int k = 1 + (int)(rng() % 6), m = 1 + (int)(rng() % 6);
    Vectors vs(k, std::vector<double>(m));
    for (auto& v : vs)
      for (double& d : v) d = x(rng);
    t_tableau* a = vectors(vs);
    t_tableau* t = tabnum_transpose(&ctx, a);
    ASSERT_NE(t, nullptr);
    t_tableau* ma = vnum2dimn(&ctx, a);
    t_tableau* mt = vnum2dimn(&ctx, t);
    ASSERT_NE(ma, nullptr);
    ASSERT_NE(mt, nullptr);
    const auto ra = rows_of(ma), rt = rows_of(mt);
    ASSERT_EQ(ra.size(), (size_t)m);
    ASSERT_EQ(rt.size(), (size_t)k);
    for (int i = 0; i < m; ++i)
      for (int j = 0; j < k; ++j) EXPECT_EQ(ra[i][j], rt[j][i]);
    for (t_tableau* p : {a, t, ma, mt}) p->Vdelete();
  }
}

TEST_F(TableauConvert, ArraysThatAreNotOneRowOfEqualVectorsAreRefused) {
  auto with_string = [] {
    t_tableau* t = creeinit_tab(2);
    init_elt_tab_idc(t, vec({1, 2}), 0);
    init_elt_tab_idc(t, new t_chaine(nullptr, 0, zlk_strdup("s")), 1);
    return t;
  };
  auto two_dims = [] {
    t_tableau* t = creeinit_tab2D(1, 2, 1, 2);
    for (int32_t k = 0; k < 4; ++k) init_elt_tab_idc(t, vec({1, 2}), k);
    return t;
  };
  const struct {
    const char* what;
    t_tableau* a;
    int transpose_err, matrix_err;
  } cases[] = {
      {"lengths 2 and 3", vectors({{1, 2}, {1, 2, 3}}), 467, 259},
      {"a vector and a string", with_string(), 464, 256},
      {"two dimensions", two_dims(), 466, 257},
      {"vectors of length 0", vectors({{}, {}}), 465, 258},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(raises(c.transpose_err, [&] { EXPECT_EQ(tabnum_transpose(&ctx, c.a), nullptr); })) << c.what;
    EXPECT_TRUE(raises(c.matrix_err, [&] { EXPECT_EQ(vnum2dimn(&ctx, c.a), nullptr); })) << c.what;
    c.a->Vdelete();
  }
}

}  // namespace

namespace {

// Arrays of vectors joined: beside gives more vectors of the same length,
// below lengthens every vector, the left side's numbers first.
TEST_F(TableauConvert, JoinsOfArraysOfVectors) {
  const Vectors a = {{1, 2, 3}, {4, 5, 6}}, b = {{7, 8, 9}, {10, 11, 12}};
  for (const int temporary : {1, 0}) {
    t_tableau* ta = vectors(a);
    t_tableau* tb = vectors(b);
    dettableau r{nullptr, 0};
    ASSERT_TRUE(quiet([&] { r = cree_tab_colonne({ta, temporary}, {tb, temporary}); }));
    ASSERT_NE(r.tab, nullptr);
    EXPECT_EQ(vectors_of(r.tab), (Vectors{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}}));
    r.tab->Vdelete();
    if (!temporary) {
      EXPECT_EQ(vectors_of(ta), a);
      ta->Vdelete();
      tb->Vdelete();
    }
  }
  t_tableau* ta = vectors(a);
  t_tableau* tb = vectors(b);
  dettableau r{nullptr, 0};
  ASSERT_TRUE(quiet([&] { r = cree_tab_ligne({ta, 0}, {tb, 1}); }));
  ASSERT_NE(r.tab, nullptr);
  EXPECT_EQ(vectors_of(r.tab), (Vectors{{1, 2, 3, 7, 8, 9}, {4, 5, 6, 10, 11, 12}}));
  EXPECT_EQ(vectors_of(ta), a);  // the vectors are copied, never moved
  r.tab->Vdelete();
  ta->Vdelete();
}

TEST_F(TableauConvert, JoinsOfArraysOfVectorsCheckTheirShapes) {
  const struct {
    Vectors a, b;
    bool beside;
    int err;
  } cases[] = {
      {{{1, 2}}, {{1, 2, 3}}, true, 237},          // lengths differ
      {{{1, 2}}, {{1, 2}, {3, 4}}, false, 236},    // counts differ
  };
  for (const auto& c : cases) {
    dettableau r{nullptr, 1};
    EXPECT_TRUE(raises(c.err, [&] {
      r = c.beside ? cree_tab_colonne({vectors(c.a), 1}, {vectors(c.b), 1})
                   : cree_tab_ligne({vectors(c.a), 1}, {vectors(c.b), 1});
    }));
    EXPECT_EQ(r.tab, nullptr);
  }
}

// Arrays of vectors joined beside or below all at once give what joining them
// two at a time from the first gives: the same vectors and the same refusals.
TEST_F(TableauConvert, JoinsOfManyArraysOfVectorsMatchJoinsTwoAtATime) {
  std::mt19937 rng(147);
  for (int round = 0; round < 300; ++round) {
    const bool beside = round % 2 == 0;
    const int n = 1 + (int)(rng() % 6);
    const size_t count = 1 + rng() % 3, length = 1 + rng() % 3;
    std::vector<Vectors> spec;
    double x = 0;
    for (int i = 0; i < n; ++i) {
      // beside the vectors keep one length, below the arrays one count; now
      // and then an item that fits neither
      size_t c = beside ? 1 + rng() % 3 : count, l = beside ? length : 1 + rng() % 3;
      if (rng() % 10 == 0) (beside ? l : c) += 1;
      Vectors v(c, std::vector<double>(l));
      for (auto& row : v)
        for (double& y : row) y = ++x;
      spec.push_back(v);
    }
    std::vector<dettableau> all, pairs;
    for (const Vectors& v : spec) {
      all.push_back({vectors(v), 1});
      pairs.push_back({vectors(v), 1});
    }
    t_joinedbothways joined = join_both_ways(all, pairs, beside);
    dettableau &once = joined.once, &twice = joined.twice;
    const t_reported &a = joined.atonce, &b = joined.pairwise;
    SCOPED_TRACE("round " + std::to_string(round));
    // a refused join fails the literal: the first refusal is what counts
    EXPECT_EQ(a.flagged, b.flagged);
    EXPECT_EQ(a.texts.empty() ? "" : a.texts[0], b.texts.empty() ? "" : b.texts[0]);
    if (!a.flagged && !b.flagged) {
      EXPECT_TRUE(once.tab && twice.tab);
      if (once.tab && twice.tab) EXPECT_EQ(vectors_of(once.tab), vectors_of(twice.tab));
    }
    for (dettableau* d : {&once, &twice})
      if (d->tab) d->tab->Vdelete();
  }
}

// A vector item of a general literal is the column of its numbers.
TEST_F(TableauConvert, AVectorItemIsAColumn) {
  dettableau r = cree_tab_elt(vec({1, 2, 3}), IDF_TABLEAU);
  ASSERT_NE(r.tab, nullptr);
  EXPECT_EQ(r.tab->getnbdim(), 2);
  EXPECT_EQ(rows_of(r.tab), (std::vector<std::vector<double>>{{1}, {2}, {3}}));
  r.tab->Vdelete();
  EXPECT_EQ(cree_tab_elt(vec({}), IDF_TABLEAU).tab, nullptr);
}

}  // namespace
