/*
 * Computes with complex numbers whose parts are 64-bit fractions, staying exact while the parts
 * fit and going over to complex double when they do not. Sums, products and powers run in the
 * overflow-checked type zratovf, and move2coef then chooses the kind of the result. Modulus and
 * square root combine real coefficients through the coefficient table, so each intermediate may be
 * a fraction or a double, and cree_complcoef joins the two parts again. Keep flags decide who
 * frees a cell: with 0 the function consumes it. coefzrat_vtable_init registers all this, general
 * entries first and special ones over them.
 */
#include "numbers/complex/zratcoef.h"
#include "coef/clean.h"
#include "coef/bool_struct.h"
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
// the typed functions of double, complexe and the rationals, seen by the generic cells below
#include "numbers/machine/dbl_funcs.h"
#include "numbers/machine/rat_funcs.h"
#include "numbers/complex/zdbl_funcs.h"
#include "coef/coef_cctxsettings.h"
#include "coef/coefarithm.h"
#include "coef/division.h"
#include "coef/coefnum_fmacc.h"
#include "coef/coefnum_pairarith.h"
#include "coef/coefnum_register.h"
#include "coef/coefnum_shared.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "numbers/machine/dblcoef.h"
#include "numbers/machine/ratcoef.h"
#include "numbers/complex/zdblcoef.h"
#include "runtime/errors/errors.h"

// the overflow-checked complex arithmetic and its cell forms, for the generic number templates
#include "numbers/complex/typed_cells.h"
#include "runtime/system/system.h"
inline zratovf tozratovf(zrat* const& z) { return tozratovf(*z); }
inline void allocate(zrat*& p) { p = zrat_cree(rationnel{0, 1}, rationnel{0, 1}); }
// A complex rational cell as a coefficient: a zero imaginary part gives the real
// kind (the cell freed).
coef move2coef(zrat* z) {
  // Takes ownership of z. Testing the numerator alone is enough to detect a zero part, and the
  // real part is copied out before the cell is freed.
  if (z->im.num != 0) {
    coef c = coef_zero();
    coef_ptr<zrat*>(c) = z;
    c.flag = BH_ZRAT;
    return c;
  }
  coef c = copy2coef(z->re);
  zrat_delete(z);
  return c;
}
coef copy2coef(zrat* const& z) { return move2coef(zrat_cree(z->re, z->im)); }
inline void zlk_conj(zrat*& r, zrat* const& x) { *r = zrat{x->re, rationnel{-x->im.num, x->im.den}}; }
// The conjugate of a part whose numerator is the smallest 64-bit integer does
// not fit: that value falls back to the complex double.
template <>
coef coef_functor_stdfunc<zrat*, coef_stdfunc_conj>(t_cctx*, coef* a, int keep) {
  zrat* x = coef_ptr<zrat*>(*a);
  // Negating INT64_MIN has no 64-bit result, since the largest value is 9223372036854775807, so
  // this one numerator is handled in double. The exchange happens before zlk_conj, which negates
  // unchecked.
  if (x->im.num == INT64_MIN) {
    coef r = complcoef(complexe{rat2dbl(x->re), -rat2dbl(x->im)});
    if (!keep) {
      zrat_delete(x);
      coef_setzero(*a);
    }
    return r;
  }
  zrat* r = x;
  if (keep) {
    allocate(r);
  } else {
    // The operand's cell becomes the result's, so a is zeroed to give up its claim; otherwise two
    // coefficients would own one cell.
    coef_setzero(*a);
  }
  zlk_conj(r, x);
  return move2coef(r);
}

