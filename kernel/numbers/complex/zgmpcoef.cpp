/*
 * Implements the two exact complex kinds, Gaussian integers and complex rationals held in GMP
 * numbers, with their arithmetic, roots, powers, comparisons, text and file forms. Arithmetic
 * entries copy their operands into self-clearing stack records, release the caller's operands
 * according to the keep flags, and hand the result to take, which picks the coefficient kind from
 * the value. Functions without an exact form go through the complex double and the record of that
 * result. The two init functions at the end publish the entries in the shared dispatch table; the
 * rational one also puts its power function ahead of the integer kind's earlier one.
 */
#include "numbers/complex/zgmpcoef.h"
#include <cerrno>
#include <climits>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <utility>
#include "coef/bool_struct.h"
#include "coef/coef_cctxsettings.h"
#include "coef/coefnum_shared.h"
#include "coef/coefutil.h"
#include "coef/coefvalue.h"
#include "coef/coefvtable.h"
#include "coef/savefcoef_exp.h"
#include "numbers/text/affnum.h"
#include "numbers/machine/dblcoef.h"
#include "numbers/text/dblcoef_text.h"
#include "numbers/mp/gmpcoef_affnum.h"
#include "numbers/mp/gmpcoef_mixed.h"
#include "numbers/common/gmpcoef_shared.h"
#include "numbers/common/gmpmem.h"
#include "numbers/complex/intcomplcoef.h"
#include "numbers/mp/intmpcoef.h"
#include "numbers/mp/mp_arith.h"
#include "numbers/mp/mp_tmp.h"
#include "numbers/common/numlife.h"
#include "numbers/mp/ratmpcoef.h"
#include "numbers/complex/zratcoef.h"
#include "runtime/errors/errors.h"
#include "runtime/files/files.h"

