// Splitting a block series over an angle after the kernel's own start-up: the
// part without the angle's exponentials leaves the series, a degree gap (an
// empty block inside the range) included, and a series with none of them
// leaves whole. Start-up is once per process, so the checks run in a child
// whose exit code names the first failed step.
#include <gtest/gtest.h>
#include <unistd.h>
#include <cstdlib>
#include <string>
#include "coef/coefutil.h"
#include "language/interp/arbreid.h"
#include "language/interp/parse_entry.h"
#include "runtime/capture.h"
#include "runtime/cctx.h"
#include "runtime/zlk_error.h"
#include "runtime/zlk_hook.h"
#include "series/serie.h"
#include "series/serie_integ.h"
#include "startup/child_start.h"
#include "startup/zlk_startup.h"

namespace {

[[noreturn]] void ended(const char*, int, int, int, int, int, int, const char*) { _exit(90); }
[[noreturn]] void ended_fatal(const char*, int, int, int, int, int) { _exit(91); }

void check(bool ok, int code) {
  if (!ok) exit(code);
}
t_cctx* ctx() { return t_cctx::getLocalCctx(); }
std::string printed(const std::string& text) {
  zlk_seterrorflag(0);
  std::string s = capture_stdout([&] { zelk(text.c_str()); });
  if (zlk_errorflag()) return "error";
  const size_t a = s.find_first_not_of(" \n");
  return a == std::string::npos ? "" : s.substr(a, s.find_last_not_of(" \n") - a + 1);
}
bool zero(const std::string& expr) { return printed(expr + ";") == "0"; }

void block_split(const char* home) {
  setenv("HOME", home, 1);
  unsetenv("XDG_DATA_HOME");
  if (!zelk_init(1, 0)) exit(2);
  zlk_setfunchook_iceerror(ZLK_HOOK_GUARD, ended);
  zlk_setfunchook_fatalerror(ZLK_HOOK_GUARD, ended_fatal);
  check(printed("_info off$ _mode = POLP$ inithomogene(2, 4)$ E = expi(lam, 1, 0)$ F = expi(mu, 1, 0)$ "
                "varhomogene(E, x)$ s = E*x + x^2 + E^3$ homogene(s)$ g = E + x^3$ homogene(g)$ "
                "_mode = POLH$") == "",
        3);
  struct {
    const char* name;
    const char* angle;
    const char* part;  // the split part
    const char* rest;  // what the series keeps
  } const rows[] = {
      {"s", "lam", "x^2", "E*x + E^3"},
      // degree 2 holds nothing: an empty block inside the range
      {"g", "lam", "x^3", "E"},
      // no block variable depends on mu: the whole series is split off
      {"s", "mu", "E*x + x^2 + E^3", "0"},
  };
  int code = 10;
  for (const auto& r : rows) {
    coef c = copycoef(adrser(ctx(), r.name, 0)->getcoef());
    coef part = splitser(&c, adrvar(ctx(), r.angle, 0), nullptr);
    check(zlk_errorflag() == 0, ++code);
    adrser(ctx(), "split_part", 1)->resetandset(ctx(), part);
    adrser(ctx(), "split_rest", 1)->resetandset(ctx(), c);
    check(zero(std::string("split_part - (") + r.part + ")"), ++code);
    check(zero(std::string("split_rest - (") + r.rest + ")"), ++code);
  }
  exit(0);
}
TEST(HsplitDeathTest, BlockSeriesSplitOverAnAngle) { expect_child_passes(block_split); }

}  // namespace
