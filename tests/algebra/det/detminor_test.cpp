// Determinants by minors in a started kernel: every way of expanding (fixed
// formulas, first-column and two-column expansions, Griss' scheme on one
// thread and in parallel, the command's "minor") against fraction-free
// elimination on random series matrices; the line orders and transpositions of
// the scheme; which expansion an order takes and what zeros skip; and the
// refusals of orders the minor arrays cannot serve.
#include <gtest/gtest.h>
#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>
#include "algebra/det/detminor.h"
#include "coef/coefutil.h"
#include "numeric/matrices/matrices.h"
#include "numeric/matrices/matrix_testing.h"
#include "runtime/standin.h"
#include "runtime/system/system.h"
#include "series/values/values.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"

namespace {

// Statements that declare q[1:n,1:n] with random polynomials of degree 1 in x
// and y, about one entry in zero of them 0.
std::string random_series(std::mt19937& rng, int n, int zeros) {
  std::uniform_int_distribution<int> c(-4, 4), z(0, 99);
  std::string s = "dim q[1:" + std::to_string(n) + ",1:" + std::to_string(n) + "]$";
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) {
      const bool zero = z(rng) < zeros;
      s += " q[" + std::to_string(i) + "," + std::to_string(j) + "]=" +
           (zero ? std::string("0")
                 : "(" + std::to_string(c(rng)) + ")*x+(" + std::to_string(c(rng)) + ")*y+(" + std::to_string(c(rng)) +
                       ")") +
           "$";
    }
  return s;
}

// The entries of the array as coefficients, and pointers to them.
struct t_fixture {
  explicit t_fixture(const t_tableau* t) : n(t->getdim1()), A(n), m((uint64_t)n, (uint64_t)n) {
    matrix_fillcoef(ctx(), t, A, "test");
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) m(i, j) = &A[i + 1][j + 1];
  }
  // a fresh pointer matrix, since the scheme may transpose the one it gets
  t_basicmatrix<coef*>& fresh() {
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) m(i, j) = &A[i + 1][j + 1];
    return m;
  }
  int n;
  t_coefmatrix A;
  t_basicmatrix<coef*> m;
};

// Whether the coefficient d (consumed) is the script value want.
bool is_value(coef d, const t_idcommon* want) {
  t_idcommon* v = zlk_idcoef_createid(d);
  const bool same = same_value(v, want);
  v->Vdelete();
  return same;
}

void with_cpus(int cpus, auto f) {
  const int old = zlk_get_gcpu();
  zlk_set_gcpu(cpus);
  f();
  zlk_set_gcpu(old);
}

void every_way_agrees(const char* home) {
  child_start_kernel(home, true);
  child_run("_modenum = NUMRATMP$", 89);
  std::mt19937 rng(31);
  for (int round = 0; round < 14; ++round) {
    const int n = 1 + round % 7;
    child_run(random_series(rng, n, round < 7 ? 10 : 40).c_str(), 2);
    child_run("w = det(q, \"bareiss\")$", 3);
    const t_idcommon* want = named("w");
    t_fixture f(tab("q"));
    child_check(is_value(matrix_detminor_seq(ctx(), f.fresh()), want), 4);
    child_check(is_value(matrix_detminor_griss(ctx(), f.fresh(), false), want), 5);
    child_check(is_value(matrix_detminor_griss(ctx(), f.fresh(), true), want), 6);
    for (int cpus : {1, 2, 3, 8}) {
      with_cpus(cpus, [&] {
        child_check(is_value(matrix_detminor_par(ctx(), f.fresh()), want), 7);
        child_check(is_value(matrix_detminor(ctx(), f.A.rows(), n), want), 8);
      });
    }
    // the command, in parallel and on one processor
    for (int cpus : {4, 1})
      with_cpus(cpus, [&] {
        child_run("v = det(q, \"minor\")$", 9);
        child_check(same_value(named("v"), want), 10);
      });
  }
  // a zero row gives zero in every way; so does a zero column
  child_run("dim z[1:6,1:6]$ dim t[1:6,1:6]$ for r = 1 to 6 { for j = 1 to 6 { z[r,j] = (x + r)^j + y$"
            " t[r,j] = z[r,j]$ }; }; for j = 1 to 6 { z[4,j] = 0$ t[j,4] = 0$ };",
            11);
  for (const char* name : {"z", "t"}) {
    t_fixture f(tab(name));
    for (bool par : {false, true}) child_check(zlk_iszero(matrix_detminor_griss(ctx(), f.fresh(), par)), 12);
    child_check(zlk_iszero(matrix_detminor_seq(ctx(), f.fresh())), 13);
    child_check(zlk_iszero(matrix_detminor_par(ctx(), f.fresh())), 14);
  }
  // order 1: a copy of the entry, in a parallel context and on one processor
  child_run("dim o[1:1,1:1]$ o[1,1] = 3*x - y$ wo = 3*x - y$", 15);
  for (int cpus : {1, 4})
    with_cpus(cpus, [&] {
      t_fixture f(tab("o"));
      child_check(is_value(matrix_detminor(ctx(), f.A.rows(), 1), named("wo")), 16);
      child_check(!zlk_iszero(f.A[1][1]), 17);  // still the caller's
    });
  exit(0);
}

