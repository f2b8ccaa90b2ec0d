// Hensel lifting on the factor tree (the sequential and the pipelined
// drivers give the same leaves, whose product is the monic image of f), the
// recombination passes on fixtures where each one must act or stay idle,
// the choice of the prime, and square-free factorizations whose factors
// must multiply back and be irreducible (checked against GP).
#include <gtest/gtest.h>
#include <algorithm>
#include <random>
#include <sstream>
#include "algebra/simodp/gp_testing.h"
#include "algebra/factor/upoldintmp_factorize.h"
#include "algebra/factor/upoldintmp_testing.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"

namespace {

using HenselTest = UpolTest;

// f = the product of (c_j x - a_j), j < r, with distinct roots modulo p; the
// leaves are those roots' monic factors modulo p
struct t_linearcase {
  t_upoldintmp f;
  std::vector<t_upoldmodpl> v;
};
t_linearcase linear_case(std::mt19937_64& rng, size_t r, uint16_t p) {
  t_linearcase c;
  c.f = poly(std::vector<long>{1});
  std::vector<long> roots;
  while (c.v.size() < r) {
    const long cj = 1 + (long)(rng() % 50), aj = (long)(rng() % 2001) - 1000;
    if (cj % p == 0) continue;
    // the root aj / cj modulo p
    const long root = (long)((((aj % p) + p) % p) * (long)mpz_get_ui(invert(t_intmp2((int)cj), t_intmp2((int)p)).get_value()) % p);
    if (std::find(roots.begin(), roots.end(), root) != roots.end()) continue;
    roots.push_back(root);
    c.f = c.f * poly(std::vector<long>{-aj, cj});
    c.v.emplace_back(p, 1, poly(std::vector<long>{-aj, cj}), false);
  }
  return c;
}
// the leaves of the tree, in the order of v
std::vector<std::string> leaves(const std::vector<t_upoldmodpl>& nodes, size_t r) {
  std::vector<std::string> s;
  for (size_t k = 0; k < r; ++k) s.push_back(text(nodes[2 * r - 2 - k]));
  return s;
}
t_intmodpl inverse_lc(const t_upoldintmp& f, uint16_t p) {
  return t_intmodpl(p, 1, invert(f.get_leadingcoef2(), t_intmp2((int)p)));
}
// runs one driver on the tree of c: the nodes afterwards
std::vector<t_upoldmodpl> lifted(const t_linearcase& c, uint16_t p, uint32_t l, bool mg) {
  std::vector<t_upoldmodpl> nodes, bezout;
  factor_tree_build(c.v, nodes, bezout);
  const t_intmodpl u = inverse_lc(c.f, p);
  nodes[0] = u * t_upoldmodpl(p, 1, c.f, false);
  if (mg) lift_tree_mg(nodes, bezout, c.f, l, u);
  else lift_tree_shoup(nodes, bezout, c.f, l, u);
  return nodes;
}

TEST_F(HenselTest, DriversGiveTheSameLeaves) {
  std::mt19937_64 rng(7);
  const uint16_t p = 101;
  for (size_t r = 1; r <= 9; ++r) {
    const t_linearcase c = linear_case(rng, r, p);
    for (uint32_t l = 1; l <= 9; ++l) {
      const std::vector<t_upoldmodpl> a = lifted(c, p, l, false), b = lifted(c, p, l, true);
      uint32_t L = 1;
      while (L < l) L *= 2;
      // l = 1: the sequential driver lifts nothing, the pipelined one ends at p^2
      const uint32_t Lmg = std::max<uint32_t>(L, 2);
      for (size_t k = 0; k < r; ++k) {
        EXPECT_EQ(a[2 * r - 2 - k].get_l(), L) << "r = " << r << ", l = " << l;
        EXPECT_EQ(b[2 * r - 2 - k].get_l(), Lmg) << "r = " << r << ", l = " << l;
      }
      if (l == 1) {
        EXPECT_EQ(leaves(b, r), leaves(lifted(c, p, 2, false), r));
      } else {
        EXPECT_EQ(leaves(a, r), leaves(b, r)) << "r = " << r << ", l = " << l;
      }
      // the product of the leaves is the monic image of f modulo p^L
      t_upoldmodpl prod = b[0].create0(1);
      for (size_t k = 0; k < r; ++k) prod = prod * b[2 * r - 2 - k];
      t_upoldmodpl image(p, Lmg, c.f, false);
      image.set_monic();
      EXPECT_EQ(text(prod), text(image)) << "r = " << r << ", l = " << l;
    }
  }
  // r = 2, l = 5: three doublings, p^8, and the leaves divide f exactly modulo p^8
  const t_linearcase c = linear_case(rng, 2, p);
  const std::vector<t_upoldmodpl> b = lifted(c, p, 5, true);
  EXPECT_EQ(b[1].get_l(), 8u);
  EXPECT_EQ(b[2].get_l(), 8u);
}

// the four linear factors of (x^2 - 2)(x^2 - 3) modulo 23, lifted to 23^L
struct t_recomb {
  std::vector<t_upoldmodpl> lifted;
  t_intmp2 B;
};
t_recomb lifted_factors(const t_upoldintmp& f, uint16_t p, uint32_t L) {
  t_upolymodp16 fp = coef_Z_to_Zp(f, p);
  std::list<t_upolymodp16> fl;
  std::list<int> ml;
  fp.factor(fl, ml);
  std::vector<t_upoldmodpl> v;
  for (auto& g : fl)
    if (g.getdegree() > 0) v.push_back(t_upoldmodpl::coef_Zp_to_Zpl(1, g));
  std::vector<t_upoldmodpl> nodes, bezout;
  factor_tree_build(v, nodes, bezout);
  const t_intmodpl u = inverse_lc(f, p);
  lift_tree_shoup(nodes, bezout, f, L, u);
  t_recomb r;
  const size_t n = v.size();
  for (size_t k = 0; k < n; ++k) r.lifted.push_back(nodes[2 * n - 2 - k]);
  const int d = f.getdegree();
  t_intmp2 two;
  mpz_setbit(two.get_ref(), (mp_bitcnt_t)d);
  r.B = sqrt_upper(t_intmp2(d + 1)) * two * f.norm_infinity() * f.get_leadingcoef2();
  return r;
}
typedef void (*t_pass)(std::list<t_upoldintmp>&, const t_intmp2&, const std::vector<t_upoldmodpl>&, std::vector<int>&,
                       uint64_t&, t_upoldintmp&);

TEST_F(HenselTest, RecombinationPasses) {
  const t_upoldintmp q2 = poly(std::vector<long>{-2, 0, 1}), q3 = poly(std::vector<long>{-3, 0, 1});
  // two quadratics that split modulo 23: no single factor is accepted, one
  // pair is, and the search ends with the other quadratic left in F; every
  // pass finds it (both have a coefficient of degree d - 1 equal to 0, so
  // the first pass only when the bound lets it)
  for (t_pass pass : {&recombination_eval, &recombination}) {
    const t_upoldintmp f = q2 * q3;
    t_recomb rc = lifted_factors(f, 23, 16);
    ASSERT_EQ(rc.lifted.size(), 4u);
    std::vector<int> H = {0, 1, 2, 3};
    uint64_t r = 4;
    t_upoldintmp F = f;
    std::list<t_upoldintmp> list;
    pass(list, rc.B, rc.lifted, H, r, F);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(r, 2u);
    EXPECT_EQ(H.size(), 2u);
    std::vector<std::string> got = {text(list.front()), text(F)}, want = {text(q2), text(q3)};
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);
  }
  // x^2 + x: no negative coefficient, the root bound and so e are 0: the
  // first pass accepts nothing, the evaluation pass splits it
  {
    const t_upoldintmp f = poly(std::vector<long>{0, 1, 1});
    t_recomb rc = lifted_factors(f, 3, 8);
    std::vector<int> H = {0, 1};
    uint64_t r = 2;
    t_upoldintmp F = f;
    std::list<t_upoldintmp> list;
    recombination_d_1_test(list, rc.B, rc.lifted, H, r, F);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(r, 2u);
    recombination_eval(list, rc.B, rc.lifted, H, r, F);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(r, 1u);
    std::vector<std::string> got = {text(list.front()), text(F)}, want = {"0:1 1", "1:1"};
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);
  }
  // F(1) = 0: the evaluation pass does nothing, the plain pass splits off
  // one linear factor, then (the same size again on the rest) another;
  // the d - 1 pass finds the factors of x^2 - 5x + 6 = (x - 2)(x - 3)
  {
    const t_upoldintmp f = poly(std::vector<long>{-1, 0, 1}) * poly(std::vector<long>{3, 1});
    t_recomb rc = lifted_factors(f, 5, 8);
    ASSERT_EQ(rc.lifted.size(), 3u);
    std::vector<int> H = {0, 1, 2};
    uint64_t r = 3;
    t_upoldintmp F = f;
    std::list<t_upoldintmp> list;
    recombination_eval(list, rc.B, rc.lifted, H, r, F);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(r, 3u);
    recombination(list, rc.B, rc.lifted, H, r, F);
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(r, 1u);
    EXPECT_EQ(F.getdegree(), 1);
    const t_upoldintmp g = poly(std::vector<long>{6, -5, 1});
    t_recomb rg = lifted_factors(g, 7, 8);
    std::vector<int> Hg = {0, 1};
    uint64_t rg2 = 2;
    t_upoldintmp G = g;
    std::list<t_upoldintmp> lg;
    recombination_d_1_test(lg, rg.B, rg.lifted, Hg, rg2, G);
    EXPECT_EQ(lg.size(), 1u);
    EXPECT_EQ(rg2, 1u);
  }
}

