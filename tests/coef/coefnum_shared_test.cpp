// Entries every numeric kind shares, seen through the double kind's record, and
// the double kind's own small entries.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>
#include "blocks/core/core.h"
#include "coef/bool_struct.h"
#include "coef/coefnum_shared.h"
#include "coef/division.h"
#include "coef/coefutil.h"
#include "coefnum_testing.h"
#include "numbers/machine/machine.h"
#include "numbers/mp/mp.h"
#include "runtime/standin.h"
#include "runtime/containers/containers.h"
#include "series/values/values.h"
#include "series/arith/arith.h"
#include "series/division/division.h"
#include "series/products/products.h"

namespace {

// Returns the live row of the table, not a copy, so a caller sees what is registered at that
// moment. Tests here call coefnum_test_tables() before they read the table, which lets each of
// them run alone.
const t_coef_vtable& dbl() { return g_zlk_coef_vtable[BH_DBL]; }

TEST(CoefnumShared, TextOfARealNumber) {
  coefnum_test_tables();
  struct Case {
    double x;
    const char* text;
  } cases[] = {{3.0, "3"}, {2.5, "2.5"}, {-4.0, "-4"}, {1e300, "1e+300"}, {-9223372036854775808.0, "-9223372036854775808"}};
  // Whole values print without a decimal point: -2^63 comes out with all its digits, while 1e300
  // falls back to exponent form.
  for (const Case& c : cases) {
    coef x = dblc(c.x);
    char* s = dbl().coef2str(&x);
    EXPECT_STREQ(s, c.text);
    // The text belongs to the caller and comes from the C heap, so it is released with free and
    // not delete.
    free(s);
  }
  coef x = dblc(3e10);
  // The value 30000000000 is above 2147483647, the largest 32-bit int, so this checks that "%d"
  // does not cut a whole double down to an int.
  char* s = dbl().coef2strfmt("%d", &x);
  EXPECT_STREQ(s, "30000000000");
  free(s);
}

TEST(CoefnumShared, NumbersAreLeaves) {
  coefnum_test_tables();
  t_test_cctx tc;
  const t_coef_vtable& r = dbl();
  EXPECT_EQ(r.idflag, 3);
  coef x = dblc(2.5);
  EXPECT_EQ(dblv(r.ord(&x)), 2.5);
  EXPECT_EQ(r.countcoef(&x), 1u);
  // The flag starts true so that the later check proves the entry itself cleared it.
  bool flag = true;
  EXPECT_EQ(r.Pmultrmon_count(&x, nullptr, flag), 1u);
  EXPECT_FALSE(flag);
  // Starting from 4 and ending at 5 shows that the entry adds one to a running count instead of
  // setting it.
  int32_t n = 4;
  r.creedescript(&tc.ctx, &x, nullptr, nullptr, &n, 0);
  EXPECT_EQ(n, 5);
  // These are marker values: when puisminmax answers false, the lower bound must still hold what
  // the caller put there.
  int lo = 7, hi = 9;
  EXPECT_FALSE(r.puisminmax(&tc.ctx, &x, nullptr, lo, hi));
  EXPECT_EQ(lo, 7);
  // There is one flag per kind code, all false at the start. The count below then proves that
  // getring marks the double kind and no other.
  bool ring[128] = {};
  r.getring(&x, ring);
  EXPECT_TRUE(ring[BH_DBL]);
  EXPECT_EQ(std::count(ring, ring + 128, true), 1);
  EXPECT_TRUE(r.isreal(&x));
  EXPECT_EQ(r.containcplx(&x), 0);
  // the real and imaginary parts and bounds of a real number
  coef k = dblc(-1.5);
  // The last argument decides what happens to the operand: 1 keeps it, 0 uses it up and leaves the
  // zero kind. The order matters, because k must survive conj to be read by real, which then
  // empties it.
  EXPECT_EQ(dblv(r.conj(&tc.ctx, &k, 1)), -1.5);
  EXPECT_EQ(k.flag, BH_DBL);
  EXPECT_EQ(dblv(r.real(&tc.ctx, &k, 0)), -1.5);
  EXPECT_EQ(k.flag, BH_ZERO);
  coef m = dblc(4.0);
  // The imaginary part is the zero kind itself, not a double holding 0.0, and the operand is used
  // up even though its value plays no part in the result.
  EXPECT_EQ(r.imag(&tc.ctx, &m, 0).flag, BH_ZERO);
  EXPECT_EQ(m.flag, BH_ZERO);
  coef s = dblc(8.0);
  EXPECT_EQ(dblv(r.inf(&s, 1)), 8.0);
  EXPECT_EQ(dblv(r.sup(&s, 0)), 8.0);
  EXPECT_EQ(s.flag, BH_ZERO);
  // a non-zero number has no root: zero constants come out
  t_idcommon *r1 = nullptr, *r2 = nullptr, *r3 = nullptr;
  // The return value 0 is the number of roots, yet r1 still receives a new object that the caller
  // has to delete.
  EXPECT_EQ(r.roots_interval_coef(&tc.ctx, &x, false, r1, 1e-10), 0);
  ASSERT_NE(r1, nullptr);
  EXPECT_EQ(r1->getFlag(), 3);
  EXPECT_EQ(static_cast<t_constante*>(r1)->getcoef().flag, BH_ZERO);
  // The first result is released before r1 is handed over again, since the next call puts another
  // object in it.
  delete r1;
  EXPECT_EQ(r.roots_num_coef(&tc.ctx, &x, false, 1, r1, r2, r3), 0);
  for (t_idcommon* id : {r1, r2, r3}) {
    ASSERT_NE(id, nullptr);
    EXPECT_EQ(static_cast<t_constante*>(id)->getcoef().flag, BH_ZERO);
    delete id;
  }
  EXPECT_EQ(zlk_errorflag(), 0);
}

TEST(CoefnumShared, LeadingTermAndDivisibility) {
  coefnum_test_tables();
  coef x = dblc(2.0);
  t_basicvector<t_variable const*> vars(3);
  t_basicvector<int> e(3), e2(3);
  const coef* lc = nullptr;
  dbl().leadingterm_setcoefexpo(&x, vars, e, lc);
  // The addresses are compared, not the values: lc points at x itself, so it is valid only as long
  // as x is.
  EXPECT_EQ(lc, &x);
  struct Case {
    int e0, e1, e2;
    int start;
    bool divisible;
  } cases[] = {{0, 0, 0, 0, true}, {1, 0, 0, 0, false}, {1, 0, 0, 1, true}, {0, 0, 2, 1, false}};
  // Only exponents from index start onwards count. With exponents (1,0,0), start 0 meets the 1 and
  // answers false, while start 1 skips it and answers true; (0,0,2) from start 1 still meets the 2
  // and fails.
  for (const Case& c : cases) {
    e[0] = c.e0;
    e[1] = c.e1;
    e[2] = c.e2;
    coef* out = nullptr;
    EXPECT_EQ(dbl().pseudo_div_rec(&x, &x, nullptr, vars, e, e2, out, c.start), c.divisible);
    // The output is the operand's own address even when the answer is false, so there is no new
    // coefficient to release.
    EXPECT_EQ(out, &x);
  }
}

TEST(CoefnumShared, MixedCellsGoToTheRepresentations) {
  // (6,division,9) and (6,division_euclid,18) are written when kinds 9 and 18
  // are initialised: do it here rather than rely on an earlier test.
  coefnum_test_tables();
  coefquad_vtable_init();
  coefratmp_vtable_init();
  const t_coef_vtable* t = g_zlk_coef_vtable;
  // Addresses are held as void pointers because the slots have different function types. Nothing
  // is called here, only which function sits in which slot is compared. In a label with three
  // numbers, such as (2,1,fmaccnotr,7), the row comes first and then the two indices:
  // t[2].fmaccnotr[1][7].
  struct Case {
    const char* what;
    void* got;
    void* want;
  } cases[] = {
      {"(2,add,1)", (void*)t[2].add[1], (void*)Jaddcst_poly},
      {"(1,add,2)", (void*)t[1].add[2], (void*)Jaddpoly_cst},
      {"(2,mulnotr,4)", (void*)t[2].mulnotr[4], (void*)Pmulconspolp},
      {"(5,multr,2)", (void*)t[5].multr[2], (void*)Hcoef_multr_homog_cst},
      {"(2,cmpeq,1)", (void*)t[2].cmpeq[1], (void*)egal_t_coef_default},
      {"(1,division,2)", (void*)t[1].division[2], (void*)polynome_div_cons},
      {"(4,division,2)", (void*)t[4].division[2], (void*)polplein_div_cons},
      {"(5,division,2)", (void*)t[5].division[2], (void*)Hcoef_div_cstcoef},
      {"(6,division,2)", (void*)t[6].division[2], (void*)pol_div_pol_cst_coef},
      {"(6,division,9)", (void*)t[6].division[9], (void*)pol_div_pol_cst_coef},
      {"(6,division_euclid,2)", (void*)t[6].division_euclid[2], (void*)Hcoef_division_euclid_hdal_cst},
      {"(6,division_euclid,18)", (void*)t[6].division_euclid[18], (void*)Hcoef_division_euclid_hdal_cst},
      {"(2,division_euclid,0)", (void*)t[2].division_euclid[0], (void*)coefvtable_coefnum_division_euclid},
      {"(16,division_euclid,9)", (void*)t[16].division_euclid[9], (void*)cf_division_euclid},
      {"(2,1,fmaccnotr,7)", (void*)t[2].fmaccnotr[1][7], (void*)fmacc_conspoly},
      {"(4,2,fmacctrmon,0)", (void*)t[4].fmacctrmon[2][0], (void*)fmacctrmonpolpcons},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(CoefnumShared, EqualToOne) {
  coefnum_test_tables();
  t_test_cctx tc;
  // The comparison has no tolerance: 1.0000001 already counts as different from one.
  for (auto [x, want] : {std::pair{1.0, 1}, {1.0000001, 0}, {-1.0, 0}, {2.0, 0}}) {
    coef c = dblc(x);
    EXPECT_EQ(dbl().cmp_egal_1(&c), want) << x;
  }
}

TEST(DblCoef, ReadingAnyRealAsADouble) {
  coefnum_test_tables();
  coef r = coef_zero();
  *reinterpret_cast<rationnel*>(r.data) = rationnel{1, 3};
  // The flag tells readers how to take the data bytes. A rational lies in the bytes themselves,
  // while the interval and quad kinds hold a pointer, so iv and qv must outlive i and q.
  r.flag = BH_RAT;
  t_dbiasinterval iv{1.0, 3.0};
  coef i = coef_zero();
  *reinterpret_cast<t_dbiasinterval**>(i.data) = &iv;
  i.flag = BH_INTDBL;
  double qv = 2.75;
  coef q = coef_zero();
  *reinterpret_cast<double**>(q.data) = &qv;
  q.flag = BH_QUAD;
  EXPECT_EQ(coef2dbl(coef_zero()), 0.0);
  EXPECT_EQ(coef2dbl(dblc(-2.5)), -2.5);
  EXPECT_EQ(coef2dbl(r), 1.0 / 3);
  // The interval [1, 3] reads as its midpoint, (1 + 3) / 2 = 2.
  EXPECT_EQ(coef2dbl(i), 2.0);
  EXPECT_EQ(coef2dbl(q), 2.75);
  for (const coef& c : {coef_zero(), dblc(1.0), r, i, q}) EXPECT_EQ(iscoefadbl(c), 1);
  coef z = coef_zero();
  z.flag = BH_ZDBL;
  EXPECT_EQ(iscoefadbl(z), 0) << "a complex double answers through its record";
}

TEST(DblCoef, IntegerTestsAndTruncation) {
  coefnum_test_tables();
  struct Case {
    double x;
    bool isint;
    long long ll;
  } cases[] = {
      {3.0, true, 3},  {-3.9, false, -3}, {9007199254740993.0, true, 9007199254740992LL},
      {-9223372036854775808.0, true, INT64_MIN}, {9223372036854775808.0, false, INT64_MAX},
      {NAN, false, INT64_MIN},
  };
  // 9007199254740993 is 2^53 + 1, which a double cannot hold, so the literal is already
  // 9007199254740992 before the call. -2^63 just fits a 64-bit integer; 2^63 is one too large, so
  // it fails the integer test and converts to INT64_MAX. -3.9 is cut towards zero, to -3.
  for (const Case& c : cases) {
    coef x = dblc(c.x);
    EXPECT_EQ(dbl().isentierlong(&x), c.isint) << c.x;
    if (!std::isnan(c.x)) {
      EXPECT_EQ(dbl().coef2ll(&x), c.ll) << c.x;
    }
  }
  coef p = dbl().pi2coef();
  EXPECT_EQ(dblv(p), M_PI);
  t_statcount n1 = 0, n2 = 0, n3 = 0, bytes = 0;
  coef x = dblc(2.0);
  dbl().foreach_cmtabanstat(&x, &n1, &n2, &n3, &bytes);
  EXPECT_EQ(n1, 1);
  // A double lies inside the coefficient's own data bytes, so it is counted once but adds no bytes
  // of separate storage.
  EXPECT_EQ(bytes, 0);
  EXPECT_EQ(g_BHSize[BH_DBL], 8u);
  EXPECT_EQ(*static_cast<const double*>(gc_BHUn[BH_DBL]), 1.0);
  EXPECT_EQ(gc_BHCplx[BH_DBL], BH_ZDBL);
}

TEST(DblCoef, LineOfAFormattedSeriesFile) {
  coefnum_test_tables();
  FILE* f = tmpfile();
  coef x = dblc(0.5);
  int exps[2] = {1, 0};
  EXPECT_EQ(dbl().saveF(&x, f, 2, 2, exps), 1);
  // The stream was just written, and C requires a repositioning before the same stream is read.
  rewind(f);
  char buf[100] = {};
  size_t n = fread(buf, 1, sizeof buf - 1, f);
  fclose(f);
  // The line holds the kind code, the exponents 1 and 0, then the value. Sixteen digits after the
  // point make seventeen significant ones, which is enough for any finite double to be read back
  // exactly.
  EXPECT_EQ(std::string(buf, n), " 2     1   0    +5.0000000000000000E-01\n");
  // the copy entries of a number are plain copies
  coef c = dbl().copycoef(x);
  EXPECT_EQ(dblv(c), 0.5);
  EXPECT_EQ((void*)dbl().pleintocreu, (void*)dbl().copycoef);
}

// Reads one term the way the series-file reader does: the kind code, then the entry.
coef read_term(FILE* f, int n, int* exps, int* ok) {
  int kind = -1;
  // The kind code has to be consumed here, because loadF starts at the exponents and would
  // otherwise take the code for the first of them. Starting kind at -1 keeps a failed scan from
  // passing as the double kind.
  EXPECT_EQ(fscanf(f, "%d", &kind), 1);
  EXPECT_EQ(kind, BH_DBL);
  return dbl().loadF(f, n, exps, ok);
}

TEST(DblCoef, TermOfAFormattedSeriesFileReadBack) {
  coefnum_test_tables();
  struct Case {
    const char* text;
    int n, ok, e0, e1, kind;
    double x;
  } cases[] = {
      {" 2     3  -1    +5.0000000000000000E-01\n", 2, 1, 3, -1, BH_DBL, 0.5},
      {" 2  4 1.0e400", 1, 1, 4, 0, BH_DBL, HUGE_VAL},   // out of range still counts as read
      {" 2  0 0 0.0", 2, 1, 0, 0, BH_ZERO, 0},         // a zero value is the zero kind
      {" 2  1 abc", 1, 0, 1, 0, BH_ZERO, 0},           // no number
      {" 2  1 x 0.5", 2, 0, 1, 0, BH_ZERO, 0},         // short of exponents: the number is not read
  };
  for (const Case& c : cases) {
    FILE* f = tmpfile();
    fputs(c.text, f);
    rewind(f);
    int exps[2] = {0, 0}, ok = -1;
    coef r = read_term(f, c.n, exps, &ok);
    fclose(f);
    EXPECT_EQ(ok, c.ok) << c.text;
    // This is checked for failed reads too: exponents read before the failure stay stored, as the
    // 1 in " 2  1 x 0.5" does.
    EXPECT_EQ(exps[0], c.e0) << c.text;
    if (!c.ok) continue;
    if (c.n > 1) {
      EXPECT_EQ(exps[1], c.e1) << c.text;
    }
    EXPECT_EQ(r.flag, c.kind) << c.text;
    if (c.kind == BH_DBL) {
      EXPECT_EQ(dblv(r), c.x) << c.text;
    }
  }
  // what the line writer writes reads back exactly, over random values and exponents
  srand(7);
  FILE* f = tmpfile();
  std::vector<double> xs;
  std::vector<int> es;
  for (int i = 0; i < 200; ++i) {
    // The fraction lies between -0.5 and 0.5 and is scaled by a power of two from -1000 to 1000,
    // so the values span almost the whole double range without overflowing.
    double x = ldexp((double)rand() / RAND_MAX - 0.5, rand() % 2001 - 1000);
    // A zero would be read back as the zero kind, so it is replaced to keep each term a double.
    if (x == 0) x = 1;
    int e[3] = {rand() % 50 - 25, rand() % 50, rand() % 7};
    coef cx = dblc(x);
    ASSERT_EQ(dbl().saveF(&cx, f, 3, 3, e), 1);
    xs.push_back(x);
    // Exponents are stored flat, three per term, so those of term i start at 3 * i; term 2 owns
    // entries 6 to 8.
    es.insert(es.end(), e, e + 3);
  }
  rewind(f);
  for (size_t i = 0; i < xs.size(); ++i) {
    int e[3], ok = 0;
    // Terms are read in the order they were written. The newline left behind by one term is
    // skipped by the "%d" that reads the next kind code.
    coef r = read_term(f, 3, e, &ok);
    ASSERT_EQ(ok, 1);
    EXPECT_EQ(dblv(r), xs[i]);
    EXPECT_TRUE(std::equal(e, e + 3, es.begin() + 3 * i));
  }
  fclose(f);
}

}  // namespace

namespace {

TEST(CoefnumShared, InfinityNormKeepsTheLargestMagnitude) {
  coefnum_test_tables();
  t_coef_vtable* t = g_zlk_coef_vtable;
  coef m = coef_zero();
  for (double x : {3.0, -7.0, 5.0}) {
    coef c = dblc(x);
    // The second operand is a running maximum that has to start as the zero kind. It goes from
    // zero to 3, then to 7 for -7, and 5 leaves it alone.
    t[BH_DBL].norm_infinity(&c, &m);
    EXPECT_EQ(dblv(c), x) << "the operand is only read";
  }
  EXPECT_EQ(m.flag, BH_DBL);
  EXPECT_EQ(dblv(m), 7.0);
}

TEST(CoefnumShared, PseudoDivisionOfNumbers) {
  coefnum_test_tables();
  t_test_cctx tc;
  // This clears the error flag and captures the error stream before the divisions run. Its
  // destructor clears the flag again, so the error raised on purpose below does not reach later
  // tests.
  t_test_errors e;
  t_basicvector<t_variable const*> vars(0);
  struct Case {
    double a, b, q;
  } cases[] = {{6.0, 3.0, 2.0}, {1.0, 3.0, 1.0 / 3}, {-2.5, 0.5, -5.0}};
  for (const Case& c : cases) {
    // Both outputs start at 99 so that one left unwritten would show. Doubles divide without a
    // rest, so even 1 by 3 must leave the remainder as the zero kind.
    coef q = dblc(99.0), r = dblc(99.0);
    pseudo_div(&tc.ctx, dblc(c.a), dblc(c.b), vars, q, r);
    ASSERT_EQ(q.flag, BH_DBL) << c.a << "/" << c.b;
    EXPECT_DOUBLE_EQ(dblv(q), c.q);
    EXPECT_EQ(r.flag, BH_ZERO);
  }
  // a zero divisor stops at once with the division-by-zero error
  coef q = coef_zero(), r = coef_zero();
  pseudo_div(&tc.ctx, dblc(1.0), coef_zero(), vars, q, r);
  EXPECT_EQ(zlk_errorflag(), 1);
  EXPECT_EQ(q.flag, BH_ZERO);
}

}  // namespace

namespace {

TEST(CoefnumShared, ComplexNumberNeverEqualsZero) {
  coefnum_test_tables();
  t_coef_vtable* t = g_zlk_coef_vtable;
  // the complex double kind registers these when it lands; registering them here
  // does what its initialiser will do first
  coef_vtable_init_coefnum_cplx(BH_ZDBL);
  coef z = coef_zero();
  *reinterpret_cast<complexe*>(z.data) = {0.0, 1.0};
  z.flag = BH_ZDBL;
  coef zero = coef_zero();
  // The slot is picked by the left operand's row and the right operand's column, so the two orders
  // are separate entries and each needs its own check.
  EXPECT_EQ(t[BH_ZDBL].cmpeq[BH_ZERO](&z, &zero), 0);
  EXPECT_EQ(t[BH_ZERO].cmpeq[BH_ZDBL](&zero, &z), 0);
  EXPECT_TRUE(t[BH_ZDBL].iscplx(&z));
  EXPECT_TRUE(t[BH_ZDBL].isrealorcplx(&z));
  EXPECT_EQ(t[BH_ZDBL].containcplx(&z), 1);
  EXPECT_EQ(t[BH_ZDBL].idflag, 3);
}

// The layers above give every number kind their entries when it registers; the
// owners not built yet give stand-ins, which fail the statement with error 473
// naming themselves rather than answer.
TEST(CoefnumShared, EntriesOfUnbuiltOwnersReportTheirNames) {
  coefnum_test_tables();
  const t_coef_vtable* t = g_zlk_coef_vtable;
  const t_coef_vtable& d = t[BH_DBL];
  t_test_cctx tc;
  t_cctx* ctx = &tc.ctx;
  coef x = dblc(1.5), y = dblc(2.0);
  t_basicvector<int> powers, matched;
  t_basicmatrix<int> links;
  t_basicvector<t_variable const*> vars;
  struct {
    const char* name;
    // The lambdas capture the locals above by reference, so they may only run while this test's
    // variables are alive.
    std::function<void()> call;
  } cases[] = {
      {"resultant_coef_multivariate_samevar",
       [&] { d.resultant_multivariate_samevar[BH_DBL](ctx, &x, 0, 1, &y, 0, 1); }},
  };
  for (auto& c : cases) {
    EXPECT_TRUE(raises(473, c.call)) << c.name;
    // The text is read after the call above has raised the error, and must contain the entry's
    // name so that a failing statement can be traced to it.
    EXPECT_NE(last_error_text().find(c.name), std::string::npos) << last_error_text();
  }
  // a Fourier block has no Euclidean division by a number: no quotient, no rest
  coef rest = dblc(1.0), q = dblc(1.0);
  // Both results start as 1.0, so finding the zero kind proves they were written. As q is assigned
  // from the return value, the entry has to raise error 274 and still return normally.
  EXPECT_TRUE(raises(274, [&] { q = t[BH_FOURIER].division_euclid[BH_DBL](ctx, &y, &x, &rest); }));
  EXPECT_EQ(q.flag, BH_ZERO);
  EXPECT_EQ(rest.flag, BH_ZERO);
}

}  // namespace