namespace {

// The fraction lies inside the coefficient itself, so the reference lives as long as c and is
// meaningful only when c has the rational kind.
inline const rationnel& ratof(const coef& c) { return *reinterpret_cast<const rationnel*>(c.data); }
inline coef ratcoef(long long n, long long d) { return copy2coef(ratovf{n, d}); }
// Wraps the cell without normalising; the caller must already know that the imaginary part is not
// zero.
inline coef withcell(zrat* p) {
  coef c = coef_zero();
  coef_ptr<zrat*>(c) = p;
  c.flag = BH_ZRAT;
  return c;
}
inline rationnel absrat(rationnel x) { return rationnel{x.num < 0 ? -x.num : x.num, x.den}; }

// Real coefficient arithmetic through the table (operands handed over).
coef radd(t_cctx* ctx, coef a, coef b) {
  // The kind of a selects the record and the kind of b the entry. Both keep flags are 0, so a and
  // b are spent; a caller that needs a value again must pass a copycoef.
  return coef_rec(a).add[(unsigned char)b.flag](ctx, &a, 0, &b, 0, 0);
}
coef rmul(t_cctx* ctx, coef a, coef b) {
  return coef_rec(a).mulnotr[(unsigned char)b.flag](ctx, &a, 0, &b, 0, 0);
}
coef rdiv(t_cctx* ctx, coef a, coef b) {
  return coef_rec(a).division[(unsigned char)b.flag](ctx, &a, 0, &b, 0);
}
// Square root of a non-negative real coefficient: exact for the square of a rational.
coef rsqrt(coef a) {
  switch (a.flag) {
    case BH_ZERO: return a;
    case BH_RAT: return rat_sqrt(ratof(a));
    default: return doublcoef(std::sqrt(coef2dbl(a)));
  }
}
coef rneg(coef a) {
  if (a.flag == BH_RAT) return ratcoef(-ratof(a).num, ratof(a).den);
  if (a.flag == BH_DBL) return doublcoef(-coef2type<double>(a));
  return a;
}

// 1 + r^2 for a real coefficient r.
coef oneplussquare(t_cctx* ctx, const coef& r) {
  // The sum is gathered in ratovf, so a square too large for a fraction is handled by that type. r
  // is only read, which lets zrat_sqrt pass it on to radd afterwards.
  if (r.flag == BH_RAT) {
    ratovf s{1, 1};
    fminc(s, ratof(r), ratof(r));
    return move2coef(s);
  }
  double x = coef2dbl(r);
  return doublcoef(1.0 + x * x);
  (void)ctx;
}

}  // namespace

zrat* zrat_cree_ri(long long a, long long b) { return zrat_cree(rationnel{a, 1}, rationnel{b, 1}); }
zrat* zrat_copy(const zrat* z) { return zrat_cree(z->re, z->im); }
void zrat_delete(zrat* z) { free(z); }

coef cree_complcoef(coef* re, coef* im) {
  const int kr = re->flag, ki = im->flag;
  if ((kr != BH_ZERO && kr != BH_DBL && kr != BH_RAT) || (ki != BH_ZERO && ki != BH_DBL && ki != BH_RAT))
    zlk_iceerror(1086, "cree_complcoef");
  coef r;
  // A zero imaginary part returns the real coefficient as it is. One double part makes both
  // double: 1/2 and 0.25 give the complex double (0.5, 0.25). Two fractions, or a zero real part
  // with a fraction, give an exact cell.
  if (ki == BH_ZERO) {
    r = *re;
  } else if (ki == BH_DBL || kr == BH_DBL) {
    r = doublcomplcoef(coef2dbl(*re), coef2dbl(*im));
  } else {
    rationnel a = kr == BH_ZERO ? rationnel{0, 1} : ratof(*re);
    r = withcell(zrat_cree(a, ratof(*im)));
  }
  // Both parts now belong to the result, so the inputs are zeroed and the caller has nothing left
  // to free.
  coef_setzero(*re);
  coef_setzero(*im);
  return r;
}

bool zrat_checked2coef(long long rn, long long rd, long long in, long long id, coef& out) {
  // When a part cannot be normalised, out is left untouched and the caller must look at the return
  // value.
  if (!rat_normalise(rn, rd) || !rat_normalise(in, id)) return false;
  coef re = ratcoef(rn, rd), im = ratcoef(in, id);
  out = cree_complcoef(&re, &im);
  return true;
}

zrat* zrat_conj(zrat* z, int keep) {
  if (!keep) {
    z->im.num = -z->im.num;
    return z;
  }
  return zrat_cree(z->re, rationnel{-z->im.num, z->im.den});
}

