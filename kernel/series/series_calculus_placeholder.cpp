// Powers as far as series and constants need them, until the series calculus
// and the multiprecision functions bring the full ones; stand-ins for the
// calculus entries that the number kinds hold: a script reaches them, so each
// reports run-time error 473 naming itself.
#include "series/series_calculus.h"
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include "coef/coef_reptypes.h"
#include "coef/coefarithm.h"
#include "coef/coefcree.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "coef/coefvtable_default.h"
#include "numbers/compl.h"
#include "numbers/dblcoef.h"
#include "numbers/ratcoef.h"
#include "numbers/zratcoef.h"
#include "runtime/cctx.h"
#include "runtime/couple.h"
#include "runtime/zlk_error.h"
#include "runtime/zlk_placeholder.h"
#include "series/polplein.h"
#include "series/polynome.h"
#include "series/series_startup.h"
#include "coef/coef_cctxsettings.h"
#include "series/polypow_exact.h"

namespace {
// x^n by squaring; x is consumed. A small exact polynomial, untruncated,
// takes the power's recurrence instead, on the operand the first product
// would have seen (in the context's form and numbers)
coef power_by_squaring(coef x, unsigned int n) {
  t_cctx* ctx = t_cctx::getLocalCctx();
  // (the squarings start from the context's 1: only an exact 1 keeps the
  // numbers exact)
  if (n >= 2 && x.flag == BH_POLY && !coef_cctx_getTronc(ctx) && ctx->get1()->flag == BH_INTMP) {
    coef y = x;
    int keep = 1;
    mode_convert(ctx, &y, 0, 0, &keep);
    coef r;
    const bool done = zlk_polypow_exact(ctx, &r, y, n);
    if (!keep) annulcoef(&y);
    if (done) {
      annulcoef(&x);
      return r;
    }
  }
  coef r = copycoef(*ctx->get1());
  while (n) {
    if (n & 1) r = zlk_mulcoef(r, 0, x, 1);
    n >>= 1;
    if (n) {
      coef y = zlk_mulcoef(x, 1, x, 1);
      annulcoef(&x);
      x = y;
    }
  }
  annulcoef(&x);
  return r;
}

// A number raised to an integer n < 0: one over its power, so that the exact
// kinds stay exact and a zero base is the division by zero; base consumed.
coef inverse_power(coef base, unsigned int n) {
  coef p = power_by_squaring(base, n);
  return divcoef(copycoef(*t_cctx::getLocalCctx()->get1()), 0, p, 0);
}
// Lowest and highest exponent of any variable in c (0 and 0 for a number).
void exponent_range(const coef& c, int64_t& lo, int64_t& hi) {
  if (c.flag == BH_POLY) {
    for (const terme* t = coef2poly(c).getrootterm(); t; t = t->next) {
      lo = std::min<int64_t>(lo, t->deg);
      hi = std::max<int64_t>(hi, t->deg);
      exponent_range(t->c, lo, hi);
    }
  } else if (c.flag == BH_POLP) {
    const polplein& p = coef2polp(c);
    for (int d = p.degreemin; d <= p.degreemax; ++d) {
      const coef& x = *p.getcoef(d);
      if (zlk_iszero(x)) continue;
      lo = std::min<int64_t>(lo, d);
      hi = std::max<int64_t>(hi, d);
      exponent_range(x, lo, hi);
    }
  }
}

// Every exponent of x^n lies between n times x's extreme exponents: out of the
// 32-bit range the power is refused before any product is made.
bool power_exponents_fit(const coef& x, unsigned int n) {
  if (x.flag != BH_POLY && x.flag != BH_POLP) return true;
  int64_t lo = 0, hi = 0;
  exponent_range(x, lo, hi);
  if (lo * (int64_t)n >= INT32_MIN && hi * (int64_t)n <= INT32_MAX) return true;
  zlk_runerror(705);
  return false;
}
}  // namespace

