// Statement objects and their node builders.
#include "language/frontend/tree_stmt.h"
#include <cstdlib>
#include <cstring>
#include "language/frontend/omp_clause.h"
#include "language/frontend/treeabs_openmath.h"
#include "scscp/protocol/scscp_omi.h"
#include "runtime/system/system.h"
#include "treeabs_kinds.h"

// Carries member accesses and structure declarations as objects held in the first item of a node.
// One builder makes the node with an empty object; later builders find that object again through
// object_of and hand it names and fields. The object owns the resulting child list, with the name
// kept in front and the fields behind it, which getname and getcountfields count on.
// tree_stmt_init must run before objects are built or matched, because it gives out the class
// numbers that object_of compares.
t_tree_stmt::t_tree_stmt(int classnumber, const t_tree_loc& loc)
    : t_idcommon_tmpl<t_tree_stmt, t_idcommon>(), m_loc(loc), m_registerflag(classnumber) {}

t_tree_stmt::t_tree_stmt(const t_tree_stmt& source, bool deep)
    : t_idcommon_tmpl<t_tree_stmt, t_idcommon>(), m_loc(source.m_loc), m_registerflag(source.m_registerflag) {
  // The items are duplicated too, so source and copy each own their list and can be deleted in
  // either order.
  if (deep && source.m_tree) m_tree = lpara_dup(source.m_tree);
}

t_tree_stmt::~t_tree_stmt() { lpara_delete(m_tree); }

// Goes through the virtual Vdup, so a copy made from a base pointer keeps its derived class. A
// class without its own Vdup copies to null.
t_idcommon* t_tree_stmt::Vcopy() const { return Vdup(true); }
t_tree_stmt* t_tree_stmt::Vdup(bool) const { return nullptr; }
bool t_tree_stmt::Vmatch(int) const { return false; }
void t_tree_stmt::Vdebugtree(int, FILE* f, const char*) const { Vdebug(f); }
const char* t_tree_stmt::VgetclassName() const { return "t_tree_stmt"; }

// Points into text without copying, so the span is not null-terminated and length must be used.
void t_tree_stmt::getloc(const char* text, int& length, const char*& start) const {
  if (m_loc.tl_first_offset < 0 || m_loc.tl_last_offset < m_loc.tl_first_offset) {
    length = 0;
    start = text;
    return;
  }
  // Both offsets are inclusive: a span from 4 to 9 has length 6.
  length = m_loc.tl_last_offset - m_loc.tl_first_offset + 1;
  start = text + m_loc.tl_first_offset;
}

int tree_stmt_export_common(t_cctx* cctx, SCSCP_stFileclient** stream, int classnumber,
                            const lparaabs* list) {
  int ok = SCSCP_io_writeOMIint(stream, classnumber, nullptr, nullptr);
  if (ok && !list) return SCSCP_io_writeOMIint(stream, -1, nullptr, nullptr);
  return lpara_export_openmath(cctx, stream, list);
}

void tree_stmt_init() {
  static bool done = false;  // numbers are handed out once per process
  if (done) return;
  done = true;
  // The order of these calls fixes the numbers: counting from 0x40000240, the struct class comes
  // one after t_omp_clause and member access two after. Exports write these numbers, so a new
  // class belongs at the end.
  t_tree_stmt_tmpl<t_omp_clause>::setregisterflag("t_omp_clause");
  t_tree_stmt_tmpl<t_oop_declare_struct>::setregisterflag("t_oop_declare_struct");
  t_tree_stmt_tmpl<t_extract_symbole>::setregisterflag("t_extract_symbole");
}

// ---------------------------------------------------------------- member access

void t_extract_symbole::setname(const t_tree_loc&, treeabs* name) {
  // Put in front whatever is already there, so the name is item 1 even if fields came first.
  m_tree = lpara_addfirsttree(m_tree, name);
}
void t_extract_symbole::addfields(const t_tree_loc&, treeabs* indexlist) {
  lparaabs* r = lpara_addtree(m_tree, indexlist);
  // lpara_addtree gives null when it cannot make a cell; keeping the old head then saves the
  // fields already collected.
  if (r) m_tree = r;
}
void t_extract_symbole::addfields(const t_tree_loc&, char* field) {
  lparaabs* r = lpara_addchar(m_tree, field);
  if (r) m_tree = r;
}
// Item 1 is the name's tree, and the text is that tree's own first item. Gives null when the name
// is not a plain text, and otherwise a pointer that lives as long as the tree.
const char* t_extract_symbole::getname() const {
  const paraabs* p = lpara_getitem(m_tree, 1);
  if (!p || p->tag != ep_tree || !p->u.tree) return nullptr;
  const paraabs* q = lpara_getitem(p->u.tree->children, 1);
  if (!q || q->tag != ep_char) return nullptr;
  return lpara_getachar(p->u.tree->children, 1);
}

// The declaration starts with its field groups and learns its name later, hence the insertion in
// front.
void t_oop_declare_struct::setname(const t_tree_loc&, char* name) {
  m_tree = lpara_addfirstchar(m_tree, name);
}
void t_oop_declare_struct::addfields(const t_tree_loc&, treeabs* group) {
  lparaabs* r = lpara_addtree(m_tree, group);
  if (r) m_tree = r;
}

// ---------------------------------------------------------------- builders

