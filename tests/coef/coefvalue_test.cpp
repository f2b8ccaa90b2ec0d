#include <gtest/gtest.h>
#include <cstdlib>
#include "coef/coefvalue.h"
#include "coef_testing.h"

static void freegmp(coef& c) {
  if (c.flag == BH_INTMP) {
    auto* z = coef_ptr<__mpz_struct(*)[1]>(c);
    mpz_clear(*z);
    free(z);
  } else if (c.flag == BH_RATMP) {
    auto* q = coef_ptr<__mpq_struct(*)[1]>(c);
    mpq_clear(*q);
    free(q);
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
TEST(CoefValueDeathTest, ReadingAnUnacceptedKindIsInternalError) {
  EXPECT_EXIT(read_rational_as_gaussian(), ::testing::ExitedWithCode(1), "coef2data<t_zintmp>");
}
