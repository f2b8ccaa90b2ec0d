// Dense univariate polynomials modulo p^l with centred coefficients, on
// which the Hensel lifting and the recombination of the integer
// factorization run; and their packed form, in which every coefficient takes
// one fixed-width slot of a limb array so that a whole product is one
// multi-limb product (from degree 30 on, where it beats the plain one).
#pragma once
#include <gmp.h>
#include <cstdint>
#include "algebra/factor/intmodpl.h"
#include "algebra/factor/upoldintmp.h"

// Products with a degree sum from this on, truncated products keeping this
// many terms, and divisions with both degrees from this on switch to the
// packed and Newton forms.
constexpr int upoldmodpl_fast_degree = 30;

class t_upoldmodpl {
 public:
  // p and l not set yet
  t_upoldmodpl() : m_p(0xFFFF), m_l(0xFFFFFFFFu) {}
  t_upoldmodpl(uint16_t p, uint32_t l) : m_p(p), m_l(l) {}
  // reduced: the caller guarantees centred coefficients
  t_upoldmodpl(uint16_t p, uint32_t l, const t_upoldintmp& a, bool reduced) : m_c(a), m_p(p), m_l(l) {
    if (!reduced) mod_pl();
  }
  t_upoldmodpl(uint16_t p, uint32_t l, t_upoldintmp&& a, bool reduced) : m_c(std::move(a)), m_p(p), m_l(l) {
    if (!reduced) mod_pl();
  }
  // other's coefficients and prime, exponent l, nothing reduced
  t_upoldmodpl(uint32_t l, const t_upoldmodpl& other) : m_c(other.m_c), m_p(other.m_p), m_l(l) {}
  void swap(t_upoldmodpl& o) {
    m_c.swap(o.m_c);
    std::swap(m_p, o.m_p);
    std::swap(m_l, o.m_l);
  }

  // the constant v with this p, l and variable, reduced
  t_upoldmodpl create0(int v) const;
  t_upoldmodpl create0(const t_intmp2& v) const;
  t_upoldmodpl create0(const t_intmodpl& v) const { return create0(v.get_data()); }

  int getdegree() const { return m_c.getdegree(); }
  uint16_t get_p() const { return m_p; }
  uint32_t get_l() const { return m_l; }
  t_intmp2 compute_pl() const { return ::compute_pl(m_p, m_l); }
  const t_upoldintmp& coefs() const { return m_c; }
  t_intmodpl get_coef(int i) const { return t_intmodpl(m_p, m_l, m_c.get_coef(i)); }
  t_intmodpl get_coef_check(int i) const;
  t_intmodpl get_leadingcoef() const { return get_coef(getdegree()); }
  void set_coef(int i, const t_intmp2& v) { m_c.set_coef(i, v); }
  void set_coef(int i, const t_intmodpl& v) { m_c.set_coef(i, v.get_data()); }
  void set_leadingcoef(const t_intmp2& v) { m_c.set_leadingcoef(v); }

  // stores l, then reduces with it
  void set_l(uint32_t l) {
    m_l = l;
    mod_pl();
  }
  void set_pl(uint16_t p, uint32_t l) {
    m_p = p;
    m_l = l;
  }
  // centred coefficients, zeros trimmed at both ends
  void mod_pl();
  void remove0() { m_c.remove0(); }
  bool zero_p() const { return m_c.zero_p(); }
  // every coefficient above d zeroed and d the highest stored degree
  void set_degreemax(int d);
  // x^h f(1/x), h the highest stored degree, trimmed
  t_upoldmodpl reverse() const;
  bool is_monic() const;
  void set_monic();
  t_intmp2 eval1() const;
  t_intmp2 norm_one() const { return m_c.norm_one(); }
  void compute_rootbound(t_intmp2& b1, t_intmp2& b2) const { m_c.compute_rootbound(b1, b2); }
  void debug() const;

  friend t_upoldmodpl operator+(const t_upoldmodpl& a, const t_upoldmodpl& b) {
    return t_upoldmodpl(a.m_p, a.m_l, a.m_c + b.m_c, false);
  }
  friend t_upoldmodpl operator-(const t_upoldmodpl& a, const t_upoldmodpl& b) {
    return t_upoldmodpl(a.m_p, a.m_l, a.m_c - b.m_c, false);
  }
  friend t_upoldmodpl operator-(const t_upoldmodpl& a, int n) {
    return t_upoldmodpl(a.m_p, a.m_l, a.m_c - n, false);
  }
  friend t_upoldmodpl operator*(const t_upoldmodpl& a, const t_upoldmodpl& b);
  friend t_upoldmodpl operator*(const t_intmodpl& v, const t_upoldmodpl& a) {
    return t_upoldmodpl(a.m_p, a.m_l, v.get_value() * a.m_c, false);
  }
  t_upoldmodpl& operator+=(const t_upoldmodpl& b) { return *this = *this + b; }
  t_upoldmodpl& operator-=(const t_upoldmodpl& b) { return *this = *this - b; }
  t_upoldmodpl& operator*=(const t_upoldmodpl& b) { return *this = *this * b; }
  t_upoldmodpl& operator-=(int n) {
    m_c -= n;
    mod_pl();
    return *this;
  }
  t_upoldmodpl& operator*=(const t_intmodpl& v) {
    m_c *= v.get_data();
    mod_pl();
    return *this;
  }
  // times the inverse of v modulo p^l
  t_upoldmodpl& operator/=(const t_intmodpl& v);
  bool operator==(const t_upoldmodpl& b) const { return m_p == b.m_p && m_l == b.m_l && !(m_c != b.m_c); }
  bool operator!=(const t_upoldmodpl& b) const { return !(*this == b); }
  // this := this + a b, this := this - a b
  void fmadd(const t_upoldmodpl& a, const t_upoldmodpl& b) { *this = *this + a * b; }
  void fmsub(const t_upoldmodpl& a, const t_upoldmodpl& b) { *this = *this - a * b; }

