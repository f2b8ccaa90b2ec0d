// Harmonics of block series multiplied by an array: one copy of the series per
// harmonic the blocks can reach (clamped to the array's range) keeps only the
// monomials of its harmonic, then each copy takes its element of the array.
#include <algorithm>
#include <type_traits>
#include <vector>
#include "blocks/calculus/calculus.h"
#include "blocks/dalembert/hdal_arith.h"
#include "blocks/core/hdal_state.h"
#include "blocks/core/hterme.h"
#include "blocks/core/homoginfo.h"
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "coef/coefvtable_default.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "series/calculus/calculus.h"

namespace {

// Every stored element of the source is zeroed in the targets whose harmonic
// is not its own (the targets are copies of the source, with its layout).
template <class C, class Tab>
void hcoef_angmul(const Hcoef* source, Hcoef** targets, int offset, int ix, int ic, int first, int last,
                  const t_homogtabexp_base* table) {
  const Tab* t = static_cast<const Tab*>(table);
  const auto zero = coef_kindrec(source->kind).Hcoef_affect0;
  for (int i = 0; i < source->count; ++i) {
    const int r = C::get(source, i);
    int h = offset;
    if (ix != -1) h += (int)t->get(r, ix);
    if (ic != -1) h -= (int)t->get(r, ic);
    for (int j = first; j <= last; ++j)
      if (j != h) zero(targets[j - first], i);
  }
}

// The per-harmonic split of a block series of payload P (kind 5 or 6).
template <class P>
coef split(t_cctx* ctx, const coef& s, t_tableau* T, int offset, int ix, int ic) {
  const P& h = coef2type<P>(s);
  int64_t first = 0, last = -1;
  if (!angmul_range(T, first, last)) return coef_zero();
  const int dmax = h.serie->degmax;
  int64_t lo = ic != -1 ? (int64_t)offset - dmax : offset, hi = ix != -1 ? (int64_t)offset + dmax : offset;
  lo = std::max(lo, first);
  hi = std::min(hi, last);
  if (hi < lo) return coef_zero();
  const int n = (int)(hi - lo + 1);
  std::vector<coef> copies((size_t)n);
  for (coef& c : copies) c = copycoef(s);
  std::vector<Hcoef*> targets((size_t)n);
  for (int d = h.serie->degmin; d <= h.serie->degmax && !zlk_errorflag(); ++d) {
    const Hcoef& b = h.serie->tab[d - h.serie->degmin];
    if (b.kind == BH_ZERO) continue;
    const t_homogtabexp_base* table = nullptr;
    if constexpr (std::is_same_v<P, HDALcoef>) table = HDALgettabexpb(d, h.altsum, h.parity);
    else table = g_homoginfo.Hgettabexpb(d);
    if (!table) {
      zlk_runerror(473, "hcoef_angmul");
      break;
    }
    const auto kernel = coef_kindrec(b.kind).Hcoef_angmul[b.compact][t_homogtabexp_base::get_size_storage(table)];
    if (!Hcell_ready(kernel, coefvtable_default_Hcoef_angmul, "Hcoef_angmul")) break;
    for (int k = 0; k < n; ++k) {
      P& q = coef2type<P>(copies[(size_t)k]);
      targets[(size_t)k] = &q.serie->tab[d - q.serie->degmin];
    }
    kernel(&b, targets.data(), offset, ix, ic, (int)lo, (int)hi, table);
    // a compacted copy keeps only what is left of its harmonic
    for (Hcoef* x : targets)
      if (x->compact != eBHTypeCompact_NO) {
        Hcompact_uncompress(ctx, x);
        Hcompact_compress(ctx, x);
      }
  }
  coef r = coef_zero();
  for (int k = 0; k < n; ++k) {
    coef& c = copies[(size_t)k];
    if (!zlk_errorflag()) {
      if constexpr (std::is_same_v<P, HDALcoef>) HDALzlk_supzero(&c);
      else Hzlk_supzero(&c);
      r = zlk_addcoef(ctx, r, 0, angmul_prod(ctx, &c, 0, T, lo + k), 0);
    }
    annulcoef(&c);
  }
  if (zlk_errorflag()) annulcoef(&r);
  return r;
}

// The positions of E and of its conjugate among the block's variables.
template <class P>
coef block_angmul(t_cctx* ctx, coef* s, int keep, const t_variable* E, t_tableau* T, const t_variable* marker,
                  int offset) {
  const P& h = coef2type<P>(*s);
  const t_variable* K = E->getconj();
  int ix = -1, ic = -1;
  for (int k = 0; k < h.nvar; ++k)
    if (h.var[k] == E) ix = k;
  if constexpr (std::is_same_v<P, HDALcoef>) {
    // d'Alembert variables come in conjugate pairs (2j, 2j + 1)
    if (ix != -1) ic = ix % 2 == 0 ? ix + 1 : ix - 1;
  } else {
    for (int k = 0; k < h.nvar; ++k)
      if (K && h.var[k] == K) ic = k;
  }
  const int base = marker ? offset : 0;
  if ((ix == -1 && ic == -1) || !h.serie) return angmul_prod(ctx, s, keep, T, base);
  coef r = split<P>(ctx, *s, T, base, ix, ic);
  if (!keep) annulcoef(s);
  return r;
}

void angmul_cells(int a, t_coefnum_nature) {
  t_coef_vtable& r = coef_kindrec(a);
  if (!hcoef_forkind(a, [] <class T>() {})) return;
  hcoef_forcells([&r] <class C, class W>() { r.Hcoef_angmul[C::code][W::s_get_size_storage()] = hcoef_angmul<C, W>; });
}

}  // namespace

void hcoef_angmul_register() {
  coef_vtable_register_kindcells({.kind = ZLK_COEF_NOKIND, .number = angmul_cells});
  coef_vtable_register_kindcells({.kind = BH_HOMOG, .own = [](t_coef_vtable& r) { r.angmul = block_angmul<Hpoly>; }});
  coef_vtable_register_kindcells({.kind = BH_HDAL, .own = [](t_coef_vtable& r) { r.angmul = block_angmul<HDALcoef>; }});
}
