// The two compile passes of the fast evaluator for the numeric polynomials:
// one node per polynomial, its cells holding the numbers from the highest
// degree (begin) down to the lowest (end). A dense polynomial binds the power
// of its lowest degree to its end cell and switches dense mode on; a sparse
// one binds every cell to the gap from the previous stored degree.
#pragma once
#include "coef/coefutil.h"
#include "polynomials/polr_bridge.h"
#include "polynomials/polr_container.h"
#include "polynomials/poleval.h"

// One stored number compiled into its cell.
template <class P>
bool polr_poleval_fillnumber(t_cctx* ctx, const typename P::elem_t& x, list_variable const* l, int level,
                             t_polevalsingle* e, uint64_t cell) {
  coef t = polr_bridge_detail::num2coef(const_cast<typename P::elem_t&>(x), true);
  const bool ok = poleval_fillcell(ctx, &t, l, level, e, cell);
  annulcoef(&t);
  return ok;
}

template <class P>
bool polrdimm_poleval_init(t_cctx*, coef const* c, list_variable const* l, int level, t_polevalsingle* e) {
  const P& p = coef2type<P>(*c);
  e->setdense();
  level = poleval_ownlevel(l, level, p.getvar(), "polrdimm_poleval_init");
  e->increasenodes(level);
  e->insertvarexp(level, p.getdegreemin());
  e->increasestack(p.getlen());
  return true;
}

template <class P>
bool polrdimm_poleval_fill(t_cctx* ctx, coef const* c, list_variable const* l, int level, t_polevalsingle* e) {
  const P& p = coef2type<P>(*c);
  const int len = p.getlen();
  level = poleval_ownlevel(l, level, p.getvar(), "polrdimm_poleval_fill");
  uint64_t cell = e->addnode(level, len) + len - 1;
  e->setpuissloc(cell, level, p.getdegreemin());
  for (auto it = p.getiter(); it.end(); it.next(), --cell)
    if (!polr_poleval_fillnumber<P>(ctx, *it.getcoef(), l, level, e, cell)) return false;
  return true;
}

template <class P>
bool polrsimm_poleval_init(t_cctx*, coef const* c, list_variable const* l, int level, t_polevalsingle* e) {
  const P& p = coef2type<P>(*c);
  level = poleval_ownlevel(l, level, p.getvar(), "polrsimm_poleval_init");
  e->increasenodes(level);
  int prev = 0;
  for (auto it = p.getiter(); it.end(); it.next()) {
    poleval_initgap(e, level, {(int64_t)it.getdegree() - prev});
    prev = it.getdegree();
  }
  return true;
}

template <class P>
bool polrsimm_poleval_fill(t_cctx* ctx, coef const* c, list_variable const* l, int level, t_polevalsingle* e) {
  const P& p = coef2type<P>(*c);
  int count = 0, prev = 0;
  for (auto it = p.getiter(); it.end(); it.next())
    count += t_polevalgap{(int64_t)it.getdegree() - prev}.count(), prev = it.getdegree();
  level = poleval_ownlevel(l, level, p.getvar(), "polrsimm_poleval_fill");
  uint64_t cell = e->addnode(level, count) + count - 1;
  prev = 0;
  for (auto it = p.getiter(); it.end(); it.next(), --cell) {
    if (!poleval_fillgap(ctx, l, level, e, {(int64_t)it.getdegree() - prev}, cell)) return false;
    prev = it.getdegree();
    if (!polr_poleval_fillnumber<P>(ctx, *it.getcoef(), l, level, e, cell)) return false;
  }
  return true;
}
