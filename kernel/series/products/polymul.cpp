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
#include <vector>
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/hooks/hooks.h"
#include "series/products/fmaccpair.h"
#include "series/arith/polyarith.h"
#include "series/flat/polymul_flatexact.h"
#include "series/recpoly/ordoncoef.h"
#include "series/recpoly/polytask.h"
#include "series/trunc/troncwork.h"

t_polymul_paths g_zlk_polymul_paths;
int64_t g_zlk_polymul_parpairs = ZLK_POLYMUL_PARTHRESHOLD;

static inline double& dblref(coef& c) { return *reinterpret_cast<double*>(c.data); }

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
        dest = &polynome_resize(*dest, 0, nullptr)->c;
        continue;
      }
    } else if (coef_idflag(*dest) != IDF_CONSTANTE && dest->flag != BH_DIVISOR && dest->flag != BH_FOURIER) {
      return nullptr;
    }
    // the node first: refused (error 436), it leaves dest as it was
    terme* t = terme_allocate(*dest, 0);
    polynome_set(*dest, v);
    coef2poly(*dest).setrootterm(t);
    return dest;
  }
}

// Normal form of the accumulated level, and of dest when that level vanished;
// with leaves of numeric polynomials, of the levels from it up to dest, which
// a level made a number may leave with numbers alone.
static void finish_dest(t_cctx* ctx, coef* dest, coef* D) {
  if (D != dest && zlk_mode_numleaves(ctx)) {
    zlk_numleaves_normalchain(ctx, *dest);
    return;
  }
  supzero_poly(*D);
  zlk_numleaves_normal(ctx, *D);
  if (D != dest && zlk_iszero(*D)) polynome_supzero(*dest, 1);
}

// ---- sequential kernel ----

template <int TR>
static void fmacc_seq(t_cctx* ctx, coef* dest, polynome& P, polynome& Q, const t_troncworkstack* W);

// dest cannot hold the product's variable: the product goes through a zero
// temporary and the add row.
template <int TR>
static void fallback(t_cctx* ctx, coef* dest, polynome& P, polynome& Q, const t_troncworkstack* W) {
  coef t = fmacc_fresh([&](coef* r) { fmacc_seq<TR>(ctx, r, P, Q, W); });
  if (!zlk_iszero(t)) zlk_inccoef_seq(ctx, dest, &t);
  polynome_supzero(*dest, 1);
  zlk_numleaves_normal(ctx, *dest);
}

// Longest degree span that the double kernel accumulates on the stack, and
// operand lengths it keeps there; longer operands use the heap.
static constexpr int kDenseSpan = 4096;
static constexpr int kStackTerms = 512;

// The pairs of a dense double product whose degrees fall in [k0, k1) of the
// accumulator, P's terms ascending: each sum gets its products in the same
// order whichever ranges the degrees are cut into.
struct t_dblrows {
  const int* pd;  // P's degrees from its least
  const double* pv;
  const int* qd;  // Q's degrees from its least
  const double* qv;
  int n, m;
  bool contiguous;  // Q's degrees are 0 .. m - 1
  double* acc;

  void run(t_cctx*, int k0, int k1) const {
    for (int i = 0; i < n && !zlk_errorflag(); ++i) {
      const int base = pd[i];
      if (base >= k1) break;
      const double a = pv[i];
      double* row = acc + base;
      if (contiguous) {
        const int b = std::max(0, k0 - base), e = std::min(m, k1 - base);
        for (int k = b; k < e; ++k) row[k] += a * qv[k];
      } else {
        int k = (int)(std::lower_bound(qd, qd + m, k0 - base) - qd);
        for (; k < m && qd[k] < k1 - base; ++k) row[qd[k]] += a * qv[k];
      }
    }
  }
};