void griss_orders(const char* home) {
  child_start_kernel(home, true);
  child_run("_modenum = NUMRATMP$", 89);
  // order 2: the lines taken in the order (0, 1) give the entries stacked as
  // (1, 0), whose sign one exchange mends
  child_run("dim p[1:2,1:2]$ p[1,1]=a$ p[1,2]=b$ p[2,1]=c$ p[2,2]=d$ w2 = a*d - b*c$ n2 = b*c - a*d$", 2);
  {
    t_fixture f(tab("p"));
    const struct {
      uint32_t first, second;
      int exchanges;
      const char* raw;
    } orders[] = {{0, 1, 1, "n2"}, {1, 0, 0, "w2"}};
    for (const auto& o : orders) {
      t_detminor_griss_linesort s(2);
      s.order()[0] = o.first;
      s.order()[1] = o.second;
      child_check(s.count_permut() == o.exchanges, 3);
      child_check(is_value(s.t_detminor_griss::run(ctx(), f.fresh(), false), named(o.raw)), 4);
      child_check(is_value(s.run_ordered(ctx(), f.fresh(), false), named("w2")), 5);
    }
  }
  // every line order of a 5 x 5 matrix, on one thread and in parallel
  std::mt19937 rng(7);
  child_run(random_series(rng, 5, 15).c_str(), 6);
  child_run("w = det(q, \"bareiss\")$", 7);
  t_fixture f(tab("q"));
  std::vector<uint32_t> order(5);
  std::iota(order.begin(), order.end(), 0u);
  int k = 0;
  do {
    t_detminor_griss_linesort s(5);
    std::copy(order.begin(), order.end(), s.order().getdata());
    child_check(is_value(s.run_ordered(ctx(), f.fresh(), k++ % 2 == 1), named("w")), 8);
  } while (std::next_permutation(order.begin(), order.end()));
  // both transpositions: a heavy line makes the scheme transpose, a heavy
  // column keeps the lines
  child_run("dim h[1:5,1:5]$ dim g[1:5,1:5]$ for r = 1 to 5 { for j = 1 to 5 { h[r,j] = (x + r)^j + y$"
            " g[r,j] = h[r,j]$ }; }; for j = 1 to 5 { h[2,j] = (1 + x + y)^6 - j$ g[j,2] = (1 + x - y)^6 + j$ };"
            " wh = det(h, \"bareiss\")$ wg = det(g, \"bareiss\")$",
            9);
  const struct {
    const char* name;
    const char* want;
    bool transposed;
  } shapes[] = {{"h", "wh", true}, {"g", "wg", false}};
  for (const auto& c : shapes)
    for (bool par : {false, true}) {
      t_fixture t(tab(c.name));
      t_basicmatrix<coef*>& m = t.fresh();
      child_check(is_value(matrix_detminor_griss(ctx(), m, par), named(c.want)), 10);
      child_check((m(0, 1) == &t.A[2][1]) == c.transposed, 11);
    }
  exit(0);
}

