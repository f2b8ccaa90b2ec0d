// Script-level operations on series and constants: the operand coefficients
// are moved out of temporaries or borrowed from named values, one stateless
// functor computes the result coefficient, and the result is placed in a
// reused temporary of the right class or a new unnamed value. The class of
// the result follows the kind of the result coefficient: a number or zero is
// a constant, anything else a series.
#pragma once
#include "coef/bool_struct.h"
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "numbers/common/common.h"
#include "numbers/mp/mp.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "series/values/constante.h"
#include "series/recpoly/ordoncoef.h"
#include "series/values/serie.h"
#include "series/trig/serie_trig.h"

// Type flag of the class that holds a coefficient of c's kind.
inline int idcoef_classflag(const coef& c) { return zlk_iszero(c) ? 3 : coef_idflag(c); }
// A new unnamed value holding r, taken as it is (zlk_idcoef_createid).
t_idcommon* idcoef_newid(coef& r);
// Equality of two coefficients of any kinds.
bool idcoef_equal(const coef& a, const coef& b);
// The -1 of cctx, or of the calling thread's context.
const coef& idcoef_neg1(t_cctx* cctx = nullptr);

template <class T>
struct idcoef1op {
  typedef T datatype;
  static t_idcommon* create_or_use(t_cctx* cctx, T* x, int t, coef& r) {
    if (t && idcoef_classflag(r) == x->getFlag()) {
      x->set(cctx, r);
      return x;
    }
    t_idcommon* n = idcoef_newid(r);
    if (t) x->Vdelete();
    return n;
  }
};

template <class T1, class T2>
struct idcoef2op {
  t_idcommon* create_or_use(t_cctx* cctx, T1* a, int ta, T2* b, int tb, coef& r) {
    const int k = idcoef_classflag(r);
    t_idcommon* res;
    if (ta && k == a->getFlag()) {
      a->set(cctx, r);
      zlk_id_drop(b, tb);
      res = a;
    } else if (tb && k == b->getFlag()) {
      b->set(cctx, r);
      zlk_id_drop(a, ta);
      res = b;
    } else {
      res = idcoef_newid(r);
      zlk_id_drop(a, ta, b, tb);
    }
    res->setName(nullptr);
    return res;
  }
};

template <class F>
t_idcommon* idcoef_1op(t_cctx* cctx, typename F::datatype* x, int t) {
  coef c = x->movecoef(t);
  F f;
  coef r;
  try {
    if (zlk_mode_numleaves(cctx) && idcoef_classflag(c) != IDF_CONSTANTE) {
      // the value the series polynomials give, in every mode
      auto run = [&](t_cctx* priv, coef* a) { return f(priv, *a, 1); };
      coef a = t ? c : copycoef(c);
      coef_setzero(c);
      r = zlk_in_seriesleaves(cctx, &a, 1, run);
    } else {
      r = f(cctx, c, t);
    }
  } catch (...) {
    // a block refused (error 436): an operand the functor handed on is the
    // callee's (c is zero then), one it had not is nobody's; a temporary's
    // holder is the operation's, as on return
    if (t) annulcoef(&c);
    zlk_id_drop(x, t);
    throw;
  }
  try {
    return F::create_or_use(cctx, x, t, r);
  } catch (...) {
    zlk_id_drop(x, t);
    throw;
  }
}

