// The products of dense homogeneous blocks by the ranks of their monomials
// against the same products by the product-address tables, bit for bit: random
// series in 2 (a convolution), 3, 4 and 8 variables (the most the ranks take)
// and in 9 (the tables again), of small integers (sums in exact doubles),
// integers of sums past 53 and past 64 bits, fractions (their sums reduced in
// words by the ranks, by GMP's divisor by the tables, every fraction printed
// in full alike) and doubles that round, squares,
// products truncated on the total degree, degrees left empty, compacted blocks
// among dense ones (those pairs by the tables), on 1 and 4 workers; numbers
// of two words by numbers of one (the latter read in two words too). A product
// by the ranks builds no table. Rows of zero among doubles, passed by the
// ranks, leave the sums as the tables make them, bit for bit: the -0 of a
// sum the product adds to, the NaN of a zero times an infinite column.
#include <gtest/gtest.h>
#include <functional>
#include <random>
#include <string>
#include <vector>
#include "blocks/core/homoginfo.h"
#include "blocks/core/hmul.h"
#include "blocks/core/hterme.h"
#include "blocks/core/htabmulcache.h"
#include "blocks/homog/hmul_dense.h"
#include "blocks/homog/hmul_ranks.h"
#include "parallel/velta_grain.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"
#include "blocks/block_random_testing.h"
#include "blocks/homog_testing.h"
#include <cmath>
#include <cstring>
#include <limits>

