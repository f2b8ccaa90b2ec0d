// Generic add, product, truncated-product and division entries for pairs of
// number kinds. An operand with keep flag 0 is handed over: its storage becomes
// the result's or is freed, and it is left with the zero kind.
//
// Forms, by the type the result is computed in:
//   same-kind    <T>          both operands and the result of type T;
//   _same13      <T1, T2>     result in T1, the first operand's type;
//   _same23      <T1, T2>     result in T2, the second operand's type;
//   three-type   <T1, T2, T3> result in a third type T3.
// Each number kind's source includes this header with its value type's typed
// arithmetic (add, mul, div, clear, zlk_iszero) and instantiates what it registers.
#pragma once
#include <exception>
#include "coef/coefnum_convert.h"
#include "runtime/containers/containers.h"
#include "runtime/errors/errors.h"

class t_cctx;
struct t_troncworkstack;

namespace coefnum_detail {

struct op_add {
  static constexpr bool zerotest = true;
  template <class R, class X, class Y>
  static void apply(R& r, const X& x, const Y& y) { add(r, x, y); }
};
struct op_mul {
  static constexpr bool zerotest = false;
  template <class R, class X, class Y>
  static void apply(R& r, const X& x, const Y& y) { mul(r, x, y); }
};
struct op_div {
  static constexpr bool zerotest = false;
  template <class R, class X, class Y>
  static void apply(R& r, const X& x, const Y& y) { div(r, x, y); }
};

template <class T>
inline const T& cview(const coef& c) { return coef2type<T>(c); }

// Frees a handed-over operand of value type T and leaves it with the zero kind.
template <class T>
inline void release(coef& c) {
  clear(coef2type<T>(c));
  coef_setzero(c);
}

// What an unwinding may release of a number an operation was writing into.
// GMP sets an integer's limb count for the limbs it asks for before it has
// them: an integer whose new limbs were refused still holds its old ones,
// and is given back their count. A fraction's parts are written one after
// the other, each either grown (its old block kept until the new one is
// had) or, as a product writes it, its old block freed before the new one
// is asked for; see below. Other GMP numbers are left as they are. Machine
// numbers never unwind.
template <class T>
struct t_unwound {
  static constexpr bool releasable = false;
  void note(T&) {}
  void restore() {}
};
template <>
struct t_unwound<__mpz_struct (*)[1]> {
  static constexpr bool releasable = true;
  __mpz_struct* z = nullptr;
  int alloc = 0;
  mp_limb_t* d = nullptr;
  void note(__mpz_struct (*&v)[1]) {
    z = *v;
    alloc = z->_mp_alloc;
    d = z->_mp_d;
  }
  void restore() {
    if (z && z->_mp_d == d) z->_mp_alloc = alloc;
  }
};

// MPFR and MPC numbers keep the limbs of their precision whatever is written
// into them: one written when memory ran out is whole, whatever its value.
template <>
struct t_unwound<__mpfr_struct (*)[1]> {
  static constexpr bool releasable = true;
  void note(__mpfr_struct (*&)[1]) {}
  void restore() {}
};
template <>
struct t_unwound<__mpc_struct (*)[1]> {
  static constexpr bool releasable = true;
  void note(__mpc_struct (*&)[1]) {}
  void restore() {}
};

// A part whose block moved holds its new one, and one that kept its block
// and count is as it was: both go whole. One that kept its block under a
// count of the same small block grew inside it (GMP's growth hands the
// block back as it is) and is given back its count. One that kept its block
// under another count may have lost it to GMP and gives up its hold (an
// empty integer, which frees nothing): nothing is freed twice, at worst a
// block is kept.
template <>
struct t_unwound<__mpq_struct (*)[1]> {
  static constexpr bool releasable = true;
  struct t_part {
    __mpz_struct* z = nullptr;
    int alloc = 0;
    mp_limb_t* d = nullptr;
  };
  t_part num, den;
  void note(__mpq_struct (*&v)[1]) {
    keep(num, mpq_numref(*v));
    keep(den, mpq_denref(*v));
  }
  void restore() {
    settle(num);
    settle(den);
  }
  static void keep(t_part& p, __mpz_struct* z) { p = {z, z->_mp_alloc, z->_mp_d}; }
  static bool inoneblock(int a, int b) {
    const size_t na = (size_t)a * sizeof(mp_limb_t), nb = (size_t)b * sizeof(mp_limb_t);
    return na <= ZLK_SMALLBLOCK_MAX && nb <= ZLK_SMALLBLOCK_MAX && zlk_smallblock_size(na) == zlk_smallblock_size(nb);
  }
  static void settle(const t_part& p) {
    if (!p.z || p.z->_mp_d != p.d || p.z->_mp_alloc == p.alloc) return;
    if (p.alloc > 0 && inoneblock(p.alloc, p.z->_mp_alloc)) {
      p.z->_mp_alloc = p.alloc;
      return;
    }
    p.z->_mp_alloc = 0;
    p.z->_mp_size = 0;
  }
};

// What a pair operation holds when a number's memory is refused (error 436)
// goes with the unwinding: the operands handed over (the caller holds them no
// more) and the result begun, as far as t_unwound lets.
template <class T1, class T2, class T3>
class t_pairhold {
 public:
  t_pairhold(coef* a, int ka, coef* b, int kb) : m_a(ka ? nullptr : a), m_b(kb || b == a ? nullptr : b) {}
  t_pairhold(const t_pairhold&) = delete;
  t_pairhold& operator=(const t_pairhold&) = delete;
  ~t_pairhold() {
    if (std::uncaught_exceptions() <= m_unwinding) return;
    m_ua.restore();
    m_ub.restore();
    m_uv.restore();
    if (m_v) clear(*m_v);
    if (m_a && m_a->flag != BH_ZERO) release<T1>(*m_a);
    if (m_b && m_b->flag != BH_ZERO) release<T2>(*m_b);
  }
  // the result begun in v
  void result(T3& v) {
    if (!t_unwound<T3>::releasable) return;
    m_uv.note(v);
    m_v = &v;
  }
  // the result computed whole in v: released whole if its wrapping unwinds
  void whole(T3& v) {
    m_ua = t_unwound<T1>();
    m_ub = t_unwound<T2>();
    m_uv = t_unwound<T3>();
    m_v = &v;
  }
  // the operand a or b is the result's storage, computed in place
  void inplace_a() {
    if (t_unwound<T1>::releasable && m_a) m_ua.note(coef2type<T1>(*m_a));
    else m_a = nullptr;
  }
  void inplace_b() {
    if (t_unwound<T2>::releasable && m_b) m_ub.note(coef2type<T2>(*m_b));
    else m_b = nullptr;
  }