template <class G>
t_idcommon* idcoef_2op(t_cctx* cctx, t_idcommon* a, int ta, t_idcommon* b, int tb) {
  auto* x = static_cast<typename G::left*>(a);
  auto* y = static_cast<typename G::right*>(b);
  coef ca = x->movecoef(ta);
  coef cb = y->movecoef(tb);
  G g;
  coef r;
  try {
    if (G::seriesleaves && zlk_mode_numleaves(cctx) &&
        (idcoef_classflag(ca) != IDF_CONSTANTE || idcoef_classflag(cb) != IDF_CONSTANTE)) {
      // a quotient, power or remainder of series: the value the series
      // polynomials give, in every mode
      auto run = [&](t_cctx* priv, coef* v) { return g(priv, v[0], 1, v[1], 1); };
      coef v[2] = {ta ? ca : copycoef(ca), tb ? cb : copycoef(cb)};
      coef_setzero(ca), coef_setzero(cb);
      r = zlk_in_seriesleaves(cctx, v, 2, run);
    } else {
      r = g(cctx, ca, ta, cb, tb);
    }
  } catch (...) {
    // A block refused (error 436): an operand the functor handed on is the
    // callee's, freed or not (ca or cb is zero then); one it had not handed
    // on yet is nobody's. The temporaries handed here go with the operation.
    if (ta) annulcoef(&ca);
    if (tb) annulcoef(&cb);
    zlk_id_drop(x, ta, y, tb);
    throw;
  }
  try {
    return g.create_or_use(cctx, x, ta, y, tb, r);
  } catch (...) {
    zlk_id_drop(x, ta, y, tb);
    throw;
  }
}

template <class C>
bool idcoef_2op_to_bool(const t_idcommon* a, const t_idcommon* b) {
  const coef& ca = static_cast<const t_idcoef*>(a)->getcoef();
  const coef& cb = static_cast<const t_idcoef*>(b)->getcoef();
  return C()(ca, cb);
}

// One-operand functors through the operand kind's table entry (keep = not t).
#define ZLK_IDCOEF_1OP_TABLE(NAME, ENTRY)                                   \
  template <class T>                                                       \
  struct NAME : idcoef1op<T> {                                             \
    coef operator()(t_cctx* cctx, coef& a, int t) {                        \
      coef x = handcoef(&a, t);                                            \
      return coef_rec(x).ENTRY(cctx, &x, !t);                              \
    }                                                                      \
  };
// acosh, asinh, atanh and exp: the entry of the operand's kind.
ZLK_IDCOEF_1OP_TABLE(idcoefacosh, acosh)
ZLK_IDCOEF_1OP_TABLE(idcoefasinh, asinh)
ZLK_IDCOEF_1OP_TABLE(idcoefatanh, atanh)
ZLK_IDCOEF_1OP_TABLE(idcoefexp, exp)
#undef ZLK_IDCOEF_1OP_TABLE

// cos and sin through their linearisation's front, which refuses the kinds
// that have no sine before their entries are looked up.
template <int WHICH>
struct idcoef_sincos {
  template <class T>
  struct op : idcoef1op<T> {
    coef operator()(t_cctx* cctx, coef& a, int t) {
      coef r = sincoslin(cctx, a, WHICH);
      dropcoef(&a, !t);
      return r;
    }
  };
};
template <class T>
using idcoefcos = idcoef_sincos<1>::op<T>;
template <class T>
using idcoefsin = idcoef_sincos<0>::op<T>;

// One-operand functors through the coefficient functions (hand-over flag t).
#define ZLK_IDCOEF_1OP_FUNC(NAME, FUNC)                                     \
  template <class T>                                                       \
  struct NAME : idcoef1op<T> {                                             \
    coef operator()(t_cctx* cctx, coef& a, int t) { return FUNC(cctx, handcoef(&a, t), t); } \
  };
ZLK_IDCOEF_1OP_FUNC(idcoefabs, coef_abs)
ZLK_IDCOEF_1OP_FUNC(idcoefacos, coef_acos)
ZLK_IDCOEF_1OP_FUNC(idcoefasin, coef_asin)
ZLK_IDCOEF_1OP_FUNC(idcoefatan, coef_atan)
ZLK_IDCOEF_1OP_FUNC(idcoefcosh, coef_cosh)
ZLK_IDCOEF_1OP_FUNC(idcoefsinh, coef_sinh)
ZLK_IDCOEF_1OP_FUNC(idcoeftanh, coef_tanh)
ZLK_IDCOEF_1OP_FUNC(idcoeftan, coef_tan)
ZLK_IDCOEF_1OP_FUNC(idcoeflog, coef_log)
ZLK_IDCOEF_1OP_FUNC(idcoeflog10, coef_log10)
ZLK_IDCOEF_1OP_FUNC(idcoefsqrt, coef_sqrt)
ZLK_IDCOEF_1OP_FUNC(idcoeferf, coef_erf)
ZLK_IDCOEF_1OP_FUNC(idcoeferfc, coef_erfc)
ZLK_IDCOEF_1OP_FUNC(idcoefarg, coef_angle)
ZLK_IDCOEF_1OP_FUNC(idcoefreal, coef_real)
ZLK_IDCOEF_1OP_FUNC(idcoefimag, coef_imag)
ZLK_IDCOEF_1OP_FUNC(idcoefsign, coef_sign)
ZLK_IDCOEF_1OP_FUNC(idcoefpent, coef_pent)
ZLK_IDCOEF_1OP_FUNC(idcoefnint, coef_nint)
#undef ZLK_IDCOEF_1OP_FUNC

