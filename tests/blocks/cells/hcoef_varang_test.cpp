// Integration over an angular variable, derivation through the variables that
// depend on it, and splitting, one block at a time through the cells the
// registration stores: random blocks of every kind, dense and compacted,
// against the same computation monomial by monomial in complex doubles; then
// the cases where exactness, enclosures, thresholds and errors matter.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <complex>
#include <memory>
#include <random>
#include "blocks/registers/hcoef_cplxregister.h"
#include "blocks/cells/hcoef_varang.h"
#include "blocks/core/hterme.h"
#include "blocks/hcoef_kernels_testing.h"
#include "blocks/homog_testing.h"
#include "runtime/standin.h"

namespace {

typedef std::complex<double> cd;



// Element i as a complex double, an interval by its midpoint.
cd val(const Hcoef& b, int i) {
  auto mid = [](const auto& x) { return (x.inf + x.sup) / 2; };
  switch (b.kind) {
    case BH_INTDBL: return {mid(hcoef_elem<t_dbiasinterval*>(b.data, i)), 0};
    case BH_INTQUAD: return {mid(hcoef_elem<t_ldbiasinterval*>(b.data, i)), 0};
    case BH_ZINTDBL: {
      const auto& e = hcoef_elem<t_dcbiasinterval*>(b.data, i);
      return {mid(e.re), mid(e.im)};
    }
    case BH_ZINTQUAD: {
      const auto& e = hcoef_elem<t_ldcbiasinterval*>(b.data, i);
      return {mid(e.re), mid(e.im)};
    }
    default: {
      const complexe c = hcoef_test_get(b, i);
      return {c.re, c.im};
    }
  }
}
bool near(cd a, cd b) { return std::abs(a - b) <= 1e-12 * (1 + std::abs(b)); }
int rank(const Hcoef& b, int i) { return b.compact ? hcoef_test_pos(b, i) : i; }
// The cells these kernels use, each kind's after its element cells.
void varang_cells(int k) {
  hcoef_elemkernels_numbercells(k);
  hcoef_cplxkernels_numbercells(k);
  hcoef_varang_numbercells(k);
}
const t_homogtabexp_base* table(int d) { return hcoef_test_table(d); }
int width(int d) { return hcoef_test_width(d); }

// The real kind whose numbers the multipliers of blocks of kind k are: GMP
// integers for the GMP kinds (converted by the kernels to rationals).
int multkind(int k) {
  const int r = gc_BHReel[k] ? gc_BHReel[k] : k;
  return r == BH_RATMP ? BH_INTMP : r;
}
// Multipliers of the dependent variables, numbers of kind `kind`.
struct t_deps {
  std::vector<int> pos, m;
  std::vector<coef> mult;
  t_deps(std::vector<int> p, std::vector<int> mm, int kind = BH_INTMP) : pos(p), m(mm) {
    for (int x : m) mult.push_back(hcoef_test_cst(kind, x));
  }
  ~t_deps() {
    for (coef& c : mult) hcoef_test_drop(c);
  }
  // i sum e_j m_j of the monomial of rank r in degree d
  cd freq(int d, int r) const {
    const std::vector<unsigned> e = homog_test_row(d, r);
    double s = 0;
    for (size_t j = 0; j < pos.size(); ++j) s += (int)e[pos[j]] * m[j];
    return {0, s};
  }
};

int partner(int k) { return gc_BHCplx[k] ? gc_BHCplx[k] : k; }

// One integration as the driver makes it: the copy converted to the complex
// partner kind, the kernel of (copy kind, input kind).
void integrate(Hcoef* per, Hcoef* sec, int d, coef base, int num, t_deps& dep) {
  const int w = width(d);
  coef_kindrec(per->kind).Hcoef_integ_varang[sec->kind][sec->compact][w](
      per, sec, &base, num, (int)dep.pos.size(), dep.pos.data(), dep.mult.data(), table(d), 1e-20);
}
Hcoef periodic_copy(const Hcoef& b) {
  Hcoef c = Hcoef_copy(b);
  EXPECT_TRUE(changtype_coef(&c, partner(b.kind)));
  return c;
}

// Every kind as the secular block, dense and compacted: the periodic block
// holds v * num / frequency where the frequency is not 0, the secular block v
// where it is; multipliers 1, -1 and 2, the third variable independent.
TEST(HcoefVarang, IntegrationOfEveryKindMatchesTheMonomials) {
  t_hcoef_kernel_cells cells{varang_cells};
  t_homog_state st(4, 5);
  std::mt19937 g(16103);
  for (int k : hcoef_test_kinds())
    for (int d : {0, 2, 4})
      for (int c : {0, 1, 2})
        for (int num : {1, -3}) {
          const std::string what = std::to_string(k) + " d" + std::to_string(d) + " c" + std::to_string(c);
          t_deps dep({0, 1, 3}, {1, -1, 2}, multkind(k));
          Hcoef sec = hcoef_test_random_block(g, k, d, c);
          Hcoef in = Hcoef_copy(sec);
          Hcoef per = periodic_copy(sec);
          integrate(&per, &sec, d, coef_zero(), num, dep);
          ASSERT_EQ(zlk_errorflag(), 0) << what;
          const int want = k == BH_ZINTMP || k == BH_INTMP ? BH_ZRATMP : partner(k);
          EXPECT_EQ(per.kind, want) << what;
          EXPECT_EQ(sec.kind, k) << what;
          for (int i = 0; i < (int)in.count; ++i) {
            const cd f = dep.freq(d, rank(in, i)), v = val(in, i);
            const bool secular = f == cd(0, 0);
            EXPECT_TRUE(near(val(per, i), secular ? cd(0, 0) : v * (double)num / f)) << what << " i" << i;
            EXPECT_TRUE(near(val(sec, i), secular ? v : cd(0, 0))) << what << " i" << i;
            if (c) {
              EXPECT_EQ(hcoef_test_pos(per, i), hcoef_test_pos(in, i));
            }
          }
          for (Hcoef* x : {&sec, &per, &in}) Hcoef_free(x);
        }
}

// Degree 256 reads a 16-bit table.
TEST(HcoefVarang, SixteenBitTables) {
  t_hcoef_kernel_cells cells{varang_cells};
  t_homog_state st(2, 256);
  std::mt19937 g(256);
  t_deps dep({1}, {1});
  ASSERT_EQ(width(256), 2);
  for (int c : {0, 2}) {
    Hcoef sec = hcoef_test_random_block(g, BH_RATMP, 256, c);
    Hcoef in = Hcoef_copy(sec);
    Hcoef per = periodic_copy(sec);
    integrate(&per, &sec, 256, coef_zero(), 1, dep);
    for (int i = 0; i < (int)in.count; ++i) {
      const cd f = dep.freq(256, rank(in, i));
      EXPECT_TRUE(near(val(per, i), f == cd(0, 0) ? cd(0, 0) : val(in, i) / f)) << i;
    }
    for (Hcoef* x : {&sec, &per, &in}) Hcoef_free(x);
  }
}

// Variables x, y with multipliers 1 and -1: x*y is secular, x^2*y is divided
// by i, x*y^2 by -i; exact frequencies that are not 0 are divided however
// small; floating ones at the threshold are secular, NaN ones divided.
TEST(HcoefVarang, SecularTermsAndExactFrequencies) {
  t_hcoef_kernel_cells cells{varang_cells};
  t_homog_state st(2, 3);
  // degree 3 ranks: 0 y^3, 1 x y^2, 2 x^2 y, 3 x^3
  {
    t_deps dep({0, 1}, {1, -1});
    Hcoef sec = hcoef_test_block(BH_DBL, {{5, 0}, {7, 0}, {9, 0}});
    Hcoef per = periodic_copy(sec);
    integrate(&per, &sec, 2, coef_zero(), 2, dep);  // degree 2: 0 y^2, 1 x y, 2 x^2
    EXPECT_EQ(val(per, 0), cd(0, 5));               // y^2: frequency -2i, 5 * 2 / -2i
    EXPECT_EQ(val(per, 1), cd(0, 0));
    EXPECT_EQ(val(per, 2), cd(0, -9));
    EXPECT_EQ(val(sec, 0), cd(0, 0));
    EXPECT_EQ(val(sec, 1), cd(7, 0));
    EXPECT_EQ(val(sec, 2), cd(0, 0));
    for (Hcoef* x : {&sec, &per}) Hcoef_free(x);
    sec = hcoef_test_block(BH_ZDBL, {{1, 0}, {1, 0}, {1, 0}}, 1, {1, 2, 3}, 4);
    per = periodic_copy(sec);
    integrate(&per, &sec, 3, coef_zero(), 1, dep);
    EXPECT_EQ(val(per, 0), cd(0, 1));   // x y^2: 1 / -i
    EXPECT_EQ(val(per, 1), cd(0, -1));  // x^2 y: 1 / i
    EXPECT_EQ(val(per, 2), cd(0, -1.0 / 3));
    for (Hcoef* x : {&sec, &per}) Hcoef_free(x);
  }
  // numerator 0: divided elements are 0 in both blocks, secular ones kept
  {
    t_deps dep({0, 1}, {1, -1});
    Hcoef sec = hcoef_test_block(BH_RATMP, {{3, 0}, {4, 0}, {6, 0}});
    Hcoef per = periodic_copy(sec);
    integrate(&per, &sec, 2, coef_zero(), 0, dep);
    for (int i : {0, 1, 2}) EXPECT_EQ(val(per, i), cd(0, 0));
    EXPECT_EQ(val(sec, 0), cd(0, 0));
    EXPECT_EQ(val(sec, 1), cd(4, 0));
    EXPECT_EQ(val(sec, 2), cd(0, 0));
    for (Hcoef* x : {&sec, &per}) Hcoef_free(x);
  }
  // Gaussian integers, frequency 3i: factor -i/3, exact, into complex GMP rationals
  {
    t_deps dep({0}, {3});
    Hcoef sec = hcoef_test_block(BH_ZINTMP, {{0, 0}, {1, 2}});
    Hcoef per = periodic_copy(sec);
    integrate(&per, &sec, 1, coef_zero(), 1, dep);
    ASSERT_EQ(per.kind, BH_ZRATMP);
    const t_zratmp& e = hcoef_elem<t_zratmp*>(per.data, 1);  // (1 + 2i) / 3i = 2/3 - i/3
    EXPECT_EQ(mpq_cmp_si(e.re, 2, 3), 0);
    EXPECT_EQ(mpq_cmp_si(e.im, -1, 3), 0);
    for (Hcoef* x : {&sec, &per}) Hcoef_free(x);
  }
  // a GMP rational multiplier of 10^-30: divided exactly, 1 / (10^-30 i) = -10^30 i
  {
    t_deps dep({0}, {1});
    hcoef_test_drop(dep.mult[0]);
    mpq_t q;
    mpq_init(q);
    mpq_set_str(q, "1/1000000000000000000000000000000", 10);
    dep.mult[0] = copy2coef(q);
    mpq_clear(q);
    Hcoef sec = hcoef_test_block(BH_RATMP, {{0, 0}, {1, 0}});
    Hcoef per = periodic_copy(sec);
    integrate(&per, &sec, 1, coef_zero(), 1, dep);
    const t_zratmp& e = hcoef_elem<t_zratmp*>(per.data, 1);
    EXPECT_EQ(mpq_sgn(e.re), 0);
    mpz_t want;
    mpz_init_set_str(want, "-1000000000000000000000000000000", 10);
    EXPECT_EQ(mpz_cmp(mpq_numref(e.im), want), 0);
    EXPECT_EQ(mpz_cmp_ui(mpq_denref(e.im), 1), 0);
    mpz_clear(want);
    EXPECT_EQ(val(sec, 1), cd(0, 0));
    for (Hcoef* x : {&sec, &per}) Hcoef_free(x);
  }
  // floating kinds: base frequency 1e-20 is secular, NaN divided
  for (int k : {BH_ZDBL, BH_ZQUAD, BH_ZFPMP}) {
    t_deps dep({0}, {1}, multkind(k));
    for (double w : {1e-20, (double)NAN}) {
      Hcoef sec = hcoef_test_block(k, {{2, 0}, {3, 0}});  // degree 1: y, x
      Hcoef per = periodic_copy(sec);
      coef base = k == BH_ZQUAD ? quadstack2coef(w) : doublcoef(w);
      integrate(&per, &sec, 1, base, 1, dep);
      hcoef_test_drop(base);
      if (std::isnan(w)) {
        EXPECT_TRUE(std::isnan(val(per, 0).real())) << k;
        EXPECT_EQ(val(sec, 0), cd(0, 0)) << k;
      } else {
        EXPECT_EQ(val(per, 0), cd(0, 0)) << k;
        EXPECT_EQ(val(sec, 0), cd(2, 0)) << k;
        EXPECT_TRUE(near(val(per, 1), cd(0, -3))) << k;
      }
      EXPECT_EQ(val(sec, 1), cd(0, 0)) << k;
      for (Hcoef* x : {&sec, &per}) Hcoef_free(x);
    }
  }
}

// A double multiplier for an exact block is read as the rational it is; a
// value with no form in the block's numbers is run-time error 473.
TEST(HcoefVarang, MultipliersJoinTheBlocksNumbers) {
  t_hcoef_kernel_cells cells{varang_cells};
  t_homog_state st(1, 2);
  t_deps dep({0}, {1});
  hcoef_test_drop(dep.mult[0]);
  dep.mult[0] = doublcoef(4.0);
  Hcoef sec = hcoef_test_block(BH_INTMP, {{1, 0}});
  Hcoef per = periodic_copy(sec);
  integrate(&per, &sec, 1, coef_zero(), 1, dep);
  ASSERT_EQ(per.kind, BH_ZRATMP);
  EXPECT_EQ(mpq_cmp_si(hcoef_elem<t_zratmp*>(per.data, 0).im, -1, 4), 0);
  for (Hcoef* x : {&sec, &per}) Hcoef_free(x);
  coef alien = coef_zero();
  alien.flag = BH_UNUSED17;  // a kind with no conversion to any numbers
  dep.mult[0] = alien;
  sec = hcoef_test_block(BH_RATMP, {{1, 0}});
  per = periodic_copy(sec);
  EXPECT_TRUE(raises(473, [&] { integrate(&per, &sec, 1, coef_zero(), 1, dep); }));
  EXPECT_EQ(val(sec, 0), cd(1, 0)) << "the input block is unchanged";
  dep.mult[0] = coef_zero();
  for (Hcoef* x : {&sec, &per}) Hcoef_free(x);
}

// Interval blocks: quotients enclose the exact ones; a frequency [0, 0] is
// secular; one that holds 0 and other values is run-time error 714 and the
// input block is left as it was.
TEST(HcoefVarang, IntervalFrequencies) {
  t_hcoef_kernel_cells cells{varang_cells};
  t_homog_state st(2, 2);
  t_deps dep({0, 1}, {1, -1}, BH_INTDBL);
  for (int k : {BH_INTDBL, BH_ZINTQUAD}) {
    Hcoef sec = hcoef_test_block(k, {{1, 0}, {5, 0}, {1, 0}});  // y^2, x y, x^2
    Hcoef per = periodic_copy(sec);
    hcoef_test_drop(dep.mult[0]);
    dep.mult[0] = hcoef_test_cst(multkind(k), 3);
    integrate(&per, &sec, 2, coef_zero(), 1, dep);  // x^2: 1 / 6i, x y: 1 / 2i
    ASSERT_EQ(zlk_errorflag(), 0);
    auto im = [&](int i) {
      return k == BH_INTDBL ? hcoef_elem<t_dcbiasinterval*>(per.data, i).im
                            : t_dbiasinterval{hcoef_elem<t_ldcbiasinterval*>(per.data, i).im.inf,
                                              hcoef_elem<t_ldcbiasinterval*>(per.data, i).im.sup};
    };
    EXPECT_LE(im(2).inf, -1.0 / 6);
    EXPECT_GE(im(2).sup, -1.0 / 6);
    EXPECT_LT(im(2).inf, im(2).sup) << "1/6 is no double: its enclosure has a width";
    EXPECT_LT(im(2).sup - im(2).inf, 1e-15);
    Hcoef_free(&sec);
    Hcoef_free(&per);
    // multipliers 1 and -1 again: x y is secular ([0, 0])
    hcoef_test_drop(dep.mult[0]);
    dep.mult[0] = hcoef_test_cst(multkind(k), 1);
    sec = hcoef_test_block(k, {{1, 0}, {5, 0}, {1, 0}});
    per = periodic_copy(sec);
    integrate(&per, &sec, 2, coef_zero(), 1, dep);
    EXPECT_EQ(val(sec, 1), cd(5, 0));
    EXPECT_EQ(val(per, 1), cd(0, 0));
    Hcoef_free(&sec);
    Hcoef_free(&per);
  }
  // a base frequency [-1, 1]
  t_dbiasinterval* w;
  allocate(w);
  *w = {-1, 1};
  coef base = intdbl2coef(w);
  Hcoef sec = hcoef_test_block(BH_INTDBL, {{1, 0}, {5, 0}, {1, 0}});
  Hcoef per = periodic_copy(sec);
  EXPECT_TRUE(raises(714, [&] { integrate(&per, &sec, 2, base, 1, dep); }));
  for (int i : {0, 1, 2}) EXPECT_EQ(val(sec, i), i == 1 ? cd(5, 0) : cd(1, 0));
  hcoef_test_drop(base);
  for (Hcoef* x : {&sec, &per}) Hcoef_free(x);
}

// Derivation: every kind, dense and compacted, element times
// base + i sum e_j m_j; real blocks become their complex partner.
TEST(HcoefVarang, DerivationOfEveryKindMatchesTheMonomials) {
  t_hcoef_kernel_cells cells{varang_cells};
  t_homog_state st(3, 4);
  std::mt19937 g(16108);
  for (int k : hcoef_test_kinds())
    for (int d : {0, 1, 4})
      for (int c : {0, 1, 2})
        for (int base : {0, 1}) {
          const std::string what = std::to_string(k) + " d" + std::to_string(d) + " c" + std::to_string(c);
          t_deps dep({0, 2}, {3, -2}, multkind(k));
          Hcoef b = hcoef_test_random_block(g, k, d, c);
          Hcoef in = Hcoef_copy(b);
          coef D = base ? hcoef_test_cst(multkind(k), base) : coef_zero();
          coef_kindrec(k).Hcoef_Hbcderdep[c][width(d)](&st.tc.ctx, &b, table(d), D, (char)dep.pos.size(),
                                                        dep.pos.data(), dep.mult.data());
          ASSERT_EQ(zlk_errorflag(), 0) << what;
          EXPECT_EQ(b.kind, partner(k)) << what;
          EXPECT_EQ(b.count, in.count);
          for (int i = 0; i < (int)in.count; ++i) {
            EXPECT_TRUE(near(val(b, i), val(in, i) * ((double)base + dep.freq(d, rank(in, i))))) << what << " i" << i;
            if (c) {
              EXPECT_EQ(hcoef_test_pos(b, i), hcoef_test_pos(in, i));
            }
          }
          if (base) hcoef_test_drop(D);
          Hcoef_free(&b);
          Hcoef_free(&in);
        }
}

// D = 1, multiplier 2, exponent 1: times 1 + 2i; exponents 0 and D = 0: a
// complex block of zeros; an empty block is untouched in every cell.
TEST(HcoefVarang, DerivationEdges) {
  t_hcoef_kernel_cells cells{varang_cells};
  t_homog_state st(2, 2);
  t_deps dep({1}, {2});
  coef one = hcoef_test_cst(BH_INTMP, 1);
  Hcoef b = hcoef_test_block(BH_DBL, {{0, 0}, {5, 0}}, 2, {0, 1}, 2);  // y, x
  coef_kindrec(BH_DBL).Hcoef_Hbcderdep[2][1](&st.tc.ctx, &b, table(1), one, 1, dep.pos.data(), dep.mult.data());
  EXPECT_EQ(b.kind, BH_ZDBL);
  EXPECT_EQ(b.compact, 2);
  EXPECT_EQ(hcoef_test_pos(b, 1), 1);
  EXPECT_EQ(val(b, 1), cd(5, 0));  // x: exponent 0 in y
  Hcoef_free(&b);
  b = hcoef_test_block(BH_INTMP, {{7, 0}, {0, 0}});
  coef_kindrec(BH_INTMP).Hcoef_Hbcderdep[0][1](&st.tc.ctx, &b, table(1), one, 1, dep.pos.data(), dep.mult.data());
  EXPECT_EQ(b.kind, BH_ZINTMP);
  EXPECT_EQ(val(b, 0), cd(7, 14));  // y: 7 (1 + 2i)
  Hcoef_free(&b);
  b = hcoef_test_block(BH_RATMP, {{7, 0}});  // degree 0: every exponent 0
  coef_kindrec(BH_RATMP).Hcoef_Hbcderdep[0][1](&st.tc.ctx, &b, table(0), coef_zero(), 1, dep.pos.data(),
                                                dep.mult.data());
  EXPECT_EQ(b.kind, BH_ZRATMP);
  EXPECT_EQ(val(b, 0), cd(0, 0));
  Hcoef_free(&b);
  hcoef_test_drop(one);
  for (int c = 0; c < 3; ++c)
    for (int w : {1, 2}) {
      Hcoef e{nullptr, nullptr, 0, BH_ZERO, (eBHTypeCompact)c};
      coef_kindrec(BH_ZERO).Hcoef_Hbcderdep[c][w](&st.tc.ctx, &e, table(1), coef_zero(), 1, dep.pos.data(),
                                                   dep.mult.data());
      EXPECT_EQ(e.kind, BH_ZERO);
      EXPECT_EQ(e.data, nullptr);
    }
}

// Splitting: each stored element stays in exactly one of the block and its
// copy, in the block when its monomial holds a dependent variable.
TEST(HcoefVarang, SplittingOfEveryKind) {
  t_hcoef_kernel_cells cells{varang_cells};
  t_homog_state st(3, 4);
  std::mt19937 g(16109);
  for (int k : hcoef_test_kinds())
    for (int d : {0, 2, 4})
      for (int c : {0, 1, 2})
        for (const std::vector<int>& pos : {std::vector<int>{1}, std::vector<int>{0, 2}}) {
          const std::string what = std::to_string(k) + " d" + std::to_string(d) + " c" + std::to_string(c);
          Hcoef b = hcoef_test_random_block(g, k, d, c);
          Hcoef copy = Hcoef_copy(b);
          Hcoef in = Hcoef_copy(b);
          coef_kindrec(k).Hcoef_Hsplitser[c][width(d)](&b, &copy, table(d), (int)pos.size(), pos.data());
          for (int i = 0; i < (int)in.count; ++i) {
            const std::vector<unsigned> e = homog_test_row(d, rank(in, i));
            bool dep = false;
            for (int p : pos) dep |= e[p] != 0;
            EXPECT_EQ(val(b, i), dep ? val(in, i) : cd(0, 0)) << what;
            EXPECT_EQ(val(copy, i), dep ? cd(0, 0) : val(in, i)) << what;
          }
          EXPECT_EQ(b.kind, k);
          for (Hcoef* x : {&b, &copy, &in}) Hcoef_free(x);
        }
}

}  // namespace