// P and Q with double coefficients only: every pair of degree at most B is
// summed per product degree in an array, then each sum is added once into its
// destination term. Returns false, doing nothing, for other operands. In
// parallel, the workers take ranges of the product's degrees: the bits are
// those of one worker.
static bool fmacc_dbl(t_cctx* ctx, coef* dest, coef* D, polynome& P, polynome& Q, int B, bool parallel) {
  int n = 0, m = 0;
  for (terme* q = Q.getrootterm(); q; q = q->next, ++m)
    if (q->c.flag != BH_DBL) return false;
  for (terme* p = P.getrootterm(); p; p = p->next, ++n)
    if (p->c.flag != BH_DBL) return false;
  // Degrees and values of both operands in arrays.
  int pds[kStackTerms], qds[kStackTerms];
  double pvs[kStackTerms], qvs[kStackTerms];
  std::vector<int> pdh, qdh;
  std::vector<double> pvh, qvh;
  int *pd = pds, *qd = qds;
  double *pv = pvs, *qv = qvs;
  if (n > kStackTerms || m > kStackTerms) {
    pdh.resize(n), qdh.resize(m), pvh.resize(n), qvh.resize(m);
    pd = pdh.data(), qd = qdh.data(), pv = pvh.data(), qv = qvh.data();
  }
  m = 0;
  for (terme* q = Q.getrootterm(); q; q = q->next, ++m) qd[m] = q->deg, qv[m] = dblref(q->c);
  n = 0;
  for (terme* p = P.getrootterm(); p; p = p->next, ++n) pd[n] = p->deg, pv[n] = dblref(p->c);
  const int lo = pd[0] + qd[0];
  const int64_t hi = std::min<int64_t>((int64_t)pd[n - 1] + qd[m - 1], B);
  // sparse degrees over a wide span: the list walk is cheaper
  if (hi - lo + 1 > std::max<int64_t>(kDenseSpan, std::min<int64_t>(8 * (int64_t)n * m, int64_t(1) << 24)))
    return false;
  if (hi < lo) {
    finish_dest(ctx, dest, D);
    return true;
  }
  const int span = (int)(hi - lo + 1);
  std::vector<double> acch;
  double* acc;
  if (span <= kDenseSpan && !parallel) {
    acc = static_cast<double*>(alloca(sizeof(double) * span));
    memset(acc, 0, sizeof(double) * span);
  } else {
    acch.assign(span, 0.0);
    acc = acch.data();
  }
  for (int k = m - 1; k >= 0; --k) qd[k] -= qd[0];
  for (int k = n - 1; k >= 0; --k) pd[k] -= pd[0];
  const t_dblrows rows{pd, pv, qd, qv, n, m, qd[m - 1] == m - 1, acc};
  if (!parallel) {
    rows.run(ctx, 0, span);
  } else {
    // the pairs of each degree, counted as if Q's degrees had no gaps: the
    // ranges are cut by the work they hold
    std::vector<uint64_t> cum((size_t)span + 1, 0);
    const int width = qd[m - 1] + 1;
    for (int i = 0; i < n && pd[i] < span; ++i) {
      ++cum[(size_t)pd[i] + 1];
      if ((int64_t)pd[i] + width < span) --cum[(size_t)pd[i] + width + 1];
    }
    uint64_t count = 0;
    for (int k = 1; k <= span; ++k) count += cum[(size_t)k], cum[(size_t)k] = cum[(size_t)k - 1] + count;
    const int workers = zlk_polytask_workers();
    zlk_run_ranges(ctx, rows, span, cum.data(), std::min(span, kPolyRangesPerWorker * workers));
  }
  if (zlk_errorflag()) {
    finish_dest(ctx, dest, D);
    return true;
  }
  polynome& d = coef2poly(*D);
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
      coef s = doublcoef(acc[k]);
      t->c = coef_rec(t->c).add[coef_col(s)](ctx, &t->c, 0, &s, 0, 0);
      zeroed |= zlk_iszero(t->c);
    }
  }
  // Skip the normalising walk when no term can have vanished (and, with
  // leaves of numeric polynomials, no level can hold numbers alone).
  const terme* r = d.getrootterm();
  if (zeroed || !r || (!r->next && r->deg == 0) || zlk_mode_numleaves(ctx)) finish_dest(ctx, dest, D);
  return true;
}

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
  int B = INT_MAX;
  if (TR == 2) {
    child.emplace(W, ZLK_TRONC_CHILDBUF(W, false));
    child->setsequential();
    child->prepare_updatetr(P.getvar(), B);
  }
  if (fmacc_dbl(ctx, dest, D, P, Q, B, false)) return;
  const t_troncworkstack* Wc = TR == 2 ? &*child : W;
  terme* q0 = Q.getrootterm();
  terme* prevfirst = nullptr;
  terme* prevlast = nullptr;
  // an error raised here or by a worker ends the product: its rows are not finished
  for (terme* p = P.getrootterm(); p && !zlk_errorflag(); p = p->next) {
    const int d0 = p->deg + q0->deg;
    if (TR == 2 && d0 > B) break;
    terme* t;
    if (prevlast && prevlast->deg == d0) t = prevlast;
    else if (prevlast && prevlast->deg < d0) t = polynome_resize(d, d0, prevlast);
    else t = polynome_resize(d, d0, prevfirst);
    prevfirst = t;
    for (terme* q = q0;;) {
      if (TR == 2) child->updatetr(-(int64_t)t->deg);
      fmacc_pair<TR>(ctx, &t->c, p->c, q->c, Wc, 0);
      if (TR == 2) child->updatetr(t->deg);
      q = q->next;
      if (!q) break;
      const int dd = p->deg + q->deg;
      if (TR == 2 && dd > B) break;
      t = polynome_resize(d, dd, t);
    }
    prevlast = t;
  }
  finish_dest(ctx, dest, D);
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
  int32_t head;
  int32_t flag;

  explicit t_polypair_job(t_cctx* parent) : t_polytask<t_polypair_job<TR>>(parent) {}

  void pairs(t_cctx* ctx, const t_troncworkstack* w) {
    if (!pa) {
      fmacc_pair<TR>(ctx, dest, *a, *b, w, flag);
      return;
    }
    for (int p = head; p != -1; p = link[p]) fmacc_pair<TR>(ctx, dest, pa[p % n]->c, qa[p / n]->c, w, flag);
  }
  void runcctx(t_cctx* ctx) {
    if (TR != 2) {
      pairs(ctx, W);
      return;
    }
    t_troncworkstack g(W, ZLK_TRONC_CHILDBUF(W, flag != 0));
    if (!flag) g.setsequential();
    int B;
    g.prepare_updatetr(var, B);
    g.updatetr(-(int64_t)deg);
    pairs(ctx, &g);
    g.updatetr(deg);
  }
};