coef zrat_module(t_cctx* ctx, zrat* z, int keep) {
  const rationnel A = absrat(z->re), B = absrat(z->im);
  if (!keep) zrat_delete(z);
  if (A.num == 0 && B.num == 0) return coef_zero();
  if (A.num == 0) return ratcoef(B.num, B.den);
  if (B.num == 0) return ratcoef(A.num, A.den);
  // Dividing the smaller part by the larger keeps r at most 1, and |z| = m * sqrt(1 + r^2). For 3
  // + 4i, r is 3/4, the root of 25/16 is 5/4, and 4 * 5/4 gives exactly 5. The zero cases above
  // have already returned, so the divisor is not zero.
  const bool alessb = cmplt(A, B);
  coef r = alessb ? rat_div(A, B) : rat_div(B, A);
  coef m = alessb ? ratcoef(B.num, B.den) : ratcoef(A.num, A.den);
  coef q = rsqrt(oneplussquare(ctx, r));
  return rmul(ctx, m, q);
}

coef zrat_module2(zrat* z, int keep) {
  ratovf a, b, s;
  rat_sqr(a, z->re);
  rat_sqr(b, z->im);
  add(s, a, b);
  if (!keep) zrat_delete(z);
  return move2coef(s);
}

// Finds X = sqrt((|a| + |z|) / 2), the larger part of the root in magnitude, and gets the other
// part by dividing |b| or b by 2X. This avoids subtracting nearly equal numbers. Results stay
// exact where the inner roots are rational.
coef zrat_sqrt(t_cctx* ctx, zrat* z, int keep) {
  const rationnel a = z->re, b = z->im;
  if (!keep) zrat_delete(z);
  const rationnel A = absrat(a), B = absrat(b);
  if (a.num == 0 && b.num == 0) return coef_zero();
  if (a.num == 0) {
    // The root of ib has two parts of equal size, sqrt(B/2). Dividing b by Y = sqrt(2B) gives the
    // second one with the sign of b: for 8i, X is 2, Y is 4, and the root is 2 + 2i.
    coef X = rsqrt(rat_div_ll(B, 2));
    coef Y = rsqrt(rat_mul_ll(B, 2));
    coef im = rdiv(ctx, ratcoef(b.num, b.den), Y);
    return cree_complcoef(&X, &im);
  }
  if (b.num == 0) return rat_sqrt(a);
  coef X;
  if (cmplt(A, B)) {
    // Here |a| + |z| equals B * (r + S). For 3 + 4i, r = 3/4 and S = 5/4 add up to 2, 4 * 2 / 2 is
    // 4, and X is 2.
    coef r = rat_div(A, B);
    coef S = rsqrt(oneplussquare(ctx, r));
    coef t = radd(ctx, r, S);  // r > 0 here
    X = rsqrt(rdiv(ctx, rmul(ctx, ratcoef(B.num, B.den), t), ratcoef(2, 1)));
  } else {
    // Here |a| + |z| equals A * (1 + S). For 8 + 6i, S is 5/4, 8 * 9/4 / 2 is 9, and X is 3.
    coef r = rat_div(B, A);
    coef S = rsqrt(oneplussquare(ctx, r));
    coef t = radd(ctx, ratcoef(1, 1), S);
    X = rsqrt(rdiv(ctx, rmul(ctx, ratcoef(A.num, A.den), t), ratcoef(2, 1)));
  }
  // rmul consumes its operands, and X is still needed as a part of the result, hence the copy.
  coef twoX = rmul(ctx, ratcoef(2, 1), copycoef(X));
  if (a.num > 0) {
    coef im = rdiv(ctx, ratcoef(b.num, b.den), twoX);
    return cree_complcoef(&X, &im);
  }
  // For a negative a, X is the imaginary part and takes the sign of b, which keeps the real part
  // positive. For -3 + 4i, X is 2 and re is 4/4, giving 1 + 2i.
  coef re = rdiv(ctx, ratcoef(B.num, B.den), twoX);
  coef im = b.num > 0 ? X : rneg(X);
  return cree_complcoef(&re, &im);
}

coef zrat_angle(zrat* z, int keep) {
  double r = std::atan2(rat2dbl(z->im), rat2dbl(z->re));
  if (!keep) zrat_delete(z);
  return doublcoef(r);
}

coef zrat_pow_int(zrat* z, int keep, int n) {
  // A negative exponent raises run-time error 473; zero is returned and z is still released when
  // given up.
  if (n < 0) {
    zlk_runerror(473, 0);
    if (!keep) zrat_delete(z);
    return coef_zero();
  }
  if (n == 0) {
    if (!keep) zrat_delete(z);
    return copycoef(coef_cctx_get1(nullptr));
  }
  zratovf result{{1, 1}, {0, 1}}, base = tozratovf(*z);
  if (!keep) zrat_delete(z);
  unsigned int e = (unsigned int)n;
  // Each set bit of e multiplies in the matching repeated square: e = 6 skips base and takes
  // base^2 and base^4. Leaving before the last squaring avoids a product that is not used.
  for (;;) {
    if (e & 1) mul(result, result, base);
    e >>= 1;
    if (!e) break;
    mul(base, base, base);
  }
  return move2coef(result);
}

