// Start-up of the 22 numeric polynomial kinds: names, the handlers built so
// far, the numeric-mode conversion cells and the copies between the dense and
// the sparse form, and the representation modes whose series have these
// leaves: "POLPV" (dense) and "POLYV" (sparse).
#include <type_traits>
#include "coef/coefnum_shared.h"
#include "polynomials/polr_calculus.h"
#include "polynomials/polr_evalnum.h"
#include "polynomials/polr_evalnum_num.h"
#include "polynomials/polr_gcdentries.h"
#include "polynomials/polr_denominators.h"
#include "polynomials/polr_division.h"
#include "polynomials/polr_modes.h"
#include "polynomials/polr_numtheory.h"
#include "polynomials/polr_poleval.h"
#include "polynomials/polr_register.h"
#include "polynomials/polr_resultant.h"
#include "polynomials/polr_seriesdiv.h"
#include "polynomials/polr_support.h"
#include "polynomials/polynomials_startup.h"

namespace {

template <class T>
constexpr bool iscomplex = std::is_same_v<T, complexe> || std::is_same_v<T, zquad> || std::is_same_v<T, t_zintmp> ||
                           std::is_same_v<T, t_zratmp> || std::is_same_v<T, __mpc_struct[1]>;

template <class P, int NUMKIND>
void init_kind(const char* name) {
  constexpr int k = P::kind;
  t_coef_vtable& r = g_zlk_coef_vtable[k];
  r.name = name;
  zlk_polrgen_vtable_init<P>((char)k);
  if constexpr (polr_isdense<P>) {
    zlk_polrd_vtable_init<P>((char)k);
    zlk_polrdimm_vtable_init<P>(k);
    zlk_polrdimm_vtable_init_same<P, t_hcoef_cst<NUMKIND>>(k, NUMKIND);
    zlk_polr_vtable_init_cst_diff<P, NUMKIND>(k);
    // the exact kinds raise by the recurrence, within the truncation
    if constexpr (NUMKIND == BH_INTMP || NUMKIND == BH_ZINTMP || NUMKIND == BH_RATMP || NUMKIND == BH_ZRATMP)
      r.power_ui = &polrd_power_ui_coef<P>;
    zlk_polrd_vtable_init_exp<P>(k);
    r.ord = &polrd_ord_coef<P>;
    r.foreach_cmtabanstat = &polrd_statcoef<P>;
    r.poleval_init = &polrdimm_poleval_init<P>;
    r.poleval_fill = &polrdimm_poleval_fill<P>;
  } else {
    zlk_polrs_vtable_init<P>((char)k);
    zlk_polrsimm_vtable_init<P>(k);
    zlk_polrsimm_vtable_init_same<P, t_hcoef_cst<NUMKIND>>(k, NUMKIND);
    zlk_polr_vtable_init_cst_diff<P, NUMKIND>(k);
    r.ord = &polrs_ord_coef<P>;
    r.foreach_cmtabanstat = &polrs_statcoef<P>;
    r.poleval_init = &polrsimm_poleval_init<P>;
    r.poleval_fill = &polrsimm_poleval_fill<P>;
  }
  r.evalcoef_num = &polrimm_evalcoef_num_coef<P>;
  if constexpr (iscomplex<typename P::elem_t>) r.evalnum_coef2num = &polrimm_evalnum_coef2num_cplx_coef<P>;
  else r.evalnum_coef2num = &polrimm_evalnum_coef2num_reel_coef<P>;
  zlk_polr_vtable_init_numbers_unequal(k);
  zlk_polr_vtable_init_calculus<P, NUMKIND>(k);
  zlk_polr_vtable_init_support<P>(k);
  r.getring = &polrimm_getring_coef<NUMKIND>;
  r.containcplx = iscomplex<typename P::elem_t> ? coef_vtable_coefnum_cplx_containcplx
                                                : coef_vtable_coefnum_reel_containcplx;
  for (int m = 0; m < 8; ++m) {
    t_polr_modenum_slots s;
    if (!polr_convertmodenum_slots(k, m, s)) continue;
    r.convertmodenum[m] = s.inplace;
    r.convertmodenumcopy[m] = s.copy;
  }
}
// The copies of a sparse kind into dense form and of its dense twin into
// sparse form.
template <class S, class D>
void copy_pair() {
  g_zlk_coef_vtable[S::kind].creutoplein = &polrsimm_creutoplein_coef<S, D>;
  g_zlk_coef_vtable[D::kind].pleintocreu = &polrsimm_pleintocreu_coef<D, S>;
}

// The kinds of one storage form that meet across number kinds: the double and
// GMP kinds with their complex forms, MPFR with MPC, quad with complex quad.
template <bool DENSE>
void init_families() {
  zlk_polr_vtable_init_family<DENSE, BH_DBL, BH_ZDBL, BH_INTMP, BH_RATMP, BH_ZINTMP, BH_ZRATMP>();
  zlk_polr_vtable_init_family<DENSE, BH_FPMP, BH_ZFPMP>();
  zlk_polr_vtable_init_family<DENSE, BH_QUAD, BH_ZQUAD>();
}

}  // namespace