// ---- parallel kernel: ranges of product degrees ----

// Numbers in c (the count its descriptor recorded when there is one).
static uint64_t leafcount(const coef& c) {
  if (c.flag != BH_POLY) return zlk_iszero(c) ? 0 : 1;
  const polynome& p = coef2poly(c);
  if (p.gettotalterm()) return p.gettotalterm();
  uint64_t n = 0;
  for (const terme* t = p.getrootterm(); t; t = t->next) n += leafcount(t->c);
  return n;
}

// Work of a product: the pairs of numbers it may form.
static inline uint64_t pairwork(const coef& a, const coef& b) { return leafcount(a) * leafcount(b); }

// The numbers of c, counted until there are more than cap: the cut-off is
// asked of small operands far more often than of large ones.
static uint64_t leafcount_upto(const coef& c, uint64_t cap) {
  if (c.flag != BH_POLY) return zlk_iszero(c) ? 0 : 1;
  const polynome& p = coef2poly(c);
  if (p.gettotalterm()) return p.gettotalterm();
  uint64_t n = 0;
  for (const terme* t = p.getrootterm(); t && n <= cap; t = t->next) n += leafcount_upto(t->c, cap - n);
  return n;
}

bool poly_parwork(const coef& a, const coef& b, bool sum) {
  const uint64_t cut = (uint64_t)g_zlk_polymul_parpairs;
  if (sum) {
    // both must be large: counted side by side with a growing cap, so that a
    // small operand costs its own size, not the large one's
    for (uint64_t cap = 64;; cap *= 4) {
      const uint64_t c = std::min(cap, cut / 16);
      if (leafcount_upto(a, c) <= c || leafcount_upto(b, c) <= c) return false;
      if (c == cut / 16) return true;
    }
  }
  const uint64_t nb = std::max<uint64_t>(1, leafcount_upto(b, cut));
  return leafcount_upto(a, cut / nb) > cut / nb;
}

