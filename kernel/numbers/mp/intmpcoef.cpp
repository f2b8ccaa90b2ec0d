#include "numbers/mp/intmpcoef.h"
#include <algorithm>
#include <initializer_list>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define ZLK_INTMP_RELATE_VECTOR 1
#endif
#include "coef/coef_cctxsettings.h"
#include "coef/coefcree.h"
#include "coef/coefnum_pairs.h"
#include "numbers/common/coef_funcmath.h"
#include "numbers/machine/dbl_funcs.h"
#include "coef/coefnum_register.h"
#include "coef/coefnum_shared.h"
#include "coef/coefutil.h"
#include "coef/coefvalue.h"
#include "coef/coefvtable.h"
#include "coef/coefvtable_default.h"
#include "numbers/machine/dblcoef.h"
#include "numbers/text/dblcoef_text.h"
#include "numbers/mp/gmpcoef_mixed.h"
#include "numbers/mp/mp_tmp.h"
#include "numbers/common/gmpcoef_shared.h"
#include "numbers/common/gmpmem.h"
#include "numbers/intervals/intdblcoef.h"
#include "numbers/modes/modenum_convert.h"
#include "numbers/mp/gmpcoef_affnum.h"
#include "numbers/text/affnum.h"
#include "coef/savefcoef_exp.h"
#include "runtime/objects/objects.h"
#include "runtime/files/files.h"
#include "runtime/messages/messages.h"
#include "runtime/errors/errors.h"
#include "coef/coefzero.h"
#include "runtime/system/system.h"


coef move2coef(t_intmpcell& p) {
  if (mpz_sgn(*p) == 0) {
    clear(p);
    return coef_zero();
  }
  coef c = coef_zero();
  coef_ptr<t_intmpcell>(c) = p;
  c.flag = BH_INTMP;
  return c;
}
coef copy2coef(const t_intmpcell& p) { return copy2coef(static_cast<const __mpz_struct*>(*p)); }

void assign(__mpz_struct* x, long long v) {
  if constexpr (sizeof(long) == sizeof(long long)) {
    mpz_set_si(x, (long)v);
    return;
  }
  // high half with its sign, then the low half unsigned: independent of the width of long
  mpz_set_si(x, (long)(v >> 32));
  mpz_mul_2exp(x, x, 32);
  mpz_add_ui(x, x, (unsigned long)((unsigned long long)v & 0xffffffffULL));
}

namespace {

t_intmpcell newint() {
  t_intmpcell p;
  allocate(p);
  return p;
}

using gmpcoef::release;

// The value as a double coefficient (GMP's truncating conversion).
coef todbl(coef* c, int keep) {
  coef d = doublcoef(mpz_get_d(intmpof(*c)));
  release(c, keep);
  return d;
}

using namespace gmpmixed;

// Exact quotient of two integers: a normalised rational.
// The operands handed over and the quotient go with an unwinding (error 436).
coef intmp_div_intmpcoef(t_cctx*, coef* a, int ka, coef* b, int kb) {
  coefnum_detail::t_pairhold<t_intmpcell, t_intmpcell, t_ratmpcell> hold(a, ka, b, kb);
  t_qtmp q;
  mpz_set(mpq_numref(q.q), intmpof(*a));
  mpz_set(mpq_denref(q.q), intmpof(*b));
  mpq_canonicalize(q.q);
  release(a, ka);
  release(b, kb);
  return move2coef(q.q);
}

// Truncating remainder: the sign of the dividend, an exact multiple gives zero.
coef intmp_mod_intmpcoef(coef* a, int ka, coef* b, int kb) {
  t_intmpcell r = newint();
  mpz_tdiv_r(*r, intmpof(*a), intmpof(*b));
  release(a, ka);
  release(b, kb);
  return move2coef(r);
}
coef intmp_mod_dblcoef(coef* a, int ka, coef* b, int kb) {
  double x = mpz_get_d(intmpof(*a)), y = coef2type<double>(*b);
  release(a, ka);
  if (!kb) coef_setzero(*b);
  return doublcoef(std::fmod(x, y));
}
coef dbl_mod_intmpcoef(coef* a, int ka, coef* b, int kb) {
  double x = coef2type<double>(*a), y = mpz_get_d(intmpof(*b));
  if (!ka) coef_setzero(*a);
  release(b, kb);
  return doublcoef(std::fmod(x, y));
}

coef intmp_sqrtcoef(t_cctx* ctx, coef* a, int keep) {
  const __mpz_struct* x = intmpof(*a);
  if (mpz_perfect_square_p(x)) {
    t_intmpcell r = newint();
    mpz_sqrt(*r, x);
    release(a, keep);
    return move2coef(r);
  }
  coef d = todbl(a, keep);
  return coef_sqrt(ctx, d, 1);
}

coef intmp_abscoef(t_cctx*, coef* a, int keep) {
  t_intmpcell r = newint();
  mpz_abs(*r, intmpof(*a));
  release(a, keep);
  return move2coef(r);
}

// The integer itself for the nearest integer and the integer part.
coef intmp_samecoef(t_cctx*, coef* a, int keep) {
  if (keep) return copy2coef(coef_ptr<t_intmpcell>(*a));
  coef r = *a;
  coef_setzero(*a);
  return r;
}

coef intmp_copycoef(coef c) { return copy2coef(coef_ptr<t_intmpcell>(c)); }
bool intmp_isentierlongcoef(const coef* c) { return intmp_isentier(intmpof(*c)); }
int intmp_cmp_egal_1(const coef* c) { return mpz_cmp_ui(intmpof(*c), 1) == 0; }
int intmp_cmp_egal_neg1(const coef* c) { return mpz_cmp_si(intmpof(*c), -1) == 0; }
void intmp_statcoef(const coef* c, t_statcount* a, t_statcount* b, t_statcount* cc, t_statcount* d) {
  const t_intmpcell p = coef_ptr<t_intmpcell>(*c);
  statcoef(&p, a, b, cc, d);
}

coef intmp_argcoef(t_cctx*, coef* c, int keep) {
  const bool neg = mpz_sgn(intmpof(*c)) < 0;
  release(c, keep);
  return neg ? doublcoef(M_PI) : coef_zero();
}

// NUMRAT: the machine rational n/1 when it fits 64 bits, else a double.
coef intmp_modenumconvertcopy_modenumrat(coef c) {
  int ovf;
  long long v = intmp2ll_ovf(intmpof(c), &ovf);
  if (ovf) return doublcoef(mpz_get_d(intmpof(c)));
  return copy2coef(rationnel{v, 1});
}
coef intmp_modenumconvertcopy_dbl(coef c) { return doublcoef(mpz_get_d(intmpof(c))); }
// NUMDBLINT: the narrowest double interval holding the integer.
coef intmp_convertcopy_intdbl(coef c) {
  const t_dbiasinterval v = intmp_enclose(intmpof(c));
  return intdbl2coef(intdbl_cree(v.inf, v.sup));
}

// Integer powers. Base 1 and -1 take any exponent; otherwise the result's bit
// size is estimated first, so that a power too large for memory is refused with
// a run-time error instead of ending the process inside GMP.
coef (*g_exponentiation_next)(coef*, coef*) = nullptr;

coef intmp_power(const __mpz_struct* base, const __mpz_struct* e) {
  if (mpz_sgn(e) == 0) return copycoef(coef_cctx_get1(nullptr));
  const bool unit = mpz_cmpabs_ui(base, 1) == 0;
  unsigned long n;
  if (unit) {
    n = mpz_odd_p(e) ? 1 : 2;
  } else {
    if (!mpz_fits_ulong_p(e) && mpz_sgn(e) > 0) {
      zlk_runerror(707, (long long)ZLK_INTMP_MAXPOWBITS);
      return coef_zero();
    }
    mpz_t ae;
    mpz_init(ae);
    mpz_abs(ae, e);
    const bool fits = mpz_fits_ulong_p(ae);
    n = fits ? mpz_get_ui(ae) : 0;
    mpz_clear(ae);
    if (!fits) {
      zlk_runerror(707, (long long)ZLK_INTMP_MAXPOWBITS);
      return coef_zero();
    }
    if (!zlk_intmp_powfits(zlk_mpz_log2abs(base), n)) return coef_zero();
  }
  // a power refused its memory (error 436) takes its cell with it
  if (mpz_sgn(e) > 0) {
    t_intmpcell r = newint();
    try {
      mpz_pow_ui(*r, base, n);
    } catch (...) {
      clear(r);
      throw;
    }
    return move2coef(r);
  }
  t_qtmp q;
  mpz_pow_ui(mpq_denref(q.q), base, n);
  mpz_set_ui(mpq_numref(q.q), 1);
  mpq_canonicalize(q.q);
  return move2coef(q.q);
}

// base^e for an integer exponent e; both operands are consumed.
coef intmp_exponentiation(coef* a, coef* b) {
  if (b->flag == BH_INTMP && (a->flag == BH_INTMP || a->flag == BH_ZERO)) {
    coef r;
    if (a->flag == BH_ZERO) {
      if (mpz_sgn(intmpof(*b)) < 0) {
        zlk_runerror(302);
        r = coef_zero();
      } else {
        r = coef_zero();
      }
    } else {
      try {
        r = intmp_power(intmpof(*a), intmpof(*b));
      } catch (...) {
        // the operands handed over go with a power refused its memory
        annulcoef(a);
        annulcoef(b);
        throw;
      }
    }
    annulcoef(a);
    annulcoef(b);
    return r;
  }
  return g_exponentiation_next(a, b);
}

// The exponent as a double for a double base, and the base as a double for a double exponent.
coef intmp_power_real_dbl_coef(coef* base, int keep, const coef* exponent) {
  coef b = todbl(base, keep);
  return coef_rec(b).power_real[BH_DBL](&b, 0, exponent);
}
coef dbl_power_real_intmp_coef(coef* base, int keep, const coef* exponent) {
  coef e = doublcoef(mpz_get_d(intmpof(*exponent)));
  return coef_rec(*base).power_real[(unsigned char)e.flag](base, keep, &e);
}

coef intmp_power_ui(t_cctx*, coef* a, int keep, unsigned int n) {
  if (n == 0) {
    release(a, keep);
    return copycoef(coef_cctx_get1(nullptr));
  }
  coef r;
  try {
    t_ztmp e;
    mpz_set_ui(e.v, n);
    r = intmp_power(intmpof(*a), e.v);
  } catch (...) {
    release(a, keep);  // memory refused (error 436): a handed operand goes too
    throw;
  }
  release(a, keep);
  return r;
}

void intmp_gcdext_entry(t_cctx*, const coef* a, const coef* b, coef* g, coef* s, coef* t) {
  intmp_gcdext_coef(a, b, g, s, t);
}
coef intmp_gcd_entry(t_cctx*, const coef* a, const coef* b) {
  t_intmpcell r = newint();
  mpz_gcd(*r, a->flag == BH_INTMP ? intmpof(*a) : *r, b->flag == BH_INTMP ? intmpof(*b) : *r);
  return move2coef(r);
}

}  // namespace

