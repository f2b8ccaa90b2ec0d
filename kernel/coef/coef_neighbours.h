// What the coefficient layer still calls of the number and series code: the
// midpoints and reading of double intervals, complex machine rationals and the
// cleaning of sparse polynomials. Included by this layer's sources only.
#pragma once
#include <cstddef>
#include <cstdio>
#include "coef/bool_struct.h"  // the default order entry
#include "coef/coef_reptypes.h"
#include "coef/coefnum_shared.h"  // entries shared by the number kinds
#include "coef/coefvtable.h"
#include "coef/division.h"

void dBiasMidRad(double* mid, double* rad, const t_dbiasinterval* x);
void ldBiasMidRad(double* mid, double* rad, const t_ldbiasinterval* x);
double dBiasMid(const t_dbiasinterval* x);
double ldBiasMid(const t_ldbiasinterval* x);
int dBiasReadSRR(const char* text, double* lo, double* hi);

zrat* zrat_cree(rationnel re, rationnel im);

// Cleaning applies a rule to every term coefficient, then drops the zero terms.
struct polynome;
void polynome_clean(t_cctx* ctx, coef& p, coef (*rule)(t_cctx*, coef));
