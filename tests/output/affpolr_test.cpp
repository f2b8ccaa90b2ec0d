// Printers of one-variable polynomials holding numbers in dense storage: the
// factorized form with its brackets and the distributed walk.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "algebra/intmod/intmod.h"
#include "output/affpolr.h"
#include "output/output_testing.h"
#include "runtime/objects/objects.h"

namespace {

// Cells from the lowest stored degree up, zero cells included.
template <class N>
struct t_dense {
  t_variable* var;
  int low;
  std::vector<N> cells;
  struct iter {
    const t_dense* p;
    size_t i;
    bool end() const { return i < p->cells.size(); }
    void next() { ++i; }
    const N* getcoef() const { return &p->cells[i]; }
    int getdegree() const { return p->low + (int)i; }
  };
  t_variable* getvar() const { return var; }
  int getlen() const { return (int)cells.size(); }
  iter getiter() const { return iter{this, 0}; }
};

struct t_pcase {
  const char* what;
  int renderkind;
  bool first, inproduct;
  std::string want;
};

TEST(AffPolr, DenseDoubles) {
  t_output_cctx vars;
  t_variable x("x"), eps("");
  const t_dense<double> p{&x, 0, {1, 2, -1}}, single{&x, 2, {3}}, gap{&x, 0, {5, 0, 1}}, noname{&eps, 1, {-2}};
  const struct {
    t_pcase c;
    const t_dense<double>* poly;
  } cases[] = {
      {{"1 + 2x - x^2", 0, true, false, "   1 + 2*x - x**2"}, &p},
      {{"in a product, not first", 0, false, true, " + (   1 + 2*x - x**2)"}, &p},
      {{"one stored degree is never bracketed", 0, false, true, " + 3*x**2"}, &single},
      {{"length counts the zero cell", 0, true, true, "(   5 + x**2)"}, &gap},
      {{"nameless variable", 0, true, false, " - 2*eps"}, &noname},
      {{"TeX juxtaposes", 2, true, false, "   1 + 2x - x^{2}"}, &p},
  };
  for (const auto& [c, poly] : cases) {
    SCOPED_TRACE(c.what);
    t_output_cctx o(c.renderkind, 1, 0);
    bool nw = false;
    polr_aff_fact(&o.ctx, o.f(), *poly, true, c.first, c.inproduct, 1, nw);
    EXPECT_EQ(o.text(), c.want);
    EXPECT_TRUE(nw);
  }
}

// A complex leaf prints as the cell that holds it: the sign column before a
// first value, and never a complex unit left out.
TEST(AffPolr, DenseComplexes) {
  t_output_cctx o(0, 1, 0);
  t_variable x("x");
  const t_dense<complexe> p{&x, 0, {{1, 2}, {0, 1}}};
  bool nw = false;
  polr_aff_fact(&o.ctx, o.f(), p, true, true, false, 1, nw);
  EXPECT_EQ(o.text(), "   (1+i*2) + (0+i*1)*x");
}

// The distributed walk over the same polynomials skips zero cells and gives
// each term its power.
TEST(AffPolr, DenseDistributed) {
  t_output_cctx o(0, 1, 1);
  t_variable x("x");
  const t_dense<double> gap{&x, 0, {5, 0, -1}};
  const t_dense<complexe> z{&x, 1, {{0, 0}, {1, -1}}};
  sortie_dist_polr(&o.ctx, o.f(), gap, nullptr, nullptr, 1);
  sortie_dist_polr(&o.ctx, o.f(), z, nullptr, nullptr, 0);
  EXPECT_EQ(o.text(), "   5 -  x**2 + (1-i*1)*x**2");
}

// Residues modulo 7 show their balanced values in every style.
TEST(AffPolr, DenseResidues) {
  const struct {
    int affdist;
    std::string want;
  } cases[] = {
      {0, "   1 + -3*x + -1*x**3"},
      {1, "1 + -3*x + -1*x**3"},
      {2, "   1\n + -3*x\n + -1*x**3\n"},
      {7, "   1\n     + -3*x\n     + -1*x**3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.affdist);
    t_output_cctx o(0, 4, c.affdist);
    t_intmodinfo* m = o.ctx.getIntModInfo();
    m->setprime<unsigned int>(7);
    t_variable x("x");
    const t_dense<unsigned int> p{&x, 0, {m->from_ext<unsigned int>(1), m->from_ext<unsigned int>(4), 0,
                                          m->from_ext<unsigned int>(-1)}};
    bool nw = false;
    if (c.affdist == 0)
      polr_aff_fact(&o.ctx, o.f(), p, true, true, false, 1, nw);
    else
      sortie_dist_polr(&o.ctx, o.f(), p, nullptr, nullptr, 1);
    EXPECT_EQ(o.text(), c.want);
  }
}

}  // namespace
