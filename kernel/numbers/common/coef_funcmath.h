// The usual functions of one coefficient of any kind (two for atan2 and the
// remainder): the value at zero in the current numeric mode, the machine kinds
// computed here, every other kind through its entry of the operation table.
// The flag after each operand is a hand-over flag: non-zero, the caller gives
// the operand up and it is consumed; zero, it is only read. Results are new,
// normalised coefficients owned by the caller; a refused call reports its
// numbered run-time error and gives the zero coefficient.
#pragma once
#include "runtime/records/records.h"

class t_cctx;

coef coef_tan(t_cctx* ctx, coef x, int handover);
coef coef_acos(t_cctx* ctx, coef x, int handover);
coef coef_asin(t_cctx* ctx, coef x, int handover);
coef coef_atan(t_cctx* ctx, coef x, int handover);
coef coef_cosh(t_cctx* ctx, coef x, int handover);
coef coef_sinh(t_cctx* ctx, coef x, int handover);
coef coef_tanh(t_cctx* ctx, coef x, int handover);
coef coef_log(t_cctx* ctx, coef x, int handover);
coef coef_log10(t_cctx* ctx, coef x, int handover);
// A negative real gives the complex root; series-like kinds take the power 1/2.
coef coef_sqrt(t_cctx* ctx, coef x, int handover);
coef coef_atan2(coef y, int handovery, coef x, int handoverx);

// Modulus, argument, conjugate, parts, interval bounds, numerator, denominator.
coef coef_abs(t_cctx* ctx, coef x, int handover);
coef coef_angle(t_cctx* ctx, coef x, int handover);
coef coef_conj(t_cctx* ctx, coef x, int handover);
// The typed conjugate of a whole coefficient, in the calling thread's context:
// src's storage is handed over, so it is meant for dst and src the same cell.
void conj(coef& dst, const coef& src);
coef coef_real(t_cctx* ctx, coef x, int handover);
coef coef_imag(t_cctx* ctx, coef x, int handover);
coef coef_inf(coef x, int handover);
coef coef_sup(coef x, int handover);
coef coef_numer(coef x, int handover);
coef coef_denom(coef x, int handover);

// Error functions, sign (intervals give enclosures), floor and nearest integer.
coef coef_erf(t_cctx* ctx, coef x, int handover);
coef coef_erfc(t_cctx* ctx, coef x, int handover);
coef coef_sign(t_cctx* ctx, coef x, int handover);
coef coef_pent(t_cctx* ctx, coef x, int handover);
coef coef_nint(t_cctx* ctx, coef x, int handover);
// The truncating remainder of a by b.
coef coef_mod(coef a, int handovera, coef b, int handoverb);
// n! (n >= 0) as a number of ctx's numeric mode.
coef coef_fac(t_cctx* ctx, long n);

// Random numbers: a per-thread generator, uniform without bias.
void zlk_random_init();
// Uniform over 0..n (n >= 0) or n..0 (n < 0).
int zlk_random(int n);
// A small integer n gives zlk_random(n) in the current mode; in NUMRATMP a GMP
// integer c gives a uniform GMP integer 0..c-1; anything else is run-time error 3.
coef zlk_random_coef(coef c, int handover);
