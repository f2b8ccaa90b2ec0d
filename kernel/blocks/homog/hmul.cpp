#include "blocks/core/hmul.h"
#include <algorithm>
#include <array>
#include <atomic>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>
#include "blocks/cells/hcoef_cplxkernels.h"
#include "blocks/homog/intmp_acc.h"
#include "blocks/homog/ratmp_cd.h"
#include "blocks/core/hadd.h"
#include "blocks/core/hdal_state.h"
#include "blocks/core/hmul2bloc.h"
#include "blocks/homog/hmul_dense.h"
#include "blocks/homog/hmul_ranks.h"
#include "blocks/core/htabmulcache.h"
#include "blocks/core/hterme.h"
#include "coef/coefkind.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "coef/coefvtable_default.h"
#include "parallel/velta_grain.h"
#include "parallel/zlk_parallel.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "series/flat/flat.h"
#include "series/recpoly/recpoly.h"

double g_zlk_hmul_weighed_pairs = 1 << 20;
int64_t g_zlk_hmul_wordreduce_least = 4096;

void Hrelease2(coef* a, int keepa, coef* b, int keepb) {
  if (!keepa && a->flag == BH_HOMOG) {
    h_freePoly(&coef_hpoly(*a));
    *a = coef_zero();
  }
  if (!keepb && b != a && b->flag == BH_HOMOG) {
    h_freePoly(&coef_hpoly(*b));
    *b = coef_zero();
  }
}

namespace {
// The blocks of GMP integers of an operand read once as machine words, for
// the degrees whose sums all stay in 128 bits: the pairs of such a degree are
// added into one array of 128-bit sums, which is added to the result block
// once, instead of once per pair (blocks/homog/intmp_acc.h). The value is the same.
// Numbers of two words (numerators over a common denominator of products of
// small primes soon pass one) are read as 128-bit words too, their pairs by
// the ranks summed in three words.
// The arrays are the thread's, kept from one product to the next: a series
// under outer variables multiplies its cells pair by pair, a few numbers
// each, and four allocations per operand cost more than the products.
struct t_words {
  struct t_store {
    std::vector<int> bits;      // per block: bits of its largest number, -1 when not read as words
    std::vector<size_t> first;  // per block: where its words start
    std::vector<int64_t> all;   // the words of every block read
    std::vector<double> dbl;    // the same words as doubles (exact where the sums allow doubles)
    // every block of numbers of at most two words as 128-bit words, when
    // read so (wbits: their bits, -1 for the others)
    std::vector<int> wbits;
    std::vector<size_t> wfirst;
    std::vector<__int128> wide;
  };
  // the stores not in use on this thread (a product run meanwhile on the
  // thread, by a table built there, takes its own)
  static std::vector<std::unique_ptr<t_store>>& spares() {
    static thread_local std::vector<std::unique_ptr<t_store>> s;
    return s;
  }
  std::unique_ptr<t_store> m;
  std::vector<int>& bits;
  const Hterme* m_s;
  bool two = false;   // a block of numbers of two words
  bool wide = false;  // the blocks read in two words
  explicit t_words(const Hterme* s) : m(take()), bits(m->bits), m_s(s) {
    const size_t len = (size_t)s->getlen();
    bits.assign(len, -1);
    m->first.assign(len, 0);
    size_t n = 0;
    for (int k = 0; k < s->getlen(); ++k) {
      const Hcoef& b = s->tab[k];
      if (b.kind != BH_INTMP || b.count <= 0) continue;
      bits[(size_t)k] = intmp_acc::maxbits(static_cast<const __mpz_struct*>(b.data), b.count);
      if (bits[(size_t)k] < 0) continue;
      m->first[(size_t)k] = n;
      n += (size_t)b.count;
    }
    m->all.resize(n);
    for (int k = 0; k < s->getlen(); ++k)
      if (bits[(size_t)k] >= 0)
        intmp_acc::to_words(static_cast<const __mpz_struct*>(s->tab[k].data), s->tab[k].count, words(k));
    m->dbl.resize(n);
    intmp_acc::to_doubles(m->all.data(), n, m->dbl.data());
    std::vector<int>& wb = m->wbits;
    wb.assign(len, -1);
    m->wfirst.assign(len, 0);
    m->wide.clear();
    for (int k = 0; k < s->getlen(); ++k) {
      const Hcoef& b = s->tab[k];
      if (b.kind != BH_INTMP || b.count <= 0) continue;
      wb[(size_t)k] = bits[(size_t)k] >= 0 ? bits[(size_t)k]
                                           : intmp_acc::maxbits2(static_cast<const __mpz_struct*>(b.data), b.count);
      two = two || (bits[(size_t)k] < 0 && wb[(size_t)k] >= 0);
    }
  }
  // The blocks read in two words too, when this operand or the other has
  // numbers of two words (a, b may be the same).
  static void widen(t_words* a, t_words* b) {
    if (!a || !b || (!a->two && !b->two)) return;
    a->read_wide();
    if (b != a) b->read_wide();
  }
  void read_wide() {
    size_t w = 0;
    for (int k = 0; k < m_s->getlen(); ++k)
      if (m->wbits[(size_t)k] >= 0) {
        m->wfirst[(size_t)k] = w;
        w += (size_t)m_s->tab[k].count;
      }
    m->wide.resize(w);
    for (int k = 0; k < m_s->getlen(); ++k)
      if (m->wbits[(size_t)k] >= 0)
        intmp_acc::to_words2(static_cast<const __mpz_struct*>(m_s->tab[k].data), m_s->tab[k].count,
                             m->wide.data() + m->wfirst[(size_t)k]);
    wide = true;
  }
  // (the words of a large operand are not kept: they would stay with the thread)
  ~t_words() {
    if (m->all.capacity() <= kKeep && m->wide.capacity() <= kKeep) spares().push_back(std::move(m));
  }
  static constexpr size_t kKeep = size_t(1) << 16;
  t_words(const t_words&) = delete;
  t_words& operator=(const t_words&) = delete;
  static std::unique_ptr<t_store> take() {
    auto& s = spares();
    if (s.empty()) return std::make_unique<t_store>();
    std::unique_ptr<t_store> r = std::move(s.back());
    s.pop_back();
    return r;
  }
  int64_t* words(int k) { return m->all.data() + m->first[(size_t)k]; }
  const int64_t* words(int k) const { return m->all.data() + m->first[(size_t)k]; }
  const double* doubles(int k) const { return m->dbl.data() + m->first[(size_t)k]; }
  const int64_t* factors(int k, const int64_t*) const { return words(k); }
  const int64_t* factors(int k, const __int128*) const { return words(k); }
  const double* factors(int k, const double*) const { return doubles(k); }
  const __int128* factors(int k, const intmp_acc::t_sum192*) const { return m->wide.data() + m->wfirst[(size_t)k]; }
  // bits of block k's numbers, at most two words, -1 when not read so
  int widebits(int k) const { return wide ? m->wbits[(size_t)k] : -1; }
};
using intmp_acc::t_sum192;

using intmp_acc::t_blocksums;

// The sums of a product of numerators over a common denominator read in
// words, put straight into the result's own blocks by the task of their
// degree: each element divided by the denominator and reduced once, in words
// where the denominator's primes allow (series/flat/fracreduce.h), on the
// workers, without a block of GMP sums between.
struct t_ratsums {
  Hterme* d;
  const Hterme* a;  // the operands as given: the kinds of their blocks
  const Hterme* b;
  const __mpz_struct* den;
  const t_fracreduce* reduce;  // null: GMP's divisor for every element
  // false when the pairs' kinds give no block of exact numbers
  template <class A>
  bool flush(int n, int size, const A* acc) const;
};

// The task of one result degree n: every pair of operand degrees adding up to
// n, in ascending degree of A, summed into D's block of degree n. Tasks write
// distinct blocks and only read the operands.
struct t_Hterme_fmaccnotr_par : t_parallelloop<t_Hterme_fmaccnotr_par, int> {
  t_Hterme_fmaccnotr_par(t_cctx& c, Hterme* d, const Hterme* a, const Hterme* b, t_Hmulcb cb,
                         std::atomic<bool>* failed, const t_words* wa, const t_words* wb)
      : t_parallelloop<t_Hterme_fmaccnotr_par, int>(c),
        m_d(d),
        m_a(a),
        m_b(b),
        m_cb(cb),
        m_failed(failed),
        m_wa(wa),
        m_wb(wb) {}

