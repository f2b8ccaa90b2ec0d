// Untruncated products of recursive polynomials, sparse or dense, whose
// numbers are all GMP integers or fractions, at the speed of the double path.
//
// The operands are flattened as the double path does (a Kronecker box index for
// the inner variables, the leading ones as the chunk key, one job per degree of
// the main variable), with the numbers as signed machine words. Each output
// coefficient is summed in an accumulator of 1, 2 or 3 words chosen before the
// product from a bound on its size: the largest operand numbers times the most
// term pairs that can meet in one output term. Two's complement sums that end
// within the bound are exact whatever their partial sums did, so the inner loop
// has no branch. Two-word sums of numbers of up to 53 bits are kept as their
// low word and a double estimate when the estimate's error provably stays
// small (a 64-bit product and a double product instead of a 128-bit one).
// Where both operands have runs of consecutive exponents of the last variable,
// the products of two runs are summed output by output in registers and each
// sum is added to the box once. The sums become GMP integers only when the
// result is built; a product whose bound needs more words is left to the list
// kernels.
// Fractions are brought to their operand's common denominator: the numerators
// are multiplied as integers and each sum is divided by the product of the two
// denominators when the result is built.
//
// Dense univariate operands, whose numbers are often far beyond a word (the
// binomials of (1+x)^1000), are packed into one big integer each and multiplied
// by GMP; the digits of the product are the coefficients.
#include "series/flat/polymul_flatexact.h"
#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>
#if defined(__x86_64__)
#include <x86intrin.h>
#endif
#include "coef/coefutil.h"
#include "coef/coefvalue.h"
#include "numbers/mp/mp.h"
#include "numbers/rows/rows.h"
#include "runtime/objects/objects.h"
#include "runtime/system/system.h"
#include "series/flat/fracreduce.h"
#include "series/arith/polyarith.h"
#include "series/flat/polymul_flatcore.h"
#include "series/recpoly/ordoncoef.h"

int g_zlk_polymul_flatexact_words = 0;
bool g_zlk_polymul_flatexact_wide = false;
bool g_zlk_polymul_flatexact_float = false;
bool g_zlk_polymul_flatexact_runs = false;
bool g_zlk_polymul_flatexact_pruned = false;
bool g_zlk_polymul_flatexact_vector = false;
bool g_zlk_polymul_flatvector = true;

int zlk_flatexact_words(unsigned abits, unsigned bbits, uint64_t pairs) {
  if (abits > 63 || bbits > 63 || pairs == 0) return 0;
  unsigned lg = 0;  // ceil(log2(pairs))
  while (lg < 64 && (uint64_t(1) << lg) < pairs) ++lg;
  const unsigned bits = abits + bbits + lg + 1;  // magnitude bits and the sign
  return bits <= 64 ? 1 : bits <= 128 ? 2 : bits <= 192 ? 3 : 0;
}

int zlk_flatexact_limbs(unsigned abits, unsigned bbits, uint64_t pairs) {
  if (abits > 64 * kFlatExactMaxLimbs || bbits > 64 * kFlatExactMaxLimbs || pairs == 0) return 0;
  unsigned lg = 0;
  while (lg < 64 && (uint64_t(1) << lg) < pairs) ++lg;
  return (int)((abits + bbits + lg + 1 + 63) / 64);
}

int zlk_flatexact_normwords(unsigned abits, unsigned bbits, unsigned anorm, unsigned bnorm) {
  if (!anorm || !bnorm) return 0;
  const unsigned bits = std::min(anorm + bbits, abits + bnorm) + 1;  // and the sign
  return bits <= 64 ? 1 : bits <= 128 ? 2 : bits <= 192 ? 3 : 0;
}

bool zlk_flatexact_float(unsigned abits, unsigned bbits, uint64_t pairs) {
  if (abits > 53 || bbits > 53 || pairs == 0) return false;
  unsigned lg = 0;
  while (lg < 64 && (uint64_t(1) << lg) < pairs) ++lg;
  return 2 * lg + abits + bbits <= 112;
}

