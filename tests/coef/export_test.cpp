#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "coef/foreach.h"
#include "coef_testing.h"
#include "coef/coefutil.h"
#include "runtime/objects/objects.h"
#include "series/recpoly/recpoly.h"

namespace {
// One emitted term: its coefficient, the exponents, the angular multiples and the fraction part.
struct t_term {
  double c;
  std::vector<int> expo;
  int fracpart;
  bool operator==(const t_term& o) const { return c == o.c && expo == o.expo && fracpart == o.fracpart; }
};
std::ostream& operator<<(std::ostream& os, const t_term& t) {
  os << t.c << " [";
  for (int e : t.expo) os << e << ' ';
  return os << "] part " << t.fracpart;
}
int collect(t_cctx*, void* user, t_output_info* info) {
  std::vector<int> e(info->expo.getdata(), info->expo.getdata() + 2 * info->countvar);
  static_cast<std::vector<t_term>*>(user)->push_back({coef_test_getdbl(info->coefterm), e, info->fracpart});
  return 1;
}

// A sparse polynomial in v from (degree, coefficient) pairs in ascending degree.
coef poly(t_variable* v, std::vector<std::pair<int, coef>> terms) {
  coef p = coef_zero();
  polynome_set(p, v);
  terme* last = nullptr;
  for (auto& [d, c] : terms) {
    last = coef2poly(p).insertnext(d, last);
    last->c = c;
  }
  return p;
}
void freepoly(coef& p) {
  terme* root = coef2poly(p).getrootterm();
  for (terme* t = root; t; t = t->next)
    if (t->c.flag == BH_POLY) freepoly(t->c);
  delter(root);
  p = coef_zero();
}
}  // namespace

// Every term reaches the writer with a full exponent vector, in the
// polynomial's term order; numbers and zero at the top.
TEST(CoefExport, TermsCarryEveryExponent) {
  coef_test_tables();
  t_cctx ctx;  // the variables take their ranks from the thread's context
  t_cctx::setLocalCctx(&ctx);
  t_slot_override cell(g_zlk_coef_vtable[BH_POLY].export_coef, polr_export_coef);
  {
    t_variable vx("x"), vy("y");
    t_variable *x = &vx, *y = &vy;
    t_variable const* vars[] = {x, y};
    // x^2*y + 3, x outermost
    coef s = poly(x, {{0, coef_test_dbl(3)}, {2, poly(y, {{1, coef_test_dbl(1)}})}});
    struct {
      const char* what;
      coef c;
      std::vector<t_term> want;
    } cases[] = {
        {"x^2*y + 3", s, {{3, {0, 0, 0, 0}, -1}, {1, {2, 1, 0, 0}, -1}}},
        {"2.5", coef_test_dbl(2.5), {{2.5, {0, 0, 0, 0}, -1}}},
        {"zero", coef_zero(), {}},
    };
    for (auto& c : cases) {
      t_output_info info(2, vars);
      info.expo[0] = info.expo[1] = 7;  // stale exponents of a previous term are cleared
      std::vector<t_term> got;
      EXPECT_EQ(export_coef(nullptr, c.c, &got, &info, collect, 0), 1) << c.what;
      EXPECT_EQ(got, c.want) << c.what;
    }
    // a variable of the series that a level skips is exported with exponent 0:
    // x*z + 2 in x, y, z has no y level
    t_variable vz("z");
    t_variable const* xyz[] = {x, y, &vz};
    coef g = poly(x, {{0, coef_test_dbl(2)}, {1, poly(&vz, {{1, coef_test_dbl(1)}})}});
    {
      t_output_info info(3, xyz);
      for (int i = 0; i < 6; ++i) info.expo[i] = 7;
      std::vector<t_term> got;
      EXPECT_EQ(export_coef(nullptr, g, &got, &info, collect, 0), 1);
      EXPECT_EQ(got, (std::vector<t_term>{{2, {0, 0, 0, 0, 0, 0}, -1}, {1, {1, 0, 1, 0, 0, 0}, -1}}));
    }
    freepoly(g);
    // a fraction: the numerator's terms, then the denominator's from a cleared record
    coef numden[2] = {poly(x, {{2, coef_test_dbl(4)}}), poly(y, {{1, coef_test_dbl(5)}})};
    coef f = coef_zero();
    coef2type<divisor>(f).numden = numden;
    f.flag = BH_DIVISOR;
    t_output_info info(2, vars);
    std::vector<t_term> got;
    EXPECT_EQ(export_coef(nullptr, f, &got, &info, collect, 0), 1);
    EXPECT_EQ(got, (std::vector<t_term>{{4, {2, 0, 0, 0}, 1}, {5, {0, 1, 0, 0}, 0}}));
    EXPECT_EQ(info.fracpart, -1);
    EXPECT_EQ(info.expo[1], 0);  // the denominator wrote into the copy only
    // a fraction is a leaf: standing on y, its numerator in x (which comes
    // first) gets y's exponent, and the term after it no power of x
    coef on_y = poly(y, {{1, f}, {2, coef_test_dbl(3)}});
    t_output_info info2(2, vars);
    got.clear();
    EXPECT_EQ(export_coef(nullptr, on_y, &got, &info2, collect, 0), 1);
    EXPECT_EQ(got, (std::vector<t_term>{{4, {2, 1, 0, 0}, 1}, {5, {0, 1, 0, 0}, 0}, {3, {0, 2, 0, 0}, -1}}));
    delter(coef2poly(on_y).getrootterm());
    freepoly(s);
    freepoly(numden[0]);
    freepoly(numden[1]);
  }
  t_cctx::setLocalCctx(nullptr);
}
