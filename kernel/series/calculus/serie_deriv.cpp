// Derivation and integration of series: the explicit occurrences of the
// variable through the per-kind recursive derivative, the exponentials of the
// variable (d/dx E^k = i*k*a*E^k for E = exp(i*(a*x + p))) and, while links are
// followed, the linked variables by the chain rule; integration by the series
// calculus.
#include "series/calculus/serie_deriv.h"
#include <vector>
#include "coef/coefarithm.h"
#include "coef/coefcree.h"
#include "coef/coefutil.h"
#include "numbers/modes/modes.h"
#include "runtime/objects/objects.h"
#include "series/recpoly/polplein.h"
#include "series/recpoly/polynome.h"
#include "coef/coefvtable.h"
#include "runtime/containers/containers.h"
#include "runtime/errors/errors.h"
#include "series/values/serie.h"
#include "series/calculus/series_calculus.h"
#include "series/recpoly/exponents.h"
#include "series/fractions/fraction.h"
#include "series/recpoly/ordoncoef.h"

namespace {

// Whether the series of the linked variable v depends on x: explicitly,
// through an exponential of x or through further links (links never form a
// cycle).
bool link_dependson(const t_variable* v, const t_variable* x) {
  if (v->gettype() != t_variable::ekind_linked) return false;
  for (const list_variable* l = zlk_serie_variables(v->getlinkserie()); l; l = l->next) {
    const t_variable* w = l->variable;
    const t_vardepang* d = w->getdepang();
    if (w == x || (d && d->angle == x) || link_dependson(w, x)) return true;
  }
  return false;
}

// dS/dV * i*f*V for the exponential V, f consumed: the part of a derivative
// that comes through V when dV = i*f*V.
coef exponential_chain(t_cctx* ctx, coef& c, t_variable* v, coef f) {
  coef partial = coef_rec(c).der_partielle_rec(ctx, &c, 1, v);
  coef iv = zlk_mulcoef(ctx, monomial_of_mode(ctx, v, 1), 0, *ctx->getI(), 1);
  return zlk_mulcoef(ctx, partial, 0, zlk_mulcoef(ctx, f, 0, iv, 0), 0);
}

}  // namespace

void zlk_der_angular_factor(t_cctx* ctx, coef* c, const t_variable* x, const coef& f) {
  if (zlk_iszero(*c)) return;
  if (c->flag != BH_POLY && c->flag != BH_POLP) {
    coef g = f;
    coef_rec(*c).der_partielle_varang(c, const_cast<t_variable*>(x), nullptr, &g);
    return;
  }
  const bool sparse = c->flag == BH_POLY;
  t_variable* h = sparse ? coef2poly(*c).getvar() : coef2polp(*c).var;
  const t_vardepang* a = h->getdepang();
  const bool angular = a && a->angle == x;
  coef nu = angular ? modenum_convertcopy(ctx, a->argument) : coef_zero();
  auto one = [&](coef* ck, int k) {
    if (!angular || k == 0) return zlk_der_angular_factor(ctx, ck, x, f);
    coef ik = coef_creenumcplx_init(ctx, 0, k);
    coef fk = zlk_addcoef(ctx, copycoef(f), 0, zlk_mulcoef(ctx, ik, 0, nu, 1), 0);
    zlk_der_angular_factor(ctx, ck, x, fk);
    annulcoef(&fk);
  };
  if (sparse) {
    for (terme* t = coef2poly(*c).getrootterm(); t; t = t->next) one(&t->c, t->deg);
    supzero_poly(*c);
  } else {
    polplein& p = coef2polp(*c);
    for (int d : zlk_degrees(p.degreemin, p.degreemax)) one(p.getcoef(d), d);
    p.totalterm = 0;
    *c = supzero(*c);
  }
  annulcoef(&nu);
}

t_vardependance test_vardependance(const t_cctx* ctx, const t_serie* s, const t_variable* x) {
  t_vardependance r;
  const t_descript* d = s->getdescripteur();
  for (const list_variable* l = d->getlistvar_const(); l; l = l->next) {
    t_variable* v = l->variable;
    const t_vardepang* a = v->getdepang();
    const bool homog = d->dependonhomog(v);
    if (a && cdiv_coef_dependon(a->argument, x)) r.frequency.push_back(v);
    if (v == x) {
      r.explicit_ = true;
      r.explicit_homog = homog;
    } else if (a && a->angle == x) {
      r.angular.push_back(v);
      r.angular_homog |= homog;
      r.symbolic_angular |= !zlk_iszero(a->argument) && coef_idflag(a->argument) != IDF_CONSTANTE;
    } else if (ctx->getLink() && link_dependson(v, x)) {
      r.linked.push_back(v);
      r.linked_homog |= homog;
    }
  }
  return r;
}

