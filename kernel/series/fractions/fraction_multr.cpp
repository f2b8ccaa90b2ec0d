// Products of rational fractions under a degree or a monomial truncation.
// Only numerators are truncated: a denominator that holds a truncated
// variable is refused (error 456), since a truncated product must never make
// one. A fraction times a polynomial is the polynomial with every coefficient
// multiplied by the fraction.
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "series/fractions/cdiv_simplify.h"
#include "series/fractions/fraction.h"
#include "series/fractions/fraction_detail.h"
#include "series/arith/polparith.h"
#include "series/products/polpmultrmon.h"
#include "series/arith/polyarith.h"
#include "series/recpoly/polynome.h"
#include "series/trunc/troncmon.h"

using namespace fraction_detail;

namespace {
// With no truncation set in the context the answer is false, and the denominator is not searched.
bool dentruncated(t_cctx* ctx, const coef& e) { return ctx->getTronc() && coef_hasvartronc(ctx, &e); }

// Keep flags follow one convention here: 0 hands the operand over, non-zero means it is borrowed.
// A refusal still has to release what was handed over, so it must come before any part of d or c
// has been given to a product.
coef refused(t_cctx* ctx, divisor d, int keepd, coef* c, int keepc) {
  zlk_runerror(ctx, 456);
  if (!keepd) cdiv_deleteall(d);
  if (c) dropcoef(c, keepc);
  return coef_zero();
}

// The row is a's kind and the column b's, so swapping the operands selects another table entry.
// Each keep flag must travel with its own operand.
coef Ptr(t_cctx* ctx, coef a, int ka, coef b, int kb, t_troncworkstack const* w) {
  return coef_rec(a).multr[coef_col(b)](ctx, &a, ka, &b, kb, w, 0);
}

bool sparse(const divisor& d) { return cdiv_num(d).flag == BH_POLY || cdiv_den(d).flag == BH_POLY; }

// d1*d2; the sparse family forms the denominators' product untruncated.
coef multr_divdiv(t_cctx* ctx, divisor d1, int k1, divisor d2, int k2, t_troncworkstack const* w, bool sparsefamily) {
  // Tested while both fractions are still whole, since refused releases them entirely.
  if (dentruncated(ctx, cdiv_den(d1)) || dentruncated(ctx, cdiv_den(d2))) {
    coef D2 = cdiv_coef(d2);
    return refused(ctx, d1, k1, &D2, k2);
  }
  coef n = Ptr(ctx, cdiv_num(d1), k1, cdiv_num(d2), k2, w);
  coef e = sparsefamily ? Pmul(ctx, cdiv_den(d1), k1, cdiv_den(d2), k2) : Ptr(ctx, cdiv_den(d1), k1, cdiv_den(d2), k2, w);
  // The parts went to the two products with these same flags, so what remains of a fraction handed
  // over is its shell. Releasing it with cdiv_deleteall would free the parts twice.
  if (!k1) cdiv_delete(d1);
  if (!k2) cdiv_delete(d2);
  return cdiv_simplifynumden(ctx, n, e);
}

// The fraction's part first in the dense family, the constant's in the sparse one.
coef multr_cst(t_cctx* ctx, divisor d, int keepd, coef c, int keepc, t_troncworkstack const* w, int nocheck,
               bool sparsefamily) {
  // A non-zero nocheck skips this test and leaves it to the caller to know that the denominator
  // holds no truncated variable.
  if (!nocheck && dentruncated(ctx, cdiv_den(d))) return refused(ctx, d, keepd, &c, keepc);
  auto mul = [&](coef part, coef x, int kx) {
    return sparsefamily ? Ptr(ctx, x, kx, part, keepd, w) : Ptr(ctx, part, keepd, x, kx, w);
  };
  const t_coef_vtable& rc = coef_rec(c);
  // A rational constant is split so that its denominator joins the fraction's: x/3 times 2/5 gives
  // n = 2x and e = 15, which are then simplified together.
  if (rc.isrational(&c)) {
    coef a = rc.getnumer(&c), b = rc.getdenom(&c);
    coef n = mul(cdiv_num(d), a, 0), e = mul(cdiv_den(d), b, 0);
    if (!keepd) cdiv_delete(d);
    // The products took a and b, passed with keep 0, but c itself is still whole and is released
    // by its own flag.
    dropcoef(&c, keepc);
    return cdiv_simplifynumden(ctx, n, e);
  }
  coef n = mul(cdiv_num(d), c, keepc);
  // A borrowed fraction must stay unchanged, so its denominator is copied. One handed over has
  // lost its old numerator to the product, and its shell is reused with n in that place.
  if (keepd) return cdiv_simplifynumden(ctx, n, copycoef(cdiv_den(d)));
  cdiv_num(d) = n;
  return cdiv_simplify(ctx, d);
}

coef multr_polp(t_cctx* ctx, divisor d, int keepd, coef p, int keepp, t_troncworkstack const* w) {
  coef D = cdiv_coef(d);
  return Pmultrpolpcons(ctx, &p, keepp, &D, keepd, w, 0);
}

coef multr_poly(t_cctx* ctx, divisor d, int keepd, coef p, int keepp, t_troncworkstack const* w) {
  // Jmultrpolymono has a keep flag for the fraction but none for the polynomial, so the polynomial
  // must be owned before the call.
  coef P = takecoef(&p, keepp);
  coef D = cdiv_coef(d);
  return Jmultrpolymono(ctx, coef2poly(P), &D, 0, keepd, w);
}
}  // namespace

