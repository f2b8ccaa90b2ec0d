// Rational fractions: the value, its constructors and the queries that the
// fraction code, calculus and substitution ask of coefficients.
#include "series/fractions/fraction.h"
#include <atomic>
#include <cstdarg>
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "coef/coef_cctxsettings.h"
#include "coef/bool_struct.h"
#include "coef/division.h"
#include "runtime/objects/objects.h"
#include "runtime/containers/containers.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"
#include "series/fractions/cdiv_simplify.h"
#include "series/recpoly/ordoncoef.h"
#include "series/recpoly/polplein.h"
#include "series/recpoly/polynome.h"
#include "series/values/serie.h"

namespace {
// Set by the first fraction the process makes: until then no value can hold
// one, and the session's values need no look for them.
std::atomic<bool> s_made{false};
}  // namespace

// The flag never goes back to false, even after the last fraction is freed, so true only means
// that a fraction may exist somewhere.
bool cdiv_anymade() { return s_made.load(std::memory_order_relaxed); }

// Both parts live in one zeroed block: numden[0] is the numerator, numden[1] the denominator, and
// den only points at the second cell. One free of numden therefore releases both cells.
divisor cdiv_cree() {
  // Reading first spares a write to the shared flag on each new fraction. Relaxed order is enough
  // because the flag only goes from false to true and publishes no other data.
  if (!s_made.load(std::memory_order_relaxed)) s_made.store(true, std::memory_order_relaxed);
  divisor d;
  d.numden = static_cast<coef*>(zlk_calloc(2, sizeof(coef), "tcoef_gencalloc"));
  d.den = d.numden + 1;
  return d;
}

// Frees the block alone. It fits only once both parts have been moved out or consumed, as in
// cdiv_conj; otherwise cdiv_deleteall is the one to call.
void cdiv_delete(divisor d) { free(d.numden); }

void cdiv_deleteall(divisor d) {
  annulcoef(&d.numden[0]);
  annulcoef(&d.numden[1]);
  cdiv_delete(d);
}

divisor cdiv_copy(divisor d) {
  divisor r = cdiv_cree();
  try {
    r.numden[0] = copycoef(d.numden[0]);
    r.numden[1] = copycoef(d.numden[1]);
  } catch (...) {
    // If the second copy throws, r holds the first copy and a cell still zeroed by cdiv_cree, so
    // releasing both cells is correct at either point of failure.
    cdiv_deleteall(r);
    throw;
  }
  return r;
}

// A non-zero keep flag leaves that part with the caller and stores a copy; zero hands it over. The
// pair is stored as given, with no reduction and no test for a zero denominator.
divisor cdiv_creefromnumden(coef num, int keepnum, coef den, int keepden) {
  // the parts handed over go when memory is refused (error 436)
  t_coef_owned n(keepnum ? coef_zero() : num), d(keepden ? coef_zero() : den);
  if (keepnum) n.reset(copycoef(num));
  if (keepden) d.reset(copycoef(den));
  // The allocation can throw, so the owners let go of the parts only after it has succeeded.
  divisor r = cdiv_cree();
  r.numden[0] = n.take();
  r.numden[1] = d.take();
  return r;
}

divisor cdiv_creefromden(coef den, int keep) {
  t_coef_owned d(keep ? coef_zero() : den);
  coef one = copycoef(*t_cctx::getLocalCctx()->get1());
  return cdiv_creefromnumden(one, 0, keep ? den : d.take(), keep);
}

// Wraps d without copying: the coefficient and d then share one block, and only one of them may be
// released.
coef cdiv_coef(divisor d) {
  coef c = coef_zero();
  coef2div(c) = d;
  c.flag = BH_DIVISOR;
  return c;
}

bool cdiv_iszero(const coef& c) {
  return zlk_iszero(c) || (c.flag == BH_DBL && coef2type<double>(c) == 0.0);
}

namespace {
bool isnumber(const coef& c) { return coef_idflag(c) == IDF_CONSTANTE; }
}  // namespace

