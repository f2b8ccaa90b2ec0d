// Matrices modulo a prime: determinants of empty, singular and pivoting
// matrices, Gauss-Jordan on square, wide and tall systems, and determinants
// and solutions of random matrices against GP's matdet and matsolve.
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <string>
#include "algebra/simodp/gp_testing.h"
#include "algebra/simodp/matrixmodp.h"
#include "algebra/simodp/simodp_testing.h"

namespace {

using simodp::t_matrixmodpscalar;
typedef std::vector<std::vector<unsigned long long>> t_rows;

template <class T>
std::unique_ptr<t_matrixmodpscalar<T>> matrix(const t_modscalar1<T>& m, const t_rows& rows, int columns = -1) {
  const int r = (int)rows.size(), c = columns >= 0 ? columns : r ? (int)rows[0].size() : 0;
  auto a = std::make_unique<t_matrixmodpscalar<T>>(r, c, m);
  for (int i = 0; i < r; ++i)
    for (int j = 0; j < c; ++j) a->Vset_from_ext(i, j, (T)rows[i][j]);
  return a;
}

template <class T>
void determinants(unsigned long long N) {
  SCOPED_TRACE("width " + std::to_string(8 * sizeof(T)));
  const auto m = modulus<T>(N);
  EXPECT_EQ(matrix(m, {})->Vdet_to_ext(), 1u);
  EXPECT_EQ(matrix(m, {{5}})->Vdet_to_ext(), 5u);
  // a zero column: 0, without inverting zero
  EXPECT_EQ(matrix(m, {{1, 0, 2}, {3, 0, 4}, {5, 0, 6}})->Vdet_to_ext(), 0u);
  EXPECT_EQ(matrix(m, {{0, 1}, {0, 2}})->Vdet_to_ext(), 0u);
  // the identity
  t_matrixmodpscalar<T> id(3, 3, m);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) id.Vset_from_ext(i, j, i == j);
  EXPECT_EQ(id.Vdet_to_ext(), 1u);
  // a zero (0, 0) above a non-zero entry: one exchange of row starts and the
  // result negated. det [[0,1,2],[3,4,5],[6,7,9]] = -3.
  auto a = matrix(m, {{0, 1, 2}, {3, 4, 5}, {6, 7, 9}});
  const T *r0 = a->get(0), *r1 = a->get(1), *r2 = a->get(2);
  EXPECT_EQ(a->Vdet_to_ext(), (T)(N - 3));
  EXPECT_EQ(a->get(0), r1);
  EXPECT_EQ(a->get(1), r0);
  EXPECT_EQ(a->get(2), r2);
}

TEST(MatrixModp, Determinants) {
  determinants<unsigned char>(127);
  determinants<unsigned short>(32749);
  determinants<unsigned int>(2147483647u);
}

// A X = B for the ordinary rows of A and B and the solution left in x
template <class T>
void expect_solution(const t_rows& ra, const t_rows& rb, t_matrixmodpscalar<T>& x, unsigned long long N) {
  const int r = (int)ra.size(), c = (int)ra[0].size(), mb = (int)rb[0].size();
  for (int i = 0; i < r; ++i)
    for (int k = 0; k < mb; ++k) {
      unsigned long long s = 0;
      for (int j = 0; j < c; ++j) s = (s + ra[i][j] * x.getmodp()->to_ext(x(j, k))) % N;
      EXPECT_EQ(s, rb[i][k]) << "row " << i << " column " << k;
    }
}

template <class T>
t_rows random_rows(int r, int c, unsigned long long N, std::mt19937_64& rng) {
  t_rows a(r, std::vector<unsigned long long>(c));
  for (auto& row : a)
    for (auto& x : row) x = rng() % N;
  return a;
}

template <class T>
void solve_rows(unsigned long long N) {
  SCOPED_TRACE("width " + std::to_string(8 * sizeof(T)));
  const auto m = modulus<T>(N);
  int step = -1;
  // singular 2 x 2: false at step 1
  {
    auto a = matrix(m, {{1, 2}, {2, 4}});
    auto b = matrix(m, {{1}, {2}});
    EXPECT_FALSE(simodp::gaussj(*a, *b, step));
    EXPECT_EQ(step, 1);
  }
  // invertible n x n, with a zero first pivot: true at step n - 1, A X = B
  std::mt19937_64 rng(41);
  for (int n : {1, 2, 3, 6, 17}) {
    SCOPED_TRACE("n " + std::to_string(n));
    t_rows ra = random_rows<T>(n, n, N, rng);
    const t_rows rb = random_rows<T>(n, 2, N, rng);
    if (n > 1) ra[0][0] = 0;
    if (matrix(m, ra)->Vdet_to_ext() == 0) ra[n - 1][n - 1] = (ra[n - 1][n - 1] + 1) % N;
    ASSERT_NE(matrix(m, ra)->Vdet_to_ext(), 0u);
    auto a = matrix(m, ra);
    auto b = matrix(m, rb);
    ASSERT_TRUE(simodp::gaussj(*a, *b, step));
    EXPECT_EQ(step, n - 1);
    expect_solution(ra, rb, *b, N);
  }
  // more columns than rows: the pivots stay in the columns below the row
  // count. The pivot of column 1 goes to row 1; then no pivot is left in the
  // columns below the row count.
  {
    const t_rows ra = {{0, 1, 5}, {0, 0, 7}}, rb = {{1}, {2}};
    auto a = matrix(m, ra);
    auto b = matrix(m, rb);
    EXPECT_FALSE(simodp::gaussj(*a, *b, step));
    EXPECT_EQ(step, 1);
    const t_rows rc = {{2, 1, 5}, {1, 3, 7}};
    auto c = matrix(m, rc);
    auto d = matrix(m, rb);
    ASSERT_TRUE(simodp::gaussj(*c, *d, step));
    EXPECT_EQ(step, 1);
    // x2 = 0 solves the system: check the two leading unknowns
    const T x0 = d->getmodp()->to_ext((*d)(0, 0)), x1 = d->getmodp()->to_ext((*d)(1, 0));
    EXPECT_EQ((2 * x0 + x1) % N, 1u);
    EXPECT_EQ((x0 + 3 * x1) % N, 2u);
  }
  // more rows than columns, consistent: true at step c - 1
  {
    const t_rows ra = {{0, 1}, {1, 0}, {1, 1}}, rb = {{3}, {4}, {7}};
    auto a = matrix(m, ra);
    auto b = matrix(m, rb);
    ASSERT_TRUE(simodp::gaussj(*a, *b, step));
    EXPECT_EQ(step, 1);
    EXPECT_EQ(b->getmodp()->to_ext((*b)(0, 0)), 4u);
    EXPECT_EQ(b->getmodp()->to_ext((*b)(1, 0)), 3u);
  }
}

