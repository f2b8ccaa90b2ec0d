// User procedures: declaration, the replacement rule, the choice of the variant a
// call runs, listing, display and deletion.
#include "language/interp/macro.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include "language/interp/omp_pragma.h"
#include "language/interp/runpile.h"
#include "language/interp/arbreid.h"
#include "runtime/objects/objects.h"
#include "runtime/renderers/renderers.h"
#include "language/frontend/tree_object.h"
#include "language/frontend/tree_stmt.h"
#include "language/frontend/treeabs.h"
#include "language/interp/idclass.h"
#include "language/frontend/treesharedcode.h"
#include "runtime/console/console.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"
#include "language/interp/interp_startup.h"
#include "treeabs_kinds.h"

// ---------------------------------------------------------------- name lists

void macro_imprime_liste_parametre(const cellule_parametre* l) {
  // A space comes before each name and a comma after each but the last, so x and y print as " x,
  // y". A null list prints nothing.
  for (; l; l = l->next) fprintf(g_stdout, l->next ? " %s," : " %s", l->name);
}

// Each name is compared with those after it; (a, b, a) gives "a". The result points into the list,
// so it must be used before the list is destroyed.
const char* macro_verif_parametre(const cellule_parametre* l) {
  for (; l; l = l->next)
    for (const cellule_parametre* m = l->next; m; m = m->next)
      if (strcmp(l->name, m->name) == 0) return l->name;
  return nullptr;
}

cellule_parametre* nom_in_parametre(const char* name, cellule_parametre* l) {
  for (; l; l = l->next)
    if (strcmp(l->name, name) == 0) return l;
  return nullptr;
}

// A "..." cell counts like a name here, unlike in t_macro::getnbargs.
int cellule_parametre_getcount(const cellule_parametre* l) {
  int n = 0;
  for (; l; l = l->next) ++n;
  return n;
}

// ---------------------------------------------------------------- one procedure

namespace {
// Two nulls are equal and a null differs from any text, so procedures declared without a file name
// count as coming from the same place.
bool sameorbothnull(const char* a, const char* b) { return a && b ? strcmp(a, b) == 0 : a == b; }
}  // namespace

t_macro::t_macro(const char* name, cellule_parametre* parameters, treesharedcode* code, const treeabs* body,
                 bool isprivate, const char* structure)
    : m_code(code),
      m_parameters(parameters),
      m_body(tree_opt_macro(body)),
      m_name(zlk_strdup(name)),
      m_structure(zlk_strdup(structure)),
      m_private(isprivate) {
  // The shared code carries the text and file name used later by display and getFilename; the
  // destructor's detach pairs with this attach.
  treesharedcode_attach(code);
  if (code) tree_omp_macro(m_body, *code);
  const char* file = getFilename();
  // A private method gets no file prefix, since its scope is its structure.
  const bool prefix = m_private && !m_structure && file;
  // The 6 covers " [ ", " ]" and the terminator; each parameter adds 3 though ", " needs 2, and
  // the quotes and colon of the file prefix take 3. For f with x and y this gives 1 + 6 + 4 + 4 =
  // 15 bytes, where "f [ x, y ]" needs 11.
  size_t n = strlen(m_name) + 6;
  for (const cellule_parametre* p = m_parameters; p; p = p->next) n += strlen(p->name) + 3;
  if (prefix) n += strlen(file) + 3;
  m_prototype = static_cast<char*>(zlk_malloc(n, "SYSCHECKMALLOCSIZE"));
  char* s = m_prototype;
  if (prefix) s += sprintf(s, "'%s':", file);
  s += sprintf(s, "%s [ ", m_name);
  for (const cellule_parametre* p = m_parameters; p; p = p->next) s += sprintf(s, p->next ? "%s, " : "%s", p->name);
  strcpy(s, " ]");
  // Besides the verdict, this fills the lists of globals read, globals written and procedures
  // called, on which checkthreadsafe and display depend. Without code the lists stay null and the
  // verdict stays true.
  if (m_code) m_threadsafe = tree_omp_macro_checkthreadsafe(m_body, *m_code, m_parameters, m_globalread,
                                                            m_globalwrite, m_called);
}

