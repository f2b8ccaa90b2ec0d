// Sums of an exact product over one common denominator, reduced: the
// denominator of a product of series of fractions is the product of their
// common denominators, often of small primes only (3, 5, 7, ...); then each
// sum is reduced by dividing out those primes a word's worth at a time, with
// the remaining denominator taken from a table of prime powers, instead of a
// greatest common divisor of two large numbers per term. Other denominators
// take the divisor.
#pragma once
#include <gmp.h>
#include <algorithm>
#include <vector>
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define ZLK_FRACREDUCE_VECTOR 1
#endif
#include "coef/coefvalue.h"
#include "numbers/mp/mp.h"
#include "runtime/records/records.h"
#include "runtime/system/system.h"

// The inverse of an odd x modulo 2^64, by Newton's steps: 3 bits, then twice
// as many each.
inline uint64_t zlk_oddinverse64(uint64_t x) {
  uint64_t y = x;
  for (int i = 0; i < 5; ++i) y *= 2 - x * y;
  return y;
}

// Divides numbers by a few primes (below 2^32) as often as each divides, up
// to a bound per number. The primes go in groups whose product of powers
// fits a word, each power as high as the others leave room for: the
// remainder of a number by the product (one pass over the number for the
// whole group) tells how often each prime of the group divides, up to the
// power the product holds, and one exact division takes them all out.
class t_primestrip {
 public:
  void add(unsigned long p) {
    t_prime q;
    q.p = p;
    q.inv = zlk_oddinverse64(p);  // (p odd)
    q.most = ~0UL / p;
    m_primes.push_back(q);
    // regroup: a new group when the prime does not fit the last one once
    m_groups.clear();
    uint64_t prod = 0;
    for (size_t i = 0; i < m_primes.size(); ++i) {
      if (m_groups.empty() || prod > m_primes[i].most) m_groups.push_back(i), prod = 1;
      prod *= m_primes[i].p;
    }
    m_groups.push_back(m_primes.size());
    // each group's powers in turn, while the product fits
    for (size_t g = 0; g + 1 < m_groups.size(); ++g) {
      uint64_t mod = 1;
      for (size_t i = m_groups[g]; i < m_groups[g + 1]; ++i) m_primes[i].hold = 0;
      for (bool more = true; more;) {
        more = false;
        for (size_t i = m_groups[g]; i < m_groups[g + 1]; ++i)
          if (mod <= m_primes[i].most) mod *= m_primes[i].p, ++m_primes[i].hold, more = true;
      }
      for (size_t i = m_groups[g]; i < m_groups[g + 1]; ++i) {
        t_prime& q = m_primes[i];
        q.pw[0] = 1;
        for (unsigned j = 1; j <= q.hold; ++j) q.pw[j] = q.pw[j - 1] * q.p;
      }
    }
  }
  size_t size() const { return m_primes.size(); }
  unsigned long prime(size_t i) const { return m_primes[i].p; }
  // The exponent of prime i in x (not zero).
  unsigned valuation(size_t i, uint64_t x) const {
    const t_prime& q = m_primes[i];
    if (q.p == 2) return (unsigned)__builtin_ctzll(x);
    unsigned v = 0;
    while (x * q.inv <= q.most) x *= q.inv, ++v;
    return v;
  }
  // Divides w by each prime i to the d[i], which divides it, a word's worth at
  // a time.
  void divide(__mpz_struct* w, const uint64_t* d) const {
    uint64_t prod = 1;
    for (size_t i = 0; i < m_primes.size(); ++i)
      for (uint64_t k = 0; k < d[i]; ++k) {
        if (prod > m_primes[i].most) mpz_divexact_ui(w, w, prod), prod = 1;
        prod *= m_primes[i].p;
      }
    if (prod > 1) mpz_divexact_ui(w, w, prod);
  }

