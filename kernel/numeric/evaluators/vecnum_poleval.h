// The fast evaluator's kernels per vector class: a compiled series at one
// point, over every point of a grid, over the points a mask selects.
#pragma once
#include "polynomials/poleval.h"
#include "runtime/containers/containers.h"

class t_vecnum;

// Stores the kernels into the records of the vector classes and the vectors'
// hooks of the evaluator.
void vecnum_poleval_register();
// The same for the exact vector kinds, once they have their flags.
void vecnum_poleval_register_exact();

template <class V>
bool vecnum_poleval_evalsingle(t_cctx* ctx, t_polevalsingle* e, const t_vecnum* point);
template <class V>
bool vecnum_poleval_evalgriddense(t_cctx* ctx, t_polevalsingle* e, const t_vectorptr<t_vecnum*>& grid,
                                  t_vecnum* result);
template <class V>
bool vecnum_poleval_evalgridsparse(t_cctx* ctx, t_polevalsingle* e, const t_vectorptr<t_vecnum*>& grid,
                                   const t_basicvector<bool>& mask, t_vecnum* result);
