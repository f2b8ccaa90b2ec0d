/*
 * Evaluates a series at constant values given for some of its variables. coef_num turns the
 * caller's pairs P into a list L with one cell per variable of the series they value, then takes
 * the machine walk or the general recursion of evalcoef_num. The recursion carries L to look up
 * values, P to evaluate the series behind linked variables, and a multiplier m that gathers the
 * powers met on the way down. A variable with neither a cell nor a usable link stays symbolic in
 * the result.
 */
#include "series/eval/serie_evalnum.h"
#include "series/fractions/fraction.h"
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "numbers/modes/modes.h"
#include "runtime/objects/objects.h"
#include "runtime/containers/containers.h"
#include "runtime/errors/errors.h"
#include "runtime/hooks/hooks.h"
#include "series/values/constante.h"
#include "series/recpoly/polplein.h"
#include "series/recpoly/polynome.h"
#include "series/values/serie.h"
#include "series/eval/serie_evalfast.h"
#include "series/powers/serie_exp.h"
#include "series/powers/serie_power.h"
#include "series/calculus/series_calculus.h"
#include "series/recpoly/exponents.h"
#include "series/angles/varang.h"

namespace {
// Used for products with given values and with symbolic powers; products with a linked variable's
// power take the default treatment instead.
constexpr t_mulhow kWhole = {.convert = false, .truncate = false};

// value^d, negative exponents through the inverse.
coef power_of(const coef& value, int d) { return puissance(copycoef(value), d); }

// A variable occurs once on every path of the tree, so each level searches
// the whole list: no order of the list is relied on.
// A variable v holds a cell, or stays symbolic unless a link gives it a value.
struct t_level {
  const list_varcoef* cell;
  // True only when there is no cell: a value given for the variable itself wins over its link.
  bool linked;
};
t_level level_of(const t_variable* v, const list_varcoef* L, const list_varcoef* P) {
  const list_varcoef* cell = listvarcoef_find(L, v);
  // The link is tested against P, not L, because the linked series has variables of its own that L
  // need not list.
  return {cell, !cell && v->gettype() == t_variable::ekind_linked && link_checkdepcoef(v, P)};
}

coef eval_poly(t_cctx* ctx, const coef* c, const list_varcoef* L, const list_varcoef* P, const coef* m) {
  const polynome& p = coef2poly(*c);
  t_variable* v = p.getvar();
  const t_level lv = level_of(v, L, P);
  coef r = coef_zero();
  if (lv.cell) {
    for (const terme* t = p.getrootterm(); t && !zlk_errorflag(); t = t->next) {
      // The fresh power is consumed and m is kept, since the next term needs it again. The cast
      // only satisfies the parameter type.
      coef mk = zlk_mulcoef(ctx, power_of(lv.cell->value, t->deg), 0, const_cast<coef&>(*m), 1, kWhole);
      r = addcoef(ctx, r, evalcoef_num(ctx, &t->c, L, P, &mk));
      // The recursion borrows its multiplier, so the product is freed here after each term.
      annulcoef(&mk);
    }
    return r;
  }
  // The linked series is evaluated once, before the loop, and only its powers are taken per term.
  coef y = lv.linked ? evalcoef_num_link(ctx, v, P) : coef_zero();
  for (const terme* t = p.getrootterm(); t && !zlk_errorflag(); t = t->next) {
    coef e = evalcoef_num(ctx, &t->c, L, P, m);
    // Degree 0 needs no factor, and a term that evaluated to zero is spared the cost of a power.
    if (t->deg != 0 && !zlk_iszero(e)) {
      coef f = lv.linked ? power_of(y, t->deg) : coef_kindrec(BH_POLY).crecoef(BH_POLY, v, t->deg);
      e = lv.linked ? zlk_mulcoef(ctx, f, 0, e, 0) : zlk_mulcoef(ctx, f, 0, e, 0, kWhole);
    }
    r = addcoef(ctx, r, e);
  }
  annulcoef(&y);
  return r;
}

coef eval_polp(t_cctx* ctx, const coef* c, const list_varcoef* L, const list_varcoef* P, const coef* m) {
  const polplein& p = coef2polp(*c);
  t_variable* v = p.getvar();
  const t_level lv = level_of(v, L, P);
  coef r = coef_zero();
  if (lv.cell) {
    const coef& x = lv.cell->value;
    // One running product replaces a power per degree: for degrees 2 to 4 at x = 3 with m = 1 it
    // is 9, 27, 81. This relies on the degrees coming in increasing order without gaps, so empty
    // cells advance it too.
    coef mk = zlk_mulcoef(ctx, power_of(x, p.degreemin), 0, const_cast<coef&>(*m), 1, kWhole);
    for (int d : zlk_degrees(p.degreemin, p.degreemax, zlk_degrees::until_error)) {
      r = addcoef(ctx, r, evalcoef_num(ctx, p.getcoef(d), L, P, &mk));
      // No product after the highest degree, where its result would go unused.
      if (d < p.degreemax) mk = zlk_mulcoef(ctx, mk, 0, const_cast<coef&>(x), 1, kWhole);
    }
    annulcoef(&mk);
    return r;
  }
  if (lv.linked) {
    coef y = evalcoef_num_link(ctx, v, P);
    for (int d : zlk_degrees(p.degreemin, p.degreemax, zlk_degrees::until_error)) {
      coef e = evalcoef_num(ctx, p.getcoef(d), L, P, m);
      // Here powers are computed separately, so only the nonzero cells pay for one.
      if (d != 0 && !zlk_iszero(e)) e = zlk_mulcoef(ctx, power_of(y, d), 0, e, 0);
      r = addcoef(ctx, r, e);
    }
    annulcoef(&y);
    return r;
  }
  // v stays: the same dense form, each cell evaluated
  polplein_allocate(&r, p.degreemin, p.degreemax, v);
  for (int d : zlk_degrees(p.degreemin, p.degreemax, zlk_degrees::until_error))
    *coef2polp(r).getcoef(d) = evalcoef_num(ctx, p.getcoef(d), L, P, m);
  // A cell may evaluate to zero: (a - 1)x^2 + x at a = 1 loses its leading term, and the bounds
  // have to follow.
  return supzero(r);
}

void free_cells(list_varcoef*& l) {
  delete_listvarcoef(l);
  // Cleared so that the caller returns an empty list instead of a freed one.
  l = nullptr;
}
}  // namespace

