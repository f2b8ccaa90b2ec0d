// The flattened exact product of GMP-integer series against the list kernels:
// the word count never below the result's size, and the same coefficients,
// bit for bit, sequential and parallel, into empty and filled destinations.
#include "series/flat/polymul_flatexact.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <optional>
#include <random>
#include "series/poly_testing.h"
#include "series/polp_testing.h"
#include "series/arith/polparith.h"
#include "numbers/mp/mp.h"
#include "coef/coefarithm.h"
#include "coef/coefvalue.h"
#include "series/flat/polymul_flatcore.h"
#include "series/flat/fracreduce.h"
#include "series/powers/polypow_exact.h"
#include "series/powers/power_size.h"
#include "series/trunc/troncature.h"
#include "series/trunc/troncwork.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"

namespace {

// Exponents in the order of the fixture's variables -> exact value in decimal.
typedef std::map<std::vector<int>, std::string> t_zterms;

class FlatExact : public PolyTest {
 protected:
  FlatExact() { poly_test_allkinds(); }
  // A random number of exactly `bits` bits, in decimal.
  static std::string magnitude(std::mt19937_64& g, int bits) {
    if (bits <= 64) {
      const uint64_t mag = bits == 64 ? g() : g() & ((uint64_t(1) << bits) - 1);
      return std::to_string(mag | (uint64_t(1) << (bits - 1)));
    }
    mpz_t v;
    mpz_init(v);
    for (int i = 0; i < bits; i += 64) {
      mpz_mul_2exp(v, v, 64);
      mpz_add_ui(v, v, g());
    }
    mpz_tdiv_r_2exp(v, v, bits);
    mpz_setbit(v, bits - 1);
    std::string s(mpz_sizeinbase(v, 10) + 2, '\0');
    mpz_get_str(s.data(), 10, v);
    s.resize(strlen(s.c_str()));
    mpz_clear(v);
    return s;
  }
  // n random terms in nv variables, degrees in [0, dmax], values of up to
  // `bits` bits with the signs `sign` asks for (+1, -1, or 0 for both).
  t_zterms random(std::mt19937_64& g, int n, int nv, int dmax, int bits, int sign) {
    t_zterms m;
    std::uniform_int_distribution<int> d(0, dmax);
    while ((int)m.size() < n) {
      std::vector<int> e(nvar(), 0);
      for (int i = 0; i < nv; ++i) e[i] = d(g);
      const bool neg = sign < 0 || (sign == 0 && (g() & 1));
      const std::string s = magnitude(g, bits);
      m[e] = neg ? "-" + s : s;
    }
    return m;
  }
  // c_0 + sum b_v x_v^d_v over nv variables drawn among the fixture's, d_v in
  // [1, dmax], numbers of up to `bits` bits (c_0 of exactly that many) with
  // random signs, over denominators drawn from den ("3 5 7"; "" none), c_0
  // then 1/d: one at least.
  t_zterms onetermpervariable(std::mt19937_64& g, int nv, int dmax, int bits, const char* den) {
    std::uniform_int_distribution<int> deg(1, dmax);
    std::vector<std::string> dens;
    for (const char* p = den; *p;) {
      char* end;
      dens.push_back(std::to_string(strtoull(p, &end, 10)));
      p = *end ? end + 1 : end;
    }
    auto value = [&](bool constant) {
      const bool one = constant && !dens.empty();
      std::string v = (g() & 1 ? "-" : "") + (one ? "1" : magnitude(g, constant ? bits : 1 + (int)(g() % bits)));
      if (!dens.empty() && (constant || g() % 3)) v += "/" + dens[g() % dens.size()];
      return v;
    };
    t_zterms m;
    m[std::vector<int>(nvar(), 0)] = value(true);
    std::vector<int> vs(nvar());
    std::iota(vs.begin(), vs.end(), 0);
    std::shuffle(vs.begin(), vs.end(), g);
    for (int i = 0; i < nv; ++i) {
      std::vector<int> e(nvar(), 0);
      e[vs[i]] = deg(g);
      m[e] = value(false);
    }
    return m;
  }
  // "n" or "n/d" as a normalised GMP integer or fraction.
  static coef number(const std::string& v) {
    if (v.find('/') == std::string::npos) return intmp_strentierlong2coef(v.c_str());
    mpq_t q;
    mpq_init(q);
    EXPECT_EQ(mpq_set_str(q, v.c_str(), 10), 0) << v;
    mpq_canonicalize(q);
    coef c = move2coef(q);
    mpq_clear(q);
    return c;
  }
  coef make(const t_zterms& m) {
    coef c = coef_zero();
    for (auto& [e, v] : m) {
      coef* slot = &c;
      bool any = false;
      for (int i = 0; i < (int)e.size(); ++i) {
        if (e[i] == 0) continue;
        slot = polynome_insert(&ctx, *slot, vars[i].get(), e[i]);
        any = true;
      }
      if (!any) slot = polynome_insert_cst(*slot);
      coef s = number(v);
      *slot = zlk_iszero(*slot) ? s : g_zlk_coef_vtable[slot->flag].add[s.flag](&ctx, slot, 0, &s, 0, 0);
    }
    return polynome_supzero(c, 1);
  }
  void walk(const coef& c, std::vector<int>& e, t_zterms& out, unsigned& bits) {
    if (c.flag == BH_POLY) {
      const polynome& p = coef2poly(c);
      const int i = p.getvar()->getcctxindex();
      for (const terme* tt = p.getrootterm(); tt; tt = tt->next) {
        e[i] += tt->deg;
        walk(tt->c, e, out, bits);
        e[i] -= tt->deg;
      }
      return;
    }
    if (zlk_iszero(c)) return;
    if (c.flag != BH_INTMP && c.flag != BH_RATMP) {
      out[e] = "kind " + std::to_string((int)c.flag);
      return;
    }
    char* s = g_zlk_coef_vtable[(unsigned char)c.flag].coef2str(&c);
    out[e] = s;
    free(s);
    if (c.flag == BH_INTMP) bits = std::max(bits, (unsigned)mpz_sizeinbase(intmpof(c), 2));
  }
  t_zterms zterms(const coef& c, unsigned* bits = nullptr) {
    std::vector<int> e(nvar(), 0);
    t_zterms out;
    unsigned b = 0;
    walk(c, e, out, b);
    if (bits) *bits = b;
    return out;
  }
  // dest += a*b through the product cell, on the flat path or the list kernels.
  t_zterms fmacc(const coef& a, const coef& b, const t_zterms& dest, bool flat, int workers, long* flatpaths) {
    g_zlk_polymul_flat = flat;
    t_test_workers w(workers);
    std::optional<t_par_always> always;  // the jobs, however small the product
    if (workers > 1) always.emplace();
    g_zlk_polymul_paths.reset();
    coef d = make(dest), ca = a, cb = b;
    fmaccnotr_polypoly(&ctx, &d, ca, 1, cb, 1, workers > 1);
    g_zlk_polymul_flat = true;
    *flatpaths = g_zlk_polymul_paths.flat;
    EXPECT_EQ(normal(d), "");
    t_zterms r = zterms(d);
    annulcoef(&d);
    return r;
  }
};

}  // namespace

// The thresholds of the word count.
TEST_F(FlatExact, WordCountThresholds) {
  struct {
    unsigned a, b;
    uint64_t pairs;
    int words;
  } cases[] = {{31, 31, 1, 1},  {32, 31, 1, 1},  {32, 32, 1, 2},          {20, 20, 1u << 20, 1},
               {31, 31, 2, 1},   {31, 31, 3, 2},  {63, 63, 2, 2},           {63, 63, 3, 3},
               {63, 63, uint64_t(1) << 63, 3},   {64, 1, 1, 0},            {1, 64, 1, 0},
               {63, 63, 0, 0}};
  for (auto& c : cases) EXPECT_EQ(zlk_flatexact_words(c.a, c.b, c.pairs), c.words) << c.a << " " << c.b << " " << c.pairs;
  // numbers of up to four words each: the words of the sums, the same bound
  struct {
    unsigned a, b;
    uint64_t pairs;
    int words;
  } wide[] = {{64, 1, 1, 2},       {63, 63, 1, 2},   {64, 64, 1, 3},       {128, 128, 2, 5},
              {127, 127, 2, 4},    {256, 1, 1, 5},   {256, 256, 1u << 14, 9}, {256, 256, uint64_t(1) << 63, 9},
              {257, 1, 1, 0},      {1, 257, 1, 0},   {100, 100, 0, 0}};
  for (auto& c : wide) EXPECT_EQ(zlk_flatexact_limbs(c.a, c.b, c.pairs), c.words) << c.a << " " << c.b << " " << c.pairs;
  // a word and a double: numbers of 53 bits at most, 2 lg(pairs) + bits <= 112
  struct {
    unsigned a, b;
    uint64_t pairs;
    bool fits;
  } floats[] = {{48, 48, 256, true}, {48, 48, 257, false}, {53, 53, 1, true},   {54, 10, 1, false},
                {10, 54, 1, false},  {34, 34, 10626, true}, {50, 50, 1u << 6, true}, {50, 50, 1u << 7, false},
                {20, 20, 0, false}};
  for (auto& c : floats)
    EXPECT_EQ(zlk_flatexact_float(c.a, c.b, c.pairs), c.fits) << c.a << " " << c.b << " " << c.pairs;
}

// The words chosen always hold the true product: all-negative, mixed-sign and
// single-term operands of maximal size, numbers within a word and of several,
// computed exactly by the list kernels.
TEST_F(FlatExact, WordCountNeverBelowTheResultSize) {
  std::mt19937_64 g(8);
  for (int i = 0; i < 60; ++i) {
    const bool lone = i % 5 == 0;  // a single term of maximal size
    const int top = i % 3 == 1 ? 64 * kFlatExactMaxLimbs : 63;
    const int bits = lone ? top : 1 + (int)(g() % top), bits2 = 1 + (int)(g() % top);
    const int sign = (int)(g() % 3) - 1;
    const int na = lone ? 1 : 1 + (int)(g() % 200), nb = 1 + (int)(g() % 200);
    t_zterms ma = random(g, na, 3, 6, bits, sign);
    t_zterms mb = random(g, nb, 3, 6, bits2, sign);
    coef a = make(ma), b = make(mb);
    g_zlk_polymul_flat = false;
    coef ca = a, cb = b;
    coef r = Jmulpoly_poly(&ctx, &ca, 1, &cb, 1, 0);
    g_zlk_polymul_flat = true;
    unsigned rbits = 0;
    zterms(r, &rbits);
    const uint64_t pairs = std::min(ma.size(), mb.size());
    const int w = top == 63 ? zlk_flatexact_words((unsigned)bits, (unsigned)bits2, pairs)
                            : zlk_flatexact_limbs((unsigned)bits, (unsigned)bits2, pairs);
    ASSERT_GT(w, 0);
    EXPECT_LE(rbits + 1, 64u * (unsigned)w) << bits << " " << bits2 << " " << na << " " << nb;
    annulcoef(&r), annulcoef(&a), annulcoef(&b);
  }
}

