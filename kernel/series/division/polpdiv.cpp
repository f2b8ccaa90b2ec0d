// Division by a dense recursive polynomial (a power series in its variable,
// truncated at the variable's degree budget) and division of a dense
// polynomial by a constant.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include "coef/coef_cctxsettings.h"
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "coef/division.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "series/recpoly/exponents.h"
#include "series/division/polpdiv.h"
#include "series/recpoly/polynome.h"
#include "series/trunc/troncwork.h"
#include "series/division/division.h"
#include "series/trunc/troncature.h"
#include "series/trunc/troncunit.h"

namespace {

// Takes the array of a dense polynomial; its handle is left zero.
coef* takecells(coef& c) {
  coef* cells = coef2polp(c).cells;
  coef_setzero(c);
  return cells;
}

// Q[j] = (num - sum over p = 1..min(eB, j) of B[p] * Q[j - p]) / B[0], num
// consumed, in the context of Q[j]'s cell: its products keep what the
// truncation leaves beside its degree, and so does the division of its own
// terms by a number.
coef recurrence_step(t_cctx* ctx, coef num, const coef* B, int eB, const coef* Q, int j) {
  // num and the sum are the step's, also when memory is refused (error 436)
  t_coef_owned n(num);
  t_coef_owned s(coef_zero());
  for (int p = 1, e = std::min(eB, j); p <= e; ++p) {
    if (zlk_iszero(B[p]) || zlk_iszero(Q[j - p])) continue;
    coef x = B[p], y = Q[j - p];
    zlk_fmacoef_par(ctx, &s.get(), x, 1, y, 1, 0);
  }
  n.reset(zlk_tronc_keep(ctx, n.take()));
  if (!zlk_iszero(s.get())) {
    coef m = coef_cctx_getneg1(ctx);
    coef ms = zlk_mulcoef(ctx, s.take(), 0, m, 1);
    n.reset(zlk_addcoef(ctx, n.take(), 0, ms, 0));
  }
  if (zlk_iszero(n.get())) return coef_zero();
  coef b0 = B[0];
  coef q = n.take();
  return division_with_prepare(ctx, &q, 0, &b0, 1);
}

// num / c, num consumed and c kept, as the cell of degree d in x of a quotient.
coef cell_quotient(t_cctx* ctx, const t_variable* x, int64_t d, coef num, coef c) {
  if (zlk_tronc_pastbudget(ctx, x, d)) {
    annulcoef(&num);
    return coef_zero();
  }
  t_coef_owned n(num);  // refused memory (error 436) before it is handed on
  t_tronccell cell(ctx, x, d);
  num = zlk_tronc_keep(cell.get(), n.take());
  if (zlk_iszero(num)) return coef_zero();
  return division_with_prepare(cell.get(), &num, 0, &c, 1);
}

}  // namespace

namespace {
// Whether the calling thread's division has taken out the divisor's lowest
// monomial already: a divisor that still has one after it (a fraction
// variable's power kept as it is) cannot be inverted, and taking it out
// again would never end.
thread_local int tl_lowered = 0;

coef div_polp(t_cctx* ctx, coef& A, coef& B, coef& R);
}  // namespace

coef coef_div_polp_coef(t_cctx* ctx, coef* a, int ka, coef* b, int kb) {
  coef A, B = coef_zero(), R = coef_zero();
  try {
    A = takecoef(a, ka);
  } catch (...) {
    dropcoef(b, kb);
    throw;
  }
  try {
    B = takecoef(b, kb);
    // a divisor of several terms with negative powers of its variable: both
    // operands times the power that takes them out, so that only the
    // dividend's negative powers give budgets back (the grown budgets below
    // bound the quotient then); a lone term's quotient is its shift
    if (const polplein& bp = coef2polp(B);
        bp.degreemin < 0 && bp.degreemin < bp.degreemax && ctx->isTruncatedVariable(bp.var)) {
      coef up = zlk_tronc_monomial(ctx, {{bp.var, -(int64_t)bp.degreemin}}, 1);
      if (zlk_errorflag()) {
        annulcoef(&A), annulcoef(&B), annulcoef(&up);
        return coef_zero();
      }
      t_coef_owned held(up);
      A = zlk_mulcoef(ctx, handcoef(&A, 1), 0, up, 1, {.truncate = false});
      B = zlk_mulcoef(ctx, handcoef(&B, 1), 0, held.take(), 0, {.truncate = false});
    }
    // where the cells' own cuts are lossy (a negative budget, negative
    // powers in A), the quotient is made under grown budgets and cut once
    t_troncloose loose(ctx, A, B, t_troncloose::t_quotient{});
    if (!loose.active()) return div_polp(ctx, A, B, R);
    t_coef_owned q(div_polp(loose.get(), A, B, R));
    loose.cut(q.get());
    return q.take();
  } catch (...) {
    // memory refused (error 436): what the quotient holds goes (a value
    // handed on is left zero)
    annulcoef(&A), annulcoef(&B), annulcoef(&R);
    throw;
  }
}