  void runcctx(int n, t_cctx&) {
    int in_words = words_degree(n);
    if (in_words == 0 && !degree(n)) m_failed->store(true);
    if (in_words < 0) m_failed->store(true);
  }

  // Degree n in machine words: 1 done, 0 when its pairs are not all blocks
  // of GMP integers whose sums fit (nothing done then), -1 after an error.
  int words_degree(int n) {
    if (!m_wa || !m_wb) return 0;
    Hcoef& dn = Hterme_at(m_d, n);
    if ((dn.kind != 0 && dn.kind != BH_INTMP) || dn.compact != eBHTypeCompact_NO) return 0;
    const int lo = std::max(m_a->degmin, n - m_b->degmax), hi = std::min(m_a->degmax, n - m_b->degmin);
    int bits = 0, pairs = 0;
    int64_t meets = 0;
    bool wide = false;  // a number past a word: every pair by the ranks, in two words
    for (int i = lo; i <= hi; ++i) {
      const int j = n - i;
      const Hcoef &x = m_a->tab[i - m_a->degmin], &y = m_b->tab[j - m_b->degmin];
      if (x.kind == 0 || y.kind == 0) continue;
      int bx = m_wa->bits[(size_t)(i - m_a->degmin)], by = m_wb->bits[(size_t)(j - m_b->degmin)];
      if (bx < 0 || by < 0) {
        bx = m_wa->widebits(i - m_a->degmin), by = m_wb->widebits(j - m_b->degmin);
        if (bx < 0 || by < 0 || !by_ranks(x, i, y, j)) return 0;
        wide = true;
      }
      bits = std::max(bits, bx + by);
      meets += std::min(x.count, y.count);
      ++pairs;
    }
    if (pairs == 0 || (wide ? !intmp_acc::fits192(bits, 0, meets) : !intmp_acc::fits128(bits, 0, meets))) return 0;
    const int size = m_cb.getsize(n, m_cb.userdata);
    if (size < 0) return -1;
    if (dn.kind != 0 && dn.count != size) return 0;
    if (wide) {
      // (the blocks of one word read again in two, each pair by the ranks)
      for (int i = lo; i <= hi; ++i) {
        const int j = n - i;
        const Hcoef &x = m_a->tab[i - m_a->degmin], &y = m_b->tab[j - m_b->degmin];
        if (x.kind == 0 || y.kind == 0) continue;
        if (m_wa->widebits(i - m_a->degmin) < 0 || m_wb->widebits(j - m_b->degmin) < 0 || !by_ranks(x, i, y, j))
          return 0;
      }
      t_blocksums<t_sum192> sums(size);
      if (!accumulate(n, lo, hi, sums.p, size)) return -1;
      return put(dn, n, size, sums.p);
    }
    // the task's own sums: a table built meanwhile may run tasks on this thread
    if (intmp_acc::fits53(bits, 0, meets)) {
      t_blocksums<double> sums(size);
      if (!accumulate(n, lo, hi, sums.p, size)) return -1;
      return put(dn, n, size, sums.p);
    } else if (intmp_acc::fits64(bits, 0, meets)) {
      t_blocksums<int64_t> sums(size);
      if (!accumulate(n, lo, hi, sums.p, size)) return -1;
      return put(dn, n, size, sums.p);
    } else {
      t_blocksums<__int128> sums(size);
      if (!accumulate(n, lo, hi, sums.p, size)) return -1;
      return put(dn, n, size, sums.p);
    }
  }
  // The sums of degree n into d's block, or over the denominator into the
  // result's: 1, or -1 when the kinds refuse.
  template <class A>
  int put(Hcoef& dn, int n, int size, const A* acc) const {
    if (m_rat) return m_rat->flush(n, size, acc) ? 1 : -1;
    flush(dn, n, size, acc);
    return 1;
  }
  template <class A>
  bool accumulate(int n, int lo, int hi, A* acc, int size) {
    for (int i = lo; i <= hi; ++i) {
      if (m_failed->load(std::memory_order_relaxed) || t_cctx::haveError()) return false;
      const int j = n - i;
      const Hcoef &x = m_a->tab[i - m_a->degmin], &y = m_b->tab[j - m_b->degmin];
      if (x.kind == 0 || y.kind == 0) continue;
      // the factors as the sums' type: words, or doubles for sums in doubles
      const auto *xw = m_wa->factors(i - m_a->degmin, (const A*)nullptr),
                 *yw = m_wb->factors(j - m_b->degmin, (const A*)nullptr);
      if (by_ranks(x, i, y, j)) {
        // (integers, their sums from zero: a row of zero adds nothing)
        ranks_mul(acc, xw, i, yw, j, true);
        continue;
      }
      if constexpr (std::is_same_v<A, t_sum192>) {
        return false;  // (sums of three words are made by the ranks alone)
      } else {
        int swap = 0;
        HMulTable* table = m_cb.gettab(i, j, m_cb.userdata, &swap);
        if (!table) return false;
        Htabmulcache_lock(table);
        if (!swap)
          intmp_hdalmul2bloc_words(acc, size, xw, x.count, x.index, x.compact, yw, y.count, y.index, y.compact, table);
        else
          intmp_hdalmul2bloc_words(acc, size, yw, y.count, y.index, y.compact, xw, x.count, x.index, x.compact, table);
        Htabmulcache_unlock(table);
      }
    }
    return true;
  }
  template <class A>
  static void flush(Hcoef& dn, int n, int size, const A* acc) {
    if (dn.kind == 0) {
      Hcoef_free(&dn);
      dn = Hcoef_cree(size, BH_INTMP, eBHTypeCompact_NO);
    }
    __mpz_struct* r = static_cast<__mpz_struct*>(dn.data);
    for (int e = 0; e < size; ++e) intmp_acc::add(&r[e], acc[e]);
  }

