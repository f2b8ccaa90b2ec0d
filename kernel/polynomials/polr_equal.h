// Exact equality of numeric polynomials, dense with dense and sparse with
// sparse, of one number kind or of two related ones. Operands in normal form
// (no zero end cell, no zero node) are equal exactly when they have the same
// variable, the same degrees and equal numbers. No tolerance: a NaN equals
// nothing, itself included.
#pragma once
#include <type_traits>
#include "coef/bool_struct.h"
#include "coef/coef_reptypes.h"
#include "coef/coefutil.h"
#include "numbers/mp/mp.h"
#include "polynomials/polr_monomial.h"
#include "polynomials/polrd.h"
#include "polynomials/polrs.h"
#include "series/recpoly/recpoly.h"

namespace polr_equal_detail {
// A number seen as its real and imaginary parts; a real type has no imaginary
// part (null), which must then be zero on the other side.
inline const double& re(const double& x) { return x; }
inline const double& re(const complexe& x) { return x.re; }
inline const double& re(const zquad& x) { return x.re; }
inline const __mpz_struct* re(const __mpz_struct* x) { return x; }
inline const __mpz_struct* re(const t_zintmp& x) { return x.re; }
inline const __mpq_struct* re(const __mpq_struct* x) { return x; }
inline const __mpq_struct* re(const t_zratmp& x) { return x.re; }
inline const __mpfr_struct* re(const __mpfr_struct* x) { return x; }
inline const __mpfr_struct* re(const __mpc_struct* x) { return mpc_realref(x); }
inline const double* im(const double&) { return nullptr; }
inline const double* im(const complexe& x) { return &x.im; }
inline const double* im(const zquad& x) { return &x.im; }
inline const __mpz_struct* im(const __mpz_struct*) { return nullptr; }
inline const __mpz_struct* im(const t_zintmp& x) { return x.im; }
inline const __mpq_struct* im(const __mpq_struct*) { return nullptr; }
inline const __mpq_struct* im(const t_zratmp& x) { return x.im; }
inline const __mpfr_struct* im(const __mpfr_struct*) { return nullptr; }
inline const __mpfr_struct* im(const __mpc_struct* x) { return mpc_imagref(x); }

inline bool parteq(double a, double b) { return a == b; }
template <class A, class B>
inline bool parteq(const A& a, const B& b) {
  return cmpeq(a, b);
}
inline bool partzero(const double* x) { return *x == 0.0; }
inline bool partzero(const __mpz_struct* x) { return mpz_sgn(x) == 0; }
inline bool partzero(const __mpq_struct* x) { return mpq_sgn(x) == 0; }
inline bool partzero(const __mpfr_struct* x) { return mpfr_zero_p(x) != 0; }
inline double partval(const double* x) { return *x; }
template <class T>
inline const T* partval(const T* x) {
  return x;
}
template <class A, class B>
inline bool imageq(const A* a, const B* b) {
  if (!a) return !b || partzero(b);
  if (!b) return partzero(a);
  return parteq(partval(a), partval(b));
}

template <class A, class B>
inline bool eq(const A& a, const B& b) {
  return parteq(re(a), re(b)) && imageq(im(a), im(b));
}
inline bool eq(const t_dbiasinterval& a, const t_dbiasinterval& b) { return a.inf == b.inf && a.sup == b.sup; }
}  // namespace polr_equal_detail

// Rejected on the range before any cell is read.
template <class PA, class TA, class AA, class PB, class TB, class AB>
bool polrd_cmp_egal(const t_polrd_base<PA, TA, AA>& a, const t_polrd_base<PB, TB, AB>& b) {
  if (a.getdegreemin() != b.getdegreemin() || a.getdegreemax() != b.getdegreemax() || a.getvar() != b.getvar())
    return false;
  auto j = b.getiter();
  for (auto i = a.getiter(); i.end(); i.next(), j.next())
    if (!polr_equal_detail::eq(*i.getcoef(), *j.getcoef())) return false;
  return true;
}
// The dense series polynomial: its cells by the coefficient equality, which
// recurses into nested polynomials.
inline bool polrd_cmp_egal(const polplein& a, const polplein& b) {
  if (a.getdegreemin() != b.getdegreemin() || a.getdegreemax() != b.getdegreemax() || a.getvar() != b.getvar())
    return false;
  for (int64_t i = 0, n = a.getlen(); i < n; ++i)
    if (!egal_t_coef(a.cells[i], b.cells[i])) return false;
  return true;
}
template <class PA, class CA, class TA, class AA, class PB, class CB, class TB, class AB>
bool polrs_cmp_egal(const t_polrs_base<PA, CA, TA, AA>& a, const t_polrs_base<PB, CB, TB, AB>& b) {
  if (a.getvar() != b.getvar()) return false;
  const TA* s = a.getrootterm();
  const TB* t = b.getrootterm();
  for (; s && t; s = s->next, t = t->next)
    if (s->deg != t->deg || !polr_equal_detail::eq(s->c, t->c)) return false;
  return !s && !t;
}

template <class A, class B>
int polrd_cmp_egal_coef(const coef* a, const coef* b) {
  return polrd_cmp_egal(coef2type<A>(*a), coef2type<B>(*b));
}
template <class A, class B>
int polrs_cmp_egal_coef(const coef* a, const coef* b) {
  return polrs_cmp_egal(coef2type<A>(*a), coef2type<B>(*b));
}

// A numeric polynomial of class P and the series polynomial of its storage
// form (dense: polplein, sparse: polynome), in both orders: the numeric one,
// made a series polynomial, is compared through the table.
template <class P>
int polrimm_cmp_egal_polrgen_coef(const coef* a, const coef* b) {
  coef s;
  polr_convert_to_coef(s, coef2type<P>(*a));
  const int r = egal_t_coef(s, *b);
  annulcoef(&s);
  return r;
}
template <class P>
int polrgen_cmp_egal_polrimm_coef(const coef* a, const coef* b) {
  return polrimm_cmp_egal_polrgen_coef<P>(b, a);
}
