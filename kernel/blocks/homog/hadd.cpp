/*
 * Adds homogeneous block series degree by degree, each pair of blocks going through a cell looked
 * up in the table of its kinds. The storage forms of the two blocks choose the routine, and the
 * receiving block is converted or rebuilt in the combined kind. Series operands are consumed:
 * blocks move into the result or are freed with what is left. A missing cell comes back as false
 * or -1; the series functions then free what they hold, return null and set *failed when it is
 * given.
 */
#include "blocks/core/hadd.h"
#include <cstdlib>
#include <cstring>
#include <utility>
#include "blocks/core/homoginfo.h"
#include "blocks/core/hterme.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "coef/coefvtable_default.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"

// The kind of a product of a and b, then combined with dest, the kind already accumulated; dest 0
// means there is none yet. Returns -1 when a cell is missing, so test the result before using it
// as a table index.
int Hgetmultype(int dest, int a, int b) {
  auto prod = coef_kindrec(a).Hcoef_getmultype[b];
  if (!Hcell_ready(prod, coefvtable_default_Hcoef_getmultype, "Hgetmultype")) return -1;
  const int p = prod((eBHTypeCoef)a, (eBHTypeCoef)b);
  if (dest == 0 || dest == p) return p;
  auto comb = coef_kindrec(p).Hcoef_getaddtype[dest];
  if (!Hcell_ready(comb, coefvtable_default_Hcoef_getmultype, "Hgetmultype")) return -1;
  return comb((eBHTypeCoef)p, (eBHTypeCoef)dest);
}

namespace {
// The kind a block of kind d takes to receive elements of kind s.
int combined(int d, int s) {
  if (d == s) return d;
  auto comb = coef_kindrec(d).Hcoef_getaddtype[s];
  if (!Hcell_ready(comb, coefvtable_default_Hcoef_getmultype, "haddcoef_homog")) return -1;
  return comb((eBHTypeCoef)d, (eBHTypeCoef)s);
}

// A negative kind is the failure of combined() and stops here, before any conversion.
bool to_kind(Hcoef* d, int t) { return t >= 0 && changtype_coef(d, t); }

// d is converted first because the cell is chosen by its new kind. The loop length is d->count, so
// s must hold at least as many elements.
bool add_nc(Hcoef* d, const Hcoef* s) {
  if (!to_kind(d, combined(d->kind, s->kind))) return false;
  return haddcoef_homog_indice(d, 0, d, 0, s, 0, d->count);
}

// d dense, s compacted: every stored element of s added at its rank.
bool add_nc_compact(Hcoef* d, const Hcoef* s) {
  if (!to_kind(d, combined(d->kind, s->kind))) return false;
  auto cell = coef_kindrec(d->kind).Hcoef_add_compactnc[s->kind][s->compact];
  if (!Hcell_ready(cell, coefvtable_default_Hcoef_add_compactnc, "haddcoef_homog")) return false;
  cell(d, s);
  return true;
}

// Both compacted alike: the two rank lists merged into a block sized for both,
// then copied once at its exact size.
bool add_compact(Hcoef* d, const Hcoef* s) {
  const int n1 = d->count, n2 = s->count;
  // The index slot just after the last stored rank holds the dense length of the block, so N is
  // read at position n1.
  const int N = d->compact == eBHTypeCompact_SHORTINDICE ? functor_eBHTypeCompact_SHORTINDICE::get(d, n1)
                                                           : functor_eBHTypeCompact_INDICE::get(d, n1);
  const int t = combined(d->kind, s->kind);
  if (t < 0) return false;
  auto cell = coef_kindrec(d->kind).Hcoef_add_compactsame[s->kind][d->compact];
  if (!Hcell_ready(cell, coefvtable_default_Hcoef_add_compactsame, "haddcoef_homog")) return false;
  // Merged ranks are distinct and lie below N, so the smaller bound suffices: with N = 10, counts
  // 4 and 3 need 7 slots, counts 7 and 6 only 10. Up to here d is unchanged, which lets the caller
  // undo its swap after a failure.
  Hcoef r = Hcoef_cree(std::min<int64_t>(N, (int64_t)n1 + n2), t, d->compact);
  const int written = cell(&r, d, s);
  Hcoef_free(d);
  if (written > 0) {
    // The dense length must follow the last rank actually written: if 5 of 7 slots are used, N
    // goes into slot 5, where the next merge will look for it.
    if (r.compact == eBHTypeCompact_SHORTINDICE)
      functor_eBHTypeCompact_SHORTINDICE::set(&r, written, N);
    else
      functor_eBHTypeCompact_INDICE::set(&r, written, N);
    // exact only borrows r's arrays under a smaller count. The copy owns its own storage, so r
    // alone is freed.
    Hcoef exact = r;
    exact.count = written;
    *d = Hcoef_copy(exact);
  }
  Hcoef_free(&r);
  return true;
}
}  // namespace