complexe zrat2zdbl(const zrat* z) { return complexe{rat2dbl(z->re), rat2dbl(z->im)}; }

complexe zrat_pow_dbl(const zrat* z, double p) { return zdbl_pow_dbl(zrat2zdbl(z), p); }

coef zrat_pow_rat(zrat* z, int keep, rationnel r) {
  // Negative whole exponents in this range invert z first and then take an integer power;
  // ll_div_zrat already honours keep, so z is not freed again. The lower bound lets r.num be
  // negated within int range. Other exponents, positive whole ones included, go through complex
  // double.
  if (r.den == 1 && r.num >= -2147483646 && r.num < 0) {
    coef w = ll_div_zrat(1, z, keep);
    return power_ui(w, (unsigned int)-r.num);
  }
  coef c = complcoef(zrat_pow_dbl(z, rat2dbl(r)));
  if (!keep) zrat_delete(z);
  return c;
}

coef zrat_mul_ll(zrat* z, int keep, long long k) {
  coef re = z->re.num != 0 ? rat_mul_ll(z->re, k) : coef_zero();
  coef im = rat_mul_ll(z->im, k);
  if (!keep) zrat_delete(z);
  // The two products may have different kinds; cree_complcoef brings them to a common one.
  return cree_complcoef(&re, &im);
}

coef ll_div_zrat(long long k, zrat* z, int keep) {
  // Uses k/z = k * conj(z) / |z|^2. The conjugate is made as a copy, because z is needed again for
  // the modulus; zrat_mul_ll consumes the copy and zrat_module2 then frees z if keep is 0. For
  // 1/(1 + 2i) this is (1 - 2i) / 5.
  coef n = zrat_mul_ll(zrat_conj(z, 1), 0, k);
  coef d = zrat_module2(z, keep);
  return division(n, 0, d, 0);
}

zquad* zrat2zquad(const zrat* z) {
  zquad* p = static_cast<zquad*>(zlk_malloc(sizeof(zquad), "fballoc_alloc"));
  p->re = rat2dbl(z->re);
  p->im = rat2dbl(z->im);
  return p;
}

void vzrat2vzdbl(complexe* out, const zratovf* in, int n) {
  for (int i = 0; i < n; ++i) out[i] = zratovf2zdbl(in[i]);
}

void fortran_write(FILE* f, const zrat* z) {
  fputs("+(", f);
  fortran_write(f, z->re);
  fputc(',', f);
  fortran_write(f, z->im);
  fputc(')', f);
}
void c_write(FILE* f, const zrat* z) {
  fputs("+(", f);
  c_write(f, z->re);
  fputs("+_Complex_I*", f);
  c_write(f, z->im);
  fputc(')', f);
}

// A complex integer made in the rational mode, normalised: a zero imaginary part
// gives the rational (or zero), never a complex cell.
coef zrat_zint2coef(int a, int b) {
  coef re = ratcoef(a, 1), im = ratcoef(b, 1);
  return cree_complcoef(&re, &im);
}

bool zrat_isrational(const coef*) { return true; }

coef zrat_getnumer(const coef* c) {
  const zrat* z = coef_ptr<zrat*>(*c);
  ratovf a, b;
  // Each numerator is multiplied by the other part's denominator, matching the product
  // zrat_getdenom returns; the two functions must agree. 1/2 + i/3 gives 3 + 2i over 6. The
  // denominator is the plain product, not the least common one, so 1/2 + i/4 gives 4 + 2i over 8.
  mul(a, rationnel{z->re.num, 1}, rationnel{z->im.den, 1});
  mul(b, rationnel{z->im.num, 1}, rationnel{z->re.den, 1});
  zratovf r;
  assign(r, a, b);
  return move2coef(r);
}

coef zrat_getdenom(const coef* c) {
  const zrat* z = coef_ptr<zrat*>(*c);
  ratovf d;
  mul(d, rationnel{z->re.den, 1}, rationnel{z->im.den, 1});
  return move2coef(d);
}

