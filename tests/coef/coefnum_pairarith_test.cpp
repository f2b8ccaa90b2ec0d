// Pair arithmetic, division and fused entries of the number kinds: the double
// kind through the table, and a heap value type (the quad cell, one double)
// through the quad and complex quad kinds, which shows storage reuse and release.
#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include "runtime/records/records.h"
#include "coef/coefnum_valueops.h"
#include "numbers/common/common.h"
#include "numbers/machine/machine.h"
#include "numbers/complex/complex.h"

#include "coef/coefnum_fmacc.h"
#include "coef/coefnum_pairarith.h"
#include "coef/division.h"
#include "coefnum_testing.h"
#include "numbers/machine_testing.h"

namespace {

// A quad coefficient whose cell holds x, also when x is 0.
coef quadc(double x) { return move2coef(quad_cree(x)); }
// Returns the stored pointer by reference, so a test can compare which cell a coefficient owns as
// well as read the value in it.
double*& quadcell(coef& c) { return *reinterpret_cast<double**>(c.data); }

typedef coef (*t_row)(t_cctx*, coef*, int, coef*, int, int);
typedef coef (*t_div)(t_cctx*, coef*, int, coef*, int);

TEST(CoefnumPair, DoubleCellsFollowTheKeepFlags) {
  coefnum_test_tables();
  t_coef_vtable& d = g_zlk_coef_vtable[BH_DBL];
  struct Case {
    const char* what;
    int op;  // 0 add, 1 product, 2 truncated product, 3 division
    double a, b, r;
    int kind;
  } cases[] = {
      {"add", 0, 1.5, 2.25, 3.75, BH_DBL},   {"cancel", 0, 2.0, -2.0, 0, BH_ZERO},
      {"mul", 1, 1.5, -4.0, -6.0, BH_DBL},   {"multr", 2, 3.0, 0.5, 1.5, BH_DBL},
      {"div", 3, 7.0, 2.0, 3.5, BH_DBL},     {"underflow", 1, 1e-300, 1e-300, 0, BH_ZERO},
      {"nan", 0, NAN, 1.0, NAN, BH_DBL},
  };
  // Each case runs under all four keep combinations, with fresh operands every time because a
  // handed-over operand is changed by the call.
  for (const Case& c : cases)
    for (int ka = 0; ka < 2; ++ka)
      for (int kb = 0; kb < 2; ++kb) {
        coef a = dblc(c.a), b = dblc(c.b), r;
        switch (c.op) {
          case 0: r = d.add[BH_DBL](nullptr, &a, ka, &b, kb, 0); break;
          case 1: r = d.mulnotr[BH_DBL](nullptr, &a, ka, &b, kb, 0); break;
          case 2: r = d.multr[BH_DBL](nullptr, &a, ka, &b, kb, nullptr, 0); break;
          default: r = d.division[BH_DBL](nullptr, &a, ka, &b, kb);
        }
        SCOPED_TRACE(testing::Message() << c.what << " keep " << ka << kb);
        // The kind follows the computed value: 2 + -2 gives the zero kind, and so does 1e-300 *
        // 1e-300, whose true result 1e-600 is below the smallest double. NaN is not zero and stays
        // a double.
        EXPECT_EQ(r.flag, c.kind);
        if (c.kind == BH_DBL) {
          if (std::isnan(c.r)) {
            EXPECT_TRUE(std::isnan(dblv(r)));
          } else {
            EXPECT_EQ(dblv(r), c.r);
          }
        }
        // a handed-over operand ends with the zero kind, a kept one unchanged
        EXPECT_EQ(a.flag, ka ? BH_DBL : BH_ZERO);
        EXPECT_EQ(b.flag, kb ? BH_DBL : BH_ZERO);
        if (ka) {
          // a is NaN in one case and would then fail an equality test. b is an ordinary number
          // throughout the table, so it is compared directly.
          EXPECT_TRUE(std::isnan(c.a) || dblv(a) == c.a);
        }
        if (kb) {
          EXPECT_EQ(dblv(b), c.b);
        }
      }
}

TEST(CoefnumPair, HeapResultReusesTheHandedOverCell) {
  t_test_errors e;
  struct Case {
    int ka, kb;
    int reuse;  // 1: a's cell, 2: b's cell, 0: a fresh one
  } cases[] = {{0, 0, 1}, {0, 1, 1}, {1, 0, 2}, {1, 1, 0}};
  // When both operands are handed over, a's cell is preferred and b's is released. When both are
  // kept, neither cell may be written, so the result needs a new one.
  for (const Case& c : cases) {
    for (int op = 0; op < 3; ++op) {
      coef a = quadc(6.0), b = quadc(3.0);
      // The addresses are taken before the call, since a handed-over operand no longer gives
      // access to its cell afterwards.
      double *ca = quadcell(a), *cb = quadcell(b);
      coef r = op == 0   ? add_coefnum<double*>(nullptr, &a, c.ka, &b, c.kb, 0)
               : op == 1 ? mul_coefnum<double*>(nullptr, &a, c.ka, &b, c.kb, 0)
                         : div_coefnum<double*>(nullptr, &a, c.ka, &b, c.kb);
      SCOPED_TRACE(testing::Message() << "op " << op << " keep " << c.ka << c.kb);
      ASSERT_EQ(r.flag, BH_QUAD);
      EXPECT_EQ(*quadcell(r), op == 0 ? 9.0 : op == 1 ? 18.0 : 2.0);
      double* expect = c.reuse == 1 ? ca : c.reuse == 2 ? cb : nullptr;
      if (expect) {
        EXPECT_EQ(quadcell(r), expect);
      } else {
        EXPECT_NE(quadcell(r), ca);
        EXPECT_NE(quadcell(r), cb);
      }
      EXPECT_EQ(a.flag, c.ka ? BH_QUAD : BH_ZERO);
      EXPECT_EQ(b.flag, c.kb ? BH_QUAD : BH_ZERO);
      // What is freed depends on the flags: a kept operand still owns its cell, while a reused
      // cell now belongs to r and is freed once, through r.
      if (c.ka) clear(quadcell(a));
      if (c.kb) clear(quadcell(b));
      clear(quadcell(r));
    }
  }
  // a quad product that underflows keeps its kind; a zero sum does not
  coef a = quadc(1e-300), b = quadc(1e-300);
  // The product underflows to 0 and yet stays a quad with a cell to free, unlike the double
  // product, which turns into the zero kind.
  coef p = mul_coefnum<double*>(nullptr, &a, 0, &b, 0, 0);
  EXPECT_EQ(p.flag, BH_QUAD);
  EXPECT_EQ(*quadcell(p), 0.0);
  coef m = quadc(-2.0), n = quadc(2.0);
  EXPECT_EQ(add_coefnum<double*>(nullptr, &m, 0, &n, 0, 0).flag, BH_ZERO);
  clear(quadcell(p));
  EXPECT_EQ(zlk_errorflag(), 0);
}

TEST(CoefnumPair, MixedFormsComputeInTheirResultType) {
  machine_test_tables();
  // first-type and second-type forms over (complex quad, quad): the handed-over
  // operand of the result type gives its cell, the other is released
  coef z = zquad2coef(zquad_cree_stack(1.5, 1.0)), q = quadc(2.0);
  zquad* cz = coef_ptr<zquad*>(z);
  // (1.5 + i) + 2 is 3.5 + i, written over z's own cell. cz therefore stays valid and shows the
  // result directly.
  coef r = g_zlk_coef_vtable[BH_ZQUAD].add[BH_QUAD](nullptr, &z, 0, &q, 0, 0);
  ASSERT_EQ(r.flag, BH_ZQUAD);
  EXPECT_EQ(coef_ptr<zquad*>(r), cz);
  EXPECT_EQ(cz->re, 3.5);
  EXPECT_EQ(cz->im, 1.0);
  EXPECT_EQ(q.flag, BH_ZERO);
  coef q2 = quadc(10.0);
  // The cell to reuse now comes from the second operand: q2 is kept, r is handed over, and 10 /
  // (3.5 + i) = 10 * (3.5 - i) / 13.25 lands in the same cz. From here on r2 owns it.
  coef r2 = g_zlk_coef_vtable[BH_QUAD].division[BH_ZQUAD](nullptr, &q2, 1, &r, 0);
  ASSERT_EQ(r2.flag, BH_ZQUAD);
  EXPECT_EQ(coef_ptr<zquad*>(r2), cz);
  EXPECT_DOUBLE_EQ(cz->re, 10.0 * 3.5 / (3.5 * 3.5 + 1));
  EXPECT_DOUBLE_EQ(cz->im, -10.0 / (3.5 * 3.5 + 1));
  EXPECT_EQ(q2.flag, BH_QUAD);
  // a product whose imaginary part vanishes is a quad in a cell of its own
  coef i1 = zquad2coef(zquad_cree_stack(0.0, 1.0)), i2 = zquad2coef(zquad_cree_stack(0.0, 1.0));
  // i * i is -1 with no imaginary part. The result kind is the real quad, whose cell holds one
  // double instead of two, so neither complex cell serves for it.
  coef m = g_zlk_coef_vtable[BH_ZQUAD].mulnotr[BH_ZQUAD](nullptr, &i1, 0, &i2, 0, 0);
  ASSERT_EQ(m.flag, BH_QUAD);
  EXPECT_EQ(*coef_ptr<double*>(m), -1.0);
  // three-type form: a fresh value of the third type, zero-tested for products too
  coef x = dblc(3.0), y = quadc(-3.0);
  coef s = add_coefnum<double, double*, double>(nullptr, &x, 1, &y, 0, 0);
  EXPECT_EQ(s.flag, BH_ZERO);
  EXPECT_EQ(y.flag, BH_ZERO);
  coef zq = quadc(0.0);
  // 3 * 0 gives the zero kind here, while the one-type quad product keeps a quad holding 0.
  coef p = mul_coefnum<double, double*, double>(nullptr, &x, 0, &zq, 0, 0);
  EXPECT_EQ(p.flag, BH_ZERO);
  // Each survivor is released by the table entry of the kind it ended with. z and r are not listed
  // because their cell passed on to r2, and s and p are zero.
  for (coef* c : {&r2, &q2, &m}) g_zlk_coef_vtable[(unsigned char)c->flag].deletecoef(c);
}

TEST(CoefnumPair, ZeroDivisorIsError302ForEveryKindAndForm) {
  coefnum_test_tables();
  t_test_cctx tc;
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing: each one builds,
    // checks and releases its own operands and returns just the quotient.
    coef (*run)();
  } cases[] = {
      {"quad by quad 0", [] {
         // The divisor has the quad kind and merely holds 0, so the division has to test the
         // value; the kind alone does not reveal it.
         coef a = quadc(5.0), b = quadc(0.0);
         coef r = div_coefnum<double*>(nullptr, &a, 0, &b, 0);
         EXPECT_EQ(a.flag, BH_ZERO);  // both handed over: released
         EXPECT_EQ(b.flag, BH_ZERO);
         return r;
       }},
      {"double by quad 0", [] {
         coef a = dblc(5.0), b = quadc(0.0);
         coef r = div_coefnum_same13<double, double*>(nullptr, &a, 1, &b, 0);
         EXPECT_EQ(a.flag, BH_DBL);
         return r;
       }},
      {"quad 0 three-type", [] {
         coef a = dblc(5.0), b = quadc(0.0);
         // Both operands are kept even though the division fails, so b's cell must still be freed
         // here. The double a owns no cell.
         coef r = div_coefnum<double, double*, double>(nullptr, &a, 1, &b, 1);
         clear(quadcell(b));
         return r;
       }},
      {"division 5/0", [] { return division(dblc(5.0), 0, coef_zero(), 0); }},
      {"division 0/0", [] { return division(coef_zero(), 0, coef_zero(), 0); }},
      {"cell (2,0)", [] {
         coef a = dblc(5.0), b = coef_zero();
         return g_zlk_coef_vtable[BH_DBL].division[BH_ZERO](t_cctx::getLocalCctx(), &a, 0, &b, 0);
       }},
      {"euclid cell (2,0)", [] {
         // rem starts at 1 so that the check below proves the failing call reset it to zero.
         coef a = dblc(5.0), b = coef_zero(), rem = dblc(1.0);
         coef q = g_zlk_coef_vtable[BH_DBL].division_euclid[BH_ZERO](t_cctx::getLocalCctx(), &a, &b, &rem);
         EXPECT_EQ(rem.flag, BH_ZERO);
         return q;
       }},
  };
  for (const Case& c : cases) {
    // The capture is created anew for each case, so the message searched below comes from this
    // division.
    t_test_errors e;
    coef r = c.run();
    EXPECT_EQ(r.flag, BH_ZERO) << c.what;
    EXPECT_EQ(zlk_errorflag(), 1) << c.what;
    EXPECT_NE(e.get().find("division par zéro"), std::string::npos) << c.what;
  }
}

