// Determinants modulo many primes. Integer matrices: Hadamard's bound
// chooses the primes of the 32-bit table, every worker reduces the matrix
// into its own residue matrix and eliminates it, and the residues are joined
// into the signed integer. Matrices of integer series: each prime runs the
// evaluation and interpolation grid on residues, and the images are joined
// term by term.
#include "algebra/det/detmodular.h"
#include <algorithm>
#include <cmath>
#include <atomic>
#include <cstdint>
#include <vector>
#include "algebra/det/det.h"
#include "algebra/det/detinterpol_grid.h"
#include "algebra/interpol/multipoly_cra.h"
#include "algebra/simodp/matrixmodp.h"
#include "algebra/simodp/primeprod.h"
#include "coef/coefkind.h"
#include "coef/coefvalue.h"
#include "numbers/mp/mp.h"
#include "numeric/matrices/matrices.h"
#include "parallel/zlk_parallel.h"
#include "runtime/objects/objects.h"
#include "series/recpoly/recpoly.h"
#include <gmpxx.h>
#include "numbers/libs/libs.h"
#ifdef ZELK_HAVE_FLINT
#include <mutex>
#include <flint/flint.h>
#include <flint/fmpz.h>
#include <flint/fmpz_mat.h>
#include "parallel/velta.h"
#endif

namespace {

typedef unsigned __int128 u128;

// Entries within a signed word, read once: the reduction modulo each prime
// then needs no GMP.
struct t_words {
  std::vector<int64_t> v;
  bool all = true;
  explicit t_words(const t_intmatrixview& m) : v((size_t)m.n * (size_t)m.n) {
    for (size_t k = 0; k < v.size() && all; ++k) {
      const __mpz_struct* x = m.a[k];
      all = !x || zlk_mpz_getword(x, v[k]);
      if (!x) v[k] = 0;
    }
  }
};

inline unsigned word_modp(int64_t x, unsigned p) {
  if (x >= 0) return (uint64_t)x < p ? (unsigned)x : (unsigned)((uint64_t)x % p);
  const uint64_t r = (0ULL - (uint64_t)x) % p;
  return r ? (unsigned)(p - r) : 0u;
}

// The squared norm of a line of entries into s (exact); words below 2^40
// sum in 128 bits.
void squared_norm(const t_intmatrixview& m, const t_words& w, bool small, int line, bool row, __mpz_struct* s) {
  if (small) {
    u128 t = 0;
    for (int k = 0; k < m.n; ++k) {
      const int64_t x = row ? w.v[(size_t)line * m.n + k] : w.v[(size_t)k * m.n + line];
      t += (u128)((__int128)x * x);
    }
    mpz_set_ui(s, (unsigned long)(uint64_t)(t >> 64));
    mpz_mul_2exp(s, s, 64);
    mpz_add_ui(s, s, (unsigned long)(uint64_t)t);
    return;
  }
  mpz_set_ui(s, 0);
  for (int k = 0; k < m.n; ++k)
    if (const __mpz_struct* x = row ? m.at(line, k) : m.at(k, line)) mpz_addmul(s, x, x);
}

// One copy per worker, each with its own residue matrix; index i is the
// determinant modulo prime i.
class t_loop_detprime : public t_parallelloop2<t_loop_detprime> {
 public:
  t_loop_detprime(t_cctx& parent, const t_intmatrixview& m, const t_words& w, const unsigned* primes,
                  unsigned* residues)
      : t_parallelloop2<t_loop_detprime>(parent), m_m(&m), m_w(&w), m_primes(primes), m_residues(residues) {}
  void run_loop_init(t_cctx&) { m_work = new simodp::t_matrixmodpscalar<unsigned int>(m_m->n, m_m->n); }
  bool run_loop(int i, t_cctx&) {
    const int n = m_m->n;
    const unsigned p = m_primes[i];
    t_modscalar1<unsigned int> mod;
    mod.setN(p);
    m_work->setmodp(mod);
    for (int r = 0; r < n; ++r) {
      unsigned* row = m_work->get(r);
      for (int c = 0; c < n; ++c) {
        const size_t k = (size_t)r * n + c;
        unsigned x;
        if (m_w->all)
          x = word_modp(m_w->v[k], p);
        else
          x = m_m->a[k] ? simodp::simodp_mpz_modulo_prime<unsigned int>(m_m->a[k], p) : 0u;
        row[c] = mod.from_ext(x);
      }
    }
    m_residues[i] = m_work->Vdet_to_ext();
    return true;
  }
  void run_loop_end(t_cctx&) {
    delete m_work;
    m_work = nullptr;
  }

