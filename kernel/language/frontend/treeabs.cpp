// Child lists, child items, generic node builders, copy and deletion of syntax trees.
#include "language/frontend/treeabs.h"
#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include "language/frontend/tree_object.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"
#include "treeabs_kinds.h"

// Builds, edits, copies and frees syntax trees, whose nodes come in two layouts. In the list
// layout each cell and item is its own allocation; in the block layout, marked by TREE_BLOCK, the
// node, its cells and its items share one. Deletion and copying choose their path by that flag,
// and tree_preparetoappend turns a block into a list before it can grow. An item's tag decides
// whether its payload is owned and how it is released. Appending keeps a per-thread note of the
// last grown list, which must be dropped when its node or tail cell is freed.
bool treeabs_iskind(int32_t kind) {
  // Tested ahead of the range, so this kind is accepted wherever its number lies.
  if (kind == et_lpara_int) return true;
  if (kind < et_first_kind || kind > et_last_kind) return false;
  // The range has holes, so being between the first and last kind is not enough.
  for (int32_t unused : et_unused_kinds)
    if (kind == unused) return false;
  return true;
}

// ---------------------------------------------------------------- items

paraabs* para_new() {
  paraabs* p = static_cast<paraabs*>(zlk_malloc(sizeof(paraabs)));
  p->tag = ep_empty;
  p->u.raw = 0;
  return p;
}

void paran_new(int count, paraabs* items) {
  for (int i = 0; i < count; ++i) {
    items[i].tag = ep_empty;
    items[i].u.raw = 0;
  }
}

// Releases what the item owns but not the item itself, which may lie inside a block. Tag and
// pointer stay as they were, so the caller must overwrite or free the item next.
void paran_delete(paraabs* item) {
  switch (item->tag) {
    case ep_tree: tree_delete(item->u.tree); break;
    case ep_stmt: tree_stmt_delete(item->u.stmt); break;
    case ep_char:
    case ep_opaque:
    case ep_moveableopaque: tree_object_delete(item->u.obj); break;
    // These tags keep their value in the item itself, so there is nothing to release.
    case ep_BOOL:
    case ep_int:
    case ep_modenum:
    case ep_graph:
    case ep_interpol: break;
    // ep_empty lands here too, so an item must be filled before it is deleted.
    default: zlk_iceerror(1017, "paran_delete", int(item->tag));
  }
}

// Trees, statements and objects are duplicated in depth, so the copy shares no owned payload with
// its source. dest is overwritten without releasing what it held.
static void paran_dup1(paraabs* dest, const paraabs* src) {
  dest->tag = src->tag;
  switch (src->tag) {
    case ep_tree: dest->u.tree = tree_dup(src->u.tree); break;
    case ep_stmt: dest->u.stmt = tree_stmt_copy(src->u.stmt); break;
    case ep_char:
    case ep_opaque:
    case ep_moveableopaque: dest->u.obj = tree_object_copy(src->u.obj); break;
    case ep_BOOL:
    case ep_int:
    case ep_modenum:
    case ep_graph:
    case ep_interpol: dest->u.raw = src->u.raw; break;
    default: zlk_iceerror(1017, "paran_dup", int(src->tag));
  }
}

void paran_dup(paraabs* dest, const paraabs* source, int count) {
  for (int i = 0; i < count; ++i) paran_dup1(dest + i, source + i);
}

// For items allocated by para_new. An item of a block node must go through paran_delete alone,
// since its address is not one that free can take.
void para_delete(paraabs* item) {
  if (!item) return;
  paran_delete(item);
  free(item);
}

paraabs* para_dup(const paraabs* item) {
  paraabs* p = para_new();
  if (p) paran_dup1(p, item);
  return p;
}

// Changes the item in place, so the cell and its links stay valid in both layouts. stmt must not
// be part of the old payload, which is deleted first.
void para_replacestmt(paraabs* item, t_tree_stmt* stmt) {
  paran_delete(item);
  item->tag = ep_stmt;
  item->u.stmt = stmt;
}

// ---------------------------------------------------------------- lists

