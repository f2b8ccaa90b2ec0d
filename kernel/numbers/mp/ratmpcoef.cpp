#include "numbers/mp/ratmpcoef.h"
#include <algorithm>
#include <bit>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <vector>
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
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
#include "numbers/machine/dblcoef.h"
#include "numbers/text/dblcoef_text.h"
#include "numbers/mp/gmpcoef_mixed.h"
#include "numbers/common/gmpcoef_shared.h"
#include "numbers/common/gmpmem.h"
#include "numbers/intervals/intdblcoef.h"
#include "numbers/modes/modenum_convert.h"
#include "numbers/mp/mp_pow.h"
#include "numbers/mp/mp_tmp.h"
#include "numbers/machine/ratcoef.h"
#include "numbers/mp/gmpcoef_affnum.h"
#include "numbers/text/affnum.h"
#include "coef/savefcoef_exp.h"
#include "runtime/messages/messages.h"
#include "numbers/mp/intmpcoef.h"
#include "runtime/errors/errors.h"
#include "runtime/files/files.h"
#include "runtime/system/system.h"

coef move2coef(t_ratmpcell& p) {
  coef r = move2coef(*p);  // normalising wrap of the value: zero, integer or a new cell
  clear(p);
  return r;
}
coef copy2coef(const t_ratmpcell& p) { return copy2coef(*p); }

void add(t_ratmpcell& r, const t_ratmpcell& x, const t_intmpcell& y) {
  if (r != x) mpq_set(*r, *x);
  mpz_addmul(mpq_numref(*r), mpq_denref(*r), *y);
}
void add(t_ratmpcell& r, const t_intmpcell& x, const t_ratmpcell& y) { add(r, y, x); }
// (the temporaries go with an unwinding, error 436)
void mul(t_ratmpcell& r, const t_ratmpcell& x, const t_intmpcell& y) {
  t_qtmp q(*y);
  mpq_mul(*r, *x, q.q);
}
void mul(t_ratmpcell& r, const t_intmpcell& x, const t_ratmpcell& y) { mul(r, y, x); }
void div(t_ratmpcell& r, const t_ratmpcell& x, const t_intmpcell& y) {
  t_qtmp q(*y);
  mpq_div(*r, *x, q.q);
}
void div(t_ratmpcell& r, const t_intmpcell& x, const t_ratmpcell& y) {
  t_qtmp q(*x);
  mpq_div(*r, q.q, *y);
}
// (the product in a temporary that a refusal, error 436, releases)
void fminc(t_ratmpcell& r, const t_ratmpcell& x, const t_ratmpcell& y) {
  t_qtmp p;
  mpq_mul(p.q, *x, *y);
  mpq_add(*r, *r, p.q);
}
void fminc(t_ratmpcell& r, const t_ratmpcell& x, const t_intmpcell& y) {
  t_qtmp p(*y);
  mpq_mul(p.q, p.q, *x);
  mpq_add(*r, *r, p.q);
}
void fminc(t_ratmpcell& r, const t_intmpcell& x, const t_ratmpcell& y) { fminc(r, y, x); }
void zlk_pow_ui(t_ratmpcell& r, const t_ratmpcell& x, unsigned n) {
  mpz_pow_ui(mpq_numref(*r), mpq_numref(*x), n);
  mpz_pow_ui(mpq_denref(*r), mpq_denref(*x), n);
}
int zlk_cmpqz(const t_ratmpcell& a, const t_intmpcell& b) {
  const int s = mpq_cmp_z(*a, *b);
  return s < 0 ? -1 : s > 0 ? 1 : 0;
}
int zlk_cmpqd(const t_ratmpcell& a, double b) {
  if (b != b) return 2;
  if (std::isinf(b)) return b > 0 ? -1 : 1;
  t_qtmp q;
  mpq_set_d(q.q, b);
  const int s = mpq_cmp(*a, q.q);
  return s < 0 ? -1 : s > 0 ? 1 : 0;
}

