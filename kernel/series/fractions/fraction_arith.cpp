// Sums, untruncated products, quotients and integer powers of rational
// fractions. A fraction times a recursive polynomial distributes into the
// polynomial's coefficients; every new pair is normalised.
#include "coef/bool_struct.h"
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "coef/division.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "series/fractions/cdiv_simplify.h"
#include "series/fractions/fraction.h"
#include "series/fractions/fraction_detail.h"
#include "series/recpoly/polplein.h"
#include "series/recpoly/polynome.h"

namespace fraction_detail {
coef refuse(t_cctx* ctx, const char* word, int kind, coef* a, int ka, coef* b, int kb) {
  const char* name = coef_kindrec(kind).name;
  if (name && *name) zlk_runerror(ctx, 516, word, coef_kindword(kind));
  else zlk_runerror(ctx, 473, word);
  dropcoefs(a, ka, b, kb);
  return coef_zero();
}
coef refusediv(t_cctx* ctx, const char* word, int kind, divisor f, int keepf, coef* c, int keepc) {
  coef F = cdiv_coef(f);
  return refuse(ctx, word, kind, &F, keepf, c, keepc);
}
}  // namespace fraction_detail

using namespace fraction_detail;

// ---- sums ----

coef cdiv_addp(t_cctx* ctx, divisor f, int keepf, divisor g, int keepg, int par) {
  coef t1 = Pmul(ctx, cdiv_num(f), keepf, cdiv_den(g), 1);
  coef t2 = Pmul(ctx, cdiv_den(f), 1, cdiv_num(g), keepg);
  coef s = coef_rec(t1).add[coef_col(t2)](ctx, &t1, 0, &t2, 0, par);
  coef t3 = Pmul(ctx, cdiv_den(f), keepf, cdiv_den(g), keepg);
  if (!keepf) cdiv_delete(f);
  if (!keepg) cdiv_delete(g);
  return cdiv_simplifynumden(ctx, s, t3);
}

coef cdiv_addp_cst(t_cctx* ctx, divisor f, int keepf, coef c, int keepc, int par) {
  const t_coef_vtable& rc = coef_rec(c);
  if (rc.isrational(&c)) {
    coef p = rc.getnumer(&c), q = rc.getdenom(&c);
    coef t1 = Pmul(ctx, p, 0, cdiv_den(f), 1);
    coef t2 = Pmul(ctx, q, 1, cdiv_num(f), keepf);
    coef s = coef_rec(t1).add[coef_col(t2)](ctx, &t1, 0, &t2, 0, par);
    coef t3 = Pmul(ctx, q, 0, cdiv_den(f), keepf);
    coef r = cdiv_simplifynumden(ctx, s, t3);
    if (!keepf) cdiv_delete(f);
    dropcoef(&c, keepc);
    return r;
  }
  divisor F = keepf ? cdiv_copy(f) : f;
  coef t = Pmul(ctx, c, keepc, cdiv_den(F), 1);
  coef& n = cdiv_num(F);
  n = coef_rec(n).add[coef_col(t)](ctx, &n, 0, &t, 0, par);
  if (cdiv_iszero(n)) {
    cdiv_deleteall(F);
    return coef_zero();
  }
  // n + c*d has the common factors with d that n had
  return cdiv_coef(F);
}

coef cdiv_add(t_cctx* ctx, coef* a, int ka, coef* b, int kb, int par) {
  coef r = cdiv_addp(ctx, coef2div(*a), ka, coef2div(*b), kb, par);
  if (!ka) coef_setzero(*a);
  if (!kb) coef_setzero(*b);
  return r;
}
coef cdiv_Padd_divcst(t_cctx* ctx, coef* a, int ka, coef* b, int kb, int par) {
  coef r = cdiv_addp_cst(ctx, coef2div(*a), ka, *b, kb, par);
  if (!ka) coef_setzero(*a);
  if (!kb) coef_setzero(*b);
  return r;
}
coef cdiv_Padd_cstdiv(t_cctx* ctx, coef* a, int ka, coef* b, int kb, int par) {
  coef r = cdiv_addp_cst(ctx, coef2div(*b), kb, *a, ka, par);
  if (!ka) coef_setzero(*a);
  if (!kb) coef_setzero(*b);
  return r;
}