lparaabs* lpara_new() {
  lparaabs* l = static_cast<lparaabs*>(zlk_malloc(sizeof(lparaabs)));
  l->item = nullptr;
  l->next = nullptr;
  return l;
}

// Walks to the end for each call and returns the head. A null result means no cell could be made
// and list is unchanged, so callers should not store the result over their head unseen.
lparaabs* lpara_add(lparaabs* list, paraabs* item) {
  lparaabs* cell = lpara_new();
  if (!cell) return nullptr;
  cell->item = item;
  // With an empty list the new cell is the head, which is why the result must be stored.
  if (!list) return cell;
  lparaabs* last = list;
  while (last->next) last = last->next;
  last->next = cell;
  return list;
}

lparaabs* lpara_addfirst(lparaabs* list, paraabs* item) {
  lparaabs* cell = lpara_new();
  if (!cell) return nullptr;
  cell->item = item;
  cell->next = list;
  return cell;
}

static paraabs* item_of(eparaabs tag, uint64_t raw) {
  paraabs* p = para_new();
  if (p) {
    p->tag = tag;
    p->u.raw = raw;
  }
  return p;
}
static paraabs* item_tree(treeabs* t) {
  paraabs* p = para_new();
  if (p) {
    p->tag = ep_tree;
    p->u.tree = t;
  }
  return p;
}
static paraabs* item_obj(eparaabs tag, t_idcommon* o) {
  paraabs* p = para_new();
  if (p) {
    p->tag = tag;
    p->u.obj = o;
  }
  return p;
}
static paraabs* item_int(eparaabs tag, int32_t v) {
  // Clearing the whole payload before the 32-bit write leaves no stray bytes, which matters
  // because copies take u.raw.
  paraabs* p = item_of(tag, 0);
  if (p) p->u.i = v;
  return p;
}

lparaabs* lpara_addtree(lparaabs* list, treeabs* tree) { return lpara_add(list, item_tree(tree)); }
lparaabs* lpara_addfirsttree(lparaabs* list, treeabs* tree) {
  return lpara_addfirst(list, item_tree(tree));
}
lparaabs* lpara_addstmt(lparaabs* list, t_tree_stmt* stmt) {
  paraabs* p = para_new();
  if (p) {
    p->tag = ep_stmt;
    p->u.stmt = stmt;
  }
  return lpara_add(list, p);
}
// text is adopted by the new string value, so it must come from malloc and the caller must not
// free it.
lparaabs* lpara_addchar(lparaabs* list, char* text) {
  return lpara_add(list, item_obj(ep_char, tree_object_newtext(text)));
}
lparaabs* lpara_addfirstchar(lparaabs* list, char* text) {
  return lpara_addfirst(list, item_obj(ep_char, tree_object_newtext(text)));
}
lparaabs* lpara_addopaque(lparaabs* list, t_idcommon* obj) {
  // Opaque objects are tagged ep_char here, in lpara_setopaque and in fill_item, so a search for
  // ep_opaque does not find them.
  return lpara_add(list, item_obj(ep_char, obj));
}
lparaabs* lpara_addmoveableopaque(lparaabs* list, t_idcommon* obj) {
  return lpara_add(list, item_obj(ep_moveableopaque, obj));
}
lparaabs* lpara_addint(lparaabs* list, int32_t v) { return lpara_add(list, item_int(ep_int, v)); }
lparaabs* lpara_addBOOL(lparaabs* list, int32_t v) { return lpara_add(list, item_int(ep_BOOL, v)); }
lparaabs* lpara_addmodenum(lparaabs* list, int32_t v) {
  return lpara_add(list, item_int(ep_modenum, v));
}
lparaabs* lpara_addgraph(lparaabs* list, int32_t v) { return lpara_add(list, item_int(ep_graph, v)); }
lparaabs* lpara_addinterpol(lparaabs* list, int32_t v) {
  return lpara_add(list, item_int(ep_interpol, v));
}

