// Determinants of arrays of integers by images modulo primes: random matrices
// of orders 1 to 60 with entries up to 10^12 (and some beyond a machine word)
// give the value of LU on rationals and of GP's matdet; matrices that meet
// Hadamard's bound exactly, singular ones and zero lines; each route on its
// own (elimination, primes, FLINT) against the recipe; the command, which
// reads the array's integers where they live, against the recipe on copies;
// an order where FLINT takes threads of its own, on several workers and on
// one; a bound beyond the prime table; the refusal of a non-square array.
// Run in a child: start-up is once per process.
#include <gtest/gtest.h>
#include <gmpxx.h>
#include <random>
#include <string>
#include <vector>
#include "algebra/det/detmodular.h"
#include "algebra/simodp/gp_testing.h"
#include "coef/coefutil.h"
#include "coef/coefvalue.h"
#include "numbers/mp/mp.h"
#include "numeric/matrices/matrices.h"
#include "numeric/arrays/arrays.h"
#include "runtime/capture.h"
#include "runtime/objects/objects.h"
#include "runtime/standin.h"
#include "runtime/errors/errors.h"
#include "series/values/values.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"

namespace {

typedef std::vector<std::vector<mpz_class>> t_ints;

t_cctx* ctx() { return t_cctx::getLocalCctx(); }

t_tableau* array_of(const t_ints& a) {
  const int32_t r = (int32_t)a.size(), c = (int32_t)a[0].size();
  t_tableau* t = creeinit_tab2D(1, r, 1, c);
  for (int32_t i = 0; i < r; ++i)
    for (int32_t j = 0; j < c; ++j) init_elt_tab_idc(t, new t_constante(nullptr, copy2coef(a[i][j].get_mpz_t())), i * c + j);
  return t;
}

std::string text(const coef& c) {
  if (zlk_iszero(c)) return "0";
  if (coef_col(c) != BH_INTMP) return "not an integer";
  return mpz_class(intmpof(c)).get_str();
}

bool declines(t_cctx*, const __mpz_struct* const*, int, coef* det) {
  *det = coef_zero();
  return false;
}

// The determinant command's value, and the value of LU on rationals with the
// integer recipe set aside.
std::string det_command(const t_ints& a) {
  t_tableau* m = array_of(a);
  coef d = matrix_det(ctx(), m, 1, nullptr);
  const std::string s = zlk_errorflag() ? "error" : text(d);
  annulcoef(&d);
  return s;
}
std::string det_lu(const t_ints& a) {
  t_matrix_detrecipes& r = matrix_detrecipes();
  const auto saved = r.integer;
  r.integer = declines;
  const std::string s = det_command(a);
  r.integer = saved;
  return s;
}
// The recipe itself on the entries row after row (null for a zero): it must
// not decline.
std::string det_recipe(const t_ints& a) {
  const int n = (int)a.size();
  std::vector<const __mpz_struct*> entries;
  for (const auto& row : a)
    for (const mpz_class& x : row) entries.push_back(sgn(x) ? x.get_mpz_t() : nullptr);
  coef d = coef_zero();
  const bool ran = matrix_detinteger_modular(ctx(), entries.data(), n, &d);
  const std::string s = ran ? text(d) : "declined";
  annulcoef(&d);
  return s;
}

std::string gp_matrix(const t_ints& a) {
  std::string s = "Mat([";
  for (size_t i = 0; i < a.size(); ++i) {
    for (size_t j = 0; j < a[i].size(); ++j) s += (j ? "," : "") + a[i][j].get_str();
    s += i + 1 < a.size() ? ";" : "";
  }
  return s + "])";
}

// Sylvester's Hadamard matrix of order 2^k: |det| = n^(n/2), Hadamard's
// bound itself.
t_ints hadamard(int k) {
  t_ints h = {{1}};
  for (int s = 0; s < k; ++s) {
    const size_t n = h.size();
    t_ints g(2 * n, std::vector<mpz_class>(2 * n));
    for (size_t i = 0; i < n; ++i)
      for (size_t j = 0; j < n; ++j) {
        g[i][j] = g[i][j + n] = g[i + n][j] = h[i][j];
        g[i + n][j + n] = -h[i][j];
      }
    h = g;
  }
  return h;
}

void expect(const std::string& got, const std::string& want, const std::string& what) {
  if (got != want) child_fail(1, what + ": " + got + " instead of " + want);
}

void integers(const char* home) {
  child_start_kernel(home, true);
  child_run("_modenum=NUMRATMP$", 2);
  std::mt19937_64 rng(2027);
  auto uniform = [&](const mpz_class& bound) {
    // in [-bound, bound]
    mpz_class x = mpz_class((unsigned long)(rng() >> 1)) * mpz_class((unsigned long)(rng() >> 1));
    x = x % (2 * bound + 1) - bound;
    return x;
  };
  std::vector<t_ints> cases;
  for (int k = 0; k < 100; ++k) {
    const int n = 1 + (int)(rng() % 60);
    // entries up to 10^12, a few small ones, and some sparse
    const mpz_class bound = k % 5 == 4 ? mpz_class(1000) : mpz_class("1000000000000");
    t_ints a(n, std::vector<mpz_class>(n));
    for (auto& row : a)
      for (auto& x : row) x = (k % 7 == 3 && rng() % 3) ? mpz_class(0) : uniform(bound);
    cases.push_back(a);
  }
  // entries beyond a machine word
  for (int n : {1, 5, 13}) {
    t_ints a(n, std::vector<mpz_class>(n));
    for (auto& row : a)
      for (auto& x : row) x = uniform(mpz_class(1) << 100);
    cases.push_back(a);
  }
  // singular: the last row the sum of two others; a zero row; a zero column
  for (int n : {2, 9, 40}) {
    t_ints a(n, std::vector<mpz_class>(n));
    for (auto& row : a)
      for (auto& x : row) x = uniform(mpz_class("1000000000000"));
    for (int j = 0; j < n; ++j) a[n - 1][j] = a[0][j] - 3 * a[n > 2 ? 1 : 0][j];
    cases.push_back(a);
  }
  {
    t_ints a(7, std::vector<mpz_class>(7, mpz_class(5)));
    for (auto& x : a[3]) x = 0;
    cases.push_back(a);
    t_ints b(7, std::vector<mpz_class>(7, mpz_class(-2)));
    for (auto& row : b) row[6] = 0;
    cases.push_back(b);
  }
  // extremes of the bound: Hadamard matrices and their multiples
  for (int k : {1, 3, 5}) cases.push_back(hadamard(k));
  {
    t_ints h = hadamard(4);
    for (auto& row : h)
      for (auto& x : row) x *= mpz_class("999999999999");
    cases.push_back(h);
  }

  std::vector<std::string> gp;
  bool havegp = gp_available();
  if (havegp) {
    std::string script;
    for (const auto& a : cases) script += "print(matdet(" + gp_matrix(a) + "));\n";
    bool ok = false;
    gp = gp_run(script, ok);
    if (!ok || gp.size() != cases.size()) child_fail(3, "gp did not print one determinant per matrix");
  } else {
    fprintf(stderr, "gp (PARI/GP) is not installed: the determinants are not checked against matdet\n");
  }
  std::vector<std::string> dets;
  for (size_t k = 0; k < cases.size(); ++k) {
    const t_ints& a = cases[k];
    const std::string what = "matrix " + std::to_string(k) + " of order " + std::to_string(a.size());
    // the recipe must not decline: the command would then give LU's value
    const std::string d = det_recipe(a);
    dets.push_back(d);
    // the command reads the elements in place, the recipe is handed copies
    expect(det_command(a), d, what + ", the command against the recipe");
    // LU on rationals takes seconds at the larger orders: where gp judges every
    // value, it judges the matrices the command runs on
    if (!havegp || k % 5 == 0) expect(det_lu(a), d, what + ", LU on rationals against the recipe");
    if (havegp) expect(d, gp[k], what + ", against gp");
  }
  // every route on its own gives the recipe's value: elimination on the
  // integers and the primes (on a share of the large orders, which take
  // seconds under the sanitizers), and FLINT when built in
  for (size_t k = 0; k < cases.size(); ++k) {
    const t_ints& a = cases[k];
    const int n = (int)a.size();
    std::vector<const __mpz_struct*> v;
    for (const auto& row : a)
      for (const auto& x : row) v.push_back(sgn(x) ? x.get_mpz_t() : nullptr);
    const t_intmatrixview view{v.data(), n};
    const struct {
      t_detinteger_route route;
      const char* name;
      bool runs;
    } routes[] = {{t_detinteger_route::bareiss, "elimination", n <= 12 || k % 10 == 0},
                  {t_detinteger_route::primes, "primes", n <= 30 || k % 2 == 0},
                  {t_detinteger_route::flint, "FLINT", detmodular_integer_flint_built()}};
    for (const auto& r : routes) {
      mpz_class d;
      const bool ran = detmodular_integer_by(ctx(), view, r.route, d.get_mpz_t());
      const std::string what = "matrix " + std::to_string(k) + " of order " + std::to_string(n) + " by " + r.name;
      if (r.route == t_detinteger_route::flint && !r.runs) {
        if (ran) child_fail(9, what + " ran without FLINT");
        continue;
      }
      if (!r.runs) continue;
      if (!ran) child_fail(10, what + " declined");
      expect(d.get_str(), dets[k], what);
    }
    if (!detmodular_integer_flint_built() && detmodular_integer_route(view) == t_detinteger_route::flint)
      child_fail(11, "matrix " + std::to_string(k) + " sent to FLINT without FLINT");
  }
  // the singular ones are 0; a Hadamard matrix of order 32 has |det| = 32^16
  for (size_t k = 103; k < 108; ++k) expect(det_command(cases[k]), "0", "singular " + std::to_string(k));
  {
    const std::string d = det_command(hadamard(5));
    const mpz_class want = mpz_class(1) << 80;
    if (d != want.get_str() && d != mpz_class(-want).get_str()) child_fail(4, "Hadamard 32: " + d);
  }
  // a zero line needs no prime: the bound is 0
  {
    t_ints a = cases[106];
    std::vector<const __mpz_struct*> v;
    for (auto& row : a)
      for (auto& x : row) v.push_back(sgn(x) ? x.get_mpz_t() : nullptr);
    mpz_class B;
    detmodular_integer_bound(t_intmatrixview{v.data(), 7}, B.get_mpz_t());
    if (B != 0) child_fail(5, "a zero column gives the bound " + B.get_str());
  }
  // an order whose determinant FLINT takes on threads of its own when the
  // session has several workers: the value of the primes, on four workers
  // and on one
  {
    const int n = 200;
    t_ints a(n, std::vector<mpz_class>(n));
    for (auto& row : a)
      for (auto& x : row) x = uniform(mpz_class(1000));
    std::vector<const __mpz_struct*> v;
    for (const auto& row : a)
      for (const auto& x : row) v.push_back(sgn(x) ? x.get_mpz_t() : nullptr);
    mpz_class byprimes;
    if (!detmodular_integer_by(ctx(), t_intmatrixview{v.data(), n}, t_detinteger_route::primes,
                               byprimes.get_mpz_t()))
      child_fail(13, "the primes declined an order of 200");
    child_run(child_workers_setting(4).c_str(), 14);
    expect(det_command(a), byprimes.get_str(), "order 200 on four workers");
    child_run("_cpu=1$", 15);
    expect(det_command(a), byprimes.get_str(), "order 200 on one worker");
  }
  // the same values with one worker
  child_run("_cpu=1$", 6);
  for (size_t k = 0; k < cases.size(); k += 9)
    expect(det_command(cases[k]), dets[k], "matrix " + std::to_string(k) + " with one worker");
  // a bound beyond the prime table: the primes decline, the recipe still
  // gives the value (by elimination on the integers), and so does LU
  {
    const mpz_class a = mpz_class(1) << 150001, b = a + 1, c = a - 3, d = a + 7;
    const t_ints m = {{a, b}, {c, d}};
    const std::vector<const __mpz_struct*> v = {a.get_mpz_t(), b.get_mpz_t(), c.get_mpz_t(), d.get_mpz_t()};
    mpz_class x;
    if (detmodular_integer_by(ctx(), t_intmatrixview{v.data(), 2}, t_detinteger_route::primes, x.get_mpz_t()))
      child_fail(12, "the primes served a bound beyond their table");
    expect(det_recipe(m), mpz_class(9 * a + 3).get_str(), "a bound beyond the prime table");
    expect(det_lu(m), mpz_class(9 * a + 3).get_str(), "a bound beyond the prime table, by LU");
  }
  // a non-square array of integers keeps its error
  {
    t_tableau* wide = array_of({{1, 2, 3}, {4, 5, 6}});
    coef z = coef_zero();
    if (!raises(280, [&] { z = matrix_det(ctx(), wide, 1, nullptr); })) child_fail(7, "a 2 x 3 array gave no error 280");
    if (!zlk_iszero(z)) child_fail(8, "a 2 x 3 array gave a value");
  }
  exit(0);
}

TEST(DetModularDeathTest, IntegerArraysByPrimes) { expect_child_passes(integers); }

}  // namespace