// ---- untruncated products ----

coef cdiv_mulcnotr(t_cctx* ctx, divisor f, int keepf, divisor g, int keepg) {
  coef n = Pmul(ctx, cdiv_num(f), keepf, cdiv_num(g), keepg);
  coef d = Pmul(ctx, cdiv_den(f), keepf, cdiv_den(g), keepg);
  if (!keepf) cdiv_delete(f);
  if (!keepg) cdiv_delete(g);
  return cdiv_simplifynumden(ctx, n, d);
}

coef cdiv_mulnotr_cst(t_cctx* ctx, divisor f, int keepf, coef c, int keepc) {
  const t_coef_vtable& rc = coef_rec(c);
  if (!rc.isrational(&c)) {
    coef t = Pmul(ctx, cdiv_num(f), keepf, c, keepc);
    if (!keepf) {
      cdiv_num(f) = t;
      return cdiv_simplify(ctx, f);
    }
    return cdiv_simplifynumden(ctx, t, copycoef(cdiv_den(f)));
  }
  coef p = rc.getnumer(&c), q = rc.getdenom(&c);
  coef t = Pmul(ctx, p, 0, cdiv_num(f), keepf);
  coef u = Pmul(ctx, q, 0, cdiv_den(f), keepf);
  coef r = cdiv_simplifynumden(ctx, t, u);
  if (!keepf) cdiv_delete(f);
  dropcoef(&c, keepc);
  return r;
}

namespace {
// p's cells times f; f is handed over at the last cell only.
coef mulpnotr_polp(t_cctx* ctx, divisor f, int keepf, coef p, int keepp) {
  coef r = takecoef(&p, keepp);
  polplein& P = coef2polp(r);
  coef F = cdiv_coef(f);
  for (int i = 0; i < P.getlen(); ++i) {
    const int kf = i + 1 < P.getlen() ? 1 : keepf;
    coef& c = P.cells[i];
    c = coef_rec(c).mulnotr[BH_DIVISOR](ctx, &c, 0, &F, kf, 0);
  }
  return r;
}

coef mulcnotr_poly(t_cctx* ctx, divisor f, int keepf, coef p, int keepp) {
  coef r = takecoef(&p, keepp);
  coef F = cdiv_coef(f);
  for (terme* t = coef2poly(r).getrootterm(); t; t = t->next) {
    const int kf = t->next ? 1 : keepf;
    t->c = coef_rec(t->c).mulnotr[BH_DIVISOR](ctx, &t->c, 0, &F, kf, 0);
  }
  return r;
}
}  // namespace

coef cdiv_mulnotr_coef(t_cctx* ctx, divisor f, int keepf, coef c, int keepc) {
  switch (c.flag) {
    case BH_ZERO:
      if (!keepf) cdiv_deleteall(f);
      return coef_zero();
    case BH_POLY: return mulcnotr_poly(ctx, f, keepf, c, keepc);
    case BH_POLP: return mulpnotr_polp(ctx, f, keepf, c, keepc);
    case BH_DIVISOR: return cdiv_mulcnotr(ctx, f, keepf, coef2div(c), keepc);
    default: break;
  }
  // the numbers and the blocks are constants to a fraction; the other kinds
  // (Fourier blocks, numeric polynomials) have no product with it
  if (isconstant(c)) return cdiv_mulnotr_cst(ctx, f, keepf, c, keepc);
  return refusediv(ctx, "*", c.flag, f, keepf, &c, keepc);
}

coef cdiv_mulnotr_divcoef(t_cctx* ctx, coef* a, int ka, coef* b, int kb, int) {
  return cdiv_mulnotr_coef(ctx, coef2div(*a), ka, *b, kb);
}
coef cdiv_mulnotr_coefdiv(t_cctx* ctx, coef* a, int ka, coef* b, int kb, int) {
  return cdiv_mulnotr_coef(ctx, coef2div(*b), kb, *a, ka);
}
coef cdiv_mulnotr_divcst(t_cctx* ctx, coef* a, int ka, coef* b, int kb, int) {
  return cdiv_mulnotr_cst(ctx, coef2div(*a), ka, *b, kb);
}
coef cdiv_mulnotr_cstdiv(t_cctx* ctx, coef* a, int ka, coef* b, int kb, int) {
  return cdiv_mulnotr_cst(ctx, coef2div(*b), kb, *a, ka);
}

