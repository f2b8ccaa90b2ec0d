// Evaluation of block series at given values of some of their variables:
// every stored element times the powers of the valued variables' values and
// the dense monomials of the others.
#pragma once
#include "blocks/core/homoginfo.h"
#include "coef/hcoef.h"
#include "runtime/records/records.h"

class t_cctx;
class t_variable;
struct list_varcoef;

// For each of the n variables: the cell of L that gives its value, or, for a
// linked variable whose series depends on P, its series' value made here and
// owned (owned[i] points into values). The caller frees owned values and the
// three arrays (hcoef_evalcoef_num_free).
struct t_hevalprep {
  const list_varcoef** cells;
  coef** owned;
  coef* values;
  int n;
};
t_hevalprep hcoef_evalcoef_num_prep(t_cctx* ctx, int n, t_variable* const* vars, const list_varcoef* L,
                                    const list_varcoef* P);
void hcoef_evalcoef_num_free(t_hevalprep& p);

// One block times m at the prepared values; nothing is consumed.
template <class F, class Tab>
coef zlk_Hcoef_evalcoef_num_Hcoef(t_cctx* ctx, Hcoef* b, int n, t_variable** vars, coef const* m,
                                  list_varcoef const** cells, coef** owned, coef* values,
                                  t_homogtabexp_base const* table);
