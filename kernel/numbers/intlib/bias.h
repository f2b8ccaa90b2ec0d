// The interval library: real and complex intervals of double precision with
// every bound rounded outward (lower bounds toward minus infinity, upper bounds
// toward plus infinity). Every routine returns with the thread's rounding
// direction set to nearest. The dBias family works on t_dbiasinterval, the
// ldBias family on the quad records (the quad type is the double here, so both
// give the same bits); dCBias and ldCBias are the complex halves.
// Naming: the operation, then the operand kinds in argument order (R a double,
// I a real interval, CI a complex interval, Z a complex point, V before a kind an
// array of n elements); the destination comes first. [NaN, NaN] is the
// undefined result, [-inf, +inf] the unbounded one.
// The library must be initialised once (dBiasFuncInit, ldBiasFuncInit) before
// the elementary functions are used; the interval kinds do it at start-up.
#pragma once
#include <cstdint>
#include "coef/coef_numtypes.h"  // the interval records

// ---- rounding direction of the calling thread ----
void BiasRoundInit();
// The direction is state of the calling thread. Code that selects up or down itself has to come
// back here before ordinary arithmetic runs, or later results drift to one side. A direction
// chosen before a call to one of the library's routines does not outlive that call, so it must be
// set again afterwards.
void BiasRoundNear();
// Suited to upper bounds: 1 + 2^-60 becomes 1 + 2^-52 here, where nearest would give 1. An
// expression the compiler evaluates at compile time does not see this setting.
void BiasRoundUp();
// Suited to lower bounds. Down means toward minus infinity and not toward zero: 1 + 2^-60 becomes
// 1, but -1 - 2^-60 becomes -(1 + 2^-52).
void BiasRoundDown();

// ---- machine constants, measured by the initialisation ----
extern double g_dBiasEpsilon;             // 2^-52
// A relative factor cannot widen a value of this size: 2^-1074 * (1 + 2^-51) rounds to nearest as
// 2^-1074 again. Near zero an absolute step is needed.
extern double g_dBiasEta;                 // 2^-1074, the smallest subnormal
// Multiplying by this factor moves a value away from zero, so it widens a positive upper bound or
// a negative lower bound. Applied to the other two cases it would narrow the interval.
extern double g_dBiasStdFuncOnePlusEps;   // 1 + 2^-51: widening of library values
// The counterpart for moves toward zero, which widen a positive lower bound or a negative upper
// bound. Doubles just below 1 are 2^-53 apart, so this value lies four doubles below 1, while its
// partner lies two above.
extern double g_dBiasStdFuncOneMinusEps;  // 1 - 2^-51
// A comparison with the NaN constant by == is false even for a NaN. Test with x != x, as the
// function wrappers in intreel_ops.h do, or with std::isnan.
extern double g_dBiasPosInf, g_dBiasNegInf, g_dBiasNaN;
// Plain doubles, so an irrational constant is held as a nearby point and not as an enclosure.
// Bounds built from one of these have to be moved outward before they contain the true number.
extern double dBiasPi, dBiasTwoPi, dBiasPiHalf, dBiasPiQuarter, dBiasE, dBiasSqrt2, dBiasInvSqrt2, dBiasLn10;
// These are ordinary variables filled at run time and not compile-time constants. A static
// initialiser in another source file may read them before they have been measured.
extern double g_ldBiasEpsilon, g_ldBiasEta, g_ldBiasStdFuncOnePlusEps, g_ldBiasStdFuncOneMinusEps;
extern double g_ldBiasPosInf, g_ldBiasNegInf, g_ldBiasNaN;
extern double ldBiasPi, ldBiasTwoPi, ldBiasPiHalf, ldBiasPiQuarter, ldBiasE, ldBiasSqrt2, ldBiasInvSqrt2, ldBiasLn10;

void dBiasInit();
void dBiasFuncInit();
void ldBiasInit();
// The two halves are initialised separately: a program that uses elementary functions of both
// records needs this call as well as dBiasFuncInit.
void ldBiasFuncInit();
// The library's report of a broken internal invariant: the message on the error
// stream, then the process ends. No argument a caller can pass reaches it.
[[noreturn]] void _dBiasError(const char* msg);
// Because of [[noreturn]] the compiler may drop whatever follows a call, so a definition that did
// return would be undefined behaviour.
[[noreturn]] void _ldBiasError(const char* msg);

