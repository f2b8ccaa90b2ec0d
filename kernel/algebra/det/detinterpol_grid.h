// The grid of evaluation and interpolation that the determinant recipes
// share: the walk of the entries, the point passes, the determinants at the
// points and the rebuild by divided differences, on a ring given by a traits
// object (its numbers G, the vector of grid values VI, and the operations the
// passes need). The integer recipe instantiates it on GMP integers and
// Gaussian integers; the modular recipe on residues modulo one prime.
#pragma once
#include <gmp.h>
#include <algorithm>
#include <atomic>
#include <concepts>
#include <cstdint>
#include <memory>
#include <vector>
#include "algebra/interpol/newtoninterpolpol.h"
#include "coef/coefarithm.h"
#include "coef/coefkind.h"
#include "coef/coefutil.h"
#include "coef/coefvalue.h"
#include "coef/coefvtable.h"
#include "language/interp/arbreid.h"
#include "numbers/mp/mp.h"
#include "numbers/functions/functions.h"
#include "numbers/complex/complex.h"
#include "numeric/matrices/matrices.h"
#include "numeric/evaluators/evaluators.h"
#include "numeric/arrays/arrays.h"
#include "numeric/vectors/vectors.h"
#include "parallel/zlk_parallel.h"
#include "runtime/objects/objects.h"
#include "runtime/containers/containers.h"
#include "runtime/system/system.h"
#include "series/values/values.h"
#include "series/recpoly/recpoly.h"
#include "algebra/det/detinterpol.h"

