// Determinants by evaluation and interpolation: the grid-size check, what the
// recipe takes and declines, the reduced bivariate grid, and the value
// against fraction-free elimination on random matrices of every ring, with
// one processor and with all of them.
#include <gtest/gtest.h>
#include <cstdio>
#include <random>
#include <string>
#include "algebra/det/det_testing.h"
#include "algebra/det/detinterpol.h"
#include "runtime/system/system.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"

namespace {

TEST(DetInterpolGrid, PointCap) {
  struct Case {
    std::vector<int> counts;
    bool ok;
  };
  const Case cases[] = {
      {{1073741823}, true},              // exactly the cap
      {{1073741824 - 1, 1}, true},
      {{3, 357913941}, true},            // 1,073,741,823 as a product
      {{1073741824}, false},             // one point more
      {{32768, 32768}, false},           // 2^30
      {{65536, 65536, 65536, 65536}, false},  // 2^64 wraps to 0
      {{65536, 65536, 65536, 65537}, false},  // wraps to a small product
      {{3, 3}, true},
  };
  for (const Case& c : cases) {
    uint64_t T = 0;
    EXPECT_EQ(detinterpol_gridsize(c.counts.data(), (int)c.counts.size(), T), c.ok) << c.counts.size();
    if (c.ok) {
      uint64_t want = 1;
      for (int k : c.counts) want *= (uint64_t)k;
      EXPECT_EQ(T, want);
    }
  }
  uint64_t r = 0;
  EXPECT_FALSE(imulovf(r, 1ULL << 32, 1ULL << 31));
  EXPECT_EQ(r, 1ULL << 63);
  EXPECT_TRUE(imulovf(r, 1ULL << 32, 1ULL << 32));
  EXPECT_TRUE(imulovf(r, 3, 1ULL << 63));
}

// The recipe called directly on M, the matrix's order n.
bool recipe(const char* setup, int n, t_detinterpol_stats& st) {
  return det_testing::recipe<t_detinterpol_stats>(matrix_detevalinterpol, setup, n, st);
}

void takes_and_declines(const char* home) {
  child_start_kernel(home, true);
  child_run("_modenum = NUMRATMP$", 3);
  struct Case {
    const char* setup;
    int n;
    bool runs;
    const char* check;  // the script's difference from the known determinant: 0
  };
  const Case cases[] = {
      {"M = [x,1:1,x]$", 2, true, "det(M, \"interpol\") - (x^2-1);"},
      {"M = [x,y:y,x]$", 2, true, "det(M, \"interpol\") - (x^2-y^2);"},
      {"M = [x/2,1:1,x/3]$", 2, true, "det(M, \"interpol\") - (x^2/6-1);"},
      {"f = (1+x)^16$ M = [f,0:0,f]$", 2, true, "det(M, \"interpol\") - (1+x)^32;"},
      {"M = [x+i,2:y,x-i]$", 2, true, "det(M, \"interpol\") - (x^2+1-2*y);"},
      {"M = [x/2+i/3,1:1,x]$", 2, true, "det(M, \"interpol\") - (x^2/2+i*x/3-1);"},
      {"M = [x,x:x,x]$", 2, true, "det(M, \"interpol\");"},
      {"M = [x]$", 1, true, "det(M, \"interpol\") - x;"},
      // a variable entry is read as its series
      {"M = [x,y:1,z]$", 2, true, "det(M, \"interpol\") - (x*z-y);"},
      // declined: a double, a negative power; the next method gives the value
      {"M = [x,1.5:1,x]$", 2, false, "det(M, \"interpol\") - (x^2-1.5);"},
      {"M = [x^(-1),1:1,x]$", 2, false, "det(M, \"interpol\");"},
      // last: blocks of homogeneous variables
      {"_mode = POLP$ _info off$ inithomogene(2, 10)$ varhomogene(u, w)$ h = (1 + u + w)^2$ homogene(h)$ "
       "M = [h,1:1,u]$",
       2, false, "det(M, \"interpol\") - ((1 + u + w)^2*u - 1);"},
  };
  for (const Case& c : cases) {
    t_detinterpol_stats st;
    CHILD_EXPECT(recipe(c.setup, c.n, st) == c.runs, c.setup);
    const std::string got = child_printed(c.check);
    CHILD_EXPECT(got == "0", (std::string(c.setup) + " printed " + got).c_str());
  }
  t_detinterpol_stats st;
  det_testing::variable_entry<t_detinterpol_stats>(matrix_detevalinterpol, st);
  CHILD_EXPECT(st.variables == 2 && st.totaldegree == 3, "a variable entry's degrees");
  // only the 6 points with c0 + c1 <= 2 of the 3 x 3 grid are evaluated
  CHILD_EXPECT(recipe("M = [x,y:y,x]$", 2, st), "x y");
  CHILD_EXPECT(st.variables == 2 && st.points == 9 && st.reduced && st.evaluated == 6 && st.totaldegree == 2,
               "reduced grid");
  // a grid whose numbers the memory cannot hold declines
  zlk_setmemorylimit(1 << 16);
  CHILD_EXPECT(!recipe("M = [x^300,1:1,x^300+y^200]$", 2, st), "memory");
  zlk_setmemorylimit(0);
  CHILD_EXPECT(recipe("M = [x^30,1:1,x^30+y^20]$", 2, st), "memory back");
  exit(0);
}
TEST(DetInterpolDeathTest, TakesAndDeclines) { expect_child_passes(takes_and_declines); }

// A random polynomial in the variables with coefficients of the ring (0
// integers, 1 rationals, 2 Gaussian integers).
std::string entry(std::mt19937& g, int ring, const std::vector<std::string>& vars, int degree) {
  std::uniform_int_distribution<int> c(-9, 9), d(0, degree), den(1, 5);
  std::string s = std::to_string(c(g));
  for (int t = 0; t < 3; ++t) {
    std::string mono = "(" + std::to_string(c(g));
    if (ring == 1) mono += "/" + std::to_string(den(g));
    if (ring == 2) mono += "+" + std::to_string(c(g)) + "*i";
    mono += ")";
    for (const std::string& v : vars) mono += "*" + v + "^" + std::to_string(d(g));
    s += "+" + mono;
  }
  return s;
}

void against_elimination(const char* home) {
  child_start_kernel(home, true);
  child_run("_modenum = NUMRATMP$", 3);
  std::mt19937 g(4409);
  const std::vector<std::vector<std::string>> varsets = {{"x"}, {"x", "y"}, {"x", "y", "z"}};
  for (int ring = 0; ring < 3; ++ring)
    for (const auto& vars : varsets)
      for (int n = 1; n <= 4; ++n) {
        const std::string m =
            det_testing::matrix_script(n, [&] { return entry(g, ring, vars, vars.size() == 3 ? 1 : 2); });
        t_detinterpol_stats st;
        CHILD_EXPECT(recipe(m.c_str(), n, st), m.c_str());
        det_testing::same_as_bareiss("interpol", m);
      }
  // the 5 x 5 Vandermonde matrix
  child_run("V = [1,a,a^2,a^3,a^4:1,b,b^2,b^3,b^4:1,c,c^2,c^3,c^4:1,d,d^2,d^3,d^4:1,e,e^2,e^3,e^4]$", 6);
  const std::string prod = "(b-a)*(c-a)*(d-a)*(e-a)*(c-b)*(d-b)*(e-b)*(d-c)*(e-c)*(e-d)";
  for (const std::string& cpu : {std::string("_cpu = 1$"), child_workers_setting(4)}) {
    child_run(cpu.c_str(), 7);
    const std::string got = child_printed("det(V, \"interpol\") - " + prod + ";");
    CHILD_EXPECT(got == "0", ("Vandermonde " + std::string(cpu) + " gave " + got).c_str());
  }
  exit(0);
}
TEST(DetInterpolDeathTest, SameAsEliminationOnRandomMatrices) { expect_child_passes(against_elimination); }

}  // namespace
