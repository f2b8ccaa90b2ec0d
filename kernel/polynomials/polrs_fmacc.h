// dest += x*y for sparse numeric polynomials in one variable, the operands of
// any two kinds of the product grid and dest of their result kind. Three paths
// share the work, chosen by the dispatch at the end of this file:
//   _dense   both operands runs of consecutive degrees: dest gets a node for
//            every product degree first, then the products go through arrays
//            of pointers to the node coefficients;
//   _dense1  one operand a run: a row per term of the other operand, placed by
//            one forward search and then by looking at the next node only;
//   _naive   any operands: each product placed by a forward search from a node
//            known to lie below it.
// A node never moves once linked, so pointers to coefficients stay valid while
// other nodes are inserted. A new node takes a plain product, an existing one
// accumulates; zero coefficients are unlinked at the end when one arose. A
// node linked after the last one moves the recorded highest degree to its own,
// so that readers of getdegreemax never see a stale bound.
//
// Every path checks in 64 bits, before it writes anything, that the degrees it
// would form fit in 32 bits: else run-time error 705, dest unchanged, false.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numeric>
#include <optional>
#include <type_traits>
#include <vector>
#include "polynomials/polr_elem.h"
#include "polynomials/polr_fmacc_elem.h"
#include "polynomials/polrd_fmacc.h"
#include "numbers/mp/mp.h"
#include "runtime/containers/containers.h"
#include "runtime/system/system.h"
#include "series/recpoly/recpoly.h"

// Paths of the sparse dispatch, for the tests' recording hook.
enum class ePolrsFmaccPath { naive, dense, dense1 };
// Called by the dispatch, when set, with the path it takes and the first
// coefficient of the array it passes first (null for the list path when no
// arrays were made).
extern void (*g_zlk_polrs_fmacc_pathhook)(ePolrsFmaccPath path, const void* firstcoef);

// Pointers to p's coefficients and p's degrees, in list order, into arrays of
// getlen entries.
template <class P, class C, class N, class A>
void polrs_fillstackarraydeg(const t_polrs_base<P, C, N, A>& p, const C** pc, int* pd) {
  int i = 0;
  for (auto it = p.getiter(); it.end(); it.next(), ++i) {
    pc[i] = it.getcoef();
    pd[i] = it.getdegree();
  }
}

namespace polrs_fmacc_detail {
template <class ND>
inline void linked(ND* n, int32_t& dmax) {
  if (!n->next) dmax = n->deg;
}
// A fresh node's coefficient written with a*b; an existing one accumulates.
template <class ND, class X, class Y>
inline bool put(ND* n, bool found, const X& a, const Y& b) {
  if (found) {
    fminc(n->c, a, b);
  } else {
    allocate(n->c);
    mul(n->c, a, b);
  }
  return zlk_iszero(n->c);
}
// Term count and last degree of a list (0 and nothing when empty).
template <class L>
inline int lenlast(const L& p, int& last) {
  int n = 0;
  for (auto t = p.getrootterm(); t; t = t->next, ++n) last = t->deg;
  return n;
}

// GMP integers or rationals on all three sides: the sums of the packed
// product of the operands laid over their degree spans (null in the gaps),
// merged into dest's list as the product hands them over, each new node's
// number made from the sum once. Taken when the spans are dense enough for
// the packed product to pay beside the nx*ny products of the loops
// (zlk_kron_spans_pay); false, with nothing done, when the product takes the
// paths' own loops. The nodes that stay are those the loops leave: a degree
// whose sum is zero gets none, a node that cancels is unlinked.
template <class CD, class CX, class CY>
inline constexpr bool packs =
    std::is_same_v<CD, CX> && std::is_same_v<CD, CY> && mp_vfmacc_detail::kronval<CD>;
// Both operands lists of doubles, the result too.
template <class CD, class CX, class CY>
inline constexpr bool alldbl = std::is_same_v<CD, double> && std::is_same_v<CX, double> && std::is_same_v<CY, double>;
// Nodes for a list being built, taken from the slabs many at a time (one
// call for a batch rather than one a node); those left over go back.
template <class ND>
class t_nodebatch {
  static_assert(std::is_same_v<typename ND::allocator_t, polrs_fballoc_t<ND>> && polrs_fballoc_t<ND>::small);

 public:
  static constexpr int64_t kBatch = 256;
  t_nodebatch() = default;
  t_nodebatch(const t_nodebatch&) = delete;
  t_nodebatch& operator=(const t_nodebatch&) = delete;
  ~t_nodebatch() {
    while (used_ < have_) ND::allocator_t::free(static_cast<ND*>(buf_[used_++]));
  }
  // a node of degree d; at most `left` more are asked for after this one
  ND* get(int d, int64_t left) {
    if (used_ == have_) {
      // a batch refused (error 436) leaves none to give back: the blocks it
      // took went back with the refusal
      const int want = (int)std::min<int64_t>(kBatch, left + 1);
      used_ = have_ = 0;
      ND::allocator_t::alloc_many(buf_, (size_t)want);
      have_ = want;
    }
    ND* t = static_cast<ND*>(buf_[used_++]);
    t->deg = d;
    // the invalid state until its number is made, as polrs_term_malloc gives it
    using C = std::remove_reference_t<decltype(t->c)>;
    if constexpr (polr_ownsmem<C>) std::memset(&t->c, 0, sizeof(C));
    return t;
  }

