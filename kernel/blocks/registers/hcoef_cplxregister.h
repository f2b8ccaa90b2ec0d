// Registration of the block element kernels and block products of
// blocks/cells/hcoef_cplxkernels.h and blocks/homog/hmul2bloc_kernel.h: a complex number
// kind with its real partner, the cells of a real kind with itself, and the
// mixed cells of the machine rationals with doubles. Run from the kinds' block
// registrations (blocks/registers/hcoef_register.h) as each number kind registers (the
// real partner first).
#pragma once

// Complex kind KZ and its real partner KR (pairs 3/2, 10/9, 21/20): the sums,
// assignments, conversions and products by constants of record KZ and their
// mixed cells with KR, then the block products (KZ,KZ,KZ), (KR,KZ,KZ) and
// (KR,KR,KZ). Cells of these slots that other files own (storage, compaction,
// merged sums, element kernels of blocks/core/hcoef_elemkernels.h) are stored by
// their own registrations.
template <int KZ, int KR>
void zlk_Hcoef_init_overload_cplx();

// Real kind K (2, 7, 9, 11, 13, 20, 22) with itself and the zero coefficient: range sums,
// compacted sums into dense blocks, assignments, products by constants and the
// block product (K,K,K).
template <int K>
void hcoef_cplxkernels_reelcells();

// Blocks of kind K meeting blocks and constants of kind R, their sums and
// products of kind D, a double or complex double kind (the exact kinds read as
// doubles): sums, assignments, conversion to D, products by constants (both
// blocks rebuilt in D); R < K. The block products are registered apart.
template <int K, int R, int D>
void hcoef_cplxkernels_meetcells();

// The calls above for number kind a (nothing for other kinds).
void hcoef_cplxkernels_numbercells(int a);