// The setters without an index write into the first cell's item, which must exist. They do not
// release the old payload, so they suit fresh items, such as those of tree_dup_childempty, or
// items whose payload has moved elsewhere.
static void set_first(lparaabs* list, eparaabs tag, uint64_t raw) {
  list->item->tag = tag;
  list->item->u.raw = raw;
}
void lpara_settree(lparaabs* list, treeabs* tree) {
  list->item->tag = ep_tree;
  list->item->u.tree = tree;
}
void lpara_setstmt(lparaabs* list, t_tree_stmt* stmt) {
  list->item->tag = ep_stmt;
  list->item->u.stmt = stmt;
}
void lpara_setchar(lparaabs* list, char* text) {
  list->item->tag = ep_char;
  list->item->u.obj = tree_object_newtext(text);
}
void lpara_setopaque(lparaabs* list, t_idcommon* obj) {
  list->item->tag = ep_char;
  list->item->u.obj = obj;
}
void lpara_setmoveableopaque(lparaabs* list, t_idcommon* obj) {
  list->item->tag = ep_moveableopaque;
  list->item->u.obj = obj;
}
void lpara_setint(lparaabs* list, int32_t v) { set_first(list, ep_int, 0), list->item->u.i = v; }
void lpara_setBOOL(lparaabs* list, int32_t v) { set_first(list, ep_BOOL, 0), list->item->u.i = v; }
void lpara_setmodenum(lparaabs* list, int32_t v) {
  set_first(list, ep_modenum, 0), list->item->u.i = v;
}
void lpara_setgraph(lparaabs* list, int32_t v) { set_first(list, ep_graph, 0), list->item->u.i = v; }
void lpara_setinterpol(lparaabs* list, int32_t v) {
  set_first(list, ep_interpol, 0), list->item->u.i = v;
}

// Positions count from 1. For n = 3 the loop steps twice and stops on the third cell; a position
// below 1 or past the end gives null.
static lparaabs* cell_at(const lparaabs* list, int n) {
  if (n < 1) return nullptr;
  while (list && --n > 0) list = list->next;
  return const_cast<lparaabs*>(list);
}

void lpara_settree(lparaabs* list, int n, treeabs* tree) {
  lparaabs* c = cell_at(list, n);
  // Writes the pointer and leaves the tag, so the item must already be a tree item. The old tree
  // is not deleted, which lets a caller wrap it in a new node.
  if (c && c->item) c->item->u.tree = tree;
}
paraabs* lpara_getitem(const lparaabs* list, int n) {
  lparaabs* c = cell_at(list, n);
  return c ? c->item : nullptr;
}
// The old item is not freed; a caller that still needs to release it must fetch it first.
void lpara_setitem(lparaabs* list, int n, paraabs* item) {
  lparaabs* c = cell_at(list, n);
  if (c) c->item = item;
}
// This getter and those below check neither the position nor the tag: the item must exist and hold
// the type asked for.
treeabs* lpara_gettree(const lparaabs* list, int n) { return lpara_getitem(list, n)->u.tree; }
t_idcommon* lpara_getopaque(const lparaabs* list, int n) { return lpara_getitem(list, n)->u.obj; }
int32_t lpara_getint(const lparaabs* list, int n) { return lpara_getitem(list, n)->u.i; }
int32_t lpara_getBOOL(const lparaabs* list, int n) { return lpara_getitem(list, n)->u.i; }
int32_t lpara_getmodenum(const lparaabs* list, int n) { return lpara_getitem(list, n)->u.i; }
int32_t lpara_getgraph(const lparaabs* list, int n) { return lpara_getitem(list, n)->u.i; }
int32_t lpara_getinterpol(const lparaabs* list, int n) { return lpara_getitem(list, n)->u.i; }
// The text belongs to the string value in the tree, so writing to it changes the tree.
char* lpara_getachar(const lparaabs* list, int n) {
  return tree_object_text(lpara_getitem(list, n)->u.obj);
}

int lpara_getcount(const lparaabs* list) {
  int n = 0;
  for (; list; list = list->next) ++n;
  return n;
}

