/*
 * Implements variables as script values: each takes a slot in the local context, holds a
 * coefficient as its value and may depend on other variables. The value starts as the variable
 * itself to degree 1, and m_unit tells remakeunit whether it may be rebuilt. The kind decides how
 * the untyped m_dep is read, as an angular record or as a list of variables, so freeing the
 * dependence comes before changing the kind. Reading a value works on a copy, whereas Vupdatevalue
 * changes the coefficient in place. Removing a dependence cleans m_dep, the value and the
 * conjugate.
 */
#include "runtime/objects/variable.h"
#include <cstdlib>
#include <cstring>
#include <string>
#include "runtime/containers/list_indice.h"
#include "runtime/renderers/render.h"
#include "runtime/objects/mode.h"
#include "runtime/objects/cctx.h"
#include "runtime/objects/coefhooks.h"
#include "runtime/objects/id_vtable.h"
#include "runtime/objects/idtables.h"
#include "runtime/objects/listvar.h"
#include "runtime/objects/seriehooks.h"
#include "runtime/records/tronclist.h"
#include "runtime/errors/zlk_error.h"
#include "runtime/hooks/zlk_hook.h"
#include "runtime/system/zlk_os.h"
#include "runtime/objects/idflag.h"
#include "runtime/objects/varzelk.h"
#include "scscp/protocol/scscp_io.h"

namespace {
// The variable to degree 1 in the kind of the current representation mode.
// Zero while the context has no representation mode, or while the mode's kind
// cannot build monomials yet (its record still holds the default entry).
coef degree1(t_variable* v) {
  const t_cctx* cctx = t_cctx::getLocalCctx();
  if (!cctx->isValidMode(cctx->getMode())) return coef_zero();
  return zlk_coef_monomial((char)mode_getcoefflag(cctx), v, 1);
}
}  // namespace

t_variable::t_variable(const char* name) : t_idcommon(name, IDF_VARIABLE) { init(); }
t_variable::t_variable(const char* name, short flag) : t_idcommon(name, flag) { init(); }

// The slot is taken first, and the fields below are set before degree1 is handed the half-built
// object.
void t_variable::init() {
  m_cctxindex = t_cctx::getLocalCctx()->addVariable(this);
  m_kind = ekind_plain;
  m_dep = nullptr;
  m_trdegmin = -30000;
  m_conj = nullptr;
  m_linkserie = nullptr;
  m_coef = coef_zero();
  // a variable whose construction fails leaves no slot pointing at it
  try {
    m_coef = degree1(this);
  } catch (...) {
    // The destructor doesn't run for an object whose constructor throws, so the slot has to be
    // released here.
    t_cctx::getLocalCctx()->deleteVariable(m_cctxindex);
    throw;
  }
}

t_variable::~t_variable() {
  t_cctx::getLocalCctx()->deleteVariable(m_cctxindex);
  freedep();
  // Without this the series would keep pointing at a deleted variable.
  if (m_linkserie) link_killserie(m_linkserie);
  if (!zlk_iszero(m_coef)) zlk_coef_free(&m_coef);
}

// Reads m_dep according to m_kind, so it must run while the kind still matches what is stored. The
// kind itself is left as it is and the caller sets it; the null test allows a repeated call on an
// angular variable.
void t_variable::freedep() {
  if (m_kind == ekind_angular) {
    t_vardepang* d = angular();
    if (d) {
      zlk_coef_free(&d->argument);
      zlk_coef_free(&d->phase);
      free(d);
    }
  } else {
    list_var_delete(static_cast<list_variable*>(m_dep));
  }
  m_dep = nullptr;
}

t_idcommon* t_variable::Create(char* name) { return new t_variable(name); }

t_variable* cree_var(const char* name) { return new t_variable(name); }

void delete_var(t_variable* v) { delete v; }

void variable_vtable_init() {
  // A variable named by a script or a file: none beyond the most the stacks hold.
  zlk_id_register_create(
      IDF_VARIABLE,
      [](char* name, short) -> t_idcommon* {
        // The limit is tested before anything is built: with ZLK_MAXVARIABLES variables present,
        // the next one gets error 332 and null. cree_var calls the constructor directly and does
        // not pass through this test.
        if (t_cctx::getLocalCctx()->getVariableCount() >= ZLK_MAXVARIABLES) {
          zlk_runerror(332, name ? name : "");
          return nullptr;
        }
        return t_variable::Create(name);
      },
      32, 0);
}

