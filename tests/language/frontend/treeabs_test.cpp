/*
 * Exercises syntax trees from building and copying to OpenMath transfer, pattern matching and the
 * shared source text they refer to. A node exists in two layouts, a block holding its cells and a
 * plain list, and many checks turn on what differs between them: size, flags, and whether items
 * can be appended. The transfer tests export a tree to a flat run of integers, decode it as a
 * received object and import it again, comparing kinds, optimiser flags and items. Several tests
 * set the process error flag, the type table or the thread's context, so each puts them back
 * before it ends.
 */
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include "language/tree_dump.h"
#include "language/frontend/tree_match.h"
#include "language/frontend/tree_stmt.h"
#include "language/frontend/treeabs.h"
#include "language/frontend/treeabs_openmath.h"
#include "language/frontend/treeparse.h"
#include "language/frontend/treesharedcode.h"
#include "runtime/objects/objects.h"
#include "runtime/standin.h"
#include "runtime/errors/errors.h"
#include "scscp/om_capture.h"
#include "treeabs_kinds.h"

namespace {

// First and last offset are equal, so a single number identifies a location in the checks.
t_tree_loc at(int off) {
  t_tree_loc l;
  l.tl_first_line = 0, l.tl_line_start = 0, l.tl_first_offset = off, l.tl_last_line = 1, l.tl_last_offset = off;
  return l;
}
treeabs* sym(const char* n) { return tree_symbole_new(at(0), strdup(n)); }
treeabs* num(const char* n) { return tree_entier_new(at(0), strdup(n)); }

bool same_loc(const t_tree_loc& a, const t_tree_loc& b) {
  return a.tl_first_line == b.tl_first_line && a.tl_line_start == b.tl_line_start &&
         a.tl_first_offset == b.tl_first_offset && a.tl_last_line == b.tl_last_line &&
         a.tl_last_offset == b.tl_last_offset;
}

}  // namespace

TEST(TreeList, NewlistAppendsAndMovesTheLocation) {
  // A null second argument asks for a new list; passing an existing one appends to it and gives it
  // the new location. The trailing nullptr ends the arguments, so a null tree cannot be passed
  // among them.
  treeabs* l = tree_newlist(at(3), nullptr, sym("a"), sym("b"), nullptr);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->kind, et_lpara_int);
  EXPECT_EQ(l->size, 48u);
  EXPECT_EQ(tree_getcount(l), 2);
  EXPECT_EQ(l->loc.tl_first_offset, 3);
  l = tree_newlist(at(9), l, sym("c"), nullptr);
  EXPECT_EQ(tree_getcount(l), 3);
  EXPECT_EQ(l->loc.tl_first_offset, 9);
  EXPECT_EQ(tree_dump(l), "list(symbole(\"a\"), symbole(\"b\"), symbole(\"c\"))");
  tree_delete(l);
}

TEST(TreeList, ItemAccessByPosition) {
  // tree_new reads pairs of tag and value until ep_empty. Positions count from 1, so with three
  // items both 0 and 4 lie outside the chain and give null.
  treeabs* l = tree_new(at(0), et_lpara_int, ep_int, 7, ep_BOOL, 1, ep_tree, sym("x"), ep_empty);
  EXPECT_EQ(lpara_getcount(l->children), 3);
  EXPECT_EQ(lpara_getitem(l->children, 0), nullptr);
  EXPECT_EQ(lpara_getitem(l->children, 4), nullptr);
  EXPECT_EQ(lpara_getint(l->children, 1), 7);
  EXPECT_EQ(lpara_getBOOL(l->children, 2), 1);
  EXPECT_EQ(lpara_gettree(l->children, 3)->kind, et_symbole);
  EXPECT_STREQ(lpara_getachar(lpara_gettree(l->children, 3)->children, 1), "x");
  tree_delete(l);
  tree_delete(nullptr);
  EXPECT_EQ(tree_dup(nullptr), nullptr);
}

TEST(TreeList, RemovefirstKeepsThePayload) {
  treeabs* a = sym("a");
  lparaabs* l = lpara_addtree(nullptr, a);
  // The return value is the rest of the chain, here null because the only cell is gone. A caller
  // that still needs the item must have its own pointer to it beforehand.
  EXPECT_EQ(lpara_removefirst(l), nullptr);
  EXPECT_EQ(tree_dump(a), "symbole(\"a\")");  // still alive: the caller took it
  tree_delete(a);
  EXPECT_EQ(lpara_removefirst(nullptr), nullptr);
}