bool zlk_intmp_powfits(double bits, unsigned long long n) {
  const double total = bits * (double)n;
  if (total > (double)ZLK_INTMP_MAXPOWBITS) {
    zlk_runerror(707, (long long)ZLK_INTMP_MAXPOWBITS);
    return false;
  }
  // the result, the square it is made from and GMP's scratch beside them
  return zlk_requestok(zlk_requestbytes((unsigned long long)(total / 8) + 2, 3));
}

double zlk_mpz_log2abs(const __mpz_struct* z) {
  if (mpz_sgn(z) == 0) return 0;
  long e;
  const double m = std::fabs(mpz_get_d_2exp(&e, z));
  return (double)e + std::log2(m);
}

double zlk_mpq_log2bits(const __mpq_struct* q) {
  return zlk_mpz_log2abs(mpq_numref(q)) + zlk_mpz_log2abs(mpq_denref(q));
}

double zlk_mpq_log2bits(const __mpq_struct* re, const __mpq_struct* im) {
  const double top = std::max(zlk_mpz_log2abs(mpq_numref(re)), zlk_mpz_log2abs(mpq_numref(im)));
  return top + 0.5 + zlk_mpz_log2abs(mpq_denref(re)) + zlk_mpz_log2abs(mpq_denref(im));
}

void intmp_gcd_allcoef(const coef* c, coef* acc, bool& started) {
  if (!started) {
    annulcoef(acc);
    *acc = copycoef(*c);
    started = true;
    return;
  }
  coef g = coef_rec(*c).gcd[coef_col(*acc)](t_cctx::getLocalCctx(), c, acc);
  annulcoef(acc);
  *acc = g;
}

coef intmp_gcd_polrcoef(t_cctx*, const coef* a, const coef* b) {
  coef r = coef_zero();
  bool started = false;
  coef_rec(*a).gcd_allcoef(a, &r, started);
  if (!zlk_errorflag()) coef_rec(*b).gcd_allcoef(b, &r, started);
  return r;
}

coef intmp_int2coef(int v) { return intmp_ll2coef(v); }
coef intmp_ll2coef(long long v) {
  coef c;
  intmp_setll(c, v);
  return c;
}
coef intmp_strentierlong2coef(const char* text) {
  t_intmpcell p = newint();
  while (isspace((unsigned char)*text)) ++text;
  bool neg = false;
  if (*text == '+' || *text == '-') neg = *text++ == '-';
  try {
    if (mpz_set_str(*p, text, 10) != 0) mpz_set_ui(*p, 0);
  } catch (...) {
    // digits refused their limbs (error 436): the cell goes
    clear(p);
    throw;
  }
  if (neg) mpz_neg(*p, *p);
  return move2coef(p);
}

