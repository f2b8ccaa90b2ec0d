// Element-wise choice under a condition vector: element i of the result is
// the first value's where the condition's element i is not zero (NaN counts
// as not zero), the second value's where it is. Each value is a vector of one
// precision or a numeric constant; the result is complex as soon as one value
// is. The condition is read only as a real vector of the values' precision.
#include "numeric/vectors/vecnum_cond.h"
#include <type_traits>
#include "numbers/modes/modes.h"
#include "numeric/vectors/vecnumdbl.h"
#include "numeric/vectors/vecnummp.h"
#include "numeric/vectors/vecnum_vtable.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "series/values/values.h"

namespace {

t_vecnum_arrayselect g_arrayselect = nullptr;

template <class V>
short flag_of() {
  return V(nullptr, 0).getFlag();
}

// The condition as a vector of class C: itself, or a converted copy that keep
// owns; null with error 485 for a value that cannot be one (a complex vector,
// an array, a constant).
template <class C>
const C* condition_of(const t_idcommon* cond, t_vecnum*& keep) {
  keep = nullptr;
  const short f = flag_of<C>();
  if (cond && cond->getFlag() == f) return static_cast<const C*>(cond);
  if (cond && zlk_id_isvecnum(cond) && zlk_vecnum_canconvert(f, cond->getFlag())) {
    keep = g_zlk_vecnum_vtable[f].modenum_convertcopy[cond->getFlag()](static_cast<const t_vecnum*>(cond));
    if (keep) return static_cast<const C*>(keep);
    return nullptr;
  }
  zlk_runerror(485);
  return nullptr;
}

template <class C>
bool truth(const C* c, uint32_t i) {
  if constexpr (vnelt::live<typename C::datatype>)
    return !vnelt::iszero(c->get(i));  // NaN is not zero
  else
    return vnelt::cmpne(c->get(i), typename C::datatype{});
}

// One element of the constant in the result's kind; false after an error.
template <class R>
bool constant_elt(const t_idcommon* c, typename R::datatype& x) {
  return zlk_vecnum_coef2elt(static_cast<const t_constante*>(c)->getcoef(), x);
}

template <class R, class C, class A, class B>
t_idcommon* vecvec(const t_idcommon* cond, const t_idcommon* x, const t_idcommon* y) {
  const auto* a = static_cast<const A*>(x);
  const auto* b = static_cast<const B*>(y);
  t_vecnum* keep = nullptr;
  const C* c = condition_of<C>(cond, keep);
  if (!c) return nullptr;
  R* r = nullptr;
  if (a->getSize() != b->getSize() || c->getSize() != b->getSize()) {
    zlk_runerror(143);
  } else {
    r = new R(nullptr, a->getSize());
    for (uint32_t i = 0; i < a->getSize(); ++i)
      if (truth(c, i))
        r->set(i, a->get(i));
      else
        r->set(i, b->get(i));
  }
  if (keep) keep->Vdelete();
  return r;
}

// The constant where the condition holds (CONSTFIRST) or where it does not;
// the vector elsewhere. Res is the result class.
template <class Res, class C, class V, bool CONSTFIRST>
t_idcommon* vecconst_loop(const C* c, const t_idcommon* k, const V* v) {
  if (v->getSize() != c->getSize()) {
    zlk_runerror(143);
    return nullptr;
  }
  vnelt::scratch<typename Res::datatype> x;
  if (!constant_elt<Res>(k, x.v)) return nullptr;
  Res* r = new Res(nullptr, v->getSize());
  for (uint32_t i = 0; i < v->getSize(); ++i)
    if (truth(c, i) == CONSTFIRST)
      r->set(i, x.v);
    else
      r->set(i, v->get(i));
  return r;
}

// R and RC: the real and complex classes of the precision; V the vector's.
template <class R, class RC, class C, class V, bool CONSTFIRST>
t_idcommon* vecconst(const t_idcommon* cond, const t_idcommon* x, const t_idcommon* y) {
  const t_idcommon* k = CONSTFIRST ? x : y;
  const auto* v = static_cast<const V*>(CONSTFIRST ? y : x);
  t_vecnum* keep = nullptr;
  const C* c = condition_of<C>(cond, keep);
  if (!c) return nullptr;
  t_idcommon* r = nullptr;
  // a complex vector makes a complex result whatever the constant
  if constexpr (std::is_same_v<V, R>) {
    if (k->Visreal())
      r = vecconst_loop<R, C, V, CONSTFIRST>(c, k, v);
    else
      r = vecconst_loop<RC, C, V, CONSTFIRST>(c, k, v);
  } else {
    r = vecconst_loop<RC, C, V, CONSTFIRST>(c, k, v);
  }
  if (keep) keep->Vdelete();
  return r;
}

// Two constants under a condition vector: a vector of the mode's real kind
// when both are real, of its complex kind otherwise.
template <class R, class RC>
t_idcommon* constconst(const t_idcommon* cond, const t_idcommon* x, const t_idcommon* y) {
  t_vecnum* keep = nullptr;
  const R* c = condition_of<R>(cond, keep);
  if (!c) return nullptr;
  t_idcommon* r = nullptr;
  const uint32_t n = c->getSize();
  auto fill = [&](auto* v) {
    typedef std::remove_pointer_t<decltype(v)> V;
    vnelt::scratch<typename V::datatype> a, b;
    if (!constant_elt<V>(x, a.v) || !constant_elt<V>(y, b.v)) {
      v->Vdelete();
      return;
    }
    for (uint32_t i = 0; i < n; ++i) v->set(i, truth(c, i) ? a.v : b.v);
    r = v;
  };
  if (x->Visreal() && y->Visreal())
    fill(new R(nullptr, n));
  else
    fill(new RC(nullptr, n));
  if (keep) keep->Vdelete();
  return r;
}

template <class R, class RC>
void register_precision() {
  const short fr = flag_of<R>(), fz = flag_of<RC>();
  t_id_vtable* t = g_zlk_id_vtable;
  t[fr].cmpcondternaire[fr] = vecvec<R, R, R, R>;
  t[fz].cmpcondternaire[fz] = vecvec<RC, R, RC, RC>;
  t[fr].cmpcondternaire[fz] = vecvec<RC, R, R, RC>;
  t[fz].cmpcondternaire[fr] = vecvec<RC, R, RC, R>;
  t[IDF_CONSTANTE].cmpcondternaire[fr] = vecconst<R, RC, R, R, true>;
  t[IDF_CONSTANTE].cmpcondternaire[fz] = vecconst<R, RC, R, RC, true>;
  t[fr].cmpcondternaire[IDF_CONSTANTE] = vecconst<R, RC, R, R, false>;
  t[fz].cmpcondternaire[IDF_CONSTANTE] = vecconst<R, RC, R, RC, false>;
}

// Two constants: vectors of the numeric mode's kinds.
t_idcommon* constants(const t_idcommon* cond, const t_idcommon* x, const t_idcommon* y) {
  if (cond->getFlag() == IDF_TABLEAU) {
    if (g_arrayselect) return g_arrayselect(cond, x, y);
    zlk_runerror(473, "vecnum_cond_setarrayselect");
    return nullptr;
  }
  const short real = modenum_gettabnumreel(t_cctx::getLocalCctx());
  if (real == IDF_VECQUAD) return constconst<t_vecnumquad, t_vecnumzquad>(cond, x, y);
  if (real == IDF_VECFPMP) return constconst<t_vecnumfpmp, t_vecnumzfpmp>(cond, x, y);
  return constconst<t_vecnumdbl, t_vecnumzdbl>(cond, x, y);
}

}  // namespace

void vecnum_cond_setarrayselect(t_vecnum_arrayselect select) { g_arrayselect = select; }

void vecnum_cond_register() {
  register_precision<t_vecnumdbl, t_vecnumzdbl>();
  register_precision<t_vecnumquad, t_vecnumzquad>();
  g_zlk_id_vtable[IDF_CONSTANTE].cmpcondternaire[IDF_CONSTANTE] = constants;
}

void vecnumintdbl_cond_register() {
  const short f = flag_of<t_vecnumintdbl>();
  g_zlk_id_vtable[f].cmpcondternaire[f] = vecvec<t_vecnumintdbl, t_vecnumintdbl, t_vecnumintdbl, t_vecnumintdbl>;
}

void vecnumfpmp_cond_register() { register_precision<t_vecnumfpmp, t_vecnumzfpmp>(); }
