// User procedures: declaration, the replacement rule, the choice of the variant a
// call runs, listing, display and deletion.
#include "language/macro.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "language/runpile.h"
#include "language/treeabs.h"
#include "language/treesharedcode.h"
#include "runtime/cctx.h"
#include "runtime/zlk_error.h"
#include "runtime/zlk_state.h"

// ---------------------------------------------------------------- name lists

void macro_imprime_liste_parametre(const cellule_parametre* l) {
  // Each name is preceded by a space and followed by a comma except the last, so {a, b, c} prints
  // " a, b, c".
  for (; l; l = l->next) fprintf(g_stdout, l->next ? " %s," : " %s", l->name);
}

// Compares each name with those after it and returns the first one that occurs again, or null. The
// result points into the list, so it must be used before the list is freed.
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

int cellule_parametre_getcount(const cellule_parametre* l) {
  int n = 0;
  for (; l; l = l->next) ++n;
  return n;
}

// ---------------------------------------------------------------- one procedure

namespace {
char* xstrdup(const char* s) {
  if (!s) return nullptr;
  char* r = strdup(s);
  if (!r) zlk_fatalerror(436, (long long)strlen(s) + 1, "SYSCHECKMALLOC");
  return r;
}

// Two null texts count as equal and a null never equals a text, which keeps null away from strcmp.
bool sameorbothnull(const char* a, const char* b) { return a && b ? strcmp(a, b) == 0 : a == b; }
}  // namespace

// Takes over the parameter list, copies both names and shares the source text by attaching to it.
// The prototype is built once here, since the listing prints it as it stands.
t_macro::t_macro(const char* name, cellule_parametre* parameters, treesharedcode* code, const treeabs* body,
                 bool isprivate, const char* structure)
    : m_code(code),
      m_parameters(parameters),
      m_body(tree_opt_macro(body)),
      m_name(xstrdup(name)),
      m_structure(xstrdup(structure)),
      m_private(isprivate) {
  treesharedcode_attach(code);
  const char* file = getFilename();
  const bool prefix = m_private && !m_structure && file;
  // The 6 covers " [ ", " ]" and the final null; the 3 added for a file name covers two quotes and
  // a colon. For f with x and y this gives 1 + 6 + 4 + 4 = 15 bytes, while "f [ x, y ]" needs 11.
  size_t n = strlen(m_name) + 6;
  for (const cellule_parametre* p = m_parameters; p; p = p->next) n += strlen(p->name) + 3;
  if (prefix) n += strlen(file) + 3;
  m_prototype = static_cast<char*>(malloc(n));
  if (!m_prototype) zlk_fatalerror(436, (long long)n, "SYSCHECKMALLOCSIZE");
  char* s = m_prototype;
  if (prefix) s += sprintf(s, "'%s':", file);
  s += sprintf(s, "%s [ ", m_name);
  for (const cellule_parametre* p = m_parameters; p; p = p->next) s += sprintf(s, p->next ? "%s, " : "%s", p->name);
  strcpy(s, " ]");
}

t_macro::~t_macro() {
  free(m_name);
  // The source text is detached and not freed, to match the attach in the constructor; the lists,
  // the body and the texts belong to this object.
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

// A negative result means at least that many arguments: [a, b] gives 2 and [a, b, ...] gives -2.
// [...] gives 0 just like an empty list, and canbecalledwith0arg is true for both.
int t_macro::getnbargs() const {
  int n = 0;
  for (const cellule_parametre* p = m_parameters; p; p = p->next) {
    if (strcmp(p->name, "...") == 0) return -n;
    ++n;
  }
  return n;
}

bool t_macro::isprivateforfile(const char* file) const {
  const char* mine = getFilename();
  return m_private && !m_structure && file && mine && strcmp(file, mine) == 0;
}

// Only the part of the frame name before '@' counts: "point@norm" belongs to structure "point".
// The lengths are compared as well, so a structure named "po" does not match.
bool t_macro::ismemberofsamestructure(const char* framename) const {
  if (!m_structure || !framename) return false;
  const char* at = strchr(framename, '@');
  const size_t n = at ? size_t(at - framename) : strlen(framename);
  return strlen(m_structure) == n && strncmp(m_structure, framename, n) == 0;
}

void t_macro::display(t_cctx*) const {
  fprintf(g_stdout, zlk_getmsginfo(25), m_name);
  fputc('[', g_stdout);
  macro_imprime_liste_parametre(m_parameters);
  fputs(" ]\n", g_stdout);
  if (m_code && m_code->text && m_body) {
    // Both offsets are inclusive, so offsets 4 to 9 print 6 characters. The range is checked
    // against the text first, and nothing is printed when it does not fit.
    const int s = m_body->loc.tl_first_offset, e = m_body->loc.tl_last_offset;
    if (s >= 0 && e < m_code->length && e >= s) fprintf(g_stdout, "%.*s;\n", e - s + 1, m_code->text + s);
  }
  if (m_private) {
    if (m_structure)
      fprintf(g_stdout, zlk_getmsginfo(179), m_structure);
    else
      fprintf(g_stdout, zlk_getmsginfo(178), getFilename() ? getFilename() : "");
  }
}

// ---------------------------------------------------------------- variants of a name

t_macro_user::t_macro_user(const char* name) : m_name(xstrdup(name)) {}

t_macro_user::~t_macro_user() {
  for (t_macro* m : m_entries) m->release();
  free(m_name);
}

// Walks from the innermost frame outwards, passing over loops and other scopes, to the first
// procedure or file frame. That frame decides which methods and private variants are visible;
// failing those, the public variant is taken, and null means that none can be seen from here.
t_macro* t_macro_user::findmacro(t_cctx* cctx) const {
  for (const elt_runpile* p = tree_run_getpile(cctx); p; p = p->previous) {
    if (tree_run_getpile_isinmacroexecution(*p)) {
      if (p->name && strchr(p->name, '@'))
        for (t_macro* m : m_entries)
          if (m->ismemberofsamestructure(p->name)) return m;
      const char* file = p->code ? p->code->name : nullptr;
      for (t_macro* m : m_entries)
        if (m->isprivateforfile(file)) return m;
      // Stopping here keeps the private procedures of a caller's file out of reach of the
      // procedure it calls.
      break;
    }
    if (p->kind == erunpile_file) {
      for (t_macro* m : m_entries)
        if (m->isprivateforfile(p->name)) return m;
      break;
    }
  }
  for (t_macro* m : m_entries)
    if (!m->isprivate() && !m->isstructure()) return m;
  return nullptr;
}

t_macro* t_macro_user::findstructure(const char* structure) const {
  for (t_macro* m : m_entries)
    if (m->getStructure() && strcmp(m->getStructure(), structure) == 0) return m;
  return nullptr;
}

// A new variant replaces the one that shares its scope: public, private to the same file, or
// method of the same structure. A public f and a private f therefore live side by side, and
// declaring f publicly again replaces only the public one.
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
      // The loop variable is a reference to the vector element, so this replaces the variant in
      // place and keeps the order.
      old = m;
      return true;
    }
  }
  m_entries.push_back(m);
  return true;
}

