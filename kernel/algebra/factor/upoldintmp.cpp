// The integer and the dense integer polynomial of the univariate
// factorization: value semantics over GMP, and the polynomial operations
// through the kernels of the numeric polynomial kinds.
#include "algebra/factor/upoldintmp.h"
#include <cstdio>
#include "algebra/simodp/primeprod.h"
#include "numbers/mp/mp.h"
#include "polynomials/polr_add.h"
#include "polynomials/polr_deriv.h"
#include "polynomials/polr_division.h"
#include "polynomials/polr_gcd.h"
#include "polynomials/polr_mul.h"
#include "polynomials/polr_numtheory.h"
#include "polynomials/polr_realroot.h"
#include "runtime/objects/objects.h"
#include "series/recpoly/recpoly.h"

// ---- t_intmp2 ----
t_intmp2 zlk_scalbn(const t_intmp2& x, int e) {
  t_intmp2 r;
  zlk_scalbn(r.get_ref(), x.get_value(), e);
  return r;
}
t_intmp2::t_intmp2(long long v) {
  // v is hi * 2^32 + lo with hi signed and lo unsigned: for -1, hi is -1 and lo is 4294967295, and
  // -4294967296 + 4294967295 = -1.
  mpz_init_set_si(m_x, (long)(int32_t)(v >> 32));
  mpz_mul_2exp(m_x, m_x, 32);
  mpz_add_ui(m_x, m_x, (unsigned long)(uint32_t)v);
}

t_intmp2 operator+(const t_intmp2& a, const t_intmp2& b) {
  t_intmp2 r;
  mpz_add(r.get_ref(), a.get_value(), b.get_value());
  return r;
}
// The rvalue overloads write into the storage taken from a temporary operand, which can save an
// allocation; GMP allows the result to be an operand as well. The operand moved from is left
// without storage.
t_intmp2 operator+(t_intmp2&& a, const t_intmp2& b) {
  t_intmp2 r(std::move(a));
  mpz_add(r.get_ref(), r.get_value(), b.get_value());
  return r;
}
t_intmp2 operator+(const t_intmp2& a, t_intmp2&& b) {
  t_intmp2 r(std::move(b));
  mpz_add(r.get_ref(), a.get_value(), r.get_value());
  return r;
}
t_intmp2 operator+(t_intmp2&& a, t_intmp2&& b) {
  t_intmp2 r(std::move(b));
  mpz_add(r.get_ref(), a.get_value(), r.get_value());
  return r;
}
t_intmp2 operator-(const t_intmp2& a, const t_intmp2& b) {
  t_intmp2 r;
  mpz_sub(r.get_ref(), a.get_value(), b.get_value());
  return r;
}
t_intmp2 operator-(const t_intmp2& a, t_intmp2&& b) {
  t_intmp2 r(std::move(b));
  mpz_sub(r.get_ref(), a.get_value(), r.get_value());
  return r;
}
t_intmp2 operator*(const t_intmp2& a, const t_intmp2& b) {
  t_intmp2 r;
  mpz_mul(r.get_ref(), a.get_value(), b.get_value());
  return r;
}
t_intmp2 operator*(t_intmp2&& a, const t_intmp2& b) {
  t_intmp2 r(std::move(a));
  mpz_mul(r.get_ref(), r.get_value(), b.get_value());
  return r;
}
t_intmp2 operator*(t_intmp2&& a, t_intmp2&& b) {
  t_intmp2 r(std::move(b));
  mpz_mul(r.get_ref(), a.get_value(), r.get_value());
  return r;
}
t_intmp2 abs(const t_intmp2& a) {
  t_intmp2 r;
  mpz_abs(r.get_ref(), a.get_value());
  return r;
}
// The inverse lies in [0, m) and is not centred as the results of modplmul are: for 3 modulo 7 it
// is 5, not -2.
t_intmp2 invert(const t_intmp2& a, const t_intmp2& m) {
  t_intmp2 r;
  mpz_invert(r.get_ref(), a.get_value(), m.get_value());
  return r;
}
// Adding 1 even for a perfect square makes the result strictly greater than the root: 9 and 10
// both give 4.
t_intmp2 sqrt_upper(const t_intmp2& a) {
  t_intmp2 r;
  mpz_sqrt(r.get_ref(), a.get_value());
  mpz_add_ui(r.get_ref(), r.get_value(), 1);
  return r;
}
t_intmp2 ceil_log_p(const t_intmp2& a, unsigned long p) { return t_intmp2((int)::ceil_log_p(a.get_value(), (int)p)); }
unsigned long get_ulong_p(const t_intmp2& a) { return mpz_get_ui(a.get_value()); }

