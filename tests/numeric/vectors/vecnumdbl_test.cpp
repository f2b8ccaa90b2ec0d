// The double vector's ranking: positions from 1 in increasing order of value,
// checked against a plain sort on random vectors; copies keep the elements.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <vector>
#include "numeric/vectors/vecnumdbl.h"

namespace {

TEST(VecnumDbl, RankingMatchesASort) {
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> value(-1e3, 1e3);
  for (int n : {1, 2, 7, 8, 100, 1000}) {
    t_vecnumdbl v(nullptr, n);
    for (int i = 0; i < n; ++i) v.set(i, i % 5 ? value(rng) : 0.5);  // repeated values too
    std::vector<unsigned> got(n);
    ASSERT_TRUE(v.Vqsort_index(got.data()));
    std::vector<unsigned> sorted = got;
    std::sort(sorted.begin(), sorted.end());
    std::vector<unsigned> all(n);
    std::iota(all.begin(), all.end(), 1u);
    EXPECT_EQ(sorted, all) << n;  // every position once
    for (int k = 1; k < n; ++k) EXPECT_LE(v.get(got[k - 1] - 1), v.get(got[k] - 1)) << n;
  }
}

// Shares of a zero total are not numbers: they rank first and the sort stays
// within the vector.
TEST(VecnumDbl, NotANumberRanksFirst) {
  t_vecnumdbl v(nullptr, 9);
  const double nan = std::nan("");
  const double values[] = {3, nan, 1, nan, 2, 5, nan, 4, 0};
  for (int i = 0; i < 9; ++i) v.set(i, values[i]);
  std::vector<unsigned> got(9);
  ASSERT_TRUE(v.Vqsort_index(got.data()));
  std::vector<unsigned> firsts(got.begin(), got.begin() + 3);
  std::sort(firsts.begin(), firsts.end());
  EXPECT_EQ(firsts, (std::vector<unsigned>{2, 4, 7}));
  EXPECT_EQ(std::vector<unsigned>(got.begin() + 3, got.end()), (std::vector<unsigned>{9, 3, 5, 1, 8, 6}));
}

TEST(VecnumDbl, CopyAndZero) {
  t_vecnumdbl v(nullptr, 3);
  v.set(0, 1.5);
  v.set(2, 2.5f);
  t_idcommon* c = v.Vcopy();
  v.Vset0();
  const t_vecnumdbl* copy = static_cast<const t_vecnumdbl*>(c);
  EXPECT_EQ(copy->getSize(), 3u);
  EXPECT_EQ(copy->get(0), 1.5);
  EXPECT_EQ(copy->get(2), 2.5);
  EXPECT_EQ(v.get(0), 0.0);
  c->Vdelete();
}

}  // namespace
