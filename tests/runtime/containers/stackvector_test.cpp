/*
 * Checks where t_stackvector keeps its elements and how many exist. inline_storage tells inline
 * from heap storage by address, and the tests use it after construction, copying and assignment,
 * on both sides of the limit of 10. Tracked counts live elements to follow the heap block's
 * release by clear and the destructor.
 */
#include <gtest/gtest.h>
#include <tuple>
#include "runtime/containers/zlk_stackvector.h"

namespace {

template <class V>
bool inline_storage(const V& v) {
  // Elements are inline when the first one lies within the bytes of the object itself.
  auto p = reinterpret_cast<const char*>(v.begin());
  auto o = reinterpret_cast<const char*>(&v);
  return p >= o && p < o + sizeof(V);
}

TEST(StackVector, StorageRule) {
  const struct {
    unsigned long long n;
    bool inl;
  } cases[] = {{0, true}, {1, true}, {10, true}, {11, false}, {100, false}};
  for (const auto& c : cases) {
    t_stackvector<int, 10> v(c.n);
    EXPECT_EQ(v.size(), c.n);
    EXPECT_EQ(inline_storage(v), c.inl) << c.n;
    EXPECT_EQ(v.end() - v.begin(), static_cast<long>(c.n));
    for (unsigned long long i = 0; i < c.n; ++i) v[i] = static_cast<int>(i * 3);
    for (unsigned long long i = 0; i < c.n; ++i) EXPECT_EQ(v[i], static_cast<int>(i * 3));
  }
}

TEST(StackVector, CopyConstruction) {
  for (unsigned long long n : {3ull, 15ull}) {
    t_stackvector<std::tuple<unsigned long long, unsigned long long>, 10> a(n);
    for (unsigned long long i = 0; i < n; ++i) a[i] = {i, i * i};
    t_stackvector<std::tuple<unsigned long long, unsigned long long>, 10> b(a);
    EXPECT_EQ(b.size(), n);
    EXPECT_EQ(inline_storage(b), n <= 10);
    // Equal pointers would mean that both vectors share one block, which a write through either
    // would change.
    EXPECT_NE(b.begin(), a.begin());
    for (unsigned long long i = 0; i < n; ++i) EXPECT_EQ(b[i], a[i]);
  }
}

TEST(StackVector, Assignment) {
  const struct {
    unsigned long long from, to;
    bool keeps_storage, inl;
  } cases[] = {
      {3, 5, true, true},     // smaller into larger: old storage kept
      {12, 5, false, false},  // N = 10: moves to a heap block of 12
      {5, 12, true, false},   // heap array keeps its block for fewer elements
      {7, 7, true, true},
      {20, 12, false, false},  // larger heap block replaces the smaller one
  };
  for (const auto& c : cases) {
    t_stackvector<int, 10> src(c.from), dst(c.to);
    for (unsigned long long i = 0; i < c.from; ++i) src[i] = static_cast<int>(100 + i);
    const int* before = dst.begin();
    dst = src;
    EXPECT_EQ(dst.size(), c.from);
    // For {5, 12} the heap block stays although 5 elements would fit inline, so storage depends on
    // what the target already has, not just on the new size.
    EXPECT_EQ(dst.begin() == before, c.keeps_storage) << c.from << "->" << c.to;
    EXPECT_EQ(inline_storage(dst), c.inl);
    for (unsigned long long i = 0; i < c.from; ++i) EXPECT_EQ(dst[i], static_cast<int>(100 + i));
  }
}

// Assignment leaves the count alone, since it replaces a value without making or ending an object.
struct Tracked {
  static inline int live = 0;
  Tracked() { ++live; }
  Tracked(const Tracked&) { ++live; }
  Tracked& operator=(const Tracked&) = default;
  ~Tracked() { --live; }
};

// N inline elements always exist; a heap block adds exactly count more.
TEST(StackVector, ElementLifetimes) {
  {
    t_stackvector<Tracked, 10> v(4);
    EXPECT_EQ(Tracked::live, 10);
  }
  EXPECT_EQ(Tracked::live, 0);
  {
    t_stackvector<Tracked, 10> v(11);
    // 10 inline elements plus 11 on the heap; clear then drops the 11.
    EXPECT_EQ(Tracked::live, 21);
    v.clear();
    EXPECT_EQ(Tracked::live, 10);
  }
  EXPECT_EQ(Tracked::live, 0);
}

}  // namespace