// Takes c over and frees the old value first, so c must not share storage with the current one.
// Clearing m_unit makes remakeunit keep this value from now on.
void t_variable::setcoef(coef c) {
  zlk_coef_free(&m_coef);
  m_coef = c;
  m_unit = false;
}

// degree1 depends on the context's representation mode, so a value that still stands for the
// variable itself can be rebuilt in the current mode. A value given through setcoef is left alone.
void t_variable::remakeunit() {
  if (!m_unit) return;
  zlk_coef_free(&m_coef);
  m_coef = degree1(this);
}

// Sets only the variable's side; link_make and link_killserie also set the series' side. It
// overwrites the kind without touching m_dep, so it must not be used while m_dep holds an angular
// record, which freedep would then read as a list.
void t_variable::setlink(t_serie* s) {
  m_linkserie = s;
  m_kind = s ? ekind_linked : ekind_plain;
}

// Owns arg and phase from the moment of the call: if the record can't be allocated, both are freed
// before the exception goes on.
void t_variable::setdepang(t_variable* angle, coef arg, coef phase) {
  t_vardepang* d = nullptr;
  try {
    d = static_cast<t_vardepang*>(zlk_malloc(sizeof(t_vardepang), "SYSCHECKMALLOC"));
  } catch (...) {
    zlk_coef_free(&arg);
    zlk_coef_free(&phase);
    throw;
  }
  setdepang(d, angle, arg, phase);
}

void t_variable::setdepang(t_vardepang* d, t_variable* angle, coef arg, coef phase) {
  // The old dependence goes while m_kind still describes it. d must be a different record,
  // allocated with the C allocator, because freedep later releases it with free.
  freedep();
  d->angle = angle;
  d->argument = arg;
  d->phase = phase;
  m_dep = d;
  m_kind = ekind_angular;
}

const char* t_variable::getDisplayName() const {
  const char* n = getName();
  return (n && *n) ? n : "eps";
}

int varcmp(const t_variable* a, const t_variable* b) {
  // Compares the two context slots under the local context's order, not the names.
  return t_cctx::getLocalCctx()->compareOrder(a->getcctxindex(), b->getcctxindex());
}

t_variable* cree_varindice(t_cctx* cctx, const char* name, const list_indice* indices) {
  std::string s = name;
  // Each index adds an underscore and its decimal value, so x with indices 1 and 2 becomes x_1_2.
  // The longest piece, for the lowest int, takes 12 characters and fits the buffer.
  for (const list_indice* p = indices; p; p = p->next) {
    char buf[16];
    snprintf(buf, sizeof buf, "_%d", p->indice);
    s += buf;
  }
  const t_zlk_idtables& tables = zlk_idtables();
  // A null node means the name is taken. It may belong to a variable, which is then returned as it
  // is; if no variable has that name, error 312 is raised.
  if (auto* node = tables.insertsymbol(cctx, s.c_str(), 2, nullptr)) return static_cast<t_variable*>(node->getData());
  t_variable* v = tables.variable(cctx, s.c_str(), 0);
  if (!v) zlk_runerror(cctx, 312, s.c_str());
  return v;
}

// ---- values ----

t_idcommon* t_variable::Vgetandcopyvalue(t_cctx*) const {
  // The conversion to the current numerical mode is applied to a copy, so m_coef stays as it was.
  // The copy is then consumed by zlk_serie_fromcoef, where false asks for a series to be put into
  // the context's variable order.
  coef c = zlk_coef_copy(m_coef);
  zlk_coef_modenum(t_cctx::getLocalCctx(), &c);
  return zlk_serie_fromcoef(c, false);
}

t_idcommon* t_variable::Vgetvalue(t_cctx* cctx, absrun_enum& tag) {
  tag = Vgettypeenum();
  return Vgetandcopyvalue(cctx);
}

t_idcommon* t_variable::Vupdatevalue(t_cctx* cctx, bool) {
  // Unlike Vgetandcopyvalue, this converts and reorders the stored coefficient itself, and the
  // same object is returned.
  zlk_coef_modenum(cctx, &m_coef);
  m_coef = zlk_coef_reorder(nullptr, m_coef);
  return this;
}