// Normalising constructor. Two numbers, or zero over a number, go to plain division and build no
// fraction. A fraction as numerator is refused with error 458, so callers that may hold one go
// through cdiv_quotient.
coef cdiv_creefromfrac(t_cctx* ctx, coef num, int keepnum, coef den, int keepden) {
  if (num.flag == BH_DIVISOR) {
    zlk_runerror(ctx, 458);
    dropcoef(&num, keepnum);
    dropcoef(&den, keepden);
    return coef_zero();
  }
  if ((isnumber(num) || zlk_iszero(num)) && isnumber(den)) return division(ctx, num, keepnum, den, keepden);
  // the operands handed over go when memory is refused (error 436)
  t_coef_owned n(keepnum ? coef_zero() : num), d(keepden ? coef_zero() : den);
  if (den.flag == BH_DIVISOR) {
    const divisor& g = coef2div(den);
    // Dividing by a/b is multiplying by b/a, so x over (a/b) becomes x times (b/a). The swapped
    // parts are copies because den, whether kept or held by d, still owns its own.
    coef inv = cdiv_coef(cdiv_creefromnumden(cdiv_den(g), 1, cdiv_num(g), 1));
    coef m = keepnum ? num : n.take();
    return coef_rec(m).mulnotr[BH_DIVISOR](ctx, &m, keepnum, &inv, 0, 0);
  }
  if (keepden) d.reset(copycoef(den));
  if (keepnum) n.reset(copycoef(num));
  return cdiv_simplifynumden(ctx, n.take(), d.take());
}

coef cdiv_quotient(t_cctx* ctx, coef num, coef den) {
  // Tested before the kind of num is looked at, so a fraction over zero also ends in error 302.
  // Both operands are consumed on every path.
  if (cdiv_iszero(den)) {
    zlk_runerror(ctx, 302);
    annulcoef(&num);
    annulcoef(&den);
    return coef_zero();
  }
  // a fraction over anything is the fraction's division
  if (num.flag == BH_DIVISOR) return divcoef(ctx, num, 0, den, 0);
  return cdiv_creefromfrac(ctx, num, 0, den, 0);
}

namespace {
// c, taken, with its fractions over numbers replaced in place; false at the
// first fraction over a polynomial
bool unfraction(t_cctx* ctx, coef& c) {
  switch (c.flag) {
    case BH_DIVISOR: {
      divisor d = coef2div(c);
      // Cells visited earlier may already be rewritten when this returns false, so the caller must
      // work on a copy it can throw away.
      if (!isnumber(cdiv_den(d))) return false;
      t_coef_owned n(cdiv_numer(d, 1));
      coef e = cdiv_denom(d, 1);
      cdiv_deleteall(d);
      // The block behind c has just been freed. Without this reset, a throw from division would
      // leave c pointing at it, and the cleanup in cdiv_aspolynomial would free it again.
      coef_setzero(c);
      c = division(ctx, n.take(), 0, e, 0);
      return !zlk_errorflag();
    }
    case BH_POLY:
      for (terme* t = coef2poly(c).getrootterm(); t; t = t->next)
        if (!unfraction(ctx, t->c)) return false;
      return true;
    case BH_POLP: {
      polplein& p = coef2polp(c);
      for (int i = 0; i < p.getlen(); ++i)
        if (!unfraction(ctx, p.cells[i])) return false;
      return true;
    }
    default: return true;
  }
}
}  // namespace

// Unlike coef_hasdiv, which looks at the outer flag only, this goes down through sparse and dense
// polynomials and stops at the first fraction. Other forms answer false without being searched.
bool cdiv_holdsfraction(const coef& c) {
  switch (c.flag) {
    case BH_DIVISOR: return true;
    case BH_POLY:
      for (const terme* t = coef2poly(c).getrootterm(); t; t = t->next)
        if (cdiv_holdsfraction(t->c)) return true;
      return false;
    case BH_POLP: {
      const polplein& p = coef2polp(c);
      for (int i = 0; i < p.getlen(); ++i)
        if (cdiv_holdsfraction(p.cells[i])) return true;
      return false;
    }
    default: return false;
  }
}

bool cdiv_aspolynomial(t_cctx* ctx, const coef& c, coef& out) {
  out = copycoef(c);
  bool whole;
  try {
    whole = unfraction(ctx, out);
  } catch (...) {
    annulcoef(&out);  // memory refused (error 436)
    throw;
  }
  if (!whole) {
    annulcoef(&out);
    return false;
  }
  // a fraction sat at its denominator's level: the polynomial it was is
  // put back in the order
  out = ordoncoef(ctx, out);
  return !zlk_errorflag();
}