long long intmp2ll_ovf(const __mpz_struct* x, int* ovf) {
  *ovf = !intmp_isentier(x);
  // low 64 bits of |x| from its limbs, negated for a negative x: read where
  // they are, so that a power's exponent is read without memory
  unsigned long long u = 0;
  const size_t n = mpz_size(x);
  for (size_t k = 0; k < n && k * GMP_NUMB_BITS < 64; ++k)
    u |= (unsigned long long)mpz_getlimbn(x, (mp_size_t)k) << (k * GMP_NUMB_BITS);
  if (mpz_sgn(x) < 0) u = 0ULL - u;
  return (long long)u;
}

bool intmp_isentier(const __mpz_struct* x) {
  if (mpz_sgn(x) >= 0 && mpz_cmp_ui(x, 0xffffffffUL) <= 0) return true;
  // below 2^63 in size, or -2^63 itself
  const size_t bits = mpz_sizeinbase(x, 2);
  return bits < 64 || (bits == 64 && mpz_sgn(x) < 0 && mpz_scan1(x, 0) == 63);
}

// An integer that does not fit is an error, never a wrapped value.
long long intmp_coef2ll(const coef* c) {
  int ovf;
  long long v = intmp2ll_ovf(intmpof(*c), &ovf);
  if (ovf) {
    zlk_runerror(706);
    return 0;
  }
  return v;
}
double intmp_coef2dbl(const coef* c) { return mpz_get_d(intmpof(*c)); }

void intmp_deletecoef(coef* c) {
  if (c->flag != BH_INTMP) return;
  t_intmpcell p = coef_ptr<t_intmpcell>(*c);
  clear(p);
  coef_setzero(*c);
}

void intmp_modulo_coefnum(__mpz_struct* r, const __mpz_struct* x, const __mpz_struct* m) {
  // |x| < m/2 already: the common case of the lifting's centred coefficients
  if (mpz_sizeinbase(x, 2) + 1 < mpz_sizeinbase(m, 2)) {
    if (r != x) mpz_set(r, x);
    return;
  }
  mpz_t h;
  mpz_init(h);
  mpz_tdiv_q_2exp(h, m, 1);
  mpz_tdiv_r(r, x, m);
  if (mpz_cmp(r, h) > 0) mpz_sub(r, r, m);
  mpz_neg(h, h);
  const int c = mpz_cmp(r, h);
  if (mpz_even_p(m) ? c <= 0 : c < 0) mpz_add(r, r, m);
  mpz_clear(h);
}

bool intmp_modulus_ok(const coef* m) {
  if (m->flag == BH_ZERO) {
    zlk_runerror(302);
    return false;
  }
  if (m->flag != BH_INTMP || mpz_sgn(intmpof(*m)) <= 0) {
    zlk_runerror(751);
    return false;
  }
  return true;
}

void intmp_modulo_coefnum_coef(coef* c, const coef* m) {
  if (!intmp_modulus_ok(m)) return;
  __mpz_struct* x = intmpof(*c);
  intmp_modulo_coefnum(x, x, intmpof(*m));
  if (!mpz_sgn(x)) intmp_deletecoef(c);
}

void intmp_gcdext_coef(const coef* a, const coef* b, coef* g, coef* s, coef* t) {
  t_intmpcell x = newint(), y = newint(), pg = newint(), ps = newint(), pt = newint();
  if (a->flag == BH_INTMP) mpz_set(*x, intmpof(*a));
  if (b->flag == BH_INTMP) mpz_set(*y, intmpof(*b));
  mpz_gcdext(*pg, *ps, *pt, *x, *y);
  clear(x);
  clear(y);
  *g = move2coef(pg);
  *s = move2coef(ps);
  *t = move2coef(pt);
}

t_dbiasinterval intmp_enclose_at(double d, int side) {
  return {side < 0 ? std::nextafter(d, -INFINITY) : d, side > 0 ? std::nextafter(d, INFINITY) : d};
}
t_dbiasinterval intmp_enclose(const __mpz_struct* x) {
  const double d = mpz_get_d(x);  // truncated toward zero
  return intmp_enclose_at(d, mpz_cmp_d(x, d));
}

long ceil_log_p(const __mpz_struct* x, int p) {
  if (mpz_sgn(x) == 0) return 1;
  // GMP's size in base p may exceed the exact count by one for non-powers of two
  mpz_t a, q;
  mpz_init(a);
  mpz_init(q);
  mpz_abs(a, x);
  // GMP counts digits only in the bases up to 62; a larger base starts from
  // the bit count, which is at least the digit count, and walks down
  long n = p <= 62 ? (long)mpz_sizeinbase(a, p) : (long)(mpz_sizeinbase(a, 2) / (size_t)std::log2((double)p)) + 1;
  mpz_ui_pow_ui(q, (unsigned long)p, (unsigned long)(n - 1));
  while (n > 1 && mpz_cmp(a, q) < 0) {
    --n;
    mpz_divexact_ui(q, q, (unsigned long)p);
  }
  mpz_clear(a);
  mpz_clear(q);
  return n;
}

// ---- text forms ----

char* intmp_coef2strfmt(const char* fmt, const coef* c) {
  const char* pos;
  const char letter = coefnum_fmtconversion(fmt, pos);
  if (!letter) return nullptr;
  if (letter == 'E' || letter == 'F' || letter == 'G') return dblcoef_export_strfmt(fmt, mpz_get_d(intmpof(*c)));
  return gmpcoef::strfmt(fmt, pos, 'Z', intmpof(*c));
}
int intmpcoef_export_msgfmt(const coef* c, FILE* f, const char* fmt) {
  const char* pos;
  const char letter = coefnum_fmtconversion(fmt, pos);
  if (!letter) return 0;
  if (letter == 'E' || letter == 'F' || letter == 'G') return dblcoef_export_msgfmt(mpz_get_d(intmpof(*c)), f, fmt);
  return gmpcoef::fprintfmt(f, fmt, pos, 'Z', intmpof(*c));
}

char* intmp_coef2str(const coef* c) { return gmpcoef::take_text(mpz_get_str(nullptr, 10, intmpof(*c))); }

void tex_out_coef(t_cctx* ctx, FILE* f, const t_intmpcell& x, int monomial) {
  tex_out_sign(ctx, f, mpz_sgn(*x) < 0);
  if (mpz_cmpabs_ui(*x, 1) == 0 && tex_omit_unit(ctx, monomial, false)) return;
  __mpz_struct a = **x;  // a read-only view of |x|: the limbs are shared
  a._mp_size = a._mp_size < 0 ? -a._mp_size : a._mp_size;
  mpz_out_str(f, 10, &a);
}
void fortran_write(FILE* f, const t_intmpcell& x) { fortran_write(f, mpz_get_d(*x)); }
void c_write(FILE* f, const t_intmpcell& x) { c_write(f, mpz_get_d(*x)); }

void intmp_MLConcept_write(FILE* f, const coef* c) {
  fputs("<cn type='integer'> ", f);
  mpz_out_str(f, 10, intmpof(*c));
  fputs("</cn> ", f);
}


