// Products and fused multiply-accumulate of dense recursive polynomials,
// untruncated and under a degree truncation, sequential or as jobs over ranges
// of the result's degrees.
//
// Every kernel accumulates cell d of the result as the sum over i ascending of
// A(i)*B(d-i), on one thread or in a job, so both paths give the same bits.
// Untruncated products whose numbers are all doubles, or all GMP integers and
// fractions, take the flattened product of the sparse kind, which reads and
// builds the dense form as well and gives the same values as for sparse
// operands.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>
#include <vector>
#include "coef/coefutil.h"
#include "numbers/machine/machine.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/hooks/hooks.h"
#include "series/products/fmaccpair.h"
#include "series/arith/polparith.h"
#include "series/arith/polyarith.h"
#include "series/flat/polymul_flatexact.h"
#include "series/recpoly/polytask.h"
#include "series/trunc/troncwork.h"
#include "series/products/products.h"
#include "series/recpoly/exponents.h"
#include "series/recpoly/ordoncoef.h"

t_polpmul_paths g_zlk_polpmul_paths;

uint64_t polplein_countupto(const coef& c, uint64_t cap) {
  if (c.flag == BH_POLP) {
    const polplein& p = coef2polp(c);
    if (p.totalterm) return p.totalterm;
    uint64_t n = 0;
    for (int i = 0, k = p.getlen(); i < k && n <= cap; ++i) n += polplein_countupto(p.cells[i], cap - n);
    return n;
  }
  if (zlk_iszero(c)) return 0;
  return coef_rec(c).idflag == IDF_CONSTANTE ? 1 : cap + 1;
}

bool polplein_pairsforworkers(uint64_t na, uint64_t nb) {
  return na > (uint64_t)g_zlk_polymul_parpairs / std::max<uint64_t>(1, nb);
}

