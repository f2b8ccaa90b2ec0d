// Products of sparse recursive polynomials as fused dest += a*b, recursively
// through the fused tables of the coefficient kinds.
//
// Kernels, by truncation mode TR: 0 untruncated, 1 truncated but the main
// variable is not, 2 the main variable is truncated (budget B). A pair
// (P_i, Q_j) is kept in mode 2 iff deg P_i + deg Q_j <= B, on every path, so
// that the sequential and parallel results agree also with negative degrees.
#include <algorithm>
#include <climits>
#include <cstring>
#include <optional>
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "runtime/cctx.h"
#include "runtime/variable.h"
#include "series/polyarith.h"
#include "series/polytask.h"
#include "series/troncwork.h"

// Adds the product of two recursive polynomials to an existing coefficient in place, so that no
// intermediate product is built on the main paths. The entries at the end compare the main
// variables: different ones lead to a product by a coefficient that is constant for the outer
// variable, equal ones to the sequential or a parallel kernel. A kernel first finds or creates the
// destination level with fmacc_polyinsert, then walks pairs of terms in increasing degree and
// hands their coefficients to pairop, which recurses through the tables. The level is brought to
// normal form after the last pair, and operands not kept are released after that.
t_polymul_paths g_zlk_polymul_paths;

// The cast keeps a flag held in a signed type from becoming a negative index.
static inline t_coef_vtable& rec(const coef& c) { return g_zlk_coef_vtable[(unsigned char)c.flag]; }
static inline int col(const coef& c) { return (unsigned char)c.flag; }
// The double lies in the bytes of data itself, so it can be written before the flag says BH_DBL.
static inline double& dblref(coef& c) { return *reinterpret_cast<double*>(c.data); }

// d += a*b with both factors kept. Doubles are accumulated in place, as their
// fused entries do (a sum of exactly 0.0 is the zero kind).
template <int TR>
static inline void pairop(t_cctx* ctx, coef* d, coef& a, coef& b, const t_troncworkstack* W, int flag) {
  // Two doubles need no table call unless the destination is of a third kind, in which case
  // control falls through to the tables below.
  if (a.flag == BH_DBL && b.flag == BH_DBL) {
    const double x = dblref(a) * dblref(b);
    if (d->flag == BH_DBL) {
      double& y = dblref(*d);
      y = y + x;
      // Exact cancellation, as 1.5 + (-1.5), marks the coefficient zero but leaves its term in the
      // list, since the kernels still hold pointers to it. finish_dest drops such terms later.
      if (y == 0.0) d->flag = BH_ZERO;
      return;
    }
    if (d->flag == BH_ZERO) {
      // A product that underflows to 0.0 must not turn a zero coefficient into a stored double
      // 0.0.
      if (x != 0.0) {
        dblref(*d) = x;
        d->flag = BH_DBL;
      }
      return;
    }
  }
  // Both factors are passed as kept (the two 1s) because the same coefficients take part in
  // further pairs.
  if (TR == 0) rec(a).fmaccnotr[col(b)][col(*d)](ctx, d, a, 1, b, 1, flag);
  else rec(a).fmacctr[col(b)][col(*d)](ctx, d, a, 1, b, 1, W, flag);
}

// Returns the place inside dest where a level in v can accumulate, or null when dest holds a kind
// that cannot become a degree-0 coefficient. With dest = x^2 + (1 + y) and v = y, y after x, it
// returns the x^0 coefficient, already a level in y. With dest = 1 + y and v = x, the whole of
// dest becomes the x^0 coefficient of a new level.
coef* fmacc_polyinsert(t_cctx* ctx, coef* dest, t_variable* v) {
  for (;;) {
    if (zlk_iszero(*dest)) {
      polynome_set(*dest, v);
      return dest;
    }
    if (dest->flag == BH_POLY) {
      const int o = polynome_cmpvar(ctx, coef2poly(*dest).getvar(), v);
      if (o == 0) return dest;
      if (o < 0) {
        // The variable of dest is outside v, so the product is constant for it and belongs to its
        // degree-0 term, which is created if absent.
        dest = &polynome_resize(*dest, 0, nullptr)->c;
        continue;
      }
    } else if (coef_idflag(*dest) != 3 && dest->flag != BH_DIVISOR && dest->flag != BH_FOURIER) {
      return nullptr;
    }
    // The old value is saved before polynome_set overwrites dest; the new degree-0 term then takes
    // it over.
    coef old = *dest;
    polynome_set(*dest, v);
    coef2poly(*dest).setrootterm(terme_allocate(old, 0));
    return dest;
  }
}