// One range [k0, k1) of the product's degrees: every pair whose degree falls
// there, accumulated in the order of the sequential kernel (P's terms
// ascending), so that both give the same bits.
template <int TR>
struct t_polyrange {
  terme** pa;
  terme** qa;
  const int* pd;
  const int* qd;
  terme** dt;  // the destination terms, ascending
  const int* dd;
  int n, m;
  const t_troncworkstack* W;  // mode 2: the level of the main variable
  t_variable* var;
  int flag;

  void run(t_cctx* ctx, int k0, int k1) const {
    const int dlo = dd[k0], dhi = dd[k1 - 1];
    std::optional<t_troncworkstack> g;
    if (TR == 2) {
      g.emplace(W, ZLK_TRONC_CHILDBUF(W, flag != 0));
      if (!flag) g->setsequential();
      int B;
      g->prepare_updatetr(var, B);
    }
    const t_troncworkstack* w = TR == 2 ? &*g : W;
    for (int i = 0; i < n && !zlk_errorflag(); ++i) {
      if (pd[i] + qd[0] > dhi) break;
      // dlo - pd[i] may leave the 32-bit range even though every sum is in it
      const int64_t want = int64_t(dlo) - pd[i];
      int j = (int)(std::lower_bound(qd, qd + m, want, [](int q, int64_t v) { return q < v; }) - qd);
      int k = k0;
      for (; j < m; ++j) {
        const int d = pd[i] + qd[j];
        if (d > dhi) break;
        while (dd[k] < d) ++k;
        if (TR == 2) g->updatetr(-(int64_t)d);
        fmacc_pair<TR>(ctx, &dt[k]->c, pa[i]->c, qa[j]->c, w, flag);
        if (TR == 2) g->updatetr(d);
      }
    }
  }
};

template <int TR>
static void fmacc_par(t_cctx* ctx, coef* dest, polynome& P, polynome& Q, const t_troncworkstack* W) {
  coef* D = fmacc_polyinsert(ctx, dest, P.getvar());
  if (!D) {
    ++g_zlk_polymul_paths.fallback;
    fallback<TR>(ctx, dest, P, Q, W);
    return;
  }
  ++g_zlk_polymul_paths.par;
  std::optional<t_troncworkstack> child;
  int B = INT_MAX;
  if (TR == 2) {
    child.emplace(W, ZLK_TRONC_CHILDBUF(W, true));
    child->prepare_updatetr(P.getvar(), B);
  }
  if (fmacc_dbl(ctx, dest, D, P, Q, B, true)) return;
  const int n = P.getlen(), m = Q.getlen();
  std::vector<terme*> pa(n), qa(m);
  std::vector<int> pd(n), qd(m);
  std::vector<uint64_t> pw(n), qw(m);
  {
    int i = 0;
    for (terme* t = P.getrootterm(); t; t = t->next, ++i) pa[i] = t, pd[i] = t->deg, pw[i] = leafcount(t->c);
    i = 0;
    for (terme* t = Q.getrootterm(); t; t = t->next, ++i) qa[i] = t, qd[i] = t->deg, qw[i] = leafcount(t->c);
  }
  // The weight of every product degree kept: by a table over the span when
  // the degrees are dense enough, else by sorting the pairs.
  std::vector<int> dd;
  std::vector<uint64_t> cum(1, 0);
  const int64_t lo = (int64_t)pd[0] + qd[0];
  const int64_t hi = std::min<int64_t>((int64_t)pd[n - 1] + qd[m - 1], B);
  if (hi >= lo && hi - lo + 1 <= 4 * (int64_t)n * m + 4096) {
    std::vector<uint64_t> w((size_t)(hi - lo + 1), 0);
    // (n m steps before the first pair: an error raised meanwhile ends them too)
    for (int i = 0; i < n && !zlk_errorflag(); ++i)
      for (int j = 0; j < m && pd[i] + qd[j] <= hi; ++j) w[(size_t)(pd[i] + qd[j] - lo)] += pw[i] * qw[j] + 1;
    for (size_t k = 0; k < w.size(); ++k)
      if (w[k]) dd.push_back((int)(lo + (int64_t)k)), cum.push_back(cum.back() + w[k]);
  } else if (hi >= lo) {
    std::vector<std::pair<int, uint64_t>> all;
    for (int i = 0; i < n && !zlk_errorflag(); ++i)
      for (int j = 0; j < m && pd[i] + qd[j] <= hi; ++j) all.push_back({pd[i] + qd[j], pw[i] * qw[j] + 1});
    std::sort(all.begin(), all.end());
    for (size_t k = 0; k < all.size(); ++k) {
      if (k && all[k].first == all[k - 1].first) {
        cum.back() += all[k].second;
      } else {
        dd.push_back(all[k].first);
        cum.push_back(cum.back() + all[k].second);
      }
    }
  }
  if (zlk_errorflag()) {
    finish_dest(ctx, dest, D);
    return;
  }
  const int K = (int)dd.size();
  polynome& d = coef2poly(*D);
  std::vector<terme*> dt(K);
  terme* hint = nullptr;
  for (int k = 0; k < K; ++k) dt[k] = hint = polynome_resize(d, dd[k], hint);
  if (K) {
    const int workers = zlk_polytask_workers();
    // few degrees for many workers: the pairs may split their own work again
    const int flag = K < 2 * workers ? 1 : 0;
    t_polyrange<TR> body{pa.data(), qa.data(), pd.data(), qd.data(), dt.data(), dd.data(), n, m,
                         TR == 2 ? &*child : W, P.getvar(), flag};
    zlk_run_ranges(ctx, body, K, cum.data(), std::min(K, kPolyRangesPerWorker * workers));
  }
  finish_dest(ctx, dest, D);
}

