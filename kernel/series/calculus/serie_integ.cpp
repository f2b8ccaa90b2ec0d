#include "series/calculus/serie_integ.h"
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include "coef/coefarithm.h"
#include "coef/coefcree.h"
#include "coef/coefkind.h"
#include "coef/coefutil.h"
#include "coef/coefvalue.h"
#include "coef/coefvtable.h"
#include "numbers/common/common.h"
#include "numbers/modes/modes.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "series/recpoly/ordoncoef.h"
#include "series/recpoly/polplein.h"
#include "series/recpoly/polynome.h"
#include "series/values/serie.h"
#include "series/calculus/serie_deriv.h"
#include "series/calculus/series_calculus.h"
#include "series/calculus/calculus.h"
#include "series/recpoly/exponents.h"
#include "series/fractions/fraction.h"
#include "series/angles/varang.h"

namespace {
bool contains0(double inf, double sup) { return inf <= 0 && 0 <= sup; }
bool is0(double inf, double sup) { return inf == 0 && sup == 0; }
// An interval, real or complex, by its bounds.
template <class I>
t_hvarang_class bounds_class(const I& x) {
  if constexpr (requires { x.re; }) {
    if (is0(x.re.inf, x.re.sup) && is0(x.im.inf, x.im.sup)) return HVARANG_SECULAR;
    return contains0(x.re.inf, x.re.sup) && contains0(x.im.inf, x.im.sup) ? HVARANG_UNBOUNDED : HVARANG_DIVIDE;
  } else {
    if (is0(x.inf, x.sup)) return HVARANG_SECULAR;
    return contains0(x.inf, x.sup) ? HVARANG_UNBOUNDED : HVARANG_DIVIDE;
  }
}

// A floating number read in double precision, by the value it is held as.
complexe zdbl_of(double x) { return {x, 0.0}; }
complexe zdbl_of(complexe z) { return z; }
complexe zdbl_of(const double* x) { return {*x, 0.0}; }
complexe zdbl_of(const zquad* z) { return {z->re, z->im}; }
complexe zdbl_of(t_fpmpcell x) { return {mpfr_get_d(*x, MPFR_RNDN), 0.0}; }
complexe zdbl_of(t_zfpmpcell x) {
  const __mpc_struct* z = *x;
  return {mpfr_get_d(mpc_realref(z), MPFR_RNDN), mpfr_get_d(mpc_imagref(z), MPFR_RNDN)};
}

complexe tozdbl(const coef& f) {
  switch (f.flag) {
#define X(K, R, Z, ELEMENT, VALUE) \
  case K: return zdbl_of(coef2type<VALUE>(f));
    ZLK_COEF_FLOATNUMBERS(X)
#undef X
    default: return coef_rec(f).coef2zdbl(&f);
  }
}

}  // namespace

t_hvarang_class hvarang_classify(const coef& f, double threshold) {
  switch (f.flag) {
    case BH_ZERO: return HVARANG_SECULAR;
#define X(K, R, Z, ELEMENT, VALUE) \
  case K: return bounds_class(*coef2type<VALUE>(f));
    ZLK_COEF_INTERVALNUMBERS(X)
#undef X
    // exact kinds: only 0 is 0 (zero is the zero kind); a machine rational
    // fallen back to doubles is 0 when both doubles are
#define X(K, R, Z, ELEMENT, VALUE) case K:
    ZLK_COEF_EXACTNUMBERS(X)
#undef X
    {
      if (!coefkind_ismachine(f.flag)) return HVARANG_DIVIDE;
      const complexe z = tozdbl(f);
      return z.re == 0 && z.im == 0 ? HVARANG_SECULAR : HVARANG_DIVIDE;
    }
    default: {
      // a NaN modulus is not at most the threshold: divided
      const complexe z = tozdbl(f);
      return threshold >= std::hypot(z.re, z.im) ? HVARANG_SECULAR : HVARANG_DIVIDE;
    }
  }
}

bool integcoef_varang_checkdivnul(t_cctx* ctx, const coef* acc) {
  if (zlk_iszero(*acc)) return true;
  if (zlk_coef_idflag(*acc) != IDF_CONSTANTE) return false;
  const t_coef_vtable& r = coef_rec(*acc);
  // an exact frequency below the threshold is still a frequency
  if (r.isrational(acc) || acc->flag == BH_INTMP || acc->flag == BH_ZINTMP) return false;
  coef m = coef_abs(ctx, copycoef(*acc), 1);
  const double v = coef_rec(m).coef2dbl(&m);
  annulcoef(&m);
  return v <= 1e-20;
}

