#include <gtest/gtest.h>
#include <cmath>
#include <cstdlib>
#include <random>
#include <mpc.h>
#include "runtime/objects/objects.h"
#include "coef/intmodcoef.h"
#include "coef/coefnum_valueops.h"
#include "coef/coefutil.h"
#include "coef/coefvalue.h"
#include "coef_testing.h"

static void freegmp(coef& c) {
  if (c.flag == BH_INTMP) {
    auto* z = coef_ptr<__mpz_struct(*)[1]>(c);
    mpz_clear(*z);
    zlk_mpzcell_free(z);
  } else if (c.flag == BH_RATMP) {
    auto* q = coef_ptr<__mpq_struct(*)[1]>(c);
    mpq_clear(*q);
    zlk_mpqcell_free(q);
  }
  c.flag = BH_ZERO;
}

TEST(CoefValue, GmpRationalsTakeTheirNormalForm) {
  struct {
    long num;
    unsigned long den;
    bool canonical;
    eBHTypeCoef kind;
  } cases[] = {{6, 3, true, BH_INTMP}, {6, 3, false, BH_RATMP}, {1, 2, true, BH_RATMP}, {0, 5, true, BH_ZERO}};
  for (auto& cs : cases) {
    mpq_t q;
    mpq_init(q);
    mpq_set_si(q, cs.num, cs.den);
    if (cs.canonical) mpq_canonicalize(q);
    coef c = copy2coef(q);
    EXPECT_EQ(c.flag, cs.kind) << cs.num << "/" << cs.den << (cs.canonical ? "" : " raw");
    if (c.flag != BH_ZERO) {
      mpq_t back;
      mpq_init(back);
      coef2data(back, c);
      EXPECT_EQ(mpq_cmp(back, q), 0);
      mpq_clear(back);
    }
    freegmp(c);
    mpq_clear(q);
  }
}

// Frees what the value builders put in a coefficient, whatever the kind: the
// kernel's own release, through the kind's row, so that every kind of the table
// is freed as the kernel frees it.
static void release(coef& c) { annulcoef(&c); }

// Normal forms of the value builders: zero is kind 0 whatever the type, a complex
// value with a zero imaginary part takes its real kind, intervals keep theirs.
TEST(CoefValue, BuildersGiveTheNormalForm) {
  coef_test_tables();
  const double nan = std::nan("");
  struct Case {
    const char* what;
    coef (*make)();
    int kind;
  } cases[] = {
      {"double 0.0", [] { return copy2coef(0.0); }, BH_ZERO},
      {"double -0.0", [] { return copy2coef(-0.0); }, BH_ZERO},
      {"double NaN", [] { return copy2coef(std::nan("")); }, BH_DBL},
      {"0.0", [] { return copy2coef(complexe{0.0, 0.0}); }, BH_ZERO},
      {"-0.0", [] { return copy2coef(complexe{-0.0, 0.0}); }, BH_ZERO},
      {"complex (0,NaN)", [] { return copy2coef(complexe{0.0, std::nan("")}); }, BH_ZDBL},
      {"complex (NaN,0)", [] { return copy2coef(complexe{std::nan(""), 0.0}); }, BH_DBL},
      {"rational 0/3", [] { return copy2coef(rationnel{0, 3}); }, BH_ZERO},
      {"rational 1/3", [] { return copy2coef(rationnel{1, 3}); }, BH_RAT},
      {"quad 2+0i", [] { return copy2coef(zquad{2.0, 0.0}); }, BH_QUAD},
      {"quad 0+1i", [] { return copy2coef(zquad{0.0, 1.0}); }, BH_ZQUAD},
      {"quad 0+0i", [] { return copy2coef(zquad{0.0, 0.0}); }, BH_ZERO},
      {"moved quad 0+0i", [] {
         auto* z = static_cast<zquad*>(malloc(sizeof(zquad)));
         *z = {0.0, 0.0};
         return move2coef(z);  // the cell is freed
       }, BH_ZERO},
      {"mpc 3+0i", [] {
         mpc_t z;
         mpc_init2(z, 53);
         mpc_set_ui(z, 3, MPC_RNDNN);
         coef c = copy2coef(z);
         mpc_clear(z);
         return c;
       }, BH_FPMP},
      {"mpc 0+0i", [] {
         mpc_t z;
         mpc_init2(z, 53);
         mpc_set_ui(z, 0, MPC_RNDNN);
         coef c = move2coef(z);  // the cell made for it is freed again
         mpc_clear(z);
         return c;
       }, BH_ZERO},
      {"mpc 1+2i", [] {
         mpc_t z;
         mpc_init2(z, 53);
         mpc_set_ui_ui(z, 1, 2, MPC_RNDNN);
         coef c = move2coef(z);
         mpc_clear(z);
         return c;
       }, BH_ZFPMP},
      {"mpfr 0", [] {
         mpfr_t f;
         mpfr_init2(f, 53);
         mpfr_set_ui(f, 0, MPFR_RNDN);
         coef c = copy2coef(f);
         mpfr_clear(f);
         return c;
       }, BH_ZERO},
      {"Gaussian 5+0i", [] {
         t_zintmp z;
         mpz_init_set_ui(z.re, 5), mpz_init(z.im);
         coef c = move2coef(z);
         mpz_clear(z.re), mpz_clear(z.im);
         return c;
       }, BH_INTMP},
      {"quad cell 0", [] {
         const double x = 0.0;
         return copy2coef(&x);
       }, BH_ZERO},
      {"quad cell NaN", [] {
         const double x = std::nan("");
         return copy2coef(&x);
       }, BH_QUAD},
      {"moved quad cell 0 is taken untested", [] {
         auto* x = static_cast<double*>(malloc(sizeof(double)));
         *x = 0.0;
         return move2coef(x);
       }, BH_QUAD},
      {"residue 0", [] { return copy2coef((unsigned char)0); }, BH_ZERO},
      {"interval [0,0]", [] { return copy2coef(t_dbiasinterval{0.0, 0.0}); }, BH_INTDBL},
      // a complex interval with the imaginary part [0, 0] is its real kind
      {"complex interval 0", [] { return copy2coef(t_dcbiasinterval{{0, 0}, {0, 0}}); }, BH_ZERO},
      {"complex interval [1,2]+i[0,0]", [] { return copy2coef(t_dcbiasinterval{{1, 2}, {0, 0}}); }, BH_INTDBL},
      {"complex interval [0,0]+i[-1,1]", [] { return copy2coef(t_dcbiasinterval{{0, 0}, {-1, 1}}); }, BH_ZINTDBL},
      {"quad complex interval [1,2]+i[-0,0]", [] { return copy2coef(t_ldcbiasinterval{{1, 2}, {-0.0, 0}}); },
       BH_INTQUAD},
  };
  (void)nan;
  for (const Case& c : cases) {
    coef r = c.make();
    EXPECT_EQ(r.flag, c.kind) << c.what;
    release(r);
  }
}

