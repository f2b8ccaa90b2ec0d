// Monomials of every numeric polynomial class, and the trip of numeric
// polynomials into the series polynomials and back.
#include <gtest/gtest.h>
#include <random>
#if defined(ZELK_ASAN)
#include <sanitizer/lsan_interface.h>
#endif
#include <tuple>
#include "coef/bool_struct.h"
#include "numbers/mpfr/mpfr.h"
#include "numbers/mp/mp.h"
#include "numbers/machine_testing.h"
#include "numbers/complex/complex.h"
#include "polynomials/polr_monomial.h"
#include "polynomials/polr_testing.h"
#include "runtime/objects/objects.h"
#include "series/poly_testing.h"


namespace {

// The fixture's constructor calls this, so the tables are filled before each test body runs.
void tables() {
    poly_test_tables();
    polp_test_tables();
  number_test_tables();
}

class PolrMonomial : public PolrTest {
 protected:
  PolrMonomial() { tables(); }
  // An ASSERT that fails returns from the test body at once. Restoring the precision here rather
  // than at the end of a body makes it happen in that case too.
  ~PolrMonomial() override { ctx.setModenumPrec(64); }
};

// The value 1 exactly, in each number type; MPFR and MPC at the precision.
bool isone(const double& v, mpfr_prec_t) { return v == 1.0; }
// Both parts are compared exactly, so a rounding error in the real part or any non-zero imaginary
// part fails.
bool isone(const complexe& v, mpfr_prec_t) { return v.re == 1.0 && v.im == 0.0; }
bool isone(const zquad& v, mpfr_prec_t) { return v.re == 1.0 && v.im == 0.0; }
// Both ends must be 1: an interval that contains 1 but was widened by outward rounding is refused.
bool isone(const t_dbiasinterval& v, mpfr_prec_t) { return v.inf == 1.0 && v.sup == 1.0; }
// The GMP and MPFR cells are arrays of one struct, which decay to pointers in the call. That is
// why these overloads take pointers where the ones above take references.
bool isone(const __mpz_struct* v, mpfr_prec_t) { return mpz_cmp_ui(v, 1) == 0; }
bool isone(const __mpq_struct* v, mpfr_prec_t) { return mpq_cmp_ui(v, 1, 1) == 0; }
bool isone(const t_zintmp& v, mpfr_prec_t) { return mpz_cmp_ui(v.re, 1) == 0 && mpz_sgn(v.im) == 0; }
bool isone(const t_zratmp& v, mpfr_prec_t) { return mpq_cmp_ui(v.re, 1, 1) == 0 && mpq_sgn(v.im) == 0; }
// The value alone would not do, since 1 is exact at every precision. The precision check catches a
// cell initialised with something other than the context's.
bool isone(const __mpfr_struct* v, mpfr_prec_t p) { return mpfr_cmp_ui(v, 1) == 0 && mpfr_get_prec(v) == p; }
bool isone(const __mpc_struct* v, mpfr_prec_t p) {
  return mpc_cmp_si(v, 1) == 0 && mpfr_get_prec(mpc_realref(v)) == p && mpfr_get_prec(mpc_imagref(v)) == p;
}

// x^k through P's row: a one-term polynomial holding 1, of P's kind or, as
// every cell is normalised, of its real or integer twin R.
template <class P, class R = P>
void monomial_of(t_variable* x, mpfr_prec_t prec) {
  // A negative degree, degree 1 and a larger one. Degree 0 is left out because x^0 comes out as a
  // plain number and could not be read as an R below.
  for (int k : {-2, 1, 3}) {
    P m = init_set1<P>(x, k);  // the class's own 1, before any normalisation
    auto it = m.getiter();
    // In these iterators end() is true while there is still a term to read, the reverse of the
    // usual sense. The ASSERT therefore guards the reads that follow, and the EXPECT_FALSE after
    // next() shows there was one term only.
    ASSERT_TRUE(it.end());
    EXPECT_EQ(it.getdegree(), k);
    EXPECT_TRUE(isone(*it.getcoef(), prec)) << (int)P::kind;
    it.next();
    EXPECT_FALSE(it.end());
    clear(m);
    // The same monomial, this time through the coefficient constructor, which normalises. With P =
    // t_polrdzdbl the result is a t_polrddbl, because 1 has no imaginary part.
    coef c = polr_crecoef<P>((char)P::kind, x, k);
    // This must stop the function, since the next line reads the payload as an R. In a helper an
    // ASSERT leaves only the helper, so the calling test goes on to its next class.
    ASSERT_EQ((int)c.flag, (int)R::kind) << (int)P::kind << " " << k;
    R& p = coef2type<R>(c);
    EXPECT_EQ(p.getvar(), x);
    EXPECT_EQ(p.getdegreemax(), k);
    int n = 0;
    for (auto it = p.getiter(); it.end(); it.next(), ++n) {
      EXPECT_EQ(it.getdegree(), k);
      EXPECT_TRUE(isone(*it.getcoef(), prec)) << (int)P::kind << " " << k;
    }
    EXPECT_EQ(n, 1);
    // Only classes with linked nodes have getrootterm(). For a dense R the branch is discarded at
    // compile time, so one template serves both forms.
    if constexpr (requires { p.getrootterm(); }) {
      EXPECT_EQ(p.gettotalterm(), 1u);
      EXPECT_EQ(p.getrootterm()->next, nullptr);
    }
    // Released as an R, the kind the coefficient really has, and not as the P it was asked for.
    polr_deletecoef<R>(&c);
  }
}

// RD and RS default to the classes themselves, so only number types whose 1 is normalised to
// another kind need to name them.
template <class D, class S, class RD = D, class RS = S>
void monomials_of(t_variable* x, mpfr_prec_t prec) {
  monomial_of<D, RD>(x, prec);
  monomial_of<S, RS>(x, prec);
}

TEST_F(PolrMonomial, EveryClassMakesItsOwnMonomial) {
  ctx.setModenumPrec(100);
  const mpfr_prec_t prec = (mpfr_prec_t)ctx.getMpfrBitPrecision();
  // 53 bits is MPFR's default precision. If the context had it too, a cell that ignored the
  // context would pass isone unnoticed.
  ASSERT_NE(prec, 53);
  // each number's dense class, its sparse class, and the classes their
  // monomials come out in
  monomials_of<t_polrddbl, t_polrsdbl>(x, prec);
  monomials_of<t_polrdzdbl, t_polrszdbl, t_polrddbl, t_polrsdbl>(x, prec);
  monomials_of<t_polrdintmp, t_polrsintmp>(x, prec);
  monomials_of<t_polrdzintmp, t_polrszintmp, t_polrdintmp, t_polrsintmp>(x, prec);
  // Normalising goes down one step here: complex rationals come out as rationals, not as integers,
  // whereas the plain rationals further down do come out as integers.
  monomials_of<t_polrdzratmp, t_polrszratmp, t_polrdratmp, t_polrsratmp>(x, prec);
  monomials_of<t_polrdfpmp, t_polrsfpmp>(x, prec);
  monomials_of<t_polrdzfpmp, t_polrszfpmp, t_polrdfpmp, t_polrsfpmp>(x, prec);
  monomials_of<t_polrdquad, t_polrsquad>(x, prec);
  monomials_of<t_polrdzquad, t_polrszquad, t_polrdquad, t_polrsquad>(x, prec);
  monomials_of<t_polrdratmp, t_polrsratmp, t_polrdintmp, t_polrsintmp>(x, prec);
  monomials_of<t_polrdintdbl, t_polrsintdbl>(x, prec);
}

// x^0 is the context's constant 1, whose kind follows the numeric mode and not
// the row it was asked through; the series polynomials' rows answer alike.
TEST_F(PolrMonomial, DegreeZeroIsTheContextsOne) {
  // In the rational mode the expected 1 is an integer, since a whole fraction takes the integer
  // kind.
  const std::tuple<t_eModeNum, eBHTypeCoef> modes[] = {{NUMDBL, BH_DBL}, {NUMRATMP, BH_INTMP}, {NUMFPMP, BH_FPMP}};
  for (auto [mode, kind] : modes) {
    ctx.setModenum(mode);
    for (coef c : {polr_crecoef<t_polrsfpmp>((char)BH_POLRSFPMP, x, 0), polr_crecoef<t_polrdintmp>((char)BH_POLRDINTMP, x, 0),
                   coef_kindrec(BH_POLY).crecoef((char)BH_POLY, x, 0), coef_kindrec(BH_POLP).crecoef((char)BH_POLP, x, 0),
                   coef_kindrec(BH_HDAL).crecoef((char)BH_HDAL, x, 0)}) {
      EXPECT_EQ((int)c.flag, (int)kind) << (int)mode;
      EXPECT_TRUE(egal_t_coef(c, coef_cctx_get1(&ctx))) << (int)mode;
      annulcoef(&c);
    }
  }
  ctx.setModenum(NUMDBL);
  // the dense series row gives the dense monomial, and so does the row of the
  // d'Alembert blocks
  for (const int row : {BH_POLP, BH_HDAL}) {
    coef m = coef_kindrec(row).crecoef((char)row, x, 3);
    ASSERT_EQ(m.flag, BH_POLP) << row;
    EXPECT_EQ(coef2polp(m).degreemin, 3) << row;
    EXPECT_EQ(coef2polp(m).degreemax, 3) << row;
    annulcoef(&m);
  }
}

// Reads the payload without looking at the flag, so callers must first make sure that the kind is
// BH_DBL.
double dbl(const coef& c) { return *reinterpret_cast<const double*>(c.data); }

TEST_F(PolrMonomial, DenseIntoTheDenseSeriesPolynomial) {
  struct Case {
    const char* what;
    int dmin;
    std::vector<double> cells;  // empty: the empty polynomial
    eBHTypeCoef kind;
    std::vector<eBHTypeCoef> cellkinds;
  } cases[] = {
      {"empty", 0, {}, BH_ZERO, {}},
      {"constant", 0, {2.5}, BH_DBL, {}},
      {"zero constant", 0, {0.0}, BH_ZERO, {}},
      {"one cell at 3", 3, {2.5}, BH_POLP, {BH_DBL}},
      {"zeros inside", 0, {1, 0, 2, 0, 3}, BH_POLP, {BH_DBL, BH_ZERO, BH_DBL, BH_ZERO, BH_DBL}},
      {"negative degrees", -2, {4, 0, 5}, BH_POLP, {BH_DBL, BH_ZERO, BH_DBL}},
  };
  for (const Case& c : cases) {
    t_polrddbl p;
    // The "empty" case goes no further than this: the polynomial has neither variable nor cells
    // when it is converted.
    init_set0(p);
    if (!c.cells.empty()) {
      // The top degree follows from the number of cells: three cells from -2 cover -2, -1 and 0.
      p.init_set(x, c.dmin, c.dmin + (int)c.cells.size() - 1);
      for (size_t i = 0; i < c.cells.size(); ++i) *p.getcoef(c.dmin + (int)i) = c.cells[i];
    }
    coef out = coef_zero();
    polr_convert_to_coef(out, p);
    ASSERT_EQ((int)out.flag, (int)c.kind) << c.what;
    // Only a single cell at degree 0 collapses to a number; one at degree 3 remains a polynomial
    // of length 1.
    if (c.kind == BH_DBL) {
      EXPECT_EQ(dbl(out), c.cells[0]) << c.what;
    }
    if (c.kind == BH_POLP) {
      const polplein& q = coef2polp(out);
      EXPECT_EQ(q.var, x);
      EXPECT_EQ(q.degreemin, c.dmin) << c.what;
      ASSERT_EQ(q.getlen(), (int)c.cells.size()) << c.what;
      for (size_t i = 0; i < c.cells.size(); ++i) {
        // Zero cells keep their place but become BH_ZERO instead of a double 0.0, so {1, 0, 2, 0,
        // 3} still has length 5. The kind is asserted before the payload is read as a double.
        ASSERT_EQ((int)q.cells[i].flag, (int)c.cellkinds[i]) << c.what << " " << i;
        if (c.cellkinds[i] == BH_DBL) {
          EXPECT_EQ(dbl(q.cells[i]), c.cells[i]);
        }
        if (!c.cells.empty()) {
          EXPECT_EQ(*p.getcoef(c.dmin + (int)i), c.cells[i]);  // p is only read
        }
      }
    }
    annulcoef(&out);
    clear(p);
  }
  // rational cells take their own kinds: 2/1 an integer, 1/3 a rational
  t_polrdratmp r;
  // The cells are initialised by hand before being set, as GMP requires. 2/1 and 1/3 are already
  // in lowest terms, so no canonicalising is needed.
  r.init_set(x, 1, 2);
  mpq_init(*r.getcoef(1));
  mpq_set_ui(*r.getcoef(1), 2, 1);
  mpq_init(*r.getcoef(2));
  mpq_set_ui(*r.getcoef(2), 1, 3);
  coef out = coef_zero();
  polr_convert_to_coef(out, r);
  ASSERT_EQ(out.flag, BH_POLP);
  EXPECT_EQ(coef2polp(out).cells[0].flag, BH_INTMP);
  EXPECT_EQ(coef2polp(out).cells[1].flag, BH_RATMP);
  annulcoef(&out);
  clear(r);
}

TEST_F(PolrMonomial, SparseIntoTheSparseSeriesPolynomial) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, long>> nodes;
    eBHTypeCoef kind;
  } cases[] = {
      {"no node", {}, BH_ZERO},
      {"a lone degree 0", {{0, 7}}, BH_INTMP},
      {"degrees 0 and 5", {{0, 7}, {5, -2}}, BH_POLY},
      {"negative and positive", {{-4, 1}, {3, 9}}, BH_POLY},
  };
  for (const Case& c : cases) {
    t_polrsintmp p;
    // 11 and 13 match the highest degree and term count of no case. Finding them again in the
    // result shows that both words are carried over and not recounted from the nodes.
    p.init_set(c.nodes.empty() ? nullptr : x, 11, 13);
    typename t_polrsintmp::node_t* last = nullptr;
    for (auto [d, v] : c.nodes) {
      // Each node goes in after the previous one, a null pointer standing for the start, so the
      // cases must list their degrees in ascending order.
      last = p.insertnext(d, last);
      setv(last->c, v);
    }
    coef out = coef_zero();
    polr_convert_to_coef(out, p);
    ASSERT_EQ((int)out.flag, (int)c.kind) << c.what;
    if (c.kind == BH_POLY) {
      const polynome& q = coef2poly(out);
      EXPECT_EQ(q.getvar(), x);
      EXPECT_EQ(q.getdegreemax(), 11) << c.what;
      EXPECT_EQ(q.gettotalterm(), 13u) << c.what;
      auto n = c.nodes.begin();
      // The two lists are walked in step. The ASSERT stops a result with too many nodes before n
      // is dereferenced past the end, and the check after the loop catches one with too few.
      for (const terme* t = q.getrootterm(); t; t = t->next, ++n) {
        ASSERT_NE(n, c.nodes.end());
        EXPECT_EQ(t->deg, n->first);
        ASSERT_EQ(t->c.flag, BH_INTMP);
        EXPECT_EQ(getv(*coef_ptr<t_intmpcell>(t->c)), n->second);
      }
      EXPECT_EQ(n, c.nodes.end());
    }
    std::vector<std::pair<int, long>> left;
    for (auto it = p.getiter(); it.end(); it.next()) left.push_back({it.getdegree(), getv(*it.getcoef())});
    EXPECT_EQ(left, c.nodes) << c.what;  // p is only read
    annulcoef(&out);
    clear(p);
  }
}

