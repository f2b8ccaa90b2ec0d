// The MPFR real kind (20) and the MPC complex kind (21): binary floating-point
// numbers of the context's precision in heap cells of their own. A new value
// takes the calling thread's bit precision and keeps it for life; every result
// is rounded once, to nearest, to the precision of the value receiving it. Zero
// is never an FPMP coefficient (the normalising wraps give the zero kind), and a
// ZFPMP always has a non-zero imaginary part.
#pragma once
#include <cstdint>
#include <cstdio>
#include <mpc.h>
#include <mpfr.h>
#include "runtime/records/records.h"
#include "coef/coef_numtypes.h"
#include "numbers/common/numlife.h"

void coeffpmp_vtable_init();
void coefzfpmp_vtable_init();

// The largest decimal precision whose bit count fits both a signed 32-bit count
// and the library's limit.
int32_t fpmp_maxdigits();

inline __mpfr_struct* fpmpof(const coef& c) { return *coef_ptr<t_fpmpcell>(c); }
inline __mpc_struct* zfpmpof(const coef& c) { return *coef_ptr<t_zfpmpcell>(c); }

// Heap values: new at the context precision (NaN, or 0 + 0i), an exact copy at
// the source's precision, and the release of a cell.
t_fpmpcell fpmp_cree();
t_fpmpcell fpmp_copy(const __mpfr_struct* x);
void fpmp_delete(t_fpmpcell p);
t_zfpmpcell zfpmp_cree();
t_zfpmpcell zfpmp_copy(const __mpc_struct* x);
void fpmp_deletecoef(coef* c);
void zfpmp_deletecoef(coef* c);
// Empties the calling thread's caches of constants (pi, log 2, ...). A call
// that memory running out unwound (error 436) may leave a cache with the
// precision asked for and no value, which the next call would read; they are
// emptied where the unwinding stops, with GMP's scratch.
void fpmp_dropcaches();
// Normalising wraps of a coefficient of kind 20 or 21 (zero and, for 21, a zero
// imaginary part are dropped; a NaN part is never zero).
coef fpmp2coef(coef c);
coef zfpmp2coef(coef c);

// Creation entries of kind 20 (0 gives kind 20 from the integer creators).
coef fpmp_int2coef(int v);
coef fpmp_ll2coef(long long v);
coef fpmp_dbl2coef(double v);
coef fpmp_strreal2coef(const char* text);

// Sets a live destination from any numeric coefficient, through the source
// kind's conversion to NUMFPMP when it is neither zero nor MPFR nor MPC.
void coef2data(__mpfr_struct* out, const coef& c);
void coef2data(__mpc_struct* out, const coef& c);

// Machine epsilon of the context precision p: 2^(1-p), at the precision of out.
void getepsilon(__mpfr_struct* out);
void getvalmax(__mpfr_struct* out);
void getvalmin(__mpfr_struct* out);
size_t mpfr_get_size(const __mpfr_struct* x);
size_t mpc_get_size(const __mpc_struct* x);
// True when every number in c is real and at least one is floating.
int zlk_coef_isringR(const coef* c);

// ---- typed members of the cell forms ----
coef move2coef(t_fpmpcell& p);
coef copy2coef(const t_fpmpcell& p);
coef move2coef(t_zfpmpcell& p);
coef copy2coef(const t_zfpmpcell& p);
inline bool imagiszero(const t_fpmpcell&) { return true; }
inline bool imagiszero(const t_zfpmpcell& z) { return mpfr_zero_p(mpc_imagref(*z)) != 0; }