namespace {

using gmpcoef::release;

coef todbl(coef* c, int keep) {
  coef d = doublcoef(mpq_get_d(ratmpof(*c)));
  release(c, keep);
  return d;
}

using namespace gmpmixed;

coef ratmp_copycoef(coef c) { return copy2coef(coef_ptr<t_ratmpcell>(c)); }
bool ratmp_isrational(const coef*) { return true; }
bool ratmp_isentierlongcoef(const coef* c) {
  return mpz_cmp_ui(mpq_denref(ratmpof(*c)), 1) == 0 && intmp_isentier(mpq_numref(ratmpof(*c)));
}
// The numerator when the fraction is an integer that fits, else run-time error 706.
long long ratmp_coef2ll(const coef* c) {
  int ovf;
  long long v = intmp2ll_ovf(mpq_numref(ratmpof(*c)), &ovf);
  if (ovf) {
    zlk_runerror(706);
    return 0;
  }
  return v;
}
double ratmp_coef2dbl(const coef* c) { return mpq_get_d(ratmpof(*c)); }
int ratmp_cmp_egal_1(const coef* c) { return mpq_cmp_ui(ratmpof(*c), 1, 1) == 0; }
coef ratmp_getnumer(const coef* c) { return copy2coef(mpq_numref(ratmpof(*c))); }
coef ratmp_getdenom(const coef* c) { return copy2coef(mpq_denref(ratmpof(*c))); }
// lcm = lcm(lcm, denominator of c); the accumulator is a GMP integer.
void ratmp_ppcm_denominateur(t_cctx*, coef* lcm, const coef* c) {
  if (lcm->flag != BH_INTMP) return zlk_runerror(473, "ratmp_ppcm_denominateur");
  mpz_lcm(intmpof(*lcm), intmpof(*lcm), mpq_denref(ratmpof(*c)));
}
void ratmp_statcoef(const coef* c, t_statcount* a, t_statcount* b, t_statcount* cc, t_statcount* d) {
  *d += sizeof(__mpq_struct);
  statcoef(*reinterpret_cast<const __mpq_struct(*)[1]>(ratmpof(*c)), a, b, cc, d);
}
coef ratmp_argcoef(t_cctx*, coef* c, int keep) {
  const bool neg = mpq_sgn(ratmpof(*c)) < 0;
  release(c, keep);
  return neg ? doublcoef(M_PI) : coef_zero();
}

// Nearest integer (halves away from zero) and integer part (floor).
coef ratmp_nintcoef(t_cctx*, coef* c, int keep) {
  // t = trunc(n/d), f = n rem d; |2f| >= d moves t one step away from zero
  // made aside: memory refused (error 436) leaves nothing but the operand,
  // released as the operation would
  const __mpq_struct* q = ratmpof(*c);
  coef res;
  try {
    t_ztmp r, rem;
    mpz_tdiv_qr(r.v, rem.v, mpq_numref(q), mpq_denref(q));
    mpz_mul_2exp(rem.v, rem.v, 1);
    if (mpz_cmpabs(rem.v, mpq_denref(q)) >= 0) {
      if (mpq_sgn(q) > 0)
        mpz_add_ui(r.v, r.v, 1);
      else
        mpz_sub_ui(r.v, r.v, 1);
    }
    res = move2coef(r.v);
  } catch (...) {
    release(c, keep);
    throw;
  }
  release(c, keep);
  return res;
}
coef ratmp_pentcoef(t_cctx*, coef* c, int keep) {
  coef res;
  try {
    t_ztmp r;
    mpz_fdiv_q(r.v, mpq_numref(ratmpof(*c)), mpq_denref(ratmpof(*c)));
    res = move2coef(r.v);
  } catch (...) {
    release(c, keep);  // memory refused (error 436)
    throw;
  }
  release(c, keep);
  return res;
}

coef ratmp_sqrtcoef(t_cctx* ctx, coef* c, int keep) {
  const __mpq_struct* q = ratmpof(*c);
  if (mpz_perfect_square_p(mpq_numref(q)) && mpz_perfect_square_p(mpq_denref(q))) {
    t_ratmpcell r;
    allocate(r);
    mpz_sqrt(mpq_numref(*r), mpq_numref(q));
    mpz_sqrt(mpq_denref(*r), mpq_denref(q));
    release(c, keep);
    return move2coef(r);
  }
  coef d = todbl(c, keep);
  return coef_sqrt(ctx, d, 1);
}

// Truncating remainders: the sign of the dividend.
coef mod_exact(coef* a, int ka, coef* b, int kb) {
  // made aside: memory refused (error 436) releases the operands handed over
  coef res;
  try {
    t_qtmp x, y, r;
    coef2data(x.q, *a);
    coef2data(y.q, *b);
    // (a/b) rem (c/e) = ((a*e) rem (b*c)) / (b*e)
    t_ztmp ae, bc;
    mpz_mul(ae.v, mpq_numref(x.q), mpq_denref(y.q));
    mpz_mul(bc.v, mpq_denref(x.q), mpq_numref(y.q));
    mpz_tdiv_r(mpq_numref(r.q), ae.v, bc.v);
    mpz_mul(mpq_denref(r.q), mpq_denref(x.q), mpq_denref(y.q));
    mpq_canonicalize(r.q);
    res = move2coef(r.q);
  } catch (...) {
    release(a, ka);
    release(b, kb);
    throw;
  }
  release(a, ka);
  release(b, kb);
  return res;
}

// Powers with a rational base or a rational exponent.
coef (*g_next22)(coef*, coef*) = nullptr;
coef (*g_next18)(coef*, coef*) = nullptr;

// base^e for a rational base and an integer exponent: numerator and denominator
// raised, within the integer kind's bound on the result's size.
coef ratmp_power_intmp(const __mpq_struct* base, const __mpz_struct* e) {
  if (mpz_sgn(e) == 0) return copycoef(coef_cctx_get1(nullptr));
  bool fits;
  unsigned long n;
  {
    t_ztmp ae;
    mpz_abs(ae.v, e);
    fits = mpz_fits_ulong_p(ae.v);
    n = fits ? mpz_get_ui(ae.v) : 0;
  }
  if (!fits) {
    zlk_runerror(707, (long long)ZLK_INTMP_MAXPOWBITS);
    return coef_zero();
  }
  if (!zlk_intmp_powfits(zlk_mpq_log2bits(base), n)) return coef_zero();
  // made aside: a power refused its memory (error 436) leaves nothing
  t_qtmp r;
  if (mpz_sgn(e) > 0)
    mpq_set(r.q, base);
  else
    mpq_inv(r.q, base);
  mpz_pow_ui(mpq_numref(r.q), mpq_numref(r.q), n);
  mpz_pow_ui(mpq_denref(r.q), mpq_denref(r.q), n);
  return move2coef(r.q);
}

// Rational base b to a rational exponent p/q: exact when b^p has an exact
// q-th root (the root of 1/9 is 1/3 as that of 4 is 2), else in doubles.
coef ratmp_power_ratmp(const __mpq_struct* b, const __mpq_struct* e) {
  const __mpz_struct* q = mpq_denref(e);
  if (mpq_sgn(b) > 0 && mpz_fits_ulong_p(q)) {
    // made aside: a root refused its memory (error 436) leaves nothing
    t_qtmp v;
    const int exact = ratmp_rootpow(v.q, b, e);
    return exact > 0    ? move2coef(v.q)
           : exact == 0 ? doublcoef(std::pow(mpq_get_d(b), mpq_get_d(e)))
                        : coef_zero();
  }
  coef bd = doublcoef(mpq_get_d(b)), ed = doublcoef(mpq_get_d(e));
  return g_zlk_coef_vtable[BH_DBL].power_real[BH_DBL](&bd, 0, &ed);
}

coef intmp_power_ratmp(const __mpz_struct* b, const __mpq_struct* e) {
  if (mpz_cmp_ui(b, 1) == 0) return copy2coef(b);
  // the base converted aside: a refusal (error 436) leaves nothing
  t_qtmp bq(b);
  return ratmp_power_ratmp(bq.q, e);
}

// Exponent of the integer kind: a rational base is raised exactly.
coef exponentiation22(coef* a, coef* b) {
  if (a->flag == BH_RATMP && b->flag == BH_INTMP) {
    coef r;
    try {
      r = ratmp_power_intmp(ratmpof(*a), intmpof(*b));
    } catch (...) {
      // the operands handed over go with a power refused its memory (error 436)
      annulcoef(a);
      annulcoef(b);
      throw;
    }
    annulcoef(a);
    annulcoef(b);
    return r;
  }
  return g_next22(a, b);
}
// Exponent of the rational kind: an integer or rational base may have an
// exact root.
coef exponentiation18(coef* a, coef* b) {
  if (a->flag == BH_INTMP || a->flag == BH_RATMP) {
    coef r;
    try {
      r = a->flag == BH_INTMP ? intmp_power_ratmp(intmpof(*a), ratmpof(*b))
                              : ratmp_power_ratmp(ratmpof(*a), ratmpof(*b));
    } catch (...) {
      // the operands handed over go with a power refused its memory (error 436)
      annulcoef(a);
      annulcoef(b);
      throw;
    }
    annulcoef(a);
    annulcoef(b);
    return r;
  }
  return g_next18(a, b);
}

coef ratmp_power_ui(t_cctx*, coef* a, int keep, unsigned int n) {
  coef r;
  try {
    t_ztmp e;
    mpz_set_ui(e.v, n);
    r = ratmp_power_intmp(ratmpof(*a), e.v);
  } catch (...) {
    release(a, keep);  // memory refused (error 436): a handed operand goes too
    throw;
  }
  release(a, keep);
  return r;
}

// NUMRAT: the machine rational when both terms fit 64 bits, else a double.
coef ratmp_convertcopy_rat(coef c) {
  int o1, o2;
  const long long n = intmp2ll_ovf(mpq_numref(ratmpof(c)), &o1), d = intmp2ll_ovf(mpq_denref(ratmpof(c)), &o2);
  if (o1 || o2) return doublcoef(mpq_get_d(ratmpof(c)));
  return copy2coef(rationnel{n, d});
}
coef ratmp_convertcopy_dbl(coef c) { return doublcoef(mpq_get_d(ratmpof(c))); }
// NUMDBLINT: the narrowest double interval holding the fraction.
coef ratmp_convertcopy_intdbl(coef c) {
  const t_dbiasinterval v = ratmp_enclose(ratmpof(c));
  return intdbl2coef(intdbl_cree(v.inf, v.sup));
}

// A machine rational in the exact mode: the same fraction as a GMP rational.
coef rat_convertcopy_ratmp(coef c) {
  const rationnel& x = coef2type<rationnel>(c);
  // made aside: a conversion refused its memory (error 436) leaves nothing
  t_qtmp q;
  assign(mpq_numref(q.q), x.num);
  assign(mpq_denref(q.q), x.den);
  mpq_canonicalize(q.q);
  return move2coef(q.q);
}
void rat_convert_ratmp(coef* c) { *c = rat_convertcopy_ratmp(*c); }

// ---- text ----
int ratmpcoef_export_msgfmt(const coef* c, FILE* f, const char* fmt) {
  const char* pos;
  const char letter = coefnum_fmtconversion(fmt, pos);
  if (!letter) return 0;
  if (letter != 'd' && letter != 'i') return dblcoef_export_msgfmt(mpq_get_d(ratmpof(*c)), f, fmt);
  return gmpcoef::fprintfmt(f, fmt, pos, 'Q', ratmpof(*c));
}

}  // namespace

