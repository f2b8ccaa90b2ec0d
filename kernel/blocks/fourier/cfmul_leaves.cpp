#include "blocks/fourier/cfmul_leaves.h"
#include <gmp.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>
#include "blocks/core/cf.h"
#include "blocks/core/hadd.h"
#include "blocks/core/hcoef_extract.h"
#include "blocks/core/hcoef_storage.h"
#include "blocks/core/hterme.h"
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "numbers/mp/mp.h"
#include "parallel/zlk_parallel.h"
#include "runtime/objects/objects.h"
#include "series/arith/arith.h"
#include "series/flat/flat.h"
#include "series/recpoly/recpoly.h"

bool g_zlk_cf_leaves_recursive = true;
std::atomic<long> g_zlk_cf_leaves_count{0};
bool g_zlk_cf_leaves_read = true;
std::atomic<long> g_zlk_cf_leaves_read_count{0};

namespace {
using zlk_flat::kMaxVars;
using t_vars = zlk_flat::t_flatvars;
using t_terms = std::vector<std::pair<int, coef>>;
// Past this many pairs of leaves of mixed kinds, the kinds of the result
// leaves are not worked out here: the block product settles them.
constexpr int64_t kMaxKindPairs = int64_t(1) << 20;

struct t_leaf {
  int32_t e[kMaxVars];  // by variable slot
  const coef* c;        // a block, or a number: the term of the angles' degree 0
  int kind;             // of the block's elements, or of the number
  bool number;
};

// One operand: its leaves and their non-zero numbers.
struct t_side {
  std::vector<t_leaf> leaves;
  int64_t numbers = 0;
  bool plain = true;  // every leaf a block of one kind
  bool exact = false, doubles = false;
};

bool finite(const coef& c) { return std::isfinite(coef2type<double>(c)); }

// The non-zero numbers of a block; -1 for a double that is not finite (its
// products by the zeros the block product forms are no zeros).
int64_t nonzero(const Hcoef& b) {
  int64_t n = 0;
  if (b.kind == BH_DBL) {
    const double* v = static_cast<const double*>(b.data);
    for (int i = 0; i < b.count; ++i) {
      if (!std::isfinite(v[i])) return -1;
      n += v[i] != 0;
    }
  } else if (b.kind == BH_INTMP) {
    const __mpz_struct* v = static_cast<const __mpz_struct*>(b.data);
    for (int i = 0; i < b.count; ++i) n += mpz_sgn(&v[i]) != 0;
  } else {
    const __mpq_struct* v = static_cast<const __mpq_struct*>(b.data);
    for (int i = 0; i < b.count; ++i) n += mpq_sgn(&v[i]) != 0;
  }
  return n;
}

// The leaves of c, each a dense Fourier block of GMP integers or fractions,
// or of finite doubles, over the box of the first one met, or such a number;
// false for any other leaf, a variable met twice on a path or too many
// variables.
bool collect(const coef& c, t_vars& vars, int32_t* e, bool* on, t_side& s, const fourvardeg*& box) {
  auto leaf = [&](const coef& x, const int32_t* at) {
    t_leaf l;
    memcpy(l.e, at, sizeof l.e);
    l.c = &x;
    l.number = x.flag == BH_INTMP || x.flag == BH_RATMP || x.flag == BH_DBL;
    if (l.number) {
      if (x.flag == BH_DBL && !finite(x)) return false;
      (x.flag == BH_DBL ? s.doubles : s.exact) = true;
      l.kind = x.flag;
      ++s.numbers;
      s.plain = false;
    } else {
      if (x.flag != BH_FOURIER) return false;
      const fourcoef& f = coef_cf(x);
      if (!f.block || !f.descr ||
          (f.block->kind != BH_INTMP && f.block->kind != BH_RATMP && f.block->kind != BH_DBL) ||
          f.block->compact != eBHTypeCompact_NO || f.block->count != fvd_getsize(f.descr))
        return false;
      if (!box) box = f.descr;
      else if (fvd_cmp(f.descr, box) != 1) return false;
      l.kind = f.block->kind;
      (l.kind == BH_DBL ? s.doubles : s.exact) = true;
      const int64_t n = nonzero(*f.block);
      if (n < 0) return false;
      s.numbers += n;
      if (!s.leaves.empty() && s.leaves.back().kind != l.kind) s.plain = false;
    }
    s.leaves.push_back(l);
    return true;
  };
  return zlk_flat::flat_leaves(c, vars, e, on, leaf);
}

// A node of the terms (none zero), in the recursive normal form: none is
// zero, a lone degree 0 is its coefficient.
coef node(t_variable* v, bool dense, t_terms& terms) {
  if (terms.empty()) return coef_zero();
  if (terms.size() == 1 && terms[0].first == 0) return terms[0].second;
  return zlk_flat::flat_node(v, dense, terms.begin(), terms.end());
}

void release(coef& c);
// The terms of a node not made, when memory is refused (error 436): their
// nodes go, the views are left.
void release_terms(t_terms& terms) {
  for (auto& t : terms) release(t.second);
}

// Element i of a block as a view of it, in the normal form a copy would
// have: a fraction of denominator 1 is its numerator.
coef block_element(const Hcoef* b, int i) {
  // the kinds these products take, read in place: the boxes are mostly zeros
  if (b->kind == BH_DBL) return doublcoef(static_cast<const double*>(b->data)[i]);
  if (b->kind == BH_INTMP) {
    const __mpz_struct& z = static_cast<const __mpz_struct*>(b->data)[i];
    if (mpz_sgn(&z) == 0) return coef_zero();
    return hcoef_borrowed(BH_INTMP, reinterpret_cast<__mpz_struct(*)[1]>(const_cast<__mpz_struct*>(&z)));
  }
  if (b->kind == BH_RATMP) {
    const __mpq_struct& q = static_cast<const __mpq_struct*>(b->data)[i];
    if (mpq_sgn(&q) == 0) return coef_zero();
    if (mpz_cmp_ui(mpq_denref(&q), 1) == 0) {
      auto* num = const_cast<__mpz_struct*>(mpq_numref(&q));
      return hcoef_borrowed(BH_INTMP, reinterpret_cast<__mpz_struct(*)[1]>(num));
    }
  }
  return Hextract(b, i);
}

// The elements of f from position k on, below the index prefix `at`, as a
// recursive polynomial in f's variables whose numbers are views of f's.
coef expand_block(const fourcoef& f, uint32_t k, int64_t at, bool dense) {
  const fourvardeg* d = f.descr;
  const int64_t width = (int64_t)d->upper[k] - d->lower[k] + 1;
  t_terms terms;
  try {
    for (int32_t deg = d->lower[k];; ++deg) {
      const int64_t i = at * width + (deg - d->lower[k]);
      coef x = k + 1 == d->count ? block_element(f.block, (int)i) : expand_block(f, k + 1, i, dense);
      if (!zlk_iszero(x)) terms.push_back({deg, x});
      if (deg == d->upper[k]) break;
    }
    return node(d->var[k], dense, terms);
  } catch (...) {
    release_terms(terms);
    throw;
  }
}

// The leaves of one operand expanded apart, in the order of its walk (on the
// workers for a product that runs on them): a block as its polynomial, a
// number as itself.
struct t_leafexp : t_parallelloop<t_leafexp, int> {
  t_leafexp(t_cctx& c, const t_side* s, bool d, std::vector<coef>* o)
      : t_parallelloop<t_leafexp, int>(c), side(s), dense(d), out(o) {}
  void runcctx(int i, t_cctx&) {
    const t_leaf& l = side->leaves[(size_t)i];
    (*out)[(size_t)i] = l.number ? *l.c : expand_block(coef_cf(*l.c), 0, 0, dense);
  }
  const t_side* side;
  bool dense;
  std::vector<coef>* out;
};

// The nodes of c over its leaves' expansions (from leaves[next] on), in
// their forms, the expansions in the form of the top node.
coef expand_nodes(const coef& c, std::vector<coef>& leaves, size_t& next) {
  if (!zlk_flat::flat_isnode(c)) {
    // taken: an unwinding releases it with the node that holds it
    coef l = leaves[next];
    leaves[next++] = coef_zero();
    return l;
  }
  t_terms terms;
  try {
    zlk_flat::flat_terms(c, [&](int d, const coef& x) {
      coef y = expand_nodes(x, leaves, next);
      if (!zlk_iszero(y)) terms.push_back({d, y});
      return true;
    });
    return node(zlk_flat::flat_var(c), c.flag == BH_POLP, terms);
  } catch (...) {
    release_terms(terms);
    throw;
  }
}

// The operand of leaves s with every block expanded; its numbers are views
// of the operand's (the product only reads them), released by release().
coef expand(t_cctx* ctx, const coef& c, const t_side& s, bool dense, bool par) {
  std::vector<coef> leaves(s.leaves.size(), coef_zero());
  const int n = (int)leaves.size();
  t_leafexp body(*ctx, &s, dense, &leaves);
  try {
    if (par && n > 1) parallel_loop_for1_largegrain(*ctx, 0, n - 1, body);
    else
      for (int i = 0; i < n; ++i) body.runcctx(i, *ctx);
    size_t next = 0;
    return expand_nodes(c, leaves, next);
  } catch (...) {
    for (coef& l : leaves) release(l);
    throw;
  }
}

// An expansion freed: its nodes, not the numbers it views.
void release(coef& c) {
  if (!zlk_flat::flat_isnode(c)) {
    c = coef_zero();
    return;
  }
  zlk_flat::flat_terms(c, [](int, const coef& x) {
    release(const_cast<coef&>(x));
    return true;
  });
  annulcoef(&c);
}

// The kinds of the result leaves, as the block product settles them pair by
// pair: one for all when each operand's leaves are blocks of one kind, else
// by the result leaf's exponents, a leaf that only pairs of numbers reach
// staying a number.
struct t_kinds {
  static constexpr int kNumber = -2;
  int all = 0;
  int nvar = 0;
  int64_t lo[kMaxVars] = {0};
  uint64_t stride[kMaxVars] = {0};
  std::vector<int> by;  // by key: the fold of the pairs' kinds, kNumber when they are all numbers
  static int fold(int k, int a, int b) {
    // a sum of several pairs of the same kinds settles as two do
    const int first = Hgetmultype(k, a, b);
    return first < 0 ? -1 : Hgetmultype(first, a, b);
  }
  uint64_t key(const int32_t* e) const {
    uint64_t k = 0;
    for (int s = 0; s < nvar; ++s) k += (uint64_t)((int64_t)e[s] - lo[s]) * stride[s];
    return k;
  }
  bool make(const t_side& A, const t_side& B, int n) {
    nvar = n;
    if (A.plain && B.plain) {
      all = fold(0, A.leaves[0].kind, B.leaves[0].kind);
      return all > 0;
    }
    all = 0;
    if ((int64_t)A.leaves.size() * (int64_t)B.leaves.size() > kMaxKindPairs) return false;
    uint64_t st = 1;
    for (int s = 0; s < n; ++s) {
      int64_t la = INT32_MAX, ha = INT32_MIN, lb = INT32_MAX, hb = INT32_MIN;
      for (const t_leaf& l : A.leaves) la = std::min<int64_t>(la, l.e[s]), ha = std::max<int64_t>(ha, l.e[s]);
      for (const t_leaf& l : B.leaves) lb = std::min<int64_t>(lb, l.e[s]), hb = std::max<int64_t>(hb, l.e[s]);
      lo[s] = la + lb;
      stride[s] = st;
      st *= (uint64_t)(ha + hb - lo[s] + 1);
      if (st > (uint64_t)kMaxKindPairs) return false;
    }
    by.assign((size_t)st, 0);
    std::vector<char> block((size_t)st, 0);
    int32_t e[kMaxVars];
    for (const t_leaf& x : A.leaves)
      for (const t_leaf& y : B.leaves) {
        for (int s = 0; s < n; ++s) e[s] = x.e[s] + y.e[s];
        const size_t k = (size_t)key(e);
        by[k] = Hgetmultype(by[k], x.kind, y.kind);
        if (by[k] <= 0) return false;
        block[k] |= !(x.number && y.number);
      }
    for (size_t k = 0; k < by.size(); ++k)
      if (by[k] > 0 && !block[k]) by[k] = kNumber;
    return true;
  }
  // The one kind of every result leaf a block reaches (the others stay
  // numbers); 0 when they are of several kinds.
  int one() const {
    if (all > 0) return all;
    int k = 0;
    for (int x : by) {
      if (x == 0 || x == kNumber) continue;
      if (k && x != k) return 0;
      k = x;
    }
    return k;
  }
  // The kind the flat product's leaves start their blocks in: the one kind,
  // else GMP integers where some leaves are integers and the others
  // fractions (a fraction written turns a block); 0 for other mixtures.
  int first() const {
    if (const int k = one()) return k;
    for (int x : by)
      if (x != 0 && x != kNumber && x != BH_INTMP && x != BH_RATMP) return 0;
    return BH_INTMP;
  }
  // the kind of the block of the result leaf at e; kNumber: it stays a
  // number; 0 for exponents no pair reaches (not to happen)
  int of(const int32_t* e) const {
    if (all > 0) return all;
    const uint64_t k = key(e);
    return k < by.size() ? by[(size_t)k] : 0;
  }
};

// x's value into the element e: its limbs moved, or copied when they are
// the own limb of a number cell, which goes with the cell
void take(__mpz_struct* e, __mpz_struct* x) {
  if (zlk_mpz_ownlimb(x)) mpz_set(e, x);
  else mpz_swap(e, x);
}
void take(__mpq_struct* e, __mpq_struct* x) {
  if (zlk_mpz_ownlimb(mpq_numref(x)) || zlk_mpz_ownlimb(mpq_denref(x))) mpq_set(e, x);
  else mpq_swap(e, x);
}
// The number c (no zero) into element pos of f, c left to be dropped; false
// for a number the block's kind cannot take (not to happen).
bool take(fourcoef& f, int pos, const coef& c) {
  if (f.block->kind == BH_RATMP && c.flag == BH_RATMP)
    take(static_cast<__mpq_struct*>(f.block->data) + pos, ratmpof(c));
  else if (f.block->kind == BH_RATMP && c.flag == BH_INTMP)
    take(mpq_numref(static_cast<__mpq_struct*>(f.block->data) + pos), intmpof(c));
  else if (f.block->kind == BH_INTMP && c.flag == BH_INTMP)
    take(static_cast<__mpz_struct*>(f.block->data) + pos, intmpof(c));
  else if (f.block->kind == BH_DBL && c.flag == BH_DBL)
    static_cast<double*>(f.block->data)[pos] = coef2type<double>(c);
  else
    return false;
  return true;
}

// The product back in blocks: every part of r in the box's variables (or a
// number) placed into a block over the box of the kind its result leaf has,
// the terms outside the box dropped, its numbers set straight into the
// blocks' elements (moved, but for a number whose limb lies in its cell,
// which is copied). The result leaves are found first, their blocks
// made apart (on the workers for a product that ran on them), the nodes
// rebuilt last.
struct t_back {
  struct t_part {
    coef* c;
    int32_t e[kMaxVars];
  };
  const t_vars& vars;
  const fourvardeg* box;
  const t_kinds& kinds;
  int32_t e[kMaxVars] = {0};
  std::vector<t_part> parts;
  std::vector<coef> out;
  bool ok = true;
  std::atomic<bool> failed{false};

