// Matrix products, inverses, traces and the LU routines, in a started kernel:
// products against the sum of products written out here, inverses of the
// double mode against the exact ones of the rational mode, A times its
// inverse as the identity, and the refusals with their numbered errors.
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include "coef/coefarithm.h"
#include "language/interp/arbreid.h"
#include "numbers/machine/machine.h"
#include "numeric/matrices/matrix.h"
#include "numeric/matrices/matrix_testing.h"
#include "numeric/vectors/vecnum_vtable.h"
#include "numeric/vectors/vecnumdbl.h"
#include "runtime/objects/objects.h"
#include "runtime/standin.h"
#include "runtime/system/system.h"
#include "series/values/values.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"

namespace {


// A rows x cols array first..: of the numbers k(i, j).
template <class K>
t_tableau* filled(int rows, int cols, int32_t first, K k) {
  zmatrix m(rows, std::vector<zc>(cols));
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < cols; ++j) m[i][j] = k(i, j);
  return matrix_of(m, first);
}

t_tableau* row_vector(const std::vector<double>& v) {
  t_tableau* t = creeinit_tab((int32_t)v.size());
  for (size_t k = 0; k < v.size(); ++k) init_elt_tab_idc(t, new t_constante(nullptr, doublcoef(v[k])), (int32_t)k);
  return t;
}


void products(const char* home) {
  child_start_kernel(home, true);
  // random integer matrices against the sums written out; the result keeps
  // the rows of the left and the columns of the right operand
  std::mt19937 rng(3);
  std::uniform_int_distribution<int> d(-9, 9);
  for (int round = 0; round < 20; ++round) {
    const int m = 1 + round % 4, k = 1 + round % 3, p = 1 + (round / 3) % 4;
    zmatrix A(m, std::vector<zc>(k)), B(k, std::vector<zc>(p));
    for (auto& r : A)
      for (auto& x : r) x = d(rng);
    for (auto& r : B)
      for (auto& x : r) x = d(rng);
    t_tableau* a = matrix_of(A, -1);
    t_tableau* b = matrix_of(B, 4);
    t_tableau* r = matrix_multiplication(ctx(), a, 0, b, 0);
    child_check(r && r->getnbdim() == 2 && r->Vinf(1) == -1 && r->Vsup(1) == m - 2 && r->Vinf(2) == 4 &&
                    r->Vsup(2) == p + 3,
                2);
    const zmatrix got = numbers_of(r);
    for (int i = 0; i < m; ++i)
      for (int j = 0; j < p; ++j) {
        zc s = 0;
        for (int l = 0; l < k; ++l) s += A[i][l] * B[l][j];
        child_check(got[i][j] == s, 3);
      }
    r->Vdelete();
    // handed-over operands go with the product
    r = matrix_multiplication(ctx(), a, 1, b, 1);
    child_check(r != nullptr, 4);
    r->Vdelete();
  }
  // the shapes with one-dimensional operands
  t_tableau* a23 = filled(2, 3, 1, [](int i, int j) { return i * 3 + j + 1; });
  t_tableau* v3 = row_vector({1, 0, -1});
  t_tableau* r = matrix_multiplication(ctx(), a23, 0, v3, 0);
  child_check(r && r->getnbdim() == 1 && r->getSize() == 2 && number_of(r->getid(0)) == -2.0 &&
                  number_of(r->getid(1)) == -2.0,
              5);
  r->Vdelete();
  t_tableau* a12 = filled(1, 2, 1, [](int, int j) { return j + 2; });
  r = matrix_multiplication(ctx(), v3, 0, a12, 0);  // outer product
  child_check(r && r->getnbdim() == 2 && r->getdim1() == 3 && r->getdim2() == 2 && number_of(r->getid(4)) == -2.0,
              6);
  r->Vdelete();
  // refusals
  t_tableau* a22 = filled(2, 2, 1, [](int i, int j) { return i + j; });
  t_tableau* text = filled(3, 1, 1, [](int, int) { return 1; });
  init_elt_tab_idc(text, new t_chaine(nullptr, 0, zlk_strdup("a")), 1);
  t_tableau* empty = filled(3, 1, 1, [](int, int) { return 1; });
  tableau_reset_elt(empty, empty->getelt(2));
  t_tableau* vec = creeinit_tab(3);
  for (int e = 0; e < 3; ++e) init_elt_tab_idc(vec, cree_tabnum_reel(nullptr, 1, nullptr), e);
  const struct {
    t_tableau *a, *b;
  } refused[] = {{v3, a22}, {a22, v3}, {a23, a23}, {a12, text}, {a12, empty}, {a12, vec}};
  for (const auto& c : refused)
    child_check(raises(303, [&] { child_check(matrix_multiplication(ctx(), c.a, 0, c.b, 0) == nullptr, 7); }), 8);
  for (t_tableau* t : {a23, v3, a12, a22, text, empty, vec}) t->Vdelete();
  // series entries multiply as series, through the script's operator
  child_run("dim u[1:1,1:2]$ u[1,1]=x$ u[1,2]=1$ dim w[1:2,1:1]$ w[1,1]=1$ w[2,1]=y$ q = u . w$ s = x + y$", 9);
  child_check(same_value(tab("q")->getid(0), named("s")), 10);
  exit(0);
}