namespace {

using namespace zlk_flat;

// ---- accumulators ----

// x += y + c, the carry out.
inline unsigned char addcarry(unsigned char c, uint64_t& x, uint64_t y) {
#if defined(__x86_64__)
  unsigned long long r;
  c = _addcarry_u64(c, x, y, &r);
  x = r;
  return c;
#else
  const unsigned __int128 s = (unsigned __int128)x + y + c;
  x = (uint64_t)s;
  return (unsigned char)(s >> 64);
#endif
}

// One machine word; two words; three words as a 128-bit low part and a high word.
struct t_acc1 {
  typedef int64_t num;
  static constexpr bool residue = false;
  int64_t v;
  void add(int64_t x, int64_t y) { v += x * y; }
  void add(const t_acc1& o) { v += o.v; }
  bool zero() const { return v == 0; }
  __int128 value() const { return v; }
  void take(coef& c) {
    intmp_setll(c, v);
    v = 0;
  }
  // (always in line, as the cells' setll: a call per term of the result
  // cost the Poisson product of 2,926 terms a tenth)
  [[gnu::always_inline]] void take(coef& c, t_intmpcells& cells) {
    cells.setll(c, v);
    v = 0;
  }
};
struct t_acc2 {
  typedef int64_t num;
  static constexpr bool residue = false;
  __int128 v;
  void add(int64_t x, int64_t y) { v += (__int128)x * y; }
  void add(const t_acc2& o) { v += o.v; }
  bool zero() const { return v == 0; }
  __int128 value() const { return v; }
  void take(coef& c, t_intmpcells& cells);
};
struct t_acc3 {
  typedef int64_t num;
  static constexpr bool residue = false;
  unsigned __int128 lo;
  uint64_t hi;
  void add(int64_t x, int64_t y) { add((__int128)x * y); }
  // a sum of products that fits 128 bits; the carry from the overflow test,
  // which the compilers turn into one chain of additions whatever the code
  // around (from the comparison they did in some builds and not in others)
  void add(__int128 p) {
    unsigned __int128 s;
    const bool carry = __builtin_add_overflow(lo, (unsigned __int128)p, &s);
    hi += (uint64_t)(int64_t)(p >> 127) + carry;
    lo = s;
  }
  void add(const t_acc3& o) {
    unsigned __int128 s;
    const bool carry = __builtin_add_overflow(lo, o.lo, &s);
    hi += o.hi + carry;
    lo = s;
  }
  bool zero() const { return lo == 0 && hi == 0; }
  void take(coef& c);
};

// Two words as the low word of the sum, wrapping, and the sum in floating
// point, whose error stays below a quarter of 2^64 when the numbers have at
// most 53 bits and 2 lg(pairs) + abits + bbits <= 112 (rounding of the
// products and of any tree of sums: below 2^(2 lg + abits + bbits - 51)): the
// double then names the multiple of 2^64 that the low word leaves open. A
// 64-bit product and a double product replace the 128-bit product, and the
// two halves need no carry from one to the other.
struct t_num {
  int64_t v;
  double d;
};
struct t_accwd {
  typedef t_num num;
  static constexpr bool residue = true;  // a zero sum may leave a rounding error behind
  uint64_t lo;
  double hi;
  void add(const t_num& x, const t_num& y) {
    lo += (uint64_t)x.v * (uint64_t)y.v;
    hi += x.d * y.d;
  }
  void add(const t_accwd& o) { lo += o.lo, hi += o.hi; }
  __int128 value() const {
    const int64_t l = (int64_t)lo;
    // |k| < 2^48: adding a half is exact in any rounding mode
    const double k = __builtin_floor(hi * 0x1p-64 - (double)l * 0x1p-64 + 0.5);
    return (__int128)(int64_t)k * ((__int128)1 << 64) + l;
  }
  bool zero() const { return lo == 0 && __builtin_fabs(hi) < 0x1p63; }
  void take(coef& c, t_intmpcells& cells) {
    t_acc2 a{value()};
    lo = 0, hi = 0;
    a.take(c, cells);
  }
};

// The signed integer of n two's complement words, lowest first.
coef wordscoef(uint64_t* w, int n) {
  const bool neg = (int64_t)w[n - 1] < 0;
  if (neg) {
    unsigned carry = 1;
    for (int i = 0; i < n; ++i) {
      w[i] = ~w[i] + carry;
      carry = carry && w[i] == 0;
    }
  }
  while (n > 1 && w[n - 1] == 0) --n;
  // one limb stays in the cell's own, two in a wide cell's; more go to a
  // block of their own
  t_intmpcell p;
  if (n == 2)
    p = reinterpret_cast<t_intmpcell>(zlk_mpzcell_widealloc());
  else
    allocate(p);
  mp_limb_t* d = mpz_limbs_write(*p, n);
  for (int i = 0; i < n; ++i) d[i] = w[i];
  mpz_limbs_finish(*p, neg ? -n : n);
  return move2coef(p);
}
void t_acc2::take(coef& c, t_intmpcells& cells) {
  if (v == (int64_t)v) {
    cells.setll(c, (int64_t)v);
    v = 0;
    return;
  }
  uint64_t w[2] = {(uint64_t)(unsigned __int128)v, (uint64_t)((unsigned __int128)v >> 64)};
  v = 0;
  c = wordscoef(w, 2);
}
void t_acc3::take(coef& c) {
  uint64_t w[3] = {(uint64_t)lo, (uint64_t)(lo >> 64), hi};
  lo = 0, hi = 0;
  c = wordscoef(w, 3);
}

// Numbers beyond a word: the magnitude in N words, lowest first, and the sign
// as a mask (all ones when negative).
template <int N>
struct t_limbs {
  uint64_t l[N];
  uint64_t mask;
};

// Sums of products of NA-word by NB-word numbers in W words, two's complement
// (W from NA + NB - 1 to NA + NB + 1, as the bound asks): each product's
// magnitude added or, through the mask, subtracted with one carry chain, no
// branch. (Summing the product's columns in three registers instead is
// slower: the compilers keep the carries apart.)
template <int NA, int NB, int W>
struct t_accm {
  typedef t_limbs<NA> pnum;
  typedef t_limbs<NB> qnum;
  static constexpr bool residue = false;
  uint64_t w[W];
  void add(const pnum& x, const qnum& y) {
    uint64_t t[NA + NB];
    for (int j = 0; j < NB; ++j) t[j] = 0;
    for (int i = 0; i < NA; ++i) {
      uint64_t carry = 0;
      for (int j = 0; j < NB; ++j) {
        const unsigned __int128 p = (unsigned __int128)x.l[i] * y.l[j] + t[i + j] + carry;
        t[i + j] = (uint64_t)p;
        carry = (uint64_t)(p >> 64);
      }
      t[i + NB] = carry;
    }
    const uint64_t m = x.mask ^ y.mask;
    unsigned char c = m & 1;
    for (int k = 0; k < W; ++k) c = addcarry(c, w[k], (k < NA + NB ? t[k] : 0) ^ m);
  }
  void add(const t_accm& o) {
    unsigned char c = 0;
    for (int k = 0; k < W; ++k) c = addcarry(c, w[k], o.w[k]);
  }
  bool zero() const {
    uint64_t any = 0;
    for (int k = 0; k < W; ++k) any |= w[k];
    return any == 0;
  }
  void take(coef& c) {
    c = wordscoef(w, W);
    for (int k = 0; k < W; ++k) w[k] = 0;
  }
};

// ---- flattening ----

// The numbers of one operand over their common denominator.
struct t_numbers {
  uint64_t n = 0;   // how many
  size_t bits = 0;  // of the largest numerator, as read
  // the sum of the numerators' magnitudes while each fits a word
  unsigned __int128 norm = 0;
  bool normwords = true;
  mpz_t den;        // least common multiple of the denominators
  mp_limb_t lastden = 0;  // the last denominator of a word, which divides it
  bool fractions = false;
  // the numbers over den in the order of the tree's walk, while each fits a
  // signed word and no leaf is read: the flattening takes them as they are
  std::vector<int64_t> scaled;
  bool scaledwords = true;
  t_numbers() { mpz_init_set_ui(den, 1); }
  ~t_numbers() { mpz_clear(den); }
  t_numbers(const t_numbers&) = delete;
  t_numbers& operator=(const t_numbers&) = delete;
  void addnorm(const __mpz_struct* x) {
    if (mpz_size(x) > 1) normwords = false;
    else norm += mpz_getlimbn(x, 0);
  }
  // bits of the sum of magnitudes; 0 when a number exceeds a word
  unsigned normbits() const {
    if (!normwords) return 0;
    unsigned b = 1;
    while (b < 128 && (norm >> b) != 0) ++b;
    return b;
  }
};

// mpz_sizeinbase(v, 2) without its call for any base.
inline unsigned bitsof(const __mpz_struct* v) {
  const size_t n = mpz_size(v);
  return n ? (unsigned)(64 * n - __builtin_clzll(mpz_getlimbn(v, n - 1))) : 1u;
}

// A number of an operand, its numerator and its denominator (null for an
// integer).
void scan_number(const __mpz_struct* num, const __mpz_struct* den, t_numbers& nums) {
  nums.bits = std::max(nums.bits, (size_t)bitsof(num));
  if (den) {
    // most denominators of an operand divide the multiple already had, the
    // last one's above all (the multiple only grows)
    const bool word = mpz_size(den) == 1;
    if (!(word && mpz_getlimbn(den, 0) == nums.lastden) &&
        !(word && mpz_size(nums.den) == 1 && mpz_getlimbn(nums.den, 0) % mpz_getlimbn(den, 0) == 0))
      mpz_lcm(nums.den, nums.den, den);
    nums.lastden = word ? mpz_getlimbn(den, 0) : 0;
    nums.fractions = true;
  } else {
    nums.addnorm(num);
  }
  ++nums.n;
}
// GMP integers and fractions are read, any other kind is refused.
bool scan_number(const coef& c, t_numbers& nums) {
  if (c.flag == BH_INTMP) {
    scan_number(intmpof(c), nullptr, nums);
    return true;
  }
  if (c.flag == BH_RATMP) {
    const __mpq_struct* q = ratmpof(c);
    scan_number(mpq_numref(q), mpq_denref(q), nums);
    return true;
  }
  return false;
}

// The leaves of an operand that a reader reads, with their numbers.
struct t_readleaves : t_flatreadleaves {
  std::vector<const __mpz_struct*> num, den;
};

// A leaf the reader reads: its variables among vars (never the main one),
// their degrees, and its numbers.
bool scan_read(const coef& c, t_flatvars& vars, int* maxd, int* mind, t_numbers& nums, t_readleaves& R) {
  const int nv = R.reader->nvar();
  int slot[kMaxVars];
  if (!flat_readerslots(*R.reader, vars, slot)) return false;
  const size_t at = R.num.size();
  R.start.push_back(at);
  if (!R.reader->terms(c, R.e, R.num, R.den)) return false;
  for (size_t k = at; k < R.num.size(); ++k) {
    flat_readerbounds(R.e.data() + k * (size_t)nv, nv, slot, mind, maxd);
    scan_number(R.num[k], R.den[k], nums);
  }
  return true;
}

// First walk of one operand: its variables, the greatest degree of each, and
// its numbers.
bool scan(const coef& c, bool top, t_flatvars& vars, int* maxd, int* mind, t_numbers& nums, t_readleaves& R) {
  auto number = [&](const coef& x) {
    return R.reads(x) ? scan_read(x, vars, maxd, mind, nums, R) : scan_number(x, nums);
  };
  return flat_scan(c, top, vars, maxd, mind, number);
}

// A number over the common denominator den: the integer itself, or its
// product with den (tmp holds it); qden: the number's denominator, null for
// an integer.
// Whether a fraction num / qden over the common denominator den is scaled in
// words: num and den of a word each.
inline bool scaledinwords(const __mpz_struct* num, const __mpz_struct* qden, const __mpz_struct* den) {
  return qden && mpz_size(den) == 1 && mpz_size(num) == 1;
}
// Its magnitude then: the quotient of the denominators, exact, times the
// numerator's.
inline unsigned __int128 scaledwords(const __mpz_struct* num, const __mpz_struct* qden, const __mpz_struct* den) {
  return (unsigned __int128)(mpz_getlimbn(den, 0) / mpz_getlimbn(qden, 0)) * mpz_getlimbn(num, 0);
}

const __mpz_struct* scaled(const __mpz_struct* num, const __mpz_struct* qden, const __mpz_struct* den, mpz_t tmp) {
  if (!qden && mpz_cmp_ui(den, 1) == 0) return num;
  if (scaledinwords(num, qden, den)) {
    const unsigned __int128 v = scaledwords(num, qden, den);
    const int n = (uint64_t)(v >> 64) ? 2 : 1;
    mp_limb_t* d = mpz_limbs_write(tmp, 2);
    d[0] = (mp_limb_t)v, d[1] = (mp_limb_t)(v >> 64);
    mpz_limbs_finish(tmp, mpz_sgn(num) < 0 ? -n : n);
  } else if (!qden) {
    mpz_mul(tmp, num, den);
  } else {
    mpz_divexact(tmp, den, qden);
    mpz_mul(tmp, tmp, num);
  }
  return tmp;
}
const __mpz_struct* scaled(const coef& c, const __mpz_struct* den, mpz_t tmp) {
  if (c.flag == BH_INTMP) return scaled(intmpof(c), nullptr, den, tmp);
  const __mpq_struct* q = ratmpof(c);
  return scaled(mpq_numref(q), mpq_denref(q), den, tmp);
}

// Bits of the largest number of an operand over its common denominator, and
// the sum of their magnitudes into nums: the tree's numbers, then those of the
// leaves read.
void scaledbits(const coef& c, t_numbers& nums, unsigned& bits, mpz_t tmp, const t_readleaves& R) {
  auto add = [&](const __mpz_struct* v) {
    bits = std::max(bits, bitsof(v));
    nums.addnorm(v);
    return mpz_size(v) <= 1 && mpz_getlimbn(v, 0) <= (mp_limb_t)INT64_MAX;
  };
  nums.scaled.clear();
  nums.scaledwords = !R.reader;
  auto tree = [&](auto& self, const coef& x) -> void {
    if (!flat_isnode(x)) {
      if (R.reads(x)) return;
      if (x.flag == BH_RATMP) {
        // in words, as scaled() makes it, without a number made for it
        const __mpq_struct* q = ratmpof(x);
        if (scaledinwords(mpq_numref(q), mpq_denref(q), nums.den)) {
          const unsigned __int128 m = scaledwords(mpq_numref(q), mpq_denref(q), nums.den);
          const uint64_t hi = (uint64_t)(m >> 64), lo = (uint64_t)m;
          bits = std::max(bits, hi ? 128u - (unsigned)__builtin_clzll(hi) : 64u - (unsigned)__builtin_clzll(lo));
          if (hi) nums.normwords = false;
          else nums.norm += lo;
          if (!hi && lo <= (uint64_t)INT64_MAX && nums.scaledwords)
            nums.scaled.push_back(mpz_sgn(mpq_numref(q)) < 0 ? -(int64_t)lo : (int64_t)lo);
          else
            nums.scaledwords = false;
          return;
        }
      }
      const __mpz_struct* v = scaled(x, nums.den, tmp);
      if (add(v) && nums.scaledwords) nums.scaled.push_back(mpz_get_si(v));
      else nums.scaledwords = false;
      return;
    }
    flat_terms(x, [&](int, const coef& y) {
      self(self, y);
      return true;
    });
  };
  tree(tree, c);
  for (size_t k = 0; k < R.num.size(); ++k) add(scaled(R.num[k], R.den[k], nums.den, tmp));
}

// One number of the flattened operand at exponents e.
bool flat_number(const t_layout& L, const int* e, t_flatpoly<int64_t>& F, const __mpz_struct* v, int limbs,
                 std::vector<uint64_t>& wide) {
  if (!limbs) {
    if (!mpz_fits_slong_p(v)) return false;
    F.push(L, e, mpz_get_si(v));
    return true;
  }
  const size_t n = mpz_size(v);
  if (n > (size_t)limbs) return false;
  F.push(L, e, 0);
  const mp_limb_t* d = mpz_limbs_read(v);
  for (int i = 0; i < limbs; ++i) wide.push_back(i < (int)n ? d[i] : 0);
  wide.push_back(mpz_sgn(v) < 0 ? ~uint64_t(0) : 0);
  return true;
}

// The flattened operand: its entries in F, the numbers in F.val as signed
// words when limbs is 0 (they all fit), else in wide as limbs words and a
// sign mask each.
// pre: the numbers over den as scaledbits kept them, taken in turn (null:
// each scaled here).
bool flatten(const coef& c, const t_flatvars& vars, const t_layout& L, int parent, int* e, t_flatpoly<int64_t>& F,
             const __mpz_struct* den, mpz_t tmp, int limbs, std::vector<uint64_t>& wide, t_readleaves& R,
             const int64_t** pre = nullptr) {
  if (!flat_isnode(c)) {
    if (pre && !limbs) {
      F.push(L, e, *(*pre)++);
      return true;
    }
    if (!R.reads(c)) return flat_number(L, e, F, scaled(c, den, tmp), limbs, wide);
    // the leaf's terms in the order read, its variables below the tree's
    const int nv = R.reader->nvar();
    int rank[kMaxVars];
    size_t k0, k1;
    if (!R.take(vars, L.rank, parent, R.num.size(), rank, k0, k1)) return false;
    bool ok = true;
    for (size_t k = k0; ok && k < k1; ++k) {
      const int32_t* x = R.e.data() + k * (size_t)nv;
      for (int i = 0; i < nv; ++i) e[rank[i]] = x[i];
      ok = flat_number(L, e, F, scaled(R.num[k], R.den[k], den, tmp), limbs, wide);
    }
    for (int i = 0; i < nv; ++i) e[rank[i]] = 0;
    return ok;
  }
  const int r = L.rank[vars.find(flat_var(c))];
  if (r <= parent) return false;
  const bool ok = flat_terms(c, [&](int deg, const coef& x) {
    e[r] = deg;
    return flatten(x, vars, L, r, e, F, den, tmp, limbs, wide, R, pre);
  });
  e[r] = 0;
  return ok;
}

// The runs of an operand: entries of one block whose box indices follow each
// other (consecutive exponents of the last variable, in dense operands).
struct t_runs {
  std::vector<uint32_t> first;  // per block: its first run; one more at the end
  std::vector<uint32_t> at;     // per run: its first entry; one more at the end
  explicit t_runs(const t_flatpoly<int64_t>& F) {
    for (size_t b = 0; b + 1 < F.start.size(); ++b) {
      first.push_back((uint32_t)at.size());
      for (uint32_t e = F.start[b]; e < F.start[b + 1]; ++e)
        if (e == F.start[b] || F.idx[e] != F.idx[e - 1] + 1) at.push_back(e);
    }
    first.push_back((uint32_t)at.size());
    at.push_back((uint32_t)F.idx.size());
  }
};

// The products of a run of P and a run of Q into the sums of consecutive box
// indices from row: each sum is gathered in registers and added once, so the
// inner loop is a stream of multiply-adds with no stores.
template <class ACC, class PNUM, class QNUM>
inline void convolve(ACC* row, const PNUM* pv, int pl, const QNUM* qv, int ql, int) {
  if (pl == 1) {
    for (int j = 0; j < ql; ++j) row[j].add(pv[0], qv[j]);
    return;
  }
  if (ql == 1) {
    for (int j = 0; j < pl; ++j) row[j].add(pv[j], qv[0]);
    return;
  }
  const int n = pl + ql - 1;
  for (int k = 0; k < n; ++k) {
    const int i0 = k < ql ? 0 : k - ql + 1, i1 = k < pl ? k : pl - 1;
    ACC t{};
    for (int i = i0; i <= i1; ++i) t.add(pv[i], qv[k - i]);
    row[k].add(t);
  }
}

// A run of P by a run of Q, the products of each sum of the three-word form
// burst at a time in 128 bits (burst of them cannot reach 2^127): one product
// and two additions each instead of a carry and a sign to gather every time.
inline void convolve(t_acc3* row, const int64_t* pv, int pl, const int64_t* qv, int ql, int burst) {
  const int n = pl + ql - 1;
  for (int k = 0; k < n; ++k) {
    const int i0 = k < ql ? 0 : k - ql + 1, i1 = k < pl ? k : pl - 1;
    t_acc3& t = row[k];
    for (int b = i0; b <= i1; b += burst) {
      const int e = std::min(i1, b + burst - 1);
      __int128 s = 0;
      for (int i = b; i <= e; ++i) s += (__int128)pv[i] * qv[k - i];
      t.add(s);
    }
  }
}

// Word-and-double sums may be added a run of Q at a time by 512-bit vectors
// where the processor has them: a word and its double lie side by side in
// both the numbers and the sums, so a vector holds four of each; the even
// words take the 64-bit products, the odd ones the fused double products (no
// worse a rounding than a product and a sum), the run's end masked. Runs of a
// few terms already pay for it: each sum is loaded and stored once per four
// products, not twice per product. (One-word sums do not gain: the scalar
// loop shares each load of Q among four terms of P.)
#if defined(__x86_64__) && defined(__GNUC__)
#define ZLK_FLATEXACT_VECTOR 1
bool vector_cpu() {
  return zlk_cpu_has(t_zlk_cpufeature::avx512f) && zlk_cpu_has(t_zlk_cpufeature::avx512dq);
}
#define ZLK_VECTOR_TARGET __attribute__((target("avx512f,avx512dq")))
// The words of the first n sums of a vector (four at most).
inline __mmask8 vector_mask(uint32_t n) { return n >= 4 ? (__mmask8)0xff : (__mmask8)((1u << (2 * n)) - 1); }
// The numbers y (mask m) times x into the sums at d.
ZLK_VECTOR_TARGET __attribute__((always_inline)) inline void vector_step(t_accwd* d, __m512i x, __m512i y,
                                                                         __mmask8 m) {
  __m512i v = _mm512_maskz_loadu_epi64(m, d);
  v = _mm512_mask_add_epi64(v, m & 0x55, v, _mm512_mullo_epi64(y, x));
  v = _mm512_castpd_si512(
      _mm512_mask3_fmadd_pd(_mm512_castsi512_pd(y), _mm512_castsi512_pd(x), _mm512_castsi512_pd(v), m & 0xaa));
  _mm512_mask_storeu_epi64(d, m, v);
}
ZLK_VECTOR_TARGET __attribute__((always_inline)) inline __m512i vector_number(const t_num& x) {
  const long long v = x.v, d = _mm_cvtsi128_si64(_mm_castpd_si128(_mm_set_sd(x.d)));
  return _mm512_set4_epi64(d, v, d, v);
}
// The products of the entries [p0, p1) of P and the runs [r0, r1) of Q into
// the sums s. Two terms of P half a block apart share each load of Q's
// numbers; their sums lie apart. (It starts on a cache line whatever code
// comes before it in this file, as the chunk kernels below keep their place:
// a change elsewhere in it moved fateman20's and the small Poisson product's
// loops by a few words and cost them 3 to 10 %.)
ZLK_VECTOR_TARGET __attribute__((aligned(64))) void runs_vector(t_accwd* s, const uint32_t* pidx, const t_num* pval,
                                                                uint32_t p0, uint32_t p1, const uint32_t* qidx,
                                                                const t_num* qval, const uint32_t* at, uint32_t r0,
                                                                uint32_t r1) {
  const uint32_t h = (p1 - p0) / 2;
  for (uint32_t i = p0; i < p0 + h; ++i) {
    const __m512i x0 = vector_number(pval[i]), x1 = vector_number(pval[i + h]);
    t_accwd *row0 = s + pidx[i], *row1 = s + pidx[i + h];
    for (uint32_t r = r0; r < r1; ++r) {
      const uint32_t e = at[r], q = qidx[e];
      for (uint32_t o = 0, n = at[r + 1] - e; o < n; o += 4) {
        const __mmask8 m = vector_mask(n - o);
        const __m512i y = _mm512_maskz_loadu_epi64(m, qval + e + o);
        vector_step(row0 + q + o, x0, y, m);
        vector_step(row1 + q + o, x1, y, m);
      }
    }
  }
  for (uint32_t i = p0 + 2 * h; i < p1; ++i) {
    const __m512i x = vector_number(pval[i]);
    t_accwd* row = s + pidx[i];
    for (uint32_t r = r0; r < r1; ++r) {
      const uint32_t e = at[r], q = qidx[e];
      for (uint32_t o = 0, n = at[r + 1] - e; o < n; o += 4) {
        const __mmask8 m = vector_mask(n - o);
        vector_step(row + q + o, x, _mm512_maskz_loadu_epi64(m, qval + e + o), m);
      }
    }
  }
}
#undef ZLK_VECTOR_TARGET
#endif

// The accumulators of a product and their numbers.
template <class ACC>
struct t_numsof {
  typedef typename ACC::num pnum;
  typedef typename ACC::num qnum;
};
template <int NA, int NB, int W>
struct t_numsof<t_accm<NA, NB, W>> {
  typedef t_limbs<NA> pnum;
  typedef t_limbs<NB> qnum;
};

struct t_flatmul : t_flatplan {
  const t_flatvars* vars;
  const t_layout* L;
  const t_flatpoly<int64_t> *P, *Q;
  const t_runs *RP = nullptr, *RQ = nullptr;  // set when the operands run long enough
  bool byvectors = false;  // RQ set, RP not: runs of Q by vectors
  const t_num *PW = nullptr, *QW = nullptr;   // the numbers with their doubles, for t_accwd
  const uint64_t *PX = nullptr, *QX = nullptr;  // the numbers in several words, for t_accm
  int na = 0, nb = 0;                         // their words
  int words;
  int burst = 1;  // products of one-word numbers summed in 128 bits before a sum of three words takes them
  const t_fracreduce* reduce = nullptr;  // of every sum: the product of the operands' denominators
  // under a truncation: the pairs of blocks past a budget are left out, and
  // the sums past it cleared without a term, in kernels of their own (a test
  // in the chunk loop shared with the whole products cost fateman30 2 %)
  const t_flatcutplan* cutplan = nullptr;

