// Products of long rows of doubles by a real Fourier transform (FFTW), under
// the error bound of the rows themselves: the sum of cell k formed by rows of
// m products, each rounded, then the sum rounded, lies within
// m * 2^-53 * sum |x[i] y[j]| of the exact sum. The transform's error has a
// bound of its own, E = 16 log2(L) 2^-53 |x|_2 |y|_2 over the transform length
// L, the same for every cell; a cell keeps the transform's value only when E
// stays inside the rows' bound for it, which a lower bound of the cell's sum of
// magnitudes tells (the value itself, else the transform of |x| by |y|). Every
// other cell (the short cells at both ends, cells that cancel to nearly
// nothing) is summed by the rows, in their order: those cells are the rows'
// own, bit for bit, and a product never does more work than the rows would.
// Operands whose numbers are multiples of one power of two (integers, say)
// with sums below 2^52 of it and E below a quarter of it take every cell as
// the nearest multiple: the exact sum, as the rows give it when they round
// nothing.
#pragma once
#include <cstdint>

// The shortest operands (in cells) from which a product goes through the
// transform: below it, and when the rows would form fewer products than the
// transform's work, every cell is summed by the rows.
inline constexpr int64_t kDblFftMinLen = 512;

// r[k - a] += sum over i + j = k of x[i]*y[j], for a <= k <= b (0 <= a), within
// the bound above, when the transform pays. False, with r unchanged, when it
// does not: short operands, a value that is not finite, magnitudes near the
// ends of the double range, no FFTW in the build, or no memory for its arrays.
bool zlk_dbl_fftband(double* r, int64_t a, int64_t b, const double* x, int64_t nx, const double* y, int64_t ny);
// The same only where every cell comes out as the exact sum (the multiples
// of one power of two below): then r[k - a] + the exact sum, which is what
// the rows give when they round nothing. False, r unchanged, for any other
// operands and wherever zlk_dbl_fftband declines.
bool zlk_dbl_fftband_exact(double* r, int64_t a, int64_t b, const double* x, int64_t nx, const double* y,
                           int64_t ny);
// The rows form at least this many products per unit of transform work
// (L log2 L) before the transform is taken: measured where both take the same
// time on operands of equal length.
inline constexpr double kDblFftWorkRatio = 30.0;

// Exact products of rows of integers by the same transform: r[k] = the sum
// over i + j = k of x[i]*y[j], for 0 <= k < len (len at most nx + ny - 1),
// the magnitudes below 2^62. Each operand is cut into pieces of b bits (their
// signs the number's), b the widest for which E above, taken with the pieces'
// norms, stays below a quarter for every sum of piece products: each such sum
// is then the nearest integer to the transform's value, and the pieces
// recombine into the exact sums. The whole product's values at 1 and -1 and
// its derivative's at 1 are checked modulo 2^64 against the operands'. False
// (r's values then meaningless) when that takes more pieces than pay beside
// an integer product, the sums would pass 2^126, the lengths are out of
// range, a check fails, or the arrays cannot be had.
inline constexpr int64_t kDblFftIntMinLen = 256;
bool zlk_dbl_fft_intmul(__int128* r, int64_t len, const int64_t* x, int64_t nx, const int64_t* y, int64_t ny);
// The same, each sum handed over once the checks pass, ascending from degree
// 0 (zeros too): no array of the sums is made when one piece per operand
// does.
class t_dbl_fftint_sink {
 public:
  virtual void sum(int64_t k, __int128 v) = 0;

 protected:
  ~t_dbl_fftint_sink() = default;
};
bool zlk_dbl_fft_intmul(t_dbl_fftint_sink& out, int64_t len, const int64_t* x, int64_t nx, const int64_t* y,
                        int64_t ny);
// The sums as the transform leaves them, s(k) for 0 <= k < len: the
// integers nearest the values of one shift, or of two joined, or an array
// of them. Read from any thread while the call that hands it lasts.
class t_dbl_fftint_sums {
 public:
  // the integer nearest v, |v| below 2^62 and within a quarter of it:
  // rounded whatever the rounding mode
  static int64_t nearest(double v) { return (int64_t)(v + (v >= 0 ? 0.5 : -0.5)); }
  t_dbl_fftint_sums(const double* lo, const double* hi, int shift, const __int128* all)
      : lo_(lo), hi_(hi), all_(all), shift_(shift) {}
  __int128 operator()(int64_t k) const {
    if (all_) return all_[k];
    const __int128 v = nearest(lo_[k]);
    return hi_ ? v + ((__int128)nearest(hi_[k]) << shift_) : v;
  }

 private:
  const double *lo_, *hi_;
  const __int128* all_;
  int shift_;
};
class t_dbl_fftint_reader {
 public:
  virtual void read(const t_dbl_fftint_sums& s) = 0;

 protected:
  ~t_dbl_fftint_reader() = default;
};
// The same, the sums handed once as a whole, so that a caller reads them in
// ranges (over the workers) without an array of its own. workers: the
// transforms that can run side by side in the arrays made for them, and the
// checks, run over the workers the calling thread's context allows; the sums
// are the same.
bool zlk_dbl_fft_intmul(t_dbl_fftint_reader& out, int64_t len, const int64_t* x, int64_t nx, const int64_t* y,
                        int64_t ny, bool workers = false);

// Whether the build multiplies long rows of doubles by the transform.
bool zlk_dbl_fft_available();

// What the first product of nx by ny cells through the transform costs beyond
// the later ones of its length, in nanoseconds: on a length neither planned
// nor asked for, what the kernel's own transform costs more where it is the
// cheaper (the exact products then take it); else the plans of its length and
// their turns, and before the process's first plan FFTW's loading and
// planner; 0 once its length is planned (or without the transform).
int64_t zlk_dbl_fft_firstcost(int64_t nx, int64_t ny);
// The transform the exact products of a length FFTW has not planned take: by
// the rule, the kernel's own (numbers/rows/dbl_fftown.h) on the length's first
// product where it costs less than FFTW's first one, FFTW's plans once the
// length comes back; the tests take one road. The sums are the same.
enum class eFftOwn { rule, always, never };
extern eFftOwn g_zlk_dbl_fftown;

// Notes that a product of nx by ny cells asked for the transform's length,
// and says whether one asked for it before (also once too many lengths were
// noted to tell).
bool zlk_dbl_fft_askedbefore(int64_t nx, int64_t ny);