TEST(TreeNode, BlockLayoutSizeAndCopyFlags) {
  treeabs* b = tree_add_new(at(1), sym("a"), num("2"));
  // A block grows with its cells, 80 + 32 * 2 = 144 bytes for two operands, whereas a list node
  // stays at 48 however many items it has.
  EXPECT_EQ(b->size, 80u + 32u * 2);
  EXPECT_TRUE(b->flags & TREE_BLOCK);
  b->flags |= TREE_OPTFLAG1 | TREE_OPTFLAG2;
  treeabs* c = tree_dup(b);
  EXPECT_EQ(tree_dump(c), tree_dump(b));
  EXPECT_TRUE(same_loc(c->loc, b->loc));
  EXPECT_EQ(c->flags, TREE_BLOCK);  // the optimiser's bits are not copied in block layout

  treeabs* l = tree_newlist(at(2), nullptr, sym("x"), nullptr);
  l->flags |= TREE_OPTFLAG1;
  treeabs* lc = tree_dup(l);
  EXPECT_EQ(lc->flags, TREE_OPTFLAG1);  // a list-layout copy keeps all flags
  EXPECT_EQ(tree_dump(lc), tree_dump(l));
  for (treeabs* t : {b, c, l, lc}) tree_delete(t);
}

TEST(TreeNode, PrepareToAppendMovesTheChain) {
  treeabs* b = tree_add_new(at(0), sym("a"), sym("b"));
  // The cells of a block are part of its single allocation, so the chain is moved out and
  // TREE_BLOCK cleared before tree_newlisttyped adds a third item.
  tree_preparetoappend(b);
  EXPECT_FALSE(b->flags & TREE_BLOCK);
  b = tree_newlisttyped(at(5), et_add, b, sym("c"), nullptr);
  EXPECT_EQ(tree_dump(b), "add(symbole(\"a\"), symbole(\"b\"), symbole(\"c\"))");
  treeabs* e = tree_dup_childempty(b);
  EXPECT_EQ(tree_dump(e), "add(empty, empty, empty)");
  // The copied cells carry the empty tag, on which tree_delete ends the process, so each must get
  // a real tag first.
  for (lparaabs* c = e->children; c; c = c->next) c->item->tag = ep_int;  // filled by the caller
  tree_delete(e);
  tree_delete(b);
}

TEST(TreeNode, TypedBuilders) {
  // A dot or an exponent letter makes the text a flottant, even when the value is whole, as in
  // 2D0; plain digits give an entier. The text itself is kept unchanged.
  struct {
    const char* text;
    const char* dump;
  } cases[] = {{"12", "entier(\"12\")"},
               {"1.5", "flottant(\"1.5\")"},
               {"1e3", "flottant(\"1e3\")"},
               {"2D0", "flottant(\"2D0\")"}};
  for (auto& c : cases) {
    treeabs* t = tree_flottant_ou_entier_new(at(0), strdup(c.text));
    EXPECT_EQ(tree_dump(t), c.dump) << c.text;
    tree_delete(t);
  }
  // A logarithm to a base has no node kind in the result: it is written out as the quotient log(x)
  // / log(2).
  treeabs* lb = tree_logbase_new(at(0), sym("x"), num("2"));
  EXPECT_EQ(tree_dump(lb), "div(log(symbole(\"x\")), log(entier(\"2\")))");
  tree_delete(lb);
  treeabs* arr[] = {sym("a"), sym("b"), sym("c")};
  treeabs* n = tree_add_nary_new(at(0), arr, 3);
  EXPECT_EQ(tree_dump(n), "add(symbole(\"a\"), symbole(\"b\"), symbole(\"c\"))");
  // The operands move into the new node and their array slots are cleared, so the array must not
  // be used to delete them afterwards.
  EXPECT_EQ(arr[0], nullptr);
  EXPECT_EQ(tree_add_nary_new(at(0), arr, 0), nullptr);
  tree_delete(n);
  // Absent bounds stay in place as null items, so the node keeps three positions.
  treeabs* bt = tree_bornetab_new(at(0), num("1"), nullptr, nullptr);
  EXPECT_EQ(tree_dump(bt), "bornetab(entier(\"1\"), null, null)");
  tree_delete(bt);
}

