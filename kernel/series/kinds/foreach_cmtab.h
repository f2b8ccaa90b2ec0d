// Per-monomial walk over a whole coefficient, the listed variables brought
// outermost in a private copy.
#pragma once
#include <vector>
#include "coef/foreach.h"
#include "runtime/objects/objects.h"

// Calls cb once for each pair (A; B) of c: B a distinct monomial in the
// variables of list (ascending degree, outermost listed variable first), A its
// coefficient, free of them. c itself is only read: the walk reorders a copy of
// it in an ordering of its own, so neither c, the caller's ordering nor any
// identifier changes. 1 when the walk went through, 0 when it stopped.
int foreach_cmtab(t_cctx* ctx, coef* c, couple const* list, t_foreach_callback cb, void* user);

// The walk entries of the sparse and dense recursive polynomials (kinds 1 and 4).
int polr_foreach_cmtaban_root(t_cctx* ctx, coef* c, couple const* list, t_foreach_callback cb, void* user,
                              t_variable const* blockvar);
int polr_foreach_cmtaban(t_cctx* ctx, coef* c, couple const* list, t_foreach_callback cb, void* user, coef const* F,
                         coef const* M, t_variable const* blockvar);
// The walk entries of rational fractions (kind 15): a denominator that holds
// a listed variable is error 268; a numerator in listed variables is walked
// with 1/denominator joining the coefficient factor; otherwise the fraction is
// a pure coefficient.
int cdiv_foreach_cmtaban_root(t_cctx* ctx, coef* c, couple const* list, t_foreach_callback cb, void* user,
                              t_variable const* blockvar);
int cdiv_foreach_cmtaban(t_cctx* ctx, coef* c, couple const* list, t_foreach_callback cb, void* user, coef const* F,
                         coef const* M, t_variable const* blockvar);

// One row of a split: the monomial's coefficient, free of the listed variables,
// and the monomial in them; both owned by whoever holds the row.
struct t_coefsplit {
  coef coefficient;
  coef monomial;
};
// c as the rows of its monomials in the listed variables, the last monomial of
// the walk first (x^2, x, 1). A zero c gives the one row (0; 1). 0 when the
// walk failed: rows is then left empty.
int coeffs_tab2_list(t_cctx* ctx, coef* c, couple const* list, std::vector<t_coefsplit>& rows);
// Frees the coefficients of the rows and empties them.
void coeffs_tab2_free(std::vector<t_coefsplit>& rows);
