// Products of univariate polynomials with GMP integer or rational coefficients
// through one big-integer product (Kronecker substitution): each operand is
// evaluated at 2^s, every number in its own s-bit slot, the two integers meet
// in one GMP product, and the balanced s-bit digits of the result are its
// coefficients. s leaves a spare bit beyond the largest sum, so the digits are
// the exact sums: the results are those of the schoolbook rows, in a time of
// the order of one product of integers of the operands' total size.
//
// With FLINT in the build, its polynomial product does the packing and the
// big-integer product, faster than one GMP product at every length where
// packing pays. Long operands of machine words go through the exact
// transform product of doubles before either once its length is planned
// (g_zlk_kron_fft). Rationals of word numerators and denominators are
// multiplied as word numerators over one denominator per operand, each sum
// reduced against the product of the two by a word gcd.
// The sums are handed to the caller one by one, so that it builds its cells
// from words in one pass.
//
// Operands are arrays of pointers to numbers, a null entry standing for zero,
// so that dense cells and the nodes of sparse runs (or sparse lists with small
// gaps) are read in place.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <gmp.h>
#include <vector>

// The product of two packed integer polynomials, read digit by digit.
class t_mpz_kron {
 public:
  // x*y; when x and y are the same array of the same length, its square.
  t_mpz_kron(const __mpz_struct* const* x, int64_t nx, const __mpz_struct* const* y, int64_t ny);
  ~t_mpz_kron();
  t_mpz_kron(const t_mpz_kron&) = delete;
  t_mpz_kron& operator=(const t_mpz_kron&) = delete;
  // Number of coefficients of the product: nx + ny - 1.
  int64_t size() const { return n_; }
  // The next coefficient (degree 0 first), as a view valid until the next
  // call or the end of the object.
  const __mpz_struct* next();

 private:
  mpz_t p_;
  size_t s_ = 0;
  int64_t n_ = 0, k_ = 0;
  bool negative_ = false, carry_ = false;
  std::vector<mp_limb_t> buf_;
  __mpz_struct view_;
};

// Whether a product of nx by ny cells is faster packed than by rows.
inline bool zlk_kron_pays(int64_t nx, int64_t ny) {
  return nx >= 6 && ny >= 6 && nx * ny >= 256;
}
// Whether nx and ny numbers spread over spans of sx and sy degrees (the
// gaps zeros) are faster packed than by the nx*ny products of rows: spans at
// most about four times the numbers, or longer ones while the products
// outnumber the spans' cells kKronSpanWork times (the packed work grows
// with the spans, the rows' with the products), the spans at most
// kKronSpanMost times the numbers, to bound the memory.
inline constexpr int64_t kKronSpanWork = 16, kKronSpanMost = 64;
inline bool zlk_kron_spans_pay(int64_t nx, int64_t sx, int64_t ny, int64_t sy) {
  if (sx <= 4 * nx + 16 && sy <= 4 * ny + 16) return true;
  return sx + sy <= kKronSpanMost * (nx + ny) && nx * ny >= kKronSpanWork * (sx + sy);
}

// What a packed product hands its caller: the sums of the degrees asked for,
// ascending, the zero ones left out; a sum that fits a signed machine word as
// that word, any other as a GMP number valid during the call. k counts from
// the lowest degree asked for.
class t_mpz_kronsink {
 public:
  virtual void word(int64_t k, int64_t v) = 0;
  virtual void big(int64_t k, const __mpz_struct* v) = 0;

 protected:
  ~t_mpz_kronsink() = default;
};
// The same for rationals, each sum in lowest terms: as a word numerator over
// a word denominator when both fit, else as a GMP rational.
class t_mpq_kronsink {
 public:
  virtual void word(int64_t k, int64_t num, uint64_t den) = 0;
  virtual void big(int64_t k, const __mpq_struct* v) = 0;

 protected:
  ~t_mpq_kronsink() = default;
};

