/*
 * Exact arithmetic on fractions of two 64-bit integers, which passes to double when a result no
 * longer fits. Operations return a coefficient because the result may be rational, double, complex
 * or zero. Some reduce by gcds and test against LLONG_MAX before multiplying; others accumulate in
 * a ratovf, which holds either a rational or a double, and convert it at the end. The code relies
 * on a normal form with a positive denominator and no common factor, and it returns a zero result
 * as the zero coefficient. The initialiser fills the rational record and also the slots of the
 * double and complex double records that take a rational operand.
 */
#include "numbers/machine/ratcoef.h"
#include "coef/clean.h"
#include "coef/bool_struct.h"
#include <climits>
#include <cmath>
#include <cstdlib>
// the typed functions of double and of the rationals, seen by the generic cells below
#include "numbers/machine/dbl_funcs.h"
#include "numbers/text/dblcoef_text.h"
#include "numbers/machine/rat_funcs.h"
#include "coef/coef_cctxsettings.h"
#include "coef/coefcree.h"
#include "coef/coefnum_fmacc.h"
#include "coef/coefnum_pairarith.h"
#include "coef/coefnum_register.h"
#include "coef/coefnum_shared.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "coef/coefvtable_default.h"
#include "numbers/machine/dblcoef.h"
#include "numbers/machine/zdbl_ops.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "coef/coefzero.h"
#include "runtime/system/system.h"


namespace {

// Refers into the coefficient without checking the flag, so c must be rational and must outlive
// the reference.
inline const rationnel& ratof(const coef& c) { return *reinterpret_cast<const rationnel*>(c.data); }
// Neither reduces nor fixes signs: the caller passes a reduced pair with d > 0. A zero numerator
// gives the zero coefficient, whatever d is.
inline coef ratcoef(long long n, long long d) {
  coef c = coef_zero();
  if (n == 0) return c;
  rationnel v{n, d};
  memcpy(c.data, &v, sizeof v);
  c.flag = BH_RAT;
  return c;
}

// The integer square root by the bit-pair method; rem receives s - root^2.
unsigned long long isqrt(unsigned long long s, unsigned long long& rem) {
  // Starts at 2^62, the highest power of four in 64 bits, and settles one bit of the root per
  // round. For s = 10 the first bit that fits is 4: s becomes 6 and root 4. Then bit is 1, 6 >= 5
  // holds, s becomes 1 and root 4/2 + 1 = 3, so the result is 3 with rem 1.
  unsigned long long root = 0, bit = 1ULL << 62;
  while (bit != 0) {
    if (s >= root + bit) {
      s -= root + bit;
      root = root / 2 + bit;
    } else {
      root /= 2;
    }
    bit /= 4;
  }
  rem = s;
  return root;
}

// Exact order of n1/d1 against n2/d2 (positive denominators): the sign of n1*d2 - n2*d1.
int ratcmp(const rationnel& x, const rationnel& y) {
  // Products of two 64-bit values fit in 128 bits, so the order is exact where a comparison
  // through double could call two close fractions equal.
  __int128 a = (__int128)x.num * y.den, b = (__int128)y.num * x.den;
  return a < b ? -1 : a > b ? 1 : 0;
}

}  // namespace

bool rat_normalise(long long& num, long long& den) {
  // LLONG_MIN is refused because its opposite does not fit in 64 bits, and the functions below
  // negate freely. On a refusal num and den keep their values, as the reduction works on copies.
  if (den == 0 || num == LLONG_MIN || den == LLONG_MIN) return false;
  int64_t n = num, d = den;
  if (!rat_canonical(n, d)) return false;
  num = n;
  den = d;
  if (num == 0) den = 1;
  return true;
}

void rat_init() {}

double* rat2quad(const rationnel& x) {
  double* p = static_cast<double*>(zlk_malloc(sizeof(double), "fballoc_alloc"));
  *p = rat2dbl(x);
  return p;
}

