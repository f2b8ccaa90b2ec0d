// The complex interval kinds: 12 (real and imaginary double intervals, the
// complex kind of the double interval mode) and 14 (the quad twin, complex
// partner of kind 13), each held by the coefficient in a 32-byte heap record.
// A value whose imaginary part is [0, 0] is never of these kinds: it becomes its
// real interval kind, or the zero kind when the real part is [0, 0] too.
// Order tests involving a complex interval answer false.
#pragma once
#include <cstdio>
#include "runtime/records/records.h"
#include "coef/coef_numtypes.h"
#include "coef/coefvalue.h"
#include "numbers/intlib/bias.h"
#include "numbers/intervals/intreel_ops.h"
#include "numbers/common/numlife_machine.h"

// Registers the double kind in the shared coefficient table. It also writes to the entry of the
// real partner BH_INTDBL, whose conversion from complex integers then yields complex intervals; a
// setup of the real kind that runs later and fills that slot would undo this.
void coefzintdbl_vtable_init();
// Registers the quad kind, with the same effect on its real partner BH_INTQUAD. It also enters the
// conversions into the quad interval mode for BH_ZDBL, BH_ZRAT, BH_ZQUAD and BH_ZINTDBL, so it
// touches the entries of kinds that it does not otherwise own.
void coefzintquad_vtable_init();

// Returns a new record that belongs to the caller until zintdbl2coef takes it over or
// zintdbl_delete frees it. The bounds are stored as given: nothing checks that inf <= sup, and an
// imaginary part [0, 0] is accepted here, since the normalisation waits for the wrapping into a
// coefficient.
t_dcbiasinterval* zintdbl_cree(const t_dbiasinterval& re, const t_dbiasinterval& im);
// The quad twin, under the same ownership rule. The two record types are distinct, so passing one
// for the other fails to compile; zintdbl2zintquad is the way across.
t_ldcbiasinterval* zintquad_cree(const t_ldbiasinterval& re, const t_ldbiasinterval& im);
// The lower corner, then the upper corner.
t_dcbiasinterval* zintdbl_cree_infsup(double reinf, double iminf, double resup, double imsup);
// The same corner order as the double form, but with the bounds passed by address. All four
// pointers are read during the call and must not be null; none is kept.
t_ldcbiasinterval* zintquad_cree_infsup(const double* reinf, const double* iminf, const double* resup,
                                        const double* imsup);
// The copy is independent of x, and the caller owns both. It is the way to keep a record whose
// original is about to be given to zintdbl2coef.
t_dcbiasinterval* zintdbl_copy(const t_dcbiasinterval* x);
t_ldcbiasinterval* zintquad_copy(const t_ldcbiasinterval* x);
// Meant for a record that was never wrapped. Once zintdbl2coef has taken it, the coefficient is
// responsible for the release, and a call here would free it twice. A null pointer does nothing.
void zintdbl_delete(t_dcbiasinterval* x);
// The quad twin, with the same limits.
void zintquad_delete(t_ldcbiasinterval* x);
// Wraps a record, normalised: an imaginary part [0, 0] gives the real kind (or
// the zero kind) and frees the record.
coef zintdbl2coef(t_dcbiasinterval* x);
// The quad twin. Both consume their argument, whatever kind results: [1, 2] + i[0, 0] comes back
// as the real interval [1, 2], and [0, 0] + i[0, 0] as the zero kind. Code that goes on with the
// result therefore has to look at its kind and not assume a complex interval.
coef zintquad2coef(t_ldcbiasinterval* x);
// Allocates a new record with the same bounds. The source is only read and still has to be
// released by its owner.
t_ldcbiasinterval* zintdbl2zintquad(const t_dcbiasinterval* x);
// Enclosures of complex integers and of complex machine rationals.
t_dcbiasinterval* zintdbl_cree_ri(long long re, long long im);
// The quad twin. As with every constructor here that returns a record, an imaginary part 0 is kept
// in the record; only the wrapping drops it.
t_ldcbiasinterval* zintquad_cree_ri(long long re, long long im);
// Each numerator is followed by its denominator, the real part first: (1, 3, -2, 5) encloses 1/3 -
// 2i/5. Swapping the middle arguments still compiles, since all four have the same type.
t_dcbiasinterval* zintdbl_cree_rdn_idn(long long rn, long long rd, long long in, long long id);
// The quad twin, used to bring complex machine rationals into the quad interval mode.
t_ldcbiasinterval* zintquad_cree_rdn_idn(long long rn, long long rd, long long in, long long id);
// The midpoints of the two parts.
complexe zintdbl2zdbl(const t_dcbiasinterval* x);
// The quad twin; its result is a pair of doubles as well. The width is lost: [1, 3] + i[4, 6]
// gives 2 + 5i, and an interval rebuilt from that point no longer encloses the original. An
// imaginary part such as [-1, 1] gives 0 although it is not zero, so a zero test belongs on the
// record and not on the midpoint.
complexe zintquad2zdbl(const t_ldcbiasinterval* x);
// All four bounds equal (false with a NaN bound).
bool zintdbl_egal(const t_dcbiasinterval* x, const t_dcbiasinterval* y);
// The quad twin. Equality of the enclosures is meant, not of the enclosed values: two overlapping
// intervals such as [1, 2] and [1, 3] are unequal, even though they could contain the same number.
bool zintquad_egal(const t_ldcbiasinterval* x, const t_ldcbiasinterval* y);
// The index of the element of largest modulus (the upper bound of its modulus
// interval), the first one on ties; n >= 1.
int vzintdbl_imax(const t_dcbiasinterval* v, int n);
// The quad twin. In both, v is an array of records lying one after the other, not an array of
// pointers, and it is only read. An element whose modulus bound is NaN is never chosen over
// another; it can be returned only as index 0, when no comparison succeeds.
int vzintquad_imax(const t_ldcbiasinterval* v, int n);

