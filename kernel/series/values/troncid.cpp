/*
 * Implements a degree truncation as a script value: a linked list of groups, each with its
 * variables and one maximal degree. The identifier owns the list and contexts borrow it by
 * pointer, so an identifier counts as in use when the current context holds that very pointer.
 * Assignment to such an identifier is vetoed, and destruction first detaches the list from the
 * contexts. Script indexing goes through bounds, then Vsupport_extract, which reports errors, then
 * Vextract, which builds the result. TRMON inherits all of this.
 */
#include "series/values/troncid.h"
#include <climits>
#include "runtime/objects/objects.h"
#include "runtime/containers/containers.h"
#include "runtime/renderers/renderers.h"
#include "runtime/errors/errors.h"
#include "series/values/constante.h"

// A context copy pushed over another borrows the same list: every context of
// the chain that holds it lets it go, so none keeps a freed list.
t_tronc::~t_tronc() {
  // A null list skips the walk, since contexts without a truncation hold null too and would
  // compare equal. For a TRMON this runs after the derived destructor has released the cells.
  for (t_cctx* c = t_cctx::getLocalCctx(); c && m_tronc; c = c->getParent())
    if (c->getTronc() == m_tronc) usetronc(c, nullptr);
  annultronc(m_tronc);
}

int t_tronc::Visinuse() const {
  const t_cctx* c = t_cctx::getLocalCctx();
  return m_tronc && c && c->getTronc() == m_tronc ? 1 : 0;
}

static const char* rendername(const t_variable* v) {
  const char* s = v->getName();
  // A null name and an empty one are treated alike, so the renderer is handed a printable name in
  // both cases.
  return (s && *s) ? s : "VAMP";
}

// Two groups, x and y up to 5 and z up to 3, come out as ({(x,y),5},{z,3}). Inner parentheses
// appear only around a group of several variables.
void aff_tronc_render(t_cctx* cctx, FILE* f, const char* name, const troncature* t) {
  t_render* R = zlk_cctx_getrender(cctx, f);
  R->Vmath_begin();
  if (name) {
    R->Vvar(name);
    R->Vespacesigne_eq();
  }
  R->Vmathparenthese_begin();
  for (const troncature* g = t; g; g = g->next) {
    R->Vmathaccolade_begin();
    const bool many = g->variables && g->variables->next;
    if (many) R->Vmathparenthese_begin();
    for (const list_variable* l = g->variables; l; l = l->next) {
      R->Vvar(rendername(l->variable));
      if (l->next) R->Vespacesigne_virgule();
    }
    if (many) R->Vmathparenthese_end();
    R->Vespacesigne_virgule();
    R->Vinteger(g->degmax);
    R->Vmathaccolade_end();
    if (g->next) R->Vespacesigne_virgule();
  }
  R->Vmathparenthese_end();
  R->Vmath_end();
  R->Vline_break();
}

int t_tronc::Vdisplay_resume(t_cctx*, FILE* f) const {
  aff_tronc(f, getName(), m_tronc);
  return 1;
}
int t_tronc::Vdisplay_resume_tex(t_cctx* cctx, FILE* f) const {
  aff_tronc_render(cctx, f, getName(), m_tronc);
  return 1;
}
// Same call as for TeX: the renderer attached to f decides the output format.
int t_tronc::Vdisplay_resume_ml(t_cctx* cctx, FILE* f) const {
  aff_tronc_render(cctx, f, getName(), m_tronc);
  return 1;
}
int t_tronc::Vinarray_display_resume(t_cctx* cctx, FILE* f) const {
  // An array element is shown without its name, so the "name =" part is left out.
  aff_tronc_render(cctx, f, nullptr, m_tronc);
  return 1;
}

void t_tronc::Vstat(t_cctx* cctx, FILE* f) const { zlk_cctx_getrender(cctx, f)->Vrender_unsafe(zlk_getmsginfo(23)); }

int t_tronc::Vinspect(const char** name, const char** typname, char** details) const {
  *name = getName();
  *typname = Vgettypename();
  *details = display_resume(m_tronc);
  return 1;
}

int t_tronc::Vdeletevardep_check(const t_idcommon* v) const {
  // The flag is tested before the cast, because only a variable can be looked up in the list.
  return v && v->getFlag() == IDF_VARIABLE && var_in_tronc(static_cast<const t_variable*>(v), m_tronc) ? 1 : 0;
}
int t_tronc::Vdeletevardep(const t_idcommon* v) {
  const int r = Vdeletevardep_check(v);
  if (r == 1) zlk_runinfoid(0, 50, getName());
  return r;
}
bool t_tronc::Vdependon(const t_idcommon* v) const { return v && v->getFlag() == IDF_VARIABLE && Vdeletevardep_check(v) == 1; }

// Dimension 0 gives the number of groups; any other one raises error 22 and returns -1.
int t_tronc::Vsize(int dim, int second) const {
  if (dim == 0) return sizetronc(m_tronc);
  zlk_runerror(22, dim, second);
  return -1;
}