// Random double polynomials into the series polynomials and rebuilt through
// the sum of their terms in the series representations: the same polynomial.
// The non-zero terms (degree, value) of a double, or of a series polynomial
// in one variable with double cells.
std::vector<std::pair<int, double>> dblterms(const coef& c) {
  std::vector<std::pair<int, double>> r;
  auto put = [&](int d, const coef& v) {
    // A cell of an unexpected kind is recorded as NAN, which equals nothing, not even itself, so
    // any comparison of the lists fails. BH_ZERO cells are skipped, which lets dense and sparse
    // forms give the same list.
    if (v.flag == BH_DBL) r.push_back({d, dbl(v)});
    else if (v.flag != BH_ZERO) r.push_back({d, NAN});
  };
  if (c.flag == BH_POLY)
    for (const terme* t = coef2poly(c).getrootterm(); t; t = t->next) put(t->deg, t->c);
  else if (c.flag == BH_POLP)
    for (auto it = coef2polp(c).getiter(); it.end(); it.next()) put(it.getdegree(), *it.getcoef());
  else
    put(0, c);
  return r;
}

// A representation mode whose monomials are of its series kind.
struct t_kindmode : public t_mode {
  t_kindmode(const char* name, int index, int kind) : t_mode(name, index, kind) {}
  // The context is ignored: the monomials take the series kind given at construction, whatever the
  // numeric mode.
  int VgetCoefFlag(const t_cctx*) const override { return getcoefkind(); }
};