namespace {
int intmp_aff_fact_coef(t_cctx* cctx, FILE* f, const coef* c, bool printone, bool first, bool inproduct, int layout,
                        bool& numberwritten) {
  return sortie_fact_reel_file<const __mpz_struct*>(cctx, f, intmpof(*c), printone, first, inproduct, layout,
                                                     numberwritten);
}
}  // namespace

// ---- files ----

int intmp_file_out_raw(FILE* f, const __mpz_struct* x) {
  const size_t n = (mpz_sizeinbase(x, 2) + 7) / 8;
  const long long size = mpz_sgn(x) == 0 ? 0 : mpz_sgn(x) < 0 ? -(long long)n : (long long)n;
  const uint32_t u = (uint32_t)(int32_t)size;
  unsigned char head[4] = {(unsigned char)(u >> 24), (unsigned char)(u >> 16), (unsigned char)(u >> 8),
                           (unsigned char)u};
  if (fwrite(head, 1, 4, f) != 4) return 0;
  if (n == 0 || mpz_sgn(x) == 0) return 1;
  unsigned char* buf = static_cast<unsigned char*>(zlk_malloc(n, "fballoc_alloc"));
  size_t got = 0;
  mpz_export(buf, &got, 1, 1, 1, 0, x);
  const bool ok = fwrite(buf, 1, got, f) == got;
  free(buf);
  return ok;
}

namespace {
// Bytes left between the stream's position and its end (unknown: the maximum).
unsigned long long bytesleft(FILE* f) {
  const long long n = zlk_file_remaining(f);
  return n < 0 ? ~0ULL : (unsigned long long)n;
}
}  // namespace

namespace {
int32_t head_size(const unsigned char* head) {
  return (int32_t)(((uint32_t)head[0] << 24) | ((uint32_t)head[1] << 16) | ((uint32_t)head[2] << 8) |
                   (uint32_t)head[3]);
}
unsigned long long head_bytes(int32_t size) {
  return size < 0 ? 0ULL - (unsigned long long)(long long)size : (unsigned long long)size;
}
// What set_bytes folds from the limbs as it writes them, lowest first:
// nothing, their halves' sums, or the relation of t_intmp_limbfold. Each is
// a value of set_bytes' own with what it reads copied in: stores of limbs
// could be stores to the fields of t_intmp_limbfold, which would then go to
// memory and back at every limb. It is made from the t_intmp_limbfold in the
// function that folds, not handed down by value: a value built by word
// stores and copied on by wider loads waits for the stores to reach memory,
// which cost a fraction's read more than its proof.
//
// The whole limbs of a long number go through one loop (whole()) where the
// fold allows it: the limbs' bytes reversed and their halves summed with no
// chain from limb to limb, on the vector units where the processor has them.
template <bool Sum>
inline void whole_loop(mp_limb_t* __restrict d, const unsigned char* end, size_t count, uint64_t& low,
                       uint64_t& high) {
  uint64_t lo = 0, hi = 0;
  for (size_t i = 0; i < count; ++i) {
    unsigned long long w;
    memcpy(&w, end - 8 * (i + 1), 8);
    const mp_limb_t limb = (mp_limb_t)__builtin_bswap64(w);
    d[i] = limb;
    if constexpr (Sum) {
      lo += (uint32_t)limb;
      hi += limb >> 32;
    }
  }
  low += lo, high += hi;
}
template <bool Sum>
__attribute__((target("avx2"), noinline)) void whole_avx2(mp_limb_t* d, const unsigned char* end, size_t count,
                                                          uint64_t& low, uint64_t& high) {
  whole_loop<Sum>(d, end, count, low, high);
}
template <bool Sum>
__attribute__((noinline)) void whole_plain(mp_limb_t* d, const unsigned char* end, size_t count, uint64_t& low,
                                           uint64_t& high) {
  whole_loop<Sum>(d, end, count, low, high);
}
template <bool Sum>
void whole_limbs(mp_limb_t* d, const unsigned char* end, size_t count, uint64_t& low, uint64_t& high) {
  if (zlk_cpu_has(t_zlk_cpufeature::avx2)) whole_avx2<Sum>(d, end, count, low, high);
  else whole_plain<Sum>(d, end, count, low, high);
}

struct t_nofold {
  static constexpr bool kWhole = sizeof(mp_limb_t) == 8;
  explicit t_nofold(t_intmp_limbfold*) {}
  void whole(mp_limb_t* d, const unsigned char* end, size_t count) {
    uint64_t low = 0, high = 0;
    whole_limbs<false>(d, end, count, low, high);
  }
  void operator()(size_t, mp_limb_t) {}
  void end(size_t) {}
};
// The halves of the limbs summed apart: no carry out of either for 2^32
// limbs, more than a number of a file holds.
struct t_sumfold {
  static constexpr bool kWhole = sizeof(mp_limb_t) == 8;
  explicit t_sumfold(t_intmp_limbfold* fold) : f(fold) {}
  t_intmp_limbfold* f;
  uint64_t low = 0, high = 0;
  void whole(mp_limb_t* d, const unsigned char* end, size_t count) { whole_limbs<true>(d, end, count, low, high); }
  void operator()(size_t, mp_limb_t w) {
    low += (uint32_t)w;
    high += (uint64_t)w >> 32;
  }
  void end(size_t) { f->mod = intmp_halves_mod(low, high); }
};
#ifdef ZLK_INTMP_RELATE_VECTOR
// The limbs of whole_loop written to the number and to a copy of it.
__attribute__((target("avx2"), noinline)) void twin_avx2(mp_limb_t* __restrict d, mp_limb_t* __restrict copy,
                                                         const unsigned char* end, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    unsigned long long w;
    memcpy(&w, end - 8 * (i + 1), 8);
    const mp_limb_t limb = (mp_limb_t)__builtin_bswap64(w);
    d[i] = limb;
    copy[i] = limb;
  }
}
// Whether the m limbs of x times k (below 2^31) are the m limbs of r, m a
// multiple of 8, and the word x·k carries past them; on the vector units, in
// 32-bit digits, with no chain from digit to digit. Digit j of x·k less digit
// j of r is t_j; the carry into digit j + 1 would then be ceil(t_j / 2^32),
// and digit j agrees when t_j plus the carry into it is 0 modulo 2^32. The
// carries so taken sum the differences to the last carry alone, so every
// digit agreeing is the product's low limbs being r's, and the product's
// carries being these when they are.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
// the undefined operand that the compiler's own vector intrinsics pass
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
__attribute__((target("avx512f"), noinline)) bool relate_avx512(const mp_limb_t* x, const mp_limb_t* r, size_t m,
                                                                 uint64_t k, uint64_t& carry) {
  const __m512i K = _mm512_set1_epi64((long long)k), LO = _mm512_set1_epi64(0xffffffffLL);
  __m512i bad = _mm512_setzero_si512(), last = _mm512_setzero_si512();
  for (size_t i = 0; i < m; i += 8) {
    const __m512i X = _mm512_loadu_si512(x + i), R = _mm512_loadu_si512(r + i);
    // the low digits of the limbs, then the high ones
    const __m512i te = _mm512_sub_epi64(_mm512_mul_epu32(X, K), _mm512_and_si512(R, LO));
    const __m512i to = _mm512_sub_epi64(_mm512_mul_epu32(_mm512_srli_epi64(X, 32), K), _mm512_srli_epi64(R, 32));
    const __m512i oute = _mm512_srli_epi64(_mm512_add_epi64(te, LO), 32);
    const __m512i outo = _mm512_srli_epi64(_mm512_add_epi64(to, LO), 32);
    // a low digit's carry from the high digit of the limb below
    const __m512i below = _mm512_alignr_epi64(outo, last, 7);
    bad = _mm512_ternarylogic_epi64(bad, _mm512_add_epi64(to, oute), _mm512_add_epi64(te, below), 0xfe);
    last = outo;
  }
  alignas(64) uint64_t top[8];
  _mm512_store_si512(top, last);
  carry = top[7];
  return _mm512_test_epi64_mask(bad, LO) == 0;
}
// relate_avx512 four limbs a step, m a multiple of 4, for the processors
// with no 512-bit units (where the scalar carries' chain of a product a limb
// cost a denominator several times its copy), in the pass of twin_avx2:
// the count limbs whose big-endian bytes end at end written to d and copy,
// the first m of them related to r as they come (x·k against r when XSide,
// r·k against them else).
template <bool XSide>
__attribute__((target("avx2"), noinline)) bool twin_relate_avx2(mp_limb_t* __restrict d, mp_limb_t* __restrict copy,
                                                                const unsigned char* end, size_t count,
                                                                const mp_limb_t* r, size_t m, uint64_t k,
                                                                uint64_t& carry) {
  const __m256i K = _mm256_set1_epi64x((long long)k), LO = _mm256_set1_epi64x(0xffffffffLL);
  // the bytes of each limb reversed, once its four limbs are in order
  const __m256i REV = _mm256_setr_epi8(7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 15,
                                       14, 13, 12, 11, 10, 9, 8);
  __m256i bad = _mm256_setzero_si256(), last = _mm256_setzero_si256();
  for (size_t i = 0; i < m; i += 4) {
    const __m256i raw = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(end - 8 * (i + 4)));
    const __m256i W = _mm256_shuffle_epi8(_mm256_permute4x64_epi64(raw, 0x1b), REV);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), W);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(copy + i), W);
    const __m256i other = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r + i));
    const __m256i X = XSide ? W : other, R = XSide ? other : W;
    const __m256i te = _mm256_sub_epi64(_mm256_mul_epu32(X, K), _mm256_and_si256(R, LO));
    const __m256i to = _mm256_sub_epi64(_mm256_mul_epu32(_mm256_srli_epi64(X, 32), K), _mm256_srli_epi64(R, 32));
    const __m256i oute = _mm256_srli_epi64(_mm256_add_epi64(te, LO), 32);
    const __m256i outo = _mm256_srli_epi64(_mm256_add_epi64(to, LO), 32);
    // the high digits' carries a limb up, the lowest from the last step's top
    const __m256i below = _mm256_blend_epi32(_mm256_permute4x64_epi64(outo, 0x90),
                                             _mm256_permute4x64_epi64(last, 0xff), 0x03);
    bad = _mm256_or_si256(bad, _mm256_or_si256(_mm256_add_epi64(to, oute), _mm256_add_epi64(te, below)));
    last = outo;
  }
  for (size_t i = m; i < count; ++i) {
    unsigned long long b;
    memcpy(&b, end - 8 * (i + 1), 8);
    d[i] = copy[i] = (mp_limb_t)__builtin_bswap64(b);
  }
  alignas(32) uint64_t top[4];
  _mm256_store_si256(reinterpret_cast<__m256i*>(top), last);
  carry = top[3];
  return _mm256_testz_si256(bad, LO) != 0;
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#endif

