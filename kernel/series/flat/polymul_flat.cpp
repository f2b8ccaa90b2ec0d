// Untruncated products of recursive polynomials, sparse or dense, whose numbers
// are all doubles.
//
// The linked lists or dense arrays are walked once: both operands are flattened into blocks of
// (box index, value) entries. The box index is the Kronecker index of the
// exponents of the inner variables, so the product of two terms is one addition
// of indices; the leading variables, whose box would be too large to sum in,
// form the block's chunk key instead. Every output chunk is summed in a dense
// array, pairs of blocks in a fixed order, and the sums of one degree of the
// main variable are rebuilt as one recursive coefficient. That degree is one
// job, so the parallel result equals the sequential one bit for bit.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <type_traits>
#include <vector>
#include "coef/coefutil.h"
#include "numbers/machine/machine.h"
#include "runtime/objects/objects.h"
#include "runtime/containers/containers.h"
#include "runtime/hooks/hooks.h"
#include "runtime/system/system.h"
#include "series/arith/polyarith.h"
#include "series/flat/polymul_flatcore.h"
#include "series/values/serie.h"

bool g_zlk_polymul_flat = true;
t_zlk_blockleaves_mul g_zlk_blockleaves_mul = nullptr;
ZLK_HOOKSLOT("g_zlk_blockleaves_mul", g_zlk_blockleaves_mul);
t_zlk_numleaves_mul g_zlk_numleaves_mul = nullptr;
ZLK_HOOKSLOT("g_zlk_numleaves_mul", g_zlk_numleaves_mul);
uint64_t g_zlk_polymul_flatbox = uint64_t(1) << 18;
uint64_t g_zlk_polymul_flatpiece = 0;
uint64_t g_zlk_polymul_flatplan = UINT64_MAX;
uint64_t g_zlk_polymul_cutbox = 256;
uint64_t g_zlk_polymul_cuttable = 2;
bool g_zlk_polymul_flatdbl_pruned = false;
bool g_zlk_polymul_flatdbl_whole = false;

void zlk_polymul_freetarget(t_cctx* ctx) {
  // the one who set it checked that it is a series no operand is
  t_idcommon* o = ctx ? ctx->takeSpareTarget() : nullptr;
  if (!o) return;
  static_cast<t_serie*>(o)->reset();
  ++g_zlk_polymul_paths.spared;
}

namespace {

using namespace zlk_flat;

inline double dblval(const coef& c) { return *reinterpret_cast<const double*>(c.data); }

// The leaves of an operand that a reader reads, with their doubles.
struct t_readreals : t_flatreadleaves {
  std::vector<double> v;
};

// A leaf the reader reads: its variables among vars (never the main one),
// their degrees, and its doubles.
bool scan_read(const coef& c, t_flatvars& vars, int* maxd, int* mind, uint64_t& n, t_readreals& R) {
  const int nv = R.reader->nvar();
  int slot[kMaxVars];
  if (!flat_readerslots(*R.reader, vars, slot)) return false;
  const size_t at = R.v.size();
  R.start.push_back(at);
  if (!R.reader->reals(c, R.e, R.v)) return false;
  for (size_t k = at; k < R.v.size(); ++k) {
    flat_readerbounds(R.e.data() + k * (size_t)nv, nv, slot, mind, maxd);
  }
  n += R.v.size() - at;
  return true;
}

// First walk of one operand, counting its numbers: doubles only, and the
// leaves the reader reads.
bool scan(const coef& c, bool top, t_flatvars& vars, int* maxd, int* mind, uint64_t& n, t_readreals& R) {
  auto number = [&](const coef& x) {
    if (R.reads(x)) return scan_read(x, vars, maxd, mind, n, R);
    if (x.flag != BH_DBL) return false;
    ++n;
    return true;
  };
  return flat_scan(c, top, vars, maxd, mind, number);
}

// Second walk: the entries in lexicographic order of the context order, which
// the recursive forms give when every inner variable comes later; D, when
// given, takes their degrees in a truncation's groups.
bool flatten(const coef& c, const t_flatvars& vars, const t_layout& L, int parent, int* e, t_flatpoly<double>& F,
             t_readreals& R, t_cutdegs* D) {
  if (c.flag == BH_DBL) {
    F.push(L, e, dblval(c));
    if (D) D->take(F, e);
    return true;
  }
  if (R.reads(c)) {
    // the leaf's terms in the order read, its variables below the tree's
    const int nv = R.reader->nvar();
    int rank[kMaxVars];
    size_t k0, k1;
    if (!R.take(vars, L.rank, parent, R.v.size(), rank, k0, k1)) return false;
    for (size_t k = k0; k < k1; ++k) {
      const int32_t* x = R.e.data() + k * (size_t)nv;
      for (int i = 0; i < nv; ++i) e[rank[i]] = x[i];
      F.push(L, e, R.v[k]);
      if (D) D->take(F, e);
    }
    for (int i = 0; i < nv; ++i) e[rank[i]] = 0;
    return true;
  }
  const int r = L.rank[vars.find(flat_var(c))];
  if (r <= parent) return false;  // out of order: not in normal form
  const bool ok = flat_terms(c, [&](int deg, const coef& x) {
    e[r] = deg;
    return flatten(x, vars, L, r, e, F, R, D);
  });
  e[r] = 0;
  return ok;
}

// Under a truncation the pairs of entries past a budget are left out where
// that spares a fifth of the pairs: a term of P then reads its bound from a
// table, and its loop over Q's entries is the whole product's. Its shorter
// bounded loops cost more a pair: (1+x/3+y/5+(X+1/X)/2+(Y+1/Y)/7)^6 and its
// successor under a total degree 6 of x and y, 85 % of the pairs kept, took
// as long as the whole product pruned and a twentieth less unpruned.
constexpr uint64_t kDblSpare = 5;
// Where the pairs of entries past a budget are left out, the product runs as
// jobs (when its whole would) from this share of the threshold's pairs kept:
// their count is the least of the groups' counts, above the pairs within
// every budget, and their short bounded loops pay for the workers sooner
// ((1+x/3+y/5+z/2+w/7)^12 and its successor under a total degree 12 and w to
// 3: 1.05 million pairs counted, 0.56 ms on one thread, 0.45 on 8 workers).
constexpr uint64_t kDblKeptShare = 4;

struct t_flatmul : t_flatcutplan {
  const t_flatvars* vars;
  const t_layout* L;
  const t_flatpoly<double> *P, *Q;

