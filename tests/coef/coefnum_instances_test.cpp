// The generic number entries instantiated over the complex double and over the
// cell forms of the GMP rational and MPFR kinds, with those kinds' own typed
// members: normalisation of results, storage and precision of reused cells, and
// the in-place fused form that keeps a rational's kind.
#include <gmp.h>
#include <mpfr.h>
#include <cmath>
#include <cstdlib>
#include "runtime/records/records.h"
#include "coef/coefnum_valueops.h"
#include "coef/coefvalue.h"
#include "numbers/common/common.h"
#include "numbers/mpfr/mpfr.h"
#include "numbers/mp/mp.h"
#include "numbers/machine/machine.h"

// The tests use all three cell types as pointers: the pointer itself sits in a coefficient's data
// bytes, and it is dereferenced for the GMP and MPFR calls.
typedef t_ratmpcell t_mpqp;
typedef t_intmpcell t_mpzp;
typedef t_fpmpcell t_mpfrp;

#include "coef/coefnum_fmacc.h"
#include "coef/coefnum_pairarith.h"
#include "coefnum_testing.h"

namespace {

// Nothing is normalised here: zc(1, 0) stays a complex double although its imaginary part is 0, so
// such operands can be fed to the entries directly.
coef zc(double re, double im) {
  coef c = coef_zero();
  *reinterpret_cast<complexe*>(c.data) = {re, im};
  c.flag = BH_ZDBL;
  return c;
}
const complexe& zv(const coef& c) { return *reinterpret_cast<const complexe*>(c.data); }

// The caller owns the cell. mpq_set_si does not reduce, so n and d must already be in lowest
// terms, with d nonzero. A whole value such as 1/1 still gets the rational kind.
coef qc(long n, unsigned long d) {
  t_mpqp p;
  allocate(p);
  mpq_set_si(*p, n, d);
  coef c = coef_zero();
  *reinterpret_cast<t_mpqp*>(c.data) = p;
  c.flag = BH_RATMP;
  return c;
}
t_mpqp qcell(const coef& c) { return *reinterpret_cast<const t_mpqp*>(c.data); }
t_mpzp zcell(const coef& c) { return *reinterpret_cast<const t_mpzp*>(c.data); }
// The number's limbs must go before the block that points to them. The flag of c is left as it
// was, so c must not be used afterwards.
void freez(coef& c) {
  mpz_clear(*zcell(c));
  zlk_mpzcell_free(zcell(c));
}

// Giving operands different precisions lets a test tell whose cell a result ended up in. The 64
// and 100 bits used below hold any double exactly.
coef fc(double x, mpfr_prec_t prec) {
  t_mpfrp p = static_cast<t_mpfrp>(malloc(sizeof(__mpfr_struct)));
  mpfr_init2(*p, prec);
  mpfr_set_d(*p, x, MPFR_RNDN);
  coef c = coef_zero();
  *reinterpret_cast<t_mpfrp*>(c.data) = p;
  c.flag = BH_FPMP;
  return c;
}
t_mpfrp fcell(const coef& c) { return *reinterpret_cast<const t_mpfrp*>(c.data); }

TEST(CoefnumInstances, ComplexResultsTakeTheirRealKind) {
  struct Case {
    complexe dest, a, b;
    int kind;
    complexe r;
  } cases[] = {
      {{1, 1}, {0, 1}, {0, 1}, BH_ZDBL, {0, 1}},  // (1+i) + i*i = i
      {{1, 1}, {0, 1}, {-1, 0}, BH_DBL, {1, 0}},  // (1+i) + i*(-1) = 1
      {{0, 1}, {0, 1}, {-1, 0}, BH_ZERO, {0, 0}},
      {{1, 0}, {0, NAN}, {1, 0}, BH_ZDBL, {NAN, NAN}},  // NaN is not zero: stays complex
  };
  for (const Case& c : cases) {
    coef dest = zc(c.dest.re, c.dest.im), a = zc(c.a.re, c.a.im), b = zc(c.b.re, c.b.im);
    fmaccnotr_coefnum<complexe, complexe, complexe>(nullptr, &dest, a, 1, b, 1, 0);
    EXPECT_EQ(dest.flag, c.kind);
    if (c.kind == BH_DBL) {
      EXPECT_EQ(*reinterpret_cast<const double*>(dest.data), c.r.re);
    } else if (c.kind == BH_ZDBL) {
      // NaN is unequal even to itself, hence the isnan branch. In the last case the real part is
      // NaN as well, because the complex product contains NaN*0.
      EXPECT_TRUE(zv(dest).re == c.r.re || (std::isnan(zv(dest).re) && std::isnan(c.r.re)));
      EXPECT_TRUE(zv(dest).im == c.r.im || (std::isnan(zv(dest).im) && std::isnan(c.r.im)));
    }
  }
  coef x = zc(2, 3), y = zc(2, -3);
  coef s = add_coefnum<complexe>(nullptr, &x, 0, &y, 0, 0);
  ASSERT_EQ(s.flag, BH_DBL);
  EXPECT_EQ(*reinterpret_cast<const double*>(s.data), 4.0);
}

TEST(CoefnumInstances, RationalSumsNormalise) {
  coef a = qc(1, 3), b = qc(2, 3);
  // 1/3 + 2/3 is 1, which moves from the rational to the GMP integer kind, so s needs freez and
  // not the rational's clear.
  coef s = add_coefnum<t_mpqp>(nullptr, &a, 0, &b, 0, 0);
  ASSERT_EQ(s.flag, BH_INTMP);
  EXPECT_EQ(mpz_cmp_ui(*zcell(s), 1), 0);
  EXPECT_EQ(a.flag, BH_ZERO);
  EXPECT_EQ(b.flag, BH_ZERO);
  freez(s);
  coef h = qc(1, 2), mh = qc(-1, 2);
  // h is handed over (flag 0) and mh is kept (flag 1), so only mh is left for the test to clear.
  EXPECT_EQ(add_coefnum<t_mpqp>(nullptr, &h, 0, &mh, 1, 0).flag, BH_ZERO);
  EXPECT_EQ(mh.flag, BH_RATMP);
  clear(*reinterpret_cast<t_mpqp*>(mh.data));
  coef t = qc(1, 3), u = qc(1, 3);
  coef one = div_coefnum<t_mpqp>(nullptr, &t, 1, &u, 1);
  EXPECT_EQ(one.flag, BH_INTMP);
  freez(one);
  clear(*reinterpret_cast<t_mpqp*>(t.data));
  clear(*reinterpret_cast<t_mpqp*>(u.data));
}

TEST(CoefnumInstances, InPlaceRationalDestinationKeepsItsKind) {
  coef dest = qc(1, 3), a = qc(2, 3), b = qc(1, 1);
  t_mpqp cell = qcell(dest);
  // 1/3 + 2/3 * 1 is 1 again, but here the destination stays a rational in its own cell, where
  // add_coefnum would have returned an integer.
  fmaccnotr_coefnum<t_mpqp, t_mpqp, t_mpqp>(nullptr, &dest, a, 0, b, 0, 0);
  ASSERT_EQ(dest.flag, BH_RATMP);
  EXPECT_EQ(qcell(dest), cell);
  EXPECT_EQ(mpq_cmp_ui(*cell, 1, 1), 0);
  EXPECT_EQ(a.flag, BH_ZERO);
  EXPECT_EQ(b.flag, BH_ZERO);
  clear(*reinterpret_cast<t_mpqp*>(dest.data));
  // into a zero destination the product is built normalised
  coef zero = coef_zero(), x = qc(2, 3), y = qc(3, 2);
  fmaccnotr_coefnum0<t_mpqp, t_mpqp, t_mpqp>(nullptr, &zero, x, 1, y, 1, 0);
  ASSERT_EQ(zero.flag, BH_INTMP);
  freez(zero);
  clear(*reinterpret_cast<t_mpqp*>(x.data));
  clear(*reinterpret_cast<t_mpqp*>(y.data));
}

TEST(CoefnumInstances, ReusedMpfrCellKeepsItsPrecision) {
  // a fresh cell takes the context's precision (0 below)
  struct Case {
    int ka, kb;
    mpfr_prec_t prec;
  } cases[] = {{0, 1, 100}, {1, 0, 64}, {1, 1, 0}, {0, 0, 100}};
  for (const Case& c : cases) {
    coef a = fc(1.0 / 3, 100), b = fc(0.25, 64);
    coef r = add_coefnum<t_mpfrp>(nullptr, &a, c.ka, &b, c.kb, 0);
    ASSERT_EQ(r.flag, BH_FPMP);
    EXPECT_EQ(mpfr_get_prec(*fcell(r)), c.prec ? c.prec : zlk_numprec()) << c.ka << c.kb;
    // Only kept operands still own a cell. A handed-over one was reused for r or released, so
    // clearing it here would free it twice.
    if (c.ka) {
      clear(*reinterpret_cast<t_mpfrp*>(a.data));
    }
    if (c.kb) {
      clear(*reinterpret_cast<t_mpfrp*>(b.data));
    }
    clear(*reinterpret_cast<t_mpfrp*>(r.data));
  }
  coef a = fc(2.0, 64), b = fc(-2.0, 64);
  EXPECT_EQ(add_coefnum<t_mpfrp>(nullptr, &a, 0, &b, 0, 0).flag, BH_ZERO);
}

}  // namespace
