// Stand-ins for the block kernels of one compaction C (0 dense, 1 16-bit, 2
// 32-bit positions) and one exponent-table width W (1 8-bit, 2 16-bit) until
// the block layer lands. They answer for an empty block, the only block the zero
// kind holds; any other block stops as not implemented.
#pragma once
#include "coef/coefvtable.h"

template <int C, int W>
void zlk_Hcoef_cherchecoef_ang_dal_Hcoef(Hcoef*, int, list_varval**, t_variable**, t_homogtabexp_base const*);

#define ZLK_HCOEF_KERNELS_EXTERN(C, W)                                                                              \
  extern template void zlk_Hcoef_cherchecoef_ang_dal_Hcoef<C, W>(Hcoef*, int, list_varval**, t_variable**,         \
                                                                 t_homogtabexp_base const*);
ZLK_HCOEF_KERNELS_EXTERN(0, 1)
ZLK_HCOEF_KERNELS_EXTERN(0, 2)
ZLK_HCOEF_KERNELS_EXTERN(1, 1)
ZLK_HCOEF_KERNELS_EXTERN(1, 2)
ZLK_HCOEF_KERNELS_EXTERN(2, 1)
ZLK_HCOEF_KERNELS_EXTERN(2, 2)
#undef ZLK_HCOEF_KERNELS_EXTERN
