// The cell recurrences of exp and of real powers, run on the whole series at
// once. The series is flattened to terms (degree in x, packed exponents of the
// other variables, number); a cell b_i of the result is a sorted list of such
// terms, and each step adds the products of the few terms of the operand's
// cells with the earlier result cells into one accumulator indexed by the
// packed exponents. Every exponent of b_i lies between i times the least and
// the greatest ratio exponent / degree of the operand's terms, which sizes the
// packing once for the whole truncation.
//
// Exact numbers: with a_j = A_j / D over one denominator D, b_i is kept as
// G_i / (i! S^i) with integer G_i: for exp (S = D)
//   G_i = sum_k k D^(k-1) (i-1)!/(i-k)! A_k G_(i-k),
// for the power (1 + q)^alpha, q_k = a_(C+k)/a_C = A_(C+k) w / (D u) with
// a_C = u/w, alpha = P/Q, S = Q D u:
//   G_i = sum_k (k (P+Q) - i Q) S^(k-1) (i-1)!/(i-k)! A_(C+k) w G_(i-k),
// each result number G_i / (i! S^i) times a_C^alpha reduced once. Doubles run
// the cell recurrence's own sums term by term.
#include "series/powers/serie_flatrecur.h"
#include <gmp.h>
#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>
#include "coef/coef_reptypes.h"
#include "coef/coefutil.h"
#include "coef/coefvalue.h"
#include "numbers/machine/machine.h"
#include "numbers/functions/functions.h"
#include "numbers/mp/mp.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"
#include "series/flat/polymul_flatcore.h"
#include "series/recpoly/polynome.h"
#include "series/powers/serie_power.h"
#include "series/trunc/troncwork.h"

bool g_zlk_flatrecur = true;
long g_zlk_flatrecur_runs = 0;

namespace {

constexpr int kVars = zlk_flat::kMaxVars;
// Accumulators indexed directly while the packed exponents take at most this
// many bits; a hash table beyond.
constexpr int kDenseBits = 20;
// More steps than any memory holds cells for.
constexpr int kMaxSteps = 1 << 28;

// The operand flattened.
struct t_flatin {
  int nv = 0;  // variables, slot 0 the truncated one
  t_variable* v[kVars];
  bool exact = true;
  std::vector<int> deg;            // per term: degree in x
  std::vector<int> exps;           // per term: nv exponents (slot 0 unused)
  std::vector<const coef*> num;    // per term: its number

  int find(const t_variable* x) const {
    for (int i = 0; i < nv; ++i)
      if (v[i] == x) return i;
    return -1;
  }
};

// First walk: the variables, and whether every number is of the mode's kind.
bool scan_vars(const coef& c, t_flatin& F) {
  if (!zlk_flat::flat_isnode(c)) {
    if (F.exact) return c.flag == BH_INTMP || c.flag == BH_RATMP;
    return c.flag == BH_DBL;
  }
  t_variable* x = zlk_flat::flat_var(c);
  if (F.find(x) < 0) {
    if (F.nv == kVars) return false;
    F.v[F.nv++] = x;
  }
  return zlk_flat::flat_terms(c, [&](int, const coef& y) { return scan_vars(y, F); });
}

// Second walk: every term with its exponents.
void scan_terms(const coef& c, t_flatin& F, int* e, int xslot) {
  if (!zlk_flat::flat_isnode(c)) {
    F.deg.push_back(e[xslot]);
    for (int s = 0; s < F.nv; ++s) F.exps.push_back(s == xslot ? 0 : e[s]);
    F.num.push_back(&c);
    return;
  }
  const int s = F.find(zlk_flat::flat_var(c));
  zlk_flat::flat_terms(c, [&](int d, const coef& y) {
    e[s] = d;
    scan_terms(y, F, e, xslot);
    e[s] = 0;
    return true;
  });
}

// The operand of a recurrence, in ctx: false when its shape is not one this
// file takes. xslot is the slot of its one truncated variable.
bool flatten(t_cctx* ctx, const coef& s, t_flatin& F, int& xslot) {
  if (!zlk_flat::flat_isnode(s) || zlk_errorflag()) return false;
  const int mode = ctx->getMode();
  if (mode != ZLK_MODE_POLY && mode != ZLK_MODE_POLP) return false;
  const int one = ctx->get1()->flag;
  if (one != BH_INTMP && one != BH_DBL) return false;
  F.exact = one == BH_INTMP;
  if (!scan_vars(s, F)) return false;
  xslot = -1;
  for (int i = 0; i < F.nv; ++i)
    if (ctx->isTruncatedVariable(F.v[i])) {
      if (xslot >= 0) return false;  // inner truncations: the cell form's
      xslot = i;
    }
  if (xslot < 0 || !ctx->getTroncwork()) return false;
  int e[kVars] = {0};
  scan_terms(s, F, e, xslot);
  return true;
}

// floor and ceiling of a / b, b > 0.
int64_t floordiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
int64_t ceildiv(int64_t a, int64_t b) { return -floordiv(-a, b); }

int bitsfor(uint64_t width) { return width <= 1 ? 0 : 64 - __builtin_clzll(width - 1); }

// The packing of the exponents of every cell b_0 .. b_M: per slot (but x) the
// range [lo, hi] and its place in the inner key; the output key adds x and
// follows the context's order, its first variable the most significant.
struct t_pack {
  int nv = 0, xslot = 0;
  int64_t lo[kVars] = {0}, hi[kVars] = {0};
  int ioff[kVars] = {0};
  int ibits = 0;
  int ooff[kVars] = {0}, obits[kVars] = {0};
  int order[kVars] = {0};  // context order -> slot