namespace detinterpol_detail {

using zlk::t_idobjectrw;

// ---- the entries ----

// One entry of the array in the dense form, with what its walk found.
struct t_entry {
  coef c = coef_zero();
  bool series = false;
  int total = 0;                                        // total degree
  std::vector<std::pair<const t_variable*, int>> high;  // highest power of each variable
  size_t bits = 0;                                      // largest numerator, in bits
};

inline void raise(t_entry& e, const t_variable* v, int d) {
  for (auto& h : e.high)
    if (h.first == v) {
      h.second = std::max(h.second, d);
      return;
    }
  e.high.push_back({v, d});
}
inline size_t sizeofz(const __mpz_struct* z) { return mpz_sizeinbase(z, 2); }
inline size_t sizeofq(const __mpq_struct* q, __mpz_struct* den) {
  mpz_lcm(den, den, mpq_denref(q));
  return sizeofz(mpq_numref(q));
}

// A dense polynomial over the four rings' numbers: its powers, total degree,
// sizes and denominators (den takes their lcm). False for a negative power or
// anything else (blocks, other numbers).
inline bool walk(const coef& c, int deg, t_entry& e, __mpz_struct* den) {
  size_t b = 0;
  switch (c.flag) {
    case BH_ZERO:
      return true;
    case BH_POLP: {
      const polplein& p = coef2polp(c);
      if (p.cells) for (int d : zlk_degrees(p.degreemin, p.degreemax)) {
        const coef& x = *p.getcoef(d);
        if (zlk_iszero(x)) continue;
        if (d < 0) return false;
        if (d > 0) raise(e, p.var, d);
        if (!walk(x, deg + d, e, den)) return false;
      }
      return true;
    }
    case BH_INTMP:
      b = sizeofz(intmpof(c));
      break;
    case BH_ZINTMP:
      b = std::max(sizeofz(zintmpof(c)->re), sizeofz(zintmpof(c)->im));
      break;
    case BH_RATMP:
      b = sizeofq(ratmpof(c), den);
      break;
    case BH_ZRATMP:
      b = std::max(sizeofq(zratmpof(c)->re, den), sizeofq(zratmpof(c)->im, den));
      break;
    default:
      return false;
  }
  e.bits = std::max(e.bits, b);
  e.total = std::max(e.total, deg);
  return true;
}

inline int highest(const t_entry& e, const t_variable* v) {
  for (const auto& h : e.high)
    if (h.first == v) return h.second;
  return 0;
}

// min(sum over the rows of each row's largest value, the same over the columns).
template <class F>
int rowcolbound(int n, F value) {
  long long rows = 0, cols = 0;
  for (int i = 0; i < n; ++i) {
    int r = 0, c = 0;
    for (int j = 0; j < n; ++j) {
      r = std::max(r, value(i, j));
      c = std::max(c, value(j, i));
    }
    rows += r;
    cols += c;
  }
  const long long b = std::min(rows, cols);
  return b > INT32_MAX ? INT32_MAX : (int)b;
}

// The four rings: true and the ring's kind when every number of every entry
// lies in one of them.
inline bool getring(const std::vector<t_entry>& entries, int& ring) {
  bool marks[128] = {};
  for (const t_entry& e : entries) coef_rec(e.c).getring(&e.c, marks);
  struct t_candidate {
    int kind;
    std::initializer_list<int> allowed;
  };
  const t_candidate candidates[] = {{BH_INTMP, {BH_ZERO, BH_INTMP}},
                                    {BH_ZINTMP, {BH_ZERO, BH_INTMP, BH_ZINTMP}},
                                    {BH_RATMP, {BH_ZERO, BH_RATMP, BH_INTMP}},
                                    {BH_ZRATMP, {BH_ZERO, BH_RATMP, BH_ZRATMP, BH_INTMP, BH_ZINTMP}}};
  for (const t_candidate& cand : candidates) {
    bool ok = true;
    for (int k = 0; k < 128 && ok; ++k)
      if (marks[k] && std::find(cand.allowed.begin(), cand.allowed.end(), k) == cand.allowed.end()) ok = false;
    if (ok) {
      ring = cand.kind;
      return true;
    }
  }
  return false;
}

// Saturating arithmetic of the memory estimate.
inline uint64_t satmul(uint64_t a, uint64_t b) {
  uint64_t r = 0;
  return a && imulovf(r, a, b) ? UINT64_MAX : r;
}
inline uint64_t satadd(uint64_t a, uint64_t b) { return a + b < a ? UINT64_MAX : a + b; }

// ---- the two rings' numbers ----

struct t_ringZ {
  typedef __mpz_struct G[1];
  typedef t_vecnumintmp VI;
  static void swapv(G& a, __mpz_struct& v) { mpz_swap(a, &v); }
  static void swapg(G& a, G& b) { mpz_swap(a, b); }
  static void set(G& a, const G& b) { mpz_set(a, b); }
  static void divint(G& d, const G& a, unsigned long j) { mpz_divexact_ui(d, a, j); }
  static void mulint(G& d, const G& a, long t) { mpz_mul_si(d, a, t); }
  static void mulz(G& d, const G& a, const __mpz_struct* z) { mpz_mul(d, a, z); }
  static coef gcoef(const G& g) { return copy2coef(g); }
  static void fromcoef(G& d, const coef& x) { coef2data(d, x); }
  static void det(G& d, t_matrixtype<G>& W) { matrix_detgaussbareiss(d, W); }
  static uint64_t limbs(size_t bits) { return bits / 64 + 1; }
};
struct t_ringZI {
  typedef t_zintmp G;
  typedef t_vecnumzintmp VI;
  static void swapv(G& a, t_zintmp& v) {
    mpz_swap(a.re, v.re);
    mpz_swap(a.im, v.im);
  }
  static void swapg(G& a, G& b) { swapv(a, b); }
  static void set(G& a, const G& b) {
    mpz_set(a.re, b.re);
    mpz_set(a.im, b.im);
  }
  static void divint(G& d, const G& a, unsigned long j) {
    mpz_divexact_ui(d.re, a.re, j);
    mpz_divexact_ui(d.im, a.im, j);
  }
  static void mulint(G& d, const G& a, long t) {
    mpz_mul_si(d.re, a.re, t);
    mpz_mul_si(d.im, a.im, t);
  }
  static void mulz(G& d, const G& a, const __mpz_struct* z) {
    mpz_mul(d.re, a.re, z);
    mpz_mul(d.im, a.im, z);
  }
  static coef gcoef(const G& g) { return copy2coef(g); }
  static void fromcoef(G& d, const coef& x) { coef2data(d, x); }
  static void det(G& d, t_matrixtype<G>& W) { matrix_detgaussbareiss(d, W); }
  static uint64_t limbs(size_t bits) { return 2 * (bits / 64 + 1); }
};

// A ring that evaluates the entries itself: evalentry(entry, vars, counts,
// T, mask, E, e) fills column e of E from the entry, read only (false when it
// cannot), so that no evaluator is compiled and no entry copied.
template <class R>
concept evaluates_entries = requires(const R& r, const t_entry& en, const std::vector<t_variable*>& vars,
                                     const std::vector<int>& counts, const t_basicvector<bool>* mask,
                                     t_matrixtype<typename R::G>& E) {
  { r.evalentry(en, vars, counts, uint64_t(), mask, E, uint64_t()) } -> std::same_as<bool>;
};

// ---- the grid, the determinants at its points and the rebuild ----

// The grid of one run and the passes over it: evaluation of the variable
// entries, determinants at the points, the univariate rebuild. Everything but
// the work matrix is borrowed.
template <class R>
class det_interpol_horowitz_sahani_grid {
 public:
  typedef typename R::G G;
  typedef typename R::VI VI;
  typedef t_matrixtype<G> M;

