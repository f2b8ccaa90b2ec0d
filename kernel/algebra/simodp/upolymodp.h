// Dense univariate polynomials modulo a word-size prime: coefficients from
// degree 0 up in Montgomery form, in a 64-byte aligned block of exactly
// degree + 1 elements, the modulus record carried by value. The zero
// polynomial is degree 0 with coefficient 0; degree -1 marks an object
// without storage. Both operands of an operation carry the same modulus:
// nothing compares them.
#pragma once
#include <gmp.h>
#include <cstdint>
#include <cstring>
#include <list>
#include <utility>
#include "algebra/simodp/libsimodp.h"
#include "algebra/simodp/modscalar1.h"
#include "runtime/system/system.h"

namespace simodp {

class t_upolymodp_base {
 public:
  static t_aligned_staticallocator m_allocator;
};

// How a product or a square is computed, chosen by the degrees.
enum class t_mulmethod { schoolbook, karatsuba, kronecker };

template <class T>
class t_upolymodp : public t_upolymodp_base {
 public:
  typedef t_modscalar1<T> t_mod;
  typedef t_aligned_allocator<T, 64> t_alloc;

  T* coeffs;
  int32_t degree;
  int32_t allocated;
  t_mod modp;

  t_upolymodp() : coeffs(nullptr), degree(-1), allocated(0) {}
  explicit t_upolymodp(const t_mod& m) : coeffs(nullptr), degree(-1), allocated(0), modp(m) {}
  t_upolymodp(int d, const t_mod& m) : coeffs(nullptr), degree(d), allocated(0), modp(m) {
    if (d >= 0) {
      newblock(d);
      memset(coeffs, 0, sizeof(T) * (size_t)allocated);
    }
  }
  // x^s times the polynomial of the internal coefficients src[0 .. d - s]
  t_upolymodp(int d, const t_mod& m, const T* src, int s) : coeffs(nullptr), degree(d), allocated(0), modp(m) {
    if (d < 0) return;
    newblock(d);
    memset(coeffs, 0, sizeof(T) * (size_t)s);
    memcpy(coeffs + s, src, sizeof(T) * (size_t)(d - s + 1));
  }
  // contents and modulus left for the caller to set
  explicit t_upolymodp(int d) : coeffs(nullptr), degree(d), allocated(0) {
    if (d >= 0) newblock(d);
  }
  t_upolymodp(const t_upolymodp& o) : coeffs(nullptr), degree(o.degree), allocated(0), modp(o.modp) {
    if (degree >= 0) {
      newblock(degree);
      memcpy(coeffs, o.coeffs, sizeof(T) * (size_t)(degree + 1));
    }
  }
  t_upolymodp(t_upolymodp&& o) noexcept
      : coeffs(o.coeffs), degree(o.degree), allocated(o.allocated), modp(o.modp) {
    o.coeffs = nullptr;
    o.degree = -1;
    o.allocated = 0;
  }
  t_upolymodp& operator=(const t_upolymodp& o) {
    if (this == &o) return *this;
    init(o.degree);
    modp = o.modp;
    if (degree >= 0) memcpy(coeffs, o.coeffs, sizeof(T) * (size_t)(degree + 1));
    return *this;
  }
  t_upolymodp& operator=(t_upolymodp&& o) noexcept {
    swap(o);
    return *this;
  }
  ~t_upolymodp() { clear(); }

  void init(int d) {
    clear();
    degree = d;
    if (d >= 0) newblock(d);
  }
  void clear() {
    if (coeffs) m_allocator.deallocate<T, 64>(coeffs, (uint64_t)allocated);
    coeffs = nullptr;
    degree = -1;
    allocated = 0;
  }
  void swap(t_upolymodp& o) {
    std::swap(coeffs, o.coeffs);
    std::swap(degree, o.degree);
    std::swap(allocated, o.allocated);
    std::swap(modp, o.modp);
  }
  // Degree at least n, the new coefficients 0. In place the block must already
  // hold n + 1 elements.
  void increase_size(int n, bool in_place) {
    if (degree >= n) return;
    if (in_place) {
      for (int i = degree + 1; i <= n; ++i) coeffs[i] = 0;
      degree = n;
      return;
    }
    t_upolymodp r(n, modp);
    if (degree >= 0) memcpy(r.coeffs, coeffs, sizeof(T) * (size_t)(degree + 1));
    swap(r);
  }
  void copyfrom(const t_upolymodp& src) { copyfrom(src, degree); }
  void copyfrom(const t_upolymodp& src, int d) {
    if (d >= 0) memcpy(coeffs, src.coeffs, sizeof(T) * (size_t)(d + 1));
  }
  void copyto(T* dst) const {
    if (degree >= 0) memcpy(dst, coeffs, sizeof(T) * (size_t)(degree + 1));
  }
  T* data() { return coeffs; }
  const T* cdata() const { return coeffs; }

