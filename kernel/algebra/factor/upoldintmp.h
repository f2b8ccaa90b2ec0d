// Dense univariate GMP-integer polynomials as the univariate factorization
// sees them: one dense numeric polynomial of kind 27 it owns, with the
// contents, norms, square-free part, root bounds and reductions modulo a small
// prime the factorization needs; and t_intmp2, one GMP integer with value
// semantics.
#pragma once
#include <gmp.h>
#include <cstdint>
#include <list>
#include <utility>
#include "algebra/simodp/upolymodp.h"
#include "polynomials/polr_container.h"
#include "polynomials/polrd.h"
#include "runtime/records/records.h"

class t_cctx;
class t_idcommon;
class t_variable;

// One GMP integer. A moved-from value has no storage (the invalid state of
// numbers/common/numlife.h): destroying it frees nothing.
class t_intmp2 {
 public:
  t_intmp2() { mpz_init(m_x); }
  t_intmp2(int v) { mpz_init_set_si(m_x, v); }
  // high 32 bits signed, shifted, plus the low 32 bits unsigned: the
  // word-sized setters of GMP are not trusted with 64 bits
  t_intmp2(long long v);
  explicit t_intmp2(const __mpz_struct* v) { mpz_init_set(m_x, v); }
  t_intmp2(const t_intmp2& o) { mpz_init_set(m_x, o.m_x); }
  t_intmp2(t_intmp2&& o) noexcept {
    m_x[0] = o.m_x[0];
    o.m_x->_mp_d = nullptr;
    o.m_x->_mp_alloc = 0;
    o.m_x->_mp_size = 0;
  }
  ~t_intmp2() { clear(); }
  t_intmp2& operator=(const t_intmp2& o) {
    if (this != &o) valid(), mpz_set(m_x, o.m_x);
    return *this;
  }
  t_intmp2& operator=(t_intmp2&& o) noexcept {
    std::swap(m_x[0], o.m_x[0]);
    return *this;
  }
  void clear() {
    if (m_x->_mp_d) mpz_clear(m_x);
    m_x->_mp_d = nullptr;
    m_x->_mp_alloc = 0;
    m_x->_mp_size = 0;
  }
  bool valid_p() const { return m_x->_mp_d != nullptr; }

  __mpz_struct* get_ref() { return valid(), m_x; }
  __mpz_struct* get_ref_mpz() { return get_ref(); }
  const __mpz_struct* get_value() const { return m_x; }
  const __mpz_struct* get_value_mpz() const { return m_x; }
  void promote_mpz() {}

  t_intmp2& operator+=(const t_intmp2& b) { return mpz_add(get_ref(), m_x, b.m_x), *this; }
  t_intmp2& operator*=(const t_intmp2& b) { return mpz_mul(get_ref(), m_x, b.m_x), *this; }
  t_intmp2& operator++() { return mpz_add_ui(get_ref(), m_x, 1), *this; }
  t_intmp2& pow_ui_inplace(unsigned long n) { return mpz_pow_ui(get_ref(), m_x, n), *this; }
  t_intmp2 pow_ui(unsigned long n) const {
    t_intmp2 r;
    mpz_pow_ui(r.m_x, m_x, n);
    return r;
  }
  bool divisible_p(const t_intmp2& d) const { return mpz_divisible_p(m_x, d.m_x) != 0; }
  bool zero_p() const { return mpz_sgn(m_x) == 0; }
  bool operator==(const t_intmp2& b) const { return mpz_cmp(m_x, b.m_x) == 0; }
  bool operator!=(const t_intmp2& b) const { return mpz_cmp(m_x, b.m_x) != 0; }
  bool operator<(const t_intmp2& b) const { return mpz_cmp(m_x, b.m_x) < 0; }

 private:
  // a moved-from value written again gets storage first
  void valid() {
    if (!m_x->_mp_d) mpz_init(m_x);
  }
  mpz_t m_x;
};

