#include "numeric/vectors/vecnum_coef.h"
#include <cmath>
#include <type_traits>
#include "coef/coefvtable.h"
#include "runtime/system/system.h"
#include "numbers/intlib/intlib.h"
#include "numbers/machine/machine.h"
#include "numbers/mpfr/mpfr.h"
#include "numbers/intervals/intervals.h"
#include "numbers/mp/mp.h"
#include "numbers/complex/complex.h"
#include "numeric/vectors/vecnum_blocks.h"
#include "numeric/vectors/vecnum_elt.h"
#include "numeric/vectors/vecnum_vmath.h"
#include "numeric/vectors/vecnum_vtable.h"
#include "numeric/vectors/vecnumdbl.h"
#include "numeric/vectors/vecnummp.h"
#include "numeric/vectors/vecnumzq.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "series/values/values.h"

using vecnum_elt::t_op;
using vecnum_elt::OP_ADD;
using vecnum_elt::OP_SUB;
using vecnum_elt::OP_MUL;
using vecnum_elt::OP_DIV;
using vecnum_elt::OP_POW;
using vecnum_elt::OP_MOD;
using vecnum_elt::OP_ATAN2;

namespace {

// ---- the machine kinds: the constant converted once, one loop ----

// r[i] = v[i] op x, or x op v[i] when LEFT.
// Long vectors of doubles and complex doubles run in blocks over the workers;
// a fresh result's pages are faulted in first by one call to the system, as
// threads faulting them would take them one at a time. Intervals stay on the
// calling thread, whose rounding direction their arithmetic sets.
template <t_op OP, bool LEFT, class R, class S, class X>
void machine_loop(R* r, const S* v, const X& x) {
  const uint32_t n = r->getSize();
  auto block = [r, v, &x](uint64_t b, uint64_t e) {
    for (uint64_t i = b; i < e; ++i) {
      if constexpr (LEFT)
        r->get(i) = vecnum_elt::elt<OP>(x, v->get(i));
      else
        r->get(i) = vecnum_elt::elt<OP>(v->get(i), x);
    }
  };
  if constexpr (OP == OP_POW && std::is_same_v<typename R::datatype, double> &&
                std::is_same_v<typename S::datatype, double> && std::is_same_v<X, double>) {
    // on the vector units, the constant repeated
    if constexpr (LEFT)
      zlk_vmath2_dbl(VMATH_POW, r->getdata(), &x, 0, v->getdata(), 1, n);
    else
      zlk_vmath2_dbl(VMATH_POW, r->getdata(), v->getdata(), 1, &x, 0, n);
    return;
  }
  if (std::is_same_v<typename R::datatype, t_dbiasinterval>) {
    block(0, n);
    return;
  }
  if (OP != OP_POW && static_cast<const void*>(r) != static_cast<const void*>(v))
    zlk_advise_populate(r->getdata(), (size_t)n * sizeof(typename R::datatype));
  zlk_vecnum_blocks(n, block);
}
template <class R, class S>
R* reuse_or_new(S* v, int& tv) {
  if constexpr (std::is_same_v<R, S>)
    if (tv) {
      tv = 0;
      return v;
    }
  // the loop writes every element: the new vector is not zeroed first
  R* r = new R(nullptr, 0);
  try {
    r->reset(v->getSize(), 0, 0);
  } catch (...) {
    r->Vdelete();  // memory refused (error 436)
    throw;
  }
  return r;
}
// A real vector class V of one precision and its complex partner Z: the real
// constant keeps the vector real, a complex one makes a new complex vector.
template <t_op OP, bool LEFT, class V, class Z, class XR, class XZ>
t_vecnum* machine_real(t_vecnum* v, int& tv, const coef& c, bool real, XR (*toreal)(coef), XZ (*tocplx)(coef)) {
  V* s = static_cast<V*>(v);
  if (real) {
    const XR x = toreal(c);
    V* r = reuse_or_new<V>(s, tv);
    machine_loop<OP, LEFT>(r, s, x);
    return r;
  }
  const XZ z = tocplx(c);
  Z* r = new Z(nullptr, s->getSize());
  if constexpr (OP == OP_POW && !LEFT) {
    // refused before: no complex exponent
    zlk_iceerror(1012, "tabnum_coef_op_tabnum_coef", (int)v->getFlag());
  } else {
    machine_loop<OP, LEFT>(r, s, z);
  }
  return r;
}
template <t_op OP, bool LEFT, class Z, class XR, class XZ>
t_vecnum* machine_cplx(t_vecnum* v, int& tv, const coef& c, bool real, XR (*toreal)(coef), XZ (*tocplx)(coef)) {
  Z* s = static_cast<Z*>(v);
  Z* r = reuse_or_new<Z>(s, tv);
  if constexpr (OP == OP_POW) {
    // a complex vector takes a real exponent only (the others are refused before)
    if (LEFT || !real) zlk_iceerror(1012, "tabnum_coef_op_tabnum_coef", (int)v->getFlag());
    if constexpr (!LEFT) machine_loop<OP, LEFT>(r, s, toreal(c));
  } else if (real) {
    machine_loop<OP, LEFT>(r, s, toreal(c));
  } else {
    machine_loop<OP, LEFT>(r, s, tocplx(c));
  }
  return r;
}
double quad_of(coef c) { return coef2quadstack(c); }

// ---- the dispatch ----

const int s_opmessage[] = {198, 199, 200, 201, 202};

void drop(t_vecnum* v, int tv, coef& c, int tc) {
  if (tv && v) v->Vdelete();
  if (tc) annulcoef(&c);
}

// The entries of the vector's record for the other kinds.
template <t_op OP, bool LEFT>
void record_kernel(const t_vecnum_vtable& rec, int kind, t_vecnum* r, t_vecnum* v, const coef& c) {
  if constexpr (OP == OP_ADD) rec.add_coef[kind](r, v, c);
  if constexpr (OP == OP_MUL) rec.mul_coef[kind](r, v, c);
  if constexpr (OP == OP_SUB && !LEFT) rec.sub_coef[kind](r, v, c);
  if constexpr (OP == OP_DIV && !LEFT) rec.div_coef[kind](r, v, c);
  if constexpr (OP == OP_POW && !LEFT) rec.pow_coef[kind](r, v, c);
  if constexpr (OP == OP_SUB && LEFT) rec.coef_sub[kind](r, c, v);
  if constexpr (OP == OP_DIV && LEFT) rec.coef_div[kind](r, c, v);
  if constexpr (OP == OP_POW && LEFT) rec.coef_pow[kind](r, c, v);
}

template <t_op OP, bool LEFT>
dettabnum coef_op(t_vecnum* v, int tv, coef c, int tc) {
  const bool real = iscoefadbl(c) != 0;
  if (!real && !iscoefacplx(c)) {
    drop(v, tv, c, tc);
    zlk_runerror(142, zlk_getmsginfo(s_opmessage[OP]));
    return {nullptr, 0};
  }
  t_vecnum* r = nullptr;
  switch (v->getFlag()) {
    case IDF_VECDBL:
      r = machine_real<OP, LEFT, t_vecnumdbl, t_vecnumzdbl>(v, tv, c, real, coef2dbl, coef2zdbl);
      break;
    case IDF_VECQUAD:
      r = machine_real<OP, LEFT, t_vecnumquad, t_vecnumzquad>(v, tv, c, real, quad_of, coef2zquadstack);
      break;
    case IDF_VECZDBL: r = machine_cplx<OP, LEFT, t_vecnumzdbl>(v, tv, c, real, coef2dbl, coef2zdbl); break;
    case IDF_VECZQUAD: r = machine_cplx<OP, LEFT, t_vecnumzquad>(v, tv, c, real, quad_of, coef2zquadstack); break;
    default: {
      const t_vecnum_vtable& rec = g_zlk_vecnum_vtable[v->getFlag()];
      const int kind = (unsigned char)c.flag;
      int reuse = tv;
      r = rec.create_or_use_coef[kind](v, &reuse, kind);
      tv = reuse;
      if (!r) break;
      const bool before = zlk_errorflag() != 0;
      record_kernel<OP, LEFT>(rec, kind, r, v, c);
      // a refused element (a zero divisor, an exponent that is no integer, a
      // pair without kernel) leaves no vector; zero to the power zero keeps
      // its vector of ones
      if (!before && zlk_errorflag() && !(OP == OP_POW && !LEFT && kind == BH_ZERO)) {
        // a taken-over operand is the result: it goes with it
        r->Vdelete();
        r = nullptr;
      }
    }
  }
  drop(v, tv, c, tc);
  return {r, r ? 1 : 0};
}

}  // namespace

