// Splitting off the angle-free part and integrating series, after the kernel's
// own start-up: the split of the Part's cases, and random series integrated
// then derived back, sparse against dense, in exact and in floating modes.
// Start-up is once per process, so each check runs in a child whose exit code
// names the first failed step.
#include <gtest/gtest.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include "coef/coefarithm.h"
#include "coef/coefcree.h"
#include "coef/coefutil.h"
#include "numbers/machine/machine.h"
#include "language/interp/arbreid.h"
#include "language/interp/parse_entry.h"
#include "runtime/capture.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/hooks/hooks.h"
#include "runtime/system/system.h"
#include "series/values/serie.h"
#include "series/calculus/serie_integ.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"
#include "startup/zlk_startup.h"

namespace {


void start(const char* home) { child_start_kernel(home, false); }
t_cctx* ctx() { return t_cctx::getLocalCctx(); }
bool zero(const std::string& expr) { return child_printed(expr + ";") == "0"; }

// The split part is the angle-free part; the series keeps the rest.
void split_cases(const char* home) {
  start(home);
  child_check(child_printed("p0 = p$ E = expi(x, 1, 0)$ s = 3 + a*E + b*E^-1$ t = a*E$ v = p*E + p + 1$") == "", 3);
  struct {
    const char* name;
    const char* until;  // the bound y
    const char* part;   // expected split part
    const char* rest;   // expected rest
  } const rows[] = {
      {"s", "E", "3", "a*E + b*E^-1"},
      {"t", "E", "0", "a*E"},
      // p ranks before E, and at the bound p it is taken whole
      {"v", "E", "p + 1", "p*E"},
      {"v", "p", "p*E + p + 1", "0"},
  };
  int code = 10;
  for (const auto& r : rows) {
    t_serie* s = adrser(ctx(), r.name, 0);
    coef c = copycoef(s->getcoef());
    coef part = splitser(&c, adrvar(ctx(), "x", 0), adrvar(ctx(), r.until, 0));
    child_check(zlk_errorflag() == 0, ++code);
    t_serie* p = adrser(ctx(), "split_part", 1);
    p->resetandset(ctx(), part);
    t_serie* q = adrser(ctx(), "split_rest", 1);
    q->resetandset(ctx(), c);
    child_check(zero(std::string("split_part - (") + r.part + ")"), ++code);
    child_check(zero(std::string("split_rest - (") + r.rest + ")"), ++code);
  }
  coef n = coef_creenum_init(5);
  coef part = splitser(&n, adrvar(ctx(), "x", 0), nullptr);
  child_check(zlk_iszero(n) && coef2dbl(part) == 5, 40);
  exit(0);
}
TEST(SerieIntegDeathTest, SplitKeepsTheAngleFreePart) { expect_child_passes(split_cases); }

// A random series of explicit powers of x (or none), exponentials of x of several arguments, some
// cancelling to secular products, and a free variable y.
std::string random_series(std::mt19937& g, bool exact, bool powers) {
  std::string s = "0";
  const int terms = 3 + (int)(g() % 5);
  for (int k = 0; k < terms; ++k) {
    const int c = 1 + (int)(g() % 9), px = powers ? (int)(g() % 4) : 0, pe = (int)(g() % 5) - 2, pf = (int)(g() % 3) - 1,
              py = (int)(g() % 2);
    s += " + " + std::to_string(c) + (exact ? "/" + std::to_string(1 + g() % 4) : "") + "*x^" + std::to_string(px) +
         "*E^" + std::to_string(pe) + "*F^" + std::to_string(pf) + "*y^" + std::to_string(py);
  }
  return s;
}

// integ then deriv gives every series back in the exact mode, sparse and dense
// forms agree in both, and the secular and by-parts paths meet on the way.
void random_round_trips(const char* home) {
  start(home);
  // exact arguments, so that the exact mode stays exact; F is the conjugate
  // of E, so that E^k*F^k is secular
  child_check(child_printed("_modenum = NUMRATMP$ E = expi(x, 1, 0)$ u = F$") == "", 3);
  child_run("varconj((E, F))$", 4);
  std::mt19937 g(13161);
  int code = 10;
  for (const char* mode : {"NUMRATMP", "NUMDBL"}) {
    child_check(child_printed(std::string("_modenum = ") + mode + "$") == "", ++code);
    for (int round = 0; round < 8; ++round) {
      const std::string s =
          random_series(g, std::string(mode) == "NUMRATMP", round % 2) + (round % 2 ? " + 3*x*E*F" : " + 3*E*F");
      child_check(child_printed("_mode = POLY$ s = " + s + "$ i1 = integ(s, x)$") == "", ++code);
      // floating quotients need not multiply back exactly
      const bool exact = std::string(mode) == "NUMRATMP";
      child_check(!exact || zero("deriv(i1, x) - s"), ++code);
      child_check(child_printed("_mode = POLP$ s = " + s + "$ i2 = integ(s, x)$") == "", ++code);
      child_check((!exact || zero("deriv(i2, x) - s")) && zero("i2 - i1"), ++code);
    }
  }
  exit(0);
}
TEST(SerieIntegDeathTest, RandomSeriesDeriveBackInBothForms) { expect_child_passes(random_round_trips); }

}  // namespace
