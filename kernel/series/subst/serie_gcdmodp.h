// The gcd of two series in several variables, in the modular numeric mode and
// over the integers, owned by the modular algebra, which registers both at
// start-up.
#pragma once

class t_cctx;
class t_idcommon;
class t_serie;

// The monic gcd as a new identifier, or null after a run-time error; the
// operands are read only.
typedef t_idcommon* (*t_serie_gcdmodp_fn)(t_cctx* cctx, const t_serie* a, const t_serie* b);
void zlk_serie_setgcdmodp(t_serie_gcdmodp_fn f);
// Over the integers (every number a GMP integer): the gcd with a positive
// leading coefficient, or null after a run-time error.
void zlk_serie_setgcdZ(t_serie_gcdmodp_fn f);
