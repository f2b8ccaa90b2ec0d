#include "numbers/common/coef_funcmath.h"
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <random>
#include <gmp.h>
#include <sys/random.h>
#include "coef/clean.h"
#include "coef/coef_cctxsettings.h"
#include "coef/coef_reptypes.h"
#include "coef/coefarithm.h"
#include "coef/coefcree.h"
#include "coef/coefutil.h"
#include "coef/coefvalue.h"
#include "coef/coefvtable.h"
#include "numbers/intlib/bias.h"
#include "numbers/mpfr/fpmpcoef.h"
#include "numbers/complex/intcomplcoef.h"
#include "numbers/intervals/intdblcoef.h"
#include "numbers/mp/intmpcoef.h"
#include "numbers/intervals/intquadcoef.h"
#include "numbers/machine/quadcoef.h"
#include "numbers/machine/ratcoef.h"
#include "numbers/common/ratovf.h"
#include "numbers/complex/zquadcoef.h"
#include "numbers/complex/zratcoef.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"

namespace {

typedef coef (*t_entry1)(t_cctx*, coef*, int);
typedef coef (*t_coef_vtable::*t_slot1)(t_cctx*, coef*, int);

t_eModeNum curmode() { return t_cctx::modenumof(nullptr); }
void release(coef& c, int handover) {
  if (handover) annulcoef(&c);
}
double qv(const coef& c) { return *coef_ptr<double*>(c); }
const t_dbiasinterval& iv(const coef& c) { return *coef_ptr<t_dbiasinterval*>(c); }

// A kind's entry applied to the zero value of its own type (a coefficient that
// borrows the kind's block zero and is never freed).
coef atzero(int kind, t_slot1 slot, t_cctx* ctx) {
  coef z = coef_zero();
  coef_ptr<const void*>(z) = g_BHZero[kind];
  z.flag = (eBHTypeCoef)kind;
  return (coef_kindrec(kind).*slot)(ctx, &z, 1);
}

// f(0) as a number of the current numeric mode.
coef zerovalue(t_cctx* ctx, double (*f)(double), t_slot1 slot, const char* who) {
  switch (curmode()) {
    case NUMDBL:
    case NUMRAT:
    case NUMRATMP: return doublcoef(f(0.0));
    case NUMQUAD: return quadstack2coef(f(0.0));
    case NUMFPMP:
      if (!coef_kind_isbuilt(BH_FPMP)) break;
      return atzero(BH_FPMP, slot, ctx);
    case NUMDBLINT:
      if (!coef_kind_isbuilt(BH_INTDBL)) break;
      return atzero(BH_INTDBL, slot, ctx);
    case NUMQUADINT:
      if (!coef_kind_isbuilt(BH_INTQUAD)) break;
      return atzero(BH_INTQUAD, slot, ctx);
    default: break;
  }
  // the modular mode has no such value
  zlk_runerror(473, who);
  return coef_zero();
}

enum e_arc { NOTARC, ARC };

template <double (*F)(double), t_slot1 SLOT, e_arc A>
coef usual(t_cctx* ctx, coef x, int h) {
  if (x.flag == BH_ZERO) return zerovalue(ctx, F, SLOT, "COEF_ZERO_FUNCMATHUSUEL_1");
  if (A == ARC && x.flag == BH_RAT) return doublcoef(F(rat2dbl(coef2type<rationnel>(x))));
  const t_coef_vtable& r = coef_rec(x);
  // a Fourier block takes the function through its samples, a series its
  // logarithm within the truncation
  if (x.flag == BH_FOURIER) return (r.*SLOT)(ctx, &x, !h);
  if (SLOT == &t_coef_vtable::log && (x.flag == BH_POLY || x.flag == BH_POLP)) return (r.*SLOT)(ctx, &x, !h);
  if (!r.isrealorcplx(&x)) {
    zlk_runerror(135);
    release(x, h);
    return coef_zero();
  }
  if (A == ARC && r.iscplx(&x)) {
    zlk_runerror(134);
    release(x, h);
    return coef_zero();
  }
  return (r.*SLOT)(ctx, &x, !h);
}

double zlk_sign(double v) { return v == 0 ? v : std::copysign(1.0, v); }

}  // namespace