// ---- t_upoldintmp: conversions ----
t_variable* t_upoldintmp::anonymous_variable() {
  // never freed: polynomials may outlive any scope that would own it
  static t_variable* const v = new t_variable("_upoldintmp");
  return v;
}
t_polrdintmp t_upoldintmp::to_polrdintmp(t_variable* v) const {
  t_polrdintmp r;
  r.setempty();
  if (zero_p()) return r;
  copy(r, m_p);
  r.setvar(v);
  return r;
}

t_upolymodp16 coef_Z_to_Zp(const t_upoldintmp& f, unsigned short p) {
  const t_polrdintmp& a = f.get();
  const int d = std::max(a.getdegreemax(), 0);
  t_upolymodp16 r(d, t_upolymodp16::t_mod());
  // Zero has no coefficient array to dereference, so the conversion is skipped and just the
  // modulus is set.
  if (f.zero_p()) {
    r.setmodp(p);
    return r;
  }
  simodp::upolympz_convert_modp<unsigned short>(r, *a.getarray(), a.getdegreemin(), a.getdegreemax(), p);
  return r;
}

t_upoldintmp t_upoldintmp::coef_Zp_to_Z(const t_upolymodp16& g) {
  // A negative degree still allocates degree 0, so the result is then a stored 0 for which zero_p
  // is false. Residues are not centred: modulo 7, -1 comes back as 6.
  t_upoldintmp r(std::max(g.getdegree(), 0));
  for (int i = 0; i <= g.getdegree(); ++i) mpz_set_ui(r.get_coef_ref(i), g.get_to_ext(i));
  return r;
}

// ---- arithmetic ----
t_upoldintmp operator+(const t_upoldintmp& a, const t_upoldintmp& b) {
  t_upoldintmp r;
  polr_add_polr_same(t_cctx::getLocalCctx(), r.m_p, const_cast<t_polrdintmp&>(a.m_p), 1,
                     const_cast<t_polrdintmp&>(b.m_p), 1, 0);
  return r;
}
t_upoldintmp operator-(const t_upoldintmp& a, const t_upoldintmp& b) {
  t_upoldintmp nb(b);
  nb.negate();
  t_upoldintmp r;
  polr_add_polr_same(t_cctx::getLocalCctx(), r.m_p, const_cast<t_polrdintmp&>(a.m_p), 1, nb.m_p, 0, 0);
  return r;
}
t_upoldintmp operator-(const t_upoldintmp& a, int n) {
  t_upoldintmp r(a);
  r -= n;
  return r;
}
t_upoldintmp operator*(const t_upoldintmp& a, const t_upoldintmp& b) {
  t_upoldintmp r;
  polr_mul_polr_same(r.m_p, const_cast<t_polrdintmp&>(a.m_p), 1, const_cast<t_polrdintmp&>(b.m_p), 1, 0);
  return r;
}
t_upoldintmp operator*(const __mpz_struct* c, const t_upoldintmp& a) {
  t_upoldintmp r(a);
  // With c = 0 the coefficients become stored zeros: the range stays, and zero_p, which tests for
  // storage and not for values, remains false.
  for (auto it = r.m_p.getiter(); it.end(); it.next()) mpz_mul(*it.getcoef(), *it.getcoef(), c);
  return r;
}
t_upoldintmp& t_upoldintmp::operator*=(const t_intmp2& v) {
  for (auto it = m_p.getiter(); it.end(); it.next()) mpz_mul(*it.getcoef(), *it.getcoef(), v.get_value());
  return *this;
}
t_upoldintmp& t_upoldintmp::operator/=(const t_intmp2& v) {
  // mpz_divexact gives a correct quotient only when v divides the coefficient, so the caller must
  // guarantee it.
  for (auto it = m_p.getiter(); it.end(); it.next()) mpz_divexact(*it.getcoef(), *it.getcoef(), v.get_value());
  return *this;
}
t_upoldintmp& t_upoldintmp::operator-=(int n) {
  // An empty polynomial has no coefficient to change, so it first gets degree 0 and the anonymous
  // variable; subtracting 5 then stores the constant -5.
  if (zero_p()) {
    m_p.init_set0(anonymous_variable(), 0, 0);
    mpz_set_si(*m_p.getcoef(0), -(long)n);
    return *this;
  }
  // The constant term may lie outside the stored range, as for x^2 + x held from degree 1, so the
  // range is widened to degree 0 first. The result is not trimmed: x + 3 minus 3 keeps a stored 0
  // at degree 0.
  m_p.insertfor0(0, m_p.getdegreemax());
  if (n >= 0) mpz_sub_ui(*m_p.getcoef(0), *m_p.getcoef(0), (unsigned long)n);
  else mpz_add_ui(*m_p.getcoef(0), *m_p.getcoef(0), (unsigned long)(-(long)n));
  return *this;
}
void t_upoldintmp::negate() { polr_negate_inplace(m_p); }