// Normal form of the accumulated level, and of dest when that level vanished.
static void finish_dest(coef* dest, coef* D) {
  supzero_poly(*D);
  // D lies in a degree-0 term below dest here, so a vanished D leaves a zero term in an enclosing
  // level.
  if (D != dest && zlk_iszero(*D)) polynome_supzero(*dest, 1);
}

// ---- sequential kernel ----

template <int TR>
static void fmacc_seq(t_cctx* ctx, coef* dest, polynome& P, polynome& Q, const t_troncworkstack* W);

// dest cannot hold the product's variable: the product goes through a zero
// temporary and the add row.
template <int TR>
static void fallback(t_cctx* ctx, coef* dest, polynome& P, polynome& Q, const t_troncworkstack* W) {
  // A zero destination is accepted by the first test of fmacc_polyinsert, so the nested call
  // cannot end up here again.
  coef t = coef_zero();
  fmacc_seq<TR>(ctx, &t, P, Q, W);
  if (!zlk_iszero(t)) zlk_inccoef_seq(ctx, dest, &t);
  polynome_supzero(*dest, 1);
}

// Longest degree span that the double kernel accumulates on the stack.
static constexpr int kDenseSpan = 4096;

// P and Q with double coefficients only: every pair of degree at most B is
// summed per product degree in a stack array, then each sum is added once
// into its destination term. Returns false, doing nothing, for other operands.
static bool fmacc_seq_dbl(t_cctx* ctx, coef* dest, coef* D, polynome& P, polynome& Q, int B) {
  // Degrees and values of both operands in arrays; any other kind: not here.
  constexpr int kMaxTerms = 512;
  int pd[kMaxTerms], qd[kMaxTerms];
  double pv[kMaxTerms], qv[kMaxTerms];
  int n = 0, m = 0;
  for (terme* q = Q.getrootterm(); q; q = q->next, ++m) {
    // The bound is tested before the write, and refusing here leaves the destination untouched, so
    // the caller can go on with the general kernel.
    if (q->c.flag != BH_DBL || m == kMaxTerms) return false;
    qd[m] = q->deg, qv[m] = dblref(q->c);
  }
  for (terme* p = P.getrootterm(); p; p = p->next, ++n) {
    if (p->c.flag != BH_DBL || n == kMaxTerms) return false;
    pd[n] = p->deg, pv[n] = dblref(p->c);
  }
  // Both lists are in increasing degree and must not be empty: the first entries give the least
  // product degree, the last ones the greatest.
  const int lo = pd[0] + qd[0];
  // The sum is taken in 64 bits and then clamped to B, which brings it back into int range. With
  // degrees 0..3 and 0..4 and B = 5, lo is 0, hi is 5 and the span is 6 instead of 8.
  const int64_t hi = std::min<int64_t>((int64_t)pd[n - 1] + qd[m - 1], B);
  if (hi - lo + 1 > kDenseSpan) return false;
  if (hi < lo) {
    // No pair fits the budget, but fmacc_polyinsert may just have created an empty level that has
    // to be removed again.
    finish_dest(dest, D);
    return true;
  }
  const int span = (int)(hi - lo + 1);
  double* acc = static_cast<double*>(alloca(sizeof(double) * span));
  memset(acc, 0, sizeof(double) * span);
  // Degrees of Q become offsets from its first one. The loop runs downward because qd[0] is itself
  // the amount subtracted and must change last.
  for (int k = m - 1; k >= 0; --k) qd[k] -= qd[0];
  // The offsets are distinct and increasing from 0, so a last offset of m - 1 means they are
  // exactly 0..m-1 and k can serve as the index.
  const bool contiguous = qd[m - 1] == m - 1;
  for (int i = 0; i < n; ++i) {
    const int base = pd[i] - pd[0];
    // The greatest offset of Q that still lands within hi: with lo = 0, hi = 5 and base = 3 it is
    // 2. A negative value ends the loop, as later terms of P have larger degrees.
    const int top = (int)hi - lo - base;
    if (top < 0) break;
    const double a = pv[i];
    double* row = acc + base;
    if (contiguous) {
      const int e = std::min(m, top + 1);
      for (int k = 0; k < e; ++k) row[k] += a * qv[k];
    } else {
      for (int k = 0; k < m && qd[k] <= top; ++k) row[qd[k]] += a * qv[k];
    }
  }
  polynome& d = coef2poly(*D);
  // The sums come out in increasing degree, so the search for a term can start at the previous one
  // instead of at the root.
  terme* hint = nullptr;
  bool zeroed = false;
  for (int k = 0; k < span; ++k) {
    if (acc[k] == 0.0) continue;
    terme* t = polynome_resize(d, lo + k, hint);
    hint = t;
    if (t->c.flag == BH_DBL) {
      double& y = dblref(t->c);
      y = y + acc[k];
      if (y == 0.0) t->c.flag = BH_ZERO, zeroed = true;
    } else if (t->c.flag == BH_ZERO) {
      t->c = doublcoef(acc[k]);
    } else {
      // The destination term holds another kind, such as an exact number or an inner polynomial,
      // and its own add row merges the double.
      coef s = doublcoef(acc[k]);
      t->c = rec(t->c).add[col(s)](ctx, &t->c, 0, &s, 0, 0);
      zeroed |= zlk_iszero(t->c);
    }
  }
  // Skip the normalising walk when no term can have vanished.
  const terme* r = d.getrootterm();
  // An empty level, or one with a lone degree-0 term, is not in normal form either, so it is
  // passed on even when nothing cancelled.
  if (zeroed || !r || (!r->next && r->deg == 0)) finish_dest(dest, D);
  return true;
}

