/*
 * Implements the series value of the scripts: a coefficient tree in m_coef, next to a descriptor,
 * m_desc, that knows its variables, their order and the numeric mode. Most answers about variables
 * come from the descriptor, so a change of the coefficient has to be followed by a descriptor
 * update. When the context has changed, the numbers are converted first and the variables
 * reordered after. One-operand functions move the coefficient out through movecoef, compute, and
 * put the result in this object or in a new one from zlk_idcoef_createid. The last function passes
 * these services to other code as a table of hooks.
 */
#include "series/values/serie.h"
#include <cstdlib>
#include <cstring>
#include "coef/coefvtable.h"
#include "numbers/modes/modes.h"
#include "runtime/objects/objects.h"
#include "runtime/renderers/renderers.h"
#include "runtime/errors/errors.h"
#include "runtime/hooks/hooks.h"
#include "series/fractions/cdiv_simplify.h"
#include "series/values/constante.h"
#include "series/scriptops/idcoef_ops.h"
#include "series/recpoly/ordoncoef.h"
#include "series/scriptops/scriptops.h"

// ---------------------------------------------------------------- t_idcoef

void t_idcoef::setcoef(coef& c) {
  // The old value is freed, then c is taken over as it is, without a copy. The caller must not
  // free c afterwards, and c must not be a part of the value being replaced.
  annulcoef(&m_coef);
  m_coef = c;
}

void t_idcoef::Vsetcoef(t_cctx*, coef& c) { setcoef(c); }
t_idcommon* t_idcoef::Vordvar(t_cctx*) { return this; }

namespace {
// Null until zlk_idcoef_setcoeftab fills it. Vcoef_tab reads it through zlk_hooked and passes the
// setter's name along.
t_coeftab_fn s_coeftab = nullptr;
ZLK_HOOKSLOT("zlk_idcoef_setcoeftab", s_coeftab);
}  // namespace
void zlk_idcoef_setcoeftab(t_coeftab_fn f) { s_coeftab = f; }

bool t_idcoef::Vcoef_tab(t_cctx* cctx, const couple* vars, t_idcommon*& coefs, t_idcommon*& monos) {
  return zlk_hooked(s_coeftab, "zlk_idcoef_setcoeftab")(cctx, &m_coef, vars, coefs, monos) != 0;
}

t_idcommon* t_idcoef::Vcoef_modulo_coefnum(t_cctx*, const t_idcommon* m) const {
  // only a series or a constant holds a coefficient to reduce by
  if (m->getFlag() != IDF_SERIE && m->getFlag() != IDF_CONSTANTE) {
    zlk_runerror(516, "coef_modulo_coefnum", m->getkindword());
    return nullptr;
  }
  // modulo_coefnum rewrites its operand in place, so it is given a copy; this object stays
  // unchanged and the copy ends up in the new identifier.
  coef c = copycoef(m_coef);
  coef_rec(c).modulo_coefnum(&c, &static_cast<const t_idcoef*>(m)->getcoef());
  return zlk_idcoef_createid(c);
}

t_idcommon* t_idcoef::Vnorm_infinity() const {
  coef r = coef_zero();
  coef_rec(m_coef).norm_infinity(&m_coef, &r);
  return zlk_idcoef_createid(r);
}

// Takes c over in all cases, also when it throws. Zero and numbers become a constant; anything
// else becomes a series whose descriptor is built in the calling thread's context.
t_idcoef* zlk_idcoef_createid(coef c) {
  // the holder made empty first: a refusal (error 436) frees c once, whether
  // the holder's room or its descriptor is refused
  if (idcoef_classflag(c) == IDF_CONSTANTE) {
    t_constante* k;
    try {
      k = new t_constante(nullptr);
    } catch (...) {
      annulcoef(&c);
      throw;
    }
    k->setcoef(c);
    return k;
  }
  t_serie* s;
  try {
    s = new t_serie(nullptr);
  } catch (...) {
    annulcoef(&c);
    throw;
  }
  try {
    // From here s owns c, because resetandset stores it before it touches the descriptor. The
    // handler therefore deletes s and does not free c itself, which would free it twice.
    s->resetandset(t_cctx::getLocalCctx(), c);
  } catch (...) {
    s->Vdelete();
    throw;
  }
  return s;
}

