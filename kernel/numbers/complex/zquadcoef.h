// The complex quad kind (10): two quads (doubles) in a 16-byte heap cell. A value
// with a zero imaginary part is never kind 10: it is a quad, or zero.
#pragma once
#include <cstdio>
#include "runtime/records/records.h"
#include "coef/coef_numtypes.h"
#include "coef/coefvalue.h"
#include "numbers/common/numlife_machine.h"
#include "numbers/machine/quadcoef.h"
#include "numbers/common/ratovf.h"

struct SCSCP_stFileclient;
class t_cctx;
void coefzquad_vtable_init();
// The numeric-mode conversion entries of the machine kinds; run by the complex
// quad initialiser, the last machine kind.
void machine_modeconv_init();

zquad* zquad_cree(const double* re, const double* im);
zquad* zquad_cree_stack(double re, double im);
zquad* zquad_cree_ri(long long a, long long b);
zquad* zquad_cree_rdn_idn(long long a, long long b, long long c, long long d);
zquad* zquad_copy(const zquad* z);
void zquad_delete(zquad* z);
coef zquad2coef(zquad* z);
coef zquadstack2coef(zquad z);
zquad coef2zquadstack(coef c);
void convert(zquad& out, const zrat& z);
void convert(zquad& out, const zratovf& z);

// Cell arithmetic; a keep flag 0 lets the operation consume that operand.
zquad* zquad_add(zquad* a, int ka, zquad* b, int kb);
zquad* zquad_mul(zquad* a, int ka, zquad* b, int kb);
zquad* zquad_div(zquad* a, int ka, zquad* b, int kb);
zquad* zquad_add_quad(zquad* a, int ka, double* q, int kq);
zquad* zquad_mul_quad(zquad* a, int ka, double* q, int kq);
zquad* zquad_div_quad(zquad* a, int ka, double* q, int kq);
zquad* zquad_mul_ll(zquad* a, int ka, long long n);
zquad* quad_div_zquad(double* q, int kq, zquad* a, int ka);
zquad* ll_div_zquad(long long n, zquad* a, int ka);
zquad* zquad_conj(zquad* a, int ka);
double* zquad_module(zquad* a, int ka);
double* zquad_angle(zquad* a, int ka);
zquad* zquad_sqrt(zquad* a, int ka);
zquad* zquad_pow_int(zquad* a, int ka, int n);
zquad* zquad_pow_quad(const zquad* a, const double* q);
zquad* zquad_exp(const zquad* a);
zquad* zquad_cos(zquad* a, int ka);
zquad* zquad_sin(zquad* a, int ka);
int zquad_egal(const zquad* a, const zquad* b);
void pow_si(zquad& out, const zquad& base, int n);
void pow_ui(zquad& out, const zquad& base, unsigned int n);

// Complex elementary functions on values.
zquad cexplemul(zquad z);
zquad ccoslemul(zquad z);
zquad csinlemul(zquad z);
zquad ctanlemul(zquad z);
zquad ccoshlemul(zquad z);
zquad csinhlemul(zquad z);
zquad ctanhlemul(zquad z);
zquad cacoslemul(zquad z);
zquad casinlemul(zquad z);
zquad catanlemul(zquad z);
zquad cacoshlemul(zquad z);
zquad casinhlemul(zquad z);
zquad catanhlemul(zquad z);
zquad cloglemul(zquad z);
zquad clog10lemul(zquad z);
zquad csqrtlemul(zquad z);
zquad caddl(zquad a, zquad b);
zquad cmull(zquad a, zquad b);
zquad cmullq(zquad a, double x);
inline double creallemul(zquad z) { return z.re; }
inline double cimaglemul(zquad z) { return z.im; }

// Text forms.
int saveFcoef(const zquad& z, FILE* f);
int saveFcoef(const zquad& z, FILE* f, int nexp, int ncol, int* exps);
int zquad_saveF(const coef* c, FILE* f, int nexp, int ncol, int* exps);
// Two blank-separated number texts of at most 255 characters each; a longer text
// fails the read.
int loadFcoef(zquad& z, FILE* f);
void fortran_write(FILE* f, const zquad& z);
void c_write(FILE* f, const zquad& z);
int export_openmath(t_cctx* ctx, const zquad& z, SCSCP_stFileclient** client, bool flag);
void zquad_statcoef(const coef* c, t_statcount* n1, t_statcount* n2, t_statcount* n3, t_statcount* bytes);
