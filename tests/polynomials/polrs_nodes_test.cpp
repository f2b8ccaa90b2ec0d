// Nodes of the sparse numeric polynomials: find-or-insert from a hint (also
// making the new number live), one node or a whole chain copied or handed
// over, release, and the allocator's refusal (released nodes checked under
// ASan).
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>
#include "polynomials/polr_testing.h"
#include "polynomials/polrs.h"

namespace {

using PolrsNodes = PolrTest;
typedef polrs_node_t<double> dnode;
typedef polrs_node_t<__mpz_struct[1]> znode;

// A chain of the degrees, each holding its degree times 10.
template <class T>
T* chain(const std::vector<int>& degs) {
  T* head = nullptr;
  T** link = &head;
  for (int d : degs) {
    T* t = polrs_term_malloc<T>(d);
    setv(t->c, 10L * d);
    *link = t;
    link = &t->next;
  }
  return head;
}
template <class T>
std::vector<std::pair<int, long>> terms(const T* t) {
  std::vector<std::pair<int, long>> r;
  for (; t; t = t->next) r.push_back({t->deg, getv(t->c)});
  return r;
}
template <class T>
void release(T* t) {
  while (t) {
    T* n = t->next;
    polrs_term_free(t);
    t = n;
  }
}

// Each case: the chain, the hint (an index into it, -1 for none), the degree
// asked, whether it is found, and the degrees afterwards. The plain and the
// _init form answer alike; a found node keeps its value.
TEST_F(PolrsNodes, ResizeFindsOrInsertsInSignedOrder) {
  struct Case {
    const char* what;
    std::vector<int> degs;
    int hint;
    int d;
    bool found;
    std::vector<int> after;
  } cases[] = {
      {"empty chain", {}, -1, 4, false, {4}},
      {"below the head", {2, 5}, -1, 1, false, {1, 2, 5}},
      {"equal to a node", {2, 5, 9}, -1, 5, true, {2, 5, 9}},
      {"equal, searched from a hint", {2, 5, 9}, 0, 9, true, {2, 5, 9}},
      {"above all", {2, 5}, -1, 8, false, {2, 5, 8}},
      {"above all from the last node", {2, 5}, 1, 8, false, {2, 5, 8}},
      {"between, from a hint", {-7, 0, 6}, 0, 3, false, {-7, 0, 3, 6}},
      {"negatives order as signed", {-3, 0}, -1, -1, false, {-3, -1, 0}},
      {"below a negative head", {-1, 0}, -1, -3, false, {-3, -1, 0}},
  };
  for (const Case& c : cases)
    for (bool init : {false, true}) {
      const std::string what = std::string(c.what) + (init ? " (init)" : "");
      znode* head = chain<znode>(c.degs);
      znode* hint = nullptr;
      if (c.hint >= 0) {
        hint = head;
        for (int i = 0; i < c.hint; ++i) hint = hint->next;
      }
      bool found = !c.found;
      znode* t = init ? polrs_term_resize_init(&head, c.d, hint, found) : polrs_term_resize(&head, c.d, hint, found);
      EXPECT_EQ(found, c.found) << what;
      EXPECT_EQ(t->deg, c.d) << what;
      if (c.found) {
        EXPECT_EQ(getv(t->c), 10L * c.d) << what;  // the value is kept
      } else if (init) {
        EXPECT_EQ(mpz_sgn(t->c), 0) << what;
      } else {
        mpz_init_set_si(t->c, 10L * c.d);  // the caller writes a new node at once
      }
      std::vector<int> degs;
      for (znode* n = head; n; n = n->next) degs.push_back(n->deg);
      EXPECT_EQ(degs, c.after) << what;
      if (c.degs.empty()) {
        EXPECT_EQ(head, t) << what;
        EXPECT_EQ(t->next, nullptr) << what;
      }
      release(head);
    }
}

TEST_F(PolrsNodes, InitMakesMpfrAtTheContextPrecision) {
  for (long digits : {20L, 90L}) {
    ctx.setModenumPrec(digits);
    const mpfr_prec_t prec = (mpfr_prec_t)ctx.getMpfrBitPrecision();
    polrs_node_t<__mpfr_struct[1]>* head = nullptr;
    bool found;
    auto* a = polrs_term_resize_init(&head, 3, (polrs_node_t<__mpfr_struct[1]>*)nullptr, found);
    auto* b = polrs_term_resize_init(&head, -2, (polrs_node_t<__mpfr_struct[1]>*)nullptr, found);
    EXPECT_EQ(mpfr_get_prec(a->c), prec);
    EXPECT_EQ(mpfr_get_prec(b->c), prec);
    EXPECT_EQ(head, b);
    EXPECT_EQ(b->next, a);
    release(head);
  }
  ctx.setModenumPrec(64);
}

TEST_F(PolrsNodes, OneNodeCopiedOrHandedOver) {
  znode* src = chain<znode>({1, 4});
  znode* second = src->next;
  // copied: a fresh node with a null link, the source untouched
  znode* out = nullptr;
  polrs_term_move_or_copy(out, src, 1);
  ASSERT_NE(out, src);
  EXPECT_EQ(out->deg, 1);
  EXPECT_EQ(out->next, nullptr);
  EXPECT_EQ(getv(out->c), 10);
  EXPECT_NE(out->c->_mp_d, src->c->_mp_d);
  EXPECT_EQ(src->next, second);
  polrs_term_free(out);
  // handed over: the very node, its link as it was, the source pointer null
  znode* head = src;
  polrs_term_move_or_copy(out, src, 0);
  EXPECT_EQ(src, nullptr);
  EXPECT_EQ(out, head);
  EXPECT_EQ(out->next, second);
  release(out);
}

TEST_F(PolrsNodes, WholeChainCopiedOrSpliced) {
  for (int n : {0, 1, 5}) {
    std::vector<int> degs;
    for (int i = 0; i < n; ++i) degs.push_back(3 * i - 4);
    znode* src = chain<znode>(degs);
    const auto want = terms(src);
    znode* out = reinterpret_cast<znode*>(&degs);  // overwritten in both modes
    polrs_lterm_move_or_copy(&out, &src, 1);
    EXPECT_EQ(terms(out), want) << n;
    EXPECT_EQ(terms(src), want) << n;
    for (znode *a = out, *b = src; a; a = a->next, b = b->next) EXPECT_NE(a, b) << n;
    release(out);
    znode* head = src;
    polrs_lterm_move_or_copy(&out, &src, 0);
    EXPECT_EQ(out, head) << n;
    EXPECT_EQ(src, nullptr) << n;
    EXPECT_EQ(terms(out), want) << n;
    release(out);
  }
}

// A node whose number was moved out holds nothing: freeing it releases the
// block only (a second release of the limbs shows under ASan).
TEST_F(PolrsNodes, FreeingAMovedOutNodeReleasesOnlyTheBlock) {
  znode* t = chain<znode>({7});
  mpz_t keep;
  move(keep, t->c);
  polrs_term_free(t);
  mpz_t want;
  mpz_init_set_si(want, 70);
  mpz_mul_2exp(want, want, 130);
  EXPECT_EQ(mpz_cmp(keep, want), 0);
  mpz_clear(want);
  mpz_clear(keep);
  polrs_lterm_free<znode>(nullptr);
}

// Whole lists freed: at lengths around the runs the release walks (256
// nodes), of numbers of every storage (moved out, none taken, a few limbs,
// limbs past the small blocks), the numbers moved out of nodes stay whole
// and nothing else is left (under ASan, a leak or a second release shows).
template <class T>
void free_lists() {
  typedef polrs_node_t<T> node;
  for (int n : {1, 255, 256, 257, 600}) {
    std::vector<int> degs;
    for (int i = 0; i < n; ++i) degs.push_back(i);
    node* head = chain<node>(degs);
    std::vector<std::pair<int, long>> kept;
    std::vector<node*> at;
    for (node* t = head; t; t = t->next) at.push_back(t);
    T out[4];
    int nout = 0;
    for (size_t i = 0; i < at.size(); ++i) {
      T& c = at[i]->c;
      if (i % 97 == 3 && nout < 4) {
        move(out[nout++], c);
        kept.push_back({(int)i, 10L * (long)i});
      } else if (i % 5 == 1) {
        clear(c);
        polr_zero(c);
      } else if (i % 7 == 2) {
        if constexpr (std::is_same_v<T, __mpz_struct[1]>) mpz_mul_2exp(c, c, 1000);
        else mpz_mul_2exp(mpq_numref(c), mpq_numref(c), 1000);
      }
    }
    polrs_lterm_free<node>(head);
    for (int k = 0; k < nout; ++k) {
      T& c = out[k];
      if constexpr (std::is_same_v<T, __mpq_struct[1]>) mpz_tdiv_q_2exp(mpq_numref(c), mpq_numref(c), 130);
      else mpz_tdiv_q_2exp(c, c, 130);
      if constexpr (std::is_same_v<T, __mpq_struct[1]>) EXPECT_EQ(mpz_get_si(mpq_numref(c)), kept[k].second) << n;
      else EXPECT_EQ(mpz_get_si(c), kept[k].second) << n;
      clear(c);
    }
    EXPECT_EQ(nout, std::min(4, (n + 93) / 97)) << n;
  }
}
TEST_F(PolrsNodes, WholeListsOfNumbersOfEveryStorageFreed) {
  free_lists<__mpz_struct[1]>();
  free_lists<__mpq_struct[1]>();
}

// A node type too large for any heap, so that the C library refuses it.
struct t_hugecoef {
  char b[size_t(1) << 60];
};

TEST(PolrsNodesDeathTest, RefusedNodeIsFatal436WithItsSize) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const char* prev = getenv("ASAN_OPTIONS");
  const std::string keep = prev ? prev : "";
  setenv("ASAN_OPTIONS", (keep + (keep.empty() ? "" : ":") + "allocator_may_return_null=1").c_str(), 1);
  typedef polrs_node_t<t_hugecoef> hnode;
  const std::string msg =
      "mémoire insuffisante pour allouer " + std::to_string(sizeof(hnode)) + " octets \\(fballoc_alloc\\)";
  EXPECT_EXIT(polrs_term_malloc<hnode>(3), testing::ExitedWithCode(1), msg);
  if (prev) setenv("ASAN_OPTIONS", keep.c_str(), 1);
  else unsetenv("ASAN_OPTIONS");
}

}  // namespace
