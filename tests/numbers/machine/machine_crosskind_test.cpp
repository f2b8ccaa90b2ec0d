// One kind against another on random values: the quad cells give the double
// cells' values, the complex quad cells the complex double cells' values, and the
// exact order of machine rationals agrees with that of GMP rationals.
#include <gtest/gtest.h>
#include <gmp.h>
#include <cmath>
#include <cstring>
#include <numeric>
#include <random>
#include "coef/bool_struct.h"
#include "coef/coefutil.h"
#include "coef/coefvalue.h"
#include "numbers/mp/intmpcoef.h"
#include "numbers/machine_testing.h"
#include "numbers/machine/quadcoef.h"
#include "numbers/mp/ratmpcoef.h"
#include "numbers/complex/zquadcoef.h"
#include "series/trunc/trunc.h"

namespace {

// Cells of the coefficient tables are called directly, and the same value held in two number kinds
// must give matching results. Quad results are compared with double ones, exactly for real cells
// and within a tolerance for complex ones, and comparisons of machine rationals with those of GMP
// rationals. The last test instead compares products under a truncation with ordinary products.
// Each test calls tables() before using a cell. An int argument tells most cells whether the
// caller keeps an operand; results and kept operands go through release where they need freeing.
typedef coef (*t_fn1)(t_cctx*, coef*, int);

void tables() {
  // The static initialiser runs at the first call only, so each test can call tables() and run
  // alone or in any order.
  static bool done = [] {
    machine_test_tables();
    coefintmp_vtable_init();
    coefratmp_vtable_init();
    return true;
  }();
  (void)done;
}

// The value's own flag selects the table that frees it; the cast keeps a large flag from becoming
// a negative index. Setting c to zero afterwards leaves no stale pointer behind.
void release(coef& c) {
  g_zlk_coef_vtable[(unsigned char)c.flag].deletecoef(&c);
  coef_setzero(c);
}
// Two NaNs count as the same, which functions called outside their domain need, such as acos at 3.
// Zeros of opposite sign also count as the same.
bool same(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

// Pointers to members name a slot without naming a table, so one entry picks the matching function
// from both the double and the quad table.
t_fn1 t_coef_vtable::*const g_real[] = {
    &t_coef_vtable::cos,  &t_coef_vtable::sin,   &t_coef_vtable::tan,   &t_coef_vtable::acos,  &t_coef_vtable::asin,
    &t_coef_vtable::atan, &t_coef_vtable::cosh,  &t_coef_vtable::sinh,  &t_coef_vtable::tanh,  &t_coef_vtable::acosh,
    &t_coef_vtable::asinh, &t_coef_vtable::atanh, &t_coef_vtable::exp,  &t_coef_vtable::log,   &t_coef_vtable::log10,
    &t_coef_vtable::abs,  &t_coef_vtable::arg};

TEST(MachineCrossKind, QuadCellsGiveTheDoubleValues) {
  tables();
  std::mt19937_64 rng(23);
  std::uniform_real_distribution<double> u(-4, 4);
  for (int i = 0; i < 300; ++i) {
    // Every tenth x is scaled by 2^-40, to below about 4e-12 in magnitude, to reach the functions
    // near 0.
    const double x = i % 10 == 0 ? std::ldexp(u(rng), -40) : u(rng), y = u(rng);
    for (auto cell : g_real) {
      coef d = doublcoef(x), q = quad2coef(quad_cree(x));
      // Alternates between keeping the operand and handing it over. The quad operand is released
      // below only when kept, since otherwise the cell has consumed it.
      const int keep = i & 1;
      coef rd = (g_zlk_coef_vtable[BH_DBL].*cell)(nullptr, &d, keep);
      coef rq = (g_zlk_coef_vtable[BH_QUAD].*cell)(nullptr, &q, keep);
      // Must come before the pointer read below, which takes the first double of the quad's
      // storage.
      ASSERT_EQ(rq.flag, BH_QUAD) << x;
      ASSERT_TRUE(same(coef2dbl(rd), *coef_ptr<double*>(rq))) << x << " " << coef2dbl(rd) << " " << *coef_ptr<double*>(rq);
      release(rd);
      release(rq);
      if (keep) {
        release(q);
      }
    }
    // Exponents run from 0 to 11.
    const unsigned n = (unsigned)(i % 12);
    coef d = doublcoef(x), q = quad2coef(quad_cree(x));
    coef pd = g_zlk_coef_vtable[BH_DBL].power_ui(nullptr, &d, 0, n);
    coef pq = g_zlk_coef_vtable[BH_QUAD].power_ui(nullptr, &q, 0, n);
    ASSERT_TRUE(same(coef2dbl(pd), *coef_ptr<double*>(pq))) << x << "^" << n;
    coef yd = doublcoef(y), xd = doublcoef(x), yq = quad2coef(quad_cree(y)), xq = quad2coef(quad_cree(x));
    coef ad = g_zlk_coef_vtable[BH_DBL].atan2[BH_DBL](&yd, 1, &xd, 1);
    // The zeros hand yq and xq over to the cell, so only the result is released.
    coef aq = g_zlk_coef_vtable[BH_QUAD].atan2[BH_QUAD](&yq, 0, &xq, 0);
    ASSERT_TRUE(same(coef2dbl(ad), *coef_ptr<double*>(aq))) << "atan2 " << y << " " << x;
    for (coef* c : {&pd, &pq, &ad, &aq}) release(*c);
  }
}

// The complex quad functions are the complex double ones, in double precision.
TEST(MachineCrossKind, ComplexQuadCellsGiveTheComplexDoubleValues) {
  tables();
  std::mt19937_64 rng(24);
  std::uniform_real_distribution<double> u(-3, 3);
  t_fn1 t_coef_vtable::*const cells[] = {&t_coef_vtable::cos,  &t_coef_vtable::sin,  &t_coef_vtable::tan,
                                         &t_coef_vtable::cosh, &t_coef_vtable::sinh, &t_coef_vtable::tanh,
                                         &t_coef_vtable::exp,  &t_coef_vtable::log,  &t_coef_vtable::log10,
                                         &t_coef_vtable::sqrt, &t_coef_vtable::arg};
  for (int i = 0; i < 300; ++i) {
    const double re = u(rng), im = u(rng);
    if (im == 0) continue;
    for (auto cell : cells) {
      coef z = zdblc(re, im), q = zquadstack2coef({re, im});
      coef rz = (g_zlk_coef_vtable[BH_ZDBL].*cell)(nullptr, &z, 1);
      coef rq = (g_zlk_coef_vtable[BH_ZQUAD].*cell)(nullptr, &q, 0);
      const complexe a = coef2zdbl(rz), b = coef2zdbl(rq);
      // Both parts share one scale, so a small part beside a large one is allowed the large one's
      // error: a modulus of 100 permits 1e-12 in each.
      const double scale = std::max(1.0, std::hypot(a.re, a.im));
      ASSERT_NEAR(a.re, b.re, 1e-14 * scale) << re << " " << im;
      ASSERT_NEAR(a.im, b.im, 1e-14 * scale) << re << " " << im;
      release(rz);
      release(rq);
    }
  }
}

// Machine rationals near the 64-bit limits, where the cross products leave 64
// bits, and the same values as GMP rationals: every relation agrees.
TEST(MachineCrossKind, RationalOrderAgreesWithGmp) {
  tables();
  std::mt19937_64 rng(25);
  // Gives a non-zero numerator below 2^62 in magnitude and a denominator from 1 to 2^62, in lowest
  // terms. The random shifts spread the sizes from tiny to near the limit, where cross products
  // need up to 124 bits.
  auto draw = [&](rationnel& r) {
    const int shift = (int)(rng() % 62);
    long long n = (long long)(rng() >> (2 + shift)) - (long long)(rng() >> (2 + shift));
    long long d = (long long)(rng() >> (2 + rng() % 62)) + 1;
    if (n == 0) n = 1;
    const long long g = std::gcd(n < 0 ? -n : n, d);
    r = rationnel{n / g, d / g};
  };
  // Numerator and denominator are set directly, without canonicalising, so r must already be in
  // lowest terms with a positive denominator. The caller releases the result.
  auto gmp = [](const rationnel& r) {
    mpq_t q;
    mpq_init(q);
    mpz_set_si(mpq_numref(q), r.num);
    mpz_set_si(mpq_denref(q), r.den);
    coef c = copy2coef(q);
    mpq_clear(q);
    return c;
  };
  for (int i = 0; i < 3000; ++i) {
    rationnel a, b;
    draw(a);
    draw(b);
    // Independent draws would rarely be equal, so equality is forced here.
    if (i % 7 == 0) b = a;
    if (i % 11 == 0) {
      // a close neighbour: the cross products differ by the denominator alone
      const long long n = a.num + (a.num < INT64_MAX / 2 ? 1 : -1), g = std::gcd(n < 0 ? -n : n, a.den);
      // From a = 3/5 this gives b = 4/5, with cross products 15 and 20. From 3/4 it gives 4/4,
      // reduced to 1/1. When a.num is -1, n is 0 and b stays as drawn.
      if (n != 0) b = rationnel{n / g, a.den / g};
    }
    if (i % 13 == 0) {
      // (n+1)/n against (n+3)/(n+2): apart by about 2/n^2, beyond any float format
      const long long n = (long long)(rng() >> 3) + 1;
      // Neighbouring integers have no common factor, so neither fraction needs reducing. The cross
      // products (n+1)(n+2) and n(n+3) differ by exactly 2; for n = 1 these are 6 and 4, comparing
      // 2/1 with 4/3.
      a = rationnel{n + 1, n};
      b = rationnel{n + 3, n + 2};
    }
    coef ma = ratc(a.num, a.den), mb = ratc(b.num, b.den), ga = gmp(a), gb = gmp(b);
    // Both arrays must list the relations in the same order, since k pairs them and identifies the
    // failing one.
    const int m[] = {egal_t_coef(ma, mb), inf_coef(ma, mb), inf_egal_coef(ma, mb), sup_coef(ma, mb),
                     sup_egal_coef(ma, mb)};
    const int g[] = {egal_t_coef(ga, gb), inf_coef(ga, gb), inf_egal_coef(ga, gb), sup_coef(ga, gb),
                     sup_egal_coef(ga, gb)};
    for (int k = 0; k < 5; ++k) {
      ASSERT_EQ(m[k], g[k]) << k << ": " << a.num << "/" << a.den << " against " << b.num << "/" << b.den;
    }
    release(ga);
    release(gb);
  }
}

}  // namespace

// Every pair of number kinds that multiply also multiplies under a monomial
// truncation: a number has no variable, so a cell of non-zero exponent leaves
// nothing and cells of exponent 0 leave the ordinary product.
TEST(MachineCrossKind, MonomialTruncatedProductsOfNumbers) {
  tables();
  t_test_cctx tc;
  const zquad zq{2.5, -1.0};
  mpz_t z;
  mpz_init_set_si(z, -7);
  coef values[] = {doublcoef(3.0), zdblc(1.0, 2.0), ratc(3, 4), quad2coef(quad_cree(2.5)), copy2coef(zq), copy2coef(z)};
  // The coefficient made from z is used after this, so it must not depend on z's storage.
  mpz_clear(z);
  troncmon zero{nullptr, nullptr, 0}, one{nullptr, nullptr, 1};
  // Chains a cell of exponent 0 to one of exponent 1, so a product that looked only at the first
  // cell would wrongly survive.
  troncmon zerothenone{&one, nullptr, 0};
  // The entry found for an unused kind marks pairs with no product; the loop skips any pair that
  // has the same entry.
  const auto nothing = g_zlk_coef_vtable[BH_UNUSED17].mulnotr[BH_UNUSED17];
  int pairs = 0;
  for (coef& a : values)
    for (coef& b : values) {
      const t_coef_vtable& r = coef_rec(a);
      if (r.mulnotr[(unsigned char)b.flag] == nothing) continue;
      ++pairs;
      const auto multrmon = r.multrmon[(unsigned char)b.flag];
      // The ones keep a and b, which later pairs use again; they are released once, after the
      // loops.
      coef p = r.mulnotr[(unsigned char)b.flag](&tc.ctx, &a, 1, &b, 1, 0);
      // The casts give both entries one type, without which the list could not be deduced. No cell
      // at all must act like a cell of exponent 0.
      for (const troncmon* cell : {(const troncmon*)nullptr, (const troncmon*)&zero}) {
        coef m = multrmon(&tc.ctx, &a, 1, &b, 1, cell, 0);
        EXPECT_EQ(m.flag, p.flag) << (int)a.flag << " " << (int)b.flag;
        // The flags are tested first because the comparison is looked up by p's kind and must not
        // be given an m of another kind.
        EXPECT_TRUE(m.flag == p.flag && coef_rec(m).cmpeq[(unsigned char)p.flag](&m, &p))
            << (int)a.flag << " " << (int)b.flag;
        release(m);
      }
      for (const troncmon* cell : {&one, &zerothenone}) {
        coef m = multrmon(&tc.ctx, &a, 1, &b, 1, cell, 0);
        EXPECT_TRUE(zlk_iszero(m)) << (int)a.flag << " " << (int)b.flag << " " << (int)m.flag;
        release(m);
      }
      release(p);
    }
  // Six values make 36 ordered pairs. At least half must multiply, or the skip above could leave
  // the test checking almost nothing.
  EXPECT_GE(pairs, 18);
  for (coef& v : values) release(v);
}
