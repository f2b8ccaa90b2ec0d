// Non-negative integer powers of the numeric polynomials: the power_ui
// entries of their records.
//
// Generic entry (every kind): n = 0 gives the context's 1; a one-term
// polynomial is raised in place; otherwise square-and-multiply from the lowest
// bit of n through the products of the table. The first factor of the result
// is the base itself, not the context's 1, so the power keeps the base's
// number kind (an exact base stays exact under NUMDBL).
//
// Dense exact entry (GMP integers, rationals and their complex forms): a base
// of short span beside the exponent takes the whole power in one pass by
// J.C.P. Miller's recurrence, cut at the degree truncation of the variable;
// others take the generic entry. The recurrence makes span products a degree
// of the power: a long base or a low exponent goes through the products (the
// square of 2000 cells took 100 ms by the recurrence, 0.2 by one product).
//
// Sparse exact entry: a base of few terms over a short span goes through the
// dense entry and back; others take the generic entry.
//
// Both apply the variable's truncation to a one-term power: a degree above the
// order gives zero, a degree equal to it stays. Degrees of the power are
// formed in 64 bits: outside the 32-bit range, run-time error 705 and zero.
// An operand handed over is released on every path and left as the zero kind.
#pragma once
#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <gmp.h>
#include "coef/coef_cctxsettings.h"
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "numbers/machine/machine.h"
#include "numbers/intervals/intervals.h"
#include "numbers/mp/mp.h"
#include "numbers/complex/complex.h"
#include "polynomials/polr_bridge.h"
#include "polynomials/polr_convert.h"
#include "polynomials/polrd_fmacc.h"
#include "runtime/objects/objects.h"
#include "series/trunc/trunc.h"

// ---- a number raised in place ----
inline void polr_powelem(double& x, unsigned n) { zlk_pow_ui(x, n); }
inline void polr_powelem(complexe& x, unsigned n) { pow_ui(x, n); }
inline void polr_powelem(zquad& x, unsigned n) {
  const zquad b = x;
  pow_ui(x, b, n);
}
inline void polr_powelem(t_dbiasinterval& x, unsigned n) {
  t_dbiasinterval* p = &x;
  zlk_pow_ui(p, n);
}
inline void polr_powelem(__mpz_struct* x, unsigned n) { zlk_pow_ui(x, n); }
inline void polr_powelem(__mpq_struct* x, unsigned n) { zlk_pow_ui(x, (int)n); }
inline void polr_powelem(__mpfr_struct* x, unsigned n) { zlk_pow_ui(x, n); }
inline void polr_powelem(__mpc_struct* x, unsigned n) { zlk_pow_ui(x, (int)n); }
inline void polr_powelem(t_zintmp& x, unsigned n) { zlk_pow_ui(x, n); }
inline void polr_powelem(t_zratmp& x, unsigned n) { zlk_pow_ui(x, n); }

// ---- one-term polynomials, in place ----
template <class P, class T, class A>
void polr_monomial_pow_ui(t_polrd_base<P, T, A>& p, unsigned n) {
  p.setdegreemin(p.getdegreemin() * (int)n);
  p.setdegreemax(p.getdegreemin());
  polr_powelem(*p.getarray(), n);
}
template <class P, class C, class N, class A>
void polr_monomial_pow_ui(t_polrs_base<P, C, N, A>& p, unsigned n) {
  N* t = p.getrootterm();
  t->deg *= (int)n;
  p.setdegreemax(t->deg);
  polr_powelem(t->c, n);
}

namespace polr_power_detail {
// The truncation order of v, when the context truncates it.
inline bool order_of(t_cctx* ctx, const t_variable* v, int& hi) {
  if (!ctx->getTronc() || !ctx->getTroncwork() || !ctx->isTruncatedVariable(v)) return false;
  hi = ctx->getTroncwork()->getnivh(v);
  return true;
}
template <class P>
inline int lowdeg(const P& p) {
  if constexpr (polr_isdense<P>) return p.getdegreemin();
  else return p.getrootterm()->deg;
}
template <class P>
inline int highdeg(const P& p) {
  if constexpr (polr_isdense<P>) return p.getdegreemax();
  else return p.gettermedegreemax()->deg;
}
// The degrees of p^n fit in 32 bits; else error 705.
template <class P>
inline bool fits(const P& p, unsigned n) {
  return polr_degreesfit((int64_t)lowdeg(p) * n, (int64_t)highdeg(p) * n);
}
inline coef one(t_cctx* ctx) { return copycoef(*ctx->get1()); }
inline coef dropped(coef* x, int keep) {
  if (!keep) annulcoef(x);
  return coef_zero();
}
// The one-term power of the cell's polynomial, zero above the order.
template <class P>
coef monomial(t_cctx* ctx, coef* x, int keep, unsigned n) {
  P m;
  move_or_copy(m, coef2type<P>(*x), keep);
  if (!keep) coef_setzero(*x);
  int hi;
  if (order_of(ctx, m.getvar(), hi) && (int64_t)lowdeg(m) * n > hi) {
    clear(m);
    return coef_zero();
  }
  polr_monomial_pow_ui(m, n);
  return move2coef(m);
}
}  // namespace polr_power_detail

