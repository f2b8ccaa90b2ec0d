// Sums of products of GMP integers in machine words: when every factor of a
// block product fits in a signed word and no sum can pass 127 bits, the
// products are added into 128-bit accumulators and each sum is added to its
// GMP result once, instead of one mpz_addmul (with its size tests and carries
// through GMP's general path) per pair of elements. The value is the same
// integer either way.
#pragma once
#include <gmp.h>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace intmp_acc {

// The largest bit length of the n integers at v, or -1 when one of them needs
// more than 63 bits.
inline int maxbits(const __mpz_struct* v, int n) {
  mp_limb_t m = 0;
  for (int i = 0; i < n; ++i) {
    const int s = v[i]._mp_size;
    if (s == 0) continue;
    if (s > 1 || s < -1) return -1;
    m |= v[i]._mp_d[0];
  }
  if (m >> 63) return -1;
  return m ? 64 - __builtin_clzll(m) : 0;
}

// Bits of the bound on count products of factors of abits and bbits bits.
inline int sumbits(int abits, int bbits, int64_t count) {
  int b = abits + bbits;
  for (int64_t c = 1; c < count; c <<= 1) ++b;
  return b;
}
// Whether such sums stay inside a signed 128-bit accumulator; inside a signed
// machine word.
inline bool fits128(int abits, int bbits, int64_t count) {
  return abits >= 0 && bbits >= 0 && sumbits(abits, bbits, count) <= 126;
}
inline bool fits64(int abits, int bbits, int64_t count) {
  return abits >= 0 && bbits >= 0 && sumbits(abits, bbits, count) <= 62;
}
// Whether every product and every partial sum (each bounded by the sum of
// the products' magnitudes) is an integer a double holds exactly: the sums
// may then run in doubles, whose loops the processor runs several at a time.
inline bool fits53(int abits, int bbits, int64_t count) {
  return abits >= 0 && bbits >= 0 && sumbits(abits, bbits, count) <= 53;
}

// The n integers at v (each of at most 63 bits) as machine words.
inline void to_words(const __mpz_struct* v, int n, int64_t* out) {
  for (int i = 0; i < n; ++i) {
    const int s = v[i]._mp_size;
    out[i] = s == 0 ? 0 : s > 0 ? (int64_t)v[i]._mp_d[0] : -(int64_t)v[i]._mp_d[0];
  }
}

// r += a, a a 128-bit sum.
inline void add128(__mpz_struct* r, __int128 a) {
  if (a == 0) return;
  const bool neg = a < 0;
  const unsigned __int128 u = neg ? -(unsigned __int128)a : (unsigned __int128)a;
  mp_limb_t limbs[2] = {(mp_limb_t)u, (mp_limb_t)(u >> 64)};
  const int n = limbs[1] ? 2 : 1;
  mpz_t t;
  mpz_roinit_n(t, limbs, neg ? -n : n);
  mpz_add(r, r, t);
}

// The n integers at v (each of at most 53 bits) as doubles.
inline void to_doubles(const __mpz_struct* v, int n, double* out) {
  for (int i = 0; i < n; ++i) {
    const int s = v[i]._mp_size;
    out[i] = s == 0 ? 0.0 : s > 0 ? (double)v[i]._mp_d[0] : -(double)v[i]._mp_d[0];
  }
}
inline void to_doubles(const int64_t* v, size_t n, double* out) {
  for (size_t i = 0; i < n; ++i) out[i] = (double)v[i];
}

// r += a, a a sum of one word. A result of one word, as most elements of
// small blocks are, is written in its limb (GMP's documented limb access);
// a carry out of the word goes through GMP.
inline void add64(__mpz_struct* r, int64_t a) {
  if (a == 0) return;
  const mp_limb_t m = a > 0 ? (mp_limb_t)a : (mp_limb_t)(-(uint64_t)a);
  const int s = r->_mp_size;
  if (s == 0) {
    mpz_limbs_write(r, 1)[0] = m;
    mpz_limbs_finish(r, a > 0 ? 1 : -1);
    return;
  }
  if (s == 1 || s == -1) {
    mp_limb_t* d = mpz_limbs_modify(r, 1);
    const mp_limb_t x = d[0];
    if ((s > 0) == (a > 0)) {
      if (x + m >= x) {
        d[0] = x + m;
        return;
      }
      mpz_limbs_finish(r, s);  // unchanged: the carry goes through GMP
    } else {
      // opposite signs: the larger magnitude keeps its sign
      d[0] = x >= m ? x - m : m - x;
      mpz_limbs_finish(r, x > m ? s : x == m ? 0 : -s);
      return;
    }
  }
  if (a > 0) mpz_add_ui(r, r, (unsigned long)a);
  else mpz_sub_ui(r, r, (unsigned long)(-(uint64_t)a));
}
inline void add(__mpz_struct* r, __int128 a) { add128(r, a); }
inline void add(__mpz_struct* r, int64_t a) { add64(r, a); }
// a a sum kept exactly in a double
inline void add(__mpz_struct* r, double a) { add64(r, (int64_t)a); }

// Per-thread work arrays, kept from one product to the next so that a product
// of many small blocks allocates nothing.
struct t_work {
  std::vector<int64_t> a, b;
  std::vector<__int128> acc;
  // acc sized n and zeroed; a and b sized na and nb.
  void size(int na, int nb, int64_t n) {
    if ((int64_t)a.size() < na) a.resize((size_t)na);
    if ((int64_t)b.size() < nb) b.resize((size_t)nb);
    if ((int64_t)acc.size() < n) acc.resize((size_t)n);
    memset(static_cast<void*>(acc.data()), 0, (size_t)n * sizeof(__int128));
  }
};
t_work& work();

// The sums of one result block, A per element: on the stack for the small
// blocks of cells under outer variables, else on the heap.
template <class A>
struct t_blocksums {
  static constexpr int kSmall = 64;
  A small[kSmall];
  std::vector<A> big;
  A* p;
  explicit t_blocksums(int size) {
    if (size <= kSmall) {
      std::fill_n(small, size, A(0));
      p = small;
    } else {
      big.assign((size_t)size, A(0));
      p = big.data();
    }
  }
  t_blocksums(const t_blocksums&) = delete;
  t_blocksums& operator=(const t_blocksums&) = delete;
};

}  // namespace intmp_acc
