/*
 * Implements a named value that holds one numeric coefficient together with the number mode it was
 * stored under. Storing through a context converts the coefficient to the context's mode and
 * records that mode, which Vgetvalue later compares with the current one to choose between the
 * object itself and a converted copy. Work that belongs to series, such as integration and file
 * export, is done by wrapping the coefficient in a t_serie, so who owns it at each moment matters.
 * In the operations, a non-zero t marks the operand as temporary: it is consumed, on failure too.
 */
#include "series/values/constante.h"
#include <cstdlib>
#include <cstring>
#include "coef/coefarithm.h"
#include "coef/coefcree.h"
#include "coef/coefnum_shared.h"
#include "coef/coefvtable.h"
#include "numbers/common/common.h"
#include "numbers/machine/machine.h"
#include "numbers/modes/modes.h"
#include "runtime/objects/objects.h"
#include "runtime/renderers/renderers.h"
#include "runtime/errors/errors.h"
#include "series/scriptops/idcoef_ops.h"
#include "series/values/serie.h"
#include "series/scriptops/scriptops.h"


namespace {
t_eModeNum current_mode() { return t_cctx::modenumof(nullptr); }
}  // namespace

t_constante::t_constante(const char* name) : t_idcoef(name, 3), m_modenum(current_mode()) {}
// Takes c as it stands and tags it with the current mode without converting, so c must already be
// in that mode.
t_constante::t_constante(const char* name, coef c) : t_idcoef(name, 3, c), m_modenum(current_mode()) {}
t_constante::t_constante(const char* name, int n) : t_idcoef(name, 3), m_modenum(current_mode()) {
  set(t_cctx::getLocalCctx(), coef_creenumlong_init0(t_cctx::getLocalCctx(), n));
}
// The mode comes from o, not from the context, because the coefficient is not converted on the
// way.
t_constante::t_constante(const t_constante* o) : t_idcoef(o), m_modenum(o->m_modenum) {}
t_constante::~t_constante() { reset(); }

t_idcommon* t_constante::Create(char* name) { return new t_constante(name); }

// The roots of a non-zero number are zero constants.

void t_constante::set(t_cctx* ctx, coef v) {
  // Overwrites the held coefficient without releasing it, so this suits an object that holds
  // nothing to free; resetandset is the entry for replacing a value. With a null ctx the
  // coefficient stays unconverted and the recorded mode is unchanged.
  m_coef = v;
  if (ctx) {
    modenum_convert(ctx, &m_coef);
    m_modenum = ctx->getModenum();
  }
}

void t_constante::resetandset(t_cctx* ctx, coef& v) {
  setcoef(v);
  if (ctx) {
    modenum_convert(ctx, &m_coef);
    m_modenum = ctx->getModenum();
  }
}

// Changes only the recorded mode; the coefficient itself is not converted.
void t_constante::updatedescripteur(t_cctx* ctx) { m_modenum = ctx->getModenum(); }

t_serie* t_constante::lendtoserie(t_cctx* cctx) {
  // The series holds the same coefficient as this constant, not a copy, so whoever receives it
  // must detach the coefficient before deleting the series.
  t_serie* s = cree_serie0(nullptr);
  s->setcoef(m_coef);
  try {
    s->updatedescripteur(cctx);
  } catch (...) {
    // Detached first, so that deleting the series does not release what this constant still holds.
    s->movecoef(1);
    s->Vdelete();
    throw;
  }
  return s;
}

bool t_constante::getdescripteur_ismodenum(const t_cctx* ctx) const {
  const t_eModeNum m = ctx->getModenum();
  // A value recorded under NUMDBL is also accepted in NUMRAT and NUMRATMP, but not the reverse:
  // one recorded under NUMRAT fails the test when the context is in NUMDBL, and Vgetvalue then
  // converts a copy.
  return m_modenum == m || (m_modenum == NUMDBL && (m == NUMRAT || m == NUMRATMP));
}

coef t_constante::movecoef(int release) {
  // Without release the caller gets a view of a coefficient still held here. With it, the flag set
  // to zero below leaves the destructor nothing to free.
  if (!release) return m_coef;
  coef r = m_coef;
  m_coef.flag = BH_ZERO;
  return r;
}

t_constante* t_constante::create_or_use(bool temporary) {
  return static_cast<t_constante*>(t_idcommon::create_or_use(temporary));
}

void t_constante::reset() {
  annulcoef(&m_coef);
  m_coef = coef_zero();
}

bool t_constante::islonginteger() const { return iscoefentier(nullptr, &m_coef) != 0; }
long long t_constante::getlonginteger() const { return coef2entier(&m_coef); }
// The integer test comes first, so a value such as 0.3 is refused before any conversion to an
// integer could turn it into 0.
bool t_constante::zlk_iszero() const { return islonginteger() && getlonginteger() == 0; }
bool t_constante::cmpeq1() const { return islonginteger() && getlonginteger() == 1; }
bool t_constante::iscplx() const { return coef_rec(m_coef).iscplx(&m_coef); }

t_idcommon* t_constante::Vcopy() const {
  t_constante* c = new t_constante(this);
  c->setName(nullptr);
  return c;
}

