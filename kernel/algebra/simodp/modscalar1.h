// Modulus record of one word-size prime N for residues of the unsigned type T
// (w = 8, 16, 32 or 64 bits, R = 2^w) and the Montgomery arithmetic on it.
// A residue x is held as x*R mod N. N is odd and below 2^(w-1): every
// correction below looks at the sign bit of a w-bit difference, which is only
// exact while 2N fits in w bits. Nothing is checked: the callers choose the
// width from the prime and reduce what enters.
#pragma once
#include <cstdint>
#include <type_traits>

namespace simodp_detail {
template <class T>
struct t_wide;
template <>
struct t_wide<unsigned char> {
  typedef unsigned short type;
};
template <>
struct t_wide<unsigned short> {
  typedef unsigned int type;
};
template <>
struct t_wide<unsigned int> {
  typedef unsigned long long type;
};
template <>
struct t_wide<unsigned long long> {
  typedef unsigned __int128 type;
};
template <class T>
using wide_t = typename t_wide<T>::type;
template <class T>
constexpr int bits = 8 * (int)sizeof(T);
// N when the top bit of r is set, else 0: no branch on the data
template <class T>
inline T signmask(T r, T N) {
  return (T)(N & (T)(0 - (T)(r >> (bits<T> - 1))));
}
}  // namespace simodp_detail

// hi and lo halves of the double-width product a*b
template <class T>
inline void umulh(T& hi, T& lo, T a, T b) {
  const simodp_detail::wide_t<T> t = (simodp_detail::wide_t<T>)a * b;
  hi = (T)(t >> simodp_detail::bits<T>);
  lo = (T)t;
}
// the whole product in the double-width type and its halves (8 and 16 bits)
template <class T>
  requires(sizeof(T) <= 2)
inline void umulhl(simodp_detail::wide_t<T>& full, T& hi, T& lo, T a, T b) {
  full = (simodp_detail::wide_t<T>)((simodp_detail::wide_t<T>)a * b);
  hi = (T)(full >> simodp_detail::bits<T>);
  lo = (T)full;
}

// (hi*2^w + lo) mod N for hi < N. 8 and 16 bits: restoring long division, so
// that no division wider than the residue is needed.
template <class T>
inline T modull(T hi, T lo, T N) {
  constexpr int w = simodp_detail::bits<T>;
  if constexpr (w <= 16) {
    for (int i = 0; i < w; ++i) {
      hi = (T)((hi << 1) | (lo >> (w - 1)));
      lo = (T)(lo << 1);
      if (hi >= N) {
        hi = (T)(hi - N);
        lo = (T)(lo | 1);
      }
    }
    return hi;
  } else {
    return (T)((((simodp_detail::wide_t<T>)hi << w) | lo) % N);
  }
}

// Montgomery reduction of a*b: a*b/R mod N in 0..N-1, for a*b < N*R.
template <class T>
inline T modmul(T a, T b, T N, T ninv) {
  typedef simodp_detail::wide_t<T> D;
  const D t = (D)a * b;
  const T m = (T)(t * (D)ninv);
  const T s = (T)((t + (D)m * N) >> simodp_detail::bits<T>);
  const T r = (T)(s - N);
  return (T)(r + simodp_detail::signmask(r, N));
}

// Binary extended gcd of a = 2^(w-1) and the odd b: 2a*u - b*v = 1, so u is
// R^-1 mod b and v is -b^-1 mod R.
template <class T>
inline void XbinGCD(T a, T b, T& u, T& v) {
  const T alpha = a, beta = b;
  u = 1;
  v = 0;
  while (a > 0) {
    a = (T)(a >> 1);
    if ((u & 1) == 0) {
      u = (T)(u >> 1);
      v = (T)(v >> 1);
    } else {
      u = (T)(((u ^ beta) >> 1) + (u & beta));
      v = (T)((v >> 1) + alpha);
    }
  }
}

// R^2 mod N without a division wider than 2w bits; the third operand is not
// used.
template <class T>
inline void compute_modr2(T& r2, T N, T) {
  constexpr int w = simodp_detail::bits<T>;
  T d = (T)((T)1 << (w / 2));
  int n = 0;
  while (N < d) {
    d = (T)(d / 2);
    ++n;
  }
  T r = d;
  if ((unsigned long long)N < (1ull << n)) {
    for (int i = 0; i < n; ++i) r = (T)(((simodp_detail::wide_t<T>)r * 2) % N);
  } else if (n > 0) {
    T hi, lo;
    umulh(hi, lo, d, (T)((T)1 << n));
    r = modull(hi, lo, N);
  }
  // r = 2^(w/2) mod N; two squarings give 2^(2w) mod N
  for (int i = 0; i < 2; ++i) {
    T hi, lo;
    umulh(hi, lo, r, r);
    r = modull(hi, lo, N);
  }
  r2 = r;
}

