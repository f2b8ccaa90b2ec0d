// Read-only questions about the stored elements of one block: are two blocks
// equal element by element, how many elements are non-zero, is any element
// non-zero and does a complex block still need its imaginary parts, which
// element has the largest magnitude. One instance per element pointer type P
// (blocks/core/hcoef_storage.h); none reads the positions, so each serves every
// compaction and exponent width.
#pragma once
#include <cmath>
#include <cstdint>
#include <type_traits>
#include "blocks/core/hcoef_storage.h"
#include "coef/coefvtable.h"
#include "numbers/complex/complex.h"
#include "numbers/intervals/intervals.h"
#include "numbers/mp/mp.h"
#include "numbers/common/common.h"
#include "numbers/machine/machine.h"

namespace hcoef_query {

// Exact equality of two elements: a NaN equals nothing, -0 equals +0, machine
// rationals compare across their exact and double forms.
inline bool same(const ratovf& a, const ratovf& b) {
  if (ratovf_isdbl(a) || ratovf_isdbl(b)) return ratovf2dbl(a) == ratovf2dbl(b);
  return (__int128)a.num * b.den == (__int128)b.num * a.den;
}
inline bool same(const double& a, const double& b) { return a == b; }
inline bool same(const complexe& a, const complexe& b) { return a.re == b.re && a.im == b.im; }
inline bool same(const zquad& a, const zquad& b) { return a.re == b.re && a.im == b.im; }
inline bool same(const zratovf& a, const zratovf& b) {
  if (zratovf_iszdbl(a) || zratovf_iszdbl(b)) return same(zratovf2zdbl(a), zratovf2zdbl(b));
  return same(a.re, b.re) && same(a.im, b.im);
}
template <class I>
  requires std::is_same_v<I, t_dbiasinterval> || std::is_same_v<I, t_ldbiasinterval>
inline bool same(const I& a, const I& b) {
  return a.inf == b.inf && a.sup == b.sup;
}
inline bool same(const t_dcbiasinterval& a, const t_dcbiasinterval& b) { return same(a.re, b.re) && same(a.im, b.im); }
inline bool same(const t_ldcbiasinterval& a, const t_ldcbiasinterval& b) {
  return same(a.re, b.re) && same(a.im, b.im);
}
inline bool same(const __mpz_struct (&a)[1], const __mpz_struct (&b)[1]) { return mpz_cmp(a, b) == 0; }
inline bool same(const __mpq_struct (&a)[1], const __mpq_struct (&b)[1]) { return mpq_equal(a, b) != 0; }
inline bool same(const __mpfr_struct (&a)[1], const __mpfr_struct (&b)[1]) { return mpfr_equal_p(a, b) != 0; }
inline bool same(const __mpc_struct (&a)[1], const __mpc_struct (&b)[1]) {
  return mpfr_equal_p(mpc_realref(a), mpc_realref(b)) && mpfr_equal_p(mpc_imagref(a), mpc_imagref(b));
}
inline bool same(const t_zintmp& a, const t_zintmp& b) { return cmpeq(a, b); }
inline bool same(const t_zratmp& a, const t_zratmp& b) { return cmpeq(a, b); }
// Residues are exact.
template <class T>
  requires std::is_unsigned_v<T>
inline bool same(const T& a, const T& b) {
  return a == b;
}

// The imaginary part of a complex element is exactly zero.
inline bool imag0(const complexe& z) { return z.im == 0.0; }
inline bool imag0(const zquad& z) { return z.im == 0.0; }
inline bool imag0(const zratovf& z) { return zratovf_iszdbl(z) ? zratovf_getzdbl(z).im == 0.0 : z.im.num == 0; }
inline bool imag0(const t_dcbiasinterval& z) { return zlk_iszero(z.im); }
inline bool imag0(const t_ldcbiasinterval& z) { return zlk_iszero(z.im); }
inline bool imag0(const __mpc_struct (&z)[1]) { return mpfr_zero_p(mpc_imagref(z)) != 0; }
inline bool imag0(const t_zintmp& z) { return mpz_sgn(z.im) == 0; }
inline bool imag0(const t_zratmp& z) { return mpq_sgn(z.im) == 0; }

// The magnitude of an element in the value type of its real kind (the absolute
// value of a real element, re·re + im·im of a complex one) and the strict order
// on magnitudes: a NaN is never greater, an interval only when certainly so.
template <class E>
struct t_mag;
struct t_mag_dbl {
  using type = double;
  static void make(double& m) { m = 0; }
  static void drop(double&) {}
  static bool gt(const double& a, const double& b) { return a > b; }
  static void set(double& d, const double& s) { d = s; }
};
template <>
struct t_mag<double> : t_mag_dbl {
  static void of(double& m, const double& e) { m = std::fabs(e); }
};
template <>
struct t_mag<complexe> : t_mag_dbl {
  static void of(double& m, const complexe& e) { norm2(m, e); }
};
template <>
struct t_mag<zquad> : t_mag_dbl {
  static void of(double& m, const zquad& e) { norm2(m, e); }
};
struct t_mag_rat {
  using type = ratovf;
  static void make(ratovf& m) { m = ratovf{0, 1}; }
  static void drop(ratovf&) {}
  static bool gt(const ratovf& a, const ratovf& b) {
    if (ratovf_isdbl(a) || ratovf_isdbl(b)) return ratovf2dbl(a) > ratovf2dbl(b);
    return (__int128)a.num * b.den > (__int128)b.num * a.den;
  }
  static void set(ratovf& d, const ratovf& s) { d = s; }
};
template <>
struct t_mag<ratovf> : t_mag_rat {
  static void of(ratovf& m, const ratovf& e) { zlk_abs(m, e); }
};
template <>
struct t_mag<zratovf> : t_mag_rat {
  // in overflow-checked rational arithmetic, falling back to double
  static void of(ratovf& m, const zratovf& e) {
    if (zratovf_iszdbl(e)) {
      double d;
      norm2(d, zratovf_getzdbl(e));
      ratovf_setdbl(m, d);
      return;
    }
    ratovf im;
    mul(m, e.re, e.re);
    mul(im, e.im, e.im);
    add(m, m, im);
  }
};
template <class I>
struct t_mag_int {
  using type = I;
  static void make(I& m) { m = I{}; }
  static void drop(I&) {}
  static bool gt(const I& a, const I& b) { return a.inf > b.sup; }  // certainly greater
  static void set(I& d, const I& s) { d = s; }
};
template <>
struct t_mag<t_dbiasinterval> : t_mag_int<t_dbiasinterval> {
  static void of(t_dbiasinterval& m, const t_dbiasinterval& e) { zlk_abs(m, e); }
};
template <>
struct t_mag<t_ldbiasinterval> : t_mag_int<t_ldbiasinterval> {
  static void of(t_ldbiasinterval& m, const t_ldbiasinterval& e) { zlk_abs(m, e); }
};
template <>
struct t_mag<t_dcbiasinterval> : t_mag_int<t_dbiasinterval> {
  static void of(t_dbiasinterval& m, const t_dcbiasinterval& e) { norm2(m, e); }
};
template <>
struct t_mag<t_ldcbiasinterval> : t_mag_int<t_ldbiasinterval> {
  static void of(t_ldbiasinterval& m, const t_ldcbiasinterval& e) { norm2(m, e); }
};
// The library magnitudes live in one-record arrays made and cleared here (an
// MPFR magnitude at the precision of the calling thread's context).
template <class R>
struct t_mag_mp {
  using type = R;
  static void make(R& m) { allocate(m); }
  static void drop(R& m) { clear(m); }
  static void set(R& d, const R& s) { assign(d, s); }
};
struct t_mag_mpz : t_mag_mp<__mpz_struct[1]> {
  static bool gt(const __mpz_struct (&a)[1], const __mpz_struct (&b)[1]) { return mpz_cmp(a, b) > 0; }
};
struct t_mag_mpq : t_mag_mp<__mpq_struct[1]> {
  static bool gt(const __mpq_struct (&a)[1], const __mpq_struct (&b)[1]) { return mpq_cmp(a, b) > 0; }
};
struct t_mag_mpfr : t_mag_mp<__mpfr_struct[1]> {
  static bool gt(const __mpfr_struct (&a)[1], const __mpfr_struct (&b)[1]) { return mpfr_greater_p(a, b) != 0; }
};
template <>
struct t_mag<__mpz_struct[1]> : t_mag_mpz {
  static void of(__mpz_struct (&m)[1], const __mpz_struct (&e)[1]) { zlk_abs(m, e); }
};
template <>
struct t_mag<t_zintmp> : t_mag_mpz {
  static void of(__mpz_struct (&m)[1], const t_zintmp& e) { norm2(m, e); }
};
template <>
struct t_mag<__mpq_struct[1]> : t_mag_mpq {
  static void of(__mpq_struct (&m)[1], const __mpq_struct (&e)[1]) { zlk_abs(m, e); }
};
template <>
struct t_mag<t_zratmp> : t_mag_mpq {
  static void of(__mpq_struct (&m)[1], const t_zratmp& e) { norm2(m, e); }
};
template <>
struct t_mag<__mpfr_struct[1]> : t_mag_mpfr {
  static void of(__mpfr_struct (&m)[1], const __mpfr_struct (&e)[1]) { zlk_abs(m, e); }
};
template <>
struct t_mag<__mpc_struct[1]> : t_mag_mpfr {
  static void of(__mpfr_struct (&m)[1], const __mpc_struct (&e)[1]) { norm2(m, e); }
};
// A residue's magnitude is its representative in 0..p-1.
template <class T>
struct t_mag_residue {
  using type = T;
  static void make(T& m) { m = 0; }
  static void drop(T&) {}
  static void of(T& m, const T& e) { m = e; }
  static bool gt(const T& a, const T& b) { return a > b; }
  static void set(T& d, const T& s) { d = s; }
};
template <>
struct t_mag<unsigned char> : t_mag_residue<unsigned char> {};
template <>
struct t_mag<unsigned short> : t_mag_residue<unsigned short> {};
template <>
struct t_mag<unsigned int> : t_mag_residue<unsigned int> {};

}  // namespace hcoef_query

