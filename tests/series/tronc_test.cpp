/*
 * Builds lists of truncation groups, each a set of variables with one maximum, and checks them
 * from plain list to running budgets. The fixture makes the lists; the tests print and copy them,
 * or install them on the context and read the work record it derives. Budget stacks are then laid
 * over that record and lowered or raised as a variable is met.
 */
#include <cstdlib>
#include "runtime/list_variable.h"
#include "series/poly_testing.h"
#include "series/troncature.h"
#include "series/troncwork.h"

namespace {

class Tronc : public PolyTest {
 protected:
  // Group of the listed variables (made as cretronc_adr of the last, then
  // addcell of the others backwards) with maximum m.
  troncature* group(std::vector<t_variable*> vs, int m) {
    // Raw storage that cretronc_adr fills in; vs must not be empty, since its last variable starts
    // the group.
    auto* g = static_cast<troncature*>(malloc(sizeof(troncature)));
    cretronc_adr(g, m, vs.back());
    // Going backwards makes the group display in the order of vs: for {x, y}, y is placed first,
    // then x, and it prints as (x,y).
    for (int i = (int)vs.size() - 2; i >= 0; --i) addcell(g, vs[i]);
    return g;
  }
  troncature* list(std::vector<std::pair<std::vector<t_variable*>, int>> gs) {
    troncature* head = nullptr;
    troncature** tail = &head;
    for (auto& [vs, m] : gs) {
      *tail = group(vs, m);
      tail = &(*tail)->next;
    }
    // The last next is never written here, so the list's end relies on cretronc_adr.
    return head;
  }
  std::string shown(const char* name, const troncature* tr) {
    char* buf = nullptr;
    size_t len = 0;
    FILE* f = open_memstream(&buf, &len);
    aff_tronc(f, name, tr);
    // Closing the stream brings buf and len up to date, so it must precede their use; buf is then
    // the caller's to free.
    fclose(f);
    std::string s(buf, len);
    free(buf);
    return s;
  }
};

TEST_F(Tronc, ListDisplayAndCopies) {
  troncature* T = list({{{x, y}, 5}, {{z}, 3}});
  EXPECT_EQ(shown("T", T), "\nT = ( { (x,y), 5 },  { z, 3 } )\n\n");
  EXPECT_EQ(sizetronc(T), 2);
  addcell(T, y);  // already there
  EXPECT_EQ(T->variables->size(), 2);
  char* s = display_resume(T);
  EXPECT_STREQ(s, "( { (x,y), 5 },  { z, 3 } )");
  free(s);
  troncature* D = duptronc(T);
  EXPECT_NE(D->variables, T->variables);
  // The original goes first, so the display below reads only what the copy holds.
  annultronc(T);
  EXPECT_EQ(shown(nullptr, D), "( { (x,y), 5 },  { z, 3 } )\n\n");
  EXPECT_EQ(var_in_tronc(z, D), 1);
  EXPECT_EQ(var_in_tronc(t, D), 0);
  annultronc(D);
  troncature* E = cree_tronc();
  EXPECT_EQ(shown(nullptr, E), "( { , 30000 } )\n\n");
  annultronc(E);
}

TEST_F(Tronc, WorkRecordClassification) {
  struct {
    std::vector<std::pair<std::vector<t_variable*>, int>> groups;
    unsigned complexity;
    std::vector<int> budgets;
    int64_t worksize;
  } cases[] = {
      {{{{x, y}, 4}}, 1, {4}, 4},
      {{{{x}, 2}, {{y}, 3}}, 2, {2, 3}, 8},
      {{{{x, y}, 5}, {{y, z}, 3}}, 3, {5, 3}, 40},
  };
  for (auto& k : cases) {
    troncature* T = list(k.groups);
    ctx.setTronc(T);
    const t_troncwork* w = ctx.getTroncwork();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->getcomplexity(), k.complexity);
    EXPECT_EQ(std::vector<int>(w->getniv(), w->getniv() + w->getsizeniv()), k.budgets);
    EXPECT_EQ(w->getworksize(), k.worksize);
    EXPECT_FALSE(ctx.isTruncatedVariable(t));
    ctx.setTronc(nullptr);
    annultronc(T);
  }
}

TEST_F(Tronc, OverlappingGroupsShareBudgets) {
  troncature* T = list({{{x, y}, 5}, {{y, z}, 3}});
  ctx.setTronc(T);
  const t_troncwork* w = ctx.getTroncwork();
  // Each variable's run is a count followed by budget indices, and the flag vector gives its
  // start: y starts at 2 and reads 2, 0, 1, so it draws on budgets 0 and 1.
  EXPECT_EQ(std::vector<int>(w->getpos(), w->getpos() + 7), (std::vector<int>{1, 0, 2, 0, 1, 1, 1}));
  const t_basicvector<int>& F = *w->getflagtrvector();
  EXPECT_EQ(F[x->getcctxindex()], 0);
  EXPECT_EQ(F[y->getcctxindex()], 2);
  EXPECT_EQ(F[z->getcctxindex()], 5);
  EXPECT_EQ(w->getnivh(y), 3);
  alignas(16) int buf[16];
  t_troncworkstack top(w, buf);
  int b;
  top.prepare_updatetr(y, b);
  // y is bound by the smaller of its budgets, min(5, 3).
  EXPECT_EQ(b, 3);
  // Both budgets of y drop by 2, from 5 and 3 to 3 and 1, which also lowers what x and z have
  // left.
  top.updatetr(-2);
  EXPECT_EQ(buf[0], 3);
  EXPECT_EQ(buf[1], 1);
  EXPECT_EQ(top.getnivh(x), 3);
  EXPECT_EQ(top.getnivh(z), 1);

  // a child of a parallel level works on its own copy
  alignas(16) int cbuf[16];
  t_troncworkstack child(&top, cbuf);
  child.setsequential();
  child.prepare_updatetr(x, b);
  child.updatetr(-1);
  EXPECT_EQ(top.getnivh(x), 3);
  EXPECT_EQ(child.getnivh(x), 2);
  // a child of a sequential level shares its parent's budgets
  t_troncworkstack grandchild(&child, nullptr);
  grandchild.prepare_updatetr(z, b);
  grandchild.updatetr(-1);
  EXPECT_EQ(child.getnivh(z), 0);
  grandchild.updatetr(1);
  EXPECT_EQ(child.getnivh(z), 1);
  ctx.setTronc(nullptr);
  annultronc(T);
}

}  // namespace