// Random quarters, rows x cols (exact in doubles and rationals, and in every
// sum of a few of their products), complex when asked.
zmatrix quarters(std::mt19937& rng, int rows, int cols, bool complexvalues) {
  std::uniform_int_distribution<int> d(-12, 12);
  zmatrix m(rows, std::vector<zc>(cols));
  for (auto& row : m)
    for (auto& x : row) x = zc(d(rng) / 4.0, complexvalues ? d(rng) / 4.0 : 0.0);
  return m;
}

// The columns of m as an array first.. of vectors of the kind (doubles,
// complex doubles, or MPFR numbers of the current precision).
t_tableau* columns_of(const zmatrix& m, short kind, int32_t first = 1) {
  const int32_t r = (int32_t)m.size(), c = (int32_t)m[0].size();
  t_tableau* t = creeinit_tab(first, first + c - 1);
  for (int32_t j = 0; j < c; ++j) {
    t_vecnum* v = g_zlk_vecnum_vtable[kind].new_vecnum(nullptr, (uint64_t)r);
    for (int32_t i = 0; i < r; ++i) {
      coef x = kind == IDF_VECZDBL ? complcoef(complexe{m[i][j].real(), m[i][j].imag()}) : doublcoef(m[i][j].real());
      zlk_vecnum_coef2data(v, (uint64_t)i, x);
      annulcoef(&x);
    }
    init_elt_tab_idc(t, v, j);
  }
  return t;
}

// The matrix whose columns the vectors of t are, as complex doubles.
zmatrix columns_back(const t_tableau* t) {
  const int32_t c = t->getSize();
  const uint32_t r = static_cast<const t_vecnum*>(t->getid(0))->getSize();
  zmatrix m(r, std::vector<zc>(c));
  for (int32_t j = 0; j < c; ++j)
    for (uint32_t i = 0; i < r; ++i) {
      coef x = zlk_vecnum_data2coef(static_cast<const t_vecnum*>(t->getid(j)), i);
      const complexe z = coef2zdbl(x);
      m[i][j] = zc(z.re, z.im);
      annulcoef(&x);
    }
  return m;
}

zmatrix product_of(const zmatrix& a, const zmatrix& b) {
  zmatrix r(a.size(), std::vector<zc>(b[0].size()));
  for (size_t i = 0; i < a.size(); ++i)
    for (size_t j = 0; j < b[0].size(); ++j)
      for (size_t l = 0; l < b.size(); ++l) r[i][j] += a[i][l] * b[l][j];
  return r;
}

bool all_near(const zmatrix& x, const zmatrix& y, double tol) {
  if (x.size() != y.size() || x[0].size() != y[0].size()) return false;
  for (size_t i = 0; i < x.size(); ++i)
    for (size_t j = 0; j < x[0].size(); ++j)
      if (std::abs(x[i][j] - y[i][j]) > tol * (1 + std::abs(y[i][j]))) return false;
  return true;
}