 private:
  const t_intmatrixview* m_m;
  const t_words* m_w;
  const unsigned* m_primes;
  unsigned* m_residues;
  simodp::t_matrixmodpscalar<unsigned int>* m_work = nullptr;
};

void bound_from_words(const t_intmatrixview& m, const t_words& w, __mpz_struct* B) {
  bool small = w.all;
  for (size_t k = 0; k < w.v.size() && small; ++k) small = w.v[k] > -(1LL << 40) && w.v[k] < (1LL << 40);
  mpz_t H[2], s;
  mpz_inits(H[0], H[1], s, nullptr);
  for (int side = 0; side < 2; ++side) {
    mpz_set_ui(H[side], 1);
    for (int line = 0; line < m.n; ++line) {
      squared_norm(m, w, small, line, side == 0, s);
      mpz_mul(H[side], H[side], s);
    }
  }
  __mpz_struct* h = mpz_cmp(H[0], H[1]) <= 0 ? H[0] : H[1];
  if (mpz_sgn(h) == 0) {
    mpz_set_ui(B, 0);
  } else {
    // |det| <= sqrt(H) <= floor(sqrt(H)) + 1 = h; the symmetric range of P
    // holds h when P >= 2h + 1
    mpz_sqrt(B, h);
    mpz_add_ui(B, B, 1);
    mpz_mul_2exp(B, B, 1);
    mpz_add_ui(B, B, 1);
  }
  mpz_clears(H[0], H[1], s, nullptr);
}

bool det_from_words(t_cctx* cctx, const t_intmatrixview& m, const t_words& w, __mpz_struct* det) {
  mpz_t B;
  mpz_init(B);
  bound_from_words(m, w, B);
  bool ok = true;
  if (mpz_sgn(B) == 0) {
    mpz_set_ui(det, 0);
  } else {
    unsigned* primes = nullptr;
    const int c = simodp::simodp_getprimes_prod(primes, B);
    ok = c > 0;
    if (ok) {
      std::vector<unsigned> residues((size_t)c);
      t_loop_detprime body(*cctx, m, w, primes, residues.data());
      parallel_loop_for_fast2(*cctx, 0, c - 1, body);
      simodp::simodp_primes_cra_signed<unsigned int>(det, c, primes, residues.data());
    }
    delete[] primes;
  }
  mpz_clear(B);
  return ok;
}

// Fraction-free elimination on GMP integers: after step k every entry below
// and right of the pivot is a minor of order k + 1, so each division is exact.
void det_bareiss(const t_intmatrixview& m, __mpz_struct* det) {
  const int n = m.n;
  std::vector<mpz_class> a((size_t)n * (size_t)n);
  for (size_t k = 0; k < a.size(); ++k)
    if (m.a[k]) mpz_set(a[k].get_mpz_t(), m.a[k]);
  auto at = [&](int i, int j) -> mpz_class& { return a[(size_t)i * n + j]; };
  mpz_class prev = 1, t;
  bool negate = false;
  for (int k = 0; k + 1 < n; ++k) {
    if (sgn(at(k, k)) == 0) {
      int r = k + 1;
      while (r < n && sgn(at(r, k)) == 0) ++r;
      if (r == n) {
        mpz_set_ui(det, 0);
        return;
      }
      for (int j = k; j < n; ++j) mpz_swap(at(k, j).get_mpz_t(), at(r, j).get_mpz_t());
      negate = !negate;
    }
    for (int i = k + 1; i < n; ++i) {
      for (int j = k + 1; j < n; ++j) {
        mpz_mul(t.get_mpz_t(), at(i, j).get_mpz_t(), at(k, k).get_mpz_t());
        mpz_submul(t.get_mpz_t(), at(i, k).get_mpz_t(), at(k, j).get_mpz_t());
        mpz_divexact(at(i, j).get_mpz_t(), t.get_mpz_t(), prev.get_mpz_t());
      }
    }
    prev = at(k, k);
  }
  mpz_set(det, at(n - 1, n - 1).get_mpz_t());
  if (negate) mpz_neg(det, det);
}

#ifdef ZELK_HAVE_FLINT
// FLINT's pool, made once as large as the machine, before a thread of the
// kernel asks it for workers. Each thread's share of it is its own (none until
// it asks), so the other FLINT callers keep running alone.
void flint_pool() {
  static std::once_flag made;
  std::call_once(made, [] {
    const int own = flint_get_num_threads();
    flint_set_num_threads(VELTA_getmaxavailablecpu());
    flint_reset_num_workers(own - 1);
  });
}

void det_flint(const t_intmatrixview& m, int threads, __mpz_struct* det) {
  zlk_flint_mark_thread();
  int own = 0;
  if (threads > 1) {
    flint_pool();
    own = flint_get_num_threads() - 1;
    flint_reset_num_workers(threads - 1);
  }
  fmpz_mat_t A;
  fmpz_mat_init(A, m.n, m.n);
  for (int i = 0; i < m.n; ++i)
    for (int j = 0; j < m.n; ++j)
      if (const __mpz_struct* x = m.at(i, j)) fmpz_set_mpz(fmpz_mat_entry(A, i, j), x);
  fmpz_t d;
  fmpz_init(d);
  fmpz_mat_det(d, A);
  if (threads > 1) flint_reset_num_workers(own);
  fmpz_get_mpz(det, d);
  fmpz_clear(d);
  fmpz_mat_clear(A);
}

// FLINT's threads pay for themselves on a determinant of some 50 ms on one
// core and more: about n^3 steps for each of the primes, whose count grows as
// n (bits + log2(n) / 2). Below that the threads cost more than they give.
int flint_threads(t_cctx* cctx, const t_intmatrixview& m) {
  if (!cctx->couldbeparallel()) return 1;
  size_t bits = 0;
  for (size_t k = 0; k < (size_t)m.n * (size_t)m.n; ++k)
    if (m.a[k]) bits = std::max(bits, mpz_sizeinbase(m.a[k], 2));
  const double n = m.n, work = n * n * n * n * ((double)bits + 0.5 * std::log2(n));
  return work >= 2e10 ? zlk_get_gcpu() : 1;
}
#endif

// Below this order elimination on the integers costs less than the primes
// (whose count grows with the order) or the copy into FLINT; larger entries
// move the limit down.
int bareiss_order(const t_intmatrixview& m) {
  // the orders elimination takes either way need no FLINT loaded
  if (m.n <= 3 || zlk_flint_ready()) return 3;
  size_t bits = 0;
  for (size_t k = 0; k < (size_t)m.n * (size_t)m.n; ++k)
    if (m.a[k]) bits = std::max(bits, mpz_sizeinbase(m.a[k], 2));
  return bits > 256 ? 6 : 10;
}

}  // namespace