namespace {

using gmpcoef::release;

// Stack records that clear themselves.
struct t_zq {
  t_zratmp v;
  t_zq() { allocate(v); }
  // Delegating to t_zq() means the object counts as constructed before coef2data runs, so the
  // destructor still frees the record if that call throws.
  explicit t_zq(const coef& c) : t_zq() { coef2data(v, c); }
  ~t_zq() { clear(v); }
  t_zq(const t_zq&) = delete;
  t_zq& operator=(const t_zq&) = delete;
};
struct t_zz {
  t_zintmp v;
  t_zz() { allocate(v); }
  explicit t_zz(const coef& c) : t_zz() { coef2data(v, c); }
  ~t_zz() { clear(v); }
  t_zz(const t_zz&) = delete;
  t_zz& operator=(const t_zz&) = delete;
};

// The normalised coefficient of a record, which is left zero.
coef take(t_zq& z) {
  // Swapping moves the limbs into a heap record without copying them and leaves valid numbers in z
  // for its destructor to clear. The heap record is then handed to move2coef.
  t_zratmp* p;
  allocate(p);
  mpq_swap(p->re, z.v.re);
  mpq_swap(p->im, z.v.im);
  return move2coef(p);
}
coef take(t_zz& z) { return move2coef(z.v); }
coef takeq(__mpq_struct* q) {
  // The swap leaves a valid zero in the caller's q, which its owner still has to clear.
  mpq_t t;
  mpq_init(t);
  mpq_swap(t, q);
  coef r = move2coef(t);
  mpq_clear(t);
  return r;
}

bool integral(const coef& c) { return c.flag == BH_ZERO || c.flag == BH_INTMP || c.flag == BH_ZINTMP; }

enum { OP_ADD, OP_MUL, OP_DIV };

// Exact arithmetic of any two exact kinds, one of them complex: in Gaussian
// integers while both are integral, else in complex rationals.
template <int OP>
coef exact_kept(const coef* a, const coef* b) {
  coef r;
  // Division always takes the rational path, because Gaussian integers are not closed under it:
  // (1+i)/2 is 1/2 + i/2. Sums and products are closed, for example (1+2i)(3-i) = 5+5i.
  if (OP != OP_DIV && integral(*a) && integral(*b)) {
    t_zz x(*a), y(*b);
    if (OP == OP_ADD) {
      mpz_add(x.v.re, x.v.re, y.v.re);
      mpz_add(x.v.im, x.v.im, y.v.im);
    } else {
      mul(x.v, x.v, y.v);
    }
    r = take(x);
  } else {
    t_zq x(*a), y(*b);
    if (OP == OP_ADD) {
      mpq_add(x.v.re, x.v.re, y.v.re);
      mpq_add(x.v.im, x.v.im, y.v.im);
    } else if (OP == OP_MUL) {
      mul(x.v, x.v, y.v);
    } else {
      div(x.v, x.v, y.v);
    }
    r = take(x);
  }
  return r;
}
template <int OP>
coef exact(t_cctx*, coef* a, int ka, coef* b, int kb) {
  coef r;
  try {
    // exact_kept works on its own stack copies, so both exits of this function release the
    // operands by their keep flags. A caller that handed an operand over need not free it after a
    // throw.
    r = exact_kept<OP>(a, b);
  } catch (...) {
    // memory refused (error 436): the operands handed over go with it
    release(a, ka);
    release(b, kb);
    throw;
  }
  release(a, ka);
  release(b, kb);
  return r;
}
void fmacc(t_cctx* ctx, coef* dest, coef& a, int ka, coef& b, int kb, int) {
  // The product is formed in full and then added to dest by the general routine; a zero product
  // leaves dest as it is.
  coef p = exact<OP_MUL>(ctx, &a, ka, &b, kb);
  if (p.flag != BH_ZERO) zlk_inccoef_seq(ctx, dest, &p);
}
void fmacctr(t_cctx* ctx, coef* dest, coef& a, int ka, coef& b, int kb, const t_troncworkstack*, int par) {
  fmacc(ctx, dest, a, ka, b, kb, par);
}

// ---- conversions ----

complexe tozdblv(const coef& c) {
  // The argument must be one of the two exact complex kinds: whatever is not ZINTMP is read as a
  // ZRATMP record. GMP truncates toward zero in these conversions, so the result can differ from
  // the nearest double in the last place.
  if (c.flag == BH_ZINTMP) return complexe{mpz_get_d(zintmpof(c)->re), mpz_get_d(zintmpof(c)->im)};
  return complexe{mpq_get_d(zratmpof(c)->re), mpq_get_d(zratmpof(c)->im)};
}
complexe coef2zdbl_entry(const coef* c) { return tozdblv(*c); }
coef tozdbl(coef* c, int keep) {
  // The value is read before release, which may free the record behind c. A part too small for a
  // double becomes 0.0, so the result need not be of the complex double kind.
  coef z = copy2coef(tozdblv(*c));
  release(c, keep);
  return z;
}
coef convertcopy_zdbl(coef c) { return copy2coef(tozdblv(c)); }
// NUMDBLINT: each part enclosed by the narrowest double interval.
coef convertcopy_zintdbl(coef c) {
  t_zq q(c);
  return zintdbl2coef(zintdbl_cree(ratmp_enclose(q.v.re), ratmp_enclose(q.v.im)));
}

// NUMRAT: the complex machine rational when every term fits 64 bits, else the complex double.
coef convertcopy_zrat(coef c) {
  t_zq q(c);
  // Each flag reports one term that does not fit. A single one sends the whole value to the
  // complex double: 1/2 + 3i gives the terms 1, 2, 3, 1 and stays rational, while 2^70 + i does
  // not.
  int o[4];
  const long long t[4] = {intmp2ll_ovf(mpq_numref(q.v.re), &o[0]), intmp2ll_ovf(mpq_denref(q.v.re), &o[1]),
                          intmp2ll_ovf(mpq_numref(q.v.im), &o[2]), intmp2ll_ovf(mpq_denref(q.v.im), &o[3])};
  if (o[0] || o[1] || o[2] || o[3]) return copy2coef(tozdblv(c));
  coef r = coef_zero();  // the imaginary part is not zero: a kind-8 value as it is
  coef_ptr<zrat*>(r) = zrat_cree(rationnel{t[0], t[1]}, rationnel{t[2], t[3]});
  r.flag = BH_ZRAT;
  return r;
}
coef copyentry(coef c) {
  if (c.flag == BH_ZINTMP) return copy2coef(*zintmpof(c));
  return copy2coef(zratmpof(c));
}

// A complex machine rational in the exact mode.
coef zrat_convertcopy_zratmp(coef c) {
  const zrat* z = coef_ptr<zrat*>(c);
  t_zq q;
  assign(mpq_numref(q.v.re), z->re.num);
  assign(mpq_denref(q.v.re), z->re.den);
  assign(mpq_numref(q.v.im), z->im.num);
  assign(mpq_denref(q.v.im), z->im.den);
  // The four terms were written straight into the fractions, and GMP's mpq functions expect lowest
  // terms and a positive denominator.
  mpq_canonicalize(q.v.re);
  mpq_canonicalize(q.v.im);
  return take(q);
}

// ---- one-operand entries ----

coef realentry(t_cctx*, coef* c, int keep) {
  // The stack copy is taken before release, so the operand may be freed at once; the entries below
  // rely on the same order.
  t_zq q(*c);
  release(c, keep);
  return takeq(q.v.re);
}
coef imagentry(t_cctx*, coef* c, int keep) {
  t_zq q(*c);
  release(c, keep);
  return takeq(q.v.im);
}
coef conjentry(t_cctx*, coef* c, int keep) {
  t_zq q(*c);
  release(c, keep);
  mpq_neg(q.v.im, q.v.im);
  return take(q);
}
// r = sqrt(x) for x >= 0 when the root is rational; false otherwise.
bool qsqrt(__mpq_struct* r, const __mpq_struct* x) {
  // Needs a fraction in lowest terms: 9/4 gives 3/2, whereas 8/18 would fail although it equals
  // 4/9. GMP reports a negative number as no square. When the result is false, r is unchanged.
  if (!mpz_perfect_square_p(mpq_numref(x)) || !mpz_perfect_square_p(mpq_denref(x))) return false;
  mpz_sqrt(mpq_numref(r), mpq_numref(x));
  mpz_sqrt(mpq_denref(r), mpq_denref(x));
  mpq_canonicalize(r);
  return true;
}
// |z|: exact when |z|² is the square of a rational, else a double.
coef absentry(t_cctx*, coef* c, int keep) {
  t_zq q(*c);
  release(c, keep);
  mpq_t n, t;
  mpq_init(n), mpq_init(t);
  mpq_mul(n, q.v.re, q.v.re);
  mpq_mul(t, q.v.im, q.v.im);
  mpq_add(n, n, t);
  // 3/5 + 4i/5 has n = 1 and gives an exact 1; 1 + i has n = 2, no rational square, and gives the
  // double 1.414. takeq swaps t out, so t is still valid for the clear below.
  coef r = qsqrt(t, n) ? takeq(t) : doublcoef(std::sqrt(mpq_get_d(n)));
  mpq_clear(n), mpq_clear(t);
  return r;
}
coef argentry(t_cctx* ctx, coef* c, int keep) {
  coef z = tozdbl(c, keep);
  // Dispatches on the flag of z itself, because an imaginary part that became 0.0 can leave a real
  // double.
  return coef_rec(z).arg(ctx, &z, 0);
}
template <coef (*t_coef_vtable::*F)(t_cctx*, coef*, int)>
coef viazdbl(t_cctx* ctx, coef* c, int keep) {
  coef z = tozdbl(c, keep);
  return (coef_rec(z).*F)(ctx, &z, 0);
}

// The principal square root of z = a + bi (b non-zero), with x = |a|, y = |b|,
// in exact rationals while every root on the way is rational; otherwise the
// complex double root.
bool qsqrt_complex(t_zratmp& out, const t_zratmp& z) {
  // With a non-zero, w ends as sqrt((|a| + |z|)/2), reached through the ratio r of the smaller
  // part to the larger. For 3 + 4i: r = 3/4, sqrt(1 + r²) = 5/4, their sum 2 times 4 over 2 is 4,
  // so w = 2 and the root is 2 + i. When a root on the way is not rational, out is not written.
  mpq_t x, y, r, t, w, two;
  mpq_init(x), mpq_init(y), mpq_init(r), mpq_init(t), mpq_init(w), mpq_init(two);
  mpq_set_ui(two, 2, 1);
  mpq_abs(x, z.re);
  mpq_abs(y, z.im);
  const int sa = mpq_sgn(z.re), sb = mpq_sgn(z.im);
  bool ok;
  if (sa == 0) {
    // w = sqrt(y/2); the result w + i*b/(2w)
    mpq_div(t, y, two);
    ok = qsqrt(w, t);
    if (ok) {
      mpq_set(out.re, w);
      mpq_mul(t, w, two);
      mpq_div(out.im, z.im, t);
    }
  } else {
    const bool small = mpq_cmp(x, y) < 0;
    const __mpq_struct* big = small ? y : x;
    // big is not zero, since b is non-zero and big is at least |b|.
    mpq_div(r, small ? x : y, big);
    mpq_mul(t, r, r);
    mpq_set_ui(w, 1, 1);
    mpq_add(t, t, w);
    ok = qsqrt(w, t);  // sqrt(1 + r²)
    if (ok) {
      // r is reused as the first summand: the ratio when |a| < |b|, otherwise 1.
      if (!small) mpq_set_ui(r, 1, 1);
      mpq_add(t, r, w);  // r + sqrt(1 + r²), or 1 + sqrt(1 + r²)
      mpq_mul(t, t, big);
      mpq_div(t, t, two);
      ok = qsqrt(w, t);
    }
    if (ok) {
      mpq_mul(t, w, two);
      if (sa > 0) {
        mpq_set(out.re, w);
        mpq_div(out.im, z.im, t);
      } else {
        // For a negative real part w becomes the size of the imaginary part, which takes the sign
        // of b, and the real part stays positive as the principal root requires: -3 + 4i gives 1 +
        // 2i.
        mpq_div(out.re, y, t);
        mpq_set(out.im, w);
        if (sb < 0) mpq_neg(out.im, out.im);
      }
    }
  }
  // Failures reach this line through ok and not by an early return, because all six numbers must
  // be cleared.
  mpq_clear(x), mpq_clear(y), mpq_clear(r), mpq_clear(t), mpq_clear(w), mpq_clear(two);
  return ok;
}
coef sqrtentry(t_cctx*, coef* c, int keep) {
  t_zq z(*c);
  release(c, keep);
  t_zq r;
  if (qsqrt_complex(r.v, z.v)) return take(r);
  const std::complex<double> s = std::sqrt(std::complex<double>(mpq_get_d(z.v.re), mpq_get_d(z.v.im)));
  return copy2coef(complexe{s.real(), s.imag()});
}

// ---- powers ----

// z^n for a complex rational z and n >= 0, by squaring from the low bit.
void zpow(t_zratmp& r, const t_zratmp& z, unsigned long n) {
  // b copies z before r is written, so r and z may be the same record. For n = 6 (binary 110) r
  // takes z² and then z²·z⁴.
  t_zq b;
  mpq_set(b.v.re, z.re);
  mpq_set(b.v.im, z.im);
  mpq_set_ui(r.re, 1, 1);
  mpq_set_ui(r.im, 0, 1);
  while (n) {
    if (n & 1) mul(r, r, b.v);
    n >>= 1;
    if (n) mul(b.v, b.v, b.v);
  }
}

// z^e for an exact complex z and an integer e, refused beyond the integer
// kind's bound on the result's size; the units ±1, ±i take any exponent.
coef power(const coef& base, const __mpz_struct* e) {
  if (mpz_sgn(e) == 0) return intmp_ll2coef(1);
  t_zq z(base);
  // A unit has integer parts, one of them 0 and the other 1 or -1. Its powers never grow, so it is
  // taken out before the limits below would refuse a huge exponent.
  const bool unit = mpz_cmp_ui(mpq_denref(z.v.re), 1) == 0 && mpz_cmp_ui(mpq_denref(z.v.im), 1) == 0 &&
                    mpz_cmpabs_ui(mpq_numref(z.v.re), 1) + mpz_cmpabs_ui(mpq_numref(z.v.im), 1) == -1 &&
                    (mpq_sgn(z.v.re) == 0 || mpq_sgn(z.v.im) == 0);
  unsigned long n;
  if (unit) {
    // The floor remainder lies in 0 to 3 for negative exponents too, so no inversion is needed:
    // i^-1 has remainder 3, and i^3 = -i = 1/i.
    n = mpz_fdiv_ui(e, 4);  // the powers of a unit repeat with period 4
  } else {
    const bool fits = mpz_cmpabs_ui(e, ULONG_MAX) <= 0;
    // mpz_get_ui drops the sign, so n is |e|; a negative exponent is dealt with by the inversion
    // below.
    n = fits ? mpz_get_ui(e) : 0;
    if (!fits) {
      zlk_runerror(707, (long long)ZLK_INTMP_MAXPOWBITS);
      return coef_zero();
    }
    // Tested before the power is computed, so an oversized result is not built; a refused power
    // returns zero.
    if (!zlk_intmp_powfits(zlk_mpq_log2bits(z.v.re, z.v.im), n)) return coef_zero();
    if (mpz_sgn(e) < 0) {
      t_zq one;
      mpq_set_ui(one.v.re, 1, 1);
      // z is not zero, since its imaginary part is not. Inverting once and then raising gives
      // (1+i)^-2 = (1/2 - i/2)^2 = -i/2.
      div(z.v, one.v, z.v);
    }
  }
  t_zq r;
  zpow(r.v, z.v, n);
  return take(r);
}

// The integer kind's previous power entry, stored by coefzratmp_vtable_init. It must be set before
// exponentiation meets a pair of kinds it does not handle.
coef (*g_exponentiation_next)(coef*, coef*) = nullptr;
// Exponent of the integer kind with an exact complex base.
coef exponentiation(coef* a, coef* b) {
  // Only this pair is handled here, and both operands are consumed, on return and on a throw
  // alike. Any other pair passes on untouched to the previous entry.
  if (b->flag == BH_INTMP && (a->flag == BH_ZINTMP || a->flag == BH_ZRATMP)) {
    coef r;
    try {
      r = power(*a, intmpof(*b));
    } catch (...) {
      // the operands handed over go with a power refused its memory (error 436)
      annulcoef(a);
      annulcoef(b);
      throw;
    }
    annulcoef(a);
    annulcoef(b);
    return r;
  }
  return g_exponentiation_next(a, b);
}
coef power_ui_entry(t_cctx*, coef* a, int keep, unsigned int n) {
  mpz_t e;
  mpz_init_set_ui(e, n);
  coef r = power(*a, e);
  mpz_clear(e);
  release(a, keep);
  return r;
}
coef power_real_dbl(coef* base, int keep, const coef* exponent) {
  coef z = tozdbl(base, keep);
  return coef_rec(z).power_real[(unsigned char)exponent->flag](&z, 0, exponent);
}

// ---- comparisons ----

int egal_same(const coef* a, const coef* b) {
  // Reading both sides as fractions lets a Gaussian integer meet a complex rational. mpq_equal
  // compares term by term and so relies on lowest terms.
  t_zq x(*a), y(*b);
  return mpq_equal(x.v.re, y.v.re) && mpq_equal(x.v.im, y.v.im);
}
int egal_zdbl(const coef* a, const coef* b) {
  // Either side may be the complex double, so one function fills both table slots. The exact side
  // is converted first, hence it can equal a double that only approximates it: 1/3 + i equals its
  // own conversion.
  const complexe x = a->flag == BH_ZDBL ? coef2type<complexe>(*a) : tozdblv(*a);
  const complexe y = b->flag == BH_ZDBL ? coef2type<complexe>(*b) : tozdblv(*b);
  return x.re == y.re && x.im == y.im;
}

// ---- statistics, numerator and denominator ----

void statentry(const coef* c, t_statcount* a, t_statcount* b, t_statcount* cc, t_statcount* d) {
  if (c->flag == BH_ZINTMP) {
    statcoef(*zintmpof(*c), a, b, cc, d);
  } else {
    statcoef(*zratmpof(*c), a, b, cc, d);
    *d += sizeof(t_zratmp);
  }
}
bool isrational_entry(const coef*) { return true; }
// The Gaussian integer (num(re)·den(im)) + i·(num(im)·den(re)) over den(re)·den(im).
coef getnumer_entry(const coef* c) {
  const t_zratmp* z = zratmpof(*c);
  t_zz g;
  // 1/2 + i/3 gives 3 + 2i here and 6 in getdenom_entry. The denominator is the plain product, not
  // the least common one, so the two functions must stay in step: 1/2 + i/2 gives 2 + 2i over 4.
  mpz_mul(g.v.re, mpq_numref(z->re), mpq_denref(z->im));
  mpz_mul(g.v.im, mpq_numref(z->im), mpq_denref(z->re));
  return take(g);
}
coef getdenom_entry(const coef* c) {
  const t_zratmp* z = zratmpof(*c);
  t_intmpcell p;
  allocate(p);
  mpz_mul(*p, mpq_denref(z->re), mpq_denref(z->im));
  return move2coef(p);
}

// ---- text ----

template <class P>
struct t_zparts {
  // Borrowed pointers into the coefficient's record: a view owns nothing and is valid only while
  // that record lives.
  P re, im;
};
using t_zzview = t_zparts<const __mpz_struct*>;
using t_zqview = t_zparts<const __mpq_struct*>;

}  // namespace

