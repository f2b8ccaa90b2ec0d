// The registry of kernels by three kinds against a plain map, on random
// triples: later registrations replace earlier ones, cells never set and kinds
// out of range read as none, and emptying forgets everything.
#include "blocks/core/kindtriple_table.h"
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <tuple>

namespace {

typedef int (*t_fn)();
template <int N>
int fn() {
  return N;
}
const t_fn fns[] = {fn<1>, fn<2>, fn<3>, fn<4>};

TEST(KindTripleTable, AgreesWithAMapThroughGrowthAndEmptying) {
  t_kindtriple_table<t_fn> t;
  EXPECT_EQ(t.get(1, 2, 3), nullptr);
  std::mt19937 rng(44);
  std::uniform_int_distribution<int> kind(0, ZLK_COEF_NKIND - 1), which(0, 3);
  for (int round = 0; round < 2; ++round) {
    std::map<std::tuple<int, int, int>, t_fn> ref;
    // enough to move the table several times; a narrow range repeats triples
    for (int i = 0; i < 3000; ++i) {
      const int a = kind(rng) % (round ? 128 : 12), b = kind(rng) % 12, r = kind(rng);
      const t_fn f = fns[which(rng)];
      t.set(a, b, r, f);
      ref[{a, b, r}] = f;
    }
    for (const auto& [k, f] : ref) ASSERT_EQ(t.get(std::get<0>(k), std::get<1>(k), std::get<2>(k)), f);
    for (int i = 0; i < 3000; ++i) {
      const int a = kind(rng), b = kind(rng), r = kind(rng);
      auto it = ref.find({a, b, r});
      ASSERT_EQ(t.get(a, b, r), it == ref.end() ? nullptr : it->second) << a << " " << b << " " << r;
    }
    for (auto [a, b, r] : {std::tuple{-1, 0, 0}, {0, ZLK_COEF_NKIND, 0}, {0, 0, -5}, {300, 1, 1}})
      EXPECT_EQ(t.get(a, b, r), nullptr);
    t.clear();
    for (const auto& [k, f] : ref) ASSERT_EQ(t.get(std::get<0>(k), std::get<1>(k), std::get<2>(k)), nullptr);
  }
}

}  // namespace