// ---------------------------------------------------------------- t_serie

t_serie::t_serie(const char* name) : t_idcoef(name, 1) {}

// descriptoronly promises that c is already in the context's order, noconversion that its numbers
// are already in the context's mode. Conversion comes first because ordonner_nomodenum does not
// convert. When a constructor throws, the destructor of t_serie does not run, so the handler has
// to free the coefficient.
t_serie::t_serie(const char* name, coef c, int descriptoronly, int noconversion) : t_idcoef(name, 1, c) {
  t_cctx* cctx = t_cctx::getLocalCctx();
  if (!noconversion) modenum_convert(cctx, &m_coef);
  try {
    if (descriptoronly)
      updatedescripteur(cctx);
    else
      ordonner_nomodenum(cctx);
  } catch (...) {
    // memory refused (error 436): c was handed to the series, which goes
    // (zero when the ordering that took it was refused)
    annulcoef(&m_coef);
    throw;
  }
}

// Holds a value that still belongs to someone else. The series must be empty before the call, as
// nothing is freed here, and the value must be taken out with movecoef(1) before the series is
// reset or destroyed, since reset would free it.
void t_serie::set_borrowed(coef c) {
  m_coef = c;
  try {
    updatedescripteur(t_cctx::getLocalCctx());
  } catch (...) {
    m_coef = coef_zero();  // the owner's still
    throw;
  }
}

// The variables come from the caller's list and are not gathered from c. The list must cover those
// c contains: dependon, puismin and puismax rely on the descriptor, and a variable left out would
// be reported as absent.
t_serie::t_serie(const char* name, coef c, const std::vector<t_variable*>& vars, long count) : t_idcoef(name, 1, c) {
  t_cctx* cctx = t_cctx::getLocalCctx();
  try {
    m_desc.update(cctx, nullptr, count);
    m_desc.append(cctx, vars);
  } catch (...) {
    // memory refused (error 436): c was handed to the series, which goes
    annulcoef(&m_coef);
    throw;
  }
}

t_serie::t_serie(const t_serie* o) : t_idcoef(o) {
  try {
    m_desc.copy(o->m_desc);
  } catch (...) {
    // memory refused (error 436): the copied coefficient goes with the series
    annulcoef(&m_coef);
    throw;
  }
}

t_serie::~t_serie() { reset(); }

t_idcommon* t_serie::Create(char* name) { return new t_serie(name); }
// Both flags are set, so c is neither converted nor reordered and must already suit the calling
// thread's context.
t_serie* cree_serie(const char* name, coef c) { return new t_serie(name, c, 1, 1); }
t_serie* cree_serie0(const char* name) { return new t_serie(name); }

// The coefficient is overwritten without being freed, so the target is expected to hold none. The
// link to a variable stays with o and is not copied.
void t_serie::copyfrom(const t_serie& o) {
  m_desc.reset();
  m_desc.copy(o.m_desc);
  m_coef = copycoef(o.m_coef);
  m_linkvar = nullptr;
}

void t_serie::reset() {
  annulcoef(&m_coef);
  m_desc.reset();
  link_killserie(this);
}

// Without release the caller gets a shallow view that the series still owns and must not free it.
// With release the ownership moves to the caller and the series is left empty, ready for set or
// for deletion.
coef t_serie::movecoef(int release) {
  if (!release) return m_coef;
  coef r = m_coef;
  // Marked zero before reset, which would otherwise free the tree that r now carries.
  m_coef.flag = BH_ZERO;
  reset();
  return r;
}

// Does not free the former value, so it fits a series just emptied by movecoef(1), as in
// create_or_use. On a series that still holds a value, use resetandset.
void t_serie::set(t_cctx* cctx, coef c) {
  m_coef = c;
  updatedescripteur(cctx);
}

// The descriptor is not given c here, unlike in updatedescripteur, so it cannot gather the
// variables from it.
void t_serie::set_fast(t_cctx* cctx, coef c) {
  m_coef = c;
  m_desc.update_fast(cctx);
}

void t_serie::resetandset(t_cctx* cctx, coef& c) {
  setcoef(c);
  updatedescripteur(cctx);
}

