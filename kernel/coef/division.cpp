#include "coef/division.h"
#include <cmath>
#include "coef/coef_cctxsettings.h"
#include "coef/coef_reptypes.h"
#include "coef/coefarithm.h"
#include "coef/coefcree.h"
#include "coef/coefkind.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/containers/containers.h"

coef division_with_prepare(t_cctx* ctx, coef* a, int ka, coef* b, int kb) {
  coef a2 = coef_zero(), b2 = coef_zero();
  int prepared = coef_rec(*b).prepare_division(ctx, a2, b2, *a, ka, *b, kb);
  if (zlk_errorflag()) {
    // an operand refused before (a divisor too wide to reorder) is released
    // here: an unprepared pair is still the caller's to hand over
    if (prepared) {
      annulcoef(&a2);
      annulcoef(&b2);
    } else {
      dropcoef(a, ka);
      dropcoef(b, kb);
    }
    return coef_zero();
  }
  if (!prepared) return coef_rec(*a).division[(unsigned char)b->flag](ctx, a, ka, b, kb);
  return coef_rec(a2).division[(unsigned char)b2.flag](ctx, &a2, 0, &b2, 0);
}

coef division(coef a, int ka, coef b, int kb) { return division(t_cctx::getLocalCctx(), a, ka, b, kb); }

coef division(t_cctx* ctx, coef a, int ka, coef b, int kb) {
  if (zlk_iszero(a)) {
    // 0/0 is no more defined than 5/0
    if (zlk_iszero(b)) zlk_runerror(ctx, 302);
    dropcoef(&a, ka);
    dropcoef(&b, kb);
    return coef_zero();
  }
  // a number divisor divides term by term (a product by its inverse, or a number
  // quotient): the dense private context would give the same value back in the
  // caller's order, so the cell runs in the caller's context without its cost
  if (coef_rec(b).idflag == IDF_CONSTANTE) {
    return division_with_prepare(ctx, &a, ka, &b, kb);
  }
  // divide in the dense recursive representation; the caller's settings are
  // restored before the result is put back in the caller's variable order.
  // Until that representation is built, the division of series is refused here,
  // before any operand is converted.
  if (!coef_kind_isbuilt(BH_POLP)) {
    zlk_runerror(473, "division");
    dropcoef(&a, ka);
    dropcoef(&b, kb);
    return coef_zero();
  }
  // the reordering reads the calling thread's context: ctx stands in for it
  t_cctx* const caller = t_cctx::getLocalCctx();
  if (ctx) t_cctx::setLocalCctx(ctx);
  t_cctx* cur = t_cctx::getLocalCctx();
  t_cctx priv;
  if (cur)
    priv.pushLocalCctx(cur);
  else
    t_cctx::setLocalCctx(&priv);
  priv.setMode(3);
  // the truncated variables lead, in the truncation's order: a divisor is a
  // series in them, whatever other variables (angles) its terms hold
  coef A = coef_zero(), B = coef_zero(), R = coef_zero();
  try {
    if (priv.getTronc()) priv.reorder(priv.getTronc(), true);
    A = zlk_coef_reorder(nullptr, takecoef(&a, ka));
    B = zlk_coef_reorder(nullptr, takecoef(&b, kb));
    coef a1 = handcoef(&A, 1), b1 = handcoef(&B, 1);
    R = division_with_prepare(&priv, &a1, 0, &b1, 0);
    if (cur)
      priv.popLocalCctx();
    else
      t_cctx::setLocalCctx(nullptr);
    cur = nullptr;
    R = zlk_coef_reorder(nullptr, handcoef(&R, 1));
  } catch (...) {
    // memory refused (error 436): what the division holds goes (a value
    // handed on is left zero), and the caller's context is the thread's again
    dropcoef(&a, ka), dropcoef(&b, kb);
    annulcoef(&A), annulcoef(&B), annulcoef(&R);
    if (cur) priv.popLocalCctx();
    t_cctx::setLocalCctx(caller);
    throw;
  }
  t_cctx::setLocalCctx(caller);
  return R;
}

coef zero_div_coef(t_cctx*, coef*, int, coef* b, int kb) {
  dropcoef(b, kb);
  return coef_zero();
}

coef coef_div_zero(t_cctx* ctx, coef* a, int ka, coef*, int) {
  zlk_runerror(ctx, 302);
  dropcoef(a, ka);
  return coef_zero();
}

coef pol_div_pol_cst_coef(t_cctx* ctx, coef* a, int ka, coef* b, int kb) {
  coef inv = division(copycoef(coef_cctx_get1(ctx)), 0, *b, kb);
  if (!kb) coef_setzero(*b);
  coef r = zlk_mulcoef(ctx, *a, ka, inv, 0, {.convert = false, .par = 0});
  if (!ka) coef_setzero(*a);
  return r;
}

