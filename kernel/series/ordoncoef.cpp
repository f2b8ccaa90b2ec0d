/*
 * Rebuilds a polynomial bottom up: each term's coefficient is reordered first, multiplied by its
 * power of the variable, then added into a running sum. The public entry points run this recursion
 * on a private context copy, so clearing the truncations leaves the parent's settings alone.
 */
#include "series/ordoncoef.h"
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "runtime/cctx.h"
#include "series/polynome.h"

coef ordonneran(t_cctx* x, coef c) {
  if (zlk_iszero(c)) return c;
  if (c.flag != BH_POLY) return g_zlk_coef_vtable[(unsigned char)c.flag].ord(&c);
  polynome& p = coef2poly(c);
  t_variable* v = p.getvar();
  coef r = coef_zero();
  terme* t = p.getrootterm();
  // The loop now owns the list: it frees each node after handing its coefficient to the recursion,
  // so the header must not keep pointing there.
  p.setrootterm(nullptr);
  while (t) {
    terme* next = t->next;
    coef a = ordonneran(x, t->c);
    const int d = t->deg;
    polynome_allocator_t::free(t);
    // The product places v where x's order puts it.
    if (d != 0) {
      coef m = coef_zero();
      m.flag = BH_POLY;
      coef2poly(m) = init_set1<polynome>(v, d);
      a = mulcoef(m, 0, a, 0);
    }
    zlk_inccoef_seq(x, &r, &a);
    t = next;
  }
  return r;
}

namespace {
coef in_private(t_cctx* parent, coef c) {
  t_cctx local;
  local.pushandcopyLocalCctx(parent);
  local.setTronc(nullptr);
  local.setTrmon(nullptr);
  coef r = ordonneran(&local, c);
  local.popLocalCctx();
  return r;
}
}  // namespace

coef ordoncoef(coef c) { return in_private(t_cctx::getLocalCctx(), c); }
coef ordoncoef(t_cctx* ctx, coef c) { return in_private(ctx, c); }