  bool keep(const t_blockpair& p) const { return !cutplan || cutplan->keep(p); }

  int degree(size_t g) const { return (int)(pairs[groups[g]].key / L->cstride[0]) + P->off + Q->off; }
  // CUT: the terms past the truncation are not made.
  // The kernels start on a line of 64 bytes, whatever code comes before them:
  // their loops' place in the lines moves with the code inside them, and the
  // Poisson product of two series of 2,926 terms has taken a tenth longer on
  // a bad one (16 bytes in was the good place before the leaves' kernels
  // came, 16 or 32 bytes in a tenth too slow since).
  // LEAVES: the caller's leaves take the sums as their own records.
  template <class ACC, bool CUT, bool LEAVES = false>
  __attribute__((aligned(64))) void rununit(size_t u);
  template <class ACC>
  void run(size_t u) {
    if (leaves) return keeper ? rununit<ACC, true, true>(u) : rununit<ACC, false, true>(u);
    keeper ? rununit<ACC, true>(u) : rununit<ACC, false>(u);
  }
  template <int NA, int NB>
  void runwide(size_t u) {
    switch (words - (NA + NB)) {
      case -1: return run<t_accm<NA, NB, NA + NB - 1>>(u);
      case 0: return run<t_accm<NA, NB, NA + NB>>(u);
      default: return run<t_accm<NA, NB, NA + NB + 1>>(u);
    }
  }
  void rununit(size_t u) {
    if (PX) {
      // na >= nb
      switch (na * 8 + nb) {
        case 8 + 1: return runwide<1, 1>(u);
        case 16 + 1: return runwide<2, 1>(u);
        case 16 + 2: return runwide<2, 2>(u);
        case 24 + 1: return runwide<3, 1>(u);
        case 24 + 2: return runwide<3, 2>(u);
        case 24 + 3: return runwide<3, 3>(u);
        case 32 + 1: return runwide<4, 1>(u);
        case 32 + 2: return runwide<4, 2>(u);
        case 32 + 3: return runwide<4, 3>(u);
        default: return runwide<4, 4>(u);
      }
    }
    switch (words) {
      case 1: return run<t_acc1>(u);
      case 2: return PW ? run<t_accwd>(u) : run<t_acc2>(u);
      default: return run<t_acc3>(u);
    }
  }
};

// Per thread: the sums of one width, zero between chunks; one array for the
// whole and the truncated kernel.
template <class ACC>
std::vector<ACC>& flat_sums() {
  static thread_local std::vector<ACC> tl_acc;
  return tl_acc;
}

// The live integer z made -m or m (m > 0), its limbs GMP's: written where
// they are when it has room (its highest limb is not zero).
inline void setwords(__mpz_struct* z, unsigned __int128 m, bool neg) {
  const int n = (m >> 64) ? 2 : 1;
  mp_limb_t* d = z->_mp_alloc >= n ? z->_mp_d : mpz_limbs_write(z, n);
  d[0] = (mp_limb_t)m;
  if (n == 2) d[1] = (mp_limb_t)(m >> 64);
  z->_mp_size = neg ? -n : n;
}
// A sum reduced in words written into the record the caller's leaf gives for
// exponents e: the maker of t_fracreduce::take.
struct t_leafrecords {
  t_termbuilder<coef>& out;
  const int32_t* e;
  void set(t_leafrecords&, unsigned __int128 m, unsigned __int128 d, bool neg) {
    if (d == 1) return setwords(out.integer(e), m, neg);
    __mpq_struct* q = out.fraction(e);
    setwords(mpq_numref(q), m, neg);
    setwords(mpq_denref(q), d, false);
  }
};

// A sum reduced in words (t_fracreduce::take), called: in line, its choice
// of tests moved the loops of the integer kernels, which share the code
// around it, and cost fateman20 2 %. Flattened: its tests and the cells'
// making in one body, no call on the way (the product of two series of 532
// fractions took 1.5 % less).
template <class C, class CELLS>
__attribute__((noinline, flatten)) bool reduce_words(const t_fracreduce& r, unsigned __int128 m, bool neg, C& c,
                                                     CELLS& cells) {
  return r.take(m, neg, c, cells);
}

template <class ACC, bool CUT, bool LEAVES>
void t_flatmul::rununit(size_t u) {
  std::vector<ACC>& acc = flat_sums<ACC>();
  if (acc.size() < L->box) acc.resize(L->box, ACC{});
  typedef typename t_numsof<ACC>::pnum PNUM;
  typedef typename t_numsof<ACC>::qnum QNUM;
  const PNUM* pval;
  const QNUM* qval;
  if constexpr (std::is_same_v<PNUM, t_num>)
    pval = PW, qval = QW;
  else if constexpr (std::is_same_v<PNUM, int64_t>)
    pval = P->val.data(), qval = Q->val.data();
  else
    pval = reinterpret_cast<const PNUM*>(PX), qval = reinterpret_cast<const QNUM*>(QX);
  // each sum over the denominators: in words by the product's reduction,
  // beyond them by a copy of its own, made when a sum first needs it
  std::optional<t_fracreduce> reduce;
  t_flatgroup<coef, t_flatmul> G(*this, u);
  t_intmpcells cells;  // of the sums that fit a word
  t_ratmpcells fractions;  // of the sums reduced in words
  // pairs of entries past a budget left out (no runs then): each term of P
  // meets the entries of Q up to a bound, in increasing degree
  const bool entries = CUT && cutplan->pg;
  // chunks end with their sums cleared: an error stops the product between two
  for (uint32_t a = G.begin(); a < G.end() && !zlk_errorflag();) {
    uint32_t lo, hi;
    const uint32_t z = G.chunk(a, lo, hi);
    ACC* s = acc.data();
    if constexpr (CUT)
      for (uint32_t k = a; k < z && entries; ++k) {
        const uint32_t bp = pairs[k].bp, bq = pairs[k].bq;
        const uint32_t* qi = Q->idx.data() + Q->start[bq];
        const QNUM* qv = qval + Q->start[bq];
        const int32_t* qd = cutplan->qg + Q->start[bq];
        const int m = (int)(Q->start[bq + 1] - Q->start[bq]);
        for (uint32_t i = P->start[bp]; i < P->start[bp + 1]; ++i) {
          const int e = cutplan->bound(bq, i, qd, m);
          const PNUM& x = pval[i];
          ACC* row = s + P->idx[i];
          for (int j = 0; j < e; ++j) row[qi[j]].add(x, qv[j]);
        }
      }
    for (uint32_t k = a; k < z && RP; ++k) {
      const uint32_t bp = pairs[k].bp, bq = pairs[k].bq;
      for (uint32_t rp = RP->first[bp]; rp < RP->first[bp + 1]; ++rp) {
        const uint32_t pe = RP->at[rp];
        const int pl = (int)(RP->at[rp + 1] - pe);
        ACC* prow = s + P->idx[pe];
        const PNUM* pv = pval + pe;
        for (uint32_t rq = RQ->first[bq]; rq < RQ->first[bq + 1]; ++rq) {
          const uint32_t qe = RQ->at[rq];
          convolve(prow + Q->idx[qe], pv, pl, qval + qe, (int)(RQ->at[rq + 1] - qe), burst);
        }
      }
    }
#ifdef ZLK_FLATEXACT_VECTOR
    if constexpr (std::is_same_v<ACC, t_accwd>)
      for (uint32_t k = a; k < z && byvectors; ++k) {
        const uint32_t bp = pairs[k].bp, bq = pairs[k].bq;
        runs_vector(s, P->idx.data(), pval, P->start[bp], P->start[bp + 1], Q->idx.data(), qval, RQ->at.data(),
                    RQ->first[bq], RQ->first[bq + 1]);
      }
#endif
    for (uint32_t k = a; k < z && !RP && !byvectors && !entries; ++k) {
      const uint32_t bp = pairs[k].bp, bq = pairs[k].bq;
      const uint32_t* qi = Q->idx.data() + Q->start[bq];
      const QNUM* qv = qval + Q->start[bq];
      const int m = (int)(Q->start[bq + 1] - Q->start[bq]);
      // four terms of P a quarter block apart (two for sums of several
      // words, which fill the registers) share each load of Q's entries;
      // their sums lie far apart, so one does not wait for the other's store
      uint32_t i0 = P->start[bp];
      // Numbers of a word or two are copied into registers: through a
      // reference the compiler must load them again after every store to a
      // sum, which might alias them.
      typedef std::conditional_t<sizeof(PNUM) <= 16, const PNUM, const PNUM&> PIN;
      typedef std::conditional_t<sizeof(QNUM) <= 16, const QNUM, const QNUM&> QIN;
      if constexpr (std::is_same_v<ACC, t_acc1> || std::is_same_v<ACC, t_acc2> || std::is_same_v<ACC, t_accwd>) {
        const uint32_t f = (P->start[bp + 1] - i0) / 4;
        for (uint32_t i = i0; i < i0 + f; ++i) {
          PIN x0 = pval[i], x1 = pval[i + f], x2 = pval[i + 2 * f], x3 = pval[i + 3 * f];
          ACC *row0 = s + P->idx[i], *row1 = s + P->idx[i + f], *row2 = s + P->idx[i + 2 * f], *row3 = s + P->idx[i + 3 * f];
          // sums of two words: the rows held as pointers, not as offsets
          // from s (f*(f+1), f = (1+x/3+y/5+(X+1/X)/2+(Y+1/Y)/7)^6, took 4 %
          // less); one-word sums keep the offsets, two of them
          // reloaded from the stack for every term of Q, with which the long
          // rows of the Poisson products of 2,926 terms ran a tenth faster
          if constexpr (sizeof(ACC) > sizeof(uint64_t))
            asm("" : "+r"(row0), "+r"(row1), "+r"(row2), "+r"(row3));
          for (int j = 0; j < m; ++j) {
            const uint32_t q = qi[j];
            QIN y = qv[j];
            row0[q].add(x0, y);
            row1[q].add(x1, y);
            row2[q].add(x2, y);
            row3[q].add(x3, y);
          }
        }
        i0 += 4 * f;
      }
      const uint32_t h = (P->start[bp + 1] - i0) / 2;
      for (uint32_t i = i0; i < i0 + h; ++i) {
        PIN x0 = pval[i], x1 = pval[i + h];
        ACC *row0 = s + P->idx[i], *row1 = s + P->idx[i + h];
        for (int j = 0; j < m; ++j) {
          const uint32_t q = qi[j];
          QIN y = qv[j];
          row0[q].add(x0, y);
          row1[q].add(x1, y);
        }
      }
      for (uint32_t i = i0 + 2 * h; i < P->start[bp + 1]; ++i) {
        PIN x = pval[i];
        ACC* row = s + P->idx[i];
        for (int j = 0; j < m; ++j) row[qi[j]].add(x, qv[j]);
      }
    }
    // refused memory (error 436) leaves no sum behind for the thread's next product
    auto zero = [](ACC& v) {
      if (!v.zero()) return false;
      if constexpr (ACC::residue) v = ACC{};
      return true;
    };
    try {
      auto number = [&](ACC& v, coef& c) {
        auto give = [&](coef& to) {
          if constexpr (requires { v.take(to, cells); })
            v.take(to, cells);
          else
            v.take(to);
        };
        if (!this->reduce) return give(c);
        // a sum of two words at most is reduced in words
        if constexpr (requires { v.value(); }) {
          const __int128 x = v.value();
          const unsigned __int128 mag = x < 0 ? -(unsigned __int128)x : (unsigned __int128)x;
          if (reduce_words(*this->reduce, mag, x < 0, c, fractions)) return (void)(v = ACC{});
        }
        if (!reduce) reduce.emplace(*this->reduce);
        coef sum;
        give(sum);
        c = reduce->take(intmpof(sum));
        intmp_deletecoef(&sum);
      };
      if constexpr (LEAVES)
        // sums of two words at most written into the leaves' records, no
        // number made on the way; the others as numbers
        G.template terms<4, CUT>(s, a, lo, hi, zero, [&](ACC& v, t_termbuilder<coef>& out, const int32_t* e) {
          if constexpr (requires { v.value(); }) {
            const __int128 x = v.value();
            const unsigned __int128 mag = x < 0 ? -(unsigned __int128)x : (unsigned __int128)x;
            if (!this->reduce) {
              setwords(out.integer(e), mag, x < 0);
              v = ACC{};
              return;
            }
            t_leafrecords to{out, e};
            if (reduce_words(*this->reduce, mag, x < 0, to, to)) return (void)(v = ACC{});
          }
          number(v, out.slot(e));
        });
      else
        G.template terms<4, CUT>(s, a, lo, hi, zero, number);
    } catch (...) {
      for (uint32_t b = lo; b <= hi; ++b) s[b] = ACC{};
      throw;
    }
    a = z;
  }
  G.finish(*this);
}

// The reduction of the sums over den, kept for the thread's next product
// over the same denominator (a product repeated, or the terms of a loop):
// its tables took a sixtieth of a product of two series of 532 fractions.
// Shared: a product holds its own while one of its jobs' threads makes
// another product.
std::shared_ptr<const t_fracreduce>& last_reduction() {
  static thread_local std::shared_ptr<const t_fracreduce> last;
  return last;
}
thread_local std::shared_ptr<const t_fracreduce>* tl_lastreduction = nullptr;
std::shared_ptr<const t_fracreduce> reduction_of(const __mpz_struct* den) {
  if (tl_lastreduction && mpz_cmp((*tl_lastreduction)->denominator(), den) == 0) return *tl_lastreduction;
  auto r = std::make_shared<const t_fracreduce>(den, 1);
  // The thread's record of it is made after its first one: the numbers of
  // that one come from the slabs, whose hand-back at the thread's end was
  // set up by then, so that the record, gone before it, frees them while the
  // slabs still take them back.
  std::shared_ptr<const t_fracreduce>& last = last_reduction();
  last = r;
  tl_lastreduction = &last;
  return r;
}

// ---- univariate products through one big-integer product ----

// The terms of a univariate operand whose numbers are all GMP integers.
struct t_uniterms {
  std::vector<std::pair<int, const __mpz_struct*>> t;
  size_t bits = 0;
  bool read(const coef& c) {
    return flat_terms(c, [&](int deg, const coef& x) {
      if (x.flag != BH_INTMP) return false;
      t.push_back({deg, intmpof(x)});
      bits = std::max(bits, mpz_sizeinbase(intmpof(x), 2));
      return true;
    }) && !t.empty();
  }
  int lo() const { return t.front().first; }
  int64_t span() const { return (int64_t)t.back().first - t.front().first + 1; }
};

// Every cell of the operand's degree span, null where it has no term.
std::vector<const __mpz_struct*> spread(const t_uniterms& u) {
  std::vector<const __mpz_struct*> v((size_t)u.span(), nullptr);
  for (auto& [d, x] : u.t) v[d - u.lo()] = x;
  return v;
}

// Below this many bits of the operands' packings (their lengths times their
// numbers' bits), one GMP product of the packings is faster than FLINT's
// product, whose conversions cost more than its transforms save (and whose
// library a first small product would load).
constexpr double kKronFlintBits = 1 << 18;

// The product of two dense univariate operands whose numbers are GMP integers
// of any size: one packed product of the whole operands (FLINT's for long
// ones where the build has it, else one GMP product); of its terms those of
// degrees [lo, hi] (a truncation keeps no other).
bool kronecker(coef* out, const coef& a, const coef& b, int64_t lo, int64_t hi) {
  t_uniterms A, B;
  if (!A.read(a) || !B.read(b)) return false;
  const uint64_t na = A.t.size(), nb = B.t.size();
  if (na * nb < 256 || A.span() > 4 * (int64_t)na + 16 || B.span() > 4 * (int64_t)nb + 16) return false;
  const std::vector<const __mpz_struct*> x = spread(A), y = spread(B);
  // a*a reaches here as two copies of one series: the same numbers, read in
  // place, make it a square, a product of about two thirds the time
  const bool square = &a == &b || x == y;
  const int base = A.lo() + B.lo();
  const int64_t last = (int64_t)x.size() + (int64_t)y.size() - 2;
  const int64_t from = lo <= base ? 0 : lo - base, to = hi >= base + last ? last : hi - base;
  struct t_terms final : t_mpz_kronsink {
    std::vector<std::pair<int, coef>> t;
    int64_t base;
    mpz_t w;
    t_terms() { mpz_init(w); }
    ~t_terms() { mpz_clear(w); }
    void word(int64_t k, int64_t v) override {
      mpz_set_si(w, (long)v);
      big(k, w);
    }
    void big(int64_t k, const __mpz_struct* v) override { t.push_back({(int)(base + k), copy2coef(v)}); }
  } terms;
  terms.base = base + from;
  auto& t = terms.t;
  try {
    const __mpz_struct* const* yy = square ? x.data() : y.data();
    const bool wide = (double)(x.size() + y.size()) * (double)(A.bits + B.bits) >= kKronFlintBits;
    if (from <= to && wide) {
      zlk_mpz_kron_each(from, to, x.data(), (int64_t)x.size(), yy, (int64_t)y.size(), terms);
    } else if (from <= to) {
      t_mpz_kron k(x.data(), (int64_t)x.size(), yy, (int64_t)y.size());
      for (int64_t d = 0; d <= to; ++d) {
        const __mpz_struct* v = k.next();
        if (d >= from && mpz_sgn(v)) terms.big(d - from, v);
      }
    }
  } catch (...) {
    // memory refused (error 436): the terms made so far go
    for (auto& d : t) annulcoef(&d.second);
    throw;
  }
  if (t.empty() || (t.size() == 1 && t[0].first == 0))
    *out = t.empty() ? coef_zero() : t[0].second;
  else
    *out = flat_node(flat_var(a), a.flag == BH_POLP, t.begin(), t.end());
  return true;
}

}  // namespace

