// The gcd entries of the integer polynomials: each reduces to the Kronecker
// gcd of two dense kind-27 polynomials.
#include "polynomials/polr_gcdentries.h"
#include "coef/coefutil.h"
#include "coef/coefvalue.h"
#include "coef/coefvtable.h"
#include "polynomials/polr_bridge.h"
#include "polynomials/polr_convert.h"
#include "polynomials/polr_gcd.h"
#include "polynomials/polr_modes.h"
#include "polynomials/polr_monomial.h"
#include "polynomials/polr_numtheory.h"
#include "polynomials/polrs.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "series/recpoly/recpoly.h"

namespace {

// True for the two series polynomial kinds; after a rebuild in POLPV it tells whether the operand
// became something other than a numeric polynomial or number.
bool isseries(const coef& c) { return c.flag == BH_POLP || c.flag == BH_POLY; }
// Double dispatch: the kind of a picks the table row, the kind of b the cell in it. The cast to
// unsigned char keeps the index from going negative.
coef gcd_of(t_cctx* ctx, const coef& a, const coef& b) {
  return coef_rec(a).gcd[(unsigned char)b.flag](ctx, &a, &b);
}
// The numeric operand first, the series polynomial S rebuilt in POLPV; an
// operand still a series polynomial there (several variables) gives the gcd
// of the contents, never the same entry again.
template <class S>
coef numeric_series(t_cctx* ctx, const coef* a, const coef* b) {
  // r and changed are declared outside the block because both must outlive the switch s, which
  // ends at the closing brace.
  coef r;
  bool changed;
  {
    t_switchcctx2POLPV s(ctx);
    t_cctx* c = s.getcctx();
    coef b2;
    // b is only read here; b2 is a separate value, released below whichever branch ran.
    polr_convert_from_coef(c, b2, coef2type<S>(*b));
    if (isseries(b2)) {
      coef g = coef_zero();
      bool has = false;
      // Both walks share g and has, so the second continues from the content the first one found,
      // and r covers the coefficients of both operands.
      coef_rec(*a).gcd_allcoef(a, &g, has);
      coef_rec(b2).gcd_allcoef(&b2, &g, has);
      r = g;
    } else {
      r = gcd_of(c, *a, b2);
    }
    annulcoef(&b2);
    changed = s.ismodechanged();
  }
  // By now the switch is destroyed and the caller's context is current again. Only a result built
  // in a switched context needs reordering.
  return changed ? ordoncoef(ctx, r) : r;
}
// The gcd is symmetric, so swapping the operands is enough to put the numeric one first.
template <class S>
coef series_numeric(t_cctx* ctx, const coef* a, const coef* b) {
  return numeric_series<S>(ctx, b, a);
}

// Sparse operands through their dense copies.
coef polrsintmp_gcd_coef(t_cctx* ctx, const coef* a, const coef* b) {
  coef r;
  bool changed;
  {
    t_switchcctx2POLPV s(ctx);
    t_polrdintmp da, db;
    polrsimm_creutoplein(da, coef2type<t_polrsintmp>(*a));
    polrsimm_creutoplein(db, coef2type<t_polrsintmp>(*b));
    // The cells take over the storage of da and db, so annulcoef on ca and cb is what frees the
    // dense copies, after an error too.
    coef ca = move2coef(da), cb = move2coef(db);
    r = zlk_errorflag() ? coef_zero() : gcd_of(s.getcctx(), ca, cb);
    annulcoef(&ca);
    annulcoef(&cb);
    changed = s.ismodechanged();
  }
  return changed ? ordoncoef(ctx, r) : r;
}
// Only the sparse operand is expanded here; the series one is rebuilt inside numeric_series. That
// call receives a context already in POLPV, so its own switch does nothing and its result is not
// reordered there. The conversion back happens once, on the last line.
coef polrsintmp_gcd_polynome_coef(t_cctx* ctx, const coef* a, const coef* b) {
  coef r;
  bool changed;
  {
    t_switchcctx2POLPV s(ctx);
    t_polrdintmp da;
    polrsimm_creutoplein(da, coef2type<t_polrsintmp>(*a));
    coef ca = move2coef(da);
    r = zlk_errorflag() ? coef_zero() : numeric_series<polynome>(s.getcctx(), &ca, b);
    annulcoef(&ca);
    changed = s.ismodechanged();
  }
  return changed ? ordoncoef(ctx, r) : r;
}
coef polynome_gcd_polrsintmp_coef(t_cctx* ctx, const coef* a, const coef* b) {
  return polrsintmp_gcd_polynome_coef(ctx, b, a);
}

// The running content: zero or a GMP integer.
template <class P>
void polrimm_gcd_allcoef(const coef* a, coef* g, bool& has) {
  // acc starts at 0 and takes over the content gathered so far when g holds an integer. A g of any
  // other non-zero kind raises error 516 and is left as it was.
  mpz_t acc;
  mpz_init(acc);
  if (g->flag == BH_INTMP) {
    coef2data(acc, *g);
  } else if (g->flag != BH_ZERO) {
    zlk_runerror(516, "gcd_allcoef", coef_kindword(g->flag));
    mpz_clear(acc);
    return;
  }
  polrdimm_gcd_allcoef(coef2type<P>(*a), acc, has);
  annulcoef(g);
  *g = move2coef(acc);
  mpz_clear(acc);
}
// Coefficients may themselves be series polynomials, whose table entry is this same function, so
// the walk recurses down to the leaves. The one g and has pass through all levels, and zero
// coefficients are skipped.
template <class S>
void polrcoef_gcd_allcoef(const coef* a, coef* g, bool& has) {
  for (auto it = coef2type<S>(*a).getiter(); it.end(); it.next()) {
    const coef& c = *it.getcoef();
    if (!zlk_iszero(c)) coef_rec(c).gcd_allcoef(&c, g, has);
  }
}
// A GMP integer with a polynomial: the gcd of the integer and all coefficients.
template <class P>
coef polrimm_gcd_intmp_coef(t_cctx*, const coef* a, const coef* n) {
  mpz_t acc;
  mpz_init(acc);
  coef2data(acc, *n);
  mpz_abs(acc, acc);
  // has says whether acc already counts as a value. With n = -12 and coefficients 18 and 30, acc
  // starts at 12 and ends at 6; with n = 0, has is false and the coefficients alone decide.
  bool has = mpz_sgn(acc) != 0;
  polrdimm_gcd_allcoef(coef2type<P>(*a), acc, has);
  coef r = move2coef(acc);
  mpz_clear(acc);
  return r;
}
template <class P>
coef intmp_gcd_polrimm_coef(t_cctx* ctx, const coef* n, const coef* a) {
  return polrimm_gcd_intmp_coef<P>(ctx, a, n);
}

// Both rebuilt in the given context (POLPV: the caller switches), then the
// entry of what they became; operands still series polynomials are left.
template <class S>
bool polrgen_divgcd_coef(t_cctx* ctx, coef* a, coef* b) {
  // The work is done on a2 and b2, so a return of false for a remaining series polynomial leaves a
  // and b untouched.
  coef a2, b2;
  polr_convert_from_coef(ctx, a2, coef2type<S>(*a));
  polr_convert_from_coef(ctx, b2, coef2type<S>(*b));
  if (isseries(a2) || isseries(b2)) {
    annulcoef(&a2);
    annulcoef(&b2);
    return false;
  }
  // The entry replaces a2 and b2 in place. The old operands are freed only afterwards, and a and b
  // then take ownership of the new cells, which is why a2 and b2 are not released here.
  const bool r = coef_rec(a2).divgcd[(unsigned char)b2.flag](ctx, &a2, &b2);
  annulcoef(a);
  annulcoef(b);
  *a = a2;
  *b = b2;
  return r;
}

}  // namespace