coef cdiv_mulctr_cst(t_cctx* ctx, divisor d, int keepd, coef c, int keepc, t_troncworkstack const* w, int nocheck) {
  return multr_cst(ctx, d, keepd, c, keepc, w, nocheck, true);
}

coef cdiv_multr_coef(t_cctx* ctx, divisor d, int keepd, coef c, int keepc, t_troncworkstack const* w) {
  // Read before an operand is consumed. The choice matters to the fraction and constant cases,
  // where it sets the operand order or the way denominators are multiplied.
  const bool sparsefamily = sparse(d) || c.flag == BH_POLY;
  switch (c.flag) {
    case BH_ZERO:
      // A zero holds nothing to release, so the fraction alone is dropped.
      if (!keepd) cdiv_deleteall(d);
      return coef_zero();
    case BH_POLY: return multr_poly(ctx, d, keepd, c, keepc, w);
    // (a dense polynomial met in the sparse family too: its cells take the fraction)
    case BH_POLP: return multr_polp(ctx, d, keepd, c, keepc, w);
    case BH_DIVISOR: return multr_divdiv(ctx, d, keepd, coef2div(c), keepc, w, sparsefamily);
    default: break;
  }
  if (isconstant(c)) return multr_cst(ctx, d, keepd, c, keepc, w, 0, sparsefamily);
  return refusediv(ctx, "*", c.flag, d, keepd, &c, keepc);
}

coef cdiv_multr_divcoef(t_cctx* ctx, coef* a, int ka, coef* b, int kb, t_troncworkstack const* w, int) {
  return cdiv_multr_coef(ctx, coef2div(*a), ka, *b, kb, w);
}
// The product commutes, so the fraction is passed first whichever side it stood on, and the keep
// flags are swapped with the operands.
coef cdiv_multr_coefdiv(t_cctx* ctx, coef* a, int ka, coef* b, int kb, t_troncworkstack const* w, int) {
  return cdiv_multr_coef(ctx, coef2div(*b), kb, *a, ka, w);
}
coef cdiv_multr_divcst(t_cctx* ctx, coef* a, int ka, coef* b, int kb, t_troncworkstack const* w, int) {
  const divisor& d = coef2div(*a);
  // The constant is a number kind in the table, so the family depends on the fraction's parts
  // alone.
  return multr_cst(ctx, d, ka, *b, kb, w, 0, sparse(d));
}
coef cdiv_multr_cstdiv(t_cctx* ctx, coef* a, int ka, coef* b, int kb, t_troncworkstack const* w, int) {
  const divisor& d = coef2div(*b);
  return multr_cst(ctx, d, kb, *a, ka, w, 0, sparse(d));
}

// ---- monomial truncation ----