// ---- quotients ----

namespace {
bool truncated(t_cctx* ctx, const coef& c) { return ctx->getTronc() && coef_hasvartronc(ctx, &c); }
}  // namespace

coef cdiv_div(t_cctx* ctx, divisor f, int keepf, divisor g, int keepg) {
  if (truncated(ctx, cdiv_den(f)) || truncated(ctx, cdiv_num(g))) {
    zlk_runerror(ctx, 456);
    if (!keepf) cdiv_deleteall(f);
    if (!keepg) cdiv_deleteall(g);
    return coef_zero();
  }
  coef N = zlk_mulcoef(ctx, cdiv_num(f), keepf, cdiv_den(g), keepg);
  coef D = zlk_mulcoef(ctx, cdiv_den(f), keepf, cdiv_num(g), keepg);
  if (!keepf) cdiv_delete(f);
  if (!keepg) cdiv_delete(g);
  return cdiv_simplifynumden(ctx, N, D);
}

namespace {
// n/c over d: the numerator divided.
coef divnumerator(t_cctx* ctx, divisor f, int keepf, coef c, int keepc) {
  coef q = division(ctx, cdiv_num(f), keepf, c, keepc);
  coef r = cdiv_creefromfrac(ctx, q, 0, cdiv_den(f), keepf);
  if (!keepf) cdiv_delete(f);
  return r;
}
}  // namespace

coef cdiv_div_coef(t_cctx* ctx, divisor f, int keepf, coef c, int keepc) {
  switch (c.flag) {
    case BH_ZERO:
      zlk_runerror(ctx, 302);
      if (!keepf) cdiv_deleteall(f);
      return coef_zero();
    case BH_POLP:
      if (truncated(ctx, cdiv_den(f))) {
        zlk_runerror(ctx, 456);
        if (!keepf) cdiv_deleteall(f);
        dropcoef(&c, keepc);
        return coef_zero();
      }
      return divnumerator(ctx, f, keepf, c, keepc);
    case BH_DIVISOR: return cdiv_div(ctx, f, keepf, coef2div(c), keepc);
    default: break;
  }
  if (isconstant(c)) {
    if (coef_idflag(c) == IDF_CONSTANTE) {
      coef F = cdiv_coef(f);
      return cdiv_div_divcst(ctx, &F, keepf, &c, keepc);
    }
    return divnumerator(ctx, f, keepf, c, keepc);
  }
  return refusediv(ctx, "/", c.flag, f, keepf, &c, keepc);
}

coef cdiv_coef_div(t_cctx* ctx, coef c, int keepc, divisor f, int keepf) {
  switch (c.flag) {
    case BH_ZERO:
      if (!keepf) cdiv_deleteall(f);
      return coef_zero();
    case BH_DIVISOR: return cdiv_div(ctx, coef2div(c), keepc, f, keepf);
    default: break;
  }
  if (coef_idflag(c) == IDF_CONSTANTE) {
    coef F = cdiv_coef(f);
    return cdiv_div_cstdiv(ctx, &c, keepc, &F, keepf);
  }
  if (c.flag == BH_POLP || isconstant(c)) {
    coef inv = cdiv_creefromfrac(ctx, cdiv_den(f), keepf, cdiv_num(f), keepf);
    if (!keepf) cdiv_delete(f);
    return zlk_mulcoef(ctx, inv, 0, c, keepc);
  }
  coef F = cdiv_coef(f);
  return refuse(ctx, "/", c.flag, &c, keepc, &F, keepf);
}

