// The GMP rational kind: table arithmetic against exact 128-bit fractions on
// random values, the fused tables, normal form, text and file forms.
#include "numbers/mp/ratmpcoef.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>
#include "coef/coef_reptypes.h"
#include "coef/coefvalue.h"
#include "numbers/machine_testing.h"
#include "runtime/files/files.h"

namespace {

void tables() {
  static bool done = [] {
    machine_test_tables();
    coefintmp_vtable_init();
    coefratmp_vtable_init();
    return true;
  }();
  (void)done;
}

coef qc(long long n, long long d) { return ratmp_numdenll2coef(n, d); }
std::string text(const coef& c) {
  if (c.flag == BH_ZERO) return "0";
  char* s = g_zlk_coef_vtable[(unsigned char)c.flag].coef2str(&c);
  std::string r = s;
  free(s);
  return r;
}
void drop(coef& c) { g_zlk_coef_vtable[(unsigned char)c.flag].deletecoef(&c); }

// n/d in lowest terms as text, the way the kinds print it.
std::string frac(__int128 n, __int128 d) {
  if (d < 0) n = -n, d = -d;
  __int128 a = n < 0 ? -n : n, b = d;
  while (b) {
    __int128 t = a % b;
    a = b;
    b = t;
  }
  if (a > 1) n /= a, d /= a;
  auto dec = [](__int128 v) {
    std::string s;
    bool neg = v < 0;
    unsigned __int128 u = neg ? -(unsigned __int128)v : (unsigned __int128)v;
    do s.insert(s.begin(), (char)('0' + (int)(u % 10))); while ((u /= 10) != 0);
    return neg ? "-" + s : s;
  };
  if (n == 0) return "0";
  return d == 1 ? dec(n) : dec(n) + "/" + dec(d);
}

}  // namespace

// Every pair of the exact kinds (rational or integer on each side) and every
// keep-flag combination, against 128-bit fractions.
TEST(RatmpCoef, ArithmeticMatchesExactFractionsOnRandomValues) {
  tables();
  t_test_cctx cc;
  std::mt19937_64 gen(18);
  for (int i = 0; i < 3000; ++i) {
    const long long an = (long long)(int32_t)gen(), bn = (long long)(int32_t)gen();
    const long long ad = (i & 4) ? 1 : (long long)(gen() % 100000 + 1), bd = (i & 8) ? 1 : (long long)(gen() % 100000 + 1);
    if (an == 0 || bn == 0) continue;
    const int ka = i & 1, kb = (i >> 1) & 1;
    for (int op = 0; op < 3; ++op) {
      coef a = qc(an, ad), b = qc(bn, bd);
      const t_coef_vtable& r = g_zlk_coef_vtable[(unsigned char)a.flag];
      const int col = (unsigned char)b.flag;
      coef res = op == 0 ? r.add[col](nullptr, &a, ka, &b, kb, 0)
                 : op == 1 ? r.mulnotr[col](nullptr, &a, ka, &b, kb, 0)
                           : r.division[col](nullptr, &a, ka, &b, kb);
      const __int128 A = an, B = ad, C = bn, D = bd;
      const std::string want = op == 0 ? frac(A * D + C * B, B * D) : op == 1 ? frac(A * C, B * D) : frac(A * D, B * C);
      ASSERT_EQ(text(res), want) << an << "/" << ad << " op" << op << " " << bn << "/" << bd;
      // normal form: an integral result is the integer kind
      EXPECT_EQ(res.flag, want.find('/') == std::string::npos ? BH_INTMP : BH_RATMP);
      if (ka) drop(a);
      if (kb) drop(b);
      EXPECT_TRUE(ka || a.flag == BH_ZERO);
      drop(res);
    }
  }
}

TEST(RatmpCoef, CreationCanonicalisesAndRefusesZeroDenominator) {
  tables();
  struct Case {
    long long n, d;
    int kind;
    const char* text;
  } cases[] = {{6, 4, BH_RATMP, "3/2"}, {-6, 3, BH_INTMP, "-2"}, {3, -6, BH_RATMP, "-1/2"}, {0, 5, BH_ZERO, "0"},
               {LLONG_MIN, LLONG_MIN, BH_INTMP, "1"}};
  for (const Case& c : cases) {
    coef q = qc(c.n, c.d);
    EXPECT_EQ(q.flag, c.kind) << c.n << "/" << c.d;
    EXPECT_EQ(text(q), c.text);
    drop(q);
  }
  t_test_errors e;
  EXPECT_EQ(qc(1, 0).flag, BH_ZERO);
  EXPECT_EQ(zlk_errorflag(), 1);
}

