// Cleaning rules per kind. A value whose magnitude equals the threshold survives.
#include "coef/clean.h"
#include <cmath>
#include "coef/coef_reptypes.h"
#include "coef/coefutil.h"
#include "coef/coefvalue.h"
#include "coef/coefvtable.h"
#include "coef/division.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"

// Removes numerical noise from coefficients: clean_coef picks a rule from the context's flag, and
// coef_rec leads to the cell of the coefficient's kind, which edits the coefficient in place. The
// eps cells compare each part with a threshold, and the complex ones fall back to a real value
// when the imaginary part vanishes. The rat cells expand a double as a continued fraction in
// convergent and accept the result only within getCleanrateps. The combined cells run eps first,
// so they look at the flag again before the rat step.
void clean_coef_eps_default(t_cctx*, coef*) {}
void clean_coef_rateps_default(t_cctx*, coef*) {}
void clean_coef_rat_default(t_cctx*, coef*) {}

namespace {
// A NaN compares false, so it survives the eps rule.
bool below(double x, double eps) { return std::fabs(x) < eps; }
double ratvalue(const rationnel& r) { return (double)r.num / (double)r.den; }
// Both bounds must be under eps: [-1e-20, 1] stays, since a wide interval around zero is not
// noise.
template <class I>
bool ibelow(const I& x, double eps) { return std::fmax(std::fabs(x.inf), std::fabs(x.sup)) < eps; }

// The last convergent h/k of x with |k| <= dmax.
void convergent(t_cctx* ctx, double x, double& h, double& k) {
  // With x = 3.14159 and dmax = 10 the fractions are 3/1, 22/7 (7*3+1 over 7*1+0), then 333/106;
  // 106 passes dmax, so the result steps back to 22/7.
  const double dmax = ctx->getClean_dmax_dbl();
  h = std::floor(x);
  k = 1;
  double h0 = 1, k0 = 0, r = x - std::floor(x);
  // A remainder this small counts as an exact end, which also keeps 1 / r from dividing by zero.
  while (std::fabs(r) > 2.220446049250313e-16 && std::fabs(k) <= dmax) {
    const double a = std::floor(1 / r);
    r = 1 / r - a;
    const double h1 = a * h + h0, k1 = a * k + k0;
    h0 = h;
    k0 = k;
    h = h1;
    k = k1;
  }
  if (std::fabs(k) > dmax) {
    h = h0;
    k = k0;
  }
}

// The value sits in the coefficient's own data, so a plain overwrite is enough; -0.0 also becomes
// coef_zero.
coef setdbl(coef& c, double x) {
  c = x == 0.0 ? coef_zero() : doublcoef(x);
  return c;
}
coef setcomplex(coef& c, double re, double im) {
  c = doublcomplcoef(re, im);
  return c;
}

}  // namespace

void clean_eps_complexe(t_cctx* ctx, coef* c) {
  const double eps = ctx->getCleaneps();
  complexe z = coef2type<complexe>(*c);
  if (below(z.re, eps)) z.re = 0;
  if (below(z.im, eps)) z.im = 0;
  setcomplex(*c, z.re, z.im);
}

void clean_eps_zrat(t_cctx* ctx, coef* c) {
  const double eps = ctx->getCleaneps();
  // Works on a copy of the cell, so the real part is still at hand after annulcoef. With eps
  // 1e-15, 3/4 + i/10^18 becomes the real rational 3/4.
  zrat z = *coef_ptr<zrat*>(*c);
  const bool re0 = below(ratvalue(z.re), eps), im0 = below(ratvalue(z.im), eps);
  if (!re0 && !im0) return;
  if (re0) z.re = rationnel{0, 1};
  if (im0) z.im = rationnel{0, 1};
  if (!im0) {
    *coef_ptr<zrat*>(*c) = z;  // the real part alone went to 0/1
    return;
  }
  annulcoef(c);
  if (!re0) *c = copy2coef(z.re);
}

namespace {
void eps_zquad(coef* c, double eps) {
  zquad* z = coef_ptr<zquad*>(*c);
  const bool re0 = below(z->re, eps), im0 = below(z->im, eps);
  if (!im0) {
    if (re0) z->re = 0;
    return;
  }
  // Saved first, because z points into the cell that annulcoef gives up.
  const double re = z->re;
  annulcoef(c);
  if (!re0) *c = copy2coef((const double*)&re);
}

template <class I, class Z>
void eps_zinterval(coef* c, double eps) {
  Z* z = coef_ptr<Z*>(*c);
  const bool re0 = ibelow(z->re, eps);
  if (!ibelow(z->im, eps)) {
    if (re0) z->re = I{0, 0};
    return;
  }
  const I re = z->re;
  annulcoef(c);
  if (!re0) *c = copy2coef(re);
}

// In NUMRAT the kind changes from double to rational; a double with no acceptable fraction comes
// back unchanged.
coef rat_dbl(t_cctx* ctx, coef c) {
  const double x = coef2type<double>(c);
  if (ctx->getModenum() == NUMRAT) {
    rationnel q;
    if (!dbl2rat(ctx, x, &q)) return c;
    return q.num == 0 ? coef_zero() : copy2coef(q);
  }
  return setdbl(c, clean_dbl_rat_2dbl(ctx, x));
}

coef rat_complexe(t_cctx* ctx, coef c) {
  const complexe z = coef2type<complexe>(c);
  if (ctx->getModenum() == NUMRAT) {
    rationnel re, im;
    // Both parts must convert, or the whole number stays a complex double: a zrat cannot hold one
    // rational part and one double.
    if (!dbl2rat(ctx, z.re, &re) || !dbl2rat(ctx, z.im, &im)) return c;
    if (im.num != 0) {
      coef q = coef_zero();
      coef_ptr<zrat*>(q) = zrat_cree(re, im);
      q.flag = BH_ZRAT;
      return q;
    }
    return re.num == 0 ? coef_zero() : copy2coef(re);
  }
  // Here the parts are independent: one may move to its fraction while the other stays.
  return setcomplex(c, clean_dbl_rat_2dbl(ctx, z.re), clean_dbl_rat_2dbl(ctx, z.im));
}
}  // namespace