  bool degree(int n) {
    Hcoef& dn = Hterme_at(m_d, n);
    const int lo = std::max(m_a->degmin, n - m_b->degmax), hi = std::min(m_a->degmax, n - m_b->degmin);
    // the kinds of the pairs rarely change along a degree: the product kind
    // and the kernel are looked up again only when they do
    int memo_d = -1, memo_x = -1, memo_y = -1, memo_t = -1;
    t_HDALmul2bloc_memo kernel;
    int nominus = -1;  // whether no sum of doubles is -0 (-1: not looked at yet)
    for (int i = lo; i <= hi; ++i) {
      if (m_failed->load(std::memory_order_relaxed) || t_cctx::haveError()) return false;
      const int j = n - i;
      const Hcoef& x = m_a->tab[i - m_a->degmin];
      const Hcoef& y = m_b->tab[j - m_b->degmin];
      if (x.kind == 0 || y.kind == 0) continue;
      if (dn.kind != memo_d || x.kind != memo_x || y.kind != memo_y) {
        memo_d = dn.kind, memo_x = x.kind, memo_y = y.kind;
        memo_t = Hgetmultype(dn.kind, x.kind, y.kind);
      }
      const int t = memo_t;
      if (t < 0) return false;
      if (dn.kind != t) {
        if (dn.kind == 0) {
          const int size = m_cb.getsize(n, m_cb.userdata);
          if (size < 0) return false;
          Hcoef_free(&dn);
          dn = Hcoef_cree(size, t, eBHTypeCompact_NO);
        } else if (!changtype_coef(&dn, t)) {
          return false;
        }
      }
      if (t == BH_DBL && x.kind == BH_DBL && y.kind == BH_DBL && dn.compact == eBHTypeCompact_NO &&
          by_ranks(x, i, y, j) && dn.count == m_cb.getsize(n, m_cb.userdata)) {
        // the rows those of the lower degree, as in the table of the pair
        double* r = static_cast<double*>(dn.data);
        const double *xd = static_cast<const double*>(x.data), *yd = static_cast<const double*>(y.data);
        // the rows of zero passed where that leaves every sum as the tables
        // make it: no -0 among the sums (they hold none they did not start
        // with), every column finite
        if (nominus < 0) nominus = hranks_nominuszero(r, dn.count) ? 1 : 0;
        const Hcoef& c = rows_first(i, j) ? y : x;
        const bool zeros = nominus && hranks_finite(static_cast<const double*>(c.data), c.count);
        ranks_mul(r, xd, i, yd, j, zeros);
        continue;
      }
      if (m_grid.on && t == BH_INTMP && x.kind == BH_INTMP && y.kind == BH_INTMP &&
          dn.compact == eBHTypeCompact_NO && by_ranks(x, i, y, j) && dn.count == m_cb.getsize(n, m_cb.userdata)) {
        // integers past the words' sums: each product added as it comes
        ranks_mul(static_cast<__mpz_struct*>(dn.data), static_cast<const __mpz_struct*>(x.data), i,
                  static_cast<const __mpz_struct*>(y.data), j, false);
        continue;
      }
      int swap = 0;
      HMulTable* table = m_cb.gettab(i, j, m_cb.userdata, &swap);
      if (!table) return false;
      Htabmulcache_lock(table);
      const bool ok = swap ? HDALmul2bloc(&dn, &y, &x, table, kernel) : HDALmul2bloc(&dn, &x, &y, table, kernel);
      Htabmulcache_unlock(table);
      if (!ok) return false;
    }
    return true;
  }

  // Whether the pair of blocks x (degree i) and y (degree j), both dense and
  // whole, multiplies by the ranks of its monomials, without a table.
  bool by_ranks(const Hcoef& x, int i, const Hcoef& y, int j) const {
    if (x.compact != eBHTypeCompact_NO || y.compact != eBHTypeCompact_NO) return false;
    if (m_ranks) return x.count == m_cb.getsize(i, m_cb.userdata) && y.count == m_cb.getsize(j, m_cb.userdata);
    return m_grid.on && x.count == m_grid.count(i, m_grid.ax) && y.count == m_grid.count(j, m_grid.ay);
  }
  // Whether x's blocks are the rows, as in the table of the pair: the lower
  // degree's among homogeneous blocks, the set's first class's among
  // d'Alembert blocks.
  bool rows_first(int i, int j) const { return m_ranks ? i <= j : !m_grid.swap; }
  // r += x·y by the ranks, x of degree i, y of degree j (GMP integers: by
  // grids alone).
  template <class R, class X>
  void ranks_mul(R* r, const X* x, int i, const X* y, int j, bool zeros) const {
    if constexpr (!std::is_same_v<R, __mpz_struct>) {
      if (m_ranks) {
        if (i <= j) hranks_mul(r, *m_ranks, x, i, y, j, zeros);
        else hranks_mul(r, *m_ranks, y, j, x, i, zeros);
        return;
      }
    }
    const int ux = (i - m_grid.ax) / 2, vx = (i + m_grid.ax) / 2, uy = (j - m_grid.ay) / 2, vy = (j + m_grid.ay) / 2;
    if constexpr (std::is_same_v<R, double>) {
      if (!m_grid.swap) hdalgrid_mul(r, x, ux, vx, y, uy, vy, zeros);
      else hdalgrid_mul(r, y, uy, vy, x, ux, vx, zeros);
    } else {
      (void)zeros;
      if (!m_grid.swap) hdalgrid_mul(r, x, ux, vx, y, uy, vy);
      else hdalgrid_mul(r, y, uy, vy, x, ux, vx);
    }
  }