void t_serie::updatedescripteur(t_cctx* cctx) { m_desc.update(cctx, m_coef); }

t_serie* t_serie::create_or_use(bool temporary) { return static_cast<t_serie*>(t_idcommon::create_or_use(temporary)); }

// The flag is tested before the cast, so an identifier that is not a variable simply gives false.
bool t_serie::dependon(const t_idcommon* v) const {
  return v->getFlag() == IDF_VARIABLE && m_desc.dependon(static_cast<const t_variable*>(v));
}

int t_serie::puismin(t_cctx* cctx, const t_variable* x) const {
  if (!m_desc.dependon(x)) return 0;
  // The bounds start reversed so that the first exponent found replaces both. For x^-2 + 3*x^5
  // they end as lo = -2 and hi = 5; puismin returns the first and puismax the second. A variable
  // that is absent, or for which no exponent is found, gives 0.
  int lo = 2147483647, hi = -2147483647 - 1;
  return coef_rec(m_coef).puisminmax(cctx, &m_coef, x, lo, hi) ? lo : 0;
}

int t_serie::puismax(t_cctx* cctx, const t_variable* x) const {
  if (!m_desc.dependon(x)) return 0;
  int lo = 2147483647, hi = -2147483647 - 1;
  return coef_rec(m_coef).puisminmax(cctx, &m_coef, x, lo, hi) ? hi : 0;
}

// Replaces a series whose value has become a number or zero by a constant. This object is then
// deleted, so the caller must go on with the returned pointer only.
t_idcommon* t_serie::convertid() {
  if (idcoef_classflag(m_coef) != IDF_CONSTANTE) return this;
  // The name text is not owned by the series: the constant takes the pointer.
  const char* name = getName();
  // Taken out with release, so that the Vdelete below does not free the value the constant now
  // holds.
  coef c = movecoef(1);
  t_constante* k = new t_constante(name, c);
  setName(nullptr);
  Vdelete();
  return k;
}

void t_serie::ordonner_nomodenum(t_cctx* cctx) {
  // handed on: when memory is refused (error 436) the series holds nothing
  m_coef = ordoncoef_leaves(cctx, handcoef(&m_coef, 1));
  // Refreshed after the ordering, since the descriptor has to match the new arrangement for later
  // compatibility tests.
  updatedescripteur(cctx);
}

void t_serie::ordonner(t_cctx* cctx) {
  // The ordering runs in a private copy of the context set to the numeric mode the series was
  // stored in. The numbers thus stay in their own mode, and cctx does not have its mode changed.
  t_cctx local;
  local.pushandcopyLocalCctx(cctx);
  local.setModenum(m_desc.getmodenum());
  ordonner_nomodenum(&local);
  local.popLocalCctx();
}

// Brings the stored value in line with cctx in place. If only the mode differs, the numbers are
// converted and the descriptor refreshed. If the order differs, the reordering refreshes the
// descriptor itself, which is why the last branch is an else.
void t_serie::checkcctx(t_cctx* cctx) {
  if (m_desc.iscompatible_modes(cctx)) return;
  bool ordered, modeok;
  m_desc.modeshavechanged(cctx, ordered, modeok);
  if (!modeok) modenum_convert(cctx, &m_coef);
  if (!ordered)
    ordonner_nomodenum(cctx);
  else if (!modeok)
    updatedescripteur(cctx);
}

t_idcommon* t_serie::Vcopy() const {
  t_serie* s = new t_serie(this);
  s->setName(nullptr);
  return s;
}

t_idcommon* t_serie::Vupdatevalue(t_cctx* cctx, bool force) {
  const bool modeok = m_desc.ismodenum(cctx);
  if (!modeok || force) modenum_convert(cctx, &m_coef);
  if (!m_desc.isordonner(cctx) || !m_desc.ismode(cctx) || force)
    ordonner_nomodenum(cctx);
  else if (!modeok)
    updatedescripteur(cctx);
  return this;
}

t_idcommon* t_serie::Vgetandcopyvalue(t_cctx* cctx) const {
  bool ordered, modeok;
  m_desc.modeshavechanged(cctx, ordered, modeok);
  if (modeok && ordered) return Vcopy();
  // ordered is passed as descriptoronly: true only builds the descriptor, false sorts the
  // variables as well. The final 1 prevents a conversion, not needed here and already done on the
  // copy in the next line.
  if (modeok) return new t_serie(nullptr, copycoef(m_coef), ordered, 1);
  return new t_serie(nullptr, modenum_convertcopy(t_cctx::getLocalCctx(), m_coef), ordered, 1);
}

