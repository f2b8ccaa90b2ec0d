// The products of dense d'Alembert blocks by grids (two conjugate pairs, no
// parity variable) against the same products by the product-address tables,
// bit for bit, and against the recursive product: random series of one or two
// classes, of small integers (sums in exact doubles), integers of sums past 53,
// 64 and 128 bits and of numbers past two words, fractions (some of numerators
// past a word over their common denominator) and doubles that round, squares,
// both orders of a pair of classes, products truncated on the total degree,
// compacted blocks among dense ones (those pairs by the tables), on 1 and 4
// workers. The same
// with a parity variable and in three pairs, which keep the tables. A product
// by grids builds no table; one of doubles gives the same bits on its first
// run and the next.
#include <gtest/gtest.h>
#include <functional>
#include <random>
#include <string>
#include <vector>
#include "blocks/core/hmul.h"
#include "blocks/core/htabmulcache.h"
#include "blocks/homog/hmul_dense.h"
#include "blocks/homog/hmul_ranks.h"
#include "blocks/block_random_testing.h"
#include "parallel/velta_grain.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"

namespace {

struct t_shape {
  const char* name;
  int pairs;
  bool parity;  // w a parity variable
  bool grids;   // the products by grids
};
const t_shape kShapes[] = {{"two pairs", 2, false, true}, {"two pairs, w of parity", 2, true, false},
                           {"three pairs", 3, false, false}};
const char* const kNames[] = {"z", "zb", "w", "wb", "y", "yb"};

std::string balanced(const std::vector<std::string>& t, size_t lo, size_t hi) {
  if (hi - lo == 1) return t[lo];
  const size_t mid = lo + (hi - lo) / 2;
  return "(" + balanced(t, lo, mid) + " + " + balanced(t, mid, hi) + ")";
}
// Every monomial of the degrees up to dmax of the class of alternating sum a
// (and even in w with parity), about one in ten left zero.
std::string dense(std::mt19937& g, const t_shape& s, int a, int dmax, const block_random::t_numberkind& k) {
  const int n = 2 * s.pairs;
  std::vector<std::string> terms;
  std::vector<int> e((size_t)n, 0);
  std::function<void(int, int)> walk = [&](int i, int left) {
    if (i == n) {
      int alt = 0;
      for (int v = 0; v < n; ++v) alt += v % 2 ? e[(size_t)v] : -e[(size_t)v];
      if (alt != a || (s.parity && e[2] % 2) || g() % 10 == 0) return;
      std::string t = k.number(g);
      for (int v = 0; v < n; ++v)
        if (e[(size_t)v]) t += std::string("*") + kNames[v] + "^" + std::to_string(e[(size_t)v]);
      terms.push_back(t);
      return;
    }
    for (int v = 0; v <= left; ++v) {
      e[(size_t)i] = v;
      walk(i + 1, left - v);
    }
    e[(size_t)i] = 0;
  };
  walk(0, dmax);
  return terms.empty() ? "0" : balanced(terms, 0, terms.size());
}

uint64_t table_bytes() { return Htabmulcache_get()->bytes; }

void declare(const t_shape& s, int degree) {
  std::string vars = kNames[0], sum = kNames[0], conj;
  for (int v = 1; v < 2 * s.pairs; ++v) vars += std::string(", ") + kNames[v], sum += std::string(" + ") + kNames[v];
  for (int p = 0; p < s.pairs; ++p) conj += std::string("varconj((") + kNames[2 * p] + ", " + kNames[2 * p + 1] + "))$ ";
  child_run(("_info off$ _mode = POLP$ u = " + sum + "$ " + conj + "inithdal(" + std::to_string(2 * s.pairs) + ", " +
             std::to_string(degree) + ")$ varhdal(" + vars + ")$" + (s.parity ? " paritehdal(w)$" : ""))
                .c_str(),
            2);
}

void products(const char* home, const t_shape& sh, int dmax, unsigned seed) {
  child_start_kernel(home, true);
  // helpers for every split: the degrees of small products shared too
  VELTA_setgrain(0);
  g_zlk_hmul_weighed_pairs = 256;
  declare(sh, 4 * dmax + 4);
  child_run(("TV = ({VHOMOG, " + std::to_string(dmax + dmax / 2) + "})$").c_str(), 3);
  std::mt19937 g(seed);
  // (alternating sums of the two operands: one class, or two)
  const int classes[][2] = {{0, 0}, {-1, 2}};
  int code = 10;
  for (const block_random::t_numberkind& k : block_random::number_kinds())
    for (const auto& c : classes)
      for (int compact = 0; compact < 2; ++compact) {
        code += 10;
        const std::string what = std::string(k.name) + ", classes " + std::to_string(c[0]) + " and " +
                                 std::to_string(c[1]) + (compact ? ", compacted" : "") + ", " + sh.name + " (seed " +
                                 std::to_string(seed) + ")";
        std::string s = dense(g, sh, c[0], dmax, k), t = dense(g, sh, c[1], dmax - 1, k);
        // a lone monomial of a high degree: a compacted block beside the dense ones
        if (compact)
          s += " + z^" + std::to_string(c[0] ? dmax : dmax - 1) + "*zb^" + std::to_string(dmax - 1);
        child_run((std::string("_homog_compact = ") + (compact ? "1" : "0") + "$ _cpu = 1$ _modenum = " +
                   (k.exact ? "NUMRATMP" : "NUMDBL") + "$ s = " + s + "$ t = " + t +
                   "$ hs = s$ ht = t$ hdal(hs)$ hdal(ht)$")
                      .c_str(),
                  code);
        const auto same = [](const std::string& x, const std::string& y) {
          return child_printed("c = " + x + "$ invhdal(c)$ d = " + y + "$ invhdal(d)$ c - d;") == "0";
        };
        for (int cpu : {1, 4}) {
          const std::string n = std::to_string(cpu);
          child_run(("_cpu = " + std::to_string(child_workers(cpu)) + "$ r" + n + " = hs*ht$ q" + n + " = ht*hs$ s" + n + " = hs*hs$ usetronc(TV)$ w" +
                     n + " = hs*ht$ usetronc$ _cpu = 1$")
                        .c_str(),
                    code + 1);
          // the first products of the process: by grids alone where they apply
          if (code == 20 && cpu == 1 && (table_bytes() == 0) != sh.grids)
            child_fail(code + 2, what + ": table bytes " + std::to_string(table_bytes()));
        }
        g_zlk_hmul_ranks = false;
        child_run("p = hs*ht$ pq = ht*hs$ p2 = hs*hs$ usetronc(TV)$ pw = hs*ht$ usetronc$", code + 3);
        g_zlk_hmul_ranks = true;
        for (const char* cpu : {"1", "4"}) {
          const std::string on = what + " on " + cpu + " worker(s): against the tables, ";
          if (!same(std::string("r") + cpu, "p")) child_fail(code + 4, on + "product");
          if (!same(std::string("q") + cpu, "pq")) child_fail(code + 5, on + "product the other way");
          if (!same(std::string("s") + cpu, "p2")) child_fail(code + 6, on + "square");
          if (!same(std::string("w") + cpu, "pw")) child_fail(code + 7, on + "truncated product");
        }
        if (k.exact && child_printed("c = r4$ invhdal(c)$ c - s*t;") != "0")
          child_fail(code + 8, what + ": against the recursive product");
      }
  exit(0);
}

TEST(HdalGridDeathTest, AgainstTheTablesFixedSeed) {
  for (const t_shape& s : kShapes)
    expect_child_passes([s](const char* home) { products(home, s, s.pairs == 2 ? 7 : 4, 20270103u + (unsigned)s.pairs); });
}
// (the failures say the seed)
TEST(HdalGridDeathTest, AgainstTheTablesFreshSeed) {
  const unsigned seed = std::random_device{}();
  expect_child_passes([seed](const char* home) { products(home, kShapes[0], 7, seed); });
}

// A product of doubles of one class, by grids and by the tables: its first
// run and the next give the same bits, and both roads the same.
void runs_alike(const char* home, bool grids) {
  child_start_kernel(home, true);
  declare(kShapes[0], 24);
  g_zlk_hmul_ranks = grids;
  std::mt19937 g(grids ? 4101u : 4102u);
  const block_random::t_numberkind& doubles = block_random::number_kind("doubles");
  child_run(("_modenum = NUMDBL$ hs = " + dense(g, kShapes[0], 0, 9, doubles) + "$ ht = " +
             dense(g, kShapes[0], 0, 9, doubles) + "$ hdal(hs)$ hdal(ht)$ r = hs*ht$ q = hs*ht$")
                .c_str(),
            3);
  if (grids != (table_bytes() == 0)) child_fail(4, "table bytes " + std::to_string(table_bytes()));
  if (child_printed("c = r$ invhdal(c)$ d = q$ invhdal(d)$ c - d;") != "0") child_fail(5, "first run and next differ");
  g_zlk_hmul_ranks = !grids;
  child_run("p = hs*ht$", 6);
  if (child_printed("c = r$ invhdal(c)$ d = p$ invhdal(d)$ c - d;") != "0") child_fail(7, "grids and tables differ");
  exit(0);
}

TEST(HdalGridDeathTest, FirstRunAndNextAlike) {
  for (bool grids : {true, false}) expect_child_passes([grids](const char* home) { runs_alike(home, grids); });
}

}  // namespace
