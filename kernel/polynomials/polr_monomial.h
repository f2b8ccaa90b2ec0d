// Monomials of the numeric polynomial classes, and the numeric polynomials
// copied into the series polynomials (dense into polplein, sparse into
// polynome) and rebuilt from them in the context's representation.
#pragma once
#include "coef/coefarithm.h"
#include "coef/coef_cctxsettings.h"
#include "polynomials/polr_bridge.h"
#include "runtime/objects/objects.h"
#include "series/recpoly/recpoly.h"

// ---- the value 1 made live in a raw number (MPFR and MPC at the thread's
// precision) ----
inline void polr_setone(double& x) { x = 1.0; }
inline void polr_setone(complexe& x) { x = complexe{1.0, 0.0}; }
inline void polr_setone(zquad& x) { x = zquad{1.0, 0.0}; }
inline void polr_setone(t_dbiasinterval& x) { x = t_dbiasinterval{1.0, 1.0}; }
inline void polr_setone(__mpz_struct* x) { mpz_init_set_ui(x, 1); }
inline void polr_setone(__mpq_struct* x) {
  mpq_init(x);
  mpq_set_ui(x, 1, 1);
}
inline void polr_setone(t_zintmp& x) {
  mpz_init_set_ui(x.re, 1);
  mpz_init(x.im);
}
inline void polr_setone(t_zratmp& x) {
  polr_setone(x.re);
  mpq_init(x.im);
}
inline void polr_setone(__mpfr_struct* x) {
  allocate(x);
  mpfr_set_ui(x, 1, MPFR_RNDN);
}
inline void polr_setone(__mpc_struct* x) {
  allocate(x);
  mpc_set_ui(x, 1, MPC_RNDNN);
}

// 1*v^d, whatever d (negative degrees too).
template <class P>
inline P polr_init_set1(t_variable* v, int d) {
  typename P::elem_t one;
  polr_setone(one);
  P p;
  p.init_set(one, v, d);
  return p;
}
#define ZLK_POLR_INITSET1(P) \
  template <>                \
  inline P init_set1<P>(t_variable * v, int d) { return polr_init_set1<P>(v, d); }
ZLK_POLR_INITSET1(t_polrddbl)
ZLK_POLR_INITSET1(t_polrdzdbl)
ZLK_POLR_INITSET1(t_polrdintmp)
ZLK_POLR_INITSET1(t_polrdzintmp)
ZLK_POLR_INITSET1(t_polrdzratmp)
ZLK_POLR_INITSET1(t_polrdfpmp)
ZLK_POLR_INITSET1(t_polrdzfpmp)
ZLK_POLR_INITSET1(t_polrdquad)
ZLK_POLR_INITSET1(t_polrdzquad)
ZLK_POLR_INITSET1(t_polrdratmp)
ZLK_POLR_INITSET1(t_polrdintdbl)
ZLK_POLR_INITSET1(t_polrsdbl)
ZLK_POLR_INITSET1(t_polrszdbl)
ZLK_POLR_INITSET1(t_polrsintmp)
ZLK_POLR_INITSET1(t_polrszintmp)
ZLK_POLR_INITSET1(t_polrszratmp)
ZLK_POLR_INITSET1(t_polrsfpmp)
ZLK_POLR_INITSET1(t_polrszfpmp)
ZLK_POLR_INITSET1(t_polrsquad)
ZLK_POLR_INITSET1(t_polrszquad)
ZLK_POLR_INITSET1(t_polrsratmp)
ZLK_POLR_INITSET1(t_polrsintdbl)
#undef ZLK_POLR_INITSET1

// The crecoef slot: x^k as a coefficient of P's kind; x^0 is the context's
// constant 1, whose kind follows the numeric mode.
template <class P>
inline coef polr_crecoef(char, t_variable* x, int k) {
  if (k == 0) return copycoef(coef_cctx_get1(t_cctx::getLocalCctx()));
  return move2coef(init_set1<P>(x, k));
}

// ---- numeric polynomial -> series polynomial; p is only read ----
// Dense into polplein over the same range, one number cell per degree (the
// zero kind where the number is zero); [0, 0] gives the number itself.
template <class P, class T, class A>
inline void polr_convert_to_coef(coef& out, const t_polrd_base<P, T, A>& p) {
  if (zlk_iszero(p)) {
    out.flag = BH_ZERO;
    return;
  }
  const int lo = p.getdegreemin(), hi = p.getdegreemax();
  auto& src = const_cast<t_polrd_base<P, T, A>&>(p);
  if (lo == 0 && hi == 0) {
    out = polr_bridge_detail::num2coef(*src.getcoef(0), true);
    return;
  }
  coef* cells = polplein_newcells(lo, hi);
  coef* c = cells;
  try {
    for (auto it = src.getiter(); it.end(); it.next(), ++c)
      if (!zlk_iszero(*it.getcoef())) *c = polr_bridge_detail::num2coef(*it.getcoef(), true);
  } catch (...) {
    // memory refused (error 436): the numbers made go with their cells
    while (c != cells) annulcoef(--c);
    free(cells);
    throw;
  }
  polplein_set(&out, lo, hi, p.getvar(), cells);
}
// Sparse into polynome with the same degrees, highest degree and count; no
// node gives zero, a lone degree-0 node its number.
template <class P, class C, class T, class A>
inline void polr_convert_to_coef(coef& out, const t_polrs_base<P, C, T, A>& p) {
  polynome q;
  q.init_set(p.getvar(), p.getdegreemax(), p.gettotalterm());
  terme* last = nullptr;
  try {
    for (T* t = p.getrootterm(); t; t = t->next) {
      last = q.insertnext(t->deg, last);
      last->c = coef_zero();
      last->c = polr_bridge_detail::num2coef(t->c, true);
    }
  } catch (...) {
    q.clear();  // memory refused (error 436): the terms made go
    throw;
  }
  if (!q.getrootterm()) q.setvar(nullptr);
  out = move2coef(q);
}

// Of two numeric polynomials in a cell each, the series form of the one whose
// variable comes first (x when order < 0, else y), both only read; when it is
// refused memory (error 436) the operands handed over go.
template <class A, class B>
inline coef polr_outer_to_coef(int order, coef* x, int keepx, coef* y, int keepy) {
  coef e;
  try {
    if (order < 0) polr_convert_to_coef(e, coef2type<A>(*x));
    else polr_convert_to_coef(e, coef2type<B>(*y));
  } catch (...) {
    if (!keepx) polr_deletecoef<A>(x);
    if (!keepy) polr_deletecoef<B>(y);
    throw;
  }
  return e;
}

// ---- series polynomial in one variable -> the context's representation:
// the sum of its c*x^d (a dense numeric polynomial in POLPV when the cells are
// numbers); s is only read ----
template <class S>
inline void polr_convert_from_coef(t_cctx* ctx, coef& out, const S& s) {
  out = coef_zero();
  for (auto it = s.getiter(); it.end(); it.next()) {
    coef& c = *const_cast<coef*>(it.getcoef());
    if (zlk_iszero(c)) continue;
    zlk_fscalbacoef_par(ctx, &out, c, 1, s.getvar(), it.getdegree(), 0);
  }
}
