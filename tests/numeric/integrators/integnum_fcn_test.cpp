// Plug-in right-hand sides: the libraries the tests build, loaded by their
// bare names under the three integrators; the refusals before anything is
// loaded; failures of the function; the loader's search path given back; and
// the tabulated-data variant.
#include <gtest/gtest.h>
#include <unistd.h>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include "coef/coefutil.h"
#include "numeric/integrators/integnum_fcn.h"
#include "numeric/integrators/list_eq_integnum.h"
#include "numeric/integrators/integrators.h"
#include "numeric/arrays/tableau.h"
#include "numeric/vectors/vecnum_testing.h"
#include "runtime/standin.h"
#include "test_folders.h"

namespace {

// Integrates small systems whose right-hand sides live in libraries of the test build, and
// compares the returned tables or the output files with closed forms. The fixture gives the
// context the folder of the libraries and passes the name of a call log through the environment;
// tests read that log to see whether and how a library was called. The integrator is a setting of
// the shared context, chosen before each group of calls, with 2 standing for ADAMS. Refusals are
// checked by their error number and by the absence of the output file or the log.
const std::string s_plugins = std::string(test_build_dir()) + "/tests/integfcn";

class IntegnumFcn : public VecnumWorld {
 protected:
  std::string dir, log;
  std::unique_ptr<t_variable> x, y;
  void SetUp() override {
    VecnumWorld::SetUp();
    x.reset(new t_variable("x"));
    y.reset(new t_variable("y"));
    // the loader and the integrators' tables, as the kernel's start-up makes them
    static bool tables = (zlk_integnumfcn_init(), true);
    (void)tables;
    char d[] = "/tmp/integfcn_testXXXXXX";
    ASSERT_NE(mkdtemp(d), nullptr);
    dir = d;
    log = dir + "/calls.log";
    // Set before any test body runs, so the variable is there when a library is first called.
    setenv("ZELK_INTEGFCN_LOG", log.c_str(), 1);
    ctx.setPath(s_plugins.c_str());
  }
  void TearDown() override {
    unsetenv("ZELK_INTEGFCN_LOG");
    ctx.setIntegNum(0);
    // The variables go before the base world is torn down. The equation lists that were built on
    // them are locals of the test bodies and are already gone.
    x.reset();
    y.reset();
    // Removes the directory with whatever is in it, so tests need not delete their output files.
    std::string cmd = "rm -rf " + dir;
    (void)!system(cmd.c_str());
    VecnumWorld::TearDown();
  }
  // (x, 1), (y, 0)
  list_eq_integnum* oscillator() {
    detcoef one{doublcoef(1), 1}, zero{doublcoef(0), 1};
    // The inner call builds the tail first, so x heads the list and lands in column 1 of the
    // result, after the time in column 0.
    return cree_list_eq_integnum(x.get(), nullptr, &one, cree_list_eq_integnum(y.get(), nullptr, &zero, nullptr));
  }
  std::string file(const char* name) const { return dir + "/" + name; }
};

// These objects end through Vdelete, not delete. unique_ptr does not call its deleter on null, so
// a refused call that returns nullptr needs no special case.
struct Release {
  void operator()(t_idcommon* p) const { p->Vdelete(); }
};
using Owned = std::unique_ptr<t_tableau, Release>;
// Frees the list on every way out of a scope, including the early return of a failed ASSERT.
struct List {
  list_eq_integnum* l;
  ~List() { delete_list_eq_integnum(l); }
};

// A missing file reads as an empty string.
std::string slurp(const std::string& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
std::vector<double> column(const t_tableau* t, int k) { return values(static_cast<const t_vecnum*>(t->getid(k))); }

TEST_F(IntegnumFcn, UpperCaseEntryPointsUnderEachIntegrator) {
  for (int integrator : {0, 1, 2}) {
    ctx.setIntegNum(integrator);
    List eq{oscillator()};
    Owned r;
    ASSERT_TRUE(quiet([&] { r.reset(integnum_fcn(&ctx, 0, 1, 0.25, 1e-12, 1, 0.01, eq.l, nullptr, "libosc")); }))
        << integrator;
    ASSERT_NE(r, nullptr);
    // From (1, 0) the oscillator gives x = cos t. The span 0 to 1 by 0.25 has five rows, both ends
    // included.
    const std::vector<double> t = column(r.get(), 0), xs = column(r.get(), 1);
    ASSERT_EQ(t.size(), 5u);
    for (size_t i = 0; i < t.size(); ++i) {
      EXPECT_NEAR(t[i], 0.25 * (double)i, 1e-15) << integrator;
      EXPECT_NEAR(xs[i], std::cos(t[i]), 1e-9) << integrator;
    }
    // The log gives no call count, so one text serves all three integrators. It is deleted after
    // each pass so that the next one is compared on its own.
    EXPECT_EQ(slurp(log), "begin 1 end 1 dimension 2 before 0 calls some\n") << integrator;
    unlink(log.c_str());
  }
}

TEST_F(IntegnumFcn, LibrariesThatCannotServe) {
  struct Case {
    const char* library;
    int error;
  } const cases[] = {{"liboscnoend", 309}, {"libnosuchplugin", 307}};
  for (const Case& c : cases) {
    List eq{oscillator()};
    t_tableau* r = nullptr;
    EXPECT_TRUE(raises(c.error, [&] { r = integnum_fcn(&ctx, 0, 1, 0.25, 1e-12, 1, 0.01, eq.l, nullptr, c.library); }));
    EXPECT_EQ(r, nullptr);
    EXPECT_STREQ(integnum_fcn_searchpath(), "") << "the loader's path is put back";
  }
  // Reads the error of the last case, so libnosuchplugin has to stay at the end of the table.
  EXPECT_NE(last_error_text().find("libnosuchplugin"), std::string::npos);
}

TEST_F(IntegnumFcn, SearchPathIsGivenBackEmpty) {
  // Checked first, so that the empty path at the end shows a path given back and not one that was
  // already wrong.
  ASSERT_STREQ(integnum_fcn_searchpath(), "");
  List eq{oscillator()};
  Owned r(integnum_fcn(&ctx, 0, 1, 0.5, 1e-12, 1, 0.01, eq.l, nullptr, "libosc"));
  EXPECT_NE(r, nullptr);
  EXPECT_STREQ(integnum_fcn_searchpath(), "");
}

TEST_F(IntegnumFcn, AdamsRowsFallOnWholeSteps) {
  ctx.setIntegNum(2);
  List eq{oscillator()};
  // A row falls after a whole number of steps: 0.1 / 0.03 holds 3, so rows are 0.09 apart. 0.5 /
  // 0.09 is about 5.6, which gives 5 rows after the first, the last at 0.45 and not at 0.5.
  Owned r(integnum_fcn(&ctx, 0, 0.5, 0.1, 1e-12, 1, 0.03, eq.l, nullptr, "libosc"));
  ASSERT_NE(r, nullptr);
  const std::vector<double> t = column(r.get(), 0);
  ASSERT_EQ(t.size(), 6u) << "0.5 / 0.09 rows after the first";
  for (size_t i = 0; i < t.size(); ++i) {
    EXPECT_NEAR(t[i], 0.09 * (double)i, 1e-14);
    EXPECT_NEAR(column(r.get(), 1)[i], std::cos(t[i]), 1e-8);
  }
  // backwards: the back values lie after t0
  Owned b(integnum_fcn(&ctx, 1, 0, 0.25, 1e-12, 1, 0.05, eq.l, nullptr, "libosc"));
  ASSERT_NE(b, nullptr);
  // Five steps of 0.05 make a row, and four rows lead from 1 to 0. The initial values belong to t
  // = 1, so the solution is cos(t - 1). The last time is compared exactly, which leaves no room
  // for accumulated rounding.
  EXPECT_EQ(column(b.get(), 0).back(), 0.0 + 1 - 4 * 0.25);
  EXPECT_NEAR(column(b.get(), 1).back(), std::cos(-1.0), 1e-8);
}

TEST_F(IntegnumFcn, AdamsStepsThatCannotWorkAreRefusedBeforeLoading) {
  ctx.setIntegNum(2);
  // In turn: a zero step, a negative one, a row spacing of 0.01 that holds no whole step of 0.03,
  // and a NaN, for which every ordered comparison is false.
  struct Case {
    double step, h;
  } const cases[] = {{0.1, 0}, {0.1, -0.03}, {0.01, 0.03}, {0.1, NAN}};
  for (const Case& c : cases) {
    List eq{oscillator()};
    const std::string out = file("adams.txt");
    EXPECT_TRUE(raises(754, [&] { integnum_fcn(&ctx, 0, 1, c.step, 1e-12, 1, c.h, eq.l, out.c_str(), "libosc"); }))
        << c.h;
    EXPECT_NE(access(out.c_str(), F_OK), 0);
    EXPECT_NE(access(log.c_str(), F_OK), 0) << "the library was never called";
  }
}

TEST_F(IntegnumFcn, FailingFunctionEndsTheFileAtItsLastRow) {
  for (int integrator : {0, 1, 2}) {
    ctx.setIntegNum(integrator);
    List eq{oscillator()};
    const std::string out = file("fail.txt");
    EXPECT_TRUE(raises(753, [&] { integnum_fcn(&ctx, 0, 1, 0.25, 1e-12, 1, 0.05, eq.l, out.c_str(), "liboscfail"); }))
        << integrator;
    // The time is taken from the first digit of the message onwards, so no other number may come
    // before it in that text.
    const double t = std::strtod(last_error_text().substr(last_error_text().find_first_of("0123456789")).c_str(), nullptr);
    EXPECT_GE(t, 0.5) << integrator;
    EXPECT_LT(t, 0.75) << integrator;
    const std::string text = slurp(out);
    // One newline per row: 0, 0.25 and 0.5 were reached before the failure, which lies between 0.5
    // and 0.75.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3) << integrator << "\n" << text;
    EXPECT_EQ(slurp(log), "begin 1 end 1 dimension 2 before 0 calls some\n") << "begin and end still paired";
    unlink(log.c_str());
  }
}

// ---- tabulated data: y' = the signal, 2 everywhere ----

struct Signals {
  Owned T1, T2;
  // T1 has 301 samples in each vector; count2 shortens T2 alone. With origin -1 and step 0.01, 301
  // samples end at -1 + 300 * 0.01 = 2 and 151 end at 0.5.
  Signals(size_t n1, size_t n2, size_t count2 = 301) {
    T1.reset(new t_tableau((int32_t)n1, IDF_TABLEAU));
    T2.reset(new t_tableau((int32_t)n2, IDF_TABLEAU));
    for (size_t j = 0; j < n1; ++j) init_elt_tab_idc(T1.get(), vec(std::vector<double>(301, 2.0)), (int32_t)j);
    for (size_t j = 0; j < n2; ++j) init_elt_tab_idc(T2.get(), vec(std::vector<double>(count2, 2.0)), (int32_t)j);
  }
};

// T2 over [-1, 2], then over [-1, 0.5] only: past 0.5 the values come from
// T1 by interpolation; past both the run stops with error 639.
TEST_F(IntegnumFcn, TabulatedSamplesFeedTheFunction) {
  ctx.setIntegNum(2);
  t_variable u("u");
  detcoef zero{doublcoef(0), 1};
  // Declared after u, so the list is destroyed before the variable it refers to.
  List eq{cree_list_eq_integnum(&u, nullptr, &zero, nullptr)};
  for (size_t count2 : {301, 151}) {
    Signals s(1, 1, count2);
    const std::string out = file("tab.txt");
    EXPECT_TRUE(quiet([&] {
      integnum_fcn_tabdata(&ctx, 0, 1, 0.25, 1e-12, 1, 0.05, eq.l, out.c_str(), "libtabsig", s.T1.get(), -1, 0.01,
                           s.T2.get(), -1, 0.01);
    })) << count2;
    std::istringstream lines(slurp(out));
    std::string line;
    // Skips the line that precedes the five rows.
    std::getline(lines, line);
    for (int i = 0; i <= 4; ++i) {
      ASSERT_TRUE(std::getline(lines, line)) << count2;
      char* end = nullptr;
      // strtod leaves end just after the time, where the second strtod picks up the value.
      // Starting from 0 with derivative 2, it must be 2 t.
      const double t = std::strtod(line.c_str(), &end);
      EXPECT_NEAR(std::strtod(end, nullptr), 2 * t, 1e-10) << line;
    }
  }
  // Both tables stop at 2 while the run goes on to 3, so neither can supply the later values.
  Signals s(1, 1);
  EXPECT_TRUE(raises(639, [&] {
    integnum_fcn_tabdata(&ctx, 0, 3, 0.25, 1e-12, 1, 0.05, eq.l, nullptr, "libtabsig", s.T1.get(), -1, 0.01,
                         s.T2.get(), -1, 0.01);
  }));
}

TEST_F(IntegnumFcn, TabulatedRequestsRefused) {
  t_variable u("u");
  detcoef zero{doublcoef(0), 1};
  List eq{cree_list_eq_integnum(&u, nullptr, &zero, nullptr)};
  // dx1 is the sample step of T1, 0 in the second case. The other cases vary the integrator or
  // make the tables differ in their number of vectors.
  struct Case {
    int integrator;
    size_t n1, n2;
    double dx1;
    int error;
  } const cases[] = {
      {0, 1, 1, 0.01, 548},  // only ADAMS runs it
      {2, 1, 1, 0, 246},
      {2, 1, 2, 0.01, 143},  // T2 with one more vector than T1
      {2, 2, 1, 0.01, 143},  // and one fewer
  };
  for (const Case& c : cases) {
    ctx.setIntegNum(c.integrator);
    Signals s(c.n1, c.n2);
    const std::string out = file("tab.txt");
    EXPECT_TRUE(raises(c.error, [&] {
      integnum_fcn_tabdata(&ctx, 0, 1, 0.25, 1e-12, 1, 0.05, eq.l, out.c_str(), "libtabsig", s.T1.get(), -1, c.dx1,
                           s.T2.get(), -1, 0.01);
    })) << c.error;
    // The message names the integrator that was selected, and 0 is DOPRI8.
    if (c.error == 548) {
      EXPECT_NE(last_error_text().find("DOPRI8"), std::string::npos);
    }
    // The directory is new for each test and every case is refused, so a file found here could
    // only come from a run that started.
    EXPECT_NE(access(out.c_str(), F_OK), 0) << "nothing integrated";
  }
}

}  // namespace