  Hterme* m_d;
  const Hterme* m_a;
  const Hterme* m_b;
  t_Hmulcb m_cb;
  const t_hranks* m_ranks = nullptr;  // the counts of the products without tables, if they take them
  // the d'Alembert classes of the operands, if their products take grids
  struct t_grid {
    bool on = false;
    int ax = 0, ay = 0, swap = 0;
    // the count of a dense block of degree d and alternating sum a
    static int count(int d, int a) { return (d - a) % 2 || d < a || d < -a ? -1 : ((d - a) / 2 + 1) * ((d + a) / 2 + 1); }
  } m_grid;
  const t_ratsums* m_rat = nullptr;    // sums in words over a denominator: straight into the result
  std::atomic<bool>* m_failed;
  const t_words* m_wa;
  const t_words* m_wb;
};

// The degrees of a*b over [lo, hi] over the workers, weighed by their pairs
// of numbers: the middle degrees hold most of the work, and a loop of equal
// indices would run them on the caller alone while it times the light ones
// at the ends. The heaviest go first, so that the last to end is a light
// one; before them the lightest, about 1/kDegreesProbe of the whole, which
// the caller times alone. Each degree is one task, its pairs in order,
// whatever the workers: the sums are the same. Products of fewer pairs of
// numbers than g_zlk_hmul_weighed_pairs keep the loop of equal indices (the
// leaves of a series under outer variables, many small products, lose more
// to the weighing than they gain).
constexpr int kDegreesProbe = 64;
void run_degrees(t_cctx& cctx, const Hterme* a, const Hterme* b, int lo, int hi, t_Hterme_fmaccnotr_par& body) {
  const int K = hi - lo + 1;
  std::vector<uint64_t> w;
  uint64_t total = 0;
  if (K > 1 && cctx.couldbeparallel() && zlk_polytask_workers() > 1) {
    w.assign((size_t)K, 0);
    for (int n = lo; n <= hi; ++n) {
      uint64_t& wn = w[(size_t)(n - lo)];
      for (int i = std::max(a->degmin, n - b->degmax); i <= std::min(a->degmax, n - b->degmin); ++i) {
        const Hcoef &x = a->tab[i - a->degmin], &y = b->tab[n - i - b->degmin];
        if (x.kind != 0 && y.kind != 0) wn += (uint64_t)std::max(x.count, 1) * (uint64_t)std::max(y.count, 1);
      }
      total += wn;
    }
  }
  if ((double)total < g_zlk_hmul_weighed_pairs) {
    parallel_loop_for1_largegrain(cctx, lo, hi, body);
    return;
  }
  std::vector<int> order;
  for (int k = 0; k < K; ++k)
    if (w[(size_t)k]) order.push_back(k);
  std::stable_sort(order.begin(), order.end(), [&w](int x, int y) { return w[(size_t)x] > w[(size_t)y]; });
  size_t light = order.size();
  for (uint64_t sum = 0; light > 1 && sum * kDegreesProbe < total;) sum += w[(size_t)order[--light]];
  std::rotate(order.begin(), order.begin() + (std::ptrdiff_t)light, order.end());
  std::vector<uint64_t> cum(order.size() + 1, 0);
  for (size_t k = 0; k < order.size(); ++k) cum[k + 1] = cum[k] + w[(size_t)order[k]];
  // a block the system refuses fails the statement (error 436) and ends the
  // piece, the caller's own included, so that it still waits for the helpers
  struct t_pieces {
    t_Hterme_fmaccnotr_par* body;
    const int* order;
    int lo;
    void run(t_cctx* c, int k0, int k1) const {
      try {
        for (int k = k0; k < k1; ++k) body->runcctx(lo + order[k], *c);
      } catch (const std::bad_alloc& e) {
        body->m_failed->store(true);
        zlk_runnomemory(e);
      }
    }
  };
  const int R = (int)order.size();
  zlk_run_ranges(&cctx, t_pieces{&body, order.data(), lo}, R, cum.data(), R, kDegreesProbe);
}

// The counts of the products of homogeneous blocks in two variables or more
// without tables (blocks/homog/hmul_ranks.h) up to result degree hi; null for
// other blocks. The thread keeps the last (a product run meanwhile on the
// thread, by a table built there, may make others: each holds its own).
std::shared_ptr<const t_hranks> ranks_for(const t_Hmulcb& cb, int hi) {
  static thread_local std::shared_ptr<const t_hranks> last;
  const int nvar = g_homoginfo.nvar();
  if (!g_zlk_hmul_ranks || cb.gettab != Hgettabmul || nvar < 2) return nullptr;
  if (last && last->fits(nvar, hi)) return last;
  auto k = std::make_shared<t_hranks>();
  if (!k->make(nvar, hi)) return nullptr;
  last = k;
  return last;
}

// The d'Alembert products of blocks by grids (blocks/homog/hmul_ranks.h) up
// to result degree hi, if they take them.
void grid_for(const t_Hmulcb& cb, int hi, t_Hterme_fmaccnotr_par& body) {
  auto& g = body.m_grid;
  g.on = g_zlk_hmul_ranks && cb.gettab == HDALgettabmul && HDALgrid(cb.userdata, hi, &g.ax, &g.ay, &g.swap);
}

// Whether some block of s holds GMP integers.
bool has_intmp(const Hterme* s) {
  for (int k = 0; k < s->getlen(); ++k)
    if (s->tab[k].kind == BH_INTMP) return true;
  return false;
}

// Whether every block of s in degrees [lo, hi] is empty or of GMP integers or
// rationals; *rational set when one is of rationals.
bool exact_blocks(const Hterme* s, int lo, int hi, bool* rational) {
  for (int n = std::max(lo, s->degmin); n <= std::min(hi, s->degmax); ++n) {
    const Hcoef& x = s->tab[n - s->degmin];
    if (x.kind == BH_RATMP) *rational = true;
    else if (x.kind != 0 && x.kind != BH_INTMP) return false;
  }
  return true;
}

// Whether every block of s in degrees [lo, hi] is empty or of doubles.
bool double_blocks(const Hterme* s, int lo, int hi) {
  for (int n = std::max(lo, s->degmin); n <= std::min(hi, s->degmax); ++n) {
    const int k = s->tab[n - s->degmin].kind;
    if (k != 0 && k != BH_DBL) return false;
  }
  return true;
}

// Whether the pairs of a*b are known to take less than a grain of the
// scheduler (parallel/velta_grain.h) together: machine numbers (at most
// kMachinePairNs a pair, quads included), few of them. The degree loop then
// runs on the caller without timing itself, which over the many small
// blocks of a series costs more than their products.
constexpr double kMachinePairNs = 100;
bool machine_kind(int k) {
  static constexpr auto machine = [] {
    std::array<bool, ZLK_COEF_NKIND> t{};
    for (const t_coefkind_row& r : zlk_coefkind_rows)
      if (r.kind >= 0 && r.kind < ZLK_COEF_NKIND) t[(size_t)r.kind] = r.machine;
    return t;
  }();
  return k >= 0 && k < ZLK_COEF_NKIND && machine[(size_t)k];
}
// (all the elements of a by all those of b: a bound of the pairs, found in
// one pass over the blocks)
double machine_elements(const Hterme* s) {
  double n = 0;
  for (int k = 0; k < s->getlen(); ++k) {
    const Hcoef& x = s->tab[k];
    if (x.kind == 0) continue;
    if (!machine_kind(x.kind)) return -1;
    n += x.count;
  }
  return n;
}
bool known_short(const Hterme* a, const Hterme* b) {
  const double grain = (double)VELTA_getgrain();
  if (grain <= 0) return false;
  const double na = machine_elements(a), nb = na < 0 ? -1 : a == b ? na : machine_elements(b);
  return na >= 0 && nb >= 0 && na * nb * kMachinePairNs < grain;
}

// The kind the product's pairs of degree n give d's block, as the per-pair
// walk settles it (t_Hterme_fmaccnotr_par::degree); -1 on a refusal.
int product_kind(const Hcoef& dn, const Hterme* a, const Hterme* b, int n) {
  int k = dn.kind;
  const int lo = std::max(a->degmin, n - b->degmax), hi = std::min(a->degmax, n - b->degmin);
  for (int i = lo; i <= hi; ++i) {
    const Hcoef &x = a->tab[i - a->degmin], &y = b->tab[n - i - b->degmin];
    if (x.kind == 0 || y.kind == 0) continue;
    k = Hgetmultype(k, x.kind, y.kind);
    if (k < 0) return -1;
  }
  return k;
}

// A reduced sum m / den written into the zero fraction of a block, its limbs
// GMP's: the maker of t_fracreduce::take.
struct t_blockfraction {
  __mpq_struct* q;
  static void part(__mpz_struct* z, unsigned __int128 m, bool neg) {
    const int n = (m >> 64) ? 2 : 1;
    mp_limb_t* l = mpz_limbs_write(z, n);
    l[0] = (mp_limb_t)m;
    if (n == 2) l[1] = (mp_limb_t)(m >> 64);
    mpz_limbs_finish(z, neg ? -n : n);
  }
  void set(t_blockfraction&, unsigned __int128 m, unsigned __int128 d, bool neg) const {
    part(mpq_numref(q), m, neg);
    part(mpq_denref(q), d, false);
  }
};

// The magnitude and sign of a sum in words (a double holds an integer).
inline unsigned __int128 magnitude(double v, bool& neg) {
  neg = v < 0;
  return (unsigned __int128)(uint64_t)(neg ? -(int64_t)v : (int64_t)v);
}
inline unsigned __int128 magnitude(int64_t v, bool& neg) {
  neg = v < 0;
  return neg ? (unsigned __int128)(-(uint64_t)v) : (unsigned __int128)v;
}
inline unsigned __int128 magnitude(__int128 v, bool& neg) {
  neg = v < 0;
  return neg ? -(unsigned __int128)v : (unsigned __int128)v;
}

// The magnitude and sign of a sum when it has two words at most.
template <class A>
inline bool magnitude_of(const A& v, unsigned __int128& m, bool& neg) {
  m = magnitude(v, neg);
  return true;
}
inline bool magnitude_of(const t_sum192& v, unsigned __int128& m, bool& neg) {
  __int128 x;
  if (!v.small(x)) return false;
  m = magnitude(x, neg);
  return true;
}

// The elements of the result degrees in [lo, hi] that a pair of a*b reaches.
int64_t elements_reached(const Hterme* a, const Hterme* b, int lo, int hi) {
  int64_t n = 0;
  for (int k = lo; k <= hi; ++k) {
    const int i0 = std::max(a->degmin, k - b->degmax), i1 = std::min(a->degmax, k - b->degmin);
    for (int i = i0; i <= i1; ++i)
      if (a->tab[i - a->degmin].kind != 0 && b->tab[k - i - b->degmin].kind != 0) {
        n += std::max(0, g_homoginfo.size(k));
        break;
      }
  }
  return n;
}

template <class A>
bool t_ratsums::flush(int n, int size, const A* acc) const {
  Hcoef& dn = Hterme_at(d, n);
  const int k = product_kind(dn, a, b, n);
  if (k != BH_RATMP && k != BH_INTMP) return false;
  if (dn.kind == 0) {
    Hcoef_free(&dn);
    dn = Hcoef_cree(size, k, eBHTypeCompact_NO);
  } else if (dn.kind != k && !changtype_coef(&dn, k)) {
    return false;
  }
  if ((int)dn.count != size || dn.compact != eBHTypeCompact_NO) return false;
  // (GMP's temporaries, cleared when memory is refused too: error 436)
  struct t_temps {
    mpz_t s, t;
    mpq_t q;
    t_temps() { mpz_init(s), mpz_init(t), mpq_init(q); }
    ~t_temps() { mpz_clear(s), mpz_clear(t), mpq_clear(q); }
  } w;
  for (int e = 0; e < size; ++e) {
    if (acc[e] == 0) continue;
    if (k == BH_RATMP) {
      __mpq_struct* r = static_cast<__mpq_struct*>(dn.data) + e;
      if (reduce && mpq_sgn(r) == 0) {
        bool neg;
        unsigned __int128 m;
        t_blockfraction f{r};
        if (magnitude_of(acc[e], m, neg) && reduce->take(m, neg, f, f)) continue;
      }
      mpz_set_ui(w.s, 0);
      intmp_acc::add(w.s, acc[e]);
      ratmp_cd::add_over(r, w.s, den, w.q);
    } else {
      mpz_set_ui(w.s, 0);
      intmp_acc::add(w.s, acc[e]);
      ratmp_cd::add_exact(static_cast<__mpz_struct*>(dn.data) + e, w.s, den, w.t);
    }
  }
  return true;
}

// d += a*b over degrees [lo, hi] for operands of GMP rationals and integers
// and a destination of the same kinds (dense): the numerators' product in
// GMP integers by the tasks of the integer blocks, each result element then
// divided by the two denominators and reduced once. The result's kinds are
// those the per-pair walk gives. false after an error (d part written, to be
// dropped by the caller).
bool fmacc_rational(t_cctx* cctx, Hterme* d, const Hterme* a, const Hterme* b, t_Hmulcb cb, int lo, int hi) {
  t_Hnumerators na(a);
  std::unique_ptr<t_Hnumerators> nb = a == b ? nullptr : std::make_unique<t_Hnumerators>(b);
  const Hterme* A = na.s;
  const Hterme* B = nb ? nb->s : na.s;
  std::atomic<bool> failed{false};
  mpz_t den, t;
  mpz_init(den);
  mpz_init(t);
  mpq_t q;
  mpq_init(q);  // its denominator's limb: before anything is held
  Hterme* sums;
  try {
    sums = Hterme_create(lo, hi);
  } catch (...) {
    mpq_clear(q);
    throw;
  }
  bool ok;
  try {
    mpz_mul(den, na.den, nb ? nb->den : na.den);
    {
      t_words wa(A);
      std::unique_ptr<t_words> wb = A == B ? nullptr : std::make_unique<t_words>(B);
      t_words::widen(&wa, wb ? wb.get() : &wa);
      t_Hterme_fmaccnotr_par body(*cctx, sums, A, B, cb, &failed, &wa, wb ? wb.get() : &wa);
      const std::shared_ptr<const t_hranks> ranks = ranks_for(cb, hi);
      body.m_ranks = ranks.get();
      grid_for(cb, hi, body);
      // the degrees summed in words go straight into d; the others' GMP
      // sums, in the blocks of sums, below. The reduction in words is set up
      // by the denominator's small primes, found by trial division: for
      // products of many elements only, which it pays at once.
      std::optional<t_fracreduce> reduce;
      if (elements_reached(A, B, lo, hi) >= g_zlk_hmul_wordreduce_least) reduce.emplace(den, 1);
      const t_ratsums direct{d, a, b, den, reduce ? &*reduce : nullptr};
      body.m_rat = &direct;
      run_degrees(*cctx, A, B, lo, hi, body);
    }
    ok = !failed.load() && !t_cctx::haveError();
    for (int n = lo; ok && n <= hi; ++n) {
      const Hcoef& s = sums->tab[n - lo];
      if (s.kind == 0) continue;
      Hcoef& dn = Hterme_at(d, n);
      const int k = product_kind(dn, a, b, n);
      if (k != BH_RATMP && k != BH_INTMP) {
        ok = false;
        break;
      }
      if (dn.kind == 0) {
        Hcoef_free(&dn);
        dn = Hcoef_cree(s.count, k, eBHTypeCompact_NO);
      } else if (dn.kind != k && !changtype_coef(&dn, k)) {
        ok = false;
        break;
      }
      const __mpz_struct* v = static_cast<const __mpz_struct*>(s.data);
      if (k == BH_RATMP) {
        __mpq_struct* r = static_cast<__mpq_struct*>(dn.data);
        for (int e = 0; e < s.count; ++e) ratmp_cd::add_over(&r[e], &v[e], den, q);
      } else {
        __mpz_struct* r = static_cast<__mpz_struct*>(dn.data);
        for (int e = 0; e < s.count; ++e) ratmp_cd::add_exact(&r[e], &v[e], den, t);
      }
    }
  } catch (...) {
    // memory refused (error 436): d keeps what was added; the sums and the
    // numbers of the walk go
    mpq_clear(q);
    mpz_clear(t);
    mpz_clear(den);
    hfree_terme(sums);
    throw;
  }
  mpq_clear(q);
  mpz_clear(t);
  mpz_clear(den);
  hfree_terme(sums);
  return ok;
}

// d += a*b over degrees [lo, hi] as one packed product (blocks/homog/hmul_dense.h):
// d's blocks the pairs reach of the kinds the per-pair walk gives them
// (exact numbers, or doubles), those it has changed here, the empty ones
// made by the product. 1 done, 0 nothing added (the pairs to run), -1 after
// an error.
int fmacc_dense(Hterme* d, const Hterme* a, const Hterme* b, int lo, int hi) {
  std::vector<int> make((size_t)(hi - lo + 1), 0);
  for (int n = lo; n <= hi; ++n) {
    Hcoef& dn = Hterme_at(d, n);
    const int k = product_kind(dn, a, b, n);
    if (k < 0) return -1;
    if (k == dn.kind) continue;
    if (k != BH_RATMP && k != BH_INTMP && k != BH_DBL) return 0;
    if (dn.kind == 0) make[(size_t)(n - lo)] = k;
    else if (!changtype_coef(&dn, k)) return -1;
  }
  return Hdense_fmacc(d, a, b, lo, hi, make.data());
}
}  // namespace