// The tag tells the caller what it received: the constant type for this series itself, which is
// only lent, or the plain type for a new converted copy.
t_idcommon* t_serie::Vgetvalue(t_cctx* cctx, absrun_enum& tag) {
  if (m_desc.iscompatible_modes(cctx)) {
    tag = Vgetconsttypeenum();
    return this;
  }
  tag = Vgettypeenum();
  return Vgetandcopyvalue(cctx);
}

// With a name the value is introduced by the name, its variables in parentheses and an equals
// sign; with a null name the value stands alone.
int t_serie::display_resume(t_cctx* cctx, FILE* f, const char* name) const {
  t_render* r = zlk_cctx_getrender(cctx, f);
  const int d = cctx ? (int)cctx->getAffdist() : 0;
  const bool tabular = zlk_affdist_texarray(d);
  const bool zero = zlk_iszero(m_coef);
  r->Vmath_begin();
  if (name) {
    r->Vmathvar(name);
    r->Vparenthese_begin();
    for (const list_variable* l = m_desc.getlistvar_const(); l; l = l->next) {
      r->Vmathvar(l->variable->getDisplayName());
      if (l->next) r->Vsigne_virgule();
    }
    r->Vparenthese_end();
    r->Vespacesigne_eq();
    // A table starts on its own line, so the math opened for the heading is closed here and opened
    // again before the table. Without a name the first opening is still in force, and the single
    // Vmath_end at the bottom matches in each case.
    if (tabular && !zero) {
      r->Vmath_end();
      r->Vline_break();
    }
  }
  if (zero) {
    r->Vinteger(0);
  } else if (tabular) {
    if (name) r->Vmath_begin();
    if (d == eaffdist_cosinecolumns)
      r->Vmathtabular_begin(4, "lrll");
    else
      r->Vmathtabular_begin(3, "lrl");
    zlk_coef_display(cctx, f, m_coef);
    r->Vmathtabular_end();
  } else {
    zlk_coef_display(cctx, f, m_coef);
  }
  r->Vmath_end();
  r->Vline_break();
  return 1;
}

int t_serie::Vdisplay_resume(t_cctx* cctx, FILE* f) const { return display_resume(cctx, f, getName()); }
int t_serie::Vinarray_display_resume(t_cctx* cctx, FILE* f) const { return display_resume(cctx, f, nullptr); }

char* t_serie::Vexport_str() const {
  return export_str_common([this](t_cctx* c, FILE* s) { display_resume(c, s, nullptr); });
}

void t_serie::Vstat(t_cctx* cctx, FILE* f) const {
  unsigned long long bytes = 0;
  m_desc.stat(f, getName() ? getName() : "", bytes);
  // mem starts from the descriptor's bytes and the size of the object. Vbilan_mem starts from zero
  // and so leaves both out.
  t_statcount terms = 0, n2 = 0, n3 = 0, mem = (t_statcount)(bytes + sizeof(t_serie));
  statcoef(m_coef, &terms, &n2, &n3, &mem);
  t_render* r = zlk_cctx_getrender(cctx, f);
  r->Vformat(zlk_getmsginfo(135), (long long)terms, (long long)mem);
  if (n2) r->Vformat(zlk_getmsginfo(136), (long long)n2);
  if (n3) r->Vformat(zlk_getmsginfo(137), (long long)n3);
  if (m_linkvar) r->Vformat(zlk_getmsginfo(138), m_linkvar->getName());
}

void t_serie::Vstatopt(t_cctx* cctx, FILE* f, t_estatoption opt) const {
  Vstat(cctx, f);
  const int n = m_desc.getcountvar();
  // Bit 1 asks for the lowest exponents and bit 2 for the highest, so opt = 3 prints two lines.
  // The descriptor numbers its variables from 1.
  for (int bit = 1; bit <= 2; bit <<= 1) {
    if (!(opt & bit)) continue;
    fprintf(f, " %s : ", zlk_getmsginfo(bit == 1 ? 162 : 163));
    for (int i = 1; i <= n; ++i) {
      const t_variable* v = m_desc.getvar(i);
      fprintf(f, "%s ^%3d", v->getName(), bit == 1 ? puismin(cctx, v) : puismax(cctx, v));
      if (i < n) fputs(" ,  ", f);
    }
    zlk_cctx_getrender(cctx, f)->Vline_break();
  }
}

