/*
 * Builds, converts, computes with and registers complex intervals, each one a pair of real
 * intervals, in a double form and a quad twin. Constructors allocate a bare record; zintdbl2coef
 * and zintquad2coef then hand it to a coefficient, and that is where a zero imaginary part is
 * collapsed. Arithmetic and functions write into existing records through the overloads generated
 * by ZLK_INTCPLX_DEFS. The two init functions at the end fill the shared table g_zlk_coef_vtable
 * and the arrays of sizes, zeros and partner kinds, so they have to run before coefficients of
 * these kinds are handled through that table.
 */
#include "numbers/complex/intcomplcoef.h"
#include "coef/clean.h"
#include "coef/bool_struct.h"
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include "coef/coefnum_pairs.h"
#include "coef/coefnum_register.h"
#include "coef/coefnum_shared.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "numbers/intervals/affinterval.h"
#include "numbers/text/dblcoef_text.h"
#include "numbers/intervals/intdblcoef.h"
#include "numbers/intervals/interval_fmacc.h"
#include "numbers/intervals/intquadcoef.h"
#include "numbers/modes/modenum.h"
#include "numbers/common/ratovf.h"
#include "numbers/complex/zquadcoef.h"

t_dcbiasinterval* zintdbl_cree(const t_dbiasinterval& re, const t_dbiasinterval& im) {
  t_dcbiasinterval* p;
  // The cell is later released with free, by the delete functions and by deletecell; a change of
  // allocator has to be made on both sides.
  zlk_alloccell(p);
  *p = {re, im};
  return p;
}
t_ldcbiasinterval* zintquad_cree(const t_ldbiasinterval& re, const t_ldbiasinterval& im) {
  t_ldcbiasinterval* p;
  zlk_alloccell(p);
  *p = {re, im};
  return p;
}
t_dcbiasinterval* zintdbl_cree_infsup(double reinf, double iminf, double resup, double imsup) {
  // The arguments come corner by corner and are regrouped part by part: (1, 2, 3, 4) gives the
  // real part [1, 3] and the imaginary part [2, 4].
  return zintdbl_cree({reinf, resup}, {iminf, imsup});
}
t_ldcbiasinterval* zintquad_cree_infsup(const double* reinf, const double* iminf, const double* resup,
                                        const double* imsup) {
  return zintquad_cree({*reinf, *resup}, {*iminf, *imsup});
}
// A bare copy of the four bounds, without normalisation: an imaginary part [0, 0] stays in the
// record.
t_dcbiasinterval* zintdbl_copy(const t_dcbiasinterval* x) { return zintdbl_cree(x->re, x->im); }
t_ldcbiasinterval* zintquad_copy(const t_ldcbiasinterval* x) { return zintquad_cree(x->re, x->im); }
void zintdbl_delete(t_dcbiasinterval* x) { free(x); }
void zintquad_delete(t_ldcbiasinterval* x) { free(x); }
// The record passes to move2coef, so the pointer must not be used or freed by the caller
// afterwards.
coef zintdbl2coef(t_dcbiasinterval* x) { return move2coef(x); }
coef zintquad2coef(t_ldcbiasinterval* x) { return move2coef(x); }
t_ldcbiasinterval* zintdbl2zintquad(const t_dcbiasinterval* x) {
  return zintquad_cree({x->re.inf, x->re.sup}, {x->im.inf, x->im.sup});
}

