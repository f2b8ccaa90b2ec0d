// The POLPFF value: life cycle, conversions from and to integers, display,
// statistics and files, and the member arithmetic the modular algorithms use.
#include "algebra/polintmod/polintmod.h"
#include <atomic>
#include <utility>
#include <vector>
#include "algebra/polintmod/polintmod_univ.h"
#include "coef/intmodcoef.h"
#include "numbers/mp/mp.h"
#include "numbers/modes/modes.h"
#include "runtime/objects/objects.h"
#include "polynomials/polr_modes.h"
#include "runtime/renderers/renderers.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"
#include "numeric/arrays/arrays.h"
#include "series/values/values.h"
#include "series/recpoly/recpoly.h"

// A value here owns one held series or constant and carries the prime's modulus record beside it.
// Conversions bring ordinary numbers in and out by pushing a context for the prime and letting the
// numeric-mode conversion do the work. The virtual operations push the same kind of scope
// themselves, while the member arithmetic runs in whatever context the calling thread has current,
// so its caller opens the scope first. Content, primitive part and the leading-coefficient helpers
// are built from that member arithmetic. The template bodies live here, so the instantiations at
// the end supply the three widths.
template <class M>
t_idpolintmod<M>::t_idpolintmod(int a, const M& modp) : m_modp(modp) {
  m_id = new t_constante(nullptr, t_intmodcoef<T>::copy2coef(t_intmodinfo::from_ext<T>(a, modp)));
}

template <class M>
t_idpolintmod<M>& t_idpolintmod<M>::operator=(const t_idpolintmod& o) {
  if (this == &o) return *this;
  // The new copy exists before the old held value goes. Just the held value and the modulus are
  // assigned: the base part, with this object's name, stays as it was.
  t_idcoef* c = o.m_id ? static_cast<t_idcoef*>(o.m_id->Vcopy()) : nullptr;
  if (m_id) m_id->Vdelete();
  m_id = c;
  m_modp = o.m_modp;
  return *this;
}

template <class M>
t_idpolintmod<M>::~t_idpolintmod() {
  if (m_id) m_id->Vdelete();
}

template <class M>
void t_idpolintmod<M>::swap(t_idpolintmod& o) noexcept {
  // Move assignment rests on this exchange: the right-hand object leaves with the former value and
  // deletes it in its own destructor.
  std::swap(m_id, o.m_id);
  std::swap(m_modp, o.m_modp);
}

template <class M>
bool t_idpolintmod<M>::checkheld() const {
  if (m_id) return true;
  zlk_runerror(ZLK_ERR_POLINTMOD_EMPTY, this->getName() ? this->getName() : "");
  return false;
}

template <class M>
template <class F>
auto t_idpolintmod<M>::named(F&& f) const {
  // the held value prints its name: lend it ours for the call
  m_id->setName(this->getName());
  // The result is kept in a variable so that the name can be taken back before returning. The
  // callable must therefore return something, and m_id must not be null.
  auto r = f();
  m_id->setName(nullptr);
  return r;
}

// ---- conversions ----

template <class M>
t_idpolintmod<M>* t_idpolintmod<M>::convertfrom(t_cctx* ctx, t_idcommon* id, bool tmp) {
  t_idcoef* src = static_cast<t_idcoef*>(id);
  coef c;
  if (tmp) {
    // A temporary source is converted in place, its coefficient moved out, and the emptied shell
    // deleted, so it is gone even when the conversion then reports an error.
    modenum_convert(ctx, src->getpcoef());
    c = src->movecoef();
    src->Vdelete();
  } else {
    c = modenum_convertcopy(ctx, src->getcoef());
  }
  // a value whose numbers have no residue form (blocks) holds no residues
  if (zlk_errorflag()) {
    // The source has already been dealt with at this point; what remains to release is the partly
    // converted coefficient.
    annulcoef(&c);
    return nullptr;
  }
  c = ordoncoef(ctx, c);
  // The modulus record is read back from ctx, which ties the new value to the prime its residues
  // were just computed for. The context must therefore hold a record of width T.
  return new t_idpolintmod(zlk_idcoef_createid(c), ctx->cgetIntModInfo()->getmodscalar<T>());
}

