// Element-wise operators between two vectors: the shorter operand counts as
// extended with zeros, a handed-over operand long enough receives the result,
// named operands are never changed. Random operands of every length pair are
// checked against the operation on the numbers one by one.
#include "numeric/vectors/vecnum_ops.h"
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <random>
#include <vector>
#include "numeric/vectors/vecnum_testing.h"
#include "numeric/vectors/vecnumdbl.h"
#include "parallel/sched_fixture.h"
#include "runtime/objects/objects.h"
#include "runtime/standin.h"

namespace {

using VecnumOps = VecnumWorld;
const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

bool same(double a, double b) { return std::isnan(a) ? std::isnan(b) : a == b; }
typedef t_idcommon* (*t_op)(t_cctx*, t_idcommon*, int, t_idcommon*, int);

TEST_F(VecnumOps, DoublesExtendTheShorterOperandWithZeros) {
  const double pi = std::acos(-1.0);
  const struct {
    t_op op;
    std::vector<double> a, b, want;
  } cases[] = {
      {zlk_id_add, {1, 2, 3}, {10, 20}, {11, 22, 3}},
      {zlk_id_sub, {1, 2}, {10, 20, 30}, {-9, -18, -30}},
      {zlk_id_mul, {1, 2, 3}, {10, 20}, {10, 40, 0}},
      {zlk_id_div, {1, 2, 3}, {1, 2}, {1, 1, inf}},
      {zlk_id_pow, {4, 9}, {0.5}, {2, 1}},
      {zlk_id_mod, {5, 7}, {3}, {2, nan}},
      {zlk_id_atan2, {1}, {0}, {pi / 2}},
      {zlk_id_atan2, {0, 1}, {-1}, {pi, pi / 2}},
      {zlk_id_add, {}, {}, {}},
      {zlk_id_add, {}, {4, 5}, {4, 5}},
      {zlk_id_sub, {}, {0, 5}, {-0.0, -5}},
  };
  for (const auto& c : cases) {
    t_vecnumdbl* a = vec(c.a);
    t_vecnumdbl* b = vec(c.b);
    t_idcommon* r = nullptr;
    ASSERT_TRUE(quiet([&] { r = c.op(&ctx, a, 0, b, 0); }));
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->getFlag(), IDF_VECDBL);
    const auto got = values(static_cast<t_vecnum*>(r));
    ASSERT_EQ(got.size(), c.want.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_TRUE(same(got[i], c.want[i])) << i << ": " << got[i];
      if (!std::isnan(c.want[i])) {
        EXPECT_EQ(std::signbit(got[i]), std::signbit(c.want[i])) << i;
      }
    }
    EXPECT_EQ(values(a), c.a);  // named operands untouched
    EXPECT_EQ(values(b), c.b);
    r->Vdelete();
    a->Vdelete();
    b->Vdelete();
  }
}

TEST_F(VecnumOps, AHandedOverOperandLongEnoughIsTheResult) {
  // left temporary at least as long: the left one itself
  t_vecnumdbl* a = vec({1, 2});
  t_vecnumdbl* b = vec({3, 4});
  t_idcommon* r = zlk_id_add(&ctx, a, 1, b, 0);
  EXPECT_EQ(r, a);
  EXPECT_EQ(values(b), (std::vector<double>{3, 4}));
  r->Vdelete();
  // both temporaries, the right one longer: the right one, the left released
  a = vec({1});
  b->Vdelete();
  b = vec({3, 4});
  r = zlk_id_mul(&ctx, a, 1, b, 1);
  EXPECT_EQ(r, b);
  EXPECT_EQ(values(static_cast<t_vecnum*>(r)), (std::vector<double>{3, 0}));
  r->Vdelete();
  // a real temporary with a named complex operand: a new complex vector
  a = vec({1, 2, 3});
  auto* z = new t_vecnumzdbl(nullptr, 1);
  z->set(0, complexe{1, 1});
  r = zlk_id_add(&ctx, a, 1, z, 0);
  ASSERT_NE(r, nullptr);
  EXPECT_NE(r, z);
  ASSERT_EQ(r->getFlag(), IDF_VECZDBL);
  const auto* zr = static_cast<const t_vecnumzdbl*>(r);
  ASSERT_EQ(zr->getSize(), 3u);
  EXPECT_EQ(zr->get(0).re, 2);
  EXPECT_EQ(zr->get(0).im, 1);
  EXPECT_EQ(zr->get(2).re, 3);
  EXPECT_EQ(z->get(0).re, 1);
  r->Vdelete();
  z->Vdelete();
}