  det_interpol_horowitz_sahani_grid(int n, int k, t_poleval_gridpoint** evaluators, const std::vector<int>& counts,
                                    int D, const M& C, const std::vector<std::pair<int, int>>& positions,
                                    const std::vector<t_variable*>& vars, const R& r = R(),
                                    const t_entry* const* sources = nullptr)
      : m_r(r),
        m_sources(sources),
        m_evaluators(evaluators),
        m_counts(counts),
        m_k(k),
        m_n(n),
        m_work((uint64_t)n + 1, (uint64_t)n + 1),
        m_C(C),
        m_positions(positions),
        m_vars(vars),
        m_m((int)vars.size()),
        m_D(D) {}

 protected:
  // E(p, e) for every variable entry e and every point p (mask: the points
  // whose entry is true); false when a ring evaluating its entries cannot.
  bool evalgrid(t_cctx* ctx, uint64_t T, M& E, const t_basicvector<bool>* mask, bool parallel) {
    if constexpr (evaluates_entries<R>) {
      std::atomic<bool> ok(true);
      auto body = [&](int e, t_cctx*) {
        if (!this->m_r.evalentry(*m_sources[e], m_vars, m_counts, T, mask, E, (uint64_t)e))
          ok.store(false, std::memory_order_relaxed);
        return true;
      };
      if (parallel) parallel_loop_for_fast3(*ctx, 0, m_k - 1, body);
      else
        for (int e = 0; e < m_k; ++e) body(e, ctx);
      return ok.load();
    }
    auto body = [&](int e, t_cctx* c) {
      t_vectorptr<t_vecnum*> grid((uint64_t)m_m);
      for (int v = 0; v < m_m; ++v) {
        VI* pv = new VI(nullptr, (uint64_t)m_counts[v]);
        // the grid owns the vector before it is filled: memory refused
        // (error 436) on the way frees it
        grid[v] = pv;
        for (int i = 0; i < m_counts[v]; ++i) pv->Vset((uint64_t)i, i);
      }
      VI res(nullptr, T);
      if (mask) m_evaluators[e]->Vevalgridsparse(c, nullptr, grid, *mask, &res);
      else m_evaluators[e]->Vevalgriddense(c, nullptr, grid, &res);
      for (uint64_t p = 0; p < T; ++p)
        if (!mask || (*mask)[p]) this->m_r.swapv(E(p, (uint64_t)e), res.get(p));
      return true;
    };
    if (parallel) {
      parallel_loop_for_fast3(*ctx, 0, m_k - 1, body);
    } else {
      for (int e = 0; e < m_k; ++e) body(e, ctx);
    }
    return true;
  }

  // Δ(p, 0) at the point p with the work matrix W.
  void detat(M& W, M& E, M& delta, uint64_t p) {
    for (int i = 1; i <= m_n; ++i)
      for (int j = 1; j <= m_n; ++j) this->m_r.set(W((uint64_t)i, (uint64_t)j), m_C((uint64_t)i, (uint64_t)j));
    for (int e = 0; e < m_k; ++e)
      this->m_r.swapg(W((uint64_t)m_positions[e].first, (uint64_t)m_positions[e].second), E(p, (uint64_t)e));
    this->m_r.det(delta(p, 0), W);
  }

