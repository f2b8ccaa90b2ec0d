// Small node makers for the grammar's actions, kept out of the generated parser so
// that its actions stay short.
#pragma once
#include <initializer_list>
#include "language/treeabs.h"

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
// A node in block layout.
treeabs* gnode(const t_tree_loc& loc, etreeabs kind, std::initializer_list<t_gitem> items);
// A node in list layout.
treeabs* glnode(const t_tree_loc& loc, etreeabs kind, std::initializer_list<t_gitem> items);
// Appends trees to a list-layout node of the kind (made when list is null); the node
// takes the location.
treeabs* gappend(const t_tree_loc& loc, etreeabs kind, treeabs* list, std::initializer_list<treeabs*> trees);
// A pair {a, b} turned into a truncation element: {variable, integer order}.
treeabs* gtroncvar(treeabs* pair);
// The value of a one-expression slot that already holds one: reported, the new one freed.
treeabs* gsecond_expression(sttreeparse* parse, treeabs* first, treeabs* second, const t_tree_loc& loc);
// Block comments: push the pending comment on block entry, restore it at the end.
void gblock_enter(sttreeparse* parse);
treeabs* gblock_leave(sttreeparse* parse, const t_tree_loc& loc, treeabs* statements);
// A naftab node: the eight shared arguments (moved out of their temporary list) then
// the extra ones.
treeabs* gnaf(const t_tree_loc& loc, etreeabs kind, treeabs* args, std::initializer_list<treeabs*> extra = {});
