// Tree visitors and the pre-order pattern matcher.
#pragma once
#include "language/frontend/tree_stmt.h"
#include "language/frontend/treeabs.h"
#include "runtime/errors/errors.h"

// One record of a pre-order pattern: a node kind (0 for any kind) and a child count
// (-1 captures the node, 0 does not look at its children).
struct t_treeabs_match {
  etreeabs kind;
  int32_t count;
};

// Works on local copies of both pointers, so the caller's own pattern and captures do not move.
// captures needs room for one node per record whose count is -1.
bool treeabs_match(treeabs* tree, const t_treeabs_match* pattern, treeabs** captures);
// Advances both references past what it has consumed, which lets nested children share one flat
// array. A record of count 2 followed by two records {0, -1} takes a node with two tree children
// and captures both. After a false result, slots filled before the mismatch keep their nodes.
bool treeabs_match_an(treeabs* node, const t_treeabs_match*& pattern, treeabs**& captures);

// Holds no state. The versions with a T compare class numbers, so tree_stmt_init must have run;
// until then the number of each class is still -1 and classes cannot be told apart.
class t_tree_visitor {
 public:
  t_tree_visitor() {}

  static treeabs* match(const paraabs& item, etreeabs kind) {
    if (item.tag == ep_tree && item.u.tree && item.u.tree->kind == kind) return item.u.tree;
    return nullptr;
  }

  // Goes one level down from the first item. The list must not be empty and its first cell must
  // have an item.
  static lparaabs* get_first(lparaabs* list) {
    paraabs* p = list->item;
    if (p->tag == ep_tree) return p->u.tree ? p->u.tree->children : nullptr;
    if (p->tag == ep_stmt) return p->u.stmt ? p->u.stmt->gettree() : nullptr;
    zlk_iceerror(1017, "t_tree_visitor::get_first", int(p->tag));
  }

  template <class T>
  static bool match(const paraabs& item) {
    return item.tag == ep_stmt && item.u.stmt && t_tree_stmt_tmpl<T>::match(*item.u.stmt);
  }
  template <class T>
  static T& get(paraabs& item) {
    // The cast is unchecked, so match<T> must have accepted the item first.
    return *static_cast<T*>(item.u.stmt);
  }
  template <class T>
  static T& get(lparaabs*& cell) {
    return *static_cast<T*>(cell->item->u.stmt);
  }
  // Hands back the cell and not the item, so a caller can look for the next match from
  // found->next. found ends null when nothing matches.
  template <class T>
  static void match_first(lparaabs* from, lparaabs*& found) {
    for (found = from; found; found = found->next)
      if (found->item && match<T>(*found->item)) return;
  }
  template <class T>
  static bool match_any_children(treeabs* node, etreeabs kind) {
    if (!node || node->kind != kind) return false;
    for (lparaabs* c = node->children; c; c = c->next)
      if (c->item && match<T>(*c->item)) return true;
    return false;
  }
  template <class T>
  static bool match_any_children(lparaabs* cell, etreeabs kind) {
    // Looks into this one cell and not into the cells after it.
    if (!cell || !cell->item || cell->item->tag != ep_tree) return false;
    return match_any_children<T>(cell->item->u.tree, kind);
  }
  template <class T>
  static void match_first_children(treeabs* node, lparaabs*& found) {
    match_first<T>(node ? node->children : nullptr, found);
  }
  template <class T>
  static void match_first_children(lparaabs* cell, lparaabs*& found) {
    // Cleared here because the inner call is skipped when the cell holds no tree, and found would
    // then keep its old value.
    found = nullptr;
    if (cell && cell->item && cell->item->tag == ep_tree && cell->item->u.tree)
      match_first_children<T>(cell->item->u.tree, found);
  }
};

// Calls v.visit(paraabs&) on each item of the list, in order, skipping cells without item.
template <class V>
void tree_visitor_accept_replace(lparaabs* list, V& v) {
  // next is read after the visit, so a visitor may change the item in place but must not free its
  // cell.
  for (; list; list = list->next)
    if (list->item) v.visit(*list->item);
}
template <class V>
void tree_visitor_accept_replace(treeabs* node, V& v) {
  if (node) tree_visitor_accept_replace(node->children, v);
}
template <class V>
void tree_visitor_accept_replace(t_tree_stmt* stmt, V& v) {
  if (stmt) tree_visitor_accept_replace(stmt->gettree(), v);
}

// Calls v.visit(lparaabs*&) on the head link and then on each cell's next link, so
// that the visitor may unlink, insert or move cells behind the point it is given.
template <class V>
void tree_visitor_accept_move_links(lparaabs*& head, V& v) {
  // An empty list gets no visit, so a visitor cannot put in a first cell through this walk.
  if (!head) return;
  v.visit(head);
  // The links are read again after each visit, so the walk follows them as the visitor left them.
  for (lparaabs* c = head; c && c->next; c = c->next) v.visit(c->next);
}
template <class V>
void tree_visitor_accept_move(treeabs* node, V& v) {
  if (node && node->children) tree_visitor_accept_move_links(node->children, v);
}
template <class V>
void tree_visitor_accept_move(t_tree_stmt* stmt, V& v) {
  // gettree_ref gives the head link itself, so a visitor that replaces the first cell updates the
  // statement.
  if (stmt && stmt->gettree()) tree_visitor_accept_move_links(stmt->gettree_ref(), v);
}

template <class V>
void tree_visitor_accept_allchildren(paraabs& item, V& v) {
  if (item.tag == ep_tree) tree_visitor_accept_replace(item.u.tree, v);
  else if (item.tag == ep_stmt) tree_visitor_accept_replace(item.u.stmt, v);
}
// Unlike the overload for an item, this one walks links, so V needs visit(lparaabs*&) here and
// visit(paraabs&) there.
template <class V>
void tree_visitor_accept_allchildren(lparaabs* cell, V& v) {
  if (!cell || !cell->item) return;
  if (cell->item->tag == ep_tree) tree_visitor_accept_move(cell->item->u.tree, v);
  else if (cell->item->tag == ep_stmt) tree_visitor_accept_move(cell->item->u.stmt, v);
}