// A plain index is the range [i, i]; an omitted step is 1.
static tabnum_borne bounds(tabnum_borne b, int32_t lo, int32_t hi) {
  // INT32_MIN marks an omitted bound. Copying first to last before the substitutions lets an
  // omitted plain index open to the whole range lo to hi, while [2] becomes 2 to 2.
  if (!b.flag) b.last = b.first;
  if (b.first == INT32_MIN) b.first = lo;
  if (b.last == INT32_MIN) b.last = hi;
  // A zero step is mended only for a plain index. In a real range it stays 0 and the callers' test
  // for step 1 refuses it.
  if (b.step == INT32_MIN || (!b.flag && b.step == 0)) b.step = 1;
  return b;
}

// Accepts [i] or [i][j], where i is one group counted from 1 and j is 1 or 2. Anything that is not
// one or two range accessors goes to the base class.
bool t_tronc::Vsupport_extract(t_cctx* cctx, t_accessor* acc, int n) const {
  if (n <= 0 || acc[0].getkind() != t_accessor::k_borne || n > 2 ||
      (n == 2 && acc[1].getkind() != t_accessor::k_borne))
    return t_idcommon::Vsupport_extract(cctx, acc, n);
  const int groups = sizetronc(m_tronc);
  const tabnum_borne i = bounds(*acc[0].getBorne(), 1, groups);
  if (i.step != 1) return zlk_runerror(cctx, 537), false;
  if (i.first <= 0) return zlk_runerror(cctx, 393, i.first), false;
  // An omitted i spans all groups: with three groups it becomes 1 to 3 and is refused here, with a
  // single group it is 1 to 1 and passes.
  if (i.first != i.last) return zlk_runerror(cctx, 679, i.first, i.last), false;
  if (i.first > groups) return zlk_runerror(cctx, 678, i.first, groups), false;
  if (n == 1) return true;
  const tabnum_borne j = bounds(*acc[1].getBorne(), 1, 2);
  if (j.step != 1) return zlk_runerror(cctx, 537), false;
  // An omitted j becomes 1 to 2, so it fails this test and error 680 reports its first bound, 1.
  if (j.first == j.last && j.first >= 1 && j.first <= 2) return true;
  zlk_runerror(cctx, 680, j.first);
  return false;
}

t_idcommon* t_tronc::Vgetandcopyvalue_accessor(t_cctx* cctx, t_accessor* acc, int n) {
  if (n != 2 || acc[0].getkind() != t_accessor::k_borne || acc[1].getkind() != t_accessor::k_borne)
    return t_idcommon::Vgetandcopyvalue_accessor(cctx, acc, n);
  // The error has already been raised by the check, so null is returned without another message.
  if (!Vsupport_extract(cctx, acc, n)) return nullptr;
  bool isnew = true;
  // The bounds are worked out again because the check keeps its normalised ranges to itself.
  return Vextract(cctx, bounds(*acc[0].getBorne(), 1, sizetronc(m_tronc)), bounds(*acc[1].getBorne(), 1, 2), isnew);
}

t_idcommon* t_tronc::Vextract(t_cctx*, tabnum_borne i, tabnum_borne j, bool& isnew) {
  isnew = true;
  const troncature* g = m_tronc;
  // Groups are counted from 1: an index of 3 takes two steps from the head.
  for (int k = 1; g && k < i.first; ++k) g = g->next;
  // Indexes are expected to be checked beforehand, so running off the list is an internal error
  // and not a user error.
  if (!g || i.first < 1) zlk_iceerror(1020, "t_tronc::Vextract", "[][]", i.first);
  if (j.first == 2) return new t_constante(nullptr, g->degmax);
  if (j.first != 1) zlk_iceerror(1020, "t_tronc::Vextract", j.first);
  // The variables of a group need the array of variables, which this kernel
  // does not hold yet: refused with a numbered error.
  zlk_runerror(618, getkindword(), "[i][1]");
  return nullptr;
}

// Returns 0 to forbid the assignment, 1 to allow it. The virtual Visinuse makes a TRMON refuse
// also when just its monomial cells are active.
int troncid_canaffect(t_cctx* cctx, t_id_elt* ref) {
  const t_idcommon* id = zlk_ids2idc(ref->getSyntax());
  if (id && (id->getFlag() == IDF_TRONC || id->getFlag() == IDF_TRMON) && static_cast<const t_tronc*>(id)->Visinuse()) {
    zlk_runerror(cctx, 165);
    return 0;
  }
  return 1;
}

troncature* zlk_tronc_gettroncature(const t_tronc* t) { return t->getTroncature(); }

void troncid_vtable_init() {
  zlk_id_register_create(IDF_TRONC, [](char* name, short) { return t_tronc::Create(name); }, 147, 0);
  // One registration serves both types, since the veto tests for TRONC and TRMON alike.
  add_functions_registered_canaffect(troncid_canaffect);
}
