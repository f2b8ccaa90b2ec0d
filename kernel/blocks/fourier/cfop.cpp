// One-operand services of Fourier blocks: conjugation, real and imaginary
// parts, the canonical order, the degree bounds of a variable, and the
// operations blocks refuse.
#include <cmath>
#include <vector>
#include "blocks/core/blocks.h"
#include "blocks/core/cf.h"
#include "blocks/fourier/cfadd.h"
#include "blocks/fourier/cfconv.h"
#include "blocks/fourier/cfmul.h"
#include "blocks/fourier/cfop.h"
#include "blocks/cells/hcoef_conjkernels.h"
#include "blocks/core/hcoef_extract.h"
#include "blocks/core/hcoef_storage.h"
#include "coef/coefarithm.h"
#include "coef/coefcree.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "coef/coefvalue.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"

namespace {
// Decides which exponents conjugation negates: a variable that fails this test keeps its range and
// degrees, and only its elements' values are conjugated.
bool angular(const t_variable* v) { return v->gettype() == t_variable::ekind_angular; }
}  // namespace

fourcoef cf_conj_an(fourcoef f, int keep) {
  const fourvardeg* d = f.descr;
  const uint32_t n = d->count;
  bool all = true;
  for (uint32_t i = 0; i < n; ++i) all = all && angular(d->var[i]);
  // With the last variable fastest, negating every exponent sends index j to count - 1 - j, so no
  // permutation table is needed: a range [-1, 2] becomes [-2, 1] and the element of degree 2 moves
  // from index 3 to index 0. A block without variables also takes this path, which keeps n - 1
  // below from wrapping.
  if (all) {
    // z^d -> z^-d in every variable: the block reversed, each element conjugated
    fourcoef r = keep ? cf_copy(f) : f;
    for (uint32_t i = 0; i < n; ++i) {
      const int32_t lo = r.descr->lower[i];
      r.descr->lower[i] = -r.descr->upper[i];
      r.descr->upper[i] = -lo;
    }
    hcoef_conjswap(r.block, r.block);
    return r;
  }
  // A copy is needed even when f is consumed: the loop below reads the old bounds through d while
  // rd already holds the new ones.
  fourcoef r = cf_copy(f);
  fourvardeg* rd = r.descr;
  for (uint32_t i = 0; i < n; ++i)
    if (angular(rd->var[i])) {
      const int32_t lo = rd->lower[i];
      rd->lower[i] = -rd->upper[i];
      rd->upper[i] = -lo;
    }
  std::vector<uint32_t> stride(n, 1);
  for (uint32_t i = n - 1; i > 0; --i) stride[i - 1] = stride[i] * (uint32_t)(rd->upper[i] - rd->lower[i] + 1);
  const int count = fvd_getsize(d);
  std::vector<unsigned> perm((size_t)count);
  int32_t* e = fvd_initexpo(d);
  for (int j = 0; j < count; ++j, fvd_incexpo(d, e, n - 1)) {
    uint32_t at = 0;
    // The element's index in the result. With angular x in [-1, 2] and other y in [0, 1], x
    // becomes [-2, 1] and the strides are 2 and 1, so degrees (2, 1) at index 7 go to 2 * (-2 + 2)
    // + 1 = 1.
    for (uint32_t i = 0; i < n; ++i) at += stride[i] * (uint32_t)((angular(d->var[i]) ? -e[i] : e[i]) - rd->lower[i]);
    perm[(size_t)j] = at;
  }
  free(e);
  if (f.block->kind != BH_ZERO && hcoef_conj_ready(f.block->kind))
    coef_kindrec(f.block->kind).Hcoef_conj_ui(r.block, f.block, perm.data(), count);
  // Released only here, since d and f.block are read up to this point.
  if (!keep) cf_delete(f);
  return r;
}

coef cf_conj(t_cctx*, fourcoef f, int keep) { return cf_coef(cf_conj_an(f, keep)); }

coef cf_real(t_cctx* ctx, fourcoef f, int keep) {
  coef half = coef_creenumden_init(1, 2);
  // The conjugate must keep f, which cf_add still reads and then releases unless keep is set.
  coef s = cf_add(f, keep, cf_conj_an(f, 1), 0);
  return zlk_mulcoef(ctx, s, 0, half, 0, {.truncate = false});
}

