// Several variables replaced by values at once in both recursive forms: the
// result against substitutions made one variable at a time, the parallel
// items against the calling thread, and the powers of a value computed once.
#include <random>
#include "coef/coefarithm.h"
#include "series/poly_testing.h"
#include "series/subst/polsubst.h"

namespace {

class PolSubstTest : public PolyTest {
 protected:
  void SetUp() override { polp_test_tables(); }
  void TearDown() override { ctx.setMode(2); }
  // c in the representation of mode (2 sparse, 3 dense).
  coef in_mode(coef c, int mode) {
    if (mode == 3) creutoplein(&c, 0);
    return c;
  }
  // The terms of c, which stays the caller's.
  t_terms flat(const coef& v) {
    coef c = copycoef(v);
    pleintocreu(&c, 0);
    t_terms r = terms(c);
    annulcoef(&c);
    return r;
  }
  // m with the exponents of x, y and t dropped: a value in z and u.
  static t_terms in_z_u(const t_terms& m) {
    t_terms r;
    for (const auto& [e, v] : m) {
      std::vector<int> f = e;
      f[0] = f[1] = f[3] = 0;
      r[f] += v;
    }
    std::erase_if(r, [](const auto& kv) { return kv.second == 0.0; });
    return r;
  }
  t_terms at_once(const t_terms& p, const t_substvalues& X, bool parallel, int mode) {
    coef c = in_mode(make(p), mode);
    coef r = polr_substser_values(&ctx, &c, X, parallel);
    annulcoef(&c);
    const t_terms out = flat(r);
    annulcoef(&r);
    return out;
  }
};

TEST_F(PolSubstTest, ValuesReplaceTheirVariablesAtOnce) {
  typedef std::vector<int> E;
  auto e = [](int a, int b = 0, int c = 0) { return E{a, b, c, 0, 0}; };
  for (int mode : {2, 3}) {
    ctx.setMode(mode);
    coef two = dbl(2), three = dbl(3), cx = in_mode(make({{e(1), 1}}), mode), cy = in_mode(make({{e(0, 1), 1}}), mode);
    struct {
      const char* what;
      t_terms p;
      t_substvalues X;
      t_terms want;
    } rows[] = {
        // a value is never substituted into: the two variables swap
        {"swap", {{e(1), 1}, {e(0, 1), 2}}, {{x, y}, {&cy, &cx}}, {{e(0, 1), 1}, {e(1), 2}}},
        {"numbers", {{e(1, 1), 1}, {e(0), 1}}, {{x, y}, {&two, &three}}, {{e(0), 7}}},
        {"negative powers", {{e(-2), 4}, {e(1), 1}}, {{x}, {&two}}, {{e(0), 3}}},
        {"outer variable kept", {{e(1, 2, 1), 1}, {e(2, 0, 1), 5}}, {{z}, {&three}}, {{e(1, 2), 3}, {e(2), 15}}},
        {"none of them", {{e(1, 2), 1}}, {{z, t}, {&two, &three}}, {{e(1, 2), 1}}},
    };
    for (auto& r : rows) EXPECT_EQ(at_once(r.p, r.X, false, mode), r.want) << r.what << ", mode " << mode;
    annulcoef(&cx);
    annulcoef(&cy);
  }
}

// Values without the substituted variables: at once or one at a time, the same.
TEST_F(PolSubstTest, AgreesWithOneVariableAtATime) {
  std::mt19937 g(30);
  for (int mode : {2, 3}) {
    ctx.setMode(mode);
    for (int round = 0; round < 6; ++round) {
      const t_terms p = random_terms(g, 40, 4, 0, 5);
      coef vy = in_mode(make(in_z_u(random_terms(g, 4, 5, 0, 2))), mode);
      coef vt = in_mode(make(in_z_u(random_terms(g, 3, 5, 0, 1))), mode);
      coef c = in_mode(make(p), mode);
      coef one = polr_substser(&ctx, &c, y, &vy, nullptr);
      coef both = polr_substser(&ctx, &one, t, &vt, nullptr);
      EXPECT_EQ(at_once(p, {{y, t}, {&vy, &vt}}, false, mode), flat(both)) << "mode " << mode << " round " << round;
      for (coef* k : {&c, &one, &both, &vy, &vt}) annulcoef(k);
    }
  }
}

// c3 x^5 + c1 x^2 is ((c3 w^3) + c1) w^2: w^3 and w^2 are computed once, and
// a power met twice is computed once.
TEST_F(PolSubstTest, EachPowerOfAValueIsComputedOnce) {
  typedef std::vector<int> E;
  auto e = [](int a, int b = 0) { return E{a, b, 0, 0, 0}; };
  for (int mode : {2, 3}) {
    ctx.setMode(mode);
    coef w = in_mode(make({{e(0), 1}, {e(0, 1), 1}}), mode);  // 1 + y
    struct {
      t_terms p;
      long powers;
    } rows[] = {{{{e(5), 2}, {e(2), 3}}, 2}, {{{e(4), 1}, {e(2), 1}}, 1}, {{{e(3), 1}, {e(2), 1}, {e(1), 1}}, 0}};
    for (auto& r : rows) {
      coef c = in_mode(make(r.p), mode);
      coef one = polr_substser(&ctx, &c, x, &w, y);
      g_zlk_substvalues_paths.reset();
      EXPECT_EQ(at_once(r.p, {{x}, {&w}}, false, mode), flat(one));
      EXPECT_EQ(g_zlk_substvalues_paths.powers.load(), r.powers) << "mode " << mode;
      annulcoef(&c);
      annulcoef(&one);
    }
    annulcoef(&w);
  }
}

// Parallel items give the terms of the calling thread's walk; a level of 100
// terms or fewer stays on the calling thread.
TEST_F(PolSubstTest, ParallelItemsAgreeWithTheSequentialWalk) {
  std::mt19937 g(31);
  for (int mode : {2, 3}) {
    ctx.setMode(mode);
    coef vx = in_mode(make(random_terms(g, 3, 2, 0, 2)), mode), vz = in_mode(make(random_terms(g, 3, 5, 0, 1)), mode);
    const t_substvalues X{{x, z}, {&vx, &vz}};
    for (int n : {60, 400}) {
      const t_terms p = random_terms(g, n, 4, 0, 6);
      g_zlk_substvalues_paths.reset();
      const t_terms seq = at_once(p, X, false, mode);
      EXPECT_EQ(g_zlk_substvalues_paths.par.load(), 0);
      g_zlk_substvalues_paths.reset();
      EXPECT_EQ(at_once(p, X, true, mode), seq) << n << " terms, mode " << mode;
      EXPECT_EQ(g_zlk_substvalues_paths.par.load() > 0, n > 100) << n << " terms, mode " << mode;
    }
    annulcoef(&vx);
    annulcoef(&vz);
  }
}

}  // namespace
