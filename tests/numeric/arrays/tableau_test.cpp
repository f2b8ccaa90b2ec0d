// The array object: dimension records, storage order and addressing, shape
// changes, copies and evaluation, and the joins of literals.
#include <random>
#include <string>
#include <vector>
#include "language/interp_testing.h"
#include "numeric/arrays/tableau.h"
#include "numeric/arrays/tableau_literal.h"
#include "numeric/arrays/tableau_testing.h"
#include "runtime/objects/objects.h"
#include "runtime/containers/containers.h"
#include "runtime/standin.h"
#include "series/values/values.h"

namespace {

using Tableau = InterpWorld;

// One index tuple per record, in the order of the next chain, so a comparison checks storage order
// and index values together.
std::vector<std::vector<int32_t>> indexlists(const t_tableau* t) {
  std::vector<std::vector<int32_t>> r;
  for (const list_elt_tab* e = t->getelts(); e; e = e->next) {
    r.emplace_back();
    for (const list_indice* i = e->indices; i; i = i->next) r.back().push_back(i->indice);
  }
  return r;
}

// Constants 1, 2, ... in storage order.
void fillcount(t_tableau* t) {
  // The counter is raised before use, so the first element gets 1 and a 0 read back later means an
  // element that was not filled.
  int k = 0;
  for (list_elt_tab* e = t->getelts(); e; e = e->next) init_elt_tab_idc(t, new t_constante(nullptr, ++k), e);
}
// An empty element reads as 0 and so cannot be told from a stored 0.
std::vector<int> values(const t_tableau* t) {
  std::vector<int> r;
  for (const list_elt_tab* e = t->getelts(); e; e = e->next)
    r.push_back(e->data->getFlag() == IDF_EMPTY ? 0 : e->data->Vgetinteger());
  return r;
}

TEST_F(Tableau, DimensionCountsAndIndexChecks) {
  // Bounds 1..10 by 3 hold 1, 4, 7, 10; bounds 1..9 by 3 stop at 7, so the upper bound need not be
  // an index itself.
  list_dim_tab* a = cree_dim_tab(1, 10, 3, nullptr);
  list_dim_tab* b = cree_dim_tab(1, 9, 3, nullptr);
  EXPECT_EQ(a->count, 4u);
  EXPECT_EQ(b->count, 3u);
  // All indices are tested against b, 1..9 by 3. Index 8 lies within the bounds but off the step,
  // since 8 - 1 is not a multiple of 3, and gives 565. Index 10 would fit the step but exceeds 9,
  // so it gives 29 like 0 and -5.
  struct {
    int32_t index;
    int err;  // 0: accepted
  } cases[] = {{1, 0}, {4, 0}, {7, 0}, {8, 565}, {10, 29}, {0, 29}, {-5, 29}};
  for (const auto& c : cases) {
    // Starting from -1 shows that the call really answered, with 1 for accepted and 0 for refused.
    int r = -1;
    if (c.err)
      EXPECT_TRUE(raises(c.err, [&] { r = dim_tab_check(c.index, b); })) << c.index;
    else
      EXPECT_TRUE(quiet([&] { r = dim_tab_check(c.index, b); })) << c.index;
    EXPECT_EQ(r, c.err ? 0 : 1) << c.index;
  }
  delete_dim_tab(a);
  delete_dim_tab(b);
}

// Every record is found again from its own indices, on random shapes.
TEST_F(Tableau, AddressOfEveryIndexTupleIsItsRecord) {
  // The fixed seed repeats the same shapes on each run, so a failing round can be reproduced.
  std::mt19937 rng(78);
  for (int round = 0; round < 40; ++round) {
    const int ndim = 1 + rng() % 4;
    list_dim_tab* dims = nullptr;
    for (int d = 0; d < ndim; ++d) {
      // The last bound is computed from the count, so it always falls on the step: first -5, step
      // 3 and count 4 give -5, -2, 1, 4.
      const int32_t first = (int32_t)(rng() % 11) - 5, step = 1 + rng() % 3, count = 1 + rng() % 4;
      // New dimensions go to the head of the list, so the one made last is dimension 1.
      dims = cree_dim_tab(first, first + step * (count - 1), step, dims);
    }
    t_tableau* t = creeinit_tab(IDF_TABLEAU, nullptr, ndim, dims);
    ASSERT_NE(t, nullptr);
    int64_t n = 0;
    for (list_elt_tab* e = t->getelts(); e; e = e->next, ++n) EXPECT_EQ(calcul_adr_elt_tab(t, e->indices), e);
    EXPECT_EQ(n, t->getSize());
    t->Vdelete();
  }
}

TEST_F(Tableau, StorageOrderIsRowMajor) {
  t_tableau* t = creeinit_tab2D(1, 2, 0, 1);
  EXPECT_EQ(indexlists(t), (std::vector<std::vector<int32_t>>{{1, 0}, {1, 1}, {2, 0}, {2, 1}}));
  // The last index runs fastest: one full row of 2 plus an offset of 1 puts (2, 1) at position 3.
  EXPECT_EQ(Mcalcul_adr_elt_tab(t, 2, 1), t->getelts() + 3);
  t->Vdelete();
}

TEST_F(Tableau, ShapeChangesKeepTheValues) {
  // Bounds 0..4 by 2 give the indices 0, 2, 4, so index 4 is the record at position 2.
  t_tableau* t = creeinit_tab(IDF_TABLEAU, nullptr, 1, cree_dim_tab(0, 4, 2, nullptr));
  EXPECT_EQ(t->getSize(), 3);
  fillcount(t);
  EXPECT_EQ(Mcalcul_adr_elt_tab(t, 4), t->getelts() + 2);
  // Renumbering replaces the indices 0, 2, 4 by 1, 2, 3 and leaves the values in their storage
  // places.
  t->realigntobinf1(false);
  EXPECT_EQ(indexlists(t), (std::vector<std::vector<int32_t>>{{1}, {2}, {3}}));
  EXPECT_EQ(values(t), (std::vector<int>{1, 2, 3}));
  t->Vdelete();

  t_tableau* m = creeinit_tab2D(1, 2, 1, 2);
  fillcount(m);
  // Growing a 2 x 2 array by 2 flattens it to one dimension 1..6. The old values come first in
  // storage order, and the two added elements are empty, read here as 0.
  m->increasesize(2);
  EXPECT_EQ(m->getnbdim(), 1);
  EXPECT_EQ(m->Vinf(1), 1);
  EXPECT_EQ(m->Vsup(1), 6);
  EXPECT_EQ(values(m), (std::vector<int>{1, 2, 3, 4, 0, 0}));
  m->Vdelete();
}

TEST_F(Tableau, SizeAndBoundsOfDimensions) {
  // The inner call makes dimension 2, with indices 0, 2, 4; the outer one makes dimension 1. Vsize
  // answers -1 for a dimension number outside 1..2 without an error being expected, while Vinf
  // raises 539 and also returns -1.
  t_tableau* t = creeinit_tab(IDF_TABLEAU, nullptr, 2, cree_dim_tab(1, 3, 1, cree_dim_tab(0, 4, 2, nullptr)));
  EXPECT_EQ(t->Vsize(0, 2), 3);
  EXPECT_EQ(t->Vsize(0, 0), -1);
  EXPECT_EQ(t->Vsize(0, 3), -1);
  EXPECT_EQ(t->Vinf(2), 0);
  EXPECT_EQ(t->Vsup(2), 4);
  int r = 0;
  EXPECT_TRUE(raises(539, [&] { r = t->Vinf(3); }));
  EXPECT_EQ(r, -1);
  EXPECT_STREQ(t->Vgettypename(), "TAB");
  t->Vdelete();
}

TEST_F(Tableau, CopiesNeverKeepVariablesAndSelfEvaluationAllocatesNothing) {
  t_tableau* t = creeinit_tab(2);
  auto* v = new t_variable(strdup("vx"));
  init_elt_tab_idc(t, new t_constante(nullptr, 5), t->getelts());
  // The variable is written straight into the record, bypassing init_elt_tab_idc, so that the
  // source array really holds a variable when it is copied.
  t->getelts()[1].data = v;
  t_tableau* c = tableau_copy(t);
  const short f = c->getelts()[1].data->getFlag();
  EXPECT_TRUE(f == IDF_SERIE || f == IDF_CONSTANTE) << f;  // the variable's value
  EXPECT_EQ(c->getelts()[0].data->Vgetinteger(), 5);
  EXPECT_NE(c->getelts()[0].data, t->getelts()[0].data);
  c->Vdelete();
  // The test destroys v itself, so the array must let go of it first; otherwise t->Vdelete() below
  // would reach a destroyed object.
  t->getelts()[1].data = zlk_emptyid_get();
  v->destroy();

  absrun_enum tag = kr_end;
  // Evaluation hands back the same pointer, not a copy, and must overwrite the tag, which starts
  // at a different value.
  EXPECT_EQ(t->getvalue(&ctx, tag), t);
  EXPECT_EQ(tag, kr_nd_opaque);
  int32_t pos = -1;
  EXPECT_TRUE(t->find(t->getelts()[0].data, pos));
  EXPECT_EQ(pos, 0);
  // find goes by object identity: another constant equal to 5 is not found.
  t_constante same(nullptr, 5);
  EXPECT_FALSE(t->find(&same, pos));
  t->Vdelete();
}

// ---- literal joins ----

dettableau owned(t_tableau* t) { return dettableau{t, 1}; }
// A cols of 0 asks for one dimension of the given length, which is not the same shape as a column
// of rows x 1.
t_tableau* counted(int32_t rows, int32_t cols, int start) {
  t_tableau* t = cols ? creeinit_tab2D(1, rows, 1, cols) : creeinit_tab(rows);
  int k = start;
  for (list_elt_tab* e = t->getelts(); e; e = e->next) init_elt_tab_idc(t, new t_constante(nullptr, k++), e);
  return t;
}
std::vector<int32_t> shape(const t_tableau* t) {
  std::vector<int32_t> r;
  for (const list_dim_tab* d = t->getdims(); d; d = d->next) r.push_back((int32_t)d->count);
  return r;
}

TEST_F(Tableau, JoinsBesideAndBelow) {
  // Rows are interleaved: row 1 of the result is 1, 2 from the left item followed by 5, 6 from the
  // right one.
  dettableau r = cree_tab_colonne(owned(counted(2, 2, 1)), owned(counted(2, 2, 5)));
  ASSERT_NE(r.tab, nullptr);
  EXPECT_EQ(shape(r.tab), (std::vector<int32_t>{2, 4}));
  EXPECT_EQ(values(r.tab), (std::vector<int>{1, 2, 5, 6, 3, 4, 7, 8}));
  r.tab->Vdelete();
  r = cree_tab_ligne(owned(counted(2, 2, 1)), owned(counted(2, 2, 5)));
  EXPECT_EQ(shape(r.tab), (std::vector<int32_t>{4, 2}));
  EXPECT_EQ(values(r.tab), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  r.tab->Vdelete();
  // Joined below, two arrays of one dimension run on into a single one of length 6. Joined beside,
  // they act as columns and give a 3 x 2 array.
  r = cree_tab_ligne(owned(counted(3, 0, 1)), owned(counted(3, 0, 4)));
  EXPECT_EQ(shape(r.tab), (std::vector<int32_t>{6}));
  r.tab->Vdelete();
  r = cree_tab_colonne(owned(counted(3, 0, 1)), owned(counted(3, 0, 4)));
  EXPECT_EQ(shape(r.tab), (std::vector<int32_t>{3, 2}));
  EXPECT_EQ(values(r.tab), (std::vector<int>{1, 4, 2, 5, 3, 6}));
  r.tab->Vdelete();
  // a borrowed operand is copied and stays whole
  t_tableau* keep = counted(1, 0, 9);
  // The second field of dettableau is 0 for a borrowed operand, so keep is still valid after the
  // join and the test deletes it.
  r = cree_tab_colonne(owned(counted(1, 0, 1)), dettableau{keep, 0});
  EXPECT_EQ(values(r.tab), (std::vector<int>{1, 9}));
  EXPECT_EQ(values(keep), (std::vector<int>{9}));
  r.tab->Vdelete();
  keep->Vdelete();
}

// Numbers start, start + 1, ... in storage order, held in one block.
t_tableau* countedcompact(int32_t rows, int32_t cols, int start) {
  list_dim_tab* d = cols ? cree_dim_tab(1, rows, 1, cree_dim_tab(1, cols, 1, nullptr)) : cree_dim_tab(1, rows, 1, nullptr);
  t_tableau* t = tableau_newcompact(nullptr, cols ? 2 : 1, d, false);
  // The numbers are stored directly as doubles in the block, with no element records made for
  // them.
  double* x = static_cast<double*>(t->compactdata());
  for (int32_t k = 0; k < rows * (cols ? cols : 1); ++k) x[k] = start + k;
  return t;
}

// Items joined beside or below all at once give what joining them two at a
// time from the first gives: the same shape, storage, values and refusals.
TEST_F(Tableau, JoinsOfManyItemsMatchJoinsTwoAtATime) {
  std::mt19937 rng(147);
  for (int round = 0; round < 400; ++round) {
    const bool beside = round % 2 == 0;
    const int n = 1 + (int)(rng() % 6);
    // This is the extent the items must share for a join to succeed.
    const int32_t side = 1 + (int32_t)(rng() % 3);  // the rows beside, the columns below
    struct t_item {
      int32_t rows, cols;
      bool compact;
    };
    std::vector<t_item> spec;
    for (int i = 0; i < n; ++i) {
      int32_t other = (int32_t)(rng() % 4);  // 0: one dimension
      // About one item in ten is one too large, so refusals are compared along with successes.
      int32_t fixed = rng() % 10 == 0 ? side + 1 : side;  // now and then a misfit
      t_item it{beside ? fixed : (other ? other : 1), beside ? other : fixed, rng() % 2 == 0};
      // below, a column of one dimension is the only form of one column
      if (!beside && it.cols == 1 && rng() % 2) it.cols = 0;
      spec.push_back(it);
    }
    // Joining uses up owned operands, so the two ways need separate but identical sets, built from
    // the same spec.
    auto make = [&]() {
      std::vector<dettableau> items;
      int start = 1;
      for (const t_item& it : spec) {
        items.push_back(owned(it.compact ? countedcompact(it.rows, it.cols, start) : counted(it.rows, it.cols, start)));
        // An item has at most 12 elements (3 x 4), so steps of 100 keep the numbers of different
        // items apart and a misplaced element shows up.
        start += 100;
      }
      return items;
    };
    std::vector<dettableau> all = make(), pairs = make();
    t_joinedbothways joined = join_both_ways(all, pairs, beside);
    dettableau &once = joined.once, &twice = joined.twice;
    const t_reported &a = joined.atonce, &b = joined.pairwise;
    std::string what = "round " + std::to_string(round) + (beside ? " beside:" : " below:");
    for (const t_item& it : spec)
      what += " " + std::to_string(it.rows) + "x" + std::to_string(it.cols) + (it.compact ? "c" : "");
    SCOPED_TRACE(what);
    // a refused join fails the literal: the first refusal is what counts
    EXPECT_EQ(a.flagged, b.flagged);
    EXPECT_EQ(a.texts.empty() ? "" : a.texts[0], b.texts.empty() ? "" : b.texts[0]);
    // After a refusal there may be no arrays to compare, so whatever was returned is deleted and
    // the round ends.
    if (a.flagged || b.flagged) {
      for (dettableau* d : {&once, &twice})
        if (d->tab) d->tab->Vdelete();
      continue;
    }
    ASSERT_TRUE(once.tab && twice.tab);
    EXPECT_EQ(shape(once.tab), shape(twice.tab));
    // Both ways must also agree on the storage form, since items in one block and items of element
    // records are mixed at random.
    EXPECT_EQ(once.tab->iscompact(), twice.tab->iscompact());
    EXPECT_EQ(values(once.tab), values(twice.tab));
    once.tab->Vdelete();
    twice.tab->Vdelete();
  }
}

TEST_F(Tableau, JoinsRefuseMismatchedShapesAndKinds) {
  dettableau r{};
  // Beside, the row counts must agree, and 2 against 3 gives 237; below, the column counts must
  // agree, which gives 236.
  EXPECT_TRUE(raises(237, [&] { r = cree_tab_colonne(owned(counted(2, 2, 1)), owned(counted(3, 2, 1))); }));
  EXPECT_EQ(r.tab, nullptr);
  EXPECT_TRUE(raises(236, [&] { r = cree_tab_ligne(owned(counted(2, 2, 1)), owned(counted(2, 3, 1))); }));
  EXPECT_EQ(r.tab, nullptr);
  // a number after a string: no common kind
  t_tableau* s = creeinit_tab(1);
  init_elt_tab_idc(s, new t_chaine(nullptr, 0, strdup("a")), s->getelts());
  EXPECT_TRUE(raises(258, [&] { r = cree_tab_colonne(owned(s), owned(counted(1, 0, 1))); }));
  EXPECT_EQ(r.tab, nullptr);
  // an empty element fails the check without a message
  t_tableau* e = creeinit_tab(2);
  // Only the first of the two elements is filled, so the check meets the empty one second.
  init_elt_tab_idc(e, new t_constante(nullptr, 1), e->getelts());
  // kind and ok start at values other than 0, so the zeros expected below must come from
  // tableau_check itself.
  short kind = 3;
  int32_t rows = 0, cols = 0;
  int ok = 1;
  EXPECT_TRUE(quiet([&] { ok = tableau_check(e, kind, rows, cols, true); }));
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(kind, 0);
  e->Vdelete();
}

}  // namespace