// The cell depends on the kinds of a and b, not of dest, so dest must already have a kind that
// holds the sum. dest may be a itself, as in add_nc.
bool haddcoef_homog_indice(Hcoef* dest, int dp, const Hcoef* a, int ap, const Hcoef* b, int bp, int n) {
  auto cell = coef_kindrec(a->kind).Hcoef_add_indice[b->kind];
  if (!Hcell_ready(cell, coefvtable_default_Hcoef_add_indice, "haddcoef_homog_indice")) return false;
  cell(dest, dp, a, ap, b, bp, n);
  return true;
}

// Leaves the sum in d. Afterwards s may be empty, unchanged or hold d's former block, so the
// caller must still free it but not rely on its contents.
bool haddcoef_homog(Hcoef* d, Hcoef* s) {
  if (!d->data) {
    Hcoef_free(d);
    *d = *s;
    // The arrays now belong to d; without these resets, freeing s would release them too.
    s->data = nullptr;
    s->index = nullptr;
    return true;
  }
  if (!s->data) return true;
  const int dc = d->compact, sc = s->compact;
  if (dc == eBHTypeCompact_NO && sc == eBHTypeCompact_NO) return add_nc(d, s);
  if (dc == eBHTypeCompact_NO && (sc == eBHTypeCompact_SHORTINDICE || sc == eBHTypeCompact_INDICE))
    return add_nc_compact(d, s);
  if (sc == eBHTypeCompact_NO && (dc == eBHTypeCompact_SHORTINDICE || dc == eBHTypeCompact_INDICE)) {
    // the dense block receives; the compacted one is left in s
    std::swap(*d, *s);
    if (add_nc_compact(d, s)) return true;
    std::swap(*d, *s);
    return false;
  }
  if (dc == sc && (dc == eBHTypeCompact_SHORTINDICE || dc == eBHTypeCompact_INDICE)) {
    const int t = Hgetmultype(d->kind, d->kind, s->kind);
    if (t < 0) return false;
    // When the resulting kind is that of s and not of d, the blocks trade places so that s's kind
    // selects the row of the merge cell. A failure trades them back.
    const bool swapped = t == s->kind && t != d->kind;
    if (swapped) std::swap(*d, *s);
    if (add_compact(d, s)) return true;
    if (swapped) std::swap(*d, *s);
    return false;
  }
  // Blocks of one degree share one compaction width, so a dense block meets
  // only a dense one or one compacted alike.
  zlk_iceerror(1023, "haddcoef_homog");
}

