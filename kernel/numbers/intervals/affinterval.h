// Text forms of intervals: the bound writer that every form shares, the
// factorised printers of the real and complex interval kinds in plain text, TeX
// and MathML, and the lines of formatted series files. A lower bound is written
// rounded toward minus infinity and an upper bound toward plus infinity, so a
// printed interval always contains the value it comes from. Double intervals
// write 15 digits after the point, quad intervals 16.
#pragma once
#include <cstdio>
#include "runtime/records/records.h"
#include "coef/coef_numtypes.h"

class t_cctx;

// Writes x with its sign and `digits` digits after the point, rounded toward
// minus infinity (direction < 0) or plus infinity (direction > 0); returns the
// number of characters written.
int intdbl_write(FILE* f, double x, int direction, int digits);
// The same with the quad intervals' 16 digits.
int intquad_write(FILE* f, double x, int direction);

// "[", lower, ",", upper, then in format 9 the diameter, "]"; the width written.
int sortie_fact_std(int affc, FILE* f, const t_dbiasinterval& x);
int sortie_fact_tex(int affc, FILE* f, const t_dbiasinterval& x);
int sortie_fact_ml(int affc, FILE* f, const t_dbiasinterval& x);
int sortie_fact_std(int affc, FILE* f, const t_ldbiasinterval& x);
int sortie_fact_tex(int affc, FILE* f, const t_ldbiasinterval& x);
int sortie_fact_ml(int affc, FILE* f, const t_ldbiasinterval& x);

// The factorised printer of a real interval: the bounds carry their own signs,
// so only the plus separator of a term that does not open a sum is written.
int sortie_fact_intreel_file(t_cctx* cctx, FILE* f, const t_dbiasinterval& x, bool printone, bool first,
                             bool inproduct, int layout, bool& numberwritten);
int sortie_fact_intreel_file(t_cctx* cctx, FILE* f, const t_ldbiasinterval& x, bool printone, bool first,
                             bool inproduct, int layout, bool& numberwritten);
int sortie_fact_intreel_file_coef(t_cctx* cctx, FILE* f, const coef* c, bool printone, bool first, bool inproduct,
                                  int layout, bool& numberwritten);
int sortie_fact_intquad_file_coef(t_cctx* cctx, FILE* f, const coef* c, bool printone, bool first, bool inproduct,
                                  int layout, bool& numberwritten);

// The factorised printer of a complex interval: the real and the imaginary
// interval in parentheses, joined by "+i*" (plain text), "+" and "\imath " (TeX)
// or the MathML imaginary unit.
int sortie_fact_intcplx_file(t_cctx* cctx, FILE* f, const t_dcbiasinterval& x, bool printone, bool first,
                             bool inproduct, int layout, bool& numberwritten);
int sortie_fact_intcplx_file(t_cctx* cctx, FILE* f, const t_ldcbiasinterval& x, bool printone, bool first,
                             bool inproduct, int layout, bool& numberwritten);
int sortie_fact_intcplx_file_coef(t_cctx* cctx, FILE* f, const coef* c, bool printone, bool first, bool inproduct,
                                  int layout, bool& numberwritten);
int sortie_fact_zintquad_file_coef(t_cctx* cctx, FILE* f, const coef* c, bool printone, bool first, bool inproduct,
                                   int layout, bool& numberwritten);

// MathML content markup of a double interval (the MathML export of interval
// vectors): <interval> with the two bounds as real <cn>; returns 1.
int export_mlfile(const t_dbiasinterval& x, FILE* f);
// The kinds' entries of the MathML export of series: a real interval as
// <interval> with both bounds, a complex one as the real interval plus the
// imaginary interval times the imaginary unit.
void intdbl_MLConcept_write(FILE* f, const coef* c);
void intquad_MLConcept_write(FILE* f, const coef* c);
void zintdbl_MLConcept_write(FILE* f, const coef* c);
void zintquad_MLConcept_write(FILE* f, const coef* c);

// One coefficient line of a formatted series file: the kind (11 to 14), the
// exponents, then each bound after a blank (lower bounds downward, upper bounds
// upward; the real part's pair before the imaginary part's). Returns whether
// the closing newline was written.
int saveFcoef(const t_dbiasinterval& x, FILE* f, int nexp, int ncol, const int* exps);
int saveFcoef(const t_ldbiasinterval& x, FILE* f, int nexp, int ncol, const int* exps);
int saveFcoef(const t_dcbiasinterval& x, FILE* f, int nexp, int ncol, const int* exps);
int saveFcoef(const t_ldcbiasinterval& x, FILE* f, int nexp, int ncol, const int* exps);
// The table's writer entries of the four kinds.
int intdbl_saveF_coef(const coef* c, FILE* f, int nexp, int ncol, int* exps);
int intquad_saveF_coef(const coef* c, FILE* f, int nexp, int ncol, int* exps);
int zintdbl_saveF_coef(const coef* c, FILE* f, int nexp, int ncol, int* exps);
int zintquad_saveF_coef(const coef* c, FILE* f, int nexp, int ncol, int* exps);
