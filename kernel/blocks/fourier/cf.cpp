// Fourier blocks: descriptors, the declaration, and block values.
#include "blocks/core/cf.h"
#include "blocks/core/block_declare.h"
#include "blocks/fourier/cfconv.h"
#include "blocks/fourier/cfmul.h"
#include "blocks/fourier/cfsubstf.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "blocks/core/hadd.h"
#include "blocks/core/hcoef_storage.h"
#include "blocks/core/hterme.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "numbers/modes/modes.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"
#include "series/values/values.h"
#include "blocks/fourier/fourier.h"

// ---- descriptors ----

fourvardeg* fvd_cree(uint32_t count) {
  auto* d = static_cast<fourvardeg*>(zlk_malloc(sizeof(fourvardeg), "SYSCHECKMALLOC"));
  d->count = count;
  // Both pointers are null before the allocations so that fvd_delete can release a half-built
  // descriptor.
  d->var = nullptr;
  d->upper = nullptr;
  try {
    d->var = static_cast<t_variable**>(zlk_malloc(sizeof(t_variable*) * (count ? count : 1)));
    // One array holds both bounds: for 3 variables, the upper ones at 0..2 and the lower ones at
    // 3..5.
    d->upper = static_cast<int32_t*>(zlk_malloc(sizeof(int32_t) * 2 * (count ? count : 1)));
  } catch (...) {
    fvd_delete(d);
    throw;
  }
  // Points into the array of upper, so it must not be freed on its own.
  d->lower = d->upper + count;
  return d;
}

fourvardeg* fvd_copy(const fourvardeg* s) {
  fourvardeg* d = fvd_cree(s->count);
  for (uint32_t i = 0; i < s->count; ++i) {
    // The variable is shared, not duplicated; the descriptor does not own it.
    d->var[i] = s->var[i];
    d->upper[i] = s->upper[i];
    d->lower[i] = s->lower[i];
  }
  return d;
}

// Accepts null and partly built descriptors; freeing upper releases the lower bounds too.
void fvd_delete(fourvardeg* d) {
  if (!d) return;
  free(d->upper);
  free(d->var);
  free(d);
}

// Not an ordering: 1 means same variables and ranges, 0 same variables with other ranges, -1 other
// variables, another count or another sequence. cf_add selects its method by this value.
int fvd_cmp(const fourvardeg* a, const fourvardeg* b) {
  if (a->count != b->count) return -1;
  for (uint32_t i = 0; i < a->count; ++i)
    if (a->var[i] != b->var[i]) return -1;
  for (uint32_t i = 0; i < a->count; ++i)
    if (a->upper[i] != b->upper[i] || a->lower[i] != b->lower[i]) return 0;
  return 1;
}

namespace {
// Computed in 64 bits, since a width can exceed the 32-bit range of its bounds.
int64_t range(const fourvardeg* d, uint32_t i) { return (int64_t)d->upper[i] - d->lower[i] + 1; }
}  // namespace

int fvd_getsize(const fourvardeg* d) {
  int64_t size = 1;
  for (uint32_t i = 0; i < d->count; ++i) {
    const int64_t r = range(d, i);
    // Tested before multiplying, so the product cannot overflow. For widths 50000 and 50000,
    // INT32_MAX / 50000 is 42949, less than 50000, and the result is INT32_MAX. Ranges must not be
    // empty, because size is a divisor.
    if (INT32_MAX / size < r) return INT32_MAX;
    size *= r;
  }
  return (int)size;
}

int64_t fvd_getsize64(const fourvardeg* d) {
  int64_t size = 1;
  for (uint32_t i = 0; i < d->count; ++i)
    if (__builtin_mul_overflow(size, range(d, i), &size)) return INT64_MAX;
  return size;
}

// The caller owns the array and releases it with free.
int32_t* fvd_initexpo(const fourvardeg* d) {
  auto* e = static_cast<int32_t*>(zlk_malloc(sizeof(int32_t) * (d->count ? d->count : 1)));
  for (uint32_t i = 0; i < d->count; ++i) e[i] = d->lower[i];
  return e;
}

// Steps variable k and carries towards variable 0, leaving the variables after k alone. With
// ranges 0..1 and -1..1, (0,1) becomes (1,-1). Variable 0 does not wrap: after the last vector it
// stands one past its upper bound.
void fvd_incexpo(const fourvardeg* d, int32_t* e, uint32_t k) {
  ++e[k];
  while (k != 0 && e[k] > d->upper[k]) {
    e[k] = d->lower[k];
    --k;
    ++e[k];
  }
}