// Pushes the division below the variables ordered before v, so that the fraction sits at v's
// level. With x before v, x^2*a + x*b over D becomes x^2*(a/D) + x*(b/D). Each leaf gets its own
// copy of den, which stays with the caller.
coef cdiv_creefromfrac_an(t_cctx* ctx, coef num, int keepnum, coef const& den, t_variable const* v) {
  auto before = [&](const t_variable* w) { return ctx->compareOrder(w, v) < 0; };
  if (num.flag == BH_POLY && before(coef2poly(num).getvar())) {
    coef r = takecoef(&num, keepnum);
    for (terme* t = coef2poly(r).getrootterm(); t; t = t->next) t->c = cdiv_creefromfrac_an(ctx, t->c, 0, den, v);
    return r;
  }
  if (num.flag == BH_POLP && before(coef2polp(num).var)) {
    coef r = takecoef(&num, keepnum);
    polplein& p = coef2polp(r);
    for (int i = 0; i < p.getlen(); ++i) p.cells[i] = cdiv_creefromfrac_an(ctx, p.cells[i], 0, den, v);
    return r;
  }
  if (zlk_iszero(num)) return num;
  return cdiv_simplifynumden(ctx, takecoef(&num, keepnum), copycoef(den));
}

namespace {
// Part i: a copy, or moved out with the rest freed.
coef part(divisor d, int keep, int i) {
  if (keep) return copycoef(d.numden[i]);
  coef r;
  // The cell must be left empty by the move, since cdiv_deleteall releases both cells right after.
  move(r, d.numden[i]);
  cdiv_deleteall(d);
  return r;
}
}  // namespace

// With keep 0 the whole fraction is gone afterwards, the other part included. To get both parts,
// ask with keep 1 and then free d, as unfraction does.
coef cdiv_numer(divisor d, int keep) { return part(d, keep, 0); }
coef cdiv_denom(divisor d, int keep) { return part(d, keep, 1); }

coef cdiv_conj(t_cctx* ctx, divisor d, int keep) {
  // the parts through the conjugation of every form, the sparse one too
  coef n = ordoncoef(ctx, donne_conjugue(ctx, d.numden[0], keep));
  coef e = ordoncoef(ctx, donne_conjugue(ctx, d.numden[1], keep));
  // With keep 0 the conjugations have consumed both parts, so only the block is left to free.
  if (!keep) cdiv_delete(d);
  return cdiv_creefromfrac(ctx, n, 0, e, 0);
}

// Compares part by part without cross-multiplying: 1/x and 2/(2x) differ here although they are
// equal in value.
int cdiv_cmp_egal(divisor a, divisor b) {
  return egal_t_coef(a.numden[0], b.numden[0]) && egal_t_coef(a.numden[1], b.numden[1]);
}

void cdiv_stat(divisor d, t_statcount* n1, t_statcount* n2, t_statcount* n3, t_statcount* bytes) {
  *bytes += 2 * sizeof(coef);
  statcoef(d.numden[0], n1, n2, n3, bytes);
  // the numbers held count the numerator's alone
  t_statcount ignored = 0;
  statcoef(d.numden[1], &ignored, n2, n3, bytes);
}

// ---- queries ----

int coef_hasdiv(coef const* c) { return c->flag == BH_DIVISOR; }

// Tells whether c is a single monomial at every level: 3*x^2*y is, x*(y+1) is not. An empty
// polynomial counts as one term, and a fraction is judged by its numerator alone.
int coef_is1term(coef const* c) {
  switch (c->flag) {
    case BH_POLY: {
      const terme* t = coef2poly(*c).getrootterm();
      if (!t || t->next) return t ? 0 : 1;
      return coef_is1term(&t->c);
    }
    case BH_POLP: {
      const polplein& p = coef2polp(*c);
      // Only the degree range counts: a dense polynomial stored over degrees 1 to 2 is not one
      // term, even if one of its cells is zero.
      if (p.degreemin != p.degreemax) return 0;
      return coef_is1term(&p.cells[0]);
    }
    case BH_HOMOG:
    case BH_HDAL: return coeffs_count(c) == 1;
    case BH_DIVISOR: return coef_is1term(&cdiv_num(coef2div(*c)));
    default: return 1;
  }
}