// The products that the BLAS computes (arrays of doubles, and arrays of
// vectors in every mix with them) and those of vectors of other kinds against
// the element-by-element product of the rational mode and the sums written
// out, on random shapes.
void machine_products(const char* home) {
  child_start_kernel(home, true);
  std::mt19937 rng(5);
  for (int round = 0; round < 24; ++round) {
    const int m = 1 + round % 5, k = 1 + (round / 2) % 4, p = 1 + (round / 3) % 5;
    const bool za = round % 4 == 1, zb = round % 6 == 5;
    const zmatrix A = quarters(rng, m, k, za), B = quarters(rng, k, p, zb), want = product_of(A, B);
    // numbers: the element-by-element product of the rational mode is exact
    child_run("_modenum=NUMRATMP$", 2);
    t_tableau* exact = matrix_multiplication(ctx(), matrix_of(A, 0), 1, matrix_of(B, 2), 1);
    child_run("_modenum=NUMDBL$", 3);
    t_tableau* blas = matrix_multiplication(ctx(), matrix_of(A, 0), 1, matrix_of(B, 2), 1);
    child_check(exact && blas && numbers_of(blas) == numbers_of(exact) && numbers_of(blas) == want, 4);
    child_check(blas->Vinf(1) == 0 && blas->Vsup(1) == m - 1 && blas->Vinf(2) == 2 && blas->Vsup(2) == p + 1, 5);
    exact->Vdelete();
    blas->Vdelete();
    // vectors as columns, beside numbers on either side: vectors come out,
    // indexed as b's columns
    const short ka = za ? IDF_VECZDBL : IDF_VECDBL, kb = zb ? IDF_VECZDBL : IDF_VECDBL;
    const struct {
      t_tableau *a, *b;
    } forms[] = {{columns_of(A, ka), columns_of(B, kb, 3)},
                 {matrix_of(A), columns_of(B, kb, 3)},
                 {columns_of(A, ka), matrix_of(B, 3)}};
    for (const auto& f : forms) {
      t_tableau* r = matrix_multiplication(ctx(), f.a, 1, f.b, 1);
      child_check(r && r->getnbdim() == 1 && r->Vinf(1) == 3 && r->Vsup(1) == p + 2, 6);
      child_check(r->getid(0)->getFlag() == (za || zb ? IDF_VECZDBL : IDF_VECDBL) && columns_back(r) == want, 7);
      r->Vdelete();
    }
    // vectors of MPFR numbers in their own kind, exact here as well
    if (!za && !zb) {
      child_run("_modenum=NUMFPMP$", 8);
      t_tableau* r = matrix_multiplication(ctx(), columns_of(A, IDF_VECFPMP), 1, columns_of(B, IDF_VECFPMP), 1);
      child_check(r && r->getid(0)->getFlag() == IDF_VECFPMP && columns_back(r) == want, 9);
      r->Vdelete();
      r = matrix_multiplication(ctx(), matrix_of(A), 1, columns_of(B, IDF_VECFPMP), 1);
      child_check(r && r->getid(0)->getFlag() == IDF_VECFPMP && columns_back(r) == want, 10);
      r->Vdelete();
      child_run("_modenum=NUMDBL$", 11);
    }
  }
  // an array of vectors times one column of numbers is a column of numbers
  t_tableau* col = matrix_multiplication(ctx(), columns_of({{1, 2}, {3, 4}}, IDF_VECDBL), 1, row_vector({1, -1}), 1);
  child_check(col && col->getnbdim() == 1 && numbers_of(col) == zmatrix{{-1}, {-1}}, 12);
  col->Vdelete();
  // large enough to read and make the elements in blocks on the scheduler:
  // numbers and vectors agree with the sums written out
  std::uniform_real_distribution<double> u(-1, 1);
  zmatrix A(300, std::vector<zc>(200)), B(200, std::vector<zc>(250));
  for (auto* M : {&A, &B})
    for (auto& row : *M)
      for (auto& x : row) x = u(rng);
  const zmatrix want = product_of(A, B);
  t_tableau* r = matrix_multiplication(ctx(), matrix_of(A), 1, matrix_of(B), 1);
  child_check(r && all_near(numbers_of(r), want, 1e-13), 13);
  r->Vdelete();
  r = matrix_multiplication(ctx(), columns_of(A, IDF_VECDBL), 1, columns_of(B, IDF_VECDBL), 1);
  child_check(r && all_near(columns_back(r), want, 1e-13), 14);
  r->Vdelete();
  // m . m with one array on both sides (read once), numbers and vectors, real
  // and complex, small and large enough for blocks
  for (const int n : {3, 190})
    for (const bool z : {false, true}) {
      const zmatrix S = quarters(rng, n, n, z), square = product_of(S, S);
      for (const bool vectors : {false, true}) {
        t_tableau* t = vectors ? columns_of(S, z ? IDF_VECZDBL : IDF_VECDBL) : matrix_of(S);
        t_tableau* q = matrix_multiplication(ctx(), t, 0, t, 0);
        child_check(q && (vectors ? columns_back(q) : numbers_of(q)) == square, 18);
        child_check(vectors || (q->getdim1() == n && q->getdim2() == n), 19);
        q->Vdelete();
        t->Vdelete();
      }
    }
  // refusals: shapes that do not match, vectors of different lengths, of
  // kinds with no common one
  t_tableau* uneven = columns_of({{1, 2}, {3, 4}}, IDF_VECDBL);
  init_elt_tab_idc(uneven, cree_tabnum_reel(nullptr, 3, nullptr), 1);
  child_run("_modenum=NUMFPMP$", 15);
  t_tableau* mp = columns_of({{1, 2}, {3, 4}}, IDF_VECFPMP);
  t_tableau* zv = columns_of({{1, 2}, {3, 4}}, IDF_VECZDBL);
  t_tableau* sq = columns_of({{1, 2}, {3, 4}}, IDF_VECDBL);
  t_tableau* wide = matrix_of({{1, 2, 3}, {4, 5, 6}});
  t_tableau* tall = matrix_of({{1, 2}, {3, 4}, {5, 6}});
  const struct {
    t_tableau *a, *b;
  } refused[] = {{sq, tall}, {wide, sq}, {uneven, sq}, {sq, uneven}, {mp, zv}};
  for (const auto& c : refused)
    child_check(raises(303, [&] { child_check(matrix_multiplication(ctx(), c.a, 0, c.b, 0) == nullptr, 16); }), 17);
  for (t_tableau* t : {uneven, mp, zv, sq, wide, tall}) t->Vdelete();
  exit(0);
}

