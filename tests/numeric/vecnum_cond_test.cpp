// The element-wise choice under a condition vector: vectors and constants of
// one precision, complex as soon as one value is, the condition checked before
// its elements are read.
#include "numeric/vecnum_cond.h"
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <vector>
#include "coef/coefutil.h"
#include "numeric/vecnum_testing.h"
#include "numeric/vecnumdbl.h"
#include "runtime/id_vtable.h"
#include "runtime/standin.h"
#include "series/constante.h"

namespace {

using VecnumCond = VecnumWorld;
// As a condition it counts as true, since it is not equal to zero.
const double nan = std::numeric_limits<double>::quiet_NaN();

// Builds an interval vector from {lower, upper} pairs; the caller releases it with Vdelete.
t_vecnumintdbl* ivec(const std::vector<t_dbiasinterval>& x) {
  auto* v = new t_vecnumintdbl(nullptr, x.size());
  for (size_t i = 0; i < x.size(); ++i) v->set(i, x[i]);
  return v;
}

TEST_F(VecnumCond, VectorsAndConstantsOfOnePrecision) {
  // True, false, true: with a and b the result takes 10 from a, -2 from b and 30 from a.
  t_vecnumdbl* c = vec({1, 0, nan});
  t_vecnumdbl* a = vec({10, 20, 30});
  t_vecnumdbl* b = vec({-1, -2, -3});
  // The constants live on the stack and are therefore left out of the deletions at the end.
  t_constante seven(nullptr, 7);
  t_idcommon* r = nullptr;
  ASSERT_TRUE(quiet([&] { r = zlk_id_cmpcondternaire(c, a, b); }));
  EXPECT_EQ(values(static_cast<t_vecnum*>(r)), (std::vector<double>{10, -2, 30}));
  r->Vdelete();
  r = zlk_id_cmpcondternaire(c, &seven, b);
  // The flag is checked before the cast, which is only valid for a vector of that kind.
  ASSERT_EQ(r->getFlag(), IDF_VECDBL);
  EXPECT_EQ(values(static_cast<t_vecnum*>(r)), (std::vector<double>{7, -2, 7}));
  r->Vdelete();
  r = zlk_id_cmpcondternaire(c, a, &seven);
  EXPECT_EQ(values(static_cast<t_vecnum*>(r)), (std::vector<double>{10, 7, 30}));
  r->Vdelete();
  // two constants: (0, 5, 0) with 7 and 9 gives (9, 7, 9)
  t_vecnumdbl* c2 = vec({0, 5, 0});
  t_constante nine(nullptr, 9);
  r = zlk_id_cmpcondternaire(c2, &seven, &nine);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(values(static_cast<t_vecnum*>(r)), (std::vector<double>{9, 7, 9}));
  r->Vdelete();
  // a complex value makes the result complex; real elements get imaginary 0
  auto* z = new t_vecnumzdbl(nullptr, 3);
  // Only element 0 is set. The condition is 0 at index 1, so the result there comes from z, and
  // the expected 0 relies on a new vector starting at zero.
  z->set(0, complexe{1, 1});
  r = zlk_id_cmpcondternaire(c, a, z);
  ASSERT_EQ(r->getFlag(), IDF_VECZDBL);
  const auto* zr = static_cast<const t_vecnumzdbl*>(r);
  EXPECT_EQ(zr->get(0).re, 10);
  EXPECT_EQ(zr->get(0).im, 0);
  EXPECT_EQ(zr->get(1).re, 0);
  r->Vdelete();
  // The constant alone is complex here: index 0 takes its imaginary part 1, index 1 takes the real
  // -2 from b.
  t_constante i(nullptr, complcoef(complexe{0, 1}));
  r = zlk_id_cmpcondternaire(c, &i, b);
  ASSERT_EQ(r->getFlag(), IDF_VECZDBL);
  EXPECT_EQ(static_cast<const t_vecnumzdbl*>(r)->get(0).im, 1);
  EXPECT_EQ(static_cast<const t_vecnumzdbl*>(r)->get(1).re, -2);
  r->Vdelete();
  // lengths that differ: 143 and no vector
  t_vecnumdbl* shorter = vec({1, 2});
  // A non-null marker that must never be followed: the null check after the call then proves that
  // the call itself stored null.
  r = reinterpret_cast<t_idcommon*>(1);
  EXPECT_TRUE(raises(143, [&] { r = zlk_id_cmpcondternaire(c, shorter, b); }));
  EXPECT_EQ(r, nullptr);
  // Now the condition is the short one, first against two vectors, then with a constant, where b
  // alone reveals the mismatch.
  EXPECT_TRUE(raises(143, [&] { r = zlk_id_cmpcondternaire(shorter, a, b); }));
  EXPECT_TRUE(raises(143, [&] { r = zlk_id_cmpcondternaire(shorter, &seven, b); }));
  // a condition that is no real vector of the precision is refused before
  // its elements are read
  EXPECT_TRUE(raises(485, [&] { r = zlk_id_cmpcondternaire(z, a, b); }));
  EXPECT_EQ(r, nullptr);
  // A constant is no condition even though both choices are vectors; the interval vector after it
  // is refused because the choices are doubles.
  EXPECT_TRUE(raises(485, [&] { r = zlk_id_cmpcondternaire(&seven, a, b); }));
  t_vecnumintdbl* ic = ivec({{0, 0}, {0, 1}, {-1, 0}});
  EXPECT_TRUE(raises(485, [&] { r = zlk_id_cmpcondternaire(ic, a, b); }));
  for (t_idcommon* o : std::vector<t_idcommon*>{c, a, b, c2, z, shorter, ic}) o->Vdelete();
}

// [0,1] and [-1,0] contain zero but still count as true; only [0,0] selects from b. The result is
// thus -1, 2, 3.
TEST_F(VecnumCond, IntervalConditionsHoldUnlessExactlyZero) {
  t_vecnumintdbl* c = ivec({{0, 0}, {0, 1}, {-1, 0}});
  t_vecnumintdbl* a = ivec({{1, 1}, {2, 2}, {3, 3}});
  t_vecnumintdbl* b = ivec({{-1, -1}, {-2, -2}, {-3, -3}});
  t_idcommon* r = zlk_id_cmpcondternaire(c, a, b);
  ASSERT_NE(r, nullptr);
  const auto* v = static_cast<const t_vecnumintdbl*>(r);
  // Both bounds of each input interval are equal and all values differ, so the lower bound is
  // enough to tell which element was chosen.
  EXPECT_EQ(v->get(0).inf, -1);
  EXPECT_EQ(v->get(1).inf, 2);
  EXPECT_EQ(v->get(2).inf, 3);
  r->Vdelete();
  t_constante one(nullptr, 1);
  // The constant 1 is not an interval, so it cannot be mixed with interval vectors, unlike the
  // constants beside double vectors above.
  EXPECT_TRUE(raises(485, [&] { r = zlk_id_cmpcondternaire(c, a, &one); }));
  for (t_idcommon* o : std::vector<t_idcommon*>{c, a, b}) o->Vdelete();
}

}  // namespace