// The relation with one side's factor 1 (the other's times a word: one
// product a limb) or with neither.
enum class t_relateside { kX, kRef, kBoth };
template <t_relateside Side>
struct t_relatefold {
  static constexpr bool kWhole = sizeof(mp_limb_t) == 8 && sizeof(unsigned long long) == 8;
  explicit t_relatefold(t_intmp_limbfold* fold)
      : f(fold), ref(fold->ref), copy(fold->copy), refsize(fold->refsize), k(fold->k), refk(fold->refk) {}
  t_intmp_limbfold* f;
  const mp_limb_t* ref;
  mp_limb_t* copy;
  size_t refsize;
  uint64_t k, refk, c1 = 0, c2 = 0, diff = 0;
  // limb i of x·k and of ref·refk, compared; the carries run on
  void operator()(size_t i, mp_limb_t w) {
    const mp_limb_t r = i < refsize ? ref[i] : 0;
    uint64_t lo1 = w, lo2 = r;
    if constexpr (Side != t_relateside::kRef) {
      const unsigned __int128 u = (unsigned __int128)w * k + c1;
      lo1 = (uint64_t)u;
      c1 = (uint64_t)(u >> 64);
    }
    if constexpr (Side != t_relateside::kX) {
      const unsigned __int128 v = (unsigned __int128)r * refk + c2;
      lo2 = (uint64_t)v;
      c2 = (uint64_t)(v >> 64);
    }
    diff |= lo1 ^ lo2;
    copy[i] = w;
  }
  // The whole limbs, lowest first: where one side's factor is 1, the limbs a
  // vector holds compared by relate_avx512 once they are written (or by
  // twin_relate_avx2 as they are), the rest through the carries as they
  // come.
  void whole(mp_limb_t* d, const unsigned char* end, size_t count) {
    size_t i = 0;
#ifdef ZLK_INTMP_RELATE_VECTOR
    if constexpr (Side != t_relateside::kBoth) {
      const bool wide = zlk_cpu_has(t_zlk_cpufeature::avx512f);
      const size_t m = std::min(count, refsize) & ~size_t(wide ? 7 : 3);
      const uint64_t factor = Side == t_relateside::kX ? k : refk;
      if (m && factor < (1ull << 31) && zlk_cpu_has(t_zlk_cpufeature::avx2)) {
        uint64_t carry;
        bool agree;
        if (wide) {
          twin_avx2(d, copy, end, count);
          agree = Side == t_relateside::kX ? relate_avx512(d, ref, m, factor, carry)
                                           : relate_avx512(ref, d, m, factor, carry);
        } else {
          agree = twin_relate_avx2<Side == t_relateside::kX>(d, copy, end, count, ref, m, factor, carry);
        }
        (Side == t_relateside::kX ? c1 : c2) = carry;
        diff = agree ? 0 : 1;
        for (i = m; i < count; ++i) (*this)(i, d[i]);
        return;
      }
    }
#endif
    for (; i < count; ++i) {
      unsigned long long b;
      memcpy(&b, end - 8 * (i + 1), 8);
      const mp_limb_t w = (mp_limb_t)__builtin_bswap64(b);
      d[i] = w;
      (*this)(i, w);
    }
  }
  // the limbs of ref past the n of x, then the last carries
  void end(size_t n) {
    for (size_t i = n; i < refsize; ++i) {
      const unsigned __int128 v = (unsigned __int128)ref[i] * refk + c2;
      diff |= c1 ^ (uint64_t)v;
      c1 = 0;
      c2 = (uint64_t)(v >> 64);
    }
    f->same = (diff | (c1 ^ c2)) == 0;
  }
};