coef coef_tan(t_cctx* c, coef x, int h) { return usual<::tan, &t_coef_vtable::tan, NOTARC>(c, x, h); }
coef coef_acos(t_cctx* c, coef x, int h) { return usual<::acos, &t_coef_vtable::acos, ARC>(c, x, h); }
coef coef_asin(t_cctx* c, coef x, int h) { return usual<::asin, &t_coef_vtable::asin, ARC>(c, x, h); }
coef coef_atan(t_cctx* c, coef x, int h) { return usual<::atan, &t_coef_vtable::atan, ARC>(c, x, h); }
coef coef_cosh(t_cctx* c, coef x, int h) { return usual<::cosh, &t_coef_vtable::cosh, NOTARC>(c, x, h); }
coef coef_sinh(t_cctx* c, coef x, int h) { return usual<::sinh, &t_coef_vtable::sinh, NOTARC>(c, x, h); }
coef coef_tanh(t_cctx* c, coef x, int h) { return usual<::tanh, &t_coef_vtable::tanh, NOTARC>(c, x, h); }
coef coef_log(t_cctx* c, coef x, int h) { return usual<::log, &t_coef_vtable::log, NOTARC>(c, x, h); }
coef coef_log10(t_cctx* c, coef x, int h) { return usual<::log10, &t_coef_vtable::log10, NOTARC>(c, x, h); }

// ---------------------------------------------------------------- square root

coef coef_sqrt(t_cctx* ctx, coef x, int h) {
  switch (x.flag) {
    case BH_DBL: {
      const double v = coef2type<double>(x);
      if (v >= 0) return doublcoef(std::sqrt(v));
      return doublcomplcoef(0.0, std::sqrt(-v));
    }
    case BH_RAT: return rat_sqrt(coef2type<rationnel>(x));
    case BH_ZRAT: return zrat_sqrt(ctx, coef_ptr<zrat*>(x), !h);
    case BH_QUAD: {
      const double v = qv(x);
      release(x, h);
      if (v >= 0) return quadstack2coef(std::sqrt(v));
      return zquadstack2coef(zquad{0.0, std::sqrt(-v)});
    }
    case BH_INTDBL: {
      t_dbiasinterval* p = intdbl_cree(0, 0);
      dBiasSqrt(p, &iv(x));
      release(x, h);
      if (std::isnan(p->inf)) {
        // below zero: no real interval holds the root
        zlk_runerror(135);
        intdbl_delete(p);
        return coef_zero();
      }
      return intdbl2coef(p);
    }
    case BH_HOMOG:
    case BH_HDAL:
    case BH_ZINTDBL:
    case BH_ZINTQUAD:
    case BH_DIVISOR:
    case BH_FOURIER: {
      // the power one half of the mode, cleaned
      coef base = h ? x : copycoef(x);
      coef half = coef_creenumden_init(1, 2);
      coef r = coef_rec(half).exponentiation(&base, &half);
      return clean_coef(ctx, r);
    }
    default: return coef_rec(x).sqrt(ctx, &x, !h);
  }
}

// ---------------------------------------------------------------- atan2

namespace {
bool isdblish(int k) { return k == BH_ZERO || k == BH_DBL || k == BH_RAT; }
double dblish(const coef& c) {
  if (c.flag == BH_ZERO) return 0.0;
  if (c.flag == BH_RAT) return rat2dbl(coef2type<rationnel>(c));
  return coef2type<double>(c);
}
}  // namespace

coef coef_atan2(coef y, int hy, coef x, int hx) {
  const int ky = (unsigned char)y.flag, kx = (unsigned char)x.flag;
  if (ky == BH_ZERO && kx == BH_ZERO) {
    coef a = coef_creenum_init(0), b = coef_creenum_init(0);
    if (a.flag == BH_ZERO || b.flag == BH_ZERO) {
      annulcoef(&a);
      annulcoef(&b);
      return coef_zero();
    }
    return coef_atan2(a, 1, b, 1);
  }
  coef r;
  if (isdblish(ky) && isdblish(kx)) {
    r = doublcoef(std::atan2(dblish(y), dblish(x)));
  } else if ((ky == BH_QUAD || ky == BH_ZERO) && (kx == BH_QUAD || kx == BH_ZERO)) {
    r = quadstack2coef(std::atan2(ky == BH_ZERO ? 0.0 : qv(y), kx == BH_ZERO ? 0.0 : qv(x)));
  } else if ((ky == BH_INTDBL || ky == BH_ZERO) && (kx == BH_INTDBL || kx == BH_ZERO)) {
    const t_dbiasinterval zero{0, 0};
    t_dbiasinterval* p = intdbl_cree(0, 0);
    dBiasArcTan2(p, ky == BH_ZERO ? &zero : &iv(y), kx == BH_ZERO ? &zero : &iv(x));
    r = intdbl2coef(p);
  } else if (ky == BH_INTDBL || ky == BH_INTQUAD || kx == BH_INTDBL || kx == BH_INTQUAD) {
    // an interval with a number of another kind has no common enclosure here
    zlk_runerror(473, "coef_atan2");
    r = coef_zero();
  } else {
    return coef_kindrec(ky).atan2[kx](&y, !hy, &x, !hx);
  }
  release(y, hy);
  release(x, hx);
  return r;
}

