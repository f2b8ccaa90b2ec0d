// Dense univariate polynomials of residues modulo a word-size prime: the
// leaves of series in the representation POLPV under the modular numeric
// mode, one coefficient kind per residue width (8, 16, 32 bits: kinds 62, 57,
// 60, all named "POLRDINTMODT"). A polynomial holds no modulus: every
// operation reads the one of the context it is given, or of the calling
// thread's context. Cell i holds degree degreemin + i, in the internal form
// of the modulus record.
#pragma once
// the residue steps must be seen before the polynomial templates
#include "algebra/intmod/modtyped.h"
#include <list>
#include "algebra/intmod/intmodinfo.h"
#include "algebra/simodp/upolymodp.h"
#include "coef/coefkind.h"
#include "coef/intmodcoef.h"
#include "polynomials/polrd.h"
#include "polynomials/polrd_base.h"
#include "series/recpoly/recpoly.h"

class t_cctx;
class t_idcommon;
class t_variable;

namespace polrdintmod_detail {
template <class T>
struct t_kindof;
template <>
struct t_kindof<unsigned char> {
  static constexpr eBHTypeCoef value = BH_POLRDINTMODT8;
};
template <>
struct t_kindof<unsigned short> {
  static constexpr eBHTypeCoef value = BH_POLRDINTMODT16;
};
template <>
struct t_kindof<unsigned int> {
  static constexpr eBHTypeCoef value = BH_POLRDINTMODT32;
};
}  // namespace polrdintmod_detail

template <class T>
struct t_polrdintmod : public t_polrd_base<t_polrdintmod<T>, T, polrd_genalloc_t<T>> {
  typedef simodp::t_upolymodp<T> t_upoly;
  static constexpr eBHTypeCoef kind = polrdintmod_detail::t_kindof<T>::value;
  // The kind tag: -1 until the registration gives it.
  static inline int m_coefflag = -1;
  static int getFlag() { return m_coefflag; }
  static void setFlag(int f) { m_coefflag = f; }

  // This becomes u as a polynomial in x, zero residues trimmed at both ends
  // (a zero u gives the empty polynomial).
  void from_upoldintmod(t_variable* x, const t_upoly& u);
  // The polynomial modulo the prime of ctx's setting: its cells from
  // degreemin, 0 below; the caller makes sure degreemin >= 0 (cells of
  // negative degree are not read). The empty polynomial gives zero.
  t_upoly to_upoldintmod(t_cctx* ctx) const;
  // This becomes p with every coefficient reduced modulo the calling thread's
  // prime, over p's variable and range; zero residues are trimmed at both
  // ends, so a leading coefficient divisible by p never stays a cell.
  void convertmodenumcopy_polrdintmpcoef(const t_polrdintmp& p);
};
static_assert(sizeof(t_polrdintmod<unsigned short>) == 24, "a dense polynomial fits a cell");

typedef t_polrdintmod<unsigned char> t_polrdintmod8;
typedef t_polrdintmod<unsigned short> t_polrdintmod16;
typedef t_polrdintmod<unsigned int> t_polrdintmod32;

// x^d with the residue 1 of the calling thread's modular setting.
template <class T>
t_polrdintmod<T> t_polrdintmod_init_set1(t_variable* x, int d);
template <>
inline t_polrdintmod8 init_set1<t_polrdintmod8>(t_variable* v, int d) {
  return t_polrdintmod_init_set1<unsigned char>(v, d);
}
template <>
inline t_polrdintmod16 init_set1<t_polrdintmod16>(t_variable* v, int d) {
  return t_polrdintmod_init_set1<unsigned short>(v, d);
}
template <>
inline t_polrdintmod32 init_set1<t_polrdintmod32>(t_variable* v, int d) {
  return t_polrdintmod_init_set1<unsigned int>(v, d);
}

// Into a cell: the zero cell when empty, the residue when its range is {0},
// else a cell of the polynomial's kind; no trimming.
template <class T>
coef move2coef(t_polrdintmod<T> p);
template <class T>
coef copy2coef(const t_polrdintmod<T>& p);

// The gcd (monic; a constant gcd is ctx's 1) and the extended gcd g = u a + v b
// of two polynomials, b read in a's variable. The table's entries check the
// operands first: another variable or a negative power is the column's error
// (662, 663) naming both kinds, with zero results.
template <class T>
coef polrdintmod_gcd(t_cctx* ctx, const t_polrdintmod<T>& a, const t_polrdintmod<T>& b);
template <class T>
void polrdintmod_gcdext(t_cctx* ctx, const t_polrdintmod<T>& a, const t_polrdintmod<T>& b, coef* g, coef* u,
                        coef* v);
// The factors of the cell's polynomial and their multiplicities as two new
// script arrays (the multiplicities GMP integers).
template <class T>
void polrdintmod_factorize(t_cctx* ctx, const coef* c, t_idcommon*& factors, t_idcommon*& multiplicities);

// A GMP-integer polynomial (kind 27) reduced modulo the calling thread's
// prime, by the setting's residue width: a copy, or in place.
coef polrdintmp_convertmodenumcopy_intmodp_coef(coef c);
void polrdintmp_convertmodenum_intmodp_coef(coef* c);
