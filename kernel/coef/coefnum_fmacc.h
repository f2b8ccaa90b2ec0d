// Generic fused entries dest := dest + a*b for number factors a (value type T1)
// and b (T2), the product computed in T3:
//   fmaccnotr_coefnum     dest already of T3's kind: updated in its own storage;
//   fmaccnotr_coefnum0    dest of the zero kind: the product becomes dest;
//   fmaccnotr_coefnum2coef  dest of any other kind: the product is added to it
//                         through the add row.
// The fmacctr_ forms take a truncation work stack and ignore it: a product of
// numbers has no variable to truncate. A handed-over factor (keep 0) is freed and
// left with the zero kind.
#pragma once
#include "coef/coefarithm.h"  // zlk_inccoef_seq
#include "coef/coefnum_convert.h"
#include "coef/coefnum_pairarith.h"

namespace coefnum_detail {

template <class T1, class T2>
inline void releasefactors(coef& a, int ka, coef& b, int kb) {
  if (!ka) release<T1>(a);
  if (!kb) release<T2>(b);
}

// The product of two number factors as a fresh T3 value; null result when zero.
template <class T1, class T2, class T3>
inline bool product(T3& v, coef& a, int ka, coef& b, int kb) {
  allocate(v);
  try {
    mul(v, cview<T1>(a), cview<T2>(b));
  } catch (...) {
    // its limbs refused (error 436): the product goes, and the factors
    // handed here as on return
    clear(v);
    releasefactors<T1, T2>(a, ka, b, kb);
    throw;
  }
  releasefactors<T1, T2>(a, ka, b, kb);
  if (zlk_iszero(v)) {
    clear(v);
    return false;
  }
  return true;
}

// The product v as a coefficient of kind k: v goes when its cell is refused
// (error 436). Out of line, so that the handler stays off the kernels' loops.
template <class T3>
[[gnu::noinline]] coef wrapped(T3& v, int k) {
  try {
    return coefnum_askind(move2coef(v), k);
  } catch (...) {
    clear(v);
    throw;
  }
}

}  // namespace coefnum_detail

template <class T1, class T2, class T3>
void fmaccnotr_coefnum(t_cctx*, coef* dest, coef& a, int ka, coef& b, int kb, int) {
  fminc(coef2type<T3>(*dest), coefnum_detail::cview<T1>(a), coefnum_detail::cview<T2>(b));
  coefnum_detail::releasefactors<T1, T2>(a, ka, b, kb);
  removezero_coefnum<T3>(*dest);
}

template <class T1, class T2, class T3>
void fmaccnotr_coefnum0(t_cctx*, coef* dest, coef& a, int ka, coef& b, int kb, int) {
  const int k = (unsigned char)a.flag;  // the product takes its factors' pair
  T3 v;
  if (coefnum_detail::product<T1, T2, T3>(v, a, ka, b, kb)) *dest = coefnum_detail::wrapped(v, k);
}

template <class T1, class T2, class T3>
void fmaccnotr_coefnum2coef(t_cctx* ctx, coef* dest, coef& a, int ka, coef& b, int kb, int) {
  const int k = (unsigned char)a.flag;
  T3 v;
  if (coefnum_detail::product<T1, T2, T3>(v, a, ka, b, kb)) {
    coef p = coefnum_detail::wrapped(v, k);
    zlk_inccoef_seq(ctx, dest, &p);
  }
}

template <class T1, class T2, class T3>
void fmacctr_coefnum(t_cctx* ctx, coef* dest, coef& a, int ka, coef& b, int kb,
                     const t_troncworkstack*, int par) {
  fmaccnotr_coefnum<T1, T2, T3>(ctx, dest, a, ka, b, kb, par);
}
template <class T1, class T2, class T3>
void fmacctr_coefnum0(t_cctx* ctx, coef* dest, coef& a, int ka, coef& b, int kb,
                      const t_troncworkstack*, int par) {
  fmaccnotr_coefnum0<T1, T2, T3>(ctx, dest, a, ka, b, kb, par);
}
template <class T1, class T2, class T3>
void fmacctr_coefnum2coef(t_cctx* ctx, coef* dest, coef& a, int ka, coef& b, int kb,
                          const t_troncworkstack*, int par) {
  fmaccnotr_coefnum2coef<T1, T2, T3>(ctx, dest, a, ka, b, kb, par);
}
