// Per-monomial walks through sparse and dense recursive polynomials.
#include "series/kinds/foreach_cmtab.h"
#include <algorithm>
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "series/fractions/fraction.h"
#include "series/recpoly/ordoncoef.h"
#include "series/recpoly/polplein.h"
#include "series/recpoly/polynome.h"
#include "series/recpoly/exponents.h"
#include "series/powers/serie_power.h"

namespace {
// The non-zero terms of a sparse or dense polynomial, ascending in degree, as
// (degree, coefficient); each(d, c) returns 0 to stop.
template <class Each>
int each_term(coef* c, Each each) {
  if (c->flag == BH_POLP) {
    polplein& p = coef2polp(*c);
    for (int d : zlk_degrees(p.degreemin, p.degreemax))
      if (!zlk_iszero(*p.getcoef(d)) && !each(d, p.getcoef(d))) return 0;
    return 1;
  }
  for (terme* t = coef2poly(*c).getrootterm(); t; t = t->next)
    if (!each(t->deg, &t->c)) return 0;
  return 1;
}

t_variable* var_of(const coef& c) { return c.flag == BH_POLP ? coef2polp(c).var : coef2poly(c).getvar(); }

// v^d in c's own representation; 1 for degree 0.
coef power_of(t_cctx* ctx, const coef& c, int d) {
  return d == 0 ? copycoef(*ctx->get1()) : coef_kindrec(coef_col(c)).crecoef(c.flag, var_of(c), d);
}

// v in the list: each term's monomial joins M (or is M at the root), and its
// coefficient is walked over the variables listed after v, which the walk's
// ordering puts below v.
int walk_listed(t_cctx* ctx, coef* c, couple const* cell, t_foreach_callback cb, void* user, coef const* F,
                coef const* M, t_variable const* blockvar) {
  return each_term(c, [&](int d, coef* a) {
    // released however the walk below ends, memory refused too (error 436)
    t_coef_owned m(power_of(ctx, *c, d));
    if (M) m.reset(zlk_mulcoef(ctx, *M, 1, m.take(), 0, {.truncate = false}));
    return foreach_cmtaban(ctx, a, cell->next, cb, user, F ? F : ctx->get1(), &m.get(), blockvar);
  });
}

// v unlisted under the grouping callback: v^d joins the coefficient factor and
// the term is walked over the whole list.
int walk_grouped(t_cctx* ctx, coef* c, couple const* list, t_foreach_callback cb, void* user, coef const* F,
                 coef const* M, t_variable const* blockvar) {
  return each_term(c, [&](int d, coef* a) {
    t_coef_owned f(power_of(ctx, *c, d));
    if (F) f.reset(zlk_mulcoef(ctx, *F, 1, f.take(), 0, {.truncate = false}));
    return foreach_cmtaban(ctx, a, list, cb, user, &f.get(), M ? M : ctx->get1(), blockvar);
  });
}
}  // namespace

// With a listed block variable, an unlisted v does not make c a pure
// coefficient: the blocks below may hold listed variables. One behaviour for
// the sparse and the dense kind.
int polr_foreach_cmtaban_root(t_cctx* ctx, coef* c, couple const* list, t_foreach_callback cb, void* user,
                              t_variable const* blockvar) {
  if (couple const* cell = var_in_liste(var_of(*c), list))
    return walk_listed(ctx, c, cell, cb, user, nullptr, nullptr, blockvar);
  if (!blockvar) return foreach_cmtab_pure_root(ctx, c, cb, user);
  if (cb == foreach_cman2_list) return walk_grouped(ctx, c, list, cb, user, nullptr, nullptr, blockvar);
  return foreach_cmtaban_root2(ctx, c, list, cb, user, blockvar);
}

int polr_foreach_cmtaban(t_cctx* ctx, coef* c, couple const* list, t_foreach_callback cb, void* user, coef const* F,
                         coef const* M, t_variable const* blockvar) {
  if (couple const* cell = var_in_liste(var_of(*c), list))
    return walk_listed(ctx, c, cell, cb, user, F, M, blockvar);
  if (!blockvar) return foreach_cmtab_pure(ctx, c, cb, user, F, M);
  if (cb == foreach_cman2_list) return walk_grouped(ctx, c, list, cb, user, F, M, blockvar);
  return foreach_cmtaban2(ctx, c, list, cb, user, F, M, blockvar);
}

namespace {
// The whole list of the walk running on this thread. A fraction is a leaf
// whose parts may hold listed variables that rank before the polynomials
// above it, which the levels above have already passed on from the list.
thread_local couple const* s_walklist = nullptr;
}  // namespace

