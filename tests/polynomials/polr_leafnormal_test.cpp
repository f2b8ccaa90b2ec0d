// Series of the modes whose leaves are numeric polynomials (POLYV, POLPV) in
// those modes' normal form after every road on which the leaves' sums or
// products may cancel down to numbers: sums and differences, in-place sums,
// products whole and truncated (pair by pair and flat), products by a leaf,
// powers, derivation and substitution. A node whose coefficients are all
// numbers is then a leaf of its variable, as the rebuild in the mode
// (ordoncoef_leaves) makes it. Doubles (whole numbers, so that every order of
// the sums gives the same double), integers and fractions, on one worker and
// on four; the random cases with a fresh seed each run, printed.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "polynomials/polr_flatmul.h"
#include "polynomials/polr_leafseries_testing.h"
#include "runtime/objects/objects.h"
#include "series/arith/arith.h"
#include "series/recpoly/recpoly.h"
#include "startup/child_start.h"
#include "startup/child_values.h"

namespace {

bool same(const coef& a, const coef& b, bool by_value) { return polr_same_series(a, b, by_value); }

// c (kept) in the normal form of ctx's mode.
bool normal(t_cctx* ctx, const coef& c) {
  coef n = ordoncoef_leaves(ctx, copycoef(c));
  const bool ok = same(c, n, true);
  annulcoef(&n);
  return ok;
}

const char* const kModes[] = {"POLYV", "POLPV"};
struct t_numbers {
  const char* what;
  const char* setting;
  bool fractions;
};
const t_numbers kNumbers[] = {
    {"doubles", "_modenum = NUMDBL$", false},
    {"integers", "_modenum = NUMRATMP$", false},
    {"fractions", "_modenum = NUMRATMP$", true},
};

// The variables in the order that makes t the leaves' variable.
void make_variables() { child_run("x$ y$ z$ t$", 3); }

// Values where a leaf's numbers cancel, each road once, with the flat product
// on and off.
void fixtures(const char* home) {
  t_cctx* ctx = child_started_cctx(home);
  make_variables();
  const char* const cases[] = {
      // (a + u)(a - u): the cross terms' leaves cancel, a^2 is numbers
      "(x + y + x*y*t)*(x + y - x*y*t)",
      "(x + y + x*y*t/3)*(x + y - x*y*t/3)",
      "(y*t)*(y*t^(-1))",
      // a node times a leaf of its cells' variable
      "(x*y*t + x*y^2*t^2)*t^(-1) - x*y^2*t",
      "(x + y*t + y)*(x - y*t)",
      // a node times a leaf of its own variable, its cells' leaves cancelling
      "(y*z*t + y^2)*(y + y*z) - y*z*t*(y + y*z)",
      "(y + y*t)*(1 + t) - y*t*(2 + t)",
      "(x + y*t + y) + (-y*t)",
      "(x*y + y*t)^2 - y^2*t^2",
      "(x*y*t^(-1) + t)^2",
      "deriv(x*y*t + x*y^2 + t, t)",
      "deriv(y*t + y, t)",
      "subst(x*y + x*y*t, t, 0)",
      "coef_ext(x*(y*t + y) + x^2, (x, 1)) - y*t",
  };
  int code = 10;
  for (const char* m : kModes)
    for (const t_numbers& n : kNumbers) {
      if (n.fractions) continue;  // the cases hold their own fractions
      child_run((std::string(n.setting) + "_mode = " + m + "$").c_str(), 4);
      for (const char* e : cases)
        for (bool flat : {true, false}) {
          g_zlk_polr_flatmul = flat;
          coef v = child_value(e);
          if (!normal(ctx, v))
            child_fail(code, std::string(m) + ", " + n.what + (flat ? "" : ", pair by pair") + ": " + e +
                                 " not in the mode's form");
          annulcoef(&v);
          if (++code > 250) code = 10;
        }
    }
  exit(0);
}

TEST(PolrLeafNormalDeathTest, CancelledLeavesFoldBackIntoLeaves) { expect_child_passes(fixtures); }

// The seed from ZELK_SEED when set (to replay a failure), else a fresh one.
unsigned seed_of() {
  const char* s = getenv("ZELK_SEED");
  return s ? (unsigned)strtoul(s, nullptr, 10) : std::random_device{}();
}

// A random series as a script writes it: terms of x, y and z (exponents 0 to
// 2), and of t (0 to 3) when leaves is set; whole numbers, or fractions of
// denominators 2, 3 and 5.
std::string random_series(std::mt19937& g, bool leaves, int terms, bool fractions) {
  std::uniform_int_distribution<int> deg(0, 2), tdeg(0, 3), val(1, 9), sign(0, 1), den(0, 3);
  const char* const dens[] = {"", "/2", "/3", "/5"};
  std::string s;
  for (int i = 0; i < terms; ++i) {
    s += sign(g) ? " - " : (i ? " + " : "");
    s += std::to_string(val(g));
    if (fractions) s += dens[den(g)];
    for (const char* v : {"x", "y", "z"})
      if (const int e = deg(g)) s += std::string("*") + v + "^" + std::to_string(e);
    if (leaves)
      if (const int e = tdeg(g)) s += "*t^" + std::to_string(e);
  }
  return s;
}

struct t_road {
  const char* what;
  const char* expr;  // of A and B (without t) and U (with t)
  const char* before;
  const char* after;
};

// Random A and B without t, U with t: every road cancels U's leaves, or t's
// powers, somewhere, leaving numbers alone in nodes. Results equal the normal
// form, bit for bit on one and four workers, and the pair-by-pair product
// equals the flat one.
void roads(const char* home) {
  t_cctx* ctx = child_started_cctx(home);
  const unsigned seed = seed_of();
  fprintf(stderr, "seed %u\n", seed);
  make_variables();
  // jobs even for the small products of the test
  g_zlk_polymul_parpairs = 4;
  const t_road roads[] = {
      {"difference", "(A + U) - U", "", ""},
      {"sum", "U + (A - U)", "", ""},
      {"product", "(A + U)*(A - U)", "", ""},
      {"product of powers of t", "(A*t + U)*(B*t^(-1))", "", ""},
      {"truncated product", "(A + U)*(A - U)", "T_ = ({x, 2})$ usetronc(T_)$", "usetronc$"},
      {"product by a leaf", "(A*t + B*t^2)*t^(-1)", "", ""},
      {"truncated product by a leaf", "(A*t + B*t^2)*t^(-1)", "T_ = ({x, 1})$ usetronc(T_)$", "usetronc$"},
      {"truncated product by a leaf's variable", "(A*t + U)*(B*t^(-1))", "T_ = ({t, 2})$ usetronc(T_)$", "usetronc$"},
      {"power", "(A*t^(-1) + t)^2", "", ""},
      {"derivative", "deriv(A*t + B + U*t^2, t)", "", ""},
      {"substitution", "subst(A + U*t, t, 0)", "", ""},
  };
  std::mt19937 g(seed);
  int code = 10;
  for (const char* m : kModes)
    for (const t_numbers& n : kNumbers) {
      child_run((std::string(n.setting) + "_mode = " + m + "$").c_str(), 4);
      const std::string a = random_series(g, false, 8, n.fractions), b = random_series(g, false, 6, n.fractions),
                        u = random_series(g, true, 12, n.fractions);
      child_run(("A = " + a + "$ B = " + b + "$ U = " + u + "$").c_str(), 5);
      const std::string where = std::string(m) + ", " + n.what + " (seed " + std::to_string(seed) + ")";
      for (const t_road& r : roads) {
        coef flat = coef_zero();
        for (bool on : {true, false}) {
          g_zlk_polr_flatmul = on;
          coef one = coef_zero();
          for (int workers : {1, 4}) {
            child_run((child_workers_setting(workers) + r.before).c_str(), 6);
            coef v = child_value(r.expr);
            child_run(r.after, 7);
            const std::string what = where + ", " + r.what + (on ? "" : ", pair by pair") + ", " +
                                     std::to_string(workers) + " workers";
            if (!normal(ctx, v)) child_fail(code, what + ": not in the mode's form");
            if (workers == 1) {
              one = v;
            } else {
              if (!same(one, v, false)) child_fail(code + 1, what + ": 1 and 4 workers differ");
              annulcoef(&v);
            }
          }
          if (on) {
            flat = one;
          } else {
            if (!same(flat, one, true)) child_fail(code + 2, where + ", " + r.what + ": pair by pair otherwise");
            annulcoef(&flat);
            annulcoef(&one);
          }
        }
        code += 3;
        if (code > 250) code = 10;
      }
      // in place: the sum's leaves cancel into its destination
      coef x = child_value("A + U"), y = child_value("-U");
      zlk_inccoef_seq(ctx, &x, &y);
      if (!normal(ctx, x)) child_fail(251, where + ", sum in place: not in the mode's form");
      annulcoef(&x);
    }
  exit(0);
}

TEST(PolrLeafNormalDeathTest, EveryRoadLeavesTheModesForm) { expect_child_passes(roads); }

}  // namespace
