/*
 * Registers, in a number kind's record, the kernels that add two blocks stored under the same
 * sparse compaction. The record is that of the first operand; the second operand's kind and the
 * compaction choose the cell. The switch lists the allowed pairs, and each merge call fills the
 * 16-bit and the 32-bit position cell of one pair. Dense blocks get no cell here.
 */
#include "blocks/hcoef_addcompact.h"
#include "blocks/hcoef_elemkernels.h"

namespace {

// Record A's cells for a second operand of kind B, the sum of kind R, both compactions.
template <int A, int B, int R>
void merge(t_coef_vtable& r) {
  // The sum has an element type of its own because it can differ from both operands, as for a GMP
  // rational plus a Gaussian integer, which gives a complex GMP rational.
  typedef t_hcoef_elem<A> T1;
  typedef t_hcoef_elem<B> T2;
  typedef t_hcoef_elem<R> TR;
  // The index holds only the second kind and the compaction. The kind of the sum is compiled into
  // the kernel, so one ordered pair of kinds has exactly one kind of sum.
  r.Hcoef_add_compactsame[B][eBHTypeCompact_SHORTINDICE] =
      zlk_Hcoef_add_compactsame_Hcoef<T1, T2, TR, functor_eBHTypeCompact_SHORTINDICE>;
  r.Hcoef_add_compactsame[B][eBHTypeCompact_INDICE] =
      zlk_Hcoef_add_compactsame_Hcoef<T1, T2, TR, functor_eBHTypeCompact_INDICE>;
}

}  // namespace

// The caller puts the operand of the sum's kind first where one of the two has
// it, so only these pairs arrive (second kind -> kind of the sum).
void hcoef_addcompact_numbercells(int a) {
  // A reference, so the assignments in merge land in the shared record and not in a copy.
  t_coef_vtable& r = coef_kindrec(a);
  switch (a) {
    case BH_DBL:
      merge<BH_DBL, BH_DBL, BH_DBL>(r);
      merge<BH_DBL, BH_RAT, BH_DBL>(r);
      // Neither operand has the kind of the sum: a real double and a complex rational meet in the
      // complex double.
      merge<BH_DBL, BH_ZRAT, BH_ZDBL>(r);
      merge<BH_DBL, BH_RATMP, BH_DBL>(r);
      merge<BH_DBL, BH_ZRATMP, BH_ZDBL>(r);
      merge<BH_DBL, BH_INTMP, BH_DBL>(r);
      merge<BH_DBL, BH_ZINTMP, BH_ZDBL>(r);
      break;
    case BH_ZDBL:
      merge<BH_ZDBL, BH_DBL, BH_ZDBL>(r);
      merge<BH_ZDBL, BH_ZDBL, BH_ZDBL>(r);
      merge<BH_ZDBL, BH_RAT, BH_ZDBL>(r);
      merge<BH_ZDBL, BH_ZRAT, BH_ZDBL>(r);
      merge<BH_ZDBL, BH_ZRATMP, BH_ZDBL>(r);
      merge<BH_ZDBL, BH_INTMP, BH_ZDBL>(r);
      merge<BH_ZDBL, BH_ZINTMP, BH_ZDBL>(r);
      break;
    case BH_RAT:
      merge<BH_RAT, BH_DBL, BH_DBL>(r);
      merge<BH_RAT, BH_ZDBL, BH_ZDBL>(r);
      merge<BH_RAT, BH_RAT, BH_RAT>(r);
      break;
    case BH_ZRAT:
      merge<BH_ZRAT, BH_DBL, BH_ZDBL>(r);
      merge<BH_ZRAT, BH_ZDBL, BH_ZDBL>(r);
      merge<BH_ZRAT, BH_RAT, BH_ZRAT>(r);
      merge<BH_ZRAT, BH_ZRAT, BH_ZRAT>(r);
      break;
    case BH_QUAD: merge<BH_QUAD, BH_QUAD, BH_QUAD>(r); break;
    case BH_ZQUAD:
      merge<BH_ZQUAD, BH_QUAD, BH_ZQUAD>(r);
      merge<BH_ZQUAD, BH_ZQUAD, BH_ZQUAD>(r);
      break;
    case BH_INTDBL: merge<BH_INTDBL, BH_INTDBL, BH_INTDBL>(r); break;
    case BH_ZINTDBL:
      merge<BH_ZINTDBL, BH_INTDBL, BH_ZINTDBL>(r);
      merge<BH_ZINTDBL, BH_ZINTDBL, BH_ZINTDBL>(r);
      break;
    case BH_INTQUAD: merge<BH_INTQUAD, BH_INTQUAD, BH_INTQUAD>(r); break;
    case BH_ZINTQUAD:
      merge<BH_ZINTQUAD, BH_INTQUAD, BH_ZINTQUAD>(r);
      merge<BH_ZINTQUAD, BH_ZINTQUAD, BH_ZINTQUAD>(r);
      break;
    case BH_RATMP:
      merge<BH_RATMP, BH_DBL, BH_DBL>(r);
      merge<BH_RATMP, BH_RATMP, BH_RATMP>(r);
      merge<BH_RATMP, BH_INTMP, BH_RATMP>(r);
      merge<BH_RATMP, BH_ZINTMP, BH_ZRATMP>(r);
      break;
    case BH_ZRATMP:
      merge<BH_ZRATMP, BH_DBL, BH_ZDBL>(r);
      merge<BH_ZRATMP, BH_ZDBL, BH_ZDBL>(r);
      merge<BH_ZRATMP, BH_RATMP, BH_ZRATMP>(r);
      merge<BH_ZRATMP, BH_ZRATMP, BH_ZRATMP>(r);
      merge<BH_ZRATMP, BH_INTMP, BH_ZRATMP>(r);
      merge<BH_ZRATMP, BH_ZINTMP, BH_ZRATMP>(r);
      break;
    case BH_FPMP: merge<BH_FPMP, BH_FPMP, BH_FPMP>(r); break;
    case BH_ZFPMP:
      merge<BH_ZFPMP, BH_FPMP, BH_ZFPMP>(r);
      merge<BH_ZFPMP, BH_ZFPMP, BH_ZFPMP>(r);
      break;
    // A GMP integer plus a GMP rational is listed only under BH_RATMP, with the rational as first
    // operand.
    case BH_INTMP:
      merge<BH_INTMP, BH_ZRATMP, BH_ZRATMP>(r);
      merge<BH_INTMP, BH_INTMP, BH_INTMP>(r);
      break;
    case BH_ZINTMP:
      merge<BH_ZINTMP, BH_DBL, BH_ZDBL>(r);
      merge<BH_ZINTMP, BH_ZDBL, BH_ZDBL>(r);
      merge<BH_ZINTMP, BH_RATMP, BH_ZRATMP>(r);
      merge<BH_ZINTMP, BH_ZRATMP, BH_ZRATMP>(r);
      merge<BH_ZINTMP, BH_INTMP, BH_ZINTMP>(r);
      merge<BH_ZINTMP, BH_ZINTMP, BH_ZINTMP>(r);
      break;
    // A kind without a case keeps the cells its record already holds.
    default: break;
  }
}

