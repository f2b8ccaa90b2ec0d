/*
 * Implements the object that stands for a procedure argument, holding either a reference or a
 * value, both owned by it; m_byvalue, set at construction, says which. The binding kind is not
 * stored: geteflag derives it from m_byvalue and the reference's node, and getidc uses it to find
 * the target that copying, display and statistics are forwarded to. unbind and bind move a
 * reference between kinds 0 and 1, while m_ownname tracks whether the name text must be freed
 * here.
 */
#include "language/interp/macroarg.h"
#include <cstdlib>
#include <cstring>
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"

t_macroarg::t_macroarg(const char* name)
    : t_idcommon(name, IDF_MACROARG), m_ref(nullptr), m_opaque(nullptr), m_byvalue(true), m_ownname(false) {}

t_macroarg::t_macroarg(const char* name, t_id_elt** ref)
    : t_idcommon(name, IDF_MACROARG), m_ref(ref ? *ref : nullptr), m_opaque(nullptr), m_byvalue(false), m_ownname(false) {
  // Clearing the caller's pointer leaves this argument as the only owner, since the destructor
  // deletes m_ref.
  if (ref) *ref = nullptr;
}

t_macroarg::t_macroarg(const char* name, t_idcommon* object)
    : t_idcommon(name, IDF_MACROARG), m_ref(nullptr), m_opaque(object), m_byvalue(true), m_ownname(false) {}

t_macroarg::~t_macroarg() {
  // The name is reached through m_ref, so it has to be freed before the reference is deleted.
  if (m_ref && m_ownname) free(m_ref->getSyntax().getWritableName());
  delete m_ref;
  if (m_opaque) m_opaque->Vdelete();
}

// ref must not be the reference already held, which is deleted before the store. The new
// reference's name counts as borrowed until unbind copies it.
void t_macroarg::setref(t_id_elt* ref) {
  if (m_ref && m_ownname) free(m_ref->getSyntax().getWritableName());
  m_ownname = false;
  delete m_ref;
  m_ref = ref;
}

t_macroarg::eParValeur t_macroarg::geteflag() const {
  // A value binding is kind 2 even when m_opaque is null, so getidc then returns null without
  // error 209. A null reference, or one with a null node, gives kind 1.
  if (m_byvalue) return eParValeur_OPAQUE;
  return m_ref && m_ref->getSyntax().getNode() ? eParValeur_ID : eParValeur_IDNOM;
}

t_idcommon* t_macroarg::getidc() const {
  switch (geteflag()) {
    case eParValeur_OPAQUE: return m_opaque;
    case eParValeur_ID: return m_ref->getidc();
    default: zlk_runerror(209); return nullptr;
  }
}

void t_macroarg::unbind() {
  // With m_ownname set the name is already a private copy; copying again would leak it.
  if (!m_ref || m_ownname) return;
  const char* name = m_ref->getSyntax().getName();
  m_ref->getSyntax().setName(name ? zlk_strdup(name) : nullptr);
  m_ref->getSyntax().setNode(nullptr);
  m_ownname = true;
}

void t_macroarg::bind(const t_identificateur_syntaxe& created) {
  if (!m_ref) return;
  // The assignment below overwrites the only pointer to the private copy, so it is freed first.
  // The name taken from created is then borrowed, hence the cleared flag.
  if (m_ownname) free(m_ref->getSyntax().getWritableName());
  m_ownname = false;
  m_ref->getSyntax() = created;
}

// Copies the target rather than the argument, so the result is not wrapped in a new argument.
t_idcommon* t_macroarg::Vcopy() const {
  t_idcommon* target = getidc();
  return target ? target->Vcopy() : nullptr;
}

void t_macroarg::Vdelete() { delete this; }

int t_macroarg::Vdisplay_resume(t_cctx* cctx, FILE* f) const {
  t_idcommon* target = getidc();
  return target ? target->Vdisplay_resume(cctx, f) : 0;
}

void t_macroarg::Vstat(t_cctx* cctx, FILE* f) const {
  fprintf(f, "%s", zlk_getmsginfo(29));
  if (t_idcommon* target = getidc()) target->Vstat(cctx, f);
}

// Tests the fields directly instead of calling getidc, so a reference yields "" and error 209 is
// not raised.
const char* t_macroarg::Vgettypename() const { return m_byvalue && m_opaque ? m_opaque->Vgettypename() : ""; }

bool t_macroarg::Vdependon(const t_idcommon* v) const { return m_byvalue && m_opaque && m_opaque->Vdependon(v); }

// Accessors on an argument bound by value reach into the value it owns.
bool t_macroarg::Vsupport_extract(t_cctx* cctx, t_accessor* acc, int n) const {
  return m_byvalue && m_opaque && m_opaque->Vsupport_extract(cctx, acc, n);
}

int t_macroarg::Vdisplay_resume_accessor(t_cctx* cctx, FILE* f, const char* printedname, const t_accessor* acc,
                                         int n) const {
  return m_byvalue && m_opaque ? m_opaque->Vdisplay_resume_accessor(cctx, f, printedname, acc, n) : 0;
}

// A value bound to a parameter carries the parameter's name.
void t_macroarg::Vupdatename(const char* name) {
  t_idcommon::Vupdatename(name);
  if (m_byvalue && m_opaque) m_opaque->Vupdatename(name);
}

void t_macroarg::Vdebug(FILE* f) const {
  // Indexed by the value of geteflag, so the order must follow the enum: 2 prints
  // eParValeur_OPAQUE.
  static const char* const kinds[] = {"eParValeur_ID", "eParValeur_IDNOM", "eParValeur_OPAQUE"};
  fprintf(f, " macroarg{name=\"%s\",flag=%s}", getName() ? getName() : "", kinds[geteflag()]);
}

// ---- accessors the interpreter core uses ----

int macroarg_geteflag(const t_idcommon* arg) { return static_cast<const t_macroarg*>(arg)->geteflag(); }
// The casts in these accessors are unchecked: the caller must already know that arg has type
// IDF_MACROARG.
t_id_elt* macroarg_getref(t_idcommon* arg) { return static_cast<t_macroarg*>(arg)->getref(); }
t_idcommon* macroarg_getopaque(t_idcommon* arg) { return static_cast<t_macroarg*>(arg)->getopaque(); }
t_idcommon* macroarg_getidc(t_idcommon* arg) { return static_cast<t_macroarg*>(arg)->getidc(); }
void macroarg_bind(t_idcommon* arg, const t_identificateur_syntaxe& created) {
  static_cast<t_macroarg*>(arg)->bind(created);
}
void macroarg_unbind(t_idcommon* arg) { static_cast<t_macroarg*>(arg)->unbind(); }
t_idcommon* macroarg_create(t_idcommon* value) { return new t_macroarg(nullptr, value); }