void vrat2vdbl(double* out, const rationnel* in, int n) {
  for (int i = n - 1; i >= 0; --i) out[i] = rat2dbl(in[i]);
}
void vrat2vdbl(double* out, const ratovf* in, int n) {
  for (int i = n - 1; i >= 0; --i) out[i] = ratovf2dbl(in[i]);
}

rationnel rat_neg(rationnel x) { return rationnel{-x.num, x.den}; }
rationnel rat_abs(rationnel x) { return rationnel{x.num < 0 ? -x.num : x.num, x.den}; }
// The sign moves to the new numerator to keep the denominator positive: -2/3 gives -3/2. x must
// not be zero.
rationnel rat_inv(rationnel x) { return x.num > 0 ? rationnel{x.den, x.num} : rationnel{-x.den, -x.num}; }
coef rat_angle(rationnel x) { return x.num < 0 ? doublcoef(gc_pi) : coef_zero(); }

// Floor: integer division cuts toward zero, so a negative non-integer needs one less. For -7/2 q
// is -3, -3*2 differs from -7, and the result is -4.
rationnel rat_pent(rationnel x) {
  long long q = x.num / x.den;
  if (x.num < 0 && x.den != 1 && q * x.den != x.num) --q;
  return rationnel{q, 1};
}

// Nearest integer, halves away from zero: for -5/2 q is -2 and r is -1, twice is 2 >= 2, so the
// result is -3. The doubling is unsigned because 2*|r| can exceed the signed range.
rationnel rat_nint(rationnel x) {
  long long q = x.num / x.den;
  long long r = x.num % x.den;
  unsigned long long twice = 2 * (unsigned long long)(r < 0 ? -r : r);
  if (twice >= (unsigned long long)x.den) q += x.num < 0 ? -1 : 1;
  return rationnel{q, 1};
}

// In normal form a fraction is a perfect square only if numerator and denominator both are, so
// each is tested alone: 9/4 gives the exact 3/2. A negative x takes the root of its magnitude as
// imaginary part.
coef rat_sqrt(rationnel x) {
  const bool positive = x.num > 0;
  const unsigned long long s = positive ? (unsigned long long)x.num : 0ULL - (unsigned long long)x.num;
  unsigned long long rem;
  const unsigned long long rn = isqrt(s, rem);
  if (rem != 0) {
    double v = std::sqrt(std::fabs(rat2dbl(x)));
    return positive ? doublcoef(v) : doublcomplcoef(0.0, v);
  }
  const unsigned long long rd = isqrt((unsigned long long)x.den, rem);
  if (rem != 0) {
    // The numerator's root is exact at this point, so only the denominator's is taken in floating
    // point: 9/2 gives 3/sqrt(2).
    double v = (double)rn / std::sqrt((double)x.den);
    return positive ? doublcoef(v) : doublcomplcoef(0.0, v);
  }
  if (positive) return ratcoef((long long)rn, (long long)rd);
  return coef_creenumdencplx_init(0, 1, (long long)rn, (long long)rd);
}

coef rat_div(rationnel x, rationnel y) {
  if (x.num == 0) return coef_zero();
  if (y.num == 0) return doublcoef(rat2dbl(x) / 0.0);  // the IEEE quotient, never an integer division by zero
  // Common factors are removed before multiplying, which keeps the products small and the result
  // already reduced. For (4/9)/(2/3), f = 2 and g = 3 give A = 2, B = 3, E = 1, C = 1, hence 2/3.
  // The sign of y goes into C, so that B*E stays positive.
  const long long f = gcd(llabs(x.num), llabs(y.num)), g = gcd(x.den, y.den);
  const long long A = x.num / f, B = x.den / g, E = llabs(y.num) / f;
  const long long C = y.num <= 0 ? -(y.den / g) : y.den / g;
  // The limits are checked by division, because the products themselves could overflow; if either
  // does not fit, the quotient is formed in double.
  if (LLONG_MAX / E < B || LLONG_MAX / llabs(C) < llabs(A))
    return doublcoef(((double)A * (double)C) / ((double)E * (double)B));
  return ratcoef(A * C, B * E);
}