// Fractions and integers made from words in batches of cells: GMP's values,
// in normal form, over more numbers than a batch holds; then grown and
// shrunk by GMP's arithmetic where they lie, and freed by the kind's table
// (blocks freed by a size they were not taken for are reported by the
// checked builds), and the batch's unused blocks given back.
TEST(RatmpCoef, FractionsMadeFromWordsInCellsAreGmpsAndLiveAsAnyOther) {
  tables();
  const unsigned __int128 two64 = (unsigned __int128)1 << 64, top = ~(unsigned __int128)0;
  struct Case {
    unsigned __int128 m, d;
  } cases[] = {
      {3, 7},                  // one limb each
      {two64 + 7, 3},          // a numerator of two limbs
      {1, two64 * 9 + 1},      // a denominator of two limbs
      {top, top - 1},          // both at their greatest
      {12345, 1},              // an integer of one word
      {(uint64_t)INT64_MAX, 1},  // the greatest in a signed word
      {(uint64_t)INT64_MAX + 1, 1},  // one past it: two limbs' cell
      {top, 1},
  };
  std::mt19937_64 gen(5);
  mpq_t want, big;
  mpq_init(want), mpq_init(big);
  mpq_set_ui(big, 1, 3);
  mpz_mul_2exp(mpq_numref(big), mpq_numref(big), 300);
  std::vector<coef> made;
  {
    t_ratmpcells cells;
    for (int round = 0; round < 5; ++round)
      for (const Case& k : cases) {
        const bool neg = gen() & 1;
        coef c = {};
        c.flag = BH_DBL;  // whatever it held is not freed
        cells.set(c, k.m, k.d, neg);
        mpz_import(mpq_numref(want), 2, -1, 8, 0, 0, &k.m);
        mpz_import(mpq_denref(want), 2, -1, 8, 0, 0, &k.d);
        if (neg) mpq_neg(want, want);
        if (k.d == 1) {
          ASSERT_EQ(c.flag, BH_INTMP);
          EXPECT_EQ(mpz_cmp(intmpof(c), mpq_numref(want)), 0);
        } else {
          ASSERT_EQ(c.flag, BH_RATMP);
          EXPECT_TRUE(mpq_equal(ratmpof(c), want));
        }
        made.push_back(c);
      }
  }
  for (coef& c : made) {
    if (c.flag == BH_RATMP) {
      mpq_set(want, ratmpof(c));
      mpq_add(ratmpof(c), ratmpof(c), big);  // beyond two limbs
      mpq_sub(ratmpof(c), ratmpof(c), big);  // and back
      EXPECT_TRUE(mpq_equal(ratmpof(c), want));
    }
    drop(c);
  }
  mpq_clear(want), mpq_clear(big);
}

