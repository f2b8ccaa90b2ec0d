// Functions of Fourier blocks through sampling: the operands are evaluated at
// the roots of unity of a grid by an inverse FFT, a function is applied to
// every sample, and a forward FFT gives the coefficients, of which the box's
// are kept. The grid is larger than every box, so that nothing outside the
// box folds into it: for a polynomial function it holds the exact support of
// the result; otherwise it is doubled until the coefficients of its outer half
// fall below the precision of doubles.
#pragma once
#include <complex>
#include <functional>
#include <initializer_list>
#include <vector>
#include "coef/coef_reptypes.h"
#include "runtime/records/records.h"

class t_cctx;
struct fourvardeg;
struct list_varcoef;
struct couple;

typedef std::complex<double> t_cfpoint;

// The box a function of blocks over d (of the element kinds) is given over: a
// copy of d, or of the declaration when a range of d is a single degree. False
// after run-time error 403 or 404 (a range that is not symmetric or not a
// power of two, naming the variable), 425 (no usable declaration to take the
// box from) or 473 "cf_operfftbegin" (interval or residue elements).
bool cf_operfftbegin(const fourvardeg* d, std::initializer_list<int> kinds, fourvardeg** box);

// The samples of f on the grid of sizes[j] = 2N points per variable, row-major
// with the last variable fastest, the degree d at index d mod 2N. Every degree
// of f lies strictly inside (-N, N), so no element shares an index.
void cf_fftsample(const fourcoef& f, const std::vector<int>& sizes, std::vector<t_cfpoint>& v);

// The exact degree range of a polynomial function's result, per variable of
// the box.
struct t_cfsupport {
  std::vector<int64_t> lo, hi;
};
// The values at the grid's points from the operands' samples there; false
// after a run-time error (a zero divisor...).
typedef std::function<bool(const std::vector<std::vector<t_cfpoint>>& in, std::vector<t_cfpoint>& out)> t_cfmap;

// The map of the operands (kept, over the box's variables) as a block over
// box (taken over). Coefficients below the precision are zero; real operands
// (real) give a real result unless an imaginary part stands above it. Zero
// after the map's error, after run-time error 709 naming who when the grid
// would pass 2^16 points along a variable or 2^22 in all, or 135 when a value
// is not finite.
coef cf_operfftend(const std::vector<const fourcoef*>& ops, fourvardeg* box, const t_cfsupport* exact, bool real,
                   const t_cfmap& map, const char* who);
// The most points of a grid along one variable, and in all.
constexpr int ZLK_CF_MAXPOINTS = 1 << 16;
constexpr size_t ZLK_CF_MAXGRID = size_t(1) << 22;

// f(F) for F kept; zero after a sampling error.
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
void cf_fftn(std::vector<t_cfpoint>& a, const std::vector<int>& sizes, int sign);

// The transforms belong to the FFT layer above the blocks, which registers its
// several-dimension double transforms (interleaved, row-major) and its reset
// at start-up; before that a transform is run-time error 473 "cf_fftn".
typedef void (*t_cf_fftn)(int ndim, const int* sizes, double* x);
void cf_register_fft(t_cf_fftn forward, t_cf_fftn inverse, void (*reset)());
// The FFT layer's reset, called by the reset of the Fourier declaration.
void cf_fft_reset();
