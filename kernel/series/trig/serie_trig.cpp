// Linearisation of sines and cosines of series into exponential variables.
#include "series/trig/serie_trig.h"
#include <cmath>
#include <cstdint>
#include "coef/bool_struct.h"
#include "coef/coefarithm.h"
#include "coef/coefcree.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "numbers/machine/machine.h"
#include "numbers/modes/modes.h"
#include "numbers/complex/complex.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "series/recpoly/polplein.h"
#include "series/values/constante.h"
#include "series/recpoly/polynome.h"
#include "series/powers/serie_power.h"
#include "series/calculus/series_calculus.h"
#include "series/trig/trig.h"
#include "series/angles/varang.h"

namespace {
bool is_realnumber(const coef& c) {
  const t_coef_vtable& r = coef_rec(c);
  return c.flag != BH_ZERO && r.idflag == IDF_CONSTANTE && r.isreal(&c);
}

// The constant and the degree-one coefficients of c in its main variable x,
// null when absent (the parts of c itself, not copies).
void split01(const coef& c, const coef*& c0, const coef*& c1, t_variable*& x) {
  c0 = c1 = nullptr;
  x = nullptr;
  if (c.flag == BH_POLY) {
    const polynome& p = coef2poly(c);
    x = p.getvar();
    const terme* t = p.getrootterm();
    if (t && t->deg == 0) {
      c0 = &t->c;
      t = t->next;
    }
    if (t && t->deg == 1 && !t->next) c1 = &t->c;
  } else if (c.flag == BH_POLP) {
    const polplein& p = coef2polp(c);
    x = p.var;
    if (p.degreemin < 0) return;
    if (p.degreemin == 0) c0 = p.getcoef(0);
    if (p.degreemax == 1) c1 = p.getcoef(1);
  }
}

// (E + s F) * f with F = 1/E, E = exp(i*c): the cosine (s = 1, f = 1/2) and
// the sine (s = -1, f = -i/2).
coef combine(t_cctx* ctx, coef* c, int keep, int s, coef f) {
  // f, E and F are the combination's until handed on, also when memory is
  // refused (error 436)
  t_coef_owned factor(f);
  t_coef_owned E(coef_zero());
  try {
    E.reset(sincoslin_an(ctx, *c));
  } catch (...) {
    dropcoef(c, keep);
    throw;
  }
  dropcoef(c, keep);
  if (zlk_errorflag()) return coef_zero();
  t_coef_owned F(puissance(copycoef(E.get()), -1));
  if (s < 0) {
    // -1 first: made on first use, it may be refused while F is held
    const coef& neg1 = *ctx->getneg1();
    F.reset(zlk_mulcoef(ctx, F.take(), 0, neg1, 1));
  }
  coef sum = zlk_addcoef(ctx, E.take(), 0, F.take(), 0);
  return zlk_mulcoef(ctx, sum, 0, factor.take(), 0);
}
}  // namespace