// Past this precision MPFR's temporaries may be of 16 KiB and more, which it
// takes from the heap and frees only when it returns: its calls record what
// they make (numbers/common/gmpmem.h), and the arithmetic, which needs none
// below it, runs as such a call, out of line.
constexpr mpfr_prec_t kFpmpHeapPrec = 32768;
inline bool fpmp_long(const __mpfr_struct* x) { return mpfr_get_prec(x) > kFpmpHeapPrec; }
inline bool fpmp_long(const __mpc_struct* z) { return fpmp_long(mpc_realref(z)); }
template <class F>
[[gnu::noinline]] void fpmp_longcall(F f) {
  t_gmpmem_libcall call(true);
  f();
  call.done();
}
#define ZLK_FPMP_ARITH(R, CALL)                                            \
  do {                                                                     \
    if (__builtin_expect(fpmp_long(*R), 0)) fpmp_longcall([&] { CALL; }); \
    else CALL;                                                             \
  } while (0)
inline void add(t_fpmpcell& r, const t_fpmpcell& x, const t_fpmpcell& y) {
  ZLK_FPMP_ARITH(r, mpfr_add(*r, *x, *y, MPFR_RNDN));
}
inline void mul(t_fpmpcell& r, const t_fpmpcell& x, const t_fpmpcell& y) {
  ZLK_FPMP_ARITH(r, mpfr_mul(*r, *x, *y, MPFR_RNDN));
}
inline void div(t_fpmpcell& r, const t_fpmpcell& x, const t_fpmpcell& y) {
  ZLK_FPMP_ARITH(r, mpfr_div(*r, *x, *y, MPFR_RNDN));
}
inline void fminc(t_fpmpcell& r, const t_fpmpcell& x, const t_fpmpcell& y) {
  ZLK_FPMP_ARITH(r, mpfr_fma(*r, *x, *y, *r, MPFR_RNDN));
}
// MPC's products and quotients make numbers of their own at any precision:
// they run as library calls whose temporaries go however they end.
#define ZLK_ZFPMP_ARITH(R, CALL)                                           \
  do {                                                                     \
    if (__builtin_expect(fpmp_long(*R), 0)) {                              \
      fpmp_longcall([&] { CALL; });                                        \
    } else {                                                               \
      t_gmpmem_libcall call;                                               \
      CALL;                                                                \
      call.done();                                                         \
    }                                                                      \
  } while (0)
inline void add(t_zfpmpcell& r, const t_zfpmpcell& x, const t_zfpmpcell& y) {
  ZLK_FPMP_ARITH(r, mpc_add(*r, *x, *y, MPC_RNDNN));
}
inline void mul(t_zfpmpcell& r, const t_zfpmpcell& x, const t_zfpmpcell& y) {
  ZLK_ZFPMP_ARITH(r, mpc_mul(*r, *x, *y, MPC_RNDNN));
}
inline void div(t_zfpmpcell& r, const t_zfpmpcell& x, const t_zfpmpcell& y) {
  ZLK_ZFPMP_ARITH(r, mpc_div(*r, *x, *y, MPC_RNDNN));
}
inline void fminc(t_zfpmpcell& r, const t_zfpmpcell& x, const t_zfpmpcell& y) {
  ZLK_ZFPMP_ARITH(r, mpc_fma(*r, *x, *y, *r, MPC_RNDNN));
}
#undef ZLK_FPMP_ARITH
// Mixed with the real kind: the real operand as the MPC (x, 0).
inline void add(t_zfpmpcell& r, const t_zfpmpcell& x, const t_fpmpcell& y) { mpc_add_fr(*r, *x, *y, MPC_RNDNN); }
inline void add(t_zfpmpcell& r, const t_fpmpcell& x, const t_zfpmpcell& y) { mpc_add_fr(*r, *y, *x, MPC_RNDNN); }
inline void mul(t_zfpmpcell& r, const t_zfpmpcell& x, const t_fpmpcell& y) {
  ZLK_ZFPMP_ARITH(r, mpc_mul_fr(*r, *x, *y, MPC_RNDNN));
}
inline void mul(t_zfpmpcell& r, const t_fpmpcell& x, const t_zfpmpcell& y) {
  ZLK_ZFPMP_ARITH(r, mpc_mul_fr(*r, *y, *x, MPC_RNDNN));
}
inline void div(t_zfpmpcell& r, const t_zfpmpcell& x, const t_fpmpcell& y) {
  ZLK_ZFPMP_ARITH(r, mpc_div_fr(*r, *x, *y, MPC_RNDNN));
}
inline void div(t_zfpmpcell& r, const t_fpmpcell& x, const t_zfpmpcell& y) {
  ZLK_ZFPMP_ARITH(r, mpc_fr_div(*r, *x, *y, MPC_RNDNN));
}
#undef ZLK_ZFPMP_ARITH

