// Series coefficients modulo p (dense recursive polynomials with 32-bit
// residues) to and from dense multivariate polynomials modulo p. The residue
// kind exists in a started kernel: the checks run in a child.
#include "algebra/gcd/gcd_mgcd_convert.h"
#include <gtest/gtest.h>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include "algebra/simodp/mfdpolymodp_testing.h"
#include "coef/intmodcoef.h"
#include "numeric/arrays/arrays.h"
#include "runtime/objects/objects.h"
#include "series/recpoly/recpoly.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"

namespace {

typedef t_intmodcoef<unsigned int> t_residue;
const unsigned P = 1073741827u;

t_tabvar* array_of(const std::vector<t_variable*>& vars) {
  auto* t = static_cast<t_tabvar*>(t_tabvar::Create(nullptr));
  t->setdims(1, cree_dim_tab(1, (int32_t)vars.size(), 1, nullptr));
  t->init();
  list_elt_tab* e = t->getelts();
  for (t_variable* v : vars) {
    e->data = v;
    e = e->next;
  }
  return t;
}

coef leaf(const t_modscalar1<unsigned>& m, unsigned v) { return t_residue::copy2coef(m.from_ext(v)); }
// The dense polynomial in v with the cells from degree lo up (taken over).
coef dense(t_variable* v, int lo, const std::vector<coef>& cells) {
  coef c;
  polplein_allocate(&c, lo, lo + (int)cells.size() - 1, v);
  for (size_t i = 0; i < cells.size(); ++i) coef2polp(c).cells[i] = cells[i];
  return c;
}

bool same_coef(const coef& a, const coef& b) {
  if (a.flag != b.flag) return false;
  if (a.flag == BH_ZERO) return true;
  if (a.flag != BH_POLP) return t_residue::coef2type(a) == t_residue::coef2type(b);
  const polplein &p = coef2polp(a), &q = coef2polp(b);
  if (p.var != q.var || p.degreemin != q.degreemin || p.degreemax != q.degreemax) return false;
  for (int i = 0; i < p.getlen(); ++i)
    if (!same_coef(p.cells[i], q.cells[i])) return false;
  return true;
}

// Whether c nests its variables in the array's order at degrees above 0 only
// where it depends on them: no dense polynomial is a single cell at degree 0.
bool normal_form(const coef& c) {
  if (c.flag != BH_POLP) return true;
  const polplein& p = coef2polp(c);
  if (p.degreemin == 0 && p.degreemax == 0) return false;
  if (zlk_iszero(p.cells[0]) || zlk_iszero(p.cells[p.getlen() - 1])) return false;
  for (int i = 0; i < p.getlen(); ++i)
    if (!normal_form(p.cells[i])) return false;
  return true;
}

void release(coef c) { zlk_coef_free(&c); }

TEST(MgcdConvertDeathTest, CoefficientsToPolynomialsAndBack) {
  expect_child_passes([](const char* home) {
    child_start_kernel(home, true);
    const auto m = mfd_modulus(P);
    t_variable* x = new t_variable(strdup("x"));
    t_variable* y = new t_variable(strdup("y"));
    t_variable* z = new t_variable(strdup("z"));
    t_tabvar* xy = array_of({x, y});
    t_tabvar* xyz = array_of({x, y, z});

    // without the first variable: a root (0, 0) whose child is the polynomial
    {
      const coef c = dense(y, 1, {leaf(m, 3), leaf(m, 4)});
      const t_mfdpolymodp q = polrcoef_convert_to_mfdpolymodp(c, *xy, m);
      CHILD_EXPECT(q.nvar == 2 && q.get_nodecount() == 2, "two nodes");
      CHILD_EXPECT(q.nodes[0].is_constant_poly() && q.nodes[1] == t_mfdnode(1, 2, 0), "root (0, 0), child (1, 2)");
      CHILD_EXPECT(mfd_terms(q) == (t_terms{{{0, 1}, 3}, {{0, 2}, 4}}), "the terms of 3 y + 4 y^2");
      const coef back = mfdpolymodp_convert_to_polrcoef(q, *xy);
      CHILD_EXPECT(same_coef(back, c), "the constant node collapses again");
      release(back);
      release(c);
    }
    // x^0: a residue, a chain of two constant nodes; x^1: a zero cell; x^2: a
    // polynomial in y whose cells are a polynomial in z with a zero inside
    // and a residue
    {
      const coef c = dense(x, 0,
                           {leaf(m, 5), coef_zero(),
                            dense(y, 0, {dense(z, 0, {leaf(m, 1), coef_zero(), leaf(m, 2)}), leaf(m, 7)})});
      const t_mfdpolymodp q = polrcoef_convert_to_mfdpolymodp(c, *xyz, m);
      const t_terms want = {{{0, 0, 0}, 5}, {{2, 0, 0}, 1}, {{2, 0, 2}, 2}, {{2, 1, 0}, 7}};
      CHILD_EXPECT(mfd_terms(q) == want, "the terms");
      const t_mfdnode& c0 = q.nodes[q.nodes[0].get_offset_degree(0)];
      CHILD_EXPECT(c0.is_constant_poly() && q.nodes[c0.offset].is_constant_poly(), "a chain of constant nodes");
      CHILD_EXPECT(q.get_coeff(q.nodes[c0.offset], 0) == m.from_ext(5), "ending in the residue");
      CHILD_EXPECT(q.nodes[q.nodes[0].get_offset_degree(1)].is_zero_poly(), "a zero cell is a zero node");
      const t_mfdnode& zn = q.nodes[q.nodes[q.nodes[0].get_offset_degree(2)].offset];
      CHILD_EXPECT(zn == t_mfdnode(0, 2, 0) && q.get_coeff(zn, 1) == 0, "a zero residue inside the range");
      const coef back = mfdpolymodp_convert_to_polrcoef(q, *xyz);
      CHILD_EXPECT(same_coef(back, c), "coefficient -> polynomial -> coefficient");
      release(back);
      release(c);
    }
    // zero and a residue as the outermost coefficient; a zero root
    {
      const t_mfdpolymodp z0 = polrcoef_convert_to_mfdpolymodp(coef_zero(), *xy, m);
      CHILD_EXPECT(z0.cmpeq_zero(), "zero");
      CHILD_EXPECT(mfdpolymodp_convert_to_polrcoef(z0, *xy).flag == BH_ZERO, "a zero root gives zero");
      const coef r = leaf(m, 9);
      const t_mfdpolymodp c9 = polrcoef_convert_to_mfdpolymodp(r, *xyz, m);
      CHILD_EXPECT(mfd_terms(c9) == (t_terms{{{0, 0, 0}, 9}}), "a constant chain");
      const coef back = mfdpolymodp_convert_to_polrcoef(c9, *xyz);
      CHILD_EXPECT(same_coef(back, r), "the residue again");
      t_mfdpolymodp s(3, m);
      s.set_zero();
      CHILD_EXPECT(mfdpolymodp_convert_to_polrcoef(s, *xyz).flag == BH_ZERO, "set_zero's form gives zero");
    }
    // an untrimmed polynomial (evaluated at a root of its leading
    // coefficient) comes back in normal form
    {
      const t_mfdpolymodp q = mfd_from_terms({{{2, 1}, 1}, {{2, 0}, P - 3}, {{1, 0}, 1}}, 2, m);
      const t_mfdpolymodp v = q.evaluate_lastvar(m.from_ext(3)).scalbn_addbeforevar(1, 0);
      const coef c = mfdpolymodp_convert_to_polrcoef(v, *xy);
      CHILD_EXPECT(normal_form(c) && c.flag == BH_POLP && coef2polp(c).var == y, "a polynomial in y");
      CHILD_EXPECT(coef2polp(c).degreemin == 1 && coef2polp(c).degreemax == 1, "the zero top cell goes");
      release(c);
    }
    // random polynomials of the three variables, each variable possibly
    // absent: polynomial -> coefficient -> polynomial is the identity
    std::mt19937_64 rng(33);
    for (int round = 0; round < 100; ++round) {
      t_terms t = random_terms(3, 2, 0.15, P, rng);
      const int drop = round % 4;  // a variable left out of every term
      if (drop < 3) {
        t_terms u;
        for (const auto& e : t) {
          std::vector<int> k = e.first;
          k[(size_t)drop] = 0;
          u[k] = e.second;
        }
        t = u;
      }
      const t_mfdpolymodp q = mfd_from_terms(t, 3, m);
      const coef c = mfdpolymodp_convert_to_polrcoef(q, *xyz);
      CHILD_EXPECT(normal_form(c), ("normal form, round " + std::to_string(round)).c_str());
      const t_mfdpolymodp back = polrcoef_convert_to_mfdpolymodp(c, *xyz, m);
      CHILD_EXPECT(mfd_identical(back, q), ("polynomial -> coefficient -> polynomial, round " + std::to_string(round)).c_str());
      const coef again = mfdpolymodp_convert_to_polrcoef(back, *xyz);
      CHILD_EXPECT(same_coef(again, c), "and the coefficient again");
      release(again);
      release(c);
    }
    xy->Vdelete();
    xyz->Vdelete();
    for (t_variable* v : {x, y, z}) v->destroy();
    exit(0);
  });
}

}  // namespace