// Multiplies row by row, one row per term of P, keeping a pointer into the destination list so
// that terms are found or inserted without restarting at the root.
template <int TR>
static void fmacc_seq(t_cctx* ctx, coef* dest, polynome& P, polynome& Q, const t_troncworkstack* W) {
  coef* D = fmacc_polyinsert(ctx, dest, P.getvar());
  if (!D) {
    ++g_zlk_polymul_paths.fallback;
    fallback<TR>(ctx, dest, P, Q, W);
    return;
  }
  polynome& d = coef2poly(*D);
  std::optional<t_troncworkstack> child;
  // INT_MAX stands for no limit; in mode 2 prepare_updatetr replaces it by the budget of the main
  // variable.
  int B = INT_MAX;
  if (TR == 2) {
    child.emplace(W, ZLK_TRONC_CHILDBUF(W, false));
    child->setsequential();
    child->prepare_updatetr(P.getvar(), B);
  }
  if (fmacc_seq_dbl(ctx, dest, D, P, Q, B)) return;
  const t_troncworkstack* Wc = TR == 2 ? &*child : W;
  terme* q0 = Q.getrootterm();
  terme* prevfirst = nullptr;
  terme* prevlast = nullptr;
  for (terme* p = P.getrootterm(); p; p = p->next) {
    const int d0 = p->deg + q0->deg;
    // Degrees increase along P, so once the first pair of a row exceeds B the later rows do too.
    if (TR == 2 && d0 > B) break;
    terme* t;
    // A row starts above the first term of the previous row, so prevfirst is a valid starting
    // point; prevlast is a nearer one when it is not past d0. With Q of degrees 0..3, a step in P
    // from 0 to 5 starts from degree 3, a step from 0 to 1 from degree 0.
    if (prevlast && prevlast->deg == d0) t = prevlast;
    else if (prevlast && prevlast->deg < d0) t = polynome_resize(d, d0, prevlast);
    else t = polynome_resize(d, d0, prevfirst);
    prevfirst = t;
    for (terme* q = q0;;) {
      // The degree of the product term is spent while the coefficients are multiplied and given
      // back afterwards. The child is shared by the whole loop, so an unbalanced pair of calls
      // would falsify the budgets of later pairs.
      if (TR == 2) child->updatetr(-t->deg);
      pairop<TR>(ctx, &t->c, p->c, q->c, Wc, 0);
      if (TR == 2) child->updatetr(t->deg);
      q = q->next;
      if (!q) break;
      const int dd = p->deg + q->deg;
      if (TR == 2 && dd > B) break;
      t = polynome_resize(d, dd, t);
    }
    prevlast = t;
  }
  finish_dest(dest, D);
}