// ---------------------------------------------------------------- the table

namespace {
// Gives the address of the root pointer, because inserting or deleting a node may change the root.
t_genarbre<t_macro_user*>** table(t_cctx* cctx) { return cctx->getMacro(); }
}  // namespace

// Owns the parameter list from the call on: each refusal frees it, and otherwise it passes to the
// new t_macro.
void macro_lecture(t_cctx* cctx, const char* name, cellule_parametre* parameters, treesharedcode* code,
                   const treeabs* body, bool isprivate, const char* structure) {
  if (structure) {
    // Structure types are not declared by this build's scripts yet.
    zlk_runerror(cctx, 535, structure);
    macro_detruit_parametre(parameters);
    return;
  }
  if (const char* twice = macro_verif_parametre(parameters)) {
    zlk_runerror(cctx, 92, twice);
    macro_detruit_parametre(parameters);
    return;
  }
  t_genarbre<t_macro_user*>* node = zlk_genarbre_find(name, *table(cctx));
  if (!node) {
    auto* user = new t_macro_user(name);
    node = zlk_genarbre_insert(user, table(cctx));
    // A refused insertion leaves the new entry with this function, so it is deleted here with the
    // parameters.
    if (!node) {
      zlk_runerror(cctx, 9, name);
      delete user;
      macro_detruit_parametre(parameters);
      return;
    }
  }
  // A private variant is found by comparing file names, so without one no caller could ever reach
  // it. It is declared public instead, after a warning.
  if (isprivate && !(code && code->name)) {
    zlk_runwarning(cctx, 39, name);
    isprivate = false;
  }
  node->getData()->addmacro(name, parameters, code, body, isprivate, structure);
}

// A qualified name is looked up by its last part, "point@norm" as "norm". The part before '@' does
// not choose the variant; the running frames do, through findmacro.
t_macro* macro_find(t_cctx* cctx, const char* name) {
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

// Refused while a procedure of that name is running in any frame of the chain. Otherwise the whole
// node goes, and with it every variant of the name, not only p.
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

void macro_efface_tout(t_cctx* cctx) {
  for (const elt_runpile* f = tree_run_getpile(cctx); f; f = f->previous) {
    if (f->kind == erunpile_macro) {
      zlk_runerror(cctx, 313, f->name);
      return;
    }
  }
  // The root must be cleared after the tree is destroyed, or the next lookup would walk freed
  // nodes.
  zlk_genarbre_destroy(*table(cctx));
  *table(cctx) = nullptr;
}

// ---------------------------------------------------------------- enumeration

namespace {
// Positions start at 1 and count names, not variants; only the first variant of a name is given.
// Each call walks the whole table, and a position past the end gives null.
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

t_macro* macro_getfirstptr(t_cctx* cctx, int* cursor) {
  *cursor = 0;
  return macro_getnextptr(cctx, cursor);
}
// The cursor holds the position last returned, so 0 leads to the first name. Adding or deleting a
// name between two calls can shift the positions and make the walk skip or repeat one.
t_macro* macro_getnextptr(t_cctx* cctx, int* cursor) { return nth(cctx, ++*cursor); }
const char* macro_getfirst(t_cctx* cctx, int* cursor) {
  t_macro* m = macro_getfirstptr(cctx, cursor);
  return m ? m->getName() : nullptr;
}
const char* macro_getnext(t_cctx* cctx, int* cursor) {
  t_macro* m = macro_getnextptr(cctx, cursor);
  return m ? m->getName() : nullptr;
}