TEST_F(PolrMonomial, SeriesPolynomialsComeBackThroughTheirTerms) {
  // Static, because the context is handed their addresses and they must outlive this test body.
  // The indices 2 and 3 are the ones passed to setMode below.
  static t_kindmode poly("POLY", 2, BH_POLY), polp("POLP", 3, BH_POLP);
  {
#if defined(ZELK_ASAN)
    __lsan::ScopedDisabler keep;  // the context's mode table is never released
#endif
    ctx.registerMode(&poly);
    ctx.registerMode(&polp);
  }
  std::mt19937 rng(23);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int round = 0; round < 100; ++round) {
    const int dmin = pick(-3, 3), n = pick(1, 6);
    t_polrddbl d;
    d.init_set(x, dmin, dmin + n - 1);
    t_polrsdbl s;
    // The term count starts at 0 and is raised by hand for each node inserted below.
    s.init_set(x, dmin + n - 1, 0);
    typename t_polrsdbl::node_t* last = nullptr;
    for (int i = 0; i < n; ++i) {
      // The two end cells are never zero, so the degree range is exactly dmin to dmin + n - 1;
      // inner cells are zero about half the time. With dmin = -2 and n = 4, degrees -2 and 1 are
      // always present.
      double v = (i == 0 || i == n - 1 || pick(0, 1)) ? pick(1, 9) * (pick(0, 1) ? 1 : -1) : 0;
      *d.getcoef(dmin + i) = v;
      if (v != 0) {
        last = s.insertnext(dmin + i, last);
        last->c = v;
        s.settotalterm(s.gettotalterm() + 1);
      }
    }
    coef dc = coef_zero(), sc = coef_zero();
    polr_convert_to_coef(dc, d);
    polr_convert_to_coef(sc, s);
    for (int mode : {2, 3}) {
      ctx.setMode(mode);
      coef back = coef_zero();
      // With dmin = 0 and n = 1 the conversion has already given a plain number, which is no
      // polynomial to rebuild, so it is copied instead. The sparse side does likewise.
      if (dc.flag == BH_POLP) {
        polr_convert_from_coef(&ctx, back, coef2polp(dc));
      } else {
        back = copycoef(dc);
      }
      coef sback = coef_zero();
      if (sc.flag == BH_POLY) {
        polr_convert_from_coef(&ctx, sback, coef2poly(sc));
      } else {
        sback = copycoef(sc);
      }
      ASSERT_EQ((int)back.flag, (int)sback.flag) << round;
      // The rebuilt kind depends on the current mode, not on the form converted from: the dense
      // source also comes back as BH_POLY in mode 2, and the sparse one as BH_POLP in mode 3.
      ASSERT_EQ((int)back.flag, dmin == 0 && n == 1 ? (int)BH_DBL : (mode == 2 ? (int)BH_POLY : (int)BH_POLP)) << round;
      ASSERT_EQ(dblterms(back), dblterms(sback)) << round;
      ASSERT_EQ(dblterms(back), dblterms(mode == 2 ? sc : dc)) << round;
      ASSERT_EQ(dblterms(dc), dblterms(sc)) << round;
      annulcoef(&back);
      annulcoef(&sback);
    }
    ctx.setMode(2);
    // Both sources are read in each of the two modes, so they can be released only after the inner
    // loop.
    annulcoef(&dc);
    annulcoef(&sc);
    clear(d), clear(s);
  }
}

}  // namespace
