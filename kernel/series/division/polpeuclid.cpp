// Euclidean and exact division of dense recursive polynomials.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include "coef/coef_cctxsettings.h"
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "series/division/polpdiv.h"
#include "series/recpoly/exponents.h"

namespace {


coef euclid(t_cctx* ctx, const coef& a, const coef& b, coef* rem) {
  return coef_rec(a).division_euclid[coef_col(b)](ctx, &a, &b, rem);
}
void exact(t_cctx* ctx, coef* a, const coef& b) { coef_rec(*a).division_exact[coef_col(b)](ctx, a, &b); }

// The quotients, remainders and products below are held while they are
// made: what is made goes when memory is refused (error 436).

// r += -(q * c), q and c kept; *r is handed to the sum.
void subproduct(t_cctx* ctx, coef* r, const coef& q, const coef& c) {
  coef x = q, y = c;
  t_coef_owned p(coef_rec(x).mulnotr[coef_col(y)](ctx, &x, 1, &y, 1, 0));
  coef m = coef_cctx_getneg1(ctx);
  coef a = p.take();
  coef n = coef_rec(a).mulnotr[coef_col(m)](ctx, &a, 0, &m, 1, 0);
  if (zlk_iszero(n)) return;
  coef s = handcoef(r, 1);
  *r = coef_rec(s).add[coef_col(n)](ctx, &s, 0, &n, 0, 0);
}

// A copy of P's cells laid out over [lo, P's highest degree] (lo <= P's lowest).
coef widened_copy(const polplein& P, int lo) {
  t_coef_owned r(coef_zero());
  polplein_allocate(&r.get(), lo, P.degreemax, P.var);
  for (int d : zlk_degrees(P.degreemin, P.degreemax))
    if (!zlk_iszero(*P.getcoef(d))) *coef2polp(r.get()).getcoef(d) = copycoef(*P.getcoef(d));
  return r.take();
}

// q * x^s for a quotient q (dense in x, or free of x), taken.
coef shifted(coef q, t_variable* x, int s) {
  if (s == 0 || zlk_iszero(q)) return q;
  if (q.flag == BH_POLP && coef2polp(q).var == x) {
    coef2polp(q).degreemin += s;
    coef2polp(q).degreemax += s;
    return supzero(q);
  }
  t_coef_owned held(q);
  coef r;
  polplein_allocate(&r, s, s, x);
  *coef2polp(r).getcoef(s) = held.take();
  return r;
}

// Cell by cell through b; the remainder's cells beside the quotient's.
coef euclid_cells(t_cctx* ctx, const polplein& A, const coef& b, coef* rem) {
  t_coef_owned Q(coef_zero()), R(coef_zero());
  polplein_allocate(&Q.get(), A.degreemin, A.degreemax, A.var);
  if (rem) polplein_allocate(&R.get(), A.degreemin, A.degreemax, A.var);
  for (int d : zlk_degrees(A.degreemin, A.degreemax)) {
    const coef& c = *A.getcoef(d);
    if (zlk_iszero(c)) continue;
    coef r = coef_zero();
    *coef2polp(Q.get()).getcoef(d) = euclid(ctx, c, b, rem ? &r : nullptr);
    if (rem) *coef2polp(R.get()).getcoef(d) = r;
  }
  if (rem) *rem = polplein_supzero(R.take(), 1);
  return polplein_supzero(Q.take(), 1);
}

}  // namespace

coef polp_division_euclid(t_cctx* ctx, coef const* a, coef const* b, coef* rem) {
  return euclid_cells(ctx, coef2polp(*a), *b, rem);
}

coef division_euclid_polp(t_cctx* ctx, const coef& a, const coef& b, coef* rem) {
  const polplein& A = coef2polp(a);
  const polplein& B = coef2polp(b);
  *rem = coef_zero();
  const int o = polplein_cmpvar(ctx, A.var, B.var);
  if (o < 0) return euclid_cells(ctx, A, b, rem);
  if (o > 0 || A.degreemax < B.degreemax) {
    *rem = copycoef(a);
    return coef_zero();
  }
  // long division by the leading cell; R laid out low enough for every update
  const int lo = std::min({A.degreemin, 0, A.degreemin + B.degreemin - B.degreemax});
  t_coef_owned R(widened_copy(A, lo));
  polplein& r = coef2polp(R.get());
  t_coef_owned Q(coef_zero());
  const int bmax = B.degreemax, bmin = B.degreemin;
  polplein_allocate(&Q.get(), 0, A.degreemax - bmax, A.var);
  for (int d = A.degreemax; d >= bmax && !zlk_errorflag(); --d) {
    coef* top = r.getcoef(d);
    if (zlk_iszero(*top)) continue;
    coef q = euclid(ctx, *top, *B.getcoef(bmax), nullptr);
    annulcoef(top);
    coef_setzero(*top);
    if (zlk_iszero(q)) continue;
    // the quotient's cell holds q while the products read it
    *coef2polp(Q.get()).getcoef(d - bmax) = q;
    for (int e = bmin; e < bmax; ++e)
      if (!zlk_iszero(*B.getcoef(e))) subproduct(ctx, r.getcoef(d - bmax + e), q, *B.getcoef(e));
  }
  *rem = polplein_supzero(R.take(), 1);
  return polplein_supzero(Q.take(), 1);
}