// Private, so an owner cannot delete a procedure that a call still holds: the end comes through
// release() when the count reaches zero.
t_macro::~t_macro() {
  free(m_name);
  treesharedcode_detach(m_code);
  macro_detruit_parametre(m_parameters);
  tree_delete(m_body);
  free(m_prototype);
  macro_detruit_parametre(m_globalread);
  macro_detruit_parametre(m_globalwrite);
  macro_detruit_parametre(m_called);
  free(m_structure);
}

const char* t_macro::getFilename() const { return m_code ? m_code->name : nullptr; }

bool t_macro::canbecalledwith0arg() const { return !m_parameters || strcmp(m_parameters->name, "...") == 0; }

// [x, y] gives 2 and [x, y, ...] gives -2. [...] gives 0, the same as no parameter at all;
// canbecalledwith0arg is true for both.
int t_macro::getnbargs() const {
  int n = 0;
  for (const cellule_parametre* p = m_parameters; p; p = p->next) {
    if (strcmp(p->name, "...") == 0) return -n;
    ++n;
  }
  return n;
}

// A missing file name on either side never matches, and a method is never private to a file.
bool t_macro::isprivateforfile(const char* file) const {
  const char* mine = getFilename();
  return m_private && !m_structure && file && mine && strcmp(file, mine) == 0;
}

// Compares the structure with the part of the frame name before "@". The length test keeps a
// structure "Po" from matching "Point@draw", where n is 5.
bool t_macro::ismemberofsamestructure(const char* framename) const {
  if (!m_structure || !framename) return false;
  const char* at = strchr(framename, '@');
  const size_t n = at ? size_t(at - framename) : strlen(framename);
  return strlen(m_structure) == n && strncmp(m_structure, framename, n) == 0;
}

void t_macro::display(t_cctx* cctx) const {
  t_render* r = zlk_cctx_getrender(cctx, g_stdout);
  r->Vformat(zlk_getmsginfo(25), m_name);
  r->Vcrochet_begin();
  // The parameter list goes straight to g_stdout instead of through the renderer, so the stream is
  // flushed between the two.
  fflush(g_stdout);
  macro_imprime_liste_parametre(m_parameters);
  r->Vcrochet_end();
  r->Vline_break();
  if (m_code && m_code->text && m_body) {
    const int s = m_body->loc.tl_first_offset, e = m_body->loc.tl_last_offset;
    // Both offsets are inclusive, hence the + 1 in the length below: 10 to 14 shows 5 characters.
    // A body whose offsets do not fit inside the text is left out of the display.
    if (s >= 0 && e < m_code->length && e >= s) {
      r->Vaccolade_begin();
      r->Vline_break();
      r->Vrender_unsafe(m_code->text + s, e - s + 1);
      r->Vline_break();
      r->Vaccolade_end();
      r->Vformat(";");
      r->Vline_break();
    }
  }
  if (m_private) {
    if (m_structure)
      r->Vformat(zlk_getmsginfo(179), m_structure);
    else
      r->Vformat(zlk_getmsginfo(178), getFilename() ? getFilename() : "");
  }
  // Prints a heading and its names, or nothing for an empty list, so a procedure that touches no
  // global shows no empty section.
  auto names = [&](int heading, const cellule_parametre* l) {
    if (!l) return;
    r->Vformat(zlk_getmsginfo(heading));
    fflush(g_stdout);
    macro_imprime_liste_parametre(l);
    r->Vline_break();
  };
  names(166, m_globalread);
  names(167, m_globalwrite);
}

// ---------------------------------------------------------------- variants of a name

t_macro_user::t_macro_user(const char* name) : m_name(zlk_strdup(name)) {}

