// The output-step loop with a C right-hand side: the rows of a file and of an
// array, the refusals before anything is opened, and the failures of the
// right-hand side that end a run.
#include <gtest/gtest.h>
#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include "numeric/integrators/integnum.h"
#include "numeric/integrators/list_eq_integnum.h"
#include "numeric/arrays/tableau.h"
#include "numeric/vectors/vecnum_testing.h"
#include "runtime/standin.h"

namespace {

class Integnum : public VecnumWorld {
 protected:
  std::string dir;
  void SetUp() override {
    VecnumWorld::SetUp();
    char d[] = "/tmp/integnum_testXXXXXX";
    ASSERT_NE(mkdtemp(d), nullptr);
    dir = d;
  }
  void TearDown() override {
    std::string cmd = "rm -rf " + dir;
    (void)!system(cmd.c_str());
    VecnumWorld::TearDown();
  }
  std::string path(const char* name) const { return dir + "/" + name; }
};

std::string slurp(const std::string& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
bool exists(const std::string& p) { return access(p.c_str(), F_OK) == 0; }

// x' = y, y' = -x, failing from time tfail on (with its own error when raise
// is set).
struct Rhs {
  double tfail = INFINITY;
  int raise = 0;
  long calls = 0;
};
int oscillator(const int*, const double* t, const double* y, double* dy, void* data) {
  auto* r = static_cast<Rhs*>(data);
  ++r->calls;
  if (*t >= r->tfail) {
    if (r->raise) zlk_runerror(r->raise);
    return r->raise ? 1 : 0;
  }
  dy[0] = y[1];
  dy[1] = -y[0];
  return 1;
}

struct Release {
  void operator()(t_idcommon* p) const { p->Vdelete(); }
};

// One run of the loop over the oscillator from (1, 0) with the selected
// integrator.
struct LoopRun {
  Rhs rhs;
  t_integnum_guard guard{oscillator, &rhs, false, 0};
  dopri8_mem* mem = nullptr;
  std::unique_ptr<t_tableau, Release> array;
  LoopRun(t_cctx* ctx, t_integnum_span span, const char* file = nullptr, const list_eq_integnum* list = nullptr,
      double tfail = INFINITY, int raise = 0) {
    rhs.tfail = tfail;
    rhs.raise = raise;
    const double y0[] = {1, 0};
    mem = dopri8_start(y0, 2);
    std::unique_ptr<t_integnum_stepper> s(integnum_newstepper(ctx, span, &guard));
    array.reset(integnum_outputloop(ctx, span, list, file, mem, *s, &guard));
  }
  ~LoopRun() { dopri8_end(mem); }
  std::vector<double> column(int k) const { return values(static_cast<const t_vecnum*>(array->getid(k))); }
};

struct Equations {
  t_variable x{"x"}, y{"y"};
  list_eq_integnum* list;
  Equations() {
    const detcoef zero{coef_zero(), 0};
    list = cree_list_eq_integnum(&x, nullptr, &zero, cree_list_eq_integnum(&y, nullptr, &zero, nullptr));
  }
  ~Equations() { delete_list_eq_integnum(list); }
};

TEST_F(Integnum, FileHasTheTitlesAndOneRowPerOutputTime) {
  Equations eq;
  const std::string p = path("osc.txt");
  LoopRun r(&ctx, {0, 1, 0.3, 1e-12, 1, 0.01}, p.c_str(), eq.list);
  EXPECT_EQ(r.array, nullptr);
  std::istringstream lines(slurp(p));
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "time                  \tx                     \ty                     \t");
  std::getline(lines, line);
  EXPECT_EQ(line, "+0.000000000000000E+00\t+1.000000000000000E+00\t+0.000000000000000E+00\t");
  for (int i = 1; i <= 3; ++i) {
    const double t = i * 0.3;  // from t0, never summed
    ASSERT_TRUE(std::getline(lines, line));
    char time[32];
    snprintf(time, sizeof time, "%-+.15E\t", t);
    EXPECT_EQ(line.substr(0, 23), time);
    char* end = nullptr;
    std::strtod(line.c_str(), &end);
    EXPECT_NEAR(std::strtod(end, &end), std::cos(t), 1e-11) << line;
    EXPECT_NEAR(std::strtod(end, &end), -std::sin(t), 1e-11) << line;
    EXPECT_EQ(std::string(end), "\t");
  }
  EXPECT_FALSE(std::getline(lines, line)) << "t1 itself is no row";
}

TEST_F(Integnum, ComplexEquationHasTwoTitles) {
  t_variable z("z");
  const detcoef zero{coef_zero(), 0};
  list_eq_integnum* list = cree_list_eq_integnum(&z, nullptr, &zero, nullptr);
  convert_list_eq_integnum_2_complexe(list);
  const std::string p = path("z.txt");
  LoopRun r(&ctx, {0, 0, 1, 1e-12, 1, 0.01}, p.c_str(), list);
  EXPECT_EQ(slurp(p).substr(0, 70), "time                  \tRe(z)                 \tIm(z)                 \t\n");
  delete_list_eq_integnum(list);
}

TEST_F(Integnum, ArrayRowsFollowTheStepForwardAndBackward) {
  struct Case {
    t_integnum_span span;
    std::vector<double> times;
  } const cases[] = {
      {{0, 1, 0.3, 1e-12, 1, 0.01}, {0, 0.3, 0.6, 0.3 * 3}},
      {{1, 0, -0.25, 1e-12, 1, 0.01}, {1, 0.75, 0.5, 0.25, 0}},
      {{2, 2, 0.5, 1e-12, 1, 0.01}, {2}},
  };
  for (const Case& c : cases) {
    LoopRun r(&ctx, c.span);
    ASSERT_NE(r.array, nullptr);
    ASSERT_EQ(r.array->getSize(), 3);
    EXPECT_EQ(r.column(0), c.times);
    for (size_t i = 0; i < c.times.size(); ++i) {
      EXPECT_NEAR(r.column(1)[i], std::cos(c.times[i] - c.span.t0), 1e-10);
      EXPECT_NEAR(r.column(2)[i], -std::sin(c.times[i] - c.span.t0), 1e-10);
    }
  }
}

// Many short intervals, each one first step long, far from t = 0: every
// interval ends a few units of the last place away from where x + h lands,
// and a run that dropped those rests, or the roundings of x + h, would drift
// from the closed form by 1e-10 and more, far beyond its own rounding.
TEST_F(Integnum, LongRunsKeepTheTimeOfTheirSteps) {
  struct Case {
    int integrator;
    t_integnum_span span;
    double tol;
  } const cases[] = {
      {0, {1000, 1010, 1e-3, 1e-13, 1, 1e-3}, 2e-12},
      {0, {1000, 1010, 1e-3, 1e-13, 1, 0.7e-3}, 2e-12},
      {0, {1010, 1000, 1e-3, 1e-13, 1, 1e-3}, 2e-12},
      {1, {1000, 1010, 1e-3, 1e-13, 1, 1e-3}, 2e-12},
      {1, {1000, 1010, 1e-3, 1e-13, 1, 0.7e-3}, 2e-12},
  };
  for (const Case& c : cases) {
    ctx.setIntegNum(c.integrator);
    LoopRun r(&ctx, c.span);
    ASSERT_NE(r.array, nullptr);
    const std::vector<double> t = r.column(0), x = r.column(1), v = r.column(2);
    ASSERT_EQ(t.size(), 10001u);
    double worst = 0;
    for (size_t i = 0; i < t.size(); ++i)
      worst = std::max({worst, std::fabs(x[i] - std::cos(t[i] - c.span.t0)), std::fabs(v[i] + std::sin(t[i] - c.span.t0))});
    EXPECT_LT(worst, c.tol) << "integrator " << c.integrator << ", h " << c.span.h << ", from " << c.span.t0;
  }
  ctx.setIntegNum(0);
}

TEST_F(Integnum, BadSpansAreRefusedBeforeTheFileIsMade) {
  struct Case {
    t_integnum_span span;
    int error;
  } const cases[] = {
      {{0, 1, 0, 1e-12, 1, 0.01}, 311},
      {{0, 1, -0.0, 1e-12, 1, 0.01}, 311},
      {{0, 1e300, 1e-300, 1e-12, 1, 0.01}, 756},
      {{0, NAN, 0.1, 1e-12, 1, 0.01}, 756},
      {{0, 1, NAN, 1e-12, 1, 0.01}, 756},
  };
  for (const Case& c : cases) {
    const std::string p = path("none.txt");
    for (const char* file : {p.c_str(), (const char*)nullptr}) {
      std::unique_ptr<LoopRun> r;
      EXPECT_TRUE(raises(c.error, [&] { r = std::make_unique<LoopRun>(&ctx, c.span, file); })) << c.span.step;
      EXPECT_EQ(r->array, nullptr);
      EXPECT_EQ(r->rhs.calls, 0);
      EXPECT_FALSE(exists(p));
    }
  }
}

TEST_F(Integnum, FailingRightHandSideEndsTheRunAtItsTime) {
  const std::string p = path("fail.txt");
  std::unique_ptr<LoopRun> r;
  // zero result from t = 0.5 on: the loop says when
  EXPECT_TRUE(raises(753, [&] { r = std::make_unique<LoopRun>(&ctx, t_integnum_span{0, 1, 0.25, 1e-12, 1, 0.01}, p.c_str(), nullptr, 0.5); }));
  const double t = std::strtod(last_error_text().substr(last_error_text().find_first_of("0123456789")).c_str(), nullptr);
  EXPECT_GE(t, 0.5);
  EXPECT_LT(t, 0.75);
  const std::string text = slurp(p);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3) << "titles, t = 0 and t = 0.25: " << text;
  EXPECT_EQ(text.substr(text.rfind('\n', text.size() - 2) + 1, 22), "+2.500000000000000E-01");

