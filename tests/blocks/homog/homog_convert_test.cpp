// Conversion of recursive series to blocks: every number lands at the rank of
// its monomial in the block of its degree, whichever recursive form it came in.
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <vector>
#include "blocks/core/hterme.h"
#include "coef/coefutil.h"
#include "runtime/objects/objects.h"
#include "series/recpoly/recpoly.h"
#include "blocks/homog_testing.h"
#include "series/poly_testing.h"

namespace {

using t_monomials = std::map<std::vector<unsigned>, double>;

class HomogConvert : public ::testing::Test {
 protected:
  std::unique_ptr<t_homog_state> st;
  std::unique_ptr<t_variable> vx, vy, vz;  // named in the state's context
  t_variable* xyz[3] = {};
  void SetUp() override {
    st = std::make_unique<t_homog_state>(3, 8);
    poly_test_tables();
    polp_test_tables();
    vx = std::make_unique<t_variable>("x");
    vy = std::make_unique<t_variable>("y");
    vz = std::make_unique<t_variable>("z");
    xyz[0] = vx.get(), xyz[1] = vy.get(), xyz[2] = vz.get();
  }
  void TearDown() override {
    vx.reset(), vy.reset(), vz.reset();
    st.reset();
  }

  // A dense tree over x, y, z (outermost first) whose cells span [lo, hi] at
  // every level; about one number in three is zero. The non-zero monomials
  // go to m.
  coef tree(std::mt19937& rng, int level, int lo, int hi, std::vector<unsigned>& e, t_monomials& m) {
    coef c;
    polplein_allocate(&c, lo, hi, xyz[level]);
    for (int d = lo; d <= hi; ++d) {
      e[level] = (unsigned)d;
      coef* cell = coef2polp(c).getcoef(d);
      if (level == 2) {
        const double v = rng() % 3 == 0 ? 0.0 : (double)(int)(rng() % 19) - 9.0;
        if (v != 0.0) {
          *cell = coef_test_dbl(v);
          m[e] = v;
        }
      } else {
        const int a = (int)(rng() % 3), b = a + (int)(rng() % 2);
        *cell = tree(rng, level + 1, a, b, e, m);
      }
    }
    return supzero(c);
  }