// The big-endian bytes of a number past a word straight into its limbs,
// lowest limb first.
template <class F>
__attribute__((noinline)) void set_limbs(__mpz_struct* x, const unsigned char* buf, size_t n, bool negative,
                                         t_intmp_limbfold* src) {
  F fold(src);
  constexpr size_t B = sizeof(mp_limb_t);
  const size_t limbs = (n + B - 1) / B;
  // The old value is dropped whole: limbs of the new size straight from the
  // kernel's GMP blocks, not grown through GMP's copy of the old ones.
  if ((mp_size_t)limbs > x->_mp_alloc && limbs <= (size_t)INT_MAX && zlk_gmpmem_installed()) {
    void* fresh = zlk_gmpmem_alloc(limbs * B);
    // GMP's limb of an empty number (no size) is none of the kernel's blocks
    if (x->_mp_alloc > 0) zlk_gmpmem_free(x->_mp_d, (size_t)x->_mp_alloc * B);
    x->_mp_d = static_cast<mp_limb_t*>(fresh);
    x->_mp_alloc = (int)limbs;
  }
  mp_limb_t* d = mpz_limbs_write(x, (mp_size_t)limbs);
  const unsigned char* end = buf + n;
  size_t i = 0;
  if constexpr (F::kWhole) {
    i = n / 8;
    fold.whole(d, end, i);
    end -= 8 * i;
  } else if constexpr (B == 8 && sizeof(unsigned long long) == 8) {
    // whole limbs eight bytes at a time
    for (; i < n / 8; ++i, end -= 8) {
      unsigned long long w;
      memcpy(&w, end - 8, 8);
      const mp_limb_t limb = (mp_limb_t)__builtin_bswap64(w);
      d[i] = limb;
      fold(i, limb);
    }
  }
  for (; i < limbs; ++i) {
    mp_limb_t w = 0;
    const size_t take = std::min<size_t>(B, n - i * B);
    for (size_t j = take; j > 0; --j) w = w << 8 | end[-(ptrdiff_t)j];
    d[i] = w;
    fold(i, w);
    end -= take;
  }
  fold.end(limbs);
  mpz_limbs_finish(x, negative ? -(mp_size_t)limbs : (mp_size_t)limbs);
}
// Two words, the next most common numbers of a series, as set_limbs sets
// them but with no call into GMP and no loop.
template <class F>
inline void set_twolimbs(__mpz_struct* x, const unsigned char* buf, size_t n, bool negative,
                         t_intmp_limbfold* src) {
  F fold(src);
  constexpr size_t B = sizeof(mp_limb_t);
  if (x->_mp_alloc < 2) {
    void* fresh = zlk_gmpmem_alloc(2 * B);
    if (x->_mp_alloc > 0) zlk_gmpmem_free(x->_mp_d, (size_t)x->_mp_alloc * B);
    x->_mp_d = static_cast<mp_limb_t*>(fresh);
    x->_mp_alloc = 2;
  }
  uint64_t low, high = 0;
  memcpy(&low, buf + n - B, B);
  low = __builtin_bswap64(low);
  for (size_t j = 0; j < n - B; ++j) high = high << 8 | buf[j];
  x->_mp_d[0] = (mp_limb_t)low;
  x->_mp_d[1] = (mp_limb_t)high;
  fold(0, (mp_limb_t)low);
  fold(1, (mp_limb_t)high);
  fold.end(2);
  const int size = high ? 2 : low ? 1 : 0;
  x->_mp_size = negative ? -size : size;
}
// The big-endian bytes straight into the limbs. A word into a record that
// has one (the own limb of a cell), as most numbers of a series are, in
// place: no call, into GMP or another.
template <class F>
inline void set_bytes(__mpz_struct* x, const unsigned char* buf, size_t n, bool negative, t_intmp_limbfold* src) {
  if (n <= sizeof(mp_limb_t) && x->_mp_alloc >= 1) {
    F fold(src);
    mp_limb_t w = 0;
    for (size_t j = 0; j < n; ++j) w = w << 8 | buf[j];
    x->_mp_d[0] = w;
    x->_mp_size = w == 0 ? 0 : negative ? -1 : 1;
    fold(0, w);
    fold.end(1);
    return;
  }
  if constexpr (sizeof(mp_limb_t) == 8 && sizeof(uint64_t) == 8) {
    if (n > 8 && n <= 16 && (x->_mp_alloc >= 2 || zlk_gmpmem_installed())) {
      set_twolimbs<F>(x, buf, n, negative, src);
      return;
    }
  }
  set_limbs<F>(x, buf, n, negative, src);
}
}  // namespace

int intmp_file_inp_raw(FILE* f, __mpz_struct* x) {
  unsigned char head[4];
  if (zlk_fread(head, 4, f) != 4) return 0;
  const int32_t size = head_size(head);
  const unsigned long long n = head_bytes(size);
  if (n == 0) {
    mpz_set_ui(x, 0);
    return 1;
  }
  // the numbers of a file are mostly short: those read through the stack,
  // where a length past the file's end costs nothing but the failed read (no
  // position asked per number); a longer one is checked before its buffer
  unsigned char local[256];
  if (n > sizeof local && n > bytesleft(f)) return 0;
  unsigned char* buf = n <= sizeof local ? local : static_cast<unsigned char*>(zlk_malloc(n, "fballoc_alloc"));
  const bool ok = zlk_fread(buf, n, f) == n;
  if (ok) set_bytes<t_nofold>(x, buf, (size_t)n, size < 0, nullptr);
  if (buf != local) free(buf);
  return ok;
}