namespace {
// The quotient A/B (both consumed), its dense cells made in R.
coef div_polp(t_cctx* ctx, coef& A, coef& B, coef& R) {
  polplein& bp = coef2polp(B);
  t_variable* x = bp.var;
  const int bmin = bp.degreemin, bmax = bp.degreemax;
  const bool samevar = A.flag == BH_POLP && polplein_cmpvar(ctx, coef2polp(A).var, x) == 0;
  if (A.flag == BH_POLP && polplein_cmpvar(ctx, coef2polp(A).var, x) < 0) {
    // A in an earlier variable: every cell of A is divided by B
    polplein& ap = coef2polp(A);
    for (int i = 0, n = ap.getlen(); i < n && !zlk_errorflag(); ++i) {
      if (zlk_iszero(ap.cells[i])) continue;
      const int d = ap.degreemin + i;
      if (zlk_tronc_pastbudget(ctx, ap.var, d)) {
        annulcoef(&ap.cells[i]);
        continue;
      }
      t_tronccell cell(ctx, ap.var, d);
      ap.cells[i] = coef_div_polp_coef(cell.get(), &ap.cells[i], 0, &B, 1);
    }
    annulcoef(&B);
    if (zlk_errorflag()) {
      annulcoef(&A);
      return coef_zero();
    }
    return polplein_supzero(A, 0);
  }
  // the quotient's exponents are A's less bmin
  const int64_t alo = samevar ? coef2polp(A).degreemin : 0, ahi = samevar ? coef2polp(A).degreemax : 0;
  if (!zlk_exponents_fit(alo - bmin, bmin == bmax ? ahi - bmin : alo - bmin)) {
    annulcoef(&A);
    annulcoef(&B);
    return coef_zero();
  }
  if (bmin == bmax) {
    // a single term c*x^d: the quotient by c, shifted by -d
    t_coef_owned held(*bp.getcoef(bmin));
    const coef c = held.get();
    free(takecells(B));
    if (samevar) {
      polplein& ap = coef2polp(A);
      for (int i = 0, n = ap.getlen(); i < n && !zlk_errorflag(); ++i) {
        if (zlk_iszero(ap.cells[i])) continue;
        coef num = ap.cells[i];
        coef_setzero(ap.cells[i]);
        ap.cells[i] = cell_quotient(ctx, x, (int64_t)ap.degreemin + i - bmin, num, c);
      }
      held.reset(coef_zero());
      ap.degreemin -= bmin, ap.degreemax -= bmin;
      if (zlk_errorflag()) {
        annulcoef(&A);
        return coef_zero();
      }
      return supzero(A);
    }
    t_coef_owned q(cell_quotient(ctx, x, -(int64_t)bmin, handcoef(&A, 1), c));
    held.reset(coef_zero());
    if (zlk_iszero(q.get()) || bmin == 0) return q.take();
    polplein_allocate(&R, -bmin, -bmin, x);
    *coef2polp(R).getcoef(-bmin) = q.take();
    return handcoef(&R, 1);
  }
  if (!ctx->getTroncwork() || !ctx->isTruncatedVariable(x)) {
    runerror_nottruncated(ctx, x);
    annulcoef(&A);
    annulcoef(&B);
    return coef_zero();
  }
  // B = m * B'' with m the lowest power of the later truncated variables:
  // A/B is (A/m) / B'', whose lowest cell must hold a term free of them
  const t_troncmono m = zlk_tronc_lowest(ctx, B, x);
  if (!m.empty() && tl_lowered > 0) {
    zlk_tronc_refuse_nounit(ctx, B);
    annulcoef(&A);
    annulcoef(&B);
    return coef_zero();
  }
  if (!m.empty()) {
    coef inv = zlk_tronc_monomial(ctx, m, -1);
    if (zlk_errorflag()) {
      annulcoef(&A);
      annulcoef(&B);
      return coef_zero();
    }
    t_coef_owned held(inv);
    A = zlk_mulcoef(ctx, handcoef(&A, 1), 0, inv, 1, {.truncate = false});
    B = zlk_mulcoef(ctx, handcoef(&B, 1), 0, held.take(), 0, {.truncate = false});
    struct t_lowering {
      t_lowering() { ++tl_lowered; }
      ~t_lowering() { --tl_lowered; }
    } lowering;
    return coef_div_polp_coef(ctx, &A, 0, &B, 0);
  }
  if (!zlk_tronc_hasconstant(ctx, *bp.getcoef(bmin))) {
    zlk_tronc_refuse_nounit(ctx, B);
    annulcoef(&A);
    annulcoef(&B);
    return coef_zero();
  }
  // B = x^bmin * B' with B'(0) != 0: A/B = (A/B') * x^-bmin, where A/B' is
  // needed up to degree N + bmin for the quotient to reach degree N
  const int64_t N = (int64_t)ctx->getTroncwork()->getnivh(x) + bmin;
  const int eB = bmax - bmin;
  const coef* Bc = bp.cells;
  // the cells are R's from the start, so that a refusal finds them
  if (samevar) {
    polplein& ap = coef2polp(A);
    const int lo = ap.degreemin, hi = ap.degreemax;
    if (lo <= N && polplein_spanfits(lo, N)) {
      polplein_allocate(&R, lo - bmin, (int)N - bmin, x);
      coef* Q = coef2polp(R).cells;
      const int n = (int)(N - lo + 1);
      for (int j = 0; j < n && !zlk_errorflag(); ++j) {
        const int k = lo + j;
        t_tronccell cell(ctx, x, (int64_t)k - bmin);
        coef num = coef_zero();
        if (k <= hi) std::swap(num, *ap.getcoef(k));
        Q[j] = recurrence_step(cell.get(), num, Bc, eB, Q, j);
      }
    }
    annulcoef(&A);
  } else if (N >= 0 && polplein_spanfits(0, N)) {
    polplein_allocate(&R, -bmin, (int)N - bmin, x);
    coef* Q = coef2polp(R).cells;
    for (int k = 0; k <= N && !zlk_errorflag(); ++k) {
      t_tronccell cell(ctx, x, (int64_t)k - bmin);
      coef num = coef_zero();
      if (k == 0) std::swap(num, A);
      Q[k] = recurrence_step(cell.get(), num, Bc, eB, Q, k);
    }
  }
  annulcoef(&A);
  annulcoef(&B);
  if (zlk_errorflag()) {
    annulcoef(&R);
    return coef_zero();
  }
  return supzero(handcoef(&R, 1));
}
}  // namespace