namespace {
// The numerators' blocks (their indexes are the operand's) and the denominator
// released: by the destructor, or by a constructor refused memory (error 436).
void numerators_release(t_Hnumerators& n) {
  if (n.s) {
    for (int k = 0; k < n.s->getlen(); ++k) {
      n.s->tab[k].index = nullptr;
      n.s->tab[k].compact = eBHTypeCompact_NO;
    }
    hfree_terme(n.s);
    n.s = nullptr;
  }
  mpz_clear(n.den);
}
}  // namespace

t_Hnumerators::t_Hnumerators(const Hterme* a) : s(nullptr) {
  mpz_init_set_ui(den, 1);
  try {
    for (int k = 0; k < a->getlen(); ++k)
      if (a->tab[k].kind == BH_RATMP)
        ratmp_cd::lcm_into(den, static_cast<const __mpq_struct*>(a->tab[k].data), a->tab[k].count);
    make(a);
  } catch (...) {
    numerators_release(*this);
    throw;
  }
}

t_Hnumerators::t_Hnumerators(const Hterme* a, const __mpz_struct* d) : s(nullptr) {
  mpz_init_set(den, d);
  try {
    make(a);
  } catch (...) {
    numerators_release(*this);
    throw;
  }
}

void t_Hnumerators::make(const Hterme* a) {
  s = Hterme_create(a->degmin, a->degmax);
  for (int k = 0; k < a->getlen(); ++k) {
    const Hcoef& x = a->tab[k];
    if (x.kind == 0 || x.count <= 0) continue;
    Hcoef& y = s->tab[k];
    y = Hcoef_cree(x.count, BH_INTMP, eBHTypeCompact_NO);
    __mpz_struct* out = static_cast<__mpz_struct*>(y.data);
    if (x.kind == BH_RATMP) ratmp_cd::scale(out, static_cast<const __mpq_struct*>(x.data), x.count, den);
    else ratmp_cd::scale(out, static_cast<const __mpz_struct*>(x.data), x.count, den);
    y.index = x.index;
    y.compact = x.compact;
  }
}

