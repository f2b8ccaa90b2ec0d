// Denominators of GMP-rational polynomials: the least common multiple of
// the denominators, the integer polynomial L*p that has p's roots, and the
// common-denominator entries of the GMP integer and rational kinds, which
// merge a polynomial's denominators into a running multiple held by the
// caller (integer kinds leave it as it is).
#pragma once
#include <gmp.h>
#include <type_traits>
#include "polynomials/polrd.h"
#include "polynomials/polrs.h"
#include "series/recpoly/recpoly.h"

class t_cctx;

// l = lcm(l, every denominator of p); an integer polynomial changes nothing.
template <class P>
void polrd_lcm_denominators(__mpz_struct* l, const P& p) {
  if constexpr (std::is_same_v<typename P::elem_t, __mpq_struct[1]>)
    for (auto it = p.getiter(); it.end(); it.next()) mpz_lcm(l, l, mpq_denref(*it.getcoef()));
}
// out (owning nothing) = l * p over p's variable and degrees, integers;
// l is a multiple of every denominator of p.
template <class P>
void polrd_scale_den(t_polrdintmp& out, const P& p, const __mpz_struct* l) {
  out.init_set0(p.getvar(), p.getdegreemin(), p.getdegreemax());
  for (int d : zlk_degrees(p.getdegreemin(), p.getdegreemax())) {
    __mpz_struct* o = *out.getcoef(d);
    const auto* c = *p.getcoef(d);
    if constexpr (std::is_same_v<typename P::elem_t, __mpz_struct[1]>) {
      mpz_mul(o, c, l);
    } else {
      mpz_divexact(o, l, mpq_denref(c));
      mpz_mul(o, o, mpq_numref(c));
    }
  }
}
// out = L p, L the lcm of p's denominators (not returned).
void polrd_normalize_den1(t_cctx* ctx, t_polrdintmp& out, const t_polrdratmp& p);
// L (live) = the common denominator of p1 and p2 together; A = L p1, B = L p2.
template <class P1, class P2>
void polrd_normalize_den1(t_cctx*, t_polrdintmp& a, const P1& p1, t_polrdintmp& b, const P2& p2, __mpz_struct* l) {
  mpz_set_ui(l, 1);
  polrd_lcm_denominators(l, p1);
  polrd_lcm_denominators(l, p2);
  polrd_scale_den(a, p1, l);
  polrd_scale_den(b, p2, l);
}

// Start-up: the common-denominator cells of kinds 27, 37, 34 and 39.
void zlk_polr_denominators_vtable_init_dense();
void zlk_polr_denominators_vtable_init_sparse();
