// The typed interface of the multiprecision value types: conversions,
// comparisons, arithmetic, powers, multiply-accumulate and rounding functions,
// with exact identities on random operands (a quotient times its divisor, an
// accumulation undone, a power against repeated products).
#include <gmp.h>
#include <gtest/gtest.h>
#include <mpc.h>
#include <mpfr.h>
#include <climits>
#include <cmath>
#include <random>
#include "numbers/intervals/intdblcoef.h"
#include "numbers/mp/intfpmp_ops.h"
#include "numbers/mp/mp_arith.h"
#include "numbers/mp/mp_cmp.h"
#include "numbers/mp/mp_convert.h"
#include "numbers/mp/mp_fmacc.h"
#include "numbers/mp/mp_funcs.h"
#include "numbers/mp/mp_pow.h"
#include "numbers/machine/rat_funcs.h"
#include "numbers/complex/zdbl_funcs.h"
#include "numbers/complex/zquadcoef.h"
#include "runtime/errors/errors.h"
#include "coef/coefnum_testing.h"

namespace {

// Values that clear themselves at the end of a check.
struct Z {
  mpz_t v;
  explicit Z(const char* s = "0") { mpz_init_set_str(v, s, 10); }
  ~Z() { mpz_clear(v); }
};
struct Q {
  mpq_t v;
  explicit Q(const char* s = "0") {
    mpq_init(v);
    mpq_set_str(v, s, 10);
  }
  ~Q() { mpq_clear(v); }
};
struct F {
  mpfr_t v;
  explicit F(mpfr_prec_t p = 53) { mpfr_init2(v, p); }
  ~F() { mpfr_clear(v); }
};
struct ZI {
  t_zintmp v;
  ZI(long re = 0, long im = 0) {
    allocate(v);
    mpz_set_si(v.re, re);
    mpz_set_si(v.im, im);
  }
  ~ZI() { clear(v); }
};
struct ZQ {
  t_zratmp v;
  ZQ(const char* re = "0", const char* im = "0") {
    allocate(v);
    mpq_set_str(v.re, re, 10);
    mpq_set_str(v.im, im, 10);
  }
  ~ZQ() { clear(v); }
};

TEST(MpTyped, AssignmentAndConversion) {
  // wide integers into a double interval: one grid step on the side of the value
  struct {
    long long v;
    double inf, sup;
  } wide[] = {{(1LL << 53) + 1, 9007199254740992.0, 9007199254740994.0},
              {LLONG_MAX, 9223372036854774784.0, 9223372036854775808.0},
              {5, 5, 5},
              {-(1LL << 53) - 1, -9007199254740994.0, -9007199254740992.0}};
  for (auto& w : wide) {
    t_dbiasinterval r;
    convert(r, w.v);
    EXPECT_EQ(r.inf, w.inf) << w.v;
    EXPECT_EQ(r.sup, w.sup) << w.v;
  }
  // 64-bit integers through MPFR both ways; reading back saturates and rounds to nearest
  {
    F f(212);
    const long long v = (1LL << 40) + 3;
    assign(f.v, v);
    long long back = 0;
    assign(back, f.v);
    EXPECT_EQ(back, v);
    assign(f.v, LLONG_MIN);
    assign(back, f.v);
    EXPECT_EQ(back, LLONG_MIN);
    mpfr_set_d(f.v, 1e30, MPFR_RNDN);
    assign(back, f.v);
    EXPECT_EQ(back, LLONG_MAX);
    int i = 0;
    assign(i, f.v);
    EXPECT_EQ(i, INT32_MAX);
    mpfr_set_d(f.v, 2.5, MPFR_RNDN);
    assign(i, f.v);
    EXPECT_EQ(i, 2);
    F lowprec(8);
    assign(lowprec.v, (1LL << 40) + 3);  // rounded to 8 bits
    EXPECT_EQ(mpfr_cmp_d(lowprec.v, 1099511627776.0), 0);
  }
  // the argument of a real: pi for negatives and -0, +0 otherwise; imag is +0
  {
    F x(100), r(100), pi(100);
    mpfr_const_pi(pi.v, MPFR_RNDN);
    struct {
      double x;
      bool pi;
    } args[] = {{-0.0, true}, {-3, true}, {0.0, false}, {2, false}};
    for (auto& a : args) {
      mpfr_set_d(x.v, a.x, MPFR_RNDN);
      arg(r.v, x.v);
      if (a.pi)
        EXPECT_TRUE(mpfr_equal_p(r.v, pi.v)) << a.x;
      else
        EXPECT_TRUE(mpfr_zero_p(r.v) && !mpfr_signbit(r.v)) << a.x;
    }
    imag(r.v, x.v);
    EXPECT_TRUE(mpfr_zero_p(r.v) && !mpfr_signbit(r.v));
  }
  // an MPFR into an MPC leaves the imaginary part +0 whatever it held
  {
    mpc_t z;
    mpc_init2(z, 64);
    mpc_set_si_si(z, 7, -7, MPC_RNDNN);
    F x;
    mpfr_set_d(x.v, 1.25, MPFR_RNDN);
    assign(z, x.v);
    EXPECT_EQ(mpfr_cmp_d(mpc_realref(z), 1.25), 0);
    EXPECT_TRUE(mpfr_zero_p(mpc_imagref(z)) && !mpfr_signbit(mpc_imagref(z)));
    convert(z, zrat{{1, 3}, {-2, 1}});
    complexe c;
    convert(c, z);
    EXPECT_DOUBLE_EQ(c.re, 1.0 / 3);
    EXPECT_EQ(c.im, -2.0);
    mpc_clear(z);
  }
  // machine rational into MPFR and GMP rational (stored as given)
  {
    F x(200);
    convert(x.v, rationnel{1, 3});
    F third(200);
    mpfr_set_ui(third.v, 1, MPFR_RNDN);
    mpfr_div_ui(third.v, third.v, 3, MPFR_RNDN);
    EXPECT_TRUE(mpfr_equal_p(x.v, third.v));
    Q q;
    convert(q.v, rationnel{6, 4});
    EXPECT_EQ(mpz_get_si(mpq_numref(q.v)), 6);
    EXPECT_EQ(mpz_get_si(mpq_denref(q.v)), 4);
  }
  // converting hand-overs release the source unless it is kept
  {
    mpz_t z;
    mpz_init_set_si(z, -7);
    complexe c{0, 1};
    move_or_copy(c, z, true);
    EXPECT_TRUE(c.re == -7.0 && c.im == 0.0);
    EXPECT_FALSE(intmp_isinvalid(z));
    move(c, z);
    EXPECT_TRUE(intmp_isinvalid(z));
    mpq_t q;
    mpq_init(q);
    mpq_set_si(q, 1, 2);
    t_zratmp w;
    move(w, q);
    EXPECT_EQ(mpq_cmp_si(w.re, 1, 2), 0);
    EXPECT_EQ(mpq_sgn(w.im), 0);
    EXPECT_TRUE(ratmp_isinvalid(q));
    clear(w);
  }
  // the MPFR interval's point is the mean of its bounds
  {
    t_intfpmp x;
    allocate(x);
    mpfr_set_ui(x.inf, 1, MPFR_RNDD);
    mpfr_set_ui(x.sup, 2, MPFR_RNDU);
    double d = 0;
    convert(d, x);
    EXPECT_EQ(d, 1.5);
    clear(x);
  }
}

TEST(MpTyped, ComparisonsAndSigns) {
  Z three("3"), big("100000000000000000000");
  Q q31, q62, tenth("1/10");
  mpz_set_ui(mpq_numref(q31.v), 3);  // 3/1
  mpz_set_ui(mpq_numref(q62.v), 6);  // 6/2, left unreduced
  mpz_set_ui(mpq_denref(q62.v), 2);
  struct {
    const char* what;
    bool got, want;
  } cases[] = {
      {"mpq 3/1 == mpz 3", cmpeq(q31.v, three.v), true},
      {"unreduced 6/2 == mpz 3", cmpeq(q62.v, three.v), false},
      {"mpz 3 == mpq 3/1", cmpeq(three.v, q31.v), true},
      {"0.1 == rationnel 1/10", cmpeq(0.1, rationnel{1, 10}), true},
      // GMP's conversion truncates: 1/10 falls one step below the double 0.1
      {"0.1 == mpq 1/10", cmpeq(0.1, tenth.v), false},
      {"mpz 1e20 == 1e20", cmpeq(big.v, 1e20), true},
      {"mpz 3 > 2.5", cmpgt(three.v, 2.5), true},
      {"2.5 >= mpz 3", cmpge(2.5, three.v), false},
      {"NaN < mpz 3", cmplt(NAN, three.v), false},
      {"mpz 3 >= NaN", cmpge(three.v, (double)NAN), false},
      {"mpz 3 <= NaN", cmple(three.v, (double)NAN), false},
      {"rationnel 1/3 < 0.34", cmplt(rationnel{1, 3}, 0.34), true},
      {"mpq 1/10 le0", cmple0(tenth.v), false},
      {"mpq 3/1 is one", cmpeq1(q31.v), false},
      {"rationnel -1/1 is -1", cmpeqneg1(rationnel{-1, 1}), true},
      {"rationnel 1/1 is one", cmpeq1(rationnel{1, 1}), true},
      {"rationnel -1/1 is one", cmpeq1(rationnel{-1, 1}), false},
  };
  for (auto& c : cases) EXPECT_EQ(c.got, c.want) << c.what;

  // every predicate of an MPFR NaN is false, against doubles, 0, 1 and -1
  F nan;
  mpfr_set_nan(nan.v);
  const bool nanpred[] = {cmpeq(nan.v, 0.0), cmpeq(1.0, nan.v), cmpeq1(nan.v), cmpeqneg1(nan.v),
                          cmpge0(nan.v),     cmple0(nan.v),     cmpeq0(nan.v), cmp0ge(nan.v),
                          cmp0le(nan.v),     cmpgt(nan.v, nan.v), cmpeq(nan.v, nan.v)};
  for (bool b : nanpred) EXPECT_FALSE(b);
  F one;
  mpfr_set_si(one.v, -1, MPFR_RNDN);
  EXPECT_TRUE(cmpeqneg1(one.v));
  F s;
  sign(s.v, nan.v);
  EXPECT_EQ(mpfr_cmp_si(s.v, -1), 0);
  // the signs of the MPFR interval (<= and >=) and of the double interval (strict)
  t_intfpmp x;
  allocate(x);
  mpfr_set_si(x.inf, -1, MPFR_RNDD);
  mpfr_set_si(x.sup, 0, MPFR_RNDU);
  EXPECT_EQ(sign(x), -1);
  EXPECT_EQ(sign(t_dbiasinterval{-1, 0}), 2147483647);
  clear(x);
  double ds = 0;
  sign(ds, -0.5);
  EXPECT_EQ(ds, -1.0);
}

TEST(MpTyped, ArithmeticEdges) {
  // k = -2^31 subtracts 2^31 exactly; k = 0 subtracts 0
  Z a("5"), r;
  add(r.v, a.v, INT32_MIN);
  EXPECT_EQ(mpz_get_si(r.v), 5 - 2147483648LL);
  add(r.v, a.v, 0);
  EXPECT_EQ(mpz_get_si(r.v), 5);
  // products into an operand
  ZI d(2, 3), b(4, -5);
  mul(d.v, d.v, b.v);  // (2+3i)(4-5i) = 23+2i
  EXPECT_EQ(mpz_get_si(d.v.re), 23);
  EXPECT_EQ(mpz_get_si(d.v.im), 2);
  ZQ qa("1/2", "1/3"), qd("2", "-1");
  mul(qd.v, qa.v, qd.v);  // (1/2+i/3)(2-i) = 4/3 + i/6
  EXPECT_EQ(mpq_cmp_si(qd.v.re, 4, 3), 0);
  EXPECT_EQ(mpq_cmp_si(qd.v.im, 1, 6), 0);
  // norms
  double n = 0;
  norm2(n, complexe{3, 4});
  EXPECT_EQ(n, 25.0);
  zlk_abs(n, complexe{3, 4});
  EXPECT_EQ(n, 5.0);
  Z zn;
  norm2(zn.v, ZI(3, 4).v);
  EXPECT_EQ(mpz_get_si(zn.v), 25);
  // the complex quad quotient by (1, 1) and by (0, 0)
  zquad x{2, 4}, one{1, 1}, zero{0, 0};
  zquad* zq = zquad_div(&x, 1, &one, 1);
  EXPECT_EQ(zq->re, 3.0);
  EXPECT_EQ(zq->im, 1.0);
  zquad_delete(zq);
  zq = zquad_div(&x, 1, &zero, 1);
  EXPECT_TRUE(std::isnan(zq->re) && std::isnan(zq->im));
  zquad_delete(zq);
  // a double or complex double destination computes in its own type
  Q third("1/3");
  double dd = 0;
  add(dd, 1.0, third.v);
  EXPECT_EQ(dd, 1.0 + mpq_get_d(third.v));
  complexe c;
  mul(c, complexe{0, 1}, ZI(2, 1).v);  // i (2 + i)
  EXPECT_EQ(c.re, -1.0);
  EXPECT_EQ(c.im, 2.0);
  div(c, complexe{1, 0}, third.v);
  EXPECT_DOUBLE_EQ(c.re, 3.0);
}

// Exact identities on random complex rationals and Gaussian integers: (a/b)*b
// == a, (a*b)/b == a exactly, fminc then fmsub gives the destination back.
TEST(MpTyped, RandomExactIdentities) {
  std::mt19937_64 rng(7);
  std::uniform_int_distribution<long> u(-50, 50);
  std::uniform_int_distribution<long> pos(1, 20);
  for (int i = 0; i < 300; ++i) {
    ZQ a, b, q, p, d, d0;
    for (__mpq_struct* x : {a.v.re, a.v.im, b.v.re, b.v.im, d.v.re, d.v.im}) {
      mpq_set_si(x, u(rng), (unsigned long)pos(rng));
      mpq_canonicalize(x);
    }
    if (zlk_iszero(b.v)) mpq_set_ui(b.v.re, 1, 1);
    div(q.v, a.v, b.v);
    mul(p.v, q.v, b.v);
    EXPECT_TRUE(cmpeq(p.v, a.v));
    assign(d0.v, d.v);
    fminc(d.v, a.v, b.v);
    fmsub(d.v, a.v, b.v);
    EXPECT_TRUE(cmpeq(d.v, d0.v));

    ZI x(u(rng), u(rng)), y(u(rng), u(rng)), xy, back, acc(u(rng), u(rng)), acc0;
    if (zlk_iszero(y.v)) mpz_set_ui(y.v.im, 1);
    mul(xy.v, x.v, y.v);
    divexact(back.v, xy.v, y.v);
    EXPECT_TRUE(cmpeq(back.v, x.v));
    assign(acc0.v, acc.v);
    fminc(acc.v, x.v, y.v);
    fmsub(acc.v, x.v, y.v);
    EXPECT_TRUE(cmpeq(acc.v, acc0.v));
    // a power by squaring against repeated products
    const unsigned n = (unsigned)pos(rng) % 9;
    ZI pw, rep(1, 0);
    pow_ui_generic(pw.v, x.v, n);
    for (unsigned k = 0; k < n; ++k) mul(rep.v, rep.v, x.v);
    EXPECT_TRUE(cmpeq(pw.v, rep.v)) << n;
  }
}

TEST(MpTyped, Powers) {
  Q x("-2/3"), r;
  pow_si(r.v, x.v, -3);
  EXPECT_EQ(mpq_cmp_si(r.v, -27, 8), 0);
  pow_si(r.v, x.v, -2);
  EXPECT_EQ(mpq_cmp_si(r.v, 9, 4), 0);
  // a zero base with a negative exponent is division by zero, r unchanged
  Q zero;
  {
    t_test_errors err;
    pow_si(r.v, zero.v, -1);
    EXPECT_EQ(zlk_errorflag(), 1);
    EXPECT_NE(err.get().find("division par zéro"), std::string::npos);
  }
  EXPECT_EQ(mpq_cmp_si(r.v, 9, 4), 0);

  // rational exponents: exact roots, base 1, and the refused inexact root
  const char* inexact = "n'est pas un nombre rationnel exact";
  const char* toolarge = "la puissance n'est pas calculée";
  struct {
    const char *base, *exp, *want, *err;
  } rat[] = {
      {"1", "7/3", "1", nullptr},
      {"8/27", "2/3", "4/9", nullptr},
      {"-8", "1/3", "-2", nullptr},
      {"4", "-3/2", "1/8", nullptr},
      {"1", "-1000000000000000000000/3", "1", nullptr},
      {"2", "1/2", "", inexact},
      {"-4", "1/2", "", inexact},
      {"2", "1/100000000000000000000", "", inexact},
      {"0", "-1/2", "", "division par zéro"},
      {"2", "100000000000/1", "", toolarge},
  };
  for (auto& c : rat) {
    Q b(c.base), e(c.exp), res("5");
    t_test_errors err;
    const bool ok = zlk_pow(res.v, b.v, e.v);
    EXPECT_EQ(ok, c.err == nullptr) << c.base << "^" << c.exp;
    EXPECT_EQ(zlk_errorflag(), c.err != nullptr) << c.base << "^" << c.exp;
    if (c.err) {
      EXPECT_NE(err.get().find(c.err), std::string::npos) << c.base << "^" << c.exp;
      EXPECT_EQ(mpq_cmp_si(res.v, 5, 1), 0);
    } else {
      EXPECT_TRUE(cmpeq(res.v, Q(c.want).v)) << c.base << "^" << c.exp;
    }
  }
  Z zb("27");
  Q e("-1/3"), res;
  EXPECT_TRUE(zlk_pow(res.v, zb.v, e.v));
  EXPECT_EQ(mpq_cmp_si(res.v, 1, 3), 0);

  // the MPFR interval power: the square never negative, then products by it
  t_intfpmp xi, ri;
  allocate(xi);
  allocate(ri);
  mpfr_set_si(xi.inf, -2, MPFR_RNDD);
  mpfr_set_si(xi.sup, 3, MPFR_RNDU);
  struct {
    unsigned n;
    long lo, hi;
  } pw[] = {{0, 1, 1}, {1, -2, 3}, {2, 0, 9}, {3, -18, 27}, {5, -162, 243}};
  for (auto& p : pw) {
    zlk_pow_ui(ri, xi, p.n);
    EXPECT_EQ(mpfr_cmp_si(ri.inf, p.lo), 0) << p.n;
    EXPECT_EQ(mpfr_cmp_si(ri.sup, p.hi), 0) << p.n;
  }
  rootn(ri, xi, 3);
  EXPECT_LT(mpfr_cmp_d(ri.inf, -1.2599), 0);
  EXPECT_GT(mpfr_cmp_d(ri.sup, 1.4422), 0);
  clear(xi);
  clear(ri);
  Z ten("10"), root;
  rootn(root.v, ten.v, 2);
  EXPECT_EQ(mpz_get_si(root.v), 3);
}

// Rational powers on random exact cases: (x^q)^(p/q) is x^p.
TEST(MpTyped, RandomExactRationalPowers) {
  std::mt19937_64 rng(11);
  std::uniform_int_distribution<long> u(-30, 30);
  std::uniform_int_distribution<long> pos(1, 30);
  for (int i = 0; i < 200; ++i) {
    Q x, base, e, got, want;
    mpq_set_si(x.v, u(rng), (unsigned long)pos(rng));
    mpq_canonicalize(x.v);
    if (mpq_sgn(x.v) == 0) continue;
    const long q = 1 + pos(rng) % 4, p = u(rng) % 7;
    const long qq = mpq_sgn(x.v) < 0 && q % 2 == 0 ? q + 1 : q;  // a real root
    zlk_pow_ui(base.v, x.v, (int)qq);
    mpq_set_si(e.v, p, (unsigned long)qq);
    mpq_canonicalize(e.v);
    ASSERT_TRUE(zlk_pow(got.v, base.v, e.v));
    pow_si(want.v, x.v, (int)p);
    EXPECT_TRUE(cmpeq(got.v, want.v));
  }
}

TEST(MpTyped, MultiplyAccumulate) {
  // one rounding: -1 + (1 + 2^-52)(1 - 2^-52) = -2^-104 exactly
  F d(53), a(53), b(53);
  mpfr_set_si(d.v, -1, MPFR_RNDN);
  mpfr_set_ui_2exp(a.v, 1, -52, MPFR_RNDN);
  mpfr_add_ui(a.v, a.v, 1, MPFR_RNDN);
  mpfr_set_ui_2exp(b.v, 1, -52, MPFR_RNDN);
  mpfr_ui_sub(b.v, 1, b.v, MPFR_RNDN);
  fminc(d.v, a.v, b.v);
  EXPECT_EQ(mpfr_cmp_si_2exp(d.v, -1, -104), 0);
  mpfr_set_si(d.v, 10, MPFR_RNDN);
  mpfr_set_si(a.v, 3, MPFR_RNDN);
  mpfr_set_si(b.v, 4, MPFR_RNDN);
  fmsub(d.v, a.v, b.v);
  EXPECT_EQ(mpfr_cmp_si(d.v, -2), 0);
  // complex: (1+i) + (2+3i)(4+5i) = -6 + 23i
  mpc_t zd, za, zb;
  mpc_init2(zd, 53), mpc_init2(za, 53), mpc_init2(zb, 53);
  mpc_set_si_si(zd, 1, 1, MPC_RNDNN);
  mpc_set_si_si(za, 2, 3, MPC_RNDNN);
  mpc_set_si_si(zb, 4, 5, MPC_RNDNN);
  fminc(zd, za, zb);
  EXPECT_EQ(mpfr_cmp_si(mpc_realref(zd), -6), 0);
  EXPECT_EQ(mpfr_cmp_si(mpc_imagref(zd), 23), 0);
  fmsub(zd, za, zb);
  EXPECT_EQ(mpfr_cmp_si(mpc_realref(zd), 1), 0);
  EXPECT_EQ(mpfr_cmp_si(mpc_imagref(zd), 1), 0);
  mpc_clear(zd), mpc_clear(za), mpc_clear(zb);
  // GMP integers: 10 - 3*4 = -2; a zero factor leaves the destination alone
  Z zi("10"), three("3"), four("4"), zero;
  fmsub(zi.v, three.v, four.v);
  EXPECT_EQ(mpz_get_si(zi.v), -2);
  fminc(zi.v, zero.v, four.v);
  EXPECT_EQ(mpz_get_si(zi.v), -2);
  // a complex rational keeps a zero imaginary part in the record
  ZQ acc, h1("1/2", "1/2"), h2("1/2", "-1/2");
  fminc(acc.v, h1.v, h2.v);
  EXPECT_EQ(mpq_cmp_si(acc.v.re, 1, 2), 0);
  EXPECT_EQ(mpq_sgn(acc.v.im), 0);
  // factorials
  F f(200);
  facll(f.v, 25);
  Z fz;
  mpz_fac_ui(fz.v, 25);
  EXPECT_EQ(mpfr_cmp_z(f.v, fz.v), 0);
  facll(f.v, 0);
  EXPECT_EQ(mpfr_cmp_ui(f.v, 1), 0);
}

TEST(MpTyped, RoundingAndElementaryFunctions) {
  struct {
    double x, nint_mpfr, nint_dbl, pent;
  } rounding[] = {{2.5, 3, 2, 2}, {-2.5, -3, -2, -3}, {3.5, 4, 4, 3}, {-0.4, -0.0, -0.0, -1}};
  F x, r;
  for (auto& c : rounding) {
    mpfr_set_d(x.v, c.x, MPFR_RNDN);
    nint(r.v, x.v);
    EXPECT_EQ(mpfr_get_d(r.v, MPFR_RNDN), c.nint_mpfr) << c.x;
    double d = 0;
    nint(d, c.x);
    EXPECT_EQ(d, c.nint_dbl) << c.x;
    pent(r.v, x.v);
    EXPECT_EQ(mpfr_get_d(r.v, MPFR_RNDN), c.pent) << c.x;
    pent(d, c.x);
    EXPECT_EQ(d, c.pent) << c.x;
  }
  t_dbiasinterval iv{-1.5, 2.5}, ir;
  pent(ir, iv);
  EXPECT_EQ(ir.inf, -2.0);
  EXPECT_EQ(ir.sup, 2.0);
  Z ten("10"), s;
  zlk_sqrt(s.v, ten.v);
  EXPECT_EQ(mpz_get_si(s.v), 3);
  // complex double inverse hyperbolic functions on real points
  struct {
    void (*f)(complexe&, const complexe&);
    double x, want;
  } inv[] = {{zlk_acosh, 2, 1.3169578969248166}, {zlk_atanh, 0.5, 0.5493061443340549},
             {zlk_asinh, 1, 0.881373587019543}};
  for (auto& c : inv) {
    complexe z;
    c.f(z, complexe{c.x, 0});
    EXPECT_NEAR(z.re, c.want, 1e-15) << c.x;
    EXPECT_EQ(z.im, 0.0) << c.x;
  }
  // MPFR and MPC value forms agree with the library at the destination's precision
  F y(100), want(100);
  mpfr_set_d(x.v, 0.75, MPFR_RNDN);
  zlk_erf(y.v, x.v);
  mpfr_erf(want.v, x.v, MPFR_RNDN);
  EXPECT_TRUE(mpfr_equal_p(y.v, want.v));
}

}  // namespace
