/*
 * Checks the balanced search tree of named items: insertion, search, removal, walks and disposal.
 * The Tree helper owns a root and counts destroyed items, shape() writes a tree as text for exact
 * comparison, and check() verifies order and balance where the shape is not known beforehand. The
 * last test runs a long random sequence beside a std::set.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>
#include "runtime/containers/zlk_genarbre.h"

namespace {

// The tree reads an item's name through getName() and disposes of it through destroy(). As
// destroy() deletes the item, only items made with new may be left to a tree; destroyed may be
// null when no count is wanted.
struct t_item {
  std::string name;
  int* destroyed;
  const char* getName() const { return name.c_str(); }
  void destroy() {
    if (destroyed) ++*destroyed;
    delete this;
  }
};
using tree = t_genarbre<t_item*>;

// Shape as text: name:balance(left,right), "-" for an empty subtree.
std::string shape(const tree* t) {
  if (!t) return "-";
  std::string s = t->data->name + ":" + std::to_string(t->balance);
  if (t->left || t->right) s += "(" + shape(t->left) + "," + shape(t->right) + ")";
  return s;
}

// Checks the AVL invariants; returns the height, -1 on a violation.
int check(const tree* t, const std::string* lo, const std::string* hi) {
  if (!t) return 0;
  const std::string& n = t->data->name;
  if ((lo && !(*lo < n)) || (hi && !(n < *hi))) return -1;
  int l = check(t->left, lo, &n), r = check(t->right, &n, hi);
  if (l < 0 || r < 0 || r - l != t->balance || std::abs(t->balance) > 1) return -1;
  return 1 + std::max(l, r);
}

struct Tree {
  tree* root = nullptr;
  int destroyed = 0;
  // Each character becomes a one-letter name, inserted in turn; a repeated letter would fail the
  // expectation.
  explicit Tree(const std::string& order = "") {
    for (char c : order) EXPECT_NE(insert(std::string(1, c)), nullptr);
  }
  ~Tree() { zlk_genarbre_destroy(root); }
  tree* insert(const std::string& s) {
    auto* it = new t_item{s, &destroyed};
    tree* n = zlk_genarbre_insert(it, &root);
    // A refused item still belongs to the caller. Plain delete leaves the destroyed count alone,
    // so the count shows only what the tree disposed of.
    if (!n) delete it;
    return n;
  }
};

TEST(Genarbre, InsertShapes) {
  struct {
    const char* order;
    const char* shape;
  } cases[] = {
      {"abc", "b:0(a:0,c:0)"},  // single rotation to the left
      {"cab", "b:0(a:0,c:0)"},  // left-right
      {"acb", "b:0(a:0,c:0)"},  // right-left
      {"cba", "b:0(a:0,c:0)"},  // single rotation to the right
      {"bac", "b:0(a:0,c:0)"},  // no rotation
      {"ba", "b:-1(a:0,-)"},
      {"bacd", "b:1(a:0,c:1(-,d:0))"},
      {"dbfaceg", "d:0(b:0(a:0,c:0),f:0(e:0,g:0))"},
      {"abcdefg", "d:0(b:0(a:0,c:0),f:0(e:0,g:0))"},
      {"edcab", "d:-1(b:0(a:0,c:0),e:0)"},  // rotation below the root
  };
  for (auto& c : cases) {
    Tree t(c.order);
    EXPECT_EQ(shape(t.root), c.shape) << c.order;
  }
}

TEST(Genarbre, DuplicateLeavesTreeAlone) {
  Tree t("bacd");
  std::string before = shape(t.root);
  // This item lives on the stack, which works only because the insertion refuses it and the tree
  // never destroys it.
  t_item dup{"c", nullptr};
  EXPECT_EQ(zlk_genarbre_insert(&dup, &t.root), nullptr);
  EXPECT_EQ(shape(t.root), before);
  EXPECT_EQ(t.destroyed, 0);
}

TEST(Genarbre, ByteOrder) {
  Tree t;
  // Unsigned bytes put "Z" (0x5A) before "a" (0x61) and 0x80 last; signed ones would put 0x80
  // first.
  for (const char* s : {"alpha", "\x80x", "Zeta", "ab", "a"}) t.insert(s);
  std::vector<std::string> seen;
  auto f = [&](t_item* x) { seen.push_back(x->name); };
  zlk_genarbre_forall(t.root, f);
  EXPECT_EQ(seen, (std::vector<std::string>{"Zeta", "a", "ab", "alpha", "\x80x"}));
  // a search goes by the same order, first character included, bytes unsigned
  for (const char* s : {"alpha", "\x80x", "Zeta", "ab", "a"}) {
    tree* n = zlk_genarbre_find(s, t.root);
    ASSERT_NE(n, nullptr) << s;
    EXPECT_EQ(n->data->name, s);
  }
  // The absent names include beginnings of stored ones, such as "Z" and "\x80", which must not
  // count as matches.
  for (const char* s : {"", "\x80", "\x81", "Z", "b", "aa", "alphb", "\x7f"}) EXPECT_EQ(zlk_genarbre_find(s, t.root), nullptr) << s;
}

TEST(Genarbre, RemoveShapes) {
  // A removed node with two children gives its place to the greatest name on its left: "dbfaceg"
  // without d has c on top. Taking a from "badce" leaves the right side two levels too deep under
  // b, and the rotation brings d up with balance -1.
  struct {
    const char* order;
    char removed;
    const char* shape;
  } cases[] = {
      {"bac", 'b', "a:1(-,c:0)"},
      {"bacd", 'a', "c:0(b:0,d:0)"},
      {"badce", 'a', "d:-1(b:1(-,c:0),e:0)"},
      {"badc", 'a', "c:0(b:0,d:0)"},
      {"a", 'a', "-"},
      {"dbfaceg", 'd', "c:0(b:-1(a:0,-),f:0(e:0,g:0))"},
  };
  for (auto& c : cases) {
    Tree t(c.order);
    std::string key(1, c.removed);
    zlk_genarbre_delete(&t.root, zlk_genarbre_find(key.c_str(), t.root));
    EXPECT_EQ(shape(t.root), c.shape) << c.order << " - " << c.removed;
    // One item is destroyed even where another has taken the removed one's place.
    EXPECT_EQ(t.destroyed, 1);
  }
}

TEST(Genarbre, DetachKeepsItem) {
  Tree t("badce");
  tree* n = zlk_genarbre_find("d", t.root);
  // The item is fetched before its node leaves the tree; from then on the test owns it and has to
  // destroy it.
  t_item* item = n->getData();
  zlk_genarbre_movefromarbre(&t.root, n);
  EXPECT_EQ(t.destroyed, 0);
  EXPECT_EQ(item->name, "d");
  EXPECT_EQ(zlk_genarbre_find("d", t.root), nullptr);
  EXPECT_GE(check(t.root, nullptr, nullptr), 0);
  item->destroy();
  // A node of another tree with an absent name changes nothing.
  Tree other("z");
  std::string before = shape(t.root);
  zlk_genarbre_movefromarbre(&t.root, other.root);
  EXPECT_EQ(shape(t.root), before);
  EXPECT_NE(zlk_genarbre_find("z", other.root), nullptr);
}

TEST(Genarbre, WalksAndPositions) {
  Tree empty;
  int pos = 1;
  EXPECT_EQ(zlk_genarbre_finddata(pos, empty.root), nullptr);
  // An empty tree has no places to count off, so the position stays as it was.
  EXPECT_EQ(pos, 1);
  auto never = [](t_item*) { return true; };
  EXPECT_FALSE(zlk_genarbre_forall_stopontrue(empty.root, never));
  EXPECT_EQ(zlk_genarbre_find("a", empty.root), nullptr);

  Tree t("abc");
  std::vector<std::string> seen;
  auto upto_c = [&](t_item* x) {
    seen.push_back(x->name);
    return x->name == "c";
  };
  EXPECT_TRUE(zlk_genarbre_forall_stopontrue(t.root, upto_c));
  // This walk visits both subtrees before their node, unlike zlk_genarbre_forall, which goes in
  // name order. Stopping at c therefore leaves out b, the root.
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "c"}));
  seen.clear();
  auto all = [&](t_item* x) {
    seen.push_back(x->name);
    return false;
  };
  EXPECT_FALSE(zlk_genarbre_forall_stopontrue(t.root, all));
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "c", "b"}));

  // Positions count from 1 in name order and are changed by the search: 0 when the item is found,
  // otherwise less the number of items passed. Looking for 4 among 3 items leaves 1, and 0 leaves
  // -3.
  struct {
    int pos;
    const char* found;
    int after;
  } cases[] = {{1, "a", 0}, {2, "b", 0}, {3, "c", 0}, {0, nullptr, -3}, {4, nullptr, 1}, {-2, nullptr, -5}};
  for (auto& c : cases) {
    int p = c.pos;
    t_item* r = zlk_genarbre_finddata(p, t.root);
    if (c.found) { EXPECT_EQ(r->name, c.found); }
    else EXPECT_EQ(r, nullptr);
    EXPECT_EQ(p, c.after) << c.pos;
  }
}

TEST(Genarbre, DestroyDisposesEveryItem) {
  int destroyed = 0;
  {
    Tree t("dbfaceg");
    zlk_genarbre_destroy(t.root);
    // The count is copied out because t ends with this block; the root is then cleared so that
    // ~Tree does not destroy the same nodes again.
    destroyed = t.destroyed;
    t.root = nullptr;
  }
  EXPECT_EQ(destroyed, 7);
}

// Random inserts and removals against std::set: the invariants hold throughout.
TEST(Genarbre, RandomAgainstSet) {
  // The fixed seed makes a failure repeatable.
  std::mt19937 rng(12345);
  Tree t;
  std::set<std::string> ref;
  std::uniform_int_distribution<int> key(0, 3000), op(0, 2);
  for (int i = 1; i <= 100000; ++i) {
    std::string k = "k" + std::to_string(key(rng));
    // Two steps in three insert and one removes, so with 3001 possible names both duplicates and
    // absent names come up often.
    if (op(rng) != 0) {
      bool fresh = ref.insert(k).second;
      EXPECT_EQ(t.insert(k) != nullptr, fresh);
    } else {
      tree* n = zlk_genarbre_find(k.c_str(), t.root);
      ASSERT_EQ(n != nullptr, ref.count(k) == 1);
      if (n) {
        zlk_genarbre_delete(&t.root, n);
        ref.erase(k);
      }
    }
    if (i % 5000 == 0) {
      int h = check(t.root, nullptr, nullptr);
      ASSERT_GE(h, 0) << "after " << i;
      // A balanced tree of this kind stays below about 1.44 times the base 2 logarithm of its
      // size. With 2000 names the limit is 1.45 * 10.97 = 15.9, so at most 15 levels.
      EXPECT_LE(h, 1.45 * std::log2(ref.size() + 2.0));
      std::vector<std::string> seen;
      auto f = [&](t_item* x) { seen.push_back(x->name); };
      zlk_genarbre_forall(t.root, f);
      // Giving both ends of both ranges makes a difference in length fail as well.
      ASSERT_TRUE(std::equal(seen.begin(), seen.end(), ref.begin(), ref.end()));
    }
  }
}

}  // namespace
