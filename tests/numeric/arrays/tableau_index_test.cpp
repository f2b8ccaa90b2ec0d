// Arrays indexed by a vector of indices: reads gather copies in the vector's
// order, assignments store in that order, and every index is checked against
// dimension 1 before anything is read or stored.
#include <cmath>
#include <limits>
#include <vector>
#include "numeric/arrays/tableau.h"
#include "numeric/arrays/tableau_testing.h"
#include "numeric/vectors/vecnum_testing.h"
#include "runtime/objects/objects.h"
#include "runtime/standin.h"
#include "series/values/values.h"

namespace {

using TableauIndex = VecnumWorld;

t_tableau* numbers(int32_t first, int32_t last, int32_t step, const std::vector<int>& v) {
  return tableau_numbers(first, last, step, v);
}
std::vector<int> ints(const t_tableau* t) { return tableau_ints(t); }

TEST_F(TableauIndex, ReadGathersCopiesInTheOrderOfTheIndices) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  t_tableau* a = numbers(1, 5, 1, {10, 20, 30, 40, 50});
  t_tableau* s = numbers(0, 8, 2, {1, 2, 3, 4, 5});  // indices 0, 2, 4, 6, 8
  const struct {
    t_tableau* t;
    std::vector<double> idx;
    std::vector<int> want;  // empty with err 0: the constant 0
    int err;
  } cases[] = {
      {a, {3, 1}, {30, 10}, 0},
      {a, {2, 2, 5}, {20, 20, 50}, 0},
      {a, {}, {}, 0},
      {a, {9}, {}, 300},
      {a, {0}, {}, 300},
      {a, {1, nan}, {}, 574},
      {s, {8, 0, 4}, {5, 1, 3}, 0},
      {s, {3}, {}, 300},  // between two steps
      {s, {10}, {}, 300},
  };
  for (const auto& c : cases) {
    t_accessor acc;
    acc.setVnumIndice(vec(c.idx));
    t_idcommon* r = nullptr;
    if (c.err) {
      EXPECT_TRUE(raises(c.err, [&] { r = c.t->Vgetandcopyvalue_accessor(&ctx, &acc, 1); })) << c.idx.size();
      EXPECT_EQ(r, nullptr);
      continue;
    }
    ASSERT_TRUE(quiet([&] { r = c.t->Vgetandcopyvalue_accessor(&ctx, &acc, 1); }));
    ASSERT_NE(r, nullptr);
    expect_gathered_copies(r, c.t, c.want);
    r->Vdelete();
  }
  EXPECT_EQ(ints(a), (std::vector<int>{10, 20, 30, 40, 50}));
  a->Vdelete();
  s->Vdelete();
}

TEST_F(TableauIndex, OnlyOneDimensionAndOneAccessorTakeAVectorOfIndices) {
  t_tableau* m = creeinit_tab2D(1, 2, 1, 2);
  t_tableau* a = numbers(1, 3, 1, {1, 2, 3});
  {
    t_accessor acc;
    acc.setVnumIndice(vec({1}));
    EXPECT_TRUE(raises(539, [&] { EXPECT_EQ(m->Vgetandcopyvalue_accessor(&ctx, &acc, 1), nullptr); }));
    EXPECT_TRUE(raises(539, [&] { EXPECT_FALSE(m->Vassign(&ctx, &acc, 1, new t_constante(nullptr, 1), true)); }));
  }
  {
    // a vector index followed by another accessor
    t_accessor acc[2];
    acc[0].setVnumIndice(vec({1}));
    acc[1].setBorne(tabnum_borne{1, 1, 1, 0});
    EXPECT_TRUE(raises(618, [&] { EXPECT_EQ(a->Vgetandcopyvalue_accessor(&ctx, acc, 2), nullptr); }));
    EXPECT_TRUE(raises(624, [&] { EXPECT_FALSE(a->Vassign(&ctx, acc, 2, new t_constante(nullptr, 1), true)); }));
  }
  EXPECT_EQ(ints(a), (std::vector<int>{1, 2, 3}));
  m->Vdelete();
  a->Vdelete();
}

