// Compaction of a dense block to its non-zero elements and their positions,
// expansion back to the dense block, and reordering of a compacted block along
// a permutation. One instance per element pointer type P (hcoef_storage.h).
//
// A block is compacted only when that saves element memory: N elements of S
// bytes against n elements and n positions of W bytes, N·S > (S + W)·n. Blocks
// of up to 65534 monomials take 16-bit positions, so the largest sentinel a
// 16-bit slot holds is 65534.
#pragma once
#include <cstdint>
#include "blocks/core/hcoef_storage.h"
#include "coef/coefvtable.h"
#include "runtime/errors/errors.h"

// Compacts a dense block of positive count with policy F.
template <class P, class F>
void zlk_Hcoef_Hcompact_compress_an(Hcoef* b) {
  typedef std::remove_pointer_t<P> E;
  typedef typename F::t_position t_pos;
  const int N = (int)b->count, kind = b->kind;
  void* index = Hcompact_cree(N, F::code, (uint32_t)N);
  t_pos* slot = static_cast<t_pos*>(index);
  int n = 0;
  for (int j = 0; j < N; ++j)
    if (!zlk_iszero(hcoef_elem<P>(b->data, j))) slot[n++] = (t_pos)j;
  const uint64_t S = sizeof(E), W = sizeof(t_pos);
  if (!((uint64_t)N * S > (S + W) * (uint64_t)n)) {
    Hcompact_free(N, F::code, index);
    return;
  }
  if (n == 0) {
    Hcompact_free(N, F::code, index);
    Hcoef_free(b);
    return;
  }
  slot[n] = (t_pos)N;
  void* data;
  try {
    t_hdalfill fill(n, kind);
    for (int i = 0; i < n; ++i) hcoef_elem_assign(hcoef_elem<P>(fill.get(), i), hcoef_elem<P>(b->data, slot[i]));
    data = fill.take();
  } catch (...) {
    Hcompact_free(N, F::code, index);  // memory refused (error 436): the block stays as it was
    throw;
  }
  HDALfreeC(b->data, N, kind);
  b->data = data;
  b->index = index;
  b->count = (uint32_t)n;
  b->compact = F::code;
}

// Expands a block compacted with policy F to its sentinel's count.
template <class P, class F>
void zlk_Hcoef_Hcompact_uncompress_an(Hcoef* b) {
  const int n = (int)b->count, kind = b->kind;
  const int N = F::get(b, n);
  t_hdalfill data(N, kind);
  for (int i = 0; i < n; ++i) hcoef_elem_assign(hcoef_elem<P>(data.get(), F::get(b, i)), hcoef_elem<P>(b->data, i));
  HDALfreeC(b->data, n, kind);
  Hcompact_free(n, b->compact, b->index);
  b->data = data.take();
  b->index = nullptr;
  b->count = (uint32_t)N;
  b->compact = eBHTypeCompact_NO;
}

// Slot Hcoef_compress: mode is the context's _homog_compact. A compacted block
// is never compacted again.
template <class P>
void zlk_Hcoef_compress_Hcoef(int mode, Hcoef* b) {
  if (mode == 0) return;
  // _homog_compact takes only 0 and 1; the setting refuses any other value.
  if (mode != 1) zlk_iceerror(1023, "Hcompact_compress");
  switch (b->compact) {
    case eBHTypeCompact_SHORTINDICE:
    case eBHTypeCompact_INDICE: return;
    case eBHTypeCompact_NO:
      if ((int32_t)b->count <= 0) return;
      if (b->count <= 65534)
        zlk_Hcoef_Hcompact_compress_an<P, functor_eBHTypeCompact_SHORTINDICE>(b);
      else
        zlk_Hcoef_Hcompact_compress_an<P, functor_eBHTypeCompact_INDICE>(b);
      return;
    // a block is only ever dense or compacted by one of the two index widths
    default: zlk_iceerror(1023, "Hcompact_compress");
  }
}

// Slot Hcoef_uncompress: a dense or empty block stays as it is.
template <class P>
void zlk_Hcoef_uncompress_Hcoef(Hcoef* b) {
  switch (b->compact) {
    case eBHTypeCompact_NO: return;
    case eBHTypeCompact_SHORTINDICE: zlk_Hcoef_Hcompact_uncompress_an<P, functor_eBHTypeCompact_SHORTINDICE>(b); return;
    case eBHTypeCompact_INDICE: zlk_Hcoef_Hcompact_uncompress_an<P, functor_eBHTypeCompact_INDICE>(b); return;
    default: zlk_iceerror(1023, "zlk_Hcoef_uncompress_Hcoef");
  }
}

// Slots Hcoef_sort_indice (t_pos 32-bit) and Hcoef_sort_shortindice (16-bit):
// element and position i of dst become element and position perm[i] - 1 of
// src, for the count of dst; perm is 1-based. dst already has the kind,
// compaction, count and arrays of src; its sentinel is left as it is.
template <class P, class t_pos>
void zlk_Hcoef_sort_compacte_Hcoef(Hcoef* dst, Hcoef const* src, unsigned int const* perm) {
  const int c = (int)dst->count;
  t_pos* to = static_cast<t_pos*>(dst->index);
  const t_pos* from = static_cast<const t_pos*>(src->index);
  for (int i = 0; i < c; ++i) {
    const int m = (int)perm[i] - 1;
    hcoef_elem_assign(hcoef_elem<P>(dst->data, i), hcoef_elem<P>(src->data, m));
    to[i] = from[m];
  }
}

// The compaction cells of number kind a (what its registration stores).
void hcoef_compact_numbercells(int a);
// The sort cells of a residue kind, whose elements are T (unsigned char, short
// or int): its compacted blocks can be reordered like any other.
template <class T>
void hcoef_compact_residuecells(t_coef_vtable& r) {
  r.Hcoef_sort_indice = zlk_Hcoef_sort_compacte_Hcoef<T*, uint32_t>;
  r.Hcoef_sort_shortindice = zlk_Hcoef_sort_compacte_Hcoef<T*, uint16_t>;
}