// A quad copy lives in a cell of its own, a moved cell is the coefficient's; a
// residue sits at byte 0 under the kind its width was given at start-up.
TEST(CoefValue, QuadCellsAndResidues) {
  coef_test_tables();
  const double x = 2.5;
  coef c = copy2coef(&x);
  ASSERT_EQ(c.flag, BH_QUAD);
  EXPECT_NE(coef_ptr<double*>(c), &x);
  EXPECT_EQ(*coef_ptr<double*>(c), 2.5);
  double* cell = static_cast<double*>(malloc(sizeof(double)));
  *cell = -1.0;
  coef m = move2coef(cell);
  EXPECT_EQ(coef_ptr<double*>(m), cell);
  // reading a number into a quad writes the pointed-to double
  t_slot_override rd(g_zlk_coef_vtable[BH_QUAD].coef2dbl, +[](coef const* q) { return *coef_ptr<double*>(*q); });
  double out = 0, *pout = &out;
  coef2data(pout, c);
  EXPECT_EQ(out, 2.5);
  release(c);
  release(m);

  t_slot_override k8(t_intmodcoef<unsigned char>::s_type, (eBHTypeCoef)64);
  t_slot_override k16(t_intmodcoef<unsigned short>::s_type, (eBHTypeCoef)65);
  t_slot_override k32(t_intmodcoef<unsigned int>::s_type, (eBHTypeCoef)66);
  unsigned char r8 = 200;
  unsigned short r16 = 60000;
  unsigned int r32 = 4000000000u;
  coef a = move2coef(r8), b = copy2coef(r16), d = copy2coef(r32);
  EXPECT_EQ(a.flag, 64);
  EXPECT_EQ(b.flag, 65);
  EXPECT_EQ(d.flag, 66);
  EXPECT_EQ(t_intmodcoef<unsigned char>::coef2type(a), 200);
  EXPECT_EQ(t_intmodcoef<unsigned short>::coef2type(b), 60000);
  EXPECT_EQ(t_intmodcoef<unsigned int>::coef2type(d), 4000000000u);
  unsigned int z32 = 0;
  EXPECT_EQ(move2coef(z32).flag, BH_ZERO);
}