namespace {
// The list that grew last and its last cell, so that a long list grown one
// tree at a time (a sum a + b + c + ..., a row of an array literal) takes
// each in constant time.
thread_local treeabs* s_grown = nullptr;
// Set and cleared together with s_grown. The cell may lag behind the real end, since
// tree_appendtree walks on from it, but it must not outlive its list.
thread_local lparaabs* s_growntail = nullptr;
}  // namespace

// Frees the cell and the item but not the payload, so the caller must have taken the tree or
// object out before.
lparaabs* lpara_removefirst(lparaabs* list) {
  if (!list) return nullptr;
  // This cell may be the remembered tail; the note would point to freed memory after the free
  // below.
  if (list == s_growntail) s_grown = nullptr, s_growntail = nullptr;
  lparaabs* rest = list->next;
  free(list->item);
  free(list);
  return rest;
}

// For the list layout, where cells and items are separate allocations. lparan_delete is the
// counterpart for blocks.
void lpara_delete(lparaabs* list) {
  while (list) {
    // Read before the cell is freed.
    lparaabs* next = list->next;
    para_delete(list->item);
    free(list);
    list = next;
  }
}

lparaabs* lpara_dup(const lparaabs* list) {
  lparaabs* head = nullptr;
  // tail points at the link to fill next, so the first cell needs no special case and no copy step
  // walks the list.
  lparaabs** tail = &head;
  for (; list; list = list->next) {
    lparaabs* c = lpara_new();
    if (!c) break;
    c->item = list->item ? para_dup(list->item) : nullptr;
    *tail = c;
    tail = &c->next;
  }
  return head;
}

// Gives a list of the same length with empty items, which the caller then fills one by one.
lparaabs* lpara_dup_childempty(const lparaabs* list) {
  lparaabs* head = nullptr;
  lparaabs** tail = &head;
  for (; list; list = list->next) {
    lparaabs* c = lpara_new();
    if (!c) break;
    c->item = para_new();
    *tail = c;
    tail = &c->next;
  }
  return head;
}

void lparan_new(int count, lparaabs* cells) {
  // The items start right behind the last cell: with count 3 they begin at cells + 3. The buffer
  // must have room for count cells and count items.
  paraabs* items = reinterpret_cast<paraabs*>(cells + count);
  paran_new(count, items);
  for (int i = 0; i < count; ++i) {
    cells[i].item = items + i;
    cells[i].next = i + 1 < count ? cells + i + 1 : nullptr;
  }
}

// Releases payloads alone; cells and items go when tree_delete frees the node that contains them.
void lparan_delete(lparaabs* list) {
  for (; list; list = list->next)
    if (list->item) paran_delete(list->item);
}

void lparan_dup(lparaabs* dest, const lparaabs* source, int count) {
  // Stops at the shorter of the two lists. The cells of dest and their items must already exist,
  // as treen_alloc leaves them.
  for (int i = 0; i < count && dest && source; ++i, dest = dest->next, source = source->next)
    paran_dup1(dest->item, source->item);
}

// ---------------------------------------------------------------- nodes

treeabs* tree_newplist(t_tree_loc loc, etreeabs kind, lparaabs* list) {
  treeabs* t = static_cast<treeabs*>(zlk_malloc(sizeof(treeabs)));
  t->size = TREE_LISTSIZE;
  t->children = list;
  t->loc = loc;
  t->kind = kind;
  t->flags = 0;
  return t;
}

treeabs* tree_newpdata(t_tree_loc loc, etreeabs kind, paraabs* item) {
  return tree_newplist(loc, kind, lpara_add(nullptr, item));
}