// Flat exact products equal the list kernels' on random operands with 1, 2 and
// 3 words (dense runs summed in 128 bits a few products at a time), and with
// numbers of several words (one to four each, the wider on
// either side, sums of one word less to one word more than the two), chunked
// through small boxes, sequential and parallel, into empty and filled
// destinations; numbers beyond four words leave the product to the lists.
TEST_F(FlatExact, AgreesWithListKernels) {
  std::mt19937_64 g(21);
  struct {
    int na, nb, nv, dmax, bits, sign;
    uint64_t box;
    bool dest;
    int words;  // 0: not the flat path
    bool wordfloat, runs;  // the two-word sums as a word and a double; dense runs summed in registers
    bool wide = false;     // numbers in several words
    int bits2 = 0;         // of b's numbers when not the rule below
  } cases[] = {
      // dense operands (300 of 343 exponents) run long, sparse ones do not;
      // sums of one word, of two and of several words take runs in registers
      // only when they are longer still (two variables to degree 20 or 30),
      // sums of three words from the short runs on
      {300, 200, 3, 6, 20, 0, 1 << 18, false, 1, false, false},
      {300, 200, 3, 6, 20, 0, 64, true, 1, false, false},
      {950, 940, 2, 30, 20, 0, 1 << 18, false, 1, false, true},
      {950, 940, 2, 30, 20, 0, 64, true, 1, false, true},
      // output chunks spread far wider than the pairs of blocks that reach them
      {150, 150, 5, 20, 20, 0, 64, false, 1, false, false},
      {200, 200, 4, 4, 50, 0, 1 << 18, false, 2, false, false},
      {200, 200, 4, 4, 50, -1, 100, true, 2, false, false},
      {300, 280, 3, 6, 50, 0, 1 << 18, false, 2, false, false},
      {300, 280, 3, 6, 50, 1, 64, true, 2, false, false},
      {990, 980, 3, 9, 50, 1, 1 << 18, true, 2, false, true},
      {990, 980, 3, 9, 50, -1, 100, false, 2, false, true},
      {300, 200, 3, 6, 30, 0, 1 << 18, false, 2, true, false},
      {200, 300, 4, 4, 30, -1, 100, true, 2, true, false},
      // the largest sums the double may estimate: 2 lg(256) + 48 + 48 = 112
      {256, 300, 3, 6, 48, 1, 1 << 18, false, 2, true, false},
      {300, 256, 3, 6, 48, -1, 64, true, 2, true, false},
      {150, 250, 5, 3, 62, 0, 1 << 18, true, 3, false, false},
      {150, 250, 5, 3, 62, 1, 300, false, 3, false, false},
      {300, 250, 3, 6, 62, 0, 1 << 18, false, 3, false, true},
      {300, 250, 3, 6, 62, -1, 64, true, 3, false, true},
      // runs of three-word sums summed in 128 bits a product at a time (63
      // bits), four at a time (62) and whole (60), the largest of one sign
      {300, 250, 3, 6, 63, 1, 1 << 18, false, 3, false, true},
      {300, 250, 3, 6, 62, 1, 1 << 18, true, 3, false, true},
      {300, 250, 3, 6, 60, 1, 64, false, 3, false, true},
      // numbers of several words
      {150, 150, 3, 5, 64, 0, 1 << 18, false, 2, false, false, true},
      {200, 200, 4, 4, 100, 0, 1 << 18, false, 4, false, false, true, 100},
      {200, 150, 4, 4, 128, -1, 100, true, 5, false, false, true, 128},
      {300, 280, 3, 6, 70, 0, 1 << 18, false, 3, false, false, true, 70},
      {420, 400, 2, 20, 70, 0, 1 << 18, false, 3, false, true, true, 70},
      {150, 250, 5, 3, 200, 0, 1 << 18, true, 4, false, false, true, 40},
      {150, 250, 5, 3, 40, 1, 300, false, 4, false, false, true, 200},
      {120, 120, 3, 5, 256, 1, 1 << 18, false, 9, false, false, true, 256},
      {300, 250, 3, 6, 190, 0, 1 << 18, true, 7, false, false, true, 190},
      {420, 400, 2, 20, 190, 0, 1 << 18, true, 7, false, true, true, 190},
      {300, 250, 3, 6, 130, -1, 1 << 18, true, 4, false, false, true, 64},
      {420, 400, 2, 20, 130, -1, 1 << 18, true, 4, false, true, true, 64},
      {150, 150, 3, 5, 257, 0, 1 << 18, false, 0, false, false, false, 20},
  };
  for (auto& k : cases) {
    t_zterms ma = random(g, k.na, k.nv, k.dmax, k.bits, k.sign);
    t_zterms mb = random(g, k.nb, k.nv, k.dmax, k.bits2 ? k.bits2 : k.bits == 64 ? 10 : k.bits, k.sign);
    t_zterms dest;
    if (k.dest) dest = random(g, 40, k.nv, k.dmax * 2, k.bits, 0);
    coef a = make(ma), b = make(mb);
    long flat = 0;
    const t_zterms want = fmacc(a, b, dest, false, 1, &flat);
    EXPECT_EQ(flat, 0);
    g_zlk_polymul_flatbox = k.box;
    for (int workers : {1, VELTA_getmaxavailablecpu()}) {
      g_zlk_polymul_flatexact_words = -1;
      const t_zterms got = fmacc(a, b, dest, true, workers, &flat);
      EXPECT_EQ(flat, k.words ? 1 : 0) << k.na << " " << k.bits;
      if (k.words) {
        EXPECT_EQ(g_zlk_polymul_flatexact_words, k.words) << k.na << " " << k.bits;
        EXPECT_EQ(g_zlk_polymul_flatexact_float, k.wordfloat) << k.na << " " << k.bits;
        EXPECT_EQ(g_zlk_polymul_flatexact_runs, k.runs) << k.na << " " << k.bits;
        EXPECT_EQ(g_zlk_polymul_flatexact_wide, k.wide) << k.na << " " << k.bits;
      }
      EXPECT_EQ(got, want) << k.na << " " << k.bits << " workers " << workers;
    }
    g_zlk_polymul_flatbox = uint64_t(1) << 18;
    annulcoef(&a), annulcoef(&b);
  }
}

// The numbers of a product's terms of two words, made in cells whose two
// limbs are their own, live on as any number: copied, grown past their
// limbs in place (which keeps the cell's limbs), brought back, cut to a word
// and shrunk to one limb, and freed, on one thread and on the workers.
TEST_F(FlatExact, TermsOfTwoWordsLiveOnAsAnyNumber) {
  std::mt19937_64 g(5);
  coef a = make(random(g, 200, 3, 6, 50, 0)), b = make(random(g, 200, 3, 6, 50, 0));
  long flat = 0;
  const t_zterms want = fmacc(a, b, {}, false, 1, &flat);
  // the same values times 2^70, and their low 60 bits
  t_zterms grown, low;
  for (const auto& [e, d] : want) {
    mpz_t x;
    mpz_init_set_str(x, d.c_str(), 10);
    mpz_mul_2exp(x, x, 70);
    std::string t(mpz_sizeinbase(x, 10) + 2, '\0');
    mpz_get_str(t.data(), 10, x);
    t.resize(strlen(t.c_str()));
    grown[e] = t;
    mpz_tdiv_q_2exp(x, x, 70);
    mpz_tdiv_r_2exp(x, x, 60);
    low[e] = std::to_string(mpz_get_si(x));
    mpz_clear(x);
  }
  // each number of a series
  auto numbers = [](coef& c, auto&& f) {
    auto walk = [&](auto&& self, coef& x) -> void {
      if (x.flag != BH_POLY) {
        if (x.flag == BH_INTMP) f(intmpof(x));
        return;
      }
      for (terme* t = coef2poly(x).getrootterm(); t; t = t->next) self(self, t->c);
    };
    walk(walk, c);
  };
  for (int workers : {1, VELTA_getmaxavailablecpu()}) {
    t_test_workers w(workers);
    std::optional<t_par_always> always;
    if (workers > 1) always.emplace();
    coef r = coef_zero(), ca = a, cb = b;
    fmaccnotr_polypoly(&ctx, &r, ca, 1, cb, 1, workers > 1);
    // each of two words in its own cell's limbs, no block of limbs beside it
    int two = 0, apart = 0;
    numbers(r, [&](__mpz_struct* z) {
      if (mpz_size(z) != 2) return;
      ++two;
      apart += !zlk_mpzcell_inown(z) || !zlk_mpz_ownlimb(z);
    });
    EXPECT_GT(two, 100) << workers;
    EXPECT_EQ(apart, 0) << workers;
    coef k = copycoef(r);
    EXPECT_EQ(zterms(k), want) << workers;
    annulcoef(&k);
    numbers(r, [](__mpz_struct* z) { mpz_mul_2exp(z, z, 70); });
    EXPECT_EQ(zterms(r), grown) << workers;
    numbers(r, [](__mpz_struct* z) { mpz_tdiv_q_2exp(z, z, 70); });
    EXPECT_EQ(zterms(r), want) << workers;
    annulcoef(&r);
    fmaccnotr_polypoly(&ctx, &r, ca, 1, cb, 1, workers > 1);
    numbers(r, [](__mpz_struct* z) {
      mpz_tdiv_r_2exp(z, z, 60);
      mpz_realloc2(z, 64);
    });
    EXPECT_EQ(zterms(r), low) << workers;
    annulcoef(&r);
  }
  annulcoef(&a), annulcoef(&b);
}

// A product made on the workers and freed by them, again and again, each
// result freed before the next is made (as a script repeats h = f*g): the
// nodes and numbers the workers freed are taken again by whichever worker
// builds the next result, and every result has the terms of one thread.
// Sums of one word, of a word and a double, and of several words.
TEST_F(FlatExact, RepeatedProductsFreedByTheWorkersGiveTheTermsOfOneThread) {
  std::mt19937_64 g(77);
  const struct {
    int na, nb, nv, dmax, bits;
    uint64_t box;  // 25: a block a term, whose pairs the workers plan
  } cases[] = {{400, 300, 4, 6, 20, uint64_t(1) << 18},
               {300, 300, 3, 8, 45, uint64_t(1) << 18},
               {200, 150, 4, 4, 100, uint64_t(1) << 18},
               {440, 420, 4, 12, 20, 25}};
  for (const auto& k : cases) {
    coef a = make(random(g, k.na, k.nv, k.dmax, k.bits, 0)), b = make(random(g, k.nb, k.nv, k.dmax, k.bits, 0));
    g_zlk_polymul_flatbox = k.box;
    long flat = 0;
    const t_zterms want = fmacc(a, b, {}, true, 1, &flat);
    EXPECT_EQ(flat, 1) << k.bits;
    g_zlk_polyfree_parnodes = 64;
    for (int round = 0; round < 6; ++round)
      EXPECT_EQ(fmacc(a, b, {}, true, VELTA_getmaxavailablecpu(), &flat), want) << k.bits << " round " << round;
    g_zlk_polyfree_parnodes = ZLK_POLYFREE_PARNODES;
    g_zlk_polymul_flatbox = uint64_t(1) << 18;
    annulcoef(&a), annulcoef(&b);
  }
}

// A plan of block pairs larger than the flattened kernel may have leaves the
// product to the list kernels, which give the same terms; one just within it
// still takes the flattened kernel. Doubles and exact numbers, both cut-offs.
TEST_F(FlatExact, PlanTooLargeTakesTheListKernels) {
  std::mt19937_64 g(33);
  t_zterms ma = random(g, 300, 3, 6, 20, 0), mb = random(g, 250, 3, 6, 20, 0);
  coef a = make(ma), b = make(mb);
  long flat = 0;
  const t_zterms want = fmacc(a, b, {}, false, 1, &flat);
  // the pairs of blocks of one small box each: many pairs
  g_zlk_polymul_flatbox = 64;
  for (int workers : {1, VELTA_getmaxavailablecpu()}) {
    struct {
      uint64_t plan;
      long flat;
    } cases[] = {{UINT64_MAX, 1}, {1, 0}, {1000, 0}};
    for (auto& k : cases) {
      g_zlk_polymul_flatplan = k.plan;
      const t_zterms got = fmacc(a, b, {}, true, workers, &flat);
      g_zlk_polymul_flatplan = UINT64_MAX;
      EXPECT_EQ(flat, k.flat) << k.plan << " workers " << workers;
      EXPECT_EQ(got, want) << k.plan << " workers " << workers;
    }
  }
  g_zlk_polymul_flatbox = uint64_t(1) << 18;
  // doubles take the same cut-off
  t_terms dma, dmb;
  for (auto& [e, v] : ma) dma[e] = std::stod(v);
  for (auto& [e, v] : mb) dmb[e] = std::stod(v);
  coef da = PolyTest::make(dma), db = PolyTest::make(dmb);
  g_zlk_polymul_flat = false;
  coef ca = da, cb = db;
  coef r0 = Jmulpoly_poly(&ctx, &ca, 1, &cb, 1, 0);
  g_zlk_polymul_flat = true;
  for (const uint64_t plan : {UINT64_MAX, uint64_t(1)}) {
    g_zlk_polymul_flatplan = plan;
    g_zlk_polymul_paths.reset();
    coef pa = da, pb = db;
    coef r = Jmulpoly_poly(&ctx, &pa, 1, &pb, 1, 0);
    g_zlk_polymul_flatplan = UINT64_MAX;
    EXPECT_EQ(g_zlk_polymul_paths.flat.load(), plan == 1 ? 0 : 1);
    EXPECT_EQ(normal(r), "");
    EXPECT_EQ(terms(r), terms(r0)) << plan;
    annulcoef(&r);
  }
  annulcoef(&r0), annulcoef(&da), annulcoef(&db);
  annulcoef(&a), annulcoef(&b);
}

// Word-and-double sums added a run at a time by vectors (where the processor
// has them) equal the scalar loop's and the list kernels', sequential and
// parallel: runs of every length around the vector's four sums, signs of
// every mix, numbers up to the double's bound, small boxes; operands of
// lone terms keep the scalar loop.
TEST_F(FlatExact, WordAndDoubleRunsByVectorsAgreeWithScalarLoop) {
#if defined(__x86_64__)
  const bool cpu = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq");
#else
  const bool cpu = false;
#endif
  std::mt19937_64 g(45);
  // rows of runs in the last of three variables: per (x, y), up to two runs
  // of 1 .. maxlen consecutive exponents of z
  auto rows = [&](int n, int maxlen, int bits, int sign) {
    t_zterms m;
    for (int x = 0; x < n; ++x)
      for (int y = 0; y < n; ++y)
        for (int z = (int)(g() % 3), r = 0; r < 2; ++r, z += 2) {
          for (int end = z + 1 + (int)(g() % maxlen); z < end; ++z) {
            std::vector<int> e(nvar(), 0);
            e[0] = x, e[1] = y, e[2] = z;
            const bool neg = sign < 0 || (sign == 0 && (g() & 1));
            m[e] = (neg ? "-" : "") + magnitude(g, 1 + (int)(g() % bits));
          }
        }
    return m;
  };
  struct {
    int n, maxlen, bits, sign;
    uint64_t box;
    bool dest, vector;
  } cases[] = {
      {6, 9, 30, 0, 1 << 18, false, true}, {6, 9, 30, -1, 1 << 18, true, true}, {5, 5, 48, 1, 1 << 18, false, true},
      {5, 12, 40, 0, 128, true, true},      {8, 4, 40, 0, 1 << 18, false, true}, {6, 4, 45, -1, 100, false, true},
      {8, 2, 40, 0, 1 << 18, false, false}, {8, 1, 40, 0, 1 << 18, true, false},
  };
  for (auto& k : cases) {
    const t_zterms ma = rows(k.n, k.maxlen, k.bits, k.sign), mb = rows(k.n, k.maxlen, k.bits, k.sign);
    t_zterms dest;
    if (k.dest) dest = random(g, 40, 3, 2 * k.n, k.bits, 0);
    coef a = make(ma), b = make(mb);
    long flat = 0;
    const t_zterms want = fmacc(a, b, dest, false, 1, &flat);
    g_zlk_polymul_flatbox = k.box;
    for (bool vectors : {false, true}) {
      g_zlk_polymul_flatvector = vectors;
      for (int workers : {1, VELTA_getmaxavailablecpu()}) {
        const t_zterms got = fmacc(a, b, dest, true, workers, &flat);
        EXPECT_EQ(flat, 1) << k.maxlen << " " << k.bits;
        EXPECT_TRUE(g_zlk_polymul_flatexact_float) << k.maxlen << " " << k.bits;
        EXPECT_EQ(g_zlk_polymul_flatexact_vector, vectors && cpu && k.vector) << k.maxlen << " " << k.bits;
        EXPECT_EQ(got, want) << k.maxlen << " " << k.bits << " vectors " << vectors << " workers " << workers;
      }
    }
    g_zlk_polymul_flatvector = true;
    g_zlk_polymul_flatbox = uint64_t(1) << 18;
    annulcoef(&a), annulcoef(&b);
  }
}

