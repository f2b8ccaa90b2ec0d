// Sparse multiply-accumulate: every pair of the product grid through the
// dispatch and through each path on its own, against a schoolbook product over
// exact integers; the placement cases of each path, the choice of path, the
// recorded highest degree and degree sums past 32 bits; long lists with gaps
// of GMP numbers, dense enough for the packed product and too sparse for it,
// against the schoolbook sums.
#include <cfenv>
#include <climits>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>
#include "polynomials/polr_fmacc_testing.h"
#include "polynomials/polrs_fmacc.h"
#include "runtime/errors/errors.h"

namespace {

class PolrsFmacc : public PolrTest {
 protected:
  ~PolrsFmacc() override {
    zlk_seterrorflag(0);
    g_zlk_polrs_fmacc_pathhook = nullptr;
  }
};

// The path the dispatch took and the first coefficient it passed first.
struct t_taken {
  ePolrsFmaccPath path;
  const void* first;
  int calls = 0;
};
t_taken g_taken;
void take(ePolrsFmaccPath p, const void* first) {
  g_taken.path = p;
  g_taken.first = first;
  ++g_taken.calls;
}

// The coefficient pointers and degrees of a list, as the dispatch lays them out.
template <class P>
struct t_arrays {
  std::vector<const typename P::elem_t*> c;
  std::vector<int> d;
  explicit t_arrays(const P& p) : c(p.getlen()), d(p.getlen()) { polrs_fillstackarraydeg(p, c.data(), d.data()); }
  bool isrun() const {
    for (size_t i = 0; i + 1 < d.size(); ++i)
      if (d[i] + 1 != d[i + 1]) return false;
    return true;
  }
};

// One pair (PX, PY) into PD on random operands and destinations: the dispatch
// and every path that serves the operands, truncated (at random orders, some
// negative) and not, with the parallel flag 0 and 1, give dest + x*y; the
// recorded highest degree is the last node's afterwards.
// Long operands (maxlen in the hundreds) take the kinds' fast row kernels.
template <class PX, class PY, class PD>
void random_pair(t_cctx& ctx, t_variable* v, std::mt19937& g, const char* name, int maxlen = 6, int rounds = 16) {
  const bool cx = num_iscomplex<typename PX::elem_t>, cy = num_iscomplex<typename PY::elem_t>;
  const bool cd = num_iscomplex<typename PD::elem_t>;
  std::uniform_int_distribution<int> len(1 + maxlen / 8, maxlen), lo(-5, 5), coin(0, 2), cut(-3, 12 + 3 * maxlen);
  for (int round = 0; round < rounds; ++round) {
    const t_gterms tx = randterms(g, len(g), lo(g), coin(g) == 0, cx);
    const t_gterms ty = randterms(g, len(g), lo(g), coin(g) != 0, cy);
    const t_gterms full = gfmacc({}, tx, ty);
    t_gterms td;
    if (coin(g)) td = randterms(g, len(g), lo(g) + lo(g), true, cd);
    for (auto& [d, c] : full)  // some destination terms cancel the product
      if (coin(g) == 0) td[d] = {-c.re, -c.im};
    const int order = full.begin()->first + cut(g) - 3;
    PX x;
    PY y;
    sbuild(x, v, tx, 99), sbuild(y, v, ty, 99);
    const t_arrays<PX> ax(x);
    const t_arrays<PY> ay(y);
    const int lowsum = ax.d[0] + ay.d[0];
    for (int form = 0; form < 8; ++form) {
      // even forms untruncated, odd ones truncated at order
      const bool tr = form % 2;
      const int path = form / 2;  // 0 dispatch, 1 list walk, 2 two runs, 3 one run
      if (path == 2 && !(ax.isrun() && ay.isrun())) continue;
      if (path == 3 && ax.isrun() == ay.isrun()) continue;
      PD d;
      sbuild(d, v, td, td.empty() ? 0 : td.rbegin()->first);
      bool ok = false;
      if (path == 0 && !tr) {
        ok = polr_fmaccnotr_polr_polr_same(d, x, y, round % 2);
      } else if (path == 0) {
        t_trunc t(ctx, v, order);
        ok = polrs_fmacctr_polrs_polrs_same(&ctx, d, x, y, t.W.get(), round % 2);
      } else if (path == 1) {
        ok = tr ? polrs_fmacctr_polrs_polrs_same_naive(d, x, y, order, round % 2)
                : polrs_fmaccnotr_polrs_polrs_same_naive(d, x, y, round % 2);
      } else if (path == 2) {
        ok = tr ? polrs_fmacctr_polrs_polrs_same_dense(d, ax.c.data(), (int)ax.c.size(), ay.c.data(),
                                                       (int)ay.c.size(), lowsum, order)
                : polrs_fmaccnotr_polrs_polrs_same_dense(d, ax.c.data(), (int)ax.c.size(), ay.c.data(),
                                                         (int)ay.c.size(), lowsum);
      } else if (ax.isrun()) {
        ok = tr ? polrs_fmacctr_polrs_polrs_same_dense1(d, ax.c.data(), ax.d.data(), (int)ax.c.size(), ay.c.data(),
                                                        ay.d.data(), (int)ay.c.size(), order)
                : polrs_fmaccnotr_polrs_polrs_same_dense1(d, ax.c.data(), ax.d.data(), (int)ax.c.size(),
                                                          ay.c.data(), ay.d.data(), (int)ay.c.size());
      } else {
        ok = tr ? polrs_fmacctr_polrs_polrs_same_dense1(d, ay.c.data(), ay.d.data(), (int)ay.c.size(), ax.c.data(),
                                                        ax.d.data(), (int)ax.c.size(), order)
                : polrs_fmaccnotr_polrs_polrs_same_dense1(d, ay.c.data(), ay.d.data(), (int)ay.c.size(),
                                                          ax.c.data(), ax.d.data(), (int)ax.c.size());
      }
      const std::string what = std::string(name) + " round " + std::to_string(round) + " path " +
                               std::to_string(path) + (tr ? " truncated at " + std::to_string(order) : "");
      EXPECT_TRUE(ok) << what;
      EXPECT_EQ(sterms(d), gfmacc(td, tx, ty, tr ? order : INT64_MAX)) << what;
      EXPECT_EQ(d.getdegreemax(), slastdeg(d)) << what;
      EXPECT_EQ(d.getvar(), v) << what;
      d.clear();
    }
    x.clear(), y.clear();
  }
}

#define ZLK_GRID(F)                                                                                            \
  F(t_polrsdbl, t_polrsdbl, t_polrsdbl) F(t_polrsdbl, t_polrszdbl, t_polrszdbl)                                \
  F(t_polrsdbl, t_polrsintmp, t_polrsdbl) F(t_polrsdbl, t_polrszintmp, t_polrszdbl)                            \
  F(t_polrsdbl, t_polrsratmp, t_polrsdbl) F(t_polrsdbl, t_polrszratmp, t_polrszdbl)                            \
  F(t_polrszdbl, t_polrsdbl, t_polrszdbl) F(t_polrszdbl, t_polrszdbl, t_polrszdbl)                             \
  F(t_polrszdbl, t_polrsintmp, t_polrszdbl) F(t_polrszdbl, t_polrszintmp, t_polrszdbl)                         \
  F(t_polrszdbl, t_polrsratmp, t_polrszdbl) F(t_polrszdbl, t_polrszratmp, t_polrszdbl)                         \
  F(t_polrsintmp, t_polrsdbl, t_polrsdbl) F(t_polrsintmp, t_polrszdbl, t_polrszdbl)                            \
  F(t_polrsintmp, t_polrsintmp, t_polrsintmp) F(t_polrsintmp, t_polrszintmp, t_polrszintmp)                    \
  F(t_polrsintmp, t_polrsratmp, t_polrsratmp) F(t_polrsintmp, t_polrszratmp, t_polrszratmp)                    \
  F(t_polrszintmp, t_polrsdbl, t_polrszdbl) F(t_polrszintmp, t_polrszdbl, t_polrszdbl)                         \
  F(t_polrszintmp, t_polrsintmp, t_polrszintmp) F(t_polrszintmp, t_polrszintmp, t_polrszintmp)                 \
  F(t_polrszintmp, t_polrsratmp, t_polrszratmp) F(t_polrszintmp, t_polrszratmp, t_polrszratmp)                 \
  F(t_polrsratmp, t_polrsdbl, t_polrsdbl) F(t_polrsratmp, t_polrszdbl, t_polrszdbl)                            \
  F(t_polrsratmp, t_polrsintmp, t_polrsratmp) F(t_polrsratmp, t_polrszintmp, t_polrszratmp)                    \
  F(t_polrsratmp, t_polrsratmp, t_polrsratmp) F(t_polrsratmp, t_polrszratmp, t_polrszratmp)                    \
  F(t_polrszratmp, t_polrsdbl, t_polrszdbl) F(t_polrszratmp, t_polrszdbl, t_polrszdbl)                         \
  F(t_polrszratmp, t_polrsintmp, t_polrszratmp) F(t_polrszratmp, t_polrszintmp, t_polrszratmp)                 \
  F(t_polrszratmp, t_polrsratmp, t_polrszratmp) F(t_polrszratmp, t_polrszratmp, t_polrszratmp)                 \
  F(t_polrsfpmp, t_polrsfpmp, t_polrsfpmp) F(t_polrsfpmp, t_polrszfpmp, t_polrszfpmp)                          \
  F(t_polrszfpmp, t_polrsfpmp, t_polrszfpmp) F(t_polrszfpmp, t_polrszfpmp, t_polrszfpmp)                       \
  F(t_polrsquad, t_polrsquad, t_polrsquad) F(t_polrsquad, t_polrszquad, t_polrszquad)                          \
  F(t_polrszquad, t_polrsquad, t_polrszquad) F(t_polrszquad, t_polrszquad, t_polrszquad)                       \
  F(t_polrsintdbl, t_polrsintdbl, t_polrsintdbl)

TEST_F(PolrsFmacc, EveryPairAndPathGivesTheSchoolbookSums) {
  std::mt19937 g(26106);
#define ZLK_PAIR(PX, PY, PD) random_pair<PX, PY, PD>(ctx, x, g, #PX " * " #PY);
  ZLK_GRID(ZLK_PAIR)
#undef ZLK_PAIR
}

TEST_F(PolrsFmacc, LongOperandsGiveTheSchoolbookSumsOnEveryPath) {
  std::mt19937 g(26107);
  random_pair<t_polrsintmp, t_polrsintmp, t_polrsintmp>(ctx, x, g, "intmp", 200, 10);
  random_pair<t_polrsratmp, t_polrsratmp, t_polrsratmp>(ctx, x, g, "ratmp", 200, 10);
  random_pair<t_polrsdbl, t_polrsdbl, t_polrsdbl>(ctx, x, g, "dbl", 200, 10);
}

// Long lists of doubles (past the dispatch's array limit) through both
// entries: runs and lists with gaps, into an empty destination and into one
// holding terms (some cancel sums of the product, some lie between them),
// truncated below and above the product's top, each made twice (the
// thread's kept arrays then reused), every cell the exact integer sum. Terms
// a stride apart span several times their count: long enough, they go through
// the transform laid over their spans, and into terms through the spans'
// array.
TEST_F(PolrsFmacc, LongDoubleListsThroughBothEntriesGiveTheSchoolbookSums) {
  std::mt19937 g(26108);
  struct t_case {
    int nx, ny;
    bool gaps, withdest;
    int cut;         // the order, from the lowest product degree; -1 untruncated
    int stride = 0;  // the degrees between terms, 0: runs or random gaps
  } cases[] = {{1100, 1000, false, false, -1},    {1500, 700, false, true, -1},     {1200, 1100, true, true, -1},
               {1100, 1000, false, false, 900},   {1300, 900, true, true, 1500},    {1000, 1100, false, true, 5000},
               {6000, 5000, false, false, -1, 5}, {5000, 6000, false, true, -1, 7}, {6000, 5000, false, false, 40000, 5},
               {1500, 1200, false, false, -1, 15}, {3000, 2500, false, false, -1, 40},
               {3000, 2500, false, false, 70001, 40}, {2500, 3000, false, true, 70001, 40}};
  auto terms = [&](int n, int lo, const t_case& c) {
    if (!c.stride) return randterms(g, n, lo, c.gaps, false);
    t_gterms t;
    std::uniform_int_distribution<int> val(1, 4);
    for (int i = 0; i < n; ++i) t[lo + c.stride * i] = {g() % 2 ? val(g) : -val(g), 0};
    return t;
  };
  for (const t_case& c : cases) {
    const t_gterms tx = terms(c.nx, -4, c), ty = terms(c.ny, 3, c);
    const int lo = tx.begin()->first + ty.begin()->first, order = lo + c.cut;
    // the schoolbook sums over the degree span, in arrays (a map per product
    // is slow at these lengths)
    std::vector<long> sums((size_t)(tx.rbegin()->first + ty.rbegin()->first - lo + 1), 0);
    for (auto& [dx, a] : tx)
      for (auto& [dy, b] : ty) sums[(size_t)(dx + dy - lo)] += a.re * b.re;
    t_gterms td, want;
    if (c.withdest) {
      td = randterms(g, 300, lo - 50, true, false);
      for (size_t k = 0; k < sums.size(); ++k)
        if (sums[k] && g() % 7 == 0) td[lo + (int)k] = {-sums[k], 0};
    }
    want = td;
    for (size_t k = 0; k < sums.size(); ++k)
      if (c.cut < 0 || lo + (int)k <= order) want[lo + (int)k] = want[lo + (int)k] + t_gi{sums[k], 0};
    for (auto it = want.begin(); it != want.end();) it = it->second.iszero() ? want.erase(it) : std::next(it);
    t_polrsdbl x1, y1;
    sbuild(x1, x, tx, tx.rbegin()->first), sbuild(y1, x, ty, ty.rbegin()->first);
    for (int round = 0; round < 2; ++round) {
      const std::string what = std::to_string(c.nx) + "x" + std::to_string(c.ny) + (c.gaps ? " gaps" : "") +
                               " stride " + std::to_string(c.stride) + (c.withdest ? " into terms" : "") + " cut " +
                               std::to_string(c.cut) + " round " + std::to_string(round);
      t_polrsdbl d;
      sbuild(d, x, td, td.empty() ? 0 : td.rbegin()->first);
      bool ok;
      if (c.cut < 0) {
        ok = polr_fmaccnotr_polr_polr_same(d, x1, y1, 0);
      } else {
        t_trunc t(ctx, x, order);
        ok = polrs_fmacctr_polrs_polrs_same(&ctx, d, x1, y1, t.W.get(), 0);
      }
      EXPECT_TRUE(ok) << what;
      EXPECT_EQ(sterms(d), want) << what;
      EXPECT_EQ(d.getdegreemax(), slastdeg(d)) << what;
      d.clear();
    }
    x1.clear(), y1.clear();
  }
}

// The list walk into an empty destination and into one whose recorded highest
// degree lies below the new nodes: rows that start above, below and at the end
// of the previous row.
TEST_F(PolrsFmacc, ListWalkPlacesEveryRow) {
  struct Case {
    const char* what;
    t_gterms x, y, dest, want;
  } cases[] = {
      {"second row above the first", {{0, {1}}, {10, {2}}}, {{0, {3}}, {2, {5}}}, {},
       {{0, {3}}, {2, {5}}, {10, {6}}, {12, {10}}}},
      {"second row starts inside the first", {{0, {1}}, {2, {2}}}, {{0, {3}}, {5, {5}}}, {},
       {{0, {3}}, {2, {6}}, {5, {5}}, {7, {10}}}},
      {"second row starts at the first's end", {{0, {1}}, {5, {2}}}, {{0, {3}}, {5, {5}}}, {},
       {{0, {3}}, {5, {11}}, {10, {10}}}},
      {"nodes around and between", {{0, {1}}, {2, {2}}}, {{0, {3}}, {5, {5}}}, {{-4, {1}}, {1, {1}}, {3, {1}}},
       {{-4, {1}}, {0, {3}}, {1, {1}}, {2, {6}}, {3, {1}}, {5, {5}}, {7, {10}}}},
  };
  for (const Case& c : cases)
    for (int stale : {0, 1}) {
      t_polrsintmp x1, y1, d;
      sbuild(x1, x, c.x, 0), sbuild(y1, x, c.y, 0);
      // a recorded highest degree below the nodes the walk links
      sbuild(d, x, c.dest, stale ? -50 : (c.dest.empty() ? 0 : c.dest.rbegin()->first));
      EXPECT_TRUE(polrs_fmaccnotr_polrs_polrs_same_naive(d, x1, y1, 0)) << c.what;
      EXPECT_EQ(sterms(d), c.want) << c.what;
      EXPECT_EQ(d.getdegreemax(), c.want.rbegin()->first) << c.what << " stale " << stale;
      d.clear(), x1.clear(), y1.clear();
    }
}

// A product that cancels a destination node removes it, and any other zero
// node with it; the recorded highest degree becomes the last node's (0 when
// none remains). Each path, same operands.
TEST_F(PolrsFmacc, CancellationRemovesNodesOnEveryPath) {
  struct Case {
    const char* what;
    t_gterms x, y, dest, want;
  } cases[] = {
      {"top node cancels (list walk)", {{0, {1}}, {3, {1}}}, {{0, {1}}, {2, {1}}}, {{5, {-1}}, {9, {4}}},
       {{0, {1}}, {2, {1}}, {3, {1}}, {9, {4}}}},
      {"last node cancels (two runs)", {{0, {1}}, {1, {1}}}, {{0, {1}}}, {{1, {-1}}}, {{0, {1}}}},
      {"everything cancels (one run)", {{0, {2}}, {1, {3}}}, {{0, {1}}, {4, {1}}},
       {{0, {-2}}, {1, {-3}}, {4, {-2}}, {5, {-3}}}, {}},
      {"a zero node that was there goes too", {{0, {1}}}, {{0, {1}}}, {{-1, {0}}, {0, {-1}}}, {}},
  };
  for (const Case& c : cases) {
    t_polrsintmp x1, y1, d;
    sbuild(x1, x, c.x, 0), sbuild(y1, x, c.y, 0);
    sbuild(d, x, c.dest, 99);
    EXPECT_TRUE(polr_fmaccnotr_polr_polr_same(d, x1, y1, 0)) << c.what;
    EXPECT_EQ(sterms(d), c.want) << c.what;
    EXPECT_EQ(d.getdegreemax(), c.want.empty() ? 0 : c.want.rbegin()->first) << c.what;
    d.clear(), x1.clear(), y1.clear();
  }
}

// Truncated paths compare degrees as signed values: with order -1 a product of
// degree -2 is formed, one of degree 0 is not; an order below every product
// leaves dest as it was, its recorded highest degree included.
TEST_F(PolrsFmacc, TruncationIsSignedAndCutsEachPath) {
  const t_gterms tx = {{-3, {1}}, {-1, {2}}}, ty = {{1, {1}}, {3, {1}}};
  for (int order : {-1, -3, 0}) {
    t_polrsdbl x1, y1, d;
    sbuild(x1, x, tx, 0), sbuild(y1, x, ty, 0);
    sbuild(d, x, {{7, {1}}}, 42);
    EXPECT_TRUE(polrs_fmacctr_polrs_polrs_same_naive(d, x1, y1, order, 1));
    EXPECT_EQ(sterms(d), gfmacc({{7, {1}}}, tx, ty, order)) << order;
    if (order < -2) {
      EXPECT_EQ(d.getdegreemax(), 42) << "untouched";
    }
    d.clear(), x1.clear(), y1.clear();
  }
}

// Two runs: 1+x+x^2 times 1+x gives 1, 2, 2, 1; truncated at the lowest degree
// only x0*y0; inside the product no node above the order, and destination
// nodes outside the product stay unless zero.
TEST_F(PolrsFmacc, TwoRunsBuildEveryDegreeThenAccumulate) {
  const t_gterms tx = {{0, {1}}, {1, {1}}, {2, {1}}}, ty = {{0, {1}}, {1, {1}}};
  struct Case {
    const char* what;
    int order;  // INT_MAX: untruncated
    t_gterms dest, want;
  } cases[] = {
      {"empty dest", INT_MAX, {}, {{0, {1}}, {1, {2}}, {2, {2}}, {3, {1}}}},
      {"order at the lowest degree", 0, {}, {{0, {1}}}},
      {"order inside", 1, {{-2, {5}}, {-1, {0}}, {1, {-2}}, {2, {9}}, {6, {3}}}, {{-2, {5}}, {0, {1}}, {2, {9}}, {6, {3}}}},
  };
  for (const Case& c : cases) {
    t_polrsintmp x1, y1, d;
    sbuild(x1, x, tx, 0), sbuild(y1, x, ty, 0);
    sbuild(d, x, c.dest, 0);
    const t_arrays<t_polrsintmp> ax(x1), ay(y1);
    if (c.order == INT_MAX)
      EXPECT_TRUE(polrs_fmaccnotr_polrs_polrs_same_dense(d, ax.c.data(), 3, ay.c.data(), 2, 0)) << c.what;
    else
      EXPECT_TRUE(polrs_fmacctr_polrs_polrs_same_dense(d, ax.c.data(), 3, ay.c.data(), 2, 0, c.order)) << c.what;
    EXPECT_EQ(sterms(d), c.want) << c.what;
    EXPECT_EQ(d.getdegreemax(), c.want.rbegin()->first) << c.what;
    d.clear(), x1.clear(), y1.clear();
  }
  // operands of mixed kinds land in the grid's result class
  t_polrsratmp q;
  t_polrszdbl z;
  t_polrszdbl d;
  sbuild(q, x, {{4, {1}}, {5, {-3}}}, 0);
  sbuild(z, x, {{1, {2, 1}}}, 0);
  d.init_set(x, 0, 0);
  EXPECT_TRUE(polr_fmaccnotr_polr_polr_same(d, q, z, 0));
  EXPECT_EQ(sterms(d), (t_gterms{{5, {2, 1}}, {6, {-6, -3}}}));
  q.clear(), z.clear(), d.clear();
}

// One run (degrees 3, 4, 5) times another operand (degrees 0, 2, 7): row 2
// reaches degree 5 by accumulation; with order 6 only degrees 3 to 6 and row 3
// is not started.
TEST_F(PolrsFmacc, OneRunRowsFollowTheList) {
  const t_gterms run = {{3, {1}}, {4, {2}}, {5, {3}}}, other = {{0, {1}}, {2, {10}}, {7, {100}}};
  for (int order : {INT_MAX, 6}) {
    t_polrsintmp r, o, d;
    sbuild(r, x, run, 0), sbuild(o, x, other, 0);
    d.init_set(x, 0, 0);
    const t_arrays<t_polrsintmp> ar(r), ao(o);
    if (order == INT_MAX)
      EXPECT_TRUE(polrs_fmaccnotr_polrs_polrs_same_dense1(d, ar.c.data(), ar.d.data(), 3, ao.c.data(), ao.d.data(), 3));
    else
      EXPECT_TRUE(polrs_fmacctr_polrs_polrs_same_dense1(d, ar.c.data(), ar.d.data(), 3, ao.c.data(), ao.d.data(), 3,
                                                        order));
    const t_gterms want = gfmacc({}, run, other, order);
    EXPECT_EQ(sterms(d), want);
    std::vector<int> degs;
    for (auto& [k, v] : want) degs.push_back(k);
    EXPECT_EQ(degs, order == INT_MAX ? (std::vector<int>{3, 4, 5, 6, 7, 10, 11, 12}) : (std::vector<int>{3, 4, 5, 6}));
    EXPECT_EQ(sterms(d)[5].re, 3 + 10);
    EXPECT_EQ(d.getdegreemax(), degs.back());
    d.clear(), r.clear(), o.clear();
  }
}

// A number that logs the factors of each product it receives, to see which
// operand stands on the left.
struct t_side {
  long v;
};
std::vector<std::pair<long, long>> g_sides;
void allocate(t_side& c) { c.v = 0; }
void clear(t_side&) {}
bool zlk_iszero(const t_side&) { return false; }
void mul(t_side& r, const t_side& a, const t_side& b) {
  r.v = a.v * b.v;
  g_sides.push_back({a.v, b.v});
}
void fminc(t_side& r, const t_side& a, const t_side& b) {
  r.v += a.v * b.v;
  g_sides.push_back({a.v, b.v});
}
struct t_polrsside : t_polrs_base<t_polrsside, t_side, polrs_node_t<t_side>, polrs_fballoc_t<polrs_node_t<t_side>>> {};

// The run's coefficient is the left factor, whichever operand the run is.
TEST_F(PolrsFmacc, TheRunIsTheLeftFactor) {
  auto make = [&](t_polrsside& p, std::vector<std::pair<int, long>> ts) {
    p.init_set(x, 0, 0);
    polrs_node_t<t_side>* last = nullptr;
    for (auto [d, v] : ts) last = p.insertnext(d, last), last->c.v = v;
  };
  for (int yrun : {0, 1}) {
    t_polrsside gaps, run, d;
    make(gaps, {{0, 2}, {5, 3}});
    make(run, {{1, 100}, {2, 200}});
    d.init_set(x, 0, 0);
    g_sides.clear();
    if (yrun) polr_fmaccnotr_polr_polr_same(d, gaps, run, 0);
    else polr_fmaccnotr_polr_polr_same(d, run, gaps, 0);
    ASSERT_EQ(g_sides.size(), 4u);
    for (auto [l, r] : g_sides) EXPECT_GE(l, 100) << (yrun ? "y" : "x") << " is the run";
    d.clear(), gaps.clear(), run.clear();
  }
}

// The dispatch's choice of path, seen through its recording hook.
TEST_F(PolrsFmacc, DispatchChoosesThePathBySizeAndRuns) {
  g_zlk_polrs_fmacc_pathhook = take;
  auto run = [](int lo, int n) {
    t_gterms t;
    for (int i = 0; i < n; ++i) t[lo + i] = {1 + i % 3};
    return t;
  };
  struct Case {
    const char* what;
    t_gterms x, y;
    ePolrsFmaccPath path;
    int first;  // 0: x's first coefficient, 1: y's, 2: none
  } cases[] = {
      {"2000 terms, two runs", run(0, 1999), run(-5, 1), ePolrsFmaccPath::dense, 0},
      {"2001 terms, two runs", run(0, 2000), run(-5, 1), ePolrsFmaccPath::naive, 2},
      {"one term and a gap", {{4, {2}}}, {{0, {1}}, {2, {1}}, {3, {1}}}, ePolrsFmaccPath::dense1, 0},
      {"a gap and one term", {{0, {1}}, {2, {1}}}, {{4, {2}}}, ePolrsFmaccPath::dense1, 1},
      {"runs 2..4 and 5..6", run(2, 3), run(5, 2), ePolrsFmaccPath::dense, 0},
      {"one term each", {{7, {2}}}, {{-9, {3}}}, ePolrsFmaccPath::dense, 0},
      {"two gaps", {{0, {1}}, {2, {1}}}, {{0, {1}}, {3, {1}}}, ePolrsFmaccPath::naive, 0},
  };
  // a square: y is x itself, read twice through its own arrays
  for (const t_gterms& t : {t_gterms{{0, {1}}, {1, {2}}}, t_gterms{{0, {1}}, {1, {2}}, {3, {-1}}}}) {
    t_polrsdbl x1, d;
    sbuild(x1, x, t, 0);
    d.init_set(x, 0, 0);
    EXPECT_TRUE(polr_fmaccnotr_polr_polr_same(d, x1, x1, 0));
    EXPECT_EQ(sterms(d), gfmacc({}, t, t));
    d.clear(), x1.clear();
  }
  for (const Case& c : cases)
    for (int tr : {0, 1}) {
      t_polrsdbl x1, y1, d;
      sbuild(x1, x, c.x, 0), sbuild(y1, x, c.y, 0);
      d.init_set(x, 0, 0);
      g_taken = {};
      const int order = c.x.rbegin()->first + c.y.rbegin()->first;
      if (tr) {
        t_trunc t(ctx, x, order);
        EXPECT_TRUE(polrs_fmacctr_polrs_polrs_same(&ctx, d, x1, y1, t.W.get(), 0)) << c.what;
      } else {
        EXPECT_TRUE(polr_fmaccnotr_polr_polr_same(d, x1, y1, 0)) << c.what;
      }
      EXPECT_EQ(g_taken.calls, 1) << c.what;
      EXPECT_EQ(g_taken.path, c.path) << c.what;
      const void* first = c.first == 0 ? (const void*)x1.getrootterm()->getcoef()
                          : c.first == 1 ? (const void*)y1.getrootterm()->getcoef()
                                         : nullptr;
      EXPECT_EQ(g_taken.first, first) << c.what;
      EXPECT_EQ(sterms(d), gfmacc({}, c.x, c.y)) << c.what;
      d.clear(), x1.clear(), y1.clear();
    }
  // mixed kinds: x {0, 2} of GMP integers, y {1, 2, 3} of doubles: the one-run
  // member (double, GMP integer) with y's arrays first
  t_polrsintmp xi;
  t_polrsdbl yd, d;
  sbuild(xi, x, {{0, {2}}, {2, {-1}}}, 0);
  sbuild(yd, x, {{1, {1}}, {2, {3}}, {3, {5}}}, 0);
  d.init_set(x, 0, 0);
  g_taken = {};
  EXPECT_TRUE(polr_fmaccnotr_polr_polr_same(d, xi, yd, 0));
  EXPECT_EQ(g_taken.path, ePolrsFmaccPath::dense1);
  EXPECT_EQ(g_taken.first, (const void*)yd.getrootterm()->getcoef());
  EXPECT_EQ(sterms(d), gfmacc({}, {{0, {2}}, {2, {-1}}}, {{1, {1}}, {2, {3}}, {3, {5}}}));
  xi.clear(), yd.clear(), d.clear();
}

// (1+x)^a * (1+x)^b - (1+x)^(a+b) is zero on both sides of the threshold: the
// destination starts as -(1+x)^(a+b) and ends empty.
TEST_F(PolrsFmacc, BinomialProductsCancelAcrossTheThreshold) {
  g_zlk_polrs_fmacc_pathhook = take;
  auto binomial = [&](t_polrsintmp& p, unsigned n, int sign) {
    p.init_set(x, (int)n, n + 1);
    polrs_node_t<__mpz_struct[1]>* last = nullptr;
    for (unsigned k = 0; k <= n; ++k) {
      last = p.insertnext((int)k, last);
      mpz_init(last->c);
      mpz_bin_uiui(last->c, n, k);
      if (sign < 0) mpz_neg(last->c, last->c);
    }
  };
  struct Case {
    unsigned a, b;
    ePolrsFmaccPath path;
  } cases[] = {{1500, 600, ePolrsFmaccPath::naive}, {1000, 998, ePolrsFmaccPath::dense}};
  for (const Case& c : cases) {
    t_polrsintmp pa, pb, d;
    binomial(pa, c.a, 1), binomial(pb, c.b, 1), binomial(d, c.a + c.b, -1);
    EXPECT_TRUE(polr_fmaccnotr_polr_polr_same(d, pa, pb, 0));
    EXPECT_EQ(g_taken.path, c.path) << c.a;
    EXPECT_EQ(d.getrootterm(), nullptr) << c.a;
    EXPECT_EQ(d.getdegreemax(), 0) << c.a;
    d.clear(), pa.clear(), pb.clear();
  }
}

// A product degree past the 32-bit range is error 705 on the dispatch and on
// each path, and dest is left as it was; a truncation that cuts every such
// degree forms nothing and reports nothing.
TEST_F(PolrsFmacc, DegreeSumsPast32BitsAreError705) {
  struct Case {
    const char* what;
    int xd, yd;
    int order;  // INT_MAX: untruncated
    bool error;
  } cases[] = {
      {"x^2e9 * x^2e9", 2000000000, 2000000000, INT_MAX, true},
      {"x^-2e9 * x^-2e9", -2000000000, -2000000000, INT_MAX, true},
      {"x^-2e9 * x^-2e9 truncated", -2000000000, -2000000000, 0, true},
      {"x^2e9 * x^2e9 cut by the order", 2000000000, 2000000000, 10, false},
      {"top of the range", INT_MAX - 1, 1, INT_MAX, false},
  };
  for (const Case& c : cases)
    for (int path = 0; path < 4; ++path) {
      // a run of two terms and one term: every path serves it
      const t_gterms tx = {{c.xd - 1, {1}}, {c.xd, {1}}}, ty = {{c.yd, {3}}};
      t_polrsdbl x1, y1, d;
      sbuild(x1, x, tx, 0), sbuild(y1, x, ty, 0);
      sbuild(d, x, {{0, {5}}}, 0);
      const t_arrays<t_polrsdbl> ax(x1), ay(y1);
      const int64_t lo64 = (int64_t)ax.d[0] + ay.d[0];
      zlk_seterrorflag(0);
      bool ok = true;
      const bool tr = c.order != INT_MAX;
      if (path == 0) {
        if (tr) {
          t_trunc t(ctx, x, c.order);
          ok = polrs_fmacctr_polrs_polrs_same(&ctx, d, x1, y1, t.W.get(), 0);
        } else {
          ok = polr_fmaccnotr_polr_polr_same(d, x1, y1, 0);
        }
      } else if (path == 1) {
        ok = tr ? polrs_fmacctr_polrs_polrs_same_naive(d, x1, y1, c.order, 0)
                : polrs_fmaccnotr_polrs_polrs_same_naive(d, x1, y1, 0);
      } else if (path == 2) {
        if (lo64 < INT_MIN || lo64 > INT_MAX) {  // no 32-bit lowest degree to pass
          d.clear(), x1.clear(), y1.clear();
          continue;
        }
        ok = tr ? polrs_fmacctr_polrs_polrs_same_dense(d, ax.c.data(), 2, ay.c.data(), 1, (int)lo64, c.order)
                : polrs_fmaccnotr_polrs_polrs_same_dense(d, ax.c.data(), 2, ay.c.data(), 1, (int)lo64);
      } else {
        ok = tr ? polrs_fmacctr_polrs_polrs_same_dense1(d, ax.c.data(), ax.d.data(), 2, ay.c.data(), ay.d.data(), 1,
                                                        c.order)
                : polrs_fmaccnotr_polrs_polrs_same_dense1(d, ax.c.data(), ax.d.data(), 2, ay.c.data(), ay.d.data(), 1);
      }
      const std::string what = std::string(c.what) + " path " + std::to_string(path);
      EXPECT_EQ(ok, !c.error) << what;
      EXPECT_EQ(zlk_errorflag(), c.error ? 1 : 0) << what;
      if (c.error || tr)
        EXPECT_EQ(sterms(d), (t_gterms{{0, {5}}})) << what;
      else
        EXPECT_EQ(sterms(d), gfmacc({{0, {5}}}, tx, ty)) << what;
      zlk_seterrorflag(0);
      d.clear(), x1.clear(), y1.clear();
    }
}

}  // namespace