coef cdiv_div_cdiv_coef_coef(t_cctx* ctx, coef* a, int ka, coef* b, int kb) {
  coef r = cdiv_div_coef(ctx, coef2div(*a), ka, *b, kb);
  if (!ka) coef_setzero(*a);
  if (!kb) coef_setzero(*b);
  return r;
}
coef cdiv_div_coef_cdiv_coef(t_cctx* ctx, coef* a, int ka, coef* b, int kb) {
  coef r = cdiv_coef_div(ctx, *a, ka, coef2div(*b), kb);
  if (!ka) coef_setzero(*a);
  if (!kb) coef_setzero(*b);
  return r;
}

coef cdiv_div_divcst(t_cctx* ctx, coef* a, int ka, coef* b, int kb) {
  const divisor f = coef2div(*a);
  coef c = *b;
  if (cdiv_iszero(c) || egal_t_coef(coef_zero(), c)) {
    zlk_runerror(ctx, 302);
    if (!ka) cdiv_deleteall(f);
    dropcoef(&c, kb);
    return coef_zero();
  }
  coef N, D;
  if (!coef_rec(c).isrational(&c)) {
    N = ka ? copycoef(cdiv_num(f)) : cdiv_num(f);
    D = Pmul(ctx, cdiv_den(f), ka, c, kb);
  } else {
    coef p = coef_rec(c).getnumer(&c), q = coef_rec(c).getdenom(&c);
    N = Pmul(ctx, cdiv_num(f), ka, q, 0);
    D = Pmul(ctx, cdiv_den(f), ka, p, 0);
    dropcoef(&c, kb);
  }
  coef r = cdiv_simplifynumden(ctx, N, D);
  if (!ka) cdiv_delete(f);
  return r;
}

coef cdiv_div_cstdiv(t_cctx* ctx, coef* a, int ka, coef* b, int kb) {
  const divisor f = coef2div(*b);
  coef c = *a;
  coef N, D;
  if (!coef_rec(c).isrational(&c)) {
    N = Pmul(ctx, cdiv_den(f), kb, c, ka);
    D = kb ? copycoef(cdiv_num(f)) : cdiv_num(f);
  } else {
    coef p = coef_rec(c).getnumer(&c), q = coef_rec(c).getdenom(&c);
    D = Pmul(ctx, cdiv_num(f), kb, q, 0);
    N = Pmul(ctx, cdiv_den(f), kb, p, 0);
    dropcoef(&c, ka);
  }
  coef r = cdiv_simplifynumden(ctx, N, D);
  if (!kb) cdiv_delete(f);
  return r;
}

void cdiv_division_exact(t_cctx* ctx, coef* a, coef const* b) { *a = division(ctx, *a, 0, *b, 1); }

coef cdiv_division_euclid(t_cctx* ctx, coef const*, coef const*, coef* remainder) {
  if (remainder) *remainder = coef_zero();
  zlk_runerror(ctx, 272);
  return coef_zero();
}

// ---- powers ----

namespace {
// (n/d)^m, or (d/n)^m when inverse: refused when the new denominator holds a
// truncated variable. The rules apply to the power whoever owns the fraction.
coef power(t_cctx* ctx, divisor f, int keepf, unsigned m, bool inverse) {
  if (truncated(ctx, inverse ? cdiv_num(f) : cdiv_den(f))) {
    zlk_runerror(ctx, 456);
    if (!keepf) cdiv_deleteall(f);
    return coef_zero();
  }
  coef P = power_ui(keepf ? copycoef(cdiv_num(f)) : cdiv_num(f), m);
  coef Q = power_ui(keepf ? copycoef(cdiv_den(f)) : cdiv_den(f), m);
  if (!keepf) cdiv_delete(f);
  return cdiv_simplifyden(ctx, inverse ? cdiv_creefromnumden(Q, 0, P, 0) : cdiv_creefromnumden(P, 0, Q, 0));
}
}  // namespace

coef cdiv_powerpos(t_cctx* ctx, divisor f, int keepf, unsigned int k) {
  if (k == 0) {
    if (!keepf) cdiv_deleteall(f);
    return copycoef(*t_cctx::getLocalCctx()->get1());
  }
  return power(ctx, f, keepf, k, false);
}

coef cdiv_powerneg(t_cctx* ctx, divisor f, int keepf, int k) {
  return power(ctx, f, keepf, (unsigned)(-(int64_t)k), true);
}
