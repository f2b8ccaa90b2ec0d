// Derivation and integration of Fourier blocks with respect to one of their
// variables and to an angle that some of their variables are exponentials
// of. A block does not depend on a variable outside it: its derivative is
// zero, its integral the variable times it when the variable can stand above
// the block (else run-time error 473). A block of residues is run-time error
// 473 naming the routine, with nothing changed.
#pragma once
#include <cstdint>
#include "coef/coef_reptypes.h"
#include "runtime/records/records.h"

class t_cctx;
class t_variable;

// d/dx of f (taken over): kind 16 or zero.
coef cf_deriv(fourcoef f, const t_variable* x);
// d/dtheta of the block in c (in place): every element times k plus the
// frequency i e c1 of its exponentials of theta (k kept).
void cf_der_partielle_varang(t_cctx* ctx, coef* c, const t_variable* theta, const coef& k);
// The integral over x of f (taken over): kind 16 or zero. A non-zero element
// of x-degree -1 is run-time error 302, that run coming back as zero.
coef cf_integcoef_explivar(fourcoef f, const t_variable* x);
// The integral over theta of the block in c (in place): the elements of zero
// frequency times theta, the others times a over their frequency; k is the
// frequency handed down (replaced by a/k when the block does not depend on
// theta).
void cf_integcoef_varang(t_cctx* ctx, coef* c, coef* k, int a, t_variable* theta);
// k + sum over the m exponentials of theta of i e[pos[j]] mult[j]: the
// frequency of the elements at exponents e.
coef cf_frequency(t_cctx* ctx, const coef& k, const int32_t* e, int m, const int* pos, const coef* mult);
// Whether the blocks of an element kind have arithmetic here (false for the
// residues, after run-time error 473 naming who).
bool cf_calculus_kind(int kind, const char* who);
