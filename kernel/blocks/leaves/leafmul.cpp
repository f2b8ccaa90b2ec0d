#include "blocks/leaves/leafmul.h"
#include <gmp.h>
#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <vector>
#include "blocks/core/cf.h"
#include "blocks/fourier/cfmul.h"
#include "blocks/core/hadd.h"
#include "blocks/cells/hcoef_cplxkernels.h"
#include "blocks/core/hcoef_elemkernels.h"
#include "blocks/core/hcoef_storage.h"
#include "blocks/core/hmul.h"
#include "blocks/core/homoginfo.h"
#include "blocks/homog/homog_expand.h"
#include "blocks/core/htabmulcache.h"
#include "blocks/core/hterme.h"
#include "blocks/homog/intmp_acc.h"
#include "blocks/homog/ratmp_cd.h"
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "numbers/mp/mp.h"
#include "parallel/zlk_parallel.h"
#include "runtime/objects/objects.h"
#include "series/arith/arith.h"
#include "series/flat/flat.h"

bool g_zlk_blocks_leafmul = true;
std::atomic<long> g_zlk_blocks_leafmul_count{0};
bool g_zlk_blocks_leafmul_recursive = true;
std::atomic<long> g_zlk_blocks_leafmul_recursive_count{0};
bool g_zlk_blocks_leafmul_read = true;
std::atomic<long> g_zlk_blocks_leafmul_read_count{0};

namespace {
using zlk_flat::kMaxVars;
constexpr uint64_t kMaxPairs = uint64_t(1) << 22;

using t_vars = zlk_flat::t_flatvars;

struct t_leaf {
  int32_t e[kMaxVars];  // by variable slot
  const coef* c;
  bool number;  // a GMP integer or fraction among homogeneous leaves: a block of degree 0
};

bool exact_number(const coef& c) { return c.flag == BH_INTMP || c.flag == BH_RATMP; }

// The leaves of c, each of the kind given, with their exponents; false for
// another leaf or too many variables.
bool collect(const coef& c, t_vars& vars, int32_t* e, bool* on, std::vector<t_leaf>& out, int kind) {
  auto leaf = [&](const coef& x, const int32_t* at) {
    const bool number = kind == BH_HOMOG && exact_number(x);
    if (x.flag != kind && !number) return false;
    t_leaf l;
    memcpy(l.e, at, sizeof l.e);
    l.c = &x;
    l.number = number;
    out.push_back(l);
    return true;
  };
  return zlk_flat::flat_leaves(c, vars, e, on, leaf);
}

// One block of a leaf read as machine words (the numerators over the
// operand's common denominator).
struct t_block {
  int bits = -1;  // -1: empty
  int count = 0, kind = 0, compact = 0;
  const void* index = nullptr;
  size_t off = 0;
};

// One operand: its leaves, their blocks and words.
struct t_side {
  std::vector<t_leaf> leaves;
  std::vector<int> first, degmin, degmax;  // per leaf (homogeneous): its blocks
  std::vector<std::vector<int>> degs;      // per leaf (homogeneous): its degrees with elements
  std::vector<t_block> blocks;
  std::vector<int64_t> words;
  std::vector<double> dbl;
  int maxbits = 0;
  // a numerator past 63 bits: the leaves as GMP numerators instead (nums)
  bool big = false;
  std::vector<std::unique_ptr<t_Hnumerators>> nums;
  mpz_t den;
  t_side() { mpz_init_set_ui(den, 1); }
  ~t_side() {
    nums.clear();
    mpz_clear(den);
  }
  t_side(const t_side&) = delete;
  t_side& operator=(const t_side&) = delete;

