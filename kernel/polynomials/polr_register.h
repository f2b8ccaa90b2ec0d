// Registration of a numeric polynomial class in its record of the coefficient
// table, slot by slot, for the handlers that exist: a slot left out keeps the
// table's default, which reports run-time error 516 naming it and the kind.
// tests/polynomials/polr_table.golden lists every cell the 22 records fill.
#pragma once
#include "coef/bool_struct.h"
#include <type_traits>
#include "blocks/core/core.h"
#include "coef/coefvtable.h"
#include "coef/division.h"
#include "output/affcos.h"
#include "polynomials/polr_addcoef.h"
#include "polynomials/polr_conj.h"
#include "polynomials/polr_convert.h"
#include "polynomials/polr_equal.h"
#include "polynomials/polr_fmacccst.h"
#include "polynomials/polr_fmaccseries.h"
#include "polynomials/polr_leaf.h"
#include "polynomials/polr_mul.h"
#include "polynomials/polr_mulcst.h"
#include "polynomials/polr_power.h"
#include "polynomials/polr_powreal.h"
#include "polynomials/polr_queries.h"
#include "series/powers/powers.h"
#include "series/trig/trig.h"

// Every polynomial class: monomials, copy, release, the series descriptor,
// both printers, never equal to zero.
template <class P>
inline void zlk_polrgen_vtable_init(char k) {
  t_coef_vtable& r = g_zlk_coef_vtable[(int)k];
  r.crecoef = &polr_crecoef<P>;
  r.copycoef = &polr_copycoef<P>;
  r.deletecoef = &polr_deletecoef<P>;
  r.sortie_dist = &polr_sortie_dist_coef<P>;
  r.creedescript = &polr_creedescript_coef<P>;
  r.aff_fact_coef = &polrcoef_aff_fact_coef<P>;
  r.cmpeq[BH_ZERO] = egal_t_coef_default;
  g_zlk_coef_vtable[BH_ZERO].cmpeq[(int)k] = egal_t_coef_default;
}
// A numeric polynomial is never equal to a number, of any kind, in either
// order: a number is stored as its own kind, never as a polynomial of degree 0.
inline void zlk_polr_vtable_init_numbers_unequal(int k) {
  const int* numbers;
  const int count = coef_vtable_numberkinds(&numbers);
  for (int i = 0; i < count; ++i)
    if (const int n = numbers[i]; n != BH_ZERO) {
      g_zlk_coef_vtable[k].cmpeq[n] = egal_t_coef_default;
      g_zlk_coef_vtable[n].cmpeq[k] = egal_t_coef_default;
    }
}
// Per form: conjugation, equality with the same kind, cosine and sine (the
// exponentials of the linear argument, as for the series polynomials).
template <class P>
inline void zlk_polrd_vtable_init(char k) {
  g_zlk_coef_vtable[(int)k].conj = &polrd_conj_coef<P>;
  g_zlk_coef_vtable[(int)k].cmpeq[(int)k] = &polrd_cmp_egal_coef<P, P>;
  g_zlk_coef_vtable[(int)k].cos = polr_cos_coef;
  g_zlk_coef_vtable[(int)k].sin = polr_sin_coef;
}
template <class P>
inline void zlk_polrs_vtable_init(char k) {
  g_zlk_coef_vtable[(int)k].conj = &polrs_conj_coef<P>;
  g_zlk_coef_vtable[(int)k].cmpeq[(int)k] = &polrs_cmp_egal_coef<P, P>;
  g_zlk_coef_vtable[(int)k].cos = polr_cos_coef;
  g_zlk_coef_vtable[(int)k].sin = polr_sin_coef;
}
// The cosine display of a numeric polynomial: the series polynomial holding
// the same terms, walked as such (so an exponential variable pairs x^-k and x^k).
template <class P>
coef polrimm_toseries(const coef& c) {
  coef t = coef_zero();
  polr_convert_to_coef(t, coef2type<P>(c));
  return t;
}
template <class P>
void polrimm_print_bycos(t_cctx* ctx, FILE* f, coef* c, list_sortie* pending, list_sortie* tail,
                         list_double_sortie* angle, coef phase, int* first) {
  coef t = polrimm_toseries<P>(*c);
  printcoef_bycos(ctx, f, &t, pending, tail, angle, phase, first);
  annulcoef(&t);
}
template <class P>
inline void zlk_polrimm_bycos_init(int k) {
  g_zlk_coef_vtable[k].print_bycos = &polrimm_print_bycos<P>;
  affcos_setnumpoly(k, &polrimm_toseries<P>);
}

