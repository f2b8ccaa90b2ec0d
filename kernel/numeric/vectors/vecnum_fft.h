// Fourier transforms of numerical vectors: the spectrum of N samples taken at
// a constant step from an origin, weighted by a window, over the largest
// power-of-two prefix, normalised and in increasing frequency order, with the
// frequency of each value; and the signal back from such a spectrum. They run
// in the element kind of the numeric mode: complex doubles, complex quads
// (double precision) or MPC at the working precision.
#pragma once
#include <cstdint>
#include <mpc.h>
#include "coef/coef_numtypes.h"
#include "runtime/records/records.h"

class t_cctx;
class t_vecnum;

// fft(re, im, S, F, step, origin, turn, window): spectrum and frequencies as new
// vectors of the mode's complex and real kinds, or both null and false after
// a run-time error: 143 (lengths differ), 182 (no sample), 770 (window below
// -1). A sample count that is no power of two gives warning 20 with the count
// transformed. Window 0 is flat, p > 0 the Hanning window to the power p, -1
// the bump exp(-1/(1-t^2)), all of mean 1. A zero or infinite step or a zero
// turn is accepted: the values are then infinite or NaN.
// Given on entry, spectrum and freqs are vectors the caller lets the results
// overwrite (neither re nor im): one of the mode's kind, count and alignment
// is written in place and handed back, else a new one is made. Null on entry:
// both are new.
bool zlk_fft(t_cctx* ctx, const t_vecnum* re, const t_vecnum* im, t_vecnum*& spectrum, t_vecnum*& freqs,
             const coef& step, const coef& origin, const coef& turn, int window);
// The count of fft's results from these samples and window, 0 when fft
// refuses them.
uint64_t zlk_fft_count(const t_vecnum* re, const t_vecnum* im, int window);
// ifft(S, re, im, step, origin): the signal of a spectrum of M + 1 values, M a
// power of two, as two new real vectors of M values; false after run-time
// error 462 (fewer than 3 values) or 461 (M no power of two).
bool zlk_ifft(t_cctx* ctx, const t_vecnum* spectrum, t_vecnum*& re, t_vecnum*& im, const coef& step,
              const coef& origin);

// 0 for n = 0, else the largest power of two not above n.
uint32_t fft2_puiss2(uint32_t n);

// The n + 1 weights of a window over n samples at the given step, written into
// w (double form; the other kinds follow the same formulas). A window below
// -1 writes nothing.
void iniwin2(double origin, uint32_t n, double step, int window, int unused, double* w);

// In-place transforms of the first n elements of a complex vector's array,
// forward (sign -1) or inverse (+1), and over several dimensions.
void vecnum_fft_elts(complexe* x, uint64_t n, int sign);
void vecnum_fft_elts(zquad* x, uint64_t n, int sign);
void vecnum_fft_elts(__mpc_struct* x, uint64_t n, int sign);
void vecnum_fftn_elts(complexe* x, int ndim, const int* sizes, int sign);
void vecnum_fftn_elts(zquad* x, int ndim, const int* sizes, int sign);
void vecnum_fftn_elts(__mpc_struct* x, int ndim, const int* sizes, int sign);

// The entries fft2 and ifft2 of the three complex kinds' records.
void vecnum_fft_register_machine();
void vecnum_fft_register_fpmp();
// The handlers of fft and ifft.
void vecnum_fft_cmd_bind();