t_Hnumerators::~t_Hnumerators() { numerators_release(*this); }

bool Hterme_fmacc_integers(t_cctx* cctx, Hterme* d, const Hterme* a, const Hterme* b, int lo, int hi) {
  if (lo > hi) return true;
  if (g_zlk_hmul_dense && Hdense_pays(a, b, lo, hi)) {
    const int packed = Hdense_fmacc(d, a, b, lo, hi);
    if (packed != 0) return packed > 0;
  }
  std::atomic<bool> failed{false};
  t_words wa(a);
  std::unique_ptr<t_words> wb = a == b ? nullptr : std::make_unique<t_words>(b);
  t_words::widen(&wa, wb ? wb.get() : &wa);
  t_Hterme_fmaccnotr_par body(*cctx, d, a, b, Hmulcb_homog(), &failed, &wa, wb ? wb.get() : &wa);
  const std::shared_ptr<const t_hranks> ranks = ranks_for(Hmulcb_homog(), hi);
  body.m_ranks = ranks.get();
  run_degrees(*cctx, a, b, lo, hi, body);
  return !failed.load() && !t_cctx::haveError();
}

bool Hterme_fmacc_range(t_cctx* cctx, Hterme*& d, const Hterme* a, const Hterme* b, t_Hmulcb cb, int lo, int hi) {
  // The tasks add into dense blocks only: a destination compacted under an
  // earlier setting is expanded whatever the setting is now.
  Hcompact_uncompressterme(cctx, d);
  std::atomic<bool> failed{false};
  bool rational = false;
  const bool exact = lo <= hi && exact_blocks(a, a->degmin, a->degmax, &rational) &&
                     exact_blocks(b, b->degmin, b->degmax, &rational) && exact_blocks(d, lo, hi, &rational);
  // the packed product where the blocks are dense enough, else pair by pair
  const bool doubles = !exact && lo <= hi && double_blocks(a, a->degmin, a->degmax) &&
                       double_blocks(b, b->degmin, b->degmax) && double_blocks(d, lo, hi);
  int packed = 0;
  if ((exact || doubles) && g_zlk_hmul_dense && cb.gettab == Hgettabmul && Hdense_pays(a, b, lo, hi)) {
    packed = fmacc_dense(d, a, b, lo, hi);
    if (packed < 0) failed.store(true);
  }
  if (packed == 0 && exact && rational) {
    if (!fmacc_rational(cctx, d, a, b, cb, lo, hi)) failed.store(true);
  } else if (packed == 0 && lo <= hi) {
    std::unique_ptr<t_words> wa, wb;
    if (has_intmp(a) && has_intmp(b)) {
      wa = std::make_unique<t_words>(a);
      wb = a == b ? nullptr : std::make_unique<t_words>(b);
    }
    t_words* pb = a == b ? wa.get() : wb.get();
    t_words::widen(wa.get(), pb);
    t_Hterme_fmaccnotr_par body(*cctx, d, a, b, cb, &failed, wa.get(), pb);
    const std::shared_ptr<const t_hranks> ranks = ranks_for(cb, hi);
    body.m_ranks = ranks.get();
    grid_for(cb, hi, body);
    // a product its caller runs alone: no pass over the blocks to ask
    if (VELTA_grain_plain() || (cctx->couldbeparallel() && known_short(a, b)))
      VELTA_loop_for<VELTADispatcherSequential, VELTALargeGrain, int, t_Hterme_fmaccnotr_par>(lo, hi, body);
    else
      run_degrees(*cctx, a, b, lo, hi, body);
  }
  if (failed.load()) {
    hfree_terme(d);
    d = nullptr;
    return false;
  }
  d = Hterme_supzero(d);
  if (cctx->getHomog_Compact() != 0) Hcompact_compressterme(cctx, d);
  return true;
}

