// Integer powers of small exact polynomials by the classical recurrence.
//
// With x = f_0 + f_1 + ... + f_m split by total degree (f_0 the constant term,
// not zero) and c_k the part of total degree k of x^n, x^n's derivative along
// the total degree gives
//   k f_0 c_k = sum_{i=1..min(k,m)} ((n+1) i - k) f_i c_{k-i},
// so each part comes from the earlier ones by products of the small operand's
// parts and one exact division. The work is about the operand's terms times
// the result's, against the squarings' products of large halves.
//
// Fractions are brought to the operand's common denominator D first: the
// recurrence runs on integers only and each coefficient of the result is
// reduced against D^n once, at the end (by D's small primes when it has no
// other). Exponents are packed into one word,
// the first variable of the context in the high bits, so that the words sort
// as the recursive form orders the terms.
#include "series/polypow_exact.h"
#include <algorithm>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>
#include "coef/coefutil.h"
#include "coef/coefvalue.h"
#include "numbers/intmpcoef.h"
#include "numbers/ratmpcoef.h"
#include "runtime/cctx.h"
#include "series/fracreduce.h"
#include "series/polyarith.h"
#include "series/polymul_flatcore.h"

bool g_zlk_polypow_recurrence = false;

namespace {

using namespace zlk_flat;

// Operands of more terms go to the products: the recurrence's work grows with
// the operand's terms times the result's.
constexpr size_t kMaxTerms = 32;

// GMP integers that free themselves.
struct t_mpz {
  mpz_t v;
  t_mpz() { mpz_init(v); }
  ~t_mpz() { mpz_clear(v); }
  t_mpz(const t_mpz&) = delete;
  t_mpz& operator=(const t_mpz&) = delete;
  t_mpz(t_mpz&& o) noexcept {
    *v = *o.v;
    mpz_init(o.v);
  }
};

// A term of the operand as read: its exponents per variable (discovery order)
// and its number.
struct t_leaf {
  int e[kMaxVars];
  const coef* c;
};

// The leaves of c below the exponents e; false for a dense node, a negative
// degree, a number of another kind or too many terms or variables.
bool gather(const coef& c, t_flatvars& vars, int* e, std::vector<t_leaf>& out) {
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
      const bool ok = gather(t->c, vars, e, out);
      e[r] = 0;
      if (!ok) return false;
    }
    return true;
  }
  if (c.flag != BH_INTMP && c.flag != BH_RATMP) return false;
  if (out.size() == kMaxTerms) return false;
  t_leaf l;
  memcpy(l.e, e, sizeof l.e);
  l.c = &c;
  out.push_back(l);
  return true;
}

// A part of one total degree: packed exponents, ascending, and the numbers.
struct t_part {
  std::vector<uint64_t> key;
  std::vector<t_mpz> val;
};

bool fractions_in(const std::vector<t_leaf>& leaves) {
  for (const t_leaf& t : leaves)
    if (t.c->flag == BH_RATMP) return true;
  return false;
}

}  // namespace

