/*
 * Checks the double interval kind BH_INTDBL, both through its table cells and through typed
 * functions such as intdbl_cree_ll and loadFcoef. The recurring question is enclosure: a result
 * may be wider than the exact range but must not lose a point of it, which holds decides in exact
 * rational arithmetic. The fixture fills the tables and selects the interval mode before each test
 * body, because interval_cree gives a hull or a midpoint depending on that mode. Tests build
 * operands with ivc, read bounds through ivv and release the values with drop.
 */
#include "numbers/intervals/intdblcoef.h"
#include <gmp.h>
#include <gtest/gtest.h>
#include <cmath>
#include <random>
#include "coef/coefarithm.h"
#include "coef/division.h"
#include "coef/coef_reptypes.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "numbers/machine_testing.h"
#include "numbers/intervals/affinterval.h"

namespace {

struct IntervalKind : testing::Test {
  t_test_cctx cctx;
  void SetUp() override {
    machine_test_tables();
    // The initialiser of a local static runs once per process, so later tests skip the interval
    // table setup. The number mode below is set again for each test, which lets ConstructorByMode
    // leave another mode behind.
    static bool done = [] {
      coefintdbl_vtable_init();
      return true;
    }();
    (void)done;
    cctx.ctx.setModenum(NUMDBLINT);
  }
};

coef ivc(double lo, double hi) { return move2coef(intdbl_cree(lo, hi)); }
// The reference points into the storage held by c, so it must not be used after drop. The flag is
// not checked here, which is why tests assert BH_INTDBL first where another kind could come back.
const t_dbiasinterval& ivv(const coef& c) { return *coef_ptr<t_dbiasinterval*>(c); }
void drop(coef& c) { annulcoef(&c); }

// Whether the exact rational q lies in [x.inf, x.sup].
bool holds(const t_dbiasinterval& x, const mpq_t q) {
  // A NaN bound encloses nothing. It has to be refused before the conversions below, since
  // mpq_set_d takes finite values only.
  if (std::isnan(x.inf) || std::isnan(x.sup)) return false;
  mpq_t b;
  mpq_init(b);
  bool ok = true;
  // A finite double converts to a rational without rounding, so the comparison is exact. An
  // infinite bound is judged by its sign: -INFINITY as lower bound admits every q, +INFINITY
  // admits none.
  if (std::isfinite(x.inf)) {
    mpq_set_d(b, x.inf);
    ok = mpq_cmp(b, q) <= 0;
  } else {
    ok = x.inf < 0;
  }
  if (std::isfinite(x.sup)) {
    mpq_set_d(b, x.sup);
    ok = ok && mpq_cmp(q, b) <= 0;
  } else {
    ok = ok && x.sup > 0;
  }
  mpq_clear(b);
  return ok;
}

TEST_F(IntervalKind, IntegersAndRationalsAreEnclosed) {
  const double p53 = 9007199254740992.0, p63 = 9223372036854775808.0;
  // Above 2^53 doubles are 2 apart, so 2^53 + 1 falls between 2^53 and 2^53 + 2. Just below 2^63
  // they are 1024 apart, which gives INT64_MAX the bounds 2^63 - 1024 and 2^63. Exactly
  // representable integers must stay points.
  struct {
    long long n;
    double lo, hi;
  } ints[] = {{(1LL << 53) + 1, p53, p53 + 2},
              {1LL << 53, p53, p53},
              {-((1LL << 53) + 1), -(p53 + 2), -p53},
              {INT64_MAX, p63 - 1024, p63},
              {7, 7, 7}};
  for (auto& t : ints) {
    t_dbiasinterval* x = intdbl_cree_ll(t.n);
    EXPECT_EQ(x->inf, t.lo) << t.n;
    EXPECT_EQ(x->sup, t.hi) << t.n;
    intdbl_delete(x);
  }
  // 1/3 lies strictly between two neighbouring doubles
  t_dbiasinterval third;
  convert(third, rationnel{1, 3});
  // The bounds must be adjacent doubles, the tightest enclosure possible for a value that is not
  // itself a double.
  EXPECT_EQ(std::nextafter(third.inf, INFINITY), third.sup);
  mpq_t q;
  mpq_init(q);
  mpq_set_si(q, 1, 3);
  EXPECT_TRUE(holds(third, q));
  mpq_clear(q);
  // pi: 3.14159265358979323846264338... lies inside
  coef pi = g_zlk_coef_vtable[BH_INTDBL].pi2coef();
  ASSERT_EQ(pi.flag, BH_INTDBL);
  // The two constants are the neighbouring doubles around pi. The width limit also rejects an
  // enclosure that is correct but needlessly wide.
  EXPECT_LE(ivv(pi).inf, 3.141592653589793);
  EXPECT_GE(ivv(pi).sup, 3.1415926535897936);
  EXPECT_LT(ivv(pi).sup - ivv(pi).inf, 1e-14);
  drop(pi);
}

TEST_F(IntervalKind, OnlyTheExactZeroBecomesTheZeroKind) {
  struct {
    double lo, hi;
    int kind;
  } cases[] = {{0.0, 0.0, BH_ZERO}, {-0.0, 0.0, BH_ZERO}, {0.0, 1.0, BH_INTDBL}, {-1.0, 1.0, BH_INTDBL}};
  for (auto& t : cases) {
    coef c = intdbl2coef(intdbl_cree(t.lo, t.hi));
    EXPECT_EQ(c.flag, t.kind) << t.lo << " " << t.hi;
    drop(c);
  }
  // a difference that cancels exactly is the zero kind; one that only contains 0 is not
  coef a = ivc(1, 1), b = ivc(-1, -1), c = ivc(-1, -0.5);
  // [1, 1] + [-1, -1] is exactly [0, 0] and changes kind. [1, 1] + [-1, -0.5] is [0, 0.5], which
  // has 0 as a bound but also holds other values, so it must stay an interval.
  coef s = zlk_addcoef(a, 1, b, 1);
  EXPECT_EQ(s.flag, BH_ZERO);
  coef t = zlk_addcoef(a, 1, c, 1);
  EXPECT_EQ(t.flag, BH_INTDBL);
  drop(a), drop(b), drop(c), drop(t);
}

TEST_F(IntervalKind, ConstructorByMode) {
  // the hull in the interval mode, not tested against zero
  coef a = ivc(1, 3), b = ivc(2, 2), z = coef_zero();
  coef h = interval_cree(a, b);
  ASSERT_EQ(h.flag, BH_INTDBL);
  EXPECT_EQ(ivv(h).inf, 1.0);
  EXPECT_EQ(ivv(h).sup, 3.0);
  // Two operands of the zero kind still give an interval [0, 0], so a caller cannot detect this
  // zero by the flag.
  coef zz = interval_cree(z, z);
  ASSERT_EQ(zz.flag, BH_INTDBL);
  EXPECT_EQ(ivv(zz).inf, 0.0);
  EXPECT_EQ(ivv(zz).sup, 0.0);
  {
    // a bound of another kind is a run-time error, not the end of the kernel
    t_test_errors e;
    coef d = dblc(1.5);
    coef r = interval_cree(a, d);
    EXPECT_EQ(r.flag, BH_ZERO);
    EXPECT_EQ(zlk_errorflag(), 1);
    EXPECT_NE(e.get().find(coef_kindword(BH_DBL)), std::string::npos);
  }
  // the midpoint in the point modes
  cctx.ctx.setModenum(NUMDBL);
  coef one = dblc(1.0), two = dblc(2.0);
  coef m = interval_cree(one, two);
  ASSERT_EQ(m.flag, BH_DBL);
  EXPECT_EQ(coef2type<double>(m), 1.5);
  cctx.ctx.setModenum(NUMRAT);
  // The midpoint is exact here: (1/1 + 2/1) / 2 = 3/2, read back as numerator 3 and denominator 2.
  coef r1 = ratc(1, 1), r2 = ratc(2, 1);
  coef mr = interval_cree(r1, r2);
  ASSERT_EQ(mr.flag, BH_RAT);
  EXPECT_EQ(ratv(mr).num, 3);
  EXPECT_EQ(ratv(mr).den, 2);
  drop(a), drop(b), drop(h), drop(zz);
}

TEST_F(IntervalKind, DivisionByTheZeroIntervalIsError302) {
  coef one = ivc(1, 1), zero = ivc(0, 0), around = ivc(-1, 1);
  {
    // The block ends this error capture before the next one starts. The check for error flag 0
    // further down needs the first error not to carry over.
    t_test_errors e;
    coef r = division(one, 1, zero, 1);
    EXPECT_EQ(r.flag, BH_ZERO);
    EXPECT_EQ(zlk_errorflag(), 1);
    EXPECT_NE(e.get().find("division par zéro"), std::string::npos);
  }
  t_test_errors e;
  // The divisor contains 0 without being [0, 0]. Quotients 1/b grow without limit on both sides of
  // 0, so the result is the whole line and no error is raised.
  coef w = division(one, 1, around, 1);
  ASSERT_EQ(w.flag, BH_INTDBL);
  EXPECT_EQ(ivv(w).inf, -INFINITY);
  EXPECT_EQ(ivv(w).sup, INFINITY);
  EXPECT_EQ(zlk_errorflag(), 0);
  drop(one), drop(zero), drop(around), drop(w);
}

// Sums, products and quotients through the table enclose the exact result of any
// two points of the operands.
TEST_F(IntervalKind, ArithmeticEnclosesEveryPointResult) {
  // The fixed seed makes the index i printed on a failure enough to find the same operands again.
  std::mt19937_64 rng(20261217);
  std::uniform_real_distribution<double> u(-100.0, 100.0), t(0.0, 1.0);
  mpq_t qa, qb, qr;
  mpq_inits(qa, qb, qr, nullptr);
  for (int i = 0; i < 20000; ++i) {
    double a1 = u(rng), a2 = u(rng), b1 = u(rng), b2 = u(rng);
    if (a1 > a2) std::swap(a1, a2);
    if (b1 > b2) std::swap(b1, b2);
    if (i % 7 == 0) a2 = a1;  // point intervals too
    const double pa = a1 + (a2 - a1) * t(rng), pb = b1 + (b2 - b1) * t(rng);
    coef a = ivc(a1, a2), b = ivc(b1, b2);
    // Rounding in a1 + (a2 - a1) * t can land just outside the interval. Without the clamp the
    // exact check could reject a correct enclosure.
    mpq_set_d(qa, std::clamp(pa, a1, a2));
    mpq_set_d(qb, std::clamp(pb, b1, b2));
    coef s = zlk_addcoef(a, 1, b, 1);
    mpq_add(qr, qa, qb);
    // An exactly cancelling sum has the zero kind and no interval to read.
    if (s.flag == BH_INTDBL) { EXPECT_TRUE(holds(ivv(s), qr)) << i; }
    coef p = zlk_mulcoef(a, 1, b, 1);
    mpq_mul(qr, qa, qb);
    ASSERT_EQ(p.flag, BH_INTDBL);
    EXPECT_TRUE(holds(ivv(p), qr)) << i;
    // The sampled divisor may be exactly 0, and mpq_div must not be called with it.
    if (mpq_sgn(qb) != 0) {
      coef d = division(a, 1, b, 1);
      mpq_div(qr, qa, qb);
      ASSERT_EQ(d.flag, BH_INTDBL);
      if (a1 <= 0 && 0 <= a2 && b1 <= 0 && 0 <= b2) {
        // 0/0 is possible: the library's undefined result, which claims nothing
        EXPECT_TRUE(std::isnan(ivv(d).inf) && std::isnan(ivv(d).sup)) << i;
      } else {
        EXPECT_TRUE(holds(ivv(d), qr)) << i;
      }
      drop(d);
    }
    drop(a), drop(b), drop(s), drop(p);
  }
  mpq_clears(qa, qb, qr, nullptr);
}

TEST_F(IntervalKind, PowersAndFunctionsEnclose) {
  coef x = ivc(-2, 3);
  // Both factors of a square are the same number, so [-2, 3] gives [0, 9]. Multiplying the
  // interval by itself as if independent would give [-6, 9].
  coef sq = g_zlk_coef_vtable[BH_INTDBL].power_ui(nullptr, &x, 1, 2);
  ASSERT_EQ(sq.flag, BH_INTDBL);
  EXPECT_EQ(ivv(sq).inf, 0.0);
  EXPECT_EQ(ivv(sq).sup, 9.0);
  coef cu = g_zlk_coef_vtable[BH_INTDBL].power_ui(nullptr, &x, 1, 3);
  // The true range of the cube is [-8, 27]. The expected -18 equals -2 * 9, the lower bound of
  // [-2, 3] times the square [0, 9]: wider, yet still an enclosure.
  EXPECT_EQ(ivv(cu).inf, -18.0);  // the library's cube of [-2, 3]
  EXPECT_EQ(ivv(cu).sup, 27.0);
  coef ab = g_zlk_coef_vtable[BH_INTDBL].abs(nullptr, &x, 1);
  // The operand contains 0, so the lower bound is 0 and not the smaller magnitude of the bounds,
  // 2.
  EXPECT_EQ(ivv(ab).inf, 0.0);
  EXPECT_EQ(ivv(ab).sup, 3.0);
  coef e = ivc(0, 1);
  coef ex = g_zlk_coef_vtable[BH_INTDBL].exp(nullptr, &e, 1);
  EXPECT_LE(ivv(ex).inf, 1.0);
  EXPECT_GE(ivv(ex).sup, std::exp(1.0));
  drop(x), drop(sq), drop(cu), drop(ab), drop(e), drop(ex);
}

TEST_F(IntervalKind, OrderIsCertain) {
  const t_coef_vtable& r = g_zlk_coef_vtable[BH_INTDBL];
  // A comparison is 1 only if it holds for every pair of points. [1, 2] <= [2, 3] is certain, but
  // < is not, since both may be 2. Overlapping intervals answer 0 to all four, so a 0 from cmplt
  // must not be read as "greater or equal".
  struct {
    double a1, a2, b1, b2;
    int lt, le, gt, ge;
  } cases[] = {
      {3, 4, 1, 2, 0, 0, 1, 1},  // apart
      {2, 4, 1, 3, 0, 0, 0, 0},  // overlapping: neither
      {2, 3, 1, 2, 0, 0, 0, 1},  // touching
      {1, 2, 2, 3, 0, 1, 0, 0},
  };
  for (auto& t : cases) {
    coef a = ivc(t.a1, t.a2), b = ivc(t.b1, t.b2);
    EXPECT_EQ(r.cmplt[BH_INTDBL](&a, &b), t.lt) << t.a1 << " " << t.b1;
    EXPECT_EQ(r.cmple[BH_INTDBL](&a, &b), t.le) << t.a1 << " " << t.b1;
    EXPECT_EQ(r.cmpgt[BH_INTDBL](&a, &b), t.gt) << t.a1 << " " << t.b1;
    EXPECT_EQ(r.cmpge[BH_INTDBL](&a, &b), t.ge) << t.a1 << " " << t.b1;
    drop(a), drop(b);
  }
  coef nan = ivc(NAN, NAN), z = coef_zero();
  // NaN bounds make nothing certain, not even equality of an interval with itself.
  EXPECT_EQ(r.cmpeq[BH_INTDBL](&nan, &nan), 0);
  EXPECT_EQ(r.cmpge[BH_ZERO](&nan, &z), 0);
  EXPECT_EQ(r.cmple[BH_ZERO](&nan, &z), 0);
  drop(nan);
}

// Integer reads of an interval saturate past the 64-bit range: 2^63 - 1 in
// doubles is 2^63, which a plain conversion turns into the lowest integer.
TEST_F(IntervalKind, IntegerReadsSaturate) {
  const t_coef_vtable& r = g_zlk_coef_vtable[BH_INTDBL];
  const double p63 = 9223372036854775808.0;
  struct {
    double lo, hi;
    long long whole;
  } cases[] = {
      {p63, p63, INT64_MAX},
      {-p63, -p63, INT64_MIN},
      {4 * p63, 4 * p63, INT64_MAX},
      {-4 * p63, -4 * p63, INT64_MIN},
      {-7, -7, -7},
      {p63 / 2, p63 / 2, 1LL << 62},
  };
  for (auto& t : cases) {
    coef a = ivc(t.lo, t.hi);
    EXPECT_EQ(r.coef2entier(&a), t.whole) << t.lo;
    EXPECT_EQ(r.coef2ll(&a), t.whole) << t.lo;
    drop(a);
  }
}

TEST_F(IntervalKind, TextForms) {
  // The printed upper bound of [1, 1] ends in 1, one unit up in the last decimal, so the text
  // encloses the value too. With affc 9 a parenthesised figure follows, 0 for this point interval.
  // The returned width must match the length of the text.
  struct {
    double lo, hi;
    int affc;
    const char* text;
    int width;
  } cases[] = {
      {1, 1, 1, "[+1.000000000000000E0,+1.000000000000001E0]", 43},
      {1, 1, 9, "[+1.000000000000000E0,+1.000000000000001E0 (   0.000000E+00)]", 61},
      {-INFINITY, INFINITY, 1, "[-INF,+INF]", 11},
  };
  for (auto& t : cases) {
    t_dbiasinterval x{t.lo, t.hi};
    int n = 0;
    EXPECT_EQ(machine_written([&](FILE* f) { n = sortie_fact_std(t.affc, f, x); }), t.text);
    EXPECT_EQ(n, t.width) << t.text;
  }
  t_dbiasinterval x{1, 2};
  EXPECT_EQ(machine_written([&](FILE* f) { sortie_fact_tex(1, f, x); }),
            "\\left[+1.000000000000000E0,+2.000000000000001E0\\right]");
  coef c = ivc(1, 2), zc = coef_zero();
  (void)zc;
  // Source code output has room for one number, so [1, 2] collapses to its midpoint 1.5. The two
  // cells differ in the exponent letter, D for Fortran and E for C.
  EXPECT_EQ(machine_written([&](FILE* f) { g_zlk_coef_vtable[BH_INTDBL].fortran_write(f, &c); }), "+1.5D0");
  EXPECT_EQ(machine_written([&](FILE* f) { g_zlk_coef_vtable[BH_INTDBL].c_write(f, &c); }), "+1.5E0");
  drop(c);
}

TEST_F(IntervalKind, FileBoundsReadOutwardAndLongTokensFail) {
  // A number of 300 digits still fits in a double, so those rows fail on the length of the token,
  // not on its range. The last row lacks a second bound.
  struct {
    std::string text;
    int ok;
  } cases[] = {
      {"0.1 0.2\n", 1},
      {std::string(300, '1') + " 2\n", 0},  // never split into two bounds
      {"1 " + std::string(300, '2') + "\n", 0},
      {"1\n", 0},
  };
  for (auto& t : cases) {
    FILE* f = machine_textfile(t.text);
    t_dbiasinterval v{}, *pv = &v;
    EXPECT_EQ(loadFcoef(pv, f), t.ok) << t.text.substr(0, 20);
    fclose(f);
    if (t.ok) {
      // the decimal values, not only their nearest doubles, lie inside
      mpq_t q;
      mpq_init(q);
      mpq_set_si(q, 1, 10);
      EXPECT_TRUE(holds(v, q));
      mpq_set_si(q, 1, 5);
      EXPECT_TRUE(holds(v, q));
      mpq_clear(q);
      // The double nearest to 0.1 lies slightly above 1/10, so a lower bound rounded outward must
      // be strictly below it.
      EXPECT_LT(v.inf, 0.1);
    }
  }
}

}  // namespace