 private:
  void* buf_[kBatch];
  int have_ = 0, used_ = 0;
};

// The sums into dest's nodes, from degree lo on, span degrees at most; a
// new node's number is made from the sum's words where it lies (its limbs
// taken a batch at a time), else set from the sum.
template <class LD>
struct t_packedat {
  using ND = typename LD::node_t;
  ND** root;
  int64_t lo, span;
  int32_t dmax;
  ND* hint = nullptr;
  bool cancel = false, moved = false;
  t_nodebatch<ND> nodes;
  t_ratmpcells words;
  t_packedat(LD& dest, int64_t lo, int64_t span)
      : root(dest.getprootterm()), lo(lo), span(span), dmax(dest.getdegreemax()) {}
  // into a list of its own, empty, that the caller links
  t_packedat(ND** root, int64_t lo, int64_t span) : root(root), lo(lo), span(span), dmax(INT32_MIN) {}
  // the node of degree lo + k; a new one linked, its number raw
  ND* at(int64_t k, bool& found) {
    ND* node = polrs_term_resize(root, (int)(lo + k), hint, found, [&](int d) { return nodes.get(d, span - 1 - k); });
    if (!found) linked(node, dmax), moved = true;
    hint = node;
    return node;
  }
  void finish(LD& dest) const {
    if (cancel) dest.remove0();
    else if (moved) dest.setdegreemax(dmax);
  }
};
inline unsigned __int128 magnitude(int64_t v) { return v < 0 ? 0 - (uint64_t)v : (uint64_t)v; }
template <class LD>
struct t_packedz final : t_mpz_kronsink, t_packedat<LD> {
  using t_packedat<LD>::t_packedat;
  void word(int64_t k, int64_t v) override {
    bool found;
    __mpz_struct* c = this->at(k, found)->c;
    if (!found) return this->words.set(c, magnitude(v), v < 0);
    if (v > 0) mpz_add_ui(c, c, (unsigned long)v);
    else mpz_sub_ui(c, c, -(unsigned long)v);
    this->cancel |= !mpz_sgn(c);
  }
  void big(int64_t k, const __mpz_struct* v) override {
    bool found;
    __mpz_struct* c = this->at(k, found)->c;
    if (!found) return mpz_init_set(c, v);
    mpz_add(c, c, v);
    this->cancel |= !mpz_sgn(c);
  }
};
template <class LD>
struct t_packedq final : t_mpq_kronsink, t_packedat<LD> {
  using t_packedat<LD>::t_packedat;
  void word(int64_t k, int64_t num, uint64_t den) override {
    bool found;
    __mpq_struct* c = this->at(k, found)->c;
    if (!found) return this->words.set(c, magnitude(num), den, num < 0);
    mpq_t t;
    mpq_init(t);
    mpz_set_si(mpq_numref(t), (long)num);
    mpz_set_ui(mpq_denref(t), (unsigned long)den);
    mpq_add(c, c, t);
    mpq_clear(t);
    this->cancel |= !mpq_sgn(c);
  }
  void big(int64_t k, const __mpq_struct* v) override {
    bool found;
    __mpq_struct* c = this->at(k, found)->c;
    if (!found) {
      mpq_init(c);
      return mpq_set(c, v);
    }
    mpq_add(c, c, v);
    this->cancel |= !mpq_sgn(c);
  }
};
// Rationals into an empty dest over the workers: each of n ranges of degrees
// builds a list of its own, the lists linked in order afterwards (also when
// memory is refused, so that dest owns every node made). The nodes and
// numbers are those of one list built in one pass.
template <class LD>
bool packedq_parts(LD& dest, int64_t lo, int64_t hi, const __mpq_struct* const* ex, int64_t sx,
                   const __mpq_struct* const* ey, int64_t sy, int n) {
  using ND = typename LD::node_t;
  std::vector<ND*> heads((size_t)n, nullptr);
  std::vector<std::unique_ptr<t_packedq<LD>>> parts;
  std::vector<t_mpq_kronsink*> sinks;
  auto link = [&] {
    ND** at = dest.getprootterm();
    ND* last = nullptr;
    for (size_t i = 0; i < parts.size(); ++i) {
      if (!heads[i]) continue;
      *at = heads[i];
      last = parts[i]->hint;
      at = &last->next;
    }
    if (last) dest.setdegreemax(last->deg);
  };
  bool done;
  try {
    parts.reserve((size_t)n), sinks.reserve((size_t)n);
    for (int i = 0; i < n; ++i) {
      parts.push_back(std::make_unique<t_packedq<LD>>(&heads[(size_t)i], lo, hi - lo + 1));
      sinks.push_back(parts.back().get());
    }
    done = zlk_mpq_kron_each(0, hi - lo, ex, sx, ey, sy, sinks.data(), n);
  } catch (...) {
    link();
    throw;
  }
  link();
  return done;
}

template <bool TR, class LD, class X, class Y>
bool packed(LD& dest, const X* const* px, const int* dx, int nx, const Y* const* py, const int* dy, int ny,
            int order, int parallel = 0) {
  using CD = typename LD::elem_t;
  if constexpr (!packs<CD, X, Y>) {
    return false;
  } else {
    const int64_t sx = (int64_t)dx[nx - 1] - dx[0] + 1, sy = (int64_t)dy[ny - 1] - dy[0] + 1;
    if (!zlk_kron_pays(nx, ny) || !zlk_kron_spans_pay(nx, sx, ny, sy)) return false;
    const int64_t lo = (int64_t)dx[0] + dy[0];
    const int64_t hi = TR ? std::min<int64_t>(order, lo + sx + sy - 2) : lo + sx + sy - 2;
    if (hi < lo) return true;
    // a run is read in place, an operand with gaps laid over its span
    std::vector<const CD*> ax, ay;
    auto spread = [](std::vector<const CD*>& a, const CD* const* p, const int* d, int n, int64_t span) {
      if (span == n) return p;
      a.assign((size_t)span, nullptr);
      for (int i = 0; i < n; ++i) a[d[i] - d[0]] = p[i];
      return static_cast<const CD* const*>(a.data());
    };
    // a square also when the operands are two lists of the same nodes (a power
    // squares copies of one series): one squaring needs half the memory
    const bool square =
        nx == ny && (px == static_cast<const void*>(py) ||
                     std::equal(px, px + nx, reinterpret_cast<const CD* const*>(py)));
    using E = std::remove_extent_t<CD>;
    auto ex = reinterpret_cast<const E* const*>(spread(ax, px, dx, nx, sx));
    auto ey = square ? ex : reinterpret_cast<const E* const*>(spread(ay, py, dy, ny, sy));
    if constexpr (std::is_same_v<E, __mpz_struct>) {
      t_packedz<LD> put(dest, lo, hi - lo + 1);
      zlk_mpz_kron_each(0, hi - lo, ex, sx, ey, sy, put);
      put.finish(dest);
    } else {
      const int parts = parallel && !*dest.getprootterm() ? zlk_kron_parts(hi - lo + 1) : 1;
      if (parts > 1) return packedq_parts(dest, lo, hi, ex, sx, ey, sy, parts);
      t_packedq<LD> put(dest, lo, hi - lo + 1);
      if (!zlk_mpq_kron_each(0, hi - lo, ex, sx, ey, sy, put)) return false;
      put.finish(dest);
    }
    return true;
  }
}

// Doubles on all three sides: the products accumulated into an array over
// the product's degree span, which starts from dest's values there, then
// written back into the list. Each cell takes the same products in the same
// order as the list loops (the outer operand's terms ascending, each product
// rounded, then the sum), and a cell that no node held starts from +0, which
// changes no sum but the sign of a zero; the zeros are unlinked, as the loops
// unlink them. Only for spans at most about sixteen times the terms (the
// array's cells then cost less than the walk's search for a node: two lists
// of 10,000 terms five degrees apart took 0.8 ms where the walk took 110);
// false, with nothing done, otherwise. The operands' values (vo outer, vi
// inner) and degrees come in arrays.
inline bool spreadpays(const int* dd, int m, const int* di, int n) {
  const int64_t so = (int64_t)dd[m - 1] - dd[0] + 1, si = (int64_t)di[n - 1] - di[0] + 1;
  return so <= 16 * (int64_t)m + 16 && si <= 16 * (int64_t)n + 16 && (int64_t)m * n >= 64;
}
// Operands with gaps, into cells that start from zero: laid over their spans
// (zeros in the gaps) for the transform of the dense rows, when their m*n
// products outweigh its work over the spans and it gives every cell as the
// exact sum, which is what the loops give then (they round nothing). False,
// acc unchanged, otherwise.
inline bool spreadfft(double* acc, int64_t top, const double* vo, const int* dd, int m, int64_t so,
                      const double* vi, const int* di, int n, int64_t si) {
  const double len = (double)(so + si - 1);
  if ((double)m * n < kDblFftWorkRatio * len * std::log2(len)) return false;
  std::vector<double> xo((size_t)so, 0.0), xi((size_t)si, 0.0);
  for (int i = 0; i < m; ++i) xo[(size_t)(dd[i] - dd[0])] = vo[i];
  for (int j = 0; j < n; ++j) xi[(size_t)(di[j] - di[0])] = vi[j];
  return zlk_dbl_fftband_exact(acc, 0, top, xo.data(), so, xi.data(), si);
}
template <bool TR, class LD>
bool spreadvals(LD& dest, const double* vo, const int* dd, int m, const double* vi, const int* di, int n,
                int order) {
  using ND = typename LD::node_t;
  if (!spreadpays(dd, m, di, n)) return false;
  const int64_t so = (int64_t)dd[m - 1] - dd[0] + 1, si = (int64_t)di[n - 1] - di[0] + 1;
  const int64_t lo = (int64_t)dd[0] + di[0];
  const int64_t hi = TR ? std::min<int64_t>(order, lo + so + si - 2) : lo + so + si - 2;
  if (hi < lo) return true;
  const int64_t top = hi - lo;
  std::vector<double> acc((size_t)top + 1, 0.0);
  ND** root = dest.getprootterm();
  ND* before = nullptr;  // the last node below lo
  ND* first = *root;
  while (first && first->deg < lo) before = first, first = first->next;
  int64_t held = 0;  // dest's nodes in the span
  for (ND* t = first; t && t->deg <= hi; t = t->next) acc[t->deg - lo] = t->c, ++held;
  if (so == m && si == n) {
    vdbl_fmaccband(acc.data(), 0, top, vo, m, vi, n);
  } else if (held || !spreadfft(acc.data(), top, vo, dd, m, so, vi, di, n, si)) {
    for (int i = 0; i < m; ++i) {
      const int64_t base = (int64_t)dd[i] - dd[0];
      if (base > top) break;
      const double o = vo[i];
      double* r = acc.data() + base;
      if (si == n) {
        const int64_t cnt = std::min<int64_t>(n, top - base + 1);
        for (int64_t j = 0; j < cnt; ++j) r[j] = r[j] + o * vi[j];
      } else {
        for (int j = 0; j < n; ++j) {
          const int64_t k = (int64_t)di[j] - di[0];
          if (base + k > top) break;
          r[k] = r[k] + o * vi[j];
        }
      }
    }
  }
  int32_t dmax = dest.getdegreemax();
  bool cancel = false, moved = false;
  ND* prev = before;
  ND* cur = first;
  t_nodebatch<ND> fresh;
  const int64_t most = top + 1 - held;  // new nodes at most
  int64_t made = 0;
  for (int64_t k = 0; k <= top; ++k) {
    const double v = acc[(size_t)k];
    if (cur && cur->deg == lo + k) {
      cur->c = v;
      cancel |= v == 0;
      prev = cur;
      cur = cur->next;
    } else if (v != 0 || v != v) {
      ND* t = fresh.get((int)(lo + k), most - ++made);
      t->c = v;
      ND** link = prev ? &prev->next : root;
      t->next = *link;
      *link = t;
      linked(t, dmax), moved = true;
      prev = t;
    }
  }
  if (cancel) dest.remove0();
  else if (moved) dest.setdegreemax(dmax);
  return true;
}
// Lists whose degrees each lie on a lattice of one step g > 1 (every degree
// its list's first plus a multiple of g), into an empty dest: the degrees
// divided by g go through the array over the spans as above, and the
// product's nodes take back degree lo + g k. Each cell takes the same
// products in the same order as the loops; two lists of 10,000 terms 40
// degrees apart took 0.3 ms where the walk took 110. False, dest unchanged,
// when a lattice of a step above 1 holds not both lists or its spans do not
// pay either.
template <bool TR, class LD>
bool spreadstep(LD& dest, const double* vo, const int* dd, int m, const double* vi, const int* di, int n,
                int order) {
  using ND = typename LD::node_t;
  if (*dest.getprootterm() || (int64_t)m * n < 64) return false;
  uint64_t g = 0;
  for (int i = 1; i < m && g != 1; ++i) g = std::gcd(g, (uint64_t)((int64_t)dd[i] - dd[0]));
  for (int j = 1; j < n && g != 1; ++j) g = std::gcd(g, (uint64_t)((int64_t)di[j] - di[0]));
  if (g < 2) return false;
  const int64_t lo = (int64_t)dd[0] + di[0];
  if (TR && order < lo) return true;
  const int64_t step = (int64_t)g;
  // the lattice's degrees, from the lists' first ones (below the originals:
  // they fit in 32 bits)
  std::vector<int> cd((size_t)m), ci((size_t)n);
  for (int i = 0; i < m; ++i) cd[i] = (int)(dd[0] + ((int64_t)dd[i] - dd[0]) / step);
  for (int j = 0; j < n; ++j) ci[j] = (int)(di[0] + ((int64_t)di[j] - di[0]) / step);
  const int corder = TR ? (int)std::min<int64_t>(INT32_MAX, lo + (order - lo) / step) : 0;
  if (!spreadpays(cd.data(), m, ci.data(), n) || !spreadvals<TR>(dest, vo, cd.data(), m, vi, ci.data(), n, corder))
    return false;
  ND* last = nullptr;
  for (ND* t = *dest.getprootterm(); t; t = t->next) t->deg = (int)(lo + (t->deg - lo) * step), last = t;
  if (last) dest.setdegreemax(last->deg);
  return true;
}
// The same from arrays of pointers to the values.
template <bool TR, class LD, class X, class Y>
bool spreaddbl(LD& dest, const X* const* po, const int* dd, int m, const Y* const* pi, const int* di, int n,
               int order) {
  using CD = typename LD::elem_t;
  if constexpr (!alldbl<CD, X, Y>) {
    return false;
  } else {
    if (!spreadpays(dd, m, di, n)) return false;
    std::vector<double> vo((size_t)m), vi((size_t)n);
    for (int i = 0; i < m; ++i) vo[i] = *po[i];
    for (int j = 0; j < n; ++j) vi[j] = *pi[j];
    return spreadvals<TR>(dest, vo.data(), dd, m, vi.data(), di, n, order);
  }
}

// The values (doubles) or the addresses of the numbers (GMP integers and
// fractions, E a pointer) and the degrees of two lists, each read in one walk
// that also gives the counts and last degrees the entries check: the product
// of long lists takes them from the arrays. The arrays are the thread's, kept
// between products up to a bounded length, or the object's own when the
// thread's are in use.
template <class E>
struct t_listread {
  struct t_side {
    std::vector<E> v;
    std::vector<int> d;
    int n = 0;
    int last() const { return d[(size_t)n - 1]; }
  };
  t_listread() : mine_(!busy()) {
    if (mine_) busy() = true;
  }
  ~t_listread() {
    if (!mine_) return;
    for (int i = 0; i < 2; ++i)
      if (kept()[i].v.capacity() > (size_t(1) << 18)) kept()[i] = t_side();
    busy() = false;
  }
  t_listread(const t_listread&) = delete;
  t_listread& operator=(const t_listread&) = delete;
  t_side& x() { return mine_ ? kept()[0] : own_[0]; }
  // (x's arrays for a square)
  t_side& y() { return same_ ? x() : mine_ ? kept()[1] : own_[1]; }
  // both lists; false when either has no term. Two lists of the same nodes
  // (a power squares copies of one polynomial) are read once: the second
  // walk and its arrays were a twentieth of a first square of 2000 terms.
  template <class LX, class LY>
  bool read(const LX& a, const LY& b) {
    same_ = false;
    if constexpr (std::is_same_v<LX, LY>)
      if (a.getrootterm() == b.getrootterm()) {
        same_ = true;
        return one(a, x());
      }
    return one(a, x()) && one(b, y());
  }