// The generic entry.
template <class P>
coef polr_power_ui_coef(t_cctx* ctx, coef* x, int keep, unsigned n) {
  using namespace polr_power_detail;
  if (!ctx) ctx = t_cctx::getLocalCctx();
  if (n == 0) {
    dropped(x, keep);
    return one(ctx);
  }
  const P& p = coef2type<P>(*x);
  if (!fits(p, n)) return dropped(x, keep);
  if (p.ismonomial()) return monomial<P>(ctx, x, keep, n);
  coef base = keep ? copycoef(*x) : *x;
  if (!keep) coef_setzero(*x);
  coef result = coef_zero();
  bool started = false;
  for (;;) {
    if (n & 1) {
      // the product of the highest bit takes the base over
      const bool last = (n >> 1) == 0;
      if (!started) result = last ? base : copycoef(base);
      else result = zlk_mulcoef(ctx, base, last ? 0 : 1, result, 0, {.convert = false});
      if (last) base = coef_zero();
      started = true;
    }
    n >>= 1;
    if (!n) break;
    coef sq = zlk_mulcoef(ctx, base, 1, base, 1, {.convert = false});
    annulcoef(&base);
    base = sq;
  }
  annulcoef(&base);
  return result;
}

// ---- the dense exact kinds: Miller's recurrence ----
namespace polr_power_detail {
// The recurrence for a base of span cells raised to n. Its products are of a
// number of the power by a small one, span of them a degree, where the fast
// products multiply numbers of the power together: the recurrence pays once
// the power's numbers are long beside the span, measured as n at least twice
// the base's degree span (8 cells to the 16th, 48 to the 100th; 16 to the
// 16th and 64 to the 20th took twice the time of the products).
constexpr int64_t kPowRecurrenceSpan = 65;
inline bool recurrence_pays(int64_t span, unsigned n) {
  return n >= 3 && span <= kPowRecurrenceSpan && 2 * (span - 1) <= (int64_t)n;
}
template <class T>
inline void scale(T& r, const T& a, const __mpz_struct* f) {
  if constexpr (std::is_same_v<T, __mpz_struct[1]>) mpz_mul(r, a, f);
  else mul(r, a, f);
}
template <class T>
inline constexpr bool wholecells = std::is_same_v<T, __mpz_struct[1]> || std::is_same_v<T, __mpq_struct[1]>;
template <class T>
inline __mpz_struct* numof(T& x) {
  if constexpr (std::is_same_v<T, __mpz_struct[1]>) return x;
  else return mpq_numref(x);
}
template <class T>
inline const __mpz_struct* numof(const T& x) {
  if constexpr (std::is_same_v<T, __mpz_struct[1]>) return x;
  else return mpq_numref(x);
}
// A cell of modulus 1.
template <class T>
inline bool unit(const T& x) {
  if constexpr (std::is_same_v<T, __mpq_struct[1]>)
    if (mpz_cmp_ui(mpq_denref(x), 1)) return false;
  return mpz_cmpabs_ui(numof(x), 1) == 0;
}
// The first N cells of (a0 + a1 x)^n for cells of modulus 1: the binomials,
// each from the one before by a word's product and exact division, the upper
// half the mirror of the lower, then the signs. Half the recurrence's work;
// false for other bases.
template <class T>
bool binomials(T* b, int64_t N, const T* a, unsigned n) {
  if (!unit(a[0]) || !unit(a[1])) return false;
  const bool neg0 = mpz_sgn(numof(a[0])) < 0, neg1 = mpz_sgn(numof(a[1])) < 0;
  const int64_t half = std::min<int64_t>(N - 1, n / 2);
  mpz_set_ui(numof(b[0]), 1);
  for (int64_t k = 1; k <= half; ++k) {
    mpz_mul_ui(numof(b[k]), numof(b[k - 1]), (unsigned long)(n - k + 1));
    mpz_divexact_ui(numof(b[k]), numof(b[k]), (unsigned long)k);
  }
  for (int64_t k = half + 1; k < N; ++k) mpz_set(numof(b[k]), numof(b[n - k]));
  for (int64_t k = 0; k < N; ++k)
    if ((neg0 && ((n - k) & 1)) != (neg1 && (k & 1))) mpz_neg(numof(b[k]), numof(b[k]));
  return true;
}
}  // namespace polr_power_detail