  // Divides w by prime i as often as it divides w, at most left[i] times;
  // left[i] becomes what was not divided out.
  void strip(__mpz_struct* w, uint64_t* left) const {
    for (size_t g = 0; g + 1 < m_groups.size(); ++g) {
      const size_t i0 = m_groups[g], n = m_groups[g + 1] - i0;
      uint64_t open[kGroupMost], held[kGroupMost];
      for (size_t i = 0; i < n; ++i) open[i] = left[i0 + i];
      for (bool again = true; again;) {
        uint64_t mod = 1;
        for (size_t i = 0; i < n; ++i) {
          held[i] = std::min<uint64_t>(open[i], m_primes[i0 + i].hold);
          mod *= m_primes[i0 + i].pw[held[i]];
        }
        if (mod == 1) break;
        const uint64_t r = mpz_fdiv_ui(w, mod);
        uint64_t out = 1;
        again = false;
        for (size_t i = 0; i < n; ++i) {
          const t_prime& q = m_primes[i0 + i];
          uint64_t t = 0, x = r;
          if (r == 0) t = held[i];
          else if (q.p == 2) t = std::min<uint64_t>(__builtin_ctzl(r), held[i]);
          else
            // x divides by p when x / p, as x times p's inverse, stays below 2^64 / p
            while (t < held[i] && x * q.inv <= q.most) x *= q.inv, ++t;
          out *= q.pw[t];
          left[i0 + i] -= t;
          // (fewer than the product held: no more divide)
          open[i] = t == held[i] ? open[i] - t : 0;
          again |= open[i] != 0;
        }
        if (out > 1) mpz_divexact_ui(w, w, out);
      }
    }
  }

 private:
  static constexpr size_t kGroupMost = 16;  // primes of a group: 2 3 5 ... 53 fill a word
  struct t_prime {
    unsigned long p, inv, most;  // (p odd) its inverse modulo 2^64; the quotients' bound 2^64 / p
    unsigned hold = 0;           // its power in its group's product
    uint64_t pw[64];             // p^0 .. p^hold
  };
  std::vector<t_prime> m_primes;
  std::vector<size_t> m_groups;  // first prime of each group, then the end
};

// The primes of |x| (not zero) with their exponents, appended to out, when
// every prime is below 2^16 but perhaps the greatest (then below 2^32); false
// otherwise.
inline bool zlk_smallprimes(const __mpz_struct* x, std::vector<std::pair<unsigned long, unsigned long>>& out) {
  mpz_t r;
  mpz_init(r);
  mpz_abs(r, x);
  for (unsigned long p = 2; p < 65536 && mpz_cmp_ui(r, 1) > 0; p += p == 2 ? 1 : 2) {
    // what is left below p^2 is a prime
    if (mpz_fits_ulong_p(r) && mpz_get_ui(r) / p < p) break;
    unsigned long v = 0;
    while (mpz_divisible_ui_p(r, p)) mpz_divexact_ui(r, r, p), ++v;
    if (v) out.push_back({p, v});
  }
  const bool ok = mpz_cmp_ui(r, 1) == 0 || (mpz_fits_ulong_p(r) && mpz_get_ui(r) < (1UL << 32));
  if (ok && mpz_cmp_ui(r, 1) > 0) out.push_back({mpz_get_ui(r), 1});
  mpz_clear(r);
  return ok;
}

class t_fracreduce {
 public:
  // The denominator d^e (e >= 1). vectors: false, the tests in words only,
  // as on a processor without AVX-512's vector forms.
  t_fracreduce(const __mpz_struct* d, unsigned long e, bool vectors = true) {
    // (an integer initialised takes no memory)
    mpz_init(m_den);
    mpz_init(m_rest);
    mpz_init(m_work);
    mpq_init(m_q);
    try {
      build(d, e, vectors);
    } catch (...) {
      release();  // memory refused (error 436) part way
      throw;
    }
  }
  ~t_fracreduce() { release(); }
  // A copy of its own (take() works in its members): one per thread. (Not
  // inlined, nor take(n): the product's kernel that makes one keeps its
  // loops where they were whatever the members.)
  __attribute__((noinline)) t_fracreduce(const t_fracreduce& o)
      : m_primes(o.m_primes), m_strip(o.m_strip), m_small(o.m_small), m_words(o.m_words),
        m_whole(o.m_whole), m_vector(o.m_vector), m_fold(o.m_fold), m_two(o.m_two), m_odd(o.m_odd), m_w(o.m_w),
        m_ncoarse(o.m_ncoarse), m_nfine(o.m_nfine), m_nwhole(o.m_nwhole) {
    // the powers copied as numbers of their own, none shared when one is refused
    for (t_prime& q : m_primes)
      for (auto& x : q.pow) x = __mpz_struct{};
    mpz_init(m_den);
    mpz_init(m_rest);
    mpz_init(m_work);
    mpq_init(m_q);
    try {
      for (size_t i = 0; i < m_primes.size(); ++i)
        for (size_t j = 0; j < m_primes[i].pow.size(); ++j) mpz_set(&m_primes[i].pow[j], &o.m_primes[i].pow[j]);
      mpz_set(m_den, o.m_den);
    } catch (...) {
      release();
      throw;
    }
  }
  t_fracreduce& operator=(const t_fracreduce&) = delete;
  // The denominator d^e.
  const __mpz_struct* denominator() const { return m_den; }
  // Whether the sums in words are folded into one word for their tests.
  bool folded() const { return m_fold; }
  // Whether the folded tests of the primes run side by side in a vector.
  bool vectors() const { return m_vector; }

