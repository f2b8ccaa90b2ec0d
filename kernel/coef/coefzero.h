// The zero kind's initialiser and entries.
#pragma once
#include "coef/coefvtable.h"

// Declares the zero kind's side of the coefficient operations: release, Euclidean division, gcd
// and multiply-accumulate, in the shapes a per-kind table can hold.
void coefzero_vtable_init();
// The release entry of kinds that own no storage.
void zero_deletecoef(coef*);
coef zero_division_euclid(t_cctx*, coef const*, coef const*, coef*);
coef zero_division_euclid_zero(t_cctx*, coef const*, coef const*, coef*);
coef zero_gcd_zero_coef(t_cctx*, coef const*, coef const*);
// Returns nothing, so any result leaves through the three non-const pointers.
void zero_gcdext_zero_coef(t_cctx*, coef const*, coef const*, coef*, coef*, coef*);
// The arguments line up with the fmaccnotr calls in pseudo_div: destination, then each operand
// with its keep flag, where 0 hands it over.
void fmacc_zerocoef(t_cctx*, coef*, coef&, int, coef&, int, int);
void fmacc_coefzero(t_cctx*, coef*, coef&, int, coef&, int, int);
void fmacctr_zerocoef(t_cctx*, coef*, coef&, int, coef&, int, t_troncworkstack const*, int);
void fmacctr_coefzero(t_cctx*, coef*, coef&, int, coef&, int, t_troncworkstack const*, int);
coef zero_cherchecoeflien_ext2_ser(t_cctx*, coef const&, list_varval const*, t_basicvector<int>&, t_basicmatrix<int> const&,
                                   t_basicmatrix<int> const&, t_basicvector<t_variable const*> const&, t_basicvector<int>&);