namespace {
constexpr t_mulhow kWhole = {.convert = true, .truncate = false};

// x^k in the representation mode's own kind.
coef power_of(t_cctx* ctx, t_variable* x, int k) {
  const int kind = mode_getcoefflag(ctx);
  return coef_kindrec(kind).crecoef((char)kind, x, k);
}
coef times_power(t_cctx* ctx, coef c, t_variable* x, int k) {
  if (zlk_iszero(c) || k == 0) return c;
  return zlk_mulcoef(ctx, c, 0, power_of(ctx, x, k), 0, kWhole);
}
coef times_number(t_cctx* ctx, coef c, coef n) { return zlk_mulcoef(ctx, c, 0, n, 0, kWhole); }
// c/e in place, divided as the blocks divide their elements: one rounding,
// not two. The divisor is made first and c handed on, so that a refusal
// (error 436) leaves c whole or zero, never a number the quotient freed.
void over_exponent(t_cctx* ctx, coef& c, int e) {
  if (zlk_iszero(c)) return;
  coef n = coef_creenum_init(e);
  coef a = handcoef(&c, 1);
  c = divcoef(ctx, a, 0, n, 0);
}

// The coefficient of x^k of c, taken out (c keeps the rest).
coef take_degree(coef& c, t_variable* x, int k) {
  coef r = coef_zero();
  if (c.flag == BH_POLY && coef2poly(c).getvar() == x) {
    if (coef* t = coef2poly(c).getcoefcheck(k)) std::swap(r, *t);
    supzero_poly(c);
  } else if (c.flag == BH_POLP && coef2polp(c).getvar() == x) {
    polplein& p = coef2polp(c);
    if (k >= p.degreemin && k <= p.degreemax) std::swap(r, *p.getcoef(k));
    p.totalterm = 0;
    c = supzero(c);
  } else if (k == 0) {
    std::swap(r, c);
  }
  return r;
}

// The degrees of the outermost polynomial when its variable is x; none for any
// other value.
template <class F>
bool any_degree_of(const coef& c, const t_variable* x, F pred) {
  if (c.flag == BH_POLY && coef2poly(c).getvar() == x) {
    for (const terme* t = coef2poly(c).getrootterm(); t; t = t->next)
      if (pred(t->deg)) return true;
  } else if (c.flag == BH_POLP && coef2polp(c).getvar() == x) {
    const polplein& p = coef2polp(c);
    for (int d : zlk_degrees(p.degreemin, p.degreemax))
      if (!zlk_iszero(*p.getcoef(d)) && pred(d)) return true;
  } else if (coefkind_isnumpoly(c.flag)) {
    // a numeric polynomial in x: each negative degree of its span the
    // predicate takes (the callers ask of no other) is read through the
    // extraction, which gives zero for an empty cell
    t_cctx* ctx = t_cctx::getLocalCctx();
    int lo = INT32_MAX, hi = INT32_MIN;
    if (!coef_rec(c).puisminmax(ctx, &c, x, lo, hi)) return false;
    for (int d = lo; d <= std::min(hi, -1); ++d) {
      if (!pred(d)) continue;
      list_varval e{};
      e.variable = const_cast<t_variable*>(x);
      e.value[0] = d;
      e.kind = 2;
      coef a = coef_rec(c).cherchecoef_ext(ctx, &c, &e);
      const bool held = !zlk_iszero(a);
      annulcoef(&a);
      if (held) return true;
    }
  }
  return false;
}

// r += ∫ c·x^n dx, for c free of x itself (consumed): its secular part, of no
// frequency, as the explicit power c·x^(n+1)/(n+1); the rest by parts, n + 1
// angular integrations: x^n·F1 - n·x^(n-1)·F2 + n(n-1)·x^(n-2)·F3 ...
void byparts_term(t_cctx* ctx, coef& r, coef c, int n, t_variable* x, t_variable* firstang) {
  // with multiplier 0 only the secular terms survive, as c·x
  coef acc = coef_zero();
  coef sx = copycoef(c);
  integcoef_varang(ctx, &sx, &acc, 0, x, firstang);
  annulcoef(&acc);
  sx = ordoncoef(ctx, sx);
  coef s = take_degree(sx, x, 1);
  annulcoef(&sx);
  if (!zlk_iszero(s)) {
    c = zlk_addcoef(ctx, c, 0, times_number(ctx, copycoef(s), coef_creenum_init(-1)), 0);
    s = times_number(ctx, s, coef_creenumden_init(1, n + 1));
    r = zlk_addcoef(ctx, r, 0, times_power(ctx, s, x, n + 1), 0);
  }
  for (int j = 0; j <= n && !zlk_iszero(c) && !zlk_errorflag(); ++j) {
    coef zero = coef_zero();
    integcoef_varang(ctx, &c, &zero, j == 0 ? 1 : j - n - 1, x, firstang);
    annulcoef(&zero);
    coef part = j < n ? copycoef(c) : c;
    r = zlk_addcoef(ctx, r, 0, times_power(ctx, part, x, n - j), 0);
    if (j == n) c = coef_zero();
  }
  annulcoef(&c);
}

// ∫ c dx by parts, c in x (outermost) with coefficients that hold exponentials
// of x; c consumed.
coef integcoef_expliimpli(t_cctx* ctx, coef c, t_variable* x, t_variable* firstang) {
  coef r = coef_zero();
  if (c.flag == BH_POLY && coef2poly(c).getvar() == x) {
    for (terme* t = coef2poly(c).getrootterm(); t && !zlk_errorflag(); t = t->next) {
      byparts_term(ctx, r, t->c, t->deg, x, firstang);
      t->c = coef_zero();
    }
    annulcoef(&c);
  } else if (c.flag == BH_POLP && coef2polp(c).getvar() == x) {
    polplein& p = coef2polp(c);
    for (int d : zlk_degrees(p.degreemin, p.degreemax, zlk_degrees::until_error)) {
      byparts_term(ctx, r, *p.getcoef(d), d, x, firstang);
      *p.getcoef(d) = coef_zero();
    }
    annulcoef(&c);
  } else {
    byparts_term(ctx, r, c, 0, x, firstang);
  }
  if (zlk_errorflag()) annulcoef(&r);
  return r;
}

// The kinds whose remainder of the split the integration by parts takes.
bool byparts_kind(const coef& c) {
  return zlk_iszero(c) || c.flag == BH_POLY || c.flag == BH_POLP || c.flag == BH_HOMOG || c.flag == BH_HDAL ||
         c.flag == BH_FOURIER;
}
}  // namespace

