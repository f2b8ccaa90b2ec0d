// The GMP integer kind (22): an exact integer of any size in a heap cell of its
// own, never zero as a coefficient. The typed members below let the generic
// number templates compute on the cell form directly.
#pragma once
#include <cstdint>
#include <cstdio>
#include <gmp.h>
#include "runtime/records/records.h"
#include "coef/coef_numtypes.h"
#include "numbers/common/numlife.h"

class t_zlk_filebuf;

void coefintmp_vtable_init();

// Bit size beyond which an integer power is refused (run-time error 707) rather
// than left to exhaust memory inside GMP.
constexpr unsigned long long ZLK_INTMP_MAXPOWBITS = 1ULL << 32;
// Whether an exact power of n factors of bits bits each (log2 of the base's
// size, not its floor: 3^n has n log2 3 bits) can be made: within
// ZLK_INTMP_MAXPOWBITS (else run-time error 707; the product is never formed,
// so no exponent wraps it round), and, with the operands of its squarings, in
// the memory the process may have (else error 375).
bool zlk_intmp_powfits(double bits, unsigned long long n);
// The bits a factor adds to a power: log2 |z| (0 for 0); of a rational, its
// numerator's and denominator's together; of a complex rational a + ib, a
// bound: the larger numerator's, half a bit for |a + ib| <= sqrt 2 max(|a|, |b|),
// and both denominators'.
double zlk_mpz_log2abs(const __mpz_struct* z);
double zlk_mpq_log2bits(const __mpq_struct* q);
double zlk_mpq_log2bits(const __mpq_struct* re, const __mpq_struct* im);

inline __mpz_struct* intmpof(const coef& c) { return *coef_ptr<t_intmpcell>(c); }

// A new normalised coefficient holding v (copied) or taking the cell over.
coef intmp_ll2coef(long long v);
// c, whatever it held (nothing is freed), becomes v: written where it lies,
// rather than built aside and copied (which stalls on the partial writes).
inline void intmp_setll(coef& c, long long v) {
  c = coef_zero();
  if (v == 0) return;
  coef_ptr<t_intmpcell>(c) = reinterpret_cast<t_intmpcell>(zlk_mpzcell_ll(v));
  c.flag = BH_INTMP;
}
// Cells for many integers made in a row (the terms of a product), taken from
// the slab a batch at a time; the unused ones go back when it ends.
class t_intmpcells {
 public:
  t_intmpcells() = default;
  t_intmpcells(const t_intmpcells&) = delete;
  t_intmpcells& operator=(const t_intmpcells&) = delete;
  ~t_intmpcells() { zlk_cellblock_free_chain(zlk_slabchain(m_cell + m_next, (size_t)(m_count - m_next))); }
  // The same as intmp_setll(c, v). (Always in line: the products' kernels
  // make one a term, and a call there cost the Poisson product of 2,926
  // terms a tenth.)
  [[gnu::always_inline]] void setll(coef& c, long long v) {
    c = coef_zero();
    if (v == 0) return;
    coef_ptr<t_intmpcell>(c) = reinterpret_cast<t_intmpcell>(zlk_mpzcell_in(take(), v));
    c.flag = BH_INTMP;
  }
  // c, whatever it held, becomes the integer of the next record of b, read
  // as the kind's file entry reads it: false, c zero, for a record that does
  // not read or reads 0 (memory refused, error 436, also leaves c zero).
  bool load(coef& c, t_zlk_filebuf& b);

 private:
  [[gnu::always_inline]] void* take() {
    if (m_next == m_count) {
      zlk_cellblock_alloc_many(m_cell, kBatch);
      m_next = 0, m_count = kBatch;
    }
    return m_cell[m_next++];
  }

  static constexpr int kBatch = 64;
  void* m_cell[kBatch];
  int m_next = 0, m_count = 0;
};
coef intmp_int2coef(int v);
coef intmp_strentierlong2coef(const char* text);

// x as a signed 64-bit integer; *ovf is 1 when x does not fit, and the result is
// then the low 64 bits of x in two's complement.
long long intmp2ll_ovf(const __mpz_struct* x, int* ovf);
bool intmp_isentier(const __mpz_struct* x);
// Sets x exactly from any signed 64-bit value.
void assign(__mpz_struct* x, long long v);