TEST_F(HenselTest, ChoiceOfThePrime) {
  struct {
    std::vector<long> f;
    unsigned short prime;
    size_t factors;
  } cases[] = {
      {{4, 2, 1}, 5, 1},        // (x + 1)^2 modulo 3: 3 is skipped
      {{1, 0, 3}, 5, 1},        // 3 divides the leading coefficient
      {{1, 0, 1}, 3, 1},        // irreducible modulo 3: nothing to recombine
      {{-1, 0, 1}, 3, 2},       // x^2 - 1
      {{-6, 0, 0, 0, 1}, 5, 1}, // x^4 - 6: x^4 modulo 3 is not square-free
  };
  for (const auto& c : cases) {
    unsigned short p = 0;
    const std::list<t_upoldintmp> l = poly(c.f).factorize_squarefree(p);
    EXPECT_EQ(p, c.prime) << text(poly(c.f));
    EXPECT_EQ(l.size(), c.factors) << text(poly(c.f));
  }
}

// Every small prime divides the leading coefficient of P x^2 + 1, P the
// product of the primes up to 7919: error 667, no factor, and no arrays (a
// content alone would read as a factorization).
TEST_F(HenselTest, NoUsablePrime) {
  t_upoldintmp f(2);
  mpz_primorial_ui(f.get_coef_ref(2), 7919);
  mpz_set_ui(f.get_coef_ref(0), 1);
  zlk_seterrorflag(0);
  unsigned short p = 1;
  EXPECT_TRUE(f.factorize_squarefree(p).empty());
  EXPECT_EQ(p, 0);
  EXPECT_TRUE(zlk_errorflag());
  zlk_seterrorflag(0);
  t_variable x("x");
  t_polrdintmp q = (poly(std::vector<long>{3}) * f).to_polrdintmp(&x);
  t_upoldintmp g;
  g = q;
  q.clear();
  t_idcommon *a = reinterpret_cast<t_idcommon*>(1), *b = a;
  g.factorize(a, b, &x);
  EXPECT_TRUE(zlk_errorflag());
  EXPECT_EQ(a, nullptr);
  EXPECT_EQ(b, nullptr);
  zlk_seterrorflag(0);
}

