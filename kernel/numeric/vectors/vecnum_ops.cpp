// Element-wise arithmetic of two numerical vectors of the machine kinds, of
// double intervals, of the MPFR and MPC kinds and of the exact rational kinds: sum, difference, product, quotient, power, remainder
// and two-argument arctangent. The shorter operand counts as extended with
// zeros, so the result has the longer length; a handed-over operand of the
// result's kind that is long enough receives the result, any other
// handed-over operand is released.
#include "numeric/vectors/vecnum_ops.h"
#include <cmath>
#include <type_traits>
#include "numeric/vectors/vecnum_blocks.h"
#include "numeric/vectors/vecnum_elt.h"
#include "numeric/vectors/vecnum_vmath.h"
#include "numeric/vectors/vecnumdbl.h"
#include "numeric/vectors/vecnummp.h"
#include "parallel/zlk_parallel.h"
#include "runtime/objects/objects.h"
#include "numeric/vectors/vecnumzq.h"
#include "runtime/system/system.h"
#include "runtime/errors/errors.h"

namespace {

using namespace vecnum_elt;

// ---- the operator entries ----

// The result: a handed-over operand of the result's class at least as long as
// the other (the left one first), else a new vector of the longer length.
template <class R, class A, class B>
R* result_of(A* a, int& ta, B* b, int& tb) {
  const uint32_t la = a->getSize(), lb = b->getSize();
  if constexpr (std::is_same_v<R, A>)
    if (ta && la >= lb) {
      ta = 0;
      return a;
    }
  if constexpr (std::is_same_v<R, B>)
    if (tb && lb >= la) {
      tb = 0;
      return reinterpret_cast<R*>(b);
    }
  const uint32_t n = la > lb ? la : lb;
  if constexpr (vnelt::live<typename R::datatype>) {
    return new R(nullptr, n);
  } else {
    // the loops write every element: a machine result is not zeroed first
    R* r = new R(nullptr, 0);
    try {
      r->reset(n, 0, 0);
    } catch (...) {
      r->Vdelete();  // memory refused (error 436)
      throw;
    }
    return r;
  }
}

// The part both operands hold, i < m: blocks write disjoint elements.
template <t_op OP, class R, class A, class B>
struct t_loop_common : VELTA_info {
  R* r;
  const A* a;
  const B* b;
  t_loop_common(R* r_, const A* a_, const B* b_) : r(r_), a(a_), b(b_) {}
  void run(uint64_t first, uint64_t last) {
    for (uint64_t i = first; i <= last && first <= last; ++i) r->get(i) = elt<OP>(a->get(i), b->get(i));
  }
};

// Long vectors run in blocks over the workers (the elements both operands
// hold; the rest is a copy or zeros). A fresh result's pages are faulted in
// first by one call, as threads faulting them take them one at a time. Interval elements
// stay on the calling thread: their arithmetic sets the rounding direction of
// the thread it runs on.
template <t_op OP, class R, class A, class B>
void loop(t_cctx* cctx, R* r, const A* a, const B* b) {
  typedef typename R::datatype RT;
  typedef typename A::datatype AT;
  typedef typename B::datatype BT;
  const uint32_t la = a->getSize(), lb = b->getSize(), m = la < lb ? la : lb;
  t_loop_common<OP, R, A, B> common(r, a, b);
  constexpr bool library = OP == OP_POW || OP == OP_MOD || OP == OP_ATAN2;
  const bool inplace = static_cast<const void*>(r) == a || static_cast<const void*>(r) == b;
  constexpr bool doubles = std::is_same_v<RT, double> && std::is_same_v<AT, double> && std::is_same_v<BT, double>;
  if constexpr (doubles && (OP == OP_POW || OP == OP_ATAN2)) {
    // on the vector units, in blocks over the workers
    zlk_vmath2_dbl(OP == OP_POW ? VMATH_POW : VMATH_ATAN2, r->getdata(), a->getdata(), 1, b->getdata(), 1, m);
  } else if (!std::is_same_v<RT, t_dbiasinterval>) {
    // a fresh result's pages faulted in by one call to the system first:
    // threads faulting them would take them one at a time
    if (!library && !inplace) zlk_advise_populate(r->getdata(), (size_t)r->getSize() * sizeof(RT));
    auto block = [&common](uint64_t b, uint64_t e) { common.run(b, e - 1); };
    zlk_vecnum_blocks(m, block);
  } else if (m) {
    common.run(0, m - 1);
  }
  if constexpr (OP == OP_MUL) {
    for (uint32_t j = m; j < r->getSize(); ++j) r->get(j) = RT{};
  } else if constexpr (OP == OP_ADD || OP == OP_SUB) {
    for (uint32_t j = m; j < la; ++j) r->get(j) = widen<RT>(a->get(j));
    for (uint32_t j = m; j < lb; ++j) {
      BT t = b->get(j);
      if constexpr (OP == OP_SUB) vnelt::neg(t, b->get(j));
      r->get(j) = widen<RT>(t);
    }
  } else {
    for (uint32_t j = m; j < la; ++j) r->get(j) = elt<OP>(a->get(j), BT{});
    for (uint32_t j = m; j < lb; ++j) r->get(j) = elt<OP>(AT{}, b->get(j));
  }
}

// ---- the multiprecision kinds: elements set through the library, rounded
// to nearest into the result's precision (exact for the rationals) ----

// The element as the library operations take it: the records by address, the
// complex rational pair by reference.
template <class T>
T* arg(T& x) {
  return &x;
}
inline t_zratmp& arg(t_zratmp& x) { return x; }
inline const t_zratmp& arg(const t_zratmp& x) { return x; }

template <class T>
inline constexpr bool exact_v = std::is_same_v<T, __mpq_struct> || std::is_same_v<T, t_zratmp>;

template <t_op OP, class R, class X, class Y>
void mpelt(R& r, const X& x, const Y& y) {
  if constexpr (OP == OP_ADD) ::add(arg(r), arg(x), arg(y));
  if constexpr (OP == OP_SUB) ::sub(arg(r), arg(x), arg(y));
  if constexpr (OP == OP_MUL) ::mul(arg(r), arg(x), arg(y));
  if constexpr (OP == OP_DIV) ::div(arg(r), arg(x), arg(y));
  if constexpr (OP == OP_POW) ::zlk_pow(&r, &x, &y);
  if constexpr (OP == OP_MOD) mpfr_fmod(&r, &x, &y, MPFR_RNDN);
  if constexpr (OP == OP_ATAN2) mpfr_atan2(&r, &x, &y, MPFR_RNDN);
}
template <t_op OP, class R, class A, class B>
void mploop(R* r, const A* a, const B* b) {
  const uint32_t la = a->getSize(), lb = b->getSize(), m = la < lb ? la : lb;
  for (uint32_t i = 0; i < m; ++i) mpelt<OP>(r->get(i), a->get(i), b->get(i));
  if constexpr (OP == OP_MUL) {
    for (uint32_t j = m; j < r->getSize(); ++j) vnelt::setzero(r->get(j));
  } else if constexpr (OP == OP_ADD || OP == OP_SUB) {
    for (uint32_t j = m; j < la; ++j) vnelt::convert(r->get(j), a->get(j));
    for (uint32_t j = m; j < lb; ++j) {
      vnelt::convert(r->get(j), b->get(j));
      if constexpr (OP == OP_SUB) vnelt::neg(r->get(j), r->get(j));
    }
  } else {
    vnelt::scratch<typename A::datatype> za;
    vnelt::scratch<typename B::datatype> zb;
    for (uint32_t j = m; j < la; ++j) mpelt<OP>(r->get(j), a->get(j), zb.v);
    for (uint32_t j = m; j < lb; ++j) mpelt<OP>(r->get(j), za.v, b->get(j));
  }
}

// An exact quotient needs a nonzero divisor at every position of the longer
// operand: a left operand longer than the right one has zeros past its end.
template <class A, class B>
bool divisors_nonzero(const A* a, const B* b) {
  if (a->getSize() > b->getSize()) return false;
  for (uint32_t i = 0; i < b->getSize(); ++i)
    if (vnelt::iszero(b->get(i))) return false;
  return true;
}

// After an error no vector is produced: the handed-over operands are released.
template <t_op OP, class R, class A, class B>
t_idcommon* vecnum_2op(t_cctx* cctx, t_idcommon* x, int tx, t_idcommon* y, int ty) {
  A* a = static_cast<A*>(x);
  B* b = static_cast<B*>(y);
  R* r = nullptr;
  if constexpr (OP == OP_MOD && std::is_same_v<typename R::datatype, t_dbiasinterval>) {
    // intervals have no remainder
    if (a->getSize() > 0 || b->getSize() > 0) zlk_runerror(33, a->getkindword(), b->getkindword());
    else r = new R(nullptr, 0);
  } else {
    bool ok = true;
    if constexpr (OP == OP_DIV && exact_v<typename R::datatype>) ok = divisors_nonzero(a, b);
    if (!ok) {
      zlk_runerror(302);
    } else {
      try {
        r = result_of<R>(a, tx, b, ty);
        if constexpr (vnelt::live<typename R::datatype>)
          mploop<OP>(r, a, b);
        else
          loop<OP>(cctx ? cctx : t_cctx::getLocalCctx(), r, a, b);
      } catch (...) {
        // memory refused (error 436): the result and the operands handed
        // over go (an operand taken for the result is the result)
        if (r) r->Vdelete();
        if (tx && x) x->Vdelete();
        if (ty && y) y->Vdelete();
        throw;
      }
    }
  }
  if (tx && x) x->Vdelete();
  if (ty && y) y->Vdelete();
  return r;
}

template <class R, class A, class B>
void set(t_op op, t_id_fA f) {
  const short fa = A(nullptr, 0).getFlag(), fb = B(nullptr, 0).getFlag();
  t_id_vtable& row = g_zlk_id_vtable[fa];
  switch (op) {
    case OP_ADD: row.add[fb] = f; break;
    case OP_SUB: row.sub[fb] = f; break;
    case OP_MUL: row.mul[fb] = f; break;
    case OP_DIV: row.div[fb] = f; break;
    case OP_POW: row.pow[fb] = f; break;
    case OP_MOD: row.mod[fb] = f; break;
    case OP_ATAN2: row.atan2[fb] = f; break;
  }
}

// The four arithmetic operators of (R, A, B), the power when POW.
template <class R, class A, class B, bool POW>
void register_arith() {
  set<R, A, B>(OP_ADD, vecnum_2op<OP_ADD, R, A, B>);
  set<R, A, B>(OP_SUB, vecnum_2op<OP_SUB, R, A, B>);
  set<R, A, B>(OP_MUL, vecnum_2op<OP_MUL, R, A, B>);
  set<R, A, B>(OP_DIV, vecnum_2op<OP_DIV, R, A, B>);
  if constexpr (POW) set<R, A, B>(OP_POW, vecnum_2op<OP_POW, R, A, B>);
}
template <class V>
void register_reel() {
  register_arith<V, V, V, true>();
  set<V, V, V>(OP_MOD, vecnum_2op<OP_MOD, V, V, V>);
  set<V, V, V>(OP_ATAN2, vecnum_2op<OP_ATAN2, V, V, V>);
}
// A complex kind Z with its real companion C: the power only of a complex
// left operand with a real right one.
template <class Z, class C>
void register_cplx() {
  register_arith<Z, Z, Z, false>();
  register_arith<Z, Z, C, true>();
  register_arith<Z, C, Z, false>();
}

}  // namespace

void vecnum_ops_register() {
  register_reel<t_vecnumdbl>();
  register_reel<t_vecnumquad>();
  register_cplx<t_vecnumzdbl, t_vecnumdbl>();
  register_cplx<t_vecnumzquad, t_vecnumquad>();
}

void vecnumintdbl_ops_register() { register_reel<t_vecnumintdbl>(); }
void vecnumfpmp_ops_register() {
  register_reel<t_vecnumfpmp>();
  register_cplx<t_vecnumzfpmp, t_vecnumfpmp>();
}
void vecnumratmp_ops_register() { register_arith<t_vecnumratmp, t_vecnumratmp, t_vecnumratmp, false>(); }
void vecnumzratmp_ops_register() { register_arith<t_vecnumzratmp, t_vecnumzratmp, t_vecnumzratmp, false>(); }
