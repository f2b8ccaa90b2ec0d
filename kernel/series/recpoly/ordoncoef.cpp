#include "series/recpoly/ordoncoef.h"
#include "coef/coefarithm.h"
#include "coef/coefnum_shared.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "runtime/objects/objects.h"
#include "series/recpoly/polplein.h"
#include "series/recpoly/polynome.h"
#include "series/recpoly/recpoly.h"

coef monomial_of_mode(t_cctx* x, t_variable* v, int d) {
  const char kind = (char)mode_getcoefflag(x);
  return coef_kindrec(kind).crecoef(kind, v, d);
}

coef ordonneran(t_cctx* x, coef c) {
  if (zlk_iszero(c)) return c;
  if (c.flag != BH_POLY) return coef_rec(c).ord(&c);
  polynome& p = coef2poly(c);
  t_variable* v = p.getvar();
  // The terms not yet taken, the sum so far and the monomial are this
  // function's until it returns: memory refused on the way (error 436) frees
  // them here.
  struct t_rest {
    terme* t;
    ~t_rest() {
      while (t) {
        terme* next = t->next;
        annulcoef(&t->c);
        polynome_allocator_t::free(t);
        t = next;
      }
    }
  } rest{p.getrootterm()};
  p.setrootterm(nullptr);
  // The terms are summed in pairs, then pairs of pairs: adding each to the
  // whole sum so far would copy that sum once a term (a dense form is copied
  // whole by a sum). Their monomials differ in v, so no two numbers meet and
  // the order of the sums leaves every bit as it is.
  // partial[l]: the sum of 2^l terms, or zero
  struct t_partials {
    coef c[64];
    t_partials() {
      for (coef& p : c) p = coef_zero();
    }
    ~t_partials() {
      for (coef& p : c) annulcoef(&p);
    }
  } partial;
  // (the sum takes both operands, and releases them if it is refused memory)
  auto add = [x](coef& into, coef& from) {
    coef sum = handcoef(&into, 1), term = handcoef(&from, 1);
    zlk_inccoef_seq(x, &sum, &term);
    into = sum;
  };
  uint64_t taken = 0;
  while (rest.t) {
    terme* t = rest.t;
    rest.t = t->next;
    const int d = t->deg;
    coef c = t->c;
    polynome_allocator_t::free(t);
    t_coef_owned a(ordonneran(x, c));
    // The product places v where x's order puts it, in the form of x's mode.
    if (d != 0) {
      t_coef_owned m(monomial_of_mode(x, v, d));
      a.reset(zlk_mulcoef(m.get(), 1, a.take(), 0, {.par = 0}));
    }
    // a binary counter: each carry adds two sums of 2^l terms
    coef carry = a.take();
    int l = 0;
    for (uint64_t k = taken; k & 1; k >>= 1, ++l) add(carry, partial.c[l]);
    partial.c[l] = carry;
    ++taken;
  }
  coef r = coef_zero();
  for (coef& p : partial.c)
    if (!zlk_iszero(p)) add(r, p);
  return r;
}

namespace {
thread_local bool leaves_follow_mode = false;

bool ordered_below(t_cctx* x, const coef& c, const t_variable* outer) {
  if (c.flag != BH_POLY) return c.flag != BH_ZERO && coef_kindrec(c.flag).ord == coefvtable_coefnum_ord;
  const polynome& p = coef2poly(c);
  const t_variable* v = p.getvar();
  if (outer && x->compareOrder(outer, v) >= 0) return false;
  const terme* t = p.getrootterm();
  if (!t || (!t->next && t->deg == 0)) return false;
  for (const terme* prev = nullptr; t; prev = t, t = t->next)
    if ((prev && t->deg <= prev->deg) || !ordered_below(x, t->c, v)) return false;
  return true;
}

// An ordered sparse coefficient rebuilt in the dense form: each term's
// coefficient goes into its degree's cell, where the sum of the terms times
// their monomials puts it, without the products' copies of every number.
// A polynomial whose gaps would leave most cells empty takes the sum's way,
// which refuses a span the memory cannot hold.
coef dense_of_ordered(t_cctx* x, coef c) {
  if (c.flag != BH_POLY) return coef_rec(c).ord(&c);
  polynome& p = coef2poly(c);
  terme* t = p.getrootterm();
  int64_t hi = t->deg, n = 0;
  for (const terme* s = t; s; s = s->next) hi = s->deg, ++n;
  if (hi - t->deg >= 4 * n + 64) return ordonneran(x, c);
  coef r;
  try {
    polplein_allocate(&r, t->deg, (int)hi, p.getvar());
  } catch (...) {
    annulcoef(&c);  // memory refused (error 436): c was handed here
    throw;
  }
  p.setrootterm(nullptr);
  try {
    while (t) {
      terme* next = t->next;
      const int d = t->deg;
      const coef cell = t->c;
      polynome_allocator_t::free(t);
      t = next;
      *coef2polp(r).getcoef(d) = dense_of_ordered(x, cell);
    }
  } catch (...) {
    // the terms not reached and the cells made go; the one being ordered went with it
    while (t) {
      terme* next = t->next;
      annulcoef(&t->c);
      polynome_allocator_t::free(t);
      t = next;
    }
    annulcoef(&r);
    throw;
  }
  return supzero(r);
}

coef in_private(t_cctx* parent, coef c) {
  t_cctx local;
  try {
    local.pushandcopyLocalCctx(parent);
    local.setTronc(nullptr);
    local.setTrmon(nullptr);
  } catch (...) {
    annulcoef(&c);  // memory refused (error 436) before c was handed on
    throw;
  }
  coef r = mode_getcoefflag(&local) == BH_POLP && ordered_below(&local, c, nullptr) ? dense_of_ordered(&local, c)
                                                                                   : ordonneran(&local, c);
  local.popLocalCctx();
  return r;
}
}  // namespace