bool zlk_polymul_flat_exact(t_cctx* ctx, coef* out, const coef& a, const coef& b, bool par, bool* jobs,
                            const t_flatleaves* leaves, const t_flatreader* reader, int64_t maxdeg,
                            uint64_t whole, const t_zlk_flatcut* cut) {
  if (jobs) *jobs = false;
  if (leaves && (!flat_isnode(a) || leaves->takes(flat_var(a)))) return false;
  // under a truncation the main variable's degrees past it are not made
  int64_t lo = INT64_MIN, hi = maxdeg;
  if (const int g = cut && cut->ng ? (*cut->flags)[flat_var(a)->getcctxindex()] : -1; g >= 0) {
    hi = std::min(hi, cut->budget[g]);
    if (a.flag == BH_POLP) lo = flat_var(a)->gettrdegmin();
  }
  if (!leaves && kronecker(out, a, b, lo, hi)) {
    g_zlk_polymul_flatexact_words = 0;
    return true;
  }
  t_flatvars vars;
  int maxa[kMaxVars] = {0}, maxb[kMaxVars] = {0}, mina[kMaxVars] = {0}, minb[kMaxVars] = {0};
  t_numbers A, B;
  t_readleaves RA, RB;
  RA.reader = RB.reader = reader;
  if (!scan(a, true, vars, maxa, mina, A, RA) || !scan(b, true, vars, maxb, minb, B, RB)) return false;
  const uint64_t na = A.n, nb = B.n;
  if (vars.n < 2 || na * nb < 256) return false;
  t_ztmp tmpz, denz;
  __mpz_struct *tmp = tmpz.v, *den = denz.v;
  unsigned abits = (unsigned)A.bits, bbits = (unsigned)B.bits;
  // with fractions, the sizes are those of the numerators over the common denominator
  if (A.fractions) {
    abits = 0, A.norm = 0, A.normwords = true;
    scaledbits(a, A, abits, tmp, RA);
  }
  if (B.fractions) {
    bbits = 0, B.norm = 0, B.normwords = true;
    scaledbits(b, B, bbits, tmp, RB);
  }
  // numbers of a word at most: signed words; larger ones: several words each.
  // The sums are also below each operand's sum of magnitudes times the other's
  // largest number, often the tighter bound ((1+x+y+z+t)^15 and its
  // successor: 64 bits, not 69).
  int words = zlk_flatexact_words(abits, bbits, std::min(na, nb));
  if (const int nw = zlk_flatexact_normwords(abits, bbits, A.normbits(), B.normbits()); words && nw)
    words = std::min(words, nw);
  const bool wide = !words;
  const int la = (int)(abits + 63) / 64, lb = (int)(bbits + 63) / 64;
  if (wide) words = zlk_flatexact_limbs(abits, bbits, std::min(na, nb));
  if (!words) return false;
  mpz_mul(den, A.den, B.den);
  const int da = flat_lowdeg(a), db = flat_lowdeg(b);
  // a truncation that drops nothing: the whole product, its layout, plan and
  // loops
  if (cut && !flat_cutdrops(*cut, vars, maxa, maxb, mina, minb, da, db, a.flag == BH_POLP)) {
    cut = nullptr;
    if (maxdeg >= (int64_t)maxa[0] + maxb[0]) maxdeg = INT64_MAX;
    ++g_zlk_polymul_paths.uncut;
  }
  // the box holds at most as many bytes of sums as the double path's, and at
  // most half of a core's second-level cache (256 KB): every term pair reads
  // and writes its sum there
  const uint64_t cellbytes = wide ? uint64_t(8) * words : uint64_t(8) << (words - 1);
  const uint64_t limit = std::max<uint64_t>(
      1, std::min(g_zlk_polymul_flatbox / (uint64_t)words, (uint64_t(1) << 18) / cellbytes));
  t_layout L;
  if (!flat_layout(ctx, vars, maxa, maxb, mina, minb, da, db, limit, L, cut)) return false;

  t_flatpoly<int64_t> P, Q;
  std::vector<uint64_t> PX, QX;
  P.off = da, Q.off = db;
  P.setlow(L, mina), Q.setlow(L, minb);
  P.idx.reserve(na), P.val.reserve(na), Q.idx.reserve(nb), Q.val.reserve(nb);
  if (wide) PX.reserve(na * (la + 1)), QX.reserve(nb * (lb + 1));
  int e[kMaxVars] = {0};
  const int64_t* apre = A.scaled.data();
  const int64_t* bpre = B.scaled.data();
  const bool ap = A.fractions && A.scaledwords && !wide, bp = B.fractions && B.scaledwords && !wide;
  if (!flatten(a, vars, L, -1, e, P, A.den, tmp, wide ? la : 0, PX, RA, ap ? &apre : nullptr) ||
      !flatten(b, vars, L, -1, e, Q, B.den, tmp, wide ? lb : 0, QX, RB, bp ? &bpre : nullptr))
    return false;
  P.start.push_back((uint32_t)P.idx.size());
  Q.start.push_back((uint32_t)Q.idx.size());

  t_flatmul M;
  // the wider numbers on the left: the kernels are built for those pairs
  const bool swap = wide && la < lb;
  M.vars = &vars, M.L = &L, M.P = swap ? &Q : &P, M.Q = swap ? &P : &Q, M.words = words;
  // under a truncation the pairs of entries past a budget are left out where
  // that spares half of them (the right operand's entries reordered)
  t_flatcutplan C;
  std::optional<t_flatkeep> K;
  t_cutdegs DP, DQ;
  if (cut && cut->ng) {
    DP.setgroups(vars, L, *cut), DQ.setgroups(vars, L, *cut);
    DP.read(P, L), DQ.read(Q, L);
    C.setcut(cut, swap ? Q : P, swap ? P : Q, swap ? DQ : DP, swap ? DP : DQ, 2, swap ? &PX : &QX,
             (size_t)(swap ? la : lb) + 1);
    M.cutplan = &C, M.pruned = true;
    M.keeper = &K.emplace(DP, vars, L, *cut, a.flag == BH_POLP, P.off + Q.off);
  }
  if (!wide && abits + bbits <= 126) M.burst = 1 << std::min(126u - abits - bbits, 30u);
  if (wide) {
    M.PX = swap ? QX.data() : PX.data(), M.QX = swap ? PX.data() : QX.data();
    M.na = std::max(la, lb), M.nb = std::min(la, lb);
  }
  std::vector<t_num> PW, QW;
  if (!wide && words == 2 && zlk_flatexact_float(abits, bbits, std::min(na, nb))) {
    for (int64_t v : P.val) PW.push_back({v, (double)v});
    for (int64_t v : Q.val) QW.push_back({v, (double)v});
    M.PW = PW.data(), M.QW = QW.data();
  }
  // Sums gathered in registers pay for the loops around them when runs are
  // long enough; the word and double of t_accwd are cheaper in memory, and a
  // one-word sum is added in memory as fast as the short runs of sparse
  // operands sum it in registers (runs of 3.5 terms took a third longer).
  // So are sums of two words and of several, which four terms of P share
  // the loads for: the squares of (1+x/3+y/5+(X+1/X)/2+(Y+1/Y)/7)^6, runs
  // of 5 and 14, took a quarter and a tenth longer by runs, those of
  // (1+x/3+y/5+z/7+t/11)^10 and ^20 (several words) a twentieth. Sums of
  // three words gather 128-bit bursts in registers: fateman30 by runs of 72
  // takes a sixth less.
  std::optional<t_runs> RP, RQ;
#ifdef ZLK_FLATEXACT_VECTOR
  // runs of two terms and more, on average, fill half a vector
  if (g_zlk_polymul_flatvector && M.PW && !C.pg && vector_cpu()) {
    RQ.emplace(*M.Q);
    if (M.Q->idx.size() >= 2 * (RQ->at.size() - 1)) M.RQ = &*RQ, M.byvectors = true;
  }
#endif
  if (!M.PW && !C.pg) {
    RP.emplace(*M.P), RQ.emplace(*M.Q);
    const double runs = (double)na / (RP->at.size() - 1) * ((double)nb / (RQ->at.size() - 1));
    if (runs >= (words == 3 && !wide ? 4.0 : 64.0)) M.RP = &*RP, M.RQ = &*RQ;
  }
  std::shared_ptr<const t_fracreduce> reduce;
  if (mpz_cmp_ui(den, 1) != 0) {
    reduce = reduction_of(den);
    M.reduce = reduce.get();
  }
  M.dense = a.flag == BH_POLP;
  M.leaves = leaves;
  // a pair of numbers of several words costs about one product per pair of
  // their words: (1+x/3+y/5+z/7+t/11)^10 squared, a million pairs of two
  // words each, takes as long as four million pairs of machine words
  M.weight = wide ? (uint64_t)la * (uint64_t)lb : 1;
  par = par && std::max(na * nb, whole) * M.weight > (uint64_t)g_zlk_polymul_parpairs;
  M.maxdeg = maxdeg;
  if (!flat_run(ctx, M, *M.P, *M.Q, L, par, flat_var(a), out)) return false;
  if (jobs) *jobs = par;
  g_zlk_polymul_flatexact_words = words;
  g_zlk_polymul_flatexact_wide = wide;
  g_zlk_polymul_flatexact_float = M.PW != nullptr;
  g_zlk_polymul_flatexact_runs = M.RP != nullptr;
  g_zlk_polymul_flatexact_pruned = C.pg != nullptr;
  g_zlk_polymul_flatexact_vector = M.byvectors;
  return true;
}

