// What the interval library's sources share: the constants of each family by
// record type, the rounding switches, and the barrier that keeps a computation
// inside the rounding phase it was written in. These sources are compiled with
// -frounding-math -ffp-contract=off; the barrier also stops the compiler from
// reusing a value computed under another direction.
#pragma once
#include <cfenv>
#include <cfloat>
#include <cmath>
#include "numbers/intlib/bias_dispatch.h"

namespace zb {

// The named doubles of one family.
struct t_biasnames {
  double *eps, *eta, *onePlus, *oneMinus, *posInf, *negInf, *nan;
  double *pi, *twoPi, *piHalf, *piQuarter, *e, *sqrt2, *invSqrt2, *ln10;
};
inline constexpr t_biasnames g_dnames = {&g_dBiasEpsilon, &g_dBiasEta, &g_dBiasStdFuncOnePlusEps,
                                         &g_dBiasStdFuncOneMinusEps, &g_dBiasPosInf, &g_dBiasNegInf,
                                         &g_dBiasNaN, &dBiasPi, &dBiasTwoPi, &dBiasPiHalf,
                                         &dBiasPiQuarter, &dBiasE, &dBiasSqrt2, &dBiasInvSqrt2, &dBiasLn10};
inline constexpr t_biasnames g_ldnames = {&g_ldBiasEpsilon, &g_ldBiasEta, &g_ldBiasStdFuncOnePlusEps,
                                          &g_ldBiasStdFuncOneMinusEps, &g_ldBiasPosInf, &g_ldBiasNegInf,
                                          &g_ldBiasNaN, &ldBiasPi, &ldBiasTwoPi, &ldBiasPiHalf,
                                          &ldBiasPiQuarter, &ldBiasE, &ldBiasSqrt2, &ldBiasInvSqrt2, &ldBiasLn10};
// The enclosures each family sets at its initialisation.
template <class I>
struct t_biasincl {
  I piHalfIncl, ln10Incl, plusMinusOne;
};
extern t_biasincl<t_dbiasinterval> g_dBiasIncl;
extern t_biasincl<t_ldbiasinterval> g_ldBiasIncl;

template <class I>
constexpr const t_biasnames& N() {
  if constexpr (std::is_same_v<I, t_dbiasinterval>)
    return g_dnames;
  else
    return g_ldnames;
}
template <class I>
t_biasincl<I>& incl() {
  if constexpr (std::is_same_v<I, t_dbiasinterval>)
    return g_dBiasIncl;
  else
    return g_ldBiasIncl;
}
template <class I> inline double eta() { return *N<I>().eta; }
template <class I> inline double posInf() { return *N<I>().posInf; }
template <class I> inline double negInf() { return *N<I>().negInf; }
template <class I> inline double nan() { return *N<I>().nan; }
template <class I> inline double pi() { return *N<I>().pi; }
template <class I> inline double twoPi() { return *N<I>().twoPi; }
template <class I> inline double piHalf() { return *N<I>().piHalf; }

// The complex record of a real one and back.
template <class I> struct t_cof;
template <> struct t_cof<t_dbiasinterval> { typedef t_dcbiasinterval CI; typedef complexe Z; };
template <> struct t_cof<t_ldbiasinterval> { typedef t_ldcbiasinterval CI; typedef zquad Z; };
template <class CI>
using realof = decltype(CI::re);

inline void rdown() { fesetround(FE_DOWNWARD); }
inline void rup() { fesetround(FE_UPWARD); }
inline void rnear() { fesetround(FE_TONEAREST); }
// Makes the values opaque at this point of the program: what is computed from
// them stays after the preceding switch, and what was computed before stays
// before the next one.
inline void pin1(double& x) { asm volatile("" : "+x"(x)::"memory"); }
template <class... T>
inline void pin(T&... x) {
  (pin1(x), ...);
}

template <class I>
inline I mk(double lo, double hi) {
  I r;
  r.inf = lo;
  r.sup = hi;
  return r;
}
template <class I>
inline I undefined() { return mk<I>(nan<I>(), nan<I>()); }
template <class I>
inline I wholeline() { return mk<I>(negInf<I>(), posInf<I>()); }

// Product of two bounds in the current direction, 0 * inf taken as 0 (the
// bound of a product with a zero factor is 0 whatever the other factor's bound).
inline double pm(double x, double y) {
  if ((x == 0 && std::isinf(y)) || (y == 0 && std::isinf(x))) return 0.0;
  return x * y;
}

// Whether the n records at r overlap the m records at p (arrays of any types).
inline bool overlaps(const void* r, size_t rbytes, const void* p, size_t pbytes) {
  const char* a = static_cast<const char*>(r);
  const char* b = static_cast<const char*>(p);
  return p && a < b + pbytes && b < a + rbytes;
}

}  // namespace zb
