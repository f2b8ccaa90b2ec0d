// Node makers used by the grammar's actions.
#include "language/frontend/treegrammar_build.h"
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include "runtime/console/console.h"
#include "language/frontend/tree_object.h"
#include "language/frontend/treeparse.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"
#include "treeabs_kinds.h"

t_gitem gi_text(char* text) { return t_gitem(ep_char, text); }
// The string object adopts the text it gets, so text that must stay with the caller goes in as a
// copy.
t_gitem gi_textcopy(const char* text) { return t_gitem(ep_char, zlk_strdup(text)); }
t_gitem gi_int(eparaabs tag, int value) {
  // The integer is carried in the pointer itself, not pointed to; glnode_items narrows it back to
  // 32 bits, so -1 comes out as -1.
  return t_gitem(tag, reinterpret_cast<void*>(static_cast<intptr_t>(value)));
}

treeabs* gnode0(const t_tree_loc& loc, etreeabs kind) { return tree_newplist(loc, kind, nullptr); }

// Splits the items into the parallel tag and value arrays that treen_new2 takes; n must not exceed
// 16, their fixed size.
treeabs* gnode_items(const t_tree_loc& loc, etreeabs kind, const t_gitem* items, int n) {
  eparaabs tags[16];
  void* values[16];
  for (int i = 0; i < n; ++i) {
    tags[i] = items[i].tag;
    values[i] = items[i].value;
  }
  return treen_new2(loc, kind, n, tags, values);
}

treeabs* glnode_items(const t_tree_loc& loc, etreeabs kind, const t_gitem* items, int n) {
  treeabs* t = tree_newplist(loc, kind, nullptr);
  if (!t) return nullptr;
  for (int i = 0; i < n; ++i) {
    const t_gitem& g = items[i];
    paraabs* p = para_new();
    if (!p) continue;
    switch (g.tag) {
      case ep_tree: p->tag = ep_tree, p->u.tree = static_cast<treeabs*>(g.value); break;
      case ep_char: p->tag = ep_char, p->u.obj = tree_object_newtext(static_cast<char*>(g.value)); break;
      // The raw member is zeroed before i is set; in the reverse order the clearing would wipe the
      // value.
      default: p->tag = g.tag, p->u.raw = 0, p->u.i = int32_t(reinterpret_cast<intptr_t>(g.value));
    }
    lparaabs* r = lpara_add(t->children, p);
    // A null result leaves the children gathered so far in place.
    if (r) t->children = r;
  }
  return t;
}

// As tree_newlisttyped, null trees are not appended.
treeabs* gappend_items(const t_tree_loc& loc, etreeabs kind, treeabs* list, treeabs* const* trees, int n) {
  list = tree_newlisttypedn(loc, kind, list, 0);
  if (!list) return list;
  // a row of a literal grows one element at a time: the list's end is kept
  for (int i = 0; i < n; ++i)
    if (trees[i]) tree_appendtree(list, trees[i]);
  return list;
}

// Rewrites the pair in place: child 1 becomes an et_var node over the address form of a, child 2
// an et_check_entier node over b. Positions count from 1, and an absent operand lends no location,
// so the pair's own is used.
treeabs* gtroncvar(treeabs* pair) {
  if (!pair) return pair;
  tree_preparetoappend(pair);
  pair->kind = et_troncvar;
  treeabs* a = lpara_gettree(pair->children, 1);
  treeabs* b = lpara_gettree(pair->children, 2);
  lpara_settree(pair->children, 1, gnode(a ? a->loc : pair->loc, et_var, tree_operandeadr_new(a)));
  lpara_settree(pair->children, 2, gnode(b ? b->loc : pair->loc, et_check_entier, b));
  return pair;
}

treeabs* gsecond_expression(sttreeparse* parse, treeabs* first, treeabs* second, const t_tree_loc& loc) {
  zlk_parserror(nullptr, parse->code, &loc, "parse error");
  tree_delete(second);
  return first;
}

void gblock_enter(sttreeparse* parse) {
  ++parse->blockdepth;
  // Taking the pending comment also clears it, so the block starts with none; the push is made
  // without testing for one, to match the pop in gblock_leave.
  parse->savedcomments = lpara_addfirsttree(parse->savedcomments, treeyylex_get_commentaire(parse));
  setprompt_bloc(parse->blockdepth);
}

treeabs* gblock_leave(sttreeparse* parse, const t_tree_loc& loc, treeabs* statements) {
  --parse->blockdepth;
  // Must come before the saved comment is put back, which overwrites the pending slot.
  treeabs* trailing = treeyylex_get_commentaire(parse);
  treeabs* saved = nullptr;
  if (parse->savedcomments) {
    saved = parse->savedcomments->item ? parse->savedcomments->item->u.tree : nullptr;
    parse->savedcomments = lpara_removefirst(parse->savedcomments);
  }
  treeyylex_set_commentaire(parse, saved);
  setprompt_bloc(parse->blockdepth);
  if (!trailing) return statements;
  return tree_newlist(loc, statements, trailing, nullptr);
}

// At most eight children are taken from args, which leaves room for eight extras in the arrays.
// With eight arguments and two extras, the extras land at indexes 8 and 9 and n is 10.
treeabs* gnaf_items(const t_tree_loc& loc, etreeabs kind, treeabs* args, treeabs* const* extra, int next) {
  eparaabs tags[16];
  void* values[16];
  int n = 0;
  for (lparaabs* c = args ? args->children : nullptr; c && n < 8; c = c->next) {
    tags[n] = ep_tree;
    values[n++] = c->item->u.tree;
    c->item->u.tree = nullptr;  // moved
  }
  // The moved trees were nulled in their items, so this frees the list without them; a child past
  // the eighth is still attached and goes with it.
  tree_delete(args);
  for (int i = 0; i < next; ++i) tags[n] = ep_tree, values[n++] = extra[i];
  return treen_new2(loc, kind, n, tags, values);
}

treeabs* gstatements_add(const t_tree_loc& loc, treeabs* list, treeabs* comment, treeabs* statement) {
  if (!list) list = tree_newplist(loc, et_lpara_int, nullptr);
  if (!list) return nullptr;
  list->loc = loc;
  // The comment is put in front first, then the statement: adding c1, s1 and then s2 gives s2, s1,
  // c1, which gstatements_done turns into c1, s1, s2.
  for (treeabs* t : {comment, statement}) {
    if (!t) continue;
    lparaabs* r = lpara_addfirsttree(list->children, t);
    if (r) list->children = r;
  }
  return list;
}

// Relinks the existing cells without allocating. A second call would reverse the list again, so it
// is run once, after the last item.
treeabs* glist_inorder(treeabs* list) {
  if (!list) return list;
  lparaabs* reversed = nullptr;
  for (lparaabs* c = list->children; c;) {
    lparaabs* next = c->next;
    c->next = reversed;
    reversed = c;
    c = next;
  }
  list->children = reversed;
  return list;
}

treeabs* gstatements_done(treeabs* list) { return glist_inorder(list); }

treeabs* gprepend(const t_tree_loc& loc, etreeabs kind, treeabs* list, treeabs* tree) {
  list = tree_newlisttypedn(loc, kind, list, 0);
  // A null tree still yields the list node, possibly an empty one.
  if (!list || !tree) return list;
  lparaabs* r = lpara_addfirsttree(list->children, tree);
  if (r) list->children = r;
  return list;
}
