/*
 * Implements a monomial truncation as a script value: a degree list inherited from t_tronc plus
 * the variable and degree cells built from it. The object owns both, while contexts hold bare
 * pointers to the cells, so "active" is decided by comparing pointers. Destruction, the in-use
 * test and the deletion of a variable all rely on that comparison. The rest checks identifiers,
 * prints cells and the context's state, and registers the type.
 */
#include "series/values/trmonid.h"
#include "runtime/renderers/renderers.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"

t_trmon::t_trmon(const char* name, troncature* t) : t_tronc(name, IDF_TRMON, t), m_trmon(tronctotrmon(t)) {}
// The base is built first, so m_tronc is already the duplicate and the new cells come from it. A
// copy of an active truncation is therefore not active itself.
t_trmon::t_trmon(const t_trmon& o) : t_tronc(o), m_trmon(tronctotrmon(m_tronc)) {}

// Pushed copies of a context borrow the parent's cells: every context of the
// chain that holds them lets them go, so none keeps freed cells.
t_trmon::~t_trmon() {
  for (t_cctx* c = t_cctx::getLocalCctx(); c && m_trmon; c = c->getParent())
    if (c->getTrmon() == m_trmon) efftrmon(c);
  annultrmon(m_trmon);
}

int t_trmon::Visinuse() const {
  const t_cctx* c = t_cctx::getLocalCctx();
  // The null test matters: a context without a monomial truncation would otherwise match an object
  // without cells. Only the current context is looked at, not its parents, and the base then asks
  // the same about the degree list.
  if (m_trmon && c && c->getTrmon() == m_trmon) return 1;
  return t_tronc::Visinuse();
}

void t_trmon::Vstat(t_cctx* cctx, FILE* f) const { zlk_cctx_getrender(cctx, f)->Vrender_unsafe(zlk_getmsginfo(24)); }

int t_trmon::Vdeletevardep(const t_idcommon* v) {
  if (Vdeletevardep_check(v) != 1) return 0;
  t_cctx* c = t_cctx::getLocalCctx();
  // The cells point to their variables, so the current context stops using them once one of those
  // variables is to go.
  if (c && m_trmon && c->getTrmon() == m_trmon) efftrmon(c);
  zlk_runinfoid(0, 50, getName());
  return 1;
}

t_trmon* trmonid_create(const char* name, troncature* t) { return new t_trmon(name, t); }

// A degree truncation given to usetrmon: the message names usetronc.
constexpr int ZLK_ERR_DEGREE_NOT_MONOMIAL = 1493;

t_trmon* zlk_dynamic_cast_trmonid(t_idcommon* id) {
  if (!id) {
    zlk_runerror(42);
    return nullptr;
  }
  if (!id->is(IDF_TRMON)) {
    const char* name = id->getName() ? id->getName() : "";
    // Reached only when the TRMON test has failed, so a TRONC found here is a plain degree
    // truncation and gets the more specific message.
    if (id->is(IDF_TRONC)) {
      zlk_runerror(ZLK_ERR_DEGREE_NOT_MONOMIAL, name, name);
      return nullptr;
    }
    zlk_runerror(15, name);
    return nullptr;
  }
  return static_cast<t_trmon*>(id);
}

troncmon* zlk_trmon_gettrmon(const t_trmon* t) { return t->getTrmon(); }

// For T with x at 3 and y at 2 this prints "T = ( { x, 3 },  { y, 2 } )". A null name drops the "T
// = " part, and a null list leaves empty parentheses.
void aff_trmon(const char* name, const troncmon* l) {
  FILE* f = zlk_getstdout();
  if (name) fprintf(f, "\n%s = ", name);
  fprintf(f, "(");
  for (; l; l = l->next) {
    fprintf(f, " { %s,", l->variable->getName());
    fprintf(f, " %d }", l->degree);
    if (l->next) fprintf(f, ", ");
  }
  fprintf(f, " )\n\n");
}

void aff_trmon_render(t_cctx* cctx, FILE* f, const char* name, const troncmon* l) {
  t_render* R = zlk_cctx_getrender(cctx, f);
  R->Vmath_begin();
  if (name) {
    R->Vmathvar(name);
    R->Vespacesigne_eq();
  }
  R->Vmathparenthese_begin();
  for (; l; l = l->next) {
    R->Vmathaccolade_begin();
    R->Vmathvar(l->variable->getName());
    R->Vespacesigne_virgule();
    R->Vinteger(l->degree);
    R->Vmathaccolade_end();
    if (l->next) R->Vespacesigne_virgule();
  }
  R->Vmathparenthese_end();
  R->Vmath_end();
  R->Vline_break();
}

void statronc(t_cctx* cctx) {
  FILE* f = zlk_getstdout();
  t_render* R = zlk_cctx_getrender(cctx, f);
  const troncature* t = cctx->getTronc();
  const troncmon* m = cctx->getTrmon();
  if (!t && !m) {
    R->Vrender_unsafe(zlk_getmsginfo(43));
    return;
  }
  const int k = R->getkind();
  // Other kinds use the plain text printers. aff_trmon takes no stream but fetches standard output
  // itself, the same one as f.
  const bool rendered = k == 1 || k == 2 || k == 4;
  if (!t) R->Vrender_unsafe("\n\tTRONC = NULL\n");
  else if (rendered) aff_tronc_render(cctx, f, "\tTRONC", t);
  else aff_tronc(f, "\tTRONC", t);
  if (!m) R->Vrender_unsafe("\n\tTRMON = NULL\n\n");
  else if (rendered) aff_trmon_render(cctx, f, "\tTRMON", m);
  else aff_trmon("\tTRMON", m);
}

void trmonid_vtable_init() {
  zlk_id_register_create(IDF_TRMON, [](char* name, short) { return t_trmon::Create(name); }, 146, 0);
}