 private:
  // One walk; arrays too short are sized once for the rest of the list,
  // counted from where they ran out (grown by doubling, a first long list was
  // faulted in and copied about twice its size).
  template <class L>
  static bool one(const L& p, t_side& t) {
    t.n = 0;
    for (auto n = p.getrootterm(); n; n = n->next, ++t.n) {
      if ((size_t)t.n == t.v.size()) grow(t, n);
      if constexpr (std::is_pointer_v<E>) t.v[(size_t)t.n] = &n->c;
      else t.v[(size_t)t.n] = n->c;
      t.d[(size_t)t.n] = n->deg;
    }
    return t.n > 0;
  }
  template <class N>
  static void grow(t_side& t, const N* from) {
    size_t want = (size_t)t.n;
    for (const N* n = from; n; n = n->next) ++want;
    want = std::max<size_t>(64, want);
    std::vector<E> v;
    std::vector<int> d;
    v.reserve(want), d.reserve(want);
    zlk_advise_populate(v.data(), want * sizeof(E));
    zlk_advise_populate(d.data(), want * sizeof(int));
    v.assign(t.v.begin(), t.v.begin() + t.n), d.assign(t.d.begin(), t.d.begin() + t.n);
    v.resize(want), d.resize(want);
    t.v.swap(v), t.d.swap(d);
  }
  static t_side* kept() {
    static thread_local t_side k[2];
    return k;
  }
  static bool& busy() {
    static thread_local bool b = false;
    return b;
  }
  const bool mine_;
  t_side own_[2];
  bool same_ = false;
};
using t_dblread = t_listread<double>;

// The list walk: x's terms outer, y's inner. TR cuts at order. nx and ny,
// when known, are the operands' term counts; lists already read (doubles,
// or GMP numbers of one kind) come in read.
template <bool TR, class LD, class LX, class LY, class RD = t_dblread>
void naive(LD& dest, const LX& x, const LY& y, int order, int nx = 0, int ny = 0, RD* read = nullptr,
           int parallel = 0) {
  using ND = typename LD::node_t;
  using CD = typename LD::elem_t;
  using CX = typename LX::elem_t;
  using CY = typename LY::elem_t;
  if constexpr (alldbl<CD, CX, CY>) {
    static_assert(std::is_same_v<RD, t_dblread>);
    std::optional<t_dblread> own;
    const bool fresh = !read;
    if (fresh) read = &own.emplace();
    if (!fresh || read->read(x, y)) {
      const double *vx = read->x().v.data(), *vy = read->y().v.data();
      const int *ex = read->x().d.data(), *ey = read->y().d.data();
      const int mx = read->x().n, my = read->y().n;
      if (spreadvals<TR>(dest, vx, ex, mx, vy, ey, my, order) || spreadstep<TR>(dest, vx, ex, mx, vy, ey, my, order))
        return;
    }
  }
  if constexpr (packs<CD, CX, CY>) {
    using RX = t_listread<const CX*>;
    std::optional<RX> own;
    RX* r = nullptr;
    if constexpr (std::is_same_v<RD, RX>) r = read;
    if (!r) {
      r = &own.emplace();
      r->read(x, y);
    }
    if (r->x().n && r->y().n) {
      const bool same = static_cast<const void*>(&x) == static_cast<const void*>(&y);
      if (packed<TR>(dest, r->x().v.data(), r->x().d.data(), r->x().n, same ? r->x().v.data() : r->y().v.data(),
                     r->y().d.data(), r->y().n, order, parallel))
        return;
    }
  }
  t_polr_roundkeep<std::remove_all_extents_t<typename LD::elem_t>> keep;
  ND** root = dest.getprootterm();
  int32_t dmax = dest.getdegreemax();
  ND *prevfirst = nullptr, *prevlast = nullptr;
  bool cancel = false, moved = false;
  for (auto ix = x.getiter(); ix.end(); ix.next()) {
    auto iy = y.getiter();
    if (!iy.end()) break;
    const auto& a = *ix.getcoef();
    const int64_t dx = ix.getdegree();
    const int64_t c = dx + iy.getdegree();
    if (TR && c > order) break;
    bool found;
    ND* node;
    if (prevlast && prevlast->deg == c) {
      node = prevlast;
      found = true;
    } else {
      node = polrs_term_resize(root, (int)c, prevlast && prevlast->deg < c ? prevlast : prevfirst, found);
    }
    if (!found) linked(node, dmax), moved = true;
    ND* first = node;
    cancel |= put(node, found, a, *iy.getcoef());
    for (iy.next(); iy.end(); iy.next()) {
      const int64_t e = dx + iy.getdegree();
      if (TR && e > order) break;
      node = polrs_term_resize(root, (int)e, node, found);
      if (!found) linked(node, dmax), moved = true;
      cancel |= put(node, found, a, *iy.getcoef());
    }
    prevlast = node;
    prevfirst = first;
  }
  if (cancel) dest.remove0();
  else if (moved) dest.setdegreemax(dmax);
}

// Both operands runs; lo is the lowest product degree.
template <bool TR, class LD, class X, class Y>
void dense(LD& dest, const X* const* px, int nx, const Y* const* py, int ny, int lo, int order) {
  using ND = typename LD::node_t;
  using CD = typename LD::elem_t;
  if (TR && lo > order) return;
  const int64_t top = (int64_t)lo + nx + ny - 2;
  const int hi = (int)(TR ? std::min<int64_t>(order, top) : top);
  // at most 1999 pointers from the dispatch; a larger direct call uses the heap
  constexpr int kstack = 1999;
  CD* stackpr[kstack];
  std::unique_ptr<CD*[]> heappr;
  CD** pr = stackpr;
  if (nx + ny - 1 > kstack) {
    heappr.reset(zlk_new_array<CD*>((size_t)nx + ny - 1));
    pr = heappr.get();
  }
  ND** root = dest.getprootterm();
  ND* node = nullptr;
  for (int64_t d = lo; d <= hi; ++d) {
    bool found;
    node = polrs_term_resize(root, (int)d, node, found);
    if (!found) polr_zero(node->c);
    pr[d - lo] = &node->c;
  }
  if (TR)
    pvfmacctr(pr, lo, order, px, nx, py, ny);
  else
    pvfmaccnotr_rows(pr, px, nx, py, ny);
  dest.remove0();
}

// One run (pr, dr, n) times the other operand (po, dd, m): the run's
// coefficient is always the left factor.
template <bool TR, class LD, class R, class O>
void dense1(LD& dest, const R* const* pr, const int* dr, int n, const O* const* po, const int* dd, int m, int order) {
  using ND = typename LD::node_t;
  if (packed<TR>(dest, pr, dr, n, po, dd, m, order) || spreaddbl<TR>(dest, po, dd, m, pr, dr, n, order)) return;
  t_polr_roundkeep<std::remove_all_extents_t<typename LD::elem_t>> keep;
  ND** root = dest.getprootterm();
  int32_t dmax = dest.getdegreemax();
  ND* hint = nullptr;
  bool cancel = false, moved = false;
  for (int i = 0; i < m; ++i) {
    const auto& b = *po[i];
    const int64_t c = (int64_t)dr[0] + dd[i];
    if (TR && c > order) break;
    bool found;
    ND* cur = polrs_term_resize(root, (int)c, hint, found);
    if (!found) {
      polr_zero(cur->c);
      linked(cur, dmax), moved = true;
    }
    hint = cur;
    fminc(cur->c, *pr[0], b);
    cancel |= zlk_iszero(cur->c);
    for (int j = 1; j < n; ++j) {
      const int64_t e = c + j;
      if (TR && e > order) break;
      if (cur->next && cur->next->deg == e) {
        cur = cur->next;
        fminc(cur->c, *pr[j], b);
      } else {
        cur = dest.insertnext((int)e, cur);
        allocate(cur->c);
        mul(cur->c, *pr[j], b);
        linked(cur, dmax), moved = true;
      }
      cancel |= zlk_iszero(cur->c);
    }
  }
  if (cancel) dest.remove0();
  else if (moved) dest.setdegreemax(dmax);
}

// A run: each degree one above the one before (true for 0 or 1 term).
inline bool isrun(const int* d, int n) {
  for (int i = 0; i + 1 < n; ++i)
    if (d[i] + 1 != d[i + 1]) return false;
  return true;
}
inline void record(ePolrsFmaccPath p, const void* first) {
  if (g_zlk_polrs_fmacc_pathhook) g_zlk_polrs_fmacc_pathhook(p, first);
}

// The dispatch behind both forms, after the degree check.
template <bool TR, class LD, class LX, class LY, class RD = t_dblread>
void dispatch(LD& dest, const LX& x, int nx, const LY& y, int ny, int order, int parallel, RD* read = nullptr) {
  if (nx + ny > 2000) {
    record(ePolrsFmaccPath::naive, nullptr);
    return naive<TR>(dest, x, y, order, nx, ny, read, parallel);
  }
  using CX = typename LX::elem_t;
  using CY = typename LY::elem_t;
  auto* px = static_cast<const CX**>(__builtin_alloca(sizeof(const CX*) * nx));
  auto* py = static_cast<const CY**>(__builtin_alloca(sizeof(const CY*) * ny));
  auto* dx = static_cast<int*>(__builtin_alloca(sizeof(int) * nx));
  auto* dy = static_cast<int*>(__builtin_alloca(sizeof(int) * ny));
  polrs_fillstackarraydeg(x, px, dx);
  polrs_fillstackarraydeg(y, py, dy);
  const bool runx = isrun(dx, nx), runy = isrun(dy, ny);
  if (runx && runy) {
    record(ePolrsFmaccPath::dense, px[0]);
    dense<TR>(dest, px, nx, py, ny, dx[0] + dy[0], order);
  } else if (runx) {
    record(ePolrsFmaccPath::dense1, px[0]);
    dense1<TR>(dest, px, dx, nx, py, dy, ny, order);
  } else if (runy) {
    record(ePolrsFmaccPath::dense1, py[0]);
    dense1<TR>(dest, py, dy, ny, px, dx, nx, order);
  } else {
    record(ePolrsFmaccPath::naive, px[0]);
    naive<TR>(dest, x, y, order);
  }
}
}  // namespace polrs_fmacc_detail

