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
#include "numbers/dblcoef.h"
#include "language/interp/arbreid.h"
#include "language/interp/parse_entry.h"
#include "runtime/capture.h"
#include "runtime/cctx.h"
#include "runtime/zlk_error.h"
#include "runtime/zlk_hook.h"
#include "runtime/zlk_state.h"
#include "series/serie.h"
#include "series/serie_integ.h"
#include "startup/child_start.h"
#include "startup/zlk_startup.h"

namespace {

[[noreturn]] void ended(const char*, int, int, int, int, int, int, const char*) { _exit(90); }
[[noreturn]] void ended_fatal(const char*, int, int, int, int, int) { _exit(91); }

void start(const char* home) {
  setenv("HOME", home, 1);
  unsetenv("XDG_DATA_HOME");
  if (!zelk_init(1, 0)) exit(2);
  zlk_setfunchook_iceerror(ZLK_HOOK_GUARD, ended);
  zlk_setfunchook_fatalerror(ZLK_HOOK_GUARD, ended_fatal);
}
void check(bool ok, int code) {
  if (!ok) exit(code);
}
t_cctx* ctx() { return t_cctx::getLocalCctx(); }
// What the statements print, without the surrounding blanks; empty after an
// error.
std::string printed(const std::string& text) {
  zlk_seterrorflag(0);
  std::string s = capture_stdout([&] { zelk(text.c_str()); });
  if (zlk_errorflag()) return "error";
  const size_t a = s.find_first_not_of(" \n");
  return a == std::string::npos ? "" : s.substr(a, s.find_last_not_of(" \n") - a + 1);
}
bool zero(const std::string& expr) { return printed(expr + ";") == "0"; }

// One split of series `name` over `angle` (bound `until`, none when null): the
// split part and the rest it leaves, each checked under the next code.
struct t_split_row {
  const char* name;
  const char* angle;
  const char* until;  // the bound y
  const char* part;   // expected split part
  const char* rest;   // expected rest
};
void check_split(const t_split_row& r, int& code) {
  coef c = copycoef(adrser(ctx(), r.name, 0)->getcoef());
  coef part = splitser(&c, adrvar(ctx(), r.angle, 0), r.until ? adrvar(ctx(), r.until, 0) : nullptr);
  check(zlk_errorflag() == 0, ++code);
  adrser(ctx(), "split_part", 1)->resetandset(ctx(), part);
  adrser(ctx(), "split_rest", 1)->resetandset(ctx(), c);
  check(zero(std::string("split_part - (") + r.part + ")"), ++code);
  check(zero(std::string("split_rest - (") + r.rest + ")"), ++code);
}

// The split part is the angle-free part; the series keeps the rest.
void split_cases(const char* home) {
  start(home);
  check(printed("p0 = p$ E = expi(x, 1, 0)$ s = 3 + a*E + b*E^-1$ t = a*E$ v = p*E + p + 1$") == "", 3);
  const t_split_row rows[] = {
      {"s", "x", "E", "3", "a*E + b*E^-1"},
      {"t", "x", "E", "0", "a*E"},
      // p ranks before E, and at the bound p it is taken whole
      {"v", "x", "E", "p + 1", "p*E"},
      {"v", "x", "p", "p*E + p + 1", "0"},
  };
  int code = 10;
  for (const auto& r : rows) check_split(r, code);
  coef n = coef_creenum_init(5);
  coef part = splitser(&n, adrvar(ctx(), "x", 0), nullptr);
  check(zlk_iszero(n) && coef2dbl(part) == 5, 40);
  exit(0);
}
TEST(SerieIntegDeathTest, SplitKeepsTheAngleFreePart) { expect_child_passes(split_cases); }

// Block series: the part without the angle's exponentials leaves the series,
// a degree gap (an empty block inside the range) included, and a series with
// none of them leaves whole.
void block_split(const char* home) {
  start(home);
  check(printed("_info off$ _mode = POLP$ inithomogene(2, 4)$ E = expi(lam, 1, 0)$ F = expi(mu, 1, 0)$ "
                "varhomogene(E, x)$ s = E*x + x^2 + E^3$ homogene(s)$ g = E + x^3$ homogene(g)$ "
                "_mode = POLH$") == "",
        3);
  const t_split_row rows[] = {
      {"s", "lam", nullptr, "x^2", "E*x + E^3"},
      // degree 2 holds nothing: an empty block inside the range
      {"g", "lam", nullptr, "x^3", "E"},
      // no block variable depends on mu: the whole series is split off
      {"s", "mu", nullptr, "E*x + x^2 + E^3", "0"},
  };
  int code = 10;
  for (const auto& r : rows) check_split(r, code);
  exit(0);
}
TEST(SerieIntegDeathTest, BlockSeriesSplitOverAnAngle) { expect_child_passes(block_split); }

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
  // exact arguments, so that the exact mode stays exact
  check(printed("_modenum = NUMRATMP$ E = expi(x, 1, 0)$ F = expi(x, 2, 0)$ G = expi(x, -2, 0)$") == "", 3);
  std::mt19937 g(13161);
  int code = 10;
  for (const char* mode : {"NUMRATMP", "NUMDBL"}) {
    check(printed(std::string("_modenum = ") + mode + "$") == "", ++code);
    for (int round = 0; round < 8; ++round) {
      const std::string s =
          random_series(g, std::string(mode) == "NUMRATMP", round % 2) + (round % 2 ? " + 3*x*F*G" : " + 3*F*G");
      check(printed("_mode = POLY$ s = " + s + "$ i1 = integ(s, x)$") == "", ++code);
      // floating quotients need not multiply back exactly
      const bool exact = std::string(mode) == "NUMRATMP";
      check(!exact || zero("deriv(i1, x) - s"), ++code);
      check(printed("_mode = POLP$ s = " + s + "$ i2 = integ(s, x)$") == "", ++code);
      check((!exact || zero("deriv(i2, x) - s")) && zero("i2 - i1"), ++code);
    }
  }
  exit(0);
}
TEST(SerieIntegDeathTest, RandomSeriesDeriveBackInBothForms) { expect_child_passes(random_round_trips); }

}  // namespace
