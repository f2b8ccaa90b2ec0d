// Resultants of integer and rational series by primes: which method the
// shape of the operands picks, the prefix tree of a worked example, unlucky
// primes (replaced from the table, or cancelling the one given prime), the
// proven bound, the sequential and the parallel evaluation, and the values
// against the general path of Bezout matrices on random operands.
#include <gtest/gtest.h>
#include <algorithm>
#include <random>
#include <string>
#include <vector>
#include "algebra/resultant/resultant_methods.h"
#include "algebra/resultant/resultant_mpz.h"
#include "algebra/resultant/resultant_serie.h"
#include "algebra/simodp/primeprod.h"
#include "coef/coefutil.h"
#include "numeric/arrays/arrays.h"
#include "runtime/objects/objects.h"
#include "numeric/vectors/vectors.h"
#include "parallel/velta.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"

namespace {

// What the methods answered in the last resultant: one letter per method
// that ran ("b", "m", "q", "e"), upper case when it gave the result.
std::string s_ran;
bool (*s_real[3])(t_cctx&, t_serie*, t_serie*, t_variable*, bool&, coef&);
coef (*s_realmodp)(t_cctx*, t_serie*, t_serie*, t_variable*, long long, bool&);
bool s_decline = false;  // every method declines: the last route alone

template <int K>
bool recorded(t_cctx& c, t_serie* a, t_serie* b, t_variable* x, bool& r, coef& res) {
  if (s_decline) return false;
  const bool done = s_real[K](c, a, b, x, r, res);
  s_ran += done ? "BMQ"[K] : "bmq"[K];
  return done;
}
coef recorded_modp(t_cctx* c, t_serie* a, t_serie* b, t_variable* x, long long p, bool& done) {
  if (s_decline) return coef_zero();
  coef r = s_realmodp(c, a, b, x, p, done);
  s_ran += done ? "E" : "e";
  return r;
}

void install() {
  t_resultant_serie_methods& m = resultant_serie_methods();
  s_real[0] = m.bivariate_mpz;
  s_real[1] = m.multivariate_mpz;
  s_real[2] = m.multivariate_mpq;
  s_realmodp = m.modp_euclid;
  m.bivariate_mpz = recorded<0>;
  m.multivariate_mpz = recorded<1>;
  m.multivariate_mpq = recorded<2>;
  m.modp_euclid = recorded_modp;
}

// What the statement prints, and the methods it ran.
std::string printed(const std::string& text, std::string& ran) {
  s_ran.clear();
  const std::string got = child_printed(text);
  ran = s_ran;
  return got;
}

void methods_by_shape(const char* home) {
  child_start_kernel(home, true);
  install();
  child_run("_modenum = NUMRATMP$", 3);
  struct Case {
    const char* check;  // prints 0
    const char* ran;
  };
  const Case cases[] = {
      {"resultant(x^3+y*x+1, x^2-y^2*x+3, x) - (y^6+3*y^5+y^3-6*y^2-18*y+28);", "B"},
      // y first in the variable order: the method eliminates x all the same
      {"resultant(y^2*x+x^3, y*x-1, y) - (x^5 + x);", "B"},
      // degree sum 6 in three variables: GP's polresultant
      {"resultant(x^3+y*z*x+1, x^3+y+z, x) - (z^3*y^4 + (z^4+1)*y^3 + (3*z-3)*y^2 + (3*z^2-6*z+3)*y + z^3-3*z^2+3*z-1);",
       "bM"},
      // degree sum 5: the general path after the rational method declines
      // (GP's polresultant)
      {"resultant(x^3+y*z*x+1, x^2+y+z, x) - ((z^2-2*z+1)*y^3 + (z^3-4*z^2+3*z)*y^2 + (-2*z^3+3*z^2)*y + z^3+1);", "bmq"},
      // four variables: the general path
      {"resultant(x^2+y*z+w, x+y-z*w, x) - ((y-z*w)^2+y*z+w);", "bmq"},
      // rational numbers: scaled, each resultant of the scaled operands by
      // the bivariate method
      {"resultant(x^2/2+y, x/3-y, x) - (y^2/2+y/9);", "bmQ"},
      // operands in different second variables
      {"resultant(x^2+y, x-z, x) - (z^2+y);", "bmq"},
      // a zero resultant and a constant one
      {"resultant(x^2-y^2, x-y, x);", "B"},
      {"resultant(x^2+y*x, x+y+1, x) - (y+1);", "B"},
      // the bound counts every term of a coefficient: 4 primes would not do
      {"resultant(x-(1+y)^41, x^3+y, x) - ((1+y)^123 + y);", "B"},
      {"resultant(x-(1+y+z)^16, x^5+y+z, x) - ((1+y+z)^80 + y + z);", "bM"},
  };
  for (const Case& c : cases) {
    std::string ran;
    const std::string got = printed(c.check, ran);
    CHILD_EXPECT(got == "0", (std::string(c.check) + " printed " + got).c_str());
    // the rational method's own resultants run inside it
    const bool same = ran == c.ran || (ran.back() == 'Q' && ran.find('B') != std::string::npos &&
                                       ran.substr(0, 2) + "Q" == c.ran);
    CHILD_EXPECT(same, (std::string(c.check) + " ran " + ran).c_str());
  }
  // a bound past the whole prime table: the general path gives the value
  const std::string huge = "resultant(2^400000*x^3+y*z*x+1, x^3+y+z, x)";
  std::string ran;
  printed("h = " + huge + "$", ran);
  CHILD_EXPECT(ran == "bmq", ("a bound past the table ran " + ran).c_str());
  s_decline = true;
  CHILD_EXPECT(child_printed("h - " + huge + ";") == "0", "the general path's value");
  s_decline = false;
  printed("h = resultant(2^400000*x^2+y*x+1, x+y, x)$", ran);
  CHILD_EXPECT(ran == "bmq", ("two variables, a bound past the table ran " + ran).c_str());
  CHILD_EXPECT(child_printed("h - ((2^400000-1)*y^2+1);") == "0", "two variables: the general path's value");
  // the bound of the trivariate example asks for more than 4 primes
  printed("resultant(x-(1+y+z)^16, x^5+y+z, x)$", ran);
  CHILD_EXPECT(resultant_mpz_laststats().chosen > 4, "primes of the mended bound");
  CHILD_EXPECT(resultant_mpz_laststats().method == 2, "the trivariate method");
  exit(0);
}
TEST(ResultantMpzDeathTest, MethodsByShape) { expect_child_passes(methods_by_shape); }

// A coefficient array and an exponent array of the given terms.
void arrays(const std::vector<std::vector<int>>& terms, const std::vector<int>& coefs, t_idcommon*& c,
            t_idcommon*& e) {
  const int t = (int)coefs.size(), n = (int)terms[0].size();
  t_tableau* a = creeinit_tab(t);
  for (int i = 0; i < t; ++i) {
    mpz_t z;
    mpz_init_set_si(z, coefs[(size_t)i]);
    init_elt_tab_coef(a, copy2coef(z), a->getelt(i));
    mpz_clear(z);
  }
  t_tableau* b = creeinit_tab(n);
  for (int j = 0; j < n; ++j) {
    t_vecnumdbl* v = cree_tabnum_reel(nullptr, (uint32_t)t, nullptr);
    for (int i = 0; i < t; ++i) v->get((uint32_t)i) = terms[(size_t)i][(size_t)j];
    init_elt_tab_idc(b, v, j);
  }
  c = a;
  e = b;
}

void worked_tree(const char* home) {
  child_start_kernel(home, true);
  child_run("_modenum = NUMRATMP$", 3);
  // x^2 y + 2 x^2 y z^3 + 3 x^2 y^2 z + 4 x + 5 x z^2, in (x, y, z)
  t_idcommon *c = nullptr, *e = nullptr;
  arrays({{2, 1, 0}, {2, 1, 3}, {2, 2, 1}, {1, 0, 0}, {1, 0, 2}}, {1, 2, 3, 4, 5}, c, e);
  t_multipolympz f;
  f.n = 3;
  convert_multivariate_to_multipolympz(c, e, f.c, f.exp, f.par, f.size, f.t);
  CHILD_EXPECT(!c && !e, "the arrays are taken");
  typedef std::vector<int> V;
  auto row = [](const int* p, int n) { return V(p, p + n); };
  CHILD_EXPECT(f.t == 5 && row(f.size, 4) == V({3, 3, 5, 5}), "level sizes");
  // level 1: the runs of (x, y); level 2: one node per term
  CHILD_EXPECT(row(f.exp[0], 3) == V({2, 2, 1}), "x of the level-1 nodes");
  CHILD_EXPECT(row(f.exp[1], 3) == V({1, 2, 0}), "y of the level-1 nodes");
  CHILD_EXPECT(row(f.exp[2], 5) == V({0, 3, 1, 0, 2}), "z of the terms");
  CHILD_EXPECT(row(f.exp[3], 5) == V({2, 2, 2, 1, 1}), "x of the terms");
  CHILD_EXPECT(row(f.exp[4], 3) == V({2, 2, 1}), "x of level 1");
  CHILD_EXPECT(row(f.exp[5], 5) == V({2, 2, 2, 1, 1}), "x of level 2");
  CHILD_EXPECT(row(f.par[0], 3) == V({0, 1, 2}) && row(f.par[1], 3) == V({0, 1, 2}), "levels 0 and 1");
  CHILD_EXPECT(row(f.par[2], 5) == V({0, 0, 1, 2, 2}), "parents of the terms");
  for (int i = 0; i < 5; ++i) CHILD_EXPECT(mpz_cmp_si(f.c + i, i + 1) == 0, "coefficients");
  // the total degree of each node in the variables down to its level
  multipolympz_totaldegrees(f.exp, f.par, f.size, f.n, f.td);
  CHILD_EXPECT(f.td.size() == 3 && f.td[1] == V({3, 4, 1}) && f.td[2] == V({3, 6, 5, 1, 3}), "total degrees");
  // the bivariate form of the same arrays keeps the first two exponents
  arrays({{2, 1, 0}, {1, 0, 2}}, {-7, 9}, c, e);
  __mpz_struct* z = nullptr;
  int *ex = nullptr, *ey = nullptr, t = 0;
  convert_bivariate_to_bipolympz(c, e, z, ex, ey, t);
  CHILD_EXPECT(t == 2 && ex[0] == 2 && ex[1] == 1 && ey[0] == 1 && ey[1] == 0, "bivariate exponents");
  CHILD_EXPECT(mpz_cmp_si(z, -7) == 0 && mpz_cmp_si(z + 1, 9) == 0, "bivariate coefficients");
  resultant_mpz_free(z, t);
  delete[] ex;
  delete[] ey;
  exit(0);
}
TEST(ResultantMpzDeathTest, PrefixTreeOfAWorkedExample) { expect_child_passes(worked_tree); }

void unlucky(const char* home) {
  child_start_kernel(home, true);
  install();
  child_run("_modenum = NUMRATMP$", 3);
  unsigned p0 = 0;
  simodp::simodp_getprimes_ith(p0, 0);
  const std::string P = std::to_string(p0);
  // p0 divides the leading coefficient of a: the first prime is unlucky and
  // gives way to the first table prime the bound did not take
  const std::string a = "(" + P + "*x^3 + y*z*x + 1)", b = "(x^3 + y + z)";
  child_run(("r = resultant(" + a + ", " + b + ", x)$").c_str(), 4);
  const t_resultant_mpz_stats st = resultant_mpz_laststats();
  CHILD_EXPECT(st.method == 2 && st.chosen >= 1 && (int)st.primes.size() == st.chosen, "the trivariate method");
  unsigned next = 0;
  simodp::simodp_getprimes_ith(next, st.chosen);
  CHILD_EXPECT(st.primes[0] == next, "the replacement prime");
  for (size_t i = 1; i < st.primes.size(); ++i) {
    unsigned q = 0;
    simodp::simodp_getprimes_ith(q, (int)i);
    CHILD_EXPECT(st.primes[i] == q, "the other primes stay");
  }
  s_decline = true;
  CHILD_EXPECT(child_printed("r - resultant(" + a + ", " + b + ", x);") == "0", "against the general path");
  s_decline = false;
  // the given prime divides the leading coefficient: the evaluation variant
  // cancels and the Sylvester route gives the residues of the reduced pair
  const std::string p = "1000003";
  const std::string c = "(" + p + "*x^5 + y*z*x^2 + 3*x + z)", d = "(x^4 + y - z^2*x)";
  std::string ran;
  s_ran.clear();
  child_run(("m = resultant(" + c + ", " + d + ", x, " + p + ")$").c_str(), 5);
  CHILD_EXPECT(s_ran == "e", ("the variant cancels: " + s_ran).c_str());
  const std::string reduced = "(y*z*x^2 + 3*x + z)";
  CHILD_EXPECT(child_printed("m - resultant(" + reduced + ", " + d + ", x, " + p + ");") == "0", "the Sylvester route");
  // a lucky given prime: the variant gives the residues
  s_ran.clear();
  child_run(("m = resultant(" + reduced + "+x^6, " + d + ", x, " + p + ")$").c_str(), 6);
  CHILD_EXPECT(s_ran == "E", ("the variant: " + s_ran).c_str());
  exit(0);
}
TEST(ResultantMpzDeathTest, UnluckyPrimes) { expect_child_passes(unlucky); }

void workers(const char* home) {
  child_start_kernel(home, true);
  install();
  child_run("_modenum = NUMRATMP$", 3);
  const std::string r = "resultant(x^4+3*y^2*z*x^2-7*z^3*x+y^3+2, 2*x^3+y*z^2*x+5*y-z, x)";
  child_run("_cpu = 1$", 4);
  VELTA_resetpostedtasks();
  child_run(("r1 = " + r + "$").c_str(), 5);
  t_resultant_mpz_stats st = resultant_mpz_laststats();
  CHILD_EXPECT(st.method == 2, "the trivariate method");
  CHILD_EXPECT(VELTA_postedtasks() == 0, "one worker: nothing posted");
  CHILD_EXPECT(st.copies == 0 && st.parallel_levels == 0, "one worker: no copy, no parallel level");
  child_run(child_workers_setting(4).c_str(), 6);
  child_run(("r4 = " + r + "$").c_str(), 7);
  st = resultant_mpz_laststats();
  CHILD_EXPECT(st.method == 2 && st.parallel_levels >= 1, "four workers: the points of a top level in parallel");
  CHILD_EXPECT(child_printed("r4 - r1;") == "0", "the same resultant");
  exit(0);
}
TEST(ResultantMpzDeathTest, OneWorkerAndSeveral) { expect_parallel_child_passes(workers); }

// A random polynomial in x, y, z (and w when four) of degree up to d in x.
std::string random_poly(std::mt19937& g, int d, bool four, int digits) {
  std::uniform_int_distribution<int> c(-9, 9), e(0, 2);
  std::string s = "x^" + std::to_string(d);
  for (int t = 0; t < 6; ++t) {
    s += "+(" + std::to_string(c(g)) + "*10^" + std::to_string(digits) + "+" + std::to_string(c(g)) + ")";
    s += "*x^" + std::to_string(std::uniform_int_distribution<int>(0, d)(g)) + "*y^" + std::to_string(e(g)) +
         "*z^" + std::to_string(e(g));
    if (four) s += "*w^" + std::to_string(e(g));
  }
  return s;
}

void against_general(const char* home) {
  child_start_kernel(home, true);
  install();
  child_run("_modenum = NUMRATMP$", 3);
  // dense in the total degree: Bezout's bound on the degree of the
  // resultant in each variable is below the one of the degrees in x and in
  // that variable, and fixes the points
  const char* dense[][3] = {
      {"(1+x+2*y-z)^4 + 3*x^2*y - 5*z^3*x + 7", "(2-x+y-3*z)^3 + x*y*z", ""},
      {"(1+x+y+z+w)^5 - 3*x*w^2", "(1-x+2*y-z+w)^4 + y*z*w", ", 1000003"},
      {"(3+x-y+z)^6 + y^5", "(1+2*x+y*z)^3 - z", ""},
  };
  for (const auto& d : dense) {
    const std::string res = std::string("resultant(") + d[0] + ", " + d[1] + ", x" + d[2] + ")";
    s_ran.clear();
    child_run(("r = " + res + "$").c_str(), 7);
    CHILD_EXPECT(s_ran == (d[2][0] ? "E" : "bM"), (res + " ran " + s_ran).c_str());
    s_decline = true;
    const std::string got = child_printed("r - " + res + ";");
    s_decline = false;
    CHILD_EXPECT(got == "0", (res + " differs: " + got).c_str());
  }
  std::mt19937 g(11317);
  for (int k = 0; k < 8; ++k) {
    const int da = 2 + k % 3, db = 4 + k % 2;
    const std::string a = random_poly(g, da, false, k % 2 ? 15 : 1), b = random_poly(g, db, false, 2);
    const std::string res = "resultant(" + a + ", " + b + ", x)";
    for (const std::string& cpu : {std::string("_cpu = 1$"), child_workers_setting(4)}) {
      child_run(cpu.c_str(), 4);
      s_ran.clear();
      child_run(("r = " + res + "$").c_str(), 5);
      CHILD_EXPECT(s_ran == "bM", (res + " ran " + s_ran).c_str());
      s_decline = true;
      const std::string got = child_printed("r - " + res + ";");
      s_decline = false;
      CHILD_EXPECT(got == "0", (res + " " + cpu + " differs: " + got).c_str());
    }
    // modulo a prime, in three and in four variables
    const std::string c = random_poly(g, 5, true, 3), d = random_poly(g, 4, true, 1);
    for (const char* p : {"1000003", "1073741789"}) {
      const std::string m = "resultant(" + c + ", " + d + ", x, " + p + ")";
      s_ran.clear();
      child_run(("m = " + m + "$").c_str(), 6);
      CHILD_EXPECT(s_ran == "E", (m + " ran " + s_ran).c_str());
      s_decline = true;
      const std::string got = child_printed("m - " + m + ";");
      s_decline = false;
      CHILD_EXPECT(got == "0", (m + " differs: " + got).c_str());
    }
  }
  exit(0);
}
TEST(ResultantMpzDeathTest, SameAsTheGeneralPathOnRandomOperands) { expect_child_passes(against_general); }

// A random polynomial of degree d > 0 in x over x and the variables of vars,
// each of which it holds: a variable's own term is of degree d in x, which no
// other term has, so that no sum of the random terms cancels it.
std::string random_over(std::mt19937& g, int d, const std::string& vars) {
  std::uniform_int_distribution<int> c(-9, 9), e(0, 2);
  std::string s = "(" + std::to_string(1 + e(g)) + ")*x^" + std::to_string(d);
  for (char v : vars) s += std::string("+") + v + "*x^" + std::to_string(d);
  for (int t = 0; t < 4; ++t) {
    s += "+(" + std::to_string(c(g)) + ")*x^" + std::to_string(std::uniform_int_distribution<int>(0, d - 1)(g));
    for (char v : vars) s += std::string("*") + v + "^" + std::to_string(e(g));
  }
  return s;
}

// Operands over different variables (one set inside the other, sets apart,
// sets that overlap), degrees in x close and far apart, in both exact
// numeric modes, by the primes and with one prime given: the methods take
// them over the union of the variables, and give the general path's value.
void other_variables(const char* home, unsigned seed) {
  child_start_kernel(home, true);
  install();
  std::mt19937 g(seed);
  const std::string at = " (seed " + std::to_string(seed) + ")";
  struct Case {
    const char *a, *b;  // the variables of each besides x
    int da, db;
  };
  // degrees 1 and 8 or more, 2 and 16: far apart (the general path's
  // determinants grow fast with them)
  const Case cases[] = {
      {"yz", "yz", 3, 4}, {"yz", "y", 3, 4}, {"y", "yz", 4, 3}, {"yz", "", 3, 4}, {"y", "z", 3, 4},
      {"yz", "zw", 2, 4}, {"yz", "y", 1, 8}, {"y", "yz", 8, 1}, {"z", "y", 1, 9}, {"yz", "", 2, 16},
      {"y", "zw", 1, 8},  {"", "y", 3, 5},
  };
  for (const char* mode : {"NUMRATMP", "NUMRAT"}) {
    child_run((std::string("_cpu = 1$ _modenum = ") + mode + "$").c_str(), 3);
    for (const Case& k : cases) {
      const std::string a = random_over(g, k.da, k.a), b = random_over(g, k.db, k.b);
      std::string u = std::string(k.a) + k.b;
      std::sort(u.begin(), u.end());
      const size_t vars = 1 + (size_t)(std::unique(u.begin(), u.end()) - u.begin());
      const bool lopsided = std::min(k.da, k.db) <= 3 && std::max(k.da, k.db) >= 8 * std::min(k.da, k.db);
      // the rational method scales the operands and runs the others inside
      for (const char* scale : {"", "/2"}) {
        const std::string res = "resultant(" + a + ", (" + b + ")" + scale + ", x)";
        s_ran.clear();
        child_run(("r = " + res + "$").c_str(), 4);
        const char want = vars == 2 ? 'B' : vars == 3 || lopsided ? 'M' : 0;
        if (want)
          CHILD_EXPECT(s_ran.find(want) != std::string::npos, (std::string(mode) + " " + res + " ran " + s_ran + at).c_str());
        // the same value on 4 workers
        child_run((child_workers_setting(4) + " r4 = " + res + "$ _cpu = 1$").c_str(), 6);
        const std::string by4 = child_printed("r4 - r;");
        CHILD_EXPECT(by4 == "0", (std::string(mode) + " " + res + " on 4 workers differs: " + by4 + at).c_str());
        s_decline = true;
        const std::string got = child_printed("r - " + res + ";");
        s_decline = false;
        CHILD_EXPECT(got == "0", (std::string(mode) + " " + res + " differs: " + got + at).c_str());
      }
      if (std::string(mode) != "NUMRATMP" || vars < 3 || k.da + k.db <= 8) continue;
      const std::string m = "resultant(" + a + ", " + b + ", x, 1000003)";
      s_ran.clear();
      child_run(("m = " + m + "$").c_str(), 5);
      CHILD_EXPECT(s_ran == "E", (m + " ran " + s_ran + at).c_str());
      s_decline = true;
      const std::string got = child_printed("m - " + m + ";");
      s_decline = false;
      CHILD_EXPECT(got == "0", (m + " differs: " + got + at).c_str());
    }
  }
  exit(0);
}
TEST(ResultantMpzDeathTest, OperandsOverOtherVariablesFixedSeed) {
  expect_child_passes([](const char* home) { other_variables(home, 24017); });
}
TEST(ResultantMpzDeathTest, OperandsOverOtherVariablesFreshSeed) {
  const unsigned seed = std::random_device{}();
  expect_child_passes([seed](const char* home) { other_variables(home, seed); });
}

}  // namespace