static inline bool bigproduct(const coef& a, const coef& b) {
  return pairwork(a, b) > (uint64_t)g_zlk_polymul_parpairs;
}

// ---- products by an independent coefficient ----

// Prepared jobs run as ranges of about equal weight (weights: the numbers of
// each job's term), or one after the other on the caller.
template <class J>
struct t_jobrange {
  J* jobs;
  void run(t_cctx* c, int k0, int k1) const {
    for (int k = k0; k < k1; ++k) jobs[k].runcctx(c);
  }
};
template <class J>
static void run_jobs(t_cctx* ctx, std::vector<J>& jobs, const std::vector<uint64_t>& weight, bool par) {
  const int K = (int)jobs.size();
  if (!par) {
    for (J& j : jobs) j.runcctx(ctx);
    return;
  }
  std::vector<uint64_t> cum(K + 1, 0);
  for (int k = 0; k < K; ++k) cum[k + 1] = cum[k] + weight[k] + 1;
  t_jobrange<J> body{jobs.data()};
  if (K) zlk_run_ranges(ctx, body, K, cum.data(), std::min(K, kPolyRangesPerWorker * zlk_polytask_workers()));
}

// handed: set once c went on to the product by a constant, which takes it.
static void fmacc_polycons_run(t_cctx* ctx, coef* dest, coef& P, int kp, coef& c, int kc, int par, bool& handed) {
  coef* D = kp ? fmacc_polyinsert(ctx, dest, coef2poly(P).getvar()) : nullptr;
  if (!D) {
    handed = true;
    coef t = Jmulpoly_cst_an(ctx, &P, kp, &c, kc, 0, par);
    *dest = coef_rec(*dest).add[coef_col(t)](ctx, dest, 0, &t, 0, par);
    return;
  }
  polynome& d = coef2poly(*D);
  if (par) par = bigproduct(P, c);
  const uint64_t nc = par ? leafcount(c) : 0;
  std::vector<t_polypair_job<0>> jobs;
  std::vector<uint64_t> weight;
  terme* hint = nullptr;
  for (terme* p = coef2poly(P).getrootterm(); p; p = p->next) {
    terme* t = polynome_resize(d, p->deg, hint);
    hint = t;
    if (!par) {
      fmacc_pair<0>(ctx, &t->c, c, p->c, nullptr, 0);
      continue;
    }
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
    jobs.push_back(job);
    weight.push_back(leafcount(p->c) * nc);
  }
  run_jobs(ctx, jobs, weight, true);
  finish_dest(ctx, dest, D);
  handed = true;
  dropcoef(&c, kc);
}

