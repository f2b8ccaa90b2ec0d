// Harmonics multiplied by an array: every term of a series times the array's
// element at its harmonic in an exponential E (the exponent of E minus that of
// its conjugate). The walk carries the harmonic met so far down the recursive
// levels; a level after both E and its conjugate holds neither, so its whole
// value takes the element at once. The arrays live above the series: their
// owner registers how they are read.
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/hooks/hooks.h"
#include "series/fractions/fraction.h"
#include "series/recpoly/exponents.h"
#include "series/recpoly/polplein.h"
#include "series/recpoly/polynome.h"
#include "series/calculus/series_calculus.h"

namespace {

t_angmul_arrays s_arrays{};
ZLK_HOOKSLOT("zlk_serie_setangmularrays", s_arrays.astableau);

// The array's one dimension; false (error 132) for any other value.
struct t_range {
  int32_t first = 0, step = 1;
  int64_t count = 0;
};
bool range_of(t_tableau* t, t_range& r) {
  if (!t || !s_arrays.range(t, r.first, r.step, r.count)) {
    zlk_runerror(132);
    return false;
  }
  return true;
}

struct t_walk {
  t_cctx* ctx;
  const t_variable* E;
  const t_variable* K;  // E's conjugate, or null
  t_tableau* T;
  t_range r;
};

// s times the element of index h, zero outside the array; s consumed unless kept.
coef prod(const t_walk& w, coef* s, int keep, int64_t h) {
  const int64_t k = h - w.r.first;
  if (k < 0 || k % w.r.step != 0 || k / w.r.step >= w.r.count) {
    if (!keep) annulcoef(s);
    return coef_zero();
  }
  coef e = s_arrays.element(w.ctx, w.T, (int64_t)(k / w.r.step));
  coef r = zlk_mulcoef(w.ctx, *s, keep, e, 0);
  if (!keep) *s = coef_zero();
  return r;
}

coef walk(const t_walk& w, coef* s, int keep, const t_variable* marker, int offset);

// One coefficient c_d of a polynomial in v.
coef term(const t_walk& w, coef* c, const t_variable* v, int d, const t_variable* marker, int offset) {
  const int base = marker ? offset : 0;
  if (v == w.E) {
    if (marker) return prod(w, c, 1, (int64_t)offset + d);
    if (w.K && w.ctx->compareOrder(v, w.K) <= 0) return walk(w, c, 1, w.E, d);
    return prod(w, c, 1, d);
  }
  if (v == w.K) {
    if (w.ctx->compareOrder(v, w.E) < 0) return walk(w, c, 1, w.K, -d);
    return prod(w, c, 1, (int64_t)base - d);
  }
  return walk(w, c, 1, marker, offset);
}

coef walk(const t_walk& w, coef* s, int keep, const t_variable* marker, int offset) {
  coef r = coef_zero();
  const int base = marker ? offset : 0;
  switch (s->flag) {
    case BH_ZERO: return coef_zero();
    case BH_POLY:
    case BH_POLP: {
      t_variable* v = s->flag == BH_POLY ? coef2poly(*s).getvar() : coef2polp(*s).getvar();
      // past E and its conjugate: neither occurs any more
      if (v != w.E && v != w.K && w.ctx->compareOrder(v, w.E) > 0 && (!w.K || w.ctx->compareOrder(v, w.K) > 0))
        return prod(w, s, keep, base);
      auto add = [&](coef* c, int d) {
        if (zlk_errorflag() || zlk_iszero(*c)) return;
        coef t = term(w, c, v, d, marker, offset);
        coef m = coef_kindrec(s->flag).crecoef(s->flag, v, d);
        r = zlk_addcoef(w.ctx, r, 0, zlk_mulcoef(w.ctx, t, 0, m, 0), 0);
      };
      if (s->flag == BH_POLY) {
        for (terme* t = coef2poly(*s).getrootterm(); t; t = t->next) add(&t->c, t->deg);
      } else {
        polplein& p = coef2polp(*s);
        if (p.cells) for (int d : zlk_degrees(p.getdegreemin(), p.getdegreemax())) add(p.getcoef(d), d);
      }
      break;
    }
    case BH_DIVISOR: {
      const divisor& f = coef2div(*s);
      if (cdiv_denhasnvar(f, w.E, w.K, nullptr)) {
        zlk_runerror(455);
      } else {
        coef n = walk(w, &cdiv_num(f), 1, marker, offset);
        r = zlk_errorflag() ? n : cdiv_creefromfrac(w.ctx, n, 0, cdiv_den(f), 1);
      }
      break;
    }
    default: return coef_rec(*s).angmul(w.ctx, s, keep, w.E, w.T, marker, offset);
  }
  if (!keep) annulcoef(s);
  if (zlk_errorflag()) annulcoef(&r);
  return r;
}

}  // namespace

void zlk_serie_setangmularrays(const t_angmul_arrays& a) { s_arrays = a; }

coef angmul_prod(t_cctx* ctx, coef* c, int keep, t_tableau* t, int64_t h) {
  t_walk w{ctx, nullptr, nullptr, t, {}};
  if (!range_of(t, w.r)) {
    if (!keep) annulcoef(c);
    return coef_zero();
  }
  return prod(w, c, keep, h);
}

bool angmul_range(t_tableau* t, int64_t& first, int64_t& last) {
  t_range r;
  if (!range_of(t, r)) return false;
  first = r.first;
  last = r.first + (r.count - 1) * (int64_t)r.step;
  return true;
}

coef angmul_an_coefnum(t_cctx* ctx, coef* c, int keep, t_variable const*, t_tableau* t, t_variable const* marker,
                       int offset) {
  return angmul_prod(ctx, c, keep, t, marker ? offset : 0);
}

coef angmul(t_cctx* ctx, coef* c, int keep, t_variable* v, t_idcommon* array) {
  t_walk w{ctx, v, v->getconj(), zlk_hooked(s_arrays.astableau, "zlk_serie_setangmularrays")(array), {}};
  if (!range_of(w.T, w.r)) {
    if (!keep) annulcoef(c);
    return coef_zero();
  }
  return walk(w, c, keep, nullptr, 0);
}