TEST(MatrixModp, GaussJordan) {
  solve_rows<unsigned char>(127);
  solve_rows<unsigned short>(32749);
  solve_rows<unsigned int>(2147483647u);
}

TEST(MatrixModp, ResizeAndWorkMatrices) {
  const auto m = modulus<unsigned int>(1073741827u);
  t_matrixmodpscalar<unsigned int> w;
  EXPECT_EQ(w.getdim1(), 0);
  w.resize(3, 3);
  w.setmodp(m);
  w.set0();
  EXPECT_EQ(w.Vdet_to_ext(), 0u);
  for (int i = 0; i < 3; ++i) w.Vset_from_ext(i, i, (unsigned)(i + 2));
  EXPECT_EQ(w.Vdet_to_ext(), 24u);
  w.resize(2, 2);
  EXPECT_EQ(w.getdim1(), 2);
  w.set0();
  w.Vset_from_ext(0, 1, 1);
  w.Vset_from_ext(1, 0, 1);
  EXPECT_EQ(w.Vdet_to_ext(), 1073741826u);
  // through the base: the virtual slots reach the residue matrix
  std::unique_ptr<simodp::t_matrixmodp<unsigned short>> v =
      std::make_unique<t_matrixmodpscalar<unsigned short>>(2, 2, modulus<unsigned short>(101));
  v->Vset_from_ext(0, 0, 3);
  v->Vset_from_ext(0, 1, 4);
  v->Vset_from_ext(1, 0, 5);
  v->Vset_from_ext(1, 1, 6);
  EXPECT_EQ(v->Vdet_to_ext(), 99u);
}

// Determinants of random n x n matrices modulo 32-bit primes, n up to 200,
// some with many zero entries, and the solution of one right-hand side.
TEST(MatrixModp, AgreesWithGp) {
  SKIP_WITHOUT_GP();
  const unsigned long long seed = 6000;
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937_64 rng(seed);
  struct t_case {
    unsigned long long N;
    t_rows a, b;
  };
  std::vector<t_case> cases;
  std::string script;
  for (int k = 0; k < 100; ++k) {
    const unsigned long long N = gp_random_prime(65537, 2147483647u, rng);
    // a few large ones: the checked build runs the elimination unoptimised
    const int n = k < 3 ? 150 + (int)(rng() % 51) : 1 + (int)(rng() % 60);
    t_rows a = random_rows<unsigned int>(n, n, N, rng);
    const t_rows b = random_rows<unsigned int>(n, 1, N, rng);
    if (k % 3 == 0)
      for (auto& row : a)
        for (auto& x : row)
          if (rng() % 3 == 0) x = 0;
    std::string flat;
    for (int i = 0; i < n; ++i) {
      std::string r = gp_list(a[i]);
      flat += (i ? ";" : "") + r.substr(1, r.size() - 2);
    }
    std::string col;
    for (int i = 0; i < n; ++i) col += (i ? "," : "") + std::to_string(b[i][0]);
    script += "p=" + std::to_string(N) + ";M=Mat([" + flat + "])*Mod(1,p);d=lift(matdet(M));print(d);if(d,print(lift(matsolve(M,[" +
              col + "]~*Mod(1,p)))),print(\"[]\"));\n";
    cases.push_back({N, a, b});
  }
  std::vector<std::string> got;
  ASSERT_TRUE(gp_lines(script, 2 * cases.size(), got));
  for (size_t k = 0; k < cases.size(); ++k) {
    const auto m = modulus<unsigned int>(cases[k].N);
    const int n = (int)cases[k].a.size();
    SCOPED_TRACE("matrix " + std::to_string(k) + " n " + std::to_string(n) + " mod " + std::to_string(cases[k].N));
    const unsigned int d = matrix(m, cases[k].a)->Vdet_to_ext();
    EXPECT_EQ(std::to_string(d), got[2 * k]);
    auto a = matrix(m, cases[k].a);
    auto b = matrix(m, cases[k].b);
    int step;
    const bool solved = simodp::gaussj(*a, *b, step);
    EXPECT_EQ(solved, d != 0);
    if (!solved) continue;
    std::vector<unsigned long long> x;
    for (int i = 0; i < n; ++i) x.push_back(m.to_ext((*b)(i, 0)));
    EXPECT_EQ(x, gp_vector(got[2 * k + 1]));
  }
}

}  // namespace