bool save(const __mpq_struct* x, FILE* f) {
  return intmp_file_out_raw(f, mpq_numref(x)) && intmp_file_out_raw(f, mpq_denref(x));
}
namespace {
thread_local int t_ownfiles = 0;

// x = 1 without a call into GMP: asked of every fraction read
inline bool isone(const __mpz_struct* x) { return x->_mp_size == 1 && x->_mp_d[0] == 1; }

// The primes of 2^64 - 1, each with its inverse modulo 2^64 and the
// greatest quotient of a word by it: a word r is a multiple of p when
// r·inverse is at most that quotient, a product in place of a division.
struct t_mersenne {
  uint64_t p, inverse, limit;
};
constexpr uint64_t mersenne_inverse(uint64_t p) {
  uint64_t v = p;  // right to 3 bits for an odd p; each step doubles them
  for (int k = 0; k < 5; ++k) v *= 2 - p * v;
  return v;
}
constexpr t_mersenne kMersenne[] = {
    {3, mersenne_inverse(3), UINT64_MAX / 3},       {5, mersenne_inverse(5), UINT64_MAX / 5},
    {17, mersenne_inverse(17), UINT64_MAX / 17},    {257, mersenne_inverse(257), UINT64_MAX / 257},
    {641, mersenne_inverse(641), UINT64_MAX / 641}, {65537, mersenne_inverse(65537), UINT64_MAX / 65537},
    {6700417, mersenne_inverse(6700417), UINT64_MAX / 6700417}};
static_assert(kMersenne[6].p * kMersenne[6].inverse == 1 && kMersenne[0].p * kMersenne[0].inverse == 1);

// The halves of count limbs times their places: sum over i of low 32 bits
// of d[i] times low[i] and high 32 bits times high[i] (each place below 2^32;
// the caller keeps the sum within a word).
inline uint64_t smallmod_sum_loop(const mp_limb_t* d, const uint64_t* low, const uint64_t* high, size_t count) {
  uint64_t s = 0;
  for (size_t i = 0; i < count; ++i) s += (d[i] & 0xffffffffu) * low[i] + (d[i] >> 32) * high[i];
  return s;
}
#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target("avx2"), noinline)) uint64_t smallmod_sum_avx2(const mp_limb_t* d, const uint64_t* low,
                                                                      const uint64_t* high, size_t count) {
  __m256i sum = _mm256_setzero_si256();
  size_t i = 0;
  for (; i + 4 <= count; i += 4) {
    const __m256i D = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
    const __m256i L = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(low + i));
    const __m256i H = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(high + i));
    sum = _mm256_add_epi64(sum, _mm256_add_epi64(_mm256_mul_epu32(D, L), _mm256_mul_epu32(_mm256_srli_epi64(D, 32), H)));
  }
  alignas(32) uint64_t lanes[4];
  _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), sum);
  return lanes[0] + lanes[1] + lanes[2] + lanes[3] + smallmod_sum_loop(d + i, low + i, high + i, count - i);
}
#endif
inline uint64_t smallmod_sum(const mp_limb_t* d, const uint64_t* low, const uint64_t* high, size_t count) {
#if defined(__x86_64__) && defined(__GNUC__)
  if (zlk_cpu_has(t_zlk_cpufeature::avx2)) return smallmod_sum_avx2(d, low, high, count);
#endif
  return smallmod_sum_loop(d, low, high, count);
}

// Proves a fraction read from a file in its lowest terms without its greatest
// common divisor, which is most of a read's time: the denominators of a
// series are mostly built from a few small primes and come in runs where the
// next one is the last times a small ratio. For a denominator whose primes
// all divide a one-word number x, the numerator has none of them when
// gcd(numerator, x) = 1, a pass over the numerator. What is remembered is a
// fact of numbers (every prime of den divides x), not of a file, so it holds
// across files; a fraction it does not prove takes the greatest common divisor.
class t_lowestterms {
 public:
  // What the reading of a fraction's parts found on its way: the numerator
  // modulo 2^64 - 1, and whether the denominator times b is the last one
  // times a (tried: asked of its limbs as they were written, copied to m_next).
  struct t_read {
    t_intmp_limbfold num, den;
    bool sums = false, tried = false;
    uint64_t a = 0, b = 0;
  };

  // Before the denominator's limbs are written: the ratio of the last
  // denominator the next one stands in, from its leading bytes, asked of its
  // limbs on the way.
  void prepare(const t_zlk_filebuf& f, t_read& r) {
    size_t n;
    // a word is proven by the table of words, with nothing to ask of its limb
    if (!m_recent.x || !intmp_buf_bytesahead(f, n) || n <= sizeof(mp_limb_t)) return;
    prepare_limbs(f, r);
  }
  // prepare for a denominator past a word (apart: the fractions of word
  // denominators, most of a series, keep their reader short)
  [[gnu::noinline]] void prepare_limbs(const t_zlk_filebuf& f, t_read& r) {
    double top, bottom;
    long e1, e2;
    size_t n;
    const size_t m = m_recent.limbs.size();
    if (!intmp_buf_leadahead(f, top, e1, n) || n < 2 || n > (size_t)kMaxLimbs || n > m + 1 || m > n + 1) return;
    bottom = lead(m_recent.limbs.data(), m, e2);
    if (!near_ratio(top, bottom, e1 - e2, r.a, r.b)) return;
    m_next.resize(n);
    r.den.ref = m_recent.limbs.data();
    r.den.refsize = m;
    r.den.k = r.b;
    r.den.refk = r.a;
    r.den.copy = m_next.data();
    r.den.copysize = n;
    r.tried = true;
  }

  // The record of the next fraction's reading: one kept for the thread, as
  // clearing a new one would cost more than the proof of a word.
  t_read& fresh() {
    m_read.num.ref = nullptr;
    m_read.sums = m_read.tried = false;
    return m_read;
  }