 private:
  void build(const __mpz_struct* d, unsigned long e, bool vectors) {
    mpz_pow_ui(m_den, d, e);
    std::vector<std::pair<unsigned long, unsigned long>> pv;
    m_small = zlk_smallprimes(d, pv) && pv.size() <= 4 && e <= 4096;
    for (auto [p, v] : pv) {
      t_prime q;
      q.e = v * e;
      m_primes.push_back(std::move(q));
      m_strip.add(p);
    }
    if (m_small)
      for (size_t i = 0; i < m_primes.size(); ++i) {
        t_prime& q = m_primes[i];
        q.pow.resize(q.e + 1);
        for (unsigned long j = 0; j <= q.e; ++j) {
          mpz_init(&q.pow[j]);
          mpz_ui_pow_ui(&q.pow[j], m_strip.prime(i), j);
        }
        m_words.push_back(t_wordprime(m_strip.prime(i), q.e));
      }
    // a whole denominator below 2^128: its odd part, its power of 2 and the
    // steps of each odd prime
    m_whole = m_small && mpz_sizeinbase(m_den, 2) <= 128;
    if (m_whole) {
      m_two = mpz_scan1(m_den, 0);
      mpz_tdiv_q_2exp(m_work, m_den, m_two);
      m_odd = (unsigned __int128)mpz_getlimbn(m_work, 1) << 64 | mpz_getlimbn(m_work, 0);
      // the exponents tested at a stride g about the root of e, then the
      // g - 1 after the one reached: two rounds of tests side by side
      unsigned long most = 1;
      for (const t_wordprime& w : m_words)
        if (w.p != 2) {
          unsigned long g = 1;
          while (g * g < w.pw.size()) ++g;
          most = std::max(most, g);
        }
      m_fold = true;  // until a prime's whole power is too large
      m_w.emplace_back();
      for (const t_wordprime& w : m_words) {
        if (w.p == 2) continue;
        t_step st;
        st.e = w.pw.size() - 1;  // the whole exponent, d^e being below 2^128
        st.g = 1;
        while (st.g * st.g < st.e + 1) ++st.g;
        const int nl = (int)(st.e / st.g);
        for (int t = 0; t < kCoarse; ++t) {
          const bool in = t < nl;
          st.cinv[t] = in ? w.inv[(t + 1) * st.g] : 1;
          st.cmost[t] = in ? w.most[(t + 1) * st.g] : 0;  // dividing nothing
        }
        m_ncoarse = std::max(m_ncoarse, nl);
        for (unsigned long k = 0; k < st.e + most; ++k) {
          st.finv.push_back(k <= st.e ? w.inv[k] : 1);
          st.fmost.push_back(k <= st.e ? w.most[k] : 0);
        }
        st.pinv = w.inv;
        fold_tables(st, w);
        m_w[0].steps.push_back(st);
      }
      m_nfine = (int)most - 1;
      m_nwhole = (int)std::min<size_t>(m_w[0].steps.size(), 4);
      tables(vectors);
    }
  }
  // The inverse of the odd primes' powers that divide m and the odd
  // denominator left, per tuple of exponents of the first primes, as many as
  // keep the tuples few: a load for two chains of 128-bit products; each
  // prime after them one product of each by its inverse. The folded tests of
  // the primes side by side, lane i for prime i, whose sum of the lanes is
  // the entry of all the primes: their table may be larger.
  void tables(bool vectors) {
    const std::vector<t_step>& steps = m_w[0].steps;
    std::vector<t_entry>& tab = m_w[0].tab;
    uint32_t* tstride = m_w[0].tstride;
    unsigned long most = 0;
    size_t all = 1;
    for (const t_step& st : steps) most = std::max(most, st.e), all *= st.e + 1;
    bool vec = false;
#ifdef ZLK_FRACREDUCE_VECTOR
    vec = m_fold && !steps.empty() && most <= kMostTests && all <= kTableMost && vectors && vector_cpu();
#else
    (void)vectors;
#endif
    // (a table of 2,197 entries, 70 KB, for 3^12 5^12 7^12 waited on the
    // second cache and took its pages and its making from a first product)
    const size_t limit = vec ? kTableMost : kTableFew;
    size_t n = 1;
    int& T = m_w[0].ntab;
    for (T = 0; T < (int)steps.size() && n * (steps[T].e + 1) <= limit; ++T) n *= steps[T].e + 1;
    // prime i's exponents over the tuples of the primes before it: one
    // product a tuple
    tab.assign(n, t_entry{1, 0});
    size_t stride = 1;
    for (int i = 0; i < T; ++i) {
      tstride[i] = (uint32_t)stride;
      for (unsigned long k = 1; k <= steps[i].e; ++k)
        for (size_t j = 0; j < stride; ++j) tab[k * stride + j].inv = tab[j].inv * steps[i].pinv[k];
      stride *= steps[i].e + 1;
    }
    for (t_entry& x : tab) x.den = m_odd * x.inv;
    if (!vec) return;
#ifdef ZLK_FRACREDUCE_VECTOR
    t_vectests V;
    for (auto& row : V.inv) std::fill(row, row + 4, 1);  // (bound 0: dividing nothing, the fold is never 0)
    for (size_t i = 0; i < steps.size(); ++i) {
      const t_step& st = steps[i];
      for (unsigned long k = 1; k <= st.e; ++k) {
        V.inv[k - 1][i] = st.finv64[k];
        V.most[k - 1][i] = st.fmost64[k];
      }
      for (int j = 0; j < kFoldLimbs; ++j) V.fold[j][i] = st.fold[j];
      V.stride[i] = tstride[i];
    }
    V.n = (int)most;
    m_w[0].vec.push_back(V);
    m_vector = true;
#endif
  }
  // (a power never set is zero: its clearing frees nothing)
  void release() {
    for (t_prime& q : m_primes)
      for (auto& x : q.pow) mpz_clear(&x);
    mpz_clear(m_den), mpz_clear(m_rest), mpz_clear(m_work);
    mpq_clear(m_q);
  }