// Slot Hcoef_cmp_egal [own kind]: 1 when the first count(a) stored elements of
// a and b are pairwise equal. The caller has compared kinds, compactions and
// positions, so b holds at least as many.
template <class P>
int zlk_Hcoef_cmp_egal_Hcoef(Hcoef const* a, Hcoef const* b) {
  int r = 1;
  for (int i = 0; i < a->count && r; ++i) r = hcoef_query::same(hcoef_elem<P>(a->data, i), hcoef_elem<P>(b->data, i));
  return r;
}

// Slot Hcoef_count: the stored elements that are not exactly zero.
template <class P>
unsigned int zlk_Hcoef_count_an(Hcoef const* b) {
  unsigned int n = 0;
  for (int i = 0; i < b->count; ++i) n += !zlk_iszero(hcoef_elem<P>(b->data, i));
  return n;
}

// Slot Hcoef_supzero_an of a real kind: nonzero 1 at the first non-zero
// element; a real block always keeps its kind.
template <class P>
void zlk_Hcoef_supzero_an_reel(Hcoef* b, int* nonzero, int* keepkind) {
  *nonzero = 0;
  for (int i = 0; i < b->count; ++i)
    if (!zlk_iszero(hcoef_elem<P>(b->data, i))) {
      *nonzero = 1;
      break;
    }
  *keepkind = 1;
}
// Of a complex kind: keepkind 1 once some element has a non-zero imaginary part
// (the scan stops there), nonzero 1 once some element is non-zero.
template <class P>
void zlk_Hcoef_supzero_an_cplx(Hcoef* b, int* nonzero, int* keepkind) {
  *nonzero = 0;
  *keepkind = 0;
  for (int i = 0; i < b->count; ++i) {
    const auto& e = hcoef_elem<P>(b->data, i);
    if (!hcoef_query::imag0(e)) {
      *nonzero = *keepkind = 1;
      return;
    }
    if (!zlk_iszero(e)) *nonzero = 1;
  }
}

