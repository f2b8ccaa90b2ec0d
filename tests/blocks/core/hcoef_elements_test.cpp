#include <gtest/gtest.h>
#include "blocks/core/hcoef_elements.h"
#include "coef/coefvtable.h"
#include "coef/coef_testing.h"

// Element operations move whole elements of the kind's size: a complex double
// block (16-byte elements) shows an offset or size taken per double.
TEST(HcoefElements, SetCopyAndAssignWholeElements) {
  static const complexe zero{0, 0}, one{1, 0};
  t_slot_override sz(g_BHSize[BH_ZDBL], (uint64_t)sizeof(complexe));
  t_slot_override z0(g_BHZero[BH_ZDBL], (const void*)&zero);
  t_slot_override u1(gc_BHUn[BH_ZDBL], (const void*)&one);
  complexe a[4] = {{9, 9}, {9, 9}, {9, 9}, {9, 9}};
  Hcoef b{a, nullptr, 4, BH_ZDBL, eBHTypeCompact_NO};
  Hcoef_setall_1(&b);
  for (auto& x : a) EXPECT_TRUE(x.re == 1 && x.im == 0);
  complexe src[3] = {{1, 2}, {3, 4}, {5, 6}};
  Hcoef s{src, nullptr, 3, BH_ZDBL, eBHTypeCompact_NO};
  Hcoef_copydata(&b, 1, &s, 1, 2);
  const complexe want[4] = {{1, 0}, {3, 4}, {5, 6}, {1, 0}};
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(a[i].re == want[i].re && a[i].im == want[i].im) << i;
  Hcoef_affect0(&b, 3);
  Hcoef_affect1(&b, 0);
  EXPECT_TRUE(a[3].re == 0 && a[3].im == 0 && a[0].re == 1);
  EXPECT_TRUE(a[2].re == 5 && a[1].im == 4) << "neighbours untouched";
}