// The conjugate of a series has its variables put back in the context's order.
template <class T>
struct idcoefconj : idcoef1op<T> {
  coef operator()(t_cctx* cctx, coef& a, int t) { return ordoncoef(cctx, coef_conj(cctx, handcoef(&a, t), t)); }
};

template <class T>
struct idcoefneg : idcoef1op<T> {
  coef operator()(t_cctx* cctx, coef& a, int t) {
    const coef& neg1 = idcoef_neg1(cctx);
    return zlk_mulcoef(cctx, handcoef(&a, t), !t, neg1, 1);
  }
};

// Two-operand functors: the operands are temporaries (ta, tb) or borrowed, and
// the operation runs in the context it is given. A temporary is handed on with
// handcoef or takecoef, which leave the caller's copy zero: from then on it is
// the callee's, also when the callee unwinds.
#define ZLK_IDCOEF_2OP_ROAD(NAME, LEAVES, BODY)                                \
  template <class T1, class T2>                                                \
  struct NAME : idcoef2op<T1, T2> {                                            \
    typedef T1 left;                                                           \
    typedef T2 right;                                                          \
    static constexpr bool seriesleaves = LEAVES;                               \
    coef operator()(t_cctx* cctx, coef& a, int ta, coef& b, int tb) BODY       \
  };
// Sums, products and the gcd keep the leaves' own roads; the other operations run
// on the series polynomials' road (idcoef_2op).
#define ZLK_IDCOEF_2OP(NAME, BODY) ZLK_IDCOEF_2OP_ROAD(NAME, true, BODY)
ZLK_IDCOEF_2OP_ROAD(idcoefadd, false, { return zlk_addcoef(cctx, handcoef(&a, ta), !ta, handcoef(&b, tb), !tb); })
ZLK_IDCOEF_2OP_ROAD(idcoefmul, false, { return zlk_mulcoef(cctx, handcoef(&a, ta), !ta, handcoef(&b, tb), !tb); })
ZLK_IDCOEF_2OP(idcoefdiv, { return divcoef(cctx, handcoef(&a, ta), !ta, handcoef(&b, tb), !tb); })
ZLK_IDCOEF_2OP_ROAD(idcoefsub, false, {
  t_coef_owned a2(takecoef(&a, !ta));
  // -1 first: made on first use, it may be refused while b is held
  const coef& neg1 = idcoef_neg1(cctx);
  coef n = zlk_mulcoef(cctx, handcoef(&b, tb), !tb, neg1, 1);
  return addcoef(cctx, a2.take(), n);
})
ZLK_IDCOEF_2OP(idcoefpow, {
  // the base held while the exponent's copy may be refused
  t_coef_owned a1(takecoef(&a, !ta));
  coef b2 = takecoef(&b, !tb);
  coef a2 = a1.take();
  return coef_rec(b2).exponentiation(&a2, &b2);
})
// The remainder of every number of a series by a real number m, the zero
// remainders dropped; c is taken, m kept.
coef idcoef_seriemod(t_cctx* cctx, coef c, const coef& m);
ZLK_IDCOEF_2OP(idcoefmod, {
  const bool number = coef_rec(a).idflag == IDF_CONSTANTE;
  if ((number && !coef_rec(a).isreal(&a)) || !coef_rec(b).isreal(&b)) {
    zlk_runerror(cctx, 214);
    dropcoef(&a, !ta);
    dropcoef(&b, !tb);
    return coef_zero();
  }
  if (!number) {
    coef r = idcoef_seriemod(cctx, takecoef(&a, !ta), b);
    dropcoef(&b, !tb);
    return r;
  }
  return coef_mod(handcoef(&a, ta), ta, handcoef(&b, tb), tb);
})
ZLK_IDCOEF_2OP(idcoefatan2, {
  if (!coef_rec(a).isreal(&a) || !coef_rec(b).isreal(&b)) {
    zlk_runerror(cctx, 213);
    dropcoef(&a, !ta);
    dropcoef(&b, !tb);
    return coef_zero();
  }
  return coef_atan2(handcoef(&a, ta), ta, handcoef(&b, tb), tb);
})
// Over the integers or modulo a prime only (run-time error 668 and zero).
ZLK_IDCOEF_2OP_ROAD(idcoefgcd, false, {
  const t_cctx* c = cctx ? cctx : t_cctx::getLocalCctx();
  coef r = coef_zero();
  if (c->getModenum() == 7 || (zlk_coef_isringZ(&a) && zlk_coef_isringZ(&b)))
    r = coef_rec(a).gcd[(unsigned char)b.flag](cctx, &a, &b);
  else
    zlk_runerror(cctx, 668);
  dropcoef(&a, !ta);
  dropcoef(&b, !tb);
  return r;
})
#undef ZLK_IDCOEF_2OP
#undef ZLK_IDCOEF_2OP_ROAD

