/*
 * Substitutes the known values into a homogeneous or d'Alembert series and returns the sum as one
 * coefficient. Once hevalnum_register has run, block_evalcoef_num is reached through the kind
 * table: it looks the values up once, then passes each degree's block to the kernel registered for
 * its element kind, compaction and exponent width. The kernels share the prepared arrays and only
 * read them; the arrays are released after the last block.
 */
#include "blocks/eval/hevalnum.h"
#include <cstdlib>
#include "blocks/eval/eval.h"
#include "blocks/calculus/hderinteg.h"
#include "blocks/core/hterme.h"
#include "coef/coef_reptypes.h"
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "coef/coefvtable_default.h"
#include "runtime/objects/objects.h"
#include "runtime/system/system.h"
#include "series/eval/eval.h"

t_hevalprep hcoef_evalcoef_num_prep(t_cctx* ctx, int n, t_variable* const* vars, const list_varcoef* L,
                                    const list_varcoef* P) {
  // At least one element is requested even for n = 0. Entries not set below must read as null,
  // because the kernel tests owned[j] first, then cells[j], and treats two nulls as a variable
  // without value.
  const size_t k = (size_t)(n > 0 ? n : 1);
  t_hevalprep p{static_cast<const list_varcoef**>(zlk_calloc(k, sizeof(list_varcoef*), "SYSCHECKMALLOCSIZE")),
                static_cast<coef**>(zlk_calloc(k, sizeof(coef*), "SYSCHECKMALLOCSIZE")),
                static_cast<coef*>(zlk_calloc(k, sizeof(coef), "tcoef_gencalloc")), n};
  for (int i = 0; i < n; ++i) {
    const t_variable* v = vars[i];
    if (v->gettype() == t_variable::ekind_linked && link_checkdepcoef(v, P)) {
      // the series' value wins over a value of the variable's own
      p.values[i] = evalcoef_num_link(ctx, v, P);
      p.owned[i] = &p.values[i];
    } else {
      p.cells[i] = listvarcoef_find(L, v);
    }
  }
  return p;
}

void hcoef_evalcoef_num_free(t_hevalprep& p) {
  // This loop must run before values is freed, since owned[i] points into it; cells[i] belongs to
  // L and is left alone. The reset at the end makes a second call harmless.
  for (int i = 0; i < p.n; ++i)
    if (p.owned[i]) annulcoef(p.owned[i]);
  free(p.cells);
  free(p.owned);
  free(p.values);
  p = {};
}

// Example: element 5 in row x^2 y, with m = 2, x = 3 and no value for y, gives 5 * 2 = 10, then 10
// * 9 = 90, then 90 y.
template <class F, class Tab>
coef zlk_Hcoef_evalcoef_num_Hcoef(t_cctx* ctx, Hcoef* b, int n, t_variable** vars, coef const* m,
                                  list_varcoef const** cells, coef** owned, coef*, t_homogtabexp_base const* table) {
  const Tab* t = static_cast<const Tab*>(table);
  const auto extract = coef_kindrec(b->kind).Hcoef_extract;
  const t_coef_vtable& dense = coef_kindrec(BH_POLP);
  coef r = coef_zero();
  for (int k = 0; k < (int)b->count && !zlk_errorflag(); ++k) {
    const int rank = F::get(b, k);
    coef c = extract(b, k);  // a view: the block keeps it
    if (zlk_iszero(c)) continue;
    // The flags 1 keep both operands: the block still owns c, and m serves the next elements too.
    // The products below take term and f (flags 0).
    coef term = zlk_mulcoef(ctx, c, 1, const_cast<coef&>(*m), 1, {.convert = false, .truncate = false});
    for (int j = 0; j < n && !zlk_iszero(term); ++j) {
      const unsigned g = t->get(rank, j);
      if (g == 0) continue;
      const coef* value = owned[j] ? owned[j] : cells[j] ? &cells[j]->value : nullptr;
      coef f = value ? power_ui(copycoef(*value), g) : dense.crecoef(BH_POLP, vars[j], (int)g);
      term = zlk_mulcoef(ctx, term, 0, f, 0);
    }
    r = addcoef(ctx, r, term);
  }
  return r;
}

namespace {
int width(const t_homogtabexp_base* t) { return t_homogtabexp_base::get_size_storage(t); }

// Every block of the series at the values, added up.
template <class P>
coef block_evalcoef_num(t_cctx* ctx, coef const* c, list_varcoef const* L, list_varcoef const* Pairs, coef const* m) {
  const P& h = coef2type<P>(*c);
  if (!h.serie) return coef_zero();
  t_hevalprep prep = hcoef_evalcoef_num_prep(ctx, h.nvar, h.var, L, Pairs);
  coef r = coef_zero();
  for (int d = h.serie->degmin; d <= h.serie->degmax && !zlk_errorflag(); ++d) {
    Hcoef& b = h.serie->tab[d - h.serie->degmin];
    if (b.kind == BH_ZERO) continue;
    const t_homogtabexp_base* t = Hclass_tabexp(*c, d);
    // Leaving by break, not return, still reaches the release of prep.
    if (!t) break;
    auto cell = coef_kindrec(b.kind).Hcoef_evalcoef_num[b.compact][width(t)];
    if (!Hcell_ready(cell, coefvtable_default_Hcoef_evalcoef_num, "Hcoef_evalcoef_num")) break;
    r = addcoef(ctx, r, cell(ctx, &b, h.nvar, h.var, m, prep.cells, prep.owned, prep.values, t));
  }
  hcoef_evalcoef_num_free(prep);
  // An error may have stopped the sum halfway, so the partial result is cleared.
  if (zlk_errorflag()) annulcoef(&r);
  return r;
}

template <class F>
void widths(t_coef_vtable& r) {
  // Indices 1 and 2 are the widths that block_evalcoef_num reads from the table. The kernel casts
  // the table to Tab unchecked, so index and type must agree.
  r.Hcoef_evalcoef_num[F::code][1] = zlk_Hcoef_evalcoef_num_Hcoef<F, t_homogtabexp8>;
  r.Hcoef_evalcoef_num[F::code][2] = zlk_Hcoef_evalcoef_num_Hcoef<F, t_homogtabexp16>;
}
void evalnum_numbercells(int a, t_coefnum_nature) {
  t_coef_vtable& r = coef_kindrec(a);
  // the kernel reads elements through the kind's own view
  if (!hcoef_forkind(a, [] <class T>() {})) return;
  widths<functor_eBHTypeCompact_NO>(r);
  widths<functor_eBHTypeCompact_SHORTINDICE>(r);
  widths<functor_eBHTypeCompact_INDICE>(r);
}
}  // namespace

void hevalnum_register() {
  coef_vtable_register_kindcells({.kind = ZLK_COEF_NOKIND, .number = evalnum_numbercells});
  coef_vtable_register_kindcells({.kind = BH_HOMOG, .own = [](t_coef_vtable& r) { r.evalcoef_num = block_evalcoef_num<Hpoly>; }});
  coef_vtable_register_kindcells({.kind = BH_HDAL, .own = [](t_coef_vtable& r) { r.evalcoef_num = block_evalcoef_num<HDALcoef>; }});
}