// A number's part of the derivative through the exponentials: c times the
// factor gathered on the way down.
void coefnum_der_partielle_varang(coef* c, t_variable*, t_variable*, coef* factor) {
  *c = zlk_mulcoef(*c, 0, *factor, 1);
}

t_serie* derser(t_cctx* ctx, t_serie* s, t_variable* x, int copy) {
  const t_vardependance dep = test_vardependance(ctx, s, x);
  coef& c = s->getcoef();
  coef r = coef_zero();
  if (dep.explicit_ && dep.angular.empty() && dep.linked.empty() && dep.frequency.empty()) {
    if (copy) {
      r = coef_rec(c).der_partielle_rec(ctx, &c, 1, x);
    } else {
      // handed on: the series holds it no more, also if memory runs out
      coef h = s->t_idcoef::movecoef();
      r = coef_rec(h).der_partielle_rec(ctx, &h, 0, x);
    }
  } else if (!dep.none()) {
    if (dep.explicit_) r = coef_rec(c).der_partielle_rec(ctx, &c, 1, x);
    // the chain rule: dS/dV times dS_V/dx for each linked V
    for (t_variable* v : dep.linked) {
      if (zlk_errorflag()) break;
      t_serie* dv = derser(ctx, v->getlinkserie(), x, 1);
      if (!dv) break;
      coef partial = coef_rec(c).der_partielle_rec(ctx, &c, 1, v);
      coef term = zlk_mulcoef(ctx, partial, 0, dv->movecoef(1), 0);
      dv->Vdelete();
      r = zlk_addcoef(ctx, r, 0, term, 0);
    }
    if (!dep.angular.empty() && !dep.symbolic_angular && !zlk_errorflag()) {
      coef z = copycoef(c);
      zlk_der_angular_factor(ctx, &z, x, coef_zero());
      r = zlk_addcoef(ctx, r, 0, z, 0);
    }
    // a frequency that is not a number is a series of its own: each
    // exponential V of x adds i*a_V*V*dS/dV in whole products
    if (dep.symbolic_angular)
      for (t_variable* v : dep.angular) {
        if (zlk_errorflag()) break;
        coef f = ordoncoef(ctx, copycoef(v->getdepang()->argument));
        r = zlk_addcoef(ctx, r, 0, exponential_chain(ctx, c, v, f), 0);
      }
    // x in the frequency a_V of V = exp(i*(a_V*t + p)): dV/dx = i*(da_V/dx)*t*V
    for (t_variable* v : dep.frequency) {
      if (zlk_errorflag()) break;
      const t_vardepang* d = v->getdepang();
      coef a = ordoncoef(ctx, copycoef(d->argument));
      coef da = coef_rec(a).der_partielle_rec(ctx, &a, 1, x);
      annulcoef(&a);
      coef f = zlk_mulcoef(ctx, da, 0, monomial_of_mode(ctx, d->angle, 1), 0);
      r = zlk_addcoef(ctx, r, 0, exponential_chain(ctx, c, v, f), 0);
    }
    if (!copy) annulcoef(&c);
  }
  if (zlk_errorflag()) {
    annulcoef(&r);
    return nullptr;
  }
  if (copy) {
    t_coef_owned held(r);
    return new t_serie(nullptr, held.take(), 0, 1);
  }
  s->reset();
  s->set(ctx, r);
  s->setName(nullptr);
  return s;
}

t_idcommon* t_serie::Vderiv(t_cctx* cctx, t_variable* x, int t) {
  t_serie* r;
  try {
    r = derser(cctx, this, x, t ? 0 : 1);
  } catch (...) {
    // memory refused (error 436): a temporary goes as on return
    if (t) Vdelete();
    throw;
  }
  if (!r) {
    if (t) Vdelete();
    return nullptr;
  }
  return r->convertid();
}

t_idcommon* t_serie::Vinteg(t_cctx* cctx, t_variable* x, int t) {
  t_serie* s = create_or_use(t != 0);
  try {
    intser(cctx, s, x);
  } catch (...) {
    // memory refused (error 436): the series worked on is the operation's
    s->Vdelete();
    throw;
  }
  if (zlk_errorflag()) {
    s->Vdelete();
    return nullptr;
  }
  return s->convertid();
}
