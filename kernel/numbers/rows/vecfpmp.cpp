/*
 * Copies and negates arrays of MPFR and MPC numbers, and adds schoolbook polynomial products of
 * them into a live destination. The public functions are thin shells: copies and negations pass a
 * one-element lambda to each, and products go to fmacc for contiguous records or pfmacc for arrays
 * of pointers. Results round to nearest at the precision the destination already has, which none
 * of the loops changes.
 */
#include "numbers/rows/vecfpmp.h"
#include "numbers/mpfr/fpmpcoef.h"
#include "numbers/mp/mp_fmacc.h"
#include "runtime/objects/objects.h"

void fpmp_coef2fpmp(const coef& c, __mpfr_struct* r) {
  // The precision comes from the calling thread's context. Since mpfr_init2 allocates, r must not
  // be initialised yet, and the caller has to clear it.
  mpfr_init2(r, (mpfr_prec_t)t_cctx::getLocalCctx()->getMpfrBitPrecision());
  coef2data(r, c);
}

namespace {
template <class T, class F>
int each(T* dst, const T* src, int n, F f) {
  for (int i = 0; i < n; ++i) f(&dst[i], &src[i]);
  // A negative n runs no iteration and is reported as 0.
  return n < 0 ? 0 : n;
}
// Rows go in ascending i, so each cell takes its products in that order; as every step rounds,
// swapping the loops could change the last bits.
template <class T>
void fmacc(T* r, const T* a, int na, const T* b, int nb) {
  for (int i = 0; i < na; ++i)
    for (int j = 0; j < nb; ++j) fminc(&r[i + j], &a[i], &b[j]);
}
template <class T>
void pfmacc(T* const* r, T* const* a, int na, T* const* b, int nb) {
  for (int i = 0; i < na; ++i)
    for (int j = 0; j < nb; ++j) fminc(r[i + j], a[i], b[j]);
}
}  // namespace

int vfpmp_copy(__mpfr_struct* dst, const __mpfr_struct* src, int n) {
  return each(dst, src, n, [](__mpfr_struct* d, const __mpfr_struct* s) { mpfr_set(d, s, MPFR_RNDN); });
}
int vfpmp_neg(__mpfr_struct* dst, const __mpfr_struct* src, int n) {
  return each(dst, src, n, [](__mpfr_struct* d, const __mpfr_struct* s) { mpfr_neg(d, s, MPFR_RNDN); });
}
int vzfpmp_copy(__mpc_struct* dst, const __mpc_struct* src, int n) {
  return each(dst, src, n, [](__mpc_struct* d, const __mpc_struct* s) { mpc_set(d, s, MPC_RNDNN); });
}
int vzfpmp_neg(__mpc_struct* dst, const __mpc_struct* src, int n) {
  return each(dst, src, n, [](__mpc_struct* d, const __mpc_struct* s) { mpc_neg(d, s, MPC_RNDNN); });
}

void vfmaccnotr(__mpfr_struct* r, const __mpfr_struct* a, int na, const __mpfr_struct* b, int nb) {
  fmacc(r, a, na, b, nb);
}
void pvfmaccnotr(__mpfr_struct* const* r, __mpfr_struct* const* a, int na, __mpfr_struct* const* b, int nb) {
  pfmacc(r, a, na, b, nb);
}
void vfmaccnotr(__mpc_struct* r, const __mpc_struct* a, int na, const __mpc_struct* b, int nb) {
  fmacc(r, a, na, b, nb);
}
void pvfmaccnotr(__mpc_struct* const* r, __mpc_struct* const* a, int na, __mpc_struct* const* b, int nb) {
  pfmacc(r, a, na, b, nb);
}