t_intmp2 operator+(const t_intmp2& a, const t_intmp2& b);
t_intmp2 operator+(t_intmp2&& a, const t_intmp2& b);
t_intmp2 operator+(const t_intmp2& a, t_intmp2&& b);
t_intmp2 operator+(t_intmp2&& a, t_intmp2&& b);
t_intmp2 operator-(const t_intmp2& a, const t_intmp2& b);
t_intmp2 operator-(const t_intmp2& a, t_intmp2&& b);
t_intmp2 operator*(const t_intmp2& a, const t_intmp2& b);
t_intmp2 operator*(t_intmp2&& a, const t_intmp2& b);
t_intmp2 operator*(t_intmp2&& a, t_intmp2&& b);
t_intmp2 abs(const t_intmp2& a);
// a^-1 mod m in [0, m); a a unit modulo m
t_intmp2 invert(const t_intmp2& a, const t_intmp2& m);
// floor(sqrt(a)) + 1, a >= 0
t_intmp2 sqrt_upper(const t_intmp2& a);
// the number of base-p digits of |a|, at least 1
t_intmp2 ceil_log_p(const t_intmp2& a, unsigned long p);
unsigned long get_ulong_p(const t_intmp2& a);
// x·2^e, a new value (a negative e shifts right, truncating toward zero)
t_intmp2 zlk_scalbn(const t_intmp2& x, int e);

typedef simodp::t_upolymodp<unsigned short> t_upolymodp16;

class t_upoldintmp {
 public:
  t_upoldintmp() { m_p.setempty(); }
  // degrees 0 .. n, all 0, no variable of a series (the kernels of kind 27
  // read a dense polynomial without variable as zero: it gets the anonymous
  // one)
  explicit t_upoldintmp(int n) { m_p.init_set0(anonymous_variable(), 0, n); }
  static t_variable* anonymous_variable();
  // o's variable, when both have coefficients and o's is set
  void adopt_variable(const t_upoldintmp& o) {
    if (!zero_p() && !o.zero_p() && o.m_p.getvar()) m_p.setvar(o.m_p.getvar());
  }
  ~t_upoldintmp() { m_p.clear(); }
  t_upoldintmp(const t_upoldintmp& o) {
    m_p.setempty();
    copy(m_p, o.m_p);
  }
  t_upoldintmp(t_upoldintmp&& o) noexcept { m_p.take(o.m_p); }
  // takes p's storage; p is left empty
  explicit t_upoldintmp(t_polrdintmp&& p) { m_p.take(p); }
  t_upoldintmp& operator=(const t_upoldintmp& o) {
    if (this != &o) {
      m_p.clear();
      copy(m_p, o.m_p);
    }
    return *this;
  }
  t_upoldintmp& operator=(t_upoldintmp&& o) noexcept {
    if (this != &o) {
      m_p.clear();
      m_p.take(o.m_p);
    }
    return *this;
  }
  t_upoldintmp& operator=(const t_polrdintmp& p) {
    m_p.clear();
    copy(m_p, p);
    return *this;
  }
  void swap(t_upoldintmp& o) {
    t_polrdintmp t;
    t.take(m_p);
    m_p.take(o.m_p);
    o.m_p.take(t);
  }

  const t_polrdintmp& get() const { return m_p; }
  t_polrdintmp& get() { return m_p; }
  t_polrdintmp to_polrdintmp(t_variable* v) const;
  t_upoldintmp to_upoldintmp() const { return *this; }