void t_serie::Vbilan_mem(FILE* f, const char* name, unsigned long long& bytes, unsigned long& count) const {
  t_statcount terms = 0, n2 = 0, n3 = 0, mem = 0;
  statcoef(m_coef, &terms, &n2, &n3, &mem);
  bytes += (unsigned long long)mem;
  count += (unsigned long)terms;
  t_cctx* cctx = t_cctx::getLocalCctx();
  t_render* r = cctx ? cctx->getRender() : nullptr;
  // Renderers of kind 1 or 4 get a table row; other kinds, and a missing context or renderer, get
  // a line of fixed-width text.
  if (r && (r->getkind() == 1 || r->getkind() == 4)) {
    r->Vtabular_line_begin((t_render::ealign)0);
    r->Vmathvar(name);
    r->Vtabular_col_end();
    r->Vtabular_col_begin((t_render::ealign)1);
    r->Vinteger_ld(mem);
    r->Vtabular_col_end();
    r->Vtabular_col_begin((t_render::ealign)1);
    r->Vinteger_ld(terms);
    r->Vtabular_line_end();
  } else {
    fprintf(f, "%20s\t\t%20ld\t\t%20ld\n", name, (long)mem, (long)terms);
  }
}

int t_serie::Vinspect(const char** name, const char** typname, char** details) const {
  *name = getName();
  *typname = "SERIE";
  m_desc.stat(*details, getName());
  return 1;
}

int t_serie::Vdeletevardep_check(const t_idcommon* v) const { return dependon(v) ? 1 : 0; }

// Only reports: a series that uses v gives message 46 and a result of 1, and its value is left as
// it is.
int t_serie::Vdeletevardep(const t_idcommon* v) {
  const int r = Vdeletevardep_check(v);
  if (r) zlk_runinfoid(0, 46, getName() ? getName() : "");
  return r;
}

bool t_serie::Vdependon(const t_idcommon* v) const { return dependon(v); }

// A series has one dimension, index 0; another index raises error 22 and returns -1.
int t_serie::Vsize(int i, int) const {
  if (i != 0) {
    zlk_runerror(22);
    return -1;
  }
  return m_desc.getsize();
}

// With t set this object is consumed: it comes back holding the result if that is still a series,
// and is deleted if the result is a number, which goes into a new constant. With t zero it is only
// read.
#define ZLK_SERIE_1OP(V, F) \
  t_idcommon* t_serie::V(t_cctx* cctx, int t) { return idcoef_1op<F<t_serie>>(cctx, this, t); }
ZLK_SERIE_1OP(Vabs, idcoefabs)
ZLK_SERIE_1OP(Vacos, idcoefacos)
ZLK_SERIE_1OP(Vasin, idcoefasin)
ZLK_SERIE_1OP(Vatan, idcoefatan)
ZLK_SERIE_1OP(Vcos, idcoefcos)
ZLK_SERIE_1OP(Vsin, idcoefsin)
ZLK_SERIE_1OP(Vtan, idcoeftan)
ZLK_SERIE_1OP(Vcosh, idcoefcosh)
ZLK_SERIE_1OP(Vsinh, idcoefsinh)
ZLK_SERIE_1OP(Vtanh, idcoeftanh)
ZLK_SERIE_1OP(Varg, idcoefarg)
ZLK_SERIE_1OP(Vconj, idcoefconj)
ZLK_SERIE_1OP(Vexp, idcoefexp)
ZLK_SERIE_1OP(Vimag, idcoefimag)
ZLK_SERIE_1OP(Vlog, idcoeflog)
ZLK_SERIE_1OP(Vlog10, idcoeflog10)
ZLK_SERIE_1OP(Vpent, idcoefpent)
ZLK_SERIE_1OP(Vreal, idcoefreal)
ZLK_SERIE_1OP(Vsqrt, idcoefsqrt)
ZLK_SERIE_1OP(Verf, idcoeferf)
ZLK_SERIE_1OP(Verfc, idcoeferfc)
ZLK_SERIE_1OP(Vsign, idcoefsign)
ZLK_SERIE_1OP(Vneg, idcoefneg)
#undef ZLK_SERIE_1OP

