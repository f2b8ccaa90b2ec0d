// The dense numeric polynomial classes, one per coefficient number type; each
// lives in place in a coefficient cell of its kind (bytes 0-23, the term count
// in bytes 24-27).
#pragma once
#include "coef/coefkind.h"
#include "polynomials/polrd_base.h"

#define ZLK_POLRD_CLASS(P, T, KIND)                                 \
  struct P : public t_polrd_base<P, T, polrd_genalloc_t<T>> {       \
    static constexpr eBHTypeCoef kind = KIND;                       \
  };                                                                \
  static_assert(sizeof(P) == 24, "a dense polynomial fits a cell");

ZLK_POLRD_CLASS(t_polrddbl, double, BH_POLRDDBL)
ZLK_POLRD_CLASS(t_polrdzdbl, complexe, BH_POLRDZDBL)
ZLK_POLRD_CLASS(t_polrdintmp, __mpz_struct[1], BH_POLRDINTMP)
ZLK_POLRD_CLASS(t_polrdzintmp, t_zintmp, BH_POLRDZINTMP)
ZLK_POLRD_CLASS(t_polrdzratmp, t_zratmp, BH_POLRDZRATMP)
ZLK_POLRD_CLASS(t_polrdfpmp, __mpfr_struct[1], BH_POLRDFPMP)
ZLK_POLRD_CLASS(t_polrdzfpmp, __mpc_struct[1], BH_POLRDZFPMP)
ZLK_POLRD_CLASS(t_polrdquad, double, BH_POLRDQUAD)
ZLK_POLRD_CLASS(t_polrdzquad, zquad, BH_POLRDZQUAD)
ZLK_POLRD_CLASS(t_polrdratmp, __mpq_struct[1], BH_POLRDRATMP)
ZLK_POLRD_CLASS(t_polrdintdbl, t_dbiasinterval, BH_POLRDINTDBL)
#undef ZLK_POLRD_CLASS

// MPFR-interval coefficients, for real-root isolation: no kind of its own.
struct t_polrdintfpmp : public t_polrd_base<t_polrdintfpmp, t_intfpmp, polrd_genalloc_t<t_intfpmp>> {};
static_assert(sizeof(t_polrdintfpmp) == 24, "a dense polynomial fits a cell");