TEST(TreeNode, OperandConverters) {
  // The flag is process-wide, so it is cleared first; otherwise an error left by an earlier test
  // would fail the check after the loop.
  zlk_seterrorflag(0);
  struct {
    etreeabs from;
    treeabs* (*conv)(treeabs*);
    etreeabs to;
  } cases[] = {
      {et_symboleval, tree_operandeadr_new, et_symbole},
      {et_symboleval_nd, tree_operandeadr_new, et_symbole},
      {et_symbole, tree_operandeadr_new, et_symbole},
      {et_symboleval, tree_operandeadr_readonly_new, et_symbole},
      {et_symbole, tree_operandeval_new, et_symboleval},
      {et_symboleval, tree_operandeval_new, et_symboleval},
      {et_symbole, tree_operandeid_new, et_symboleid},
      {et_symboleval, tree_operandeid_new, et_symboleid},
  };
  for (auto& c : cases) {
    treeabs* t = sym("a");
    t->kind = c.from;
    // Converters change the kind in place and hand back the same node, so t remains the one
    // pointer to delete.
    EXPECT_EQ(c.conv(t), t);
    EXPECT_EQ(t->kind, c.to);
    tree_delete(t);
  }
  EXPECT_EQ(zlk_errorflag(), 0);
  // an expression has no address: run-time error, node unchanged
  treeabs* e = tree_add_new(at(0), sym("a"), sym("b"));
  EXPECT_EQ(tree_operandeadr_new(e), e);
  EXPECT_EQ(e->kind, et_add);
  EXPECT_EQ(zlk_errorflag(), 1);
  zlk_seterrorflag(0);
  tree_delete(e);
}

TEST(TreeNode, AssignmentBuilders) {
  treeabs* a1 = tree_assign_new(at(0), num("1"));
  treeabs* a2 = tree_assign_new(at(0), num("2"));
  std::string n1 = lpara_getachar(lpara_gettree(a1->children, 1)->children, 1);
  std::string n2 = lpara_getachar(lpara_gettree(a2->children, 1)->children, 1);
  // names are fresh: "TempOID<k>" then "TempOID<k+1>"
  ASSERT_EQ(n1.rfind("TempOID", 0), 0u);
  EXPECT_EQ(n2, "TempOID" + std::to_string(std::stoi(n1.substr(7)) + 1));
  EXPECT_EQ(lpara_gettree(a1->children, 1)->kind, et_symbole);
  EXPECT_EQ(a1->kind, et_affect);
  tree_delete(a1);
  tree_delete(a2);

  // a session name is also recorded in the calling thread's context
  t_cctx ctx;
  t_cctx* previous = t_cctx::getLocalCctx();
  // ctx lives on this test's stack, so the previous context is put back right after the one call
  // that needs it; the thread must not keep a pointer to ctx past the end of the test.
  t_cctx::setLocalCctx(&ctx);
  treeabs* s1 = tree_assignsession_new(at(0), num("1"));
  t_cctx::setLocalCctx(previous);
  std::string sn = lpara_getachar(lpara_gettree(s1->children, 1)->children, 1);
  EXPECT_EQ(sn.rfind("TempSessionOID", 0), 0u);
  ASSERT_EQ(ctx.getCountSessionObject(), 1);
  EXPECT_EQ(ctx.getSessionObject(0), sn);
  ctx.deleteSessionObjectWholeList();
  tree_delete(s1);

  treeabs* v = tree_affectvar_new(at(0), sym("x"), sym("y"));
  // The target's kind changes from symbole to symbolealiasaffect, while the assigned side is left
  // as it was.
  EXPECT_EQ(tree_dump(v), "affectvar(symbolealiasaffect(\"x\"), symbole(\"y\"))");
  tree_delete(v);
}

// ---------------------------------------------------------------- OpenMath

