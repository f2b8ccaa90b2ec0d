// The frequency analysis of vectors called directly: the values handed back
// for complex and real signals, the windows and the capacity they need, the
// residual, the second variant's result, and the refusals.
#include <gtest/gtest.h>
#include <cmath>
#include <complex>
#include <vector>
#include "numeric/frequency/list_fenetre_naf.h"
#include "numeric/frequency/nafaut.h"
#include "numeric/frequency/naf_testing.h"
#include "numeric/arrays/tableau.h"
#include "numeric/vectors/vecnumdbl.h"
#include "runtime/capture.h"
#include "runtime/standin.h"

namespace {

class NafTab : public Naf {
 protected:
  t_vecnumdbl* re = nullptr;
  t_vecnumdbl* im = nullptr;
  t_vecnumdbl* freq = nullptr;
  t_idcommon* result = nullptr;

  void TearDown() override {
    for (t_idcommon* o : {static_cast<t_idcommon*>(re), static_cast<t_idcommon*>(im),
                          static_cast<t_idcommon*>(freq), result})
      if (o) o->Vdelete();
    Naf::TearDown();
  }
  // n samples of f at t = 0.1 k.
  template <class F>
  void signal(int n, F f) {
    for (t_vecnumdbl* v : {re, im, freq})
      if (v) v->Vdelete();
    std::vector<double> r(n), i(n);
    for (int k = 0; k < n; ++k) {
      const cplx z = f(0.1 * k);
      r[k] = z.real();
      i[k] = z.imag();
    }
    re = vec(r);
    im = vec(i);
    freq = new t_vecnumdbl(nullptr, 0);
  }
  int run(int n, int nterm, list_fenetre_naf* w = nullptr, t_vecnumdbl* rr = nullptr, t_vecnumdbl* ri = nullptr) {
    if (result) result->Vdelete();
    result = nullptr;
    int r = 0;
    capture_warnings([&] { r = nafg_process_tabnumreel(s, n, re, im, &result, freq, rr, ri, w, 0.1, 0, nterm); });
    return r;
  }
  const t_vecnumzdbl* amp() const { return static_cast<const t_vecnumzdbl*>(result); }
};

TEST_F(NafTab, RealCosineGivesTheLineAndItsConjugate) {
  s.ICPLX = 0;
  signal(6001, [](double t) { return cplx(std::cos(0.3 * t), 0); });
  ASSERT_EQ(run(6001, 2), 1);
  ASSERT_EQ(freq->getSize(), 2u);
  ASSERT_EQ(amp()->getSize(), 2u);
  EXPECT_EQ(freq->get(1), -freq->get(0));
  // the mirror line at -0.3 leaks through the window
  EXPECT_NEAR(std::fabs(freq->get(0)), 0.3, 1e-7);
  for (int k = 0; k < 2; ++k) EXPECT_NEAR(std::abs(C(amp()->get(k))), 0.5, 1e-6);
  EXPECT_EQ(amp()->get(1).im, -amp()->get(0).im);
  // an odd count: term 1, its conjugate, term 2 alone
  signal(6001, [](double t) { return cplx(std::cos(0.3 * t) + 0.4 * std::cos(1.2 * t), 0); });
  ASSERT_EQ(run(6001, 3), 1);
  ASSERT_EQ(freq->getSize(), 3u);
  EXPECT_NEAR(std::fabs(freq->get(2)), 1.2, 1e-9);
  // a constant offset is returned once, not paired
  signal(6001, [](double t) { return cplx(0.5 + std::cos(0.3 * t), 0); });
  ASSERT_EQ(run(6001, 4), 1);
  ASSERT_EQ(freq->getSize(), 3u);
  int zeros = 0;
  for (uint32_t k = 0; k < 3; ++k) zeros += std::fabs(freq->get(k)) < 1e-9;
  EXPECT_EQ(zeros, 1);
}

// Real signal, windows of one term each, nterm 1: the count is raised to 2,
// the core gets room for both halved counts, and no more than 2 values come
// back (the term arrays would be overrun otherwise: run under the sanitizer).
TEST_F(NafTab, WindowsOfARealSignalStayWithinTheirArrays) {
  s.ICPLX = 0;
  signal(6001, [](double t) { return cplx(std::cos(0.3 * t) + 0.7 * std::cos(1.1 * t), 0); });
  list_fenetre_naf* w = cree_list_fenetre_naf(0.0, 0.6, 1);
  w->next = cree_list_fenetre_naf(1.4, 0.8, 1);  // upside down
  ASSERT_EQ(run(6001, 1, w), 1);
  ASSERT_LE(freq->getSize(), 2u);
  ASSERT_GE(freq->getSize(), 1u);
  EXPECT_NEAR(std::fabs(freq->get(0)), 0.3, 1e-7);
  EXPECT_EQ(s.WINDOWS, nullptr);
}

TEST_F(NafTab, WindowsRaiseTheTermCount) {
  signal(6001, [](double t) {
    return std::exp(cplx(0, 0.3 * t)) + 0.5 * std::exp(cplx(0, -1.1 * t)) + 0.3 * std::exp(cplx(0, 0.9 * t));
  });
  list_fenetre_naf* w = cree_list_fenetre_naf(0.0, 1.5, 3);
  w->next = cree_list_fenetre_naf(-2.0, -0.5, 4);
  ASSERT_EQ(run(6001, 2, w), 1);
  EXPECT_LE(freq->getSize(), 7u);
  ASSERT_GE(freq->getSize(), 3u);
  EXPECT_NEAR(freq->get(0), 0.3, 1e-8);
  EXPECT_NEAR(freq->get(1), 0.9, 1e-8);
}

TEST_F(NafTab, ResidualOfASignalMadeOfItsTerms) {
  signal(6001, [](double t) { return 2.0 * std::exp(cplx(0, 0.3 * t)) + 0.5 * std::exp(cplx(0, -1.7 * t)); });
  auto* rr = new t_vecnumdbl(nullptr, 0);
  auto* ri = new t_vecnumdbl(nullptr, 0);
  ASSERT_EQ(run(6001, 2, nullptr, rr, ri), 1);
  ASSERT_EQ(rr->getSize(), 6001u);
  ASSERT_EQ(ri->getSize(), 6001u);
  double worst = 0;
  for (uint32_t k = 0; k < 6001; ++k) worst = std::max(worst, std::hypot(rr->get(k), ri->get(k)));
  EXPECT_LT(worst, 1e-6);
  // too few samples: error 460, the outputs and the residual emptied
  int r = -1;
  EXPECT_TRUE(raises(460, [&] { r = run(6, 2, nullptr, rr, ri); }));
  EXPECT_EQ(r, 1);
  EXPECT_EQ(freq->getSize(), 0u);
  EXPECT_EQ(amp()->getSize(), 0u);
  EXPECT_EQ(rr->getSize(), 0u);
  rr->Vdelete();
  ri->Vdelete();
}

TEST_F(NafTab, SecondVariantGivesAnArrayOfPowers) {
  signal(6001, [](double t) { return (1.0 + 0.1 * t) * std::exp(cplx(0, 0.3 * t)); });
  s.TP = 2;
  ASSERT_EQ(run(6001, 1), 1);
  ASSERT_NE(result, nullptr);
  ASSERT_EQ(result->getFlag(), IDF_TABLEAU);
  const auto* t = static_cast<const t_tableau*>(result);
  EXPECT_EQ(t->getlowerbound1(), 0);
  EXPECT_EQ(t->getupperbound1(), 2);
  EXPECT_EQ(freq->getSize(), 1u);
  EXPECT_NEAR(freq->get(0), 0.3, 1e-7);
  // TP = 0 through naftab2: one complex vector
  signal(6001, [](double t) { return cplx(0.5, 1) * std::exp(cplx(0, 0.3 * t)); });
  s.TP = 0;
  result->Vdelete();
  result = nullptr;
  int r = 0;
  capture_warnings(
      [&] { r = naf2_process_tabnumreel(s, 6001, re, im, &result, freq, nullptr, nullptr, nullptr, 0.1, 0, 1); });
  ASSERT_EQ(r, 1);
  ASSERT_NE(result, nullptr);
  ASSERT_EQ(result->getFlag(), IDF_VECZDBL);
  EXPECT_NEAR(std::abs(C(amp()->get(0)) - cplx(0.5, 1)), 0, 1e-9);
}

TEST_F(NafTab, Refusals) {
  signal(100, [](double t) { return std::exp(cplx(0, t)); });
  struct {
    const char* what;
    int n, nterm, iw, tp, icplx, error;
  } const cases[] = {
      {"no sample", 0, 2, 1, 0, 1, 322},   {"no term", 100, 0, 1, 0, 1, 361},
      {"complex, too short", 101, 2, 1, 0, 1, 324}, {"real, too short", 101, 2, 1, 0, 0, 323},
      {"undefined window", 100, 2, -2, 0, 1, 770},  {"degree that overflows", 100, 2, 1, 2147483647, 1, 768},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    s.IW = c.iw;
    s.TP = c.tp;
    s.ICPLX = c.icplx;
    int r = -1;
    list_fenetre_naf* w = cree_list_fenetre_naf(0, 1, 1);  // consumed whatever happens
    EXPECT_TRUE(raises(c.error, [&] { r = run(c.n, c.nterm, w); }));
    EXPECT_EQ(r, 0);
    EXPECT_EQ(s.WINDOWS, nullptr);
  }
}

}  // namespace
