/*
 * Checks that a vector of owned pointers deletes what its slots still hold when it is cleared or
 * destroyed, and skips null slots. Base and Derived count their destructor runs in static
 * counters, so each test zeroes the ones it reads before it builds a vector.
 */
#include <gtest/gtest.h>
#include <vector>
#include "runtime/containers/zlk_vectorptr.h"

namespace {

struct Base {
  static inline int deleted = 0;
  virtual ~Base() { ++deleted; }
};
struct Derived : Base {
  static inline int deleted = 0;
  ~Derived() override { ++deleted; }
};

TEST(VectorPtr, DeletesExactlyTheFilledSlots) {
  const struct {
    size_t n;
    std::vector<size_t> filled, emptied;
  } cases[] = {
      {0, {}, {}},
      {4, {}, {}},
      {5, {0, 2, 4}, {}},
      {5, {0, 1, 2, 3, 4}, {1, 3}},
  };
  for (const auto& c : cases) {
    std::vector<Base*> taken;
    Base::deleted = Derived::deleted = 0;
    {
      t_vectorptr<Base*> v(c.n);
      ASSERT_EQ(v.getsize(), c.n);
      for (size_t i = 0; i < c.n; ++i) EXPECT_EQ(v[i], nullptr);
      for (size_t i : c.filled) v[i] = new Derived;
      for (size_t i : c.emptied) {
        taken.push_back(v[i]);  // the user owns what it takes out
        // Without the null, the vector would delete the object too, and the loop over taken would
        // delete it a second time.
        v[i] = nullptr;
      }
    }
    EXPECT_EQ(Base::deleted, static_cast<int>(c.filled.size() - c.emptied.size()));
    EXPECT_EQ(Derived::deleted, Base::deleted);  // through the virtual destructor
    for (Base* b : taken) delete b;
  }
}

TEST(VectorPtr, ClearLeavesNoSlots) {
  Base::deleted = 0;
  t_vectorptr<Base*> v(6);
  v[1] = new Derived;
  v[4] = new Base;
  v.clear();
  EXPECT_EQ(Base::deleted, 2);
  EXPECT_EQ(v.getsize(), 0u);
  EXPECT_EQ(v.getdata(), nullptr);
  // Refilled by index after resize; destruction deletes the new objects.
  v.resize(2);
  v[0] = new Derived;
  v[1] = nullptr;
  // Slot 1 is null, so this adds one deletion to the earlier two.
  v.clear();
  EXPECT_EQ(Base::deleted, 3);
}

}  // namespace