  // Δ at every point (of the mask); in parallel one work matrix per task,
  // each task taking every P-th point.
  void dets(t_cctx* ctx, uint64_t T, M& E, M& delta, const t_basicvector<bool>* mask, bool parallel) {
    if (!parallel) {
      for (uint64_t p = 0; p < T; ++p)
        if (!mask || (*mask)[p]) detat(m_work, E, delta, p);
      return;
    }
    const uint64_t P = std::min<uint64_t>((uint64_t)std::max(1, zlk_get_gcpu()), T);
    auto body = [&](int t, t_cctx*) {
      M W((uint64_t)m_n + 1, (uint64_t)m_n + 1);
      for (uint64_t p = (uint64_t)t; p < T; p += P)
        if (!mask || (*mask)[p]) detat(W, E, delta, p);
      return true;
    };
    parallel_loop_for_fast3(*ctx, 0, (int)P - 1, body);
  }

  // The polynomial in variable 0 of the n_0 values from row offset of Δ.
  // The values are those of a polynomial with integer coefficients at 0, 1,
  // ...: every divided difference is an integer, each division exact.
  coef rebuild1_seq(t_cctx* ctx, const M& delta, uint64_t offset) {
    const int N = m_counts[0];
    M r((uint64_t)N, 1);
    monomials1(delta, offset, 1, N, r);
    // the sum so far goes when memory is refused (error 436)
    t_coef_owned res(coef_zero());
    for (int l = 0; l < N; ++l) {
      if (zlk_iszero(r((uint64_t)l, 0))) continue;
      coef x = this->m_r.gcoef(r((uint64_t)l, 0));
      zlk_fscalbacoef_par(ctx, &res.get(), x, 0, m_vars[0], l, 0);
    }
    return res.take();
  }

  // r(l, 0) := the coefficient of v^l of the polynomial whose values at
  // v = 0, ..., N - 1 are delta(offset + i * stride, 0).
  void monomials1(const M& delta, uint64_t offset, uint64_t stride, int N, M& r) {
    using namespace matrix_det_detail;
    M q((uint64_t)N, 1), a((uint64_t)N, 1);
    for (int i = 0; i < N; ++i) this->m_r.set(q((uint64_t)i, 0), delta(offset + (uint64_t)i * stride, 0));
    this->m_r.set(a(0, 0), q(0, 0));
    for (int j = 1; j < N; ++j) {
      for (int i = 0; i <= N - 1 - j; ++i) {
        sub(q((uint64_t)i, 0), q((uint64_t)i + 1, 0), q((uint64_t)i, 0));
        if (j > 1) this->m_r.divint(q((uint64_t)i, 0), q((uint64_t)i, 0), (unsigned long)j);
      }
      this->m_r.set(a((uint64_t)j, 0), q(0, 0));
    }
    // Horner on the Newton form: r := r * (v - t) + a_t
    matrix_det_detail::t_num<G> w;
    this->m_r.set(r(0, 0), a((uint64_t)N - 1, 0));
    for (int t = N - 2; t >= 0; --t) {
      const int len = N - 1 - t;  // coefficients before the shift
      for (int l = len; l > 0; --l) swapentries(r((uint64_t)l, 0), r((uint64_t)l - 1, 0));
      setint(r(0, 0), 0);
      if (t)
        for (int l = 0; l < len; ++l) {
          this->m_r.mulint(w.v, r((uint64_t)l + 1, 0), t);
          sub(r((uint64_t)l, 0), r((uint64_t)l, 0), w.v);
        }
      add(r(0, 0), r(0, 0), a((uint64_t)t, 0));
    }
  }

  R m_r;
  const t_entry* const* m_sources;  // the variable entries, for a ring that evaluates them
  t_poleval_gridpoint** m_evaluators;
  const std::vector<int>& m_counts;
  int m_k;
  int m_n;
  M m_work;
  const M& m_C;
  const std::vector<std::pair<int, int>>& m_positions;
  const std::vector<t_variable*>& m_vars;
  int m_m;
  int m_D;
};

// The grid reduced to the points with c0 + c1 <= D when D < n_0 + n_1, the
// bivariate rebuild, and the rebuild of the other variables one by one.
template <class R>
class det_interpol_newton_divided_difference : public det_interpol_horowitz_sahani_grid<R> {
  typedef det_interpol_horowitz_sahani_grid<R> base;
  using typename base::G;
  using typename base::M;

 public:
  using base::base;

