// In-place radix-2 Fourier transforms of complex sequences whose lengths (and
// every dimension size) are powers of two, stored interleaved (re, im, re, ...)
// and, in several dimensions, in row-major order (the last dimension varies
// fastest). Sign -1 is the forward transform X_k = sum_j x_j e^(-2 pi i jk/n),
// sign +1 the inverse; neither is normalised, so forward then inverse gives n
// times the input. The radix-2 kernels keep no plans or tables: the twiddle
// factors come from a recurrence, two sines per stage. Built with FFTW, the
// double entries of 2^16 values and more run on its plans (made once per
// shape and kept, one plan whatever the count of workers, whose parallel
// loops go over the workers when the calling context may run in parallel:
// the same bits on every count) and agree with the radix-2 kernels to
// rounding. No size is checked: callers pass powers of two (n = 1, a size 1
// and ndim = 0 leave the data unchanged).
// Every entry touches only the caller's array and may run on any thread.
#pragma once
#include <mpfr.h>
#include <cstdint>

// 0-based entries over doubles. The quad kind has double precision, so the
// quad forms take the same arrays; they differ from the double ones only in
// the value of 2 pi (see the kernels below).
void fft_dbl(int n, double* x);
void ifft_dbl(int n, double* x);
void fft_quad(int n, double* x);
void ifft_quad(int n, double* x);
void fftn_dbl(int ndim, const int* sizes, double* x);
void ifftn_dbl(int ndim, const int* sizes, double* x);
void fftn_quad(int ndim, const int* sizes, double* x);
// The transform of the spectra of numerical vectors (sign -1 forward, +1
// inverse): fft_dbl's, but on FFTW's plans from 2^10 values, on one thread
// below 2^16, from 2^13 on plans without FFTW's buffered ones (quicker).
void fft_spectrum_dbl(int n, double* x, int sign);
// The same transform of the n values fill(to, data) writes into to, the
// result into out: fft_spectrum_dbl's bits on out holding those values. Below
// 2^13 values FFTW's in-place plans copy the values aside and transform them
// back; here they are written aside (to is then an array of its own) and
// transformed into out without the copy.
void fft_spectrum_dbl_filled(int n, double* out, int sign, void (*fill)(double* to, void* data), void* data);
template <class F>
void fft_spectrum_dbl_filled(int n, double* out, int sign, F& fill) {
  fft_spectrum_dbl_filled(n, out, sign, [](double* to, void* d) { (*static_cast<F*>(d))(to); }, &fill);
}
void ifftn_quad(int ndim, const int* sizes, double* x);

// The double kernels address data from 1: data[1] is the real part of the first
// value (callers pass the array's address minus one), and so are the sizes nn
// of the several-dimension forms. naf_four1 takes 2 pi as the decimal constant
// 6.28318530717959, which the frequency analysis was tuned with; quad_four1
// and quad_fourn take twice the quad kind's pi, dbl_fourn twice 3.141592653589793.
void naf_four1(double* data, int n, int sign);
void quad_four1(double* data, int n, int sign);
void dbl_fourn(double* data, const int* nn, int ndim, int sign);
void quad_fourn(double* data, const int* nn, int ndim, int sign);

// The multiprecision kernels over 2n MPFR reals (0-based, interleaved), at the
// precision of the calling thread's context, rounded to nearest; pi is given
// at that precision. One instance each: T = __mpfr_struct, P = __mpfr_struct*.
template <class T, class P>
void fft_tmpl(P x, int n, int sign, const T& pi);
template <class T, class P>
void fftn_tmpl(P x, const int* sizes, int ndim, int sign, const T& pi);

// The radix-2 kernels alone, as built without FFTW (0-based, twopi the value
// of 2 pi the twiddles start from), and whether the entries above use FFTW.
void fft_radix2(double* x, int n, int sign, double twopi);
void fftn_radix2(double* x, const int* sizes, int ndim, int sign, double twopi);
bool fft_on_fftw();
// How many parallel loops of the transforms and of fft_blocks have gone to the
// workers so far, and from how many values a transform runs over the workers
// when it may (0 without FFTW: never).
uint64_t fft_parallel_runs();
uint64_t fft_parallel_from();

// f(data, b, e) over [0, n): when the transforms of n values run over the
// workers (n from fft_parallel_from()) and the calling context may run in
// parallel, in as many blocks as a transform has jobs, each posted to a
// helper at once as the transform's jobs are; else in one call on the calling
// thread. For the passes over the values beside such a transform, bound by
// memory, which the grain's timed prefix would keep on the calling thread.
void fft_blocks(uint64_t n, void (*f)(void*, uint64_t, uint64_t), void* data);
template <class F>
void fft_blocks(uint64_t n, F& f) {
  fft_blocks(n, [](void* d, uint64_t b, uint64_t e) { (*static_cast<F*>(d))(b, e); }, &f);
}

// The reset of the FFT layer: nothing to do, it keeps no state between calls
// but each thread's work array of a spectrum, whose values are written anew.
void fft_reset();

// Hands the transforms to the blocks' substitutions, called by numeric_startup.
void fft_register();