// Typed interface of the records for the generic number templates (TC the
// complex record, TR its real partner); the destination may be an operand.
#define ZLK_INTCPLX_DECL(TC, TR)                                                   \
  void add(TC*& r, TC* const& x, TC* const& y);                                    \
  void sub(TC*& r, TC* const& x, TC* const& y);                                    \
  void mul(TC*& r, TC* const& x, TC* const& y);                                    \
  void div(TC*& r, TC* const& x, TC* const& y);                                    \
  void fminc(TC*& r, TC* const& x, TC* const& y);                                  \
  void fminc(TC*& r, TC* const& x, TR* const& y);                                  \
  void fminc(TC*& r, TR* const& x, TC* const& y);                                  \
  void fminc(TC*& r, TR* const& x, TR* const& y);                                  \
  void add(TC*& r, TC* const& x, TR* const& y);                                    \
  void add(TC*& r, TR* const& x, TC* const& y);                                    \
  void mul(TC*& r, TC* const& x, TR* const& y);                                    \
  void mul(TC*& r, TR* const& x, TC* const& y);                                    \
  void div(TC*& r, TC* const& x, TR* const& y);                                    \
  void div(TC*& r, TR* const& x, TC* const& y);                                    \
  inline bool imagiszero(TC* const& z) { return zlk_iszero(z->im); }               \
  inline coef copy2coef(const TC* x) { return copy2coef(*x); }                     \
  void zlk_cos(TC*& r, TC* const& x);                                              \
  void zlk_sin(TC*& r, TC* const& x);                                              \
  void zlk_tan(TC*& r, TC* const& x);                                              \
  void zlk_acos(TC*& r, TC* const& x);                                             \
  void zlk_asin(TC*& r, TC* const& x);                                             \
  void zlk_atan(TC*& r, TC* const& x);                                             \
  void zlk_cosh(TC*& r, TC* const& x);                                             \
  void zlk_sinh(TC*& r, TC* const& x);                                             \
  void zlk_tanh(TC*& r, TC* const& x);                                             \
  void zlk_acosh(TC*& r, TC* const& x);                                            \
  void zlk_asinh(TC*& r, TC* const& x);                                            \
  void zlk_atanh(TC*& r, TC* const& x);                                            \
  void zlk_exp(TC*& r, TC* const& x);                                              \
  void zlk_log(TC*& r, TC* const& x);                                              \
  void zlk_log10(TC*& r, TC* const& x);                                            \
  void zlk_sqrt(TC*& r, TC* const& x);                                             \
  void zlk_pow_ui(TC*& r, TC* const& x, unsigned n);                               \
  void zlk_pow_ui(TC*& x, unsigned n);                                             \
  void zlk_arg(TR*& r, TC* const& z);                                              \
  void convert(complexe& r, TC* const& z);                                         \
  bool cmpeq(TC* const& a, TC* const& b);                                          \
  inline bool cmpeq0(TC* const& a) { return zlk_iszero(*a); }                      \
  inline bool cmp0eq(TC* const& b) { return zlk_iszero(*b); }                      \
  void tex_out_coef(t_cctx* ctx, FILE* f, TC* const& x, int monomial);             \
  void fortran_write(FILE* f, TC* const& x);                                       \
  void c_write(FILE* f, TC* const& x);                                             \
  int loadFcoef(TC*& x, FILE* f);                                                  \
  int export_openmath(t_cctx* ctx, TC* const& x, SCSCP_stFileclient** client, bool multivariate);