const list_varcoef* listvarcoef_find(const list_varcoef* L, const t_variable* v) {
  // Variables are compared by address, and the first match wins; an empty list gives null.
  for (; L; L = L->next)
    if (L->variable == v) return L;
  return nullptr;
}

coef s_evalvarang(t_cctx* ctx, const t_variable* v, const coef& value) {
  const t_vardepang* d = v->getdepang();
  coef a = modenum_convertcopy(ctx, d->argument);
  // The converted argument is consumed and the value kept, as it still belongs to the caller's
  // pair. With argument 2, phase 0 and value 3 the result is exp(6i).
  coef t = zlk_mulcoef(ctx, a, 0, const_cast<coef&>(value), 1, kWhole);
  t = addcoef(ctx, t, modenum_convertcopy(ctx, d->phase));
  // The imaginary unit belongs to the context, hence it is kept.
  t = zlk_mulcoef(ctx, t, 0, *ctx->getI(), 1, kWhole);
  return exponentiel(t);
}

list_varcoef* cree_listvarcoef_serie(t_cctx* ctx, const t_serie* s, const list_varcoef* P, int* missing) {
  list_varcoef* head = nullptr;
  list_varcoef** tail = &head;
  *missing = 0;
  for (const list_variable* l = s->getdescripteur()->getlistvar_const(); l && !zlk_errorflag(); l = l->next) {
    t_variable* V = l->variable;
    const t_vardepang* dep = V->getdepang();
    list_varcoef* made = nullptr;
    for (const list_varcoef* u = P; u && !zlk_errorflag(); u = u->next) {
      const bool direct = u->variable == V, conj = V->getconj() && u->variable == V->getconj(),
                 base = dep && u->variable == dep->angle;
      if (!direct && !conj && !base) continue;
      // A second pair reaching the same variable is an error even when it comes by another way,
      // for instance one pair for V and one for its conjugate.
      if (made) {
        zlk_runerror(ctx, 184, u->variable->getName(), V->getName());
        break;
      }
      if (base && varang_refuse_evaluation(ctx, V)) break;
      // Both the direct and the conjugate case work on a copy, so the pairs stay whole for the
      // other variables they may value.
      coef value = direct ? copycoef(u->value)
                   : conj ? donne_conjugue(ctx, copycoef(u->value), 0)
                          : s_evalvarang(ctx, V, u->value);
      made = *tail = cree_varcoef(V, value);
      tail = &made->next;
    }
    if (!made) ++*missing;
  }
  // On error the caller gets null and has nothing to free, and the missing count is not to be
  // used.
  if (zlk_errorflag()) free_cells(head);
  return head;
}