template <class M>
t_idpolintmod<M>* t_idpolintmod<M>::convertfrom(t_cctx* ctx, t_idcommon* id, bool tmp, const M& modp) {
  // The scope outlives the inner call and is popped on return, after the residues and the record
  // have been read from it.
  t_idpolintmod_switchcctx<M> scope(modp, ctx);
  return convertfrom(scope.getcctx(), id, tmp);
}

template <class M>
t_idpolintmod<M>* t_idpolintmod<M>::convertfrom(t_cctx* ctx, t_idcommon* id, bool tmp, T prime) {
  // With a bare prime there is no modulus record to hand to the scope class, so the context is
  // pushed by hand and setprime prepares the record in it. A null result also passes through the
  // pop below.
  t_cctx local;
  local.pushandcopyLocalCctx(ctx ? ctx : t_cctx::getLocalCctx());
  local.setModenum(NUMINTMOD);
  local.getIntModInfo()->setprime<T>(prime);
  t_idpolintmod* r = convertfrom(&local, id, tmp);
  local.popLocalCctx();
  return r;
}

template <class M>
t_idcommon* t_idpolintmod<M>::convert_to_Z(t_cctx* ctx) const {
  if (!m_id) return nullptr;
  t_cctx* from = ctx ? ctx : t_cctx::getLocalCctx();
  t_cctx local;
  // The pushed copy keeps the numeric mode of the caller and takes this value's modulus: the mode
  // says what to convert to, the modulus how to read the residues.
  local.pushandcopyLocalCctx(from);
  local.getIntModInfo()->setmodscalar<T>(m_modp);
  // the residue kinds read the prime from the thread's context: the pushed one
  coef c = copycoef(m_id->getcoef());
  // The target is the caller's own mode. With p = 7 the residue 3 stays 3, while 4 becomes -3 and
  // 5 becomes -2.
  modenum_convert(from, &c);
  t_idcommon* r = zlk_idcoef_createid(c);
  local.popLocalCctx();
  return r;
}

namespace {
// Relaxed order is enough, since the flag stands alone and no other data is published through it.
std::atomic<bool> s_trace{false};
}  // namespace
void polintmod_settrace(bool on) { s_trace.store(on, std::memory_order_relaxed); }
bool polintmod_trace() { return s_trace.load(std::memory_order_relaxed); }

t_idcommon* idpolintmod_convert_to_Z(t_cctx* ctx, const t_idcommon* p) {
  if (t_idpolintmod8::issametype(p)) return t_idpolintmod8::cast_const(p)->convert_to_Z(ctx);
  if (t_idpolintmod16::issametype(p)) return t_idpolintmod16::cast_const(p)->convert_to_Z(ctx);
  if (t_idpolintmod32::issametype(p)) return t_idpolintmod32::cast_const(p)->convert_to_Z(ctx);
  if (p->getFlag() != IDF_TABLEAU) return p->Vcopy();
  // The whole array is copied first and the copy's elements are then replaced, so the argument
  // stays untouched. The test in the loop passes POLPFF elements alone, hence an array nested
  // inside the array stays a plain copy.
  t_tableau* r = static_cast<t_tableau*>(p->Vcopy());
  for (int32_t i = 0; i < r->getSize(); ++i) {
    t_idcommon* e = r->getid(i);
    if (!e || !zlk_id_ispolintmod(e)) continue;
    t_idcommon* z = idpolintmod_convert_to_Z(ctx, e);
    // an empty element converts to nothing: it stays as it was copied
    if (z) init_elt_tab_idc(r, z, i);
  }
  return r;
}

void polintmod_runerror_notintegral(t_cctx* ctx) {
  const t_eModeNum m = ctx->getModenum();
  if (m == NUMRATMP || m == NUMINTMOD) zlk_runerror(ctx, 642);
  else zlk_runerror(ctx, 798, modenum_getname(m));
}