TEST(CoefnumPair, DivisionFrontDoor) {
  coefnum_test_tables();
  t_test_cctx tc;
  t_test_errors e;
  // Zero divided by a nonzero number is zero and raises no error, as the flag check further down
  // confirms.
  EXPECT_EQ(division(coef_zero(), 1, dblc(5.0), 1).flag, BH_ZERO);
  coef q = division(dblc(1.0), 1, dblc(4.0), 0);
  ASSERT_EQ(q.flag, BH_DBL);
  EXPECT_EQ(dblv(q), 0.25);
  EXPECT_EQ(zlk_errorflag(), 0);
  // the caller's current context is back after the division
  EXPECT_EQ(t_cctx::getLocalCctx(), &tc.ctx);
  // numbers divide exactly in the Euclidean sense
  coef a = dblc(7.0), b = dblc(2.0), rem = dblc(9.0);
  // The quotient is the full 3.5, not 3 with remainder 1, so the remainder is overwritten with
  // zero. The dividend is left at 7.
  coef eq = g_zlk_coef_vtable[BH_DBL].division_euclid[BH_DBL](&tc.ctx, &a, &b, &rem);
  EXPECT_EQ(dblv(eq), 3.5);
  EXPECT_EQ(rem.flag, BH_ZERO);
  EXPECT_EQ(dblv(a), 7.0);
  // Unlike the Euclidean entry, this one leaves its quotient in the dividend: a goes from 7 to
  // 3.5.
  g_zlk_coef_vtable[BH_DBL].division_exact[BH_DBL](&tc.ctx, &a, &b);
  EXPECT_EQ(dblv(a), 3.5);
}

