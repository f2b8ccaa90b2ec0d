// Rounding direction, machine constants and enclosures of the interval library.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "numbers/intlib/bias_impl.h"

// Holds the constants of two interval families and fills them at run time. Each family's FuncInit
// runs its basic init first, then derives the widening factors, pi and the enclosures from the
// measured values. The templates write through the pointer table N<I>() selects, so one body
// serves both families. Until that has run these globals are zero, and the elementary functions
// that read them give no valid bounds.
double g_dBiasEpsilon, g_dBiasEta, g_dBiasStdFuncOnePlusEps, g_dBiasStdFuncOneMinusEps;
double g_dBiasPosInf, g_dBiasNegInf, g_dBiasNaN;
double dBiasPi, dBiasTwoPi, dBiasPiHalf, dBiasPiQuarter, dBiasE, dBiasSqrt2, dBiasInvSqrt2, dBiasLn10;
double g_ldBiasEpsilon, g_ldBiasEta, g_ldBiasStdFuncOnePlusEps, g_ldBiasStdFuncOneMinusEps;
double g_ldBiasPosInf, g_ldBiasNegInf, g_ldBiasNaN;
double ldBiasPi, ldBiasTwoPi, ldBiasPiHalf, ldBiasPiQuarter, ldBiasE, ldBiasSqrt2, ldBiasInvSqrt2, ldBiasLn10;

namespace zb {
t_biasincl<t_dbiasinterval> g_dBiasIncl;
t_biasincl<t_ldbiasinterval> g_ldBiasIncl;
}  // namespace zb

void BiasRoundNear() { fesetround(FE_TONEAREST); }
void BiasRoundUp() { fesetround(FE_UPWARD); }
void BiasRoundDown() { fesetround(FE_DOWNWARD); }
void BiasRoundInit() { BiasRoundNear(); }

static double bits(uint64_t u) {
  double d;
  memcpy(&d, &u, sizeof d);
  return d;
}

namespace {

// Epsilon (when measured) and eta by halving in round-to-nearest.
template <class I>
void init(bool measure_eps) {
  const zb::t_biasnames& k = zb::N<I>();
  BiasRoundNear();
  BiasRoundNear();
  if (measure_eps) {
    // Volatile forces each halving to be stored as a double. The loop ends with e = 2^-52, since 1
    // + 2^-53 ties to even and gives 1.
    volatile double a = 1.0, e;
    do {
      e = a;
      a = a / 2;
    } while (a + 1.0 > 1.0);
    *k.eps = e;
  } else {
    *k.eps = bits(0x3CB0000000000000ull);  // 2^-52
  }
  // Halving stops at h = 2^-1074, whose half rounds to 0; a != h also ends the loop should a
  // halving round back up.
  volatile double a = *k.eps, h;
  do {
    h = a;
    a = a / 2;
  } while (a > 0 && a != h);
  *k.eta = h;
  volatile double zero = 0.0;
  *k.posInf = 1.0 / zero;
  *k.negInf = -1.0 / zero;
  *k.nan = bits(0x7FF8000000000000ull);
}

template <class I>
void funcinit() {
  const zb::t_biasnames& k = zb::N<I>();
  zb::t_biasincl<I>& c = zb::incl<I>();
  BiasRoundNear();
  const double minusOne = -1.0, plusOne = 1.0, plusTwo = 2.0;
  *k.onePlus = plusOne + 2 * *k.eps;
  *k.oneMinus = plusOne - 2 * *k.eps;
  *k.pi = acos(minusOne);
  *k.twoPi = plusTwo * *k.pi;
  *k.piHalf = asin(plusOne);
  *k.piQuarter = atan(plusOne);
  *k.e = bits(0x4005BF0A8B145769ull);
  *k.sqrt2 = bits(0x3FF6A09E667F3BCDull);
  *k.invSqrt2 = bits(0x3FE6A09E667F3BCDull);
  *k.ln10 = bits(0x40026BB1BBB55516ull);
  I half = zb::mk<I>(*k.piHalf, *k.piHalf);
  zb::RSuccI(&c.piHalfIncl, &half);
  I ten = zb::mk<I>(10, 10);
  // RLog widens with onePlus, oneMinus and eta, so those must be set before this call.
  zb::RLog(&c.ln10Incl, &ten);
  zb::RHullRR(&c.plusMinusOne, &minusOne, &plusOne);
  BiasRoundNear();
}

}  // namespace

void dBiasInit() { init<t_dbiasinterval>(true); }
void ldBiasInit() { init<t_ldbiasinterval>(false); }
void dBiasFuncInit() {
  dBiasInit();
  funcinit<t_dbiasinterval>();
}
void ldBiasFuncInit() {
  ldBiasInit();
  funcinit<t_ldbiasinterval>();
}

// Does not return, so callers such as Root_impl need no exit after it.
void _dBiasError(const char* msg) {
  fprintf(stderr, "BIAS: %s\n", msg);
  abort();
}
void _ldBiasError(const char* msg) { _dBiasError(msg); }