// Dispatch looks only in the first operand's row, so a pair of different kinds needs a cell in
// both rows, one of them the swapped form.
void zlk_polr_gcd_vtable_init_dense() {
  t_coef_vtable* t = g_zlk_coef_vtable;
  t_coef_vtable& r = t[BH_POLRDINTMP];
  r.gcd[BH_POLRDINTMP] = &polrdintmp_gcd_coef;
  r.gcd[BH_POLP] = &numeric_series<polplein>;
  t[BH_POLP].gcd[BH_POLRDINTMP] = &series_numeric<polplein>;
  r.gcdext[BH_POLRDINTMP] = &polrdintmp_gcdext_coef;
  r.divgcd[BH_POLRDINTMP] = &polrdintmp_divgcd_coef;
  r.gcd_allcoef = &polrimm_gcd_allcoef<t_polrdintmp>;
  r.gcd[BH_INTMP] = &polrimm_gcd_intmp_coef<t_polrdintmp>;
  t[BH_INTMP].gcd[BH_POLRDINTMP] = &intmp_gcd_polrimm_coef<t_polrdintmp>;
  t[BH_POLP].divgcd[BH_POLP] = &polrgen_divgcd_coef<polplein>;
  t[BH_POLY].divgcd[BH_POLY] = &polrgen_divgcd_coef<polynome>;
  t[BH_POLP].gcd_allcoef = &polrcoef_gcd_allcoef<polplein>;
  t[BH_POLY].gcd_allcoef = &polrcoef_gcd_allcoef<polynome>;
}

// The content entries of the series kinds are set by the dense initialiser; this one fills only
// cells that involve the sparse kind.
void zlk_polr_gcd_vtable_init_sparse() {
  t_coef_vtable* t = g_zlk_coef_vtable;
  t_coef_vtable& r = t[BH_POLRSINTMP];
  r.gcd[BH_POLRSINTMP] = &polrsintmp_gcd_coef;
  r.gcd[BH_POLY] = &polrsintmp_gcd_polynome_coef;
  t[BH_POLY].gcd[BH_POLRSINTMP] = &polynome_gcd_polrsintmp_coef;
  r.gcd_allcoef = &polrimm_gcd_allcoef<t_polrsintmp>;
  r.gcd[BH_INTMP] = &polrimm_gcd_intmp_coef<t_polrsintmp>;
  t[BH_INTMP].gcd[BH_POLRSINTMP] = &intmp_gcd_polrimm_coef<t_polrsintmp>;
}
