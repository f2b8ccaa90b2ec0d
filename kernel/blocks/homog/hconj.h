// Complex conjugation of homogeneous block series (the conj entry of kind 5).
#pragma once
#include "runtime/records/records.h"

class t_cctx;

// The conjugate of a (released unless keep): the same blocks with every number
// conjugated at the monomial whose exponents partners exchange; as a dense
// recursive polynomial, announced on the output, when a partner is not one of
// the series' variables or an angular variable has none.
coef Hconjugue(t_cctx* ctx, coef* a, int keep);

// The conjugate of a d'Alembert series (kind 6): numbers conjugated, the
// exponents of each pair exchanged, the alternating sum negated; as a dense
// recursive polynomial, announced, when a variable is angular.
coef HDALconjugue(t_cctx* ctx, coef* a, int keep);
// Real and imaginary parts of a d'Alembert series, (x + conj x)/2 and
// (x - conj x)/2i: of its class when its alternating sum is 0, else out of the
// d'Alembert blocks as invhdal brings it.
coef HDAL_real_coef(t_cctx* ctx, coef* x, int keep);
coef HDAL_imag_coef(t_cctx* ctx, coef* x, int keep);
