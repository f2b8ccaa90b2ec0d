// The complex interval kinds (12, 14) and the quad interval kind (13): normal
// form, enclosure of arithmetic, order, mode conversions and file forms.
#include "numbers/complex/intcomplcoef.h"
#include <gmp.h>
#include <gtest/gtest.h>
#include <cmath>
#include <random>
#include "coef/coef_reptypes.h"
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "coef/division.h"
#include "numbers/intervals/affinterval.h"
#include "numbers/common/coef_funcmath.h"
#include "numbers/intervals/intdblcoef.h"
#include "numbers/intervals/intquadcoef.h"
#include "numbers/machine_testing.h"
#include "numbers/modes/modenum_convert.h"
#include "numbers/complex/zquadcoef.h"
#include "output/serfile.h"
#include "scscp/om_capture.h"

namespace {

struct IntervalKinds : testing::Test {
  t_test_cctx cctx;
  void SetUp() override {
    machine_test_tables();
    static bool done = [] {
      coefintdbl_vtable_init();
      coefzintdbl_vtable_init();
      coefintquad_vtable_init();
      coefzintquad_vtable_init();
      return true;
    }();
    (void)done;
    cctx.ctx.setModenum(NUMDBLINT);
  }
};

coef zic(double a, double b, double c, double d) { return zintdbl2coef(zintdbl_cree({a, b}, {c, d})); }
const t_dcbiasinterval& ziv(const coef& c) { return *coef_ptr<t_dcbiasinterval*>(c); }
const t_dbiasinterval& iv(const coef& c) { return *coef_ptr<t_dbiasinterval*>(c); }
void drop(coef& c) { annulcoef(&c); }

// A double interval, or with quad the quad interval of the same bounds.
coef interval(double lo, double hi, bool quad = false) {
  auto* x = static_cast<t_dbiasinterval*>(malloc(sizeof(t_dbiasinterval)));
  *x = {lo, hi};
  coef c = coef_zero();
  coef_ptr<t_dbiasinterval*>(c) = x;
  c.flag = quad ? BH_INTQUAD : BH_INTDBL;
  return c;
}

// Whether the exact rational q lies in [x.inf, x.sup] (NaN bounds hold nothing).
bool holds(const t_dbiasinterval& x, const mpq_t q) {
  if (std::isnan(x.inf) || std::isnan(x.sup)) return false;
  mpq_t b;
  mpq_init(b);
  bool ok = x.inf < 0 || std::isfinite(x.inf);
  if (std::isfinite(x.inf)) {
    mpq_set_d(b, x.inf);
    ok = mpq_cmp(b, q) <= 0;
  }
  if (std::isfinite(x.sup)) {
    mpq_set_d(b, x.sup);
    ok = ok && mpq_cmp(q, b) <= 0;
  } else {
    ok = ok && x.sup > 0;
  }
  mpq_clear(b);
  return ok;
}
// A complex interval coefficient (or its real kind) as real and imaginary parts.
void parts(const coef& c, t_dbiasinterval& re, t_dbiasinterval& im) {
  if (c.flag == BH_ZINTDBL) {
    re = ziv(c).re, im = ziv(c).im;
  } else if (c.flag == BH_INTDBL) {
    re = iv(c), im = {0, 0};
  } else {
    ASSERT_EQ(c.flag, BH_ZERO);
    re = im = {0, 0};
  }
}

TEST_F(IntervalKinds, ComplexRecordsTakeTheirNormalForm) {
  struct {
    double a, b, c, d;
    int kind;
  } cases[] = {{1, 2, 0, 0, BH_INTDBL},     {0, 0, 0, 0, BH_ZERO},       {0, 0, -1, 1, BH_ZINTDBL},
               {1, 2, -0.0, 0, BH_INTDBL},  {-0.0, 0, -0.0, 0, BH_ZERO}, {1, 1, 1, 1, BH_ZINTDBL}};
  for (auto& t : cases) {
    coef c = zic(t.a, t.b, t.c, t.d);
    EXPECT_EQ(c.flag, t.kind) << t.a << " " << t.b << " " << t.c << " " << t.d;
    if (c.flag == BH_INTDBL) {
      EXPECT_EQ(iv(c).inf, t.a);
      EXPECT_EQ(iv(c).sup, t.b);
    }
    drop(c);
  }
  coef q = zintquad2coef(zintquad_cree({1, 2}, {0, 0}));
  EXPECT_EQ(q.flag, BH_INTQUAD);
  drop(q);
  // the product of conjugates has the imaginary part [0, 0]: a real interval
  coef a = zic(1, 1, 1, 1), b = zic(1, 1, -1, -1);
  coef p = zlk_mulcoef(a, 1, b, 1);
  ASSERT_EQ(p.flag, BH_INTDBL);
  EXPECT_EQ(iv(p).inf, 2.0);
  EXPECT_EQ(iv(p).sup, 2.0);
  drop(a), drop(b), drop(p);
}

TEST_F(IntervalKinds, ComplexEnclosuresAndMidpoints) {
  t_dcbiasinterval* x = zintdbl_cree_infsup(1, 3, 2, 4);
  EXPECT_EQ(x->re.inf, 1);
  EXPECT_EQ(x->re.sup, 2);
  EXPECT_EQ(x->im.inf, 3);
  EXPECT_EQ(x->im.sup, 4);
  zintdbl_delete(x);
  const double p53 = 9007199254740992.0;
  x = zintdbl_cree_ri((1LL << 53) + 1, 1);
  EXPECT_EQ(x->re.inf, p53);
  EXPECT_EQ(x->re.sup, p53 + 2);
  EXPECT_EQ(x->im.inf, 1);
  EXPECT_EQ(x->im.sup, 1);
  zintdbl_delete(x);
  x = zintdbl_cree_rdn_idn(1, 3, -1, 3);
  EXPECT_EQ(std::nextafter(x->re.inf, INFINITY), x->re.sup);
  EXPECT_EQ(x->im.inf, -x->re.sup);
  EXPECT_EQ(x->im.sup, -x->re.inf);
  mpq_t q;
  mpq_init(q);
  mpq_set_si(q, 1, 3);
  EXPECT_TRUE(holds(x->re, q));
  zintdbl_delete(x);
  mpq_clear(q);
  t_dcbiasinterval m{{1, 2}, {3, 5}};
  complexe z = zintdbl2zdbl(&m);
  EXPECT_EQ(z.re, 1.5);
  EXPECT_EQ(z.im, 4.0);
  t_dcbiasinterval v[] = {{{1, 1}, {1, 1}}, {{3, 3}, {4, 4}}, {{3, 3}, {4, 4}}};
  EXPECT_EQ(vzintdbl_imax(v, 3), 1);
  EXPECT_EQ(vzintdbl_imax(v, 1), 0);
}

// Sums, products and quotients through the table, of two complex intervals and
// of a complex with a real interval in both orders, hold the exact result of any
// points of the operands.
TEST_F(IntervalKinds, ComplexArithmeticEnclosesEveryPointResult) {
  std::mt19937_64 rng(1217);
  std::uniform_real_distribution<double> u(-10.0, 10.0), t(0.0, 1.0);
  mpq_t ar, ai, br, bi, rr, ri, w, n;
  mpq_inits(ar, ai, br, bi, rr, ri, w, n, nullptr);
  auto pick = [&](double lo, double hi, mpq_t out) {
    mpq_set_d(out, std::clamp(lo + (hi - lo) * t(rng), lo, hi));
  };
  for (int i = 0; i < 4000; ++i) {
    double x[8];
    for (double& d : x) d = u(rng);
    for (int j = 0; j < 8; j += 2)
      if (x[j] > x[j + 1]) std::swap(x[j], x[j + 1]);
    const int shape = i % 3;  // 0: complex op complex, 1: complex op real, 2: real op complex
    coef a = shape == 2 ? move2coef(intdbl_cree(x[0], x[1])) : zic(x[0], x[1], x[2], x[3]);
    coef b = shape == 1 ? move2coef(intdbl_cree(x[4], x[5])) : zic(x[4], x[5], x[6], x[7]);
    pick(x[0], x[1], ar);
    shape == 2 ? mpq_set_ui(ai, 0, 1) : pick(x[2], x[3], ai);
    pick(x[4], x[5], br);
    shape == 1 ? mpq_set_ui(bi, 0, 1) : pick(x[6], x[7], bi);
    t_dbiasinterval re, im;

    coef s = zlk_addcoef(a, 1, b, 1);
    parts(s, re, im);
    mpq_add(rr, ar, br), mpq_add(ri, ai, bi);
    EXPECT_TRUE(holds(re, rr) && holds(im, ri)) << "sum " << i;

    coef p = zlk_mulcoef(a, 1, b, 1);
    parts(p, re, im);
    mpq_mul(rr, ar, br), mpq_mul(w, ai, bi), mpq_sub(rr, rr, w);
    mpq_mul(ri, ar, bi), mpq_mul(w, ai, br), mpq_add(ri, ri, w);
    EXPECT_TRUE(holds(re, rr) && holds(im, ri)) << "product " << i;

    // quotients where the divisor's part of larger magnitude excludes 0 (the
    // scaled division divides by that part; otherwise its parts are unbounded)
    const double mu = std::fmax(std::fabs(x[4]), std::fabs(x[5]));
    const double mv = shape == 1 ? 0.0 : std::fmax(std::fabs(x[6]), std::fabs(x[7]));
    const bool apart = mv >= mu ? (x[6] > 0 || x[7] < 0) : (x[4] > 0 || x[5] < 0);
    if (apart) {
      coef d = division(a, 1, b, 1);
      parts(d, re, im);
      // (a / b) = a * conj(b) / |b|^2
      mpq_mul(n, br, br), mpq_mul(w, bi, bi), mpq_add(n, n, w);
      mpq_mul(rr, ar, br), mpq_mul(w, ai, bi), mpq_add(rr, rr, w), mpq_div(rr, rr, n);
      mpq_mul(ri, ai, br), mpq_mul(w, ar, bi), mpq_sub(ri, ri, w), mpq_div(ri, ri, n);
      EXPECT_TRUE(holds(re, rr) && holds(im, ri))
          << "quotient " << i << " shape " << shape << " re [" << re.inf << "," << re.sup << "] " << mpq_get_d(rr)
          << " im [" << im.inf << "," << im.sup << "] " << mpq_get_d(ri);
      drop(d);
    }
    drop(a), drop(b), drop(s), drop(p);
  }
  mpq_clears(ar, ai, br, bi, rr, ri, w, n, nullptr);
}

TEST_F(IntervalKinds, ZeroDivisorsAreError302WhateverTheOperands) {
  struct {
    const char* what;
    coef a, b;
  } cases[] = {
      {"complex by [0, 0]", zic(1, 2, 3, 4), move2coef(intdbl_cree(0, 0))},
      {"complex by zero", zic(1, 2, 3, 4), coef_zero()},
      {"quad complex by quad [0, 0]", zintquad2coef(zintquad_cree({1, 2}, {3, 4})),
       move2coef(intquad_cree(&gc_intquadzero->inf, &gc_intquadzero->sup))},
      {"quad by quad [0, 0]", move2coef(intquad_cree_ll(3)),
       move2coef(intquad_cree(&gc_intquadzero->inf, &gc_intquadzero->sup))},
  };
  for (auto& t : cases) {
    t_test_errors e;
    coef r = division(t.a, 1, t.b, 1);
    EXPECT_EQ(r.flag, BH_ZERO) << t.what;
    EXPECT_EQ(zlk_errorflag(), 1) << t.what;
    EXPECT_NE(e.get().find("division par zéro"), std::string::npos) << t.what;
    drop(t.a), drop(t.b);
  }
  // a divisor that merely contains 0 keeps the interval division
  t_test_errors e;
  coef a = zic(1, 2, 3, 4), b = move2coef(intdbl_cree(-1, 1));
  coef r = division(a, 1, b, 1);
  EXPECT_EQ(zlk_errorflag(), 0);
  EXPECT_EQ(r.flag, BH_ZINTDBL);
  drop(a), drop(b), drop(r);
}

// Every order test with a complex interval is false, with no error.
TEST_F(IntervalKinds, ComplexIntervalsAreUnordered) {
  coef z = zic(0, 0, 1, 1), five = move2coef(intdbl_cree(5, 5)), zero = coef_zero();
  coef q = zintquad2coef(zintquad_cree({0, 0}, {1, 1})), qfive = move2coef(intquad_cree_ll(5));
  struct {
    coef *a, *b;
  } pairs[] = {{&z, &z}, {&z, &five}, {&five, &z}, {&z, &zero}, {&zero, &z}, {&q, &qfive}, {&qfive, &q}, {&q, &zero}};
  t_test_errors e;
  for (auto& p : pairs) {
    const t_coef_vtable& r = g_zlk_coef_vtable[(unsigned char)p.a->flag];
    const int k = (unsigned char)p.b->flag;
    EXPECT_EQ(r.cmplt[k](p.a, p.b), 0) << (int)p.a->flag << " " << k;
    EXPECT_EQ(r.cmple[k](p.a, p.b), 0) << (int)p.a->flag << " " << k;
    EXPECT_EQ(r.cmpgt[k](p.a, p.b), 0) << (int)p.a->flag << " " << k;
    EXPECT_EQ(r.cmpge[k](p.a, p.b), 0) << (int)p.a->flag << " " << k;
  }
  EXPECT_EQ(zlk_errorflag(), 0);
  EXPECT_EQ(e.get(), "");
  drop(z), drop(five), drop(q), drop(qfive);
}

TEST_F(IntervalKinds, ModeConversionsOutOfAndIntoTheIntervalModes) {
  cctx.ctx.setModenum(NUMDBL);
  coef zi = zic(0, 2, -1, 1);  // midpoints (1, 0): stays complex
  coef a = modenum_convertcopy(&cctx.ctx, zi);
  ASSERT_EQ(a.flag, BH_ZDBL);
  EXPECT_EQ(zdblv(a).re, 1.0);
  EXPECT_EQ(zdblv(a).im, 0.0);
  coef d = move2coef(intdbl_cree(-1, 1)), qd = move2coef(intquad_cree_ll(0));
  *coef_ptr<t_ldbiasinterval*>(qd) = {-1, 1};
  coef b = modenum_convertcopy(&cctx.ctx, d);
  EXPECT_EQ(b.flag, BH_ZERO);
  coef c = modenum_convertcopy(&cctx.ctx, qd);
  ASSERT_EQ(c.flag, BH_DBL);
  EXPECT_EQ(coef2type<double>(c), 0.0);
  // the quad kinds keep their bounds in the double interval mode
  cctx.ctx.setModenum(NUMDBLINT);
  coef zq = zintquad2coef(zintquad_cree({1, 2}, {3, 4}));
  coef e = modenum_convertcopy(&cctx.ctx, zq);
  ASSERT_EQ(e.flag, BH_ZINTDBL);
  EXPECT_EQ(ziv(e).re.sup, 2.0);
  EXPECT_EQ(ziv(e).im.inf, 3.0);
  coef f = modenum_convertcopy(&cctx.ctx, qd);
  ASSERT_EQ(f.flag, BH_INTDBL);
  EXPECT_EQ(iv(f).inf, -1.0);
  // and the double kinds theirs in the quad interval mode
  cctx.ctx.setModenum(NUMQUADINT);
  coef g = modenum_convertcopy(&cctx.ctx, zi);
  ASSERT_EQ(g.flag, BH_ZINTQUAD);
  EXPECT_EQ(coef_ptr<t_ldcbiasinterval*>(g)->im.inf, -1.0);
  coef h = modenum_convertcopy(&cctx.ctx, ratc(1, 3));
  ASSERT_EQ(h.flag, BH_INTQUAD);
  EXPECT_EQ(std::nextafter(coef_ptr<t_ldbiasinterval*>(h)->inf, INFINITY), coef_ptr<t_ldbiasinterval*>(h)->sup);
  for (coef* x : {&zi, &a, &d, &qd, &b, &c, &zq, &e, &f, &g, &h}) drop(*x);
}

TEST_F(IntervalKinds, TextAndExportForms) {
  coef z = zic(1, 2, 3, 5);
  const t_coef_vtable& r = g_zlk_coef_vtable[BH_ZINTDBL];
  EXPECT_EQ(machine_written([&](FILE* f) { r.c_write(f, &z); }), "+(+1.5E0+_Complex_I*+4E0)");
  EXPECT_EQ(machine_written([&](FILE* f) { r.fortran_write(f, &z); }), "+(+1.5D0,+4D0)");
  // MathML bounds in all their digits, so that they are read back unwidened
  EXPECT_EQ(machine_written([](FILE* f) { export_mlfile(t_dbiasinterval{1, 2}, f); }),
            "<interval><cn type='real'> 1</cn><cn type='real'> 2</cn></interval>");
  EXPECT_EQ(machine_written([](FILE* f) { export_mlfile(t_dbiasinterval{0.1, 0.5}, f); }),
            "<interval><cn type='real'> 0.1000000000000000055511151231257827021181583404541015625</cn>"
            "<cn type='real'> 0.5</cn></interval>");
  EXPECT_EQ(machine_written([](FILE* f) { sortie_fact_ml(1, f, t_dbiasinterval{1, 2}); }),
            "<mrow><mo>[</mo><mn>+1.000000000000000E0</mn><mo>,</mo><mn>+2.000000000000001E0</mn><mo>]</mo></mrow>");
  // the quad interval writes 16 digits; a non-zero diameter with 3 digits upward
  t_ldbiasinterval q{1, 1 + 0x1p-52};
  EXPECT_EQ(machine_written([&](FILE* f) { sortie_fact_std(1, f, q); }),
            "[+1.0000000000000000E0,+1.0000000000000003E0]");
  EXPECT_EQ(machine_written([&](FILE* f) { sortie_fact_std(9, f, q); }),
            "[+1.0000000000000000E0,+1.0000000000000003E0 (+2.221E-16)]");
  // OpenMath: complex_cartesian of the two interval_cc applications
  std::string om = om_written([&](SCSCP_stFileclient** s) { EXPECT_NE(r.export_openmath(nullptr, &z, s, false), 0); });
  std::string expected = om_written([](SCSCP_stFileclient** s) {
    SCSCP_stFileclient* pc = *s;
    SCSCP_io_writebeginOMA(&pc, nullptr, nullptr);
    SCSCP_io_writeOMS(&pc, "complex1", "complex_cartesian", nullptr, nullptr);
    for (double lo : {1.0, 3.0}) {
      SCSCP_io_writebeginOMA(&pc, nullptr, nullptr);
      SCSCP_io_writeOMS(&pc, "interval1", "interval_cc", nullptr, nullptr);
      SCSCP_io_writeOMFdouble(&pc, lo, nullptr, nullptr);
      SCSCP_io_writeOMFdouble(&pc, lo == 1.0 ? 2.0 : 5.0, nullptr, nullptr);
      SCSCP_io_writeendOMA(&pc, nullptr);
    }
    SCSCP_io_writeendOMA(&pc, nullptr);
  });
  EXPECT_EQ(om, expected);
  drop(z);
}

// Each interval kind through both series-file forms: the binary record gives the
// same bounds back, the formatted line bounds that still enclose them.
TEST_F(IntervalKinds, SeriesFileRoundTrips) {
  coef cases[] = {move2coef(intdbl_cree(0.1, 0.2)), zic(-1, 0.5, 0.25, 3),
                  move2coef(intquad_cree_ll((1LL << 53) + 1)), zintquad2coef(zintquad_cree({1, 2}, {-4, -3}))};
  cctx.ctx.setModenum(NUMQUADINT);  // the formatted reader converts to the mode: keep every kind
  for (coef& c : cases) {
    const int k = (unsigned char)c.flag;
    FILE* f = tmpfile();
    ASSERT_TRUE(savecell(c, f));
    ASSERT_TRUE(savecoef(c, f));
    rewind(f);
    t_loadcoef_vars vars{nullptr, 0};
    coef r = coef_zero();
    ASSERT_TRUE(loadcell(r, f, vars) && loadcoef(r, f, vars)) << k;
    fclose(f);
    ASSERT_EQ(r.flag, k);
    EXPECT_EQ(memcmp(coef_ptr<void*>(r), coef_ptr<void*>(c), g_BHSize[k]), 0) << k;
    drop(r);

    std::string line = machine_written([&](FILE* out) { g_zlk_coef_vtable[k].saveF(&c, out, 0, 0, nullptr); });
    EXPECT_EQ(atoi(line.c_str()), k) << line;
    int expected_tokens = (k == BH_INTDBL || k == BH_INTQUAD) ? 2 : 4;
    int blanks = 0;
    for (size_t i = 1; i < line.size(); ++i) blanks += line[i] == ' ' && line[i - 1] != ' ';
    EXPECT_EQ(blanks, expected_tokens) << line;
    if (k == BH_INTDBL || k == BH_ZINTDBL) {
      cctx.ctx.setModenum(NUMDBLINT);
    } else {
      cctx.ctx.setModenum(NUMQUADINT);
    }
    FILE* in = machine_textfile(line);
    int success = 1;
    coef back = loadFcoef(&cctx.ctx, in, success, 0, nullptr, nullptr);
    fclose(in);
    ASSERT_EQ(success, 1) << line;
    ASSERT_EQ(back.flag, k) << line;
    const double* b0 = coef_ptr<const double*>(c);
    const double* b1 = coef_ptr<const double*>(back);
    for (int i = 0; i < (int)(g_BHSize[k] / sizeof(double)); i += 2) {
      EXPECT_LE(b1[i], b0[i]) << line;
      EXPECT_GE(b1[i + 1], b0[i + 1]) << line;
    }
    drop(back);
    drop(c);
  }
}

TEST_F(IntervalKinds, FormattedLinesWithMissingOrOverlongBoundsFail) {
  const std::string big(300, '1');
  struct {
    std::string text;
    int success;
  } cases[] = {
      {"12   1 2 3 4\n", 1},
      {" 2      1.5\n", 1},  // a double line converts to the mode
      {" 3      1.5 2\n", 1},
      {"12   1 2 3\n", 0},
      {"12   1 2 3 " + big + "\n", 0},
      {"14   " + big + " 2 3 4\n", 0},
      {"13   1 " + big + "\n", 0},
      {"11   1\n", 0},
  };
  for (auto& t : cases) {
    FILE* f = machine_textfile(t.text);
    t_test_errors e;
    int success = 1;
    coef r = loadFcoef(&cctx.ctx, f, success, 0, nullptr, nullptr);
    fclose(f);
    EXPECT_EQ(success, t.success) << t.text.substr(0, 16);
    if (t.success) {
      EXPECT_TRUE(r.flag == BH_INTDBL || r.flag == BH_ZINTDBL) << t.text;
    } else {
      EXPECT_EQ(r.flag, BH_ZERO);
      EXPECT_EQ(zlk_errorflag(), 1) << t.text.substr(0, 16);
    }
    drop(r);
  }
}

}  // namespace

