// What a series needs of its numeric polynomial leaves besides arithmetic: the
// descriptor walk and the two printers (factorized and distributed).
#pragma once
#include <type_traits>
#include "output/affpolr.h"
#include "polynomials/polr_bridge.h"
#include "series/recpoly/recpoly.h"

// ---- descriptor ----
// The polynomial's variable goes into the list at p; every non-zero number
// counts one term, and the polynomial keeps the count of its terms. Numbers
// bring no variable, so there is nothing to hand to parallel tasks.
template <class P>
void polr_creedescript_coef(t_cctx* ctx, coef* c, list_variable** p, list_variable**, int32_t* count, int) {
  P& x = coef2type<P>(*c);
  descript_insertvar(*ctx, p, x.getvar());
  uint32_t n = 0;
  for (auto it = x.getiter(); it.end(); it.next())
    if (!zlk_iszero(*it.getcoef())) ++n;
  *count += (int32_t)n;
  x.settotalterm(n);
}

// ---- printers ----
// A number of a polynomial that has no typed printer of its own is printed
// through a cell of its number kind, by that kind's printer: the digits are
// those of the number shown alone.
template <class T, class... U>
concept polr_oneof = (std::is_same_v<std::remove_cv_t<T>, U> || ...);
template <class T>
concept polr_leaf_viacell = polr_oneof<T, __mpz_struct[1], __mpq_struct[1], __mpfr_struct[1], __mpc_struct[1], zquad,
                                       t_zintmp, t_zratmp, t_dbiasinterval>;

template <class T>
  requires polr_leaf_viacell<T>
int sortie_dist(t_cctx* cctx, FILE* f, const T& x, list_sortie* head, list_sortie* tail, int first) {
  coef c = polr_bridge_detail::num2coef(const_cast<T&>(x), true);
  const int n = sortie_dist(cctx, f, c, head, tail, first);
  coef_rec(c).deletecoef(&c);
  return n;
}
template <class T>
  requires polr_leaf_viacell<T>
int print(t_cctx* cctx, FILE* f, const T& x, bool printone, bool first, bool inproduct, int layout, bool& nw) {
  coef c = polr_bridge_detail::num2coef(const_cast<T&>(x), true);
  const int n = coef_rec(c).aff_fact_coef(cctx, f, &c, printone, first, inproduct, layout, nw);
  coef_rec(c).deletecoef(&c);
  return n;
}

// The numeric containers walk themselves.
template <class P>
  requires requires { P::kind; }
inline const P& affpolr_view(const P& p) {
  return p;
}