TEST(CoefnumFmacc, DoubleDestinations) {
  coefnum_test_tables();
  t_test_cctx tc;
  t_coef_vtable& d = g_zlk_coef_vtable[BH_DBL];
  struct Case {
    bool zerodest;
    double dest, a, b;
    int kind;
    double r;
  } cases[] = {
      {false, 5, 2, 3, BH_DBL, 11},        {false, 6, 2, -3, BH_ZERO, 0},
      {true, 0, 2, 0.5, BH_DBL, 1},        {true, 0, 1e-300, 1e-300, BH_ZERO, 0},
      {false, 1, 1e-300, 1e-300, BH_DBL, 1},
  };
  for (const Case& c : cases)
    for (int tr = 0; tr < 2; ++tr)
      for (int ka = 0; ka < 2; ++ka) {
        // The destination's kind picks the table entry, so zerodest exercises the column for the
        // zero kind, which a double holding 0.0 would not reach.
        coef dest = c.zerodest ? coef_zero() : dblc(c.dest);
        coef a = dblc(c.a), b = dblc(c.b);
        if (tr)
          d.fmacctr[BH_DBL][dest.flag](&tc.ctx, &dest, a, ka, b, 1, nullptr, 0);
        else
          d.fmaccnotr[BH_DBL][dest.flag](&tc.ctx, &dest, a, ka, b, 1, 0);
        SCOPED_TRACE(testing::Message() << c.dest << " + " << c.a << "*" << c.b << " tr " << tr);
        // 6 + 2 * -3 cancels to the zero kind. A product that underflows leaves a destination of 1
        // unchanged and a zero destination zero.
        EXPECT_EQ(dest.flag, c.kind);
        if (c.kind == BH_DBL) {
          EXPECT_EQ(dblv(dest), c.r);
        }
        // a is passed without an address, yet its flag changes when it is handed over: the entries
        // work on the caller's coefficient, not on a copy.
        EXPECT_EQ(a.flag, ka ? BH_DBL : BH_ZERO);
        EXPECT_EQ(b.flag, BH_DBL);
      }
}

