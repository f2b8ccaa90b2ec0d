// The complex double kind (3): two doubles held in place. A complex value whose
// imaginary part is zero is never kind 3: it takes the double kind.
#pragma once
#include <cstdio>
#include "runtime/records/records.h"
#include "coef/coef_numtypes.h"
#include "numbers/machine/zdbl_ops.h"

class t_cctx;
struct SCSCP_stFileclient;
class HomogFastEval;
struct list_varval;

void coefzdbl_vtable_init();

// Whether a coefficient holds a complex number; any numeric coefficient read as a complex double.
int iscoefacplx(coef c);
complexe coef2zdbl(coef c);

// Real power of a double base (both kind 2); a negative base with an exponent that
// is not a small whole number gives the complex principal value.
coef dbl_power_real_dbl_coef(coef* a, int keep, const coef* b);
// Complex power by an unsigned integer, right-to-left square and multiply.
void pow_ui(complexe& r, const complexe& base, unsigned int n);
void pow_ui(complexe& z, unsigned int n);
// Principal value of z^p in polar form.
complexe zdbl_pow_dbl(complexe z, double p);

// Text forms.
int saveFcoef(const complexe& z, FILE* f);
int saveFcoef(const complexe& z, FILE* f, int nexp, int ncol, int* exps);
int zdbl_saveF_coef(const coef* c, FILE* f, int nexp, int ncol, int* exps);
int loadFcoef(complexe& z, FILE* f);
void fortran_write(FILE* f, const complexe& z);
void c_write(FILE* f, const complexe& z);

int export_openmath(t_cctx* ctx, const complexe& z, SCSCP_stFileclient** client, bool flag);
void zdbl_statcoef(const coef* c, t_statcount* n1, t_statcount* n2, t_statcount* n3, t_statcount* bytes);
numeric zdbl_evalnum_coef2num_coef(HomogFastEval*, const coef* c, list_varval*);
