// Truncated exponentials and real powers of whole series against the cell
// recurrence they stand in for: random series of fractions (numerators past a
// machine word too) over x, y and an angle's exponential X, truncated in one
// variable or in several, in the sparse and the dense form, on one worker and
// on four. Exact results print the same, double ones agree within rounding;
// each case also says whether the whole-series path must have run.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>
#include "series/powers/serie_flatrecur.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"

namespace {

// A random sum of c x^i y^j X^k (i, j in 0..2, k in -2..2) over the
// denominators below, each numerator times scale.
std::string random_sum(std::mt19937& g, int count, const char* scale) {
  const char* const dens[] = {"1", "2", "3", "5", "12"};
  std::string s = "0";
  for (int t = 0; t < count; ++t) {
    const int c = (int)(g() % 19) - 9;
    if (c == 0) continue;
    s += " + (" + std::to_string(c) + ")*(" + scale + ")/" + dens[g() % 5] + "*x^" + std::to_string(g() % 3) +
         "*y^" + std::to_string(g() % 3) + "*X^(" + std::to_string((int)(g() % 5) - 2) + ")";
  }
  return s;
}

struct t_case {
  const char* tronc;  // the truncation
  const char* base;   // the operand, %R a random sum
  const char* op;     // the operation on s
  int flat;           // whether the whole-series path runs: 1 always, 0 never, 2 in doubles only
};
const t_case kCases[] = {
    // exp: every term of degree 1 or more in both x and y
    {"({x, 6})", "x*y*(%R)", "exp(s)", 1},
    {"({y, 5})", "x*y*(%R)", "exp(s)", 1},
    {"({x, 7})", "x*(%R) + x^3/7", "exp(s)", 1},
    // several truncated variables, a constant term, negative degrees: the cells'
    {"({x, 4}, {y, 3})", "x*y*(%R)", "exp(s)", 0},
    {"({(x, y), 4})", "x*y*(%R)", "exp(s)", 0},
    {"({x, 5})", "1/3 + x*(%R)", "exp(s)", 0},
    {"({X, 4})", "x*y*(%R)", "exp(s)", 0},
    // powers: a number as the lowest coefficient
    {"({x, 6})", "4 + x*y*(%R)", "s^(-1/2)", 1},
    {"({y, 5})", "8 + x*y*(%R)", "s^(1/3)", 1},
    {"({x, 5})", "-3/2 + x*(%R)", "s^(-3)", 1},
    {"({y, 6})", "2*y + y^2*(%R)", "s^(-2)", 1},
    {"({X, 4})", "2/X + 3 + X^3*(%R)", "s^(-1)", 1},
    {"({x, 4})", "2 + x*(%R)", "s^(2/3)", 2},  // 2^(2/3) is not a fraction
    {"({x, 4}, {y, 3})", "5 + x*y*(%R)", "s^(-1)", 0},
    {"({x, 4})", "x*(%R) + x^2", "s^(-1/2)", 0},  // the lowest coefficient a polynomial
};

// The printed terms of a double result: monomial -> value.
std::vector<std::pair<std::string, double>> terms_of(const std::string& text) {
  std::vector<std::pair<std::string, double>> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.find('=') != std::string::npos) continue;
    size_t a = line.find_first_not_of(" +");
    if (a == std::string::npos) continue;
    bool neg = line[a] == '-';
    if (neg) a = line.find_first_not_of(" ", a + 1);
    const size_t star = line.find('*', a);
    const std::string num = line.substr(a, star == std::string::npos ? std::string::npos : star - a);
    char* end = nullptr;
    const double v = strtod(num.c_str(), &end);
    if (end == num.c_str()) {  // a monomial without a number
      out.push_back({line.substr(a), neg ? -1.0 : 1.0});
      continue;
    }
    out.push_back({star == std::string::npos ? "" : line.substr(star + 1), neg ? -v : v});
  }
  return out;
}

void compare(const char* home) {
  child_start_kernel(home, true);
  child_run("_info off$ X = expi(u, 1, 0)$", 2);
  std::mt19937 g(14071);
  int code = 10;
  for (const char* modenum : {"NUMRATMP", "NUMDBL"})
    for (const char* mode : {"POLY", "POLP"})
      for (int workers : {1, 4})
        for (const t_case& k : kCases) {
          for (const char* scale : {"1", "2^70 + 1"}) {
            if (std::string(scale) != "1" && std::string(modenum) == "NUMDBL") continue;
            std::string base = k.base;
            base.replace(base.find("%R"), 2, random_sum(g, 8, scale));
            const std::string setup = std::string("usetronc$ _modenum = ") + modenum + "$ _mode = " + mode +
                                      "$ _cpu = " + std::to_string(child_workers(workers)) + "$ T = " + k.tronc +
                                      "$ usetronc(T)$ s = " + base + "$";
            child_run(setup.c_str(), code);
            g_zlk_flatrecur = false;
            const std::string cells = child_printed(std::string(k.op) + ";");
            g_zlk_flatrecur = true;
            const long runs = g_zlk_flatrecur_runs;
            const std::string whole = child_printed(std::string(k.op) + ";");
            const bool ran = g_zlk_flatrecur_runs != runs;
            const std::string what = setup + " " + k.op;
            const bool exact = std::string(modenum) == "NUMRATMP";
            if (ran != (k.flat == 1 || (k.flat == 2 && !exact))) child_fail(code, what + (ran ? ": whole series ran" : ": whole series did not run"));
            if (exact || !ran) {
              if (whole != cells) child_fail(code + 1000, what + "\n" + whole + "\n--- cells:\n" + cells);
            } else {
              const auto a = terms_of(whole), b = terms_of(cells);
              bool same = a.size() == b.size() && !a.empty();
              for (size_t i = 0; same && i < a.size(); ++i)
                same = a[i].first == b[i].first &&
                       std::fabs(a[i].second - b[i].second) <= 1e-12 * std::max(1.0, std::fabs(b[i].second));
              if (!same) child_fail(code + 2000, what + "\n" + whole + "\n--- cells:\n" + cells);
            }
            ++code;
          }
        }
  exit(0);
}
TEST(FlatRecurrenceDeathTest, ExpAndPowersMatchTheCellRecurrence) { expect_child_passes(compare); }

}  // namespace
