// The element-wise choice under a condition vector: vectors and constants of
// one precision, complex as soon as one value is, the condition checked before
// its elements are read.
#include "numeric/vectors/vecnum_cond.h"
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <random>
#include <vector>
#include "coef/coefutil.h"
#include "numeric/vectors/vecnum_testing.h"
#include "numeric/vectors/vecnumdbl.h"
#include "numeric/vectors/vecnummp.h"
#include "runtime/objects/objects.h"
#include "runtime/standin.h"
#include "series/values/values.h"

namespace {

using VecnumCond = VecnumWorld;
const double nan = std::numeric_limits<double>::quiet_NaN();

t_vecnumintdbl* ivec(const std::vector<t_dbiasinterval>& x) {
  auto* v = new t_vecnumintdbl(nullptr, x.size());
  for (size_t i = 0; i < x.size(); ++i) v->set(i, x[i]);
  return v;
}

TEST_F(VecnumCond, VectorsAndConstantsOfOnePrecision) {
  // NaN counts as true because it is not zero, so the third position takes from a: the first
  // result is (10, -2, 30).
  t_vecnumdbl* c = vec({1, 0, nan});
  t_vecnumdbl* a = vec({10, 20, 30});
  t_vecnumdbl* b = vec({-1, -2, -3});
  t_constante seven(nullptr, 7);
  t_idcommon* r = nullptr;
  ASSERT_TRUE(quiet([&] { r = zlk_id_cmpcondternaire(c, a, b); }));
  EXPECT_EQ(values(static_cast<t_vecnum*>(r)), (std::vector<double>{10, -2, 30}));
  r->Vdelete();
  // The constant stands for a vector as long as the condition, here 7 at positions 0 and 2.
  r = zlk_id_cmpcondternaire(c, &seven, b);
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
  z->set(0, complexe{1, 1});
  r = zlk_id_cmpcondternaire(c, a, z);
  ASSERT_EQ(r->getFlag(), IDF_VECZDBL);
  const auto* zr = static_cast<const t_vecnumzdbl*>(r);
  EXPECT_EQ(zr->get(0).re, 10);
  EXPECT_EQ(zr->get(0).im, 0);
  EXPECT_EQ(zr->get(1).re, 0);
  r->Vdelete();
  t_constante i(nullptr, complcoef(complexe{0, 1}));
  // One complex operand suffices, even a constant: position 0 gives i, and position 1 gives the
  // real -2 from b.
  r = zlk_id_cmpcondternaire(c, &i, b);
  ASSERT_EQ(r->getFlag(), IDF_VECZDBL);
  EXPECT_EQ(static_cast<const t_vecnumzdbl*>(r)->get(0).im, 1);
  EXPECT_EQ(static_cast<const t_vecnumzdbl*>(r)->get(1).re, -2);
  r->Vdelete();
  // lengths that differ: 143 and no vector
  t_vecnumdbl* shorter = vec({1, 2});
  // A non-null marker that is never dereferenced: finding null afterwards proves that the failed
  // call returned null and that r was assigned.
  r = reinterpret_cast<t_idcommon*>(1);
  EXPECT_TRUE(raises(143, [&] { r = zlk_id_cmpcondternaire(c, shorter, b); }));
  EXPECT_EQ(r, nullptr);
  EXPECT_TRUE(raises(143, [&] { r = zlk_id_cmpcondternaire(shorter, a, b); }));
  // A constant takes any length, but the condition still has two elements against the three of b.
  EXPECT_TRUE(raises(143, [&] { r = zlk_id_cmpcondternaire(shorter, &seven, b); }));
  // a condition that is no real vector of the precision is refused before
  // its elements are read
  EXPECT_TRUE(raises(485, [&] { r = zlk_id_cmpcondternaire(z, a, b); }));
  EXPECT_EQ(r, nullptr);
  EXPECT_TRUE(raises(485, [&] { r = zlk_id_cmpcondternaire(&seven, a, b); }));
  t_vecnumintdbl* ic = ivec({{0, 0}, {0, 1}, {-1, 0}});
  EXPECT_TRUE(raises(485, [&] { r = zlk_id_cmpcondternaire(ic, a, b); }));
  for (t_idcommon* o : std::vector<t_idcommon*>{c, a, b, c2, z, shorter, ic}) o->Vdelete();
}

TEST_F(VecnumCond, IntervalConditionsHoldUnlessExactlyZero) {
  // Only [0, 0] counts as false. [0, 1] and [-1, 0] contain zero but other values too, and so they
  // hold: the elements come from b, a and a in turn.
  t_vecnumintdbl* c = ivec({{0, 0}, {0, 1}, {-1, 0}});
  t_vecnumintdbl* a = ivec({{1, 1}, {2, 2}, {3, 3}});
  t_vecnumintdbl* b = ivec({{-1, -1}, {-2, -2}, {-3, -3}});
  t_idcommon* r = zlk_id_cmpcondternaire(c, a, b);
  ASSERT_NE(r, nullptr);
  const auto* v = static_cast<const t_vecnumintdbl*>(r);
  EXPECT_EQ(v->get(0).inf, -1);
  EXPECT_EQ(v->get(1).inf, 2);
  EXPECT_EQ(v->get(2).inf, 3);
  r->Vdelete();
  t_constante one(nullptr, 1);
  // A double constant is not accepted beside interval vectors, unlike in the double case, where
  // constants and vectors mix.
  EXPECT_TRUE(raises(485, [&] { r = zlk_id_cmpcondternaire(c, a, &one); }));
  for (t_idcommon* o : std::vector<t_idcommon*>{c, a, b}) o->Vdelete();
}

// The MPFR and MPC instances against the double ones on the same random
// conditions, vectors and constants (values exact in both precisions): the
// same kind of result (real or complex) and the same elements.
struct pick {
  // A constant has exactly one entry in v, even when the condition is empty. cplx fixes the kind
  // of object built, whatever the imaginary parts are.
  bool isconst, cplx;
  std::vector<complexe> v;  // one value for a constant
};
// Builds the object for one precision; the caller releases it with Vdelete. Constants are built
// from doubles in both modes, so in the MPFR mode the choice has to cope with such a constant
// beside MPFR vectors.
t_idcommon* make(const pick& p, bool mp) {
  if (p.isconst) {
    const complexe z = p.v[0];
    return p.cplx ? new t_constante(nullptr, complcoef(z)) : new t_constante(nullptr, z.re);
  }
  const size_t n = p.v.size();
  if (!mp && !p.cplx) {
    auto* v = new t_vecnumdbl(nullptr, n);
    for (size_t i = 0; i < n; ++i) v->set(i, p.v[i].re);
    return v;
  }
  if (!mp) {
    auto* v = new t_vecnumzdbl(nullptr, n);
    for (size_t i = 0; i < n; ++i) v->set(i, p.v[i]);
    return v;
  }
  if (!p.cplx) {
    auto* v = new t_vecnumfpmp(nullptr, n);
    for (size_t i = 0; i < n; ++i) mpfr_set_d(&v->get(i), p.v[i].re, MPFR_RNDN);
    return v;
  }
  auto* v = new t_vecnumzfpmp(nullptr, n);
  for (size_t i = 0; i < n; ++i) mpc_set_d_d(&v->get(i), p.v[i].re, p.v[i].im, MPC_RNDNN);
  return v;
}
// The elements of a result of any of the four kinds; whether it is complex.
std::vector<complexe> elements(const t_idcommon* r, bool& cplx) {
  // The cast needs a vector, and the flag then selects the typed accessor. Reading MPFR parts back
  // as doubles loses nothing for the short values used here.
  const auto* v = static_cast<const t_vecnum*>(r);
  std::vector<complexe> out(v->getSize());
  const short f = r->getFlag();
  // Taken from the kind of vector and not from its values, so a complex vector whose imaginary
  // parts are all 0 still counts as complex.
  cplx = f == IDF_VECZDBL || f == IDF_VECZFPMP;
  for (uint32_t i = 0; i < v->getSize(); ++i) {
    if (f == IDF_VECDBL) out[i] = {static_cast<const t_vecnumdbl*>(r)->get(i), 0};
    if (f == IDF_VECZDBL) out[i] = static_cast<const t_vecnumzdbl*>(r)->get(i);
    if (f == IDF_VECFPMP) out[i] = {mpfr_get_d(&static_cast<const t_vecnumfpmp*>(r)->get(i), MPFR_RNDN), 0};
    if (f == IDF_VECZFPMP) {
      const __mpc_struct& z = static_cast<const t_vecnumzfpmp*>(r)->get(i);
      out[i] = {mpfr_get_d(mpc_realref(&z), MPFR_RNDN), mpfr_get_d(mpc_imagref(&z), MPFR_RNDN)};
    }
  }
  return out;
}

class VecnumCondMP : public VecnumWorld {
 protected:
  void SetUp() override {
    VecnumWorld::SetUp();
    vecnum_all_test_tables();
  }
  // The mode is reset here because a failed ASSERT leaves a test body early; it happens before the
  // base class takes its world down.
  void TearDown() override {
    ctx.setModenum(NUMDBL);
    VecnumWorld::TearDown();
  }
};

TEST_F(VecnumCondMP, MultiprecisionSelectionMatchesDoubles) {
  std::mt19937 gen(113);
  const double conds[] = {0, 1, -2, nan};
  for (int trial = 0; trial < 150; ++trial) {
    // From 0 to 4 elements, so the empty vector can occur too.
    const size_t n = gen() % 5;
    pick c{false, false, std::vector<complexe>(n)};
    for (complexe& z : c.v) z = {conds[gen() % 4], 0};
    pick x[2];
    for (pick& p : x) {
      p.isconst = gen() % 3 == 0;
      p.cplx = gen() % 2;
      p.v.resize(p.isconst ? 1 : n);
      // Real parts are multiples of 1/2 from -4 to 4, imaginary parts multiples of 1/4 from -1 to
      // 1. They are exact in both precisions, which is what allows the results to be compared with
      // ==.
      for (complexe& z : p.v) z = {((int)(gen() % 17) - 8) / 2.0, p.cplx ? ((int)(gen() % 9) - 4) / 4.0 : 0.0};
    }
    bool cplx[2];
    std::vector<complexe> got[2];
    for (int mp = 0; mp < 2; ++mp) {
      // The mode is set before the operands are built from the same picks, so that vectors and
      // mode agree in each pass.
      ctx.setModenum(mp ? NUMFPMP : NUMDBL);
      t_idcommon* k = make(c, mp);
      t_idcommon* a = make(x[0], mp);
      t_idcommon* b = make(x[1], mp);
      t_idcommon* r = nullptr;
      ASSERT_TRUE(quiet([&] { r = zlk_id_cmpcondternaire(k, a, b); })) << trial << " " << mp;
      ASSERT_NE(r, nullptr);
      const short f = r->getFlag();
      EXPECT_TRUE(mp ? (f == IDF_VECFPMP || f == IDF_VECZFPMP) : (f == IDF_VECDBL || f == IDF_VECZDBL)) << trial;
      got[mp] = elements(r, cplx[mp]);
      for (t_idcommon* o : {k, a, b, r}) o->Vdelete();
    }
    EXPECT_EQ(cplx[0], cplx[1]) << trial;
    // The sizes must agree before the loop indexes both results, hence the ASSERT.
    ASSERT_EQ(got[0].size(), got[1].size()) << trial;
    for (size_t i = 0; i < got[0].size(); ++i)
      EXPECT_TRUE(got[0][i].re == got[1][i].re && got[0][i].im == got[1][i].im) << trial << " " << i;
  }
}

// A condition of another precision is converted; lengths that differ give 143.
TEST_F(VecnumCondMP, ConditionsConvertAndLengthsAreChecked) {
  ctx.setModenum(NUMFPMP);
  // A double vector in the MPFR mode. Its NaN must still count as true after the conversion, which
  // the 30 at position 2 shows.
  t_vecnumdbl* c = vec({1, 0, nan});
  t_idcommon* a = make({false, false, {{10, 0}, {20, 0}, {30, 0}}}, true);
  t_idcommon* b = make({false, true, {{-1, 1}, {-2, 2}, {-3, 3}}}, true);
  t_idcommon* r = nullptr;
  ASSERT_TRUE(quiet([&] { r = zlk_id_cmpcondternaire(c, a, b); }));
  ASSERT_NE(r, nullptr);
  bool cplx = false;
  const std::vector<complexe> e = elements(r, cplx);
  EXPECT_TRUE(cplx);
  ASSERT_EQ(e.size(), 3u);
  EXPECT_TRUE(e[0].re == 10 && e[0].im == 0 && e[1].re == -2 && e[1].im == 2 && e[2].re == 30);
  r->Vdelete();
  t_idcommon* shorter = make({false, false, {{1, 0}, {2, 0}}}, true);
  EXPECT_TRUE(raises(143, [&] { r = zlk_id_cmpcondternaire(c, shorter, b); }));
  EXPECT_EQ(r, nullptr);
  EXPECT_TRUE(raises(143, [&] { r = zlk_id_cmpcondternaire(shorter, a, b); }));
  EXPECT_EQ(r, nullptr);
  for (t_idcommon* o : {(t_idcommon*)c, a, b, shorter}) o->Vdelete();
}

}  // namespace
