#include <climits>
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "runtime/hooks/hooks.h"
#include "runtime/objects/objects.h"
#include "series/arith/polyarith.h"
#include "series/recpoly/recpoly.h"
#include "series/recpoly/polytask.h"
#include "series/trunc/troncwork.h"
#include "series/arith/arith.h"

t_zlk_numleaves_fold g_zlk_numleaves_fold = nullptr;
ZLK_HOOKSLOT("g_zlk_numleaves_fold", g_zlk_numleaves_fold);

void zlk_numleaves_fold(coef& c) {
  try {
    zlk_hooked(g_zlk_numleaves_fold, "g_zlk_numleaves_fold")(c, c.flag == BH_POLP);
  } catch (...) {
    annulcoef(&c);  // memory refused (error 436): the node goes, zero in its place
    throw;
  }
}

void zlk_numleaves_normalchain(t_cctx* ctx, coef& c) {
  if (c.flag == BH_POLY) {
    terme* t = coef2poly(c).getrootterm();
    while (t && t->deg < 0) t = t->next;
    if (t && t->deg == 0) zlk_numleaves_normalchain(ctx, t->c);
    supzero_poly(c);
  } else if (c.flag == BH_POLP) {
    polplein& p = coef2polp(c);
    if (p.degreemin <= 0 && p.degreemax >= 0) zlk_numleaves_normalchain(ctx, *p.getcoef(0));
    c = supzero(c);
  }
  zlk_numleaves_normal(ctx, c);
}

terme* Jaddpolycoef(t_cctx* ctx, terme* L, coef* c, int kc, int par) {
  terme** link = &L;
  while (*link && (*link)->deg < 0) link = &(*link)->next;
  terme* t = *link;
  if (!t || t->deg != 0) {
    coef x = takecoef(c, kc);
    terme* n;
    try {
      n = terme_allocate(x, 0);
    } catch (...) {
      annulcoef(&x);  // memory refused (error 436): c, taken, goes
      throw;
    }
    n->next = t;
    *link = n;
    return L;
  }
  // handed on: a refused sum leaves the term zero, not a number it freed
  coef old = handcoef(&t->c, 1);
  t->c = coef_rec(old).add[coef_col(*c)](ctx, &old, 0, c, kc, par);
  if (zlk_iszero(t->c)) {
    *link = t->next;
    polynome_allocator_t::free(t);
  }
  return L;
}

// P (kept per ka) with c added to its degree-0 term.
static coef addpolycoef(t_cctx* ctx, coef* P, int ka, coef* c, int kc, int par) {
  coef r = takecoef(P, ka);
  polynome& p = coef2poly(r);
  try {
    p.setrootterm(Jaddpolycoef(ctx, p.getrootterm(), c, kc, par));
  } catch (...) {
    annulcoef(&r);  // memory refused (error 436): the sum's own P goes
    throw;
  }
  p.resettotalterm();
  // the term of degree 0 may have become a number, or gone
  zlk_numleaves_normal(ctx, r);
  return r;
}

coef Jaddpoly_cst(t_cctx* ctx, coef* P, int ka, coef* c, int kc, int par) {
  return addpolycoef(ctx, P, ka, c, kc, par);
}
coef Jaddcst_poly(t_cctx* ctx, coef* c, int kc, coef* P, int ka, int par) {
  return addpolycoef(ctx, P, ka, c, kc, par);
}

// Equal-degree sum of the parallel merge: runs on a private context.
struct t_Jaccumpoly_task2 : public t_polytask<t_Jaccumpoly_task2> {
  coef* dest;
  coef added;
  int keep;
  t_Jaccumpoly_task2(t_cctx* parent, coef* d, const coef& q, int k)
      : t_polytask(parent), dest(d), added(q), keep(k) {}
  void runcctx(t_cctx* ctx) {
    // handed on: a refused sum leaves the term zero, which the poster removes
    coef d = handcoef(dest, 1);
    coef a = handcoef(&added, !keep);
    *dest = coef_rec(d).add[coef_col(a)](ctx, &d, 0, &a, keep, 0);
  }
};

