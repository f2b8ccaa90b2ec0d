// A number divided by a numeric polynomial: a single term c*v^m gives
// (c/a)*v^-m whatever the truncation; any other divisor gives the power
// series of the quotient in v, cut at v's degree budget, and needs v
// truncated (else run-time error 172 naming v). The divisor and the number
// are first brought to the result class's numbers, in which the recurrence
// runs. A sparse divisor is divided through its dense copy and the quotient
// comes back sparse. Also the exact division of every cell of an integer
// polynomial by an integer.
#pragma once
#include <algorithm>
#include <cstdint>
#include <type_traits>
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "polynomials/polr_add.h"
#include "polynomials/polr_bridge.h"
#include "polynomials/polr_fmacc_elem.h"
#include "polynomials/polr_convert.h"
#include "polynomials/polr_register.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "series/recpoly/recpoly.h"
#include "series/trunc/trunc.h"

// res (raw) = c / p in res's class R, p dense and trimmed. After error 172
// res is left empty.
template <class R, class P, class X>
void polrdimm_div_cst_polr(t_cctx* ctx, R& res, const X& c, const P& p) {
  typedef typename R::elem_t T;
  res.setempty();
  t_variable* v = p.getvar();
  const int m = p.getdegreemin(), s = p.getdegreemax() - m;
  R q;
  copy(q, p);
  T cc;
  polr_copyelem(cc, c);
  if (p.ismonomial()) {
    if (m == INT32_MIN) {
      zlk_runerror(ctx, 705);
    } else {
      T& a0 = *q.getcoef(m), t;
      polr_allocate(t);
      div(t, cc, a0);
      clear(a0);
      polr_moveelem(a0, t);
      q.setdegreemin(-m);
      q.setdegreemax(-m);
      res.take(q);
    }
    clear(cc);
    clear(q);
    return;
  }
  const t_troncwork* w = ctx->getTroncwork();
  if (!w || !ctx->isTruncatedVariable(v)) {
    runerror_nottruncated(ctx, v);
    clear(cc);
    clear(q);
    return;
  }
  const int64_t N = w->getnivh(v);
  if (N >= 0) {
    // the quotient's cells, one per degree up to the budget
    if (!zlk_densespan_fits(-(int64_t)m, N - m, sizeof(T))) {
      clear(cc);
      clear(q);
      return;
    }
    res.init_set0(v, -m, (int)(N - m));
    const T* a = q.getarray();
    T* r = res.getarray();
    T acc, t;
    polr_zero(acc);
    polr_zero(t);
    for (int64_t j = 0; j <= N; ++j) {
      clear(acc);
      polr_zero(acc);
      for (int64_t i = 1, k = std::min<int64_t>(j, s); i <= k; ++i) {
        mul(t, a[i], r[j - i]);
        add(acc, acc, t);
      }
      if (j == 0) sub(acc, cc, acc);
      else neg(acc, acc);
      div(r[j], acc, a[0]);
    }
    clear(acc);
    clear(t);
    res.remove0();
  }
  clear(cc);
  clear(q);
}

// The division entry c / p: N the number cell's payload, P the divisor's
// dense class, R the result class.
template <class P, class R, class N>
coef polrdimm_div_cst_polr_coef(t_cctx* ctx, coef* a, int keepa, coef* b, int keepb) {
  if (!ctx) ctx = t_cctx::getLocalCctx();
  R r;
  polrdimm_div_cst_polr(ctx, r, polr_add_detail::cstval(coef2type<N>(*a)), coef2type<P>(*b));
  dropcoef(a, keepa);
  dropcoef(b, keepb);
  return move2coef(r);
}
// The sparse divisor S through its dense twin D; the dense quotient of class
// RD comes back in the sparse class RS, as the table's conversion gives it.
template <class S, class D, class RS, class RD, class N>
coef polrsimm_div_cst_polr_coef(t_cctx* ctx, coef* a, int keepa, coef* b, int keepb) {
  if (!ctx) ctx = t_cctx::getLocalCctx();
  D d;
  polrsimm_creutoplein(d, coef2type<S>(*b));
  if (zlk_errorflag()) {
    dropcoef(a, keepa);
    dropcoef(b, keepb);
    return coef_zero();
  }
  RD r;
  polrdimm_div_cst_polr(ctx, r, polr_add_detail::cstval(coef2type<N>(*a)), d);
  clear(d);
  dropcoef(a, keepa);
  dropcoef(b, keepb);
  if (zlk_iszero(r)) return coef_zero();
  RS rs;
  polrsimm_pleintocreu(rs, r);
  clear(r);
  return polr_slotresult(rs);
}

// Every cell of p divided exactly by z, zero cells included; nothing trimmed.
// z is non-zero and divides every cell: the caller divides by the content.
template <class P, class T, class A>
void polr_divexact_polr_cst_inplace(t_polrd_base<P, T, A>& p, const __mpz_struct* z) {
  for (auto it = p.getiter(); it.end(); it.next()) mpz_divexact(*it.getcoef(), *it.getcoef(), z);
}

// The number kind of c / p for a number of kind c and a polynomial over
// numbers of kind p, or -1: double-based wins, the exact kinds give
// rationals, complex when either is; MPFR, quad and intervals meet their own
// family only, a complex number only their complex class.
constexpr int polr_divcst_kind(int c, int p) {
  const int k = polr_promoted_kind(p, c);
  if (k < 0) return -1;
  const bool cc = c == BH_ZFPMP || c == BH_ZQUAD, pc = p == BH_ZFPMP || p == BH_ZQUAD;
  if (cc && !pc) return -1;
  if (k == BH_INTMP) return BH_RATMP;
  if (k == BH_ZINTMP) return BH_ZRATMP;
  return k;
}
template <bool DENSE, int B, int C>
inline void zlk_polr_divcst_cell(int a) {
  constexpr int rk = polr_divcst_kind(C, B);
  if constexpr (rk >= 0) {
    typedef t_hcoef_cst<C> N;
    if constexpr (DENSE) {
      typedef t_polr_formof<true, B> P;
      typedef t_polr_formof<true, rk> R;
      coef_vtable_meetnumber(C, a, {.division = {&polrdimm_div_cst_polr_coef<P, R, N>, nullptr}});
    } else if constexpr (C == B) {
      // a sparse divisor meets its own number kind only
      typedef t_polr_formof<false, B> S;
      typedef t_polr_formof<true, B> D;
      coef_vtable_meetnumber(
          C, a,
          {.division = {&polrsimm_div_cst_polr_coef<S, D, t_polr_formof<false, rk>, t_polr_formof<true, rk>, N>,
                        nullptr}});
    }
  }
}
// Kind a, of the storage form DENSE over numbers of kind B: the numbers
// divided by it.
template <bool DENSE, int B>
inline void zlk_polr_vtable_init_divcst(int a) {
#define ZLK_POLR_DIVCST(S, T, K) zlk_polr_divcst_cell<DENSE, B, BH_##K>(a);
  ZLK_POLR_NUMBERS(ZLK_POLR_DIVCST)
#undef ZLK_POLR_DIVCST
}