dettabnum tabnum_addition_coef(t_vecnum* v, int tv, coef c, int tc) { return coef_op<OP_ADD, false>(v, tv, c, tc); }
dettabnum tabnum_soustraction_coef(t_vecnum* v, int tv, coef c, int tc) {
  return coef_op<OP_SUB, false>(v, tv, c, tc);
}
dettabnum tabnum_multiplication_coef(t_vecnum* v, int tv, coef c, int tc) {
  return coef_op<OP_MUL, false>(v, tv, c, tc);
}
dettabnum tabnum_division_coef(t_vecnum* v, int tv, coef c, int tc) { return coef_op<OP_DIV, false>(v, tv, c, tc); }
dettabnum tabnum_pow_coef(t_vecnum* v, int tv, coef c, int tc) {
  if (iscoefacplx(c) && !iscoefadbl(c)) {
    drop(v, tv, c, tc);
    zlk_runerror(141);
    return {nullptr, 0};
  }
  return coef_op<OP_POW, false>(v, tv, c, tc);
}
dettabnum coef_soustraction_tabnum(coef c, int tc, t_vecnum* v, int tv) { return coef_op<OP_SUB, true>(v, tv, c, tc); }
dettabnum coef_division_tabnum(coef c, int tc, t_vecnum* v, int tv) { return coef_op<OP_DIV, true>(v, tv, c, tc); }
dettabnum coef_pow_tabnum(coef c, int tc, t_vecnum* v, int tv) {
  const short f = v->getFlag();
  if (f == IDF_VECZDBL || f == IDF_VECZQUAD || f == IDF_VECZFPMP || t_vecnumzratmp::issametype(v)) {
    drop(v, tv, c, tc);
    zlk_runerror(141);
    return {nullptr, 0};
  }
  return coef_op<OP_POW, true>(v, tv, c, tc);
}