// ---- real interval arithmetic, sets and predicates; one-step outward moves ----
// Products treat 0 * inf as 0. The array forms accept a destination that is also
// an operand array.
double dBiasPredR(const double* x);
// Scalars are passed by address here, so a literal has to be stored in a double first. One step
// down from 1.0 is 1 - 2^-53, and one step down from 0 is -2^-1074.
double ldBiasPredR(const double* x);
// One step up from 1.0 is 1 + 2^-52, twice as long as the step down, because the spacing of
// doubles changes at a power of two.
double dBiasSuccR(const double* x);
double ldBiasSuccR(const double* x);
// An outward move treats the two bounds in opposite directions: [1, 2] becomes [1 - 2^-53, 2 +
// 2^-51]. The result contains the operand strictly, even when that is a single point.
void dBiasSuccI(t_dbiasinterval* r, const t_dbiasinterval* x);
void ldBiasSuccI(t_ldbiasinterval* r, const t_ldbiasinterval* x);
// Unlike dBiasSuccI, this one has an int result, so a caller that ignores it loses information
// about the outcome. The array form dBiasPredVI has one as well.
int dBiasPredI(t_dbiasinterval* r, const t_dbiasinterval* x);
int ldBiasPredI(t_ldbiasinterval* r, const t_ldbiasinterval* x);
// Two points give an interval because their sum need not be a double: 1 and 2^-60 have the true
// sum between 1 and 1 + 2^-52, and outward rounding keeps it inside.
void dBiasAddRR(t_dbiasinterval* r, const double* x, const double* y);
void ldBiasAddRR(t_ldbiasinterval* r, const double* x, const double* y);
void dBiasAddRI(t_dbiasinterval* r, const double* x, const t_dbiasinterval* y);
void ldBiasAddRI(t_ldbiasinterval* r, const double* x, const t_ldbiasinterval* y);
void dBiasAddII(t_dbiasinterval* r, const t_dbiasinterval* x, const t_dbiasinterval* y);
void ldBiasAddII(t_ldbiasinterval* r, const t_ldbiasinterval* x, const t_ldbiasinterval* y);
void dBiasSubRR(t_dbiasinterval* r, const double* x, const double* y);
void ldBiasSubRR(t_ldbiasinterval* r, const double* x, const double* y);
// The operand order counts: here the point is the minuend, so 5 and [1, 2] give [3, 4]. dBiasSubIR
// subtracts the point instead, and [1, 2] with 5 gives [-4, -3].
void dBiasSubRI(t_dbiasinterval* r, const double* x, const t_dbiasinterval* y);
void ldBiasSubRI(t_ldbiasinterval* r, const double* x, const t_ldbiasinterval* y);
void dBiasSubIR(t_dbiasinterval* r, const t_dbiasinterval* x, const double* y);
void ldBiasSubIR(t_ldbiasinterval* r, const t_ldbiasinterval* x, const double* y);
// The lower bound is x.inf - y.sup and the upper one x.sup - y.inf, so subtracting an interval
// from itself does not give zero: [1, 2] - [1, 2] is [-1, 1]. Algebraic cancellation such as (a -
// b) + b = a therefore does not carry over.
void dBiasSubII(t_dbiasinterval* r, const t_dbiasinterval* x, const t_dbiasinterval* y);
void ldBiasSubII(t_ldbiasinterval* r, const t_ldbiasinterval* x, const t_ldbiasinterval* y);
void dBiasMulRR(t_dbiasinterval* r, const double* x, const double* y);
void ldBiasMulRR(t_ldbiasinterval* r, const double* x, const double* y);
void dBiasMulRI(t_dbiasinterval* r, const double* x, const t_dbiasinterval* y);
void ldBiasMulRI(t_ldbiasinterval* r, const double* x, const t_ldbiasinterval* y);
// The result spans the smallest and largest product of bounds: [-1, 2] * [-3, 4] has the products
// 3, -4, -6 and 8, giving [-6, 8]. The factors count as independent even if they are the same
// interval, so [-2, 3] times itself is [-6, 9] and not [0, 9].
void dBiasMulII(t_dbiasinterval* r, const t_dbiasinterval* x, const t_dbiasinterval* y);
void ldBiasMulII(t_ldbiasinterval* r, const t_ldbiasinterval* x, const t_ldbiasinterval* y);
// Even two point operands usually need two bounds: 1 and 3 give an interval around 1/3, which no
// double equals.
void dBiasDivRR(t_dbiasinterval* r, const double* x, const double* y);
void ldBiasDivRR(t_ldbiasinterval* r, const double* x, const double* y);
void dBiasDivRI(t_dbiasinterval* r, const double* x, const t_dbiasinterval* y);
void ldBiasDivRI(t_ldbiasinterval* r, const double* x, const t_ldbiasinterval* y);
void dBiasDivIR(t_dbiasinterval* r, const t_dbiasinterval* x, const double* y);
void ldBiasDivIR(t_ldbiasinterval* r, const t_ldbiasinterval* x, const double* y);
// The numerator comes first: [1, 2] / [4, 8] is [0.125, 0.5]. A divisor that contains zero has no
// bounded quotient in general, so callers must be ready for bounds that are not finite; number_p
// in intreel_ops.h tests for that.
void dBiasDivII(t_dbiasinterval* r, const t_dbiasinterval* x, const t_dbiasinterval* y);
void ldBiasDivII(t_ldbiasinterval* r, const t_ldbiasinterval* x, const t_ldbiasinterval* y);
void dBiasMacRR(t_dbiasinterval* r, const double* x, const double* y);
void ldBiasMacRR(t_ldbiasinterval* r, const double* x, const double* y);
void dBiasMacRI(t_dbiasinterval* r, const double* x, const t_dbiasinterval* y);
void ldBiasMacRI(t_ldbiasinterval* r, const double* x, const t_ldbiasinterval* y);
// The Mac routines read r as well as write it: the result is r + x * y. r must therefore hold a
// valid interval before the call, such as [0, 0] at the start of a sum. With r = [0, 1], x = [-1,
// 2] and y = [3, 3] the product is [-3, 6] and r becomes [-3, 7].
void dBiasMacII(t_dbiasinterval* r, const t_dbiasinterval* x, const t_dbiasinterval* y);
void ldBiasMacII(t_ldbiasinterval* r, const t_ldbiasinterval* x, const t_ldbiasinterval* y);
void dBiasNeg(t_dbiasinterval* r, const t_dbiasinterval* x);
void ldBiasNeg(t_ldbiasinterval* r, const t_ldbiasinterval* x);
// The midpoint is itself a double and need not be the exact centre: between 1 and 1 + 2^-52 there
// is no other double. The conversions in typed_assign.h go through it to make points of intervals,
// which discards the width.
double dBiasMid(const t_dbiasinterval* x);
double ldBiasMid(const t_ldbiasinterval* x);
double dBiasDiam(const t_dbiasinterval* x);
double ldBiasDiam(const t_ldbiasinterval* x);
// Two destinations precede the operand here. For [1, 4] the centre is 2.5 and the radius 1.5.
void dBiasMidRad(double* mid, double* rad, const t_dbiasinterval* x);
void ldBiasMidRad(double* mid, double* rad, const t_ldbiasinterval* x);
// Returns one double for the whole interval. The interval of absolute values, which zlk_abs in
// intreel_ops.h needs, comes from dBiasIAbs.
double dBiasAbs(const t_dbiasinterval* x);
double ldBiasAbs(const t_ldbiasinterval* x);
double dBiasDistRI(const double* x, const t_dbiasinterval* y);
double ldBiasDistRI(const double* x, const t_ldbiasinterval* y);
double dBiasDistII(const t_dbiasinterval* x, const t_dbiasinterval* y);
double ldBiasDistII(const t_ldbiasinterval* x, const t_ldbiasinterval* y);
// [1, 3] and [2, 4] meet in [2, 3], but [1, 2] and [3, 4] have no common point, and then no
// interval r can represent the result. Check the int result before using r.
int dBiasIntersection(t_dbiasinterval* r, const t_dbiasinterval* x, const t_dbiasinterval* y);
int ldBiasIntersection(t_ldbiasinterval* r, const t_ldbiasinterval* x, const t_ldbiasinterval* y);
void dBiasHullR(t_dbiasinterval* r, const double* x);
void ldBiasHullR(t_ldbiasinterval* r, const double* x);
// A hull does not depend on the order of its points: 3 and 1 give [1, 3]. The two-double assign in
// typed_assign.h differs, since it stores its arguments unsorted.
void dBiasHullRR(t_dbiasinterval* r, const double* x, const double* y);
void ldBiasHullRR(t_ldbiasinterval* r, const double* x, const double* y);
void dBiasHullRI(t_dbiasinterval* r, const double* x, const t_dbiasinterval* y);
void ldBiasHullRI(t_ldbiasinterval* r, const double* x, const t_ldbiasinterval* y);
// The hull fills gaps: [1, 2] and [5, 6] give [1, 6], which also contains 3 although neither
// operand does.
void dBiasHullII(t_dbiasinterval* r, const t_dbiasinterval* x, const t_dbiasinterval* y);
void ldBiasHullII(t_ldbiasinterval* r, const t_ldbiasinterval* x, const t_ldbiasinterval* y);
int dBiasInR(const double* x, const t_dbiasinterval* y);
int ldBiasInR(const double* x, const t_ldbiasinterval* y);
// The inner interval comes first and the outer one second: [2, 3] lies in [1, 4], but not the
// other way round. Both have the same type, so the compiler does not notice a swap.
int dBiasInI(const t_dbiasinterval* x, const t_dbiasinterval* y);
int ldBiasInI(const t_ldbiasinterval* x, const t_ldbiasinterval* y);
// Stricter than dBiasInR, as the bounds do not belong to the interior: 2 lies in [1, 2] but not in
// its interior. A point interval has no interior points.
int dBiasInInteriorR(const double* x, const t_dbiasinterval* y);
int ldBiasInInteriorR(const double* x, const t_ldbiasinterval* y);
int dBiasInInteriorI(const t_dbiasinterval* x, const t_dbiasinterval* y);
int ldBiasInInteriorI(const t_ldbiasinterval* x, const t_ldbiasinterval* y);
// Compares the records and not the unknown numbers they enclose: two results of [1, 2] are equal
// as intervals although the true values behind them may differ.
int dBiasIsEqual(const t_dbiasinterval* x, const t_dbiasinterval* y);
int ldBiasIsEqual(const t_ldbiasinterval* x, const t_ldbiasinterval* y);
// In the array forms n counts elements and not bytes, and the caller supplies arrays of at least
// that length.
void dBiasPredVR(double* r, const double* p, int n);
void ldBiasPredVR(double* r, const double* p, int n);
void dBiasSuccVR(double* r, const double* p, int n);
void ldBiasSuccVR(double* r, const double* p, int n);
void dBiasSuccVI(t_dbiasinterval* r, const t_dbiasinterval* x, int n);
void ldBiasSuccVI(t_ldbiasinterval* r, const t_ldbiasinterval* x, int n);
void dBiasAddVRVR(t_dbiasinterval* r, const double* p, const double* q, int n);
void ldBiasAddVRVR(t_ldbiasinterval* r, const double* p, const double* q, int n);
void dBiasAddVRVI(t_dbiasinterval* r, const double* p, const t_dbiasinterval* y, int n);
void ldBiasAddVRVI(t_ldbiasinterval* r, const double* p, const t_ldbiasinterval* y, int n);
void dBiasAddVIVI(t_dbiasinterval* r, const t_dbiasinterval* x, const t_dbiasinterval* y, int n);
void ldBiasAddVIVI(t_ldbiasinterval* r, const t_ldbiasinterval* x, const t_ldbiasinterval* y, int n);
void dBiasSubVRVR(t_dbiasinterval* r, const double* p, const double* q, int n);
void ldBiasSubVRVR(t_ldbiasinterval* r, const double* p, const double* q, int n);
void dBiasSubVRVI(t_dbiasinterval* r, const double* p, const t_dbiasinterval* y, int n);
void ldBiasSubVRVI(t_ldbiasinterval* r, const double* p, const t_ldbiasinterval* y, int n);
void dBiasSubVIVR(t_dbiasinterval* r, const t_dbiasinterval* x, const double* q, int n);
void ldBiasSubVIVR(t_ldbiasinterval* r, const t_ldbiasinterval* x, const double* q, int n);
void dBiasSubVIVI(t_dbiasinterval* r, const t_dbiasinterval* x, const t_dbiasinterval* y, int n);
void ldBiasSubVIVI(t_ldbiasinterval* r, const t_ldbiasinterval* x, const t_ldbiasinterval* y, int n);
void dBiasAddVIVIadrui(t_dbiasinterval* r, const t_dbiasinterval* x, int n, const uint32_t* k);
void ldBiasAddVIVIadrui(t_ldbiasinterval* r, const t_ldbiasinterval* x, int n, const uint32_t* k);
// k holds 16-bit entries here, so values above 65535 do not fit; those need the uint32_t form,
// dBiasAddVIVIadrui.
void dBiasAddVIVIadrusi(t_dbiasinterval* r, const t_dbiasinterval* x, int n, const uint16_t* k);
void ldBiasAddVIVIadrusi(t_ldbiasinterval* r, const t_ldbiasinterval* x, int n, const uint16_t* k);
// p points to a single double and v to n of them, yet both have the same type. Exchanging them
// compiles and makes the routine read past the single value.
void dBiasMulRVR(t_dbiasinterval* r, const double* p, const double* v, int n);
void ldBiasMulRVR(t_ldbiasinterval* r, const double* p, const double* v, int n);
void dBiasMulIVR(t_dbiasinterval* r, const t_dbiasinterval* x, const double* v, int n);
void ldBiasMulIVR(t_ldbiasinterval* r, const t_ldbiasinterval* x, const double* v, int n);
void dBiasMulRVI(t_dbiasinterval* r, const double* p, const t_dbiasinterval* y, int n);
void ldBiasMulRVI(t_ldbiasinterval* r, const double* p, const t_ldbiasinterval* y, int n);
void dBiasMulIVI(t_dbiasinterval* r, const t_dbiasinterval* x, const t_dbiasinterval* y, int n);
void ldBiasMulIVI(t_ldbiasinterval* r, const t_ldbiasinterval* x, const t_ldbiasinterval* y, int n);
// x is one interval and y an array of n, a difference their types do not show. As with dBiasMacII
// the destination is also an input, so it has to be filled before the call.
void dBiasMacIVI(t_dbiasinterval* r, const t_dbiasinterval* x, const t_dbiasinterval* y, int n);
void ldBiasMacIVI(t_ldbiasinterval* r, const t_ldbiasinterval* x, const t_ldbiasinterval* y, int n);
void dBiasMacIVIadrui(t_dbiasinterval* r, const t_dbiasinterval* x, const t_dbiasinterval* y, int n, const uint32_t* k);
void ldBiasMacIVIadrui(t_ldbiasinterval* r, const t_ldbiasinterval* x, const t_ldbiasinterval* y, int n, const uint32_t* k);
void dBiasMacIVIadrusi(t_dbiasinterval* r, const t_dbiasinterval* x, const t_dbiasinterval* y, int n, const uint16_t* k);
void ldBiasMacIVIadrusi(t_ldbiasinterval* r, const t_ldbiasinterval* x, const t_ldbiasinterval* y, int n, const uint16_t* k);
// The array comes first here: v holds the n numerators and p the one divisor, the reverse of the
// argument order in dBiasMulRVR.
void dBiasDivVRR(t_dbiasinterval* r, const double* v, const double* p, int n);
void ldBiasDivVRR(t_ldbiasinterval* r, const double* v, const double* p, int n);
void dBiasDivVIR(t_dbiasinterval* r, const t_dbiasinterval* x, const double* p, int n);
void ldBiasDivVIR(t_ldbiasinterval* r, const t_ldbiasinterval* x, const double* p, int n);
void dBiasDivVRI(t_dbiasinterval* r, const double* v, const t_dbiasinterval* y, int n);
void ldBiasDivVRI(t_ldbiasinterval* r, const double* v, const t_ldbiasinterval* y, int n);
void dBiasDivVII(t_dbiasinterval* r, const t_dbiasinterval* x, const t_dbiasinterval* y, int n);
void ldBiasDivVII(t_ldbiasinterval* r, const t_ldbiasinterval* x, const t_ldbiasinterval* y, int n);
void dBiasMacVRVR(t_dbiasinterval* r, const double* p, const double* q, int n);
void ldBiasMacVRVR(t_ldbiasinterval* r, const double* p, const double* q, int n);
void dBiasMacVRVI(t_dbiasinterval* r, const double* p, const t_dbiasinterval* y, int n);
void ldBiasMacVRVI(t_ldbiasinterval* r, const double* p, const t_ldbiasinterval* y, int n);
void dBiasMacVIVI(t_dbiasinterval* r, const t_dbiasinterval* x, const t_dbiasinterval* y, int n);
void ldBiasMacVIVI(t_ldbiasinterval* r, const t_ldbiasinterval* x, const t_ldbiasinterval* y, int n);
// Together with dBiasSupV this separates n records into two plain arrays. The bounds are doubles
// already, so nothing is rounded.
void dBiasInfV(double* r, const t_dbiasinterval* x, int n);
void ldBiasInfV(double* r, const t_ldbiasinterval* x, int n);
void dBiasSupV(double* r, const t_dbiasinterval* x, int n);
void ldBiasSupV(double* r, const t_ldbiasinterval* x, int n);
void dBiasNegV(t_dbiasinterval* r, const t_dbiasinterval* x, int n);
void ldBiasNegV(t_ldbiasinterval* r, const t_ldbiasinterval* x, int n);
void dBiasMidV(double* r, const t_dbiasinterval* x, int n);
void ldBiasMidV(double* r, const t_ldbiasinterval* x, int n);
void dBiasMidRadV(double* r, double* rad, const t_dbiasinterval* x, int n);
void ldBiasMidRadV(double* r, double* rad, const t_ldbiasinterval* x, int n);
void dBiasDiamV(double* r, const t_dbiasinterval* x, int n);
void ldBiasDiamV(double* r, const t_ldbiasinterval* x, int n);
void dBiasAbsV(double* r, const t_dbiasinterval* x, int n);
void ldBiasAbsV(double* r, const t_ldbiasinterval* x, int n);
void dBiasHullVR(t_dbiasinterval* r, const double* p, int n);
void ldBiasHullVR(t_ldbiasinterval* r, const double* p, int n);
void dBiasHullVRVR(t_dbiasinterval* r, const double* p, const double* q, int n);
void ldBiasHullVRVR(t_ldbiasinterval* r, const double* p, const double* q, int n);
void dBiasHullVRVI(t_dbiasinterval* r, const double* p, const t_dbiasinterval* y, int n);
void ldBiasHullVRVI(t_ldbiasinterval* r, const double* p, const t_ldbiasinterval* y, int n);
void dBiasHullVIVI(t_dbiasinterval* r, const t_dbiasinterval* x, const t_dbiasinterval* y, int n);
void ldBiasHullVIVI(t_ldbiasinterval* r, const t_ldbiasinterval* x, const t_ldbiasinterval* y, int n);
// [0, 0] is the neutral start for the Mac routines, which add to what r already holds.
void dBiasSetToZeroV(t_dbiasinterval* r, int n);
void ldBiasSetToZeroV(t_ldbiasinterval* r, int n);
void dBiasSetToZeroVs(t_dbiasinterval* r, int n, int s);
void ldBiasSetToZeroVs(t_ldbiasinterval* r, int n, int s);
int dBiasPredVI(t_dbiasinterval* r, const t_dbiasinterval* x, int n);
int ldBiasPredVI(t_ldbiasinterval* r, const t_ldbiasinterval* x, int n);
int dBiasIntersectionV(t_dbiasinterval* r, const t_dbiasinterval* x, const t_dbiasinterval* y, int n);
int ldBiasIntersectionV(t_ldbiasinterval* r, const t_ldbiasinterval* x, const t_ldbiasinterval* y, int n);
int dBiasInVR(const double* p, const t_dbiasinterval* y, int n);
int ldBiasInVR(const double* p, const t_ldbiasinterval* y, int n);
int dBiasInVI(const t_dbiasinterval* x, const t_dbiasinterval* y, int n);
int ldBiasInVI(const t_ldbiasinterval* x, const t_ldbiasinterval* y, int n);
int dBiasInInteriorVR(const double* p, const t_dbiasinterval* y, int n);
int ldBiasInInteriorVR(const double* p, const t_ldbiasinterval* y, int n);
int dBiasInInteriorVI(const t_dbiasinterval* x, const t_dbiasinterval* y, int n);
int ldBiasInInteriorVI(const t_ldbiasinterval* x, const t_ldbiasinterval* y, int n);
int dBiasIsEqualV(const t_dbiasinterval* x, const t_dbiasinterval* y, int n);
int ldBiasIsEqualV(const t_ldbiasinterval* x, const t_ldbiasinterval* y, int n);
// quad to double records (exact here, each bound moved outward if it were not)
void ldBiasI2I(t_dbiasinterval* r, const t_ldbiasinterval* x);
// The conversion has a direction for each bound because rounding to nearest could lift a lower
// bound above values the interval contains.
void ldBiasVI2VI(t_dbiasinterval* r, const t_ldbiasinterval* x, int n);

