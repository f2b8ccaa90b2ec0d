// Coefficient extraction from Fourier blocks: the slice of a block at given
// powers of its variables, and its part at given multiples of angular
// variables.
#pragma once
#include "runtime/records/records.h"

class t_cctx;
struct fourcoef;
struct list_varval;

// The cherchecoef_ext entry of kind 16: a block over the same box, zero but
// at degree 0 of every listed block variable, where it holds the elements at
// the listed powers. Zero when a power lies outside its range, or when an
// unmatched listed variable outside the block has a power other than 0.
coef cf_cherchecoef_ext(t_cctx* ctx, coef const* c, list_varval* l);
// The part of f (kept) whose elements meet every open request of the angular
// walk: the degree of the request's variable in the block, less that of its
// conjugate, equals the multiple still wanted (0 for a variable absent from
// the block). The elements keep their exponents.
coef cf_cherchecoef_ang(const fourcoef& f, const list_varval* l);
