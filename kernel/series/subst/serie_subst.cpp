// Substitution in series. The per-kind entries walk the recursive levels and
// do the work at the level of the substituted variable; this file prepares
// the value and stores the result.
#include "series/subst/serie_subst.h"
#include <vector>
#include "coef/coefarithm.h"
#include "runtime/objects/objects.h"
#include "runtime/containers/containers.h"
#include "series/recpoly/ordoncoef.h"
#include "series/angles/varang.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "runtime/errors/errors.h"
#include "runtime/hooks/hooks.h"
#include "series/values/constante.h"
#include "series/fractions/fraction.h"
#include "series/recpoly/polplein.h"
#include "series/subst/polsubst.h"
#include "series/recpoly/polynome.h"
#include "series/values/serie.h"

// Returns a pointer borrowed either from v or from unit, so both must outlive its use. unit is
// zeroed first, which lets the caller release it with annulcoef in every case. A null v or a kind
// without a coefficient gives null and raises no error: reporting it is left to the caller.
const coef* substser_value_of(const t_idcommon* v, coef& unit) {
  unit = coef_zero();
  switch (v ? v->getFlag() : 0) {
    case IDF_SERIE:
    case IDF_CONSTANTE:
      return &static_cast<const t_idcoef*>(v)->getcoef();
    case IDF_VARIABLE:
      unit.flag = BH_POLY;
      coef2poly(unit) = init_set1<polynome>(const_cast<t_variable*>(static_cast<const t_variable*>(v)), 1);
      return &unit;
    default:
      return nullptr;
  }
}

namespace {

t_variable* firstvar_of(const coef& c) {
  return c.flag == BH_POLY ? coef2poly(c).getvar() : c.flag == BH_POLP ? coef2polp(c).var : nullptr;
}

}  // namespace

// Consumes c and returns the coefficient that replaces it. Exponentials are variables of their
// own, so replacing x at its own level leaves the x inside their arguments; this pass rebuilds
// them. source is the series before the substitution.
coef substser_frequencies(t_cctx* ctx, coef c, t_variable* x, const coef& e, const t_descript& source) {
  if (zlk_iszero(c) || coef_idflag(c) == IDF_CONSTANTE) return c;
  // a source without such exponentials needs no walk of the result
  bool any = false;
  for (const list_variable* l = source.getlistvar_const(); l && !any; l = l->next)
    any = l->variable->getdepang() && !varang_numeric_frequency(l->variable);
  if (!any) return c;
  // Gathered before any replacement, because the loop below releases the c that the view reads.
  std::vector<t_variable*> held;
  {
    t_serieview view(c);
    for (const list_variable* l = view->getdescripteur()->getlistvar_const(); l; l = l->next) {
      const t_vardepang* d = l->variable->getdepang();
      if (d && cdiv_coef_dependon(d->argument, x)) held.push_back(l->variable);
    }
  }
  for (t_variable* v : held) {
    // After an error c is returned as far as it got, and still belongs to the caller.
    if (zlk_errorflag()) break;
    const t_vardepang* d = v->getdepang();
    coef a = ordoncoef(ctx, copycoef(d->argument));
    coef b = coef_rec(a).substser(ctx, &a, x, &e, firstvar_of(e));
    annulcoef(&a);
    // An argument that becomes zero leaves the value at one, since exp(0) = 1.
    coef value = copycoef(*ctx->get1());
    if (!zlk_iszero(b)) {
      int n = 1;
      coef factor;
      t_variable* w = varang_harmonic(ctx, d->angle, b, n, factor);
      annulcoef(&value);
      if (!w) {
        annulcoef(&b);
        annulcoef(&factor);
        break;
      }
      // The new exponential is w to the power n times factor: n = 2 gives w^2 * factor.
      value = zlk_mulcoef(ctx, monomial_of_mode(ctx, w, n), 0, factor, 0);
    }
    annulcoef(&b);
    // The phase is kept apart from the argument, so it is multiplied back as exp(i * phase), even
    // when the argument vanished.
    if (!zlk_iszero(d->phase)) {
      coef ip = zlk_mulcoef(ctx, d->phase, 1, *ctx->getI(), 1);
      value = zlk_mulcoef(ctx, value, 0, coef_rec(ip).exp(ctx, &ip, 0), 0);
    }
    coef r = coef_rec(c).substser(ctx, &c, v, &value, firstvar_of(value));
    annulcoef(&value);
    annulcoef(&c);
    c = r;
  }
  return c;
}