  bool proves(const __mpz_struct* num, const __mpz_struct* den, t_read& r) {
    if (isone(den)) return true;
    const mp_size_t n = mpz_size(den);
    // The denominators of a word recur: each one proven is kept with its x,
    // and the next time it is the pass over the numerator alone.
    if (n == 1) {
      // two places a word may be kept in, the one it hashes to first
      const mp_limb_t d = mpz_getlimbn(den, 0);
      const size_t at = (d * 0x9e3779b97f4a7c15ull) >> (64 - kWordBits);
      t_word& first = m_words[at];
      if (first.den == d && first.x) return coprime_word(num, first, r.sums ? &r.num : nullptr);
      t_word& other = m_words[at ^ 1];
      if (other.den == d && other.x) return coprime_word(num, other, r.sums ? &r.num : nullptr);
      uint64_t x = 0;
      const bool lowest = proves_limbs(num, den, r, x);
      if (x) {
        other = first;
        first = word(d, x);
      }
      return lowest;
    }
    uint64_t x = 0;
    return proves_limbs(num, den, r, x);
  }

 private:
  // proves with x set where it was found (every prime of den divides it), 0
  // where it was not
  bool proves_limbs(const __mpz_struct* num, const __mpz_struct* den, t_read& r, uint64_t& x) {
    const mp_size_t n = mpz_size(den);
    if (n > kMaxLimbs) return false;
    const t_intmp_limbfold* sums = r.sums ? &r.num : nullptr;
    // the last denominator, then the ones that started a run: in a recursive
    // series, where a polynomial's first term stands to the first one of the
    // polynomial before it
    uint64_t a = 0, b = 0;
    if (r.tried && r.den.ref) {
      if (r.den.same && widen(m_recent.x, r.a, x)) {
        if (r.a != r.b) {
          // den, copied on its way: taken over
          m_recent.limbs.swap(m_next);
          m_recent.limbs.resize((size_t)n);
          m_recent.x = x;
        }
        return coprime_x(num, x, sums);
      }
    } else if (m_recent.x && related(den, m_recent, a, b) && widen(m_recent.x, a, x)) {
      if (a != b && b == 1) {
        // the last denominator times a, which den was found equal to, is den:
        // its limbs are taken over rather than copied
        m_recent.limbs.swap(m_v);
        m_recent.limbs.resize((size_t)n);
        m_recent.x = x;
      } else if (a != b) {
        remember(m_recent, den, x);
      }
      return coprime_x(num, x, sums);
    }
    for (int k = 0; k < kAnchors; ++k) {
      const t_ref& ref = m_anchors[(m_last + kAnchors - k) % kAnchors];
      if (ref.x && related(den, ref, a, b) && widen(ref.x, a, x)) return anchor(num, den, x, sums);
    }
    x = 0;
    // none related: the small primes that make up the denominator, if they
    // do; after denominators that have larger ones, asked less and less often
    if (m_skip > 0) {
      --m_skip;
      return false;
    }
    if (!small_support(den, x)) {
      x = 0;
      m_misses = std::min(m_misses + 1, 10);
      m_skip = (1 << m_misses) - 1;
      return false;
    }
    m_misses = 0;
    return anchor(num, den, x, sums);
  }

  static constexpr int kAnchors = 6;
  static constexpr mp_size_t kMaxLimbs = 1 << 15;
  static constexpr unsigned kSmallPrimes = 1000;
  struct t_ref {
    std::vector<mp_limb_t> limbs;
    uint64_t x = 0;  // every prime of the denominator divides x; 0: no denominator
  };

  bool anchor(const __mpz_struct* num, const __mpz_struct* den, uint64_t x, const t_intmp_limbfold* sums) {
    m_last = (m_last + 1) % kAnchors;
    remember(m_anchors[m_last], den, x);
    remember(m_recent, den, x);
    return coprime_x(num, x, sums);
  }

  // gcd(num, x) = 1. Two is the lowest bit; primes that divide 2^64 - 1 (3,
  // 5, 17, 257, 641, 65537, 6700417) are read from the limbs' sum modulo
  // 2^64 - 1 (summed as the limbs were read, or in a pass the compiler
  // vectorises), in place of a division by x
  static bool coprime(const __mpz_struct* num, uint64_t x, const t_intmp_limbfold* sums) {
    if constexpr (GMP_NUMB_BITS == 64 && sizeof(mp_limb_t) == 8) {
      const mp_limb_t* d = mpz_limbs_read(num);
      const size_t n = mpz_size(num);
      if (n == 0) return x == 1;
      if (x % 2 == 0) {
        if (d[0] % 2 == 0) return false;
        x >>= __builtin_ctzll(x);
      }
      if (x == 1) return true;
      if (UINT64_MAX % x == 0) {
        const uint64_t r = sums ? sums->mod : limbs_mod(d, n);
        return std::gcd(r % x, x) == 1;
      }
    }
    return mpz_gcd_ui(nullptr, num, x) == 1;
  }