  // the same without a file: no array
  EXPECT_TRUE(raises(753, [&] { r = std::make_unique<LoopRun>(&ctx, t_integnum_span{0, 1, 0.25, 1e-12, 1, 0.01}, nullptr, nullptr, 0.5); }));
  EXPECT_EQ(r->array, nullptr);
  const long calls = r->rhs.calls;
  EXPECT_TRUE(r->guard.failed);

  // a right-hand side that reports its own error: that report alone
  EXPECT_TRUE(raises(302, [&] { r = std::make_unique<LoopRun>(&ctx, t_integnum_span{0, 1, 0.25, 1e-12, 1, 0.01}, nullptr, nullptr, 0.5, 302); }));
  EXPECT_EQ(r->array, nullptr);
  EXPECT_EQ(r->rhs.calls, calls) << "no call after the failing one";
}

TEST_F(Integnum, SelectionsTheFormCannotRun) {
  ctx.setIntegNum(2);
  std::unique_ptr<LoopRun> r;
  // ADAMS runs only a library's derivatives: the message names what to choose
  EXPECT_TRUE(raises(1494, [&] { r = std::make_unique<LoopRun>(&ctx, t_integnum_span{0, 1, 0.25, 1e-12, 1, 0.01}); }));
  EXPECT_NE(last_error_text().find("DOPRI8"), std::string::npos) << last_error_text();
  EXPECT_EQ(r->array, nullptr);
  EXPECT_EQ(r->rhs.calls, 0);
  // a number only a context read from a peer can hold
  ctx.setIntegNum(7);
  EXPECT_TRUE(raises(548, [&] { r = std::make_unique<LoopRun>(&ctx, t_integnum_span{0, 1, 0.25, 1e-12, 1, 0.01}); }));
  ctx.setIntegNum(0);
}

TEST(IntegnumNames, LookupsByNameAndNumber) {
  struct Case {
    const char* name;
    int number;
  } const cases[] = {{"DOPRI8", 0}, {"ODEX1", 1}, {"ADAMS", 2}, {"odex1", -1}, {"DOPRI", -1}, {"", -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(integnum_find_integrator(c.name), c.number) << c.name;
    if (c.number >= 0) {
      EXPECT_STREQ(integnum_find_integrator(c.number), c.name);
    }
  }
  EXPECT_EQ(integnum_find_integrator(3), nullptr);
  EXPECT_EQ(integnum_find_integrator(-1), nullptr);
}

}  // namespace