// Operands of one large number among many small ones (the numbers of powers
// are so) have sums far below the pair bound: each operand's sum of magnitudes
// times the other's largest number bounds them, and the product takes fewer
// words, with the same terms as the list kernels, all signs alike or mixed.
TEST_F(FlatExact, SumsWithinTheNormsTakeFewerWords) {
  EXPECT_EQ(zlk_flatexact_normwords(31, 31, 32, 32), 1);
  EXPECT_EQ(zlk_flatexact_normwords(32, 32, 32, 32), 2);
  EXPECT_EQ(zlk_flatexact_normwords(60, 60, 61, 70), 2);
  EXPECT_EQ(zlk_flatexact_normwords(60, 60, 0, 61), 0);  // a norm unknown
  EXPECT_EQ(zlk_flatexact_normwords(63, 63, 127, 127), 3);
  EXPECT_EQ(zlk_flatexact_normwords(63, 63, 130, 130), 0);
  std::mt19937_64 g(44);
  struct {
    int n, big, small, sign, words;
  } cases[] = {{200, 30, 4, 1, 1}, {200, 31, 4, 1, 1}, {200, 31, 4, 0, 1}, {200, 60, 8, 1, 2}, {200, 60, 8, -1, 2}};
  for (auto& k : cases) {
    auto skewed = [&] {
      t_zterms m = random(g, k.n, 3, 6, k.small, k.sign);
      const bool neg = k.sign < 0 || (k.sign == 0 && (g() & 1));
      m.begin()->second = (neg ? "-" : "") + magnitude(g, k.big);
      return m;
    };
    const t_zterms ma = skewed(), mb = skewed();
    EXPECT_GT(zlk_flatexact_words(k.big, k.big, k.n), k.words);  // the pair bound alone: more
    coef a = make(ma), b = make(mb);
    long flat = 0;
    const t_zterms want = fmacc(a, b, {}, false, 1, &flat);
    for (int workers : {1, VELTA_getmaxavailablecpu()}) {
      g_zlk_polymul_flatexact_words = -1;
      const t_zterms got = fmacc(a, b, {}, true, workers, &flat);
      EXPECT_EQ(flat, 1);
      EXPECT_EQ(g_zlk_polymul_flatexact_words, k.words) << k.big << " " << k.sign;
      EXPECT_EQ(got, want) << k.big << " " << k.sign << " workers " << workers;
    }
    coef ca = a, cb = b;
    unsigned rbits = 0;
    g_zlk_polymul_flat = false;
    coef r = Jmulpoly_poly(&ctx, &ca, 1, &cb, 1, 0);
    g_zlk_polymul_flat = true;
    zterms(r, &rbits);
    EXPECT_LE(rbits + 1, 64u * (unsigned)k.words) << k.big;
    annulcoef(&r), annulcoef(&a), annulcoef(&b);
  }
}

// Negative degrees of the inner variables (Laurent series, the exponentials
// of angles) shift the operands' boxes: the flattened product gives the terms
// of the list kernels, integers and fractions, in small boxes (chunk keys of
// shifted variables) and large ones, on one worker and on all: integers of
// up to a word but its sign bit, fractions on every term or on two terms of
// three (integers before the walk's first fraction and after it), and the
// shifts and boxes of the Poisson products of two angles. One fixed seed and
// one fresh (printed).
TEST_F(FlatExact, NegativeInnerDegreesShiftTheBoxes) {
  const uint64_t fresh = std::random_device{}();
  fprintf(stderr, "seed %llu\n", (unsigned long long)fresh);
  for (const uint64_t seed : {uint64_t(45), fresh}) {
  std::mt19937_64 g(seed);
  SCOPED_TRACE("seed " + std::to_string(seed));
  struct {
    int n, nv, bits;
    int sa[4], sb[4];  // shifts of the variables 1.. of a and b
    uint64_t box;
    bool fractions;
    bool someints = false;  // a third of the terms integers, the others fractions
  } cases[] = {{200, 3, 20, {-3, 0}, {0, -5}, uint64_t(1) << 18, false},
               {150, 4, 60, {-2, -6, 0}, {-1, 0, -4}, 30, false},
               {150, 4, 100, {-7, 0, -1}, {0, -2, 0}, uint64_t(1) << 18, false},
               {120, 3, 30, {-4, -4}, {-4, -4}, 50, true},
               // integers of a whole word but its sign bit: sums of three words
               {150, 4, 63, {0, -3, -1}, {-2, 0, 0}, 40, false},
               {150, 4, 63, {-1, -1, -1}, {0, 0, -6}, uint64_t(1) << 18, false},
               // integers before the first fraction of the walk, and after
               {150, 4, 20, {-2, 0, -3}, {0, -4, 0}, 30, true, true},
               {200, 3, 40, {0, -5}, {-1, 0}, uint64_t(1) << 18, true, true},
               // shifts and boxes of the Poisson products: two angles, the
               // box over the last two variables or the last alone
               {250, 4, 20, {0, -6, -6}, {0, -6, -6}, 169, true, true},
               {250, 4, 20, {0, -6, -6}, {0, -6, -6}, 13, false}};
  for (auto& k : cases) {
    auto shifted = [&](const int* sh) {
      t_zterms m = random(g, k.n, k.nv, 6, k.bits, 0), r;
      for (auto& [e, v] : m) {
        std::vector<int> f = e;
        for (int l = 1; l < k.nv; ++l) f[l] += sh[l - 1];
        const bool over = k.fractions && (!k.someints || g() % 3);
        r[f] = over ? v + "/" + std::to_string(1 + g() % 5) : v;
      }
      return r;
    };
    const t_zterms ma = shifted(k.sa), mb = shifted(k.sb);
    coef a = make(ma), b = make(mb);
    long flat = 0;
    const t_zterms want = fmacc(a, b, {}, false, 1, &flat);
    g_zlk_polymul_flatbox = k.box;
    for (int workers : {1, VELTA_getmaxavailablecpu()}) {
      const t_zterms got = fmacc(a, b, {}, true, workers, &flat);
      EXPECT_EQ(flat, 1) << k.n << " " << k.nv;
      EXPECT_EQ(got, want) << k.n << " " << k.nv << " workers " << workers;
    }
    g_zlk_polymul_flatbox = uint64_t(1) << 18;
    annulcoef(&a), annulcoef(&b);
  }
  }
}

// A sum that is exactly zero while its double estimate is not (A*B absorbs
// the 1 that follows it, -A*B cancels it, the last -1 stays) gives no term,
// and the other sums around it stay exact.
TEST_F(FlatExact, CancellingSumsGiveNoTerm) {
  const std::string big = "1125899906842623";  // 2^50 - 1
  auto at = [&](int x, int y) {
    std::vector<int> e(nvar(), 0);
    e[0] = x, e[1] = y;
    return e;
  };
  // (A + y - A y^2 - y^3)(1 + A y + y^2 + A y^3): at y^3, A^2 + 1 - A^2 - 1
  t_zterms ma = {{at(0, 0), big}, {at(0, 1), "1"}, {at(0, 2), "-" + big}, {at(0, 3), "-1"}};
  t_zterms mb = {{at(0, 0), "1"}, {at(0, 1), big}, {at(0, 2), "1"}, {at(0, 3), big}};
  for (int k = 1; k <= 20; ++k) ma[at(k, 0)] = mb[at(k, 0)] = "1";
  coef a = make(ma), b = make(mb);
  long flat = 0;
  const t_zterms want = fmacc(a, b, {}, false, 1, &flat);
  EXPECT_EQ(want.count(at(0, 3)), 0u);
  for (int workers : {1, VELTA_getmaxavailablecpu()}) {
    const t_zterms got = fmacc(a, b, {}, true, workers, &flat);
    EXPECT_EQ(flat, 1);
    EXPECT_TRUE(g_zlk_polymul_flatexact_float);
    EXPECT_EQ(got, want) << "workers " << workers;
  }
  annulcoef(&a), annulcoef(&b);
}

// Univariate products of any size of numbers go through one product of the
// packed operands: the same terms as the list kernels, with signs of every mix,
// negative degrees, cancelling sums and numbers of hundreds of bits, squares
// too; sparse operands stay with the lists.
TEST_F(FlatExact, UnivariateProductsAgreeWithListKernels) {
  gmp_randstate_t st;
  gmp_randinit_default(st);
  gmp_randseed_ui(st, 5);
  std::mt19937_64 g(6);
  // terms of degrees lo .. lo+span-1, each present with probability fill/8
  auto draw = [&](int lo, int span, int fill, int bits, int sign) {
    t_zterms m;
    mpz_t v;
    mpz_init(v);
    while (m.empty()) {
      for (int d = lo; d < lo + span; ++d) {
        if ((int)(g() % 8) >= fill) continue;
        mpz_rrandomb(v, st, 1 + g() % bits);
        if (sign < 0 || (sign == 0 && (g() & 1))) mpz_neg(v, v);
        char* s = mpz_get_str(nullptr, 10, v);
        std::vector<int> e(nvar(), 0);
        e[0] = d;
        m[e] = s;
        void (*gfree)(void*, size_t);
        mp_get_memory_functions(nullptr, nullptr, &gfree);
        gfree(s, strlen(s) + 1);
      }
    }
    mpz_clear(v);
    return m;
  };
  struct {
    int lo, span, fill, bits, sign;
    bool dest;
    bool kronecker;
  } cases[] = {
      {0, 300, 8, 10, 1, false, true},   {0, 200, 8, 600, 0, true, true}, {-40, 150, 6, 64, -1, false, true},
      {3, 400, 5, 200, 0, true, true},   {0, 2000, 1, 30, 0, false, false},
  };
  for (auto& k : cases) {
    t_zterms ma = draw(k.lo, k.span, k.fill, k.bits, k.sign), mb = draw(-k.lo / 2, k.span / 2 + 20, k.fill, k.bits, k.sign);
    t_zterms dest;
    if (k.dest) dest = draw(0, 50, 4, 100, 0);
    coef a = make(ma), b = make(mb);
    long flat = 0;
    const t_zterms want = fmacc(a, b, dest, false, 1, &flat);
    const t_zterms got = fmacc(a, b, dest, true, 1, &flat);
    EXPECT_EQ(flat, k.kronecker ? 1 : 0) << k.span << " " << k.bits;
    EXPECT_EQ(got, want) << k.span << " " << k.bits;
    // a*a, two copies of one series: the packed square
    const t_zterms square = fmacc(a, a, {}, true, 1, &flat);
    EXPECT_EQ(flat, k.kronecker ? 1 : 0) << k.span << " " << k.bits;
    EXPECT_EQ(square, fmacc(a, a, {}, false, 1, &flat)) << k.span << " " << k.bits;
    annulcoef(&a), annulcoef(&b);
  }
  // (1+x)^n (1-x)^n = (1-x^2)^n: every odd degree cancels
  t_zterms p, q;
  for (int d = 0; d <= 60; ++d) {
    mpz_t c;
    mpz_init(c);
    mpz_bin_uiui(c, 60, (unsigned long)d);
    char* s = mpz_get_str(nullptr, 10, c);
    std::vector<int> e(nvar(), 0);
    e[0] = d;
    p[e] = s;
    q[e] = (d % 2 ? "-" : "") + std::string(s);
    void (*gfree)(void*, size_t);
    mp_get_memory_functions(nullptr, nullptr, &gfree);
    gfree(s, strlen(s) + 1);
    mpz_clear(c);
  }
  coef a = make(p), b = make(q);
  long flat = 0;
  const t_zterms got = fmacc(a, b, {}, true, 1, &flat);
  EXPECT_EQ(flat, 1);
  EXPECT_EQ(got, fmacc(a, b, {}, false, 1, &flat));
  EXPECT_EQ(got.size(), 61u);
  annulcoef(&a), annulcoef(&b);
  gmp_randclear(st);
}

// Fractions: each operand over its common denominator on the flattened path,
// the same terms (fractions and integers in normal form) as the list kernels,
// numerators of one word or of several; numerators beyond four words over the
// common denominator are multiplied as integers by the list kernels and
// divided once per term. A common denominator and a numerator of a word each
// are brought over it in words, the product of two words at most; larger
// ones by GMP. One fixed seed and one fresh.
TEST_F(FlatExact, FractionsAgreeWithListKernels) {
  const uint64_t fresh = std::random_device{}();
  for (const uint64_t seed : {uint64_t(12), fresh}) {
  std::mt19937_64 g(seed);
  SCOPED_TRACE("seed " + std::to_string(seed));
  struct {
    int n, nv, dmax, numbits;
    long long denmax;
    bool dest;
    bool flat;
  } cases[] = {
      {200, 3, 6, 20, 12, false, true},
      {250, 4, 4, 12, 8, true, true},
      {200, 3, 6, 20, 1000000007, false, true},  // numerators of two words
      {200, 3, 6, 30, 60, true, true},
      {150, 4, 4, 40, 1000, true, false},  // numerators beyond four words: integer operands
      {150, 3, 5, 64, 9, true, true},  // numerators of a whole word, over it: two words
      {150, 3, 5, 20, 4000000000000000007LL, false, true},  // a common denominator of two words
      {150, 3, 5, 40, 4294967311LL, true, true},  // of a word and a half
  };
  for (auto& k : cases) {
    auto draw = [&](int n) {
      t_zterms m = random(g, n, k.nv, k.dmax, k.numbits, 0);
      for (auto& [e, v] : m)
        if (g() % 3) {
          const long long d = k.denmax > 1000 ? k.denmax - (long long)(g() % 2) * 2 : 1 + (long long)(g() % k.denmax);
          v += "/" + std::to_string(d);
        }
      return m;
    };
    t_zterms ma = draw(k.n), mb = draw(k.n);
    t_zterms dest;
    if (k.dest) dest = draw(30);
    coef a = make(ma), b = make(mb);
    long flat = 0;
    const t_zterms want = fmacc(a, b, dest, false, 1, &flat);
    for (int workers : {1, VELTA_getmaxavailablecpu()}) {
      const t_zterms got = fmacc(a, b, dest, true, workers, &flat);
      EXPECT_EQ(flat, k.flat ? 1 : 0) << k.denmax;
      EXPECT_EQ(got, want) << k.denmax << " workers " << workers;
    }
    annulcoef(&a), annulcoef(&b);
  }
  }
}