  int degree(size_t g) const { return (int)(pairs[groups[g]].key / L->cstride[0]) + P->off + Q->off; }
  void rununit(size_t u) {
    if (leaves) return keeper ? run<true, coef>(u) : run<false, coef>(u);
    keeper ? run<true, double>(u) : run<false, double>(u);
  }
  // CUT: the terms past the truncation are not made. LEAF: coef where the
  // caller's leaves take the sums, double where the recursive form does.
  // The kernel starts 48 bytes into a line of 64: its loops keep their place
  // in the lines whatever code comes before it. In the other half of a line
  // (as a change elsewhere in the file put it) the whole product of two
  // series of 532 terms took a fifth to a third longer; since the leaves'
  // kernels came, 32 bytes in cost it a twentieth and 16 a seventh.
  template <bool CUT, class LEAF>
  __attribute__((aligned(64), patchable_function_entry(48, 0))) void run(size_t u);
  // The products of the pairs [a, z) of one chunk, every entry with every
  // entry, added into its sums s: one loop for the whole and the truncated
  // runs, so that a truncated product neither runs code of its own for the
  // first time nor finds its loop at another place in the lines (the
  // truncated run's own copy once straddled two lines and took a quarter
  // longer). The entry is shifted 40 bytes, which starts the innermost loop
  // a line as the code before it stands (24 bytes into one, the whole product
  // of two series of 2,926 terms took a fortieth longer).
  __attribute__((noinline, aligned(64), patchable_function_entry(40, 0))) void addpairs(double* s, uint32_t a,
                                                                                        uint32_t z) const;
  // The same where P's terms meet Q's entries up to a bound (pg set): a loop
  // of its own, so that neither's registers spill for the other's, the
  // operands and the bound's tables read once into registers (read through
  // the plan at every entry, the loop took a fortieth longer than inline).
  __attribute__((noinline, aligned(64))) void addbounded(double* __restrict s, uint32_t a, uint32_t z) const;
};

// Per thread: the sums, zero between chunks; one array for the whole and the
// truncated kernel, so that the first truncated product after whole ones
// neither allocates nor faults in sums of its own. Zeroed by the system as
// its pages are first touched, not at once: a truncated product touches only
// those of the sums it keeps.
struct t_flatsums {
  double* at = nullptr;
  size_t n = 0;
  ~t_flatsums() { free(at); }
  // n sums at least (the ones held are zero: nothing to copy)
  double* get(size_t want) {
    if (n >= want) return at;
    double* x = static_cast<double*>(zlk_calloc(want, sizeof(double), "flat_sums"));
    free(at);
    at = x, n = want;
    return at;
  }
};
t_flatsums& flat_sums() {
  static thread_local t_flatsums tl_acc;
  return tl_acc;
}

void t_flatmul::addpairs(double* s, uint32_t a, uint32_t z) const {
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
}

void t_flatmul::addbounded(double* __restrict s, uint32_t a, uint32_t z) const {
  const t_bounds bound = bounds();
  const uint32_t *pstart = P->start.data(), *pidx = P->idx.data(), *qstart = Q->start.data();
  const double *pval = P->val.data(), *qval = Q->val.data();
  const uint32_t* qidx = Q->idx.data();
  for (uint32_t k = a; k < z; ++k) {
    const uint32_t bp = pairs[k].bp, bq = pairs[k].bq;
    const uint32_t* qi = qidx + qstart[bq];
    const double* qv = qval + qstart[bq];
    const int m = (int)(qstart[bq + 1] - qstart[bq]);
    const int32_t* qd = qg + qstart[bq];
    for (uint32_t i = pstart[bp]; i < pstart[bp + 1]; ++i) {
      const int e = bound(bq, i, qd, m);
      const double x = pval[i];
      double* row = s + pidx[i];
      for (int j = 0; j < e; ++j) row[qi[j]] += x * qv[j];
    }
  }
}

template <bool CUT, class LEAF>
void t_flatmul::run(size_t u) {
  double* const sums = flat_sums().get(L->box);  // looked up once rather than at every entry
  t_flatgroup<LEAF, t_flatmul> G(*this, u);
  // chunks end with their sums cleared: an error stops the product between two
  for (uint32_t a = G.begin(); a < G.end() && !zlk_errorflag();) {
    uint32_t lo, hi;
    const uint32_t z = G.chunk(a, lo, hi);
    double* s = sums;
    pg ? addbounded(s, a, z) : addpairs(s, a, z);
    // refused memory (error 436) leaves no sum behind for the thread's next product
    try {
      if constexpr (std::is_same_v<LEAF, coef>)
        G.template terms<8, CUT>(
            s, a, lo, hi, [](double v) { return v == 0.0; },
            [](double& v, t_termbuilder<coef>& out, const int32_t* e) {
              *out.real(e) = v;
              v = 0.0;
            });
      else
        G.template terms<8, CUT>(
            s, a, lo, hi, [](double v) { return v == 0.0; },
            [](double& v) {
              const double x = v;
              v = 0.0;
              return x;
            });
    } catch (...) {
      std::fill(s + lo, s + hi + 1, 0.0);
      throw;
    }
    a = z;
  }
  G.finish(*this);
}

}  // namespace