// ---- the paths, each usable on its own ----

template <class PX, class CX, class NX, class AX, class PY, class CY, class NY, class AY, class PD, class CD,
          class ND, class AD>
bool polrs_fmaccnotr_polrs_polrs_same_naive(t_polrs_base<PD, CD, ND, AD>& dest, const t_polrs_base<PX, CX, NX, AX>& x,
                                            const t_polrs_base<PY, CY, NY, AY>& y, int parallel) {
  (void)parallel;
  int lx = 0, ly = 0;
  if (!polrs_fmacc_detail::lenlast(x, lx) || !polrs_fmacc_detail::lenlast(y, ly)) return true;
  if (!polr_degreesfit((int64_t)x.getdegreemin() + y.getdegreemin(), (int64_t)lx + ly)) return false;
  polrs_fmacc_detail::naive<false>(dest, x, y, 0);
  return true;
}
template <class PX, class CX, class NX, class AX, class PY, class CY, class NY, class AY, class PD, class CD,
          class ND, class AD>
bool polrs_fmacctr_polrs_polrs_same_naive(t_polrs_base<PD, CD, ND, AD>& dest, const t_polrs_base<PX, CX, NX, AX>& x,
                                          const t_polrs_base<PY, CY, NY, AY>& y, int order, int parallel) {
  (void)parallel;
  if (!x.getrootterm() || !y.getrootterm()) return true;
  // the highest degree formed is at most the order, a 32-bit value
  if (!polr_degreesfit((int64_t)x.getdegreemin() + y.getdegreemin(), order)) return false;
  polrs_fmacc_detail::naive<true>(dest, x, y, order);
  return true;
}