// Sign, degree and coefficient size of random factors.
t_upoldintmp random_poly(std::mt19937_64& rng, int d, long cmax) {
  std::vector<long> c((size_t)d + 1);
  for (auto& x : c) x = (long)(rng() % (2 * (unsigned long)cmax + 1)) - cmax;
  if (!c.back()) c.back() = 1;
  return poly(c);
}
std::string gp_text(const t_upoldintmp& a) {
  std::ostringstream s;
  s << "Polrev([";
  for (int i = 0; i <= a.getdegree(); ++i)
    s << (i ? "," : "") << (i < a.getdegreemin() ? std::string("0") : mpz_text(a.get_coef(i)));
  s << "])";
  return s.str();
}

// Products whose factors the trace filter of the first recombination pass must
// let through: leading coefficients above 1 (the trace is b times the sum of
// the roots), and a factor whose roots sum to 0. A factor it missed was taken
// later together with a neighbour, one reducible factor for two.
TEST_F(HenselTest, TraceFilterKeepsEveryTrueFactor) {
  struct Case {
    std::vector<std::vector<long>> factors;  // ascending coefficients
  };
  const Case cases[] = {
      {{{-95, -84, -31, 95}, {-35, 36, -73, -77, 42}, {69, 40, 42, 54, 83, 9, 99, 40, 99}}},
      {{{2, 0, 1}, {1, 1, 0, 1}, {3, -1, 1}}},
      {{{5, 0, 0, 7}, {-3, 2, 11}, {1, 0, -4, 0, 9}}},
  };
  for (const Case& c : cases) {
    t_upoldintmp f = poly(std::vector<long>{1});
    std::vector<std::string> want;
    for (const auto& g : c.factors) {
      f = f * poly(g);
      want.push_back(text(poly(g)));
    }
    const std::list<t_upoldintmp> l = f.factorize_squarefree();
    std::vector<std::string> got;
    t_upoldintmp prod = poly(std::vector<long>{1});
    for (const t_upoldintmp& g : l) {
      got.push_back(text(g));
      prod = prod * g;
    }
    std::sort(want.begin(), want.end());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, want) << text(f);
    EXPECT_EQ(text(prod), text(f));
  }
}

