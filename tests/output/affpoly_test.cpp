// Display of sparse recursive polynomials built through the arithmetic: the
// distributed styles and the factorized style, and the numeric printers they
// reach.
#include <gtest/gtest.h>
#include <string>
#include "coef/coefarithm.h"
#include "output/affiche.h"
#include "output/affpolr.h"
#include "output/output_testing.h"
#include "series/poly_testing.h"

namespace {

class AffPoly : public PolyTest {
 protected:
  // The fixture owns the renderer and the context gets a raw pointer, so this must live as long as
  // anything prints through ctx.
  std::unique_ptr<t_render> render;
  t_capture cap;
  void setup(int renderkind, int affc, int affdist) {
    // Destroys the previous renderer, which leaves the context pointing at it until setRender on
    // the next line.
    render.reset(zlk_render_new(renderkind));
    ctx.setRender(render.get());
    ctx.setAffc(affc);
    ctx.setAffdist((t_eAFFDIST)affdist);
  }
  // (1 + x + y)^2 through the product.
  coef square() {
    // Each key lists the exponents of x and y: {1, 0} is x and {0, 1} is y.
    coef s = make({{{0, 0}, 1}, {{1, 0}, 1}, {{0, 1}, 1}});
    return zlk_mulcoef(s, 1, s, 0);
  }
};

TEST_F(AffPoly, SquareOfASumInEveryStyle) {
  const std::string B(22, ' ');
  // Terms come in ascending powers of x, then of y within each. Unit coefficients differ by style:
  // rows write 1*y**2, one line leaves a blank in place of the 1, and the factorized form drops
  // it.
  const struct {
    const char* what;
    int affc, affdist;
    std::string want;
  } cases[] = {
      {"rows", 4, 2,
       "   " + B + "1\n + " + B + "2*y\n + " + B + "1*y**2\n + " + B + "2*x\n + " + B + "2*x*y\n + " + B +
           "1*x**2\n"},
      {"one line", 4, 1, "   1 + 2*y +  y**2 + 2*x + 2*x*y +  x**2"},
      {"factorized", 4, 0, "   1 + 2*y + y**2 + (   2 + 2*y)*x + x**2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh capture per case keeps earlier output out of the comparison.
    t_capture out;
    setup(0, c.affc, c.affdist);
    coef s = square();
    ASSERT_EQ(s.flag, BH_POLY);
    affiche(&ctx, out.out(), s);
    EXPECT_EQ(out.outtext(), c.want);
    annulcoef(&s);
  }
}

TEST_F(AffPoly, FactorizedProducts) {
  // Only a coefficient of several terms is bracketed: x*y + x gives (   1 + y)*x, while 3*x**2
  // stays bare. A coefficient of -1 merges into the separator, as in 1 - x.
  const struct {
    const char* what;
    t_terms terms;
    int renderkind;
    std::string want;
  } cases[] = {
      {"inner sum bracketed", {{{1, 1}, 1}, {{1, 0}, 1}}, 0, "(   1 + y)*x"},
      {"one term, no bracket", {{{2, 0}, 3}}, 0, "   3*x**2"},
      {"negative unit", {{{0, 0}, 1}, {{1, 0}, -1}}, 0, "   1 - x"},
      {"TeX juxtaposes", {{{1, 1}, 2}, {{1, 0}, 1}}, 2, "\\left(   1 + 2y\\right)x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    t_capture out;
    setup(c.renderkind, 1, 0);
    coef s = make(c.terms);
    affiche(&ctx, out.out(), s);
    EXPECT_EQ(out.outtext(), c.want);
    annulcoef(&s);
  }
}

// A multi-term polynomial inside a product, not first: the caller continues
// with its product sign.
TEST_F(AffPoly, BracketInAProduct) {
  setup(0, 1, 0);
  coef s = make({{{0, 0}, 1}, {{1, 0}, 2}, {{2, 0}, -1}});
  bool nw = false;
  t_capture out;
  // The two flags after printone say not first and in a product, which bring the leading " + " and
  // the brackets.
  polrcoef_aff_fact_coef<polynome>(&ctx, out.out(), &s, true, false, true, 1, nw);
  EXPECT_EQ(out.outtext(), " + (   1 + 2*x - x**2)");
  EXPECT_TRUE(nw);
  annulcoef(&s);
}

}  // namespace
