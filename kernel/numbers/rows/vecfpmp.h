// Flat loops over arrays of MPFR and MPC records, for the numerical vectors and
// the multiply-accumulate kernels of the numeric polynomials. The destination
// comes first and is live (initialised); a count of 0 or less does nothing.
// The product-accumulate members need a destination distinct from the operands.
#pragma once
#include <mpc.h>
#include <mpfr.h>
#include "runtime/records/records.h"

// Initialises r at the context precision and sets it from c (kind FPMP, or the
// zero kind for 0).
void fpmp_coef2fpmp(const coef& c, __mpfr_struct* r);

// dst[i] = src[i] rounded to dst's precision; returns n.
int vfpmp_copy(__mpfr_struct* dst, const __mpfr_struct* src, int n);
// dst[i] = -src[i] rounded to dst's precision; returns n.
int vfpmp_neg(__mpfr_struct* dst, const __mpfr_struct* src, int n);
int vzfpmp_copy(__mpc_struct* dst, const __mpc_struct* src, int n);
int vzfpmp_neg(__mpc_struct* dst, const __mpc_struct* src, int n);

// Schoolbook product added into r: for i < na (outer) and j < nb,
// r[i + j] += a[i] b[j], each step one fused multiply-accumulate; the p forms
// work on arrays of pointers to the records.
void vfmaccnotr(__mpfr_struct* r, const __mpfr_struct* a, int na, const __mpfr_struct* b, int nb);
void pvfmaccnotr(__mpfr_struct* const* r, __mpfr_struct* const* a, int na, __mpfr_struct* const* b, int nb);
void vfmaccnotr(__mpc_struct* r, const __mpc_struct* a, int na, const __mpc_struct* b, int nb);
void pvfmaccnotr(__mpc_struct* const* r, __mpc_struct* const* a, int na, __mpc_struct* const* b, int nb);
