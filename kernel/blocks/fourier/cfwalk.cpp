// Walks over the elements of a Fourier block (kind 16) with the exponents of
// their positions: the term export, the term lines of a formatted series file
// and the per-monomial walk over chosen variables. The elements run in index
// order, the last variable of the box fastest; zero elements are skipped.
#include <cstdlib>
#include "blocks/fourier/fourier.h"
#include "blocks/core/cf.h"
#include "blocks/core/hadd.h"
#include "blocks/core/hcoef_extract.h"
#include "blocks/cells/hcoef_modenum.h"
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "coef/foreach.h"
#include "output/serfile.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"

namespace {

// A C heap array of the walk, released also when the walk unwinds (error 436).
template <class T>
struct t_heaparray {
  T* p;
  explicit t_heaparray(T* q) : p(q) {}
  ~t_heaparray() { free(p); }
  t_heaparray(const t_heaparray&) = delete;
  t_heaparray& operator=(const t_heaparray&) = delete;
};

// Runs each(element index, exponent vector) on every non-zero element while
// it returns 1; the result of the last call, 1 when there was none.
template <class Each>
int each_element(const fourcoef& f, Each each) {
  const Hcoef* b = f.block;
  if (b->kind == BH_ZERO) return 1;
  const t_heaparray<int32_t> e(fvd_initexpo(f.descr));
  int r = 1;
  for (int i = 0; i < b->count; ++i) {
    if (!zlk_iszero(Hextract(b, i)) && !(r = each(i, e.p))) break;
    fvd_incexpo(f.descr, e.p, f.descr->count - 1);
  }
  return r;
}

// The block's variables own the columns from first to the last of them: those
// between are cleared, col[k] receives the column of variable k, and the
// result is the first column after them.
template <class Column, class Clear>
int own_columns(const fourvardeg* d, int first, int* col, Column column, Clear clear) {
  for (uint32_t k = 0; k < d->count; ++k) {
    col[k] = column(d->var[k]);
    if (col[k] >= first) {
      clear(first, col[k]);
      first = col[k] + 1;
    }
  }
  return first;
}

int cf_export_coef(t_cctx* ctx, coef const* c, void* user, t_output_info* info, t_export_emit emit, int first) {
  const fourcoef& f = coef_cf(*c);
  const int n = info->countvar;
  const t_heaparray<int> cols(static_cast<int*>(zlk_malloc(sizeof(int) * f.descr->count)));
  int* col = cols.p;
  const int after = own_columns(
      f.descr, first, col, [&](const t_variable* v) { return info->findvar_getval(v); },
      [&](int from, int to) { export_coefini0(info, from, to); });
  const int r = each_element(f, [&](int i, const int32_t* e) {
    for (uint32_t k = 0; k < f.descr->count; ++k) {
      info->expo[col[k]] = e[k];
      info->expo[n + col[k]] = 0;
    }
    return export_coef(ctx, Hextract(f.block, i), user, info, emit, after);
  });
  return r;
}

// One term line per non-zero element; 0 at the first line that fails.
int cf_saveF(const coef* c, FILE* file, int first, int n, int* exps) {
  const fourcoef& f = coef_cf(*c);
  const t_heaparray<int> cols(static_cast<int*>(zlk_malloc(sizeof(int) * f.descr->count)));
  int* col = cols.p;
  const int after = own_columns(
      f.descr, first, col, [](const t_variable* v) { return v->getrelativeindex(); },
      [&](int from, int to) {
        for (int i = from; i < to; ++i) exps[i] = 0;
      });
  const int r = each_element(f, [&](int i, const int32_t* e) {
    for (uint32_t k = 0; k < f.descr->count; ++k) exps[col[k]] = e[k];
    return saveFcoef(Hextract(f.block, i), file, after, n, exps) ? 1 : 0;
  });
  return r;
}

// Every non-zero element as the pair (element times F; its basis block times
// M), both handed over: the basis block holds the context's 1 at the
// element's place.
int walk_elements(t_cctx* ctx, const fourcoef& f, t_foreach_callback cb, void* user, coef const* F, coef const* M) {
  return each_element(f, [&](int i, const int32_t*) {
    fourcoef basis = cf_cree_nodup(fvd_copy(f.descr));
    coef one = copycoef(*ctx->get1());
    if (!cf_fill(&basis, one.flag)) annulcoef(&one);
    // the one is consumed either way
    if (one.flag == BH_ZERO || !Hbloc_affectcoef(basis.block, i, &one)) {
      cf_delete(basis);
      return 0;
    }
    coef b = cf_value(basis);
    coef a = Hextractcopy(f.block, i);
    if (F) a = zlk_mulcoef(ctx, *F, 1, a, 0, {.truncate = false});
    if (M) b = zlk_mulcoef(ctx, *M, 1, b, 0, {.truncate = false});
    cb(ctx, a, 1, b, 1, user);
    return zlk_errorflag() ? 0 : 1;
  });
}

// A block none of whose variables is listed is a pure coefficient; one whose
// variables are all listed splits into its elements; one listed in part is
// error 402.
int cf_foreach_cmtaban(t_cctx* ctx, coef* c, couple const* list, t_foreach_callback cb, void* user, coef const* F,
                       coef const* M, t_variable const*) {
  const fourcoef& f = coef_cf(*c);
  t_variable* const* listed = nullptr;
  if (!foreach_cmtabHanprep((int)f.descr->count, f.descr->var, list, &listed)) return 0;
  if (!listed) return F ? foreach_cmtab_pure(ctx, c, cb, user, F, M) : foreach_cmtab_pure_root(ctx, c, cb, user);
  return walk_elements(ctx, f, cb, user, F, M);
}
int cf_foreach_cmtaban_root(t_cctx* ctx, coef* c, couple const* list, t_foreach_callback cb, void* user,
                            t_variable const* blockvar) {
  return cf_foreach_cmtaban(ctx, c, list, cb, user, nullptr, nullptr, blockvar);
}

void walk_cells(t_coef_vtable& r) {
  r.export_coef = cf_export_coef;
  r.saveF = cf_saveF;
  r.foreach_cmtaban_root = cf_foreach_cmtaban_root;
  r.foreach_cmtaban = cf_foreach_cmtaban;
  fourier_modenum_cells(r);
}

}  // namespace

void cfwalk_register() { coef_vtable_register_kindcells({.kind = BH_FOURIER, .own = walk_cells}); }