// Placed outside the unnamed namespace, because a specialisation must be declared in a namespace
// that encloses its template.
template <>
struct t_affcplx_ops<t_zzview> {
  typedef const __mpz_struct* part;
  static t_zzview view(const coef& c) { return {zintmpof(c)->re, zintmpof(c)->im}; }
  static const part& re(const t_zzview& z) { return z.re; }
  static const part& im(const t_zzview& z) { return z.im; }
};
template <>
struct t_affcplx_ops<t_zqview> {
  typedef const __mpq_struct* part;
  static t_zqview view(const coef& c) { return {zratmpof(c)->re, zratmpof(c)->im}; }
  static const part& re(const t_zqview& z) { return z.re; }
  static const part& im(const t_zqview& z) { return z.im; }
};

namespace {

int aff_fact(t_cctx* cctx, FILE* f, const coef* c, bool printone, bool first, bool inproduct, int layout,
             bool& numberwritten) {
  if (c->flag == BH_ZINTMP)
    return sortie_fact_cplx_file<t_zzview>(cctx, f, t_affcplx_ops<t_zzview>::view(*c), printone, first, inproduct,
                                           layout, numberwritten);
  return sortie_fact_cplx_file<t_zqview>(cctx, f, t_affcplx_ops<t_zqview>::view(*c), printone, first, inproduct,
                                         layout, numberwritten);
}

// A read-only view of |x|: the limbs are shared.
__mpq_struct absq(const __mpq_struct* x) {
  // GMP keeps the sign in the size field, so making the size positive gives |x| with no copy of
  // the limbs. The view must not be changed or cleared, since that would damage x.
  __mpq_struct a = *x;
  a._mp_num._mp_size = a._mp_num._mp_size < 0 ? -a._mp_num._mp_size : a._mp_num._mp_size;
  return a;
}
void texpart(FILE* f, const __mpq_struct* x) {
  __mpq_struct a = absq(x);
  if (mpz_cmp_ui(mpq_denref(&a), 1) == 0)
    mpz_out_str(f, 10, mpq_numref(&a));
  else
    gmp_fprintf(f, "\\frac{%Zd}{%Zd}", mpq_numref(&a), mpq_denref(&a));
}
// TeX: "±", separator, |im| (unless 1) "\imath" for a zero real part, else a parenthesised sum.
void tex_out(t_cctx* ctx, FILE* f, coef c, int) {
  t_zq z(c);
  const bool unitim = mpq_cmp_ui(z.v.im, 1, 1) == 0 || mpq_cmp_si(z.v.im, -1, 1) == 0;
  if (mpq_sgn(z.v.re) == 0) {
    tex_out_sign(ctx, f, mpq_sgn(z.v.im) < 0);
    if (!unitim) texpart(f, z.v.im);
    fputs(" \\imath ", f);
    return;
  }
  tex_out_sign(ctx, f, false);
  fputs(" ( ", f);
  if (mpq_sgn(z.v.re) < 0) fputs(" - ", f);
  texpart(f, z.v.re);
  fputs(mpq_sgn(z.v.im) < 0 ? " - " : " + ", f);
  if (!unitim) texpart(f, z.v.im);
  fputs(" \\imath  ) ", f);
}

void mlconcept(FILE* f, const coef* c) {
  if (c->flag == BH_ZINTMP) {
    gmp_fprintf(f, "<cn type='complex-cartesian'> %Zd<sep/>%Zd</cn> ", zintmpof(*c)->re, zintmpof(*c)->im);
    return;
  }
  const t_zratmp* z = zratmpof(*c);
  gmp_fprintf(f,
              "<apply> <plus/> <mfrac> <cn type='integer'> %Zd </cn> <cn type='integer'>  %Zd </cn> </mfrac>  "
              "<apply> <times/> <mfrac> <cn type='integer'>%Zd </cn> <cn type='integer'>  %Zd </cn> </mfrac> "
              "<cn type='constant'> &ImaginaryI; </cn> </apply> </apply>",
              mpq_numref(z->re), mpq_denref(z->re), mpq_numref(z->im), mpq_denref(z->im));
}
void fortran_entry(FILE* f, const coef* c) {
  const complexe z = tozdblv(*c);
  fputs("+(", f);
  fortran_write(f, z.re);
  fputs(",", f);
  fortran_write(f, z.im);
  fputs(")", f);
}
void c_entry(FILE* f, const coef* c) {
  const complexe z = tozdblv(*c);
  fputs("+(", f);
  c_write(f, z.re);
  fputs("+_Complex_I*", f);
  c_write(f, z.im);
  fputs(")", f);
}

int openmath(t_cctx* ctx, const coef* c, SCSCP_stFileclient** client, bool m) {
  if (c->flag == BH_ZINTMP) return export_openmath(ctx, *zintmpof(*c), client, m);
  return export_openmath(ctx, *zratmpof(*c), client, m);
}

void deleteentry(coef* c) {
  if (c->flag == BH_ZINTMP) {
    t_zintmp* p = zintmpof(*c);
    clear(p);
  } else if (c->flag == BH_ZRATMP) {
    t_zratmp* p = zratmpof(*c);
    clear(p);
  } else {
    return;
  }
  // Drops the pointer just freed and marks the coefficient as zero, so a second call finds nothing
  // to free.
  coef_setzero(*c);
}

// Four GMP integers read from a formatted line: each denominator non-zero.
bool readparts(FILE* f, const char* fmt, __mpz_struct* a, __mpz_struct* b, __mpz_struct* c, __mpz_struct* d, int n) {
  errno = 0;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  // the reader's own buffer is freed only when it returns
  t_gmpmem_libcall call;
  // The two-number form leaves b and d alone, so they may be null. Zero denominators are not
  // looked for here; zratmp_loadF does that.
  const int got = n == 2 ? gmp_fscanf(f, fmt, a, c) : gmp_fscanf(f, fmt, a, b, c, d);
#pragma GCC diagnostic pop
  call.done();
  return got == n && errno == 0;
}

}  // namespace