// a to the power of the real number b; both are consumed. Non-negative integer
// powers are products; any other exponent reaches the base kind's own power.
ZLK_PLACEHOLDER coef exponentiation_c2_numreel(coef* a, coef* b) {
  t_cctx* ctx = t_cctx::getLocalCctx();
  const t_coef_vtable& rb = coef_rec(*b);
  const t_coef_vtable& ra = coef_rec(*a);
  const int ka = (unsigned char)a->flag, kb = (unsigned char)b->flag;
  const bool integer = rb.iscoefentier(ctx, b) != 0;
  const int64_t n = integer ? rb.coef2entier(b) : 0;
  const bool number = ka == BH_ZERO || (ra.idflag == IDF_CONSTANTE && ra.isrealorcplx(a));
  coef r;
  if (integer && n >= 0 && n <= 0x7fffffff) {
    if (power_exponents_fit(*a, (unsigned int)n)) {
      r = power_by_squaring(*a, (unsigned int)n);
    } else {
      annulcoef(a);
      r = coef_zero();
    }
  } else if (ka == BH_ZERO) {
    // zero to a negative power divides by zero; to a positive one it is zero
    if (coef2dbl(*b) < 0) zlk_runerror(302);
    r = coef_zero();
  } else if (ka == BH_RAT && kb == BH_RAT) {
    r = rat_pow_rat(coef2type<rationnel>(*a), coef2type<rationnel>(*b));
  } else if (ka == BH_ZRAT && kb == BH_RAT) {
    r = zrat_pow_rat(coef_ptr<zrat*>(*a), 0, coef2type<rationnel>(*b));
  } else if (ra.power_real[kb] != coefvtable_default_power_real) {
    r = ra.power_real[kb](a, 0, b);
  } else if (number && integer && n < 0 && n >= -0x7fffffff) {
    r = inverse_power(*a, (unsigned int)-n);
  } else if (ka == BH_ZRAT && kb == BH_DBL) {
    r = complcoef(zrat_pow_dbl(coef_ptr<zrat*>(*a), coef2type<double>(*b)));
    annulcoef(a);
  } else if (ka == BH_ZDBL && rb.isreal(b)) {
    r = complcoef(i_compl_powreel(coef2type<complexe>(*a), coef2dbl(*b)));
  } else if (number && ra.isreal(a)) {
    r = doublcoef(std::pow(coef2dbl(*a), coef2dbl(*b)));
    annulcoef(a);
  } else {
    zlk_runerror(208);
    annulcoef(a);
    r = coef_zero();
  }
  a->flag = BH_ZERO;
  annulcoef(b);
  return r;
}


// Like every exponentiation entry it consumes both operands.
ZLK_PLACEHOLDER coef exponentiation_c2_numcplx(coef* a, coef* b) {
  zlk_runerror(473, "exponentiation_c2_numcplx");
  annulcoef(a);
  annulcoef(b);
  return {};
}

#define NOT_YET(n) zlk_runerror(473, #n)

ZLK_PLACEHOLDER void coefnum_der_partielle_varang(coef*, t_variable*, t_variable*, coef*) { NOT_YET(coefnum_der_partielle_varang); }
ZLK_PLACEHOLDER coef integcoefnum_explivar(coef*, t_variable*, int) { NOT_YET(integcoefnum_explivar); return coef_zero(); }
ZLK_PLACEHOLDER void integcoef_varang_num(t_cctx*, coef*, coef*, int, t_variable*, t_variable*) { NOT_YET(integcoef_varang_num); }
ZLK_PLACEHOLDER coef splitser_coefnum(coef*, t_variable const*, t_variable const*) { NOT_YET(splitser_coefnum); return coef_zero(); }
ZLK_PLACEHOLDER coef angmul_an_coefnum(t_cctx*, coef*, int, t_variable const*, t_tableau*, t_variable const*, int) {
  NOT_YET(angmul_an_coefnum);
  return coef_zero();
}

ZLK_PLACEHOLDER coef angmul(t_cctx*, coef* c, int keep, t_variable*, t_idcommon*) {
  NOT_YET(angmul);
  if (!keep) annulcoef(c);
  return coef_zero();
}
ZLK_PLACEHOLDER void double_dep(t_variable*, t_variable*, coef multiplier, coef phase) {
  NOT_YET(double_dep);
  annulcoef(&multiplier);
  annulcoef(&phase);
}
ZLK_PLACEHOLDER coef coef_trigo(t_cctx*, t_idcommon*, t_idcommon*, t_variable*, const double*) {
  NOT_YET(coef_trigo);
  return coef_zero();
}
ZLK_PLACEHOLDER t_idcommon* evalcoef_tabnum(t_cctx*, coef* c, int owned, list_vartabnum*, int) {
  NOT_YET(evalcoef_tabnum);
  if (owned) annulcoef(c);
  return nullptr;
}
ZLK_PLACEHOLDER void intser(t_cctx*, t_serie*, t_variable*) { NOT_YET(intser); }

namespace {
// The complex power is every kind's until a kind brings its own.
void calculus_defaults(t_coef_vtable& r) { r.exponentiation = exponentiation_c2_numcplx; }
void calculus_numbercells(int a, t_coefnum_nature n) {
  t_coef_vtable& r = coef_kindrec(a);
  if (a != 0) {
    r.der_partielle_varang = coefnum_der_partielle_varang;
    r.integcoef_explivar = integcoefnum_explivar;
    r.splitser = splitser_coefnum;
  }
  r.angmul = angmul_an_coefnum;
  r.integ_varang = integcoef_varang_num;
  if (n == t_coefnum_nature::real) r.exponentiation = exponentiation_c2_numreel;
  if (n == t_coefnum_nature::complex) r.exponentiation = exponentiation_c2_numcplx;
}

// The conjugate of an angular variable is defined from the same angle by the
// calculus; a script that pairs one with its conjugate reaches this first.
void conjugate_definition(t_cctx* cctx, t_variable*, t_variable*) { zlk_runerror(cctx, 473, "double_dep"); }
}  // namespace

void series_calculus_placeholder_register() {
  coef_vtable_register_kindcells(
      {.kind = ZLK_COEF_NOKIND, .defaults = calculus_defaults, .number = calculus_numbercells});
  zlk_couple_setconjugate_definition(conjugate_definition);
}