// An interval midpoint within eps of an integer is an integer on either side
// of it, and gives that integer; otherwise the midpoint is truncated.
TEST_F(IntervalKinds, IntegerTestAndValue) {
  struct {
    double lo, hi;
    int entier;
    int64_t value;
  } cases[] = {{2.9999999999999996, 2.9999999999999996, 1, 3},
               {3.0000000000000004, 3.0000000000000004, 1, 3},
               {-2.9999999999999996, -2.9999999999999996, 1, -3},
               {2.0, 3.0, 0, 2},
               {-2.9, -2.1, 0, -2},
               {NAN, NAN, 0, 0}};
  for (bool quad : {false, true})
    for (auto& cs : cases) {
      coef c = interval(cs.lo, cs.hi, quad);
      EXPECT_EQ(iscoefentier(nullptr, &c), cs.entier) << cs.lo << " " << cs.hi << " quad " << quad;
      if (!std::isnan(cs.lo)) { EXPECT_EQ(coef2entier(&c), cs.value) << cs.lo << " " << cs.hi << " quad " << quad; }
      annulcoef(&c);
      EXPECT_EQ(c.flag, BH_ZERO);
    }
}

// The integer test reads the threshold of the context it is given, not the
// calling thread's.
TEST_F(IntervalKinds, IntegerTestUsesTheGivenContext) {
  t_cctx wide;
  wide.setCleaneps(0.1);
  for (bool quad : {false, true}) {
    coef c = interval(2.9, 3.0, quad);
    EXPECT_EQ(iscoefentier(&wide, &c), 1) << "quad " << quad;
    EXPECT_EQ(iscoefentier(nullptr, &c), 0) << "quad " << quad;
    annulcoef(&c);
  }
}

