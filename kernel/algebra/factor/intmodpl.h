// Integers modulo p^l for the Hensel lifting of the integer factorization:
// p a prime of at most 16 bits, l an exponent the lifting raises. Values are
// held as centred residues (-p^l/2 .. p^l/2) by every operation that
// reduces; p^l itself is never stored, only built when needed.
#pragma once
#include <cstdint>
#include "algebra/factor/upoldintmp.h"

// x := the centred residue of x modulo m
void modplmodpl(t_intmp2& x, const t_intmp2& m);
void modplmodpl(__mpz_struct* x, const __mpz_struct* m);
// centred residues of a b and of a - b modulo m
t_intmp2 modplmul(const t_intmp2& a, const t_intmp2& b, const t_intmp2& m);
t_intmp2 modplsub(const t_intmp2& a, const t_intmp2& b, const t_intmp2& m);
// a a, not reduced
t_intmp2 sqr(const t_intmp2& a);
// p^l
t_intmp2 compute_pl(uint16_t p, uint32_t l);

class t_intmodpl {
 public:
  t_intmodpl() : m_p(0), m_l(0) {}
  // the value as it is, not reduced
  t_intmodpl(uint16_t p, uint32_t l, const t_intmp2& v) : m_v(v), m_p(p), m_l(l) {}
  t_intmodpl(uint16_t p, uint32_t l, const __mpz_struct* v) : m_v(v), m_p(p), m_l(l) {}

  t_intmp2 compute_pl() const { return ::compute_pl(m_p, m_l); }
  void mod_pl(const t_intmp2& pl) { modplmodpl(m_v, pl); }
  // reduced with the exponent it has, then given the new one
  void set_l(uint32_t l) {
    mod_pl(compute_pl());
    m_l = l;
  }
  uint16_t get_p() const { return m_p; }
  uint32_t get_l() const { return m_l; }
  bool zero_p() const { return m_v.zero_p(); }
  const t_intmp2& get_data() const { return m_v; }
  const __mpz_struct* get_value() const { return m_v.get_value(); }

  friend t_intmodpl operator-(const t_intmodpl& a, const t_intmodpl& b) {
    return t_intmodpl(a.m_p, a.m_l, modplsub(a.m_v, b.m_v, a.compute_pl()));
  }
  friend t_intmodpl operator*(const t_intmodpl& a, const t_intmodpl& b) {
    return t_intmodpl(a.m_p, a.m_l, modplmul(a.m_v, b.m_v, a.compute_pl()));
  }
  friend t_intmodpl sqr(const t_intmodpl& a) { return t_intmodpl(a.m_p, a.m_l, ::sqr(a.m_v)); }
  friend t_intmodpl invert(const t_intmodpl& a) { return t_intmodpl(a.m_p, a.m_l, ::invert(a.m_v, a.compute_pl())); }

 private:
  t_intmp2 m_v;
  uint16_t m_p;
  uint32_t m_l;
};
