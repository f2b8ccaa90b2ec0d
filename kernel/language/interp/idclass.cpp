// Structure types declared by scripts and their objects.
#include "language/interp/idclass.h"
#include <cstdlib>
#include <cstring>
#include <string>
#include "series/values/values.h"
#include "language/interp/arbreid.h"
#include "language/interp/macro_parametre.h"
#include "language/interp/runpile.h"
#include "runtime/renderers/renderers.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/hooks/hooks.h"
#include "runtime/system/system.h"

// ---------------------------------------------------------------- fields and types

bool t_idclass_field::match(const char* name) const { return m_name && name && strcmp(m_name, name) == 0; }

// Fields are held by value in a vector and may be moved around as it grows, so the name is
// released here, on the type's request, and not by a destructor.
void t_idclass_field::clear() {
  free(m_name);
  m_name = nullptr;
}

t_idclass_type::t_idclass_type(const char* name) : m_name(zlk_strdup(name ? name : "")) {}

t_idclass_type::~t_idclass_type() {
  for (t_idclass_field& f : m_fields) f.clear();
  free(m_name);
}

// Two passes: every name is checked against the existing fields before the first one is added, so
// a refused list leaves the type as it was. The list is consumed on both paths, and the field
// count is returned either way.
int t_idclass_type::append(t_cctx* cctx, cellule_parametre* names, t_idclass_field::t_evisibilite v) {
  for (const cellule_parametre* c = names; c; c = c->next) {
    if (check_exist(c->name)) {
      zlk_runerror(cctx, 614, c->name, m_name);
      macro_detruit_parametre(names);
      return m_count;
    }
  }
  while (names) {
    cellule_parametre* next = names->next;
    // The field takes over the name string itself, so only the list cell is freed afterwards; the
    // type's destructor frees the name through clear().
    m_fields.emplace_back(names->name, v);
    free(names);
    names = next;
  }
  m_count = int(m_fields.size());
  return m_count;
}

int t_idclass_type::append_var_public(t_cctx* cctx, cellule_parametre* names) {
  return append(cctx, names, t_idclass_field::ePUBLIC);
}
int t_idclass_type::append_var_private(t_cctx* cctx, cellule_parametre* names) {
  return append(cctx, names, t_idclass_field::ePRIVATE);
}

void t_idclass_type::Vdisplay_std(FILE* f) const {
  fprintf(f, zlk_getmsginfo(168), m_name);
  const struct {
    t_idclass_field::t_evisibilite v;
    int heading;
  } groups[] = {{t_idclass_field::ePUBLIC, 169}, {t_idclass_field::ePRIVATE, 170}};
  // Public fields come first, then private ones. A heading is printed only once a field of its
  // group is met, so an empty group leaves neither heading nor blank line.
  for (const auto& g : groups) {
    bool first = true;
    for (const t_idclass_field& field : m_fields) {
      if (field.getvisibilite() != g.v || !field.getName()) continue;
      if (first) fprintf(f, zlk_getmsginfo(g.heading), m_name);
      else fputs(", ", f);
      fputs(field.getName(), f);
      first = false;
    }
    if (!first) fputc('\n', f);
  }
}

const char* t_idclass_type::getname_var(int index) const {
  return index >= 0 && index < int(m_fields.size()) ? m_fields[index].getName() : nullptr;
}

int t_idclass_type::getind_var(const char* name) const {
  t_idclass_field::t_evisibilite v;
  return getind_var(name, v);
}

// The index returned is also the position of the field's value in an object. On -1 the visibility
// v is left unset, so callers must test the index before reading it.
int t_idclass_type::getind_var(const char* name, t_idclass_field::t_evisibilite& v) const {
  for (size_t i = 0; i < m_fields.size(); ++i) {
    if (m_fields[i].match(name)) {
      v = m_fields[i].getvisibilite();
      return int(i);
    }
  }
  return -1;
}

// ---------------------------------------------------------------- objects