// ---- real interval elementary functions ----
// Outside a function's domain the result is [NaN, NaN]; poles give the whole line.
void dBiasSin(t_dbiasinterval* r, const t_dbiasinterval* x);
// The values at the two ends do not bound the image when a turning point lies between them: over
// [0, 3] the sine reaches 1 near 1.571, so the image is [0, 1], while the ends alone suggest [0,
// 0.141].
void ldBiasSin(t_ldbiasinterval* r, const t_ldbiasinterval* x);
// The same care applies to the cosine: over [-1, 1] both ends give about 0.540, yet the maximum 1
// is taken at 0, so the image is about [0.540, 1].
void dBiasCos(t_dbiasinterval* r, const t_dbiasinterval* x);
void ldBiasCos(t_ldbiasinterval* r, const t_ldbiasinterval* x);
// [1, 2] contains the pole near 1.571 and so gives the whole line, which is a valid enclosure
// without information. number_p in intreel_ops.h is false for it.
void dBiasTan(t_dbiasinterval* r, const t_dbiasinterval* x);
void ldBiasTan(t_ldbiasinterval* r, const t_ldbiasinterval* x);
// The cotangent has its poles at the multiples of pi, zero included, so even a narrow interval
// around 0 gives the whole line.
void dBiasCot(t_dbiasinterval* r, const t_dbiasinterval* x);
void ldBiasCot(t_ldbiasinterval* r, const t_ldbiasinterval* x);
// Real arguments must lie in [-1, 1]. For [2, 3] the result is [NaN, NaN], which zlk_asin in
// intreel_ops.h turns into run-time error 135; code that calls this routine directly has to test
// for NaN itself.
void dBiasArcSin(t_dbiasinterval* r, const t_dbiasinterval* x);
void ldBiasArcSin(t_ldbiasinterval* r, const t_ldbiasinterval* x);
// The arc cosine falls, so the lower bound comes from the upper end of x: [0, 1] gives an
// enclosure of [0, pi/2].
void dBiasArcCos(t_dbiasinterval* r, const t_dbiasinterval* x);
void ldBiasArcCos(t_ldbiasinterval* r, const t_ldbiasinterval* x);
void dBiasArcTan(t_dbiasinterval* r, const t_dbiasinterval* x);
void ldBiasArcTan(t_ldbiasinterval* r, const t_ldbiasinterval* x);
void dBiasArcCot(t_dbiasinterval* r, const t_dbiasinterval* x);
void ldBiasArcCot(t_ldbiasinterval* r, const t_ldbiasinterval* x);
void dBiasSinh(t_dbiasinterval* r, const t_dbiasinterval* x);
void ldBiasSinh(t_ldbiasinterval* r, const t_ldbiasinterval* x);
// Even, with its minimum 1 at 0: [-1, 2] gives about [1, 3.762], where the two ends alone would
// suggest a lower bound of 1.543.
void dBiasCosh(t_dbiasinterval* r, const t_dbiasinterval* x);
void ldBiasCosh(t_ldbiasinterval* r, const t_ldbiasinterval* x);
void dBiasTanh(t_dbiasinterval* r, const t_dbiasinterval* x);
void ldBiasTanh(t_ldbiasinterval* r, const t_ldbiasinterval* x);
void dBiasCoth(t_dbiasinterval* r, const t_dbiasinterval* x);
void ldBiasCoth(t_ldbiasinterval* r, const t_ldbiasinterval* x);
void dBiasArSinh(t_dbiasinterval* r, const t_dbiasinterval* x);
void ldBiasArSinh(t_ldbiasinterval* r, const t_ldbiasinterval* x);
// Defined from 1 upward and rising there: [1, 2] gives about [0, 1.317].
void dBiasArCosh(t_dbiasinterval* r, const t_dbiasinterval* x);
void ldBiasArCosh(t_ldbiasinterval* r, const t_ldbiasinterval* x);
void dBiasArTanh(t_dbiasinterval* r, const t_dbiasinterval* x);
void ldBiasArTanh(t_ldbiasinterval* r, const t_ldbiasinterval* x);
void dBiasArCoth(t_dbiasinterval* r, const t_dbiasinterval* x);
void ldBiasArCoth(t_ldbiasinterval* r, const t_ldbiasinterval* x);
// Rises everywhere, so each end gives its own bound. exp(710) exceeds the largest double, about
// 1.8e308, so such an upper bound can only be infinite even though the operand is finite.
void dBiasExp(t_dbiasinterval* r, const t_dbiasinterval* x);
void ldBiasExp(t_ldbiasinterval* r, const t_ldbiasinterval* x);
void dBiasLog(t_dbiasinterval* r, const t_dbiasinterval* x);
void ldBiasLog(t_ldbiasinterval* r, const t_ldbiasinterval* x);
void dBiasLog10(t_dbiasinterval* r, const t_dbiasinterval* x);
void ldBiasLog10(t_ldbiasinterval* r, const t_ldbiasinterval* x);
// With zero inside, the lower bound is 0 and not the smaller end: [-3, 2] gives [0, 3]. A wholly
// negative operand has its bounds exchanged: [-3, -2] gives [2, 3].
void dBiasIAbs(t_dbiasinterval* r, const t_dbiasinterval* x);
void ldBiasIAbs(t_ldbiasinterval* r, const t_ldbiasinterval* x);
// A square uses the same number twice, which a general product cannot know: [-1, 2] has the
// squares [0, 4], while dBiasMulII of the interval with itself gives [-2, 4].
void dBiasSqr(t_dbiasinterval* r, const t_dbiasinterval* x);
void ldBiasSqr(t_ldbiasinterval* r, const t_ldbiasinterval* x);
// [4, 9] gives [2, 3]. A wholly negative operand such as [-2, -1] lies outside the domain and
// gives [NaN, NaN].
void dBiasSqrt(t_dbiasinterval* r, const t_dbiasinterval* x);
void ldBiasSqrt(t_ldbiasinterval* r, const t_ldbiasinterval* x);
void dBiasInt(t_dbiasinterval* r, const t_dbiasinterval* x);
void ldBiasInt(t_ldbiasinterval* r, const t_ldbiasinterval* x);
void dBiasRint(t_dbiasinterval* r, const t_dbiasinterval* x);
void ldBiasRint(t_ldbiasinterval* r, const t_ldbiasinterval* x);
void dBiasRoot(t_dbiasinterval* r, const t_dbiasinterval* x, int n);
void ldBiasRoot(t_ldbiasinterval* r, const t_ldbiasinterval* x, int n);
// n is a signed int, which is why zlk_pow_ui in intreel_ops.h splits larger unsigned exponents.
// For 4294967295 it takes the power 2147483647, squares it to reach 4294967294, and multiplies
// once more by the base.
void dBiasPowerN(t_dbiasinterval* r, const t_dbiasinterval* x, int n);
void ldBiasPowerN(t_ldbiasinterval* r, const t_ldbiasinterval* x, int n);
// The exponent is an interval too, so the result has to cover every pair of base and exponent: [2,
// 3] to the power [1, 2] is [2, 9].
void dBiasPowerI(t_dbiasinterval* r, const t_dbiasinterval* x, const t_dbiasinterval* y);
void ldBiasPowerI(t_ldbiasinterval* r, const t_ldbiasinterval* x, const t_ldbiasinterval* y);
// y comes before x, as in the C function atan2. zlk_arg in intreel_ops.h passes [0, 0] for y, so a
// positive x has the angle 0 and a negative one the angle pi.
void dBiasArcTan2(t_dbiasinterval* r, const t_dbiasinterval* y, const t_dbiasinterval* x);
void ldBiasArcTan2(t_ldbiasinterval* r, const t_ldbiasinterval* y, const t_ldbiasinterval* x);

