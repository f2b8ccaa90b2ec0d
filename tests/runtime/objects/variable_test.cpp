/*
 * Checks variables inside the context that the World fixture provides: their value and size, their
 * index and rank, the statistics they print, the names built from indices, and what remains when
 * another variable is deleted. Most tests create variables, set a coefficient, a dependence list
 * or a truncation by hand, then compare the state or the captured text. Several tests read
 * variables back from a coefficient through vars_of, which gives a set, so order does not matter
 * there.
 */
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include "runtime/containers/list_indice.h"
#include "runtime/objects/affect.h"
#include "series/trunc/trunc.h"
#include "runtime/varworld.h"
#include "runtime/capture.h"

namespace {
using namespace varworld;


class Variable : public World {};

TEST_F(Variable, CreationAndValue) {
  t_variable* x = var("x");
  EXPECT_EQ(x->getFlag(), 2);
  EXPECT_EQ(x->gettype(), 2u);
  EXPECT_EQ(x->gettrdegmin(), -30000);
  EXPECT_EQ(x->Vcopy(), x);
  EXPECT_STREQ(x->Vgettypename(), "VAR");
  EXPECT_EQ(vars_of(x->getcoef()), std::set<t_variable*>{x});  // the variable to degree 1

  // A fresh variable's value is a series; after a number, a constant.
  t_idcommon* v = x->Vgetandcopyvalue(&ctx);
  EXPECT_EQ(v->getFlag(), 1);
  EXPECT_EQ(vars_of(static_cast<t_serie*>(v)->getcoef()), std::set<t_variable*>{x});
  v->Vdelete();
  x->setcoef(make_num(4));
  absrun_enum tag = kr_end;
  v = x->Vgetvalue(&ctx, tag);
  EXPECT_EQ(v->getFlag(), 3);
  EXPECT_EQ(num(static_cast<t_constante*>(v)->getcoef()), 4);
  EXPECT_EQ(tag, x->Vgettypeenum());
  v->Vdelete();
}

TEST_F(Variable, Size) {
  t_variable* x = var("x");
  int n = 0;
  EXPECT_TRUE(quiet([&] { n = x->Vsize(0, 0); }));
  EXPECT_EQ(n, 1);
  // A first argument of 1 raises error 22. n still holds 1 from the call above, so the -1 can only
  // come from this call.
  EXPECT_TRUE(raises(22, [&] { n = x->Vsize(1, 0); }));
  EXPECT_EQ(n, -1);
  x->setcoef(coef_zero());
  EXPECT_EQ(x->Vsize(0, 0), 0);
}

TEST_F(Variable, DeletionClosesIndicesAndRanks) {
  t_variable* a = new t_variable("a");
  t_variable* b = new t_variable("b");
  t_variable* c = new t_variable("c");
  EXPECT_EQ(varcmp(a, c), -1);
  EXPECT_EQ(varcmp(c, b), 1);
  EXPECT_EQ(varcmp(b, b), 0);
  // Removing the middle variable must leave no gap: c moves down to index 1 and the count falls to
  // 2.
  delete_var(b);
  EXPECT_EQ(a->getcctxindex(), 0);
  EXPECT_EQ(c->getcctxindex(), 1);
  EXPECT_EQ(ctx.getVariableCount(), 2);
  // Ranks start at 1, and each of these four orders must be closed up too: the two variables left
  // hold 1 and 2.
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ((*ctx.getpOrder(k))[0], 1);
    EXPECT_EQ((*ctx.getpOrder(k))[1], 2);
  }
  // A null pointer is accepted and changes nothing; the two real deletions after it bring the
  // count to 0.
  delete_var(nullptr);
  delete_var(a);
  delete_var(c);
  EXPECT_EQ(ctx.getVariableCount(), 0);
}

TEST_F(Variable, EpsShowsItsDisplayName) {
  // The variable's real name is empty and only the display name reads "eps". Vstat prints the
  // display name, while inspection, debug and the MathML export give the empty one.
  t_variable* eps = new t_variable("");
  EXPECT_STREQ(eps->getDisplayName(), "eps");
  std::string stat = capture_file([&](FILE* f) { eps->Vstat(&ctx, f); });
  EXPECT_NE(stat.find("eps type : 2"), std::string::npos) << stat;
  const char* name = nullptr;
  const char* type = nullptr;
  char* details = nullptr;
  EXPECT_EQ(zlk_id_inspect(eps, &name, &type, &details), 1);
  EXPECT_STREQ(name, "");
  EXPECT_STREQ(type, "VAR");
  EXPECT_STREQ(details, "");
  // The caller frees details, even when the text is empty; name and type are not freed.
  free(details);
  EXPECT_EQ(capture_file([&](FILE* f) { eps->Vdebug(f); }), "");
  EXPECT_EQ(capture_file([&](FILE* f) { eps->Vexport_mlfile(&ctx, f); }), "<apply> <ci></ci> </apply>\n");
  delete eps;
}

TEST_F(Variable, StatListsDependents) {
  t_variable* x = var("x");
  t_variable* e1 = var("e1");
  t_variable* e2 = var("e2");
  // Adding to a null list starts it, and each call returns the head, so the nested calls keep the
  // order e1, e2 that the text below expects.
  x->setdeplist(list_var_addtail(list_var_addtail(nullptr, e1), e2));
  std::string s = capture_file([&](FILE* f) { x->Vstat(&ctx, f); });
  EXPECT_NE(s.find(" type : 2     ordres : "), std::string::npos) << s;
  EXPECT_NE(s.find(" dépendances : \n variables dépendant de celle-ci : e1 e2\n"), std::string::npos) << s;
  EXPECT_EQ(s.substr(s.size() - 2), "\n\n");
}