t_macro_user::~t_macro_user() {
  // The table gives up its own hold only; a variant still running survives until its call releases
  // it.
  for (t_macro* m : m_entries) m->release();
  free(m_name);
}

// Walks the frames from the innermost outwards. The first procedure or file frame met decides
// which private variants are visible and ends the walk; other frames, such as loops, are passed
// over. For g called inside S@f, the order is the method g of S, then the g private to the file of
// S@f, then the public g.
t_macro* t_macro_user::findmacro(t_cctx* cctx) const {
  for (const elt_runpile* p = tree_run_getpile(cctx); p; p = p->previous) {
    if (tree_run_getpile_isinmacroexecution(*p)) {
      if (p->name && strchr(p->name, '@'))
        for (t_macro* m : m_entries)
          if (m->ismemberofsamestructure(p->name)) return m;
      // The file is the one that holds the running procedure's code, so a procedure keeps access
      // to its file's private procedures whoever calls it.
      const char* file = p->code ? p->code->name : nullptr;
      for (t_macro* m : m_entries)
        if (m->isprivateforfile(file)) return m;
      break;
    }
    // For a file frame the frame's name is itself the file name.
    if (p->kind == erunpile_file) {
      for (t_macro* m : m_entries)
        if (m->isprivateforfile(p->name)) return m;
      break;
    }
  }
  // Outside their scope neither private variants nor methods are reachable by plain name, so the
  // search can end in null even though the name exists in the table.
  for (t_macro* m : m_entries)
    if (!m->isprivate() && !m->isstructure()) return m;
  return nullptr;
}

t_macro* t_macro_user::findstructure(const char* structure) const {
  for (t_macro* m : m_entries)
    if (m->getStructure() && strcmp(m->getStructure(), structure) == 0) return m;
  return nullptr;
}

// Keeps at most one variant per scope. A public f, an f private to one file and a method f of S
// stand side by side; declaring one of them again replaces that one and leaves the others.
bool t_macro_user::addmacro(const char* name, cellule_parametre* parameters, treesharedcode* code,
                            const treeabs* body, bool isprivate, const char* structure) {
  auto* m = new t_macro(name, parameters, code, body, isprivate, structure);
  for (t_macro*& old : m_entries) {
    const bool plain = !old->isstructure() && !m->isstructure() && old->isprivate() == m->isprivate() &&
                       (!m->isprivate() || sameorbothnull(old->getFilename(), m->getFilename()));
    const bool method =
        old->isstructure() && m->isstructure() && strcmp(old->getStructure(), m->getStructure()) == 0;
    if (plain || method) {
      // A call of the old variant still running keeps it alive.
      old->release();
      // The new variant takes the old one's position, so the order seen by get(i) does not change.
      old = m;
      return true;
    }
  }
  m_entries.push_back(m);
  return true;
}

// ---------------------------------------------------------------- the table


namespace {
// Gives the address of the root, not the root, because insertion and deletion have to be able to
// change it.
t_genarbre<t_macro_user*>** table(t_cctx* cctx) { return cctx->getMacro(); }
}  // namespace

// ---------------------------------------------------------------- methods

namespace {
// Tells whether the symbol's name, its first child, is a field of the structure; a child that is
// not text gives false.
bool isfield(const treeabs* node, const t_idclass_type* type) {
  const paraabs* item = lpara_getitem(node->children, 1);
  const char* name = item && item->tag == ep_char && item->u.obj ? tree_object_text(item->u.obj) : nullptr;
  return name && type->getind_var(name) != -1;
}

// self@name, in the form (address, identifier, value, borrowed value) of the read it replaces.
treeabs* selfaccess(treeabs* old) {
  const t_tree_loc loc = old->loc;
  // The text still belongs to the old node, so it is duplicated for each use and the caller may
  // delete the old node only after this returns.
  const char* name = tree_object_text(lpara_getitem(old->children, 1)->u.obj);
  treeabs* access = tree_extractsymbole_new(loc);
  tree_extractsymbole_addfield_new(loc, access, zlk_strdup(name));
  tree_extractsymbole_setname_new(loc, access, tree_symbole_new(loc, zlk_strdup("self")));
  switch (old->kind) {
    case et_symbole: return tree_extractsymbole_adr_new(access);
    case et_symboleid: return tree_extractsymbole_id_new(access);
    case et_symboleval: return tree_extractsymbole_val_new(access);
    default: return tree_extractsymbole_val_nd_new(access);
  }
}
}  // namespace