// A part of one word lies in its cell's own limb; every way a record leaves
// its cell (moved into a coefficient or a raw record, copied, grown and
// shrunk in place, made an integer, freed with others in chains) keeps the
// value once the cell is gone and its block made again (the checked builds
// report a limb still read in a freed cell). One fixed seed and one fresh.
TEST(RatmpCoef, OwnLimbsOfFractionCellsStayWithTheirCells) {
  tables();
  const uint64_t fresh = std::random_device{}();
  for (const uint64_t seed : {uint64_t(23), fresh}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937_64 g(seed);
    auto word = [&](bool wide) {
      unsigned __int128 v = g() | 1;
      if (wide) v |= (unsigned __int128)(g() | 1) << 64;
      else v >>= g() % 63;
      return v ? v : 1;
    };
    // read here, not by GMP, so that the checked builds see every limb read
    auto same = [](const __mpz_struct* a, const __mpz_struct* b) {
      if (a->_mp_size != b->_mp_size) return false;
      for (int i = 0; i < std::abs(a->_mp_size); ++i)
        if (a->_mp_d[i] != b->_mp_d[i]) return false;
      return true;
    };
    auto sameq = [&](const __mpq_struct* a, const __mpq_struct* b) {
      return same(mpq_numref(a), mpq_numref(b)) && same(mpq_denref(a), mpq_denref(b));
    };
    enum Way { kMove2coef, kMoveRaw, kCopy, kGrowShrink, kInteger, kChains, kWays };
    mpq_t want, got, big;
    mpq_init(want), mpq_init(got), mpq_init(big);
    mpq_set_ui(big, 7, 3);
    mpz_mul_2exp(mpq_numref(big), mpq_numref(big), 200);
    for (int round = 0; round < 300; ++round) {
      const bool wn = g() % 4 == 0, wd = g() % 4 == 0, neg = g() & 1;
      unsigned __int128 m = word(wn), d = word(wd), a = m, b = d;
      while (b) {
        const unsigned __int128 t = a % b;
        a = b, b = t;
      }
      m /= a, d /= a;  // coprime, as the cells take them
      if (d == 1) d = 3, m = m % 3 ? m : m + 1;
      const int way = (int)(g() % kWays);
      SCOPED_TRACE("way " + std::to_string(way) + " round " + std::to_string(round));
      coef c = {};
      {
        t_ratmpcells cells;
        cells.set(c, m, d, neg);
      }
      ASSERT_EQ(c.flag, BH_RATMP);
      t_ratmpcell p = coef_ptr<t_ratmpcell>(c);
      EXPECT_EQ(zlk_mpz_ownlimb(mpq_numref(*p)), !(m >> 64));
      EXPECT_EQ(zlk_mpz_ownlimb(mpq_denref(*p)), !(d >> 64));
      mpq_set(want, *p);
      coef out = coef_zero();
      bool raw = false;
      switch (way) {
        case kMove2coef: out = move2coef(p); break;
        case kMoveRaw:
          mpq_clear(got);
          move_or_copy(got, p, false);
          raw = true;
          break;
        case kCopy:
          out = copy2coef(p);
          clear(p);
          break;
        case kGrowShrink:
          mpq_mul(*p, *p, big);
          mpq_div(*p, *p, big);
          out = c;
          break;
        case kInteger: {
          // times its denominator: an integer, moved out of its cell
          mpq_t t;
          mpq_init(t);
          mpz_set(mpq_numref(t), mpq_denref(*p));
          mpq_mul(*p, *p, t);
          mpq_clear(t);
          mpz_set(mpq_numref(want), mpq_numref(*p));
          mpz_set_ui(mpq_denref(want), 1);
          out = move2coef(p);
          break;
        }
        case kChains: {
          out = copy2coef(p);
          t_gmpmem_chains chains;
          clear(p, chains);
          break;
        }
      }
      // the blocks just freed made again, holding other values
      std::vector<coef> churn(8);
      {
        t_ratmpcells cells;
        for (coef& k : churn) cells.set(k, 5, 7, false);
      }
      if (raw) {
        EXPECT_TRUE(sameq(got, want));
      } else if (mpz_cmp_ui(mpq_denref(want), 1) == 0) {
        ASSERT_EQ(out.flag, BH_INTMP);
        EXPECT_TRUE(same(intmpof(out), mpq_numref(want)));
      } else {
        ASSERT_EQ(out.flag, BH_RATMP);
        EXPECT_TRUE(sameq(ratmpof(out), want));
      }
      drop(out);
      for (coef& k : churn) drop(k);
    }
    mpq_clear(want), mpq_clear(got), mpq_clear(big);
  }
}

