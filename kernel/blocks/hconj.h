// Complex conjugation of homogeneous block series (the conj entry of kind 5).
#pragma once
#include "runtime/coef.h"

class t_cctx;

// The conjugate of a (released unless keep): the same blocks with every number
// conjugated at the monomial whose exponents partners exchange; as a dense
// recursive polynomial, announced on the output, when a partner is not one of
// the series' variables or an angular variable has none.
coef Hconjugue(t_cctx* ctx, coef* a, int keep);
