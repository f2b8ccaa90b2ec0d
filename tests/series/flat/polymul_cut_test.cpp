// Truncated products taken through the whole-product kernels against the
// truncated kernel and against the whole product then cut: random operands of
// some hundred terms in up to four truncated variables (with the exponential X
// of an angle and negative degrees in half the rounds) under truncations per
// variable, of a total degree, of the angle, and mixed; sparse and dense forms,
// one, four and eight workers (with jobs for small products in half the
// rounds); integers, fractions, doubles, complex doubles,
// intervals of doubles and MPFR numbers; and in the dense form a least degree
// of the angle; the modes whose leaves are numeric polynomials in the last
// variable for integers, fractions and doubles; variables in several groups
// at once (a total degree and a bound of one of its variables, which the
// kernels of numeric leaves keep to beside the total degree); and
// univariate ones, whose dense integer products go through
// one big-integer product; and truncations that drop nothing (or only the
// degrees below the angle's least one), which the flat kernels make whole,
// and budgets that drop too few pairs to prune, which the flat kernel of
// doubles plans as the whole product. Products planned in bands or not, with the
// truncated variables in the chunk keys of the flat kernels or not, the
// bounds of the pairs of entries read from tables of counts or searched. Exact
// numbers must give the whole product cut and the truncated kernel's value,
// bit for bit; doubles that take the whole product's kernel the whole product
// cut, bit for bit; the other rounded products (the truncated kernel's) the
// whole product cut to rounding. Each round also draws a truncation of its
// own (bounds of variables, total degrees of sets of them, the angle, a
// variable in several groups, budgets from below 0 to past the greatest
// degrees), taken on one of its modes and workers against the whole product
// cut by it. Budgets below 0 and operands with negative powers: a term goes
// when its degree in a group's variables (0 for those it lacks) passes the
// budget, whatever the order of the variables; in the sparse and dense forms
// every product by 1 is checked against that rule read on the whole
// product's terms.
#include <gtest/gtest.h>
#include <gmp.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>
#include <mpfr.h>
#include "coef/coefkind.h"
#include "numbers/mpfr/mpfr.h"
#include "numbers/mp/mp.h"
#include "runtime/objects/objects.h"
#include "series/recpoly/polplein.h"
#include "series/arith/polyarith.h"
#include "series/flat/polymul_cut.h"
#include "series/flat/polymul_flatcore.h"
#include "series/flat/polymul_flatexact.h"
#include "series/recpoly/polynome.h"
#include "series/trunc/troncwork.h"
#include "startup/child_start.h"
#include "startup/child_values.h"
#include "series/trunc_rule_testing.h"