  static bool outer(const coef& c, const fourvardeg* box) {
    return zlk_flat::flat_isnode(c) && fvd_position(box, zlk_flat::flat_var(c)) < 0;
  }
  void gather(coef& c) {
    if (!outer(c, box)) {
      t_part p;
      p.c = &c;
      memcpy(p.e, e, sizeof p.e);
      parts.push_back(p);
      return;
    }
    const int slot = vars.find(zlk_flat::flat_var(c));
    if (slot < 0) {
      ok = false;
      return;
    }
    zlk_flat::flat_terms(c, [&](int d, const coef& x) {
      e[slot] = d;
      gather(const_cast<coef&>(x));
      return ok;
    });
    e[slot] = 0;
  }
  coef rebuild(const coef& c, size_t& next) {
    if (!outer(c, box)) {
      // taken: an unwinding releases it with the node that holds it
      coef l = out[next];
      out[next++] = coef_zero();
      return l;
    }
    t_terms terms;
    try {
      zlk_flat::flat_terms(c, [&](int d, const coef& x) {
        coef y = rebuild(x, next);
        if (!zlk_iszero(y)) terms.push_back({d, y});
        return true;
      });
      return node(zlk_flat::flat_var(c), c.flag == BH_POLP, terms);
    } catch (...) {
      for (auto& t : terms) annulcoef(&t.second);
      throw;
    }
  }