coef rat_mul_ll(rationnel x, long long k) {
  if (k == 0 || x.num == 0) return coef_zero();
  // llabs has no representable result for LLONG_MIN, so this factor goes through double.
  if (k == LLONG_MIN) return doublcoef(rat2dbl(x) * (double)k);
  // Only k and the denominator can share a factor: 5/6 times 4 has g = 2, kk = 2, d = 3 and gives
  // 10/3.
  const long long g = gcd(x.den, llabs(k));
  const long long kk = k / g, d = x.den / g;
  if (LLONG_MAX / llabs(kk) < llabs(x.num)) return doublcoef((double)x.num * (double)kk / (double)d);
  return ratcoef(x.num * kk, d);
}

coef rat_div_ll(rationnel x, long long k) {
  if (x.num == 0) return coef_zero();
  if (k == 0) return doublcoef(rat2dbl(x) / 0.0);
  if (k == LLONG_MIN) return doublcoef(rat2dbl(x) / (double)k);
  // Only k and the numerator can share a factor; the sign of k moves to the numerator. 6/5 divided
  // by -4 has g = 2, m = 2, n = -3 and gives -3/10.
  const long long g = gcd(llabs(x.num), llabs(k));
  const long long m = llabs(k) / g;
  const long long n = (k <= 0 ? -x.num : x.num) / g;
  if (LLONG_MAX / m < x.den) return doublcoef((double)n / ((double)m * (double)x.den));
  return ratcoef(n, x.den * m);
}

// Computes x - trunc(x/y)*y, so the result has the sign of x, as with fmod. For -7/2 and 1 the
// quotient cut toward zero is -3, t is 3, and 3 - 7/2 gives -1/2. If the quotient or the sum has
// become a double, the remainder is taken anew by fmod from the original operands.
coef rat_mod(rationnel x, rationnel y) {
  ratovf q;
  div(q, toratovf(x), toratovf(y));
  if (ratovf_isdbl(q)) return doublcoef(std::fmod(rat2dbl(x), rat2dbl(y)));
  const long long t = -(q.num / q.den);
  // With |x| < |y|, x is its own remainder.
  if (t == 0) return ratcoef(x.num, x.den);
  ratovf r;
  mul(r, y, t);
  add(r, r, toratovf(x));
  if (ratovf_isdbl(r)) return doublcoef(std::fmod(rat2dbl(x), rat2dbl(y)));
  return move2coef(r);
}

coef rat_pow_int(rationnel x, int n) {
  // An exponent of 0 gives one for a zero base too.
  if (n == 0) return copycoef(coef_cctx_get1(nullptr));
  unsigned int e = (unsigned int)n;
  // Must precede the inversion below, which needs a non-zero numerator.
  if (n < 0 && x.num == 0) {
    zlk_runerror(302);
    return coef_zero();
  }
  if (n < 0) {
    x = rat_inv(x);
    // The magnitude is taken in unsigned arithmetic, so that n = -2147483648 gives 2147483648
    // without overflow.
    e = 0U - (unsigned int)n;
  }
  ratovf result{1, 1}, base = toratovf(x);
  // Binary powering: for e = 5 the result takes x, base becomes x^2 and then x^4, and the result
  // ends as x^5. The loop leaves before the next squaring, which nothing would use.
  for (;;) {
    if (e & 1) mul(result, result, base);
    e >>= 1;
    if (!e) break;
    mul(base, base, base);
  }
  return move2coef(result);
}

