// The machine rational kind (7): a fraction of two signed 64-bit integers held in
// place, in normal form (positive denominator, coprime terms, never zero as a
// coefficient). Sums and products go through the overflow-checked forms and fall
// back to double when an exact result does not fit.
#pragma once
#include <cstdio>
#include "runtime/records/records.h"
#include "coef/coef_numtypes.h"
#include "numbers/common/numlife_machine.h"
#include "numbers/common/ratovf.h"

class t_cctx;
struct SCSCP_stFileclient;

void coefrat_vtable_init();
// Start-up step of the rational kinds; the floating-point signal keeps the
// handler installed at start-up (integer divisions are guarded instead).
void rat_init();

// A fraction read from outside (a file, a cell of unknown origin) brought to
// normal form; false when it cannot be a machine rational: a zero denominator or
// -2^63 in either term.
bool rat_normalise(long long& num, long long& den);

double* rat2quad(const rationnel& x);
void vrat2vdbl(double* out, const rationnel* in, int n);
void vrat2vdbl(double* out, const ratovf* in, int n);

rationnel rat_neg(rationnel x);
rationnel rat_abs(rationnel x);
rationnel rat_inv(rationnel x);
coef rat_angle(rationnel x);
rationnel rat_pent(rationnel x);
rationnel rat_nint(rationnel x);
coef rat_sqrt(rationnel x);
coef rat_mod(rationnel x, rationnel y);
coef rat_div(rationnel x, rationnel y);
coef rat_mul_ll(rationnel x, long long n);
coef rat_div_ll(rationnel x, long long n);
coef rat_pow_int(rationnel x, int n);
coef rat_pow_rat(rationnel x, rationnel r);

// Exact order of two normal-form rationals (128-bit cross products).
bool cmplt(const rationnel& x, const rationnel& y);
bool cmple(const rationnel& x, const rationnel& y);
bool cmpgt(const rationnel& x, const rationnel& y);
bool cmpge(const rationnel& x, const rationnel& y);
// Order of overflow-checked values: exact while both are exact, else on doubles.
bool cmplt(const ratovf& x, const ratovf& y);
bool cmpgt(const ratovf& x, const ratovf& y);

// Table entries of kind 7.
bool rat_isrational(const coef*);
bool rat_isentierlongcoef(const coef* c);
long long rat_coef2ll(const coef* c);
coef rat_getnumer(const coef* c);
coef rat_getdenom(const coef* c);
void rat_statcoef(const coef* c, t_statcount* a, t_statcount* b, t_statcount* cc, t_statcount* d);
int rat_cmp_egal_1(const coef* c);
coef rat_argcoef(t_cctx*, coef* c, int keep);
coef rat_power_real_dbl_coef(coef* base, int keep, const coef* exponent);
coef dbl_power_real_rat_coef(coef* base, int keep, const coef* exponent);

// Value-type members for the generic number templates.
inline bool imagiszero(const rationnel&) { return true; }

// Text forms.
void rat_printf(const rationnel& x);
void rat_printf(const ratovf& x);
void fortran_write(FILE* f, const rationnel& x);
void c_write(FILE* f, const rationnel& x);
int export_openmath(t_cctx* ctx, rationnel x, SCSCP_stFileclient** s, bool flag);
int sortie_fact_std(int style, char* buf, int size, rationnel x);
int sortie_fact_std(int style, FILE* f, rationnel x);
void sortie_fact_tex(int style, FILE* f, rationnel x);
void sortie_fact_ml(int style, FILE* f, rationnel x);
int saveFcoef(const rationnel& x, FILE* f, int nexp, int ncol, int* exps);
int rat_saveF(const coef* c, FILE* f, int nexp, int ncol, int* exps);
coef rat_loadF(FILE* f, int n, int* exps, int* status);
int rat_savecoef(const coef* c, FILE* f);
int rat_loadcoef(coef* c, FILE* f);
void rat_MLConcept_write(FILE* f, const coef* c);
int ratcoef_export_msgfmt(const coef* c, FILE* f, const char* format);
char* rat_coef2strfmt(const char* format, const coef* c);
char* rat_coef2str(const coef* c);

// The rational as a printed factor of a term (the aff_fact_coef entry).
int rat_aff_fact_coef(t_cctx* cctx, FILE* f, const coef* c, bool printone, bool first, bool inproduct, int layout,
                      bool& numberwritten);