  // The blocks hold exactly the monomials: element r of block d is the number
  // of row r of the degree-d table, or zero.
  void expect_blocks(const coef& c, const t_monomials& m) {
    if (m.empty()) {
      EXPECT_TRUE(zlk_iszero(c));
      return;
    }
    ASSERT_EQ(c.flag, BH_HOMOG);
    const Hpoly& h = coef_hpoly(c);
    ASSERT_EQ(h.nvar, 3);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(h.var[k], xyz[k]);
    int lo = 100, hi = -1;
    for (auto& [e, v] : m) {
      const int d = (int)(e[0] + e[1] + e[2]);
      lo = std::min(lo, d), hi = std::max(hi, d);
    }
    ASSERT_EQ(h.serie->degmin, lo);
    ASSERT_EQ(h.serie->degmax, hi);
    size_t seen = 0;
    for (int d = lo; d <= hi; ++d) {
      const Hcoef& b = h.serie->tab[d - lo];
      if (b.kind == 0) continue;
      ASSERT_EQ(b.kind, BH_DBL);
      ASSERT_EQ(b.compact, eBHTypeCompact_NO);
      ASSERT_EQ(b.count, g_homoginfo.size(d));
      for (int r = 0; r < b.count; ++r) {
        const double v = static_cast<const double*>(b.data)[r];
        const auto it = m.find(homog_test_row(d, r));
        EXPECT_EQ(v, it == m.end() ? 0.0 : it->second) << "degree " << d << " rank " << r;
        if (v != 0.0) ++seen;
      }
    }
    EXPECT_EQ(seen, m.size());
  }
};

// Random dense trees, the same trees in sparse form, and the dense trees
// converted with compaction on (then expanded) give the same blocks.
TEST_F(HomogConvert, DenseAndSparseTreesLandAtTheirRanks) {
  std::mt19937 rng(48);
  for (int round = 0; round < 40; ++round) {
    std::vector<unsigned> e(3);
    t_monomials m;
    const int a = (int)(rng() % 3), b = a + (int)(rng() % 3);
    coef dense = tree(rng, 0, a, b, e, m);
    coef sparse = copycoef(dense);
    coef compact = copycoef(dense);
    if (!zlk_iszero(sparse)) pleintocreu(&sparse, 0);
    ASSERT_TRUE(quiet([&] { changcoef_homog(&dense, xyz, 3); }));
    ASSERT_TRUE(quiet([&] { changcoef_homog(&sparse, xyz, 3); }));
    t_cctx* ctx = t_cctx::getLocalCctx();
    ctx->setHomog_Compact(1);
    ASSERT_TRUE(quiet([&] { changcoef_homog(&compact, xyz, 3); }));
    ctx->setHomog_Compact(0);
    if (compact.flag == BH_HOMOG) {
      const Hterme* s = coef_hpoly(compact).serie;
      for (int i = 0; i < s->getlen(); ++i)
        if (s->tab[i].kind != 0) {
          EXPECT_NE(s->tab[i].compact, eBHTypeCompact_NO);
        }
      Hcompact_uncompressterme(ctx, coef_hpoly(compact).serie);
    }
    expect_blocks(dense, m);
    expect_blocks(sparse, m);
    expect_blocks(compact, m);
    annulcoef(&dense);
    annulcoef(&sparse);
    annulcoef(&compact);
  }
}

// Numbers, zero and values in other variables only are left as they are; a
// polynomial in another variable has each of its coefficients converted.
TEST_F(HomogConvert, OtherKindsAndOuterVariables) {
  coef n = coef_test_dbl(2.5);
  changcoef_homog(&n, xyz, 3);
  EXPECT_EQ(n.flag, BH_DBL);
  coef zero = coef_zero();
  changcoef_homog(&zero, xyz, 3);
  EXPECT_TRUE(zlk_iszero(zero));

  t_variable w("w");
  coef p;
  polplein_allocate(&p, 0, 1, &w);
  *coef2polp(p).getcoef(0) = coef_test_dbl(3);  // w^0: a number, kept
  coef inner;
  polplein_allocate(&inner, 2, 2, xyz[1]);
  *coef2polp(inner).getcoef(2) = coef_test_dbl(-1);
  *coef2polp(p).getcoef(1) = inner;  // w * (-y^2)
  ASSERT_TRUE(quiet([&] { changcoef_homog(&p, xyz, 3); }));
  ASSERT_EQ(p.flag, BH_POLP);
  EXPECT_EQ(coef_test_getdbl(*coef2polp(p).getcoef(0)), 3.0);
  expect_blocks(*coef2polp(p).getcoef(1), {{{0, 2, 0}, -1.0}});
  annulcoef(&p);
}

// A monomial above the declared degree (320, also for an exponent past any
// degree that can be declared) and a negative exponent (220) stop the
// conversion and leave the value as it was.
TEST_F(HomogConvert, ErrorsLeaveTheValue) {
  struct {
    int lo, hi, error;
    bool sparse;
  } const cases[] = {{9, 9, 320, false}, {4, 5, 320, false}, {-1, 0, 220, false},
                     {9, 9, 320, true},  {65535, 65535, 320, true}};
  for (const auto& k : cases) {
    coef c;
    polplein_allocate(&c, k.lo, k.hi, xyz[0]);
    for (int d = k.lo; d <= k.hi; ++d) *coef2polp(c).getcoef(d) = coef_test_dbl(1 + d);
    coef inner;
    polplein_allocate(&inner, 4, 4, xyz[2]);
    *coef2polp(inner).getcoef(4) = coef_test_dbl(7);
    // z^4 under x's top cell
    annulcoef(coef2polp(c).getcoef(k.hi));
    *coef2polp(c).getcoef(k.hi) = inner;
    if (k.sparse) pleintocreu(&c, 0);
    EXPECT_TRUE(raises(k.error, [&] { changcoef_homog(&c, xyz, 3); })) << k.lo << ".." << k.hi;
    ASSERT_EQ(c.flag, k.sparse ? BH_POLY : BH_POLP);
    if (k.sparse) {
      EXPECT_EQ(coef2poly(c).getrootterm()->deg, k.lo);
    } else {
      EXPECT_EQ(coef2polp(c).getdegreemin(), k.lo);
      EXPECT_EQ(coef2polp(c).getdegreemax(), k.hi);
    }
    annulcoef(&c);
  }
}

}  // namespace