TEST(RatmpCoef, FusedTablesKeepTheDestinationCell) {
  tables();
  t_test_cctx cc;
  const t_coef_vtable& r = g_zlk_coef_vtable[BH_RATMP];
  coef dest = qc(1, 3), a = qc(2, 3), one = intmp_ll2coef(1);
  t_ratmpcell cell = coef_ptr<t_ratmpcell>(dest);
  r.fmaccnotr[BH_INTMP][BH_RATMP](nullptr, &dest, a, 1, one, 1, 0);
  EXPECT_EQ(dest.flag, BH_RATMP);  // its own cell, holding 1/1
  EXPECT_EQ(coef_ptr<t_ratmpcell>(dest), cell);
  EXPECT_EQ(mpq_cmp_ui(*cell, 1, 1), 0);
  drop(dest);
  coef zero = coef_zero(), b = qc(3, 2);
  r.fmaccnotr[BH_RATMP][BH_ZERO](nullptr, &zero, a, 0, b, 0, 0);
  EXPECT_EQ(zero.flag, BH_INTMP);
  EXPECT_EQ(text(zero), "1");
  drop(zero);
  drop(one);
}

TEST(RatmpCoef, IntegerPartIsFloorAndNearestRoundsHalvesAway) {
  tables();
  t_test_cctx cc;
  struct Case {
    long long n, d;
    const char *pent, *nint;
  } cases[] = {{-7, 2, "-4", "-4"}, {7, 2, "3", "4"}, {-5, 2, "-3", "-3"}, {5, 3, "1", "2"}, {-1, 3, "-1", "0"}};
  for (const Case& c : cases) {
    coef q = qc(c.n, c.d);
    coef p = g_zlk_coef_vtable[BH_RATMP].pent(nullptr, &q, 1);
    coef n = g_zlk_coef_vtable[BH_RATMP].nint(nullptr, &q, 1);
    EXPECT_EQ(text(p), c.pent) << c.n << "/" << c.d;
    EXPECT_EQ(text(n), c.nint) << c.n << "/" << c.d;
    drop(p), drop(n), drop(q);
  }
}

TEST(RatmpCoef, TextStatisticsAndMachineRationalMode) {
  tables();
  coef q = qc(-3, 4);
  char* buf = nullptr;
  size_t len = 0;
  FILE* f = open_memstream(&buf, &len);
  ratmp_MLConcept_write(f, &q);
  fclose(f);
  EXPECT_EQ(std::string(buf, len), "<cn type='rational'> -3 <sep/>  4 </cn>");
  free(buf);
  char* s = ratmp_coef2strfmt("%8d", &q);
  EXPECT_STREQ(s, "    -3/4");
  free(s);
  coef third = qc(1, 3);
  t_statcount n1 = 0, n2 = 0, n3 = 0, bytes = 0;
  g_zlk_coef_vtable[BH_RATMP].foreach_cmtabanstat(&third, &n1, &n2, &n3, &bytes);
  EXPECT_EQ(n1, 1);
  EXPECT_EQ(bytes, 48);
  coef m = g_zlk_coef_vtable[BH_RATMP].convertmodenumcopy[NUMRAT](q);
  ASSERT_EQ(m.flag, BH_RAT);
  EXPECT_EQ(ratv(m).num, -3);
  EXPECT_EQ(ratv(m).den, 4);
  drop(q), drop(third);
}

// The raw records of n and d as GMP writes them.
std::string raw_fraction(const char* n, const char* d) {
  mpz_t a, b;
  mpz_init_set_str(a, n, 10);
  mpz_init_set_str(b, d, 10);
  char* buf = nullptr;
  size_t len = 0;
  FILE* f = open_memstream(&buf, &len);
  mpz_out_raw(f, a);
  mpz_out_raw(f, b);
  fclose(f);
  std::string r(buf, len);
  free(buf);
  mpz_clears(a, b, nullptr);
  return r;
}