  // c's numbers into f from box position k on, `at` the exponents in the
  // box's variables; how many were placed, -1 for a number the block's kind
  // cannot take (not to happen)
  int64_t place(const coef& c, fourcoef& f, uint32_t k, int32_t* at) const {
    if (zlk_flat::flat_isnode(c)) {
      const int i = fvd_position(box, zlk_flat::flat_var(c));
      if (i < (int)k) return -1;
      // the variables passed over have exponent 0
      for (int v = (int)k; v < i; ++v) {
        at[v] = 0;
        if (box->lower[v] > 0 || box->upper[v] < 0) return 0;
      }
      int64_t n = 0;
      zlk_flat::flat_terms(c, [&](int d, const coef& x) {
        if (d < box->lower[i] || d > box->upper[i]) return true;
        at[i] = d;
        const int64_t m = place(x, f, (uint32_t)i + 1, at);
        n = m < 0 ? -1 : n + m;
        return n >= 0;
      });
      return n;
    }
    for (uint32_t v = k; v < box->count; ++v) {
      at[v] = 0;
      if (box->lower[v] > 0 || box->upper[v] < 0) return 0;
    }
    // r is dropped afterwards: its numbers are moved, not copied
    return take(f, fvd_indice(box, at), c) ? 1 : -1;
  }
  // The result leaves of r written as blocks by the flat product given the
  // form the block product gives them: those that only pairs of numbers
  // reach, the numbers at the angles' degree 0; the others, blocks of their
  // kind. false after a run-time error.
  bool settle(coef& r) {
    gather(r);
    int32_t zero[kMaxVars] = {0};
    for (const t_part& p : parts) {
      if (p.c->flag != BH_FOURIER) continue;
      fourcoef& f = coef_cf(*p.c);
      const int want = kinds.of(p.e);
      if (want == t_kinds::kNumber) {
        coef n = copycoef(block_element(f.block, fvd_indice(box, zero)));
        annulcoef(p.c);
        *p.c = n;
      } else if (want <= 0 || (want != f.block->kind && !changtype_coef(f.block, want))) {
        return false;
      }
    }
    parts.clear();
    return ok;
  }
  // The block of part i; false after a run-time error.
  bool make(size_t i) {
    const t_part& p = parts[i];
    const int kind = kinds.of(p.e);
    if (kind == t_kinds::kNumber && !zlk_flat::flat_isnode(*p.c)) {
      out[i] = copycoef(*p.c);
      return true;
    }
    if (kind <= 0) return false;
    fourcoef f = cf_cree_init(kind, fvd_copy(box));
    if (!f.block) return false;
    int32_t at[kMaxVars] = {0};
    std::vector<int32_t> big;
    int32_t* pat = at;
    if (box->count > (uint32_t)kMaxVars) big.assign(box->count, 0), pat = big.data();
    int64_t n;
    try {
      n = place(*p.c, f, 0, pat);
    } catch (...) {
      cf_delete(f);
      throw;
    }
    if (n <= 0) {
      // nothing inside the box: the leaf vanishes
      cf_delete(f);
      return n == 0;
    }
    // the numbers of r are never zero
    out[i] = cf_coef(f);
    return true;
  }
};

struct t_back_par : t_parallelloop<t_back_par, int> {
  t_back_par(t_cctx& c, t_back* b) : t_parallelloop<t_back_par, int>(c), m_back(b) {}
  void runcctx(int i, t_cctx&) {
    if (m_back->failed.load(std::memory_order_relaxed)) return;
    if (!m_back->make((size_t)i)) m_back->failed.store(true);
  }
  t_back* m_back;
};

struct t_free_par : t_parallelloop<t_free_par, int> {
  t_free_par(t_cctx& c, t_back* b) : t_parallelloop<t_free_par, int>(c), m_back(b) {}
  void runcctx(int i, t_cctx&) { annulcoef(m_back->parts[(size_t)i].c); }
  t_back* m_back;
};

// r back in blocks into *out; false after a run-time error (nothing kept).
bool blocks_of(t_cctx* ctx, coef& r, t_back& B, bool par, coef* out) {
  B.gather(r);
  if (!B.ok) return false;
  B.out.assign(B.parts.size(), coef_zero());
  const int n = (int)B.parts.size();
  try {
    if (par && n > 1) {
      parallel_loop_for1_largegrain(*ctx, 0, n - 1, t_back_par(*ctx, &B));
    } else {
      for (size_t i = 0; i < B.parts.size() && !B.failed.load(); ++i)
        if (!B.make(i)) B.failed.store(true);
    }
    if (!B.failed.load()) {
      size_t next = 0;
      *out = B.rebuild(r, next);
    }
  } catch (...) {
    // memory refused (error 436): the blocks made and not taken go; r is the caller's
    for (coef& c : B.out) annulcoef(&c);
    throw;
  }
  if (B.failed.load()) {
    for (coef& c : B.out) annulcoef(&c);
    return false;
  }
  // r's parts freed on the workers too; its outer nodes are left to the caller
  if (par && n > 1) parallel_loop_for1_largegrain(*ctx, 0, n - 1, t_free_par(*ctx, &B));
  return true;
}

// The blocks of an operand read where they are by the flat products, as
// polynomials in the box's variables: their non-zero elements in the order of
// their indices, the lexicographic order of their exponents (the box's
// variables being in the context's order).
class t_cfreader final : public zlk_flat::t_flatreader {
 public:
  explicit t_cfreader(const fourvardeg* box) : m_box(box) {}
  bool reads(const coef& c) const override {
    if (c.flag != BH_FOURIER) return false;
    const fourcoef& f = coef_cf(c);
    return f.block && f.descr && fvd_cmp(f.descr, m_box) == 1 && f.block->compact == eBHTypeCompact_NO &&
           f.block->count == fvd_getsize(f.descr);
  }
  int nvar() const override { return (int)m_box->count; }
  t_variable* var(int i) const override { return m_box->var[i]; }
  bool terms(const coef& c, std::vector<int32_t>& e, std::vector<const __mpz_struct*>& num,
             std::vector<const __mpz_struct*>& den) const override {
    const Hcoef& b = *coef_cf(c).block;
    if (b.kind == BH_INTMP) {
      const __mpz_struct* v = static_cast<const __mpz_struct*>(b.data);
      walk(e, b.count, [&](int i) {
        if (mpz_sgn(&v[i]) == 0) return false;
        num.push_back(&v[i]);
        den.push_back(nullptr);
        return true;
      });
      return true;
    }
    if (b.kind != BH_RATMP) return false;
    const __mpq_struct* v = static_cast<const __mpq_struct*>(b.data);
    walk(e, b.count, [&](int i) {
      if (mpq_sgn(&v[i]) == 0) return false;
      num.push_back(mpq_numref(&v[i]));
      den.push_back(mpz_cmp_ui(mpq_denref(&v[i]), 1) == 0 ? nullptr : mpq_denref(&v[i]));
      return true;
    });
    return true;
  }
  bool reals(const coef& c, std::vector<int32_t>& e, std::vector<double>& out) const override {
    const Hcoef& b = *coef_cf(c).block;
    if (b.kind != BH_DBL) return false;
    const double* v = static_cast<const double*>(b.data);
    walk(e, b.count, [&](int i) {
      if (v[i] == 0.0) return false;
      out.push_back(v[i]);
      return true;
    });
    return true;
  }