TEST_F(TableauIndex, AssignmentStoresInTheOrderOfTheIndices) {
  const struct {
    std::vector<double> idx;
    std::vector<int> value;  // one number: a constant; more: an array 1..n
    std::vector<int> want;   // a afterwards
    int err;
  } cases[] = {
      {{2, 2}, {7, 8}, {10, 8, 30, 40, 50}, 0},  // the later index wins
      {{5, 1}, {7, 8}, {8, 20, 30, 40, 7}, 0},
      {{1, 3}, {9}, {9, 20, 9, 40, 50}, 0},
      {{1, 3}, {7, 8, 9}, {10, 20, 30, 40, 50}, 259},
      {{6}, {9}, {10, 20, 30, 40, 50}, 300},
  };
  for (const bool temporary : {true, false}) {
    for (const auto& c : cases) {
      t_tableau* a = numbers(1, 5, 1, {10, 20, 30, 40, 50});
      t_accessor acc;
      acc.setVnumIndice(vec(c.idx));
      t_idcommon* value = c.value.size() == 1 ? static_cast<t_idcommon*>(new t_constante(nullptr, c.value[0]))
                                              : numbers(1, (int32_t)c.value.size(), 1, c.value);
      bool ok = false;
      if (c.err)
        EXPECT_TRUE(raises(c.err, [&] { ok = a->Vassign(&ctx, &acc, 1, value, temporary); }));
      else
        EXPECT_TRUE(quiet([&] { ok = a->Vassign(&ctx, &acc, 1, value, temporary); }));
      EXPECT_EQ(ok, c.err == 0);
      EXPECT_EQ(ints(a), c.want) << temporary;
      if (!temporary) {
        // the caller's value is untouched and shares nothing with a
        if (value->getFlag() == IDF_TABLEAU) {
          EXPECT_EQ(ints(static_cast<t_tableau*>(value)), c.value);
          for (int k = 0; k < a->getSize(); ++k)
            for (int j = 0; j < static_cast<t_tableau*>(value)->getSize(); ++j)
              EXPECT_NE(a->getid(k), static_cast<t_tableau*>(value)->getid(j));
        }
        value->Vdelete();
      }
      a->Vdelete();
    }
  }
}

TEST_F(TableauIndex, AnEmptyVectorOfIndicesStoresNothingAndSaysNothing) {
  t_tableau* a = numbers(1, 2, 1, {1, 2});
  t_accessor acc;
  acc.setVnumIndice(vec({}));
  bool ok = true;
  EXPECT_TRUE(quiet([&] { ok = a->Vassign(&ctx, &acc, 1, new t_constante(nullptr, 5), true); }));
  EXPECT_FALSE(ok);
  EXPECT_EQ(ints(a), (std::vector<int>{1, 2}));
  a->Vdelete();
}

}  // namespace

namespace {

// Through a range of an array of arrays, a further accessor reads every
// selected element's part: the value one element reached is not recorded in
// the accessor, or the read would give that one value.
TEST_F(TableauIndex, ARangeOfArraysReadsThePartOfEachElement) {
  t_tableau* a = creeinit_tab(3);
  for (int32_t k = 0; k < 3; ++k) {
    t_tableau* m = creeinit_tab2D(1, 2, 1, 2);
    for (int32_t j = 0; j < 4; ++j) init_elt_tab_idc(m, new t_constante(nullptr, 10 * (k + 1) + j), j);
    init_elt_tab_idc(a, m, k);
  }
  t_accessor acc[2];
  acc[0].setBorne(tabnum_borne{2, 3, 1, 1});
  list_tabnum_borne* at12 = list_tabnum_borne_cree(tabnum_borne{2, 2, 1, 0}, nullptr);
  acc[1].setListBorne(list_tabnum_borne_cree(tabnum_borne{1, 1, 1, 0}, at12));
  ASSERT_TRUE(quiet([&] { EXPECT_TRUE(a->Vsupport_extract(&ctx, acc, 2)); }));
  EXPECT_EQ(acc[1].getidc(), nullptr);
  t_idcommon* r = nullptr;
  ASSERT_TRUE(quiet([&] { r = a->Vgetandcopyvalue_accessor(&ctx, acc, 2); }));
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(r->getFlag(), IDF_TABLEAU);
  auto* t = static_cast<t_tableau*>(r);
  EXPECT_EQ(t->Vinf(1), 1);
  EXPECT_EQ(ints(t), (std::vector<int>{21, 31}));  // element [1, 2] of a[2] and of a[3]
  r->Vdelete();
  a->Vdelete();
}

}  // namespace