coef sincoslin_an(t_cctx* ctx, const coef& c) {
  const coef *c0 = nullptr, *c1 = nullptr;
  t_variable* x = nullptr;
  // parts an entry of another kind fills are copies, cleared on the way out
  coef d0 = coef_zero(), d1 = coef_zero();
  struct t_clear {
    coef &a, &b;
    ~t_clear() {
      annulcoef(&a);
      annulcoef(&b);
    }
  } clear{d0, d1};
  switch (c.flag) {
    case BH_POLY:
    case BH_POLP: split01(c, c0, c1, x); break;
    case BH_HOMOG:
    case BH_HDAL: zlk_runerror(ctx, 116); return coef_zero();
    case BH_DIVISOR: zlk_runerror(ctx, 117); return coef_zero();
    case BH_FOURIER: zlk_runerror(ctx, 118); return coef_zero();
    default:
      // a number that is not real has no angle: no degree-one part
      if (c.flag == BH_ZERO || coef_rec(c).idflag == IDF_CONSTANTE) break;
      coef *p0 = &d0, *p1 = &d1;
      coef_rec(c).sincoslin_getdeg01(const_cast<coef*>(&c), p0, p1, x);
      if (zlk_errorflag()) return coef_zero();
      if (!zlk_iszero(d0)) c0 = &d0;
      if (!zlk_iszero(d1)) c1 = &d1;
  }
  if (!c1 || !is_realnumber(*c1)) {
    zlk_runerror(ctx, 119);
    return coef_zero();
  }
  // the constant part: a real phase, or the exponential of a form in a later angle
  // the constant part and the factors made go, also when memory is refused
  // (error 436)
  t_coef_owned R(copycoef(*ctx->get1()));
  const coef* phase = nullptr;
  if (c0 && is_realnumber(*c0)) {
    phase = c0;
  } else if (c0) {
    R.reset(coef_zero());
    R.reset(sincoslin_an(ctx, *c0));
    if (zlk_errorflag()) return coef_zero();
  }
  if (x->gettype() == t_variable::ekind_angular) {
    zlk_runerror(ctx, 319, x->getDisplayName());
    return coef_zero();
  }
  const coef& slope = *c1;
  // exp(i*slope*x) as a power of the exponential of x its frequency is a
  // whole multiple of (E^k for an integer slope k, E = exp(i*x))
  bool first = false;
  int n = 1;
  coef factor;
  t_variable* w = varang_harmonic(ctx, x, slope, n, factor, &first);
  // exp(i*slope*x) = factor*w^n: the factor joins the constant part's
  R.reset(zlk_mulcoef(ctx, R.take(), 0, factor, 0));
  if (!w) {
    if (!zlk_errorflag()) zlk_runerror(ctx, 115, x->getDisplayName());
    return coef_zero();
  }
  // a user who meant the Taylor series learns where the result went, once,
  // when x first becomes an angle
  if (first) {
    const char* a = x->getDisplayName();
    zlk_runwarning(ctx, 1560, a, w->getDisplayName(), a, a, a, a);
  }
  t_coef_owned r(coef_rec(c).crecoef(c.flag, w, n));
  if (phase && !(phase->flag == BH_DBL && coef2type<double>(*phase) == 0.0)) {
    coef ip = zlk_mulcoef(ctx, *phase, 1, *ctx->getI(), 1);
    coef e = coef_rec(ip).exp(ctx, &ip, 0);
    r.reset(zlk_mulcoef(ctx, r.take(), 0, e, 0));
  }
  return zlk_mulcoef(ctx, r.take(), 0, R.take(), 0);
}

coef sincoslin(t_cctx* ctx, const coef& c, int which) {
  switch (c.flag) {
    case BH_HOMOG:
    case BH_HDAL: zlk_runerror(ctx, 116); return coef_zero();
    case BH_DIVISOR: zlk_runerror(ctx, 117); return coef_zero();
    default: {
      coef* a = const_cast<coef*>(&c);
      return which == 1 ? coef_rec(c).cos(ctx, a, 1) : coef_rec(c).sin(ctx, a, 1);
    }
  }
}

coef polr_cos_coef(t_cctx* ctx, coef* c, int keep) { return combine(ctx, c, keep, 1, coef_creenumden_init(1, 2)); }

coef polr_sin_coef(t_cctx* ctx, coef* c, int keep) {
  return combine(ctx, c, keep, -1, coef_creenumdencplx_init(0, 1, -1, 2));
}

namespace {
// Element k (from 0) of a numerical vector as a number of the numeric mode;
// false after a run-time error (an element that is not a number is 131).
bool vector_element(t_cctx* ctx, t_idcommon* v, int k, coef& out) {
  bool isnew = false;
  t_idcommon* e = v->Vextract_singlevalue(ctx, k + 1, isnew);
  if (!e || zlk_errorflag()) return false;
  const bool number = e->getFlag() == IDF_CONSTANTE;
  if (number) out = copycoef(static_cast<t_constante*>(e)->getcoef());
  if (isnew) e->Vdelete();
  if (!number) zlk_runerror(ctx, 131);
  return number;
}
}  // namespace

