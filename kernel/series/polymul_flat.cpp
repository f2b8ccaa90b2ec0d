// Untruncated products of sparse polynomials whose numbers are all doubles.
//
// The linked lists are walked once: both operands are flattened into blocks of
// (box index, value) entries. The box index is the Kronecker index of the
// exponents of the inner variables, so the product of two terms is one addition
// of indices; the leading variables, whose box would be too large to sum in,
// form the block's chunk key instead. Every output chunk is summed in a dense
// array, pairs of blocks in a fixed order, and the sums of one degree of the
// main variable are rebuilt as one recursive coefficient. That degree is one
// job, so the parallel result equals the sequential one bit for bit.
#include <algorithm>
#include <cstring>
#include <vector>
#include "coef/coefutil.h"
#include "numbers/dblcoef.h"
#include "runtime/cctx.h"
#include "series/polyarith.h"
#include "series/polytask.h"

bool g_zlk_polymul_flat = true;
uint64_t g_zlk_polymul_flatbox = uint64_t(1) << 18;

namespace {

constexpr int kMaxVars = 16;

inline double dblval(const coef& c) { return *reinterpret_cast<const double*>(c.data); }

// The variables of both operands, in discovery order, then in context order.
struct t_flatvars {
  int n = 0;
  t_variable* v[kMaxVars];
  int find(const t_variable* x) const {
    for (int i = 0; i < n; ++i)
      if (v[i] == x) return i;
    return -1;
  }
};

// First walk of one operand: its variables, the greatest degree of each and
// the number of numbers. False for a number that is not a double, a negative
// degree of an inner variable, or too many variables.
bool scan(const coef& c, bool top, t_flatvars& vars, int* maxd, uint64_t& n) {
  if (c.flag == BH_DBL) {
    ++n;
    return true;
  }
  if (c.flag != BH_POLY) return false;
  const polynome& p = coef2poly(c);
  int r = vars.find(p.getvar());
  if (!top && r == 0) return false;
  if (r < 0) {
    if (vars.n == kMaxVars) return false;
    r = vars.n++;
    vars.v[r] = p.getvar();
  }
  for (const terme* t = p.getrootterm(); t; t = t->next) {
    if (!top && t->deg < 0) return false;
    maxd[r] = std::max(maxd[r], t->deg);
    if (!scan(t->c, false, vars, maxd, n)) return false;
  }
  return true;
}

// Placement of the exponents: the first c variables (context order) form the
// chunk key, the others the box index.
struct t_layout {
  int nv, c;
  int rank[kMaxVars];  // discovery slot -> position in context order
  uint64_t cstride[kMaxVars];
  uint32_t bstride[kMaxVars];
  uint32_t radix[kMaxVars];
  uint64_t box;
};

struct t_flatpoly {
  std::vector<uint64_t> key;    // per block: chunk key
  std::vector<uint32_t> start;  // per block: first entry; one more at the end
  std::vector<uint32_t> lo, hi;  // per block: least and greatest box index
  std::vector<uint32_t> idx;    // per entry: box index
  std::vector<double> val;
  int off;  // least degree of the main variable
};

// Second walk: the entries in lexicographic order of the context order, which
// the recursive lists give when every inner variable comes later.
bool flatten(const coef& c, const t_flatvars& vars, const t_layout& L, int parent, int* e, t_flatpoly& F) {
  if (c.flag == BH_DBL) {
    uint64_t key = 0;
    uint32_t box = 0;
    for (int l = 0; l < L.c; ++l) key += (uint64_t)(e[l] - (l ? 0 : F.off)) * L.cstride[l];
    for (int l = L.c; l < L.nv; ++l) box += (uint32_t)e[l] * L.bstride[l];
    if (F.key.empty() || F.key.back() != key) {
      F.key.push_back(key);
      F.start.push_back((uint32_t)F.idx.size());
      F.lo.push_back(box);
      F.hi.push_back(box);
    } else {
      F.lo.back() = std::min(F.lo.back(), box);
      F.hi.back() = std::max(F.hi.back(), box);
    }
    F.idx.push_back(box);
    F.val.push_back(dblval(c));
    return true;
  }
  const polynome& p = coef2poly(c);
  const int r = L.rank[vars.find(p.getvar())];
  if (r <= parent) return false;  // out of order: not in normal form
  for (const terme* t = p.getrootterm(); t; t = t->next) {
    e[r] = t->deg;
    if (!flatten(t->c, vars, L, r, e, F)) return false;
  }
  e[r] = 0;
  return true;
}

// One pair of blocks and the output chunk key it adds to.
struct t_blockpair {
  uint64_t key;
  uint32_t bp, bq;
};

struct t_flatmul {
  const t_flatvars* vars;
  const t_layout* L;
  const t_flatpoly *P, *Q;
  std::vector<t_blockpair> pairs;
  std::vector<uint32_t> groups;  // pairs of one main degree: [groups[g], groups[g+1])
  std::vector<coef> res;         // per group: the coefficient of that degree

