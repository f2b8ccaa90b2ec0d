// Extraction by exponents from one block of a homogeneous or d'Alembert
// series: the part of the block that carries the requested powers of the
// listed block variables, as a coefficient in the unlisted ones. The plain
// search has one instance per element pointer type P (blocks/core/hcoef_storage.h),
// compaction policy F and exponent table X (slots Hcoef_cherchecoef_ext
// [compaction][width]); the linked search reads elements kind-generically
// (slots Hcoef_cherchecoeflien_ext).
#pragma once
#include "blocks/core/coefextract.h"
#include "blocks/core/hcoef_extract.h"
#include "blocks/core/hcoef_storage.h"
#include "blocks/core/homoginfo.h"
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "runtime/objects/objects.h"
#include "series/powers/powers.h"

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

// The linked search of one block: for every stored element, the requested
// powers lowered by the element's exponents of the requested variables, the
// linked variables whose series depend on a requested one pushed in front of
// the search list (highest index first) with their exponents, then the search
// of the list from the element on; its answer times the free variables' dense
// monomials and the other linked series raised at once. The requested powers
// are back at their values after each element. Elements are views into the
// block (Hextract), never released here.
template <class F, class X>
coef zlk_Hcoef_cherchecoeflien_ext_Hcoef(Hcoef const* b, int n, t_variable** vars, list_pcoefdeg* head,
                                         list_pcoefdeg** links, int* dep, list_varval** req, list_varval* l,
                                         t_homogtabexp_base const* tab) {
  const X* t = static_cast<const X*>(tab);
  t_cctx* ctx = t_cctx::getLocalCctx();
  auto mono = coef_kindrec(BH_POLP).crecoef;
  coef element = coef_zero();
  head->coefficient = &element;
  coef r = coef_zero();
  for (int i = 0; i < b->count; ++i) {
    element = Hextract(b, i);
    if (zlk_iszero(element)) continue;
    const int rank = F::get(b, i);
    list_pcoefdeg* list = head;
    for (int j = 0; j < n; ++j) {
      const unsigned e = t->get(rank, j);
      if (req[j])
        req[j]->value[0] -= e;
      else if (links[j] && e != 0 && dep[j] == 1) {
        links[j]->degree = (int32_t)e;
        links[j]->next = list;
        list = links[j];
      }
    }
    coef part = cherchecoeflien_ext(list, l);
    for (int j = 0; j < n; ++j) {
      const unsigned e = t->get(rank, j);
      if (req[j]) {
        req[j]->value[0] += e;
        continue;
      }
      if (e == 0 || zlk_iszero(part) || (links[j] && dep[j] == 1)) continue;
      coef factor = links[j] ? exponentiation(copycoef(*links[j]->coefficient), doublcoef(e))
                             : mono(BH_POLP, vars[j], (int)e);
      part = zlk_mulcoef(ctx, part, 0, factor, 0, {.par = 0});
    }
    if (!zlk_iszero(part)) r = zlk_addcoef(ctx, r, 0, part, 0);
  }
  head->coefficient = nullptr;
  return r;
}

// The six instances of the linked block search in a kind's record; the body
// reads elements kind-generically, so one set serves every element kind.
inline void hcoef_cherchecoeflien_ext_cells(t_coef_vtable& r) {
  typedef functor_eBHTypeCompact_NO NO;
  typedef functor_eBHTypeCompact_SHORTINDICE SH;
  typedef functor_eBHTypeCompact_INDICE IN;
  r.Hcoef_cherchecoeflien_ext[NO::code][1] = zlk_Hcoef_cherchecoeflien_ext_Hcoef<NO, t_homogtabexp8>;
  r.Hcoef_cherchecoeflien_ext[NO::code][2] = zlk_Hcoef_cherchecoeflien_ext_Hcoef<NO, t_homogtabexp16>;
  r.Hcoef_cherchecoeflien_ext[SH::code][1] = zlk_Hcoef_cherchecoeflien_ext_Hcoef<SH, t_homogtabexp8>;
  r.Hcoef_cherchecoeflien_ext[SH::code][2] = zlk_Hcoef_cherchecoeflien_ext_Hcoef<SH, t_homogtabexp16>;
  r.Hcoef_cherchecoeflien_ext[IN::code][1] = zlk_Hcoef_cherchecoeflien_ext_Hcoef<IN, t_homogtabexp8>;
  r.Hcoef_cherchecoeflien_ext[IN::code][2] = zlk_Hcoef_cherchecoeflien_ext_Hcoef<IN, t_homogtabexp16>;
}