TEST(CoefnumFmacc, InPlaceEqualsProductThenSum) {
  // the three forms of dest += a*b agree with the plain double computation
  std::mt19937_64 rng(5);
  std::uniform_real_distribution<double> u(-1e3, 1e3);
  for (int i = 0; i < 2000; ++i) {
    double x = u(rng), y = u(rng), z = u(rng);
    if (i % 7 == 0) z = -x * y;  // cancellation to exactly zero at times
    coef dest = dblc(z), a = dblc(x), b = dblc(y);
    fmaccnotr_coefnum<double, double, double>(nullptr, &dest, a, 1, b, 1, 0);
    // The comparison is exact, so the entry must round as this line does, first the product and
    // then the sum. With z = -x * y the two then cancel to exactly 0.
    double want = z + x * y;
    if (want == 0.0) {
      ASSERT_EQ(dest.flag, BH_ZERO);
    } else {
      ASSERT_EQ(dest.flag, BH_DBL);
      ASSERT_EQ(dblv(dest), want);
    }
    coef d0 = coef_zero();
    // A zero destination has its own form, which yields the product alone.
    fmaccnotr_coefnum0<double, double, double>(nullptr, &d0, a, 1, b, 1, 0);
    ASSERT_EQ(dblv(d0), x * y);
  }
}

TEST(CoefnumFmacc, HeapDestinationUpdatedInItsOwnCell) {
  coef dest = quadc(1.0), a = quadc(2.0), b = quadc(-0.5);
  double* cell = quadcell(dest);
  // b is kept because it is used again below, while a is handed over and ends as zero.
  fmaccnotr_coefnum<double*, double*, double*>(nullptr, &dest, a, 0, b, 1, 0);
  EXPECT_EQ(dest.flag, BH_ZERO);  // 1 + 2*(-0.5): the cell is released
  EXPECT_EQ(a.flag, BH_ZERO);
  coef dest2 = quadc(4.0);
  cell = quadcell(dest2);
  // b serves as both factors, so both keep flags must be 1: handing it over would release a cell
  // that is still in use. The result is 4 + 0.25.
  fmacctr_coefnum<double*, double*, double*>(nullptr, &dest2, b, 1, b, 1, nullptr, 0);
  EXPECT_EQ(quadcell(dest2), cell);
  EXPECT_EQ(*cell, 4.25);
  clear(quadcell(dest2));
  clear(quadcell(b));
}

}  // namespace
