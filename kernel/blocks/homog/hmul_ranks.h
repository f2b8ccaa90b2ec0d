// The product of two dense homogeneous blocks in two variables or more
// without the product-address tables: the result element of a pair of
// monomials is found from its exponents, by the count of the monomials of
// its degree that come before it. A table of the pairs of two degrees holds
// one entry a pair (megabytes in four variables), which a product's first
// run builds and every run streams; the counts here are a few small arrays
// per product.
//
// The monomials of degree n in m + 1 variables are ranked lexicographically
// by their first m exponents e_0..e_(m-1) (the last is the degree's rest),
// so that the rank of e is
//   before[m-1][n][e_0] + before[m-2][n - e_0][e_1] + ... + e_(m-1),
// before[k][r][v] the monomials of degree r whose first of k + 1 free
// exponents is below v. Along the columns of one prefix e_0..e_(m-2) the last
// exponent runs over consecutive ranks, in the result too: each run of a
// column block is one loop over consecutive elements. In two variables the
// rank is the first exponent: the product is a convolution, without counts.
//
// The rows are walked in ascending rank, then the columns: each result element
// receives its products in the order the tables' walk gives them
// (blocks/homog/hmul2bloc_kernel.h), the same doubles whatever the road.
#pragma once
#include <gmp.h>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace intmp_acc {
struct t_sum192;
}

class t_hranks {
 public:
  // The counts for m + 1 variables and result degrees up to hi; false when
  // they would not fit (too many variables or degrees: the tables then).
  bool make(int nvar, int hi);
  // Whether make takes them.
  static bool takes(int nvar, int hi);
  // Whether they are those of nvar variables and cover result degree hi.
  bool fits(int nvar, int hi) const { return m_m == nvar - 1 && hi >= 0 && (size_t)hi < m_side; }
  // r[rank(e + f)] += x[e] * y[f] for every monomial e of degree p (the rows,
  // x) and f of degree q (the columns, y), both blocks dense; step(o, xe, yf)
  // adds one product. zeros: the rows of zero are passed (where their
  // products would leave the sums as they are).
  template <class R, class X, class Y, class Step>
  void mul(R* r, const X* x, int p, const Y* y, int q, Step& step, bool zeros) const {
    switch (m_m) {
      case 1: return run<1>(r, x, p, y, q, step, zeros);
      case 2: return run<2>(r, x, p, y, q, step, zeros);
      case 3: return run<3>(r, x, p, y, q, step, zeros);
      case 4: return run<4>(r, x, p, y, q, step, zeros);
      case 5: return run<5>(r, x, p, y, q, step, zeros);
      case 6: return run<6>(r, x, p, y, q, step, zeros);
      default: return run<7>(r, x, p, y, q, step, zeros);
    }
  }

 private:
  static constexpr int kLeast = 1, kMost = 7;
  int m_m = 0;
  size_t m_side = 0;
  std::vector<uint32_t> m_before;

  template <int M, class R, class X, class Y, class Step>
  void run(R* r, const X* x, int p, const Y* y, int q, Step& step, bool zeros) const {
    int e[M];
    const X* row = x;
    rows<M, 0>(r, row, e, p, p + q, y, q, step, zeros);
  }
  // The rows in lexicographic order: exponent L over what the earlier left.
  template <int M, int L, class R, class X, class Y, class Step>
  void rows(R* r, const X*& row, int* e, int left, int n, const Y* y, int q, Step& step, bool zeros) const {
    if constexpr (L == M - 1) {
      // two rows at once where the last exponent allows: the second's sums
      // land one element after the first's, for every column
      for (e[L] = 0; e[L] <= left; e[L] += 2) {
        const Y* col = y;
        const bool two = e[L] < left;
        const bool pass0 = zeros && row[0] == 0, pass1 = two && zeros && row[1] == 0;
        if (!pass0 && !pass1) {
          cols<M, 0>(r, row[0], two ? &row[1] : nullptr, e, 0, n, q, col, step);
        } else if (!pass0) {
          cols<M, 0>(r, row[0], (const X*)nullptr, e, 0, n, q, col, step);
        } else if (two && !pass1) {
          ++e[L];
          cols<M, 0>(r, row[1], (const X*)nullptr, e, 0, n, q, col, step);
          --e[L];
        }
        row += two ? 2 : 1;
      }
    } else {
      for (e[L] = 0; e[L] <= left; ++e[L]) rows<M, L + 1>(r, row, e, left - e[L], n, y, q, step, zeros);
    }
  }
  // The columns of one row by prefix: exponent L of the column over what the
  // earlier left of its degree (q), part the rank's sum so far, deg the
  // result's degree left; the last exponent a run of consecutive elements.
  // (A run of rows by a run of columns at once would read sums just written
  // one element over, which the processor cannot forward from its stores.)
  // x1: the next row's number, if it is taken with this one.
  template <int M, int L, class R, class XE, class Y, class Step>
  void cols(R* r, const XE& x0, const XE* x1, const int* e, uint32_t part, int deg, int q, const Y*& col,
            Step& step) const {
    if constexpr (L == M - 1) {
      R* __restrict o = r + part + (uint32_t)e[L];
      const Y* __restrict c = col;
      if (!x1) {
        for (int t = 0; t <= q; ++t) step(o[t], x0, c[t]);
      } else {
        // each element the first row's product, then the second's
        const XE y1 = *x1;
        step(o[0], x0, c[0]);
        for (int t = 1; t <= q; ++t) {
          R v = o[t];
          step(v, x0, c[t]);
          step(v, y1, c[t - 1]);
          o[t] = v;
        }
        step(o[q + 1], y1, c[q]);
      }
      col += q + 1;
    } else {
      const uint32_t* b = &m_before[((size_t)(M - 1 - L) * m_side + (size_t)deg) * m_side + (size_t)e[L]];
      for (int f = 0; f <= q; ++f) cols<M, L + 1>(r, x0, x1, e, part + b[f], deg - e[L] - f, q - f, col, step);
    }
  }
};