// ---- products of fractions through integer operands ----

namespace {

// The leaves of a sparse polynomial, in place; f(leaf) says whether to go on.
template <class F>
bool each_leaf(coef& c, F& f) {
  if (c.flag != BH_POLY) return f(c);
  for (terme* t = coef2poly(c).getrootterm(); t; t = t->next)
    if (!each_leaf(t->c, f)) return false;
  return true;
}

// Whether every number of c is a GMP integer or fraction; den receives the
// least common multiple of the denominators, fractions whether there is one.
bool fraction_scan(const coef& c, __mpz_struct* den, bool& fractions) {
  auto f = [&](coef& x) {
    if (x.flag == BH_INTMP) return true;
    if (x.flag != BH_RATMP) return false;
    mpz_lcm(den, den, mpq_denref(ratmpof(x)));
    fractions = true;
    return true;
  };
  return each_leaf(const_cast<coef&>(c), f);
}

// A copy of c with every number times den, as integers. What it holds goes
// when memory is refused (error 436).
coef scaled_copy(const coef& c, const __mpz_struct* den) {
  t_coef_owned r(copycoef(c));
  t_ztmp v;
  auto f = [&](coef& x) {
    if (x.flag == BH_INTMP) {
      mpz_mul(v.v, intmpof(x), den);
    } else {
      const __mpq_struct* q = ratmpof(x);
      mpz_divexact(v.v, den, mpq_denref(q));
      mpz_mul(v.v, v.v, mpq_numref(q));
    }
    // the leaf replaced once its new number is whole
    coef y = copy2coef(static_cast<const __mpz_struct*>(v.v));
    annulcoef(&x);
    x = y;
    return true;
  };
  each_leaf(r.get(), f);
  return r.take();
}

}  // namespace