coef coef_trigo(t_cctx* ctx, t_idcommon* amplitudes, t_idcommon* frequencies, t_variable* v, const double* period) {
  if (v->gettype() == t_variable::ekind_angular) {
    zlk_runerror(ctx, 113, v->getDisplayName());
    return coef_zero();
  }
  const int n = amplitudes->Vsize(0, 0);
  if (zlk_errorflag()) return coef_zero();
  if (frequencies->Vsize(0, 0) != n || zlk_errorflag()) {
    zlk_runerror(ctx, 114, n);
    return coef_zero();
  }
  if (n == 0) return coef_zero();
  if (period && *period == 0.0) {
    zlk_runerror(ctx, 302);
    return coef_zero();
  }
  const double scale = period ? (M_PI + M_PI) / *period : 1.0;
  // exp(i*v) = e1^unit: a power of the exponential an integer frequency is taken in
  int unit = 1;
  coef unitfactor;
  t_variable* e1 = varang_harmonic(ctx, v, *ctx->get1(), unit, unitfactor);
  if (!e1) return annulcoef(&unitfactor), coef_zero();
  const int kind = mode_getcoefflag(ctx);
  coef r = coef_zero();
  for (int k = 0; k < n; ++k) {
    coef a = coef_zero(), nu = coef_zero();
    const bool read = vector_element(ctx, amplitudes, k, a) && vector_element(ctx, frequencies, k, nu);
    const double f = read ? coef2dbl(nu) * scale : 0.0;
    annulcoef(&nu);
    // a frequency the scaling made infinite or that was not a number has no
    // exponential
    if (read && !std::isfinite(f)) zlk_runerror(ctx, 131);
    if (zlk_errorflag()) {
      annulcoef(&a);
      annulcoef(&r);
      annulcoef(&unitfactor);
      return coef_zero();
    }
    // the amplitude as the complex double the frequency analysis works with
    const complexe z = coef2zdbl(a);
    annulcoef(&a);
    if (z.re == 0.0 && z.im == 0.0) continue;
    t_variable* w = e1;
    int power = 1;
    coef factor = coef_zero();
    // an integer frequency is a power of the exponential of argument 1, while
    // it fits an exponent; any other is a power of an exponential whose
    // frequency divides it, or has one of its own
    if (f == std::trunc(f) && std::fabs(f * unit) <= INT32_MAX) {
      power = (int)f * unit;
      factor = puissance(copycoef(unitfactor), (int)f);
    } else {
      coef arg = doublcoef(f);
      w = varang_harmonic(ctx, v, arg, power, factor, nullptr, false);
      annulcoef(&arg);
      if (!w) {
        annulcoef(&factor);
        annulcoef(&unitfactor);
        annulcoef(&r);
        return coef_zero();
      }
    }
    coef amplitude = complcoef(z);
    modenum_convert(ctx, &amplitude);
    amplitude = zlk_mulcoef(ctx, amplitude, 0, factor, 0);
    coef term = coef_kindrec(kind).crecoef(kind, w, power);
    r = zlk_addcoef(ctx, r, 0, zlk_mulcoef(ctx, amplitude, 0, term, 0), 0);
  }
  annulcoef(&unitfactor);
  return r;
}

namespace {
void trig_own(t_coef_vtable& r) {
  r.cos = polr_cos_coef;
  r.sin = polr_sin_coef;
}
}  // namespace

void serie_trig_register() {
  coef_vtable_register_kindcells({.kind = BH_POLY, .own = trig_own});
  coef_vtable_register_kindcells({.kind = BH_POLP, .own = trig_own});
}
