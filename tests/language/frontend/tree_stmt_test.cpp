/*
 * Builds statement objects such as a[i]@f, through the tree builders or directly, and checks their
 * class numbers, modes, copies, source spans, OpenMath output and the visitors that pass through
 * them. Such an object sits as an item of an ordinary node and keeps its name and parts in a list
 * of its own, so the tests look at both the node's kind and the object's state. Class registration
 * is shared by the whole process, hence the call to tree_stmt_init, directly or through
 * member_access, before objects are used. Deleting a root releases the objects below it.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "language/frontend/omp_clause.h"
#include "language/tree_dump.h"
#include "language/frontend/tree_match.h"
#include "language/frontend/tree_stmt.h"
#include "language/frontend/treeabs_openmath.h"
#include "scscp/om_capture.h"
#include "treeabs_kinds.h"

namespace {

t_tree_loc span(int first, int last) {
  t_tree_loc l;
  l.tl_first_line = 0, l.tl_line_start = 0, l.tl_first_offset = first, l.tl_last_line = 1, l.tl_last_offset = last;
  return l;
}
// The strdup copy passes to the node, so callers do not free it.
treeabs* sym(const char* n) { return tree_symbole_new(span(0, 0), strdup(n)); }

// a[i]@f as the grammar builds it
treeabs* member_access() {
  tree_stmt_init();
  // Each builder returns the node to go on with, so access is rebound at every step. The name is
  // set last, yet it ends up first in the object's list, ahead of the subscript and the field.
  treeabs* access = tree_extractsymbole_new(span(1, 5));
  access = tree_extractsymbole_addtab_new(span(1, 3), access, tree_newlisttyped(span(1, 3), et_liste_borne, nullptr,
                                                                                 sym("i"), nullptr));
  access = tree_extractsymbole_addfield_new(span(4, 5), access, strdup("f"));
  return tree_extractsymbole_setname_new(span(0, 5), access, sym("a"));
}

std::string printed(const t_tree_stmt& s, int level, const char* prefix) {
  char* buf = nullptr;
  size_t len = 0;
  FILE* f = open_memstream(&buf, &len);
  s.Vdebugtree(level, f, prefix);
  // buf and len are dependable only once the stream is flushed or closed, so the string is built
  // after this call. The buffer then belongs to the caller, hence the free.
  fclose(f);
  std::string r(buf, len);
  free(buf);
  return r;
}

std::string exported(const t_tree_stmt& s) {
  return om_written([&](SCSCP_stFileclient** stream) { EXPECT_NE(s.Vexport_openmath(nullptr, stream), 0); });
}

}  // namespace

TEST(StatementObjects, ClassNumbers) {
  tree_stmt_init();
  tree_stmt_init();  // numbers are handed out once
  // Numbers run on from 0x40000240 in steps of one. A second registration would shift them or
  // raise the count checked below.
  EXPECT_EQ(t_tree_stmt_tmpl<t_omp_clause>::getregisterflag(), 0x40000240);
  EXPECT_EQ(t_tree_stmt_tmpl<t_oop_declare_struct>::getregisterflag(), 0x40000241);
  EXPECT_EQ(t_tree_stmt_tmpl<t_extract_symbole>::getregisterflag(), 0x40000242);
  EXPECT_EQ(t_tree_stmt::getcountderivedclass(), 4);
  EXPECT_EQ(t_tree_stmt::getinitialcounterderivedclass(), 0x40000240);
}

TEST(StatementObjects, MemberAccess) {
  treeabs* t = member_access();
  EXPECT_EQ(tree_dump(t), "extractsymbole(stmt{symbole(\"a\"), liste_borne(symbole(\"i\")), \"f\"})");
  auto& s = t_tree_visitor::get<t_extract_symbole>(*t->children->item);
  EXPECT_STREQ(s.getname(), "a");
  // The subscript and the field count here, the name does not.
  EXPECT_EQ(s.getcountfields(), 2);
  EXPECT_STREQ(s.VgetclassName(), "t_extract_symbole");
  EXPECT_EQ(s.getFlag(), 127);  // never registered with the type table
  // 1073742402 is 0x40000242, the class number in decimal.
  EXPECT_EQ(printed(s, 3, "  "), "stmt(1073742402)");

  // modes
  tree_extractsymbole_val_nd_new(t);
  // The borrowed value has no node kind of its own: the node gets the plain value kind, and
  // getval_nd on the object tells the two apart.
  EXPECT_EQ(t->kind, et_extractsymbole_val);
  EXPECT_TRUE(s.getval());
  EXPECT_TRUE(s.getval_nd());
  tree_extractsymbole_adr_readonly_new(t);
  EXPECT_EQ(t->kind, et_extractsymbole_adr_readonly);
  EXPECT_FALSE(s.getval());

  // a shallow copy has no list at all; a deep one copies it
  t_tree_stmt* shallow = s.Vdup(false);
  EXPECT_EQ(shallow->gettree(), nullptr);
  EXPECT_EQ(shallow->getregisterflag(), 0x40000242);
  // Offset 1 comes from the span given to tree_extractsymbole_new; the later span(0, 5) of the
  // setname step did not replace it in the object.
  EXPECT_EQ(shallow->getlocation().tl_first_offset, 1);
  // The switch to address mode cleared getval but left getval_nd set, so getval_nd means something
  // only while getval is true.
  EXPECT_TRUE(static_cast<t_extract_symbole*>(shallow)->getval_nd());
  treeabs* copy = tree_dup(t);
  EXPECT_EQ(tree_dump(copy), tree_dump(t));
  // The deep copy has a statement object of its own, which is why both trees are deleted
  // separately below.
  EXPECT_NE(copy->children->item->u.stmt, t->children->item->u.stmt);
  shallow->Vdelete();
  tree_delete(copy);
  tree_delete(t);
}

TEST(StatementObjects, ModeBuildersLeaveOtherObjectsAlone) {
  tree_stmt_init();
  treeabs* plain = tree_newlisttyped(span(0, 0), et_extractsymbole, nullptr, sym("x"), nullptr);
  // This node holds a symbol directly, with no statement object to carry a mode, so its kind is
  // all that changes.
  tree_extractsymbole_val_nd_new(plain);
  EXPECT_EQ(plain->kind, et_extractsymbole_val);
  EXPECT_EQ(tree_dump(plain), "extractsymbole_val(symbole(\"x\"))");
  tree_delete(plain);

  treeabs* st = tree_oop_declare_struct_new(span(0, 0));
  tree_extractsymbole_adr_new(st);  // not a member access: only the kind changes
  EXPECT_EQ(st->kind, et_extractsymbole_adr);
  tree_delete(st);
}

TEST(StatementObjects, SourceSpan) {
  tree_stmt_init();
  const char* text = "0123456789";
  // The length is last - first + 1: offsets 2 to 4 give 3 characters starting at 2. A negative
  // first, or a last before first, gives length 0 and the start of the text.
  struct {
    int first, last, length, start;
  } cases[] = {{2, 4, 3, 2}, {-1, 4, 0, 0}, {5, 4, 0, 0}, {0, 0, 1, 0}};
  for (auto& c : cases) {
    t_extract_symbole s(span(c.first, c.last));
    // Preset to values that no case expects, so a call that left them unwritten would fail.
    int length = -1;
    const char* start = nullptr;
    s.getloc(text, length, start);
    EXPECT_EQ(length, c.length);
    EXPECT_EQ(start, text + c.start);
  }
}

TEST(StatementObjects, OpenMathExport) {
  tree_stmt_init();
  t_oop_declare_struct empty(span(0, 0));
  // 1073742401 is the class number 0x40000241, and -1 where the item count would stand marks an
  // absent list.
  EXPECT_EQ(exported(empty), "<OMI>1073742401</OMI><OMI>-1</OMI>");
  t_oop_declare_struct two(span(0, 0));
  // A null group still takes up an item: it goes out as the tag 1073741824 (0x40000000) followed
  // by -1 for the null tree.
  two.addfields(span(0, 0), nullptr);
  two.addfields(span(0, 0), nullptr);
  EXPECT_EQ(exported(two), "<OMI>1073742401</OMI><OMI>2</OMI><OMI>1073741824</OMI><OMI>-1</OMI>"
                           "<OMI>1073741824</OMI><OMI>-1</OMI>");
}

TEST(StatementObjects, StructDeclaration) {
  tree_stmt_init();
  // The last argument becomes a leading texte item, "false" or "true", in the group's own list.
  treeabs* g1 = tree_oop_declare_fields_new(span(0, 0), tree_newlisttyped(span(0, 0), et_liste_parametre, nullptr,
                                                                          sym("x"), nullptr),
                                            0, false);
  treeabs* g2 = tree_oop_declare_fields_new(span(0, 0), tree_newlisttyped(span(0, 0), et_liste_parametre, nullptr,
                                                                          sym("y"), nullptr),
                                            0, true);
  treeabs* d = tree_oop_declare_struct_addfields_new(span(0, 0), tree_oop_declare_struct_new(span(0, 0)), g1);
  d = tree_oop_declare_struct_addfields_new(span(0, 0), d, g2);
  d = tree_oop_declare_struct_setname_new(span(0, 0), d, strdup("pt"));
  EXPECT_EQ(tree_dump(d), "cmd(stmt{\"pt\", liste_parametre(texte(\"false\"), symbole(\"x\")), "
                          "liste_parametre(texte(\"true\"), symbole(\"y\"))})");
  // The name, though set after both groups, is dumped first and is not counted as a field.
  EXPECT_EQ(t_tree_visitor::get<t_oop_declare_struct>(*d->children->item).getcountfields(), 2);
  tree_delete(d);
}

// ---------------------------------------------------------------- visitors

namespace {

// Counts symbol nodes all the way down, through statement objects too.
struct t_count_symbols : t_tree_visitor {
  int n = 0;
  void visit(paraabs& p) {
    if (match(p, et_symbole)) ++n;
    // The descent is the visitor's own job: this call brings visit back for the children, and
    // without it nothing below the first items would be counted.
    tree_visitor_accept_allchildren(p, *this);
  }
};

// Unlinks every cell holding an integer item.
struct t_drop_ints : t_tree_visitor {
  // The link is taken by reference so that assigning to it splices the chain. A loop is needed
  // because the next cell moves into the same link: in the test below, 2 and 3 follow each other
  // and both go in one visit.
  void visit(lparaabs*& link) {
    while (link && link->item->tag == ep_int) link = lpara_removefirst(link);
  }
};

}  // namespace

TEST(Visitors, WalkAndRewrite) {
  treeabs* t = tree_newlist(span(0, 0), nullptr, member_access(), sym("b"), nullptr);
  t_count_symbols c;
  tree_visitor_accept_replace(t, c);
  EXPECT_EQ(c.n, 3);  // a and i inside the member access, and b

  treeabs* l = tree_new(span(0, 0), et_lpara_int, ep_int, 1, ep_tree, sym("x"), ep_int, 2, ep_int, 3, ep_tree,
                        sym("y"), ep_int, 4, ep_empty);
  t_drop_ints d;
  tree_visitor_accept_move(l, d);
  EXPECT_EQ(tree_dump(l), "list(symbole(\"x\"), symbole(\"y\"))");
  tree_delete(l);
  tree_delete(t);
}

TEST(Visitors, StatementObjectTests) {
  tree_stmt_init();
  treeabs* access = member_access();
  treeabs* list = tree_newlist(span(0, 0), nullptr, sym("x"), access, nullptr);
  lparaabs* found = nullptr;
  t_tree_visitor::match_first<t_extract_symbole>(list->children, found);
  EXPECT_EQ(found, nullptr);  // the access is a tree item here, not a statement item
  t_tree_visitor::match_first<t_extract_symbole>(access->children, found);
  EXPECT_EQ(found, access->children);  // the first cell itself
  // Two conditions must hold together: the node has the given kind, and an item of it is an object
  // of the given class.
  EXPECT_TRUE(t_tree_visitor::match_any_children<t_extract_symbole>(access, et_extractsymbole));
  EXPECT_FALSE(t_tree_visitor::match_any_children<t_extract_symbole>(access, et_cmd));
  EXPECT_FALSE(t_tree_visitor::match_any_children<t_oop_declare_struct>(access, et_extractsymbole));
  // For a chain that starts with a statement object, get_first steps into the object's own list.
  EXPECT_EQ(t_tree_visitor::get_first(access->children), access->children->item->u.stmt->gettree());
  paraabs none{ep_tree, {}};
  // A null tree item matches no kind; the test must notice this before reading the node.
  none.u.tree = nullptr;
  EXPECT_EQ(t_tree_visitor::match(none, et_symbole), nullptr);

  // the matcher reads a node holding one statement object through the object's list
  t_treeabs_match pattern[] = {{et_extractsymbole, 3}, {et_symbole, -1}, {et_liste_borne, -1}, {etreeabs(0), 0}};
  treeabs* caps[2] = {};
  EXPECT_FALSE(treeabs_match(access, pattern, caps));  // the third item is a field name, not a tree
  // The object's list has three items, the name, the liste_borne and "f", so a count of 2 fails on
  // its own.
  t_treeabs_match two[] = {{et_extractsymbole, 2}};
  EXPECT_FALSE(treeabs_match(access, two, caps));
  // The list owns the access, so this releases both.
  tree_delete(list);
}
