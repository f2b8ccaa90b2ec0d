// The sparse term list over numbers: trimming, searches, editing, reversal and
// walks, on plain coefficients and on GMP ones (released nodes checked under
// ASan).
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <utility>
#include "polynomials/polr_testing.h"
#include "polynomials/polrs.h"

namespace {

using PolrsBase = PolrTest;

// The (degree, value) pairs of a list, head first.
template <class P>
std::vector<std::pair<int, long>> terms_of(const P& p) {
  std::vector<std::pair<int, long>> r;
  for (auto it = p.getiter(); it.end(); it.next()) r.push_back({it.getdegree(), getv(*it.getcoef())});
  return r;
}
// A list holding the pairs in the given order, built by appending.
template <class P>
void build(P& p, t_variable* v, const std::vector<std::pair<int, long>>& ts, int dmax = 99, uint32_t count = 5) {
  // dmax is stored as given and not derived from the terms, so the default 99 is a stale bound
  // that a trim has to correct. The count is likewise just a marker value.
  p.init_set(v, dmax, count);
  // A null predecessor puts the first node at the head, and each later node goes behind the one
  // before it. Nothing is sorted, so the caller supplies the order.
  typename P::node_t* last = nullptr;
  for (auto [d, x] : ts) {
    last = p.insertnext(d, last);
    setv(last->c, x);
  }
}

template <class P>
void remove0_cases(t_variable* x) {
  // The result says whether a term was dropped, not whether the bound moved: {-2, 5} returns false
  // although its bound goes from 99 to 5. An emptied list gets bound 0.
  struct Case {
    const char* what;
    std::vector<std::pair<int, long>> in;
    bool changed;
    std::vector<std::pair<int, long>> left;
    int dmax;
  } cases[] = {
      {"every coefficient zero", {{1, 0}, {4, 0}}, true, {}, 0},
      {"no zero, stale bound corrected", {{-2, 3}, {5, 1}}, false, {{-2, 3}, {5, 1}}, 5},
      {"empty list", {}, false, {}, 0},
      {"zero ends around a value", {{0, 0}, {2, 7}, {6, 0}}, true, {{2, 7}}, 2},
      {"zeros inside", {{1, 1}, {2, 0}, {3, 0}, {4, 2}}, true, {{1, 1}, {4, 2}}, 4},
  };
  for (const Case& c : cases) {
    P p;
    build(p, x, c.in, 99, 5);
    EXPECT_EQ(p.remove0(), c.changed) << c.what;
    EXPECT_EQ(terms_of(p), c.left) << c.what;
    EXPECT_EQ(p.getdegreemax(), c.dmax) << c.what;
    // Unlike the dense container, a list that loses its last term keeps its variable, and the term
    // count is left as it was.
    EXPECT_EQ(p.getvar(), x) << c.what;
    EXPECT_EQ(p.gettotalterm(), 5u) << c.what;
    EXPECT_EQ(zlk_iszero(p), c.left.empty()) << c.what;
    p.clear();
  }
}
TEST_F(PolrsBase, Remove0DropsZeroTermsAndSetsTheLastDegree) {
  remove0_cases<t_polrsdbl>(x);
  remove0_cases<t_polrsintmp>(x);
  remove0_cases<t_polrsratmp>(x);
}

TEST_F(PolrsBase, SearchesFindTheFirstDegreeAtLeastTheOneAsked) {
  t_polrsintmp p;
  build(p, x, {{1, 10}, {3, 30}, {7, 70}});
  // Asking for 5 lands on the node of degree 7, and getcoef returns that node's coefficient as
  // well; only getcoefcheck insists on an exact match. Asking for 9 runs off the list and gives
  // null. Degree 0 can stand for no node because the list has no such term.
  struct Case {
    int d;
    int node;   // degree of the node getterme gives, 0: none
    bool exact;
  } cases[] = {{9, 0, false}, {7, 7, true}, {1, 1, true}, {0, 1, false}, {-5, 1, false}, {5, 7, false}, {3, 3, true}};
  for (const Case& c : cases) {
    auto* t = p.getterme(c.d);
    EXPECT_EQ(t ? t->deg : 0, c.node) << c.d;
    EXPECT_EQ(p.getcoef(c.d), t ? &t->c : nullptr) << c.d;
    EXPECT_EQ(p.getcoefcheck(c.d) != nullptr, c.exact) << c.d;
    auto it = p.getiter(c.d);
    EXPECT_EQ(it.end(), c.node != 0) << c.d;
  }
  EXPECT_EQ(getv(*p.getcoefcheck(3)), 30);
  EXPECT_EQ(p.getdegreemin(), 1);
  EXPECT_EQ(p.getsafedegreemax(), 7);
  EXPECT_EQ(p.gettermedegreemax()->deg, 7);
  EXPECT_EQ(p.getlen(), 3);
  EXPECT_FALSE(p.ismonomial());
  p.clear();
}

TEST_F(PolrsBase, EmptyListHasNoNodeToWalk) {
  t_polrsdbl p;
  p.init_set(x, 4, 0);
  EXPECT_EQ(p.getlen(), 0);
  EXPECT_EQ(p.gettermedegreemax(), nullptr);
  const polrs_node_t<double>** nodes = nullptr;
  // The -1 shows that the call really writes the count, even for an empty list.
  int n = -1;
  p.get_arrayofnodes(nodes, n);
  EXPECT_EQ(n, 0);
  delete[] nodes;
  EXPECT_FALSE(t_polrsdbl::const_iterator(nullptr).end());
  EXPECT_FALSE(p.getiter().end());
}

TEST_F(PolrsBase, EditingAndReversalKeepTheLinks) {
  t_polrsintmp p;
  build(p, x, {{1, 1}, {3, 3}, {7, 7}}, 7);
  // in front of the former head
  auto* h = p.insertnext(-4, nullptr);
  setv(h->c, -4);
  EXPECT_EQ(terms_of(p), (std::vector<std::pair<int, long>>{{-4, -4}, {1, 1}, {3, 3}, {7, 7}}));
  const polrs_node_t<__mpz_struct[1]>** nodes;
  int n;
  // The array belongs to the caller and is freed with delete[], while the nodes it points to stay
  // in the list.
  p.get_arrayofnodes(nodes, n);
  ASSERT_EQ(n, 4);
  EXPECT_EQ(nodes[0], p.getrootterm());
  EXPECT_EQ(nodes[3]->deg, 7);
  delete[] nodes;
  // The bound follows the last node, not the largest degree, so after the reversal it is -4
  // although 7 is still in the list.
  p.reverseordernodes();
  EXPECT_EQ(terms_of(p), (std::vector<std::pair<int, long>>{{7, 7}, {3, 3}, {1, 1}, {-4, -4}}));
  EXPECT_EQ(p.getdegreemax(), -4);
  // conjugation's use: negate the degrees of the reversed list in place
  for (auto it = p.getiter(); it.end(); it.next()) it.setdegree(-it.getdegree());
  EXPECT_EQ(terms_of(p), (std::vector<std::pair<int, long>>{{-7, 7}, {-3, 3}, {-1, 1}, {4, -4}}));
  p.clear();
  EXPECT_EQ(p.getvar(), nullptr);
  EXPECT_EQ(p.getrootterm(), nullptr);
  // A cleared list has bound -2 and no variable, unlike one emptied by remove0, which has bound 0
  // and keeps its variable.
  EXPECT_EQ(p.getdegreemax(), -2);
  EXPECT_EQ(p.gettotalterm(), 0u);
  p.clear();  // harmless

  t_polrsdbl r;
  build(r, x, {{1, 1}, {3, 3}, {7, 7}}, 7);
  r.reverseordernodes();
  EXPECT_EQ(terms_of(r), (std::vector<std::pair<int, long>>{{7, 7}, {3, 3}, {1, 1}}));
  EXPECT_EQ(r.getdegreemax(), 1);
  r.clear();
}

TEST_F(PolrsBase, OneTermListTakesItsNumberOver) {
  __mpz_struct n[1];
  setv(n, 9);
  t_polrsintmp p;
  p.init_set(n, x, 3);
  // The node now owns the limbs, so p.clear() is the call that releases them.
  EXPECT_TRUE(intmp_isinvalid(n));
  EXPECT_EQ(terms_of(p), (std::vector<std::pair<int, long>>{{3, 9}}));
  EXPECT_EQ(p.getdegreemax(), 3);
  EXPECT_EQ(p.gettotalterm(), 1u);
  EXPECT_TRUE(p.ismonomial());
  clear(n);  // the caller's clear releases nothing any more
  p.clear();
  double v = 1.5;
  t_polrsdbl q;
  q.init_set(v, y, -2);
  EXPECT_EQ(v, 1.5);
  EXPECT_EQ(*q.getcoefcheck(-2), 1.5);
  EXPECT_EQ(q.getvar(), y);
  q.clear();
}

// Random finds-or-inserts from a moving hint, overwrites (often by zero) and
// trims against a map of degree to value.
template <class P>
void random_against_model(t_variable* x, unsigned seed) {
  std::mt19937 rng(seed);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  P p;
  p.init_set(x, 0, 0);
  // The model keeps zero values as well, since a term written as zero stays in the list until the
  // next trim.
  std::map<int, long> m;
  for (int step = 0; step < 300; ++step) {
    if (pick(0, 4) == 0) {
      p.remove0();
      std::erase_if(m, [](auto& e) { return e.second == 0; });
      // The bound is compared only right after a trim: the insertions below work on the root
      // pointer and are not given the container that stores it.
      ASSERT_EQ(p.getdegreemax(), m.empty() ? 0 : m.rbegin()->first);
    } else {
      // a few ascending writes, each searched from the last node found
      typename P::node_t* hint = nullptr;
      // The degrees strictly increase, so the node found last lies before the next one and is a
      // valid place to resume the search. The first search has no hint and begins at the head.
      for (int d = pick(-10, 0), k = pick(1, 4); k > 0; --k, d += pick(1, 5)) {
        if (hint && hint->deg == d) continue;
        bool found;
        auto* t = polrs_term_resize_init(p.getprootterm(), d, hint, found);
        // The function reports whether the degree was already present, which must agree with the
        // model before the write below adds it there.
        ASSERT_EQ(found, m.count(d) == 1);
        ASSERT_EQ(t->deg, d);
        // Found and new nodes alike are cleared before setv initialises the coefficient, so that
        // an overwritten number does not leak.
        clear(t->c);
        const long v = pick(0, 2) ? pick(-9, 9) : 0;
        setv(t->c, v);
        m[d] = v;
        hint = t;
      }
    }
    // The map is ordered by degree, so this comparison also checks that the insertions kept the
    // list ascending and free of duplicates.
    std::vector<std::pair<int, long>> want(m.begin(), m.end());
    ASSERT_EQ(terms_of(p), want) << "step " << step;
  }
  p.clear();
}
TEST_F(PolrsBase, RandomEditsMatchAModel) {
  for (unsigned seed = 1; seed <= 6; ++seed) {
    random_against_model<t_polrsdbl>(x, seed);
    random_against_model<t_polrsintmp>(x, seed);
    random_against_model<t_polrsfpmp>(x, seed);
  }
}

}  // namespace