namespace {

// Mod of a series in a mode of numeric-polynomial leaves.
constexpr int ZLK_ERR_MOD_NUMERIC_LEAVES = 1505;

// Whether every number of the value is a GMP integer (zero included); else
// the error that says why, which names the mode in force when it is not the
// exact mode.
bool integral(t_cctx* ctx, const t_idcommon* id) {
  // The cast needs id to be a series or a constant. The context serves the error message and has
  // no part in the test.
  if (zlk_coef_isringZ(&static_cast<const t_idcoef*>(id)->getcoef())) return true;
  polintmod_runerror_notintegral(ctx);
  return false;
}

template <class M>
t_idcommon* convert_width(t_cctx* ctx, t_idcommon* id, bool tmp, int p) {
  // The cast makes the argument match the overload that takes a prime. The caller has picked M so
  // that p fits its integer type.
  return t_idpolintmod<M>::convertfrom(ctx, id, tmp, (typename M::t_integer)p);
}

// The value id modulo the prime m; a temporary id is consumed either way.
t_idcommon* convert_checked(t_cctx* ctx, t_idcommon* id, bool tmp, const t_idcommon* m) {
  // Common exit of the refusals: 0 means the error has already been raised. The temporary is
  // deleted here because convertfrom, which would otherwise consume it, is not reached.
  auto refuse = [&](int n) -> t_idcommon* {
    if (n) zlk_runerror(ctx, n);
    if (tmp) id->Vdelete();
    return nullptr;
  };
  // the sparse numeric-polynomial leaves of POLYV hold no residues
  const t_mode* mode = ctx->getpMode();
  if (id->getFlag() == IDF_SERIE && mode && ctx->getMode() == ZLK_MODE_POLYV) {
    zlk_runerror(ctx, ZLK_ERR_MOD_NUMERIC_LEAVES, mode->getName());
    return refuse(0);
  }
  // The series is judged before the modulus, so a non-integral series with a bad modulus reports
  // the error of the series.
  if (!integral(ctx, id)) return refuse(0);
  if (m->Visinteger()) {
    const int p = m->Vgetinteger();
    // Range comes before primality: 2 gives 644 although it is prime, and 9 gives 645. Of the
    // accepted primes, 32749 takes the 16-bit form and 32771 the 32-bit one. The upper bound also
    // keeps the cast to the residue type exact.
    if (p < 3 || p > ZLK_POLINTMOD_MAXPRIME) return refuse(644);
    if (!llisprime(p)) return refuse(645);
    return p <= ZLK_POLINTMOD_MAX16 ? convert_width<t_modscalar1<unsigned short> >(ctx, id, tmp, p)
                                    : convert_width<t_modscalar1<unsigned int> >(ctx, id, tmp, p);
  }
  // A modulus that is just a long integer is refused in every case; the test merely chooses the
  // error. 2^40 is composite and gives 645, a negative number gives 644.
  if (m->Vislonginteger()) {
    const long long p = m->Vgetlonginteger();
    return refuse(p >= 3 && !llisprime(p) ? 645 : 644);
  }
  return refuse(643);
}

}  // namespace

t_idcommon* idpolintmod_convert_from_Z(t_cctx* ctx, t_idcommon* id, bool tmp, t_idcommon* p, bool ptmp) {
  // The modulus is read during the conversion and deleted after it, on success and on refusal
  // alike.
  t_idcommon* r = convert_checked(ctx, id, tmp, p);
  if (ptmp) p->Vdelete();
  return r;
}

bool zlk_id_ispolintmod(const t_idcommon* o) {
  return t_idpolintmod8::issametype(o) || t_idpolintmod16::issametype(o) || t_idpolintmod32::issametype(o);
}

bool zlk_id_polintmod_iscompatible(const t_idcommon* a, const t_idcommon* b) {
  // The flags are compared first because b is cast below on the strength of the test made on a
  // alone.
  if (!a || !b || a->getFlag() != b->getFlag()) return false;
  if (t_idpolintmod8::issametype(a))
    return t_idpolintmod8::cast_const(a)->issameprime(*t_idpolintmod8::cast_const(b));
  if (t_idpolintmod16::issametype(a))
    return t_idpolintmod16::cast_const(a)->issameprime(*t_idpolintmod16::cast_const(b));
  if (t_idpolintmod32::issametype(a))
    return t_idpolintmod32::cast_const(a)->issameprime(*t_idpolintmod32::cast_const(b));
  return false;
}

