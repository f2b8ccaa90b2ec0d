// The product of two number operands (2*pi, 2.5*0.1) is the coefficient the
// general multiply of numbers makes of them, bit for bit, in every numeric
// mode a script can set: random doubles and the edges (a product underflowing
// to zero, one past the largest double, subnormal operands, integer
// literals). After the kernel's own start-up, in a child whose exit code
// names the failed case.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include "coef/clean.h"
#include "coef/coefarithm.h"
#include "coef/coefcree.h"
#include "coef/coefutil.h"
#include "language/interp/arbreid.h"
#include "numbers/modes/modes.h"
#include "series/values/values.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"

namespace {

// An operand as its literal reads it: an integer, or a double (negative ones
// in parentheses, the sign being an operator).
struct t_operand {
  bool integer;
  int32_t i;
  double d;
  std::string text() const {
    char s[64];
    if (integer) {
      snprintf(s, sizeof s, "(%d)", i);
      return s;
    }
    // %.17g writes an integral double below 1e17 without a point, which
    // would read as an integer literal: a point keeps it a double
    snprintf(s, sizeof s, "%.17g", d);
    std::string t = s;
    if (t.find_first_of(".en") == std::string::npos) t += ".";
    return "(" + t + ")";
  }
  coef value(t_cctx* c) const {
    if (integer) return coef_creenum_init0(i);
    coef r = doublcoef(d);
    modenum_convert(c, &r);
    return r;
  }
};

// The general road: the multiply of the coefficients, then the mode's
// conversion and the cleaning an operation's result goes through.
coef general(t_cctx* c, const t_operand& a, const t_operand& b) {
  coef p = zlk_mulcoef(c, a.value(c), 0, b.value(c), 0);
  modenum_convert(c, &p);
  p = clean_coef(c, p);
  modenum_convert(c, &p);
  return p;
}

void product_cases(const char* home) {
  child_start_kernel(home, true);
  t_cctx* c = t_cctx::getLocalCctx();
  auto dbl = [](double d) { return t_operand{false, 0, d}; };
  auto num = [](int32_t i) { return t_operand{true, i, 0}; };
  std::vector<std::pair<t_operand, t_operand>> cases = {
      {num(2), dbl(3.141592653589793)}, {dbl(2.5), dbl(0.1)},     {num(3), num(7)},
      {dbl(1e-200), dbl(1e-200)},       {dbl(-1e-200), dbl(1e-200)}, {dbl(1e200), dbl(1e200)},
      {dbl(4.9e-324), dbl(0.5)},        {dbl(1e-310), dbl(1e10)},   {dbl(0.0), dbl(2.5)},
      {dbl(-0.75), num(-4)},
  };
  std::mt19937_64 rng(20270104);
  std::uniform_real_distribution<double> mant(-1, 1);
  std::uniform_int_distribution<int> expo(-60, 60);
  // drawn one by one: the order of a call's arguments is the compiler's
  // choice, and the cases must be the same in every build
  auto draw = [&]() {
    const double m = mant(rng);
    return std::ldexp(m, expo(rng));
  };
  for (int k = 0; k < 40; ++k) {
    const double x = draw();
    cases.push_back({dbl(x), dbl(draw())});
  }
  // integral doubles, which print without a point
  cases.push_back({dbl(55525916276402208.0), dbl(29120397793256512.0)});
  cases.push_back({dbl(-9007199254740993.0), dbl(3.0)});
  int code = 10;
  // every mode a script can set, from the table of modes
  for (int m = NUMDBL; modenum_isscriptmode(m); ++m) {
    if (!modenum_isavailable(t_eModeNum(m))) continue;
    const char* mode = modenum_getname(t_eModeNum(m));
    child_run((std::string("_modenum = ") + mode + "$").c_str(), 3);
    for (const auto& [a, b] : cases) {
      ++code;
      child_run(("z = " + a.text() + "*" + b.text() + "$").c_str(), code);
      t_arbreid* z = recherche_symbole(c, "z");
      child_check(z && z->getData()->getFlag() == IDF_CONSTANTE, code);
      const coef got = static_cast<t_idcoef*>(z->getData())->getcoef();
      coef want = general(c, a, b);
      if (got.flag != want.flag || (want.flag == BH_DBL && memcmp(got.data, want.data, sizeof(double)) != 0))
        child_fail(code, std::string(mode) + ": " + a.text() + "*" + b.text());
      annulcoef(&want);
    }
  }
  exit(0);
}

TEST(NumberProductDeathTest, TwoNumbersMultiplyAsTheGeneralMultiply) { expect_child_passes(product_cases); }

}  // namespace