  // A word denominator with what coprime asks of its x, asked once.
  struct t_word {
    mp_limb_t den = 0;
    uint64_t x = 0;    // 0: none kept
    uint64_t odd = 0;  // x less its twos
    bool even = false;
    unsigned char primes = 0;  // odd dividing 2^64 - 1: its primes, by their place in kMersenne
  };
  static t_word word(mp_limb_t den, uint64_t x) {
    t_word w;
    w.den = den;
    w.x = x;
    w.even = x % 2 == 0;
    w.odd = x >> __builtin_ctzll(x);
    if (UINT64_MAX % w.odd == 0)
      for (size_t k = 0; k < std::size(kMersenne); ++k)
        if (w.odd % kMersenne[k].p == 0) w.primes |= (unsigned char)(1u << k);
    return w;
  }
  // coprime(num, x, sums) through the t_word of x, made once for a run of
  // denominators past a word that share it: the two divisions coprime asks
  // of x and of the numerator's sum cost a long denominator's proof a third.
  bool coprime_x(const __mpz_struct* num, uint64_t x, const t_intmp_limbfold* sums) {
    if (m_xword.x != x) m_xword = word(0, x);
    return coprime_word(num, m_xword, sums);
  }
  // coprime(num, w.x, sums)
  bool coprime_word(const __mpz_struct* num, const t_word& w, const t_intmp_limbfold* sums) {
    if constexpr (GMP_NUMB_BITS == 64 && sizeof(mp_limb_t) == 8) {
      const mp_limb_t* d = num->_mp_d;
      const size_t n = mpz_size(num);
      if (n == 0) return w.x == 1;
      if (w.even && d[0] % 2 == 0) return false;
      if (w.odd == 1) return true;
      if (w.primes) {
        const uint64_t r = sums ? sums->mod : limbs_mod(d, n);
        for (unsigned m = w.primes; m; m &= m - 1) {
          const t_mersenne& p = kMersenne[__builtin_ctz(m)];
          if (r * p.inverse <= p.limit) return false;
        }
        return true;
      }
      // primes that 2^64 - 1 has not (7, 13, 1000003, ...): the numerator
      // modulo them in one pass of products, where GMP's greatest common
      // divisor of a word would first make the constants of its division,
      // each fraction again
      if (w.odd < t_smallmod::kLimit && n <= t_smallmod::kMaxLimbs)
        return smallmod(w.odd).coprime(d, n);
      return mpz_gcd_ui(nullptr, num, w.odd) == 1;
    }
    return coprime(num, w.x, sums);
  }
  // Whether limbs have no prime of an odd p below 2^20, for a run of
  // numbers: each 32-bit half times its place's 2^(32 k) mod p (tables made
  // once for p, as long as the numbers ask) summed with no chain from limb to
  // limb (a remainder carried from one limb to the next would wait on its
  // product each limb), and the sum, which is the number modulo each prime
  // of p, asked of each by a product (as the primes of 2^64 - 1 are), where
  // GMP's greatest common divisor of a word would take a division and the
  // steps of a gcd each fraction.
  struct t_smallmod {
    static constexpr uint64_t kLimit = uint64_t(1) << 20;
    // numbers past it take GMP's greatest common divisor: the tables stay small
    static constexpr size_t kMaxLimbs = size_t(1) << 15;
    uint64_t p = 0;
    std::vector<uint64_t> low, high;  // 2^(64 i) and 2^(64 i + 32) mod p
    // the primes of p (3·5·7·11·13·17·19 is past the limit: six at most)
    t_mersenne primes[6];
    int count = 0;
    t_smallmod& of(uint64_t odd) {
      if (p != odd) {
        p = 0;
        low.clear();
        high.clear();
        count = 0;
        uint64_t left = odd;
        for (uint64_t f = 3; f * f <= left; f += 2)
          if (left % f == 0) {
            primes[count++] = {f, mersenne_inverse(f), UINT64_MAX / f};
            while (left % f == 0) left /= f;
          }
        if (left > 1) primes[count++] = {left, mersenne_inverse(left), UINT64_MAX / left};
        p = odd;
      }
      return *this;
    }
    bool coprime(const mp_limb_t* d, size_t n) {
      if (high.size() < n) {
        // room for both first: a growth refused (error 436) leaves the
        // tables as long as each other
        low.resize(high.size());
        low.reserve(n);
        high.reserve(n);
        for (size_t i = high.size(); i < n; ++i) {
          low.push_back(i ? (high[i - 1] << 32) % p : 1 % p);
          high.push_back((low[i] << 32) % p);
        }
      }
      // (2^32 - 1)(2^20 - 1) is below 2^52: 2^12 products to a word; a
      // longer number's runs reduced modulo p
      constexpr size_t kRun = 4096 / 2;
      uint64_t r = smallmod_sum(d, low.data(), high.data(), std::min(n, kRun));
      for (size_t at = kRun; at < n; at += kRun) {
        const size_t run = std::min(n - at, kRun);
        r = r % p + smallmod_sum(d + at, low.data() + at, high.data() + at, run) % p;
      }
      for (int k = 0; k < count; ++k)
        if (r * primes[k].inverse <= primes[k].limit) return false;
      return true;
    }
  };
  // the n limbs at d modulo 2^64 - 1 (which may stand for 0)
  static uint64_t limbs_mod(const mp_limb_t* d, size_t n) {
    // the halves summed apart: no carry between them for 2^32 limbs
    uint64_t low = 0, high = 0;
    for (size_t i = 0; i < n; ++i) {
      low += (uint32_t)d[i];
      high += d[i] >> 32;
    }
    return intmp_halves_mod(low, high);
  }

  // a, b below 2^31 with den·b = ref·a, from the quotient's continued fraction
  bool related(const __mpz_struct* den, const t_ref& r, uint64_t& a, uint64_t& b) {
    const mp_size_t n = mpz_size(den), m = (mp_size_t)r.limbs.size();
    if (n > m + 1 || m > n + 1 || n == 0 || m == 0) return false;
    long e1, e2;
    const double top = lead(mpz_limbs_read(den), (size_t)n, e1), bottom = lead(r.limbs.data(), (size_t)m, e2);
    if (!near_ratio(top, bottom, e1 - e2, a, b)) return false;
    // checked exactly: den·b against ref·a, a factor of 1 not multiplied;
    // equal limbs are what is asked, in any order (memcmp), not which is
    // larger from the top (mpn_cmp, a limb a step)
    mp_size_t nu = n, nv = m;
    const mp_limb_t* u = times(mpz_limbs_read(den), nu, b, m_u);
    const mp_limb_t* v = times(r.limbs.data(), nv, a, m_v);
    return nu == nv && memcmp(u, v, (size_t)nu * sizeof(mp_limb_t)) == 0;
  }
  // The leading 53 bits of the n limbs at d in [1/2, 1), cut as
  // mpz_get_d_2exp cuts them, and the power of two they stand at (0 for 0).
  static double lead(const mp_limb_t* d, size_t n, long& e) {
    while (n > 0 && d[n - 1] == 0) --n;
    e = 0;
    if (n == 0) return 0;
    if constexpr (GMP_NUMB_BITS == 64 && sizeof(mp_limb_t) == 8) {
      const uint64_t t = d[n - 1];
      const int z = __builtin_clzll(t);
      const uint64_t top = z && n > 1 ? t << z | (uint64_t)d[n - 2] >> (64 - z) : t << z;
      e = 64 * (long)n - z;
      return (double)(top >> 11) * 0x1p-53;
    } else {
      mpz_t v;
      return mpz_get_d_2exp(&e, mpz_roinit_n(v, d, (mp_size_t)n));
    }
  }
  // top/bottom·2^e for leads of numbers a limb apart at most; 0, which no
  // ratio is, past that
  static double quotient(double top, double bottom, long e) {
    if (e < -512 || e > 512) return 0;
    return top / bottom * std::bit_cast<double>((uint64_t)(1023 + e) << 52);
  }
  // ratio(quotient(top, bottom, e)), looked up first among the ratios
  // found, by the quotient's leading bits: the denominators of a run mostly
  // stand in a few ratios (those of a power's terms in 1/3, 1, 1/9, 3, ...),
  // which then cost a product, not the steps of a continued fraction, each
  // waiting on a division. Either is only a candidate, checked exactly on
  // the limbs.
  bool near_ratio(double top, double bottom, long e, uint64_t& a, uint64_t& b) {
    const double q = quotient(top, bottom, e);
    // a ratio's quotients agree in far more than the 30 bits kept (a
    // quotient at the edge of two keys takes the continued fraction)
    const uint64_t key = std::bit_cast<uint64_t>(q) >> 22;
    t_ratio& known = m_ratios[(key * 0x9e3779b97f4a7c15ull) >> (64 - kRatioBits)];
    if (known.b && std::fabs((double)known.a - q * (double)known.b) <= q * (double)known.b * 0x1p-40) {
      a = known.a, b = known.b;
      return true;
    }
    if (!ratio(q, a, b)) return false;
    known.a = (uint32_t)a, known.b = (uint32_t)b;
    return true;
  }
  // a/b, both below 2^31, close to q: the quotient's continued fraction
  static bool ratio(double q, uint64_t& a, uint64_t& b) {
    if (!(q < 0x1p31 && q > 0x1p-31)) return false;
    // convergents p/q of the quotient until one is close
    double t = q;
    uint64_t p0 = 0, q0 = 1, p1 = 1, q1 = 0;
    for (int step = 0; step < 64; ++step) {
      const double whole = std::floor(t);
      if (whole >= 0x1p31) return false;
      const uint64_t w = (uint64_t)whole;
      const uint64_t p2 = w * p1 + p0, q2 = w * q1 + q0;
      if (p2 >= (1ull << 31) || q2 >= (1ull << 31)) return false;
      p0 = p1, q0 = q1, p1 = p2, q1 = q2;
      // |p1/q1 - q| <= q·2^-40 with no division to wait on
      if (std::fabs((double)p1 - q * (double)q1) <= q * (double)q1 * 0x1p-40) break;
      const double frac = t - whole;
      if (frac <= 0) break;
      t = 1 / frac;
    }
    a = p1, b = q1;
    return a != 0 && b != 0;
  }
  // x (n limbs) times k, n updated; x itself when k is 1
  static const mp_limb_t* times(const mp_limb_t* x, mp_size_t& n, uint64_t k, std::vector<mp_limb_t>& out) {
    if (k == 1) return x;
    out.resize((size_t)n + 1);
    out[(size_t)n] = mpn_mul_1(out.data(), x, n, (mp_limb_t)k);
    if (out[(size_t)n]) ++n;
    return out.data();
  }

