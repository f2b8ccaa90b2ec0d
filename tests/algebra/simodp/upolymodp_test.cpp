// Dense polynomials modulo a prime: storage, degrees, comparison, additive
// arithmetic, scalars, evaluation and reversal; the allocation pair.
#include "algebra/simodp/upolymodp.h"
#include <gtest/gtest.h>
#include <map>
#include "algebra/simodp/libsimodp.h"
#include "runtime/system/system.h"
#include "startup/zlk_startup.h"
#include "algebra/simodp/simodp_testing.h"

namespace {

using simodp::t_upolymodp;
// Coefficients as ordinary residues, the constant term first: {0, 2, 0, 3} is 2x + 3x^3.
typedef std::vector<unsigned long long> t_coefs;

TEST(UpolyModp, SumsDifferencesAndTheirDegrees) {
  const auto m = modulus<unsigned int>(101);
  struct {
    const char* what;
    t_coefs a, b;
    bool sub;
    // The trimmed result, where zero is {0} and not an empty list. Modulo 101, 5 - (1 + 2x + 3x^2)
    // gives 4, -2 = 99, -3 = 98. In the last case 100 + 1 = 0 at x^2, so the degree drops to 1; in
    // the fourth the constant 1 + 100 = 0 stays, as a higher term is left.
    t_coefs want;
  } cases[] = {
      {"(x+1)-(x+1)", {1, 1}, {1, 1}, true, {0}},
      {"(x^2+x)-x^2", {0, 1, 1}, {0, 0, 1}, true, {0, 1}},
      {"the shorter first", {5}, {1, 2, 3}, true, {4, 99, 98}},
      {"the longer first", {1, 2, 3}, {100}, false, {0, 2, 3}},
      {"leading terms cancel", {1, 2, 100}, {3, 4, 1}, false, {4, 6}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const t_upolymodp<unsigned int> a = modpoly(m, c.a), b = modpoly(m, c.b);
    const t_upolymodp<unsigned int> r = c.sub ? a - b : a + b;
    EXPECT_EQ(ordinary(r), c.want);
  }
  const t_upolymodp<unsigned int> x1 = modpoly(m, {1, 1});
  const t_upolymodp<unsigned int> z = x1 - x1;
  EXPECT_EQ(z.getdegree(), 0);
  EXPECT_TRUE(z.zero_p());
}

TEST(UpolyModp, ReverseDropsLowZeros) {
  const auto m = modulus<unsigned short>(101);
  struct {
    t_coefs a, want;
  } cases[] = {{{0, 2, 0, 3}, {3, 0, 2}}, {{0, 0, 0, 1}, {1}}, {{0}, {0}}, {{4, 5}, {5, 4}}};
  // The constant term becomes the leading one, so low zeros would end up on top and have to go: 2x
  // + 3x^3 reverses to 3, 0, 2, 0 and is trimmed to {3, 0, 2}.
  for (const auto& c : cases) EXPECT_EQ(ordinary(modpoly(m, c.a).reverse()), c.want) << c.a.size();
}

TEST(UpolyModp, EmptyZeroAndOne) {
  const auto m = modulus<unsigned char>(101);
  // Coefficients are stored in an internal form in which 1 is 256 mod 101 = 54 for one-byte words;
  // hence from_ext and to_ext around stored values.
  EXPECT_EQ(m.one(), 54);
  // A polynomial given a modulus alone is empty, of degree -1. That state differs from zero, which
  // has degree 0 and one zero coefficient, though both evaluate to 0.
  t_upolymodp<unsigned char> p(m);
  EXPECT_EQ(p.getdegree(), -1);
  EXPECT_FALSE(p.zero_p());
  EXPECT_EQ(p.eval(m.from_ext(3)), 0);
  p.set_zero();
  EXPECT_EQ(p.getdegree(), 0);
  EXPECT_TRUE(p.zero_p());
  p.set_one();
  EXPECT_TRUE(p.one_p());
  EXPECT_TRUE(p.ismonic());
  // the plain 1 is not the internal form of 1
  p.set(0, 1);
  EXPECT_FALSE(p.ismonic());
  EXPECT_FALSE(p.one_p());
  t_upolymodp<unsigned char> zeros(4, m);
  // Trimming stops at degree 0, so five zero coefficients become the zero polynomial and not the
  // empty one.
  zeros.update_degreemax();
  EXPECT_EQ(zeros.getdegree(), 0);
  // x + 0 x^2 untrimmed is not x
  t_upolymodp<unsigned char> untrimmed = modpoly(m, {0, 1, 0});
  EXPECT_NE(untrimmed, modpoly(m, {0, 1}));
  untrimmed.update_degreemax();
  EXPECT_EQ(untrimmed, modpoly(m, {0, 1}));
}

TEST(UpolyModp, GrowthCopiesAndMoves) {
  const auto m = modulus<unsigned int>(7);
  t_upolymodp<unsigned int> e(m);
  e.increase_size(3, false);
  EXPECT_EQ(ordinary(e), (t_coefs{0, 0, 0, 0}));
  t_upolymodp<unsigned int> a = modpoly(m, {1, 2});
  a.increase_size(1, false);  // already that degree: unchanged
  EXPECT_EQ(ordinary(a), (t_coefs{1, 2}));
  a.increase_size(3, false);
  EXPECT_EQ(ordinary(a), (t_coefs{1, 2, 0, 0}));
  // The count is in coefficients, not bytes: degree 3 needs 4.
  EXPECT_EQ(a.allocated, 4);
  // in place inside a block kept large
  t_upolymodp<unsigned int> big = modpoly(m, {3, 4, 5, 6});
  big.truncate_degreemax(1);
  // The block still has room for the four coefficients, and the old 5 and 6 lie beyond the
  // truncated end. Growth has to clear them, or they would come back as x^2 and x^3 terms.
  big.increase_size(3, true);
  EXPECT_EQ(ordinary(big), (t_coefs{3, 4, 0, 0}));
  // Cutting to degree -1 and then updating has to end at zero, since zero_p is false for an empty
  // polynomial.
  big.truncate_update_degreemax(-1);
  EXPECT_TRUE(big.zero_p());

  // Taken before the move below, this copy is the reference for what the moved block must hold. It
  // needs a block of its own.
  const t_upolymodp<unsigned int> c = a;
  EXPECT_EQ(c, a);
  EXPECT_NE(c.cdata(), a.cdata());
  t_upolymodp<unsigned int> moved(std::move(a));
  EXPECT_EQ(a.getdegree(), -1);
  EXPECT_EQ(a.cdata(), nullptr);
  EXPECT_EQ(moved, c);
  t_upolymodp<unsigned int> assigned;
  assigned = c;
  EXPECT_EQ(assigned, c);
  // A shorter value over a longer one: the degree has to fall from 3 to 0, with nothing left of
  // the old coefficients.
  assigned = modpoly(m, {6});
  EXPECT_EQ(ordinary(assigned), (t_coefs{6}));
  // x^2 times the internal coefficients given
  const unsigned int src[] = {m.from_ext(1), m.from_ext(5)};
  EXPECT_EQ(ordinary(t_upolymodp<unsigned int>(3, m, src, 2)), (t_coefs{0, 0, 1, 5}));
  // Receives degree + 1 coefficients in internal form, hence the to_ext before comparing with 3.
  unsigned int out[2];
  modpoly(m, {2, 3}).copyto(out);
  EXPECT_EQ(m.to_ext(out[1]), 3u);
}

TEST(UpolyModp, ScalarsEvaluationAndSubstitution) {
  const auto m = modulus<unsigned int>(7);
  t_upolymodp<unsigned int> p = modpoly(m, {1, 2, 3, 6});
  const t_upolymodp<unsigned int> orig = p;
  p.divexact(m.from_ext(2));
  // dividing by 2 is multiplying by 4, the inverse of 2 modulo 7
  for (int i = 0; i <= 3; ++i) EXPECT_EQ(p.get(i), modmul(orig.get(i), m.from_ext(4), m));
  // Modulo 7: 1*4 = 4, 2*4 = 1, 3*4 = 12 = 5, 6*4 = 24 = 3.
  EXPECT_EQ(ordinary(p), (t_coefs{4, 1, 5, 3}));
  p.muldivexact(m.from_ext(3), m.from_ext(5));  // times 3/5 = 3*3 = 2
  EXPECT_EQ(ordinary(p), (t_coefs{1, 2, 3, 6}));
  p *= m.from_ext(3);
  EXPECT_EQ(ordinary(p), (t_coefs{3, 6, 2, 4}));
  p.neg();
  // The polynomial was 3 times the original, and -3 = 4 modulo 7, so the negation equals the
  // quotient by 2 found above.
  EXPECT_EQ(ordinary(p), (t_coefs{4, 1, 5, 3}));
  // 4 + x + 5x^2 + 3x^3 at 2: 4 + 2 + 20 + 24 = 50 = 1
  EXPECT_EQ(m.to_ext(p.eval(m.from_ext(2))), 1u);
  for (unsigned x = 0; x < 7; ++x) EXPECT_EQ(m.to_ext(modpoly(m, {5}).eval(m.from_ext(x))), 5u);
  // 2 + 3y x^2 + y^2 x at y = 3: terms (degree in x, value index) (0,0) (2,1) (1,2)
  const t_upolymodp<unsigned int> terms = modpoly(m, {2, 3, 1});
  const int pos[] = {0, 2, 1}, idx[] = {0, 1, 2};
  const unsigned int vals[] = {m.one(), m.from_ext(3), m.from_ext(9)};
  // The old sixes must be replaced, not added to: a sum would give 6 + 2 = 1 instead of 2.
  t_upolymodp<unsigned int> s = modpoly(m, {6, 6, 6});
  s.mul_varexp(terms, pos, vals, idx);
  EXPECT_EQ(ordinary(s), (t_coefs{2, 2, 2}));  // 2, 9 = 2, 9 = 2
  const int e[] = {5, 9, 7};
  int top;
  modpoly(m, {1, 0, 1}).getdegreemax(e, top);
  // The exponent 9 belongs to the zero coefficient of x and does not count, which leaves the
  // larger of 5 and 7.
  EXPECT_EQ(top, 7);
}

// A pair that counts and remembers its blocks, over the pair it replaces.
struct t_countingpair {
  // The library takes plain function pointers, which carry no object, so the state of the pair has
  // to be static.
  static inline simodp::t_aligned_staticallocator below{nullptr, nullptr};
  // Blocks not yet released, by address, with the count and element size they were requested with.
  static inline std::map<void*, std::pair<uint64_t, uint64_t>> live;
  static inline int allocations = 0, releases = 0, misaligned = 0, mismatched = 0;
  static void* allocate(uint64_t n, uint64_t size, uint64_t alignment) {
    void* p = below.m_allocate(n, size, alignment);
    ++allocations;
    // Counts a request for another alignment as well as an address that is not a multiple of 64.
    if (alignment != 64 || reinterpret_cast<uintptr_t>(p) % 64 != 0) ++misaligned;
    live[p] = {n, size};
    return p;
  }
  static void deallocate(void* p, uint64_t n, uint64_t size, uint64_t alignment) {
    ++releases;
    auto it = live.find(p);
    // A release has to repeat the count and size of its allocation. A block released twice is
    // caught too, as its entry is gone after the first time.
    if (it == live.end() || it->second != std::make_pair(n, size) || alignment != 64)
      ++mismatched;
    else
      live.erase(it);
    below.m_deallocate(p, n, size, alignment);
  }
};

TEST(UpolyModp, BlocksAreAlignedAndReleasedThroughTheirPair) {
  // A copy, not a reference: installing the counting pair changes m_allocator, and the old
  // functions are needed to forward to and to restore at the end.
  const simodp::t_aligned_staticallocator before = simodp::t_upolymodp_base::m_allocator;
  t_countingpair::below = before;
  libsimodp_set_memory_functions(t_countingpair::allocate, t_countingpair::deallocate);
  {
    std::mt19937_64 rng(5);
    // Coefficients of one and of eight bytes, so that degree 100 asks for at least 101 and 808
    // bytes, while small degrees need less than one 64-byte unit.
    const auto m8 = modulus<unsigned char>(127);
    const auto m64 = modulus<unsigned long long>(2305843009213693951ull);
    for (int d : {0, 1, 7, 100}) {
      const t_upolymodp<unsigned char> a = randompoly(m8, d, rng);
      t_upolymodp<unsigned char> b = a + a;
      b = a - b;
      b.increase_size(d + 5, false);
      const t_upolymodp<unsigned long long> c = randompoly(m64, d, rng);
      t_upolymodp<unsigned long long> e = c.reverse();
      // The block changes owner here; if e still released it, the counts would differ and the
      // release would be a mismatch.
      t_upolymodp<unsigned long long> f(std::move(e));
      f = c;
    }
  }
  // The polynomials are gone by now, destroyed with the inner scope. One that outlived this call
  // would return its block through a pair that did not allocate it.
  libsimodp_set_memory_functions(before.m_allocate, before.m_deallocate);
  // Without this, a pair that was not called at all would pass the remaining checks with 0 = 0.
  EXPECT_GT(t_countingpair::allocations, 0);
  EXPECT_EQ(t_countingpair::allocations, t_countingpair::releases);
  EXPECT_EQ(t_countingpair::misaligned, 0);
  EXPECT_EQ(t_countingpair::mismatched, 0);
  EXPECT_TRUE(t_countingpair::live.empty());
}

// The library starts with its own pair; the kernel's start-up installs the
// kernel's. Run in a child: start-up is once per process.
TEST(UpolyModpDeathTest, TheKernelInstallsItsPair) {
  // This style runs the test program anew for the child, so the child sees the pair as the library
  // starts with it, whatever other tests installed.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The exit code names the step that failed: 3 for the library's own pair, 2 for the start-up, 4
  // for the kernel's pair, 5 for the alignment. The first polynomial sits in its own braces so
  // that its block is returned before the pair changes.
  EXPECT_EXIT(
      {
        const auto& a = simodp::t_upolymodp_base::m_allocator;
        if (a.m_allocate != simodp::t_aligned_allocator_base::allocate_T ||
            a.m_deallocate != simodp::t_aligned_allocator_base::deallocate_T)
          exit(3);
        const auto m = modulus<unsigned int>(7);
        { const t_upolymodp<unsigned int> p = modpoly(m, {1, 2, 3}); }
        setenv("HOME", testing::TempDir().c_str(), 1);
        unsetenv("XDG_DATA_HOME");
        fflush(stdout);
        dup2(fileno(stderr), fileno(stdout));
        if (!zelk_init(1, 0)) exit(2);
        if (a.m_allocate != t_aligned_staticzlkallocator::allocate ||
            a.m_deallocate != t_aligned_staticzlkallocator::deallocate)
          exit(4);
        const t_upolymodp<unsigned int> p = modpoly(m, {1, 2, 3});
        exit(reinterpret_cast<uintptr_t>(p.cdata()) % 64 == 0 ? 0 : 5);
      },
      testing::ExitedWithCode(0), "");
}

// A block the pair refuses throws its byte count, which the statement
// running the polynomial reports as error 436: the session lives on.
TEST(UpolyModpDeathTest, RefusedBlockThrowsItsSize) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The refusing pair is installed in the child alone; the parent keeps its working one.
  EXPECT_EXIT(
      {
        libsimodp_set_memory_functions([](uint64_t, uint64_t, uint64_t) -> void* { return nullptr; },
                                       [](void*, uint64_t, uint64_t, uint64_t) {});
        try {
          const t_upolymodp<unsigned int> p(9, modulus<unsigned int>(7));
        } catch (const t_zlk_nomemory& e) {
          // Degree 9 means 10 coefficients of 4 bytes, so 40. Code 3 is a wrong size, code 2 a
          // constructor that did not throw.
          exit(e.bytes() == 40 ? 0 : 3);
        }
        exit(2);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
