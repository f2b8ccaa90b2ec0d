// Conjugation of the numeric polynomials: coefficients conjugated, the
// variable replaced by its conjugate, or the degrees mirrored for an
// exponential variable without one (what a hand-over reuses checked under ASan).
#include <gtest/gtest.h>
#include <complex>
#include <random>
#include <vector>
#include "coef/coefutil.h"
#include "numbers/machine_testing.h"
#include "polynomials/polr_conj.h"
#include "polynomials/polr_testing.h"

namespace {

class PolrConj : public PolrTest {
 protected:
  t_variable* z;  // e^(i*theta)
  t_variable* w;  // a variable to register as a conjugate
  t_variable* theta;
  PolrConj() {
    machine_test_tables();
    theta = new t_variable("theta");
    z = new t_variable("z");
    w = new t_variable("w");
    // This ties z to theta as an exponential. Its conjugate is then z^-1, which is why conjugation
    // can negate the degrees when no conjugate variable is registered.
    z->setdepang(theta, doublcoef(1.0), coef_zero());
  }
  ~PolrConj() override {
    delete z;
    delete w;
    // theta goes last because z was tied to it in the constructor.
    delete theta;
  }
};

typedef std::vector<std::pair<int, std::complex<double>>> t_cterms;
template <class P>
t_cterms cterms(const P& p) {
  t_cterms r;
  // Visits every cell of a dense polynomial, zeros included, but only the existing nodes of a
  // sparse one. Comparing the two forms therefore needs the zeros filtered out first.
  for (auto it = p.getiter(); it.end(); it.next()) {
    if constexpr (std::is_same_v<typename P::elem_t, complexe>) r.push_back({it.getdegree(), {it.getcoef()->re, it.getcoef()->im}});
    else r.push_back({it.getdegree(), {*it.getcoef(), 0}});
  }
  return r;
}
template <class P>
P densec(t_variable* v, int lo, const std::vector<std::complex<double>>& vals) {
  P p;
  p.init_set(v, lo, lo + (int)vals.size() - 1);
  for (size_t i = 0; i < vals.size(); ++i) {
    if constexpr (std::is_same_v<typename P::elem_t, complexe>) *p.getcoef(lo + (int)i) = {vals[i].real(), vals[i].imag()};
    else *p.getcoef(lo + (int)i) = vals[i].real();
  }
  return p;
}
template <class P>
P sparsec(t_variable* v, const t_cterms& ts) {
  P p;
  // The list must be ascending and not empty, since its last entry supplies the highest degree.
  p.init_set(v, ts.back().first, (uint32_t)ts.size());
  typename P::node_t* last = nullptr;
  for (auto& [d, c] : ts) {
    last = p.insertnext(d, last);
    if constexpr (std::is_same_v<typename P::elem_t, complexe>) last->c = {c.real(), c.imag()};
    else last->c = c.real();
  }
  return p;
}

// Without a conjugate variable 1 + 2z + 3z^3 becomes 3z^-3 + 2z^-1 + 1, so the cells swap ends.
// With an odd count the middle cell keeps its place but still has to be conjugated, as 2i to -2i
// in the second row.
TEST_F(PolrConj, VariableOrDegreesChange) {
  struct Case {
    const char* what;
    bool conjugate_w;     // z registered with the conjugate w
    int lo;
    std::vector<std::complex<double>> in;
    // For a mirrored row this is minus the old highest degree: four cells from 0 reach 3 and give
    // -3, and three cells from -1 reach 1 and give -1. With a conjugate variable it equals lo.
    int wantlo;
    std::vector<std::complex<double>> want;
    bool tow;             // the result's variable is w
  } cases[] = {
      {"exponential, even count", false, 0, {1, 2, 0, 3}, -3, {3, 0, 2, 1}, false},
      {"exponential, odd count", false, -1, {{1, 1}, {0, 2}, {5, -1}}, -1, {{5, 1}, {0, -2}, {1, -1}}, false},
      {"exponential, one cell", false, 4, {{1, 3}}, -4, {{1, -3}}, false},
      {"exponential with a conjugate", true, 0, {1, 2, 0, 3}, 0, {1, 2, 0, 3}, true},
  };
  for (const Case& c : cases)
    for (int keep : {1, 0}) {
      // Set afresh for every case, because all rows share z.
      z->setconj(c.conjugate_w ? w : nullptr);
      t_polrdzdbl p = densec<t_polrdzdbl>(z, c.lo, c.in);
      // Noted before the call, since a hand-over empties p and the address could not be read from
      // it afterwards.
      auto* arr = p.getarray();
      t_polrdzdbl r = polrd_conj(p, keep);
      EXPECT_EQ(r.getdegreemin(), c.wantlo) << c.what;
      t_cterms want;
      for (size_t i = 0; i < c.want.size(); ++i) want.push_back({c.wantlo + (int)i, c.want[i]});
      EXPECT_EQ(cterms(r), want) << c.what << " keep " << keep;
      EXPECT_EQ(r.getvar(), c.tow ? w : z) << c.what;
      if (keep) {
        EXPECT_NE(r.getarray(), arr);
        EXPECT_EQ(p.getarray(), arr);
        clear(p);
      } else {
        EXPECT_EQ(r.getarray(), arr);  // built in the source's array
        EXPECT_EQ(p.getvar(), nullptr);
      }
      clear(r);
    }
  z->setconj(nullptr);
}

TEST_F(PolrConj, SparseMirrorsTheChain) {
  for (int keep : {1, 0}) {
    t_polrszdbl p = sparsec<t_polrszdbl>(z, {{-1, {1, 1}}, {2, {2, -2}}, {5, {3, 0.5}}});
    auto* head = p.getrootterm();
    t_polrszdbl r = polrs_conj(p, keep);
    // Negating -1, 2 and 5 gives 1, -2 and -5, which descends, so the chain has to be reversed to
    // ascend again.
    EXPECT_EQ(cterms(r), (t_cterms{{-5, {3, -0.5}}, {-2, {2, 2}}, {1, {1, -1}}}));
    // The new maximum is minus the old lowest degree, -(-1) = 1, and not minus the old maximum.
    EXPECT_EQ(r.getdegreemax(), 1);
    EXPECT_EQ(r.gettotalterm(), 3u);
    EXPECT_EQ(r.getvar(), z);
    if (!keep) {
      EXPECT_EQ(r.gettermedegreemax(), head);  // the same nodes, reversed
    } else {
      clear(p);
    }
    clear(r);
  }
  // a free variable: the coefficients only
  t_polrszdbl f = sparsec<t_polrszdbl>(x, {{1, {1, 1}}});
  // x is neither exponential nor given a conjugate, so the degree stays 1 and only 1+i turns into
  // 1-i.
  t_polrszdbl g = polrs_conj(f, 1);
  EXPECT_EQ(cterms(g), (t_cterms{{1, {1, -1}}}));
  EXPECT_EQ(g.getvar(), x);
  clear(f), clear(g);
}

// Through the slot: the cell handed over reads as zero; a real polynomial in a
// free variable comes back equal; a GMP one too.
TEST_F(PolrConj, CellSlots) {
  // Degree 1 and a non-zero imaginary part are both needed: otherwise the way into the cell would
  // turn this into a number or a real polynomial.
  coef c = move2coef(densec<t_polrdzdbl>(x, 1, {{1, 1}}));
  ASSERT_EQ(c.flag, BH_POLRDZDBL);
  coef r = polrd_conj_coef<t_polrdzdbl>(&ctx, &c, 1);
  ASSERT_EQ(r.flag, BH_POLRDZDBL);
  EXPECT_EQ(cterms(coef2type<t_polrdzdbl>(r)), (t_cterms{{1, {1, -1}}}));
  EXPECT_EQ(cterms(coef2type<t_polrdzdbl>(c)), (t_cterms{{1, {1, 1}}}));
  // r is assigned again on the next line, so the first result has to be released before that.
  polr_deletecoef<t_polrdzdbl>(&r);
  r = polrd_conj_coef<t_polrdzdbl>(&ctx, &c, 0);
  EXPECT_EQ(c.flag, BH_ZERO);
  EXPECT_EQ(cterms(coef2type<t_polrdzdbl>(r)), (t_cterms{{1, {1, -1}}}));
  polr_deletecoef<t_polrdzdbl>(&r);

  t_polrsintmp g;
  g.init_set(x, 4, 2);
  auto* n = g.insertnext(1, nullptr);
  mpz_init_set_si(n->c, -3);
  mpz_init_set_si(g.insertnext(4, n)->c, 8);
  coef gc = move2coef(g);
  // Called with keep, so the result has integers of its own and both cells are released at the
  // end.
  coef gr = polrs_conj_coef<t_polrsintmp>(&ctx, &gc, 1);
  ASSERT_EQ(gr.flag, BH_POLRSINTMP);
  auto& a = coef2type<t_polrsintmp>(gr);
  EXPECT_EQ(a.getvar(), x);
  EXPECT_EQ(mpz_cmp_si(*a.getcoefcheck(1), -3), 0);
  EXPECT_EQ(mpz_cmp_si(*a.getcoefcheck(4), 8), 0);
  polr_deletecoef<t_polrsintmp>(&gr);
  polr_deletecoef<t_polrsintmp>(&gc);
}

// Random complex polynomials in an exponential variable: the dense and the
// sparse conjugates agree term by term, and conjugating twice gives back the
// polynomial.
TEST_F(PolrConj, DenseAndSparseAgreeAndConjugationIsAnInvolution) {
  std::mt19937 rng(31);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int round = 0; round < 100; ++round) {
    const int lo = pick(-5, 5), n = pick(1, 7);
    std::vector<std::complex<double>> vals;
    t_cterms nz;
    for (int i = 0; i < n; ++i) {
      std::complex<double> v(pick(-3, 3), pick(-3, 3));
      // Non-zero ends let both forms span the same degrees, and leave sparsec at least one term to
      // read its highest degree from.
      if ((i == 0 || i == n - 1) && v == 0.0) v = {1, 1};
      vals.push_back(v);
      if (v != 0.0) nz.push_back({lo + i, v});
    }
    // Draws between the two behaviours: z mirrors the degrees, x only conjugates the coefficients.
    t_variable* v = pick(0, 1) ? z : x;
    t_polrdzdbl d = densec<t_polrdzdbl>(v, lo, vals);
    t_polrszdbl s = sparsec<t_polrszdbl>(v, nz);
    t_polrdzdbl dc = polrd_conj(d, 1);
    t_polrszdbl sc = polrs_conj(s, 1);
    t_cterms dnz;
    for (auto& t : cterms(dc))
      if (t.second != 0.0) dnz.push_back(t);
    ASSERT_EQ(dnz, cterms(sc)) << round;
    // The second pass runs as a hand-over and uses up dc and sc, so these two are missing from the
    // clears below.
    t_polrdzdbl dd = polrd_conj(dc, 0);
    t_polrszdbl ss = polrs_conj(sc, 0);
    ASSERT_EQ(cterms(dd), cterms(d)) << round;
    ASSERT_EQ(cterms(ss), cterms(s)) << round;
    // cterms reads the nodes and not the maximum stored in the record, so that field is checked
    // separately after two mirrorings.
    ASSERT_EQ(ss.getdegreemax(), nz.back().first);
    clear(d), clear(s), clear(dd), clear(ss);
  }
}

}  // namespace
