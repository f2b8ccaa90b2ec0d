// Chinese remaindering of multivariate images: a polynomial with integer
// coefficients rebuilt term by term from its images modulo several word-size
// primes, each coefficient the signed integer of the symmetric range of the
// primes' product. The determinants, the gcd and the resultants of series
// over the integers join their images here.
#pragma once
#include <vector>
#include "runtime/records/records.h"

class t_cctx;
class t_variable;

// result := the polynomial over vars (the context's order, outermost first)
// whose image modulo primes[i] (c distinct odd primes) is images[i]. An image
// is a dense or sparse recursive polynomial in some of vars, or a number; its
// numbers are residues of its prime: GMP integers in [0, p) or 32-bit
// residues of the modular kind (Montgomery form). A monomial absent from an
// image has residue 0 there. The images are read only. False, with result
// zero, for an image holding another number, a GMP integer out of [0, p) or a
// variable outside vars.
bool rebuild_multipoly_using_cra(t_cctx* ctx, int c, const unsigned* primes, const coef* images,
                                 const std::vector<t_variable*>& vars, coef& result);