// ---- jobs of the parallel kernels ----

// One pair, or a chain of pairs of one degree, accumulated into one term. In
// mode 2 the job spends the degree on a budget copy of its own.
template <int TR>
struct t_polypair_job : public t_polytask<t_polypair_job<TR>> {
  coef* dest;
  terme** pa;  // P's terms (chains) or null (single pair)
  terme** qa;
  coef* a;
  coef* b;
  const int16_t* link;
  const t_troncworkstack* W;
  t_variable* var;
  int32_t deg;
  int32_t n;
  // The pair (i, j) has the number i + n*j; link is indexed by these numbers and -1 ends a chain.
  int32_t head;
  int32_t flag;

  explicit t_polypair_job(t_cctx* parent) : t_polytask<t_polypair_job<TR>>(parent) {}

  void pairs(t_cctx* ctx, const t_troncworkstack* w) {
    if (!pa) {
      pairop<TR>(ctx, dest, *a, *b, w, flag);
      return;
    }
    // With n = 3, pair 7 decodes to pa[1] and qa[2].
    for (int p = head; p != -1; p = link[p]) pairop<TR>(ctx, dest, pa[p % n]->c, qa[p / n]->c, w, flag);
  }
  void runcctx(t_cctx* ctx) {
    // These modes do not change the main variable's budget, so jobs can share W without a copy.
    if (TR != 2) {
      pairs(ctx, W);
      return;
    }
    // Jobs of one group may run at the same time and updatetr changes the stack, hence a copy per
    // job.
    t_troncworkstack g(W, ZLK_TRONC_CHILDBUF(W, flag != 0));
    if (!flag) g.setsequential();
    // Needed just for the call: pairs above the budget were left out before the job was made.
    int B;
    g.prepare_updatetr(var, B);
    g.updatetr(-deg);
    pairs(ctx, &g);
    g.updatetr(deg);
  }
};

// ---- small operands: pair tables, one job per distinct degree ----

static terme** poly_fillstackarray(const polynome& P, terme** out) {
  // The list order is kept, so degrees increase along out, which needs room for P.getlen()
  // pointers.
  int i = 0;
  for (terme* t = P.getrootterm(); t; t = t->next) out[i++] = t;
  return out;
}

