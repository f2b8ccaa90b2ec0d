#include <gtest/gtest.h>
#include <cstdint>
#include <new>
#include <string>
#include <vector>
#include "runtime/containers/zlk_vector.h"

namespace {

template <class T>
std::vector<T> contents(const t_vector<T>& v) {
  return std::vector<T>(v.getdata(), v.getdata() + v.getsize());
}

// Element that logs its construction and destruction, tagged by the order in
// which it was built.
struct t_logged {
  static inline std::string log;
  static inline int next = 0;
  int id;
  t_logged() : id(next++) { log += "c" + std::to_string(id); }
  ~t_logged() { log += "d" + std::to_string(id); }
  t_logged& operator=(const t_logged& o) { log += "a" + std::to_string(o.id); return *this; }
  static void reset() { log.clear(); next = 0; }
};

// A holder derived from the value array with a count constructor.
struct t_rank : t_basicvector<int> {
  explicit t_rank(uint64_t n) : t_basicvector<int>(n) {}
};

}  // namespace

TEST(Vector, EmptyHoldsNoBlock) {
  t_vector<int> v(0);
  EXPECT_EQ(v.getsize(), 0u);
  EXPECT_EQ(v.getdata(), nullptr);
  t_vector<int> w(0);
  w.increasesize(0);
  EXPECT_EQ(w.getsize(), 0u);
  EXPECT_NE(w.getdata(), nullptr);
}

TEST(Vector, IncreaseKeepsResizeLoses) {
  t_vector<int> v(3);
  for (int i = 0; i < 3; ++i) v.set(i, i + 1);
  const int* old = v.getdata();
  v.increasesize(4);
  EXPECT_EQ(v.getsize(), 4u);
  EXPECT_NE(v.getdata(), old);
  v[3] = 4;
  EXPECT_EQ(contents(v), (std::vector<int>{1, 2, 3, 4}));

  v.replace(0, nullptr);
  EXPECT_EQ(v.getsize(), 0u);
  EXPECT_EQ(v.getdata(), nullptr);
}

TEST(Vector, SignedAndUnsignedIndices) {
  t_vector<unsigned char> v(3);
  v.set(0, 1); v.set(1, 2); v.set(2, 3);
  int32_t i = 2;
  uint64_t u = 1;
  unsigned int k = 0;
  EXPECT_EQ(v[i], 3);
  EXPECT_EQ(v[u], 2);
  EXPECT_EQ(v[k], 1);
  const t_vector<unsigned char>& c = v;
  EXPECT_EQ(&c[i], v.get(2));
}

// Class elements: built in ascending order with the block, destroyed last
// first with it; resize and increasesize go through the same path.
TEST(Vector, ClassElementOrder) {
  t_logged::reset();
  {
    t_vector<t_logged> v(3);
    EXPECT_EQ(t_logged::log, "c0c1c2");
    t_logged::log.clear();
    v.resize(2);
    EXPECT_EQ(t_logged::log, "d2d1d0c3c4");
    t_logged::log.clear();
    v.increasesize(3);  // new block built first, old elements assigned, old block freed
    EXPECT_EQ(t_logged::log, "c5c6c7a3a4d4d3");
    EXPECT_EQ(v[2].id, 7);
    t_logged::log.clear();
  }
  EXPECT_EQ(t_logged::log, "d7d6d5");
}

// Resizing to the same count still drops the elements and builds new ones: the
// old ones are destroyed, last first, and the new ones are not them.
TEST(Vector, ResizeToTheSameCountRebuilds) {
  t_logged::reset();
  {
    t_vector<t_logged> v(2);
    t_logged::log.clear();
    v.resize(2);
    EXPECT_EQ(t_logged::log, "d1d0c2c3");
    ASSERT_EQ(v.getsize(), 2u);
    EXPECT_EQ(v[0].id, 2);
    EXPECT_EQ(v[1].id, 3);
    t_logged::log.clear();
  }
  EXPECT_EQ(t_logged::log, "d3d2");
}

// A failed allocation leaves increasesize's vector as it was and resize's empty.
TEST(Vector, AllocationFailure) {
  const uint64_t huge = UINT64_MAX / 2;
  t_vector<int> v(2);
  v.set(0, 5); v.set(1, 6);
  EXPECT_THROW(v.increasesize(huge), std::bad_alloc);
  EXPECT_EQ(contents(v), (std::vector<int>{5, 6}));
  EXPECT_THROW(v.resize(huge), std::bad_alloc);
  EXPECT_EQ(v.getsize(), 0u);
  EXPECT_EQ(v.getdata(), nullptr);
}

TEST(BasicVector, AddSlot) {
  t_basicvector<int>* v = t_basicvector<int>::addSlot<t_basicvector<int>>(nullptr, 7);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(contents(*v), std::vector<int>{7});
  t_basicvector<int>* w = t_basicvector<int>::addSlot(v, 9);
  EXPECT_EQ(w, v);
  EXPECT_EQ(contents(*v), (std::vector<int>{7, 9}));
  delete v;

  t_rank* r = t_basicvector<int>::addSlot<t_rank>(nullptr, 1);
  r = t_basicvector<int>::addSlot(r, 2);
  EXPECT_EQ(contents(*r), (std::vector<int>{1, 2}));
  delete r;
}

