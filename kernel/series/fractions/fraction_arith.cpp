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
// The fraction is wrapped in a local cell because refuse frees its operands through coefficient
// cells. It goes first whichever side of the operator it stood on: the order counts only for the
// freeing, not for the message.
coef refusediv(t_cctx* ctx, const char* word, int kind, divisor f, int keepf, coef* c, int keepc) {
  coef F = cdiv_coef(f);
  return refuse(ctx, word, kind, &F, keepf, c, keepc);
}
}  // namespace fraction_detail

using namespace fraction_detail;

// ---- sums ----
// The fractions and constants handed over are held while the parts are
// worked on: a part passed on is handed out of its fraction first, and what
// is left goes when memory is refused (error 436).

namespace {
// For a kept fraction this gives zero, so the owner built from it has nothing to free. For a taken
// one the owner frees the cells and whatever parts were not handed out.
coef held(divisor f, int keep) { return keep ? coef_zero() : cdiv_coef(f); }
// a handed part, moved out of its fraction; a kept one as it is
coef part(coef& c, int keep) { return handcoef(&c, !keep); }
}  // namespace

// Forms (nf*dg + df*ng)/(df*dg). Both denominators are needed twice, so the cross products only
// borrow them and the last product moves them out; moving one earlier would leave that product an
// empty part. For 1/x + 1/y the cross products are y and x, and the pair given to the
// simplification is (y + x)/(x*y).
coef cdiv_addp(t_cctx* ctx, divisor f, int keepf, divisor g, int keepg, int par) {
  t_coef_owned F(held(f, keepf)), G(held(g, keepg));
  t_coef_owned t1(Pmul(ctx, part(cdiv_num(f), keepf), keepf, cdiv_den(g), 1));
  coef t2 = Pmul(ctx, cdiv_den(f), 1, part(cdiv_num(g), keepg), keepg);
  // t1 leaves its owner only once the second product exists, so an unwind from that product still
  // frees the first.
  coef a = t1.take();
  t_coef_owned s(coef_rec(a).add[coef_col(t2)](ctx, &a, 0, &t2, 0, par));
  coef t3 = Pmul(ctx, part(cdiv_den(f), keepf), keepf, part(cdiv_den(g), keepg), keepg);
  return cdiv_simplifynumden(ctx, s.take(), t3);
}

// A rational c = p/q is cleared into both parts: n/d + p/q becomes (p*d + q*n)/(q*d), so adding
// 2/3 gives (2d + 3n)/(3d). For other constants the denominator stays and only the numerator
// changes, to n + c*d.
coef cdiv_addp_cst(t_cctx* ctx, divisor f, int keepf, coef c, int keepc, int par) {
  t_coef_owned F(held(f, keepf)), C(keepc ? coef_zero() : c);
  const t_coef_vtable& rc = coef_rec(c);
  if (rc.isrational(&c)) {
    t_coef_owned q(rc.getdenom(&c));
    coef p = rc.getnumer(&c);
    t_coef_owned t1(Pmul(ctx, p, 0, cdiv_den(f), 1));
    coef t2 = Pmul(ctx, q.get(), 1, part(cdiv_num(f), keepf), keepf);
    coef a = t1.take();
    t_coef_owned s(coef_rec(a).add[coef_col(t2)](ctx, &a, 0, &t2, 0, par));
    coef t3 = Pmul(ctx, q.take(), 0, part(cdiv_den(f), keepf), keepf);
    return cdiv_simplifynumden(ctx, s.take(), t3);
  }
  // The numerator is overwritten below, so a kept fraction is copied first; a taken one is reused
  // in place.
  t_coef_owned R(keepf ? cdiv_coef(cdiv_copy(f)) : F.take());
  const divisor r = coef2div(R.get());
  coef t = Pmul(ctx, keepc ? c : C.take(), keepc, cdiv_den(r), 1);
  coef& n = cdiv_num(r);
  coef a = handcoef(&n, 1);
  n = coef_rec(a).add[coef_col(t)](ctx, &a, 0, &t, 0, par);
  // A sum that cancels must come back as the plain zero, not as a fraction with a zero numerator.
  // R still owns the cells and the denominator, and frees them on this return.
  if (cdiv_iszero(n)) return coef_zero();
  // n + c*d has the common factors with d that n had
  return R.take();
}

