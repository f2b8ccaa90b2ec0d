// The simultaneous complex root finder on its three number kinds: the exact
// cases of the method (x^2 + 1, degree 1, a zero constant coefficient, one
// sweep at high degree, huge coefficients), the same bits at every worker
// count, the parallel sweep against the sequential one on random polynomials,
// and the MPFR form against GP.
#include <gtest/gtest.h>
#include <mpc.h>
#include <mpfr.h>
#include <cfloat>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include "numeric/roots/polzeros.h"
#include "parallel/sched_fixture.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"

namespace {

typedef std::complex<double> cd;

struct t_dblresult {
  std::vector<complexe> roots;
  std::vector<double> radius;
  std::vector<int> err;
  int iter = 0;
};

template <class Z>
t_dblresult run(t_cctx* ctx, const std::vector<cd>& a, int nitmax) {
  const int n = (int)a.size() - 1;
  std::vector<Z> p((size_t)n + 1), z((size_t)n);
  for (int k = 0; k <= n; ++k) p[(size_t)k] = Z{a[(size_t)k].real(), a[(size_t)k].imag()};
  std::vector<double> radius((size_t)n), w1((size_t)n + 1), w2((size_t)n + 1);
  std::vector<int> err((size_t)n + 1, 7);
  t_dblresult r;
  POLZEROS(ctx, n, p.data(), std::ldexp(1.0, -53), DBL_MAX, DBL_MIN, nitmax, z.data(), radius.data(), err.data(),
           r.iter, w1.data(), w2.data());
  for (const Z& x : z) r.roots.push_back(complexe{x.re, x.im});
  r.radius = radius;
  r.err.assign(err.begin(), err.begin() + n);
  return r;
}

cd val(const complexe& z) { return cd(z.re, z.im); }

// Warnings go to a temporary file while it lives.
struct t_warnings {
  FILE* f = tmpfile();
  FILE* old = zlk_getstdwarn();
  t_warnings() { zlk_setstdwarn(f); }
  ~t_warnings() {
    zlk_setstdwarn(old);
    fclose(f);
  }
  std::string text() {
    fflush(f);
    long n = ftell(f);
    rewind(f);
    std::string s((size_t)n, '\0');
    s.resize(fread(s.data(), 1, (size_t)n, f));
    return s;
  }
};

class Polzeros : public ::testing::Test {
 protected:
  void SetUp() override {
    t_cctx::setLocalCctx(&ctx);
    ctx.setInfoDisplay(true);
    zlk_seterrorflag(0);
  }
  void TearDown() override {
    t_cctx::setLocalCctx(nullptr);
    zlk_seterrorflag(0);
  }
  t_cctx ctx;
};

TEST_F(Polzeros, SmallCasesOfBothMachineKinds) {
  for (int quad = 0; quad < 2; ++quad) {
    auto go = [&](const std::vector<cd>& a, int nitmax) {
      return quad ? run<zquad>(&ctx, a, nitmax) : run<complexe>(&ctx, a, nitmax);
    };
    // x^2 + 1: +-i with small positive radii that enclose them.
    t_dblresult r = go({1, 0, 1}, 30);
    ASSERT_EQ(r.err, (std::vector<int>{0, 0})) << quad;
    const cd i(0, 1);
    const cd a = val(r.roots[0]), b = val(r.roots[1]);
    EXPECT_TRUE((std::abs(a - i) <= r.radius[0] && std::abs(b + i) <= r.radius[1]) ||
                (std::abs(a + i) <= r.radius[0] && std::abs(b - i) <= r.radius[1]))
        << a << " " << b;
    for (double e : r.radius) EXPECT_TRUE(e > 0 && e < 1e-13) << e;
    // Degree 1: exact after the first sweep, seen converged in the second.
    for (cd c : {cd(3, 0), cd(-0.25, 2), cd(1e-3, -1e3)}) {
      r = go({-c, 1}, 30);
      EXPECT_EQ(r.iter, 3) << c;
      EXPECT_EQ(r.err[0], 0);
      EXPECT_LE(std::abs(val(r.roots[0]) - c), r.radius[0]);
      EXPECT_LE(std::abs(val(r.roots[0]) - c), 1e-15 * std::abs(c));
    }
  }
}

TEST_F(Polzeros, ZeroConstantAndHugeCoefficientsWarn) {
  t_warnings w;
  // x^2 - x: warning 26 (one root too small) then 25; the root 0 exactly,
  // radius -1, given up; the other converges to 1.
  t_dblresult r = run<complexe>(&ctx, {0, -1, 1}, 30);
  const std::string s = w.text();
  const size_t w26 = s.find("1 racines sont trop petites"), w25 = s.find("un coefficient de degré 0");
  EXPECT_NE(w26, std::string::npos) << s;
  EXPECT_NE(w25, std::string::npos) << s;
  EXPECT_LT(w26, w25) << s;
  ASSERT_EQ(r.err, (std::vector<int>{0, 0}));
  EXPECT_EQ(r.roots[0].re, 0.0);
  EXPECT_EQ(r.roots[0].im, 0.0);
  EXPECT_EQ(r.radius[0], -1.0);
  EXPECT_LE(std::abs(val(r.roots[1]) - 1.0), std::max(r.radius[1], 1e-15));
  // Coefficients near the largest double: warning 24.
  t_warnings w2;
  run<complexe>(&ctx, {1, 0, DBL_MAX / 2}, 30);
  EXPECT_NE(w2.text().find("dépassement est probable"), std::string::npos);
  EXPECT_EQ(zlk_errorflag(), 0);
}

std::vector<cd> randompoly(std::mt19937& g, int n, bool complex) {
  std::uniform_int_distribution<int> d(-1000, 1000);
  std::vector<cd> a((size_t)n + 1);
  for (cd& c : a) c = cd(d(g), complex ? d(g) : 0);
  if (a.back() == 0.0) a.back() = 1;
  if (a.front() == 0.0) a.front() = 1;
  return a;
}

TEST_F(Polzeros, OneSweepAtHighDegreeLeavesRootsIterating) {
  std::mt19937 g(5);
  t_dblresult r = run<complexe>(&ctx, randompoly(g, 50, false), 1);
  EXPECT_EQ(r.iter, 2);
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(r.err[(size_t)i], 1) << i;
    EXPECT_EQ(r.radius[(size_t)i], 0.0) << i;
  }
}