  // x·(the part of a with no prime of x): the primes of x and of a
  static bool widen(uint64_t x, uint64_t a, uint64_t& out) {
    for (uint64_t g; (g = std::gcd(a, x)) > 1;) a /= g;
    return !__builtin_mul_overflow(x, a, &out);
  }

  // x = the product of the primes below 1000 dividing den, when they make it
  // up and x fits a word: one greatest common divisor with their product
  // finds them
  bool small_support(const __mpz_struct* den, uint64_t& x) {
    // integers of the scope: one refused (error 436) leaves nothing behind
    if (m_primes.empty()) {
      t_ztmp p;
      mpz_set_ui(p.v, 1);
      for (unsigned k = 2; k < kSmallPrimes; ++k)
        if (prime(k)) mpz_mul_ui(p.v, p.v, k);
      m_primes.assign(mpz_limbs_read(p.v), mpz_limbs_read(p.v) + mpz_size(p.v));
    }
    {
      t_ztmp g;
      mpz_t all;
      mpz_gcd(g.v, den, mpz_roinit_n(all, m_primes.data(), (mp_size_t)m_primes.size()));
      const bool word = mpz_sizeinbase(g.v, 2) <= 63;
      x = word ? mpz_get_ui(g.v) : 0;
    }
    if (x <= 1) return false;
    t_ztmp rest;
    mpz_set(rest.v, den);
    uint64_t left = x;
    for (unsigned k = 2; left > 1 && k < kSmallPrimes; ++k) {
      if (left % k) continue;
      while (left % k == 0) left /= k;
      if (k == 2) {
        mpz_fdiv_q_2exp(rest.v, rest.v, mpz_scan1(rest.v, 0));
      } else {
        t_ztmp pz;
        mpz_set_ui(pz.v, k);
        mpz_remove(rest.v, rest.v, pz.v);
      }
    }
    return mpz_cmp_ui(rest.v, 1) == 0;
  }
  static bool prime(unsigned k) {
    for (unsigned d = 2; d * d <= k; ++d)
      if (k % d == 0) return false;
    return true;
  }

  static void remember(t_ref& r, const __mpz_struct* den, uint64_t x) {
    r.limbs.assign(mpz_limbs_read(den), mpz_limbs_read(den) + mpz_size(den));
    r.x = x;
  }

  static constexpr int kWordBits = 9;
  // the two places of a word in one line of the cache
  alignas(64) t_word m_words[1 << kWordBits];
  t_read m_read;
  t_word m_xword;  // the word of coprime_x's last x
  t_ref m_recent, m_anchors[kAnchors];
  int m_last = 0;
  int m_misses = 0, m_skip = 0;
  // ratios found, below 2^31 each, by their quotients' leading bits; b 0
  // for none
  struct t_ratio {
    uint32_t a = 0, b = 0;
  };
  static constexpr int kRatioBits = 6;
  t_ratio m_ratios[1 << kRatioBits];
  std::vector<mp_limb_t> m_u, m_v, m_next, m_primes;
  // the tables of the last moduli asked: the denominators of a series in
  // several variables take turns among the products of a few primes
  static constexpr int kSmallMods = 8;
  t_smallmod m_smallmods[kSmallMods];
  int m_nextsmallmod = 0;
  t_smallmod& smallmod(uint64_t odd) {
    for (t_smallmod& m : m_smallmods)
      if (m.p == odd) return m;
    t_smallmod& m = m_smallmods[m_nextsmallmod];
    m_nextsmallmod = (m_nextsmallmod + 1) % kSmallMods;
    return m.of(odd);
  }
};
thread_local t_lowestterms t_lowest;

// Both parts; from the buffered reader, what the proof of lowest terms asks
// of their limbs is taken on the way.
bool load_parts(__mpq_struct* x, FILE* f, t_lowestterms::t_read&) {
  return load(mpq_numref(x), f) && load(mpq_denref(x), f);
}
bool load_parts(__mpq_struct* x, t_zlk_filebuf& f, t_lowestterms::t_read& r) {
  if (t_ownfiles) return load(mpq_numref(x), f) && load(mpq_denref(x), f);
  // most fractions of a series: a denominator of a word, a numerator of one
  // or two
  if (intmp_buf_inp_shortpair(f, mpq_numref(x), mpq_denref(x), r.num.mod)) {
    r.sums = true;
    return true;
  }
  if (!intmp_buf_inp_folded(f, mpq_numref(x), r.num)) return false;
  r.sums = true;
  t_lowest.prepare(f, r);
  return r.tried ? intmp_buf_inp_folded(f, mpq_denref(x), r.den) != 0 : load(mpq_denref(x), f);
}

template <class S>
bool load_q(__mpq_struct* x, S& f) {
  t_lowestterms::t_read& r = t_lowest.fresh();
  if (!load_parts(x, f, r)) return false;
  if (mpz_sgn(mpq_denref(x)) == 0) {
    mpz_set_ui(mpq_denref(x), 1);  // left a valid number for its owner to free
    return false;
  }
  if (mpz_sgn(mpq_denref(x)) < 0 ||
      (t_ownfiles == 0 && (mpz_sgn(mpq_numref(x)) == 0 || !t_lowest.proves(mpq_numref(x), mpq_denref(x), r))))
    mpq_canonicalize(x);
  return true;
}
}  // namespace
t_ratmp_ownfile::t_ratmp_ownfile() { ++t_ownfiles; }
t_ratmp_ownfile::~t_ratmp_ownfile() { --t_ownfiles; }
bool load(__mpq_struct* x, FILE* f) { return load_q(x, f); }
bool load(__mpq_struct* x, t_zlk_filebuf& b) { return load_q(x, b); }

