// Products of series whose leaves are homogeneous or Fourier blocks, taken as
// one product over the whole outer series, against the same product leaf
// pair by leaf pair and against the recursive product of the same series,
// on one worker and on four. The cases mix outer variables with negative
// exponents, number leaves among the blocks, integers and fractions, sums
// that cancel a whole leaf, and numbers the machine words cannot hold (the
// product then stays pairwise, wholly or for the leaves whose sums pass 128
// bits).
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>
#include "blocks/fourier/cfmul_leaves.h"
#include "blocks/leaves/leafmul.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"
#include "blocks/block_random_testing.h"

namespace {

// A random series over the names, `blocks` homogeneous ones first; each
// coefficient times scale over a denominator drawn from dens.
std::string series(std::mt19937& g, size_t blocks, size_t outer, int dmax, int count,
                   const std::vector<std::string>& names, const char* scale, const std::vector<const char*>& dens) {
  std::string s = "0";
  for (const block_random::t_term& t : block_random::terms_of(g, blocks, outer, dmax, -2, 2, count)) {
    s += " + (" + std::to_string(t.c) + ")*(" + scale + ")/" + dens[g() % dens.size()];
    for (size_t k = 0; k < names.size(); ++k)
      if (t.e[k]) s += "*" + names[k] + "^(" + std::to_string(t.e[k]) + ")";
  }
  return s;
}

struct t_case {
  const char* what;
  size_t blocks, outer;  // homogeneous variables (0: Fourier blocks over X, Y), outer ones
  bool plain;  // the first outer variable a polynomial one, not an angle
  const char* scale;
  std::vector<const char*> dens;
  bool whole;  // the product over the whole series is taken
};

// The cases of nvar homogeneous variables (a kernel declares them once), with
// those of Fourier blocks beside the two.
void products(const char* home, size_t nvar) {
  child_start_kernel(home, true);
  // sparse Fourier leaves would go through the recursive product instead
  g_zlk_cf_leaves_recursive = false;
  // small leaves would go through the recursive product: here the blocks'
  g_zlk_blocks_leafmul_recursive = false;
  child_run("_info off$ _mode = POLP$ _modenum = NUMRATMP$ X = expi(u, 1, 0)$ Y = expi(v, 1, 0)$", 2);
  const std::vector<const char*> one = {"1"}, small = {"1", "2", "3", "5", "12"};
  const t_case cases[] = {
      {"integers, two homogeneous variables, two angles", 2, 2, false, "1", one, true},
      {"fractions, two homogeneous variables, two angles", 2, 2, false, "1", small, true},
      {"fractions, three homogeneous variables, one angle", 3, 1, false, "1", small, true},
      {"integers, two homogeneous variables, a plain outer variable", 2, 1, true, "1", one, true},
      // sums past 128 bits: those leaves pairwise
      {"numerators of 62 bits", 2, 2, false, "2^58 + 1", one, true},
      {"numerators of 62 bits, Fourier blocks", 0, 2, false, "2^58 + 1", one, true},
      // numerators past a word: the whole product pairwise
      {"numerators past a word", 2, 2, false, "2^70 + 1", one, false},
      {"a denominator past a word", 2, 2, false, "1", {"1", "(2^64 + 13)"}, false},
      {"integers, Fourier blocks", 0, 2, false, "1", one, true},
      {"fractions, Fourier blocks", 0, 2, false, "1", small, true},
      {"numerators past a word, Fourier blocks", 0, 2, false, "2^70 + 1", small, false},
  };
  std::mt19937 g(14211);
  int code = 10;
  for (const t_case& k : cases) {
    if (k.blocks != nvar && (k.blocks != 0 || nvar != 2)) continue;
    std::vector<std::string> names;
    std::string setup;
    if (k.blocks) {
      const std::vector<std::string> h = {"a", "b", "c"};
      names.assign(h.begin(), h.begin() + (long)k.blocks);
      std::string vars = names[0];
      for (size_t i = 1; i < names.size(); ++i) vars += ", " + names[i];
      setup = "inithomogene(" + std::to_string(k.blocks) + ", 24)$ varhomogene(" + vars + ")$";
      names.push_back(k.plain ? "w" : "X");
      if (k.outer == 2) names.push_back("Y");
    } else {
      names = {"a", "b", "X", "Y"};
      setup = "initcf((X, -3, 3), (Y, -2, 2))$";
    }
    const size_t inner = k.blocks ? k.blocks : 2;
    const std::string s = series(g, inner, k.outer, 5, 40, names, k.scale, k.dens);
    const std::string t = series(g, inner, k.outer, 4, 30, names, k.scale, k.dens);
    // the same leaves with opposite signs in odd powers of the first outer
    // variable: leaves that cancel
    const std::string o = names[inner];
    const std::string to = k.blocks ? "homogene(%)$" : "% = convcf(%)$";
    auto conv = [&](const std::string& n) {
      std::string r = to;
      for (size_t p; (p = r.find('%')) != std::string::npos;) r.replace(p, 1, n);
      return r;
    };
    // r1 brought back to the recursive form as rb
    const std::string back = k.blocks ? "rb = r1$ invhomogene(rb)$" : "rb = invcf(r1)$";
    child_run((setup + " s = " + s + "$ t = " + t + "$ sc = s*(" + o + " + 1/" + o + ")$ tm = t*(" + o + " - 1/" + o +
               ")$ hs = s$ ht = t$ hc = sc$ hm = tm$ " + conv("hs") + conv("ht") + conv("hc") + conv("hm"))
                  .c_str(),
              code);
    // the recursive products, cut to the box for Fourier blocks
    const std::string cut = k.blocks ? "%" : "invcf(convcf(%))";
    auto want = [&](const std::string& p) {
      std::string r = cut;
      r.replace(r.find('%'), 1, p);
      return r;
    };
    child_run(("q1 = " + want("s*t") + "$ q2 = " + want("s*s") + "$ q3 = " + want("sc*tm") + "$").c_str(), code + 1);
    const char* const prods[] = {"hs*ht", "hs*hs", "hc*hm"};
    std::string seen[2][3];
    for (int workers : {1, 4}) {
      child_run(("_cpu = " + std::to_string(child_workers(workers)) + "$").c_str(), code + 2);
      for (int p = 0; p < 3; ++p) {
        // the product shown under one name both ways, then kept apart
        g_zlk_blocks_leafmul = false;
        child_run((std::string("r = ") + prods[p] + "$ r0 = r$").c_str(), code + 3);
        const std::string r0 = child_printed("r;");
        g_zlk_blocks_leafmul = true;
        const long before = g_zlk_blocks_leafmul_count.load();
        child_run((std::string("r = ") + prods[p] + "$ r1 = r$").c_str(), code + 4);
        const bool taken = g_zlk_blocks_leafmul_count.load() > before;
        if (taken != k.whole) child_fail(code + 5, std::string(k.what) + ": whole product taken " + (taken ? "1" : "0"));
        const std::string r1 = child_printed("r;");
        if (r1 != r0) child_fail(code + 6, std::string(k.what) + ": " + prods[p] + " shown otherwise");
        if (child_printed("r1 - r0;") != "0") child_fail(code + 7, std::string(k.what) + ": " + prods[p]);
        child_run(back.c_str(), code + 8);
        const std::string d = child_printed("rb - q" + std::to_string(p + 1) + ";");
        if (d != "0") child_fail(code + 8, std::string(k.what) + ": " + prods[p] + " - recursive = " + d);
        seen[workers == 1 ? 0 : 1][p] = r1;
      }
    }
    for (int p = 0; p < 3; ++p)
      if (seen[0][p] != seen[1][p]) child_fail(code + 9, std::string(k.what) + ": 1 and 4 workers differ");
    code += 10;
  }
  exit(0);
}
TEST(BlockLeavesProductDeathTest, WholeSeriesProductEqualsThePairwiseAndTheRecursiveOne) {
  expect_child_passes([](const char* home) { products(home, 2); });
}
TEST(BlockLeavesProductDeathTest, ThreeHomogeneousVariables) {
  expect_child_passes([](const char* home) { products(home, 3); });
}

}  // namespace
