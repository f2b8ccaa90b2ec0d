// Products of sparse recursive polynomials under a monomial truncation, on
// their term lists: the same recursion as the dense kernels (a cell is met
// when the descent reaches its variable), the sums of one result term taken
// over the first operand's terms in increasing degree.
#include <algorithm>
#include <map>
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "runtime/objects/objects.h"
#include "series/products/polpmultrmon.h"
#include "series/arith/polyarith.h"

namespace {
using namespace multrmon_detail;

coef termproduct(t_cctx* ctx, const terme* p, coef* b, const troncmon* cell, int par) {
  return Mmultrcoef(ctx, const_cast<coef*>(&p->c), 1, b, 1, cell, par);
}

// The sparse polynomial in v of the non-zero sums, degrees ascending.
coef build(t_variable* v, std::map<int, coef>& sums) {
  terme* head = nullptr;
  terme** tail = &head;
  int last = 0;
  for (auto& [d, s] : sums) {
    if (iszeroval(s)) {
      annulcoef(&s);
      continue;
    }
    terme* t = terme_allocate(s, d);
    *tail = t;
    tail = &t->next;
    last = d;
  }
  if (!head) return coef_zero();
  coef r;
  polynome_set(r, v);
  coef2poly(r).setrootterm(head);
  coef2poly(r).setdegreemax(last);
  return polynome_supzero(r, 0);
}

// a sparse (in va), b anything independent of variables before va, or sparse in va.
coef split(t_cctx* ctx, coef* a, int ka, coef* b, int kb, const troncmon* cell, int par) {
  const polynome& A = coef2poly(*a);
  t_variable* va = A.getvar();
  while (cell && cell->degree == 0 && ctx->compareOrder(cell->variable, va) < 0) cell = cell->next;
  if (!cell) return Mmultrcoef(ctx, a, ka, b, kb, nullptr, par);
  t_variable* t = cell->variable;
  const int o = ctx->compareOrder(t, va);
  const polynome* B = b->flag == BH_POLY && coef2poly(*b).getvar() == va ? &coef2poly(*b) : nullptr;
  std::map<int, coef> sums;
  if (o < 0) {
    // t^d with d != 0 is carried by no term
  } else if (o == 0) {
    const int d = cell->degree;
    coef s = coef_zero();
    for (const terme* p = A.getrootterm(); p; p = p->next) {
      if (!B) {
        if (p->deg == d) s = termproduct(ctx, p, b, cell->next, par);
        continue;
      }
      for (const terme* q = B->getrootterm(); q && p->deg + (int64_t)q->deg <= d; q = q->next)
        if (p->deg + (int64_t)q->deg == d)
          s = addinto(ctx, s, termproduct(ctx, p, const_cast<coef*>(&q->c), cell->next, par));
    }
    sums[d] = s;
  } else {
    for (const terme* p = A.getrootterm(); p; p = p->next) {
      if (!B) {
        sums[p->deg] = termproduct(ctx, p, b, cell, par);
        continue;
      }
      for (const terme* q = B->getrootterm(); q; q = q->next) {
        coef& s = sums.try_emplace(p->deg + q->deg, coef_zero()).first->second;
        s = addinto(ctx, s, termproduct(ctx, p, const_cast<coef*>(&q->c), cell, par));
      }
    }
  }
  coef r = build(o == 0 ? t : va, sums);
  dropcoefs(a, ka, b, kb);
  return r;
}

}  // namespace

coef Mmultrcoef_poly_poly(t_cctx* ctx, coef* a, int ka, coef* b, int kb, const troncmon* cell, int par) {
  if (ctx->compareOrder(coef2poly(*b).getvar(), coef2poly(*a).getvar()) < 0) return split(ctx, b, kb, a, ka, cell, par);
  return split(ctx, a, ka, b, kb, cell, par);
}
coef Pmultrmonpolycons(t_cctx* ctx, coef* a, int ka, coef* b, int kb, const troncmon* cell, int par) {
  return split(ctx, a, ka, b, kb, cell, par);
}
coef Pmultrmonconspoly(t_cctx* ctx, coef* a, int ka, coef* b, int kb, const troncmon* cell, int par) {
  return split(ctx, b, kb, a, ka, cell, par);
}
