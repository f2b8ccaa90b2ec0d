// Dense multiply-accumulate: every dense kind against a schoolbook product over
// exact integers, truncated and not, with the variable's lowest kept degree;
// the widening and trimming of the destination; degree sums past 32 bits.
#include <algorithm>
#include <climits>
#include <random>
#include <string>
#include "polynomials/polr_fmacc_testing.h"
#include "polynomials/polrd_fmacc.h"
#include "runtime/errors/errors.h"

namespace {

class PolrdFmacc : public PolrTest {
 protected:
  ~PolrdFmacc() override { zlk_seterrorflag(0); }
};

// Random dense operands and destinations of kind P, with negative degrees,
// interior zeros, squares and destinations that cancel the product: both
// kernels give dest + x*y, the truncated one cut at random orders and at the
// variable's lowest kept degree; a variable left out of the truncation gives
// the untruncated sums.
// Long operands (maxlen in the hundreds) take the kinds' fast row kernels.
template <class P>
void random_kind(t_cctx& ctx, t_variable* v, std::mt19937& g, const char* name, int maxlen = 7, int rounds = 40) {
  const bool cplx = num_iscomplex<typename P::elem_t>;
  std::uniform_int_distribution<int> len(1 + maxlen / 8, maxlen), lo(-6, 6), coin(0, 3),
      cut(-4, 14 + 2 * maxlen), low(-12, 6 + maxlen / 2);
  for (int round = 0; round < rounds; ++round) {
    const t_gterms tx = randterms(g, len(g), lo(g), coin(g) == 0, cplx);
    const bool square = coin(g) == 0;  // y is x itself
    const t_gterms ty = square ? tx : randterms(g, len(g), lo(g), coin(g) == 0, cplx);
    t_gterms td = coin(g) == 0 ? t_gterms{} : randterms(g, len(g), lo(g), coin(g) != 0, cplx);
    if (coin(g) == 0) {  // cancel the whole product, or its top only
      const t_gterms p = gfmacc({}, tx, ty);
      td.clear();
      for (auto& [d, c] : p)
        if (round % 2 == 0 || d == p.rbegin()->first) td[d] = {-c.re, -c.im};
    }
    const std::string what = std::string(name) + " round " + std::to_string(round);
    P x, y, d;
    dbuild(x, v, tx), dbuild(y, v, ty);
    const P& yy = square ? x : y;
    for (int form = 0; form < 3; ++form) {
      // 0 untruncated, 1 truncated, 2 truncation on another variable
      dbuild(d, td.empty() ? nullptr : v, td);
      if (td.empty()) d.setvar(v);  // a cell always has its variable
      const int order = lo(g) + cut(g), lowest = low(g) - 2;
      t_gterms want;
      if (form == 0) {
        EXPECT_TRUE(polr_fmaccnotr_polr_polr_same(d, x, yy, form));
        want = gfmacc(td, tx, ty);
      } else {
        t_variable other("other");
        t_trunc tr(ctx, form == 1 ? v : &other, order);
        const int32_t saved = v->gettrdegmin();
        if (form == 1) v->settrdegmin(lowest);
        EXPECT_TRUE(polrd_fmacctr_polrd_polrd_same(&ctx, d, x, yy, tr.W.get(), form));
        v->settrdegmin(saved);
        want = form == 1 ? gfmacc(td, tx, ty, order, lowest) : gfmacc(td, tx, ty);
      }
      EXPECT_EQ(dterms(d), want) << what << " form " << form;
      if (want.empty()) {
        EXPECT_EQ(d.getlen(), 0) << what;
      } else {  // trimmed at both ends
        EXPECT_EQ(d.getdegreemin(), want.begin()->first) << what;
        EXPECT_EQ(d.getdegreemax(), want.rbegin()->first) << what;
      }
      d.clear();
    }
    x.clear(), y.clear();
  }
}

TEST_F(PolrdFmacc, EveryKindGivesTheSchoolbookSums) {
  std::mt19937 g(26102);
#define ZLK_KIND(P) random_kind<P>(ctx, x, g, #P);
  ZLK_KIND(t_polrddbl) ZLK_KIND(t_polrdzdbl) ZLK_KIND(t_polrdintmp) ZLK_KIND(t_polrdzintmp)
  ZLK_KIND(t_polrdzratmp) ZLK_KIND(t_polrdfpmp) ZLK_KIND(t_polrdzfpmp) ZLK_KIND(t_polrdquad)
  ZLK_KIND(t_polrdzquad) ZLK_KIND(t_polrdratmp) ZLK_KIND(t_polrdintdbl)
#undef ZLK_KIND
}

TEST_F(PolrdFmacc, LongOperandsGiveTheSchoolbookSums) {
  std::mt19937 g(26103);
  random_kind<t_polrdintmp>(ctx, x, g, "t_polrdintmp", 300, 12);
  random_kind<t_polrdratmp>(ctx, x, g, "t_polrdratmp", 300, 12);
  random_kind<t_polrddbl>(ctx, x, g, "t_polrddbl", 300, 12);
}

// The cases that show the widening, the truncation bounds and the trimming.
TEST_F(PolrdFmacc, WideningTruncationAndTrimming) {
  struct Case {
    const char* what;
    int dmin;
    std::vector<long> dest;
    int xmin;
    std::vector<long> xs;
    int ymin;
    std::vector<long> ys;
    int order;  // INT_MAX: untruncated
    int wantmin;
    std::vector<long> want;
  } cases[] = {
      {"dest above the product", 10, {1, 2, 3}, 0, {1, 1}, 0, {1, 2}, INT_MAX, 0,
       {1, 3, 2, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3}},
      {"order 0 cuts at degree 0", 0, {5}, -2, {1, 1, 1, 1}, 0, {1, 1, 1}, 0, -2, {1, 2, 8}},
      {"order below the product", 3, {4, 0, 4}, 0, {1, 1}, 0, {1, 1}, -1, 3, {4, 0, 4}},
      {"order at the lowest degree", 0, {1}, 1, {2, 3}, 2, {5, 7}, 3, 0, {1, 0, 0, 10}},
      {"the top cancels", 0, {0, 0, -1}, 0, {1, 1}, 0, {1, 1}, INT_MAX, 0, {1, 2}},
      {"the bottom cancels", 0, {-1}, 0, {1, 1}, 0, {1, 1}, INT_MAX, 1, {2, 1}},
      {"an order past the product", 0, {1}, 0, {1, 1}, 0, {1, 1}, 50, 0, {2, 2, 1}},
  };
  auto build = [&](t_polrddbl& p, int dmin, const std::vector<long>& v) {
    t_gterms t;
    for (size_t i = 0; i < v.size(); ++i) t[dmin + (int)i] = {v[i], 0};
    dbuild(p, x, t);
  };
  for (const Case& c : cases) {
    t_polrddbl d, px, py;
    build(d, c.dmin, c.dest), build(px, c.xmin, c.xs), build(py, c.ymin, c.ys);
    if (c.order == INT_MAX) {
      EXPECT_TRUE(polr_fmaccnotr_polr_polr_same(d, px, py, 0)) << c.what;
    } else {
      t_trunc tr(ctx, x, c.order);
      EXPECT_TRUE(polrd_fmacctr_polrd_polrd_same(&ctx, d, px, py, tr.W.get(), 0)) << c.what;
    }
    std::vector<long> got;
    for (auto it = d.getiter(); it.end(); it.next()) got.push_back((long)*it.getcoef());
    EXPECT_EQ(d.getdegreemin(), c.wantmin) << c.what;
    EXPECT_EQ(got, c.want) << c.what;
    d.clear(), px.clear(), py.clear();
  }
}

// dest = -(x*y) exactly: every cell cancels and dest is the empty polynomial.
TEST_F(PolrdFmacc, ExactCancellationEmptiesTheDestination) {
  t_polrdintmp d, px, py;
  dbuild(px, x, {{-1, {3, 0}}, {0, {-2, 0}}, {1, {5, 0}}});
  dbuild(py, x, {{2, {7, 0}}, {3, {1, 0}}});
  dbuild(d, x, {{1, {-21, 0}}, {2, {14 - 3, 0}}, {3, {-35 + 2, 0}}, {4, {-5, 0}}});
  EXPECT_TRUE(polr_fmaccnotr_polr_polr_same(d, px, py, 0));
  EXPECT_EQ(d.getvar(), nullptr);
  EXPECT_EQ(d.getdegreemin(), -1);
  EXPECT_EQ(d.getdegreemax(), -2);
  EXPECT_EQ(d.getarray(), nullptr);
  px.clear(), py.clear();
}

// The cells that the widening adds take the precision of the calling thread's
// context; the cells dest had keep theirs.
TEST_F(PolrdFmacc, WidenedMpfrCellsTakeTheContextPrecision) {
  ctx.setMpfrBitPrecision(200);
  t_polrdfpmp d, px, py;
  d.init_set(x, 5, 5);
  mpfr_init2(*d.getcoef(5), 64);
  mpfr_set_si(*d.getcoef(5), 9, MPFR_RNDN);
  dbuild(px, x, {{0, {1, 0}}, {1, {1, 0}}});
  dbuild(py, x, {{0, {1, 0}}, {1, {1, 0}}});
  EXPECT_TRUE(polr_fmaccnotr_polr_polr_same(d, px, py, 0));
  ASSERT_EQ(d.getdegreemin(), 0);
  ASSERT_EQ(d.getdegreemax(), 5);
  for (int k = 0; k <= 4; ++k) EXPECT_EQ(mpfr_get_prec(*d.getcoef(k)), 200) << k;
  EXPECT_EQ(mpfr_get_prec(*d.getcoef(5)), 64);
  EXPECT_EQ(dterms(d), (t_gterms{{0, {1, 0}}, {1, {2, 0}}, {2, {1, 0}}, {5, {9, 0}}}));
  d.clear(), px.clear(), py.clear();
}

// Products below the variable's lowest kept degree are dropped by the
// truncated kernel, as by the truncated dense product: near -30000.
TEST_F(PolrdFmacc, LowestKeptDegreeCutsTheTruncatedKernel) {
  t_polrddbl d, px, py;
  const t_gterms tx = {{-20000, {1, 0}}, {-19999, {2, 0}}, {-19998, {3, 0}}};
  const t_gterms ty = {{-10001, {1, 0}}, {-10000, {4, 0}}};
  dbuild(px, x, tx), dbuild(py, x, ty);
  dbuild(d, x, {{-29990, {1, 0}}});
  t_trunc tr(ctx, x, -29999);
  ASSERT_EQ(x->gettrdegmin(), -30000);
  EXPECT_TRUE(polrd_fmacctr_polrd_polrd_same(&ctx, d, px, py, tr.W.get(), 0));
  EXPECT_EQ(dterms(d), gfmacc({{-29990, {1, 0}}}, tx, ty, -29999, -30000));
  EXPECT_EQ(d.getdegreemin(), -30000);
  d.clear(), px.clear(), py.clear();
}

// A product degree past the 32-bit range is error 705 and dest keeps its
// range and values; a truncation that cuts every such degree forms nothing and
// reports nothing.
TEST_F(PolrdFmacc, DegreeSumsPast32BitsAreError705) {
  struct Case {
    const char* what;
    int xmin, ymin;
    int order;  // INT_MAX: untruncated
    bool error;
  } cases[] = {
      {"highest above", 2000000000, 2000000000, INT_MAX, true},
      {"lowest below", -2000000000, -2000000000, INT_MAX, true},
      {"below the lowest kept degree", -2000000000, -2000000000, 10, false},
      {"cut by the order", 1500000000, 1500000000, 10, false},
      {"highest just fits", INT_MAX - 2, 1, INT_MAX, false},
      {"lowest just fits", INT_MIN + 1, -1, INT_MAX, false},
  };
  for (const Case& c : cases) {
    t_polrddbl d, px, py;
    dbuild(px, x, {{c.xmin, {1, 0}}, {c.xmin + 1, {1, 0}}});
    dbuild(py, x, {{c.ymin, {2, 0}}});
    const int64_t near = std::clamp<int64_t>((int64_t)c.xmin + c.ymin, INT_MIN, INT_MAX - 1);
    const int dd = c.error || c.order != INT_MAX ? 0 : (int)near;  // next to the product when it fits
    dbuild(d, x, {{dd, {5, 0}}});
    zlk_seterrorflag(0);
    bool ok;
    if (c.order == INT_MAX) {
      ok = polr_fmaccnotr_polr_polr_same(d, px, py, 0);
    } else {
      t_trunc tr(ctx, x, c.order);
      ok = polrd_fmacctr_polrd_polrd_same(&ctx, d, px, py, tr.W.get(), 0);
    }
    EXPECT_EQ(ok, !c.error) << c.what;
    EXPECT_EQ(zlk_errorflag(), c.error ? 1 : 0) << c.what;
    if (c.error || c.order != INT_MAX) {
      EXPECT_EQ(dterms(d), (t_gterms{{0, {5, 0}}})) << c.what;
      EXPECT_EQ(d.getdegreemin(), 0) << c.what;
      EXPECT_EQ(d.getdegreemax(), 0) << c.what;
    } else {
      const int64_t lo = (int64_t)c.xmin + c.ymin;
      t_gterms want = {{(int)lo, {2, 0}}, {(int)lo + 1, {2, 0}}};
      want[dd] = want[dd] + t_gi{5, 0};
      EXPECT_EQ(dterms(d), want) << c.what;
    }
    zlk_seterrorflag(0);
    d.clear(), px.clear(), py.clear();
  }
}

}  // namespace