  bool zero_p() const { return m_p.getarray() == nullptr; }
  int getdegree() const { return m_p.getdegreemax(); }
  int getdegreemin() const { return m_p.getdegreemin(); }
  const __mpz_struct* get_coef(int i) const { return *m_p.getcoef(i); }
  __mpz_struct* get_coef_ref(int i) { return *m_p.getcoef(i); }
  t_intmp2 get_coef2(int i) const { return t_intmp2(get_coef(i)); }
  const __mpz_struct* get_leadingcoef() const { return get_coef(getdegree()); }
  t_intmp2 get_leadingcoef2() const { return get_coef2(getdegree()); }
  void set_coef(int i, const __mpz_struct* v) { mpz_set(*m_p.getcoef(i), v); }
  void set_coef(int i, const t_intmp2& v) { set_coef(i, v.get_value()); }
  void set_leadingcoef(const t_intmp2& v) { set_coef(getdegree(), v); }
  // widens the stored range to hold [a, b]
  void widen(int a, int b) { m_p.insertfor0(a, b); }
  // trims zero coefficients at both ends
  void remove0() { m_p.remove0(); }

  friend t_upoldintmp operator+(const t_upoldintmp& a, const t_upoldintmp& b);
  friend t_upoldintmp operator-(const t_upoldintmp& a, const t_upoldintmp& b);
  friend t_upoldintmp operator-(const t_upoldintmp& a, int n);
  friend t_upoldintmp operator*(const t_upoldintmp& a, const t_upoldintmp& b);
  friend t_upoldintmp operator*(const __mpz_struct* c, const t_upoldintmp& a);
  t_upoldintmp& operator*=(const t_intmp2& v);
  // v divides every coefficient
  t_upoldintmp& operator/=(const t_intmp2& v);
  t_upoldintmp& operator-=(int n);
  void negate();
  // same stored range, same variable, same coefficients
  bool operator==(const t_upoldintmp& b) const;
  // the stored range or a coefficient differs; the variables are not compared
  bool operator!=(const t_upoldintmp& b) const;

  t_upoldintmp derivative() const;
  t_intmp2 eval1() const;
  t_intmp2 norm_one() const;
  t_intmp2 norm_infinity() const;
  // c = the content (0 for zero), pp = this / c
  void primitive_cont(t_upoldintmp& pp, t_intmp2& c) const;
  t_upoldintmp primitive() const;
  // this divided by its primitive gcd with its derivative
  t_upoldintmp square_free() const;
  // ceilings of the root bounds over the positive and the negative
  // coefficients below the leading one
  void compute_rootbound(t_intmp2& b1, t_intmp2& b2) const;
  // a = b q + r; a leading coefficient of b other than 1 stops the division at
  // the first coefficient it does not divide
  static void div_euclid(const t_upoldintmp& a, const t_upoldintmp& b, t_upoldintmp& q, t_upoldintmp& r);
  void debug() const;

  // degrees 0 .. deg f modulo p; the leading coefficient may vanish
  friend t_upolymodp16 coef_Z_to_Zp(const t_upoldintmp& f, unsigned short p);
  // degrees 0 .. deg g as integers in [0, p), nothing trimmed
  static t_upoldintmp coef_Zp_to_Z(const t_upolymodp16& g);

  // The factorization of this polynomial over v: two arrays of one length, the
  // irreducible factors and their multiplicities, the content (with the sign,
  // divided by den when den is given) last when it is not 1; null both after
  // an error.
  void factorize(t_idcommon*& factors, t_idcommon*& multiplicities, t_variable* v,
                 const __mpz_struct* den = nullptr) const;
  // Of a primitive square-free polynomial with positive leading coefficient:
  // its irreducible factors, primitive with positive leading coefficients.
  // An empty list after error 667 (no usable small prime).
  std::list<t_upoldintmp> factorize_squarefree() const;
  // The same with the prime it used (0 after error 667).
  std::list<t_upoldintmp> factorize_squarefree(unsigned short& prime) const;

 private:
  t_polrdintmp m_p;
};

t_upolymodp16 coef_Z_to_Zp(const t_upoldintmp& f, unsigned short p);

// The factorization of a coefficient: kind 27 directly, a series
// polynomial in one variable after its conversion in the mode POLPV; the
// arrays come back in the caller's representation.
void polrdimm_factorize(t_cctx* ctx, const coef* c, t_idcommon*& factors, t_idcommon*& multiplicities);