// Replaces the multipliers in place by their converted values, and returns the largest position,
// its stride and a fresh exponent vector that the caller must free.
int32_t* fvd_prepvarang(const fourvardeg* d, int n, coef* mult, const int* pos, uint32_t* maxpos, uint32_t* stride) {
  *maxpos = 0;
  for (int i = 0; i < n; ++i) {
    mult[i] = modenum_convertcopy(mult[i]);
    *maxpos = std::max(*maxpos, (uint32_t)pos[i]);
  }
  *stride = (uint32_t)fvd_stride(d, *maxpos);
  return fvd_initexpo(d);
}

void fvd_debug(const fourvardeg* d) {
  printf("fourvardeg(%d,%p,%p,%p)={", (int)d->count, (void*)d->var, (void*)d->upper, (void*)d->lower);
  for (uint32_t i = 0; i < d->count; ++i) {
    if (i) printf(",\n");
    printf("(%s,%d,%d)", d->var[i] ? d->var[i]->getName() : "NULL", d->lower[i], d->upper[i]);
  }
  printf("}\n");
}

int fvd_position(const fourvardeg* d, const t_variable* v) {
  for (uint32_t i = 0; i < d->count; ++i)
    if (d->var[i] == v) return (int)i;
  return -1;
}

// Product of the widths after position p, 1 for the last variable. The result is narrowed to int,
// so the box must have passed the size check.
int fvd_stride(const fourvardeg* d, uint32_t p) {
  int64_t stride = 1;
  for (uint32_t j = p + 1; j < d->count; ++j) stride *= range(d, j);
  return (int)stride;
}

bool cf_box_fits(const fourvardeg* d, int kind) {
  const int64_t n = fvd_getsize64(d);
  // A kind without a known element size, such as 0, is counted as one byte per element.
  const uint64_t size = kind > 0 && kind < ZLK_COEF_NKIND && g_BHSize[kind] ? g_BHSize[kind] : 1;
  unsigned long long bytes;
  const bool over = __builtin_mul_overflow((unsigned long long)n, size, &bytes);
  if (n <= INT32_MAX && !over && zlk_fitsinmemory(bytes)) return true;
  // Reports the size in bytes, capped at INT32_MAX when it is larger or overflowed.
  zlk_runerror(375, (long long)(over || bytes > INT32_MAX ? INT32_MAX : bytes));
  return false;
}

// ---- the declaration ----

namespace {
// The current declaration, owned here and null when there is none. Pointers handed out by
// cf_getvardeg dangle after cf_reset, so a longer use needs a copy.
fourvardeg* s_cf_var = nullptr;

}  // namespace

const fourvardeg* cf_getvardeg() { return s_cf_var; }

// Losing one declared variable drops the whole declaration, which would otherwise keep a pointer
// to the deleted object.
void cf_deleted(const t_idcommon* id) {
  if (!s_cf_var || !id || id->getFlag() != IDF_VARIABLE) return;
  if (fvd_position(s_cf_var, static_cast<const t_variable*>(id)) >= 0) cf_reset();
}

couple* cf_varcreedeg(t_variable* v, int d1, int d2) {
  if (zlk_errorflag()) return nullptr;
  coef* c1 = static_cast<coef*>(zlk_calloc(1, sizeof(coef), "tcoef_gencalloc"));
  coef* c2 = static_cast<coef*>(zlk_calloc(1, sizeof(coef), "tcoef_gencalloc"));
  *c1 = d1 ? doublcoef(d1) : coef_zero();
  *c2 = d2 ? doublcoef(d2) : coef_zero();
  return cree_couple_adr(v, c1, v, c2, nullptr);
}

// Both lists are taken over: joined on success, freed on an error or a repeated variable.
couple* cf_varconcat(couple* cell, couple* list) {
  if (zlk_errorflag()) {
    efface_liste_t_couple(cell);
    efface_liste_t_couple(list);
    return nullptr;
  }
  if (!cell) return list;
  if (!list) return cell;
  if (var_in_liste(cell->var1, list)) {
    // The name is read before the cell that leads to the variable is freed.
    zlk_runerror(273, cell->var1->getName());
    efface_liste_t_couple(cell);
    efface_liste_t_couple(list);
    return nullptr;
  }
  return concat_couple(cell, list);
}