// ---- remainder and arctangent of a real vector and a real constant ----
namespace {

}  // namespace

bool vecnum_coef_toelt(const coef& c, double& x) {
  x = coef2dbl(c);
  return !zlk_errorflag();
}
bool vecnum_coef_toelt(const coef& c, complexe& x) {
  x = coef2zdbl(c);
  return !zlk_errorflag();
}
bool vecnum_coef_toelt(const coef& c, zquad& x) {
  x = coef2zquadstack(c);
  return !zlk_errorflag();
}
bool vecnum_coef_toelt(const coef& c, __mpfr_struct& x) {
  coef2data(&x, c);
  return true;
}
bool vecnum_coef_toelt(const coef& c, __mpc_struct& x) {
  coef2data(&x, c);
  return true;
}
// An interval encloses the constant: zero and doubles are points, another real
// kind is converted outward by its own conversion to the interval mode.
bool vecnum_coef_toelt(const coef& c, t_dbiasinterval& x) {
  switch (c.flag) {
    case BH_ZERO: x = {0.0, 0.0}; return true;
    case BH_DBL: {
      const double d = coef2dbl(c);
      x = {d, d};
      return true;
    }
    case BH_INTDBL: coef2data(x, c); return true;
    default: break;
  }
  coef t = coef_rec(c).convertmodenumcopy[NUMDBLINT](c);
  const bool ok = t.flag == BH_INTDBL || t.flag == BH_ZERO;
  if (ok) vecnum_coef_toelt(t, x);
  annulcoef(&t);
  if (!ok) zlk_runerror(485);
  return ok;
}