coef zrat_argcoef(t_cctx*, coef* c, int keep) {
  // keep is passed as 1 so that the cell survives the call; it is freed below, together with the
  // reset of c.
  coef r = zrat_angle(coef_ptr<zrat*>(*c), 1);
  if (!keep) {
    zrat_delete(coef_ptr<zrat*>(*c));
    coef_setzero(*c);
  }
  return r;
}

coef zrat_abscoef(t_cctx* ctx, coef* c, int keep) {
  coef r = zrat_module(ctx, coef_ptr<zrat*>(*c), keep);
  // zrat_module has already freed the cell, so only the stale pointer is cleared here.
  if (!keep) coef_setzero(*c);
  return r;
}

void zrat_deletecoef(coef* c) { zrat_delete(coef_ptr<zrat*>(*c)); }

void zrat_MLConcept_write(FILE* f, const coef* c) {
  const zrat* z = coef_ptr<zrat*>(*c);
  // content markup, as every other number of the export (mfrac is presentation)
  fprintf(f, "<apply> <plus/> <cn type='rational'> %lli <sep/>  %lli </cn> ", (long long)z->re.num,
          (long long)z->re.den);
  fputs("<apply> <times/>", f);
  fprintf(f, "<cn type='rational'> %lli <sep/>  %lli </cn> ", (long long)z->im.num, (long long)z->im.den);
  fputs("<cn type='constant'> &ImaginaryI; </cn> </apply> </apply>", f);
}

namespace {

// dest += a*b with a complex rational destination: exact until a part overflows.
template <class A, class B>
void zrat_fmaccnotr(t_cctx*, coef* dest, coef& a, int ka, coef& b, int kb, int) {
  // The destination is copied out and its cell freed before the operands are read, so neither
  // operand may share that cell. move2coef picks the new kind: 1 + i plus -1 times i leaves the
  // real number 1.
  zratovf acc = tozratovf(*coef_ptr<zrat*>(*dest));
  zrat_delete(coef_ptr<zrat*>(*dest));
  fminc(acc, tozratovf(coef2type<A>(a)), tozratovf(coef2type<B>(b)));
  if (!ka) coefnum_detail::release<A>(a);
  if (!kb) coefnum_detail::release<B>(b);
  *dest = move2coef(acc);
}
template <class A, class B>
void zrat_fmacctr(t_cctx* ctx, coef* dest, coef& a, int ka, coef& b, int kb, const t_troncworkstack*, int par) {
  // The truncation stack plays no part in a product of two numbers, so this is the plain form with
  // the table's longer signature.
  zrat_fmaccnotr<A, B>(ctx, dest, a, ka, b, kb, par);
}

complexe zrat_coef2zdbl(const coef* c) { return zrat2zdbl(coef_ptr<zrat*>(*c)); }
void zrat_fortran_write(FILE* f, const coef* c) { fortran_write(f, coef_ptr<zrat*>(*c)); }
void zrat_c_write(FILE* f, const coef* c) { c_write(f, coef_ptr<zrat*>(*c)); }
// keep: the table's third argument, as for every other kind's square root
coef zrat_sqrtcoef(t_cctx* ctx, coef* c, int keep) {
  coef r = zrat_sqrt(ctx, coef_ptr<zrat*>(*c), keep);
  if (!keep) coef_setzero(*c);
  return r;
}
}  // namespace

// Integer powers go through the overflow-checked product.
static coef zrat_power_ui(t_cctx*, coef* x, int keep, unsigned int n) { return zrat_pow_int(coef_ptr<zrat*>(*x), keep, (int)n); }

