// Coefficients evaluated over numerical vectors, whole vectors at a time:
// Horner schemes on vectors for the polynomials, the numbers added as scalars.
// Every entry adds into its result and never sets it, which lets a polynomial
// give its own accumulator as the result of its coefficients' entries.
#include "numeric/evaluators/vecnum_evalpol.h"
#include <algorithm>
#include <cmath>
#include <type_traits>
#include <vector>
#include "blocks/core/core.h"
#include "coef/coef_reptypes.h"
#include "coef/coefvalue.h"
#include "coef/coefvtable.h"
#include "numbers/machine/machine.h"
#include "numbers/mp/mp.h"
#include "numbers/complex/complex.h"
#include "numeric/vectors/vecnumdbl.h"
#include "numeric/vectors/vecnummp.h"
#include "numeric/vectors/vecnumt.h"
#include "numeric/vectors/vecnumzq.h"
#include "polynomials/polr_container.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "series/fractions/fractions.h"
#include "series/recpoly/recpoly.h"

namespace {

// ---- the families: Z's real partner and both flags ----
template <class Z>
struct family;
template <>
struct family<t_vecnumzdbl> {
  typedef t_vecnumdbl R;
};
template <>
struct family<t_vecnumzquad> {
  typedef t_vecnumquad R;
};
template <>
struct family<t_vecnumzfpmp> {
  typedef t_vecnumfpmp R;
};
template <>
struct family<t_vecnumzratmp> {
  typedef t_vecnumratmp R;
};
template <class Z>
using real_t = typename family<Z>::R;
// Filled when the family registers (the GMP kinds get their flags at start-up).
template <class Z>
short s_zflag = -1;
template <class Z>
short s_rflag = -1;

// ---- element arithmetic, the destination may be an operand ----
template <class C>
concept machinecplx = std::is_same_v<C, complexe> || std::is_same_v<C, zquad>;

template <machinecplx C>
void e_add(C& r, const C& a, const C& b) {
  r.re = a.re + b.re;
  r.im = a.im + b.im;
}
template <machinecplx C>
void e_mul(C& r, const C& a, const C& b) {
  const double re = a.re * b.re - a.im * b.im;
  r.im = a.re * b.im + a.im * b.re;
  r.re = re;
}
template <machinecplx C>
void e_mul(C& r, const C& a, const double& b) {
  r.re = a.re * b;
  r.im = a.im * b;
}
inline void e_pow(complexe& r, const complexe& x, int n) { r = i_compl_pow2d(x.re, x.im, n); }
inline void e_pow(zquad& r, const zquad& x, int n) { pow_si(r, x, n); }
template <machinecplx C>
void e_pow(C& r, const double& x, int n) {
  r.re = std::pow(x, (double)n);
  r.im = 0.0;
}

inline void e_div(complexe& r, const complexe& a, const complexe& b) { r = i_compl_div4d(a.re, a.im, b.re, b.im); }
inline void e_div(zquad& r, const zquad& a, const zquad& b) { ::div(r, a, b); }

inline void e_add(__mpc_struct& r, const __mpc_struct& a, const __mpc_struct& b) { mpc_add(&r, &a, &b, MPC_RNDNN); }
inline void e_mul(__mpc_struct& r, const __mpc_struct& a, const __mpc_struct& b) { mpc_mul(&r, &a, &b, MPC_RNDNN); }
inline void e_mul(__mpc_struct& r, const __mpc_struct& a, const __mpfr_struct& b) {
  mpc_mul_fr(&r, &a, &b, MPC_RNDNN);
}
inline void e_div(__mpc_struct& r, const __mpc_struct& a, const __mpc_struct& b) { mpc_div(&r, &a, &b, MPC_RNDNN); }
inline void e_pow(__mpc_struct& r, const __mpc_struct& x, int n) { mpc_pow_si(&r, &x, n, MPC_RNDNN); }
inline void e_pow(__mpc_struct& r, const __mpfr_struct& x, int n) { pow_si(&r, &x, n); }

inline void e_add(t_zratmp& r, const t_zratmp& a, const t_zratmp& b) { ::add(r, a, b); }
inline void e_mul(t_zratmp& r, const t_zratmp& a, const t_zratmp& b) { ::mul(r, a, b); }
inline void e_mul(t_zratmp& r, const t_zratmp& a, const __mpq_struct& b) { ::mul(r, a, &b); }
inline void e_div(t_zratmp& r, const t_zratmp& a, const t_zratmp& b) {
  if (vnelt::iszero(b)) return zlk_runerror(302);
  ::div(r, a, b);
}
// Exact powers: zero to a negative power is division by zero, error 302 with r
// left as it was; no GMP call divides by zero.
inline void e_pow(t_zratmp& r, const t_zratmp& x, int n) { zlk_pow_si(r, x, n); }
inline void e_pow(t_zratmp& r, const __mpq_struct& x, int n) {
  pow_si(r.re, &x, n);
  mpq_set_ui(r.im, 0, 1);
}

// ---- numbers into an element of Z ----
// A number coefficient; false after a run-time error.
inline bool e_setcoef(complexe& r, const coef& c) { return zlk_vecnum_coef2elt(c, r); }
inline bool e_setcoef(zquad& r, const coef& c) { return zlk_vecnum_coef2elt(c, r); }
inline bool e_setcoef(__mpc_struct& r, const coef& c) { return zlk_vecnum_coef2elt(c, r); }
// The exact family holds the exact numbers only: a machine number kept from
// another mode has no exact element.
inline bool e_setcoef(t_zratmp& r, const coef& c) {
  switch (c.flag) {
    case BH_ZERO:
    case BH_INTMP:
    case BH_ZINTMP:
    case BH_RATMP:
    case BH_ZRATMP: coef2data(r, c); return true;
    default: zlk_runerror(516, "evalnum", coef_kindword(c.flag)); return false;
  }
}
// An element of a numeric polynomial.
template <class E>
void e_setelem(complexe& r, const E& x) {
  if constexpr (std::is_same_v<E, double>) r = {x, 0.0};
  else r = x;
}
template <class E>
void e_setelem(zquad& r, const E& x) {
  if constexpr (std::is_same_v<E, double>) r = {x, 0.0};
  else r = x;
}
template <class E>
void e_setelem(__mpc_struct& r, const E& x) {
  if constexpr (std::is_same_v<E, __mpfr_struct[1]>) mpc_set_fr(&r, x, MPC_RNDNN);
  else mpc_set(&r, x, MPC_RNDNN);
}
template <class E>
void e_setelem(t_zratmp& r, const E& x) {
  if constexpr (std::is_same_v<E, __mpz_struct[1]>) {
    mpq_set_z(r.re, x);
    mpq_set_ui(r.im, 0, 1);
  } else if constexpr (std::is_same_v<E, __mpq_struct[1]>) {
    mpq_set(r.re, x);
    mpq_set_ui(r.im, 0, 1);
  } else if constexpr (std::is_same_v<E, t_zintmp>) {
    mpq_set_z(r.re, x.re);
    mpq_set_z(r.im, x.im);
  } else {
    vnelt::assign(r, x);
  }
}

template <class Z>
using elt_t = typename Z::datatype;

// a[i] += s for every element.
template <class Z>
void addall(Z* a, const elt_t<Z>& s) {
  for (uint32_t i = 0; i < a->getSize(); ++i) e_add(a->get(i), a->get(i), s);
}
template <class Z>
void setall(Z* a, const elt_t<Z>& s) {
  for (uint32_t i = 0; i < a->getSize(); ++i) vnelt::assign(a->get(i), s);
}

// The vector the list binds to v, from the given cell on. The caller has
// bound every variable; one missing all the same is error 185.
list_vartabnum* binding(const t_variable* v, list_vartabnum* l) {
  while (l && l->variable != v) l = l->next;
  if (!l) zlk_runerror(185, v->getName());
  return l;
}

// f(X) with X read as Z or as Z's real partner by its flag; a vector of
// another family has no kernel here (the caller converts the bindings).
template <class Z, class F>
bool withx(const t_vecnum* x, F f) {
  if (x->getFlag() == s_zflag<Z>) f(static_cast<const Z*>(x));
  else if (x->getFlag() == s_rflag<Z>) f(static_cast<const real_t<Z>*>(x));
  else return zlk_runerror(473, "zlk_vecnum_evalcoef_vecnum"), false;
  return true;
}
template <class Z>
bool mulx(Z* acc, const t_vecnum* x) {
  return withx<Z>(x, [acc](const auto* X) { vecnum_mul(acc, acc, X); });
}
// acc *= X^n; false after an error (an exact zero to a negative power).
template <class Z>
bool mulpow(Z* acc, Z* pw, const t_vecnum* x, int64_t n) {
  // two exponents lie up to 2^32 - 1 apart: powers of 32-bit exponents, one
  // after the other
  do {
    const int32_t k = (int32_t)std::clamp<int64_t>(n, INT32_MIN, INT32_MAX);
    if (!withx<Z>(x, [pw, k](const auto* X) { vecnum_power_int(pw, X, k); }) || zlk_errorflag()) return false;
    vecnum_mul(acc, acc, pw);
    n -= k;
  } while (n != 0);
  return true;
}

// The entry of c's kind in the record of acc, with the work array from w on.
inline void dispatch(t_cctx* ctx, t_vecnum* acc, t_vecnum** w, const coef& c, list_vartabnum* l) {
  g_zlk_vecnum_vtable[acc->getFlag()].evalcoef_tabnum_an[(unsigned char)c.flag](ctx, acc, w, c, l);
}

}  // namespace

