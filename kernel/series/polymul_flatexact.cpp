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
// has no branch. The sums become GMP integers only when the result is built;
// a product whose bound needs more words is left to the list kernels.
// Fractions are brought to their operand's common denominator: the numerators
// are multiplied as integers and each sum is divided by the product of the two
// denominators when the result is built.
//
// Dense univariate operands, whose numbers are often far beyond a word (the
// binomials of (1+x)^1000), are packed into one big integer each and multiplied
// by GMP; the digits of the product are the coefficients.
#include "series/polymul_flatexact.h"
#include <algorithm>
#include <cstring>
#include <vector>
#include "coef/coefutil.h"
#include "coef/coefvalue.h"
#include "numbers/intmpcoef.h"
#include "numbers/ratmpcoef.h"
#include "runtime/cctx.h"
#include "series/polyarith.h"
#include "series/polymul_flatcore.h"

int g_zlk_polymul_flatexact_words = 0;

int zlk_flatexact_words(unsigned abits, unsigned bbits, uint64_t pairs) {
  if (abits > 63 || bbits > 63 || pairs == 0) return 0;
  unsigned lg = 0;  // ceil(log2(pairs))
  while (lg < 64 && (uint64_t(1) << lg) < pairs) ++lg;
  const unsigned bits = abits + bbits + lg + 1;  // magnitude bits and the sign
  return bits <= 64 ? 1 : bits <= 128 ? 2 : bits <= 192 ? 3 : 0;
}