namespace {
// A level in another variable above fractions: x outermost says nothing of
// what a fraction holds, so each coefficient is integrated on its own and
// the level is built again by the arithmetic.
coef integ_abovefractions(t_cctx* ctx, coef c, t_variable* x) {
  coef r = coef_zero();
  auto one = [&](coef& ck, t_variable* v, int k) {
    coef part = integcoef_explivar(ctx, ck, x, 0);
    ck = coef_zero();
    if (!zlk_errorflag()) r = zlk_addcoef(ctx, r, 0, times_power(ctx, part, v, k), 0);
    else annulcoef(&part);
  };
  if (c.flag == BH_POLY) {
    polynome& p = coef2poly(c);
    for (terme* t = p.getrootterm(); t && !zlk_errorflag(); t = t->next) one(t->c, p.getvar(), t->deg);
  } else {
    polplein& p = coef2polp(c);
    for (int d : zlk_degrees(p.degreemin, p.degreemax, zlk_degrees::until_error)) one(*p.getcoef(d), p.var, d);
  }
  annulcoef(&c);
  return r;
}
bool abovefractions(const coef& c, t_variable* x, int homog) {
  return !homog && cdiv_anymade() && cdiv_holdsfraction(c);
}
}  // namespace

coef integcoef_explivar(t_cctx* ctx, coef c, t_variable* x, int homog) {
  switch (c.flag) {
    case BH_ZERO: return c;
    case BH_POLY: {
      polynome& p = coef2poly(c);
      if (p.getvar() == x) {
        try {
          for (terme* t = p.getrootterm(); t; t = t->next) {
            over_exponent(ctx, t->c, t->deg + 1);
            ++t->deg;
          }
        } catch (...) {
          annulcoef(&c);  // memory refused (error 436): c, consumed, goes
          throw;
        }
        p.setdegreemax(p.getdegreemax() + 1);
        p.resettotalterm();
        supzero_poly(c);
        return c;
      }
      if (abovefractions(c, x, homog)) return integ_abovefractions(ctx, c, x);
      if (!homog) return zlk_mulcoef(ctx, c, 0, coef_kindrec(BH_POLY).crecoef(BH_POLY, x, 1), 0, kWhole);
      for (terme* t = p.getrootterm(); t; t = t->next) t->c = integcoef_explivar(ctx, t->c, x, homog);
      p.resettotalterm();
      supzero_poly(c);
      return c;
    }
    case BH_POLP: {
      polplein& p = coef2polp(c);
      if (p.getvar() == x) {
        try {
          for (int d : zlk_degrees(p.degreemin, p.degreemax)) over_exponent(ctx, *p.getcoef(d), d + 1);
        } catch (...) {
          annulcoef(&c);  // memory refused (error 436): c, consumed, goes
          throw;
        }
        ++p.degreemin;
        ++p.degreemax;
        p.totalterm = 0;
        return supzero(c);
      }
      if (abovefractions(c, x, homog)) return integ_abovefractions(ctx, c, x);
      if (!homog) return zlk_mulcoef(ctx, c, 0, coef_kindrec(BH_POLP).crecoef(BH_POLP, x, 1), 0, kWhole);
      for (int d : zlk_degrees(p.degreemin, p.degreemax)) *p.getcoef(d) = integcoef_explivar(ctx, *p.getcoef(d), x, homog);
      p.totalterm = 0;
      return supzero(c);
    }
    default: {
      coef r = coef_rec(c).integcoef_explivar(&c, x, homog);
      return r;
    }
  }
}

