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

// The largest bit length of the n integers at v, or -1 when one of them needs
// more than 127 bits.
inline int maxbits2(const __mpz_struct* v, int n) {
  mp_limb_t lo = 0, hi = 0;
  for (int i = 0; i < n; ++i) {
    const int s = v[i]._mp_size;
    if (s == 0) continue;
    if (s > 2 || s < -2) return -1;
    lo |= v[i]._mp_d[0];
    if (s == 2 || s == -2) hi |= v[i]._mp_d[1];
  }
  if (hi >> 63) return -1;
  return hi ? 128 - __builtin_clzll(hi) : lo ? 64 - __builtin_clzll(lo) : 0;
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
// Whether they stay inside the signed 192-bit sums of t_sum192.
inline bool fits192(int abits, int bbits, int64_t count) {
  return abits >= 0 && bbits >= 0 && sumbits(abits, bbits, count) <= 190;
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

// The n integers at v (each of at most 127 bits) as 128-bit words.
inline void to_words2(const __mpz_struct* v, int n, __int128* out) {
  for (int i = 0; i < n; ++i) {
    const int s = v[i]._mp_size, a = s < 0 ? -s : s;
    const unsigned __int128 m =
        a == 0 ? 0 : (unsigned __int128)v[i]._mp_d[0] | (a == 2 ? (unsigned __int128)v[i]._mp_d[1] << 64 : 0);
    out[i] = s < 0 ? -(__int128)m : (__int128)m;
  }
}

// A sum of products of numbers of two words in three words, two's complement
// modulo 2^192: exact whatever its partial sums did when the whole sum stays
// below 2^190 in magnitude (fits192), so that the loop has no branch. Each
// product is taken modulo 2^192 too, from the factors sign-extended: three
// products of words in full and three low halves.
struct t_sum192 {
  uint64_t w[3] = {0, 0, 0};
  t_sum192() = default;
  explicit t_sum192(int) {}  // zero, as the other sums are made
  bool operator==(int z) const { return z == 0 && (w[0] | w[1] | w[2]) == 0; }
  void add(__int128 x, __int128 y) {
    const uint64_t xl = (uint64_t)x, xh = (uint64_t)((unsigned __int128)x >> 64), xs = (uint64_t)(x >> 127);
    const uint64_t yl = (uint64_t)y, yh = (uint64_t)((unsigned __int128)y >> 64), ys = (uint64_t)(y >> 127);
    const unsigned __int128 p0 = (unsigned __int128)xl * yl;
    // (the carry out of the middle sum lands past 2^192)
    const unsigned __int128 p1 = (unsigned __int128)xl * yh + (unsigned __int128)xh * yl;
    const uint64_t p2 = xh * yh - (xl & ys) - (yl & xs);
    unsigned __int128 lo = (unsigned __int128)w[0] + (uint64_t)p0;
    w[0] = (uint64_t)lo;
    lo = (lo >> 64) + w[1] + (uint64_t)(p0 >> 64) + (uint64_t)p1;
    w[1] = (uint64_t)lo;
    w[2] += (uint64_t)(lo >> 64) + (uint64_t)(p1 >> 64) + p2;
  }
  bool negative() const { return w[2] >> 63; }
  // Whether the sum fits a signed 128-bit word; then its value.
  bool small(__int128& v) const {
    const uint64_t s = (uint64_t)((int64_t)w[1] >> 63);
    if (w[2] != s) return false;
    v = (__int128)((unsigned __int128)w[1] << 64 | w[0]);
    return true;
  }
};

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
// r += a, a sum of three words.
inline void add192(__mpz_struct* r, const t_sum192& a) {
  __int128 v;
  if (a.small(v)) return add128(r, v);
  const bool neg = a.negative();
  mp_limb_t limbs[3] = {a.w[0], a.w[1], a.w[2]};
  if (neg) {
    // the magnitude: the complement plus one
    unsigned char c = 1;
    for (mp_limb_t& l : limbs) {
      l = ~l + c;
      c = c && l == 0;
    }
  }
  const int n = limbs[2] ? 3 : limbs[1] ? 2 : 1;
  mpz_t t;
  mpz_roinit_n(t, limbs, neg ? -n : n);
  mpz_add(r, r, t);
}
inline void add(__mpz_struct* r, __int128 a) { add128(r, a); }
inline void add(__mpz_struct* r, const t_sum192& a) { add192(r, a); }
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