  int getdegree() const { return degree; }
  void setdegree(int d) { degree = d; }
  void update_degreemax() {
    while (degree >= 1 && coeffs[degree] == 0) --degree;
  }
  void truncate_degreemax(int d) {
    if (d < 0)
      set_zero();
    else
      degree = d;
  }
  void truncate_update_degreemax(int d) {
    truncate_degreemax(d);
    update_degreemax();
  }
  // the largest e[i] over the non-zero coefficients i, at least 0
  void getdegreemax(const int* e, int& m) const {
    m = 0;
    for (int i = 0; i <= degree; ++i)
      if (coeffs[i] != 0 && e[i] > m) m = e[i];
  }
  void getdegreemax(const int* e1, const int* e2, int& m1, int& m2) const {
    getdegreemax(e1, m1);
    getdegreemax(e2, m2);
  }

  void set_zero() {
    init(0);
    coeffs[0] = 0;
  }
  void set_one() {
    init(0);
    coeffs[0] = modp.one();
  }
  T& get(int i) { return coeffs[i]; }
  T get(int i) const { return coeffs[i]; }
  T cget(int i) const { return coeffs[i]; }
  T operator[](int i) const { return coeffs[i]; }
  T& operator[](int i) { return coeffs[i]; }
  void set(int i, T v) { coeffs[i] = v; }
  void set_from_ext(int i, T v) { coeffs[i] = modp.from_ext(v); }
  T get_to_ext(int i) const { return modp.to_ext(coeffs[i]); }
  T get_lcoeff() const { return coeffs[degree]; }
  t_mod getmodp() const { return modp; }
  // the coefficients are not converted
  void setmodp(const t_mod& m) { modp = m; }
  void setmodp(T p) { modp.setN(p); }

  bool zero_p() const { return degree == 0 && coeffs[0] == 0; }
  bool one_p() const { return degree == 0 && modp.to_ext(coeffs[0]) == 1; }
  bool ismonic() const { return coeffs[degree] == modp.one(); }
  bool operator==(const t_upolymodp& b) const {
    return degree == b.degree && (degree < 0 || memcmp(coeffs, b.coeffs, sizeof(T) * (size_t)(degree + 1)) == 0);
  }
  bool operator!=(const t_upolymodp& b) const { return !(*this == b); }

  t_upolymodp operator+(const t_upolymodp& b) const { return addsub<false>(b); }
  t_upolymodp operator-(const t_upolymodp& b) const { return addsub<true>(b); }
  void neg() {
    for (int i = 0; i <= degree; ++i) coeffs[i] = modnegate(coeffs[i], modp);
  }
  void mul(T k) {
    for (int i = 0; i <= degree; ++i) coeffs[i] = modmul(coeffs[i], k, modp);
  }
  t_upolymodp& operator*=(T k) {
    mul(k);
    return *this;
  }
  // k internal and non-zero
  void divexact(T k) { mul(inverse(k)); }
  // times k1/k2
  void muldivexact(T k1, T k2) { mul(modmul(k1, inverse(k2), modp)); }
  // Horner's rule; x and the value internal
  T eval(T x) const {
    if (degree < 0) return t_mod::zero();
    T r = coeffs[degree];
    for (int i = degree - 1; i >= 0; --i) r = modadd(modmul(r, x, modp), coeffs[i], modp);
    return r;
  }
  // Substitution of values for the other variables of a flat term list: term
  // i of src goes to degree pos[i], scaled by vals[idx[i]]. The block must
  // already hold the degrees named.
  void mul_varexp(const t_upolymodp& src, const int* pos, const T* vals, const int* idx) {
    modp = src.modp;
    for (int i = 0; i <= degree; ++i) coeffs[i] = 0;
    for (int i = 0; i <= src.degree; ++i)
      coeffs[pos[i]] = modadd(coeffs[pos[i]], modmul(src.coeffs[i], vals[idx[i]], modp), modp);
  }
  // x^degree * a(1/x) without its low zero coefficients
  t_upolymodp reverse() const {
    if (degree < 0) return t_upolymodp(modp);
    int v = 0;
    while (v < degree && coeffs[v] == 0) ++v;
    t_upolymodp r(degree - v, modp);
    for (int j = 0; j <= degree - v; ++j) r.coeffs[j] = coeffs[degree - j];
    return r;
  }

