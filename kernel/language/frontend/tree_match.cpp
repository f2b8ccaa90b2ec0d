// Pre-order pattern matching of syntax trees.
#include "language/frontend/tree_match.h"

bool treeabs_match(treeabs* tree, const t_treeabs_match* pattern, treeabs** captures) {
  const t_treeabs_match* p = pattern;
  treeabs** c = captures;
  return treeabs_match_an(tree, p, c);
}

bool treeabs_match_an(treeabs* node, const t_treeabs_match*& pattern, treeabs**& captures) {
  // A tree item without a tree matches nothing.
  if (!node) return false;
  const t_treeabs_match r = *pattern;
  if (r.kind != 0 && r.kind != node->kind) return false;
  ++pattern;
  if (r.count == -1) {
    *captures++ = node;
    return true;
  }
  if (r.count == 0) return true;
  lparaabs* list = node->children;
  // A node holding exactly one statement object is matched through the object's list.
  if (list && !list->next && list->item && list->item->tag == ep_stmt && list->item->u.stmt)
    list = list->item->u.stmt->gettree();
  if (lpara_getcount(list) != r.count) return false;
  for (; list; list = list->next) {
    paraabs* p = list->item;
    if (!p || p->tag != ep_tree || !treeabs_match_an(p->u.tree, pattern, captures)) return false;
  }
  return true;
}