// Random operands of fractions over small primes, times each other on the
// flattened path, on one worker and on all, a first product and a repeated
// one: the schoolbook product of GMP's fractions, term by term, for sums of
// one word, of a word and a double, of two words and of several, inner
// degrees shifted below zero; integers alone, fractions in one operand only,
// denominators of large primes, and operands whose product cancels every sum
// of odd degree in y. One fixed seed and one fresh.
TEST_F(FlatExact, FractionProductsAreTheSchoolbookProduct) {
  const uint64_t fresh = std::random_device{}();
  for (const uint64_t seed : {uint64_t(77), fresh}) {
  std::mt19937_64 g(seed);
  SCOPED_TRACE("seed " + std::to_string(seed));
  struct {
    int n, nv, bits, shift;
    const char* dens;  // "" none
    int words;  // of the sums
    bool wordanddouble, wide;
    int fractions = 3;  // the operands that have them: 1 the first, 2 the second, 3 both
    bool mirror = false;  // the second is the first with y negated
  } cases[] = {
      {200, 3, 8, 0, "2 3 4 5 6 7 8 9", 1, false, false},
      {180, 4, 24, -3, "3 5 7 2", 2, true, false},
      {200, 3, 40, 0, "3 9 25 7 49", 2, false, false},
      {150, 3, 70, -2, "2 3 5", 3, false, true},
      {200, 3, 20, 0, "", 1, false, false},
      {200, 3, 40, -1, "", 2, true, false},
      {150, 3, 70, 0, "", 3, false, true, 3, true},
      {180, 3, 12, -2, "3 5 7", 1, false, false, 1},
      {180, 3, 30, 0, "2 9 25", 2, true, false, 2},
      {160, 3, 12, -1, "3 5 7 11", 1, false, false, 3, true},
      {150, 3, 4, 0, "1000003 999983", 2, true, false},
      {120, 3, 90, 0, "3 5", 4, false, true, 3, true},
  };
  auto canonical = [](const char* v) {
    mpq_t q;
    mpq_init(q);
    EXPECT_EQ(mpq_set_str(q, v, 10), 0) << v;
    mpq_canonicalize(q);
    std::string s(mpz_sizeinbase(mpq_numref(q), 10) + mpz_sizeinbase(mpq_denref(q), 10) + 3, '\0');
    mpq_get_str(s.data(), 10, q);
    s.resize(strlen(s.c_str()));
    mpq_clear(q);
    return s;
  };
  for (auto& k : cases) {
    std::vector<std::string> dens;
    for (const char* p = k.dens; *p;) {
      char* end;
      dens.push_back(std::to_string(strtoul(p, &end, 10)));
      p = *end ? end + 1 : end;
    }
    auto draw = [&](bool fractions) {
      t_zterms m = random(g, k.n, k.nv, 6, k.bits, 0), r;
      for (auto& [e, v] : m) {
        std::vector<int> f = e;
        for (int l = 1; l < k.nv; ++l) f[l] += k.shift;
        r[f] = fractions && !dens.empty() && g() % 4 ? v + "/" + dens[g() % dens.size()] : v;
      }
      return r;
    };
    const t_zterms ma = draw(k.fractions & 1);
    t_zterms mb = draw(k.fractions & 2);
    if (k.mirror) {
      mb = ma;
      for (auto& [e, v] : mb)
        if (e[1] % 2) v = v[0] == '-' ? v.substr(1) : "-" + v;
    }
    std::map<std::vector<int>, std::array<mpq_t, 1>> sums;
    mpq_t x, y;
    mpq_init(x), mpq_init(y);
    for (auto& [ea, va] : ma)
      for (auto& [eb, vb] : mb) {
        std::vector<int> e(ea.size());
        for (size_t i = 0; i < e.size(); ++i) e[i] = ea[i] + eb[i];
        auto [at, fresh] = sums.try_emplace(e);
        if (fresh) mpq_init(at->second[0]);
        mpq_set_str(x, va.c_str(), 10), mpq_canonicalize(x);
        mpq_set_str(y, vb.c_str(), 10), mpq_canonicalize(y);
        mpq_mul(x, x, y);
        mpq_add(at->second[0], at->second[0], x);
      }
    t_zterms want;
    size_t zeros = 0;
    for (auto& [e, q] : sums) {
      zeros += mpq_sgn(q[0]) == 0;
      if (mpq_sgn(q[0])) {
        std::string v(mpz_sizeinbase(mpq_numref(q[0]), 10) + mpz_sizeinbase(mpq_denref(q[0]), 10) + 3, '\0');
        mpq_get_str(v.data(), 10, q[0]);
        want[e] = canonical(v.c_str());
      }
      mpq_clear(q[0]);
    }
    mpq_clear(x), mpq_clear(y);
    // the mirrored operands cancel every sum of odd degree in y, which they have
    if (k.mirror) {
      EXPECT_GT(zeros, 0u) << k.bits;
      for (auto& [e, v] : want) EXPECT_EQ(e[1] % 2, 0) << k.bits;
    }
    coef a = make(ma), b = make(mb);
    for (int workers : {1, VELTA_getmaxavailablecpu()})
      for (int round = 0; round < 2; ++round) {
        long flat = 0;
        t_zterms got = fmacc(a, b, {}, true, workers, &flat);
        EXPECT_EQ(flat, 1) << k.bits;
        EXPECT_EQ(g_zlk_polymul_flatexact_words, k.words) << k.bits;
        EXPECT_EQ(g_zlk_polymul_flatexact_float, k.wordanddouble) << k.bits;
        EXPECT_EQ(g_zlk_polymul_flatexact_wide, k.wide) << k.bits;
        // written as GMP writes its canonical fractions
        EXPECT_EQ(got, want) << k.bits << " workers " << workers << " round " << round;
      }
    annulcoef(&a), annulcoef(&b);
  }
  }
}

// A sum over the denominator d^e reduced in machine words gives GMP's
// canonical fraction: numerators up to 2^128 - 1 of either sign, most of them
// multiples of the denominator's primes so that powers of each come out;
// denominators whose primes are few and small (the word path), whose
// denominator left passes 2^128 (GMP's then), and of five primes or a large
// one (never in words).
// Numerators are folded into one word before the tests when every odd
// prime's power is below 2^36, on both sides of that bound; the folded tests
// run in a vector where the processor has one (and the tables of exponents
// are small), and in words by a reducer told not to use it: both give the
// same. Beside random numerators, each prime to every power up to its own in
// the denominator and one past, in a numerator of one word and of two. One
// fixed seed and one fresh.
TEST_F(FlatExact, FractionsReducedInWordsAreGmpsCanonicalOnes) {
  const uint64_t fresh = std::random_device{}();
  for (const uint64_t seed : {uint64_t(31), fresh}) {
  std::mt19937_64 g(seed);
  SCOPED_TRACE("seed " + std::to_string(seed));
  struct {
    unsigned long d, e;
    const char* primes;
    int words;  // 1: every numerator in words; 0: some; -1: none
    bool folded = false;
    bool vectors = false;  // where the processor has them: few enough tuples of exponents
  } cases[] = {
      {210, 6, "2 3 5 7", 1, true, true},          // 210^6 < 2^47
      {210, 12, "2 3 5 7", 1, true, true},         // the product of two such operands' denominators
      {105, 6, "3 5 7", 1, true, true},            // odd
      {1155, 3, "3 5 7 11", 1, true, true},        // four odd primes
      {1155, 10, "3 5 7 11", 1, true},             // 11^10 just below 2^35; 11^4 tuples
      {2, 100, "2", 1, true},                      // a power of 2 alone
      {59049 * 25 * 7, 1, "3 5 7", 1, true, true},  // primes to unequal powers: 3^10 5^2 7
      {3, 22, "3", 1, true, true},                 // 3^22 below 2^36
      {3, 23, "3", 1},                       // 3^23 above it
      {15, 16, "3 5", 1},                    // 5^16 above it, 3^16 below
      {3, 80, "3", 1},                       // the highest power of 3 below 2^128
      {2 * 3 * 65521, 3, "2 3 65521", 1},    // a prime near 2^16
      {3 * 4294967291ul, 4, "3 4294967291", 0},  // the greatest prime near 2^32
      {1024, 20, "2", 0},              // 2^200
      {210, 20, "2 3 5 7", 0},         // beyond 2^128 unless the numerator takes enough out
      // the folded tests of each count of odd primes with each count of
      // tests after the stride's (1 to 4: strides of 2 to 5)
      {105, 2, "3 5 7", 1, true, true},                // stride 2
      {15, 3, "3 5", 1, true, true},                   // two odd primes, stride 2
      {35, 6, "5 7", 1, true, true},                   // stride 3
      {1155, 4, "3 5 7 11", 1, true, true},            // four odd primes, stride 3
      {15, 15, "3 5", 1, true},                        // 5^15 below 2^36, stride 4
      {43046721ul * 25 * 7, 1, "3 5 7", 1, true},      // 3^16: stride 5 beside strides 2 and 1
      {43046721ul * 2, 1, "2 3", 1, true, true},       // stride 5 alone, with a power of 2
      {11 * 13 * 17 * 19 * 23, 2, "11 13 17 19 23", -1},
  };
  mpz_t d, n, f;
  mpq_t want;
  mpz_init(d), mpz_init(n), mpz_init(f), mpq_init(want);
  for (auto& k : cases) {
    mpz_set_ui(d, k.d);
    t_fracreduce reduce(d, k.e), scalar(d, k.e, false);
    EXPECT_EQ(reduce.folded(), k.folded) << k.d << "^" << k.e;
    EXPECT_EQ(scalar.folded(), k.folded) << k.d << "^" << k.e;
    EXPECT_FALSE(scalar.vectors());
#if defined(__x86_64__) && defined(__GNUC__)
    const bool cpu = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
                     __builtin_cpu_supports("avx512vl");
    EXPECT_EQ(reduce.vectors(), cpu && k.vectors) << k.d << "^" << k.e;
#else
    EXPECT_FALSE(reduce.vectors());
#endif
    t_ratmpcells cells;
    std::vector<unsigned long> primes;
    for (const char* p = k.primes; *p;) {
      char* end;
      primes.push_back(strtoul(p, &end, 10));
      p = *end ? end + 1 : end;
    }
    // each prime to every power up to its own in d^e, and one past
    std::vector<std::pair<unsigned long, unsigned long>> powers;
    for (unsigned long p : primes) {
      unsigned long v = 0;
      for (unsigned long x = k.d; x % p == 0; x /= p) ++v;
      for (unsigned long j = 0; j <= v * k.e + 1; ++j) powers.push_back({p, j});
    }
    int inwords = 0, tries = 0;
    for (int round = 0; round < 3000; ++round) {
      // a random magnitude, then prime factors while it stays below 2^128
      const int bits = 1 + (int)(g() % 128);
      mpz_set_ui(n, g());
      mpz_mul_2exp(n, n, 64);
      mpz_add_ui(n, n, g());
      mpz_tdiv_r_2exp(n, n, bits);
      if (mpz_sgn(n) == 0) mpz_set_ui(n, 1);
      for (int m = (int)(g() % 40); m > 0; --m) {
        mpz_mul_ui(f, n, primes[g() % primes.size()]);
        if (mpz_sizeinbase(f, 2) <= 128) mpz_swap(f, n);
      }
      if (round == 0) mpz_set_ui(n, 0), mpz_setbit(n, 128), mpz_sub_ui(n, n, 1);  // 2^128 - 1
      if (round == 1) mpz_set_ui(n, 0), mpz_setbit(n, 127);                      // a sum of -2^127
      if (round == 2 || round == 3) {  // integers of one word and of two
        mpz_pow_ui(f, d, k.e);
        mpz_mul_ui(n, f, round == 2 ? 12345 : ~0ul);
        if (mpz_sizeinbase(n, 2) > 128) mpz_set_ui(n, 7);
      }
      // the powers in turn, times a cofactor the prime does not divide: the
      // numerator below 2^63, then past 2^64 (when the power leaves room)
      const size_t sweep = round - 4;
      if (round >= 4 && sweep < 2 * powers.size()) {
        const auto [p, j] = powers[sweep / 2];
        mpz_ui_pow_ui(n, p, j);
        const size_t have = mpz_sizeinbase(n, 2), most = sweep % 2 ? 127 : 63;
        if (have < most) {
          mpz_set_ui(f, g());
          mpz_mul_2exp(f, f, 64);
          mpz_add_ui(f, f, g());
          mpz_tdiv_r_2exp(f, f, most - have);
          mpz_setbit(f, most - have - 1);
          while (mpz_divisible_ui_p(f, p)) mpz_add_ui(f, f, 1);
          mpz_mul(n, n, f);
        }
        if (mpz_sizeinbase(n, 2) > 128) mpz_set_ui(n, 1);
      }
      const bool neg = round == 1 || (g() & 1);
      if (neg) mpz_neg(n, n);
      mpz_set(mpq_numref(want), n);
      mpz_pow_ui(mpq_denref(want), d, k.e);
      mpq_canonicalize(want);
      // the magnitude in two words, as a two-word sum holds it
      unsigned __int128 mag = 0;
      for (size_t i = mpz_size(n); i-- > 0;) mag = mag << 64 | mpz_getlimbn(n, i);
      coef c = coef_zero(), w = coef_zero();
      const bool words = reduce.take(mag, neg, c, cells);
      ++tries, inwords += words;
      EXPECT_EQ(scalar.take(mag, neg, w, cells), words) << k.d << "^" << k.e << " round " << round;
      coef viagmp = reduce.take(n);
      for (coef* got : {&c, &w, &viagmp}) {
        if (got != &viagmp && !words) continue;
        if (mpz_cmp_ui(mpq_denref(want), 1) == 0) {
          ASSERT_EQ(got->flag, BH_INTMP) << k.d << "^" << k.e << " round " << round;
          EXPECT_EQ(mpz_cmp(intmpof(*got), mpq_numref(want)), 0) << k.d << "^" << k.e << " round " << round;
        } else {
          ASSERT_EQ(got->flag, BH_RATMP) << k.d << "^" << k.e << " round " << round;
          EXPECT_TRUE(mpq_equal(ratmpof(*got), want)) << k.d << "^" << k.e << " round " << round;
          EXPECT_GT(mpz_sgn(mpq_denref(ratmpof(*got))), 0);
        }
      }
      annulcoef(&c), annulcoef(&w), annulcoef(&viagmp);
    }
    if (k.words > 0) EXPECT_EQ(inwords, tries) << k.d << "^" << k.e;
    if (k.words == 0) EXPECT_TRUE(inwords > 0 && inwords < tries) << k.d << "^" << k.e << ": " << inwords;
    if (k.words < 0) EXPECT_EQ(inwords, 0) << k.d << "^" << k.e;
  }
  mpz_clear(d), mpz_clear(n), mpz_clear(f), mpq_clear(want);
  }
}