// Table entries reached from the other exact kinds.
long long intmp_coef2ll(const coef* c);
double intmp_coef2dbl(const coef* c);
char* intmp_coef2str(const coef* c);
char* intmp_coef2strfmt(const char* fmt, const coef* c);
int intmpcoef_export_msgfmt(const coef* c, FILE* f, const char* fmt);
void intmp_MLConcept_write(FILE* f, const coef* c);
void intmp_deletecoef(coef* c);
int intmp_savecoef(const coef* c, FILE* f);
int intmp_loadcoef(coef* c, FILE* f);
int intmp_saveF(const coef* c, FILE* f, int nexp, int ncol, int* exps);
coef intmp_loadF(FILE* f, int n, int* exps, int* status);
// Symmetric remainder of x by m > 0: the representative in (-m/2, m/2].
void intmp_modulo_coefnum(__mpz_struct* r, const __mpz_struct* x, const __mpz_struct* m);
// Whether m can be a modulus: the zero coefficient reports error 302, any
// other value than a positive GMP integer error 751.
bool intmp_modulus_ok(const coef* m);
// The table entry: c reduced in place by m, unchanged when m cannot reduce.
void intmp_modulo_coefnum_coef(coef* c, const coef* m);
// Extended gcd g = s*a + t*b of two coefficients of kinds 0 or 22, normalised.
void intmp_gcdext_coef(const coef* a, const coef* b, coef* g, coef* s, coef* t);
// One step of a running gcd of numbers: the first number met (started false)
// is taken as it is, each further one folded in by the gcd entry of the pair
// (its kind, the running value's kind). The gcd_allcoef entry of the kinds
// whose numbers fold this way: GMP integers and residues.
void intmp_gcd_allcoef(const coef* c, coef* acc, bool& started);
// The gcd of a number and a series polynomial, in either order: the running
// gcd of every number met in a, then in b, through their kinds' gcd_allcoef.
coef intmp_gcd_polrcoef(t_cctx* ctx, const coef* a, const coef* b);
// Raw GMP form written and read from a stream; the read is bounded by the bytes
// left in the file and refuses anything malformed.
int intmp_file_out_raw(FILE* f, const __mpz_struct* x);
int intmp_file_inp_raw(FILE* f, __mpz_struct* x);
// The binary file form of one number (also one block element): true when every
// part was transferred.
inline bool save(const __mpz_struct* x, FILE* f) { return intmp_file_out_raw(f, x) != 0; }
inline bool load(__mpz_struct* x, FILE* f) { return intmp_file_inp_raw(f, x) != 0; }
// The same record from a buffered reader of the file.
int intmp_buf_inp_raw(t_zlk_filebuf& b, __mpz_struct* x);
inline bool load(__mpz_struct* x, t_zlk_filebuf& b) { return intmp_buf_inp_raw(b, x) != 0; }
// What a reader of fractions asks of a number's limbs in the pass that writes
// them, rather than in passes over them after it: the absolute value modulo
// 2^64 - 1 (a word congruent to it: 2^64 - 1 may stand for 0) or, when
// ref is given, whether the value times k is ref times refk, the limbs also
// copied to copy (room for copysize limbs; a record of more is read without
// the relation, ref left null).
struct t_intmp_limbfold {
  uint64_t mod = 0;
  const mp_limb_t* ref = nullptr;
  size_t refsize = 0;
  uint64_t k = 1, refk = 1;
  mp_limb_t* copy = nullptr;
  size_t copysize = 0;
  bool same = false;
};
// low + high·2^32 modulo 2^64 - 1 (2^64 is 1 there; 2^64 - 1 may stand for
// 0), the value of limbs whose low and high halves were summed apart.
inline uint64_t intmp_halves_mod(uint64_t low, uint64_t high) {
  const auto addmod = [](uint64_t a, uint64_t b) {
    const uint64_t s = a + b;
    return s + (s < a);
  };
  const unsigned __int128 t = (unsigned __int128)high << 32;
  return addmod(addmod((uint64_t)t, (uint64_t)(t >> 64)), low);
}
// The record of intmp_buf_inp_raw, folded into fold on the way.
int intmp_buf_inp_folded(t_zlk_filebuf& b, __mpz_struct* x, t_intmp_limbfold& fold);
// The next two records, the first of two words at most and the second a
// positive word at most, into x and y (y into the limb it has), and x's limbs
// modulo 2^64 - 1 into xmod, as intmp_buf_inp_folded sums them; false,
// nothing taken, when the block does not hold both with the bytes a whole
// read of each takes, or they are longer.
bool intmp_buf_inp_shortpair(t_zlk_filebuf& b, __mpz_struct* x, __mpz_struct* y, uint64_t& xmod);
// Of the next record, where its head lies in b's block, not taken: the count
// of its bytes; false when the head is not in the block.
bool intmp_buf_bytesahead(const t_zlk_filebuf& b, size_t& bytes);
// Of the next record, a positive number whose head and leading bytes lie in
// b's block, not taken: its value about d·2^exp (d in [0.5, 1), as
// mpz_get_d_2exp gives it) and the limbs its bytes make; false otherwise.
bool intmp_buf_leadahead(const t_zlk_filebuf& b, double& d, long& exp, size_t& limbs);
// The narrowest double interval holding x.
t_dbiasinterval intmp_enclose(const __mpz_struct* x);
// The double interval [d, d] widened one step on the side where an exact value
// lies (side < 0: below d, side > 0: above d).
t_dbiasinterval intmp_enclose_at(double d, int side);
// Digits of |x| in base p (at least 1).
long ceil_log_p(const __mpz_struct* x, int p);

