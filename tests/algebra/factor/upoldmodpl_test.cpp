// Arithmetic modulo p^l: centred residues, the plain and packed products and
// the classical and Newton divisions on both sides of their switch at degree
// 30, power-series inversion, the extended Euclidean algorithm, packing, the
// two slot reductions around 2^32, slots full of p^l - 1, and products
// against GP.
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include "algebra/factor/intmodpl.h"
#include "algebra/simodp/gp_testing.h"
#include "algebra/factor/upoldintmp_testing.h"
#include "algebra/factor/upoldmodpl.h"

namespace {

using UpoldmodplTest = UpolTest;

// the coefficient of degree i in decimal, 0 outside the stored range
std::string coef_text(const t_upoldintmp& c, int i) {
  if (c.zero_p() || i < c.getdegreemin() || i > c.getdegree()) return "0";
  return mpz_text(c.get_coef(i));
}
// the plain product of the integer polynomials, reduced
t_upoldmodpl plain(const t_upoldmodpl& a, const t_upoldmodpl& b) {
  return t_upoldmodpl(a.get_p(), a.get_l(), t_upoldmodpl::coef_Zpl_to_Z(a) * t_upoldmodpl::coef_Zpl_to_Z(b), false);
}
// the packed product
t_upoldmodpl packed(const t_upoldmodpl& a, const t_upoldmodpl& b) {
  t_upoldmodpl_optimized pa(a.get_p(), a.get_l(), a.coefs()), pb(a.get_p(), a.get_l(), b.coefs());
  return t_upoldmodpl(a.get_p(), a.get_l(), (pa * pb).to_upoldintmp(), true);
}

TEST_F(UpoldmodplTest, CentredResiduesAndExponents) {
  const t_upoldmodpl a(3, 2, poly(std::vector<long>{5, -5, 9, 13}), false);
  EXPECT_EQ(text(a), "0:-4 4 0 4");
  t_intmodpl v(3, 2, t_intmp2(5));
  v.mod_pl(v.compute_pl());
  EXPECT_EQ(text(v.get_data()), "-4");
  // raising keeps the value, lowering reduces with the new exponent
  v.set_l(4);
  EXPECT_EQ(text(v.get_data()), "-4");
  t_upoldmodpl b(3, 4, poly(std::vector<long>{40, 1}), false);
  EXPECT_EQ(text(b), "0:40 1");
  b.set_l(2);
  EXPECT_EQ(text(b), "0:4 1");
  // constants, the value at 1, inversion of a unit
  EXPECT_TRUE(b.create0(0).zero_p());
  EXPECT_EQ(text(b.create0(10)), "0:1");
  EXPECT_EQ(text(b.eval1()), "-4");
  EXPECT_EQ(text(invert(t_intmodpl(3, 2, t_intmp2(2))).get_data()), "5");
}

TEST_F(UpoldmodplTest, ProductsAgreeAroundTheSwitch) {
  std::mt19937_64 rng(11);
  struct {
    uint16_t p;
    uint32_t l;
  } moduli[] = {{3, 1}, {7919, 1}, {101, 9}, {65521, 2}, {3, 20}, {3, 21}, {5, 80}};
  for (const auto& m : moduli)
    for (auto [da, db] : {std::pair{14, 15}, std::pair{15, 15}, std::pair{29, 0}, std::pair{30, 0}, std::pair{40, 3}}) {
      const t_upoldmodpl a = random_modpl(rng, m.p, m.l, da), b = random_modpl(rng, m.p, m.l, db);
      const std::string want = text(plain(a, b));
      EXPECT_EQ(text(a * b), want) << m.p << "^" << m.l << " degrees " << da << "+" << db;
      EXPECT_EQ(text(packed(a, b)), want) << m.p << "^" << m.l << " degrees " << da << "+" << db;
      // truncated products on both paths, and past the full degree
      for (int n : {1, 29, 30, 31, da + db + 5}) {
        const std::string t1 = text(a.truncatedmul_naive(b, n)), t2 = text(a.truncatedmul_optimized(b, n));
        EXPECT_EQ(t1, t2) << "n = " << n;
        EXPECT_EQ(text(a.truncatedmul(b, n)), t1);
        if (n > da + db) EXPECT_EQ(t1, want);
      }
    }
}

TEST_F(UpoldmodplTest, PackingAndFullSlots) {
  // negative centred coefficients come back unchanged, zero packs to nothing
  const t_upoldmodpl a(7, 3, poly(std::vector<long>{-171, 0, 5, -1}), false);
  t_upoldmodpl_optimized pa(7, 3, a.coefs());
  EXPECT_EQ(text(pa.to_upoldintmp()), text(a));
  t_upoldmodpl_optimized pz(7, 3, t_upoldintmp());
  EXPECT_TRUE(pz.zero_p());
  EXPECT_TRUE(pz.to_upoldintmp().zero_p());
  // degree 40, every coefficient -1 (packed as p^l - 1): the sums of 41
  // products in one slot must not reach the next slot
  for (auto [p, l] : {std::pair<uint16_t, uint32_t>{65521, 2}, {3, 21}, {7919, 25}}) {
    t_upoldintmp m(40);
    for (int i = 0; i <= 40; ++i) mpz_set_si(m.get_coef_ref(i), -1);
    const t_upoldmodpl f(p, l, m, false);
    std::ostringstream want;
    want << "0:";
    for (int k = 0; k <= 80; ++k) want << (k ? " " : "") << (k <= 40 ? k + 1 : 81 - k);
    EXPECT_EQ(text(packed(f, f)), want.str()) << p << "^" << l;
    EXPECT_EQ(text(f * f), want.str());
  }
}

TEST_F(UpoldmodplTest, DivisionNewtonAndClassicalAgree) {
  std::mt19937_64 rng(5);
  for (auto [p, l] : {std::pair<uint16_t, uint32_t>{3, 1}, {101, 6}, {7919, 12}})
    for (auto [da, db] : {std::pair{60, 30}, std::pair{45, 31}, std::pair{60, 29}, std::pair{29, 12}, std::pair{30, 30}}) {
      const t_upoldmodpl a = random_modpl(rng, p, l, da);
      // a unit leading coefficient: not divisible by p
      t_upoldintmp bc = t_upoldmodpl::coef_Zpl_to_Z(random_modpl(rng, p, l, db));
      mpz_set_ui(bc.get_coef_ref(db), 2);
      const t_upoldmodpl b(p, l, std::move(bc), false);
      t_upoldmodpl q1, r1, q2, r2, q, r;
      a.diveuclid_newton(b, q1, r1);
      t_upoldmodpl::div_euclid_classical(a, b, q2, r2);
      t_upoldmodpl::div_euclid(a, b, q, r);
      EXPECT_EQ(text(q1), text(q2)) << p << "^" << l << " " << da << "/" << db;
      EXPECT_EQ(text(r1), text(r2));
      EXPECT_EQ(text(q), text(q2));
      EXPECT_LT(r2.getdegree(), db);
      EXPECT_EQ(text(b * q2 + r2), text(a));
    }
  // a lower degree: q = 0, r = a; an exact multiple: r = 0
  const t_upoldmodpl a(5, 3, poly(std::vector<long>{1, 2, 3}), false), b(5, 3, poly(std::vector<long>{1, 0, 0, 1}), false);
  t_upoldmodpl q, r;
  t_upoldmodpl::div_euclid(a, b, q, r);
  EXPECT_TRUE(q.zero_p());
  EXPECT_EQ(text(r), text(a));
  t_upoldmodpl::div_euclid(a * b, b, q, r);
  EXPECT_EQ(text(q), text(a));
  EXPECT_TRUE(r.zero_p());
  EXPECT_LT(r.getdegree(), 0);
}

TEST_F(UpoldmodplTest, NewtonInverseAndExtendedGcd) {
  std::mt19937_64 rng(3);
  t_upoldintmp c = t_upoldmodpl::coef_Zpl_to_Z(random_modpl(rng, 13, 7, 20));
  mpz_set_ui(c.get_coef_ref(0), 1);
  const t_upoldmodpl f(13, 7, std::move(c), false);
  for (int n : {1, 2, 3, 4, 5, 8, 9, 33}) {
    const t_upoldmodpl g = f.inverse_newton(n);
    EXPECT_LE(g.getdegree(), n - 1);
    EXPECT_EQ(text((g * f).truncatedmul(f.create0(1), n)), "0:1") << "n = " << n;
  }
  // coprime modulo p: g = 1 and s a + t b = 1, at l = 1 and above
  for (uint32_t l : {1u, 5u}) {
    const t_upoldmodpl a = random_monic_modpl(rng, 7919, l, 9), b = random_monic_modpl(rng, 7919, l, 6);
    t_upoldmodpl g, s, t;
    t_upoldmodpl::gcdext(a, b, g, s, t);
    EXPECT_EQ(text(g), "0:1");
    EXPECT_EQ(text(s * a + t * b), "0:1");
  }
  // a common factor is found, monic
  const t_upoldmodpl x1(11, 1, poly(std::vector<long>{3, 1}), false);
  const t_upoldmodpl a = x1 * t_upoldmodpl(11, 1, poly(std::vector<long>{1, 0, 1}), false),
                     b = x1 * t_upoldmodpl(11, 1, poly(std::vector<long>{5, 2}), false);
  t_upoldmodpl g, s, t;
  t_upoldmodpl::gcdext(a, b, g, s, t);
  EXPECT_EQ(text(g), text(x1));
  EXPECT_EQ(text(s * a + t * b), text(x1));
  // gcdext(0, b): b made monic, s = 0, t = 1 / lc(b)
  const t_upoldmodpl z(11, 1), bb(11, 1, poly(std::vector<long>{1, 3}), false);
  t_upoldmodpl::gcdext(z, bb, g, s, t);
  EXPECT_EQ(text(g), "0:4 1");
  EXPECT_TRUE(s.zero_p());
  EXPECT_EQ(text(t), "0:4");
}

// 100 random products modulo p^l against GP's, brought to the centred range
TEST_F(UpoldmodplTest, ProductsAgainstGp) {
  SKIP_WITHOUT_GP();
  std::mt19937_64 rng(std::random_device{}());
  const uint64_t seed = rng();
  rng.seed(seed);
  const unsigned short primes[] = {3, 5, 101, 257, 1009, 7919};
  std::ostringstream script;
  std::vector<std::string> ours;
  auto gp_poly = [](const t_upoldmodpl& a) {
    std::ostringstream s;
    s << "Polrev([";
    const t_upoldintmp c = t_upoldmodpl::coef_Zpl_to_Z(a);
    for (int i = 0; i <= c.getdegree(); ++i) s << (i ? "," : "") << coef_text(c, i);
    s << "])";
    return s.str();
  };
  for (int k = 0; k < 100; ++k) {
    const uint16_t p = primes[rng() % 6];
    const uint32_t lmax = (uint32_t)(200 / std::log2((double)p));
    const uint32_t l = 1 + (uint32_t)(rng() % lmax);
    const int da = (int)(rng() % 301), db = (int)(rng() % 301);
    const t_upoldmodpl a = random_modpl(rng, p, l, da), b = random_modpl(rng, p, l, db);
    const t_upoldintmp c = t_upoldmodpl::coef_Zpl_to_Z(a * b);
    std::ostringstream s;
    for (int i = 0; i <= c.getdegree(); ++i) s << coef_text(c, i) << " ";
    ours.push_back(s.str());
    script << "m=" << p << "^" << l << "; v=Vecrev(centerlift(" << gp_poly(a) << "*" << gp_poly(b)
           << "*Mod(1,m))); s=\"\"; for(i=1,#v,s=Str(s,v[i],\" \")); print(s);\n";
  }
  std::vector<std::string> got;
  ASSERT_TRUE(gp_lines(script.str(), ours.size(), got)) << "seed " << seed;
  for (size_t k = 0; k < ours.size(); ++k) EXPECT_EQ(ours[k], got[k]) << "case " << k << ", seed " << seed;
}

}  // namespace