// On a 0 return out is left untouched, so callers must test the result before reading it.
int dbl2rat(t_cctx* ctx, double x, rationnel* out) {
  if (std::isnan(x) || !std::isfinite(x)) return 0;
  double h, k;
  convergent(ctx, x, h, k);
  if (std::fabs(x - h / k) > ctx->getCleanrateps()) return 0;
  if (k < 0) {
    h = -h;
    k = -k;
  }
  // the double range of int64 is [-2^63, 2^63)
  if (!(h >= -9223372036854775808.0 && h < 9223372036854775808.0) || !(k < 9223372036854775808.0)) return 0;
  out->num = (int64_t)h;
  out->den = (int64_t)k;
  return 1;
}

// Needs no 64-bit range test, unlike dbl2rat, because the quotient stays a double.
double clean_dbl_rat_2dbl(t_cctx* ctx, double x) {
  if (std::isnan(x) || !std::isfinite(x)) return x;
  double h, k;
  convergent(ctx, x, h, k);
  return std::fabs(x - h / k) <= ctx->getCleanrateps() ? h / k : x;
}

// Doubles and machine rationals are stored inline, so zero may overwrite them; the kinds held
// through a pointer go through annulcoef instead.
void clean_eps_dbl(t_cctx* ctx, coef* c) {
  if (below(coef2type<double>(*c), ctx->getCleaneps())) *c = coef_zero();
}
void clean_eps_rat(t_cctx* ctx, coef* c) {
  if (below(ratvalue(coef2type<rationnel>(*c)), ctx->getCleaneps())) *c = coef_zero();
}
void clean_eps_quad(t_cctx* ctx, coef* c) {
  if (below(*coef_ptr<double*>(*c), ctx->getCleaneps_quad())) annulcoef(c);
}
void clean_eps_zquad(t_cctx* ctx, coef* c) { eps_zquad(c, ctx->getCleaneps_quad()); }
void clean_eps_intdbl(t_cctx* ctx, coef* c) {
  if (ibelow(*coef_ptr<t_dbiasinterval*>(*c), ctx->getCleaneps())) annulcoef(c);
}
void clean_eps_intquad(t_cctx* ctx, coef* c) {
  if (ibelow(*coef_ptr<t_ldbiasinterval*>(*c), ctx->getCleaneps_quad())) annulcoef(c);
}
void clean_eps_zintdbl(t_cctx* ctx, coef* c) {
  eps_zinterval<t_dbiasinterval, t_dcbiasinterval>(c, ctx->getCleaneps());
}
void clean_eps_zintquad(t_cctx* ctx, coef* c) {
  eps_zinterval<t_ldbiasinterval, t_ldcbiasinterval>(c, ctx->getCleaneps_quad());
}
void clean_rat_dbl(t_cctx* ctx, coef* c) { *c = rat_dbl(ctx, *c); }
void clean_rat_complexe(t_cctx* ctx, coef* c) { *c = rat_complexe(ctx, *c); }
void clean_rateps_dbl(t_cctx* ctx, coef* c) {
  clean_eps_dbl(ctx, c);
  if (c->flag == BH_DBL) *c = rat_dbl(ctx, *c);
}
void clean_rateps_complexe(t_cctx* ctx, coef* c) {
  clean_eps_complexe(ctx, c);
  // The eps step may have changed the kind, and each rat function reads the payload as its own
  // type, so the flag decides which one runs.
  if (c->flag == BH_ZDBL) *c = rat_complexe(ctx, *c);
  else if (c->flag == BH_DBL) *c = rat_dbl(ctx, *c);
}

void clean_coef_eps(t_cctx* ctx, coef* c) { coef_rec(*c).clean_eps(ctx, c); }

// The cell edits the local copy, so the caller must use the returned value and drop the one it
// passed.
coef clean_coef_rat(t_cctx* ctx, coef c) {
  coef_rec(c).clean_rat(ctx, &c);
  return c;
}

coef clean_coef_rateps(t_cctx* ctx, coef c) {
  coef_rec(c).clean_rateps(ctx, &c);
  return c;
}

coef clean_coef(t_cctx* ctx, coef c) {
  switch (ctx->getCleanflag()) {
    case 0: return c;
    case 1: clean_coef_eps(ctx, &c); return c;
    case 2: return clean_coef_rat(ctx, c);
    case 3: return clean_coef_rateps(ctx, c);
    default:
      // an imported context can carry any number: refuse it, keep the value
      zlk_runerror(473, "clean_coef");
      return c;
  }
}