// ---------------------------------------------------------------- parts

coef coef_abs(t_cctx* ctx, coef x, int h) {
  switch (x.flag) {
    case BH_ZERO: return coef_zero();
    case BH_DBL: return doublcoef(std::fabs(coef2type<double>(x)));
    case BH_ZDBL: return doublcoef(std::hypot(coef2type<complexe>(x).re, coef2type<complexe>(x).im));
    case BH_ZQUAD: return quad2coef(zquad_module(coef_ptr<zquad*>(x), !h));
    case BH_INTDBL: {
      t_dbiasinterval* p = intdbl_cree(0, 0);
      dBiasIAbs(p, &iv(x));
      release(x, h);
      return intdbl2coef(p);
    }
    case BH_ZINTDBL: {
      t_dbiasinterval* p = intdbl_cree(0, 0);
      dCBiasIAbs(p, coef_ptr<t_dcbiasinterval*>(x));
      release(x, h);
      return intdbl2coef(p);
    }
    default: return coef_rec(x).abs(ctx, &x, !h);
  }
}

coef coef_angle(t_cctx* ctx, coef x, int h) {
  if (x.flag == BH_ZERO) return coef_zero();
  return coef_rec(x).arg(ctx, &x, !h);
}

coef coef_conj(t_cctx* ctx, coef x, int h) {
  switch (x.flag) {
    case BH_ZQUAD: {
      const zquad z = *coef_ptr<zquad*>(x);
      release(x, h);
      return zquadstack2coef(zquad{z.re, -z.im});
    }
    default: return donne_conjugue(ctx, x, !h);
  }
}

void conj(coef& dst, const coef& src) { dst = donne_conjugue(t_cctx::getLocalCctx(), src, 0); }

coef coef_real(t_cctx* ctx, coef x, int h) {
  coef r;
  switch (x.flag) {
    case BH_ZERO: return coef_zero();
    case BH_ZDBL: return doublcoef(coef2type<complexe>(x).re);
    case BH_ZRAT: {
      const rationnel re = coef_ptr<zrat*>(x)->re;
      release(x, h);
      if (re.num == 0) return coef_zero();
      r = coef_zero();
      coef2type<rationnel>(r) = re;
      r.flag = BH_RAT;
      return r;
    }
    case BH_ZQUAD: {
      const double re = coef_ptr<zquad*>(x)->re;
      release(x, h);
      return quadstack2coef(re);
    }
    default: return coef_rec(x).real(ctx, &x, !h);
  }
}

coef coef_imag(t_cctx* ctx, coef x, int h) {
  coef r;
  switch (x.flag) {
    case BH_ZDBL: return doublcoef(coef2type<complexe>(x).im);
    case BH_ZRAT: {
      const rationnel im = coef_ptr<zrat*>(x)->im;
      release(x, h);
      r = coef_zero();
      coef2type<rationnel>(r) = im;
      r.flag = BH_RAT;
      return r;
    }
    case BH_ZQUAD: {
      const double im = coef_ptr<zquad*>(x)->im;
      release(x, h);
      return quadstack2coef(im);
    }
    case BH_INTQUAD: release(x, h); return coef_zero();
    default: return coef_rec(x).imag(ctx, &x, !h);
  }
}

