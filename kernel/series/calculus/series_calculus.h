// The entries of the series calculus that every number kind holds: integer
// powers, derivation and integration over angular variables, splitting off the
// angle-free part and the angular product by an array. The calculus registers
// them into the number kinds' records (and the complex power into every record)
// at start-up.
#pragma once
#include "runtime/records/records.h"

class t_cctx;
class t_variable;
class t_tableau;

// Powers by real and by complex (or series) exponents: the exponentiation
// entries of the number kinds (kernel/series/powers/serie_power.cpp); both operands
// are consumed.
coef exponentiation_c2_numreel(coef* a, coef* b);
coef exponentiation_c2_numcplx(coef* a, coef* b);
void coefnum_der_partielle_varang(coef* c, t_variable* x, t_variable* y, coef* factor);
coef integcoefnum_explivar(coef* c, t_variable* x, int a);
void integcoef_varang_num(t_cctx* ctx, coef* c, coef* acc, int a, t_variable* x, t_variable* firstang);
coef splitser_coefnum(coef* s, t_variable const* x, t_variable const* y);
coef angmul_an_coefnum(t_cctx* ctx, coef* c, int keep, t_variable const* v, t_tableau* t, t_variable const* marker,
                       int offset);

class t_serie;
class t_idcommon;
struct list_vartabnum;

// Every term of c times the element of the one-dimensional array at the
// term's harmonic in the exponential v (v's exponent minus its conjugate's);
// harmonics outside the array's indexes vanish. keep: c stays with its owner,
// otherwise it is consumed. Errors, each giving zero: 132 (not an array of one
// dimension), 455 (a denominator holding v or its conjugate).
coef angmul(t_cctx* ctx, coef* c, int keep, t_variable* v, t_idcommon* array);
// How angmul reads the arrays, which live a layer above: registered by their owner.
struct t_angmul_arrays {
  // The array the object is, or null.
  t_tableau* (*astableau)(t_idcommon* o);
  // The index range of a one-dimensional array; false for another number of dimensions.
  bool (*range)(t_tableau* t, int32_t& first, int32_t& step, int64_t& count);
  // Element k (from 0) in the current numeric mode, the caller's.
  coef (*element)(t_cctx* ctx, t_tableau* t, int64_t k);
};
void zlk_serie_setangmularrays(const t_angmul_arrays& a);
// For the block kinds' entries: c times the array's element at harmonic h
// (zero outside the array), c consumed unless kept; the first and last
// harmonic the array holds. Both report 132 for an array of another shape.
coef angmul_prod(t_cctx* ctx, coef* c, int keep, t_tableau* t, int64_t h);
bool angmul_range(t_tableau* t, int64_t& first, int64_t& last);
// The trigonometric series of complex amplitudes and real frequencies in the
// variable, computed with double copies of vectors of any element kind; with a
// period the frequencies are scaled by 2 pi / period. Errors, each giving zero:
// 113 (the variable is an exponential), 114 (vectors of different lengths),
// 302 (a zero period), 131 (a frequency that is not a finite number).
coef coef_trigo(t_cctx* ctx, t_idcommon* amplitudes, t_idcommon* frequencies, t_variable* v, const double* period);
// The numerical vector of c's values at the listed points; owned: c is
// consumed. real: the values are real numbers. The list is consumed. Null
// after a run-time error. The numerical vectors, a layer above, register it.
t_idcommon* evalcoef_tabnum(t_cctx* ctx, coef* c, int owned, list_vartabnum* l, int real);
typedef t_idcommon* (*t_evalcoef_tabnum_fn)(t_cctx*, coef*, int, list_vartabnum*, int);
void zlk_serie_setevaltabnum(t_evalcoef_tabnum_fn f);
// The series integrated in x, in place.
void intser(t_cctx* ctx, t_serie* s, t_variable* x);