// ---- complex interval primitives ----
void dCBiasAddCICI(t_dcbiasinterval* r, const t_dcbiasinterval* a, const t_dcbiasinterval* b);
void ldCBiasAddCICI(t_ldcbiasinterval* r, const t_ldcbiasinterval* a, const t_ldcbiasinterval* b);
// A real summand changes the real part alone: 2 added to [1, 1] + i[3, 3] gives [3, 3] + i[3, 3].
void dCBiasAddRCI(t_dcbiasinterval* r, const double* t, const t_dcbiasinterval* b);
void ldCBiasAddRCI(t_ldcbiasinterval* r, const double* t, const t_ldcbiasinterval* b);
void dCBiasAddCII(t_dcbiasinterval* r, const t_dcbiasinterval* a, const t_dbiasinterval* j);
void ldCBiasAddCII(t_ldcbiasinterval* r, const t_ldcbiasinterval* a, const t_ldbiasinterval* j);
void dCBiasAddICI(t_dcbiasinterval* r, const t_dbiasinterval* j, const t_dcbiasinterval* b);
void ldCBiasAddICI(t_ldcbiasinterval* r, const t_ldbiasinterval* j, const t_ldcbiasinterval* b);
void dCBiasSubCICI(t_dcbiasinterval* r, const t_dcbiasinterval* a, const t_dcbiasinterval* b);
void ldCBiasSubCICI(t_ldcbiasinterval* r, const t_ldcbiasinterval* a, const t_ldcbiasinterval* b);
void dCBiasSubCII(t_dcbiasinterval* r, const t_dcbiasinterval* a, const t_dbiasinterval* j);
void ldCBiasSubCII(t_ldcbiasinterval* r, const t_ldcbiasinterval* a, const t_ldbiasinterval* j);
// The imaginary part changes although the minuend is real, because it is subtracted from zero: [5,
// 5] minus [1, 2] + i[3, 4] is [3, 4] + i[-4, -3]. In dCBiasSubCII, where the real interval is
// subtracted, it stays as it is.
void dCBiasSubICI(t_dcbiasinterval* r, const t_dbiasinterval* j, const t_dcbiasinterval* b);
void ldCBiasSubICI(t_ldcbiasinterval* r, const t_ldbiasinterval* j, const t_ldcbiasinterval* b);
void dCBiasNeg(t_dcbiasinterval* r, const t_dcbiasinterval* a);
void ldCBiasNeg(t_ldcbiasinterval* r, const t_ldcbiasinterval* a);
// Negating the imaginary part also exchanges its bounds: i[1, 2] becomes i[-2, -1]. The real part
// is kept, and no rounding is needed.
void dCBiasConj(t_dcbiasinterval* r, const t_dcbiasinterval* a);
void ldCBiasConj(t_ldcbiasinterval* r, const t_ldcbiasinterval* a);
// Each part of the product needs both parts of both factors: [1, 2] + i[0, 1] times i[1, 1] is
// [-1, 0] + i[1, 2]. The exact set of products is in general not a rectangle, so the result may
// contain points that no pair of factors produces.
void dCBiasMulCICI(t_dcbiasinterval* r, const t_dcbiasinterval* a, const t_dcbiasinterval* b);
void ldCBiasMulCICI(t_ldcbiasinterval* r, const t_ldcbiasinterval* a, const t_ldcbiasinterval* b);
// Multiplying an interval by itself overestimates here too: for [-1, 1] + i[0, 0] the general
// product has the real part [-1, 1], although the squares fill only [0, 1].
void dCBiasSqr(t_dcbiasinterval* r, const t_dcbiasinterval* a);
void ldCBiasSqr(t_ldcbiasinterval* r, const t_ldcbiasinterval* a);
void dCBiasMulICI(t_dcbiasinterval* r, const t_dbiasinterval* j, const t_dcbiasinterval* b);
void ldCBiasMulICI(t_ldcbiasinterval* r, const t_ldbiasinterval* j, const t_ldcbiasinterval* b);
void dCBiasMulRCI(t_dcbiasinterval* r, const double* t, const t_dcbiasinterval* b);
void ldCBiasMulRCI(t_ldcbiasinterval* r, const double* t, const t_ldcbiasinterval* b);
// Both operands are real while the destination is complex, so this is not interchangeable with
// dBiasMulRI.
void dCBiasMulRI(t_dcbiasinterval* r, const double* t, const t_dbiasinterval* j);
void ldCBiasMulRI(t_ldcbiasinterval* r, const double* t, const t_ldbiasinterval* j);
// A real divisor lets the parts be divided separately: [2, 4] + i[6, 8] by [2, 2] is [1, 2] + i[3,
// 4].
void dCBiasDivCII(t_dcbiasinterval* r, const t_dcbiasinterval* a, const t_dbiasinterval* j);
void ldCBiasDivCII(t_ldcbiasinterval* r, const t_ldcbiasinterval* a, const t_ldbiasinterval* j);
void dCBiasDivCIR(t_dcbiasinterval* r, const t_dcbiasinterval* a, const double* t);
void ldCBiasDivCIR(t_ldcbiasinterval* r, const t_ldcbiasinterval* a, const double* t);
// The divisor contains 0 only if both its parts do. [-1, 1] + i[1, 2] is a valid divisor although
// its real part alone would not be.
void dCBiasDivCICI(t_dcbiasinterval* r, const t_dcbiasinterval* a, const t_dcbiasinterval* b);
void ldCBiasDivCICI(t_ldcbiasinterval* r, const t_ldcbiasinterval* a, const t_ldcbiasinterval* b);
void dCBiasDivICI(t_dcbiasinterval* r, const t_dbiasinterval* j, const t_dcbiasinterval* b);
void ldCBiasDivICI(t_ldcbiasinterval* r, const t_ldbiasinterval* j, const t_ldcbiasinterval* b);
void dCBiasDivRCI(t_dcbiasinterval* r, const double* t, const t_dcbiasinterval* b);
void ldCBiasDivRCI(t_ldcbiasinterval* r, const double* t, const t_ldcbiasinterval* b);
void dCBiasMacCII(t_dcbiasinterval* r, const t_dcbiasinterval* a, const t_dbiasinterval* j);
void ldCBiasMacCII(t_ldcbiasinterval* r, const t_ldcbiasinterval* a, const t_ldbiasinterval* j);
// r is read as the running sum, as in the real Mac routines, so both of its parts must be set
// before the first call.
void dCBiasMacCICI(t_dcbiasinterval* r, const t_dcbiasinterval* a, const t_dcbiasinterval* b);
void ldCBiasMacCICI(t_ldcbiasinterval* r, const t_ldcbiasinterval* a, const t_ldcbiasinterval* b);
void dCBiasMacII(t_dcbiasinterval* r, const t_dbiasinterval* x, const t_dbiasinterval* y);
void ldCBiasMacII(t_ldcbiasinterval* r, const t_ldbiasinterval* x, const t_ldbiasinterval* y);
void dCBiasPowerN(t_dcbiasinterval* r, const t_dcbiasinterval* a, int n);
void ldCBiasPowerN(t_ldcbiasinterval* r, const t_ldcbiasinterval* a, int n);
void dCBiasPowerI(t_dcbiasinterval* r, const t_dcbiasinterval* a, const t_dbiasinterval* y);
void ldCBiasPowerI(t_ldcbiasinterval* r, const t_ldcbiasinterval* a, const t_ldbiasinterval* y);
// Writes the centre into two separate doubles; the array form dCBiasMidVC writes complexe records
// instead.
void dCBiasMid(double* mre, double* mim, const t_dcbiasinterval* a);
void ldCBiasMid(double* mre, double* mim, const t_ldcbiasinterval* a);
void dCBiasMidVC(complexe* m, const t_dcbiasinterval* a, int n);
void ldCBiasMidVC(zquad* m, const t_ldcbiasinterval* a, int n);
void dCBiasHullVC(t_dcbiasinterval* r, const complexe* z, int n);
void ldCBiasHullVC(t_ldcbiasinterval* r, const zquad* z, int n);
// The smallest upright rectangle around two points, whichever corners they are: 1 + 4i and 3 + 2i
// give [1, 3] + i[2, 4].
void dCBiasHullZZ(t_dcbiasinterval* r, const complexe* z, const complexe* w);
void ldCBiasHullZZ(t_ldcbiasinterval* r, const zquad* z, const zquad* w);
// The modulus is real, hence the real destination: [3, 3] + i[4, 4] gives an enclosure of 5. If
// the rectangle contains 0, the smallest modulus is 0 and lies at none of the corners unless 0 is
// one.
void dCBiasIAbs(t_dbiasinterval* r, const t_dcbiasinterval* a);
void ldCBiasIAbs(t_ldbiasinterval* r, const t_ldcbiasinterval* a);
// The principal angle jumps between pi and -pi across the negative real axis, so a rectangle that
// crosses the axis has angles near both ends, however small it is.
void dCBiasArg(t_dbiasinterval* r, const t_dcbiasinterval* a);
void ldCBiasArg(t_ldbiasinterval* r, const t_ldcbiasinterval* a);
void dCBiasConjV(t_dcbiasinterval* r, const t_dcbiasinterval* a, int n);
void ldCBiasConjV(t_ldcbiasinterval* r, const t_ldcbiasinterval* a, int n);
void dCBiasAddVCIVCI(t_dcbiasinterval* r, const t_dcbiasinterval* a, const t_dcbiasinterval* b, int n);
void ldCBiasAddVCIVCI(t_ldcbiasinterval* r, const t_ldcbiasinterval* a, const t_ldcbiasinterval* b, int n);
void dCBiasAddVCIVI(t_dcbiasinterval* r, const t_dcbiasinterval* a, const t_dbiasinterval* j, int n);
void ldCBiasAddVCIVI(t_ldcbiasinterval* r, const t_ldcbiasinterval* a, const t_ldbiasinterval* j, int n);
void dCBiasAddVCIVCIadrui(t_dcbiasinterval* r, const t_dcbiasinterval* a, int n, const uint32_t* k);
void ldCBiasAddVCIVCIadrui(t_ldcbiasinterval* r, const t_ldcbiasinterval* a, int n, const uint32_t* k);
void dCBiasAddVCIVIadrui(t_dcbiasinterval* r, const t_dbiasinterval* j, int n, const uint32_t* k);
void ldCBiasAddVCIVIadrui(t_ldcbiasinterval* r, const t_ldbiasinterval* j, int n, const uint32_t* k);
void dCBiasAddVCIVCIadrusi(t_dcbiasinterval* r, const t_dcbiasinterval* a, int n, const uint16_t* k);
void ldCBiasAddVCIVCIadrusi(t_ldcbiasinterval* r, const t_ldcbiasinterval* a, int n, const uint16_t* k);
void dCBiasAddVCIVIadrusi(t_dcbiasinterval* r, const t_dbiasinterval* j, int n, const uint16_t* k);
void ldCBiasAddVCIVIadrusi(t_ldcbiasinterval* r, const t_ldbiasinterval* j, int n, const uint16_t* k);
// a is an array of n and j a single real interval, so one real factor scales the whole array.
void dCBiasMulVCII(t_dcbiasinterval* r, const t_dcbiasinterval* a, const t_dbiasinterval* j, int n);
void ldCBiasMulVCII(t_ldcbiasinterval* r, const t_ldcbiasinterval* a, const t_ldbiasinterval* j, int n);
void dCBiasMulRVCI(t_dcbiasinterval* r, const double* t, const t_dcbiasinterval* b, int n);
void ldCBiasMulRVCI(t_ldcbiasinterval* r, const double* t, const t_ldcbiasinterval* b, int n);
// The opposite arrangement to dCBiasMulVCII: j is the array, with n real factors, and b is one
// complex interval.
void dCBiasMulVICI(t_dcbiasinterval* r, const t_dbiasinterval* j, const t_dcbiasinterval* b, int n);
void ldCBiasMulVICI(t_ldcbiasinterval* r, const t_ldbiasinterval* j, const t_ldcbiasinterval* b, int n);
void dCBiasMulVCICI(t_dcbiasinterval* r, const t_dcbiasinterval* a, const t_dcbiasinterval* b, int n);
void ldCBiasMulVCICI(t_ldcbiasinterval* r, const t_ldcbiasinterval* a, const t_ldcbiasinterval* b, int n);
// The real part of a sets the modulus and the imaginary part the angle. Once the imaginary part is
// 2 pi wide or wider, every direction occurs, and both parts of the result have to reach from -exp
// to +exp of the upper real bound.
void dCBiasExp(t_dcbiasinterval* r, const t_dcbiasinterval* a);
void ldCBiasExp(t_ldcbiasinterval* r, const t_ldcbiasinterval* a);
// Complex sines are not confined to [-1, 1]: at i the value is i * sinh(1), about 1.175i. Limits
// that hold for dBiasSin must not be applied here.
void dCBiasSin(t_dcbiasinterval* r, const t_dcbiasinterval* a);
void ldCBiasSin(t_ldcbiasinterval* r, const t_ldcbiasinterval* a);
void dCBiasCos(t_dcbiasinterval* r, const t_dcbiasinterval* a);
void ldCBiasCos(t_ldcbiasinterval* r, const t_ldcbiasinterval* a);
void dCBiasSinh(t_dcbiasinterval* r, const t_dcbiasinterval* a);
void ldCBiasSinh(t_ldcbiasinterval* r, const t_ldcbiasinterval* a);
void dCBiasCosh(t_dcbiasinterval* r, const t_dcbiasinterval* a);
void ldCBiasCosh(t_ldcbiasinterval* r, const t_ldcbiasinterval* a);
void dCBiasTan(t_dcbiasinterval* r, const t_dcbiasinterval* a);
void ldCBiasTan(t_ldcbiasinterval* r, const t_ldcbiasinterval* a);
void dCBiasTanh(t_dcbiasinterval* r, const t_dcbiasinterval* a);
void ldCBiasTanh(t_ldcbiasinterval* r, const t_ldcbiasinterval* a);
// The real part is the logarithm of the modulus and the imaginary part the angle, so negative
// numbers have a value: log(-1) is i * pi, where dBiasLog is undefined. Zero still has none.
void dCBiasLog(t_dcbiasinterval* r, const t_dcbiasinterval* a);
void ldCBiasLog(t_ldcbiasinterval* r, const t_ldcbiasinterval* a);
// Both parts are scaled by 1 / ln 10, the angle included, so log10(-1) is about 1.364i and not i *
// pi.
void dCBiasLog10(t_dcbiasinterval* r, const t_dcbiasinterval* a);
void ldCBiasLog10(t_ldcbiasinterval* r, const t_ldcbiasinterval* a);
// A negative real operand has a root here: -4 gives 2i, while dBiasSqrt of [-4, -4] is [NaN, NaN].
void dCBiasSqrt(t_dcbiasinterval* r, const t_dcbiasinterval* a);
void ldCBiasSqrt(t_ldcbiasinterval* r, const t_ldcbiasinterval* a);
// Arguments beyond 1 have a value in the complex plane, so the domain limit of dBiasArcSin does
// not apply.
void dCBiasArcSin(t_dcbiasinterval* r, const t_dcbiasinterval* a);
void ldCBiasArcSin(t_ldcbiasinterval* r, const t_ldcbiasinterval* a);
void dCBiasArcCos(t_dcbiasinterval* r, const t_dcbiasinterval* a);
void ldCBiasArcCos(t_ldcbiasinterval* r, const t_ldcbiasinterval* a);
void dCBiasArcTan(t_dcbiasinterval* r, const t_dcbiasinterval* a);
void ldCBiasArcTan(t_ldcbiasinterval* r, const t_ldcbiasinterval* a);
void dCBiasArSinh(t_dcbiasinterval* r, const t_dcbiasinterval* a);
void ldCBiasArSinh(t_ldcbiasinterval* r, const t_ldcbiasinterval* a);
void dCBiasArCosh(t_dcbiasinterval* r, const t_dcbiasinterval* a);
void ldCBiasArCosh(t_ldcbiasinterval* r, const t_ldcbiasinterval* a);
void dCBiasArTanh(t_dcbiasinterval* r, const t_dcbiasinterval* a);
void ldCBiasArTanh(t_ldcbiasinterval* r, const t_ldcbiasinterval* a);
void ldCBiasI2I(t_dcbiasinterval* r, const t_ldcbiasinterval* a);
void ldCBiasVCI2VCI(t_dcbiasinterval* r, const t_ldcbiasinterval* a, int n);
// Takes the same operand as ldCBiasMidVC but writes complexe records instead of zquad ones, so no
// separate conversion of the points is needed.
void ldCBiasMidV2C(complexe* m, const t_ldcbiasinterval* a, int n);

