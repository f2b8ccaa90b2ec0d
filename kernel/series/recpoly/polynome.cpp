/*
 * Builds, normalises, compares and converts sparse recursive polynomials whose header lives inside
 * a coefficient cell and whose terms hang off it as a linked list. Insertion walks down the levels
 * in context variable order and may leave zero terms behind; the supzero functions then drop them
 * and collapse trivial lists. Cells are mostly handed over bitwise, so after such a step just one
 * of the two copies may be released.
 */
#include "series/recpoly/polynome.h"
#include "coef/bool_struct.h"
#include "coef/clean.h"
#include "coef/foreach.h"
#include "coef/coef_cctxsettings.h"
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "runtime/objects/objects.h"

int polynome_cmpvar(const t_cctx* ctx, const t_variable* a, const t_variable* b) {
  if (a == b) return 0;
  if (!ctx) ctx = t_cctx::getLocalCctx();
  return ctx->compareOrder(a->getcctxindex(), b->getcctxindex());
}

void polynome_set(coef& c, t_variable* v) {
  c = coef_zero();
  c.flag = BH_POLY;
  coef2poly(c).init_set(v, 0, 0);
}

void polynome_allocate(coef& c, int d, t_variable* v) {
  polynome_set(c, v);
  polynome& p = coef2poly(c);
  p.setdegreemax(d);
  terme* t = polrs_term_malloc<terme>(d);
  t->c = coef_zero();
  p.setrootterm(t);
}

template <>
polynome init_set1<polynome>(t_variable* v, int d) {
  coef one = copycoef(coef_cctx_get1(t_cctx::getLocalCctx()));
  polynome p;
  try {
    p.init_set(one, v, d);
  } catch (...) {
    annulcoef(&one);  // no node for it (error 436)
    throw;
  }
  return p;
}

terme* terme_allocate(coef c, int d) {
  terme* t = polrs_term_malloc<terme>(d);
  t->c = c;
  return t;
}

// The degree bound is left as it was; remove0 recomputes it from the last remaining term.
void polynome_add(polynome& p, terme* t) {
  terme** link = p.getprootterm();
  while (*link && (*link)->deg < t->deg) link = &(*link)->next;
  terme* s = *link;
  if (!s || s->deg != t->deg) {
    t->next = s;
    *link = t;
    return;
  }
  // Same degree: merge, so that a list built term by term stays in normal form.
  t_cctx* ctx = t_cctx::getLocalCctx();
  // The zero keep flags hand both operands to the addition, so only t's node remains to be freed.
  s->c = coef_rec(s->c).add[(unsigned char)t->c.flag](ctx, &s->c, 0, &t->c, 0, 0);
  polynome_allocator_t::free(t);
  if (zlk_iszero(s->c)) {
    *link = s->next;
    polynome_allocator_t::free(s);
  }
}

// Example with x before y: inserting y^1 into 3*x^2 creates an x^0 term with a zero cell, which
// the next pass turns into y^1 and returns. Inserting x^2 into y makes y the x^0 coefficient and
// returns a new zero x^2 slot.
coef* polynome_insert(t_cctx* ctx, coef& c, t_variable* v, int d) {
  coef* cur = &c;
  for (;;) {
    if (zlk_iszero(*cur)) {
      polynome_allocate(*cur, d, v);
      return &coef2poly(*cur).getrootterm()->c;
    }
    if (cur->flag == BH_POLY) {
      polynome& p = coef2poly(*cur);
      int o = polynome_cmpvar(ctx, p.getvar(), v);
      // A negative order means p's variable is outer, so v belongs inside its degree-0
      // coefficient.
      if (o < 0) {
        cur = &polynome_resize(p, 0, nullptr)->c;
        continue;
      }
      if (o == 0) return &polynome_resize(p, d, nullptr)->c;
    }
    // A value independent of v becomes the degree-0 coefficient of a polynomial in v.
    coef old = *cur;
    // old keeps the bits, because this call overwrites the cell without freeing it. With d equal
    // to 0 the returned slot is the one holding old, not a zero cell.
    polynome_allocate(*cur, 0, v);
    polynome& p = coef2poly(*cur);
    p.getrootterm()->c = old;
    return &polynome_resize(p, d, nullptr)->c;
  }
}