void detmodular_integer_bound(const t_intmatrixview& m, __mpz_struct* B) { bound_from_words(m, t_words(m), B); }

bool detmodular_integer_flint_built() { return zlk_flint_ready(); }

t_detinteger_route detmodular_integer_route(const t_intmatrixview& m) {
  if (m.n <= bareiss_order(m)) return t_detinteger_route::bareiss;
  return zlk_flint_ready() ? t_detinteger_route::flint : t_detinteger_route::primes;
}

bool detmodular_integer_by(t_cctx* cctx, const t_intmatrixview& m, t_detinteger_route route, __mpz_struct* det) {
  if (!cctx) cctx = t_cctx::getLocalCctx();
  switch (route) {
    case t_detinteger_route::bareiss:
      det_bareiss(m, det);
      return true;
    case t_detinteger_route::flint:
#ifdef ZELK_HAVE_FLINT
      if (!zlk_flint_ready()) return false;
      det_flint(m, flint_threads(cctx, m), det);
      return true;
#else
      return false;
#endif
    default:
      return det_from_words(cctx, m, t_words(m), det);
  }
}

bool detmodular_integer(t_cctx* cctx, const t_intmatrixview& m, __mpz_struct* det) {
  if (m.n <= 0) {
    mpz_set_ui(det, 1);
    return true;
  }
  const t_detinteger_route r = detmodular_integer_route(m);
  return detmodular_integer_by(cctx, m, r, det) || detmodular_integer_by(cctx, m, t_detinteger_route::bareiss, det);
}