bool zgmp_isexact(const coef& c) {
  return c.flag == BH_ZERO || c.flag == BH_INTMP || c.flag == BH_RATMP || c.flag == BH_ZINTMP ||
         c.flag == BH_ZRATMP;
}

coef zintmp_zint2coef(int re, int im) {
  t_zz z;
  mpz_set_si(z.v.re, re);
  mpz_set_si(z.v.im, im);
  return take(z);
}

coef zratmp_numdencplx2coef(long long a, long long b, long long c, long long d) {
  // Tested first because mpq_canonicalize would divide by zero on such input. Other input is
  // reduced below, sign included: 2, 4, 3, -6 becomes 1/2 - i/2.
  if (b == 0 || d == 0) {
    zlk_runerror(302);
    return coef_zero();
  }
  t_zq q;
  assign(mpq_numref(q.v.re), a);
  assign(mpq_denref(q.v.re), b);
  assign(mpq_numref(q.v.im), c);
  assign(mpq_denref(q.v.im), d);
  mpq_canonicalize(q.v.re);
  mpq_canonicalize(q.v.im);
  return take(q);
}

// ---- files ----

bool save(const t_zintmp& x, FILE* f) { return save(x.re, f) && save(x.im, f); }
bool load(t_zintmp& x, FILE* f) { return load(x.re, f) && load(x.im, f); }
bool load(t_zintmp& x, t_zlk_filebuf& b) { return load(x.re, b) && load(x.im, b); }
bool save(const t_zratmp& x, FILE* f) { return save(x.re, f) && save(x.im, f); }
bool load(t_zratmp& x, FILE* f) { return load(x.re, f) && load(x.im, f); }
bool load(t_zratmp& x, t_zlk_filebuf& b) { return load(x.re, b) && load(x.im, b); }