// The table's entries take their operands' cells: whoever passed them holds
// nothing any more, the entry returns or unwinds.
coef cdiv_add(t_cctx* ctx, coef* a, int ka, coef* b, int kb, int par) {
  // Both pointers are read before the cells are zeroed. Zeroing only makes the caller's cell
  // forget the fraction; the fraction itself lives on and passes to the worker with its keep flag.
  const divisor f = coef2div(*a), g = coef2div(*b);
  if (!ka) coef_setzero(*a);
  if (!kb) coef_setzero(*b);
  return cdiv_addp(ctx, f, ka, g, kb, par);
}
coef cdiv_Padd_divcst(t_cctx* ctx, coef* a, int ka, coef* b, int kb, int par) {
  const divisor f = coef2div(*a);
  const coef c = *b;
  if (!ka) coef_setzero(*a);
  if (!kb) coef_setzero(*b);
  return cdiv_addp_cst(ctx, f, ka, c, kb, par);
}
coef cdiv_Padd_cstdiv(t_cctx* ctx, coef* a, int ka, coef* b, int kb, int par) {
  const divisor f = coef2div(*b);
  const coef c = *a;
  if (!ka) coef_setzero(*a);
  if (!kb) coef_setzero(*b);
  return cdiv_addp_cst(ctx, f, kb, c, ka, par);
}

// ---- untruncated products ----

coef cdiv_mulcnotr(t_cctx* ctx, divisor f, int keepf, divisor g, int keepg) {
  // Unlike in a sum, each of the four parts is used exactly once, so a taken fraction can give up
  // both of its parts without a copy. Factors common to one numerator and the other denominator
  // are left to the simplification: x/y times y/z arrives there as x*y over y*z.
  t_coef_owned F(held(f, keepf)), G(held(g, keepg));
  t_coef_owned n(Pmul(ctx, part(cdiv_num(f), keepf), keepf, part(cdiv_num(g), keepg), keepg));
  coef d = Pmul(ctx, part(cdiv_den(f), keepf), keepf, part(cdiv_den(g), keepg), keepg);
  return cdiv_simplifynumden(ctx, n.take(), d);
}

// A constant that is not rational multiplies the numerator alone. A rational p/q is split over the
// two parts, so 2/3 times n/d is built as 2n over 3d.
coef cdiv_mulnotr_cst(t_cctx* ctx, divisor f, int keepf, coef c, int keepc) {
  t_coef_owned F(held(f, keepf)), C(keepc ? coef_zero() : c);
  const t_coef_vtable& rc = coef_rec(c);
  if (!rc.isrational(&c)) {
    coef t = Pmul(ctx, part(cdiv_num(f), keepf), keepf, keepc ? c : C.take(), keepc);
    if (!keepf) {
      cdiv_num(f) = t;
      F.take();  // the simplification takes f, whatever happens
      return cdiv_simplify(ctx, f);
    }
    // The product is held by an owner while the denominator is copied, since the copy can run out
    // of memory and unwind.
    t_coef_owned T(t);
    coef d = copycoef(cdiv_den(f));
    return cdiv_simplifynumden(ctx, T.take(), d);
  }
  t_coef_owned q(rc.getdenom(&c));
  coef p = rc.getnumer(&c);
  t_coef_owned t(Pmul(ctx, p, 0, part(cdiv_num(f), keepf), keepf));
  coef u = Pmul(ctx, q.take(), 0, part(cdiv_den(f), keepf), keepf);
  return cdiv_simplifynumden(ctx, t.take(), u);
}