void coefzrat_vtable_init() {
  const int k = BH_ZRAT, q = BH_RAT, d = BH_DBL, z = BH_ZDBL;
  coef_vtable_init_coefnum_cplx(k);
  t_coef_vtable* t = g_zlk_coef_vtable;
  t_coef_vtable& r = t[k];
  r.name = "ZRATIONNEL";
  r.clean_eps = r.clean_rateps = clean_eps_zrat;
  r.egal_other = egal_other_zdblzrat;

  // The table stores the address of this zero, so it must be static to outlive the call.
  static const zrat zero{{0, 1}, {0, 1}};
  g_BHSize[k] = sizeof(zrat);
  g_BHZero[k] = &zero;
  gc_BHReel[k] = BH_RAT;
  gc_BHCplx[k] = BH_ZRAT;
  r.zint2coef = zrat_zint2coef;
  r.Hcoef_stat = stat_hcoef;

  // The last template argument is the type the operation works in: zratovf when both operands are
  // rational, complexe as soon as one is a double. Both operand orders are registered, since the
  // table is indexed by the left kind and then the right one.
  r.add[k] = add_coefnum<zrat*, zrat*, zratovf>;
  r.mulnotr[k] = mul_coefnum<zrat*, zrat*, zratovf>;
  r.multr[k] = multr_coefnum<zrat*, zrat*, zratovf>;
  r.division[k] = div_coefnum<zrat*, zrat*, zratovf>;
  r.add[q] = add_coefnum<zrat*, rationnel, zratovf>;
  r.mulnotr[q] = mul_coefnum<zrat*, rationnel, zratovf>;
  r.multr[q] = multr_coefnum<zrat*, rationnel, zratovf>;
  r.division[q] = div_coefnum<zrat*, rationnel, zratovf>;
  t[q].add[k] = add_coefnum<rationnel, zrat*, zratovf>;
  t[q].mulnotr[k] = mul_coefnum<rationnel, zrat*, zratovf>;
  t[q].multr[k] = multr_coefnum<rationnel, zrat*, zratovf>;
  t[q].division[k] = div_coefnum<rationnel, zrat*, zratovf>;
  r.add[d] = add_coefnum<zrat*, double, complexe>;
  r.mulnotr[d] = mul_coefnum<zrat*, double, complexe>;
  r.multr[d] = multr_coefnum<zrat*, double, complexe>;
  r.division[d] = div_coefnum<zrat*, double, complexe>;
  t[d].add[k] = add_coefnum<double, zrat*, complexe>;
  t[d].mulnotr[k] = mul_coefnum<double, zrat*, complexe>;
  t[d].multr[k] = multr_coefnum<double, zrat*, complexe>;
  t[d].division[k] = div_coefnum<double, zrat*, complexe>;
  r.add[z] = add_coefnum<zrat*, complexe, complexe>;
  r.mulnotr[z] = mul_coefnum<zrat*, complexe, complexe>;
  r.multr[z] = multr_coefnum<zrat*, complexe, complexe>;
  r.division[z] = div_coefnum<zrat*, complexe, complexe>;
  t[z].add[k] = add_coefnum<complexe, zrat*, complexe>;
  t[z].mulnotr[k] = mul_coefnum<complexe, zrat*, complexe>;
  t[z].multr[k] = multr_coefnum<complexe, zrat*, complexe>;
  t[z].division[k] = div_coefnum<complexe, zrat*, complexe>;
  for (int o : {q, d, z}) {
    coef_vtable_init_numberpair(k, o);
    coef_vtable_init_numberpair(o, k);
  }

  r.isrational = zrat_isrational;
  r.getnumer = zrat_getnumer;
  r.getdenom = zrat_getdenom;
  r.arg = zrat_argcoef;
  r.abs = zrat_abscoef;
  r.sqrt = zrat_sqrtcoef;
  r.deletecoef = zrat_deletecoef;
  r.MLConcept_write = zrat_MLConcept_write;
  r.fortran_write = zrat_fortran_write;
  r.c_write = zrat_c_write;
  r.aff_fact_coef = zrat_aff_fact_coef;
  r.saveF = zrat_saveF;
  r.loadF = zrat_loadF;
  r.save = zrat_savecoef;
  r.chgcoef = coefnum_chgcoef_keep<0>;
  r.load = zrat_loadcoef;
  r.coef2zdbl = zrat_coef2zdbl;
  r.foreach_cmtabanstat = statcoef_heapcell;
  r.conj = coef_functor_stdfunc<zrat*, coef_stdfunc_conj>;

  // Fills every destination kind with the general multiply-add entries. The assignments after the
  // loop overwrite some of these with forms for one destination kind, so they must stay below it.
  for (int dk = 0; dk < ZLK_COEF_NKIND; ++dk) {
    r.fmaccnotr.set(k, dk, fmaccnotr_coefnum2coef<zrat*, zrat*, zratovf>);
    r.fmacctr.set(k, dk, fmacctr_coefnum2coef<zrat*, zrat*, zratovf>);
    r.fmaccnotr.set(q, dk, fmaccnotr_coefnum2coef<zrat*, rationnel, zratovf>);
    r.fmacctr.set(q, dk, fmacctr_coefnum2coef<zrat*, rationnel, zratovf>);
    t[q].fmaccnotr.set(k, dk, fmaccnotr_coefnum2coef<rationnel, zrat*, zratovf>);
    t[q].fmacctr.set(k, dk, fmacctr_coefnum2coef<rationnel, zrat*, zratovf>);
    t[d].fmaccnotr.set(k, dk, fmaccnotr_coefnum2coef<double, zrat*, complexe>);
    r.fmaccnotr.set(d, dk, fmaccnotr_coefnum2coef<zrat*, double, complexe>);
    t[z].fmaccnotr.set(k, dk, fmaccnotr_coefnum2coef<complexe, zrat*, complexe>);
    r.fmaccnotr.set(z, dk, fmaccnotr_coefnum2coef<zrat*, complexe, complexe>);
  }
  // With a complex rational destination the sum is accumulated in zratovf directly; the three
  // operand pairs with at least one complex rational and no double are covered.
  r.fmaccnotr.set(k, k, zrat_fmaccnotr<zrat*, zrat*>);
  r.fmacctr.set(k, k, zrat_fmacctr<zrat*, zrat*>);
  r.fmaccnotr.set(q, k, zrat_fmaccnotr<zrat*, rationnel>);
  r.fmacctr.set(q, k, zrat_fmacctr<zrat*, rationnel>);
  t[q].fmaccnotr.set(k, k, zrat_fmaccnotr<rationnel, zrat*>);
  t[q].fmacctr.set(k, k, zrat_fmacctr<rationnel, zrat*>);
  // A zero destination has no old value to add, so it gets forms of its own.
  r.fmaccnotr.set(k, BH_ZERO, fmaccnotr_coefnum0<zrat*, zrat*, zratovf>);
  r.fmacctr.set(k, BH_ZERO, fmacctr_coefnum0<zrat*, zrat*, zratovf>);
  r.fmaccnotr.set(q, BH_ZERO, fmaccnotr_coefnum0<zrat*, rationnel, zratovf>);
  r.fmacctr.set(q, BH_ZERO, fmacctr_coefnum0<zrat*, rationnel, zratovf>);
  t[q].fmaccnotr.set(k, BH_ZERO, fmaccnotr_coefnum0<rationnel, zrat*, zratovf>);
  t[q].fmacctr.set(k, BH_ZERO, fmacctr_coefnum0<rationnel, zrat*, zratovf>);
  t[z].fmaccnotr.set(k, z, fmaccnotr_coefnum<complexe, zrat*, complexe>);
  t[z].fmacctr.set(k, z, fmacctr_coefnum<complexe, zrat*, complexe>);
  r.fmaccnotr.set(z, z, fmaccnotr_coefnum<zrat*, complexe, complexe>);
  r.fmacctr.set(z, z, fmacctr_coefnum<zrat*, complexe, complexe>);
  t[d].fmaccnotr.set(k, z, fmaccnotr_coefnum<double, zrat*, complexe>);
  t[d].fmacctr.set(k, z, fmacctr_coefnum<double, zrat*, complexe>);
  r.fmaccnotr.set(d, z, fmaccnotr_coefnum<zrat*, double, complexe>);
  r.fmacctr.set(d, z, fmacctr_coefnum<zrat*, double, complexe>);

  // functions through complex double, copies, writers and comparisons last: a
  // complex rational is unordered, and equal to a complex double by value only
  coef_vtable_init_stdfunc<zrat*, complexe>(k);
  coef_vtable_init_stdfunc_cmp_cplx_reel<zrat*, rationnel>(k, q);
  coef_vtable_init_stdfunc_cmp_cplx_reel<zrat*, double>(k, d);
  coef_vtable_init_stdfunc_cmp_cplx_reel<zrat*, complexe>(k, z);
  // Set after the pair calls above so that these equality entries are the ones that stand, in both
  // operand orders.
  r.cmpeq[z] = coef_functor_stdfunc2BOOL<zrat*, complexe, coef_stdfunc_cmpeq>;
  t[z].cmpeq[k] = coef_functor_stdfunc2BOOL<complexe, zrat*, coef_stdfunc_cmpeq>;
  // after the shared entries: integer powers through the overflow-checked product
  r.power_ui = zrat_power_ui;
}
