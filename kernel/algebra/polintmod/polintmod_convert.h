// Modular polynomials brought back to integer coefficients.
#pragma once

class t_cctx;
class t_idcommon;

// A POLPFF value with each residue taken as its integer -(p-1)/2 .. (p-1)/2
// in the numeric mode of cctx; an array with its POLPFF elements so converted;
// any other value copied. A new object; the argument is left as it is.
t_idcommon* idpolintmod_convert_to_Z(t_cctx* cctx, const t_idcommon* p);