bool zlk_polymul_fractions(t_cctx* ctx, coef* out, const coef& a, const coef& b, bool par) {
  // where leaves are numeric polynomials the product folds its nodes of
  // numbers into leaves, which the reduction does not read (values in those
  // modes hold their numbers in leaves: only the kernel's own sums of number
  // nodes come here)
  if (a.flag != BH_POLY || b.flag != BH_POLY || zlk_mode_numleaves(ctx)) return false;
  t_ztmp da, db;
  mpz_set_ui(da.v, 1), mpz_set_ui(db.v, 1);
  bool fa = false, fb = false;
  if (!(fraction_scan(a, da.v, fa) && fraction_scan(b, db.v, fb) && (fa || fb))) return false;
  t_coef_owned sa(scaled_copy(a, da.v));
  coef sb = scaled_copy(b, db.v);
  coef sa2 = sa.take();
  // the product takes both scaled copies, also when it unwinds
  t_coef_owned r(Jmulpoly_poly(ctx, &sa2, 0, &sb, 0, par));
  // each sum over the product of the denominators, reduced once
  mpz_mul(da.v, da.v, db.v);
  t_fracreduce reduce(da.v, 1);
  auto f = [&](coef& x) {
    coef y = reduce.take(intmpof(x));
    annulcoef(&x);
    x = y;
    return true;
  };
  each_leaf(r.get(), f);
  *out = r.take();
  return true;
}