// The statement object of a node whose first item holds one of class T, else null.
template <class T>
static T* object_of(treeabs* node) {
  // Each failed test gives null, which tells the builders below that nobody took their argument
  // and they must release it.
  if (!node) return nullptr;
  paraabs* p = lpara_getitem(node->children, 1);
  if (!p || p->tag != ep_stmt || !p->u.stmt) return nullptr;
  if (!t_tree_stmt_tmpl<T>::match(*p->u.stmt)) return nullptr;
  return static_cast<T*>(p->u.stmt);
}

treeabs* tree_oop_declare_struct_new(t_tree_loc loc) {
  // The cast to the base matters: the pointer passes through the variadic call as void* and
  // fill_item reads it back as t_tree_stmt*.
  return treen_new(loc, et_cmd, 1, ep_stmt, static_cast<t_tree_stmt*>(new t_oop_declare_struct(loc)),
                   ep_empty);
}
// The node was made at its first field group: it now spans the whole declaration,
// which is what messages about it quote.
treeabs* tree_oop_declare_struct_setname_new(t_tree_loc loc, treeabs* node, char* name) {
  if (auto* o = object_of<t_oop_declare_struct>(node)) {
    o->setname(loc, name);
    node->loc = loc;
  } else {
    // On the other branch the string value adopts name; here nothing does.
    free(name);
  }
  return node;
}
treeabs* tree_oop_declare_struct_addfields_new(t_tree_loc loc, treeabs* node, treeabs* group) {
  if (auto* o = object_of<t_oop_declare_struct>(node)) o->addfields(loc, group);
  else tree_delete(group);
  return node;
}
// Puts the visibility in front of the group as a text node, "true" for private, so the fields
// start at the second item.
treeabs* tree_oop_declare_fields_new(t_tree_loc loc, treeabs* group, int, bool isprivate) {
  treeabs* flag = treen_new(loc, et_texte, 1, ep_char, zlk_strdup(isprivate ? "true" : "false"), ep_empty);
  if (group) {
    // A block node keeps its cells inside its own allocation. They must become separate cells
    // before one is put in front, or deletion would treat the mixed list wrongly.
    tree_preparetoappend(group);
    lparaabs* r = lpara_addfirsttree(group->children, flag);
    if (r) group->children = r;
  } else {
    // Without a group there is nowhere to hang the flag, and the result is null.
    tree_delete(flag);
  }
  return group;
}

treeabs* tree_extractsymbole_new(t_tree_loc loc) {
  return treen_new(loc, et_extractsymbole, 1, ep_stmt,
                   static_cast<t_tree_stmt*>(new t_extract_symbole(loc)), ep_empty);
}
treeabs* tree_extractsymbole_setname_new(t_tree_loc loc, treeabs* node, treeabs* name) {
  if (auto* o = object_of<t_extract_symbole>(node)) o->setname(loc, name);
  else tree_delete(name);
  return node;
}
treeabs* tree_extractsymbole_addfield_new(t_tree_loc loc, treeabs* node, char* field) {
  // field is plain text from malloc, so free releases it, where the tree arguments of the sibling
  // builders need tree_delete.
  if (auto* o = object_of<t_extract_symbole>(node)) o->addfields(loc, field);
  else free(field);
  return node;
}
treeabs* tree_extractsymbole_addtab_new(t_tree_loc loc, treeabs* node, treeabs* indexlist) {
  if (auto* o = object_of<t_extract_symbole>(node)) o->addfields(loc, indexlist);
  else tree_delete(indexlist);
  return node;
}

treeabs* tree_extractsymbole_adr_new(treeabs* node) {
  if (!node) return node;
  // Kind and the object's address mark are changed together, since readers may look at either.
  node->kind = et_extractsymbole_adr;
  if (auto* o = object_of<t_extract_symbole>(node)) o->setadr();
  return node;
}
treeabs* tree_extractsymbole_adr_readonly_new(treeabs* node) {
  if (!node) return node;
  node->kind = et_extractsymbole_adr_readonly;
  if (auto* o = object_of<t_extract_symbole>(node)) o->setadr();
  return node;
}
treeabs* tree_extractsymbole_id_new(treeabs* node) {
  if (!node) return node;
  node->kind = et_extractsymbole_adr;
  if (auto* o = object_of<t_extract_symbole>(node)) {
    o->setadr();
    // Item 1 is the name put there by setname; it is turned into an identifier operand as well.
    paraabs* p = lpara_getitem(o->gettree(), 1);
    if (p && p->tag == ep_tree && p->u.tree) tree_operandeid_new(p->u.tree);
  }
  return node;
}
treeabs* tree_extractsymbole_val_new(treeabs* node) {
  if (!node) return node;
  node->kind = et_extractsymbole_val;
  if (auto* o = object_of<t_extract_symbole>(node)) o->setval();
  return node;
}
treeabs* tree_extractsymbole_val_nd_new(treeabs* node) {
  if (!node) return node;
  node->kind = et_extractsymbole_val;
  if (auto* o = object_of<t_extract_symbole>(node)) {
    o->setval();
    // Set besides the value mark, not instead of it; the node kind is the same as for a plain
    // value access.
    o->setval_nd();
  }
  return node;
}
// Builds in one step what the other builders do in several. A null selector still adds an item and
// so counts as a field.
treeabs* tree_extractsymbole_val_new(const t_tree_loc& loc, treeabs* name, treeabs* selector) {
  auto* o = new t_extract_symbole(loc);
  o->setname(loc, name);
  o->addfields(loc, selector);
  o->setval();
  return treen_new(loc, et_extractsymbole_val, 1, ep_stmt, static_cast<t_tree_stmt*>(o), ep_empty);
}
