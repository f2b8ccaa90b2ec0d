// Walks over the stored elements of one block with the exponents of their
// monomials: the expansion into another representation (a sum of element times
// powers of the variables), the term export and the formatted series file. They
// read elements only through Hextract and Hextractcopy, so one instance per
// compaction policy F and exponent table X serves every element kind; slots
// Hcoef_2modes, Hcoef_export and Hcoef_saveF [compaction][width].
#pragma once
#include <algorithm>
#include <climits>
#include <cstdio>
#include "blocks/core/hcoef_extract.h"
#include "blocks/core/hcoef_storage.h"
#include "blocks/core/hdal_state.h"
#include "blocks/core/hterme.h"
#include "blocks/core/homoginfo.h"
#include "coef/coefarithm.h"
#include "coef/coef_reptypes.h"
#include "coef/coefvtable.h"
#include "coef/foreach.h"
#include "numbers/modes/modes.h"
#include "output/serfile.h"
#include "runtime/objects/objects.h"

// The block as a coefficient of the target kind (1 sparse, 4 dense recursive
// polynomial, or a numeric polynomial kind): each stored element times the
// powers of its monomial, built through the target's crecoef cell, summed in
// storage order. The products are whole whatever the context's truncation: a
// change of representation never drops terms. The powers hold the numbers of
// the context's numeric mode, so each element is first brought to that mode as
// a value read is: a block kept from another mode expands too. An element the
// mode cannot take stops the expansion (error 692, zero).
template <class F, class X>
coef zlk_Hcoef_2modes_Hcoef(char target, int nvar, Hcoef const* b, t_variable** vars, t_homogtabexp_base const* tab) {
  const X* t = static_cast<const X*>(tab);
  t_cctx* ctx = t_cctx::getLocalCctx();
  auto power = coef_kindrec(target).crecoef;
  coef r = coef_zero();
  for (int i = 0; i < b->count; ++i) {
    const int p = F::get(b, i);
    coef term = Hextractcopy(b, i);
    const bool converts = modenum_converts(term.flag, ctx->getModenum());
    modenum_convert(ctx, &term);  // reports the element the mode cannot take
    if (!converts) {
      annulcoef(&term);
      annulcoef(&r);
      return coef_zero();
    }
    for (int j = 0; j < nvar; ++j) {
      const unsigned e = t->get(p, j);
      if (e == 0) continue;
      term = zlk_mulcoef(ctx, term, 0, power(target, vars[j], (int)e), 0, {.truncate = false});
    }
    r = zlk_addcoef(ctx, r, 0, term, 0);
  }
  return r;
}

// Every non-zero element handed to export_coef with the exponents of its
// monomial at the variables' places in the info (their second counters 0); the
// result of the last call, 1 when there was none.
template <class F, class X>
int zlk_Hcoef_export_Hcoef(t_cctx* ctx, Hcoef const* b, int nvar, t_variable** vars, t_homogtabexp_base const* tab,
                           void* user, t_output_info* info, t_export_emit emit) {
  const X* t = static_cast<const X*>(tab);
  int r = 1;
  for (int i = 0; i < b->count; ++i) {
    const int p = F::get(b, i), n = info->countvar;
    int k = -1;
    for (int j = 0; j < nvar; ++j) {
      k = info->findvar_getval(vars[j]);
      info->expo[k] = (int)t->get(p, j);
      info->expo[n + k] = 0;
    }
    const coef e = Hextract(b, i);
    if (!zlk_iszero(e)) r = export_coef(ctx, e, user, info, emit, k + 1);
  }
  return r;
}

// Every non-zero element as one term line of a formatted series file, the
// exponents at the variables' file positions; 0 at the first line that fails,
// nothing more written.
template <class F, class X>
int zlk_Hcoef_saveF_Hcoef(Hcoef* b, t_homogtabexp_base const* tab, int nvar, t_variable** vars, int nexp, int* exps,
                          FILE* f) {
  const X* t = static_cast<const X*>(tab);
  int r = 1, last = 0;
  for (int i = 0; i < b->count && r; ++i) {
    const int p = F::get(b, i);
    for (int j = 0; j < nvar; ++j) {
      last = vars[j]->getrelativeindex();
      exps[last] = (int)t->get(p, j);
    }
    const coef e = Hextract(b, i);
    if (!zlk_iszero(e)) r = saveFcoef(e, f, last + 1, nexp, exps) ? 1 : 0;
  }
  return r;
}

// The six instances of each walk, in any kind's record.
template <class F, class X>
void hcoef_walk_cell(t_coef_vtable& r) {
  const int c = F::code, w = X::s_get_size_storage();
  r.Hcoef_2modes[c][w] = zlk_Hcoef_2modes_Hcoef<F, X>;
  r.Hcoef_export[c][w] = zlk_Hcoef_export_Hcoef<F, X>;
  r.Hcoef_saveF[c][w] = zlk_Hcoef_saveF_Hcoef<F, X>;
}
void hcoef_walk_cells(t_coef_vtable& r);

// The walks of a whole kind-5 or kind-6 value (their export_coef and saveF
// cells): the exponents of the variables before each block variable are
// cleared, then each block goes through the cell of its kind, compaction and
// table width, with the table of its degree (of its d'Alembert class). A block
// whose kind has no cell is run-time error 473 and a failed walk (0).
int homog_export_coef(t_cctx* ctx, coef const* c, void* user, t_output_info* info, t_export_emit emit, int level);
int homog_saveF(const coef* c, FILE* f, int first, int n, int* exps);

// Runs f(block, table) on every block with elements from degree `from` on, the
// table of its degree (of its class for a d'Alembert series); false when a table
// cannot be made or f says so.
template <class F>
bool homog_each_block(const coef& c, int from, F f) {
  const Hpoly& h = coef_hpoly(c);  // both payloads begin with the variables, the series and their count
  if (!h.serie) return true;
  for (int d = std::max(h.serie->degmin, from); d <= h.serie->degmax; ++d) {
    Hcoef& b = Hterme_at(h.serie, d);
    if (!b.data) continue;
    const t_homogtabexp_base* t = nullptr;
    if (c.flag == BH_HDAL) {
      const HDALcoef& a = coef2type<HDALcoef>(c);
      t = HDALrequest_tab_exp(d, a.altsum, a.parity);
      // a block of a class without monomials cannot exist: the declarations
      // changed under the value
      if (!t) return zlk_runerror(441), false;
    } else {
      if (!g_homoginfo.Hrequest_tab_exp(d)) return false;
      t = g_homoginfo.Hgettabexpb(d);
    }
    if (!f(b, t)) return false;
  }
  return true;
}