coef rat_pow_rat(rationnel x, rationnel r) {
  // A negative integer exponent stays exact by inverting the base: (2/3)^-2 becomes (3/2)^2 = 9/4.
  // The lower bound keeps -r.num within int. Apart from a base of one, the other cases go through
  // double.
  if (r.den == 1 && r.num >= -2147483646 && r.num < 0) {
    rationnel inv = x.num > 0 ? rationnel{x.den, x.num} : rationnel{-x.den, -x.num};
    return rat_pow_int(inv, (int)-r.num);
  }
  if (x.num == 1 && x.den == 1) return ratcoef(1, 1);
  coef b = doublcoef(rat2dbl(x)), e = doublcoef(rat2dbl(r));
  // A zero base comes back from doublcoef as the zero kind, so the power is looked up in that
  // kind's record.
  if (b.flag == BH_ZERO) return g_zlk_coef_vtable[BH_ZERO].power_real[e.flag](&b, 0, &e);
  return g_zlk_coef_vtable[BH_DBL].power_real[e.flag](&b, 0, &e);
}

bool cmplt(const rationnel& x, const rationnel& y) { return ratcmp(x, y) < 0; }
bool cmple(const rationnel& x, const rationnel& y) { return ratcmp(x, y) <= 0; }
bool cmpgt(const rationnel& x, const rationnel& y) { return ratcmp(x, y) > 0; }
bool cmpge(const rationnel& x, const rationnel& y) { return ratcmp(x, y) >= 0; }
bool cmplt(const ratovf& x, const ratovf& y) {
  // Exact only while both sides are still rational; once one has become a double, both are
  // compared as doubles.
  if (ratovf_israt(x) && ratovf_israt(y)) return ratcmp(ratovf_asrat(x), ratovf_asrat(y)) < 0;
  return ratovf2dbl(x) < ratovf2dbl(y);
}
bool cmpgt(const ratovf& x, const ratovf& y) { return cmplt(y, x); }

bool rat_isrational(const coef*) { return 1; }
bool rat_isentierlongcoef(const coef* c) { return ratof(*c).den == 1; }
// Returns the numerator alone, so it holds only after rat_isentierlongcoef has said yes: 7/2 would
// give 7.
long long rat_coef2ll(const coef* c) { return ratof(*c).num; }
coef rat_getnumer(const coef* c) { return ratcoef(ratof(*c).num, 1); }
coef rat_getdenom(const coef* c) { return ratcoef(ratof(*c).den, 1); }
void rat_statcoef(const coef* c, t_statcount* a, t_statcount* b, t_statcount* cc, t_statcount* d) {
  statcoef(ratof(*c), a, b, cc, d);
}
int rat_cmp_egal_1(const coef* c) { return ratof(*c).num == 1 && ratof(*c).den == 1; }
coef rat_argcoef(t_cctx*, coef* c, int keep) {
  coef r = rat_angle(ratof(*c));
  if (!keep) coef_setzero(*c);
  return r;
}

coef rat_power_real_dbl_coef(coef* base, int keep, const coef* exponent) {
  // The value is converted before the base is cleared, and the temporary is passed with keep 0.
  // The record is picked by the flag that b has after the conversion, not assumed to be the
  // double's.
  coef b = doublcoef(rat2dbl(ratof(*base)));
  if (!keep) coef_setzero(*base);
  return coef_rec(b).power_real[(unsigned char)exponent->flag](&b, 0, exponent);
}
coef dbl_power_real_rat_coef(coef* base, int keep, const coef* exponent) {
  coef e = doublcoef(rat2dbl(ratof(*exponent)));
  return coef_rec(*base).power_real[(unsigned char)e.flag](base, keep, &e);
}

// dest += a*b on the rational kind, exact until a step overflows.
static void rat_fmaccnotr(t_cctx*, coef* dest, coef& a, int ka, coef& b, int kb, int) {
  // Reads dest as a rational without testing its flag, which is why it is entered below for a
  // rational destination only. The operands are read before those not kept are cleared. 1/2 +
  // (1/3)*(3/4) leaves 3/4 in dest.
  ratovf acc = toratovf(ratof(*dest));
  fminc(acc, ratof(a), ratof(b));
  if (!ka) coef_setzero(a);
  if (!kb) coef_setzero(b);
  *dest = move2coef(acc);
}
static void rat_fmacctr(t_cctx* ctx, coef* dest, coef& a, int ka, coef& b, int kb, const t_troncworkstack*,
                        int par) {
  // A plain number has no terms to cut, so the truncation stack is ignored.
  rat_fmaccnotr(ctx, dest, a, ka, b, kb, par);
}

