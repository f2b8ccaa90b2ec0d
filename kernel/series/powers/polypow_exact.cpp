// Integer powers of small exact polynomials by the classical recurrence.
//
// With x = f_0 + f_1 + ... + f_m split by total degree (f_0 the constant term,
// not zero) and c_k the part of total degree k of x^n, x^n's derivative along
// the total degree gives
//   k f_0 c_k = sum_{i=1..min(k,m)} ((n+1) i - k) f_i c_{k-i},
// so each part comes from the earlier ones by products of the small operand's
// parts and one exact division. The work is about the operand's terms times
// the result's, against the squarings' products of large halves. A base of
// one term per variable (1 + x + y, 2 - 3x^2) needs no sums at all: each
// number of its power is the one before it times a word over a word (see
// t_linear), made in the result's order.
//
// Fractions are taken out first, variable by variable when their primes are
// small (see t_scaling), else by the operand's common denominator D: the
// recurrence runs on integers only and each coefficient of the result is
// reduced once, at the end (against D^n by D's small primes when it has no
// other). When every number of the power fits a machine word (below the
// operand's sum of magnitudes to the n), the recurrence runs in words, its
// sums in two and each division by the inverse of the divisor modulo 2^64;
// else in GMP integers. Sums are found by their packed exponents in a table
// of open addressing. Exponents are packed into one word,
// the first variable of the context in the high bits, so that the words sort
// as the recursive form orders the terms.
#include "series/powers/polypow_exact.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>
#include <vector>
#include "coef/coefnum_pairarith.h"
#include "coef/coefutil.h"
#include "coef/coefvalue.h"
#include "numbers/machine/machine.h"
#include "numbers/mp/mp.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "series/flat/fracreduce.h"
#include "series/arith/polyarith.h"
#include "series/flat/polymul_flatcore.h"

thread_local bool g_zlk_polypow_recurrence = false;
thread_local bool g_zlk_polypow_words = false;
thread_local bool g_zlk_polypow_scaled = false;
thread_local bool g_zlk_polypow_walked = false;
thread_local bool g_zlk_polypow_general = false;

namespace {

using namespace zlk_flat;

// Operands of more terms go to the products: the recurrence's work grows with
// the operand's terms times the result's.
constexpr size_t kMaxTerms = 32;
// The parts' arrays are sized once for up to this many terms (bounded by the
// box of the result's exponents), not grown term by term.
constexpr uint64_t kReservedTerms = uint64_t(1) << 16;

// GMP integers that free themselves.
using t_mpz = t_ztmp;

// A term of the operand as read: its exponents per variable (discovery order)
// and its number.
struct t_leaf {
  int e[kMaxVars];
  const coef* c;
};

// The numbers each road takes: GMP integers and fractions, or doubles.
enum class t_road { exact, dbl };
bool takes(t_road road, const coef& c) {
  return road == t_road::dbl ? c.flag == BH_DBL : c.flag == BH_INTMP || c.flag == BH_RATMP;
}

// The leaves of c below the exponents e; false for a dense node, a negative
// degree, a number the road does not take or too many terms or variables.
bool gather(t_road road, const coef& c, t_flatvars& vars, int* e, std::vector<t_leaf>& out) {
  if (c.flag == BH_POLY) {
    const polynome& p = coef2poly(c);
    int r = vars.find(p.getvar());
    if (r < 0) {
      if (vars.n == kMaxVars) return false;
      r = vars.n++;
      vars.v[r] = p.getvar();
    }
    for (const terme* t = p.getrootterm(); t; t = t->next) {
      if (t->deg < 0 || e[r] != 0) return false;
      e[r] = t->deg;
      const bool ok = gather(road, t->c, vars, e, out);
      e[r] = 0;
      if (!ok) return false;
    }
    return true;
  }
  if (!takes(road, c) || out.size() == kMaxTerms) return false;
  t_leaf l;
  memcpy(l.e, e, sizeof l.e);
  l.c = &c;
  out.push_back(l);
  return true;
}

// A part of one total degree: packed exponents, in no order, and the numbers.
template <class N>
struct t_partof {
  std::vector<uint64_t> key;
  std::vector<N> val;
};
typedef t_partof<t_mpz> t_part;

// The parts of the power, one after the other in two arrays: part k is
// [at[k], at[k+1]) (a vector per part cost more in allocations than the
// numbers of (1+x)^2000 in arithmetic).
template <class N>
struct t_parts {
  std::vector<uint64_t> key;
  std::vector<N> val;
  std::vector<size_t> at{0};
  size_t parts() const { return at.size() - 1; }
  size_t begin(size_t k) const { return at[k]; }
  size_t end(size_t k) const { return at[k + 1]; }
  void close() { at.push_back(key.size()); }
};

// The sums of one part, by packed exponents: open addressing on a power of
// two, cleared entry by entry between parts.
class t_slots {
 public:
  // room for n keys
  void reset(size_t n) {
    for (uint32_t i : m_used) m_at[i] = kFree;
    m_used.clear();
    size_t cap = 16;
    while (cap < 2 * n) cap *= 2;
    if (cap > m_key.size()) {
      m_key.assign(cap, 0);
      m_at.assign(cap, kFree);
      m_shift = 64;
      for (size_t c = cap; c > 1; c /= 2) --m_shift;
    }
  }
  // the sum's index of key, next (and fresh) when key is new
  uint32_t find(uint64_t key, uint32_t next, bool& fresh) {
    const size_t mask = m_key.size() - 1;
    size_t i = (size_t)((key * 0x9E3779B97F4A7C15ULL) >> m_shift);
    while (m_at[i] != kFree) {
      if (m_key[i] == key) {
        fresh = false;
        return m_at[i];
      }
      i = (i + 1) & mask;
    }
    m_key[i] = key;
    m_at[i] = next;
    m_used.push_back((uint32_t)i);
    fresh = true;
    return next;
  }

