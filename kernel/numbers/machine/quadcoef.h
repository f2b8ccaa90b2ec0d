// The quad kind (9): in this system a quad is a double, held by the coefficient in
// an 8-byte heap cell of its own; block arrays and vectors hold the doubles in
// place. Also the quad text routines, which write exponents of three digits.
#pragma once
#include <cstddef>
#include <cstdio>
#include "runtime/records/records.h"
#include "coef/coef_numtypes.h"
#include "coef/coefvalue.h"
#include "numbers/common/numlife_machine.h"

class t_cctx;

void coefquad_vtable_init();
void quad_init();

extern double* gc_quadzero;
extern double* gc_quad1;
extern double* gc_quadpi;
extern zquad gc_zquadzero;
extern double REAL16_INFINITY;
extern double REAL16_NAN;

double* quad_cree(double x);
double* quad_copy(const double* p);
void quad_delete(double* p);
void quad_deletecoef(coef* c);
coef quad2coef(double* p);
coef quadstack2coef(double x);
double coef2quadstack(coef c);
double* quad_add(double* a, int ka, double* b, int kb);
double* quad_mul(double* a, int ka, double* b, int kb);

int quad_fprintfmt(FILE* f, const char* format, double x);
int quadcoef_export_msgfmt(const coef* c, FILE* f, const char* format);
coef quadcoef_pi2coef();
bool quad_isentierlongcoef(const coef* c);
long long quad_coef2ll(const coef* c);
void quad_statcoef(const coef* c, t_statcount* n1, t_statcount* n2, t_statcount* n3, t_statcount* bytes);
int quad_saveF(const coef* c, FILE* f, int nexp, int ncol, int* exps);

// Text conversion with the platform's formatted output, exponents of three digits.
// Flags: 0 none, 1 "+", 2 "-", 3 "+-"; width and precision -1 when absent.
void real16init();
int real16_sprintf(char* buf, char letter, double x);
int real16_fprintf(FILE* f, char letter, double x);
// buf receives at most size bytes; the count is that of the whole text.
int real16_sprintfmt(char* buf, size_t size, int flags, char letter, int width, int precision, double x);
// The text of any length is built in storage of its own size; when it cannot be,
// run-time error 375, nothing is written and the result is 0.
int real16_fprintfmt(FILE* f, int flags, char letter, int width, int precision, double x);
double real16powinew(double x, int n);

// Typed arithmetic of quad cells for the generic number templates.
inline void add(double*& r, double* const& x, double* const& y) { *r = *x + *y; }
inline void mul(double*& r, double* const& x, double* const& y) { *r = *x * *y; }
inline void div(double*& r, double* const& x, double* const& y) { *r = *x / *y; }
inline void fminc(double*& r, double* const& x, double* const& y) { *r = *r + *x * *y; }
inline bool imagiszero(double* const&) { return true; }
