// Real powers of dense numeric polynomials: the base to an exponent of number
// kind K that the integer powers do not take (a real, rational or MPFR value,
// or an integer that is negative or too large). A monomial gives its one term;
// a natural exponent the complete power; any other the power series cut at
// the variable's truncation, by J. C. P. Miller's recurrence from
// base * r' = E * base' * r, run in the result's number type.
//
// The lowest degree of the result is dmin * E: an exact exponent (GMP integer
// or rational) is tested exactly, a floating one in double, as the value the
// user sees. Not integral: run-time error 175; a series of a variable the
// truncation leaves alone: error 172 naming it. Zero end cells of the base are
// trimmed first: an empty base gives zero, or error 302 for a negative
// exponent. Every failure gives the zero coefficient; the base handed over is
// released on every path.
#pragma once
#include <climits>
#include <cmath>
#include <complex>
#include <cstdint>
#include <gmp.h>
#include <mpc.h>
#include <mpfr.h>
#include <type_traits>
#include "blocks/core/core.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "numbers/machine/machine.h"
#include "numbers/functions/functions.h"
#include "numbers/mp/mp.h"
#include "polynomials/polr_add.h"
#include "polynomials/polr_bridge.h"
#include "polynomials/polr_content.h"
#include "polynomials/polr_convert.h"
#include "polynomials/polr_exp.h"
#include "polynomials/polrd.h"
#include "polynomials/polrs.h"
#include "polynomials/polrd_fmacc.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "series/trunc/trunc.h"

// ---- numbers of the result's type ----
inline void polr_setint(double& r, long v) { r = (double)v; }
inline void polr_setint(t_dbiasinterval& r, long v) { r = t_dbiasinterval{(double)v, (double)v}; }
inline void polr_setint(complexe& r, long v) { r = complexe{(double)v, 0}; }
inline void polr_setint(zquad& r, long v) { r = zquad{(double)v, 0}; }
inline void polr_setint(__mpq_struct* r, long v) { mpq_set_si(r, v, 1); }
inline void polr_setint(t_zratmp& r, long v) { mpq_set_si(r.re, v, 1), mpq_set_si(r.im, 0, 1); }
inline void polr_setint(__mpfr_struct* r, long v) { mpfr_set_si(r, v, MPFR_RNDN); }
inline void polr_setint(__mpc_struct* r, long v) { mpc_set_si(r, v, MPC_RNDNN); }
inline std::complex<double> polr_cx(const complexe& x) { return {x.re, x.im}; }
inline std::complex<double> polr_cx(const zquad& x) { return {x.re, x.im}; }
inline void polr_divelem(double& r, const double& x) { r /= x; }
inline void polr_divelem(t_dbiasinterval& r, const t_dbiasinterval& x) { div(r, r, x); }
inline void polr_divelem(complexe& r, const complexe& x) {
  const std::complex<double> q = polr_cx(r) / polr_cx(x);
  r = complexe{q.real(), q.imag()};
}
inline void polr_divelem(zquad& r, const zquad& x) {
  const std::complex<double> q = polr_cx(r) / polr_cx(x);
  r = zquad{q.real(), q.imag()};
}
inline void polr_divelem(__mpq_struct* r, const __mpq_struct* x) { mpq_div(r, r, x); }
inline void polr_divelem(t_zratmp& r, const t_zratmp& x) {
  // (a + bi)/(c + di) = ((ac + bd) + (bc - ad)i)/(c^2 + d^2)
  mpq_t n, t, re, im;
  mpq_inits(n, t, re, im, nullptr);
  mpq_mul(n, x.re, x.re), mpq_mul(t, x.im, x.im), mpq_add(n, n, t);
  mpq_mul(re, r.re, x.re), mpq_mul(t, r.im, x.im), mpq_add(re, re, t);
  mpq_mul(im, r.im, x.re), mpq_mul(t, r.re, x.im), mpq_sub(im, im, t);
  mpq_div(r.re, re, n), mpq_div(r.im, im, n);
  mpq_clears(n, t, re, im, nullptr);
}
inline void polr_divelem(__mpfr_struct* r, const __mpfr_struct* x) { mpfr_div(r, r, x, MPFR_RNDN); }
inline void polr_divelem(__mpc_struct* r, const __mpc_struct* x) { mpc_div(r, r, x, MPC_RNDNN); }