coef evalcoef_num(t_cctx* ctx, const coef* c, const list_varcoef* L, const list_varcoef* P, const coef* m) {
  switch (c->flag) {
    case BH_POLY: return eval_poly(ctx, c, L, P, m);
    case BH_POLP: return eval_polp(ctx, c, L, P, m);
    case BH_DIVISOR: {
      // each part at the values, then their quotient: a zero denominator is error 302
      const divisor& d = coef2div(*c);
      // Only the numerator receives m; given to both parts it would cancel out of the quotient.
      coef n = evalcoef_num(ctx, &cdiv_num(d), L, P, m);
      coef e = evalcoef_num(ctx, &cdiv_den(d), L, P, ctx->get1());
      if (zlk_errorflag()) {
        annulcoef(&n);
        annulcoef(&e);
        return coef_zero();
      }
      return cdiv_quotient(ctx, n, e);
    }
    default: return coef_rec(*c).evalcoef_num(ctx, c, L, P, m);
  }
}

coef evalcoef_num_link(t_cctx* ctx, const t_variable* v, const list_varcoef* P) {
  const t_serie* S = v->getlinkserie();
  int missing;
  // The linked series has its own descriptor, so it needs its own cells built from P. The missing
  // count is ignored because variables without a value may stay symbolic.
  list_varcoef* L = cree_listvarcoef_serie(ctx, S, P, &missing);
  coef r = zlk_errorflag() ? coef_zero() : evalcoef_num(ctx, &S->getcoef(), L, P, ctx->get1());
  delete_listvarcoef(L);
  return r;
}

// The list P is consumed, on the error paths as well, while s is kept.
coef coef_num(t_cctx* ctx, t_serie* s, list_varcoef* P) {
  // nothing valued: the value itself
  if (!P) return copycoef(s->getcoef());
  for (const list_varcoef* u = P; u; u = u->next)
    if (zlk_coef_idflag(u->value) != IDF_CONSTANTE) {
      zlk_runerror(ctx, 396, u->variable->getName());
      delete_listvarcoef(P);
      return coef_zero();
    }
  s->checkcctx(ctx);
  int missing;
  list_varcoef* L = cree_listvarcoef_serie(ctx, s, P, &missing);
  // A linked variable may not be valued together with a variable its series depends on: with y
  // linked to a series in x, values for both x and y are error 395.
  if (ctx->getLink() && !zlk_errorflag())
    for (const list_varcoef* u = L; u; u = u->next)
      if (u->variable->gettype() == t_variable::ekind_linked && link_checkdepcoef(u->variable, L)) {
        zlk_runerror(ctx, 395, u->variable->getName());
        break;
      }
  // every variable valued in a series of doubles: machine arithmetic
  const bool fast = missing == 0 && s->getdescripteur()->getmodenum() == NUMDBL;
  // The error test comes first because the cell list is null after a failed build. The machine
  // walk needs every variable valued, as it cannot keep a symbol.
  coef r = zlk_errorflag() ? coef_zero()
           : fast          ? coef_num_fast(ctx, s, L)
                           : evalcoef_num(ctx, &s->getcoef(), L, P, ctx->get1());
  // The recursion stops early on an error and hands back a partial sum, which is dropped here.
  if (zlk_errorflag()) annulcoef(&r);
  delete_listvarcoef(L);
  // P has to live until the evaluation is over, since linked variables read it on the way.
  delete_listvarcoef(P);
  return r;
}

t_idcommon* t_serie::Vcoef_num(t_cctx* cctx, list_varcoef* l, int temporary) {
  coef r = coef_num(cctx, this, l);
  // A temporary operand is reused to hold the result, which is already computed by then.
  t_serie* s = temporary ? this : new t_serie(nullptr);
  s->resetandset(cctx, r);
  return s->convertid();
}

t_idcommon* t_constante::Vcoef_num(t_cctx* cctx, list_varcoef* l, int temporary) {
  // a copy of the number: the series frees what it holds when memory is refused
  t_serie* s = new t_serie(nullptr, copycoef(m_coef), 1, 1);
  // The number is wrapped in a series so that coef_num serves both types; that wrapper then
  // carries the result, or is deleted if an exception passes.
  try {
    coef r = coef_num(cctx, s, l);
    s->resetandset(cctx, r);
  } catch (...) {
    s->Vdelete();
    throw;
  }
  // Deleted only after success, so an exception leaves the constant with its caller.
  if (temporary) Vdelete();
  return s->convertid();
}

namespace {
t_evalcoef_tabnum_fn s_evaltabnum = nullptr;
ZLK_HOOKSLOT("zlk_serie_setevaltabnum", s_evaltabnum);
}  // namespace
void zlk_serie_setevaltabnum(t_evalcoef_tabnum_fn f) { s_evaltabnum = f; }
t_idcommon* evalcoef_tabnum(t_cctx* ctx, coef* c, int owned, list_vartabnum* l, int real) {
  // Arguments pass through unchanged, the owned flag included, so the registered function decides
  // what happens to c.
  return zlk_hooked(s_evaltabnum, "zlk_serie_setevaltabnum")(ctx, c, owned, l, real);
}