int zintmp_savecoef(const coef* c, FILE* f) { return save(*zintmpof(*c), f); }
// One body for FILE and t_zlk_filebuf. A failed read leaves *c zero and returns 0; a record that
// reads as zero returns 0 as well.
template <class S>
int zintmp_loadfrom(coef* c, S& f) {
  t_zz z;
  if (!load(z.v, f)) {
    coef_setzero(*c);
    return 0;
  }
  *c = take(z);
  return c->flag != BH_ZERO;
}
int zintmp_loadcoef(coef* c, FILE* f) { return zintmp_loadfrom(c, f); }
int zratmp_savecoef(const coef* c, FILE* f) { return save(*zratmpof(*c), f); }
template <class S>
int zratmp_loadfrom(coef* c, S& f) {
  t_zq z;
  if (!load(z.v, f)) {
    coef_setzero(*c);
    return 0;
  }
  *c = take(z);
  return c->flag != BH_ZERO;
}
int zratmp_loadcoef(coef* c, FILE* f) { return zratmp_loadfrom(c, f); }

int zintmp_saveF(const coef* c, FILE* f, int nexp, int ncol, int* exps) {
  saveFcoef_exp(f, BH_ZINTMP, nexp, ncol, exps);
  return gmp_fprintf(f, "       %Zd       %Zd\n", zintmpof(*c)->re, zintmpof(*c)->im) > 0 && !ferror(f);
}
coef zintmp_loadF(FILE* f, int n, int* exps, int* status) {
  *status = loadFcoef_exp(f, n, exps);
  if (!*status) return coef_zero();
  t_zz z;
  *status = readparts(f, "%Zd %Zd", z.v.re, nullptr, z.v.im, nullptr, 2);
  return *status ? take(z) : coef_zero();
}
int zratmp_saveF(const coef* c, FILE* f, int nexp, int ncol, int* exps) {
  const t_zratmp* z = zratmpof(*c);
  saveFcoef_exp(f, BH_ZRATMP, nexp, ncol, exps);
  return gmp_fprintf(f, "       %Zd        %Zd        %Zd        %Zd\n", mpq_numref(z->re), mpq_denref(z->re),
                     mpq_numref(z->im), mpq_denref(z->im)) > 0;
}
// A zero denominator or a line that does not read gives the zero kind and status 0.
coef zratmp_loadF(FILE* f, int n, int* exps, int* status) {
  *status = loadFcoef_exp(f, n, exps);
  if (!*status) return coef_zero();
  t_zq z;
  *status = readparts(f, "       %Zd        %Zd        %Zd        %Zd\n", mpq_numref(z.v.re), mpq_denref(z.v.re),
                      mpq_numref(z.v.im), mpq_denref(z.v.im), 4) &&
            mpz_sgn(mpq_denref(z.v.re)) != 0 && mpz_sgn(mpq_denref(z.v.im)) != 0;
  // This has to come before the two calls below, which would divide by zero on a zero denominator.
  if (!*status) return coef_zero();
  mpq_canonicalize(z.v.re);
  mpq_canonicalize(z.v.im);
  return take(z);
}

