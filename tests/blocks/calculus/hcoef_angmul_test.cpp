// Harmonics of block series multiplied by an array, against the same series
// in recursive form: random series over an exponential, its conjugate and
// another homogeneous variable (under an outer variable), dense and compacted
// blocks, d'Alembert blocks, arrays whose range cuts the harmonics. Start-up
// is once per process, so each case runs in a child.
#include <gtest/gtest.h>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>
#include "startup/child_kernel.h"
#include "startup/child_start.h"
#include "blocks/block_random_testing.h"

namespace {
using block_random::t_term;
using block_random::terms_of;
using block_random::text;

// An array T[lo..hi] of polynomials in u, so that each harmonic's element is
// told apart from the others.
std::string array(int lo, int hi) {
  std::string s = "dim T[" + std::to_string(lo) + ":" + std::to_string(hi) + "]$ ";
  for (int k = lo; k <= hi; ++k)
    s += "T[" + std::to_string(k) + "] = u^" + std::to_string(k - lo + 1) + " + (" + std::to_string(k) + ")$ ";
  return s;
}
void same(const std::string& setup, int code) {
  child_run(setup.c_str(), code);
  const std::string d = child_printed("angmul(s, E, T) - angmul(s0, E, T);");
  if (d != "0") child_fail(code + 1, setup + " gives " + d);
  // the whole series in recursive form takes every harmonic: not zero
  if (child_printed("angmul(s, E, T);") == "0") child_fail(code + 2, setup);
}

void homogeneous(const char* home) {
  child_start_kernel(home, true);
  child_run("_info off$ _mode = POLP$ E = expi(t, 1, 0)$ w = Eb$ varconj((E, Eb))$"
            "inithomogene(3, 6)$ varhomogene(E, Eb, z)$",
            2);
  const std::vector<std::string> names = {"E", "Eb", "z", "x"};
  std::mt19937 g(175);
  int code = 10;
  for (int compact = 0; compact <= 1; ++compact)
    for (int round = 0; round < 4; ++round, code += 3) {
      const auto terms = terms_of(g, 3, 1, 6, -1, 2, 20);
      const int lo = -(int)(g() % 5), hi = (int)(g() % 5);
      same("_homog_compact = " + std::to_string(compact) + "$ s = " + text(terms, names) + "$ s0 = s$ homogene(s)$ " +
               array(lo, hi),
           code);
    }
  exit(0);
}
TEST(HcoefAngmulDeathTest, HomogeneousBlocksAgreeWithTheRecursiveForm) { expect_child_passes(homogeneous); }

// d'Alembert blocks of one class; E at an even or at an odd position.
void dalembert(const char* home) {
  child_start_kernel(home, true);
  child_run("_info off$ _mode = POLP$ E = expi(t, 1, 0)$ u1 = Eb$ F = expi(r, 1, 0)$ u2 = Fb$"
            "varconj((E, Eb))$ varconj((F, Fb))$ inithdal(4, 9)$ varhdal(E, Eb, F, Fb)$ paritehdal(F)$",
            2);
  const std::vector<std::string> names = {"E", "Eb", "F", "Fb", "x"};
  std::mt19937 g(1755);
  for (int round = 0; round < 6; ++round) {
    const std::vector<t_term> terms = block_random::dalembert_terms(g, 12);
    // the conjugate's harmonics count from its own side
    const std::string v = round % 2 ? "E" : "Eb";
    const std::string setup = "s = " + text(terms, names) + "$ s0 = s$ hdal(s)$ " + array(-2, 3);
    child_run(setup.c_str(), 10 + round);
    const std::string d = child_printed("angmul(s, " + v + ", T) - angmul(s0, " + v + ", T);");
    if (d != "0") child_fail(30 + round, setup + " gives " + d);
  }
  exit(0);
}
TEST(HcoefAngmulDeathTest, DalembertBlocksAgreeWithTheRecursiveForm) { expect_child_passes(dalembert); }

}  // namespace