int t_variable::Vsize(int dim, int) const {
  // Dimension 0 is the only one a variable has; any other raises error 22 and gives -1.
  if (dim == 0) return (int)zlk_coef_count(&m_coef);
  zlk_runerror(22);
  return -1;
}

t_idcommon* t_variable::Vderiv(t_cctx* cctx, t_variable* v, int) {
  // The derivative is that of the variable's value, not of its name: the copy is a constant or a
  // series, and its own Vderiv does the work.
  t_idcommon* t = Vgetandcopyvalue(cctx);
  return t->Vderiv(cctx, v, 1);
}

int t_variable::Vinspect(const char** name, const char** typname, char** details) const {
  *name = getName();
  *typname = Vgettypename();
  *details = zlk_strdup("");
  return 1;
}

// ---- display ----

int t_variable::Vdisplay_resume(t_cctx* cctx, FILE* f) const {
  t_render* r = zlk_cctx_getrender(cctx, f);
  r->Vmath_begin();
  zlk_coef_print_or_zero(cctx, f, &m_coef);
  r->Vmath_end();
  r->Vline_break();
  return 1;
}

int t_variable::Vdisplay_resume_tex(t_cctx* cctx, FILE* f) const {
  t_render* r = zlk_cctx_getrender(cctx, f);
  const int layout = (int)cctx->getAffdist();
  // The choice is kept so that the table is closed exactly when it was opened.
  const bool tab = zlk_affdist_texarray(layout);
  r->Vmath_begin();
  if (tab) {
    if (layout == eaffdist_cosinecolumns)
      r->Vmathtabular_begin(4, "lrll");
    else
      r->Vmathtabular_begin(3, "lrl");
  }
  zlk_coef_print_or_zero(cctx, f, &m_coef);
  if (tab) r->Vmathtabular_end();
  r->Vmath_end();
  r->Vline_break();
  return 1;
}

int t_variable::Vinarray_display_resume(t_cctx* cctx, FILE* f) const {
  t_render* r = zlk_cctx_getrender(cctx, f);
  const int k = r->getkind();
  // These renderer kinds get the name and value as one formula; the others get a plain text line
  // such as x = value.
  if (k == 1 || k == 2 || k == 4) {
    r->Vmath_begin();
    r->Vmathvar(getName() ? getName() : "");
    r->Vespacesigne_eq();
    zlk_coef_print_or_zero(cctx, f, &m_coef);
    r->Vmath_end();
    r->Vline_break();
  } else {
    fprintf(f, " %s = ", getName() ? getName() : "");
    zlk_coef_print_or_zero(cctx, f, &m_coef);
    fputc('\n', f);
  }
  return 1;
}

int t_variable::Vexport_mlfile(t_cctx*, FILE* f) const {
  fprintf(f, "<apply> <ci>%s</ci> </apply>\n", getName() ? getName() : "");
  return 1;
}

int t_variable::Vexport_openmath(t_cctx*, SCSCP_stFileclient** client) const {
  return SCSCP_io_writeOMV(client, getName() ? getName() : "", nullptr, nullptr);
}

void t_variable::Vstat(t_cctx* cctx, FILE* f) const {
  fprintf(f, "%s ", zlk_getmsginfo(214));
  display_name(f);
  fprintf(f, " type : %d     %s : ", (int)m_kind, zlk_getmsginfo(994));
  cctx->displayOrder(this);
  fprintf(f, " %s : ", zlk_getmsginfo(995));
  // The kind must be tested before m_dep is read, as the angular record and the dependence list
  // share that pointer.
  if (m_kind == ekind_angular) {
    const t_vardepang* d = angular();
    fputc(' ', f);
    d->angle->display_name(f);
    fputs(" argument : ", f);
    zlk_coef_print_or_zero(cctx, f, &d->argument);
    fputs(" phase : ", f);
    zlk_coef_print_or_zero(cctx, f, &d->phase);
  } else {
    fprintf(f, "\n %s :", zlk_getmsginfo(996));
    for (const list_variable* p = getdeplist(); p; p = p->next) {
      fputc(' ', f);
      p->variable->display_name(f);
    }
    fputc('\n', f);
    if (m_kind == ekind_linked) {
      const char* name = zlk_serie_name(m_linkserie);
      fprintf(f, " %s: %s\n", zlk_getmsginfo(997), name ? name : "");
    }
  }
  if (cctx->isTruncatedVariable(this)) {
    fprintf(f, " %s %d , %d \n", zlk_getmsginfo(998), m_trdegmin, cctx->getTruncLevel(this));
    fprintf(f, " %s : ", zlk_getmsginfo(999));
    // Once per group shared with this variable.
    for (const troncature* g = cctx->getTronc(); g; g = g->next) {
      // For x and the groups (x, y) and (x, y, z), the line lists y, y, z: x itself is skipped and
      // groups without it add nothing.
      if (!var_in_listvar(this, g->variables)) continue;
      for (const list_variable* p = g->variables; p; p = p->next) {
        if (p->variable == this) continue;
        fputc(' ', f);
        p->variable->display_name(f);
      }
    }
  }
  fputs("\n\n", f);
}

