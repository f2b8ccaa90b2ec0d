// The angle-free part of a series: the terms with no power of an exponential of
// x. Polynomials split term by term, numbers are angle-free whole, and every
// other kind splits through its own entry.
#include "series/calculus/serie_integ.h"
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "runtime/objects/objects.h"
#include "series/recpoly/polplein.h"
#include "series/recpoly/polynome.h"
#include "series/calculus/series_calculus.h"
#include "series/recpoly/exponents.h"

namespace {
bool exponential_of(const t_variable* v, const t_variable* x) {
  const t_vardepang* d = v->getdepang();
  return d && d->angle == x;
}
// A term whose coefficient became zero (or the double 0.0) is dropped.
void clear_vanished(coef& c) {
  if (c.flag == BH_DBL && *reinterpret_cast<const double*>(c.data) == 0.0) annulcoef(&c);
}
coef take(coef* s) {
  coef r = *s;
  *s = coef_zero();
  return r;
}
// r += part · v^d, both consumed.
void add_times_power(t_cctx* ctx, coef& r, coef part, int kind, t_variable* v, int d) {
  if (zlk_iszero(part)) return;
  coef m = coef_kindrec(kind).crecoef((char)kind, v, d);
  r = zlk_addcoef(ctx, r, 0, zlk_mulcoef(ctx, part, 0, m, 0, {.convert = false, .truncate = false}), 0);
}
}  // namespace

coef splitser(coef* s, const t_variable* x, const t_variable* y) {
  t_cctx* ctx = t_cctx::getLocalCctx();
  switch (s->flag) {
    case BH_ZERO: return coef_zero();
    case BH_POLY: {
      polynome& p = coef2poly(*s);
      t_variable* v = p.getvar();
      coef r = coef_zero();
      if (exponential_of(v, x)) {
        terme* t = p.getterme(0);
        if (!t || t->deg != 0) return r;
        r = splitser(&t->c, x, y);
        clear_vanished(t->c);
      } else if (y && ctx->compareOrder(v, y) >= 0) {
        return take(s);
      } else {
        for (terme* t = p.getrootterm(); t; t = t->next) {
          add_times_power(ctx, r, splitser(&t->c, x, y), BH_POLY, v, t->deg);
          clear_vanished(t->c);
        }
      }
      supzero_poly(*s);
      return r;
    }
    case BH_POLP: {
      polplein& p = coef2polp(*s);
      t_variable* v = p.getvar();
      coef r = coef_zero();
      if (exponential_of(v, x)) {
        if (p.degreemin > 0 || p.degreemax < 0) return r;
        r = splitser(p.getcoef(0), x, y);
      } else if (y && ctx->compareOrder(v, y) >= 0) {
        return take(s);
      } else {
        for (int d : zlk_degrees(p.degreemin, p.degreemax)) add_times_power(ctx, r, splitser(p.getcoef(d), x, y), BH_POLP, v, d);
      }
      p.totalterm = 0;
      *s = supzero(*s);
      return r;
    }
    default: return coef_rec(*s).splitser(s, x, y);
  }
}

coef splitser_coefnum(coef* s, t_variable const*, t_variable const*) { return take(s); }
