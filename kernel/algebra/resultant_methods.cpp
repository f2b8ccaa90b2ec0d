// The multimodular resultant methods come next; until then each declines, and
// the dispatch's next route (the general path, or the Sylvester route modulo
// the prime) gives the same resultant.
#include "algebra/resultant_methods.h"

// The integer methods come next: the bivariate resultant by primes.
bool resultant_bivariate_mpz(t_cctx&, t_serie*, t_serie*, t_variable*, bool&, coef&) { return false; }
// The integer methods come next: three variables by primes and points.
bool resultant_multivariate_mpz(t_cctx&, t_serie*, t_serie*, t_variable*, bool&, coef&) { return false; }
// The integer methods come next: rational operands scaled to integers.
bool resultant_multivariate_mpq(t_cctx&, t_serie*, t_serie*, t_variable*, bool&, coef&) { return false; }
// The integer methods come next: evaluation and interpolation modulo p.
coef resultant_serie_modp_euclid(t_cctx*, t_serie*, t_serie*, t_variable*, long long, bool&) { return coef_zero(); }
