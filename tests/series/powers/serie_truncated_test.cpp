// Divisions, inverses, exponentials and real powers of series under total-degree
// and mixed truncations against the exact expansion cut at the truncation: the
// sums of powers of a random series s (1/(1 - s) = sum s^k, exp(s) = sum s^k/k!,
// (1 + s)^a = sum C(a, k) s^k) are made with no truncation, then multiplied by
// 1 under it, which keeps exactly the terms a truncated product keeps. The
// series hold 2 to 4 truncated variables, and the exponential X of an angle in
// half the rounds; the operations run in the sparse and the dense form (and
// with numeric polynomials as leaves, in doubles), on one worker and on four. Exact numbers give a difference of 0; doubles one below
// rounding, so that a term kept past the truncation or a wrong value shows.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>
#include "startup/child_kernel.h"
#include "startup/child_start.h"
#include "modes_testing.h"

namespace {

struct t_trunc {
  const char* tronc;
  std::vector<std::string> vars;  // the truncated variables, in the context's order
  int degree;                     // the sum of the groups' orders: past it, s^k is cut whole
};
const t_trunc kTruncs[] = {
    {"({(x, y), 4})", {"x", "y"}, 4},
    {"({(x, y, z), 3})", {"x", "y", "z"}, 3},
    {"({(x, y, z, w), 3})", {"x", "y", "z", "w"}, 3},
    {"({(x, y), 3}, {z, 2})", {"x", "y", "z"}, 5},
    {"({(x, y), 2}, {(z, w), 2})", {"x", "y", "z", "w"}, 4},
    {"({(x, y), 3}, {(y, z), 2})", {"x", "y", "z"}, 5},
};

// A random sum of terms of degree 1 or 2 in the variables (times X^j,
// j in -1..1, with the angle), or of degree lo..hi from a constant.
std::string random_sum(std::mt19937& g, const std::vector<std::string>& v, int count, int lo, int hi, bool angle) {
  std::string s = "0";
  for (int t = 0; t < count; ++t) {
    const int c = (int)(g() % 9) - 4;
    if (c == 0) continue;
    s += " + (" + std::to_string(c) + ")/" + std::to_string(1 + g() % 3);
    for (int d = lo + (int)(g() % (hi - lo + 1)); d > 0; --d) s += "*" + v[g() % v.size()];
    if (angle) s += "*X^(" + std::to_string((int)(g() % 3) - 1) + ")";
  }
  return s;
}

// The script's sum of w(k) * p<k> for k = 0..n, w the text of a number.
template <class W>
std::string expansion(int n, W w) {
  std::string e = "0";
  for (int k = 0; k <= n; ++k) e += " + (" + w(k) + ")*p" + std::to_string(k);
  return e;
}
std::string factorial(int k) { return k <= 1 ? "1" : factorial(k - 1) + "*" + std::to_string(k); }
// C(a, k) as a script expression.
std::string binomial(const std::string& a, int k) {
  std::string n = "1";
  for (int i = 0; i < k; ++i) n += "*(" + a + " - " + std::to_string(i) + ")";
  return "(" + n + ")/(" + factorial(k) + ")";
}

// Whether every printed coefficient of a difference in doubles is below 1e-8 (the
// coefficients reach some thousands).
bool negligible(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    const size_t a = line.find_first_of("0123456789");
    if (a == std::string::npos) continue;
    if (std::fabs(strtod(line.c_str() + a, nullptr)) > 1e-8) return false;
  }
  return true;
}

struct t_op {
  const char* op;  // the operation, on s, a and m
  int extra;       // powers of s past the truncation's degree (m's negative powers give more)
  const char* ref; // the expansion's factor before the sum, "" for none
  std::string (*weight)(int k);
};
const t_op kOps[] = {
    {"1/(1 - s)", 0, "", [](int) { return std::string("1"); }},
    {"(1 - s)^(-1)", 0, "", [](int) { return std::string("1"); }},
    {"exp(s)", 0, "", [](int k) { return "1/(" + factorial(k) + ")"; }},
    {"(1 + s)^(1/2)", 0, "", [](int k) { return binomial("1/2", k); }},
    {"sqrt(1 + s)", 0, "", [](int k) { return binomial("1/2", k); }},
    {"(1 + s)^(-1/2)", 0, "", [](int k) { return binomial("-1/2", k); }},
    {"(1 + s)^(-3)", 0, "", [](int k) { return binomial("-3", k); }},
    {"(1 + s)^(2/3)", 0, "", [](int k) { return binomial("2/3", k); }},
    {"(4 + s)^(-1/2)", 0, "", [](int k) { return binomial("-1/2", k) + "/2/4^" + std::to_string(k); }},
    {"a/(1 - s)", 0, "a*", [](int) { return std::string("1"); }},
    // a divisor and a base with a lowest monomial m: the quotient has negative powers
    {"a/d", 4, "a/m*", [](int) { return std::string("1"); }},
    {"b^(-1)", 4, "1/m*", [](int k) { return std::string(k % 2 ? "-1" : "1"); }},
    {"b2^(-1/2)", 1, "1/m1*", [](int k) { return binomial("-1/2", k); }},
};