// ---- the exponent ----
// Its value in the result's number type (a real exponent as the real part),
// and c^E of the lowest coefficient.
inline void polr_setexpo(double& r, double e) { r = e; }
inline void polr_setexpo(t_dbiasinterval& r, const t_dbiasinterval& e) { r = e; }
inline void polr_setexpo(complexe& r, double e) { r = complexe{e, 0}; }
inline void polr_setexpo(zquad& r, double e) { r = zquad{e, 0}; }
inline void polr_setexpo(__mpfr_struct* r, const __mpfr_struct* e) { mpfr_set(r, e, MPFR_RNDN); }
inline void polr_setexpo(__mpc_struct* r, const __mpfr_struct* e) { mpc_set_fr(r, e, MPC_RNDNN); }
inline void polr_setexpo(__mpq_struct* r, const __mpz_struct* e) { mpq_set_z(r, e); }
inline void polr_setexpo(__mpq_struct* r, const __mpq_struct* e) { mpq_set(r, e); }
inline void polr_setexpo(t_zratmp& r, const __mpz_struct* e) { mpq_set_z(r.re, e), mpq_set_ui(r.im, 0, 1); }
template <class T>
  requires(std::is_same_v<T, double> || std::is_same_v<T, complexe> || std::is_same_v<T, zquad>)
inline void polr_setexpo(T& r, const __mpz_struct* e) {
  polr_setexpo(r, mpz_get_d(e));
}
template <class T>
  requires(std::is_same_v<T, double> || std::is_same_v<T, complexe> || std::is_same_v<T, zquad>)
inline void polr_setexpo(T& r, const __mpq_struct* e) {
  polr_setexpo(r, mpq_get_d(e));
}
inline void polr_powexpo(double& r, const double& c, double e) { r = std::pow(c, e); }
// the enclosure of c^e for every e in the interval
inline void polr_powexpo(t_dbiasinterval& r, const t_dbiasinterval& c, const t_dbiasinterval& e) {
  dBiasPowerI(&r, &c, &e);
}
template <class T>
  requires(std::is_same_v<T, complexe> || std::is_same_v<T, zquad>)
inline void polr_powexpo(T& r, const T& c, double e) {
  const double m = std::pow(std::abs(polr_cx(c)), e), t = e * std::arg(polr_cx(c));
  r = T{m * std::cos(t), m * std::sin(t)};
}
template <class T>
  requires(std::is_same_v<T, double> || std::is_same_v<T, complexe> || std::is_same_v<T, zquad>)
inline void polr_powexpo(T& r, const T& c, const __mpz_struct* e) {
  polr_powexpo(r, c, mpz_get_d(e));
}
template <class T>
  requires(std::is_same_v<T, double> || std::is_same_v<T, complexe> || std::is_same_v<T, zquad>)
inline void polr_powexpo(T& r, const T& c, const __mpq_struct* e) {
  polr_powexpo(r, c, mpq_get_d(e));
}
inline void polr_powexpo(__mpfr_struct* r, const __mpfr_struct* c, const __mpfr_struct* e) {
  mpfr_pow(r, c, e, MPFR_RNDN);
}
inline void polr_powexpo(__mpc_struct* r, const __mpc_struct* c, const __mpfr_struct* e) {
  mpc_pow_fr(r, c, e, MPC_RNDNN);
}
// Exact: the number layer's power, which refuses a zero base with E < 0 (302)
// and a power too large for memory (707) with r unchanged.
template <class T>
  requires(std::is_same_v<T, __mpq_struct[1]> || std::is_same_v<T, t_zratmp>)
inline void polr_powexpo(T& r, const T& c, const __mpz_struct* e) {
  (void)zlk_pow(r, c, e);
}
// A rational exponent meets an exact base only when c = 1.
inline void polr_powexpo(__mpq_struct* r, const __mpq_struct*, const __mpq_struct*) { mpq_set_ui(r, 1, 1); }

namespace polr_powreal_detail {
inline int expsign(double e) { return (e > 0) - (e < 0); }
inline int expsign(const __mpz_struct* e) { return mpz_sgn(e); }
inline int expsign(const __mpq_struct* e) { return mpq_sgn(e); }
inline int expsign(const __mpfr_struct* e) { return mpfr_sgn(e); }
inline int expsign(const t_dbiasinterval& e) { return (e.inf > 0) - (e.sup < 0); }
}  // namespace polr_powreal_detail