namespace {
template <class F>
int buf_inp(t_zlk_filebuf& b, __mpz_struct* x, t_intmp_limbfold* src) {
  const unsigned char* head = b.take(4);
  if (!head) return 0;
  const int32_t size = head_size(head);
  const unsigned long long n = head_bytes(size);
  if (n == 0) {
    mpz_set_ui(x, 0);
    F(src).end(0);
    return 1;
  }
  // a word, where the block holds eight bytes from it on: read whole and
  // shifted, no loop over its bytes (whose count varies from number to
  // number)
  if (n <= sizeof(mp_limb_t) && x->_mp_alloc >= 1) {
    if (const unsigned char* p = b.ahead(8)) {
      uint64_t w;
      memcpy(&w, p, 8);
      w = __builtin_bswap64(w) >> (64 - 8 * n);
      b.take((size_t)n);
      x->_mp_d[0] = (mp_limb_t)w;
      x->_mp_size = w == 0 ? 0 : size < 0 ? -1 : 1;
      F fold(src);
      fold(0, (mp_limb_t)w);
      fold.end(1);
      return 1;
    }
  }
  // checked against the file before anything is allocated
  if (n > (unsigned long long)b.remaining()) return 0;
  if (n <= t_zlk_filebuf::kBlock) {
    const unsigned char* p = b.take((size_t)n);
    if (!p) return 0;
    if (n > ZLK_SMALLBLOCK_MAX) b.heapahead(((size_t)n + sizeof(mp_limb_t) - 1) & ~(sizeof(mp_limb_t) - 1));
    // the limbs are read from the number's end down, which the processor
    // does not fetch ahead of: the next records' first lines asked for now
    for (size_t off = 0; off < 1024; off += 64) __builtin_prefetch(p + n + off);
    set_bytes<F>(x, p, (size_t)n, size < 0, src);
    return 1;
  }
  unsigned char* buf = static_cast<unsigned char*>(zlk_malloc(n, "fballoc_alloc"));
  bool ok;
  try {
    ok = b.read(buf, n);
    if (ok) set_bytes<F>(x, buf, (size_t)n, size < 0, src);
  } catch (...) {
    // the limbs refused (error 436): the bytes read go
    free(buf);
    throw;
  }
  free(buf);
  return ok;
}
}  // namespace

int intmp_buf_inp_raw(t_zlk_filebuf& b, __mpz_struct* x) { return buf_inp<t_nofold>(b, x, nullptr); }

int intmp_buf_inp_folded(t_zlk_filebuf& b, __mpz_struct* x, t_intmp_limbfold& fold) {
  fold.mod = 0;
  fold.same = false;
  if (!fold.ref) return buf_inp<t_sumfold>(b, x, &fold);
  // the copy has room for the limbs of the bytes the caller saw ahead: a
  // record that does not say so is read without the relation
  size_t bytes;
  if (!intmp_buf_bytesahead(b, bytes) || (bytes + sizeof(mp_limb_t) - 1) / sizeof(mp_limb_t) > fold.copysize) {
    fold.ref = nullptr;
    return buf_inp<t_sumfold>(b, x, &fold);
  }
  if (fold.refk == 1) return buf_inp<t_relatefold<t_relateside::kX>>(b, x, &fold);
  if (fold.k == 1) return buf_inp<t_relatefold<t_relateside::kRef>>(b, x, &fold);
  return buf_inp<t_relatefold<t_relateside::kBoth>>(b, x, &fold);
}

bool intmp_buf_inp_shortpair(t_zlk_filebuf& b, __mpz_struct* x, __mpz_struct* y, uint64_t& xmod) {
  constexpr size_t W = sizeof(uint64_t);
  if constexpr (sizeof(mp_limb_t) != W) return false;
  // both heads and the bytes past each that a whole read takes in the
  // block: each word read whole and shifted, no loop over its bytes
  const unsigned char* p = b.ahead(4 + 2 * W + 4 + W);
  if (!p || y->_mp_alloc < 1) return false;
  const int32_t s1 = head_size(p);
  const unsigned long long n1 = head_bytes(s1);
  if (n1 > 2 * W || (n1 > W && x->_mp_alloc < 2 && !zlk_gmpmem_installed()) || (n1 <= W && x->_mp_alloc < 1))
    return false;
  const unsigned char* q = p + 4 + n1;
  const int32_t s2 = head_size(q);
  if (s2 <= 0 || (unsigned long long)s2 > W) return false;
  uint64_t w2;
  memcpy(&w2, q + 4, W);
  w2 = __builtin_bswap64(w2) >> (64 - 8 * s2);
  uint64_t low = 0, high = 0;
  if (n1 > W) {
    memcpy(&low, p + 4 + n1 - W, W);
    low = __builtin_bswap64(low);
    memcpy(&high, p + 4, W);
    high = __builtin_bswap64(high) >> (64 - 8 * (n1 - W));
    if (x->_mp_alloc < 2) {
      // the old limb dropped: its value is gone with what is read
      void* fresh = zlk_gmpmem_alloc(2 * W);
      if (x->_mp_alloc > 0) zlk_gmpmem_free(x->_mp_d, (size_t)x->_mp_alloc * W);
      x->_mp_d = static_cast<mp_limb_t*>(fresh);
      x->_mp_alloc = 2;
    }
    x->_mp_d[1] = (mp_limb_t)high;
  } else if (n1) {
    memcpy(&low, p + 4, W);
    low = __builtin_bswap64(low) >> (64 - 8 * n1);
  }
  b.take(8 + (size_t)n1 + (size_t)s2);
  x->_mp_d[0] = (mp_limb_t)low;
  const int size = high ? 2 : low ? 1 : 0;
  x->_mp_size = s1 < 0 ? -size : size;
  y->_mp_d[0] = (mp_limb_t)w2;
  y->_mp_size = w2 == 0 ? 0 : 1;
  xmod = intmp_halves_mod((uint32_t)low + (uint64_t)(uint32_t)high, (low >> 32) + (high >> 32));
  return true;
}

bool intmp_buf_bytesahead(const t_zlk_filebuf& b, size_t& bytes) {
  const unsigned char* h = b.ahead(4);
  if (!h) return false;
  bytes = (size_t)head_bytes(head_size(h));
  return true;
}

bool intmp_buf_leadahead(const t_zlk_filebuf& b, double& d, long& exp, size_t& limbs) {
  const unsigned char* h = b.ahead(4);
  if (!h) return false;
  const int32_t size = head_size(h);
  if (size <= 0) return false;
  const size_t n = (size_t)size, lead = std::min<size_t>(n, 8);
  const unsigned char* p = b.ahead(4 + lead);
  if (!p) return false;
  uint64_t t = 0;
  for (size_t j = 0; j < lead; ++j) t = t << 8 | p[4 + j];
  if (t == 0) return false;
  // the leading 53 bits, cut as mpz_get_d_2exp cuts them
  const int z = __builtin_clzll(t);
  d = (double)((t << z) >> 11) * 0x1p-53;
  exp = (long)(64 - z) + 8 * (long)(n - lead);
  limbs = (n + sizeof(mp_limb_t) - 1) / sizeof(mp_limb_t);
  return true;
}

int intmp_savecoef(const coef* c, FILE* f) { return intmp_file_out_raw(f, intmpof(*c)); }

namespace {
// The record of f read into the cell p and handed to c, its kind set; a value
// that reads as zero or fails frees p and leaves c zero.
template <class S>
int load_cell(coef* c, t_intmpcell p, S& f) {
  bool ok;
  try {
    ok = load(*p, f);
  } catch (...) {
    // memory refused (error 436): the cell goes, nothing is kept in c
    clear(p);
    coef_setzero(*c);
    throw;
  }
  if (!ok || mpz_sgn(*p) == 0) {
    clear(p);
    coef_setzero(*c);
    return 0;
  }
  coef_ptr<t_intmpcell>(*c) = p;
  c->flag = BH_INTMP;
  return 1;
}
}  // namespace