// ---- element-wise routines ----

template <class Z>
void vecnum_add(Z* d, const Z* a, const Z* b) {
  const uint32_t na = a->getSize(), nb = b->getSize(), m = std::min(na, nb);
  for (uint32_t i = 0; i < m; ++i) e_add(d->get(i), a->get(i), b->get(i));
  const Z* longer = na > nb ? a : b;
  if (longer != d)
    for (uint32_t i = m; i < longer->getSize() && i < d->getSize(); ++i) vnelt::assign(d->get(i), longer->get(i));
}
template <class Z, class B>
void vecnum_mul(Z* d, const Z* a, const B* b) {
  const uint32_t m = std::min(a->getSize(), b->getSize());
  for (uint32_t i = 0; i < m; ++i) e_mul(d->get(i), a->get(i), b->get(i));
  for (uint32_t i = m; i < d->getSize(); ++i) vnelt::setzero(d->get(i));
}
template <class Z, class S>
void vecnum_power_int(Z* d, const S* s, int32_t n) {
  const uint32_t m = std::min(s->getSize(), d->getSize());
  for (uint32_t i = 0; i < m; ++i) {
    e_pow(d->get(i), s->get(i), n);
    // only the exact family reports (302), once
    if constexpr (vnelt::live<elt_t<Z>> && !std::is_same_v<elt_t<Z>, __mpc_struct>)
      if (zlk_errorflag()) return;
  }
}

