// The gcd in the modular numeric mode of two series in several variables,
// owned by the modular algebra, which registers it at start-up.
#pragma once

class t_cctx;
class t_idcommon;
class t_serie;

// The monic gcd as a new identifier, or null after a run-time error; the
// operands are read only.
typedef t_idcommon* (*t_serie_gcdmodp_fn)(t_cctx* cctx, const t_serie* a, const t_serie* b);
void zlk_serie_setgcdmodp(t_serie_gcdmodp_fn f);