namespace {

// Whether a product of these operands may run as jobs: its pairs of numbers
// above the threshold. An operand not counted yet is counted up to it: a small
// power taken as unknown woke every worker for a few hundred pairs.
bool bigproduct(const coef& a, const coef& b) {
  const uint64_t cut = (uint64_t)g_zlk_polymul_parpairs;
  const uint64_t nb = std::max<uint64_t>(1, polplein_countupto(b, cut));
  return polplein_pairsforworkers(polplein_countupto(a, cut / nb), nb);
}

// body.run(ctx, k0, k1) over [0, K): on the caller, or as pieces of about equal
// weight (cum[k]: weight of [0, k)) on the workers.
template <class B>
void run_body(t_cctx* ctx, const B& body, int K, const uint64_t* cum, bool par) {
  if (!par || K <= 1) {
    if (K) body.run(ctx, 0, K);
    return;
  }
  zlk_run_ranges(ctx, body, K, cum, std::min(K, kPolyRangesPerWorker * zlk_polytask_workers()));
}

// The weights of a product's degrees, on the stack for the few degrees most
// products have (the small products are the many ones).
struct t_weights {
  uint64_t small[65];
  std::vector<uint64_t> big;
  uint64_t* get(int K) {
    if (K + 1 <= 65) return small;
    big.assign((size_t)K + 1, 0);
    return big.data();
  }
  // the running weights of K cells, cell k weighing w(k) + 1
  template <class F>
  uint64_t* sums(int K, F w) {
    uint64_t* cum = get(K);
    cum[0] = 0;
    for (int k = 0; k < K; ++k) cum[(size_t)k + 1] = cum[(size_t)k] + (uint64_t)w(k) + 1;
    return cum;
  }
};

// The level of a job or of the sequential loop over a truncated variable:
// its own budgets when parallel, the parent's otherwise (restored after each cell).
#define POLP_LEVEL(W, par, var)                                      \
  std::optional<t_troncworkstack> g_;                                \
  if (TR == 2) {                                                     \
    g_.emplace(W, ZLK_TRONC_CHILDBUF(W, (par) != 0));                \
    if (!(par)) g_->setsequential();                                 \
    int budget_;                                                     \
    g_->prepare_updatetr(var, budget_);                              \
  }                                                                  \
  const t_troncworkstack* w_ = TR == 2 ? &*g_ : (W)

inline double dblval(const coef& c) { return *reinterpret_cast<const double*>(c.data); }

// Whether every cell of p is a double or zero.
bool alldoubles(const polplein& p) {
  for (int i = 0, n = p.getlen(); i < n; ++i)
    if (p.cells[i].flag != BH_DBL && p.cells[i].flag != BH_ZERO) return false;
  return true;
}

// Cell t += the sum over i in [i0, i1] of A(i)*B(d-i) for operands of doubles
// and a cell that is a double or zero, added in the order of fmacc_pair (an
// intermediate exact 0.0 restarts from zero as the zero kind does): the same
// bits without a call per pair.
void dblcell(coef* t, const polplein& A, const polplein& B, int d, int i0, int i1) {
  double s = t->flag == BH_DBL ? dblval(*t) : 0.0;
  for (int i : zlk_degrees(i0, i1)) {
    const coef& a = *A.getcoef(i);
    const coef& b = *B.getcoef(d - i);
    if (a.flag == BH_DBL && b.flag == BH_DBL) s = s + dblval(a) * dblval(b);
  }
  if (s == 0.0) {
    t->flag = BH_ZERO;
  } else {
    *t = doublcoef(s);
  }
}

// Cells lo+k0 .. lo+k1-1 of T += A*B.
template <int TR>
struct t_polpmul_body {
  polplein* T;
  const polplein* A;
  const polplein* B;
  const t_troncworkstack* W;
  int lo;
  int flag;
  bool dbl;  // A and B hold doubles only
  void run(t_cctx* ctx, int k0, int k1) const {
    POLP_LEVEL(W, flag, T->var);
    for (int k = k0; k < k1 && !zlk_errorflag(); ++k) {
      const int d = lo + k;
      // within A's range, formed in 64 bits
      const int i0 = (int)std::max<int64_t>(A->degreemin, (int64_t)d - B->degreemax);
      const int i1 = (int)std::min<int64_t>(A->degreemax, (int64_t)d - B->degreemin);
      coef* t = T->getcoef(d);
      if (dbl && (t->flag == BH_DBL || t->flag == BH_ZERO)) {
        dblcell(t, *A, *B, d, i0, i1);
        continue;
      }
      if (TR == 2) g_->updatetr(-(int64_t)d);
      for (int i : zlk_degrees(i0, i1)) {
        coef* a = const_cast<coef*>(A->getcoef(i));
        coef* b = const_cast<coef*>(B->getcoef(d - i));
        if (zlk_iszero(*a) || zlk_iszero(*b)) continue;
        fmacc_pair<TR>(ctx, t, *a, *b, w_, flag);
      }
      if (TR == 2) g_->updatetr(d);
    }
  }
};

// Cells lo+k0 .. lo+k1-1 of T += P*c.
template <int TR>
struct t_polpcons_body {
  polplein* T;
  const polplein* P;
  coef* c;
  const t_troncworkstack* W;
  int lo;
  int flag;
  void run(t_cctx* ctx, int k0, int k1) const {
    POLP_LEVEL(W, flag, T->var);
    for (int k = k0; k < k1; ++k) {
      const int d = lo + k;
      coef* a = const_cast<coef*>(P->getcoef(d));
      if (zlk_iszero(*a)) continue;
      if (TR == 2) g_->updatetr(-(int64_t)d);
      fmacc_pair<TR>(ctx, T->getcoef(d), *a, *c, w_, flag);
      if (TR == 2) g_->updatetr(d);
    }
  }
};

// Kept range of a product over [lo, hi] in v: cut by v's budget and its lowest
// admissible degree when v is truncated. False when nothing is kept.
template <int TR>
bool keptrange(const t_troncworkstack* W, t_variable* v, int64_t lo, int64_t hi, int& klo, int& khi) {
  if (TR == 2) {
    lo = std::max<int64_t>(lo, v->gettrdegmin());
    hi = std::min<int64_t>(hi, W->getnivh(v));
  }
  if (hi < lo) return false;
  if (!polplein_spanfits(lo, hi)) return false;
  klo = (int)lo, khi = (int)hi;
  return true;
}

// dest after its slot T was filled: T trimmed; an emptied T may leave zero
// ends on the levels above it, and with leaves of numeric polynomials a T
// made a number may leave them with numbers alone.
void finish(t_cctx* ctx, coef* dest, coef* T) {
  if (T != dest && zlk_mode_numleaves(ctx)) {
    zlk_numleaves_normalchain(ctx, *dest);
    return;
  }
  *T = supzero(*T);
  zlk_numleaves_normal(ctx, *T);
  if (T != dest && zlk_iszero(*T)) *dest = polplein_supzero(*dest, 1);
}

void add_separate(t_cctx* ctx, coef* dest, coef& p, int par) {
  if (zlk_iszero(p)) return;
  *dest = coef_rec(*dest).add[(unsigned char)p.flag](ctx, dest, 0, &p, 0, par);
}

template <int TR>
coef mul_separate(t_cctx* ctx, coef& a, coef& b, const t_troncworkstack* W, int par);

// dest += A*B, same variable, operands only read.
template <int TR>
void fmacc_polp(t_cctx* ctx, coef* dest, const coef& a, const coef& b, const t_troncworkstack* W, int par) {
  const polplein& A = coef2polp(a);
  const polplein& B = coef2polp(b);
  int lo, hi;
  if (!keptrange<TR>(W, A.var, (int64_t)A.degreemin + B.degreemin, (int64_t)A.degreemax + B.degreemax, lo, hi))
    return;
  const bool parallel = par && !VELTA_grain_plain() && bigproduct(a, b);
  if (lo == 0 && hi == 0) {
    // only degree 0 is kept: no level in the variable
    // formed in 64 bits: -B's degrees may lie past 2^31 - 1
    const int64_t c0 = std::max<int64_t>(A.degreemin, -(int64_t)B.degreemax);
    const int64_t c1 = std::min<int64_t>(A.degreemax, -(int64_t)B.degreemin);
    if (c0 <= c1)
      for (int c : zlk_degrees((int)c0, (int)c1)) {
        coef* x = const_cast<coef*>(A.getcoef(c));
        coef* y = const_cast<coef*>(B.getcoef(-c));
        if (!zlk_iszero(*x) && !zlk_iszero(*y)) fmacc_pair<TR>(ctx, dest, *x, *y, W, parallel);
      }
    return;
  }
  if (TR == 0 && g_zlk_polymul_flat) {
    coef r;
    if (zlk_polymul_flat_dbl(ctx, &r, a, b, parallel) || zlk_polymul_flat_exact(ctx, &r, a, b, par) ||
        zlk_hooked(g_zlk_numleaves_mul, "g_zlk_numleaves_mul")(ctx, &r, a, b, par != 0, nullptr) ||
        zlk_hooked(g_zlk_blockleaves_mul, "g_zlk_blockleaves_mul")(ctx, &r, a, b, par != 0)) {
      ++g_zlk_polpmul_paths.flat;
      if (zlk_iszero(*dest)) *dest = r;
      else add_separate(ctx, dest, r, par);
      return;
    }
  }
  coef* T = fmacc_polpinsert(ctx, dest, lo, hi, A.var);
  if (!T) {
    ++g_zlk_polpmul_paths.fallback;
    coef ca = a, cb = b;
    coef p = mul_separate<TR>(ctx, ca, cb, W, par);
    add_separate(ctx, dest, p, par);
    return;
  }
  const int K = hi - lo + 1;
  t_weights weights;
  uint64_t* cum = nullptr;
  if (parallel) {
    cum = weights.sums(K, [&](int k) {
      const int d = lo + k;
      const int i0 = std::max(A.degreemin, d - B.degreemax), i1 = std::min(A.degreemax, d - B.degreemin);
      return std::max(0, i1 - i0 + 1);
    });
    ++g_zlk_polpmul_paths.par;
  } else {
    ++g_zlk_polpmul_paths.seq;
  }
  // few degrees for many workers: the cells may split their own work again
  const int flag = parallel && K < 2 * zlk_polytask_workers() ? 1 : 0;
  t_polpmul_body<TR> body{&coef2polp(*T), &A, &B, W, lo, flag, alldoubles(A) && alldoubles(B)};
  run_body(ctx, body, K, cum, parallel);
  finish(ctx, dest, T);
}

// dest += P*c, c independent of P's variable; P and c consumed unless kept.
template <int TR>
void fmacc_cons(t_cctx* ctx, coef* dest, coef& Pc, int kp, coef& c, int kc, const t_troncworkstack* W, int par) {
  const polplein& P = coef2polp(Pc);
  int lo, hi;
  // P and c are only read until they are released here, also when memory is
  // refused (error 436)
  auto release = [&] {
    dropcoef(&Pc, kp);
    if (!kc && &c != &Pc) annulcoef(&c);
  };
  try {
    if (keptrange<TR>(W, P.var, P.degreemin, P.degreemax, lo, hi)) {
      coef* T = fmacc_polpinsert(ctx, dest, lo, hi, P.var);
      if (!T) {
        coef p = mul_separate<TR>(ctx, Pc, c, W, par);
        add_separate(ctx, dest, p, par);
      } else {
        const bool parallel = par && !VELTA_grain_plain() && c.flag == BH_POLP && bigproduct(Pc, c);
        const int K = hi - lo + 1;
        t_weights weights;
        uint64_t* cum = nullptr;
        if (parallel) cum = weights.sums(K, [&](int k) { return polplein_leafcount(*P.getcoef(lo + k)); });
        t_polpcons_body<TR> body{&coef2polp(*T), &P, &c, W, lo, parallel ? 1 : 0};
        run_body(ctx, body, K, cum, parallel);
        finish(ctx, dest, T);
      }
    }
  } catch (...) {
    release();
    throw;
  }
  release();
}

// P*c or A*B as a value of its own (kept operands), for a destination that
// cannot accumulate in place.
template <int TR>
coef mul_separate(t_cctx* ctx, coef& a, coef& b, const t_troncworkstack* W, int par) {
  return fmacc_fresh([&](coef* r) {
    if (a.flag == BH_POLP && b.flag == BH_POLP && coef2polp(a).var == coef2polp(b).var)
      fmacc_polp<TR>(ctx, r, a, b, W, par);
    else if (a.flag == BH_POLP)
      fmacc_cons<TR>(ctx, r, a, 1, b, 1, W, par);
    else
      fmacc_cons<TR>(ctx, r, b, 1, a, 1, W, par);
  });
}

bool truncated(t_cctx* ctx, const coef& P) { return ctx->isTruncatedVariable(coef2polp(P).var); }

}  // namespace

