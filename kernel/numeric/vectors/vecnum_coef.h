// Numerical vectors with a numeric constant, in either order: sum, difference,
// product, quotient, power, remainder and two-argument arctangent, element by
// element. The machine kinds loop here with the constant converted once; the
// multiprecision and exact kinds reach the kernels of their dispatch records,
// which read the constant's own number.
#pragma once
#include <cstdint>
#include "numeric/vectors/vecnum.h"
#include <mpc.h>
#include <mpfr.h>
#include "coef/coef_numtypes.h"
#include "runtime/records/records.h"

// The result of a vector-constant operation: the vector (null when refused)
// and 1 when the receiver owns it.
struct dettabnum {
  t_vecnum* vector;
  int32_t flag;
};

// v op c: a handed-over v (tv) is the result or released, a consumed c (tc)
// is released. Errors: 142 (c is no number), 141 (a complex exponent); a
// kernel's error 302 or 175 leaves no vector.
dettabnum tabnum_addition_coef(t_vecnum* v, int tv, coef c, int tc);
dettabnum tabnum_soustraction_coef(t_vecnum* v, int tv, coef c, int tc);
dettabnum tabnum_multiplication_coef(t_vecnum* v, int tv, coef c, int tc);
dettabnum tabnum_division_coef(t_vecnum* v, int tv, coef c, int tc);
dettabnum tabnum_pow_coef(t_vecnum* v, int tv, coef c, int tc);
// c op v; the power of a complex vector is 141.
dettabnum coef_soustraction_tabnum(coef c, int tc, t_vecnum* v, int tv);
dettabnum coef_division_tabnum(coef c, int tc, t_vecnum* v, int tv);
dettabnum coef_pow_tabnum(coef c, int tc, t_vecnum* v, int tv);

// The constant as one element of a vector kind, false after an error: the
// machine and MPFR kinds through the number conversions; an interval encloses
// the constant's exact value (zero and doubles are points), a kind with no
// interval form is error 485.
bool vecnum_coef_toelt(const coef& c, double& x);
bool vecnum_coef_toelt(const coef& c, complexe& x);
bool vecnum_coef_toelt(const coef& c, zquad& x);
bool vecnum_coef_toelt(const coef& c, t_dbiasinterval& x);
bool vecnum_coef_toelt(const coef& c, __mpfr_struct& x);
bool vecnum_coef_toelt(const coef& c, __mpc_struct& x);

// The operators of the identifier table between the vector kinds and the
// numeric constant, and the kernels of the kinds' dispatch records; each kind's
// start-up calls its own.
void vecnum_coef_register_machine();
void vecnum_coef_register_intdbl();
void vecnum_coef_register_fpmp();
void vecnum_coef_register_zfpmp();
void vecnum_coef_register_ratmp();
void vecnum_coef_register_zratmp();