// Fills one item from a (tag, value) pair; false for a tag that no builder takes.
static bool fill_item(paraabs* p, eparaabs tag, void* value) {
  switch (tag) {
    case ep_tree: p->tag = ep_tree, p->u.tree = static_cast<treeabs*>(value); return true;
    case ep_stmt: p->tag = ep_stmt, p->u.stmt = static_cast<t_tree_stmt*>(value); return true;
    case ep_char:
      p->tag = ep_char, p->u.obj = tree_object_newtext(static_cast<char*>(value));
      return true;
    case ep_opaque: p->tag = ep_char, p->u.obj = static_cast<t_idcommon*>(value); return true;
    case ep_moveableopaque:
      p->tag = ep_moveableopaque, p->u.obj = static_cast<t_idcommon*>(value);
      return true;
    case ep_BOOL:
    case ep_int:
    case ep_modenum:
    case ep_graph:
    case ep_interpol:
      // Integers travel as pointers: read_value widens -5 through intptr_t and the cast here
      // brings -5 back.
      p->tag = tag, p->u.raw = 0, p->u.i = int32_t(reinterpret_cast<intptr_t>(value));
      return true;
    default: return false;
  }
}

// Reads the value of a variadic pair with the type its tag gives.
static void* read_value(eparaabs tag, va_list& ap) {
  switch (tag) {
    case ep_BOOL:
    case ep_int:
    case ep_modenum:
    case ep_graph:
    // Integers are passed as int and must be read as int; reading them as a pointer would also
    // spoil the position of the pairs that follow.
    case ep_interpol: return reinterpret_cast<void*>(intptr_t(va_arg(ap, int)));
    default: return va_arg(ap, void*);
  }
}

// Takes pairs of tag and value up to an ep_empty tag, without which the loop would read past the
// arguments. The result has the list layout and can be appended to directly.
treeabs* tree_new(t_tree_loc loc, int32_t kind, ...) {
  treeabs* t = tree_newplist(loc, static_cast<etreeabs>(kind), nullptr);
  if (!t) return nullptr;
  va_list ap;
  va_start(ap, kind);
  for (;;) {
    eparaabs tag = static_cast<eparaabs>(va_arg(ap, unsigned));
    if (tag == ep_empty) break;
    void* v = read_value(tag, ap);
    paraabs* p = para_new();
    if (p && !fill_item(p, tag, v)) zlk_iceerror(1020, "tree_new", int(tag));
    t->children = lpara_add(t->children, p);
  }
  va_end(ap);
  return t;
}

static treeabs* treen_alloc(t_tree_loc loc, etreeabs kind, int count) {
  // A block has at least one cell, so a count of 0 gives a node with one empty item.
  if (count < 1) count = 1;
  uint64_t size = treen_size(count);
  treeabs* t = static_cast<treeabs*>(zlk_malloc(size));
  // Records the full block size, where list nodes carry TREE_LISTSIZE.
  t->size = size;
  t->kind = kind;
  t->flags = TREE_BLOCK;
  t->loc = loc;
  // cells start after the 80-byte head; items follow the cells
  t->children = reinterpret_cast<lparaabs*>(reinterpret_cast<char*>(t) + 80);
  // Links the cells and marks the items empty, so the builders can fill them by walking the list.
  lparan_new(count, t->children);
  return t;
}

treeabs* treen_new(t_tree_loc loc, etreeabs kind, int count, ...) {
  treeabs* t = treen_alloc(loc, kind, count);
  if (!t) return nullptr;
  va_list ap;
  va_start(ap, count);
  lparaabs* c = t->children;
  // Stops after count pairs, so a closing ep_empty is read just when fewer pairs are given; the
  // cells left over then stay empty.
  for (int i = 0; i < count; ++i, c = c->next) {
    eparaabs tag = static_cast<eparaabs>(va_arg(ap, unsigned));
    if (tag == ep_empty) break;
    void* v = read_value(tag, ap);
    if (!fill_item(c->item, tag, v)) zlk_iceerror(1020, "treen_new", int(tag));
  }
  va_end(ap);
  return t;
}

// Same result as treen_new from two arrays, which must each hold at least count entries; no
// closing tag is looked for.
treeabs* treen_new2(t_tree_loc loc, etreeabs kind, int count, const eparaabs* tags,
                    void* const* values) {
  treeabs* t = treen_alloc(loc, kind, count);
  if (!t) return nullptr;
  lparaabs* c = t->children;
  for (int i = 0; i < count; ++i, c = c->next)
    if (!fill_item(c->item, tags[i], values[i])) zlk_iceerror(1020, "treen_new2", int(tags[i]));
  return t;
}