namespace {

using namespace zlk_flat;

// ---- accumulators ----

// One machine word; two words; three words as a 128-bit low part and a high word.
struct t_acc1 {
  int64_t v;
  void add(int64_t x, int64_t y) { v += x * y; }
  bool zero() const { return v == 0; }
  coef take() {
    coef c = intmp_ll2coef(v);
    v = 0;
    return c;
  }
};
struct t_acc2 {
  __int128 v;
  void add(int64_t x, int64_t y) { v += (__int128)x * y; }
  bool zero() const { return v == 0; }
  coef take();
};
struct t_acc3 {
  unsigned __int128 lo;
  uint64_t hi;
  void add(int64_t x, int64_t y) {
    const __int128 p = (__int128)x * y;
    const unsigned __int128 s = lo + (unsigned __int128)p;
    hi += (uint64_t)(int64_t)(p >> 127) + (uint64_t)(s < lo);
    lo = s;
  }
  bool zero() const { return lo == 0 && hi == 0; }
  coef take();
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
  // one limb stays in the cell's own; more go to a block of their own
  t_intmpcell p;
  allocate(p);
  mp_limb_t* d = mpz_limbs_write(*p, n);
  for (int i = 0; i < n; ++i) d[i] = w[i];
  mpz_limbs_finish(*p, neg ? -n : n);
  return move2coef(p);
}
coef t_acc2::take() {
  if (v == (int64_t)v) {  // most sums fit a word: no limb import
    const int64_t x = (int64_t)v;
    v = 0;
    return intmp_ll2coef(x);
  }
  uint64_t w[2] = {(uint64_t)(unsigned __int128)v, (uint64_t)((unsigned __int128)v >> 64)};
  v = 0;
  return wordscoef(w, 2);
}
coef t_acc3::take() {
  uint64_t w[3] = {(uint64_t)lo, (uint64_t)(lo >> 64), hi};
  lo = 0, hi = 0;
  return wordscoef(w, 3);
}

// ---- flattening ----

// The numbers of one operand over their common denominator.
struct t_numbers {
  uint64_t n = 0;   // how many
  size_t bits = 0;  // of the largest numerator, as read
  mpz_t den;        // least common multiple of the denominators
  bool fractions = false;
  t_numbers() { mpz_init_set_ui(den, 1); }
  ~t_numbers() { mpz_clear(den); }
  t_numbers(const t_numbers&) = delete;
  t_numbers& operator=(const t_numbers&) = delete;
};

// First walk of one operand: its variables, the greatest degree of each, and
// its numbers. False for a number that is neither a GMP integer nor a GMP
// fraction, a negative degree of an inner variable, or too many variables.
bool scan(const coef& c, bool top, t_flatvars& vars, int* maxd, t_numbers& nums) {
  if (c.flag == BH_INTMP) {
    nums.bits = std::max(nums.bits, mpz_sizeinbase(intmpof(c), 2));
    ++nums.n;
    return true;
  }
  if (c.flag == BH_RATMP) {
    const __mpq_struct* q = ratmpof(c);
    nums.bits = std::max(nums.bits, mpz_sizeinbase(mpq_numref(q), 2));
    mpz_lcm(nums.den, nums.den, mpq_denref(q));
    nums.fractions = true;
    ++nums.n;
    return true;
  }
  if (!flat_isnode(c)) return false;
  int r = vars.find(flat_var(c));
  if (!top && r == 0) return false;
  if (r < 0) {
    if (vars.n == kMaxVars) return false;
    r = vars.n++;
    vars.v[r] = flat_var(c);
  }
  return flat_terms(c, [&](int deg, const coef& x) {
    if (!top && deg < 0) return false;
    maxd[r] = std::max(maxd[r], deg);
    return scan(x, false, vars, maxd, nums);
  });
}

// The number of a leaf over the common denominator den, as a machine word.
bool scaled(const coef& c, const __mpz_struct* den, int64_t& v, mpz_t tmp) {
  if (c.flag == BH_INTMP && mpz_cmp_ui(den, 1) == 0) {
    if (!mpz_fits_slong_p(intmpof(c))) return false;
    v = mpz_get_si(intmpof(c));
    return true;
  }
  if (c.flag == BH_INTMP) {
    mpz_mul(tmp, intmpof(c), den);
  } else {
    const __mpq_struct* q = ratmpof(c);
    mpz_divexact(tmp, den, mpq_denref(q));
    mpz_mul(tmp, tmp, mpq_numref(q));
  }
  if (!mpz_fits_slong_p(tmp)) return false;
  v = mpz_get_si(tmp);
  return true;
}

// Bits of the largest scaled number of an operand with fractions; false when
// one does not fit a machine word.
bool scaledbits(const coef& c, const __mpz_struct* den, unsigned& bits, mpz_t tmp) {
  if (!flat_isnode(c)) {
    int64_t v;
    if (!scaled(c, den, v, tmp)) return false;
    const uint64_t m = v < 0 ? 0ULL - (uint64_t)v : (uint64_t)v;
    bits = std::max(bits, (unsigned)(64 - __builtin_clzll(m)));
    return true;
  }
  return flat_terms(c, [&](int, const coef& x) { return scaledbits(x, den, bits, tmp); });
}

bool flatten(const coef& c, const t_flatvars& vars, const t_layout& L, int parent, int* e, t_flatpoly<int64_t>& F,
             const __mpz_struct* den, mpz_t tmp) {
  if (!flat_isnode(c)) {
    int64_t v;
    if (!scaled(c, den, v, tmp)) return false;
    F.push(L, e, v);
    return true;
  }
  const int r = L.rank[vars.find(flat_var(c))];
  if (r <= parent) return false;
  const bool ok = flat_terms(c, [&](int deg, const coef& x) {
    e[r] = deg;
    return flatten(x, vars, L, r, e, F, den, tmp);
  });
  e[r] = 0;
  return ok;
}

// A sum over the denominator d, in normal form (never zero: the sum is not).
coef overden(coef sum, const __mpz_struct* d) {
  mpq_t q;
  mpq_init(q);
  mpz_set(mpq_numref(q), intmpof(sum));
  mpz_set(mpq_denref(q), d);
  mpq_canonicalize(q);
  intmp_deletecoef(&sum);
  coef r = move2coef(q);
  mpq_clear(q);
  return r;
}

struct t_flatmul {
  const t_flatvars* vars;
  const t_layout* L;
  const t_flatpoly<int64_t> *P, *Q;
  int words;
  const __mpz_struct* den;  // of every sum: the product of the operands' denominators
  std::vector<t_blockpair> pairs;
  std::vector<uint32_t> groups;
  std::vector<coef> res;
  bool dense;  // the result's form