 private:
  coef* m_a;
  coef* m_b;
  T3* m_v = nullptr;
  t_unwound<T1> m_ua;
  t_unwound<T2> m_ub;
  t_unwound<T3> m_uv;
  int m_unwinding = std::uncaught_exceptions();
};

template <class T>
inline coef finish(T& v, bool zerotest) {
  if (zerotest && zlk_iszero(v)) {
    clear(v);
    return coef_zero();
  }
  return move2coef(v);
}

template <class OP, class T>
coef same(coef* a, int ka, coef* b, int kb) {
  const int k = (unsigned char)a->flag;
  // the result outlives the hold, which may release it
  T v;
  t_pairhold<T, T, T> hold(a, ka, b, kb);
  if (!ka) {
    hold.inplace_a();
    T& va = coef2type<T>(*a);
    OP::apply(va, va, cview<T>(*b));
    v = va;
    if (!kb) release<T>(*b);
    coef_setzero(*a);
  } else if (!kb) {
    hold.inplace_b();
    T& vb = coef2type<T>(*b);
    OP::apply(vb, cview<T>(*a), vb);
    v = vb;
    coef_setzero(*b);
  } else {
    allocate(v);
    hold.result(v);
    OP::apply(v, cview<T>(*a), cview<T>(*b));
  }
  hold.whole(v);
  return coefnum_askind(finish(v, OP::zerotest), k);
}

template <class OP, class T1, class T2>
coef same13(coef* a, int ka, coef* b, int kb) {
  const int k = (unsigned char)a->flag;
  T1 v;
  t_pairhold<T1, T2, T1> hold(a, ka, b, kb);
  if (!ka) {
    hold.inplace_a();
    T1& va = coef2type<T1>(*a);
    OP::apply(va, va, cview<T2>(*b));
    v = va;
    coef_setzero(*a);
  } else {
    allocate(v);
    hold.result(v);
    OP::apply(v, cview<T1>(*a), cview<T2>(*b));
  }
  hold.whole(v);
  coef r = coefnum_askind(finish(v, OP::zerotest), k);
  if (!kb) release<T2>(*b);
  return r;
}

template <class OP, class T1, class T2>
coef same23(coef* a, int ka, coef* b, int kb) {
  const int k = (unsigned char)b->flag;
  T2 v;
  t_pairhold<T1, T2, T2> hold(a, ka, b, kb);
  if (!kb) {
    hold.inplace_b();
    T2& vb = coef2type<T2>(*b);
    OP::apply(vb, cview<T1>(*a), vb);
    v = vb;
    coef_setzero(*b);
  } else {
    allocate(v);
    hold.result(v);
    OP::apply(v, cview<T1>(*a), cview<T2>(*b));
  }
  hold.whole(v);
  coef r = coefnum_askind(finish(v, OP::zerotest), k);
  if (!ka) release<T1>(*a);
  return r;
}

template <class OP, class T1, class T2, class T3>
coef three(coef* a, int ka, coef* b, int kb) {
  T3 v;
  t_pairhold<T1, T2, T3> hold(a, ka, b, kb);
  allocate(v);
  hold.result(v);
  OP::apply(v, cview<T1>(*a), cview<T2>(*b));
  if (!ka) release<T1>(*a);
  if (!kb) release<T2>(*b);
  hold.whole(v);
  return finish(v, true);
}

// A zero divisor is never divided by: run-time error 302, the handed-over
// operands freed, and an empty zero that the error flag keeps callers from using.
template <class T1, class T2>
inline bool divisoriszero(coef* a, int ka, coef* b, int kb) {
  if (!zlk_iszero(cview<T2>(*b))) return false;
  zlk_runerror(302);
  if (!ka) release<T1>(*a);
  if (!kb) release<T2>(*b);
  return true;
}

}  // namespace coefnum_detail