namespace {

// Random doubles of mixed magnitudes, where the order of the sums shows in the
// rounded result: the dense kernel, the sparse path for two runs and the list
// walk add every cell's products in ascending order of x's index, so their
// results agree bit for bit, truncated or not.
TEST_F(PolrsFmacc, RoundedSumsAgreeBitwiseOnDenseAndSparsePaths) {
  std::mt19937 g(2610);
  std::uniform_real_distribution<double> mant(-1.0, 1.0);
  std::uniform_int_distribution<int> expo(-30, 30), len(1, 40), lo(-10, 10);
  // later rounds: operands with gaps (the list walk then runs alone beside
  // the dense product, whose cells in the gaps are zeros), last wide ones,
  // whose spans are up to thirty times their terms (the sums then in an
  // array over the spans, or along the lists past the array's bound)
  bool gaps = false;
  int widest = 3;
  auto draw = [&](int n, int d0) {
    std::vector<std::pair<int, double>> t;
    for (int i = 0, d = d0; i < n; ++i, d += gaps ? 1 + (int)(g() % widest) : 1)
      t.push_back({d, std::ldexp(mant(g), expo(g))});
    return t;
  };
  for (int round = 0; round < 180; ++round) {
    gaps = round >= 60;
    widest = round >= 120 ? 30 : 3;
    const auto tx = draw(len(g), lo(g)), ty = draw(len(g), lo(g)), td = draw(len(g), lo(g) - 5);
    const int order = tx[0].first + ty[0].first + len(g);
    const bool tr = round % 2;
    t_polrddbl dx, dy, dd;
    t_polrsdbl sx, sy, s1, s2;
    auto dense = [&](t_polrddbl& p, const std::vector<std::pair<int, double>>& t) {
      p.init_set0(x, t.front().first, t.back().first);
      for (auto [d, v] : t) *p.getcoef(d) = v;
    };
    auto sparse = [&](t_polrsdbl& p, const std::vector<std::pair<int, double>>& t) {
      p.init_set(x, t.back().first, (uint32_t)t.size());
      polrs_node_t<double>* last = nullptr;
      for (auto [d, v] : t) last = p.insertnext(d, last), last->c = v;
    };
    dense(dx, tx), dense(dy, ty), dense(dd, td);
    sparse(sx, tx), sparse(sy, ty), sparse(s1, td), sparse(s2, td);
    const t_arrays<t_polrsdbl> ax(sx), ay(sy);
    if (tr) {
      t_trunc t(ctx, x, order);
      x->settrdegmin(INT_MIN);
      EXPECT_TRUE(polrd_fmacctr_polrd_polrd_same(&ctx, dd, dx, dy, t.W.get(), 0));
      x->settrdegmin(-30000);
      if (!gaps)
        EXPECT_TRUE(polrs_fmacctr_polrs_polrs_same_dense(s1, ax.c.data(), (int)tx.size(), ay.c.data(),
                                                         (int)ty.size(), tx[0].first + ty[0].first, order));
      EXPECT_TRUE(polrs_fmacctr_polrs_polrs_same_naive(s2, sx, sy, order, 0));
    } else {
      EXPECT_TRUE(polr_fmaccnotr_polr_polr_same(dd, dx, dy, 0));
      if (!gaps)
        EXPECT_TRUE(polrs_fmaccnotr_polrs_polrs_same_dense(s1, ax.c.data(), (int)tx.size(), ay.c.data(),
                                                           (int)ty.size(), tx[0].first + ty[0].first));
      EXPECT_TRUE(polrs_fmaccnotr_polrs_polrs_same_naive(s2, sx, sy, 0));
    }
    std::vector<std::pair<int, double>> got_d, got_1, got_2;
    for (auto it = dd.getiter(); it.end(); it.next())
      if (*it.getcoef() != 0.0) got_d.push_back({it.getdegree(), *it.getcoef()});
    for (auto it = s1.getiter(); it.end(); it.next()) got_1.push_back({it.getdegree(), *it.getcoef()});
    for (auto it = s2.getiter(); it.end(); it.next()) got_2.push_back({it.getdegree(), *it.getcoef()});
    if (!gaps) EXPECT_EQ(got_1, got_d) << "two runs, round " << round;
    EXPECT_EQ(got_2, got_d) << "list walk, round " << round;
    dx.clear(), dy.clear(), dd.clear(), sx.clear(), sy.clear(), s1.clear(), s2.clear();
  }
}

}  // namespace

