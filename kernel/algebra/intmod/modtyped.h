// Typed members of the residues modulo a word-size prime (8, 16 and 32 bits)
// for the number templates (the dense residue polynomials among them, whose
// source includes this header before any polynomial template): sum,
// difference, product, negation, power and multiply-accumulate modulo the
// calling thread's prime of that width, copies, and the lift of a residue to a GMP
// integer in the range residues print in. Residues are held in the internal
// form of the modulus record; sums of internal forms are internal forms.
#pragma once
#include <cstdint>
#include <gmp.h>
#include "algebra/intmod/intmodinfo.h"
#include "algebra/simodp/modscalar1.h"
#include "runtime/objects/objects.h"

// The modulus record of ctx's setting (the calling thread's context when ctx
// is null) for the width of T: a record without a prime before a modulus is
// set.
template <class T>
inline t_modscalar1<T> zlk_modscalar(const t_cctx* ctx = nullptr) {
  const t_cctx* c = ctx ? ctx : t_cctx::getLocalCctx();
  const t_intmodinfo* info = c ? c->cgetIntModInfo() : nullptr;
  return info ? info->getmodscalar<T>() : t_modscalar1<T>{};
}

#define ZLK_RESIDUE_OPS(T)                                                                       \
  inline void add(T& r, const T& a, const T& b) { r = modadd(a, b, zlk_modscalar<T>()); }        \
  inline void sub(T& r, const T& a, const T& b) { r = modsub(a, b, zlk_modscalar<T>()); }        \
  inline void mul(T& r, const T& a, const T& b) { r = modmul(a, b, zlk_modscalar<T>()); }        \
  inline void neg(T& r, const T& a) { r = modnegate(a, zlk_modscalar<T>()); }                    \
  inline void polr_powelem(T& x, unsigned n) { x = modpow1(x, n, zlk_modscalar<T>()); }          \
  inline void polr_copyelem(T& d, const T& s) { d = s; }                                         \
  inline void move_or_copy(T& d, const T& s, bool) { d = s; }                                    \
  inline void fminc(T& r, const T& a, const T& b) {                                              \
    const t_modscalar1<T> s = zlk_modscalar<T>();                                                 \
    r = modadd(r, modmul(a, b, s), s);                                                            \
  }                                                                                              \
  inline void zlk_abs(T& r, const T& a) { r = a; }                                               \
  inline bool cmpeq(const T& a, const T& b) { return a == b; }                                   \
  inline bool cmpeq0(const T& a) { return a == 0; }
ZLK_RESIDUE_OPS(unsigned char)
ZLK_RESIDUE_OPS(unsigned short)
ZLK_RESIDUE_OPS(unsigned int)
#undef ZLK_RESIDUE_OPS

// r is the plain value v in [0, N) when v <= N/2, else v - N: -k .. k for
// N = 2k + 1.
template <class T>
inline void convert(__mpz_struct* r, const T& x, const t_modscalar1<T>& s) {
  const int64_t v = s.to_ext(x), n = s.getN();
  mpz_set_si(r, v <= (n >> 1) ? v : v - n);
}