inline void convert(double& r, const t_fpmpcell& x) { r = mpfr_get_d(*x, MPFR_RNDN); }
void convert(complexe& r, const t_zfpmpcell& z);

// The library's functions hold numbers of their own while they work: each
// runs as a library call (numbers/common/gmpmem.h), which a refusal inside
// it lets end before error 436 is raised, so that they are freed.
#define ZLK_FPMP_FUNC(NAME, F)                                                          \
  inline void NAME(t_fpmpcell& r, const t_fpmpcell& x) {                                \
    t_gmpmem_libcall call(fpmp_long(*r));                                                \
    F(*r, *x, MPFR_RNDN);                                                               \
    call.done();                                                                        \
  }
ZLK_FPMP_FUNC(zlk_cos, mpfr_cos)
ZLK_FPMP_FUNC(zlk_sin, mpfr_sin)
ZLK_FPMP_FUNC(zlk_tan, mpfr_tan)
ZLK_FPMP_FUNC(zlk_acos, mpfr_acos)
ZLK_FPMP_FUNC(zlk_asin, mpfr_asin)
ZLK_FPMP_FUNC(zlk_atan, mpfr_atan)
ZLK_FPMP_FUNC(zlk_cosh, mpfr_cosh)
ZLK_FPMP_FUNC(zlk_sinh, mpfr_sinh)
ZLK_FPMP_FUNC(zlk_tanh, mpfr_tanh)
ZLK_FPMP_FUNC(zlk_acosh, mpfr_acosh)
ZLK_FPMP_FUNC(zlk_asinh, mpfr_asinh)
ZLK_FPMP_FUNC(zlk_atanh, mpfr_atanh)
ZLK_FPMP_FUNC(zlk_exp, mpfr_exp)
ZLK_FPMP_FUNC(zlk_log, mpfr_log)
ZLK_FPMP_FUNC(zlk_log10, mpfr_log10)
ZLK_FPMP_FUNC(zlk_erf, mpfr_erf)
ZLK_FPMP_FUNC(zlk_erfc, mpfr_erfc)
#undef ZLK_FPMP_FUNC
inline void zlk_abs(t_fpmpcell& r, const t_fpmpcell& x) { mpfr_abs(*r, *x, MPFR_RNDN); }
// The argument of a real number: 0, or pi for a negative one.
inline void zlk_arg(t_fpmpcell& r, const t_fpmpcell& x) {
  if (mpfr_sgn(*x) >= 0) {
    mpfr_set_ui(*r, 0, MPFR_RNDN);
    return;
  }
  t_gmpmem_libcall call(fpmp_long(*r));
  mpfr_const_pi(*r, MPFR_RNDN);
  call.done();
}
inline void zlk_atan2(t_fpmpcell& r, const t_fpmpcell& y, const t_fpmpcell& x) {
  t_gmpmem_libcall call(fpmp_long(*r));
  mpfr_atan2(*r, *y, *x, MPFR_RNDN);
  call.done();
}
inline void zlk_pow_ui(t_fpmpcell& r, const t_fpmpcell& x, unsigned n) {
  t_gmpmem_libcall call(fpmp_long(*r));
  mpfr_pow_ui(*r, *x, n, MPFR_RNDN);
  call.done();
}
inline void zlk_pow_ui(t_fpmpcell& x, unsigned n) { zlk_pow_ui(x, x, n); }