  int degree(size_t g) const { return (int)(pairs[groups[g]].key / L->cstride[0]) + P->off + Q->off; }
  void rungroup(size_t g);
};

// Builds the recursive coefficient of entries given in lexicographic order of
// their exponents (variables 1 .. nv-1; variable 0 is the caller's), one entry
// at a time: level l holds the finished terms of the current run of the
// earlier variables. A level whose only term has degree 0 is no level: its
// coefficient stands for it, as the normal form asks.
class t_termbuilder {
 public:
  t_termbuilder(const t_flatvars& vars, const int* order, int nv) : m_vars(vars), m_order(order), m_nv(nv) {}
  bool empty() const { return !m_any; }
  void add(const int32_t* e, double v) {
    int k = 1;
    if (m_any) {
      while (k < m_nv && e[k] == m_cur[k]) ++k;
      // e follows the last entry: the levels below k are done
      coef c = doublcoef(m_leaf);
      for (int j = m_nv - 1; j > k; --j) c = close(j, c);
      if (k < m_nv) append(k, c);
    }
    for (int j = k; j < m_nv; ++j) m_cur[j] = e[j];
    m_leaf = v;
    m_any = true;
  }
  coef finish() {
    if (!m_any) return coef_zero();
    coef c = doublcoef(m_leaf);
    for (int j = m_nv - 1; j >= 1; --j) c = close(j, c);
    m_any = false;
    return c;
  }

 private:
  struct t_level {
    terme* head = nullptr;
    terme** tail = &head;
    int last = 0;
  };
  void append(int j, coef c) {
    t_level& L = m_level[j];
    terme* t = terme_allocate(c, m_cur[j]);
    *L.tail = t;
    L.tail = &t->next;
    L.last = m_cur[j];
  }
  // Level j with its last term c: the finished coefficient, and the level empty.
  coef close(int j, coef c) {
    t_level& L = m_level[j];
    coef r;
    if (!L.head && m_cur[j] == 0) {
      r = c;
    } else {
      append(j, c);
      polynome_set(r, m_vars.v[m_order[j]]);
      coef2poly(r).setrootterm(L.head);
      coef2poly(r).setdegreemax(L.last);
    }
    L.head = nullptr;
    L.tail = &L.head;
    return r;
  }