namespace {
int ratmp_savecoef(const coef* c, FILE* f) { return save(ratmpof(*c), f); }
// A zero denominator fails the load; anything else is canonicalised and normalised.
// The parts are read where they stay, in the cell's own limbs or limbs of
// their size, with no fraction in between to move over.
// The record read into the fraction cell block, c given it (or, read as 0
// or a whole number, what it normalises to; failing, c zero and the block
// freed).
template <class S>
int ratmp_loadinto(coef* c, void* block, S& f) {
  t_ratmpcell p = reinterpret_cast<t_ratmpcell>(block);
  t_mpqcell* cell = reinterpret_cast<t_mpqcell*>(p);
  *mpq_numref(*p) = {1, 0, &cell->num};
  *mpq_denref(*p) = {1, 1, &cell->den};
  cell->den = 1;
  bool ok;
  try {
    ok = load_q(*p, f);
  } catch (...) {
    // memory refused (error 436): the fraction goes, nothing is kept in c
    clear(p);
    coef_setzero(*c);
    throw;
  }
  if (!ok) {
    clear(p);
    coef_setzero(*c);
    return 0;
  }
  // zero or a whole number: the kinds a fraction's value normalises to
  if (mpz_sgn(mpq_numref(*p)) == 0 || isone(mpq_denref(*p))) {
    *c = move2coef(p);
    return c->flag != BH_ZERO;
  }
  *c = coef_zero();
  coef_ptr<t_ratmpcell>(*c) = p;
  c->flag = BH_RATMP;
  return 1;
}
template <class S>
int ratmp_loadfrom(coef* c, S& f) {
  return ratmp_loadinto(c, zlk_mpqcell_alloc(), f);
}
int ratmp_loadcoef(coef* c, FILE* f) { return ratmp_loadfrom(c, f); }

int ratmp_saveF(const coef* c, FILE* f, int nexp, int ncol, int* exps) {
  saveFcoef_exp(f, BH_RATMP, nexp, ncol, exps);
  return gmp_fprintf(f, "       %Zd        %Zd\n", mpq_numref(ratmpof(*c)), mpq_denref(ratmpof(*c))) > 0;
}
// A zero denominator or a line that does not read gives the zero kind and status 0.
coef ratmp_loadF(FILE* f, int n, int* exps, int* status) {
  *status = loadFcoef_exp(f, n, exps);
  if (!*status) return coef_zero();
  t_qtmp q;
  errno = 0;
  {
    // the reader's own buffer is freed only when it returns
    t_gmpmem_libcall call;
    *status = gmp_fscanf(f, "       %Zd        %Zd\n", mpq_numref(q.q), mpq_denref(q.q)) == 2 && errno == 0 &&
              mpz_sgn(mpq_denref(q.q)) != 0;
    call.done();
  }
  coef r = coef_zero();
  if (*status) {
    mpq_canonicalize(q.q);
    r = move2coef(q.q);
  }
  return r;
}

}  // namespace

char* ratmp_coef2strfmt(const char* fmt, const coef* c) {
  const char* pos;
  const char letter = coefnum_fmtconversion(fmt, pos);
  if (!letter) return nullptr;
  if (letter != 'd' && letter != 'i') return dblcoef_export_strfmt(fmt, mpq_get_d(ratmpof(*c)));
  return gmpcoef::strfmt(fmt, pos, 'Q', ratmpof(*c));
}
char* ratmp_coef2str(const coef* c) { return ratmp_coef2strfmt("%d", c); }

void ratmp_MLConcept_write(FILE* f, const coef* c) {
  gmp_fprintf(f, "<cn type='rational'> %Zd <sep/>  %Zd </cn>", mpq_numref(ratmpof(*c)), mpq_denref(ratmpof(*c)));
}

t_dbiasinterval ratmp_enclose(const __mpq_struct* x) {
  const double d = mpq_get_d(x);  // truncated toward zero
  int side = d > 0 ? -1 : 1;      // an infinite d lies beyond any fraction
  if (std::isfinite(d)) {
    t_qtmp q;
    mpq_set_d(q.q, d);
    side = mpq_cmp(x, q.q);
  }
  return intmp_enclose_at(d, side);
}

void ratmp_deletecoef(coef* c) {
  if (c->flag != BH_RATMP) return;
  t_ratmpcell p = coef_ptr<t_ratmpcell>(*c);
  clear(p);
  coef_setzero(*c);
}

coef ratmp_numdenll2coef(long long n, long long d) {
  if (d == 0) {
    zlk_runerror(302);
    return coef_zero();
  }
  t_qtmp q;  // released also when memory is refused (error 436)
  assign(mpq_numref(q.q), n);
  assign(mpq_denref(q.q), d);
  mpq_canonicalize(q.q);
  return move2coef(q.q);
}
coef ratmp_numden2coef(int n, int d) { return ratmp_numdenll2coef(n, d); }

t_ratmpcells::~t_ratmpcells() {
  zlk_ratcellblock_free_chain(zlk_slabchain(m_rec + m_nextrec, (size_t)(m_countrec - m_nextrec)));
  if (m_nextlimb < m_countlimb)
    zlk_smallblock_free_chain(zlk_slabchain(m_limb + m_nextlimb, (size_t)(m_countlimb - m_nextlimb)),
                              2 * sizeof(mp_limb_t));
}
void* t_ratmpcells::limbs() {
  if (m_nextlimb == m_countlimb) {
    zlk_smallblock_alloc_many(2 * sizeof(mp_limb_t), m_limb, 2 * kBatch);
    m_nextlimb = 0, m_countlimb = 2 * kBatch;
  }
  return m_limb[m_nextlimb++];
}
void t_ratmpcells::reservelimbs() {
  if (m_countlimb - m_nextlimb >= 2) return;
  void* fresh[2 * kBatch];
  zlk_smallblock_alloc_many(2 * sizeof(mp_limb_t), fresh, 2 * kBatch);  // whole or nothing
  for (int i = m_nextlimb; i < m_countlimb; ++i) zlk_smallblock_free(m_limb[i], 2 * sizeof(mp_limb_t));
  memcpy(m_limb, fresh, sizeof fresh);
  m_nextlimb = 0, m_countlimb = 2 * kBatch;
}
void t_ratmpcells::refill(bool wide) {
  if (m_nextrec == m_countrec) {
    zlk_ratcellblock_alloc_many(m_rec, kBatch);
    m_nextrec = 0, m_countrec = kBatch;
  }
  if (wide) reservelimbs();
}
bool t_ratmpcells::load(coef& c, t_zlk_filebuf& b) {
  refill(false);
  return ratmp_loadinto(&c, m_rec[m_nextrec++], b) != 0;
}
void t_ratmpcells::set(__mpz_struct* z, unsigned __int128 m, bool neg) { setwords(z, limbs(), m, neg); }
void t_ratmpcells::set(__mpq_struct* q, unsigned __int128 m, unsigned __int128 d, bool neg) {
  // both blocks taken or neither, when memory is refused (error 436)
  reservelimbs();
  setwords(mpq_numref(q), limbs(), m, neg);
  setwords(mpq_denref(q), limbs(), d, false);
}
void t_ratmpcells::setinteger(coef& c, unsigned __int128 m, bool neg) {
  if (m <= (uint64_t)INT64_MAX) {
    m_ints.setll(c, neg ? -(long long)m : (long long)m);
    return;
  }
  // two limbs: GMP's, beyond the cell's own
  t_intmpcell p;
  allocate(p);
  mp_limb_t* l = mpz_limbs_write(*p, 2);
  l[0] = (mp_limb_t)m, l[1] = (mp_limb_t)(m >> 64);
  mpz_limbs_finish(*p, neg ? -2 : 2);
  c = move2coef(p);
}