namespace {
bool isnumber(const coef& c) { return c.flag != BH_ZERO && coef_kindrec(c.flag).idflag == IDF_CONSTANTE; }
complexe valueof(const coef& c) {
  if (coef_rec(c).iscplx(&c)) return coef_rec(c).coef2zdbl(&c);
  return {coef_rec(c).coef2dbl(&c), 0};
}
// Whether a number is NaN in either part: no subtraction cancels it.
bool isnan_number(const coef& c) {
  if (!isnumber(c)) return false;
  const complexe z = valueof(c);
  return std::isnan(z.re) || std::isnan(z.im);
}
// Whether lc times its inverse is no unit: NaN, or an infinity whose inverse
// is 0. A leading term that the division cannot cancel would come back for
// ever.
// Steps in a row at one exponent a residue of rounding may take.
constexpr int kresidue_steps = 64;
bool nounit(t_cctx* ctx, const coef& lc, const coef& inv) {
  if (!isnumber(lc)) return false;
  coef l = lc, i = inv;
  coef u = zlk_mulcoef(ctx, l, 1, i, 1, {.convert = false, .par = 0});
  const complexe z = isnumber(u) ? valueof(u) : complexe{0, 0};
  annulcoef(&u);
  return std::isnan(z.re) || std::isnan(z.im) || (z.re == 0 && z.im == 0);
}
}  // namespace

void pseudo_div(t_cctx* ctx, const coef& a, const coef& b, const t_basicvector<t_variable const*>& vars, coef& q,
                coef& r) {
  coef_setzero(q);
  coef_setzero(r);
  coef R = copycoef(a);
  const uint64_t n = vars.getsize();
  t_basicvector<int> E(n), E2(n);
  for (uint64_t i = 0; i < n; ++i) E[i] = 0;
  coef holder = coef_zero();
  const coef* lc = &holder;
  coef_rec(b).leadingterm_setcoefexpo(&b, vars, E, lc);
  coef one = coef_cctx_get1(ctx);
  coef lcv = *lc;
  coef inv = division(one, 1, lcv, 1);
  if (nounit(ctx, lcv, inv)) {
    zlk_runerror(ctx, 794, "div");
    annulcoef(&holder);
    annulcoef(&inv);
    annulcoef(&R);
    return;
  }
  const coef& m = coef_cctx_getneg1(ctx);
  // the monomial builder takes variables by plain pointer
  const t_basicvector<t_variable*>& mvars = reinterpret_cast<const t_basicvector<t_variable*>&>(vars);

  // A leading term whose subtraction (into the quotient or the remainder)
  // leaves a term at the same exponents:
  // rounded numbers leave a residue that shrinks to nothing within a few
  // steps, an interval keeps its width and would come back for ever.
  t_basicvector<int> Elast(n);
  for (uint64_t i = 0; i < n; ++i) Elast[i] = -1;
  int same = 0;
  while (!zlk_errorflag() && !zlk_iszero(R) && !(R.flag == BH_DBL && coef2type<double>(R) == 0.0)) {
    for (uint64_t i = 0; i < n; ++i) E2[i] = 0;
    coef term = coef_zero();
    coef* t = &term;
    bool ok = coef_rec(R).pseudo_div_rec(&R, &R, &r, vars, E, E2, t, 0);
    bool again = true;
    for (uint64_t i = 0; again && i < n; ++i) again = E2[i] == Elast[i];
    same = again ? same + 1 : 0;
    for (uint64_t i = 0; i < n; ++i) Elast[i] = E2[i];
    if (same > kresidue_steps && ok && coefkind_isnumber(t->flag) && !coefkind_isexact(t->flag) &&
        !coefkind_isinterval(t->flag)) {
      // A rounded residue lies far below the quotient's precision, but many
      // digits make it shrink too slowly to vanish: it is taken out whole.
      coef T = (t == &term) ? term : copycoef(*t);
      for (uint64_t i = 0; i < n; ++i) E2[i] += E[i];
      coef M = zlk_coef_cree_rec(ctx, mvars, E2, &T);
      coef mm = m;
      coef_rec(M).fmaccnotr[(unsigned char)mm.flag][(unsigned char)R.flag](ctx, &R, M, 1, mm, 1, 0);
      annulcoef(&M);
      same = 0;
      for (uint64_t i = 0; i < n; ++i) Elast[i] = -1;
      continue;
    }
    if (same > kresidue_steps) {
      if (t == &term) annulcoef(&term);
      zlk_runerror(ctx, 1611, "div");
      annulcoef(&q);
      annulcoef(&r);
      break;
    }
    coef T = (t == &term) ? term : copycoef(*t);
    if (isnan_number(T)) {
      zlk_runerror(ctx, 795, "div");
      annulcoef(&T);
      annulcoef(&q);
      annulcoef(&r);
      break;
    }
    if (!ok) {
      coef M = zlk_coef_cree_rec(ctx, mvars, E2, &T);
      coef mm = m;
      coef_rec(M).fmaccnotr[(unsigned char)mm.flag][(unsigned char)R.flag](ctx, &R, M, 1, mm, 1, 0);
      zlk_inccoef_seq(ctx, &r, &M);
    } else {
      coef Q1 = coef_rec(inv).mulnotr[(unsigned char)T.flag](ctx, &inv, 1, &T, 0, 0);
      coef M = zlk_coef_cree_rec(ctx, mvars, E2, &Q1);
      zlk_inccoef_seq2(ctx, &q, &M);
      coef mm = m;
      coef M2 = zlk_mulcoef(ctx, M, 0, mm, 1, {.convert = false, .par = 0});
      coef bb = b;
      coef_rec(M2).fmaccnotr[(unsigned char)bb.flag][(unsigned char)R.flag](ctx, &R, M2, 0, bb, 1, 0);
    }
  }
  annulcoef(&holder);
  annulcoef(&inv);
  annulcoef(&R);
}