// res = base^E, E the exponent's value X (double, GMP integer or rational,
// MPFR). res owns nothing on entry; base is only read.
template <class R, class B, class X>
void polrdimm_power_real(R& res, const B& base, const X& e) {
  using namespace polr_powreal_detail;
  typedef typename R::elem_t T;
  res.setempty();
  t_cctx* ctx = t_cctx::getLocalCctx();
  R h;
  if constexpr (std::is_same_v<R, B>) copy(h, base);
  else move_or_copy(h, const_cast<B&>(base), 1);
  h.remove0();
  if (!h.getlen()) {
    if (expsign(e) < 0) zlk_runerror(ctx, 302);
    return;
  }
  const int dmin = h.getdegreemin(), dmax = h.getdegreemax();
  t_variable* x = h.getvar();
  int lo = 0, hi = 0;
  const bool nat = exponent_isnatural(e);
  if (dmin != dmax && !nat && !ctx->isTruncatedVariable(x)) {
    runerror_nottruncated(ctx, x);
    clear(h);
    return;
  }
  if (!exponent_times(dmin, e, lo)) {
    zlk_runerror(ctx, 175);
    clear(h);
    return;
  }
  if (dmin == dmax) {
    hi = lo;
  } else if (nat) {
    if (!exponent_times(dmax, e, hi)) {
      zlk_runerror(ctx, 705);
      clear(h);
      return;
    }
  } else {
    hi = ctx->getTroncwork()->getnivh(x);
    if (lo > hi) {
      clear(h);
      return;
    }
  }
  res.init_set0(x, lo, hi);
  T* r = res.getarray();
  const T* a = h.getarray();
  polr_powexpo(r[0], a[0], e);
  T E, S, f, p;
  polr_zero(E), polr_zero(S), polr_zero(f), polr_zero(p);
  polr_setexpo(E, e);
  t_polr_roundkeep<std::remove_all_extents_t<T>> round;
  for (int k = 1; k <= hi - lo; ++k) {
    polr_setint(S, 0);
    for (int j = dmin + 1; j <= std::min(dmin + k, dmax); ++j) {
      polr_setint(f, 1);
      add(f, f, E);
      polr_mulint(f, j);
      polr_setint(p, -(dmin + lo + k));
      add(f, f, p);
      mul(p, a[j - dmin], r[k - (j - dmin)]);
      fminc(S, f, p);
    }
    clear(r[k]);
    polr_copyelem(r[k], S);
    polr_setint(f, k);
    mul(f, f, a[0]);
    polr_divelem(r[k], f);
  }
  clear(E), clear(S), clear(f), clear(p);
  clear(h);
}

// The table entry of base class B, result class R and exponent kind K; with
// exact, the classes of a GMP base under a rational exponent: exact rationals
// when the lowest coefficient is 1, doubles otherwise.
template <class B, class R, int K>
coef polrdimm_power_real_coef(coef* a, int keep, const coef* e) {
  typedef t_hcoef_cst<K> N;
  auto& x = polr_add_detail::cstval(coef2type<N>(*const_cast<coef*>(e)));
  R r;
  polrdimm_power_real(r, coef2type<B>(*a), x);
  if (!keep) annulcoef(a);
  return move2coef(r);
}
template <class B>
coef polrdgmp_power_real_coef(coef* a, int keep, const coef* e) {
  const B& b = coef2type<B>(*a);
  if (b.getlen() && cmpeq1(*const_cast<B&>(b).getcoef(b.getdegreemin())))
    return polrdimm_power_real_coef<B, t_polrdratmp, BH_RATMP>(a, keep, e);
  return polrdimm_power_real_coef<B, t_polrddbl, BH_RATMP>(a, keep, e);
}

// A sparse base of class B (dense twin BD) into the sparse class R (dense twin
// RD): the same recurrence on the dense form, the zero cells dropped after.
template <class B, class BD, class R, class RD, int K>
coef polrsimm_power_real_coef(coef* a, int keep, const coef* e) {
  typedef t_hcoef_cst<K> N;
  auto& x = polr_add_detail::cstval(coef2type<N>(*const_cast<coef*>(e)));
  BD d;
  polrsimm_creutoplein(d, coef2type<B>(*a));
  if (zlk_errorflag()) {
    if (!keep) annulcoef(a);
    return coef_zero();
  }
  RD rd;
  polrdimm_power_real(rd, d, x);
  clear(d);
  R r;
  r.setempty();
  if (rd.getlen()) polrsimm_pleintocreu(r, rd);
  clear(rd);
  if (!keep) annulcoef(a);
  return move2coef(r);
}