namespace {

std::string export_tree(const treeabs* t) {
  // A nonzero result means the export succeeded. The helper returns the written elements alone,
  // without the enclosing object.
  return om_written([&](SCSCP_stFileclient** s) { EXPECT_NE(treeabs_export_openmath(nullptr, s, t), 0); });
}

// The tree read back from an object holding the sequence as one application's
// arguments, decoded as a stream receives it.
treeabs* import_object(const std::string& object, int* error) {
  t_omdecoded d(object);
  // Only the first 200 characters are shown, as some inputs hold many thousands of elements.
  EXPECT_TRUE(d.ok()) << object.substr(0, 200);
  // The cursor points into the decoded object, so d has to outlive the import.
  SCSCP_omnode_t* cursor = d.inside();
  return treeabs_import_openmath(nullptr, nullptr, cursor, error);
}
treeabs* import_tree(const std::string& xml, int* error) {
  // The sequence needs one enclosing application, since the import walks along the siblings inside
  // it.
  return import_object("<OMOBJ><OMA>" + xml + "</OMA></OMOBJ>", error);
}

std::string omi(std::initializer_list<long long> values) {
  std::string s;
  for (long long v : values) s += "<OMI>" + std::to_string(v) + "</OMI>";
  return s;
}

// A random tree whose items all travel: trees and the integer-valued tags.
treeabs* random_tree(std::mt19937& g, int depth) {
  std::uniform_int_distribution<int> kind(0, et_last_kind - et_first_kind);
  int k;
  // The range of kinds has gaps, so numbers are drawn again until one is in use.
  do k = et_first_kind + kind(g);
  while (!treeabs_iskind(k));
  // A node has 0 to 3 items while depth remains and at most one at depth 0. There the tag is
  // picked from index 1 upwards, which leaves out ep_tree and ends the recursion.
  int n = depth > 0 ? int(g() % 4) : int(g() % 2);
  const eparaabs tags[] = {ep_tree, ep_int, ep_BOOL, ep_modenum, ep_graph, ep_interpol};
  treeabs* t = nullptr;
  bool block = n > 0 && g() % 2;
  // A block is created with n empty cells that the loop fills in place; a list node starts with no
  // items and gets a new one on each pass.
  if (block) t = treen_new(at(int(g() % 100)), etreeabs(k), n, ep_empty);
  else t = tree_newplist(at(int(g() % 100)), etreeabs(k), nullptr);
  for (int i = 0; i < n; ++i) {
    eparaabs tag = depth > 0 ? tags[g() % 6] : tags[1 + g() % 5];
    paraabs* p = block ? lpara_getitem(t->children, i + 1) : para_new();
    p->tag = tag;
    p->u.raw = 0;
    // About one tree item in five is null, so absent subtrees are transferred too. Modes are kept
    // below NUMINTMOD because the import refuses others.
    if (tag == ep_tree) p->u.tree = g() % 5 ? random_tree(g, depth - 1) : nullptr;
    else if (tag == ep_modenum) p->u.i = int32_t(g() % NUMINTMOD);
    else p->u.i = int32_t(g());
    if (!block) t->children = lpara_add(t->children, p);
  }
  // The shift places the random value in bits 1 and 2, for example 3 becomes 6, so the layout in
  // bit 0 is not disturbed.
  t->flags |= uint8_t(g() % 4) << 1;
  return t;
}

// What must survive the transfer: kinds, the optimiser's flags, items.
void expect_transferred(const treeabs* a, const treeabs* b) {
  ASSERT_EQ(a == nullptr, b == nullptr);
  if (!a) return;
  EXPECT_EQ(a->kind, b->kind);
  EXPECT_EQ(a->flags & (TREE_OPTFLAG1 | TREE_OPTFLAG2), b->flags);  // list layout, bit 0 clear
  EXPECT_EQ(b->size, 48u);
  // Locations do not travel, so an imported node is compared with a default location whose last
  // offset is 0.
  t_tree_loc imported;
  imported.tl_last_offset = 0;
  EXPECT_TRUE(same_loc(b->loc, imported));
  // Equal counts are required before the loop, which walks both chains in step but tests only x
  // for the end.
  ASSERT_EQ(lpara_getcount(a->children), lpara_getcount(b->children));
  for (const lparaabs *x = a->children, *y = b->children; x; x = x->next, y = y->next) {
    ASSERT_EQ(x->item->tag, y->item->tag);
    // A BOOL arrives as 0 or 1 whatever nonzero value was sent: 7 comes back as 1.
    if (x->item->tag == ep_tree) expect_transferred(x->item->u.tree, y->item->u.tree);
    else if (x->item->tag == ep_BOOL) EXPECT_EQ(y->item->u.i, x->item->u.i ? 1 : 0);
    else EXPECT_EQ(x->item->u.i, y->item->u.i);
  }
}

}  // namespace

TEST(TreeOpenMath, NullTreeIsMinusOne) {
  EXPECT_EQ(export_tree(nullptr), omi({-1}));
  // Starts at a value the import does not produce here, so the check for 0 shows that it was
  // written.
  int error = 7;
  EXPECT_EQ(import_tree(omi({-1}), &error), nullptr);
  EXPECT_EQ(error, 0);
}

