#include "blocks/homog/hntt.h"
#include <cstddef>
#include <mutex>

namespace hntt {
namespace {

struct t_entry {
  uint64_t p, g;
};
// c 2^32 + 1 below 2^62, each with a generator of its multiplicative group
constexpr t_entry kTable[kPrimes] = {
    {0x3fffffee00000001ull, 3}, {0x3fffffb400000001ull, 19}, {0x3fffffa000000001ull, 3},
    {0x3fffff5d00000001ull, 5}, {0x3fffff4900000001ull, 3},  {0x3fffff4600000001ull, 3},
    {0x3fffff3000000001ull, 5}, {0x3fffff2800000001ull, 3},  {0x3fffff1c00000001ull, 3},
    {0x3fffff1800000001ull, 5}, {0x3ffffed600000001ull, 7},  {0x3ffffecb00000001ull, 3},
    {0x3ffffec700000001ull, 5}, {0x3ffffeb800000001ull, 5},  {0x3ffffeb300000001ull, 3},
    {0x3ffffe6a00000001ull, 7}};

uint64_t mulmod(uint64_t a, uint64_t b, uint64_t p) { return (uint64_t)((unsigned __int128)a * b % p); }
uint64_t powmod(uint64_t a, uint64_t e, uint64_t p) {
  uint64_t r = 1;
  for (a %= p; e; e >>= 1, a = mulmod(a, a, p))
    if (e & 1) r = mulmod(r, a, p);
  return r;
}
uint64_t quotient(uint64_t w, uint64_t p) { return (uint64_t)(((unsigned __int128)w << 64) / p); }
// The same quotients for many w below one p, by a reciprocal of p made once
// (Moller and Granlund's division of two words by one, p normalised): the
// tables of a length take no 128-bit division a twiddle, which made the
// first product of a process wait milliseconds for them.
struct t_quotients {
  int s;
  uint64_t d, v;
  explicit t_quotients(uint64_t p)
      : s(__builtin_clzll(p)), d(p << s), v((uint64_t)(~(unsigned __int128)0 / d)) {}
  uint64_t of(uint64_t w) const {
    // (w 2^s) 2^64 over d: below 2^64, as w is below p
    const uint64_t u1 = w << s;
    const unsigned __int128 q = (unsigned __int128)v * u1 + ((unsigned __int128)(u1 + 1) << 64);
    uint64_t q1 = (uint64_t)(q >> 64), r = 0 - q1 * d;
    if (r > (uint64_t)q) --q1, r += d;
    if (r >= d) ++q1;
    return q1;
  }
};
// x - m when x >= m, for x below 2m, through a mask (a branch on the
// values would be mispredicted half the time)
inline uint64_t below2p(uint64_t x, uint64_t m) {
  return x - (m & (uint64_t)-(int64_t)(x >= m));
}

}  // namespace

uint64_t prime(int k) { return kTable[k].p; }

namespace {
std::mutex g_keptlock;
std::shared_ptr<const t_prime> g_kept[kPrimes][kKeptLog + 1];
}  // namespace

std::shared_ptr<const t_prime> tables(int k, int lg) {
  auto make = [k, lg] {
    auto t = std::make_shared<t_prime>();
    t->make(k, lg);
    return std::shared_ptr<const t_prime>(std::move(t));
  };
  if (lg > kKeptLog) return make();
  {
    std::lock_guard<std::mutex> hold(g_keptlock);
    if (g_kept[k][lg]) return g_kept[k][lg];
  }
  // made outside the lock, so that the tables of several primes are made at
  // once (a thread that made them too late uses the first ones kept)
  std::shared_ptr<const t_prime> t = make();
  std::lock_guard<std::mutex> hold(g_keptlock);
  if (!g_kept[k][lg]) g_kept[k][lg] = std::move(t);
  return g_kept[k][lg];
}

bool tables_kept(int k, int lg) {
  if (lg > kKeptLog) return false;
  std::lock_guard<std::mutex> hold(g_keptlock);
  return g_kept[k][lg] != nullptr;
}

void t_prime::make(int index, int lg) {
  p = kTable[index].p;
  const uint64_t g = kTable[index].g;
  uint64_t inv = 1;  // p^-1 mod 2^64 by Newton's steps
  for (int i = 0; i < 7; ++i) inv *= 2 - p * inv;
  pinv = -inv;
  const int64_t n = int64_t(1) << lg;
  w.assign((std::size_t)n, 0), wp.assign((std::size_t)n, 0), iw.assign((std::size_t)n, 0), iwp.assign((std::size_t)n, 0);
  const t_quotients Q(p);
  // The longest stage's powers alone are computed, a quarter of the work of
  // every stage's own, which the first product of a process waits for: a
  // shorter stage's twiddles are every (n / 2h)-th of them; and as the root
  // r has order n, r^-j = p - r^(n/2 - j), whose quotient is the complement
  // of that of r^(n/2 - j) (w 2^64 / p is never a whole number).
  if (n >= 2) {
    const int64_t half = n / 2;
    const uint64_t r = powmod(g, (p - 1) >> lg, p), rp = Q.of(r);
    uint64_t x = 1;
    for (int64_t j = 0; j < half; ++j) {
      w[(std::size_t)(half + j)] = x, wp[(std::size_t)(half + j)] = Q.of(x);
      x = below2p(mulshoup(x, r, rp, p), p);
    }
    iw[(std::size_t)half] = 1, iwp[(std::size_t)half] = wp[(std::size_t)half];
    for (int64_t j = 1; j < half; ++j) {
      iw[(std::size_t)(half + j)] = p - w[(std::size_t)(n - j)];
      iwp[(std::size_t)(half + j)] = ~wp[(std::size_t)(n - j)];
    }
    for (int64_t h = half / 2, step = 2; h >= 1; h >>= 1, step <<= 1)
      for (int64_t j = 0; j < h; ++j) {
        const std::size_t from = (std::size_t)(half + j * step), to = (std::size_t)(h + j);
        w[to] = w[from], wp[to] = wp[from], iw[to] = iw[from], iwp[to] = iwp[from];
      }
  }
  // n^-1 2^64 = 2^(64 - log2 n) mod p: below p from 2^61 down, p above 2^61
  for (int k = kMostLog; k >= 0; --k) {
    scale[k] = k >= 3 ? uint64_t(1) << (64 - k) : mulmod(scale[k + 1], 2, p);
    scalep[k] = Q.of(scale[k]);
  }
}

void forward(uint64_t* a, int lg, const t_prime& P) {
  const int64_t n = int64_t(1) << lg;
  const uint64_t p = P.p, p2 = 2 * p;
  for (int64_t h = n / 2; h >= 1; h >>= 1) {
    const uint64_t* w = P.w.data() + h;
    const uint64_t* wp = P.wp.data() + h;
    for (int64_t s = 0; s < n; s += 2 * h) {
      uint64_t* x = a + s;
      uint64_t* y = a + s + h;
      for (int64_t j = 0; j < h; ++j) {
        const uint64_t u = x[j], v = y[j];
        x[j] = below2p(u + v, p2);
        y[j] = mulshoup(u - v + p2, w[j], wp[j], p);
      }
    }
  }
  for (int64_t k = 0; k < n; ++k) a[k] = below2p(a[k], p);
}

void inverse(uint64_t* a, int lg, const t_prime& P) {
  const int64_t n = int64_t(1) << lg;
  const uint64_t p = P.p, p2 = 2 * p;
  for (int64_t h = 1; h < n; h <<= 1) {
    const uint64_t* w = P.iw.data() + h;
    const uint64_t* wp = P.iwp.data() + h;
    for (int64_t s = 0; s < n; s += 2 * h) {
      uint64_t* x = a + s;
      uint64_t* y = a + s + h;
      for (int64_t j = 0; j < h; ++j) {
        const uint64_t u = x[j], v = mulshoup(y[j], w[j], wp[j], p);
        x[j] = below2p(u + v, p2);
        y[j] = below2p(u - v + p2, p2);
      }
    }
  }
  for (int64_t k = 0; k < n; ++k) {
    const uint64_t v = mulshoup(a[k], P.scale[lg], P.scalep[lg], p);
    a[k] = v >= p ? v - p : v;
  }
}

void muladd(uint64_t* out, const uint64_t* const* x, const uint64_t* const* y, int pairs, int64_t n,
            const t_prime& P) {
  const uint64_t p = P.p, pinv = P.pinv, p2 = 2 * p;
  // four products below p^2 each stay below p 2^64, as the reduction asks
  int k = 0;
  for (; k + 4 <= pairs; k += 4) {
    const uint64_t *x0 = x[k], *x1 = x[k + 1], *x2 = x[k + 2], *x3 = x[k + 3];
    const uint64_t *y0 = y[k], *y1 = y[k + 1], *y2 = y[k + 2], *y3 = y[k + 3];
    for (int64_t i = 0; i < n; ++i) {
      const unsigned __int128 t = (unsigned __int128)x0[i] * y0[i] + (unsigned __int128)x1[i] * y1[i] +
                                  (unsigned __int128)x2[i] * y2[i] + (unsigned __int128)x3[i] * y3[i];
      out[i] = below2p(out[i] + redc(t, p, pinv), p2);
    }
  }
  for (; k < pairs; ++k) {
    const uint64_t *x0 = x[k], *y0 = y[k];
    for (int64_t i = 0; i < n; ++i) out[i] = below2p(out[i] + redc((unsigned __int128)x0[i] * y0[i], p, pinv), p2);
  }
}

t_crt::t_crt(int n) : count(n) {
  mpz_init(m);
  mpz_init(half);
  try {
    mpz_set_ui(m, 1);
    for (int k = 0; k < n; ++k) {
      p[k] = kTable[k].p;
      mpz_mul_ui(m, m, (unsigned long)p[k]);
    }
    mpz_fdiv_q_2exp(half, m, 1);
  } catch (...) {
    // memory refused (error 436): no destructor runs for a half-made one
    mpz_clear(m);
    mpz_clear(half);
    throw;
  }
  for (int k = 0; k < n; ++k) {
    uint64_t q = 1;
    for (int j = 0; j < k; ++j) {
      pm[k][j] = p[j] % p[k];
      pmp[k][j] = quotient(pm[k][j], p[k]);
      q = mulmod(q, pm[k][j], p[k]);
    }
    inv[k] = powmod(q, p[k] - 2, p[k]);
    invp[k] = quotient(inv[k], p[k]);
  }
}

t_crt::~t_crt() {
  mpz_clear(m);
  mpz_clear(half);
}

void t_crt::value(const uint64_t* r, mpz_t x) const {
  // x = v_0 + p_0 (v_1 + p_1 (v_2 + ...)), v_k from x mod p_k (Garner)
  uint64_t v[kPrimes];
  // (the primes lie within 2^41 of each other above 2^61: a value below one
  // is below twice any other)
  for (int k = 0; k < count; ++k) {
    const uint64_t q = p[k];
    uint64_t t = 0;  // v_0 + p_0 (v_1 + ... p_{k-2} v_{k-1}) mod q
    for (int j = k - 1; j >= 0; --j) {
      t = below2p(mulshoup(t, pm[k][j], pmp[k][j], q), q);
      t = below2p(t + below2p(v[j], q), q);
    }
    const uint64_t d = r[k] >= t ? r[k] - t : r[k] + q - t;
    v[k] = below2p(mulshoup(d, inv[k], invp[k], q), q);
  }
  mpz_set_ui(x, (unsigned long)v[count - 1]);
  for (int k = count - 2; k >= 0; --k) {
    mpz_mul_ui(x, x, (unsigned long)p[k]);
    mpz_add_ui(x, x, (unsigned long)v[k]);
  }
  if (mpz_cmp(x, half) > 0) mpz_sub(x, x, m);
}

}  // namespace hntt