template <class PD, class CD, class ND, class AD, class X, class Y>
bool polrs_fmaccnotr_polrs_polrs_same_dense(t_polrs_base<PD, CD, ND, AD>& dest, const X* const* px, int nx,
                                            const Y* const* py, int ny, int lo) {
  if (nx <= 0 || ny <= 0) return true;
  if (!polr_degreesfit(lo, (int64_t)lo + nx + ny - 2)) return false;
  polrs_fmacc_detail::dense<false>(dest, px, nx, py, ny, lo, 0);
  return true;
}
template <class PD, class CD, class ND, class AD, class X, class Y>
bool polrs_fmacctr_polrs_polrs_same_dense(t_polrs_base<PD, CD, ND, AD>& dest, const X* const* px, int nx,
                                          const Y* const* py, int ny, int lo, int order) {
  if (nx <= 0 || ny <= 0) return true;
  if (!polr_degreesfit(lo, std::min<int64_t>(order, (int64_t)lo + nx + ny - 2))) return false;
  polrs_fmacc_detail::dense<true>(dest, px, nx, py, ny, lo, order);
  return true;
}

template <class PD, class CD, class ND, class AD, class R, class O>
bool polrs_fmaccnotr_polrs_polrs_same_dense1(t_polrs_base<PD, CD, ND, AD>& dest, const R* const* pr, const int* dr,
                                             int n, const O* const* po, const int* dd, int m) {
  if (n <= 0 || m <= 0) return true;
  if (!polr_degreesfit((int64_t)dr[0] + dd[0], (int64_t)dr[n - 1] + dd[m - 1])) return false;
  polrs_fmacc_detail::dense1<false>(dest, pr, dr, n, po, dd, m, 0);
  return true;
}
template <class PD, class CD, class ND, class AD, class R, class O>
bool polrs_fmacctr_polrs_polrs_same_dense1(t_polrs_base<PD, CD, ND, AD>& dest, const R* const* pr, const int* dr,
                                           int n, const O* const* po, const int* dd, int m, int order) {
  if (n <= 0 || m <= 0) return true;
  if (!polr_degreesfit((int64_t)dr[0] + dd[0], std::min<int64_t>(order, (int64_t)dr[n - 1] + dd[m - 1])))
    return false;
  polrs_fmacc_detail::dense1<true>(dest, pr, dr, n, po, dd, m, order);
  return true;
}