// Typed members of the cell form.
inline bool imagiszero(const t_intmpcell&) { return true; }
// Values and results within a signed machine word are computed as words and
// stay in the limb the destination has (GMP would first grow it by a limb);
// anything larger is GMP's.
inline bool zlk_mpz_getword(const __mpz_struct* x, int64_t& v) {
  const int n = x->_mp_size;
  if (n == 0) return v = 0, true;
  if (n > 1 || n < -1 || (x->_mp_d[0] >> 63)) return false;
  v = n < 0 ? -(int64_t)x->_mp_d[0] : (int64_t)x->_mp_d[0];
  return true;
}
inline bool zlk_mpz_setword(__mpz_struct* x, int64_t v) {
  if (x->_mp_alloc < 1) return false;
  x->_mp_size = v < 0 ? -1 : v > 0;
  x->_mp_d[0] = v < 0 ? 0ULL - (uint64_t)v : (uint64_t)v;
  return true;
}
inline void add(t_intmpcell& r, const t_intmpcell& x, const t_intmpcell& y) {
  int64_t a, b, s;
  if (zlk_mpz_getword(*x, a) && zlk_mpz_getword(*y, b) && !__builtin_add_overflow(a, b, &s) && zlk_mpz_setword(*r, s))
    return;
  mpz_add(*r, *x, *y);
}
inline void mul(t_intmpcell& r, const t_intmpcell& x, const t_intmpcell& y) {
  int64_t a, b, p;
  if (zlk_mpz_getword(*x, a) && zlk_mpz_getword(*y, b) && !__builtin_mul_overflow(a, b, &p) && zlk_mpz_setword(*r, p))
    return;
  mpz_mul(*r, *x, *y);
}
inline void fminc(t_intmpcell& r, const t_intmpcell& x, const t_intmpcell& y) {
  int64_t a, b, c, p, s;
  if (zlk_mpz_getword(*x, a) && zlk_mpz_getword(*y, b) && zlk_mpz_getword(*r, c) && !__builtin_mul_overflow(a, b, &p) &&
      !__builtin_add_overflow(c, p, &s) && zlk_mpz_setword(*r, s))
    return;
  mpz_addmul(*r, *x, *y);
}
coef move2coef(t_intmpcell& p);
coef copy2coef(const t_intmpcell& p);
inline void convert(double& r, const t_intmpcell& x) { r = mpz_get_d(*x); }
inline void zlk_abs(t_intmpcell& r, const t_intmpcell& x) { mpz_abs(*r, *x); }
inline void zlk_pow_ui(t_intmpcell& r, const t_intmpcell& x, unsigned n) { mpz_pow_ui(*r, *x, n); }
inline void zlk_pow_ui(t_intmpcell& x, unsigned n) { mpz_pow_ui(*x, *x, n); }
inline bool cmpeq(const t_intmpcell& a, const t_intmpcell& b) { return mpz_cmp(*a, *b) == 0; }
inline bool cmplt(const t_intmpcell& a, const t_intmpcell& b) { return mpz_cmp(*a, *b) < 0; }
inline bool cmple(const t_intmpcell& a, const t_intmpcell& b) { return mpz_cmp(*a, *b) <= 0; }
inline bool cmpgt(const t_intmpcell& a, const t_intmpcell& b) { return mpz_cmp(*a, *b) > 0; }
inline bool cmpge(const t_intmpcell& a, const t_intmpcell& b) { return mpz_cmp(*a, *b) >= 0; }
inline bool cmpeq0(const t_intmpcell& a) { return mpz_sgn(*a) == 0; }
inline bool cmplt0(const t_intmpcell& a) { return mpz_sgn(*a) < 0; }
inline bool cmple0(const t_intmpcell& a) { return mpz_sgn(*a) <= 0; }
inline bool cmpgt0(const t_intmpcell& a) { return mpz_sgn(*a) > 0; }
inline bool cmpge0(const t_intmpcell& a) { return mpz_sgn(*a) >= 0; }
inline bool cmp0eq(const t_intmpcell& b) { return mpz_sgn(*b) == 0; }
inline bool cmp0lt(const t_intmpcell& b) { return mpz_sgn(*b) > 0; }
inline bool cmp0le(const t_intmpcell& b) { return mpz_sgn(*b) >= 0; }
inline bool cmp0gt(const t_intmpcell& b) { return mpz_sgn(*b) < 0; }
inline bool cmp0ge(const t_intmpcell& b) { return mpz_sgn(*b) <= 0; }
inline bool cmpeqneg1(const t_intmpcell& a) { return mpz_cmp_si(*a, -1) == 0; }
// Exact order against a double; a NaN is neither equal nor ordered.
inline int zlk_cmpd(const t_intmpcell& a, double b) { return b != b ? 2 : mpz_cmp_d(*a, b); }
inline bool cmpeq(const t_intmpcell& a, const double& b) { return zlk_cmpd(a, b) == 0; }
inline bool cmplt(const t_intmpcell& a, const double& b) { int s = zlk_cmpd(a, b); return s < 0; }
inline bool cmple(const t_intmpcell& a, const double& b) { int s = zlk_cmpd(a, b); return s <= 0; }
inline bool cmpgt(const t_intmpcell& a, const double& b) { int s = zlk_cmpd(a, b); return s > 0 && s != 2; }
inline bool cmpge(const t_intmpcell& a, const double& b) { int s = zlk_cmpd(a, b); return s >= 0 && s != 2; }
inline bool cmpeq(const double& a, const t_intmpcell& b) { return cmpeq(b, a); }
inline bool cmplt(const double& a, const t_intmpcell& b) { return a == a && cmpgt(b, a); }
inline bool cmple(const double& a, const t_intmpcell& b) { return a == a && cmpge(b, a); }
inline bool cmpgt(const double& a, const t_intmpcell& b) { return a == a && cmplt(b, a); }
inline bool cmpge(const double& a, const t_intmpcell& b) { return a == a && cmple(b, a); }

class t_cctx;
struct SCSCP_stFileclient;
int export_openmath(t_cctx* ctx, const t_intmpcell& x, SCSCP_stFileclient** client, bool multivariate);
void tex_out_coef(t_cctx* ctx, FILE* f, const t_intmpcell& x, int monomial);
void fortran_write(FILE* f, const t_intmpcell& x);
void c_write(FILE* f, const t_intmpcell& x);

// Every number in the coefficient, in any representation, is a GMP integer or zero.
bool zlk_coef_isringZ(const coef* c);
// ... a GMP integer or rational, or zero.
bool zlk_coef_isringQ(const coef* c);
// ... a GMP integer or rational, real or complex, or zero.
bool zlk_coef_isringQI(const coef* c);