void integcoef_varang(t_cctx* ctx, coef* c, coef* acc, int a, t_variable* x, t_variable* firstang) {
  if (c->flag != BH_POLY && c->flag != BH_POLP) {
    if (!zlk_iszero(*c)) coef_rec(*c).integ_varang(ctx, c, acc, a, x, firstang);
    return;
  }
  const bool sparse = c->flag == BH_POLY;
  t_variable* h = sparse ? coef2poly(*c).getvar() : coef2polp(*c).getvar();
  const t_vardepang* d = h->getdepang();
  const bool angular = d && d->angle == x;
  if (!angular && firstang) return integcoef_varang_num(ctx, c, acc, a, x, firstang);
  coef nu = angular ? modenum_convertcopy(ctx, d->argument) : coef_zero();
  // each degree k of an exponential adds i·k·nu to the frequency; every part
  // gets its own copy, which a number below replaces by its divisor
  auto one = [&](coef* ck, int k) {
    coef f = copycoef(*acc);
    if (angular && k != 0)
      f = zlk_addcoef(ctx, f, 0, zlk_mulcoef(ctx, coef_creenumcplx_init(ctx, 0, k), 0, nu, 1), 0);
    integcoef_varang(ctx, ck, &f, a, x, firstang);
    annulcoef(&f);
  };
  if (sparse) {
    for (terme* t = coef2poly(*c).getrootterm(); t && !zlk_errorflag(); t = t->next) one(&t->c, t->deg);
    coef2poly(*c).resettotalterm();
    supzero_poly(*c);
  } else {
    polplein& p = coef2polp(*c);
    for (int k : zlk_degrees(p.degreemin, p.degreemax, zlk_degrees::until_error)) one(p.getcoef(k), k);
    p.totalterm = 0;
    *c = supzero(*c);
  }
  annulcoef(&nu);
}

// A number of no frequency integrates to itself times x; otherwise it is
// divided by the frequency and multiplied by a.
void integcoef_varang_num(t_cctx* ctx, coef* c, coef* acc, int a, t_variable* x, t_variable*) {
  // an interval holding 0 and other values has no quotient enclosing them all
  if (hvarang_classify(*acc, 0) == HVARANG_UNBOUNDED) return zlk_runerror(ctx, 714);
  if (integcoef_varang_checkdivnul(ctx, acc)) {
    *c = times_power(ctx, *c, x, 1);
    return;
  }
  *acc = divcoef(ctx, coef_creenum_init(a), 0, *acc, 0);
  *c = zlk_mulcoef(ctx, *c, 0, *acc, 1, kWhole);
}

// A number integrated in the block variable x: times the block monomial x.
coef integcoefnum_explivar(coef* c, t_variable* x, int) {
  coef r = *c;
  c->flag = BH_ZERO;
  return zlk_mulcoef(r, 0, coef_kindrec(BH_HOMOG).crecoef(BH_HOMOG, x, 1), 0, {.convert = false, .truncate = false});
}