 public:

  // The number -m / d^e (neg) or m / d^e in normal form into c, for m > 0
  // below 2^128, in machine words: the primes divided out of m by
  // multiplications by their inverses, the denominator left a product of
  // their powers, the number made in cells. False, with c untouched, when d
  // has other primes than a few small ones or the denominator left passes
  // 2^128. (The tests are not inlined: in the product's loop their chains
  // of products would keep their numbers on the stack; the choice among
  // them is, so that a sum takes one call, not a call that saves the
  // registers for another.) Any other maker of the numbers than cells gives
  // set(c, m, d, neg) as t_ratmpcells does.
  template <class C, class CELLS>
  bool take(unsigned __int128 m, bool neg, C& c, CELLS& cells) const {
#ifdef ZLK_FRACREDUCE_VECTOR
    if (m_vector) return take_vector<C, CELLS>(m, neg, c, cells);
#endif
    // (the count of odd primes read from a member of its own: through the
    // steps' vector its loads were a tenth of the reduction)
    switch (m_nwhole) {
      case 0: return take_whole<0, -1, C, CELLS>(m, neg, c, cells);
      case 1: return take_fine<1, C, CELLS>(m, neg, c, cells);
      case 2: return take_fine<2, C, CELLS>(m, neg, c, cells);
      case 3: return take_fine<3, C, CELLS>(m, neg, c, cells);
      case 4: return take_fine<4, C, CELLS>(m, neg, c, cells);
      default: return take_words<C, CELLS>(m, neg, c, cells);
    }
  }
  template <class C, class CELLS>
  __attribute__((noinline)) bool take_words(unsigned __int128 m, bool neg, C& c, CELLS& cells) const {
    if (!m_small) return false;
    // each prime's exponent in m from m itself, so that the primes' chains of
    // products run side by side; then one quotient by all their powers
    unsigned long t[4];  // (at most 4 primes)
    unsigned __int128 q = m;
    for (size_t i = 0; i < m_words.size(); ++i) {
      const t_wordprime& w = m_words[i];
      t[i] = 0;
      if (w.p == 2) {
        const uint64_t lo = (uint64_t)m;
        t[i] = std::min<unsigned long>(lo ? __builtin_ctzll(lo) : 64 + __builtin_ctzll((uint64_t)(m >> 64)), w.e);
        q >>= t[i];
        continue;
      }
      // m divides by p^k when m / p^k, as m times the inverse of p^k, stays
      // below 2^128 / p^k: p once (most sums that p does not divide stop
      // there), then the exponent a binary digit at a time from the highest
      if (m * w.inv[1] > w.most[1]) continue;
      unsigned long k = 1;
      for (int j = w.top; j >= 0; --j) {
        const unsigned long x = k + (1ul << j);
        if (x < w.pw.size() && m * w.inv[x] <= w.most[x]) k = x;
      }
      t[i] = k;
    }
    unsigned __int128 den = 1;
    for (size_t i = 0; i < m_words.size(); ++i) {
      const t_wordprime& w = m_words[i];
      if (w.p != 2) q *= w.inv[t[i]];  // exact: p^t divides m
      const unsigned long left = w.e - t[i];
      if (!left) continue;
      if (left >= w.pw.size()) return false;
      const unsigned __int128 f = w.pw[left];
      if (bits(den) + bits(f) > 128) return false;
      den *= f;
    }
    cells.set(c, q, den, neg);
    return true;
  }