// The same road for the d'Alembert blocks in two conjugate pairs (z, zb, w,
// wb) without parity variables. A class of degree d and alternating sum a
// holds the monomials whose exponents of z and w add up to u = (d - a)/2 and
// those of zb and wb to v = (d + a)/2: the exponents of z and zb fix the
// others, and the class's lexicographic order ranks a monomial at
// e_z (v + 1) + e_zb, a grid of u + 1 rows of v + 1 elements. The product of
// the grids (u1, v1) and (u2, v2) is the grid (u1 + u2, v1 + v2), e + f at the
// sum of the coordinates: one element of the first by one row of the second
// is a run of consecutive elements. The first's elements are walked in
// ascending rank, as the tables walk their rows.
struct t_hdalgrid {
  // r[rank(e + f)] += x[e] * y[f]; zeros: the elements of zero of x passed
  // (machine numbers)
  template <class R, class X, class Y, class Step>
  static void mul(R* r, const X* x, int u1, int v1, const Y* y, int u2, int v2, Step& step, bool zeros) {
    const int w = v1 + v2 + 1, n = v2 + 1;
    for (int e0 = 0; e0 <= u1; ++e0)
      for (int e1 = 0; e1 <= v1; ++e1) {
        const X& xe = x[e0 * (v1 + 1) + e1];
        if constexpr (std::is_arithmetic_v<X>)
          if (zeros && xe == 0) continue;
        R* o = r + e0 * w + e1;
        const Y* c = y;
        for (int f0 = 0; f0 <= u2; ++f0, o += w, c += n) {
          R* __restrict oo = o;
          const Y* __restrict cc = c;
          for (int f1 = 0; f1 < n; ++f1) step(oo[f1], xe, cc[f1]);
        }
      }
  }
};

// The instances of the block products: GMP integers read as words into sums
// of 128 or 64 bits or of exact doubles (their rows of zero passed), and
// doubles into doubles (zeros: the rows of zero passed, which the caller
// allows where every column is finite and no sum is -0: a zero product then
// leaves every sum as it was, bit for bit).
void hranks_mul(__int128* r, const t_hranks& k, const int64_t* x, int p, const int64_t* y, int q, bool zeros = true);
void hranks_mul(int64_t* r, const t_hranks& k, const int64_t* x, int p, const int64_t* y, int q, bool zeros = true);
void hranks_mul(double* r, const t_hranks& k, const double* x, int p, const double* y, int q, bool zeros);
// (numbers of two words into sums of three)
void hranks_mul(intmp_acc::t_sum192* r, const t_hranks& k, const __int128* x, int p, const __int128* y, int q,
                bool zeros = true);
void hdalgrid_mul(__int128* r, const int64_t* x, int u1, int v1, const int64_t* y, int u2, int v2);
void hdalgrid_mul(intmp_acc::t_sum192* r, const __int128* x, int u1, int v1, const __int128* y, int u2, int v2);
void hdalgrid_mul(int64_t* r, const int64_t* x, int u1, int v1, const int64_t* y, int u2, int v2);
void hdalgrid_mul(double* r, const double* x, int u1, int v1, const double* y, int u2, int v2, bool zeros);
// (GMP integers beyond the words' sums, each product added as it comes)
void hdalgrid_mul(__mpz_struct* r, const __mpz_struct* x, int u1, int v1, const __mpz_struct* y, int u2, int v2);
// Whether the n doubles are all finite; and whether none is -0.
bool hranks_finite(const double* v, int n);
bool hranks_nominuszero(const double* v, int n);
// false: every product of blocks by the tables, d'Alembert blocks too (tests
// compare both ways).
extern bool g_zlk_hmul_ranks;
