#include "blocks/cells/hcoef_addcompact.h"
#include "blocks/core/hcoef_elemkernels.h"

namespace {

// Record A's cells for a second operand of kind B, the sum of kind R, both compactions.
template <int A, int B, int R>
void merge(t_coef_vtable& r) {
  typedef t_hcoef_elem<A> T1;
  typedef t_hcoef_elem<B> T2;
  typedef t_hcoef_elem<R> TR;
  r.Hcoef_add_compactsame[B][eBHTypeCompact_SHORTINDICE] =
      zlk_Hcoef_add_compactsame_Hcoef<T1, T2, TR, functor_eBHTypeCompact_SHORTINDICE>;
  r.Hcoef_add_compactsame[B][eBHTypeCompact_INDICE] =
      zlk_Hcoef_add_compactsame_Hcoef<T1, T2, TR, functor_eBHTypeCompact_INDICE>;
}

}  // namespace

// The caller puts the operand of the sum's kind first where one of the two has
// it, so only these pairs arrive (second kind -> kind of the sum).
void hcoef_addcompact_numbercells(int a) {
  t_coef_vtable& r = coef_kindrec(a);
  // every kind with itself, a complex kind with its real kind
  if (!coefkind_numberpair(
          a, [&]<int K, int Z>() { merge<K, K, K>(r); },
          [&]<int Z, int K>() {
            merge<Z, K, Z>(r);
            merge<Z, Z, Z>(r);
          }))
    return;
  switch (a) {
    case BH_DBL:
      merge<BH_DBL, BH_RAT, BH_DBL>(r);
      merge<BH_DBL, BH_ZRAT, BH_ZDBL>(r);
      merge<BH_DBL, BH_RATMP, BH_DBL>(r);
      merge<BH_DBL, BH_ZRATMP, BH_ZDBL>(r);
      merge<BH_DBL, BH_INTMP, BH_DBL>(r);
      merge<BH_DBL, BH_ZINTMP, BH_ZDBL>(r);
      break;
    case BH_ZDBL:
      merge<BH_ZDBL, BH_RAT, BH_ZDBL>(r);
      merge<BH_ZDBL, BH_ZRAT, BH_ZDBL>(r);
      merge<BH_ZDBL, BH_ZRATMP, BH_ZDBL>(r);
      merge<BH_ZDBL, BH_INTMP, BH_ZDBL>(r);
      merge<BH_ZDBL, BH_ZINTMP, BH_ZDBL>(r);
      break;
    case BH_RAT:
      merge<BH_RAT, BH_DBL, BH_DBL>(r);
      merge<BH_RAT, BH_ZDBL, BH_ZDBL>(r);
      break;
    case BH_ZRAT:
      merge<BH_ZRAT, BH_DBL, BH_ZDBL>(r);
      merge<BH_ZRAT, BH_ZDBL, BH_ZDBL>(r);
      break;
    case BH_RATMP:
      merge<BH_RATMP, BH_DBL, BH_DBL>(r);
      merge<BH_RATMP, BH_INTMP, BH_RATMP>(r);
      merge<BH_RATMP, BH_ZINTMP, BH_ZRATMP>(r);
      break;
    case BH_ZRATMP:
      merge<BH_ZRATMP, BH_DBL, BH_ZDBL>(r);
      merge<BH_ZRATMP, BH_ZDBL, BH_ZDBL>(r);
      merge<BH_ZRATMP, BH_INTMP, BH_ZRATMP>(r);
      merge<BH_ZRATMP, BH_ZINTMP, BH_ZRATMP>(r);
      break;
    case BH_INTMP:
      merge<BH_INTMP, BH_ZRATMP, BH_ZRATMP>(r);
      break;
    case BH_ZINTMP:
      merge<BH_ZINTMP, BH_DBL, BH_ZDBL>(r);
      merge<BH_ZINTMP, BH_ZDBL, BH_ZDBL>(r);
      merge<BH_ZINTMP, BH_RATMP, BH_ZRATMP>(r);
      merge<BH_ZINTMP, BH_ZRATMP, BH_ZRATMP>(r);
      break;
    default: break;
  }
}

