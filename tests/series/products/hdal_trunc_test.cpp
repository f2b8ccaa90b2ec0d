// Truncations whose groups name variables held in d'Alembert blocks (z, zb,
// w, wb) beside outer ones (t, u), or alone: the blocks' product, the whole
// product cut by 1 and the square must keep exactly the terms the rule keeps,
// read on the terms of the product the recursive form makes whole, on one
// worker and on four. The second operand is moved to another class than the
// first by a monomial of its own, so that the product's blocks are weighed
// by the tables of a third. Random operands, budgets from -3.
#include <gtest/gtest.h>
#include <array>
#include <map>
#include <random>
#include <string>
#include "series/trunc_rule_testing.h"

namespace {
using namespace trunc_rule;

const char* const kVars[] = {"z", "zb", "w", "wb", "t", "u"};
// what moves the second operand to a class of its own
const char* const kShifts[] = {"1", "z", "zb*w^2", "wb"};

// 1 and count terms of one or two invariant monomials, an outer variable now
// and then (u's power -1 too), integers. Terms of one monomial are summed
// first, and one that cancels them all gives way to z*zb: an operand must
// stay a series, since blocks are made only of series.
std::string random_operand(std::mt19937& g, int count) {
  // the monomials of the class (0, 0), from which every operand is made:
  // z*zb, w*wb, z*wb, zb*w, as exponents of z, zb, w, wb
  static const int kInvExp[4][4] = {{1, 1, 0, 0}, {0, 0, 1, 1}, {1, 0, 0, 1}, {0, 1, 1, 0}};
  std::map<std::array<int, 6>, int> terms;  // z, zb, w, wb, t, u
  for (int k = 0; k < count; ++k) {
    const int c = (int)(g() % 9) - 4;
    if (c == 0) continue;
    std::array<int, 6> e{};
    for (int d = 1 + (int)(g() % 2); d > 0; --d) {
      const int which = (int)(g() % 4);
      for (int v = 0; v < 4; ++v) e[v] += kInvExp[which][v];
    }
    if (g() % 3 == 0) e[4] = 1;
    if (g() % 5 == 0) e[5] = g() % 2 ? 1 : -1;
    terms[e] += c;
  }
  std::string s = "1";
  for (const auto& [e, c] : terms) {
    if (c == 0) continue;
    s += " + (" + std::to_string(c) + ")";
    for (int v = 0; v < 6; ++v)
      if (e[v] != 0) s += "*" + std::string(kVars[v]) + (e[v] == 1 ? "" : "^(" + std::to_string(e[v]) + ")");
  }
  return s == "1" ? s + " + z*zb" : s;
}

// d'Alembert blocks go back to homogeneous ones, and those to the terms
const char* const kBack = "invhdal(hb_)$ invhomogene(hb_)$";

void compare(const char* home, unsigned seed) {
  child_start_kernel(home, true);
  child_run("_info off$ s = z + zb + w + wb + t + u$ varconj((z, zb))$ varconj((w, wb))$ _mode = POLH$"
            " inithdal(4, 24)$ varhdal(z, zb, w, wb)$ _mode = POLP$",
            2);
  std::mt19937 g(seed);
  for (int round = 0; round < 24; ++round) {
    const std::string a = random_operand(g, 3 + (int)(g() % 3));
    const std::string b = "(" + random_operand(g, 3 + (int)(g() % 3)) + ")*" + kShifts[g() % 4];
    const std::string tronc = random_tronc(g, kVars, 6, false, 12);
    child_run(("_mode = POLP$ usetronc$ A = " + a + "$ B = " + b + "$ T = " + tronc +
               "$ W = A*B$ S = A*A$ _mode = POLH$ HA = A$ hdal(HA)$ HB = B$ hdal(HB)$ HW = W$ hdal(HW)$"
               " _mode = POLP$")
                  .c_str(),
              3);
    const std::vector<t_group> groups = groupsof(tronc);
    const coef whole = child_value("W"), square = child_value("S");
    for (int workers : {1, 4}) {
      child_run(child_workers_setting(workers).c_str(), 10);
      // HA, HB and HW: the operands and the whole product in d'Alembert blocks
      check_blockroads({{"HA*HB", whole}, {"HW*1", whole}, {"HA^2", square}, {"HA*HA", square}}, kBack, groups,
                       "seed " + std::to_string(seed) + " round " + std::to_string(round) + ", " +
                           std::to_string(workers) + " workers, under " + tronc + " with A = " + a + ", B = " + b);
    }
    coef w = whole, s = square;
    annulcoef(&w);
    annulcoef(&s);
  }
  exit(0);
}

TEST(HdalTruncationDeathTest, BlocksKeepTheRuleFixedSeed) {
  expect_child_passes([](const char* home) { compare(home, 16903); });
}
TEST(HdalTruncationDeathTest, BlocksKeepTheRuleFreshSeed) {
  const unsigned seed = std::random_device{}();
  expect_child_passes([seed](const char* home) { compare(home, seed); });
}

}  // namespace