// ---- tables ----

namespace {

// The entries both complex kinds share.
void register_common(int k) {
  // One set serves both kinds, because the entries either check the flag or read the value as a
  // fraction. Each init function calls this with its own k.
  t_coef_vtable* t = g_zlk_coef_vtable;
  t_coef_vtable& r = t[k];
  r.deletecoef = deleteentry;
  r.copycoef = copyentry;
  r.pleintocreu = copyentry;
  r.creutoplein = copyentry;
  r.coef2zdbl = coef2zdbl_entry;
  r.real = realentry;
  r.imag = imagentry;
  r.conj = conjentry;
  r.abs = absentry;
  r.arg = argentry;
  r.sqrt = sqrtentry;
  r.cos = viazdbl<&t_coef_vtable::cos>;
  r.sin = viazdbl<&t_coef_vtable::sin>;
  r.tan = viazdbl<&t_coef_vtable::tan>;
  r.acos = viazdbl<&t_coef_vtable::acos>;
  r.asin = viazdbl<&t_coef_vtable::asin>;
  r.atan = viazdbl<&t_coef_vtable::atan>;
  r.cosh = viazdbl<&t_coef_vtable::cosh>;
  r.sinh = viazdbl<&t_coef_vtable::sinh>;
  r.tanh = viazdbl<&t_coef_vtable::tanh>;
  r.acosh = viazdbl<&t_coef_vtable::acosh>;
  r.asinh = viazdbl<&t_coef_vtable::asinh>;
  r.atanh = viazdbl<&t_coef_vtable::atanh>;
  r.exp = viazdbl<&t_coef_vtable::exp>;
  r.log = viazdbl<&t_coef_vtable::log>;
  r.log10 = viazdbl<&t_coef_vtable::log10>;
  r.power_ui = power_ui_entry;
  r.power_real[BH_DBL] = power_real_dbl;
  r.foreach_cmtabanstat = statentry;
  r.aff_fact_coef = aff_fact;
  r.tex_out = tex_out;
  r.export_openmath = openmath;
  r.MLConcept_write = mlconcept;
  r.fortran_write = fortran_entry;
  r.c_write = c_entry;

  // Exact arithmetic with every exact kind, both ways.
  for (int o : {(int)BH_INTMP, (int)BH_RATMP, (int)BH_ZINTMP, (int)BH_ZRATMP}) {
    // Fills the cell in both orders, so the operands may come either way round; when o equals k
    // the same cell is simply written twice with the same entries.
    for (auto [x, y] : {std::pair<int, int>{k, o}, std::pair<int, int>{o, k}}) {
      t_coef_vtable& a = t[x];
      a.add[y] = gmpmixed::asbinary<exact<OP_ADD>>;
      a.mulnotr[y] = gmpmixed::asbinary<exact<OP_MUL>>;
      a.multr[y] = gmpmixed::astrunc<exact<OP_MUL>>;
      coef_vtable_init_numberpair(x, y);
      a.division[y] = exact<OP_DIV>;
      a.fmaccnotr.setrow(y, fmacc);
      a.fmacctr.setrow(y, fmacctr);
    }
  }
  gmpmixed::register_dbl_pairs<tozdbl>(k);

  // A complex number is neither zero, nor real, nor ordered.
  for (int o : {(int)BH_ZERO, 1, 4, 5, 6, 15, 16, (int)BH_INTMP, (int)BH_RATMP, (int)BH_ZINTMP, (int)BH_ZRATMP,
                (int)BH_DBL}) {
    if (o != BH_ZINTMP && o != BH_ZRATMP) {
      r.cmpeq[o] = egal_t_coef_default;
      t[o].cmpeq[k] = egal_t_coef_default;
    }
    if (o == BH_ZERO || o == BH_INTMP || o == BH_RATMP || o == BH_ZINTMP || o == BH_ZRATMP || o == BH_DBL) {
      for (t_coef_vtable* a : {&r, &t[o]}) {
        const int col = a == &r ? o : k;
        a->cmplt[col] = egal_t_coef_default;
        a->cmple[col] = egal_t_coef_default;
        a->cmpgt[col] = egal_t_coef_default;
        a->cmpge[col] = egal_t_coef_default;
      }
    }
  }
  // the two exact complex kinds compare as complex fractions
  r.cmpeq[BH_ZINTMP] = r.cmpeq[BH_ZRATMP] = egal_same;
  r.cmpeq[BH_ZDBL] = egal_zdbl;
  t[BH_ZDBL].cmpeq[k] = egal_zdbl;

  gmpcoef::register_modenum_conversions<convertcopy_zdbl, convertcopy_zrat, convertcopy_zintdbl, copyentry>(r);
}

}  // namespace