TEST(TreeOpenMath, FlatForm) {
  treeabs* t = tree_new(at(0), et_cmd, ep_BOOL, 7, ep_modenum, 3, ep_empty);
  t->flags |= TREE_OPTFLAG2;
  // The node's six numbers come first, then a tag and a value for each item. With only
  // TREE_OPTFLAG2 set the fifth number is 1, and the sixth is the count of 2 items. The BOOL 7 is
  // already reduced to 1 on export.
  EXPECT_EQ(export_tree(t), omi({48, et_cmd, 0, 0, 1, 2, ep_BOOL, 1, ep_modenum, 3}));
  int error = 1;
  treeabs* back = import_tree(export_tree(t), &error);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(tree_dump(back), "cmd(true, mode:3)");
  tree_delete(back);
  tree_delete(t);
}

// An item that was never filled has nothing to send: the export reports it
// and fails, the process goes on.
TEST(TreeOpenMath, UnfilledItemIsARunTimeError) {
  treeabs* t = treen_new(at(0), et_add, 1, ep_empty);
  t_omcapture cap;
  t_cctx ctx;
  int done = 1;
  // The context is passed so that the error can be raised and caught. done starts at 1, so the 0
  // below has to come from the failed export.
  EXPECT_TRUE(raises(473, [&] { done = treeabs_export_openmath(&ctx, cap.handle(), t); }));
  EXPECT_EQ(done, 0);
  EXPECT_NE(last_error_text().find("paraabs_export_openmath"), std::string::npos) << last_error_text();
  t->children->item->tag = ep_int;  // filled, so the tree can be freed
  t->children->item->u.i = 0;
  tree_delete(t);
}

TEST(TreeOpenMath, RandomTreesRoundTrip) {
  // The seed is fixed, so a failing tree comes up again at the same step on the next run.
  std::mt19937 g(12345);
  for (int i = 0; i < 200; ++i) {
    treeabs* t = random_tree(g, 4);
    int error = 1;
    treeabs* back = import_tree(export_tree(t), &error);
    EXPECT_EQ(error, 0);
    expect_transferred(t, back);
    // a second transfer of the copy is identical to the first one's form, but for the
    // size words and layout bits of block nodes
    treeabs* again = import_tree(export_tree(back), &error);
    // Both sides are imported copies and thus already in list layout, which is why their exports
    // can be compared word for word while the first export of a block tree cannot.
    EXPECT_EQ(export_tree(again), export_tree(back));
    // the binary encoding carries the same tree
    const std::string bin = om_object([&](SCSCP_stFileclient** s) { treeabs_export_openmath(nullptr, s, t); },
                                      SCSCP_encodingtype_Binary);
    treeabs* frombinary = import_object(bin, &error);
    EXPECT_EQ(error, 0);
    expect_transferred(t, frombinary);
    for (treeabs* x : {t, back, again, frombinary}) tree_delete(x);
    // Stops at the first failing tree, after its copies have been deleted, so one fault does not
    // flood the output.
    if (HasFailure()) break;
  }
}

namespace {

// The modes of the member accesses below a tree, in the order met:
// 'a' address, 'r' read-only address, 'v' value, 'n' borrowed value.
void access_modes(const treeabs* t, std::string& modes);
void access_modes(const lparaabs* l, std::string& modes) {
  for (; l; l = l->next) {
    // Cells without an item are skipped, and so are null trees and null objects further down.
    if (!l->item) continue;
    if (l->item->tag == ep_tree && l->item->u.tree) access_modes(l->item->u.tree, modes);
    if (l->item->tag != ep_stmt || !l->item->u.stmt) continue;
    const t_tree_stmt* s = l->item->u.stmt;
    if (t_tree_stmt_tmpl<t_extract_symbole>::match(*s)) {
      const auto* e = static_cast<const t_extract_symbole*>(s);
      // getval is asked first because getval_nd can remain set after an access has been switched
      // to address mode. The letter is added before the object's list is walked, so an outer
      // access precedes those in its subscripts.
      modes += !e->getval() ? 'a' : e->getval_nd() ? 'n' : 'v';
    }
    access_modes(s->gettree(), modes);
  }
}
void access_modes(const treeabs* t, std::string& modes) {
  if (t) access_modes(t->children, modes);
}

// The value accesses of a tree made borrowed, as the optimiser does.
void borrow_values(treeabs* t) {
  if (!t) return;
  // This leaves the node's kind alone and marks only the statement object, so the borrowed state
  // cannot be seen from the kind.
  if (t->kind == et_extractsymbole_val) tree_extractsymbole_val_nd_new(t);
  for (lparaabs* l = t->children; l; l = l->next) {
    if (!l->item) continue;
    if (l->item->tag == ep_tree) borrow_values(l->item->u.tree);
    // Subscripts live in the object's own list, which the loop over the node's children does not
    // reach, so accesses nested in them are visited here.
    if (l->item->tag == ep_stmt && l->item->u.stmt)
      for (lparaabs* m = l->item->u.stmt->gettree(); m; m = m->next)
        if (m->item && m->item->tag == ep_tree) borrow_values(m->item->u.tree);
  }
}

}  // namespace