namespace {
// The point interval at one end of each part; [0, 0] becomes the zero kind.
template <bool INF>
coef bound(coef x, int h) {
  switch (x.flag) {
    case BH_INTDBL: {
      const t_dbiasinterval v = iv(x);
      release(x, h);
      const double b = INF ? v.inf : v.sup;
      return intdbl2coef(intdbl_cree(b, b));
    }
    case BH_INTQUAD: {
      const t_ldbiasinterval v = *coef_ptr<t_ldbiasinterval*>(x);
      release(x, h);
      const double b = INF ? v.inf : v.sup;
      return intquad2coef(intquad_cree(&b, &b));
    }
    case BH_ZINTDBL: {
      const t_dcbiasinterval v = *coef_ptr<t_dcbiasinterval*>(x);
      release(x, h);
      const double re = INF ? v.re.inf : v.re.sup, im = INF ? v.im.inf : v.im.sup;
      return zintdbl2coef(zintdbl_cree_infsup(re, im, re, im));
    }
    case BH_ZINTQUAD: {
      const t_ldcbiasinterval v = *coef_ptr<t_ldcbiasinterval*>(x);
      release(x, h);
      const double re = INF ? v.re.inf : v.re.sup, im = INF ? v.im.inf : v.im.sup;
      return zintquad2coef(zintquad_cree_infsup(&re, &im, &re, &im));
    }
    // a real number is its own bound
    case BH_ZERO:
    case BH_DBL:
    case BH_RAT:
    case BH_QUAD:
    case BH_RATMP:
    case BH_FPMP:
    case BH_INTMP: return h ? x : copycoef(x);
    default: return INF ? coef_rec(x).inf(&x, !h) : coef_rec(x).sup(&x, !h);
  }
}
}  // namespace

coef coef_inf(coef x, int h) { return bound<true>(x, h); }
coef coef_sup(coef x, int h) { return bound<false>(x, h); }
coef coef_numer(coef x, int h) {
  coef r = coef_rec(x).getnumer(&x);
  release(x, h);
  return r;
}
coef coef_denom(coef x, int h) {
  coef r = coef_rec(x).getdenom(&x);
  release(x, h);
  return r;
}

// ---------------------------------------------------------------- special functions

namespace {

// f at a bound x, rounded to nearest by the library, moved one step outward to
// cover its error; f(0) and the limits at infinity are exact.
double down(double (*f)(double), double x) {
  const double v = f(x);
  return x == 0 || std::isinf(x) ? v : std::nextafter(v, -INFINITY);
}
double up(double (*f)(double), double x) {
  const double v = f(x);
  return x == 0 || std::isinf(x) ? v : std::nextafter(v, INFINITY);
}

enum e_special { ERF, ERFC, SIGN };

template <e_special S>
double special(double v) {
  return S == ERF ? std::erf(v) : S == ERFC ? std::erfc(v) : zlk_sign(v);
}

template <e_special S, t_slot1 SLOT>
coef specialcoef(t_cctx* ctx, coef x, int h) {
  switch (x.flag) {
    case BH_ZERO:
      if (S != ERFC && curmode() == NUMDBLINT) return coef_zero();
      if (curmode() == NUMDBLINT) return intdbl2coef(intdbl_cree(1, 1));
      return zerovalue(ctx, special<S>, SLOT, "COEF_ZERO_FUNCMATHUSUEL_3");
    case BH_DBL: return doublcoef(special<S>(coef2type<double>(x)));
    case BH_RAT: return doublcoef(special<S>(rat2dbl(coef2type<rationnel>(x))));
    case BH_QUAD: {
      const double v = qv(x);
      release(x, h);
      return quadstack2coef(special<S>(v));
    }
    case BH_INTDBL: {
      // monotonic functions: the images of the bounds enclose the image
      const t_dbiasinterval v = iv(x);
      release(x, h);
      if (S == SIGN) return intdbl2coef(intdbl_cree(zlk_sign(v.inf), zlk_sign(v.sup)));
      if (S == ERF) return intdbl2coef(intdbl_cree(down(::erf, v.inf), up(::erf, v.sup)));
      return intdbl2coef(intdbl_cree(down(::erfc, v.sup), up(::erfc, v.inf)));
    }
    default: return (coef_rec(x).*SLOT)(ctx, &x, !h);
  }
}

template <bool FLOOR, t_slot1 SLOT>
coef integerpart(t_cctx* ctx, coef x, int h) {
  switch (x.flag) {
    case BH_ZERO: return coef_zero();
    case BH_DBL: {
      const double v = coef2type<double>(x);
      coef y = doublcoef(FLOOR ? std::floor(v) : std::rint(v));
      if (y.flag == BH_ZERO || !iscoefentier(ctx, &y)) return y;
      const int64_t n = coef2entier(&y);
      if (curmode() == NUMRAT) {
        coef r = coef_zero();
        coef2type<rationnel>(r) = rationnel{n, 1};
        r.flag = BH_RAT;
        return r;
      }
      if (curmode() == NUMRATMP && coef_kind_isbuilt(BH_INTMP)) return intmp_ll2coef(n);
      return y;
    }
    case BH_RAT: {
      const rationnel v = FLOOR ? rat_pent(coef2type<rationnel>(x)) : rat_nint(coef2type<rationnel>(x));
      if (v.num == 0) return coef_zero();
      coef r = coef_zero();
      coef2type<rationnel>(r) = v;
      r.flag = BH_RAT;
      return r;
    }
    case BH_QUAD: {
      const double v = qv(x);
      release(x, h);
      return quadstack2coef(FLOOR ? std::floor(v) : std::rint(v));
    }
    case BH_INTDBL: {
      t_dbiasinterval* p = intdbl_cree(0, 0);
      if (FLOOR)
        dBiasInt(p, &iv(x));
      else
        dBiasRint(p, &iv(x));
      release(x, h);
      return intdbl2coef(p);
    }
    default: return (coef_rec(x).*SLOT)(ctx, &x, !h);
  }
}

}  // namespace