namespace {

// s takes c (s may still hold the operand the value was computed from).
void store(t_cctx* ctx, t_serie* s, coef c) {
  s->reset();
  s->set(ctx, c);
}

}  // namespace

// s and s2 may be the same series: its coefficient and descriptor are read to the end before store
// resets it. A value of an unsupported kind leaves s untouched.
void substser_var(t_cctx* ctx, t_serie* s, t_serie* s2, t_variable* x, const t_idcommon* v) {
  coef unit;
  const coef* e = substser_value_of(v, unit);
  if (!e) return;
  const coef& c = s2->getcoef();
  coef r = coef_rec(c).substser(ctx, &c, x, e, firstvar_of(*e));
  r = substser_frequencies(ctx, r, x, *e, *s2->getdescripteur());
  annulcoef(&unit);
  store(ctx, s, r);
}

// With a = 2, x^5 becomes y^2 x, and with keepsmall x^1 stays, its quotient being 0.
void substpowser(t_cctx* ctx, t_serie* s, const t_serie* s2, t_variable* x, int a, t_variable* y, char keepsmall) {
  const coef& c = s2->getcoef();
  coef r = s2->dependon(x) ? coef_rec(c).substpowser(ctx, &c, x, a, y, keepsmall) : copycoef(c);
  store(ctx, s, r);
}

void substser_values(t_cctx* ctx, t_serie* s, t_serie* s2, const std::vector<t_variable*>& X,
                     const std::vector<const t_idcommon*>& V, const t_tableau* tx, const t_tableau* tv) {
  if (X.size() != V.size()) {
    zlk_runerror(ctx, 114);
    s->reset();
    return;
  }
  bool dependent = false;
  for (const t_idcommon* v : V)
    for (const t_variable* x : X) dependent = dependent || v == x || v->Vdependon(x);
  // Values that hold a replaced variable are substituted one after another, so the order of X
  // counts: x by y then y by x turns x + y into 2y, then 2x.
  if (dependent) {
    if (s != s2) store(ctx, s, copycoef(s2->getcoef()));
    for (size_t k = 0; k < X.size() && !t_cctx::haveError(); ++k) substser_var(ctx, s, s, X[k], V[k]);
    return;
  }
  t_substvalues values;
  values.vartab = tx;
  values.valtab = tv;
  // Sized once and never grown, since values.values may point into it.
  std::vector<coef> units(V.size(), coef_zero());
  for (size_t k = 0; k < X.size(); ++k) {
    const coef* e = substser_value_of(V[k], units[k]);
    if (!e) {
      zlk_runerror(ctx, 542, s2->getkindword(), X[k]->getkindword(), V[k]->getkindword());
      for (coef& u : units) annulcoef(&u);
      return;
    }
    values.vars.push_back(X[k]);
    values.values.push_back(e);
  }
  const coef& c = s2->getcoef();
  values.fractions = cdiv_holdsfraction(c);
  coef r = polr_substser_values(ctx, &c, values, ctx->couldbeparallel());
  // Each pass lists the exponentials of the current r, so an argument holding two of the variables
  // is completed by the second pass.
  for (size_t k = 0; k < X.size(); ++k) r = substser_frequencies(ctx, r, X[k], *values.values[k], *s2->getdescripteur());
  for (coef& u : units) annulcoef(&u);
  store(ctx, s, r);
}

namespace {
// Null until zlk_serie_setsubstarrays is called; substser_arrays reads it through zlk_hooked.
t_idcommon* (*s_substarrays)(t_cctx*, t_serie*, const t_idcommon*, const t_idcommon*) = nullptr;
ZLK_HOOKSLOT("zlk_serie_setsubstarrays", s_substarrays);
}  // namespace
void zlk_serie_setsubstarrays(t_idcommon* (*f)(t_cctx*, t_serie*, const t_idcommon*, const t_idcommon*)) {
  s_substarrays = f;
}
t_idcommon* substser_arrays(t_cctx* ctx, t_serie* s, const t_idcommon* X, const t_idcommon* V) {
  return zlk_hooked(s_substarrays, "zlk_serie_setsubstarrays")(ctx, s, X, V);
}