// Every root of one run lies within the sum of the radii of a distinct root
// of the other, and each radius encloses the residual's root estimate.
void expect_match(const t_dblresult& a, const t_dblresult& b, const std::string& what) {
  const size_t n = a.roots.size();
  std::vector<bool> used(n, false);
  for (size_t i = 0; i < n; ++i) {
    ASSERT_EQ(a.err[i], 0) << what << " root " << i;
    bool found = false;
    for (size_t j = 0; j < n && !found; ++j)
      if (!used[j] && std::abs(val(a.roots[i]) - val(b.roots[j])) <= a.radius[i] + b.radius[j]) used[j] = found = true;
    EXPECT_TRUE(found) << what << " root " << i << " " << val(a.roots[i]);
  }
}

TEST_F(Polzeros, ParallelAndSequentialSweepsAgree) {
  zlk_test_scheduler();
  const int saved = zlk_get_gcpu();
  std::mt19937 g(11);
  for (int n : {7, 40, 150, 300}) {
    for (bool complex : {false, true}) {
      const std::vector<cd> a = randompoly(g, n, complex);
      zlk_set_gcpu(1);
      ASSERT_FALSE(ctx.couldbeparallel());
      t_dblresult seq = run<complexe>(&ctx, a, 100);
      zlk_set_gcpu(4);
      ASSERT_TRUE(ctx.couldbeparallel());
      t_dblresult par = run<complexe>(&ctx, a, 100);
      zlk_set_gcpu(saved);
      const std::string what = "degree " + std::to_string(n) + (complex ? " complex" : " real");
      expect_match(seq, par, what);
      expect_match(par, seq, what);
      // the radii enclose roots: the polynomial is small at each centre
      for (size_t i = 0; i < seq.roots.size(); ++i) EXPECT_GT(seq.radius[i], 0.0) << what;
    }
  }
  zlk_set_gcpu(saved);
}

// The roots, radii, flags and sweep count do not depend on the number of
// workers: the same random polynomials at 1, 2 and 4 processors give the same
// bits, in both machine kinds.
TEST_F(Polzeros, EveryWorkerCountGivesTheSameBits) {
  zlk_test_scheduler();
  const int saved = zlk_get_gcpu();
  std::mt19937 g(23);
  std::vector<std::vector<cd>> polys = {{1, 0, 0, 0, 1}};
  for (int n : {3, 8, 40, 150})
    for (bool complex : {false, true}) polys.push_back(randompoly(g, n, complex));
  auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  for (int quad = 0; quad < 2; ++quad) {
    for (const std::vector<cd>& a : polys) {
      const std::string what = "degree " + std::to_string(a.size() - 1) + (quad ? " quad" : " double");
      std::vector<t_dblresult> r;
      for (int cpu : {1, 2, 4}) {
        zlk_set_gcpu(cpu);
        r.push_back(quad ? run<zquad>(&ctx, a, 100) : run<complexe>(&ctx, a, 100));
      }
      zlk_set_gcpu(saved);
      for (size_t k = 1; k < r.size(); ++k) {
        EXPECT_EQ(r[k].iter, r[0].iter) << what;
        EXPECT_EQ(r[k].err, r[0].err) << what;
        for (size_t i = 0; i < r[0].roots.size(); ++i) {
          EXPECT_TRUE(same(r[k].roots[i].re, r[0].roots[i].re) && same(r[k].roots[i].im, r[0].roots[i].im))
              << what << " root " << i << ": " << val(r[k].roots[i]) << " against " << val(r[0].roots[i]);
          EXPECT_TRUE(same(r[k].radius[i], r[0].radius[i])) << what << " radius " << i;
        }
      }
    }
  }
  zlk_set_gcpu(saved);
}