 private:
  static constexpr uint32_t kFree = UINT32_MAX;
  std::vector<uint64_t> m_key;
  std::vector<uint32_t> m_at;
  std::vector<uint32_t> m_used;
  int m_shift = 64;
};

// Numbers of the recurrence: GMP integers, or machine words when every
// coefficient of the power and every sum fits (sums in two words).
struct t_mpzops {
  typedef t_mpz num;
  typedef t_mpz sum;
  t_mpz w;
  static void zero(t_mpz& s) { mpz_set_ui(s.v, 0); }
  // f times a weight, for the products of one term of the operand
  const t_mpz& scale(const t_mpz& f, int64_t weight) {
    mpz_mul_si(w.v, f.v, (long)weight);
    return w;
  }
  static void addmul(t_mpz& s, const t_mpz& fw, const t_mpz& c) { mpz_addmul(s.v, fw.v, c.v); }
  static bool nonzero(const t_mpz& s) { return mpz_sgn(s.v) != 0; }
};
struct t_wordops {
  typedef int64_t num;
  typedef __int128 sum;
  static void zero(__int128& s) { s = 0; }
  static int64_t scale(int64_t f, int64_t weight) { return f * weight; }
  static void addmul(__int128& s, int64_t fw, int64_t c) { s += (__int128)fw * c; }
  static bool nonzero(__int128 s) { return s != 0; }
};

// Doubles, for operands whose terms but the constant one are of degree 1:
// every contribution to a coefficient then has the coefficient's sign (each is
// a multinomial times the same powers of the operand's numbers), so nothing
// cancels and the rounding grows with the degree only. Every sum is kept: a
// zero is an underflow, which the caller refuses.
struct t_dblops {
  typedef double num;
  typedef double sum;
  static void zero(double& s) { s = 0; }
  static double scale(double f, int64_t weight) { return f * (double)weight; }
  static void addmul(double& s, double fw, double c) { s += fw * c; }
  static bool nonzero(double) { return true; }
};

// x^n's parts c_1 .. c_K from the operand's parts f (f_0 the constant term,
// f0 its number) and c_0:
//   k f_0 c_k = sum_{i=1..min(k,m)} ((n+1) i - k) f_i c_{k-i}.
// div(q, sum, k) divides a sum by k f_0.
template <class OPS, class DIV>
void recurrence(OPS& ops, const std::vector<t_partof<typename OPS::num>>& f, unsigned n, uint64_t K,
                t_parts<typename OPS::num>& c, DIV&& div) {
  typedef typename OPS::sum S;
  const int m = (int)f.size() - 1;
  t_slots slot;
  std::vector<S> sums;
  std::vector<uint64_t> keys;
  // an error raised meanwhile (by a worker of a parallel loop) ends the power
  for (uint64_t k = 1; k <= K && !zlk_errorflag(); ++k) {
    size_t bound = 0;
    for (int i = 1; i <= m && (uint64_t)i <= k; ++i) bound += f[i].key.size() * (c.end(k - i) - c.begin(k - i));
    slot.reset(bound);
    keys.clear();
    uint32_t used = 0;
    for (int i = 1; i <= m && (uint64_t)i <= k; ++i) {
      const int64_t weight = ((int64_t)n + 1) * i - (int64_t)k;
      const auto& fi = f[i];
      const size_t c0 = c.begin(k - i), c1 = c.end(k - i);
      if (!weight || fi.key.empty() || c0 == c1) continue;
      for (size_t a = 0; a < fi.key.size(); ++a) {
        const auto& fw = ops.scale(fi.val[a], weight);
        for (size_t b = c0; b < c1; ++b) {
          const uint64_t key = fi.key[a] + c.key[b];
          bool fresh;
          const uint32_t at = slot.find(key, used, fresh);
          if (fresh) {
            if (used == sums.size()) sums.emplace_back();
            OPS::zero(sums[used]);
            keys.push_back(key);
            ++used;
          }
          OPS::addmul(sums[at], fw, c.val[b]);
        }
      }
    }
    // (in no order: the terms are sorted once, at the end)
    for (uint32_t x = 0; x < used; ++x) {
      if (!OPS::nonzero(sums[x])) continue;
      c.key.push_back(keys[x]);
      c.val.emplace_back();
      div(c.val.back(), sums[x], k);
    }
    c.close();
  }
}

// v by its keys (of `bits` bits), least significant digit first: the keys
// are short and many.
template <class T>
void sort_by_key(std::vector<T>& v, unsigned bits) {
  if (v.size() < 256) {
    std::sort(v.begin(), v.end(), [](const T& a, const T& b) { return a.first < b.first; });
    return;
  }
  std::vector<T> w(v.size());
  std::vector<size_t> count;
  for (unsigned lo = 0; lo < bits; lo += 11) {
    count.assign(2049, 0);
    for (const T& x : v) ++count[((x.first >> lo) & 2047) + 1];
    for (int i = 0; i < 2048; ++i) count[i + 1] += count[i];
    for (const T& x : v) w[count[(x.first >> lo) & 2047]++] = x;
    v.swap(w);
  }
}

// The exact quotient q of s by d when |q| < 2^63: by the inverse of d's odd
// part modulo 2^64, no division.
struct t_wordquotient {
  int64_t operator()(__int128 s, uint64_t d) const {
    const int tz = __builtin_ctzll(d);
    const uint64_t odd = d >> tz;
    uint64_t inv = odd;  // correct to 3 bits; each step doubles them
    for (int i = 0; i < 5; ++i) inv *= 2 - odd * inv;
    return (int64_t)((uint64_t)(s >> tz) * inv);
  }
};

// x = c_0 h(s_1 x_1, ..., s_k x_k) / D with h of integers: s_v the ratio of
// x's term in x_v alone to its constant term (1 without one), D the least
// denominator that leaves h integers. The recurrence then runs on h, whose
// numbers are often far smaller than x's over a common denominator ((1+x/3)^n
// runs as the binomials), and each term of the result is h^n's number times
// c_0^n s^e / D^n: a sign times powers of the few primes of x's numbers, so
// the term is reduced by dividing those primes out of its number a word's
// worth at a time, no greatest common divisor. Built only when those numbers
// have small primes only.
class t_scaling {
  struct t_mpq {
    mpq_t v;
    t_mpq() { mpq_init(v); }
    ~t_mpq() { mpq_clear(v); }
    t_mpq(const t_mpq&) = delete;
    t_mpq& operator=(const t_mpq&) = delete;
  };

 public:
  // What one thread taking terms works in: the powers of the primes it made
  // so far (p^j, made when first asked) and a fraction.
  struct t_work {
    std::vector<std::vector<t_mpz>> pows;
    t_mpz den;
    t_mpq q;
  };
  t_scaling() = default;
  t_scaling(const t_scaling&) = delete;
  t_scaling& operator=(const t_scaling&) = delete;

