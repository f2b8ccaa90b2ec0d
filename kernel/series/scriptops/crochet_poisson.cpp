// Poisson brackets: one contribution per canonical pair, computed as parallel
// items when the context allows it, and summed in the pairs' order on the
// calling thread, so that both ways give the same sum.
#include "series/scriptops/crochet_poisson.h"
#include <vector>
#include "coef/coefutil.h"
#include "parallel/zlk_parallel.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "series/scriptops/idcoef_multrmon.h"
#include "series/trunc/troncmon.h"
#include "series/values/serie.h"

namespace {
// A bracket with no pair declared, or whose operands hold no variable of one.
constexpr int ZLK_ERR_BRACKET_NO_PAIRS = 1610;
constexpr int ZLK_ERR_BRACKET_NOT_CANONICAL = 1581;

// A product of two values, both consumed; under the monomial truncation when
// truncated is set.
t_idcommon* product(t_cctx* ctx, t_idcommon* a, t_idcommon* b, bool truncated) {
  if (!a || !b) {
    if (a) a->Vdelete();
    if (b) b->Vdelete();
    return nullptr;
  }
  return truncated ? zlk_id_idcoef_multrmon(ctx, a, 1, b, 1) : zlk_id_mul(ctx, a, 1, b, 1);
}

t_idcommon* difference(t_cctx* ctx, t_idcommon* p, t_idcommon* q) {
  if (!p || !q) {
    if (p) p->Vdelete();
    if (q) q->Vdelete();
    return nullptr;
  }
  return zlk_id_sub(ctx, p, 1, q, 1);
}

t_idcommon* derivative(t_cctx* ctx, const t_idcommon* f, t_variable* x) {
  return const_cast<t_idcommon*>(f)->Vderiv(ctx, x, 0);
}

// The pair's coefficient as a value of its own, or null.
t_idcommon* pair_coef(const coef* c) { return c ? zlk_serie_fromcoef(copycoef(*c), false) : nullptr; }

// Whether the pair's coefficient a depends on a variable of the monomial
// truncation: its products must then be truncated once, at the end, for the
// truncation to see the coefficient's exponents.
bool holds_truncated(const t_idcommon* a, const troncmon* T) {
  for (; a && T; T = T->next)
    if (a->Vdependon(T->variable)) return true;
  return false;
}

// Whether v holds x, itself or through the angle or frequency of one of its
// exponential variables (K = expi(q, p, 0) holds both q and p).
bool holds(const t_idcommon* v, const t_variable* x) {
  if (!x) return false;
  if (v->Vdependon(x)) return true;
  if (v->getFlag() != IDF_SERIE) return false;
  for (const list_variable* l = static_cast<const t_serie*>(v)->getdescripteur()->getlistvar_const(); l; l = l->next)
    if (l->variable && l->variable->Vdependon(x)) return true;
  return false;
}

// The contribution of the pair p to {f, g}.
t_idcommon* contribution(t_cctx* ctx, const t_idcommon* f, const t_idcommon* g, const couple* p, bool truncated) {
  t_idcommon* a = pair_coef(p->coef1);
  t_idcommon* b = pair_coef(p->coef2);
  const troncmon* T = ctx->getTrmon();
  const bool late = truncated && (holds_truncated(a, T) || holds_truncated(b, T));
  const bool early = truncated && !late;
  t_idcommon* P = product(ctx, derivative(ctx, f, p->var1), derivative(ctx, g, p->var2), early);
  t_idcommon* Q = product(ctx, derivative(ctx, f, p->var2), derivative(ctx, g, p->var1), early);
  t_idcommon* R = difference(ctx, P, Q);
  if (a) R = product(ctx, R, a, early);
  if (b) R = product(ctx, R, b, early);
  if (late && R) R = product(ctx, R, zlk_serie_fromcoef(copycoef(*ctx->get1()), false), true);
  return R;
}
}  // namespace

t_idcommon* crochet_poisson(const t_idcommon* f, const t_idcommon* g, int truncated) {
  t_cctx* ctx = t_cctx::getLocalCctx();
  std::vector<const couple*> pairs;
  for (const couple* p = ctx->getCanonVar(); p; p = p->next) pairs.push_back(p);
  // a bracket that meets no canonical pair would be a silent zero
  if (pairs.empty()) {
    zlk_runerror(ctx, ZLK_ERR_BRACKET_NO_PAIRS);
    return nullptr;
  }
  bool canonical = false;
  for (const couple* p : pairs)
    for (const t_idcommon* v : {f, g})
      canonical = canonical || holds(v, p->var1) || holds(v, p->var2);
  if (!canonical && (f->getFlag() == IDF_SERIE || g->getFlag() == IDF_SERIE)) {
    const couple* first = pairs[0];
    zlk_runerror(ctx, ZLK_ERR_BRACKET_NOT_CANONICAL, first->var1 ? first->var1->getDisplayName() : "",
                 first->var2 ? first->var2->getDisplayName() : "");
    return nullptr;
  }
  std::vector<t_idcommon*> parts(pairs.size(), nullptr);
  auto task = [&](int i, t_cctx* c) {
    parts[i] = contribution(c, f, g, pairs[i], truncated != 0);
    return true;
  };
  parallel_loop_for_fast3(*ctx, 0, (int)pairs.size() - 1, task);
  t_idcommon* r = nullptr;
  for (t_idcommon* x : parts) {
    if (!x) continue;
    r = r ? zlk_id_add(ctx, r, 1, x, 1) : x;
  }
  if (zlk_errorflag()) {
    if (r) r->Vdelete();
    return nullptr;
  }
  return r ? r : zlk_serie_zero();
}

void crochet_poisson_init() {
  for (int i : {IDF_SERIE, IDF_CONSTANTE})
    for (int j : {IDF_SERIE, IDF_CONSTANTE}) g_zlk_id_vtable[i].crochet_poisson[j] = crochet_poisson;
}