t_idcoef* zlk_id_polintmod_getid(t_idcommon* o) {
  // The const overload does the dispatch. Null comes back for another type and equally for an
  // empty POLPFF value, so null alone does not tell the two apart.
  return const_cast<t_idcoef*>(zlk_id_polintmod_getid(static_cast<const t_idcommon*>(o)));
}
const t_idcoef* zlk_id_polintmod_getid(const t_idcommon* o) {
  if (t_idpolintmod8::issametype(o)) return t_idpolintmod8::cast_const(o)->getid_const();
  if (t_idpolintmod16::issametype(o)) return t_idpolintmod16::cast_const(o)->getid_const();
  if (t_idpolintmod32::issametype(o)) return t_idpolintmod32::cast_const(o)->getid_const();
  return nullptr;
}

// ---- virtual operations ----

template <class M>
t_idcommon* t_idpolintmod<M>::Vupdatevalue(t_cctx* ctx, bool force) {
  if (m_id) {
    // in the scope: the held value takes the caller's order and form, and its
    // residues stay residues (the caller's numeric mode would read them as
    // numbers of its own)
    t_idpolintmod_switchcctx<M> scope(m_modp, ctx);
    t_idcommon* r = m_id->Vupdatevalue(scope.getcctx(), force);
    // The held value may answer with a different object, so the pointer is replaced by whatever
    // comes back.
    m_id = static_cast<t_idcoef*>(r);
  }
  return this;
}

// MathML has no residues: the integers of the series would come back as
// integers, not modulo p, so the value is refused as a value without export.
template <class M>
int t_idpolintmod<M>::Vexport_mlfile(t_cctx* ctx, FILE* f) const {
  return t_idcommon::Vexport_mlfile(ctx, f);
}

template <class M>
int t_idpolintmod<M>::Vdisplay_resume(t_cctx* ctx, FILE* f) const {
  if (!m_id) return 0;
  t_idpolintmod_switchcctx<M> scope(m_modp, ctx);
  return named([&] { return m_id->Vdisplay_resume(scope.getcctx(), f); });
}

template <class M>
int t_idpolintmod<M>::Vinarray_display_resume(t_cctx* ctx, FILE* f) const {
  if (!m_id) return 0;
  t_idpolintmod_switchcctx<M> scope(m_modp, ctx);
  // The name is not lent here, unlike in the plain display.
  return m_id->Vinarray_display_resume(scope.getcctx(), f);
}

template <class M>
void t_idpolintmod<M>::Vstat(t_cctx* ctx, FILE* f) const {
  // The renderer is fetched from the caller's context before the scope opens, and the modulus line
  // below is written after the scope has closed.
  t_render* r = zlk_cctx_getrender(ctx, f);
  if (m_id) {
    t_idpolintmod_switchcctx<M> scope(m_modp, ctx);
    named([&] {
      m_id->Vstat(scope.getcctx(), f);
      // The dummy result is there because named() stores what the callable returns.
      return 0;
    });
  } else {
    r->Vformat("NULL\n");
  }
  // A 16-bit value modulo 101 ends with " Mod 101  (16 bits)".
  r->Vformat(" Mod %llu  (%d bits)\n", (unsigned long long)m_modp.getNscalar(), (int)(8 * sizeof(T)));
}

template <class M>
t_idcommon* t_idpolintmod<M>::Vneg(t_cctx* ctx, int temporary) {
  // The held operand is passed as temporary whatever the caller said: inplace has already chosen
  // between this object and a fresh copy, and either one owns what it holds.
  return inplace(ctx, temporary, [](t_idcoef* id, t_cctx* c) { return id->Vneg(c, 1); });
}

// ---- member arithmetic ----

namespace {
// Looked up at each call, so the arithmetic below follows the scope that is current at that
// moment. Nothing here checks that it belongs to the operands' prime.
t_cctx* modctx() { return t_cctx::getLocalCctx(); }
}  // namespace

