// Evaluation of series at a point after the kernel's own start-up: random
// series valued at rational points against the sum of their terms computed
// here in exact arithmetic, partial values against substitution, and the list
// with no pair. Start-up is once per process, so each check runs in a child
// whose exit code names the first failed step.
#include <gtest/gtest.h>
#include <gmp.h>
#include <unistd.h>
#include <cstdlib>
#include <random>
#include <string>
#include "coef/coefutil.h"
#include "language/interp/arbreid.h"
#include "language/interp/parse_entry.h"
#include "runtime/capture.h"
#include "runtime/objects/objects.h"
#include "runtime/standin.h"
#include "runtime/errors/errors.h"
#include "runtime/hooks/hooks.h"
#include "runtime/system/system.h"
#include "series/values/serie.h"
#include "series/eval/serie_evalnum.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"
#include "startup/zlk_startup.h"

namespace {


void start(const char* home) { child_start_kernel(home, false); }
bool zero(const std::string& expr) { return child_printed(expr + ";") == "0"; }

// A buffer of our own: the kernel gives GMP its own allocator.
std::string text(const mpq_t q) {
  std::string buf(mpz_sizeinbase(mpq_numref(q), 10) + mpz_sizeinbase(mpq_denref(q), 10) + 3, '\0');
  mpq_get_str(buf.data(), 10, q);
  return "(" + std::string(buf.c_str()) + ")";
}

// Random series in x, y, z with rational coefficients and exponents from -2
// to 4, valued at random rational points: the value is the sum of the terms.
void random_points(const char* home) {
  start(home);
  child_check(child_printed("_modenum = NUMRATMP$") == "", 3);
  std::mt19937 g(13140);
  int code = 10;
  for (const char* mode : {"POLY", "POLP"})
    for (int round = 0; round < 6; ++round) {
      mpq_t pt[3], sum, term, p;
      for (auto& q : pt) {
        mpq_init(q);
        mpq_set_si(q, (long)(g() % 11) - 5 + (g() % 2 ? 0 : 7), 1 + g() % 5);
        mpq_canonicalize(q);
        if (mpq_sgn(q) == 0) mpq_set_ui(q, 3, 4);
      }
      mpq_inits(sum, term, p, nullptr);
      std::string s = "0";
      for (int k = 0; k < 6; ++k) {
        const long c = (long)(g() % 19) - 9, d = 1 + g() % 6;
        int e[3];
        for (int& v : e) v = (int)(g() % 7) - 2;
        s += " + " + std::to_string(c) + "/" + std::to_string(d) + "*x^" + std::to_string(e[0]) + "*y^" +
             std::to_string(e[1]) + "*z^" + std::to_string(e[2]);
        mpq_set_si(term, c, (unsigned long)d);
        mpq_canonicalize(term);
        for (int v = 0; v < 3; ++v)
          for (int j = 0; j < std::abs(e[v]); ++j) {
            if (e[v] > 0) mpq_mul(term, term, pt[v]);
            else mpq_div(term, term, pt[v]);
          }
        mpq_add(sum, sum, term);
      }
      const std::string at = "(x, " + text(pt[0]) + "), (y, " + text(pt[1]) + "), (z, " + text(pt[2]) + ")";
      child_check(child_printed(std::string("_mode = ") + mode + "$ s = " + s + "$") == "", ++code);
      child_check(zero("coef_num(s, " + at + ") - " + text(sum)), ++code);
      // partial values agree with substitution, in any order of the pairs
      child_check(zero("coef_num(s, (z, " + text(pt[2]) + "), (x, " + text(pt[0]) + ")) - subst(subst(s, x, " +
                 text(pt[0]) + "), z, " + text(pt[2]) + ")"),
            ++code);
      for (auto& q : pt) mpq_clear(q);
      mpq_clears(sum, term, p, nullptr);
    }
  exit(0);
}
TEST(SerieEvalnumDeathTest, RandomSeriesAtRationalPoints) { expect_child_passes(random_points); }

// No pair gives the value itself; a value that is not a number is refused
// before anything else, and the list is consumed either way.
void lists(const char* home) {
  start(home);
  child_check(child_printed("s = 1 + x*y$") == "", 3);
  t_cctx* ctx = t_cctx::getLocalCctx();
  t_serie* s = adrser(ctx, "s", 0);
  coef r = coef_num(ctx, s, nullptr);
  t_serie* t = adrser(ctx, "same", 1);
  t->resetandset(ctx, r);
  child_check(zero("same - s"), 4);
  list_varcoef* bad = cree_varcoef(adrvar(ctx, "x", 0), copycoef(s->getcoef()));
  child_check(raises(396, [&] { r = coef_num(ctx, s, bad); }) && zlk_iszero(r), 5);
  exit(0);
}
TEST(SerieEvalnumDeathTest, ListsWithNoPairOrNoNumber) { expect_child_passes(lists); }

}  // namespace