bool zlk_polypow_exact(t_cctx* ctx, coef* out, const coef& x, unsigned n) {
  if (x.flag != BH_POLY || n < 2) return false;
  t_flatvars vars;
  int e[kMaxVars] = {0};
  std::vector<t_leaf> leaves;
  if (!gather(x, vars, e, leaves)) return false;
  const int nv = vars.n;
  // the variables in the context's order, the main one first
  int order[kMaxVars];
  for (int i = 0; i < nv; ++i) order[i] = i;
  for (int i = 1; i < nv; ++i)
    for (int j = i; j > 0 && polynome_cmpvar(ctx, vars.v[order[j]], vars.v[order[j - 1]]) < 0; --j)
      std::swap(order[j], order[j - 1]);
  if (order[0] != 0) return false;
  // bits of each exponent of the result, the first variable highest
  int shift[kMaxVars];
  unsigned total = 0;
  for (int l = nv - 1; l >= 0; --l) {
    int maxd = 0;
    for (const t_leaf& t : leaves) maxd = std::max(maxd, t.e[order[l]]);
    const unsigned __int128 top = (unsigned __int128)maxd * n;
    unsigned bits = 1;
    while (bits < 64 && (top >> bits) != 0) ++bits;
    shift[l] = (int)total;
    total += bits;
    if (total > 63) return false;
  }
  // the operand over its common denominator, split by total degree
  t_mpz den, tmp;
  mpz_set_ui(den.v, 1);
  for (const t_leaf& t : leaves)
    if (t.c->flag == BH_RATMP) mpz_lcm(den.v, den.v, mpq_denref(ratmpof(*t.c)));
  int m = 0;
  for (const t_leaf& t : leaves) {
    int d = 0;
    for (int i = 0; i < nv; ++i) d += t.e[i];
    m = std::max(m, d);
  }
  std::vector<t_part> f(m + 1);
  for (const t_leaf& t : leaves) {
    int d = 0;
    uint64_t k = 0;
    for (int l = 0; l < nv; ++l) d += t.e[order[l]], k |= (uint64_t)t.e[order[l]] << shift[l];
    t_mpz v;
    if (t.c->flag == BH_INTMP) {
      mpz_mul(v.v, intmpof(*t.c), den.v);
    } else {
      const __mpq_struct* q = ratmpof(*t.c);
      mpz_divexact(v.v, den.v, mpq_denref(q));
      mpz_mul(v.v, v.v, mpq_numref(q));
    }
    f[d].key.push_back(k);
    f[d].val.push_back(std::move(v));
  }
  if (f[0].key.empty()) return false;
  const __mpz_struct* f0 = f[0].val[0].v;
  // Numbers of the result within a word (below (sum |g_i|)^n): the squarings'
  // products sum them in machine words, faster than the recurrence's GMP sums.
  if (!fractions_in(leaves)) {
    t_mpz norm;
    for (const t_part& p : f)
      for (const t_mpz& v : p.val) {
        mpz_abs(tmp.v, v.v);
        mpz_add(norm.v, norm.v, tmp.v);
      }
    if ((double)mpz_sizeinbase(norm.v, 2) * n <= 62) return false;
  }

  // c_0 = f_0^n, then each part from the earlier ones
  const uint64_t K = (uint64_t)n * (uint64_t)m;
  if (K > (uint64_t(1) << 26)) return false;  // parts beyond memory: the products report it
  std::vector<t_part> c(K + 1);
  c[0].key.push_back(0);
  c[0].val.emplace_back();
  mpz_pow_ui(c[0].val[0].v, f0, n);
  std::unordered_map<uint64_t, uint32_t> slot;
  std::vector<t_mpz> sums;
  std::vector<uint64_t> keys;
  t_mpz w, div;
  for (uint64_t k = 1; k <= K; ++k) {
    slot.clear();
    keys.clear();
    size_t used = 0;
    for (int i = 1; i <= m && (uint64_t)i <= k; ++i) {
      const int64_t weight = ((int64_t)n + 1) * i - (int64_t)k;
      const t_part& fi = f[i];
      const t_part& ci = c[k - i];
      if (!weight || fi.key.empty() || ci.key.empty()) continue;
      for (size_t a = 0; a < fi.key.size(); ++a) {
        mpz_mul_si(w.v, fi.val[a].v, (long)weight);
        for (size_t b = 0; b < ci.key.size(); ++b) {
          const uint64_t key = fi.key[a] + ci.key[b];
          auto [it, fresh] = slot.try_emplace(key, (uint32_t)used);
          if (fresh) {
            if (used == sums.size()) sums.emplace_back();
            mpz_set_ui(sums[used].v, 0);
            keys.push_back(key);
            ++used;
          }
          mpz_addmul(sums[it->second].v, w.v, ci.val[b].v);
        }
      }
    }
    mpz_mul_ui(div.v, f0, (unsigned long)k);
    std::vector<std::pair<uint64_t, uint32_t>> sorted;
    sorted.reserve(used);
    for (size_t s = 0; s < used; ++s)
      if (mpz_sgn(sums[s].v)) sorted.push_back({keys[s], (uint32_t)s});
    std::sort(sorted.begin(), sorted.end());
    t_part& ck = c[k];
    ck.key.reserve(sorted.size());
    ck.val.reserve(sorted.size());
    for (auto& [key, s] : sorted) {
      ck.key.push_back(key);
      ck.val.emplace_back();
      mpz_divexact(ck.val.back().v, sums[s].v, div.v);
    }
  }

  // every term in the recursive order, then the result level by level
  std::vector<std::pair<uint64_t, const __mpz_struct*>> all;
  for (const t_part& p : c)
    for (size_t i = 0; i < p.key.size(); ++i) all.push_back({p.key[i], p.val[i].v});
  std::sort(all.begin(), all.end(), [](auto& a, auto& b) { return a.first < b.first; });
  t_flatvars ordered;
  ordered.n = nv;
  int levels[kMaxVars];
  for (int l = 0; l < nv; ++l) ordered.v[l] = vars.v[order[l]], levels[l] = l;
  t_termbuilder<coef> build(ordered, levels, nv, false);
  const bool fractions = mpz_cmp_ui(den.v, 1) != 0;
  std::optional<t_fracreduce> reduce;
  if (fractions) reduce.emplace(den.v, n);
  std::vector<std::pair<int, coef>> terms;
  int32_t ex[kMaxVars] = {0};
  for (size_t a = 0; a < all.size();) {
    const int main = (int)(all[a].first >> shift[0]);
    size_t z = a;
    for (; z < all.size() && (int)(all[z].first >> shift[0]) == main; ++z) {
      for (int l = 1; l < nv; ++l) {
        const int bits = (l ? shift[l - 1] : 64) - shift[l];
        ex[l] = (int32_t)((all[z].first >> shift[l]) & ((uint64_t(1) << bits) - 1));
      }
      coef v;
      if (fractions) {
        v = reduce->take(all[z].second);
      } else {
        v = copy2coef(all[z].second);
      }
      build.add(ex, v);
    }
    terms.push_back({main, build.finish()});
    a = z;
  }
  if (terms.size() == 1 && terms[0].first == 0) *out = terms[0].second;
  else *out = flat_node(vars.v[0], false, terms.begin(), terms.end());
  g_zlk_polypow_recurrence = true;
  return true;
}