// Through a stream and through the buffered reader of a series file, whose
// fraction is read into its cell: the value GMP's canonical form gives, the
// kind it normalises to, nothing left held (the checked build's leak check).
TEST(RatmpCoef, BinaryLoadRefusesZeroDenominatorAndNormalises) {
  tables();
  const std::string big = "1180591620717411303424";     // 2^70
  const std::string odd = "3541774862152233910271";     // 3·2^70 - 1
  struct Case {
    std::string num, den;  // the bytes of both, when bytes is empty
    int ok, kind;
    std::string bytes;
  } cases[] = {{"", "", 0, BH_ZERO, std::string("\0\0\0\1\1\0\0\0\0", 9)},    // 1/0
               {"", "", 0, BH_ZERO, std::string("\0\0\0\1\6\0\0\0\x7f", 9)},  // truncated
               {"6", "4", 1, BH_RATMP, ""},
               {"6", "3", 1, BH_INTMP, ""},
               {"0", "5", 0, BH_ZERO, ""},
               {"-7", "-21", 1, BH_RATMP, ""},
               {"5", "-1", 1, BH_INTMP, ""},
               // parts past the cell's own limbs: the fraction, then the integer
               // its numerator's limbs are handed to
               {odd, big, 1, BH_RATMP, ""},
               {"1", odd, 1, BH_RATMP, ""},
               {"-" + big, "4", 1, BH_INTMP, ""},
               {"3" + big, "6" + big, 1, BH_RATMP, ""}};
  for (const Case& c : cases)
    for (bool block : {false, true}) {
      const std::string bytes = c.bytes.empty() ? raw_fraction(c.num.c_str(), c.den.c_str()) : c.bytes;
      FILE* f = fmemopen((void*)bytes.data(), bytes.size(), "r");
      std::optional<t_zlk_filebuf> b;
      if (block) b.emplace(f, (long long)bytes.size());
      coef x = coef_zero();
      x.flag = BH_RATMP;
      const t_coef_vtable& r = g_zlk_coef_vtable[BH_RATMP];
      const std::string what = c.num + "/" + c.den + (block ? " block" : " stream");
      EXPECT_EQ(block ? r.loadbuf(&x, *b) : r.load(&x, f), c.ok) << what;
      b.reset();
      fclose(f);
      EXPECT_EQ(x.flag, c.kind) << what;
      if (x.flag == BH_RATMP || x.flag == BH_INTMP) {
        mpq_t got, want;
        mpq_inits(got, want, nullptr);
        if (x.flag == BH_RATMP)
          mpq_set(got, ratmpof(x));
        else
          mpq_set_z(got, intmpof(x));
        mpz_set_str(mpq_numref(want), c.num.c_str(), 10);
        mpz_set_str(mpq_denref(want), c.den.c_str(), 10);
        mpq_canonicalize(want);
        EXPECT_TRUE(mpq_equal(got, want)) << what;
        mpq_clears(got, want, nullptr);
      }
      drop(x);
    }
}

