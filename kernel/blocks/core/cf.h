// Fourier blocks (kind 16): the descriptor of a block's box of exponents, the
// process-wide Fourier declaration, and the life cycle of a block value.
//
// A descriptor lists a few Fourier variables with a degree range each; the
// block holds one element per exponent vector of the box, row-major with the
// last variable fastest. Boxes are limited to 2147483647 elements (and to the
// machine's memory): a larger one is refused with run-time error 375 before
// anything is allocated, so 32-bit index arithmetic never overflows.
#pragma once
#include <cstdint>
#include "coef/coef_reptypes.h"
#include "coef/hcoef.h"
#include "runtime/records/records.h"

class t_cctx;
class t_idcommon;
class t_variable;
struct couple;

struct fourvardeg {
  t_variable** var;  // owned array; the variables are not
  int32_t* upper;    // one allocation of 2 * count: upper, then lower
  int32_t* lower;
  uint32_t count;
};

// ---- descriptors ----
fourvardeg* fvd_cree(uint32_t count);
fourvardeg* fvd_copy(const fourvardeg* d);
void fvd_delete(fourvardeg* d);
// -1: other counts or variables (pointer by pointer, in order); 0: other
// ranges; 1: identical.
int fvd_cmp(const fourvardeg* a, const fourvardeg* b);
// The box size, saturated at 2147483647.
int fvd_getsize(const fourvardeg* d);
// The exact box size (saturated at INT64_MAX).
int64_t fvd_getsize64(const fourvardeg* d);
// Row-major index of an exponent vector inside the box.
// Row-major, the last variable fastest; inline, as the product kernels take
// one index per run of elements.
inline int fvd_indice(const fourvardeg* d, const int32_t* e) {
  int32_t index = 0, stride = 1;
  for (uint32_t i = d->count; i-- > 0;) {
    index += (e[i] - d->lower[i]) * stride;
    stride *= d->upper[i] - d->lower[i] + 1;
  }
  return index;
}
// A new exponent vector at the lower corner, freed by the caller.
int32_t* fvd_initexpo(const fourvardeg* d);
// Steps e like an odometer from position k; past the last element e[0] is
// upper[0] + 1.
void fvd_incexpo(const fourvardeg* d, int32_t* e, uint32_t k);
// For the angular operations over n descriptor positions pos: each mult[i]
// overwritten (not freed) by its copy in the context's numeric mode, maxpos the
// largest position, stride its row-major stride; a new exponent vector at the
// lower corner.
int32_t* fvd_prepvarang(const fourvardeg* d, int n, coef* mult, const int* pos, uint32_t* maxpos, uint32_t* stride);
// Diagnostic print on standard output.
void fvd_debug(const fourvardeg* d);
// Position of v in the descriptor, -1 when absent.
int fvd_position(const fourvardeg* d, const t_variable* v);
// The elements between two steps of position p: the box size of the
// positions after it.
int fvd_stride(const fourvardeg* d, uint32_t p);

// Whether a block of kind elements over the box may be allocated: false after
// run-time error 375 with the byte count.
bool cf_box_fits(const fourvardeg* d, int kind);

// ---- the declaration ----
const fourvardeg* cf_getvardeg();
// An identifier is deleted: when it is a variable of the declaration, the
// declaration ends (its variables stay marked). The interpreter's deletions
// reach it through the listener the block commands register.
void cf_deleted(const t_idcommon* id);
couple* cf_varcreedeg(t_variable* v, int d1, int d2);
couple* cf_varconcat(couple* cell, couple* list);

// ---- block values ----
// An empty block (no element, kind 0) over a copy of d / over d itself.
fourcoef cf_cree(const fourvardeg* d);
fourcoef cf_cree_nodup(fourvardeg* d);
// A zero-filled block of kind over d (taken over). After run-time error 375
// the descriptor is freed and the result has no block.
fourcoef cf_cree_init(int kind, fourvardeg* d);
// Gives an empty block its elements of kind; false after error 375.
bool cf_fill(fourcoef* f, int kind);
void cf_delete(fourcoef f);
fourcoef cf_copy(fourcoef f);
// f's elements over a new box (taken over); no block after error 375.
fourcoef cf_redim(fourcoef f, fourvardeg* d);
// Destination elements of the exponent vectors of both boxes receive the
// source's, converted to the destination's kind; false after run-time error 473.
bool cf_set(fourcoef* dst, fourcoef src);
void cf_stat(fourcoef f, t_statcount* n1, t_statcount* n2, t_statcount* n3, t_statcount* bytes);

// The value of a block: kind 16, or zero (the block freed) when no element
// is left; a complex block without imaginary parts becomes real.
coef cf_value(fourcoef f);
// A kind-16 coefficient of the block, without the zero test.
coef cf_coef(fourcoef f);
// Whether c is of a number kind (those that registered as numbers).
bool cf_isnumber(const coef& c);
inline fourcoef& coef_cf(coef& c) { return coef2type<fourcoef>(c); }
inline const fourcoef& coef_cf(const coef& c) { return coef2type<fourcoef>(c); }