// Growing one slot at a time (the context's variables, registries) doubles the
// block: a long run of appends copies each element a bounded number of times,
// and every later edit still sees exactly the elements appended.
TEST(Vector, OneSlotGrowthIsAmortised) {
  t_logged::reset();
  {
    t_vector<t_logged> v(0);
    const int n = 5000;
    for (int k = 0; k < n; ++k) v.increasesize(v.getsize() + 1);
    ASSERT_EQ(v.getsize(), uint64_t(n));
    size_t copies = 0;
    for (size_t at = 0; (at = t_logged::log.find('a', at)) != std::string::npos; ++at) ++copies;
    EXPECT_LT(copies, size_t(4 * n));
  }
  t_basicvector<int>* v = nullptr;
  for (int k = 0; k < 3000; ++k) v = t_basicvector<int>::addSlot(v, k);
  v->removeSlot(0);
  v = t_basicvector<int>::addSlot(v, 3000);
  std::vector<int> want;
  for (int k = 1; k <= 3000; ++k) want.push_back(k);
  EXPECT_EQ(contents(*v), want);
  t_basicvector<int>* c = v->copy();
  EXPECT_EQ(contents(*c), want);
  c->reducesize(2);
  c = t_basicvector<int>::addSlot(c, 9);
  EXPECT_EQ(contents(*c), (std::vector<int>{1, 2, 9}));
  delete c;
  delete v;
}

TEST(BasicVector, RemoveSlot) {
  struct Case { std::vector<int> in; uint64_t at; std::vector<int> out; };
  const Case cases[] = {
      {{10, 20, 30}, 1, {10, 30}},
      {{10, 20, 30}, 0, {20, 30}},
      {{10, 20, 30}, 2, {10, 20}},
      {{30}, 0, {}},
  };
  for (const Case& c : cases) {
    t_basicvector<int> v(c.in.size());
    for (size_t i = 0; i < c.in.size(); ++i) v.set(i, c.in[i]);
    v.removeSlot(c.at);
    EXPECT_EQ(contents(v), c.out) << "removing " << c.at;
    EXPECT_EQ(v.getdata() == nullptr, c.out.empty());
  }
}

// Room had ahead makes the growth up to it allocate nothing (the block stays),
// and removing a slot never allocates: a table grows with its peers or not at
// all, and a destructor that removes its slots cannot fail.
TEST(BasicVector, ReserveThenGrowAndRemoveInPlace) {
  t_basicvector<int>* v = nullptr;
  for (int k = 0; k < 6; ++k) v = t_basicvector<int>::addSlot(v, k);
  for (int round = 0; round < 40; ++round) {
    v->reserve(v->getsize() + 1);
    const int* block = v->getdata();
    EXPECT_EQ(t_basicvector<int>::addSlot(v, 100 + round), v);
    EXPECT_EQ(v->getdata(), block) << "growth after reserve, round " << round;
  }
  const int* block = v->getdata();
  const uint64_t n = v->getsize();
  v->removeSlot(3);
  v->removeSlot(v->getsize() - 1);
  EXPECT_EQ(v->getdata(), block);
  ASSERT_EQ(v->getsize(), n - 2);
  EXPECT_EQ(contents(*v), ([&] {
              std::vector<int> w{0, 1, 2, 4, 5};
              for (int r = 0; r < 39; ++r) w.push_back(100 + r);
              return w;
            }()));
  delete v;
}

TEST(BasicVector, ReduceSize) {
  t_basicvector<unsigned int> v(3);
  for (unsigned i = 0; i < 3; ++i) v.set(i, 100 + i);
  const unsigned* old = v.getdata();
  v.reducesize(3);
  EXPECT_NE(v.getdata(), old);
  EXPECT_EQ(contents(v), (std::vector<unsigned>{100, 101, 102}));
  v.reducesize(1);
  EXPECT_EQ(contents(v), std::vector<unsigned>{100});
  v.reducesize(0);
  EXPECT_EQ(v.getsize(), 0u);
  EXPECT_EQ(v.getdata(), nullptr);
}

TEST(BasicVector, CopiesAreIndependent) {
  t_basicvector<int> a(3);
  for (int i = 0; i < 3; ++i) a.set(i, i * 10);

  t_basicvector<int> b(a);
  t_basicvector<int>* c = a.copy();
  t_basicvector<int> d(3);
  for (int i = 0; i < 3; ++i) d.set(i, -1);
  d = a;  // same count: contents still replaced
  a.set(1, 99);
  for (t_basicvector<int>* x : {&b, c, &d})
    EXPECT_EQ(contents(*x), (std::vector<int>{0, 10, 20}));
  delete c;

  const t_basicvector<int> empty(0);
  t_basicvector<int> e(empty);
  EXPECT_EQ(e.getdata(), nullptr);
  d = empty;
  EXPECT_EQ(d.getsize(), 0u);
  EXPECT_EQ(d.getdata(), nullptr);
  const t_basicvector<int>& self = a;
  a = self;
  EXPECT_EQ(contents(a), (std::vector<int>{0, 99, 20}));
}

TEST(BasicVector, RawBlockMatchesIndexing) {
  t_basicvector2<unsigned short> v(4);
  for (unsigned short i = 0; i < 4; ++i) v[i] = 1000 + i;
  unsigned short* p = v.getdata();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(p[i], v[i]);
  EXPECT_EQ(&p[3], &v[3]);
}

// Arrays of arrays: elements start with no block and are released with the outer one.
TEST(BasicVector, NestedArrays) {
  t_vector<t_basicvector<int>> v(2);
  EXPECT_EQ(v[0].getsize(), 0u);
  v[1].increasesize(2);
  v[1].set(1, 4);
  v.increasesize(3);
  EXPECT_EQ(v[1][1], 4);
  EXPECT_EQ(v[2].getdata(), nullptr);
}