namespace {

// real, imag, conj and abs of the complex interval kinds: the parts as real
// intervals (the zero kind for [0, 0]), the imaginary part negated, and a
// modulus that encloses |z| at the corners and at the axes' crossings.
TEST_F(IntervalKinds, PartsConjugateAndModulus) {
  const t_coef_vtable* v = g_zlk_coef_vtable;
  struct {
    double a, b, c, d;
  } cases[] = {{1, 2, 3, 3}, {0, 0, 1, 2}, {-1, 2, -4, -3}, {3, 3, 4, 4}};
  for (auto& t : cases) {
    for (int quad : {0, 1}) {
      coef z = zic(t.a, t.b, t.c, t.d);
      if (quad) {
        coef d = z;
        z = zintquad2coef(zintdbl2zintquad(&ziv(d)));
        drop(d);
      }
      const int k = z.flag;
      coef re = v[k].real(nullptr, &z, 1), im = v[k].imag(nullptr, &z, 1);
      coef cj = v[k].conj(nullptr, &z, 1), ab = v[k].abs(nullptr, &z, 1);
      const int kr = quad ? BH_INTQUAD : BH_INTDBL;
      if (t.a == 0 && t.b == 0) {
        EXPECT_EQ(re.flag, BH_ZERO);
      } else {
        ASSERT_EQ(re.flag, kr);
        EXPECT_EQ(iv(re).inf, t.a);
        EXPECT_EQ(iv(re).sup, t.b);
      }
      ASSERT_EQ(im.flag, kr);
      EXPECT_EQ(iv(im).inf, t.c);
      EXPECT_EQ(iv(im).sup, t.d);
      ASSERT_EQ(cj.flag, k);
      EXPECT_EQ(ziv(cj).re.inf, t.a);
      EXPECT_EQ(ziv(cj).im.inf, -t.d);
      EXPECT_EQ(ziv(cj).im.sup, -t.c);
      // |z| at every corner lies in the modulus, whose lower bound is the
      // distance to the nearest point (0 on the real axis when it crosses it)
      ASSERT_EQ(ab.flag, kr);
      for (double x : {t.a, t.b})
        for (double y : {t.c, t.d}) {
          EXPECT_LE(iv(ab).inf, std::hypot(x, y));
          EXPECT_GE(iv(ab).sup, std::hypot(x, y));
        }
      const double nx = t.a <= 0 && t.b >= 0 ? 0 : std::min(std::fabs(t.a), std::fabs(t.b));
      const double ny = t.c <= 0 && t.d >= 0 ? 0 : std::min(std::fabs(t.c), std::fabs(t.d));
      EXPECT_LE(iv(ab).inf, std::hypot(nx, ny));
      EXPECT_GE(iv(ab).inf, std::hypot(nx, ny) * (1 - 1e-15));
      drop(re), drop(im), drop(cj), drop(ab), drop(z);
    }
  }
  // a conjugate of a real imaginary part [0, 0] is not a complex interval
  coef z = zic(1, 2, 0, 0);
  EXPECT_EQ(z.flag, BH_INTDBL);
  drop(z);
}

// The function library's parts and bounds of the four interval kinds, kept or
// handed over: a part or a bound that is [0, 0] is the zero kind, a complex
// bound with a zero imaginary point is a real interval.
TEST_F(IntervalKinds, LibraryPartsAndBoundsTakeTheNormalForm) {
  struct {
    double a, b, c, d;  // [a, b] + i[c, d]
    int re0, inf0, infreal, sup0;
  } cases[] = {{0, 0, 1, 2, 1, 0, 0, 0},  {1, 2, 3, 4, 0, 0, 0, 0}, {0, 2, 0, 4, 0, 1, 0, 0},
               {1, 2, 0, 4, 0, 0, 1, 0},  {-3, 0, -2, 0, 0, 0, 0, 1}};
  for (auto& t : cases) {
    for (int quad : {0, 1}) {
      for (int h : {0, 1}) {
        auto make = [&] {
          coef z = zic(t.a, t.b, t.c, t.d);
          if (!quad) return z;
          coef q = zintquad2coef(zintdbl2zintquad(&ziv(z)));
          drop(z);
          return q;
        };
        const int kr = quad ? BH_INTQUAD : BH_INTDBL, kc = quad ? BH_ZINTQUAD : BH_ZINTDBL;
        coef z = make();
        coef re = coef_real(nullptr, z, h);
        if (!h) drop(z);
        if (t.re0) {
          EXPECT_EQ(re.flag, BH_ZERO) << t.a << t.b << quad;
        } else {
          ASSERT_EQ(re.flag, kr);
          EXPECT_EQ(iv(re).inf, t.a);
          EXPECT_EQ(iv(re).sup, t.b);
        }
        z = make();
        coef im = coef_imag(nullptr, z, h);
        if (!h) drop(z);
        ASSERT_EQ(im.flag, kr);
        EXPECT_EQ(iv(im).inf, t.c);
        EXPECT_EQ(iv(im).sup, t.d);
        for (int lower : {1, 0}) {
          z = make();
          coef b = lower ? coef_inf(z, h) : coef_sup(z, h);
          if (!h) drop(z);
          const double x = lower ? t.a : t.b, y = lower ? t.c : t.d;
          if (lower ? t.inf0 : t.sup0) {
            EXPECT_EQ(b.flag, BH_ZERO) << lower;
          } else if (lower && t.infreal) {
            ASSERT_EQ(b.flag, kr);
            EXPECT_EQ(iv(b).inf, x);
            EXPECT_EQ(iv(b).sup, x);
          } else {
            ASSERT_EQ(b.flag, kc) << lower;
            EXPECT_EQ(ziv(b).re.inf, x);
            EXPECT_EQ(ziv(b).re.sup, x);
            EXPECT_EQ(ziv(b).im.inf, y);
            EXPECT_EQ(ziv(b).im.sup, y);
          }
          drop(b);
        }
        drop(re), drop(im);
      }
    }
  }
  // real intervals: [0, 3] starts at zero, [1, 3] at the point [1, 1]; the
  // imaginary part of a real interval is zero
  for (int quad : {0, 1}) {
    auto make = [&](double a, double b) {
      return quad ? intquad2coef(intquad_cree(&a, &b)) : intdbl2coef(intdbl_cree(a, b));
    };
    coef lo = coef_inf(make(0, 3), 1), hi = coef_sup(make(0, 3), 1), one = coef_inf(make(1, 3), 1);
    EXPECT_EQ(lo.flag, BH_ZERO);
    ASSERT_EQ(hi.flag, quad ? BH_INTQUAD : BH_INTDBL);
    EXPECT_EQ(iv(hi).inf, 3);
    EXPECT_EQ(iv(hi).sup, 3);
    ASSERT_EQ(one.flag, quad ? BH_INTQUAD : BH_INTDBL);
    EXPECT_EQ(iv(one).inf, 1);
    EXPECT_EQ(iv(one).sup, 1);
    EXPECT_EQ(coef_imag(nullptr, make(1, 3), 1).flag, BH_ZERO);
    drop(hi), drop(one);
  }
  // a real number is its own bound; a complex double has none (error 188)
  coef d = coef_sup(doublcoef(2.5), 1);
  ASSERT_EQ(d.flag, BH_DBL);
  EXPECT_EQ(coef2type<double>(d), 2.5);
  zlk_seterrorflag(0);
  coef c = coef_inf(doublcomplcoef(1, 2), 1);
  EXPECT_EQ(c.flag, BH_ZERO);
  EXPECT_EQ(zlk_errorflag(), 1);
  zlk_seterrorflag(0);
}

}  // namespace