void coefpolrdimm_vtable_init() {
  if (t_cctx* ctx = t_cctx::getLocalCctx()) ctx->registerMode(zlk_modepolpv_get());
  g_zlk_coef_vtable[BH_POLP].modeconvert = polrdimm_modeconvert_coef;
  g_zlk_coef_vtable[BH_POLP].cmpeq[BH_POLP] = &polrd_cmp_egal_coef<polplein, polplein>;
#define ZLK_POLRD_KIND(S, T, K) init_kind<t_polrd##S, BH_##K>("POLRD" #K);
  ZLK_POLR_NUMBERS(ZLK_POLRD_KIND)
#undef ZLK_POLRD_KIND
  init_families<true>();
  zlk_polr_gcd_vtable_init_dense();
  zlk_polr_denominators_vtable_init_dense();
  zlk_polrd_vtable_init_power_real();
  zlk_polr_numtheory_vtable_init_dense();
  zlk_polr_division_vtable_init_dense();
  zlk_polr_resultant_vtable_init();
  zlk_polr_seriesdiv_vtable_init();
  zlk_polr_vtable_init_support_series();
}

void coefpolrsimm_vtable_init() {
  if (t_cctx* ctx = t_cctx::getLocalCctx()) ctx->registerMode(zlk_modepolyv_get());
  g_zlk_coef_vtable[BH_POLY].modeconvert = polrsimm_modeconvert_coef;
#define ZLK_POLRS_KIND(S, T, K) init_kind<t_polrs##S, BH_##K>("POLRS" #K);
  ZLK_POLR_NUMBERS(ZLK_POLRS_KIND)
#undef ZLK_POLRS_KIND
  init_families<false>();
  zlk_polrs_vtable_init_power_real();
  zlk_polr_numtheory_vtable_init_sparse();
  zlk_polr_division_vtable_init_sparse();
  zlk_polr_gcd_vtable_init_sparse();
  zlk_polr_denominators_vtable_init_sparse();
#define ZLK_POLR_COPY_PAIR(S, T, K) copy_pair<t_polrs##S, t_polrd##S>();
  ZLK_POLR_NUMBERS(ZLK_POLR_COPY_PAIR)
#undef ZLK_POLR_COPY_PAIR
  // the exact kinds of few terms raise by their dense twin's recurrence
  auto* t = g_zlk_coef_vtable;
  t[BH_POLRSINTMP].power_ui = &polrs_power_ui_coef<t_polrsintmp, t_polrdintmp>;
  t[BH_POLRSZINTMP].power_ui = &polrs_power_ui_coef<t_polrszintmp, t_polrdzintmp>;
  t[BH_POLRSRATMP].power_ui = &polrs_power_ui_coef<t_polrsratmp, t_polrdratmp>;
  t[BH_POLRSZRATMP].power_ui = &polrs_power_ui_coef<t_polrszratmp, t_polrdzratmp>;
}