bool ordoncoef_isordered(t_cctx* x, const coef& c) {
  if (mode_getcoefflag(x) != BH_POLY) return false;
  return c.flag == BH_ZERO || ordered_below(x, c, nullptr);
}

coef ordoncoef(coef c) { return in_private(t_cctx::getLocalCctx(), c); }
coef ordoncoef(t_cctx* ctx, coef c) { return in_private(ctx, c); }

coef ordoncoef_leaves(t_cctx* ctx, coef c) {
  const bool outer = leaves_follow_mode;
  leaves_follow_mode = true;
  coef r;
  try {
    r = in_private(ctx, c);
  } catch (...) {
    leaves_follow_mode = outer;  // the thread's next statement orders as before
    throw;
  }
  leaves_follow_mode = outer;
  return r;
}

bool ordoncoef_leaves_follow_mode() { return leaves_follow_mode; }

coef zlk_in_seriesleaves(t_cctx* ctx, coef* c, int n, t_seriesleaves_fn f, void* arg) {
  if (!zlk_mode_numleaves(ctx)) return f(ctx, c, arg);
  coef r;
  {
    t_cctx priv;
    priv.pushandcopyLocalCctx(ctx);
    priv.setMode(ctx->getMode() == ZLK_MODE_POLPV ? ZLK_MODE_POLP : ZLK_MODE_POLY);
    int i = 0;
    try {
      for (; i < n; ++i) c[i] = ordoncoef_leaves(&priv, c[i]);
    } catch (...) {
      // memory refused (error 436): c[i] went with its ordering, the other
      // operands handed here go with the operation
      for (int j = 0; j < n; ++j)
        if (j != i) annulcoef(&c[j]);
      priv.popLocalCctx();
      throw;
    }
    try {
      r = f(&priv, c, arg);
    } catch (...) {
      priv.popLocalCctx();
      throw;
    }
    priv.popLocalCctx();
  }
  return ordoncoef(ctx, r);
}

// The object model and the coefficient layer reorder through this, from start-up on.

coef polynome_ordvar(t_cctx* x, coef* c, int keep, int first, int last, bool parallel) {
  polynome& p = coef2poly(*c);
  t_variable* v = p.getvar();
  if (p.gettotalterm() <= 4999) parallel = false;
  auto sub = [&](coef* a) { return coef_rec(*a).ordvar(x, a, keep, first, last, parallel); };
  if (x->compareOrder(v->getcctxindex(), last) > 0) {
    coef r = takecoef(c, keep);
    return r;
  }
  if (x->compareOrder(v->getcctxindex(), first) < 0) {
    // The structure stays: only the coefficients move.
    coef r = takecoef(c, keep);
    for (terme* t = coef2poly(r).getrootterm(); t; t = t->next) {
      coef a = t->c;
      t->c = sub(&a);
      if (keep) annulcoef(&a);
    }
    return polynome_supzero(r, 0);
  }
  coef r = coef_zero();
  for (terme* t = p.getrootterm(); t; t = t->next) {
    coef a = sub(&t->c);
    if (zlk_iszero(a)) continue;
    // r += a * v^deg, v^deg in x's representation.
    const char kind = (char)mode_getcoefflag(x);
    coef m = coef_kindrec(kind).crecoef(kind, v, t->deg);
    zlk_fmacoef_par(x, &r, a, 0, m, 0, parallel);
  }
  dropcoef(c, keep);
  return r;
}

void ordoncoef_register() {
  zlk_register_coef_reorder([](t_cctx* x, coef c) { return in_private(x, c); });
}
