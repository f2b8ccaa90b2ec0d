// The elementary functions of vectors of doubles on the processor's vector
// units: glibc's vector library (libmvec, loaded by the first long vector) on
// the widest instructions the processor has, chosen once at run time
// (AVX-512, else AVX2 with FMA, else the C library's scalar functions one
// element at a time). Its results lie
// within ZLK_VMATH_ULPS (4) ulps of the scalar functions' (the
// library's bound); special
// values (infinities, NaN, signed zeros, huge arguments) come out as the
// scalar functions give them. The last elements of a span that fill no whole
// register go through the same vector function on a padded copy, so that an
// element's value does not depend on its position.
#pragma once
#include <cstdint>

// The bound, in ulps, of the vector kernels' results from the C library's.
constexpr int ZLK_VMATH_ULPS = 4;
// Shorter vectors keep the C library's bits, as they were always shown: their
// time is small beside a call's.
constexpr uint64_t ZLK_VMATH_MIN = 4096;

enum t_vmath_fn : int {
  VMATH_SIN,
  VMATH_COS,
  VMATH_TAN,
  VMATH_ASIN,
  VMATH_ACOS,
  VMATH_ATAN,
  VMATH_SINH,
  VMATH_COSH,
  VMATH_TANH,
  VMATH_ASINH,
  VMATH_ACOSH,
  VMATH_ATANH,
  VMATH_EXP,
  VMATH_LOG,
  VMATH_LOG10,
  VMATH_ERF,
  VMATH_ERFC,
  VMATH_COUNT
};
// The two-argument functions: pow(x, y) and atan2(x, y) (x the ordinate).
enum t_vmath_fn2 : int { VMATH_POW, VMATH_ATAN2, VMATH_COUNT2 };

// The kernels of one instruction set over a span, on the calling thread; out
// may be an input. A step of 0 repeats element 0 of that input (a constant).
struct t_vmath_kernels {
  int lanes;
  void (*f1[VMATH_COUNT])(double* out, const double* x, uint64_t n);
  void (*f2[VMATH_COUNT2])(double* out, const double* x, uint64_t xstep, const double* y, uint64_t ystep, uint64_t n);
};
// The kernels of one instruction set over the vector library's entries
// (entries[i] for t_vmath_fn i, then the t_vmath_fn2 ones), which their names'
// prefix (args 1 or 2: "_ZGVdN4v_" + "sin") finds; null, both, when the build
// has no such kernels.
const char* zlk_vmath_avx2_prefix(int args);
const t_vmath_kernels* zlk_vmath_avx2_kernels(void* const* entries);
const char* zlk_vmath_avx512_prefix(int args);
const t_vmath_kernels* zlk_vmath_avx512_kernels(void* const* entries);

// out[i] = f(x[i]) for i < n, in blocks over the workers when n is long (out
// may be x); below ZLK_VMATH_MIN elements by the C library.
void zlk_vmath_dbl(t_vmath_fn f, double* out, const double* x, uint64_t n);
// out[i] = f(x[i * xstep], y[i * ystep]), a step 0 or 1, over the workers the same way.
void zlk_vmath2_dbl(t_vmath_fn2 f, double* out, const double* x, uint64_t xstep, const double* y, uint64_t ystep,
                    uint64_t n);

// The lanes of the kernels in use: 8, 4 or 1 (the scalar functions).
int zlk_vmath_lanes();
// Limits the kernels to at most this many lanes (1: the scalar functions; 0:
// the widest the processor has) and gives the lanes now in use; the tests
// compare the paths through it.
int zlk_vmath_uselanes(int lanes);