// Pairs of numbers of several words cost about a product per pair of words:
// such products run as jobs at fewer pairs than those of machine words, and
// give the terms of one worker. The threshold lies between the pairs and the
// pairs times the words' product (2 x 2 words, fractions of 2-word numerators).
TEST_F(FlatExact, NumbersOfSeveralWordsRunAsJobsAtFewerPairs) {
  std::mt19937_64 g(44);
  struct {
    int bits;
    bool fractions;
    const char* path;
  } cases[] = {
      {20, false, "seq"},
      {100, false, "par"},
      {40, true, "par"},  // numerators over a common denominator of 60 bits
  };
  const int most = VELTA_getmaxavailablecpu();
  for (auto& k : cases) {
    auto draw = [&](int n) {
      t_zterms m = random(g, n, 3, 6, k.bits, 0);
      if (k.fractions)
        for (auto& [e, v] : m) v += "/" + std::to_string(1000000007LL - (long long)(g() % 2) * 2);
      return m;
    };
    const t_zterms ma = draw(200), mb = draw(180);
    coef a = make(ma), b = make(mb);
    long flat = 0;
    const t_zterms want = fmacc(a, b, {}, true, 1, &flat);
    {
      t_test_workers w(most);
      g_zlk_polymul_parpairs = 2 * (int64_t)ma.size() * (int64_t)mb.size();
      g_zlk_polymul_paths.reset();
      coef d = coef_zero(), ca = a, cb = b;
      fmaccnotr_polypoly(&ctx, &d, ca, 1, cb, 1, 1);
      g_zlk_polymul_parpairs = ZLK_POLYMUL_PARTHRESHOLD;
      EXPECT_EQ(g_zlk_polymul_paths.flat, 1) << k.bits;
      if (most > 1) {
        EXPECT_EQ(g_zlk_polymul_paths.par ? "par" : "seq", std::string(k.path)) << k.bits;
      }
      EXPECT_EQ(normal(d), "");
      EXPECT_EQ(zterms(d), want) << k.bits << " " << k.fractions;
      annulcoef(&d);
    }
    annulcoef(&a), annulcoef(&b);
  }
}

// Dense operands take the same flattened products (one to three words,
// numbers of several words, fractions, one GMP product for one variable) and
// give the sparse terms in the dense normal form, sequential and parallel,
// into an empty or a filled dense destination; numbers beyond four words leave
// the product to the cells.
TEST_F(FlatExact, DenseOperandsGiveTheSparseTerms) {
  std::mt19937_64 g(33);
  struct {
    int na, nb, nv, dmax, bits;
    bool fractions, dest, flat;
  } cases[] = {
      {300, 200, 3, 6, 20, false, false, true}, {200, 200, 4, 4, 50, false, true, true},
      {150, 250, 5, 3, 62, false, false, true}, {200, 200, 3, 6, 20, true, true, true},
      {150, 150, 3, 5, 64, false, true, true},  {300, 300, 1, 400, 64, false, true, true},
      {200, 200, 3, 6, 150, true, false, true}, {150, 150, 3, 5, 300, false, true, false},
  };
  for (auto& k : cases) {
    auto draw = [&](int n) {
      t_zterms m = random(g, n, k.nv, k.dmax, k.bits, 0);
      if (k.fractions)
        for (auto& [e, v] : m)
          if (g() % 3) v += "/" + std::to_string(1 + g() % 12);
      return m;
    };
    t_zterms ma = draw(k.na), mb = draw(k.nb);
    t_zterms dest;
    if (k.dest) dest = random(g, 40, k.nv, k.dmax * 2, 30, 0);
    coef a = make(ma), b = make(mb);
    long flat = 0;
    const t_zterms want = fmacc(a, b, dest, false, 1, &flat);
    coef da = polplein_todense(a), db = polplein_todense(b);
    for (int workers : {1, VELTA_getmaxavailablecpu()}) {
      t_test_workers w(workers);
      coef s = make(dest);
      coef d = polplein_todense(s);
      annulcoef(&s);
      g_zlk_polpmul_paths.reset();
      coef ca = da, cb = db;
      fmaccnotr_polppolp(&ctx, &d, ca, 1, cb, 1, workers > 1);
      EXPECT_EQ(g_zlk_polpmul_paths.flat, k.flat ? 1 : 0) << k.na << " " << k.bits;
      EXPECT_EQ(polp_test_normal(&ctx, d), "") << k.na << " " << k.bits;
      s = polplein_tosparse(d);
      EXPECT_EQ(zterms(s), want) << k.na << " " << k.bits << " workers " << workers;
      annulcoef(&s), annulcoef(&d);
    }
    for (coef* c : {&a, &b, &da, &db}) annulcoef(c);
  }
}

// A degree of the main variable heavier than a job's share is cut in parts
// where the degree of y changes, each part summed by one job; the parts'
// terms joined give the terms of the uncut product and of the list kernels,
// for sparse and dense operands, exact numbers and doubles, chunks keyed by
// x and y or by x, y and z (a cut never falls between two degrees of z), and
// parts whose sums all cancel: (y - z) A times (y + z) B has no odd degree of y.
TEST_F(FlatExact, DegreesCutInPartsGiveTheUncutTerms) {
  std::mt19937_64 g(44);
  struct {
    int na, nb, dmax, bits;
    uint64_t box;  // 100: the chunk key is x and y; 30: x, y and z
    bool doubles, dense, cancel;
  } cases[] = {
      {150, 150, 4, 20, 100, false, false, false}, {150, 150, 4, 50, 30, false, false, false},
      {150, 150, 4, 20, 100, false, true, false},  {120, 120, 4, 62, 30, false, true, true},
      {100, 100, 4, 20, 100, false, false, true},  {150, 150, 4, 20, 100, true, false, false},
      {150, 150, 4, 20, 30, true, true, false},     {100, 100, 4, 20, 100, true, false, true},
  };
  auto build = [&](const t_zterms& m, bool doubles) {
    if (!doubles) return make(m);
    t_terms d;
    for (auto& [e, v] : m) d[e] = std::stod(v);
    return PolyTest::make(d);
  };
  auto read = [&](const coef& c, bool doubles) {
    if (!doubles) return zterms(c);
    t_zterms r;
    for (auto& [e, v] : terms(c)) r[e] = std::to_string((long long)v);
    return r;
  };
  const int most = VELTA_getmaxavailablecpu();
  for (auto& k : cases) {
    const std::string tag = std::to_string(k.na) + " box " + std::to_string(k.box) + (k.doubles ? " dbl" : "") +
                            (k.dense ? " dense" : "") + (k.cancel ? " cancel" : "");
    t_zterms ma = random(g, k.na, 4, k.dmax, k.bits, 0), mb = random(g, k.nb, 4, k.dmax, k.bits, 0);
    coef a, b;
    if (k.cancel) {
      t_zterms ya = {{{0, 1, 0, 0, 0}, "1"}, {{0, 0, 1, 0, 0}, "-1"}}, yb = {{{0, 1, 0, 0, 0}, "1"}, {{0, 0, 1, 0, 0}, "1"}};
      for (t_zterms* m : {&ma, &mb}) {
        t_zterms noy;
        for (auto& [e, v] : *m) {
          std::vector<int> f = e;
          f[1] = 0;
          noy[f] = v;
        }
        *m = noy;
      }
      coef fa = build(ya, k.doubles), fb = build(yb, k.doubles), ca = build(ma, k.doubles), cb = build(mb, k.doubles);
      a = Jmulpoly_poly(&ctx, &fa, 0, &ca, 0, 0);
      b = Jmulpoly_poly(&ctx, &fb, 0, &cb, 0, 0);
    } else {
      a = build(ma, k.doubles), b = build(mb, k.doubles);
    }
    // the list kernels
    g_zlk_polymul_flat = false;
    coef ca = a, cb = b;
    coef r = Jmulpoly_poly(&ctx, &ca, 1, &cb, 1, 0);
    g_zlk_polymul_flat = true;
    const t_zterms want = read(r, k.doubles);
    annulcoef(&r);
    for (auto& [e, v] : want) EXPECT_TRUE(!k.cancel || e[1] % 2 == 0) << tag;
    coef da = k.dense ? polplein_todense(a) : a, db = k.dense ? polplein_todense(b) : b;
    g_zlk_polymul_flatbox = k.box;
    for (const uint64_t piece : {uint64_t(0), uint64_t(1)})
      for (const int workers : {1, most}) {
        t_test_workers w(workers);
        std::optional<t_par_always> always;
        if (workers > 1) always.emplace();
        g_zlk_polymul_flatpiece = piece;
        g_zlk_polymul_paths.reset();
        g_zlk_polpmul_paths.reset();
        coef d = coef_zero(), pa = da, pb = db;
        if (k.dense)
          fmaccnotr_polppolp(&ctx, &d, pa, 1, pb, 1, workers > 1);
        else
          fmaccnotr_polypoly(&ctx, &d, pa, 1, pb, 1, workers > 1);
        g_zlk_polymul_flatpiece = 0;
        const std::string at = tag + " piece " + std::to_string(piece) + " workers " + std::to_string(workers);
        EXPECT_EQ((k.dense ? g_zlk_polpmul_paths.flat : g_zlk_polymul_paths.flat).load(), 1) << at;
        // one job's share is cut only when several take them
        if (workers == 1 || piece) {
          EXPECT_EQ(g_zlk_polymul_paths.parts, workers == 1 ? 0 : 1) << at;
        }
        coef s = d;
        if (k.dense) {
          EXPECT_EQ(polp_test_normal(&ctx, d), "") << at;
          s = polplein_tosparse(d);
          annulcoef(&d);
        }
        EXPECT_EQ(normal(s), "") << at;
        EXPECT_EQ(read(s, k.doubles), want) << at;
        annulcoef(&s);
      }
    g_zlk_polymul_flatbox = uint64_t(1) << 18;
    if (k.dense) annulcoef(&da), annulcoef(&db);
    annulcoef(&a), annulcoef(&b);
  }
}

// The plan counted by the workers in slices of the output keys is the plan
// one thread counts, pair for pair and in its order: blocks whose keys ascend
// with gaps or without, one block against many, slices of one key each and
// slices that meet no pair.
TEST_F(FlatExact, PlanCountedInSlicesIsThePlanOfOneThread) {
  std::mt19937_64 g(45);
  const int most = VELTA_getmaxavailablecpu();
  t_test_workers w(most);
  t_par_always always;
  struct {
    uint32_t np, nq;
    uint64_t gap;  // keys of successive blocks differ by 1 to gap
  } cases[] = {{1, 1, 1}, {40, 30, 1}, {1, 60, 2}, {12, 9, 3}, {200, 150, 3}, {300, 250, 40}, {64, 500, 1}};
  for (auto& k : cases) {
    zlk_flat::t_flatpoly<int64_t> P, Q;
    auto fill = [&](zlk_flat::t_flatpoly<int64_t>& F, uint32_t n) {
      uint64_t key = g() % 5;
      for (uint32_t i = 0; i < n; ++i, key += 1 + g() % k.gap) F.key.push_back(key);
    };
    fill(P, k.np), fill(Q, k.nq);
    const uint64_t npairs = (uint64_t)k.np * k.nq, kmin = P.key[0] + Q.key[0];
    const uint64_t kspan = P.key.back() + Q.key.back() - kmin + 1;
    zlk_flat::t_flatplan one;
    zlk_flat::flat_plan(one, P, Q, k.np, k.nq, npairs, kmin, kspan, true);
    for (const uint64_t slices : {uint64_t(2), uint64_t(7), uint64_t(4 * most), kspan}) {
      if (slices > kspan || slices > 256) continue;
      const std::string at = std::to_string(k.np) + "x" + std::to_string(k.nq) + " gap " + std::to_string(k.gap) +
                             " slices " + std::to_string(slices);
      zlk_flat::t_flatplan many;
      ASSERT_TRUE(zlk_flat::flat_plan_slices(&ctx, many, P, Q, k.np, npairs, kmin, kspan, (int)slices)) << at;
      ASSERT_EQ(many.pairs.size(), one.pairs.size()) << at;
      size_t differ = 0;
      for (size_t i = 0; i < one.pairs.size(); ++i)
        differ += one.pairs[i].key != many.pairs[i].key || one.pairs[i].bp != many.pairs[i].bp ||
                  one.pairs[i].bq != many.pairs[i].bq;
      EXPECT_EQ(differ, 0u) << at;
    }
  }
  EXPECT_EQ(zlk_errorflag(), 0);
}