template <class M>
t_idpolintmod<M>& t_idpolintmod<M>::operator+=(const t_idpolintmod& o) {
  // The flag after each operand says whether the call may consume it. moveid() empties this object
  // first, so the old pointer is not kept while the operation takes it over.
  m_id = static_cast<t_idcoef*>(zlk_id_add(modctx(), moveid(), 1, o.m_id, 0));
  return *this;
}
template <class M>
t_idpolintmod<M>& t_idpolintmod<M>::operator+=(t_idpolintmod&& o) {
  // Both operands are consumed, and o is left empty.
  m_id = static_cast<t_idcoef*>(zlk_id_add(modctx(), moveid(), 1, o.moveid(), 1));
  return *this;
}
template <class M>
t_idpolintmod<M>& t_idpolintmod<M>::operator-=(const t_idpolintmod& o) {
  m_id = static_cast<t_idcoef*>(zlk_id_sub(modctx(), moveid(), 1, o.m_id, 0));
  return *this;
}
template <class M>
t_idpolintmod<M>& t_idpolintmod<M>::operator*=(const t_idpolintmod& o) {
  m_id = static_cast<t_idcoef*>(zlk_id_mul(modctx(), moveid(), 1, o.m_id, 0));
  return *this;
}

template <class M>
t_idpolintmod<M>& t_idpolintmod<M>::operator*=(t_idpolintmod&& o) {
  m_id = static_cast<t_idcoef*>(zlk_id_mul(modctx(), moveid(), 1, o.moveid(), 1));
  return *this;
}

template <class M>
t_idpolintmod<M> operator+(const t_idpolintmod<M>& x, const t_idpolintmod<M>& y) {
  // The cast is needed for the parameter type alone: the flags 0 below leave both operands with
  // their owners. The result takes the modulus of x, so y must have the same prime.
  t_idcoef* a = const_cast<t_idcoef*>(x.getid_const());
  t_idcoef* b = const_cast<t_idcoef*>(y.getid_const());
  return t_idpolintmod<M>(static_cast<t_idcoef*>(zlk_id_add(modctx(), a, 0, b, 0)), x.getmodp());
}
template <class M>
t_idpolintmod<M> operator-(const t_idpolintmod<M>& x, const t_idpolintmod<M>& y) {
  t_idcoef* a = const_cast<t_idcoef*>(x.getid_const());
  t_idcoef* b = const_cast<t_idcoef*>(y.getid_const());
  return t_idpolintmod<M>(static_cast<t_idcoef*>(zlk_id_sub(modctx(), a, 0, b, 0)), x.getmodp());
}
template <class M>
t_idpolintmod<M> operator*(const t_idpolintmod<M>& x, const t_idpolintmod<M>& y) {
  t_idcoef* a = const_cast<t_idcoef*>(x.getid_const());
  t_idcoef* b = const_cast<t_idcoef*>(y.getid_const());
  return t_idpolintmod<M>(static_cast<t_idcoef*>(zlk_id_mul(modctx(), a, 0, b, 0)), x.getmodp());
}

template <class M>
void t_idpolintmod<M>::fmadd(const t_idpolintmod& x, const t_idpolintmod& y) {
  // Product and sum are built in separate values and this object is replaced last, so x or y may
  // be this very object. With p = 7, 2 + 3*4 goes through 5 to 0.
  t_idpolintmod t = x * y;
  t_idpolintmod u = *this + t;
  *this = std::move(u);
}
template <class M>
void t_idpolintmod<M>::fmsub(const t_idpolintmod& x, const t_idpolintmod& y) {
  t_idpolintmod t = x * y;
  t_idpolintmod u = *this - t;
  *this = std::move(u);
}

template <class M>
t_idpolintmod<M> t_idpolintmod<M>::coef_ext(t_variable* v, int d) const {
  // The extraction takes a list of variable and exponent pairs, here a single one. The held value
  // is passed as not temporary and must exist.
  list_varval* l = cree_varval(v, (double)d, 0.0);
  return t_idpolintmod(static_cast<t_idcoef*>(m_id->Vcoef_ext(modctx(), l, 0)), m_modp);
}