  // The determinant; false when the entries' evaluation failed.
  bool run(t_cctx* ctx, t_detinterpol_stats& stats, coef* det) {
    const int last = this->m_m - 1;
    std::vector<uint64_t> s((size_t)last + 1);
    s[0] = 1;
    for (int v = 1; v <= last; ++v) s[v] = s[v - 1] * (uint64_t)this->m_counts[v - 1];
    const uint64_t T = s[last] * (uint64_t)this->m_counts[last];
    M E(T, (uint64_t)this->m_k), delta(T, 1);
    const bool parallel = ctx->couldbeparallel();
    const bool reduced = last > 0 && this->m_D < this->m_counts[0] + this->m_counts[1];
    std::unique_ptr<t_basicvector<bool>> mask;
    uint64_t evaluated = T;
    if (reduced) {
      mask = std::make_unique<t_basicvector<bool>>(T);
      evaluated = 0;
      const uint64_t n0 = (uint64_t)this->m_counts[0], n1 = (uint64_t)this->m_counts[1];
      for (uint64_t p = 0; p < T; ++p) {
        const uint64_t c0 = p % n0, c1 = (p / n0) % n1;
        (*mask)[p] = c0 + c1 <= (uint64_t)this->m_D;
        evaluated += (*mask)[p];
      }
    }
    stats.points = T;
    stats.evaluated = evaluated;
    stats.reduced = reduced;
    if (!this->evalgrid(ctx, T, E, mask.get(), parallel)) return false;
    this->dets(ctx, T, E, delta, mask.get(), parallel);
    if constexpr (requires { R::values_above_second; }) {
      if (last >= 2) {
        // a ring without exact integer division of polynomials: the values
        // turn into the coefficients of the variables above the second axis
        // by axis, then each block of the first two is rebuilt
        for (int v = 2; v <= last; ++v) axis_to_monomials(ctx, s, delta, mask.get(), T, v, parallel);
        *det = assemble(ctx, s, delta, last, 0);
        return true;
      }
    }
    *det = rebuild(ctx, s, delta, last, 0, parallel);
    return true;
  }

 private:
  // Along variable v, every line of values (those the mask keeps) replaced by
  // the coefficients of the powers of v; the mask does not depend on v.
  void axis_to_monomials(t_cctx* ctx, const std::vector<uint64_t>& s, M& delta, const t_basicvector<bool>* mask,
                         uint64_t T, int v, bool parallel) {
    const int nv = this->m_counts[v];
    const uint64_t lines = T / (uint64_t)nv;
    auto line = [&](uint64_t L) {
      const uint64_t base = L % s[v] + (L / s[v]) * s[v] * (uint64_t)nv;
      if (mask && !(*mask)[base]) return;
      M r((uint64_t)nv, 1);
      this->monomials1(delta, base, s[v], nv, r);
      for (int t = 0; t < nv; ++t) this->m_r.set(delta(base + (uint64_t)t * s[v], 0), r((uint64_t)t, 0));
    };
    if (!parallel) {
      for (uint64_t L = 0; L < lines; ++L) line(L);
      return;
    }
    const uint64_t P = std::min<uint64_t>((uint64_t)std::max(1, zlk_get_gcpu()), lines);
    parallel_loop_for_fast3(*ctx, 0, (int)P - 1, [&](int t, t_cctx*) {
      for (uint64_t L = (uint64_t)t; L < lines; L += P) line(L);
      return true;
    });
  }

  // The polynomial of the coefficients of the variables above the second,
  // from index down, at offset: each block of the first two rebuilt.
  coef assemble(t_cctx* ctx, const std::vector<uint64_t>& s, const M& delta, int index, uint64_t offset) {
    if (index < 2) return rebuild2_seq(ctx, s, delta, offset);
    t_coef_owned res(coef_zero());
    for (int e = 0; e < this->m_counts[index]; ++e) {
      coef sub = assemble(ctx, s, delta, index - 1, offset + (uint64_t)e * s[index]);
      if (!zlk_iszero(sub)) zlk_fscalbacoef_par(ctx, &res.get(), sub, 0, this->m_vars[index], e, 0);
      else annulcoef(&sub);
    }
    return res.take();
  }

