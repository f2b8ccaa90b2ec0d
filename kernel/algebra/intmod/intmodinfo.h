// The modular-integer setting of a context: the prime of the integers modulo p
// it computes with, as the modulus record of the residue width in use.
#pragma once
#include <cstdint>
#include <gmp.h>
#include "algebra/simodp/modscalar1.h"
#include "algebra/simodp/primeprod.h"
#include "runtime/records/records.h"

class t_cctx;

class t_intmodinfo {
 public:
  t_intmodinfo() : m_typesize(0) { m_modscalar.w32 = t_modscalar1<unsigned int>{}; }

  // Residue width in bytes: 0 before a modulus is set, then 1, 2 or 4 (8 for
  // a 64-bit record, which no script value sets).
  uint64_t gettypesize() const { return m_typesize; }

  template <class T>
  t_modscalar1<T> getmodscalar() const {
    return record<T>();
  }
  template <class T>
  void setmodscalar(const t_modscalar1<T>& s) {
    record<T>() = s;
    m_typesize = sizeof(T);
  }
  template <class T>
  void setprime(T prime) {
    record<T>().setN(prime);
    m_typesize = sizeof(T);
  }
  // The internal form of any int, reduced fully mod p (INT_MIN included);
  // without a modulus every value is 0.
  template <class T>
  T from_ext(int a) const {
    return from_ext<T>(a, record<T>());
  }
  // The internal form of a GMP integer mod p.
  template <class T>
  T from_ext(const __mpz_struct* x) const {
    return from_ext<T>(x, record<T>());
  }
  template <class T>
  static T from_ext(int a, const t_modscalar1<T>& s) {
    const int64_t n = s.getN();
    if (n == 0) return 0;
    int64_t v = (int64_t)a % n;
    if (v < 0) v += n;
    return s.from_ext((T)v);
  }
  template <class T>
  static T from_ext(const __mpz_struct* x, const t_modscalar1<T>& s) {
    if (s.getN() == 0) return 0;
    return s.from_ext(simodp::simodp_mpz_modulo_prime<T>(x, s.getN()));
  }
  template <class T>
  T to_ext(T x) const {
    return record<T>().to_ext(x);
  }

 private:
  template <class T>
  t_modscalar1<T>& record();
  template <class T>
  const t_modscalar1<T>& record() const {
    return const_cast<t_intmodinfo*>(this)->record<T>();
  }

  union {
    t_modscalar1<unsigned char> w8;
    t_modscalar1<unsigned short> w16;
    t_modscalar1<unsigned int> w32;
    t_modscalar1<unsigned long long> w64;
  } m_modscalar;
  uint64_t m_typesize;
};

template <>
inline t_modscalar1<unsigned char>& t_intmodinfo::record<unsigned char>() {
  return m_modscalar.w8;
}
template <>
inline t_modscalar1<unsigned short>& t_intmodinfo::record<unsigned short>() {
  return m_modscalar.w16;
}
template <>
inline t_modscalar1<unsigned int>& t_intmodinfo::record<unsigned int>() {
  return m_modscalar.w32;
}
template <>
inline t_modscalar1<unsigned long long>& t_intmodinfo::record<unsigned long long>() {
  return m_modscalar.w64;
}

// The dense modular polynomial kind of the context's residue width: 62, 57 or
// 60 for 1, 2 or 4 bytes, 61 for 8 (a tag no kind registers); any other width
// (no modulus set) is internal error 1000.
int polrdintmod_getflag(const t_cctx* cctx);
inline constexpr int ZLK_POLRDINTMOD64_KIND = 61;

// Whether n is prime: GMP's next prime above n - 1, else repeated probable-prime
// rounds (50 to 450). 2 is prime, 1 is not; callers check the range first.
bool llisprime(int64_t n);

// A context in mode 7 that never received a modulus has no residues.
inline constexpr int ZLK_ERR_INTMOD_NOMODULUS = 911;
// A GMP integer coefficient as its residue modulo the prime of the calling
// thread's context (a copy, or in place); without a modulus run-time error
// 911 and the zero coefficient.
coef intmodcoef_convertmodenumcopy_intmpcoef(coef z);
void intmodcoef_convertmodenum_intmpcoef(coef* z);