  // h's numbers for the leaves of x (variables in discovery order, nv of
  // them), order[l] the variable of level l; false when a prime is too large.
  bool build(const std::vector<t_leaf>& leaves, int nv, const int* order, unsigned n, std::vector<t_mpz>& h) {
    const size_t nl = leaves.size();
    std::vector<t_mpq> c(nl);
    size_t zero = nl;
    for (size_t i = 0; i < nl; ++i) {
      if (leaves[i].c->flag == BH_INTMP) mpq_set_z(c[i].v, intmpof(*leaves[i].c));
      else mpq_set(c[i].v, ratmpof(*leaves[i].c));
      if (std::all_of(leaves[i].e, leaves[i].e + nv, [](int d) { return d == 0; })) zero = i;
    }
    if (zero == nl) return false;
    // s_v, by the term of x_v alone
    std::vector<t_mpq> s(nv);
    for (int v = 0; v < nv; ++v) mpq_set_ui(s[v].v, 1, 1);
    for (size_t i = 0; i < nl; ++i) {
      int v = -1, sum = 0;
      for (int r = 0; r < nv; ++r)
        if (leaves[i].e[r]) v = r, sum += leaves[i].e[r];
      if (sum == 1) mpq_div(s[v].v, c[i].v, c[zero].v);
    }
    // the primes of c_0, the s_v and x's denominators
    std::vector<std::pair<unsigned long, unsigned long>> pv;
    auto primes = [&](const __mpq_struct* q, bool num) {
      return (!num || zlk_smallprimes(mpq_numref(q), pv)) && zlk_smallprimes(mpq_denref(q), pv);
    };
    if (!primes(c[zero].v, true)) return false;
    for (int v = 0; v < nv; ++v)
      if (!primes(s[v].v, true)) return false;
    for (size_t i = 0; i < nl; ++i)
      if (!primes(c[i].v, false)) return false;
    std::vector<unsigned long> ps;
    for (auto [p, e] : pv) ps.push_back(p);
    std::sort(ps.begin(), ps.end());
    ps.erase(std::unique(ps.begin(), ps.end()), ps.end());
    if (ps.size() > kMaxPrimes) return false;
    // h_e = c_e / (c_0 s^e) D, D's exponent of p the least that leaves none negative
    std::vector<t_mpq> q(nl);
    for (size_t i = 0; i < nl; ++i) {
      mpq_div(q[i].v, c[i].v, c[zero].v);
      for (int v = 0; v < nv; ++v)
        for (int j = 0; j < leaves[i].e[v]; ++j) mpq_div(q[i].v, q[i].v, s[v].v);
    }
    t_mpz rest, scratch;
    auto val = [&](const __mpq_struct* x, unsigned long p) {
      mpz_set_ui(rest.v, p);
      const long a = (long)mpz_remove(scratch.v, mpq_numref(x), rest.v);
      return a - (long)mpz_remove(scratch.v, mpq_denref(x), rest.v);
    };
    t_mpz d;
    mpz_set_ui(d.v, 1);
    for (unsigned long p : ps) {
      long most = 0;
      for (size_t i = 0; i < nl; ++i) most = std::max(most, -val(q[i].v, p));
      t_prime t{p};
      t.base = (int64_t)n * (val(c[zero].v, p) - most);
      for (int l = 0; l < nv; ++l) t.step[l] = val(s[order[l]].v, p);
      m_primes.push_back(std::move(t));
      m_strip.add(p);
      for (long j = 0; j < most; ++j) mpz_mul_ui(d.v, d.v, p);
    }
    h.resize(nl);
    for (size_t i = 0; i < nl; ++i) {
      mpz_mul(h[i].v, mpq_numref(q[i].v), d.v);
      // (D clears every denominator of h: its primes are all counted above)
      mpz_divexact(h[i].v, h[i].v, mpq_denref(q[i].v));
    }
    m_negative = mpq_sgn(c[zero].v) < 0 && n % 2;
    for (int l = 0; l < nv; ++l) m_flip[l] = mpq_sgn(s[order[l]].v) < 0;
    m_nv = nv;
    return true;
  }

  // Every power of the primes that the terms at exponents up to most[l] (by
  // level) can ask for, made once for all threads, one from the one before;
  // none when they would take more than a megabyte (the threads then make
  // those they ask for).
  void share_powers(const int64_t* most) {
    std::vector<uint64_t> top(m_primes.size());
    double bytes = 0;
    for (size_t i = 0; i < m_primes.size(); ++i) {
      const t_prime& t = m_primes[i];
      int64_t hi = t.base, lo = t.base;
      for (int l = 0; l < m_nv; ++l) (t.step[l] > 0 ? hi : lo) += t.step[l] * most[l];
      top[i] = (uint64_t)std::max<int64_t>(hi, -lo);
      bytes += (double)top[i] * (double)top[i] * std::log2((double)t.p) / 16;
    }
    if (bytes > (1 << 20)) return;
    m_shared.resize(m_primes.size());
    for (size_t i = 0; i < m_primes.size(); ++i) {
      std::vector<t_mpz>& pw = m_shared[i];
      pw.resize(top[i] + 1);
      mpz_set_ui(pw[0].v, 1);
      for (uint64_t j = 1; j <= top[i]; ++j) mpz_mul_ui(pw[j].v, pw[j - 1].v, m_primes[i].p);
    }
  }

  static constexpr size_t kMaxPrimes = 8;
  size_t primes() const { return m_primes.size(); }
  // The exponent of prime i in x (not zero).
  unsigned valuation(size_t i, uint64_t x) const { return m_strip.valuation(i, x); }

  // The term of h^n's number num (consumed) at the exponents ex (by level);
  // val, when known, the exponents of the primes in num.
  coef take(t_work& w, __mpz_struct* num, const int32_t* ex, const uint32_t* val = nullptr) const {
    if (w.pows.size() < m_primes.size()) w.pows.resize(m_primes.size());
    bool negative = m_negative;
    for (int l = 0; l < m_nv; ++l) negative ^= m_flip[l] && (ex[l] & 1);
    if (negative) mpz_neg(num, num);
    // each prime's exponent: a power to multiply by, or one to divide out
    uint64_t need[kMaxPrimes];
    const size_t np = m_primes.size();
    for (size_t i = 0; i < np; ++i) {
      const t_prime& t = m_primes[i];
      int64_t g = t.base;
      for (int l = 0; l < m_nv; ++l) g += t.step[l] * ex[l];
      need[i] = g < 0 ? (uint64_t)-g : 0;
      if (g > 0) mpz_mul(num, num, pow(w, i, (uint64_t)g));
    }
    if (val) {
      uint64_t out[kMaxPrimes];
      for (size_t i = 0; i < np; ++i) out[i] = std::min<uint64_t>(need[i], val[i]), need[i] -= out[i];
      m_strip.divide(num, out);
    } else {
      m_strip.strip(num, need);
    }
    // the denominator's powers, the first two multiplied into it at once
    const __mpz_struct* first = nullptr;
    bool whole = true;
    for (size_t i = 0; i < np; ++i) {
      if (!need[i]) continue;
      const __mpz_struct* q = pow(w, i, need[i]);
      if (whole && !first) {
        first = q;
        continue;
      }
      if (whole) mpz_mul(w.den.v, first, q);
      else mpz_mul(w.den.v, w.den.v, q);
      whole = false;
    }
    if (whole && first) {
      mpz_set(w.den.v, first);
      whole = false;
    }
    if (whole) return move2coef(*reinterpret_cast<__mpz_struct(*)[1]>(num));
    if (zlk_mpz_ownlimb(num)) {  // (the limb stays with its cell)
      mpz_set(mpq_numref(w.q.v), num);
      mpz_swap(mpq_denref(w.q.v), w.den.v);
      return move2coef(w.q.v);
    }
    // (reduced, the denominator above 1) both records go to the new cell
    t_ratmpcell q = reinterpret_cast<t_ratmpcell>(zlk_mpqcell_alloc());
    *mpq_numref(*q) = *num;
    *mpq_denref(*q) = *w.den.v;
    mpz_init(num);
    mpz_init(w.den.v);
    coef c = coef_zero();
    coef_ptr<t_ratmpcell>(c) = q;
    c.flag = BH_RATMP;
    return c;
  }

