/*
 * Tests references: an identifier followed by a chain of accessors such as indices, ranges, index
 * vectors and field names. The first tests build references alone and check their printed form,
 * the limit on the chain and who owns the operands. The RefWorld tests bind objects to names
 * first, then check how references are compared, read and assigned. Reading goes through
 * add_wcheck, which asks the bound value whether it accepts the step and keeps the element
 * reached, and then through a call that fetches the value.
 */
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include "runtime/objects/affect.h"
#include "runtime/objects/id_elt.h"
#include "runtime/varworld.h"

namespace {
using namespace varworld;

// A single index is a range with equal ends and step 1. The last field tells the two forms apart:
// 0 prints as 3, while 1 prints as 1:5:2 even when the step is 1.
tabnum_borne idx(int i) { return {i, i, 1, 0}; }
tabnum_borne rng(int a, int b, int s) { return {a, b, s, 1}; }
// Cells follow the order of the arguments, which is the order of the dimensions in the printed
// name.
list_tabnum_borne* list(std::initializer_list<tabnum_borne> bs) {
  list_tabnum_borne* head = nullptr;
  list_tabnum_borne** tail = &head;
  for (const auto& b : bs) {
    *tail = list_tabnum_borne_cree(b, nullptr);
    tail = &(*tail)->next;
  }
  return head;
}
t_accessor acc_borne(tabnum_borne b) {
  t_accessor a;
  a.setBorne(b);
  return a;
}
t_accessor acc_list(std::initializer_list<tabnum_borne> bs, bool ellipsis = false) {
  t_accessor a;
  if (ellipsis)
    a.setListBorneEllipsis(list(bs));
  else
    a.setListBorne(list(bs));
  return a;
}
t_accessor acc_field(const char* f) {
  t_accessor a;
  a.setFieldname(f);
  return a;
}
t_accessor acc_vnum(int* deleted) {
  t_accessor a;
  a.setVnumIndice(new t_standin(nullptr, 9, deleted));
  return a;
}

// buildname returns a string the caller must free, hence the copy into a std::string. The result
// of buildnameinternal is compared in place and not freed.
std::string printed(const t_id_elt& r) {
  char* s = r.buildname();
  std::string out(s);
  free(s);
  return out;
}

TEST(Reference, PrintedNames) {
  int deleted = 0;
  struct Case {
    const char* id;
    std::function<void(t_id_elt&)> build;
    const char* want;
  };
  const Case cases[] = {
      {"a", [](t_id_elt& r) { r.add(acc_borne(idx(3))); }, "a[3]"},
      {"a", [](t_id_elt& r) { r.add(acc_borne(rng(1, 5, 2))); }, "a[1:5:2]"},
      {"a", [](t_id_elt& r) { r.add(acc_list({idx(1), idx(2)}, true)); }, "a[1,2,...]"},
      {"a", [](t_id_elt& r) { r.add(acc_list({rng(1, 3, 1), idx(4)})); }, "a[1:3:1,4]"},
      {"m", [](t_id_elt& r) { r.add(acc_list({idx(1), rng(2, 5, 1)}, true)); }, "m[1,2:5:1,...]"},
      {"v", [&](t_id_elt& r) { r.add(acc_vnum(&deleted)); }, "v[VNUMR]"},
      {"t", [](t_id_elt& r) { r.add(acc_borne(rng(2, 10, 2))); r.add(acc_field("x")); }, "t[2:10:2]@x"},
      {"b", [](t_id_elt&) {}, "b"},
  };
  for (const auto& c : cases) {
    t_id_elt* r = new t_id_elt(t_identificateur_syntaxe(c.id));
    c.build(*r);
    EXPECT_EQ(printed(*r), c.want);
    EXPECT_STREQ(r->buildnameinternal(), c.want);
    delete r;
  }
  EXPECT_EQ(deleted, 1);  // the index vector goes with its reference
}

TEST(Reference, TenthAccessorRefused) {
  t_id_elt* r = new t_id_elt(t_identificateur_syntaxe("a"));
  // Nine accessors fill the chain, numbered 0 to 8 by i. A successful add takes over the list
  // inside the accessor; a refused one must not, which is why the tenth is kept in a named
  // variable and inspected after the call.
  for (int i = 0; i < 9; ++i) EXPECT_TRUE(r->add(acc_list({idx(i), idx(i + 1)})));
  bool ok = true;
  t_accessor tenth = acc_list({idx(0)});
  EXPECT_TRUE(raises(619, [&] { ok = r->add(tenth); }));
  EXPECT_FALSE(ok);
  EXPECT_EQ(r->getcountaccessor(), 9);
  EXPECT_EQ(tenth.getkind(), t_accessor::k_listborne);  // still the caller's
  delete r;
}

TEST(Reference, CopyOwnsItsOperands) {
  int deleted = 0;
  t_id_elt* r = new t_id_elt(t_identificateur_syntaxe("w"));
  r->add(acc_list({rng(1, 3, 1), idx(7)}));
  r->add(acc_vnum(&deleted));
  t_id_elt* c = r->copy();
  // The original is destroyed before the copy is read, so shared operands would show up here. The
  // count then goes from 1 to 2, because the copy deletes an index vector of its own.
  delete r;
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(printed(*c), "w[1:3:1,7][VNUMR]");
  EXPECT_EQ(c->getaccessor(1)->getVnumIndice()->getFlag(), IDF_VECDBL);
  delete c;
  EXPECT_EQ(deleted, 2);
}

// A container that accepts field accessors and hands out a fresh value for them.
struct t_box : t_standin {
  // The element that a step into the box reports as reached. Null stands for nothing reached, and
  // the tests change it between reads.
  t_idcommon* child;
  t_box(int* d, t_idcommon* c) : t_standin(nullptr, 20, d), child(c) {}
  // One accessor that is not a field name makes the whole chain refused, before anything is
  // stored. The child is recorded on the first accessor only.
  bool Vsupport_extract(t_cctx*, t_accessor* acc, int n) const override {
    for (int i = 0; i < n; ++i)
      if (acc[i].getkind() != t_accessor::k_fieldname) return false;
    if (n > 0) acc[0].setidc(child);
    return true;
  }
  t_idcommon* Vgetandcopyvalue_accessor(t_cctx*, t_accessor*, int) override { return new t_standin(nullptr, 3); }
};

class RefWorld : public World {};

TEST_F(RefWorld, Overlap) {
  // a and b are bound so that the references resolve to objects; zz and yy stay unbound on
  // purpose.
  put("a", new t_standin(nullptr, 7));
  put("b", new t_standin(nullptr, 7));
  struct Side {
    const char* id;
    std::function<void(t_id_elt&)> build;
  };
  auto none = [](t_id_elt&) {};
  // The bounds are captured by value because the returned builder runs after a and b have gone out
  // of scope.
  auto r1 = [](int a, int b) { return [=](t_id_elt& r) { r.add(acc_borne(rng(a, b, 1))); }; };
  auto f = [](const char* n) { return [=](t_id_elt& r) { r.add(acc_field(n)); }; };
  // Ranges include both ends: 1 to 5 and 5 to 9 share element 5, while 1 to 4 and 5 to 9 share
  // none. In the list cases the first index is equal, so the second dimension decides: 1 to 4
  // against 5 to 8 is disjoint, against 4 to 8 it meets at 4. A reference without accessors covers
  // the whole object and so overlaps any part of it.
  const struct {
    Side x, y;
    bool overlap;
  } cases[] = {
      {{"a", r1(1, 5)}, {"a", r1(5, 9)}, true},
      {{"a", r1(1, 4)}, {"a", r1(5, 9)}, false},
      {{"a", r1(5, 9)}, {"a", r1(1, 4)}, false},
      {{"a", none}, {"a", r1(2, 2)}, true},
      {{"a", r1(1, 9)}, {"b", r1(1, 9)}, false},
      {{"zz", none}, {"zz", none}, true},  // unbound: by name
      {{"zz", none}, {"yy", none}, false},
      {{"a", f("u")}, {"a", f("v")}, false},
      {{"a", f("u")}, {"a", f("u")}, true},
      {{"a", [](t_id_elt& r) { r.add(acc_list({idx(1), rng(1, 4, 1)})); }},
       {"a", [](t_id_elt& r) { r.add(acc_list({idx(1), rng(5, 8, 1)})); }},
       false},
      {{"a", [](t_id_elt& r) { r.add(acc_list({idx(2), rng(1, 4, 1)})); }},
       {"a", [](t_id_elt& r) { r.add(acc_list({idx(2), rng(4, 8, 1)}, true)); }},
       true},
      {{"a", f("u")}, {"a", r1(1, 1)}, true},  // unlike steps count as overlapping
  };
  for (const auto& c : cases) {
    t_id_elt* x = ref(c.x.id);
    t_id_elt* y = ref(c.y.id);
    c.x.build(*x);
    c.y.build(*y);
    EXPECT_EQ(zlk_ids_cmpeq(*x, *y), c.overlap) << printed(*x) << " / " << printed(*y);
    delete x;
    delete y;
  }
}

TEST_F(RefWorld, ReadingValues) {
  int deleted = 0;
  // The table refers to the box after put, but the pointer is kept so that child can be changed
  // later.
  t_box* box = new t_box(&deleted, zlk_emptyid_get());
  put("s", box);
  put("c", constant(2.5));

  // Without accessors: a copy of the bound value.
  t_id_elt* r = ref("c");
  t_idcommon* v = r->getandcopyvalue(&ctx);
  ASSERT_NE(v, nullptr);
  EXPECT_NE(v, lookup("c"));
  EXPECT_EQ(num(static_cast<t_constante*>(v)->getcoef()), 2.5);
  v->Vdelete();
  delete r;

  // The step reached an empty element: error 628.
  r = ref("s");
  EXPECT_TRUE(r->add_wcheck(&ctx, acc_field("x")));
  EXPECT_EQ(r->getidc(), zlk_emptyid_get());
  EXPECT_TRUE(raises(628, [&] { v = r->getandcopyvalue(&ctx); }));
  EXPECT_EQ(v, nullptr);
  delete r;

  // Nothing reached: the bound value extracts through the chain; the caller owns it.
  box->child = nullptr;
  r = ref("s");
  EXPECT_TRUE(r->add_wcheck(&ctx, acc_field("x")));
  // tag goes in as kr_nd_opaque and comes back as kr_opaque together with the fresh value, which
  // the test then deletes.
  absrun_enum tag = kr_nd_opaque;
  v = r->getvalue(&ctx, tag);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(tag, kr_opaque);
  v->Vdelete();
  delete r;

  // A value refusing an accessor: add_wcheck reports it.
  r = ref("c");
  bool ok = true;
  // The constant is bound and readable, but it has no elements, so the indexing step itself fails
  // with 618.
  EXPECT_TRUE(raises(618, [&] { ok = r->add_wcheck(&ctx, acc_borne(idx(1))); }));
  EXPECT_FALSE(ok);
  delete r;
}

TEST_F(RefWorld, TwoResultsIntoTwoReferences) {
  int deleted = 0;
  // Overlapping targets: the command's error, neither result kept.
  t_id_elt* r1 = ref("p");
  t_id_elt* r2 = ref("p");
  bool ok = true;
  EXPECT_TRUE(raises(613, [&] {
    ok = zlk_elt_assign(&ctx, r1, new t_standin(nullptr, 3, &deleted), r2, new t_standin(nullptr, 3, &deleted), 613,
                        "x");
  }));
  EXPECT_FALSE(ok);
  EXPECT_EQ(deleted, 2);
  EXPECT_EQ(lookup("p"), nullptr);
  delete r1;
  delete r2;

  r1 = ref("p");
  r2 = ref("q");
  // With distinct targets both constants are stored under their names and are not deleted here.
  EXPECT_TRUE(zlk_elt_assign(&ctx, r1, constant(1), r2, constant(2), 613, "x"));
  EXPECT_EQ(num(static_cast<t_constante*>(lookup("p"))->getcoef()), 1);
  EXPECT_EQ(num(static_cast<t_constante*>(lookup("q"))->getcoef()), 2);
  EXPECT_STREQ(r1->getSyntax().getName(), "p");
  // The reference was made while p was unbound; its node must now lead to the object just stored.
  EXPECT_EQ(r1->getSyntax().getNode()->getData(), lookup("p"));
  delete r1;
  delete r2;
}

}  // namespace