bool matrix_detinteger_modular(t_cctx* cctx, const __mpz_struct* const* a, int n, coef* det) {
  *det = coef_zero();
  mpz_t d;
  mpz_init(d);
  const bool ok = detmodular_integer(cctx, t_intmatrixview{a, n}, d);
  if (ok) *det = move2coef(d);
  mpz_clear(d);
  return ok;
}

// ---- matrices of series ----
//
// Each prime runs the integer recipe's grid on residues: the entries are
// evaluated at the integer points, reduced modulo the prime, each point's
// determinant is taken by elimination modulo the prime, and the divided
// differences divide by inverses modulo the prime. The images, polynomials
// whose coefficients are residues in [0, p), are joined term by term.
namespace {

using namespace detinterpol_detail;

// A residue and its prime; p is 0 for a zero the grid made before it knew
// the prime, which the operations read as 0 of the other operand's prime.
struct t_residue {
  uint32_t r;
  uint32_t p;
};
inline void allocate(t_residue& x) { x = t_residue{0, 0}; }
inline void clear(t_residue&) {}
inline void assign(t_residue& d, int k) {
  d.r = d.p ? word_modp(k, d.p) : (uint32_t)k;  // a prime-less residue is only ever set to 0
}
inline bool zlk_iszero(const t_residue& x) { return x.r == 0; }
inline uint32_t primeof(const t_residue& a, const t_residue& b) { return a.p > b.p ? a.p : b.p; }
inline void add(t_residue& d, const t_residue& a, const t_residue& b) {
  const uint32_t p = primeof(a, b);
  const uint64_t s = (uint64_t)a.r + b.r;
  d = t_residue{(uint32_t)(p && s >= p ? s - p : s), p};
}
inline void sub(t_residue& d, const t_residue& a, const t_residue& b) {
  const uint32_t p = primeof(a, b);
  d = t_residue{a.r >= b.r ? a.r - b.r : (uint32_t)((uint64_t)a.r + p - b.r), p};
}
inline uint32_t mulmod(uint64_t a, uint64_t b, uint32_t p) { return (uint32_t)(a * b % p); }
uint32_t invmod(uint64_t a, uint32_t p) {  // p prime, a not a multiple of p
  uint64_t r = 1, e = p - 2;
  a %= p;
  for (; e; e >>= 1, a = a * a % p)
    if (e & 1) r = r * a % p;
  return (uint32_t)r;
}

// The ring of the grid modulo one prime.
struct t_ringModp {
  typedef t_residue G;
  typedef t_vecnumintmp VI;  // the evaluators' values are integers
  // residues divide by any point difference: the variables above the second
  // are rebuilt on the values, not on integer polynomials
  static constexpr bool values_above_second = true;
  uint32_t p = 0;
  int n = 0;
  std::vector<uint32_t> inverses;  // inverses[j] = 1/j modulo p, for the divisors the rebuild meets

  // the inverses of 1 .. K - 1 (K < p), by 1/j = -(p / j) / (p mod j)
  void setinverses(uint64_t K) {
    inverses.assign(K, 0u);
    if (K > 1) inverses[1] = 1;
    for (uint64_t j = 2; j < K; ++j)
      inverses[j] = (uint32_t)((p - (uint64_t)(p / j) * inverses[p % j] % p) % p);
  }

  void swapv(G& a, __mpz_struct& v) const { a = G{(uint32_t)mpz_fdiv_ui(&v, p), p}; }
  static void swapg(G& a, G& b) { std::swap(a, b); }
  static void set(G& a, const G& b) { a = b; }
  void divint(G& d, const G& a, unsigned long j) const {
    d = G{mulmod(a.r, j < inverses.size() ? inverses[j] : invmod(j, p), p), p};
  }
  void mulint(G& d, const G& a, long t) const { d = G{mulmod(a.r, word_modp(t, p), p), p}; }
  void mulz(G& d, const G& a, const __mpz_struct* z) const {
    d = G{mulmod(a.r, simodp::simodp_mpz_modulo_prime<unsigned int>(z, p), p), p};
  }
  static coef gcoef(const G& g) {
    mpz_t t;
    mpz_init_set_ui(t, g.r);
    coef c = move2coef(t);
    mpz_clear(t);
    return c;
  }
  void fromcoef(G& d, const coef& x) const {
    d = G{coef_col(x) == BH_INTMP ? simodp::simodp_mpz_modulo_prime<unsigned int>(intmpof(x), p) : 0u, p};
  }
  // rows and columns 1..n of W, by elimination modulo p
  void det(G& d, t_matrixtype<G>& W) const {
    simodp::t_matrixmodpscalar<unsigned int> A(n, n);
    A.setmodp(p);
    for (int i = 1; i <= n; ++i)
      for (int j = 1; j <= n; ++j) A.Vset_from_ext(i - 1, j - 1, W((uint64_t)i, (uint64_t)j).r);
    d = G{A.Vdet_to_ext(), p};
  }
  static uint64_t limbs(size_t bits) { return bits / 64 + 1; }

