// Dense multivariate polynomials modulo p: layout, special forms and the
// arithmetic, against a term-map model and against GP.
#include "algebra/simodp/mfdpolymodp.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <random>
#include <string>
#include "algebra/simodp/gp_testing.h"
#include "algebra/simodp/mfdpolymodp_testing.h"

namespace {

const unsigned P = 1073741827u;

// Random scratch forms as the builders leave them: blocks depth first (not
// level by level), unreferenced entries between them, and zero residues and
// zero children at the ends of nodes. Every non-zero node holds a non-zero
// residue below it (must): a subtree of zeros that is not a zero node is no
// form the arithmetic makes, and a sum copies it as it is.
void random_scratch_rec(int k, int n, std::mt19937_64& rng, const t_modscalar1<unsigned>& m,
                        simodp::t_mfdscratchnodes& N, simodp::t_mfdscratchcoeffs& R, uint64_t x, bool must) {
  std::uniform_int_distribution<int> deg(0, 2), len(1, 3), pct(0, 99);
  std::uniform_int_distribution<unsigned> c(1, P - 1);
  if (!must && pct(rng) < 10) {
    N[x].set_zero();
    return;
  }
  const int lo = deg(rng), l = len(rng), keep = std::uniform_int_distribution<int>(0, l - 1)(rng);
  if (pct(rng) < 30) N.emplace_back(7, 9, 12345);  // never referenced
  if (k + 1 == n) {
    if (pct(rng) < 30) R.push_back(c(rng));
    const uint64_t s = R.size();
    for (int i = 0; i < l; ++i) R.push_back(i != keep && pct(rng) < 15 ? 0 : m.from_ext(c(rng)));
    N[x] = t_mfdnode(lo, lo + l - 1, s);
    return;
  }
  const uint64_t s = N.size();
  N.resize(s + (uint64_t)l);
  N[x] = t_mfdnode(lo, lo + l - 1, s);
  for (int i = 0; i < l; ++i) random_scratch_rec(k + 1, n, rng, m, N, R, s + (uint64_t)i, i == keep);
}
t_mfdpolymodp random_scratch(int n, std::mt19937_64& rng, const t_modscalar1<unsigned>& m) {
  simodp::t_mfdscratchnodes N(1);
  simodp::t_mfdscratchcoeffs R;
  random_scratch_rec(0, n, rng, m, N, R, 0, true);
  return t_mfdpolymodp::canonicalize(n, m, N, R);
}

// The arrays of P given to canonicalize again.
t_mfdpolymodp recanonicalize(const t_mfdpolymodp& p) {
  std::vector<t_mfdnode> N(p.nodes.begin(), p.nodes.end());
  std::vector<unsigned> R(p.coeffs.cdata(), p.coeffs.cdata() + p.get_coeffcount());
  return t_mfdpolymodp::canonicalize(p.nvar, p.getmodp(), N, R);
}

// Every node of level L lies in its range, parents come before their blocks
// in level order, and the residues are exactly those of the last level.
::testing::AssertionResult canonical_layout(const t_mfdpolymodp& p) {
  const int n = p.nvar;
  if (p.levels[(uint64_t)n] != mfpoly::t_mfdlevel(0, 1)) return ::testing::AssertionFailure() << "root level";
  uint64_t coef = 0;
  for (int L = n; L >= 1; --L) {
    const uint64_t first = p.get_locnode(L), count = p.get_numbernode(L);
    if (p.get_locnode(L - 1) != first + count) return ::testing::AssertionFailure() << "level " << L << " not contiguous";
    uint64_t next = L > 1 ? p.get_locnode(L - 1) : 0;
    for (uint64_t i = first; i < first + count; ++i) {
      const t_mfdnode& x = p.nodes[i];
      if (x.is_zero_poly()) continue;
      const uint64_t expect = L > 1 ? next : coef;
      if (x.offset != expect) return ::testing::AssertionFailure() << "node " << i << " block at " << x.offset;
      (L > 1 ? next : coef) += (uint64_t)x.get_len();
    }
    if (L > 1 && next != p.get_locnode(L - 1) + p.get_numbernode(L - 1))
      return ::testing::AssertionFailure() << "level " << L - 1 << " holds other nodes than the blocks";
  }
  if (p.nodes.size() != p.get_locnode(0)) return ::testing::AssertionFailure() << "end marker";
  const uint64_t want = coef == 0 ? 1 : coef;
  if (p.get_coeffcount() != want) return ::testing::AssertionFailure() << p.get_coeffcount() << " residues, " << want;
  return ::testing::AssertionSuccess();
}

TEST(MfdPolyModp, LevelTableFromCounts) {
  t_stackvector<int, 20> counts(4);
  counts[0] = 1, counts[1] = 2, counts[2] = 5, counts[3] = 0;
  const t_mfdpolymodp p(3, mfd_modulus(7), counts, 8, 4);
  const uint64_t want[4][2] = {{8, 0}, {3, 5}, {1, 2}, {0, 1}};
  for (int L = 0; L <= 3; ++L) {
    EXPECT_EQ(p.get_locnode(L), want[L][0]) << "entry " << L;
    EXPECT_EQ(p.get_numbernode(L), want[L][1]) << "entry " << L;
  }
  EXPECT_EQ(p.get_nodecount(), 8u);
  EXPECT_EQ(p.get_coeffcount(), 4u);
}

TEST(MfdPolyModp, NodesAndSpecialForms) {
  const auto m = mfd_modulus(7);
  EXPECT_EQ(t_mfdnode(2, 5, 10).get_offset_degree(3), 11u);
  EXPECT_EQ(t_mfdnode(2, 5, 10).get_offset_lcoeff(), 13u);
  EXPECT_TRUE(t_mfdnode(2, 5, 10) == t_mfdnode(2, 5, 99)) << "offsets are not compared";
  EXPECT_FALSE(t_mfdnode(2, 5, 10) == t_mfdnode(2, 4, 10));
  t_mfdnode z(3, 4, 8);
  z.set_zero();
  EXPECT_TRUE(z.is_zero_poly());
  EXPECT_EQ(z.get_len(), 0);
  EXPECT_EQ(z.offset, 8u) << "set_zero leaves the offset";

  t_mfdpolymodp c(3, m);
  c.set_const(m.from_ext(5));
  ASSERT_EQ(c.get_nodecount(), 3u);
  for (uint64_t i = 0; i < 3; ++i) {
    EXPECT_TRUE(c.nodes[i].is_constant_poly());
    EXPECT_EQ(c.nodes[i].offset, i < 2 ? i + 1 : 0);
  }
  EXPECT_TRUE(canonical_layout(c));
  EXPECT_EQ(m.to_ext(c.get_lcoeff()), 5u);
  EXPECT_EQ(c.get_lcoeff_totaldegree(), 0);
  EXPECT_FALSE(c.cmpeq_zero());

  t_mfdpolymodp none(0, m);
  none.set_const(m.from_ext(4));
  EXPECT_EQ(m.to_ext(none.get_lcoeff()), 4u) << "without variables the single residue";
  EXPECT_EQ(m.to_ext((none * none).get_lcoeff()), 2u);
  EXPECT_EQ(m.to_ext((none + none).get_lcoeff()), 1u);
  EXPECT_TRUE((none - none).cmpeq_zero());
}

TEST(MfdPolyModp, ProductKeepsInteriorZero) {
  const auto m = mfd_modulus(P);
  const t_mfdpolymodp a = mfd_from_terms({{{0}, 1}, {{1}, 1}}, 1, m);
  const t_mfdpolymodp b = mfd_from_terms({{{0}, P - 1}, {{1}, 1}}, 1, m);
  const t_mfdpolymodp r = a * b;
  ASSERT_EQ(r.get_nodecount(), 1u);
  EXPECT_EQ(r.nodes[0].degmin, 0);
  EXPECT_EQ(r.nodes[0].degmax, 2);
  ASSERT_EQ(r.get_coeffcount(), 3u);
  EXPECT_EQ(m.to_ext(r.get_coeff(0)), P - 1);
  EXPECT_EQ(r.get_coeff(1), 0u);
  EXPECT_EQ(m.to_ext(r.get_coeff(2)), 1u);
  // the univariate constructor takes x^s times a dense polynomial
  simodp::t_upolymodp<unsigned> u(1, m);
  u.set(0, m.from_ext(3));
  u.set(1, m.from_ext(4));
  const t_mfdpolymodp s(2, std::move(u));
  EXPECT_EQ(mfd_terms(s), (t_terms{{{2}, 3}, {{3}, 4}}));
  EXPECT_TRUE(canonical_layout(s));
}

// Products whose coefficient sums cancel only once several pairs of nodes
// are in: the cancelled ends are cut, a cancelled node becomes a zero node,
// and a cancelled top leaves the trimmed form of the terms.
TEST(MfdPolyModp, ProductsCancellingAtTheEndsOfNodes) {
  const auto m = mfd_modulus(P);
  const struct {
    t_terms a, b;
  } cases[] = {
      // (x0 + x1 + x1^2)(x0 - x1): x0 has the coefficient x1^2, x1 cancelled
      {{{{1, 0}, 1}, {{0, 1}, 1}, {{0, 2}, 1}}, {{{1, 0}, 1}, {{0, 1}, P - 1}}},
      // (x0 + x1)(x0 - x1): the coefficient of x0 cancels whole
      {{{{1, 0}, 1}, {{0, 1}, 1}}, {{{1, 0}, 1}, {{0, 1}, P - 1}}},
      // (x0 x1 + x1^2 + 1)(x0 - x1) in three variables with x2 absent
      {{{{1, 1, 0}, 1}, {{0, 2, 0}, 1}, {{0, 0, 0}, 1}}, {{{1, 0, 0}, 1}, {{0, 1, 0}, P - 1}}},
      // (x1^2 + x1 + 1)(x1 - 1) = x1^3 - 1 with x0 of degree 0
      {{{{0, 2}, 1}, {{0, 1}, 1}, {{0, 0}, 1}}, {{{0, 1}, 1}, {{0, 0}, P - 1}}},
  };
  for (const auto& k : cases) {
    const int n = (int)k.a.begin()->first.size();
    const t_mfdpolymodp r = mfd_from_terms(k.a, n, m) * mfd_from_terms(k.b, n, m);
    EXPECT_TRUE(mfd_identical(r, mfd_from_terms(model_mul(k.a, k.b, P), n, m))) << gp_terms(k.a);
    EXPECT_TRUE(canonical_layout(r)) << gp_terms(k.a);
  }
}

// A - A is the arithmetic's zero; set_zero's differs with two or more
// variables; both are zero. A += -A with equal structures keeps them.
TEST(MfdPolyModp, ZeroForms) {
  const auto m = mfd_modulus(P);
  std::mt19937_64 rng(5);
  for (int n = 1; n <= 4; ++n) {
    SCOPED_TRACE(n);
    const t_mfdpolymodp a = mfd_from_terms(random_terms(n, 2, 0.5, P, rng), n, m);
    const t_mfdpolymodp d = a - a;
    EXPECT_TRUE(d.cmpeq_zero());
    ASSERT_EQ(d.get_nodecount(), 1u);
    for (int L = 1; L < n; ++L) EXPECT_EQ(d.levels[(uint64_t)L], mfpoly::t_mfdlevel(1, 0)) << "level " << L;
    ASSERT_EQ(d.get_coeffcount(), 1u);
    EXPECT_EQ(d.get_coeff(0), 0u);
    EXPECT_EQ(d.degreemax(0), -2);

    t_mfdpolymodp z(n, m);
    z.set_zero();
    EXPECT_TRUE(z.cmpeq_zero());
    EXPECT_EQ(z.degreemax(0), -2);
    EXPECT_EQ(z.get_nodecount(), (uint64_t)n);
    EXPECT_EQ(mfd_identical(z, d), n == 1) << "the two zero forms differ with two or more variables";
    EXPECT_TRUE((a * z).cmpeq_zero());
    EXPECT_TRUE(mfd_identical(z * a, z)) << "a zero operand's own form";
    EXPECT_TRUE(mfd_identical(z + a, a));
    EXPECT_TRUE(mfd_identical(a - z, a));
    EXPECT_EQ(mfd_terms(z - a), mfd_terms(-a));

    t_mfdpolymodp b = a;
    b += -a;
    EXPECT_FALSE(b.cmpeq_zero()) << "the structure stays, every residue 0";
    EXPECT_EQ(b.nodes.size(), a.nodes.size());
    for (uint64_t i = 0; i < a.nodes.size(); ++i) EXPECT_TRUE(b.nodes[i] == a.nodes[i]);
    EXPECT_EQ(b.count_term(), 0);
    EXPECT_TRUE(mfd_terms(b).empty());
    b -= a;
    EXPECT_EQ(mfd_terms(b), mfd_terms(-a));
    EXPECT_TRUE(((b + a) - b - a).cmpeq_zero()) << "an all-zero structure still adds";
  }
}

// Ranges that do not meet: the merged node spans both, zero children (or
// residues) in the gap; cancelling ends shrink the parent.
TEST(MfdPolyModp, DisjointRangesAndCancellation) {
  const auto m = mfd_modulus(P);
  struct {
    const char* what;
    t_terms a, b;
    int n;
  } cases[] = {
      {"univariate, gap of two", {{{0}, 1}, {{1}, 2}}, {{{4}, 3}}, 1},
      {"inner gap", {{{0, 1}, 1}}, {{{3, 0}, 5}, {{3, 2}, 6}}, 2},
      {"last variable gap", {{{1, 0}, 1}}, {{{1, 5}, 2}}, 2},
      {"three variables", {{{0, 0, 0}, 1}, {{0, 1, 2}, 2}}, {{{2, 3, 1}, 4}}, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const t_mfdpolymodp a = mfd_from_terms(c.a, c.n, m), b = mfd_from_terms(c.b, c.n, m);
    for (int sub = 0; sub < 2; ++sub) {
      const t_mfdpolymodp r = sub ? a - b : a + b;
      EXPECT_TRUE(mfd_identical(r, mfd_from_terms(model_add(c.a, c.b, P, sub), c.n, m)));
      EXPECT_TRUE(canonical_layout(r));
      const t_mfdpolymodp back = sub ? r + b : r - b;
      EXPECT_TRUE(mfd_identical(back, a));
    }
  }
  // the gap itself: x0 spans 0 ... 3, its children for 1 and 2 are zero nodes
  const t_mfdpolymodp g = mfd_from_terms(cases[1].a, 2, m) + mfd_from_terms(cases[1].b, 2, m);
  ASSERT_EQ(g.nodes[0], t_mfdnode(0, 3, 0));
  EXPECT_TRUE(g.nodes[g.nodes[0].get_offset_degree(1)].is_zero_poly());
  EXPECT_TRUE(g.nodes[g.nodes[0].get_offset_degree(2)].is_zero_poly());
  const t_mfdpolymodp h = mfd_from_terms(cases[2].a, 2, m) + mfd_from_terms(cases[2].b, 2, m);
  ASSERT_EQ(h.get_coeffcount(), 6u);
  for (int i = 1; i < 5; ++i) EXPECT_EQ(h.get_coeff((uint64_t)i), 0u) << "residue " << i << " of the gap";
  // the top and the bottom of x0 cancel: x0 shrinks to the middle
  const t_terms a = {{{0, 1}, 1}, {{1, 0}, 2}, {{2, 1}, 3}};
  const t_terms b = {{{0, 1}, P - 1}, {{2, 1}, P - 3}, {{1, 2}, 4}};
  const t_mfdpolymodp r = mfd_from_terms(a, 2, m) + mfd_from_terms(b, 2, m);
  ASSERT_EQ(r.nodes[0].degmin, 1);
  ASSERT_EQ(r.nodes[0].degmax, 1);
  EXPECT_EQ(mfd_terms(r), (t_terms{{{1, 0}, 2}, {{1, 2}, 4}}));
  EXPECT_TRUE(canonical_layout(r));
}

// The properties on random operands of 1 to 4 variables.
TEST(MfdPolyModp, RandomPropertiesAgainstTheModel) {
  const auto m = mfd_modulus(P);
  std::mt19937_64 rng(20261230);
  for (int round = 0; round < 200; ++round) {
    const int n = 1 + round % 4;
    SCOPED_TRACE("round " + std::to_string(round));
    // any forms: untrimmed, zero children at the ends, scattered blocks
    const t_mfdpolymodp ra = random_scratch(n, rng, m), rb = random_scratch(n, rng, m);
    ASSERT_TRUE(canonical_layout(ra));
    EXPECT_TRUE(mfd_identical(recanonicalize(ra), ra)) << "canonicalize is idempotent";
    EXPECT_TRUE((((ra + rb) - rb) - ra).cmpeq_zero());
    EXPECT_EQ(mfd_terms(ra * rb), model_mul(mfd_terms(ra), mfd_terms(rb), P));
    EXPECT_EQ(mfd_terms(ra - rb), model_add(mfd_terms(ra), mfd_terms(rb), P, true));

    // trimmed operands: every result is the unique trimmed form of its terms
    const t_terms ta = random_terms(n, 1 + round % 3, 0.4, P, rng), tb = random_terms(n, 2, 0.4, P, rng);
    const t_mfdpolymodp a = mfd_from_terms(ta, n, m), b = mfd_from_terms(tb, n, m);
    const t_mfdpolymodp sum = a + b, diff = a - b, prod = a * b;
    EXPECT_TRUE(mfd_identical(sum, mfd_from_terms(model_add(ta, tb, P, false), n, m)));
    EXPECT_TRUE(mfd_identical(diff, mfd_from_terms(model_add(ta, tb, P, true), n, m)));
    EXPECT_TRUE(mfd_identical(prod, mfd_from_terms(model_mul(ta, tb, P), n, m)));
    EXPECT_TRUE(canonical_layout(prod));
    // built by the arithmetic: (A + B) - B gives A back node for node
    for (const t_mfdpolymodp* x : {&sum, &diff, &prod}) {
      if (x->cmpeq_zero()) continue;
      EXPECT_TRUE(mfd_identical((*x + rb) - rb, *x));
      EXPECT_TRUE(mfd_identical(recanonicalize(*x), *x));
    }
    // products by a residue, negation and the in-place forms
    const unsigned k = m.from_ext(1 + (unsigned)round);
    EXPECT_EQ(mfd_terms(ra * k), model_mul(mfd_terms(ra), {{std::vector<int>((size_t)n, 0), 1 + (unsigned)round}}, P));
    t_mfdpolymodp acc = ra;
    acc += rb;
    EXPECT_EQ(mfd_terms(acc), mfd_terms(ra + rb));
    acc -= ra;
    EXPECT_EQ(mfd_terms(acc), mfd_terms(rb));
    t_mfdpolymodp same = ra;
    same += ra;
    EXPECT_TRUE(same.same_structure(ra)) << "equal structures add in place";
    EXPECT_EQ(mfd_terms(same), mfd_terms(ra * m.from_ext(2)));
  }
}

// The leading coefficient in the order x0 > x1 > ..., the total degree of its
// term, the degree in each variable, and the scaling to a given leading one.
TEST(MfdPolyModp, LeadingCoefficientAndDegrees) {
  const auto m = mfd_modulus(101);
  const t_terms t = {{{0, 5, 1}, 7}, {{2, 0, 3}, 9}, {{2, 1, 0}, 4}, {{1, 3, 6}, 2}};
  t_mfdpolymodp p = mfd_from_terms(t, 3, m);
  EXPECT_EQ(m.to_ext(p.get_lcoeff()), 4u);
  EXPECT_EQ(p.get_lcoeff_totaldegree(), 3);
  EXPECT_EQ(p.degreemax(0), 2);
  EXPECT_EQ(p.degreemax(1), 5);
  EXPECT_EQ(p.degreemax(2), 6);
  EXPECT_EQ(p.count_term(), 4);
  p.muldiv_lcoeff(m.one());
  EXPECT_EQ(m.to_ext(p.get_lcoeff()), 1u);
  EXPECT_EQ(mfd_terms(p)[std::vector<int>({0, 5, 1})], 7u * 76 % 101) << "times 1/4";
}

TEST(MfdPolyModp, TenVariablesMoveTheLevelTableToTheHeap) {
  const auto m = mfd_modulus(P);
  std::mt19937_64 rng(10);
  const t_terms ta = random_terms(10, 1, 0.01, P, rng), tb = random_terms(10, 1, 0.01, P, rng);
  const t_mfdpolymodp a = mfd_from_terms(ta, 10, m), b = mfd_from_terms(tb, 10, m);
  const char* inside = reinterpret_cast<const char*>(&a.levels);
  const char* table = reinterpret_cast<const char*>(a.levels.begin());
  EXPECT_TRUE(table < inside || table >= inside + sizeof a.levels) << "11 entries do not fit the 10 inline ones";
  EXPECT_TRUE(mfd_identical(a * b, mfd_from_terms(model_mul(ta, tb, P), 10, m)));
  EXPECT_TRUE(mfd_identical(a - b, mfd_from_terms(model_add(ta, tb, P, true), 10, m)));
  t_mfdpolymodp c = a, e = b;
  c.swap(e);
  EXPECT_TRUE(mfd_identical(c, b));
  EXPECT_TRUE(mfd_identical(e, a));
  const t_mfdpolymodp d(std::move(c));
  EXPECT_TRUE(mfd_identical(d, b));
}

// 50 random products in 1 to 4 variables against GP's over F_p.
TEST(MfdPolyModp, ProductsAgreeWithGp) {
  SKIP_WITHOUT_GP();
  std::mt19937_64 rng(std::random_device{}());
  std::string script;
  std::vector<std::string> what;
  for (int i = 0; i < 50; ++i) {
    const unsigned p = (unsigned)gp_random_prime(1u << 20, 1u << 30, rng);
    const auto m = mfd_modulus(p);
    const int n = 1 + i % 4;
    const t_terms ta = random_terms(n, 3, 0.5, p, rng), tb = random_terms(n, 3, 0.5, p, rng);
    const t_mfdpolymodp c = mfd_from_terms(ta, n, m) * mfd_from_terms(tb, n, m);
    const std::string a = gp_terms(ta), b = gp_terms(tb);
    script += "print(Mod(1," + std::to_string(p) + ")*((" + a + ")*(" + b + ")-(" + gp_terms(mfd_terms(c)) +
              "))==0);\n";
    what.push_back("p = " + std::to_string(p) + ", A = " + a + ", B = " + b);
  }
  std::vector<std::string> got;
  ASSERT_TRUE(gp_lines(script, 50, got));
  for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], "1") << what[i];
}

