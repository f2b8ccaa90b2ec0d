// Complex conjugate of a numeric polynomial: every coefficient conjugated and
// the variable replaced by its conjugate. A variable that stands for the
// complex exponential of an angle and has no registered conjugate is its own
// inverse under conjugation: the degrees change sign instead.
#pragma once
#include <utility>
#include "numbers/mp/mp.h"
#include "numbers/machine/machine.h"
#include "numbers/complex/complex.h"
#include "polynomials/polr_bridge.h"
#include "polynomials/polr_content.h"
#include "runtime/objects/objects.h"

namespace polr_conj_detail {
inline void conj_inplace(double&) {}
inline void conj_inplace(t_dbiasinterval&) {}
inline void conj_inplace(__mpz_struct*) {}
inline void conj_inplace(__mpq_struct*) {}
inline void conj_inplace(__mpfr_struct*) {}
inline void conj_inplace(complexe& z) { z.im = -z.im; }
inline void conj_inplace(zquad& z) { z.im = -z.im; }
inline void conj_inplace(__mpc_struct* z) { mpc_conj(z, z, MPC_RNDNN); }
inline void conj_inplace(t_zintmp& z) { mpz_neg(z.im, z.im); }
inline void conj_inplace(t_zratmp& z) { mpq_neg(z.im, z.im); }

// Conjugation keeps the variable's name (replaced by its conjugate) unless it
// is an exponential without a registered conjugate.
inline bool keepsdegrees(const t_variable* v) {
  return v->getconj() || v->gettype() == t_variable::ekind_plain || v->gettype() == t_variable::ekind_linked;
}
}  // namespace polr_conj_detail

// keep non-zero: p is left as it was; zero: p's storage is taken and p left empty.
template <class P>
inline P polrd_conj(P& p, int keep) {
  P r;
  move_or_copy(r, p, keep);
  t_variable* v = r.getvar();
  if (!v) return r;
  const int lo = r.getdegreemin(), hi = r.getdegreemax();
  if (polr_conj_detail::keepsdegrees(v)) {
    r.setvar(donne_conjugue_variable(v));
    for (auto it = r.getiter(); it.end(); it.next()) polr_conj_detail::conj_inplace(*it.getcoef());
    return r;
  }
  // cell i holds degree -(hi - i + lo) afterwards: the array reversed
  auto* a = r.getarray();
  const int64_t n = (int64_t)hi - lo + 1;
  for (int64_t i = 0, j = n - 1; i < j; ++i, --j) {
    std::swap(a[i], a[j]);
    polr_conj_detail::conj_inplace(a[i]);
    polr_conj_detail::conj_inplace(a[j]);
  }
  if (n % 2) polr_conj_detail::conj_inplace(a[n / 2]);
  r.setdegreemin(-hi);
  r.setdegreemax(-lo);
  return r;
}
template <class P>
inline P polrs_conj(P& p, int keep) {
  P r;
  move_or_copy(r, p, keep);
  t_variable* v = r.getvar();
  if (!v || !r.getrootterm()) return r;
  if (polr_conj_detail::keepsdegrees(v)) {
    r.setvar(donne_conjugue_variable(v));
    for (auto* t = r.getrootterm(); t; t = t->next) polr_conj_detail::conj_inplace(t->c);
    return r;
  }
  const int lowest = r.getrootterm()->deg;
  r.reverseordernodes();
  for (auto* t = r.getrootterm(); t; t = t->next) {
    t->deg = -t->deg;
    polr_conj_detail::conj_inplace(t->c);
  }
  r.setdegreemax(-lowest);
  return r;
}

// The conj slots: the cell's polynomial conjugated into a new coefficient; a
// handed-over cell (keep 0) is left as the zero kind.
template <class P>
inline coef polrd_conj_coef(t_cctx*, coef* c, int keep) {
  P r = polrd_conj(coef2type<P>(*c), keep);
  if (!keep) c->flag = BH_ZERO;
  return move2coef(r);
}
template <class P>
inline coef polrs_conj_coef(t_cctx*, coef* c, int keep) {
  P r = polrs_conj(coef2type<P>(*c), keep);
  if (!keep) c->flag = BH_ZERO;
  return move2coef(r);
}
