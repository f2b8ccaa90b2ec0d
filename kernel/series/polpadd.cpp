// Sums of dense recursive polynomials, level by level.
#include <cstdlib>
#include <cstring>
#include "coef/coefutil.h"
#include "runtime/cctx.h"
#include "series/polparith.h"

static inline int col(const coef& c) { return (unsigned char)c.flag; }

static inline void addinto(t_cctx* ctx, coef* d, coef* c, int kc, int par) {
  *d = coef_rec(*d).add[col(*c)](ctx, d, 0, c, kc, par);
}

coef Paddpolpcoef(t_cctx* ctx, coef P, coef c, int par) {
  if (zlk_iszero(c)) return P;
  polplein& p = coef2polp(P);
  const int dmin = p.degreemin, dmax = p.degreemax;
  if (dmin <= 0 && dmax >= 0) {
    addinto(ctx, p.getcoef(0), &c, 0, par);
    // an end cell that cancels leaves a zero end
    return (dmin == 0 || dmax == 0) ? supzero(P) : P;
  }
  // widen to degree 0; the new cells between are zero
  polplein_resize(p, 0, 0);
  *p.getcoef(0) = c;
  return P;
}

coef Paddpolpcons(t_cctx* ctx, coef* P, int kp, coef* c, int kc, int par) {
  coef p = takecoef(P, kp);
  coef k = takecoef(c, kc);
  return Paddpolpcoef(ctx, p, k, par);
}

coef Paddconspolp(t_cctx* ctx, coef* c, int kc, coef* P, int kp, int par) {
  return Paddpolpcons(ctx, P, kp, c, kc, par);
}

// P + Q in the same variable. Cells of one operand alone are moved or copied;
// overlapping cells are added. The ends of the result come from a single
// operand unless the ranges share an end, which may cancel.
static coef polp_add_polp_same(t_cctx* ctx, coef* a, int ka, coef* b, int kb, int par) {
  polplein& P = coef2polp(*a);
  polplein& Q = coef2polp(*b);
  const int lo = P.degreemin < Q.degreemin ? P.degreemin : Q.degreemin;
  const int hi = P.degreemax > Q.degreemax ? P.degreemax : Q.degreemax;
  coef R;
  polplein_allocate(&R, lo, hi, P.var);
  polplein& r = coef2polp(R);
  for (int d = P.degreemin; d <= P.degreemax; ++d) {
    coef* x = P.getcoef(d);
    if (!zlk_iszero(*x)) *r.getcoef(d) = ka ? copycoef(*x) : *x;
  }
  for (int d = Q.degreemin; d <= Q.degreemax; ++d) {
    coef* y = Q.getcoef(d);
    if (zlk_iszero(*y)) continue;
    coef* dst = r.getcoef(d);
    if (zlk_iszero(*dst)) *dst = kb ? copycoef(*y) : *y;
    else addinto(ctx, dst, y, kb, par);
  }
  // the cells were handed over or copied: only the arrays remain
  if (!ka) {
    free(P.cells);
    coef_setzero(*a);
  }
  if (!kb) {
    free(Q.cells);
    coef_setzero(*b);
  }
  return supzero(R);
}

coef Paddpolppolp(t_cctx* ctx, coef* a, int ka, coef* b, int kb, int par) {
  const int o = polplein_cmpvar(ctx, coef2polp(*a).var, coef2polp(*b).var);
  if (o == 0) return polp_add_polp_same(ctx, a, ka, b, kb, par);
  coef x = takecoef(a, ka), y = takecoef(b, kb);
  return o < 0 ? Paddpolpcoef(ctx, x, y, par) : Paddpolpcoef(ctx, y, x, par);
}
