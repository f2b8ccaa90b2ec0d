// Vectors with a numeric constant: the machine loops, the kernels of the
// multiprecision and exact records, hand-over, refusals and their clean-up.
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "numbers/mpfr/mpfr.h"
#include "numeric/numeric_startup.h"
#include "numeric/vectors/vecnum_coef.h"
#include "numeric/vectors/vecnum_testing.h"
#include "numeric/vectors/vecnum_vtable.h"
#include "numeric/vectors/vecnummp.h"
#include "numeric/vectors/vecnumzq.h"
#include "runtime/standin.h"
#include "series/values/values.h"

namespace {

class VecnumCoef : public VecnumWorld {
 protected:
  void SetUp() override {
    VecnumWorld::SetUp();
    vecnum_all_test_tables();
  }
};

coef qc(long n, unsigned long d) {
  t_ratmpcell q;
  allocate(q);
  mpq_set_si(*q, n, d);
  mpq_canonicalize(*q);
  return move2coef(q);
}
std::vector<double> qvalues(const t_vecnum* v) {
  std::vector<double> r;
  for (uint32_t i = 0; i < v->getSize(); ++i) {
    coef c = zlk_vecnum_data2coef(v, i);
    r.push_back(coef2dbl(c));
    annulcoef(&c);
  }
  return r;
}

TEST_F(VecnumCoef, MachineVectorsInBothOrders) {
  const double inf = INFINITY;
  const struct {
    dettabnum (*vc)(t_vecnum*, int, coef, int);
    dettabnum (*cv)(coef, int, t_vecnum*, int);
    std::vector<double> v;
    double c;
    std::vector<double> want;
  } cases[] = {
      {tabnum_addition_coef, nullptr, {1, 2, 3}, 1, {2, 3, 4}},
      {nullptr, coef_soustraction_tabnum, {1, 2, 3}, 1, {0, -1, -2}},
      {tabnum_division_coef, nullptr, {2, 4}, 0, {inf, inf}},
      {nullptr, coef_division_tabnum, {2, 4}, 1, {0.5, 0.25}},
      {nullptr, coef_pow_tabnum, {0, 1, 3}, 2, {1, 2, 8}},
      {tabnum_pow_coef, nullptr, {4, 9}, 0.5, {2, 3}},
      {tabnum_multiplication_coef, nullptr, {}, 3, {}},
  };
  for (const auto& k : cases) {
    for (int tv = 0; tv < 2; ++tv) {
      t_vecnumdbl* v = vec(k.v);
      coef c = k.c == 0 ? coef_zero() : doublcoef(k.c);
      const dettabnum r = k.vc ? k.vc(v, tv, c, 1) : k.cv(c, 1, v, tv);
      ASSERT_NE(r.vector, nullptr);
      EXPECT_EQ(r.flag, 1);
      EXPECT_EQ(r.vector == v, tv == 1);  // a handed-over vector is the result
      EXPECT_EQ(values(r.vector), k.want);
      if (!tv) {
        EXPECT_EQ(values(v), k.v);
        v->Vdelete();
      }
      r.vector->Vdelete();
    }
  }
  // a real vector with a complex constant: a new complex vector
  t_vecnumdbl* v = vec({1, 2});
  const dettabnum z = tabnum_multiplication_coef(v, 1, complcoef(complexe{0, 1}), 1);
  ASSERT_EQ(z.vector->getFlag(), IDF_VECZDBL);
  const auto* e = static_cast<const complexe*>(z.vector->getData());
  EXPECT_EQ(e[1].re, 0);
  EXPECT_EQ(e[1].im, 2);
  z.vector->Vdelete();
}

TEST_F(VecnumCoef, RefusalsReleaseTheTemporaries) {
  // a constant that is no number, a complex exponent, a complex base vector
  coef s = coef_zero();
  s.flag = BH_POLY;  // a series: no number
  EXPECT_TRUE(raises(142, [&] { EXPECT_EQ(tabnum_addition_coef(vec({1}), 1, s, 0).vector, nullptr); }));
  EXPECT_NE(last_error_text().find(zlk_getmsginfo(198)), std::string::npos);
  EXPECT_TRUE(raises(141, [&] { EXPECT_EQ(tabnum_pow_coef(vec({1}), 1, complcoef(complexe{1, 1}), 1).flag, 0); }));
  EXPECT_TRUE(raises(141, [&] {
    EXPECT_EQ(coef_pow_tabnum(doublcoef(2), 1, new t_vecnumzdbl(nullptr, 2), 1).vector, nullptr);
  }));
  // an exact vector divided by zero, a zero divisor, a non-integer exponent:
  // no vector, the temporary released
  for (auto f : {+[] { return tabnum_division_coef(qvec({{1, 1}, {2, 1}}), 1, coef_zero(), 1); },
                 +[] { return coef_division_tabnum(qc(1, 1), 1, qvec({{0, 1}, {1, 1}}), 1); },
                 +[] { return tabnum_pow_coef(qvec({{0, 1}, {1, 1}}), 1, qc(-1, 1), 1); }}) {
    dettabnum r{};
    EXPECT_TRUE(raises(302, [&] { r = f(); }));
    EXPECT_EQ(r.vector, nullptr);
  }
  dettabnum r{};
  EXPECT_TRUE(raises(175, [&] { r = tabnum_pow_coef(qvec({{1, 1}}), 1, qc(1, 2), 1); }));
}

TEST_F(VecnumCoef, ExactKernels) {
  ctx.setModenum(NUMRATMP);
  const struct {
    dettabnum (*vc)(t_vecnum*, int, coef, int);
    dettabnum (*cv)(coef, int, t_vecnum*, int);
    std::vector<std::pair<long, long> > v;
    std::pair<long, long> c;
    std::vector<double> want;
  } cases[] = {
      {tabnum_division_coef, nullptr, {{1, 2}, {3, 1}}, {2, 1}, {0.25, 1.5}},
      {nullptr, coef_soustraction_tabnum, {{1, 2}, {3, 1}}, {2, 1}, {1.5, -1}},
      {tabnum_pow_coef, nullptr, {{2, 3}}, {-2, 1}, {2.25}},
      {tabnum_multiplication_coef, nullptr, {{1, 3}}, {3, 2}, {0.5}},
      {nullptr, coef_division_tabnum, {{1, 3}, {-2, 1}}, {1, 1}, {3, -0.5}},
  };
  for (const auto& k : cases) {
    t_vecnumratmp* v = qvec(k.v);
    coef c = qc(k.c.first, (unsigned long)k.c.second);
    const dettabnum r = k.vc ? k.vc(v, 1, c, 1) : k.cv(c, 1, v, 1);
    ASSERT_NE(r.vector, nullptr);
    EXPECT_EQ(r.vector, v);
    EXPECT_EQ(qvalues(r.vector), k.want);
    r.vector->Vdelete();
  }
  // a zero element to the power zero: error 208 and ones
  dettabnum ones{};
  EXPECT_TRUE(raises(208, [&] { ones = tabnum_pow_coef(qvec({{0, 1}, {5, 1}}), 1, coef_zero(), 1); }));
  ASSERT_NE(ones.vector, nullptr);
  EXPECT_EQ(qvalues(ones.vector), (std::vector<double>{1, 1}));
  ones.vector->Vdelete();
  ctx.setModenum(NUMDBL);
}

TEST_F(VecnumCoef, MultiprecisionKernels) {
  ctx.setModenum(NUMFPMP);
  auto* v = new t_vecnumfpmp(nullptr, 2);
  mpfr_set_ui(&v->get(0), 1, MPFR_RNDN);
  mpfr_set_ui(&v->get(1), 2, MPFR_RNDN);
  // a temporary plus an MPFR constant is the same object
  const dettabnum s = tabnum_addition_coef(v, 1, fpmp_dbl2coef(0.5), 1);
  ASSERT_EQ(s.vector, v);
  EXPECT_EQ(mpfr_get_d(&v->get(1), MPFR_RNDN), 2.5);
  // times an MPC constant: a new MPC vector
  t_zfpmpcell i;
  allocate(i);
  mpc_set_si_si(*i, 0, 1, MPC_RNDNN);
  const dettabnum z = tabnum_multiplication_coef(v, 0, move2coef(i), 1);
  ASSERT_NE(z.vector, nullptr);
  ASSERT_EQ(z.vector->getFlag(), IDF_VECZFPMP);
  const __mpc_struct& e = static_cast<t_vecnumzfpmp*>(z.vector)->get(1);
  EXPECT_EQ(mpfr_get_d(mpc_imagref(&e), MPFR_RNDN), 2.5);
  EXPECT_TRUE(mpfr_zero_p(mpc_realref(&e)));
  // an MPC constant minus the MPFR vector has no kernel: the default's number
  EXPECT_TRUE(raises(204, [&] {
    t_zfpmpcell j;
    allocate(j);
    mpc_set_si_si(*j, 0, 1, MPC_RNDNN);
    EXPECT_EQ(coef_soustraction_tabnum(move2coef(j), 1, v, 0).vector, nullptr);
  }));
  // MPFR division by zero is no error
  const dettabnum d = tabnum_division_coef(v, 0, coef_zero(), 1);
  EXPECT_TRUE(mpfr_inf_p(&static_cast<t_vecnumfpmp*>(d.vector)->get(0)));
  for (t_vecnum* p : {(t_vecnum*)v, z.vector, d.vector}) p->Vdelete();
  ctx.setModenum(NUMDBL);
}

}  // namespace
