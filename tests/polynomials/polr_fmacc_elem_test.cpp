// Element multiply-accumulate kernels: every number-type combination against a
// schoolbook product over exact integers, in the value and pointer forms,
// truncated and not; the bounds, the order of accumulation, unfused double
// steps, GMP-to-double conversion and outward-rounded intervals that keep the
// caller's rounding mode.
#include <cfenv>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>
#include "polynomials/polr_fmacc_elem.h"
#include "polynomials/polr_fmacc_testing.h"

namespace {

using MZ = __mpz_struct[1];
using MQ = __mpq_struct[1];
using MF = __mpfr_struct[1];
using MC = __mpc_struct[1];
using ZI = t_zintmp;
using ZR = t_zratmp;
using ZD = complexe;
using ZQ = zquad;
using IV = t_dbiasinterval;

// n live cells of T in one contiguous block, released at the end.
template <class T>
struct t_cells {
  // Raw zeroed storage until fill has run. setnum initialises the GMP, MPFR and MPC cells, so fill
  // must run exactly once per object: a second fill would leak their limbs. The object owns the
  // block and its cells, so it must not be copied, or both copies would release them.
  T* c;
  int n;
  // An empty operand still asks for one cell, because the result of calloc with size 0 depends on
  // the platform. n stays 0, so the spare cell is neither filled nor cleared.
  explicit t_cells(int k) : c(static_cast<T*>(std::calloc(k ? k : 1, sizeof(T)))), n(k) {}
  ~t_cells() {
    for (int i = 0; i < n; ++i) clear(c[i]);
    std::free(c);
  }
  // The pointer forms get the same contiguous cells through an array of addresses, valid only as
  // long as this object lives.
  std::vector<const T*> cptrs() const {
    std::vector<const T*> v;
    for (int i = 0; i < n; ++i) v.push_back(&c[i]);
    return v;
  }
  std::vector<T*> ptrs() {
    std::vector<T*> v;
    for (int i = 0; i < n; ++i) v.push_back(&c[i]);
    return v;
  }
};
// Makes the raw cells live; v must hold at least c.n values.
template <class T>
void fill(t_cells<T>& c, const std::vector<t_gi>& v) {
  for (int i = 0; i < c.n; ++i) setnum(c.c[i], v[i]);
}
// getnum also checks the cell as it reads: a double with a fraction, or an interval whose ends
// differ, fails the test there.
template <class T>
std::vector<t_gi> values(const t_cells<T>& c) {
  std::vector<t_gi> v;
  for (int i = 0; i < c.n; ++i) v.push_back(getnum(c.c[i]));
  return v;
}
// Zeros may occur. With at most 6 products in a cell and parts up to 5, a complex cell stays
// within 5 + 6 * 50 = 305, so double cells hold the sums exactly and equality is a fair test.
std::vector<t_gi> draw(std::mt19937& g, int n, bool cplx) {
  std::uniform_int_distribution<int> val(-5, 5);
  std::vector<t_gi> v;
  for (int i = 0; i < n; ++i) v.push_back({val(g), cplx ? val(g) : 0});
  return v;
}

// r + the products x[i]*y[j] with i+j <= top, cell by cell.
std::vector<t_gi> schoolbook(std::vector<t_gi> r, const std::vector<t_gi>& x, const std::vector<t_gi>& y, int64_t top) {
  // r needs x.size() + y.size() - 1 cells when both operands are non-empty. The index sum is
  // compared as a signed number: a negative top converted to unsigned would let products through
  // instead of none.
  for (size_t i = 0; i < x.size(); ++i)
    for (size_t j = 0; j < y.size(); ++j)
      if ((int64_t)(i + j) <= top) r[i + j] = r[i + j] + x[i] * y[j];
  return r;
}

// One combination R += X*Y on random arrays: the value form, the pointer form
// (truncated at random bounds, some of them past the product) and the
// untruncated pointer rows give the schoolbook sums.
template <class R, class X, class Y>
void combination(std::mt19937& g, const char* name) {
  // Lengths start at 0 to include empty operands. The highest product cell is at most 6 + 6 - 2 =
  // 10, so a cut from -2 to 12 runs from nothing kept to everything kept.
  std::uniform_int_distribution<int> len(0, 6), lo(-3, 3), cut(-2, 12);
  for (int round = 0; round < 12; ++round) {
    // The floor of 1 covers two empty operands, where nx + ny - 1 is -1. With nx = 0 and ny = 6
    // there are 5 cells, which must come back unchanged.
    const int nx = len(g), ny = len(g), nr = std::max(nx + ny - 1, 1);
    // A real operand gets zero imaginary parts here, since setnum would drop them while the
    // schoolbook sum would still count them.
    const std::vector<t_gi> vx = draw(g, nx, num_iscomplex<X>), vy = draw(g, ny, num_iscomplex<Y>);
    const std::vector<t_gi> vr = draw(g, nr, num_iscomplex<R>);
    t_cells<X> x(nx);
    t_cells<Y> y(ny);
    fill(x, vx), fill(y, vy);
    // Only h - l decides what is kept: l = -3 and h = 1 keep cells 0 to 4, just as 0 and 4 would.
    const int l = lo(g), h = l + cut(g);
    const std::string what = std::string(name) + " nx " + std::to_string(nx) + " ny " + std::to_string(ny) +
                             " hi-lo " + std::to_string(h - l);
    const std::vector<t_gi> cut_want = schoolbook(vr, vx, vy, (int64_t)h - l);
    {
      // The kernels add into r in place, so every form starts from fresh cells holding vr.
      t_cells<R> r(nr);
      fill(r, vr);
      vfmacctr(r.c, l, h, x.c, nx, y.c, ny);
      EXPECT_EQ(values(r), cut_want) << "value form " << what;
    }
    {
      t_cells<R> r(nr);
      fill(r, vr);
      auto pr = r.ptrs();
      auto px = x.cptrs();
      auto py = y.cptrs();
      pvfmacctr(pr.data(), l, h, px.data(), nx, py.data(), ny);
      EXPECT_EQ(values(r), cut_want) << "pointer form " << what;
    }
    const std::vector<t_gi> full = schoolbook(vr, vx, vy, INT64_MAX);
    for (int generic = 0; generic < 2; ++generic) {
      // The untruncated forms are called with non-empty operands only; the truncated ones above
      // also get lengths of 0.
      if (nx == 0 || ny == 0) break;
      t_cells<R> r(nr);
      fill(r, vr);
      auto pr = r.ptrs();
      auto px = x.cptrs();
      auto py = y.cptrs();
      if (generic) pvfmaccnotr_generic(pr.data(), px.data(), nx, py.data(), ny);
      else pvfmaccnotr_rows(pr.data(), px.data(), nx, py.data(), ny);
      EXPECT_EQ(values(r), full) << (generic ? "generic rows " : "rows ") << what;
    }
  }
}

// Triples are result, left factor, right factor. A pair of different factor types is listed in
// both orders, since the kernels treat x and y differently. A complex factor needs a complex
// result, or the imaginary parts of the expected sums would have nowhere to go.
#define ZLK_COMBOS(F)                                                                                          \
  F(double, double, double) F(double, MZ, double) F(double, double, MZ) F(double, MQ, double)                \
  F(double, double, MQ) F(ZD, ZD, ZD) F(ZD, double, ZD) F(ZD, ZD, double) F(ZD, MZ, ZD) F(ZD, ZD, MZ)        \
  F(ZD, MQ, ZD) F(ZD, ZD, MQ) F(ZD, ZI, ZD) F(ZD, ZD, ZI) F(ZD, ZR, ZD) F(ZD, ZD, ZR) F(ZD, ZI, double)      \
  F(ZD, double, ZI) F(ZD, ZR, double) F(ZD, double, ZR) F(ZQ, ZQ, ZQ) F(ZQ, double, ZQ) F(ZQ, ZQ, double)  \
  F(MZ, MZ, MZ) F(MQ, MQ, MQ) F(MQ, MZ, MQ) F(MQ, MQ, MZ) F(ZI, ZI, ZI) F(ZI, MZ, ZI) F(ZI, ZI, MZ)         \
  F(ZR, ZR, ZR) F(ZR, MQ, ZR) F(ZR, ZR, MQ) F(ZR, MZ, ZR) F(ZR, ZR, MZ) F(ZR, ZI, MQ) F(ZR, MQ, ZI)         \
  F(ZR, ZI, ZR) F(ZR, ZR, ZI) F(MF, MF, MF) F(MC, MC, MC) F(MC, MC, MF) F(MC, MF, MC) F(IV, IV, IV)

// One generator runs through the whole list, so adding or moving a triple changes the random data
// of those after it.
TEST_F(PolrTest, ElementKernelsOfEveryCombinationGiveTheSchoolbookSums) {
  std::mt19937 g(26101);
#define ZLK_RUN(R, X, Y) combination<R, X, Y>(g, #R " += " #X " * " #Y);
  ZLK_COMBOS(ZLK_RUN)
#undef ZLK_RUN
}

// Bounds that leave cells alone: nothing beyond the truncation, nothing for an
// empty operand; x entries past hi-lo are never read (null pointers there).
TEST_F(PolrTest, ElementKernelBoundsTouchOnlyTheKeptCells) {
  // With hi - lo = 1, cell 0 becomes 100 + 1*10 = 110 and cell 1 becomes 100 + 1*20 + 2*10 = 140.
  // Without a cut, cell 2 adds 30 + 40 + 30, cell 3 adds 60 + 60 and cell 4 adds 90.
  struct Case {
    const char* what;
    int lo, hi, nx, ny;
    std::vector<double> want;  // r starts at 100, 100, 100, 100, 100; x = 1, 2, 3; y = 10, 20, 30
  } cases[] = {
      {"hi < lo", 5, 4, 3, 3, {100, 100, 100, 100, 100}},
      {"far below", 0, INT32_MIN, 3, 3, {100, 100, 100, 100, 100}},
      {"nx = 0", 0, 10, 0, 3, {100, 100, 100, 100, 100}},
      {"ny = 0", 0, 10, 3, 0, {100, 100, 100, 100, 100}},
      {"hi = lo", 7, 7, 3, 3, {110, 100, 100, 100, 100}},
      {"two cells", -1, 0, 3, 3, {110, 140, 100, 100, 100}},
      {"hi-lo+1 = nx+ny-1", 0, 4, 3, 3, {110, 140, 200, 220, 190}},
      {"hi at the top of int", 0, INT32_MAX, 3, 3, {110, 140, 200, 220, 190}},
  };
  const double xv[] = {1, 2, 3}, yv[] = {10, 20, 30};
  for (const Case& c : cases) {
    std::vector<double> r(5, 100.0), s(5, 100.0);
    vfmacctr(r.data(), c.lo, c.hi, xv, c.nx, yv, c.ny);
    EXPECT_EQ(r, c.want) << c.what;
    std::vector<double*> pr;
    for (double& v : s) pr.push_back(&v);
    // The number of x entries a kernel may read, clamped to 0..3. It is computed in 64 bits
    // because INT32_MAX - 0 + 1 overflows an int. For "two cells" it is 2, so px[2] stays null and
    // reading through it would crash.
    const int64_t kept = std::max<int64_t>(0, std::min<int64_t>((int64_t)c.hi - c.lo + 1, 3));
    std::vector<const double*> px(3, nullptr), py = {&yv[0], &yv[1], &yv[2]};
    for (int i = 0; i < kept; ++i) px[i] = &xv[i];
    pvfmacctr(pr.data(), c.lo, c.hi, px.data(), c.nx, py.data(), c.ny);
    EXPECT_EQ(s, c.want) << "pointer form, " << c.what;
  }
}

// A number that logs every multiply-accumulate it receives.
struct t_logged {
  int index;
  std::vector<std::pair<int, int>>* log;
};
// Stands in for the numeric step when the kernels are instantiated with t_logged. The target cell
// is not logged, as it follows from the two indices: i + j.
void fminc(t_logged& r, const t_logged& x, const t_logged& y) {
  (void)r;
  x.log->push_back({x.index, y.index});
}
// Floating-point addition is not associative, so two forms give the same double only if they add a
// cell's products in the same order.
TEST_F(PolrTest, ElementKernelsAccumulateInAscendingOrderOfX) {
  std::vector<std::pair<int, int>> log;
  t_logged x[3], y[3], r[5];
  for (int i = 0; i < 3; ++i) x[i] = {i, &log}, y[i] = {i, &log};
  for (int i = 0; i < 5; ++i) r[i] = {i, &log};
  // Cell 2 is the one cell of a 3 by 3 product that gets three products. Filtering on it leaves
  // the order between different cells free.
  auto cell2 = [&] {
    std::vector<std::pair<int, int>> c;
    for (auto [i, j] : log)
      if (i + j == 2) c.push_back({i, j});
    return c;
  };
  const std::vector<std::pair<int, int>> want = {{0, 2}, {1, 1}, {2, 0}};
  vfmacctr(r, 0, 4, x, 3, y, 3);
  EXPECT_EQ(cell2(), want) << "value form";
  log.clear();
  const t_logged* px[] = {&x[0], &x[1], &x[2]};
  const t_logged* py[] = {&y[0], &y[1], &y[2]};
  t_logged* pr[] = {&r[0], &r[1], &r[2], &r[3], &r[4]};
  pvfmacctr(pr, 0, 4, px, 3, py, 3);
  EXPECT_EQ(cell2(), want) << "pointer form";
  log.clear();
  pvfmaccnotr_generic(pr, px, 3, py, 3);
  EXPECT_EQ(cell2(), want) << "untruncated form";
}

// The double product is rounded before the sum: -(1+2^-26) + (1+2^-27)^2 is 0,
// where a fused step would give 2^-54. A GMP integer enters by truncation
// toward zero: 2^53+3 acts as 2^53+2.
TEST_F(PolrTest, DoubleStepsAreNotFusedAndGmpIntegersTruncate) {
  // The exact square is 1 + 2^-26 + 2^-54. Doubles just above 1 are 2^-52 apart, so the last term
  // is a quarter step and is lost when the product is rounded on its own.
  const double e = std::ldexp(1.0, -27);
  double a[] = {1 + e}, r[] = {-(1 + std::ldexp(1.0, -26))};
  vfmacctr(r, 0, 0, a, 1, a, 1);
  EXPECT_EQ(r[0], 0.0);
  double* pr[] = {&r[0]};
  const double* pa[] = {&a[0]};
  r[0] = -(1 + std::ldexp(1.0, -26));
  pvfmaccnotr_rows(pr, pa, 1, pa, 1);
  EXPECT_EQ(r[0], 0.0) << "rows";

  // Doubles from 2^53 on are 2 apart, so 2^53+3 lies halfway between two of them. Rounding to
  // nearest even would give 2^53+4, which is how the test tells truncation from rounding.
  MZ z[1];
  mpz_init_set_ui(z[0], 1);
  mpz_mul_2exp(z[0], z[0], 53);
  mpz_add_ui(z[0], z[0], 3);
  const double one[] = {1.0};
  double s[] = {0.0}, t[] = {0.0};
  vfmacctr(s, 0, 0, z, 1, one, 1);
  vfmacctr(t, 0, 0, one, 1, z, 1);
  EXPECT_EQ(s[0], std::ldexp(1.0, 53) + 2);
  EXPECT_EQ(t[0], std::ldexp(1.0, 53) + 2);
  mpz_clear(z[0]);
}

// Interval cells enclose the exact sums (thirds have no double value), and each
// kernel leaves the caller's rounding mode as it found it.
TEST_F(PolrTest, IntervalKernelsEncloseAndKeepTheRoundingMode) {
  // 1.0 / 3.0 lies just below one third, so this value and the next double above it enclose the
  // true third.
  const double third = 1.0 / 3.0;
  // The signs are mixed so that the extremes come from different ends: [-2, -1] times [-0.7, 0.3]
  // has its minimum at -2 * 0.3 = -0.6 and its maximum at -2 * -0.7 = 1.4.
  IV x[3] = {{third, std::nextafter(third, 1.0)}, {-2, -1}, {0.1, 0.2}};
  IV y[2] = {{third, std::nextafter(third, 1.0)}, {-0.7, 0.3}};
  // exact extreme sums of each cell in GMP rationals (every double is one):
  // cell k = 1 + the sum of its products
  auto check = [&](const IV* r, const char* what) {
    mpq_t lo, hi, p, bound;
    mpq_inits(lo, hi, p, bound, nullptr);
    for (int k = 0; k < 4; ++k) {
      mpq_set_ui(lo, 1, 1), mpq_set_ui(hi, 1, 1);
      for (int i = 0; i < 3; ++i) {
        const int j = k - i;
        if (j < 0 || j > 1) continue;
        // The extremes of a product of two intervals lie at products of their ends, so these four
        // pairs are enough.
        const double ends[][2] = {{x[i].inf, y[j].inf}, {x[i].inf, y[j].sup}, {x[i].sup, y[j].inf}, {x[i].sup, y[j].sup}};
        mpq_t mn, mx, a, b;
        mpq_inits(mn, mx, a, b, nullptr);
        for (int e = 0; e < 4; ++e) {
          mpq_set_d(a, ends[e][0]), mpq_set_d(b, ends[e][1]);
          mpq_mul(p, a, b);
          if (e == 0 || mpq_cmp(p, mn) < 0) mpq_set(mn, p);
          if (e == 0 || mpq_cmp(p, mx) > 0) mpq_set(mx, p);
        }
        mpq_add(lo, lo, mn), mpq_add(hi, hi, mx);
        mpq_clears(mn, mx, a, b, nullptr);
      }
      mpq_set_d(bound, r[k].inf);
      // Enclosure is one-sided: the lower end may lie below the exact minimum and the upper end
      // above the exact maximum, but neither may fall inside.
      EXPECT_LE(mpq_cmp(bound, lo), 0) << what << " cell " << k;
      mpq_set_d(bound, r[k].sup);
      EXPECT_GE(mpq_cmp(bound, hi), 0) << what << " cell " << k;
    }
    mpq_clears(lo, hi, p, bound, nullptr);
  };
  for (int mode : {FE_UPWARD, FE_DOWNWARD, FE_TONEAREST}) {
    IV r[4] = {{1, 1}, {1, 1}, {1, 1}, {1, 1}};
    std::fesetround(mode);
    // The bounds 0 and 3 keep all 3 + 2 - 1 = 4 cells, so the same check serves the truncated and
    // the untruncated forms.
    vfmacctr(r, 0, 3, x, 3, y, 2);
    EXPECT_EQ(std::fegetround(), mode) << "value form";
    // The mode is read before this reset, which would otherwise hide a change made by the kernel.
    // The reset keeps a directed mode from leaking into the check and later tests.
    std::fesetround(FE_TONEAREST);
    check(r, "value form");

    IV s[4] = {{1, 1}, {1, 1}, {1, 1}, {1, 1}};
    IV* ps[] = {&s[0], &s[1], &s[2], &s[3]};
    const IV* px[] = {&x[0], &x[1], &x[2]};
    const IV* py[] = {&y[0], &y[1]};
    std::fesetround(mode);
    pvfmacctr(ps, 0, 3, px, 3, py, 2);
    EXPECT_EQ(std::fegetround(), mode) << "pointer form";
    std::fesetround(FE_TONEAREST);
    check(s, "pointer form");

    IV t[4] = {{1, 1}, {1, 1}, {1, 1}, {1, 1}};
    IV* pt[] = {&t[0], &t[1], &t[2], &t[3]};
    std::fesetround(mode);
    pvfmaccnotr_rows(pt, px, 3, py, 2);
    EXPECT_EQ(std::fegetround(), mode) << "rows";
    std::fesetround(FE_TONEAREST);
    check(t, "rows");

    // The untruncated form on contiguous cells, without pointer arrays.
    IV u[4] = {{1, 1}, {1, 1}, {1, 1}, {1, 1}};
    std::fesetround(mode);
    vfmaccnotr(u, x, 3, y, 2);
    EXPECT_EQ(std::fegetround(), mode) << "dense rows";
    std::fesetround(FE_TONEAREST);
    check(u, "dense rows");
  }
}

}  // namespace
