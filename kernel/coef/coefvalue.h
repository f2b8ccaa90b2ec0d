// Typed reading and building of coefficients from the number types behind the
// kinds (GMP members so far; the machine and interval kinds add theirs).
#pragma once
#include "coef/coef.h"
#include "coef/coef_numtypes.h"

// Value of c into an initialised number; a kind it does not accept is internal error 1007.
void coef2data(t_zintmp& out, const coef& c);
void coef2data(__mpz_struct (&out)[1], const coef& c);
void coef2data(__mpq_struct (&out)[1], const coef& c);
// Normalised coefficient holding a copy of x: zero 0, integral rational 22, else 18.
coef copy2coef(const __mpz_struct* x);
coef copy2coef(const __mpq_struct (&x)[1]);