// Products of random factors, cyclotomic and Swinnerton-Dyer polynomials:
// the square-free factorization multiplies back to f, and GP says every
// factor is irreducible and the factors are those of factor(f).
TEST_F(HenselTest, SquareFreeFactorizationsAgainstGp) {
  SKIP_WITHOUT_GP();
  std::mt19937_64 rng(std::random_device{}());
  const uint64_t seed = rng();
  rng.seed(seed);
  std::vector<t_upoldintmp> inputs;
  // Swinnerton-Dyer polynomials of degree 4 and 8 (16 and 8 roots pairs), x^n - 1
  inputs.push_back(poly(std::vector<long>{1, 0, -10, 0, 1}));
  inputs.push_back(poly(std::vector<long>{576, 0, -960, 0, 352, 0, -40, 0, 1}));
  for (int n : {2, 12, 30, 60, 81}) {
    std::vector<long> c((size_t)n + 1, 0);
    c[0] = -1, c[(size_t)n] = 1;
    inputs.push_back(poly(c));
  }
  for (int k = 0; k < 8; ++k) {
    t_upoldintmp f = poly(std::vector<long>{1});
    const int nf = 1 + (int)(rng() % 4);
    for (int j = 0; j < nf; ++j) f = f * random_poly(rng, 1 + (int)(rng() % 12), 100);
    inputs.push_back(f);
  }
  std::ostringstream script;
  size_t lines = 0;
  for (t_upoldintmp& f0 : inputs) {
    // the primitive square-free part with a positive leading coefficient
    t_upoldintmp f = f0.primitive().square_free().primitive();
    if (mpz_sgn(f.get_leadingcoef()) < 0) f.negate();
    f0 = f;
    const std::list<t_upoldintmp> l = f.factorize_squarefree();
    t_upoldintmp prod = poly(std::vector<long>{1});
    script << "f=" << gp_text(f) << "; L=[";
    bool first = true;
    for (const t_upoldintmp& g : l) {
      prod = prod * g;
      EXPECT_GT(mpz_sgn(g.get_leadingcoef()), 0);
      script << (first ? "" : ",") << gp_text(g);
      first = false;
    }
    EXPECT_EQ(text(prod), text(f)) << "seed " << seed;
    script << "]; print(vecsort(apply(x->Vecrev(x),L)) == vecsort(apply(x->Vecrev(x),factor(f)[,1]~)) && "
              "#select(x->!polisirreducible(x),L) == 0);\n";
    ++lines;
  }
  std::vector<std::string> got;
  ASSERT_TRUE(gp_lines(script.str(), lines, got)) << "seed " << seed;
  for (size_t k = 0; k < lines; ++k) EXPECT_EQ(got[k], "1") << text(inputs[k]) << ", seed " << seed;
}