void coefzintmp_vtable_init() {
  const int k = BH_ZINTMP;
  coef_vtable_init_coefnum_cplx(k);
  // Made once: registering the kind again keeps the constants it handed out.
  static t_zintmp zero, one;
  // The initialiser of a static runs once, and the comma expression uses that to build both
  // constants. They must be static because register_head receives their addresses.
  [[maybe_unused]] static const bool made = (allocate(zero), allocate(one), mpz_set_ui(one.re, 1), true);
  gmpcoef::register_head(k, "ZINTMP", sizeof(t_zintmp), &zero, &one, BH_INTMP, BH_ZINTMP);
  g_zlk_coef_vtable[k].zint2coef = zintmp_zint2coef;
  g_zlk_coef_vtable[BH_INTMP].zint2coef = zintmp_zint2coef;
  g_zlk_coef_vtable[k].save = zintmp_savecoef;
  g_zlk_coef_vtable[k].chgcoef = coefnum_chgcoef_keep<0>;
  g_zlk_coef_vtable[k].load = zintmp_loadcoef;
  g_zlk_coef_vtable[k].loadbuf = zintmp_loadfrom<t_zlk_filebuf>;
  g_zlk_coef_vtable[k].saveF = zintmp_saveF;
  g_zlk_coef_vtable[k].loadF = zintmp_loadF;
  register_common(k);
}