// Consumes both series. Null can mean a zero sum as well as a failure, and *failed is never
// cleared here, so the caller must set it to false beforehand.
Hterme* Hadd2terme(Hterme* a, Hterme* b, bool* failed) {
  if (!a) return Hterme_supzero(b);
  if (!b) return Hterme_supzero(a);
  if (b->degmin < a->degmin) std::swap(a, b);  // the mirror cases become the direct ones
  bool ok = true;
  Hterme* r;
  // After the swap a starts no later than b. Ranges 0..5 and 2..4 add into a; 2..3 and 2..6 trade
  // places first, so the longer one receives.
  if (a->degmax >= b->degmax || (a->degmin == b->degmin)) {
    // one range holds the other: its series receives
    if (a->degmin == b->degmin && a->degmax < b->degmax) std::swap(a, b);
    for (int d = b->degmin; d <= b->degmax && ok; ++d) ok = haddcoef_homog(&Hterme_at(a, d), &Hterme_at(b, d));
    hfree_terme(b);
    r = a;
  } else {
    // a starts lower, b ends higher: blocks moved into one new range, the
    // overlap added
    r = Hterme_create(a->degmin, b->degmax);
    // With a on 0..3 and b on 2..5, a gives degrees 0 to 3, b gives 4 and 5, and 2 and 3 are then
    // added. With 0..1 and 4..5 the second loop starts at 4, and the last does not run. Swapping
    // leaves r's empty blocks behind, so freeing a and b cannot release moved data.
    for (int d = a->degmin; d <= a->degmax; ++d) std::swap(Hterme_at(r, d), Hterme_at(a, d));
    for (int d = std::max(a->degmax + 1, b->degmin); d <= b->degmax; ++d) std::swap(Hterme_at(r, d), Hterme_at(b, d));
    for (int d = b->degmin; d <= a->degmax && ok; ++d) ok = haddcoef_homog(&Hterme_at(r, d), &Hterme_at(b, d));
    hfree_terme(a);
    hfree_terme(b);
  }
  if (!ok) {
    hfree_terme(r);
    if (failed) *failed = true;
    return nullptr;
  }
  return Hterme_supzero(r);
}

bool Haddbloccst(Hcoef* b, int pos, const coef* c) {
  if (zlk_iszero(*c)) return true;  // nothing to add; no kind has a cell for it
  auto cell = coef_kindrec(b->kind).Hcoef_add_cst_indice[c->flag];
  if (!Hcell_ready(cell, coefvtable_default_Hcoef_add_cst_indice, "Haddbloccst")) return false;
  cell(b, pos, c);
  return true;
}

// On a missing cell c is released here, so callers need not free it on that path.
bool Hbloc_affectcoef(Hcoef* b, int pos, coef* c) {
  auto cell = coef_kindrec(b->kind).Hcoef_affectcoef[c->flag];
  if (!Hcell_ready(cell, coefvtable_default_Hcoef_affectcoef, "Hbloc_affectcoef")) {
    annulcoef(c);
    return false;
  }
  cell(b, pos, c);
  return true;
}

bool Hbloc_affect_indice(Hcoef* dest, int dp, const Hcoef* src, int sp, int n) {
  auto cell = coef_kindrec(dest->kind).Hcoef_affect_indice[src->kind];
  if (!Hcell_ready(cell, coefvtable_default_Hcoef_affect_indice, "Hbloc_affect_indice")) return false;
  cell(dest, dp, src, sp, n);
  return true;
}