// Chains of pairs of equal degree: degs[k] in order of first appearance,
// head[k] the last pair of degree k, link[pair] the previous one (-1 first).
// Pairs of degree above B are left out. Returns the number of degrees.
static int fillstack(terme** pa, int n, terme** qa, int m, int B, int* degs, int16_t* head, int16_t* link) {
  int K = 0;
  // Pairs with the first term of Q have distinct, increasing degrees, so they open new chains
  // without a search.
  for (int i = 0; i < n; ++i) {
    const int d = pa[i]->deg + qa[0]->deg;
    if (d > B) break;
    degs[K] = d;
    link[i] = -1;
    head[K++] = (int16_t)i;
  }
  // Pairs of the last term of P with the later terms of Q exceed the degrees found so far and one
  // another, so these need no search either.
  for (int j = 1; j < m; ++j) {
    const int d = pa[n - 1]->deg + qa[j]->deg;
    if (d > B) break;
    const int p = (n - 1) + n * j;
    degs[K] = d;
    link[p] = -1;
    head[K++] = (int16_t)p;
  }
  // The remaining pairs may repeat a degree. For P of degrees 0, 1, 2 and Q of degrees 0, 1, the
  // loops above give degrees 0, 1, 2, 3 headed by pairs 0, 1, 2, 5; here pair 3 joins the chain of
  // degree 1 (link[3] = 1) and pair 4 that of degree 2 (link[4] = 2).
  for (int j = 1; j < m; ++j)
    for (int i = 0; i < n - 1; ++i) {
      const int d = pa[i]->deg + qa[j]->deg;
      if (d > B) break;
      const int p = i + n * j;
      int k = 0;
      while (k < K && degs[k] != d) ++k;
      if (k == K) {
        degs[K++] = d;
        link[p] = -1;
      } else {
        link[p] = head[k];
      }
      head[k] = (int16_t)p;
    }
  return K;
}

template <int TR>
static void fmacc_small(t_cctx* ctx, coef* dest, polynome& P, polynome& Q, const t_troncworkstack* W, int flag) {
  const int n = P.getlen(), m = Q.getlen();
  terme** pa = poly_fillstackarray(P, static_cast<terme**>(alloca(sizeof(terme*) * n)));
  terme** qa = poly_fillstackarray(Q, static_cast<terme**>(alloca(sizeof(terme*) * m)));
  int* degs = static_cast<int*>(alloca(sizeof(int) * n * m));
  int16_t* head = static_cast<int16_t*>(alloca(sizeof(int16_t) * n * m));
  int16_t* link = static_cast<int16_t*>(alloca(sizeof(int16_t) * n * m));
  std::optional<t_troncworkstack> child;
  int B = INT_MAX;
  if (TR == 2) {
    child.emplace(W, ZLK_TRONC_CHILDBUF(W, true));
    child->prepare_updatetr(P.getvar(), B);
  }
  const int K = fillstack(pa, n, qa, m, B, degs, head, link);
  coef* D = fmacc_polyinsert(ctx, dest, P.getvar());
  if (!D) {
    ++g_zlk_polymul_paths.fallback;
    fallback<TR>(ctx, dest, P, Q, W);
    return;
  }
  polynome& d = coef2poly(*D);
  terme** dt = static_cast<terme**>(alloca(sizeof(terme*) * (K ? K : 1)));
  // The terms exist before the first job is added, so jobs do not depend on the list being
  // changed. The search restarts at the root because degs is not sorted.
  for (int k = 0; k < K; ++k) dt[k] = polynome_resize(d, degs[k], nullptr);
  t_polygroup group(true);
  // One job owns one degree, so no two jobs write the same coefficient and no lock is needed.
  for (int k = 0; k < K; ++k) {
    t_polypair_job<TR> job(ctx);
    job.dest = &dt[k]->c;
    job.pa = pa;
    job.qa = qa;
    job.a = job.b = nullptr;
    job.link = link;
    job.W = TR == 2 ? &*child : W;
    job.var = P.getvar();
    job.deg = degs[k];
    job.n = n;
    job.head = head[k];
    job.flag = flag;
    group.add(job);
  }
  // Must precede the return and the normalising: the jobs use the arrays and the child stack of
  // this frame as well as the terms.
  group.finish();
  finish_dest(dest, D);
}

// ---- large operands: one job per pair, one row at a time ----

