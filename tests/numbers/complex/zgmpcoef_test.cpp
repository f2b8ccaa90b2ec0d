// The exact complex kinds (Gaussian GMP integers, complex GMP rationals): table
// arithmetic against the complex machine rationals on random values, ring laws
// on large values, normal form, powers, roots, text and file forms.
#include "numbers/complex/zgmpcoef.h"
#include <gtest/gtest.h>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include "coef/coefvalue.h"
#include "coef/coefvtable.h"
#include "numbers/mp/intmpcoef.h"
#include "numbers/mp/ratmpcoef.h"
#include "numbers/complex/zratcoef.h"
#include "runtime/errors/errors.h"
#include "numbers/gmp_testing.h"
#include "numbers/machine_testing.h"

namespace {

// The static flag makes the setup run once per process, however many tests call it. The machine
// tables come first, then the real and complex GMP kinds that the tests mix in one expression.
void tables() {
  static bool done = [] {
    machine_test_tables();
    coefintmp_vtable_init();
    coefzintmp_vtable_init();
    coefratmp_vtable_init();
    coefzratmp_vtable_init();
    return true;
  }();
  (void)done;
}


// a/b + i*c/d.
coef zq(long long a, long long b, long long c, long long d) { return zratmp_numdencplx2coef(a, b, c, d); }
// Both denominators are 1, but the value still goes through the rational constructor, so the kind
// it gets depends on normalisation: zi(2, -3) must come out as a Gaussian integer.
coef zi(long long a, long long c) { return zq(a, 1, c, 1); }

// The exact value of a coefficient of kind 0, 22, 18, 23 or 19 as "re|im".
std::string value(const coef& c) {
  // Every kind is widened to a complex rational first, so one format serves them all: a real 2
  // reads "2|0" and i/2 reads "0|1/2".
  t_zratmp z;
  mpq_init(z.re), mpq_init(z.im);
  coef2data(z, c);
  std::string r;
  for (const __mpq_struct* p : {z.re, z.im}) {
    char* t = mpq_get_str(nullptr, 10, p);
    r += t;
    r += "|";
    // mpq_get_str allocated the text with GMP's current allocator, so it must be released with the
    // matching free function, which also takes the block size: the length plus the final null.
    void (*gfree)(void*, size_t);
    mp_get_memory_functions(nullptr, nullptr, &gfree);
    gfree(t, strlen(t) + 1);
  }
  mpq_clear(z.re), mpq_clear(z.im);
  // The loop puts a bar after each part; the last one is dropped, so "1/2|0|" becomes "1/2|0".
  r.pop_back();
  return r;
}
::testing::AssertionResult same(const coef& a, const coef& b) {
  // The kind must agree too, so an integer left in a rational kind fails even when its value is
  // right. Each law tested with this function therefore checks normalisation as well.
  if (a.flag == b.flag && value(a) == value(b)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "kind " << (int)a.flag << " " << value(a) << " vs kind " << (int)b.flag
                                       << " " << value(b);
}
::testing::AssertionResult is(const coef& c, int kind, const std::string& v) {
  if (c.flag == kind && value(c) == v) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "kind " << (int)c.flag << " " << value(c) << ", want kind " << kind << " "
                                       << v;
}

// A complex machine rational (kind 8) with small random parts, never real.
coef zratc(std::mt19937_64& rng) {
  std::uniform_int_distribution<long long> n(-1000, 1000), d(1, 60);
  // Setting the low bit makes c odd, hence never zero, which keeps the imaginary part nonzero: 0
  // becomes 1 and -4 becomes -3.
  long long a = n(rng), c = n(rng) | 1;
  coef z = coef_zero();
  coef_ptr<zrat*>(z) = zrat_cree(rationnel{a, 1}, rationnel{c, d(rng)});
  z.flag = BH_ZRAT;
  // canonical parts as the kind keeps them
  zrat* p = coef_ptr<zrat*>(z);
  for (rationnel* r : {&p->re, &p->im}) {
    // Euclid's algorithm on the absolute numerator leaves the common divisor in x. For 6/4 the
    // pair goes (6,4), (4,2), (2,0), so both are divided by 2 and give 3/2. A zero numerator over
    // 1 ends with x = 1 and is left alone.
    long long x = r->num < 0 ? -r->num : r->num, y = r->den;
    while (y) {
      long long t = x % y;
      x = y;
      y = t;
    }
    if (x > 1) r->num /= x, r->den /= x;
  }
  if (rng() & 1) p->re.den = d(rng) | 1;
  return z;
}
coef toexact(const coef& c) {
  // Zero is returned as it is, without going through a conversion entry; other kinds use the entry
  // of their own row.
  if (c.flag == BH_ZERO) return c;
  return row(c).convertmodenumcopy[NUMRATMP](c);
}

}  // namespace

// The same random sums, products and quotients through the complex machine
// rational kind and through the exact complex kinds.
TEST(ZgmpCoef, ArithmeticAgreesWithComplexMachineRationals) {
  tables();
  std::mt19937_64 rng(11);
  // Counts the comparisons really made. At most 400 * 3 = 1200 are possible, so the final check
  // fails if 200 or more were skipped for overflow, and the test cannot pass by comparing almost
  // nothing.
  int compared = 0;
  for (int i = 0; i < 400; ++i) {
    t_owned own;
    coef a = own(zratc(rng)), b = own(zratc(rng));
    coef qa = own(toexact(a)), qb = own(toexact(b));
    // The imaginary part is never zero, so the exact value has to be in one of the two complex
    // kinds.
    ASSERT_TRUE(qa.flag == BH_ZINTMP || qa.flag == BH_ZRATMP);
    for (int op = 0; op < 3; ++op) {
      coef m = own(op == 0 ? add(a, b) : op == 1 ? mul(a, b) : quo(a, b));
      if (m.flag == BH_DBL || m.flag == BH_ZDBL) continue;  // the machine kind overflowed
      coef e = own(op == 0 ? add(qa, qb) : op == 1 ? mul(qa, qb) : quo(qa, qb));
      EXPECT_TRUE(same(e, own(toexact(m)))) << "operation " << op;
      ++compared;
    }
  }
  EXPECT_GT(compared, 1000);
}

// Ring laws on values of a few hundred bits, mixing every exact kind.
TEST(ZgmpCoef, RingLawsHoldOnLargeValues) {
  tables();
  gmp_randstate_t st;
  gmp_randinit_default(st);
  // Both generators have fixed seeds, so a failing round can be repeated.
  gmp_randseed_ui(st, 3);
  std::mt19937_64 rng(4);
  auto draw = [&]() {
    t_zratmp z;
    mpq_init(z.re), mpq_init(z.im);
    for (__mpq_struct* p : {z.re, z.im}) {
      // mpz_rrandomb with n bits gives a value from 2^(n-1) to 2^n - 1, so it is never zero.
      // Numerators have 1 to 200 bits.
      mpz_rrandomb(mpq_numref(p), st, 1 + rng() % 200);
      if (rng() & 1) mpz_neg(mpq_numref(p), mpq_numref(p));
      // About half the denominators get a single bit and are therefore 1, which brings integer
      // parts into the mix. None can be zero, as mpq_canonicalize requires.
      mpz_rrandomb(mpq_denref(p), st, 1 + rng() % (rng() & 1 ? 1 : 150));
      mpq_canonicalize(p);
    }
    if (rng() % 4 == 0) mpq_set_ui(z.im, 0, 1);  // a real value now and then
    coef c = copy2coef(&z);
    // z is cleared while c lives on, so the coefficient must not share the limbs of z.
    mpq_clear(z.re), mpq_clear(z.im);
    return c;
  };
  for (int i = 0; i < 200; ++i) {
    t_owned own;
    coef a = own(draw()), b = own(draw()), c = own(draw());
    // The quotient law below divides by b, so b must not be zero.
    if (a.flag == BH_ZERO || b.flag == BH_ZERO) continue;
    EXPECT_TRUE(same(own(mul(a, b)), own(mul(b, a))));
    EXPECT_TRUE(same(own(add(own(add(a, b)), c)), own(add(a, own(add(b, c))))));
    EXPECT_TRUE(same(own(mul(own(mul(a, b)), c)), own(mul(a, own(mul(b, c))))));
    EXPECT_TRUE(same(own(mul(a, own(add(b, c)))), own(add(own(mul(a, b)), own(mul(a, c))))));
    EXPECT_TRUE(same(own(quo(own(mul(a, b)), b)), a));
    // a + a*(-1) has to collapse to the zero kind itself, not to a complex or rational cell
    // holding zero.
    EXPECT_EQ(own(add(a, own(mul(a, own(intmp_ll2coef(-1)))))).flag, BH_ZERO);
  }
  gmp_randclear(st);
}

// Results take the narrowest exact kind.
TEST(ZgmpCoef, ResultsAreNormalised) {
  tables();
  t_owned own;
  struct {
    coef r;
    int kind;
    // Expected value in the "re|im" form of value(), in lowest terms. For example (1 + i)/(1 - i)
    // = 2i/2 = i gives "0|1", and (1 + 2i)/2 gives "1/2|1".
    const char* v;
  } cases[] = {
      {own(mul(own(zi(1, 1)), own(zi(1, -1)))), BH_INTMP, "2|0"},
      {own(add(own(zi(2, 3)), own(zi(2, -3)))), BH_INTMP, "4|0"},
      {own(add(own(zi(1, 1)), own(zi(-1, -1)))), BH_ZERO, "0|0"},
      {own(quo(own(zi(1, 1)), own(zi(1, -1)))), BH_ZINTMP, "0|1"},
      {own(quo(own(zi(2, 2)), own(zi(1, 1)))), BH_INTMP, "2|0"},
      {own(quo(own(zi(1, 2)), own(intmp_ll2coef(2)))), BH_ZRATMP, "1/2|1"},
      {own(mul(own(zq(1, 2, 1, 2)), own(intmp_ll2coef(2)))), BH_ZINTMP, "1|1"},
      {own(add(own(zq(1, 2, 1, 3)), own(zq(0, 1, -1, 3)))), BH_RATMP, "1/2|0"},
      {own(zq(0, 1, 1, 2)), BH_ZRATMP, "0|1/2"},
      {own(zq(2, 4, 0, 7)), BH_RATMP, "1/2|0"},
      {own(zintmp_zint2coef(5, 0)), BH_INTMP, "5|0"},
      {own(mul(own(zi(0, 1)), own(ratmp_numdenll2coef(2, 3)))), BH_ZRATMP, "0|2/3"},
  };
  for (auto& c : cases) EXPECT_TRUE(is(c.r, c.kind, c.v));
  t_test_errors err;
  // A zero denominator must raise the error flag and give the zero coefficient.
  coef bad = zq(1, 0, 1, 1);
  EXPECT_EQ(bad.flag, BH_ZERO);
  EXPECT_EQ(zlk_errorflag(), 1);
}

// Exact powers by integers of any sign; the units take any exponent, other
// bases are refused beyond the bound on the result's size.
TEST(ZgmpCoef, PowersAreExactAndBounded) {
  tables();
  t_owned own;
  auto pw = [&](coef base, const char* e) {
    // The exponent is read from decimal text because some cases exceed 64 bits. The table row is
    // chosen by the exponent's kind, not by the base's.
    coef b = own(base), x = intmp_strentierlong2coef(e);
    // The call works on a copy, so b, which own holds, does not depend on what is done to the
    // operand.
    coef bb = copycoef(b);
    return own(g_zlk_coef_vtable[(unsigned char)x.flag].exponentiation(&bb, &x));
  };
  EXPECT_TRUE(is(pw(zi(1, 1), "4"), BH_INTMP, "-4|0"));
  EXPECT_TRUE(is(pw(zi(1, 1), "2"), BH_ZINTMP, "0|2"));
  EXPECT_TRUE(is(pw(zi(1, 1), "-1"), BH_ZRATMP, "1/2|-1/2"));
  // (1/2 + i/2)^2 = i/2, whose inverse is -2i: a rational base can give a Gaussian integer.
  EXPECT_TRUE(is(pw(zq(1, 2, 1, 2), "-2"), BH_ZINTMP, "0|-2"));
  EXPECT_TRUE(is(pw(zq(1, 3, 1, 1), "3"), BH_ZRATMP, "-26/27|-2/3"));
  // The exponent is 2^70, a multiple of 4, so i to that power is 1. It must be reduced, not
  // multiplied out.
  EXPECT_TRUE(is(pw(zi(0, 1), "1180591620717411303424"), BH_INTMP, "1|0"));
  EXPECT_TRUE(is(pw(zi(0, -1), "-3"), BH_ZINTMP, "0|-1"));
  coef b = own(zi(3, 4));
  EXPECT_TRUE(is(own(row(b).power_ui(nullptr, &b, 1, 0)), BH_INTMP, "1|0"));
  EXPECT_TRUE(is(own(row(b).power_ui(nullptr, &b, 1, 2)), BH_ZINTMP, "-7|24"));
  t_test_errors err;
  // 2 + i is not a unit, so the exponent 2^40 has to be refused: zero comes back, the flag is set
  // and the message names 4294967296.
  EXPECT_EQ(pw(zi(2, 1), "1099511627776").flag, BH_ZERO);
  EXPECT_EQ(zlk_errorflag(), 1);
  EXPECT_NE(err.get().find("4294967296"), std::string::npos);
}

// Square roots stay exact where the root is exact; abs likewise.
TEST(ZgmpCoef, RootsAndModulusStayExactWhereTheyCan) {
  tables();
  t_owned own;
  t_test_cctx cc;
  auto sq = [&](coef z) {
    coef k = own(z);
    return own(row(k).sqrt(&cc.ctx, &k, 1));
  };
  auto ab = [&](coef z) {
    coef k = own(z);
    return own(row(k).abs(&cc.ctx, &k, 1));
  };
  // With modulus 5, the squared parts of the root are (5 + 3)/2 = 4 and (5 - 3)/2 = 1, hence 2 +
  // i. The next case fixes the branch: the real part stays positive and the imaginary part takes
  // the sign of the operand's.
  EXPECT_TRUE(is(sq(zi(3, 4)), BH_ZINTMP, "2|1"));
  EXPECT_TRUE(is(sq(zi(-3, -4)), BH_ZINTMP, "1|-2"));
  EXPECT_TRUE(is(sq(zi(0, 2)), BH_ZINTMP, "1|1"));
  EXPECT_TRUE(is(sq(zq(-3, 4, 1, 1)), BH_ZRATMP, "1/2|1"));
  EXPECT_TRUE(is(sq(zq(0, 1, 1, 2)), BH_ZRATMP, "1/2|1/2"));
  coef s = sq(zi(5, 12));
  EXPECT_TRUE(is(own(mul(s, s)), BH_ZINTMP, "5|12"));
  EXPECT_TRUE(is(ab(zi(3, 4)), BH_INTMP, "5|0"));
  EXPECT_TRUE(is(ab(zq(3, 5, 4, 5)), BH_INTMP, "1|0"));
  // 3/10 + 4/10 i has modulus 5/10, so the result must also be reduced to 1/2.
  EXPECT_TRUE(is(ab(zq(3, 10, 2, 5)), BH_RATMP, "1/2|0"));
}

// Parts, conjugate, numerator and denominator, and the machine rational mode.
TEST(ZgmpCoef, PartsAndConversions) {
  tables();
  t_owned own;
  coef z = own(zq(1, 2, 2, 3));
  EXPECT_TRUE(is(own(row(z).real(nullptr, &z, 1)), BH_RATMP, "1/2|0"));
  EXPECT_TRUE(is(own(row(z).imag(nullptr, &z, 1)), BH_RATMP, "2/3|0"));
  EXPECT_TRUE(is(own(row(z).conj(nullptr, &z, 1)), BH_ZRATMP, "1/2|-2/3"));
  // The common denominator of 1/2 and 2/3 is 6, so the numerator is 6z = 3 + 4i and z is numerator
  // over denominator.
  EXPECT_TRUE(is(own(row(z).getnumer(&z)), BH_ZINTMP, "3|4"));
  EXPECT_TRUE(is(own(row(z).getdenom(&z)), BH_INTMP, "6|0"));
  coef g = own(zi(0, 5));
  EXPECT_EQ(own(row(g).real(nullptr, &g, 1)).flag, BH_ZERO);
  coef r = own(row(g).convertmodenumcopy[NUMRAT](own(zi(2, 3))));
  ASSERT_EQ(r.flag, BH_ZRAT);
  EXPECT_EQ(coef_ptr<zrat*>(r)->re.num, 2);
  EXPECT_EQ(coef_ptr<zrat*>(r)->im.den, 1);
  // 2^70 does not fit a 64-bit numerator, so the machine rational mode has to fall back to a
  // complex double. A power of two is exact there, which permits the exact comparison.
  coef big = own(add(own(intmp_strentierlong2coef("1180591620717411303424")), own(zi(0, 1))));
  coef d = own(row(big).convertmodenumcopy[NUMRAT](big));
  ASSERT_EQ(d.flag, BH_ZDBL);
  EXPECT_EQ(zdblv(d).re, 1180591620717411303424.0);
  // equality: only with an equal complex value, never with a real one
  EXPECT_TRUE(row(z).cmpeq[BH_ZRATMP](&z, &own.all[0]));
  coef five = own(intmp_ll2coef(5));
  EXPECT_FALSE(row(g).cmpeq[BH_INTMP](&g, &five));
  EXPECT_FALSE(row(g).cmplt[BH_INTMP](&g, &five));
}

// TeX, MathML, C and Fortran texts.
TEST(ZgmpCoef, TextForms) {
  tables();
  t_owned own;
  t_test_cctx cc;
  t_cctx* ctx = &cc.ctx;
  ctx->setAffdist(eaffdist_factorized);
  // These cover a unit coefficient, written as a bare \imath without the 1, and sums with two
  // nonzero parts, which are bracketed after a leading plus.
  coef mi = own(zi(0, -1)), tmi = own(zi(2, -1)), q = own(zq(-1, 2, 3, 4)), w = own(zi(2, -3));
  EXPECT_EQ(machine_written([&](FILE* f) { row(mi).tex_out(ctx, f, mi, 0); }), "- \\imath ");
  EXPECT_EQ(machine_written([&](FILE* f) { row(tmi).tex_out(ctx, f, tmi, 0); }), "+ ( 2 -  \\imath  ) ");
  EXPECT_EQ(machine_written([&](FILE* f) { row(q).tex_out(ctx, f, q, 0); }),
            "+ (  - \\frac{1}{2} + \\frac{3}{4} \\imath  ) ");
  EXPECT_EQ(machine_written([&](FILE* f) { row(w).MLConcept_write(f, &w); }),
            "<cn type='complex-cartesian'> 2<sep/>-3</cn> ");
  EXPECT_EQ(machine_written([&](FILE* f) { row(w).fortran_write(f, &w); }), "+(+2D0,-3D0)");
  EXPECT_EQ(machine_written([&](FILE* f) { row(w).c_write(f, &w); }), "+(+2E0+_Complex_I*-3E0)");
}

// Both series-file records round-trip; a zero denominator or a short record
// fails without leaving anything allocated, and values are read normalised.
TEST(ZgmpCoef, FileRecordsRoundTripAndRefuseBadInput) {
  tables();
  t_owned own;
  for (coef c : {own(zi(2, -3)), own(zq(1, 2, -2, 3)), own(add(own(intmp_strentierlong2coef("-98765432109876543210")),
                                                              own(zq(0, 1, 7, 9))))}) {
    FILE* f = tmpfile();
    ASSERT_EQ(row(c).save(&c, f), 1);
    rewind(f);
    coef back = coef_zero();
    // The load entry is called directly, so the kind is set by hand before the record is read.
    back.flag = c.flag;
    EXPECT_EQ(row(c).load(&back, f), 1);
    EXPECT_TRUE(same(own(back), c));
    fclose(f);
    f = tmpfile();
    int exps[2] = {1, 2};
    ASSERT_EQ(row(c).saveF(&c, f, 2, 2, exps), 1);
    rewind(f);
    // The starting values differ from the expected ones, so a reader that leaves kind, got or
    // status untouched is noticed.
    int kind = -1, got[2] = {0, 0}, status = -1;
    ASSERT_EQ(fscanf(f, "%d", &kind), 1);  // the series-file layer reads the kind code
    EXPECT_EQ(kind, c.flag);
    coef line = own(row(c).loadF(f, 2, got, &status));
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(same(line, c));
    EXPECT_EQ(got[1], 2);
    fclose(f);
  }
  // num(re) den(re) num(im) den(im) with a zero denominator, then an integral one
  for (auto [dim, kind] : {std::pair<int, int>{0, BH_ZERO}, std::pair<int, int>{1, BH_ZINTMP}}) {
    // c only supplies the table row. The record holds 2/2 and 6/(2*dim): with dim 1 that is 1 +
    // 3i, which must leave the rational kind for the Gaussian one, and with dim 0 the load must
    // return 0 and leave zero.
    coef c = own(zq(1, 2, 1, 3));
    FILE* f = tmpfile();
    for (long long v : {2LL, 2LL, 6LL, (long long)dim * 2}) {
      t_intmpcell p;
      allocate(p);
      assign(*p, v);
      intmp_file_out_raw(f, *p);
      clear(p);
    }
    rewind(f);
    coef back = coef_zero();
    back.flag = BH_ZRATMP;
    EXPECT_EQ(row(c).load(&back, f), dim != 0);
    EXPECT_TRUE(is(own(back), kind, dim ? "1|3" : "0|0"));
    fclose(f);
  }
  // a formatted record with a zero denominator, and one cut short
  coef c = own(zq(1, 2, 1, 3));
  FILE* f = tmpfile();
  int exps[2] = {1, 2};
  ASSERT_EQ(row(c).saveF(&c, f, 2, 2, exps), 1);
  const std::string good = machine_written([&](FILE* o) {
    rewind(f);
    int ch;
    while ((ch = fgetc(f)) != EOF) fputc(ch, o);
  });
  fclose(f);
  ASSERT_EQ(good.substr(good.size() - 2), "3\n");
  ASSERT_EQ(good.substr(0, 2), "19");
  // Both texts drop the leading kind code "19", which loadF does not read. The first replaces the
  // final denominator 3 by 0; the second loses the last 20 characters of the record.
  for (const std::string& text : {good.substr(2, good.size() - 4) + "0\n", good.substr(2, good.size() - 22)}) {
    FILE* t = machine_textfile(text);
    int got[2], status = -1;
    coef r = row(c).loadF(t, 2, got, &status);
    fclose(t);
    EXPECT_EQ(status, 0) << text;
    EXPECT_EQ(r.flag, BH_ZERO) << text;
  }
}
