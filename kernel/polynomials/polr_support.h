// Registration of the series-support queries of a numeric polynomial kind:
// the per-monomial walks, the extraction by exponents, degree bounds, the
// leading term, the term count under a monomial truncation, the eps rewrite
// and fold, cleaning, splitting and the linear parts of cos and sin.
#pragma once
#include "coef/coefvtable.h"
#include "polynomials/polr_clean.h"
#include "polynomials/polr_coefext.h"
#include "polynomials/polr_coeflien.h"
#include "polynomials/polr_degrees.h"
#include "polynomials/polr_eps.h"
#include "polynomials/polr_split.h"
#include "polynomials/polr_walk.h"
#include "series/recpoly/recpoly.h"

template <class P>
inline void zlk_polr_vtable_init_support(int k) {
  t_coef_vtable& r = g_zlk_coef_vtable[k];
  r.foreach_cmtaban_root = &polrimm_foreach_cmtaban_root<P>;
  r.foreach_cmtaban = &polrimm_foreach_cmtaban<P>;
  r.cherchecoef_ext = &polrimm_cherchecoef_ext_coef<P>;
  r.cherchecoeflien_ext = &polrimm_cherchecoeflien_ext_coef<P>;
  r.cherchecoeflien_ext2_ser = &polrimm_cherchecoeflien_ext2_coef<P, &t_coef_vtable::cherchecoeflien_ext2_ser>;
  r.cherchecoeflien_ext2_varser = &polrimm_cherchecoeflien_ext2_coef<P, &t_coef_vtable::cherchecoeflien_ext2_varser>;
  r.puisminmax = &polrimm_puisminmax_coef<P>;
  r.puismaxtotal = &polrimm_puismaxtotal_coef<P>;
  r.leadingterm_setcoefexpo = &polrimm_leadingterm_setexpo_coef<P>;
  r.Pmultrmon_count = &polrimm_Pmultrmon_count_coef<P>;
  // the identity first; the floating kinds store their rewrite over it
  r.ajtrcst = &polrimm_ajtrcstempty_coef;
  if constexpr (polr_eps_detail::floating<P>) {
    r.ajtrcst = &polrimm_ajtrcst_coef<P>;
    r.sptrcstan = &polrimm_sptrcstan_coef<P>;
  }
  r.ajtrcstan = &polrimm_ajtrcstan_coef;
  r.clean_eps = &polr_clean_eps_coef<P>;
  r.splitser = &polrimm_splitser_coef<P>;
  r.sincoslin_getdeg01 = &polrimm_sincoslin_getdeg01_coef<P>;
}
// The highest total degree through the series polynomials down to the
// numeric leaves.
inline void zlk_polr_vtable_init_support_series() {
  g_zlk_coef_vtable[BH_POLP].puismaxtotal = &polr_puismaxtotal_coef<polplein>;
  g_zlk_coef_vtable[BH_POLY].puismaxtotal = &polr_puismaxtotal_coef<polynome>;
}