template <int TR>
static void fmacc_rows(t_cctx* ctx, coef* dest, polynome& P, polynome& Q, const t_troncworkstack* W, int flag) {
  coef* D = fmacc_polyinsert(ctx, dest, P.getvar());
  if (!D) {
    ++g_zlk_polymul_paths.fallback;
    fallback<TR>(ctx, dest, P, Q, W);
    return;
  }
  polynome& d = coef2poly(*D);
  std::optional<t_troncworkstack> child;
  int B = INT_MAX;
  if (TR == 2) {
    child.emplace(W, ZLK_TRONC_CHILDBUF(W, true));
    child->prepare_updatetr(P.getvar(), B);
  }
  terme* q0 = Q.getrootterm();
  terme* prevfirst = nullptr;
  terme* prevlast = nullptr;
  for (terme* p = P.getrootterm(); p; p = p->next) {
    const int d0 = p->deg + q0->deg;
    if (TR == 2 && d0 > B) break;
    // Degrees within a row are distinct, so its jobs write to different terms. Two rows can meet:
    // with degrees 0, 1 in both operands, pairs (0, 1) and (1, 0) both add to degree 1. Hence one
    // group per row, finished before the next.
    t_polygroup group(true);
    terme* t;
    if (prevlast && prevlast->deg == d0) t = prevlast;
    else if (prevlast && prevlast->deg < d0) t = polynome_resize(d, d0, prevlast);
    else t = polynome_resize(d, d0, prevfirst);
    prevfirst = t;
    for (terme* q = q0;;) {
      t_polypair_job<TR> job(ctx);
      job.dest = &t->c;
      job.pa = job.qa = nullptr;
      job.a = &p->c;
      job.b = &q->c;
      job.link = nullptr;
      job.W = TR == 2 ? &*child : W;
      job.var = P.getvar();
      job.deg = t->deg;
      job.n = job.head = 0;
      job.flag = flag;
      group.add(job);
      q = q->next;
      if (!q) break;
      const int dd = p->deg + q->deg;
      if (TR == 2 && dd > B) break;
      t = polynome_resize(d, dd, t);
    }
    prevlast = t;
    group.finish();
  }
  finish_dest(dest, D);
}

template <int TR>
static void fmacc_par(t_cctx* ctx, coef* dest, polynome& P, polynome& Q, const t_troncworkstack* W, int flag) {
  // The limit also bounds the stack tables of fmacc_small and its pair numbers, which must fit in
  // int16_t.
  if ((int64_t)P.getlen() * Q.getlen() <= ZLK_POLYMUL_SMALLPAIRS) {
    ++g_zlk_polymul_paths.small;
    fmacc_small<TR>(ctx, dest, P, Q, W, flag);
  } else {
    ++g_zlk_polymul_paths.rows;
    fmacc_rows<TR>(ctx, dest, P, Q, W, flag);
  }
}

static inline bool bigproduct(const polynome& a, const polynome& b) {
  return (uint64_t)a.gettotalterm() * b.gettotalterm() > (uint64_t)ZLK_POLYMUL_PARTHRESHOLD;
}

// ---- products by an independent coefficient ----