// The determinant, inverse and eigenvalues of a matrix read straight from its
// doubles (row by row from an array of numbers, column by column from an
// array of vectors) agree with each other and with what they mean, on a
// matrix large enough to be read in blocks on the scheduler.
void machine_solvers(const char* home) {
  child_start_kernel(home, true);
  std::mt19937 rng(9);
  std::uniform_real_distribution<double> u(-1, 1);
  const int n = 200;
  zmatrix A(n, std::vector<zc>(n));
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) A[i][j] = u(rng) / n + (i == j ? 1 : 0);
  t_tableau* numbers = matrix_of(A);
  t_tableau* vectors = columns_of(A, IDF_VECDBL);
  // the determinant of the transpose is the matrix's
  coef d1 = matrix_det(ctx(), numbers, 0, nullptr), d2 = matrix_det(ctx(), vectors, 0, nullptr);
  child_check(d1.flag == BH_DBL && d2.flag == BH_DBL && near(coef2dbl(d1), coef2dbl(d2), 1e-12), 2);
  annulcoef(&d1);
  annulcoef(&d2);
  // each inverse in the form of its matrix, and A times it the identity
  t_tableau* inv1 = matrix_inverse(ctx(), numbers, 0);
  t_tableau* inv2 = matrix_inverse(ctx(), vectors, 0);
  child_check(inv1 && inv1->getnbdim() == 2 && inv2 && inv2->getnbdim() == 1, 3);
  child_check(all_near(numbers_of(inv1), columns_back(inv2), 1e-12), 4);
  zmatrix id(n, std::vector<zc>(n));
  for (int i = 0; i < n; ++i) id[i][i] = 1;
  child_check(all_near(product_of(A, numbers_of(inv1)), id, 1e-12), 5);
  inv1->Vdelete();
  inv2->Vdelete();
  // the same column-major matrix goes to LAPACK from both forms: the same
  // eigenvalues in the same order
  t_tableau* e1 = matrix_eigenvalues(ctx(), numbers);
  t_tableau* e2 = matrix_eigenvalues(ctx(), vectors);
  child_check(e1 && e2 && numbers_of(e1) == numbers_of(e2), 6);
  zc trace = 0, sum = 0;
  for (int i = 0; i < n; ++i) trace += A[i][i];
  for (int i = 0; i < n; ++i) sum += number_of(e1->getid(i));
  child_check(std::abs(trace - sum) < 1e-10, 7);
  e1->Vdelete();
  e2->Vdelete();
  // complex entries too
  zmatrix Z(3, std::vector<zc>(3));
  for (auto& r : Z)
    for (auto& x : r) x = zc(u(rng), u(rng));
  t_tableau* zn = matrix_of(Z);
  t_tableau* zi = matrix_inverse(ctx(), zn, 0);
  zmatrix id3(3, std::vector<zc>(3));
  for (int i = 0; i < 3; ++i) id3[i][i] = 1;
  child_check(zi && all_near(product_of(Z, numbers_of(zi)), id3, 1e-12), 8);
  zi->Vdelete();
  zn->Vdelete();
  numbers->Vdelete();
  vectors->Vdelete();
  exit(0);
}

