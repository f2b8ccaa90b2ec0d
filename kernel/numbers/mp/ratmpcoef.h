// The GMP rational kind (18): an exact fraction in a heap cell of its own, in
// canonical form and normal form as a coefficient (never zero, never a
// denominator of 1: those results become the zero kind and the GMP integer).
#pragma once
#include <cstdio>
#include <gmp.h>
#include "runtime/records/records.h"
#include "coef/coef_numtypes.h"
#include "numbers/mp/intmpcoef.h"
#include "numbers/common/numlife.h"

void coefratmp_vtable_init();

inline __mpq_struct* ratmpof(const coef& c) { return *coef_ptr<t_ratmpcell>(c); }

// n/d canonicalised and normalised; a zero denominator is run-time error 302.
coef ratmp_numden2coef(int n, int d);
coef ratmp_numdenll2coef(long long n, long long d);
// Cells for many fractions made in a row from machine words (the terms of a
// product): each fraction's cell taken from a batch, a part of one word held
// in the cell's own limb, a larger one in a block of two limbs from the
// small blocks, a batch at a time; integers from t_intmpcells; the unused
// blocks go back when it ends.
class t_ratmpcells {
 public:
  t_ratmpcells() = default;
  t_ratmpcells(const t_ratmpcells&) = delete;
  t_ratmpcells& operator=(const t_ratmpcells&) = delete;
  ~t_ratmpcells();
  // c, whatever it held (nothing is freed), becomes -m/d (neg) or m/d for
  // coprime m, d > 0 below 2^128, made in its cells from the words (no
  // arithmetic of GMP's, no temporary) where c lies: the GMP integer m when d
  // is 1.
  void set(coef& c, unsigned __int128 m, unsigned __int128 d, bool neg) {
    if (d == 1) return setinteger(c, m, neg);
    // (inline: a product's terms make one each, and the calls took half of
    // the making) the batches hold a fraction's blocks, or error 436 leaves
    // them untouched
    const bool wide = ((m | d) >> 64) != 0;
    if (m_nextrec == m_countrec || (wide && m_countlimb - m_nextlimb < 2)) refill(wide);
    auto* cell = static_cast<t_mpqcell*>(m_rec[m_nextrec++]);
    setpart(mpq_numref(&cell->q), &cell->num, m, neg);
    setpart(mpq_denref(&cell->q), &cell->den, d, false);
    c = coef_zero();
    coef_ptr<t_ratmpcell>(c) = reinterpret_cast<t_ratmpcell>(&cell->q);
    c.flag = BH_RATMP;
  }
  // The same into raw records (nothing is freed), the limbs from the
  // batches: the integer -m or m (m below 2^128), the fraction -m/d or m/d
  // (d > 0, coprime to m, both below 2^128; d = 1 kept as the denominator).
  void set(__mpz_struct* z, unsigned __int128 m, bool neg);
  void set(__mpq_struct* q, unsigned __int128 m, unsigned __int128 d, bool neg);
  // c, whatever it held, becomes the fraction of the next record of b, read
  // in a cell of the batch as the kind's file entry reads it (zero or a
  // whole number normalised): false, c zero, for a record that does not
  // read or reads 0 (memory refused, error 436, also leaves c zero).
  bool load(coef& c, t_zlk_filebuf& b);