TEST_F(Variable, StatShowsTruncation) {
  t_variable* x = var("x");
  t_variable* y = var("y");
  t_variable* z = var("z");
  t_variable* w = var("w");
  troncature* t = cree_tronc();
  cretronc_adr(t, 5, y);
  addcell(t, x);  // group (x, y) <= 5
  troncature* g2 = cree_tronc();
  cretronc_adr(g2, 3, z);
  addcell(g2, x);  // group (x, z) <= 3
  t->next = g2;
  usetronc(&ctx, t);
  // x is in both groups, with limits 5 and 3. The line shows the smaller limit, 3, and the linked
  // variables of both groups, y and z, without x itself.
  std::string sx = capture_file([&](FILE* f) { x->Vstat(&ctx, f); });
  const std::string tail = " troncature aux niveaux -30000 , 3 \n variables liées :  y z\n\n";
  ASSERT_GE(sx.size(), tail.size());
  EXPECT_EQ(sx.substr(sx.size() - tail.size()), tail) << sx;
  // w belongs to no group, so the truncation line is left out altogether.
  std::string sw = capture_file([&](FILE* f) { w->Vstat(&ctx, f); });
  EXPECT_EQ(sw.find("troncature"), std::string::npos) << sw;
  // The context lets go of the truncation before annultronc releases it, so it does not keep a
  // pointer to a dead list.
  usetronc(&ctx, nullptr);
  annultronc(t);
}

TEST_F(Variable, IndexedNames) {
  // tail points at the link to fill next, so the first node needs no special case and an empty
  // list gives null. The caller releases the nodes with freeind.
  auto indices = [](std::initializer_list<int> is) {
    list_indice* head = nullptr;
    list_indice** tail = &head;
    for (int i : is) {
      *tail = new list_indice{nullptr, i};
      tail = &(*tail)->next;
    }
    return head;
  };
  auto freeind = [](list_indice* l) {
    while (l) {
      list_indice* n = l->next;
      delete l;
      l = n;
    }
  };
  // Each index adds an underscore and its decimal digits, sign included, so 1 and -2 give x_1_-2.
  // No index leaves the bare name, and the last row is the smallest int, the longest text one
  // index can give.
  const struct {
    std::initializer_list<int> idx;
    const char* name;
  } cases[] = {{{1, -2}, "x_1_-2"}, {{3, 12}, "x_3_12"}, {{}, "x"}, {{-2147483647 - 1}, "x_-2147483648"}};
  for (const auto& c : cases) {
    list_indice* l = indices(c.idx);
    t_variable* v = cree_varindice(&ctx, "x", l);
    ASSERT_NE(v, nullptr);
    EXPECT_STREQ(v->getName(), c.name);
    EXPECT_EQ(lookup(c.name), v);
    EXPECT_EQ(cree_varindice(&ctx, "x", l), v);  // an existing variable is returned, nothing created
    freeind(l);
  }
  put("s_1", series({}));
  list_indice* one = indices({1});
  t_variable* v = nullptr;
  // The index 1 makes the name s_1, which a series already holds, so the call reports error 312
  // and returns null.
  EXPECT_TRUE(raises(312, [&] { v = cree_varindice(&ctx, "s", one); }));
  EXPECT_EQ(v, nullptr);
  freeind(one);
}

TEST_F(Variable, DependenceSweep) {
  t_variable* x = var("x");
  t_variable* a = var("a");
  t_variable* b = var("b");
  t_variable* c = var("c");
  x->setdeplist(list_var_addtail(list_var_addtail(list_var_addtail(nullptr, a), b), c));
  EXPECT_TRUE(x->Vdeletevardep_check(b));
  EXPECT_TRUE(x->Vdependon(b));
  EXPECT_EQ(x->Vdeletevardep(b), 0);
  std::string left;
  for (list_variable* p = x->getdeplist(); p; p = p->next) left += p->variable->getName();
  EXPECT_EQ(left, "ac");  // only b's node goes

  // A value mentioning the deleted variable goes back to the variable itself.
  t_variable* y = var("y");
  y->setcoef(make_mono({a, c}));
  EXPECT_TRUE(y->Vdependon(a));
  EXPECT_FALSE(y->Vdependon(b));
  // A value that is not a variable is accepted as the argument and simply answers false.
  t_constante* k = constant(1);
  EXPECT_FALSE(y->Vdependon(k));
  k->Vdelete();
  // The whole value is reset, not just the part in a: c disappears from it as well.
  y->Vdeletevardep(a);
  EXPECT_EQ(vars_of(y->getcoef()), std::set<t_variable*>{y});
  // Called with itself: reset silently.
  y->setcoef(make_mono({y, c}));
  y->Vdeletevardep(y);
  EXPECT_EQ(vars_of(y->getcoef()), std::set<t_variable*>{y});

  // Conjugates forget a deleted partner.
  x->setconj(c);
  x->Vdeletevardep(c);
  EXPECT_EQ(x->getconj(), nullptr);
}

TEST_F(Variable, AngularDependenceDropped) {
  t_variable* theta = var("theta");
  t_variable* z = var("z");
  // The angular dependence turns type 2 into type 1 and makes theta the polar variable. Deleting
  // theta below undoes it, back to type 2 with no dependence.
  z->setdepang(theta, make_num(2), make_num(0));
  EXPECT_EQ(z->gettype(), 1u);
  EXPECT_EQ(z->getpolvar(), theta);
  EXPECT_TRUE(z->Vdeletevardep_check(theta));
  EXPECT_FALSE(z->Vdeletevardep_check(z));
  z->Vdeletevardep(theta);
  EXPECT_EQ(z->gettype(), 2u);
  EXPECT_EQ(z->getdepang(), nullptr);
}

}  // namespace
