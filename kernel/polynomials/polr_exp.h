// The exponential of a dense numeric polynomial g in x as a power series cut
// at the degree budget N the truncation leaves x: f = exp(g) over [0, N], every
// cell computed, none trimmed. From f' = g' f: i f[i] = sum of j g[j] f[i-j].
//
// A GMP integer or rational g (real or complex) without a constant term gives
// exact rationals; with one, exp(g[0]) is not rational and the series is in
// doubles (complex doubles). The other kinds keep their own.
//
// x not truncated: run-time error 172 naming x; a negative lowest degree:
// error 173; a budget below 0 keeps no degree: zero. The operand handed over
// is released on every path.
#pragma once
#include <algorithm>
#include <cmath>
#include <complex>
#include <gmp.h>
#include <mpc.h>
#include <mpfr.h>
#include <type_traits>
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "polynomials/polr_bridge.h"
#include "polynomials/polr_content.h"
#include "polynomials/polr_intops.h"
#include "polynomials/polr_monomial.h"
#include "polynomials/polrd.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "series/recpoly/recpoly.h"
#include "series/trunc/trunc.h"

// ---- exp of a number, into a live cell ----
inline void polr_expelem(double& r, const double& x) { r = std::exp(x); }
inline void polr_expelem(complexe& r, const complexe& x) {
  const std::complex<double> e = std::exp(std::complex<double>(x.re, x.im));
  r = complexe{e.real(), e.imag()};
}
inline void polr_expelem(zquad& r, const zquad& x) {
  const std::complex<double> e = std::exp(std::complex<double>(x.re, x.im));
  r = zquad{e.real(), e.imag()};
}
inline void polr_expelem(__mpfr_struct* r, const __mpfr_struct* x) { mpfr_exp(r, x, MPFR_RNDN); }
inline void polr_expelem(__mpc_struct* r, const __mpc_struct* x) { mpc_exp(r, x, MPC_RNDNN); }

// f = exp(g) over [0, N] in f's class, f[0] = c0 (1 when g has no constant
// term); g is first brought to f's number kind. f owns nothing on entry.
template <class Dst, class Src, class T>
void polrdimm_exp(t_cctx& ctx, Dst& f, const Src& g, const T& c0) {
  f.setempty();
  t_variable* x = g.getvar();
  const t_troncwork* w = ctx.getTroncwork();
  if (!ctx.isTruncatedVariable(x) || !w) {
    runerror_nottruncated(&ctx, x);
    return;
  }
  const int dmin = g.getdegreemin(), dmax = g.getdegreemax();
  if (dmin < 0) {
    zlk_runerror(&ctx, 173, x->getDisplayName());
    return;
  }
  const int N = w->getnivh(x);
  if (N < 0) return;
  // the order comes from a script: cells the memory cannot hold are refused
  // before any is made
  if (!zlk_densespan_fits(0, N, sizeof(T))) return;
  Dst h;
  if constexpr (std::is_same_v<Dst, Src>) copy(h, g);
  else move_or_copy(h, const_cast<Src&>(g), 1);
  f.init_set0(x, 0, N);
  T* r = f.getarray();
  clear(r[0]);
  polr_copyelem(r[0], c0);
  T s, p;
  polr_zero(s);
  polr_zero(p);
  for (int i = std::max(1, dmin); i <= N; ++i) {
    clear(s);
    polr_zero(s);
    for (int j = dmin; j <= std::min(i, dmax); ++j) {
      mul(p, *h.getcoef(j), r[i - j]);
      polr_mulint(p, j);
      add(s, s, p);
    }
    polr_divint(s, i);
    clear(r[i]);
    polr_copyelem(r[i], s);
  }
  clear(s);
  clear(p);
  clear(h);
}

// The table's exponential entry of kind Src: Exact without a constant term,
// Inexact with one (exp(g[0]) in Inexact's number type).
template <class Src, class Exact, class Inexact>
coef polrdimm_exp_coef(t_cctx* ctx, coef* a, int keep) {
  if (!ctx) ctx = t_cctx::getLocalCctx();
  const Src& g = coef2type<Src>(*a);
  coef r;
  if (g.getdegreemin() != 0) {
    typename Exact::elem_t one;
    polr_setone(one);
    Exact f;
    polrdimm_exp(*ctx, f, g, one);
    clear(one);
    r = move2coef(f);
  } else {
    typename Inexact::elem_t c0, g0;
    polr_zero(c0);
    polr_zero(g0);
    clear(g0);
    polr_copyelem(g0, *const_cast<Src&>(g).getcoef(0));
    polr_expelem(c0, g0);
    Inexact f;
    polrdimm_exp(*ctx, f, g, c0);
    clear(c0);
    clear(g0);
    r = move2coef(f);
  }
  if (!keep) annulcoef(a);
  return r;
}

// The classes of the exponential of a dense class: exact without a constant
// term, inexact with one. The intervals have no exponential here.
template <class P>
struct t_polr_expkinds {
  typedef P exact;
  typedef P inexact;
};
template <>
struct t_polr_expkinds<t_polrdintmp> {
  typedef t_polrdratmp exact;
  typedef t_polrddbl inexact;
};
template <>
struct t_polr_expkinds<t_polrdratmp> {
  typedef t_polrdratmp exact;
  typedef t_polrddbl inexact;
};
template <>
struct t_polr_expkinds<t_polrdzintmp> {
  typedef t_polrdzratmp exact;
  typedef t_polrdzdbl inexact;
};
template <>
struct t_polr_expkinds<t_polrdzratmp> {
  typedef t_polrdzratmp exact;
  typedef t_polrdzdbl inexact;
};
template <class P>
inline void zlk_polrd_vtable_init_exp(int k) {
  if constexpr (!std::is_same_v<P, t_polrdintdbl>)
    g_zlk_coef_vtable[k].exp = &polrdimm_exp_coef<P, typename t_polr_expkinds<P>::exact, typename t_polr_expkinds<P>::inexact>;
}