// R = P + Q with P given away and its nodes reused; Q's nodes are copied
// (b non-zero) or relinked. Equal degrees are summed at once, or posted to the
// group when one is given; zero sums are then removed after the group ends.
static void merge_same(t_cctx* ctx, polynome& R, polynome& P, polynome& Q, int b, t_polygroup* group) {
  R.init_set(P.getvar(), std::max(P.getdegreemax(), Q.getdegreemax()), 0);
  terme* p = P.getrootterm();
  terme* q = Q.getrootterm();
  terme** tail = R.getprootterm();
  try {
    while (p && q) {
      if (p->deg < q->deg) {
        *tail = p;
        tail = &p->next;
        p = p->next;
      } else if (q->deg < p->deg) {
        terme* qn = q->next;
        terme* n = b ? polrs_term_copy(q) : q;
        *tail = n;
        tail = &n->next;
        q = qn;
      } else {
        terme* qn = q->next;
        terme* pn = p->next;
        if (group) {
          t_Jaccumpoly_task2 job(ctx, &p->c, q->c, b);
          if (!b) polynome_allocator_t::free(q);  // its coefficient travels in the job
          group->add(job);
          *tail = p;
          tail = &p->next;
        } else {
          // handed on: a refused sum leaves both terms zero, not numbers it freed
          coef pc = handcoef(&p->c, 1);
          coef qc = handcoef(&q->c, !b);
          p->c = coef_rec(pc).add[coef_col(qc)](ctx, &pc, 0, &qc, b, 0);
          if (!b) polynome_allocator_t::free(q);
          if (zlk_iszero(p->c)) {
            polynome_allocator_t::free(p);
          } else {
            *tail = p;
            tail = &p->next;
          }
        }
        p = pn;
        q = qn;
      }
    }
  } catch (...) {
    // memory refused (error 436): what was merged goes with P's terms left,
    // and Q's when handed; the jobs posted end first, as they write in R
    if (group) group->finish();
    *tail = nullptr;
    R.clear();
    polrs_lterm_free(p);
    P.setrootterm(nullptr);
    if (!b) {
      polrs_lterm_free(q);
      Q.setrootterm(nullptr);
    }
    throw;
  }
  *tail = nullptr;
  if (p) *tail = p;
  else if (q) polrs_lterm_move_or_copy(tail, &q, b);
  P.setrootterm(nullptr);
  if (!b) Q.setrootterm(nullptr);
  if (group) {
    group->finish();
    R.remove0();
    R.setdegreemax(std::max(P.getdegreemax(), Q.getdegreemax()));
  }
}

static void add_same(t_cctx* ctx, polynome& R, polynome& P, int a, polynome& Q, int b, t_polygroup* group) {
  if (!P.getrootterm()) {
    R.move_or_copy(Q, b);
    return;
  }
  if (!Q.getrootterm()) {
    R.move_or_copy(P, a);
    return;
  }
  if (a && !b) {
    merge_same(ctx, R, Q, P, a, group);
    return;
  }
  if (a && b) {
    polynome t;
    t.copy(P);
    merge_same(ctx, R, t, Q, b, group);
    return;
  }
  merge_same(ctx, R, P, Q, b, group);
}

void poly_add_poly_same_seq(t_cctx* ctx, polynome& R, polynome& P, int a, polynome& Q, int b) {
  add_same(ctx, R, P, a, Q, b, nullptr);
}

void poly_add_poly_same_par(t_cctx* ctx, polynome& R, polynome& P, int a, polynome& Q, int b) {
  t_polygroup group(true);
  add_same(ctx, R, P, a, Q, b, &group);
}

coef poly_add(t_cctx* ctx, coef* P, int ka, coef* Q, int kb, int par) {
  const int o = polynome_cmpvar(ctx, coef2poly(*P).getvar(), coef2poly(*Q).getvar());
  if (o < 0) return addpolycoef(ctx, P, ka, Q, kb, par);
  if (o > 0) return addpolycoef(ctx, Q, kb, P, ka, par);
  polynome R;
  if (par && poly_parwork(*P, *Q, true)) poly_add_poly_same_par(ctx, R, coef2poly(*P), ka, coef2poly(*Q), kb);
  else poly_add_poly_same_seq(ctx, R, coef2poly(*P), ka, coef2poly(*Q), kb);
  if (!ka) P->flag = BH_ZERO;
  if (!kb) Q->flag = BH_ZERO;
  coef r = move2coef(R);
  zlk_numleaves_normal(ctx, r);
  return r;
}

// ---- products by an independent coefficient ----

// Terms that became zero (an underflow, a zero divisor) leave the list; the
// result is then brought back to normal form (with leaves of numeric
// polynomials, a leaf times one of the same variable may leave a number).
static coef normalised(t_cctx* ctx, coef r) {
  if (r.flag == BH_POLY) supzero_poly(r);
  zlk_numleaves_normal(ctx, r);
  return r;
}