  // take() when d^e is below 2^128, for its N odd primes. Each prime's
  // exponent k in m in two rounds of tests, each test m times the inverse of
  // a power of p, which p^j divides when the product stays below 2^128 / p^j:
  // the multiples of a stride g first, all at once (g^2 about e), then the
  // g - 1 exponents after the one reached; the primes side by side, and no
  // branch. (Steps on the quotient, halving what is left, chained each test
  // to the one before: a third of the time went in waiting on them.) m and
  // the denominator are then both multiplied by the inverse of the powers
  // divided out (exact: they divide both) and shifted by the power of 2.
  // take_whole with the counts of both rounds of tests fixed when the tests
  // are folded (strides of 2 to 5: exponents 2 to 24), so that the
  // exponents stay in registers through tests written out, with no loop.
  template <int N, class C, class CELLS>
  bool take_fine(unsigned __int128 m, bool neg, C& c, CELLS& cells) const {
    if (m_fold) switch (m_nfine) {
        case 1: return take_whole<N, 1, C, CELLS>(m, neg, c, cells);
        case 2: return take_whole<N, 2, C, CELLS>(m, neg, c, cells);
        case 3: return take_whole<N, 3, C, CELLS>(m, neg, c, cells);
        case 4: return take_whole<N, 4, C, CELLS>(m, neg, c, cells);
      }
    return take_whole<N, -1, C, CELLS>(m, neg, c, cells);
  }
  // (NF: the count of fine tests, or -1 for m_nfine's)
  template <int N, int NF, class C, class CELLS>
  bool take_whole(unsigned __int128 m, bool neg, C& c, CELLS& cells) const {
    unsigned long k[N > 0 ? N : 1], k0[N > 0 ? N : 1];
    const t_step* st = m_w[0].steps.data();
    for (int i = 0; i < N; ++i) k[i] = 0;
    if (m_fold) {
      // (never 0 for m not 0: no piece's factor is 0 modulo p^e; so the
      // tests past e, which divide nothing, stay false)
      static_assert(kFoldBits == 26 && kFoldLimbs == 5, "the pieces below");
      const uint64_t lo = (uint64_t)m, hi = (uint64_t)(m >> 64), mask = (uint64_t(1) << kFoldBits) - 1;
      const uint64_t a[kFoldLimbs] = {lo & mask, (lo >> 26) & mask, ((lo >> 52) | (hi << 12)) & mask,
                                      (hi >> 14) & mask, hi >> 40};
      uint64_t f[N > 0 ? N : 1];
      for (int i = 0; i < N; ++i) {
        f[i] = a[0];
        for (int j = 1; j < kFoldLimbs; ++j) f[i] += a[j] * st[i].fold[j];
      }
      // (the stride's tests as many as the fine ones when those are fixed:
      // a prime's exponent e/g is below its stride g, the tests past it
      // divide nothing)
      const int ncoarse = NF >= 0 ? NF : m_ncoarse;
      for (int t = 0; t < ncoarse; ++t)
        for (int i = 0; i < N; ++i) k[i] += f[i] * st[i].cinv64[t] <= st[i].cmost64[t];
      for (int i = 0; i < N; ++i) k0[i] = k[i] * st[i].g, k[i] = k0[i];
      const int nfine = NF >= 0 ? NF : m_nfine;
      for (int u = 1; u <= nfine; ++u)
        for (int i = 0; i < N; ++i) k[i] += f[i] * st[i].finv64[k0[i] + u] <= st[i].fmost64[k0[i] + u];
    } else {
      for (int t = 0; t < m_ncoarse; ++t)
        for (int i = 0; i < N; ++i) k[i] += m * st[i].cinv[t] <= st[i].cmost[t];
      for (int i = 0; i < N; ++i) k0[i] = k[i] * st[i].g, k[i] = k0[i];
      for (int u = 1; u <= m_nfine; ++u)
        for (int i = 0; i < N; ++i) k[i] += m * st[i].finv[k0[i] + u] <= st[i].fmost[k0[i] + u];
    }
    return finish<N, C, CELLS>(m, neg, k, c, cells);
  }