t_idcommon* t_serie::Vnint(t_cctx*, int t) {
  zlk_runerror(209);
  // A temporary is consumed even though the operation is refused; the null result tells the caller
  // that there is no value.
  if (t) Vdelete();
  return nullptr;
}

t_idcommon* t_serie::Vpuismin(t_cctx* cctx, const t_variable* v) const { return new t_constante(nullptr, puismin(cctx, v)); }
t_idcommon* t_serie::Vpuismax(t_cctx* cctx, const t_variable* v) const { return new t_constante(nullptr, puismax(cctx, v)); }

t_idcommon* t_serie::Vord(t_cctx* cctx) {
  ordonner(cctx);
  return this;
}

// The class test comes first and makes the cast valid, so a constant does not match a series case.
bool t_serie::Vswitchcase(const t_idcommon* v) const {
  return v->getFlag() == IDF_SERIE && idcoef_equal(m_coef, static_cast<const t_idcoef*>(v)->getcoef());
}

t_idcommon* t_serie::Vordvar(t_cctx* cctx) {
  // The whole order: from the variable ranked first to the one ranked last.
  const t_ordre* o = cctx->getpOrder();
  // first and last are indices of variables, not ranks. With the ranks 2, 0, 1 the loop ends with
  // first = 1 and last = 0.
  int first = 0, last = 0;
  for (int i = 0; i < (int)o->getsize(); ++i) {
    if ((*o)[i] < (*o)[first]) first = i;
    if ((*o)[i] > (*o)[last]) last = i;
  }
  m_coef = coef_rec(m_coef).ordvar(cctx, &m_coef, 0, first, last, cctx->couldbeparallel());
  updatedescripteur(cctx);
  return this;
}

void t_serie::Vdebug(FILE* f) const { fputs(getName() ? getName() : "$unamedserie$", f); }

void serie_register() {
  t_serie_hooks h{};
  h.fromcoef = [](coef c, bool inorder) -> t_idcommon* {
    // The guard frees c if creating the holder is refused before take() hands it on. inorder
    // becomes descriptoronly, so a value already in order is not sorted again.
    t_coef_owned held(c);
    if (zlk_iszero(c) || zlk_coef_idflag(c) == IDF_CONSTANTE) return new t_constante(nullptr, held.take());
    return new t_serie(nullptr, held.take(), inorder ? 1 : 0, 1);
  };
  h.zero = []() -> t_idcommon* { return new t_constante(nullptr); };
  h.asid = [](t_serie* s) -> t_idcommon* { return s; };
  // The cast is unchecked: the caller must already know that id is a series.
  h.asserie = [](t_idcommon* id) { return static_cast<t_serie*>(id); };
  h.variables = [](const t_serie* s) { return s->getdescripteur()->getlistvar_const(); };
  h.linkvar = [](const t_serie* s) { return s->getlinkvar(); };
  h.setlinkvar = [](t_serie* s, t_variable* v) { s->setlinkvar(v); };
  h.takecoef = [](t_idcommon* id) { return static_cast<t_idcoef*>(id)->movecoef(); };
  h.coefdependon = [](coef c, const t_idcommon* id) {
    // The value lent to a temporary series, taken back before it is destroyed,
    // also when memory runs out (error 436) while its variables are listed:
    // the value is the caller's
    t_serie* s = cree_serie0(nullptr);
    s->setcoef(c);
    bool r;
    try {
      s->updatedescripteur(t_cctx::getLocalCctx());
      r = s->dependon(id);
    } catch (...) {
      s->movecoef(1);
      s->Vdelete();
      throw;
    }
    // The returned value is dropped on purpose: the call only empties s, and the caller still has
    // c.
    s->movecoef(1);
    s->Vdelete();
    return r;
  };
  h.sessionvalue = cdiv_sessionvalue;
  zlk_register_serie_hooks(h);
}