// Parsed statements travel: the tree read back is the one sent, with its
// indexing and fields, each access in the mode its node kind gives (a
// borrowed value comes back as a value, copied on use), and its texts, an
// absent one (a constructor's optional type name) staying absent.
TEST(TreeOpenMath, ParsedStatementsRoundTrip) {
  tree_stmt_init();
  // The parser needs a type table. A table made for this test replaces the global one and is freed
  // at the end, and the saved pointer goes back for the tests that follow.
  t_id_vtable* saved = g_zlk_id_vtable;
  g_zlk_id_vtable = nullptr;
  id_vtable_init();
  chaine_vtable_init();
  // One letter is expected for each access, not for each pair of brackets: B[2][3] is a single
  // access with two selectors, so the second text gives "vv". Texts without indexing expect none.
  struct {
    const char* text;
    const char* modes;
  } cases[] = {
      {"A[1] = 2$", "a"},
      {"y = A[i, j+1] + B[2][3]$", "vv"},
      {"y = f(A[k]) + s@f + s@g[2]$", "vvv"},
      {"A[1:2] = B[3]$", "av"},
      {"for k = 1 to 3 { C[k] = C[k] + k$ }$", "av"},
      {"v = 1, 4, 1$ w = vnumR(0, 1)$", ""},
      {"t = \"\"$ u = \"a b\"$", ""},
  };
  for (auto& c : cases)
    for (bool borrowed : {false, true}) {
      zlk_seterrorflag(0);
      sttreeparse p{};
      EXPECT_EQ(tree_parse_text(p, c.text, nullptr), 0) << c.text;
      // Must come before the export and before the modes are read, since both use the changed
      // tree.
      if (borrowed) borrow_values(p.root);
      std::string before, after;
      access_modes(p.root, before);
      int error = 1;
      treeabs* back = import_tree(export_tree(p.root), &error);
      EXPECT_EQ(error, 0) << c.text;
      access_modes(back, after);
      EXPECT_EQ(tree_dump(back), tree_dump(p.root)) << c.text;
      // What is sent and what returns differ when values are borrowed: "A[1:2] = B[3]$" has modes
      // "an" before the export and "av" after the import.
      std::string sent = c.modes;
      if (borrowed)
        for (char& m : sent) m = m == 'v' ? 'n' : m;
      EXPECT_EQ(before, sent) << c.text;
      EXPECT_EQ(after, c.modes) << c.text;
      tree_delete(back);
      // The parsed root belongs to p and is released with it; only the imported copy is deleted
      // directly.
      tree_parse_release(p);
    }
  id_vtable_free(g_zlk_id_vtable);
  g_zlk_id_vtable = saved;
  zlk_seterrorflag(0);
}

