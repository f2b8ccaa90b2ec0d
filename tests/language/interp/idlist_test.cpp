/*
 * Builds a list with two elements of the same name, then checks lookup, the extracted names and a
 * full copy; one shared counter shows that the list and its copy each free their own elements.
 */
#include <gtest/gtest.h>
#include <string>
#include "language/interp/idlist.h"
#include "language/interp/macro_parametre.h"
#include "runtime/standin.h"
#include "runtime/capture.h"

namespace {

t_idcommon* named(char* name, int* deleted) { return new t_standin(name, 3, deleted); }

TEST(IdList, FindCountCopies) {
  int deleted = 0;
  char a1[] = "a", b[] = "b", a2[] = "a";
  auto* l = new t_idlist("ignored");
  EXPECT_EQ(l->getName(), nullptr);
  EXPECT_EQ(l->getcount(), 0);
  EXPECT_EQ(l->copy(), nullptr);
  t_idcommon* first_a = named(a1, &deleted);
  l->addhead(named(a2, &deleted));
  l->addhead(named(b, &deleted));
  l->addhead(first_a);  // list: a(first_a), b, a
  EXPECT_EQ(l->getcount(), 3);
  // Of the two elements named a, the one nearest the head is found, here the last added.
  EXPECT_EQ(l->find("a"), first_a);
  EXPECT_EQ(l->find("c"), nullptr);

  cellule_parametre* names = l->copy();
  std::string got;
  for (cellule_parametre* c = names; c; c = c->next) got += c->name;
  EXPECT_EQ(got, "aba");
  macro_detruit_parametre(names);

  t_idcommon* copy = l->Vcopy();
  auto* cl = static_cast<t_idlist*>(copy);
  EXPECT_EQ(cl->getcount(), 3);
  EXPECT_NE(cl->find("a"), first_a);
  EXPECT_EQ(capture_file([&](FILE* f) { cl->Vdebug(f); }), "t_idlist('' = {a,b,a,})");

  l->Vdelete();
  // The copy's elements are still alive here; its own Vdelete takes the counter from 3 to 6.
  EXPECT_EQ(deleted, 3);
  copy->Vdelete();
  EXPECT_EQ(deleted, 6);
}

}  // namespace
