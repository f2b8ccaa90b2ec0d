/*
 * Checks that qsort_index writes 1-based positions that list the keys in ascending order. Fixed
 * cases and short random ranges compare the result with one exact answer, so there the order of
 * equal keys counts. The larger shapes go through check_sorted_permutation, which accepts equal
 * keys in any order.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <numeric>
#include <random>
#include <vector>
#include "runtime/containers/zlk_qsort_index.h"

namespace {

template <class T>
std::vector<unsigned int> sorted_positions(const std::vector<T>& keys) {
  // Positions start at 1, so a slot the sort never wrote stays 0 and fails the checks.
  std::vector<unsigned int> pos(keys.size(), 0);
  EXPECT_EQ(qsort_index<T>(static_cast<int>(keys.size()), keys.data(), pos.data()), 1);
  return pos;
}

TEST(QsortIndex, SmallCases) {
  using U = std::vector<unsigned int>;
  const struct {
    U keys, want;
  } cases[] = {
      {{42}, {1}},
      {{5, 3, 5}, {2, 1, 3}},  // insertion keeps equal keys in input order
      {{9, 8, 7, 6, 5, 4, 3}, {7, 6, 5, 4, 3, 2, 1}},
      {{0xffffffffu, 0, 1}, {2, 3, 1}},
  };
  for (const auto& c : cases) EXPECT_EQ(sorted_positions(c.keys), c.want);
  // Read as signed, 65535 would be -1 and come first, giving {1, 2}.
  EXPECT_EQ(sorted_positions(std::vector<unsigned short>{65535, 0}), (U{2, 1}));
}

TEST(QsortIndex, ShortRangesAreStable) {
  std::mt19937 rng(11);
  for (int round = 0; round < 500; ++round) {
    int n = 1 + round % 7;
    std::vector<unsigned short> k(n);
    for (auto& x : k) x = rng() % 3;
    std::vector<unsigned int> want(n);
    std::iota(want.begin(), want.end(), 1u);
    std::stable_sort(want.begin(), want.end(), [&](unsigned a, unsigned b) { return k[a - 1] < k[b - 1]; });
    EXPECT_EQ(sorted_positions(k), want);
  }
}

template <class T>
void check_sorted_permutation(const std::vector<T>& keys, const std::vector<unsigned int>& pos) {
  const size_t n = keys.size();
  ASSERT_EQ(pos.size(), n);
  std::vector<char> seen(n + 1, 0);
  for (unsigned int p : pos) {
    // Stops before seen[p] is read out of bounds; n distinct values within 1..n are then a full
    // permutation.
    ASSERT_TRUE(p >= 1 && p <= n) << p;
    ASSERT_FALSE(seen[p]) << "position " << p << " twice";
    seen[p] = 1;
  }
  for (size_t i = 1; i < n; ++i) ASSERT_LE(keys[pos[i - 1] - 1], keys[pos[i] - 1]) << i;
}

template <class T>
void run_shapes(size_t n, std::mt19937& rng) {
  std::vector<T> random(n), sorted(n), reversed(n), equal(n, T(7)), few(n), organ(n);
  for (size_t i = 0; i < n; ++i) {
    random[i] = static_cast<T>(rng());
    sorted[i] = static_cast<T>(i);
    // In unsigned short with n = 65536 the first value wraps to 0, so this shape is not strictly
    // falling.
    reversed[i] = static_cast<T>(n - i);
    few[i] = static_cast<T>(rng() % 4);
    organ[i] = static_cast<T>(i < n / 2 ? i : n - i);
  }
  for (const auto* k : {&random, &sorted, &reversed, &equal, &few, &organ}) check_sorted_permutation(*k, sorted_positions(*k));
  // 65536 unsigned short values are still distinct; at 1000000 they wrap and repeat, and 1..n is
  // no longer the answer.
  if (n <= 65536 || sizeof(T) == 4) {
    std::vector<unsigned int> id(n);
    std::iota(id.begin(), id.end(), 1u);
    EXPECT_EQ(sorted_positions(sorted), id);  // distinct sorted keys come back as 1..n
  }
}

TEST(QsortIndex, PropertyOverShapes) {
  std::mt19937 rng(2024);
  for (size_t n : {2u, 8u, 9u, 50u, 1000u, 65536u, 1000000u}) {
    run_shapes<unsigned int>(n, rng);
    run_shapes<unsigned short>(n, rng);
  }
}

}  // namespace