// Returns true when node itself was replaced, not when something below it was. The reference
// parameter lets the parent's pointer be changed in place: with a field x, "x + y" keeps its root
// and y, while x becomes self@x.
bool macro_add_implicitself_generic(treeabs*& node, const t_idclass_type* type) {
  if (!node) return false;
  switch (node->kind) {
    case et_symbole:
    case et_symboleid:
    case et_symboleval:
    case et_symboleval_nd:
      if (!isfield(node, type)) return false;
      {
        // Built before the deletion below, since the field name is read from the node being
        // replaced.
        treeabs* access = selfaccess(node);
        tree_delete(node);
        node = access;
      }
      return true;
    // Nothing under such a node is visited or rewritten.
    case et_symbolealiasaffect: return false;
    default: macro_add_implicitself(node->children, type); return false;
  }
}

void macro_add_implicitself(treeabs*& node, const t_idclass_type* type) { macro_add_implicitself_generic(node, type); }

// Follows both expressions and statements, so reads inside nested blocks are reached; items of
// other kinds hold no subtree to rewrite and are passed by.
void macro_add_implicitself(lparaabs* list, const t_idclass_type* type) {
  for (; list; list = list->next) {
    paraabs* item = list->item;
    if (!item) continue;
    if (item->tag == ep_tree)
      macro_add_implicitself(item->u.tree, type);
    else if (item->tag == ep_stmt && item->u.stmt)
      macro_add_implicitself(item->u.stmt->gettree(), type);
  }
}

t_macro* macro_find_struct(t_cctx* cctx, const char* structure, const char* method) {
  std::string full = std::string(structure ? structure : "") + "@" + (method ? method : "");
  // The structure is checked before the method so that the errors differ: 633 for an unknown
  // structure, 10 for a known one without that method.
  if (!zlk_idclass_findstruct(structure)) {
    zlk_runerror(cctx, 633, structure ? structure : "");
    return nullptr;
  }
  t_genarbre<t_macro_user*>* node = zlk_genarbre_find(method, *cctx->getMacro());
  t_macro* m = node ? node->getData()->findstructure(structure) : nullptr;
  if (!m) {
    zlk_runerror(cctx, 10, full.c_str());
    return nullptr;
  }
  // A private method may be called only from a method of the same structure. Loop frames are
  // skipped first, otherwise a call inside a "for" or "while" of such a method would be refused
  // with 635.
  if (m->isprivate()) {
    const elt_runpile* f = tree_run_getpile(cctx);
    while (f && (f->kind == erunpile_for || f->kind == erunpile_while)) f = f->previous;
    if (!f || f->kind != erunpile_macro || !m->ismemberofsamestructure(f->name)) {
      zlk_runerror(cctx, 635, full.c_str(), structure);
      return nullptr;
    }
  }
  return m;
}

// ---------------------------------------------------------------- the table

