// The packed product of homogeneous block series against the same product
// pair by pair and against the recursive product: random dense series in 1,
// 2 and 3 homogeneous variables, of small and long integers, small and long
// fractions (with denominators whose common multiple makes the packed product
// decline, and with fewer; small numbers in three variables decline it for
// their pairs by the ranks of the monomials), doubles of small integers (packed too where
// long enough) and complex doubles, alone and under an
// outer variable (the blocks multiplied pair by pair through the fused
// product into a result block that already holds sums, or in one product
// over the whole series), whole and truncated on the total degree, on one
// worker and on four. Then the product by transforms modulo word primes
// over the workers against the packed product of one worker and the
// recursive product, bit for bit, on 1, 2, 3, 4 and 8 workers: numbers from
// one prime's worth to many, blocks left empty, and sizes on both sides of
// the rule that chooses it; the exact block series freed by the workers.
// The first product of a process by the transforms, which makes its
// result's tables. Last the products pair by pair of many pairs in four
// variables, their degrees shared by the workers, against the product of one
// worker.
#include <gtest/gtest.h>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>
#include "blocks/core/homoginfo.h"
#include "blocks/core/hterme.h"
#include "blocks/homog/hmul_dense.h"
#include "blocks/leaves/leafmul.h"
#include "parallel/velta.h"
#include "parallel/velta_grain.h"
#include "series/arith/arith.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"
#include "blocks/block_random_testing.h"