// The Swinnerton-Dyer polynomial of the square roots of qs, shifted by
// x -> x + shift: the product of x + shift + (+-sqrt q1) + (+-sqrt q2) + ...,
// built as SD(x + s) SD(x - s) = A^2 - q B^2 for SD(x + s) = A + s B, one
// root at a time (coefficients from degree 0 up).
t_upoldintmp swinnerton_dyer(const std::vector<long>& qs, long shift = 0) {
  typedef std::vector<t_intmp2> t_c;
  auto mul = [](const t_c& u, const t_c& v) {
    t_c w(u.size() + v.size() - 1);
    for (size_t i = 0; i < u.size(); ++i)
      for (size_t j = 0; j < v.size(); ++j) mpz_addmul(w[i + j].get_ref(), u[i].get_value(), v[j].get_value());
    return w;
  };
  t_c sd = {t_intmp2((int)shift), t_intmp2(1)};
  for (long q : qs) {
    // Horner in x + s: (A + s B)(x + s) + c = (A x + q B + c) + s (A + B x)
    t_c A(sd.size() + 1), B(sd.size() + 1);
    for (size_t i = sd.size(); i-- > 0;) {
      t_c A2(A.size()), B2(B.size());
      for (size_t j = 0; j + 1 < A.size(); ++j) {
        mpz_add(A2[j + 1].get_ref(), A2[j + 1].get_value(), A[j].get_value());
        mpz_add(B2[j + 1].get_ref(), B2[j + 1].get_value(), B[j].get_value());
      }
      for (size_t j = 0; j < A.size(); ++j) {
        mpz_addmul_ui(A2[j].get_ref(), B[j].get_value(), (unsigned long)q);
        mpz_add(B2[j].get_ref(), B2[j].get_value(), A[j].get_value());
      }
      mpz_add(A2[0].get_ref(), A2[0].get_value(), sd[i].get_value());
      A.swap(A2);
      B.swap(B2);
    }
    t_c a2 = mul(A, A), b2 = mul(B, B);
    sd.assign(2 * sd.size() - 1, t_intmp2());
    for (size_t j = 0; j < sd.size(); ++j) {
      mpz_set(sd[j].get_ref(), a2[j].get_value());
      mpz_submul_ui(sd[j].get_ref(), b2[j].get_value(), (unsigned long)q);
    }
  }
  std::vector<std::string> c;
  for (const t_intmp2& x : sd) c.push_back(mpz_text(x.get_value()));
  return poly(c);
}
std::vector<std::string> texts(const std::list<t_upoldintmp>& l) {
  std::vector<std::string> v;
  for (const t_upoldintmp& g : l) v.push_back(text(g));
  return v;
}
// the primitive square-free part, leading coefficient made positive
t_upoldintmp squarefree_input(const t_upoldintmp& f0) {
  t_upoldintmp f = f0.primitive().square_free().primitive();
  if (mpz_sgn(f.get_leadingcoef()) < 0) f.negate();
  return f;
}