 private:
  struct t_prime {
    unsigned long p;
    int64_t base = 0;            // the exponent of p in c_0^n / D^n
    int64_t step[kMaxVars] = {};  // in s of each level
  };
  // prime i to the j, from the shared powers or the thread's own
  const __mpz_struct* pow(t_work& w, size_t i, uint64_t j) const {
    if (i < m_shared.size() && j < m_shared[i].size()) return m_shared[i][j].v;
    std::vector<t_mpz>& pows = w.pows[i];
    if (j >= pows.size()) pows.resize(j + 1);
    if (!mpz_sgn(pows[j].v)) mpz_ui_pow_ui(pows[j].v, m_primes[i].p, j);
    return pows[j].v;
  }
  std::vector<t_prime> m_primes;
  t_primestrip m_strip;  // the same primes
  std::vector<std::vector<t_mpz>> m_shared;  // p^0, p^1, ... of each prime, read by every thread
  bool m_negative = false;
  bool m_flip[kMaxVars] = {};
  int m_nv = 0;
};
// What a thread making the result's numbers works in: the scaling's powers,
// the reduction by the operand's common denominator to the n (when it has
// one) and a number. A copy is one for another thread: the same reduction,
// of its own.
struct t_termwork {
  t_scaling::t_work scaling;
  std::optional<t_fracreduce> reduce;
  t_mpz tmp;
  t_termwork() = default;
  t_termwork(const t_termwork& o) {
    if (o.reduce) reduce.emplace(*o.reduce);
  }
  t_termwork& operator=(const t_termwork&) = delete;
};

// Where the exponents of x^n go in a packed word: the variables in the
// context's order (the main one, discovery slot 0, first), each one's shift,
// the bits in all, and the most terms the power can have (up to
// kReservedTerms).
struct t_powlayout {
  int nv = 0;
  int order[kMaxVars] = {};
  int shift[kMaxVars] = {};
  unsigned total = 0;
  uint64_t most = 1;
};

// x's leaves and the layout of x^n; false for operands the recurrence does
// not take.
bool prepare(t_road road, t_cctx* ctx, const coef& x, unsigned n, t_flatvars& vars, std::vector<t_leaf>& leaves,
             t_powlayout& L) {
  if (x.flag != BH_POLY || n < 2) return false;
  int e[kMaxVars] = {0};
  if (!gather(road, x, vars, e, leaves)) return false;
  const int nv = L.nv = vars.n;
  for (int i = 0; i < nv; ++i) L.order[i] = i;
  for (int i = 1; i < nv; ++i)
    for (int j = i; j > 0 && polynome_cmpvar(ctx, vars.v[L.order[j]], vars.v[L.order[j - 1]]) < 0; --j)
      std::swap(L.order[j], L.order[j - 1]);
  if (L.order[0] != 0) return false;
  // bits of each exponent of the result, the first variable highest
  for (int l = nv - 1; l >= 0; --l) {
    int maxd = 0;
    for (const t_leaf& t : leaves) maxd = std::max(maxd, t.e[L.order[l]]);
    const unsigned __int128 top = (unsigned __int128)maxd * n;
    L.most = (uint64_t)std::min<unsigned __int128>((unsigned __int128)L.most * (top + 1), kReservedTerms);
    unsigned bits = 1;
    while (bits < 64 && (top >> bits) != 0) ++bits;
    L.shift[l] = (int)L.total;
    L.total += bits;
    if (L.total > 63) return false;
  }
  return true;
}

// The greatest total degree of x's terms.
int topdegree(const std::vector<t_leaf>& leaves, int nv) {
  int m = 0;
  for (const t_leaf& t : leaves) {
    int d = 0;
    for (int i = 0; i < nv; ++i) d += t.e[i];
    m = std::max(m, d);
  }
  return m;
}

// x's numbers (vals, by leaf, consumed) split into its parts of one total
// degree, with their packed exponents.
template <class N>
std::vector<t_partof<N>> split(const std::vector<t_leaf>& leaves, const t_powlayout& L, int m, std::vector<N>& vals) {
  std::vector<t_partof<N>> f(m + 1);
  for (size_t i = 0; i < leaves.size(); ++i) {
    const t_leaf& t = leaves[i];
    int d = 0;
    uint64_t k = 0;
    for (int l = 0; l < L.nv; ++l) d += t.e[L.order[l]], k |= (uint64_t)t.e[L.order[l]] << L.shift[l];
    f[d].key.push_back(k);
    f[d].val.push_back(std::move(vals[i]));
  }
  return f;
}

// The power built from its terms given in the recursive order (exponents by
// level): the main variable's coefficients one after the other.
class t_inorder {
 public:
  t_inorder(const t_flatvars& vars, const t_powlayout& L) : m_main(vars.v[0]), m_build(init(vars, L), m_levels, L.nv, false) {}
  // the coefficients finished when memory was refused (error 436) go
  ~t_inorder() {
    for (auto& t : m_terms) annulcoef(&t.second);
  }
  // The number of the term at ex, for the caller to write: its node is made
  // first, so that a refused node leaves no number behind.
  coef& slot(const int32_t* ex) {
    if (ex[0] != m_deg) {
      if (m_deg >= 0) finish_row();
      m_deg = ex[0];
    }
    return m_build.slot(ex);
  }
  coef finish() {
    if (m_deg >= 0) finish_row();
    m_deg = -1;
    coef r = m_terms.size() == 1 && m_terms[0].first == 0 ? m_terms[0].second
                                                            : flat_node(m_main, false, m_terms.begin(), m_terms.end());
    m_terms.clear();
    return r;
  }