// s must not be null and is consumed even on failure; c is released or kept according to keep on
// each path.
Hterme* Haddtermecst(Hterme* s, coef* c, int keep, bool* failed) {
  if (s->degmin == 0) {
    Hcoef& b0 = Hterme_at(s, 0);
    bool ok;
    if (b0.kind == 0) {
      // an empty degree-0 block inside the range: one element of c's kind
      if (!HDALkind_ready(c->flag, "+")) {
        dropcoef(c, keep);
        hfree_terme(s);
        if (failed) *failed = true;
        return nullptr;
      }
      b0 = Hcoef_cree(1, c->flag, eBHTypeCompact_NO);
      coef v = takecoef(c, keep);
      ok = Hbloc_affectcoef(&b0, 0, &v);
    } else {
      // Position 0 is an element's rank only in a dense block. The form is tested again below
      // because the block may still be compacted after this call.
      if (b0.compact != eBHTypeCompact_NO) Hcompact_uncompress(nullptr, &b0);
      ok = b0.compact == eBHTypeCompact_NO && Haddbloccst(&b0, 0, c);
      dropcoef(c, keep);
    }
    if (!ok) {
      hfree_terme(s);
      if (failed) *failed = true;
      return nullptr;
    }
    // The constant may cancel the degree-0 element, as -3 does to 3, so zero blocks are looked for
    // again.
    return Hterme_supzero(s);
  }
  if (!HDALkind_ready(c->flag, "+")) {
    dropcoef(c, keep);
    hfree_terme(s);
    if (failed) *failed = true;
    return nullptr;
  }
  // The block is built and filled before the series grows, so a failure has only these two to
  // free.
  Hcoef b0 = Hcoef_cree(1, c->flag, eBHTypeCompact_NO);
  coef v = takecoef(c, keep);
  if (!Hbloc_affectcoef(&b0, 0, &v)) {
    Hcoef_free(&b0);
    hfree_terme(s);
    if (failed) *failed = true;
    return nullptr;
  }
  s = Hterme_increasesize(s, 0, s->degmax);
  // This plain copy hands b0's storage to the series; b0 must not be freed afterwards.
  Hterme_at(s, 0) = b0;
  return s;
}

namespace {
// The payload of a kind-5 operand as the callee holds it.
Hpoly take_homog(coef* c, int keep) {
  // h first shares its pointers with *c. Either it is duplicated, or *c is set to zero, so that
  // there is a single owner.
  Hpoly h = coef_hpoly(*c);
  if (keep) return copyhomogene(h);
  *c = coef_zero();
  return h;
}
}  // namespace

// Both operands are taken before the checks, so each error exit frees both. Variables must agree
// in number and order, and are compared by pointer.
coef Haddpoly(t_cctx*, coef* a, int keepa, coef* b, int keepb, int) {
  Hpoly x = take_homog(a, keepa), y = take_homog(b, keepb);
  if (x.nvar != y.nvar) {
    zlk_runerror(215, x.nvar);
    h_freePoly(&x);
    h_freePoly(&y);
    return coef_zero();
  }
  for (int i = 0; i < x.nvar; ++i)
    if (x.var[i] != y.var[i]) {
      zlk_runerror(216, x.var[i]->getName());
      h_freePoly(&x);
      h_freePoly(&y);
      return coef_zero();
    }
  x.serie = Hadd2terme(x.serie, y.serie);
  // Hadd2terme has consumed this series; h_freePoly must find only y's variables left to release.
  y.serie = nullptr;
  h_freePoly(&y);
  return Hpoly_value(x);
}

coef Hcoef_add_homog_cst(t_cctx*, coef* a, int keepa, coef* c, int keepc, int) {
  if (c->flag == BH_ZERO) return takecoef(a, keepa);
  // This cell stands only in the homogeneous row: a is a homogeneous block.
  if (a->flag != BH_HOMOG) zlk_iceerror(1091, "Hcoef_add_homog_cst", (int)a->flag, (int)c->flag);
  // The degree-0 table is requested before either operand is taken, so a failure only has to drop
  // them.
  if (!g_homoginfo.Hrequest_tab_exp(0)) {
    dropcoefs(a, keepa, c, keepc);
    return coef_zero();
  }
  Hpoly x = take_homog(a, keepa);
  x.serie = x.serie ? Haddtermecst(x.serie, c, keepc) : nullptr;
  return Hpoly_coef(x);
}

// Addition commutes, so the operands trade places, each with its own keep flag.
coef Hcoef_add_cst_homog(t_cctx* cctx, coef* c, int keepc, coef* a, int keepa, int par) {
  return Hcoef_add_homog_cst(cctx, a, keepa, c, keepc, par);
}