  // Column e of E: the entry modulo p at the points 0, 1, ... of each
  // variable, variable 0 running fastest. The coefficients are reduced once
  // into a dense array and evaluated one variable at a time by Horner's rule
  // modulo p; every prime reads the same entries, which stay untouched.
  bool evalentry(const t_entry& en, const std::vector<t_variable*>& vars, const std::vector<int>& counts, uint64_t T,
                 const t_basicvector<bool>* mask, t_matrixtype<G>& E, uint64_t e) const {
    const int m = (int)vars.size();
    std::vector<uint64_t> dims((size_t)m), stride((size_t)m);
    uint64_t size = 1;
    for (int v = 0; v < m; ++v) {
      dims[v] = (uint64_t)highest(en, vars[v]) + 1;
      stride[v] = size;
      size *= dims[v];
    }
    std::vector<uint32_t> cur(size, 0u), next;
    if (!reduce(en.c, vars, dims, stride, 0, cur)) return false;
    for (int v = 0; v < m; ++v) {
      // dimension v goes from the entry's degrees to the grid's points
      uint64_t inner = 1, outer = 1;
      for (int w = 0; w < v; ++w) inner *= (uint64_t)counts[w];
      for (int w = v + 1; w < m; ++w) outer *= dims[w];
      const uint64_t d = dims[v], c = (uint64_t)counts[v];
      next.assign(inner * c * outer, 0u);
      for (uint64_t o = 0; o < outer; ++o)
        for (uint64_t t = 0; t < c; ++t) {
          const uint64_t x = t % p;
          // reduced only when the next step could overflow: the points are small
          const uint64_t most = (UINT64_MAX - p) / std::max<uint64_t>(x, 1);
          for (uint64_t i = 0; i < inner; ++i) {
            const uint32_t* a = &cur[i + inner * d * o];
            uint64_t acc = 0;
            for (uint64_t k = d; k-- > 0;) {
              if (acc > most) acc %= p;
              acc = acc * x + a[inner * k];
            }
            next[i + inner * (t + c * o)] = (uint32_t)(acc % p);
          }
        }
      cur.swap(next);
    }
    if (cur.size() != T) return false;
    for (uint64_t q = 0; q < T; ++q)
      if (!mask || (*mask)[q]) E(q, e) = G{cur[q], p};
    return true;
  }