 private:
  // keep(i) for every element in index order; the exponents of those it
  // keeps appended to e, worked out from the index: most elements are
  // zeros, passed over by the test alone
  template <class F>
  void walk(std::vector<int32_t>& e, int count, F&& keep) const {
    const int n = (int)m_box->count;
    int32_t width[kMaxVars];
    for (int v = 0; v < n; ++v) width[v] = m_box->upper[v] - m_box->lower[v] + 1;
    for (int i = 0; i < count; ++i) {
      if (!keep(i)) continue;
      const size_t at = e.size();
      e.resize(at + (size_t)n);
      int32_t rest = i;
      for (int v = n - 1; v >= 0; --v) {
        e[at + (size_t)v] = m_box->lower[v] + rest % width[v];
        rest /= width[v];
      }
    }
  }
  const fourvardeg* m_box;
};

// A result leaf written by the flat products straight into the elements of
// one block over the box, of the kind the block product gives it; the terms
// outside the box go to a record of its own and are dropped.
class t_cfleaf final : public zlk_flat::t_flatleaf {
 public:
  t_cfleaf(const fourvardeg* box, int kind, t_variable* const* inner, int ni) : m_box(box), m_kind(kind), m_ni(ni) {
    for (int j = 0; j < ni; ++j) m_coord[j] = fvd_position(box, inner[j]);
    mpz_init(m_z);
    mpq_init(m_q);
  }
  ~t_cfleaf() override {
    annulcoef(&m_num);
    cf_delete(m_f);
    mpz_clear(m_z);
    mpq_clear(m_q);
  }
  coef& slot(const int32_t* e) override {
    put();
    m_pos = position(e);
    m_has = true;
    return m_num;
  }
  __mpz_struct* integer(const int32_t* e) override {
    put();
    const int pos = position(e);
    if (pos >= 0 && made()) {
      if (m_f.block->kind == BH_INTMP) return &static_cast<__mpz_struct*>(m_f.block->data)[pos];
      if (m_f.block->kind == BH_RATMP) return mpq_numref(&static_cast<__mpq_struct*>(m_f.block->data)[pos]);
      m_failed = true;
    }
    return m_z;
  }
  // A block of GMP integers turns into one of fractions, as a fraction
  // added to it would turn it.
  __mpq_struct* fraction(const int32_t* e) override {
    put();
    const int pos = position(e);
    if (pos >= 0 && made()) {
      if (m_f.block->kind == BH_INTMP && !changtype_coef(m_f.block, BH_RATMP)) m_failed = true;
      if (m_f.block->kind == BH_RATMP) return &static_cast<__mpq_struct*>(m_f.block->data)[pos];
      m_failed = true;
    }
    return m_q;
  }
  double* real(const int32_t* e) override {
    put();
    const int pos = position(e);
    if (pos >= 0 && made()) {
      if (m_kind == BH_DBL) return &static_cast<double*>(m_f.block->data)[pos];
      m_failed = true;
    }
    m_d = 0.0;
    return &m_d;
  }
  coef finish() override {
    put();
    fourcoef f = m_f;
    m_f = {nullptr, nullptr};
    if (m_failed || zlk_errorflag()) {
      cf_delete(f);
      if (m_failed && !zlk_errorflag()) zlk_runerror(473, "cf_leaves_mul");
      m_failed = false;
      return coef_zero();
    }
    // a leaf whose terms fell outside the box or cancelled vanishes
    return f.block ? cf_value(f) : coef_zero();
  }

