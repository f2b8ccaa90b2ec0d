// Whole-vector operations of the typed vectors: negation, cumulative sums,
// reversal and the element factorial, with and without hand-over.
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <vector>
#include "numeric/vectors/vecnum_testing.h"
#include "numeric/vectors/vecnumdbl.h"
#include "runtime/standin.h"

namespace {

using VecnumWhole = VecnumWorld;
const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

bool same(double a, double b) { return std::isnan(a) ? std::isnan(b) : a == b && std::signbit(a) == std::signbit(b); }

// op of a named and of a handed-over copy of x: both give want; the named
// operand is untouched and the handed-over one is the result.
void expect_both_ways(t_idcommon* (t_idcommon::*op)(t_cctx*, int), t_cctx* ctx, const std::vector<double>& x,
                      const std::vector<double>& want) {
  for (int temporary = 0; temporary < 2; ++temporary) {
    t_vecnumdbl* v = vec(x);
    t_idcommon* r = (v->*op)(ctx, temporary);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r == v, temporary == 1);
    const auto got = values(static_cast<t_vecnum*>(r));
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_TRUE(same(got[i], want[i])) << temporary << " " << i << ": " << got[i];
    if (!temporary) {
      const auto kept = values(v);
      for (size_t i = 0; i < x.size(); ++i) EXPECT_TRUE(same(kept[i], x[i]));
      v->Vdelete();
    }
    r->Vdelete();
  }
}

TEST_F(VecnumWhole, DoublesBothWays) {
  const struct {
    t_idcommon* (t_idcommon::*op)(t_cctx*, int);
    std::vector<double> x, want;
  } cases[] = {
      {&t_idcommon::Vneg, {0, 2}, {-0.0, -2}},
      {&t_idcommon::Vneg, {}, {}},
      {&t_idcommon::Vaccum, {1, 2, 3}, {1, 3, 6}},
      {&t_idcommon::Vaccum, {1e16, 1, -1e16}, {1e16, 1e16, 0}},
      {&t_idcommon::Vreversevnum, {1, 2, 3}, {3, 2, 1}},
      {&t_idcommon::Vreversevnum, {1, 2, 3, 4}, {4, 3, 2, 1}},
      {&t_idcommon::Vreversevnum, {5}, {5}},
      {&t_idcommon::Vreversevnum, {}, {}},
      {&t_idcommon::Vfac, {-1, 0, 1, 2.9, -0.5, 5, 170, 171}, {nan, 1, 1, 2, 1, 120, 7.257415615307994e306, inf}},
      // NaN and values beyond 64 bits give NaN; 1e18 stops at +inf at once
      {&t_idcommon::Vfac, {nan, 1e19, -1e19, 1e18}, {nan, nan, nan, inf}},
  };
  for (const auto& c : cases) expect_both_ways(c.op, &ctx, c.x, c.want);
}

TEST_F(VecnumWhole, ComplexAndIntervalKinds) {
  auto* z = new t_vecnumzdbl(nullptr, 2);
  z->set(0, complexe{1, 2});
  z->set(1, complexe{3, -4});
  t_idcommon* r = z->Vreversevnum(&ctx, 0);
  const auto* zr = static_cast<const t_vecnumzdbl*>(r);
  EXPECT_EQ(zr->get(0).re, 3);
  EXPECT_EQ(zr->get(0).im, -4);
  EXPECT_EQ(zr->get(1).im, 2);
  r->Vdelete();
  r = z->Vneg(&ctx, 1);
  EXPECT_EQ(r, z);
  EXPECT_EQ(z->get(0).re, -1);
  EXPECT_EQ(z->get(1).im, 4);
  r = z->Vaccum(&ctx, 1);
  EXPECT_EQ(z->get(1).re, -4);
  EXPECT_EQ(z->get(1).im, 2);
  z->Vdelete();

  auto* iv = new t_vecnumintdbl(nullptr, 3);
  iv->set(0, t_dbiasinterval{2.9, 2.9});
  iv->set(1, t_dbiasinterval{-3, -1});
  iv->set(2, t_dbiasinterval{1e18, 1e18});
  r = iv->Vfac(&ctx, 0);
  const auto* ir = static_cast<const t_vecnumintdbl*>(r);
  EXPECT_LE(ir->get(0).inf, 2);
  EXPECT_GE(ir->get(0).sup, 2);
  EXPECT_TRUE(std::isnan(ir->get(1).inf));
  EXPECT_EQ(ir->get(2).inf, std::numeric_limits<double>::max());
  EXPECT_TRUE(std::isinf(ir->get(2).sup));
  r->Vdelete();
  iv->Vdelete();
}

// The entries read their argument as an array: anything else is refused.
TEST_F(VecnumWhole, ArraysToVectorsRefuseWhatIsNoArray) {
  t_vecnumdbl* v = vec({1, 2});
  for (short kind : {IDF_VECDBL, IDF_VECZDBL, IDF_VECQUAD, IDF_VECZQUAD}) {
    t_idcommon* r = reinterpret_cast<t_idcommon*>(1);
    EXPECT_TRUE(raises(51, [&] { r = g_zlk_vecnum_vtable[kind].dim2vnum(&ctx, v); })) << kind;
    EXPECT_EQ(r, nullptr);
  }
  v->Vdelete();
}

}  // namespace