  // m over d^e with k[i] the exponent of odd prime i in m: the odd primes'
  // powers divided out of both by multiplying by their inverse (exact), and
  // the power of 2 by shifts.
  template <int N, class C, class CELLS>
  bool finish(unsigned __int128 m, bool neg, const unsigned long* k, C& c, CELLS& cells) const {
    unsigned __int128 inv, den;  // of the odd primes' powers in m; the odd denominator left
    const t_whole& W = m_w[0];
    uint32_t at = 0;  // (the primes past the table have stride 0)
    for (int i = 0; i < N; ++i) {
      uint32_t x = (uint32_t)k[i] * W.tstride[i];
      asm("" : "+r"(x));  // (in words: as a vector the sum waited on the exponents' stores)
      at += x;
    }
    inv = W.tab[at].inv, den = W.tab[at].den;
    // (each prime by its own index, not from the table's count: k's
    // exponents indexed by a count read at run time went through the stack)
    for (int i = 0; i < N; ++i)
      if (i >= W.ntab) {
        const unsigned __int128 x = W.steps[i].pinv[k[i]];
        inv *= x, den *= x;
      }
    const uint64_t lo = (uint64_t)m;
    unsigned t = lo ? __builtin_ctzll(lo) : 64 + __builtin_ctzll((uint64_t)(m >> 64));
    t = std::min(t, m_two);
    cells.set(c, (m * inv) >> t, den << (m_two - t), neg);
    return true;
  }

#ifdef ZLK_FRACREDUCE_VECTOR
  static bool vector_cpu() {
    return zlk_cpu_has(t_zlk_cpufeature::avx512f) && zlk_cpu_has(t_zlk_cpufeature::avx512dq) &&
           zlk_cpu_has(t_zlk_cpufeature::avx512vl);
  }
  // take_whole's folded tests with the primes side by side in the lanes of
  // a vector: the fold of m per prime, then per exponent k one product by the
  // inverses of the primes' k-th powers and one comparison, each lane
  // counting the tests that hold (p^j divides the fold for every j up to its
  // exponent), each by the prime's stride in the tables, so that the lanes'
  // sum is the entry. (Flattened: with the cells' making inlined, a
  // product of fractions of 532 terms took 3 % less.)
  template <class C, class CELLS>
  __attribute__((target("avx512f,avx512dq,avx512vl"), flatten, noinline)) bool take_vector(unsigned __int128 m,
                                                                                         bool neg, C& c,
                                                                                         CELLS& cells) const {
    static_assert(kFoldBits == 26 && kFoldLimbs == 5, "the pieces below");
    const t_whole& W = m_w[0];
    const t_vectests& V = W.vec[0];
    const uint64_t lo = (uint64_t)m, hi = (uint64_t)(m >> 64), mask = (uint64_t(1) << kFoldBits) - 1;
    const uint64_t a[kFoldLimbs] = {lo & mask, (lo >> 26) & mask, ((lo >> 52) | (hi << 12)) & mask,
                                    (hi >> 14) & mask, hi >> 40};
    __m256i p[kFoldLimbs];
    for (int j = 1; j < kFoldLimbs; ++j)
      p[j] = _mm256_mullo_epi64(_mm256_set1_epi64x((long long)a[j]), _mm256_load_si256((const __m256i*)V.fold[j]));
    const __m256i f = _mm256_add_epi64(_mm256_add_epi64(_mm256_set1_epi64x((long long)a[0]), p[1]),
                                       _mm256_add_epi64(_mm256_add_epi64(p[2], p[3]), p[4]));
    // two sums, so that the tests do not wait on one chain of additions
    const __m256i stride = _mm256_load_si256((const __m256i*)V.stride);
    __m256i k0 = _mm256_setzero_si256(), k1 = _mm256_setzero_si256();
    int t = 0;
    for (; t + 1 < V.n; t += 2) {
      const __m256i y0 = _mm256_mullo_epi64(f, _mm256_load_si256((const __m256i*)V.inv[t]));
      const __m256i y1 = _mm256_mullo_epi64(f, _mm256_load_si256((const __m256i*)V.inv[t + 1]));
      k0 = _mm256_mask_add_epi64(k0, _mm256_cmple_epu64_mask(y0, _mm256_load_si256((const __m256i*)V.most[t])), k0,
                                 stride);
      k1 = _mm256_mask_add_epi64(k1, _mm256_cmple_epu64_mask(y1, _mm256_load_si256((const __m256i*)V.most[t + 1])), k1,
                                 stride);
    }
    if (t < V.n) {
      const __m256i y0 = _mm256_mullo_epi64(f, _mm256_load_si256((const __m256i*)V.inv[t]));
      k0 = _mm256_mask_add_epi64(k0, _mm256_cmple_epu64_mask(y0, _mm256_load_si256((const __m256i*)V.most[t])), k0,
                                 stride);
    }
    // the entry: the sum across the lanes
    const __m256i e = _mm256_add_epi64(k0, k1);
    __m128i h = _mm_add_epi64(_mm256_castsi256_si128(e), _mm256_extracti128_si256(e, 1));
    h = _mm_add_epi64(h, _mm_unpackhi_epi64(h, h));
    const size_t at = (size_t)_mm_cvtsi128_si64(h);
    const unsigned __int128 inv = W.tab[at].inv, den = W.tab[at].den;
    unsigned u = lo ? __builtin_ctzll(lo) : 64 + __builtin_ctzll(hi);
    u = std::min(u, m_two);
    cells.set(c, (m * inv) >> u, den << (m_two - u), neg);
    return true;
  }
#endif