  uint64_t ikey(const int* e) const {
    uint64_t k = 0;
    for (int s = 0; s < nv; ++s)
      if (s != xslot) k += (uint64_t)(e[s] - lo[s]) << ioff[s];
    return k;
  }
  uint64_t delta(const int* e) const {
    uint64_t k = 0;
    for (int s = 0; s < nv; ++s)
      if (s != xslot) k += (uint64_t)((int64_t)e[s] * ((int64_t)1 << ioff[s]));
    return k;
  }
  uint64_t okey(uint64_t ik, int xdeg) const {
    uint64_t k = (uint64_t)(xdeg - lo[xslot]) << ooff[xslot];
    for (int s = 0; s < nv; ++s)
      if (s != xslot) k += ((ik >> ioff[s]) & ((1ULL << obits[s]) - 1)) << ooff[s];
    return k;
  }
};

// The packing for M steps over the operand's terms of step k = deg - base >= 1;
// x's degrees of the result lie in [xlo, xhi].
bool make_pack(t_cctx* ctx, const t_flatin& F, int xslot, int base, int M, int xlo, int xhi, t_pack& P) {
  P.nv = F.nv;
  P.xslot = xslot;
  for (size_t t = 0; t < F.deg.size(); ++t) {
    const int k = F.deg[t] - base;
    if (k < 1) continue;
    for (int s = 0; s < F.nv; ++s) {
      if (s == xslot) continue;
      const int64_t e = F.exps[t * F.nv + s];
      P.lo[s] = std::min(P.lo[s], floordiv(e * M, k));
      P.hi[s] = std::max(P.hi[s], ceildiv(e * M, k));
    }
  }
  P.lo[xslot] = xlo;
  P.hi[xslot] = xhi;
  int bits[kVars];
  for (int s = 0; s < F.nv; ++s) bits[s] = bitsfor((uint64_t)(P.hi[s] - P.lo[s] + 1));
  for (int s = 0; s < F.nv; ++s) P.order[s] = s;
  std::sort(P.order, P.order + F.nv,
            [&](int a, int b) { return polynome_cmpvar(ctx, F.v[a], F.v[b]) < 0; });
  int at = 0;
  for (int s = F.nv - 1; s >= 0; --s)
    if (s != xslot) P.ioff[s] = at, at += bits[s];
  P.ibits = at;
  if (at > 62) return false;
  at = 0;
  for (int l = F.nv - 1; l >= 0; --l) {
    const int s = P.order[l];
    P.ooff[s] = at;
    P.obits[s] = bits[s];
    at += bits[s];
  }
  return at <= 63;
}

// One result cell: sorted inner keys and their numbers.
template <class N>
struct t_cell {
  std::vector<uint64_t> key;
  std::vector<N> num;
};

// The accumulator of one step: a slot per inner key met, found through a
// direct index or a hash table.
template <class N>
struct t_acc {
  std::vector<int32_t> index;
  std::unordered_map<uint64_t, int32_t> hash;
  bool dense;
  std::vector<uint64_t> skey;
  std::vector<N> sval;
  int n = 0;