// ---- row entries ----

template <class Z>
void cste_evalcoef_tabnum_an(t_cctx*, t_vecnum* r, t_vecnum**, const coef& c, list_vartabnum*) {
  if (!zlk_iszero(c) && zlk_coef_idflag(c) != IDF_CONSTANTE) return zlk_runerror(142, "evalnum");
  vnelt::scratch<elt_t<Z>> s;
  if (e_setcoef(s.v, c)) addall(static_cast<Z*>(r), s.v);
}

// Dense numeric: Horner from the top degree over every cell, zero ones
// included, then the power of the lowest degree.
template <class Z, class P>
void polr_evalcoef_tabnum_an(t_cctx*, t_vecnum* r, t_vecnum** w, const coef& c, list_vartabnum* l) {
  const P& p = coef2type<P>(c);
  list_vartabnum* b = binding(p.getvar(), l);
  if (!b) return;
  const auto* x = static_cast<const t_vecnum*>(b->vector);
  Z* acc = static_cast<Z*>(w[0]);
  vnelt::scratch<elt_t<Z>> s;
  int low = 0;
  if constexpr (polr_isdense<P>) {
    const int dmin = p.getdegreemin(), dmax = p.getdegreemax();
    if (dmax < dmin) return;
    const auto* cells = p.getarray();
    e_setelem(s.v, cells[dmax - dmin]);
    setall(acc, s.v);
    for (int64_t d = (int64_t)dmax - 1; d >= dmin; --d) {
      if (!mulx(acc, x)) return;
      e_setelem(s.v, cells[d - dmin]);
      addall(acc, s.v);
    }
    low = dmin;
  } else {
    // sparse: from the highest term down, times the power of each gap
    std::vector<const std::remove_pointer_t<decltype(p.getrootterm())>*> terms;
    for (const auto* t = p.getrootterm(); t; t = t->next) terms.push_back(t);
    if (terms.empty()) return;
    Z* pw = static_cast<Z*>(w[1]);
    auto t = terms.rbegin();
    e_setelem(s.v, (*t)->c);
    setall(acc, s.v);
    low = (*t)->deg;
    for (++t; t != terms.rend(); ++t) {
      if (!mulpow(acc, pw, x, (int64_t)low - (*t)->deg)) return;
      e_setelem(s.v, (*t)->c);
      addall(acc, s.v);
      low = (*t)->deg;
    }
  }
  if (low != 0 && !mulpow(acc, static_cast<Z*>(w[1]), x, low)) return;
  vecnum_add(static_cast<Z*>(r), acc, static_cast<const Z*>(r));
}

