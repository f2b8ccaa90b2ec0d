// Series whose homogeneous leaves are too small or too sparse for blocks:
// their product through the recursive form, brought back to blocks, against
// the same product through the blocks and against the recursive product of
// the same series, for integers, fractions, long integers and fractions,
// doubles and complex numbers, on one worker and on four, the leaves of
// exact numbers and of doubles read where they are and expanded first;
// leaves of dense blocks of doubles keep the block product, those of exact
// numbers are read where they are.
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>
#include "blocks/leaves/leafmul.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"
#include "blocks/block_random_testing.h"

namespace {

// A random series over a, b (homogeneous) and the outer names, each
// coefficient times scale over a denominator drawn from dens (in complex
// ones, times 1 plus I times another).
std::string series(std::mt19937& g, int dmax, int count, const std::vector<std::string>& names, const char* scale,
                   const std::vector<const char*>& dens, bool complex) {
  std::vector<std::string> terms;
  for (const block_random::t_term& t : block_random::terms_of(g, 2, names.size() - 2, dmax, -4, 4, count)) {
    std::string s = "(" + std::to_string(t.c) + ")*(" + scale + ")/" + dens[g() % dens.size()];
    if (complex) s += "*(1 + (" + std::to_string((int)(g() % 7) - 3) + ")*I)";
    for (size_t k = 0; k < names.size(); ++k)
      if (t.e[k]) s += "*" + names[k] + "^(" + std::to_string(t.e[k]) + ")";
    terms.push_back(s);
  }
  return block_random::balanced(terms);
}

// Every monomial of a and b of degree at most d, coefficients 1..9: a dense
// leaf.
std::string dense_leaf(std::mt19937& g, int d) {
  std::string s = "0";
  for (int i = 0; i <= d; ++i)
    for (int j = 0; i + j <= d; ++j) s += " + " + std::to_string(1 + g() % 9) + "*a^" + std::to_string(i) + "*b^" + std::to_string(j);
  return s;
}

struct t_case {
  const char* what;
  const char* modenum;
  const char* scale;
  std::vector<const char*> dens;
  bool complex;
  bool plain;  // the second outer variable a polynomial one, not an angle
  bool recursive;  // the recursive form's flat products take the numbers (not complex ones)
  int terms;       // of the larger operand, about
  int dmax = 6;    // the highest homogeneous degree of the larger operand
  bool compact = false;  // the blocks compacted
  bool workers_blocks = false;  // with workers and leaves expanded first, the blocks take it after all
  bool flat = true;  // the flat products take them (too scattered: the list kernels)
};

void products(const char* home) {
  child_start_kernel(home, true);
  child_run("_info off$ _mode = POLP$ X = expi(u, 1, 0)$ Y = expi(v, 1, 0)$ inithomogene(2, 80)$ varhomogene(a, b)$",
            2);
  const std::vector<const char*> one = {"1"}, small = {"1", "2", "3", "5", "12"};
  const t_case cases[] = {
      // exact numbers leave the blocks where each meets some 500 others
      {"integers", "NUMRATMP", "1", one, false, false, true, 3000},
      {"fractions", "NUMRATMP", "1", small, false, false, true, 3000},
      {"fractions under a plain variable", "NUMRATMP", "1", small, false, true, true, 3000},
      // leaves read where they are whatever their blocks' compaction
      {"fractions compacted", "NUMRATMP", "1", small, false, false, true, 3000, 6, true},
      {"long fractions", "NUMRATMP", "2^70 + 1", small, false, false, true, 3000},
      {"long integers", "NUMRATMP", "2^70 + 1", one, false, false, true, 3000},
      {"doubles", "NUMDBL", "1", one, false, false, true, 300},
      {"complex", "NUMDBL", "1", one, true, false, false, 300},
      // leaves of high degree with few numbers: blocks mostly zeros, exact
      // numbers too, dense or compacted
      {"sparse integers", "NUMRATMP", "1", one, false, false, true, 300, 40, false, false, false},
      {"sparse fractions compacted", "NUMRATMP", "1", small, false, false, true, 300, 40, true, false, false},
      // numbers meeting few others in dense small leaves: the blocks share
      // the workers, the conversions of leaves expanded first do not
      {"few pairs a number", "NUMRATMP", "1", small, false, false, true, 600, 3, false, true},
  };
  // on workers, a first product whose result degrees have no exponent table
  // yet reads its leaves on this thread, which builds them
  child_run(("_modenum = NUMRATMP$ " + child_workers_setting(4) + " s0 = (1 + a/3 + b/5 + X/2 + 1/X + Y/7)^5$ h0 = s0$ homogene(h0)$").c_str(), 3);
  const long first = g_zlk_blocks_leafmul_read_count.load();
  child_run("r0 = h0*h0$ invhomogene(r0)$", 4);
  if (g_zlk_blocks_leafmul_read_count.load() == first) child_fail(5, "first product on workers: leaves not read");
  if (child_printed("r0 - s0*s0;") != "0") child_fail(6, "first product on workers: - recursive");
  std::mt19937 g(80141);
  int code = 10;
  for (const t_case& k : cases) {
    const std::vector<std::string> names = {"a", "b", "X", k.plain ? "w" : "Y"};
    // some fifteen numbers a leaf at most
    const std::string s = series(g, k.dmax, k.terms, names, k.scale, k.dens, k.complex);
    const std::string t = series(g, k.dmax - 1, k.terms * 5 / 6, names, k.scale, k.dens, k.complex);
    child_run((std::string("_homog_compact = ") + (k.compact ? "1" : "0") + "$ _modenum = " + k.modenum +
               "$ s = " + s + "$ t = " + t +
               "$ hs = s$ ht = t$ homogene(hs)$ homogene(ht)$ q1 = s*t$" + (code == 10 ? " q2 = s*s$" : ""))
                  .c_str(),
              code);
    const char* const prods[] = {"hs*ht", "hs*hs"};
    std::string seen[2][2];
    for (int workers : {1, 4}) {
      child_run(("_cpu = " + std::to_string(child_workers(workers)) + "$").c_str(), code + 1);
      // the square (one operand read twice) once
      for (int p = 0; p < (code == 10 ? 2 : 1); ++p) {
        const std::string what = std::string(k.what) + ", " + prods[p] + " on " + std::to_string(workers);
        g_zlk_blocks_leafmul_recursive = false;
        child_run((std::string("r = ") + prods[p] + "$ r0 = r$").c_str(), code + 2);
        const std::string r0 = child_printed("r;");
        g_zlk_blocks_leafmul_recursive = true;
        const long before = g_zlk_blocks_leafmul_recursive_count.load(), read = g_zlk_blocks_leafmul_read_count.load();
        child_run((std::string("r = ") + prods[p] + "$ r1 = r$").c_str(), code + 3);
        // exact leaves and those of doubles are read where they are, not
        // expanded first (complex ones are expanded)
        const bool exact = k.recursive && k.flat && std::string(k.modenum) == "NUMRATMP";
        const bool readable = k.recursive && k.flat;
        const bool recursive = k.recursive && (exact || !(workers > 1 && k.workers_blocks));
        if ((g_zlk_blocks_leafmul_recursive_count.load() > before) != recursive)
          child_fail(code + 4, what + ": through the recursive form " + (recursive ? "0" : "1"));
        if ((g_zlk_blocks_leafmul_read_count.load() > read) != readable)
          child_fail(code + 4, what + ": leaves read " + (readable ? "0" : "1"));
        if (child_printed("r;") != r0) child_fail(code + 5, what + ": shown otherwise");
        g_zlk_blocks_leafmul_read = false;
        const long expanded = g_zlk_blocks_leafmul_recursive_count.load();
        child_run((std::string("r = ") + prods[p] + "$").c_str(), code + 3);
        g_zlk_blocks_leafmul_read = true;
        const bool through = k.recursive && !(workers > 1 && k.workers_blocks);
        if ((g_zlk_blocks_leafmul_recursive_count.load() > expanded) != through)
          child_fail(code + 4, what + ": expanded first, through the recursive form " + (through ? "0" : "1"));
        if (child_printed("r;") != r0) child_fail(code + 5, what + ": expanded first, shown otherwise");
        if (child_printed("r1 - r0;") != "0") child_fail(code + 6, what + ": against the blocks");
        child_run("rb = r1$ invhomogene(rb)$", code + 7);
        const std::string d = child_printed("rb - q" + std::to_string(p + 1) + ";");
        if (d != "0") child_fail(code + 8, what + ": - recursive = " + d);
        seen[workers == 1 ? 0 : 1][p] = r0;
      }
    }
    for (int p = 0; p < 2; ++p)
      if (seen[0][p] != seen[1][p]) child_fail(code + 9, std::string(k.what) + ": 1 and 4 workers differ");
    code += 10;
  }
  // leaves of dense blocks (78 numbers each): doubles stay with the blocks'
  // products, exact numbers are read where they are by the flat product
  const std::string leaves = "(" + dense_leaf(g, 11) + ")*X + " + dense_leaf(g, 11) + " + (" + dense_leaf(g, 11) + ")/X";
  for (const char* modenum : {"NUMDBL", "NUMRATMP"}) {
    const bool exact = std::string(modenum) == "NUMRATMP";
    child_run(("_modenum = " + std::string(modenum) + "$ _cpu = 1$ hd = " + leaves + "$ d = hd$ homogene(hd)$").c_str(),
              code);
    const long before = g_zlk_blocks_leafmul_recursive_count.load(), read = g_zlk_blocks_leafmul_read_count.load();
    child_run("rd = hd*hd$ invhomogene(rd)$", code + 1);
    if (!exact && g_zlk_blocks_leafmul_recursive_count.load() != before)
      child_fail(code + 2, "dense leaves of doubles: not through the blocks");
    if (exact && g_zlk_blocks_leafmul_read_count.load() == read)
      child_fail(code + 2, "dense exact leaves: not read where they are");
    if (child_printed("rd - d*d;") != "0") child_fail(code + 3, std::string("dense leaves: - recursive, ") + modenum);
    code += 10;
  }
  exit(0);
}
TEST(BlockLeavesRecursiveDeathTest, SmallLeavesThroughTheRecursiveProductGiveTheBlockResult) {
  expect_parallel_child_passes(products);
}

// Random series of small or sparse homogeneous leaves in every kind the
// product through the recursive form takes back (integers, fractions,
// doubles, complex doubles, the leaves dense or compacted): the block product
// brought back equals the recursive product of the same series, shows the
// same on 1 and 8 workers, and counts as many terms as the recursive form.
// Coefficients stay small integers over small denominators, so that doubles
// sum exactly whatever the order.
void random_products(const char* home, unsigned seed) {
  child_start_kernel(home, true);
  child_run("_info off$ _mode = POLP$ X = expi(u, 1, 0)$ Y = expi(v, 1, 0)$ inithomogene(2, 80)$ varhomogene(a, b)$",
            2);
  const std::vector<const char*> one = {"1"}, small = {"1", "2", "4"};
  struct t_kind {
    const char* what;
    const char* modenum;
    const std::vector<const char*>* dens;
    bool complex;
  };
  const t_kind kinds[] = {{"integers", "NUMRATMP", &one, false},
                          {"fractions", "NUMRATMP", &small, false},
                          {"doubles", "NUMDBL", &small, false},
                          {"complex doubles", "NUMDBL", &one, true}};
  std::mt19937 g(seed);
  int code = 10;
  for (const t_kind& k : kinds)
    for (int round = 0; round < 3; ++round) {
      // a small dense leaf, then sparse leaves of high degree, compacted or not
      const int dmax = round == 0 ? 4 : 30;
      const int terms = 60 + (int)(g() % 200);
      const bool compact = round == 2;
      const std::vector<std::string> names = {"a", "b", "X", "Y"};
      const std::string what = std::string(k.what) + ", seed " + std::to_string(seed) + ", round " +
                               std::to_string(round);
      const std::string s = series(g, dmax, terms, names, "1", *k.dens, k.complex);
      const std::string t = series(g, dmax - 1, terms * 2 / 3, names, "1", *k.dens, k.complex);
      child_run((std::string("_homog_compact = ") + (compact ? "1" : "0") + "$ _modenum = " + k.modenum +
                 "$ _cpu = 1$ s = " + s + "$ t = " + t + "$ hs = s$ ht = t$ homogene(hs)$ homogene(ht)$ q = s*t$")
                    .c_str(),
                code);
      std::string shown[2];
      for (int workers : {1, 8}) {
        child_run(("_cpu = " + std::to_string(child_workers(workers)) + "$ r = hs*ht$").c_str(), code + 1);
        shown[workers == 1 ? 0 : 1] = child_printed("r;");
        // the terms the blocks count (their non-zero elements) are the
        // recursive form's
        const std::string n = child_printed("size(r);"), m = child_printed("size(q);");
        if (n != m) child_fail(code + 2, what + ": " + n + " terms, the recursive form " + m);
        child_run("rb = r$ invhomogene(rb)$", code + 3);
        const std::string d = child_printed("rb - q;");
        if (d != "0") child_fail(code + 4, what + " on " + std::to_string(workers) + ": - recursive = " + d);
      }
      if (shown[0] != shown[1]) child_fail(code + 5, what + ": 1 and 8 workers differ");
      code += 10;
    }
  exit(0);
}
// (the failures say the seed)
TEST(BlockLeavesRecursiveDeathTest, RandomProductsEveryKindFixedSeed) {
  expect_child_passes([](const char* home) { random_products(home, 20270102u); });
}
TEST(BlockLeavesRecursiveDeathTest, RandomProductsEveryKindFreshSeed) {
  const unsigned seed = std::random_device{}();
  expect_child_passes([seed](const char* home) { random_products(home, seed); });
}

}  // namespace