// Memory refused (error 436): P, kept, is only read; c, handed here, goes.
static void fmacc_polycons_an(t_cctx* ctx, coef* dest, coef& P, int kp, coef& c, int kc, int par) {
  bool handed = false;
  try {
    fmacc_polycons_run(ctx, dest, P, kp, c, kc, par, handed);
  } catch (...) {
    if (!handed) dropcoef(&c, kc);
    throw;
  }
}

void fmacc_polycons(t_cctx* ctx, coef* dest, coef& P, int kp, coef& c, int kc, int par) {
  fmacc_polycons_an(ctx, dest, P, kp, c, kc, par);
}
void fmacc_conspoly(t_cctx* ctx, coef* dest, coef& c, int kc, coef& P, int kp, int par) {
  fmacc_polycons_an(ctx, dest, P, kp, c, kc, par);
}

// par selects the local or the sequential dispatcher; flag goes to the jobs.
static void fmacctr_polycons_run(t_cctx* ctx, coef* dest, coef& P, int kp, coef& c, int kc,
                                 const t_troncworkstack* W, bool par, int flag, bool& handed) {
  polynome& p = coef2poly(P);
  coef* D = kp ? fmacc_polyinsert(ctx, dest, p.getvar()) : nullptr;
  if (!D) {
    handed = true;
    coef t = Jmultrpoly_cst(ctx, &P, kp, &c, kc, W, flag);
    *dest = coef_rec(*dest).add[coef_col(t)](ctx, dest, 0, &t, 0, flag);
    return;
  }
  polynome& d = coef2poly(*D);
  const bool trunc = ctx->isTruncatedVariable(p.getvar());
  std::optional<t_troncworkstack> child;
  int B = INT_MAX;
  if (trunc) {
    child.emplace(W, ZLK_TRONC_CHILDBUF(W, par));
    child->prepare_updatetr(p.getvar(), B);
  }
  const uint64_t nc = par ? leafcount(c) : 0;
  std::vector<t_polypair_job<2>> jobs2;
  std::vector<t_polypair_job<1>> jobs1;
  std::vector<uint64_t> weight;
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
      if (par) jobs2.push_back(job);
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
      if (par) jobs1.push_back(job);
      else job.runcctx(ctx);
    }
    if (par) weight.push_back(leafcount(q->c) * nc);
  }
  if (par) {
    if (trunc) run_jobs(ctx, jobs2, weight, true);
    else run_jobs(ctx, jobs1, weight, true);
  }
  finish_dest(ctx, dest, D);
  handed = true;
  dropcoef(&c, kc);
}