  // Products (upolymodp_mul.cpp); the left operand's modulus.
  t_upolymodp operator*(const t_upolymodp& b) const;
  t_upolymodp sqr() const;
  t_upolymodp mul_gmp(const t_upolymodp& b) const;
  // Kronecker products whose fields hold exactly the bits a coefficient of the
  // integer product needs (residues of 16 and 32 bits)
  t_upolymodp mul_packed(const t_upolymodp& b) const;
  t_upolymodp sqr_packed() const;
  // FLINT's product on the ordinary residues, when the kernel is built with
  // it (flint_products_built); otherwise the product the degrees choose
  t_upolymodp mul_flint(const t_upolymodp& b) const;
  t_upolymodp mul_naive_generic(const t_upolymodp& b) const;
  t_upolymodp sqr_naive_generic() const;
  template <class U>
  t_upolymodp mul_gmp_internal(const t_upolymodp& b) const;
  template <class U>
  t_upolymodp sqr_gmp_internal() const;
  // the Kronecker form with slots of s words; limbs receives its limb count
  t_upolymodp convert_to_gmp(int s, int& limbs) const;
  // degree d read back from the slots of s words of a packed product
  template <class U>
  t_upolymodp convert_from_gmp(int d, int s) const;

  // Karatsuba (upolymodp_karatsuba.cpp): r[0..2n-2] = a*b, with w of n
  // elements as work space; no array overlaps another, a and b may be one.
  void mul_karatsuba_generic(T* r, const T* a, const T* b, T* w, int n, bool flag) const;
  t_upolymodp mul_karatsuba_generic(const t_upolymodp& b) const;
  void sqr_karatsuba_generic(T* r, const T* a, T* w, int n, bool flag) const;
  t_upolymodp sqr_karatsuba_generic() const;

  // Truncated products and fused multiply-add (upolymodp_mul.cpp). The
  // destination of the accumulating forms is neither a nor b; in place, its
  // block already holds the new degree.
  t_upolymodp truncatedmul(const t_upolymodp& b, int n) const;
  t_upolymodp truncatedmul_naive_generic(const t_upolymodp& b, int n) const;
  template <class Op>
  void truncatedfmop_generic(const t_upolymodp& a, const t_upolymodp& b, int n, bool in_place, Op op);
  template <class Op>
  void fmop_generic(const t_upolymodp& a, const t_upolymodp& b, bool in_place, Op op);
  void fmadd_generic(const t_upolymodp& a, const t_upolymodp& b, bool in_place);
  void fmsub_generic(const t_upolymodp& a, const t_upolymodp& b, bool in_place);
  void fmsub(const t_upolymodp& a, const t_upolymodp& b, bool in_place) { fmsub_generic(a, b, in_place); }

  // Euclidean division (upolymodp_div.cpp): this = Q*B + R, deg R < deg B.
  // Q and R are two distinct objects, neither this nor B; B has a non-zero
  // leading coefficient. A dividend of lower degree gives Q = 0 and R = this.
  // The cache C belongs to one divisor: the caller makes it zero (set_zero)
  // before the first use and whenever the divisor changes; it then holds the
  // inverse of the reversed monic divisor to the precision reached so far.
  void diveuclid(const t_upolymodp& b, t_upolymodp& q, t_upolymodp& r) const;
  void diveuclid_naive(const t_upolymodp& b, t_upolymodp& q, t_upolymodp& r) const;
  void diveuclid_newton(const t_upolymodp& b, t_upolymodp& q, t_upolymodp& r) const;
  void diveuclid_newton(const t_upolymodp& b, t_upolymodp& q, t_upolymodp& r, t_upolymodp& c) const;
  void diveuclid_q(const t_upolymodp& b, t_upolymodp& q) const;
  void diveuclid_q_naive(const t_upolymodp& b, t_upolymodp& q) const;
  void diveuclid_q_newton(const t_upolymodp& b, t_upolymodp& q) const;
  void diveuclid_q_newton(const t_upolymodp& b, t_upolymodp& q, t_upolymodp& c) const;
  // the inverse modulo x^n of this, whose constant term is one
  t_upolymodp inverse_newton(int n) const;
  t_upolymodp inverse_newton(int n, t_upolymodp& c) const;
  // this = this mod B, B not this
  void mod_inplace(const t_upolymodp& b);
  void mod_inplace(const t_upolymodp& b, t_upolymodp& c);
  void mod_inplace_naive(const t_upolymodp& b);