namespace {
void realop(t_op op, double& r, const double& a, const double& b) {
  r = op == OP_MOD ? std::fmod(a, b) : std::atan2(a, b);
}
void realop(t_op op, __mpfr_struct& r, const __mpfr_struct& a, const __mpfr_struct& b) {
  if (op == OP_MOD)
    mpfr_fmod(&r, &a, &b, MPFR_RNDN);
  else
    mpfr_atan2(&r, &a, &b, MPFR_RNDN);
}
void realop(t_op, t_dbiasinterval& r, const t_dbiasinterval& a, const t_dbiasinterval& b) {
  const t_dbiasinterval y = a, x = b;
  dBiasArcTan2(&r, &y, &x);
}

template <t_op OP, bool LEFT, class V>
dettabnum real_op(t_vecnum* vec, int tv, coef c, int tc) {
  typedef typename V::datatype D;
  const int err = OP == OP_MOD ? 214 : 213;
  V* v = static_cast<V*>(vec);
  t_vecnum* r = nullptr;
  vnelt::scratch<D> t;
  if (!iscoefadbl(c) || (OP == OP_MOD && std::is_same_v<D, t_dbiasinterval>)) {
    zlk_runerror(err);
  } else if (vecnum_coef_toelt(c, t.v)) {
    V* res = tv ? v : static_cast<V*>(v->create(v->getSize()));
    if (tv) tv = 0;
    for (uint32_t i = 0; i < v->getSize(); ++i) {
      if constexpr (LEFT)
        realop(OP, res->get(i), t.v, v->get(i));
      else
        realop(OP, res->get(i), v->get(i), t.v);
    }
    r = res;
  }
  drop(v, tv, c, tc);
  return {r, 1};
}

// ---- the operators of the identifier table ----

template <t_op OP, bool LEFT, class V>
dettabnum dispatch(t_vecnum* v, int tv, coef c, int tc) {
  if constexpr (OP == OP_MOD || OP == OP_ATAN2)
    return real_op<OP, LEFT, V>(v, tv, c, tc);
  else if constexpr (OP == OP_POW)
    return LEFT ? coef_pow_tabnum(c, tc, v, tv) : tabnum_pow_coef(v, tv, c, tc);
  else
    return coef_op<OP, LEFT>(v, tv, c, tc);
}
template <t_op OP, class V>
t_idcommon* vecnumcoef_2op(t_cctx*, t_idcommon* v, int tv, t_idcommon* k, int tk) {
  coef c = static_cast<t_constante*>(k)->movecoef(tk);
  const dettabnum r = dispatch<OP, false, V>(static_cast<t_vecnum*>(v), tv, c, tk);
  if (tk) k->Vdelete();
  return r.vector;
}
template <t_op OP, class V>
t_idcommon* coefvecnum_2op(t_cctx*, t_idcommon* k, int tk, t_idcommon* v, int tv) {
  coef c = static_cast<t_constante*>(k)->movecoef(tk);
  // the sum and the product commute
  constexpr bool left = OP != OP_ADD && OP != OP_MUL;
  const dettabnum r = dispatch<OP, left, V>(static_cast<t_vecnum*>(v), tv, c, tk);
  if (tk) k->Vdelete();
  return r.vector;
}

t_id_fA* column(t_id_vtable& row, t_op op) {
  switch (op) {
    case OP_ADD: return row.add;
    case OP_SUB: return row.sub;
    case OP_MUL: return row.mul;
    case OP_DIV: return row.div;
    case OP_POW: return row.pow;
    case OP_MOD: return row.mod;
    case OP_ATAN2: return row.atan2;
  }
  return nullptr;
}
template <t_op OP, class V>
void set(short f, bool both) {
  column(g_zlk_id_vtable[f], OP)[IDF_CONSTANTE] = vecnumcoef_2op<OP, V>;
  if (both) column(g_zlk_id_vtable[IDF_CONSTANTE], OP)[f] = coefvecnum_2op<OP, V>;
}
// The real kinds: seven operators in both orders; the complex and exact ones
// the four arithmetic ones in both orders and the power of the vector.
template <class V>
void register_real(short f) {
  set<OP_ADD, V>(f, true);
  set<OP_SUB, V>(f, true);
  set<OP_MUL, V>(f, true);
  set<OP_DIV, V>(f, true);
  set<OP_POW, V>(f, true);
  set<OP_MOD, V>(f, true);
  set<OP_ATAN2, V>(f, true);
}
template <class V>
void register_arith(short f, bool powboth) {
  set<OP_ADD, V>(f, true);
  set<OP_SUB, V>(f, true);
  set<OP_MUL, V>(f, true);
  set<OP_DIV, V>(f, true);
  set<OP_POW, V>(f, powboth);
}

// ---- the kernels of the multiprecision and exact records ----

// The element as the typed operations take it: the GMP, MPFR and MPC records
// by address, the complex pairs by reference.
template <class T>
T* p(T& x) requires(!std::is_same_v<std::remove_const_t<T>, t_zratmp> && !std::is_same_v<std::remove_const_t<T>, t_zintmp>)
{
  return &x;
}
inline t_zratmp& p(t_zratmp& x) { return x; }
inline const t_zratmp& p(const t_zratmp& x) { return x; }

// The constant's number as its kind holds it.
template <int K>
auto num(const coef& c) {
  if constexpr (K == BH_FPMP) return static_cast<const __mpfr_struct*>(fpmpof(c));
  if constexpr (K == BH_ZFPMP) return static_cast<const __mpc_struct*>(zfpmpof(c));
  if constexpr (K == BH_RATMP) return static_cast<const __mpq_struct*>(ratmpof(c));
  if constexpr (K == BH_INTMP) return static_cast<const __mpz_struct*>(intmpof(c));
}
template <int K>
const auto& numref(const coef& c) {
  if constexpr (K == BH_ZRATMP) return *static_cast<const t_zratmp*>(zratmpof(c));
  if constexpr (K == BH_ZINTMP) return *static_cast<const t_zintmp*>(zintmpof(c));
}
template <int K>
decltype(auto) constnum(const coef& c) {
  if constexpr (K == BH_ZRATMP || K == BH_ZINTMP)
    return numref<K>(c);
  else
    return num<K>(c);
}

// Exact powers by an integer exponent: a negative one inverts the base, a zero
// base there is error 302 (the caller has tested the elements).
void intpow(__mpq_struct* r, const __mpq_struct* x, long e) { pow_si(r, x, (int)e); }
void intpow(t_zratmp& r, const t_zratmp& x, long e) {
  vnelt::assign(r, x);
  if (e < 0) {
    vnelt::scratch<__mpq_struct> one;
    mpq_set_ui(&one.v, 1, 1);
    ::div(r, &one.v, x);
  }
  zlk_pow_ui(r, (unsigned)(e < 0 ? -e : e));
}

// One element operation r = x op y, for the types that have it.
template <t_op OP, class R, class X, class Y>
void eltop(R&& r, X&& x, Y&& y) {
  if constexpr (OP == OP_ADD) ::add(r, x, y);
  if constexpr (OP == OP_SUB) ::sub(r, x, y);
  if constexpr (OP == OP_MUL) ::mul(r, x, y);
  if constexpr (OP == OP_DIV) ::div(r, x, y);
  if constexpr (OP == OP_POW) ::zlk_pow(r, x, y);
}
template <t_op OP, class R, class X, class Y>
constexpr bool has_eltop() {
  if constexpr (OP == OP_ADD) return requires(R r, X x, Y y) { ::add(r, x, y); };
  if constexpr (OP == OP_SUB) return requires(R r, X x, Y y) { ::sub(r, x, y); };
  if constexpr (OP == OP_MUL) return requires(R r, X x, Y y) { ::mul(r, x, y); };
  if constexpr (OP == OP_DIV) return requires(R r, X x, Y y) { ::div(r, x, y); };
  if constexpr (OP == OP_POW) return requires(R r, X x, Y y) { ::zlk_pow(r, x, y); };
  return false;
}

template <class V>
bool anyzero(const V* v) {
  for (uint32_t i = 0; i < v->getSize(); ++i)
    if (v->Viszero(i)) return true;
  return false;
}

// r[i] = s[i] op c (vector first) or c op s[i]; the exact kinds test their
// divisors first: a zero one is error 302 and nothing is computed.
template <t_op OP, bool LEFT, class TRes, class TSrc, int K>
void kernel(t_vecnum* rv, const t_vecnum* sv, const coef& c) {
  TRes* r = static_cast<TRes*>(rv);
  const TSrc* s = static_cast<const TSrc*>(sv);
  constexpr bool exact = !std::is_same_v<typename TSrc::datatype, __mpfr_struct> &&
                         !std::is_same_v<typename TSrc::datatype, __mpc_struct>;
  const uint32_t n = r->getSize();
  if constexpr (OP == OP_POW && exact) {
    // an exact power takes a GMP integer exponent of 32 bits
    const __mpz_struct* e = num<BH_INTMP>(c);
    if (!mpz_fits_sint_p(e)) return zlk_runerror(175);
    const long k = mpz_get_si(e);
    if (k < 0 && anyzero(s)) return zlk_runerror(302);
    for (uint32_t i = 0; i < n; ++i) intpow(p(r->get(i)), p(s->get(i)), k);
  } else {
    if constexpr (OP == OP_DIV && LEFT && exact)
      if (anyzero(s)) return zlk_runerror(302);
    for (uint32_t i = 0; i < n; ++i) {
      if constexpr (LEFT)
        eltop<OP>(p(r->get(i)), constnum<K>(c), p(s->get(i)));
      else
        eltop<OP>(p(r->get(i)), p(s->get(i)), constnum<K>(c));
    }
  }
}

template <t_op OP, bool LEFT, class TRes, class TSrc, int K>
constexpr bool has_kernel() {
  typedef decltype(p(std::declval<typename TRes::datatype&>())) R;
  typedef decltype(p(std::declval<const typename TSrc::datatype&>())) S;
  typedef decltype(constnum<K>(std::declval<const coef&>())) C;
  constexpr bool exact = !std::is_same_v<typename TSrc::datatype, __mpfr_struct> &&
                         !std::is_same_v<typename TSrc::datatype, __mpc_struct>;
  if constexpr (OP == OP_POW && exact) return K == BH_INTMP && !LEFT;
  if constexpr (LEFT) return has_eltop<OP, R, C, S>();
  return has_eltop<OP, R, S, C>();
}

// Stores the kernel of (OP, side) in the record f at kind K, when the element
// types have the operation; otherwise the slot keeps its numbered default.
template <t_op OP, bool LEFT, class TRes, class TSrc, int K>
void put(short f) {
  if constexpr (has_kernel<OP, LEFT, TRes, TSrc, K>()) {
    t_vecnum_vtable& r = g_zlk_vecnum_vtable[f];
    const t_vn_opcoef vk = [](t_vecnum* a, const t_vecnum* b, const coef& c) { kernel<OP, LEFT, TRes, TSrc, K>(a, b, c); };
    const t_vn_coefop ck = [](t_vecnum* a, const coef& c, const t_vecnum* b) { kernel<OP, LEFT, TRes, TSrc, K>(a, b, c); };
    if constexpr (!LEFT) {
      if constexpr (OP == OP_ADD) r.add_coef[K] = vk;
      if constexpr (OP == OP_SUB) r.sub_coef[K] = vk;
      if constexpr (OP == OP_MUL) r.mul_coef[K] = vk;
      if constexpr (OP == OP_DIV) r.div_coef[K] = vk;
      if constexpr (OP == OP_POW) r.pow_coef[K] = vk;
    } else {
      if constexpr (OP == OP_SUB) r.coef_sub[K] = ck;
      if constexpr (OP == OP_DIV) r.coef_div[K] = ck;
      if constexpr (OP == OP_POW) r.coef_pow[K] = ck;
    }
  }
}
// The four arithmetic kernels with the vector first, and the difference and
// quotient with the constant first.
template <class TRes, class TSrc, int K>
void put_arith(short f, bool left) {
  put<OP_ADD, false, TRes, TSrc, K>(f);
  put<OP_SUB, false, TRes, TSrc, K>(f);
  put<OP_MUL, false, TRes, TSrc, K>(f);
  put<OP_DIV, false, TRes, TSrc, K>(f);
  if (left) {
    put<OP_SUB, true, TRes, TSrc, K>(f);
    put<OP_DIV, true, TRes, TSrc, K>(f);
  }
}

// The result of an MPFR or MPC vector with a constant: the operand when it is
// handed over and of the result's class, else a new vector.
template <class V, short F>
t_vecnum* mp_create_or_use(t_vecnum* v, int* reuse, int) {
  if (*reuse && v->getFlag() == F) {
    *reuse = 0;
    return v;
  }
  return new V(nullptr, v->getSize());
}

// The zero constant of the MPFR and MPC records: an MPFR zero of the context.
template <t_op OP, bool LEFT, class V>
void zero_kernel(t_vecnum* rv, const t_vecnum* sv, const coef&) {
  V* r = static_cast<V*>(rv);
  const V* s = static_cast<const V*>(sv);
  vnelt::scratch<__mpfr_struct> z;
  for (uint32_t i = 0; i < r->getSize(); ++i) {
    if constexpr (OP == OP_SUB && LEFT)
      vnelt::neg(r->get(i), s->get(i));
    else if constexpr (LEFT)
      eltop<OP>(p(r->get(i)), &z.v, p(s->get(i)));
    else
      eltop<OP>(p(r->get(i)), p(s->get(i)), &z.v);
  }
}
template <class V, bool ZEROPOW>
void register_mp_zero(t_vecnum_vtable& r) {
  r.add_coef[BH_ZERO] = zero_kernel<OP_ADD, false, V>;
  r.sub_coef[BH_ZERO] = zero_kernel<OP_SUB, false, V>;
  r.mul_coef[BH_ZERO] = zero_kernel<OP_MUL, false, V>;
  r.div_coef[BH_ZERO] = zero_kernel<OP_DIV, false, V>;
  r.pow_coef[BH_ZERO] = zero_kernel<OP_POW, false, V>;
  r.coef_sub[BH_ZERO] = [](t_vecnum* a, const coef& c, const t_vecnum* b) { zero_kernel<OP_SUB, true, V>(a, b, c); };
  r.coef_div[BH_ZERO] = [](t_vecnum* a, const coef& c, const t_vecnum* b) { zero_kernel<OP_DIV, true, V>(a, b, c); };
  if constexpr (ZEROPOW)
    r.coef_pow[BH_ZERO] = [](t_vecnum* a, const coef& c, const t_vecnum* b) { zero_kernel<OP_POW, true, V>(a, b, c); };
}

}  // namespace

