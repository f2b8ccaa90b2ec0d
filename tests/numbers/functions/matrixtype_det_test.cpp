// The typed matrices of numbers and their fraction-free determinant, in each
// of the ten number kinds: one table of small integer (and Gaussian integer)
// matrices whose exact determinants every kind must give, including the row
// exchanges and their signs, the singular columns, order 1, a NaN pivot, and
// the reshaping that keeps no entry.
#include <gmp.h>
#include <gtest/gtest.h>
#include <mpc.h>
#include <mpfr.h>
#include <cmath>
#include <complex>
#include <limits>
#include <vector>
#include "numbers/functions/matrix_det.h"

namespace {

typedef std::complex<double> zc;

// Writing a Gaussian integer into an entry of each kind, and reading it back.
template <class T>
struct kind;
template <>
struct kind<double> {
  static constexpr bool complexvalues = false;
  static void set(double& x, long re, long) { x = (double)re; }
  static zc get(const double& x) { return {x, 0}; }
};
template <>
struct kind<complexe> {
  static constexpr bool complexvalues = true;
  static void set(complexe& x, long re, long im) { x = {(double)re, (double)im}; }
  static zc get(const complexe& x) { return {x.re, x.im}; }
};
template <>
struct kind<zquad> {
  static constexpr bool complexvalues = true;
  static void set(zquad& x, long re, long im) { x = {(double)re, (double)im}; }
  static zc get(const zquad& x) { return {(double)x.re, (double)x.im}; }
};
template <>
struct kind<t_dbiasinterval> {
  static constexpr bool complexvalues = false;
  static void set(t_dbiasinterval& x, long re, long) { x = {(double)re, (double)re}; }
  // the midpoint of a narrow enclosure, else no value
  static zc get(const t_dbiasinterval& x) {
    const double mid = (x.inf + x.sup) / 2;
    return x.sup - x.inf <= 1e-9 * (1 + std::fabs(mid)) ? zc(mid, 0) : zc(NAN, 0);
  }
};
template <>
struct kind<__mpz_struct[1]> {
  static constexpr bool complexvalues = false;
  static void set(__mpz_struct* x, long re, long) { mpz_set_si(x, re); }
  static zc get(const __mpz_struct* x) { return {mpz_get_d(x), 0}; }
};
template <>
struct kind<__mpq_struct[1]> {
  static constexpr bool complexvalues = false;
  static void set(__mpq_struct* x, long re, long) { mpq_set_si(x, re, 1); }
  static zc get(const __mpq_struct* x) { return {mpq_get_d(x), 0}; }
};
template <>
struct kind<__mpfr_struct[1]> {
  static constexpr bool complexvalues = false;
  static void set(__mpfr_struct* x, long re, long) { mpfr_set_si(x, re, MPFR_RNDN); }
  static zc get(const __mpfr_struct* x) { return {mpfr_get_d(x, MPFR_RNDN), 0}; }
};
template <>
struct kind<__mpc_struct[1]> {
  static constexpr bool complexvalues = true;
  static void set(__mpc_struct* x, long re, long im) { mpc_set_si_si(x, re, im, MPC_RNDNN); }
  static zc get(const __mpc_struct* x) {
    return {mpfr_get_d(mpc_realref(x), MPFR_RNDN), mpfr_get_d(mpc_imagref(x), MPFR_RNDN)};
  }
};
template <>
struct kind<t_zintmp> {
  static constexpr bool complexvalues = true;
  static void set(t_zintmp& x, long re, long im) { mpz_set_si(x.re, re), mpz_set_si(x.im, im); }
  static zc get(const t_zintmp& x) { return {mpz_get_d(x.re), mpz_get_d(x.im)}; }
};
template <>
struct kind<t_zratmp> {
  static constexpr bool complexvalues = true;
  static void set(t_zratmp& x, long re, long im) { mpq_set_si(x.re, re, 1), mpq_set_si(x.im, im, 1); }
  static zc get(const t_zratmp& x) { return {mpq_get_d(x.re), mpq_get_d(x.im)}; }
};

struct gauss {
  long re, im;
};
struct t_case {
  const char* what;
  std::vector<std::vector<gauss>> rows;
  gauss det;
  bool regular;
};

// The exact determinants: the integer kinds divide exactly at each step.
const t_case cases[] = {
    {"the 2 x 2 matrix of integers", {{{2, 0}, {3, 0}}, {{4, 0}, {5, 0}}}, {-2, 0}, true},
    {"order 1", {{{7, 0}}}, {7, 0}, true},
    {"order 1, zero", {{{0, 0}}}, {0, 0}, false},
    {"a zero pivot, one exchange",
     {{{0, 0}, {1, 0}, {2, 0}}, {{3, 0}, {4, 0}, {5, 0}}, {{6, 0}, {7, 0}, {9, 0}}},
     {-3, 0},
     true},
    {"two exchanges restore the sign",
     {{{0, 0}, {1, 0}, {0, 0}, {0, 0}},
      {{1, 0}, {0, 0}, {0, 0}, {0, 0}},
      {{0, 0}, {0, 0}, {0, 0}, {1, 0}},
      {{0, 0}, {0, 0}, {1, 0}, {0, 0}}},
     {1, 0},
     true},
    {"a zero column", {{{1, 0}, {0, 0}, {2, 0}}, {{3, 0}, {0, 0}, {4, 0}}, {{5, 0}, {0, 0}, {6, 0}}}, {0, 0}, false},
    {"a zero last pivot", {{{1, 0}, {2, 0}}, {{2, 0}, {4, 0}}}, {0, 0}, false},
    {"a 4 x 4 whose pivots divide exactly",
     {{{2, 0}, {-1, 0}, {3, 0}, {5, 0}},
      {{4, 0}, {1, 0}, {-2, 0}, {7, 0}},
      {{-6, 0}, {5, 0}, {1, 0}, {2, 0}},
      {{8, 0}, {3, 0}, {4, 0}, {-9, 0}}},
     {-3240, 0},
     true},
    {"Gaussian integers", {{{1, 1}, {2, 0}}, {{3, 0}, {1, -1}}}, {-4, 0}, true},
    {"Gaussian integers, exact Gaussian divisions",
     {{{1, 1}, {2, 0}, {0, 1}}, {{3, 0}, {1, -1}, {2, 0}}, {{1, 0}, {0, 1}, {2, 1}}},
     {-6, -7},
     true},
};

bool iscomplex(const t_case& c) {
  for (const auto& row : c.rows)
    for (const gauss& g : row)
      if (g.im != 0) return true;
  return false;
}

template <class T>
class MatrixTypeDet : public testing::Test {};
typedef testing::Types<double, complexe, zquad, t_dbiasinterval, __mpz_struct[1], __mpq_struct[1], __mpfr_struct[1],
                       __mpc_struct[1], t_zintmp, t_zratmp>
    kinds;
TYPED_TEST_SUITE(MatrixTypeDet, kinds);

TYPED_TEST(MatrixTypeDet, TableOfDeterminants) {
  using T = TypeParam;
  for (const t_case& c : cases) {
    if (iscomplex(c) && !kind<T>::complexvalues) continue;
    const int n = (int)c.rows.size();
    t_matrixtype<T> m((uint64_t)n + 1, (uint64_t)n + 1);
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) kind<T>::set(m(i + 1, j + 1), c.rows[i][j].re, c.rows[i][j].im);
    T d;
    matrix_det_detail::prepare(d);
    kind<T>::set(d, 99, 0);  // a false result still writes 0
    EXPECT_EQ(matrix_detgaussbareiss(d, m), c.regular) << c.what;
    // the floating kinds may round a complex quotient; the exact ones must not
    // be off at all, which for these small integers this bound also says
    EXPECT_LE(std::abs(kind<T>::get(d) - zc((double)c.det.re, (double)c.det.im)), 1e-9) << c.what;
    matrix_det_detail::release(d);
  }
}

TYPED_TEST(MatrixTypeDet, ResizeKeepsNoEntry) {
  using T = TypeParam;
  t_matrixtype<T> m(3, 3);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) kind<T>::set(m(i, j), 5 + i + j, 0);
  for (uint64_t rows : {2, 4}) {
    m.resize(rows, rows + 1);
    ASSERT_EQ(m.getdim1(), rows);
    ASSERT_EQ(m.getdim2(), rows + 1);
    for (uint64_t k = 0; k < m.getsize(); ++k) EXPECT_EQ(kind<T>::get(m.getdata()[k]), zc(0, 0));
    kind<T>::set(m(1, 1), 3, 0);  // live entries, released by the next reshaping
  }
}

// The zero test is exact: a NaN pivot is a pivot, which the elimination
// carries into the determinant.
TEST(MatrixTypeDetDouble, NanPivotIsAPivot) {
  t_matrixtype<double> m(3, 3);
  m(1, 1) = std::numeric_limits<double>::quiet_NaN();
  m(1, 2) = m(2, 1) = m(2, 2) = 1;
  double d = 0;
  EXPECT_TRUE(matrix_detgaussbareiss(d, m));
  EXPECT_TRUE(std::isnan(d));
}

}  // namespace