// This and the next declaration have to stand before the expansions of ZLK_INTCPLX_DECL, whose
// prototypes name both types. They may come after the macro text, because its names are looked up
// where it is expanded.
struct SCSCP_stFileclient;
// An incomplete type is enough, since the prototypes only pass pointers to it.
class t_cctx;
// In these pointer forms the destination is an existing record that is written in place; it has to
// be a pointer variable, as the parameter is a non-const reference. The three-argument fminc adds
// x*y to what r already holds, so r must be set beforehand. imagiszero tests the imaginary part
// alone, cmpeq0 and cmp0eq the whole record. Results are not normalised at this level: a product
// whose imaginary part becomes [0, 0] remains a complex record until it is wrapped. The value
// forms further down take the records themselves in place of pointers.
ZLK_INTCPLX_DECL(t_dcbiasinterval, t_dbiasinterval)
ZLK_INTCPLX_DECL(t_ldcbiasinterval, t_ldbiasinterval)

// Value forms: sums and products (a real interval with the real part), int
// operands, conjugates and the squared modulus. Operands are copied first: the
// destination may be one of them.
#define ZLK_INTCPLX_VALUE_OPS(TC, TR, LC, LR)                                \
  inline void add(TC& r, const TC& a, const TC& b) {                         \
    const TC x = a, y = b;                                                   \
    LC##AddCICI(&r, &x, &y);                                                 \
  }                                                                          \
  inline void add(TC& r, const TC& a, const TR& b) {                         \
    const TC x = a;                                                          \
    const TR y = b;                                                          \
    LC##AddCII(&r, &x, &y);                                                  \
  }                                                                          \
  inline void add(TC& r, const TR& a, const TC& b) {                         \
    const TR x = a;                                                          \
    const TC y = b;                                                          \
    LC##AddICI(&r, &x, &y);                                                  \
  }                                                                          \
  inline void mul(TC& r, const TC& a, const TC& b) {                         \
    const TC x = a, y = b;                                                   \
    LC##MulCICI(&r, &x, &y);                                                 \
  }                                                                          \
  /* r + x*y, the product then the sum rounded outward; a real by real      \
     product touches the real part only */                                   \
  inline void fminc(TC& r, const TC& a, const TC& b) {                       \
    const TC x = a, y = b;                                                   \
    LC##MacCICI(&r, &x, &y);                                                 \
  }                                                                          \
  inline void fminc(TC& r, const TC& a, const TR& b) {                       \
    const TC x = a;                                                          \
    const TR y = b;                                                          \
    LC##MacCII(&r, &x, &y);                                                  \
  }                                                                          \
  inline void fminc(TC& r, const TR& a, const TC& b) {                       \
    const TR x = a;                                                          \
    const TC y = b;                                                          \
    LC##MacCII(&r, &y, &x);                                                  \
  }                                                                          \
  inline void fminc(TC& r, const TR& a, const TR& b) {                       \
    const TR x = a, y = b;                                                   \
    LR##MacII(&r.re, &x, &y);                                                \
  }                                                                          \
  /* the imaginary part dropped unread */                                    \
  inline void real(TR& r, const TC& z) { r = z.re; }                         \
  inline void mul(TC& r, const TC& a, const TR& b) {                         \
    const TC y = a;                                                          \
    const TR x = b;                                                          \
    LC##MulICI(&r, &x, &y);                                                  \
  }                                                                          \
  inline void mul(TC& r, const TR& a, const TC& b) {                         \
    const TR x = a;                                                          \
    const TC y = b;                                                          \
    LC##MulICI(&r, &x, &y);                                                  \
  }                                                                          \
  inline void mul(TC& r, const TC& a, int k) {                               \
    const double d = k;                                                      \
    const TC x = a;                                                          \
    LC##MulRCI(&r, &d, &x);                                                  \
  }                                                                          \
  inline void div(TC& r, const TC& a, int k) {                               \
    const TC x = a;                                                          \
    const TR y{(double)k, (double)k};                                        \
    LC##DivCII(&r, &x, &y);                                                  \
  }                                                                          \
  inline void div(TC& r, int k, const TC& b) {                               \
    const double d = k;                                                      \
    const TC y = b;                                                          \
    LC##DivRCI(&r, &d, &y);                                                  \
  }                                                                          \
  inline void conj(TC& r, const TC& a) {                                     \
    const TC x = a;                                                          \
    LC##Conj(&r, &x);                                                        \
  }                                                                          \
  /* re * re, then im * im accumulated */                                    \
  inline void norm2(TR& r, const TC& z) {                                    \
    const TC x = z;                                                          \
    LR##MulII(&r, &x.re, &x.re);                                             \
    LR##MacII(&r, &x.im, &x.im);                                             \
  }
ZLK_INTCPLX_VALUE_OPS(t_dcbiasinterval, t_dbiasinterval, dCBias, dBias)
ZLK_INTCPLX_VALUE_OPS(t_ldcbiasinterval, t_ldbiasinterval, ldCBias, ldBias)