  // Gcds by Euclid's remainders (upolymodp_gcd.cpp, upolymodp_gcdext.cpp).
  // gcd: monic, exactly 1 for coprime operands; a zero operand gives a copy
  // of the other one as it is. gcdext: G monic with S*this + T*B = G; B zero
  // gives G = this made monic, S = 1/lc(this), T = 0 (all zero when both
  // are). The outputs take this one's modulus.
  t_upolymodp gcd(const t_upolymodp& b) const;
  t_upolymodp gcd_generic(const t_upolymodp& b) const;
  // FLINT's gcd (half-gcd at large degrees) when the kernel is built with
  // it, otherwise gcd_generic; the same monic gcd
  t_upolymodp gcd_flint(const t_upolymodp& b) const;
  void gcdext(const t_upolymodp& b, t_upolymodp& g, t_upolymodp& s, t_upolymodp& t) const {
    gcdext_generic(b, g, s, t);
  }
  void gcdext_generic(const t_upolymodp& b, t_upolymodp& g, t_upolymodp& s, t_upolymodp& t) const;

  // Resultant modulo p by Euclid's remainders (upolymodp_resultant.cpp; 32-bit
  // residues only), internal form. Both operands have non-zero leading
  // coefficients and serve as work space: each keeps its block and degree,
  // its coefficients are overwritten. Two non-zero constants give one.
  T resultant(t_upolymodp& b);
  // this = this mod B in place (deg this >= deg B); returns, ordinary, the
  // power lc(B)^(deg this - deg B + 1) that makes it the pseudo-remainder
  T pseudo_rem_an(const t_upolymodp& b);

  // Factorization modulo an odd prime (upolymodp_factor.cpp). New entries go
  // to the front of both lists; the n-th entries belong together. factor:
  // irreducible factors with multiplicities whose product is this; for a
  // monic operand every factor is monic, otherwise one factor carries the
  // leading coefficient, or, when no factor is simple, the leading
  // coefficient is a factor of degree 0. A constant gives no entry.
  // With own, the distinct-degree and equal-degree stages below are this
  // library's even where FLINT's would run (the same lists come out).
  void factor(std::list<t_upolymodp>& l, std::list<int>& m, bool own = false) const;
  // square-free parts and their multiplicities, ending with the neutral 1
  void factor_sff(std::list<t_upolymodp>& l, std::list<int>& m) const;
  // of a square-free operand: parts and the degree of their irreducibles
  void factor_dff(std::list<t_upolymodp>& l, std::list<int>& d, bool own = false) const;
  // of a product of distinct irreducibles of degree d: those irreducibles,
  // monic and in increasing order, the first one times the leading
  // coefficient
  std::list<t_upolymodp> factor_eff_geddes(int d, bool own = false) const;
  // degree d at most, from the kernel's random generator; never zero
  static t_upolymodp rand_dense_upolymodp(int n, T p);
  // Derivative, p-th root and p-th power (upolymodp_deriv.cpp). A constant's
  // derivative is empty (degree -1). pth_root_modp: in place, for an operand
  // whose exponents are multiples of p.
  t_upolymodp deriv_modp() const { return deriv_modp_generic(); }
  t_upolymodp deriv_modp_generic() const;
  void pth_root_modp();
  t_upolymodp pow_p() const;

