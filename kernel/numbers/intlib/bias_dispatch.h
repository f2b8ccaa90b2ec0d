// Overloads of the interval library's routines by record type, so that code
// written once over the real interval type I (and the complex one) calls the
// dBias or ldBias routine of its family: R<op> for the real routines, C<op> for
// the complex ones. Routines whose operands carry no interval take I explicitly.
// Used by the library's own sources.
#pragma once
#include <type_traits>
#include "numbers/intlib/bias.h"

namespace zb {
template <class I>
inline double RPredR(const double* x) {
  if constexpr (std::is_same_v<I, t_dbiasinterval>) return dBiasPredR(x);
  else return ldBiasPredR(x);
}
template <class I>
inline double RSuccR(const double* x) {
  if constexpr (std::is_same_v<I, t_dbiasinterval>) return dBiasSuccR(x);
  else return ldBiasSuccR(x);
}
inline void RSuccI(t_dbiasinterval* r, const t_dbiasinterval* x) { dBiasSuccI(r, x); }
inline void RSuccI(t_ldbiasinterval* r, const t_ldbiasinterval* x) { ldBiasSuccI(r, x); }
inline int RPredI(t_dbiasinterval* r, const t_dbiasinterval* x) { return dBiasPredI(r, x); }
inline int RPredI(t_ldbiasinterval* r, const t_ldbiasinterval* x) { return ldBiasPredI(r, x); }
inline void RAddRR(t_dbiasinterval* r, const double* x, const double* y) { dBiasAddRR(r, x, y); }
inline void RAddRR(t_ldbiasinterval* r, const double* x, const double* y) { ldBiasAddRR(r, x, y); }
inline void RAddRI(t_dbiasinterval* r, const double* x, const t_dbiasinterval* y) { dBiasAddRI(r, x, y); }
inline void RAddRI(t_ldbiasinterval* r, const double* x, const t_ldbiasinterval* y) { ldBiasAddRI(r, x, y); }
inline void RAddII(t_dbiasinterval* r, const t_dbiasinterval* x, const t_dbiasinterval* y) { dBiasAddII(r, x, y); }
inline void RAddII(t_ldbiasinterval* r, const t_ldbiasinterval* x, const t_ldbiasinterval* y) { ldBiasAddII(r, x, y); }
inline void RSubRR(t_dbiasinterval* r, const double* x, const double* y) { dBiasSubRR(r, x, y); }
inline void RSubRR(t_ldbiasinterval* r, const double* x, const double* y) { ldBiasSubRR(r, x, y); }
inline void RSubRI(t_dbiasinterval* r, const double* x, const t_dbiasinterval* y) { dBiasSubRI(r, x, y); }
inline void RSubRI(t_ldbiasinterval* r, const double* x, const t_ldbiasinterval* y) { ldBiasSubRI(r, x, y); }
inline void RSubIR(t_dbiasinterval* r, const t_dbiasinterval* x, const double* y) { dBiasSubIR(r, x, y); }
inline void RSubIR(t_ldbiasinterval* r, const t_ldbiasinterval* x, const double* y) { ldBiasSubIR(r, x, y); }
inline void RSubII(t_dbiasinterval* r, const t_dbiasinterval* x, const t_dbiasinterval* y) { dBiasSubII(r, x, y); }
inline void RSubII(t_ldbiasinterval* r, const t_ldbiasinterval* x, const t_ldbiasinterval* y) { ldBiasSubII(r, x, y); }
inline void RMulRR(t_dbiasinterval* r, const double* x, const double* y) { dBiasMulRR(r, x, y); }
inline void RMulRR(t_ldbiasinterval* r, const double* x, const double* y) { ldBiasMulRR(r, x, y); }
inline void RMulRI(t_dbiasinterval* r, const double* x, const t_dbiasinterval* y) { dBiasMulRI(r, x, y); }
inline void RMulRI(t_ldbiasinterval* r, const double* x, const t_ldbiasinterval* y) { ldBiasMulRI(r, x, y); }
inline void RMulII(t_dbiasinterval* r, const t_dbiasinterval* x, const t_dbiasinterval* y) { dBiasMulII(r, x, y); }
inline void RMulII(t_ldbiasinterval* r, const t_ldbiasinterval* x, const t_ldbiasinterval* y) { ldBiasMulII(r, x, y); }
inline void RDivRR(t_dbiasinterval* r, const double* x, const double* y) { dBiasDivRR(r, x, y); }
inline void RDivRR(t_ldbiasinterval* r, const double* x, const double* y) { ldBiasDivRR(r, x, y); }
inline void RDivRI(t_dbiasinterval* r, const double* x, const t_dbiasinterval* y) { dBiasDivRI(r, x, y); }
inline void RDivRI(t_ldbiasinterval* r, const double* x, const t_ldbiasinterval* y) { ldBiasDivRI(r, x, y); }
inline void RDivIR(t_dbiasinterval* r, const t_dbiasinterval* x, const double* y) { dBiasDivIR(r, x, y); }
inline void RDivIR(t_ldbiasinterval* r, const t_ldbiasinterval* x, const double* y) { ldBiasDivIR(r, x, y); }
inline void RDivII(t_dbiasinterval* r, const t_dbiasinterval* x, const t_dbiasinterval* y) { dBiasDivII(r, x, y); }
inline void RDivII(t_ldbiasinterval* r, const t_ldbiasinterval* x, const t_ldbiasinterval* y) { ldBiasDivII(r, x, y); }
inline void RMacRR(t_dbiasinterval* r, const double* x, const double* y) { dBiasMacRR(r, x, y); }
inline void RMacRR(t_ldbiasinterval* r, const double* x, const double* y) { ldBiasMacRR(r, x, y); }
inline void RMacRI(t_dbiasinterval* r, const double* x, const t_dbiasinterval* y) { dBiasMacRI(r, x, y); }
inline void RMacRI(t_ldbiasinterval* r, const double* x, const t_ldbiasinterval* y) { ldBiasMacRI(r, x, y); }
inline void RMacII(t_dbiasinterval* r, const t_dbiasinterval* x, const t_dbiasinterval* y) { dBiasMacII(r, x, y); }
inline void RMacII(t_ldbiasinterval* r, const t_ldbiasinterval* x, const t_ldbiasinterval* y) { ldBiasMacII(r, x, y); }
inline void RNeg(t_dbiasinterval* r, const t_dbiasinterval* x) { dBiasNeg(r, x); }
inline void RNeg(t_ldbiasinterval* r, const t_ldbiasinterval* x) { ldBiasNeg(r, x); }
inline double RMid(const t_dbiasinterval* x) { return dBiasMid(x); }
inline double RMid(const t_ldbiasinterval* x) { return ldBiasMid(x); }
inline double RDiam(const t_dbiasinterval* x) { return dBiasDiam(x); }
inline double RDiam(const t_ldbiasinterval* x) { return ldBiasDiam(x); }
inline void RMidRad(double* mid, double* rad, const t_dbiasinterval* x) { dBiasMidRad(mid, rad, x); }
inline void RMidRad(double* mid, double* rad, const t_ldbiasinterval* x) { ldBiasMidRad(mid, rad, x); }
inline double RAbs(const t_dbiasinterval* x) { return dBiasAbs(x); }
inline double RAbs(const t_ldbiasinterval* x) { return ldBiasAbs(x); }
inline double RDistRI(const double* x, const t_dbiasinterval* y) { return dBiasDistRI(x, y); }
inline double RDistRI(const double* x, const t_ldbiasinterval* y) { return ldBiasDistRI(x, y); }
inline double RDistII(const t_dbiasinterval* x, const t_dbiasinterval* y) { return dBiasDistII(x, y); }
inline double RDistII(const t_ldbiasinterval* x, const t_ldbiasinterval* y) { return ldBiasDistII(x, y); }
inline int RIntersection(t_dbiasinterval* r, const t_dbiasinterval* x, const t_dbiasinterval* y) { return dBiasIntersection(r, x, y); }
inline int RIntersection(t_ldbiasinterval* r, const t_ldbiasinterval* x, const t_ldbiasinterval* y) { return ldBiasIntersection(r, x, y); }
inline void RHullR(t_dbiasinterval* r, const double* x) { dBiasHullR(r, x); }
inline void RHullR(t_ldbiasinterval* r, const double* x) { ldBiasHullR(r, x); }
inline void RHullRR(t_dbiasinterval* r, const double* x, const double* y) { dBiasHullRR(r, x, y); }
inline void RHullRR(t_ldbiasinterval* r, const double* x, const double* y) { ldBiasHullRR(r, x, y); }
inline void RHullRI(t_dbiasinterval* r, const double* x, const t_dbiasinterval* y) { dBiasHullRI(r, x, y); }
inline void RHullRI(t_ldbiasinterval* r, const double* x, const t_ldbiasinterval* y) { ldBiasHullRI(r, x, y); }
inline void RHullII(t_dbiasinterval* r, const t_dbiasinterval* x, const t_dbiasinterval* y) { dBiasHullII(r, x, y); }
inline void RHullII(t_ldbiasinterval* r, const t_ldbiasinterval* x, const t_ldbiasinterval* y) { ldBiasHullII(r, x, y); }
inline int RInR(const double* x, const t_dbiasinterval* y) { return dBiasInR(x, y); }
inline int RInR(const double* x, const t_ldbiasinterval* y) { return ldBiasInR(x, y); }
inline int RInI(const t_dbiasinterval* x, const t_dbiasinterval* y) { return dBiasInI(x, y); }
inline int RInI(const t_ldbiasinterval* x, const t_ldbiasinterval* y) { return ldBiasInI(x, y); }
inline int RInInteriorR(const double* x, const t_dbiasinterval* y) { return dBiasInInteriorR(x, y); }
inline int RInInteriorR(const double* x, const t_ldbiasinterval* y) { return ldBiasInInteriorR(x, y); }
inline int RInInteriorI(const t_dbiasinterval* x, const t_dbiasinterval* y) { return dBiasInInteriorI(x, y); }
inline int RInInteriorI(const t_ldbiasinterval* x, const t_ldbiasinterval* y) { return ldBiasInInteriorI(x, y); }
inline int RIsEqual(const t_dbiasinterval* x, const t_dbiasinterval* y) { return dBiasIsEqual(x, y); }
inline int RIsEqual(const t_ldbiasinterval* x, const t_ldbiasinterval* y) { return ldBiasIsEqual(x, y); }
template <class I>
inline void RPredVR(double* r, const double* p, int n) {
  if constexpr (std::is_same_v<I, t_dbiasinterval>) dBiasPredVR(r, p, n);
  else ldBiasPredVR(r, p, n);
}
template <class I>
inline void RSuccVR(double* r, const double* p, int n) {
  if constexpr (std::is_same_v<I, t_dbiasinterval>) dBiasSuccVR(r, p, n);
  else ldBiasSuccVR(r, p, n);
}
inline void RSuccVI(t_dbiasinterval* r, const t_dbiasinterval* x, int n) { dBiasSuccVI(r, x, n); }
inline void RSuccVI(t_ldbiasinterval* r, const t_ldbiasinterval* x, int n) { ldBiasSuccVI(r, x, n); }
inline void RAddVRVR(t_dbiasinterval* r, const double* p, const double* q, int n) { dBiasAddVRVR(r, p, q, n); }
inline void RAddVRVR(t_ldbiasinterval* r, const double* p, const double* q, int n) { ldBiasAddVRVR(r, p, q, n); }
inline void RAddVRVI(t_dbiasinterval* r, const double* p, const t_dbiasinterval* y, int n) { dBiasAddVRVI(r, p, y, n); }
inline void RAddVRVI(t_ldbiasinterval* r, const double* p, const t_ldbiasinterval* y, int n) { ldBiasAddVRVI(r, p, y, n); }
inline void RAddVIVI(t_dbiasinterval* r, const t_dbiasinterval* x, const t_dbiasinterval* y, int n) { dBiasAddVIVI(r, x, y, n); }
inline void RAddVIVI(t_ldbiasinterval* r, const t_ldbiasinterval* x, const t_ldbiasinterval* y, int n) { ldBiasAddVIVI(r, x, y, n); }
inline void RSubVRVR(t_dbiasinterval* r, const double* p, const double* q, int n) { dBiasSubVRVR(r, p, q, n); }
inline void RSubVRVR(t_ldbiasinterval* r, const double* p, const double* q, int n) { ldBiasSubVRVR(r, p, q, n); }
inline void RSubVRVI(t_dbiasinterval* r, const double* p, const t_dbiasinterval* y, int n) { dBiasSubVRVI(r, p, y, n); }
inline void RSubVRVI(t_ldbiasinterval* r, const double* p, const t_ldbiasinterval* y, int n) { ldBiasSubVRVI(r, p, y, n); }
inline void RSubVIVR(t_dbiasinterval* r, const t_dbiasinterval* x, const double* q, int n) { dBiasSubVIVR(r, x, q, n); }
inline void RSubVIVR(t_ldbiasinterval* r, const t_ldbiasinterval* x, const double* q, int n) { ldBiasSubVIVR(r, x, q, n); }
inline void RSubVIVI(t_dbiasinterval* r, const t_dbiasinterval* x, const t_dbiasinterval* y, int n) { dBiasSubVIVI(r, x, y, n); }
inline void RSubVIVI(t_ldbiasinterval* r, const t_ldbiasinterval* x, const t_ldbiasinterval* y, int n) { ldBiasSubVIVI(r, x, y, n); }
inline void RAddVIVIadrui(t_dbiasinterval* r, const t_dbiasinterval* x, int n, const uint32_t* k) { dBiasAddVIVIadrui(r, x, n, k); }
inline void RAddVIVIadrui(t_ldbiasinterval* r, const t_ldbiasinterval* x, int n, const uint32_t* k) { ldBiasAddVIVIadrui(r, x, n, k); }
inline void RAddVIVIadrusi(t_dbiasinterval* r, const t_dbiasinterval* x, int n, const uint16_t* k) { dBiasAddVIVIadrusi(r, x, n, k); }
inline void RAddVIVIadrusi(t_ldbiasinterval* r, const t_ldbiasinterval* x, int n, const uint16_t* k) { ldBiasAddVIVIadrusi(r, x, n, k); }
inline void RMulRVR(t_dbiasinterval* r, const double* p, const double* v, int n) { dBiasMulRVR(r, p, v, n); }
inline void RMulRVR(t_ldbiasinterval* r, const double* p, const double* v, int n) { ldBiasMulRVR(r, p, v, n); }
inline void RMulIVR(t_dbiasinterval* r, const t_dbiasinterval* x, const double* v, int n) { dBiasMulIVR(r, x, v, n); }
inline void RMulIVR(t_ldbiasinterval* r, const t_ldbiasinterval* x, const double* v, int n) { ldBiasMulIVR(r, x, v, n); }
inline void RMulRVI(t_dbiasinterval* r, const double* p, const t_dbiasinterval* y, int n) { dBiasMulRVI(r, p, y, n); }
inline void RMulRVI(t_ldbiasinterval* r, const double* p, const t_ldbiasinterval* y, int n) { ldBiasMulRVI(r, p, y, n); }
inline void RMulIVI(t_dbiasinterval* r, const t_dbiasinterval* x, const t_dbiasinterval* y, int n) { dBiasMulIVI(r, x, y, n); }
inline void RMulIVI(t_ldbiasinterval* r, const t_ldbiasinterval* x, const t_ldbiasinterval* y, int n) { ldBiasMulIVI(r, x, y, n); }
inline void RMacIVI(t_dbiasinterval* r, const t_dbiasinterval* x, const t_dbiasinterval* y, int n) { dBiasMacIVI(r, x, y, n); }
inline void RMacIVI(t_ldbiasinterval* r, const t_ldbiasinterval* x, const t_ldbiasinterval* y, int n) { ldBiasMacIVI(r, x, y, n); }
inline void RMacIVIadrui(t_dbiasinterval* r, const t_dbiasinterval* x, const t_dbiasinterval* y, int n, const uint32_t* k) { dBiasMacIVIadrui(r, x, y, n, k); }
inline void RMacIVIadrui(t_ldbiasinterval* r, const t_ldbiasinterval* x, const t_ldbiasinterval* y, int n, const uint32_t* k) { ldBiasMacIVIadrui(r, x, y, n, k); }
inline void RMacIVIadrusi(t_dbiasinterval* r, const t_dbiasinterval* x, const t_dbiasinterval* y, int n, const uint16_t* k) { dBiasMacIVIadrusi(r, x, y, n, k); }
inline void RMacIVIadrusi(t_ldbiasinterval* r, const t_ldbiasinterval* x, const t_ldbiasinterval* y, int n, const uint16_t* k) { ldBiasMacIVIadrusi(r, x, y, n, k); }
inline void RDivVRR(t_dbiasinterval* r, const double* v, const double* p, int n) { dBiasDivVRR(r, v, p, n); }
inline void RDivVRR(t_ldbiasinterval* r, const double* v, const double* p, int n) { ldBiasDivVRR(r, v, p, n); }
inline void RDivVIR(t_dbiasinterval* r, const t_dbiasinterval* x, const double* p, int n) { dBiasDivVIR(r, x, p, n); }
inline void RDivVIR(t_ldbiasinterval* r, const t_ldbiasinterval* x, const double* p, int n) { ldBiasDivVIR(r, x, p, n); }
inline void RDivVRI(t_dbiasinterval* r, const double* v, const t_dbiasinterval* y, int n) { dBiasDivVRI(r, v, y, n); }
inline void RDivVRI(t_ldbiasinterval* r, const double* v, const t_ldbiasinterval* y, int n) { ldBiasDivVRI(r, v, y, n); }
inline void RDivVII(t_dbiasinterval* r, const t_dbiasinterval* x, const t_dbiasinterval* y, int n) { dBiasDivVII(r, x, y, n); }
inline void RDivVII(t_ldbiasinterval* r, const t_ldbiasinterval* x, const t_ldbiasinterval* y, int n) { ldBiasDivVII(r, x, y, n); }
inline void RMacVRVR(t_dbiasinterval* r, const double* p, const double* q, int n) { dBiasMacVRVR(r, p, q, n); }
inline void RMacVRVR(t_ldbiasinterval* r, const double* p, const double* q, int n) { ldBiasMacVRVR(r, p, q, n); }
inline void RMacVRVI(t_dbiasinterval* r, const double* p, const t_dbiasinterval* y, int n) { dBiasMacVRVI(r, p, y, n); }
inline void RMacVRVI(t_ldbiasinterval* r, const double* p, const t_ldbiasinterval* y, int n) { ldBiasMacVRVI(r, p, y, n); }
inline void RMacVIVI(t_dbiasinterval* r, const t_dbiasinterval* x, const t_dbiasinterval* y, int n) { dBiasMacVIVI(r, x, y, n); }
inline void RMacVIVI(t_ldbiasinterval* r, const t_ldbiasinterval* x, const t_ldbiasinterval* y, int n) { ldBiasMacVIVI(r, x, y, n); }
inline void RInfV(double* r, const t_dbiasinterval* x, int n) { dBiasInfV(r, x, n); }
inline void RInfV(double* r, const t_ldbiasinterval* x, int n) { ldBiasInfV(r, x, n); }
inline void RSupV(double* r, const t_dbiasinterval* x, int n) { dBiasSupV(r, x, n); }
inline void RSupV(double* r, const t_ldbiasinterval* x, int n) { ldBiasSupV(r, x, n); }
inline void RNegV(t_dbiasinterval* r, const t_dbiasinterval* x, int n) { dBiasNegV(r, x, n); }
inline void RNegV(t_ldbiasinterval* r, const t_ldbiasinterval* x, int n) { ldBiasNegV(r, x, n); }
inline void RMidV(double* r, const t_dbiasinterval* x, int n) { dBiasMidV(r, x, n); }
inline void RMidV(double* r, const t_ldbiasinterval* x, int n) { ldBiasMidV(r, x, n); }
inline void RMidRadV(double* r, double* rad, const t_dbiasinterval* x, int n) { dBiasMidRadV(r, rad, x, n); }
inline void RMidRadV(double* r, double* rad, const t_ldbiasinterval* x, int n) { ldBiasMidRadV(r, rad, x, n); }
inline void RDiamV(double* r, const t_dbiasinterval* x, int n) { dBiasDiamV(r, x, n); }
inline void RDiamV(double* r, const t_ldbiasinterval* x, int n) { ldBiasDiamV(r, x, n); }
inline void RAbsV(double* r, const t_dbiasinterval* x, int n) { dBiasAbsV(r, x, n); }
inline void RAbsV(double* r, const t_ldbiasinterval* x, int n) { ldBiasAbsV(r, x, n); }
inline void RHullVR(t_dbiasinterval* r, const double* p, int n) { dBiasHullVR(r, p, n); }
inline void RHullVR(t_ldbiasinterval* r, const double* p, int n) { ldBiasHullVR(r, p, n); }
inline void RHullVRVR(t_dbiasinterval* r, const double* p, const double* q, int n) { dBiasHullVRVR(r, p, q, n); }
inline void RHullVRVR(t_ldbiasinterval* r, const double* p, const double* q, int n) { ldBiasHullVRVR(r, p, q, n); }
inline void RHullVRVI(t_dbiasinterval* r, const double* p, const t_dbiasinterval* y, int n) { dBiasHullVRVI(r, p, y, n); }
inline void RHullVRVI(t_ldbiasinterval* r, const double* p, const t_ldbiasinterval* y, int n) { ldBiasHullVRVI(r, p, y, n); }
inline void RHullVIVI(t_dbiasinterval* r, const t_dbiasinterval* x, const t_dbiasinterval* y, int n) { dBiasHullVIVI(r, x, y, n); }
inline void RHullVIVI(t_ldbiasinterval* r, const t_ldbiasinterval* x, const t_ldbiasinterval* y, int n) { ldBiasHullVIVI(r, x, y, n); }
inline void RSetToZeroV(t_dbiasinterval* r, int n) { dBiasSetToZeroV(r, n); }
inline void RSetToZeroV(t_ldbiasinterval* r, int n) { ldBiasSetToZeroV(r, n); }
inline void RSetToZeroVs(t_dbiasinterval* r, int n, int s) { dBiasSetToZeroVs(r, n, s); }
inline void RSetToZeroVs(t_ldbiasinterval* r, int n, int s) { ldBiasSetToZeroVs(r, n, s); }
inline int RPredVI(t_dbiasinterval* r, const t_dbiasinterval* x, int n) { return dBiasPredVI(r, x, n); }
inline int RPredVI(t_ldbiasinterval* r, const t_ldbiasinterval* x, int n) { return ldBiasPredVI(r, x, n); }
inline int RIntersectionV(t_dbiasinterval* r, const t_dbiasinterval* x, const t_dbiasinterval* y, int n) { return dBiasIntersectionV(r, x, y, n); }
inline int RIntersectionV(t_ldbiasinterval* r, const t_ldbiasinterval* x, const t_ldbiasinterval* y, int n) { return ldBiasIntersectionV(r, x, y, n); }
inline int RInVR(const double* p, const t_dbiasinterval* y, int n) { return dBiasInVR(p, y, n); }
inline int RInVR(const double* p, const t_ldbiasinterval* y, int n) { return ldBiasInVR(p, y, n); }
inline int RInVI(const t_dbiasinterval* x, const t_dbiasinterval* y, int n) { return dBiasInVI(x, y, n); }
inline int RInVI(const t_ldbiasinterval* x, const t_ldbiasinterval* y, int n) { return ldBiasInVI(x, y, n); }
inline int RInInteriorVR(const double* p, const t_dbiasinterval* y, int n) { return dBiasInInteriorVR(p, y, n); }
inline int RInInteriorVR(const double* p, const t_ldbiasinterval* y, int n) { return ldBiasInInteriorVR(p, y, n); }
inline int RInInteriorVI(const t_dbiasinterval* x, const t_dbiasinterval* y, int n) { return dBiasInInteriorVI(x, y, n); }
inline int RInInteriorVI(const t_ldbiasinterval* x, const t_ldbiasinterval* y, int n) { return ldBiasInInteriorVI(x, y, n); }
inline int RIsEqualV(const t_dbiasinterval* x, const t_dbiasinterval* y, int n) { return dBiasIsEqualV(x, y, n); }
inline int RIsEqualV(const t_ldbiasinterval* x, const t_ldbiasinterval* y, int n) { return ldBiasIsEqualV(x, y, n); }
inline void RSin(t_dbiasinterval* r, const t_dbiasinterval* x) { dBiasSin(r, x); }
inline void RSin(t_ldbiasinterval* r, const t_ldbiasinterval* x) { ldBiasSin(r, x); }
inline void RCos(t_dbiasinterval* r, const t_dbiasinterval* x) { dBiasCos(r, x); }
inline void RCos(t_ldbiasinterval* r, const t_ldbiasinterval* x) { ldBiasCos(r, x); }
inline void RTan(t_dbiasinterval* r, const t_dbiasinterval* x) { dBiasTan(r, x); }
inline void RTan(t_ldbiasinterval* r, const t_ldbiasinterval* x) { ldBiasTan(r, x); }
inline void RCot(t_dbiasinterval* r, const t_dbiasinterval* x) { dBiasCot(r, x); }
inline void RCot(t_ldbiasinterval* r, const t_ldbiasinterval* x) { ldBiasCot(r, x); }
inline void RArcSin(t_dbiasinterval* r, const t_dbiasinterval* x) { dBiasArcSin(r, x); }
inline void RArcSin(t_ldbiasinterval* r, const t_ldbiasinterval* x) { ldBiasArcSin(r, x); }
inline void RArcCos(t_dbiasinterval* r, const t_dbiasinterval* x) { dBiasArcCos(r, x); }
inline void RArcCos(t_ldbiasinterval* r, const t_ldbiasinterval* x) { ldBiasArcCos(r, x); }
inline void RArcTan(t_dbiasinterval* r, const t_dbiasinterval* x) { dBiasArcTan(r, x); }
inline void RArcTan(t_ldbiasinterval* r, const t_ldbiasinterval* x) { ldBiasArcTan(r, x); }
inline void RArcCot(t_dbiasinterval* r, const t_dbiasinterval* x) { dBiasArcCot(r, x); }
inline void RArcCot(t_ldbiasinterval* r, const t_ldbiasinterval* x) { ldBiasArcCot(r, x); }
inline void RSinh(t_dbiasinterval* r, const t_dbiasinterval* x) { dBiasSinh(r, x); }
inline void RSinh(t_ldbiasinterval* r, const t_ldbiasinterval* x) { ldBiasSinh(r, x); }
inline void RCosh(t_dbiasinterval* r, const t_dbiasinterval* x) { dBiasCosh(r, x); }
inline void RCosh(t_ldbiasinterval* r, const t_ldbiasinterval* x) { ldBiasCosh(r, x); }
inline void RTanh(t_dbiasinterval* r, const t_dbiasinterval* x) { dBiasTanh(r, x); }
inline void RTanh(t_ldbiasinterval* r, const t_ldbiasinterval* x) { ldBiasTanh(r, x); }
inline void RCoth(t_dbiasinterval* r, const t_dbiasinterval* x) { dBiasCoth(r, x); }
inline void RCoth(t_ldbiasinterval* r, const t_ldbiasinterval* x) { ldBiasCoth(r, x); }
inline void RArSinh(t_dbiasinterval* r, const t_dbiasinterval* x) { dBiasArSinh(r, x); }
inline void RArSinh(t_ldbiasinterval* r, const t_ldbiasinterval* x) { ldBiasArSinh(r, x); }
inline void RArCosh(t_dbiasinterval* r, const t_dbiasinterval* x) { dBiasArCosh(r, x); }
inline void RArCosh(t_ldbiasinterval* r, const t_ldbiasinterval* x) { ldBiasArCosh(r, x); }
inline void RArTanh(t_dbiasinterval* r, const t_dbiasinterval* x) { dBiasArTanh(r, x); }
inline void RArTanh(t_ldbiasinterval* r, const t_ldbiasinterval* x) { ldBiasArTanh(r, x); }
inline void RArCoth(t_dbiasinterval* r, const t_dbiasinterval* x) { dBiasArCoth(r, x); }
inline void RArCoth(t_ldbiasinterval* r, const t_ldbiasinterval* x) { ldBiasArCoth(r, x); }
inline void RExp(t_dbiasinterval* r, const t_dbiasinterval* x) { dBiasExp(r, x); }
inline void RExp(t_ldbiasinterval* r, const t_ldbiasinterval* x) { ldBiasExp(r, x); }
inline void RLog(t_dbiasinterval* r, const t_dbiasinterval* x) { dBiasLog(r, x); }
inline void RLog(t_ldbiasinterval* r, const t_ldbiasinterval* x) { ldBiasLog(r, x); }
inline void RLog10(t_dbiasinterval* r, const t_dbiasinterval* x) { dBiasLog10(r, x); }
inline void RLog10(t_ldbiasinterval* r, const t_ldbiasinterval* x) { ldBiasLog10(r, x); }
inline void RIAbs(t_dbiasinterval* r, const t_dbiasinterval* x) { dBiasIAbs(r, x); }
inline void RIAbs(t_ldbiasinterval* r, const t_ldbiasinterval* x) { ldBiasIAbs(r, x); }
inline void RSqr(t_dbiasinterval* r, const t_dbiasinterval* x) { dBiasSqr(r, x); }
inline void RSqr(t_ldbiasinterval* r, const t_ldbiasinterval* x) { ldBiasSqr(r, x); }
inline void RSqrt(t_dbiasinterval* r, const t_dbiasinterval* x) { dBiasSqrt(r, x); }
inline void RSqrt(t_ldbiasinterval* r, const t_ldbiasinterval* x) { ldBiasSqrt(r, x); }
inline void RInt(t_dbiasinterval* r, const t_dbiasinterval* x) { dBiasInt(r, x); }
inline void RInt(t_ldbiasinterval* r, const t_ldbiasinterval* x) { ldBiasInt(r, x); }
inline void RRint(t_dbiasinterval* r, const t_dbiasinterval* x) { dBiasRint(r, x); }
inline void RRint(t_ldbiasinterval* r, const t_ldbiasinterval* x) { ldBiasRint(r, x); }
inline void RRoot(t_dbiasinterval* r, const t_dbiasinterval* x, int n) { dBiasRoot(r, x, n); }
inline void RRoot(t_ldbiasinterval* r, const t_ldbiasinterval* x, int n) { ldBiasRoot(r, x, n); }
inline void RPowerN(t_dbiasinterval* r, const t_dbiasinterval* x, int n) { dBiasPowerN(r, x, n); }
inline void RPowerN(t_ldbiasinterval* r, const t_ldbiasinterval* x, int n) { ldBiasPowerN(r, x, n); }
inline void RPowerI(t_dbiasinterval* r, const t_dbiasinterval* x, const t_dbiasinterval* y) { dBiasPowerI(r, x, y); }
inline void RPowerI(t_ldbiasinterval* r, const t_ldbiasinterval* x, const t_ldbiasinterval* y) { ldBiasPowerI(r, x, y); }
inline void RArcTan2(t_dbiasinterval* r, const t_dbiasinterval* y, const t_dbiasinterval* x) { dBiasArcTan2(r, y, x); }
inline void RArcTan2(t_ldbiasinterval* r, const t_ldbiasinterval* y, const t_ldbiasinterval* x) { ldBiasArcTan2(r, y, x); }
inline void CAddCICI(t_dcbiasinterval* r, const t_dcbiasinterval* a, const t_dcbiasinterval* b) { dCBiasAddCICI(r, a, b); }
inline void CAddCICI(t_ldcbiasinterval* r, const t_ldcbiasinterval* a, const t_ldcbiasinterval* b) { ldCBiasAddCICI(r, a, b); }
inline void CAddRCI(t_dcbiasinterval* r, const double* t, const t_dcbiasinterval* b) { dCBiasAddRCI(r, t, b); }
inline void CAddRCI(t_ldcbiasinterval* r, const double* t, const t_ldcbiasinterval* b) { ldCBiasAddRCI(r, t, b); }
inline void CAddCII(t_dcbiasinterval* r, const t_dcbiasinterval* a, const t_dbiasinterval* j) { dCBiasAddCII(r, a, j); }
inline void CAddCII(t_ldcbiasinterval* r, const t_ldcbiasinterval* a, const t_ldbiasinterval* j) { ldCBiasAddCII(r, a, j); }
inline void CAddICI(t_dcbiasinterval* r, const t_dbiasinterval* j, const t_dcbiasinterval* b) { dCBiasAddICI(r, j, b); }
inline void CAddICI(t_ldcbiasinterval* r, const t_ldbiasinterval* j, const t_ldcbiasinterval* b) { ldCBiasAddICI(r, j, b); }
inline void CSubCICI(t_dcbiasinterval* r, const t_dcbiasinterval* a, const t_dcbiasinterval* b) { dCBiasSubCICI(r, a, b); }
inline void CSubCICI(t_ldcbiasinterval* r, const t_ldcbiasinterval* a, const t_ldcbiasinterval* b) { ldCBiasSubCICI(r, a, b); }
inline void CSubCII(t_dcbiasinterval* r, const t_dcbiasinterval* a, const t_dbiasinterval* j) { dCBiasSubCII(r, a, j); }
inline void CSubCII(t_ldcbiasinterval* r, const t_ldcbiasinterval* a, const t_ldbiasinterval* j) { ldCBiasSubCII(r, a, j); }
inline void CSubICI(t_dcbiasinterval* r, const t_dbiasinterval* j, const t_dcbiasinterval* b) { dCBiasSubICI(r, j, b); }
inline void CSubICI(t_ldcbiasinterval* r, const t_ldbiasinterval* j, const t_ldcbiasinterval* b) { ldCBiasSubICI(r, j, b); }
inline void CNeg(t_dcbiasinterval* r, const t_dcbiasinterval* a) { dCBiasNeg(r, a); }
inline void CNeg(t_ldcbiasinterval* r, const t_ldcbiasinterval* a) { ldCBiasNeg(r, a); }
inline void CConj(t_dcbiasinterval* r, const t_dcbiasinterval* a) { dCBiasConj(r, a); }
inline void CConj(t_ldcbiasinterval* r, const t_ldcbiasinterval* a) { ldCBiasConj(r, a); }
inline void CMulCICI(t_dcbiasinterval* r, const t_dcbiasinterval* a, const t_dcbiasinterval* b) { dCBiasMulCICI(r, a, b); }
inline void CMulCICI(t_ldcbiasinterval* r, const t_ldcbiasinterval* a, const t_ldcbiasinterval* b) { ldCBiasMulCICI(r, a, b); }
inline void CSqr(t_dcbiasinterval* r, const t_dcbiasinterval* a) { dCBiasSqr(r, a); }
inline void CSqr(t_ldcbiasinterval* r, const t_ldcbiasinterval* a) { ldCBiasSqr(r, a); }
inline void CMulICI(t_dcbiasinterval* r, const t_dbiasinterval* j, const t_dcbiasinterval* b) { dCBiasMulICI(r, j, b); }
inline void CMulICI(t_ldcbiasinterval* r, const t_ldbiasinterval* j, const t_ldcbiasinterval* b) { ldCBiasMulICI(r, j, b); }
inline void CMulRCI(t_dcbiasinterval* r, const double* t, const t_dcbiasinterval* b) { dCBiasMulRCI(r, t, b); }
inline void CMulRCI(t_ldcbiasinterval* r, const double* t, const t_ldcbiasinterval* b) { ldCBiasMulRCI(r, t, b); }
inline void CMulRI(t_dcbiasinterval* r, const double* t, const t_dbiasinterval* j) { dCBiasMulRI(r, t, j); }
inline void CMulRI(t_ldcbiasinterval* r, const double* t, const t_ldbiasinterval* j) { ldCBiasMulRI(r, t, j); }
inline void CDivCII(t_dcbiasinterval* r, const t_dcbiasinterval* a, const t_dbiasinterval* j) { dCBiasDivCII(r, a, j); }
inline void CDivCII(t_ldcbiasinterval* r, const t_ldcbiasinterval* a, const t_ldbiasinterval* j) { ldCBiasDivCII(r, a, j); }
inline void CDivCIR(t_dcbiasinterval* r, const t_dcbiasinterval* a, const double* t) { dCBiasDivCIR(r, a, t); }
inline void CDivCIR(t_ldcbiasinterval* r, const t_ldcbiasinterval* a, const double* t) { ldCBiasDivCIR(r, a, t); }
inline void CDivCICI(t_dcbiasinterval* r, const t_dcbiasinterval* a, const t_dcbiasinterval* b) { dCBiasDivCICI(r, a, b); }
inline void CDivCICI(t_ldcbiasinterval* r, const t_ldcbiasinterval* a, const t_ldcbiasinterval* b) { ldCBiasDivCICI(r, a, b); }
inline void CDivICI(t_dcbiasinterval* r, const t_dbiasinterval* j, const t_dcbiasinterval* b) { dCBiasDivICI(r, j, b); }
inline void CDivICI(t_ldcbiasinterval* r, const t_ldbiasinterval* j, const t_ldcbiasinterval* b) { ldCBiasDivICI(r, j, b); }
inline void CDivRCI(t_dcbiasinterval* r, const double* t, const t_dcbiasinterval* b) { dCBiasDivRCI(r, t, b); }
inline void CDivRCI(t_ldcbiasinterval* r, const double* t, const t_ldcbiasinterval* b) { ldCBiasDivRCI(r, t, b); }
inline void CMacCII(t_dcbiasinterval* r, const t_dcbiasinterval* a, const t_dbiasinterval* j) { dCBiasMacCII(r, a, j); }
inline void CMacCII(t_ldcbiasinterval* r, const t_ldcbiasinterval* a, const t_ldbiasinterval* j) { ldCBiasMacCII(r, a, j); }
inline void CMacCICI(t_dcbiasinterval* r, const t_dcbiasinterval* a, const t_dcbiasinterval* b) { dCBiasMacCICI(r, a, b); }
inline void CMacCICI(t_ldcbiasinterval* r, const t_ldcbiasinterval* a, const t_ldcbiasinterval* b) { ldCBiasMacCICI(r, a, b); }
inline void CMacII(t_dcbiasinterval* r, const t_dbiasinterval* x, const t_dbiasinterval* y) { dCBiasMacII(r, x, y); }
inline void CMacII(t_ldcbiasinterval* r, const t_ldbiasinterval* x, const t_ldbiasinterval* y) { ldCBiasMacII(r, x, y); }
inline void CPowerN(t_dcbiasinterval* r, const t_dcbiasinterval* a, int n) { dCBiasPowerN(r, a, n); }
inline void CPowerN(t_ldcbiasinterval* r, const t_ldcbiasinterval* a, int n) { ldCBiasPowerN(r, a, n); }
inline void CPowerI(t_dcbiasinterval* r, const t_dcbiasinterval* a, const t_dbiasinterval* y) { dCBiasPowerI(r, a, y); }
inline void CPowerI(t_ldcbiasinterval* r, const t_ldcbiasinterval* a, const t_ldbiasinterval* y) { ldCBiasPowerI(r, a, y); }
inline void CMid(double* mre, double* mim, const t_dcbiasinterval* a) { dCBiasMid(mre, mim, a); }
inline void CMid(double* mre, double* mim, const t_ldcbiasinterval* a) { ldCBiasMid(mre, mim, a); }
inline void CMidVC(complexe* m, const t_dcbiasinterval* a, int n) { dCBiasMidVC(m, a, n); }
inline void CMidVC(zquad* m, const t_ldcbiasinterval* a, int n) { ldCBiasMidVC(m, a, n); }
inline void CHullVC(t_dcbiasinterval* r, const complexe* z, int n) { dCBiasHullVC(r, z, n); }
inline void CHullVC(t_ldcbiasinterval* r, const zquad* z, int n) { ldCBiasHullVC(r, z, n); }
inline void CHullZZ(t_dcbiasinterval* r, const complexe* z, const complexe* w) { dCBiasHullZZ(r, z, w); }
inline void CHullZZ(t_ldcbiasinterval* r, const zquad* z, const zquad* w) { ldCBiasHullZZ(r, z, w); }
inline void CIAbs(t_dbiasinterval* r, const t_dcbiasinterval* a) { dCBiasIAbs(r, a); }
inline void CIAbs(t_ldbiasinterval* r, const t_ldcbiasinterval* a) { ldCBiasIAbs(r, a); }
inline void CArg(t_dbiasinterval* r, const t_dcbiasinterval* a) { dCBiasArg(r, a); }
inline void CArg(t_ldbiasinterval* r, const t_ldcbiasinterval* a) { ldCBiasArg(r, a); }
inline void CConjV(t_dcbiasinterval* r, const t_dcbiasinterval* a, int n) { dCBiasConjV(r, a, n); }
inline void CConjV(t_ldcbiasinterval* r, const t_ldcbiasinterval* a, int n) { ldCBiasConjV(r, a, n); }
inline void CAddVCIVCI(t_dcbiasinterval* r, const t_dcbiasinterval* a, const t_dcbiasinterval* b, int n) { dCBiasAddVCIVCI(r, a, b, n); }
inline void CAddVCIVCI(t_ldcbiasinterval* r, const t_ldcbiasinterval* a, const t_ldcbiasinterval* b, int n) { ldCBiasAddVCIVCI(r, a, b, n); }
inline void CAddVCIVI(t_dcbiasinterval* r, const t_dcbiasinterval* a, const t_dbiasinterval* j, int n) { dCBiasAddVCIVI(r, a, j, n); }
inline void CAddVCIVI(t_ldcbiasinterval* r, const t_ldcbiasinterval* a, const t_ldbiasinterval* j, int n) { ldCBiasAddVCIVI(r, a, j, n); }
inline void CAddVCIVCIadrui(t_dcbiasinterval* r, const t_dcbiasinterval* a, int n, const uint32_t* k) { dCBiasAddVCIVCIadrui(r, a, n, k); }
inline void CAddVCIVCIadrui(t_ldcbiasinterval* r, const t_ldcbiasinterval* a, int n, const uint32_t* k) { ldCBiasAddVCIVCIadrui(r, a, n, k); }
inline void CAddVCIVIadrui(t_dcbiasinterval* r, const t_dbiasinterval* j, int n, const uint32_t* k) { dCBiasAddVCIVIadrui(r, j, n, k); }
inline void CAddVCIVIadrui(t_ldcbiasinterval* r, const t_ldbiasinterval* j, int n, const uint32_t* k) { ldCBiasAddVCIVIadrui(r, j, n, k); }
inline void CAddVCIVCIadrusi(t_dcbiasinterval* r, const t_dcbiasinterval* a, int n, const uint16_t* k) { dCBiasAddVCIVCIadrusi(r, a, n, k); }
inline void CAddVCIVCIadrusi(t_ldcbiasinterval* r, const t_ldcbiasinterval* a, int n, const uint16_t* k) { ldCBiasAddVCIVCIadrusi(r, a, n, k); }
inline void CAddVCIVIadrusi(t_dcbiasinterval* r, const t_dbiasinterval* j, int n, const uint16_t* k) { dCBiasAddVCIVIadrusi(r, j, n, k); }
inline void CAddVCIVIadrusi(t_ldcbiasinterval* r, const t_ldbiasinterval* j, int n, const uint16_t* k) { ldCBiasAddVCIVIadrusi(r, j, n, k); }
inline void CMulVCII(t_dcbiasinterval* r, const t_dcbiasinterval* a, const t_dbiasinterval* j, int n) { dCBiasMulVCII(r, a, j, n); }
inline void CMulVCII(t_ldcbiasinterval* r, const t_ldcbiasinterval* a, const t_ldbiasinterval* j, int n) { ldCBiasMulVCII(r, a, j, n); }
inline void CMulRVCI(t_dcbiasinterval* r, const double* t, const t_dcbiasinterval* b, int n) { dCBiasMulRVCI(r, t, b, n); }
inline void CMulRVCI(t_ldcbiasinterval* r, const double* t, const t_ldcbiasinterval* b, int n) { ldCBiasMulRVCI(r, t, b, n); }
inline void CMulVICI(t_dcbiasinterval* r, const t_dbiasinterval* j, const t_dcbiasinterval* b, int n) { dCBiasMulVICI(r, j, b, n); }
inline void CMulVICI(t_ldcbiasinterval* r, const t_ldbiasinterval* j, const t_ldcbiasinterval* b, int n) { ldCBiasMulVICI(r, j, b, n); }
inline void CMulVCICI(t_dcbiasinterval* r, const t_dcbiasinterval* a, const t_dcbiasinterval* b, int n) { dCBiasMulVCICI(r, a, b, n); }
inline void CMulVCICI(t_ldcbiasinterval* r, const t_ldcbiasinterval* a, const t_ldcbiasinterval* b, int n) { ldCBiasMulVCICI(r, a, b, n); }
inline void CExp(t_dcbiasinterval* r, const t_dcbiasinterval* a) { dCBiasExp(r, a); }
inline void CExp(t_ldcbiasinterval* r, const t_ldcbiasinterval* a) { ldCBiasExp(r, a); }
inline void CSin(t_dcbiasinterval* r, const t_dcbiasinterval* a) { dCBiasSin(r, a); }
inline void CSin(t_ldcbiasinterval* r, const t_ldcbiasinterval* a) { ldCBiasSin(r, a); }
inline void CCos(t_dcbiasinterval* r, const t_dcbiasinterval* a) { dCBiasCos(r, a); }
inline void CCos(t_ldcbiasinterval* r, const t_ldcbiasinterval* a) { ldCBiasCos(r, a); }
inline void CSinh(t_dcbiasinterval* r, const t_dcbiasinterval* a) { dCBiasSinh(r, a); }
inline void CSinh(t_ldcbiasinterval* r, const t_ldcbiasinterval* a) { ldCBiasSinh(r, a); }
inline void CCosh(t_dcbiasinterval* r, const t_dcbiasinterval* a) { dCBiasCosh(r, a); }
inline void CCosh(t_ldcbiasinterval* r, const t_ldcbiasinterval* a) { ldCBiasCosh(r, a); }
inline void CTan(t_dcbiasinterval* r, const t_dcbiasinterval* a) { dCBiasTan(r, a); }
inline void CTan(t_ldcbiasinterval* r, const t_ldcbiasinterval* a) { ldCBiasTan(r, a); }
inline void CTanh(t_dcbiasinterval* r, const t_dcbiasinterval* a) { dCBiasTanh(r, a); }
inline void CTanh(t_ldcbiasinterval* r, const t_ldcbiasinterval* a) { ldCBiasTanh(r, a); }
inline void CLog(t_dcbiasinterval* r, const t_dcbiasinterval* a) { dCBiasLog(r, a); }
inline void CLog(t_ldcbiasinterval* r, const t_ldcbiasinterval* a) { ldCBiasLog(r, a); }
inline void CLog10(t_dcbiasinterval* r, const t_dcbiasinterval* a) { dCBiasLog10(r, a); }
inline void CLog10(t_ldcbiasinterval* r, const t_ldcbiasinterval* a) { ldCBiasLog10(r, a); }
inline void CSqrt(t_dcbiasinterval* r, const t_dcbiasinterval* a) { dCBiasSqrt(r, a); }
inline void CSqrt(t_ldcbiasinterval* r, const t_ldcbiasinterval* a) { ldCBiasSqrt(r, a); }
inline void CArcSin(t_dcbiasinterval* r, const t_dcbiasinterval* a) { dCBiasArcSin(r, a); }
inline void CArcSin(t_ldcbiasinterval* r, const t_ldcbiasinterval* a) { ldCBiasArcSin(r, a); }
inline void CArcCos(t_dcbiasinterval* r, const t_dcbiasinterval* a) { dCBiasArcCos(r, a); }
inline void CArcCos(t_ldcbiasinterval* r, const t_ldcbiasinterval* a) { ldCBiasArcCos(r, a); }
inline void CArcTan(t_dcbiasinterval* r, const t_dcbiasinterval* a) { dCBiasArcTan(r, a); }
inline void CArcTan(t_ldcbiasinterval* r, const t_ldcbiasinterval* a) { ldCBiasArcTan(r, a); }
inline void CArSinh(t_dcbiasinterval* r, const t_dcbiasinterval* a) { dCBiasArSinh(r, a); }
inline void CArSinh(t_ldcbiasinterval* r, const t_ldcbiasinterval* a) { ldCBiasArSinh(r, a); }
inline void CArCosh(t_dcbiasinterval* r, const t_dcbiasinterval* a) { dCBiasArCosh(r, a); }
inline void CArCosh(t_ldcbiasinterval* r, const t_ldcbiasinterval* a) { ldCBiasArCosh(r, a); }
inline void CArTanh(t_dcbiasinterval* r, const t_dcbiasinterval* a) { dCBiasArTanh(r, a); }
inline void CArTanh(t_ldcbiasinterval* r, const t_ldcbiasinterval* a) { ldCBiasArTanh(r, a); }
}  // namespace zb