#define ZLK_ZFPMP_FUNC(NAME, F)                                                         \
  inline void NAME(t_zfpmpcell& r, const t_zfpmpcell& x) {                              \
    t_gmpmem_libcall call(fpmp_long(*r));                                                \
    F(*r, *x, MPC_RNDNN);                                                               \
    call.done();                                                                        \
  }
ZLK_ZFPMP_FUNC(zlk_cos, mpc_cos)
ZLK_ZFPMP_FUNC(zlk_sin, mpc_sin)
ZLK_ZFPMP_FUNC(zlk_tan, mpc_tan)
ZLK_ZFPMP_FUNC(zlk_acos, mpc_acos)
ZLK_ZFPMP_FUNC(zlk_asin, mpc_asin)
ZLK_ZFPMP_FUNC(zlk_atan, mpc_atan)
ZLK_ZFPMP_FUNC(zlk_cosh, mpc_cosh)
ZLK_ZFPMP_FUNC(zlk_sinh, mpc_sinh)
ZLK_ZFPMP_FUNC(zlk_tanh, mpc_tanh)
ZLK_ZFPMP_FUNC(zlk_acosh, mpc_acosh)
ZLK_ZFPMP_FUNC(zlk_asinh, mpc_asinh)
ZLK_ZFPMP_FUNC(zlk_atanh, mpc_atanh)
ZLK_ZFPMP_FUNC(zlk_exp, mpc_exp)
ZLK_ZFPMP_FUNC(zlk_log, mpc_log)
ZLK_ZFPMP_FUNC(zlk_log10, mpc_log10)
ZLK_ZFPMP_FUNC(zlk_sqrt, mpc_sqrt)
#undef ZLK_ZFPMP_FUNC
inline void zlk_pow_ui(t_zfpmpcell& r, const t_zfpmpcell& x, unsigned n) {
  t_gmpmem_libcall call(fpmp_long(*r));
  mpc_pow_ui(*r, *x, n, MPC_RNDNN);
  call.done();
}
inline void zlk_pow_ui(t_zfpmpcell& x, unsigned n) { zlk_pow_ui(x, x, n); }
inline void zlk_arg(t_fpmpcell& r, const t_zfpmpcell& z) {
  t_gmpmem_libcall call(fpmp_long(*r));
  mpc_arg(*r, *z, MPFR_RNDN);
  call.done();
}

