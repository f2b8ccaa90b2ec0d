// The machine and cell forms of the typed interface: complex quad arithmetic
// against the complex double one, the overflow-checked rational forms against
// exact GMP arithmetic, cell forms against value forms, squaring powers against
// repeated products, and the coefficient conjugate.
#include "numbers/complex/typed_cells.h"
#include <gmp.h>
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <random>
#include "coef/coefutil.h"
#include "numbers/mp/mp_pow.h"
#include "numbers/common/coef_funcmath.h"
#include "numbers/complex/zquadcoef.h"
#include "numbers/machine_testing.h"

namespace {

bool same(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b)); }
bool same(const zquad& a, const zquad& b) { return same(a.re, b.re) && same(a.im, b.im); }
bool same(const complexe& a, const zquad& b) { return same(a.re, b.re) && same(a.im, b.im); }
bool same(const complexe& a, const complexe& b) { return same(a.re, b.re) && same(a.im, b.im); }
bool same(const t_zintmp& a, const t_zintmp& b) { return !mpz_cmp(a.re, b.re) && !mpz_cmp(a.im, b.im); }
bool same(const t_zratmp& a, const t_zratmp& b) { return mpq_equal(a.re, b.re) && mpq_equal(a.im, b.im); }
bool same(const zrat& a, const zrat& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The exact value of a rational form as a GMP rational (false when fallen back).
bool exact(mpq_t q, const ratovf& x) {
  if (ratovf_isdbl(x)) return false;
  mpq_set_si(q, 0, 1);
  mpz_set_si(mpq_numref(q), x.num);
  mpz_set_si(mpq_denref(q), x.den);
  mpq_canonicalize(q);
  return true;
}
// A double fallback is the exact value to a few roundings of double arithmetic.
::testing::AssertionResult near(double d, const mpq_t q) {
  const double e = mpq_get_d(q);
  if (std::fabs(d - e) <= 1e-12 * std::fabs(e)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << d << " is not " << e;
}
void setq(mpq_t q, const rationnel& x) {
  mpz_set_si(mpq_numref(q), x.num);
  mpz_set_si(mpq_denref(q), x.den);
  mpq_canonicalize(q);
}

struct Rng {
  std::mt19937_64 g{29};
  double d(double lo = -1e3, double hi = 1e3) { return std::uniform_real_distribution<double>(lo, hi)(g); }
  long long i(long long lo, long long hi) { return std::uniform_int_distribution<long long>(lo, hi)(g); }
  zquad zq() { return zquad{d(), d()}; }
  rationnel rat(long long m = 1000) {
    long long n = i(-m, m), den = i(1, m);
    const long long g0 = std::gcd(n < 0 ? -n : n, den);
    return rationnel{n / g0, den / g0};
  }
  zrat zr(long long m = 1000) { return zrat{rat(m), rat(m)}; }
};

}  // namespace

// Complex quad arithmetic is the complex double arithmetic on the same parts,
// bit for bit, with quad real and int operands on either side.
TEST(TypedCells, ComplexQuadFollowsTheComplexDouble) {
  Rng r;
  for (int n = 0; n < 300; ++n) {
    const zquad a = r.zq(), b = n % 7 ? r.zq() : zquad{0.0, r.d()};
    const double x = r.d();
    const complexe ca{a.re, a.im}, cb{b.re, b.im}, cx{x, 0.0};
    zquad q;
    complexe c;
    add(q, a, b), c = i_compl_add(ca, cb);
    EXPECT_TRUE(same(c, q));
    sub(q, a, b), c = i_compl_sub(ca, cb);
    EXPECT_TRUE(same(c, q));
    mul(q, a, b), c = i_compl_mul(ca, cb);
    EXPECT_TRUE(same(c, q));
    div(q, a, b), c = i_compl_div(ca, cb);
    EXPECT_TRUE(same(c, q));
    div(q, x, b), c = i_compl_div2d(x, cb.re, cb.im);
    EXPECT_TRUE(same(c, q));
    sub(q, x, a);
    EXPECT_TRUE(same(complexe{x - a.re, -a.im}, q));
    mul(q, a, 3);
    EXPECT_TRUE(same(complexe{a.re * 3, a.im * 3}, q));
    div(q, a, -4);
    EXPECT_TRUE(same(complexe{a.re / -4, a.im / -4}, q));
    // dest += a*b is the product, then the sum; dest -= a*b undoes it in exact cases
    zquad d = b;
    fminc(d, a, b), c = i_compl_add(cb, i_compl_mul(ca, cb));
    EXPECT_TRUE(same(c, d));
    fminc(d = b, x, a), c = i_compl_add(cb, i_compl_mul(cx, ca));
    EXPECT_TRUE(same(c, d));
    fminc(d = b, x, x);
    EXPECT_TRUE(same(zquad{b.re + x * x, b.im}, d));
    fmsub(d = b, a, b), c = i_compl_sub(cb, i_compl_mul(ca, cb));
    EXPECT_TRUE(same(c, d));
    // the destination may be an operand
    d = a;
    mul(d, d, b);
    mul(q, a, b);
    EXPECT_TRUE(same(q, d));
  }
  // the tie |c| = |d| takes the branch scaled by the imaginary part; a zero
  // divisor gives NaN parts; a huge divisor keeps double accuracy
  zquad q;
  div(q, zquad{1, 0}, zquad{1, 1});
  EXPECT_TRUE(same(zquad{0.5, -0.5}, q));
  div(q, zquad{1, 2}, zquad{0, 0});
  EXPECT_TRUE(std::isnan(q.re) && std::isnan(q.im));
  div(q, 1.0, zquad{1e200, 1e200});
  EXPECT_DOUBLE_EQ(q.re, 0.5e-200);
  EXPECT_DOUBLE_EQ(q.im, -0.5e-200);
  // the one-operand members
  neg(q, -0.0);
  EXPECT_TRUE(same(zquad{0.0, 0.0}, q));
  conj(q, zquad{1, 2});
  EXPECT_TRUE(same(zquad{1, -2}, q));
  double m;
  zlk_abs(m, zquad{3, 4});
  EXPECT_EQ(m, 5);
  norm2(m, zquad{3, 4});
  EXPECT_EQ(m, 25);
}

// Every overflow-checked result is the exact GMP one while it fits, and the
// double of that value once it has fallen back; a fallen-back operand keeps
// the result in double.
TEST(TypedCells, RationalFormsAgreeWithExactArithmetic) {
  Rng r;
  mpq_t e, a, b, t;
  mpq_inits(e, a, b, t, nullptr);
  for (int n = 0; n < 500; ++n) {
    const long long m = n % 5 == 0 ? 4000000000LL : 1000;
    const rationnel x = r.rat(m), y = r.rat(m);
    const int k = (int)r.i(-50, 50) | 1;
    setq(a, x), setq(b, y);
    struct {
      const char* what;
      ratovf got;
      void (*gmp)(mpq_ptr, mpq_srcptr, mpq_srcptr);
      bool intop;
    } rows[4];
    ratovf v;
    add(v, toratovf(x), y);
    rows[0] = {"add", v, mpq_add, false};
    mul(v, toratovf(x), y);
    rows[1] = {"mul", v, mpq_mul, false};
    mul(v, toratovf(x), k);
    rows[2] = {"mul int", v, mpq_mul, true};
    div(v, toratovf(x), k);
    rows[3] = {"div int", v, mpq_div, true};
    for (auto& row : rows) {
      if (row.intop) mpq_set_si(b, k, 1);
      row.gmp(e, a, b);
      if (exact(t, row.got))
        EXPECT_TRUE(mpq_equal(t, e)) << row.what << " " << x.num << "/" << x.den;
      else
        EXPECT_TRUE(near(ratovf_getdbl(row.got), e)) << row.what;
      setq(b, y);
    }
    if (y.num != 0) {
      div(v, x, y);
      mpq_div(e, a, b);
      if (exact(t, v)) {
        EXPECT_TRUE(mpq_equal(t, e));
      }
    }
    // a fallen-back first operand gives a double however small the second is
    const ratovf big = toratovf(1e300);
    add(v, big, y);
    EXPECT_TRUE(ratovf_isdbl(v));
    EXPECT_EQ(ratovf_getdbl(v), 1e300 + rat2dbl(y));
    mul(v, big, k);
    EXPECT_EQ(ratovf_getdbl(v), 1e300 * k);
    // fmsub is fminc of the negated factor
    ratovf acc = toratovf(y), back;
    fmsub(acc, x, y);
    back = acc;
    fminc(back, x, y);
    if (!ratovf_isdbl(acc) && !ratovf_isdbl(back)) {
      EXPECT_EQ(std::memcmp(&back, &y, sizeof y), 0);
    }
  }
  // abs keeps the fallen-back mark; a rational's abs and negation
  ratovf v;
  zlk_abs(v, toratovf(-2.5));
  EXPECT_TRUE(ratovf_isdbl(v));
  EXPECT_EQ(ratovf_getdbl(v), 2.5);
  rationnel q;
  zlk_abs(q, rationnel{-3, 4});
  EXPECT_EQ(q.num, 3);
  neg(q, q);
  EXPECT_EQ(q.num, -3);
  mpq_clears(e, a, b, t, nullptr);
}

// Complex rational forms with real, complex, int and cell operands give the
// exact complex GMP rational result, or its complex double after an overflow.
TEST(TypedCells, ComplexRationalFormsAgreeWithExactArithmetic) {
  Rng r;
  t_zratmp e, a, b;
  allocate(e), allocate(a), allocate(b);
  auto toq = [](t_zratmp& z, const zrat& x) {
    setq(z.re, x.re);
    setq(z.im, x.im);
  };
  auto check = [&](const zratovf& got, const char* what) {
    if (zratovf_iszdbl(got)) {
      const complexe c = zratovf_getzdbl(got);
      EXPECT_TRUE(near(c.re, e.re)) << what;
      EXPECT_TRUE(near(c.im, e.im)) << what;
      return;
    }
    mpq_t t;
    mpq_init(t);
    EXPECT_TRUE(exact(t, got.re) && mpq_equal(t, e.re)) << what;
    EXPECT_TRUE(exact(t, got.im) && mpq_equal(t, e.im)) << what;
    mpq_clear(t);
  };
  for (int n = 0; n < 300; ++n) {
    const long long m = n % 4 == 0 ? 3000000000LL : 100;
    zrat x = r.zr(m), y = r.zr(m);
    if (y.re.num == 0 && y.im.num == 0) y.re = rationnel{1, 1};
    const rationnel s = r.rat(m);
    zrat* px = &x;
    zrat* py = &y;
    toq(a, x), toq(b, y);
    zratovf got;
    add(got, px, py), add(e, a, b);
    check(got, "add cells");
    mul(got, x, py), mul(e, a, b);
    check(got, "mul");
    div(got, px, y), div(e, a, b);
    check(got, "div");
    sub(got, x, s);
    setq(e.re, s);
    mpq_sub(e.re, a.re, e.re);
    mpq_set(e.im, a.im);
    check(got, "sub real");
    mul(got, s, px);
    toq(b, zrat{s, {0, 1}});
    mul(e, b, a);
    check(got, "mul real");
    div(got, 7, py);
    toq(a, zrat{{7, 1}, {0, 1}}), toq(b, y);
    div(e, a, b);
    check(got, "int / complex");
    // conj and norm2 of the exact and the fallen-back forms
    zrat c;
    conj(c, x);
    EXPECT_TRUE(same(c, zrat{x.re, {-x.im.num, x.im.den}}));
    ratovf nn;
    norm2(nn, x);
    mpq_t w, t2;
    mpq_inits(w, t2, nullptr);
    toq(a, x);
    norm2(w, a);
    if (exact(t2, nn))
      EXPECT_TRUE(mpq_equal(t2, w));
    else
      EXPECT_TRUE(near(ratovf_getdbl(nn), w));
    mpq_clears(w, t2, nullptr);
  }
  zratovf f = tozratovf(complexe{1, 2}), g;
  conj(g, f);
  EXPECT_TRUE(zratovf_iszdbl(g));
  EXPECT_EQ(zratovf_getzdbl(g).im, -2);
  ratovf nn;
  norm2(nn, f);
  EXPECT_EQ(ratovf_getdbl(nn), 5);
  clear(e), clear(a), clear(b);
}

// A member whose arguments are cells computes what its value form computes on
// the pointed records, and writes a cell destination in place.
TEST(TypedCells, CellFormsComputeTheValueForms) {
  Rng r;
  for (int n = 0; n < 100; ++n) {
    zquad a = r.zq(), b = r.zq(), v, w = {0, 0};
    double x = r.d(), y = r.d(), dv, dw = 0;
    zquad* pa = &a;
    zquad* pb = &b;
    zquad* pw = &w;
    double* px = &x;
    double* py = &y;
    double* pdw = &dw;
    add(v, a, b), add(pw, pa, pb);
    EXPECT_TRUE(same(v, w));
    sub(v, a, x), sub(pw, pa, px);
    EXPECT_TRUE(same(v, w));
    mul(v, x, b), mul(w, px, pb);
    EXPECT_TRUE(same(v, w));
    div(v, a, b), div(pw, pa, b);
    EXPECT_TRUE(same(v, w));
    div(v, x, b), div(pw, px, pb);
    EXPECT_TRUE(same(v, w));
    v = w = a;
    fminc(v, x, b), fminc(pw, px, pb);
    EXPECT_TRUE(same(v, w));
    EXPECT_EQ(pw, &w);
    add(dv, x, y), add(pdw, px, py);
    EXPECT_TRUE(same(dv, dw));
    mul(dv, x, y), mul(dw, px, y);
    EXPECT_TRUE(same(dv, dw));
    zlk_abs(dv, a), zlk_abs(pdw, pa);
    EXPECT_TRUE(same(dv, dw));
    norm2(dv, a), norm2(dw, pa);
    EXPECT_TRUE(same(dv, dw));
    neg(dv, x), neg(pdw, px);
    EXPECT_TRUE(same(dv, dw));
    // a complex double with a Gaussian integer or complex rational cell
    t_zintmp u;
    t_zratmp q;
    allocate(u), allocate(q);
    mpz_set_si(u.re, r.i(-99, 99)), mpz_set_si(u.im, r.i(-99, 99));
    mpq_set_si(q.re, r.i(-99, 99), 7), mpq_set_si(q.im, r.i(-99, 99), 3);
    t_zintmp* pu = &u;
    t_zratmp* pq = &q;
    const complexe c{a.re, a.im};
    complexe cv, cw;
    add(cv, c, u), add(cw, c, pu);
    EXPECT_TRUE(same(cv, cw));
    mul(cv, q, c), mul(cw, pq, c);
    EXPECT_TRUE(same(cv, cw));
    div(cv, x, q), div(cw, x, pq);
    EXPECT_TRUE(same(cv, cw));
    // Gaussian integers and complex rationals in cells, the destination an operand
    t_zintmp uv, uw;
    allocate(uv), allocate(uw);
    mul(uv, u, u);
    mpz_set(uw.re, u.re), mpz_set(uw.im, u.im);
    t_zintmp* puw = &uw;
    mul(puw, puw, pu);
    EXPECT_TRUE(same(uv, uw));
    t_zratmp qv, qw;
    allocate(qv), allocate(qw);
    mpq_set(qv.re, q.re), mpq_set(qv.im, q.im);
    mpq_set(qw.re, q.re), mpq_set(qw.im, q.im);
    t_zratmp* pqw = &qw;
    fminc(qv, u, q), fminc(pqw, pu, pq);
    EXPECT_TRUE(same(qv, qw));
    div(qv, u, q), div(pqw, pu, pq);
    EXPECT_TRUE(same(qv, qw));
    conj(uv, u), conj(puw, pu);
    EXPECT_TRUE(same(uv, uw));
    clear(u), clear(q), clear(uv), clear(uw), clear(qv), clear(qw);
  }
}

// Squaring powers of the machine complex forms and the checked rational equal
// repeated products (exactly for small Gaussian values) and the kinds' powers.
TEST(TypedCells, SquaringPowersOfMachineForms) {
  Rng r;
  for (int n = 0; n < 100; ++n) {
    const unsigned e = (unsigned)r.i(0, 12);
    const complexe c{(double)r.i(-9, 9), (double)r.i(-9, 9)};
    complexe pc, rc{1, 0};
    pow_ui_generic(pc, c, e);
    for (unsigned i = 0; i < e; ++i) mul(rc, rc, c);
    // equal values (the sign of a zero part may differ with the order of the products)
    EXPECT_TRUE(pc.re == rc.re && pc.im == rc.im) << c.re << "+i" << c.im << "^" << e;
    const zquad q{r.d(-2, 2), r.d(-2, 2)};
    zquad pq, kq;
    pow_ui_generic(pq, q, e);
    pow_ui(kq, q, e);
    EXPECT_TRUE(same(pq, kq)) << e;
    const rationnel x = r.rat(30);
    ratovf px, rx{1, 1};
    pow_ui_generic(px, toratovf(x), e);
    for (unsigned i = 0; i < e; ++i) mul(rx, rx, x);
    EXPECT_EQ(std::memcmp(&px, &rx, sizeof px), 0) << x.num << "/" << x.den << "^" << e;
  }
  // 3^41 does not fit in 64 bits: the power falls back to its double
  ratovf p;
  pow_ui_generic(p, ratovf{3, 1}, 41);
  EXPECT_TRUE(ratovf_isdbl(p));
  EXPECT_DOUBLE_EQ(ratovf_getdbl(p), std::pow(3.0, 41));
  ratovf_setdbl(p, 0);
  ratovf one;
  pow_ui_generic(one, p, 0U);
  p = one;
  EXPECT_EQ(p.num, 1);
  EXPECT_EQ(p.den, 1);
}

// dest += a*b of a complex rational destination with mixed exact operands is
// exactly dest + a*b formed with both operands made complex rationals first.
TEST(TypedCells, MixedExactAccumulationIsExact) {
  Rng r;
  mpz_t z1, z2;
  mpq_t q1;
  t_zintmp u;
  t_zratmp d0, d1, want, ta, tb;
  mpz_inits(z1, z2, nullptr);
  mpq_init(q1);
  allocate(u), allocate(d0), allocate(d1), allocate(want), allocate(ta), allocate(tb);
  for (int n = 0; n < 200; ++n) {
    mpz_set_si(z1, r.i(-1000, 1000)), mpz_set_si(z2, n % 9 ? r.i(-1000, 1000) : 0);
    mpq_set_si(q1, r.i(-1000, 1000), (unsigned long)r.i(1, 99));
    mpq_canonicalize(q1);
    mpz_set_si(u.re, r.i(-99, 99)), mpz_set_si(u.im, r.i(-99, 99));
    mpq_set_si(d0.re, r.i(-99, 99), 7), mpq_set_si(d0.im, r.i(-99, 99), 5);
    mpq_canonicalize(d0.re), mpq_canonicalize(d0.im);
    auto run = [&](const char* what, auto&& acc, auto&& a, auto&& b) {
      assign(d1, d0);
      acc(d1);
      assign(ta, a), assign(tb, b);
      mul(want, ta, tb);
      add(want, want, d0);
      EXPECT_TRUE(same(want, d1)) << what;
    };
    run("zintmp, mpq", [&](t_zratmp& d) { fminc(d, u, q1); }, u, q1);
    run("mpq, zintmp", [&](t_zratmp& d) { fminc(d, q1, u); }, q1, u);
    run("mpz, mpz", [&](t_zratmp& d) { fminc(d, z1, z2); }, z1, z2);
    run("mpz, mpq", [&](t_zratmp& d) { fminc(d, z1, q1); }, z1, q1);
    run("mpq, mpz", [&](t_zratmp& d) { fminc(d, q1, z1); }, q1, z1);
    run("zintmp, mpz", [&](t_zratmp& d) { fminc(d, u, z2); }, u, z2);
    run("mpz, zintmp", [&](t_zratmp& d) { fminc(d, z2, u); }, z2, u);
    // a complex double destination reads the GMP operand as a double
    complexe c{r.d(), r.d()}, w = c;
    const complexe b{r.d(), r.d()};
    fminc(c, q1, b);
    w = i_compl_add(w, i_compl_mul(complexe{mpq_get_d(q1), 0.0}, b));
    EXPECT_TRUE(same(w, c));
  }
  mpz_clears(z1, z2, nullptr);
  mpq_clear(q1);
  clear(u), clear(d0), clear(d1), clear(want), clear(ta), clear(tb);
}

namespace {

// Every type combination that templated code instantiates exists: a missing
// member fails the build here rather than in a later kernel's template.
template <class D, class A, class B>
constexpr bool has_add = requires(D& d, const A& a, const B& b) { add(d, a, b); };
template <class D, class A, class B>
constexpr bool has_sub = requires(D& d, const A& a, const B& b) { sub(d, a, b); };
template <class D, class A, class B>
constexpr bool has_mul = requires(D& d, const A& a, const B& b) { mul(d, a, b); };
template <class D, class A, class B>
constexpr bool has_div = requires(D& d, const A& a, const B& b) { div(d, a, b); };
template <class D, class A, class B>
constexpr bool has_fminc = requires(D& d, const A& a, const B& b) { fminc(d, a, b); };
template <class D, class A, class B>
constexpr bool has_all4 = has_add<D, A, B> && has_mul<D, A, B> && has_div<D, A, B>;

typedef __mpz_struct* mpz;
typedef __mpq_struct* mpq;
typedef __mpfr_struct* mpfr;
typedef __mpc_struct* mpc;
typedef double* quadp;

// value forms
static_assert(has_all4<zquad, zquad, zquad> && has_all4<zquad, zquad, double> && has_sub<zquad, double, zquad>);
static_assert(has_mul<zquad, zquad, int> && has_div<zquad, zquad, int> && has_div<zquad, double, zquad>);
static_assert(has_add<ratovf, ratovf, rationnel> && has_mul<ratovf, ratovf, int> && has_div<ratovf, ratovf, int>);
static_assert(has_div<ratovf, rationnel, rationnel> && has_div<ratovf, rationnel, int>);
static_assert(has_all4<zratovf, zrat, rationnel> && has_all4<zratovf, zrat, zrat> && has_all4<zratovf, zratovf, ratovf>);
static_assert(has_all4<zratovf, ratovf, zratovf> && has_all4<zratovf, zratovf, rationnel>);
static_assert(has_mul<zratovf, zrat, int> && has_div<zratovf, int, zrat> && has_div<zratovf, int, zratovf>);
static_assert(has_all4<complexe, complexe, double> && has_all4<complexe, double, complexe>);
static_assert(has_all4<complexe, complexe, mpz> && has_all4<complexe, mpq, complexe> && has_all4<complexe, complexe, ratovf>);
static_assert(has_all4<complexe, complexe, zratovf> && has_all4<complexe, t_zintmp, complexe> &&
              has_all4<complexe, complexe, t_zratmp>);
static_assert(has_all4<complexe, double, t_zintmp> && has_all4<complexe, t_zratmp, double>);
static_assert(has_all4<double, double, mpz> && has_all4<double, mpq, double> && has_all4<double, rationnel, double>);
static_assert(has_add<double, double, ratovf> && has_mul<double, double, ratovf> && has_add<double, double, mpfr>);
static_assert(has_all4<t_zratmp, t_zratmp, mpz> && has_all4<t_zratmp, mpz, t_zratmp> && has_all4<t_zratmp, t_zintmp, t_zratmp>);
static_assert(has_all4<t_zratmp, t_zratmp, t_zintmp> && has_all4<t_zratmp, mpq, t_zintmp> && has_all4<t_zratmp, t_zintmp, mpq>);
static_assert(has_sub<t_zratmp, mpz, t_zratmp> && has_sub<t_zratmp, t_zintmp, mpq> && has_div<t_zratmp, int, t_zratmp>);
static_assert(has_div<t_zratmp, t_zintmp, int> && has_mul<t_zratmp, t_zratmp, int>);
static_assert(has_all4<mpc, mpc, mpfr> && has_all4<mpc, mpfr, mpc> && has_div<mpc, int, mpc> && has_div<mpc, mpfr, int>);
static_assert(has_fminc<zquad, double, double> && has_fminc<zquad, zquad, double> && has_fminc<zratovf, zrat, rationnel>);
static_assert(has_fminc<zratovf, ratovf, ratovf> && has_fminc<zratovf, zratovf, ratovf>);
static_assert(has_fminc<complexe, mpz, complexe> && has_fminc<complexe, complexe, mpq> &&
              has_fminc<complexe, t_zintmp, double> && has_fminc<complexe, double, t_zratmp>);
static_assert(has_fminc<complexe, ratovf, complexe> && has_fminc<complexe, zrat*, double> &&
              has_fminc<double, ratovf, double> && has_fminc<double, double, rationnel>);
// cell forms
static_assert(has_all4<zquad*, zquad*, zquad*> && has_all4<zquad, zquad*, zquad> && has_all4<zquad*, quadp, zquad*>);
static_assert(has_all4<zquad*, zquad*, quadp> && has_mul<zquad, zquad, quadp> && has_div<zquad, quadp, zquad>);
static_assert(has_add<quadp, quadp, quadp> && has_mul<double, quadp, double> && has_div<double, quadp, double>);
static_assert(has_fminc<zquad*, zquad*, zquad*> && has_fminc<zquad, quadp, zquad> && has_fminc<quadp, quadp, quadp>);
static_assert(has_add<t_zintmp*, t_zintmp*, t_zintmp*> && has_mul<t_zintmp, mpz, t_zintmp*> &&
              has_fminc<t_zintmp*, t_zintmp*, t_zintmp*>);
static_assert(has_all4<t_zratmp*, t_zratmp*, t_zratmp*> && has_all4<t_zratmp*, t_zintmp*, mpq> &&
              has_all4<t_zratmp, t_zratmp*, mpz>);
static_assert(has_fminc<t_zratmp*, mpq, t_zratmp*> && has_fminc<t_zratmp, t_zratmp*, t_zratmp*>);
static_assert(has_all4<complexe, complexe, zrat*> && has_all4<complexe, t_zintmp*, complexe> &&
              has_all4<complexe, double, t_zratmp*>);
static_assert(has_all4<zratovf, zrat*, zrat*> && has_all4<zratovf, rationnel, zrat*> && has_add<zratovf, zratovf, zrat*>);
static_assert(requires(zrat*& d, zrat* const& a, t_zintmp*& u, t_zintmp* const& v, double*& q, zquad* const& z) {
  conj(d, a);
  conj(u, v);
  zlk_abs(q, q);
  norm2(q, z);
});

}  // namespace