// Slot Hcoef_imax: the storage index of the first element of largest magnitude
// (a NaN is never chosen after index 0); 0 for a block without elements, whose
// element 0 is not read. The same body serves real and complex kinds: the
// magnitude is |e| or re·re + im·im by the element type.
template <class P>
int zlk_Hcoef_imax_reel(Hcoef const* b) {
  typedef hcoef_query::t_mag<std::remove_pointer_t<P>> M;
  if (b->count <= 0) return 0;
  typename M::type best, cur;
  M::make(best);
  M::make(cur);
  M::of(best, hcoef_elem<P>(b->data, 0));
  int r = 0;
  for (int i = 1; i < b->count; ++i) {
    M::of(cur, hcoef_elem<P>(b->data, i));
    if (M::gt(cur, best)) {
      M::set(best, cur);
      r = i;
    }
  }
  M::drop(cur);
  M::drop(best);
  return r;
}
template <class P>
int zlk_Hcoef_imax_cplx(Hcoef const* b) {
  return zlk_Hcoef_imax_reel<P>(b);
}

// The query cells of a real or complex number kind, or of a residue kind whose
// elements are T (hcoef_query_residuecells).
template <class P, bool Complex>
void hcoef_query_cells(t_coef_vtable& r, int kind) {
  r.Hcoef_cmp_egal[kind] = zlk_Hcoef_cmp_egal_Hcoef<P>;
  r.Hcoef_count = zlk_Hcoef_count_an<P>;
  if constexpr (Complex) {
    r.Hcoef_supzero_an = zlk_Hcoef_supzero_an_cplx<P>;
    r.Hcoef_imax = zlk_Hcoef_imax_cplx<P>;
  } else {
    r.Hcoef_supzero_an = zlk_Hcoef_supzero_an_reel<P>;
    r.Hcoef_imax = zlk_Hcoef_imax_reel<P>;
  }
}
template <class T>
void hcoef_query_residuecells(t_coef_vtable& r, int kind) {
  hcoef_query_cells<T*, false>(r, kind);
}