t_dcbiasinterval* zintdbl_cree_ri(long long re, long long im) {
  t_dbiasinterval r, i;
  // Each part is converted on its own. An integer such as 2^53 + 1 has no exact double, so an
  // enclosure of it needs two different bounds.
  convert(r, re);
  convert(i, im);
  return zintdbl_cree(r, i);
}
t_ldcbiasinterval* zintquad_cree_ri(long long re, long long im) {
  t_ldbiasinterval r, i;
  convert(r, re);
  convert(i, im);
  return zintquad_cree(r, i);
}
t_dcbiasinterval* zintdbl_cree_rdn_idn(long long rn, long long rd, long long in, long long id) {
  t_dbiasinterval r, i;
  // A quotient such as 1/3 has no finite binary form, hence an interval and not a point. The pairs
  // reach convert as given, neither reduced nor checked here.
  convert(r, rationnel{rn, rd});
  convert(i, rationnel{in, id});
  return zintdbl_cree(r, i);
}
t_ldcbiasinterval* zintquad_cree_rdn_idn(long long rn, long long rd, long long in, long long id) {
  t_ldbiasinterval r, i;
  convert(r, rationnel{rn, rd});
  convert(i, rationnel{in, id});
  return zintquad_cree(r, i);
}

complexe zintdbl2zdbl(const t_dcbiasinterval* x) {
  complexe z;
  dCBiasMid(&z.re, &z.im, x);
  return z;
}
complexe zintquad2zdbl(const t_ldcbiasinterval* x) {
  complexe z;
  ldCBiasMid(&z.re, &z.im, x);
  return z;
}

namespace {
template <class TC>
bool sameboundsc(const TC* x, const TC* y) {
  // Compares bounds, not the numbers enclosed: [1, 2] equals [1, 2] although each may stand for a
  // different value. The IEEE == makes 0.0 and -0.0 equal and a NaN bound unequal to itself.
  return x->re.inf == y->re.inf && x->re.sup == y->re.sup && x->im.inf == y->im.inf && x->im.sup == y->im.sup;
}
}  // namespace
bool zintdbl_egal(const t_dcbiasinterval* x, const t_dcbiasinterval* y) { return sameboundsc(x, y); }
bool zintquad_egal(const t_ldcbiasinterval* x, const t_ldcbiasinterval* y) { return sameboundsc(x, y); }

int vzintdbl_imax(const t_dcbiasinterval* v, int n) {
  int best = 0;
  // Below any modulus, so the first element with a comparable modulus is taken even when it is 0.
  // If every modulus is NaN, no test succeeds and index 0 is returned.
  double top = -1.0;
  for (int i = 0; i < n; ++i) {
    t_dbiasinterval m;
    dCBiasIAbs(&m, &v[i]);
    const double a = dBiasAbs(&m);
    // The strict test keeps the first of equal elements: upper bounds 2, 5, 5 give index 1.
    if (a > top) top = a, best = i;
  }
  return best;
}
int vzintquad_imax(const t_ldcbiasinterval* v, int n) {
  int best = 0;
  double top = -1.0;
  for (int i = 0; i < n; ++i) {
    t_ldbiasinterval m;
    ldCBiasIAbs(&m, &v[i]);
    const double a = ldBiasAbs(&m);
    if (a > top) top = a, best = i;
  }
  return best;
}

// The library's routines may read an operand after writing the result: every
// overload works on copies of its operands.
#define ZLK_INTCPLX_BIN(TC, XT, YT, NAME, LIB) \
  void NAME(TC*& r, XT* const& x, YT* const& y) { \
    XT a = *x;                                   \
    YT b = *y;                                   \
    LIB;                                         \
  }
// The one-operand form of the same scheme. The destination is a reference to a pointer, but only
// the record behind it is written; the pointer is not moved, so it must already point to a record.
#define ZLK_INTCPLX_FUNC(TC, NAME, LIB) \
  void NAME(TC*& r, TC* const& x) {     \
    TC a = *x;                          \
    LIB(r, &a);                         \
  }
