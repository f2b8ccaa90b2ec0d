// Arrays of numbers through LAPACK's layouts and eigen solvers, in a started
// kernel: layouts that round-trip, eigen pairs that satisfy A v = lambda v,
// the real and the complex solvers agreeing on the same matrix, and the
// refusals of arrays that are not square matrices of numbers.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include "language/interp/arbreid.h"
#include "numeric/matrices/matrix.h"
#include "numeric/matrices/matrix_testing.h"
#include "numeric/vectors/vecnum_vtable.h"
#include "numeric/vectors/vecnumdbl.h"
#include "runtime/objects/objects.h"
#include "runtime/standin.h"
#include "series/values/values.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"

namespace {


// A v = lambda v for every column v of vectors and eigenvalue lambda.
bool eigenpairs_hold(const zmatrix& a, const t_tableau* vectors, const t_tableau* values) {
  const int n = (int)a.size();
  const zmatrix v = numbers_of(vectors);
  for (int k = 0; k < n; ++k) {
    const zc lambda = number_of(values->getid(k));
    for (int i = 0; i < n; ++i) {
      zc av = 0;
      for (int j = 0; j < n; ++j) av += a[i][j] * v[j][k];
      if (!near(av, lambda * v[i][k], 1e-9)) return false;
    }
  }
  return true;
}

// Whether the two lists hold the same numbers in some order: each of x
// matched with the nearest unmatched one of y.
bool same_multiset(const std::vector<zc>& x, std::vector<zc> y, double tol) {
  if (x.size() != y.size()) return false;
  for (const zc& a : x) {
    auto best = std::min_element(y.begin(), y.end(), [&](zc p, zc q) { return std::abs(p - a) < std::abs(q - a); });
    if (!near(*best, a, tol)) return false;
    y.erase(best);
  }
  return true;
}
std::vector<zc> values_of(const t_tableau* t) {
  std::vector<zc> r;
  for (int k = 0; k < t->getSize(); ++k) r.push_back(number_of(t->getid(k)));
  return r;
}

void diagonal_and_rotation(const char* home) {
  child_start_kernel(home, true);
  // written element by element; the values come in LAPACK's order, doubles
  child_run("dim m[1:2,1:2]$ m[1,1]=2$ m[1,2]=0$ m[2,1]=0$ m[2,2]=3$", 2);
  t_tableau* e = matrix_eigenvalues(ctx(), tab("m"));
  child_check(e && e->getSize() == 2 && e->Vinf(1) == 1, 3);
  child_check(static_cast<t_constante*>(e->getid(0))->getcoef().flag == BH_DBL && e->getid(0)->Vgetdbl() == 2, 4);
  child_check(static_cast<t_constante*>(e->getid(1))->getcoef().flag == BH_DBL && e->getid(1)->Vgetdbl() == 3, 5);
  e->Vdelete();
  // the same matrix as two column vectors
  t_tableau* cols = creeinit_tab(2);
  for (int k = 0; k < 2; ++k) {
    t_vecnumdbl* v = cree_tabnum_reel(nullptr, 2, nullptr);
    v->getdata()[0] = k == 0 ? 2 : 0;
    v->getdata()[1] = k == 0 ? 0 : 3;
    init_elt_tab_idc(cols, v, k);
  }
  e = matrix_eigenvalues(ctx(), cols);
  child_check(e && values_of(e) == std::vector<zc>{2, 3}, 6);
  e->Vdelete();
  cols->Vdelete();
  // a rotation: the pair i, -i and the conjugate columns VR(:,1) +- i VR(:,2)
  const zmatrix rot{{0, -1}, {1, 0}};
  t_tableau* r = matrix_of(rot);
  t_tableau *vec = nullptr, *val = nullptr;
  child_check(matrix_eigenvector(ctx(), r, &vec, &val), 7);
  child_check(static_cast<t_constante*>(val->getid(0))->getcoef().flag == BH_ZDBL, 8);
  child_check(near(number_of(val->getid(0)), zc(0, 1), 1e-15) && near(number_of(val->getid(1)), zc(0, -1), 1e-15), 9);
  const zmatrix v = numbers_of(vec);
  for (int i = 0; i < 2; ++i) child_check(v[i][1] == std::conj(v[i][0]), 10);
  child_check(eigenpairs_hold(rot, vec, val), 11);
  for (t_idcommon* p : {(t_idcommon*)vec, (t_idcommon*)val, (t_idcommon*)r}) p->Vdelete();
  // the array's own operations, a temporary one released by them
  t_idcommon* w = matrix_of(rot)->Veigenvalues(ctx(), 1);
  child_check(w && w->getFlag() == IDF_TABLEAU, 12);
  w->Vdelete();
  exit(0);
}

void random_pairs(const char* home) {
  child_start_kernel(home, true);
  std::mt19937 rng(84);
  for (int round = 0; round < 30; ++round) {
    const int n = 1 + round % 6;
    const bool cplx = round % 3 == 2;
    const zmatrix a = random_matrix(rng, n, cplx);
    t_tableau* m = matrix_of(a);
    t_tableau *vec = nullptr, *val = nullptr;
    child_check(matrix_eigenvector(ctx(), m, &vec, &val), 2);
    child_check(eigenpairs_hold(a, vec, val), 3);
    // the values alone are the ones given with the vectors
    t_tableau* only = matrix_eigenvalues(ctx(), m);
    child_check(only && values_of(only) == values_of(val), 4);
    // a real matrix given as complex numbers goes to the complex solver: the
    // same values, in some order
    if (!cplx) {
      t_tableau* z = creeinit_tab(n);
      for (int k = 0; k < n; ++k) {
        t_vecnumzdbl* col = cree_tabnum_compl(nullptr, (uint32_t)n, nullptr);
        for (int i = 0; i < n; ++i) col->getdata()[i] = complexe{a[i][k].real(), 0};
        init_elt_tab_idc(z, col, k);
      }
      t_tableau* zv = matrix_eigenvalues(ctx(), z);
      child_check(zv != nullptr, 5);
      // repeated eigenvalues of small integer matrices move by about the
      // square root of the rounding
      child_check(same_multiset(values_of(only), values_of(zv), 1e-6), 6);
      zv->Vdelete();
      z->Vdelete();
    }
    for (t_idcommon* p : {(t_idcommon*)vec, (t_idcommon*)val, (t_idcommon*)only, (t_idcommon*)m}) p->Vdelete();
  }
  exit(0);
}

void layouts(const char* home) {
  child_start_kernel(home, true);
  std::mt19937 rng(7);
  for (int round = 0; round < 12; ++round) {
    const int n = 1 + round % 4;
    const bool cplx = round % 2;
    const zmatrix a = random_matrix(rng, n, cplx);
    t_tableau* m = matrix_of(a);
    void* buf = nullptr;
    int rows = 0, cols = 0;
    short kind = 0;
    child_check(dim2matrixlapack(ctx(), m, &buf, &rows, &cols, &kind) == 1 && rows == n && cols == n, 2);
    // LAPACK's A(i+1, j+1) at i + n j
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        const zc got = kind == IDF_VECDBL ? zc(static_cast<double*>(buf)[i + n * j])
                                          : zc(static_cast<complexe*>(buf)[i + n * j].re,
                                               static_cast<complexe*>(buf)[i + n * j].im);
        child_check(got == a[i][j], 3);
      }
    t_tableau* back = kind == IDF_VECDBL ? matrixlapackdbl2dim(static_cast<double*>(buf), n, n, 2)
                                         : matrixlapackzdbl2dim(static_cast<complexe*>(buf), n, n, 2);
    child_check(back->Vinf(1) == 1 && back->Vinf(2) == 1 && numbers_of(back) == a, 4);
    // any other count of dimensions: the columns as vectors
    t_tableau* vecs = kind == IDF_VECDBL ? matrixlapackdbl2dim(static_cast<double*>(buf), n, n, 1)
                                         : matrixlapackzdbl2dim(static_cast<complexe*>(buf), n, n, 1);
    child_check(vecs->getnbdim() == 1 && vecs->getSize() == n, 5);
    for (int k = 0; k < n; ++k) {
      const t_vecnum* v = static_cast<const t_vecnum*>(vecs->getid(k));
      for (int i = 0; i < n; ++i) {
        coef c = zlk_vecnum_data2coef(v, i);
        const complexe z = coef2zdbl(c);
        annulcoef(&c);
        child_check(zc(z.re, z.im) == a[i][k], 6);
      }
    }
    std::free(buf);
    for (t_idcommon* p : {(t_idcommon*)back, (t_idcommon*)vecs, (t_idcommon*)m}) p->Vdelete();
  }
  exit(0);
}

