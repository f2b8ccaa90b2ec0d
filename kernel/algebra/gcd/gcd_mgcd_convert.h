// Conversions between the series coefficients modulo p of the multivariate
// gcd (dense recursive polynomials, kind 4, with 32-bit residues as leaves)
// and dense multivariate polynomials modulo p. The variable array gives the
// variable of each position x0 ... x(n-1); a polynomial nests its variables
// in the array's order and may skip any of them. Residues are copied as they
// are stored (Montgomery form).
#pragma once
#include <cstdint>
#include <vector>
#include "algebra/simodp/mfdpolymodp.h"
#include "runtime/records/records.h"

class t_cctx;
class t_serie;

class t_tabvar;
class t_variable;

// The polynomial modulo p of c over the n >= 1 variables of vars.
simodp::t_mfdpolymodp polrcoef_convert_to_mfdpolymodp(const coef& c, const t_tabvar& vars,
                                                      const t_modscalar1<unsigned int>& modp);
// The recursive step: c at depth k (its position in vars) into node t of N
// (k < n) or residue t of R (k = n); op is the kind of the nested polynomials.
void polrcoef_convert_to_mfdpolymodp(const coef& c, const t_tabvar& vars, const t_modscalar1<unsigned int>& modp,
                                     std::vector<mfpoly::t_mfdnode>& N, std::vector<unsigned int>& R, int k, int op,
                                     uint64_t t);

// The coefficient of P over vars, in normal form: a range of one degree 0
// is its cell, nothing left is zero.
coef mfdpolymodp_convert_to_polrcoef(const simodp::t_mfdpolymodp& P, const t_tabvar& vars);
// The recursive step on node i at depth k.
coef mfdpolymodp_convert_to_polrcoef(const simodp::t_mfdpolymodp& P, const t_tabvar& vars, int k, uint64_t i);

// A new variable array of the variables V in their order (they stay the
// context's); the caller deletes it with Vdelete.
t_tabvar* gcd_mgcd_tabvar(const std::vector<t_variable*>& V);

// Every variable of a and of b once, in the kernel's order.
std::vector<t_variable*> gcd_mgcd_mergedvars(t_cctx* ctx, const t_serie* a, const t_serie* b);
