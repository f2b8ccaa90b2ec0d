// Products of series whose leaves are Fourier blocks holding few numbers for
// their box, taken through the recursive product, against the block product
// of the same series (shown the same, equal) and against the recursive
// product cut to the box, on one worker and on four. The cases mix integers,
// fractions and numbers past machine words, boxes that hold the product and
// boxes of the operands only, number leaves among the blocks, and sums that
// cancel a whole leaf, and doubles, whose result is the recursive product's
// cut to the box, and lone blocks; a box without the angles' degree 0 beside number
// leaves, and blocks whose every element is used, stay with the block
// product. Series of blocks are read and written in place by the flat
// product, compared with their blocks expanded and the result brought back.
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>
#include "blocks/fourier/cfmul_leaves.h"
#include "series/arith/arith.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"
#include "blocks/block_random_testing.h"

namespace {

// A random series over a, b (total degree at most dmax) and the angles X, Y
// (exponents lo..hi); each coefficient times scale over a denominator drawn
// from dens.
std::string series(std::mt19937& g, int dmax, int lo, int hi, int count, const char* scale,
                   const std::vector<const char*>& dens) {
  const std::vector<std::string> names = {"a", "b", "X", "Y"};
  std::string s = "0";
  for (const block_random::t_term& t : block_random::terms_of(g, 2, 2, dmax, lo, hi, count)) {
    s += " + (" + std::to_string(t.c) + ")*(" + scale + ")/" + dens[g() % dens.size()];
    for (size_t k = 0; k < names.size(); ++k)
      if (t.e[k]) s += "*" + names[k] + "^(" + std::to_string(t.e[k]) + ")";
  }
  return s;
}

struct t_case {
  const char* what;
  const char* box;  // the declaration
  const char* scale;
  std::vector<const char*> dens;
  const char* dense;  // null: random operands; else an operand whose blocks use every element
  bool taken;         // the recursive product is taken
  bool cut = true;    // the block product is the recursive one cut to the box
  // number leaves: a^6 in s, b^5 in t, and their product a result leaf no
  // block reaches
  bool numbers = false;
  // doubles: the block product rounds otherwise; the recursive product's
  // values, cut to the box, are the result
  bool doubles = false;
  bool lone = false;  // the operands lone blocks (no a, b)
};

void products(const char* home) {
  child_start_kernel(home, true);
  child_run("_info off$ _mode = POLP$ _modenum = NUMRATMP$ X = expi(u, 1, 0)$ Y = expi(v, 1, 0)$", 2);
  const std::vector<const char*> one = {"1"}, small = {"1", "2", "3", "5", "12"};
  const char* const holds = "initcf((X, -4, 4), (Y, -4, 4))$";
  const char* const operands = "initcf((X, -2, 2), (Y, -2, 2))$";
  const t_case cases[] = {
      {"integers, a box that holds the product", holds, "1", one, nullptr, true},
      {"fractions, a box that holds the product", holds, "1", small, nullptr, true},
      {"integers, the operands' box", operands, "1", one, nullptr, true},
      {"fractions, the operands' box", operands, "1", small, nullptr, true},
      {"numerators past a word", operands, "2^70 + 1", small, nullptr, true},
      {"a denominator past a word", holds, "1", {"1", "(2^64 + 13)"}, nullptr, true},
      {"number leaves, integers", operands, "1", one, nullptr, true, true, true},
      {"number leaves, fractions", holds, "1", small, nullptr, true, true, true},
      // number leaves stand for the angles' degree 0, outside this box: they
      // stay numbers, which the cut recursive product drops
      {"a box without degree 0", "initcf((X, 1, 4), (Y, -2, 2))$", "1", small, nullptr, false, false},
      {"every element used", operands, "1", one, "(1+a+b)^2*((1+X+1/X)*(1+Y+1/Y))^2", false},
      {"doubles, a box that holds the product", holds, "1", small, nullptr, true, true, true, true},
      {"doubles, the operands' box", operands, "1", small, nullptr, true, true, false, true},
      {"lone blocks, fractions", holds, "1", small, nullptr, true, true, false, false, true},
      {"lone blocks, doubles", holds, "1", small, nullptr, true, true, false, true, true},
      {"integers past a word, a box that holds the product", holds, "2^70 + 1", one, nullptr, true},
      {"integers past a word, the operands' box", operands, "-(2^64 + 3)", one, nullptr, true},
      // sides of several lengths: the exponents read from an element's index
      {"fractions, a box of unequal sides", "initcf((X, -3, 4), (Y, -2, 1))$", "1", small, nullptr, true},
  };
  std::mt19937 g(8731);
  int code = 10;
  for (const t_case& k : cases) {
    std::string s = k.dense ? k.dense : series(g, k.lone ? 0 : 5, -2, 2, k.lone ? 12 : 40, k.scale, k.dens);
    std::string t = k.dense ? std::string(k.dense) + " + 1" : series(g, k.lone ? 0 : 4, -2, 2, k.lone ? 8 : 30, k.scale, k.dens);
    if (k.numbers) s += " + 3/7*a^6", t += " + 5*b^5";
    child_run(k.doubles ? "_modenum = NUMDBL$" : "_modenum = NUMRATMP$", code);
    // odd powers of a with opposite signs: leaves that cancel
    child_run((std::string(k.box) + " s = " + s + "$ t = " + t +
               "$ sc = s*(a + 1)$ tm = t*(a - 1)$ hs = convcf(s)$ ht = convcf(t)$ hc = convcf(sc)$ hm = convcf(tm)$")
                  .c_str(),
              code);
    // the recursive products of the blocks brought back (doubles round by
    // the shape of the operands' trees)
    child_run("s = invcf(hs)$ t = invcf(ht)$ sc = invcf(hc)$ tm = invcf(hm)$ q1 = invcf(convcf(s*t))$ "
              "q2 = invcf(convcf(s*s))$ q3 = invcf(convcf(sc*tm))$ p1 = invcf(convcf(t*s))$ p2 = q2$ "
              "p3 = invcf(convcf(tm*sc))$",
              code + 1);
    const char* const prods[] = {"hs*ht", "hs*hs", "hc*hm"};
    std::string seen[2][3];
    for (int workers : {1, 4}) {
      child_run(("_cpu = " + std::to_string(child_workers(workers)) + "$").c_str(), code + 2);
      // the small products of the cases on the workers too
      g_zlk_polymul_parpairs = workers > 1 ? 0 : ZLK_POLYMUL_PARTHRESHOLD;
      for (int p = 0; p < 3; ++p) {
        g_zlk_cf_leaves_recursive = false;
        child_run((std::string("r = ") + prods[p] + "$ r0 = r$").c_str(), code + 3);
        const std::string r0 = child_printed("r;");
        g_zlk_cf_leaves_recursive = true;
        // the blocks expanded and the result brought back, against the flat
        // product reading and writing the blocks in place
        g_zlk_cf_leaves_read = false;
        child_run((std::string("r = ") + prods[p] + "$ r2 = r$").c_str(), code + 4);
        const std::string r2 = child_printed("r;");
        g_zlk_cf_leaves_read = true;
        const long before = g_zlk_cf_leaves_count.load(), reads = g_zlk_cf_leaves_read_count.load();
        child_run((std::string("r = ") + prods[p] + "$ r1 = r$").c_str(), code + 4);
        const bool taken = g_zlk_cf_leaves_count.load() > before;
        if (taken != k.taken) child_fail(code + 5, std::string(k.what) + ": recursive product taken " + (taken ? "1" : "0"));
        const bool read = g_zlk_cf_leaves_read_count.load() > reads;
        // (the third product's operands are series in a also for lone blocks)
        if (read != (k.taken && (!k.lone || p == 2))) child_fail(code + 5, std::string(k.what) + ": read in place " + (read ? "1" : "0"));
        if (!k.doubles && (child_printed("r;") != r2 || child_printed("r1 - r2;") != "0"))
          child_fail(code + 6, std::string(k.what) + ": " + prods[p] + " read in place otherwise");
        if (!k.doubles && child_printed("r;") != r0)
          child_fail(code + 6, std::string(k.what) + ": " + prods[p] + " shown otherwise");
        if (!k.doubles && child_printed("r1 - r0;") != "0") child_fail(code + 7, std::string(k.what) + ": " + prods[p]);
        child_run("rb = invcf(r1)$", code + 8);
        const std::string d = child_printed("rb - q" + std::to_string(p + 1) + ";");
        // doubles: the recursive product's values with its factors in either order
        const bool swapped = k.doubles && child_printed("rb - p" + std::to_string(p + 1) + ";") == "0";
        if (k.cut && d != "0" && !swapped)
          child_fail(code + 8, std::string(k.what) + ": " + prods[p] + " - recursive = " + d);
        seen[workers == 1 ? 0 : 1][p] = child_printed("r1;");
      }
    }
    for (int p = 0; p < 3; ++p)
      if (seen[0][p] != seen[1][p]) child_fail(code + 9, std::string(k.what) + ": 1 and 4 workers differ");
    code += 10;
  }
  exit(0);
}
TEST(FourierLeavesProductDeathTest, RecursiveProductEqualsTheBlockOne) {
  expect_child_passes([](const char* home) { products(home); });
}

// A product whose leaves are Fourier blocks of many GMP fractions (zeros
// included) is freed by the workers when more than one takes jobs; blocks
// of integers (a zero holds no limb) or doubles, series of numbers and
// blocks of fewer fractions than the threshold are freed by the caller. Either way the values left are whole:
// the product made again equals a copy kept, also made again over itself.
void frees(const char* home) {
  child_start_kernel(home, true);
  child_run("_info off$ _mode = POLP$ X = expi(u, 1, 0)$ Y = expi(v, 1, 0)$ initcf((X, -8, 8), (Y, -8, 8))$", 2);
  struct t_free {
    const char* what;
    const char* kind;
    const char* p;
    bool blocks;  // the operands in Fourier blocks
    int workers;
    uint64_t least;  // g_zlk_polyfree_parnodes
    bool parallel;
  } cases[] = {
      {"fractions", "NUMRATMP", "(1+a/3+b/5+(X+1/X)/2+(Y+1/Y)/7)^4", true, 4, 1000, true},
      {"integers", "NUMRATMP", "(1+a+b+X+1/X+Y+1/Y)^4", true, 4, 1000, false},
      {"one worker", "NUMRATMP", "(1+a/3+b/5+(X+1/X)/2+(Y+1/Y)/7)^4", true, 1, 1000, false},
      {"fewer numbers than the threshold", "NUMRATMP", "(1+a/3+b/5+(X+1/X)/2+(Y+1/Y)/7)^4", true, 4, 1000000, false},
      {"doubles", "NUMDBL", "(1+a/3+b/5+(X+1/X)/2+(Y+1/Y)/7)^4", true, 4, 1000, false},
      {"a series of numbers", "NUMRATMP", "(1+a/3+b/5+(X+1/X)/2+(Y+1/Y)/7)^4", false, 4, 1, false},
  };
  int code = 10;
  for (const t_free& k : cases) {
    child_run(("_modenum = " + std::string(k.kind) + "$ _cpu = " + std::to_string(child_workers(k.workers)) + "$ s = " + k.p +
               "$ t = s + 1$")
                  .c_str(),
              code);
    if (k.blocks) child_run("s = convcf(s)$ t = convcf(t)$", code + 1);
    child_run("r = s*t$ keep = r$", code + 2);
    g_zlk_polyfree_parnodes = k.least;
    // made again over its own value, freed first (by the workers where they
    // free it): its blocks' zeros serve the new blocks
    child_run("r = s*t$", code + 6);
    if (child_printed("keep - r;") != "0") child_fail(code + 7, std::string(k.what) + ": made again over itself");
    const uint64_t before = g_zlk_polpfree_parallel.load();
    child_run("r = 0$", code + 3);
    const bool parallel = g_zlk_polpfree_parallel.load() > before;
    g_zlk_polyfree_parnodes = ZLK_POLYFREE_PARNODES;
    if (parallel != k.parallel) child_fail(code + 4, std::string(k.what) + ": freed by the workers " + (parallel ? "1" : "0"));
    if (child_printed("keep - s*t;") != "0") child_fail(code + 5, std::string(k.what) + ": the values left changed");
    code += 10;
  }
  exit(0);
}
TEST(FourierLeavesProductDeathTest, ManyNumbersAreFreedByTheWorkers) {
  expect_parallel_child_passes([](const char* home) { frees(home); });
}

}  // namespace