namespace {
// Private members are reached only from a method of the same structure: the
// innermost frame past loop bodies must be such a method's call.
bool inmethodof(t_cctx* cctx, const char* structure) {
  const elt_runpile* p = tree_run_getpile(cctx);
  while (p && (p->kind == erunpile_for || p->kind == erunpile_while)) p = p->previous;
  if (!p || p->kind != erunpile_macro || !p->name) return false;
  // Method calls are recognised by a frame name of the form structure@method. For "point@norm" n
  // is 5, which matches the structure "point"; the length test refuses "point3", which strncmp
  // over 5 characters alone would accept.
  const char* at = strchr(p->name, '@');
  if (!at) return false;
  const size_t n = size_t(at - p->name);
  return strlen(structure) == n && strncmp(p->name, structure, n) == 0;
}
}  // namespace

t_idclass::~t_idclass() {
  for (t_idcommon* v : m_values) v->Vdelete();
}

// Drops the old values and gives one slot per field, all holding the shared empty identifier. Slot
// k belongs to field k of the type; a null type leaves no slots at all, which other methods rely
// on.
void t_idclass::setType(const t_idclass_type* type) {
  for (t_idcommon* v : m_values) v->Vdelete();
  m_type = type;
  m_values.assign(type ? size_t(type->getcount_var()) : 0, zlk_emptyid_get());
}

t_idcommon* t_idclass::Createfromflag(char* name, short flag) {
  auto* o = new t_idclass(name, flag);
  o->setType(zlk_idclass_findstruct(flag));
  return o;
}

// The type is set directly and not through setType, which would already fill the slots with empty
// identifiers and push the copied values behind them. The copy is anonymous and owns its own
// values.
t_idcommon* t_idclass::Vcopy() const {
  auto* o = new t_idclass(nullptr, getFlag());
  o->m_type = m_type;
  o->m_values.reserve(m_values.size());
  for (const t_idcommon* v : m_values) o->m_values.push_back(v->Vcopy());
  return o;
}

t_idcommon* t_idclass::Vgetandcopyvalue(t_cctx* cctx) const {
  auto* o = new t_idclass(nullptr, getFlag());
  o->m_type = m_type;
  o->m_values.reserve(m_values.size());
  for (const t_idcommon* v : m_values) {
    t_idcommon* c = v->getFlag() == IDF_EMPTY ? zlk_emptyid_get() : v->Vgetandcopyvalue(cctx);
    // A field whose value can't be obtained becomes unassigned in the copy, so no slot receives a
    // null pointer, which the other methods would dereference.
    o->m_values.push_back(c ? c : zlk_emptyid_get());
  }
  return o;
}

const char* t_idclass::Vgettypename() const { return m_type ? m_type->getName() : ""; }

// ---- the field values follow what happens to the identifiers they use ----
// Fields never assigned hold the shared empty identifier, which is left alone.

t_idcommon* t_idclass::Vgetvalue(t_cctx* cctx, absrun_enum& tag) {
  // Evaluates the assigned fields first and builds a new object only if one of them gave something
  // other than itself. When all are already values, the object returns itself, tagged as constant,
  // and nothing is allocated.
  std::vector<t_idcommon*> got(m_values.size(), nullptr);
  bool same = true;
  for (size_t k = 0; k < m_values.size(); ++k) {
    if (m_values[k]->getFlag() == IDF_EMPTY) continue;
    absrun_enum t;
    got[k] = m_values[k]->Vgetvalue(cctx, t);
    same = same && got[k] == m_values[k];
  }
  if (same) {
    tag = Vgetconsttypeenum();
    return this;
  }
  auto* o = new t_idclass(nullptr, getFlag());
  o->m_type = m_type;
  o->m_values.reserve(m_values.size());
  for (size_t k = 0; k < m_values.size(); ++k) {
    t_idcommon* v = m_values[k];
    // An object deletes its values, so two objects must not share one. If x evaluates to itself
    // and y to a new result, the new object gets a copy of x and takes y's result as it is.
    if (v->getFlag() == IDF_EMPTY) o->m_values.push_back(v);
    else o->m_values.push_back(got[k] == v ? v->Vcopy() : got[k]);
  }
  tag = Vgettypeenum();
  return o;
}

