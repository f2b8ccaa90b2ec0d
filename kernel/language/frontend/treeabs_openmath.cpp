// Transfer of syntax trees as a flat sequence of OpenMath integers.
#include "language/frontend/treeabs_openmath.h"
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include "language/frontend/tree_object.h"
#include "language/frontend/tree_stmt.h"
#include "runtime/records/records.h"
#include "runtime/errors/errors.h"
#include "scscp/protocol/scscp_omi.h"
#include "treeabs_kinds.h"

static int put(SCSCP_stFileclient** stream, int v) { return SCSCP_io_writeOMIint(stream, v, nullptr, nullptr); }

int treeabs_export_openmath(t_cctx* cctx, SCSCP_stFileclient** stream, const treeabs* node) {
  if (!node) return put(stream, -1);
  return put(stream, int(node->size)) && put(stream, int(node->kind)) &&
         put(stream, node->flags & TREE_BLOCK ? 1 : 0) && put(stream, node->flags & TREE_OPTFLAG1 ? 1 : 0) &&
         put(stream, node->flags & TREE_OPTFLAG2 ? 1 : 0) && lpara_export_openmath(cctx, stream, node->children);
}

int lpara_export_openmath(t_cctx* cctx, SCSCP_stFileclient** stream, const lparaabs* list) {
  if (!put(stream, lpara_getcount(list))) return 0;
  for (; list; list = list->next)
    if (!paraabs_export_openmath(cctx, stream, list->item)) return 0;
  return 1;
}

int paraabs_export_openmath(t_cctx* cctx, SCSCP_stFileclient** stream, const paraabs* item) {
  if (!item || !put(stream, int(item->tag))) return 0;
  switch (item->tag) {
    case ep_tree: return treeabs_export_openmath(cctx, stream, item->u.tree);
    case ep_stmt: return item->u.stmt ? item->u.stmt->Vexport_openmath(cctx, stream) : 0;
    case ep_char:
    case ep_opaque:
    case ep_moveableopaque:
      // an object taken by the evaluator leaves nothing to send
      if (!item->u.obj) return 0;
      // an absent text (a construct's optional name) is no empty one: it
      // travels as the type number -1 alone
      if (item->tag == ep_char && !tree_object_text(item->u.obj)) return put(stream, -1);
      return put(stream, tree_object_flag(item->u.obj)) && tree_object_export_openmath(cctx, stream, item->u.obj);
    case ep_BOOL: return put(stream, item->u.i ? 1 : 0);
    case ep_int:
    case ep_modenum:
    case ep_graph:
    case ep_interpol: return put(stream, item->u.i);
    default:
      // an item that was never filled has no OpenMath form: the export fails
      zlk_runerror(473, "paraabs_export_openmath");
      return 0;
  }
}

// ---------------------------------------------------------------- import
// The readers below return false on anything malformed, having freed what they built;
// only the public entries report, so one bad sequence gives one message.

// Every item is an integer element.
static bool get(SCSCP_omnode_t*& cursor, int& v) {
  const char* name = SCSCP_omnode_getname(cursor);
  return name && strcmp(name, "OMI") == 0 && SCSCP_xmlnode_readOMIint(&cursor, &v) != 0;
}

// Nesting beyond what the parser itself can build is refused rather than risking
// the native stack.
constexpr int MAX_IMPORT_DEPTH = 10000;

static bool read_tree(t_cctx*, SCSCP_stFileclient**, SCSCP_omnode_t*&, treeabs*&, int depth);
static bool read_items(t_cctx* cctx, SCSCP_stFileclient** stream, SCSCP_omnode_t*& cursor, int count,
                       lparaabs*& out, int depth);

// A member access (indexing, fields) travels as its class number and child
// list; its mode is the node's kind, set again once the node is read.
static bool read_stmt(t_cctx* cctx, SCSCP_stFileclient** stream, SCSCP_omnode_t*& cursor, t_tree_stmt*& out,
                      int depth) {
  out = nullptr;
  int number = 0, count = 0;
  if (!get(cursor, number) || number != t_extract_symbole::getregisterflag() || number < 0) return false;
  // the object's name and at least one selector, as the grammar builds it
  if (!get(cursor, count) || count < 2) return false;
  t_tree_loc loc;
  loc.tl_last_offset = 0;
  auto* s = new t_extract_symbole(loc);
  bool ok = read_items(cctx, stream, cursor, count, s->gettree_ref(), depth + 1);
  int k = 0;
  for (const lparaabs* l = s->gettree(); ok && l; l = l->next, ++k)
    ok = l->item && (l->item->tag == ep_tree ? l->item->u.tree != nullptr : k > 0 && l->item->tag == ep_char);
  if (!ok) {
    s->Vdelete();
    return false;
  }
  out = s;
  return true;
}

// The mode of a member access follows its node's kind; a statement object
// under any other kind is refused.
static bool set_stmt_mode(treeabs* t) {
  bool has = false;
  for (const lparaabs* l = t->children; l; l = l->next) has = has || (l->item && l->item->tag == ep_stmt);
  if (!has) return true;
  // exactly one item, the member access itself, as the builders make it
  if (lpara_getcount(t->children) != 1) return false;
  switch (t->kind) {
    case et_extractsymbole_adr: tree_extractsymbole_adr_new(t); return true;
    case et_extractsymbole_adr_readonly: tree_extractsymbole_adr_readonly_new(t); return true;
    case et_extractsymbole_val: tree_extractsymbole_val_new(t); return true;
    default: return false;
  }
}

