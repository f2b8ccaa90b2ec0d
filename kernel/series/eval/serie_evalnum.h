// Evaluation of series at given values of some of their variables, in the
// arithmetic of the context: valued variables give the powers of their values,
// the others stay symbolic. A value may be given for a variable, for its
// conjugate, or for the angle of an exponential; a linked variable whose
// series depends on the values takes its series' value.
#pragma once
#include "runtime/records/records.h"

class t_cctx;
class t_serie;
class t_variable;
struct list_varcoef;

// The value of s at the pairs (consumed); s is only read. Errors, each giving
// zero: 396 (a value that is not a number), 184 (a variable given twice), 395
// (a valued linked variable whose series depends on the values). No pairs:
// the value of s.
coef coef_num(t_cctx* ctx, t_serie* s, list_varcoef* pairs);
// One cell per variable of s given a value, in the descriptor's order;
// missing counts the others.
list_varcoef* cree_listvarcoef_serie(t_cctx* ctx, const t_serie* s, const list_varcoef* pairs, int* missing);
// c at the values of L (the series' cells) times m; P, the whole pair list,
// serves the linked variables. Nothing is consumed.
coef evalcoef_num(t_cctx* ctx, const coef* c, const list_varcoef* L, const list_varcoef* P, const coef* m);
// The series linked to v at the values of P.
coef evalcoef_num_link(t_cctx* ctx, const t_variable* v, const list_varcoef* P);
// exp(i·(a·value + phase)) for the exponential v of argument a.
coef s_evalvarang(t_cctx* ctx, const t_variable* v, const coef& value);
// The cell of v in L, or null.
const list_varcoef* listvarcoef_find(const list_varcoef* L, const t_variable* v);
