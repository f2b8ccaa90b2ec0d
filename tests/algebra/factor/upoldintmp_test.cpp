// The integer and the dense integer polynomial of the univariate
// factorization: value semantics, the 64-bit setter, digit counts in large
// bases, subtraction of a constant, equality over different variables,
// contents, square-free parts, root bounds, division and the reductions
// modulo a small prime.
#include <gtest/gtest.h>
#include <climits>
#include "algebra/factor/upoldintmp.h"
#include "algebra/factor/upoldintmp_testing.h"
#include "runtime/objects/objects.h"

namespace {

using UpoldintmpTest = UpolTest;

TEST(Intmp2Test, SettersMovesAndDigitCounts) {
  // the 64-bit setter: sign in the high half, the low half unsigned
  for (long long v : {-1LL, (1LL << 40) + 3, -((1LL << 40) + 3), (long long)0xFFFFFFFFLL, LLONG_MIN, LLONG_MAX}) {
    t_intmp2 x(v);
    char buf[32];
    snprintf(buf, sizeof buf, "%lld", v);
    EXPECT_EQ(text(x), buf);
  }
  // a moved-from value owns nothing; the destination keeps the number
  t_intmp2 a((1LL << 40) + 3);
  t_intmp2 b(std::move(a));
  EXPECT_FALSE(a.valid_p());
  EXPECT_EQ(text(b), "1099511627779");
  a = t_intmp2(5);  // written again after the move
  EXPECT_EQ(text(a), "5");
  EXPECT_EQ(text(sqrt_upper(t_intmp2(16))), "5");
  EXPECT_EQ(text(sqrt_upper(t_intmp2(15))), "4");
  EXPECT_EQ(text(invert(t_intmp2(3), t_intmp2(7))), "5");
  // digits in base p, also above GMP's largest base of 62
  struct {
    const char* x;
    unsigned long p;
    const char* digits;
  } cases[] = {{"8", 2, "4"},  {"7", 2, "3"},   {"0", 7919, "1"}, {"0", 3, "1"}, {"62710560", 7919, "2"},
               {"62710561", 7919, "3"}, {"1", 7919, "1"}, {"7918", 7919, "1"}, {"7919", 7919, "2"}};
  for (const auto& c : cases) {
    t_intmp2 x;
    mpz_set_str(x.get_ref(), c.x, 10);
    EXPECT_EQ(text(ceil_log_p(x, c.p)), c.digits) << c.x << " base " << c.p;
  }
  // 7919^k - 1 has k digits and 7919^k has k + 1, for large k
  for (unsigned long k : {5ul, 40ul, 200ul}) {
    t_intmp2 x = t_intmp2(7919).pow_ui(k);
    EXPECT_EQ(get_ulong_p(ceil_log_p(x, 7919)), k + 1);
    mpz_sub_ui(x.get_ref(), x.get_value(), 1);
    EXPECT_EQ(get_ulong_p(ceil_log_p(x, 7919)), k);
  }
}

TEST(Intmp2Test, ScalingByPowersOfTwo) {
  const struct {
    long long x;
    int e;
    const char* r;
  } rows[] = {{5, 3, "40"}, {-5, 3, "-40"}, {0, 70, "0"}, {1, 64, "18446744073709551616"}, {-41, -3, "-5"}, {7, 0, "7"}};
  for (const auto& row : rows) {
    const t_intmp2 x(row.x);
    const t_intmp2 r = zlk_scalbn(x, row.e);
    EXPECT_EQ(text(r), row.r) << row.x << " * 2^" << row.e;
    EXPECT_EQ(text(x), text(t_intmp2(row.x)));  // the operand is left alone
  }
}

TEST_F(UpoldintmpTest, ShapesConstantsAndEquality) {
  t_upoldintmp z, three(3);
  EXPECT_TRUE(z.zero_p());
  EXPECT_FALSE(three.zero_p());
  EXPECT_EQ(text(three), "0:0 0 0 0");
  EXPECT_EQ(text(z.norm_infinity()), "0");
  t_upoldintmp pp;
  t_intmp2 c(7);
  z.primitive_cont(pp, c);
  EXPECT_EQ(text(c), "0");
  EXPECT_TRUE(z.primitive().zero_p());
  // minus a constant: the zero polynomial becomes a constant, the range
  // widens down to degree 0
  t_upoldintmp m = z;
  m -= 5;
  EXPECT_EQ(text(m), "0:-5");
  t_upoldintmp q = poly(std::vector<long>{1, 0, 1});
  q -= 5;
  EXPECT_EQ(text(q), "0:-4 0 1");
  t_upoldintmp x3;
  x3 = poly(std::vector<long>{0, 0, 0, 2}).get();
  EXPECT_EQ(text(x3), "3:2");
  t_upoldintmp x3m = x3 - 1;
  EXPECT_EQ(text(x3m), "0:-1 0 0 2");
  // over different variables the two tests are both false
  t_variable x("x"), y("y");
  t_upoldintmp a, b;
  t_polrdintmp px = poly(std::vector<long>{1, 2}).to_polrdintmp(&x), py = poly(std::vector<long>{1, 2}).to_polrdintmp(&y);
  a = px;
  b = py;
  EXPECT_FALSE(a == b);
  EXPECT_FALSE(a != b);
  b = px;
  EXPECT_TRUE(a == b);
  b.set_coef(0, t_intmp2(3));
  EXPECT_TRUE(a != b);
  px.clear(), py.clear();
}

TEST_F(UpoldintmpTest, ArithmeticNormsContentsAndSquareFreeParts) {
  const t_upoldintmp f = poly(std::vector<long>{-1, 0, 1}), g = poly(std::vector<long>{1, 1});
  EXPECT_EQ(text(f * g), "0:-1 -1 1 1");
  EXPECT_EQ(text(f + g), "1:1 1");
  EXPECT_EQ(text(f - f), "0");
  EXPECT_EQ(text(f.derivative()), "1:2");
  EXPECT_EQ(text(poly(std::vector<long>{3, -4, 5}).eval1()), "4");
  EXPECT_EQ(text(poly(std::vector<long>{3, -4, 5}).norm_one()), "12");
  EXPECT_EQ(text(poly(std::vector<long>{3, -7, 5}).norm_infinity()), "7");
  t_upoldintmp pp;
  t_intmp2 c;
  poly(std::vector<long>{-4, 0, 6}).primitive_cont(pp, c);
  EXPECT_EQ(text(c), "2");
  EXPECT_EQ(text(pp), "0:-2 0 3");
  // (x + 1)^2 (x - 2): the square-free part is (x + 1)(x - 2)
  const t_upoldintmp h = poly(std::vector<long>{1, 1}) * poly(std::vector<long>{1, 1}) * poly(std::vector<long>{-2, 1});
  const t_upoldintmp s = h.square_free();
  EXPECT_EQ(text(s), text(poly(std::vector<long>{-2, -1, 1})));
  const t_upoldintmp sf = poly(std::vector<long>{-2, -1, 1});
  EXPECT_TRUE(sf.square_free() == sf);
  // division: exact by a monic divisor, stopped where 2 does not divide
  t_upoldintmp qq, rr;
  t_upoldintmp::div_euclid(poly(std::vector<long>{-1, 0, 0, 1}), poly(std::vector<long>{-1, 1}), qq, rr);
  EXPECT_EQ(text(qq), "0:1 1 1");
  EXPECT_TRUE(rr.zero_p());
  t_upoldintmp::div_euclid(poly(std::vector<long>{1, 1, 1, 2}), poly(std::vector<long>{1, 2}), qq, rr);
  EXPECT_EQ(text(qq), "2:1");
  EXPECT_EQ(text(rr), "0:1 1");
  // root bounds over the positive and over the negative lower coefficients
  struct {
    std::vector<long> f;
    const char *b1, *b2;
  } bounds[] = {{{-4, 0, 1}, "0", "2"}, {{4, 0, 1}, "2", "0"}, {{-27, 5, 8}, "1", "3"}, {{1, 1}, "1", "0"}};
  for (const auto& k : bounds) {
    t_intmp2 b1, b2;
    poly(k.f).compute_rootbound(b1, b2);
    EXPECT_EQ(text(b1), k.b1);
    EXPECT_EQ(text(b2), k.b2);
  }
}

TEST_F(UpoldintmpTest, ReductionsModuloASmallPrime) {
  t_upolymodp16 g(2, t_upolymodp16::t_mod());
  g.setmodp(5);
  g.set_from_ext(0, 4);
  g.set_from_ext(1, 0);
  g.set_from_ext(2, 3);
  EXPECT_EQ(text(t_upoldintmp::coef_Zp_to_Z(g)), "0:4 0 3");
  const t_upolymodp16 h = coef_Z_to_Zp(poly(std::vector<long>{-1, 7}), 5);
  ASSERT_EQ(h.getdegree(), 1);
  EXPECT_EQ(h.get_to_ext(0), 4);
  EXPECT_EQ(h.get_to_ext(1), 2);
  // a range starting above degree 0 and large coefficients
  t_upoldintmp big = poly(std::vector<std::string>{"0", "0", "-100000000000000000001", "7"});
  const t_upolymodp16 b = coef_Z_to_Zp(big, 7919);
  ASSERT_EQ(b.getdegree(), 3);
  EXPECT_EQ(b.get_to_ext(0), 0);
  EXPECT_EQ(b.get_to_ext(2), mpz_fdiv_ui(big.get_coef(2), 7919));
  EXPECT_EQ(b.get_to_ext(3), 7);
}

}  // namespace
