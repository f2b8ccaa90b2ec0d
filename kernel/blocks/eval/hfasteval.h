// The fast block evaluator: block series (homogeneous, d'Alembert and Fourier
// blocks) evaluated in complex double at one point after another. For every
// block shape the registered series use it keeps the values of all monomials
// of that shape at the current point, so a block costs one dot product; each
// variable's powers and each monomial value are computed once per point.
//
// Life cycle: start, register every series, then any number of updates, each
// followed by evaluations of blocks of the registered series, then end. An
// evaluator belongs to one thread.
#pragma once
#include "coef/coef_numtypes.h"
#include "coef/coef_reptypes.h"
#include "coef/hcoef.h"

class HomogFastEval;
class t_serie;
struct t_homogtabexp_base;
struct list_varval;
struct list_var_lien;

HomogFastEval* HDALfastevalstart();
// The cells of s's homogeneous variables (and the links at the same positions,
// when links is not null) move out of the caller's lists; every part of the
// evaluator that s's blocks need keeps its own copy of them. A rational
// fraction in s is run-time error 516 (its value is not taken this way).
void HDALfastevalcreelistvarval(HomogFastEval* E, const t_serie* s, list_varval** values, list_var_lien** links);
// Values refreshed from x through the links (a part without links keeps its
// values, and x may then be null), then every power and monomial value.
void HDALfastevalupdatevarval(HomogFastEval* E, const double* x);
numeric HDALfasteval_Hterme(HomogFastEval* E, const Hterme* t);
numeric HDALfasteval_HDALterme(HomogFastEval* E, const Hterme* t, signed char altsum, signed char parity);
numeric HDALfasteval_CF(HomogFastEval* E, const fourcoef& c);
// 1 while nothing holding a block coefficient was registered.
int HDALfasteval_isempty(const HomogFastEval* E);
void HDALfastevalend(HomogFastEval* E);

// Monomial values of one block shape: element r of mon is the product of the
// powers (table j element e - 1 for exponent e >= 1 of variable j in row r).
template <class Tab>
void zlk_Hcoef_FastEvalcalculmonome_Hcoef(Hcoef* mon, const Hcoef* puiss, const t_homogtabexp_base* table, int nvar);
