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

int egal_t_complexe(complexe a, complexe b);
int egal_t_homog(Hpoly p, Hpoly q);
int egal_t_hdal(HDALcoef p, HDALcoef q);
int egal_t_listbh(Hterme const* s, Hterme const* t);
int egal_t_Hcoef(Hcoef const* x, Hcoef const* y);