coef Jmulpoly_cst_an_nopar(t_cctx* ctx, coef* P, int ka, coef* c, int kc, int s) {
  polynome& p = coef2poly(*P);
  coef r = coef_zero();
  r.flag = BH_POLY;
  polynome& q = coef2poly(r);
  if (ka) {
    q.init_set(p.getvar(), p.getdegreemax(), p.gettotalterm());
    terme** tail = q.getprootterm();
    bool handed = false;  // c, not kept, went with the last term's product
    try {
      for (terme* t = p.getrootterm(); t; t = t->next) {
        const int kcc = (!t->next && !kc) ? 0 : 1;
        terme* n = polrs_term_malloc<terme>(t->deg + s);
        handed = kcc == 0;
        try {
          n->c = coef_rec(t->c).mulnotr[coef_col(*c)](ctx, &t->c, 1, c, kcc, 0);
        } catch (...) {
          polynome_allocator_t::free(n);  // its coefficient was never made
          throw;
        }
        *tail = n;
        tail = &n->next;
      }
    } catch (...) {
      // memory refused (error 436): the terms made so far go, and c if it
      // was handed here and not on
      annulcoef(&r);
      if (!kc && !handed) annulcoef(c);
      throw;
    }
  } else {
    q = p;
    P->flag = BH_ZERO;
    bool handed = false;
    try {
      for (terme* t = p.getrootterm(); t; t = t->next) {
        const int kcc = (!t->next && !kc) ? 0 : 1;
        handed = kcc == 0;
        t->deg += s;
        // handed on: a refused product leaves the term zero, not a number it freed
        coef x = handcoef(&t->c, 1);
        t->c = coef_rec(x).mulnotr[coef_col(*c)](ctx, &x, 0, c, kcc, 0);
      }
    } catch (...) {
      // memory refused (error 436): P, taken, goes, and c if it was not handed on
      annulcoef(&r);
      if (!kc && !handed) annulcoef(c);
      throw;
    }
  }
  if (!kc) c->flag = BH_ZERO;
  return normalised(ctx, r);
}

// Product of one term in place, or into a node made beforehand.
struct Jmulpoly_cst_an_cop : public t_polytask<Jmulpoly_cst_an_cop> {
  terme* src;
  terme* dst;
  coef* c;
  Jmulpoly_cst_an_cop(t_cctx* parent, terme* s, terme* d, coef* cc) : t_polytask(parent), src(s), dst(d), c(cc) {}
  void runcctx(t_cctx* ctx) { dst->c = coef_rec(src->c).mulnotr[coef_col(*c)](ctx, &src->c, 1, c, 1, 0); }
};
struct Jmulpoly_cst_an_nocop : public t_polytask<Jmulpoly_cst_an_nocop> {
  terme* t;
  coef* c;
  Jmulpoly_cst_an_nocop(t_cctx* parent, terme* tt, coef* cc) : t_polytask(parent), t(tt), c(cc) {}
  void runcctx(t_cctx* ctx) { t->c = coef_rec(t->c).mulnotr[coef_col(*c)](ctx, &t->c, 0, c, 1, 0); }
};

coef Jmulpoly_cst_an(t_cctx* ctx, coef* P, int ka, coef* c, int kc, int s, int par) {
  if (!par || !poly_parwork(*P, *c, false)) return Jmulpoly_cst_an_nopar(ctx, P, ka, c, kc, s);
  polynome& p = coef2poly(*P);
  coef r = coef_zero();
  r.flag = BH_POLY;
  polynome& q = coef2poly(r);
  t_polygroup group(true);
  if (ka) {
    q.init_set(p.getvar(), p.getdegreemax(), p.gettotalterm());
    terme** tail = q.getprootterm();
    for (terme* t = p.getrootterm(); t; t = t->next) {
      terme* n = polrs_term_malloc<terme>(t->deg + s);
      n->c = coef_zero();
      *tail = n;
      tail = &n->next;
    }
    for (terme *t = p.getrootterm(), *n = q.getrootterm(); t; t = t->next, n = n->next) {
      Jmulpoly_cst_an_cop job(ctx, t, n, c);
      group.add(job);
    }
  } else {
    q = p;
    for (terme* t = p.getrootterm(); t; t = t->next) {
      t->deg += s;
      Jmulpoly_cst_an_nocop job(ctx, t, c);
      group.add(job);
    }
    P->flag = BH_ZERO;
  }
  group.finish();
  dropcoef(c, kc);
  return normalised(ctx, r);
}