bool zlk_polymul_flat_dbl(t_cctx* ctx, coef* out, const coef& a, const coef& b, bool par, const t_zlk_flatcut* cut,
                          const t_flatleaves* leaves, const t_flatreader* reader) {
  if (leaves && (!flat_isnode(a) || leaves->takes(flat_var(a)))) return false;
  t_flatvars vars;
  int maxa[kMaxVars] = {0}, maxb[kMaxVars] = {0}, mina[kMaxVars] = {0}, minb[kMaxVars] = {0};
  uint64_t na = 0, nb = 0;
  t_readreals RA, RB;
  RA.reader = RB.reader = reader;
  if (!scan(a, true, vars, maxa, mina, na, RA) || !scan(b, true, vars, maxb, minb, nb, RB)) return false;
  // univariate operands and tiny products are the list kernels' business
  if (vars.n < 2 || na * nb < 256) return false;
  const int da = flat_lowdeg(a), db = flat_lowdeg(b);
  // jobs where the whole product would run them: waking the workers costs
  // more than a small product (the whole product of the caller's leaves runs
  // them at every size)
  if (cut && !leaves) par = par && na * nb > (uint64_t)g_zlk_polymul_parpairs;
  // a truncation that drops nothing: the whole product, its plan and loops
  if (cut && !flat_cutdrops(*cut, vars, maxa, maxb, mina, minb, da, db, a.flag == BH_POLP)) {
    cut = nullptr;
    ++g_zlk_polymul_paths.uncut;
  }
  t_layout L;
  if (!flat_layout(ctx, vars, maxa, maxb, mina, minb, da, db, g_zlk_polymul_flatbox, L)) return false;

  t_flatpoly<double> P, Q;
  P.off = da, Q.off = db;
  P.setlow(L, mina), Q.setlow(L, minb);
  P.idx.reserve(na), P.val.reserve(na), Q.idx.reserve(nb), Q.val.reserve(nb);
  // the layout, the operands' entries and so the plan are the whole product's;
  // under a truncation the entries' degrees in its groups are taken on the
  // way, from their exponents, and counted: every budget is then told whether
  // it leaves out few pairs (read back from the box indices for the cut's
  // plan, the degrees of two series of 532 terms under a total degree 6 of
  // two variables, 85 % of the pairs kept, cost the first truncated product of
  // a process a thirtieth, and the later ones a fiftieth)
  const bool cutting = cut && cut->ng;
  t_cutdegs DP, DQ;
  if (cutting) {
    DP.setgroups(vars, L, *cut), DQ.setgroups(vars, L, *cut);
    DP.start(na), DQ.start(nb);
  }
  int e[kMaxVars] = {0};
  if (!flatten(a, vars, L, -1, e, P, RA, cutting ? &DP : nullptr) ||
      !flatten(b, vars, L, -1, e, Q, RB, cutting ? &DQ : nullptr))
    return false;
  P.start.push_back((uint32_t)P.idx.size());
  Q.start.push_back((uint32_t)Q.idx.size());
  if (cutting && !(DP.done() && DQ.done())) DP.read(P, L), DQ.read(Q, L);
  // (counted where the degrees span few more values than the entries)
  t_cutcounts CA, CB;
  const bool counted = cutting && CA.set(DP, L, maxa, mina, da, na) && CB.set(DQ, L, maxb, minb, db, nb);
  if (counted) CA.count(DP, P), CB.count(DQ, Q);

  t_flatmul M;
  M.vars = &vars, M.L = &L, M.P = &P, M.Q = &Q;
  M.dense = a.flag == BH_POLP;
  M.leaves = leaves;
  std::optional<t_flatkeep> K;
  if (cutting) {
    // budgets that leave out few pairs: the whole product's plan, only the
    // terms past them not made (pairs of entries left out would spare less
    // than they cost), unless a group of chunk variables alone leaves out
    // pairs of blocks, which cost nothing a pair ((1+x/3+y/5+(X+1/X)/2+
    // (Y+1/Y)/7)^10 and its successor under X and Y to 6, 94 % of the pairs
    // kept in each group, took a twentieth longer with every pair made)
    uint64_t kept[t_cutdegs::kMaxGroups] = {0};
    g_zlk_polymul_flatdbl_whole =
        counted && flat_cutfew(*cut, CA, CB, P.idx.size(), Q.idx.size(), kDblSpare, kept);
    for (int g = 0; g < cut->ng && g_zlk_polymul_flatdbl_whole; ++g)
      g_zlk_polymul_flatdbl_whole = DP.inbox[g] || kept[g] == (uint64_t)P.idx.size() * Q.idx.size();
    if (g_zlk_polymul_flatdbl_whole) {
      for (int g = 0; g < cut->ng; ++g) M.kept = std::min(M.kept, kept[g]);
    } else {
      M.setcut(cut, P, Q, DP, DQ, kDblSpare, nullptr, 0, counted ? kept : nullptr);
    }
    // nor where the pairs kept make a product too small for them; the
    // caller's leaves unpruned run them as their whole product does, whose
    // loops they share: (1+x/3+y/5+(X+1/X)/2+(Y+1/Y)/7)^6 and its successor
    // under a total degree 6 of x and y, 241,000 pairs kept, on one thread
    // took a third longer on 8 workers than the whole product on them
    par = par && ((leaves && !M.pg) || M.kept > (uint64_t)g_zlk_polymul_parpairs / (M.pg ? kDblKeptShare : 1));
    M.keeper = &K.emplace(DP, vars, L, *cut, M.dense, P.off + Q.off);
    K->pastfirst = M.pastfirst;
    g_zlk_polymul_flatdbl_pruned = M.pg != nullptr;
  }
  return flat_run(ctx, M, P, Q, L, par, flat_var(a), out);
}

terme* zlk_flat::flat_list(const std::pair<int, coef>* t, size_t n) {
  terme* head = nullptr;
  terme** tail = &head;
  try {
    for (size_t i = 0; i < n; ++i) {
      terme* x = terme_allocate(t[i].second, t[i].first);
      *tail = x;
      tail = &x->next;
    }
  } catch (...) {
    while (terme* x = head) {
      head = x->next;
      polynome_allocator_t::free(x);
    }
    throw;
  }
  return head;
}
