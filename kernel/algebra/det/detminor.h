// Determinants of matrices of coefficients of any kind by expansion in minors
// alone: products and sums, no division, so exact kinds stay exact and no entry
// needs an inverse. Small orders use fixed formulas; the determinant command
// takes Griss' scheme (every minor of the lines taken so far, one size after
// the other, indexed by the rank of its column set); the resultants expand
// along the first column, or the first two from order 6 on.
#pragma once
#include <atomic>
#include <cstdint>
#include "runtime/records/records.h"
#include "runtime/containers/containers.h"

class t_cctx;

// Griss' scheme keeps two arrays of C(n, n/2) + 1 minors: their binomials and
// ranks are 32-bit ints, which orders above this overflow.
inline constexpr int ZLK_DETMINOR_MAXORDER = 33;

// The determinant of the 1-based matrix a of order n (entry (i, j), from 0, is
// a[i + 1][j + 1]), a new coefficient; a is only read. Griss' scheme in
// parallel when the context could run in parallel; otherwise fixed formulas up
// to order 4 and the scheme on one thread above. Orders above 33, and minor
// arrays the memory cannot hold, report error 724 and give zero.
coef matrix_detminor(t_cctx* cctx, coef** a, int n);
// The same on an n x n matrix of pointers to the entries, which Griss' scheme
// may transpose in place (the determinant is unchanged).
coef matrix_detminor_griss(t_cctx* cctx, t_basicmatrix<coef*>& m, bool parallel);
// Expansion along the first column at order 5, along the first two columns
// from order 6 on, fixed formulas below; the parallel form runs the upper
// levels of the expansion as tasks and takes orders of 5 and more.
coef matrix_detminor_seq(t_cctx* cctx, t_basicmatrix<coef*>& m);
coef matrix_detminor_par(t_cctx* cctx, t_basicmatrix<coef*>& m);

// Fills p with the binomials C(i, j), 0 <= j <= i <= n, and C(i - 1, i) = 0;
// returns C(n, n/2). p must be (n + 1) x (n + 1).
int triangle_pascal(int n, t_basicmatrix<int>& p);

// Griss' scheme on a given order of lines; the dynamic form picks each next
// line among those left so that the fewest new minors can be non-zero.
class t_detminor_griss {
 public:
  virtual ~t_detminor_griss() = default;
  virtual uint32_t Vgetfirstlig() { return 0; }
  virtual uint32_t Vgetnextlig(t_basicmatrix<coef*> const&, coef const*, int, t_basicmatrix<int> const&, int) {
    return 0;
  }
  // The minor of every line in the order the two calls above give, stacked
  // last line first (without the sign of that order); zero with error 724
  // when the minor arrays cannot be had.
  coef run(t_cctx* cctx, t_basicmatrix<coef*> const& m, bool parallel);
  // Fills cell i of the minors of size s from those of size s - 1 by
  // expansion along line r; v is a scratch column set of n entries.
  void run_line1(t_cctx* cctx, t_basicmatrix<coef*> const& m, t_basicmatrix<coef> const& neg, coef* dest,
                 coef const* prev, uint32_t r, int s, int i, bool* v, t_basicmatrix<int> const& p, int f) const;
  // The rank of the set v among the sets of its size, and its inverse.
  int phi_1(bool const* v, int n, t_basicmatrix<int> const& p) const;
  void phi_neg1(bool* v, int rank, int n, int s, t_basicmatrix<int> const& p) const;
};

class t_detminor_griss_linesort : public t_detminor_griss {
 public:
  explicit t_detminor_griss_linesort(int n) : m_order(n), m_cursor(0) {
    for (int i = 0; i < n; ++i) m_order[i] = (uint32_t)i;
  }
  uint32_t Vgetfirstlig() override {
    m_cursor = 1;
    return m_order[0];
  }
  uint32_t Vgetnextlig(t_basicmatrix<coef*> const&, coef const*, int, t_basicmatrix<int> const&, int) override {
    return m_order[m_cursor++];
  }
  // Lines lightest first, then the determinant with the sign of the order.
  coef run(t_cctx* cctx, t_basicmatrix<coef*> const& m, uint32_t const* weights, bool parallel);
  // The determinant with the lines in the order held (set by the caller).
  coef run_ordered(t_cctx* cctx, t_basicmatrix<coef*> const& m, bool parallel);
  // The exchanges that sort the order held into n-1, ..., 0.
  int count_permut() const;
  t_basicvector<uint32_t>& order() { return m_order; }

 protected:
  t_basicvector<uint32_t> m_order;
  int m_cursor;
};

class t_detminor_griss_dynsort : public t_detminor_griss_linesort {
 public:
  t_detminor_griss_dynsort(int n, uint32_t const* weights)
      : t_detminor_griss_linesort(n), m_scores(n), m_set(n), m_weights(weights) {}
  uint32_t Vgetnextlig(t_basicmatrix<coef*> const& m, coef const* prev, int d, t_basicmatrix<int> const& p,
                       int s) override;

 private:
  t_basicvector<uint32_t> m_scores;
  t_basicvector<bool> m_set;
  uint32_t const* m_weights;
};

// How often each way of expanding ran, for the tests of which way an order
// takes and of what the zero skips save.
struct t_detminor_counts {
  std::atomic<uint64_t> firstcolumn{0};  // first-column expansions of order 5 and more
  std::atomic<uint64_t> twocolumn{0};    // expansions along the first two columns
  std::atomic<uint64_t> fixed4{0};       // order-4 formulas
  std::atomic<uint64_t> griss{0};        // runs of Griss' scheme
};
t_detminor_counts& detminor_counts();