coef coef_erf(t_cctx* c, coef x, int h) { return specialcoef<ERF, &t_coef_vtable::erf>(c, x, h); }
coef coef_erfc(t_cctx* c, coef x, int h) { return specialcoef<ERFC, &t_coef_vtable::erfc>(c, x, h); }
coef coef_sign(t_cctx* c, coef x, int h) { return specialcoef<SIGN, &t_coef_vtable::sign>(c, x, h); }
coef coef_pent(t_cctx* c, coef x, int h) { return integerpart<true, &t_coef_vtable::pent>(c, x, h); }
coef coef_nint(t_cctx* c, coef x, int h) { return integerpart<false, &t_coef_vtable::nint>(c, x, h); }

// ---------------------------------------------------------------- remainder

coef coef_mod(coef a, int ha, coef b, int hb) {
  const int ka = (unsigned char)a.flag, kb = (unsigned char)b.flag;
  coef r;
  if (kb == BH_ZERO) {
    // a remainder divides: a zero divisor fails as the division does, 0 included
    zlk_runerror(302);
    r = coef_zero();
  } else if (ka == BH_ZERO) {
    r = coef_zero();
  } else if ((ka == BH_DBL && isdblish(kb)) || (ka == BH_RAT && (kb == BH_DBL || kb == BH_ZERO))) {
    r = doublcoef(std::fmod(dblish(a), dblish(b)));
  } else if (ka == BH_RAT && kb == BH_RAT) {
    r = rat_mod(coef2type<rationnel>(a), coef2type<rationnel>(b));
  } else if (ka == BH_QUAD && (kb == BH_QUAD || kb == BH_ZERO)) {
    r = quadstack2coef(std::fmod(qv(a), kb == BH_ZERO ? 0.0 : qv(b)));
  } else if (ka == BH_RAT || ka == BH_QUAD || ka == BH_INTDBL || ka == BH_INTQUAD) {
    // no remainder of these kinds with the other one
    zlk_runerror(473, "mod");
    r = coef_zero();
  } else {
    return coef_kindrec(ka).mod[kb](&a, !ha, &b, !hb);
  }
  release(a, ha);
  release(b, hb);
  return r;
}

// ---------------------------------------------------------------- factorial

namespace {
// log2(n!), within a few parts in a million.
double log2fac(long n) { return n < 2 ? 0 : std::lgamma((double)n + 1) / std::log(2.0); }

bool isinfinitedbl(const coef& c) { return c.flag == BH_DBL && std::isinf(coef2type<double>(c)); }
}  // namespace

