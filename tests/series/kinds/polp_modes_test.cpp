// The two recursive representations print the same results: every script of
// the table runs in the console once with _mode = POLY and once with
// _mode = POLP, and the outputs must agree line for line.
#include <gtest/gtest.h>
#include <unistd.h>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "test_folders.h"

namespace {

// The console's output for the script, with the echo of the mode setting removed.
std::string run(const std::string& dir, const std::string& mode, const std::string& body) {
  const std::string script = dir + "/s.t";
  std::ofstream(script) << "_mode = " << mode << "$\n" << body;
  const std::string cmd = "cd " + dir + " && env -i LANG=fr HOME=" + dir + " ZELKDIR=" + test_build_dir() +
                          " ASAN_OPTIONS=detect_leaks=1 " + test_build_dir() + "/zelk s.t 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  char buf[4096];
  for (size_t n; p && (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  if (p) out += "exit " + std::to_string(pclose(p));
  return out;
}

TEST(PolpModes, ScriptsPrintAlikeInBothRepresentations) {
  char tmpl[] = "/tmp/zelkpolpXXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string dir = tmpl;
  const std::vector<std::string> scripts = {
      // sums, products, powers, cancellation
      "a = (1+x+y*z)^4$ b = (x-y+2*z+t)^3$ c = a*b; d = a*b - b*a; e = (a+1)*(b-x^3) + 7; f = a + b - a;",
      // negative and interior degrees, numbers times series
      "a = 1/x^2 + 3*y - x^5$ b = (x^2 - y)*a; c = 2.5*a*y; d = a - a + 4;",
      // division by numbers and by monomials
      "s = (1+x)^2$ p = s/2; q = s/x^2; r = (x*y + y^3)/y;",
      // exact rationals
      "_modenum = NUMRAT$ a = (1/3 + x/7 + y*z/2)^3$ b = (x - y/5 + 2*z + t)^2$ c = a*b - 3*a; d = c/3;",
      // products under a monomial truncation (none active: the ordinary product)
      "s = (1+x+y)^3$ p = <s>; q = <s, 1-x*y>; r = <2, 3>;",
      // truncations, monomial truncations, reversion, eps rewriting, substitutions
      "T = ({x, 4}, {(y, z), 3})$ usetronc(T); a = (1+x+y+z)^6; b = a*(1-x); usetronc;",
      "M = ({x, 2}, {y, 1})$ usetrmon(M); p = <(1+x+y)^3, 1+x*y>; efftrmon;",
      "T = ({x, 5})$ usetronc(T); h = reverse(x + x^2 - 3*x^3, y); usetronc;",
      "s = sereps(0.05*x + 0.003*y*x + 5, eps, 0.1); u = invsereps(s, eps, 0.1);",
      "w = y + t$ s = (1+x)^2*(1+2*z)$ a = subst(s, x, y - 1); b = substvar(s, (x, t), (z, y));",
      "p = x^5 + x^2 + x$ a = substpow(p, x, 2, 1 + z, 0); b = substpow(1/x^3 + 1, x, 2, y, 0);",
      "s = 3*x^2 + x*y$ a = substpow(s, x, 1, 2, 0); b = substpow(s, x, 2, y + 1, 1);",
      // division by series under a truncation
      "T = ({x, 3})$ usetronc(T); a = 1/(1+x); b = (1+x)^2/(1+x); c = (x^2 + x^3)/(x + x^2); usetronc;",
      // multiprecision rationals
      "_modenum = NUMRATMP$ a = (1/3 + x/7 + y*z/2)^3$ b = a*(x - 1/5); c = b/3; d = b - a*x;",
      "s = (1+x)^3*(2-y)*z + 1/x^2$ d = deriv(s, x); e = deriv(s, y); f = deriv(s, t); g = deriv(deriv(s, x), z);",
      "div(x^3+1, x+1, q, r); q; r; s = (1+x)^2*(3+y)$ div(s, 2, a, b); a; b; div(x^2*y + 2*x + y^2, x+y, c, d); c; d;",
      "s = (1+x)^3*(2-y) + 1/x^2$ a = puismin(s, x); b = puismax(s, x); c = puismax(s, y); d = puismin(s, z);",
      // conjugates, real and imaginary parts, with and without conjugate variables
      "s = (1+x+I*y)^3$ c = conj(s); im = imag(s); re = real(s); re + I*im - s;",
      "t = (1+x+2*I*y)^2*(z-I)$ varconj((x, y))$ c = conj(t); re = real(t); im = imag(t);",
      // an error keeps the session and the values alive
      "s = (1+x)^2$ try { p = s/(1+x); } catch { \"caught\"; }; s;",
  };
  for (const auto& body : scripts) {
    const std::string sparse = run(dir, "POLY", body), dense = run(dir, "POLP", body);
    EXPECT_EQ(dense, sparse) << body;
    EXPECT_NE(sparse.find("exit 0"), std::string::npos) << body;
  }
  std::remove((dir + "/s.t").c_str());
  rmdir(tmpl);
}

}  // namespace
