// Numerical vectors as the rest of the kernel sees them: the vector and its
// kinds (vecnum.h, vecnumdbl.h, vecnummp.h, vecnumzq.h), their dispatch table
// (vecnum_vtable.h), the coefficients and conditions over them (vecnum_coef.h,
// vecnum_cond.h) and their Fourier transforms (vecnum_fft.h); with the room's
// registrations.
#pragma once
#include "numeric/vectors/vecnum.h"
#include "numeric/vectors/vecnumdbl.h"
#include "numeric/vectors/vecnummp.h"
#include "numeric/vectors/vecnumzq.h"
#include "numeric/vectors/vecnum_vtable.h"
#include "numeric/vectors/vecnum_coef.h"
#include "numeric/vectors/vecnum_cond.h"
#include "numeric/vectors/vecnum_fft.h"

// The records of the exact kinds (integers, rationals, real and complex).
void vecnumintmp_vtable_init();
void vecnumzintmp_vtable_init();
void vecnumratmp_vtable_init();
void vecnumzratmp_vtable_init();
// The assignment of vector elements by index, called by numeric_startup.
void vecnum_affect_register();