  void lcm(const Hcoef& b) {
    if (b.kind == BH_RATMP && b.count > 0) ratmp_cd::lcm_into(den, static_cast<const __mpq_struct*>(b.data), b.count);
  }
  // false for elements of another kind; big set for numerators past 63 bits
  bool read(const Hcoef& b, ratmp_cd::t_numerators& tmp) {
    t_block k;
    if (b.kind == 0 || b.count <= 0) {
      blocks.push_back(k);
      return true;
    }
    if (b.kind != BH_INTMP && b.kind != BH_RATMP) return false;
    const __mpz_struct* v = static_cast<const __mpz_struct*>(b.data);
    if (b.kind == BH_RATMP || mpz_cmp_ui(den, 1) != 0) {
      tmp.size(b.count);
      if (b.kind == BH_RATMP) ratmp_cd::scale(tmp.num.data(), static_cast<const __mpq_struct*>(b.data), b.count, den);
      else ratmp_cd::scale(tmp.num.data(), v, b.count, den);
      v = tmp.num.data();
    }
    k.bits = intmp_acc::maxbits(v, b.count);
    if (k.bits < 0) {
      big = true;
      return true;
    }
    k.count = b.count;
    k.kind = b.kind;
    k.compact = b.compact;
    k.index = b.index;
    k.off = words.size();
    words.resize(k.off + (size_t)b.count);
    intmp_acc::to_words(v, b.count, words.data() + k.off);
    maxbits = std::max(maxbits, k.bits);
    blocks.push_back(k);
    return true;
  }
  void doubles() {
    dbl.resize(words.size());
    intmp_acc::to_doubles(words.data(), words.size(), dbl.data());
  }
  const int64_t* factors(const t_block& b, const int64_t*) const { return words.data() + b.off; }
  const int64_t* factors(const t_block& b, const __int128*) const { return words.data() + b.off; }
  const double* factors(const t_block& b, const double*) const { return dbl.data() + b.off; }
};

const Hterme* serie_of(const t_leaf& l) { return coef_hpoly(*l.c).serie; }
const fourcoef& cf_of(const t_leaf& l) { return coef_cf(*l.c); }

// The homogeneous leaves of one operand read; false when one is over other
// variables or holds numbers the words cannot.
// A number leaf as a block of degree 0.
Hcoef number_block(const t_leaf& l) {
  Hcoef b{};
  b.data = l.c->flag == BH_INTMP ? static_cast<void*>(intmpof(*l.c)) : static_cast<void*>(ratmpof(*l.c));
  b.count = 1;
  b.kind = l.c->flag;
  b.compact = eBHTypeCompact_NO;
  return b;
}

bool read_homog(t_side& s, const Hpoly& ref) {
  for (const t_leaf& l : s.leaves) {
    if (l.number) {
      s.lcm(number_block(l));
      continue;
    }
    const Hpoly& h = coef_hpoly(*l.c);
    if (!h.serie || h.nvar != ref.nvar) return false;
    for (int i = 0; i < h.nvar; ++i)
      if (h.var[i] != ref.var[i]) return false;
    for (int k = 0; k < h.serie->getlen(); ++k) s.lcm(h.serie->tab[k]);
  }
  ratmp_cd::t_numerators tmp;
  for (const t_leaf& l : s.leaves) {
    s.first.push_back((int)s.blocks.size());
    if (l.number) {
      s.degmin.push_back(0);
      s.degmax.push_back(0);
      s.degs.emplace_back();
      if (!s.read(number_block(l), tmp)) return false;
      if (s.big) return true;
      if (s.blocks.back().bits >= 0) s.degs.back().push_back(0);
      continue;
    }
    const Hterme* t = serie_of(l);
    s.degmin.push_back(t->degmin);
    s.degmax.push_back(t->degmax);
    s.degs.emplace_back();
    for (int k = 0; k < t->getlen(); ++k) {
      if (!s.read(t->tab[k], tmp)) return false;
      if (s.big) return true;
      if (s.blocks.back().bits >= 0) s.degs.back().push_back(t->degmin + k);
    }
  }
  s.doubles();
  return true;
}

// The leaves of an operand as GMP numerators over its denominator, for the
// leaves whose numerators leave the words (a number leaf as a series of
// degree 0).
void read_numerators(t_side& s) {
  for (const t_leaf& l : s.leaves) {
    if (!l.number) {
      s.nums.push_back(std::make_unique<t_Hnumerators>(serie_of(l), s.den));
      continue;
    }
    Hterme one{0, 0, nullptr};
    Hcoef b = number_block(l);
    one.tab = &b;
    s.nums.push_back(std::make_unique<t_Hnumerators>(&one, s.den));
  }
}

// The Fourier leaves of one operand read; false when one is over another box.
bool read_fourier(t_side& s, const fourvardeg* ref) {
  for (const t_leaf& l : s.leaves) {
    const fourcoef& f = cf_of(l);
    if (!f.block || !f.descr || fvd_cmp(f.descr, ref) != 1) return false;
    s.lcm(*f.block);
  }
  ratmp_cd::t_numerators tmp;
  for (const t_leaf& l : s.leaves) {
    s.first.push_back((int)s.blocks.size());
    // (numerators past the words: the pairwise product)
    if (!s.read(*cf_of(l).block, tmp) || s.big) return false;
  }
  s.doubles();
  return true;
}

// A pair of leaves and the key of the result leaf it adds to.
struct t_pair {
  uint64_t key;
  uint32_t a, b;
};

// The product's plan and its result leaves, one task per result leaf.
struct t_plan {
  const t_side* A;
  const t_side* B;
  std::vector<t_pair> pairs;
  std::vector<uint32_t> cells;  // the pairs of result leaf c: [cells[c], cells[c + 1])
  std::vector<coef> out;
  bool fourier = false;
  // homogeneous: the pinned tables of the degree pairs, by i * nb + j
  std::vector<HMulTable*> tabs;
  std::vector<char> swaps;
  std::vector<char> conv;  // the table's entry at (r, c) is r + c: the product of dense blocks is a convolution
  int nb = 0;
  const Hpoly* href = nullptr;
  const fourvardeg* fref = nullptr;
  bool compact = false;
  mpz_t den;  // the product of the operands' denominators
  bool one = true;
  bool big = false;  // homogeneous leaves as GMP numerators (t_side::nums)
  std::atomic<bool> failed{false};
};

template <class S>
using t_sums = intmp_acc::t_blocksums<S>;

// r[0..n) (zero elements of kind) receive the sums over the plan's denominator.
template <class S>
void flush(const t_plan& P, void* data, int kind, int n, const S* sums) {
  if (kind == BH_INTMP && P.one) {
    __mpz_struct* r = static_cast<__mpz_struct*>(data);
    for (int e = 0; e < n; ++e) intmp_acc::add(&r[e], sums[e]);
    return;
  }
  mpz_t s, t;
  mpq_t q;
  mpz_init(s);
  mpz_init(t);
  mpq_init(q);
  for (int e = 0; e < n; ++e) {
    if (sums[e] == 0) continue;
    mpz_set_ui(s, 0);
    intmp_acc::add(s, sums[e]);
    if (kind == BH_RATMP) ratmp_cd::add_over(&static_cast<__mpq_struct*>(data)[e], s, P.den, q);
    else ratmp_cd::add_exact(&static_cast<__mpz_struct*>(data)[e], s, P.den, t);
  }
  mpq_clear(q);
  mpz_clear(t);
  mpz_clear(s);
}

// Result leaf c pair by pair through the kinds' fused products, as before:
// for sums the words cannot bound.
void pairwise(t_plan& P, int c, t_cctx* ctx) {
  coef d = coef_zero();
  for (uint32_t p = P.cells[(size_t)c]; p < P.cells[(size_t)c + 1] && !t_cctx::haveError(); ++p) {
    coef& x = const_cast<coef&>(*P.A->leaves[P.pairs[p].a].c);
    coef& y = const_cast<coef&>(*P.B->leaves[P.pairs[p].b].c);
    coef_rec(x).fmaccnotr[(unsigned char)y.flag][(unsigned char)d.flag](ctx, &d, x, 1, y, 1, 0);
  }
  P.out[(size_t)c] = d;
}

// f(x, y, i, j) for every pair of blocks of result leaf c, x of degree i in
// A's leaf, y of degree j in B's.
template <class F>
void block_pairs(const t_plan& P, int c, F&& f) {
  const t_side &A = *P.A, &B = *P.B;
  for (uint32_t p = P.cells[(size_t)c]; p < P.cells[(size_t)c + 1]; ++p) {
    const uint32_t la = P.pairs[p].a, lb = P.pairs[p].b;
    const t_block* xa = A.blocks.data() + A.first[la];
    const t_block* yb = B.blocks.data() + B.first[lb];
    const int da = A.degmin[la], db = B.degmin[lb];
    for (int i : A.degs[la])
      for (int j : B.degs[lb]) f(xa[i - da], yb[j - db], i, j);
  }
}

// The kind of a result block from the kinds of its pairs, as the pairwise
// product settles it; the last answer kept (the kinds rarely change).
struct t_kindmemo {
  int k = -2, x = -2, y = -2, r = -1;
  int operator()(int dest, int a, int b) {
    if (dest != k || a != x || b != y) k = dest, x = a, y = b, r = Hgetmultype(dest, a, b);
    return r;
  }
};

// The work arrays of a result leaf, the thread's, kept from one leaf to the next.
struct t_cellwork {
  std::vector<int> bits, kind, size;
  std::vector<int64_t> meets;
  std::vector<size_t> off;
  std::vector<double> dsums;
  std::vector<int64_t> wsums;
  std::vector<__int128> qsums;
  static t_cellwork& get() {
    static thread_local t_cellwork w;
    return w;
  }
};
template <class S>
S* sums_of(t_cellwork& w, size_t n);
template <>
double* sums_of<double>(t_cellwork& w, size_t n) {
  w.dsums.assign(n, 0.0);
  return w.dsums.data();
}
template <>
int64_t* sums_of<int64_t>(t_cellwork& w, size_t n) {
  w.wsums.assign(n, 0);
  return w.wsums.data();
}
template <>
__int128* sums_of<__int128>(t_cellwork& w, size_t n) {
  w.qsums.assign(n, 0);
  return w.qsums.data();
}

// The sums of every block of leaf c, degree n at acc + off[n - lo], then
// added into d's blocks.
template <class S>
void homog_sums(const t_plan& P, int c, int lo, t_cellwork& w, size_t total, Hterme* d) {
  S* acc = sums_of<S>(w, total);
  block_pairs(P, c, [&](const t_block& x, const t_block& y, int i, int j) {
    const size_t t = (size_t)i * (size_t)P.nb + (size_t)j;
    const HMulTable* table = P.tabs[t];
    const int k = i + j - lo;
    S* r = acc + w.off[(size_t)k];
    const int size = w.size[(size_t)k];
    const auto *xw = P.A->factors(x, (const S*)nullptr), *yw = P.B->factors(y, (const S*)nullptr);
    if (P.conv[t] && x.compact == eBHTypeCompact_NO && y.compact == eBHTypeCompact_NO) {
      // the small blocks of series under outer variables: no call per pair
      for (int a = 0; a < x.count; ++a) {
        if (xw[a] == 0) continue;
        const auto xa = xw[a];
        S* __restrict o = r + a;
        for (int b = 0; b < y.count; ++b) o[b] += (S)xa * (S)yw[b];
      }
      return;
    }
    if (!P.swaps[t])
      intmp_hdalmul2bloc_words(r, size, xw, x.count, x.index, x.compact, yw, y.count, y.index, y.compact, table);
    else
      intmp_hdalmul2bloc_words(r, size, yw, y.count, y.index, y.compact, xw, x.count, x.index, x.compact, table);
  });
  for (int k = 0; k < d->getlen(); ++k) {
    Hcoef& dn = d->tab[k];
    if (dn.kind != 0) flush(P, dn.data, dn.kind, dn.count, acc + w.off[(size_t)k]);
  }
}

// Result leaf c of homogeneous blocks whose numerators leave the words: the
// sums of every pair in GMP integers (blocks/core/hmul.h), each result element
// then divided by the two denominators and reduced once. false after an error.
bool big_cell(t_plan& P, int c, t_cctx* ctx) {
  const t_side &A = *P.A, &B = *P.B;
  int lo = INT_MAX, hi = INT_MIN;
  for (uint32_t p = P.cells[(size_t)c]; p < P.cells[(size_t)c + 1]; ++p) {
    const Hterme *x = A.nums[P.pairs[p].a]->s, *y = B.nums[P.pairs[p].b]->s;
    lo = std::min(lo, x->degmin + y->degmin);
    hi = std::max(hi, x->degmax + y->degmax);
  }
  // the kinds of the result blocks, as the pairwise product settles them
  std::vector<int> kind((size_t)(hi - lo + 1), 0);
  t_kindmemo kinds;
  for (uint32_t p = P.cells[(size_t)c]; p < P.cells[(size_t)c + 1]; ++p) {
    const t_leaf &la = A.leaves[P.pairs[p].a], &lb = B.leaves[P.pairs[p].b];
    const Hterme *x = A.nums[P.pairs[p].a]->s, *y = B.nums[P.pairs[p].b]->s;
    for (int i = x->degmin; i <= x->degmax; ++i) {
      const int xk = la.number ? la.c->flag : serie_of(la)->tab[i - x->degmin].kind;
      if (xk == 0) continue;
      for (int j = y->degmin; j <= y->degmax; ++j) {
        const int yk = lb.number ? lb.c->flag : serie_of(lb)->tab[j - y->degmin].kind;
        if (yk == 0) continue;
        int& k = kind[(size_t)(i + j - lo)];
        if (k >= 0) k = kinds(k, xk, yk);
      }
    }
  }
  Hterme* sums = Hterme_create(lo, hi);
  Hterme* d = Hterme_create(lo, hi);
  bool ok = true;
  for (int n = lo; ok && n <= hi; ++n) {
    const int k = kind[(size_t)(n - lo)];
    if (k == 0) continue;
    const int size = Hgetsize(n, nullptr);
    ok = size >= 0 && (k == BH_INTMP || k == BH_RATMP);
    if (!ok) break;
    sums->tab[n - lo] = Hcoef_cree(size, BH_INTMP, eBHTypeCompact_NO);
    d->tab[n - lo] = Hcoef_cree(size, k, eBHTypeCompact_NO);
  }
  for (uint32_t p = P.cells[(size_t)c]; ok && p < P.cells[(size_t)c + 1]; ++p) {
    const Hterme *x = A.nums[P.pairs[p].a]->s, *y = B.nums[P.pairs[p].b]->s;
    ok = Hterme_fmacc_integers(ctx, sums, x, y, x->degmin + y->degmin, x->degmax + y->degmax);
  }
  if (ok) {
    mpz_t t;
    mpq_t q;
    mpz_init(t);
    mpq_init(q);
    for (int n = 0; n < d->getlen(); ++n) {
      Hcoef &r = d->tab[n], &v = sums->tab[n];
      if (r.kind == 0) continue;
      const __mpz_struct* w = static_cast<const __mpz_struct*>(v.data);
      for (int e = 0; e < r.count; ++e) {
        if (r.kind == BH_RATMP) ratmp_cd::add_over(&static_cast<__mpq_struct*>(r.data)[e], &w[e], P.den, q);
        else ratmp_cd::add_exact(&static_cast<__mpz_struct*>(r.data)[e], &w[e], P.den, t);
      }
    }
    mpq_clear(q);
    mpz_clear(t);
  }
  hfree_terme(sums);
  if (!ok) {
    hfree_terme(d);
    return false;
  }
  d = Hterme_supzero(d);
  if (d && P.compact) Hcompact_compressterme(ctx, d);
  P.out[(size_t)c] = d ? Hpoly_coef({Hvar_copy(P.href->var, P.href->nvar), d, P.href->nvar}) : coef_zero();
  return true;
}

// Result leaf c of homogeneous blocks; false after an error.
bool homog_cell(t_plan& P, int c, t_cctx* ctx) {
  const t_side &A = *P.A, &B = *P.B;
  int lo = INT_MAX, hi = INT_MIN;
  // numbers alone give a number, as their products do
  bool numbers = true;
  for (uint32_t p = P.cells[(size_t)c]; p < P.cells[(size_t)c + 1] && numbers; ++p)
    numbers = A.leaves[P.pairs[p].a].number && B.leaves[P.pairs[p].b].number;
  if (numbers) {
    pairwise(P, c, ctx);
    return !t_cctx::haveError();
  }
  if (P.big) return big_cell(P, c, ctx);
  for (uint32_t p = P.cells[(size_t)c]; p < P.cells[(size_t)c + 1]; ++p) {
    lo = std::min(lo, A.degmin[P.pairs[p].a] + B.degmin[P.pairs[p].b]);
    hi = std::max(hi, A.degmax[P.pairs[p].a] + B.degmax[P.pairs[p].b]);
  }
  t_cellwork& w = t_cellwork::get();
  const size_t len = (size_t)(hi - lo + 1);
  w.bits.assign(len, 0);
  w.kind.assign(len, 0);
  w.meets.assign(len, 0);
  t_kindmemo kinds;
  block_pairs(P, c, [&](const t_block& x, const t_block& y, int i, int j) {
    const size_t k = (size_t)(i + j - lo);
    w.bits[k] = std::max(w.bits[k], x.bits + y.bits);
    w.meets[k] += std::min(x.count, y.count);
    if (w.kind[k] >= 0) w.kind[k] = kinds(w.kind[k], x.kind, y.kind);
  });
  int bits = 0;
  int64_t meets = 0;
  bool words = true;
  for (size_t k = 0; k < len; ++k) {
    if (w.meets[k] == 0) continue;
    words = words && (w.kind[k] == BH_INTMP || w.kind[k] == BH_RATMP) && intmp_acc::fits128(w.bits[k], 0, w.meets[k]);
    bits = std::max(bits, w.bits[k]);
    meets = std::max(meets, w.meets[k]);
  }
  if (!words) {
    pairwise(P, c, ctx);
    return !t_cctx::haveError();
  }
  Hterme* d = Hterme_create(lo, hi);
  w.off.assign(len + 1, 0);
  w.size.assign(len, 0);
  for (size_t k = 0; k < len; ++k) {
    if (w.meets[k] > 0) {
      const int size = Hgetsize(lo + (int)k, nullptr);
      if (size < 0) {
        hfree_terme(d);
        return false;
      }
      w.size[k] = size;
      d->tab[k] = Hcoef_cree(size, w.kind[k], eBHTypeCompact_NO);
    }
    w.off[k + 1] = w.off[k] + (size_t)w.size[k];
  }
  if (intmp_acc::fits53(bits, 0, meets)) homog_sums<double>(P, c, lo, w, w.off[len], d);
  else if (intmp_acc::fits64(bits, 0, meets)) homog_sums<int64_t>(P, c, lo, w, w.off[len], d);
  else homog_sums<__int128>(P, c, lo, w, w.off[len], d);
  d = Hterme_supzero(d);
  if (d && P.compact) Hcompact_compressterme(ctx, d);
  P.out[(size_t)c] = d ? Hpoly_coef({Hvar_copy(P.href->var, P.href->nvar), d, P.href->nvar}) : coef_zero();
  return true;
}

template <class S>
void fourier_sums(const t_plan& P, int c, S* acc, int size, t_cctx* ctx) {
  Hcoef hr{};
  hr.data = acc;
  hr.count = size;
  fourcoef r{const_cast<fourvardeg*>(P.fref), &hr};
  for (uint32_t p = P.cells[(size_t)c]; p < P.cells[(size_t)c + 1]; ++p) {
    const uint32_t la = P.pairs[p].a, lb = P.pairs[p].b;
    const t_block &x = P.A->blocks[(size_t)P.A->first[la]], &y = P.B->blocks[(size_t)P.B->first[lb]];
    if (x.bits < 0 || y.bits < 0) continue;
    Hcoef ha = *cf_of(P.A->leaves[la]).block, hb = *cf_of(P.B->leaves[lb]).block;
    ha.data = const_cast<void*>(static_cast<const void*>(P.A->factors(x, (const S*)nullptr)));
    hb.data = const_cast<void*>(static_cast<const void*>(P.B->factors(y, (const S*)nullptr)));
    const fourcoef a{const_cast<fourvardeg*>(P.fref), &ha}, b{const_cast<fourvardeg*>(P.fref), &hb};
    if constexpr (std::is_same_v<S, double>) cf_mul2bloc_sumsdbl(ctx, &r, a, b);
    else if constexpr (std::is_same_v<S, int64_t>) cf_mul2bloc_sums64(ctx, &r, a, b);
    else cf_mul2bloc_sums128(ctx, &r, a, b);
  }
}

// Result leaf c of Fourier blocks; false after an error.
bool fourier_cell(t_plan& P, int c, t_cctx* ctx) {
  int bits = 0, kind = 0;
  int64_t meets = 0;
  for (uint32_t p = P.cells[(size_t)c]; p < P.cells[(size_t)c + 1]; ++p) {
    const t_block &x = P.A->blocks[(size_t)P.A->first[P.pairs[p].a]], &y = P.B->blocks[(size_t)P.B->first[P.pairs[p].b]];
    if (x.bits < 0 || y.bits < 0) continue;
    bits = std::max(bits, x.bits + y.bits);
    meets += std::min(x.count, y.count);
    if (kind >= 0) kind = Hgetmultype(kind, x.kind, y.kind);
  }
  if (meets == 0) {
    P.out[(size_t)c] = coef_zero();
    return true;
  }
  if ((kind != BH_INTMP && kind != BH_RATMP) || !intmp_acc::fits128(bits, 0, meets)) {
    pairwise(P, c, ctx);
    return !t_cctx::haveError();
  }
  fourcoef res = cf_cree_init(kind, fvd_copy(P.fref));
  if (!res.block) return false;
  const int size = res.block->count;
  if (intmp_acc::fits53(bits, 0, meets)) {
    std::vector<double> s((size_t)size, 0.0);
    fourier_sums(P, c, s.data(), size, ctx);
    flush(P, res.block->data, kind, size, s.data());
  } else if (intmp_acc::fits64(bits, 0, meets)) {
    std::vector<int64_t> s((size_t)size, 0);
    fourier_sums(P, c, s.data(), size, ctx);
    flush(P, res.block->data, kind, size, s.data());
  } else {
    std::vector<__int128> s((size_t)size, 0);
    fourier_sums(P, c, s.data(), size, ctx);
    flush(P, res.block->data, kind, size, s.data());
  }
  P.out[(size_t)c] = cf_value(res);
  return true;
}

bool cell(t_plan& P, int c, t_cctx* ctx) { return P.fourier ? fourier_cell(P, c, ctx) : homog_cell(P, c, ctx); }

struct t_cells_par : t_parallelloop<t_cells_par, int> {
  t_cells_par(t_cctx& c, t_plan* p) : t_parallelloop<t_cells_par, int>(c), m_plan(p) {}
  void runcctx(int c, t_cctx& cc) {
    if (m_plan->failed.load(std::memory_order_relaxed) || t_cctx::haveError()) return;
    if (!cell(*m_plan, c, &cc)) m_plan->failed.store(true);
  }
  t_plan* m_plan;
};

// Whether the table's entry at (r, c) is r + c (with two variables, when the
// exponents of one variable order each block).
template <class W>
bool convolution(const HMulTable* t) {
  const W* const* rows = reinterpret_cast<const W* const*>(t->rows);
  for (uint64_t r = 0; r < t->nrows; ++r)
    for (uint64_t c = 0; c < t->ncols; ++c)
      if ((uint64_t)rows[r][c] != r + c) return false;
  return true;
}
bool convolution(const HMulTable* t) {
  if (!t->rows) return false;
  return t->width == 0 ? convolution<uint16_t>(t) : t->width == 1 ? convolution<uint32_t>(t) : false;
}

// Pins the table of every pair of degrees the product meets; false after an
// error (the tables pinned so far are in P.tabs, to be released).
bool pin_tables(t_plan& P) {
  const t_side &A = *P.A, &B = *P.B;
  int ma = 0, mb = 0;
  for (int d : A.degmax) ma = std::max(ma, d);
  for (int d : B.degmax) mb = std::max(mb, d);
  P.nb = mb + 1;
  P.tabs.assign((size_t)(ma + 1) * (size_t)P.nb, nullptr);
  P.swaps.assign(P.tabs.size(), 0);
  P.conv.assign(P.tabs.size(), 0);
  std::vector<char> need(P.tabs.size(), 0);
  for (const t_pair& p : P.pairs)
    for (int i : A.degs[p.a])
      for (int j : B.degs[p.b]) need[(size_t)i * (size_t)P.nb + (size_t)j] = 1;
  for (size_t t = 0; t < need.size(); ++t) {
    if (!need[t]) continue;
    int swap = 0;
    HMulTable* table = Hgettabmul((int)(t / (size_t)P.nb), (int)(t % (size_t)P.nb), nullptr, &swap);
    if (!table) return false;
    Htabmulcache_lock(table);
    P.tabs[t] = table;
    P.swaps[t] = (char)swap;
    P.conv[t] = convolution(table);
  }
  return true;
}

// The result leaves (sorted by key, each with the exponents of its first
// pair) rebuilt as the recursive coefficient over the variables in order.
struct t_builder {
  const t_plan& P;
  const t_vars& vars;
  const int* ord;
  bool dense;
  int32_t exp(size_t c, int l) const {
    const t_pair& p = P.pairs[P.cells[c]];
    const int s = ord[l];
    return P.A->leaves[p.a].e[s] + P.B->leaves[p.b].e[s];
  }
  coef build(int l, size_t c0, size_t c1) const {
    if (l == vars.n) return P.out[c0];
    std::vector<std::pair<int, coef>> terms;
    for (size_t c = c0; c < c1;) {
      const int32_t d = exp(c, l);
      size_t z = c;
      while (z < c1 && exp(z, l) == d) ++z;
      coef x = build(l + 1, c, z);
      if (!zlk_iszero(x)) terms.push_back({d, x});
      c = z;
    }
    if (terms.empty()) return coef_zero();
    if (terms.size() == 1 && terms[0].first == 0) return terms[0].second;
    return zlk_flat::flat_node(vars.v[ord[l]], dense, terms.begin(), terms.end());
  }
};

}  // namespace

