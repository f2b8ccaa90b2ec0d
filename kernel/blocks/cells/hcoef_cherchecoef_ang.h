// Angular extraction from one block of a homogeneous or d'Alembert series.
// The filters keep, in place, the elements whose monomials carry the requested
// multiples (a dense block zeroes the others, a compacted one packs the
// survivors to the front); the linked kernel builds the block's part of a
// linked walk. They reach elements only through the element kind's record
// (zero, copy) and Hextract, so one instance per compaction policy F and
// exponent table X serves every element kind: slots Hcoef_cherchecoef_ang,
// Hcoef_cherchecoef_ang_dal and Hcoef_cherchecoeflien_ang [compaction][width].
#pragma once
#include <cmath>
#include "blocks/core/coefextract.h"
#include "blocks/core/hcoef_extract.h"
#include "blocks/core/hcoef_storage.h"
#include "blocks/core/homoginfo.h"
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "runtime/objects/objects.h"
#include "series/powers/powers.h"

// Keeps the elements whose rank passes keeps(rank): a dropped dense element
// becomes the kind's zero; survivors of a compacted block move to the front
// with their positions, the sentinel after them, into a fresh array (the
// empty block when none survives).
template <class F, class K>
void hcoef_ang_keep(Hcoef* b, K keeps) {
  const t_coef_vtable& rec = coef_kindrec(b->kind);
  const int count = b->count;
  if constexpr (F::code == eBHTypeCompact_NO) {
    for (int i = 0; i < count; ++i)
      if (!keeps(i)) rec.Hcoef_affect0(b, i);
  } else {
    int m = 0;
    for (int i = 0; i < count; ++i) {
      const int rank = F::get(b, i);
      if (!keeps(rank)) continue;
      if (m != i) {
        rec.Hcoef_copydata(b, m, b, i, 1);
        F::set(b, m, rank);
      }
      ++m;
    }
    if (m == 0) return Hcoef_free(b);
    F::set(b, m, F::get(b, count));
    Hcoef_resize(b, m);
  }
}

// The general filter: the exponents of each governed variable are taken from
// its copy's value (down for the variable the copy names, up for its
// conjugate); an element survives when every copy is then exactly 0 (-0.0 is,
// a NaN is not). The copies are back at their values after each element.
template <class F, class X>
void zlk_Hcoef_cherchecoef_ang_Hcoef(Hcoef* b, int nvar, int ncopies, list_varval* copies, list_varval** entries,
                                     t_variable** vars, t_homogtabexp_base const* tab) {
  if (b->kind == BH_ZERO) return;
  const X* t = static_cast<const X*>(tab);
  auto shift = [&](int rank, double sign) {
    for (int j = 0; j < nvar; ++j)
      if (list_varval* e = entries[j]) {
        const double x = (double)t->get(rank, j);
        e->value[0] += e->variable == vars[j] ? -sign * x : sign * x;
      }
  };
  hcoef_ang_keep<F>(b, [&](int rank) {
    shift(rank, 1);
    bool all = true;
    for (int k = 0; k < ncopies && all; ++k) all = copies[k].value[0] == 0.0;
    shift(rank, -1);
    return all;
  });
}

// The d'Alembert filter, every variable governed, pairs (x, conjugate) at
// 2p, 2p + 1: an element survives when each pair's multiple, seen from the
// variable its request names, equals the request truncated to an int. A
// request that is not a number or does not fit an int matches nothing.
template <class F, class X>
void zlk_Hcoef_cherchecoef_ang_dal_Hcoef(Hcoef* b, int nvar, list_varval** entries, t_variable** vars,
                                         t_homogtabexp_base const* tab) {
  if (b->kind == BH_ZERO) return;
  const X* t = static_cast<const X*>(tab);
  bool valid = true;
  for (int j = 0; j + 1 < nvar && valid; j += 2) {
    const double w = std::trunc(entries[j]->value[0]);
    valid = w >= -2147483648.0 && w <= 2147483647.0;
  }
  hcoef_ang_keep<F>(b, [&](int rank) {
    if (!valid) return false;
    for (int j = 0; j + 1 < nvar; j += 2) {
      const int32_t w = (int32_t)entries[j]->value[0];
      const int32_t d = (int32_t)t->get(rank, j) - (int32_t)t->get(rank, j + 1);
      if (w != (entries[j]->variable == vars[j] ? d : -d)) return false;
    }
    return true;
  });
}

