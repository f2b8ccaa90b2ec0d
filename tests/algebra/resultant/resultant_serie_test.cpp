// The resultant of series in a started kernel: which route the dispatch takes
// for the shapes that choose it (the methods replaced by recorders that
// decline), the order in which it tries the methods, and the univariate pair
// of residues, which has no univariate resultant of its own; the resultant
// with a linear operand against the numeric polynomials' own.
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>
#include "algebra/resultant/resultant_mpz.h"
#include "algebra/resultant/resultant_serie.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "numbers/modes/modes.h"
#include "numeric/matrices/matrix_testing.h"
#include "runtime/objects/objects.h"
#include "runtime/system/system.h"
#include "algebra/intmod/intmodinfo.h"
#include "series/values/values.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"

namespace {

// The methods that ran, in order; each declines unless `answer` is set.
std::string g_trail;
bool g_answer = false;
bool record(const char* name, bool& reorder, coef& result) {
  g_trail += std::string(name) + " ";
  if (!g_answer) return false;
  reorder = false;
  result = copycoef(*ctx()->get1());  // a value no other route gives here
  return true;
}
bool bivariate(t_cctx&, t_serie*, t_serie*, t_variable*, bool& r, coef& c) { return record("bi", r, c); }
bool multivariate(t_cctx&, t_serie*, t_serie*, t_variable*, bool& r, coef& c) { return record("mpz", r, c); }
bool rational(t_cctx&, t_serie*, t_serie*, t_variable*, bool& r, coef& c) { return record("mpq", r, c); }
coef euclid(t_cctx*, t_serie*, t_serie*, t_variable*, long long, bool&) {
  g_trail += "euclid ";
  return coef_zero();
}

t_serie* serie_of(const char* name) { return static_cast<t_serie*>(named(name)->Vcopy()); }
t_variable* var(const char* name) { return static_cast<t_variable*>(named(name)); }

bool is_value(coef r, const char* want) {
  t_idcommon* v = zlk_idcoef_createid(r);
  const bool same = same_value(v, named(want));
  v->Vdelete();
  return same;
}

void routes(const char* home) {
  child_start_kernel(home, true);
  resultant_serie_methods() = {bivariate, multivariate, rational, euclid};
  const struct {
    const char* setup;  // the mode, A, B and the resultant W
    long long prime;    // 0: none
    const char* trail;
  } cases[] = {
      // both in x alone: the numeric polynomials' own resultant, no method
      {"_modenum = NUMRATMP$ A = x^2 + 3$ B = x - 2$ W = 7$", 0, ""},
      {"_modenum = NUMDBL$ A = x^2 + 3$ B = x - 2$ W = 7$", 0, ""},
      // machine rationals go through the GMP numbers, and take their route
      {"_modenum = NUMRAT$ A = x^2 + 3$ B = x - 2$ W = 7$", 0, ""},
      {"_modenum = NUMRAT$ A = x^2 + y$ B = x - y^2$ W = y^4 + y$", 0, "bi mpz mpq "},
      // with a double among them they have no univariate resultant: the
      // general path and its methods
      {"_modenum = NUMRAT$ A = x^2 + 0.5$ B = x - 2$ W = 4.5$", 0, "bi mpz mpq "},
      {"_modenum = NUMRATMP$ A = x^2 + y$ B = x - y^2$ W = y^4 + y$", 0, "bi mpz mpq "},
      // one of them in x alone, the other free of x
      {"_modenum = NUMRATMP$ A = x^2 + 3$ B = y$ W = y^2$", 0, "bi mpz mpq "},
      // modulo p: the evaluation variant only above a degree sum of 8
      {"_modenum = NUMRATMP$ A = x^4 + y$ B = x^4 - 1$ W = (y + 1)^4$", 101, ""},
      {"_modenum = NUMRATMP$ A = x^5 + y$ B = x^4 - 1$ W = y^4 - 1$", 101, "euclid "},
      {"_modenum = NUMRATMP$ A = x^5 + y*z$ B = x^4 - 1$ W = y^4*z^4 - 1$", 101, "euclid "},
  };
  int code = 10;
  for (const auto& c : cases) {
    child_run(c.setup, code);
    g_trail.clear();
    const long long p = c.prime;
    coef r = resultant_serie(ctx(), serie_of("A"), serie_of("B"), var("x"), p ? &p : nullptr);
    if (g_trail != c.trail) child_fail(code + 1, std::string("route ") + c.setup + ": " + g_trail);
    child_check(!zlk_errorflag() && is_value(r, "W"), code + 2);
    code += 3;
  }
  // the first method that completes gives the result, the others do not run
  child_run("_modenum = NUMRATMP$ A = x^2 + y$ B = x - y^2$ One = 1$", 50);
  g_answer = true;
  g_trail.clear();
  coef r = resultant_serie(ctx(), serie_of("A"), serie_of("B"), var("x"), nullptr);
  child_check(g_trail == "bi " && is_value(r, "One"), 51);
  exit(0);
}

// A pair of residue polynomials in x alone: the general path, not the
// univariate entry that their numeric polynomials lack.
void residues(const char* home) {
  child_start_kernel(home, true);
  child_run("_modenum = NUMRATMP$ A = x^2 + 3$ B = x - 2$ W = -4$", 2);
  for (const char* mode : {"_mode = POLY$", "_mode = POLP$"}) {
    child_run(mode, 3);
    t_cctx* top = ctx();
    t_cctx local;
    local.pushandcopyLocalCctx(top);
    local.getIntModInfo()->setprime<unsigned int>(11);
    local.setModenum(NUMINTMOD);
    t_serie* a = static_cast<t_serie*>(serie_of("A")->Vupdatevalue(&local, true));
    t_serie* b = static_cast<t_serie*>(serie_of("B")->Vupdatevalue(&local, true));
    coef r = resultant_serie(&local, a, b, var("x"), nullptr);
    child_check(!zlk_errorflag(), 4);
    modenum_convert(NUMRATMP, &r);  // the symmetric residue of 7 modulo 11
    local.popLocalCctx();
    child_check(is_value(r, "W"), 5);
  }
  exit(0);
}

// Res(A, B) with A or B of degree 1 by one evaluation, against the numeric
// polynomials' own resultant (subresultants over the rationals, Sylvester's
// determinant in floating point) on random operands with rational
// coefficients, the linear one first or second, both linear too.
void linear(const char* home) {
  child_start_kernel(home, true);
  std::mt19937 rng(61);
  auto num = [&](bool nonzero) {
    int n = (int)(rng() % 13) - 6;
    if (nonzero && !n) n = 1;
    return "(" + std::to_string(n) + "/" + std::to_string(1 + rng() % 4) + ")";
  };
  for (const char* mode : {"NUMRATMP", "NUMDBL", "NUMFPMP"}) {
    child_run((std::string("_modenum = ") + mode + "$").c_str(), 2);
    const bool exact = std::string(mode) == "NUMRATMP";
    for (int trial = 0; trial < 40; ++trial) {
      const int d = 1 + (int)(rng() % 7);
      std::string p = num(true) + "*x^" + std::to_string(d);
      for (int k = 0; k < d; ++k) p += " + " + num(false) + "*x^" + std::to_string(k);
      const std::string l = num(true) + "*x + " + num(false);
      const bool lfirst = rng() % 2;
      const std::string setup = "A = " + (lfirst ? l : p) + "$ B = " + (lfirst ? p : l) + "$";
      child_run(setup.c_str(), 3);
      t_cctx local;
      local.pushandcopyLocalCctx(ctx());
      local.setMode(5);  // the numeric polynomials at the leaves
      t_serie *a = serie_of("A"), *b = serie_of("B");
      a->ordonner(&local);
      b->ordonner(&local);
      const coef &ca = a->getcoef(), &cb = b->getcoef();
      coef byroot = resultant_serie_linear(&local, a, b, var("x"));
      coef own = coef_rec(ca).resultant_univariate_samevar[(unsigned char)cb.flag](&local, &ca, &cb);
      a->Vdelete();
      b->Vdelete();
      local.popLocalCctx();
      child_check(!zlk_errorflag(), 4);
      bool agree;
      if (exact) {
        t_idcommon *u = zlk_idcoef_createid(byroot), *v = zlk_idcoef_createid(own);
        agree = same_value(u, v);
        u->Vdelete();
        v->Vdelete();
      } else {
        modenum_convert(NUMDBL, &byroot);
        modenum_convert(NUMDBL, &own);
        const complexe u = coef2zdbl(byroot), v = coef2zdbl(own);
        agree = near(zc(u.re, u.im), zc(v.re, v.im), 1e-9);
        annulcoef(&byroot);
        annulcoef(&own);
      }
      if (!agree) child_fail(5, std::string(mode) + " " + setup);
    }
  }
  exit(0);
}

// Homogeneous blocks change no resultant: random small operands in y and z or
// in x, y and z over the integers and the rationals, their resultants in
// every variable with and without a prime, on 1 and 4 workers, first with no
// block declared, then with x and y homogeneous (the operands built again,
// recursive) and, in z, with both operands in blocks; each equal to the
// first, by the same method. The blocks' bound on degrees is below the
// general method's products.
void blocks_as_recursive(const char* home) {
  child_start_kernel(home, true);
  child_run("_modenum = NUMRATMP$", 2);
  std::mt19937 rng(23);
  // in y and z alone (the bivariate route) or in x, y and z
  auto poly = [&](bool rational, bool two) {
    std::string p;
    for (int t = 0; t < 4; ++t) {
      const int c = (int)(rng() % 9) - 4;
      if (!c) continue;
      p += " + (" + std::to_string(c) + (rational && rng() % 2 ? "/3" : "") + ")*x^" +
           std::to_string(two ? 0 : rng() % 3) + "*y^" + std::to_string(rng() % 2) + "*z^" + std::to_string(rng() % 4);
    }
    return (two ? "(y + z + 1)^" : "(x + y + z + 1)^") + std::to_string(1 + rng() % 2) + p;
  };
  struct t_case {
    std::string a, b, x;
    bool rational;
  };
  std::vector<t_case> cases;
  for (int i = 0; i < 20; ++i) {
    const bool rational = i % 4 == 3, two = i % 5 == 4;
    cases.push_back({poly(rational, two), poly(rational, two), std::string(1, "zyx"[two ? i % 2 : i % 3]), rational});
  }
  const char* primes[] = {"", ", 10007"};
  const char* workers[] = {"_cpu = 1$", "_cpu = 4$"};
  auto name = [](size_t i, int p) { return "W" + std::to_string(i) + "_" + std::to_string(p); };
  // The method a run took, after each of two resultants of other variables
  // that take the bivariate and the rational ones: the same pair twice when
  // the run took a method, the sentinels' own when the general path ran.
  auto route = [](const std::string& run, int code) {
    std::pair<int, int> m;
    for (int* at : {&m.first, &m.second}) {
      child_run(at == &m.first ? "S = resultant(u^2 + v, u - v^2, u)$" : "S = resultant(u^2 + v/2, u - v^2, u)$",
                code);
      zlk_seterrorflag(0);
      zelk(run.c_str());
      *at = resultant_mpz_laststats().method;
    }
    return m;
  };
  std::vector<std::pair<int, int>> routes(cases.size() * 2);
  for (size_t i = 0; i < cases.size(); ++i)
    for (int p = 0; p < 2; ++p) {
      if (p && cases[i].rational) continue;  // a prime takes integers only
      const std::string run = name(i, p) + " = resultant(" + cases[i].a + ", " + cases[i].b + ", " + cases[i].x +
                              primes[p] + ")$";
      routes[2 * i + p] = route(run, 3);
      child_check(!zlk_errorflag(), 3);
    }
  child_run("inithomogene(2, 6)$ varhomogene(x, y)$", 4);
  for (const bool inblocks : {false, true})
    for (const char* w : workers) {
      child_run(w, 5);
      for (size_t i = 0; i < cases.size(); ++i) {
        const t_case& c = cases[i];
        // a dependence on x inside the blocks is refused (233)
        if (inblocks && c.x != "z") continue;
        std::string set = "A = " + c.a + "$ B = " + c.b + "$";
        // blocks are values of the dense mode
        if (inblocks) set = "_mode = POLP$ " + set + " homogene(A)$ homogene(B)$";
        child_run(set.c_str(), 6);
        for (int p = 0; p < 2; ++p) {
          if (p && c.rational) continue;
          const std::string run = "R = resultant(A, B, " + c.x + primes[p] + ")$";
          const std::string what = std::string(w) + (inblocks ? " blocks " : " declared ") + run + " " + set;
          // the variables' order differs once x and y are homogeneous: the
          // difference is compared
          const std::string diff = run + " D = R - " + name(i, p) + "$";
          const std::pair<int, int> m = route(diff, 7);
          const t_idcommon* d = named("D");
          if (zlk_errorflag() || !d || (d->getFlag() != IDF_CONSTANTE && d->getFlag() != IDF_SERIE) ||
              !zlk_iszero(static_cast<const t_idcoef*>(d)->getcoef()))
            child_fail(7, what);
          // the recursive form's method, not the general path
          if (m != routes[2 * i + p]) child_fail(8, "route " + what);
        }
      }
    }
  exit(0);
}

}  // namespace

TEST(ResultantSerieDeathTest, LinearOperandByOneEvaluation) { expect_child_passes(linear); }
TEST(ResultantSerieDeathTest, RoutesByShape) { expect_child_passes(routes); }
TEST(ResultantSerieDeathTest, UnivariateResiduesTakeTheGeneralPath) { expect_child_passes(residues); }
TEST(ResultantSerieDeathTest, BlocksGiveTheRecursiveFormsValue) { expect_child_passes(blocks_as_recursive); }