// Powers of small exact polynomials by the recurrence equal the repeated
// products of the list kernels term for term, integers and fractions, one
// variable or several, numbers of the power within a word (the recurrence in
// words) or beyond, negative constant terms, through the power's entry too;
// operands without a constant term, with a negative degree or with doubles
// are left to the products, and a truncated power keeps its truncation at
// every step.
TEST_F(FlatExact, PowersByTheRecurrenceAgreeWithProducts) {
  std::mt19937_64 g(44);
  const t_eModeNum mode = ctx.getModenum();
  ctx.setModenum(NUMRATMP);  // the squarings' 1 is an integer
  struct {
    int n, nv, dmax, bits, denmax;
    unsigned power;
    bool words;  // every number of the power within a word
    bool negative = false;  // the constant term below zero
  } cases[] = {
      {2, 1, 1, 1, 1, 40, false},    // (1+x)^40, as the binomials
      {5, 1, 6, 30, 1, 9, false},    // dense univariate, large numbers
      {6, 3, 2, 8, 1, 7, false},     // several variables, signs mixed
      {4, 2, 3, 5, 9, 12, false},    // fractions
      {12, 4, 2, 40, 30, 3, false},  // fractions of large numerators
      {3, 2, 1, 3, 15, 2, true},     // a square
      {5, 4, 1, 1, 1, 12, true},     // (1+x+y+z+t)^12 and the like
      {8, 3, 2, 2, 1, 6, true, true},
      {4, 2, 2, 2, 4, 5, true},      // fractions of small numerators
      {6, 2, 3, 3, 1, 4, true, true},
  };
  for (auto& k : cases) {
    t_zterms m = random(g, k.n, k.nv, k.dmax, k.bits, 0);
    m[std::vector<int>(nvar(), 0)] = (k.negative ? "-" : "") + std::to_string(1 + g() % 7);  // a constant term
    if (k.denmax > 1)
      for (auto& [e, v] : m)  // the first term at least a fraction
        if (&v == &m.begin()->second || g() % 2) v += "/" + std::to_string(2 + (long long)(g() % (k.denmax - 1)));
    coef x = make(m);
    coef want = copycoef(x);
    g_zlk_polymul_flat = false;
    for (unsigned i = 1; i < k.power; ++i) want = Jmulpoly_poly(&ctx, &want, 0, &x, 1, 0);
    g_zlk_polymul_flat = true;
    coef got = coef_zero();
    ASSERT_TRUE(zlk_polypow_exact(&ctx, &got, x, k.power)) << k.n << " " << k.power;
    EXPECT_EQ(g_zlk_polypow_words, k.words) << k.n << " " << k.power;
    EXPECT_EQ(normal(got), "");
    EXPECT_EQ(zterms(got), zterms(want)) << k.n << " " << k.power;
    annulcoef(&got);
    // the power's entry takes it
    g_zlk_polypow_recurrence = false;
    coef base = copycoef(x), e = intmp_ll2coef(k.power);
    got = coef_rec(e).exponentiation(&base, &e);
    EXPECT_TRUE(g_zlk_polypow_recurrence);
    EXPECT_EQ(zterms(got), zterms(want)) << k.n << " " << k.power;
    annulcoef(&got), annulcoef(&want), annulcoef(&x);
  }
  // left to the products
  const struct {
    const char* what;
    t_zterms m;
  } refused[] = {
      {"no constant term", {{{1, 0, 0, 0, 0}, "2"}, {{2, 1, 0, 0, 0}, "3"}}},
      {"negative degree", {{{-1, 0, 0, 0, 0}, "2"}, {{0, 0, 0, 0, 0}, "3"}}},
  };
  for (auto& r : refused) {
    coef x = make(r.m), got = coef_zero();
    EXPECT_FALSE(zlk_polypow_exact(&ctx, &got, x, 3)) << r.what;
    EXPECT_TRUE(zlk_iszero(got)) << r.what;
    annulcoef(&x);
  }
  {
    t_terms dm = {{{0, 0, 0, 0, 0}, 1.5}, {{1, 0, 0, 0, 0}, 2}};
    coef x = PolyTest::make(dm), got = coef_zero();
    EXPECT_FALSE(zlk_polypow_exact(&ctx, &got, x, 3)) << "doubles";
    annulcoef(&x);
  }
  // (1 + x + y)^5 with x + y <= 3: every product truncated
  auto* tr = static_cast<troncature*>(malloc(sizeof(troncature)));
  cretronc_adr(tr, 3, y);
  addcell(tr, x);
  ctx.setTronc(tr);
  coef base = make({{{0, 0, 0, 0, 0}, "1"}, {{1, 0, 0, 0, 0}, "1"}, {{0, 1, 0, 0, 0}, "1"}});
  coef want = copycoef(base);
  alignas(16) int buf[64];
  t_troncworkstack W(ctx.getTroncwork(), buf);
  for (int i = 1; i < 5; ++i) want = Jmultrpoly_poly(&ctx, &want, 0, &base, 1, &W, 0);
  g_zlk_polypow_recurrence = false;
  coef e = intmp_ll2coef(5);
  coef got = coef_rec(e).exponentiation(&base, &e);
  EXPECT_FALSE(g_zlk_polypow_recurrence);
  EXPECT_EQ(zterms(got), zterms(want));
  for (auto& [ex, v] : zterms(got)) EXPECT_LE(ex[0] + ex[1], 3) << v;
  ctx.setTronc(nullptr);
  annulcoef(&got), annulcoef(&want);
  annultronc(tr);
  ctx.setModenum(mode);
}

// The bound a power's size is refused by before its first product holds the
// power: on random operands of integers and fractions, within a truncation or
// not, no more terms than it counts and no number longer than it sizes. The
// terms of (1 + x)^n are counted exactly, and a memory of its bytes refuses the
// power that one byte more holds.
TEST_F(FlatExact, PowerSizeBoundHoldsThePower) {
  std::mt19937_64 g(146);
  const t_eModeNum mode = ctx.getModenum();
  ctx.setModenum(NUMRATMP);  // the squarings' 1 is an integer
  struct t_measure {
    double terms = 0, num = 0, den = 0;
    void walk(const coef& c) {
      if (c.flag == BH_POLY) {
        for (const terme* t = coef2poly(c).getrootterm(); t; t = t->next) walk(t->c);
        return;
      }
      if (zlk_iszero(c)) return;
      ++terms;
      if (c.flag == BH_INTMP) num = std::max(num, double(mpz_sizeinbase(intmpof(c), 2)));
      if (c.flag == BH_RATMP) {
        num = std::max(num, double(mpz_sizeinbase(mpq_numref(ratmpof(c)), 2)));
        den = std::max(den, double(mpz_sizeinbase(mpq_denref(ratmpof(c)), 2)));
      }
    }
  };
  auto power = [&](const coef& x, unsigned n) {
    coef base = copycoef(x), e = intmp_ll2coef(n);
    coef r = coef_rec(e).exponentiation(&base, &e);
    t_measure m;
    m.walk(r);
    annulcoef(&r);
    return m;
  };
  auto* tr = static_cast<troncature*>(malloc(sizeof(troncature)));
  cretronc_adr(tr, 4, y);
  addcell(tr, x);
  for (int round = 0; round < 60; ++round) {
    const bool truncated = round % 3 == 2, fractions = round % 2;
    const int nv = 1 + int(g() % 3), dmax = 1 + int(g() % 4);
    // no more terms than the degrees allow
    const int most = int(std::pow(dmax + 1, nv));
    t_zterms m = random(g, std::min(most, 2 + int(g() % 6)), nv, dmax, 1 + int(g() % 70), 0);
    if (fractions)
      for (auto& [e, v] : m)
        if (g() % 2) v += "/" + std::to_string(2 + g() % 40);
    const unsigned n = 2 + unsigned(g() % 9);
    if (truncated) ctx.setTronc(tr);
    coef x = make(m);
    const t_power_sizebound b = zlk_power_sizebound(&ctx, x, n);
    const t_measure got = power(x, n);
    const std::string what = std::to_string(round) + ": " + std::to_string(n) + " " + m.begin()->second;
    EXPECT_GE(b.terms, got.terms) << what;
    EXPECT_GE(b.numeratorbits, got.num) << what;
    EXPECT_GE(b.denominatorbits, got.den) << what;
    EXPECT_GT(b.bytes, 0) << what;
    ctx.setTronc(nullptr);
    annulcoef(&x);
  }
  // (1 + x + y)^9 within x + y <= 4: the truncation counts 5 degrees a variable
  ctx.setTronc(tr);
  coef xy = make({{{0, 0, 0, 0, 0}, "1"}, {{1, 0, 0, 0, 0}, "1"}, {{0, 1, 0, 0, 0}, "1"}});
  EXPECT_EQ(zlk_power_sizebound(&ctx, xy, 9).terms, 25);
  EXPECT_EQ(power(xy, 9).terms, 15);
  ctx.setTronc(nullptr);
  EXPECT_EQ(zlk_power_sizebound(&ctx, xy, 9).terms, 55);
  annulcoef(&xy);
  annultronc(tr);
  coef x1 = make({{{0, 0, 0, 0, 0}, "1"}, {{1, 0, 0, 0, 0}, "1"}});
  for (unsigned n : {2u, 17u, 300u}) {
    const t_power_sizebound b = zlk_power_sizebound(&ctx, x1, n);
    EXPECT_EQ(b.terms, n + 1);
    EXPECT_EQ(power(x1, n).terms, n + 1);
    zlk_setmemorylimit((unsigned long long)b.bytes);
    EXPECT_FALSE(zlk_power_sizefits(&ctx, x1, n)) << n;
    EXPECT_NE(zlk_errorflag(), 0) << n;
    zlk_seterrorflag(0);
    zlk_setmemorylimit((unsigned long long)b.bytes + 1);
    EXPECT_TRUE(zlk_power_sizefits(&ctx, x1, n)) << n;
    EXPECT_EQ(zlk_errorflag(), 0) << n;
    zlk_setmemorylimit(0);
  }
  annulcoef(&x1);
  // what it does not bound: a number, a single term, a square root's exponent
  coef one = make({{{0, 0, 0, 0, 0}, "5"}}), term = make({{{2, 1, 0, 0, 0}, "3"}});
  EXPECT_EQ(zlk_power_sizebound(&ctx, one, 1000).bytes, 0);
  EXPECT_EQ(zlk_power_sizebound(&ctx, term, 1000).bytes, 0);
  annulcoef(&one), annulcoef(&term);
  ctx.setModenum(mode);
}

// The bound's numbers are n log2 of the sum of the operand's moduli: numbers
// of sizes far apart (the smaller ones below the larger's last bit, more than
// a thousand bits apart, the larger first or last), numbers that carry the
// sum into a new power of two, fractions over a common denominator. Each sum
// here is exact in a double's mantissa or lost below it alike, so the bound
// equals the one read from the exact sum.
TEST_F(FlatExact, PowerSizeBoundSumsTheModuliOfNumbersFarApart) {
  const t_eModeNum mode = ctx.getModenum();
  ctx.setModenum(NUMRATMP);
  auto pow2 = [](unsigned long k) {
    mpz_t z;
    mpz_init(z);
    mpz_ui_pow_ui(z, 2, k);
    std::vector<char> text(mpz_sizeinbase(z, 10) + 2);
    mpz_get_str(text.data(), 10, z);
    mpz_clear(z);
    return std::string(text.data());
  };
  typedef std::vector<int> E;
  const struct {
    const char* what;
    std::vector<std::string> numbers;  // of x^0, x^1, ...
    double log2sum;                    // log2 of the sum of their moduli
  } cases[] = {
      {"small integers", {"3", "-5", "7", "1"}, 4},
      {"a carry into 2^3", {"7", "-1"}, 3},
      {"the larger last, 1500 and 3000 bits apart", {"1", pow2(1500), "-" + pow2(3000)}, 3000},
      {"the larger first", {pow2(3000), "1", "-" + pow2(1500)}, 3000},
      {"within a mantissa", {pow2(40), pow2(10), "3"}, std::log2(std::ldexp(1, 40) + 1024 + 3)},
      {"fractions", {"1/3", "-2/3", "1/6"}, 0},  // 7/6 over the denominator 6: 7, and 6^n
  };
  for (auto& k : cases) {
    t_zterms m;
    for (size_t i = 0; i < k.numbers.size(); ++i) m[E{int(i), 0, 0, 0, 0}] = k.numbers[i];
    coef c = make(m);
    for (unsigned n : {2u, 9u}) {
      const t_power_sizebound b = zlk_power_sizebound(&ctx, c, n);
      const double den = std::string(k.what) == "fractions" ? std::log2(6.0) : 0;
      const double sum = std::string(k.what) == "fractions" ? std::log2(7.0 / 6) : k.log2sum;
      EXPECT_EQ(b.numeratorbits, std::floor(n * std::max(0.0, den + sum)) + 1) << k.what << " " << n;
      EXPECT_EQ(b.denominatorbits, std::floor(n * den) + 1) << k.what << " " << n;
    }
    annulcoef(&c);
  }
  ctx.setModenum(mode);
}

