// Sum of two compacted blocks of one degree and one compaction, merged into a
// third: one pass over the two ascending position lists, the elements met at one
// position added, every other element converted to the result's kind on its way.
// No zero is stored: a sum that cancels, and an element whose conversion gives
// zero (a tiny rational into a double), are dropped, because readers such as the
// degree bounds count every stored element as non-zero.
#pragma once
#include <cstdint>
#include "blocks/core/hcoef_elemkernels.h"
#include "blocks/core/hcoef_storage.h"
#include "coef/coefvtable.h"
#include "numbers/complex/complex.h"
#include "numbers/intervals/intervals.h"
#include "numbers/mp/mp.h"
#include "numbers/common/common.h"
#include "numbers/machine/machine.h"

// Element pointer types T1, T2 of the operands and R of the result; F the
// compaction policy of all three blocks. The result is a block distinct from both
// operands with room for the merged count (at most a's count + b's count, and at
// most the degree's monomial count) and positions to match; its elements are live
// elements of its kind. Writes result elements and positions 0..n-1, nothing else
// of the result (not its count, kind or sentinel), and returns n.
template <class T1, class T2, class R, class F>
int zlk_Hcoef_add_compactsame_Hcoef(Hcoef* res, Hcoef const* a, Hcoef const* b) {
  const int n1 = (int)a->count, n2 = (int)b->count;
  int i = 0, j = 0, k = 0;
  // Stores a value just written at result slot k, at position p, unless it is zero.
  auto keep = [&](int p) {
    if (zlk_iszero(hcoef_elem<R>(res->data, k))) return;
    F::set(res, k, p);
    ++k;
  };
  auto first = [&] {
    hcoef_detail::conv(hcoef_elem<R>(res->data, k), hcoef_elem<T1>(a->data, i));
    keep(F::get(a, i++));
  };
  auto second = [&] {
    hcoef_detail::conv(hcoef_elem<R>(res->data, k), hcoef_elem<T2>(b->data, j));
    keep(F::get(b, j++));
  };
  while (i < n1 && j < n2) {
    const int p1 = F::get(a, i), p2 = F::get(b, j);
    if (p1 < p2) {
      first();
    } else if (p1 > p2) {
      second();
    } else {
      add(hcoef_elem<R>(res->data, k), hcoef_elem<T1>(a->data, i), hcoef_elem<T2>(b->data, j));
      ++i, ++j;
      keep(p1);
    }
  }
  while (i < n1) first();
  while (j < n2) second();
  return k;
}

// The merge kernels whose first operand is of number kind a (what its
// registration stores).
void hcoef_addcompact_numbercells(int a);