bool Hterme_fmaccnotr_an(t_cctx* cctx, Hterme*& d, const Hterme* a, const Hterme* b, t_Hmulcb cb) {
  return Hterme_fmacc_range(cctx, d, a, b, cb, a->degmin + b->degmin, a->degmax + b->degmax);
}

bool Hterme_fmaccnotr(t_cctx* cctx, Hterme*& d, const Hterme* a, const Hterme* b, t_Hmulcb cb) {
  d = Hterme_increasesize(d, a->degmin + b->degmin, a->degmax + b->degmax);
  return Hterme_fmaccnotr_an(cctx, d, a, b, cb);
}

Hterme* Hmulterme(t_cctx* cctx, const Hterme* a, const Hterme* b, t_Hmulcb cb, bool* ok) {
  const int s = a->degmax + b->degmax;
  if ((uint32_t)s > g_homoginfo.degmax()) {
    zlk_runerror(cctx, 219, s);
    *ok = false;
    return nullptr;
  }
  Hterme* d = Hterme_create(a->degmin + b->degmin, s);
  try {
    *ok = Hterme_fmaccnotr_an(cctx, d, a, b, cb);
  } catch (...) {
    hfree_terme(d);  // memory refused (error 436): the blocks made go
    throw;
  }
  return d;
}

namespace {
// 0 when both payloads are over the same variables, else the error reported
// (numbers 217/218 for products, 222/223 for truncated products).
bool same_variables(const Hpoly& a, const Hpoly& b, int errcount) {
  if (a.nvar != b.nvar) {
    zlk_runerror(errcount, a.nvar);
    return false;
  }
  for (int i = 0; i < a.nvar; ++i)
    if (a.var[i] != b.var[i]) {
      zlk_runerror(errcount + 1, a.var[i]->getName());
      return false;
    }
  return true;
}
}  // namespace

coef Hmulpoly(t_cctx* cctx, const Hpoly& a, const Hpoly& b) {
  if (!same_variables(a, b, 217) || !a.serie || !b.serie) return coef_zero();
  bool ok;
  Hterme* s = Hmulterme(cctx, a.serie, b.serie, Hmulcb_homog(), &ok);
  if (!s) return coef_zero();
  t_variable** vars;
  try {
    vars = Hvar_copy(a.var, a.nvar);
  } catch (...) {
    hfree_terme(s);
    throw;
  }
  return Hpoly_coef(Hpoly{vars, s, a.nvar});
}

