// Number-theoretic transforms modulo primes just below 2^62 (each 1 modulo
// 2^32), for exact products of integer blocks: every number reduced modulo a
// few such primes, the products made modulo each, the sums rebuilt from their
// residues by the Chinese remainder theorem. The transform of length N keeps
// its values below 2p between stages (Harvey's lazy butterflies), twiddles
// multiplied in by Shoup's precomputed quotients; the products of two
// transforms are summed four at a time in 128 bits and brought back by one
// Montgomery reduction, whose factor 2^-64 the inverse transform's scale
// takes out again.
#pragma once
#include <cstddef>
#include <cstdint>
#include <gmp.h>
#include <memory>
#include <vector>

namespace hntt {

// The primes, each above 2^61, and their generators of the multiplicative group.
inline constexpr int kPrimes = 16;
// The longest transform (the primes hold roots of unity of every order up to 2^32).
inline constexpr int kMostLog = 24;

struct t_prime {
  uint64_t p = 0, pinv = 0;   // the prime, -p^-1 mod 2^64
  // by log2 of the length n: n^-1 2^64 mod p and its Shoup quotient
  uint64_t scale[kMostLog + 1] = {}, scalep[kMostLog + 1] = {};
  // twiddles of the stage of half-length h at [h, 2h): w^j for the root w of
  // order 2h, and the inverse roots' powers; each with its Shoup quotient
  std::vector<uint64_t> w, wp, iw, iwp;
  // the tables of transforms of length 2^lg and shorter
  void make(int index, int lg);
};

inline uint64_t mulhi(uint64_t a, uint64_t b) { return (uint64_t)(((unsigned __int128)a * b) >> 64); }
// a*w mod p in [0, 2p), for any a below 2^64; wp the quotient floor(w 2^64 / p).
inline uint64_t mulshoup(uint64_t a, uint64_t w, uint64_t wp, uint64_t p) { return a * w - mulhi(a, wp) * p; }
// t 2^-64 mod p in [0, 2p), for t below p 2^64.
inline uint64_t redc(unsigned __int128 t, uint64_t p, uint64_t pinv) {
  const uint64_t m = (uint64_t)t * pinv;
  return (uint64_t)((t + (unsigned __int128)m * p) >> 64);
}

// In place, a[0..N) with values below 2p: the transform, in bit-reversed
// order, values below p. Its first N/2^k values are the transform of length
// N/2^k of a's first N/2^k values when the others are zero.
void forward(uint64_t* a, int lg, const t_prime& P);
// In place, from the transform's order: the inverse transform times 2^64,
// values below p (the sums of products come in carrying 2^-64).
void inverse(uint64_t* a, int lg, const t_prime& P);

// out[k] += x[k]*y[k] summed over the pairs, 2^-64 times (mod p, below 2p);
// values of x and y below p.
void muladd(uint64_t* out, const uint64_t* const* x, const uint64_t* const* y, int pairs, int64_t n, const t_prime& P);

// The residues of an integer modulo the first primes, rebuilt: the integer
// whose magnitude is at most half the product of the primes.
class t_crt {
 public:
  explicit t_crt(int n);
  ~t_crt();
  t_crt(const t_crt&) = delete;
  t_crt& operator=(const t_crt&) = delete;
  // x from r, one residue (below its prime) per prime
  void value(const uint64_t* r, mpz_t x) const;

 private:
  int count = 0;
  uint64_t p[kPrimes] = {};
  // inv[k]: (p_0 ... p_{k-1})^-1 mod p_k; pm[k][j]: p_j mod p_k; each with
  // its Shoup quotient (the rebuilding takes no division)
  uint64_t inv[kPrimes] = {}, invp[kPrimes] = {};
  uint64_t pm[kPrimes][kPrimes] = {}, pmp[kPrimes][kPrimes] = {};
  mpz_t m, half;  // the product of the primes and its half
};

// The prime of index k.
uint64_t prime(int k);
// The tables of prime k for transforms of length 2^lg and shorter: kept for
// the process up to kKeptLog (they cost a division a twiddle), made for the
// caller past it.
inline constexpr int kKeptLog = 16;
std::shared_ptr<const t_prime> tables(int k, int lg);
// Whether those tables are kept already (tables then makes nothing).
bool tables_kept(int k, int lg);

}  // namespace hntt