// The default route (factors by lattice reduction where it is built in, put
// in the order of the subset search) against the subset search itself, on
// random products from families that steer the passes differently: random
// dense factors with leading coefficients, linear factors (many groups of
// one leaf), factors whose coefficient of degree d - 1 is 0 (the trace pass
// skips them), cyclotomic and Swinnerton-Dyer polynomials (many leaves per
// factor). From the same factors modulo p, the ordering gives the search's
// list back, fed the search's factors shuffled or those of the lattice
// route; and the default route finds the same prime and the list the search
// gives for one outcome of the random split modulo p.
TEST_F(HenselTest, DefaultRouteKeepsTheSubsetSearchAnswer) {
  std::mt19937_64 rng(std::random_device{}());
  const uint64_t seed = rng();
  rng.seed(seed);
  auto random_factor = [&](int family) {
    switch (family) {
      case 0: return random_poly(rng, 1 + (int)(rng() % 8), 60);
      case 1: return poly(std::vector<long>{(long)(rng() % 41) - 20, 1 + (long)(rng() % 4)});
      case 2: {
        const int d = 2 * (1 + (int)(rng() % 2));
        std::vector<long> c((size_t)d + 1, 0);
        c[0] = (long)(rng() % 31) - 15;
        if (!c[0]) c[0] = 7;
        c[1] = (long)(rng() % 3) - 1;
        c[(size_t)d] = 1 + (long)(rng() % 3);
        return poly(c);
      }
      case 3: {
        const int n = 2 + (int)(rng() % 10);
        std::vector<long> c((size_t)n + 1, 0);
        c[0] = -1, c[(size_t)n] = 1;
        return poly(c);
      }
      default: {
        static const std::vector<std::vector<long>> sets = {{2}, {3}, {2, 3}, {2, 5}, {3, 5}, {2, 3, 5}};
        // shifted by a small integer, so that two of them differ
        return swinnerton_dyer(sets[rng() % sets.size()], (long)(rng() % 5) - 2);
      }
    }
  };
  for (int k = 0; k < 60; ++k) {
    const int family = k % 5;
    t_upoldintmp f0 = poly(std::vector<long>{1});
    const int nf = 1 + (int)(rng() % (family == 4 ? 2 : 5));
    for (int j = 0; j < nf; ++j) f0 = f0 * random_factor(rng() % 3 ? family : (int)(rng() % 5));
    const t_upoldintmp f = squarefree_input(f0);
    if (f.getdegree() < 2 || f.getdegree() > 40) continue;
    // the leaves come from a randomised split: both routes get the same
    unsigned short p = 0;
    uint32_t l = 0;
    std::vector<t_upolymodp16> leaves;
    ASSERT_TRUE(factor_modular_start(f, p, l, leaves));
    const std::list<t_upoldintmp> old_route = factorize_squarefree_zassenhaus(f, p, l, leaves);
    std::vector<t_upoldintmp> known(old_route.begin(), old_route.end());
    std::shuffle(known.begin(), known.end(), rng);
    EXPECT_EQ(texts(order_as_subset_search(f, known, p, l, leaf_groups_of(known, p, leaves))), texts(old_route))
        << text(f) << ", seed " << seed;
    if (factor_lattice_built()) {
      known = true_factors_lattice(f);
      EXPECT_EQ(texts(order_as_subset_search(f, known, p, l, leaf_groups_of(known, p, leaves))), texts(old_route))
          << text(f) << ", seed " << seed;
    }
    // The default route orders the leaves by the factors' distinct-degree
    // parts alone: the true leaves put in that order (same degree at every
    // place of the list, same factor) are one outcome of the random split,
    // and the search from them gives the default route's list.
    const std::vector<int> by_degree = leaf_groups_by_degree(known, p), truth = leaf_groups_of(known, p, leaves);
    ASSERT_EQ(by_degree.size(), leaves.size()) << text(f) << ", seed " << seed;
    std::vector<t_upolymodp16> listed = leaves, arranged;
    std::vector<int> listed_group = truth, wanted = by_degree;
    auto untree = [](auto& v) {
      for (size_t i = 0; i + 1 < v.size() / 2; i += 2) std::swap(v[i], v[v.size() - 1 - i]);
    };
    untree(listed);
    untree(listed_group);
    untree(wanted);
    std::vector<bool> used(listed.size(), false);
    for (size_t j = 0; j < wanted.size(); ++j) {
      size_t k = 0;
      while (k < listed.size() &&
             (used[k] || listed_group[k] != wanted[j] || listed[k].getdegree() != listed[j].getdegree()))
        ++k;
      ASSERT_LT(k, listed.size()) << "no leaf for place " << j << ": " << text(f) << ", seed " << seed;
      used[k] = true;
      arranged.push_back(listed[k]);
    }
    untree(arranged);
    const std::list<t_upoldintmp> from_arranged = factorize_squarefree_zassenhaus(f, p, l, arranged);
    unsigned short p_new = 0;
    const std::list<t_upoldintmp> new_route = f.factorize_squarefree(p_new);
    EXPECT_EQ(p_new, p) << text(f) << ", seed " << seed;
    if (factor_lattice_built()) {
      EXPECT_EQ(texts(new_route), texts(from_arranged)) << text(f) << ", seed " << seed;
    } else {
      std::vector<std::string> got = texts(new_route), want = texts(old_route);
      std::sort(got.begin(), got.end());
      std::sort(want.begin(), want.end());
      EXPECT_EQ(got, want) << text(f) << ", seed " << seed;
    }
  }
}

// Inputs whose factors modulo every prime are many, out of reach of a search
// over subsets: Swinnerton-Dyer polynomials alone (irreducible, 2^(k-1)
// quadratic factors modulo p) and products of three. The factors are known:
// the list is exactly them, so they multiply back and are irreducible.
TEST_F(HenselTest, ManyFactorsModuloPRecombineWithoutSearch) {
  if (!factor_lattice_built()) GTEST_SKIP() << "no lattice route in this build";
  struct Case {
    std::vector<std::vector<long>> factors;  // the square roots of each
  };
  const Case cases[] = {
      {{{2, 3, 5, 7, 11}}},
      {{{2, 3, 5, 7}, {2, 3, 5, 11}, {2, 3, 7, 11}}},
      {{{2, 3, 5}, {2, 3, 7}, {5, 7, 11}, {2}}},
  };
  for (const Case& c : cases) {
    t_upoldintmp f = poly(std::vector<long>{1});
    std::vector<std::string> want;
    for (const auto& qs : c.factors) {
      const t_upoldintmp g = swinnerton_dyer(qs);
      f = f * g;
      want.push_back(text(g));
    }
    unsigned short p = 0;
    std::vector<std::string> got = texts(f.factorize_squarefree(p));
    EXPECT_NE(p, 0);
    std::sort(want.begin(), want.end());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, want) << text(f);
  }
}

}  // namespace