namespace {
// Below this many non-zero numbers a homogeneous leaf on average, or with
// fewer than one number in kLeafFill of the elements stored non-zero, the
// work of a pair of leaves is too small for the blocks' set-up per pair: the
// recursive product's flat kernels, one term pair at a time over the whole
// series, are faster. Exact numbers are read where they are, and their sums
// written in the blocks' own records, in leaves of any size (their words in
// runs beat the blocks' tables of addresses); expanded first
// (past an exponent table a worker would build), those in small leaves not
// that sparse, which the blocks too sum in machine words, with workers pay
// for the two conversions (which stay on one thread) only when each number
// meets at least kPairsPerNumber others; in sparse leaves the blocks' pairs
// of zeros cost more than the conversions.
constexpr int64_t kLeafNumbers = 64, kLeafFill = 4, kPairsPerNumber = 512;

// What the walk of an operand finds: its outer variables, the numbers of its
// homogeneous leaves, and the variables of the first.
struct t_leafcount {
  t_vars outer;
  int64_t leaves = 0, stored = 0, nonzero = 0;  // stored: the monomials of the blocks' degrees
  bool exact = true;  // every number a GMP integer or fraction
  const Hpoly* href = nullptr;
  int degmax = 0;  // the highest degree of a leaf
  std::vector<char> degrees;  // by degree: whether a leaf has a block of it (numbers: degree 0)
  bool counting = true;  // false: the blocks' numbers not counted (nonzero_numbers counts them)
  void has(int d) {
    if ((size_t)d >= degrees.size()) degrees.resize((size_t)d + 1, 0);
    degrees[(size_t)d] = 1;
  }
  bool walk(const coef& c) {
    if (zlk_flat::flat_isnode(c)) {
      t_variable* v = zlk_flat::flat_var(c);
      if (outer.find(v) < 0) {
        if (outer.n == kMaxVars) return false;
        outer.v[outer.n++] = v;
      }
      return zlk_flat::flat_terms(c, [&](int, const coef& x) { return walk(x); });
    }
    if (c.flag == BH_HDAL || c.flag == BH_FOURIER) return false;
    if (c.flag != BH_HOMOG) {
      // a number: a block of degree 0
      exact = exact && (c.flag == BH_INTMP || c.flag == BH_RATMP);
      ++nonzero;
      has(0);
      return true;
    }
    const Hpoly& h = coef_hpoly(c);
    if (!h.serie) return false;
    if (!href) href = &h;
    if (h.nvar != href->nvar) return false;
    for (int i = 0; i < h.nvar; ++i)
      if (h.var[i] != href->var[i]) return false;
    ++leaves;
    degmax = std::max(degmax, h.serie->degmax);
    for (int k = 0; k < h.serie->getlen(); ++k) {
      const Hcoef& b = h.serie->tab[k];
      if (b.kind == 0 || b.count <= 0) continue;
      has(h.serie->degmin + k);
      // a compacted block is as sparse as the monomials of its degree say
      stored += b.compact == eBHTypeCompact_NO ? b.count : g_homoginfo.Hcompute_size(h.serie->degmin + k);
      exact = exact && (b.kind == BH_INTMP || b.kind == BH_RATMP);
      if (!counting) continue;
      const int64_t n = Hcoef_count_nonzero(b);
      if (n < 0) return false;
      nonzero += n;
    }
    return true;
  }
};

// n += the numbers of a walked tree that are not zero, as its walk counts
// them; false for a kind without a zero test.
bool nonzero_numbers(const coef& c, int64_t& n) {
  if (zlk_flat::flat_isnode(c)) return zlk_flat::flat_terms(c, [&](int, const coef& x) { return nonzero_numbers(x, n); });
  if (c.flag != BH_HOMOG) {
    ++n;
    return true;
  }
  const Hterme* s = coef_hpoly(c).serie;
  for (int k = 0; s && k < s->getlen(); ++k) {
    const Hcoef& b = s->tab[k];
    if (b.kind == 0 || b.count <= 0) continue;
    const int64_t m = Hcoef_count_nonzero(b);
    if (m < 0) return false;
    n += m;
  }
  return true;
}

// The tree c with its homogeneous leaves expanded (c stays its owner's);
// zero after an error. Memory refused (error 436) frees what was made.
coef expanded(const coef& c) {
  if (!zlk_flat::flat_isnode(c)) return c.flag == BH_HOMOG ? homogene_expanded(c) : copycoef(c);
  std::vector<std::pair<int, coef>> terms;
  try {
    zlk_flat::flat_terms(c, [&](int d, const coef& x) {
      coef y = expanded(x);
      if (zlk_iszero(y)) return !zlk_errorflag();
      try {
        terms.push_back({d, y});
      } catch (...) {
        annulcoef(&y);
        throw;
      }
      return !zlk_errorflag();
    });
    if (zlk_errorflag()) {
      for (auto& t : terms) annulcoef(&t.second);
      return coef_zero();
    }
    if (terms.empty()) return coef_zero();
    if (terms.size() == 1 && terms[0].first == 0) return terms[0].second;
    return zlk_flat::flat_node(zlk_flat::flat_var(c), c.flag == BH_POLP, terms.begin(), terms.end());
  } catch (...) {
    // (a node refused leaves its numbers here)
    for (auto& t : terms) annulcoef(&t.second);
    throw;
  }
}

// By degree: whether a product of blocks of the degrees of a and b has it.
std::vector<char> reached_degrees(const t_leafcount& a, const t_leafcount& b) {
  std::vector<char> reach(a.degrees.size() + b.degrees.size(), 0);
  for (size_t i = 0; i < a.degrees.size(); ++i)
    for (size_t j = 0; a.degrees[i] && j < b.degrees.size(); ++j)
      if (b.degrees[j]) reach[i + j] = 1;
  return reach;
}

// The exponent table of every degree a product of blocks of the degrees of a
// and b can have, built on this thread in increasing degree where it is not
// yet (each says so, in that order, never from a worker); false after a
// run-time error.
bool build_tables(const t_leafcount& a, const t_leafcount& b) {
  const std::vector<char> reach = reached_degrees(a, b);
  for (size_t d = 0; d < reach.size(); ++d)
    if (reach[d] && !g_homoginfo.Hgettabexpb((int)d) &&
        (g_homoginfo.size((int)d) < 0 || !g_homoginfo.Hrequest_tab_exp((int)d)))
      return false;
  return true;
}

// *out = a*b through the recursive form, when the size rule says its
// product is faster: the leaves expanded, the flat product of the recursive
// form, the result brought back to blocks as homogene() brings a value.
// false with nothing done otherwise.
bool through_recursive(t_cctx* ctx, coef* out, const coef& a, const coef& b, bool par) {
  t_leafcount ca, cb;
  // the numbers counted only where a rule asks for them (a pass over every
  // element of both operands)
  ca.counting = cb.counting = false;
  if (!ca.walk(a) || !cb.walk(b) || !ca.href || !cb.href) return false;
  const Hpoly& h = *ca.href;
  if (cb.href->nvar != h.nvar) return false;
  for (int i = 0; i < h.nvar; ++i)
    if (cb.href->var[i] != h.var[i]) return false;
  const int64_t leaves = ca.leaves + cb.leaves;
  int64_t nonzero = 0;
  bool counted = false, sparse = false, small = false;
  const auto count = [&] {
    if (counted) return true;
    ca.nonzero = cb.nonzero = 0;
    if (!nonzero_numbers(a, ca.nonzero) || !nonzero_numbers(b, cb.nonzero)) return false;
    nonzero = ca.nonzero + cb.nonzero;
    sparse = kLeafFill * nonzero < ca.stored + cb.stored;
    small = nonzero < kLeafNumbers * leaves || sparse;
    counted = true;
    return true;
  };
  // exact leaves read where they are and written in place: the flat product
  // whatever their size
  if (!(ca.exact && cb.exact && g_zlk_blocks_leafmul_read) && (!count() || !small)) return false;
  // past the maximum degree the block product reports it
  if ((uint32_t)(ca.degmax + cb.degmax) > g_homoginfo.degmax()) return false;
  // the expanded leaves must stay under every outer variable, so that the
  // product's leaves are again polynomials in the homogeneous variables alone
  for (const t_vars* o : {&ca.outer, &cb.outer})
    for (int k = 0; k < o->n; ++k)
      for (int i = 0; i < h.nvar; ++i) {
        if (o->v[k] == h.var[i]) return false;
        if (polynome_cmpvar(ctx, o->v[k], h.var[i]) >= 0) return false;
      }
  // the leaves made as blocks by the product itself, on the workers too
  if (par && !build_tables(ca, cb)) {
    // the statement fails with the error raised
    *out = coef_zero();
    return true;
  }
  const bool exact = ca.exact && cb.exact;
  const bool read = exact && g_zlk_blocks_leafmul_read;
  // with workers, leaves expanded first (which stays on one thread) pay
  // only when each number meets kPairsPerNumber others
  if (par && !read && !sparse && ca.exact && cb.exact && ca.nonzero * cb.nonzero < kPairsPerNumber * nonzero)
    return false;
  // doubles too are read where they are (complex ones are not)
  if (read || (!exact && small && g_zlk_blocks_leafmul_read)) {
    const std::unique_ptr<zlk_flat::t_flatleaves> leaves = homog_flatleaves(h.var, h.nvar);
    const std::unique_ptr<zlk_flat::t_flatreader> reader = homog_flatreader(h.var, h.nvar);
    coef r = coef_zero();
    // a target of blocks of the same degrees, freed before the product,
    // leaves its arrays of GMP numbers to the result's blocks, each made
    // zeros where it is filled (a product repeated frees and makes them all)
    std::vector<int> counts;
    if (read) {
      const std::vector<char> reach = reached_degrees(ca, cb);
      for (size_t d = 0; d < reach.size() && d <= g_homoginfo.degmax(); ++d)
        if (const int64_t n = reach[d] ? g_homoginfo.Hcompute_size((int)d) : -1; n > 0 && n <= INT_MAX)
          counts.push_back((int)n);
    }
    const t_hcoef_zeros zeros(counts);
    if (reader && (read ? zlk_polymul_flat_exact(ctx, &r, a, b, par, nullptr, leaves.get(), reader.get())
                        : zlk_polymul_flat_dbl(ctx, &r, a, b, par, nullptr, leaves.get(), reader.get()))) {
      if (zlk_errorflag()) annulcoef(&r);
      *out = r;
      ++g_zlk_blocks_leafmul_recursive_count;
      ++g_zlk_blocks_leafmul_read_count;
      return true;
    }
    if (zlk_errorflag()) {
      *out = coef_zero();
      return true;
    }
  }
  // large leaves are not expanded: the blocks' own product
  if (!count() || !small) return false;
  coef x = expanded(a), y = coef_zero(), r = coef_zero();
  bool made = false, done = false;
  try {
    if (!zlk_errorflag()) y = expanded(b);
    // else expanded, still made as blocks by the product
    if (!zlk_errorflag()) {
      const std::unique_ptr<zlk_flat::t_flatleaves> leaves = homog_flatleaves(h.var, h.nvar);
      made = exact ? zlk_polymul_flat_exact(ctx, &r, x, y, par, nullptr, leaves.get())
                   : zlk_polymul_flat_dbl(ctx, &r, x, y, par, nullptr, leaves.get());
    }
    done = made || (!zlk_errorflag() && (zlk_polymul_flat_dbl(ctx, &r, x, y, par) ||
                                         zlk_polymul_flat_exact(ctx, &r, x, y, par)));
    if (!done && sparse && !zlk_errorflag()) {
      // products too scattered for the flat kernels: the list kernels, as the
      // recursive form's own product takes them (no block is left to come back)
      r = zlk_mulcoef(ctx, x, 1, y, 1, {.convert = false, .truncate = false, .par = par ? 1 : 0});
      done = true;
    }
  } catch (...) {
    // memory refused (error 436): nothing made is kept
    annulcoef(&x);
    annulcoef(&y);
    throw;
  }
  annulcoef(&x);
  annulcoef(&y);
  if (!done) {
    if (!zlk_errorflag()) return false;
    // the statement fails with the error raised
    *out = coef_zero();
    return true;
  }
  if (!zlk_errorflag() && !made) {
    try {
      changcoef_homog(&r, h.var, h.nvar, true);
    } catch (...) {
      annulcoef(&r);
      throw;
    }
  }
  if (zlk_errorflag()) annulcoef(&r);
  *out = r;
  ++g_zlk_blocks_leafmul_recursive_count;
  return true;
}
}  // namespace