coef Pmulpolp(t_cctx* ctx, const coef& A, const coef& B, int par) {
  return fmacc_fresh([&](coef* r) { fmacc_polp<0>(ctx, r, A, B, nullptr, par); });
}

void fmaccnotr_polppolp(t_cctx* ctx, coef* dest, coef& a, int ka, coef& b, int kb, int par) {
  const int o = polplein_cmpvar(ctx, coef2polp(a).var, coef2polp(b).var);
  if (o < 0) return fmacc_cons<0>(ctx, dest, a, ka, b, kb, nullptr, par);
  if (o > 0) return fmacc_cons<0>(ctx, dest, b, kb, a, ka, nullptr, par);
  // the product only reads the operands: when memory is refused (error 436)
  // they are still this product's to release
  try {
    fmacc_polp<0>(ctx, dest, a, b, nullptr, par);
  } catch (...) {
    dropcoefs(&a, ka, &b, kb);
    throw;
  }
  dropcoefs(&a, ka, &b, kb);
}

void fmacc_polpcons(t_cctx* ctx, coef* dest, coef& P, int kp, coef& c, int kc, int par) {
  fmacc_cons<0>(ctx, dest, P, kp, c, kc, nullptr, par);
}
void fmacc_conspolp(t_cctx* ctx, coef* dest, coef& c, int kc, coef& P, int kp, int par) {
  fmacc_cons<0>(ctx, dest, P, kp, c, kc, nullptr, par);
}

