// Printers of integers modulo p: the balanced value under the current modulus,
// the separators of a residue, unit omission, every renderer, the three widths.
#include <gtest/gtest.h>
#include <random>
#include <string>
#include "algebra/intmod/intmod.h"
#include "output/affmod.h"
#include "output/output_testing.h"

namespace {

enum { PLAIN = 0, TEX = 2, ML = 3, HTML = 4 };

// Builds a cell holding v reduced under the modulus of ctx. The modulus must be set for this same
// width T beforehand, since from_ext converts through that record.
template <class T>
coef residue(t_cctx& ctx, int v) {
  coef c = coef_zero();
  const T r = ctx.getIntModInfo()->from_ext<T>(v);
  // Only the sizeof(T) low bytes are filled; the rest keep what coef_zero put there.
  __builtin_memcpy(c.data, &r, sizeof r);
  c.flag = (eBHTypeCoef)64;  // any kind byte: the cell entry reads the residue bytes only
  return c;
}

struct t_mcase {
  const char* what;
  unsigned p;
  int v;
  bool printone, first;
  int layout, renderkind;
  std::string want;
  // Expected final state of the flag the printer reports through: false only for the row where the
  // unit is left out.
  bool numberwritten;
};

template <class T>
void printercases() {
  // Values above p/2 print as v - p: with p = 7, 4 gives -3 and 3 stays 3; with p = 3, 1 stays 1
  // and 2 gives -1. The moduli 7 and 3 fit in a byte, so one table serves the three widths.
  const t_mcase cases[] = {
      {"3 not first", 7, 3, true, false, 1, PLAIN, " + 3", true},
      {"3 first", 7, 3, true, true, 1, PLAIN, "   3", true},
      {"4 is -3", 7, 4, true, false, 1, PLAIN, " + -3", true},
      {"4 first", 7, 4, true, true, 1, PLAIN, "   -3", true},
      {"unit left out", 7, 1, false, false, 1, PLAIN, " + ", false},
      {"unit written", 7, 1, true, false, 1, PLAIN, " + 1", true},
      {"6 is -1, never left out", 7, 6, false, false, 1, PLAIN, " + -1", true},
      {"half the modulus stays positive", 3, 1, true, true, 1, PLAIN, "   1", true},
      {"above half the modulus", 3, 2, true, true, 1, PLAIN, "   -1", true},
      {"column", 7, 5, true, false, 2, TEX, " + &-2", true},
      {"TeX", 7, 5, true, false, 1, TEX, " + -2", true},
      {"HTML", 7, 2, true, true, 1, HTML, "   2", true},
      {"MathML", 7, 4, true, false, 1, ML, "<mo>+</mo><mn>-3</mn>", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    t_output_cctx o(c.renderkind, 1);
    o.ctx.getIntModInfo()->setprime<T>((T)c.p);
    coef r = residue<T>(o.ctx, c.v);
    // Starts as the opposite of the expected value, so a printer that leaves the flag untouched
    // fails.
    bool nw = !c.numberwritten;
    const int n = sortie_fact_reel_file_coef<T>(&o.ctx, o.f(), &r, c.printone, c.first, false, c.layout, nw);
    EXPECT_EQ(o.text(), c.want);
    EXPECT_EQ(nw, c.numberwritten);
    // The returned count is compared with the text length for plain output only; markup rows check
    // the text and the flag.
    if (c.renderkind == PLAIN) {
      EXPECT_EQ(n, (int)o.text().size());
    }
  }
}

TEST(AffMod, PrintersOnEveryWidth) {
  {
    SCOPED_TRACE("8 bits");
    printercases<unsigned char>();
  }
  {
    SCOPED_TRACE("16 bits");
    printercases<unsigned short>();
  }
  {
    SCOPED_TRACE("32 bits");
    printercases<unsigned int>();
  }
}

// The printer receives no context, so the one t_output_cctx makes current must carry the modulus.
// 4 modulo 7 shows as -3.
TEST(AffMod, MathMLContent) {
  t_output_cctx o;
  o.ctx.getIntModInfo()->setprime<unsigned int>(7);
  coef r = residue<unsigned int>(o.ctx, 4);
  intmodcoef_MLConcept_write<unsigned int>(o.f(), &r);
  EXPECT_EQ(o.text(), "<cn type='integer'> -3</cn> ");
}

// Every residue of random primes prints its balanced value, in -h..h.
TEST(AffMod, BalancedValuesOfRandomPrimes) {
  const unsigned primes[] = {3, 5, 101, 127, 32749, 65521, 2147483647u};
  // A fixed seed draws the same residues on every run, so a failure can be reproduced.
  std::mt19937 rng(7);
  for (unsigned p : primes) {
    t_output_cctx o;
    o.ctx.getIntModInfo()->setprime<unsigned int>(p);
    std::string want;
    for (int i = 0; i < 200; ++i) {
      const unsigned v = rng() % p;
      // The subtraction is done in long long because unsigned arithmetic would wrap: p = 5, v = 3
      // must give -2.
      const long long b = v <= p / 2 ? (long long)v : (long long)v - p;
      want += std::to_string(b) + ";";
      const unsigned in = o.ctx.getIntModInfo()->getmodscalar<unsigned int>().from_ext(v);
      sortie_fact_std(4, o.f(), in);
      fputc(';', o.f());
    }
    EXPECT_EQ(o.text(), want) << p;
  }
}

// The constants of the modulus record for a few primes of each width.
TEST(AffMod, ModulusRecords) {
  t_modscalar1<unsigned char> a, b;
  a.setN(3);
  b.setN(127);
  // With R = 2^8 for this width, one() is R mod N, r2 is R*R mod N, and R*rinv - N*ninv = 1. For N
  // = 3: 256*1 - 3*85 = 1; for N = 127: 256*64 - 127*129 = 1.
  EXPECT_EQ((int)a.rinv, 1);
  EXPECT_EQ((int)a.ninv, 85);
  EXPECT_EQ((int)a.r2, 1);
  EXPECT_EQ((int)a.one(), 1);
  EXPECT_EQ((int)b.rinv, 64);
  EXPECT_EQ((int)b.ninv, 129);
  EXPECT_EQ((int)b.r2, 4);
  EXPECT_EQ((int)b.one(), 2);
  t_modscalar1<unsigned short> c;
  c.setN(32749);
  // Here R = 2^16: 65536 - 2*32749 = 38 is one(), and 38*38 = 1444 is r2, still below N.
  EXPECT_EQ(c.rinv, 9480);
  EXPECT_EQ(c.ninv, 18971);
  EXPECT_EQ(c.r2, 1444);
  EXPECT_EQ(c.one(), 38);
  t_modscalar1<unsigned int> d, e;
  d.setN(2147483647u);
  e.setN(1073741827u);
  EXPECT_EQ(d.rinv, 1073741824u);
  EXPECT_EQ(d.ninv, 2147483649u);
  EXPECT_EQ(d.r2, 4u);
  // R = 2^32 is 3N + (N - 12), so one() is N - 12, congruent to -12, and r2 is 144.
  EXPECT_EQ(e.r2, 144u);
  EXPECT_EQ(e.one(), 1073741827u - 12);
}

}  // namespace
