// Text forms of real intervals: the bound writer that every form shares, and the
// factorised printer of the interval kinds in plain text, TeX and MathML. A lower
// bound is written rounded toward minus infinity and an upper bound toward plus
// infinity, so a printed interval always contains the value it comes from.
#pragma once
#include <cstdio>
#include "runtime/coef.h"
#include "coef/coef_numtypes.h"

class t_cctx;

// Writes x with its sign and `digits` digits after the point, rounded toward
// minus infinity (direction < 0) or plus infinity (direction > 0); returns the
// number of characters written.
int intdbl_write(FILE* f, double x, int direction, int digits);

// "[", lower, ",", upper, then in format 9 the diameter, "]"; the width written.
int sortie_fact_std(int affc, FILE* f, const t_dbiasinterval& x);
int sortie_fact_tex(int affc, FILE* f, const t_dbiasinterval& x);
int sortie_fact_ml(int affc, FILE* f, const t_dbiasinterval& x);

// The factorised printer of a real interval: the bounds carry their own signs,
// so only the plus separator of a term that does not open a sum is written.
int sortie_fact_intreel_file(t_cctx* cctx, FILE* f, const t_dbiasinterval& x, bool printone, bool first,
                             bool inproduct, int layout, bool& numberwritten);
int sortie_fact_intreel_file_coef(t_cctx* cctx, FILE* f, const coef* c, bool printone, bool first, bool inproduct,
                                  int layout, bool& numberwritten);