namespace {
// One coefficient of a recursive polynomial into acc: a number as a scalar,
// zero not at all, any other through the entry of its kind with the bindings
// after the polynomial's own.
template <class Z>
bool addcoef(t_cctx* ctx, Z* acc, t_vecnum** w, const coef& c, list_vartabnum* next, elt_t<Z>& s) {
  if (zlk_iszero(c)) return true;
  if (coef_rec(c).isrealorcplx(&c)) {
    if (!e_setcoef(s, c)) return false;
    addall(acc, s);
  } else {
    dispatch(ctx, acc, w + 1, c, next);
  }
  return !zlk_errorflag();
}
template <class Z>
void endrecursive(Z* r, Z* acc, t_vecnum** w, const t_vecnum* x, int low) {
  if (low != 0 && !mulpow(acc, static_cast<Z*>(w[1]), x, low)) return;
  vecnum_add(r, acc, r);
}
}  // namespace

template <class Z>
void polplein_evalcoef_tabnum_an(t_cctx* ctx, t_vecnum* r, t_vecnum** w, const coef& c, list_vartabnum* l) {
  const polplein& p = coef2polp(c);
  list_vartabnum* b = binding(p.getvar(), l);
  if (!b || p.getlen() == 0) return;
  const auto* x = static_cast<const t_vecnum*>(b->vector);
  Z* acc = static_cast<Z*>(w[0]);
  acc->set0();
  vnelt::scratch<elt_t<Z>> s;
  // the top cell through its entry, whatever its kind
  dispatch(ctx, acc, w + 1, *p.getcoef(p.getdegreemax()), b->next);
  if (zlk_errorflag()) return;
  for (int64_t d = (int64_t)p.getdegreemax() - 1; d >= p.getdegreemin(); --d)
    if (!mulx(acc, x) || !addcoef(ctx, acc, w, *p.getcoef((int)d), b->next, s.v)) return;
  endrecursive(static_cast<Z*>(r), acc, w, x, p.getdegreemin());
}

template <class Z>
void polynome_evalcoef_tabnum_an(t_cctx* ctx, t_vecnum* r, t_vecnum** w, const coef& c, list_vartabnum* l) {
  const polynome& p = coef2poly(c);
  list_vartabnum* b = binding(p.getvar(), l);
  if (!b) return;
  std::vector<const terme*> terms;
  for (const terme* t = p.getrootterm(); t; t = t->next) terms.push_back(t);
  if (terms.empty()) return;
  const auto* x = static_cast<const t_vecnum*>(b->vector);
  Z* acc = static_cast<Z*>(w[0]);
  Z* pw = static_cast<Z*>(w[1]);
  acc->set0();
  vnelt::scratch<elt_t<Z>> s;
  auto t = terms.rbegin();
  dispatch(ctx, acc, w + 1, (*t)->c, b->next);
  if (zlk_errorflag()) return;
  int low = (*t)->deg;
  for (++t; t != terms.rend(); ++t) {
    if (!mulpow(acc, pw, x, (int64_t)low - (*t)->deg) || !addcoef(ctx, acc, w, (*t)->c, b->next, s.v)) return;
    low = (*t)->deg;
  }
  endrecursive(static_cast<Z*>(r), acc, w, x, low);
}