bool blocks_leafmul(t_cctx* ctx, coef* out, const coef& a, const coef& b, bool par) {
  if (!g_zlk_blocks_leafmul || !zlk_flat::flat_isnode(a) || !zlk_flat::flat_isnode(b)) return false;
  if (g_zlk_blocks_leafmul_recursive && through_recursive(ctx, out, a, b, par)) return true;
  // the kind of the first leaf: every leaf must be of it
  const coef* first = &a;
  while (zlk_flat::flat_isnode(*first)) {
    const coef* next = nullptr;
    zlk_flat::flat_terms(*first, [&](int, const coef& x) {
      next = &x;
      return false;
    });
    if (!next) return false;
    first = next;
  }
  // numbers stand among homogeneous leaves (the terms of degree 0 in the
  // homogeneous variables)
  const int kind = exact_number(*first) ? BH_HOMOG : first->flag;
  if (kind != BH_HOMOG && kind != BH_FOURIER) return false;
  t_side A, B;
  t_vars vars;
  int32_t e[kMaxVars] = {0};
  bool on[kMaxVars] = {false};
  if (!collect(a, vars, e, on, A.leaves, kind) || !collect(b, vars, e, on, B.leaves, kind)) return false;
  // the plan holds every pair of leaves: past kMaxPairs the pairwise product,
  // whose memory does not grow with the pairs
  if (A.leaves.empty() || B.leaves.empty() || (uint64_t)A.leaves.size() * B.leaves.size() > kMaxPairs) return false;
  t_plan P;
  P.A = &A;
  P.B = &B;
  P.fourier = kind == BH_FOURIER;
  if (P.fourier) {
    P.fref = cf_of(A.leaves[0]).descr;
    if (!P.fref || !read_fourier(A, P.fref) || !read_fourier(B, P.fref)) return false;
  } else {
    for (const t_side* s : {&A, &B})
      for (const t_leaf& l : s->leaves)
        if (!P.href && !l.number) P.href = &coef_hpoly(*l.c);
    if (!P.href) return false;
    if (!read_homog(A, *P.href) || !read_homog(B, *P.href)) return false;
    P.big = A.big || B.big;
    int ma = 0, mb = 0;
    if (P.big) {
      read_numerators(A);
      read_numerators(B);
      for (const auto& n : A.nums) ma = std::max(ma, n->s->degmax);
      for (const auto& n : B.nums) mb = std::max(mb, n->s->degmax);
    }
    for (int d : A.degmax) ma = std::max(ma, d);
    for (int d : B.degmax) mb = std::max(mb, d);
    // past the maximum degree: the pairwise product reports it
    if ((uint32_t)(ma + mb) > g_homoginfo.degmax()) return false;
  }
  // the variables in the context's order, the keys of the result leaves
  int ord[kMaxVars];
  for (int i = 0; i < vars.n; ++i) ord[i] = i;
  std::sort(ord, ord + vars.n, [&](int x, int y) { return polynome_cmpvar(ctx, vars.v[x], vars.v[y]) < 0; });
  int64_t lo[kMaxVars], hi[kMaxVars];
  uint64_t stride[kMaxVars];
  for (int s = 0; s < vars.n; ++s) {
    int64_t la = INT32_MAX, ha = INT32_MIN, lb = INT32_MAX, hb = INT32_MIN;
    for (const t_leaf& l : A.leaves) la = std::min<int64_t>(la, l.e[s]), ha = std::max<int64_t>(ha, l.e[s]);
    for (const t_leaf& l : B.leaves) lb = std::min<int64_t>(lb, l.e[s]), hb = std::max<int64_t>(hb, l.e[s]);
    lo[s] = la + lb;
    hi[s] = ha + hb;
    if (lo[s] < INT32_MIN || hi[s] > INT32_MAX) return false;
  }
  uint64_t st = 1;
  for (int l = vars.n - 1; l >= 0; --l) {
    const int s = ord[l];
    stride[s] = st;
    const uint64_t radix = (uint64_t)(hi[s] - lo[s] + 1);
    if (st > (UINT64_MAX >> 1) / radix) return false;
    st *= radix;
  }
  P.pairs.reserve(A.leaves.size() * B.leaves.size());
  for (uint32_t i = 0; i < A.leaves.size(); ++i)
    for (uint32_t j = 0; j < B.leaves.size(); ++j) {
      uint64_t k = 0;
      for (int s = 0; s < vars.n; ++s)
        k += (uint64_t)((int64_t)A.leaves[i].e[s] + B.leaves[j].e[s] - lo[s]) * stride[s];
      P.pairs.push_back({k, i, j});
    }
  if (st <= 4 * (uint64_t)P.pairs.size() + 1024) {
    // few keys: counted into place, each key's pairs in their first order
    std::vector<uint32_t> at((size_t)st + 1, 0);
    for (const t_pair& p : P.pairs) ++at[(size_t)p.key + 1];
    for (size_t k = 1; k <= (size_t)st; ++k) at[k] += at[k - 1];
    std::vector<t_pair> sorted(P.pairs.size());
    for (const t_pair& p : P.pairs) sorted[at[(size_t)p.key]++] = p;
    P.pairs.swap(sorted);
  } else {
    std::sort(P.pairs.begin(), P.pairs.end(), [](const t_pair& x, const t_pair& y) {
      return x.key != y.key ? x.key < y.key : x.a != y.a ? x.a < y.a : x.b < y.b;
    });
  }
  for (size_t p = 0; p < P.pairs.size(); ++p)
    if (p == 0 || P.pairs[p].key != P.pairs[p - 1].key) P.cells.push_back((uint32_t)p);
  const int ncells = (int)P.cells.size();
  P.cells.push_back((uint32_t)P.pairs.size());
  P.out.assign((size_t)ncells, coef_zero());
  mpz_init(P.den);
  mpz_mul(P.den, A.den, B.den);
  P.one = mpz_cmp_ui(P.den, 1) == 0;
  P.compact = ctx->getHomog_Compact() != 0;
  bool ok = P.fourier || P.big || pin_tables(P);
  if (ok) {
    if (par && ncells > 1) {
      parallel_loop_for1_largegrain(*ctx, 0, ncells - 1, t_cells_par(*ctx, &P));
    } else {
      for (int c = 0; c < ncells && !P.failed.load() && !t_cctx::haveError(); ++c)
        if (!cell(P, c, ctx)) P.failed.store(true);
    }
  }
  for (HMulTable* t : P.tabs)
    if (t) Htabmulcache_unlock(t);
  mpz_clear(P.den);
  ok = ok && !P.failed.load() && !t_cctx::haveError();
  if (!ok) {
    // the statement fails with the error raised; nothing half-built is kept
    for (coef& c : P.out) annulcoef(&c);
    *out = coef_zero();
    return true;
  }
  const t_builder builder{P, vars, ord, a.flag == BH_POLP};
  *out = builder.build(0, 0, (size_t)ncells);
  ++g_zlk_blocks_leafmul_count;
  return true;
}