 private:
  void newblock(int d) {
    const uint64_t n = (uint64_t)d + 1;
    coeffs = m_allocator.allocate<T, 64>(n);
    // a degree a script chose: the statement fails with error 436, the session lives
    if (!coeffs) throw t_zlk_nomemory(n * sizeof(T));
    allocated = (int32_t)n;
  }
  // the internal inverse of the internal k
  T inverse(T k) const { return modp.from_ext(modinv(modp.to_ext(k), modp)); }
  template <bool SUB>
  t_upolymodp addsub(const t_upolymodp& b) const {
    const int lo = degree < b.degree ? degree : b.degree;
    t_upolymodp r(degree > b.degree ? degree : b.degree, b.modp);
    for (int i = 0; i <= lo; ++i)
      r.coeffs[i] = SUB ? modsub(coeffs[i], b.coeffs[i], modp) : modadd(coeffs[i], b.coeffs[i], modp);
    for (int i = lo + 1; i <= degree; ++i) r.coeffs[i] = coeffs[i];
    for (int i = lo + 1; i <= b.degree; ++i) r.coeffs[i] = SUB ? modnegate(b.coeffs[i], modp) : b.coeffs[i];
    r.update_degreemax();
    return r;
  }
};

// One pass of Euclid's loop (upolymodp_gcd.cpp): r0 = r0 mod r1 in place,
// r1 of degree i with leading inverse inv (internal); the remainder's degree
// is lowered past zeros, -1 after a constant divisor. A non-null q receives
// the quotient's coefficients 0 .. deg r0 - i.
template <class T>
void euclid_step(t_upolymodp<T>& r0, const t_upolymodp<T>& r1, int i, T inv, T* q);

// Powers modulo h for the factorization (upolymodp_factor.cpp), P a
// polynomial type; c is the inverse cache of divisions by h. All of them
// square and multiply modulo h: no power is formed in full.
// x mod h
template <class P>
P compute_x_mod_h(const P& h);
// x^n mod h
template <class P>
P compute_xp_mod_h_small(int n, const P& h);
// b^p and b^e mod h; e = 1 gives b as it is
template <class P>
P compute_bp_mod_h(const P& b, const P& h, P& c);
template <class P>
P compute_bp_mod_h(const P& b, const __mpz_struct* e, const P& h, P& c);
// The next Frobenius power v = x^(p^i) mod h (x^p on the first call, which
// clears first), and v - x mod h, xh being x mod h.
template <class P>
P compute_xpv_sub_x_mod_h(P& v, const P& xh, const P& h, P& c, bool& first);

// The per-term operations of the accumulating products.
struct t_fmop_add {
  template <class T>
  T operator()(T acc, T x, T y, const t_modscalar1<T>& m) const {
    return modadd(acc, modmul(x, y, m), m);
  }
};
struct t_fmop_sub {
  template <class T>
  T operator()(T acc, T x, T y, const t_modscalar1<T>& m) const {
    return modsub(acc, modmul(x, y, m), m);
  }
};

// The Karatsuba test of the dispatch: both degrees above t, t > 0.
template <class T>
inline bool check_mul_usesimd(int t, const t_upolymodp<T>& a, const t_upolymodp<T>& b) {
  return t > 0 && a.getdegree() > t && b.getdegree() > t;
}
// The methods the dispatch takes for degrees da, db, and for a square of
// degree d.
template <class T>
t_mulmethod choose_mul(int da, int db);
template <class T>
t_mulmethod choose_sqr(int d);

// Whether the Kronecker products are FLINT's: the kernel is built with it and
// the library loads (on the first call that asks).
bool flint_products_built();

// sum of x[i]*y[len-1-i], i = 0..len-1
template <class T>
inline T mod_dot_product_reverse(const T* x, const T* y, int len, const t_modscalar1<T>& m) {
  T r = t_modscalar1<T>::zero();
  for (int i = 0; i < len; ++i) r = modadd(r, modmul(x[i], y[len - 1 - i], m), m);
  return r;
}

// Limb and element counts of the Kronecker form of a with slots of s words.
template <class T>
inline void compute_gmp_limb(const t_upolymodp<T>& a, int s, int& limbs, int& elements) {
  const int64_t bytes = (int64_t)s * (a.getdegree() + 1) * (int64_t)sizeof(T);
  limbs = (int)((bytes + 7) / 8);
  elements = limbs * (int)(8 / sizeof(T));
}

}  // namespace simodp