static void fmacctr_polycons_an(t_cctx* ctx, coef* dest, coef& P, int kp, coef& c, int kc,
                                const t_troncworkstack* W, bool par, int flag) {
  bool handed = false;
  try {
    fmacctr_polycons_run(ctx, dest, P, kp, c, kc, W, par, flag, handed);
  } catch (...) {
    if (!handed) dropcoef(&c, kc);  // as in the product above
    throw;
  }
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

// Every exponent of the product of P and Q (same variable) lies between the sums
// of their extreme degrees: checked once here, so no kernel below ever forms a
// wrapped exponent. Out of range: run-time error and no product.
static bool degrees_fit(const polynome& P, const polynome& Q) {
  if (!P.getrootterm() || !Q.getrootterm()) return true;
  const int64_t lo = (int64_t)P.getdegreemin() + Q.getdegreemin();
  const int64_t hi = (int64_t)P.getsafedegreemax() + Q.getsafedegreemax();
  if (lo >= INT32_MIN && hi <= INT32_MAX) return true;
  zlk_runerror(705);
  return false;
}

static void fmaccnotr_same(t_cctx* ctx, coef* dest, coef& a, coef& b, int par);

void fmaccnotr_polypoly(t_cctx* ctx, coef* dest, coef& a, int ka, coef& b, int kb, int par) {
  polynome& pa = coef2poly(a);
  polynome& pb = coef2poly(b);
  const int o = polynome_cmpvar(ctx, pa.getvar(), pb.getvar());
  if (o < 0) return fmacc_polycons(ctx, dest, a, ka, b, kb, par);
  if (o > 0) return fmacc_polycons(ctx, dest, b, kb, a, ka, par);
  if (!degrees_fit(pa, pb)) return dropcoefs(&a, ka, &b, kb);
  try {
    fmaccnotr_same(ctx, dest, a, b, par);
  } catch (...) {
    // memory refused (error 436): the kernels only read the operands, which
    // go as on return
    dropcoefs(&a, ka, &b, kb);
    throw;
  }
  dropcoefs(&a, ka, &b, kb);
}

// The product of two polynomials in one variable added to dest; a and b read.
static void fmaccnotr_same(t_cctx* ctx, coef* dest, coef& a, coef& b, int par) {
  polynome& pa = coef2poly(a);
  polynome& pb = coef2poly(b);
  // Jobs only where the pairs pay for waking the workers.
  const bool parallel = par && bigproduct(a, b);
  coef r;
  bool jobs = parallel;
  if (g_zlk_polymul_flat && (zlk_polymul_flat_dbl(ctx, &r, a, b, parallel) ||
                             zlk_polymul_flat_exact(ctx, &r, a, b, par != 0, &jobs) ||
                             zlk_hooked(g_zlk_numleaves_mul, "g_zlk_numleaves_mul")(ctx, &r, a, b, par != 0, nullptr) ||
                             zlk_hooked(g_zlk_blockleaves_mul, "g_zlk_blockleaves_mul")(ctx, &r, a, b, par != 0))) {
    ++g_zlk_polymul_paths.flat;
    ++(jobs ? g_zlk_polymul_paths.par : g_zlk_polymul_paths.seq);
    if (zlk_iszero(*dest)) *dest = r;
    else if (!zlk_iszero(r)) *dest = coef_rec(*dest).add[coef_col(r)](ctx, dest, 0, &r, 0, par);
  } else if (g_zlk_polymul_flat && zlk_polymul_fractions(ctx, &r, a, b, par)) {
    if (zlk_iszero(*dest)) *dest = r;
    else if (!zlk_iszero(r)) *dest = coef_rec(*dest).add[coef_col(r)](ctx, dest, 0, &r, 0, par);
  } else if (parallel) {
    fmacc_par<0>(ctx, dest, pa, pb, nullptr);
  } else {
    ++g_zlk_polymul_paths.seq;
    fmacc_seq<0>(ctx, dest, pa, pb, nullptr);
  }
}

void fmacctr_polypoly(t_cctx* ctx, coef* dest, coef& a, int ka, coef& b, int kb, const t_troncworkstack* W,
                      int par) {
  polynome& pa = coef2poly(a);
  polynome& pb = coef2poly(b);
  const bool parallel = par && bigproduct(a, b);
  const int o = polynome_cmpvar(ctx, pa.getvar(), pb.getvar());
  if (o < 0) return fmacctr_polycons_an(ctx, dest, a, ka, b, kb, W, parallel, parallel);
  if (o > 0) return fmacctr_polycons_an(ctx, dest, b, kb, a, ka, W, parallel, parallel);
  if (!degrees_fit(pa, pb)) return dropcoefs(&a, ka, &b, kb);
  const bool trunc = ctx->isTruncatedVariable(pa.getvar());
  try {
    if (parallel) {
      if (trunc) fmacc_par<2>(ctx, dest, pa, pb, W);
      else fmacc_par<1>(ctx, dest, pa, pb, W);
    } else {
      ++g_zlk_polymul_paths.seq;
      if (trunc) fmacc_seq<2>(ctx, dest, pa, pb, W);
      else fmacc_seq<1>(ctx, dest, pa, pb, W);
    }
  } catch (...) {
    dropcoefs(&a, ka, &b, kb);  // only read, as in the whole product
    throw;
  }
  dropcoefs(&a, ka, &b, kb);
}

coef Jmulpoly_poly(t_cctx* ctx, coef* a, int ka, coef* b, int kb, int par) {
  return fmacc_fresh([&](coef* r) { fmaccnotr_polypoly(ctx, r, *a, ka, *b, kb, par); });
}

coef Jmultrpoly_poly(t_cctx* ctx, coef* a, int ka, coef* b, int kb, const t_troncworkstack* W, int par) {
  return fmacc_fresh([&](coef* r) { fmacctr_polypoly(ctx, r, *a, ka, *b, kb, W, par); });
}