namespace {
// Every binding of the evaluation on this thread: a fraction's parts hold
// variables that rank anywhere, before the levels above the fraction too.
thread_local list_vartabnum* tl_bindings = nullptr;
}  // namespace

// A fraction: numerator and denominator into the first two work vectors, their
// quotient added. In the exact family a zero denominator is error 302.
template <class Z>
void cdiv_evalcoef_tabnum_an(t_cctx* ctx, t_vecnum* r, t_vecnum** w, const coef& c, list_vartabnum* l) {
  if (tl_bindings) l = tl_bindings;
  const divisor& f = coef2div(c);
  Z* num = static_cast<Z*>(w[0]);
  Z* den = static_cast<Z*>(w[1]);
  num->set0();
  dispatch(ctx, num, w + 1, cdiv_num(f), l);
  if (zlk_errorflag()) return;
  den->set0();
  dispatch(ctx, den, w + 2, cdiv_den(f), l);
  if (zlk_errorflag()) return;
  for (uint32_t i = 0; i < num->getSize(); ++i) {
    e_div(num->get(i), num->get(i), den->get(i));
    if (zlk_errorflag()) return;
  }
  vecnum_add(static_cast<Z*>(r), num, static_cast<const Z*>(r));
}

template <class Z>
t_vecnum* zlk_vecnum_evalcoef_vecnum(t_cctx* ctx, const coef& c, list_vartabnum* l) {
  const uint32_t n = static_cast<const t_vecnum*>(l->vector)->getSize();
  int m = 0;
  for (const list_vartabnum* k = l; k; k = k->next) ++m;
  Z* r = new Z(nullptr, n);
  std::vector<t_vecnum*> w((size_t)m + 3);
  for (auto& v : w) v = new Z(nullptr, n);
  list_vartabnum* saved = tl_bindings;
  tl_bindings = l;
  dispatch(ctx, r, w.data(), c, l);
  tl_bindings = saved;
  for (auto* v : w) v->Vdelete();
  if (zlk_errorflag()) {
    r->Vdelete();
    return nullptr;
  }
  return r;
}

// ---- blocks: homogeneous and d'Alembert series point by point through one
// power array for all their blocks, Fourier blocks by Horner on whole vectors ----

namespace {

// The element kinds of a family's blocks and their element pointer types.
template <class Z>
struct blockkinds;
template <>
struct blockkinds<t_vecnumzdbl> {
  static constexpr int real = BH_DBL, cplx = BH_ZDBL;
  typedef double* rptr;
  typedef complexe* cptr;
};
template <>
struct blockkinds<t_vecnumzquad> {
  static constexpr int real = BH_QUAD, cplx = BH_ZQUAD;
  typedef double* rptr;
  typedef zquad* cptr;
};
template <>
struct blockkinds<t_vecnumzfpmp> {
  static constexpr int real = BH_FPMP, cplx = BH_ZFPMP;
  typedef __mpfr_struct (*rptr)[1];
  typedef __mpc_struct (*cptr)[1];
};
template <>
struct blockkinds<t_vecnumzratmp> {
  static constexpr int real = BH_RATMP, cplx = BH_ZRATMP;
  typedef __mpq_struct (*rptr)[1];
  typedef t_zratmp* cptr;
};

inline void e_setone(complexe& r) { r = {1.0, 0.0}; }
inline void e_setone(zquad& r) { r = {1.0, 0.0}; }
inline void e_setone(__mpc_struct& r) { mpc_set_ui(&r, 1, MPC_RNDNN); }
inline void e_setone(t_zratmp& r) {
  mpq_set_ui(r.re, 1, 1);
  mpq_set_ui(r.im, 0, 1);
}

// The block as the family reads it: itself, or a copy whose elements were
// converted to the family's complex kind (a block kept from another numeric
// mode); null after run-time error 516 when its kind has no conversion.
template <class Z>
const Hcoef* family_block(const Hcoef& b, Hcoef& owned) {
  if (b.kind == blockkinds<Z>::real || b.kind == blockkinds<Z>::cplx) return &b;
  owned = Hcoef_copy(b);
  if (changtype_coef(&owned, blockkinds<Z>::cplx)) return &owned;
  Hcoef_free(&owned);
  zlk_runerror(516, "evalnum", coef_kindword(b.kind));
  return nullptr;
}

template <class Z>
void e_setblockelem(elt_t<Z>& r, const Hcoef& b, int64_t i) {
  if (b.kind == blockkinds<Z>::cplx) e_setelem(r, hcoef_elem<typename blockkinds<Z>::cptr>(b.data, i));
  else e_setelem(r, hcoef_elem<typename blockkinds<Z>::rptr>(b.data, i));
}

// P[v + nvar*j] = x_v^j at point i, j = 0..D.
template <class Z>
bool bhpuis(int nvar, const std::vector<const t_vecnum*>& x, uint32_t i, int D, elt_t<Z>* P) {
  for (int v = 0; v < nvar; ++v) {
    e_setone(P[v]);
    const bool ok = withx<Z>(x[(size_t)v], [&](const auto* X) {
      for (int j = 1; j <= D; ++j) e_mul(P[v + nvar * j], P[v + nvar * (j - 1)], X->get(i));
    });
    if (!ok) return false;
  }
  return true;
}

}  // namespace

