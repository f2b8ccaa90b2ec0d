// The last variable of dense multivariate polynomials modulo p: evaluation,
// new variables, content and primitive part, Newton interpolation.
#include <gtest/gtest.h>
#include <random>
#include <string>
#include "algebra/simodp/mfdpolymodp.h"
#include "algebra/simodp/mfdpolymodp_testing.h"
#include "algebra/simodp/simodp_testing.h"

namespace {

const unsigned P = 1073741827u;
typedef simodp::t_upolymodp<unsigned> t_upoly;

// The terms with the last variable replaced by the ordinary value x.
t_terms model_eval_last(const t_terms& t, unsigned long long x, unsigned long long p) {
  t_terms r;
  for (const auto& e : t) {
    std::vector<int> k(e.first.begin(), e.first.end() - 1);
    unsigned long long v = e.second;
    for (int i = 0; i < e.first.back(); ++i) v = v * x % p;
    r[k] = (r[k] + v) % p;
  }
  for (auto it = r.begin(); it != r.end();) it = it->second ? std::next(it) : r.erase(it);
  return r;
}

TEST(MfdPolyModpLastvar, EvaluationAgainstTheModel) {
  const auto m = mfd_modulus(P);
  std::mt19937_64 rng(3);
  for (int round = 0; round < 60; ++round) {
    const int n = 1 + round % 4;
    const t_terms t = random_terms(n, 3, 0.4, P, rng);
    const t_mfdpolymodp q = mfd_from_terms(t, n, m);
    const unsigned x = (unsigned)(rng() % P);
    const t_mfdpolymodp v = q.evaluate_lastvar(m.from_ext(x));
    ASSERT_EQ(v.nvar, n - 1);
    EXPECT_EQ(mfd_terms(v), model_eval_last(t, x, P)) << "round " << round;
    // the inner levels stay as they were
    for (uint64_t i = 0; i < q.get_locnode(1); ++i) EXPECT_TRUE(v.nodes[i] == q.nodes[i]);
  }
}

// At a root of the leading last-variable coefficient nothing is trimmed.
TEST(MfdPolyModpLastvar, EvaluationAtARootKeepsTheDegree) {
  const auto m = mfd_modulus(101);
  // x0^2 (y - 3) + x0 y + 1
  const t_mfdpolymodp q = mfd_from_terms({{{2, 1}, 1}, {{2, 0}, 98}, {{1, 1}, 1}, {{0, 0}, 1}}, 2, m);
  const t_mfdpolymodp v = q.evaluate_lastvar(m.from_ext(3));
  ASSERT_EQ(v.nvar, 1);
  EXPECT_EQ(v.nodes[0].degmax, 2);
  EXPECT_EQ(v.get_lcoeff(), 0u);
  EXPECT_EQ(mfd_terms(v), (t_terms{{{1}, 3}, {{0}, 1}}));
  EXPECT_EQ(v.degreemax(0), 2);
  EXPECT_EQ(m.to_ext(q.evaluate_lastvar(m.from_ext(2), q.get_locnode(1) + 2)), 100u) << "node y - 3 at 2";
}

TEST(MfdPolyModpLastvar, LeadingCoefficientInTheLastVariable) {
  const auto m = mfd_modulus(101);
  const t_mfdpolymodp q = mfd_from_terms({{{2, 0, 1}, 5}, {{2, 1, 3}, 2}, {{2, 1, 0}, 7}, {{0, 4, 4}, 1}}, 3, m);
  EXPECT_EQ(ordinary(q.get_lcoeff_lastvar()), (std::vector<unsigned long long>{7, 0, 0, 2}));
  const t_mfdpolymodp u = mfd_from_terms({{{1}, 4}, {{3}, 6}}, 1, m);
  EXPECT_EQ(ordinary(u.get_lcoeff_lastvar()), (std::vector<unsigned long long>{0, 4, 0, 6})) << "the whole polynomial";
}

TEST(MfdPolyModpLastvar, NewVariablesAfterAndBefore) {
  const auto m = mfd_modulus(101);
  // 1 + x^2: the zero inside the node becomes a zero node of the new level
  const t_mfdpolymodp u = mfd_from_terms({{{0}, 1}, {{2}, 5}}, 1, m);
  const t_mfdpolymodp a = u.scalbn_addlastvar(3);
  ASSERT_EQ(a.nvar, 2);
  EXPECT_EQ(mfd_terms(a), (t_terms{{{0, 3}, 1}, {{2, 3}, 5}}));
  ASSERT_EQ(a.get_numbernode(1), 3u);
  EXPECT_TRUE(a.nodes[a.get_locnode(1) + 1].is_zero_poly());
  EXPECT_EQ(a.get_coeffcount(), 2u) << "only the non-zero residues";
  EXPECT_EQ(a.degreemax(1), 3);

  const t_mfdpolymodp b = u.scalbn_addbeforevar(2, 0);
  ASSERT_EQ(b.nvar, 3);
  ASSERT_EQ(b.get_nodecount(), 3u);
  EXPECT_EQ(b.nodes[0], t_mfdnode(0, 0, 0));
  EXPECT_EQ(b.nodes[0].offset, 1u);
  EXPECT_EQ(b.nodes[1], t_mfdnode(0, 0, 0));
  EXPECT_EQ(b.nodes[1].offset, 2u);
  EXPECT_EQ(b.nodes[2], u.nodes[0]);
  EXPECT_EQ(mfd_terms(b), (t_terms{{{0, 0, 0}, 1}, {{0, 0, 2}, 5}}));

  // random polynomials: the terms gain the new exponents, the layout stays
  // one an arithmetic result would have
  std::mt19937_64 rng(4);
  for (int round = 0; round < 40; ++round) {
    const int n = 1 + round % 3;
    const t_terms t = random_terms(n, 2, 0.5, P, rng);
    const t_mfdpolymodp q = mfd_from_terms(t, n, mfd_modulus(P));
    t_terms after, before;
    for (const auto& e : t) {
      std::vector<int> k = e.first;
      k.push_back(round % 4);
      after[k] = e.second;
      std::vector<int> h = {round % 3, round % 3};
      h.insert(h.end(), e.first.begin(), e.first.end());
      before[h] = e.second;
    }
    const t_mfdpolymodp qa = q.scalbn_addlastvar(round % 4), qb = q.scalbn_addbeforevar(2, round % 3);
    EXPECT_EQ(mfd_terms(qa), after);
    EXPECT_EQ(mfd_terms(qb), before);
    EXPECT_TRUE(((qa + qa) - qa - qa).cmpeq_zero());
    EXPECT_EQ(mfd_terms(qb * qb), model_mul(before, before, P));
  }
}

TEST(MfdPolyModpLastvar, ContentAndPrimitivePart) {
  const auto m = mfd_modulus(101);
  struct {
    const char* what;
    t_terms p;
    std::vector<unsigned long long> content;
    t_terms prim;  // empty: P itself
  } cases[] = {
      {"x0 y^2 + y^3", {{{1, 2}, 1}, {{0, 3}, 1}}, {0, 0, 1}, {{{1, 0}, 1}, {{0, 1}, 1}}},
      {"a constant node", {{{1, 1}, 3}, {{1, 0}, 3}, {{0, 0}, 5}}, {1}, {}},
      {"one node keeps its content as it is", {{{2, 1}, 3}, {{2, 2}, 6}}, {0, 3, 6}, {{{2, 0}, 1}}},
      {"(y + 1) times (x0^2 + 2 x1 y)",
       {{{2, 0, 0}, 1}, {{2, 0, 1}, 1}, {{0, 1, 1}, 2}, {{0, 1, 2}, 2}},
       {1, 1},
       {{{2, 0, 0}, 1}, {{0, 1, 1}, 2}}},
      {"coprime nodes", {{{1, 1}, 1}, {{0, 2}, 1}, {{0, 0}, 1}, {{1, 0}, 1}}, {1}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int n = (int)c.p.begin()->first.size();
    const t_mfdpolymodp q = mfd_from_terms(c.p, n, m);
    t_mfdpolymodp prim;
    t_upoly cont;
    q.primitive_cont_lastvar(prim, cont);
    EXPECT_EQ(ordinary(cont), c.content);
    if (c.prim.empty())
      EXPECT_TRUE(mfd_identical(prim, q)) << "an unchanged copy";
    else
      EXPECT_EQ(mfd_terms(prim), c.prim);
    // content times primitive part is P
    const t_mfdpolymodp back = prim * t_mfdpolymodp(0, t_upoly(cont)).scalbn_addbeforevar(n - 1, 0);
    EXPECT_EQ(mfd_terms(back), c.p);
  }
}

// A first last-variable node that is zero (the arithmetic trims it away, but
// the other builders keep zero children) does not make the content constant.
TEST(MfdPolyModpLastvar, ContentSkipsZeroNodes) {
  const auto m = mfd_modulus(101);
  simodp::t_mfdscratchnodes N(3);
  simodp::t_mfdscratchcoeffs R = {m.from_ext(1), m.from_ext(1)};
  N[0] = t_mfdnode(0, 1, 1);
  N[1].set_zero();
  N[2] = t_mfdnode(2, 3, 0);
  const t_mfdpolymodp q = t_mfdpolymodp::canonicalize(2, m, N, R);  // x0 (y^2 + y^3)
  t_mfdpolymodp prim;
  t_upoly cont;
  q.primitive_cont_lastvar(prim, cont);
  EXPECT_EQ(ordinary(cont), (std::vector<unsigned long long>{0, 0, 1, 1}));
  EXPECT_EQ(mfd_terms(prim), (t_terms{{{1, 0}, 1}}));
  EXPECT_TRUE(prim.nodes[prim.get_locnode(1)].is_zero_poly()) << "a zero node stays zero";
}

// Q of degree < n in a new last variable from its images at n points.
t_mfdpolymodp interpolate(const t_mfdpolymodp& q, const std::vector<uint64_t>& points,
                          simodp::t_newtoninterpol_stats& stats) {
  const auto m = q.getmodp();
  mfpoly::t_mfdnodevector<uint64_t> xs(points.begin(), points.end());
  mfpoly::t_mfdnodevector<unsigned> rs;
  std::vector<t_mfdpolymodp> images;
  for (uint64_t x : points) {
    rs.push_back(m.from_ext((unsigned)x));
    images.push_back(q.evaluate_lastvar(rs.back()));
  }
  return simodp::mfdpolymodp_newtoninterpol_addlastvar(xs, rs, images, &stats);
}

TEST(MfdPolyModpLastvar, NewtonInterpolationAndItsInverseCache) {
  const auto m = mfd_modulus(P);
  std::mt19937_64 rng(9);
  struct {
    std::vector<uint64_t> points;
    std::vector<int> cached;  // differences whose inverse is computed, once each
    unsigned uncached;
  } cases[] = {
      {{0, 1, 2}, {2}, 0},
      {{0, 2, 4, 6}, {2, 4, 6}, 0},
      // as parallel tasks draw them: 1 - 3 and 2 - 3 are negative
      {{3, 1, 2}, {}, 2},
      {{0, 5, 2, 9}, {2, 4, 5, 7, 9}, 1},
      {{7, 120, 8}, {}, 2},
  };
  for (const auto& c : cases) {
    for (int n = 1; n <= 3; ++n) {
      SCOPED_TRACE("points " + std::to_string(c.points.size()) + ", variables " + std::to_string(n));
      // degree in the last variable up to the number of points - 1
      const t_terms t = random_terms(n, (int)c.points.size() - 1, 0.5, P, rng);
      const t_mfdpolymodp q = mfd_from_terms(t, n, m);
      simodp::t_newtoninterpol_stats stats;
      const t_mfdpolymodp r = interpolate(q, c.points, stats);
      EXPECT_EQ(r.nvar, n);
      EXPECT_EQ(mfd_terms(r), t) << "Q comes back";
      EXPECT_EQ(stats.uncached, c.uncached);
      for (int d = 0; d < 100; ++d) {
        const bool want = std::find(c.cached.begin(), c.cached.end(), d) != c.cached.end();
        EXPECT_EQ(stats.cached[d], want ? 1u : 0u) << "difference " << d;
      }
    }
  }
}

TEST(MfdPolyModpLastvar, NewtonInterpolationOnRandomPolynomials) {
  const auto m = mfd_modulus(P);
  std::mt19937_64 rng(11);
  for (int round = 0; round < 30; ++round) {
    const int n = 1 + round % 4, deg = 1 + round % 6;
    const t_terms t = random_terms(n, deg, 0.3, P, rng);
    const t_mfdpolymodp q = mfd_from_terms(t, n, m);
    // distinct points in a random order, some far apart
    std::vector<uint64_t> points;
    while ((int)points.size() < deg + 1 + round % 3) {
      const uint64_t x = rng() % (round % 2 ? 300 : 30);
      if (std::find(points.begin(), points.end(), x) == points.end()) points.push_back(x);
    }
    simodp::t_newtoninterpol_stats stats;
    EXPECT_EQ(mfd_terms(interpolate(q, points, stats)), t) << "round " << round;
  }
}

// One image: Q with a new last variable of degree 0.
TEST(MfdPolyModpLastvar, NewtonInterpolationFromOneImage) {
  const auto m = mfd_modulus(P);
  const t_terms t = {{{0, 1}, 4}, {{2, 0}, 9}};
  std::vector<t_mfdpolymodp> images = {mfd_from_terms(t, 2, m)};
  mfpoly::t_mfdnodevector<uint64_t> xs = {5};
  mfpoly::t_mfdnodevector<unsigned> rs = {m.from_ext(5)};
  const t_mfdpolymodp r = simodp::mfdpolymodp_newtoninterpol_addlastvar(xs, rs, images);
  ASSERT_EQ(r.nvar, 3);
  EXPECT_EQ(r.degreemax(2), 0);
  EXPECT_EQ(mfd_terms(r), (t_terms{{{0, 1, 0}, 4}, {{2, 0, 0}, 9}}));
}

}  // namespace
