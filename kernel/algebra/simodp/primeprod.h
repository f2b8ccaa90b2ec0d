// Word-size primes, reduction of GMP integers modulo a prime, signed Chinese
// remaindering and the slot width of the Kronecker products.
#pragma once
#include <gmp.h>
#include <cstdint>
#include "algebra/simodp/upolymodp.h"

namespace simodp {

// The tables, ascending: the 10,000 smallest primes above 2^30 and above
// 2^61, and the 999 odd primes from 3 to 7919. Built on first use.
const unsigned int* s_prime32();
const unsigned long long* s_prime64();
const unsigned short* s_prime1000();
constexpr int simodp_nprime = 10000;
constexpr int simodp_nprime1000 = 999;

// out = table[i] for 0 <= i < count, else 0
template <class T>
inline void simodp_getprimes_ith(T& out, int i, const T* table, int count) {
  out = i >= 0 && i < count ? table[i] : 0;
}
void simodp_getprimes_ith(unsigned int& out, int i);
void simodp_getprimes_ith(unsigned long long& out, int i);

// The shortest prefix of the table whose product is at least the bound: its
// length, and in out a new array (delete[]) of its primes, empty for a bound
// <= 1. A bound beyond the whole table's product gives -1 and null.
template <class T>
int simodp_getprimes_prod(T*& out, const __mpz_struct* bound, const T* table, int count);
int simodp_getprimes_prod(unsigned int*& out, const __mpz_struct* bound);
int simodp_getprimes_prod(unsigned long long*& out, const __mpz_struct* bound);

// The small prime at the cursor, which moves on; 0 past 7919.
unsigned long long getnextprime_ith(unsigned long long& i);

// x mod p in 0..p-1, an ordinary residue
template <class T>
T simodp_mpz_modulo_prime(const __mpz_struct* x, T p);

// The integer of the symmetric range -(M-1)/2 .. (M-1)/2, M the product of
// the n odd distinct primes, with the given ordinary residues.
template <class T>
void simodp_primes_cra_signed(__mpz_struct* result, int n, const T* primes, const T* residues);

// Degrees lo..hi of the polynomial from the GMP coefficients c[0..hi-lo],
// lower degrees 0; the polynomial takes the prime p and has room for hi.
template <class T>
void upolympz_convert_modp(t_upolymodp<T>& poly, const __mpz_struct* c, int lo, int hi, T p);

// Words of T one coefficient takes in a Kronecker product whose coefficients
// are below the bound; w is the width of T. The prime is not used.
template <class T, class U>
int compute_facstride(T p, const __mpz_struct* bound, int w);

}  // namespace simodp
