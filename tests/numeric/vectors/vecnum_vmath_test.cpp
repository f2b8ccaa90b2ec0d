// The elementary functions of vectors of doubles on the vector units against
// the C library's scalar functions: random arguments over each function's
// range within the stated bound, special values as the scalar functions give
// them, every count around the register width (an element's value never
// depends on its place), constants repeated for the power, one and four
// workers; with the scalar path chosen, and on short vectors, the bits of the
// C library itself.
#include "numeric/vectors/vecnum_vmath.h"
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>
#include "numeric/vectors/vecnum_blocks.h"
#include "numeric/vectors/vecnum_testing.h"
#include "numeric/vectors/vecnumdbl.h"
#include "parallel/sched_fixture.h"

namespace {

const double inf = std::numeric_limits<double>::infinity();
const double nan = std::numeric_limits<double>::quiet_NaN();

bool samebits(double a, double b) { return std::isnan(a) ? std::isnan(b) : std::memcmp(&a, &b, sizeof a) == 0; }

// The kernels limited to some lanes for the time of a scope.
struct t_lanes {
  int lanes;
  explicit t_lanes(int n) : lanes(zlk_vmath_uselanes(n)) {}
  ~t_lanes() { zlk_vmath_uselanes(0); }
};

class VecnumVmath : public VecnumWorld {
 protected:
  void SetUp() override {
    VecnumWorld::SetUp();
    zlk_test_scheduler();
  }
  // the widest kernels and, when they are vector ones, the scalar path
  static std::vector<int> paths() {
    const int widest = zlk_vmath_uselanes(0);
    return widest > 1 ? std::vector<int>{widest, 1} : std::vector<int>{1};
  }
};

// The vector library is loaded by the first long vector: each width of the
// processor's vector units that the build has kernels for is then there, not
// the scalar path standing in for it.
TEST_F(VecnumVmath, LoadedLibraryGivesEveryWidthOfTheProcessor) {
  __builtin_cpu_init();
  const bool avx512 = zlk_vmath_avx512_prefix(1) && __builtin_cpu_supports("avx512f");
  const bool avx2 = zlk_vmath_avx2_prefix(1) && __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
  if (!avx512 && !avx2) GTEST_SKIP() << "no vector kernels for this processor in this build";
  if (avx512) EXPECT_EQ(t_lanes(8).lanes, 8);
  if (avx2) EXPECT_EQ(t_lanes(4).lanes, 4);
  EXPECT_EQ(t_lanes(0).lanes, avx512 ? 8 : 4);
}

struct t_case {
  t_vmath_fn f;
  double (*lib)(double);
  double lo, hi;
  bool logscale;  // |x| from lo to hi spread over the exponents, either sign
};
double lib_sin(double x) { return std::sin(x); }
double lib_cos(double x) { return std::cos(x); }
double lib_tan(double x) { return std::tan(x); }
double lib_asin(double x) { return std::asin(x); }
double lib_acos(double x) { return std::acos(x); }
double lib_atan(double x) { return std::atan(x); }
double lib_sinh(double x) { return std::sinh(x); }
double lib_cosh(double x) { return std::cosh(x); }
double lib_tanh(double x) { return std::tanh(x); }
double lib_asinh(double x) { return std::asinh(x); }
double lib_acosh(double x) { return std::acosh(x); }
double lib_atanh(double x) { return std::atanh(x); }
double lib_exp(double x) { return std::exp(x); }
double lib_log(double x) { return std::log(x); }
double lib_log10(double x) { return std::log10(x); }
double lib_erf(double x) { return std::erf(x); }
double lib_erfc(double x) { return std::erfc(x); }

const t_case s_cases[] = {
    {VMATH_SIN, lib_sin, -10, 10, false},     {VMATH_SIN, lib_sin, 1e-300, 1e300, true},
    {VMATH_COS, lib_cos, -10, 10, false},     {VMATH_COS, lib_cos, 1e-300, 1e300, true},
    {VMATH_TAN, lib_tan, -10, 10, false},     {VMATH_TAN, lib_tan, 1e-300, 1e300, true},
    {VMATH_ASIN, lib_asin, -1.1, 1.1, false}, {VMATH_ACOS, lib_acos, -1.1, 1.1, false},
    {VMATH_ATAN, lib_atan, 1e-300, 1e300, true}, {VMATH_SINH, lib_sinh, -720, 720, false},
    {VMATH_COSH, lib_cosh, -720, 720, false}, {VMATH_TANH, lib_tanh, -25, 25, false},
    {VMATH_ASINH, lib_asinh, 1e-300, 1e300, true}, {VMATH_ACOSH, lib_acosh, 0.5, 1e300, true},
    {VMATH_ATANH, lib_atanh, -1.1, 1.1, false}, {VMATH_EXP, lib_exp, -760, 720, false},
    {VMATH_LOG, lib_log, 1e-320, 1e308, true}, {VMATH_LOG10, lib_log10, 1e-320, 1e308, true},
    {VMATH_ERF, lib_erf, -7, 7, false},       {VMATH_ERFC, lib_erfc, -7, 28, false},
};

// The values v and then 0.5 up to a vector long enough for the vector units.
std::vector<double> padded(const std::vector<double>& v) {
  std::vector<double> x(v);
  x.resize(ZLK_VMATH_MIN + 3, 0.5);
  return x;
}

std::vector<double> arguments(const t_case& c, uint64_t n, unsigned seed) {
  std::mt19937_64 rng(seed);
  std::uniform_real_distribution<double> u(0, 1);
  std::vector<double> x(n);
  for (double& v : x) {
    const double t = u(rng);
    v = c.logscale ? std::copysign(std::exp(std::log(c.lo) + (std::log(c.hi) - std::log(c.lo)) * t), u(rng) - 0.5)
                   : c.lo + (c.hi - c.lo) * t;
  }
  return x;
}

TEST_F(VecnumVmath, RandomArgumentsWithinTheBoundOfTheLibrary) {
  const uint64_t n = 20000 + 3;
  for (int lanes : paths()) {
    t_lanes use(lanes);
    for (const t_case& c : s_cases) {
      const std::vector<double> x = arguments(c, n, (unsigned)c.f + 7);
      std::vector<double> r(n);
      zlk_vmath_dbl(c.f, r.data(), x.data(), n);
      for (uint64_t i = 0; i < n; ++i) {
        const double want = c.lib(x[i]);
        ASSERT_TRUE(use.lanes == 1 ? samebits(r[i], want) : within_vmath(r[i], want))
            << "function " << c.f << ", " << use.lanes << " lanes: f(" << x[i] << ") = " << r[i] << ", not " << want;
      }
    }
  }
}

TEST_F(VecnumVmath, SpecialValuesAsTheLibraryGivesThem) {
  // infinities, NaN and signed zeros exactly; huge, tiny and subnormal
  // arguments within the bound
  const std::vector<double> exact = {inf, -inf, nan, 0.0, -0.0};
  const std::vector<double> near = {1.0, -1.0, 1e300, -1e300, 1e22, 0x1p1023, 5e-324, -1e-310, 1e-300, 709.8, -745.2};
  for (int lanes : paths()) {
    t_lanes use(lanes);
    for (const t_case& c : s_cases) {
      for (const auto* xs : {&exact, &near}) {
        const std::vector<double> x = padded(*xs);
        std::vector<double> r(x.size());
        zlk_vmath_dbl(c.f, r.data(), x.data(), x.size());
        for (size_t i = 0; i < xs->size(); ++i) {
          const double want = c.lib((*xs)[i]);
          EXPECT_TRUE(xs == &exact ? samebits(r[i], want) : within_vmath(r[i], want))
              << "function " << c.f << ", " << use.lanes << " lanes: f(" << (*xs)[i] << ") = " << r[i] << ", not "
              << want;
        }
      }
    }
  }
}

// Counts around the width: the last elements go through the padded register,
// whose other lanes never reach the result; in place as into a new array.
TEST_F(VecnumVmath, AnElementsValueDoesNotDependOnItsPlace) {
  const t_case& c = s_cases[0];
  const std::vector<double> x = arguments(c, ZLK_VMATH_MIN + 40, 3);
  std::vector<double> whole(x.size());
  zlk_vmath_dbl(c.f, whole.data(), x.data(), x.size());
  for (uint64_t n = ZLK_VMATH_MIN; n <= ZLK_VMATH_MIN + 19; ++n)
    for (uint64_t start : {0, 1, 3}) {
      std::vector<double> r(n + 2, -7.0);
      zlk_vmath_dbl(c.f, r.data() + 1, x.data() + start, n);
      EXPECT_EQ(r[0], -7.0) << n;
      EXPECT_EQ(r[n + 1], -7.0) << n;  // nothing written past the end
      for (uint64_t i = 0; i < n; ++i) ASSERT_TRUE(samebits(r[i + 1], whole[start + i])) << n << " " << i;
      std::vector<double> y(x.begin() + start, x.begin() + start + n);
      zlk_vmath_dbl(c.f, y.data(), y.data(), n);
      for (uint64_t i = 0; i < n; ++i) ASSERT_TRUE(samebits(y[i], whole[start + i])) << n << " " << i;
    }
}

TEST_F(VecnumVmath, PowersAndArctangentsWithConstantsRepeated) {
  std::mt19937_64 rng(11);
  std::uniform_real_distribution<double> u(-30, 30);
  const uint64_t n = ZLK_VMATH_MIN + 1003;
  std::vector<double> x(n), y(n);
  for (uint64_t i = 0; i < n; ++i) {
    x[i] = std::exp(u(rng));
    y[i] = u(rng) / 2;
  }
  const double base = 2.0, expo = 0.37;
  for (int lanes : paths()) {
    t_lanes use(lanes);
    std::vector<double> pv(n), pl(n), pr(n), at(n);
    zlk_vmath2_dbl(VMATH_POW, pv.data(), x.data(), 1, y.data(), 1, n);
    zlk_vmath2_dbl(VMATH_POW, pl.data(), &base, 0, y.data(), 1, n);
    zlk_vmath2_dbl(VMATH_POW, pr.data(), x.data(), 1, &expo, 0, n);
    zlk_vmath2_dbl(VMATH_ATAN2, at.data(), y.data(), 1, x.data(), 1, n);
    for (uint64_t i = 0; i < n; ++i) {
      ASSERT_TRUE(within_vmath(pv[i], std::pow(x[i], y[i]))) << i;
      ASSERT_TRUE(within_vmath(pl[i], std::pow(base, y[i]))) << i;
      ASSERT_TRUE(within_vmath(pr[i], std::pow(x[i], expo))) << i;
      ASSERT_TRUE(within_vmath(at[i], std::atan2(y[i], x[i]))) << i;
    }
    // what a power's definition fixes: x^0 = 1 (NaN too), 1^y = 1, exact
    // squares and roots; and the arctangent's quadrants
    const std::vector<double> a = padded({nan, inf, -0.0, 4, 9, 2, -2, 1, 1, 0, -8, 0});
    const std::vector<double> b = padded({0, 0, 0, 0.5, 0, 10, 3, nan, inf, -1, 1.0 / 3, 0});
    const std::vector<double> want = {1, 1, 1, 2, 1, 1024, -8, 1, 1, inf, nan, 1};
    std::vector<double> got(a.size());
    zlk_vmath2_dbl(VMATH_POW, got.data(), a.data(), 1, b.data(), 1, a.size());
    for (size_t i = 0; i < want.size(); ++i)
      EXPECT_TRUE(samebits(got[i], want[i])) << a[i] << "^" << b[i] << " = " << got[i];
    const std::vector<double> oy = padded({0.0, -0.0, 1, -1, 0.0, -0.0}), ox = padded({-1, -1, 0, 0, 1, 1});
    zlk_vmath2_dbl(VMATH_ATAN2, got.data(), oy.data(), 1, ox.data(), 1, oy.size());
    for (size_t i = 0; i < 6; ++i) EXPECT_TRUE(samebits(got[i], std::atan2(oy[i], ox[i]))) << i;
  }
}

// A long vector in blocks over the workers: the same bits on four workers as
// on one, into a new vector and in place, and the operand untouched.
TEST_F(VecnumVmath, WorkersGiveTheSameBitsAsOne) {
  const uint64_t n = 3 * ZLK_VECNUM_PARMIN + 5;
  const std::vector<double> x = arguments(s_cases[15], n, 5);  // exponentials
  t_vecnumdbl* v = vec(x);
  std::vector<double> one;
  for (int cpus : {1, 4}) {
    t_test_gcpu workers(cpus);
    t_vecnum* r = static_cast<t_vecnum*>(v->Vexp(&ctx, 0));
    const std::vector<double> got = values(r);
    r->Vdelete();
    if (one.empty()) one = got;
    for (uint64_t i = 0; i < n; ++i) ASSERT_TRUE(samebits(got[i], one[i])) << cpus << " workers, " << i;
    t_vecnumdbl* w = vec(x);
    ASSERT_EQ(w->Vexp(&ctx, 1), static_cast<t_idcommon*>(w));
    const std::vector<double> inplace = values(w);
    w->Vdelete();
    for (uint64_t i = 0; i < n; ++i) ASSERT_TRUE(samebits(inplace[i], one[i])) << cpus << " workers, " << i;
  }
  EXPECT_EQ(values(v), x);
  for (uint64_t i = 0; i < n; ++i) ASSERT_TRUE(within_vmath(one[i], std::exp(x[i]))) << i;
  v->Vdelete();
}

// Every function of the script on a vector of doubles and of quads reaches
// its own kernel: each result checked against its own C library function,
// within the bound on a long vector, bit for bit on a short one.
TEST_F(VecnumVmath, EachVectorFunctionReachesItsOwnKernel) {
  typedef t_idcommon* (t_idcommon::*t_fn)(t_cctx*, int);
  const struct {
    t_fn f;
    double (*lib)(double);
  } cases[] = {{&t_idcommon::Vsin, lib_sin},     {&t_idcommon::Vcos, lib_cos},     {&t_idcommon::Vtan, lib_tan},
               {&t_idcommon::Vasin, lib_asin},   {&t_idcommon::Vacos, lib_acos},   {&t_idcommon::Vatan, lib_atan},
               {&t_idcommon::Vsinh, lib_sinh},   {&t_idcommon::Vcosh, lib_cosh},   {&t_idcommon::Vtanh, lib_tanh},
               {&t_idcommon::Vasinh, lib_asinh}, {&t_idcommon::Vacosh, lib_acosh}, {&t_idcommon::Vatanh, lib_atanh},
               {&t_idcommon::Vexp, lib_exp},     {&t_idcommon::Vlog, lib_log},     {&t_idcommon::Vlog10, lib_log10},
               {&t_idcommon::Verf, lib_erf},     {&t_idcommon::Verfc, lib_erfc}};
  const std::vector<double> few = {0.3, -0.7, 1.5, 2.5, -3.25, 0.01, 7};
  const std::vector<double> many = [&few] {
    std::vector<double> m;
    while (m.size() < ZLK_VMATH_MIN) m.insert(m.end(), few.begin(), few.end());
    return m;
  }();
  for (const auto& c : cases) {
    for (const auto* x : {&few, &many}) {
      t_vecnum* vs[] = {vec(*x), vec<t_vecnumquad>(*x)};
      for (t_vecnum* v : vs) {
        t_vecnum* r = static_cast<t_vecnum*>((v->*c.f)(&ctx, 0));
        ASSERT_EQ(r->getFlag(), v->getFlag());
        const std::vector<double> got = values(r);
        for (size_t i = 0; i < x->size(); ++i) {
          const double want = c.lib((*x)[i]);
          ASSERT_TRUE(x == &few ? samebits(got[i], want) : within_vmath(got[i], want)) << i << ": " << got[i];
        }
        r->Vdelete();
        v->Vdelete();
      }
    }
  }
}

}  // namespace