// Powers of fractions scaled variable by variable (x = c_0 h(s_1 x_1, ...) /
// D) equal the repeated products term for term: negative constant terms and
// ratios, terms of several variables, a variable without a term of its own,
// primes up to 2^32 in the denominators, numbers within a word and beyond,
// primes dividing out many times, and reductions that leave integers; a prime beyond 2^32, or a scaling whose
// numbers would be larger, keeps the common denominator.
// Within a truncation that keeps few degrees, a power's numbers grow with the
// degrees kept and not with the exponent: on random operands whose constant
// term is 1 or -1, large powers equal the products one factor at a time, their numbers
// stay within the bound, and the bound stays far below the untruncated one.
TEST_F(FlatExact, TruncatedPowersAgreeWithProductsWithinTheirBound) {
  std::mt19937_64 g(1231);
  const t_eModeNum mode = ctx.getModenum();
  ctx.setModenum(NUMRATMP);
  auto* tr = static_cast<troncature*>(malloc(sizeof(troncature)));
  cretronc_adr(tr, 3, y);
  addcell(tr, x);
  ctx.setTronc(tr);
  for (int round = 0; round < 12; ++round) {
    const int nv = 1 + int(g() % 2);
    t_zterms m = random(g, std::min(nv == 1 ? 3 : 9, 2 + int(g() % 3)), nv, 2, 1 + int(g() % 20), 0);
    m[std::vector<int>(nvar(), 0)] = g() % 2 ? "1" : "-1";
    const unsigned n = 100 + unsigned(g() % 200);
    coef base = make(m);
    coef want = copycoef(*ctx.get1());
    for (unsigned k = 0; k < n; ++k) want = zlk_mulcoef(&ctx, want, 0, base, 1);
    const t_power_sizebound b = zlk_power_sizebound(&ctx, base, n);
    coef c = copycoef(base), e = intmp_ll2coef(n);
    coef got = coef_rec(e).exponentiation(&c, &e);
    unsigned bits = 0;
    const std::string what = std::to_string(round) + ": " + std::to_string(n);
    EXPECT_EQ(zterms(got, &bits), zterms(want)) << what;
    EXPECT_GE(b.numeratorbits, bits) << what;
    ctx.setTronc(nullptr);
    const t_power_sizebound whole = zlk_power_sizebound(&ctx, base, n);
    ctx.setTronc(tr);
    EXPECT_LT(4 * b.numeratorbits, whole.numeratorbits) << what;
    annulcoef(&got), annulcoef(&want), annulcoef(&base);
  }
  ctx.setTronc(nullptr);
  annultronc(tr);
  ctx.setModenum(mode);
}

TEST_F(FlatExact, PowersOfFractionsScaledByVariableAgreeWithProducts) {
  const t_eModeNum mode = ctx.getModenum();
  ctx.setModenum(NUMRATMP);
  typedef std::vector<int> E;
  const struct {
    const char* what;
    t_zterms m;
    unsigned power;
    bool scaled, words;
  } cases[] = {
      {"1+x/3+y/5", {{E{0, 0, 0, 0, 0}, "1"}, {E{1, 0, 0, 0, 0}, "1/3"}, {E{0, 1, 0, 0, 0}, "1/5"}}, 12, true, true},
      {"the same beyond a word", {{E{0, 0, 0, 0, 0}, "1"}, {E{1, 0, 0, 0, 0}, "1/3"}, {E{0, 1, 0, 0, 0}, "1/5"}}, 60, true, false},
      {"signs and a mixed term",
       {{E{0, 0, 0, 0, 0}, "-2/7"}, {E{1, 0, 0, 0, 0}, "3/4"}, {E{0, 1, 0, 0, 0}, "-1/9"}, {E{1, 1, 0, 0, 0}, "5/6"},
        {E{0, 0, 1, 0, 0}, "14"}},
       7, true, true},
      {"the same beyond a word",
       {{E{0, 0, 0, 0, 0}, "-2/7"}, {E{1, 0, 0, 0, 0}, "3/4"}, {E{0, 1, 0, 0, 0}, "-1/9"}, {E{1, 1, 0, 0, 0}, "5/6"},
        {E{0, 0, 1, 0, 0}, "14"}},
       16, true, false},
      {"no term in x alone", {{E{0, 0, 0, 0, 0}, "1/3"}, {E{2, 0, 0, 0, 0}, "1/5"}, {E{0, 1, 0, 0, 0}, "1"}}, 9, true, true},
      {"a prime above 2^16", {{E{0, 0, 0, 0, 0}, "3/2"}, {E{1, 0, 0, 0, 0}, "1/65537"}}, 5, true, true},
      {"large numerators",
       {{E{0, 0, 0, 0, 0}, "1"}, {E{1, 0, 0, 0, 0}, "1/3"}, {E{0, 1, 0, 0, 0}, "1/5"},
        {E{1, 1, 0, 0, 0}, "1180591620717411303424/7"}},
       6, true, false},
      {"primes dividing more often than a word holds",
       {{E{0, 0, 0, 0, 0}, "1"}, {E{1, 0, 0, 0, 0}, "1/3"}, {E{0, 1, 0, 0, 0}, "1/5"},
        {E{1, 1, 0, 0, 0}, "14130386091738734504764811067/5"}},
       40, true, false},
      {"denominators that cancel", {{E{0, 0, 0, 0, 0}, "6"}, {E{1, 0, 0, 0, 0}, "2/3"}, {E{2, 0, 0, 0, 0}, "1/54"}}, 8, true, true},
      {"a prime above 2^32", {{E{0, 0, 0, 0, 0}, "1"}, {E{1, 0, 0, 0, 0}, "1/4294967311"}}, 3, false, false},
      {"scaled numbers larger", {{E{0, 0, 0, 0, 0}, "1"}, {E{1, 0, 0, 0, 0}, "1/3"}, {E{2, 0, 0, 0, 0}, "1"}}, 5, false, true},
  };
  for (auto& k : cases) {
    coef x = make(k.m);
    coef want = copycoef(x);
    g_zlk_polymul_flat = false;
    for (unsigned i = 1; i < k.power; ++i) want = Jmulpoly_poly(&ctx, &want, 0, &x, 1, 0);
    g_zlk_polymul_flat = true;
    coef got = coef_zero();
    ASSERT_TRUE(zlk_polypow_exact(&ctx, &got, x, k.power)) << k.what;
    EXPECT_EQ(g_zlk_polypow_scaled, k.scaled) << k.what;
    EXPECT_EQ(g_zlk_polypow_words, k.words) << k.what;
    EXPECT_EQ(normal(got), "") << k.what;
    EXPECT_EQ(zterms(got), zterms(want)) << k.what;
    annulcoef(&got), annulcoef(&want), annulcoef(&x);
  }
  ctx.setModenum(mode);
}

// Bases of one term per variable (c_0 + sum b_v x_v^d_v) walk from each number
// of the power to the next: on random bases the terms equal the recurrence's
// sums and the repeated products, one variable to four, degrees above 1,
// signs mixed, numbers within a word and beyond, the two halves of (a + b x)^n
// with |b| = |a|, fractions scaled by variable or over a common denominator. Two terms in one variable, a term in two
// variables or a number beyond a word keep the sums.
TEST_F(FlatExact, PowersOfOneTermPerVariableWalkAsTheSums) {
  std::mt19937_64 g(4457);
  const t_eModeNum mode = ctx.getModenum();
  ctx.setModenum(NUMRATMP);
  const struct {
    int nv, dmax, bits;
    const char* den;  // the terms' denominators drawn from these ("" none)
    unsigned power;
    // every number of the power within a word, fractions scaled by variable:
    // 1, 0, or -1 as the numbers fall
    int words, scaled;
  } cases[] = {
      {1, 1, 1, "", 30, 1, 0},          // (c + x)^30 with small c
      {1, 3, 3, "", 90, 0, 0},          // (a + b x^d)^90, past a word
      {1, 3, 1, "", 101, 0, 0},         // (1 - x^d)^101 and the like: halves mirrored
      {2, 1, 1, "", 25, 1, 0},          // (a + b x + c y)^25
      {3, 2, 4, "", 24, 0, 0},          // three variables, degrees to 2
      {4, 1, 2, "", 9, 1, 0},           // four variables
      {2, 2, 60, "", 5, 0, 0},          // numbers of several words
      {2, 1, 2, "3 5 7", 12, 1, 1},     // fractions, small primes
      {3, 1, 3, "2 9 25", 24, 0, 1},    // the same beyond a word
      {2, 2, 2, "3 5", 10, -1, -1},        // fractions and degrees to 2
      {2, 1, 2, "4294967311", 6, -1, 0},  // a prime beyond 2^32
  };
  for (const auto& k : cases) {
    for (int round = 0; round < 3; ++round) {
      const t_zterms m = onetermpervariable(g, k.nv, k.dmax, k.bits, k.den);
      const std::string what = std::to_string(k.nv) + " variables ^" + std::to_string(k.power) + " round " +
                               std::to_string(round);
      coef x = make(m), walked = coef_zero(), sums = coef_zero();
      ASSERT_TRUE(zlk_polypow_exact(&ctx, &walked, x, k.power)) << what;
      EXPECT_TRUE(g_zlk_polypow_walked) << what;
      if (k.words >= 0) {
        EXPECT_EQ(g_zlk_polypow_words, k.words == 1) << what;
      }
      if (k.scaled >= 0) {
        EXPECT_EQ(g_zlk_polypow_scaled, k.scaled == 1) << what;
      }
      g_zlk_polypow_general = true;
      ASSERT_TRUE(zlk_polypow_exact(&ctx, &sums, x, k.power)) << what;
      g_zlk_polypow_general = false;
      EXPECT_FALSE(g_zlk_polypow_walked) << what;
      EXPECT_EQ(normal(walked), "") << what;
      EXPECT_EQ(zterms(walked), zterms(sums)) << what;
      if (k.power <= 12) {
        coef want = copycoef(x);
        g_zlk_polymul_flat = false;
        for (unsigned i = 1; i < k.power; ++i) want = Jmulpoly_poly(&ctx, &want, 0, &x, 1, 0);
        g_zlk_polymul_flat = true;
        EXPECT_EQ(zterms(walked), zterms(want)) << what;
        annulcoef(&want);
      }
      annulcoef(&walked), annulcoef(&sums), annulcoef(&x);
    }
  }
  typedef std::vector<int> E;
  // halves mirrored, with the signs of both kinds of n
  const struct {
    const char* what;
    t_zterms m;
    unsigned power;
  } mirrored[] = {
      {"(1 - x)^101", {{E{0, 0, 0, 0, 0}, "1"}, {E{1, 0, 0, 0, 0}, "-1"}}, 101},
      {"(-3 + 3y^2)^64", {{E{0, 0, 0, 0, 0}, "-3"}, {E{0, 2, 0, 0, 0}, "3"}}, 64},
      {"(-2 - 2z)^75", {{E{0, 0, 0, 0, 0}, "-2"}, {E{0, 0, 1, 0, 0}, "-2"}}, 75},
  };
  for (const auto& r : mirrored) {
    coef x = make(r.m), walked = coef_zero(), sums = coef_zero();
    ASSERT_TRUE(zlk_polypow_exact(&ctx, &walked, x, r.power)) << r.what;
    EXPECT_TRUE(g_zlk_polypow_walked) << r.what;
    g_zlk_polypow_general = true;
    ASSERT_TRUE(zlk_polypow_exact(&ctx, &sums, x, r.power)) << r.what;
    g_zlk_polypow_general = false;
    EXPECT_EQ(zterms(walked), zterms(sums)) << r.what;
    annulcoef(&walked), annulcoef(&sums), annulcoef(&x);
  }
  const struct {
    const char* what;
    t_zterms m;
  } kept[] = {
      {"two terms in x", {{E{0, 0, 0, 0, 0}, "1"}, {E{1, 0, 0, 0, 0}, "2"}, {E{2, 0, 0, 0, 0}, "3"}}},
      {"a term in x and y", {{E{0, 0, 0, 0, 0}, "1"}, {E{1, 0, 0, 0, 0}, "2"}, {E{1, 1, 0, 0, 0}, "3"}}},
      {"a number beyond a word", {{E{0, 0, 0, 0, 0}, "1"}, {E{0, 1, 0, 0, 0}, "36893488147419103232"}}},
  };
  for (const auto& r : kept) {
    coef x = make(r.m), got = coef_zero();
    ASSERT_TRUE(zlk_polypow_exact(&ctx, &got, x, 4)) << r.what;
    EXPECT_FALSE(g_zlk_polypow_walked) << r.what;
    annulcoef(&got), annulcoef(&x);
  }
  ctx.setModenum(mode);
}