static void rat_fortran_write(FILE* f, const coef* c) { fortran_write(f, ratof(*c)); }
static void rat_c_write(FILE* f, const coef* c) { c_write(f, ratof(*c)); }

// Integer powers go through the overflow-checked product.
static coef rat_power_ui(t_cctx*, coef* x, int, unsigned int n) { return rat_pow_int(coef2type<rationnel>(*x), (int)n); }

void coefrat_vtable_init() {
  const int k = BH_RAT;
  coef_vtable_init_coefnum_reel(k);
  t_coef_vtable* t = g_zlk_coef_vtable;
  t_coef_vtable& r = t[k];
  r.name = "RATIONNEL";
  r.clean_eps = r.clean_rateps = clean_eps_rat;
  r.egal_other = egal_other_rat;
  r.heldzero = heldzero_rat;

  // Static because the tables keep their addresses after this function returns. Zero is 0/1, which
  // keeps the denominator positive.
  static const rationnel zero{0, 1}, one{1, 1};
  g_BHSize[k] = sizeof(rationnel);
  g_BHZero[k] = &zero;
  gc_BHUn[k] = &one;
  gc_BHReel[k] = BH_RAT;
  gc_BHCplx[k] = BH_ZRAT;
  r.Hcoef_stat = stat_hcoef;

  // Two rationals use ratovf as the third type, which can hold an overflowed result as a double;
  // the mixed pairs below use double or complexe.
  r.add[k] = add_coefnum<rationnel, rationnel, ratovf>;
  r.mulnotr[k] = mul_coefnum<rationnel, rationnel, ratovf>;
  r.multr[k] = multr_coefnum<rationnel, rationnel, ratovf>;
  r.division[k] = div_coefnum<rationnel, rationnel, ratovf>;

  r.add[BH_DBL] = add_coefnum<rationnel, double, double>;
  r.mulnotr[BH_DBL] = mul_coefnum<rationnel, double, double>;
  r.multr[BH_DBL] = multr_coefnum<rationnel, double, double>;
  coef_vtable_init_numberpair(k, BH_DBL);
  r.division[BH_DBL] = div_coefnum<rationnel, double, double>;
  r.add[BH_ZDBL] = add_coefnum<rationnel, complexe, complexe>;
  r.mulnotr[BH_ZDBL] = mul_coefnum<rationnel, complexe, complexe>;
  r.multr[BH_ZDBL] = multr_coefnum<rationnel, complexe, complexe>;
  coef_vtable_init_numberpair(k, BH_ZDBL);
  r.division[BH_ZDBL] = div_coefnum<rationnel, complexe, complexe>;
  // The double and complex double records get their slots for a rational second operand from here,
  // so both operand orders of each mixed pair are set up in this one place.
  t_coef_vtable& d = t[BH_DBL];
  d.add[k] = add_coefnum<double, rationnel, double>;
  d.mulnotr[k] = mul_coefnum<double, rationnel, double>;
  d.multr[k] = multr_coefnum<double, rationnel, double>;
  coef_vtable_init_numberpair(BH_DBL, k);
  d.division[k] = div_coefnum<double, rationnel, double>;
  t_coef_vtable& z = t[BH_ZDBL];
  z.add[k] = add_coefnum<complexe, rationnel, complexe>;
  z.mulnotr[k] = mul_coefnum<complexe, rationnel, complexe>;
  z.multr[k] = multr_coefnum<complexe, rationnel, complexe>;
  coef_vtable_init_numberpair(BH_ZDBL, k);
  z.division[k] = div_coefnum<complexe, rationnel, complexe>;

  r.isrational = rat_isrational;
  r.getnumer = rat_getnumer;
  r.getdenom = rat_getdenom;
  r.export_msgfmt = ratcoef_export_msgfmt;
  r.coef2str = rat_coef2str;
  r.coef2strfmt = rat_coef2strfmt;
  // Pi has no exact fraction, so the double's entry serves.
  r.pi2coef = dblcoef_pi2coef;
  r.deletecoef = zero_deletecoef;
  r.isentierlong = rat_isentierlongcoef;
  r.coef2ll = rat_coef2ll;
  r.foreach_cmtabanstat = rat_statcoef;
  r.cmp_egal_1 = rat_cmp_egal_1;
  r.MLConcept_write = rat_MLConcept_write;
  r.arg = rat_argcoef;
  r.save = rat_savecoef;
  r.chgcoef = coefnum_chgcoef_keep<sizeof(rationnel)>;
  r.load = rat_loadcoef;
  r.saveF = rat_saveF;
  r.loadF = rat_loadF;
  r.c_write = rat_c_write;
  r.fortran_write = rat_fortran_write;
  r.power_real[BH_DBL] = rat_power_real_dbl_coef;
  d.power_real[k] = dbl_power_real_rat_coef;
  r.aff_fact_coef = rat_aff_fact_coef;

  // Gives every destination kind a general entry. The calls after the loop set some of the same
  // slots again for destinations that have a more direct routine, so they must stay after it.
  for (int dk = 0; dk < ZLK_COEF_NKIND; ++dk) {
    r.fmaccnotr.set(k, dk, fmaccnotr_coefnum2coef<rationnel, rationnel, ratovf>);
    r.fmacctr.set(k, dk, fmacctr_coefnum2coef<rationnel, rationnel, ratovf>);
    r.fmaccnotr.set(BH_DBL, dk, fmaccnotr_coefnum2coef<rationnel, double, double>);
    r.fmaccnotr.set(BH_ZDBL, dk, fmaccnotr_coefnum2coef<rationnel, complexe, complexe>);
    d.fmaccnotr.set(k, dk, fmaccnotr_coefnum2coef<double, rationnel, double>);
    z.fmaccnotr.set(k, dk, fmaccnotr_coefnum2coef<complexe, rationnel, complexe>);
  }
  r.fmaccnotr.set(k, k, rat_fmaccnotr);
  r.fmacctr.set(k, k, rat_fmacctr);
  // A zero destination has no rational to read, so it needs its own routine instead of
  // rat_fmaccnotr.
  r.fmaccnotr.set(k, BH_ZERO, fmaccnotr_coefnum0<rationnel, rationnel, ratovf>);
  r.fmacctr.set(k, BH_ZERO, fmacctr_coefnum0<rationnel, rationnel, ratovf>);
  d.fmaccnotr.set(k, BH_DBL, fmaccnotr_coefnum<double, rationnel, double>);
  d.fmacctr.set(k, BH_DBL, fmacctr_coefnum<double, rationnel, double>);
  r.fmaccnotr.set(BH_DBL, BH_DBL, fmaccnotr_coefnum<rationnel, double, double>);
  r.fmacctr.set(BH_DBL, BH_DBL, fmacctr_coefnum<rationnel, double, double>);
  z.fmaccnotr.set(k, BH_ZDBL, fmaccnotr_coefnum<complexe, rationnel, complexe>);
  z.fmacctr.set(k, BH_ZDBL, fmacctr_coefnum<complexe, rationnel, complexe>);
  r.fmaccnotr.set(BH_ZDBL, BH_ZDBL, fmaccnotr_coefnum<rationnel, complexe, complexe>);
  r.fmacctr.set(BH_ZDBL, BH_ZDBL, fmacctr_coefnum<rationnel, complexe, complexe>);

  // functions through double, copies, writers and comparisons last: two
  // rationals compare exactly, a rational and a double through the double
  coef_vtable_init_stdfunc<rationnel, double>(k);
  coef_vtable_init_stdfunc_reel_reel<rationnel, double>(k, BH_DBL);
  coef_vtable_init_stdfunc_reel_to_reel<rationnel, double>(k);
  // after the shared entries: integer powers through the overflow-checked product
  r.power_ui = rat_power_ui;
}
