// The centre and half-width of a root's bounds: exact on GMP rationals, and
// a point interval giving the point and 0. Run in a child of a started kernel.
#include <gtest/gtest.h>
#include <gmp.h>
#include <gmpxx.h>
#include <string>
#include "algebra/syspoly/syspoly.h"
#include "coef/coefutil.h"
#include "coef/coefvalue.h"
#include "numbers/mp/mp.h"
#include "numbers/mpq_testing.h"
#include "runtime/objects/objects.h"
#include "series/values/values.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"

namespace {


mpq_class valueof(const t_idcommon* id, int code) {
  const t_constante* k = dynamic_cast<const t_constante*>(id);
  if (!k) child_fail(code, "not a constant");
  const coef& c = k->getcoef();
  if (const auto v = coef_test_exact(c)) return *v;
  child_fail(code, "a value of kind " + std::to_string((int)c.flag));
}

void check_centres(const char* home) {
  child_start_kernel(home, true);
  t_cctx* ctx = t_cctx::getLocalCctx();
  ctx->setModenum(NUMRATMP);
  struct {
    mpq_class lo, hi, centre, half;
  } cases[] = {
      {mpq_class(1, 3), mpq_class(2, 3), mpq_class(1, 2), mpq_class(1, 6)},
      {mpq_class(5, 7), mpq_class(5, 7), mpq_class(5, 7), 0},
      {mpq_class(-9, 4), mpq_class(1, 10), mpq_class(-43, 40), mpq_class(47, 40)},
  };
  int code = 10;
  for (const auto& k : cases) {
    t_constante lo(nullptr, coef_test_rational(k.lo)), hi(nullptr, coef_test_rational(k.hi));
    t_idcommon *c = nullptr, *h = nullptr;
    zlk_tableau_get_center_width2(ctx, &lo, &hi, c, h);
    if (zlk_errorflag() || !c || !h) child_fail(code, "no result");
    if (valueof(c, code + 1) != k.centre) child_fail(code + 2, "centre of " + k.lo.get_str() + ", " + k.hi.get_str());
    if (valueof(h, code + 3) != k.half) child_fail(code + 4, "half-width of " + k.lo.get_str() + ", " + k.hi.get_str());
    c->Vdelete();
    h->Vdelete();
    code += 10;
  }
  exit(0);
}

}  // namespace

TEST(SyspolyStartupDeathTest, CentreAndHalfWidthAreExact) { expect_child_passes(check_centres); }

// The widths the resultant engines get: the count's square in doubles, so a
// count past 46340 (whose square leaves 32 bits) still gives a small positive
// width; roots_interval's width passes only inside [0, 4e-16].
TEST(SyspolyWidths, FromTheCountAndTheAskedWidth) {
  const double eps = 0x1p-52;
  struct {
    int count;
    double width;
  } counts[] = {{0, 0}, {30, 0}, {31, eps / 961}, {100, eps / 10000},
                {46341, eps / (46341.0 * 46341.0)}, {2147483647, eps / (2147483647.0 * 2147483647.0)}};
  for (const auto& c : counts) {
    EXPECT_EQ(syspoly_rootsnum_width(c.count), c.width) << c.count;
    EXPECT_GE(syspoly_rootsnum_width(c.count), 0.0) << c.count;
  }
  struct {
    double asked, given;
  } widths[] = {{1e-3, 0}, {-1e-20, 0}, {1e-17, 1e-17}, {4e-16, 4e-16}, {0, 0}};
  for (const auto& w : widths) EXPECT_EQ(syspoly_interval_width(w.asked), w.given) << w.asked;
}