t_idcommon* t_constante::Vgetandcopyvalue(t_cctx*) const {
  coef c = modenum_convertcopy(t_cctx::getLocalCctx(), m_coef);
  try {
    return new t_constante(nullptr, c);
  } catch (...) {
    annulcoef(&c);  // memory refused (error 436)
    throw;
  }
}

t_idcommon* t_constante::Vgetvalue(t_cctx* cctx, absrun_enum& tag) {
  // The tag tells the caller which object it got: this very constant, not to be consumed, or a new
  // one of its own.
  if (getdescripteur_ismodenum(cctx)) {
    tag = Vgetconsttypeenum();
    return this;
  }
  tag = Vgettypeenum();
  return Vgetandcopyvalue(cctx);
}

t_idcommon* t_constante::Vupdatevalue(t_cctx* cctx, bool) {
  modenum_convert(cctx, &m_coef);
  return this;
}

bool t_constante::Visinteger() const {
  if (!islonginteger()) return false;
  const long long n = getlonginteger();
  // The lower bound is written as a subtraction because 2147483648 does not fit an int. So
  // 2147483647 passes, while 2147483648 is only a long integer.
  return n >= -2147483647 - 1 && n <= 2147483647;
}
// Narrows without a check; ask Visinteger first.
int t_constante::Vgetinteger() const { return (int)getlonginteger(); }
bool t_constante::Vislonginteger() const { return islonginteger(); }
long long t_constante::Vgetlonginteger() const { return getlonginteger(); }
bool t_constante::Viscplx() const { return iscplx(); }
bool t_constante::Visreal() const { return coef_rec(m_coef).isreal(&m_coef); }
double t_constante::Vgetdbl() const { return coef2dbl(m_coef); }

t_idcommon* t_constante::Vexport_strfmt_idc(const char* format) const { return t_chaine::Format(format, this); }

// The text belongs to the caller, who releases it with free, as Vexport_msgfmt does. A value that
// is not real raises error 5 and gives null.
char* t_constante::Vexport_strfmt(const char* format) const {
  if (!Visreal()) {
    zlk_runerror(5);
    return nullptr;
  }
  return coef_rec(m_coef).coef2strfmt(format, &m_coef);
}

// A user format prints on a stream what it gives as a text.
int t_constante::Vexport_msgfmt(FILE* f, const char* format) const {
  char* t = Vexport_strfmt(format);
  if (!t) return 0;
  fputs(t, f);
  free(t);
  return 1;
}

char* t_constante::Vexport_str() const {
  if (Visreal()) return coef_rec(m_coef).coef2str(&m_coef);
  return export_str_common([this](t_cctx* c, FILE* s) { Vdisplay_resume(c, s); });
}

// A zero constant is one line of its own; other values export as a series.
int t_constante::Vexport_texfile(t_cctx* cctx, FILE* f) const {
  if (zlk_iszero()) return fprintf(f, "$$%s = 0$$\n", getName() ? getName() : "") > 0;
  t_serie s(getName(), m_coef, 1, 1);
  const int r = s.Vexport_texfile(cctx, f);
  // s shares m_coef; clearing its flag keeps the destructor of s from releasing this constant's
  // coefficient. The two exports below do the same.
  s.getcoef().flag = BH_ZERO;
  return r;
}
int t_constante::Vexport_fortranfile(t_cctx* cctx, FILE* f) const {
  if (zlk_iszero()) return fprintf(f, "       %s = 0\n", getName() ? getName() : "") > 0;
  t_serie s(getName(), m_coef, 1, 1);
  const int r = s.Vexport_fortranfile(cctx, f);
  s.getcoef().flag = BH_ZERO;
  return r;
}
int t_constante::Vexport_cfile(t_cctx* cctx, FILE* f) const {
  if (zlk_iszero()) return fprintf(f, "   %s = 0;\n", getName() ? getName() : "") > 0;
  t_serie s(getName(), m_coef, 1, 1);
  const int r = s.Vexport_cfile(cctx, f);
  s.getcoef().flag = BH_ZERO;
  return r;
}

int t_constante::Vdisplay_resume(t_cctx* cctx, FILE* f) const {
  t_render* r = zlk_cctx_getrender(cctx, f);
  r->Vmath_begin();
  if (getName()) {
    r->Vmathvar(getName());
    r->Vespacesigne_eq();
  }
  zlk_coef_print(cctx, f, m_coef);
  r->Vmath_end();
  r->Vline_break();
  return 1;
}

int t_constante::Vinarray_display_resume(t_cctx* cctx, FILE* f) const {
  zlk_coef_print(cctx, f, m_coef);
  zlk_cctx_getrender(cctx, f)->Vline_break();
  return 1;
}

void t_constante::Vstat(t_cctx* cctx, FILE* f) const {
  t_render* r = zlk_cctx_getrender(cctx, f);
  r->Vformat(zlk_getmsginfo(17), getName() ? getName() : "");
  zlk_coef_print_factor(cctx, f, m_coef);
  r->Vline_break();
}