int coef_hasvartronc(t_cctx* ctx, coef const* c) {
  switch (c->flag) {
    case BH_POLY: {
      if (ctx->isTruncatedVariable(coef2poly(*c).getvar())) return 1;
      for (const terme* t = coef2poly(*c).getrootterm(); t; t = t->next)
        if (coef_hasvartronc(ctx, &t->c)) return 1;
      return 0;
    }
    case BH_POLP: {
      const polplein& p = coef2polp(*c);
      if (ctx->isTruncatedVariable(p.var)) return 1;
      for (int i = 0; i < p.getlen(); ++i)
        if (coef_hasvartronc(ctx, &p.cells[i])) return 1;
      return 0;
    }
    // the total degree of the blocks is truncated through a variable of the
    // interpreter's: a block denominator under any truncation is refused
    case BH_HOMOG:
    case BH_HDAL: return ctx->getTronc() != nullptr;
    // A fraction is an internal error here, also when the walk meets it inside a coefficient, so
    // callers must pass values free of fractions.
    case BH_DIVISOR: zlk_iceerror(1046, "coef_hasvartronc");
    default: return 0;
  }
}

// Gives the outermost variable, or for block forms the first of their list. Null means there is
// none, as for a number.
t_variable* coef_getvarmostfact(coef const* c) {
  switch (c->flag) {
    case BH_POLY: return coef2poly(*c).getvar();
    case BH_POLP: return coef2polp(*c).var;
    case BH_HOMOG: return coef2type<Hpoly>(*c).nvar ? coef2type<Hpoly>(*c).var[0] : nullptr;
    case BH_HDAL: return coef2type<HDALcoef>(*c).nvar ? coef2type<HDALcoef>(*c).var[0] : nullptr;
    case BH_DIVISOR: zlk_iceerror(1086, "coef_getvarmostfact");
    default: return nullptr;
  }
}

bool cdiv_coef_dependon(coef const& c, t_variable const* v) {
  if (isnumber(c) || zlk_iszero(c)) return false;
  t_serieview s(c);
  return s->dependon(v);
}

// The variables form a list that must end with a null pointer, as in cdiv_denhasnvar(d, x, y,
// nullptr); nothing else stops the reading when no variable matches.
int cdiv_denhasnvar(divisor d, t_variable const* v, ...) {
  va_list ap;
  va_start(ap, v);
  int r = 0;
  for (const t_variable* w = v; w && !r; w = va_arg(ap, const t_variable*)) r = cdiv_coef_dependon(cdiv_den(d), w);
  va_end(ap);
  return r;
}

int cdiv_denhasvarval(divisor d, list_varval const* l, bool conjugates) {
  for (; l; l = l->next) {
    if (cdiv_coef_dependon(cdiv_den(d), l->variable)) return 1;
    const t_variable* w = conjugates ? l->variable->getconj() : nullptr;
    if (w && cdiv_coef_dependon(cdiv_den(d), w)) return 1;
  }
  return 0;
}

// Beyond v itself, the variables on its dependency list are tested, for a plain variable only. The
// list is followed one level deep, not through the lists of its members.
int cdiv_denhasvarexplicitimplicit(divisor d, t_variable const* v) {
  if (cdiv_coef_dependon(cdiv_den(d), v)) return 1;
  if (v->gettype() != t_variable::ekind_plain) return 0;
  for (const list_variable* l = v->getdeplist(); l; l = l->next)
    if (cdiv_coef_dependon(cdiv_den(d), l->variable)) return 1;
  return 0;
}

// Looks for a variable shared by the descriptor of c and the list l, stopping at the first one.
// Numbers and zero hold no variable and answer 0 at once.
int coef_hasvarcouple(coef const* c, couple const* l) {
  if (isnumber(*c) || zlk_iszero(*c)) return 0;
  t_serieview s(*c);
  int r = 0;
  for (const list_variable* v = s->getdescripteur()->getlistvar_const(); v && !r; v = v->next)
    r = var_in_liste(v->variable, l) ? 1 : 0;
  return r;
}
