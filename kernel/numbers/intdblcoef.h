// The double interval kind (11): a pair of double bounds [inf, sup] held by the
// coefficient in a 16-byte heap record of its own; block arrays and vectors hold
// the records in place. Also the shared interval constants and the script's
// interval constructor.
#pragma once
#include <cstdio>
#include "runtime/coef.h"
#include "coef/coef_numtypes.h"
#include "coef/coefvalue.h"
#include "numbers/bias.h"
#include "numbers/numlife_machine.h"

void coefintdbl_vtable_init();
// The interval library's start and the shared constants; run once.
void interval_init();

extern t_dbiasinterval* gc_intdblzero;
extern t_dbiasinterval* gc_intdbl1;
extern t_dbiasinterval* gc_intdblpi;
extern t_ldbiasinterval* gc_intquadzero;
extern t_ldbiasinterval* gc_intquad1;
extern t_ldbiasinterval* gc_intquadpi;
extern t_dcbiasinterval* gc_zintdblzero;
extern t_ldcbiasinterval* gc_zintquadzero;

t_dbiasinterval* intdbl_cree(double inf, double sup);
t_dbiasinterval* intdbl_copy(const t_dbiasinterval* x);
void intdbl_delete(t_dbiasinterval* x);
void intdbl_deletecoef(coef* c);
// Wraps a record into a coefficient: [0, 0] (of either zero sign) frees it and
// gives the zero kind; anything else, an interval holding 0 included, is kind 11.
coef intdbl2coef(t_dbiasinterval* x);
// The smallest interval of doubles holding n.
t_dbiasinterval* intdbl_cree_ll(long long n);
void convert(t_dbiasinterval& r, long long n);
// The outward-rounded quotient of the enclosures of numerator and denominator.
void convert(t_dbiasinterval& r, const rationnel& x);
coef intdbl_pi2coef();

// The value of the interval constructor <a|b> in the current numeric mode: the
// hull of the two bounds in the interval modes (not tested against zero), their
// midpoint in the mode's own arithmetic in the point modes. The operands stay
// with the caller. A bound of another kind in an interval mode is a run-time
// error and gives the zero kind.
coef interval_cree(const coef& a, const coef& b);

// Typed arithmetic of interval records for the generic number templates; the
// destination may be one of the operands.
void add(t_dbiasinterval*& r, t_dbiasinterval* const& x, t_dbiasinterval* const& y);
void sub(t_dbiasinterval*& r, t_dbiasinterval* const& x, t_dbiasinterval* const& y);
void mul(t_dbiasinterval*& r, t_dbiasinterval* const& x, t_dbiasinterval* const& y);
void div(t_dbiasinterval*& r, t_dbiasinterval* const& x, t_dbiasinterval* const& y);
void fminc(t_dbiasinterval*& r, t_dbiasinterval* const& x, t_dbiasinterval* const& y);
inline bool imagiszero(t_dbiasinterval* const&) { return true; }
inline coef copy2coef(const t_dbiasinterval* x) { return copy2coef(*x); }

// Typed elementary functions of interval records: outward-rounded enclosures.
#define ZLK_INTDBL_FUNC(NAME) void NAME(t_dbiasinterval*& r, t_dbiasinterval* const& x);
ZLK_INTDBL_FUNC(zlk_cos)
ZLK_INTDBL_FUNC(zlk_sin)
ZLK_INTDBL_FUNC(zlk_tan)
ZLK_INTDBL_FUNC(zlk_acos)
ZLK_INTDBL_FUNC(zlk_asin)
ZLK_INTDBL_FUNC(zlk_atan)
ZLK_INTDBL_FUNC(zlk_cosh)
ZLK_INTDBL_FUNC(zlk_sinh)
ZLK_INTDBL_FUNC(zlk_tanh)
ZLK_INTDBL_FUNC(zlk_acosh)
ZLK_INTDBL_FUNC(zlk_asinh)
ZLK_INTDBL_FUNC(zlk_atanh)
ZLK_INTDBL_FUNC(zlk_exp)
ZLK_INTDBL_FUNC(zlk_log)
ZLK_INTDBL_FUNC(zlk_log10)
ZLK_INTDBL_FUNC(zlk_abs)
#undef ZLK_INTDBL_FUNC
void zlk_pow_ui(t_dbiasinterval*& r, t_dbiasinterval* const& x, unsigned n);
void zlk_pow_ui(t_dbiasinterval*& x, unsigned n);

// Certain order: a relation holds only when it holds for every pair of points of
// the operands, so two overlapping intervals are neither smaller nor larger.
// Equality is that of the bounds; a NaN bound makes every relation false.
bool cmpeq(t_dbiasinterval* const& a, t_dbiasinterval* const& b);
bool cmplt(t_dbiasinterval* const& a, t_dbiasinterval* const& b);
bool cmple(t_dbiasinterval* const& a, t_dbiasinterval* const& b);
bool cmpgt(t_dbiasinterval* const& a, t_dbiasinterval* const& b);
bool cmpge(t_dbiasinterval* const& a, t_dbiasinterval* const& b);
bool cmpeq0(t_dbiasinterval* const& a);
bool cmplt0(t_dbiasinterval* const& a);
bool cmple0(t_dbiasinterval* const& a);
bool cmpgt0(t_dbiasinterval* const& a);
bool cmpge0(t_dbiasinterval* const& a);
inline bool cmp0eq(t_dbiasinterval* const& b) { return cmpeq0(b); }
inline bool cmp0lt(t_dbiasinterval* const& b) { return cmpgt0(b); }
inline bool cmp0le(t_dbiasinterval* const& b) { return cmpge0(b); }
inline bool cmp0gt(t_dbiasinterval* const& b) { return cmplt0(b); }
inline bool cmp0ge(t_dbiasinterval* const& b) { return cmple0(b); }
bool cmpeqneg1(t_dbiasinterval* const& a);
void zlk_atan2(t_dbiasinterval*& r, t_dbiasinterval* const& y, t_dbiasinterval* const& x);
void zlk_arg(t_dbiasinterval*& r, t_dbiasinterval* const& x);

// Text and exchange forms. The Fortran and C exports write the midpoint; a
// formatted-file line holds the two bounds rounded outward.
struct SCSCP_stFileclient;
class t_cctx;
int export_openmath(t_cctx* ctx, t_dbiasinterval* const& x, SCSCP_stFileclient** client, bool multivariate);
void tex_out_coef(t_cctx* ctx, FILE* f, t_dbiasinterval* const& x, int monomial);
void fortran_write(FILE* f, t_dbiasinterval* const& x);
void c_write(FILE* f, t_dbiasinterval* const& x);
// Two blank-separated bounds of at most 255 characters each; a longer token
// fails the read instead of leaving its rest to be read as a further number.
int loadFcoef(t_dbiasinterval*& x, FILE* f);