// ---- dependences ----

int t_variable::Vdeletevardep_check(const t_idcommon* id) const {
  if (m_kind == ekind_angular) {
    const t_vardepang* d = angular();
    if (d->angle == id) return 1;
    // A constant argument contains no variable, so the answer is known without collecting any.
    if (zlk_coef_idflag(d->argument) == IDF_CONSTANTE) return 0;
    list_variable* l1 = nullptr;
    list_variable* l2 = nullptr;
    int32_t n = 0;
    coef arg = d->argument;
    // Two lists are filled and both must be freed here; only l1 is searched for id.
    zlk_coef_variables(t_cctx::getLocalCctx(), &arg, &l1, &l2, &n);
    list_var_delete(l2);
    const bool in = id->getFlag() == IDF_VARIABLE && var_in_listvar(static_cast<const t_variable*>(id), l1);
    list_var_delete(l1);
    return in;
  }
  return id->getFlag() == IDF_VARIABLE && var_in_listvar(static_cast<const t_variable*>(id), getdeplist()) ? 1 : 0;
}

bool t_variable::valuedependon(const t_idcommon* id) const {
  // Zero and plain numbers depend on nothing and are answered here, as the hook is meant for
  // series coefficients.
  if (id->getFlag() != IDF_VARIABLE || zlk_iszero(m_coef) || zlk_coef_idflag(m_coef) == IDF_CONSTANTE) return false;
  return zlk_serie_coefdependon(m_coef, id);
}

int t_variable::Vdeletevardep(const t_idcommon* id) {
  if (Vdeletevardep_check(id)) {
    if (m_kind == ekind_angular) {
      zlk_runinfoid(0, 49, getName());
      // The record is freed first, because freedep would take it for a list once the kind is
      // plain.
      freedep();
      m_kind = ekind_plain;
    } else {
      // link is the address of the pointer to the current cell, so the head is removed like any
      // other. With dependences y, z and id y, m_dep itself is changed to point at z.
      list_variable** link = reinterpret_cast<list_variable**>(&m_dep);
      while (*link && (*link)->variable != id) link = &(*link)->next;
      if (*link) {
        list_variable* n = *link;
        *link = n->next;
        list_var_delete_headonly(n);
      }
    }
  }
  // A value written in id can't outlive it, so the variable falls back to standing for itself.
  // When id is this variable the same reset is done without the message.
  if (valuedependon(id)) {
    if (id != this) zlk_runinfoid(0, 49, getName());
    zlk_coef_free(&m_coef);
    m_coef = degree1(this);
    m_unit = true;
  }
  // Drops the conjugate pointer, which would otherwise go on naming the removed variable.
  if (m_conj == id) m_conj = nullptr;
  return 0;
}

bool t_variable::Vdependon(const t_idcommon* id) const {
  if (id->getFlag() != IDF_VARIABLE) return false;
  // Declared or angular dependences are looked at first; the value is searched only when they
  // don't contain id.
  if (Vdeletevardep_check(id)) return true;
  return valuedependon(id);
}

namespace {
// Holds the lookup by name that the start-up code supplies; zlk_variable_byname passes its
// arguments on to it unchanged.
t_variable_byname_fn s_byname = nullptr;
ZLK_HOOKSLOT("zlk_register_variable_byname", s_byname);
}  // namespace
void zlk_register_variable_byname(t_variable_byname_fn f) { s_byname = f; }
// Registered at start-up: a missing one is a build fault.
t_variable* zlk_variable_byname(t_cctx* ctx, const char* name, int create) {
  return zlk_hooked(s_byname, "zlk_variable_byname")(ctx, name, create);
}
