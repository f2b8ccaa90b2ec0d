// The sparse numeric polynomial classes, one per coefficient number type; each
// lives in place in a coefficient cell of its kind (bytes 0-23).
#pragma once
#include "coef/coefkind.h"
#include "polynomials/polr_elem.h"
#include "series/polrs_base.h"

#define ZLK_POLRS_CLASS(P, T, KIND)                                                                   \
  struct P : public t_polrs_base<P, T, polrs_node_t<T>, polrs_fballoc_t<polrs_node_t<T>>> {           \
    static constexpr eBHTypeCoef kind = KIND;                                                         \
  };                                                                                                  \
  static_assert(sizeof(P) == 24, "a sparse polynomial fits a cell");

ZLK_POLRS_CLASS(t_polrsdbl, double, BH_POLRSDBL)
ZLK_POLRS_CLASS(t_polrszdbl, complexe, BH_POLRSZDBL)
ZLK_POLRS_CLASS(t_polrsintmp, __mpz_struct[1], BH_POLRSINTMP)
ZLK_POLRS_CLASS(t_polrszintmp, t_zintmp, BH_POLRSZINTMP)
ZLK_POLRS_CLASS(t_polrsratmp, __mpq_struct[1], BH_POLRSRATMP)
ZLK_POLRS_CLASS(t_polrszratmp, t_zratmp, BH_POLRSZRATMP)
ZLK_POLRS_CLASS(t_polrsfpmp, __mpfr_struct[1], BH_POLRSFPMP)
ZLK_POLRS_CLASS(t_polrszfpmp, __mpc_struct[1], BH_POLRSZFPMP)
ZLK_POLRS_CLASS(t_polrsquad, double, BH_POLRSQUAD)
ZLK_POLRS_CLASS(t_polrszquad, zquad, BH_POLRSZQUAD)
ZLK_POLRS_CLASS(t_polrsintdbl, t_dbiasinterval, BH_POLRSINTDBL)
#undef ZLK_POLRS_CLASS

// A sparse polynomial is zero when it has no term.
template <class P, class C, class T, class A>
inline bool zlk_iszero(const t_polrs_base<P, C, T, A>& p) {
  return p.getrootterm() == nullptr;
}