void tex_out_coef(t_cctx* ctx, FILE* f, const t_ratmpcell& x, int) {
  tex_out_sign(ctx, f, mpq_sgn(*x) < 0);
  __mpz_struct a = *mpq_numref(*x);  // a read-only view of |n|
  a._mp_size = a._mp_size < 0 ? -a._mp_size : a._mp_size;
  gmp_fprintf(f, "\\frac{%Zd}{%Zd}", &a, mpq_denref(*x));
}
void fortran_write(FILE* f, const t_ratmpcell& x) { fortran_write(f, mpq_get_d(*x)); }
void c_write(FILE* f, const t_ratmpcell& x) { c_write(f, mpq_get_d(*x)); }


namespace {
int ratmp_aff_fact_coef(t_cctx* cctx, FILE* f, const coef* c, bool printone, bool first, bool inproduct, int layout,
                        bool& numberwritten) {
  return sortie_fact_reel_file<const __mpq_struct*>(cctx, f, ratmpof(*c), printone, first, inproduct, layout,
                                                     numberwritten);
}

// A double's exact value (GMP's conversion is exact): an integral one is a
// GMP integer. A NaN or an infinity has no fraction, and GMP would raise a
// signal on it; only the root and system solvers ask for this conversion.
void dbl_float2rat_coef(coef* c) {
  double x = 0;
  coef2data(x, *c);
  if (!std::isfinite(x)) return zlk_runerror(792, "roots");
  t_qtmp q;
  mpq_set_d(q.q, x);
  *c = move2coef(q.q);
}
// An exact number is its own rational.
void intmp_float2rat_coef(coef*) {}
}  // namespace

void coefratmp_vtable_init() {
  const int k = BH_RATMP, z = BH_INTMP;
  coef_vtable_init_coefnum_reel(k);
  t_coef_vtable* t = g_zlk_coef_vtable;
  t_coef_vtable& r = t[k];
  t_coef_vtable& i = t[z];
  // Made once: registering the kind again keeps the constants it handed out.
  static __mpq_struct zero[1], one[1];
  [[maybe_unused]] static const bool made = (mpq_init(zero), mpq_init(one), mpq_set_ui(one, 1, 1), true);
  gmpcoef::register_head(k, "RATMP", sizeof(__mpq_struct), zero, one, BH_RATMP, BH_ZRATMP);

  i.numden2coef = ratmp_numden2coef;
  r.numden2coef = ratmp_numden2coef;
  r.int2coef = intmp_int2coef;
  r.ll2coef = intmp_ll2coef;
  r.pi2coef = dblcoef_pi2coef;
  r.coef2ll = ratmp_coef2ll;
  r.coef2dbl = ratmp_coef2dbl;
  r.coef2str = ratmp_coef2str;
  r.coef2strfmt = ratmp_coef2strfmt;
  r.export_msgfmt = ratmpcoef_export_msgfmt;
  r.deletecoef = ratmp_deletecoef;
  r.isentierlong = ratmp_isentierlongcoef;
  r.isrational = ratmp_isrational;
  r.getnumer = ratmp_getnumer;
  r.getdenom = ratmp_getdenom;
  r.ppcm_denominateur = ratmp_ppcm_denominateur;
  r.cmp_egal_1 = ratmp_cmp_egal_1;
  r.foreach_cmtabanstat = ratmp_statcoef;
  r.MLConcept_write = ratmp_MLConcept_write;
  r.aff_fact_coef = ratmp_aff_fact_coef;
  r.save = ratmp_savecoef;
  r.chgcoef = coefnum_chgcoef_keep<0>;
  r.load = ratmp_loadcoef;
  r.loadbuf = ratmp_loadfrom<t_zlk_filebuf>;
  r.saveF = ratmp_saveF;
  r.loadF = ratmp_loadF;

  r.add[k] = add_coefnum<t_ratmpcell>;
  r.mulnotr[k] = mul_coefnum<t_ratmpcell>;
  r.multr[k] = multr_coefnum<t_ratmpcell>;
  r.division[k] = div_coefnum<t_ratmpcell>;
  coef_vtable_init_widerpair<t_ratmpcell, t_intmpcell>(k, z);
  register_dbl_pairs<todbl>(k);
  coef_vtable_init_fmacc<t_ratmpcell, t_ratmpcell, t_ratmpcell>(k, k, k);
  coef_vtable_init_fmacc<t_ratmpcell, t_intmpcell, t_ratmpcell>(k, z, k);
  coef_vtable_init_fmacc<t_intmpcell, t_ratmpcell, t_ratmpcell>(z, k, k);

  coef_vtable_init_stdfunc<t_ratmpcell, double>(k);
  coef_vtable_init_stdfunc_reel_to_reel<t_ratmpcell, double>(k);
  coef_vtable_init_stdfunc_reel_reel<t_ratmpcell, double>(k, BH_DBL);
  coef_vtable_init_stdfunc_reel_reel<t_ratmpcell, t_intmpcell>(k, z);
  r.arg = ratmp_argcoef;
  r.power_ui = ratmp_power_ui;
  r.copycoef = ratmp_copycoef;
  r.pleintocreu = ratmp_copycoef;
  r.creutoplein = ratmp_copycoef;
  r.fortran_write = coefnum_fortran_write_coef<t_ratmpcell>;
  r.c_write = coefnum_c_write_coef<t_ratmpcell>;
  r.sqrt = ratmp_sqrtcoef;
  r.nint = ratmp_nintcoef;
  r.pent = ratmp_pentcoef;
  r.mod[k] = mod_exact;
  r.mod[z] = mod_exact;
  i.mod[k] = mod_exact;

  g_next22 = i.exponentiation;
  i.exponentiation = exponentiation22;
  g_next18 = r.exponentiation;
  r.exponentiation = exponentiation18;

  gmpcoef::register_modenum_conversions<ratmp_convertcopy_dbl, ratmp_convertcopy_rat, ratmp_convertcopy_intdbl,
                                        ratmp_copycoef>(r);
  t[BH_RAT].convertmodenumcopy[NUMRATMP] = rat_convertcopy_ratmp;
  t[BH_RAT].convertmodenum[NUMRATMP] = rat_convert_ratmp;
  r.float2rat = i.float2rat = intmp_float2rat_coef;
  t[BH_DBL].float2rat = dbl_float2rat_coef;
}
