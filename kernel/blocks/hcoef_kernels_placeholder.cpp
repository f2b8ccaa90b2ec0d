/*
 * Defines a search kernel that accepts only an empty block and raises internal error 1090 on a
 * block with elements.
 */
#include "blocks/hcoef_kernels_placeholder.h"
#include "runtime/zlk_error.h"

// An empty block has nothing to search or filter.
static void empty_only(const Hcoef* b, const char* name) {
  if (b->count != 0) zlk_iceerror(1090, name);
}

template <int C, int W>
void zlk_Hcoef_cherchecoef_ang_dal_Hcoef(Hcoef* b, int, list_varval**, t_variable**, t_homogtabexp_base const*) {
  empty_only(b, "zlk_Hcoef_cherchecoef_ang_dal_Hcoef");
}

// These instances answer the extern template declarations of the header; a pair declared there and
// dropped here would fail at link time.
#define ZLK_HCOEF_KERNELS(C, W)                                                                                       \
  template void zlk_Hcoef_cherchecoef_ang_dal_Hcoef<C, W>(Hcoef*, int, list_varval**, t_variable**,                  \
                                                          t_homogtabexp_base const*);
ZLK_HCOEF_KERNELS(0, 1)
ZLK_HCOEF_KERNELS(0, 2)
ZLK_HCOEF_KERNELS(1, 1)
ZLK_HCOEF_KERNELS(1, 2)
ZLK_HCOEF_KERNELS(2, 1)
ZLK_HCOEF_KERNELS(2, 2)