 private:
  void finish_row() {
    // room first: refused, the row is still the builder's
    if (m_terms.size() == m_terms.capacity()) m_terms.reserve(2 * m_terms.size() + 16);
    m_terms.push_back({m_deg, m_build.finish()});
  }
  const t_flatvars& init(const t_flatvars& vars, const t_powlayout& L) {
    m_ordered.n = L.nv;
    for (int l = 0; l < L.nv; ++l) m_ordered.v[l] = vars.v[L.order[l]], m_levels[l] = l;
    return m_ordered;
  }
  t_variable* m_main;
  t_flatvars m_ordered;
  int m_levels[kMaxVars];
  t_termbuilder<coef> m_build;
  std::vector<std::pair<int, coef>> m_terms;
  int m_deg = -1;
};

// The power from its terms (packed exponents key[i], in no order): every term
// in the recursive order, then the result level by level; value(i, ex) gives
// term i's number at the exponents ex (by level), each asked once.
template <class V>
coef assemble(const t_flatvars& vars, const t_powlayout& L, const std::vector<uint64_t>& key, V&& value) {
  const int nv = L.nv;
  std::vector<std::pair<uint64_t, size_t>> all;
  all.reserve(key.size());
  for (size_t i = 0; i < key.size(); ++i) all.push_back({key[i], i});
  sort_by_key(all, L.total);
  t_inorder out(vars, L);
  int32_t ex[kMaxVars] = {0};
  for (const auto& [k, i] : all) {
    ex[0] = (int32_t)(k >> L.shift[0]);
    for (int l = 1; l < nv; ++l) {
      const int bits = L.shift[l - 1] - L.shift[l];
      ex[l] = (int32_t)((k >> L.shift[l]) & ((uint64_t(1) << bits) - 1));
    }
    coef& s = out.slot(ex);
    s = value(i, ex);
  }
  return out.finish();
}

// A base c_0 + sum_l b_l x_l^d_l, one term for each variable (level l in the
// context's order): x^n's number at the counts e (x_l to the d_l e_l) is the
// multinomial n! / ((n - |e|)! prod e_l!) c_0^(n - |e|) prod b_l^e_l, so each
// comes from the one before it in the recursive order (the same counts with
// e_l one less, the later ones zero) by a word multiplier and a word divisor:
//   N(e + u_l) = N(e) (n - |e|) b_l / ((e_l + 1) c_0).
// No sums and no table, and the terms come in the result's order.
struct t_linear {
  int nv = 0;
  int deg[kMaxVars] = {};
  uint64_t b[kMaxVars] = {};  // |b_l|
  bool flip[kMaxVars] = {};   // b_l and c_0 of opposite signs
  uint64_t a = 0;             // |c_0|
};

// x's shape as a t_linear, its numbers ints by leaf; false for another shape,
// or multipliers and divisors beyond a word.
bool linear(const std::vector<t_leaf>& leaves, const std::vector<t_mpz>& ints, const t_powlayout& L, unsigned n,
            t_linear& lin) {
  if (leaves.size() != (size_t)L.nv + 1) return false;
  int level[kMaxVars];
  for (int l = 0; l < L.nv; ++l) level[L.order[l]] = l;
  bool seen[kMaxVars] = {}, constant = false;
  int sign[kMaxVars] = {}, sign0 = 0;
  lin.nv = L.nv;
  for (size_t i = 0; i < leaves.size(); ++i) {
    int v = -1, k = 0;
    for (int r = 0; r < L.nv; ++r)
      if (leaves[i].e[r]) v = r, ++k;
    uint64_t room;
    if (k > 1 || mpz_sizeinbase(ints[i].v, 2) > 64) return false;
    const uint64_t mag = mpz_getlimbn(ints[i].v, 0);
    if (__builtin_mul_overflow(mag, (uint64_t)n + 1, &room)) return false;  // (n+1) |c| within a word
    if (k == 0) {
      if (constant) return false;
      constant = true;
      lin.a = mag, sign0 = mpz_sgn(ints[i].v);
      continue;
    }
    const int l = level[v];
    if (seen[l]) return false;
    seen[l] = true;
    lin.deg[l] = leaves[i].e[v], lin.b[l] = mag, sign[l] = mpz_sgn(ints[i].v);
  }
  for (int l = 0; l < L.nv; ++l) lin.flip[l] = sign[l] != sign0;
  return constant;
}

// A number of the walk in GMP integers: its cell and, for a scaled power, its
// exponents of the scaling's primes.
struct t_walknum {
  const __mpz_struct* z;
  uint32_t val[t_scaling::kMaxPrimes];
};

// The numbers a walking thread made and has not yet handed to the result or
// dropped (two a level at most): they go when memory is refused (error 436)
// and the walk unwinds past the state that holds them. Machine words need
// none.
class t_inflight {
 public:
  t_inflight() = default;
  t_inflight(t_inflight&& o) noexcept : m_n(o.m_n) {
    std::copy(o.m_z, o.m_z + o.m_n, m_z);
    o.m_n = 0;
  }
  t_inflight(const t_inflight&) = delete;
  t_inflight& operator=(const t_inflight&) = delete;
  ~t_inflight() {
    for (int i = 0; i < m_n; ++i) release(m_z[i]);
  }
  void hold(int64_t) {}
  void hold(const t_walknum& v) { m_z[m_n++] = v.z; }
  void let(int64_t) {}
  void let(const t_walknum& v) {
    for (int i = m_n; i-- > 0;)
      if (m_z[i] == v.z) {
        m_z[i] = m_z[--m_n];
        return;
      }
  }
  // a number held by no thread
  static void release(int64_t) {}
  static void release(const t_walknum& v) { release(v.z); }
  static void release(const __mpz_struct* z) {
    if (!z) return;
    t_intmpcell p = reinterpret_cast<t_intmpcell>(const_cast<__mpz_struct*>(z));
    clear(p);
  }

