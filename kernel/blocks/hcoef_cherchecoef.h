// Extraction by exponents from one block of a homogeneous or d'Alembert
// series: the part of the block that carries the requested powers of the
// listed block variables, as a coefficient in the unlisted ones. One instance
// per element pointer type P (blocks/hcoef_storage.h), compaction policy F and
// exponent table X; slots Hcoef_cherchecoef_ext [compaction][width].
#pragma once
#include "blocks/hcoef_extract.h"
#include "blocks/hcoef_storage.h"
#include "blocks/homoginfo.h"
#include "coef/coefarithm.h"
#include "coef/coefvtable.h"
#include "runtime/cctx.h"
#include "runtime/listvar.h"

// The sum, over the monomials whose exponent of every listed variable j
// (req[j] not null) equals its power, of the element times the unlisted
// variables raised to their exponents (dense monomials). Nothing given is
// changed; the matched markers are not read. One forward pass: a zero element
// costs one test, a monomial that cannot match only exponent reads.
template <class P, class F, class X>
coef zlk_Hcoef_cherchecoef_ext_Hcoef(Hcoef const* b, int n, list_varval** req, t_variable** vars,
                                     t_homogtabexp_base const* tab) {
  const X* t = static_cast<const X*>(tab);
  t_cctx* ctx = t_cctx::getLocalCctx();
  auto mono = coef_kindrec(BH_POLP).crecoef;
  coef r = coef_zero();
  const int count = b->count;
  auto matches = [&](int i, int j) { return (int)t->get(F::get(b, i), j) == req[j]->getint(); };
  for (int i = 0; i < count; ++i) {
    if (zlk_iszero(hcoef_elem<P>(b->data, i))) continue;
    // skip forward to a monomial that matches each listed variable in turn
    for (int j = 0; j < n; ++j)
      if (req[j])
        while (i < count && !matches(i, j)) ++i;
    if (i >= count) break;
    bool all = true;
    for (int j = 0; j < n && all; ++j) all = !req[j] || matches(i, j);
    if (!all) continue;
    coef term = Hextractcopy(b, i);
    const int rank = F::get(b, i);
    for (int j = 0; j < n; ++j) {
      const unsigned e = t->get(rank, j);
      if (req[j] || e == 0) continue;  // x^0 is the one: the term stays as it is
      term = zlk_mulcoef(ctx, term, 0, mono(BH_POLP, vars[j], (int)e), 0, {.par = 0});
    }
    r = zlk_addcoef(ctx, r, 0, term, 0);
  }
  return r;
}

// The six instances of the plain block search in a kind's record.
template <class P>
void hcoef_cherchecoef_ext_cells(t_coef_vtable& r) {
  typedef functor_eBHTypeCompact_NO NO;
  typedef functor_eBHTypeCompact_SHORTINDICE SH;
  typedef functor_eBHTypeCompact_INDICE IN;
  r.Hcoef_cherchecoef_ext[NO::code][1] = zlk_Hcoef_cherchecoef_ext_Hcoef<P, NO, t_homogtabexp8>;
  r.Hcoef_cherchecoef_ext[NO::code][2] = zlk_Hcoef_cherchecoef_ext_Hcoef<P, NO, t_homogtabexp16>;
  r.Hcoef_cherchecoef_ext[SH::code][1] = zlk_Hcoef_cherchecoef_ext_Hcoef<P, SH, t_homogtabexp8>;
  r.Hcoef_cherchecoef_ext[SH::code][2] = zlk_Hcoef_cherchecoef_ext_Hcoef<P, SH, t_homogtabexp16>;
  r.Hcoef_cherchecoef_ext[IN::code][1] = zlk_Hcoef_cherchecoef_ext_Hcoef<P, IN, t_homogtabexp8>;
  r.Hcoef_cherchecoef_ext[IN::code][2] = zlk_Hcoef_cherchecoef_ext_Hcoef<P, IN, t_homogtabexp16>;
}