t_idcommon* t_idclass::Vupdatevalue(t_cctx* cctx, bool b) {
  for (t_idcommon*& v : m_values) {
    if (v->getFlag() == IDF_EMPTY) continue;
    t_idcommon* r = v->Vupdatevalue(cctx, b);
    // A different pointer means a replacement: the old value is deleted and the slot owns the new
    // one. The same pointer means the value was updated in place and must be kept.
    if (r != v) {
      v->Vdelete();
      v = r;
    }
  }
  return this;
}

int t_idclass::Vdeletevardep_check(const t_idcommon* id) const {
  for (const t_idcommon* v : m_values)
    if (v->getFlag() != IDF_EMPTY && v->Vdeletevardep_check(id)) return 1;
  return 0;
}

// A field whose value uses the deleted identifier becomes 0, as a named value
// would; the object itself stays.
// The value is told under the field's full name (object@field), which the
// message about it shows; its own name comes back afterwards.
int t_idclass::Vdeletevardep(const t_idcommon* id) {
  for (size_t k = 0; k < m_values.size(); ++k) {
    t_idcommon*& v = m_values[k];
    // Unassigned fields and fields that don't use id are skipped before any renaming takes place.
    // For field x of object p, the temporary name built below is "p@x".
    if (v->getFlag() == IDF_EMPTY || !v->Vdeletevardep_check(id)) continue;
    std::string full = getName() ? getName() : "";
    full += '@';
    const char* field = m_type ? m_type->getname_var(int(k)) : nullptr;
    full += field ? field : "";
    char* own = v->getWritableName();
    v->setName(full.c_str());
    const int deleted = v->Vdeletevardep(id);
    v->setName(own);
    // Zero means the value dealt with the deletion itself and stays in its slot, as a nested
    // object does, since this very method returns 0. Otherwise the value is replaced by a null
    // constant.
    if (!deleted) continue;
    v->Vdelete();
    v = new t_constante(nullptr);
  }
  return 0;
}

void t_idclass::Vbilan_mem(FILE* f, const char* title, unsigned long long& bytes, unsigned long& count) const {
  for (const t_idcommon* v : m_values)
    if (v->getFlag() != IDF_EMPTY) v->Vbilan_mem(f, title, bytes, count);
}

void t_idclass::Vchgodval(const t_ordre* order) {
  for (t_idcommon* v : m_values)
    if (v->getFlag() != IDF_EMPTY) v->Vchgodval(order);
}

void t_idclass::Vupdatename(const char* name) {
  t_idcommon::Vupdatename(name);
  for (t_idcommon* v : m_values)
    if (v->getFlag() != IDF_EMPTY) v->Vupdatename(name);
}

int t_idclass::Vinspect(const char** name, const char** typname, char** details) const {
  *name = getName();
  *typname = Vgettypename();
  const char* word = zlk_getmsginfo(173);
  *details = zlk_asprintf("%s %s", word, Vgettypename());
  return 1;
}

int t_idclass::Vdisplay_resume(t_cctx* cctx, FILE* f) const {
  t_render* r = zlk_cctx_getrender(cctx, f);
  r->Vmath_begin();
  if (getName()) {
    r->Vmathvar(getName());
    r->Vespacesigne_eq();
  }
  r->Vname(zlk_getmsginfo(173));
  r->Vformat(" ");
  r->Vmathvar(Vgettypename());
  r->Vmath_end();
  return r->Vline_break();
}

int t_idclass::Vinarray_display_resume(t_cctx* cctx, FILE* f) const {
  t_render* r = zlk_cctx_getrender(cctx, f);
  r->Vmath_begin();
  r->Vname(zlk_getmsginfo(173));
  r->Vformat(" ");
  r->Vliteralstring(Vgettypename());
  r->Vmath_end();
  return r->Vline_break();
}