TEST_F(VecnumOps, ComplexAndRealCompanions) {
  auto* z = new t_vecnumzdbl(nullptr, 1);
  z->set(0, complexe{1, 1});
  t_vecnumdbl* two = vec({2});
  t_idcommon* r = zlk_id_pow(&ctx, z, 0, two, 0);
  ASSERT_NE(r, nullptr);
  const complexe p = static_cast<const t_vecnumzdbl*>(r)->get(0);
  EXPECT_NEAR(p.re, 0, 1e-15);
  EXPECT_NEAR(p.im, 2, 1e-15);
  r->Vdelete();
  // real / complex: 2 / (1 + i) = 1 - i
  r = zlk_id_div(&ctx, two, 0, z, 0);
  const complexe q = static_cast<const t_vecnumzdbl*>(r)->get(0);
  EXPECT_DOUBLE_EQ(q.re, 1);
  EXPECT_DOUBLE_EQ(q.im, -1);
  r->Vdelete();
  // real - complex
  r = zlk_id_sub(&ctx, two, 0, z, 0);
  EXPECT_EQ(static_cast<const t_vecnumzdbl*>(r)->get(0).re, 1);
  EXPECT_EQ(static_cast<const t_vecnumzdbl*>(r)->get(0).im, -1);
  r->Vdelete();
  // a complex power of a real vector has no operator
  EXPECT_TRUE(raises(208, [&] { r = zlk_id_pow(&ctx, two, 0, z, 0); }));
  two->Vdelete();
  z->Vdelete();
}

TEST_F(VecnumOps, IntervalsAddOutwardAndHaveNoRemainder) {
  auto* a = new t_vecnumintdbl(nullptr, 1);
  auto* b = new t_vecnumintdbl(nullptr, 1);
  a->set(0, t_dbiasinterval{1, 2});
  b->set(0, t_dbiasinterval{3, 4});
  t_idcommon* r = zlk_id_add(&ctx, a, 0, b, 0);
  ASSERT_NE(r, nullptr);
  EXPECT_LE(static_cast<const t_vecnumintdbl*>(r)->get(0).inf, 4);
  EXPECT_GE(static_cast<const t_vecnumintdbl*>(r)->get(0).sup, 6);
  r->Vdelete();
  r = reinterpret_cast<t_idcommon*>(1);
  EXPECT_TRUE(raises(33, [&] { r = zlk_id_mod(&ctx, a, 1, b, 1); }));  // both released
  EXPECT_EQ(r, nullptr);
  auto* e = new t_vecnumintdbl(nullptr, 0);
  ASSERT_TRUE(quiet([&] { r = zlk_id_mod(&ctx, e, 0, e, 0); }));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(static_cast<t_vecnum*>(r)->getSize(), 0u);
  r->Vdelete();
  e->Vdelete();
}

// Random operands of random lengths, handed over or not, against the numbers
// one by one: the result is as if both were extended with zeros.
TEST_F(VecnumOps, RandomOperandsMatchTheNumbersOneByOne) {
  std::mt19937 gen(79);
  std::uniform_real_distribution<double> u(-4, 4);
  // the power and the arctangent go through the vector functions: within
  // their bound of the C library's
  const struct {
    t_op op;
    double (*f)(double, double);
    bool bound;
  } ops[] = {
      {zlk_id_add, [](double x, double y) { return x + y; }},
      {zlk_id_sub, [](double x, double y) { return x - y; }},
      {zlk_id_mul, [](double x, double y) { return x * y; }},
      {zlk_id_div, [](double x, double y) { return x / y; }},
      {zlk_id_pow, [](double x, double y) { return std::pow(x, y); }, true},
      {zlk_id_mod, [](double x, double y) { return std::fmod(x, y); }},
      {zlk_id_atan2, [](double x, double y) { return std::atan2(x, y); }, true},
  };
  for (int trial = 0; trial < 200; ++trial) {
    const auto& o = ops[trial % 7];
    std::vector<double> x(gen() % 6), y(gen() % 6);
    for (double& v : x) v = u(gen);
    for (double& v : y) v = u(gen);
    const int tx = gen() % 2, ty = gen() % 2;
    t_vecnumdbl* a = vec(x);
    t_vecnumdbl* b = vec(y);
    t_idcommon* r = nullptr;
    ASSERT_TRUE(quiet([&] { r = o.op(&ctx, a, tx, b, ty); }));
    const size_t n = std::max(x.size(), y.size());
    x.resize(n, 0.0);
    y.resize(n, 0.0);
    const auto got = values(static_cast<t_vecnum*>(r));
    ASSERT_EQ(got.size(), n);
    for (size_t i = 0; i < n; ++i) {
      const double want = o.f(x[i], y[i]);
      EXPECT_TRUE(o.bound ? within_vmath(got[i], want) : same(got[i], want)) << trial << " " << i;
    }
    if (r != a && !tx) a->Vdelete();
    if (r != b && !ty) b->Vdelete();
    r->Vdelete();
  }
}

