/*
 * Checks t_simplelist through its contents: items walks a list with its iterator and returns the
 * values as a vector, which the tests compare after adding, inserting, copying and moving. The
 * last test counts live objects instead, to show when the list destroys what it stores.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "runtime/containers/zlk_simplelist.h"

namespace {

std::vector<std::string> items(const t_simplelist<std::string>& l) {
  std::vector<std::string> r;
  // it.end() is true while the iterator stands on an element, so it is the condition to go on.
  for (auto it = l.begin(); it.end(); it.next()) r.push_back(*it.get());
  return r;
}

using V = std::vector<std::string>;

TEST(SimpleList, HeadAndTailOrder) {
  t_simplelist<std::string> h, t;
  for (const char* s : {"a", "b", "c"}) {
    h.addhead(s);
    t.addtail(s);
  }
  EXPECT_EQ(items(h), (V{"c", "b", "a"}));
  EXPECT_EQ(items(t), (V{"a", "b", "c"}));
  EXPECT_EQ(h.getcount(), 3);
  t_simplelist<std::string> e;
  EXPECT_EQ(e.getcount(), 0);
}

TEST(SimpleList, IteratorInsertKeepsOrder) {
  t_simplelist<std::string> l;
  {
    auto it = l.begin();  // first position of an empty list
    it.insert("x");
    // The iterator stands past x after the first insert, so y lands behind x.
    it.insert("y");
  }
  EXPECT_EQ(items(l), (V{"x", "y"}));
  l.addhead("h");
  auto it = l.begin();
  it.next();  // before x
  it.insert("m");
  EXPECT_EQ(items(l), (V{"h", "m", "x", "y"}));
  EXPECT_EQ(*it.get(), "x");
}

TEST(SimpleList, MoveAndCopy) {
  const struct {
    V src, dst;
  } cases[] = {{{}, {"old"}}, {{"a"}, {}}, {{"a", "b", "c"}, {"o1", "o2"}}};
  for (const auto& c : cases) {
    t_simplelist<std::string> s, d, m;
    for (auto& x : c.src) s.addtail(x);
    for (auto& x : c.dst) d.addtail(x);
    s.copyto(d);
    EXPECT_EQ(items(d), c.src);
    EXPECT_EQ(items(s), c.src);  // source unchanged
    m.addtail("stale");
    // The stale element must go, even when s is empty.
    s.moveto(m);
    EXPECT_EQ(items(m), c.src);
    EXPECT_EQ(s.getcount(), 0);
    // The copy is independent of the moved nodes.
    m.clear();
    EXPECT_EQ(items(d), c.src);
  }
}

// Counts constructions, copies included, minus destructions.
struct Counted {
  static inline int live = 0;
  int* p;
  explicit Counted(int* q) : p(q) { ++live; }
  Counted(const Counted& o) : p(o.p) { ++live; }
  ~Counted() { --live; }
};

// The list owns its value copies but never what a pointer value designates.
TEST(SimpleList, ClearDestroysValuesNotPointees) {
  int pointee = 7;
  {
    t_simplelist<Counted> l;
    // Each temporary dies at the end of its statement, so the 4 still counted are the list's
    // copies.
    for (int i = 0; i < 4; ++i) l.addhead(Counted(&pointee));
    EXPECT_EQ(Counted::live, 4);
    l.clear();
    EXPECT_EQ(Counted::live, 0);
    l.addtail(Counted(&pointee));
  }
  EXPECT_EQ(Counted::live, 0);
  EXPECT_EQ(pointee, 7);

  int* heap = new int(3);
  {
    t_simplelist<int*> l;
    l.addhead(heap);
  }
  EXPECT_EQ(*heap, 3);  // still alive (ASan would flag a freed read)
  delete heap;
}

}  // namespace
