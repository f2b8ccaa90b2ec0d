/*
 * Builds ascending tables of primes on first use and carries integer computations over to
 * word-size residues and back. A caller takes enough primes from a table for their product to
 * reach its bound, reduces its GMP integers modulo each prime, and later recombines the residues
 * into one signed integer. The 64-bit table tests candidates one by one, while the other two are
 * sieved. The tables are function-local statics, so the first call pays for the construction and
 * later ones read constant data.
 */
#include "algebra/simodp/primeprod.h"
#include <climits>
#include <algorithm>
#include <cstring>
#include <vector>
#include "numbers/mp/mp.h"

namespace simodp {

namespace {

typedef unsigned __int128 u128;

// Binary powering from the low bit of e: r * a^e mod n stays the same from pass to pass. The
// 128-bit products keep this exact for every 64-bit n.
unsigned long long powmod(unsigned long long a, unsigned long long e, unsigned long long n) {
  unsigned long long r = 1;
  for (a %= n; e; e >>= 1, a = (unsigned long long)((u128)a * a % n))
    if (e & 1) r = (unsigned long long)((u128)r * a % n);
  return r;
}

// Miller-Rabin with a set of bases that decides every n below 2^64.
bool isprime64(unsigned long long n) {
  // Trial division settles these primes themselves and leaves n odd, so n - 1 has at least one
  // factor 2 to strip.
  static const unsigned small[] = {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37};
  for (unsigned p : small)
    if (n % p == 0) return n == p;
  unsigned long long d = n - 1;
  int s = 0;
  while ((d & 1) == 0) d >>= 1, ++s;
  for (unsigned long long a : {2ull, 325ull, 9375ull, 28178ull, 450775ull, 9780504ull, 1795265022ull}) {
    unsigned long long x = powmod(a, d, n);
    // x is 0 when n divides the base: 73 divides 450775, and without this case the prime 73 would
    // be rejected.
    if (x == 0 || x == 1 || x == n - 1) continue;
    bool composite = true;
    // The power r = 0 was tested above, so s - 1 squarings remain; meeting n - 1 means this base
    // does not prove n composite.
    for (int r = 1; r < s && composite; ++r) {
      x = (unsigned long long)((u128)x * x % n);
      composite = x != n - 1;
    }
    if (composite) return false;
  }
  return true;
}

// the count primes that follow start
template <class T>
struct t_primetable {
  T p[simodp_nprime];
  explicit t_primetable(unsigned long long start) {
    unsigned long long n = start + 1;
    for (int i = 0; i < simodp_nprime; ++n)
      if (isprime64(n)) p[i++] = (T)n;
  }
};

// The primes above 2^30 by sieving windows of odd numbers with the primes
// below 2^16 (every composite below 2^32 has such a factor): a thousand times
// faster than testing each candidate, which the first determinant waited for.
// The sieves are walked through plain pointers: in the unoptimised checked
// build a call to the vector's operator[] for each of the millions of marks
// was a twentieth of every session that makes the table.
struct t_prime32table {
  unsigned int p[simodp_nprime];
  t_prime32table() {
    constexpr unsigned kSmall = 1u << 16;
    std::vector<char> composite_store(kSmall, 0);
    char* const composite = composite_store.data();
    std::vector<unsigned> small;
    for (unsigned n = 3; n < kSmall; n += 2) {
      if (composite[n]) continue;
      small.push_back(n);
      // n * n is at most 65535^2, which still fits in 32 bits. Only odd multiples are marked,
      // since even entries are never read.
      for (unsigned m = n * n; m < kSmall; m += 2 * n) composite[m] = 1;
    }
    // window k holds the odd numbers lo + 2k
    constexpr size_t kWindow = 1u << 17;
    std::vector<char> hit_store(kWindow);
    char* const hit = hit_store.data();
    const unsigned* const q_first = small.data();
    const unsigned* const q_end = q_first + small.size();
    int i = 0;
    for (unsigned long long lo = (1ull << 30) + 1; i < simodp_nprime; lo += 2 * kWindow) {
      memset(hit, 0, kWindow);
      for (const unsigned* at = q_first; at != q_end; ++at) {
        const unsigned q = *at;
        // First odd multiple of q from lo on. For q = 3 and lo = 2^30 + 1 the rounding gives lo +
        // 1, which is even, so m becomes lo + 4 and index 2 is marked. Every q is below lo, so no
        // prime marks itself.
        unsigned long long m = (lo + q - 1) / q * q;
        if (m % 2 == 0) m += q;
        for (; m < lo + 2 * kWindow; m += 2 * q) hit[(m - lo) / 2] = 1;
      }
      for (size_t k = 0; k < kWindow && i < simodp_nprime; ++k)
        if (!hit[k]) p[i++] = (unsigned int)(lo + 2 * k);
    }
  }
};

// The limit 7919 and the array length belong together: k is not checked against the length, so
// changing one requires changing the other.
struct t_smallprimes {
  unsigned short p[simodp_nprime1000];
  t_smallprimes() {
    bool composite[7920] = {};
    int k = 0;
    for (int n = 2; n <= 7919; ++n) {
      if (composite[n]) continue;
      if (n > 2) p[k++] = (unsigned short)n;
      for (int m = 2 * n; m <= 7919; m += n) composite[m] = true;
    }
  }
};

}  // namespace

const unsigned int* s_prime32() {
  static const t_prime32table t;
  return t.p;
}
const unsigned long long* s_prime64() {
  static const t_primetable<unsigned long long> t(1ull << 61);
  return t.p;
}
const unsigned short* s_prime1000() {
  static const t_smallprimes t;
  return t.p;
}

void simodp_getprimes_ith(unsigned int& out, int i) { simodp_getprimes_ith(out, i, s_prime32(), simodp_nprime); }
void simodp_getprimes_ith(unsigned long long& out, int i) {
  simodp_getprimes_ith(out, i, s_prime64(), simodp_nprime);
}

template <class T>
int simodp_getprimes_prod(T*& out, const __mpz_struct* bound, const T* table, int count) {
  out = nullptr;
  mpz_t prod;
  mpz_init_set_ui(prod, 1);
  int n = 0;
  while (mpz_cmp(prod, bound) < 0) {
    // Tested before table[n] is read; out is still null on this exit.
    if (n == count) {
      // the table is too short: the caller reports it
      mpz_clear(prod);
      return -1;
    }
    static_assert(sizeof(T) <= sizeof(unsigned long), "a prime is one GMP limb");
    mpz_mul_ui(prod, prod, (unsigned long)table[n]);
    ++n;
  }
  mpz_clear(prod);
  out = zlk_new_array<T>((size_t)n);
  memcpy(out, table, sizeof(T) * (size_t)n);
  return n;
}
template int simodp_getprimes_prod(unsigned int*&, const __mpz_struct*, const unsigned int*, int);
template int simodp_getprimes_prod(unsigned long long*&, const __mpz_struct*, const unsigned long long*, int);

int simodp_getprimes_prod(unsigned int*& out, const __mpz_struct* bound) {
  return simodp_getprimes_prod(out, bound, s_prime32(), simodp_nprime);
}
int simodp_getprimes_prod(unsigned long long*& out, const __mpz_struct* bound) {
  return simodp_getprimes_prod(out, bound, s_prime64(), simodp_nprime);
}

unsigned long long getnextprime_ith(unsigned long long& i) {
  // The cursor stops at the end: index 998 yields 7919, and from 999 on each call returns 0
  // without moving it.
  if (i > (unsigned long long)(simodp_nprime1000 - 1)) return 0;
  return s_prime1000()[i++];
}

template <class T>
T simodp_mpz_modulo_prime(const __mpz_struct* x, T p) {
  if (mpz_sgn(x) >= 0 && mpz_cmp_ui(x, p) < 0) return (T)mpz_get_ui(x);
  // Floor division keeps the remainder non-negative for negative x: -1 modulo 7 gives 6.
  return (T)mpz_fdiv_ui(x, p);
}
template unsigned char simodp_mpz_modulo_prime(const __mpz_struct*, unsigned char);
template unsigned short simodp_mpz_modulo_prime(const __mpz_struct*, unsigned short);
template unsigned int simodp_mpz_modulo_prime(const __mpz_struct*, unsigned int);

// Sums Mj * f over the primes, where Mj = M / p and f = residue * Mj^-1 mod p. Primes 3, 5 with
// residues 2, 4 give 5*1 + 3*3 = 14, which exceeds half = 7 and becomes 14 - 15 = -1.
template <class T>
void simodp_primes_cra_signed(__mpz_struct* result, int n, const T* primes, const T* residues) {
  // integers of the scope: one refused (error 436) leaves nothing behind
  t_ztmp M, Mj, g, s, half, pj;
  mpz_set_ui(M.v, 1);
  for (int j = 0; j < n; ++j) mpz_mul_ui(M.v, M.v, primes[j]);
  mpz_set_ui(result, 0);
  for (int j = 0; j < n; ++j) {
    if (residues[j] == 0) continue;
    mpz_divexact_ui(Mj.v, M.v, primes[j]);
    mpz_set_ui(pj.v, primes[j]);
    mpz_gcdext(g.v, s.v, nullptr, Mj.v, pj.v);
    mpz_mul_ui(s.v, s.v, residues[j]);
    // The cofactor s may be negative; the floor remainder brings f into 0..p-1.
    const unsigned long f = mpz_fdiv_ui(s.v, primes[j]);
    mpz_addmul_ui(result, Mj.v, f);
  }
  if (mpz_sgn(result) != 0) {
    // The sum can reach nearly n * M, so it is reduced before the comparison with half.
    mpz_mod(result, result, M.v);
    mpz_fdiv_q_2exp(half.v, M.v, 1);
    if (mpz_cmp(result, half.v) > 0) mpz_sub(result, result, M.v);
  }
}
template void simodp_primes_cra_signed(__mpz_struct*, int, const unsigned char*, const unsigned char*);
template void simodp_primes_cra_signed(__mpz_struct*, int, const unsigned short*, const unsigned short*);
template void simodp_primes_cra_signed(__mpz_struct*, int, const unsigned int*, const unsigned int*);

template <class T>
void upolympz_convert_modp(t_upolymodp<T>& poly, const __mpz_struct* c, int lo, int hi, T p) {
  // The modulus must come first, because set_from_ext converts with it. The degree is left as it
  // was.
  poly.setmodp(p);
  for (int d = 0; d < lo; ++d) poly.set(d, 0);
  for (int d = lo; d <= hi; ++d) poly.set_from_ext(d, simodp_mpz_modulo_prime<T>(c + (d - lo), p));
}
template void upolympz_convert_modp(t_upolymodp<unsigned int>&, const __mpz_struct*, int, int, unsigned int);
template void upolympz_convert_modp(t_upolymodp<unsigned short>&, const __mpz_struct*, int, int, unsigned short);

template <class T, class U>
int compute_facstride(T, const __mpz_struct* bound, int w) {
  // the smallest i >= 1 with 2^i >= bound
  int i = 1;
  if (mpz_cmp_ui(bound, 2) > 0) {
    mpz_t b1;
    mpz_init(b1);
    mpz_sub_ui(b1, bound, 1);
    const size_t bits = mpz_sizeinbase(b1, 2);
    mpz_clear(b1);
    i = bits > (size_t)INT_MAX ? INT_MAX : (int)bits;
  }
  if (i <= w) return 1;
  const int b = (i + w - 1) / w;
  // Two words of T make exactly one U here, so no rounding to 64 bits is needed: 20 bits with w =
  // 16 take 2 words.
  if (b <= 2 && sizeof(U) == 2 * sizeof(T)) return b;
  // Otherwise the slot fills whole 64-bit limbs: 70 bits with w = 32 round up to 128, hence 4
  // words rather than 3.
  return (int)(((i + 63LL) / 64 * 64) / w);
}
template int compute_facstride<unsigned int, unsigned long long>(unsigned int, const __mpz_struct*, int);
template int compute_facstride<unsigned short, unsigned int>(unsigned short, const __mpz_struct*, int);
template int compute_facstride<unsigned long long, unsigned long long>(unsigned long long, const __mpz_struct*,
                                                                       int);

}  // namespace simodp