 private:
  static constexpr int kBatch = 32;
  // a block for the limbs of one part, two at most
  void* limbs();
  // room for a fraction's two blocks in the batch
  void reservelimbs();
  // a cell in the batch, and (wide) room for two blocks of limbs
  void refill(bool wide);
  // the integer -m or m
  void setinteger(coef& c, unsigned __int128 m, bool neg);
  // z, a part of a cell's record, made -m or m: in the cell's own limb when m
  // fits a word, else in a block of two limbs of the batch
  void setpart(__mpz_struct* z, mp_limb_t* own, unsigned __int128 m, bool neg) {
    if (m >> 64) return setwords(z, m_limb[m_nextlimb++], m, neg);
    *own = (mp_limb_t)m;
    z->_mp_alloc = 1;
    z->_mp_size = neg ? -(int)(m != 0) : (int)(m != 0);
    z->_mp_d = own;
  }
  // z, a raw record, made -m or m (m > 0) in the block d of two limbs, both
  // its own: GMP frees it as two limbs, never taken for the own limb of a
  // cell (which a block of one limb must be checked for).
  static void setwords(__mpz_struct* z, void* d, unsigned __int128 m, bool neg) {
    const int n = (m >> 64) ? 2 : m ? 1 : 0;
    mp_limb_t* l = static_cast<mp_limb_t*>(d);
    l[0] = (mp_limb_t)m;
    l[1] = (mp_limb_t)(m >> 64);
    z->_mp_alloc = 2;
    z->_mp_size = neg ? -n : n;
    z->_mp_d = l;
  }
  void* m_rec[kBatch];
  void* m_limb[2 * kBatch];
  int m_nextrec = 0, m_countrec = 0, m_nextlimb = 0, m_countlimb = 0;
  t_intmpcells m_ints;
};
char* ratmp_coef2strfmt(const char* fmt, const coef* c);
// The narrowest double interval holding x.
t_dbiasinterval ratmp_enclose(const __mpq_struct* x);
char* ratmp_coef2str(const coef* c);
void ratmp_MLConcept_write(FILE* f, const coef* c);
void ratmp_deletecoef(coef* c);

// Typed members of the cell form.
// The binary file form of one number (also one block element): numerator then
// denominator in GMP's raw format. A zero denominator fails the read; the
// value read is canonicalised.
bool save(const __mpq_struct* x, FILE* f);
bool load(__mpq_struct* x, FILE* f);
bool load(__mpq_struct* x, t_zlk_filebuf& b);
// While one lives on a thread, the rationals that the thread reads are taken
// in the lowest terms they were written in: for a file that this kernel wrote
// itself a moment ago into a folder of its own (the greatest common divisor
// that puts a fraction of another file in its lowest terms is most of the time
// its reading takes). A denominator that is not positive is still refused or
// canonicalised.
class t_ratmp_ownfile {
 public:
  t_ratmp_ownfile();
  ~t_ratmp_ownfile();
  t_ratmp_ownfile(const t_ratmp_ownfile&) = delete;
  t_ratmp_ownfile& operator=(const t_ratmp_ownfile&) = delete;
};
coef move2coef(t_ratmpcell& p);
coef copy2coef(const t_ratmpcell& p);
inline bool imagiszero(const t_ratmpcell&) { return true; }
inline void add(t_ratmpcell& r, const t_ratmpcell& x, const t_ratmpcell& y) { mpq_add(*r, *x, *y); }
inline void mul(t_ratmpcell& r, const t_ratmpcell& x, const t_ratmpcell& y) { mpq_mul(*r, *x, *y); }
inline void div(t_ratmpcell& r, const t_ratmpcell& x, const t_ratmpcell& y) { mpq_div(*r, *x, *y); }
void fminc(t_ratmpcell& r, const t_ratmpcell& x, const t_ratmpcell& y);
// Mixed with an integer: the integer as a fraction over 1.
void add(t_ratmpcell& r, const t_ratmpcell& x, const t_intmpcell& y);
void add(t_ratmpcell& r, const t_intmpcell& x, const t_ratmpcell& y);
void mul(t_ratmpcell& r, const t_ratmpcell& x, const t_intmpcell& y);
void mul(t_ratmpcell& r, const t_intmpcell& x, const t_ratmpcell& y);
void div(t_ratmpcell& r, const t_ratmpcell& x, const t_intmpcell& y);
void div(t_ratmpcell& r, const t_intmpcell& x, const t_ratmpcell& y);
void fminc(t_ratmpcell& r, const t_ratmpcell& x, const t_intmpcell& y);
void fminc(t_ratmpcell& r, const t_intmpcell& x, const t_ratmpcell& y);