coef* polynome_insert_cst(coef& c) {
  coef* cur = &c;
  while (cur->flag == BH_POLY) cur = &polynome_resize(*cur, 0, nullptr)->c;
  return cur;
}

void supzero_poly(coef& c) {
  if (c.flag != BH_POLY) return;
  polynome& p = coef2poly(c);
  p.remove0();
  terme* r = p.getrootterm();
  if (!r) {
    c = coef_zero();
  } else if (!r->next && r->deg == 0) {
    // p lies inside c, so this assignment destroys the header; r was read beforehand and still
    // reaches the node.
    c = r->c;
    polynome_allocator_t::free(r);
  }
}

coef polynome_supzero(coef& c, int rec) {
  if (c.flag != BH_POLY) return c;
  // Inner levels go first: in x*(0*y) the coefficient must become plain zero before remove0 can
  // drop the x term.
  if (rec)
    for (terme* t = coef2poly(c).getrootterm(); t; t = t->next) polynome_supzero(t->c, 1);
  supzero_poly(c);
  // The result shares its nodes with c, so only one of them may be released.
  return c;
}

void delter(terme* t) {
  while (t) {
    terme* n = t->next;
    polynome_allocator_t::free(t);
    t = n;
  }
}

// Since both lists hold the same coefficients, one of them must go through delter, which frees
// nodes only.
terme* invpoly(const terme* t) {
  terme* r = nullptr;
  for (; t; t = t->next) {
    terme* n = polrs_term_malloc<terme>(t->deg);
    n->c = t->c;
    n->next = r;
    r = n;
  }
  return r;
}

coef move2coef(polynome& p) {
  terme* r = p.getrootterm();
  if (!r) return coef_zero();
  if (!r->next && r->deg == 0) {
    coef c = r->c;
    polynome_allocator_t::free(r);
    p.setrootterm(nullptr);
    return c;
  }
  coef c = coef_zero();
  c.flag = BH_POLY;
  coef2poly(c) = p;
  p.setrootterm(nullptr);
  return c;
}

coef copy2coef(const polynome& p) {
  polynome q;
  q.copy(p);
  return move2coef(q);
}

namespace {
// Terms in ascending degree match one to one; stops at the first difference.
int egal_t_terme(const terme* s, const terme* t) {
  for (; s && t; s = s->next, t = t->next)
    if (s->deg != t->deg || !egal_t_coef(s->c, t->c)) return 0;
  // Both pointers are null only when the lists have equal length.
  return s == nullptr && t == nullptr;
}
}  // namespace

int egal_t_polynome(const polynome& p, const polynome& q) {
  return p.getvar() == q.getvar() && egal_t_terme(p.getrootterm(), q.getrootterm());
}

void polynome_clean(t_cctx* ctx, coef& p, coef (*rule)(t_cctx*, coef)) {
  for (terme* t = coef2poly(p).getrootterm(); t; t = t->next) t->c = rule(ctx, t->c);
  supzero_poly(p);
}

static coef clean_eps_rule(t_cctx* ctx, coef c) {
  clean_coef_eps(ctx, &c);
  return c;
}
void polr_clean_eps_coef(t_cctx* ctx, coef* p) { polynome_clean(ctx, *p, clean_eps_rule); }

int polr_export_coef(t_cctx* ctx, coef const* c, void* user, t_output_info* info, t_export_emit emit, int first) {
  const polynome& p = coef2poly(*c);
  return export_level(ctx, p.getvar(), user, info, emit, first, [&](auto f) {
    for (const terme* t = p.getrootterm(); t; t = t->next) f(t->deg, t->c);
  });
}
