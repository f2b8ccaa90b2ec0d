// Block series whose monomials move: every non-zero element of a kind-5
// payload is taken with its exponent vector, which a rule may change (or
// refuse, dropping the element), and is written at the rank of the new vector
// in the table of its new degree.
#pragma once
#include <cstdint>
#include <vector>
#include "blocks/core/hadd.h"
#include "blocks/core/homoginfo.h"
#include "blocks/core/hterme.h"
#include "coef/coefvtable.h"
#include "coef/coefvtable_default.h"
#include "runtime/errors/errors.h"

// Row r of an exponent table of either width.
inline void Htable_row(const t_homogtabexp_base* t, int r, uint32_t* e, int n) {
  for (int k = 0; k < n; ++k)
    e[k] = t->get_size_storage() == 1 ? static_cast<const t_homogtabexp8*>(t)->get(r, k)
                                      : static_cast<const t_homogtabexp16*>(t)->get(r, k);
}

// Every non-zero element of h, blocks by ascending degree: f(degree,
// exponents, block, position) returns false to stop. false after a run-time
// error (an element kind without its zero test, a table that cannot exist).
template <class F>
bool Hpoly_each(const Hpoly& h, F f) {
  const Hterme* s = h.serie;
  std::vector<uint32_t> e((size_t)h.nvar);
  for (int d = s ? s->degmin : 0; s && d <= s->degmax; ++d) {
    const Hcoef& b = s->tab[d - s->degmin];
    if (!b.data) continue;
    const t_homogtabexp_base* t = g_homoginfo.Hrequest_tab_exp(d) ? g_homoginfo.Hgettabexpb(d) : nullptr;
    auto zero = coef_kindrec(b.kind).Hcoef_cmp_egal0_indice;
    if (!t || !Hcell_ready(zero, coefvtable_default_Hcoef_cmp_egal0_indice, "Hpoly_each")) return false;
    for (int i = 0; i < b.count; ++i) {
      if (zero(&b, i)) continue;
      const int r = b.compact == eBHTypeCompact_NO            ? i
                    : b.compact == eBHTypeCompact_SHORTINDICE ? functor_eBHTypeCompact_SHORTINDICE::get(&b, i)
                                                              : functor_eBHTypeCompact_INDICE::get(&b, i);
      Htable_row(t, r, e.data(), h.nvar);
      if (!f(d, e.data(), b, i)) return true;
    }
  }
  return true;
}

// The value of the moved monomials of h: rule(exponents, degree) changes both
// in place and returns false to drop the element; put(dest block, rank, source
// block, position) writes one element (the destination block is dense, of the
// source's kind or of a kind both meet in). Zero after a run-time error.
template <class R, class P>
coef Hpoly_remap(const Hpoly& h, R rule, P put) {
  const int n = h.nvar;
  const int top = (int)g_homoginfo.degmax();
  Hterme* res = Hterme_create(0, top);
  bool ok = true;
  const bool walked = Hpoly_each(h, [&](int d, uint32_t* e, const Hcoef& b, int i) {
    int nd = d;
    if (!rule(e, nd)) return true;
    if (nd > top) {
      zlk_runerror(219, nd);
      return ok = false;
    }
    const t_homogtabexp_base* tn = g_homoginfo.Hrequest_tab_exp(nd) ? g_homoginfo.Hgettabexpb(nd) : nullptr;
    if (!tn) return ok = false;
    Hcoef& B = Hterme_at(res, nd);
    if (!B.data) B = Hcoef_cree(g_homoginfo.size(nd), b.kind, eBHTypeCompact_NO);
    if (B.kind != b.kind) {
      const int common = Hgetmultype(0, B.kind, b.kind);
      ok = common >= 0 && (common == B.kind || changtype_coef(&B, common));
    }
    int pos = 0;
    ok = ok && put(B, tn->Vlocate(e, pos, n), b, i);
    return ok;
  });
  if (!walked || !ok) {
    hfree_terme(res);
    return coef_zero();
  }
  return Hpoly_value(Hpoly{Hvar_copy(h.var, n), Hterme_supzero(res), n});
}

// The element copied as it is.
inline bool Hremap_copy(Hcoef& dest, int pos, const Hcoef& src, int i) {
  return Hbloc_affect_indice(&dest, pos, &src, i, 1);
}