// The extended gcd of the numbers or series held by a and b (read only): the
// coefficient table's entry for their kinds gives g = u*a + v*b, each wrapped
// as a new identifier; all three null after a run-time error.
template <class T1, class T2>
void idcoefgcdext(t_cctx* cctx, const t_idcommon* a, const t_idcommon* b, t_idcommon*& g, t_idcommon*& u,
                  t_idcommon*& v) {
  const coef& x = static_cast<const T1*>(a)->getcoef();
  const coef& y = static_cast<const T2*>(b)->getcoef();
  coef cg = coef_zero(), cu = coef_zero(), cv = coef_zero();
  coef_rec(x).gcdext[(unsigned char)y.flag](cctx, &x, &y, &cg, &cu, &cv);
  g = u = v = nullptr;
  if (zlk_errorflag()) {
    annulcoef(&cg);
    annulcoef(&cu);
    annulcoef(&cv);
    return;
  }
  g = idcoef_newid(cg);
  u = idcoef_newid(cu);
  v = idcoef_newid(cv);
}

#define ZLK_IDCOEF_CMP(NAME, BODY)                        \
  template <class T1, class T2>                           \
  struct NAME {                                           \
    bool operator()(const coef& a, const coef& b) BODY    \
  };
ZLK_IDCOEF_CMP(idcoefcmpeq, { return idcoef_equal(a, b); })
ZLK_IDCOEF_CMP(idcoefcmpne, { return !idcoef_equal(a, b); })
ZLK_IDCOEF_CMP(idcoefcmpgt, { return sup_coef(a, b) != 0; })
ZLK_IDCOEF_CMP(idcoefcmpge, { return sup_egal_coef(a, b) != 0; })
ZLK_IDCOEF_CMP(idcoefcmplt, { return inf_coef(a, b) != 0; })
ZLK_IDCOEF_CMP(idcoefcmple, { return inf_egal_coef(a, b) != 0; })
// Only a value equal to 1 counts as true.
ZLK_IDCOEF_CMP(idcoefcmpand, {
  return coef_rec(a).cmp_egal_1(&a) && coef_rec(b).cmp_egal_1(&b);
})
ZLK_IDCOEF_CMP(idcoefcmpor, {
  return coef_rec(a).cmp_egal_1(&a) || coef_rec(b).cmp_egal_1(&b);
})
#undef ZLK_IDCOEF_CMP

// Named forms for callers outside the type table.
bool zlk_id_cmpand(const t_idcommon* a, const t_idcommon* b);
bool zlk_id_cmpor(const t_idcommon* a, const t_idcommon* b);

// Register the operations of the series and constant identifier types.
void serie_vtable_init();
void constante_vtable_init();
