// The division cells of two dense numeric polynomials.
#include "polynomials/polr_seriesdiv.h"

namespace {
template <int A, int B>
void cell() {
  constexpr int k = polr_seriesdiv_kind(A, B);
  // A pair without a common kind (k = -1) leaves its table entry untouched, and the discarded
  // branch never instantiates t_polr_formof with -1.
  if constexpr (k >= 0) {
    typedef t_polr_formof<true, A> P1;
    typedef t_polr_formof<true, B> P2;
    g_zlk_coef_vtable[P1::kind].division[P2::kind] = &polrdimm_div_coef<P1, P2, t_polr_formof<true, k>>;
  }
}
template <int A>
void row() {
#define ZLK_POLR_SERIESDIV(S, T, K) cell<A, BH_##K>();
  // The second operand's loop needs its own function, since a macro is not expanded again inside
  // its own expansion.
  ZLK_POLR_NUMBERS(ZLK_POLR_SERIESDIV)
#undef ZLK_POLR_SERIESDIV
}
}  // namespace

void zlk_polr_seriesdiv_vtable_init() {
#define ZLK_POLR_SERIESDIV_ROW(S, T, K) row<BH_##K>();
  ZLK_POLR_NUMBERS(ZLK_POLR_SERIESDIV_ROW)
#undef ZLK_POLR_SERIESDIV_ROW
}
