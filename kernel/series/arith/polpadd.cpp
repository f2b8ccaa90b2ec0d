// Sums of dense recursive polynomials, level by level.
#include <cstdlib>
#include <cstring>
#include <vector>
#include <algorithm>
#include "coef/coefutil.h"
#include "runtime/objects/objects.h"
#include "series/arith/polparith.h"
#include "series/recpoly/polytask.h"
#include "series/arith/arith.h"
#include "series/recpoly/exponents.h"


// handed on: a sum refused its memory (error 436) leaves d zero, not a value
// it released
static inline void addinto(t_cctx* ctx, coef* d, coef* c, int kc, int par) {
  coef a = handcoef(d, 1);
  *d = coef_rec(a).add[coef_col(*c)](ctx, &a, 0, c, kc, par);
}

namespace {

// Q's cells of the degrees lo + [k0, k1) added into R's.
struct t_polpadd_body {
  polplein* R;
  polplein* Q;
  int kq;
  int lo;
  int par;  // the sums of the cells themselves may take the workers
  void run(t_cctx* c, int k0, int k1) const {
    for (int k = k0; k < k1; ++k) {
      const int d = lo + k;
      coef* y = Q->getcoef(d);
      if (zlk_iszero(*y)) continue;
      coef* dst = R->getcoef(d);
      // a cell moved leaves Q zero: Q and R never hold one cell both
      if (zlk_iszero(*dst)) *dst = kq ? copycoef(*y) : handcoef(y, 1);
      else addinto(c, dst, y, kq, par);
    }
  }
};

// Adds Q's cells of degrees lo..hi into R: pieces of degrees taken by the
// workers when allowed and, by the grain, worth it. The pieces are claimed one
// at a time, so that cells of unequal sizes need no weighing beforehand.
void add_cells(t_cctx* ctx, polplein& R, polplein& Q, int kq, int lo, int hi, int par) {
  if (hi < lo) return;
  const int K = hi - lo + 1;
  const t_polpadd_body body{&R, &Q, kq, lo, par};
  // nested in a prefix that runs alone: sequential, without asking the workers
  if (!par || K == 1 || VELTA_grain_plain()) {
    body.run(ctx, 0, K);
    return;
  }
  zlk_run_ranges_by(
      ctx, body, K, [](int k) { return (uint64_t)k; }, std::min(K, kPolyRangesPerWorker * zlk_polytask_workers()));
}

}  // namespace

coef Paddpolpcoef(t_cctx* ctx, coef P, coef c, int par) {
  if (zlk_iszero(c)) return P;
  polplein& p = coef2polp(P);
  const int dmin = p.degreemin, dmax = p.degreemax;
  // memory refused (error 436): P goes whole (a cell handed to a sum is left
  // zero), c with it unless the sum took it
  bool added = false;
  try {
    if (dmin <= 0 && dmax >= 0) {
      addinto(ctx, p.getcoef(0), &c, 0, par);
      // an end cell that cancels leaves a zero end
      if (dmin == 0 || dmax == 0) P = supzero(P);
      added = true;
    }
  } catch (...) {
    annulcoef(&P);
    throw;
  }
  if (added) {
    // the cell of degree 0 may have become a number, or gone
    zlk_numleaves_normal(ctx, P);
    return P;
  }
  // widen to degree 0; the new cells between are zero
  if (!polplein_spanfits(std::min(dmin, 0), std::max(dmax, 0))) {
    annulcoef(&c);
    return P;
  }
  try {
    polplein_resize(p, 0, 0);
  } catch (...) {
    annulcoef(&P);
    annulcoef(&c);
    throw;
  }
  *p.getcoef(0) = c;
  return P;
}

coef Paddpolpcons(t_cctx* ctx, coef* P, int kp, coef* c, int kc, int par) {
  coef p = takecoef_or_drop(P, kp, c, kc);
  coef k = takecoef_or_drop(c, kc, &p, 0);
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
  if (!polplein_spanfits(lo, hi)) {
    dropcoef(b, kb);
    return takecoef(a, ka);
  }
  coef R = coef_zero();
  bool filled = false;
  try {
    polplein_allocate(&R, lo, hi, P.var);
    polplein& r = coef2polp(R);
    for (int d : zlk_degrees(P.degreemin, P.degreemax)) {
      coef* x = P.getcoef(d);
      if (!zlk_iszero(*x)) *r.getcoef(d) = ka ? copycoef(*x) : *x;
    }
    filled = true;
    add_cells(ctx, r, Q, kb, Q.degreemin, Q.degreemax, par);
  } catch (...) {
    // memory refused (error 436): once filled, R holds every cell of P (a
    // moved one cannot be refused) and those of Q it took, Q the others
    annulcoef(&R);
    if (!filled) {
      dropcoef(a, ka);
    } else if (!ka) {
      free(P.cells);
      coef_setzero(*a);
    }
    dropcoef(b, kb);
    throw;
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
  coef r;
  try {
    r = supzero(R);
  } catch (...) {
    annulcoef(&R);  // a trimmed array refused: R is still whole
    throw;
  }
  zlk_numleaves_normal(ctx, r);
  return r;
}

coef Paddpolppolp(t_cctx* ctx, coef* a, int ka, coef* b, int kb, int par) {
  const int o = polplein_cmpvar(ctx, coef2polp(*a).var, coef2polp(*b).var);
  if (o == 0) return polp_add_polp_same(ctx, a, ka, b, kb, par);
  coef x = takecoef_or_drop(a, ka, b, kb), y = takecoef_or_drop(b, kb, &x, 0);
  return o < 0 ? Paddpolpcoef(ctx, x, y, par) : Paddpolpcoef(ctx, y, x, par);
}

coef Paddzerocoef(t_cctx*, coef*, int, coef* b, int kb, int) { return takecoef(b, kb); }
coef Paddcoefzero(t_cctx*, coef* a, int ka, coef*, int, int) { return takecoef(a, ka); }

namespace {
// The zero kind's sums with any kind, in both operand orders.
void zero_addrow(t_coef_vtable& z, int k) { z.add[k] = Paddzerocoef; }
void zero_addcolumn(t_coef_vtable& r) { r.add[0] = Paddcoefzero; }
}  // namespace

void polpadd_register() {
  coef_vtable_register_kindcells({.kind = BH_ZERO, .row = zero_addrow, .column = zero_addcolumn});
}