coef polp_division_euclid_polp(t_cctx* ctx, coef const* a, coef const* b, coef* rem) {
  coef r = coef_zero();
  coef q = division_euclid_polp(ctx, *a, *b, &r);
  if (rem) *rem = r;
  else annulcoef(&r);
  return q;
}

void polp_division_exact(t_cctx* ctx, coef* a, coef const* b) {
  polplein& A = coef2polp(*a);
  for (int i = 0, n = A.getlen(); i < n; ++i)
    if (!zlk_iszero(A.cells[i])) exact(ctx, &A.cells[i], *b);
  *a = polplein_supzero(*a, 0);
}

// A is taken: it goes, and the quotient begun, when memory is refused (error 436).
coef division_exact_polp(t_cctx* ctx, coef A, const coef& b) {
  t_coef_owned held(A);
  const polplein& B = coef2polp(b);
  const int o = polplein_cmpvar(ctx, coef2polp(A).var, B.var);
  if (o < 0) {
    polp_division_exact(ctx, &held.get(), &b);
    return held.take();
  }
  if (o > 0) {
    // A is free of B's variable: only a single term c*y^k divides it
    if (B.degreemin != B.degreemax) {
      zlk_runerror(ctx, 641);
      return coef_zero();
    }
    if (A.flag == BH_POLP) polp_division_exact(ctx, &held.get(), B.getcoef(B.degreemin));
    else exact(ctx, &held.get(), *B.getcoef(B.degreemin));
    return shifted(held.take(), B.var, -B.degreemin);
  }
  polplein& a = coef2polp(held.get());
  t_variable* x = a.var;
  const int amin = a.degreemin, bmin = B.degreemin;
  if (amin < 0 || bmin < 0 || (amin > 0 && a.degreemax >= B.degreemax)) {
    // negative powers, or a dividend stored from a positive degree on (whose
    // missing low cells the long division below would write): relabel both
    // to start at degree 0, the quotient shifted back
    a.degreemax -= amin;
    a.degreemin = 0;
    t_coef_owned b0(copycoef(b));
    coef2polp(b0.get()).degreemax -= bmin;
    coef2polp(b0.get()).degreemin = 0;
    coef q = division_exact_polp(ctx, held.take(), b0.get());
    if (zlk_errorflag()) {
      annulcoef(&q);
      return coef_zero();
    }
    return shifted(q, x, amin - bmin);
  }
  const int amax = a.degreemax, bmax = B.degreemax;
  if (amax < bmax) {
    zlk_runerror(ctx, 641);
    return coef_zero();
  }
  t_coef_owned Q(coef_zero());
  polplein_allocate(&Q.get(), 0, amax - bmax, x);
  const coef& lead = *B.getcoef(bmax);
  for (int d = amax; d >= bmax && !zlk_errorflag(); --d) {
    coef* top = a.getcoef(d);
    if (zlk_iszero(*top)) continue;
    exact(ctx, top, lead);
    coef q = *top;
    coef_setzero(*top);
    if (zlk_iszero(q)) continue;
    // the quotient's cell holds q while the products read it
    *coef2polp(Q.get()).getcoef(d - bmax) = q;
    for (int e = bmax - 1; e >= bmin && d - bmax + e >= bmax; --e)
      if (!zlk_iszero(*B.getcoef(e))) subproduct(ctx, a.getcoef(d - bmax + e), q, *B.getcoef(e));
  }
  if (zlk_errorflag()) return coef_zero();
  return polplein_supzero(Q.take(), 1);
}

void polp_division_exact_polp(t_cctx* ctx, coef* a, coef const* b) {
  coef A = *a;
  coef_setzero(*a);
  *a = division_exact_polp(ctx, A, *b);
}
