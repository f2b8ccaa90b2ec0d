// The fast evaluator's container after the kernel's own start-up: the
// single-point protocol, grids over every series, a second set of series,
// and the scratch point and lane bounds of the multiple-point evaluator.
// Each check runs in a child whose exit code names the first failed step
// (90: internal error).
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "coef/coefkind.h"
#include "coef/coefutil.h"
#include "language/interp/arbreid.h"
#include "numeric/evaluators/poleval_container.h"
#include "numeric/vectors/vecnum_vtable.h"
#include "numeric/vectors/vecnumdbl.h"
#include "runtime/objects/objects.h"
#include "runtime/containers/containers.h"
#include "series/values/values.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"

namespace {

t_cctx* ctx() { return t_cctx::getLocalCctx(); }
t_variable* var(const char* n) { return adrvar(ctx(), n, 1); }
// Copies of the named series, in an array the container takes over.
t_idcommon** series(std::initializer_list<const char*> names) {
  auto** a = new t_idcommon*[names.size()];
  size_t i = 0;
  for (const char* n : names) a[i++] = adrser(ctx(), n, 0)->Vcopy();
  return a;
}
t_vecnumdbl* reals(std::initializer_list<double> x) {
  auto* v = new t_vecnumdbl(nullptr, x.size());
  size_t i = 0;
  for (double d : x) v->set(i++, d);
  return v;
}
double real(coef c) {
  double d = 0;
  if (c.flag == BH_DBL) memcpy(&d, c.data, sizeof d);
  else if (c.flag != BH_ZERO) d = NAN;
  annulcoef(&c);
  return d;
}

void protocols(const char* home) {
  child_start_kernel(home, true);
  child_run("_mode=POLY$ a=1+x+y$ b=x*y-2$ c=x^3$", 3);
  {
    // deleted before any set is given
    t_poleval* p = t_poleval::allocatebestpoleval(ctx());
    delete p;
  }
  t_poleval* p = t_poleval::allocatebestpoleval(ctx());
  child_check(!p->Vissupported_multiplepoint(), 10);
  int lanes = 7;
  child_check(p->Vinit_multiplepoint(ctx(), nullptr, series({"c"}), IDF_VECDBL, lanes) && lanes == 7, 11);
  t_vecnumdbl* x2 = reals({2});
  p->Veval(ctx(), 0, x2);
  child_check(real(p->Vgeteval(ctx(), 0)) == 8, 12);
  // a second set of another size: the first evaluators and series are released
  child_check(p->Vinit(ctx(), 2, nullptr, series({"a", "b"}), IDF_VECDBL), 13);
  t_vecnumdbl* pt = reals({2, 3});
  const t_vecnum* pts[] = {pt, pt};
  p->Veval(ctx(), pts);
  child_check(real(p->Vgeteval(ctx(), 0)) == 6 && real(p->Vgeteval(ctx(), 1)) == 4, 14);
  delete p;
  // grids over every series: the result ends with the last one's values
  t_poleval* g = t_poleval::allocatebestpoleval(ctx());
  t_variable* x = var("x");
  list_variable ly{var("y"), nullptr};
  list_variable lx{x, &ly};
  child_check(g->Vinit_grid(ctx(), 2, series({"a", "b"}), IDF_VECDBL, &lx, 2), 20);
  t_vectorptr<t_vecnum*> grid(2);
  grid[0] = reals({0, 1});
  grid[1] = reals({1, 2});
  t_vecnumdbl r(nullptr, 4);
  g->Veval_griddense(ctx(), grid, &r);
  const double last[] = {-2, -1, -2, 0};
  for (int i = 0; i < 4; ++i) child_check(r.get(i) == last[i], 21);
  g->Veval_griddense(ctx(), 0, grid, &r);
  const double first[] = {2, 3, 3, 4};
  for (int i = 0; i < 4; ++i) child_check(r.get(i) == first[i], 22);
  delete g;
  x2->Vdelete();
  pt->Vdelete();
  exit(0);
}
TEST(PolevalContainerDeathTest, PointsGridsAndSecondSets) { expect_child_passes(protocols); }

// Interleaved points: (1,2) and (3,4) as x1 x2 y1 y2, then three points in a
// longer vector, which the scratch point grows to hold.
void lanes(const char* home) {
  child_start_kernel(home, true);
  child_run("_mode=POLY$ a=x+10*y$", 3);
  t_poleval_multiplepoint e(4);
  child_check(e.Vinit(ctx(), adrser(ctx(), "a", 0), IDF_VECDBL, nullptr, -1), 10);
  t_vecnumdbl* two = reals({1, 3, 2, 4});
  e.Vevalsimd(ctx(), nullptr, two, 2);
  child_check(real(e.Vgetevalsimd(ctx(), 0)) == 21 && real(e.Vgetevalsimd(ctx(), 1)) == 43, 11);
  t_vecnumdbl* three = reals({1, 2, 3, 1, 1, 1});
  e.Vevalsimd(ctx(), nullptr, three, 3);
  for (int i = 0; i < 3; ++i) child_check(real(e.Vgetevalsimd(ctx(), i)) == 11 + i, 12);
  two->Vdelete();
  three->Vdelete();
  exit(0);
}
void toomanylanes(const char* home) {
  child_start_kernel(home, true);
  child_run("_mode=POLY$ a=x$", 3);
  t_poleval_multiplepoint e(1);
  e.Vinit(ctx(), adrser(ctx(), "a", 0), IDF_VECDBL, nullptr, -1);
  // one lane of two cells holds two points at most
  t_vecnumdbl* pts = reals({1, 2, 3});
  e.Vevalsimd(ctx(), nullptr, pts, 3);
  exit(4);
}
TEST(PolevalContainerDeathTest, LanePointsAndTheirBound) {
  expect_child_passes(lanes);
  char dir[] = "/tmp/zlkchildXXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  EXPECT_EXIT(toomanylanes(dir), testing::ExitedWithCode(90), "");
}

}  // namespace