// The linked kernel: for every non-zero element, the requests governing its
// plain variables are lowered by their exponents (raised for a conjugate),
// the linked variables whose series hold a request are pushed in front of the
// head cell (highest index first) with their exponents, and the walk of that
// list from the element on is multiplied by the monomials of the plain
// variables and the other linked series raised at once. The requests are
// back at their values after each element; the block is only read.
template <class F, class X>
coef zlk_Hcoef_cherchecoeflien_ang_Hcoef(Hcoef const* b, int n, t_variable** vars, list_pcoefdeg* head,
                                         list_pcoefdeg** cells, int* flags, list_varval** bindings, list_varval* l,
                                         t_homogtabexp_base const* tab) {
  const X* t = static_cast<const X*>(tab);
  auto mono = coef_kindrec(BH_POLP).crecoef;
  coef element = coef_zero();
  head->coefficient = &element;
  coef r = coef_zero();
  auto shift = [&](int rank, double sign) {
    for (int j = 0; j < n; ++j) {
      list_varval* e = bindings[j];
      const double x = (double)t->get(rank, j);
      if (!e || (cells[j] && x != 0)) continue;
      e->value[0] += e->variable == vars[j] ? -sign * x : sign * x;
    }
  };
  for (int i = 0; i < b->count; ++i) {
    element = Hextract(b, i);
    if (zlk_iszero(element)) continue;
    const int rank = F::get(b, i);
    list_pcoefdeg* list = head;
    for (int j = 0; j < n; ++j) {
      const unsigned e = t->get(rank, j);
      if (cells[j] && e != 0 && flags[j] == 1) {
        cells[j]->degree = (int32_t)e;
        cells[j]->next = list;
        list = cells[j];
      }
    }
    shift(rank, 1);
    coef part = cherchecoeflien_ang(list, l);
    shift(rank, -1);
    for (int j = 0; j < n && !zlk_iszero(part); ++j) {
      const unsigned e = t->get(rank, j);
      if (e == 0 || (cells[j] && flags[j] == 1)) continue;
      coef factor = cells[j] ? puissance(copycoef(*cells[j]->coefficient), (int)e) : mono(BH_POLP, vars[j], (int)e);
      part = zlk_mulcoef(part, 0, factor, 0);
    }
    if (!zlk_iszero(part)) r = zlk_addcoef(r, 0, part, 0);
  }
  head->coefficient = nullptr;
  return r;
}

// The six instances of the kernels in a kind's record.
template <class F, class X>
void hcoef_cherchecoef_ang_cell(t_coef_vtable& r) {
  const int c = F::code, w = X::s_get_size_storage();
  r.Hcoef_cherchecoef_ang[c][w] = zlk_Hcoef_cherchecoef_ang_Hcoef<F, X>;
  r.Hcoef_cherchecoef_ang_dal[c][w] = zlk_Hcoef_cherchecoef_ang_dal_Hcoef<F, X>;
  r.Hcoef_cherchecoeflien_ang[c][w] = zlk_Hcoef_cherchecoeflien_ang_Hcoef<F, X>;
}
inline void hcoef_cherchecoef_ang_cells(t_coef_vtable& r) {
  hcoef_cherchecoef_ang_cell<functor_eBHTypeCompact_NO, t_homogtabexp8>(r);
  hcoef_cherchecoef_ang_cell<functor_eBHTypeCompact_NO, t_homogtabexp16>(r);
  hcoef_cherchecoef_ang_cell<functor_eBHTypeCompact_SHORTINDICE, t_homogtabexp8>(r);
  hcoef_cherchecoef_ang_cell<functor_eBHTypeCompact_SHORTINDICE, t_homogtabexp16>(r);
  hcoef_cherchecoef_ang_cell<functor_eBHTypeCompact_INDICE, t_homogtabexp8>(r);
  hcoef_cherchecoef_ang_cell<functor_eBHTypeCompact_INDICE, t_homogtabexp16>(r);
}