namespace {
using namespace trunc_rule;

// Every printed coefficient of a difference in doubles below 1e-9 times the
// coefficients' size.
bool negligible(const std::string& text) {
  size_t at = 0;
  while ((at = text.find_first_of("0123456789", at)) != std::string::npos) {
    char* end = nullptr;
    const double v = strtod(text.c_str() + at, &end);
    if (std::fabs(v) > 1e-6) return false;
    at = (size_t)(end - text.c_str()) + 1;
    at = text.find('\n', at);
    if (at == std::string::npos) break;
  }
  return true;
}

// A random sum of 1 and count terms of degree 1..2 in v (integers, or fractions,
// complex ones when cplx), times X^j, j in -2..2, with the angle, or a negative
// power of a variable now and then.
std::string random_sum(std::mt19937& g, const char* const* v, int nv, int count, bool fractions, bool angle,
                       bool cplx) {
  std::string s = "1";
  for (int t = 0; t < count; ++t) {
    const int c = (int)(g() % 9) - 4;
    if (c == 0) continue;
    s += " + (" + std::to_string(c) + (fractions ? "/" + std::to_string(1 + g() % 5) : "") +
         (cplx ? " + I/" + std::to_string(2 + g() % 5) : "") + ")";
    for (int d = 1 + (int)(g() % 2); d > 0; --d) s += "*" + std::string(v[g() % nv]);
    if (angle) s += "*X^(" + std::to_string((int)(g() % 5) - 2) + ")";
    else if (g() % 6 == 0) s += "*" + std::string(v[g() % nv]) + "^(-1)";
  }
  return s;
}

const char* const kVars[] = {"x", "y", "z", "w"};
// the representation modes, those of numeric leaves last, and the workers
const char* const kModes[] = {"POLY", "POLP", "POLYV", "POLPV"};
const int kWorkers[] = {1, 4, 8};
struct t_case {
  const char* tronc;
  bool angle;  // the truncation bounds X
  bool univariate = false;  // operands in x alone (and X)
};
const t_case kCases[] = {
    {"({x, 3}, {y, 4})", false},     {"({(x, y, z, w), 5})", false}, {"({(x, y), 4})", false},
    {"({z, 2})", false},             {"({X, 2})", true},             {"({X, 1}, {(x, y), 3})", true},
    {"({(x, y), 3}, {z, 1})", false}, {"({X, 0}, {w, 2})", true},    {"({x, 11})", false, true},
    // more groups than the kernels' one- and two-group paths take
    {"({x, 3}, {y, 2}, {(z, w), 3})", false}, {"({X, 1}, {x, 2}, {(y, z), 3})", true},
    // budgets just below the greatest degrees: too few pairs dropped to prune,
    // in a group of the box, of the chunk keys (X the main variable), or both
    {"({(x, y, z, w), 15})", false}, {"({X, 14})", true}, {"({X, 14}, {(x, y, z, w), 15})", true},
    // budgets past every degree: nothing dropped, but below X's least degree
    {"({x, 90}, {(y, z, w), 90})", false}, {"({X, 40}, {(x, y), 90})", true},
    // variables in several groups: a total degree and a bound of one of its
    // variables (w, the leaves' variable in the modes of numeric leaves), the
    // angle's negative degrees in two groups, and a total degree that drops
    // nothing beside one that does
    {"({(x, y, z, w), 5}, {w, 2})", false}, {"({(x, y), 4}, {x, 1}, {(y, z), 3})", false},
    {"({X, 1}, {(x, X), 2})", true}, {"({(x, y, z, w), 90}, {w, 3})", false},
    // budgets below 0: terms that lack the group's variables go too, and
    // negative powers met below a variable give its group budget back
    {"({y, -1})", false}, {"({(x, y), -1}, {z, 2})", false}, {"({X, -1})", true},
    {"({(x, y, z, w), -2}, {w, -1})", false}, {"({X, 0}, {(x, X), -1})", true},
};

// The kinds: modes, whether exact, with fractions, with complex numbers. A
// seed's rounds are split by kind, each run by a process of its own (a whole
// seed is minutes of a processor under the sanitizers); every share draws the
// operands and truncations of all the rounds, so a seed gives the same rounds
// however it is split, and takes the products of its own kind only.
struct t_kind {
  const char* name;  // also the test's
  const char* modenum;
  bool exact, fractions, cplx;
};
const t_kind kKinds[] = {
    {"Fractions", "NUMRATMP", true, true, false},  {"Integers", "NUMRATMP", true, false, false},
    {"Doubles", "NUMDBL", false, true, false},      {"ComplexDoubles", "NUMDBL", false, true, true},
    {"Intervals", "NUMDBLINT", false, true, false}, {"MPFR", "NUMFPMP", false, true, false},
};
const int kShares = sizeof kKinds / sizeof kKinds[0];

// fixed: a seed known to take every road (a fresh one may draw no product
// whose budgets drop too few pairs to prune)
void compare(const char* home, unsigned seed, bool fixed, int share) {
  child_start_kernel(home, true);
  child_run("_info off$ X = expi(th, 1, 0)$ v = x + y + z + w$", 2);
  t_arbreid* node = recherche_symbole(t_cctx::getLocalCctx(), "X");
  t_variable* x = node ? dynamic_cast<t_variable*>(node->getData()) : nullptr;
  child_check(x != nullptr, 3);
  const int32_t kNoLeast = x->gettrdegmin();
  std::mt19937 g(seed);
  int code = 10;
  long cut = 0, cutdbl = 0;  // products that took the whole kernels; of doubles the flat one
  long pruned = 0;  // exact ones whose flat kernel left out pairs of entries
  long pruneddbl = 0;  // the same of doubles
  long wholedbl = 0;  // of doubles through the whole product's plan, only terms cut
  long uncut = 0;   // flat ones whose truncation dropped nothing, made whole
  long leaves = 0;  // of numeric leaves that took the whole kernels
  long shared = 0;  // under a variable in several groups that took them
  long capped = 0;  // of numeric leaves that kept to a variable's own bound beside its group
  long drawn = 0;   // products under a drawn truncation that took them
  // the drawn truncations, apart from the operands' draws
  std::mt19937 gt(seed ^ 0x5bd1e995u);
  // small products too, that the flat kernels refuse
  g_zlk_polymul_cutpairs = 0;
  const uint64_t plan = g_zlk_polymul_cutplan, box = g_zlk_polymul_cutbox, table = g_zlk_polymul_cuttable;
  const int64_t parpairs = g_zlk_polymul_parpairs;
  for (const t_kind& kind : kKinds)
    for (const t_case& t : kCases)
      for (bool angle : {false, true}) {
        const bool fractions = kind.fractions;
        const bool dbl = !kind.exact;
        const bool doubles = !strcmp(kind.modenum, "NUMDBL") && !kind.cplx;
        const bool withx = angle || t.angle;
        const int nv = t.univariate ? 1 : 2 + (int)(g() % 3);
        const std::string a = random_sum(g, kVars, nv, 4 + (int)(g() % 3), fractions, withx, kind.cplx);
        const std::string b = random_sum(g, kVars, nv, 4 + (int)(g() % 3), fractions, withx, kind.cplx);
        // the list kernels of MPFR numbers and intervals are slow: smaller powers
        const int k = (t.univariate && !withx ? 12 : kind.exact || !strcmp(kind.modenum, "NUMDBL") ? 4 : 3) +
                      (int)(g() % 2);
        // leaves of numeric polynomials in the last variable for integers,
        // fractions and doubles
        const bool leafkinds = kind.exact || doubles;
        // the round's drawn truncation, its budgets at most past every degree
        // of the product, and the mode and workers it is taken on (never
        // those of the dense form's least degree of the angle, which the
        // product keeps apart from E)
        const std::string drawntronc = random_tronc(gt, kVars, nv, withx, 4 * k + 4);
        const char* const drawnmode = kModes[gt() % (leafkinds ? 4 : 2)];
        const bool dense = drawnmode[3] == 'P';
        const int drawnworkers = withx && dense ? kWorkers[1 + gt() % 2] : kWorkers[gt() % 3];
        for (const char* mode : kModes)
          for (int workers : kWorkers) {
            const bool leafmode = strlen(mode) == 5;
            if (leafmode && !leafkinds) continue;
            // another share's round: only its draws, the road and the jobs
            if (&kind != &kKinds[share]) {
              g();
              if (workers > 1) g();
              continue;
            }
            // the value of expr, also kept in the script as name: the
            // numeric leaves, which same() does not read, are compared by
            // their difference, zero only where every number is the same
            auto value = [&](const char* name, const char* expr) {
              child_run((std::string(name) + " = " + expr + "$").c_str(), code);
              return leafmode ? coef_zero() : child_value(name);
            };
            auto equal = [&](const coef& p, const coef& q, const char* np, const char* nq, std::string& why) {
              if (!leafmode) return same(p, q, why);
              why = "a difference";
              return child_printed(std::string(np) + " - " + nq + ";") == "0";
            };
            // the operands made on the first workers of the mode, the same
            // value on the others
            const std::string operands = "a = (" + a + ")^" + std::to_string(k) + "$ b = (" + b + ")^" +
                                         std::to_string(k) + " + 1$ ";
            const std::string setup = std::string("usetronc$ _mode = ") + mode + "$ _modenum = " + kind.modenum +
                                      "$ _cpu = " + std::to_string(child_workers(workers)) + "$ " +
                                      (workers == kWorkers[0] ? operands : "") + "W = a*b$ W1 = W*1$ T = " + t.tronc +
                                      "$ usetronc(T)$ E = W*1$";
            // the dense product of two series keeps no degree of X below X's
            // least one (its product by a number, E's, keeps them)
            const bool least = withx && mode[3] == 'P' && workers == 1;
            x->settrdegmin(least ? -3 : kNoLeast);
            child_run(setup.c_str(), code);
            // every distinct degree a band in half the rounds, and bands
            // planned or not, the truncated variables in the chunk keys or
            // not, the bounds of entries from tables or searched
            g_zlk_polymul_cutband = (workers == 1) == angle ? 0 : UINT64_MAX;
            const unsigned road = g() % 8;
            g_zlk_polymul_cutplan = road & 1 ? 0 : plan;
            g_zlk_polymul_cutbox = road & 2 ? 1 : box;
            g_zlk_polymul_cuttable = road & 4 ? 0 : table;
            // on several workers, jobs for small products in half the
            // rounds: those whose pairs kept are few stay on one thread
            g_zlk_polymul_parpairs = workers > 1 && g() % 2 ? 1024 : parpairs;
            g_zlk_polymul_cut = true;
            const long before = g_zlk_polymul_paths.cut, whole = g_zlk_polymul_paths.uncut;
            const long beforecap = g_zlk_polymul_paths.capped;
            g_zlk_polymul_flatexact_pruned = false;
            g_zlk_polymul_flatdbl_pruned = false;
            g_zlk_polymul_flatdbl_whole = false;
            coef r = value("R", "a*b");
            pruneddbl += doubles && g_zlk_polymul_flatdbl_pruned;
            wholedbl += doubles && g_zlk_polymul_flatdbl_whole;
            cut += g_zlk_polymul_paths.cut > before;
            leaves += leafmode && g_zlk_polymul_paths.cut > before;
            capped += g_zlk_polymul_paths.capped > beforecap;
            shared += t_cctx::getLocalCctx()->getTroncwork()->getcomplexity() == etronccomplex_complex &&
                      g_zlk_polymul_paths.cut > before;
            uncut += g_zlk_polymul_paths.uncut > whole;
            pruned += kind.exact && g_zlk_polymul_flatexact_pruned;
            // whether the whole product of doubles takes the flat kernel
            bool flat = false;
            if (doubles) {
              coef A = child_value("a"), B = child_value("b"), t = coef_zero();
              flat = zlk_flat::flat_isnode(A) && zlk_flat::flat_isnode(B) && A.flag == B.flag &&
                     zlk_flat::flat_var(A) == zlk_flat::flat_var(B) &&
                     (leafmode ? g_zlk_numleaves_mul(t_cctx::getLocalCctx(), &t, A, B, workers > 1, nullptr)
                               : zlk_polymul_flat_dbl(t_cctx::getLocalCctx(), &t, A, B, workers > 1));
              for (coef* c : {&A, &B, &t})
                if (!zlk_iszero(*c)) annulcoef(c);
              cutdbl += flat;
            }
            g_zlk_polymul_cut = false;
            g_zlk_polymul_parpairs = parpairs;
            coef r0 = value("R0", "a*b");
            // the truncated kernel to rounding (intervals print no one number)
            const bool near = !dbl || !strcmp(kind.modenum, "NUMDBLINT") || least ||
                              negligible(child_printed("R0 - E;"));
            g_zlk_polymul_cut = true;
            coef e = value("E", "E");
            std::string why;
            const std::string what = std::string(kind.name) + " " + mode + " _cpu " + std::to_string(workers) + " " +
                                     t.tronc + " road " + std::to_string(road) + " seed " + std::to_string(seed) +
                                     "\na = (" + a + ")^" +
                                     std::to_string(k) + "\nb = (" + b + ")^" + std::to_string(k) + " + 1\n";
            if (!dbl && !equal(r, r0, "R", "R0", why))
              child_fail(code + 1000, what + "against the truncated kernel: " + why);
            if ((!dbl || flat) && !least && !equal(r, e, "R", "E", why))
              child_fail(code + 2000, what + "against the whole product cut: " + why);
            if (!near) child_fail(code + 3000, what + "the truncated kernel against the whole product cut");
            // the whole product by 1 untruncated: the numbers a product by 1
            // makes (an interval's widened), which the truncation only selects
            coef wholew = leafmode ? coef_zero() : child_value("W1");
            const bool bits = kind.exact || !strcmp(kind.modenum, "NUMDBL");
            if (!leafmode && !least && !rulecut(wholew, e, groupsof(t.tronc), bits, why))
              child_fail(code + 6000, what + "the product by 1 against the rule: " + why);
            for (coef* c : {&r, &r0, &e})
              if (!zlk_iszero(*c)) annulcoef(c);
            if (mode != drawnmode || workers != drawnworkers) {
              if (!zlk_iszero(wholew)) annulcoef(&wholew);
              continue;
            }
            child_run(("T2 = " + drawntronc + "$ usetronc(T2)$ E2 = W*1$").c_str(), code);
            const long before2 = g_zlk_polymul_paths.cut;
            coef r2 = value("R2", "a*b");
            drawn += g_zlk_polymul_paths.cut > before2;
            coef e2 = value("E2", "E2");
            const std::string drawnwhat = what + "under the drawn truncation " + drawntronc;
            if ((!dbl || flat) && !equal(r2, e2, "R2", "E2", why))
              child_fail(code + 4000, drawnwhat + " against the whole product cut: " + why);
            if (!leafmode && !rulecut(wholew, e2, groupsof(drawntronc), bits, why))
              child_fail(code + 7000, drawnwhat + " the product by 1 against the rule: " + why);
            // the other rounded ones to rounding (intervals print no one number)
            if (dbl && !flat && strcmp(kind.modenum, "NUMDBLINT") && !negligible(child_printed("R2 - E2;")))
              child_fail(code + 5000, drawnwhat + " against the whole product cut, to rounding");
            for (coef* c : {&r2, &e2, &wholew})
              if (!zlk_iszero(*c)) annulcoef(c);
          }
        x->settrdegmin(kNoLeast);
        ++code;
      }
  fprintf(stderr,
          "seed %u, share %d: %ld truncated products made whole and cut, %ld of doubles, %ld exact and %ld of "
          "doubles pruned, %ld dropping nothing, %ld of doubles dropping too few to prune, %ld of numeric leaves, "
          "%ld under variables in several groups (%ld of numeric leaves keeping to a variable's own bound), "
          "%ld under drawn truncations\n",
          seed, share, cut, cutdbl, pruned, pruneddbl, uncut, wholedbl, leaves, shared, capped, drawn);
  // the roads a kind's rounds must have taken: those of complex numbers,
  // intervals and MPFR numbers take the truncated kernel alone
  const t_kind& kind = kKinds[share];
  const bool doubles = !strcmp(kind.modenum, "NUMDBL") && !kind.cplx;
  if (kind.exact || doubles)
    child_check(cut > 0 && uncut > 0 && leaves > 0 && shared > 0 && drawn > 0, 9);
  if (kind.exact) {
    child_check(pruned > 0, 5);
    child_check(!fixed || capped > 0, 7);
  }
  if (doubles) {
    child_check(cutdbl > 0 && pruneddbl > 0, 6);
    child_check(!fixed || wholedbl > 0, 8);
  }
  exit(0);
}

struct t_round {
  bool fixed;
  int share;
};
class TruncatedProductCutDeathTest : public ::testing::TestWithParam<t_round> {};

TEST_P(TruncatedProductCutDeathTest, SameBitsAsTheTruncatedKernel) {
  const t_round r = GetParam();
  const unsigned seed = r.fixed ? 16901 : std::random_device{}();
  expect_child_passes([seed, r](const char* home) { compare(home, seed, r.fixed, r.share); });
}
std::vector<t_round> rounds() {
  std::vector<t_round> v;
  for (bool fixed : {true, false})
    for (int k = 0; k < kShares; ++k) v.push_back({fixed, k});
  return v;
}
std::string round_name(const ::testing::TestParamInfo<t_round>& i) {
  return std::string(i.param.fixed ? "FixedSeed" : "FreshSeed") + kKinds[i.param.share].name;
}
INSTANTIATE_TEST_SUITE_P(Kinds, TruncatedProductCutDeathTest, ::testing::ValuesIn(rounds()), round_name);

}  // namespace