 private:
  const __mpz_struct* m_z[2 * kMaxVars + 2];
  int m_n = 0;
};

// The walk over the counts of level l and below, from v at the counts so far
// (sum s, the later ones zero), in the result's order: emit(st, ex, v, mine)
// for each term (exponents by level; mine: v was made for this term alone,
// and emit may take it); next(v, l, k, j) the number v k b_l / (j c_0), k the
// power less the counts so far and j the new count of level l; drop(st, v)
// for the other numbers made here once the walk is past them. st is what the
// walking thread works in; st.held holds each number it makes until emit or
// drop takes it.
template <class N, class NEXT, class EMIT, class DROP, class ST>
void walk(const t_linear& lin, unsigned n, int l, uint64_t s, N v, int32_t* ex, NEXT& next, EMIT& emit, DROP& drop,
          ST& st) {
  const bool inner = l + 1 == lin.nv;
  for (uint64_t t = 0;; ++t) {
    ex[l] = (int32_t)(t * (uint64_t)lin.deg[l]);
    const bool last = s + t == n;
    if (!inner) walk(lin, n, l + 1, s + t, v, ex, next, emit, drop, st);
    N w = last ? v : next(v, l, n - s - t, t + 1);
    if (!last) st.held.hold(w);
    if (inner) emit(st, ex, v, t > 0);
    else if (t) drop(st, v);
    if (last) break;
    v = w;
  }
  ex[l] = 0;
}

// A new integer cell of the value fill writes in it; the cell goes when its
// limbs are refused (error 436). Out of line, so that the handler stays off
// the walks' loops.
template <class F>
[[gnu::noinline]] __mpz_struct* filled_cell(F&& fill) {
  __mpz_struct* w = zlk_mpzcell_alloc();
  try {
    fill(w);
  } catch (...) {
    t_intmpcell p = reinterpret_cast<t_intmpcell>(w);
    clear(p);
    throw;
  }
  return w;
}

// The coefficient reduce() makes of the cell z, which it reads or takes; the
// cell goes when memory is refused (error 436) meanwhile, given back the limb
// count of the limbs it holds. Out of line, as filled_cell.
template <class F>
[[gnu::noinline]] coef reduced_cell(__mpz_struct* z, F&& reduce) {
  coefnum_detail::t_unwound<__mpz_struct (*)[1]> held;
  __mpz_struct(*a)[1] = reinterpret_cast<__mpz_struct(*)[1]>(z);
  held.note(a);
  try {
    return reduce();
  } catch (...) {
    held.restore();
    t_inflight::release(z);
    throw;
  }
}

// Word products a term of the walk costs per word of its number (a cell, a
// node, a multiplication and a division), for the parallel threshold.
constexpr uint64_t kWalkTermProducts = 16;

// The walk of a base of two variables or more, row by row: row t holds the
// terms of count t of level 0, the coefficient of x_0^(t d_0). The rows' first
// numbers come from the walk along level 0 (c0 the first); each row is then
// walked on its own into the builder of its thread, whose state make(alone)
// gives (st.out a t_termbuilder of levels 1 on; alone: the caller's own, no
// worker runs). par: the rows go to the workers in
// pieces of about equal terms when their work (words words per term) passes
// the parallel threshold; each number is made by one thread alone, the same
// on any count of workers.
template <class N, class NEXT, class EMIT, class DROP, class MAKE>
coef walk_rows(t_cctx* ctx, t_variable* main, const t_linear& lin, unsigned n, N c0, bool par, uint64_t words,
               NEXT& next, EMIT& emit, DROP& drop, MAKE& make) {
  std::vector<N> first;
  try {
    first.assign(n + 1, N{});
  } catch (...) {
    t_inflight::release(c0);  // (memory refused, error 436)
    throw;
  }
  // the rows' first numbers that no row took go with the walk, also when
  // memory is refused
  struct t_untaken {
    std::vector<N>& v;
    ~t_untaken() {
      for (const N& x : v) t_inflight::release(x);
    }
  } untaken{first};
  first[0] = c0;
  for (unsigned t = 0; t < n; ++t) first[t + 1] = next(first[t], 0, n - t, t + 1);
  std::vector<coef> row(n + 1, coef_zero());
  uint64_t R = 1;
  auto rows = [&](int t0, int t1) {
    auto st = make(R == 1);
    int32_t ex[kMaxVars] = {0};
    for (int t = t0; t < t1; ++t) {
      ex[0] = (int32_t)((uint64_t)t * (uint64_t)lin.deg[0]);
      const N v = first[t];
      first[t] = N{};
      st.held.hold(v);
      walk(lin, n, 1, (uint64_t)t, v, ex, next, emit, drop, st);
      drop(st, v);
      row[t] = st.out.finish();
    }
  };
  // row t's terms: the counts of levels 1 on of sum at most n - t
  const int m = lin.nv - 1;
  std::vector<uint64_t> cum(n + 2, 0);
  for (unsigned t = 0; t <= n; ++t) {
    double c = 1;
    for (int i = 1; i <= m; ++i) c = c * (double)(n - t + i) / i;
    cum[t + 1] = cum[t] + (uint64_t)std::min(c, 1e12);
  }
  const int workers = par ? zlk_polytask_workers() : 1;
  const uint64_t work = cum[n + 1] * words * kWalkTermProducts;
  const uint64_t least = std::max<uint64_t>(1, flat_jobproducts());
  if (workers > 1 && work > (uint64_t)g_zlk_polymul_parpairs)
    R = std::min<uint64_t>({(uint64_t)n + 1, (uint64_t)kFlatRangesPerWorker * workers, work / least});
  try {
    if (R > 1) {
      struct t_body {
        const decltype(rows)* f;
        void run(t_cctx*, int t0, int t1) const { (*f)(t0, t1); }
      } body{&rows};
      zlk_run_ranges(ctx, body, (int)n + 1, cum.data(), (int)R);
    } else {
      rows(0, (int)n + 1);
    }
    std::vector<std::pair<int, coef>> terms;
    terms.reserve(n + 1);
    for (unsigned t = 0; t <= n; ++t) terms.push_back({(int)((uint64_t)t * (uint64_t)lin.deg[0]), row[t]});
    return flat_node(main, false, terms.begin(), terms.end());
  } catch (...) {
    // memory refused (error 436): the rows finished go (a node refused
    // leaves them where they were)
    for (coef& c : row) annulcoef(&c);
    throw;
  }
}
}  // namespace