namespace {
// Whether the denominator may hold a variable of t: its outermost variable
// comes at or before one of t's.
bool hastronc(const divisor& d, const troncmon* t) {
  // The test goes by rank and may refuse more than it must. With y ranked before x and t on x, the
  // denominator 1+y answers true though it holds no x. If its outermost variable ranks after those
  // of t, its inner levels do too, and the answer is false.
  const coef& e = cdiv_den(d);
  if (coef_idflag(e) == IDF_CONSTANTE) return false;
  const t_variable* v = coef_getvarmostfact(&e);
  if (!v) return false;
  for (const troncmon* c = t; c; c = c->next)
    if (varcmp(v, c->variable) <= 0) return true;
  return false;
}

// The factor goes whole into the numerator, even when it is rational. It may also be a dense
// polynomial, which mulptrmon_polp passes with nocheck 1 after making the same tests.
coef mulptrmon_cst(t_cctx* ctx, divisor d, int keepd, coef c, int keepc, const troncmon* t, int f, int nocheck) {
  if (!nocheck && (dentruncated(ctx, cdiv_den(d)) || hastronc(d, t))) return refused(ctx, d, keepd, &c, keepc);
  coef n = Mmultrcoef(ctx, &cdiv_num(d), keepd, &c, keepc, t, f);
  if (keepd) return cdiv_simplifynumden(ctx, n, copycoef(cdiv_den(d)));
  cdiv_num(d) = n;
  return cdiv_simplify(ctx, d);
}

coef mulptrmon(t_cctx* ctx, divisor d1, int k1, divisor d2, int k2, const troncmon* t, int f) {
  if (hastronc(d1, t) || hastronc(d2, t) || dentruncated(ctx, cdiv_den(d1)) || dentruncated(ctx, cdiv_den(d2))) {
    coef D2 = cdiv_coef(d2);
    return refused(ctx, d1, k1, &D2, k2);
  }
  coef n = Mmultrcoef(ctx, &cdiv_num(d1), k1, &cdiv_num(d2), k2, t, f);
  // Truncation by t applies to the numerators above; the denominators are multiplied in full.
  coef e = Pmul(ctx, cdiv_den(d1), k1, cdiv_den(d2), k2);
  if (!k1) cdiv_delete(d1);
  if (!k2) cdiv_delete(d2);
  return cdiv_simplifynumden(ctx, n, e);
}

coef mulptrmon_polp(t_cctx* ctx, divisor d, int keepd, coef p, int keepp, const troncmon* t, int f) {
  const coef& e = cdiv_den(d);
  int s;
  // The sign of s chooses where the product is formed: positive puts the fraction into the
  // polynomial's coefficients, negative multiplies the numerator by p, and zero means that p and
  // the denominator share their main variable.
  if (e.flag == BH_POLP) s = ctx->compareOrder(coef2polp(p).var, coef2polp(e).var);
  else if (e.flag == BH_HOMOG || e.flag == BH_HDAL) s = 1;
  // a number or a sparse denominator: the polynomial goes into the numerator
  else s = -1;
  if (s > 0) {
    coef D = cdiv_coef(d);
    return Pmultrmonpolpcons(ctx, &p, keepp, &D, keepd, t, f);
  }
  if (dentruncated(ctx, e) || hastronc(d, t)) return refused(ctx, d, keepd, &p, keepp);
  if (s < 0) return mulptrmon_cst(ctx, d, keepd, p, keepp, t, f, 1);
  coef n = Mmultrcoef(ctx, &cdiv_num(d), keepd, &p, keepp, t, f);
  // The denominator is passed with keepd, so it is either taken from d or left to its owner. When
  // taken, d is an empty shell, freed next.
  coef r = cdiv_coef(cdiv_creefromnumden(n, 0, cdiv_den(d), keepd));
  if (!keepd) cdiv_delete(d);
  return r;
}

coef mulptrmon_coef(t_cctx* ctx, divisor d, int keepd, coef c, int keepc, const troncmon* t, int f) {
  switch (c.flag) {
    case BH_ZERO:
      if (!keepd) cdiv_deleteall(d);
      return coef_zero();
    case BH_POLP: return mulptrmon_polp(ctx, d, keepd, c, keepc, t, f);
    case BH_DIVISOR: return mulptrmon(ctx, d, keepd, coef2div(c), keepc, t, f);
    default: break;
  }
  // every number, multiprecision and modular ones included, is a constant here
  if (isconstant(c)) return mulptrmon_cst(ctx, d, keepd, c, keepc, t, f, 0);
  return refusediv(ctx, "*", c.flag, d, keepd, &c, keepc);
}
}  // namespace

// Despite the name, coefdiv_vtable_init also installs this entry for BH_HOMOG and BH_HDAL, so the
// second operand need not be a number and goes through the dispatch by kind.
coef cdiv_multrmon_divcst(t_cctx* ctx, coef* a, int ka, coef* b, int kb, troncmon const* t, int f) {
  return mulptrmon_coef(ctx, coef2div(*a), ka, *b, kb, t, f);
}
coef cdiv_multrmon_cstdiv(t_cctx* ctx, coef* a, int ka, coef* b, int kb, troncmon const* t, int f) {
  return mulptrmon_coef(ctx, coef2div(*b), kb, *a, ka, t, f);
}
coef cdiv_multrmon_divpolp(t_cctx* ctx, coef* a, int ka, coef* b, int kb, troncmon const* t, int f) {
  return mulptrmon_polp(ctx, coef2div(*a), ka, *b, kb, t, f);
}
coef cdiv_multrmon_polpdiv(t_cctx* ctx, coef* a, int ka, coef* b, int kb, troncmon const* t, int f) {
  return mulptrmon_polp(ctx, coef2div(*b), kb, *a, ka, t, f);
}
coef cdiv_multrmon_divdiv(t_cctx* ctx, coef* a, int ka, coef* b, int kb, troncmon const* t, int f) {
  coef r = mulptrmon(ctx, coef2div(*a), ka, coef2div(*b), kb, t, f);
  // An operand handed over has been consumed by now, on a refusal too. Zeroing the caller's cell
  // keeps it from pointing at a freed fraction.
  if (!ka) coef_setzero(*a);
  if (!kb) coef_setzero(*b);
  return r;
}
// A fraction and a kind that no monomial-truncated product takes: the sparse
// polynomial, Fourier blocks and numeric polynomials.
coef cdiv_multrmon_refuse(t_cctx* ctx, coef* a, int ka, coef* b, int kb, troncmon const*, int) {
  // The error names the kind that is not the fraction, whichever side it stands on; two fractions
  // would give BH_DIVISOR.
  const int other = a->flag == BH_DIVISOR ? b->flag : a->flag;
  return refuse(ctx, "*", other, a, ka, b, kb);
}
