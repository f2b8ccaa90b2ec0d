// Conversions of numeric polynomials that keep the variable and the degrees:
// into another number kind (following the numeric mode), between the dense
// and the sparse form of one number kind, and the representation-mode slot
// that switches a polynomial coefficient between the two forms.
//
// Every MPFR or MPC value made here takes the calling thread's precision,
// except the dense-to-sparse copy, which keeps each cell's own. Doubles come
// from MPFR and MPC rounded to nearest and from GMP values truncated toward
// zero; double intervals enclose the value.
#pragma once
#include <cfenv>
#include <climits>
#include <cmath>
#include <type_traits>
#include "numbers/intervals/intervals.h"
#include "polynomials/polr_bridge.h"
#include "polynomials/polr_monomial.h"
#include "series/recpoly/recpoly.h"

namespace polr_convert_detail {
// inf + (sup - inf)/2 rounded upward.
inline double midpoint(const t_dbiasinterval& x) {
  const int old = std::fegetround();
  std::fesetround(FE_UPWARD);
  volatile double half = (x.sup - x.inf) / 2;
  volatile double m = x.inf + half;
  std::fesetround(old);
  return m;
}
inline t_dbiasinterval around(double d) { return {std::nextafter(d, -INFINITY), std::nextafter(d, INFINITY)}; }
}  // namespace polr_convert_detail

// ---- one number into a raw cell of another kind, made live ----
// (the numbers' own convert where it rounds as wanted)
// double and quad (both held as doubles), complex double and complex quad
inline void polr_convertelem(double& d, const double& s) { d = s; }
inline void polr_convertelem(complexe& d, const zquad& s) { d = complexe{s.re, s.im}; }
inline void polr_convertelem(zquad& d, const complexe& s) { d = zquad{s.re, s.im}; }
inline void polr_convertelem(t_dbiasinterval& d, const double& s) { d = {s, s}; }
inline void polr_convertelem(__mpfr_struct* d, const double& s) {
  allocate(d);
  convert(d, s);
}
// MPFR
inline void polr_convertelem(double& d, const __mpfr_struct* s) { convert(d, s); }
inline void polr_convertelem(t_dbiasinterval& d, const __mpfr_struct* s) {
  d = {mpfr_get_d(s, MPFR_RNDD), mpfr_get_d(s, MPFR_RNDU)};
}
// GMP integers and rationals
inline void polr_convertelem(double& d, const __mpz_struct* s) { convert(d, s); }
inline void polr_convertelem(double& d, const __mpq_struct* s) { convert(d, s); }
inline void polr_convertelem(__mpfr_struct* d, const __mpz_struct* s) {
  allocate(d);
  convert(d, s);
}
inline void polr_convertelem(__mpfr_struct* d, const __mpq_struct* s) {
  allocate(d);
  convert(d, s);
}
// [d, d] when the integer is the double d, else widened toward the integer
// (one step each way beyond 64 bits).
inline void polr_convertelem(t_dbiasinterval& d, const __mpz_struct* s) {
  if (mpz_fits_slong_p(s)) {
    convert(d, (long long)mpz_get_si(s));
    return;
  }
  d = polr_convert_detail::around(mpz_get_d(s));
}
// [q, q] when the rational is a double, else the doubles just below and above.
inline void polr_convertelem(t_dbiasinterval& d, const __mpq_struct* s) {
  mpfr_t v;
  mpfr_init2(v, 53);
  const int dir = mpfr_set_q(v, s, MPFR_RNDN);
  const double n = mpfr_get_d(v, MPFR_RNDN);
  mpfr_clear(v);
  if (dir == 0) d = {n, n};
  else if (dir > 0) d = {std::nextafter(n, -INFINITY), n};
  else d = {n, std::nextafter(n, INFINITY)};
}
// double intervals by their midpoints
inline void polr_convertelem(double& d, const t_dbiasinterval& s) { d = polr_convert_detail::midpoint(s); }
inline void polr_convertelem(__mpfr_struct* d, const t_dbiasinterval& s) {
  polr_convertelem(d, polr_convert_detail::midpoint(s));
}
// complex kinds, part by part
inline void polr_convertelem(__mpc_struct* d, const complexe& s) {
  allocate(d);
  assign(d, s);
}
inline void polr_convertelem(__mpc_struct* d, const zquad& s) { polr_convertelem(d, complexe{s.re, s.im}); }
inline void polr_convertelem(complexe& d, const __mpc_struct* s) { convert(d, s); }
inline void polr_convertelem(zquad& d, const __mpc_struct* s) { convert(d, s); }
inline void polr_convertelem(complexe& d, const t_zintmp& s) { convert(d, s); }
inline void polr_convertelem(zquad& d, const t_zintmp& s) { d = zquad{mpz_get_d(s.re), mpz_get_d(s.im)}; }
inline void polr_convertelem(__mpc_struct* d, const t_zintmp& s) {
  allocate(d);
  convert(d, s);
}
inline void polr_convertelem(complexe& d, const t_zratmp& s) { convert(d, s); }
inline void polr_convertelem(zquad& d, const t_zratmp& s) { d = zquad{mpq_get_d(s.re), mpq_get_d(s.im)}; }
inline void polr_convertelem(__mpc_struct* d, const t_zratmp& s) {
  allocate(d);
  convert(d, s);
}

