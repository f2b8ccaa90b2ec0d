/*
 * Fills and copies elements as raw bytes at index times the kind's width, in storage the caller
 * has already allocated; positions and counts are not checked.
 */
#include "blocks/core/hcoef_elements.h"
#include <cstring>
#include "coef/coefvtable.h"

static inline size_t elsize(const Hcoef* b) { return (size_t)g_BHSize[b->kind]; }
static inline char* at(const Hcoef* b, size_t i) { return static_cast<char*>(b->data) + i * elsize(b); }

// An empty kind has elements of size 0 and no zero or one to copy.
static void put(Hcoef* b, int pos, const void* v) {
  if (elsize(b)) memcpy(at(b, pos), v, elsize(b));
}

void Hcoef_setall_1(Hcoef* b) {
  for (int32_t i = 0; i < b->count; ++i) put(b, i, gc_BHUn[b->kind]);
}
void Hcoef_copydata(Hcoef* dst, int pd, Hcoef const* src, int ps, int n) {
  const size_t s = elsize(src);
  // The destination is stepped by the source's width too, so both blocks need equal widths: at
  // width 8, pd 3 writes from byte 24. memmove keeps overlapping runs within one array correct.
  if (s && n > 0) memmove(static_cast<char*>(dst->data) + pd * s, at(src, ps), n * s);
}
void Hcoef_affect0(Hcoef* b, int pos) { put(b, pos, g_BHZero[b->kind]); }
void Hcoef_affect1(Hcoef* b, int pos) { put(b, pos, gc_BHUn[b->kind]); }
