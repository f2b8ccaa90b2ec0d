/*
 * Multiplies coefficients while keeping only the terms that match a monomial's exponents.
 * multrcoef sorts the monomial into cells, multrmon_run settles the variable order, and Mmultrcoef
 * picks a kernel from the operands' kinds. Dense operands end in split, which uses up the cell of
 * its own variable and comes back through Mmultrcoef for the inner coefficients, until no cell is
 * left or numbers or zeros are met. Throughout, ka or kb equal to 0 means that the operand is
 * handed over, otherwise the caller keeps it.
 */
#include "series/products/polpmultrmon.h"
#include <algorithm>
#include <utility>
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "runtime/objects/objects.h"
#include "runtime/system/system.h"
#include "series/recpoly/ordoncoef.h"
#include "series/products/products.h"
#include "series/recpoly/exponents.h"

namespace {
using namespace multrmon_detail;

// c*t^d as a dense polynomial; zero for a zero c.
coef monomial_cell(t_variable* t, int d, coef c) {
  // A double 0.0 has its own kind, so it is exchanged for the zero kind here instead of being
  // stored in an array.
  if (iszeroval(c)) {
    annulcoef(&c);
    return coef_zero();
  }
  if (d == 0) return c;
  coef r;
  // The array spans the one degree d, and c moves into it.
  polplein_allocate(&r, d, d, t);
  *coef2polp(r).getcoef(d) = c;
  return r;
}



// a's cell i times b's cell j from the cell on, both kept.
coef cellproduct(t_cctx* ctx, const polplein& A, int i, coef* b, const troncmon* cell, int par) {
  // The const_cast only suits the signature: the product is asked to keep both operands, so the
  // cells still belong to their arrays.
  coef* x = const_cast<coef*>(A.getcoef(i));
  if (zlk_iszero(*x) || zlk_iszero(*b)) return coef_zero();
  return Mmultrcoef(ctx, x, 1, b, 1, cell, par);
}

// a dense (in vA), b anything independent of variables before vA, or dense.
coef split(t_cctx* ctx, coef* a, int ka, coef* b, int kb, const troncmon* cell, int par) {
  const polplein& A = coef2polp(*a);
  // Neither operand contains a variable before va, so a cell asking exponent 0 of one is already
  // met and is skipped.
  t_variable* va = A.var;
  while (cell && cell->degree == 0 && ctx->compareOrder(cell->variable, va) < 0) cell = cell->next;
  // Ownership goes on with ka and kb here, so this path must not reach the release at the end.
  if (!cell) return Mmultrcoef(ctx, a, ka, b, kb, nullptr, par);
  t_variable* t = cell->variable;
  const int o = ctx->compareOrder(t, va);
  const bool bsame = b->flag == BH_POLP && coef2polp(*b).var == va;
  coef r = coef_zero();
  if (o < 0) {
    // t^d with d != 0 is carried by no term
  } else if (o == 0) {
    const int d = cell->degree;
    if (bsame) {
      const polplein& B = coef2polp(*b);
      // The sums are taken in 64 bits because two int degrees can overflow; a degree outside the
      // range leaves r zero.
      if (d >= (int64_t)A.degreemin + B.degreemin && d <= (int64_t)A.degreemax + B.degreemax) {
        coef s = coef_zero();
        // Both i and d - i must stay inside their arrays. With A on 0..3, B on 1..2 and d = 4, i
        // runs from 2 to 3, giving the pairs (2,2) and (3,1).
        const int64_t i0 = std::max<int64_t>(A.degreemin, (int64_t)d - B.degreemax);
        const int64_t i1 = std::min<int64_t>(A.degreemax, (int64_t)d - B.degreemin);
        for (int i : zlk_degrees((int)i0, (int)i1))
          s = addinto(ctx, s, cellproduct(ctx, A, i, const_cast<coef*>(B.getcoef(d - i)), cell->next, par));
        r = monomial_cell(t, d, s);
      }
    } else if (d >= A.degreemin && d <= A.degreemax) {
      // b is free of t, so only A's cell d can give t^d; this cell is then spent and the recursion
      // takes the next.
      r = monomial_cell(t, d, cellproduct(ctx, A, d, b, cell->next, par));
    }
  } else if (bsame) {
    const polplein& B = coef2polp(*b);
    // Tested before the int sums below, which could otherwise wrap.
    if (!zlk_exponents_fit((int64_t)A.degreemin + B.degreemin, (int64_t)A.degreemax + B.degreemax)) {
      dropcoefs(a, ka, b, kb);
      return r;
    }
    const int lo = A.degreemin + B.degreemin, hi = A.degreemax + B.degreemax;
    polplein_allocate(&r, lo, hi, va);
    polplein& R = coef2polp(r);
    // The cell concerns a later variable, so every degree of va is formed and the cell is passed
    // down unspent.
    for (int k : zlk_degrees(lo, hi)) {
      coef s = coef_zero();
      const int64_t j0 = std::max<int64_t>(A.degreemin, (int64_t)k - B.degreemax);
      const int64_t j1 = std::min<int64_t>(A.degreemax, (int64_t)k - B.degreemin);
      for (int j : zlk_degrees((int)j0, (int)j1))
        s = addinto(ctx, s, cellproduct(ctx, A, j, const_cast<coef*>(B.getcoef(k - j)), cell, par));
      *R.getcoef(k) = iszeroval(s) ? (annulcoef(&s), coef_zero()) : s;
    }
    // Truncation or cancellation can empty cells, the outermost included.
    r = polplein_supzero(r, 0);
  } else {
    polplein_allocate(&r, A.degreemin, A.degreemax, va);
    polplein& R = coef2polp(r);
    for (int k : zlk_degrees(A.degreemin, A.degreemax)) {
      coef s = cellproduct(ctx, A, k, b, cell, par);
      *R.getcoef(k) = iszeroval(s) ? (annulcoef(&s), coef_zero()) : s;
    }
    r = polplein_supzero(r, 0);
  }
  // The products above kept both operands, so they are released once, here.
  dropcoefs(a, ka, b, kb);
  return r;
}

}  // namespace