// The sums of degree k of x*y for a <= k <= b (0 <= a) into out. Operands of
// machine words go through the exact transform product of doubles when it
// can take them (numbers/rows/dbl_fftmul.h), others through FLINT's product or
// one GMP product.
void zlk_mpz_kron_each(int64_t a, int64_t b, const __mpz_struct* const* x, int64_t nx, const __mpz_struct* const* y,
                       int64_t ny, t_mpz_kronsink& out);
// The same for rationals: each operand brought to integers over the common
// denominator of its numbers. Numbers of machine words stay words, and the
// sums over the product of the two denominators are reduced by a word gcd.
// False, with nothing handed, when the common denominators would make the
// numbers many times longer than they are (rows are then faster).
bool zlk_mpq_kron_each(int64_t a, int64_t b, const __mpq_struct* const* x, int64_t nx, const __mpq_struct* const* y,
                       int64_t ny, t_mpq_kronsink& out);

// The same over the workers: the degrees a..b (those the product has) cut
// into n ranges of consecutive degrees, the sums of range i handed to
// parts[i] (k counted from a), each part on one thread at a time. The
// ranges are shared out when the operands are numerators and denominators
// of machine words that the transform takes, and the context may run in
// parallel; otherwise every sum goes to parts[0] on the calling thread. The
// sums are those zlk_mpq_kron_each hands. Memory refused in any range
// throws std::bad_alloc on the calling thread once the workers are done.
bool zlk_mpq_kron_each(int64_t a, int64_t b, const __mpq_struct* const* x, int64_t nx, const __mpq_struct* const* y,
                       int64_t ny, t_mpq_kronsink* const* parts, int n);
// How many parts a product handing `sums` sums is worth cutting into for
// the workers the kernel may use: 1 when they would not pay (fewer sums than
// g_zlk_kron_partsleast, one worker), else one a g_zlk_kron_partsrange sums,
// 2 to 64. Tests lower both to take the workers' road on small products.
extern int64_t g_zlk_kron_partsleast, g_zlk_kron_partsrange;
int zlk_kron_parts(int64_t sums);
// Products whose sums went out in ranges for the workers (for the tests).
extern std::atomic<uint64_t> g_zlk_kron_split_count;

// Long operands of words go through the transform when its length is
// planned; otherwise, with FLINT in the build, through FLINT's product unless
// the time the transform saves pays for its first product there (its plans,
// FFTW's loading) or the length was asked for before. The rule by default;
// tests take one road.
enum class eKronFft { rule, always, never };
extern eKronFft g_zlk_kron_fft;
// Whether the rule takes FLINT's product before the transform for words of
// these lengths (and the process can have FLINT): asked once a product.
bool zlk_kron_words_flintfirst(int64_t nx, int64_t ny);
// The sums of degree k of x*y for a <= k <= b (0 <= a) of words of at most
// 62 bits into out, through FLINT's product (the transform's without FLINT).
void zlk_kron_words_byflint(int64_t a, int64_t b, const int64_t* x, int64_t nx, const int64_t* y, int64_t ny,
                            t_mpz_kronsink& out);

// r[k - a] += sum over i + j = k of x[i] * y[j], for a <= k <= b (0 <= a);
// r holds b - a + 1 live numbers (at most nx + ny - 1 - a are touched).
void zlk_mpz_kron_addmul(__mpz_struct* const* r, int64_t a, int64_t b, const __mpz_struct* const* x, int64_t nx,
                         const __mpz_struct* const* y, int64_t ny);

// The same for rationals; false, with nothing done, as zlk_mpq_kron_each.
bool zlk_mpq_kron_addmul(__mpq_struct* const* r, int64_t a, int64_t b, const __mpq_struct* const* x, int64_t nx,
                         const __mpq_struct* const* y, int64_t ny);

// Both over the cells of arrays read in place: r[k - a], x[i], y[j].
void zlk_mpz_kron_addmul(__mpz_struct* r, int64_t a, int64_t b, const __mpz_struct* x, int64_t nx,
                         const __mpz_struct* y, int64_t ny);
bool zlk_mpq_kron_addmul(__mpq_struct* r, int64_t a, int64_t b, const __mpq_struct* x, int64_t nx,
                         const __mpq_struct* y, int64_t ny);