void macro_lecture(t_cctx* cctx, const char* name, cellule_parametre* parameters, treesharedcode* code,
                   const treeabs* body, bool isprivate, const char* structure) {
  // The parameter list is consumed on every path: destroyed when the declaration is refused,
  // handed to the new variant otherwise. The caller keeps name and body.
  treeabs* methodbody = nullptr;
  if (structure) {
    const t_idclass_type* type = zlk_idclass_findstruct(structure);
    if (!type) {
      zlk_runerror(cctx, 535, structure);
      macro_detruit_parametre(parameters);
      return;
    }
    // A parameter named like a field would have its reads turned into self@name by the rewriting
    // below and could no longer be reached, so the declaration is refused.
    for (const cellule_parametre* p = parameters; p; p = p->next) {
      if (type->getind_var(p->name) != -1) {
        zlk_runerror(cctx, 632, p->name, structure);
        macro_detruit_parametre(parameters);
        return;
      }
    }
    // The declaration keeps its own body; the method gets a rewritten copy.
    methodbody = tree_dup(body);
    macro_add_implicitself(methodbody, type);
    // t_macro copies the body once more, so this rewritten copy remains owned here and is deleted
    // on each way out; for a plain procedure it is null.
    body = methodbody;
  }
  if (const char* twice = macro_verif_parametre(parameters)) {
    zlk_runerror(cctx, 92, twice);
    macro_detruit_parametre(parameters);
    tree_delete(methodbody);
    return;
  }
  // The key is the bare name: the method m of S lives under "m" beside any plain procedure m, not
  // under "S@m".
  t_genarbre<t_macro_user*>* node = zlk_genarbre_find(name, *table(cctx));
  if (!node) {
    auto* user = new t_macro_user(name);
    node = zlk_genarbre_insert(user, table(cctx));
    if (!node) {
      zlk_runerror(cctx, 9, name);
      // The table did not take the new entry, so it is destroyed here along with the parameters
      // and the rewritten body.
      delete user;
      macro_detruit_parametre(parameters);
      tree_delete(methodbody);
      return;
    }
  }
  // Privacy needs a file to be private to. Without one the procedure becomes public after warning
  // 39; a method is exempt because its scope is the structure.
  if (isprivate && !structure && !(code && code->name)) {
    zlk_runwarning(cctx, 39, name);
    isprivate = false;
  }
  if (structure) {
    // The full name is what the call's frame will carry; findmacro and ismemberofsamestructure
    // recognise a running method by its "@".
    const std::string full = std::string(structure) + "@" + name;
    node->getData()->addmacro(full.c_str(), parameters, code, body, isprivate, structure);
  } else {
    node->getData()->addmacro(name, parameters, code, body, isprivate, structure);
  }
  tree_delete(methodbody);
}

t_macro_user* macro_find_user(t_cctx* cctx, const char* name) {
  t_genarbre<t_macro_user*>* node = zlk_genarbre_find(name, *table(cctx));
  return node ? node->getData() : nullptr;
}

bool t_macro::checkthreadsafe(t_cctx* cctx) const {
  // The visited list is local to one question, so the answer reflects the globals and procedures
  // that exist at this moment.
  std::vector<const t_macro*> visited;
  return checkthreadsafe(cctx, visited);
}

bool t_macro::checkthreadsafe(t_cctx* cctx, std::vector<const t_macro*>& visited) const {
  if (!m_threadsafe) {
    zlk_runwarning(cctx, 41, m_name);
    return false;
  }
  // A procedure already met counts as passing, which ends recursion: with f calling g calling f,
  // the second f returns true and the first visit settles the verdict.
  for (const t_macro* m : visited)
    if (m == this) return true;
  visited.push_back(this);
  for (const cellule_parametre* g = m_globalread; g; g = g->next) {
    t_identificateur_syntaxe ids = recherche_id(cctx, g->name);
    if (!zlk_ids2idc(ids)) {
      zlk_runwarning(cctx, 29, g->name);
      return false;
    }
  }
  for (const cellule_parametre* c = m_called; c; c = c->next) {
    t_macro_user* user = macro_find_user(cctx, c->name);
    if (!user) {
      zlk_runwarning(cctx, 41, c->name);
      return false;
    }
    // Which variant a call would run depends on the frames at that time, so every variant of the
    // called name has to pass.
    for (int i = 0; i < user->getsize(); ++i)
      if (!user->get(i)->checkthreadsafe(cctx, visited)) return false;
  }
  return true;
}