  // the product with the degrees 0 .. n - 1
  t_upoldmodpl truncatedmul(const t_upoldmodpl& b, int n) const;
  t_upoldmodpl truncatedmul_naive(const t_upoldmodpl& b, int n) const;
  t_upoldmodpl truncatedmul_optimized(const t_upoldmodpl& b, int n) const;
  // the inverse as a power series modulo x^n; the constant coefficient is 1
  t_upoldmodpl inverse_newton(int n) const;
  void diveuclid_q_newton(const t_upoldmodpl& b, t_upoldmodpl& q) const;
  void diveuclid_newton(const t_upoldmodpl& b, t_upoldmodpl& q, t_upoldmodpl& r) const;
  // a = b q + r, deg r < deg b; b's leading coefficient a unit modulo p^l
  static void div_euclid(const t_upoldmodpl& a, const t_upoldmodpl& b, t_upoldmodpl& q, t_upoldmodpl& r);
  static void div_euclid_classical(const t_upoldmodpl& a, const t_upoldmodpl& b, t_upoldmodpl& q,
                                   t_upoldmodpl& r);
  // g monic, s a + t b = g modulo p^l
  static void gcdext(const t_upoldmodpl& a, const t_upoldmodpl& b, t_upoldmodpl& g, t_upoldmodpl& s,
                     t_upoldmodpl& t);

  // from a polynomial modulo p, with exponent l, reduced
  static t_upoldmodpl coef_Zp_to_Zpl(uint32_t l, const t_upolymodp16& f);
  // the centred coefficients as an integer polynomial
  static t_upoldintmp coef_Zpl_to_Z(const t_upoldmodpl& f) { return f.m_c; }

 private:
  t_upoldintmp m_c;
  uint16_t m_p;
  uint32_t m_l;
};

// The packed form of a reduced polynomial modulo p^l: slot i (the
// coefficient of degree i, made non-negative) is the limbs
// [i slot_limbs, (i + 1) slot_limbs). A slot has one spare limb above the
// limbs of p^(2l), room for 2^64 products of two residues.
class t_upoldmodpl_optimized {
 public:
  t_upoldmodpl_optimized(uint16_t p, uint32_t l, const t_upoldintmp& a);
  // other's modulus and slots, degree d, contents not set
  t_upoldmodpl_optimized(const t_upoldmodpl_optimized& other, int d);
  t_upoldmodpl_optimized(const t_upoldmodpl_optimized& o);
  t_upoldmodpl_optimized(t_upoldmodpl_optimized&& o) = default;

  void from_upoldintmp_signedmodpl(const t_upoldintmp& a);
  t_upoldintmp to_upoldintmp() const;
  // slots 0 .. n reduced into [0, p^l)
  void mod_pl_upto(int n);
  void mod_pl() { mod_pl_upto(degree); }
  bool zero_p() const { return limb_count == 0; }
  int getdegree() const { return degree; }
  uint32_t get_slot_limbs() const { return slot_limbs; }
  // the significant length of a reduced polynomial: the last slot counts
  // only its limbs of p^l
  uint64_t get_limb_size_normalized() const { return limb_count - (slot_limbs - pl_limbs); }
  mp_limb_t* get_limb_ptr() { return mpz_limbs_modify(limbs.get_ref(), (mp_size_t)std::max<uint64_t>(limb_count, 1)); }
  const mp_limb_t* cget_limb_ptr() const { return mpz_limbs_read(limbs.get_value()); }
  mp_limb_t* get_limb_ptr(int i) { return get_limb_ptr() + (uint64_t)i * slot_limbs; }
  const mp_limb_t* cget_limb_ptr(int i) const { return cget_limb_ptr() + (uint64_t)i * slot_limbs; }

  friend t_upoldmodpl_optimized operator*(const t_upoldmodpl_optimized& a, const t_upoldmodpl_optimized& b);
  t_upoldmodpl_optimized truncatedmul(const t_upoldmodpl_optimized& b, int n) const;

 private:
  // the buffer's limbs, its integer value never used
  t_intmp2 limbs;
  t_intmp2 pl;
  uint16_t p;
  uint32_t l;
  uint32_t slot_limbs;
  uint32_t pl_limbs;
  uint64_t limb_count;
  int32_t degree;
  // a zeroed buffer of (d + 1) slots, d the new degree
  void zeroed(int d);
  friend t_upoldmodpl_optimized product(const t_upoldmodpl_optimized& a, const t_upoldmodpl_optimized& b,
                                        uint64_t na, uint64_t nb);
};