void intser(t_cctx* ctx, t_serie* s, t_variable* x) {
  const t_vardependance dep = test_vardependance(ctx, s, x);
  if (dep.none()) {
    coef c = s->movecoef(1);
    s->set(ctx, times_power(ctx, c, x, 1));
    return;
  }
  // a frequency that is not a number: dividing by it, or integrating
  // exp(i*a(x)*t) in x, leaves the series
  if (!dep.frequency.empty()) {
    t_variable* v = dep.frequency.front();
    const std::string f = varang_frequency_text(ctx, v);
    const char *xn = x->getName(), *an = v->getdepang()->angle->getName();
    return zlk_runerror(ctx, 1576, xn, xn, f.c_str(), v->getName(), an, f.c_str(), an, xn, an, xn);
  }
  for (t_variable* v : dep.angular)
    if (!varang_numeric_frequency(v)) {
      const std::string f = varang_frequency_text(ctx, v);
      const char* xn = x->getName();
      return zlk_runerror(ctx, 1575, xn, v->getName(), xn, f.c_str(), v->getName(), xn);
    }
  const bool byparts = dep.explicit_ && !dep.angular.empty();
  if (byparts && dep.explicit_homog) {
    zlk_runerror(ctx, 321, x->getName());
    s->reset();
    return;
  }
  if (!dep.linked.empty()) return zlk_runerror(ctx, 717, x->getName());
  // x outermost, then its exponentials; blocks keep their variables
  t_cctx local;
  local.pushandcopyLocalCctx(ctx);
  int pos = local.reorder_init(true);
  const bool forced = !s->haveBH();
  if (dep.explicit_) local.reorder(x, pos, forced);
  t_variable *firstang = nullptr, *fallback = nullptr;
  for (t_variable* v : dep.angular) {
    if (local.reorder(v, pos, forced)) {
      if (!firstang) firstang = v;
    } else {
      fallback = v;
    }
  }
  if (dep.angular_homog) firstang = nullptr;
  // the series' value is held here between the calls it is handed to: memory
  // refused (error 436) releases it, and a call it was handed to releases it
  t_coef_owned held(ordoncoef(&local, s->movecoef(1)));
  coef& c = held.get();
  // every power of x goes one higher (the numeric polynomials check their own)
  if (dep.explicit_ && !coefkind_isnumpoly(c.flag) && any_degree_of(c, x, [](int d) { return d == INT32_MAX; })) {
    zlk_runerror(ctx, 705);
  } else if (!byparts && dep.explicit_) {
    if (any_degree_of(c, x, [](int d) { return d == -1; })) {
      zlk_runerror(ctx, 715, x->getName());
    } else {
      c = integcoef_explivar(&local, handcoef(&c, 1), x, dep.explicit_homog);
    }
  } else if (!byparts) {
    // worked on in place: not held while it is
    coef w = held.take();
    coef acc = coef_zero();
    integcoef_varang(&local, &w, &acc, 1, x, firstang);
    annulcoef(&acc);
    held.reset(w);
  } else if (any_degree_of(c, x, [](int d) { return d < 0; })) {
    zlk_runerror(ctx, 716, x->getName());
  } else {
    // split in place: not held while it is
    coef w = held.take();
    coef p = splitser(&w, x, firstang ? firstang : fallback);
    if (!zlk_errorflag() && !byparts_kind(w)) zlk_runerror(ctx, 718, x->getName());
    if (zlk_errorflag()) {
      // the series is given back whole
      w = zlk_addcoef(&local, p, 0, w, 0);
    } else {
      p = integcoef_explivar(&local, p, x, 0);
      w = zlk_addcoef(&local, p, 0, integcoef_expliimpli(&local, w, x, firstang), 0);
    }
    held.reset(w);
  }
  local.popLocalCctx();
  s->set(ctx, ordoncoef(ctx, held.take()));
}

namespace {
void integ_numbercells(int a, t_coefnum_nature) {
  t_coef_vtable& r = coef_kindrec(a);
  if (a != 0) {
    r.integcoef_explivar = integcoefnum_explivar;
    r.splitser = splitser_coefnum;
  }
  r.integ_varang = integcoef_varang_num;
}
}  // namespace

void serie_integ_register() { coef_vtable_register_kindcells({.kind = ZLK_COEF_NOKIND, .number = integ_numbercells}); }