t_macro* macro_find(t_cctx* cctx, const char* name) {
  // A name such as "S@m" is looked up as "m", and the variant is then chosen from the running
  // frames, not from the part before "@".
  const char* at = strrchr(name, '@');
  t_genarbre<t_macro_user*>* node = zlk_genarbre_find(at ? at + 1 : name, *table(cctx));
  return node ? node->getData()->findmacro(cctx) : nullptr;
}

void macro_listall(t_cctx* cctx) {
  t_genarbre<t_macro_user*>* root = *table(cctx);
  fputs(zlk_getmsginfo(root ? 41 : 42), g_stdout);
  auto list1 = [](t_macro_user* u) {
    for (int i = 0; i < u->getsize(); ++i) fprintf(g_stdout, "%s\n", u->get(i)->getPrototype());
  };
  zlk_genarbre_forall(root, list1);
}

// Refused with error 313 while a procedure of that name is running. The table entry holds all
// variants of a name, so removing it takes them together, and p must not be used afterwards.
void enleve_macro(t_cctx* cctx, t_macro* p) {
  for (const elt_runpile* f = tree_run_getpile(cctx); f; f = f->previous) {
    if (tree_run_getpile_isinmacroexecution(*f) && f->name && strcmp(f->name, p->getName()) == 0) {
      zlk_runerror(cctx, 313, f->name);
      return;
    }
  }
  if (t_genarbre<t_macro_user*>* node = zlk_genarbre_find(p->getName(), *table(cctx)))
    zlk_genarbre_delete(table(cctx), node);
}

// One running procedure, whatever its name, is enough to refuse, so the table is never emptied
// halfway through a call.
void macro_efface_tout(t_cctx* cctx) {
  for (const elt_runpile* f = tree_run_getpile(cctx); f; f = f->previous) {
    if (f->kind == erunpile_macro) {
      zlk_runerror(cctx, 313, f->name);
      return;
    }
  }
  zlk_genarbre_destroy(*table(cctx));
  *table(cctx) = nullptr;
}

// ---------------------------------------------------------------- enumeration

namespace {
// k counts from 1. The walk visits the whole tree even after the match, so listing n names costs n
// + 1 walks, and a position past the end gives null.
t_macro* nth(t_cctx* cctx, int k) {
  t_macro* found = nullptr;
  int i = 0;
  auto f = [&](t_macro_user* u) {
    if (++i == k && u->getsize() > 0) found = u->get(0);
  };
  zlk_genarbre_forall(*table(cctx), f);
  return found;
}
}  // namespace

namespace {
void completion_usermacros(t_cctx* cctx, const char* prefix, int len, t_completion_list& l) {
  if (!cctx) return;
  // One candidate per name, as the enumeration gives: its first procedure.
  auto f = [&](t_macro_user* u) {
    // An entry without variants is left out, since get(0) below needs at least one.
    if (u->getsize() > 0 && strncmp(u->getName(), prefix, size_t(len)) == 0)
      l.add(u->get(0)->getName(), u->get(0)->getPrototype());
  };
  zlk_genarbre_forall(*table(cctx), f);
}

}  // namespace

t_macro* macro_getfirstptr(t_cctx* cctx, int* cursor) {
  *cursor = 0;
  return macro_getnextptr(cctx, cursor);
}
// The cursor is the position last given, raised before the lookup: starting from 0, successive
// calls ask for 1, 2, 3. Adding or deleting names between calls can shift the positions.
t_macro* macro_getnextptr(t_cctx* cctx, int* cursor) { return nth(cctx, ++*cursor); }
const char* macro_getfirst(t_cctx* cctx, int* cursor) {
  t_macro* m = macro_getfirstptr(cctx, cursor);
  return m ? m->getName() : nullptr;
}
const char* macro_getnext(t_cctx* cctx, int* cursor) {
  t_macro* m = macro_getnextptr(cctx, cursor);
  return m ? m->getName() : nullptr;
}

void macro_register() { zlk_completion_setsource(ZLK_COMPLETION_USERMACROS, completion_usermacros); }