// r, whose range is set and whose cells are zero, gets the coefficients of p^n
// at its degrees; the lowest cell of p is not zero.
template <class P, class T, class A>
void polrd_power_ui_an(t_polrd_base<P, T, A>& r, const t_polrd_base<P, T, A>& p, unsigned n) {
  using polr_power_detail::scale;
  const int64_t m = (int64_t)p.getdegreemax() - p.getdegreemin();
  const T* a = p.getarray();
  T* b = r.getarray();
  const int64_t N = r.getlen();
  if constexpr (polr_power_detail::wholecells<T>)
    if (m == 1 && polr_power_detail::binomials(b, N, a, n)) return;
  clear(b[0]);
  polr_copyelem(b[0], a[0]);
  polr_powelem(b[0], n);
  T t, s;
  polr_zero(t);
  polr_zero(s);
  mpz_t f;
  mpz_init(f);
  for (int64_t k = 1; k < N; ++k) {
    // k*a0*b_k = sum over j of ((n+1)j - k) a_j b_(k-j)
    for (int64_t j = 1; j <= std::min(m, k); ++j) {
      mpz_set_ui(f, n);
      mpz_add_ui(f, f, 1);
      mpz_mul_ui(f, f, (unsigned long)j);
      mpz_sub_ui(f, f, (unsigned long)k);
      scale(t, a[j], f);
      fminc(b[k], t, b[k - j]);
    }
    mpz_set_ui(f, (unsigned long)k);
    scale(s, a[0], f);
    divexact(b[k], b[k], s);
  }
  mpz_clear(f);
  clear(t);
  clear(s);
}
// r = p^n; r owns nothing on entry.
template <class P, class T, class A>
void polrd_power_ui(t_polrd_base<P, T, A>& r, const t_polrd_base<P, T, A>& p, unsigned n) {
  r.init_set0(p.getvar(), p.getdegreemin() * (int)n, p.getdegreemax() * (int)n);
  polrd_power_ui_an(r, p, n);
}
// r = the terms of p^n of degree at most hi; empty when there is none.
template <class P, class T, class A>
void polrd_powertr_ui(t_polrd_base<P, T, A>& r, const t_polrd_base<P, T, A>& p, unsigned n, int hi) {
  const int64_t lo = (int64_t)p.getdegreemin() * n;
  if (lo > hi) {
    r.setempty();
    return;
  }
  const int64_t top = std::min<int64_t>((int64_t)p.getdegreemax() * n, hi);
  r.init_set0(p.getvar(), (int)lo, (int)top);
  polrd_power_ui_an(r, p, n);
}

template <class P>
coef polrd_power_ui_coef(t_cctx* ctx, coef* x, int keep, unsigned n) {
  using namespace polr_power_detail;
  if (!ctx) ctx = t_cctx::getLocalCctx();
  if (ctx->getTronc() && coef_cctx_isTruncatedVariableEps(ctx)) return polr_power_ui_coef<P>(ctx, x, keep, n);
  if (n == 0) {
    dropped(x, keep);
    return one(ctx);
  }
  P& p = coef2type<P>(*x);
  if (!fits(p, n)) return dropped(x, keep);
  if (p.ismonomial()) return monomial<P>(ctx, x, keep, n);
  // the recurrence divides by the lowest cell: one left zero by another road
  // takes the products instead
  if (!recurrence_pays(p.getlen(), n) || zlk_iszero(*p.getarray())) return polr_power_ui_coef<P>(ctx, x, keep, n);
  P r;
  r.setempty();
  int hi;
  try {
    if (order_of(ctx, p.getvar(), hi)) polrd_powertr_ui(r, p, n, hi);
    else polrd_power_ui(r, p, n);
  } catch (...) {
    clear(r);  // its cells are live from the start: none is kept half-made
    throw;
  }
  if (!keep) annulcoef(x);
  return move2coef(r);
}

// The sparse exact entry; D is the dense twin of S.
namespace polr_power_detail {
// At most this many terms, and a span of at most twice the terms.
constexpr uint32_t kPowRecurrenceTerms = 32;
}  // namespace polr_power_detail
template <class S, class D>
coef polrs_power_ui_coef(t_cctx* ctx, coef* x, int keep, unsigned n) {
  using namespace polr_power_detail;
  if (!ctx) ctx = t_cctx::getLocalCctx();
  const S& p = coef2type<S>(*x);
  const uint32_t terms = p.gettotalterm();
  if (n < 2 || !p.getrootterm() || p.ismonomial() || terms > kPowRecurrenceTerms || !fits(p, n))
    return polr_power_ui_coef<S>(ctx, x, keep, n);
  const int64_t span = (int64_t)p.gettermedegreemax()->deg - p.getdegreemin() + 1;
  if (span > 2 * (int64_t)terms || !recurrence_pays(span, n))
    return polr_power_ui_coef<S>(ctx, x, keep, n);
  D d;
  polrsimm_creutoplein(d, p);
  if (!d.getlen()) return dropped(x, keep);  // the span was refused
  if (!keep) annulcoef(x);
  coef dc = move2coef(d);
  coef r = polrd_power_ui_coef<D>(ctx, &dc, 0, n);
  if (r.flag != D::kind) return r;
  S out;
  try {
    polrsimm_pleintocreu(out, coef2type<D>(r));
  } catch (...) {
    annulcoef(&r);  // the whole power, when memory runs out in its sparse copy
    throw;
  }
  annulcoef(&r);
  return move2coef(out);
}
