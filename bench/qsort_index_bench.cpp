/*
 * Times qsort_index and a std::sort of positions over identical key arrays, so their
 * items-per-second rates compare shape by shape.
 */
#include <benchmark/benchmark.h>
#include <algorithm>
#include <numeric>
#include <random>
#include <vector>
#include "runtime/containers/containers.h"

namespace {

enum Shape { kRandom, kSorted, kReversed, kFewKeys };

std::vector<unsigned int> make_keys(size_t n, int shape) {
  // The fixed seed gives both benchmarks the same keys for a given size and shape.
  std::mt19937 rng(5);
  std::vector<unsigned int> k(n);
  for (size_t i = 0; i < n; ++i) {
    switch (shape) {
      case kRandom: k[i] = rng(); break;
      case kSorted: k[i] = i; break;
      case kReversed: k[i] = n - i; break;
      // kFewKeys lands here: values 0 to 15, so 2^20 keys average 65536 copies of each.
      default: k[i] = rng() % 16; break;
    }
  }
  return k;
}

void BM_qsort_index(benchmark::State& st) {
  auto keys = make_keys(st.range(0), st.range(1));
  std::vector<unsigned int> pos(keys.size());
  for (auto _ : st) {
    qsort_index<unsigned int>(static_cast<int>(keys.size()), keys.data(), pos.data());
    benchmark::DoNotOptimize(pos.data());
  }
  st.SetItemsProcessed(st.iterations() * keys.size());
}

// Reference: std::sort of 1-based positions by key.
void BM_std_sort_positions(benchmark::State& st) {
  auto keys = make_keys(st.range(0), st.range(1));
  std::vector<unsigned int> pos(keys.size());
  for (auto _ : st) {
    // Refilled every iteration, inside the timing; otherwise later iterations would sort already
    // ordered positions.
    std::iota(pos.begin(), pos.end(), 1u);
    // Position 1 reads keys[0]; equal keys end in unspecified order.
    std::sort(pos.begin(), pos.end(), [&](unsigned a, unsigned b) { return keys[a - 1] < keys[b - 1]; });
    benchmark::DoNotOptimize(pos.data());
  }
  st.SetItemsProcessed(st.iterations() * keys.size());
}

void shapes(benchmark::internal::Benchmark* b) {
  // Argument order matters: range(0) is the size, range(1) the shape.
  for (int s : {kRandom, kSorted, kReversed, kFewKeys}) b->Args({1 << 20, s});
}

}  // namespace

BENCHMARK(BM_qsort_index)->Apply(shapes);
BENCHMARK(BM_std_sort_positions)->Apply(shapes);