// Numeric classes, per form: the representation-mode slot, the copy in their
// own form, the count of numbers, equality with the series polynomial of
// their form.
template <class P>
inline void zlk_polrdimm_vtable_init(int k) {
  t_coef_vtable& r = g_zlk_coef_vtable[k];
  r.modeconvert = polrdimm_modeconvert_coef;
  r.copycoef = &polr_copycoef<P>;
  r.creutoplein = &polr_copycoef<P>;
  r.countcoef = &polrimm_count_coef<P>;
  zlk_polrimm_bycos_init<P>(k);
  r.cherchecoef_ang = &polrimm_cherchecoef_ang_coef<P>;
  r.cmpeq[BH_POLP] = &polrimm_cmp_egal_polrgen_coef<P>;
  g_zlk_coef_vtable[BH_POLP].cmpeq[k] = &polrgen_cmp_egal_polrimm_coef<P>;
}
template <class P>
inline void zlk_polrsimm_vtable_init(int k) {
  t_coef_vtable& r = g_zlk_coef_vtable[k];
  r.modeconvert = polrsimm_modeconvert_coef;
  r.pleintocreu = &polr_copycoef<P>;
  // the exponential of a series: rebuilt dense, where the dense kind's own
  // exponential runs within the truncation
  r.exp = exponentiel_coef;
  r.countcoef = &polrimm_count_coef<P>;
  zlk_polrimm_bycos_init<P>(k);
  r.cherchecoef_ang = &polrimm_cherchecoef_ang_coef<P>;
  r.cmpeq[BH_POLY] = &polrimm_cmp_egal_polrgen_coef<P>;
  g_zlk_coef_vtable[BH_POLY].cmpeq[k] = &polrgen_cmp_egal_polrimm_coef<P>;
}