 private:
  // The element of the inner exponents e, -1 outside the box.
  int position(const int32_t* e) const {
    int32_t at[kMaxVars] = {0};
    for (int j = 0; j < m_ni; ++j) at[m_coord[j]] = e[j];
    for (uint32_t v = 0; v < m_box->count; ++v)
      if (at[v] < m_box->lower[v] || at[v] > m_box->upper[v]) return -1;
    return fvd_indice(m_box, at);
  }
  // The leaf's block, made at its first term inside the box.
  bool made() {
    if (m_f.block) return true;
    if (m_failed) return false;
    m_f = cf_cree_init(m_kind, fvd_copy(m_box));
    m_failed = !m_f.block;
    return !m_failed;
  }
  // The number written for the last slot into its element, or dropped.
  void put() {
    if (!m_has) return;
    m_has = false;
    if (m_pos >= 0 && !zlk_iszero(m_num) && made()) {
      // a fraction turns a block of integers, as in fraction()
      if (m_num.flag == BH_RATMP && m_f.block->kind == BH_INTMP && !changtype_coef(m_f.block, BH_RATMP))
        m_failed = true;
      if (!m_failed && !take(m_f, m_pos, m_num)) m_failed = true;
    }
    annulcoef(&m_num);
  }
  const fourvardeg* m_box;
  int m_kind, m_ni;
  int m_coord[kMaxVars];
  fourcoef m_f{nullptr, nullptr};
  coef m_num = coef_zero();
  int m_pos = -1;
  bool m_has = false, m_failed = false;
  mpz_t m_z;
  mpq_t m_q;
  double m_d = 0.0;
};

class t_cfleaves final : public zlk_flat::t_flatleaves {
 public:
  t_cfleaves(const fourvardeg* box, int kind) : m_box(box), m_kind(kind) {}
  bool takes(const t_variable* v) const override { return fvd_position(m_box, v) >= 0; }
  std::unique_ptr<zlk_flat::t_flatleaf> open(t_variable* const* v, int n) const override {
    return std::make_unique<t_cfleaf>(m_box, m_kind, v, n);
  }