// The pairs of the real-power row the dense kinds fill: a complex base takes
// the real exponents of its real partner; the complex rationals and the
// intervals keep the table's default, as does a double base with a rational
// exponent.
inline void zlk_polrd_vtable_init_power_real() {
  auto* t = g_zlk_coef_vtable;
  t[BH_POLRDDBL].power_real[BH_DBL] = &polrdimm_power_real_coef<t_polrddbl, t_polrddbl, BH_DBL>;
  t[BH_POLRDDBL].power_real[BH_INTMP] = &polrdimm_power_real_coef<t_polrddbl, t_polrddbl, BH_INTMP>;
  t[BH_POLRDZDBL].power_real[BH_DBL] = &polrdimm_power_real_coef<t_polrdzdbl, t_polrdzdbl, BH_DBL>;
  t[BH_POLRDZDBL].power_real[BH_RATMP] = &polrdimm_power_real_coef<t_polrdzdbl, t_polrdzdbl, BH_RATMP>;
  t[BH_POLRDZDBL].power_real[BH_INTMP] = &polrdimm_power_real_coef<t_polrdzdbl, t_polrdzdbl, BH_INTMP>;
  t[BH_POLRDINTMP].power_real[BH_RATMP] = &polrdgmp_power_real_coef<t_polrdintmp>;
  t[BH_POLRDINTMP].power_real[BH_INTMP] = &polrdimm_power_real_coef<t_polrdintmp, t_polrdratmp, BH_INTMP>;
  t[BH_POLRDZINTMP].power_real[BH_INTMP] = &polrdimm_power_real_coef<t_polrdzintmp, t_polrdzratmp, BH_INTMP>;
  t[BH_POLRDFPMP].power_real[BH_FPMP] = &polrdimm_power_real_coef<t_polrdfpmp, t_polrdfpmp, BH_FPMP>;
  t[BH_POLRDZFPMP].power_real[BH_FPMP] = &polrdimm_power_real_coef<t_polrdzfpmp, t_polrdzfpmp, BH_FPMP>;
  t[BH_POLRDQUAD].power_real[BH_QUAD] = &polrdimm_power_real_coef<t_polrdquad, t_polrdquad, BH_QUAD>;
  t[BH_POLRDZQUAD].power_real[BH_QUAD] = &polrdimm_power_real_coef<t_polrdzquad, t_polrdzquad, BH_QUAD>;
  t[BH_POLRDRATMP].power_real[BH_RATMP] = &polrdgmp_power_real_coef<t_polrdratmp>;
  t[BH_POLRDRATMP].power_real[BH_INTMP] = &polrdimm_power_real_coef<t_polrdratmp, t_polrdratmp, BH_INTMP>;
  t[BH_POLRDINTDBL].power_real[BH_INTDBL] = &polrdimm_power_real_coef<t_polrdintdbl, t_polrdintdbl, BH_INTDBL>;
}

// The sparse kinds' pairs: the real kinds with their own exponent kind, the
// GMP integers exact in the rationals, a complex base with its real partner's.
inline void zlk_polrs_vtable_init_power_real() {
  auto* t = g_zlk_coef_vtable;
  t[BH_POLRSDBL].power_real[BH_DBL] = &polrsimm_power_real_coef<t_polrsdbl, t_polrddbl, t_polrsdbl, t_polrddbl, BH_DBL>;
  t[BH_POLRSZDBL].power_real[BH_DBL] =
      &polrsimm_power_real_coef<t_polrszdbl, t_polrdzdbl, t_polrszdbl, t_polrdzdbl, BH_DBL>;
  t[BH_POLRSINTMP].power_real[BH_INTMP] =
      &polrsimm_power_real_coef<t_polrsintmp, t_polrdintmp, t_polrsratmp, t_polrdratmp, BH_INTMP>;
  t[BH_POLRSZINTMP].power_real[BH_INTMP] =
      &polrsimm_power_real_coef<t_polrszintmp, t_polrdzintmp, t_polrszratmp, t_polrdzratmp, BH_INTMP>;
  t[BH_POLRSFPMP].power_real[BH_FPMP] =
      &polrsimm_power_real_coef<t_polrsfpmp, t_polrdfpmp, t_polrsfpmp, t_polrdfpmp, BH_FPMP>;
  t[BH_POLRSZFPMP].power_real[BH_FPMP] =
      &polrsimm_power_real_coef<t_polrszfpmp, t_polrdzfpmp, t_polrszfpmp, t_polrdzfpmp, BH_FPMP>;
  t[BH_POLRSQUAD].power_real[BH_QUAD] =
      &polrsimm_power_real_coef<t_polrsquad, t_polrdquad, t_polrsquad, t_polrdquad, BH_QUAD>;
  t[BH_POLRSZQUAD].power_real[BH_QUAD] =
      &polrsimm_power_real_coef<t_polrszquad, t_polrdzquad, t_polrszquad, t_polrdzquad, BH_QUAD>;
  t[BH_POLRSINTDBL].power_real[BH_INTDBL] =
      &polrsimm_power_real_coef<t_polrsintdbl, t_polrdintdbl, t_polrsintdbl, t_polrdintdbl, BH_INTDBL>;
}
