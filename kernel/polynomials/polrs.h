// The sparse numeric polynomial classes, one per number of ZLK_POLR_NUMBERS; each
// lives in place in a coefficient cell of its kind (bytes 0-23).
#pragma once
#include "coef/coefkind.h"
#include "polynomials/polr_elem.h"
#include "series/recpoly/recpoly.h"

#define ZLK_POLRS_CLASS(P, T, KIND)                                                                   \
  struct P : public t_polrs_base<P, T, polrs_node_t<T>, polrs_fballoc_t<polrs_node_t<T>>> {           \
    static constexpr eBHTypeCoef kind = KIND;                                                         \
  };                                                                                                  \
  static_assert(sizeof(P) == 24, "a sparse polynomial fits a cell");

#define ZLK_POLRS_OF(S, T, K) ZLK_POLRS_CLASS(t_polrs##S, T, BH_POLRS##K)
ZLK_POLR_NUMBERS(ZLK_POLRS_OF)
#undef ZLK_POLRS_OF
#undef ZLK_POLRS_CLASS

// A sparse polynomial is zero when it has no term.
template <class P, class C, class T, class A>
inline bool zlk_iszero(const t_polrs_base<P, C, T, A>& p) {
  return p.getrootterm() == nullptr;
}