int t_constante::Vinspect(const char** name, const char** typname, char** details) const {
  *name = getName();
  *typname = "CONST";
  *details = coef_rec(m_coef).coef2str(&m_coef);
  return 1;
}

int t_constante::Vsize(int i, int) const {
  // A constant has a single component, index 0; another index raises error 22 and returns -1.
  if (i != 0) {
    zlk_runerror(22);
    return -1;
  }
  return (int)coeffs_count(&m_coef);
}

// Each use defines one member that hands the operand and its temporary flag t to idcoef_1op, with
// the functor F instantiated for this class.
#define ZLK_CST_1OP(V, F) \
  t_idcommon* t_constante::V(t_cctx* cctx, int t) { return idcoef_1op<F<t_constante>>(cctx, this, t); }
ZLK_CST_1OP(Vabs, idcoefabs)
ZLK_CST_1OP(Vacos, idcoefacos)
ZLK_CST_1OP(Vasin, idcoefasin)
ZLK_CST_1OP(Vatan, idcoefatan)
ZLK_CST_1OP(Vcos, idcoefcos)
ZLK_CST_1OP(Vsin, idcoefsin)
ZLK_CST_1OP(Vtan, idcoeftan)
ZLK_CST_1OP(Vcosh, idcoefcosh)
ZLK_CST_1OP(Vsinh, idcoefsinh)
ZLK_CST_1OP(Vtanh, idcoeftanh)
ZLK_CST_1OP(Vacosh, idcoefacosh)
ZLK_CST_1OP(Vasinh, idcoefasinh)
ZLK_CST_1OP(Vatanh, idcoefatanh)
ZLK_CST_1OP(Varg, idcoefarg)
ZLK_CST_1OP(Vconj, idcoefconj)
ZLK_CST_1OP(Vexp, idcoefexp)
ZLK_CST_1OP(Vimag, idcoefimag)
ZLK_CST_1OP(Vlog, idcoeflog)
ZLK_CST_1OP(Vlog10, idcoeflog10)
ZLK_CST_1OP(Vnint, idcoefnint)
ZLK_CST_1OP(Vpent, idcoefpent)
ZLK_CST_1OP(Vreal, idcoefreal)
ZLK_CST_1OP(Vsqrt, idcoefsqrt)
ZLK_CST_1OP(Verf, idcoeferf)
ZLK_CST_1OP(Verfc, idcoeferfc)
ZLK_CST_1OP(Vsign, idcoefsign)
ZLK_CST_1OP(Vneg, idcoefneg)
#undef ZLK_CST_1OP

t_idcommon* t_constante::Vfac(t_cctx* cctx, int t) {
  t_idcommon* r = nullptr;
  if (Vislonginteger()) {
    const long long n = Vgetlonginteger();
    if (n < 0)
      zlk_runerror(481);
    else
      r = new t_constante(nullptr, coef_fac(cctx, (long)n));
  } else {
    zlk_runerror(cctx, 3);
  }
  // Runs after n has been read and on the error paths too, so a temporary operand is consumed even
  // when the result is null.
  if (t) Vdelete();
  return r;
}

t_idcommon* t_constante::Vderiv(t_cctx*, t_variable*, int t) {
  t_constante* c = create_or_use(t != 0);
  // Sets the value to zero whether create_or_use gave back the operand or another object.
  c->reset();
  return c;
}

t_idcommon* t_constante::Vinteg(t_cctx* cctx, t_variable* x, int t) {
  // A temporary gives up its coefficient before Vdelete, which would otherwise free it; a kept
  // operand is copied.
  t_coef_owned c(t ? movecoef(1) : copycoef(m_coef));
  if (t) Vdelete();
  // handed once the holder is allocated: a series refused after that frees it
  t_serie* s = new t_serie(nullptr, c.take(), 1, 1);
  return s->Vinteg(cctx, x, 1);
}

// A constant has degree 0 in whatever variable is asked, so both the lowest and the highest
// exponent are a new constant 0.
t_idcommon* t_constante::Vpuismin(t_cctx*, const t_variable*) const { return new t_constante(nullptr, 0); }
t_idcommon* t_constante::Vpuismax(t_cctx*, const t_variable*) const { return new t_constante(nullptr, 0); }

t_idcommon* t_constante::Vmin(int t) {
  // Complex numbers have no order, hence the error; for a real number the minimum and the maximum
  // are both the number itself, which is why Vmax calls this.
  if (Viscplx()) {
    zlk_runerror(134);
    if (t) Vdelete();
    return nullptr;
  }
  return create_or_use(t != 0);
}
t_idcommon* t_constante::Vmax(int t) { return Vmin(t); }

bool t_constante::Vswitchcase(const t_idcommon* v) const {
  // The flag test must precede the cast, and it also means that a series never matches a constant
  // case.
  return v->getFlag() == IDF_CONSTANTE && idcoef_equal(m_coef, static_cast<const t_idcoef*>(v)->getcoef());
}

void constante_register() {
  // Registers a maker that returns a newly allocated, unnamed zero at each call.
  coefnum_register_zeroconstant([]() -> t_idcommon* { return new t_constante(nullptr, coef_zero()); });
}