  int degree(size_t g) const { return (int)(pairs[groups[g]].key / L->cstride[0]) + P->off + Q->off; }
  template <class ACC>
  void rungroup(size_t g);
  void rungroup(size_t g) {
    switch (words) {
      case 1: return rungroup<t_acc1>(g);
      case 2: return rungroup<t_acc2>(g);
      default: return rungroup<t_acc3>(g);
    }
  }
};

template <class ACC>
void t_flatmul::rungroup(size_t g) {
  // per thread: the sums, zero between chunks
  static thread_local std::vector<ACC> tl_acc;
  std::vector<ACC>& acc = tl_acc;
  if (acc.size() < L->box) acc.resize(L->box, ACC{});
  const int nv = L->nv;
  int order[kMaxVars];
  for (int i = 0; i < nv; ++i) order[L->rank[i]] = i;
  t_termbuilder<coef> out(*vars, order, nv, dense);
  for (uint32_t a = groups[g]; a < groups[g + 1];) {
    uint32_t z = a;
    uint32_t lo = UINT32_MAX, hi = 0;
    for (; z < groups[g + 1] && pairs[z].key == pairs[a].key; ++z) {
      lo = std::min(lo, P->lo[pairs[z].bp] + Q->lo[pairs[z].bq]);
      hi = std::max(hi, P->hi[pairs[z].bp] + Q->hi[pairs[z].bq]);
    }
    ACC* s = acc.data();
    for (uint32_t k = a; k < z; ++k) {
      const uint32_t bp = pairs[k].bp, bq = pairs[k].bq;
      const uint32_t* qi = Q->idx.data() + Q->start[bq];
      const int64_t* qv = Q->val.data() + Q->start[bq];
      const int m = (int)(Q->start[bq + 1] - Q->start[bq]);
      for (uint32_t i = P->start[bp]; i < P->start[bp + 1]; ++i) {
        const int64_t x = P->val[i];
        ACC* row = s + P->idx[i];
        for (int j = 0; j < m; ++j) row[qi[j]].add(x, qv[j]);
      }
    }
    int32_t ex[kMaxVars] = {0};
    uint64_t key = pairs[a].key;
    for (int l = 0; l < L->c; ++l) {
      ex[l] = (int32_t)(key / L->cstride[l]);
      key %= L->cstride[l];
    }
    for (uint32_t b = lo; b <= hi; ++b) {
      if (s[b].zero()) continue;
      uint32_t rest = b;
      for (int l = L->c; l < nv; ++l) {
        ex[l] = (int32_t)(rest / L->bstride[l]);
        rest %= L->bstride[l];
      }
      out.add(ex, den ? overden(s[b].take(), den) : s[b].take());
    }
    a = z;
  }
  res[g] = out.finish();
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

// Kronecker substitution: a(2^s) as a big integer, each number in its own
// s-bit slot, the positive and negative numbers packed apart.
void pack(__mpz_struct* r, const t_uniterms& u, size_t s) {
  const size_t nlimbs = (size_t)u.span() * s / 64 + 2;
  std::vector<mp_limb_t> pos(nlimbs, 0), neg(nlimbs, 0);
  for (auto& [d, x] : u.t) {
    std::vector<mp_limb_t>& w = mpz_sgn(x) < 0 ? neg : pos;
    const size_t bit = (size_t)(d - u.lo()) * s, at = bit / 64, sh = bit % 64;
    const size_t n = mpz_size(x);
    const mp_limb_t* l = mpz_limbs_read(x);
    for (size_t i = 0; i < n; ++i) {
      w[at + i] |= l[i] << sh;
      if (sh) w[at + i + 1] |= l[i] >> (64 - sh);
    }
  }
  mpz_t p, q;
  mpz_roinit_n(p, pos.data(), (mp_size_t)nlimbs);
  mpz_roinit_n(q, neg.data(), (mp_size_t)nlimbs);
  mpz_sub(r, p, q);
}

// The product of two dense univariate operands whose numbers are GMP integers
// of any size: one GMP product of their Kronecker packings, then the balanced
// s-bit digits of the result, s leaving a spare bit beyond the largest sum.
bool kronecker(coef* out, const coef& a, const coef& b) {
  t_uniterms A, B;
  if (!A.read(a) || !B.read(b)) return false;
  const uint64_t na = A.t.size(), nb = B.t.size();
  if (na * nb < 256 || A.span() > 4 * (int64_t)na + 16 || B.span() > 4 * (int64_t)nb + 16) return false;
  unsigned lg = 0;
  while ((uint64_t(1) << lg) < std::min(na, nb)) ++lg;
  const size_t s = A.bits + B.bits + lg + 2;
  mpz_t x, y, d, half;
  mpz_init(x), mpz_init(y), mpz_init(d), mpz_init(half);
  pack(x, A, s);
  pack(y, B, s);
  mpz_mul(x, x, y);
  const bool negative = mpz_sgn(x) < 0;
  mpz_abs(x, x);
  mpz_setbit(half, s - 1);
  const int64_t n = A.span() + B.span() - 1;
  const int base = A.lo() + B.lo();
  std::vector<std::pair<int, coef>> terms;
  bool carry = false;
  const size_t xl = mpz_size(x);
  const mp_limb_t* l = mpz_limbs_read(x);
  for (int64_t k = 0; k < n; ++k) {
    // the k-th field of s bits, plus the borrow of the previous digit
    const size_t bit = (size_t)k * s, at = bit / 64;
    if (at < xl) {
      mpz_t view;
      mpz_roinit_n(view, l + at, (mp_size_t)std::min(xl - at, s / 64 + 2));
      mpz_tdiv_q_2exp(d, view, bit % 64);
      mpz_tdiv_r_2exp(d, d, s);
    } else {
      mpz_set_ui(d, 0);
    }
    if (carry) mpz_add_ui(d, d, 1);
    carry = mpz_cmp(d, half) >= 0;
    if (carry) {
      mpz_sub(d, d, half);
      mpz_sub(d, d, half);
    }
    if (mpz_sgn(d) == 0) continue;
    if (negative) mpz_neg(d, d);
    terms.push_back({base + (int)k, copy2coef(static_cast<const __mpz_struct*>(d))});
  }
  mpz_clear(x), mpz_clear(y), mpz_clear(d), mpz_clear(half);
  if (terms.empty() || (terms.size() == 1 && terms[0].first == 0))
    *out = terms.empty() ? coef_zero() : terms[0].second;
  else
    *out = flat_node(flat_var(a), a.flag == BH_POLP, terms.begin(), terms.end());
  return true;
}

}  // namespace

bool zlk_polymul_flat_exact(t_cctx* ctx, coef* out, const coef& a, const coef& b, bool par) {
  if (kronecker(out, a, b)) {
    g_zlk_polymul_flatexact_words = 0;
    return true;
  }
  t_flatvars vars;
  int maxa[kMaxVars] = {0}, maxb[kMaxVars] = {0};
  t_numbers A, B;
  if (!scan(a, true, vars, maxa, A) || !scan(b, true, vars, maxb, B)) return false;
  const uint64_t na = A.n, nb = B.n;
  if (vars.n < 2 || na * nb < 256) return false;
  mpz_t tmp, den;
  mpz_init(tmp), mpz_init(den);
  struct t_clear {
    __mpz_struct *x, *y;
    ~t_clear() { mpz_clear(x), mpz_clear(y); }
  } clearer{tmp, den};
  unsigned abits = (unsigned)A.bits, bbits = (unsigned)B.bits;
  // with fractions, the sizes are those of the numerators over the common denominator
  if (A.fractions) {
    abits = 0;
    if (!scaledbits(a, A.den, abits, tmp)) return false;
  }
  if (B.fractions) {
    bbits = 0;
    if (!scaledbits(b, B.den, bbits, tmp)) return false;
  }
  const int words = zlk_flatexact_words(abits, bbits, std::min(na, nb));
  if (!words) return false;
  mpz_mul(den, A.den, B.den);
  const int da = flat_lowdeg(a), db = flat_lowdeg(b);
  // the box holds as many bytes of sums as the double path's
  const uint64_t limit = std::max<uint64_t>(1, g_zlk_polymul_flatbox / (uint64_t)words);
  t_layout L;
  if (!flat_layout(ctx, vars, maxa, maxb, da, db, limit, L)) return false;

  t_flatpoly<int64_t> P, Q;
  P.off = da, Q.off = db;
  P.idx.reserve(na), P.val.reserve(na), Q.idx.reserve(nb), Q.val.reserve(nb);
  int e[kMaxVars] = {0};
  if (!flatten(a, vars, L, -1, e, P, A.den, tmp) || !flatten(b, vars, L, -1, e, Q, B.den, tmp)) return false;
  P.start.push_back((uint32_t)P.idx.size());
  Q.start.push_back((uint32_t)Q.idx.size());

  t_flatmul M;
  M.vars = &vars, M.L = &L, M.P = &P, M.Q = &Q, M.words = words;
  M.den = mpz_cmp_ui(den, 1) == 0 ? nullptr : den;
  M.dense = a.flag == BH_POLP;
  if (!flat_run(ctx, M, P, Q, L, par, flat_var(a), out)) return false;
  g_zlk_polymul_flatexact_words = words;
  return true;
}