coef Mmultrcoef(t_cctx* ctx, coef* a, int ka, coef* b, int kb, const troncmon* cell, int par) {
  coef r;
  if (!cell) r = zlk_mulcoef(ctx, *a, ka, *b, kb, {.convert = false, .par = par});
  else r = coef_rec(*a).multrmon[coef_col(*b)](ctx, a, ka, b, kb, cell, par);
  // An operand handed over is gone after the call; zeroing it keeps the caller from holding a
  // stale value.
  if (!ka) coef_setzero(*a);
  if (!kb) coef_setzero(*b);
  return r;
}

coef Mmultrcoef_polp_polp(t_cctx* ctx, coef* a, int ka, coef* b, int kb, const troncmon* cell, int par) {
  // split must walk the variable that comes first in the order, so the operands swap together with
  // their flags.
  if (ctx->compareOrder(coef2polp(*b).var, coef2polp(*a).var) < 0) return split(ctx, b, kb, a, ka, cell, par);
  return split(ctx, a, ka, b, kb, cell, par);
}
coef Pmultrmonpolpcons(t_cctx* ctx, coef* a, int ka, coef* b, int kb, const troncmon* cell, int par) {
  return split(ctx, a, ka, b, kb, cell, par);
}
coef Pmultrmonconspolp(t_cctx* ctx, coef* a, int ka, coef* b, int kb, const troncmon* cell, int par) {
  return split(ctx, b, kb, a, ka, cell, par);
}

coef Mmultrcoef_coefnum(t_cctx* ctx, coef* a, int ka, coef* b, int kb, const troncmon* cell, int par) {
  while (cell && cell->degree == 0) cell = cell->next;
  // With cells x^0 y^2 two numbers give zero; with x^0 y^0 they give their ordinary product.
  if (cell) {
    dropcoefs(a, ka, b, kb);
    return coef_zero();
  }
  return Mmultrcoef(ctx, a, ka, b, kb, nullptr, par);
}

coef Mmultrcoef_zero(t_cctx*, coef* a, int ka, coef* b, int kb, const troncmon*, int) {
  dropcoefs(a, ka, b, kb);
  return coef_zero();
}