  // The number n / d^e in normal form (n is not zero).
  __attribute__((noinline)) coef take(const __mpz_struct* n) {
    coef c;
    if (mpz_size(n) <= 2) {
      const mp_limb_t* d = mpz_limbs_read(n);
      const unsigned __int128 m = (unsigned __int128)(mpz_size(n) == 2 ? d[1] : 0) << 64 | d[0];
      if (take(m, mpz_sgn(n) < 0, c, m_cells)) return c;
    }
    if (!m_small) {
      mpz_set(mpq_numref(m_q), n);
      mpz_set(mpq_denref(m_q), m_den);
      mpq_canonicalize(m_q);
      return copy2coef(m_q);
    }
    mpz_set(m_work, n);
    mpz_set_ui(m_rest, 1);
    uint64_t left[4];  // (at most 4 primes)
    for (size_t i = 0; i < m_primes.size(); ++i) left[i] = m_primes[i].e;
    m_strip.strip(m_work, left);
    for (size_t i = 0; i < m_primes.size(); ++i)
      if (left[i]) mpz_mul(m_rest, m_rest, &m_primes[i].pow[left[i]]);
    mpz_swap(mpq_numref(m_q), m_work);
    mpz_swap(mpq_denref(m_q), m_rest);
    c = copy2coef(m_q);
    mpz_swap(mpq_numref(m_q), m_work);
    mpz_swap(mpq_denref(m_q), m_rest);
    return c;
  }