template <class T, class EP, class C, class X>
void zlk_Hcoef_evalcoef_vecnum_bhan(int nvar, const Hcoef* b, const t_homogtabexp_base* table, void* P, void* out) {
  const X* t = static_cast<const X*>(table);
  const T* p = static_cast<const T*>(P);
  T& acc = *static_cast<T*>(out);
  vnelt::setzero(acc);
  vnelt::scratch<T> term;
  for (int s = 0; s < b->count; ++s) {
    const int r = C::get(b, s);
    e_setelem(term.v, hcoef_elem<EP>(b->data, s));
    for (int v = 0; v < nvar; ++v) e_mul(term.v, term.v, p[v + nvar * (int)t->get(r, v)]);
    e_add(acc, acc, term.v);
  }
}

namespace {

// Kinds 5 and 6: payload P, the exponent table of each degree by its class.
template <class Z, class P>
void block_evalcoef_tabnum_an(t_cctx*, t_vecnum* r, t_vecnum**, const coef& c, list_vartabnum* l) {
  const P& h = coef2type<P>(c);
  if (!h.serie) return;
  const int nvar = h.nvar, D = h.serie->degmax, len = h.serie->getlen();
  std::vector<const t_vecnum*> x((size_t)nvar);
  for (int v = 0; v < nvar; ++v) {
    list_vartabnum* b = binding(h.var[v], l);
    if (!b) return;
    x[(size_t)v] = static_cast<const t_vecnum*>(b->vector);
  }
  typedef void (*t_kernel)(int, Hcoef const*, t_homogtabexp_base const*, void*, void*);
  struct t_step {
    const Hcoef* block;
    Hcoef owned;
    const t_homogtabexp_base* table;
    t_kernel kernel;
  };
  std::vector<t_step> steps;
  steps.reserve((size_t)len);
  bool ok = true;
  for (int d = h.serie->degmin; d <= D && ok; ++d) {
    const Hcoef& b = h.serie->tab[d - h.serie->degmin];
    if (b.kind == BH_ZERO) continue;
    t_step s{nullptr, {}, nullptr, nullptr};
    if constexpr (std::is_same_v<P, HDALcoef>) s.table = HDALgettabexpb(d, h.altsum, h.parity);
    else s.table = g_homoginfo.Hgettabexpb(d);
    s.block = family_block<Z>(b, s.owned);
    if (!s.table || !s.block) {
      if (!s.table) zlk_runerror(473, "bh_evalcoef_tabnum_an");
      ok = false;
      break;
    }
    s.kernel = coef_kindrec(s.block->kind)
                   .Hcoef_evalcoef_vecnum_bhan[s.block->compact][t_homogtabexp_base::get_size_storage(s.table)];
    const bool converted = s.block == &s.owned;
    steps.push_back(s);
    // reserved: the converted block stays where it was moved
    if (converted) steps.back().block = &steps.back().owned;
  }
  Z* R = static_cast<Z*>(r);
  Z* pw = ok ? new Z(nullptr, (uint32_t)((D + 1) * nvar)) : nullptr;
  vnelt::scratch<elt_t<Z>> a;
  for (uint32_t i = 0; ok && i < R->getSize(); ++i) {
    if (!bhpuis<Z>(nvar, x, i, D, &pw->get(0))) break;
    for (const t_step& s : steps) {
      s.kernel(nvar, s.block, s.table, &pw->get(0), &a.v);
      e_add(R->get(i), R->get(i), a.v);
    }
  }
  if (pw) pw->Vdelete();
  for (t_step& s : steps)
    if (s.block == &s.owned) Hcoef_free(&s.owned);
}

// One level of a Fourier block: into S the values of the box positions of
// levels l.. from element k on (Horner from the top exponent, then the power
// of the lowest); w holds two scratch vectors per further level.
template <class Z>
bool cf_level(const fourvardeg* d, const Hcoef& b, uint32_t l, int64_t k, const std::vector<const t_vecnum*>& x,
              Z* S, Z** w) {
  const int lo = d->lower[l], up = d->upper[l];
  const int64_t stride = fvd_stride(d, l);
  vnelt::scratch<elt_t<Z>> e;
  S->set0();
  for (int q = up; q >= lo; --q) {
    if (q != up && !mulx(S, x[l])) return false;
    const int64_t at = k + (int64_t)(q - lo) * stride;
    if (l + 1 == d->count) {
      e_setblockelem<Z>(e.v, b, at);
      addall(S, e.v);
    } else {
      if (!cf_level<Z>(d, b, l + 1, at, x, w[0], w + 2)) return false;
      vecnum_add(S, S, static_cast<const Z*>(w[0]));
    }
  }
  return lo == 0 || mulpow(S, w[1], x[l], lo);
}

template <class Z>
void cf_evalcoef_tabnum_an(t_cctx*, t_vecnum* r, t_vecnum**, const coef& c, list_vartabnum* l) {
  const fourcoef& f = coef_cf(c);
  const uint32_t m = f.descr->count;
  if (!f.block || f.block->kind == BH_ZERO || m == 0) return;
  std::vector<const t_vecnum*> x(m);
  for (uint32_t v = 0; v < m; ++v) {
    list_vartabnum* b = binding(f.descr->var[v], l);
    if (!b) return;
    x[v] = static_cast<const t_vecnum*>(b->vector);
  }
  Hcoef owned{};
  const Hcoef* b = family_block<Z>(*f.block, owned);
  if (!b) return;
  Z* R = static_cast<Z*>(r);
  std::vector<Z*> w(2 * (size_t)m + 1);
  for (Z*& v : w) v = new Z(nullptr, R->getSize());
  if (cf_level<Z>(f.descr, *b, 0, 0, x, w[0], w.data() + 1)) vecnum_add(R, static_cast<const Z*>(R), w[0]);
  for (Z* v : w) v->Vdelete();
  if (b == &owned) Hcoef_free(&owned);
}

template <class T, class EP>
void bhan_kernels(int kind) {
  t_coef_vtable& r = coef_kindrec(kind);
  hcoef_forcells([&r] <class C, class W>() {
    r.Hcoef_evalcoef_vecnum_bhan[C::code][W::s_get_size_storage()] = zlk_Hcoef_evalcoef_vecnum_bhan<T, EP, C, W>;
  });
}
void bhan_cells(int a, t_coefnum_nature) {
  switch (a) {
    case BH_DBL: return bhan_kernels<complexe, double*>(a);
    case BH_ZDBL: return bhan_kernels<complexe, complexe*>(a);
    case BH_QUAD: return bhan_kernels<zquad, double*>(a);
    case BH_ZQUAD: return bhan_kernels<zquad, zquad*>(a);
    case BH_FPMP: return bhan_kernels<__mpc_struct, __mpfr_struct (*)[1]>(a);
    case BH_ZFPMP: return bhan_kernels<__mpc_struct, __mpc_struct (*)[1]>(a);
    case BH_RATMP: return bhan_kernels<t_zratmp, __mpq_struct (*)[1]>(a);
    case BH_ZRATMP: return bhan_kernels<t_zratmp, t_zratmp*>(a);
    default: return;
  }
}

}  // namespace