coef polplein_div_cons(t_cctx* ctx, coef* P, int kp, coef* c, int kc) {
  coef R = takecoef_or_drop(P, kp, c, kc);
  polplein& p = coef2polp(R);
  // as the product by 1/c: no term past the truncation
  try {
    for (int i = 0, n = p.getlen(); i < n && !zlk_errorflag(); ++i) {
      if (zlk_iszero(p.cells[i])) continue;
      const int d = p.degreemin + i;
      if (zlk_tronc_pastbudget(ctx, p.var, d)) {
        annulcoef(&p.cells[i]);
        continue;
      }
      // handed on: a refused quotient leaves the cell zero, not a number it freed
      if (coef_rec(p.cells[i]).idflag == IDF_CONSTANTE) {
        p.cells[i] = division(ctx, handcoef(&p.cells[i], 1), 0, *c, 1);
        continue;
      }
      t_tronccell cell(ctx, p.var, d);
      p.cells[i] = division(cell.get(), handcoef(&p.cells[i], 1), 0, *c, 1);
    }
  } catch (...) {
    // memory refused (error 436): the quotient begun goes, and c if handed here
    annulcoef(&R);
    dropcoef(c, kc);
    throw;
  }
  dropcoef(c, kc);
  if (zlk_errorflag()) {
    annulcoef(&R);
    return coef_zero();
  }
  return supzero(R);
}

coef polynome_div_cons(t_cctx* ctx, coef* P, int kp, coef* c, int kc) {
  coef R = takecoef_or_drop(P, kp, c, kc);
  polynome& p = coef2poly(R);
  // as the dense form divides: each number once, no term past the truncation
  try {
    for (terme* t = p.getrootterm(); t && !zlk_errorflag(); t = t->next) {
      if (zlk_iszero(t->c)) continue;
      if (zlk_tronc_pastbudget(ctx, p.getvar(), t->deg)) {
        annulcoef(&t->c);
        continue;
      }
      // handed on: a refused quotient leaves the term zero, not a number it freed
      if (coef_rec(t->c).idflag == IDF_CONSTANTE) {
        t->c = division(ctx, handcoef(&t->c, 1), 0, *c, 1);
        continue;
      }
      t_tronccell cell(ctx, p.getvar(), t->deg);
      t->c = division(cell.get(), handcoef(&t->c, 1), 0, *c, 1);
    }
  } catch (...) {
    // memory refused (error 436): the quotient begun goes, and c if handed here
    annulcoef(&R);
    dropcoef(c, kc);
    throw;
  }
  dropcoef(c, kc);
  if (zlk_errorflag()) {
    annulcoef(&R);
    return coef_zero();
  }
  p.resettotalterm();
  return polynome_supzero(R, 0);
}

// Any kind divided by a dense polynomial goes through its series expansion;
// a sparse polynomial divided by a number divides each number, as a dense one.
namespace {
void polp_divisor_column(t_coef_vtable& r) { r.division[BH_POLP] = coef_div_polp_coef; }
void poly_numbercells(int a, t_coefnum_nature) {
  if (a != 0) coef_vtable_meetnumber(a, BH_POLY, {.division = {.kindfirst = polynome_div_cons}});
}
}  // namespace

void polpdiv_register() {
  coef_vtable_register_kindcells({BH_POLP, nullptr, nullptr, polp_divisor_column});
  coef_vtable_register_kindcells({.kind = ZLK_COEF_NOKIND, .number = poly_numbercells});
}
