// Small node makers for the grammar's actions, kept out of the generated parser so
// that its actions stay short.
#pragma once
#include "language/frontend/treeabs.h"

struct sttreeparse;

// One child item of a node being built.
struct t_gitem {
  eparaabs tag;
  void* value;
  t_gitem(treeabs* t) : tag(ep_tree), value(t) {}  // NOLINT: trees are the usual case
  t_gitem(eparaabs g, void* v) : tag(g), value(v) {}
};
t_gitem gi_text(char* text);  // ep_char: a string object adopting text (may be null)
t_gitem gi_textcopy(const char* text);
t_gitem gi_int(eparaabs tag, int value);

// A node without children (empty child list).
treeabs* gnode0(const t_tree_loc& loc, etreeabs kind);
treeabs* gnode_items(const t_tree_loc& loc, etreeabs kind, const t_gitem* items, int n);
treeabs* glnode_items(const t_tree_loc& loc, etreeabs kind, const t_gitem* items, int n);
treeabs* gappend_items(const t_tree_loc& loc, etreeabs kind, treeabs* list, treeabs* const* trees, int n);

// The makers below are out of line: an array of items built inside the parser's one
// big function would swell its frame and its compile time.

// A node in block layout.
template <class... A>
[[gnu::noinline]] treeabs* gnode(const t_tree_loc& loc, etreeabs kind, A... items) {
  const t_gitem a[] = {t_gitem(items)...};
  return gnode_items(loc, kind, a, int(sizeof...(A)));
}
// A node in list layout.
template <class... A>
[[gnu::noinline]] treeabs* glnode(const t_tree_loc& loc, etreeabs kind, A... items) {
  const t_gitem a[] = {t_gitem(items)...};
  return glnode_items(loc, kind, a, int(sizeof...(A)));
}
// Appends trees to a list-layout node of the kind (made when list is null); the node
// takes the location.
template <class... A>
[[gnu::noinline]] treeabs* gappend(const t_tree_loc& loc, etreeabs kind, treeabs* list, A... trees) {
  treeabs* const a[] = {static_cast<treeabs*>(trees)...};
  return gappend_items(loc, kind, list, a, int(sizeof...(A)));
}
// Puts tree first in a list-layout node of the kind (made when list is null; a
// null tree is not added); the node takes the location. glist_inorder puts a
// list grown so in the order of its items once it is complete.
treeabs* gprepend(const t_tree_loc& loc, etreeabs kind, treeabs* list, treeabs* tree);
treeabs* glist_inorder(treeabs* list);
// Statement lists grow by one statement (after its pending comment, when there is
// one) at a time and may be long: they are built in reverse, one step each, and put
// in order once complete.
treeabs* gstatements_add(const t_tree_loc& loc, treeabs* list, treeabs* comment, treeabs* statement);
treeabs* gstatements_done(treeabs* list);
// A pair {a, b} turned into a truncation element: {variable, integer order}.
treeabs* gtroncvar(treeabs* pair);
// The value of a one-expression slot that already holds one: reported, the new one freed.
treeabs* gsecond_expression(sttreeparse* parse, treeabs* first, treeabs* second, const t_tree_loc& loc);
// Block comments: push the pending comment on block entry, restore it at the end.
void gblock_enter(sttreeparse* parse);
treeabs* gblock_leave(sttreeparse* parse, const t_tree_loc& loc, treeabs* statements);
// A naftab node: the eight shared arguments (moved out of their temporary list) then
// the extra ones.
treeabs* gnaf_items(const t_tree_loc& loc, etreeabs kind, treeabs* args, treeabs* const* extra, int n);
template <class... A>
[[gnu::noinline]] treeabs* gnaf(const t_tree_loc& loc, etreeabs kind, treeabs* args, A... extra) {
  treeabs* const a[] = {nullptr, static_cast<treeabs*>(extra)...};
  return gnaf_items(loc, kind, args, a + 1, int(sizeof...(A)));
}