// LC and LR are the name prefixes of the complex and the real library routines. Where a real
// interval meets a complex one, the library has a fixed operand order, so some overloads swap a
// and b: mul goes to MulICI with the real operand first, fminc to MacCII with it last. In
// zlk_pow_ui the exponent 4294967295 exceeds INT32_MAX: the half power 2147483647 is in range, its
// square gives exponent 4294967294, and the odd remainder costs one more product by a. An unsigned
// 32-bit exponent thus needs one level of recursion at most.
#define ZLK_INTCPLX_DEFS(TC, TR, LC, LR)                                         \
  ZLK_INTCPLX_BIN(TC, TC, TC, add, LC##AddCICI(r, &a, &b))                       \
  ZLK_INTCPLX_BIN(TC, TC, TC, sub, LC##SubCICI(r, &a, &b))                       \
  ZLK_INTCPLX_BIN(TC, TC, TC, mul, LC##MulCICI(r, &a, &b))                       \
  ZLK_INTCPLX_BIN(TC, TC, TC, div, LC##DivCICI(r, &a, &b))                       \
  ZLK_INTCPLX_BIN(TC, TC, TC, fminc, LC##MacCICI(r, &a, &b))                     \
  ZLK_INTCPLX_BIN(TC, TC, TR, fminc, LC##MacCII(r, &a, &b))                      \
  ZLK_INTCPLX_BIN(TC, TR, TC, fminc, LC##MacCII(r, &b, &a))                      \
  ZLK_INTCPLX_BIN(TC, TR, TR, fminc, LC##MacII(r, &a, &b))                       \
  ZLK_INTCPLX_BIN(TC, TC, TR, add, LC##AddCII(r, &a, &b))                        \
  ZLK_INTCPLX_BIN(TC, TR, TC, add, LC##AddICI(r, &a, &b))                        \
  ZLK_INTCPLX_BIN(TC, TC, TR, mul, LC##MulICI(r, &b, &a))                        \
  ZLK_INTCPLX_BIN(TC, TR, TC, mul, LC##MulICI(r, &a, &b))                        \
  ZLK_INTCPLX_BIN(TC, TC, TR, div, LC##DivCII(r, &a, &b))                        \
  ZLK_INTCPLX_BIN(TC, TR, TC, div, LC##DivICI(r, &a, &b))                        \
  ZLK_INTCPLX_FUNC(TC, zlk_cos, LC##Cos)                                         \
  ZLK_INTCPLX_FUNC(TC, zlk_sin, LC##Sin)                                         \
  ZLK_INTCPLX_FUNC(TC, zlk_tan, LC##Tan)                                         \
  ZLK_INTCPLX_FUNC(TC, zlk_acos, LC##ArcCos)                                     \
  ZLK_INTCPLX_FUNC(TC, zlk_asin, LC##ArcSin)                                     \
  ZLK_INTCPLX_FUNC(TC, zlk_atan, LC##ArcTan)                                     \
  ZLK_INTCPLX_FUNC(TC, zlk_cosh, LC##Cosh)                                       \
  ZLK_INTCPLX_FUNC(TC, zlk_sinh, LC##Sinh)                                       \
  ZLK_INTCPLX_FUNC(TC, zlk_tanh, LC##Tanh)                                       \
  ZLK_INTCPLX_FUNC(TC, zlk_acosh, LC##ArCosh)                                    \
  ZLK_INTCPLX_FUNC(TC, zlk_asinh, LC##ArSinh)                                    \
  ZLK_INTCPLX_FUNC(TC, zlk_atanh, LC##ArTanh)                                    \
  ZLK_INTCPLX_FUNC(TC, zlk_exp, LC##Exp)                                         \
  ZLK_INTCPLX_FUNC(TC, zlk_log, LC##Log)                                         \
  ZLK_INTCPLX_FUNC(TC, zlk_sqrt, LC##Sqrt)                                       \
  ZLK_INTCPLX_FUNC(TC, zlk_log10, LC##Log10)                                     \
  void zlk_pow_ui(TC*& r, TC* const& x, unsigned n) {                            \
    TC a = *x;                                                                   \
    if (n <= (unsigned)INT32_MAX) return LC##PowerN(r, &a, (int)n);              \
    /* beyond the library's exponent range: the square of the half power */      \
    TC h, *ph = &h;                                                              \
    zlk_pow_ui(ph, &a, n / 2);                                                   \
    LC##PowerN(r, &h, 2);                                                        \
    if (n % 2) {                                                                 \
      TC s = *r;                                                                 \
      LC##MulCICI(r, &s, &a);                                                    \
    }                                                                            \
  }                                                                              \
  void zlk_pow_ui(TC*& x, unsigned n) { zlk_pow_ui(x, x, n); }                   \
  void zlk_arg(TR*& r, TC* const& z) {                                           \
    TC a = *z;                                                                   \
    LC##Arg(r, &a);                                                              \
  }                                                                              \
  void convert(complexe& r, TC* const& z) { LC##Mid(&r.re, &r.im, z); }          \
  bool cmpeq(TC* const& a, TC* const& b) { return sameboundsc(a, b); }           \
  void fortran_write(FILE* f, TC* const& x) {                                    \
    fputs("+(", f);                                                              \
    fortran_write(f, LR##Mid(&x->re));                                           \
    fputc(',', f);                                                               \
    fortran_write(f, LR##Mid(&x->im));                                           \
    fputc(')', f);                                                               \
  }                                                                              \
  void c_write(FILE* f, TC* const& x) {                                          \
    fputs("+(", f);                                                              \
    c_write(f, LR##Mid(&x->re));                                                 \
    fputs("+_Complex_I*", f);                                                    \
    c_write(f, LR##Mid(&x->im));                                                 \
    fputc(')', f);                                                               \
  }                                                                              \
  int loadFcoef(TC*& x, FILE* f) {                                               \
    double b[4];                                                                 \
    if (!interval_loadbounds(f, b, 4)) return 0;                                 \
    *x = {{b[0], b[1]}, {b[2], b[3]}};                                           \
    return 1;                                                                    \
  }

// The record types select the overload, the prefixes the routine: add on two double records
// becomes dCBiasAddCICI. A function added to the macro appears for both twins and needs its
// declaration in ZLK_INTCPLX_DECL.
ZLK_INTCPLX_DEFS(t_dcbiasinterval, t_dbiasinterval, dCBias, dBias)
ZLK_INTCPLX_DEFS(t_ldcbiasinterval, t_ldbiasinterval, ldCBias, ldBias)

// TeX: the two intervals of the real and imaginary part.
void tex_out_coef(t_cctx* ctx, FILE* f, t_dcbiasinterval* const& x, int) {
  // The sign argument is a constant: a complex interval has no sign to pull out, so the parts keep
  // their own inside the parentheses.
  tex_out_sign(ctx, f, false);
  fputs(" \\left( ", f);
  sortie_fact_tex(1, f, x->re);
  fputs(" + \\imath ", f);
  sortie_fact_tex(1, f, x->im);
  fputs(" \\right) ", f);
}
void tex_out_coef(t_cctx* ctx, FILE* f, t_ldcbiasinterval* const& x, int) {
  tex_out_sign(ctx, f, false);
  fputs(" \\left( ", f);
  sortie_fact_tex(1, f, x->re);
  fputs(" + \\imath ", f);
  sortie_fact_tex(1, f, x->im);
  fputs(" \\right) ", f);
}

namespace {

template <class TC>
void deletecell(coef* c) {
  // Releases the record only; the coefficient keeps its kind and its stale pointer, so the caller
  // has to reset or discard it.
  free(coef_ptr<TC*>(*c));
}
template <class TC>
coef copycell(coef c) {
  return copy2coef(*coef_ptr<TC*>(c));
}
// The binary record: the memory image of the four bounds.
template <class TC>
int savecell(const coef* c, FILE* f) {
  // Answers 1 when the whole record went out, 0 on a short write. The image is read back by
  // loadcell, which relies on the same layout and byte order.
  return fwrite(coef_ptr<TC*>(*c), sizeof(TC), 1, f) == 1;
}
template <class TC>
int loadcell(coef* c, FILE* f) {
  TC v;
  // Set before the read, so that a truncated file leaves a valid zero coefficient and not an
  // undefined one.
  coef_setzero(*c);
  if (fread(&v, sizeof v, 1, f) != 1) return 0;
  *c = copy2coef(v);
  return 1;
}
// Declared without a general body: each record type needs its own specialisation below, and
// another type cannot be used by accident.
template <class TC>
complexe midpoints(const coef* c);
template <>
complexe midpoints<t_dcbiasinterval>(const coef* c) {
  return zintdbl2zdbl(coef_ptr<t_dcbiasinterval*>(*c));
}
template <>
complexe midpoints<t_ldcbiasinterval>(const coef* c) {
  return zintquad2zdbl(coef_ptr<t_ldcbiasinterval*>(*c));
}

// The imaginary part 0 needs no special case: (3, 0) is built as a complex record, and the
// wrapping turns it into a real interval.
coef zintdbl_zint2coef(int re, int im) { return zintdbl2coef(zintdbl_cree_ri(re, im)); }
coef zintquad_zint2coef(int re, int im) { return zintquad2coef(zintquad_cree_ri(re, im)); }

// Out of the interval modes: the complex double of the midpoints, kept complex
// even when the imaginary midpoint is 0; the complex quad in the quad mode; the
// same bounds in the other interval mode.
template <class TC>
coef tozdbl(const coef& c) {
  // The pair of doubles is stored in the coefficient itself, and the kind is set by hand. For [1,
  // 3] + i[-1, 1] the result is 2 + 0i, still of kind BH_ZDBL.
  coef r = coef_zero();
  coef2type<complexe>(r) = midpoints<TC>(&c);
  r.flag = BH_ZDBL;
  return r;
}
template <class TC>
coef tozquad(const coef& c) {
  // The midpoints are taken as doubles first and then placed in the quad pair.
  const complexe z = midpoints<TC>(&c);
  return zquadstack2coef(zquad{z.re, z.im});
}
coef zintquad_tozintdbl(const coef& c) {
  // The source record is only read; it stays with c, and the result gets a record of its own.
  const t_ldcbiasinterval* x = coef_ptr<t_ldcbiasinterval*>(c);
  t_dbiasinterval re, im;
  ldBiasI2I(&re, &x->re);
  ldBiasI2I(&im, &x->im);
  return zintdbl2coef(zintdbl_cree(re, im));
}
// Into the quad interval mode: the complex machine kinds and the complex double
// interval.
coef zintquad_fromcplx(const coef& c) {
  switch (c.flag) {
    // A point becomes an interval with two equal bounds: 1.5 - 2i gives [1.5, 1.5] and [-2, -2].
    // The wrapping still normalises, so an imaginary part 0 leads to the real interval kind.
    case BH_ZDBL: {
      const complexe z = coef2type<complexe>(c);
      return zintquad2coef(zintquad_cree({z.re, z.re}, {z.im, z.im}));
    }
    case BH_ZQUAD: {
      const zquad* z = coef_ptr<zquad*>(c);
      return zintquad2coef(zintquad_cree({z->re, z->re}, {z->im, z->im}));
    }
    // Unlike the floating kinds, a rational may fall between two machine numbers, so it goes
    // through the enclosing constructor and not through equal bounds.
    case BH_ZRAT: {
      const zrat* z = coef_ptr<zrat*>(c);
      return zintquad2coef(zintquad_cree_rdn_idn(z->re.num, z->re.den, z->im.num, z->im.den));
    }
    case BH_ZINTDBL: return zintquad2coef(zintdbl2zintquad(coef_ptr<t_dcbiasinterval*>(c)));
    // A kind without a case here is passed on as a copy, so the caller receives a coefficient of
    // its own in every branch.
    default: return copycoef(c);
  }
}

// The interval library's half for each complex interval record.
template <class TC>
struct t_parts;
template <>
struct t_parts<t_dcbiasinterval> {
  typedef t_dbiasinterval TR;
  static void neg(TR* r, const TR* x) { dBiasNeg(r, x); }
  static void sqr(TR* r, const TR* x) { dBiasSqr(r, x); }
  static void add(TR* r, const TR* x, const TR* y) { dBiasAddII(r, x, y); }
  static void sqrt(TR* r, const TR* x) { dBiasSqrt(r, x); }
  // The double constructor takes the bounds by value and the quad one by address; these wrappers
  // hide the difference, so partentry is written once.
  static coef real2coef(const TR& x) { return intdbl2coef(intdbl_cree(x.inf, x.sup)); }
  static coef cplx2coef(const TR& re, const TR& im) { return zintdbl2coef(zintdbl_cree(re, im)); }
};
template <>
struct t_parts<t_ldcbiasinterval> {
  typedef t_ldbiasinterval TR;
  static void neg(TR* r, const TR* x) { ldBiasNeg(r, x); }
  static void sqr(TR* r, const TR* x) { ldBiasSqr(r, x); }
  static void add(TR* r, const TR* x, const TR* y) { ldBiasAddII(r, x, y); }
  static void sqrt(TR* r, const TR* x) { ldBiasSqrt(r, x); }
  static coef real2coef(const TR& x) { return intquad2coef(intquad_cree(&x.inf, &x.sup)); }
  static coef cplx2coef(const TR& re, const TR& im) { return zintquad2coef(zintquad_cree(re, im)); }
};

// Parts, conjugate and modulus of a complex interval: the real and imaginary
// intervals as real intervals (the zero kind for [0, 0]), the imaginary interval
// negated, and sqrt(re^2 + im^2) enclosed by the real interval operations.
template <class TC, int part>
coef partentry(t_cctx*, coef* c, int keep) {
  typedef t_parts<TC> L;
  const TC* z = coef_ptr<TC*>(*c);
  typename L::TR v, w;
  coef r;
  switch (part) {
    case 0: r = L::real2coef(z->re); break;
    case 1: r = L::real2coef(z->im); break;
    case 2:
      // Negation swaps the bounds: the imaginary part [1, 2] becomes [-2, -1]. It goes to a local,
      // since the operand may have to survive.
      L::neg(&v, &z->im);
      r = L::cplx2coef(z->re, v);
      break;
    default:
      // A square, not a general product: the square of [-1, 2] is [0, 4], while a product of two
      // independent factors would give [-2, 4] and a negative bound under the root. For [3, 3] +
      // i[4, 4] the squares 9 and 16 add up to 25, and the root encloses 5.
      L::sqr(&v, &z->re);
      L::sqr(&w, &z->im);
      L::add(&v, &v, &w);
      L::sqrt(&w, &v);
      r = L::real2coef(w);
  }
  // With keep at 0 the operand is consumed. This has to come last, because z points into the
  // record held by c.
  if (!keep) annulcoef(c);
  return r;
}

// The entries of a complex interval kind k with its real kind kr.
template <class TC, class TR>
void register_kind(int k, int kr, const char* name, void* zero, coef (*zint2coef)(int, int),
                   int (*saveF)(const coef*, FILE*, int, int, int*),
                   int (*printer)(t_cctx*, FILE*, const coef*, bool, bool, bool, int, bool&)) {
  t_coef_vtable* t = g_zlk_coef_vtable;
  t_coef_vtable& r = t[k];
  t_coef_vtable& rr = t[kr];
  // Comes first: the assignments that follow replace whatever this general setup has put in the
  // same slots.
  coef_vtable_init_coefnum_cplx(k);
  g_BHSize[k] = sizeof(TC);
  g_BHZero[k] = zero;
  // Links the complex kind to its real partner; the complex partner of a complex kind is the kind
  // itself.
  gc_BHReel[k] = kr;
  gc_BHCplx[k] = k;
  r.Hcoef_stat = stat_hcoef;
  r.foreach_cmtabanstat = statcoef_heapcell;
  r.name = name;
  r.zint2coef = zint2coef;
  // The real kind gets the same entry, so a complex integer met there also becomes a complex
  // interval.
  rr.zint2coef = zint2coef;

  r.add[k] = add_coefnum<TC*>;
  r.mulnotr[k] = mul_coefnum<TC*>;
  r.multr[k] = multr_coefnum<TC*>;
  r.division[k] = div_coefnum<TC*>;
  // The entries above serve two operands of kind k; this call covers the pair of k with its real
  // kind.
  coef_vtable_init_widerpair<TC*, TR*>(k, kr);

  r.aff_fact_coef = printer;
  coef_vtable_init_stdfunc<TC*>(k);
  // The part number is a template argument, so each of the four slots gets its own instance of
  // partentry.
  r.real = partentry<TC, 0>;
  r.imag = partentry<TC, 1>;
  r.conj = partentry<TC, 2>;
  r.abs = partentry<TC, 3>;
  coef_vtable_init_stdfunc_cplx_to_reel<TC*, TR*>(k);
  coef_vtable_init_stdfunc_cmp_cplx_reel<TC*, TR*>(k, kr);

  // Copying, pleintocreu and creutoplein all duplicate the record. No two coefficients may share
  // one, since deletecell frees it unconditionally.
  r.deletecoef = deletecell<TC>;
  r.copycoef = copycell<TC>;
  r.pleintocreu = copycell<TC>;
  r.creutoplein = copycell<TC>;
  r.saveF = saveF;
  r.save = savecell<TC>;
  r.chgcoef = coefnum_chgcoef_keep<0>;
  r.load = loadcell<TC>;
  interval_fmacc_cells<TC, TR>(k, kr);
  // The rational modes receive complex doubles too: the midpoints are doubles, and no rational is
  // rebuilt from them.
  for (t_eModeNum m : {NUMDBL, NUMRAT, NUMRATMP}) interval_regconv<tozdbl<TC>>(k, m);
  interval_regconv<tozquad<TC>>(k, NUMQUAD);
  r.egal = egal_zinterval<TC>;
  r.egal_other = egal_other_heldzero;
  r.heldzero = heldzero_zinterval<TC>;
}

}  // namespace

void coefzintdbl_vtable_init() {
  register_kind<t_dcbiasinterval, t_dbiasinterval>(BH_ZINTDBL, BH_INTDBL, "ZINTDBL", gc_zintdblzero,
                                                   zintdbl_zint2coef, zintdbl_saveF_coef,
                                                   sortie_fact_intcplx_file_coef);
  g_zlk_coef_vtable[BH_ZINTDBL].MLConcept_write = zintdbl_MLConcept_write;
  t_coef_vtable& r = g_zlk_coef_vtable[BH_ZINTDBL];
  // One cleaning function serves both the absolute and the relative slot.
  r.clean_eps = r.clean_rateps = clean_eps_zintdbl;
}

void coefzintquad_vtable_init() {
  register_kind<t_ldcbiasinterval, t_ldbiasinterval>(BH_ZINTQUAD, BH_INTQUAD, "ZINTQUAD", gc_zintquadzero,
                                                     zintquad_zint2coef, zintquad_saveF_coef,
                                                     sortie_fact_zintquad_file_coef);
  g_zlk_coef_vtable[BH_ZINTQUAD].MLConcept_write = zintquad_MLConcept_write;
  t_coef_vtable& r = g_zlk_coef_vtable[BH_ZINTQUAD];
  r.clean_eps = r.clean_rateps = clean_eps_zintquad;
  // The quad kind alone needs a way down to the double interval mode.
  interval_regconv<zintquad_tozintdbl>(BH_ZINTQUAD, NUMDBLINT);
  // The conversions into the quad interval mode are entered here for all four source kinds, the
  // complex double interval included, so coefzintdbl_vtable_init does not register its own.
  for (int kind : {BH_ZDBL, BH_ZRAT, BH_ZQUAD, BH_ZINTDBL}) interval_regconv<zintquad_fromcplx>(kind, NUMQUADINT);
}