namespace {

// The fused cells dest += a*b of the double interval kinds on random point
// operands: the result encloses the exact value, lies inside the separate
// product and sum, and reuses the destination's cell when it has the kind.
TEST_F(IntervalKinds, FusedCellsEncloseTheExactAccumulation) {
  std::mt19937_64 rng(26);
  std::uniform_real_distribution<double> u(-4, 4);
  const t_coef_vtable* v = g_zlk_coef_vtable;
  // 0: the zero kind, 1: a real interval, 2: a complex interval
  auto make = [&](int shape, double re, double im) {
    return shape == 0 ? coef_zero() : zic(re, re, shape == 2 ? im : 0, shape == 2 ? im : 0);
  };
  mpq_t er, ei, t, w;
  mpq_inits(er, ei, t, w, nullptr);
  for (int i = 0; i < 600; ++i) {
    const int sd = i % 3, sa = 1 + (i / 3) % 2, sb = 1 + (i / 6) % 2;
    const double dr = u(rng), di = u(rng), ar = u(rng), ai = u(rng), br = u(rng), bi = u(rng);
    coef d = make(sd, dr, di), a = make(sa, ar, ai), b = make(sb, br, bi);
    coef sep = copycoef(d);
    {
      coef p = v[(unsigned char)a.flag].mulnotr[(unsigned char)b.flag](nullptr, &a, 1, &b, 1, 0);
      coef s = v[(unsigned char)sep.flag].add[(unsigned char)p.flag](nullptr, &sep, 0, &p, 0, 0);
      sep = s;
    }
    const void* cell = d.flag == BH_ZERO ? nullptr : *reinterpret_cast<void* const*>(d.data);
    const bool samekind = d.flag == (sa == 2 || sb == 2 || sd == 2 ? BH_ZINTDBL : BH_INTDBL);
    v[(unsigned char)a.flag].fmaccnotr[(unsigned char)b.flag][(unsigned char)d.flag](nullptr, &d, a, 1, b, 1, 0);
    if (samekind && d.flag != BH_ZERO) {
      EXPECT_EQ(*reinterpret_cast<void* const*>(d.data), cell) << i;
    }
    // exact: (dr + i di) + (ar + i ai)(br + i bi), with the imaginary parts of
    // the real shapes taken as 0
    const double Di = sd == 2 ? di : 0, Ai = sa == 2 ? ai : 0, Bi = sb == 2 ? bi : 0, Dr = sd ? dr : 0;
    mpq_set_d(er, Dr), mpq_set_d(ei, Di);
    mpq_set_d(t, ar), mpq_set_d(w, br), mpq_mul(t, t, w), mpq_add(er, er, t);
    mpq_set_d(t, Ai), mpq_set_d(w, Bi), mpq_mul(t, t, w), mpq_sub(er, er, t);
    mpq_set_d(t, ar), mpq_set_d(w, Bi), mpq_mul(t, t, w), mpq_add(ei, ei, t);
    mpq_set_d(t, Ai), mpq_set_d(w, br), mpq_mul(t, t, w), mpq_add(ei, ei, t);
    t_dbiasinterval re, im, sre, sim;
    parts(d, re, im);
    parts(sep, sre, sim);
    EXPECT_TRUE(holds(re, er) && holds(im, ei)) << i << " kinds " << sd << sa << sb;
    EXPECT_TRUE(sre.inf <= re.inf && re.sup <= sre.sup && sim.inf <= im.inf && im.sup <= sim.sup) << i;
    drop(d), drop(a), drop(b), drop(sep);
  }
  mpq_clears(er, ei, t, w, nullptr);
}

// The quad interval kinds take the same cells.
TEST_F(IntervalKinds, QuadFusedCellsMatchTheDoubleOnes) {
  const t_coef_vtable* v = g_zlk_coef_vtable;
  coef d = zintquad2coef(zintquad_cree({1, 1}, {2, 2})), a = zintquad2coef(zintquad_cree({3, 3}, {1, 1}));
  coef b = move2coef(intquad_cree_ll(2));
  v[BH_ZINTQUAD].fmaccnotr[BH_INTQUAD][BH_ZINTQUAD](nullptr, &d, a, 1, b, 1, 0);  // (1+2i) + (3+i)*2
  ASSERT_EQ(d.flag, BH_ZINTQUAD);
  const t_ldcbiasinterval& z = *coef_ptr<t_ldcbiasinterval*>(d);
  EXPECT_TRUE(z.re.inf <= 7 && 7 <= z.re.sup && z.im.inf <= 4 && 4 <= z.im.sup);
  EXPECT_LT(z.re.sup - z.re.inf, 1e-14);
  drop(d), drop(a), drop(b);
}

}  // namespace
