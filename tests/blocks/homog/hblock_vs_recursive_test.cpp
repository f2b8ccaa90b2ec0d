// Block products against the recursive product of the same series: random
// series of 2 to 4 homogeneous variables, of d'Alembert blocks and of Fourier
// blocks, alone and under outer variables (the
// blocks are then the leaves of a recursive product, multiplied through the
// fused product), dense and compacted, exact and in doubles. The exact
// coefficients run from one digit to past a machine word, so that the block
// products meet sums kept in machine words and sums that leave them.
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>
#include "startup/child_kernel.h"
#include "startup/child_start.h"
#include "blocks/block_random_testing.h"

namespace {
using block_random::terms_of;
using block_random::text;

const char* const kNames[] = {"a", "b", "c", "d", "u", "v"};

// The series of the case, each coefficient times the factor.
std::string series(std::mt19937& g, int nvar, int outer, int dmax, int count, const std::string& factor) {
  std::vector<std::string> names(kNames, kNames + nvar);
  for (int k = 0; k < outer; ++k) names.push_back(kNames[4 + k]);
  return "(" + factor + ")*(" + text(terms_of(g, (size_t)nvar, (size_t)outer, dmax, -2, 2, count), names) + ")";
}

void products(const char* home, int nvar) {
  child_start_kernel(home, true);
  std::string vars = "a";
  for (int k = 1; k < nvar; ++k) vars += std::string(", ") + kNames[k];
  child_run(("_info off$ _mode = POLP$ inithomogene(" + std::to_string(nvar) + ", 24)$ varhomogene(" + vars + ")$")
                .c_str(),
            2);
  std::mt19937 g(9100 + nvar);
  // exact factors: one digit, sums of about 80 and of about 120 bits, factors
  // at the edge of a machine word, and past it
  const char* const exact[] = {"1", "2^40", "2^59 + 3", "2^62 - 1", "2^70 + 5"};
  int code = 10;
  for (const char* mode : {"NUMRATMP", "NUMDBL"})
    for (int compact = 0; compact <= 1; ++compact)
      for (int outer = 0; outer <= 2; outer += 2)
        for (int round = 0; round < 5; ++round, ++code) {
          const bool dbl = std::string(mode) == "NUMDBL";
          const std::string fs = dbl ? "1" : exact[round], ft = dbl ? "1" : exact[(round + 2) % 5];
          // dense series fill their degrees, sparse ones leave most elements zero
          const int count = round % 2 ? 8 : 30, dmax = 3 + round + (nvar < 4 ? round : 0);
          const std::string s = series(g, nvar, outer, dmax, count, fs), t = series(g, nvar, outer, dmax, count, ft);
          const std::string setup = std::string("_modenum = ") + mode + "$ _homog_compact = " +
                                    std::to_string(compact) + "$ s = " + s + "$ t = " + t +
                                    "$ hs = s$ ht = t$ homogene(hs)$ homogene(ht)$ q = s*t$ homogene(q)$";
          child_run(setup.c_str(), code);
          const std::string diff = child_printed("hs*ht - q;");
          if (diff != "0") child_fail(code, setup + " gives " + diff);
          // the square: both operands one block series
          child_run("sq = s*s$ homogene(sq)$", code + 100);
          if (child_printed("hs*hs - sq;") != "0") child_fail(code + 200, setup + " (square)");
        }
  exit(0);
}

// Fourier blocks over X and Y whose box holds the whole product, under an
// outer variable and alone, against the recursive product.
void fourier(const char* home) {
  child_start_kernel(home, true);
  child_run("_info off$ _mode = POLP$ initcf((X, -6, 6), (Y, -6, 6))$", 2);
  std::mt19937 g(9119);
  const char* const exact[] = {"1", "2^40", "2^61 + 1", "2^70 + 5"};
  const std::vector<std::string> names = {"X", "Y", "u"};
  int code = 10;
  for (const char* mode : {"NUMRATMP", "NUMDBL"})
    for (int outer = 0; outer <= 1; ++outer)
      for (int round = 0; round < 4; ++round, ++code) {
        const bool dbl = std::string(mode) == "NUMDBL";
        const std::vector<std::string> vars(names.begin(), names.begin() + 2 + outer);
        const auto term = [&](int count) {
          return text(terms_of(g, 0, vars.size(), 0, -3, 3, count), vars);
        };
        const std::string s = "(" + std::string(dbl ? "1" : exact[round]) + ")*(" + term(round % 2 ? 6 : 40) + ")";
        const std::string t = "(" + std::string(dbl ? "1" : exact[3 - round]) + ")*(" + term(30) + ")";
        const std::string setup = std::string("_modenum = ") + mode + "$ s = " + s + "$ t = " + t +
                                  "$ cs = convcf(s)$ ct = convcf(t)$";
        child_run(setup.c_str(), code);
        const std::string diff = child_printed("invcf(cs*ct) - s*t;");
        if (diff != "0") child_fail(code, setup + " gives " + diff);
      }
  exit(0);
}

// d'Alembert blocks of one class (alternating sum -1, odd in w) under an
// outer variable, exact and in doubles.
void dalembert(const char* home) {
  child_start_kernel(home, true);
  const std::vector<std::string> names = {"z1", "z1b", "w", "wb", "x"};
  child_run("_info off$ _mode = POLP$ u = z1 + z1b + w + wb$ varconj((z1, z1b))$ varconj((w, wb))$"
            "inithdal(4, 20)$ varhdal(z1, z1b, w, wb)$ paritehdal(w)$",
            2);
  std::mt19937 g(9127);
  const char* const exact[] = {"1", "2^40", "2^61 + 1", "2^70 + 5"};
  int code = 10;
  for (const char* mode : {"NUMRATMP", "NUMDBL"})
    for (int round = 0; round < 4; ++round, ++code) {
      const bool dbl = std::string(mode) == "NUMDBL";
      const std::string s = "(" + std::string(dbl ? "1" : exact[round]) + ")*(" +
                            text(block_random::dalembert_terms(g, round % 2 ? 8 : 30), names) + ")";
      const std::string t = "(" + std::string(dbl ? "1" : exact[3 - round]) + ")*(" +
                            text(block_random::dalembert_terms(g, 30), names) + ")";
      const std::string setup = std::string("_modenum = ") + mode + "$ s = " + s + "$ t = " + t +
                                "$ hs = s$ ht = t$ hdal(hs)$ hdal(ht)$ p = hs*ht$ invhdal(p)$";
      child_run(setup.c_str(), code);
      const std::string diff = child_printed("p - s*t;");
      if (diff != "0") child_fail(code, setup + " gives " + diff);
    }
  exit(0);
}

TEST(HblockVsRecursiveDeathTest, TwoVariables) {
  expect_child_passes([](const char* home) { products(home, 2); });
}
TEST(HblockVsRecursiveDeathTest, ThreeVariables) {
  expect_child_passes([](const char* home) { products(home, 3); });
}
TEST(HblockVsRecursiveDeathTest, FourVariables) {
  expect_child_passes([](const char* home) { products(home, 4); });
}
TEST(HblockVsRecursiveDeathTest, FourierBlocks) { expect_child_passes(fourier); }
TEST(HblockVsRecursiveDeathTest, DalembertBlocks) { expect_child_passes(dalembert); }

}  // namespace