bool zlk_polypow_exact(t_cctx* ctx, coef* out, const coef& x, unsigned n, bool par) {
  t_flatvars vars;
  std::vector<t_leaf> leaves;
  t_powlayout L;
  if (!prepare(t_road::exact, ctx, x, n, vars, leaves, L)) return false;
  const int nv = L.nv;
  const uint64_t most = L.most;
  // the operand's numbers as integers: over its common denominator, or h of
  // the scaling when its numbers are smaller
  t_mpz den, tmp;
  mpz_set_ui(den.v, 1);
  for (const t_leaf& t : leaves)
    if (t.c->flag == BH_RATMP) mpz_lcm(den.v, den.v, mpq_denref(ratmpof(*t.c)));
  const bool fractions = mpz_cmp_ui(den.v, 1) != 0;
  std::vector<t_mpz> ints(leaves.size());
  for (size_t i = 0; i < leaves.size(); ++i) {
    const coef& c = *leaves[i].c;
    if (c.flag == BH_INTMP) {
      mpz_mul(ints[i].v, intmpof(c), den.v);
    } else {
      const __mpq_struct* q = ratmpof(c);
      mpz_divexact(ints[i].v, den.v, mpq_denref(q));
      mpz_mul(ints[i].v, ints[i].v, mpq_numref(q));
    }
  }
  auto normbits = [&](const std::vector<t_mpz>& v) {
    t_mpz norm;
    for (const t_mpz& x : v) {
      mpz_abs(tmp.v, x.v);
      mpz_add(norm.v, norm.v, tmp.v);
    }
    return mpz_sizeinbase(norm.v, 2);
  };
  t_scaling scaling;
  bool scaled = false;
  if (fractions) {
    std::vector<t_mpz> h;
    if (scaling.build(leaves, nv, L.order, n, h) && normbits(h) <= normbits(ints)) {
      ints.swap(h);
      scaled = true;
    }
  }
  t_linear lin;
  const bool walks = !g_zlk_polypow_general && linear(leaves, ints, L, n, lin);
  // words of the power's largest number, below the sum of the magnitudes to the n
  const uint64_t topwords = (uint64_t)normbits(ints) * n / 64 + 1;
  // split by total degree
  const int m = topdegree(leaves, nv);
  std::vector<t_part> f = split(leaves, L, m, ints);
  if (f[0].key.empty()) return false;
  const __mpz_struct* f0 = f[0].val[0].v;
  // c_0 = f_0^n, then each part from the earlier ones
  const uint64_t K = (uint64_t)n * (uint64_t)m;
  if (K > (uint64_t(1) << 26)) return false;  // parts beyond memory: the products report it
  // Numbers of the result within a word (below (sum |g_i|)^n, fractions
  // scaled): the recurrence in machine words, the sums in two, when the
  // operand's numbers times the weights (at most (n+1) m) fit a word too.
  bool words = false;
  {
    t_mpz norm;
    size_t fbits = 0;
    for (const t_part& p : f)
      for (const t_mpz& v : p.val) {
        mpz_abs(tmp.v, v.v);
        mpz_add(norm.v, norm.v, tmp.v);
        fbits = std::max(fbits, mpz_sizeinbase(v.v, 2));
      }
    unsigned wbits = 1, pbits = 1;
    while (wbits < 64 && ((uint64_t)(n + 1) * (uint64_t)m >> wbits) != 0) ++wbits;
    while (pbits < 64 && ((uint64_t)leaves.size() >> pbits) != 0) ++pbits;
    words = (double)mpz_sizeinbase(norm.v, 2) * n <= 62 && fbits + wbits <= 62 && fbits + wbits + 62 + pbits <= 126;
  }
  t_termwork own;  // (the calling thread's)
  if (fractions && !scaled) own.reduce.emplace(den.v, n);
  // the result's number from the power's integer v (consumed) at ex
  auto finish = [&](t_termwork& w, __mpz_struct* v, const int32_t* ex) {
    if (scaled) return scaling.take(w.scaling, v, ex);
    if (fractions) return w.reduce->take(v);
    return move2coef(*reinterpret_cast<__mpz_struct(*)[1]>(v));
  };
  if (walks) {
    // each thread's state and builder: the rows' builders have levels 1 on,
    // the one of a single variable its own
    t_flatvars ordered;
    int levels[kMaxVars];
    ordered.n = nv;
    for (int l = 0; l < nv; ++l) ordered.v[l] = vars.v[L.order[l]], levels[l] = l;
    struct t_rowstate {
      std::unique_ptr<t_termwork> mine;  // a worker's, beside the caller's
      t_termwork* w;
      t_termbuilder<coef> out;
      t_inflight held;
    };
    auto make = [&](bool alone) {
      std::unique_ptr<t_termwork> mine(alone ? nullptr : new t_termwork(own));
      t_termwork* w = alone ? &own : mine.get();
      return t_rowstate{std::move(mine), w, t_termbuilder<coef>(ordered, levels, nv, false), t_inflight()};
    };
    struct t_onestate {
      t_termwork* w;
      t_inorder out;
      t_inflight held;
    };
    if (scaled) {
      int64_t most[kMaxVars];
      for (int l = 0; l < nv; ++l) most[l] = (int64_t)n * lin.deg[l];
      scaling.share_powers(most);
    }
    if (words) {
      int64_t c0 = 1;
      for (unsigned i = 0; i < n; ++i) c0 *= mpz_get_si(f0);
      const t_wordquotient quotient;
      auto next = [&](int64_t v, int l, uint64_t k, uint64_t j) {
        const __int128 p = (__int128)v * (__int128)(k * lin.b[l]);
        return quotient(lin.flip[l] ? -p : p, j * lin.a);
      };
      auto emit = [&](auto& st, const int32_t* e, int64_t v, bool) {
        coef& s = st.out.slot(e);
        if (!fractions) {
          s = intmp_ll2coef(v);
          return;
        }
        mpz_set_si(st.w->tmp.v, v);
        s = finish(*st.w, st.w->tmp.v, e);
      };
      auto drop = [](auto&, int64_t) {};
      if (nv >= 2) {
        *out = walk_rows(ctx, vars.v[0], lin, n, c0, par, 1, next, emit, drop, make);
      } else {
        t_onestate st{&own, t_inorder(vars, L)};
        int32_t ex[kMaxVars] = {0};
        walk(lin, n, 0, 0, c0, ex, next, emit, drop, st);
        *out = st.out.finish();
      }
    } else {
      // each number made in a cell of its own: integers go to the result as
      // they are, and the reductions of fractions take the cells made for
      // one term (not those in their own limb, which the cell keeps); a
      // scaled power's numbers carry their exponents of the scaling's primes,
      // known from the words that made them
      typedef t_walknum t_num;
      const size_t np = scaled ? scaling.primes() : 0;
      uint32_t va[t_scaling::kMaxPrimes] = {}, vb[kMaxVars][t_scaling::kMaxPrimes] = {};
      for (size_t i = 0; i < np; ++i) {
        va[i] = scaling.valuation(i, lin.a);
        for (int l = 0; l < lin.nv; ++l) vb[l][i] = scaling.valuation(i, lin.b[l]);
      }
      auto next = [&](const t_num& v, int l, uint64_t k, uint64_t j) {
        __mpz_struct* w = filled_cell([&](__mpz_struct* w) {
          mpz_mul_ui(w, v.z, k * lin.b[l]);
          mpz_divexact_ui(w, w, j * lin.a);
        });
        if (lin.flip[l]) mpz_neg(w, w);
        t_num r{};
        r.z = w;
        for (size_t i = 0; i < np; ++i)
          r.val[i] = v.val[i] + scaling.valuation(i, k) + vb[l][i] - scaling.valuation(i, j) - va[i];
        return r;
      };
      auto drop = [&](auto& st, const t_num& v) {
        if (!fractions) return;
        st.held.let(v);
        t_intmpcell p = reinterpret_cast<t_intmpcell>(const_cast<__mpz_struct*>(v.z));
        clear(p);
      };
      auto reduce = [&](t_termwork& w, __mpz_struct* z, const int32_t* e, const t_num& v) {
        return scaled ? scaling.take(w.scaling, z, e, v.val) : finish(w, z, e);
      };
      auto emit = [&](auto& st, const int32_t* e, const t_num& v, bool mine) {
        __mpz_struct* z = const_cast<__mpz_struct*>(v.z);
        coef& s = st.out.slot(e);
        if (!fractions) {
          t_intmpcell p = reinterpret_cast<t_intmpcell>(z);
          s = move2coef(p);
          st.held.let(v);
          return;
        }
        if (!mine || zlk_mpz_ownlimb(z)) {
          mpz_set(st.w->tmp.v, z);
          s = reduce(*st.w, st.w->tmp.v, e, v);
        } else {
          // reduced in place: a refusal meanwhile frees it there
          st.held.let(v);
          s = reduced_cell(z, [&] { return reduce(*st.w, z, e, v); });
        }
        if (mine) drop(st, v);
      };
      t_num c0{};
      for (size_t i = 0; i < np; ++i) c0.val[i] = n * scaling.valuation(i, lin.a);
      auto power0 = [&] { return filled_cell([&](__mpz_struct* w) { mpz_pow_ui(w, f0, n); }); };
      t_onestate st{&own, t_inorder(vars, L)};
      if (nv >= 2) {
        c0.z = power0();
        *out = walk_rows(ctx, vars.v[0], lin, n, c0, par, topwords, next, emit, drop, make);
      } else if (!fractions && lin.b[0] == lin.a) {
        // (a + b x^d)^n with |b| = |a|: the second half mirrors the first,
        // c_(n-k) = c_k (b/a)^(n-2k), each a copy; each number is made once
        // its term's node is, so that a refusal leaves it nowhere else
        std::vector<const __mpz_struct*> half(n / 2 + 1);
        const bool odd = lin.flip[0] && n % 2;
        int32_t ex[kMaxVars] = {0};
        for (unsigned k = 0; k <= n; ++k) {
          ex[0] = (int32_t)((uint64_t)k * (uint64_t)lin.deg[0]);
          coef& s = st.out.slot(ex);
          __mpz_struct* z;
          if (k <= n / 2) {
            z = k ? const_cast<__mpz_struct*>(next(c0, 0, n - k + 1, k).z) : power0();
            half[k] = c0.z = z;
          } else {
            z = filled_cell([&](__mpz_struct* w) { mpz_set(w, half[n - k]); });
            if (odd) mpz_neg(z, z);
          }
          t_intmpcell p = reinterpret_cast<t_intmpcell>(z);
          s = move2coef(p);
        }
        *out = st.out.finish();
      } else {
        c0.z = power0();
        st.held.hold(c0);
        int32_t ex[kMaxVars] = {0};
        walk(lin, n, 0, 0, c0, ex, next, emit, drop, st);
        drop(st, c0);
        *out = st.out.finish();
      }
    }
    g_zlk_polypow_recurrence = true;
    g_zlk_polypow_words = words;
    g_zlk_polypow_scaled = scaled;
    g_zlk_polypow_walked = true;
    return true;
  }
  t_parts<int64_t> cw;
  t_parts<t_mpz> c;
  if (words) {
    std::vector<t_partof<int64_t>> fw(m + 1);
    for (int d = 0; d <= m; ++d) {
      fw[d].key = f[d].key;
      for (const t_mpz& v : f[d].val) fw[d].val.push_back(mpz_get_si(v.v));
    }
    const int64_t f0w = fw[0].val[0];
    int64_t c0 = 1;
    for (unsigned i = 0; i < n; ++i) c0 *= f0w;
    cw.key.reserve(most), cw.val.reserve(most);
    cw.key.push_back(0);
    cw.val.push_back(c0);
    cw.close();
    t_wordops ops;
    const t_wordquotient quotient;
    const uint64_t f0abs = f0w < 0 ? 0 - (uint64_t)f0w : (uint64_t)f0w;
    recurrence(ops, fw, n, K, cw, [&](int64_t& q, __int128 s, uint64_t k) {
      q = quotient(f0w < 0 ? -s : s, k * f0abs);
    });
  } else {
    c.key.reserve(most), c.val.reserve(most);
    c.key.push_back(0);
    c.val.emplace_back();
    mpz_pow_ui(c.val[0].v, f0, n);
    c.close();
    t_mpzops ops;
    t_mpz div;
    recurrence(ops, f, n, K, c, [&](t_mpz& q, const t_mpz& s, uint64_t k) {
      mpz_mul_ui(div.v, f0, (unsigned long)k);
      mpz_divexact(q.v, s.v, div.v);
    });
  }

  *out = assemble(vars, L, words ? cw.key : c.key, [&](size_t i, const int32_t* ex) {
    if (!words) return finish(own, c.val[i].v, ex);  // (each number is read once)
    if (!fractions) return intmp_ll2coef(cw.val[i]);
    mpz_set_si(tmp.v, cw.val[i]);
    return finish(own, tmp.v, ex);
  });
  g_zlk_polypow_recurrence = true;
  g_zlk_polypow_words = words;
  g_zlk_polypow_scaled = scaled;
  g_zlk_polypow_walked = false;
  return true;
}