// The product grows one factor at a time; once it is the mode's overflow value
// (an infinity, or an interval from the largest double to infinity) no further
// factor changes it, so the rest of a huge n is not multiplied through.
coef coef_fac(t_cctx* ctx, long n) {
  if (!ctx) ctx = t_cctx::getLocalCctx();
  const t_eModeNum m = t_cctx::modenumof(ctx);
  switch (m) {
    case NUMDBL:
    case NUMQUAD: {
      double x = 1;
      for (long i = 2; i <= n && !std::isinf(x); ++i) x *= (double)i;
      return m == NUMDBL ? doublcoef(x) : quadstack2coef(x);
    }
    case NUMDBLINT: {
      t_dbiasinterval* x = intdbl_cree(1, 1);
      for (double k = 2.0; k <= (double)n && !(x->inf >= DBL_MAX && std::isinf(x->sup)); k += 1.0)
        dBiasMulRI(x, &k, x);
      return intdbl2coef(x);
    }
    case NUMFPMP:
      // past the largest exponent of the multiprecision reals the product is
      // their infinity
      if (coef_kind_isbuilt(BH_FPMP) && log2fac(n) > (double)mpfr_get_emax() + 1) return fpmp_dbl2coef(INFINITY);
      [[fallthrough]];
    case NUMRAT:
    case NUMRATMP: {
      // the product so far owned: memory refused (error 436) leaves nothing
      t_coef_owned r(coef_creenumlong_init(ctx, 1));
      if (r.get().flag == BH_INTMP) {
        // exact: the digits of n! must fit in memory, beside the factors whose
        // product makes them and the work of that product
        const double bytes = log2fac(n) / 8;
        if (bytes >= 0x1p60 || !zlk_fitsinmemory(3 * (unsigned long long)bytes)) {
          zlk_runerror(375, bytes >= 0x1p62 ? (long long)0x7fffffffffffffff : (long long)bytes);
          return coef_zero();
        }
        mpz_fac_ui(intmpof(r.get()), (unsigned long)n);
        return r.take();
      }
      for (long i = 2; i <= n && !isinfinitedbl(r.get()); ++i) {
        const coef k = coef_creenumlong_init(ctx, i);
        r.reset(zlk_mulcoef(r.take(), 0, k, 0));
        if (r.get().flag == BH_FPMP && mpfr_inf_p(fpmpof(r.get()))) break;
      }
      return r.take();
    }
    default:
      zlk_runerror(473, "coef_fac");
      return coef_zero();
  }
}

// ---------------------------------------------------------------- random numbers

namespace {

// The system's random bits: the library's random device first asks the
// processor whether it has a generator of its own, a trap to the hypervisor
// on a virtual machine. The device when the system has none to give.
uint64_t device_seed() {
  uint64_t v = 0;
  if (getrandom(&v, sizeof v, GRND_NONBLOCK) == (ssize_t)sizeof v) return v;
  std::random_device dev;
  return dev();
}

// One generator per thread, seeded from the clock, the system's random bits
// and the thread's identity so that workers draw different sequences.
std::mt19937_64& generator() {
  thread_local std::mt19937_64 g = [] {
    std::seed_seq seq{(uint64_t)time(nullptr), device_seed(), (uint64_t)(uintptr_t)&g};
    return std::mt19937_64(seq);
  }();
  return g;
}

struct t_gmprandom {
  gmp_randstate_t state;
  bool ready = false;
  ~t_gmprandom() {
    if (ready) gmp_randclear(state);
  }
};
gmp_randstate_t& gmpstate() {
  thread_local t_gmprandom s;
  if (!s.ready) {
    gmp_randinit_default(s.state);
    gmp_randseed_ui(s.state, (unsigned long)generator()());
    s.ready = true;
  }
  return s.state;
}

}  // namespace

void zlk_random_init() { generator(); }

int zlk_random(int n) {
  // uniform_int_distribution rejects the draws that would bias the result
  if (n >= 0) return std::uniform_int_distribution<int>(0, n)(generator());
  return std::uniform_int_distribution<int>(n, 0)(generator());
}

coef zlk_random_coef(coef c, int h) {
  t_cctx* ctx = t_cctx::getLocalCctx();
  coef r = coef_zero();
  if (c.flag != BH_ZERO && iscoefentier(ctx, &c) && coef2entier(&c) >= INT32_MIN && coef2entier(&c) <= INT32_MAX) {
    r = coef_creenum_init0(zlk_random((int)coef2entier(&c)));
  } else if (c.flag == BH_ZERO) {
    r = coef_zero();
  } else if (curmode() == NUMRATMP && c.flag == BH_INTMP && mpz_sgn(intmpof(c)) > 0) {
    t_intmpcell p;
    allocate(p);
    mpz_urandomm(*p, gmpstate(), intmpof(c));
    r = move2coef(p);
  } else {
    zlk_runerror(3);
  }
  release(c, h);
  return r;
}