// Sets a residue slot of the generic containers to 0.
template <class T>
  requires std::is_unsigned_v<T>
inline void allocate(T& x) {
  x = 0;
}

template <class T>
struct t_modscalar1;

// x*R^-1 mod N for an internal residue x: its ordinary value
template <class T>
inline T modull_toext(T x, const t_modscalar1<T>& s) {
  const T m = (T)((simodp_detail::wide_t<T>)x * s.ninv);
  T hi, lo;
  umulh(hi, lo, m, s.N);
  const T sum = (T)(x + lo);
  const T d = (T)(hi + (sum < x ? 1 : 0));
  const T r = (T)(d - s.N);
  return (T)(r + simodp_detail::signmask(r, s.N));
}

template <class T>
struct t_modscalar1 {
  typedef T t_integer;
  T N;
  T rinv;   // R^-1 mod N
  T r2;     // R^2 mod N
  T ninv;   // -N^-1 mod R
  T rmodn;  // R mod N: the internal form of 1

  static int p() { return simodp_detail::bits<T>; }
  static t_integer zero() { return 0; }

  void setN(T prime) {
    N = prime;
    XbinGCD((T)((T)1 << (p() - 1)), N, rinv, ninv);
    compute_modr2(r2, N, ninv);
    rmodn = from_ext(1);
  }
  T getN() const { return N; }
  T getNscalar() const { return N; }
  T getninv() const { return ninv; }
  t_integer one() const { return rmodn; }
  // the ordinary value 0..N-1 of an internal residue
  T to_ext(T x) const { return modull_toext(x, *this); }
  // the internal form of any w-bit value
  T from_ext(T x) const { return ::modmul(x, r2, N, ninv); }
};

template <class T>
inline T modadd(T a, T b, t_modscalar1<T> s) {
  const T r = (T)(a + b - s.N);
  return (T)(r + simodp_detail::signmask(r, s.N));
}
template <class T>
inline T modsub(T a, T b, const t_modscalar1<T>& s) {
  const T r = (T)(a - b);
  return (T)(r + simodp_detail::signmask(r, s.N));
}
template <class T>
inline T modnegate(T a, const t_modscalar1<T>& s) {
  return modsub((T)0, a, s);
}
// the internal form of the product of two internal residues
template <class T>
inline T modmul(T a, T b, t_modscalar1<T> s) {
  return modmul(a, b, s.N, s.ninv);
}
// c + a*b/R mod N
template <class T>
  requires(sizeof(T) == 4)
inline T modaddmul(T a, T b, T c, t_modscalar1<T> s) {
  return modadd(c, modmul(a, b, s.N, s.ninv), s);
}

// The inverse of an ordinary residue a (ordinary too), by halving steps: the
// first phase gives a^-1*2^k mod N, the second divides by 2^k. 0 gives N.
template <class T>
inline T modinv(T a, t_modscalar1<T> s) {
  const T N = s.N;
  T u = N, v = a, r = 0, t = 1;
  int k = 0;
  while (v != 0) {
    if ((u & 1) == 0) {
      u = (T)(u >> 1);
      t = (T)(t << 1);
    } else if ((v & 1) == 0) {
      v = (T)(v >> 1);
      r = (T)(r << 1);
    } else if (v < u) {
      u = (T)((u - v) >> 1);
      r = (T)(r + t);
      t = (T)(t << 1);
    } else {
      v = (T)((v - u) >> 1);
      t = (T)(r + t);
      r = (T)(r << 1);
    }
    ++k;
  }
  if (r >= N) r = (T)(r - N);
  T x = (T)(N - r);
  for (int i = 0; i < k; ++i) x = (x & 1) ? (T)((x >> 1) + (N >> 1) + 1) : (T)(x >> 1);
  return x;
}

// a^e, a and the result in internal form
template <class T>
  requires(sizeof(T) <= 4)
inline T modpow1(T a, uint32_t e, t_modscalar1<T> s) {
  if (e == 0) return s.one();
  if (e == 1) return a;
  T base = a;
  T result = (e & 1) ? a : s.one();
  base = modmul(base, base, s);
  e >>= 1;
  while (e != 0) {
    if (e & 1) result = modmul(result, base, s);
    e >>= 1;
    if (e != 0) base = modmul(base, base, s);
  }
  return result;
}
// a^e for an internal a, in ordinary form: the accumulator starts at the plain
// 1, whose product by an internal residue is ordinary
template <class T>
  requires(sizeof(T) == 4)
inline T modpow(T a, uint32_t e, t_modscalar1<T> s) {
  T result = 1, base = a;
  while (e != 0) {
    if (e & 1) result = modmul(result, base, s);
    e >>= 1;
    if (e != 0) base = modmul(base, base, s);
  }
  return result;
}
