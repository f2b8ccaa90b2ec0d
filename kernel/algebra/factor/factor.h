// The factorization of univariate integer polynomials as the rest of the
// kernel reaches it: the factorization cell of kind 27 and the series'
// factorization hook, set at start-up.
#pragma once

void polr_factorize_register();
