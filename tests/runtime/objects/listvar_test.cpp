/*
 * Tests the linked lists that bind variables to numbers, coefficients, vectors and series, and the
 * links between a variable and a series. The list tests check cell order, duplicate detection and
 * which operands a list copies or deletes. The link tests share variables and series built with
 * the World helpers: link_make turns a variable of type 2 into type 3 and records the partner on
 * both sides, and link_kill or the destruction of either partner undoes that.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include "numeric/vectors/vectors.h"
#include "runtime/varworld.h"

namespace {
using namespace varworld;

TEST(VarVal, ValueKind) {
  // Kind 2 means a zero imaginary part and kind 3 a value that needs both parts. -0.0 compares
  // equal to zero, so it gives 2; NaN compares unequal to everything, so it gives 3, as does the
  // tiny -1e-300.
  const struct {
    double re, im;
    int kind;
  } cases[] = {{2.5, 0.0, 2}, {2.5, -0.0, 2}, {2.5, NAN, 3}, {1, 2, 3}, {0, -1e-300, 3}};
  for (const auto& c : cases) {
    list_varval* n = cree_varval(nullptr, c.re, c.im);
    EXPECT_EQ(n->kind, c.kind) << c.re << " " << c.im;
    EXPECT_EQ(n->value[0], c.re);
    EXPECT_FALSE(n->inuse);
    EXPECT_EQ(n->next, nullptr);
    if (c.kind == 3 && !std::isnan(c.im)) { EXPECT_EQ(n->value[1], c.im); }
    delete_listvarval(n);
  }
  EXPECT_EQ(listvarval_getsize(nullptr), 0);
}

class Lists : public World {
 protected:
  // Appends through a pointer to the last next field, so cells keep the order of the arguments and
  // an empty list gives null. The caller frees the result.
  list_varval* bind(std::initializer_list<t_variable*> vs) {
    list_varval* head = nullptr;
    list_varval** tail = &head;
    for (t_variable* v : vs) {
      *tail = cree_varval(v, 1, 0);
      tail = &(*tail)->next;
    }
    return head;
  }
};

TEST_F(Lists, VariableLists) {
  t_variable* x = var("x");
  t_variable* y = var("y");
  t_variable* z = var("z");
  list_variable* l = list_var_addtail(nullptr, x);
  EXPECT_EQ(l->variable, x);
  EXPECT_EQ(l->size(), 1);
  l = list_var_addtail(list_var_addtail(l, y), z);
  list_variable* head = l;
  EXPECT_EQ(list_var_addtail(l, x), head);
  EXPECT_EQ(l->size(), 4);
  // The list is x y z x here. Adding z at the head gives z x y z x, and inserting y after that
  // head gives z y x y z x. The head changes, so the return value must be kept.
  l = list_var_addhead(l, z);
  list_var_insertafter(l, y);
  std::string order;
  // end() is true while the iterator still stands on a cell, so it serves as the loop condition.
  for (t_list_variable_const_iterator it(l); it.end(); it.next()) order += it.get()->getName();
  EXPECT_EQ(order, "zyxyzx");
  // y is in the second and fourth cells; the search returns the first match.
  EXPECT_EQ(var_in_listvar(y, l), l->next);
  list_variable* d = duplist_variable(l);
  EXPECT_NE(d, l);
  EXPECT_EQ(d->size(), 6);
  t_list_variable_const_iterator last(d->next->next->next->next->next);
  EXPECT_TRUE(last.islast());
  list_var_delete(l);
  list_var_delete(d);
  EXPECT_EQ(duplist_variable(nullptr), nullptr);
}

TEST_F(Lists, DuplicateBindings) {
  t_variable* x = var("x");
  t_variable* y = var("y");
  t_variable* xc = var("xc");
  // The conjugate relation is set in both directions. With conjcheck 1, binding x together with xc
  // is error 427; with 0 the same list is accepted. A plain repeat such as x, y, x is error 398 in
  // both modes.
  x->setconj(xc);
  xc->setconj(x);
  const struct {
    std::initializer_list<t_variable*> vs;
    int conjcheck, want, err;
    int ycell;  // position of the first cell bound to y, -1 for none
  } cases[] = {
      {{x, y, x}, 0, 0, 398, 1}, {{x, y, x}, 1, 0, 398, 1}, {{x, xc}, 1, 0, 427, -1},
      {{x, xc}, 0, 1, 0, -1},    {{y, x}, 1, 1, 0, 0},      {{}, 1, 1, 0, -1},
  };
  for (const auto& c : cases) {
    list_varval* l = bind(c.vs);
    int r = -1;
    auto check = [&] { r = verif_listvarval_doublon(l, c.conjcheck); };
    EXPECT_TRUE(c.err ? raises(c.err, check) : quiet(check));
    EXPECT_EQ(r, c.want);
    // An empty binding list is a null pointer, so copy() can't be called on it; the size, search
    // and delete functions below do take null.
    list_varval* cp = l ? l->copy() : nullptr;
    EXPECT_EQ(listvarval_getsize(cp), listvarval_getsize(l));
    if (l) {
      EXPECT_NE(cp, l);
      EXPECT_EQ(cp->getvar(), l->getvar());
    }
    list_varval* ycell = l;
    for (int k = 0; ycell && k < c.ycell; ++k) ycell = ycell->next;
    EXPECT_EQ(var_in_listvarval(y, l), c.ycell < 0 ? nullptr : ycell);
    delete_listvarval(l);
    delete_listvarval(cp);
  }
}

TEST_F(Lists, CoefficientBindingsCopyDeep) {
  t_variable* x = var("x");
  t_variable* y = var("y");
  list_varcoef* l = cree_varcoef(x, make_mono({y}));
  l->next = cree_varcoef(y, make_num(3));
  list_varcoef* c = l->copy();
  EXPECT_NE(cell(c->value), cell(l->value));  // the monomial cell was copied
  EXPECT_EQ(vars_of(c->value), vars_of(l->value));
  int n = 0;
  for (t_list_iterator<list_varcoef> it(c), end(nullptr); it != end; ++it) ++n;
  EXPECT_EQ(n, 2);
  // The source goes first: the copy must still read y from its own monomial cell afterwards.
  delete_listvarcoef(l);
  EXPECT_EQ(vars_of(c->value), std::set<t_variable*>{y});
  delete_listvarcoef(c);
}

struct t_testvec : t_vecnum {
  int* deleted;
  t_testvec(int* d) : t_vecnum(nullptr, 9), deleted(d) {}
  void Vdelete() override {
    ++*deleted;
    delete this;
  }
};

TEST_F(Lists, VectorBindingsDeleteOwnedVectorsOnly) {
  int deleted = 0;
  // kept lives on the stack, and its Vdelete would run delete on it. Its cell is made with 0 as
  // second argument, so deleting the list must leave it alone; only the vector passed with 1 is
  // counted.
  t_testvec kept(&deleted);
  list_vartabnum* l = cree_list_vartabnum(nullptr, 1, new t_testvec(&deleted), nullptr);
  l = cree_list_vartabnum(nullptr, 0, &kept, l);
  EXPECT_EQ(l->vector, &kept);
  delete_list_vartabnum(l);
  EXPECT_EQ(deleted, 1);

  coef a = make_num(1);
  list_pcoefdeg* p = listecoef_cree(&a, 3, nullptr);
  EXPECT_EQ(p->coefficient, &a);
  EXPECT_EQ(p->degree, 3);
  // The cell only points at a, so freeing the cell leaves the coefficient untouched.
  free(p);
}

TEST_F(Lists, LinksRefuseCycles) {
  t_variable* x = var("x");
  t_variable* y = var("y");
  t_variable* u = var("u");
  t_serie* s1 = static_cast<t_serie*>(put("s1", series({x})));
  t_serie* s2 = static_cast<t_serie*>(put("s2", series({y, u})));
  t_serie* s3 = static_cast<t_serie*>(put("s3", series({u})));

  // A series containing the variable itself.
  list_varserie self{x, s1, nullptr};
  EXPECT_TRUE(raises(180, [&] { EXPECT_FALSE(link_make(&self)); }));
  EXPECT_EQ(x->gettype(), 2u);

  // y := s1 (contains x); then x := s2 (contains y) would close a cycle.
  list_varserie second{x, s2, nullptr};
  // Requests run from the head of the list, so y is linked before x is tried, and the failure on x
  // does not roll y back.
  list_varserie first{y, s1, &second};
  EXPECT_TRUE(raises(180, [&] { EXPECT_FALSE(link_make(&first)); }));
  EXPECT_EQ(y->gettype(), 3u);  // the first request stays linked
  EXPECT_EQ(y->getlinkserie(), s1);
  EXPECT_EQ(s1->getlinkvar(), y);
  EXPECT_EQ(x->gettype(), 2u);

  list_varval onex{x, nullptr, {0, 0}, false, 2};
  list_varval oneu{u, nullptr, {0, 0}, false, 2};
  // The answer is 1 when the series linked to the variable depends on a listed variable: s1
  // contains x but not u.
  EXPECT_EQ(link_checkdep(y, &onex), 1);
  EXPECT_EQ(link_checkdep(y, &oneu), 0);
  EXPECT_EQ(link_checkdep(x, &onex), 0);  // not linked
  list_varcoef cx{x, coef_zero(), nullptr};
  EXPECT_EQ(link_checkdepcoef(y, &cx), 1);

  // Refusals: linked again, series already linked, angular variable.
  list_varserie again{y, s3, nullptr};
  // s3 is still free, so the refusal comes from y, already linked to s1. In the next case u is
  // free and s1 is the one taken.
  EXPECT_TRUE(raises(178, [&] { EXPECT_FALSE(link_make(&again)); }));
  list_varserie taken{u, s1, nullptr};
  EXPECT_TRUE(raises(179, [&] { EXPECT_FALSE(link_make(&taken)); }));
  t_variable* w = var("w");
  w->setdepang(u, make_num(1), make_num(0));
  list_varserie ang{w, s3, nullptr};
  EXPECT_TRUE(raises(177, [&] { EXPECT_FALSE(link_make(&ang)); }));

  // Unlinking: a plain variable is error 181; the empty list unlinks all.
  list_varserie plain{x, nullptr, nullptr};
  EXPECT_TRUE(raises(181, [&] { EXPECT_FALSE(link_kill(&ctx, &plain)); }));
  t_serie* s4 = static_cast<t_serie*>(put("s4", series({x})));
  list_varserie ok{u, s4, nullptr};
  EXPECT_TRUE(link_make(&ok));
  // Two links exist at this point, y with s1 and u with s4; both must be gone afterwards, on the
  // variable side and on the series side.
  EXPECT_TRUE(quiet([&] { EXPECT_TRUE(link_kill(&ctx, nullptr)); }));
  EXPECT_EQ(y->gettype(), 2u);
  EXPECT_EQ(u->gettype(), 2u);
  EXPECT_EQ(s1->getlinkvar(), nullptr);
  EXPECT_EQ(s4->getlinkvar(), nullptr);
}

TEST_F(Lists, DestroyingEitherSideUnlinks) {
  t_variable* x = var("x");
  t_serie* s = series({});
  list_varserie r{x, s, nullptr};
  ASSERT_TRUE(link_make(&r));
  s->Vdelete();
  EXPECT_EQ(x->gettype(), 2u);
  EXPECT_EQ(x->getlinkserie(), nullptr);

  // Now the variable dies first. The series must drop its pointer to v, or its own deletion would
  // follow a dangling one.
  auto* v = new t_variable("v");
  t_serie* s2 = series({});
  list_varserie r2{v, s2, nullptr};
  ASSERT_TRUE(link_make(&r2));
  delete v;
  EXPECT_EQ(s2->getlinkvar(), nullptr);
  s2->Vdelete();
}

}  // namespace
