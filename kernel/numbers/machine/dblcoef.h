// The double kind (2): a double held in place. Its table record, the readers of any
// real number as a double, and its small per-coefficient entries.
#pragma once
#include <cstdio>
#include "runtime/records/records.h"
#include "coef/coef_numtypes.h"
#include "numbers/text/dblcoef_text.h"

class HomogFastEval;
struct list_varval;

extern const double gc_dblzero;
extern const double gc_dbl1;

// Fills the kind-2 record and the kind-2 block tables; run once at start-up.
void coefdbl_vtable_init();

// Any numeric coefficient read as a double; and whether it holds a real number.
double coef2dbl(coef c);
int iscoefadbl(coef c);

int dblcoef_export_msgfmt(const coef* c, FILE* f, const char* fmt);
int dbl_saveF_coef(const coef* c, FILE* f, int nexp, int ncol, int* exps);
coef dblcoef_pi2coef();
bool dbl_isentierlongcoef(const coef* c);
long long dbl_coef2ll(const coef* c);
// x toward zero as a 64-bit integer, saturated outside their range (a NaN
// gives the lowest).
long long dbl_saturate_ll(double x);
void dbl_statcoef(const coef* c, t_statcount* n1, t_statcount* n2, t_statcount* n3, t_statcount* bytes);
numeric dbl_evalnum_coef2num_coef(HomogFastEval*, const coef* c, list_varval*);