int cdiv_foreach_cmtaban(t_cctx* ctx, coef* c, couple const* rest, t_foreach_callback cb, void* user, coef const* F,
                         coef const* M, t_variable const* blockvar) {
  couple const* list = s_walklist ? s_walklist : rest;
  const divisor& d = coef2div(*c);
  if (coef_hasvarcouple(&cdiv_den(d), list)) {
    zlk_runerror(ctx, 268);
    return 0;
  }
  coef& num = cdiv_num(d);
  t_variable* v = coef_getvarmostfact(&num);
  if (!v || !var_in_liste(v, list)) return F ? foreach_cmtab_pure(ctx, c, cb, user, F, M) : foreach_cmtab_pure_root(ctx, c, cb, user);
  t_coef_owned f(cdiv_coef(cdiv_creefromden(cdiv_den(d), 1)));
  if (F) f.reset(zlk_mulcoef(ctx, *F, 1, f.take(), 0, {.truncate = false}));
  return foreach_cmtaban(ctx, &num, list, cb, user, &f.get(), M ? M : ctx->get1(), blockvar);
}

int cdiv_foreach_cmtaban_root(t_cctx* ctx, coef* c, couple const* list, t_foreach_callback cb, void* user,
                              t_variable const* blockvar) {
  return cdiv_foreach_cmtaban(ctx, c, list, cb, user, nullptr, nullptr, blockvar);
}

int foreach_cmtab(t_cctx* ctx, coef* c, couple const* list, t_foreach_callback cb, void* user) {
  if (zlk_iszero(*c)) return 1;
  // The listed variables take the first ranks, in list order, in an ordering
  // owned by a private context: the caller's ordering and identifiers stay.
  // A listed Fourier variable keeps its rank (a block is a leaf): the listed
  // ones follow the others in the list, and the levels above their blocks
  // group their monomials.
  // the walk's copy of c and its lists, released however it ends, memory
  // refused on the way too (error 436); the whole list of the walk outside
  // it is the one before
  struct t_walk {
    coef w = coef_zero();
    couple* walked = nullptr;
    couple* leaves = nullptr;
    couple const* outer = s_walklist;
    ~t_walk() {
      s_walklist = outer;
      annulcoef(&w);
      efface_liste_t_couple(walked);
      efface_liste_t_couple(leaves);
    }
  } walk;
  coef& w = walk.w;
  couple*& walked = walk.walked;
  couple** tail = &walked;
  couple*& leaves = walk.leaves;
  t_variable const* blockvar = nullptr;
  // A value without homogeneous blocks holds its homogeneous variables in its
  // recursive levels, walked as any other's: they leave the last ranks.
  const bool blocks = zlk_coef_treeholds(*c, BH_HOMOG, BH_HDAL);
  {
    t_cctx local;
    local.pushandcopyLocalCctx(ctx);
    local.setTronc(nullptr);
    local.setTrmon(nullptr);
    int pos = local.reorder_init(true);
    for (couple const* l = list; l; l = l->next) {
      if (!l->var1 || (blocks && local.isHomogeneousVariable(l->var1)) || var_in_liste(l->var1, walked) ||
          var_in_liste(l->var1, leaves))
        continue;
      if (local.isFourierVariable(l->var1)) {
        // in the order of the ranks, as the levels of the value come
        couple** at = &leaves;
        while (*at && local.compareOrder((*at)->var1, l->var1) < 0) at = &(*at)->next;
        *at = cree_couple_adr(l->var1, nullptr, nullptr, nullptr, *at);
        blockvar = l->var1;
        continue;
      }
      local.reorder(l->var1, pos, !blocks);
      *tail = cree_couple_adr(l->var1, nullptr, nullptr, nullptr, nullptr);
      tail = &(*tail)->next;
    }
    *tail = leaves;
    leaves = nullptr;
    w = ordonneran(&local, copycoef(*c));
    local.popLocalCctx();
  }
  // Every product the walk forms mixes only listed variables with each other,
  // or unlisted ones with each other, whose relative ranks the private ordering
  // keeps: the pairs come out in the caller's ordering.
  s_walklist = walked;
  return foreach_cmtaban_root(ctx, &w, walked, cb, user, blockvar);
}

namespace {
void coeffs_tab2_an(t_cctx*, coef a, int owna, coef b, int ownb, void* user) {
  // both go into the row, or with a refusal (error 436) on the way
  t_coef_owned x(owna ? a : coef_zero()), y(ownb ? b : coef_zero());
  if (!owna) x.reset(copycoef(a));
  if (!ownb) y.reset(copycoef(b));
  static_cast<std::vector<t_coefsplit>*>(user)->push_back({x.get(), y.get()});
  x.take();
  y.take();
}
}  // namespace

int coeffs_tab2_list(t_cctx* ctx, coef* c, couple const* list, std::vector<t_coefsplit>& rows) {
  rows.clear();
  bool walked;
  try {
    walked = foreach_cmtab(ctx, c, list, coeffs_tab2_an, &rows);
  } catch (...) {
    coeffs_tab2_free(rows);  // memory refused (error 436): the rows so far go
    throw;
  }
  if (!walked) {
    coeffs_tab2_free(rows);
    return 0;
  }
  if (rows.empty()) rows.push_back({coef_zero(), copycoef(*ctx->get1())});
  std::reverse(rows.begin(), rows.end());
  return 1;
}

void coeffs_tab2_free(std::vector<t_coefsplit>& rows) {
  for (t_coefsplit& r : rows) {
    annulcoef(&r.coefficient);
    annulcoef(&r.monomial);
  }
  rows.clear();
}
