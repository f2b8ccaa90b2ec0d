// Registration of a numeric polynomial class in its record of the coefficient
// table, slot by slot, for the handlers that exist: a slot left out keeps the
// table's default, which reports run-time error 516 naming it and the kind.
#pragma once
#include "coef/bool_struct.h"
#include "coef/coefvtable.h"
#include "polynomials/polr_addcoef.h"
#include "polynomials/polr_conj.h"
#include "polynomials/polr_convert.h"
#include "polynomials/polr_equal.h"
#include "polynomials/polr_queries.h"

// Every polynomial class: monomials, copy, release, never equal to zero.
template <class P>
inline void zlk_polrgen_vtable_init(char k) {
  t_coef_vtable& r = g_zlk_coef_vtable[(int)k];
  r.crecoef = &polr_crecoef<P>;
  r.copycoef = &polr_copycoef<P>;
  r.deletecoef = &polr_deletecoef<P>;
  r.cmpeq[BH_ZERO] = egal_t_coef_default;
  g_zlk_coef_vtable[BH_ZERO].cmpeq[(int)k] = egal_t_coef_default;
}
// Per form: conjugation, equality with the same kind.
template <class P>
inline void zlk_polrd_vtable_init(char k) {
  g_zlk_coef_vtable[(int)k].conj = &polrd_conj_coef<P>;
  g_zlk_coef_vtable[(int)k].cmpeq[(int)k] = &polrd_cmp_egal_coef<P, P>;
}
template <class P>
inline void zlk_polrs_vtable_init(char k) {
  g_zlk_coef_vtable[(int)k].conj = &polrs_conj_coef<P>;
  g_zlk_coef_vtable[(int)k].cmpeq[(int)k] = &polrs_cmp_egal_coef<P, P>;
}
// Numeric classes, per form: the representation-mode slot, the copy in their
// own form, the count of numbers.
template <class P>
inline void zlk_polrdimm_vtable_init(int k) {
  t_coef_vtable& r = g_zlk_coef_vtable[k];
  r.modeconvert = polrdimm_modeconvert_coef;
  r.copycoef = &polr_copycoef<P>;
  r.creutoplein = &polr_copycoef<P>;
  r.countcoef = &polrimm_count_coef<P>;
}
template <class P>
inline void zlk_polrsimm_vtable_init(int k) {
  t_coef_vtable& r = g_zlk_coef_vtable[k];
  r.modeconvert = polrsimm_modeconvert_coef;
  r.pleintocreu = &polr_copycoef<P>;
  r.countcoef = &polrimm_count_coef<P>;
}

// A kind a of class P meets its own kind, its number kind b (cell payload N)
// and the series polynomial of its storage form: the sums, both orders.
template <class P, class N>
inline void zlk_polrdimm_vtable_init_same(int a, int b) {
  coef_vtable_meetnumber(b, a, {.add = {&polr_add_cst_polr_same<N, P>, &polr_add_polr_cst_same<P, N>}});
  g_zlk_coef_vtable[a].add[a] = &polr_add_polr<P>;
  g_zlk_coef_vtable[BH_POLP].add[a] = &polp_add_polr<P>;
  g_zlk_coef_vtable[a].add[BH_POLP] = &polr_add_polp<P>;
}
template <class P, class N>
inline void zlk_polrsimm_vtable_init_same(int a, int b) {
  coef_vtable_meetnumber(b, a, {.add = {&polr_add_cst_polr_same<N, P>, &polr_add_polr_cst_same<P, N>}});
  g_zlk_coef_vtable[a].add[a] = &polrs_add_polrs<P>;
  g_zlk_coef_vtable[BH_POLY].add[a] = &poly_add_polr<P>;
  g_zlk_coef_vtable[a].add[BH_POLY] = &polr_add_poly<P>;
}

// Equality between the kinds of one family (one container form, number kinds
// that compare exactly with one another), every ordered pair.
template <class A, class... B>
inline void zlk_polr_equalrow() {
  if constexpr (requires(const A& p) { p.getarray(); })
    ((g_zlk_coef_vtable[A::kind].cmpeq[B::kind] = &polrd_cmp_egal_coef<A, B>), ...);
  else
    ((g_zlk_coef_vtable[A::kind].cmpeq[B::kind] = &polrs_cmp_egal_coef<A, B>), ...);
}
template <class... P>
inline void zlk_polr_vtable_init_equalfamily() {
  (zlk_polr_equalrow<P, P...>(), ...);
}
