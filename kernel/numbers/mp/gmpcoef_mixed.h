// Entries of a GMP kind paired with a machine kind (double, complex double): the
// GMP value becomes a double through the kind's own conversion and the machine
// kind's entry computes. Shared by the GMP integer and rational kinds.
#pragma once
#include "coef/coefvtable.h"

namespace gmpmixed {

enum { OP_ADD, OP_MUL, OP_DIV };
using t_todbl = coef (*)(coef*, int);

template <int OP>
coef callrow(t_cctx* ctx, coef* a, int ka, coef* b, int kb) {
  const t_coef_vtable& r = coef_rec(*a);
  const int col = (unsigned char)b->flag;
  switch (OP) {
    case OP_ADD: return r.add[col](ctx, a, ka, b, kb, 0);
    case OP_MUL: return r.mulnotr[col](ctx, a, ka, b, kb, 0);
    default: return r.division[col](ctx, a, ka, b, kb);
  }
}
template <t_todbl TODBL, int OP>
coef left_viadbl(t_cctx* ctx, coef* a, int ka, coef* b, int kb) {
  coef d = TODBL(a, ka);
  return callrow<OP>(ctx, &d, 0, b, kb);
}
template <t_todbl TODBL, int OP>
coef right_viadbl(t_cctx* ctx, coef* a, int ka, coef* b, int kb) {
  coef d = TODBL(b, kb);
  return callrow<OP>(ctx, a, ka, &d, 0);
}
template <coef (*F)(t_cctx*, coef*, int, coef*, int)>
coef asbinary(t_cctx* ctx, coef* a, int ka, coef* b, int kb, int) { return F(ctx, a, ka, b, kb); }
template <coef (*F)(t_cctx*, coef*, int, coef*, int)>
coef astrunc(t_cctx* ctx, coef* a, int ka, coef* b, int kb, const t_troncworkstack*, int) {
  return F(ctx, a, ka, b, kb);
}

// The cells of kind k with the double and complex double kinds, both ways.
template <t_todbl TODBL>
void register_dbl_pairs(int k) {
  t_coef_vtable& r = g_zlk_coef_vtable[k];
  for (int m : {(int)BH_DBL, (int)BH_ZDBL}) {
    r.add[m] = asbinary<left_viadbl<TODBL, OP_ADD>>;
    r.mulnotr[m] = asbinary<left_viadbl<TODBL, OP_MUL>>;
    r.multr[m] = astrunc<left_viadbl<TODBL, OP_MUL>>;
    coef_vtable_init_numberpair(k, m);
    r.division[m] = left_viadbl<TODBL, OP_DIV>;
    t_coef_vtable& o = g_zlk_coef_vtable[m];
    o.add[k] = asbinary<right_viadbl<TODBL, OP_ADD>>;
    o.mulnotr[k] = asbinary<right_viadbl<TODBL, OP_MUL>>;
    o.multr[k] = astrunc<right_viadbl<TODBL, OP_MUL>>;
    coef_vtable_init_numberpair(m, k);
    o.division[k] = right_viadbl<TODBL, OP_DIV>;
  }
}

}  // namespace gmpmixed