// Long operands run in blocks on the scheduler: every operator, real and
// complex, handed over or not, gives the element operation at every index,
// the tail of the longer operand included.
TEST_F(VecnumOps, BlocksOnTheSchedulerMatchTheElementOperations) {
  zlk_test_scheduler();
  t_test_gcpu cpus(4);
  t_cctx::setcouldbeparallel();
  std::mt19937_64 rng(82);
  std::uniform_real_distribution<double> u(-4, 4);
  const uint32_t la = 300001, lb = 200003;
  std::vector<double> x(la), y(lb);
  for (double& v : x) v = u(rng);
  for (double& v : y) v = u(rng);
  y[17] = 0;  // a zero divisor inside the common part
  // the power and the arctangent go through the vector functions: within
  // their bound of the C library's
  const struct {
    t_op op;
    double (*f)(double, double);
    bool bound;
  } ops[] = {
      {zlk_id_add, [](double a, double b) { return a + b; }},
      {zlk_id_sub, [](double a, double b) { return a - b; }},
      {zlk_id_mul, [](double a, double b) { return a * b; }},
      {zlk_id_div, [](double a, double b) { return a / b; }},
      {zlk_id_pow, [](double a, double b) { return std::pow(a, b); }, true},
      {zlk_id_mod, [](double a, double b) { return std::fmod(a, b); }},
      {zlk_id_atan2, [](double a, double b) { return std::atan2(a, b); }, true},
  };
  int k = 0;
  for (const auto& o : ops) {
    for (int handed = 0; handed < 2; ++handed, ++k) {
      const bool swap = k % 3 == 0;  // the longer operand on either side
      const std::vector<double>& l = swap ? y : x;
      const std::vector<double>& r = swap ? x : y;
      t_vecnumdbl* a = vec(l);
      t_vecnumdbl* b = vec(r);
      t_idcommon* res = o.op(&ctx, a, handed, b, 0);
      ASSERT_NE(res, nullptr);
      const auto got = values(static_cast<t_vecnum*>(res));
      ASSERT_EQ(got.size(), la);
      size_t bad = 0;
      for (size_t i = 0; i < got.size(); ++i) {
        const double want = o.f(i < l.size() ? l[i] : 0.0, i < r.size() ? r[i] : 0.0);
        if (!(o.bound ? within_vmath(got[i], want) : same(got[i], want))) ++bad;
      }
      EXPECT_EQ(bad, 0u) << k;
      EXPECT_EQ(values(b), r);
      res->Vdelete();
      if (!handed) a->Vdelete();
      b->Vdelete();
    }
  }
  // complex operands: the product at every index
  const uint32_t n = 150000;
  auto* za = new t_vecnumzdbl(nullptr, n);
  auto* zb = new t_vecnumzdbl(nullptr, n);
  for (uint32_t i = 0; i < n; ++i) {
    za->set(i, complexe{u(rng), u(rng)});
    zb->set(i, complexe{u(rng), u(rng)});
  }
  t_idcommon* zr = zlk_id_mul(&ctx, za, 0, zb, 0);
  size_t bad = 0;
  for (uint32_t i = 0; i < n; ++i) {
    const complexe a = za->get(i), b = zb->get(i), c = static_cast<t_vecnumzdbl*>(zr)->get(i);
    bad += c.re != a.re * b.re - a.im * b.im || c.im != a.re * b.im + a.im * b.re;
  }
  EXPECT_EQ(bad, 0u);
  zr->Vdelete();
  za->Vdelete();
  zb->Vdelete();
}

}  // namespace