// Trees from outside are refused with a numbered error, never by ending the process.
TEST(TreeOpenMath, MalformedInputIsRefused) {
  std::string deep;
  // Each round opens a node whose single item is a tree, and the next round supplies that tree,
  // which gives 20000 levels with no end. The import must give up on depth before its recursion
  // exhausts the stack.
  for (int i = 0; i < 20000; ++i) deep += omi({48, et_cmd, 0, 0, 0, 1, ep_tree});
  // a member access: its class number, then its name and one selector
  tree_stmt_init();
  const long long access = t_tree_stmt_tmpl<t_extract_symbole>::getregisterflag();
  const std::string name = omi({ep_tree, 48, et_symbole, 0, 0, 0, 0});
  const std::string selector = omi({ep_tree, 48, et_liste_borne, 0, 0, 0, 0});
  // Writes a node's six leading numbers, with the item count last, followed by the items as given.
  // The count is separate from the items, so a case can make the two disagree.
  auto node = [&](long long kind, const std::string& items, int count = 1) {
    return omi({48, kind, 0, 0, 0, count}) + items;
  };
  // Reads as: statement tag, class number, two items in the object's list, then the name and one
  // selector.
  const std::string member = omi({ep_stmt, access, 2}) + name + selector;
  {
    // the well-formed one is taken
    int error = 1;
    // This control shows that the access form itself is accepted, so the refusals below come from
    // the one thing each case changes.
    treeabs* t = import_tree(node(et_extractsymbole_val, member), &error);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(tree_dump(t), "extractsymbole_val(stmt{symbole, liste_borne})");
    tree_delete(t);
  }
  // A member access is taken only as the sole item of a node whose kind states a mode, with a
  // symbol for its name and at least one selector that is not null. The other cases break a tag, a
  // kind, a mode number or a count; "truncated", for instance, announces 2 items and supplies one.
  struct {
    const char* what;
    std::string xml;
  } cases[] = {
      {"unknown tag", omi({48, et_cmd, 0, 0, 0, 1, 0x4000000a, 5})},
      {"empty tag", omi({48, et_cmd, 0, 0, 0, 1, ep_empty, 5})},
      {"statement object", omi({48, et_cmd, 0, 0, 0, 1, ep_stmt, et_last_kind + 3, -1})},
      {"member access under another kind", node(et_cmd, member)},
      {"member access of an unmoded node", node(et_extractsymbole, member)},
      {"member access beside another item", node(et_extractsymbole_val, member + omi({ep_int, 1}), 2)},
      {"member access without list", node(et_extractsymbole_val, omi({ep_stmt, access, -1}))},
      {"member access without selector", node(et_extractsymbole_val, omi({ep_stmt, access, 1}) + name)},
      {"member access named by a number",
       node(et_extractsymbole_val, omi({ep_stmt, access, 2, ep_int, 3}) + selector)},
      {"member access with an empty selector",
       node(et_extractsymbole_val, omi({ep_stmt, access, 2}) + name + omi({ep_tree, -1}))},
      {"member access cut short", node(et_extractsymbole_val, omi({ep_stmt, access, 3}) + name + selector)},
      {"object item", omi({48, et_cmd, 0, 0, 0, 1, ep_char, 12})},
      {"modular mode", omi({48, et_setmodenum, 0, 0, 0, 1, ep_modenum, NUMINTMOD})},
      {"negative mode", omi({48, et_setmodenum, 0, 0, 0, 1, ep_modenum, -1})},
      {"mode past the table", omi({48, et_setmodenum, 0, 0, 0, 1, ep_modenum, 99})},
      {"unused kind", omi({48, 0x400001a5, 0, 0, 0, 0})},
      {"kind out of range", omi({48, 0x40000300, 0, 0, 0, 0})},
      {"class number", omi({48, et_last_kind + 1, 0, 0, 0, 0})},
      {"negative count", omi({48, et_cmd, 0, 0, 0, -1})},
      {"truncated", omi({48, et_cmd, 0, 0, 0, 2, ep_int, 5})},
      {"not an integer", "<OMI>48</OMI><OMI>x</OMI>"},
      {"too deep", deep},
  };
  // Without a type table, and with one whose rows hold only the default cells
  // (the flags of an object item come from the peer).
  t_id_vtable* saved = g_zlk_id_vtable;
  for (bool table : {false, true}) {
    // The table is removed in both rounds and built again only in the second, so the first runs
    // with none at all.
    g_zlk_id_vtable = nullptr;
    if (table) id_vtable_init();
    for (auto& c : cases) {
      // Flag, error and captured stderr start afresh for every case, so a case that reports
      // nothing cannot pass on the strength of the one before it.
      zlk_seterrorflag(0);
      int error = 0;
      testing::internal::CaptureStderr();
      EXPECT_EQ(import_tree(c.xml, &error), nullptr) << c.what << table;
      std::string shown = testing::internal::GetCapturedStderr();
      EXPECT_NE(shown.find("arbre syntaxique reçu mal formé ou non pris en charge"), std::string::npos) << shown;
      EXPECT_EQ(error, 1) << c.what << table;
      EXPECT_EQ(zlk_errorflag(), 1) << c.what << table;
    }
    if (table) id_vtable_free(g_zlk_id_vtable);
  }
  g_zlk_id_vtable = saved;
  zlk_seterrorflag(0);
}

// ---------------------------------------------------------------- matching