void vecnum_evalblock_register() { coef_vtable_register_kindcells({.kind = ZLK_COEF_NOKIND, .number = bhan_cells}); }

// ---- registration ----

namespace {

template <class Z>
void install_family(short zf, short rf) {
  s_zflag<Z> = zf;
  s_rflag<Z> = rf;
  for (short f : {zf, rf}) {
    t_vecnum_vtable& rec = g_zlk_vecnum_vtable[f];
    rec.evalcoef_vecnum = zlk_vecnum_evalcoef_vecnum<Z>;
    for (auto& e : rec.evalcoef_tabnum_an) e = cste_evalcoef_tabnum_an<Z>;
    rec.evalcoef_tabnum_an[BH_POLY] = polynome_evalcoef_tabnum_an<Z>;
    rec.evalcoef_tabnum_an[BH_POLP] = polplein_evalcoef_tabnum_an<Z>;
    rec.evalcoef_tabnum_an[BH_DIVISOR] = cdiv_evalcoef_tabnum_an<Z>;
    rec.evalcoef_tabnum_an[BH_HOMOG] = block_evalcoef_tabnum_an<Z, Hpoly>;
    rec.evalcoef_tabnum_an[BH_HDAL] = block_evalcoef_tabnum_an<Z, HDALcoef>;
    rec.evalcoef_tabnum_an[BH_FOURIER] = cf_evalcoef_tabnum_an<Z>;
  }
}
template <class Z, class... P>
void install_polr() {
  for (short f : {s_zflag<Z>, s_rflag<Z>}) ((g_zlk_vecnum_vtable[f].evalcoef_tabnum_an[P::kind] =
                                                 polr_evalcoef_tabnum_an<Z, P>),
                                             ...);
}

}  // namespace