// Same kind.
template <class T>
coef add_coefnum(t_cctx*, coef* a, int ka, coef* b, int kb, int) {
  return coefnum_detail::same<coefnum_detail::op_add, T>(a, ka, b, kb);
}
template <class T>
coef mul_coefnum(t_cctx*, coef* a, int ka, coef* b, int kb, int) {
  return coefnum_detail::same<coefnum_detail::op_mul, T>(a, ka, b, kb);
}
template <class T>
coef multr_coefnum(t_cctx* ctx, coef* a, int ka, coef* b, int kb, const t_troncworkstack*, int par) {
  return mul_coefnum<T>(ctx, a, ka, b, kb, par);
}
template <class T>
coef div_coefnum(t_cctx*, coef* a, int ka, coef* b, int kb) {
  if (coefnum_detail::divisoriszero<T, T>(a, ka, b, kb)) return coef_zero();
  return coefnum_detail::same<coefnum_detail::op_div, T>(a, ka, b, kb);
}

// Result in the first operand's type.
template <class T1, class T2>
coef add_coefnum_same13(t_cctx*, coef* a, int ka, coef* b, int kb, int) {
  return coefnum_detail::same13<coefnum_detail::op_add, T1, T2>(a, ka, b, kb);
}
template <class T1, class T2>
coef mul_coefnum_same13(t_cctx*, coef* a, int ka, coef* b, int kb, int) {
  return coefnum_detail::same13<coefnum_detail::op_mul, T1, T2>(a, ka, b, kb);
}
template <class T1, class T2>
coef multr_coefnum_same13(t_cctx* ctx, coef* a, int ka, coef* b, int kb, const t_troncworkstack*,
                          int par) {
  return mul_coefnum_same13<T1, T2>(ctx, a, ka, b, kb, par);
}
template <class T1, class T2>
coef div_coefnum_same13(t_cctx*, coef* a, int ka, coef* b, int kb) {
  if (coefnum_detail::divisoriszero<T1, T2>(a, ka, b, kb)) return coef_zero();
  return coefnum_detail::same13<coefnum_detail::op_div, T1, T2>(a, ka, b, kb);
}

// Result in the second operand's type.
template <class T1, class T2>
coef add_coefnum_same23(t_cctx*, coef* a, int ka, coef* b, int kb, int) {
  return coefnum_detail::same23<coefnum_detail::op_add, T1, T2>(a, ka, b, kb);
}
template <class T1, class T2>
coef mul_coefnum_same23(t_cctx*, coef* a, int ka, coef* b, int kb, int) {
  return coefnum_detail::same23<coefnum_detail::op_mul, T1, T2>(a, ka, b, kb);
}
template <class T1, class T2>
coef multr_coefnum_same23(t_cctx* ctx, coef* a, int ka, coef* b, int kb, const t_troncworkstack*,
                          int par) {
  return mul_coefnum_same23<T1, T2>(ctx, a, ka, b, kb, par);
}
template <class T1, class T2>
coef div_coefnum_same23(t_cctx*, coef* a, int ka, coef* b, int kb) {
  if (coefnum_detail::divisoriszero<T1, T2>(a, ka, b, kb)) return coef_zero();
  return coefnum_detail::same23<coefnum_detail::op_div, T1, T2>(a, ka, b, kb);
}

// Result in a third type (a complex type neither operand has, or an
// overflow-detecting work form of the machine rationals).
template <class T1, class T2, class T3>
coef add_coefnum(t_cctx*, coef* a, int ka, coef* b, int kb, int) {
  return coefnum_detail::three<coefnum_detail::op_add, T1, T2, T3>(a, ka, b, kb);
}
template <class T1, class T2, class T3>
coef mul_coefnum(t_cctx*, coef* a, int ka, coef* b, int kb, int) {
  return coefnum_detail::three<coefnum_detail::op_mul, T1, T2, T3>(a, ka, b, kb);
}
template <class T1, class T2, class T3>
coef multr_coefnum(t_cctx* ctx, coef* a, int ka, coef* b, int kb, const t_troncworkstack*,
                   int par) {
  return mul_coefnum<T1, T2, T3>(ctx, a, ka, b, kb, par);
}
template <class T1, class T2, class T3>
coef div_coefnum(t_cctx*, coef* a, int ka, coef* b, int kb) {
  if (coefnum_detail::divisoriszero<T1, T2>(a, ka, b, kb)) return coef_zero();
  return coefnum_detail::three<coefnum_detail::op_div, T1, T2, T3>(a, ka, b, kb);
}