 private:
  struct t_prime {
    unsigned long e = 0;            // its exponent in the denominator
    std::vector<__mpz_struct> pow;  // p^0 .. p^e
  };
  // A prime of the denominator for numerators of two words: its exponent e,
  // its powers p^0, p^1 ... p^k while they stay below 2^128 (k at most e),
  // and (p odd) their inverses modulo 2^128 with the quotients' bounds
  // 2^128 / p^k; top: the greatest j with 2^j below that many powers.
  struct t_wordprime {
    unsigned long p, e;
    std::vector<unsigned __int128> pw, inv, most;
    int top = 0;
    t_wordprime(unsigned long p_, unsigned long e_) : p(p_), e(e_) {
      const unsigned __int128 all = ~(unsigned __int128)0;
      pw.push_back(1);
      while (pw.size() <= e && pw.back() <= all / p) pw.push_back(pw.back() * p);
      if (p == 2) return;
      for (unsigned __int128 x : pw) {
        unsigned __int128 y = x;
        for (int i = 0; i < 7; ++i) y *= 2 - x * y;  // Newton's steps: 3 bits, then twice as many each
        inv.push_back(y);
        most.push_back(all / x);
      }
      while ((2ul << top) < pw.size()) ++top;
    }
  };
  static int bits(unsigned __int128 x) {
    const uint64_t hi = (uint64_t)(x >> 64);
    return hi ? 128 - __builtin_clzll(hi) : (uint64_t)x ? 64 - __builtin_clzll((uint64_t)x) : 0;
  }
  std::vector<t_prime> m_primes;
  t_primestrip m_strip;  // the same primes
  bool m_small;
  std::vector<t_wordprime> m_words;  // the same primes
  // d^e below 2^128 (then m_odd << m_two) and, per odd prime p of d, its
  // exponent e, the tests of take_whole (the stride g; the inverses of p^g,
  // p^2g ... with the quotients' bounds, then those of p^0 .. p^e and past
  // e none that divides), and the inverses of p^0 .. p^e
  static constexpr int kCoarse = 10;
  // m folded in one word that keeps its residue modulo each odd prime's p^e:
  // its five pieces of 26 bits times 2^(26 j) modulo p^e, summed below 2^64
  // when p^e is below 2^36; then each test is one product of words, not of
  // two-word numbers
  static constexpr int kFoldLimbs = 5, kFoldBits = 26;
  static constexpr uint64_t kFoldMost = uint64_t(1) << 36;  // p^e < 2^128 keeps e below 81: strides of 9 at most
  struct t_step {
    unsigned long e, g;
    unsigned __int128 cinv[kCoarse], cmost[kCoarse];
    std::vector<unsigned __int128> finv, fmost;
    std::vector<unsigned __int128> pinv;
    // folded: 2^(26 j) modulo p^e, and the tests' inverses and bounds in one word
    uint64_t fold[kFoldLimbs] = {0};
    uint64_t cinv64[kCoarse] = {0}, cmost64[kCoarse] = {0};
    std::vector<uint64_t> finv64, fmost64;
  };
  bool m_whole = false;
  bool m_vector = false;  // m_whole, its tests in a vector
  bool m_fold = false;
  // The folded tests of step st, of prime w; m_fold cleared when its p^e is too large.
  void fold_tables(t_step& st, const t_wordprime& w) {
    const unsigned __int128 P = w.pw[st.e];
    if (P >= kFoldMost) {
      m_fold = false;
      return;
    }
    const uint64_t pe = (uint64_t)P;
    // 2^(26 j) modulo p^e
    uint64_t r = 1;
    for (int j = 0; j < kFoldLimbs; ++j) {
      st.fold[j] = r;
      r = (uint64_t)(((unsigned __int128)r << kFoldBits) % pe);
    }
    for (int t = 0; t < kCoarse; ++t) {
      const unsigned long k = (t + 1) * st.g;
      const bool in = k <= st.e && t < (int)(st.e / st.g);
      st.cinv64[t] = in ? zlk_oddinverse64((uint64_t)w.pw[k]) : 1;
      st.cmost64[t] = in ? ~0ULL / (uint64_t)w.pw[k] : 0;  // dividing nothing (the folded m is never 0)
    }
    st.finv64.clear(), st.fmost64.clear();
    for (size_t k = 0; k < st.finv.size(); ++k) {
      st.finv64.push_back(k <= st.e ? zlk_oddinverse64((uint64_t)w.pw[k]) : 1);
      st.fmost64.push_back(k <= st.e ? ~0ULL / (uint64_t)w.pw[k] : 0);
    }
  }
  // the tuples of a table: of all the primes for the vector tests; of the
  // first primes, within the first cache, for the tests in words
  static constexpr size_t kTableMost = 4096, kTableFew = 256, kTableMostPrimes = 4;
  // the folded tests side by side: per exponent k (1 up to the greatest),
  // the inverses of the primes' k-th powers and the quotients' bounds, lane i
  // for prime i; the primes' factors of the fold and strides in the tables
  static constexpr int kMostTests = 22;  // the highest folded exponent: 3^22 < 2^36
  struct t_vectests {
    alignas(32) uint64_t inv[kMostTests][4] = {{0}}, most[kMostTests][4] = {{0}};
    alignas(32) uint64_t fold[kFoldLimbs][4] = {{0}};
    alignas(32) uint64_t stride[4] = {0};
    int n = 0;  // exponents tested
  };
  // What take_whole reads, apart (the kernel of a product holds a copy of
  // this on its stack, whose loops ran slower for a larger one): the steps,
  // and per tuple of the odd primes' exponents k (index the sum of k[i]
  // times stride i) the inverse of their powers and m_odd divided by them,
  // and the vectors of tests (one, or none: the tests in words).
  struct t_entry {
    unsigned __int128 inv, den;  // (side by side: one line of the cache for both)
  };
  struct t_whole {
    std::vector<t_step> steps;
    std::vector<t_entry> tab;
    uint32_t tstride[kTableMostPrimes] = {0};
    int ntab = 0;  // the first primes, in the table
    std::vector<t_vectests> vec;
  };
  unsigned m_two = 0;
  unsigned __int128 m_odd = 0;
  std::vector<t_whole> m_w;  // one when m_whole
  int m_ncoarse = 0, m_nfine = 0;
  int m_nwhole = -1;  // m_whole: the odd primes of take_whole (4 at most); else -1
  mpz_t m_den, m_rest, m_work;
  mpq_t m_q;
  t_ratmpcells m_cells;  // of the numbers take(n) makes in words
};