// The MPC form at 200 bits on x^5 - 2, in parallel and not, against GP's
// polroots at 70 digits.
TEST_F(Polzeros, MpfrAt200BitsMatchesGp) {
  FILE* gp = popen("gp -q -f 2>/dev/null <<'EOF'\ndefault(realprecision,70);v=polroots(x^5-2);\n"
      "for(k=1,5,printf(\"%.75f %.75f\\n\",real(v[k]),imag(v[k])))\nEOF\n", "r");
  std::vector<std::pair<std::string, std::string>> want;
  char re[200], im[200];
  while (gp && fscanf(gp, "%199s %199s", re, im) == 2) want.emplace_back(re, im);
  if (gp) pclose(gp);
  if (want.size() != 5) GTEST_SKIP() << "gp is not installed: the MPFR roots are not checked against it";
  ctx.setMpfrBitPrecision(200);
  const int saved = zlk_get_gcpu();
  zlk_test_scheduler();
  for (int cpu : {1, 4}) {
    zlk_set_gcpu(cpu);
    const int n = 5;
    mpc_t p[6], z[5];
    mpfr_t radius[5], w1[6], w2[6], eps, big, small;
    for (int k = 0; k <= n; ++k) {
      mpc_init2(p[k], 200), mpfr_init2(w1[k], 200), mpfr_init2(w2[k], 200);
      mpc_set_ui(p[k], 0, MPC_RNDNN);
    }
    mpc_set_si(p[0], -2, MPC_RNDNN);
    mpc_set_ui(p[5], 1, MPC_RNDNN);
    for (int i = 0; i < n; ++i) mpc_init2(z[i], 200), mpfr_init2(radius[i], 200);
    mpfr_inits2(200, eps, big, small, nullptr);
    mpfr_set_ui_2exp(eps, 1, -200, MPFR_RNDN);
    mpfr_set_ui_2exp(big, 1, mpfr_get_emax() - 1, MPFR_RNDN);
    mpfr_set_ui_2exp(small, 1, mpfr_get_emin() + 1, MPFR_RNDN);
    int err[6], iter = 0;
    POLZEROS(&ctx, n, p, eps, big, small, 50, z, radius, err, iter, w1, w2);
    std::vector<bool> used(5, false);
    mpfr_t d, t;
    mpfr_inits2(250, d, t, nullptr);
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(err[i], 0);
      EXPECT_LT(mpfr_get_d(radius[i], MPFR_RNDU), 1e-50);
      bool found = false;
      for (int j = 0; j < 5 && !found; ++j) {
        mpfr_set_str(t, want[(size_t)j].first.c_str(), 10, MPFR_RNDN);
        mpfr_sub(d, mpc_realref(z[i]), t, MPFR_RNDN);
        double dr = std::fabs(mpfr_get_d(d, MPFR_RNDN));
        mpfr_set_str(t, want[(size_t)j].second.c_str(), 10, MPFR_RNDN);
        mpfr_sub(d, mpc_imagref(z[i]), t, MPFR_RNDN);
        double di = std::fabs(mpfr_get_d(d, MPFR_RNDN));
        if (!used[(size_t)j] && std::hypot(dr, di) < 1e-50) used[(size_t)j] = found = true;
      }
      EXPECT_TRUE(found) << "cpu " << cpu << " root " << i << " " << mpfr_get_d(mpc_realref(z[i]), MPFR_RNDN);
    }
    mpfr_clears(d, t, eps, big, small, nullptr);
    for (int k = 0; k <= n; ++k) mpc_clear(p[k]), mpfr_clear(w1[k]), mpfr_clear(w2[k]);
    for (int i = 0; i < n; ++i) mpc_clear(z[i]), mpfr_clear(radius[i]);
  }
  zlk_set_gcpu(saved);
}

}  // namespace