// Order and equality; a NaN is neither equal nor ordered.
inline bool cmpeq(const t_fpmpcell& a, const t_fpmpcell& b) { return mpfr_equal_p(*a, *b) != 0; }
inline bool cmplt(const t_fpmpcell& a, const t_fpmpcell& b) { return mpfr_less_p(*a, *b) != 0; }
inline bool cmple(const t_fpmpcell& a, const t_fpmpcell& b) { return mpfr_lessequal_p(*a, *b) != 0; }
inline bool cmpgt(const t_fpmpcell& a, const t_fpmpcell& b) { return mpfr_greater_p(*a, *b) != 0; }
inline bool cmpge(const t_fpmpcell& a, const t_fpmpcell& b) { return mpfr_greaterequal_p(*a, *b) != 0; }
inline bool cmpeq0(const t_fpmpcell& a) { return mpfr_zero_p(*a) != 0; }
inline bool cmplt0(const t_fpmpcell& a) { return !mpfr_nan_p(*a) && mpfr_sgn(*a) < 0; }
inline bool cmple0(const t_fpmpcell& a) { return !mpfr_nan_p(*a) && mpfr_sgn(*a) <= 0; }
inline bool cmpgt0(const t_fpmpcell& a) { return !mpfr_nan_p(*a) && mpfr_sgn(*a) > 0; }
inline bool cmpge0(const t_fpmpcell& a) { return !mpfr_nan_p(*a) && mpfr_sgn(*a) >= 0; }
inline bool cmp0eq(const t_fpmpcell& b) { return cmpeq0(b); }
inline bool cmp0lt(const t_fpmpcell& b) { return cmpgt0(b); }
inline bool cmp0le(const t_fpmpcell& b) { return cmpge0(b); }
inline bool cmp0gt(const t_fpmpcell& b) { return cmplt0(b); }
inline bool cmp0ge(const t_fpmpcell& b) { return cmple0(b); }
inline bool cmpeqneg1(const t_fpmpcell& a) { return mpfr_cmp_si(*a, -1) == 0 && !mpfr_nan_p(*a); }
inline bool cmpeq1(const t_fpmpcell& a) { return mpfr_cmp_ui(*a, 1) == 0 && !mpfr_nan_p(*a); }
// With a double (exact comparison of the two values).
int zlk_order(const t_fpmpcell& a, double b);
inline bool cmpeq(const t_fpmpcell& a, const double& b) { return zlk_order(a, b) == 0; }
inline bool cmpeq(const double& a, const t_fpmpcell& b) { return zlk_order(b, a) == 0; }
inline bool cmpeq(const t_zfpmpcell& a, const t_zfpmpcell& b) { return mpc_cmp(*a, *b) == 0 && !mpfr_nan_p(mpc_realref(*a)) && !mpfr_nan_p(mpc_imagref(*a)); }
inline bool cmpeq0(const t_zfpmpcell& a) { return zlk_iszero(*a); }
inline bool cmp0eq(const t_zfpmpcell& b) { return zlk_iszero(*b); }

class t_cctx;
struct SCSCP_stFileclient;
int export_openmath(t_cctx* ctx, const t_fpmpcell& x, SCSCP_stFileclient** client, bool multivariate);
int export_openmath(t_cctx* ctx, const t_zfpmpcell& x, SCSCP_stFileclient** client, bool multivariate);
void tex_out_coef(t_cctx* ctx, FILE* f, const t_fpmpcell& x, int monomial);
void tex_out_coef(t_cctx* ctx, FILE* f, const t_zfpmpcell& x, int monomial);
void fortran_write(FILE* f, const t_fpmpcell& x);
void fortran_write(FILE* f, const t_zfpmpcell& x);
void c_write(FILE* f, const t_fpmpcell& x);
void c_write(FILE* f, const t_zfpmpcell& x);
bool loadFcoef(t_fpmpcell& x, FILE* f);
bool loadFcoef(t_zfpmpcell& x, FILE* f);

// The OpenMath and Fortran decimal forms: the sign, ".", the digits, the marker
// and the decimal exponent ("NaN", "INF" or "-INF" for the exceptional values in
// OpenMath). The caller frees the text.
char* fpmp_decimal_text(const __mpfr_struct* x, char marker);
// The user-format writer (e, f, g with "R"; d and i on the value rounded toward
// zero); other conversions give run-time error 529. Returns 1, or 0 after an error.
int fpmp_export_msgfmt(FILE* f, const char* fmt, const __mpfr_struct* x);
char* fpmp_coef2strfmt_coef(const char* fmt, const coef* c);
char* fpmp_coef2str_coef(const coef* c);
// The line writer of complex vectors: "(re +I*im)" or "(re -I*|im|)".
void zfpmp_aff_coef(FILE* f, const __mpc_struct* z);
// Series-file records.
bool save(const __mpfr_struct* x, FILE* f);
bool load(__mpfr_struct* x, FILE* f);
// Real part then imaginary part, each as above; true when both were transferred.
bool save(const __mpc_struct* x, FILE* f);
bool load(__mpc_struct* x, FILE* f);
bool saveFcoef(const __mpfr_struct* x, FILE* f);
bool loadFcoef(__mpfr_struct* x, FILE* f);