static void fmacc_polycons_an(t_cctx* ctx, coef* dest, coef& P, int kp, coef& c, int kc, int par) {
  // The fused road needs a P that is kept; otherwise the product is made separately, so that the
  // call can consume P, and is then added.
  coef* D = kp ? fmacc_polyinsert(ctx, dest, coef2poly(P).getvar()) : nullptr;
  if (!D) {
    coef t = Jmulpoly_cst_an(ctx, &P, kp, &c, kc, 0, par);
    *dest = rec(*dest).add[col(t)](ctx, dest, 0, &t, 0, par);
    return;
  }
  polynome& d = coef2poly(*D);
  t_polygroup group(par != 0);
  terme* hint = nullptr;
  for (terme* p = coef2poly(P).getrootterm(); p; p = p->next) {
    terme* t = polynome_resize(d, p->deg, hint);
    hint = t;
    if (!par) {
      pairop<0>(ctx, &t->c, c, p->c, nullptr, 0);
      continue;
    }
    // The terms of P have distinct degrees, so these jobs can share a single group without waiting
    // between them.
    t_polypair_job<0> job(ctx);
    job.dest = &t->c;
    job.pa = job.qa = nullptr;
    job.a = &c;
    job.b = &p->c;
    job.link = nullptr;
    job.W = nullptr;
    job.var = nullptr;
    job.deg = job.n = job.head = 0;
    job.flag = 0;
    group.add(job);
  }
  group.finish();
  finish_dest(dest, D);
  // The jobs read c, so it is released after the group has finished. P was kept on this road and
  // is left alone.
  if (!kc) annulcoef(&c);
}

void fmacc_polycons(t_cctx* ctx, coef* dest, coef& P, int kp, coef& c, int kc, int par) {
  fmacc_polycons_an(ctx, dest, P, kp, c, kc, par);
}
void fmacc_conspoly(t_cctx* ctx, coef* dest, coef& c, int kc, coef& P, int kp, int par) {
  fmacc_polycons_an(ctx, dest, P, kp, c, kc, par);
}

// par selects the local or the sequential dispatcher; flag goes to the jobs.
static void fmacctr_polycons_an(t_cctx* ctx, coef* dest, coef& P, int kp, coef& c, int kc,
                                const t_troncworkstack* W, bool par, int flag) {
  polynome& p = coef2poly(P);
  coef* D = kp ? fmacc_polyinsert(ctx, dest, p.getvar()) : nullptr;
  if (!D) {
    coef t = Jmultrpoly_cst(ctx, &P, kp, &c, kc, W, flag);
    *dest = rec(*dest).add[col(t)](ctx, dest, 0, &t, 0, flag);
    return;
  }
  polynome& d = coef2poly(*D);
  // A truncated main variable needs mode 2 jobs and a cut at B; otherwise W goes through unchanged
  // for the inner variables.
  const bool trunc = ctx->isTruncatedVariable(p.getvar());
  std::optional<t_troncworkstack> child;
  int B = INT_MAX;
  if (trunc) {
    child.emplace(W, ZLK_TRONC_CHILDBUF(W, par));
    child->prepare_updatetr(p.getvar(), B);
  }
  t_polygroup group(par);
  terme* hint = nullptr;
  for (terme* q = p.getrootterm(); q; q = q->next) {
    if (trunc && q->deg > B) break;
    terme* t = polynome_resize(d, q->deg, hint);
    hint = t;
    if (trunc) {
      t_polypair_job<2> job(ctx);
      job.dest = &t->c;
      job.pa = job.qa = nullptr;
      job.a = &q->c;
      job.b = &c;
      job.link = nullptr;
      job.W = &*child;
      job.var = p.getvar();
      job.deg = q->deg;
      job.n = job.head = 0;
      job.flag = flag;
      if (par) group.add(job);
      else job.runcctx(ctx);
    } else {
      t_polypair_job<1> job(ctx);
      job.dest = &t->c;
      job.pa = job.qa = nullptr;
      job.a = &q->c;
      job.b = &c;
      job.link = nullptr;
      job.W = W;
      job.var = nullptr;
      job.deg = job.n = job.head = 0;
      job.flag = flag;
      if (par) group.add(job);
      else job.runcctx(ctx);
    }
  }
  group.finish();
  finish_dest(dest, D);
  if (!kc) annulcoef(&c);
}

void fmacctr_polycons(t_cctx* ctx, coef* dest, coef& P, int kp, coef& c, int kc, const t_troncworkstack* W,
                      int par) {
  fmacctr_polycons_an(ctx, dest, P, kp, c, kc, W, par != 0, par);
}
void fmacctr_conspoly(t_cctx* ctx, coef* dest, coef& c, int kc, coef& P, int kp, const t_troncworkstack* W,
                      int par) {
  fmacctr_polycons_an(ctx, dest, P, kp, c, kc, W, par != 0, par);
}

