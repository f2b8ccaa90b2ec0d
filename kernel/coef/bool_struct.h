// Equality and order of coefficients of any kinds. Operands are read only;
// every answer is 1 or 0. Numbers compare through the comparison rows of the
// operation table; polynomials, block series and Fourier blocks structurally.
#pragma once
#include "coef/coefkind.h"
#include "coef/coef_numtypes.h"
#include "coef/coef_reptypes.h"
#include "coef/hcoef.h"

int egal_t_coef(coef a, coef b);
int inf_coef(coef a, coef b);
int inf_egal_coef(coef a, coef b);
int sup_coef(coef a, coef b);
int sup_egal_coef(coef a, coef b);
int egal_t_coef_1(coef x);
// The cell of the pairs that are never equal or never ordered: always 0.
int egal_t_coef_default(coef const*, coef const*);

// The cells of egal_t_coef, filled by each kind's owner: egal meets a value of
// its own kind, egal_other one of another kind (both default to the cmpeq
// row); heldzero says the zero kind equals the value (default: real and 0.0);
// egal_1 defaults to cmp_egal_1; realvalue gives the double that orders a
// zero, double or quad directly (default none).
int egal_t_coef_cell(coef const* a, coef const* b);
int egal_t_coef_one(coef const* c);
bool coef_heldzero_value(coef const* c);
bool coef_realvalue_none(coef const* c, double* v);
// The kinds from 17 on and the ones handed out at start-up, which a machine
// double, rational or their complex forms meet through the cmpeq row.
bool coef_egal_wide(int k);

int egal_zdbl(coef const* a, coef const* b);
int egal_quad(coef const* a, coef const* b);
int egal_zquad(coef const* a, coef const* b);
template <class I>
int egal_interval(coef const* a, coef const* b);
template <class Z>
int egal_zinterval(coef const* a, coef const* b);
bool heldzero_dbl(coef const* c);
bool heldzero_rat(coef const* c);
bool heldzero_quad(coef const* c);
bool heldzero_zquad(coef const* c);
template <class I>
bool heldzero_interval(coef const* c);
template <class Z>
bool heldzero_zinterval(coef const* c);
// the zero kind: the other's heldzero; a double: 0 against zero, the cmpeq row
// against a rational or a wide kind; a rational against a double or a wide
// kind; the complex double and rational against each other or a wide kind;
// a quad or an interval equals zero only when it holds 0
int egal_other_zero(coef const* a, coef const* b);
int egal_other_dbl(coef const* a, coef const* b);
int egal_other_rat(coef const* a, coef const* b);
int egal_other_zdblzrat(coef const* a, coef const* b);
int egal_other_heldzero(coef const* a, coef const* b);
int egal1_dbl(coef const* c);
int egal1_quad(coef const* c);
template <class I>
int egal1_interval(coef const* c);
bool realvalue_zero(coef const* c, double* v);
bool realvalue_dbl(coef const* c, double* v);
bool realvalue_quad(coef const* c, double* v);

int egal_t_complexe(complexe a, complexe b);
int egal_t_homog(Hpoly p, Hpoly q);
int egal_t_hdal(HDALcoef p, HDALcoef q);
int egal_t_listbh(Hterme const* s, Hterme const* t);
int egal_t_Hcoef(Hcoef const* x, Hcoef const* y);