// A kind a of class P meets its own kind, its number kind b (cell payload N)
// and the series polynomial of its storage form (kind s): the sums, both
// orders; the products with itself and with its number kind, whole and
// truncated, both orders, the products with the series polynomial (and the
// dense kinds' with block series), whole and truncated, both orders, dest +=
// x*y of three of its polynomials or of two numbers or a number and a
// polynomial into one of its polynomials, dest += x*y of the series polynomial
// and a polynomial into the series polynomial (sparse: also of two of its
// polynomials or one and a number), and its integer power.
namespace polr_register_detail {
typedef std::remove_all_extents_t<decltype(t_coef_vtable::add)> t_addcell;
template <class P, class N>
inline void sums(int a, int b, int s, t_addcell same, t_addcell seriesfirst, t_addcell polrfirst) {
  coef_vtable_meetnumber(b, a, {.add = {&polr_add_cst_polr_same<N, P>, &polr_add_polr_cst_same<P, N>},
                                .mulnotr = {&polr_mul_cst_polr_coef<N, P, P>, &polr_mul_polr_cst_coef<P, N, P>},
                                .multr = {&polr_multr_cst_polr_coef<N, P, P>, &polr_multr_polr_cst_coef<P, N, P>}});
  g_zlk_coef_vtable[a].add[a] = same;
  g_zlk_coef_vtable[a].mulnotr[a] = &polr_mul_polr_coef<P, P, P>;
  g_zlk_coef_vtable[a].multr[a] = &polr_multr_polr_coef<P, P, P>;
  g_zlk_coef_vtable[a].fmaccnotr.set(a, a, &polr_fmaccnotr_polr_polr_coef<P>);
  g_zlk_coef_vtable[a].fmacctr.set(a, a, &polr_fmacctr_polr_polr_coef<P>);
  g_zlk_coef_vtable[b].fmaccnotr.set(a, a, &polr_fmaccnotr_cst_polr_same_coef<N, P>);
  g_zlk_coef_vtable[b].fmacctr.set(a, a, &polr_fmacctr_cst_polr_same_coef<N, P>);
  g_zlk_coef_vtable[a].fmaccnotr.set(b, a, &polr_fmaccnotr_polr_cst_same_coef<P, N>);
  g_zlk_coef_vtable[a].fmacctr.set(b, a, &polr_fmacctr_polr_cst_same_coef<P, N>);
  g_zlk_coef_vtable[b].fmaccnotr.set(b, a, &polr_fmaccnotr_cst_cst_same_coef<N, P>);
  g_zlk_coef_vtable[b].fmacctr.set(b, a, &polr_fmacctr_cst_cst_same_coef<N, P>);
  g_zlk_coef_vtable[a].power_ui = &polr_power_ui_coef<P>;
  g_zlk_coef_vtable[s].add[a] = seriesfirst;
  g_zlk_coef_vtable[a].add[s] = polrfirst;
  g_zlk_coef_vtable[s].fmaccnotr.set(a, s, &polr_fmaccnotr_series_polr_coef<P>);
  g_zlk_coef_vtable[s].fmacctr.set(a, s, &polr_fmacctr_series_polr_coef<P>);
  g_zlk_coef_vtable[a].fmaccnotr.set(s, s, &polr_fmaccnotr_polr_series_coef<P>);
  g_zlk_coef_vtable[a].fmacctr.set(s, s, &polr_fmacctr_polr_series_coef<P>);
  if constexpr (!polr_isdense<P>) {
    g_zlk_coef_vtable[a].fmaccnotr.set(a, s, &poly_fmaccnotr_polr_polr_coef<P>);
    g_zlk_coef_vtable[a].fmaccnotr.set(b, s, &poly_fmaccnotr_polr_cst_same_coef<P, N>);
    g_zlk_coef_vtable[b].fmaccnotr.set(a, s, &poly_fmaccnotr_cst_polr_same_coef<N, P>);
  }
  g_zlk_coef_vtable[s].mulnotr[a] = &polr_series_mul_polr_coef<P>;
  g_zlk_coef_vtable[a].mulnotr[s] = &polr_mul_series_coef<P>;
  g_zlk_coef_vtable[s].multr[a] = &polr_series_multr_polr_coef<P>;
  g_zlk_coef_vtable[a].multr[s] = &polr_multr_series_coef<P>;
  // a block series meets the dense kinds only: a sparse polynomial would
  // reach the sparse series polynomial, which has no product with blocks
  if constexpr (polr_isdense<P>) {
    g_zlk_coef_vtable[BH_HOMOG].mulnotr[a] = &polr_blocks_mul_polr_coef<P>;
    g_zlk_coef_vtable[a].mulnotr[BH_HOMOG] = &polr_mul_blocks_coef<P>;
  }
}
}  // namespace polr_register_detail
template <class P, class N>
inline void zlk_polrdimm_vtable_init_same(int a, int b) {
  polr_register_detail::sums<P, N>(a, b, BH_POLP, &polr_add_polr<P>, &polp_add_polr<P>, &polr_add_polp<P>);
}
template <class P, class N>
inline void zlk_polrsimm_vtable_init_same(int a, int b) {
  polr_register_detail::sums<P, N>(a, b, BH_POLY, &polrs_add_polrs<P>, &poly_add_polr<P>, &polr_add_poly<P>);
}

// The number kind of the sum of a polynomial over numbers of kind p and a
// number of kind c, or -1 when the pair has no sum entry. A kind meets
// itself. Among double, GMP integer, GMP rational and their complex forms,
// complex beats real, double beats the exact kinds and rational beats
// integer; MPFR and quad meet only their complex forms, which win; intervals
// meet no other kind.
constexpr int polr_promoted_kind(int p, int c) {
  auto family = [](int k) {
    switch (k) {
      case BH_DBL: case BH_ZDBL: case BH_INTMP: case BH_ZINTMP: case BH_RATMP: case BH_ZRATMP: return 0;
      case BH_FPMP: case BH_ZFPMP: return 1;
      case BH_QUAD: case BH_ZQUAD: return 2;
      default: return -1;
    }
  };
  if (p == c) return p;
  const int f = family(p);
  if (f < 0 || f != family(c)) return -1;
  const bool cplx = coefkind_iscomplexnumber(p) || coefkind_iscomplexnumber(c);
  if (f == 1) return cplx ? BH_ZFPMP : BH_FPMP;
  if (f == 2) return cplx ? BH_ZQUAD : BH_QUAD;
  auto isdbl = [](int k) { return k == BH_DBL || k == BH_ZDBL; };
  auto israt = [](int k) { return k == BH_RATMP || k == BH_ZRATMP; };
  if (isdbl(p) || isdbl(c)) return cplx ? BH_ZDBL : BH_DBL;
  if (israt(p) || israt(c)) return cplx ? BH_ZRATMP : BH_RATMP;
  return cplx ? BH_ZINTMP : BH_INTMP;
}