// Fractions as GMP writes them (mpz_out_raw), in the runs a series file holds:
// a few denominators of a word coming back, or each one the last one times or
// over a small prime or both, now and then one with a large prime or a jump or
// one more than a small ratio of the last, a numerator now and then sharing a
// prime with its denominator or with one before it, signs on either side,
// zeros and ones. The reader must give each in lowest terms with a positive
// denominator, the same numbers mpq_canonicalize gives.
struct t_fracrecords {
  std::vector<std::pair<std::string, std::string>> written;  // as decimal texts
  std::string bytes;
  std::vector<size_t> dens;  // where each denominator's record starts
};
t_fracrecords fraction_records(std::mt19937& g, int count) {
  static const unsigned pool[] = {2, 3, 5, 7, 11, 13, 47, 17, 257, 641};
  t_fracrecords r;
  mpz_t num, den, run, big, t;
  mpz_inits(num, den, run, big, t, nullptr);
  mpz_set_ui(run, 1);
  gmp_randstate_t st;
  gmp_randinit_default(st);
  gmp_randseed_ui(st, g());
  char* buf = nullptr;
  size_t len = 0;
  FILE* f = open_memstream(&buf, &len);
  auto pick = [&] { return pool[g() % (sizeof pool / sizeof *pool)]; };
  // denominators of a word that come back through the file, of every prime
  // of 2^64 - 1 and others, now and then one with a prime past the small ones
  static const unsigned wordpool[] = {2, 3, 5, 7, 13, 17, 257, 641, 65537, 6700417};
  mpz_t words[4];
  for (mpz_t& w : words) {
    mpz_init_set_ui(w, g() % 4 == 0 ? 1000003 : 1);
    for (const size_t bits = 20 + g() % 20; mpz_sizeinbase(w, 2) < bits;)
      mpz_mul_ui(w, w, wordpool[g() % (sizeof wordpool / sizeof *wordpool)]);
  }
  for (int k = 0; k < count; ++k) {
    // the run's denominator: times or over a small prime, or a jump
    const unsigned step = g() % 18;
    if (step < 7) {
      mpz_mul_ui(run, run, pick());
    } else if (step >= 16) {
      const unsigned p = pick(), q = pick();
      if (mpz_divisible_ui_p(run, q)) {
        mpz_divexact_ui(run, run, q);
        mpz_mul_ui(run, run, p);
      }
    } else if (step < 12) {
      const unsigned p = pick();
      if (mpz_divisible_ui_p(run, p)) mpz_divexact_ui(run, run, p);
    } else if (step < 14) {
      mpz_set_ui(run, 1);
      for (int j = 1 + g() % 3; j > 0; --j) {
        mpz_ui_pow_ui(t, pick(), g() % 400);
        mpz_mul(run, run, t);
      }
    } else if (step == 14) {
      mpz_set_ui(run, 1);
    }
    mpz_set(den, g() % 4 == 0 ? words[g() % 4] : run);
    // now and then a prime no small one divides, in the denominator alone or in both
    const bool large = g() % 8 == 0;
    if (large) {
      mpz_urandomb(big, st, 40 + g() % 80);
      mpz_nextprime(big, big);
      mpz_mul(den, den, big);
    }
    mpz_urandomb(num, st, 1 + g() % 400);
    // now and then a numerator of many limbs, whose small primes are read
    // from a long run of sums
    if (g() % 10 == 0) mpz_urandomb(num, st, 400 + g() % 4000);
    if (mpz_sgn(num) == 0 || g() % 20 == 0) mpz_set_ui(num, g() % 3);
    switch (g() % 6) {
      case 0: {  // a prime of the denominator: not in lowest terms
        unsigned p = pick();
        for (size_t j = 0, at = g(); j < sizeof wordpool / sizeof *wordpool; ++j)
          if (mpz_divisible_ui_p(den, wordpool[(at + j) % (sizeof wordpool / sizeof *wordpool)])) {
            p = wordpool[(at + j) % (sizeof wordpool / sizeof *wordpool)];
            break;
          }
        mpz_mul_ui(num, num, p);
        break;
      }
      case 1:  // a small prime, in the denominator or not
        mpz_mul_ui(num, num, pick());
        break;
      case 2:
        if (large) mpz_mul(num, num, big);
        break;
      default:
        break;
    }
    if (g() % 4 == 0) mpz_neg(num, num);
    if (g() % 10 == 0) {
      mpz_neg(num, num);
      mpz_neg(den, den);
    }
    auto text = [](const mpz_t x) {
      std::string d(mpz_sizeinbase(x, 10) + 2, '\0');
      mpz_get_str(d.data(), 10, x);
      return std::string(d.c_str());
    };
    // now and then the run's denominator, then one that is one more than a
    // small ratio of it, or a power of two more below its leading 64 bits (a
    // difference in any 32-bit half of a limb; the doubles of the two cannot
    // tell it from the ratio), over a numerator that holds it whole
    static const unsigned long ratios[][2] = {{3, 1}, {1, 3}, {2, 3}, {5, 2}, {1, 7}};
    const unsigned long* ratio = ratios[g() % 5];
    if (g() % 6 == 0 && mpz_sizeinbase(run, 2) > 80 && mpz_divisible_ui_p(run, ratio[1])) {
      r.written.push_back({"1", text(run)});
      mpz_set_ui(num, 1);
      mpz_out_raw(f, num);
      r.dens.push_back((size_t)ftell(f));
      mpz_out_raw(f, run);
      mpz_mul_ui(den, run, ratio[0]);
      mpz_divexact_ui(den, den, ratio[1]);
      mpz_set_ui(t, 1);
      if (g() % 2) mpz_mul_2exp(t, t, g() % (mpz_sizeinbase(den, 2) - 64));
      mpz_add(den, den, t);
      mpz_mul_ui(num, den, 1 + 2 * (g() % 50));
    }
    r.written.push_back({text(num), text(den)});
    mpz_out_raw(f, num);
    r.dens.push_back((size_t)ftell(f));
    mpz_out_raw(f, den);
  }
  fclose(f);
  r.bytes.assign(buf, len);
  free(buf);
  gmp_randclear(st);
  for (mpz_t& w : words) mpz_clear(w);
  mpz_clears(num, den, run, big, t, nullptr);
  return r;
}