template <class M>
t_idpolintmod<M> t_idpolintmod<M>::coef_num(t_cctx* ctx, list_varcoef* bindings) const {
  // The conversion is done in the caller's own list, which holds residues afterwards; a second
  // call with the same list finds nothing left to convert.
  for (list_varcoef* l = bindings; l; l = l->next)
    if (l->value.flag == BH_INTMP) intmodcoef_convertmodenum_intmpcoef(&l->value);
  return t_idpolintmod(static_cast<t_idcoef*>(m_id->Vcoef_num(ctx, bindings, 0)), m_modp);
}

template <class M>
t_idpolintmod<M> t_idpolintmod<M>::coef_leading() const {
  if (m_id->getFlag() != IDF_SERIE) return *this;
  const t_serie* s = static_cast<const t_serie*>(m_id);
  t_variable* x = s->getfirstvar();
  if (!x) return *this;
  // The degree in the first variable selects the coefficient: 3*x^2*y + x with x first gives 3*y.
  return coef_ext(x, s->puismax(modctx(), x));
}

template <class M>
t_idpolintmod<M> t_idpolintmod<M>::coef_leading(t_variable* const* w, size_t n) const {
  t_idpolintmod r = *this;
  // Each degree is taken from what the previous step left, which makes the order lexicographic.
  // For 5*x^2*y^3 + x^2*y + y^7 and w = x, y, the steps give 5*y^3 + y and then 5; the larger y^7
  // plays no part.
  for (size_t i = 0; i < n; ++i) r = r.coef_ext(w[i], puismax(r, w[i]));
  return r;
}

template <class M>
typename M::t_integer t_idpolintmod<M>::coef_leading_coefnum() const {
  t_idpolintmod c = coef_leading();
  while (c.m_id && c.m_id->getFlag() == IDF_SERIE) c = c.coef_leading();
  // The residue comes back in the record's form, not as a plain integer.
  return c.m_id ? c.to_constante() : 0;
}

namespace {
template <class T>
t_idcoef* residue_constant(T r) {
  // Unlike the constructor from an int, this reduces nothing: r must already be a residue in the
  // record's form.
  return new t_constante(nullptr, t_intmodcoef<T>::copy2coef(r));
}
}  // namespace

template <class M>
void t_idpolintmod<M>::div_by_leading_coefnum() {
  const T a = coef_leading_coefnum();
  if (a == 0) return;  // a zero value stays zero
  // The inverse is computed on the plain residue, hence the way out through to_ext and back
  // through from_ext. With p = 7, 3*x + 1 has leading number 3 with inverse 5, and becomes x + 5.
  const T inv = m_modp.from_ext(modinv(m_modp.to_ext(a), m_modp));
  t_idcoef* k = residue_constant<T>(inv);
  m_id = static_cast<t_idcoef*>(zlk_id_mul(modctx(), moveid(), 1, k, 1));
}

template <class M>
void t_idpolintmod<M>::muldiv(T a, T b) {
  // b must not be zero, as it is inverted. With p = 7, a = 2 and b = 3, the inverse is 5 and the
  // factor is 10 mod 7 = 3.
  const T c = m_modp.from_ext(modinv(m_modp.to_ext(b), m_modp));
  t_idcoef* k = residue_constant<T>(modmul(a, c, m_modp));
  m_id = static_cast<t_idcoef*>(zlk_id_mul(modctx(), moveid(), 1, k, 1));
}

namespace {
template <class M>
t_idpolintmod<M> gcd_of(const std::vector<t_idpolintmod<M> >& c, const M& modp) {
  // Zero is the neutral element of the gcd, so it is the answer for an empty list. A single
  // coefficient is returned as it stands.
  t_idpolintmod<M> g = c.empty() ? t_idpolintmod<M>(0, modp) : c[0];
  for (size_t i = 1; i < c.size(); ++i) g = gcd(g, c[i]);
  return g;
}
}  // namespace