void compare(const char* home) {
  child_start_kernel(home, true);
  // the variables in this order, the angle's exponential before them
  child_run("_info off$ X = expi(th, 1, 0)$ v = x + y + z + w$", 2);
  std::mt19937 g(15903);
  int code = 10;
  for (const char* modenum : {"NUMRATMP", "NUMDBL"})
    for (const t_trunc& t : kTruncs)
      for (bool angle : {false, true}) {
        const std::vector<std::string>& v = t.vars;
        const std::string s = random_sum(g, v, 5, 1, 2, angle);
        const std::string a = "2 + " + random_sum(g, v, 4, 0, 4, angle);
        // divisors and bases with a lowest monomial, made untruncated: m = v0^2 v1,
        // m1^2 = m2 = v0^2
        const std::string m = v[0] + "^2*" + v[1];
        const int top = t.degree + 4;
        std::string setup = std::string("usetronc$ _mode = POLY$ _modenum = ") + modenum + "$ s = " + s +
                            "$ a = " + a + "$ m = " + m + "$ m1 = " + v[0] + "$ m2 = " + v[0] + "^2$ d = m*(1 - s)$ b = m*(1 + s)$ b2 = m2*(1 + s)$ p0 = 1$";
        for (int k = 1; k <= top; ++k) setup += " p" + std::to_string(k) + " = p" + std::to_string(k - 1) + "*s$";
        child_run(setup.c_str(), code);
        for (const t_op& o : kOps) {
          const std::string ref = std::string("usetronc$ E = ") + o.ref + "(" + expansion(t.degree + o.extra, o.weight) +
                                  ")$ T = " + t.tronc + "$ usetronc(T)$ E = E*1$";
          child_run(ref.c_str(), code + 1000);
          for (const char* mode : zlk_test_term_modes())
            for (int workers : {1, 4}) {
              // numeric polynomials hold doubles
              if (mode[4] == 'V' && std::string(modenum) != "NUMDBL") continue;
              const std::string run = std::string("_mode = ") + mode + "$ _cpu = " + std::to_string(child_workers(workers)) +
                                      "$ R = " + o.op + "$";
              child_run(run.c_str(), code + 2000);
              const std::string diff = child_printed("R - E;");
              const bool same = std::string(modenum) == "NUMRATMP" ? diff == "0" : negligible(diff);
              if (!same)
                child_fail(code + 3000, std::string(modenum) + " " + t.tronc + " s = " + s + " a = " + a + ": " + run +
                                           "\nR - E =\n" + diff);
            }
          child_run("_mode = POLY$ _cpu = 1$", code);
        }
        ++code;
      }
  exit(0);
}
TEST(TruncatedSeriesDeathTest, InversesAndPowersEqualTheExpansionCut) { expect_child_passes(compare); }

// What cannot be cut is refused with its number, and the session goes on: an
// inverse or power whose series, its lowest monomial taken out, has no
// constant term.
std::string g_error;
void refusals(const char* home) {
  child_start_kernel(home, true);
  zlk_setfunchook_msgerror(ZLK_HOOK_GUARD, [](const char*, int, int, int, int, int, const char* text) {
    g_error = text ? text : "";
  });
  child_run("_info off$ T = ({(x, y), 3})$ usetronc(T)$", 2);
  char expected[1024];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-security"
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  snprintf(expected, sizeof expected, zlk_getmsgerror(1563), "x, y");
#pragma GCC diagnostic pop
  const char* const refused[] = {"1/(x + y);", "(x + y)^(-1);", "(x + y^2)^(-1/2);", "1/(x*y + x^2 + y^3);",
                                 "1/(x^2*y + x^3);"};
  int code = 10;
  for (const char* r : refused) {
    g_error.clear();
    if (child_printed(r) != "error" || g_error != expected) child_fail(code, std::string(r) + ": " + g_error);
    ++code;
  }
  // a lowest monomial taken out leaves a unit: computed
  child_run("usetronc$ d = x^2*y + x^3*y^2$ e = x^-2*y^-1*(1 - x*y + x^2*y^2 - x^3*y^3 + x^4*y^4)$ usetronc(T)$", code);
  child_check(child_printed("1/d - e*1;") == "0", code + 1);
  exit(0);
}
TEST(TruncatedSeriesDeathTest, NonUnitInversesAreRefused) { expect_child_passes(refusals); }

}  // namespace