// The fused forms add the product formed under the same cell.
void fmacctrmon_polppolp(t_cctx* ctx, coef* dest, coef* a, int ka, coef* b, int kb, const troncmon* cell, int par) {
  coef p = Mmultrcoef(ctx, a, ka, b, kb, cell, par);
  if (!zlk_iszero(p)) zlk_inccoef_seq(ctx, dest, &p);
}
void fmacctrmonpolpcons(t_cctx* ctx, coef* dest, coef* a, int ka, coef* b, int kb, const troncmon* cell, int par) {
  // No swap is needed: Mmultrcoef chooses by the operands' kinds.
  fmacctrmon_polppolp(ctx, dest, a, ka, b, kb, cell, par);
}
void fmacctrmonconspolp(t_cctx* ctx, coef* dest, coef* a, int ka, coef* b, int kb, const troncmon* cell, int par) {
  fmacctrmon_polppolp(ctx, dest, a, ka, b, kb, cell, par);
}

namespace {
// The zero kind's products with any kind, in both operand orders.
void zero_row(t_coef_vtable& z, int k) { z.multrmon[k] = Mmultrcoef_zero; }
void zero_column(t_coef_vtable& r) { r.multrmon[0] = Mmultrcoef_zero; }
// A number kind meets sparse and dense polynomials in both directions, and
// every number kind it multiplies.
void coefnum_multrmoncells(int a, t_coefnum_nature) {
  if (a == 0) return;  // the zero kind has cells of its own
  coef_vtable_meetnumber(a, BH_POLY, {.multrmon = {Pmultrmonconspoly, Pmultrmonpolycons}});
  coef_vtable_meetnumber(a, BH_POLP,
                         {.multrmon = {Pmultrmonconspolp, Pmultrmonpolpcons},
                          .fmacctrmon = {fmacctrmonconspolp, fmacctrmonpolpcons}});
}
void coefnum_multrmonpair(int a, int b) { coef_kindrec(a).multrmon[b] = Mmultrcoef_coefnum; }
}  // namespace

namespace {

// The whole product a*b under the monomial M, a and b consumed, on the form
// of the context's representation.
coef multrmon_form(t_cctx* ctx, coef a, coef b, const troncmon* M, int par) {
  int ka = 0, kb = 0;
  // Conversion comes before the dispatch because it may change the kind that selects the kernel.
  mode_convert(ctx, &a, 0, 0, &ka);
  mode_convert(ctx, &b, 0, 0, &kb);
  return Mmultrcoef(ctx, &a, ka, &b, kb, M, par);
}

}  // namespace

coef multrmon_run(t_cctx* ctx, coef a, int ka, coef b, int kb, const troncmon* M, bool reorder, int par) {
  if (!reorder) {
    // multrmon_form consumes its operands, so a kept one is copied first.
    if (ka) a = copycoef(a);
    if (kb) b = copycoef(b);
    return multrmon_form(ctx, a, b, M, par);
  }
  // The monomial's variables first, in the list's order: the leaves then see
  // only the free variables, with the whole degree budget of the truncation.
  t_cctx local;
  local.pushandcopyLocalCctx(ctx);
  // Moving the variables in M's own order keeps M sorted for the local context too.
  int pos = local.reorder_init(true);
  for (const troncmon* c = M; c; c = c->next) local.reorder(c->variable, pos, false);
  a = ordoncoef(&local, ka ? copycoef(a) : a);
  b = ordoncoef(&local, kb ? copycoef(b) : b);
  coef r = multrmon_form(&local, a, b, M, par);
  local.popLocalCctx();
  // r is still in the local order and is rewritten for the caller's.
  return ordoncoef(ctx, r);
}

coef multrcoef(t_cctx* ctx, coef a, int ka, coef b, int kb) {
  if (!ctx->getTrmon()) return zlk_mulcoef(ctx, a, ka, b, kb);
  const int par = zlk_threadismaster() && ctx->couldbeparallel();
  // split takes cells from the head as it descends, so they must follow the context's order; the
  // copy is freed below.
  troncmon* M = zlk_troncmon_sortdup(ctx->getTrmon(), ctx);
  // Reordering is asked for only when a degree truncation is also active.
  coef r = multrmon_run(ctx, a, ka, b, kb, M, ctx->getTronc() != nullptr, par);
  annultrmon(M);
  return r;
}

void polpmultrmon_register() {
  // Mmultrcoef calls table entries without testing them, so registration must precede the first
  // truncated product.
  coef_vtable_register_kindcells({.kind = BH_ZERO, .row = zero_row, .column = zero_column});
  coef_vtable_register_kindcells(
      {.kind = ZLK_COEF_NOKIND, .number = coefnum_multrmoncells, .pair = coefnum_multrmonpair});
}
