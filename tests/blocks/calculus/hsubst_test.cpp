// Substitution in block series: Horner's scheme over the coefficients that the
// extraction gives for x^d, from the highest total degree down to 0, the same
// for homogeneous and d'Alembert blocks.
#include <gtest/gtest.h>
#include <utility>
#include <vector>
#include "blocks/calculus/hsubst.h"
#include "blocks/core/hterme.h"
#include "coef/coef_reptypes.h"
#include "coef/coefutil.h"
#include "numbers/machine/machine.h"
#include "runtime/objects/objects.h"
#include "blocks/homog_testing.h"

namespace {

std::vector<std::pair<const t_variable*, double>> g_requests;

// The extraction of a pretend series sum (d + 1) x^d: one request of one
// variable at a time.
coef extract_d_plus_1(t_cctx*, coef const*, list_varval* l) {
  g_requests.emplace_back(l->variable, l->value[0]);
  EXPECT_EQ(l->next, nullptr);
  return coef_test_dbl(l->value[0] + 1);
}
coef extract_refused(t_cctx*, coef const*, list_varval* l) {
  g_requests.emplace_back(l->variable, l->value[0]);
  zlk_runerror(473, "extract_refused");
  return coef_zero();
}

class Hsubst : public ::testing::Test {
 protected:
  t_homog_state st{2, 4};
  t_variable x{"x"}, y{"y"}, z{"z"};
  t_variable* vars[2] = {&x, &y};
  // A block series over x, y of degrees 0..top; the blocks stay empty, the
  // extraction stand-in says what they hold.
  template <class P>
  coef series(eBHTypeCoef kind, int top) {
    coef c = coef_zero();
    c.flag = kind;
    P& p = coef2type<P>(c);
    p.var = vars;
    p.nvar = 2;
    p.serie = Hterme_create(0, top);
    return c;
  }
  template <class P>
  void release(coef& c) {
    hfree_terme(coef2type<P>(c).serie);
  }
  coef subst(coef const& c, t_variable const* v, coef const& value) {
    return c.flag == BH_HOMOG ? Hcoef_substser(&st.tc.ctx, &c, v, &value, nullptr)
                              : HDAL_substser(&st.tc.ctx, &c, v, &value, nullptr);
  }
  void SetUp() override { g_requests.clear(); }
};

TEST_F(Hsubst, HornerFromTheHighestDegreeDown) {
  struct {
    eBHTypeCoef kind;
    int top;
    double value, want;
  } const rows[] = {
      {BH_HOMOG, 2, 2, 1 + 2 * 2 + 3 * 4},
      {BH_HDAL, 3, -1, 1 - 2 + 3 - 4},
      {BH_HOMOG, 0, 5, 1},
      {BH_HDAL, 4, 0.5, 1 + 2 * 0.5 + 3 * 0.25 + 4 * 0.125 + 5 * 0.0625},
  };
  auto& cell = coef_kindrec(BH_HOMOG).cherchecoef_ext;
  auto& dcell = coef_kindrec(BH_HDAL).cherchecoef_ext;
  t_slot_override o1(cell, extract_d_plus_1), o2(dcell, extract_d_plus_1);
  for (const auto& row : rows) {
    g_requests.clear();
    coef c = row.kind == BH_HOMOG ? series<Hpoly>(row.kind, row.top) : series<HDALcoef>(row.kind, row.top);
    coef v = coef_test_dbl(row.value);
    coef r = subst(c, &y, v);
    ASSERT_EQ(zlk_errorflag(), 0) << row.kind;
    EXPECT_EQ(coef2dbl(r), row.want) << row.kind << " " << row.top;
    std::vector<std::pair<const t_variable*, double>> want;
    for (int d = row.top; d >= 0; --d) want.emplace_back(&y, d);
    EXPECT_EQ(g_requests, want);
    annulcoef(&r);
    if (row.kind == BH_HOMOG) release<Hpoly>(c);
    else release<HDALcoef>(c);
  }
}

// A refused extraction stops the scheme: zero, the error kept, nothing more
// asked.
TEST_F(Hsubst, ARefusedExtractionGivesZero) {
  t_slot_override o(coef_kindrec(BH_HOMOG).cherchecoef_ext, extract_refused);
  coef c = series<Hpoly>(BH_HOMOG, 3);
  coef v = coef_test_dbl(2);
  coef r = coef_test_dbl(1);
  EXPECT_TRUE(raises(473, [&] { r = subst(c, &x, v); }));
  EXPECT_TRUE(zlk_iszero(r));
  EXPECT_EQ(g_requests.size(), 1u);
  release<Hpoly>(c);
}

}  // namespace
