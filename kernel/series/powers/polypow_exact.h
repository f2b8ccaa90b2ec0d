// Untruncated integer powers of sparse polynomials whose numbers are all GMP
// integers or fractions, by the classical recurrence of the power of a series
// with a non-zero constant term.
#pragma once
#include "runtime/records/records.h"

class t_cctx;

// x^n (n >= 2) into *out, in normal form and sparse, when x is a sparse
// polynomial of at most 32 terms with a non-zero constant term, no
// negative degree, and numbers that are GMP integers or fractions only; false,
// with nothing done, for other operands (their powers take the products). par
// allows jobs: a base of one term per variable, of two variables or more,
// shares the rows of its power among the workers when their work passes the
// parallel threshold, with the same result on any count of workers.
bool zlk_polypow_exact(t_cctx* ctx, coef* out, const coef& x, unsigned n, bool par = false);

// The same for a polynomial of doubles whose terms but the constant one are
// all of degree 1 (each number of the power a multinomial times powers of the
// operand's, so the recurrence's sums never cancel); false, with nothing done,
// also when a number of the power is beyond the doubles' normal range, which
// the products then give as they can.
bool zlk_polypow_double(t_cctx* ctx, coef* out, const coef& x, unsigned n);

// Whether the thread's last power of either was computed by the recurrence
// (diagnostics for tests and benchmarks; per thread, as the workers of a
// parallel loop take powers too).
extern thread_local bool g_zlk_polypow_recurrence;
// Whether its numbers and sums were machine words (every number of the power
// within a word), not GMP integers.
extern thread_local bool g_zlk_polypow_words;
// Whether its operand of fractions was scaled variable by variable (the
// recurrence on the integers of c_0 h(s_1 x_1, ...) / D), not brought to a
// common denominator.
extern thread_local bool g_zlk_polypow_scaled;
// Whether a base of one term per variable (c_0 + sum b_v x_v^d_v) took the
// walk that makes each number from the one before it, not the recurrence's
// sums.
extern thread_local bool g_zlk_polypow_walked;
// Such bases take the recurrence's sums too when set (tests and benchmarks
// compare both).
extern thread_local bool g_zlk_polypow_general;