TEST(TreeMatch, Patterns) {
  // add(a, mul(b, c))
  treeabs* t = tree_add_new(at(0), sym("a"), tree_mul_new(at(0), sym("b"), sym("c")));
  // A pattern lists nodes in pre-order. Kind 0 stands for any kind. A positive second number is
  // the exact item count, with the items' own patterns following; 0 leaves the items unchecked; -1
  // does the same and also captures the node. So {et_add, 3} fails on two operands, while {et_add,
  // 0} matches.
  struct {
    std::vector<t_treeabs_match> pattern;
    bool matches;
    int captures;
  } cases[] = {
      {{{etreeabs(0), 0}}, true, 0},
      {{{et_add, 0}}, true, 0},
      {{{et_mul, 0}}, false, 0},
      {{{et_add, 3}}, false, 0},
      {{{et_add, 2}, {et_symbole, -1}, {et_mul, -1}}, true, 2},
      {{{et_add, 2}, {etreeabs(0), 0}, {et_mul, 2}, {et_symbole, -1}, {et_symbole, -1}}, true, 2},
      {{{et_add, 2}, {et_symbole, -1}, {et_symbole, 0}}, false, 1},
  };
  for (auto& c : cases) {
    // Captures are cleared first because the count below stops at the first null. The last case
    // shows that a failed match may leave captures behind: a is stored before mul is found where a
    // symbol was asked for. Use them only after a true result.
    treeabs* caps[4] = {};
    EXPECT_EQ(treeabs_match(t, c.pattern.data(), caps), c.matches);
    int n = 0;
    while (n < 4 && caps[n]) ++n;
    EXPECT_EQ(n, c.captures);
  }
  treeabs* caps[2] = {};
  treeabs_match(t, std::vector<t_treeabs_match>{{et_add, 2}, {et_symbole, -1}, {et_mul, -1}}.data(), caps);
  // Captured pointers refer to nodes still owned by t, so they are not deleted.
  EXPECT_EQ(caps[0], lpara_gettree(t->children, 1));  // pre-order
  EXPECT_EQ(caps[1], lpara_gettree(t->children, 2));
  tree_delete(t);

  // a string item where a tree is expected fails
  treeabs* s = tree_new(at(0), et_add, ep_tree, sym("a"), ep_char, strdup("b"), ep_empty);
  EXPECT_FALSE(treeabs_match(s, std::vector<t_treeabs_match>{{et_add, 2}, {et_symbole, 0}, {etreeabs(0), 0}}.data(),
                             caps));
  tree_delete(s);
}

// Inconsistent uses of the tree API are internal errors: the process ends.
TEST(TreeDeathTest, InternalErrors) {
  // Each case is a lambda without captures, since only those convert to a plain function pointer.
  struct {
    const char* what;
    void (*run)();
  } cases[] = {
      {"appending to a node of another kind",
       [] { tree_newlisttyped(at(0), et_add, tree_newplist(at(0), et_sub, nullptr), sym("a"), nullptr); }},
      {"deleting an empty item", [] { tree_delete(treen_new(at(0), et_add, 2, ep_empty)); }},
      {"copying an empty item", [] { tree_dup(treen_new(at(0), et_add, 1, ep_empty)); }},
      {"value form of an expression", [] { tree_operandeval_new(tree_add_new(at(0), sym("a"), sym("b"))); }},
      {"unknown tag in a builder", [] { tree_new(at(0), et_add, eparaabs(7), 0, ep_empty); }},
  };
  // EXPECT_EXIT runs the case in a child process, so ending it leaves the test program running.
  // Exit code 1 is required, and the empty pattern accepts any message.
  for (auto& c : cases) EXPECT_EXIT(c.run(), testing::ExitedWithCode(1), "") << c.what;
}

TEST(SharedText, LinesAndReferences) {
  const char* text = "a\nb\n\nc";
  treesharedcode* c = treesharedcode_new(const_cast<char*>("f.t"), text, 6, 0);
  EXPECT_STREQ(c->name, "f.t");
  EXPECT_NE(c->name, static_cast<const char*>("f.t"));  // a copy
  // Lines are counted by their newlines, at offsets 1, 3 and 4 here, so the final "c" with no
  // newline adds none.
  EXPECT_EQ(treesharedcode_countline(c), 3);
  struct {
    int first, last, lines;
  } cases[] = {{0, 5, 3}, {2, 4, 1}, {-1, 1, 0}, {-1, 2, 1}, {3, 100, 2}, {4, 4, 0}};
  for (auto& k : cases) {
    t_tree_loc l = at(0);
    l.tl_first_offset = k.first, l.tl_last_offset = k.last;
    EXPECT_EQ(treesharedcode_countline(c, &l), k.lines) << k.first << ".." << k.last;
  }
  // Creation already counts as one reference, so this makes two and the first detach returns to
  // one. After the second detach c must not be read.
  treesharedcode_attach(c);
  treesharedcode_detach(c);
  EXPECT_EQ(c->references, 1);
  treesharedcode_detach(c);  // the last one frees it (the text is not owned)
}