  const t_flatvars& m_vars;
  const int* m_order;
  const int m_nv;
  bool m_any = false;
  int32_t m_cur[kMaxVars] = {0};
  double m_leaf = 0;
  t_level m_level[kMaxVars];
};

void t_flatmul::rungroup(size_t g) {
  // per thread: the sums, zero between chunks
  static thread_local std::vector<double> tl_acc;
  std::vector<double>& acc = tl_acc;  // looked up once rather than at every entry
  if (acc.size() < L->box) acc.resize(L->box);
  const int nv = L->nv;
  int order[kMaxVars];
  for (int i = 0; i < nv; ++i) order[L->rank[i]] = i;
  t_termbuilder out(*vars, order, nv);
  for (uint32_t a = groups[g]; a < groups[g + 1];) {
    // the pairs of one output chunk
    uint32_t z = a;
    uint32_t lo = UINT32_MAX, hi = 0;
    for (; z < groups[g + 1] && pairs[z].key == pairs[a].key; ++z) {
      lo = std::min(lo, P->lo[pairs[z].bp] + Q->lo[pairs[z].bq]);
      hi = std::max(hi, P->hi[pairs[z].bp] + Q->hi[pairs[z].bq]);
    }
    double* s = acc.data();
    for (uint32_t k = a; k < z; ++k) {
      const uint32_t bp = pairs[k].bp, bq = pairs[k].bq;
      const uint32_t* qi = Q->idx.data() + Q->start[bq];
      const double* qv = Q->val.data() + Q->start[bq];
      const int m = (int)(Q->start[bq + 1] - Q->start[bq]);
      for (uint32_t i = P->start[bp]; i < P->start[bp + 1]; ++i) {
        const double x = P->val[i];
        double* row = s + P->idx[i];
        for (int j = 0; j < m; ++j) row[qi[j]] += x * qv[j];
      }
    }
    // the non-zero sums, with the exponents of the chunk and of the box, in
    // increasing order: the order of the terms
    int32_t ex[kMaxVars] = {0};
    uint64_t key = pairs[a].key;
    for (int l = 0; l < L->c; ++l) {
      ex[l] = (int32_t)(key / L->cstride[l]);
      key %= L->cstride[l];
    }
    auto take = [&](uint32_t b) {
      if (s[b] == 0.0) return;
      const double v = s[b];
      s[b] = 0.0;
      uint32_t rest = b;
      for (int l = L->c; l < nv; ++l) {
        ex[l] = (int32_t)(rest / L->bstride[l]);
        rest %= L->bstride[l];
      }
      out.add(ex, v);
    };
    // most sums of a sparse product are zero: skip them eight at a time
    uint32_t b = lo;
    for (; b + 8 <= hi + 1; b += 8) {
      uint64_t w[8];
      memcpy(w, s + b, sizeof w);
      if (!(w[0] | w[1] | w[2] | w[3] | w[4] | w[5] | w[6] | w[7])) continue;
      for (uint32_t k = b; k < b + 8; ++k) take(k);
    }
    for (; b <= hi; ++b) take(b);
    a = z;
  }
  res[g] = out.finish();
}

struct t_flatjob : public t_polytask<t_flatjob> {
  t_flatmul* mul;
  size_t group;
  explicit t_flatjob(t_cctx* parent) : t_polytask<t_flatjob>(parent) {}
  void runcctx(t_cctx*) { mul->rungroup(group); }
};

}  // namespace