// A value that reads as zero or fails leaves nothing allocated.
template <class S>
int intmp_loadfrom(coef* c, S& f) {
  return load_cell(c, newint(), f);
}
int intmp_loadcoef(coef* c, FILE* f) { return intmp_loadfrom(c, f); }

bool t_intmpcells::load(coef& c, t_zlk_filebuf& b) {
  c = coef_zero();
  return load_cell(&c, reinterpret_cast<t_intmpcell>(zlk_mpzcell_at(take())), b) != 0;
}

int intmp_saveF(const coef* c, FILE* f, int nexp, int ncol, int* exps) {
  saveFcoef_exp(f, BH_INTMP, nexp, ncol, exps);
  return gmp_fprintf(f, "       %Zd\n", intmpof(*c)) > 0;
}

coef intmp_loadF(FILE* f, int n, int* exps, int* status) {
  *status = loadFcoef_exp(f, n, exps);
  if (!*status) return coef_zero();
  t_intmpcell p = newint();
  errno = 0;
  try {
    // the reader's own buffer is freed only when it returns
    t_gmpmem_libcall call;
    *status = gmp_fscanf(f, "%Zd", *p) == 1 && errno == 0;
    call.done();
  } catch (...) {
    // memory refused (error 436): the cell goes
    clear(p);
    throw;
  }
  if (!*status) {
    clear(p);
    return coef_zero();
  }
  return move2coef(p);
}

void coefintmp_vtable_init() {
  const int k = BH_INTMP;
  coef_vtable_init_coefnum_reel(k);
  t_coef_vtable* t = g_zlk_coef_vtable;
  t_coef_vtable& r = t[k];
  t_coef_vtable& d = t[BH_DBL];
  // Made once: registering the kind again keeps the constants it handed out.
  static __mpz_struct zero[1], one[1];
  [[maybe_unused]] static const bool made = (mpz_init(zero), mpz_init_set_ui(one, 1), true);
  gmpcoef::register_head(k, "INTMP", sizeof(__mpz_struct), zero, one, BH_INTMP, BH_ZINTMP);

  r.int2coef = intmp_int2coef;
  r.modulo_coefnum = intmp_modulo_coefnum_coef;
  // an integer has no denominator to take part in an lcm
  r.ppcm_denominateur = [](t_cctx*, coef*, const coef*) {};
  r.ll2coef = intmp_ll2coef;
  r.strentierlong2coef = intmp_strentierlong2coef;
  r.pi2coef = dblcoef_pi2coef;
  r.coef2ll = intmp_coef2ll;
  r.coef2dbl = intmp_coef2dbl;
  r.coef2str = intmp_coef2str;
  r.coef2strfmt = intmp_coef2strfmt;
  r.export_msgfmt = intmpcoef_export_msgfmt;
  r.copycoef = intmp_copycoef;
  r.pleintocreu = intmp_copycoef;
  r.creutoplein = intmp_copycoef;
  r.deletecoef = intmp_deletecoef;
  r.isentierlong = intmp_isentierlongcoef;
  r.cmp_egal_1 = intmp_cmp_egal_1;
  r.cmp_egal_neg1 = intmp_cmp_egal_neg1;
  r.foreach_cmtabanstat = intmp_statcoef;
  r.MLConcept_write = intmp_MLConcept_write;
  r.aff_fact_coef = intmp_aff_fact_coef;
  r.save = intmp_savecoef;
  r.chgcoef = coefnum_chgcoef_keep<0>;
  r.load = intmp_loadcoef;
  r.loadbuf = intmp_loadfrom<t_zlk_filebuf>;
  r.saveF = intmp_saveF;
  r.loadF = intmp_loadF;

  r.add[k] = add_coefnum<t_intmpcell>;
  r.mulnotr[k] = mul_coefnum<t_intmpcell>;
  r.multr[k] = multr_coefnum<t_intmpcell>;
  r.division[k] = intmp_div_intmpcoef;
  register_dbl_pairs<todbl>(k);
  coef_vtable_init_fmacc<t_intmpcell, t_intmpcell, t_intmpcell>(k, k, k);

  g_exponentiation_next = r.exponentiation;
  r.exponentiation = intmp_exponentiation;
  r.power_ui = intmp_power_ui;
  r.power_real[BH_DBL] = intmp_power_real_dbl_coef;
  d.power_real[k] = dbl_power_real_intmp_coef;
  r.mod[k] = intmp_mod_intmpcoef;
  r.mod[BH_DBL] = intmp_mod_dblcoef;
  d.mod[k] = dbl_mod_intmpcoef;
  r.sqrt = intmp_sqrtcoef;
  r.abs = intmp_abscoef;
  r.nint = intmp_samecoef;
  r.pent = intmp_samecoef;
  r.gcd[k] = intmp_gcd_entry;
  r.gcd[BH_ZERO] = intmp_gcd_entry;
  t[BH_ZERO].gcd[k] = intmp_gcd_entry;
  r.gcd_allcoef = intmp_gcd_allcoef;
  for (const int s : {BH_POLY, BH_POLP}) r.gcd[s] = t[s].gcd[k] = intmp_gcd_polrcoef;
  r.gcdext[k] = intmp_gcdext_entry;
  r.gcdext[BH_ZERO] = intmp_gcdext_entry;
  t[BH_ZERO].gcdext[k] = intmp_gcdext_entry;
  coef_vtable_init_stdfunc<t_intmpcell, double>(k);
  coef_vtable_init_stdfunc_reel_to_reel<t_intmpcell, double>(k);
  coef_vtable_init_stdfunc_reel_reel<t_intmpcell, double>(k, BH_DBL);
  r.arg = intmp_argcoef;
  r.abs = intmp_abscoef;
  r.power_ui = intmp_power_ui;
  r.copycoef = intmp_copycoef;
  r.pleintocreu = intmp_copycoef;
  r.creutoplein = intmp_copycoef;
  r.fortran_write = coefnum_fortran_write_coef<t_intmpcell>;
  r.c_write = coefnum_c_write_coef<t_intmpcell>;

  gmpcoef::register_modenum_conversions<intmp_modenumconvertcopy_dbl, intmp_modenumconvertcopy_modenumrat,
                                        intmp_convertcopy_intdbl, intmp_copycoef>(r);
}

namespace {
// Whether every number kind the coefficient holds is zero or one of the allowed.
bool ring_within(const coef* c, std::initializer_list<int> allowed) {
  bool kinds[128] = {};
  coef_rec(*c).getring(c, kinds);
  for (int k = 0; k < 128; ++k)
    if (kinds[k] && k != BH_ZERO && std::find(allowed.begin(), allowed.end(), k) == allowed.end()) return false;
  return true;
}
}  // namespace

bool zlk_coef_isringZ(const coef* c) { return ring_within(c, {BH_INTMP}); }
bool zlk_coef_isringQ(const coef* c) { return ring_within(c, {BH_INTMP, BH_RATMP}); }
bool zlk_coef_isringQI(const coef* c) { return ring_within(c, {BH_INTMP, BH_RATMP, BH_ZINTMP, BH_ZRATMP}); }