inline void convert(double& r, const t_ratmpcell& x) { r = mpq_get_d(*x); }
inline void zlk_abs(t_ratmpcell& r, const t_ratmpcell& x) { mpq_abs(*r, *x); }
void zlk_pow_ui(t_ratmpcell& r, const t_ratmpcell& x, unsigned n);
inline void zlk_pow_ui(t_ratmpcell& x, unsigned n) { zlk_pow_ui(x, x, n); }
inline int zlk_cmpq(const t_ratmpcell& a, const t_ratmpcell& b) { return mpq_cmp(*a, *b); }
inline bool cmpeq(const t_ratmpcell& a, const t_ratmpcell& b) { return mpq_equal(*a, *b) != 0; }
inline bool cmplt(const t_ratmpcell& a, const t_ratmpcell& b) { return zlk_cmpq(a, b) < 0; }
inline bool cmple(const t_ratmpcell& a, const t_ratmpcell& b) { return zlk_cmpq(a, b) <= 0; }
inline bool cmpgt(const t_ratmpcell& a, const t_ratmpcell& b) { return zlk_cmpq(a, b) > 0; }
inline bool cmpge(const t_ratmpcell& a, const t_ratmpcell& b) { return zlk_cmpq(a, b) >= 0; }
inline bool cmpeq0(const t_ratmpcell& a) { return mpq_sgn(*a) == 0; }
inline bool cmplt0(const t_ratmpcell& a) { return mpq_sgn(*a) < 0; }
inline bool cmple0(const t_ratmpcell& a) { return mpq_sgn(*a) <= 0; }
inline bool cmpgt0(const t_ratmpcell& a) { return mpq_sgn(*a) > 0; }
inline bool cmpge0(const t_ratmpcell& a) { return mpq_sgn(*a) >= 0; }
inline bool cmp0eq(const t_ratmpcell& b) { return mpq_sgn(*b) == 0; }
inline bool cmp0lt(const t_ratmpcell& b) { return mpq_sgn(*b) > 0; }
inline bool cmp0le(const t_ratmpcell& b) { return mpq_sgn(*b) >= 0; }
inline bool cmp0gt(const t_ratmpcell& b) { return mpq_sgn(*b) < 0; }
inline bool cmp0ge(const t_ratmpcell& b) { return mpq_sgn(*b) <= 0; }
inline bool cmpeqneg1(const t_ratmpcell& a) { return mpq_cmp_si(*a, -1, 1) == 0; }
// Exact order against an integer and against a double (a NaN is unordered: 2).
int zlk_cmpqz(const t_ratmpcell& a, const t_intmpcell& b);
int zlk_cmpqd(const t_ratmpcell& a, double b);
// Order of (a, b) as -1, 0, 1, or 2 for a NaN.
inline int zlk_order(const t_ratmpcell& a, const t_intmpcell& b) { return zlk_cmpqz(a, b); }
inline int zlk_order(const t_ratmpcell& a, const double& b) { return zlk_cmpqd(a, b); }
inline int zlk_order(const t_intmpcell& a, const t_ratmpcell& b) { return -zlk_cmpqz(b, a); }
inline int zlk_order(const double& a, const t_ratmpcell& b) { int s = zlk_cmpqd(b, a); return s == 2 ? 2 : -s; }
#define ZLK_RATMP_CMP(A, B)                                                              \
  inline bool cmpeq(const A& a, const B& b) { return zlk_order(a, b) == 0; }             \
  inline bool cmplt(const A& a, const B& b) { return zlk_order(a, b) == -1; }            \
  inline bool cmple(const A& a, const B& b) { int s = zlk_order(a, b); return s <= 0; }  \
  inline bool cmpgt(const A& a, const B& b) { return zlk_order(a, b) == 1; }             \
  inline bool cmpge(const A& a, const B& b) { int s = zlk_order(a, b); return s == 0 || s == 1; }
ZLK_RATMP_CMP(t_ratmpcell, t_intmpcell)
ZLK_RATMP_CMP(t_intmpcell, t_ratmpcell)
ZLK_RATMP_CMP(t_ratmpcell, double)
ZLK_RATMP_CMP(double, t_ratmpcell)
#undef ZLK_RATMP_CMP

class t_cctx;
struct SCSCP_stFileclient;
int export_openmath(t_cctx* ctx, const t_ratmpcell& x, SCSCP_stFileclient** client, bool multivariate);
void tex_out_coef(t_cctx* ctx, FILE* f, const t_ratmpcell& x, int monomial);
void fortran_write(FILE* f, const t_ratmpcell& x);
void c_write(FILE* f, const t_ratmpcell& x);