#define TREEN_PAIRS3 eparaabs t1, void* v1, eparaabs t2, void* v2, eparaabs t3, void* v3
// The fixed-size builders gather their pairs into arrays for treen_new2. n may be smaller than the
// number of pairs but not larger, or the arrays would be read past their end. Integer values must
// arrive as pointers, in the form fill_item turns back.
treeabs* treen_new3(t_tree_loc loc, etreeabs k, int n, TREEN_PAIRS3) {
  eparaabs t[] = {t1, t2, t3};
  void* v[] = {v1, v2, v3};
  return treen_new2(loc, k, n, t, v);
}
treeabs* treen_new4(t_tree_loc loc, etreeabs k, int n, TREEN_PAIRS3, eparaabs t4, void* v4) {
  eparaabs t[] = {t1, t2, t3, t4};
  void* v[] = {v1, v2, v3, v4};
  return treen_new2(loc, k, n, t, v);
}
treeabs* treen_new5(t_tree_loc loc, etreeabs k, int n, TREEN_PAIRS3, eparaabs t4, void* v4,
                    eparaabs t5, void* v5) {
  eparaabs t[] = {t1, t2, t3, t4, t5};
  void* v[] = {v1, v2, v3, v4, v5};
  return treen_new2(loc, k, n, t, v);
}
treeabs* treen_new6(t_tree_loc loc, etreeabs k, int n, TREEN_PAIRS3, eparaabs t4, void* v4,
                    eparaabs t5, void* v5, eparaabs t6, void* v6) {
  eparaabs t[] = {t1, t2, t3, t4, t5, t6};
  void* v[] = {v1, v2, v3, v4, v5, v6};
  return treen_new2(loc, k, n, t, v);
}
treeabs* treen_new7(t_tree_loc loc, etreeabs k, int n, TREEN_PAIRS3, eparaabs t4, void* v4,
                    eparaabs t5, void* v5, eparaabs t6, void* v6, eparaabs t7, void* v7) {
  eparaabs t[] = {t1, t2, t3, t4, t5, t6, t7};
  void* v[] = {v1, v2, v3, v4, v5, v6, v7};
  return treen_new2(loc, k, n, t, v);
}
treeabs* treen_new8(t_tree_loc loc, etreeabs k, int n, TREEN_PAIRS3, eparaabs t4, void* v4,
                    eparaabs t5, void* v5, eparaabs t6, void* v6, eparaabs t7, void* v7,
                    eparaabs t8, void* v8) {
  eparaabs t[] = {t1, t2, t3, t4, t5, t6, t7, t8};
  void* v[] = {v1, v2, v3, v4, v5, v6, v7, v8};
  return treen_new2(loc, k, n, t, v);
}
treeabs* treen_new9(t_tree_loc loc, etreeabs k, int n, TREEN_PAIRS3, eparaabs t4, void* v4,
                    eparaabs t5, void* v5, eparaabs t6, void* v6, eparaabs t7, void* v7,
                    eparaabs t8, void* v8, eparaabs t9, void* v9) {
  eparaabs t[] = {t1, t2, t3, t4, t5, t6, t7, t8, t9};
  void* v[] = {v1, v2, v3, v4, v5, v6, v7, v8, v9};
  return treen_new2(loc, k, n, t, v);
}
treeabs* treen_new10(t_tree_loc loc, etreeabs k, int n, TREEN_PAIRS3, eparaabs t4, void* v4,
                     eparaabs t5, void* v5, eparaabs t6, void* v6, eparaabs t7, void* v7,
                     eparaabs t8, void* v8, eparaabs t9, void* v9, eparaabs t10, void* v10) {
  eparaabs t[] = {t1, t2, t3, t4, t5, t6, t7, t8, t9, t10};
  void* v[] = {v1, v2, v3, v4, v5, v6, v7, v8, v9, v10};
  return treen_new2(loc, k, n, t, v);
}
treeabs* treen_new11(t_tree_loc loc, etreeabs k, int n, TREEN_PAIRS3, eparaabs t4, void* v4,
                     eparaabs t5, void* v5, eparaabs t6, void* v6, eparaabs t7, void* v7,
                     eparaabs t8, void* v8, eparaabs t9, void* v9, eparaabs t10, void* v10,
                     eparaabs t11, void* v11) {
  eparaabs t[] = {t1, t2, t3, t4, t5, t6, t7, t8, t9, t10, t11};
  void* v[] = {v1, v2, v3, v4, v5, v6, v7, v8, v9, v10, v11};
  return treen_new2(loc, k, n, t, v);
}
// The largest fixed-size form; n may be at most 15 here.
treeabs* treen_new15(t_tree_loc loc, etreeabs k, int n, TREEN_PAIRS3, eparaabs t4, void* v4,
                     eparaabs t5, void* v5, eparaabs t6, void* v6, eparaabs t7, void* v7,
                     eparaabs t8, void* v8, eparaabs t9, void* v9, eparaabs t10, void* v10,
                     eparaabs t11, void* v11, eparaabs t12, void* v12, eparaabs t13, void* v13,
                     eparaabs t14, void* v14, eparaabs t15, void* v15) {
  eparaabs t[] = {t1, t2, t3, t4, t5, t6, t7, t8, t9, t10, t11, t12, t13, t14, t15};
  void* v[] = {v1, v2, v3, v4, v5, v6, v7, v8, v9, v10, v11, v12, v13, v14, v15};
  return treen_new2(loc, k, n, t, v);
}
#undef TREEN_PAIRS3

