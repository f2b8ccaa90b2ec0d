// Block series back to the recursive forms built in one pass against the
// element-by-element expansion through the monomials' products and sums, on
// random series of integers, fractions, long fractions, doubles and complex
// numbers, sparse and dense, dense and compacted blocks, and exact blocks
// read in the doubles' mode; and the same value as the series the blocks
// were made from.
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>
#include "blocks/homog/homog_expand.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"
#include "blocks/block_random_testing.h"

namespace {

std::string series(std::mt19937& g, int count, const char* scale, const std::vector<const char*>& dens, bool complex) {
  std::string s = "0";
  const std::vector<std::string> names = {"a", "b", "c", "X"};
  for (const block_random::t_term& t : block_random::terms_of(g, 3, 1, 9, -3, 3, count)) {
    s += " + (" + std::to_string(t.c) + ")*(" + scale + ")/" + dens[g() % dens.size()];
    if (complex) s += "*(1 + (" + std::to_string((int)(g() % 7) - 3) + ")*I)";
    for (size_t k = 0; k < names.size(); ++k)
      if (t.e[k]) s += "*" + names[k] + "^(" + std::to_string(t.e[k]) + ")";
  }
  return s;
}

void expansions(const char* home) {
  child_start_kernel(home, true);
  // c is declared first: the homogeneous variables' order is not the context's
  child_run("_info off$ c$ X = expi(u, 1, 0)$ inithomogene(3, 30)$ varhomogene(b, c, a)$", 2);
  struct t_case {
    const char* what;
    const char* made;  // the numeric mode the series is made in
    const char* read;  // the one it is expanded in
    const char* scale;
    std::vector<const char*> dens;
    bool complex;
  };
  const std::vector<const char*> one = {"1"}, small = {"1", "2", "3", "7"};
  const t_case cases[] = {
      {"integers", "NUMRATMP", "NUMRATMP", "1", one, false},
      {"fractions", "NUMRATMP", "NUMRATMP", "1", small, false},
      {"long fractions", "NUMRATMP", "NUMRATMP", "2^90 + 3", small, false},
      {"doubles", "NUMDBL", "NUMDBL", "1", small, false},
      {"complex", "NUMDBL", "NUMDBL", "1", one, true},
      {"exact complex", "NUMRATMP", "NUMRATMP", "1", small, true},
      {"fractions read as doubles", "NUMRATMP", "NUMDBL", "1", small, false},
  };
  std::mt19937 g(5077);
  int code = 10;
  for (const t_case& k : cases)
    for (const char* mode : {"POLY", "POLP"})
      for (int compact : {0, 1}) {
        const std::string what = std::string(k.what) + " " + mode + (compact ? " compacted" : "");
        // blocks are made in the dense form, expanded in either
        child_run((std::string("_mode = POLP$ _modenum = ") + k.made + "$ _homog_compact = " +
                   std::to_string(compact) + "$ s = " + series(g, 120, k.scale, k.dens, k.complex) +
                   "$ hs = s$ homogene(hs)$ _modenum = " + k.read + "$")
                      .c_str(),
                  code);
        std::string seen[2];
        for (bool direct : {false, true}) {
          g_zlk_homog_expand_direct = direct;
          child_run((std::string("r = hs$ _mode = ") + mode + "$ invhomogene(r)$ _mode = POLP$").c_str(), code + 1);
          seen[direct] = child_printed("r;");
        }
        if (seen[0] != seen[1]) child_fail(code + 2, what + ": the two expansions differ");
        if (child_printed("r - s;") != "0") child_fail(code + 3, what + ": not the series made into blocks");
        code += 10;
      }
  exit(0);
}
TEST(HomogExpandDirectDeathTest, OnePassGivesTheElementByElementExpansion) { expect_child_passes(expansions); }

}  // namespace
