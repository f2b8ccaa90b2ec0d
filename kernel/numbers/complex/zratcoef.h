// The complex machine rational kind (8): a real and an imaginary machine rational
// in a 32-byte heap cell. A value with a zero imaginary part is never kind 8; a
// part that overflows turns the value into a complex double.
#pragma once
#include <cstdio>
#include "runtime/records/records.h"
#include "coef/coef_numtypes.h"
#include "coef/coefvalue.h"
#include "numbers/common/numlife_machine.h"
#include "numbers/common/ratovf.h"

class t_cctx;
struct SCSCP_stFileclient;

void coefzrat_vtable_init();

zrat* zrat_cree_ri(long long a, long long b);
zrat* zrat_copy(const zrat* z);
void zrat_delete(zrat* z);
inline void clear(zrat*& p) { zrat_delete(p); }

// re + i*im from two real coefficients of kinds 0, 2 or 7 (both taken over).
coef cree_complcoef(coef* re, coef* im);
// A complex rational read from outside: each part brought to normal form, or
// false when one cannot be a machine rational; a zero imaginary part gives the
// real kind.
bool zrat_checked2coef(long long rn, long long rd, long long in, long long id, coef& out);

zrat* zrat_conj(zrat* z, int keep);
coef zrat_module(t_cctx* ctx, zrat* z, int keep);
coef zrat_module2(zrat* z, int keep);
coef zrat_sqrt(t_cctx* ctx, zrat* z, int keep);
coef zrat_angle(zrat* z, int keep);
coef zrat_pow_int(zrat* z, int keep, int n);
coef zrat_pow_rat(zrat* z, int keep, rationnel r);
complexe zrat_pow_dbl(const zrat* z, double p);
coef zrat_mul_ll(zrat* z, int keep, long long k);
coef ll_div_zrat(long long k, zrat* z, int keep);
complexe zrat2zdbl(const zrat* z);
zquad* zrat2zquad(const zrat* z);
void vzrat2vzdbl(complexe* out, const zratovf* in, int n);
void fortran_write(FILE* f, const zrat* z);
void c_write(FILE* f, const zrat* z);

int export_openmath(t_cctx* ctx, const zrat* z, SCSCP_stFileclient** client, bool flag);
coef zrat_zint2coef(int a, int b);
bool zrat_isrational(const coef* c);
coef zrat_getnumer(const coef* c);
coef zrat_getdenom(const coef* c);
coef zrat_argcoef(t_cctx* ctx, coef* c, int keep);
coef zrat_abscoef(t_cctx* ctx, coef* c, int keep);
void zrat_deletecoef(coef* c);
void zrat_MLConcept_write(FILE* f, const coef* c);
// Series-file forms: the formatted line and the binary payload (checked on reading).
int zrat_saveF(const coef* c, FILE* f, int nexp, int ncol, int* exps);
coef zrat_loadF(FILE* f, int n, int* exps, int* status);
int zrat_savecoef(const coef* c, FILE* f);
int zrat_loadcoef(coef* c, FILE* f);
// The complex rational as a printed factor (parts printed as rationals).
int zrat_aff_fact_coef(t_cctx* cctx, FILE* f, const coef* c, bool printone, bool first, bool inproduct, int layout,
                       bool& numberwritten);