// The inverse in the mode of the array the script makes there, then back in
// the double mode.
t_tableau* inverse_in(const char* mode, const zmatrix& a) {
  child_run((std::string("_modenum=") + mode + "$ " + matrix_script("inv_", a)).c_str(), 20);
  t_tableau* r = matrix_inverse(ctx(), tab("inv_"), 0);
  child_run("_modenum=NUMDBL$", 21);
  return r;
}

void inverses(const char* home) {
  child_start_kernel(home, true);
  const zmatrix m{{4, 7}, {2, 6}};
  t_tableau* w = inverse_in("NUMDBL", m);
  child_check(w && near(number_of(w->getid(1)), -0.7, 1e-15), 2);
  w->Vdelete();
  // exact in the rational mode
  child_run(("_modenum=NUMRATMP$ q = -7/10$ " + matrix_script("mq", m)).c_str(), 3);
  w = matrix_inverse(ctx(), tab("mq"), 0);
  child_check(w && same_value(w->getid(1), named("q")), 4);
  // A times its inverse is exactly the identity
  t_tableau* id = matrix_multiplication(ctx(), tab("mq"), 0, w, 1);
  child_check(id && id->getid(0)->Vgetinteger() == 1 && id->getid(1)->zero_p() && id->getid(2)->zero_p() &&
                  id->getid(3)->Vgetinteger() == 1,
              5);
  id->Vdelete();
  child_run("_modenum=NUMDBL$", 6);
  // random matrices: LAPACK in doubles against LU on rationals
  std::mt19937 rng(11);
  for (int round = 0; round < 20; ++round) {
    const int n = 1 + round % 5;
    const zmatrix a = random_matrix(rng, n, round % 4 == 3);
    t_tableau* x = inverse_in("NUMDBL", a);
    t_tableau* y = inverse_in("NUMRATMP", a);
    child_check((x == nullptr) == (y == nullptr), 7);
    if (!x) continue;
    const zmatrix X = numbers_of(x), Y = numbers_of(y);
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) child_check(near(X[i][j], Y[i][j], 1e-9), 8);
    x->Vdelete();
    y->Vdelete();
  }
  // the index ranges are kept; vectors invert to vectors of their kind
  for (const char* mode : {"NUMDBL", "NUMRATMP", "NUMFPMP"}) {
    child_run((std::string("_modenum=") + mode + "$").c_str(), 9);
    w = matrix_inverse(ctx(), matrix_of(m, 0), 1);
    child_check(w && w->Vinf(1) == 0 && w->Vsup(2) == 1, 10);
    w->Vdelete();
    t_tableau* cols = creeinit_tab(2);
    for (int k = 0; k < 2; ++k) {
      t_vecnumdbl* v = cree_tabnum_reel(nullptr, 2, nullptr);
      v->getdata()[0] = m[0][k].real();
      v->getdata()[1] = m[1][k].real();
      init_elt_tab_idc(cols, v, k);
    }
    w = matrix_inverse(ctx(), cols, 0);
    child_check(w && w->getnbdim() == 1 && w->getSize() == 2, 11);
    const double want[2][2] = {{0.6, -0.2}, {-0.7, 0.4}};
    for (int k = 0; k < 2; ++k) {
      child_check(w->getid(k)->getFlag() == IDF_VECDBL, 12);
      const double* got = static_cast<t_vecnumdbl*>(w->getid(k))->getdata();
      child_check(near(got[0], want[k][0], 1e-15) && near(got[1], want[k][1], 1e-15), 13);
    }
    w->Vdelete();
    cols->Vdelete();
  }
  child_run("_modenum=NUMDBL$", 14);
  // refusals in both paths
  child_run("dim t[1:2,1:2]$ t[1,1]=\"a\"$ t[1,2]=\"b\"$ t[2,1]=\"c\"$ t[2,2]=\"d\"$", 15);
  child_run("dim p[1:3:2,1:3:2]$ p[1,1]=1$ p[1,3]=0$ p[3,1]=0$ p[3,3]=1$", 16);
  child_run("dim h[1:2,1:2]$ h[1,1]=1$ h[1,2]=0$ h[2,1]=0$", 17);
  child_run("dim s[1:2,1:2]$ s[1,1]=x$ s[1,2]=0$ s[2,1]=0$ s[2,2]=1$", 18);
  t_tableau* sing = matrix_of({{1, 2}, {2, 4}});
  t_tableau* wide = matrix_of({{1, 2, 3}, {4, 5, 6}});
  const struct {
    const char* mode;
    t_tableau* m;
    int err;
  } cases[] = {{"NUMDBL", sing, 305}, {"NUMRATMP", sing, 305}, {"NUMDBL", wide, 304}, {"NUMRATMP", wide, 304},
               {"NUMDBL", tab("t"), 282}, {"NUMRATMP", tab("t"), 282}, {"NUMDBL", tab("p"), 259},
               {"NUMRATMP", tab("p"), 259}, {"NUMDBL", tab("h"), 349}, {"NUMRATMP", tab("h"), 349},
               {"NUMDBL", tab("s"), 282}, {"NUMRATMP", tab("s"), 306}};
  for (const auto& c : cases) {
    child_run((std::string("_modenum=") + c.mode + "$").c_str(), 19);
    child_check(raises(c.err, [&] { child_check(matrix_inverse(ctx(), c.m, 0) == nullptr, 22); }), 23);
    // a handed-over copy goes too
    child_check(raises(c.err, [&] { child_check(matrix_inverse(ctx(), tableau_copy(c.m), 1) == nullptr, 24); }),
                25);
  }
  sing->Vdelete();
  wide->Vdelete();
  exit(0);
}