// ---- the dispatch ----

// dest += x*y, every degree kept. An operand without terms leaves dest as it is.
template <class PX, class CX, class NX, class AX, class PY, class CY, class NY, class AY, class PD, class CD,
          class ND, class AD>
bool polr_fmaccnotr_polr_polr_same(t_polrs_base<PD, CD, ND, AD>& dest, const t_polrs_base<PX, CX, NX, AX>& x,
                                   const t_polrs_base<PY, CY, NY, AY>& y, int parallel) {
  if constexpr (polrs_fmacc_detail::alldbl<CD, CX, CY>) {
    polrs_fmacc_detail::t_dblread read;
    if (!read.read(x, y)) return true;
    if (!polr_degreesfit((int64_t)read.x().d[0] + read.y().d[0], (int64_t)read.x().last() + read.y().last()))
      return false;
    polrs_fmacc_detail::dispatch<false>(dest, x, read.x().n, y, read.y().n, 0, parallel, &read);
    return true;
  } else if constexpr (polrs_fmacc_detail::packs<CD, CX, CY>) {
    // the walk that counts the long lists also gives the packed product its arrays
    polrs_fmacc_detail::t_listread<const CX*> read;
    if (!read.read(x, y)) return true;
    if (!polr_degreesfit((int64_t)read.x().d[0] + read.y().d[0], (int64_t)read.x().last() + read.y().last()))
      return false;
    polrs_fmacc_detail::dispatch<false>(dest, x, read.x().n, y, read.y().n, 0, parallel, &read);
    return true;
  }
  int lx = 0, ly = 0;
  const int nx = polrs_fmacc_detail::lenlast(x, lx), ny = polrs_fmacc_detail::lenlast(y, ly);
  if (!nx || !ny) return true;
  if (!polr_degreesfit((int64_t)x.getdegreemin() + y.getdegreemin(), (int64_t)lx + ly)) return false;
  polrs_fmacc_detail::dispatch<false>(dest, x, nx, y, ny, 0, parallel);
  return true;
}
// dest += x*y without the degrees above the truncation order of x's variable at
// level tws; a variable that the context does not truncate keeps every degree.
template <class PX, class CX, class NX, class AX, class PY, class CY, class NY, class AY, class PD, class CD,
          class ND, class AD>