 private:
  // Adds the residues of c's coefficients into a, whose place of the
  // monomial with exponents (e_v) is the sum of e_v stride[v]; false for a
  // variable outside vars or a power beyond the entry's degrees.
  bool reduce(const coef& c, const std::vector<t_variable*>& vars, const std::vector<uint64_t>& dims,
              const std::vector<uint64_t>& stride, uint64_t at, std::vector<uint32_t>& a) const {
    if (c.flag == BH_INTMP) {
      const uint64_t s = (uint64_t)a[at] + simodp::simodp_mpz_modulo_prime<unsigned int>(intmpof(c), p);
      a[at] = (uint32_t)(s % p);
      return true;
    }
    if (c.flag != BH_POLP) return zlk_iszero(c);
    const polplein& q = coef2polp(c);
    const auto v = std::find(vars.begin(), vars.end(), q.var) - vars.begin();
    if (v == (long)vars.size()) return false;
    if (q.cells) for (int d : zlk_degrees(q.degreemin, q.degreemax)) {
      const coef& x = *q.getcoef(d);
      if (zlk_iszero(x)) continue;
      if (d < 0 || (uint64_t)d >= dims[v] || !reduce(x, vars, dims, stride, at + (uint64_t)d * stride[v], a)) return false;
    }
    return true;
  }
};

// acc += the 1-norm of the integer coefficients of a dense polynomial.
void norm1(const coef& c, __mpz_struct* acc) {
  if (c.flag == BH_POLP) {
    const polplein& p = coef2polp(c);
    if (p.cells) for (int d : zlk_degrees(p.degreemin, p.degreemax)) norm1(*p.getcoef(d), acc);
  } else if (c.flag == BH_INTMP) {
    const __mpz_struct* z = intmpof(c);
    if (mpz_sgn(z) < 0) mpz_sub(acc, acc, z);
    else mpz_add(acc, acc, z);
  }
}

// The determinant of the set-up entries (integers) from their images modulo
// enough primes; false when it declines.
bool series_det(t_cctx* ctx, t_detinterpol_setup& s, int n, coef* det, t_detmodular_stats& st) {
  // Hadamard's bound over the 1-norms of the entries bounds every
  // coefficient: each is at most the largest |det| on the unit torus
  std::vector<__mpz_struct> norms((size_t)n * (size_t)n);
  std::vector<const __mpz_struct*> view(norms.size());
  for (size_t k = 0; k < norms.size(); ++k) {
    mpz_init(&norms[k]);
    norm1(s.entries[k].c, &norms[k]);
    view[k] = &norms[k];
  }
  mpz_t B;
  mpz_init(B);
  detmodular_integer_bound(t_intmatrixview{view.data(), n}, B);
  for (auto& z : norms) mpz_clear(&z);
  if (mpz_sgn(B) == 0) {  // a zero row or column
    mpz_clear(B);
    st.primes = 0;
    return true;
  }
  // beyond the table's reach: decline before anything is computed
  unsigned* primes = nullptr;
  int c = simodp::simodp_getprimes_prod(primes, B);
  mpz_clear(B);
  if (c < 0) return false;
  if (c == 0) {
    delete[] primes;
    primes = new unsigned[1];
    simodp::simodp_getprimes_ith(primes[0], 0);
    c = 1;
  }
  st.primes = c;
  // the rebuild divides by 1 .. N - 1 in one variable, by their squares in two
  uint64_t divisors = 0;
  for (int count : s.counts) divisors = std::max<uint64_t>(divisors, (uint64_t)count);
  if (s.counts.size() > 1) divisors *= divisors;
  divisors = std::min<uint64_t>(divisors, 1u << 16);
  std::vector<coef> images((size_t)c, coef_zero());
  std::atomic<bool> ok(true);
  parallel_loop_for_fast3(*ctx, 0, c - 1, [&](int i, t_cctx* cc) {
    if (!ok.load(std::memory_order_relaxed)) return false;
    t_ringModp r;
    r.p = primes[i];
    r.n = n;
    r.setinverses(divisors);
    // every prime reads the shared entries: the ring evaluates them itself
    t_detinterpol_stats gs;
    coef im = coef_zero();
    const bool made = evalinterpol<t_ringModp>(cc, s.entries, n, s.vars, s.counts, s.D, s.den, &im, gs, r);
    if (!made) {
      annulcoef(&im);
      ok.store(false, std::memory_order_relaxed);
      return false;
    }
    images[(size_t)i] = im;
    return true;
  });
  bool done = ok.load() && !zlk_errorflag();
  if (done) done = rebuild_multipoly_using_cra(ctx, c, primes, images.data(), s.vars, *det);
  for (coef& im : images) annulcoef(&im);
  delete[] primes;
  return done;
}

bool matrix_detevalinterpol_modular_recipe(t_cctx* ctx, const t_tableau* m, int n, coef* det) {
  return matrix_detevalinterpol_modular(ctx, m, n, det);
}

}  // namespace

bool matrix_detevalinterpol_modular(t_cctx* ctx, const t_tableau* m, int n, coef* det, t_detmodular_stats* stats) {
  return detinterpol_run(ctx, m, n, det, stats, [&](t_cctx* priv, t_detinterpol_setup& s, t_detmodular_stats& st) {
    return s.ring == BH_INTMP && series_det(priv, s, n, det, st);
  });
}

void detmodular_register() {
  matrix_detrecipes().integer = matrix_detinteger_modular;
  matrix_detrecipes().interpol_modular = matrix_detevalinterpol_modular_recipe;
}
