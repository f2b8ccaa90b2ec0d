// Resultants as the rest of the kernel sees them: of coefficients in their
// main variable (resultant_coef.h), of series in a variable
// (resultant_serie.h), and of integer and rational series by primes
// (resultant_mpz.h).
#pragma once
#include "algebra/resultant/resultant_coef.h"
#include "algebra/resultant/resultant_mpz.h"
#include "algebra/resultant/resultant_serie.h"

// ---- start-up, called by the algebra's ----
// resultant_coef_multivariate_samevar as every pair's resultant entry.
void resultant_register();
// The series and constant cells of the identifier type table's resultant column.
void resultant_serie_register();