// The dense and sparse classes over numbers of kind K, and the number kind of
// a class.
template <int K>
struct t_polr_classof;
template <class P>
struct t_polr_numkindof;
#define ZLK_POLR_CLASSOF(S, T, K)                                  \
  template <>                                                      \
  struct t_polr_classof<BH_##K> {                                  \
    typedef t_polrd##S dense;                                      \
    typedef t_polrs##S sparse;                                     \
  };                                                               \
  template <>                                                      \
  struct t_polr_numkindof<t_polrd##S> {                            \
    static constexpr int value = BH_##K;                           \
  };                                                               \
  template <>                                                      \
  struct t_polr_numkindof<t_polrs##S> {                            \
    static constexpr int value = BH_##K;                           \
  };
ZLK_POLR_NUMBERS(ZLK_POLR_CLASSOF)
#undef ZLK_POLR_CLASSOF
// The class of one storage form over numbers of kind K.
template <bool DENSE, int K>
using t_polr_formof = std::conditional_t<DENSE, typename t_polr_classof<K>::dense, typename t_polr_classof<K>::sparse>;

// The kinds of one family (one storage form, number kinds that compare
// exactly and promote to one another), every ordered pair of two kinds:
// equality, and the sum and the products (whole and truncated) in the
// promoted class.
template <class A, class B>
inline void zlk_polr_familycell() {
  if constexpr (!std::is_same_v<A, B>) {
    t_coef_vtable& r = g_zlk_coef_vtable[A::kind];
    if constexpr (polr_isdense<A>) r.cmpeq[B::kind] = &polrd_cmp_egal_coef<A, B>;
    else r.cmpeq[B::kind] = &polrs_cmp_egal_coef<A, B>;
    constexpr int rk = polr_promoted_kind(t_polr_numkindof<A>::value, t_polr_numkindof<B>::value);
    typedef t_polr_formof<polr_isdense<A>, rk> R;
    r.add[B::kind] = &polr_add_polr_diff<A, B, R>;
    r.mulnotr[B::kind] = &polr_mul_polr_coef<A, B, R>;
    r.multr[B::kind] = &polr_multr_polr_coef<A, B, R>;
  }
}
template <class A, class... B>
inline void zlk_polr_familyrow() {
  (zlk_polr_familycell<A, B>(), ...);
}
// The family of the number kinds K in the dense or the sparse form.
template <bool DENSE, int... K>
inline void zlk_polr_vtable_init_family() {
  (zlk_polr_familyrow<t_polr_formof<DENSE, K>, t_polr_formof<DENSE, K>...>(), ...);
}

// Kind a of class P over numbers of kind b meets every number kind c of its
// promotion grid other than b: the sums and the products (whole and
// truncated), both orders.
template <class P, int B, int C>
inline void zlk_polr_cst_diff_cell(int a) {
  constexpr int rk = polr_promoted_kind(B, C);
  if constexpr (rk >= 0 && C != B) {
    typedef t_polr_formof<polr_isdense<P>, rk> R;
    typedef t_hcoef_cst<C> N;
    coef_vtable_meetnumber(C, a, {.add = {&polr_add_cst_polr_diff<N, P, R>, &polr_add_polr_cst_diff<P, N, R>},
                                  .mulnotr = {&polr_mul_cst_polr_coef<N, P, R>, &polr_mul_polr_cst_coef<P, N, R>},
                                  .multr = {&polr_multr_cst_polr_coef<N, P, R>, &polr_multr_polr_cst_coef<P, N, R>}});
  }
}
// Divided by a number of every kind of its grid, its own included: the
// product by the number's inverse.
template <int B, int C>
inline void zlk_polr_div_cst_cell(int a) {
  if constexpr (polr_promoted_kind(B, C) >= 0) coef_vtable_meetnumber(C, a, {.division = {nullptr, &pol_div_pol_cst_coef}});
}
template <class P, int B>
inline void zlk_polr_vtable_init_cst_diff(int a) {
#define ZLK_POLR_CST_DIFF(S, T, K) \
  zlk_polr_cst_diff_cell<P, B, BH_##K>(a);   \
  zlk_polr_div_cst_cell<B, BH_##K>(a);
  ZLK_POLR_NUMBERS(ZLK_POLR_CST_DIFF)
#undef ZLK_POLR_CST_DIFF
}