coef Pmulpolppolp(t_cctx* ctx, coef* a, int ka, coef* b, int kb, int par) {
  return fmacc_fresh([&](coef* r) { fmaccnotr_polppolp(ctx, r, *a, ka, *b, kb, par); });
}
coef Pmulpolpcons(t_cctx* ctx, coef* P, int kp, coef* c, int kc, int par) {
  return fmacc_fresh([&](coef* r) { fmacc_cons<0>(ctx, r, *P, kp, *c, kc, nullptr, par); });
}
coef Pmulconspolp(t_cctx* ctx, coef* c, int kc, coef* P, int kp, int par) {
  return Pmulpolpcons(ctx, P, kp, c, kc, par);
}

void fmacctr_polpcons(t_cctx* ctx, coef* dest, coef& P, int kp, coef& c, int kc, const t_troncworkstack* W,
                      int par) {
  if (truncated(ctx, P)) fmacc_cons<2>(ctx, dest, P, kp, c, kc, W, par);
  else fmacc_cons<1>(ctx, dest, P, kp, c, kc, W, par);
}
void fmacctr_conspolp(t_cctx* ctx, coef* dest, coef& c, int kc, coef& P, int kp, const t_troncworkstack* W,
                      int par) {
  fmacctr_polpcons(ctx, dest, P, kp, c, kc, W, par);
}