bool zlk_polypow_double(t_cctx* ctx, coef* out, const coef& x, unsigned n) {
  t_flatvars vars;
  std::vector<t_leaf> leaves;
  t_powlayout L;
  if (!prepare(t_road::dbl, ctx, x, n, vars, leaves, L) || topdegree(leaves, L.nv) != 1) return false;
  std::vector<double> vals;
  for (const t_leaf& t : leaves) {
    const double v = coef2dbl(*t.c);
    if (!std::isfinite(v)) return false;
    vals.push_back(v);
  }
  std::vector<t_partof<double>> f = split(leaves, L, 1, vals);
  if (f[0].key.empty() || f[1].key.empty()) return false;
  const double f0 = f[0].val[0];
  t_parts<double> c;
  c.key.reserve(L.most), c.val.reserve(L.most);
  c.key.push_back(0);
  c.val.push_back(std::pow(f0, (double)n));
  c.close();
  // a coefficient out of the normal range (every one of the box is not zero):
  // the squarings give what the doubles can hold
  bool fits = std::isnormal(c.val[0]);
  t_dblops ops;
  if (fits)
    recurrence(ops, f, n, n, c, [&](double& q, double s, uint64_t k) {
      q = s / ((double)k * f0);
      fits = fits && std::isnormal(q);
    });
  if (!fits) return false;
  *out = assemble(vars, L, c.key, [&](size_t i, const int32_t*) { return doublcoef(c.val[i]); });
  g_zlk_polypow_recurrence = true;
  g_zlk_polypow_words = false;
  g_zlk_polypow_scaled = false;
  g_zlk_polypow_walked = false;
  return true;
}