coef Jmulpoly_cst(t_cctx* ctx, coef* P, int ka, coef* c, int kc, int par) {
  return Jmulpoly_cst_an(ctx, P, ka, c, kc, 0, par);
}
coef Jmulcst_poly(t_cctx* ctx, coef* c, int kc, coef* P, int ka, int par) {
  return Jmulpoly_cst_an(ctx, P, ka, c, kc, 0, par);
}

static inline bool iszero_or_dblzero(const coef& c) {
  return c.flag == BH_ZERO || (c.flag == BH_DBL && *reinterpret_cast<const double*>(c.data) == 0.0);
}

coef Jmultrpolymono(t_cctx* ctx, polynome P, coef* c, int s, int kc, const t_troncworkstack* W) {
  const bool trunc = ctx->isTruncatedVariable(P.getvar());
  int* buf = ZLK_TRONC_CHILDBUF(W, false);  // a parallel parent lends no budgets
  t_troncworkstack child(W, buf);
  int B = INT_MAX;
  if (trunc) child.prepare_updatetr(P.getvar(), B);
  bool cgiven = false;
  terme** link = P.getprootterm();
  try {
    while (terme* t = *link) {
      const int e = t->deg + s;
      if (iszero_or_dblzero(t->c) || (trunc && e > B)) break;
      const int kcc = (!t->next && !kc) ? 0 : 1;
      if (!kcc) cgiven = true;
      if (trunc) child.updatetr(-(int64_t)e);
      // handed on: a refused product leaves the term zero, not a number it freed
      coef x = handcoef(&t->c, 1);
      t->c = coef_rec(x).multr[coef_col(*c)](ctx, &x, 0, c, kcc, trunc ? &child : W, 0);
      if (trunc) child.updatetr(e);
      if (iszero_or_dblzero(t->c)) {
        *link = t->next;
        polrs_term_free(t);
      } else {
        t->deg = e;
        link = &t->next;
      }
    }
  } catch (...) {
    // memory refused (error 436): P, taken, goes, and c if it was not handed on
    polrs_lterm_free(P.getrootterm());
    if (!kc && !cgiven) annulcoef(c);
    throw;
  }
  polrs_lterm_free(*link);
  *link = nullptr;
  if (!kc && !cgiven) annulcoef(c);
  if (!kc) c->flag = BH_ZERO;
  coef r = coef_zero();
  if (!P.getrootterm()) return r;
  r.flag = BH_POLY;
  polynome& q = coef2poly(r);
  q.init_set(P.getvar(), 0, 0);
  q.setrootterm(P.getrootterm());
  while (r.flag == BH_POLY) {
    terme* t = coef2poly(r).getrootterm();
    if (t->next || t->deg != 0) break;
    r = t->c;
    polynome_allocator_t::free(t);
  }
  zlk_numleaves_normal(ctx, r);
  return r;
}

coef Jmultrpoly_cst(t_cctx* ctx, coef* P, int ka, coef* c, int kc, const t_troncworkstack* W, int) {
  coef p = takecoef_or_drop(P, ka, c, kc);
  return Jmultrpolymono(ctx, coef2poly(p), c, 0, kc, W);
}
coef Jmultrcst_poly(t_cctx* ctx, coef* c, int kc, coef* P, int ka, const t_troncworkstack* W, int par) {
  return Jmultrpoly_cst(ctx, P, ka, c, kc, W, par);
}

namespace {
// A number kind meets sparse polynomials in both directions: sums, products,
// truncated products and multiply-accumulates into any destination kind.
void coefnum_polycells(int a, t_coefnum_nature) {
  if (a == 0) return;  // the zero kind has cells of its own
  coef_vtable_meetnumber(a, BH_POLY,
                         {.add = {Jaddcst_poly, Jaddpoly_cst},
                          .mulnotr = {Jmulcst_poly, Jmulpoly_cst},
                          .multr = {Jmultrcst_poly, Jmultrpoly_cst},
                          .fmaccnotr = {fmacc_conspoly, fmacc_polycons},
                          .fmacctr = {fmacctr_conspoly, fmacctr_polycons}});
}
}  // namespace

void polyadd_register() { coef_vtable_register_kindcells({.kind = BH_POLY, .number = coefnum_polycells}); }