void cf_setvardeg(t_cctx* ctx, couple* decl) {
  // The old variables are unmarked first, as the reset frees the list that names them.
  if (s_cf_var)
    for (uint32_t i = 0; i < s_cf_var->count; ++i) ctx->unsetFourierVariable(s_cf_var->var[i]);
  cf_reset();
  const int n = couple::size(decl);
  if (n > 0) {
    s_cf_var = fvd_cree((uint32_t)n);
    ctx->copyOrder(t_ordre::eordre1);
    std::vector<const couple*> cells;
    for (const couple* c = decl; c; c = c->next) {
      ctx->setFourierVariable(c->var1);
      cells.push_back(c);
    }
    // Blocks rely on variables in increasing order: cf_add merges two descriptors by it, and
    // polynomial variables are compared with variable 0. All variables are marked before the sort
    // reads their order.
    std::stable_sort(cells.begin(), cells.end(),
                     [&](const couple* a, const couple* b) { return ctx->getOrder(a->var1) < ctx->getOrder(b->var1); });
    for (int i = 0; i < n; ++i) {
      const int64_t a = coef2entier(cells[i]->coef1), b = coef2entier(cells[i]->coef2);
      s_cf_var->var[i] = cells[i]->var1;
      // The bounds may come either way round: 5 and -5 give the range -5..5.
      s_cf_var->upper[i] = (int32_t)std::max(a, b);
      s_cf_var->lower[i] = (int32_t)std::min(a, b);
    }
    ctx->chgodval(t_ordre::eordre1);
    ctx->chgodval();
  }
  // The list is consumed in both cases; an empty one just removes the declaration.
  efface_liste_t_couple(decl);
}

void cf_reset() {
  fvd_delete(s_cf_var);
  s_cf_var = nullptr;
  // The transform state is dropped together with the declaration.
  cf_fft_reset();
}

namespace {
const void* serie_getvardeg(t_cctx*) { return s_cf_var; }
coef serie_coef2cf(t_cctx* ctx, coef c) {
  // Without a declaration the coefficient goes back unchanged.
  if (s_cf_var) cf_coef2cf(ctx, &c, s_cf_var);
  return c;
}
coef serie_cf2coef(t_cctx* ctx, coef c) {
  cf_cf2coef(ctx, &c);
  return c;
}
}  // namespace

void cf_init() {
  // Clears the pointer without freeing, so this belongs at start-up; cf_reset is what releases a
  // declaration.
  s_cf_var = nullptr;
  cf_mul2bloc_init();
  zlk_serie_setfourier({serie_getvardeg, serie_coef2cf, cf_convcste, serie_cf2coef});
}

// ---- block values ----

namespace {
// The header is allocated apart from the elements and must be freed if creating them throws.
Hcoef* new_block(int count, int kind) {
  auto* b = static_cast<Hcoef*>(zlk_malloc(sizeof(Hcoef), "SYSCHECKMALLOC"));
  try {
    *b = Hcoef_cree(count, kind, eBHTypeCompact_NO);
  } catch (...) {
    free(b);
    throw;
  }
  return b;
}
}  // namespace

fourcoef cf_cree_nodup(fourvardeg* d) {
  try {
    // The block starts with kind 0 and no elements; cf_fill can give it some later.
    return {d, new_block(0, 0)};
  } catch (...) {
    fvd_delete(d);  // taken over, as on return
    throw;
  }
}
fourcoef cf_cree(const fourvardeg* d) { return cf_cree_nodup(fvd_copy(d)); }

// The descriptor is taken over in every outcome, including refusal and exception. A refused size
// returns null pointers, so callers test the block.
fourcoef cf_cree_init(int kind, fourvardeg* d) {
  if (!cf_box_fits(d, kind)) {
    fvd_delete(d);
    return {nullptr, nullptr};
  }
  try {
    return {d, new_block(fvd_getsize(d), kind)};
  } catch (...) {
    fvd_delete(d);
    throw;
  }
}

bool cf_fill(fourcoef* f, int kind) {
  // Checked before the old elements are freed, so a refusal leaves the block as it was.
  if (!cf_box_fits(f->descr, kind)) return false;
  Hcoef_free(f->block);
  *f->block = Hcoef_cree(fvd_getsize(f->descr), kind, eBHTypeCompact_NO);
  return true;
}

// Either half may be null, which lets cf_copy release a block that has no descriptor yet.
void cf_delete(fourcoef f) {
  fvd_delete(f.descr);
  if (f.block) {
    Hcoef_free(f.block);
    free(f.block);
  }
}