coef Hcoef_mulnotr_homog_homog(t_cctx* cctx, coef* a, int keepa, coef* b, int keepb, int par) {
  const VELTA_grainplainscope alone(par ? g_velta_grainplainuntil : INT64_MAX);
  coef r;
  try {
    r = Hmulpoly(cctx, coef_hpoly(*a), coef_hpoly(*b));
  } catch (...) {
    Hrelease2(a, keepa, b, keepb);  // handed over: the product's also when refused (error 436)
    throw;
  }
  Hrelease2(a, keepa, b, keepb);
  return r;
}

namespace {
void make_zero(coef* d) {
  if (d->flag == BH_HOMOG) h_freePoly(&coef_hpoly(*d));
  *d = coef_zero();
}
// The checks of a fused product into a kind-5 destination.
bool fused_operands(t_cctx* cctx, coef* d, const Hpoly& a, const Hpoly& b, int errcount) {
  if (d->flag != BH_HOMOG) zlk_iceerror(1091, "Hcoef_fmacc_homog", (int)d->flag, (int)BH_HOMOG);
  const Hpoly& dp = coef_hpoly(*d);
  if (a.nvar != b.nvar || dp.nvar != b.nvar) {
    zlk_runerror(cctx, errcount, a.nvar != b.nvar ? a.nvar : dp.nvar);
    return false;
  }
  for (int i = 0; i < a.nvar; ++i)
    if (a.var[i] != b.var[i] || a.var[i] != dp.var[i]) {
      zlk_runerror(cctx, errcount + 1, a.var[i]->getName());
      return false;
    }
  return true;
}
}  // namespace

// A caller's flag 0 (its own loop shares the work, or none is worth it) runs
// the product whole on the caller, as a prefix run alone does.
void Hcoef_fmaccnotr_homog_homog_homog(t_cctx* cctx, coef* d, coef& a, int keepa, coef& b, int keepb, int par) {
  const VELTA_grainplainscope alone(par ? g_velta_grainplainuntil : INT64_MAX);
  const Hpoly &x = coef_hpoly(a), &y = coef_hpoly(b);
  bool ok = fused_operands(cctx, d, x, y, 217);
  if (ok && x.serie && y.serie) {
    // the product past the maximum degree has no tables: refused as the
    // plain product refuses it
    const int s = x.serie->degmax + y.serie->degmax;
    if ((uint32_t)s > g_homoginfo.degmax()) {
      zlk_runerror(cctx, 219, s);
      ok = false;
    } else {
      Hpoly& dp = coef_hpoly(*d);
      try {
        ok = Hterme_fmaccnotr(cctx, dp.serie, x.serie, y.serie, Hmulcb_homog());
      } catch (...) {
        // memory refused (error 436): d keeps what was added, the operands
        // handed over go as on return
        Hrelease2(&a, keepa, &b, keepb);
        throw;
      }
      if (ok && !dp.serie) make_zero(d);
    }
  }
  if (!ok) make_zero(d);
  Hrelease2(&a, keepa, &b, keepb);
}

// ---- products by numbers ----

bool HmulHcoefcst(Hcoef* b, const coef* c) {
  if (!b->data) return true;
  auto cell = coef_kindrec(b->kind).Hcoef_mul_cst[c->flag];
  if (!Hcell_ready(cell, coefvtable_default_Hcoef_mul_cst, "HmulHcoefcst")) return false;
  cell(b, c);
  return true;
}

bool HmulHcoefcst_indice(Hcoef* b, const coef* c, int first, int n) {
  auto cell = coef_kindrec(b->kind).Hcoef_mul_cst_indice[c->flag];
  if (!Hcell_ready(cell, coefvtable_default_Hcoef_mul_cst_indice, "HmulHcoefcst_indice")) return false;
  cell(b, first, n, c);
  return true;
}

bool HmulHcoefint_indice(Hcoef* b, int k, int first, int n) {
  auto cell = coef_kindrec(b->kind).Hcoef_mul_int_indice[b->kind];
  if (!Hcell_ready(cell, coefvtable_default_Hcoef_mul_int_indice, "HmulHcoefint_indice")) return false;
  cell(b, first, b, first, k, n);
  return true;
}

bool hmulcoef_homog_nc_indice(Hcoef* d, int dp, const Hcoef* a, int ap, const Hcoef* b, int bp, int n) {
  const int t = Hgetmultype(0, a->kind, b->kind);
  if (t < 0) return false;
  if (d->kind != t && !changtype_coef(d, t)) return false;
  auto cell = coef_kindrec(a->kind).Hcoef_mul_nc_indice[b->kind];
  if (!Hcell_ready(cell, coefvtable_default_Hcoef_mul_nc_indice, "hmulcoef_homog_nc_indice")) return false;
  cell(d, dp, a, ap, b, bp, n);
  return true;
}

bool Hmultermecst(Hterme* s, const coef* c) {
  for (int i = 0; i < s->getlen(); ++i)
    if (!HmulHcoefcst(&s->tab[i], c)) return false;
  return true;
}

void HmcoefC(coef* a, const coef* c) {
  if (a->flag != BH_HOMOG) return;
  Hpoly& h = coef_hpoly(*a);
  if (c->flag == BH_ZERO || !h.serie || !Hmultermecst(h.serie, c)) return make_zero(a);
  h.serie = Hterme_supzero(h.serie);
  if (!h.serie) make_zero(a);
}

namespace {
coef take_homog_coef(coef* a, int keep) {
  if (!keep) {
    coef r = *a;
    *a = coef_zero();
    return r;
  }
  coef r = *a;
  coef_hpoly(r) = copyhomogene(coef_hpoly(*a));
  return r;
}
}  // namespace

coef Hcoef_mulnotr_homog_cst(t_cctx*, coef* a, int keepa, coef* c, int keepc, int) {
  // memory refused (error 436): the copy scaled so far and a number handed
  // over go with the unwinding
  try {
    t_coef_owned r(take_homog_coef(a, keepa));
    HmcoefC(&r.get(), c);
    dropcoef(c, keepc);
    return r.take();
  } catch (...) {
    dropcoef(c, keepc);
    throw;
  }
}

coef Hcoef_mulnotr_cst_homog(t_cctx* cctx, coef* c, int keepc, coef* a, int keepa, int par) {
  return Hcoef_mulnotr_homog_cst(cctx, a, keepa, c, keepc, par);
}

coef Htake_homog(coef* a, int keep) { return take_homog_coef(a, keep); }
