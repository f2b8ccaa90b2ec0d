// The dense coefficient array: empty state, trimming, widening, shrinking and
// the walks, on plain cells and on cells that own storage (checked under ASan),
// and the fatal report of a refused allocation.
#include <gtest/gtest.h>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <map>
#include <random>
#include "coef/coef_reptypes.h"
#include "coef/coefkind.h"
#include "polynomials/polr_testing.h"
#include "polynomials/polrd.h"
#include "runtime/records/records.h"

namespace {

using PolrdBase = PolrTest;

TEST_F(PolrdBase, EmptyContainerAnswersItsBoundsAndYieldsNothing) {
  t_polrdintmp p;
  // The empty state is the range -1..-2, whose length dmax - dmin + 1 is 0.
  init_set0(p);
  EXPECT_EQ(p.getlen(), 0);
  EXPECT_EQ(p.getdegreemin(), -1);
  EXPECT_EQ(p.getdegreemax(), -2);
  EXPECT_EQ(p.getsafedegreemax(), -2);
  EXPECT_FALSE(p.ismonomial());
  EXPECT_TRUE(zlk_iszero(p));
  // The bounds -1 and -2 are probed too, because in the empty state they name no cell, and the two
  // integer extremes must not upset the range test.
  for (int d : {INT_MIN, -2, -1, 0, 1, INT_MAX}) EXPECT_EQ(p.getcoefcheck(d), nullptr) << d;
  // Despite its name, end() is true while the walk still stands on a cell, which is why loops use
  // it as their continue condition. False here means there is nothing to visit.
  EXPECT_FALSE(p.getiter().end());
  EXPECT_FALSE(p.getiter(-5).end());
  EXPECT_FALSE(p.getreverseiter().end());
  // Trimming an empty dense container still reports true, whereas the sparse list reports false
  // when it has nothing to drop.
  EXPECT_TRUE(p.remove0());
  EXPECT_EQ(p.getvar(), nullptr);
  EXPECT_EQ(p.getarray(), nullptr);
  EXPECT_EQ(p.getlen(), 0);
}

TEST_F(PolrdBase, InitialisersGiveTheirRanges) {
  t_polrddbl p;
  // A range whose top is one below its bottom has length 0, so no array is allocated, yet the
  // variable is recorded. That differs from the empty state above, which has none.
  p.init_set(x, 3, 2);
  EXPECT_EQ(p.getarray(), nullptr);
  EXPECT_EQ(p.getlen(), 0);
  EXPECT_EQ(p.getvar(), x);
  t_polrdintmp q;
  q.init_set0(x, -2, 1);
  EXPECT_EQ(dense_of(q), (t_dense{-2, 1, {0, 0, 0, 0}}));
  // getv divides by 2^130 and truncates, so a small non-zero residue would also read as 0. The
  // sign test proves that the cells are exactly zero.
  for (int d = -2; d <= 1; ++d) EXPECT_EQ(mpz_sgn(*q.getcoef(d)), 0);
  q.clear();
  // the one-cell form takes the number over and leaves the caller's invalid
  __mpz_struct n[1];
  setv(n, 7);
  // The GMP storage now belongs to the cell of degree 5 and is released by q.clear(), so n must
  // not be released as an owner as well.
  q.init_set(n, x, 5);
  EXPECT_TRUE(intmp_isinvalid(n));
  EXPECT_EQ(dense_of(q), (t_dense{5, 5, {7}}));
  EXPECT_TRUE(q.ismonomial());
  q.clear();
  double v = 2.5;
  p.init_set(v, y, -3);
  // A double owns nothing, so the caller's variable keeps its value after the same call.
  EXPECT_EQ(v, 2.5);
  EXPECT_EQ(*p.getcoefcheck(-3), 2.5);
  EXPECT_EQ(p.getcoefcheck(-2), nullptr);
  p.clear();
}

TEST_F(PolrdBase, Remove0TrimsBothEndsOnly) {
  const double nan = std::nan("");
  // Only zeros at the ends go, and the remaining cells keep their degrees. In {0, 0, 5, 0} degrees
  // 0, 1 and 3 are dropped, which leaves the range 2..2 and a monomial.
  struct Case {
    const char* what;
    std::vector<double> cells;  // degrees 0..n-1
    bool changed;
    int dmin;
    std::vector<double> left;  // empty: the empty state
  } cases[] = {
      {"zeros around one value", {0, 0, 5, 0}, true, 2, {5}},
      {"every cell zero", {0, 0, 0}, true, -1, {}},
      {"non-zero ends, inner zero", {1, 0, 2}, false, 0, {1, 0, 2}},
      {"a NaN end stays", {0, 3, 0, nan}, true, 1, {3, 0, nan}},
      {"negative zero is zero", {-0.0, 4}, true, 1, {4}},
  };
  for (const Case& c : cases) {
    t_polrddbl p;
    p.init_set(x, 0, (int)c.cells.size() - 1);
    for (size_t i = 0; i < c.cells.size(); ++i) *p.getcoef((int)i) = c.cells[i];
    EXPECT_EQ(p.remove0(), c.changed) << c.what;
    // With no cell left the container falls back to the empty state and loses its variable and its
    // array, so the checks below and the clear do not apply.
    if (c.left.empty()) {
      EXPECT_EQ(p.getvar(), nullptr) << c.what;
      EXPECT_EQ(p.getlen(), 0) << c.what;
      EXPECT_EQ(p.getarray(), nullptr) << c.what;
      continue;
    }
    EXPECT_EQ(p.getvar(), x) << c.what;
    EXPECT_EQ(p.getdegreemin(), c.dmin) << c.what;
    ASSERT_EQ(p.getlen(), (int)c.left.size()) << c.what;
    EXPECT_EQ(p.ismonomial(), c.left.size() == 1) << c.what;
    for (size_t i = 0; i < c.left.size(); ++i) {
      const double got = *p.getcoef(c.dmin + (int)i);
      // NaN never equals itself, so a kept NaN has to be recognised by isnan on both sides.
      EXPECT_TRUE(got == c.left[i] || (std::isnan(got) && std::isnan(c.left[i]))) << c.what << " " << i;
    }
    p.clear();
  }
}

// The same widenings on plain and on GMP cells: the old numbers keep their
// degrees (the GMP ones through the block move), the new cells read 0.
template <class P>
void insertfor0_cases(t_variable* x) {
  // The new range is the smallest one that covers both the old 0..3 and a..b. A request of 6..8
  // therefore gives 0..8, with the gap at 4 and 5 filled by zeros, and a request of 1..2 changes
  // nothing.
  struct Case {
    int a, b;
    t_dense want;
  } cases[] = {
      {1, 2, {0, 3, {1, 2, 3, 4}}},
      {2, 5, {0, 5, {1, 2, 3, 4, 0, 0}}},
      {-2, 1, {-2, 3, {0, 0, 1, 2, 3, 4}}},
      {6, 8, {0, 8, {1, 2, 3, 4, 0, 0, 0, 0, 0}}},
      {-3, 9, {-3, 9, {0, 0, 0, 1, 2, 3, 4, 0, 0, 0, 0, 0, 0}}},
  };
  for (const Case& c : cases) {
    P p;
    dense_set(p, x, 0, {1, 2, 3, 4});
    p.insertfor0(c.a, c.b);
    EXPECT_EQ(dense_of(p), c.want) << c.a << " " << c.b;
    EXPECT_EQ(p.getvar(), x);
    p.clear();
  }
  // an empty container widens from its bounds -1 and -2
  P e;
  init_set0(e);
  // The old bounds take part in the widening even though they hold no cell: min(0, -1) = -1 and
  // max(0, -2) = 0 give two cells, not one. No variable is set by this.
  e.insertfor0(0, 0);
  EXPECT_EQ(dense_of(e), (t_dense{-1, 0, {0, 0}}));
  EXPECT_EQ(e.getvar(), nullptr);
  EXPECT_TRUE(e.remove0());
  EXPECT_EQ(e.getlen(), 0);
  EXPECT_EQ(e.getarray(), nullptr);
}
TEST_F(PolrdBase, Insertfor0KeepsOldCellsAtTheirDegrees) {
  insertfor0_cases<t_polrddbl>(x);
  insertfor0_cases<t_polrdintmp>(x);
  insertfor0_cases<t_polrdratmp>(x);
}

TEST_F(PolrdBase, ReducesizeKeepsTheInnerNumbersAndReleasesTheOthers) {
  t_polrdintmp p;
  dense_set(p, x, 0, {10, 11, 12, 13});
  // The cells at degrees 0 and 3 are discarded although they hold 10 and 13, since shrinking goes
  // by degree and not by value. Their GMP storage has to be released on the way, or ASan reports a
  // leak.
  p.reducesize(1, 2);
  EXPECT_EQ(dense_of(p), (t_dense{1, 2, {11, 12}}));
  EXPECT_EQ(p.getvar(), x);
  p.clear();
}

TEST_F(PolrdBase, MpfrCellsTakeTheThreadsPrecision) {
  ctx.setModenumPrec(60);
  // The expected bit count is read back from the context, so the test does not depend on how the
  // setting above translates into bits.
  const mpfr_prec_t prec = (mpfr_prec_t)ctx.getMpfrBitPrecision();
  t_polrdfpmp p;
  p.init_setNaN(x, 0, 2);
  for (auto it = p.getiter(); it.end(); it.next()) {
    EXPECT_TRUE(mpfr_nan_p(*it.getcoef()));
    EXPECT_EQ(mpfr_get_prec(*it.getcoef()), prec);
  }
  p.clear();
  p.init_set0(x, 0, 1);
  // The cell is already initialised, so it is assigned in place. setv would initialise it again at
  // 80 bits, losing both its storage and the precision under test.
  mpfr_set_si(*p.getcoef(1), 3, MPFR_RNDN);
  p.insertfor0(-1, 3);
  EXPECT_EQ(dense_of(p), (t_dense{-1, 3, {0, 0, 3, 0, 0}}));
  for (auto it = p.getiter(); it.end(); it.next()) {
    // mpfr_init2 leaves a number as NaN, so the cells added by the widening need an explicit zero
    // on top of their initialisation.
    EXPECT_FALSE(mpfr_nan_p(*it.getcoef()));
    EXPECT_EQ(mpfr_get_prec(*it.getcoef()), prec);
  }
  p.clear();
  ctx.setModenumPrec(64);
}

TEST_F(PolrdBase, WalksHonourTheirStartAndLimit) {
  t_polrddbl p;
  dense_set(p, x, -2, {1, 2, 3, 4, 5});  // degrees -2..2
  // The limit is the last degree visited, inclusive: from -2 with limit 0 the walk gives -2, -1,
  // 0. A start below the range moves up to its lowest degree, and a start above it ends the walk
  // at once.
  auto walk = [&](auto it, int limit) {
    std::vector<int> d;
    for (; it.end(limit); it.next()) d.push_back(it.getdegree());
    return d;
  };
  EXPECT_EQ(walk(p.getiter(-9), INT_MAX), (std::vector<int>{-2, -1, 0, 1, 2}));
  EXPECT_EQ(walk(p.getiter(1), INT_MAX), (std::vector<int>{1, 2}));
  EXPECT_EQ(*p.getiter(1).getcoef(), 4);
  EXPECT_EQ(walk(p.getiter(3), INT_MAX), std::vector<int>{});
  EXPECT_EQ(walk(p.getiter(), 0), (std::vector<int>{-2, -1, 0}));
  std::vector<double> back;
  for (auto it = p.getreverseiter(); it.end(); it.next()) back.push_back(*it.getcoef());
  EXPECT_EQ(back, (std::vector<double>{5, 4, 3, 2, 1}));
  // getcoef points at the live cell, so writing through a walk changes the container: the 5 at
  // degree 2 becomes 10.
  for (auto it = p.getiter(); it.end(); it.next()) *it.getcoef() *= 2;
  EXPECT_EQ(*p.getcoef(2), 10);
  p.clear();
}

TEST_F(PolrdBase, TermCountWordOutlivesTheRangeChanges) {
  coef c = coef_zero();
  auto& p = coef2type<t_polrdintmp>(c);
  dense_set(p, x, 0, {0, 1, 0, 2, 0});
  // The number 77 is unrelated to the five cells, so any edit that recomputed or reset the count
  // would show. The range goes from 0..4 to -3..6, then to -1..4, and is finally trimmed to 1..3.
  p.settotalterm(77);
  p.insertfor0(-3, 6);
  EXPECT_EQ(p.gettotalterm(), 77u);
  p.reducesize(-1, 4);
  EXPECT_EQ(p.gettotalterm(), 77u);
  EXPECT_TRUE(p.remove0());
  EXPECT_EQ(dense_of(p), (t_dense{1, 3, {1, 0, 2}}));
  EXPECT_EQ(p.gettotalterm(), 77u);
  p.clear();
}

// Random widenings, writes, trims and shrinks against a map of degree to
// value: the container holds exactly the model's range and values.
template <class P>
void random_against_model(t_variable* x, unsigned seed) {
  std::mt19937 rng(seed);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  P p;
  p.init_set0(x, 0, 0);
  int dmin = 0, dmax = 0;
  // The model has an entry for each degree of the range, zeros included, so its size is also the
  // expected length.
  std::map<int, long> m{{0, 0}};
  for (int step = 0; step < 400; ++step) {
    const int op = pick(0, 3);
    // An empty container must be refilled first, because the other operations draw a degree from
    // dmin..dmax and the distribution needs ordered bounds.
    if (dmin > dmax || op == 0) {  // widen
      int a = pick(-8, 8), b = pick(-8, 8);
      if (a > b) std::swap(a, b);
      if (dmin > dmax) {
        // insertfor0 would pull the bounds -1 and -2 into the new range and leave the variable
        // null, so the refill initialises the container afresh.
        p.init_set0(x, a, b);
        dmin = a, dmax = b;
        m.clear();
        for (int d = a; d <= b; ++d) m[d] = 0;
        continue;
      }
      p.insertfor0(a, b);
      const int lo = std::min(a, dmin), hi = std::max(b, dmax);
      // emplace leaves existing entries alone, so only the degrees that the widening adds become
      // 0.
      for (int d = lo; d <= hi; ++d) m.emplace(d, 0);
      dmin = lo, dmax = hi;
    } else if (op == 1) {  // write a cell, often a zero
      const int d = pick(dmin, dmax);
      const long v = pick(0, 2) ? 0 : pick(-50, 50);
      // setv initialises a raw cell, so the old number is released first; otherwise its GMP or
      // MPFR storage would leak.
      clear(*p.getcoef(d));
      setv(*p.getcoef(d), v);
      m[d] = v;
    } else if (op == 2) {  // trim
      int a = dmin, b = dmax;
      while (a <= b && m[a] == 0) ++a;
      while (b >= a && m[b] == 0) --b;
      const bool changed = a > b || a != dmin || b != dmax;
      ASSERT_EQ(p.remove0(), changed) << step;
      if (a > b) {
        m.clear();
        // These are the container's own empty bounds, so the comparison at the end of the step
        // also holds for an emptied container.
        dmin = -1, dmax = -2;
        ASSERT_EQ(p.getvar(), nullptr);
      } else {
        // upper_bound(b) is the first entry past b, so the copy keeps the degrees a..b inclusive.
        std::map<int, long> k(m.find(a), m.upper_bound(b));
        m.swap(k);
        dmin = a, dmax = b;
      }
    } else {  // shrink
      int a = pick(dmin, dmax), b = pick(dmin, dmax);
      if (a > b) std::swap(a, b);
      p.reducesize(a, b);
      std::map<int, long> k(m.find(a), m.upper_bound(b));
      m.swap(k);
      dmin = a, dmax = b;
    }
    t_dense want{dmin, dmax, {}};
    for (auto& [d, v] : m) want.v.push_back(v);
    ASSERT_EQ(dense_of(p), want) << "step " << step;
  }
  p.clear();
}
TEST_F(PolrdBase, RandomEditsMatchAModel) {
  for (unsigned seed = 1; seed <= 6; ++seed) {
    random_against_model<t_polrddbl>(x, seed);
    random_against_model<t_polrdintmp>(x, seed);
    random_against_model<t_polrdratmp>(x, seed);
    random_against_model<t_polrdfpmp>(x, seed);
  }
}

// A block the C library refuses ends the process with fatal error 436, the
// byte count and the allocator's name. The size is beyond any address space;
// the child runs with the sanitizer's allocator returning null as libc does.
TEST(PolrdGenallocDeathTest, RefusedBlockIsFatal436) {
  // This style runs the test binary again for the child, so the sanitizer reads the changed
  // ASAN_OPTIONS when it starts up.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const char* prev = getenv("ASAN_OPTIONS");
  // The text is copied because setenv may invalidate the pointer that getenv returned.
  const std::string keep = prev ? prev : "";
  setenv("ASAN_OPTIONS", (keep + (keep.empty() ? "" : ":") + "allocator_may_return_null=1").c_str(), 1);
  // This is 2^60 = 1152921504606846976 bytes, the figure in the expected message. Dividing by the
  // element size turns it into the count that alloc takes.
  const size_t huge = size_t(1) << 60;
  EXPECT_EXIT(polrd_genalloc_t<double>::alloc(huge / sizeof(double)), testing::ExitedWithCode(1),
              "mémoire insuffisante pour allouer 1152921504606846976 octets \\(tcoef_gencalloc\\)");
  // The first block is granted and only its growth is refused, which must end in the same report
  // as a refused first allocation.
  EXPECT_EXIT(
      {
        t_zratmp* b = polrd_genalloc_t<t_zratmp>::alloc(3);
        polrd_genalloc_t<t_zratmp>::resize(b, huge / sizeof(t_zratmp));
      },
      testing::ExitedWithCode(1), "mémoire insuffisante pour allouer 1152921504606846976 octets \\(tcoef_gencalloc\\)");
  // A variable that was unset before is removed again rather than left as an empty string.
  if (prev) setenv("ASAN_OPTIONS", keep.c_str(), 1);
  else unsetenv("ASAN_OPTIONS");
}

TEST(PolrdGenalloc, BlocksComeInZeroedGranules) {
  // Sizes are rounded up to whole granules: five doubles need 40 bytes and get 64, and one 16-byte
  // GMP integer gets 32.
  EXPECT_EQ(polrd_genalloc_t<double>::bytes(5), 64u);
  EXPECT_EQ(polrd_genalloc_t<t_zratmp>::bytes(3), 192u);
  EXPECT_EQ(polrd_genalloc_t<__mpz_struct[1]>::bytes(1), 32u);
  EXPECT_EQ(polrd_genalloc_t<double>::alloc(0), nullptr);
  double* b = polrd_genalloc_t<double>::alloc(5);
  // Eight doubles fill the 64 bytes, so the three spare cells beyond the five requested must read
  // zero too.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(b[i], 0.0);
  polrd_genalloc_t<double>::release(b);
}

}  // namespace