  explicit t_acc(int bits) : dense(bits <= kDenseBits) {
    if (dense) index.assign((size_t)1 << bits, -1);
  }
  ~t_acc() {
    if constexpr (std::is_same_v<N, __mpz_struct>)
      for (auto& z : sval) mpz_clear(&z);
  }
  N& at(uint64_t k) {
    int32_t* p;
    if (dense) {
      p = &index[k];
    } else {
      auto [it, fresh] = hash.try_emplace(k, -1);
      p = &it->second;
    }
    if (*p < 0) {
      *p = n;
      if ((size_t)n == sval.size()) {
        sval.emplace_back();
        skey.push_back(0);
        if constexpr (std::is_same_v<N, __mpz_struct>) mpz_init(&sval.back());
        else sval.back() = 0;
      }
      skey[n] = k;
      ++n;
    }
    return sval[*p];
  }
  // The slots, in key order and without zeros, moved into a cell.
  void take(t_cell<N>& out) {
    std::vector<int32_t> perm((size_t)n);
    for (int i = 0; i < n; ++i) perm[i] = i;
    std::sort(perm.begin(), perm.end(), [&](int32_t a, int32_t b) { return skey[a] < skey[b]; });
    for (int32_t i : perm) {
      if (dense) index[skey[i]] = -1;
      if constexpr (std::is_same_v<N, __mpz_struct>) {
        if (mpz_sgn(&sval[i]) != 0) {
          out.key.push_back(skey[i]);
          out.num.emplace_back();
          mpz_init(&out.num.back());
          mpz_swap(&out.num.back(), &sval[i]);
        }
      } else {
        if (sval[i] != 0) {
          out.key.push_back(skey[i]);
          out.num.push_back(sval[i]);
        }
        sval[i] = 0;
      }
    }
    if (!dense) hash.clear();
    n = 0;
  }
};

template <class N>
void clear_cells(std::vector<t_cell<N>>& cells) {
  if constexpr (std::is_same_v<N, __mpz_struct>)
    for (auto& c : cells)
      for (auto& z : c.num) mpz_clear(&z);
}

// The result's terms (output key, number) in the context's order, rebuilt as
// recursive polynomials in the context's form.
struct t_builder {
  const t_flatin& F;
  const t_pack& P;
  bool dense;
  std::vector<std::pair<uint64_t, coef>> terms;

