// The modular-integer setting of a context: the prime of the integers modulo p
// it computes with, as the modulus record of the residue width in use.
#pragma once
#include <cstdint>
#include "algebra/simodp/modscalar1.h"

class t_cctx;

class t_intmodinfo {
 public:
  t_intmodinfo() : m_typesize(0) { m_modscalar.w32 = t_modscalar1<unsigned int>{}; }

  // Residue width in bytes: 0 before a modulus is set, then 1, 2 or 4.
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
  // The internal form of a small integer; a negative one is raised by p once.
  template <class T>
  T from_ext(int a) const {
    const t_modscalar1<T>& s = record<T>();
    if (a < 0) a += (int)s.getN();
    return s.from_ext((T)a);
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

// The dense modular polynomial kind of the context's residue width: 62, 57 or
// 60 for 1, 2 or 4 bytes; any other width (no modulus set) is internal error
// 1000.
int polrdintmod_getflag(const t_cctx* cctx);