// A heap request that cannot be had is run-time error 436 and throws its
// byte count, so that the statement fails and the session lives on; a count
// whose bytes overflow throws the largest size. The child runs with the
// sanitizer's allocator returning null as libc does.
TEST(MfdPolyModpDeathTest, RefusedBlockThrowsItsSize) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const char* prev = getenv("ASAN_OPTIONS");
  const std::string keep = prev ? prev : "";
  setenv("ASAN_OPTIONS", (keep + (keep.empty() ? "" : ":") + "allocator_may_return_null=1").c_str(), 1);
  const size_t huge = size_t(1) << 60;
  // the size each request throws, and whether it was reported as an error
  const auto thrown = [](auto request, size_t bytes, bool reported) {
    zlk_seterrorflag(0);
    try {
      request();
    } catch (const t_zlk_nomemory& e) {
      exit(e.bytes() == bytes && (zlk_errorflag() != 0) == reported ? 0 : 3);
    }
    exit(2);
  };
  EXPECT_EXIT(thrown([&] { t_unalignedzlkallocator<t_mfdnode>().allocate(huge / sizeof(t_mfdnode)); }, huge, true),
              testing::ExitedWithCode(0), "");
  EXPECT_EXIT(thrown([&] { t_unalignedzlkallocator<unsigned long long>().allocate(huge / 8); }, huge, true),
              testing::ExitedWithCode(0), "");
  EXPECT_EXIT(thrown([] { t_unalignedzlkallocator<unsigned>().allocate(t_unalignedzlkallocator<unsigned>::max_size() + 1); },
                     SIZE_MAX, false),
              testing::ExitedWithCode(0), "");
  if (prev)
    setenv("ASAN_OPTIONS", keep.c_str(), 1);
  else
    unsetenv("ASAN_OPTIONS");
}

TEST(MfdPolyModp, AllocatorBlocksHoldTheirElements) {
  t_unalignedzlkallocator<unsigned long long> a;
  EXPECT_TRUE(a == t_unalignedzlkallocator<unsigned>());
  unsigned long long* b = a.allocate(1000);
  for (int i = 0; i < 1000; ++i) a.construct(b + i, (unsigned long long)i * i);
  EXPECT_EQ(b[999], 998001ull);
  a.deallocate(b, 1000);
}

}  // namespace