// A copied MPFR takes the context's precision, a moved one keeps its own.
TEST(CoefValue, MpfrPrecisionOfCopyAndMove) {
  coef_test_tables();
  t_cctx ctx;
  t_cctx* old = t_cctx::getLocalCctx();
  t_cctx::setLocalCctx(&ctx);
  mpfr_t f;
  mpfr_init2(f, 200);
  mpfr_const_pi(f, MPFR_RNDN);
  coef c = copy2coef(f);
  ASSERT_EQ(c.flag, BH_FPMP);
  EXPECT_EQ(mpfr_get_prec(*coef_ptr<__mpfr_struct(*)[1]>(c)), (mpfr_prec_t)ctx.getMpfrBitPrecision());
  coef m = move2coef(f);
  ASSERT_EQ(m.flag, BH_FPMP);
  EXPECT_EQ(mpfr_get_prec(*coef_ptr<__mpfr_struct(*)[1]>(m)), 200);
  EXPECT_TRUE(mpfr_zero_p(f) || mpfr_nan_p(f)) << "the moved-from value no longer holds pi";
  release(c);
  release(m);
  mpfr_clear(f);
  t_cctx::setLocalCctx(old);
}

// Complex GMP rationals on random parts: the kind follows the value (19, 23, 18,
// 22 or 0) and reading the coefficient back gives the canonical input, through
// the copy and through the move.
TEST(CoefValue, ComplexRationalsRoundTrip) {
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> num(-3, 3), den(1, 3);
  for (int i = 0; i < 400; ++i) {
    t_zratmp x;
    mpq_init(x.re), mpq_init(x.im);
    mpq_set_si(x.re, num(rng), den(rng));
    mpq_set_si(x.im, i % 3 ? num(rng) : 0, den(rng));
    mpq_canonicalize(x.re), mpq_canonicalize(x.im);
    const bool imzero = mpq_sgn(x.im) == 0;
    const bool integral = mpz_cmp_ui(mpq_denref(x.re), 1) == 0 && mpz_cmp_ui(mpq_denref(x.im), 1) == 0;
    int want = imzero ? (mpq_sgn(x.re) == 0 ? BH_ZERO : integral ? BH_INTMP : BH_RATMP)
                      : (integral ? BH_ZINTMP : BH_ZRATMP);
    for (int moved = 0; moved < 2; ++moved) {
      coef c;
      if (moved) {
        auto* cellp = static_cast<t_zratmp*>(malloc(sizeof(t_zratmp)));
        mpq_init(cellp->re), mpq_init(cellp->im);
        mpq_set(cellp->re, x.re), mpq_set(cellp->im, x.im);
        c = move2coef(cellp);
      } else {
        c = copy2coef(&x);
      }
      ASSERT_EQ(c.flag, want) << i << " moved " << moved;
      t_zratmp back;
      mpq_init(back.re), mpq_init(back.im);
      coef2data(back, c);
      EXPECT_TRUE(mpq_equal(back.re, x.re) && mpq_equal(back.im, x.im)) << i;
      mpq_clear(back.re), mpq_clear(back.im);
      release(c);
    }
    mpq_clear(x.re), mpq_clear(x.im);
  }
}

// Intervals read back as complex intervals, a real one with a zero imaginary part.
TEST(CoefValue, IntervalsReadBack) {
  coef r = copy2coef(t_dbiasinterval{1.0, 2.0});
  t_dcbiasinterval z{{9, 9}, {9, 9}};
  coef2data(z, r);
  EXPECT_EQ(z.re.inf, 1.0);
  EXPECT_EQ(z.re.sup, 2.0);
  EXPECT_EQ(z.im.inf, 0.0);
  EXPECT_EQ(z.im.sup, 0.0);
  coef zero = coef_zero();
  coef2data(z, zero);
  EXPECT_EQ(z.re.sup, 0.0);
  release(r);
}

static void read_rational_as_gaussian() {
  mpq_t q;
  mpq_init(q);
  mpq_set_ui(q, 1, 2);
  coef c = copy2coef(q);
  t_zintmp z;
  mpz_init(z.re);
  mpz_init(z.im);
  coef2data(z, c);
}
static void read_double_interval_as_complex_quad_interval() {
  coef c = copy2coef(t_dbiasinterval{1.0, 2.0});
  t_ldcbiasinterval z;
  coef2data(z, c);
}
TEST(CoefValueDeathTest, ReadingAnUnacceptedKindIsInternalError) {
  EXPECT_EXIT(read_rational_as_gaussian(), ::testing::ExitedWithCode(1), "coef2data<t_zintmp>");
  EXPECT_EXIT(read_double_interval_as_complex_quad_interval(), ::testing::ExitedWithCode(1),
              "coef2data<t_zintquad_stack>");
}
