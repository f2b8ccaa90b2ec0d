// The entries of the series calculus that every number kind holds: integer
// powers, derivation and integration over angular variables, splitting off the
// angle-free part and the angular product by an array. The calculus registers
// them into the number kinds' records (and the complex power into every record)
// when the kernel library is loaded.
#pragma once
#include "runtime/coef.h"

class t_cctx;
class t_variable;
class t_tableau;

// Integer powers of real and of complex numbers; both operands are consumed.
coef exponentiation_c2_numreel(coef* a, coef* b);
coef exponentiation_c2_numcplx(coef* a, coef* b);
void coefnum_der_partielle_varang(coef* c, t_variable* x, t_variable* y, coef* factor);
coef integcoefnum_explivar(coef* c, t_variable* x, int a);
void integcoef_varang_num(t_cctx* ctx, coef* c, coef* acc, int a, t_variable* x, t_variable* firstang);
coef splitser_coefnum(coef* s, t_variable const* x, t_variable const* y);
coef angmul_an_coefnum(t_cctx* ctx, coef* c, int keep, t_variable const* v, t_tableau* t, t_variable const* marker,
                       int offset);