void coefzratmp_vtable_init() {
  const int k = BH_ZRATMP;
  coef_vtable_init_coefnum_cplx(k);
  static t_zratmp zero, one;
  [[maybe_unused]] static const bool made = (allocate(zero), allocate(one), mpq_set_ui(one.re, 1, 1), true);
  gmpcoef::register_head(k, "ZRATMP", sizeof(t_zratmp), &zero, &one, BH_RATMP, BH_ZRATMP);
  t_coef_vtable* t = g_zlk_coef_vtable;
  t_coef_vtable& r = t[k];
  r.zint2coef = zintmp_zint2coef;
  r.numdencplx2coef = zratmp_numdencplx2coef;
  t[BH_INTMP].numdencplx2coef = zratmp_numdencplx2coef;
  r.isrational = isrational_entry;
  r.getnumer = getnumer_entry;
  r.getdenom = getdenom_entry;
  r.save = zratmp_savecoef;
  r.chgcoef = coefnum_chgcoef_keep<0>;
  r.load = zratmp_loadcoef;
  r.loadbuf = zratmp_loadfrom<t_zlk_filebuf>;
  r.saveF = zratmp_saveF;
  r.loadF = zratmp_loadF;
  register_common(k);
  // the exponent hook sits in the exponent's record: installed once both kinds exist
  g_exponentiation_next = t[BH_INTMP].exponentiation;
  // The previous entry is stored first; in the opposite order exponentiation would find itself
  // there and recurse without end.
  t[BH_INTMP].exponentiation = exponentiation;
  t[BH_ZRAT].convertmodenumcopy[NUMRATMP] = zrat_convertcopy_zratmp;
  t[BH_ZRAT].convertmodenum[NUMRATMP] = gmpcoef::convert_inplace<zrat_convertcopy_zratmp>;
}