void expansions(const char* home) {
  child_start_kernel(home, true);
  child_run("_modenum = NUMRATMP$", 89);
  t_detminor_counts& n = detminor_counts();
  child_run("dim a[1:6,1:6]$ for r = 1 to 6 { for j = 1 to 6 { a[r,j] = x^(r*j) + y*(r - j)$ }; };"
            " a[2,1] = 0$ a[3,2] = 0$ a[4,1] = 0$ a[4,2] = 0$"
            " dim b[1:5,1:5]$ for r = 1 to 5 { for j = 1 to 5 { b[r,j] = a[r,j]$ }; };",
            2);
  child_run("wa = det(a, \"bareiss\")$ wb = det(b, \"bareiss\")$", 3);
  // order 5: one first-column expansion, a 4 x 4 formula per non-zero entry of
  // that column (rows 2 and 4 are zero there)
  {
    t_fixture f(tab("b"));
    const uint64_t c1 = n.firstcolumn, c2 = n.twocolumn, f4 = n.fixed4;
    child_check(is_value(matrix_detminor_seq(ctx(), f.fresh()), named("wb")), 4);
    child_check(n.firstcolumn - c1 == 1 && n.twocolumn == c2 && n.fixed4 - f4 == 3, 5);
  }
  // order 6: the two-column expansion, a 4 x 4 formula per non-zero 2 x 2
  // minor of columns 1 and 2: row 4 is zero in both, so 10 of the 15 pairs
  {
    t_fixture f(tab("a"));
    const uint64_t live = 10;
    const uint64_t c1 = n.firstcolumn, c2 = n.twocolumn, f4 = n.fixed4;
    child_check(is_value(matrix_detminor_seq(ctx(), f.fresh()), named("wa")), 6);
    child_check(n.firstcolumn == c1 && n.twocolumn - c2 == 1 && n.fixed4 - f4 == live, 7);
  }
  // a zero first column: zero without a single minor, at both orders
  child_run("for r = 1 to 6 { a[r,1] = 0$ }; for r = 1 to 5 { b[r,1] = 0$ };", 8);
  for (const char* name : {"a", "b"}) {
    t_fixture f(tab(name));
    const uint64_t f4 = n.fixed4;
    child_check(zlk_iszero(matrix_detminor_seq(ctx(), f.fresh())) && n.fixed4 == f4, 9);
  }
  exit(0);
}

void refusals(const char* home) {
  child_start_kernel(home, true);
  child_run("_modenum = NUMRATMP$", 89);
  // order 34 overflows the binomials; order 28 needs 2.6 GB under a budget of
  // 1 GiB; both report their byte counts and give no determinant
  const struct {
    int n;
    unsigned long long budget;
    const char* bytes;
  } cases[] = {{34, 0, "149350798144"}, {28, 1ull << 30, "2567462464"}};
  for (const auto& c : cases) {
    const std::string n = std::to_string(c.n);
    child_run(("dim m[1:" + n + ",1:" + n + "]$ for r = 1 to " + n + " { for j = 1 to " + n +
               " { m[r,j] = 0$ }; m[r,r] = x$ };")
                  .c_str(),
              2);
    zlk_setmemorylimit(c.budget);
    for (int cpus : {1, 4})
      with_cpus(cpus, [&] {
        t_idcommon* d = nullptr;
        child_check(raises(724, [&] { d = tab("m")->Vdet(ctx(), 0, "minor"); }), 3);
        child_check(last_error_text().find(" " + n + " ") != std::string::npos &&
                        last_error_text().find(c.bytes) != std::string::npos,
                    4);
        child_check(d && d->zero_p(), 5);
        d->Vdelete();
      });
    zlk_setmemorylimit(0);
    // the default method still serves such a matrix
    child_run("v = det(m)$", 6);
    child_check(!named("v")->zero_p(), 7);
  }
  exit(0);
}

}  // namespace

TEST(DetMinorDeathTest, EveryWayAgreesWithElimination) { expect_child_passes(every_way_agrees); }
TEST(DetMinorDeathTest, GrissLineOrdersAndTranspositions) { expect_child_passes(griss_orders); }
TEST(DetMinorDeathTest, ExpansionsTakenAndZerosSkipped) { expect_child_passes(expansions); }
TEST(DetMinorDeathTest, OrdersTheMinorArraysCannotServe) { expect_child_passes(refusals); }
