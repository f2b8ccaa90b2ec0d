// Modular polynomials brought back to integer coefficients.
#pragma once

class t_cctx;
class t_idcommon;

// The polynomial over Z/pZ with each coefficient taken as its integer in
// [0, p); a new object, or null after a run-time error.
t_idcommon* idpolintmod_convert_to_Z(t_cctx* cctx, const t_idcommon* p);