void vecnum_coef_register_machine() {
  register_real<t_vecnumdbl>(IDF_VECDBL);
  register_real<t_vecnumquad>(IDF_VECQUAD);
  register_arith<t_vecnumzdbl>(IDF_VECZDBL, false);
  register_arith<t_vecnumzquad>(IDF_VECZQUAD, false);
}
// No dispatch kernel: the intervals with a constant reach the record's
// defaults, except remainder and arctangent.
void vecnum_coef_register_intdbl() { register_real<t_vecnumintdbl>(t_intdbltype::flag); }

void vecnum_coef_register_fpmp() {
  register_real<t_vecnumfpmp>(IDF_VECFPMP);
  t_vecnum_vtable& r = g_zlk_vecnum_vtable[IDF_VECFPMP];
  r.create_or_use_coef[BH_ZERO] = r.create_or_use_coef[BH_FPMP] = mp_create_or_use<t_vecnumfpmp, IDF_VECFPMP>;
  put_arith<t_vecnumfpmp, t_vecnumfpmp, BH_FPMP>(IDF_VECFPMP, true);
  put<OP_POW, false, t_vecnumfpmp, t_vecnumfpmp, BH_FPMP>(IDF_VECFPMP);
  put<OP_POW, true, t_vecnumfpmp, t_vecnumfpmp, BH_FPMP>(IDF_VECFPMP);
  register_mp_zero<t_vecnumfpmp, true>(r);
}
void vecnum_coef_register_zfpmp() {
  register_arith<t_vecnumzfpmp>(IDF_VECZFPMP, false);
  t_vecnum_vtable& q = g_zlk_vecnum_vtable[IDF_VECFPMP];
  q.create_or_use_coef[BH_ZFPMP] = mp_create_or_use<t_vecnumzfpmp, IDF_VECZFPMP>;
  // an MPFR vector with an MPC constant: the vector first only
  put_arith<t_vecnumzfpmp, t_vecnumfpmp, BH_ZFPMP>(IDF_VECFPMP, false);
  t_vecnum_vtable& r = g_zlk_vecnum_vtable[IDF_VECZFPMP];
  for (int k : {BH_ZERO, BH_FPMP, BH_ZFPMP}) r.create_or_use_coef[k] = mp_create_or_use<t_vecnumzfpmp, IDF_VECZFPMP>;
  put_arith<t_vecnumzfpmp, t_vecnumzfpmp, BH_FPMP>(IDF_VECZFPMP, true);
  put_arith<t_vecnumzfpmp, t_vecnumzfpmp, BH_ZFPMP>(IDF_VECZFPMP, true);
  put<OP_POW, false, t_vecnumzfpmp, t_vecnumzfpmp, BH_FPMP>(IDF_VECZFPMP);
  register_mp_zero<t_vecnumzfpmp, false>(r);
}
void vecnum_coef_register_ratmp() {
  const short f = t_vecnumratmp::getregisteredflag();
  register_arith<t_vecnumratmp>(f, true);
  put_arith<t_vecnumratmp, t_vecnumratmp, BH_RATMP>(f, true);
  put_arith<t_vecnumratmp, t_vecnumratmp, BH_INTMP>(f, true);
  put<OP_POW, false, t_vecnumratmp, t_vecnumratmp, BH_INTMP>(f);
}
void vecnum_coef_register_zratmp() {
  const short q = t_vecnumratmp::getregisteredflag(), f = t_vecnumzratmp::getregisteredflag();
  register_arith<t_vecnumzratmp>(f, false);
  put_arith<t_vecnumzratmp, t_vecnumratmp, BH_ZRATMP>(q, true);
  put_arith<t_vecnumzratmp, t_vecnumratmp, BH_ZINTMP>(q, true);
  put_arith<t_vecnumzratmp, t_vecnumzratmp, BH_RATMP>(f, true);
  put_arith<t_vecnumzratmp, t_vecnumzratmp, BH_ZRATMP>(f, true);
  put_arith<t_vecnumzratmp, t_vecnumzratmp, BH_INTMP>(f, true);
  put_arith<t_vecnumzratmp, t_vecnumzratmp, BH_ZINTMP>(f, true);
  put<OP_POW, false, t_vecnumzratmp, t_vecnumzratmp, BH_INTMP>(f);
}
