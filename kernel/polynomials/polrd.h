// The dense numeric polynomial classes, one per number of ZLK_POLR_NUMBERS; each
// lives in place in a coefficient cell of its kind (bytes 0-23, the term count
// in bytes 24-27).
#pragma once
#include "coef/coefkind.h"
#include "polynomials/polr_elem.h"
#include "polynomials/polrd_base.h"

#define ZLK_POLRD_CLASS(P, T, KIND)                                 \
  struct P : public t_polrd_base<P, T, polrd_genalloc_t<T>> {       \
    static constexpr eBHTypeCoef kind = KIND;                       \
  };                                                                \
  static_assert(sizeof(P) == 24, "a dense polynomial fits a cell");

#define ZLK_POLRD_OF(S, T, K) ZLK_POLRD_CLASS(t_polrd##S, T, BH_POLRD##K)
ZLK_POLR_NUMBERS(ZLK_POLRD_OF)
#undef ZLK_POLRD_OF
#undef ZLK_POLRD_CLASS

// MPFR-interval coefficients, for real-root isolation: no kind of its own.
struct t_polrdintfpmp : public t_polrd_base<t_polrdintfpmp, t_intfpmp, polrd_genalloc_t<t_intfpmp>> {};
static_assert(sizeof(t_polrdintfpmp) == 24, "a dense polynomial fits a cell");