  coef rebuild(t_cctx* ctx, const std::vector<uint64_t>& s, const M& delta, int index, uint64_t offset,
               bool parallel) {
    if (index < 2) return index == 0 ? this->rebuild1_seq(ctx, delta, offset) : rebuild2_seq(ctx, s, delta, offset);
    const int ni = this->m_counts[index];
    std::vector<coef> sub((size_t)ni, coef_zero());
    // the parts made and not yet handed on go when memory is refused (error 436)
    try {
      auto body = [&](int i, t_cctx* c) {
        sub[(size_t)i] = rebuild(c, s, delta, index - 1, offset + (uint64_t)i * s[index], false);
        return true;
      };
      if (parallel) parallel_loop_for_fast3(*ctx, 0, ni - 1, body);
      else
        for (int i = 0; i < ni; ++i) body(i, ctx);
      t_basicvector<t_idobjectrw> f((uint64_t)ni);
      for (int i = 0; i < ni; ++i) f[i] = t_idobjectrw(ctx, zlk_idcoef_createid(handcoef(&sub[(size_t)i], 1)));
      return rebuild_from_f_seq(ctx, f, this->m_vars[index], ni);
    } catch (...) {
      for (coef& c : sub) annulcoef(&c);
      throw;
    }
  }

  // The polynomial in variables 0 and 1 from the points of the block at offset
  // whose coordinates add up to at most D; as in one variable, every divided
  // difference is an integer.
  coef rebuild2_seq(t_cctx* ctx, const std::vector<uint64_t>& s, const M& delta, uint64_t offset) {
    using namespace matrix_det_detail;
    const int D0 = this->m_counts[0] - 1, D1 = this->m_counts[1] - 1, L = std::max(D0, D1), D = this->m_D;
    auto top = [&](int i) { return std::min(D1, D - i); };  // the last column read in row i
    M A((uint64_t)D0 + 1, (uint64_t)D1 + 1), B((uint64_t)D0 + 1, (uint64_t)D1 + 1);
    for (int i = 0; i <= D0; ++i)
      for (int c = 0; c <= top(i); ++c) this->m_r.set(A(i, c), delta(offset + (uint64_t)c * s[1] + (uint64_t)i, 0));
    matrix_det_detail::t_num<G> w;
    for (int j = 1; j <= L; ++j) {
      M& src = j % 2 ? A : B;
      M& dst = j % 2 ? B : A;
      for (int i = 0; i <= D0; ++i)
        for (int c = 0; c <= top(i); ++c) {
          const bool di = i >= j, dc = c >= j;
          if (di && dc) {
            sub(w.v, src(i, c), src(i - 1, c));
            sub(w.v, w.v, src(i, c - 1));
            add(w.v, w.v, src(i - 1, c - 1));
            this->m_r.divint(dst(i, c), w.v, (unsigned long)j * (unsigned long)j);
          } else if (di) {
            sub(w.v, src(i, c), src(i - 1, c));
            this->m_r.divint(dst(i, c), w.v, (unsigned long)j);
          } else if (dc) {
            sub(w.v, src(i, c), src(i, c - 1));
            this->m_r.divint(dst(i, c), w.v, (unsigned long)j);
          }
        }
      // the places done in earlier passes move over last: the differences read them
      for (int i = 0; i <= std::min(D0, j - 1); ++i)
        for (int c = 0; c <= std::min(top(i), j - 1); ++c) swapentries(dst(i, c), src(i, c));
    }
    M& Nm = L % 2 ? B : A;
    // S(t, c): the coefficient of x^c in x (x - 1) ... (x - t + 1)
    t_matrixtype<__mpz_struct[1]> S((uint64_t)L + 1, (uint64_t)L + 1);
    mpz_set_ui(S(0, 0), 1);
    for (int t = 1; t <= L; ++t) {
      for (int c = 0; c < t; ++c) mpz_mul_si(S(t, c), S(t - 1, c), 1 - t);
      for (int c = 1; c <= t; ++c) mpz_add(S(t, c), S(t, c), S(t - 1, c - 1));
    }
    // inner(t, c) = sum over u of N(t, u) S(u, c), then K(r, c) = sum over t of S(t, r) inner(t, c)
    M inner((uint64_t)D0 + 1, (uint64_t)D1 + 1);
    for (int t = 0; t <= D0; ++t)
      for (int c = 0; c <= top(t); ++c)
        for (int u = c; u <= top(t); ++u) {
          if (mpz_sgn(S(u, c)) == 0 || zlk_iszero(Nm(t, u))) continue;
          this->m_r.mulz(w.v, Nm(t, u), S(u, c));
          add(inner(t, c), inner(t, c), w.v);
        }
    // the sums so far go when memory is refused (error 436)
    t_coef_owned res(coef_zero());
    matrix_det_detail::t_num<G> K;
    for (int r = 0; r <= D0; ++r) {
      t_coef_owned poly(coef_zero());
      for (int c = 0; c <= std::max(0, top(r)); ++c) {
        setint(K.v, 0);
        for (int t = r; t <= D0; ++t) {
          if (mpz_sgn(S(t, r)) == 0 || c > top(t) || zlk_iszero(inner(t, c))) continue;
          this->m_r.mulz(w.v, inner(t, c), S(t, r));
          add(K.v, K.v, w.v);
        }
        if (zlk_iszero(K.v)) continue;
        coef x = this->m_r.gcoef(K.v);
        zlk_fscalbacoef_par(ctx, &poly.get(), x, 0, this->m_vars[1], c, 0);
      }
      if (!zlk_iszero(poly.get())) {
        coef p = poly.take();
        zlk_fscalbacoef_par(ctx, &res.get(), p, 0, this->m_vars[0], r, 0);
      }
    }
    return res.take();
  }
};

// The run for one family of rings on the walked entries.
template <class R>
bool evalinterpol(t_cctx* ctx, std::vector<t_entry>& entries, int n, const std::vector<t_variable*>& vars,
                  const std::vector<int>& counts, int D, const __mpz_struct* den, coef* det,
                  t_detinterpol_stats& stats, const R& r = R()) {
  typedef typename R::G G;
  typedef typename R::VI VI;
  const int m = (int)vars.size();
  uint64_t T = 0;
  if (!detinterpol_gridsize(counts.data(), m, T)) return false;
  // the numbers of the grid: T rows of k values and a determinant, each value
  // about the entries' size plus the powers of the points, the determinant n
  // times that
  int k = 0;
  size_t bits = 0;
  for (const t_entry& e : entries) {
    k += e.series;
    bits = std::max(bits, e.bits);
  }
  uint64_t pointbits = bits + mpz_sizeinbase(den, 2) + 64;
  for (int v = 0; v < m; ++v) pointbits = satadd(pointbits, satmul((uint64_t)counts[v], 64 - __builtin_clzll((uint64_t)counts[v])));
  const uint64_t value = satadd(sizeof(G), satmul(8, r.limbs(pointbits)));
  const uint64_t detvalue = satadd(sizeof(G), satmul(8 * (uint64_t)n, r.limbs(pointbits)));
  const uint64_t tasks = (uint64_t)std::max(1, zlk_get_gcpu());
  uint64_t bytes = satmul(T, satadd(satmul((uint64_t)k, value), detvalue));
  bytes = satadd(bytes, satmul(tasks, satmul(T, value)));  // the evaluators' result vectors
  if (!zlk_fitsinmemory(bytes)) return false;

  const bool scaled = mpz_cmp_ui(den, 1) != 0;
  constexpr bool direct = evaluates_entries<R>;
  if (direct && scaled) return false;  // such a ring reads integer entries only
  t_coef_owned heldden(copy2coef(den));
  coef& dencoef = heldden.get();
  t_matrixtype<G> C((uint64_t)n + 1, (uint64_t)n + 1);
  std::vector<std::pair<int, int>> positions;
  std::vector<t_idcommon*> copies;
  std::vector<std::unique_ptr<t_poleval_gridpoint>> evaluators;
  std::vector<t_poleval_gridpoint*> evptr;
  std::vector<const t_entry*> sources;
  list_variable* list = nullptr;
  // the copies, evaluators and list made so far go with a refusal (error 436)
  auto release = [&] {
    evaluators.clear();
    for (t_idcommon* id : copies)
      if (id) id->Vdelete();
    copies.clear();
    while (list) {
      list_variable* next = list->next;
      delete list;
      list = next;
    }
  };
  bool ok = true;
  try {
    for (int v = m - 1; v >= 0; --v) list = new list_variable{vars[v], list};
    for (int e = 0; e < n * n && ok; ++e) {
      t_entry& en = entries[(size_t)e];
      if constexpr (direct) {
        if (en.series) {
          positions.push_back({e / n + 1, e % n + 1});
          sources.push_back(&en);
        } else if (!zlk_iszero(en.c)) {
          r.fromcoef(C(e / n + 1, e % n + 1), en.c);
        }
        continue;
      }
      t_coef_owned x(scaled ? zlk_mulcoef(ctx, en.c, 1, dencoef, 1) : copycoef(en.c));
      if (!en.series) {
        if (!zlk_iszero(x.get())) r.fromcoef(C(e / n + 1, e % n + 1), x.get());
        continue;
      }
      copies.push_back(nullptr);
      t_idcommon* id = copies.back() = zlk_idcoef_createid(x.take());
      positions.push_back({e / n + 1, e % n + 1});
      auto ev = std::make_unique<t_poleval_gridpoint>();
      ev->set_sizegrid(1);
      ok = ev->Vinit(ctx, id, VI::getregisteredflag(), list, m);
      evptr.push_back(ev.get());
      evaluators.push_back(std::move(ev));
    }
    if (ok) {
      det_interpol_newton_divided_difference<R> grid(n, k, evptr.data(), counts, D, C, positions, vars, r,
                                                     sources.data());
      ok = grid.run(ctx, stats, det);
    }
  } catch (...) {
    release();
    throw;
  }
  release();
  if (ok && scaled) {
    coef denn;
    try {
      t_ztmp p;
      mpz_pow_ui(p.v, den, (unsigned long)n);
      denn = copy2coef(p.v);
    } catch (...) {
      annulcoef(det);  // memory refused (error 436): the determinant goes too
      throw;
    }
    *det = divcoef(ctx, handcoef(det, 1), 0, denn, 0);
  }
  return ok;
}


// What the recipes read of the array: the entries in the dense form of a
// private context, the ring of their numbers, the lcm of the denominators,
// the variables in the context's order, the point count of each and the
// total degree bound.
struct t_detinterpol_setup {
  std::vector<t_entry> entries;
  int ring = 0;
  mpz_t den;
  std::vector<t_variable*> vars;
  std::vector<int> counts;
  int D = 0;
  t_detinterpol_setup() { mpz_init_set_ui(den, 1); }
  ~t_detinterpol_setup() {
    for (t_entry& en : entries) annulcoef(&en.c);
    mpz_clear(den);
  }
  t_detinterpol_setup(const t_detinterpol_setup&) = delete;
  t_detinterpol_setup& operator=(const t_detinterpol_setup&) = delete;
};
// False when m holds an entry the grids do not take (anything but series,
// variables and numbers; series in blocks) or fewer than n·n entries.
bool detinterpol_takes(const t_tableau* m, int n);
// Fills s from m on priv (a private context in the dense representation,
// without truncation); false when the recipes decline: numbers outside the
// four rings, negative powers, no variable.
bool detinterpol_setup(t_cctx* priv, const t_tableau* m, int n, t_detinterpol_setup& s);

// The frame of both evaluation recipes: det zero and the statistics reset,
// the entries set up on a private context (dense, no truncation), body(priv,
// s, st) run on them, and the determinant back in the caller's
// representation; when it declines, det is zero.
template <class S, class F>
bool detinterpol_run(t_cctx* ctx, const t_tableau* m, int n, coef* det, S* stats, F&& body) {
  *det = coef_zero();
  S local;
  S& st = stats ? *stats : local;
  st = S();
  if (!detinterpol_takes(m, n)) return false;
  t_cctx priv;
  priv.pushandcopyLocalCctx(ctx);
  priv.setTronc(nullptr);
  priv.setMode((int32_t)ZLK_MODE_POLP);
  bool ok = false;
  try {
    t_detinterpol_setup s;
    if (detinterpol_setup(&priv, m, n, s)) ok = body(&priv, s, st);
  } catch (...) {
    annulcoef(det);  // memory refused (error 436): the determinant begun goes
    throw;
  }
  if (!ok) {
    annulcoef(det);
    *det = coef_zero();
  }
  priv.popLocalCctx();
  if (ok) {
    int keep = 0;
    try {
      mode_convert(ctx, det, 0, 0, &keep);
    } catch (...) {
      annulcoef(det);  // the value its conversion was refused
      throw;
    }
  }
  return ok;
}

}  // namespace detinterpol_detail
