// The frame that the flattened products share, whatever their numbers are:
// the variables and the placement of the exponents (a Kronecker box index for
// the inner variables, the leading ones as a chunk key), the walk of the
// operands' terms in either recursive form (sparse lists or dense arrays), the
// flattened operands, the pairing of their blocks into jobs per degree of the
// main variable, and the rebuilding of the recursive result, in the form of
// the operands, from the sums. Only the numbers and their accumulation differ:
// they stay with each product.
#pragma once
#include <gmp.h>
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>
#include "coef/coefutil.h"
#include "numbers/machine/machine.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"
#include "series/recpoly/polplein.h"
#include "series/arith/polyarith.h"
#include "series/recpoly/polytask.h"
#include "series/recpoly/exponents.h"

// Under a truncation a term meets the entries of a block of the other operand
// up to a bound, read from the block's counts by degree: at most this many
// counts an entry of that operand (2), a search of the degrees beyond (tests
// set 0 to search).
extern uint64_t g_zlk_polymul_cuttable;
// Whether the last truncated flat product of doubles that cut anything left
// out pairs of entries past a budget (diagnostics for tests).
extern bool g_zlk_polymul_flatdbl_pruned;
// Whether it took the whole product's plan, its budgets leaving out too few
// pairs to prune any (diagnostics for tests).
extern bool g_zlk_polymul_flatdbl_whole;