// ---- entries ----

static inline void release(coef& a, int ka, coef& b, int kb) {
  if (!ka) annulcoef(&a);
  // A square may pass the same coefficient twice, and it must be released once.
  if (!kb && &b != &a) annulcoef(&b);
}

void fmaccnotr_polypoly(t_cctx* ctx, coef* dest, coef& a, int ka, coef& b, int kb, int par) {
  polynome& pa = coef2poly(a);
  polynome& pb = coef2poly(b);
  const int o = polynome_cmpvar(ctx, pa.getvar(), pb.getvar());
  if (o < 0) return fmacc_polycons(ctx, dest, a, ka, b, kb, par);
  if (o > 0) return fmacc_polycons(ctx, dest, b, kb, a, ka, par);
  const bool big = bigproduct(pa, pb);
  // A total of 0 counts as unknown size: a parallel call then stays parallel, but big is false, so
  // its jobs get flag 0 for the nested products.
  const bool counted = pa.gettotalterm() && pb.gettotalterm();
  const bool parallel = par && (!counted || big);
  coef r;
  // A refusal leaves r unused and the operands intact for the list kernels.
  if (g_zlk_polymul_flat && zlk_polymul_flat_dbl(ctx, &r, a, b, parallel)) {
    ++g_zlk_polymul_paths.flat;
    if (zlk_iszero(*dest)) *dest = r;
    else if (!zlk_iszero(r)) *dest = rec(*dest).add[col(r)](ctx, dest, 0, &r, 0, par);
  } else if (parallel) {
    fmacc_par<0>(ctx, dest, pa, pb, nullptr, big);
  } else {
    if (par) ++g_zlk_polymul_paths.seq;
    fmacc_seq<0>(ctx, dest, pa, pb, nullptr);
  }
  release(a, ka, b, kb);
}

void fmacctr_polypoly(t_cctx* ctx, coef* dest, coef& a, int ka, coef& b, int kb, const t_troncworkstack* W,
                      int par) {
  polynome& pa = coef2poly(a);
  polynome& pb = coef2poly(b);
  // Unlike the untruncated entry, size does not turn the parallel kernel off here; it just decides
  // whether the nested products may go parallel. Operands without a count inherit par.
  int inner = par;
  if (pa.gettotalterm() && pb.gettotalterm()) inner = par && bigproduct(pa, pb);
  const int o = polynome_cmpvar(ctx, pa.getvar(), pb.getvar());
  if (o < 0) return fmacctr_polycons_an(ctx, dest, a, ka, b, kb, W, par != 0, inner);
  if (o > 0) return fmacctr_polycons_an(ctx, dest, b, kb, a, ka, W, par != 0, inner);
  const bool trunc = ctx->isTruncatedVariable(pa.getvar());
  if (par) {
    if (trunc) fmacc_par<2>(ctx, dest, pa, pb, W, inner);
    else fmacc_par<1>(ctx, dest, pa, pb, W, inner);
  } else {
    if (trunc) fmacc_seq<2>(ctx, dest, pa, pb, W);
    else fmacc_seq<1>(ctx, dest, pa, pb, W);
  }
  release(a, ka, b, kb);
}

coef Jmulpoly_poly(t_cctx* ctx, coef* a, int ka, coef* b, int kb, int par) {
  coef r = coef_zero();
  fmaccnotr_polypoly(ctx, &r, *a, ka, *b, kb, par);
  return r;
}

coef Jmultrpoly_poly(t_cctx* ctx, coef* a, int ka, coef* b, int kb, const t_troncworkstack* W, int par) {
  coef r = coef_zero();
  fmacctr_polypoly(ctx, &r, *a, ka, *b, kb, W, par);
  return r;
}
