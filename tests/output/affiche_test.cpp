// Display dispatcher and distributed display: the term walk, the numeric
// leaves in the one-line and table styles, the monomial and the small writers.
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>
#include "output/affdist.h"
#include "output/affiche.h"
#include "output/output_testing.h"
#include "runtime/objects/objects.h"

namespace affiche_test {

// A one-variable container of the walk's interface holding numbers or nested
// containers, in ascending degree.
struct t_fakepoly;
// Either a number or a nested container: a non-null poly takes precedence and num is then ignored.
// The pointer is borrowed, so the container must outlive this value.
struct t_fakecoef {
  coef num;
  const t_fakepoly* poly;
};
// Offers what sortie_dist_polr asks of a polynomial: a main variable and an iterator over degrees
// and coefficients. The iterator points back into the container, so terms must not change during a
// walk.
struct t_fakepoly {
  t_variable* var;
  std::vector<std::pair<int, t_fakecoef>> terms;
  struct iter {
    const t_fakepoly* p;
    size_t i;
    // True while i is on a term, so it serves directly as the loop condition; it is false at once
    // for an empty list. getcoef() and getdegree() may be called only while it holds.
    bool end() const { return i < p->terms.size(); }
    void next() { ++i; }
    const t_fakecoef* getcoef() const { return &p->terms[i].second; }
    int getdegree() const { return p->terms[i].first; }
  };
  t_variable* getvar() const { return var; }
  iter getiter() const { return iter{this, 0}; }
};
// A nested container is never reported as zero, even if all its terms are. This overload and the
// next live in the namespace of t_fakecoef, where argument-dependent lookup finds them from the
// walk.
bool zlk_iszero(const t_fakecoef& c) { return !c.poly && ::zlk_iszero(c.num); }
// Closes the recursion: the walk calls this for a coefficient, which goes back into the walk for a
// nested container or prints a number. head and tail carry the monomial gathered from the outer
// variables.
int sortie_dist(t_cctx* cctx, FILE* f, const t_fakecoef& c, list_sortie* head, list_sortie* tail, int first) {
  return c.poly ? sortie_dist_polr(cctx, f, *c.poly, head, tail, first)
                : ::sortie_dist(cctx, f, c.num, head, tail, first);
}
// Zero becomes the zero kind instead of a double holding 0.
t_fakecoef num(double x) { return {x == 0 ? coef_zero() : output_test_dbl(x), nullptr}; }
t_fakecoef sub(const t_fakepoly& p) { return {coef_zero(), &p}; }

// (1+x+y)^2 with x the outer variable, and dense-style zero cells.
struct t_square {
  // Members are initialised in this order, and p stores the addresses of y0 and y1. A copied
  // t_square would still point into its source.
  t_variable x{"x"}, y{"y"};
  t_fakepoly y0{&y, {{0, num(1)}, {1, num(2)}, {2, num(1)}}};
  // The y**2 cell under x is zero and must leave no trace: seven cells are stored, six terms are
  // expected.
  t_fakepoly y1{&y, {{0, num(2)}, {1, num(2)}, {2, num(0)}}};
  t_fakepoly p{&x, {{0, sub(y0)}, {1, sub(y1)}, {2, num(1)}}};
};

struct t_dcase {
  const char* what;
  int renderkind, affc, affdist;
  std::string want;
};

TEST(AffDist, SquareOfASum) {
  // Padding for a one-digit number set flush right in 23 columns, after a three-column sign: 22 +
  // 1 = 23.
  const std::string B = std::string(22, ' ');
  const t_dcase cases[] = {
      {"table rows", 0, 4, 2,
       "   " + B + "1\n + " + B + "2*y\n + " + B + "1*y**2\n + " + B + "2*x\n + " + B + "2*x*y\n + " + B +
           "1*x**2\n"},
      {"one line", 0, 4, 1, "   1 + 2*y +  y**2 + 2*x + 2*x*y +  x**2"},
      {"TeX rows", 2, 1, 2,
       "   &1&\\\\\n + &2&y\\\\\n + && y^{2}\\\\\n + &2&x\\\\\n + &2&xy\\\\\n + && x^{2}\\\\\n"},
      {"MathML rows", 3, 1, 2,
       "<mtr><mtd columnalign=\"left\">   </mtd><mtd columnalign=\"right\"><mn>1</mn></mtd>"
       "<mtd columnalign=\"left\"></mtd></mtr>\n"
       "<mtr><mtd columnalign=\"left\"><mo>+</mo></mtd><mtd columnalign=\"right\"><mn>2</mn></mtd>"
       "<mtd columnalign=\"left\"><mi>y</mi></mtd></mtr>\n"
       "<mtr><mtd columnalign=\"left\"><mo>+</mo></mtd><mtd columnalign=\"right\"></mtd>"
       "<mtd columnalign=\"left\"> <msup><mi>y</mi><mn>2</mn></msup></mtd></mtr>\n"
       "<mtr><mtd columnalign=\"left\"><mo>+</mo></mtd><mtd columnalign=\"right\"><mn>2</mn></mtd>"
       "<mtd columnalign=\"left\"><mi>x</mi></mtd></mtr>\n"
       "<mtr><mtd columnalign=\"left\"><mo>+</mo></mtd><mtd columnalign=\"right\"><mn>2</mn></mtd>"
       "<mtd columnalign=\"left\"><mi>x</mi><mi>y</mi></mtd></mtr>\n"
       "<mtr><mtd columnalign=\"left\"><mo>+</mo></mtd><mtd columnalign=\"right\"></mtd>"
       "<mtd columnalign=\"left\"> <msup><mi>x</mi><mn>2</mn></msup></mtd></mtr>\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    t_output_cctx o(c.renderkind, c.affc, c.affdist);
    t_square s;
    // No outer variable yet, hence the null list; the final 1 marks the first term, which gets
    // blanks in place of a plus sign.
    sortie_dist_polr(&o.ctx, o.f(), s.p, nullptr, nullptr, 1);
    EXPECT_EQ(o.text(), c.want);
  }
}

// A numeric polynomial leaf leaves units out on every renderer and keeps its
// monomial in the number cell in the semi-distributed column style.
TEST(AffDist, NumericPolynomialLeaves) {
  struct {
    const char* what;
    int affdist;
    int first;
    std::string want;
  } cases[] = {
      {"style 1, unit left out", 1, 0, " +  x**2"},
      {"style 2, unit shown in plain text", 2, 1, "                         1*x**2\n"},
      {"style 7, later leaf opens a row", 7, 0, "\n    +  x**2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    t_output_cctx o(0, c.affdist == 2 ? 4 : 1, c.affdist);
    t_variable x("x");
    // x to the power 2, as a list of one node. The same node is therefore passed as head and tail.
    list_sortie cell{&x, nullptr, 2};
    sortie_dist(&o.ctx, o.f(), 1.0, &cell, &cell, c.first);
    EXPECT_EQ(o.text(), c.want);
  }
}

TEST(AffDist, Monomials) {
  t_output_cctx o(0, 1, 1);
  t_variable x("x"), y("y"), eps("");
  // Built from the last factor backwards because each node points to the next one. The variable
  // with an empty name is expected to print as eps, and degree 1 prints no exponent.
  list_sortie c3{&eps, nullptr, 1}, c2{&y, &c3, 3}, c1{&x, &c2, 1};
  // With true, a star precedes the first factor too, ready to follow a number; with false, stars
  // stand just between factors and a space precedes each. The counts returned add up to 11 + 13 =
  // 24 characters.
  int n = affmonome_list_sortie(&o.ctx, o.f(), &c1, true);
  n += affmonome_list_sortie(&o.ctx, o.f(), &c1, false);
  EXPECT_EQ(o.text(), "*x*y**3*eps x* y**3* eps");
  EXPECT_EQ(n, (int)o.text().size());
}

TEST(AffDist, ValueWriters) {
  t_output_cctx o;
  t_variable x("x"), eps("");
  // The sign of the imaginary part replaces the plus, giving 1.5-i*2.5, and a zero real part is
  // still written. For BH_DBL the second number, here 9, is ignored.
  const struct {
    std::function<int(FILE*)> op;
    const char* want;
  } cases[] = {
      {[&](FILE* f) { return affvar(f, &eps, 1); }, "eps"},
      {[&](FILE* f) { return affvar(f, &x, 4); }, "x**4"},
      {[](FILE* f) { return affval(1, f, BH_ZDBL, 1.5, -2.5); }, "(1.5-i*2.5)"},
      {[](FILE* f) { return affval(1, f, BH_ZDBL, 0, 2); }, "(0+i*2)"},
      {[](FILE* f) { return affval(1, f, BH_DBL, -1.5, 9); }, "-1.5"},
      {[](FILE* f) {
         double q = 0.25;
         return affval_quad(1, f, &q);
       },
       "0.25"},
  };
  for (const auto& c : cases) {
    t_capture cap;
    int n = c.op(cap.out());
    EXPECT_EQ(cap.outtext(), c.want);
    EXPECT_EQ(n, (int)strlen(c.want));
  }
}

// Single values and the style switch of the dispatcher.
TEST(AffDist, Dispatcher) {
  // In style 2 the number fills 23 columns: 20 blanks + "2.5", or 19 + "-2.5". The single form
  // keeps the minus attached to the number and ends without a newline.
  const struct {
    const char* what;
    int affdist;
    double x;
    bool single;
    std::string want;
  } cases[] = {
      {"style 0", 0, -2.5, false, " - 2.5"},
      {"style 1", 1, 2.5, false, "   2.5"},
      {"style 2", 2, 2.5, false, "   " + std::string(20, ' ') + "2.5\n"},
      {"single double keeps its sign", 2, -2.5, true, "   " + std::string(19, ' ') + "-2.5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    t_output_cctx o(0, 4, c.affdist);
    if (c.single)
      aff_coef(&o.ctx, o.f(), output_test_dbl(c.x));
    else
      affiche(&o.ctx, o.f(), output_test_dbl(c.x));
    EXPECT_EQ(o.text(), c.want);
  }
  {
    t_output_cctx o(0, 1, 2);
    // Zero writes nothing at all, not even an empty row, although style 2 ends its rows with a
    // newline.
    affiche(&o.ctx, o.f(), coef_zero());
    EXPECT_EQ(o.text(), "");
  }
}

TEST(AffDistDeathTest, StyleAboveEight) {
  // The context is built inside the lambda, so it exists just in the process that is expected to
  // die.
  auto run = [] {
    t_output_cctx o(0, 4, 9);
    affiche(&o.ctx, o.f(), output_test_dbl(1));
  };
  // The pattern is matched against the error output, which must name affiche and show the refused
  // style in parentheses.
  EXPECT_DEATH(run(), "affiche.*\\(9\\)");
}

}  // namespace affiche_test
