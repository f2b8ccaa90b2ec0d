// The product of two homogeneous block series of GMP integers and rationals
// as one dense product: the monomials packed into one integer polynomial by
// Kronecker substitution, one packed product (numbers/rows/mp_kron.h: the exact
// transform for machine words, FLINT's product or one GMP product past them;
// rationals over one common denominator per operand, each sum reduced once),
// the sums unpacked into the result's blocks. A monomial of degree n with
// exponents e_0..e_m (m = nvar - 1) goes to n*B^m + sum over i < m of
// e_i*B^(m-1-i), B the highest result degree kept plus one: the last exponent
// is the degree's rest, the degree the leading digit, so the sums of the kept
// degrees never carry and come in the result's order, degree by degree, rank
// by rank (the exponent tables rank the monomials lexicographically).
// Exact numbers have one value whatever the order of their sums: the result
// equals the product pair by pair. So do doubles of integers whose every sum
// stays exact, packed the same way into one product of doubles by the
// transform (numbers/rows/dbl_fftmul.h).
#pragma once
#include <atomic>
#include "coef/hcoef.h"

// Whether a*b over the result degrees lo..hi is worth the packed product: the
// blocks of both operands dense (not compacted) GMP integers or rationals, or
// all doubles, the packed spans not too long for the numbers they hold (a
// size rule, as the packed rows of recursive series use). Doubles go through
// the transform within the error bound of the pairs' own sums
// (numbers/rows/dbl_fftmul.h): the cells it cannot bound are summed pair by pair.
bool Hdense_pays(const Hterme* a, const Hterme* b, int lo, int hi);
// d += a*b over the result degrees lo..hi, every block of d there that a pair
// of non-empty operand blocks reaches already dense of the kind the pairs
// give (BH_INTMP or BH_RATMP; BH_DBL for doubles), or empty with that kind
// in make (by degree - lo; null: none empty), made here (by the workers on
// the transforms' road). 1 done; 0 with nothing done, no block made, when
// the common denominators would make the numbers many times longer (the
// pairs are then faster, or the transform does not take the doubles); -1
// after a run-time error (d to be dropped).
int Hdense_fmacc(Hterme* d, const Hterme* a, const Hterme* b, int lo, int hi, const int* make = nullptr);
// false: every product pair by pair (tests compare both ways).
extern bool g_zlk_hmul_dense;
// Products that took it (diagnostics for tests).
extern std::atomic<long> g_zlk_hmul_dense_count;
// The exact products of blocks in two variables or more go over the workers
// by transforms modulo word primes (blocks/homog/hntt.h), each job writing
// its own result degrees: 0 where the size rule says so on more than one
// worker, 1 wherever they can take the product (tests), -1 never.
extern int g_zlk_hmul_ntt;
// Products that took them (diagnostics for tests).
extern std::atomic<long> g_zlk_hmul_ntt_count;
