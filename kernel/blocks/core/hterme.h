// Block series (one block per total degree), the kind-5 payload, and the
// block-level drivers that reach the element kinds' kernels through the
// operation table: element-kind conversion, compaction, expansion, sorting and
// cleaning.
//
// A driver that finds the kernel cell of an element kind still at its default
// reports run-time error 473 naming itself and leaves the block as it was: a
// kind pair that script input can form never ends the kernel.
#pragma once
#include <atomic>
#include <cstdint>
#include "blocks/core/blocks.h"
#include "blocks/core/hcoef_storage.h"
#include "blocks/core/homoginfo.h"
#include "coef/hcoef.h"
#include "runtime/records/records.h"
#include "runtime/errors/errors.h"

class t_cctx;

// Runs f.template operator()<C, W>() for the six pairs of compaction policy C
// and exponent-table class W that a block cell family holds kernels for.
template <class F>
void hcoef_forcells(F&& f) {
  f.template operator()<functor_eBHTypeCompact_NO, t_homogtabexp8>();
  f.template operator()<functor_eBHTypeCompact_NO, t_homogtabexp16>();
  f.template operator()<functor_eBHTypeCompact_SHORTINDICE, t_homogtabexp8>();
  f.template operator()<functor_eBHTypeCompact_SHORTINDICE, t_homogtabexp16>();
  f.template operator()<functor_eBHTypeCompact_INDICE, t_homogtabexp8>();
  f.template operator()<functor_eBHTypeCompact_INDICE, t_homogtabexp16>();
}

// ---- series ----
// degmax - degmin + 1 empty blocks.
Hterme* Hterme_create(int degmin, int degmax);
// Widened to [min(low, degmin), max(high, degmax)], blocks moved, new ones empty.
Hterme* Hterme_increasesize(Hterme* s, int low, int high);
Hcoef& Hterme_at(Hterme* s, int degree);
// A series of many GMP numbers (as many as a series the workers free) is
// freed by the workers where more than one takes jobs; the count of such frees.
void hfree_terme(Hterme* s);
extern std::atomic<uint64_t> g_zlk_hfree_parallel;
Hterme* copyHterme(const Hterme* s);
// 1 when some block holds a non-zero element: the blocks whose elements all
// vanished are freed.
int Hterme_anynonzero(Hterme* s);

// ---- kind-5 payloads (copy and release in blocks.h) ----
int Hpoly_dependon(const Hpoly& h, const t_variable* v);
int Hpoly_getdegreemax(const Hpoly& h);
// The value of a kind-5 coefficient (payload moved in); zero for a null series.
coef Hpoly_coef(Hpoly h);
// The same, and a series of degree 0 alone is its one number (a zero element
// the zero kind, a complex one with no imaginary part its real kind).
coef Hpoly_value(Hpoly h);
// The payload of a kind-5 coefficient.
inline Hpoly& coef_hpoly(coef& c) { return *reinterpret_cast<Hpoly*>(c.data); }
inline const Hpoly& coef_hpoly(const coef& c) { return *reinterpret_cast<const Hpoly*>(c.data); }
// A copy of a variable array of n entries.
t_variable** Hvar_copy(t_variable* const* vars, int n);

// ---- element kinds ----
// Whether the cell is filled: neither empty nor the slot's default.
template <class F>
bool Hcell_has(F cell, F dflt) {
  return cell && cell != dflt;
}
// false (after run-time error 473 naming caller) when the cell is the slot's
// default or empty.
template <class F>
bool Hcell_ready(F cell, F dflt, const char* caller);
// The block's elements converted to the new kind (false: the conversion is
// missing, the block is unchanged).
bool changtype_coef(Hcoef* b, int newkind);

// ---- compaction ----
void Hcompact_compress(t_cctx* cctx, Hcoef* b);
void Hcompact_uncompress(t_cctx* cctx, Hcoef* b);
void Hcompact_compressterme(t_cctx* cctx, Hterme* s);
void Hcompact_uncompressterme(t_cctx* cctx, Hterme* s);
// A compacted block brought to ascending ranks, elements along.
void Hcompact_sort(Hcoef* b);

// ---- cleaners ----
// 1 when the block still holds a non-zero element (a complex block whose
// imaginary parts all vanished becomes real), else 0 and the block is freed.
int Hcoef_supzero(Hcoef* b);
// The series narrowed to its first and last non-empty blocks, or null (freed)
// when nothing remains.
Hterme* Hterme_supzero(Hterme* s);
// A kind-5 coefficient whose blocks all vanished becomes zero; one left with
// degree 0 alone becomes that number.
void Hzlk_supzero(coef* c);

template <class F>
bool Hcell_ready(F cell, F dflt, const char* caller) {
  if (Hcell_has(cell, dflt)) return true;
  zlk_runerror(473, caller);
  return false;
}