void lu_and_trace(const char* home) {
  child_start_kernel(home, true);
  t_coefmatrix a(2);
  a[1][2] = doublcoef(1);
  a[2][1] = doublcoef(1);
  int indx[3] = {0, 0, 0};
  coef d = coef_zero();
  child_check(ludcmp(ctx(), a.rows(), 2, indx, &d) == 1, 2);
  child_check(d.flag == BH_DBL && coef2dbl(d) == -1 && indx[1] == 2 && indx[2] == 2, 3);
  annulcoef(&d);
  t_coefmatrix z(3);
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) z[i][j] = i == 2 ? coef_zero() : doublcoef(i + j);
  child_check(ludcmp(ctx(), z.rows(), 3, indx, &d) == 0 && zlk_iszero(d), 4);
  // the trace of series, and of what is not square
  std::string fill = "dim m[1:3,1:3]$ s = x*y + x^2*y^2 + x^3*y^3$";
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j)
      fill += " m[" + std::to_string(i) + "," + std::to_string(j) + "]=x^" + std::to_string(i) + "*y^" +
              std::to_string(j) + "$";
  child_run(fill.c_str(), 5);
  t_idcommon* t = tab("m")->Vtracematrix(ctx());
  child_check(t && same_value(t, named("s")), 6);
  t->Vdelete();
  t_tableau* wide = matrix_of({{1, 2, 3}, {4, 5, 6}});
  t_tableau* line = row_vector({1, 2});
  for (t_tableau* x : {wide, line}) {
    child_check(raises(280, [&] { child_check(x->Vtracematrix(ctx()) == nullptr, 7); }), 8);
    x->Vdelete();
  }
  exit(0);
}

}  // namespace

TEST(MatrixOpsDeathTest, ProductsOfShapesAndKinds) { expect_child_passes(products); }
TEST(MatrixOpsDeathTest, MachineProductsAgreeWithElementProducts) { expect_child_passes(machine_products); }
TEST(MatrixOpsDeathTest, MachineSolversAgreeAcrossForms) { expect_child_passes(machine_solvers); }
TEST(MatrixOpsDeathTest, InversesAgreeAcrossModes) { expect_child_passes(inverses); }
TEST(MatrixOpsDeathTest, LuDecompositionAndTrace) { expect_child_passes(lu_and_trace); }
