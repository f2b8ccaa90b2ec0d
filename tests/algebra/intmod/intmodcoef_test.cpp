// The modular setting of a context and the residue kinds 64, 65, 66: primality,
// reduction of ints and GMP integers, the kind of mode 7, and every arithmetic
// cell against the same operation on 128-bit integers reduced mod p; GMP
// reductions and primality against GP where it is installed.
#include <gtest/gtest.h>
#include <climits>
#include <cstdio>
#include <random>
#include <string>
#include <vector>
#include <gmp.h>
#include "algebra/intmod/intmodinfo.h"
#include "algebra/simodp/gp_testing.h"
#include "coef/coef_testing.h"
#include "coef/coefnum_testing.h"
#include "coef/coefarithm.h"
#include "coef/coefcree.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "coef/intmodcoef.h"
#include "numbers/mp/mp.h"
#include "numbers/modes/modes.h"
#include "language/interp/arbreid.h"
#include "output/affiche.h"
#include "runtime/objects/objects.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"
#include "startup/zlk_startup.h"

namespace {

// The cases sit on the width boundaries: 32749 and 32771 are the primes either side of 2^15,
// 1073741789 and 1073741827 those either side of 2^30, and the last is the largest prime below
// 2^63. Zero, one and negative numbers must come back as not prime. 561 = 3 * 11 * 17 passes the
// plain Fermat test for bases coprime to it, and the square of 1000003 has no small factor.
TEST(LlIsPrime, SmallCasesAndTheRangeBounds) {
  const struct {
    int64_t n;
    bool prime;
  } cases[] = {{2, true},          {1, false},         {9, false},          {0, false},
               {-7, false},        {3, true},          {32749, true},       {32771, true},
               {1073741789, true}, {1073741823, false}, {1073741827, true}, {561, false},
               {(int64_t)1000003 * 1000003, false},   {(int64_t)9223372036854775783LL, true}};
  for (const auto& c : cases) EXPECT_EQ(llisprime(c.n), c.prime) << c.n;
}

// 500 values: random 64-bit integers, Carmichael numbers, squares of primes and
// primes, against GP's isprime.
TEST(LlIsPrime, AgreesWithGp) {
  if (!gp_available()) GTEST_SKIP() << "gp is not installed: the comparison with GP's isprime is skipped";
  std::mt19937_64 g(35125);
  // The last three are strong pseudoprimes to the first four, five and six prime bases, so a
  // Miller-Rabin test with too few bases would call them prime.
  std::vector<int64_t> v = {561, 1105, 1729, 2465, 2821, 6601, 8911, 41041, 825265, 321197185,
                            (int64_t)3215031751LL, (int64_t)2152302898747LL, (int64_t)3474749660383LL};
  // The largest entry squares to about 4.6 * 10^18, which still fits a signed 64-bit integer; a
  // larger prime here could overflow p * p.
  const int64_t ps[] = {3, 101, 32749, 65521, 1000003, 2147483647LL};
  for (int64_t p : ps) {
    v.push_back(p);
    v.push_back(p * p);
  }
  // The lists above give 25 values and each pass adds one, so the vector ends at exactly 500.
  while (v.size() < 500) {
    // A shift of 1 to 62 bits clears the sign bit and spreads the values over all magnitudes;
    // without it nearly all would have about 63 bits.
    int64_t x = (int64_t)(g() >> (g() % 62 + 1));
    // 0 and 1 are lifted to 2 so that the comparison stays with integers from 2 up.
    if (x < 2) x = 2;
    // Forcing every third value odd raises the share of numbers that an evenness check does not
    // settle at once.
    if (v.size() % 3 == 0) x |= 1;
    v.push_back(x);
  }
  std::string script;
  // One print per value keeps the answers in step with v: out[i] belongs to v[i], and "1" means
  // prime.
  for (int64_t x : v) script += "print(isprime(" + std::to_string(x) + "));\n";
  std::vector<std::string> out;
  ASSERT_TRUE(gp_lines(script, v.size(), out));
  for (size_t i = 0; i < v.size(); ++i) EXPECT_EQ(llisprime(v[i]), out[i] == "1") << v[i];
}

// Ints are reduced fully mod p, INT_MIN included; -1 is p - 1.
TEST(IntModInfo, ReducesEveryIntFully) {
  t_intmodinfo info;
  // A new setting has width 0, meaning no modulus yet. setprime records the byte width of its
  // template type, hence 2 below although 7 would fit one byte.
  EXPECT_EQ(info.gettypesize(), 0u);
  info.setprime<unsigned short>(7);
  EXPECT_EQ(info.gettypesize(), 2u);
  const struct {
    int a;
    // Worked mod 7: 100000 = 14285 * 7 + 5; -8 + 14 = 6; 2^31 leaves 2, so INT_MIN gives -2 + 7 =
    // 5 and INT_MAX gives 1. INT_MIN matters because its absolute value does not fit an int, and
    // 100000 because it does not fit the 16-bit residue type.
    int want;
  } cases[] = {{100000, 5}, {-8, 6}, {-1, 6}, {0, 0}, {7, 0}, {-7, 0}, {INT_MIN, 5}, {INT_MAX, 1}, {65535, 1}};
  for (const auto& c : cases) {
    // from_ext gives the stored form and to_ext the ordinary value 0 to p - 1; the comparison is
    // made on the ordinary value, so it does not depend on how residues are stored.
    EXPECT_EQ(info.to_ext(info.from_ext<unsigned short>(c.a)), c.want) << c.a;
  }
  const unsigned short m1 = info.from_ext<unsigned short>(-1);
  // Here the stored forms themselves are compared: -1 reduced by the setting and 6 converted by
  // its scalar object must be the same bits, not just the same class mod 7.
  EXPECT_EQ(m1, info.getmodscalar<unsigned short>().from_ext(6));
  // every width, random ints against the 64-bit remainder
  std::mt19937 g(18);
  for (int w : {1, 2, 4}) {
    const unsigned p = w == 1 ? 113 : w == 2 ? 32749 : 1073741789;
    t_intmodinfo m;
    if (w == 1) m.setprime<unsigned char>((unsigned char)p);
    if (w == 2) m.setprime<unsigned short>((unsigned short)p);
    if (w == 4) m.setprime<unsigned int>(p);
    for (int i = 0; i < 2000; ++i) {
      const int a = (int)g();
      // The remainder in C++ takes the sign of the dividend, so p is added and the remainder taken
      // again: -8 mod 7 goes -1, 6, 6. The cast must come first, because int % unsigned would turn
      // -8 into 4294967288 and yield 3.
      const long long want = (((long long)a % p) + p) % p;
      // The template argument must be the type given to setprime above, and it has to be a
      // compile-time constant, hence one branch for each width.
      long long got = w == 1 ? m.to_ext(m.from_ext<unsigned char>(a))
                      : w == 2 ? m.to_ext(m.from_ext<unsigned short>(a))
                               : m.to_ext(m.from_ext<unsigned int>(a));
      ASSERT_EQ(got, want) << "p " << p << " a " << a;
    }
  }
}

// The started kernel, p = 7 in a pushed 16-bit mode-7 context.
struct t_mode7 {
  t_cctx ctx;
  t_cctx* parent;
  // The parent is read before the push, while it is still the thread's local context. Mode and
  // modulus are then set on the pushed copy, so the parent's own setting stays as it was.
  explicit t_mode7(unsigned short p) : parent(t_cctx::getLocalCctx()) {
    ctx.pushandcopyLocalCctx(parent);
    ctx.setModenum(NUMINTMOD);
    ctx.getIntModInfo()->setprime<unsigned short>(p);
  }
  // Popping ties the mode to the object's scope. Contexts pushed later must be popped before this
  // runs, so that pushes and pops stay nested.
  ~t_mode7() { ctx.popLocalCctx(); }
};

// HOME is set before zelk_init so that the start sees the child's own directory. Both the
// environment and the kernel are process-wide, and a failed start ends the process with status 2,
// so this belongs in a child process.
void start_kernel(const char* home) {
  setenv("HOME", home, 1);
  if (!zelk_init(1, 0)) exit(2);
}

TEST(ModularSettingDeathTest, KindsOfModeSevenAndThePushedSetting) {
  expect_child_passes([](const char* home) {
    start_kernel(home);
    CHILD_EXPECT(t_intmodcoef<unsigned char>::getFlag() == 64, "8-bit kind is 64");
    CHILD_EXPECT(t_intmodcoef<unsigned short>::getFlag() == 65, "16-bit kind is 65");
    CHILD_EXPECT(t_intmodcoef<unsigned int>::getFlag() == 66, "32-bit kind is 66");
    CHILD_EXPECT(t_intmodcoef_memflag::getflag(0) == 66, "getflag(0) is 66");
    CHILD_EXPECT(t_intmodcoef_memflag::getflag(1) == 64 && t_intmodcoef_memflag::getflag(2) == 65 &&
                     t_intmodcoef_memflag::getflag(4) == 66,
                 "getflag by width");
    // 3 is not the size of a residue type. coef_test_ice runs the call and hands back the internal
    // error's number and text, so the child survives to check both.
    const t_test_ice e = coef_test_ice([] { t_intmodcoef_memflag::getflag(3); });
    CHILD_EXPECT(e.n == 1000 && e.text.find("t_intmodcoef_memflag::getflag") != std::string::npos,
                 "getflag(3) is internal error 1000");
    t_cctx* root = t_cctx::getLocalCctx();
    // a setting that never received a modulus counts as 32 bits
    CHILD_EXPECT(modenum_getcoefflag(NUMINTMOD) == 66, "width 0 gives kind 66");
    CHILD_EXPECT(root->cgetIntModInfo()->gettypesize() == 0, "the root stays without modulus");
    {
      t_mode7 m(7);
      CHILD_EXPECT(modenum_getcoefflag(NUMINTMOD) == 65, "the 16-bit setting gives 65");
      CHILD_EXPECT(root->cgetIntModInfo()->gettypesize() == 0, "the parent's width is unchanged");
      t_cctx inner;
      inner.pushandcopyLocalCctx(&m.ctx);
      // The kind follows the type given to setprime and not the size of the modulus: 7 above fits
      // a byte yet gives 65 when set as unsigned short.
      inner.getIntModInfo()->setprime<unsigned int>(32771);
      CHILD_EXPECT(modenum_getcoefflag(NUMINTMOD) == 66, "the 32-bit setting gives 66");
      // The inner context goes first, since m's destructor pops its own at the end of the block.
      inner.popLocalCctx();
      CHILD_EXPECT(m.ctx.cgetIntModInfo()->gettypesize() == 2 &&
                       m.ctx.cgetIntModInfo()->getmodscalar<unsigned short>().getN() == 7,
                   "the parent keeps p = 7 in 16 bits");
      // in mode 7 a number made from an int is a residue, reduced fully
      coef c = coef_creenum_init(100000);
      CHILD_EXPECT(c.flag == 65 && m.ctx.cgetIntModInfo()->to_ext(t_intmodcoef<unsigned short>::coef2type(c)) == 5,
                   "100000 is 5 mod 7");
      coef d = coef_creenum_init(INT_MIN);
      CHILD_EXPECT(m.ctx.cgetIntModInfo()->to_ext(t_intmodcoef<unsigned short>::coef2type(d)) == 5, "INT_MIN is 5 mod 7");
    }
    exit(0);
  });
}

template <class T>
T residue_of(const coef& c) {
  // A zero result carries the flag BH_ZERO instead of a residue kind, so it has no residue to read
  // and is answered with 0 before coef2type is reached.
  return c.flag == BH_ZERO ? (T)0 : t_intmodcoef<T>::coef2type(c);
}
template <class T>
long long ordinary(const coef& c) {
  // The modulus comes from the local context, so T must match the width set there. The result lies
  // in 0 to p - 1, unlike the balanced value that the kind's own coef2ll gives.
  return t_cctx::getLocalCctx()->cgetIntModInfo()->to_ext(residue_of<T>(c));
}
template <class T>
coef make(long long v) {
  const t_modscalar1<T> s = t_cctx::getLocalCctx()->cgetIntModInfo()->getmodscalar<T>();
  // The cast to T happens before any reduction, so callers pass v in 0 to p - 1. With 16 bits and
  // p = 7, -1 would become 65535, which is 1 mod 7 and not 6.
  return t_intmodcoef<T>::copy2coef(s.from_ext((T)v));
}
std::string captured(void (*write)(FILE*, coef const*), const coef& c) {
  char* buf = nullptr;
  size_t n = 0;
  // The buffer and its length are reliable after fclose, which flushes the stream, so the string
  // is built afterwards. The memory belongs to the caller and is freed once copied.
  FILE* f = open_memstream(&buf, &n);
  write(f, &c);
  fclose(f);
  std::string r(buf, n);
  free(buf);
  return r;
}

TEST(ResidueKindsDeathTest, SmallCasesWithSeven) {
  expect_child_passes([](const char* home) {
    start_kernel(home);
    typedef unsigned short T;
    t_mode7 m(7);
    const int k = t_intmodcoef<T>::getFlag();
    coef s = zlk_addcoef(make<T>(3), 0, make<T>(4), 0);
    CHILD_EXPECT(s.flag == BH_ZERO, "3 + 4 is the zero coefficient");
    coef p = zlk_mulcoef(make<T>(3), 0, make<T>(5), 0);
    CHILD_EXPECT(p.flag == k && ordinary<T>(p) == 1, "3 * 5 is 1");
    coef q = divcoef(make<T>(6), 0, make<T>(3), 0);
    CHILD_EXPECT(q.flag == k && ordinary<T>(q) == 2, "6 / 3 is 2");
    // 3^6 = 729 = 104 * 7 + 1, as Fermat's little theorem requires for an exponent of p - 1. The
    // zero exponent next must give one, not a zero coefficient.
    CHILD_EXPECT(ordinary<T>(power_ui(make<T>(3), 6)) == 1, "3^6 is 1");
    CHILD_EXPECT(ordinary<T>(power_ui(make<T>(2), 0)) == 1, "2^0 is 1");
    const t_coef_vtable& r = coef_kindrec(k);
    coef five = make<T>(5), three = make<T>(3), four = make<T>(4);
    // Residues above p / 2 are shown with p taken off: 5 becomes -2 and 4 becomes -3, while 3
    // stays. For p = 7 the range is -3 to 3, and the double, the MathML and the displays below
    // follow it.
    CHILD_EXPECT(r.coef2ll(&five) == -2 && r.coef2ll(&three) == 3 && r.coef2ll(&four) == -3, "balanced values");
    CHILD_EXPECT(r.coef2dbl(&five) == -2.0, "the double of 5 is -2");
    CHILD_EXPECT(captured(r.MLConcept_write, five) == "<cn type='integer'> -2</cn> ", "MathML of 5");
    // one term of a distributed display by style: the first term's lead, the
    // separator before a later one (a negative value keeps its minus sign),
    // the monomial, the row's end
    list_sortie x1{adrvar(&m.ctx, "x", 1), nullptr, 1};
    const struct {
      t_eAFFDIST style;
      long long value;
      bool first;
      list_sortie* monomial;
      const char* want;
    } terms[] = {{eaffdist_rows, 5, true, nullptr, "   -2\n"},
                 {eaffdist_rows, 3, false, &x1, " + 3*x\n"},
                 {eaffdist_distributed, 5, true, &x1, "-2*x"},
                 {eaffdist_distributed, 6, false, nullptr, " + -1"},
                 {eaffdist_semidistrows, 3, false, nullptr, "\n     + 3"}};
    // The style is a setting of the context, so it is saved here and put back after the loop for
    // the checks that follow.
    const t_eAFFDIST saved = m.ctx.getAffdist();
    for (const auto& t : terms) {
      m.ctx.setAffdist(t.style);
      const coef c = make<T>(t.value);
      char* buf = nullptr;
      size_t len = 0;
      FILE* f = open_memstream(&buf, &len);
      r.sortie_dist(&m.ctx, f, &c, t.monomial, t.monomial, t.first);
      fclose(f);
      const std::string got(buf, len);
      free(buf);
      // The check's message is the same for all rows, so a mismatch first prints the style, the
      // value and the text obtained.
      if (got != t.want) fprintf(stderr, "style %d value %lld: '%s'\n", (int)t.style, t.value, got.c_str());
      CHILD_EXPECT(got == t.want, "distributed display of a residue");
    }
    m.ctx.setAffdist(saved);
    // statistics of n residues: count n, 2n bytes
    t_statcount n1 = 0, n2 = 0, n3 = 0, bytes = 0;
    for (int i = 1; i <= 6; ++i) {
      coef c = make<T>(i);
      statcoef(c, &n1, &n2, &n3, &bytes);
    }
    CHILD_EXPECT(n1 == 6 && bytes == 12, "stat of 6 residues");
    // GMP integers into mode 7: -1 is 6, 14 is zero
    coef g = intmp_ll2coef(-1);
    // The copying conversion leaves its source alive, hence the drop of g afterwards. The in-place
    // one used on 14 replaces its argument, and as 14 = 2 * 7 the result is the zero coefficient
    // rather than a residue of value 0.
    coef gr = coef_kindrec(BH_INTMP).convertmodenumcopy[NUMINTMOD](g);
    CHILD_EXPECT(gr.flag == k && ordinary<T>(gr) == 6, "GMP -1 is 6");
    dropcoef(&g, 0);
    coef g14 = intmp_ll2coef(14);
    coef_kindrec(BH_INTMP).convertmodenum[NUMINTMOD](&g14);
    CHILD_EXPECT(g14.flag == BH_ZERO, "GMP 14 is zero");
    // a residue into NUMRATMP is the GMP integer of its balanced value
    coef b = make<T>(4);
    r.convertmodenum[NUMRATMP](&b);
    CHILD_EXPECT(b.flag == BH_INTMP && mpz_cmp_si(intmpof(b), -3) == 0, "4 into NUMRATMP is -3");
    dropcoef(&b, 0);
    // a residue times a handed-over GMP integer, both orders
    coef z = intmp_ll2coef(10);
    // The integer is reduced into the residue's ring whichever side it stands on: 2 * 10 = 20 = 2
    // * 7 + 6, and below -3 * 2 = -6, which is 1 mod 7.
    coef pz = zlk_mulcoef(make<T>(2), 0, z, 0);
    CHILD_EXPECT(pz.flag == k && ordinary<T>(pz) == 6, "2 * 10 is 6");
    coef z2 = intmp_ll2coef(-3);
    coef zp = zlk_mulcoef(z2, 0, make<T>(2), 0);
    CHILD_EXPECT(zp.flag == k && ordinary<T>(zp) == 1, "-3 * 2 is 1");
    // gcd is 1; the extended gcd gives v = b^-1
    coef a3 = make<T>(3), b5 = make<T>(5), G, U, V;
    // With U = 0 the identity U * 3 + V * 5 = G rests on V alone: 3 * 5 = 15, which is 1 mod 7.
    r.gcdext[k](&m.ctx, &a3, &b5, &G, &U, &V);
    CHILD_EXPECT(ordinary<T>(G) == 1 && U.flag == BH_ZERO && ordinary<T>(V) == 3, "gcdext of 3, 5");
    coef d1 = make<T>(3), d2 = make<T>(3), d3 = make<T>(4);
    CHILD_EXPECT(r.cmpeq[k](&d1, &d2) == 1 && r.cmpeq[k](&d1, &d3) == 0, "equality");
    // coef2data: zero gives 0, a double is internal error 1007
    T out = 9;
    t_intmodcoef<T>::coef2data(out, coef_zero());
    CHILD_EXPECT(out == 0, "coef2data of zero");
    const t_test_ice e = coef_test_ice([&] { t_intmodcoef<T>::coef2data(out, dblc(1.5)); });
    CHILD_EXPECT(e.n == 1007, "coef2data of a double is 1007");
    exit(0);
  });
}

// A zero divisor is run-time error 302 and a mix without a cell the table's
// run-time error 516: flag set, no value, the session going on.
// The gcd of a number and a series polynomial folds every number met through
// the numbers' gcd: over the integers the content's gcd with the number, over
// Z/pZ a unit. One table per ring, both orders, both recursive forms.
TEST(ResidueKindsDeathTest, GcdOfANumberAndAPolynomialFoldsTheNumbers) {
  expect_child_passes([](const char* home) {
    start_kernel(home);
    t_cctx* root = t_cctx::getLocalCctx();
    t_variable* x = adrvar(root, "x", 1);
    t_variable* y = adrvar(root, "y", 1);
    // c0 + c1 x + c2 y in the form of kind, with numbers made by num
    auto poly = [&](int kind, auto num, long long c0, long long c1, long long c2) {
      auto term = [&](long long c, t_variable* v) {
        return zlk_mulcoef(num(c), 0, coef_kindrec(kind).crecoef((char)kind, v, 1), 0);
      };
      coef p = zlk_addcoef(num(c0), 0, term(c1, x), 0);
      return c2 ? zlk_addcoef(p, 0, term(c2, y), 0) : p;
    };
    struct t_case {
      const char* what;
      bool number_first;
      int kind;
      long long n, c0, c1, c2, want;
    };
    auto run = [&](const t_case& c, auto num, int resultkind, auto value) {
      coef n = num(c.n), p = poly(c.kind, num, c.c0, c.c1, c.c2);
      const coef &a = c.number_first ? n : p, &b = c.number_first ? p : n;
      // The cell is picked by the kinds of both operands, the first giving the row and the second
      // the column, so swapping them tests a different cell. The operands are passed by pointer
      // and stay with the caller, which releases all three values below.
      coef g = coef_rec(a).gcd[coef_col(b)](t_cctx::getLocalCctx(), &a, &b);
      CHILD_EXPECT(!zlk_errorflag(), c.what);
      CHILD_EXPECT(g.flag == resultkind && value(g) == c.want, c.what);
      annulcoef(&n), annulcoef(&p), annulcoef(&g);
    };
    {
      t_cctx q;
      q.pushandcopyLocalCctx(root);
      q.setModenum(NUMRATMP);
      auto num = [](long long v) { return intmp_ll2coef(v); };
      auto value = [](coef& g) { return coef_rec(g).coef2ll(&g); };
      // For 12 and 4 + 6x the fold goes gcd(12, 4) = 4, then gcd(4, 6) = 2; stopping at the
      // constant term would leave 4. Negative input still gives a positive gcd, and 5 with 4 and 6
      // comes down to 1.
      const t_case cases[] = {
          {"12 and 4 + 6x", true, BH_POLY, 12, 4, 6, 0, 2},
          {"4 + 6x and 12", false, BH_POLY, 12, 4, 6, 0, 2},
          {"9 and 15 + 6x, dense", true, BH_POLP, 9, 15, 6, 0, 3},
          {"15 + 6x and 9, dense", false, BH_POLP, 9, 15, 6, 0, 3},
          {"-4 and -6 - 6x: a gcd is not negative", true, BH_POLY, -4, -6, -6, 0, 2},
          {"8 and 10 + 4x + 6y: every level is walked", true, BH_POLY, 8, 10, 4, 6, 2},
          {"10 + 4x + 6y and 8, dense", false, BH_POLP, 8, 10, 4, 6, 2},
          {"5 and 4 + 6x", true, BH_POLY, 5, 4, 6, 0, 1},
      };
      for (const t_case& c : cases) run(c, num, BH_INTMP, value);
      // one step of the fold: the first number as it is, then the pair's gcd
      coef acc = coef_zero(), six = intmp_ll2coef(-6), four = intmp_ll2coef(4);
      // started tells an accumulator that has received no number from one that has. The first call
      // stores -6 with its sign and sets the flag; the second computes gcd(-6, 4) = 2. Flag and
      // accumulator must be passed on together.
      bool started = false;
      coef_kindrec(BH_INTMP).gcd_allcoef(&six, &acc, started);
      CHILD_EXPECT(started && coef_rec(acc).coef2ll(&acc) == -6, "the first number is taken as it is");
      coef_kindrec(BH_INTMP).gcd_allcoef(&four, &acc, started);
      CHILD_EXPECT(coef_rec(acc).coef2ll(&acc) == 2, "then folded in");
      annulcoef(&acc), annulcoef(&six), annulcoef(&four);
      q.popLocalCctx();
    }
    {
      typedef unsigned short T;
      t_mode7 m(7);
      const int k = t_intmodcoef<T>::getFlag();
      auto num = [](long long v) { return make<T>(v); };
      auto value = [](coef& g) { return ordinary<T>(g); };
      // Each nonzero residue mod a prime is invertible, so the expected gcd is 1 whatever the
      // coefficients are.
      const t_case cases[] = {
          {"3 and 4 + 2x mod 7", true, BH_POLY, 3, 4, 2, 0, 1},
          {"4 + 2x and 3 mod 7", false, BH_POLY, 3, 4, 2, 0, 1},
          {"3 and 1 + 5x + 6y mod 7, dense", true, BH_POLP, 3, 1, 5, 6, 1},
          {"1 + 5x + 6y and 3 mod 7, dense", false, BH_POLP, 3, 1, 5, 6, 1},
      };
      for (const t_case& c : cases) run(c, num, k, value);
      coef acc = coef_zero(), three = make<T>(3), five = make<T>(5);
      bool started = false;
      // A single residue is not normalised to 1: it stays 3 until a second number is folded in.
      coef_kindrec(k).gcd_allcoef(&three, &acc, started);
      CHILD_EXPECT(started && acc.flag == k && ordinary<T>(acc) == 3, "the first residue is taken as it is");
      coef_kindrec(k).gcd_allcoef(&five, &acc, started);
      CHILD_EXPECT(acc.flag == k && ordinary<T>(acc) == 1, "two residues fold to 1");
      annulcoef(&acc), annulcoef(&three), annulcoef(&five);
    }
    exit(0);
  });
}

TEST(ResidueKindsDeathTest, ZeroDivisorAndMixesAreRunTimeErrors) {
  expect_child_passes([](const char* home) {
    start_kernel(home);
    typedef unsigned short T;
    t_mode7 m(7);
    const int k = t_intmodcoef<T>::getFlag();
    const std::string div0 = zlk_getmsgerror(302), nocell = zlk_getmsgerror(516);
    {
      // Each block has its own collector, so the text examined comes from that block's operation
      // alone.
      t_test_errors errs;
      coef q = divcoef(make<T>(3), 0, coef_zero(), 0);
      const std::string text = errs.get();
      CHILD_EXPECT(text.find(div0.substr(0, 20)) != std::string::npos, "front door 3 / 0 is 302");
      CHILD_EXPECT(q.flag == BH_ZERO, "no value from 3 / 0");
    }
    {
      // the residue's own cell, whatever sends a zero residue to it
      t_test_errors errs;
      coef a = make<T>(3), z = coef_zero();
      // Going through the table directly skips the front door tested above, and the replaced flag
      // makes the zero look like an ordinary residue. The cell must therefore detect the zero
      // divisor from the value itself.
      z.flag = (eBHTypeCoef)k;  // a zero residue as a cell of the kind
      coef q = coef_kindrec(k).division[k](&m.ctx, &a, 0, &z, 0);
      CHILD_EXPECT(zlk_errorflag(), "the cell sets the error flag");
      const std::string text = errs.get();
      CHILD_EXPECT(text.find(div0.substr(0, 20)) != std::string::npos, "the cell's error is 302");
      // The cell takes over the dividend even when it fails, so a must come back as the zero
      // coefficient and the caller has nothing left to release.
      CHILD_EXPECT(q.flag == BH_ZERO && a.flag == BH_ZERO, "no value, the dividend released");
    }
    {
      // residue times a double: the table's default, error 516 naming both kinds
      t_test_errors errs;
      coef p = zlk_mulcoef(make<T>(3), 0, dblc(2.0), 0);
      CHILD_EXPECT(zlk_errorflag(), "residue times double sets the flag");
      const std::string text = errs.get();
      CHILD_EXPECT(text.find(coef_kindword(k)) != std::string::npos, "516 names the residue kind");
      CHILD_EXPECT(p.flag == BH_ZERO, "no value from residue times double");
    }
    {
      // into the double mode: no cell of its own, error 516
      t_test_errors errs;
      coef c = make<T>(3);
      coef d = coef_kindrec(k).convertmodenumcopy[NUMDBL](c);
      CHILD_EXPECT(zlk_errorflag(), "residue into NUMDBL sets the flag");
      const std::string text = errs.get();
      CHILD_EXPECT(text.find(coef_kindword(k)) != std::string::npos, "516 names the residue kind");
      CHILD_EXPECT(d.flag == BH_ZERO, "no value from the conversion");
    }
    // the session goes on
    coef ok = zlk_mulcoef(make<T>(3), 0, make<T>(5), 0);
    CHILD_EXPECT(ordinary<T>(ok) == 1, "the kernel computes on");
    (void)nocell;
    exit(0);
  });
}

// Random primes of each width below 2^(w-1) (the 8-bit width is never chosen
// from a prime by scripts, but its kind computes the same).
std::vector<unsigned> random_primes(int width, int count, std::mt19937& g) {
  const unsigned lo = width == 1 ? 3 : width == 2 ? 3 : 32771, hi = width == 1 ? 127 : width == 2 ? 32749 : 1073741789;
  // Both ends of the range come first, so the extreme primes are always in the list and random
  // ones start at index 2. Repeats are possible, and a count below 2 still returns these two.
  std::vector<unsigned> ps = {lo, hi};
  while ((int)ps.size() < count) {
    const unsigned p = lo + (unsigned)(g() % (hi - lo + 1));
    if (llisprime(p)) ps.push_back(p);
  }
  return ps;
}

template <class T>
void check_cells_against_int128(unsigned p, std::mt19937& g) {
  t_cctx ctx;
  ctx.pushandcopyLocalCctx(t_cctx::getLocalCctx());
  ctx.setModenum(NUMINTMOD);
  ctx.getIntModInfo()->setprime<T>((T)p);
  const int k = t_intmodcoef<T>::getFlag();
  auto val = [&](const coef& c) -> long long { return ordinary<T>(c); };
  // The 128-bit argument holds sums, differences and products of two residues without overflow,
  // and adding p brings negatives into range: for p = 7, -3 becomes 4.
  auto mod = [&](__int128 x) -> long long { return (long long)(((x % p) + p) % p); };
  for (int i = 0; i < 200; ++i) {
    const long long a = g() % p, b = g() % p;
    static const uint32_t edges[] = {0, 1, 2147483647u};
    // The first three rounds take the exponents 0, 1 and 2^31 - 1; later ones are random with at
    // most 31 bits.
    const uint32_t e = i < 3 ? edges[i] : (uint32_t)(g() & 0x7fffffffu);
    coef s = zlk_addcoef(make<T>(a), 0, make<T>(b), 0);
    // The flag is checked both ways: a sum divisible by p must be the zero coefficient, and any
    // other sum must not be.
    CHILD_EXPECT(val(s) == mod((__int128)a + b) && (s.flag == BH_ZERO) == (mod((__int128)a + b) == 0), "sum");
    // The multiplication takes over its operands, so it gets a copy of the context's -1 and the
    // constant itself stays usable in the next round.
    coef neg = zlk_mulcoef(make<T>(b), 0, copycoef(*ctx.getneg1()), 0);
    CHILD_EXPECT(val(neg) == mod(-(__int128)b), "negation");
    // neg is handed over here, which is why its value was checked beforehand.
    coef d = zlk_addcoef(make<T>(a), 0, neg, 0);
    CHILD_EXPECT(val(d) == mod((__int128)a - b), "difference");
    coef m = zlk_mulcoef(make<T>(a), 0, make<T>(b), 0);
    CHILD_EXPECT(val(m) == mod((__int128)a * b), "product");
    __int128 pw = 1, base = a;
    // Square and multiply over the bits of e, reducing at each step so that the products stay
    // small. For 3^6 mod 7 the base runs 3, 2, 4 and pw runs 1, 2, 1. An exponent of 0 leaves 1.
    for (uint32_t x = e; x; x >>= 1, base = base * base % p)
      if (x & 1) pw = pw * base % p;
    coef w = power_ui(make<T>(a), e);
    // The value is not compared when the base is 0.
    CHILD_EXPECT(a == 0 || val(w) == mod(pw), "power");
    if (b != 0) {
      coef q = divcoef(make<T>(a), 0, make<T>(b), 0);
      // Multiplying back avoids computing an inverse for the check. As p is prime and b nonzero,
      // just one residue q satisfies q * b = a.
      CHILD_EXPECT(mod((__int128)val(q) * b) == a, "quotient times divisor");
    }
    coef acc = make<T>(a), x = make<T>(b), y = make<T>(a);
    // The accumulator is updated in place: with p = 7, a = 3 and b = 5 it becomes 3 + 5 * 3 = 18,
    // which is 4.
    coef_kindrec(k).fmaccnotr[k][k](&ctx, &acc, x, 0, y, 0, 0);
    CHILD_EXPECT(val(acc) == mod((__int128)a + (__int128)b * a), "multiply-accumulate");
  }
  ctx.popLocalCctx();
}

TEST(ResidueKindsDeathTest, EveryCellAgreesWithWideIntegersModP) {
  expect_child_passes([](const char* home) {
    start_kernel(home);
    // One generator with a fixed seed feeds both the primes and the operands, so a failure repeats
    // on the next run. Changing the order or the counts of these loops changes all values drawn
    // after that point.
    std::mt19937 g(35126);
    for (unsigned p : random_primes(1, 5, g)) check_cells_against_int128<unsigned char>(p, g);
    for (unsigned p : random_primes(2, 8, g)) check_cells_against_int128<unsigned short>(p, g);
    for (unsigned p : random_primes(4, 8, g)) check_cells_against_int128<unsigned int>(p, g);
    exit(0);
  });
}

// GMP integers of up to 200 digits, signed, into mode 7 for random primes of
// every width: GP's lift(Mod(c, p)).
TEST(ResidueKindsDeathTest, GmpIntegersReduceAsGpDoes) {
  if (!gp_available()) GTEST_SKIP() << "gp is not installed: the comparison with GP's lift(Mod(c, p)) is skipped";
  std::mt19937 g(35127);
  struct t_case {
    int width;
    unsigned p;
    std::string c;
  };
  std::vector<t_case> cases;
  const int widths[] = {1, 2, 4};
  for (int i = 0; i < 100; ++i) {
    const int w = widths[i % 3];
    const std::vector<unsigned> ps = random_primes(w, 3, g);
    std::string c = (g() & 1) ? "-" : "";
    // Widths alternate with i, so the first six cases give each width two integers of the full 200
    // digits.
    const int digits = i < 6 ? 200 : 1 + (int)(g() % 200);
    // The leading digit is 1 to 9, so the number has exactly the chosen length and is never 0.
    c += (char)('1' + g() % 9);
    for (int d = 1; d < digits; ++d) c += (char)('0' + g() % 10);
    // Index 2 is the first randomly drawn prime, after the two fixed bounds of the range.
    cases.push_back({w, ps[2], c});
  }
  std::string script;
  // GP's lift returns the representative in 0 to p - 1 for negative integers too, the same range
  // as ordinary, so the results can be compared as text.
  for (const auto& c : cases) script += "print(lift(Mod(" + c.c + ", " + std::to_string(c.p) + ")));\n";
  std::vector<std::string> want;
  // GP runs in the parent, before the child starts, so that a failure is reported by the test
  // framework; the child reads the finished answers.
  ASSERT_TRUE(gp_lines(script, cases.size(), want));
  expect_child_passes([&](const char* home) {
    start_kernel(home);
    for (size_t i = 0; i < cases.size(); ++i) {
      t_cctx ctx;
      // Each case has its own pushed context, so no modulus or width carries over from the case
      // before.
      ctx.pushandcopyLocalCctx(t_cctx::getLocalCctx());
      ctx.setModenum(NUMINTMOD);
      t_intmodinfo* info = ctx.getIntModInfo();
      const unsigned p = cases[i].p;
      if (cases[i].width == 1) info->setprime<unsigned char>((unsigned char)p);
      if (cases[i].width == 2) info->setprime<unsigned short>((unsigned short)p);
      if (cases[i].width == 4) info->setprime<unsigned int>(p);
      coef z = intmp_strentierlong2coef(cases[i].c.c_str());
      coef r = coef_kindrec(BH_INTMP).convertmodenumcopy[NUMINTMOD](z);
      dropcoef(&z, 0);
      long long got = cases[i].width == 1 ? ordinary<unsigned char>(r)
                      : cases[i].width == 2 ? ordinary<unsigned short>(r)
                                            : ordinary<unsigned int>(r);
      // The kind must match the width that was set, except that a multiple of p gives the zero
      // coefficient.
      CHILD_EXPECT(r.flag == (got ? t_intmodcoef_memflag::getflag(cases[i].width) : BH_ZERO), "kind of the width");
      if (std::to_string(got) != want[i]) {
        fprintf(stderr, "%s mod %u: %lld, GP %s\n", cases[i].c.c_str(), p, got, want[i].c_str());
        exit(1);
      }
      ctx.popLocalCctx();
    }
    exit(0);
  });
}

}  // namespace