// Follows the accessor chain to the innermost value, one accessor per level, through the
// identifiers stored by Vsupport_extract or Vassign. The base display serves when the chain ends
// or a step holds no identifier.
int t_idclass::Vdisplay_resume_accessor(t_cctx* cctx, FILE* f, const char* printedname, const t_accessor* acc,
                                        int n) const {
  if (n == 0 || !acc->getidc()) return t_idcommon::Vdisplay_resume_accessor(cctx, f, printedname, acc, n);
  return acc->getidc()->Vdisplay_resume_accessor(cctx, f, printedname, acc + 1, n - 1);
}

void t_idclass::Vstatall(t_cctx* cctx, FILE* f) const {
  zlk_cctx_getrender(cctx, f)->Vformat(zlk_getmsginfo(174), getName() ? getName() : "", Vgettypename());
}

// After the summary, lists the fields that are still unassigned, separated by commas. m_type needs
// no test in the loop, because an object without a type has no slots.
void t_idclass::Vstat(t_cctx* cctx, FILE* f) const {
  t_render* r = zlk_cctx_getrender(cctx, f);
  r->Vformat(zlk_getmsginfo(174), getName() ? getName() : "", Vgettypename());
  bool first = true;
  for (size_t k = 0; k < m_values.size(); ++k) {
    if (m_values[k]->getFlag() != IDF_EMPTY) continue;
    if (first) r->Vrender_unsafe(zlk_getmsginfo(175));
    if (!first) r->Vsigne_virgule();
    fputs(m_type->getname_var(int(k)), f);
    first = false;
  }
  if (!first) r->Vline_break();
}

bool t_idclass::Vdependon(const t_idcommon* v) const {
  for (const t_idcommon* x : m_values)
    if (x == v || x->Vdependon(v)) return true;
  return false;
}

bool t_idclass::Vdependontype(int flag) const {
  if (flag == getFlag()) return true;
  for (const t_idcommon* x : m_values)
    if (x->getFlag() != IDF_EMPTY && x->Vdependontype(flag)) return true;
  return false;
}

// Public fields pass at once; a private one needs the running method to belong to this structure,
// otherwise error 636 is raised and the caller must give up.
bool t_idclass::canaccess(t_cctx* cctx, const char* field, t_idclass_field::t_evisibilite v) const {
  if (v != t_idclass_field::ePRIVATE || inmethodof(cctx, Vgettypename())) return true;
  zlk_runerror(cctx, 636, field, getkindword());
  return false;
}

// Reads one field. An unknown name, a forbidden access and a field never assigned all give null
// after an error. With isnew false the result still belongs to the object, so the caller must not
// delete it.
t_idcommon* t_idclass::Vextract(t_cctx* cctx, const char* field, bool& isnew) {
  t_idclass_field::t_evisibilite v;
  const int k = m_type ? m_type->getind_var(field, v) : -1;
  if (k < 0) {
    zlk_runerror(cctx, 617, getkindword(), field);
    return nullptr;
  }
  if (!canaccess(cctx, field, v)) return nullptr;
  if (m_values[k]->getFlag() == IDF_EMPTY) {
    zlk_runerror(cctx, 629, field);
    return nullptr;
  }
  isnew = false;
  return m_values[k];
}

// Checks a whole accessor chain and stores in each field accessor the value it reaches. Unlike
// Vextract, it accepts an unassigned last field, so that a first assignment can go through. For
// p.a.b, n is 2 here and 1 in the value of a.
bool t_idclass::Vsupport_extract(t_cctx* cctx, t_accessor* acc, int n) const {
  if (n == 0) return true;
  if (acc->getkind() != t_accessor::k_fieldname) return t_idcommon::Vsupport_extract(cctx, acc, n);
  t_idclass_field::t_evisibilite v;
  const int k = m_type ? m_type->getind_var(acc->getFieldname(), v) : -1;
  if (k < 0) {
    zlk_runerror(cctx, 617, getkindword(), acc->getFieldname());
    return false;
  }
  if (!canaccess(cctx, acc->getFieldname(), v)) return false;
  acc->setidc(m_values[k]);
  return n >= 2 ? m_values[k]->Vsupport_extract(cctx, acc + 1, n - 1) : true;
}