// ---- numeric-mode conversion: src into an unset dest of another number
// kind; the same variable and degrees, no coefficient dropped ----
template <class To, class From>
inline void polrdimm_convertmodenum(To& dest, const From& src) {
  copy_nocontent(dest, src);
  if constexpr (requires { src.getarray(); }) {
    auto d = dest.getiter();
    for (auto s = src.getiter(); s.end(); s.next(), d.next()) polr_convertelem(*d.getcoef(), *s.getcoef());
  } else {
    auto* d = dest.getrootterm();
    for (auto* s = src.getrootterm(); s; s = s->next, d = d->next) polr_convertelem(d->c, s->c);
  }
}
// In place: the cell's polynomial replaced by its conversion, normalised (it
// may become a number, zero or the real twin).
template <class From, class To>
inline void polrdimm_convertmodenum_coef(coef* c) {
  To t;
  polrdimm_convertmodenum(t, coef2type<From>(static_cast<const coef&>(*c)));
  polr_deletecoef<From>(c);
  *c = move2coef(t);
}
template <class From, class To>
inline coef polrdimm_convertmodenumcopy_coef(coef c) {
  To t;
  polrdimm_convertmodenum(t, coef2type<From>(static_cast<const coef&>(c)));
  return move2coef(t);
}

// ---- the dense and the sparse form of one number kind; src is not changed ----
// A value written into a live cell, at the cell's precision.
template <class T>
inline void polr_assignelem(T& d, const T& s) {
  if constexpr (std::is_same_v<T, __mpz_struct[1]>) mpz_set(d, s);
  else if constexpr (std::is_same_v<T, __mpq_struct[1]>) mpq_set(d, s);
  else if constexpr (std::is_same_v<T, __mpfr_struct[1]>) mpfr_set(d, s, MPFR_RNDN);
  else if constexpr (std::is_same_v<T, __mpc_struct[1]>) mpc_set(d, s, MPC_RNDNN);
  else if constexpr (std::is_same_v<T, t_zintmp>) {
    mpz_set(d.re, s.re);
    mpz_set(d.im, s.im);
  } else if constexpr (std::is_same_v<T, t_zratmp>) {
    mpq_set(d.re, s.re);
    mpq_set(d.im, s.im);
  } else {
    d = s;
  }
}
// Sparse to dense over the first to the last term (src has a term), zero
// cells between them; MPFR and MPC cells at the thread's precision. A span
// that cannot be had is run-time error 375 (or 705) and leaves dest empty.
template <class D, class S>
inline void polrsimm_creutoplein(D& dest, const S& src) {
  const int lo = src.getrootterm()->deg, hi = src.gettermedegreemax()->deg;
  if (!zlk_densespan_fits(lo, hi, sizeof(typename D::elem_t))) return dest.setempty();
  dest.init_set0(src.getvar(), lo, hi);
  for (auto* s = src.getrootterm(); s; s = s->next) polr_assignelem(*dest.getcoef(s->deg), s->c);
}
// Dense to sparse: a node per non-zero cell (a NaN is not zero), each a copy
// at the cell's own precision; the highest degree stays the source's.
template <class S, class D>
inline void polrsimm_pleintocreu(S& dest, const D& src) {
  dest.init_set(src.getvar(), src.getdegreemax(), 0);
  typename S::node_t* last = nullptr;
  uint32_t n = 0;
  for (auto it = src.getiter(); it.end(); it.next()) {
    if (zlk_iszero(*it.getcoef())) continue;
    bool found;
    typename S::node_t* before = last;
    try {
      last = polrs_term_resize(dest.getprootterm(), it.getdegree(), last, found);
    } catch (...) {
      // memory ran out for the node: the terms made before it go
      dest.settotalterm(n);
      clear(dest);
      throw;
    }
    try {
      polr_copyelem(last->c, *it.getcoef());
    } catch (...) {
      // memory ran out: the new node, whose number was never made, goes
      // unlinked, and the terms made before it with it
      *(before ? &before->next : dest.getprootterm()) = nullptr;
      S::node_t::allocator_t::free(last);
      dest.settotalterm(n);
      clear(dest);
      throw;
    }
    ++n;
  }
  dest.settotalterm(n);
}
// The result of a copy slot into the other form: in POLPV and POLYV the
// numeric polynomial itself, in the other modes the series polynomial of that
// form. Takes t over.
template <class T>
inline coef polr_slotresult(T& t) {
  const int mode = t_cctx::getLocalCctx()->getMode();
  if (mode == 5 || mode == 6) return move2coef(t);
  coef r = coef_zero();
  try {
    polr_convert_to_coef(r, t);
  } catch (...) {
    clear(t);  // taken over: it goes with the refusal (error 436)
    throw;
  }
  clear(t);
  return r;
}
template <class S, class D>
inline coef polrsimm_creutoplein_coef(coef c) {
  D t;
  polrsimm_creutoplein(t, coef2type<S>(static_cast<const coef&>(c)));
  return polr_slotresult(t);
}
template <class D, class S>
inline coef polrsimm_pleintocreu_coef(coef c) {
  S t;
  polrsimm_pleintocreu(t, coef2type<D>(static_cast<const coef&>(c)));
  return polr_slotresult(t);
}

// The modeconvert slots: a dense coefficient becomes sparse outside POLP,
// POLH and POLPV; a sparse one dense outside POLY and POLYV. A converted cell
// is the running operation's own (keep 0).
void polrdimm_modeconvert_coef(coef* c, int& keep, int mode);
void polrsimm_modeconvert_coef(coef* c, int& keep, int mode);

// An MPFR interval made live at a precision (both bounds NaN until written).
inline void allocate_prec(t_intfpmp& x, int bits) {
  mpfr_init2(x.inf, bits);
  mpfr_init2(x.sup, bits);
}
inline void allocate_prec(t_intfpmp& x, const t_intfpmp& model) { allocate_prec(x, (int)mpfr_get_prec(model.inf)); }

// The numeric-mode slots of a polynomial kind: the in-place and the copying
// conversion into numeric mode `mode` (0..7). False where the kind keeps the
// table's default for that mode (refused with run-time error 516).
struct t_polr_modenum_slots {
  void (*inplace)(coef*);
  coef (*copy)(coef);
};
bool polr_convertmodenum_slots(int kind, int mode, t_polr_modenum_slots& out);