bool t_upoldintmp::operator==(const t_upoldintmp& b) const {
  // Polynomials alike but for the variable are neither == nor !=, since != does not look at
  // variables; neither operator can stand for the negation of the other.
  if (m_p.getvar() != b.m_p.getvar()) return false;
  return !(*this != b);
}
bool t_upoldintmp::operator!=(const t_upoldintmp& b) const {
  // Ranges are compared as stored: x held with a 0 at degree 0 differs from x held from degree 1,
  // so both sides need trimming with remove0 when only the values matter.
  if (m_p.getdegreemin() != b.m_p.getdegreemin() || m_p.getdegreemax() != b.m_p.getdegreemax()) return true;
  for (int i : zlk_degrees(m_p.getdegreemin(), m_p.getdegreemax()))
    if (mpz_cmp(get_coef(i), b.get_coef(i))) return true;
  return false;
}

t_upoldintmp t_upoldintmp::derivative() const {
  t_upoldintmp r;
  polr_der_partielle(r.m_p, m_p);
  return r;
}
t_intmp2 t_upoldintmp::eval1() const {
  t_intmp2 s;
  for (auto it = m_p.getiter(); it.end(); it.next()) mpz_add(s.get_ref(), s.get_value(), *it.getcoef());
  return s;
}
t_intmp2 t_upoldintmp::norm_one() const {
  t_intmp2 s;
  polrimm_norm_one(m_p, s.get_ref());
  return s;
}
t_intmp2 t_upoldintmp::norm_infinity() const {
  t_intmp2 s;
  polrimm_norm_infinity(m_p, s.get_ref());
  return s;
}
void t_upoldintmp::primitive_cont(t_upoldintmp& pp, t_intmp2& c) const {
  bool has = false;
  mpz_set_ui(c.get_ref(), 0);
  polrdimm_gcd_allcoef(m_p, c.get_ref(), has);
  pp = *this;
  // The division is exact because c divides each coefficient, and it is skipped for c = 1. For
  // 6x^2 - 4x + 10, c is 2 and pp is 3x^2 - 2x + 5.
  if (has && mpz_cmp_ui(c.get_value(), 1)) pp /= c;
}
t_upoldintmp t_upoldintmp::primitive() const {
  t_upoldintmp pp;
  t_intmp2 c;
  primitive_cont(pp, c);
  return pp;
}
t_upoldintmp t_upoldintmp::square_free() const {
  // the gcd reads the lowest stored degree as the power of x that divides
  t_upoldintmp a(*this);
  a.remove0();
  t_upoldintmp d = a.derivative();
  // A constant has derivative 0 and is returned as it is, with its content, before any gcd is
  // taken.
  if (d.zero_p()) return a;
  t_polrdintmp g, u, v;
  g.setempty(), u.setempty(), v.setempty();
  // u receives the cofactor a / g, which is the result. For x^3 - 3x + 2 = (x - 1)^2 (x + 2) the
  // derivative is 3x^2 - 3, g is x - 1 and u is x^2 + x - 2.
  polrdintmp_gcdprimitive(t_cctx::getLocalCctx(), a.m_p, d.m_p, g, u, v);
  g.clear();
  v.clear();
  return t_upoldintmp(std::move(u));
}
void t_upoldintmp::compute_rootbound(t_intmp2& b1, t_intmp2& b2) const {
  mpq_t r1, r2;
  mpq_inits(r1, r2, nullptr);
  polrd_compute_rootbound(m_p, r1, r2);
  // Rounding up keeps the integers upper bounds: 7/2 becomes 4.
  mpz_cdiv_q(b1.get_ref(), mpq_numref(r1), mpq_denref(r1));
  mpz_cdiv_q(b2.get_ref(), mpq_numref(r2), mpq_denref(r2));
  mpq_clears(r1, r2, nullptr);
}
void t_upoldintmp::div_euclid(const t_upoldintmp& a, const t_upoldintmp& b, t_upoldintmp& q, t_upoldintmp& r) {
  // The results go to temporaries first, so q or r may be the same object as a or b.
  t_polrdintmp qq, rr;
  qq.setempty(), rr.setempty();
  polrdimm_div_euclid_same(t_cctx::getLocalCctx(), a.m_p, b.m_p, qq, rr);
  q = t_upoldintmp(std::move(qq));
  r = t_upoldintmp(std::move(rr));
}
void t_upoldintmp::debug() const {
  if (zero_p()) {
    std::printf("0\n");
    return;
  }
  for (int i = getdegreemin(); i <= getdegree(); ++i) gmp_printf("%s%Zd*x^%d", i > getdegreemin() ? " + " : "", get_coef(i), i);
  std::printf("\n");
}
