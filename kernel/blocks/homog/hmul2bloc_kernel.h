// The block-by-block product kernel: every stored element of one block times
// every stored element of the other, each product added into the result element
// that the product-address table gives for the pair of positions. One template
// over the element pointer types of the first operand, the second operand and
// the result (see blocks/core/hcoef_storage.h); the element step is the fminc
// overload of the three element types, chosen at compile time.
//
// The dispatch (HDALmul2bloc) hands over the operand of the smaller kind first;
// the table's rows belong to the dispatch's first operand, that is to the
// kernel's second operand when exchanged is non-zero. Both orientations walk the
// rows in the outer loop, so contributions to one result element arrive in the
// same order whatever the kinds.
//
// A machine-rational result element falls back to its double once a partial
// sum leaves 64 bits, and stays a double: whether it ends exact can depend on
// the order of its pairs (a partial sum may overflow where the final one would
// not), so s*t and t*s may hold equal values in different forms.
//
// Every decision (the two compactions, the entry width, the orientation) is taken
// once per call: each combination has a loop nest of its own whose inner loop
// reads one position, one entry and runs the element step. Nothing is zero-tested
// or allocated; the result is accumulated into, never cleared, and neither its
// array nor its kind changes.
#pragma once
#include <cassert>
#include <cstdint>
#include <type_traits>
#include "blocks/core/hcoef_storage.h"
#include "blocks/core/homoginfo.h"
#include "coef/dbl_ops.h"
#include "numbers/mp/mp.h"
#include "numbers/common/common.h"
#include "numbers/machine/machine.h"
#include "numbers/complex/complex.h"
#include "runtime/errors/errors.h"

