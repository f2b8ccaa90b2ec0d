// Sums of block series, and the block-level primitives that every block
// operation shares: the element kind two kinds meet in, the in-place sum of one
// block into another whatever their compactions, and the assignment of single
// numbers into blocks.
//
// Each primitive returns false after run-time error 473 (naming itself) when an
// element kind lacks the kernel it needs; the blocks are then as they were.
#pragma once
#include "coef/hcoef.h"
#include "blocks/core/blocks.h"
#include "runtime/records/records.h"

class t_cctx;

// The element kind of a product of kinds a and b accumulated into a block of
// kind dest (0: a fresh block); -1 when a kind lacks the rule.
int Hgetmultype(int dest, int a, int b);

// dest += src. The source's arrays are taken over or left in it for the caller
// to free.
bool haddcoef_homog(Hcoef* dest, Hcoef* src);
// dest[dp + i] = a[ap + i] + b[bp + i], i < n, in dest's kind.
bool haddcoef_homog_indice(Hcoef* dest, int dp, const Hcoef* a, int ap, const Hcoef* b, int bp, int n);

// A + B, both consumed; null when nothing remains. On a missing kernel both are
// freed, *failed is set and the result is null.
Hterme* Hadd2terme(Hterme* a, Hterme* b, bool* failed = nullptr);
// The constant added to the degree-0 monomial (consumed unless keep).
Hterme* Haddtermecst(Hterme* s, coef* c, int keep, bool* failed = nullptr);
// The constant added to stored element pos through the cell of (block kind,
// constant kind), the constant left to the caller; a zero constant changes
// nothing. A pair that no kind fills is reachable from scripts (a
// machine-rational block and the double an inexact root gives under NUMRAT):
// run-time error 473 naming this routine, the block left as it was, and false.
bool Haddbloccst(Hcoef* b, int pos, const coef* c);

// One element set from a coefficient (always consumed), converted to the
// block's kind.
bool Hbloc_affectcoef(Hcoef* b, int pos, coef* c);
// n elements copied from src[sp] on, converted to dest's kind.
bool Hbloc_affect_indice(Hcoef* dest, int dp, const Hcoef* src, int sp, int n);

// The table's entry of the sum of two block series (those of a series and a
// number are in blocks.h).
coef Haddpoly(t_cctx* cctx, coef* a, int keepa, coef* b, int keepb, int par);