static bool read_item(t_cctx* cctx, SCSCP_stFileclient** stream, SCSCP_omnode_t*& cursor, paraabs*& out,
                      int depth) {
  out = nullptr;
  int tag = 0, v = 0;
  if (!get(cursor, tag)) return false;
  paraabs* p = para_new();
  if (!p) return false;
  switch (uint32_t(tag)) {
    case ep_tree: {
      treeabs* t = nullptr;
      if (!read_tree(cctx, stream, cursor, t, depth)) break;
      p->tag = ep_tree, p->u.tree = t;
      out = p;
      return true;
    }
    case ep_char:
    case ep_opaque:
    case ep_moveableopaque: {
      if (!get(cursor, v)) break;
      t_idcommon* o = tag == ep_char && v == -1 ? tree_object_newtext(nullptr)
                                                : tree_object_import_openmath(cctx, v, stream, cursor);
      if (!o) break;
      p->tag = eparaabs(tag), p->u.obj = o;
      out = p;
      return true;
    }
    case ep_stmt: {
      t_tree_stmt* o = nullptr;
      if (!read_stmt(cctx, stream, cursor, o, depth)) break;
      p->tag = ep_stmt, p->u.stmt = o;
      out = p;
      return true;
    }
    case ep_BOOL:
      if (!get(cursor, v)) break;
      p->tag = ep_BOOL, p->u.i = v == 1 ? 1 : 0;
      out = p;
      return true;
    case ep_int:
    case ep_modenum:
    case ep_graph:
    case ep_interpol:
      if (!get(cursor, v)) break;
      // the setting of the mode takes only a mode a script can name
      if (tag == ep_modenum && !modenum_isscriptmode(v)) break;
      p->tag = eparaabs(tag), p->u.i = v;
      out = p;
      return true;
    default: break;  // unknown tags are refused
  }
  free(p);
  return false;
}

static bool read_items(t_cctx* cctx, SCSCP_stFileclient** stream, SCSCP_omnode_t*& cursor, int count,
                       lparaabs*& out, int depth) {
  out = nullptr;
  if (depth > MAX_IMPORT_DEPTH) return false;
  for (int i = 0; i < count; ++i) {
    paraabs* p = nullptr;
    lparaabs* r = nullptr;
    if (!read_item(cctx, stream, cursor, p, depth) || !(r = lpara_add(out, p))) {
      para_delete(p);
      lpara_delete(out);
      out = nullptr;
      return false;
    }
    out = r;
  }
  return true;
}

static bool read_list(t_cctx* cctx, SCSCP_stFileclient** stream, SCSCP_omnode_t*& cursor, lparaabs*& out,
                      int depth) {
  out = nullptr;
  int count = 0;
  if (!get(cursor, count) || count < 0) return false;
  return read_items(cctx, stream, cursor, count, out, depth);
}

static bool read_tree(t_cctx* cctx, SCSCP_stFileclient** stream, SCSCP_omnode_t*& cursor, treeabs*& out,
                      int depth) {
  out = nullptr;
  if (depth > MAX_IMPORT_DEPTH) return false;
  int size = 0, kind = 0, bit0 = 0, bit1 = 0, bit2 = 0;
  if (!get(cursor, size)) return false;
  if (size == -1) return true;
  if (!get(cursor, kind) || !treeabs_iskind(kind)) return false;
  if (!get(cursor, bit0) || !get(cursor, bit1) || !get(cursor, bit2)) return false;
  t_tree_loc loc;
  loc.tl_last_offset = 0;
  treeabs* t = tree_newplist(loc, etreeabs(kind), nullptr);
  if (!t) return false;
  t->flags = uint8_t(((bit1 & 1) ? TREE_OPTFLAG1 : 0) | ((bit2 & 1) ? TREE_OPTFLAG2 : 0));
  if (!read_list(cctx, stream, cursor, t->children, depth + 1) || !set_stmt_mode(t)) {
    tree_delete(t);
    return false;
  }
  out = t;
  return true;
}

static void report(bool ok, int* error) {
  if (error) *error = ok ? 0 : 1;
  if (!ok) zlk_runerror(TREE_IMPORT_ERROR);
}

treeabs* treeabs_import_openmath(t_cctx* cctx, SCSCP_stFileclient** stream, SCSCP_omnode_t*& cursor,
                                 int* error) {
  treeabs* t = nullptr;
  report(read_tree(cctx, stream, cursor, t, 0), error);
  return t;
}

lparaabs* lpara_import_openmath(t_cctx* cctx, SCSCP_stFileclient** stream, SCSCP_omnode_t*& cursor,
                                int* error) {
  lparaabs* l = nullptr;
  report(read_list(cctx, stream, cursor, l, 0), error);
  return l;
}

paraabs* paraabs_import_openmath(t_cctx* cctx, SCSCP_stFileclient** stream, SCSCP_omnode_t*& cursor,
                                 int* error) {
  paraabs* p = nullptr;
  report(read_item(cctx, stream, cursor, p, 0), error);
  return p;
}