bool polrs_fmacctr_polrs_polrs_same(t_cctx* cctx, t_polrs_base<PD, CD, ND, AD>& dest,
                                    const t_polrs_base<PX, CX, NX, AX>& x, const t_polrs_base<PY, CY, NY, AY>& y,
                                    const t_troncworkstack* tws, int parallel) {
  if (!x.getrootterm() || !y.getrootterm()) return true;
  if (!cctx->isTruncatedVariable(x.getvar())) return polr_fmaccnotr_polr_polr_same(dest, x, y, parallel);
  const int order = tws->getnivh(x.getvar());
  const int64_t lo = (int64_t)x.getdegreemin() + y.getdegreemin();
  if (!polr_degreesfit(lo, order)) return false;
  if (lo > INT32_MAX) return true;  // nothing is formed, and the lowest degree has no 32-bit value
  if constexpr (polrs_fmacc_detail::alldbl<CD, CX, CY>) {
    polrs_fmacc_detail::t_dblread read;
    read.read(x, y);
    polrs_fmacc_detail::dispatch<true>(dest, x, read.x().n, y, read.y().n, order, parallel, &read);
    return true;
  }
  const int nx = x.getlen(), ny = y.getlen();
  polrs_fmacc_detail::dispatch<true>(dest, x, nx, y, ny, order, parallel);
  return true;
}