template <class M>
t_idpolintmod<M> t_idpolintmod<M>::content(t_variable* v) const {
  std::vector<t_idpolintmod> c, m;
  // The value is split into coefficients c and, at the same index, the powers m of v they
  // multiply.
  coef_tab(*this, c, m, v);
  t_idpolintmod g = gcd_of(c, m_modp);
  // a single coefficient is its own gcd, not yet made monic
  if (!g.one_p()) g.set_monic();
  return g;
}

template <class M>
t_idpolintmod<M> t_idpolintmod<M>::primitive(t_variable* v) const {
  std::vector<t_idpolintmod> c, m;
  coef_tab(*this, c, m, v);
  t_idpolintmod g = gcd_of(c, m_modp);
  const bool one = g.one_p();
  if (polintmod_trace()) {
    FILE* out = zlk_getstdout();
    fprintf(out, "g= %d\n", one ? 1 : 0);
    if (one) fprintf(out, "g=1\n");
  }
  if (one) return *this;
  t_idpolintmod acc;
  for (size_t j = 0; j < c.size(); ++j) {
    t_idpolintmod q, r;
    // g divides each coefficient, so q is exact and r is not looked at. For (y^2 + y)*x + y with v
    // = x, g is y, the quotients are y + 1 and 1, and the result is (y + 1)*x + 1.
    div_euclid(c[j], g, q, r);
    // acc starts out empty, with neither held value nor modulus, so the first product has to be
    // assigned; adding begins with the second.
    if (j == 0)
      acc = q * m[0];
    else
      acc.fmadd(q, m[j]);
  }
  return acc;
}

template <class M>
typename M::t_integer t_idpolintmod<M>::to_constante() const {
  // Callers that need the plain integer must still apply to_ext, as one_p does.
  T r;
  t_intmodcoef<T>::coef2data(r, m_id->getcoef());
  return r;
}

template <class M>
bool t_idpolintmod<M>::zero_p() const {
  // The flag test comes first because to_constante accepts constants alone. An empty value is
  // neither zero nor one.
  return m_id && m_id->getFlag() == IDF_CONSTANTE && to_constante() == 0;
}

template <class M>
bool t_idpolintmod<M>::one_p() const {
  return m_id && m_id->getFlag() == IDF_CONSTANTE && m_modp.to_ext(to_constante()) == 1;
}

template <class M>
bool t_idpolintmod<M>::binop_univ(const t_idpolintmod& o) const {
  if (!m_id || !o.m_id || m_id->getFlag() != IDF_SERIE || o.m_id->getFlag() != IDF_SERIE) return false;
  const t_serie* a = static_cast<const t_serie*>(m_id);
  const t_serie* b = static_cast<const t_serie*>(o.m_id);
  // Variables are compared by address, so both series must refer to the same variable object.
  return a->getcountvar() == 1 && b->getcountvar() == 1 && a->getfirstvar() == b->getfirstvar();
}

// The header declares these three extern, so other sources link to the copies made here. A further
// width needs its line in both places.
template class t_idpolintmod<t_modscalar1<unsigned char> >;
template class t_idpolintmod<t_modscalar1<unsigned short> >;
template class t_idpolintmod<t_modscalar1<unsigned int> >;

#define ZLK_POLINTMOD_FREE_OPS(M)                                                    \
  template t_idpolintmod<M> operator+ <M>(const t_idpolintmod<M>&, const t_idpolintmod<M>&); \
  template t_idpolintmod<M> operator- <M>(const t_idpolintmod<M>&, const t_idpolintmod<M>&); \
  template t_idpolintmod<M> operator* <M>(const t_idpolintmod<M>&, const t_idpolintmod<M>&);
// Instantiating the class does not cover the free operators, which are templates of their own and
// need these separate lines for each width.
ZLK_POLINTMOD_FREE_OPS(t_modscalar1<unsigned char>)
ZLK_POLINTMOD_FREE_OPS(t_modscalar1<unsigned short>)
ZLK_POLINTMOD_FREE_OPS(t_modscalar1<unsigned int>)
#undef ZLK_POLINTMOD_FREE_OPS