namespace {

const char* const kVars[] = {"x", "y", "z", "t"};

enum t_kind { kInt, kLongInt, kFrac, kLongFrac, kManyDens, kDbl, kCplx, kMid, kHuge };
struct t_case {
  const char* name;
  t_kind kind;
  bool exact;
};
const t_case kKinds[] = {{"integers", kInt, true},
                         {"long integers", kLongInt, true},
                         {"fractions", kFrac, true},
                         {"long fractions", kLongFrac, true},
                         {"long fractions of many denominators", kManyDens, true},
                         {"doubles", kDbl, false},
                         {"complex", kCplx, false}};

// The long fractions' denominators are drawn from dens.
std::string number(std::mt19937& g, t_kind k, const std::vector<long long>& dens) {
  std::uniform_int_distribution<int> c(-9, 9), den(1, 7);
  std::uniform_int_distribution<long long> big(1, (1LL << 40) - 1);
  switch (k) {
    case kInt:
    case kDbl: return std::to_string(c(g));
    case kLongInt: return "(" + std::to_string(c(g)) + "*2^70 + " + std::to_string(big(g)) + ")";
    case kFrac: return "(" + std::to_string(c(g)) + "/" + std::to_string(den(g)) + ")";
    case kLongFrac:
    case kManyDens:
      return "((" + std::to_string(c(g)) + "*2^61 + " + std::to_string(big(g)) + ")/" +
             std::to_string(dens[g() % dens.size()]) + ")";
    case kCplx: return "(" + std::to_string(c(g)) + " + " + std::to_string(c(g)) + "*I)";
    // sums about one prime long, and many primes long
    case kMid: return "(" + std::to_string(c(g)) + "*2^27 + " + std::to_string(big(g) % (1 << 27)) + ")";
    case kHuge: return "(" + std::to_string(c(g)) + "*2^300 + " + std::to_string(big(g)) + "*2^150 + " + std::to_string(big(g)) + ")";
  }
  return "0";
}

// Every monomial of total degree at most dmax in nvar variables (about one
// in twelve left out).
std::string dense(std::mt19937& g, int nvar, int dmax, t_kind k) {
  // a few denominators keep their common multiple short; many make it
  // longer than the packed product takes
  std::vector<long long> dens(k == kManyDens ? 40 : 4);
  for (long long& d : dens) d = (long long)(g() % (1u << 30)) * 1024 + 1 + g() % 1023;
  std::vector<std::string> terms;
  block_random::each_monomial(nvar, dmax, [&](const std::vector<int>& e, int) {
    if (g() % 12 == 0) return;
    std::string s = number(g, k, dens);
    for (int v = 0; v < nvar; ++v)
      if (e[(size_t)v]) s += std::string("*") + kVars[v] + "^" + std::to_string(e[(size_t)v]);
    terms.push_back(s);
  });
  return block_random::balanced(terms);
}
// Under u, a dense series as each of the leaves u^-1, u^0 and u^1.
std::string series(std::mt19937& g, int nvar, int dmax, t_kind k, bool outer) {
  if (!outer) return dense(g, nvar, dmax, k);
  return "(" + dense(g, nvar, dmax, k) + ")/u + " + dense(g, nvar, dmax, k) + " + u*(" + dense(g, nvar, dmax, k) + ")";
}

void products(const char* home, int nvar) {
  child_start_kernel(home, true);
  std::string vars = kVars[0];
  for (int v = 1; v < nvar; ++v) vars += std::string(", ") + kVars[v];
  const int dmax = nvar == 1 ? 40 : nvar == 2 ? 16 : 17, cut = dmax;
  child_run(("_info off$ _mode = POLP$ inithomogene(" + std::to_string(nvar) + ", " + std::to_string(2 * dmax + 2) +
             ")$ varhomogene(" + vars + ")$ TV = ({VHOMOG, " + std::to_string(cut) + "})$ TR = ({(" + vars +
             "), " + std::to_string(cut) + "})$")
                .c_str(),
            2);
  std::mt19937 g(7300 + nvar);
  int code = 10;
  for (const t_case& k : kKinds)
    // outer 1: under u, the leaves pair by pair through the fused product;
    // 2: under u, the product over the whole series
    for (int outer = 0; outer <= (nvar == 2 && k.kind != kManyDens ? 2 : 0); ++outer)
      for (int cpu : {1, 4}) {
        code += 10;
        // pair by pair, the longest numerators in three variables take minutes here
        if (nvar == 3 && k.kind == kManyDens) continue;
        const std::string s = series(g, nvar, dmax, k.kind, outer), t = series(g, nvar, dmax, k.kind, outer);
        const std::string what = std::string(k.name) + (outer == 1 ? " under u, pairwise" : outer ? " under u" : "") + " on " + std::to_string(cpu) +
                                 " worker(s), " + std::to_string(nvar) + " variable(s)";
        child_run((std::string("_modenum = ") + (k.exact ? "NUMRATMP" : "NUMDBL") + "$ _cpu = " +
                   std::to_string(child_workers(cpu)) + "$ s = " + s + "$ t = " + t +
                   "$ hs = s$ ht = t$ homogene(hs)$ homogene(ht)$ q = s*t$ homogene(q)$ sq = s*s$ homogene(sq)$"
                   "usetronc(TR)$ w = s*t*1$ usetronc$ homogene(w)$")
                      .c_str(),
                  code);
        g_zlk_blocks_leafmul = outer != 1;
        const long before = g_zlk_hmul_dense_count.load(), whole = g_zlk_blocks_leafmul_count.load(),
                   read = g_zlk_blocks_leafmul_read_count.load();
        child_run("p = hs*ht$ p2 = hs*hs$ usetronc(TV)$ pw = hs*ht$ usetronc$", code + 1);
        const long packed = g_zlk_hmul_dense_count.load() - before;
        // over the whole series, the numbers past the words included: by the
        // blocks, or by the flat product reading the leaves where they are
        if (k.exact && outer == 2 && g_zlk_blocks_leafmul_count.load() == whole &&
            g_zlk_blocks_leafmul_read_count.load() == read)
          child_fail(code + 9, what + ": not as a whole");
        if (child_printed("p - q;") != "0") child_fail(code + 2, what + ": product");
        if (child_printed("p2 - sq;") != "0") child_fail(code + 3, what + ": square");
        if (child_printed("pw - w;") != "0") child_fail(code + 4, what + ": truncated product");
        // doubles of small integers, whose sums are exact, take the transform
        // where the operands are long enough for it (in three variables)
        if (k.kind == kDbl && nvar == 3 && packed == 0) child_fail(code + 5, what + ": doubles not packed");
        if (!k.exact) continue;
        // many long denominators decline the packed product, and so do small
        // numbers in three variables (their pairs by the ranks of the
        // monomials, in words); every other exact kind takes it, and gives
        // the pairs' value bit for bit
        const bool declined = k.kind == kManyDens || (nvar == 3 && (k.kind == kInt || k.kind == kFrac));
        if (outer != 2 && (packed == 0) != declined)
          child_fail(code + 5, what + ": packed products " + std::to_string(packed));
        g_zlk_hmul_dense = false;
        g_zlk_blocks_leafmul = false;
        child_run("r = hs*ht$ r2 = hs*hs$ usetronc(TV)$ rw = hs*ht$ usetronc$", code + 6);
        g_zlk_hmul_dense = true;
        g_zlk_blocks_leafmul = true;
        // the same value printed, every coefficient in full
        const auto shown = [](const std::string& v) { return child_printed("c = " + v + "$ invhomogene(c)$ c;"); };
        for (const auto& [x, y] : {std::pair{"p", "r"}, {"p2", "r2"}, {"pw", "rw"}})
          if (shown(x) != shown(y)) child_fail(code + 7, what + ": against the pairs, " + x);
      }
  exit(0);
}

// The product by transforms (forced, or by the size rule on 8 workers)
// against the packed product of one worker and the recursive product.
struct t_nttcase {
  const char* name;
  int nvar, dmax;
  t_kind kind;
  bool exact;
  bool rule;  // by the size rule on 8 workers, not forced
  const char* extra;  // added to the first operand (null: none)
};
const t_nttcase kNttCases[] = {
    {"integers", 2, 30, kInt, true, false, nullptr},
    {"integers near a prime", 2, 30, kMid, true, false, nullptr},
    {"long integers", 2, 30, kLongInt, true, false, nullptr},
    {"integers of many primes", 2, 16, kHuge, true, false, nullptr},
    {"fractions", 2, 30, kFrac, true, false, nullptr},
    {"long fractions", 2, 20, kLongFrac, true, false, nullptr},
    {"doubles", 2, 30, kDbl, false, false, nullptr},
    {"long integers, 3 variables", 3, 17, kLongInt, true, false, nullptr},
    {"doubles, 3 variables", 3, 17, kDbl, false, false, nullptr},
    // blocks of the degrees between left empty
    {"empty blocks", 2, 20, kLongInt, true, false, "x^25*y"},
    // about 2^20 pairs, below and above
    {"long integers by the rule, fewer pairs", 3, 15, kLongInt, true, true, nullptr},
    {"long integers by the rule, more pairs", 3, 17, kLongInt, true, true, nullptr},
    {"long fractions by the rule", 3, 17, kLongFrac, true, true, nullptr},
};

// The degrees the truncation keeps: about half the product's.
int ntt_cut(const t_nttcase& k) { return k.dmax + (k.extra ? 16 : 2); }

// The cases in nvar variables, in one child (the homogeneous variables are
// declared once a process).
void transformed(const char* home, unsigned seed, int nvar) {
  child_start_kernel(home, true);
  // helpers for every split: the jobs of small products are shared too, and
  // so are the frees of every block series of a few hundred numbers
  VELTA_setgrain(0);
  g_zlk_polyfree_parnodes = 256;
  std::string vars = kVars[0];
  for (int v = 1; v < nvar; ++v) vars += std::string(", ") + kVars[v];
  int most = 0;
  for (const t_nttcase& k : kNttCases)
    if (k.nvar == nvar) most = std::max(most, 2 * k.dmax + (k.extra ? 40 : 0));
  child_run(("_info off$ _mode = POLP$ inithomogene(" + std::to_string(nvar) + ", " + std::to_string(most) +
             ")$ varhomogene(" + vars + ")$")
                .c_str(),
            2);
  std::mt19937 g(seed);
  int code = 10;
  for (const t_nttcase& k : kNttCases) {
    code += 10;
    if (k.nvar != nvar) continue;
    std::string s = dense(g, k.nvar, k.dmax, k.kind), t = dense(g, k.nvar, k.dmax, k.kind);
    if (k.extra) s += std::string(" + ") + k.extra;
    const std::string cut = std::to_string(ntt_cut(k));
    const std::string what = std::string(k.name) + " (seed " + std::to_string(seed) + ")";
    child_run(("_cpu = 1$ _modenum = " + std::string(k.exact ? "NUMRATMP" : "NUMDBL") + "$ TV = ({VHOMOG, " + cut +
               "})$ TR = ({(" + vars + "), " + cut + "})$ s = " + s + "$ t = " + t +
               "$ q = s*t$ sq = s*s$ usetronc(TR)$ w = s*t*1$ usetronc$ hs = s$ ht = t$ homogene(hs)$ homogene(ht)$")
                  .c_str(),
              code);
    // the packed product of one worker
    g_zlk_hmul_ntt = -1;
    child_run("p = hs*ht$ p2 = hs*hs$ usetronc(TV)$ pw = hs*ht$ usetronc$", code + 1);
    const auto shown = [](const std::string& v) { return child_printed("c = " + v + "$ invhomogene(c)$ c;"); };
    const std::string one[] = {shown("p"), shown("p2"), shown("pw")};
    for (const auto& [x, y] : {std::pair{"p", "q"}, {"p2", "sq"}, {"pw", "w"}})
      if (child_printed(std::string("c = ") + x + "$ invhomogene(c)$ c - " + y + ";") != "0")
        child_fail(code + 2, what + ": the packed product against the recursive one, " + x);
    g_zlk_hmul_ntt = k.rule ? 0 : 1;
    const uint64_t freed = g_zlk_hfree_parallel.load();
    for (int cpu : k.rule ? std::vector<int>{8} : std::vector<int>{1, 2, 3, 4, 8}) {
      const long before = g_zlk_hmul_ntt_count.load();
      child_run(("_cpu = " + std::to_string(child_workers(cpu)) + "$ r = hs*ht$ r2 = hs*hs$ usetronc(TV)$ rw = hs*ht$ usetronc$ _cpu = 1$").c_str(),
                code + 3);
      const std::string on = " on " + std::to_string(cpu) + " worker(s)";
      if (!k.rule && g_zlk_hmul_ntt_count.load() - before != 3)
        child_fail(code + 4, what + on + ": " + std::to_string(g_zlk_hmul_ntt_count.load() - before) + " of 3 by the transforms");
      int i = 0;
      for (const char* x : {"r", "r2", "rw"})
        if (shown(x) != one[i++]) child_fail(code + 5, what + on + ": against the packed product, " + x);
    }
    // the products of the earlier counts freed as each count assigned its own
    if (!k.rule && k.exact && g_zlk_hfree_parallel.load() == freed) child_fail(code + 6, what + ": no block series freed by the workers");
    g_zlk_hmul_ntt = 0;
  }
  exit(0);
}

// The products pair by pair of dense series in four variables, of every kind
// (many pairs: their degrees shared by the workers), on 2, 3, 4 and 8
// workers against the product of one worker, bit for bit (the recursive
// product of such series takes minutes in the checked build: the smaller
// ones of the tests above compare the pairs with it).
void pairs_over_workers(const char* home, unsigned seed) {
  child_start_kernel(home, true);
  VELTA_setgrain(0);
  g_zlk_hmul_weighed_pairs = 4096;
  child_run("_info off$ _mode = POLP$ inithomogene(4, 20)$ varhomogene(x, y, z, t)$", 2);
  std::mt19937 g(seed);
  g_zlk_hmul_dense = false;
  int code = 10;
  for (const t_case& k : kKinds) {
    code += 10;
    if (k.kind == kLongFrac || k.kind == kManyDens) continue;  // fractions once are enough
    const std::string what = std::string(k.name) + " (seed " + std::to_string(seed) + ")";
    child_run(("_cpu = 1$ _modenum = " + std::string(k.exact ? "NUMRATMP" : "NUMDBL") + "$ hs = " +
               dense(g, 4, 7, k.kind) + "$ ht = " + dense(g, 4, 7, k.kind) +
               "$ homogene(hs)$ homogene(ht)$ p = hs*ht$")
                  .c_str(),
              code);
    const std::string one = child_printed("c = p$ invhomogene(c)$ c;");
    for (int cpu : {2, 3, 4, 8}) {
      const long posted = VELTA_postedtasks();
      child_run(("_cpu = " + std::to_string(child_workers(cpu)) + "$ r = hs*ht$ _cpu = 1$").c_str(), code + 2);
      const std::string on = " on " + std::to_string(cpu) + " workers";
      if (VELTA_postedtasks() == posted) child_fail(code + 3, what + on + ": no task posted");
      if (child_printed("c = r$ invhomogene(c)$ c;") != one) child_fail(code + 4, what + on + ": against one worker");
    }
  }
  exit(0);
}

// The first product of a process by the transforms, on 1 and 4 workers: the
// exponent tables of its result degrees, none made yet, made by its jobs;
// the value the packed product's, made after it.
void transforms_first(const char* home, int cpu) {
  child_start_kernel(home, true);
  VELTA_setgrain(0);
  child_run("_info off$ _mode = POLP$ _modenum = NUMRATMP$ inithomogene(3, 40)$ varhomogene(x, y, z)$", 2);
  std::mt19937 g(7400u + (unsigned)cpu);
  child_run(("hs = " + dense(g, 3, 17, kLongInt) + "$ ht = " + dense(g, 3, 17, kLongInt) +
             "$ homogene(hs)$ homogene(ht)$")
                .c_str(),
            3);
  if (g_homoginfo.Hgettabexpb(30)) child_fail(4, "a table of the result made before the product");
  g_zlk_hmul_ntt = 1;
  const long before = g_zlk_hmul_ntt_count.load();
  child_run(("_cpu = " + std::to_string(child_workers(cpu)) + "$ r = hs*ht$ _cpu = 1$").c_str(), 5);
  if (g_zlk_hmul_ntt_count.load() != before + 1) child_fail(6, "not by the transforms");
  g_zlk_hmul_ntt = -1;
  child_run("p = hs*ht$", 7);
  g_zlk_hmul_ntt = 0;
  const auto shown = [](const std::string& v) { return child_printed("c = " + v + "$ invhomogene(c)$ c;"); };
  if (shown("r") != shown("p")) child_fail(8, "against the packed product on " + std::to_string(cpu) + " worker(s)");
  exit(0);
}

// (the failures say the seed)
TEST(HmulDenseDeathTest, TransformsOverTheWorkersFixedSeed) {
  for (int nvar : {2, 3}) expect_parallel_child_passes([nvar](const char* home) { transformed(home, 20260102u, nvar); });
}
TEST(HmulDenseDeathTest, TransformsOverTheWorkersFreshSeed) {
  const unsigned seed = std::random_device{}();
  for (int nvar : {2, 3}) expect_parallel_child_passes([seed, nvar](const char* home) { transformed(home, seed, nvar); });
}

TEST(HmulDenseDeathTest, TransformsFirstMakeTheResultsTables) {
  for (int cpu : {1, 4}) expect_child_passes([cpu](const char* home) { transforms_first(home, cpu); });
}

TEST(HmulDenseDeathTest, PairsOverTheWorkersFixedSeed) {
  expect_parallel_child_passes([](const char* home) { pairs_over_workers(home, 20270103u); });
}
TEST(HmulDenseDeathTest, PairsOverTheWorkersFreshSeed) {
  const unsigned seed = std::random_device{}();
  expect_parallel_child_passes([seed](const char* home) { pairs_over_workers(home, seed); });
}

TEST(HmulDenseDeathTest, OneVariable) {
  expect_child_passes([](const char* home) { products(home, 1); });
}
TEST(HmulDenseDeathTest, TwoVariables) {
  expect_child_passes([](const char* home) { products(home, 2); });
}
TEST(HmulDenseDeathTest, ThreeVariables) {
  expect_child_passes([](const char* home) { products(home, 3); });
}

}  // namespace