namespace zlk_flat {

constexpr int kMaxVars = 16;

// ---- the operands' nodes, sparse or dense ----

inline bool flat_isnode(const coef& c) { return c.flag == BH_POLY || c.flag == BH_POLP; }
inline t_variable* flat_var(const coef& c) { return c.flag == BH_POLY ? coef2poly(c).getvar() : coef2polp(c).var; }
// f(degree, coefficient) for every non-zero term of a node, degrees ascending,
// until f answers false; the answer is f's last.
template <class F>
inline bool flat_terms(const coef& c, F&& f) {
  if (c.flag == BH_POLY) {
    for (const terme* t = coef2poly(c).getrootterm(); t; t = t->next)
      if (!f(t->deg, t->c)) return false;
    return true;
  }
  const polplein& p = coef2polp(c);
  for (int d : zlk_degrees(p.degreemin, p.degreemax)) {
    const coef& x = *p.getcoef(d);
    if (!zlk_iszero(x) && !f(d, x)) return false;
  }
  return true;
}
// The least degree of a node in normal form.
inline int flat_lowdeg(const coef& c) {
  return c.flag == BH_POLY ? coef2poly(c).getrootterm()->deg : coef2polp(c).degreemin;
}

// A node of terms (degree, coefficient) given in increasing degrees, at least
// one, of which none is zero and which are not a lone degree 0: a sparse list,
// or a dense array with zero cells in the gaps.
// The n terms as a sparse list; a node refused (error 436) releases the nodes
// made, the numbers staying the caller's. Out of line: the hot loops that
// make dense nodes keep no unwinding of their own.
terme* flat_list(const std::pair<int, coef>* t, size_t n);

template <class It>
inline coef flat_node(t_variable* v, bool dense, It first, It last) {
  coef r;
  if (dense) {
    const int lo = first->first, hi = (last - 1)->first;
    polplein_allocate(&r, lo, hi, v);
    polplein& p = coef2polp(r);
    for (It t = first; t != last; ++t) *p.getcoef(t->first) = t->second;
    return r;
  }
  terme* head = flat_list(&*first, (size_t)(last - first));
  polynome_set(r, v);
  coef2poly(r).setrootterm(head);
  coef2poly(r).setdegreemax((last - 1)->first);
  return r;
}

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

// The leaves of c with the exponents of the path to each, by variable slot
// (vars gives the slots, in discovery order): leaf(c, e) takes each leaf and
// says whether the walk goes on. False for a refused leaf, a variable met
// twice on one path or too many variables. e and on hold kMaxVars entries,
// zero and false on entry, and are so again on return.
template <class F>
bool flat_leaves(const coef& c, t_flatvars& vars, int32_t* e, bool* on, F& leaf) {
  if (!flat_isnode(c)) return leaf(c, e);
  t_variable* v = flat_var(c);
  int s = vars.find(v);
  if (s < 0) {
    if (vars.n == kMaxVars) return false;
    s = vars.n++;
    vars.v[s] = v;
  }
  if (on[s]) return false;
  on[s] = true;
  const bool ok = flat_terms(c, [&](int d, const coef& x) {
    e[s] = d;
    return flat_leaves(x, vars, e, on, leaf);
  });
  e[s] = 0;
  on[s] = false;
  return ok;
}

// First walk of one operand: its variables and the greatest and least degree
// of each (the least one at most 0: an inner variable's negative degrees, as
// a Laurent series or an angle's exponential has, shift its box indices);
// number(c) takes each number and says whether the kernel can use it. False
// for a refused number or too many variables.
template <class F>
bool flat_scan(const coef& c, bool top, t_flatvars& vars, int* maxd, int* mind, F& number) {
  if (!flat_isnode(c)) return number(c);
  int r = vars.find(flat_var(c));
  if (!top && r == 0) return false;
  if (r < 0) {
    if (vars.n == kMaxVars) return false;
    r = vars.n++;
    vars.v[r] = flat_var(c);
  }
  return flat_terms(c, [&](int deg, const coef& x) {
    if (!top) mind[r] = std::min(mind[r], deg);
    maxd[r] = std::max(maxd[r], deg);
    return flat_scan(x, false, vars, maxd, mind, number);
  });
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

// The layout of a product of operands of greatest degrees maxa, maxb and
// least degrees mina, minb per variable (least main degrees da, db), with a
// box of at most boxlimit sums. False when the variables are not in context
// order below the main one or the exponents do not fit the indices.
// cut: a truncation the product is made under. The leading box variables of
// a group that it cuts go to the chunk key while the box keeps
// g_zlk_polymul_cutbox sums: the pairs of blocks past a budget are then left out whole, and the
// workers' parts are cut at their degrees.
inline bool flat_layout(t_cctx* ctx, const t_flatvars& vars, const int* maxa, const int* maxb, const int* mina,
                        const int* minb, int da, int db, uint64_t boxlimit, t_layout& L,
                        const t_zlk_flatcut* cut = nullptr) {
  L.nv = vars.n;
  int byorder[kMaxVars];
  for (int i = 0; i < vars.n; ++i) byorder[i] = i;
  for (int i = 2; i < vars.n; ++i)  // insertion sort of the inner variables
    for (int j = i; j > 1 && polynome_cmpvar(ctx, vars.v[byorder[j]], vars.v[byorder[j - 1]]) < 0; --j)
      std::swap(byorder[j], byorder[j - 1]);
  if (polynome_cmpvar(ctx, vars.v[0], vars.v[byorder[1]]) >= 0) return false;
  for (int i = 0; i < vars.n; ++i) L.rank[byorder[i]] = i;
  for (int l = 0; l < L.nv; ++l) {
    const int s = byorder[l];
    const int64_t r = l ? ((int64_t)maxa[s] - mina[s]) + ((int64_t)maxb[s] - minb[s]) + 1
                        : (int64_t)(maxa[0] - da) + (maxb[0] - db) + 1;
    if (r > (int64_t)UINT32_MAX) return false;
    L.radix[l] = (uint32_t)r;
  }
  // the box: the trailing variables whose radices multiply to at most the limit
  L.box = 1;
  L.c = L.nv;
  while (L.c > 1 && L.box * L.radix[L.c - 1] <= boxlimit) L.box *= L.radix[--L.c];
  if (L.c == L.nv) return false;
  if (cut && cut->ng) {
    // the groups the truncation cuts: their budgets below the product's
    // greatest degrees
    int64_t most[t_zlk_flatcut::kMaxGroups] = {0};
    auto group = [&](int l) { return (*cut->flags)[vars.v[byorder[l]]->getcctxindex()]; };
    for (int l = 0; l < L.nv; ++l)
      if (const int g = group(l); g >= 0) most[g] += (int64_t)maxa[byorder[l]] + maxb[byorder[l]];
    for (int g = group(L.c); L.c < L.nv - 1 && g >= 0 && cut->budget[g] < most[g] &&
                             L.box / L.radix[L.c] >= g_zlk_polymul_cutbox;
         g = group(L.c))
      L.box /= L.radix[L.c++];
  }
  uint64_t stride = 1;
  for (int l = L.nv - 1; l >= L.c; --l) L.bstride[l] = (uint32_t)stride, stride *= L.radix[l];
  stride = 1;
  for (int l = L.c - 1; l >= 0; --l) {
    L.cstride[l] = stride;
    if (stride > (UINT64_MAX >> 2) / L.radix[l]) return false;
    stride *= L.radix[l];
  }
  return true;
}

// One operand flattened: blocks of entries sharing a chunk key.
template <class V>
struct t_flatpoly {
  std::vector<uint64_t> key;    // per block: chunk key
  std::vector<uint32_t> start;  // per block: first entry; one more at the end
  std::vector<uint32_t> lo, hi;  // per block: least and greatest box index
  std::vector<uint32_t> idx;    // per entry: box index
  std::vector<V> val;
  int off;  // least degree of the main variable
  int low[kMaxVars] = {0};  // per place in the context order below the main one: the least degree, at most 0

  // The least degrees mind (by discovery slot) placed by the layout.
  void setlow(const t_layout& L, const int* mind) {
    for (int i = 1; i < L.nv; ++i) low[L.rank[i]] = mind[i];
  }
  // The next entry, of exponents e, in lexicographic order of the context.
  void push(const t_layout& L, const int* e, V v) {
    uint64_t k = 0;
    uint32_t box = 0;
    for (int l = 0; l < L.c; ++l) k += (uint64_t)((int64_t)e[l] - (l ? low[l] : off)) * L.cstride[l];
    for (int l = L.c; l < L.nv; ++l) box += (uint32_t)(e[l] - low[l]) * L.bstride[l];
    if (key.empty() || key.back() != k) {
      key.push_back(k);
      start.push_back((uint32_t)idx.size());
      lo.push_back(box);
      hi.push_back(box);
    } else {
      lo.back() = std::min(lo.back(), box);
      hi.back() = std::max(hi.back(), box);
    }
    idx.push_back(box);
    val.push_back(v);
  }
};

// One pair of blocks and the output chunk key it adds to.
struct t_blockpair {
  uint64_t key;
  uint32_t bp, bq;
};

inline coef flat_leafcoef(double v) { return doublcoef(v); }
inline coef flat_leafcoef(const coef& c) { return c; }

// Leaves made by the product's caller: the numbers over the innermost
// variables of the context order are handed to a maker of the caller's own
// leaves (blocks), which gives one leaf per run of the other variables' exponents;
// the tree above the leaves is built as usual.
class t_flatleaf {
 public:
  virtual ~t_flatleaf() = default;
  // The number of the next entry, of exponents e of the inner variables (in
  // the order open() gave them), for the caller to write before the next call.
  virtual coef& slot(const int32_t* e) = 0;
  // The same as a live zero record of the leaf's own, which the caller sets
  // before the next call: a GMP integer (the numerator of a fraction of 1
  // where the leaf holds fractions there), or a GMP fraction, in canonical
  // form, of a denominator above 1. No number is made on the way.
  virtual __mpz_struct* integer(const int32_t* e) = 0;
  virtual __mpq_struct* fraction(const int32_t* e) = 0;
  // The same for a double, a zero the caller sets.
  virtual double* real(const int32_t* e) = 0;
  // The leaf of the entries since the last finish; zero when they are none
  // (or after an error, raised).
  virtual coef finish() = 0;
};
class t_flatleaves {
 public:
  virtual ~t_flatleaves() = default;
  // Whether v is a variable of the leaves.
  virtual bool takes(const t_variable* v) const = 0;
  // The maker of the leaves of one part of the product, over the inner
  // variables v[0 .. n), in context order.
  virtual std::unique_ptr<t_flatleaf> open(t_variable* const* v, int n) const = 0;
};

// Leaves of another form that the flat products read where they are,
// as polynomials over their own variables, without expanding them first.
class t_flatreader {
 public:
  virtual ~t_flatreader() = default;
  // Whether the leaf c (no node) is one of them.
  virtual bool reads(const coef& c) const = 0;
  // Their variables.
  virtual int nvar() const = 0;
  virtual t_variable* var(int i) const = 0;
  // The non-zero numbers of leaf c appended: nvar() exponents each to e (by
  // var(i)), the numerator to num and the denominator to den (null for an
  // integer), in ascending lexicographic order of the exponents with the
  // variables in the context's order; they stay c's. false for a number that
  // is no GMP integer or fraction.
  virtual bool terms(const coef& c, std::vector<int32_t>& e, std::vector<const __mpz_struct*>& num,
                     std::vector<const __mpz_struct*>& den) const = 0;
  // The same for leaves of doubles (the double products), the doubles to v;
  // false for a number that is no double.
  virtual bool reals(const coef& c, std::vector<int32_t>& e, std::vector<double>& v) const = 0;
};

// What the flat products keep of the leaves a reader reads in an operand, in
// the order of the walks: their exponents (the reader's variables each) and
// where each leaf's entries start; the numbers are the product's own.
struct t_flatreadleaves {
  const t_flatreader* reader = nullptr;
  std::vector<int32_t> e;
  std::vector<size_t> start;
  size_t next = 0;  // the next leaf the flattening meets
  bool reads(const coef& c) const { return reader && reader->reads(c); }
  // The next leaf the flattening meets, of count entries in all: the ranks
  // (by lrank) of its variables, which must come below the tree's (parent),
  // and its entries [k0, k1). False when they do not or no leaf is left.
  bool take(const t_flatvars& vars, const int* lrank, int parent, size_t count, int* rank, size_t& k0,
            size_t& k1) {
    for (int i = 0; i < reader->nvar(); ++i) {
      rank[i] = lrank[vars.find(reader->var(i))];
      if (rank[i] <= parent) return false;
    }
    if (next >= start.size()) return false;
    k0 = start[next], k1 = next + 1 < start.size() ? start[next + 1] : count;
    ++next;
    return true;
  }
};

// The slots among vars of the reader's variables, those not met yet taking
// new ones; false when one is the main variable (slot 0) or when they pass
// kMaxVars.
inline bool flat_readerslots(const t_flatreader& r, t_flatvars& vars, int* slot) {
  for (int i = 0; i < r.nvar(); ++i) {
    t_variable* x = r.var(i);
    int s = vars.find(x);
    if (s == 0) return false;
    if (s < 0) {
      if (vars.n == kMaxVars) return false;
      s = vars.n++;
      vars.v[s] = x;
    }
    slot[i] = s;
  }
  return true;
}

// The degrees e of one entry of a reader's leaf (by its variables' slots)
// taken into the bounds of the slots.
inline void flat_readerbounds(const int32_t* e, int nv, const int* slot, int* mind, int* maxd) {
  for (int i = 0; i < nv; ++i) {
    mind[slot[i]] = std::min(mind[slot[i]], (int)e[i]);
    maxd[slot[i]] = std::max(maxd[slot[i]], (int)e[i]);
  }
}

// Builds the recursive coefficient of entries given in lexicographic order of
// their exponents (variables 1 .. nv-1; variable 0 is the caller's), one entry
// at a time, as sparse lists or dense arrays: level l holds the finished terms
// of the current run of the earlier variables. A level whose only term has
// degree 0 is no level: its coefficient stands for it, as the normal form asks.
// Sparse levels take each entry's number in the term node it stays in, and
// each finished level's header in the node of its term one level up, so that
// no number or header is copied on its way (slot() lets the caller write it).
template <class Leaf>
class t_termbuilder {
 public:
  // part: the entries are one part of their coefficient, cut where the
  // degree of variable 1 changes; finish_part gives its terms in variable 1.
  // leaves: the levels of the variables it takes are its leaves' (order
  // already filled).
  t_termbuilder(const t_flatvars& vars, const int* order, int nv, bool dense = false, bool part = false,
                const t_flatleaves* leaves = nullptr)
      : m_vars(vars), m_order(order), m_nv(outer(vars, order, nv, leaves)), m_dense(dense), m_part(part),
        m_nodes(!dense && m_nv >= 2) {
    if (leaves && m_nv < nv) {
      t_variable* inner[kMaxVars];
      for (int j = m_nv; j < nv; ++j) inner[j - m_nv] = vars.v[order[j]];
      m_maker = leaves->open(inner, nv - m_nv);
    }
  }
  // The levels above the leaves' variables.
  static int outer(const t_flatvars& vars, const int* order, int nv, const t_flatleaves* leaves) {
    if (!leaves) return nv;
    for (int j = 1; j < nv; ++j)
      if (leaves->takes(vars.v[order[j]])) return j;
    return nv;
  }
  // The nodes taken ahead and not used go back; so do, when memory ran out
  // while the result was built, its sparse levels and pending node.
  ~t_termbuilder() {
    // (in one call: each unit of a product leaves half a batch on average)
    if (m_nextnode < m_nodecount)
      zlk_termnode_free_chain(zlk_slabchain(m_nodecache + m_nextnode, (size_t)(m_nodecount - m_nextnode)));
    if (!zlk_iszero(m_carry)) annulcoef(&m_carry);
    for (int j = 1; j < m_nv; ++j)
      for (auto& t : m_level[j].cells) annulcoef(&t.second);
    if (!m_nodes) {
      if constexpr (std::is_same_v<Leaf, coef>)
        if (m_any) annulcoef(&m_leaf);
      return;
    }
    drop(m_pending);
    for (int j = 0; j < kMaxVars; ++j)
      for (terme* t = m_level[j].head; t;) {
        terme* next = t->next;
        drop(t);
        t = next;
      }
  }
  t_termbuilder(const t_termbuilder&) = delete;
  t_termbuilder(t_termbuilder&& o)
      : m_vars(o.m_vars), m_order(o.m_order), m_nv(o.m_nv), m_dense(o.m_dense), m_part(o.m_part),
        m_nodes(o.m_nodes), m_any(o.m_any), m_leaf(o.m_leaf), m_carry(o.m_carry), m_pending(o.m_pending),
        m_maker(std::move(o.m_maker)), m_lany(o.m_lany) {
    memcpy(m_cur, o.m_cur, sizeof m_cur);
    memcpy(m_lcur, o.m_lcur, sizeof m_lcur);
    o.m_lany = false;
    // a level's tail names its own head while the level is empty
    for (int j = 0; j < kMaxVars; ++j) {
      t_level &to = m_level[j], &from = o.m_level[j];
      to.head = from.head;
      to.tail = from.head ? from.tail : &to.head;
      to.cells = std::move(from.cells);
      from.head = nullptr, from.tail = &from.head;
    }
    memcpy(m_nodecache, o.m_nodecache, sizeof m_nodecache);
    m_nextnode = o.m_nextnode, m_nodecount = o.m_nodecount;
    o.m_nextnode = o.m_nodecount = 0;
    o.m_any = false, o.m_pending = nullptr, o.m_carry = coef_zero();
  }
  bool empty() const { return !m_any && !m_lany; }
  void add(const int32_t* e, Leaf v) {
    if (m_nodes) {
      node(e) = flat_leafcoef(v);
      return;
    }
    int k = 1;
    if (m_any) {
      while (k < m_nv && e[k] == m_cur[k]) ++k;
      // e follows the last entry: the levels below k are done
      carry_leaf();
      for (int j = m_nv - 1; j > k; --j) close(j);
      if (k < m_nv) append(k);
      m_carry = coef_zero();
    }
    for (int j = k; j < m_nv; ++j) m_cur[j] = e[j];
    m_leaf = v;
    m_any = true;
  }
  // The number of the next entry, e, for the caller to write before the
  // entry after it (coefficient leaves only).
  coef& slot(const int32_t* e) {
    if (m_maker) return leaf(e).slot(e + m_nv);
    if (next_in_list(e)) return append(e);
    return outer_slot(e);
  }
  // Whether the caller's leaves take the numbers (then integer(),
  // fraction() and real() stand for slot()).
  bool leaves() const { return m_maker != nullptr; }
  __mpz_struct* integer(const int32_t* e) { return leaf(e).integer(e + m_nv); }
  __mpq_struct* fraction(const int32_t* e) { return leaf(e).fraction(e + m_nv); }
  double* real(const int32_t* e) { return leaf(e).real(e + m_nv); }
  coef finish() {
    close_leaf();
    if (!m_any) return coef_zero();
    m_any = false;
    if (m_nodes) {
      terme* n = m_pending;
      for (int j = m_nv - 1; j > 1; --j) m_pending = n = close_node(j, n);
      m_pending = nullptr;
      coef c;
      t_level& L = m_level[1];
      if (!L.head && n->deg == 0) {
        c = n->c;
        polynome_allocator_t::free(n);
        return c;
      }
      *L.tail = n;
      header(c, 1, n->deg);
      return c;
    }
    carry_leaf();
    for (int j = m_nv - 1; j >= 1; --j) close(j);
    coef c = m_carry;
    m_carry = coef_zero();
    return c;
  }
  // The terms (degree of variable 1, coefficient) of a part, appended to cells.
  void finish_part(std::vector<std::pair<int, coef>>& cells) {
    close_leaf();
    if (!m_any) return;
    if (m_nodes) {
      terme* n = m_pending;
      for (int j = m_nv - 1; j > 1; --j) m_pending = n = close_node(j, n);
      link(1, n);
      m_pending = nullptr;
    } else {
      carry_leaf();
      for (int j = m_nv - 1; j > 1; --j) close(j);
      append(1);
    }
    std::vector<std::pair<int, coef>>& mine = m_level[1].cells;
    cells.insert(cells.end(), mine.begin(), mine.end());
    mine.clear();
    m_any = false;
  }

 private:
  // The maker of the leaf of entry e, the leaf before closed when e starts another.
  t_flatleaf& leaf(const int32_t* e) {
    bool same = m_lany;
    for (int j = 1; same && j < m_nv; ++j) same = e[j] == m_lcur[j];
    if (!same) {
      close_leaf();
      for (int j = 1; j < m_nv; ++j) m_lcur[j] = e[j];
      m_lany = true;
    }
    return *m_maker;
  }
  coef& outer_slot(const int32_t* e) {
    if (m_nodes) return node(e);
    add(e, Leaf{});
    return m_leaf;
  }
  // The maker's leaf of the run of outer exponents m_lcur, entered.
  void close_leaf() {
    if constexpr (std::is_same_v<Leaf, coef>) {
      if (!m_lany) return;
      m_lany = false;
      coef c = m_maker->finish();
      if (!zlk_iszero(c)) outer_slot(m_lcur) = c;
    }
  }
  // A sparse level grows its list as the terms come; a dense one (and the
  // level 1 of a part) keeps them until it closes, when its range is known.
  struct t_level {
    terme* head = nullptr;
    terme** tail = &head;
    std::vector<std::pair<int, coef>> cells;
  };
  // Dense levels (the sparse ones are built in their nodes). The coefficient
  // on its way up them is m_carry, where an unwinding (error 436) finds it
  // as it finds the levels' cells.
  void carry_leaf() {
    m_carry = flat_leafcoef(m_leaf);
    m_any = false;
  }
  // The carried coefficient appended to level j.
  void append(int j) {
    m_level[j].cells.push_back({m_cur[j], m_carry});
    m_carry = coef_zero();
  }
  // Dense level j with its last term carried: the finished coefficient
  // carried on, and the level empty.
  void close(int j) {
    t_level& L = m_level[j];
    if (L.cells.empty() && m_cur[j] == 0) return;
    append(j);
    m_carry = flat_node(m_vars.v[m_order[j]], true, L.cells.begin(), L.cells.end());
    L.cells.clear();
  }
  // Whether the next entry e goes on the list of the last one, its
  // exponents the same but the last, with a node at hand: most entries, made
  // by append() without the levels' walk of node().
  bool next_in_list(const int32_t* e) const {
    const int j = m_nv - 1;
    if (!m_nodes || !m_any || j < 1 || (j == 1 && m_part) || m_nextnode == m_nodecount) return false;
    for (int k = 1; k < j; ++k)
      if (e[k] != m_cur[k]) return false;
    return true;
  }
  // node(e) for such an entry: the last one's node linked, e's made.
  coef& append(const int32_t* e) {
    const int j = m_nv - 1;
    t_level& L = m_level[j];
    *L.tail = m_pending;
    L.tail = &m_pending->next;
    m_cur[j] = e[j];
    m_pending = newnode(e[j]);
    return m_pending->c;
  }
  // The node of the next entry e, after the levels that e closes.
  coef& node(const int32_t* e) {
    int k = 1;
    if (m_any) {
      while (k < m_nv && e[k] == m_cur[k]) ++k;
      // the node not yet linked stays pending, for the destructor to find
      terme* n = m_pending;
      for (int j = m_nv - 1; j > k; --j) m_pending = n = close_node(j, n);
      if (k < m_nv) link(k, n);
      m_pending = nullptr;
    }
    for (int j = k; j < m_nv; ++j) m_cur[j] = e[j];
    m_pending = newnode(e[m_nv - 1]);
    m_any = true;
    return m_pending->c;
  }
  // Node n, of degree m_cur[j], appended to sparse level j (to the cells of
  // a part's level 1).
  void link(int j, terme* n) {
    t_level& L = m_level[j];
    if (m_part && j == 1) {
      L.cells.push_back({n->deg, n->c});
      polynome_allocator_t::free(n);
      return;
    }
    *L.tail = n;
    L.tail = &n->next;
  }
  // c becomes the header of sparse level j, whose terms are linked and of
  // which the last has degree last; the level is left empty.
  void header(coef& c, int j, int last) {
    t_level& L = m_level[j];
    polynome_set(c, m_vars.v[m_order[j]]);
    coef2poly(c).setrootterm(L.head);
    coef2poly(c).setdegreemax(last);
    L.head = nullptr;
    L.tail = &L.head;
  }
  // Sparse level j (j >= 2) with its last term n: the node of degree
  // m_cur[j - 1] that holds the finished coefficient, n itself for a lone
  // degree 0.
  terme* close_node(int j, terme* n) {
    t_level& L = m_level[j];
    if (!L.head && n->deg == 0) {
      n->deg = m_cur[j - 1];
      return n;
    }
    // the new node first: refused, n is still the caller's alone
    terme* r = newnode(m_cur[j - 1]);
    *L.tail = n;
    header(r->c, j, n->deg);
    return r;
  }

  // A node of degree d and no successor, from a batch taken at once: one
  // call to the slab per batch, not one per node.
  terme* newnode(int d) {
    if (m_nextnode == m_nodecount) {
      zlk_termnode_alloc_many(m_nodecache, kNodeBatch);
      m_nextnode = 0, m_nodecount = kNodeBatch;
    }
    terme* t = static_cast<terme*>(m_nodecache[m_nextnode++]);
    t->next = nullptr;
    t->deg = d;
    t->c = coef_zero();  // what the destructor finds if its number never comes
    return t;
  }
  static void drop(terme* t) {
    if (!t) return;
    if (!zlk_iszero(t->c)) annulcoef(&t->c);
    polynome_allocator_t::free(t);
  }
  static constexpr int kNodeBatch = 32;

  const t_flatvars& m_vars;
  const int* m_order;
  const int m_nv;
  const bool m_dense;
  const bool m_part;
  const bool m_nodes;  // sparse levels, built in their nodes
  bool m_any = false;
  int32_t m_cur[kMaxVars] = {0};
  Leaf m_leaf{};
  coef m_carry = coef_zero();
  terme* m_pending = nullptr;  // the last entry's node, its level not yet known
  t_level m_level[kMaxVars];
  void* m_nodecache[kNodeBatch];
  int m_nextnode = 0, m_nodecount = 0;
  // the caller's leaves: their maker, and the outer exponents of the leaf it makes
  std::unique_ptr<t_flatleaf> m_maker;
  bool m_lany = false;
  int32_t m_lcur[kMaxVars] = {0};
};

// The pairs of blocks of one degree of the main variable are a group; a
// unit is a group or, for the workers, a part of a heavy one, cut between
// chunks where the degree of the variable after the main one changes, so that
// every sum lies in one unit whatever the cut.
struct t_flatunit {
  uint32_t first, last;  // its pairs
  uint32_t group;
  bool part;  // one of several units of its group
};

struct t_flatkeep;

// What a product M shares with flat_run: the pairs of blocks by output chunk,
// the groups and units, and per group its coefficient (res) or, for a group
// in parts, per unit its terms in the variable after the main one (parts).
struct t_flatplan {
  std::vector<t_blockpair> pairs;
  std::vector<uint32_t> groups;  // pairs of one main degree: [groups[g], groups[g+1])
  std::vector<t_flatunit> units;
  std::vector<coef> res;
  std::vector<std::vector<std::pair<int, coef>>> parts;
  bool dense;  // the result's form
  uint64_t weight = 1;  // the cost of a product, in products of machine words
  const t_flatleaves* leaves = nullptr;  // the caller's leaves, if any
  // the greatest degree of the main variable made: the pairs past it are left
  // out (a truncated product would cut their terms)
  int64_t maxdeg = INT64_MAX;
  // whether M's keep(pair) leaves out pairs of blocks that make only terms a
  // truncated product cuts
  bool pruned = false;
  bool keep(const t_blockpair&) const { return true; }
  // under a truncation: the terms it keeps, the others never made
  const t_flatkeep* keeper = nullptr;
};

// The groups of a truncation by place in the context order, and the degrees
// of an operand's entries in every group, read from the flattened operand
// (its walk is the whole product's): per entry in the groups that hold a box
// variable, a column of them a group; per block in the others, whose degree
// a chunk key fixes.
struct t_cutdegs {
  static constexpr int kMaxGroups = t_zlk_flatcut::kMaxGroups;
  int ng = 0;
  int group[kMaxVars];  // by place; -1: none
  // whether a group holds a box variable: its degree varies within a block
  bool inbox[kMaxGroups] = {false};
  int firstbox = 0;  // the place of the first box variable
  size_t entries() const { return n; }
  t_cutdegs() { std::fill(group, group + kMaxVars, -1); }
  // the groups of the variables of a product laid out by L
  void setgroups(const t_flatvars& vars, const t_layout& L, const t_zlk_flatcut& cut) {
    ng = cut.ng;
    firstbox = L.c;
    for (int i = 0; i < vars.n; ++i) group[L.rank[i]] = (*cut.flags)[vars.v[i]->getcctxindex()];
    nplace = 0;
    for (int l = 0; l < L.nv; ++l)
      if (group[l] >= 0) place[nplace++] = l;
    for (int l = L.c; l < L.nv; ++l)
      if (group[l] >= 0) inbox[group[l]] = true;
    ncol = nblk = 0;
    for (int g = 0; g < ng; ++g) {
      if (inbox[g]) colg[ncol] = g, col[g] = ncol++;
      else blk[nblk] = g, col[g] = nblk++;
    }
  }
  // The degrees of the entries taken as the operand is flattened, from each
  // entry's exponents (none read back from its box index): room for n
  // entries, then take() at each entry the flattening pushes. done(): whether
  // the entries taken were the n expected (read() otherwise).
  void start(size_t entries) {
    n = entries, taken = 0;
    deg.resize(n * (size_t)ncol);
    bdeg.clear();
  }
  // The entry F pushed last, of exponents e by place (inline in the
  // flattening's loop: a call an entry cost as much as the degrees).
  template <class V>
  [[gnu::always_inline]] void take(const t_flatpoly<V>& F, const int* e) {
    if (taken >= n) {
      ++taken;
      return;
    }
    const bool block = bdeg.size() < F.key.size() * (size_t)nblk;
    if (ng == 1) {
      // one group, most truncations: its sum kept in a register (through the
      // sums of the groups in memory, each addition waited for the last)
      int64_t d = 0;
      for (int k = 0; k < nplace; ++k) d += e[place[k]];
      if (ncol) deg[taken] = narrow(d);
      else if (block) bdeg.push_back(narrow(d));
      ++taken;
      return;
    }
    int64_t s[kMaxGroups] = {0};
    for (int k = 0; k < nplace; ++k) s[group[place[k]]] += e[place[k]];
    if (block)
      for (int k = 0; k < nblk; ++k) bdeg.push_back(narrow(s[blk[k]]));
    for (int k = 0; k < ncol; ++k) deg[(size_t)k * n + taken] = narrow(s[colg[k]]);
    ++taken;
  }
  bool done() const { return taken == n; }
  // The degrees in group g (one that holds a box variable) of the entries.
  const int32_t* of(int g) const { return deg.data() + (size_t)col[g] * n; }
  int32_t* of(int g) { return deg.data() + (size_t)col[g] * n; }
  // The degree in group g of block b, whose entries all share it (g holds
  // no box variable).
  int32_t block(size_t b, int g) const { return bdeg[b * (size_t)nblk + (size_t)col[g]]; }
  // The degrees of the entries of F, laid out by L: a block's chunk key
  // gives the exponents of the chunk variables, an entry's box index those of
  // the box variables up to the last one in a group.
  template <class V>
  void read(const t_flatpoly<V>& F, const t_layout& L) {
    n = F.idx.size();
    const size_t nb = F.key.size();
    deg.resize(n * (size_t)ncol);
    bdeg.resize(nb * (size_t)nblk);
    int last = L.c - 1;
    for (int l = L.c; l < L.nv; ++l)
      if (group[l] >= 0) last = l;
    // n / d as (n * ceil(2^64 / d)) >> 64, exact for 32-bit n and d > 1 (0: d = 1)
    uint64_t recip[kMaxVars] = {0};
    for (int l = L.c; l <= last; ++l) recip[l] = L.bstride[l] > 1 ? UINT64_MAX / L.bstride[l] + 1 : 0;
    // the place of the one box variable of the one group that has any, or -1
    int lone = -1, inplaces = 0;
    for (int l = L.c; l < L.nv; ++l)
      if (group[l] >= 0) lone = l, ++inplaces;
    if (ncol != 1 || inplaces != 1) lone = -1;
    const uint32_t radix = lone >= 0 ? L.radix[lone] : 1;
    for (size_t b = 0; b < nb; ++b) {
      int64_t s[kMaxGroups] = {0};
      uint64_t key = F.key[b];
      for (int l = 0; l < L.c; ++l) {
        const int64_t x = (int64_t)(key / L.cstride[l]) + (l ? F.low[l] : F.off);
        key %= L.cstride[l];
        if (group[l] >= 0) s[group[l]] += x;
      }
      for (int k = 0; k < nblk; ++k) bdeg[b * (size_t)nblk + (size_t)k] = narrow(s[blk[k]]);
      if (!ncol) continue;
      if (lone >= 0) {
        // one group of one box variable, most truncations: its exponent alone
        const int64_t base = s[colg[0]] + F.low[lone];
        const uint64_t r = recip[lone], rr = radix > 1 ? UINT64_MAX / radix + 1 : 0;
        for (uint32_t i = F.start[b]; i < F.start[b + 1]; ++i) {
          uint32_t q = r ? (uint32_t)(((unsigned __int128)r * F.idx[i]) >> 64) : F.idx[i];
          if (lone > L.c) q -= (rr ? (uint32_t)(((unsigned __int128)rr * q) >> 64) : q) * radix;
          deg[i] = narrow(base + q);
        }
        continue;
      }
      for (uint32_t i = F.start[b]; i < F.start[b + 1]; ++i) {
        int64_t d[kMaxGroups];
        std::copy(s, s + ng, d);
        uint32_t rest = F.idx[i];
        for (int l = L.c; l <= last; ++l) {
          const uint32_t q = recip[l] ? (uint32_t)(((unsigned __int128)recip[l] * rest) >> 64) : rest;
          rest -= q * L.bstride[l];
          if (group[l] >= 0) d[group[l]] += (int64_t)q + F.low[l];
        }
        for (int k = 0; k < ncol; ++k) deg[(size_t)k * n + i] = narrow(d[colg[k]]);
      }
    }
  }

 private:
  std::vector<int32_t> deg;   // ncol columns of n entries
  std::vector<int32_t> bdeg;  // nblk a block
  size_t n = 0, taken = 0;
  int ncol = 0, nblk = 0;
  int nplace = 0, place[kMaxVars];  // the places in a group
  // the column of each group among those of its kind; the groups of the
  // columns of entries, and of blocks
  int col[kMaxGroups], colg[kMaxGroups], blk[kMaxGroups];
  static int32_t narrow(int64_t x) { return x == (int32_t)x ? (int32_t)x : x < 0 ? INT32_MIN : INT32_MAX; }
};

// Whether the truncation cut can drop a term of the product of operands whose
// greatest degrees are maxa, maxb and least ones mina, minb (by slot, as
// flat_scan gives them: the greatest at least 0, the inner least at most 0;
// the main variable's least da, db), dense or not. A group's degrees down to
// any of its variables add up to at most the sum of the greatest ones, which
// are at least 0; the dense form also drops the degrees below a variable's
// least truncated one. false: the whole product is the truncated one, and
// takes the whole product's road.
inline bool flat_cutdrops(const t_zlk_flatcut& cut, const t_flatvars& vars, const int* maxa, const int* maxb,
                          const int* mina, const int* minb, int da, int db, bool dense) {
  int64_t most[t_zlk_flatcut::kMaxGroups] = {0};
  for (int i = 0; i < vars.n; ++i) {
    const int g = (*cut.flags)[vars.v[i]->getcctxindex()];
    if (g < 0) continue;
    most[g] += (int64_t)maxa[i] + maxb[i];
    const int64_t least = i ? (int64_t)mina[i] + minb[i] : (int64_t)da + db;
    if (dense && least < vars.v[i]->gettrdegmin()) return true;
  }
  for (int g = 0; g < cut.ng; ++g)
    if (most[g] > cut.budget[g]) return true;
  for (int k = 0; k < cut.ncap; ++k)
    for (int i = 0; i < vars.n; ++i)
      if (vars.v[i]->getcctxindex() == cut.capvar[k] && (int64_t)maxa[i] + maxb[i] > cut.cap[k]) return true;
  return false;
}

// The terms a truncation keeps, told by their exponents while the result is
// built, so that those past it are never made: as the cut of the whole
// product walks its recursive form (the context order), a term goes when the
// degrees of a group's variables down to any one of them add up to more than
// the group's budget (an inner variable's negative degree cannot bring back a
// term already past), or, in a dense result, when a degree lies below its
// variable's least truncated degree. Chunks share their leading exponents,
// rows of the box all but the last: those are told once a chunk (chunk()) and
// once a row (row()), which leaves a range of the last exponent to a term. A
// variable's bound of its own beside its group (the cut's caps) is told with
// its group's budget.
struct t_flatkeep {
  static constexpr int kMaxGroups = t_zlk_flatcut::kMaxGroups;
  int nv = 0, c = 0, ng = 0;
  int group[kMaxVars];      // by place; -1: none
  int32_t least[kMaxVars];  // by place
  int64_t cap[kMaxVars];    // by place; INT64_MAX: none
  int64_t budget[kMaxGroups];
  int32_t off0 = 0;  // the main degree of the chunk key's 0
  // whether the sums past the first box variable's budget may have been made
  // (t_flatcutplan::pastfirst), and so must be cleared
  bool pastfirst = true;
  t_flatkeep(const t_cutdegs& D, const t_flatvars& vars, const t_layout& L, const t_zlk_flatcut& cut, bool dense,
             int32_t offset)
      : nv(L.nv), c(L.c), ng(cut.ng), off0(offset) {
    std::copy(D.group, D.group + kMaxVars, group);
    std::copy(cut.budget, cut.budget + ng, budget);
    std::fill(least, least + kMaxVars, INT32_MIN);
    std::fill(cap, cap + kMaxVars, INT64_MAX);
    for (int k = 0; k < cut.ncap; ++k)
      for (int i = 0; i < vars.n; ++i)
        if (vars.v[i]->getcctxindex() == cut.capvar[k])
          cap[L.rank[i]] = std::min(cap[L.rank[i]], cut.cap[k]);
    if (dense)
      for (int i = 0; i < vars.n; ++i)
        if (group[L.rank[i]] >= 0) least[L.rank[i]] = vars.v[i]->gettrdegmin();
    for (int l = c; l < nv - 1; ++l)
      if (group[l] >= 0) mid[nmid++] = l;
  }
  // The sums of the leading exponents e (e[0] from the key's 0) into s, ng of
  // them; false when the truncation keeps no term of the chunk.
  // (s: kMaxGroups sums, cleared and copied whole: a copy of ng of them is a
  // call of the C library's)
  bool chunk(const int32_t* e, int64_t* s) const {
    memset(s, 0, kMaxGroups * sizeof *s);
    for (int l = 0; l < c; ++l)
      if (!take(l, l ? e[l] : e[l] + off0, s)) return false;
    return true;
  }
  // The box indices [from, to] within [lo, hi] that a chunk of sums s may
  // keep: the first box variable (of least degree low, stride, radix) within
  // its group's budget and, in a dense result, from its least truncated
  // degree (from > to: none).
  // Whether the first box variable has a bound of its own (a cap), below its
  // group's budget at times.
  bool firstcapped() const { return cap[c] != INT64_MAX; }
  std::pair<int64_t, int64_t> boxrange(const int64_t* s, int64_t lo, int64_t hi, int64_t low, int64_t stride,
                                       int64_t radix) const {
    const int g = group[c];
    if (g < 0 && cap[c] == INT64_MAX) return {lo, hi};
    const int64_t e0 = least[c], e1 = std::min(g < 0 ? INT64_MAX : budget[g] - s[g], cap[c]);
    const int64_t from = e0 <= low ? lo : e0 >= low + radix ? hi + 1 : std::max(lo, (e0 - low) * stride);
    const int64_t to = e1 < low ? -1 : e1 >= low + radix ? hi : std::min(hi, (e1 - low + 1) * stride - 1);
    return {from, to};
  }
  // The last exponents [first, second] kept in the row of box exponents e, in
  // a chunk whose sums are s (first > second: none). Told at every row: the
  // places of the box before the last one in no group are passed over, and a
  // lone one in a group needs no copy of the sums.
  std::pair<int64_t, int64_t> row(const int32_t* e, const int64_t* s) const {
    const int g = group[nv - 1];
    const int32_t lo = g < 0 ? INT32_MIN : least[nv - 1];
    if (nmid == 1) {
      const int l = mid[0], h = group[l];
      const int32_t d = e[l];
      const int64_t sum = s[h] + d;
      if (d < least[l] || d > cap[l] || sum > budget[h]) return {1, 0};
      return {lo, std::min(cap[nv - 1], g < 0 ? INT64_MAX : budget[g] - (g == h ? sum : s[g]))};
    }
    int64_t t[kMaxGroups];
    memcpy(t, s, sizeof t);
    for (int k = 0; k < nmid; ++k)
      if (!take(mid[k], e[mid[k]], t)) return {1, 0};
    return {lo, std::min(cap[nv - 1], g < 0 ? INT64_MAX : budget[g] - t[g])};
  }

 private:
  // the places of the box before the last one that are in a group
  int mid[kMaxVars], nmid = 0;
  bool take(int l, int32_t d, int64_t* s) const {
    const int g = group[l];
    return d <= cap[l] && (g < 0 || (d >= least[l] && (s[g] += d) <= budget[g]));
  }
};

// The least degree in every group of each block of F, whose entries' degrees
// are D.
template <class V>
std::vector<int32_t> flat_blockmins(const t_flatpoly<V>& F, const t_cutdegs& D) {
  const size_t nb = F.key.size(), ng = (size_t)D.ng;
  std::vector<int32_t> m(nb * ng);
  for (size_t g = 0; g < ng; ++g) {
    if (!D.inbox[g]) {
      for (size_t b = 0; b < nb; ++b) m[b * ng + g] = D.block(b, (int)g);
      continue;
    }
    const int32_t* d = D.of((int)g);
    for (size_t b = 0; b < nb; ++b) {
      int32_t least = INT32_MAX;
      for (uint32_t i = F.start[b]; i < F.start[b + 1]; ++i) least = std::min(least, d[i]);
      m[b * ng + g] = least;
    }
  }
  return m;
}

// The pairs of entries of P and Q whose degrees in group g (one that holds a
// box variable) stay within B: Q's degrees counted where they span little
// more than their number, sorted otherwise.
inline uint64_t flat_keptpairs(const t_cutdegs& DP, const t_cutdegs& DQ, int g, int64_t B) {
  const size_t np = DP.entries(), nq = DQ.entries();
  if (!np || !nq) return 0;
  const int32_t *pd = DP.of(g), *qd = DQ.of(g);
  const auto [lo, hi] = std::minmax_element(qd, qd + nq);
  uint64_t n = 0;
  const uint64_t span = (uint64_t)((int64_t)*hi - *lo) + 1;
  if (span <= 2 * nq + 64) {
    // below[k]: Q's entries of degree below lo + k
    std::vector<uint32_t> below(span + 1, 0);
    for (size_t j = 0; j < nq; ++j) ++below[qd[j] - *lo + 1];
    for (uint64_t k = 1; k <= span; ++k) below[k] += below[k - 1];
    for (size_t i = 0; i < np; ++i) {
      const int64_t t = B - pd[i];
      n += t < *lo ? 0 : t >= *hi ? nq : below[t - *lo + 1];
    }
    return n;
  }
  std::vector<int32_t> q(qd, qd + nq);
  std::sort(q.begin(), q.end());
  for (size_t i = 0; i < np; ++i) n += std::upper_bound(q.begin(), q.end(), B - pd[i]) - q.begin();
  return n;
}

// The entries of an operand by their degree in every group of a truncation,
// counted from the degrees the flattening took (t_cutdegs): the counts of
// group g from n.data() + at[g], of the degrees from lo[g], the least its
// variables' bounds allow.
struct t_cutcounts {
  static constexpr int kMaxGroups = t_zlk_flatcut::kMaxGroups;
  int ng = 0;
  int64_t lo[kMaxGroups];
  size_t at[kMaxGroups + 1];
  std::vector<uint64_t> n;
  // The groups by place of D, and the bounds by slot of the degrees of an
  // operand of a product laid out by L: the greatest maxd, the least mind,
  // low0 the main variable's. false, counting nothing, where the degrees span
  // far more values than the operand has entries: the counts would cost more
  // than they tell.
  bool set(const t_cutdegs& D, const t_layout& L, const int* maxd, const int* mind, int low0, uint64_t entries) {
    ng = D.ng;
    int64_t hi[kMaxGroups] = {0};
    std::fill(lo, lo + kMaxGroups, 0);
    for (int i = 0; i < L.nv; ++i)
      if (const int g = D.group[L.rank[i]]; g >= 0) lo[g] += i ? mind[i] : low0, hi[g] += maxd[i];
    at[0] = 0;
    for (int g = 0; g < ng; ++g) at[g + 1] = at[g] + (size_t)(hi[g] - lo[g] + 1);
    if (at[ng] > 2 * entries + 64) return false;
    n.assign(at[ng], 0);
    return true;
  }
  // The entries of F, whose degrees D took.
  template <class V>
  void count(const t_cutdegs& D, const t_flatpoly<V>& F) {
    const size_t nb = F.key.size();
    for (int g = 0; g < ng; ++g) {
      uint64_t* c = n.data() + at[g];
      if (!D.inbox[g]) {
        for (size_t b = 0; b < nb; ++b) c[D.block(b, g) - lo[g]] += F.start[b + 1] - F.start[b];
        continue;
      }
      const int32_t* d = D.of(g);
      for (size_t i = 0, e = D.entries(); i < e; ++i) ++c[d[i] - lo[g]];
    }
  }
};

// Whether the budgets of cut leave out fewer than a share 1/spare of the pairs
// of the entries of P and Q (np and nq of them), counted by degree in CP and
// CQ, so that neither the pairs of blocks nor those of entries are worth
// leaving out; kept[g]: the pairs within the budget of group g.
inline bool flat_cutfew(const t_zlk_flatcut& cut, const t_cutcounts& CP, const t_cutcounts& CQ, uint64_t np,
                        uint64_t nq, uint64_t spare, uint64_t* kept) {
  const uint64_t all = np * nq;
  uint64_t dropped = 0;
  for (int g = 0; g < cut.ng; ++g) {
    // P's entries of degree d meet Q's of degree up to the budget less d:
    // P's degrees walked down, Q's counts summed up to there
    const uint64_t *p = CP.n.data() + CP.at[g], *q = CQ.n.data() + CQ.at[g];
    const int64_t plo = CP.lo[g], phi = plo + (int64_t)(CP.at[g + 1] - CP.at[g]) - 1;
    const int64_t qlo = CQ.lo[g], qhi = qlo + (int64_t)(CQ.at[g + 1] - CQ.at[g]) - 1;
    uint64_t k = 0, below = 0;  // Q's entries of degree at most t
    int64_t t = qlo - 1;
    for (int64_t d = phi; d >= plo; --d) {
      for (const int64_t top = std::min(cut.budget[g] - d, qhi); t < top; ++t) below += q[t + 1 - qlo];
      k += p[d - plo] * below;
    }
    kept[g] = k;
    dropped += all - k;
  }
  return dropped < all / spare;
}

// Q's entries of every block in increasing order of their degrees qg (stable),
// in place, qg with them; wide, when given, holds stride words an entry,
// reordered with them. A block already in order (the group's variable the
// first of the box) is left as it is.
template <class V>
void flat_sortblocks(t_flatpoly<V>& Q, int32_t* qg, std::vector<uint64_t>* wide = nullptr, size_t stride = 0) {
  const bool words = wide && !wide->empty();
  std::vector<uint32_t> perm, idx, at;
  std::vector<V> val;
  std::vector<int32_t> deg;
  std::vector<uint64_t> w;
  for (size_t b = 0; b + 1 < Q.start.size(); ++b) {
    const uint32_t s = Q.start[b], e = Q.start[b + 1];
    if (std::is_sorted(qg + s, qg + e)) continue;
    const uint32_t m = e - s;
    perm.resize(m);
    const auto [lo, hi] = std::minmax_element(qg + s, qg + e);
    const uint64_t span = (uint64_t)((int64_t)*hi - *lo) + 1;
    if (span <= 2 * (uint64_t)m + 64) {
      // degrees that span little more than the entries: counted, in order
      at.assign(span + 1, 0);
      for (uint32_t i = s; i < e; ++i) ++at[qg[i] - *lo + 1];
      for (uint64_t k = 1; k <= span; ++k) at[k] += at[k - 1];
      for (uint32_t i = s; i < e; ++i) perm[at[qg[i] - *lo]++] = i;
    } else {
      for (uint32_t i = 0; i < m; ++i) perm[i] = s + i;
      std::stable_sort(perm.begin(), perm.end(), [&](uint32_t x, uint32_t y) { return qg[x] < qg[y]; });
    }
    idx.assign(Q.idx.begin() + s, Q.idx.begin() + e);
    val.assign(Q.val.begin() + s, Q.val.begin() + e);
    deg.assign(qg + s, qg + e);
    if (words) w.assign(wide->begin() + s * stride, wide->begin() + e * stride);
    for (uint32_t k = 0; k < m; ++k) {
      const uint32_t from = perm[k] - s;
      Q.idx[s + k] = idx[from];
      Q.val[s + k] = val[from];
      qg[s + k] = deg[from];
      if (words) std::copy_n(w.data() + from * stride, stride, wide->data() + (s + k) * stride);
    }
  }
}

// A plan under a truncation: the pairs of blocks whose least degrees pass a
// group's budget make only terms the cut drops, and are left out; so are, in
// one group, the pairs of entries past its budget (pg set).
struct t_flatcutplan : t_flatplan {
  const t_zlk_flatcut* cut = nullptr;
  std::vector<int32_t> pmin, qmin;  // per block, the least degree in every group
  // Per entry its degree in the group pruned, Q's entries of each block in
  // increasing order of it (a sum's products come in P's order, which stays).
  const int32_t *pg = nullptr, *qg = nullptr;
  int64_t bsel = 0;
  // the pairs of entries within the budgets at most (those within one
  // group's), where setcut counted them
  uint64_t kept = UINT64_MAX;
  // whether a pair of entries kept can make a sum past the budget of the
  // first box variable's group, told by its degree alone: not where the pairs
  // are pruned in that group and its later box variables have no negative
  // degree (the first variable's degree is then at most what the budget
  // leaves it), so that those sums, never made, need no clearing: their
  // pages are never touched (a page first touched costs as much as a
  // thousand pairs)
  bool pastfirst = true;

  bool keep(const t_blockpair& p) const {
    const size_t ng = (size_t)cut->ng;
    for (size_t g = 0; g < ng; ++g)
      if ((int64_t)pmin[p.bp * ng + g] + qmin[p.bq * ng + g] > cut->budget[g]) return false;
    return true;
  }
  // The entries of Q's block bq (m of them) that P's entry i meets within the
  // budget: read from the block's counts by degree where they were made, a
  // search of the block's degrees otherwise.
  int bound(uint32_t bq, uint32_t i, const int32_t* qd, int m) const { return bounds()(bq, i, qd, m); }
  // What bound() reads, as plain pointers that a kernel's loop keeps in its
  // registers.
  struct t_bounds {
    const int32_t* pg;
    int64_t bsel;
    const int32_t* qlo;
    const size_t* toff;
    const uint32_t* tab;  // nullptr: searched
    int operator()(uint32_t bq, uint32_t i, const int32_t* qd, int m) const {
      const int64_t t = bsel - pg[i];
      if (!tab) return (int)(std::upper_bound(qd, qd + m, t) - qd);
      const int64_t k = t - qlo[bq];
      return k < 0 ? 0 : k >= (int64_t)(toff[bq + 1] - toff[bq]) ? m : (int)tab[toff[bq] + (size_t)k];
    }
  };
  t_bounds bounds() const { return {pg, bsel, qlo.data(), toff.data(), tab.empty() ? nullptr : tab.data()}; }
  // The cut of the product of P and Q, whose entries' degrees are DP and DQ.
  // The kernel prunes pairs of entries too (Q's entries are then reordered,
  // with their degrees in the group pruned, DQ's other groups no longer in
  // their order) where that spares at least a share 1/spare of the pairs (0:
  // never). counted: the pairs within each group's budget where the caller
  // counted them (flat_cutfew).
  template <class V>
  void setcut(const t_zlk_flatcut* c, const t_flatpoly<V>& P, t_flatpoly<V>& Q, const t_cutdegs& DP, t_cutdegs& DQ,
              uint64_t spare, std::vector<uint64_t>* qwide = nullptr, size_t stride = 0,
              const uint64_t* counted = nullptr) {
    if (!c->ng) return;
    cut = c;
    pmin = flat_blockmins(P, DP), qmin = flat_blockmins(Q, DQ);
    pruned = true;
    if (!spare) return;
    // the entries are pruned in the group that leaves the fewest pairs; a
    // group without a box variable has one degree a block, which the pairs
    // of blocks already leave out
    const uint64_t na = P.idx.size(), nb = Q.idx.size();
    int sel = -1;
    uint64_t least = na * nb - na * nb / spare + 1;
    for (int g = 0; g < c->ng; ++g) {
      if (!DP.inbox[g]) continue;
      const uint64_t k = counted ? counted[g] : flat_keptpairs(DP, DQ, g, c->budget[g]);
      kept = std::min(kept, k);
      if (k < least) least = k, sel = g;
    }
    if (sel < 0) return;
    flat_sortblocks(Q, DQ.of(sel), qwide, stride);
    pg = DP.of(sel), qg = DQ.of(sel), bsel = c->budget[sel];
    pastfirst = DP.group[DP.firstbox] != sel;
    for (int l = DP.firstbox + 1; l < kMaxVars && !pastfirst; ++l)
      pastfirst = DP.group[l] == sel && (P.low[l] < 0 || Q.low[l] < 0);
    counts(Q);
  }

 private:
  // per block of Q its least degree in the group pruned, and from toff[b] the
  // entries of degree at most qlo[b] + k, k below the block's span
  std::vector<int32_t> qlo;
  std::vector<size_t> toff;
  std::vector<uint32_t> tab;
  template <class V>
  void counts(const t_flatpoly<V>& Q) {
    const size_t nb = Q.key.size();
    size_t total = 0;
    for (size_t b = 0; b < nb; ++b)
      if (Q.start[b + 1] > Q.start[b]) total += (size_t)((int64_t)qg[Q.start[b + 1] - 1] - qg[Q.start[b]]) + 1;
    // spans far wider than the blocks: searched
    if (total > g_zlk_polymul_cuttable * Q.idx.size()) return;
    qlo.resize(nb), toff.resize(nb + 1), tab.resize(total);
    size_t at = 0;
    for (size_t b = 0; b < nb; ++b) {
      const uint32_t s = Q.start[b], e = Q.start[b + 1];
      toff[b] = at;
      if (s == e) continue;
      qlo[b] = qg[s];
      const int64_t span = (int64_t)qg[e - 1] - qg[s] + 1;
      uint32_t j = s;
      for (int64_t k = 0; k < span; ++k) {
        while (j < e && qg[j] <= qg[s] + k) ++j;
        tab[at++] = j - s;
      }
    }
    toff[nb] = at;
  }
};

// Unit u of the product M (which holds vars, L, P, Q and its t_flatplan),
// walked chunk by chunk: the product adds the pairs of a chunk into its sums,
// and terms() turns the sums into the terms of the result, in increasing order
// of exponents, its order.
template <class Leaf, class M>
class t_flatgroup {
 public:
  t_flatgroup(const M& mul, size_t u)
      : m(mul), L(*mul.L), unit(u), ordered(setorder()),
        out(*mul.vars, order, L.nv, mul.dense, mul.units[u].part, mul.leaves) {
    // n / d as (n * ceil(2^64 / d)) >> 64, exact for 32-bit n and d > 1 (0: d = 1)
    for (int l = L.c; l < L.nv; ++l) recip[l] = L.bstride[l] > 1 ? UINT64_MAX / L.bstride[l] + 1 : 0;
    first = mul.units[u].first;
    last = mul.units[u].last;
  }
  uint32_t begin() const { return first; }
  uint32_t end() const { return last; }
  // The end of the pairs from a that share its output chunk, and the least
  // and greatest box index their sums reach.
  uint32_t chunk(uint32_t a, uint32_t& lo, uint32_t& hi) const {
    uint32_t z = a;
    lo = UINT32_MAX, hi = 0;
    for (; z < last && m.pairs[z].key == m.pairs[a].key; ++z) {
      lo = std::min(lo, m.P->lo[m.pairs[z].bp] + m.Q->lo[m.pairs[z].bq]);
      hi = std::max(hi, m.P->hi[m.pairs[z].bp] + m.Q->hi[m.pairs[z].bq]);
    }
    return z;
  }
  // The sums s of the chunk of pair a between lo and hi: each that zero(sum)
  // does not find zero (leaving it ready for the next chunk) becomes a term
  // whose number take(sum) gives (or take(sum, number) writes, or
  // take(sum, builder, exponents) has the builder write), clearing the sum.
  // Most sums of a sparse product are zero, all their bytes zero: they are
  // tested SKIP at a time.
  // CUT: a product under a truncation (m.keeper), whose sums past it are
  // cleared, no term made (a kernel of its own, so that the whole product's
  // loops stay as they are).
  template <int SKIP, bool CUT = false, class S, class ZERO, class TAKE>
  void terms(S* s, uint32_t a, uint32_t lo, uint32_t hi, ZERO&& zero, TAKE&& take) {
    static_assert(SKIP * sizeof(S) % 8 == 0, "the sums are tested by words");
    int32_t ex[kMaxVars] = {0};
    uint64_t key = m.pairs[a].key;
    for (int l = 0; l < L.c; ++l) {
      ex[l] = (int32_t)(key / L.cstride[l]) + (l ? m.P->low[l] + m.Q->low[l] : 0);
      key %= L.cstride[l];
    }
    // under a truncation: the chunk's sums, and the last exponents its row keeps
    [[maybe_unused]] int64_t kept[t_flatkeep::kMaxGroups];
    [[maybe_unused]] int64_t keptlo = 0, kepthi = 0;
    if constexpr (CUT)
      if (!keptbox(s, ex, kept, lo, hi)) return;
    // the sums [row, row + radix of the last variable) share the exponents
    // of the other box variables: a sum there finds its exponents by one
    // subtraction, the others by one multiplication per box variable
    const int last = L.nv - 1;
    const int32_t lastlow = m.P->low[last] + m.Q->low[last];
    const uint32_t radix = L.radix[last];
    uint32_t row = 0, rowend = 0;
    auto visit = [&](uint32_t b) {
      if (zero(s[b])) return;
      if (b - row < rowend - row) {
        ex[last] = (int32_t)(b - row) + lastlow;
      } else {
        uint32_t rest = b;
        for (int l = L.c; l < L.nv; ++l) {
          const uint32_t q = recip[l] ? (uint32_t)(((unsigned __int128)recip[l] * rest) >> 64) : rest;
          ex[l] = (int32_t)q + m.P->low[l] + m.Q->low[l];
          rest -= q * L.bstride[l];
        }
        row = b - (uint32_t)(ex[last] - lastlow);
        rowend = row + radix;
        if constexpr (CUT) {
          const auto kept_row = m.keeper->row(ex, kept);
          keptlo = kept_row.first, kepthi = kept_row.second;
        }
      }
      if constexpr (CUT)
        if (ex[last] < keptlo || ex[last] > kepthi) {
          s[b] = S{};
          return;
        }
      if constexpr (std::is_invocable_v<TAKE&, S&, t_termbuilder<Leaf>&, const int32_t*>)
        take(s[b], out, ex);
      else if constexpr (std::is_invocable_v<TAKE&, S&, coef&>)
        take(s[b], out.slot(ex));
      else
        out.add(ex, take(s[b]));
    };
    uint32_t b = lo;
    for (; b + SKIP <= hi + 1; b += SKIP) {
      uint64_t any = 0;
      if constexpr (sizeof(S) <= 8) {
        // sums of a word: a copy of the sums, which the compilers test in a
        // vector
        uint64_t w[SKIP * sizeof(S) / 8];
        memcpy(w, s + b, sizeof w);
        for (uint64_t x : w) any |= x;
      } else {
        // wider ones a word at a time from the sums themselves: their copy
        // went through the stack, its wide stores read back a word at a
        // time (a twelfth of a product of fractions of 532 terms)
        const unsigned char* at = reinterpret_cast<const unsigned char*>(s + b);
        for (size_t o = 0; o < SKIP * sizeof(S); o += 8) {
          uint64_t x;
          memcpy(&x, at + o, 8);
          any |= x;
        }
      }
      if (!any) continue;
      for (uint32_t k = b; k < b + SKIP; ++k) visit(k);
      // under a truncation the rest of a row past its budget (its last
      // exponent only grows along the row) is cleared at once, its sums not
      // tested one by one
      if constexpr (CUT)
        if (const uint32_t next = b + SKIP;
            next <= hi && next - row < rowend - row && (int64_t)(next - row) + lastlow > kepthi) {
          const uint32_t end = (uint32_t)std::min<uint64_t>(rowend, (uint64_t)hi + 1);
          std::fill(s + next, s + end, S{});
          b = end - SKIP;
        }
    }
    for (; b <= hi; ++b) visit(b);
  }
  // Under a truncation: the chunk's sums into kept and its sums [lo, hi]
  // narrowed to those its first box variable keeps, the others cleared at
  // once, not walked (most of a chunk's box under a truncation that drops
  // most); false, all cleared, when it keeps none. Out of line: the whole
  // products' kernels, whose code shares this class, keep their inlining.
  template <class S>
  [[gnu::noinline]] bool keptbox(S* s, const int32_t* ex, int64_t* kept, uint32_t& lo, uint32_t& hi) const {
    if (m.keeper->chunk(ex, kept)) {
      const auto [from, to] = m.keeper->boxrange(kept, lo, hi, (int64_t)m.P->low[L.c] + m.Q->low[L.c],
                                                  L.bstride[L.c], L.radix[L.c]);
      if (from <= to) {
        std::fill(s + lo, s + from, S{});
        if (m.keeper->pastfirst || m.keeper->firstcapped()) std::fill(s + to + 1, s + hi + 1, S{});
        lo = (uint32_t)from, hi = (uint32_t)to;
        return true;
      }
    }
    std::fill(s + lo, s + hi + 1, S{});
    return false;
  }
  // The unit's terms in recursive form: the coefficient of its degree, or
  // its part of them.
  void finish(t_flatplan& plan) {
    const t_flatunit& U = plan.units[unit];
    if (U.part)
      out.finish_part(plan.parts[unit]);
    else
      plan.res[U.group] = out.finish();
  }

 private:
  bool setorder() {
    for (int i = 0; i < L.nv; ++i) order[L.rank[i]] = i;
    return true;
  }
  const M& m;
  const t_layout& L;
  size_t unit;
  int order[kMaxVars];
  bool ordered;
  uint64_t recip[kMaxVars] = {0};
  uint32_t first, last;
  t_termbuilder<Leaf> out;
};

// Products a job makes at the least, a sixteenth of the parallel threshold: a
// smaller one costs more in waking a worker than it saves (powers square many
// operands of many degrees and few terms each).
inline uint64_t flat_jobproducts() { return (uint64_t)g_zlk_polymul_parpairs / 16; }

// Pieces per worker: a worker that waits for a processor, or starts late,
// holds up one piece at the end; the parts' terms are joined at little cost.
inline constexpr int kFlatRangesPerWorker = 12;

// Term pairs a core makes at most in a nanosecond, whatever the numbers (the
// double kernels make about one): the least time a product is known to take.
inline constexpr uint64_t kFlatMostPairsPerNs = 8;

// Pairs of blocks from which the workers count the plan, in slices of the
// output keys: below it one thread counts it faster than the workers start.
inline constexpr uint64_t kFlatPlanParPairs = uint64_t(1) << 17;
// Slices of the keys per worker: their pairs are uneven (the middle keys of a
// product have the most), and each worker takes the next slice not taken.
inline constexpr int kFlatPlanSlicesPerWorker = 4;

// The blocks [j0, j1) of Q whose keys with the key pk lie in [lo, hi).
template <class F>
inline void flat_slicerun(const F& Q, uint64_t pk, uint64_t lo, uint64_t hi, uint32_t& j0, uint32_t& j1) {
  j0 = (uint32_t)(std::lower_bound(Q.key.begin(), Q.key.end(), lo > pk ? lo - pk : 0) - Q.key.begin());
  j1 = (uint32_t)(std::lower_bound(Q.key.begin(), Q.key.end(), hi > pk ? hi - pk : 0) - Q.key.begin());
}

// The counted plan in slices of the output keys [kmin, kmin + kspan), slice by
// slice on the workers: each slice counts its pairs in keys of its own and
// writes them at its place, in the order of the whole plan, since the blocks'
// keys ascend (the blocks of Q that meet block i of P in a slice are a run of
// them). False when a slice's counts could not be had.
template <class M, class F>
bool flat_plan_slices(t_cctx* ctx, M& mul, const F& P, const F& Q, uint32_t np, uint64_t npairs, uint64_t kmin,
                      uint64_t kspan, int slices) {
  std::vector<uint64_t> edge((size_t)slices + 1);
  for (int r = 0; r <= slices; ++r)
    edge[(size_t)r] = kmin + (uint64_t)((unsigned __int128)kspan * (unsigned)r / (unsigned)slices);
  std::vector<uint64_t> at((size_t)slices + 1, 0);  // where each slice's pairs start
  struct t_count {
    const F *P, *Q;
    const uint64_t* edge;
    uint64_t* at;
    uint32_t np;
    void run(t_cctx*, int r0, int r1) const {
      for (int r = r0; r < r1; ++r) {
        uint64_t n = 0;
        for (uint32_t i = 0, j0, j1; i < np && !zlk_errorflag(); ++i) {
          flat_slicerun(*Q, P->key[i], edge[r], edge[r + 1], j0, j1);
          n += j1 - j0;
        }
        at[r + 1] = n;
      }
    }
  } count{&P, &Q, edge.data(), at.data(), np};
  std::vector<uint64_t> even((size_t)slices + 1);
  for (int r = 0; r <= slices; ++r) even[(size_t)r] = (uint64_t)r;
  zlk_run_ranges(ctx, count, slices, even.data(), slices);
  if (zlk_errorflag()) return false;
  for (int r = 0; r < slices; ++r) at[(size_t)r + 1] += at[(size_t)r];
  if (at[(size_t)slices] != npairs) return false;
  mul.pairs.resize(npairs);
  std::atomic<bool> refused{false};
  struct t_place {
    const F *P, *Q;
    const uint64_t *edge, *at;
    t_blockpair* pairs;
    uint32_t np;
    std::atomic<bool>* refused;
    void run(t_cctx*, int r0, int r1) const {
      for (int r = r0; r < r1; ++r) place(r);
    }
    void place(int r) const {
      const uint64_t lo = edge[r], hi = edge[r + 1];
      std::vector<uint32_t> slot;
      try {
        slot.assign(hi - lo + 1, 0);
      } catch (const std::bad_alloc&) {
        refused->store(true, std::memory_order_relaxed);
        return;
      }
      uint32_t j0, j1;
      for (uint32_t i = 0; i < np && !zlk_errorflag(); ++i) {
        flat_slicerun(*Q, P->key[i], lo, hi, j0, j1);
        for (uint32_t j = j0; j < j1; ++j) ++slot[P->key[i] + Q->key[j] - lo + 1];
      }
      for (uint64_t k = 1; k <= hi - lo; ++k) slot[k] += slot[k - 1];
      t_blockpair* out = pairs + at[r];
      for (uint32_t i = 0; i < np && !zlk_errorflag(); ++i) {
        flat_slicerun(*Q, P->key[i], lo, hi, j0, j1);
        for (uint32_t j = j0; j < j1; ++j) {
          const uint64_t key = P->key[i] + Q->key[j];
          out[slot[key - lo]++] = {key, i, j};
        }
      }
    }
  } place{&P, &Q, edge.data(), at.data(), mul.pairs.data(), np, &refused};
  zlk_run_ranges(ctx, place, slices, at.data(), slices);
  return !refused.load(std::memory_order_relaxed) && !zlk_errorflag();
}

// The pairs of blocks of P and Q by output chunk, in the order (i, j) within
// one: counted into their chunks when the keys span few more chunks than there
// are pairs.
template <class M, class F>
void flat_plan(M& mul, const F& P, const F& Q, uint32_t np, uint32_t nq, uint64_t npairs, uint64_t kmin,
               uint64_t kspan, bool counted) {
  if (counted) {
    std::vector<uint32_t> at(kspan + 1, 0);
    // (the pairs of many small blocks are many: an error raised meanwhile ends the plan)
    for (uint32_t i = 0; i < np && !zlk_errorflag(); ++i)
      for (uint32_t j = 0; j < nq; ++j) ++at[P.key[i] + Q.key[j] - kmin + 1];
    for (uint64_t k = 1; k <= kspan; ++k) at[k] += at[k - 1];
    mul.pairs.resize(npairs);
    for (uint32_t i = 0; i < np && !zlk_errorflag(); ++i)
      for (uint32_t j = 0; j < nq; ++j) {
        const uint64_t key = P.key[i] + Q.key[j];
        mul.pairs[at[key - kmin]++] = {key, i, j};
      }
  } else {
    mul.pairs.reserve(npairs);
    for (uint32_t i = 0; i < np && !zlk_errorflag(); ++i)
      for (uint32_t j = 0; j < nq; ++j) mul.pairs.push_back({P.key[i] + Q.key[j], i, j});
    std::stable_sort(mul.pairs.begin(), mul.pairs.end(),
                     [](const t_blockpair& x, const t_blockpair& y) { return x.key < y.key; });
  }
}

// The sums that the chunks of the plan's pairs span (a chunk: the pairs of one
// key), as flat_cut counts them.
template <class F>
uint64_t flat_span(const std::vector<t_blockpair>& pairs, const F& P, const F& Q) {
  uint64_t span = 0;
  for (size_t k = 0; k < pairs.size();) {
    uint32_t lo = UINT32_MAX, hi = 0;
    const uint64_t key = pairs[k].key;
    for (; k < pairs.size() && pairs[k].key == key; ++k) {
      lo = std::min(lo, P.lo[pairs[k].bp] + Q.lo[pairs[k].bq]);
      hi = std::max(hi, P.hi[pairs[k].bp] + Q.hi[pairs[k].bq]);
    }
    span += hi - lo + 1;
  }
  return span;
}

// The groups of the pairs of mul (a degree of the main variable each) and
// their units, in one pass over the plan: a unit ends with its degree or,
// where cuts are asked (ranges for the workers), once it holds size products
// (probe while the units before it hold less than piece) at a change of
// degree of the variable after the main one. cum[u + 1] - cum[u] is the work
// of unit u, its products and one. The answer: the sums that the chunks span.
// Degrees and those changes end where the keys reach the next multiple of
// their stride: one division a change, not one a pair.
template <class M, class F>
uint64_t flat_cut(M& mul, const F& P, const F& Q, const t_layout& L, bool cuts, uint64_t piece, uint64_t probe,
                  std::vector<uint64_t>& cum) {
  const uint32_t n = (uint32_t)mul.pairs.size();
  const bool bydeg1 = cuts && L.c >= 2;
  uint64_t span = 0, w = 0, degreeend = 0, deg1end = 0;
  uint32_t lo = UINT32_MAX, hi = 0, a = 0;
  size_t u0 = 0;  // the group's first unit
  for (uint32_t k = 0; k < n; ++k) {
    const t_blockpair& p = mul.pairs[k];
    if (!k || p.key >= degreeend) {
      mul.groups.push_back(k);
      degreeend = (p.key / L.cstride[0] + 1) * L.cstride[0];
      u0 = mul.units.size();
    }
    if (bydeg1 && p.key >= deg1end) deg1end = (p.key / L.cstride[1] + 1) * L.cstride[1];
    w += (uint64_t)(P.start[p.bp + 1] - P.start[p.bp]) * (Q.start[p.bq + 1] - Q.start[p.bq]);
    lo = std::min(lo, P.lo[p.bp] + Q.lo[p.bq]);
    hi = std::max(hi, P.hi[p.bp] + Q.hi[p.bq]);
    const bool last = k + 1 == n;
    const uint64_t next = last ? 0 : mul.pairs[k + 1].key;
    if (last || next != p.key) {  // the chunk ends
      span += hi - lo + 1;
      lo = UINT32_MAX, hi = 0;
    }
    const bool groupend = last || next >= degreeend;
    if (!groupend && !(bydeg1 && w >= (cum.back() < piece ? probe : piece) && next >= deg1end)) continue;
    mul.units.push_back({a, k + 1, (uint32_t)(mul.groups.size() - 1), false});
    cum.push_back(cum.back() + w + 1);
    a = k + 1, w = 0;
    if (groupend && mul.units.size() - u0 > 1)
      for (size_t u = u0; u < mul.units.size(); ++u) mul.units[u].part = true;
  }
  return span;
}

// The product M of the flattened operands P and Q (M is a t_flatplan with
// degree(g) and rununit(u)): the blocks paired by output chunk, one job per
// degree of the main variable (par: ranges of units as parallel jobs, heavy
// degrees cut in parts), and the result in normal form in *out, dense when
// M.dense. False, with nothing done, when the dense sums would read back far
// more than the products made (few products scattered over wide spans are the
// list kernels' business), or when its plan cannot be had.
template <class M, class F>
bool flat_run(t_cctx* ctx, M& mul, const F& P, const F& Q, const t_layout& L, bool par, t_variable* mainvar,
              coef* out) {
  const uint32_t np = (uint32_t)P.key.size(), nq = (uint32_t)Q.key.size();
  const uint64_t npairs = (uint64_t)np * nq;
  uint64_t kmin = 0, kspan = 0;
  if (npairs) {
    kmin = *std::min_element(P.key.begin(), P.key.end()) + *std::min_element(Q.key.begin(), Q.key.end());
    kspan = *std::max_element(P.key.begin(), P.key.end()) + *std::max_element(Q.key.begin(), Q.key.end()) - kmin + 1;
  }
  // The plan is sized before it is made: one pair per pair of blocks can pass
  // the machine's memory or the 32-bit pair indices. Then the list kernels,
  // which need no plan, make the same terms.
  const bool counted = npairs && kspan <= 4 * npairs + 1024;
  if (npairs >= UINT32_MAX) return false;
  const uint64_t planbytes = npairs * (sizeof(t_blockpair) + sizeof(uint32_t)) + (counted ? (kspan + 1) * 4 : 0);
  if (planbytes > g_zlk_polymul_flatplan || !zlk_fitsinmemory(planbytes)) return false;
  const int planslices = par && counted && npairs >= kFlatPlanParPairs
                             ? (int)std::min<uint64_t>(kspan, (uint64_t)kFlatPlanSlicesPerWorker * zlk_polytask_workers())
                             : 1;
  try {
    if (planslices > 1) {
      if (!flat_plan_slices(ctx, mul, P, Q, np, npairs, kmin, kspan, planslices)) return false;
    } else {
      flat_plan(mul, P, Q, np, nq, npairs, kmin, kspan, counted);
    }
  } catch (const std::bad_alloc&) {
    return false;  // the system refused it: nothing is made yet
  }
  // the plan is not whole: no product (the caller's kernels stop at once too)
  if (zlk_errorflag()) return false;
  // A truncated product takes the kernel the whole product would take, judged
  // by the whole plan: a term's sums then come in the same order, and a
  // product of doubles is the whole one cut, bit for bit.
  const bool truncated = mul.maxdeg != INT64_MAX || mul.pruned;
  const uint64_t wholespan = truncated ? flat_span(mul.pairs, P, Q) : 0;
  if (truncated) {
    auto past = [&](const t_blockpair& p) {
      return (int64_t)(p.key / L.cstride[0]) + P.off + Q.off > mul.maxdeg || !mul.keep(p);
    };
    mul.pairs.erase(std::remove_if(mul.pairs.begin(), mul.pairs.end(), past), mul.pairs.end());
    if (mul.pairs.empty()) {
      *out = coef_zero();
      return true;
    }
  }
  // every pair of blocks is in the plan: its products are those of the
  // operands' entries, or of the pairs kept
  const uint64_t wholeproducts = (uint64_t)P.idx.size() * Q.idx.size();
  uint64_t products = wholeproducts;
  if (truncated) {
    products = 0;
    for (const t_blockpair& p : mul.pairs)
      products += (uint64_t)(P.start[p.bp + 1] - P.start[p.bp]) * (Q.start[p.bq + 1] - Q.start[p.bq]);
  }
  // par: ranges of consecutive units of about equal work as jobs, each sum
  // made by one unit alone, so that any cut gives the same result. A degree
  // heavier than a range is cut in parts where the variable after the main
  // one (a chunk variable, L.c >= 2) changes degree: the largest degrees of
  // f*(f+1), f = (1+x+y+z+t)^20, are 8 % of the work each.
  const int workers = par ? zlk_polytask_workers() : 1;
  const int ranges = workers > 1 ? kFlatRangesPerWorker * workers : 1;
  const uint64_t least = std::max<uint64_t>(1, flat_jobproducts() / mul.weight);
  const uint64_t piece =
      g_zlk_polymul_flatpiece ? g_zlk_polymul_flatpiece : std::max<uint64_t>(least, products / (uint64_t)ranges + 1);
  // the caller times the first units alone while the helpers wait (the
  // grain): the units of the first piece are cut finer, so that the measure
  // costs a small share of the product rather than a piece of it
  const uint64_t probe = g_zlk_polymul_flatpiece ? piece : std::max<uint64_t>(least, piece / kPolyProbeShare);
  // a group is cut where the variable after the main one changes degree:
  // not within the caller's leaves
  bool cuts = ranges > 1 && L.c >= 2;
  for (int i = 0; cuts && mul.leaves && i < L.nv; ++i)
    if (L.rank[i] == 1 && mul.leaves->takes(mul.vars->v[i])) cuts = false;
  std::vector<uint64_t> cum(1, 0);
  const uint64_t span = flat_cut(mul, P, Q, L, cuts, piece, probe, cum);
  if ((truncated ? wholespan : span) > 8 * wholeproducts + 4096) return false;
  // from here on the product cannot fail
  zlk_polymul_freetarget(ctx);
  mul.groups.push_back((uint32_t)mul.pairs.size());
  const size_t G = mul.groups.size() - 1;
  mul.res.assign(G, coef_zero());
  const size_t U = mul.units.size();
  mul.parts.resize(U);
  uint64_t R = 1;
  if (ranges > 1 && U > 1)
    R = std::min<uint64_t>({U, (uint64_t)ranges, least ? cum.back() / least : U});
  try {
    if (R > 1) {
      struct t_body {
        M* mul;
        void run(t_cctx*, int u0, int u1) const {
          for (int u = u0; u < u1; ++u) mul->rununit((size_t)u);
        }
      } body{&mul};
      zlk_run_ranges(ctx, body, (int)U, cum.data(), (int)R, (int)R * kPolyProbeShare,
                     (int64_t)(products * mul.weight / kFlatMostPairsPerNs));
    } else {
      for (size_t u = 0; u < U; ++u) mul.rununit(u);
    }

    // the degrees in parts: their terms in the variable after the main one, joined
    if (U > G) {
      ++g_zlk_polymul_paths.parts;
      t_variable* v1 = nullptr;
      for (int i = 0; i < L.nv; ++i)
        if (L.rank[i] == 1) v1 = mul.vars->v[i];
      std::vector<std::pair<int, coef>> cells;
      for (size_t u = 0; u < U;) {
        const uint32_t g = mul.units[u].group;
        if (!mul.units[u].part) {
          ++u;
          continue;
        }
        cells.clear();
        const size_t u0 = u;
        for (; u < U && mul.units[u].group == g; ++u)
          cells.insert(cells.end(), mul.parts[u].begin(), mul.parts[u].end());
        if (cells.size() == 1 && cells[0].first == 0) mul.res[g] = cells[0].second;
        else if (!cells.empty()) mul.res[g] = flat_node(v1, mul.dense, cells.begin(), cells.end());
        // their terms are the group's now
        for (size_t k = u0; k < u; ++k) mul.parts[k].clear();
      }
    }

    // the product, in normal form
    std::vector<std::pair<int, coef>> terms;
    for (size_t g = 0; g < G; ++g)
      if (!zlk_iszero(mul.res[g])) terms.push_back({mul.degree(g), mul.res[g]});
    if (terms.empty() || (terms.size() == 1 && terms[0].first == 0))
      *out = terms.empty() ? coef_zero() : terms[0].second;
    else
      *out = flat_node(mainvar, mul.dense, terms.begin(), terms.end());
  } catch (...) {
    // memory refused (error 436): the coefficients made go (a node refused
    // leaves its numbers where they were)
    for (coef& c : mul.res) annulcoef(&c);
    for (auto& part : mul.parts)
      for (auto& t : part) annulcoef(&t.second);
    throw;
  }
  return true;
}
}  // namespace zlk_flat
