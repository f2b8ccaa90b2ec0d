// Determinants of matrices of integer series modulo primes: the prime counts
// the coefficient bound asks for, what the recipe takes and declines, the
// remaindering of a monomial one prime loses, and the value against
// fraction-free elimination on random matrices, with one processor and with
// several.
#include <gtest/gtest.h>
#include <random>
#include <string>
#include "algebra/det/det_testing.h"
#include "algebra/det/detmodular.h"
#include "algebra/simodp/primeprod.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"

namespace {

// The recipe called directly on M, the matrix's order n.
bool recipe(const char* setup, int n, t_detmodular_stats& st) {
  return det_testing::recipe<t_detmodular_stats>(matrix_detevalinterpol_modular, setup, n, st);
}

void takes_and_declines(const char* home) {
  child_start_kernel(home, true);
  child_run("_modenum = NUMRATMP$", 3);
  unsigned p0 = 0;
  simodp::simodp_getprimes_ith(p0, 0);
  CHILD_EXPECT(p0 == 1073741827u, "the first prime of the table");
  struct Case {
    std::string setup;
    int n;
    bool runs;
    int primes;         // when it runs
    std::string check;  // the script's difference from the known determinant: 0
  };
  const std::string P = std::to_string(p0);
  const Case cases[] = {
      // one prime; the constant -1 comes back negative
      {"M = [x,1:1,x]$", 2, true, 1, "det(M, \"interpol_modular\") - (x^2-1);"},
      {"M = [x]$", 1, true, 1, "det(M, \"interpol_modular\") - x;"},
      {"M = [-x+3]$", 1, true, 1, "det(M, \"interpol_modular\") - (-x+3);"},
      // C(32,16) is above p/2: the 1-norms ask for a second prime
      {"f = (1+x)^16$ M = [f,0:0,f]$", 2, true, 2, "det(M, \"interpol_modular\") - (1+x)^32;"},
      // 2^80 (x^2 - 1): Hadamard gives 2^82, above two primes
      {"t = 2^40$ M = [t*x,t:t,t*x]$", 2, true, 3, "det(M, \"interpol_modular\") - 2^80*(x^2-1);"},
      // the coefficient p0 of x vanishes modulo the first prime: that image
      // has no such term, and the monomial is still rebuilt
      {"M = [" + P + "*x+5,0:0,1]$", 2, true, 2, "det(M, \"interpol_modular\") - (" + P + "*x+5);"},
      {"M = [x,y:y,x]$", 2, true, 1, "det(M, \"interpol_modular\") - (x^2-y^2);"},
      {"M = [x,x:x,x]$", 2, true, 1, "det(M, \"interpol_modular\");"},
      // a zero row: the determinant is 0 with no prime
      {"M = [x,y:0,0]$", 2, true, 0, "det(M, \"interpol_modular\");"},
      // three variables: the rebuild above the second runs modulo the prime
      {"M = [x,y:z,1]$", 2, true, 1, "det(M, \"interpol_modular\") - (x-y*z);"},
      // declined: Gaussian, rational, double entries, a negative power, a
      // bound past the prime table; the next recipe gives the value
      {"M = [x+i,2:y,x-i]$", 2, false, 0, "det(M, \"interpol_modular\") - (x^2+1-2*y);"},
      {"M = [x/2,1:1,x/3]$", 2, false, 0, "det(M, \"interpol_modular\") - (x^2/6-1);"},
      {"M = [x,1.5:1,x]$", 2, false, 0, "det(M, \"interpol_modular\") - (x^2-1.5);"},
      {"M = [x^(-1),1:1,x]$", 2, false, 0, "det(M, \"interpol_modular\");"},
      {"M = [2^400000*x,1:1,x]$", 2, false, 0, "det(M, \"interpol_modular\") - (2^400000*x^2-1);"},
  };
  for (const Case& c : cases) {
    t_detmodular_stats st;
    CHILD_EXPECT(recipe(c.setup.c_str(), c.n, st) == c.runs, c.setup.c_str());
    if (c.runs) CHILD_EXPECT(st.primes == c.primes, (c.setup + " primes " + std::to_string(st.primes)).c_str());
    const std::string got = child_printed(c.check);
    CHILD_EXPECT(got == "0", (c.setup + " printed " + got).c_str());
  }
  // a variable entry is read as its series in the bound as well
  {
    t_detmodular_stats st;
    det_testing::variable_entry<t_detmodular_stats>(matrix_detevalinterpol_modular, st);
    CHILD_EXPECT(st.primes == 1, "a variable entry's bound");
  }
  // in the double mode the numbers are no integers: declined, no error
  child_run("_modenum = NUMDBL$", 3);
  t_detmodular_stats st;
  CHILD_EXPECT(!recipe("M = [x,1:1,x]$", 2, st), "double mode");
  exit(0);
}
TEST(DetModularSeriesDeathTest, TakesAndDeclines) { expect_child_passes(takes_and_declines); }

// A random polynomial in the variables with integer coefficients up to 10^k.
std::string entry(std::mt19937& g, const std::vector<std::string>& vars, int degree, int digits) {
  std::uniform_int_distribution<int> c(-9, 9), d(0, degree);
  std::string s = std::to_string(c(g));
  for (int t = 0; t < 3; ++t) {
    std::string mono = "(" + std::to_string(c(g)) + "*10^" + std::to_string(digits) + "+" + std::to_string(c(g)) + ")";
    for (const std::string& v : vars) mono += "*" + v + "^" + std::to_string(d(g));
    s += "+" + mono;
  }
  return s;
}

// A sparse entry up to degree 5: zero, a constant, or one or two terms with
// no constant term, each in one of the variables or in all of them. The
// numbers are never zero, so that a variable written stays in the entry.
std::string sparse_entry(std::mt19937& g, const std::vector<std::string>& vars, int digits) {
  std::uniform_int_distribution<int> kind(0, 3), lead(1, 9), c(-9, 9), d(1, 5), which(0, (int)vars.size());
  const auto number = [&] {
    return "(" + std::string(c(g) < 0 ? "-" : "") + std::to_string(lead(g)) + "*10^" + std::to_string(digits) + "+" +
           std::to_string(c(g)) + ")";
  };
  switch (kind(g)) {
    case 0:
      return "0";
    case 1:
      return number();
    default: {
      std::string s = "0";
      for (int t = kind(g) - 1; t >= 0; --t) {
        std::string mono = "+" + number();
        const int w = which(g);  // one variable, or all when w is their count
        for (int v = 0; v < (int)vars.size(); ++v)
          if (w == (int)vars.size() || w == v) mono += "*" + vars[v] + "^" + std::to_string(d(g));
        s += mono;
      }
      return s;
    }
  }
}

void against_elimination(const char* home) {
  child_start_kernel(home, true);
  child_run("_modenum = NUMRATMP$", 3);
  std::mt19937 g(7703);
  const std::vector<std::vector<std::string>> varsets = {{"x"}, {"x", "y"}, {"x", "y", "z"}, {"x", "y", "z", "t"}};
  for (int digits : {1, 12})
    for (const auto& vars : varsets)
      for (int n = 1; n <= 4; ++n) {
        const std::string m = det_testing::matrix_script(n, [&] { return entry(g, vars, 2, digits); });
        t_detmodular_stats st;
        CHILD_EXPECT(recipe(m.c_str(), n, st), m.c_str());
        if (digits == 12 && n >= 3) CHILD_EXPECT(st.primes > 2, (m + " primes").c_str());
        det_testing::same_as_bareiss("interpol_modular", m);
      }
  // zeros, constants and entries without a constant term, of higher degrees:
  // rows and columns of constants, entries in y alone, many points (four
  // variables of degree 5 are too many points for a unit test)
  for (int digits : {1, 12})
    for (const auto& vars : {varsets[0], varsets[1], varsets[2]})
      for (int n = 2; n <= 5; ++n) {
        const std::string m = det_testing::matrix_script(n, [&] { return sparse_entry(g, vars, digits); });
        // a matrix the draw left without a variable is declined
        const bool variable = m.find_first_of("xyz") != std::string::npos;
        t_detmodular_stats st;
        CHILD_EXPECT(recipe(m.c_str(), n, st) == variable, m.c_str());
        det_testing::same_as_bareiss("interpol_modular", m);
      }
  exit(0);
}
TEST(DetModularSeriesDeathTest, SameAsEliminationOnRandomMatrices) { expect_child_passes(against_elimination); }

}  // namespace