// The rows of a walked power shared among the workers, however small the
// power, give the terms of one thread: integers in words and beyond, fractions
// scaled by variable and over a common denominator. At the usual threshold a
// small power stays on the caller and a large one takes the workers.
TEST_F(FlatExact, PowersWalkedByRowsOnTheWorkersGiveTheTermsOfOneThread) {
  std::mt19937_64 g(4458);
  const t_eModeNum mode = ctx.getModenum();
  ctx.setModenum(NUMRATMP);
  const int most = VELTA_getmaxavailablecpu();
  auto shared = [&](const coef& x, unsigned n, const std::string& what) {
    coef r = coef_zero();
    const long before = g_zlk_polygroup_parallel.load();
    EXPECT_TRUE(zlk_polypow_exact(&ctx, &r, x, n, true)) << what;
    const bool posted = g_zlk_polygroup_parallel.load() > before;
    EXPECT_TRUE(g_zlk_polypow_walked) << what;
    EXPECT_EQ(normal(r), "") << what;
    t_zterms got = zterms(r);
    annulcoef(&r);
    return std::make_pair(got, posted);
  };
  const struct {
    int nv, dmax, bits;
    const char* den;
    unsigned power;
  } cases[] = {
      {2, 1, 1, "", 25},           // numbers in words
      {2, 3, 3, "", 60},           // beyond a word
      {4, 1, 2, "", 9},            // four variables
      {3, 1, 2, "3 5 7", 24},      // fractions scaled by variable
      {3, 2, 3, "2 9 25", 20},     // the same beyond a word, degrees to 2
      {2, 1, 2, "4294967311", 8},  // over a common denominator
  };
  for (const auto& k : cases)
    for (int round = 0; round < 2; ++round) {
      const t_zterms m = onetermpervariable(g, k.nv, k.dmax, k.bits, k.den);
      const std::string what = std::to_string(k.nv) + " variables ^" + std::to_string(k.power) + " over \"" +
                               k.den + "\" round " + std::to_string(round);
      coef x = make(m), one = coef_zero();
      {
        t_test_workers w(1);
        ASSERT_TRUE(zlk_polypow_exact(&ctx, &one, x, k.power, true)) << what;
      }
      t_test_workers w(most);
      t_par_always always;
      const auto [got, posted] = shared(x, k.power, what);
      if (most > 1) {
        EXPECT_TRUE(posted) << what;
      }
      EXPECT_EQ(got, zterms(one)) << what;
      annulcoef(&one), annulcoef(&x);
    }
  // the usual threshold (the terms of the large one are those above); past
  // it the grain is told to post, since its own choice follows the pace the
  // machine's load gives the work
  t_test_workers w(most);
  VELTA_setgrain(0);
  typedef std::vector<int> E;
  const struct {
    const char* what;
    t_zterms m;
    unsigned power;
    bool jobs;
  } sizes[] = {
      {"(1+x+y)^10", {{E{0, 0, 0, 0, 0}, "1"}, {E{1, 0, 0, 0, 0}, "1"}, {E{0, 1, 0, 0, 0}, "1"}}, 10, false},
      {"(1+x/3+y/5)^200", {{E{0, 0, 0, 0, 0}, "1"}, {E{1, 0, 0, 0, 0}, "1/3"}, {E{0, 1, 0, 0, 0}, "1/5"}}, 200, true},
  };
  for (const auto& r : sizes) {
    coef x = make(r.m);
    const auto [got, posted] = shared(x, r.power, r.what);
    EXPECT_EQ(posted, r.jobs && most > 1) << r.what;
    EXPECT_EQ(got.size(), (r.power + 1) * (r.power + 2) / 2) << r.what;
    annulcoef(&x);
  }
  VELTA_setgrain(VELTA_GRAIN_DEFAULT);
  ctx.setModenum(mode);
}

// Powers in the double mode of operands whose terms but the constant one are
// of degree 1 take the recurrence: every coefficient within a few roundings of
// the exact power of the same operand (numbers in quarters, so that both hold
// it exactly), signs mixed, one variable to five, and as close to the
// squarings' products. A term of higher degree or without a constant term,
// and powers with a number past the doubles' normal range (which would turn
// infinite or vanish along the recurrence), are left to the squarings.
TEST_F(FlatExact, PowersOfDoublesByTheRecurrenceAgreeWithTheExactPower) {
  const t_eModeNum mode = ctx.getModenum();
  std::mt19937_64 g(4401);
  const struct {
    int nv;
    unsigned power;
  } cases[] = {{1, 2}, {1, 300}, {2, 60}, {3, 25}, {5, 9}};
  for (auto& k : cases) {
    t_zterms q;
    t_terms d;
    for (int v = -1; v < k.nv; ++v) {
      std::vector<int> e(nvar(), 0);
      if (v >= 0) e[v] = 1;
      const long num = (long)(1 + g() % 12) * ((g() & 1) ? -1 : 1);
      q[e] = std::to_string(num) + "/4";
      d[e] = num / 4.0;
    }
    ctx.setModenum(NUMRATMP);
    coef xq = make(q), exact = coef_zero();
    ASSERT_TRUE(zlk_polypow_exact(&ctx, &exact, xq, k.power));
    const t_zterms want = zterms(exact);
    annulcoef(&exact), annulcoef(&xq);
    ctx.setModenum(NUMDBL);
    coef x = PolyTest::make(d), got = coef_zero();
    ASSERT_TRUE(zlk_polypow_double(&ctx, &got, x, k.power)) << k.nv << " " << k.power;
    EXPECT_EQ(normal(got), "");
    const t_terms have = terms(got);
    coef squares = copycoef(x);
    for (unsigned i = 1; i < k.power; ++i) squares = Jmulpoly_poly(&ctx, &squares, 0, &x, 1, 0);
    const t_terms products = terms(squares);
    ASSERT_EQ(have.size(), want.size()) << k.nv << " " << k.power;
    ASSERT_EQ(products.size(), want.size()) << k.nv << " " << k.power;
    mpq_t v;
    mpq_init(v);
    double worst = 0, apart = 0;
    for (auto& [e, s] : want) {
      ASSERT_EQ(mpq_set_str(v, s.c_str(), 10), 0) << s;
      const double w = mpq_get_d(v);
      ASSERT_TRUE(have.count(e)) << s;
      worst = std::max(worst, std::fabs(have.at(e) - w) / std::fabs(w));
      apart = std::max(apart, std::fabs(have.at(e) - products.at(e)) / std::fabs(w));
    }
    mpq_clear(v);
    EXPECT_LT(worst, 1e-13) << k.nv << " " << k.power;
    EXPECT_LT(apart, 1e-12) << k.nv << " " << k.power;
    // the power's entry takes it
    g_zlk_polypow_recurrence = false;
    coef base = copycoef(x), ex = intmp_ll2coef(k.power);
    coef entry = coef_rec(ex).exponentiation(&base, &ex);
    EXPECT_TRUE(g_zlk_polypow_recurrence);
    EXPECT_EQ(terms(entry), have);
    annulcoef(&entry), annulcoef(&squares), annulcoef(&got), annulcoef(&x);
  }
  typedef std::vector<int> E;
  const struct {
    const char* what;
    t_terms m;
    unsigned power;
  } refused[] = {
      {"a term of degree 2", {{E{0, 0, 0, 0, 0}, 1}, {E{1, 0, 0, 0, 0}, 1}, {E{0, 2, 0, 0, 0}, 1}}, 4},
      {"a mixed term", {{E{0, 0, 0, 0, 0}, 1}, {E{1, 1, 0, 0, 0}, 2}}, 4},
      {"no constant term", {{E{1, 0, 0, 0, 0}, 1}, {E{0, 1, 0, 0, 0}, 1}}, 4},
      {"numbers past the greatest double", {{E{0, 0, 0, 0, 0}, 1}, {E{1, 0, 0, 0, 0}, 1}}, 2000},
      {"a constant term whose power vanishes", {{E{0, 0, 0, 0, 0}, 1e-300}, {E{1, 0, 0, 0, 0}, 1}}, 2},
  };
  ctx.setModenum(NUMDBL);
  for (auto& r : refused) {
    coef x = PolyTest::make(r.m), got = coef_zero();
    EXPECT_FALSE(zlk_polypow_double(&ctx, &got, x, r.power)) << r.what;
    EXPECT_TRUE(zlk_iszero(got)) << r.what;
    annulcoef(&x);
  }
  // (1+x)^2000 by the squarings: the binomials past the greatest double are
  // infinite, the others finite, the last ones exact
  coef base = PolyTest::make({{E{0, 0, 0, 0, 0}, 1}, {E{1, 0, 0, 0, 0}, 1}}), ex = intmp_ll2coef(2000);
  g_zlk_polypow_recurrence = false;
  coef p = coef_rec(ex).exponentiation(&base, &ex);
  EXPECT_FALSE(g_zlk_polypow_recurrence);
  const t_terms pt = terms(p);
  ASSERT_EQ(pt.size(), 2001u);
  EXPECT_TRUE(std::isinf(pt.at(E{1000, 0, 0, 0, 0})));
  EXPECT_EQ(pt.at(E{1999, 0, 0, 0, 0}), 2000.0);
  EXPECT_EQ(pt.at(E{1998, 0, 0, 0, 0}), 1999000.0);
  annulcoef(&p);
  ctx.setModenum(mode);
}

// The first products of a fresh process on every worker, posted while the
// workers are still coming up (nobody waits for them), give the terms of one
// thread: products of integers and of fractions, list kernels and flattened
// ones, and a power walked by rows, one right after the other. Exit code 0
// when they agree and the pool was started by the first of them.
TEST_F(FlatExact, FirstProductsOfAFreshPoolGiveTheTermsOfOneThread) {
  auto child = [&]() -> int {
    VELTA_LocalThreadManager* m = VELTA_LocalThreadManager::getlocalmanager();
    const int most = VELTA_getmaxavailablecpu();
    if (most <= 1) return 0;
    std::mt19937_64 g(4401);
    const t_eModeNum mode = ctx.getModenum();
    ctx.setModenum(NUMRATMP);
    struct t_case {
      t_zterms a, b;
      bool flat;
    };
    std::vector<t_case> cases;
    for (int k = 0; k < 3; ++k) cases.push_back({random(g, 150, 3, 6, 20 + 40 * k, 0), random(g, 140, 3, 6, 30, k - 1), true});
    cases.push_back({random(g, 120, 4, 4, 70, 0), random(g, 100, 4, 4, 20, 1), false});
    t_case q{random(g, 150, 3, 6, 40, 0), random(g, 120, 3, 6, 40, -1), true};
    for (auto& [e, v] : q.a) v += "/" + std::to_string(1000000007LL - (long long)(g() % 2) * 2);
    cases.push_back(q);
    const t_zterms base = onetermpervariable(g, 3, 2, 3, "3 5 7");
    coef x = make(base), pow1 = coef_zero();
    std::vector<t_zterms> want;
    {
      t_test_workers w(1);
      for (auto& k : cases) {
        coef a = make(k.a), b = make(k.b), d = coef_zero();
        g_zlk_polymul_flat = k.flat;
        fmaccnotr_polypoly(&ctx, &d, a, 1, b, 1, 1);
        want.push_back(zterms(d));
        annulcoef(&d), annulcoef(&a), annulcoef(&b);
      }
      if (!zlk_polypow_exact(&ctx, &pow1, x, 30, true)) return 9;
    }
    if (m->workersstarted()) return 1;  // one worker posts nothing
    t_par_always always;
    int code = 0;
    for (size_t i = 0; i < cases.size() && !code; ++i) {
      coef a = make(cases[i].a), b = make(cases[i].b), d = coef_zero();
      const long posted = g_zlk_polygroup_parallel.load();
      g_zlk_polymul_flat = cases[i].flat;
      fmaccnotr_polypoly(&ctx, &d, a, 1, b, 1, 1);
      if (g_zlk_polygroup_parallel.load() == posted) code = 2;
      else if (normal(d) != "") code = 3;
      else if (zterms(d) != want[i]) code = 40 + (int)i;
      annulcoef(&d), annulcoef(&a), annulcoef(&b);
    }
    g_zlk_polymul_flat = true;
    coef pown = coef_zero();
    if (!code && !zlk_polypow_exact(&ctx, &pown, x, 30, true)) code = 5;
    if (!code && zterms(pown) != zterms(pow1)) code = 6;
    if (!m->workersstarted()) code = code ? code : 7;
    annulcoef(&pown), annulcoef(&pow1), annulcoef(&x);
    ctx.setModenum(mode);
    return code;
  };
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(exit(child()), ::testing::ExitedWithCode(0), "");
}

// A term builder moved to another while it builds (its levels empty or
// holding terms, its batch of nodes part used) gives the coefficient that one
// never moved gives, over more terms than a batch of nodes holds; the nodes
// it took ahead and did not use go back (the checked build sees a lost one).
TEST_F(FlatExact, TermBuilderMovedWhileItBuildsGivesTheSameCoefficient) {
  using zlk_flat::t_termbuilder;
  zlk_flat::t_flatvars v;
  v.n = 3;
  for (int i = 0; i < 3; ++i) v.v[i] = vars[i].get();
  const int order[3] = {0, 1, 2};
  std::mt19937_64 g(52);
  struct {
    int side;  // entries (y, z) with y, z < side, about two in three of them
    bool zero; // the entry of degree 0 in both, alone in its level
  } cases[] = {{2, true}, {5, false}, {12, true}, {12, false}};
  for (auto& k : cases) {
    std::vector<std::array<int32_t, 3>> ex;
    std::vector<long long> val;
    for (int y = 0; y < k.side; ++y)
      for (int z = 0; z < k.side; ++z)
        if ((y == 0 && z == 0) ? k.zero : g() % 3 != 0) {
          ex.push_back({0, y, z});
          const long long x = (long long)(g() % 2000) - 1000;
          val.push_back(x >= 0 ? x + 1 : x);  // never 0
        }
    auto build = [&](int moveat) {
      std::optional<t_termbuilder<coef>> b(std::in_place, v, order, 3);
      for (size_t i = 0; i < ex.size(); ++i) {
        if ((int)i == moveat) {
          t_termbuilder<coef> t(std::move(*b));
          b.reset();
          b.emplace(std::move(t));
        }
        intmp_setll(b->slot(ex[i].data()), val[i]);
      }
      return b->finish();
    };
    coef want = build(-1);
    const int n = (int)ex.size();
    for (int moveat : {0, 1, 2, n / 3, n / 2, n - 1}) {
      coef got = build(moveat);
      EXPECT_EQ(normal(got), "") << k.side << " " << moveat;
      EXPECT_EQ(zterms(got), zterms(want)) << k.side << " " << moveat;
      annulcoef(&got);
    }
    EXPECT_EQ(zterms(want).size(), ex.size()) << k.side;
    annulcoef(&want);
  }
}