 private:
  const fourvardeg* m_box;
  int m_kind;
};

}  // namespace

bool cf_leaves_recursive_pays(int64_t na, int64_t nb, int64_t box, int64_t ta, int64_t tb) {
  // the block product skips the zero elements of one operand at best
  const double blocks = (double)std::min(ta * nb, na * tb) * (double)box;
  return 2.0 * (double)ta * (double)tb < blocks;
}

bool cf_leaves_mul(t_cctx* ctx, coef* out, const coef& a, const coef& b, bool par) {
  if (!g_zlk_cf_leaves_recursive) return false;
  t_side A, B;
  t_vars vars;
  int32_t e[kMaxVars] = {0};
  bool on[kMaxVars] = {false};
  const fourvardeg* box = nullptr;
  if (!collect(a, vars, e, on, A, box) || !collect(b, vars, e, on, B, box) || !box) return false;
  // doubles alone: their products round as the recursive product rounds
  // them, the values it gives; the cleaning of small ones left to the block
  // product
  const bool doubles = A.doubles || B.doubles;
  if (doubles && (A.exact || B.exact || ctx->getCleanflag())) return false;
  // the box's variables inside every other one, in the context's order: the
  // expansion is then a recursive polynomial
  for (int s = 0; s < vars.n; ++s)
    if (fvd_position(box, vars.v[s]) >= 0 || polynome_cmpvar(ctx, vars.v[s], box->var[0]) >= 0) return false;
  for (uint32_t k = 0; k < box->count; ++k) {
    if (k && polynome_cmpvar(ctx, box->var[k - 1], box->var[k]) >= 0) return false;
    // a number leaf is the angles' degree 0: inside the box
    if ((!A.plain || !B.plain) && (box->lower[k] > 0 || box->upper[k] < 0)) return false;
  }
  if (!cf_leaves_recursive_pays((int64_t)A.leaves.size(), (int64_t)B.leaves.size(), fvd_getsize64(box), A.numbers,
                                B.numbers))
    return false;
  t_kinds kinds;
  if (!kinds.make(A, B, vars.n)) return false;
  // series of blocks of one kind each: the flat product reads the blocks
  // where they are and writes its sums into the result's blocks
  const int kind = kinds.first();
  if (g_zlk_cf_leaves_read && kind > 0 && zlk_flat::flat_isnode(a) && zlk_flat::flat_isnode(b) &&
      box->count <= (uint32_t)kMaxVars) {
    const t_cfreader reader(box);
    const t_cfleaves leaves(box, kind);
    coef r = coef_zero();
    bool made;
    if (doubles) {
      made = zlk_polymul_flat_dbl(ctx, &r, a, b, par, nullptr, &leaves, &reader);
    } else {
      // a target over the same box, freed before the product, leaves its
      // arrays to the result's blocks, each made zeros where it is filled
      const t_hcoef_zeros zeros(fvd_getsize(box));
      made = zlk_polymul_flat_exact(ctx, &r, a, b, par, nullptr, &leaves, &reader);
    }
    if (made && !zlk_errorflag() && kinds.all <= 0) {
      t_back back{vars, box, kinds};
      bool settled;
      try {
        settled = back.settle(r);
      } catch (...) {
        annulcoef(&r);
        throw;
      }
      if (!settled && !zlk_errorflag()) zlk_runerror(473, "cf_leaves_mul");
    }
    if (zlk_errorflag()) {
      // the statement fails with the error raised; nothing half-built is kept
      annulcoef(&r);
      *out = coef_zero();
      return true;
    }
    if (made) {
      *out = r;
      ++g_zlk_cf_leaves_count;
      ++g_zlk_cf_leaves_read_count;
      return true;
    }
  }
  // a lone block expands in the context's representation
  const bool dense = zlk_flat::flat_isnode(a) ? a.flag == BH_POLP : mode_getcoefflag(ctx) == BH_POLP;
  const bool square = &a == &b;
  // the expansions and the blocks of the result on the workers by the rule
  // of the product's jobs: below it, waking them costs more than they save
  const bool jobs = par && (double)A.numbers * (double)B.numbers > (double)g_zlk_polymul_parpairs;
  coef x = expand(ctx, a, A, dense, jobs);
  coef y = coef_zero(), r;
  try {
    y = square ? x : expand(ctx, b, B, dense, jobs);
    r = zlk_mulcoef(ctx, x, 1, y, 1, {false, false, par ? 1 : 0});
  } catch (...) {
    // memory refused (error 436): the expansions' nodes go, as below
    release(x);
    if (!square) release(y);
    throw;
  }
  release(x);
  if (!square) release(y);
  if (t_cctx::haveError()) {
    // the statement fails with the error raised; nothing half-built is kept
    annulcoef(&r);
    *out = coef_zero();
    return true;
  }
  t_back back{vars, box, kinds};
  bool built;
  try {
    built = blocks_of(ctx, r, back, jobs, out);
  } catch (...) {
    annulcoef(&r);
    throw;
  }
  annulcoef(&r);
  if (!built) {
    *out = coef_zero();
    if (!t_cctx::haveError()) zlk_runerror(473, "cf_leaves_mul");
    return true;
  }
  ++g_zlk_cf_leaves_count;
  return true;
}
