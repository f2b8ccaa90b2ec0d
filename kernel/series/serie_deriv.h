// Derivation of series with respect to a variable.
#pragma once

class t_cctx;
class t_serie;
class t_variable;

// The derivative of s by x: with copy 0 it replaces the value of s and s is
// returned, otherwise s is left as it is and a new series is returned. The
// result has no name. Null after an error (s then left as it was).
t_serie* derser(t_cctx* ctx, t_serie* s, t_variable* x, int copy);
