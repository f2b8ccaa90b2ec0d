// The leaves the flat exact products make as block series: numbers written in
// place into the blocks' own records give the leaf the same numbers handed
// over one by one give it, block for block and kind for kind, a lone number
// of degree 0 being that number, a block of integers turned into fractions by
// a later fraction of its degree, numbers of two words and more, and the
// same numbers in doubles; and the leaves they read where they are.
#include <gtest/gtest.h>
#include <gmp.h>
#include <random>
#include <string>
#include <vector>
#include "blocks/core/hcoef_storage.h"
#include "blocks/core/homoginfo.h"
#include "blocks/core/hterme.h"
#include "coef/coefutil.h"
#include "coef/coefvalue.h"
#include "language/interp/arbreid.h"
#include "numbers/mp/mp.h"
#include "runtime/objects/objects.h"
#include "series/flat/flat.h"
#include "series/recpoly/recpoly.h"
#include "series/values/values.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"

namespace {

// An entry of a leaf: exponents of x, y, z and the number num/den, its
// numerator times 2^wide.
struct t_entry {
  int32_t e[3];
  long num;
  unsigned long den;
  int wide = 0;
};
using t_leafentries = std::vector<t_entry>;

void value(mpq_t q, const t_entry& t) {
  mpq_set_si(q, t.num, t.den);
  mpq_canonicalize(q);
  mpz_mul_2exp(mpq_numref(q), mpq_numref(q), (mp_bitcnt_t)t.wide);
  mpq_canonicalize(q);
}

// The leaves of the entries, each number made and handed over (slot) or
// written into the leaf's records (integer, fraction, real); doubles: the
// numbers num/den in doubles.
std::vector<coef> leaves(t_variable* const* v, const std::vector<t_leafentries>& all, bool inplace, bool doubles) {
  const std::unique_ptr<zlk_flat::t_flatleaves> maker = homog_flatleaves(v, 3);
  const std::unique_ptr<zlk_flat::t_flatleaf> leaf = maker->open(v, 3);
  std::vector<coef> out;
  mpq_t q;
  mpq_init(q);
  for (const t_leafentries& entries : all) {
    for (const t_entry& t : entries) {
      value(q, t);
      if (doubles && inplace) *leaf->real(t.e) = mpq_get_d(q);
      else if (doubles) leaf->slot(t.e) = doublcoef(mpq_get_d(q));
      else if (!inplace) leaf->slot(t.e) = copy2coef(q);
      else if (mpz_cmp_ui(mpq_denref(q), 1) == 0) mpz_set(leaf->integer(t.e), mpq_numref(q));
      else mpq_set(leaf->fraction(t.e), q);
    }
    out.push_back(leaf->finish());
  }
  mpq_clear(q);
  return out;
}

// Where two leaves differ, said; empty when they are the same.
std::string differ(const coef& a, const coef& b) {
  if (a.flag != b.flag) return "kinds " + std::to_string(a.flag) + " and " + std::to_string(b.flag);
  if (a.flag == BH_INTMP) return mpz_cmp(intmpof(a), intmpof(b)) ? "integers" : "";
  if (a.flag == BH_RATMP) return mpq_equal(ratmpof(a), ratmpof(b)) ? "" : "fractions";
  if (a.flag == BH_DBL) {
    double x = 0, y = 0;
    coef2data(x, a), coef2data(y, b);
    return x == y ? "" : "doubles";
  }
  if (a.flag != BH_HOMOG) return zlk_iszero(a) && zlk_iszero(b) ? "" : "numbers";
  const Hterme *s = coef_hpoly(a).serie, *t = coef_hpoly(b).serie;
  if (s->degmin != t->degmin || s->degmax != t->degmax) return "degrees";
  for (int i = 0; i < s->getlen(); ++i) {
    const Hcoef &x = s->tab[i], &y = t->tab[i];
    const std::string at = "block " + std::to_string(s->degmin + i) + ": ";
    if (x.kind != y.kind || x.count != y.count || x.compact != y.compact) return at + "kind, count or form";
    for (int k = 0; k < x.count; ++k) {
      const bool same = x.kind == BH_INTMP   ? !mpz_cmp(&static_cast<const __mpz_struct*>(x.data)[k],
                                                         &static_cast<const __mpz_struct*>(y.data)[k])
                        : x.kind == BH_RATMP ? mpq_equal(&static_cast<const __mpq_struct*>(x.data)[k],
                                                         &static_cast<const __mpq_struct*>(y.data)[k])
                        : x.kind == BH_DBL   ? static_cast<const double*>(x.data)[k] ==
                                                 static_cast<const double*>(y.data)[k]
                                             : x.kind == 0;
      if (!same) return at + "element " + std::to_string(k);
    }
  }
  return "";
}

// Random leaves: entries in increasing order of their exponents, of degree
// at most 10, integers and fractions mixed, some past a word.
std::vector<t_leafentries> random_leaves(std::mt19937& g) {
  std::vector<t_leafentries> all(1 + g() % 4);
  for (t_leafentries& l : all) {
    const bool lone = g() % 5 == 0;  // the number of degree 0 alone
    for (int32_t a = 0; a <= 10; ++a)
      for (int32_t b = 0; a + b <= 10; ++b)
        for (int32_t c = 0; a + b + c <= 10; ++c) {
          if (lone ? a + b + c != 0 : g() % 3 != 0) continue;
          static const unsigned long dens[] = {1, 1, 1, 2, 3, 12};
          const int wide = g() % 6 == 0 ? 64 + (int)(g() % 80) : 0;
          l.push_back({{a, b, c}, (long)(g() % 199) - 99 + (g() % 2 ? 0 : 100), dens[g() % 6], wide});
          if (l.back().num == 0) l.pop_back();
        }
  }
  return all;
}

void inplace(const char* home, unsigned seed) {
  child_start_kernel(home, true);
  child_run("_info off$ _mode = POLP$ _modenum = NUMRATMP$ inithomogene(3, 40)$ varhomogene(x, y, z)$", 2);
  t_cctx* ctx = t_cctx::getLocalCctx();
  t_variable* v[3] = {adrvar(ctx, "x", 0), adrvar(ctx, "y", 0), adrvar(ctx, "z", 0)};
  struct t_case {
    const char* what;
    std::vector<t_leafentries> leaves;
  };
  std::vector<t_case> cases = {
      {"integers", {{{{0, 0, 0}, 3, 1}, {{0, 1, 0}, -2, 1}, {{0, 2, 3}, 5, 1}, {{1, 0, 4}, 9, 1}}}},
      {"fractions", {{{{0, 0, 1}, 3, 2}, {{0, 1, 0}, -2, 3}, {{2, 0, 0}, 5, 12}}}},
      {"an integer, then a fraction of its degree", {{{{0, 1, 1}, 4, 1}, {{1, 0, 1}, -1, 3}, {{2, 0, 0}, 6, 1}}}},
      {"a fraction, then an integer of its degree", {{{{0, 1, 1}, 4, 3}, {{1, 0, 1}, -7, 1}}}},
      {"a lone integer of degree 0", {{{{0, 0, 0}, 7, 1}}}},
      {"a lone fraction of degree 0", {{{{0, 0, 0}, -7, 2}}}},
      {"a lone integer of degree 0 past a word", {{{{0, 0, 0}, 7, 1, 100}}}},
      {"the number of degree 0 and others", {{{{0, 0, 0}, 7, 2}, {{0, 0, 2}, 1, 1}}}},
      {"numbers past a word", {{{{0, 0, 0}, 1, 1, 70}, {{0, 1, 0}, -3, 5, 130}, {{0, 1, 1}, 3, 1, 64}}}},
      {"leaves in a row", {{{{0, 0, 0}, 1, 1}, {{1, 1, 1}, 2, 3}}, {{{0, 0, 0}, 5, 1}}, {{{0, 3, 0}, -1, 1}}}},
  };
  std::mt19937 g(seed);
  for (int round = 0; round < 40; ++round)
    cases.push_back({"random leaves", random_leaves(g)});
  int code = 10;
  for (const t_case& k : cases) {
    for (bool doubles : {false, true}) {
      std::vector<coef> made = leaves(v, k.leaves, false, doubles), written = leaves(v, k.leaves, true, doubles);
      const std::string what = std::string(k.what) + (doubles ? " in doubles" : "") + ", seed " + std::to_string(seed);
      if (zlk_errorflag()) child_fail(code, what + ": an error");
      for (size_t i = 0; i < made.size(); ++i) {
        const std::string d = differ(made[i], written[i]);
        if (!d.empty()) child_fail(code + 1, what + ", leaf " + std::to_string(i) + ": " + d);
        annulcoef(&made[i]);
        annulcoef(&written[i]);
      }
    }
    ++code;
  }
  exit(0);
}
TEST(HomogFlatLeavesDeathTest, NumbersWrittenInPlaceMakeTheLeavesOfNumbersHandedOver) {
  const unsigned seed = std::random_device{}();
  expect_child_passes([seed](const char* home) { inplace(home, seed); });
}

// The reader gives a block series' non-zero numbers in ascending
// lexicographic order of their exponents, the variables in the context's
// order, whichever homogeneous variable is declared first: the walk of dense
// blocks against that of the same random series compacted (gathered by
// degree, then sorted), entry for entry.
void reader_order(const char* home, const char* declare, unsigned seed) {
  child_start_kernel(home, true);
  child_run((std::string("_info off$ _mode = POLP$ _modenum = NUMRATMP$ inithomogene(2, 40)$ ") + declare).c_str(),
            2);
  t_cctx* ctx = t_cctx::getLocalCctx();
  const char* const dens[] = {"1", "1", "3", "4"};
  std::mt19937 g(seed);
  for (int round = 0; round < 6; ++round) {
    const std::string what = std::string(declare) + " seed " + std::to_string(seed) + " round " + std::to_string(round);
    std::string s = "0";
    for (int k = 0, n = 30 + (int)(g() % 90); k < n; ++k) {
      const int i = (int)(g() % 31), j = (int)(g() % (31 - i));
      s += " + (" + std::to_string((int)(g() % 19) - 9) + ")/" + dens[g() % 4] + "*a^" + std::to_string(i) + "*b^" +
           std::to_string(j);
    }
    child_run(("s = " + s + "$ _homog_compact = 0$ hd = s$ homogene(hd)$ _homog_compact = 1$ hc = s$ homogene(hc)$ "
               "_homog_compact = 0$").c_str(),
              10 + round);
    const coef &d = adrser(ctx, "hd", 0)->getcoef(), &c = adrser(ctx, "hc", 0)->getcoef();
    if (d.flag != BH_HOMOG || c.flag != BH_HOMOG) child_fail(20, what + ": no block series");
    const Hpoly& h = coef_hpoly(d);
    bool compacted = false;
    for (int k = 0; k < coef_hpoly(c).serie->getlen(); ++k)
      compacted = compacted || coef_hpoly(c).serie->tab[k].compact != eBHTypeCompact_NO;
    if (!compacted) child_fail(21, what + ": no block compacted");
    const std::unique_ptr<zlk_flat::t_flatreader> reader = homog_flatreader(h.var, h.nvar);
    std::vector<int32_t> e[2];
    std::vector<const __mpz_struct*> num[2], den[2];
    if (!reader->terms(d, e[0], num[0], den[0]) || !reader->terms(c, e[1], num[1], den[1]))
      child_fail(22, what + ": not read");
    if (e[0] != e[1] || num[0].size() != num[1].size() || num[0].empty()) child_fail(23, what + ": other entries");
    // (x, y): the variables in the context's order
    const int x = polynome_cmpvar(ctx, h.var[0], h.var[1]) < 0 ? 0 : 1, y = 1 - x;
    for (size_t k = 0; k < num[0].size(); ++k) {
      if (mpz_cmp(num[0][k], num[1][k]) != 0 || (den[0][k] == nullptr) != (den[1][k] == nullptr) ||
          (den[0][k] && mpz_cmp(den[0][k], den[1][k]) != 0))
        child_fail(24, what + ": entry " + std::to_string(k) + " another number");
      if (k > 0) {
        const int32_t* p = &e[0][2 * (k - 1)];
        const int32_t* q = &e[0][2 * k];
        if (!(p[x] < q[x] || (p[x] == q[x] && p[y] < q[y]))) child_fail(25, what + ": entry " + std::to_string(k) + " out of order");
      }
    }
  }
  exit(0);
}
TEST(HomogFlatLeavesDeathTest, LeavesAreReadInTheContextsOrderOfTheVariables) {
  const unsigned seed = std::random_device{}();
  for (const char* declare : {"varhomogene(a, b)$", "varhomogene(b, a)$"})
    expect_child_passes([=](const char* home) { reader_order(home, declare, seed); });
}

}  // namespace