namespace hmul2bloc_detail {

// Position of stored element k, by compaction.
struct t_dense {
  unsigned operator()(int k) const { return (unsigned)k; }
};
template <class I>
struct t_indexed {
  const I* pos;
  unsigned operator()(int k) const { return pos[k]; }
};

// f(positions of the block) for compaction 0, 1 or 2. The block product reaches
// only blocks the storage layer made, whose compaction is one of the three: any
// other code is a broken invariant (internal error 1023, nothing written).
template <class F>
inline void with_positions(int compact, const void* index, F&& f) {
  switch (compact) {
    case eBHTypeCompact_SHORTINDICE: f(t_indexed<uint16_t>{static_cast<const uint16_t*>(index)}); return;
    case eBHTypeCompact_INDICE: f(t_indexed<uint32_t>{static_cast<const uint32_t*>(index)}); return;
    case eBHTypeCompact_NO: f(t_dense{}); return;
    default: zlk_iceerror(1023, "BOUCLE-HMUL");
  }
}

// The element step of the instances: the fminc overload of the three types.
struct t_fminc {
  template <class R, class X, class Y>
  void operator()(R& r, const X& x, const Y& y) const {
    fminc(r, x, y);
  }
};

// Rows whose element adds nothing are passed: machine words of exact sums
// equal to zero. Every other element is multiplied, zeros included.
template <class E>
inline bool passed_row(const E&) {
  return false;
}
inline bool passed_row(const int64_t& x) { return x == 0; }

// Two rows of double blocks at once where both address one contiguous run and
// the second starts one element after the first (with two variables, every
// pair of rows): each result element receives the first row's product, then
// the second's, as in the plain walk, but is read and written once, in a loop
// the compiler turns into vector operations. Rows that do not line up so are
// walked plainly. The products are taken as row element times column element,
// which for doubles is the same number either way round.
template <class W>
inline void double_rows(double* r, int rcount, const W* const* rows, const double* xr, int nr, const double* yc,
                        int nc, const HMulTable* t) {
  (void)rcount;
  (void)t;
  assert(nr <= 0 || (uint64_t)nr <= t->nrows);
  assert(nc <= 0 || (uint64_t)nc <= t->ncols);
  auto plain = [&](int j) {
    const W* row = rows[j];
    for (int c = 0; c < nc; ++c) {
      assert(row[c] < (unsigned)rcount);
      r[row[c]] = r[row[c]] + xr[j] * yc[c];
    }
  };
  int j = 0;
  for (; j + 1 < nr && !zlk_errorflag(); j += 2) {
    const W *a = rows[j], *b = rows[j + 1];
    const unsigned e = a[0];
    if (nc >= 2 && a[nc - 1] == e + (unsigned)(nc - 1) && b[0] == e + 1 && b[nc - 1] == e + (unsigned)nc) {
      assert(e + (unsigned)nc < (unsigned)rcount);
      const double x0 = xr[j], x1 = xr[j + 1];
      double* __restrict o = r + e;
      const double* __restrict y = yc;
      o[0] = o[0] + x0 * y[0];
      for (int c = 1; c < nc; ++c) o[c] = (o[c] + x0 * y[c]) + x1 * y[c - 1];
      o[nc] = o[nc] + x1 * y[nc - 1];
    } else {
      plain(j);
      plain(j + 1);
    }
  }
  if (j < nr && !zlk_errorflag()) plain(j);
}

// Dense operands over a table whose columns fall into runs (HMulTable::runs):
// one entry read per row and run, the run's products added into consecutive
// result elements. Rows are walked in order as in the plain walk, so each
// result element receives its products in the same order.
template <class W, class T1, class T2, class Tres, class Step>
inline bool run_rows(Tres r, T1 x, int nx, T2 y, int ny, const HMulTable* t, int exchanged, Step& step) {
  if (!t->runs || t->nruns >= t->ncols || (uint64_t)(exchanged ? nx : ny) != t->ncols) return false;
  const W* const* rows = reinterpret_cast<const W* const*>(t->rows);
  const uint32_t* runs = t->runs;
  const uint32_t nruns = t->nruns;
  if (!exchanged) {
    for (int j = 0; j < nx && !zlk_errorflag(); ++j) {
      if (passed_row(x[j])) continue;
      const W* row = rows[j];
      const auto xj = x[j];
      for (uint32_t k = 0; k < nruns; ++k) {
        const uint32_t c0 = runs[k], n = runs[k + 1] - c0;
        auto* __restrict o = &r[row[c0]];
        for (uint32_t m = 0; m < n; ++m) step(o[m], xj, y[c0 + m]);
      }
    }
  } else {
    for (int i = 0; i < ny && !zlk_errorflag(); ++i) {
      if (passed_row(y[i])) continue;
      const W* row = rows[i];
      const auto yi = y[i];
      for (uint32_t k = 0; k < nruns; ++k) {
        const uint32_t c0 = runs[k], n = runs[k + 1] - c0;
        auto* __restrict o = &r[row[c0]];
        for (uint32_t m = 0; m < n; ++m) step(o[m], x[c0 + m], yi);
      }
    }
  }
  return true;
}

// The loop nest of one combination; W the table's entry type.
template <class W, class T1, class T2, class Tres, class P1, class P2, class Step>
inline void loops(Tres r, int rcount, T1 x, int nx, P1 px, T2 y, int ny, P2 py, const HMulTable* t, int exchanged,
                  Step& step) {
  const W* const* rows = reinterpret_cast<const W* const*>(t->rows);
  // The drivers size the result by its degree and take the table of the two
  // operand degrees: positions and entries stay inside both, and each task
  // writes a result block of its own.
  assert((const void*)r != (const void*)x && (const void*)r != (const void*)y);
  (void)rcount;
  constexpr bool doubles = std::is_same_v<Tres, double*> && std::is_same_v<T1, const double*> &&
                           std::is_same_v<T2, const double*> && std::is_same_v<P1, t_dense> &&
                           std::is_same_v<P2, t_dense> && std::is_same_v<Step, t_fminc>;
  // whole rows of one run: the double rows' loop takes two rows at a time
  if constexpr (std::is_same_v<P1, t_dense> && std::is_same_v<P2, t_dense> && std::is_pointer_v<Tres>) {
    if ((!doubles || t->nruns > 1) && run_rows<W>(r, x, nx, y, ny, t, exchanged, step)) return;
  }
  if constexpr (doubles) {
    if (!exchanged) double_rows(r, rcount, rows, x, nx, y, ny, t);
    else double_rows(r, rcount, rows, y, ny, x, nx, t);
    return;
  }
  // a row at a time: an error raised meanwhile ends the product (the driver
  // drops the result)
  if (!exchanged) {
    for (int j = 0; j < nx && !zlk_errorflag(); ++j) {
      assert(px(j) < t->nrows);
      if (passed_row(x[j])) continue;
      const W* row = rows[px(j)];
      for (int i = 0; i < ny; ++i) {
        assert(py(i) < t->ncols && row[py(i)] < (unsigned)rcount);
        step(r[row[py(i)]], x[j], y[i]);
      }
    }
  } else {
    for (int i = 0; i < ny && !zlk_errorflag(); ++i) {
      assert(py(i) < t->nrows);
      if (passed_row(y[i])) continue;
      const W* row = rows[py(i)];
      for (int j = 0; j < nx; ++j) {
        assert(px(j) < t->ncols && row[px(j)] < (unsigned)rcount);
        step(r[row[px(j)]], x[j], y[i]);
      }
    }
  }
}

}  // namespace hmul2bloc_detail

// Step: the element step, made once per call (a kernel whose step keeps
// temporaries for the whole call passes its own).
template <class T1, class T2, class Tres, class Step = hmul2bloc_detail::t_fminc>
void zlk_Hcoef_hdalmul2bloc(void** rdata, int rcount, int*, const void* xdata, int xcount, const void* xindex,
                            int xcompact, const void* ydata, int ycount, const void* yindex, int ycompact,
                            const HMulTable* table, int exchanged) {
  using namespace hmul2bloc_detail;
  typedef std::add_pointer_t<std::add_const_t<std::remove_pointer_t<T1>>> C1;
  typedef std::add_pointer_t<std::add_const_t<std::remove_pointer_t<T2>>> C2;
  const C1 x = static_cast<C1>(xdata);
  const C2 y = static_cast<C2>(ydata);
  Step step;
  with_positions(xcompact, xindex, [&](auto px) {
    with_positions(ycompact, yindex, [&](auto py) {
      // The table builders and the cache's reload give widths 0 and 1 only: any
      // other width is a corrupt table, stopped before a result element is read.
      const Tres r = static_cast<Tres>(*rdata);
      switch (table->width) {
        case 0: loops<uint16_t>(r, rcount, x, xcount, px, y, ycount, py, table, exchanged, step); return;
        case 1: loops<uint32_t>(r, rcount, x, xcount, px, y, ycount, py, table, exchanged, step); return;
        default: zlk_iceerror(1014, "BOUCLE-HMUL", (int)table->width);
      }
    });
  });
}