  int field(uint64_t k, int s) const {
    return (int)((k >> P.ooff[s]) & ((1ULL << P.obits[s]) - 1)) + (int)P.lo[s];
  }
  // The numbers of terms [a, b) are the result's, or released when memory
  // is refused (error 436).
  coef node(size_t a, size_t b, int level) {
    if (level == P.nv) return terms[a].second;
    const int s = P.order[level];
    std::vector<std::pair<int, coef>> kids;
    size_t next = a;  // the terms from here on belong to no kid yet
    try {
      for (size_t i = a; i < b;) {
        const int d = field(terms[i].first, s);
        size_t j = i + 1;
        while (j < b && field(terms[j].first, s) == d) ++j;
        next = j;
        kids.push_back({d, node(i, j, level + 1)});
        i = j;
      }
      if (kids.size() == 1 && kids[0].first == 0) return kids[0].second;
      return zlk_flat::flat_node(F.v[s], dense, kids.begin(), kids.end());
    } catch (...) {
      for (auto& k : kids) annulcoef(&k.second);
      for (size_t t = next; t < b; ++t) annulcoef(&terms[t].second);
      throw;
    }
  }
  coef build() {
    if (terms.empty()) return coef_zero();
    std::sort(terms.begin(), terms.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return node(0, terms.size(), 0);
  }
};

// What a recurrence needs beyond the operand: the lowest degree C of x (its
// term a number for powers), the steps, the degree of cell 0.
struct t_recur {
  bool power = false;
  int C = 0, K = 0;      // x's lowest degree, and the greatest step
  int M = 0;             // cells 1 .. M
  int xlo = 0;           // the degree of cell 0
  // exact power
  const __mpq_struct* alphaq = nullptr;
  const __mpz_struct* alphaz = nullptr;
  double alphad = 0;
  coef b0;               // a_C^alpha (powers), the caller's
  const coef* aC = nullptr;
};

bool fits_memory(size_t terms, int bits) {
  uint64_t b = zlk_requestbytes(terms, 64);
  if (bits <= kDenseBits) b += zlk_requestbytes((uint64_t)1 << bits, sizeof(int32_t));
  return zlk_requestok(b);
}

// mpz of a GMP integer or fraction's numerator and denominator.
void numden(const coef& c, const __mpz_struct*& n, const __mpz_struct*& d, const __mpz_struct* one) {
  if (c.flag == BH_INTMP) {
    n = intmpof(c);
    d = one;
  } else {
    n = mpq_numref(ratmpof(c));
    d = mpq_denref(ratmpof(c));
  }
}

bool run_exact(t_cctx* ctx, const t_flatin& F, const t_pack& P, const t_recur& R, coef* out) {
  t_builder out_terms{F, P, ctx->getMode() == ZLK_MODE_POLP, {}};
  // What the recurrence holds, released on return and when memory is
  // refused (error 436) part way; an integer initialised takes no memory.
  struct t_held {
    mpz_t one, D, S, P1, Q1, w, r0, s0, f, t, den;
    mpq_t q;
    std::vector<std::vector<std::pair<uint64_t, __mpz_struct>>> A;
    std::vector<__mpz_struct> Spow;  // S^(k-1), zero where never set
    std::vector<t_cell<__mpz_struct>> G;
    std::vector<__mpz_struct> W;
    std::vector<std::pair<uint64_t, coef>>* terms = nullptr;  // until they are built
    t_held() {
      mpz_inits(one, D, S, P1, Q1, w, r0, s0, f, t, den, nullptr);
      mpq_init(q);
    }
    ~t_held() {
      if (terms)
        for (auto& x : *terms) annulcoef(&x.second);
      for (auto& z : W) mpz_clear(&z);
      clear_cells(G);
      for (auto& z : Spow) mpz_clear(&z);
      for (auto& v : A)
        for (auto& x : v) mpz_clear(&x.second);
      mpq_clear(q);
      mpz_clears(one, D, S, P1, Q1, w, r0, s0, f, t, den, nullptr);
    }
  } h;
  auto &one = h.one, &D = h.D, &S = h.S, &P1 = h.P1, &Q1 = h.Q1, &w = h.w, &r0 = h.r0, &s0 = h.s0, &f = h.f,
       &den = h.den;
  auto& q = h.q;
  auto& A = h.A;
  auto& G = h.G;
  auto &Spow = h.Spow, &W = h.W;
  mpz_set_ui(one, 1);
  mpz_set_ui(D, 1);
  const size_t nt = F.deg.size();
  for (size_t i = 0; i < nt; ++i) {
    if (F.deg[i] - R.C < 1) continue;
    const __mpz_struct *n, *d;
    numden(*F.num[i], n, d, one);
    mpz_lcm(D, D, d);
  }
  // the operand's steps: k, delta key, numerator over D (times w for powers)
  A.resize((size_t)R.K + 1);
  mpz_set_ui(w, 1);
  if (R.power) {
    const __mpz_struct *u, *wd;
    numden(*R.aC, u, wd, one);
    mpz_set(w, wd);
    if (R.alphaq) mpz_set(P1, mpq_numref(R.alphaq)), mpz_set(Q1, mpq_denref(R.alphaq));
    else mpz_set(P1, R.alphaz), mpz_set_ui(Q1, 1);
    mpz_mul(S, Q1, D);
    mpz_mul(S, S, u);
    const __mpz_struct *bn, *bd;
    numden(R.b0, bn, bd, one);
    mpz_set(r0, bn);
    mpz_set(s0, bd);
  } else {
    mpz_set(S, D);
    mpz_set_ui(r0, 1);
    mpz_set_ui(s0, 1);
  }
  for (size_t i = 0; i < nt; ++i) {
    const int k = F.deg[i] - R.C;
    if (k < 1) continue;
    const __mpz_struct *n, *d;
    numden(*F.num[i], n, d, one);
    A[k].emplace_back(P.delta(&F.exps[i * F.nv]), __mpz_struct{});
    __mpz_struct* z = &A[k].back().second;
    mpz_init(z);
    mpz_divexact(z, D, d);
    mpz_mul(z, z, n);
    mpz_mul(z, z, w);
  }
  Spow.resize((size_t)R.K + 1);
  for (int k = 1; k <= R.K; ++k) {
    mpz_init(&Spow[k]);
    if (k == 1) mpz_set_ui(&Spow[k], 1);
    else mpz_mul(&Spow[k], &Spow[k - 1], S);
  }
  G.resize((size_t)R.M + 1);
  {
    int zero[kVars] = {0};
    G[0].key.push_back(P.ikey(zero));
    G[0].num.emplace_back();
    mpz_init_set_ui(&G[0].num.back(), 1);
  }
  t_acc<__mpz_struct> acc(P.ibits);
  h.terms = &out_terms.terms;
  mpz_set_ui(den, 1);
  auto emit = [&](int i) {
    const t_cell<__mpz_struct>& c = G[(size_t)i];
    for (size_t g = 0; g < c.key.size(); ++g) {
      mpz_mul(mpq_numref(q), r0, &c.num[g]);
      mpz_mul(mpq_denref(q), s0, den);
      mpq_canonicalize(q);
      // the term's place first: refused, no number is left outside it
      out_terms.terms.push_back({P.okey(c.key[g], R.xlo + i), coef_zero()});
      out_terms.terms.back().second = copy2coef(q);
    }
  };
  emit(0);
  for (int i = 1; i <= R.M && !zlk_errorflag(); ++i) {
    for (int k = 1; k <= std::min(i, R.K); ++k) {
      const t_cell<__mpz_struct>& g = G[(size_t)(i - k)];
      if (A[k].empty() || g.key.empty()) continue;
      // the weight f (i-1)!/(i-k)! S^(k-1)
      if (R.power) {
        mpz_add(f, P1, Q1);
        mpz_mul_si(f, f, k);
        mpz_submul_ui(f, Q1, (unsigned long)i);
      } else {
        mpz_set_ui(f, (unsigned long)k);
      }
      if (mpz_sgn(f) == 0) continue;
      for (int m = i - k + 1; m <= i - 1; ++m) mpz_mul_ui(f, f, (unsigned long)m);
      mpz_mul(f, f, &Spow[k]);
      W.resize(A[k].size());
      for (size_t a = 0; a < A[k].size(); ++a) {
        mpz_init(&W[a]);
        mpz_mul(&W[a], f, &A[k][a].second);
      }
      for (size_t a = 0; a < A[k].size(); ++a) {
        const uint64_t dk = A[k][a].first;
        const __mpz_struct* wa = &W[a];
        for (size_t b = 0; b < g.key.size(); ++b) mpz_addmul(&acc.at(g.key[b] + dk), wa, &g.num[b]);
      }
      for (auto& z : W) mpz_clear(&z);
      W.clear();
    }
    acc.take(G[(size_t)i]);
    mpz_mul_ui(den, den, (unsigned long)i);
    mpz_mul(den, den, S);
    emit(i);
    // no later step reads a cell more than K back
    if (i >= R.K) {
      t_cell<__mpz_struct>& done = G[(size_t)(i - R.K)];
      for (auto& z : done.num) mpz_clear(&z);
      std::vector<uint64_t>().swap(done.key);
      std::vector<__mpz_struct>().swap(done.num);
    }
  }
  if (zlk_errorflag()) return false;
  h.terms = nullptr;  // the build releases what it has not placed
  *out = out_terms.build();
  return true;
}

bool run_double(t_cctx* ctx, const t_flatin& F, const t_pack& P, const t_recur& R, coef* out) {
  std::vector<std::vector<std::pair<uint64_t, double>>> A((size_t)R.K + 1);
  for (size_t i = 0; i < F.deg.size(); ++i) {
    const int k = F.deg[i] - R.C;
    if (k >= 1) A[k].push_back({P.delta(&F.exps[i * F.nv]), coef2type<double>(*F.num[i])});
  }
  std::vector<t_cell<double>> B((size_t)R.M + 1);
  {
    int zero[kVars] = {0};
    B[0].key.push_back(P.ikey(zero));
    B[0].num.push_back(R.power ? coef2type<double>(R.b0) : 1.0);
  }
  const double aC = R.power ? coef2type<double>(*R.aC) : 1.0;
  t_acc<double> acc(P.ibits);
  for (int i = 1; i <= R.M; ++i) {
    for (int k = 1; k <= std::min(i, R.K); ++k) {
      const t_cell<double>& g = B[(size_t)(i - k)];
      if (A[k].empty() || g.key.empty()) continue;
      const double f = R.power ? (double)(R.C + k) * (1 + R.alphad) - ((double)R.C + i + R.xlo) : (double)k;
      for (const auto& [dk, av] : A[k]) {
        const double fa = f * av;
        for (size_t b = 0; b < g.key.size(); ++b) acc.at(g.key[b] + dk) += fa * g.num[b];
      }
    }
    acc.take(B[(size_t)i]);
    for (double& v : B[(size_t)i].num) v = R.power ? v / ((double)i * aC) : v * (1.0 / i);
  }
  t_builder out_terms{F, P, ctx->getMode() == ZLK_MODE_POLP, {}};
  for (int i = 0; i <= R.M; ++i)
    for (size_t g = 0; g < B[(size_t)i].key.size(); ++g)
      if (B[(size_t)i].num[g] != 0)
        out_terms.terms.push_back({P.okey(B[(size_t)i].key[g], R.xlo + i), doublcoef(B[(size_t)i].num[g])});
  *out = out_terms.build();
  return true;
}

bool run(t_cctx* ctx, const t_flatin& F, int xslot, const t_recur& R, coef* out) {
  t_pack P;
  if (!make_pack(ctx, F, xslot, R.C, R.M, R.xlo, R.xlo + R.M, P)) return false;
  if (!fits_memory(F.deg.size() * (size_t)(R.M + 1), P.ibits)) return false;
  const bool done = F.exact ? run_exact(ctx, F, P, R, out) : run_double(ctx, F, P, R, out);
  if (done) ++g_zlk_flatrecur_runs;
  return done;
}

}  // namespace

bool zlk_flatrecur_exp(t_cctx* ctx, const coef& s, coef* out) {
  if (!g_zlk_flatrecur) return false;
  t_flatin F;
  int xslot;
  if (!flatten(ctx, s, F, xslot)) return false;
  const int N = ctx->getTroncwork()->getnivh(F.v[xslot]);
  // (a budget past any memory is the cell form's to refuse)
  if (N < 1 || N > kMaxSteps) return false;
  t_recur R;
  R.C = *std::min_element(F.deg.begin(), F.deg.end());
  R.K = *std::max_element(F.deg.begin(), F.deg.end());
  if (R.C < 1) return false;  // a constant term or negative degrees: the cell form's
  R.C = 0;                    // steps are the degrees themselves
  R.M = N;
  return run(ctx, F, xslot, R, out);
}

bool zlk_flatrecur_power(t_cctx* ctx, const coef& s, const coef& alpha, coef* out) {
  if (!g_zlk_flatrecur) return false;
  t_flatin F;
  int xslot;
  if (!flatten(ctx, s, F, xslot)) return false;
  t_recur R;
  if (F.exact) {
    if (alpha.flag == BH_INTMP && mpz_cmp_ui(intmpof(alpha), 1) == 0) return false;  // a copy
    if (alpha.flag == BH_INTMP) R.alphaz = intmpof(alpha);
    else if (alpha.flag == BH_RATMP) R.alphaq = ratmpof(alpha);
    else return false;
  } else {
    if (alpha.flag != BH_DBL || coef2type<double>(alpha) == 1.0) return false;
    R.alphad = coef2type<double>(alpha);
  }
  const int C = *std::min_element(F.deg.begin(), F.deg.end());
  const int B = *std::max_element(F.deg.begin(), F.deg.end());
  if (C == B) return false;
  // the lowest cell must be one number
  size_t lowest = 0, count = 0;
  for (size_t t = 0; t < F.deg.size(); ++t)
    if (F.deg[t] == C) lowest = t, ++count;
  if (count != 1) return false;
  for (int v = 0; v < F.nv; ++v)
    if (F.exps[lowest * F.nv + v] != 0) return false;
  R.power = true;
  R.aC = F.num[lowest];
  bool natural;
  int lo, hi;
  if (R.alphaz) {
    natural = mpz_sgn(R.alphaz) >= 0;
    if (!exponent_times(C, R.alphaz, lo) || (natural && !exponent_times(B, R.alphaz, hi))) return false;
  } else if (R.alphaq) {
    natural = false;
    if (!exponent_times(C, R.alphaq, lo)) return false;
  } else {
    natural = exponent_isnatural(R.alphad);
    if (!exponent_times(C, R.alphad, lo) || (natural && !exponent_times(B, R.alphad, hi))) return false;
  }
  if (!natural) hi = ctx->getTroncwork()->getnivh(F.v[xslot]);
  if (lo >= hi || (int64_t)hi - lo > kMaxSteps) return false;
  // a_C^alpha, of the mode's kind or the cell form's
  coef b0 = puissance_polynome(ctx, *R.aC, alpha);
  const bool kindok = F.exact ? (b0.flag == BH_INTMP || b0.flag == BH_RATMP) : b0.flag == BH_DBL;
  if (!kindok || zlk_errorflag()) {
    annulcoef(&b0);
    return false;
  }
  R.b0 = b0;
  R.C = C;
  R.K = B - C;
  R.M = hi - lo;
  R.xlo = lo;
  const bool ok = run(ctx, F, xslot, R, out);
  annulcoef(&b0);
  return ok;
}