// Read from a stream, from the buffered reader, and from the buffered reader
// behind a pad that puts its block's end inside a denominator's head and
// leading bytes (what the reader looks at before the limbs are written).
void fractions_read_lowest(unsigned seed) {
  tables();
  std::mt19937 g(seed);
  for (int file = 0; file < 6; ++file) {
    const t_fracrecords r = fraction_records(g, 400);
    const size_t den = r.dens[g() % r.dens.size()];
    for (int way = 0; way < 3; ++way) {
      const bool block = way > 0;
      const size_t pad = way == 2 ? t_zlk_filebuf::kBlock - den - 1 - g() % 12 : 0;
      FILE* f = tmpfile();
      const std::string padding(pad, '\0');
      ASSERT_EQ(fwrite(padding.data(), 1, pad, f), pad);
      ASSERT_EQ(fwrite(r.bytes.data(), 1, r.bytes.size(), f), r.bytes.size());
      rewind(f);
      std::optional<t_zlk_filebuf> b;
      if (block) {
        b.emplace(f, (long long)(pad + r.bytes.size()));
        // taken, not read past the block: the block is the file's first
        if (pad) ASSERT_NE(b->take(pad), nullptr);
      }
      mpq_t got, want;
      mpq_inits(got, want, nullptr);
      for (size_t k = 0; k < r.written.size(); ++k) {
        ASSERT_TRUE(block ? load(got, *b) : load(got, f)) << "seed " << seed << " record " << k;
        mpz_set_str(mpq_numref(want), r.written[k].first.c_str(), 10);
        mpz_set_str(mpq_denref(want), r.written[k].second.c_str(), 10);
        mpq_canonicalize(want);
        EXPECT_TRUE(mpz_cmp(mpq_numref(got), mpq_numref(want)) == 0 && mpz_cmp(mpq_denref(got), mpq_denref(want)) == 0)
            << "seed " << seed << " file " << file << " record " << k << (way == 2 ? " block's end" : block ? " block" : " stream") << ": "
            << r.written[k].first << " / " << r.written[k].second;
      }
      mpq_clears(got, want, nullptr);
      b.reset();
      fclose(f);
    }
  }
}
TEST(RatmpCoef, BinaryLoadGivesLowestTermsFixedSeed) { fractions_read_lowest(1691); }
TEST(RatmpCoef, BinaryLoadGivesLowestTermsFreshSeed) {
  const unsigned seed = std::random_device{}();
  fprintf(stderr, "seed %u\n", seed);
  fractions_read_lowest(seed);
}

TEST(RatmpCoef, FormattedRecordRoundTripsAndRefusesZeroDenominator) {
  tables();
  const t_coef_vtable& r = g_zlk_coef_vtable[BH_RATMP];
  coef q = qc(-123456789012345678LL, 7);
  int exps[2] = {1, 2};
  char* buf = nullptr;
  size_t len = 0;
  FILE* f = open_memstream(&buf, &len);
  EXPECT_EQ(r.saveF(&q, f, 2, 2, exps), 1);
  fclose(f);
  std::string line(buf, len);
  free(buf);
  EXPECT_EQ(line.substr(0, 2), "18");
  struct Case {
    std::string text;
    int ok, kind;
  } cases[] = {{line.substr(2), 1, BH_RATMP},
               {"   1   2       6        4\n", 1, BH_RATMP},
               {"   1   2       6        3\n", 1, BH_INTMP},
               {"   1   2       1        0\n", 0, BH_ZERO},
               {"   1   2       x\n", 0, BH_ZERO}};
  for (const Case& c : cases) {
    FILE* in = fmemopen((void*)c.text.data(), c.text.size(), "r");
    int got[2] = {0, 0}, ok = -1;
    coef x = r.loadF(in, 2, got, &ok);
    fclose(in);
    EXPECT_EQ(ok, c.ok) << c.text;
    EXPECT_EQ(x.flag, c.kind) << c.text;
    if (&c == &cases[0]) { EXPECT_EQ(text(x), "-123456789012345678/7"); }
    drop(x);
  }
  drop(q);
}