void fmacctr_polppolp(t_cctx* ctx, coef* dest, coef& a, int ka, coef& b, int kb, const t_troncworkstack* W,
                      int par) {
  const int o = polplein_cmpvar(ctx, coef2polp(a).var, coef2polp(b).var);
  if (o < 0) return fmacctr_polpcons(ctx, dest, a, ka, b, kb, W, par);
  if (o > 0) return fmacctr_polpcons(ctx, dest, b, kb, a, ka, W, par);
  try {
    if (truncated(ctx, a)) fmacc_polp<2>(ctx, dest, a, b, W, par);
    else fmacc_polp<1>(ctx, dest, a, b, W, par);
  } catch (...) {
    dropcoefs(&a, ka, &b, kb);  // only read, as above
    throw;
  }
  dropcoefs(&a, ka, &b, kb);
}

coef Pmultrpolppolp(t_cctx* ctx, coef* a, int ka, coef* b, int kb, const t_troncworkstack* W, int par) {
  return fmacc_fresh([&](coef* r) { fmacctr_polppolp(ctx, r, *a, ka, *b, kb, W, par); });
}
coef Pmultrpolpcons(t_cctx* ctx, coef* P, int kp, coef* c, int kc, const t_troncworkstack* W, int par) {
  return fmacc_fresh([&](coef* r) { fmacctr_polpcons(ctx, r, *P, kp, *c, kc, W, par); });
}
coef Pmultrconspolp(t_cctx* ctx, coef* c, int kc, coef* P, int kp, const t_troncworkstack* W, int par) {
  return Pmultrpolpcons(ctx, P, kp, c, kc, W, par);
}

coef Pmulzerocoef(t_cctx*, coef*, int, coef* b, int kb, int) {
  dropcoef(b, kb);
  return coef_zero();
}
coef Pmulcoefzero(t_cctx*, coef* a, int ka, coef*, int, int) {
  dropcoef(a, ka);
  return coef_zero();
}
coef Pmultrzerocoef(t_cctx*, coef*, int, coef* b, int kb, const t_troncworkstack*, int) {
  dropcoef(b, kb);
  return coef_zero();
}
coef Pmultrcoefzero(t_cctx*, coef* a, int ka, coef*, int, const t_troncworkstack*, int) {
  dropcoef(a, ka);
  return coef_zero();
}

namespace {
// The zero kind's products with any kind, in both operand orders.
void zero_mulrow(t_coef_vtable& z, int k) {
  z.mulnotr[k] = Pmulzerocoef;
  z.multr[k] = Pmultrzerocoef;
}
void zero_mulcolumn(t_coef_vtable& r) {
  r.mulnotr[0] = Pmulcoefzero;
  r.multr[0] = Pmultrcoefzero;
}
}  // namespace

void polpmul_register() {
  coef_vtable_register_kindcells({.kind = BH_ZERO, .row = zero_mulrow, .column = zero_mulcolumn});
}
