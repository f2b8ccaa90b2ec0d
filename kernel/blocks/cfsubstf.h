// Functions of Fourier blocks through sampling: a block is evaluated at the
// roots of unity of its grid by an inverse FFT, a function is applied to every
// sample, and a forward FFT gives the block back over the grid. Everything
// outside the grid's box is folded into it.
#pragma once
#include <complex>
#include <vector>
#include "coef/coef_reptypes.h"
#include "runtime/coef.h"

class t_cctx;
struct fourvardeg;
struct list_varcoef;
struct couple;

// The samples of a block: its grid (every range [-N, N], N a power of two)
// and the values on the grid, row-major with the last variable fastest, the
// degree d of a variable at index d when d >= 0 and 2N + d otherwise. They
// are always complex doubles, whatever the element kind or the numeric mode.
struct t_cfsamples {
  fourvardeg* grid = nullptr;
  std::vector<std::complex<double>> v;
  std::vector<int> sizes;  // 2N per variable
};
void cf_samples_free(t_cfsamples& s);

// Samples f (kept). False after run-time error 403 or 404 (a range of f that
// is not symmetric or not a power of two, naming the variable), 425 (a range
// [0, 0] with no usable declaration to take the grid from), 473
// "cf_operfftbegin" (interval or residue elements), or 375; s is then empty.
bool cf_operfftbegin(const fourcoef& f, t_cfsamples& s);
// The block of the samples (consumed) over their grid, complex double
// elements, nothing removed.
coef cf_operfftend(t_cfsamples& s);

// f(F) for F kept; zero after a sampling error. The result keeps complex
// double elements: the caller cleans it.
coef cf_exp(t_cctx* ctx, const fourcoef& f);
coef cf_cos(t_cctx* ctx, const fourcoef& f);
coef cf_sin(t_cctx* ctx, const fourcoef& f);
coef cf_log(t_cctx* ctx, const fourcoef& f);
coef cf_log10(t_cctx* ctx, const fourcoef& f);
coef cf_tan(t_cctx* ctx, const fourcoef& f);
coef cf_tanh(t_cctx* ctx, const fourcoef& f);
coef cf_cosh(t_cctx* ctx, const fourcoef& f);
coef cf_sinh(t_cctx* ctx, const fourcoef& f);
coef cf_acos(t_cctx* ctx, const fourcoef& f);
coef cf_asin(t_cctx* ctx, const fourcoef& f);
coef cf_atan(t_cctx* ctx, const fourcoef& f);
// f raised to the real power e (released unless keep_e); a complex exponent
// is run-time error 141 and zero.
coef cf_puiss(const fourcoef& f, coef e, int keep_e);

// Renames f's variables in place by the pairs (first replaced by second);
// a variable that then occurs twice is run-time error 275 naming it.
void cf_substitution_rapide(t_cctx* ctx, fourcoef& f, const couple* pairs);

// The forward (sign -1) or inverse (sign +1) unnormalised transform of the
// array of the dimensions sizes (each a power of two), in place.
void cf_fftn(std::vector<std::complex<double>>& a, const std::vector<int>& sizes, int sign);

// The transforms belong to the FFT layer above the blocks, which registers its
// several-dimension double transforms (interleaved, row-major) and its reset
// at start-up; before that a transform is run-time error 473 "cf_fftn".
typedef void (*t_cf_fftn)(int ndim, const int* sizes, double* x);
void cf_register_fft(t_cf_fftn forward, t_cf_fftn inverse, void (*reset)());
// The FFT layer's reset, called by the reset of the Fourier declaration.
void cf_fft_reset();