void tree_preparetoappend(treeabs* node) {
  // Null and list nodes are left alone, so callers can run this before each append.
  if (!node || !(node->flags & TREE_BLOCK)) return;
  lparaabs* head = nullptr;
  lparaabs** tail = &head;
  for (lparaabs* c = node->children; c; c = c->next) {
    lparaabs* n = lpara_new();
    paraabs* p = para_new();
    if (!n || !p) {  // keep what was moved so far; the rest stays in the block
      free(n), free(p);
      break;
    }
    *p = *c->item;  // the payload moves, nothing is duplicated
    n->item = p;
    *tail = n;
    tail = &n->next;
  }
  // The old cells and items stay as unused space inside the node until it is freed. Cell or item
  // pointers fetched before this call no longer reach the node's children.
  node->children = head;
  // From here on tree_delete frees cells and items one by one, which is right for the new ones.
  node->flags &= uint8_t(~TREE_BLOCK);
}

// Appends one tree to a list-layout node.
static void append_tree(treeabs* node, treeabs* t) {
  // The node must have the list layout, which list_start sees to for the builders below.
  lparaabs* r = lpara_addtree(node->children, t);
  if (r) node->children = r;
}

static treeabs* list_start(t_tree_loc loc, etreeabs kind, treeabs* node) {
  // A null node starts a new empty list, so a grammar rule can use one call for the first and the
  // later elements.
  if (!node) return tree_newplist(loc, kind, nullptr);
  // A list grows under its own kind; another kind is an internal error.
  if (node->kind != kind) zlk_iceerror(1, "tree_newlisttyped");
  tree_preparetoappend(node);
  // The span is replaced, so loc should cover the whole list and not just the new element.
  node->loc = loc;
  return node;
}

// The trees end at the first null: the arguments a, null, b append a and leave b out. Use
// tree_newlisttypedn when a tree may be null.
treeabs* tree_newlist(t_tree_loc loc, treeabs* list, ...) {
  treeabs* node = list_start(loc, et_lpara_int, list);
  if (!node) return nullptr;
  va_list ap;
  va_start(ap, list);
  while (treeabs* t = va_arg(ap, treeabs*)) append_tree(node, t);
  va_end(ap);
  return node;
}