// ---- decimal text of bounds, rounded in a direction: -1 toward minus infinity,
// +1 toward plus infinity, 0 toward zero ----
// x as digits without a point followed by "E" and the exponent: the leading
// digit and ndigit further ones (ndigit clamped to 0..42), truncated, then one
// unit of the last place added when the direction points away from zero. *decpt
// is 1 (0 for NaN and infinities, written "NAN" and "INF"), *sign -1 for x < 0.
// Zero is ndigit - 4 zeros and "E+00". The text lives in a per-thread buffer
// until the thread's next call.
char* dBiasEcvt(double x, int ndigit, int* decpt, int* sign, int dir);
// Reads a decimal number (or +INF, -INF, INF, +NAN, -NAN, NAN) rounded in the
// direction; the number ends at the end of the text, a blank or a comma. Any
// other text stores NaN, sets errno to EINVAL and returns non-zero; accepted text
// returns 0 and leaves errno alone.
int dBiasReadSR(const char* text, double* x, int dir);
// Both directed readings of the text: lower into *lo, upper into *hi.
int dBiasReadSRR(const char* text, double* lo, double* hi);
// The text of the bound x of an interval whose other bound is limit, for the
// lower bound when dir is -1 and the upper one when dir is +1, such that
// dBiasReadSR in that direction gives x back and the value of the text lies
// in the interval: at least 17 digits rounded inward, more (up to the exact
// value) when the interval is thin. Sign, digits with a point after the first,
// "E" and the exponent, at most 255 characters; null for NaN, infinities and
// zero, which every writer writes exactly. The text lives in a per-thread
// buffer until the thread's next call.
const char* dBiasBoundText(double x, int dir, double limit);