coef cf_imag(t_cctx* ctx, fourcoef f, int keep) {
  // (F - conj F) / 2i = (i/2) conj F - (i/2) F
  coef a = coef_creenumdencplx_init(0, 1, 1, 2), b = coef_creenumdencplx_init(0, 1, -1, 2);
  // The conjugate comes first because the next product may release f.
  coef t1 = cf_mul_cst(ctx, cf_conj_an(f, 1), 0, &a, 0);
  coef t2 = cf_mul_cst(ctx, f, keep, &b, 0);
  return zlk_addcoef(ctx, t1, 0, t2, 0);
}

coef cf_ordonneran(t_cctx* ctx, fourcoef f) {
  const fourvardeg* d = f.descr;
  bool leaf = true;
  for (uint32_t i = 0; i < d->count; ++i) {
    if (!ctx->isLeafVariable(d->var[i])) leaf = false;
    // Equal order counts as an error too. Checking stops at the first variable that is no longer a
    // leaf, as the rebuild below settles the order.
    if (leaf && i > 0 && ctx->compareOrder(d->var[i - 1], d->var[i]) >= 0) zlk_runerror(ctx, 473, "cf_ordonneran");
  }
  if (leaf) return cf_coef(f);
  coef r = cf_cf2coef_an(ctx, f);
  // Without a declaration the result stays in recursive form.
  if (const fourvardeg* decl = cf_getvardeg()) cf_coef2cf(ctx, &r, decl);
  return r;
}

namespace {
// The degree of the run each element is in, the bounds widened by the
// degrees of the elements that zero says are not zero.
template <class Z>
bool minmax_runs(Hcoef const* b, int nvar, int lower, int upper, int stride, int* mn, int* mx, Z zero) {
  bool seen = false;
  // Index i has degree lower + (i / stride) mod (upper - lower + 1): for [-1, 1] and stride 2,
  // indices 0 and 1 have degree -1, 4 and 5 degree 1, and 6 is back at -1.
  int k = lower, counter = 0;
  for (int i = 0; i < b->count; ++i) {
    if (!zero(b, i)) {
      if (k < *mn) *mn = k;
      if (k > *mx) *mx = k;
      seen = true;
    }
    if (nvar == 1) {
      ++k;
    } else if (++counter == stride) {
      counter = 0;
      if (++k > upper) k = lower;
    }
  }
  // True means a non-zero element was met, even if neither bound moved.
  return seen;
}
// The degree-bound entry for elements of pointer type P.
template <class P>
bool minmax_scan(Hcoef const* b, int, int nvar, int lower, int upper, int stride, int* mn, int* mx) {
  return minmax_runs(b, nvar, lower, upper, stride, mn, mx,
                     [](Hcoef const* h, int i) { return zlk_iszero(hcoef_elem<P>(h->data, i)); });
}
}  // namespace

void cf_minmax_numbercells(int a) {
  hcoef_forkind(a, [&]<class P>() { coef_kindrec(a).cf_Min_Max_Polynome_an = minmax_scan<P>; });
}

bool cf_Min_Max_Polynome(int* mn, int* mx, fourcoef f, const t_variable* x) {
  const int i = fvd_position(f.descr, x);
  if (i < 0) return false;
  const fourvardeg* d = f.descr;
  // The caller's bounds must be initialised, as they are only ever widened.
  if (*mn <= d->lower[i] && *mx >= d->upper[i]) return false;
  const int stride = fvd_stride(d, (uint32_t)i);
  if (f.block->kind == BH_ZERO) return false;
  const int n = (int)d->count;
  if (auto scan = coef_kindrec(f.block->kind).cf_Min_Max_Polynome_an)
    return scan(f.block, i, n, d->lower[i], d->upper[i], stride, mn, mx);
  // elements without an element type here (the residues): through extraction
  return minmax_runs(f.block, n, d->lower[i], d->upper[i], stride, mn, mx,
                     [](Hcoef const* h, int j) { return zlk_iszero(Hextract(h, j)); });
}

coef cf_substcoef(fourcoef, const coef&) {
  zlk_runerror(473, "cf_substcoef");
  return doublcoef(NAN);
}

coef cf_division_euclid(t_cctx* ctx, coef const*, coef const*, coef* rest) {
  // Set before the error is raised, so that the caller's remainder holds a value even if the error
  // does not return here.
  if (rest) *rest = coef_zero();
  zlk_runerror(ctx, 274);
  return coef_zero();
}