void refusals(const char* home) {
  child_start_kernel(home, true);
  child_check(!matrix_eigenv_iscomputation_usingdbl(ctx()), 2);
  child_run("_modenum=NUMRATMP$", 3);
  child_check(matrix_eigenv_iscomputation_usingdbl(ctx()), 4);
  // in the rational mode the problem still runs in doubles
  t_tableau* m = matrix_of({{2, 0}, {0, 3}});
  t_tableau* e = matrix_eigenvalues(ctx(), m);
  child_check(e && values_of(e) == std::vector<zc>{2, 3}, 5);
  e->Vdelete();
  m->Vdelete();
  child_run("_modenum=NUMDBL$", 6);
  child_run("dim w[1:2,1:3]$ w[1,1]=1$ w[1,2]=2$ w[1,3]=3$ w[2,1]=4$ w[2,2]=5$ w[2,3]=6$", 7);
  child_run("dim s[1:2,1:2]$ s[1,1]=x$ s[1,2]=0$ s[2,1]=0$ s[2,2]=1$", 8);
  child_run("dim h[1:2,1:2]$ h[1,1]=1$ h[1,2]=0$ h[2,1]=0$", 9);
  child_run("dim p[1:3:2,1:3:2]$ p[1,1]=1$ p[1,3]=0$ p[3,1]=0$ p[3,3]=1$", 10);
  const struct {
    const char* name;
    int err;
  } cases[] = {{"w", 283}, {"s", 282}, {"h", 349}, {"p", 259}};
  for (const auto& c : cases) {
    t_tableau* t = tab(c.name);
    child_check(raises(c.err, [&] { child_check(matrix_eigenvalues(ctx(), t) == nullptr, 11); }), 12);
    t_tableau *vec = t, *val = t;
    child_check(raises(c.err, [&] { child_check(!matrix_eigenvector(ctx(), t, &vec, &val), 13); }), 14);
    child_check(vec == nullptr && val == nullptr, 15);
  }
  exit(0);
}

}  // namespace

TEST(MatrixLapackDeathTest, DiagonalAndRotationMatrices) { expect_child_passes(diagonal_and_rotation); }
TEST(MatrixLapackDeathTest, RandomEigenpairsSatisfyTheirEquation) { expect_child_passes(random_pairs); }
TEST(MatrixLapackDeathTest, LayoutsRoundTrip) { expect_child_passes(layouts); }
TEST(MatrixLapackDeathTest, RefusesWhatIsNoSquareMatrixOfNumbers) { expect_child_passes(refusals); }
