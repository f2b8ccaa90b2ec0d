// Integer combinations of fundamental frequencies: for each frequency of a
// vector the combination of lowest order within a tolerance (freqa, in
// parallel), and every combination up to an order that lies within the
// tolerance of one frequency (freqareson). The combinations of one order are
// generated in place, in increasing lexicographic order with a positive first
// non-zero coefficient; each is tried with its opposite.
#pragma once
#include <cstdint>

class t_cctx;
class t_id_elt;
class t_tableau;
class t_vecnumdbl;

// Advances k (m coefficients) to the next combination of the same order;
// 0 when the order is exhausted.
int s_freqareson_nextfreq(unsigned m, int32_t* k);

// The first combination k (m coefficients) of order 1 .. maxorder whose value
// w.k, or its opposite, lies within tol of f: 1 with k and diff = f - value,
// 0 when there is none.
int s_freqa_find(double f, unsigned m, const double* w, double tol, int maxorder, double& diff, int32_t* k);

// Resizes every vector of coefs (the array 1..m of double vectors), flags and
// diffs to one value per frequency and fills them: the coefficients of the
// combination found (all 0 when none), flag 1 or 0, the difference f - w.k.
// The frequencies run in parallel on the scheduler.
void freqa(t_cctx* ctx, const t_vecnumdbl* freqs, const t_vecnumdbl* w, double tol, int maxorder, t_tableau* coefs,
           t_vecnumdbl* flags, t_vecnumdbl* diffs);

// freqa(freqs, w, K, FL, maxorder, tol, D): K the array 1..m of the
// coefficient vectors, FL the found flags, D the differences, each of one value
// per frequency. Errors 95 (two names alike), 463 (w empty) and 790 (the
// frequencies together could try more than FREQARESON_MAXTRIES combinations)
// assign nothing.
bool freqa_is(t_cctx* ctx, const t_vecnumdbl* freqs, const t_vecnumdbl* w, double tol, int maxorder,
              t_id_elt* coefs, t_id_elt* flags, t_id_elt* diffs);

// The most combinations freqareson tries.
constexpr int64_t FREQARESON_MAXTRIES = int64_t{1} << 30;
// How many combinations of m coefficients (one of each pair of opposites) have
// an order 0 .. maxorder; once the count passes FREQARESON_MAXTRIES, a value
// above it.
double freqareson_combinations(unsigned m, int maxorder);

// Every match of f up to maxorder, in the order found: the array 1..m of the
// coefficient vectors and the vector of the differences, new objects; both
// null after error 463 (w empty) or 790 (more than FREQARESON_MAXTRIES
// combinations to try).
bool freqareson_is(t_cctx* ctx, double f, const t_vecnumdbl* w, double tol, int maxorder, t_tableau*& coefs,
                   t_vecnumdbl*& diffs);