namespace {

const char* const kVars[] = {"x", "y", "z", "t", "u1", "u2", "u3", "u4", "u5"};


// Every monomial of the degrees dmin..dmax in nvar variables but those of the
// degree skipped (-1: none), about one in ten left zero.
std::string dense(std::mt19937& g, int nvar, int dmin, int dmax, int skipped, const block_random::t_numberkind& k) {
  std::vector<std::string> terms;
  block_random::each_monomial(nvar, dmax, [&](const std::vector<int>& e, int deg) {
    if (deg < dmin || deg == skipped || g() % 10 == 0) return;
    std::string s = k.number(g);
    for (int v = 0; v < nvar; ++v)
      if (e[(size_t)v]) s += std::string("*") + kVars[v] + "^" + std::to_string(e[(size_t)v]);
    terms.push_back(s);
  });
  return block_random::balanced(terms);
}

// The entries of the product tables in memory.
uint64_t table_bytes() { return Htabmulcache_get()->bytes; }

void products(const char* home, int nvar, int dmax, unsigned seed) {
  child_start_kernel(home, true);
  // helpers for every split: the degrees of small products shared too
  VELTA_setgrain(0);
  g_zlk_hmul_weighed_pairs = 256;
  // the pairs themselves, not the packed product; fractions reduced in words
  g_zlk_hmul_dense = false;
  g_zlk_hmul_wordreduce_least = 0;
  std::string vars = kVars[0];
  for (int v = 1; v < nvar; ++v) vars += std::string(", ") + kVars[v];
  const std::string cut = std::to_string(dmax + dmax / 2);
  child_run(("_info off$ _mode = POLP$ inithomogene(" + std::to_string(nvar) + ", " + std::to_string(2 * dmax + 2) +
             ")$ varhomogene(" + vars + ")$ TV = ({VHOMOG, " + cut + "})$")
                .c_str(),
            2);
  std::mt19937 g(seed);
  const std::string sparse = std::string(kVars[0]) + "^" + std::to_string(dmax + 1);
  int code = 10;
  for (const block_random::t_numberkind& k : block_random::number_kinds())
    for (int shape = 0; shape < 3; ++shape) {
      code += 10;
      // 0: dense from degree 0; 1: from degree 1, a degree left empty;
      // 2: compacted, one degree holding a lone monomial
      const std::string what = std::string(k.name) + (shape == 1 ? ", degrees left empty" : shape == 2 ? ", compacted" : "") +
                               ", " + std::to_string(nvar) + " variables (seed " + std::to_string(seed) + ")";
      std::string s = dense(g, nvar, shape == 1 ? 1 : 0, dmax, shape == 1 ? dmax / 2 : -1, k),
                  t = dense(g, nvar, 0, dmax - 1, -1, k);
      if (shape == 2) s += " + " + sparse;
      child_run((std::string("_homog_compact = ") + (shape == 2 ? "1" : "0") + "$ _cpu = 1$ _modenum = " +
                 (k.exact ? "NUMRATMP" : "NUMDBL") + "$ hs = " + s + "$ ht = " + t + "$ homogene(hs)$ homogene(ht)$")
                    .c_str(),
                code);
      const auto same = [&k](const std::string& x, const std::string& y) {
        return child_printed("c = " + x + "$ invhomogene(c)$ d = " + y + "$ invhomogene(d)$ c - d;") == "0" &&
               (!k.exact || child_printed("e = c$ e;") == child_printed("e = d$ e;"));
      };
      for (int cpu : {1, 4}) {
        child_run(("_cpu = " + std::to_string(child_workers(cpu)) + "$ r" + std::to_string(cpu) + " = hs*ht$ s" + std::to_string(cpu) +
                   " = hs*hs$ usetronc(TV)$ w" + std::to_string(cpu) + " = hs*ht$ usetronc$ _cpu = 1$")
                      .c_str(),
                  code + 1);
        // the first products of the process: up to 8 variables by the ranks
        // alone, in 9 by the tables
        if (code == 20 && cpu == 1 && (table_bytes() == 0) != (nvar <= 8))
          child_fail(code + 2, what + ": table bytes " + std::to_string(table_bytes()));
      }
      // by the tables, on one worker, the fractions reduced by GMP's divisor
      g_zlk_hmul_ranks = false;
      g_zlk_hmul_wordreduce_least = INT64_MAX;
      child_run("p = hs*ht$ p2 = hs*hs$ usetronc(TV)$ pw = hs*ht$ usetronc$", code + 3);
      g_zlk_hmul_ranks = true;
      g_zlk_hmul_wordreduce_least = 0;
      for (const char* cpu : {"1", "4"}) {
        const std::string on = what + " on " + cpu + " worker(s): against the tables, ";
        if (!same(std::string("r") + cpu, "p")) child_fail(code + 4, on + "product");
        if (!same(std::string("s") + cpu, "p2")) child_fail(code + 5, on + "square");
        if (!same(std::string("w") + cpu, "pw")) child_fail(code + 6, on + "truncated product");
      }
    }
  exit(0);
}

// The first products of a process by the ranks make no table; by the tables
// they do.
void no_tables(const char* home, bool exact) {
  child_start_kernel(home, true);
  child_run((std::string("_info off$ _mode = POLP$ _modenum = ") + (exact ? "NUMRATMP" : "NUMDBL") +
             "$ inithomogene(4, 30)$ varhomogene(x, y, z, t)$")
                .c_str(),
            2);
  g_zlk_hmul_dense = false;
  std::mt19937 g(exact ? 7501u : 7502u);
  const block_random::t_numberkind& kind = block_random::number_kind(exact ? "small integers" : "doubles");
  child_run(("hs = " + dense(g, 4, 0, 9, -1, kind) + "$ ht = hs + 1$ homogene(hs)$ homogene(ht)$").c_str(), 3);
  child_run("r = hs*ht$", 4);
  if (table_bytes() != 0) child_fail(5, "a table made by the product by ranks");
  g_zlk_hmul_ranks = false;
  child_run("p = hs*ht$", 6);
  if (table_bytes() == 0) child_fail(7, "no table made by the product by tables");
  if (child_printed("c = r$ invhomogene(c)$ d = p$ invhomogene(d)$ c - d;") != "0") child_fail(8, "against the tables");
  exit(0);
}

struct t_shape {
  int nvar, dmax;
};
const t_shape kShapes[] = {{2, 20}, {3, 12}, {4, 7}, {8, 3}, {9, 2}};

TEST(HmulRanksDeathTest, AgainstTheTablesFixedSeed) {
  for (const t_shape& k : kShapes)
    expect_child_passes([k](const char* home) { products(home, k.nvar, k.dmax, 20270103u + (unsigned)k.nvar); });
}
// (the failures say the seed)
TEST(HmulRanksDeathTest, AgainstTheTablesFreshSeed) {
  const unsigned seed = std::random_device{}();
  for (const t_shape& k : kShapes)
    if (k.nvar <= 4) expect_child_passes([seed, k](const char* home) { products(home, k.nvar, k.dmax, seed); });
}

TEST(HmulRanksDeathTest, FirstProductMakesNoTable) {
  for (bool exact : {true, false}) expect_child_passes([exact](const char* home) { no_tables(home, exact); });
}

// One operand's numbers of two words (over its common denominator), the
// other's of one: both ways round by the ranks, against the tables and the
// recursive product.
void mixed_widths(const char* home, const char* wide, const char* narrow) {
  child_start_kernel(home, true);
  g_zlk_hmul_dense = false;
  g_zlk_hmul_wordreduce_least = 0;
  child_run("_info off$ _mode = POLP$ _modenum = NUMRATMP$ inithomogene(3, 30)$ varhomogene(x, y, z)$", 2);
  std::mt19937 g(7601u);
  child_run(("s = " + dense(g, 3, 0, 8, -1, block_random::number_kind(wide)) + "$ t = " +
             dense(g, 3, 0, 7, -1, block_random::number_kind(narrow)) +
             "$ hs = s$ ht = t$ homogene(hs)$ homogene(ht)$ r = hs*ht$ q = ht*hs$")
                .c_str(),
            3);
  g_zlk_hmul_ranks = false;
  child_run("p = hs*ht$", 4);
  g_zlk_hmul_ranks = true;
  const std::string what = std::string(wide) + " by " + narrow + ": ";
  for (const char* x : {"r", "q"})
    if (child_printed(std::string("c = ") + x + "$ invhomogene(c)$ d = p$ invhomogene(d)$ c - d;") != "0")
      child_fail(5, what + x + " against the tables");
  if (child_printed("c = r$ invhomogene(c)$ c - s*t;") != "0") child_fail(6, what + "against the recursive product");
  exit(0);
}

TEST(HmulRanksDeathTest, TwoWordsByOne) {
  const std::pair<const char*, const char*> kinds[] = {{"integers of 2^70", "small integers"},
                                                       {"fractions over 3^40", "fractions"}};
  for (const auto& k : kinds)
    expect_child_passes([k](const char* home) { mixed_widths(home, k.first, k.second); });
}

// d += a*b in three variables by the ranks and by the tables: a's blocks of
// degrees 0..2 with rows of zero (0 and -0; all of them +0 when only), b's
// with column c (every other number 1/3 + k/7), d holding -0 at one element
// of each degree (or 0), 1 at the others.
struct t_zerorows {
  double column;
  bool minus_zero, only;
};
std::vector<unsigned char> fused_bits(t_cctx* ctx, const t_zerorows& k, bool ranks) {
  auto make = [](int lo, int hi, auto value) {
    Hterme* s = Hterme_create(lo, hi);
    for (int n = lo; n <= hi; ++n) {
      const int size = g_homoginfo.size(n);
      Hcoef& b = Hterme_at(s, n);
      b = Hcoef_cree(size, BH_DBL, eBHTypeCompact_NO);
      for (int e = 0; e < size; ++e) static_cast<double*>(b.data)[e] = value(n, e);
    }
    return s;
  };
  Hterme* a = make(0, 2, [&](int n, int e) {
    return k.only ? 0.0 : e % 2 ? (e % 4 == 1 ? -0.0 : 0.0) : 1.0 / 3 + n + e / 7.0;
  });
  Hterme* b = make(0, 2, [&](int n, int e) { return n == 2 && e == 3 ? k.column : 1.0 / 3 + e / 7.0; });
  Hterme* d = make(0, 4, [&](int, int e) { return e != 2 ? 1.0 : k.minus_zero ? -0.0 : 0.0; });
  g_zlk_hmul_ranks = ranks;
  const bool ok = Hterme_fmaccnotr(ctx, d, a, b, Hmulcb_homog());
  g_zlk_hmul_ranks = true;
  std::vector<unsigned char> bits;
  if (ok && d)
    for (int n = d->degmin; n <= d->degmax; ++n) {
      const Hcoef& x = Hterme_at(d, n);
      const auto* p = static_cast<const unsigned char*>(x.data);
      bits.insert(bits.end(), p, p + sizeof(double) * (size_t)x.count);
    }
  for (Hterme* s : {a, b, d})
    if (s) hfree_terme(s);
  return bits;
}

TEST(HmulRanks, RowsOfZeroGiveTheTablesBits) {
  t_homog_state st(3, 8);
  const double inf = std::numeric_limits<double>::infinity();
  const t_zerorows cases[] = {{1.0 / 3, false, false}, {1.0 / 3, true, false}, {1.0 / 3, true, true},
                              {inf, false, false},     {-inf, true, false},    {inf, false, true}};
  for (const t_zerorows& k : cases) {
    const std::vector<unsigned char> tables = fused_bits(&st.tc.ctx, k, false), ranks = fused_bits(&st.tc.ctx, k, true);
    ASSERT_FALSE(tables.empty());
    EXPECT_TRUE(tables == ranks) << "column " << k.column << (k.minus_zero ? ", -0 in the sums" : "")
                                 << (k.only ? ", rows of zero only" : "");
  }
}

}  // namespace
