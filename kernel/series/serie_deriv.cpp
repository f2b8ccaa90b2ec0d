// Derivation and integration of series: the explicit occurrences of the
// variable, through the per-kind recursive derivative; integration by the
// series calculus.
#include "series/serie_deriv.h"
#include "coef/coefvtable.h"
#include "runtime/cctx.h"
#include "runtime/list_variable.h"
#include "runtime/variable.h"
#include "runtime/zlk_error.h"
#include "series/serie.h"
#include "series/series_calculus.h"

namespace {

// Whether s may depend on x through a variable that stands for something of x:
// an exponential of x, or a variable linked to a series while links are
// followed. Those derivatives belong to the angular and link chain rules.
bool hidden_dependence(const t_cctx* ctx, const t_serie* s, const t_variable* x) {
  for (const list_variable* l = s->getdescripteur()->getlistvar_const(); l; l = l->next) {
    const t_variable* v = l->variable;
    const t_vardepang* a = v->getdepang();
    if (a && a->angle == x) return true;
    if (ctx->getLink() && v->gettype() == t_variable::ekind_linked) return true;
  }
  return false;
}

}  // namespace

t_serie* derser(t_cctx* ctx, t_serie* s, t_variable* x, int copy) {
  if (hidden_dependence(ctx, s, x)) {
    zlk_runerror(ctx, 473, "derser");
    return nullptr;
  }
  coef r = coef_zero();
  if (s->dependon(x)) {
    coef& c = s->getcoef();
    r = coef_rec(c).der_partielle_rec(ctx, &c, copy, x);
    if (!copy) c.flag = BH_ZERO;  // consumed
  }
  if (copy) return new t_serie(nullptr, r, 0, 1);
  s->reset();
  s->set(ctx, r);
  s->setName(nullptr);
  return s;
}

t_idcommon* t_serie::Vderiv(t_cctx* cctx, t_variable* x, int t) {
  t_serie* r = derser(cctx, this, x, t ? 0 : 1);
  if (!r) {
    if (t) Vdelete();
    return nullptr;
  }
  return r->convertid();
}

t_idcommon* t_serie::Vinteg(t_cctx* cctx, t_variable* x, int t) {
  t_serie* s = create_or_use(t != 0);
  intser(cctx, s, x);
  if (zlk_errorflag()) {
    s->Vdelete();
    return nullptr;
  }
  return s->convertid();
}
