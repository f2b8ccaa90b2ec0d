// Untruncated products of recursive polynomials, sparse or dense, whose
// numbers are all GMP integers or fractions: the flattened product of the double path with exact
// accumulators of a fixed number of machine words.
#pragma once
#include <cstdint>
#include "runtime/records/records.h"

class t_cctx;
struct t_zlk_flatcut;
namespace zlk_flat {
class t_flatleaves;
class t_flatreader;
}

// Machine words per accumulator for a product whose operands' numbers have at
// most abits and bbits bits (magnitudes below 2^abits, 2^bbits) and in which at
// most `pairs` term pairs meet in one output term: 1, 2 or 3; 0 when more words
// would be needed (the product then takes the list kernels and GMP).
int zlk_flatexact_words(unsigned abits, unsigned bbits, uint64_t pairs);

// The same from the other bound of every sum, the sum of one operand's
// magnitudes (below 2^anorm, 2^bnorm) times the other's largest number; 0
// when a norm is unknown (given as 0) or the sums need more than 3 words.
int zlk_flatexact_normwords(unsigned abits, unsigned bbits, unsigned anorm, unsigned bnorm);

// Operands whose numbers exceed a machine word keep them as magnitudes of up
// to kFlatExactMaxLimbs words each; the machine words of a sum of such a product (any
// operand sizes up to that, the same bound as above), 0 for larger numbers.
constexpr int kFlatExactMaxLimbs = 4;
int zlk_flatexact_limbs(unsigned abits, unsigned bbits, uint64_t pairs);

// Whether two-word sums of such a product can be kept as their low word and
// a double (numbers of at most 53 bits, 2 lg(pairs) + abits + bbits <= 112):
// the double's rounding errors then stay below a quarter of 2^64.
bool zlk_flatexact_float(unsigned abits, unsigned bbits, uint64_t pairs);

// Untruncated product of a and b (same main variable) when all their numbers
// are GMP integers or fractions: dense univariate operands of integers of any
// size through one GMP product of their Kronecker packings; multivariate ones
// whose numbers over their operand's common denominator have at most
// 64 * kFlatExactMaxLimbs bits on the flattened path. *out
// receives it, in normal form and in a's form, and the answer is true; false, with nothing
// done, for other operands. par allows jobs: the degrees of the main variable
// run as jobs when the term pairs, weighted by the words of their numbers, pass
// the parallel threshold; *jobs (when given) says whether they did.
// leaves: the numbers over the variables it takes (the last ones in the
// context order, the main one not among them) become its leaves. reader: the
// leaves of the operands it reads are read as polynomials in its variables
// (which follow every variable of the tree above them in the context order).
// maxdeg: the greatest degree of the main variable made, the terms past it
// left out (a truncated product cuts them). whole: the pairs of the product
// this one is a part of (a band of a truncated one), which decide with its own
// whether it runs as jobs. cut: a truncation the product is made under: its
// pairs of blocks past a budget are left out and the terms past it never made
// (the sums kept are exact, so the product is the whole one cut).
bool zlk_polymul_flat_exact(t_cctx* ctx, coef* out, const coef& a, const coef& b, bool par,
                            bool* jobs = nullptr, const zlk_flat::t_flatleaves* leaves = nullptr,
                            const zlk_flat::t_flatreader* reader = nullptr, int64_t maxdeg = INT64_MAX,
                            uint64_t whole = 0, const t_zlk_flatcut* cut = nullptr);

// Untruncated product of sparse a and b (same main variable) whose numbers are
// GMP integers and fractions, some fractions: each operand brought to integers
// by the common denominator of its numbers, their product by the integer
// kernels, and each number of the result divided by both denominators once.
// False, with nothing done, for other operands.
bool zlk_polymul_fractions(t_cctx* ctx, coef* out, const coef& a, const coef& b, bool par);

// The word count of the last flattened exact product's sums, 0 after a
// univariate one (diagnostics for tests and benchmarks), and whether its
// operands' numbers were kept in several words.
extern int g_zlk_polymul_flatexact_words;
extern bool g_zlk_polymul_flatexact_wide;
// Whether its two-word sums were a word and a double, and whether runs of
// consecutive exponents were summed in registers.
extern bool g_zlk_polymul_flatexact_float;
extern bool g_zlk_polymul_flatexact_runs;
// Whether it left out pairs of entries past a truncation's budget.
extern bool g_zlk_polymul_flatexact_pruned;
// Whether its runs of terms were added by vectors, and whether they may be
// (tests compare both ways).
extern bool g_zlk_polymul_flatexact_vector;
extern bool g_zlk_polymul_flatvector;