fourcoef cf_copy(fourcoef f) {
  auto* b = static_cast<Hcoef*>(zlk_malloc(sizeof(Hcoef), "SYSCHECKMALLOC"));
  try {
    *b = Hcoef_copy(*f.block);
  } catch (...) {
    free(b);
    throw;
  }
  try {
    return {fvd_copy(f.descr), b};
  } catch (...) {
    cf_delete({nullptr, b});
    throw;
  }
}

// Takes over d but not f. Elements of f outside the new box are dropped.
fourcoef cf_redim(fourcoef f, fourvardeg* d) {
  fourcoef r = cf_cree_init(f.block->kind, d);
  if (r.block && !cf_set(&r, f)) {
    cf_delete(r);
    return {nullptr, nullptr};
  }
  return r;
}

// Copies the common part of two boxes, which must have the same variables in the same order. For a
// source over -2..3 and a target over 0..5, the common range is 0..3: 4 elements go from source
// position 2 to target position 0.
bool cf_set(fourcoef* dst, fourcoef src) {
  const fourvardeg *D = dst->descr, *S = src.descr;
  const uint32_t n = S->count;
  if (src.block->kind == 0 || src.block->count == 0) return true;
  std::vector<int32_t> lo(n), hi(n), e(n);
  std::vector<int64_t> ds(n), ss(n);
  for (uint32_t v = 0; v < n; ++v) {
    lo[v] = std::max(D->lower[v], S->lower[v]);
    hi[v] = std::min(D->upper[v], S->upper[v]);
    // One disjoint range leaves nothing to copy; that is success, with the target untouched.
    if (lo[v] > hi[v]) return true;
  }
  int64_t dstride = 1, sstride = 1;
  for (uint32_t v = n; v-- > 0;) {
    ds[v] = dstride;
    ss[v] = sstride;
    dstride *= range(D, v);
    sstride *= range(S, v);
  }
  // Neighbouring degrees of the last variable are adjacent in both blocks, so a whole run is
  // copied at once.
  const int run = hi[n - 1] - lo[n - 1] + 1;
  const bool same = dst->block->kind == src.block->kind;
  // The direct copy requires equal element kinds; otherwise the assignment goes through
  // Hbloc_affect_indice, which can fail.
  auto copydata = same ? coef_kindrec(src.block->kind).Hcoef_copydata : nullptr;
  for (uint32_t v = 0; v < n; ++v) e[v] = lo[v];
  for (;;) {
    int64_t dp = 0, sp = 0;
    for (uint32_t v = 0; v < n; ++v) {
      dp += (e[v] - D->lower[v]) * ds[v];
      sp += (e[v] - S->lower[v]) * ss[v];
    }
    if (same && copydata)
      copydata(dst->block, (int)dp, src.block, (int)sp, run);
    else if (!Hbloc_affect_indice(dst->block, (int)dp, src.block, (int)sp, run))
      return false;
    // odometer over the variables before the last
    if (n == 1) return true;
    uint32_t k = n - 2;
    ++e[k];
    while (k != 0 && e[k] > hi[k]) {
      e[k] = lo[k];
      --k;
      ++e[k];
    }
    // Variable 0 is not wrapped, so passing its upper bound marks the end.
    if (e[0] > hi[0]) return true;
  }
}

void cf_stat(fourcoef f, t_statcount* n1, t_statcount*, t_statcount* n3, t_statcount* bytes) {
  // the payload, the descriptor record, and per variable its pointer and range
  *bytes += (t_statcount)(sizeof(fourcoef) + sizeof(fourvardeg) + f.descr->count * (sizeof(t_variable*) + 2 * sizeof(int32_t)));
  // Kind 0 marks a block without elements, so no per-kind count is asked for.
  if (f.block->kind != 0) coef_kindrec(f.block->kind).Hcoef_stat(f.block, n1, n3, bytes);
}

// The block is not copied: the coefficient now holds f's pointers, and f must not be deleted
// separately.
coef cf_coef(fourcoef f) {
  coef c = coef_zero();
  coef_cf(c) = f;
  c.flag = BH_FOURIER;
  return c;
}

// Consumes f. A block without elements, or one that Hcoef_supzero reports as empty, is freed and
// becomes the plain zero, so sums that cancel do not return a block.
coef cf_value(fourcoef f) {
  if (f.block->kind == 0 || !Hcoef_supzero(f.block)) {
    cf_delete(f);
    return coef_zero();
  }
  return cf_coef(f);
}