treeabs* tree_newlisttyped(t_tree_loc loc, etreeabs kind, treeabs* node, ...) {
  node = list_start(loc, kind, node);
  if (!node) return nullptr;
  va_list ap;
  va_start(ap, node);
  while (treeabs* t = va_arg(ap, treeabs*)) append_tree(node, t);
  va_end(ap);
  return node;
}

treeabs* tree_newlisttypedn(t_tree_loc loc, etreeabs kind, treeabs* node, int n, ...) {
  node = list_start(loc, kind, node);
  if (!node) return nullptr;
  va_list ap;
  va_start(ap, n);
  // The count ends the arguments, so a null tree is appended as an item with no tree instead of
  // closing the list.
  for (int i = 0; i < n; ++i) append_tree(node, va_arg(ap, treeabs*));
  va_end(ap);
  return node;
}

// Appends in constant time while the same node keeps growing. A sum of 1000 terms would cost about
// half a million steps through lpara_add. The node must have the list layout.
void tree_appendtree(treeabs* node, treeabs* t) {
  lparaabs* cell = lpara_addtree(nullptr, t);
  if (!cell) return;
  // For another node than last time the walk starts at its first cell. The note is a starting
  // point and the loop below still looks for the true end.
  lparaabs* tail = node == s_grown && s_growntail ? s_growntail : node->children;
  if (!tail) {
    node->children = cell;
  } else {
    while (tail->next) tail = tail->next;
    tail->next = cell;
  }
  s_grown = node;
  s_growntail = cell;
}

treeabs* tree_appendsum(t_tree_loc loc, treeabs* sum, treeabs* term) {
  // Must come before the append: it replaces the cells of a block node, and a tail taken earlier
  // would belong to the old ones. sum must not be null.
  tree_preparetoappend(sum);
  tree_appendtree(sum, term);
  sum->loc = loc;
  return sum;
}

void tree_delete(treeabs* node) {
  if (!node) return;
  // Besides the dangling tail, a later node could be allocated at this same address and would be
  // taken for the list grown last.
  if (node == s_grown) s_grown = nullptr, s_growntail = nullptr;
  // In a block the cells are part of the node, so just the payloads are released here and the
  // final free takes the rest.
  if (node->flags & TREE_BLOCK)
    lparan_delete(node->children);
  else
    lpara_delete(node->children);
  free(node);
}

treeabs* tree_dup(const treeabs* node) {
  if (!node) return nullptr;
  // A block is copied as a block with the same number of cells, so the copy too needs
  // tree_preparetoappend before it grows.
  if (node->flags & TREE_BLOCK) {
    int n = lpara_getcount(node->children);
    treeabs* t = treen_alloc(node->loc, node->kind, n);
    if (t) lparan_dup(t->children, node->children, n);
    return t;
  }
  treeabs* t = tree_newplist(node->loc, node->kind, nullptr);
  if (!t) return nullptr;
  *t = *node;
  // A node converted from a block still carries its old block size, while the copy is a plain list
  // node.
  t->size = TREE_LISTSIZE;
  // Replaces the pointer taken over by the assignment above; otherwise both nodes would own the
  // same list.
  t->children = lpara_dup(node->children);
  return t;
}

// Copies the node and the number of its children but leaves the items empty. They must be filled
// before the copy is deleted, since paran_delete takes no empty item.
treeabs* tree_dup_childempty(const treeabs* node) {
  if (!node) return nullptr;
  if (node->flags & TREE_BLOCK) return treen_alloc(node->loc, node->kind, lpara_getcount(node->children));
  treeabs* t = tree_newplist(node->loc, node->kind, nullptr);
  if (!t) return nullptr;
  *t = *node;
  t->size = TREE_LISTSIZE;
  t->children = lpara_dup_childempty(node->children);
  return t;
}

// Child n, counted from 1, must exist and hold a tree that is not null.
t_tree_loc tree_getloc(const treeabs* node, int n) { return lpara_gettree(node->children, n)->loc; }
// Points into the child itself, so a write changes its location, and the pointer ends with the
// child.
t_tree_loc* tree_getploc(treeabs* node, int n) { return &lpara_gettree(node->children, n)->loc; }
