// Truncations whose groups name variables held in homogeneous blocks (x and
// y) beside outer ones (t, z), or alone: the blocks' product, the whole
// product cut by 1, the square and the quotient by a series made in the
// block representation must keep exactly the terms the rule keeps, read on
// the terms of the product the recursive form makes whole, on one worker and
// on four. Random operands, budgets from -3.
#include <gtest/gtest.h>
#include <random>
#include <string>
#include "series/trunc_rule_testing.h"

namespace {
using namespace trunc_rule;

const char* const kVars[] = {"x", "y", "t", "z"};

// 1 and count terms of degree 1..3 in the four variables, integers; a
// negative power of an outer variable now and then (the blocks take none).
std::string random_operand(std::mt19937& g, int count) {
  std::string s = "1";
  for (int k = 0; k < count; ++k) {
    const int c = (int)(g() % 9) - 4;
    if (c == 0) continue;
    s += " + (" + std::to_string(c) + ")";
    for (int d = 1 + (int)(g() % 3); d > 0; --d) s += "*" + std::string(kVars[g() % 4]);
    if (g() % 5 == 0) s += "*" + std::string(kVars[2 + g() % 2]) + "^(-1)";
  }
  return s;
}

void compare(const char* home, unsigned seed) {
  child_start_kernel(home, true);
  child_run("_info off$ inithomogene(2, 24)$ varhomogene(x, y)$", 2);
  std::mt19937 g(seed);
  for (int round = 0; round < 24; ++round) {
    const std::string a = random_operand(g, 3 + (int)(g() % 3)), b = random_operand(g, 3 + (int)(g() % 3));
    const std::string tronc = random_tronc(g, kVars, 4, false, 12);
    // the divisor: a constant term 1, and its outer variables' degrees never
    // negative, so that the quotient has a lowest term to start from
    const std::string d = "1 - 2*x*t + z";
    child_run(("_mode = POLP$ usetronc$ A = " + a + "$ B = " + b + "$ T = " + tronc +
               "$ W = A*B$ S = A*A$")
                  .c_str(),
              3);
    // looked up once the truncation has made its variables
    const std::vector<t_group> groups = groupsof(tronc);
    const coef whole = child_value("W"), square = child_value("S");
    for (int workers : {1, 4}) {
      child_run(child_workers_setting(workers).c_str(), 10);
      check_blockroads({{"A*B", whole}, {"W*1", whole}, {"A^2", square}}, "invhomogene(hb_)$", groups,
                       "seed " + std::to_string(seed) + " round " + std::to_string(round) + ", " +
                           std::to_string(workers) + " workers, under " + tronc + " with A = " + a + ", B = " + b);
      // the quotient against the recursive form's under the same truncation,
      // every variable bounded besides (a quotient needs it)
      std::string tq = tronc.substr(0, tronc.size() - 1);
      for (const char* v : kVars)
        if (tronc.find(v) == std::string::npos) tq += ", {" + std::string(v) + ", 5}";
      child_run(("_mode = POLP$ T = " + tq + ")$ usetronc(T)$ Q0 = A/(" + d + ")$ usetronc$").c_str(), 7);
      coef got = in_blocks("A/(" + d + ")", "invhomogene(hb_)$", 8);
      coef want = child_value("Q0");
      std::string why;
      if (!same(want, got, why)) {
        printf("seed %u round %d, %d workers: A/(%s) under %s) with A = %s: %s\n", seed, round, workers, d.c_str(),
               tq.c_str(), a.c_str(), why.c_str());
        child_check(false, 9);
      }
      annulcoef(&got);
      annulcoef(&want);
      child_run(("T = " + tronc + "$").c_str(), 11);
    }
    coef w = whole, s = square;
    annulcoef(&w);
    annulcoef(&s);
  }
  exit(0);
}

TEST(HomogTruncationDeathTest, BlocksKeepTheRuleFixedSeed) {
  expect_child_passes([](const char* home) { compare(home, 16902); });
}
TEST(HomogTruncationDeathTest, BlocksKeepTheRuleFreshSeed) {
  const unsigned seed = std::random_device{}();
  expect_child_passes([seed](const char* home) { compare(home, seed); });
}

}  // namespace