// Expects a chain that Vsupport_extract already accepted: visibility isn't checked again, and an
// unknown field is an internal error. Longer chains are handed to the field's own value.
bool t_idclass::Vassign(t_cctx* cctx, t_accessor* acc, int n, t_idcommon* value, bool valuetemporary) {
  const int k = m_type ? m_type->getind_var(acc->getFieldname()) : -1;
  if (k < 0) zlk_iceerror(1017, "t_idclass::Vassign", k);
  if (n >= 2) return m_values[k]->Vassign(cctx, acc + 1, n - 1, value, valuetemporary);
  // Copying comes before the deletion below, because the new value may be the old one or depend on
  // it, as when a field is assigned to itself. A temporary is taken over without a copy.
  if (!valuetemporary) value = value->Vcopy();
  m_values[k]->Vdelete();
  m_values[k] = value;
  // The accessor still pointed to the value just deleted, so it is moved to the new one.
  acc->setidc(value);
  return true;
}

void t_idclass::Vdebug(FILE* f) const {
  fprintf(f, " idclass{%s, type='%s', value={", getName() ? getName() : "NULL", Vgettypename());
  for (const t_idcommon* v : m_values) v->Vdebug(f);
  fputs("}}", f);
}

// ---------------------------------------------------------------- redeclaration

bool zlk_idclass_type_checkredeclare(t_cctx* cctx, const char* name) {
  if (!zlk_declaretype_find(cctx, name)) return true;
  const int flag = zlk_declaretype_getflag(cctx, name);
  // Candidates are gathered first and deleted afterwards, so the traversal never runs over tables
  // being changed. Inserting at the front makes the deletions run in the reverse of the order met.
  std::vector<const t_idcommon*> doomed;
  foreacharbre_run(cctx, [&](t_idcommon* id) {
    if (id->getFlag() != IDF_MACROARG && id->Vdependontype(flag)) doomed.insert(doomed.begin(), id);
  });
  for (const t_idcommon* id : doomed) {
    // An error raised along the way stops the deletions and the type stays declared, though
    // identifiers already removed don't come back.
    if (zlk_errorflag()) break;
    zlk_runwarning(cctx, 38, id->getName() ? id->getName() : "", name);
    supprime_symbole(cctx, id, 1);
  }
  if (zlk_errorflag()) return false;
  zlk_declaretype_remove(cctx, name);
  return true;
}

namespace {
const t_idclass_registry* s_registry = nullptr;
ZLK_HOOKSLOT("zlk_idclass_setregistry", s_registry);
}  // namespace

// The pointer is stored as given, so the registry must outlive its use here. Returning the
// previous one lets a caller put it back later.
const t_idclass_registry* zlk_idclass_setregistry(const t_idclass_registry* registry) {
  const t_idclass_registry* old = s_registry;
  s_registry = registry;
  return old;
}

bool zlk_idclass_canregister(t_cctx* cctx) {
  if (s_registry) return true;
  zlk_runerror(cctx, 701);
  return false;
}

// The registry is required here, whereas the two lookups below accept its absence and answer null.
void zlk_idclass_declarestruct(t_idclass_type* type) {
  zlk_hooked(s_registry, "zlk_idclass_declarestruct")->declare(type);
}

// Without a registry no type was ever declared.
t_idclass_type* zlk_idclass_findstruct(const char* name) { return s_registry ? s_registry->find_name(name) : nullptr; }
t_idclass_type* zlk_idclass_findstruct(short flag) { return s_registry ? s_registry->find_flag(flag) : nullptr; }
