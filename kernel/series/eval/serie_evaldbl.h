// Complex-double values of a series' variables for repeated evaluation: the
// list of values built from pairs (a value for a variable, for its conjugate or
// for the angle of an exponential), the links saying where each value comes
// from in an array of doubles, the refresh from that array, and the value of an
// exponential at a real or complex angle.
#pragma once
#include "coef/coef_numtypes.h"
#include "runtime/records/records.h"

class t_serie;
class t_variable;
struct list_varval;
struct list_var_lien;

// How a value given for the variable u binds V: 0 u is V, 1 u is V's
// conjugate, 2 u is the angle of the exponential V, -1 not at all.
int varval_bindkind(const t_variable* V, const t_variable* u);
// One cell per variable of s that the pairs give a value, in the descriptor's
// order, and (when links is not null) the link of each; the number of the
// others. Errors 184 (a variable given twice) and 606 (an exponential whose
// argument or phase is not a number) leave the lists built so far.
int cree_listvarval_serie(const t_serie* s, const list_varval* pairs, list_varval** values, list_var_lien** links);
// The values rewritten from x along the links (a link of another kind or form
// leaves its cell).
void update_listvarval(list_varval* values, const list_var_lien* links, const double* x);
// A number as a complex double (imaginary part 0 for a real kind).
complexe evaldbl_coefvalue(const coef& c);
// exp(i·(a·theta + phase)) for the exponential v.
complexe s_evaldblvarang(const t_variable* v, const double* theta);
complexe s_evalcomplexevarang(const t_variable* v, const complexe* theta);