void vecnum_evalpol_register() {
  install_family<t_vecnumzdbl>(IDF_VECZDBL, IDF_VECDBL);
  install_family<t_vecnumzfpmp>(IDF_VECZFPMP, IDF_VECFPMP);
  install_family<t_vecnumzquad>(IDF_VECZQUAD, IDF_VECQUAD);
  install_polr<t_vecnumzdbl, t_polrddbl, t_polrdzdbl, t_polrsdbl, t_polrszdbl>();
  install_polr<t_vecnumzfpmp, t_polrdfpmp, t_polrdzfpmp, t_polrsfpmp, t_polrszfpmp>();
  install_polr<t_vecnumzquad, t_polrdquad, t_polrdzquad, t_polrsquad, t_polrszquad>();
}

// The exact family also evaluates the exact numeric polynomials, which the
// exact numeric mode keeps as its leaves.
void vecnum_evalpol_register_ratmp() {
  install_family<t_vecnumzratmp>(t_vecnumzratmp::getregisteredflag(), t_vecnumratmp::getregisteredflag());
  install_polr<t_vecnumzratmp, t_polrdintmp, t_polrdzintmp, t_polrdratmp, t_polrdzratmp, t_polrsintmp,
               t_polrszintmp, t_polrsratmp, t_polrszratmp>();
}

template t_vecnum* zlk_vecnum_evalcoef_vecnum<t_vecnumzdbl>(t_cctx*, const coef&, list_vartabnum*);
template t_vecnum* zlk_vecnum_evalcoef_vecnum<t_vecnumzfpmp>(t_cctx*, const coef&, list_vartabnum*);
template t_vecnum* zlk_vecnum_evalcoef_vecnum<t_vecnumzquad>(t_cctx*, const coef&, list_vartabnum*);
template t_vecnum* zlk_vecnum_evalcoef_vecnum<t_vecnumzratmp>(t_cctx*, const coef&, list_vartabnum*);
