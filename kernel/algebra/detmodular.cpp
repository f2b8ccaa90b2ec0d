// Determinants of integer matrices modulo many primes: Hadamard's bound
// chooses the primes of the 32-bit table, every worker reduces the matrix
// into its own residue matrix and eliminates it, and the residues are joined
// into the signed integer.
#include "algebra/detmodular.h"
#include <cstdint>
#include <vector>
#include "algebra/modular_startup.h"
#include "algebra/simodp/matrixmodp.h"
#include "algebra/simodp/primeprod.h"
#include "coef/coefkind.h"
#include "coef/coefvalue.h"
#include "numbers/intmpcoef.h"
#include "numeric/matrix.h"
#include "parallel/zlk_parallel.h"
#include "runtime/cctx.h"

namespace {

typedef unsigned __int128 u128;

// Entries within a signed word, read once: the reduction modulo each prime
// then needs no GMP.
struct t_words {
  // Usable only while all is true: reading stops at the first entry too large for a word and the
  // rest of v stays 0, so v must not be read once all is false.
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
  // The magnitude is taken in unsigned arithmetic, which also holds for the smallest int64_t,
  // whose signed negation would overflow. With x = -10 and p = 7, r is 3 and the result 4; with x
  // = -14, r is 0 and the result must be 0, not p.
  const uint64_t r = (0ULL - (uint64_t)x) % p;
  return r ? (unsigned)(p - r) : 0u;
}

// The squared norm of a line of entries into s (exact); words below 2^40
// sum in 128 bits.
void squared_norm(const t_intmatrixview& m, const t_words& w, bool small, int line, bool row, __mpz_struct* s) {
  if (small) {
    // Each square is below 2^80 and n is an int, so the sum stays below 2^111.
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
  // The copies share the matrix, words and primes read only, and iteration i writes just
  // residues[i], so no lock is needed; the caller keeps all four alive until the loop returns.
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
    // All n x n entries are written again for each prime, so nothing of the previous elimination
    // remains.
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

// For the rows (1, 2) and (3, 4), the row norms give 5 * 25 = 125 and the column norms 10 * 20 =
// 200; the smaller gives h = 11 + 1 = 12 and B = 25.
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
  // The value 0 cannot be mistaken for a bound, since a nonzero product gives B at least 5.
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
    // No primes means that B is out of reach: det stays untouched and the caller gets false.
    ok = c > 0;
    if (ok) {
      std::vector<unsigned> residues((size_t)c);
      t_loop_detprime body(*cctx, m, w, primes, residues.data());
      parallel_loop_for_fast2(*cctx, 0, c - 1, body);
      // Runs after the loop because it needs every residue. A determinant of -2 has residues 3 and
      // 5 modulo 5 and 7; they join to 33, which the symmetric range of 35 reads as -2.
      simodp::simodp_primes_cra_signed<unsigned int>(det, c, primes, residues.data());
    }
    delete[] primes;
  }
  mpz_clear(B);
  return ok;
}

}  // namespace

void detmodular_integer_bound(const t_intmatrixview& m, __mpz_struct* B) { bound_from_words(m, t_words(m), B); }

bool detmodular_integer(t_cctx* cctx, const t_intmatrixview& m, __mpz_struct* det) {
  // det_from_words dereferences the context, so a null one is replaced first.
  if (!cctx) cctx = t_cctx::getLocalCctx();
  return det_from_words(cctx, m, t_words(m), det);
}

bool matrix_detinteger_modular(t_cctx* cctx, coef** a, int n, coef* det) {
  *det = coef_zero();
  std::vector<const __mpz_struct*> entries((size_t)n * (size_t)n);
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) {
      const coef& c = a[i][j];
      if (zlk_iszero(c)) continue;
      if (coef_col(c) != BH_INTMP) return false;
      // Just the pointer is stored, so the matrix must stay unchanged until the determinant is
      // done. The 1-based indices move down to the 0-based row-major view, and skipped zeros stay
      // null.
      entries[(size_t)(i - 1) * n + (j - 1)] = intmpof(c);
    }
  mpz_t d;
  mpz_init(d);
  const bool ok = detmodular_integer(cctx, t_intmatrixview{entries.data(), n}, d);
  if (ok) *det = move2coef(d);
  mpz_clear(d);
  return ok;
}

void detmodular_register() { matrix_detrecipes().integer = matrix_detinteger_modular; }