namespace {

// Interval products leave the rounding mode at nearest inside; every path puts
// the caller's mode back.
TEST_F(PolrsFmacc, IntervalPathsKeepTheCallersRoundingMode) {
  struct Case {
    const char* what;
    t_gterms x, y;
    ePolrsFmaccPath path;
  } cases[] = {
      {"two runs", {{0, {1}}, {1, {2}}}, {{0, {3}}}, ePolrsFmaccPath::dense},
      {"one run", {{0, {1}}, {1, {2}}}, {{0, {3}}, {4, {1}}}, ePolrsFmaccPath::dense1},
      {"list walk", {{0, {1}}, {2, {2}}}, {{0, {3}}, {4, {1}}}, ePolrsFmaccPath::naive},
  };
  g_zlk_polrs_fmacc_pathhook = take;
  for (const Case& c : cases)
    for (int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
      t_polrsintdbl x1, y1, d;
      sbuild(x1, x, c.x, 0), sbuild(y1, x, c.y, 0);
      sbuild(d, x, {{1, {1}}}, 1);
      std::fesetround(mode);
      const bool ok = polr_fmaccnotr_polr_polr_same(d, x1, y1, 0);
      const int after = std::fegetround();
      std::fesetround(FE_TONEAREST);
      EXPECT_TRUE(ok) << c.what;
      EXPECT_EQ(after, mode) << c.what;
      EXPECT_EQ(g_taken.path, c.path) << c.what;
      EXPECT_EQ(sterms(d), gfmacc({{1, {1}}}, c.x, c.y)) << c.what;
      d.clear(), x1.clear(), y1.clear();
    }
}

// Long lists of GMP integers or rationals with gaps of up to `gap` degrees,
// numbers of up to `bits` bits: the dispatch, whole and truncated, into an
// empty destination and into one holding terms (some cancelling), against
// the schoolbook sums. Gaps of a few degrees take the packed product by the
// spans' density, wide gaps the list walk; both give the same lists.
template <class P>
void gapped(t_cctx& ctx, t_variable* v, std::mt19937_64& g, int nx, int ny, int gap, unsigned bits, const char* what) {
  using C = typename P::elem_t;
  constexpr bool rat = std::is_same_v<C, __mpq_struct[1]>;
  auto draw = [&](mpq_t q) {
    mpz_set_ui(mpq_numref(q), 0);
    while (!mpz_sgn(mpq_numref(q))) {
      mpz_set_ui(mpq_numref(q), g());
      mpz_mul_2exp(mpq_numref(q), mpq_numref(q), 64);
      mpz_add_ui(mpq_numref(q), mpq_numref(q), g());
      mpz_fdiv_r_2exp(mpq_numref(q), mpq_numref(q), 1 + (unsigned)(g() % bits));
    }
    if (g() & 1) mpz_neg(mpq_numref(q), mpq_numref(q));
    mpz_set_ui(mpq_denref(q), rat ? 1 + g() % 6 : 1);
    mpq_canonicalize(q);
  };
  // degree -> number, as rationals (integers over 1)
  using t_map = std::map<int, std::unique_ptr<__mpq_struct, void (*)(__mpq_struct*)>>;
  auto fresh = []() {
    auto* q = new __mpq_struct;
    mpq_init(q);
    return std::unique_ptr<__mpq_struct, void (*)(__mpq_struct*)>(q, [](__mpq_struct* p) {
      mpq_clear(p);
      delete p;
    });
  };
  auto terms = [&](int n, int lo) {
    t_map t;
    int d = lo;
    for (int i = 0; i < n; ++i, d += 1 + (int)(g() % gap)) {
      auto q = fresh();
      draw(q.get());
      t.emplace(d, std::move(q));
    }
    return t;
  };
  auto build = [&](P& p, const t_map& t) {
    p.init_set(v, t.empty() ? 0 : t.rbegin()->first, (uint32_t)t.size());
    typename P::node_t* last = nullptr;
    for (auto& [d, q] : t) {
      last = p.insertnext(d, last);
      allocate(last->c);
      if constexpr (rat) mpq_set(last->c, q.get());
      else mpz_set(last->c, mpq_numref(q.get()));
    }
  };
  auto read = [&](const P& p) {
    t_map t;
    for (auto it = p.getiter(); it.end(); it.next()) {
      auto q = fresh();
      if constexpr (rat) mpq_set(q.get(), *it.getcoef());
      else mpq_set_z(q.get(), *it.getcoef());
      t.emplace(it.getdegree(), std::move(q));
    }
    return t;
  };
  auto same = [](const t_map& a, const t_map& b) {
    if (a.size() != b.size()) return false;
    for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib)
      if (ia->first != ib->first || !mpq_equal(ia->second.get(), ib->second.get())) return false;
    return true;
  };
  const t_map tx = terms(nx, -3), ty = terms(ny, 2);
  P px, py;
  build(px, tx), build(py, ty);
  const int top = tx.rbegin()->first + ty.rbegin()->first;
  for (int form = 0; form < 4; ++form) {
    const bool tr = form & 1, withdest = form & 2;
    const int order = top / 2;
    // the schoolbook sums from the destination's terms
    t_map want, td;
    if (withdest) {
      td = terms(nx / 2, -1);
      // one term cancelling a sum of the product
      auto q = fresh();
      mpq_set(q.get(), tx.begin()->second.get());
      mpq_mul(q.get(), q.get(), ty.begin()->second.get());
      mpq_neg(q.get(), q.get());
      td.insert_or_assign(tx.begin()->first + ty.begin()->first, std::move(q));
      for (auto& [d, q2] : td) {
        auto c = fresh();
        mpq_set(c.get(), q2.get());
        want.emplace(d, std::move(c));
      }
    }
    mpq_t t;
    mpq_init(t);
    for (auto& [dx, qx] : tx)
      for (auto& [dy, qy] : ty) {
        if (tr && dx + dy > order) continue;
        mpq_mul(t, qx.get(), qy.get());
        auto it = want.find(dx + dy);
        if (it == want.end()) it = want.emplace(dx + dy, fresh()).first;
        mpq_add(it->second.get(), it->second.get(), t);
      }
    mpq_clear(t);
    for (auto it = want.begin(); it != want.end();) it = mpq_sgn(it->second.get()) ? std::next(it) : want.erase(it);
    P d;
    if (withdest) build(d, td);
    else d.init_set(v, 0, 0);
    bool ok;
    if (tr) {
      t_trunc tc(ctx, v, order);
      ok = polrs_fmacctr_polrs_polrs_same(&ctx, d, px, py, tc.W.get(), 0);
    } else {
      ok = polr_fmaccnotr_polr_polr_same(d, px, py, 0);
    }
    const std::string say = std::string(what) + (tr ? " truncated" : "") + (withdest ? " into terms" : "");
    EXPECT_TRUE(ok) << say;
    EXPECT_TRUE(same(read(d), want)) << say;
    EXPECT_EQ(d.getdegreemax(), slastdeg(d)) << say;
    d.clear();
  }
  px.clear(), py.clear();
}

TEST_F(PolrsFmacc, LongListsWithGapsGiveTheSchoolbookSums) {
  std::mt19937_64 g(41);
  struct t_case {
    int nx, ny, gap;
    unsigned bits;
    bool rat;
  };
  // gaps of up to 10 degrees (spans past four times the terms, packed by
  // density), of up to 60 (the list walk), numbers of words and of many
  const t_case cases[] = {{400, 300, 10, 20, false}, {300, 320, 10, 100, false}, {200, 200, 60, 30, false},
                          {300, 300, 10, 20, true},  {200, 180, 60, 16, true}};
  for (const t_case& c : cases) {
    const std::string what = std::to_string(c.nx) + "x" + std::to_string(c.ny) + " gaps " + std::to_string(c.gap);
    if (c.rat) gapped<t_polrsratmp>(ctx, x, g, c.nx, c.ny, c.gap, c.bits, what.c_str());
    else gapped<t_polrsintmp>(ctx, x, g, c.nx, c.ny, c.gap, c.bits, what.c_str());
  }
}


}  // namespace
