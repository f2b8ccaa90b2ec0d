// Modulus record of one word-size prime N for residues of the unsigned type T,
// stored in Montgomery form (x is held as x*R mod N, R = 2^w, w the width of
// T). This thin form carries the record and its conversions until the modular
// arithmetic lands; it computes through 64-bit products instead of the
// word-level reduction.
#pragma once
#include <cstdint>

template <class T>
struct t_modscalar1 {
  typedef T t_integer;
  T N;
  T rinv;   // R^-1 mod N
  T r2;     // R^2 mod N
  T ninv;   // -N^-1 mod R
  T rmodn;  // R mod N: the internal form of 1

  static int p() { return (int)(8 * sizeof(T)); }
  static t_integer zero() { return 0; }

  void setN(T prime) {
    N = prime;
    const uint64_t n = prime;
    if (n == 2) {
      // R = 2^w is no unit modulo 2: residues modulo 2 are held as themselves
      // (R taken as 1), and the multiplication by R^-1 is the identity.
      rmodn = rinv = r2 = ninv = 1;
      return;
    }
    const uint64_t r = ((uint64_t)1 << p()) % n;
    rmodn = (T)r;
    r2 = (T)(r * r % n);
    // inverse of R mod N by the extended Euclid algorithm
    int64_t a = (int64_t)r, b = (int64_t)n, u = 1, v = 0;
    while (b) {
      const int64_t q = a / b;
      int64_t t = a - q * b;
      a = b;
      b = t;
      t = u - q * v;
      u = v;
      v = t;
    }
    rinv = (T)(((u % (int64_t)n) + (int64_t)n) % (int64_t)n);
    // N^-1 mod 2^64 by Newton steps, then negated and cut to the width
    uint64_t inv = 1;
    for (int i = 0; i < 6; ++i) inv *= 2 - n * inv;
    ninv = (T)(0 - inv);
  }
  T getN() const { return N; }
  T getNscalar() const { return N; }
  T getninv() const { return ninv; }
  t_integer one() const { return rmodn; }
  // The ordinary value 0..N-1 of an internal residue.
  T to_ext(T x) const { return (T)((uint64_t)x * rinv % N); }
  // The internal form of any w-bit value.
  T from_ext(T x) const { return (T)((uint64_t)(x % N) * rmodn % N); }
};