bool zlk_polymul_flat_dbl(t_cctx* ctx, coef* out, const coef& a, const coef& b, bool par) {
  t_flatvars vars;
  int maxa[kMaxVars] = {0}, maxb[kMaxVars] = {0};
  uint64_t na = 0, nb = 0;
  if (!scan(a, true, vars, maxa, na) || !scan(b, true, vars, maxb, nb)) return false;
  // univariate operands and tiny products are the list kernels' business
  if (vars.n < 2 || na * nb < 256) return false;
  const polynome& pa = coef2poly(a);
  const polynome& pb = coef2poly(b);

  t_layout L;
  L.nv = vars.n;
  int byorder[kMaxVars];
  for (int i = 0; i < vars.n; ++i) byorder[i] = i;
  for (int i = 2; i < vars.n; ++i)  // insertion sort of the inner variables
    for (int j = i; j > 1 && polynome_cmpvar(ctx, vars.v[byorder[j]], vars.v[byorder[j - 1]]) < 0; --j)
      std::swap(byorder[j], byorder[j - 1]);
  if (polynome_cmpvar(ctx, vars.v[0], vars.v[byorder[1]]) >= 0) return false;
  for (int i = 0; i < vars.n; ++i) L.rank[byorder[i]] = i;
  const int da = pa.getrootterm()->deg, db = pb.getrootterm()->deg;
  for (int l = 0; l < L.nv; ++l) {
    const int s = byorder[l];
    const int64_t r = l ? (int64_t)maxa[s] + maxb[s] + 1 : (int64_t)(maxa[0] - da) + (maxb[0] - db) + 1;
    if (r > (int64_t)UINT32_MAX) return false;
    L.radix[l] = (uint32_t)r;
  }
  // the box: the trailing variables whose radices multiply to at most the limit
  L.box = 1;
  L.c = L.nv;
  while (L.c > 1 && L.box * L.radix[L.c - 1] <= g_zlk_polymul_flatbox) L.box *= L.radix[--L.c];
  if (L.c == L.nv) return false;
  uint64_t stride = 1;
  for (int l = L.nv - 1; l >= L.c; --l) L.bstride[l] = (uint32_t)stride, stride *= L.radix[l];
  stride = 1;
  for (int l = L.c - 1; l >= 0; --l) {
    L.cstride[l] = stride;
    if (stride > (UINT64_MAX >> 2) / L.radix[l]) return false;
    stride *= L.radix[l];
  }

  t_flatpoly P, Q;
  P.off = da, Q.off = db;
  P.idx.reserve(na), P.val.reserve(na), Q.idx.reserve(nb), Q.val.reserve(nb);
  int e[kMaxVars] = {0};
  if (!flatten(a, vars, L, -1, e, P) || !flatten(b, vars, L, -1, e, Q)) return false;
  P.start.push_back((uint32_t)P.idx.size());
  Q.start.push_back((uint32_t)Q.idx.size());

  t_flatmul M;
  M.vars = &vars, M.L = &L, M.P = &P, M.Q = &Q;
  M.pairs.reserve(P.key.size() * Q.key.size());
  for (uint32_t i = 0; i < P.key.size(); ++i)
    for (uint32_t j = 0; j < Q.key.size(); ++j) M.pairs.push_back({P.key[i] + Q.key[j], i, j});
  std::stable_sort(M.pairs.begin(), M.pairs.end(),
                   [](const t_blockpair& x, const t_blockpair& y) { return x.key < y.key; });
  // Cost of the dense sums: the spans read back against the products made. Few
  // products scattered over wide spans are the list kernels' business.
  uint64_t span = 0, products = 0;
  for (uint32_t k = 0, a = 0; k < M.pairs.size(); ++k) {
    if (!k || M.pairs[k].key / L.cstride[0] != M.pairs[k - 1].key / L.cstride[0]) M.groups.push_back(k);
    if (M.pairs[k].key != M.pairs[a].key) a = k;
    const uint32_t bp = M.pairs[k].bp, bq = M.pairs[k].bq;
    products += (uint64_t)(P.start[bp + 1] - P.start[bp]) * (Q.start[bq + 1] - Q.start[bq]);
    if (k + 1 == M.pairs.size() || M.pairs[k + 1].key != M.pairs[a].key) {
      uint32_t lo = UINT32_MAX, hi = 0;
      for (uint32_t z = a; z <= k; ++z) {
        lo = std::min(lo, P.lo[M.pairs[z].bp] + Q.lo[M.pairs[z].bq]);
        hi = std::max(hi, P.hi[M.pairs[z].bp] + Q.hi[M.pairs[z].bq]);
      }
      span += hi - lo + 1;
    }
  }
  if (span > 8 * products + 4096) return false;
  M.groups.push_back((uint32_t)M.pairs.size());
  const size_t G = M.groups.size() - 1;
  M.res.assign(G, coef_zero());

  if (par && G > 1) {
    // the heaviest degrees first, so that the last jobs are short
    std::vector<std::pair<uint64_t, size_t>> work(G);
    for (size_t g = 0; g < G; ++g) {
      uint64_t w = 0;
      for (uint32_t k = M.groups[g]; k < M.groups[g + 1]; ++k)
        w += (uint64_t)(P.start[M.pairs[k].bp + 1] - P.start[M.pairs[k].bp]) *
             (Q.start[M.pairs[k].bq + 1] - Q.start[M.pairs[k].bq]);
      work[g] = {w, g};
    }
    std::sort(work.begin(), work.end(), [](auto& x, auto& y) { return x.first > y.first; });
    t_polygroup group(true);
    for (auto& [w, g] : work) {
      t_flatjob job(ctx);
      job.mul = &M;
      job.group = g;
      group.add(job);
    }
    group.finish();
  } else {
    for (size_t g = 0; g < G; ++g) M.rungroup(g);
  }

  // the product, in normal form
  terme* head = nullptr;
  terme** tail = &head;
  int n = 0, last = 0;
  coef lone = coef_zero();
  for (size_t g = 0; g < G; ++g) {
    if (zlk_iszero(M.res[g])) continue;
    ++n, last = M.degree(g);
    lone = M.res[g];
    terme* t = terme_allocate(M.res[g], last);
    *tail = t;
    tail = &t->next;
  }
  if (n == 0 || (n == 1 && last == 0)) {
    delter(head);
    *out = n ? lone : coef_zero();
    return true;
  }
  polynome_set(*out, pa.getvar());
  coef2poly(*out).setrootterm(head);
  coef2poly(*out).setdegreemax(last);
  return true;
}