namespace {
// p's cells times f; f is handed over at the last cell only.
coef mulpnotr_polp(t_cctx* ctx, divisor f, int keepf, coef p, int keepp) {
  // With an empty polynomial the loop never hands f over, and this owner is what frees a taken
  // fraction.
  t_coef_owned F(held(f, keepf));
  t_coef_owned R(takecoef(&p, keepp));
  polplein& P = coef2polp(R.get());
  for (int i = 0; i < P.getlen(); ++i) {
    // The fraction is lent to each cell but the last, which gets the caller's own flag. With three
    // cells and keepf 0 the flags are 1, 1, 0; passing 0 any earlier would free f while later
    // cells still need it.
    const int kf = i + 1 < P.getlen() ? 1 : keepf;
    // The cell is emptied while its product is made, because the product consumes the old value.
    // If it unwinds, R frees the polynomial without touching that value again.
    coef a = handcoef(&P.cells[i], 1);
    coef g = kf ? cdiv_coef(f) : F.take();
    P.cells[i] = coef_rec(a).mulnotr[BH_DIVISOR](ctx, &a, 0, &g, kf, 0);
  }
  return R.take();
}

coef mulcnotr_poly(t_cctx* ctx, divisor f, int keepf, coef p, int keepp) {
  t_coef_owned F(held(f, keepf));
  t_coef_owned R(takecoef(&p, keepp));
  for (terme* t = coef2poly(R.get()).getrootterm(); t; t = t->next) {
    // Same hand-over as for the dense form, with the missing next term marking the last use of f.
    const int kf = t->next ? 1 : keepf;
    coef a = handcoef(&t->c, 1);
    coef g = kf ? cdiv_coef(f) : F.take();
    t->c = coef_rec(a).mulnotr[BH_DIVISOR](ctx, &a, 0, &g, kf, 0);
  }
  return R.take();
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

// The quotient is (nf*dg)/(df*ng), so f's denominator and g's numerator make up the new
// denominator. Those are the two parts that may not hold a truncated variable. The test comes
// before the owners are set up, hence the explicit deletes on the error path.
coef cdiv_div(t_cctx* ctx, divisor f, int keepf, divisor g, int keepg) {
  if (truncated(ctx, cdiv_den(f)) || truncated(ctx, cdiv_num(g))) {
    zlk_runerror(ctx, 456);
    if (!keepf) cdiv_deleteall(f);
    if (!keepg) cdiv_deleteall(g);
    return coef_zero();
  }
  t_coef_owned F(held(f, keepf)), G(held(g, keepg));
  t_coef_owned N(zlk_mulcoef(ctx, part(cdiv_num(f), keepf), keepf, part(cdiv_den(g), keepg), keepg));
  coef D = zlk_mulcoef(ctx, part(cdiv_den(f), keepf), keepf, part(cdiv_num(g), keepg), keepg);
  return cdiv_simplifynumden(ctx, N.take(), D);
}

namespace {
// n/c over d: the numerator divided.
coef divnumerator(t_cctx* ctx, divisor f, int keepf, coef c, int keepc) {
  t_coef_owned F(held(f, keepf));
  // The denominator stays inside f until the quotient exists, so an unwind from the division frees
  // it through F.
  coef q = division(ctx, part(cdiv_num(f), keepf), keepf, c, keepc);
  return cdiv_creefromfrac(ctx, q, 0, part(cdiv_den(f), keepf), keepf);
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
    // Numbers end up in the fraction's parts through the constant entry, while the block series
    // accepted by isconstant divide the numerator.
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
    t_coef_owned F(held(f, keepf)), C(keepc ? coef_zero() : c);
    // c/(n/d) is computed as (d/n)*c: the inverse is brought to normal form first, then multiplied
    // by c. When c is a dense polynomial the product runs over its cells instead of putting the
    // whole polynomial into one numerator.
    coef inv = cdiv_creefromfrac(ctx, part(cdiv_den(f), keepf), keepf, part(cdiv_num(f), keepf), keepf);
    return zlk_mulcoef(ctx, inv, 0, keepc ? c : C.take(), keepc);
  }
  coef F = cdiv_coef(f);
  return refuse(ctx, "/", c.flag, &c, keepc, &F, keepf);
}

coef cdiv_div_cdiv_coef_coef(t_cctx* ctx, coef* a, int ka, coef* b, int kb) {
  const divisor f = coef2div(*a);
  const coef c = *b;
  if (!ka) coef_setzero(*a);
  if (!kb) coef_setzero(*b);
  return cdiv_div_coef(ctx, f, ka, c, kb);
}
coef cdiv_div_coef_cdiv_coef(t_cctx* ctx, coef* a, int ka, coef* b, int kb) {
  const coef c = *a;
  const divisor f = coef2div(*b);
  if (!ka) coef_setzero(*a);
  if (!kb) coef_setzero(*b);
  return cdiv_coef_div(ctx, c, ka, f, kb);
}

// For c = p/q the result is (n*q)/(d*p), so n/d divided by 2/3 gives 3n over 2d. A constant that
// is not rational simply joins the denominator.
coef cdiv_div_divcst(t_cctx* ctx, coef* a, int ka, coef* b, int kb) {
  const divisor f = coef2div(*a);
  coef c = *b;
  // cdiv_iszero recognises only kind 0 and a double equal to 0.0; the comparison with the zero
  // coefficient covers a zero held in another number kind.
  if (cdiv_iszero(c) || egal_t_coef(coef_zero(), c)) {
    zlk_runerror(ctx, 302);
    if (!ka) cdiv_deleteall(f);
    dropcoef(&c, kb);
    return coef_zero();
  }
  t_coef_owned F(held(f, ka)), C(kb ? coef_zero() : c);
  if (!coef_rec(c).isrational(&c)) {
    t_coef_owned N(ka ? copycoef(cdiv_num(f)) : part(cdiv_num(f), 0));
    coef D = Pmul(ctx, part(cdiv_den(f), ka), ka, kb ? c : C.take(), kb);
    return cdiv_simplifynumden(ctx, N.take(), D);
  }
  t_coef_owned p(coef_rec(c).getnumer(&c));
  coef q = coef_rec(c).getdenom(&c);
  t_coef_owned N(Pmul(ctx, part(cdiv_num(f), ka), ka, q, 0));
  coef D = Pmul(ctx, part(cdiv_den(f), ka), ka, p.take(), 0);
  return cdiv_simplifynumden(ctx, N.take(), D);
}

// The mirror of the entry above: c/(n/d) is (d*c)/n, and for c = p/q it is (d*p)/(n*q), so 2/3
// divided by n/d gives 2d over 3n.
coef cdiv_div_cstdiv(t_cctx* ctx, coef* a, int ka, coef* b, int kb) {
  const divisor f = coef2div(*b);
  coef c = *a;
  t_coef_owned F(held(f, kb)), C(ka ? coef_zero() : c);
  if (!coef_rec(c).isrational(&c)) {
    t_coef_owned N(Pmul(ctx, part(cdiv_den(f), kb), kb, ka ? c : C.take(), ka));
    coef D = kb ? copycoef(cdiv_num(f)) : part(cdiv_num(f), 0);
    return cdiv_simplifynumden(ctx, N.take(), D);
  }
  t_coef_owned p(coef_rec(c).getnumer(&c));
  coef q = coef_rec(c).getdenom(&c);
  t_coef_owned D(Pmul(ctx, part(cdiv_num(f), kb), kb, q, 0));
  coef N = Pmul(ctx, part(cdiv_den(f), kb), kb, p.take(), 0);
  return cdiv_simplifynumden(ctx, N, D.take());
}

// The old value of a is moved into the division, which consumes it, and b is only lent. If the
// division unwinds, a is left empty rather than pointing at a value already given away.
void cdiv_division_exact(t_cctx* ctx, coef* a, coef const* b) { *a = division(ctx, handcoef(a, 1), 0, *b, 1); }

coef cdiv_division_euclid(t_cctx* ctx, coef const*, coef const*, coef* remainder) {
  // The remainder, when asked for, is set before the error is raised, so the caller's cell holds a
  // defined zero even if the report does not return.
  if (remainder) *remainder = coef_zero();
  zlk_runerror(ctx, 272);
  return coef_zero();
}

// ---- powers ----

namespace {
// (n/d)^m, or (d/n)^m when inverse: refused when the new denominator holds a
// truncated variable. The rules apply to the power whoever owns the fraction.
coef power(t_cctx* ctx, divisor f, int keepf, unsigned m, bool inverse) {
  // The test looks at the part that will become the denominator: for (n/d)^-2 that is n, for
  // (n/d)^2 it is d.
  if (truncated(ctx, inverse ? cdiv_num(f) : cdiv_den(f))) {
    zlk_runerror(ctx, 456);
    if (!keepf) cdiv_deleteall(f);
    return coef_zero();
  }
  t_coef_owned F(held(f, keepf));
  // power_ui takes no keep flag and consumes its argument, so the parts of a kept fraction are
  // copied first.
  t_coef_owned P(power_ui(keepf ? copycoef(cdiv_num(f)) : part(cdiv_num(f), 0), m));
  coef Q = power_ui(keepf ? copycoef(cdiv_den(f)) : part(cdiv_den(f), 0), m);
  coef p = P.take();
  // Raising both parts to the same power creates no common factor that n and d did not already
  // share, so the pair goes through cdiv_simplifyden and not through the simplification of both
  // parts.
  return cdiv_simplifyden(ctx, inverse ? cdiv_creefromnumden(Q, 0, p, 0) : cdiv_creefromnumden(p, 0, Q, 0));
}
}  // namespace

coef cdiv_powerpos(t_cctx* ctx, divisor f, int keepf, unsigned int k) {
  // The zeroth power is settled before the truncation test, so it gives 1 even when the
  // denominator holds a truncated variable. The 1 belongs to the context, hence the copy.
  if (k == 0) {
    if (!keepf) cdiv_deleteall(f);
    return copycoef(*t_cctx::getLocalCctx()->get1());
  }
  return power(ctx, f, keepf, k, false);
}

coef cdiv_powerneg(t_cctx* ctx, divisor f, int keepf, int k) {
  // k must not be positive: the sign is dropped here and the inversion supplies it, so k = -3
  // gives d^3/n^3. The negation is done in 64 bits because the smallest int has no positive
  // counterpart in 32: -2147483648 becomes 2147483648, which fits the unsigned exponent.
  return power(ctx, f, keepf, (unsigned)(-(int64_t)k), true);
}
