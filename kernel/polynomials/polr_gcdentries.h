// The gcd, cofactor and content entries of the integer polynomial kinds
// (dense 27, sparse 37) and of their meetings with the series polynomials
// (kinds 4 and 1) and the GMP integers. A series polynomial operand is rebuilt
// in the mode POLPV, where a univariate integer series is one dense integer
// polynomial, and the pair dispatches again; a result made there comes back
// in the caller's representation.
#pragma once
#include "runtime/records/records.h"

class t_cctx;

// Start-up: the cells of kinds 27, 37, 4 and 1.
void zlk_polr_gcd_vtable_init_dense();
void zlk_polr_gcd_vtable_init_sparse();
