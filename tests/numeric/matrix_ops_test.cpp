// Matrix products, inverses, traces and the LU routines, in a started kernel:
// products against the sum of products written out here, inverses of the
// double mode against the exact ones of the rational mode, A times its
// inverse as the identity, and the refusals with their numbered errors.
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include "coef/coefarithm.h"
#include "language/interp/arbreid.h"
#include "numbers/dblcoef.h"
#include "numeric/matrix.h"
#include "numeric/matrix_testing.h"
#include "numeric/vecnum_vtable.h"
#include "numeric/vecnumdbl.h"
#include "runtime/cctx.h"
#include "runtime/chaine.h"
#include "runtime/id_vtable.h"
#include "runtime/standin.h"
#include "runtime/zlk_os.h"
#include "series/serie.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"

namespace {


// A rows x cols array first..: of the numbers k(i, j).
template <class K>
t_tableau* filled(int rows, int cols, int32_t first, K k) {
  // k gets zero-based positions whatever first is; first only shifts the index ranges of the
  // finished array.
  zmatrix m(rows, std::vector<zc>(cols));
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < cols; ++j) m[i][j] = k(i, j);
  return matrix_of(m, first);
}

// A one-dimensional array of doubles; elements are placed by zero-based position, so v[0] becomes
// the first element. The caller deletes it.
t_tableau* row_vector(const std::vector<double>& v) {
  t_tableau* t = creeinit_tab((int32_t)v.size());
  for (size_t k = 0; k < v.size(); ++k) init_elt_tab_idc(t, new t_constante(nullptr, doublcoef(v[k])), (int32_t)k);
  return t;
}


// Ends in exit(0), so it must run in a process of its own, which the TEST at the end arranges
// through expect_child_passes. The same holds for inverses and lu_and_trace.
void products(const char* home) {
  child_start_kernel(home, true);
  // random integer matrices against the sums written out; the result keeps
  // the rows of the left and the columns of the right operand
  std::mt19937 rng(3);
  // Entries stay within -9..9 and a sum has at most three products, so its size is at most 243.
  // Doubles hold that exactly, which is why the comparison with s below needs no tolerance.
  std::uniform_int_distribution<int> d(-9, 9);
  for (int round = 0; round < 20; ++round) {
    // The three sizes change at different paces to mix the shapes: round 5 gives m = 2, k = 3, p =
    // 2, a 2 x 3 matrix times a 3 x 2 one.
    const int m = 1 + round % 4, k = 1 + round % 3, p = 1 + (round / 3) % 4;
    zmatrix A(m, std::vector<zc>(k)), B(k, std::vector<zc>(p));
    for (auto& r : A)
      for (auto& x : r) x = d(rng);
    for (auto& r : B)
      for (auto& x : r) x = d(rng);
    // The lower bounds -1 and 4 differ so that the result shows which operand each range came
    // from. They also make the inner ranges differ, so only the inner lengths have to agree.
    t_tableau* a = matrix_of(A, -1);
    t_tableau* b = matrix_of(B, 4);
    // The 0 after each operand keeps it with the caller; both are needed again for the second
    // product, which takes them with 1. After that one neither a nor b may be used or deleted.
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
  // The rows 1 2 3 and 4 5 6 times (1, 0, -1) give 1 - 3 and 4 - 6, both -2.
  child_check(r && r->getnbdim() == 1 && r->getSize() == 2 && number_of(r->getid(0)) == -2.0 &&
                  number_of(r->getid(1)) == -2.0,
              5);
  r->Vdelete();
  t_tableau* a12 = filled(1, 2, 1, [](int, int j) { return j + 2; });
  r = matrix_multiplication(ctx(), v3, 0, a12, 0);  // outer product
  // Here v3 acts as a 3 x 1 column. Elements are counted by rows, so number 4 of the 3 x 2 result
  // is row 2, column 0: -1 * 2 = -2.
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
  // A refusal has to show twice, as error 303 and as a null result. The operands are passed with 0
  // because several pairs share them and the loop below deletes each once.
  for (const auto& c : refused)
    child_check(raises(303, [&] { child_check(matrix_multiplication(ctx(), c.a, 0, c.b, 0) == nullptr, 7); }), 8);
  for (t_tableau* t : {a23, v3, a12, a22, text, empty, vec}) t->Vdelete();
  // series entries multiply as series, through the script's operator
  child_run("dim u[1:1,1:2]$ u[1,1]=x$ u[1,2]=1$ dim w[1:2,1:1]$ w[1,1]=1$ w[2,1]=y$ q = u . w$ s = x + y$", 9);
  // q has the single element x*1 + 1*y, hence the comparison with x + y.
  child_check(same_value(tab("q")->getid(0), named("s")), 10);
  exit(0);
}

// The inverse in the mode of the array the script makes there, then back in
// the double mode.
t_tableau* inverse_in(const char* mode, const zmatrix& a) {
  // The mode must stay set until matrix_inverse has run, since the inverse depends on the current
  // mode as well as on the array. The session owns inv_, so it is passed with 0; the caller
  // deletes the result, which may be null.
  child_run((std::string("_modenum=") + mode + "$ " + matrix_script("inv_", a)).c_str(), 20);
  t_tableau* r = matrix_inverse(ctx(), tab("inv_"), 0);
  child_run("_modenum=NUMDBL$", 21);
  return r;
}

void inverses(const char* home) {
  child_start_kernel(home, true);
  const zmatrix m{{4, 7}, {2, 6}};
  t_tableau* w = inverse_in("NUMDBL", m);
  // The determinant is 4*6 - 7*2 = 10, so the inverse has rows 0.6 -0.7 and -0.2 0.4; element 1 is
  // the upper right one.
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
    // Sizes repeat every five rounds and complex entries come every fourth, so over 20 rounds each
    // size from 1 to 5 gets one complex matrix.
    const int n = 1 + round % 5;
    const zmatrix a = random_matrix(rng, n, round % 4 == 3);
    t_tableau* x = inverse_in("NUMDBL", a);
    t_tableau* y = inverse_in("NUMRATMP", a);
    // A draw can be singular, such as a 1 x 1 matrix holding 0. Both modes must then agree on
    // null, and nothing is left to compare or delete.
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
    // Each vector holds one column of m, (4, 2) and then (7, 6), and the result is read the same
    // way: vector k is column k of the inverse.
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
      // The vectors stay double vectors in the multiprecision modes too. This check has to precede
      // the cast below, which relies on it.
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
  // The values form an identity matrix, so only the index step of 2 can be the reason for refusal.
  child_run("dim p[1:3:2,1:3:2]$ p[1,1]=1$ p[1,3]=0$ p[3,1]=0$ p[3,3]=1$", 16);
  // h[2,2] is left without a value on purpose.
  child_run("dim h[1:2,1:2]$ h[1,1]=1$ h[1,2]=0$ h[2,1]=0$", 17);
  child_run("dim s[1:2,1:2]$ s[1,1]=x$ s[1,2]=0$ s[2,1]=0$ s[2,2]=1$", 18);
  t_tableau* sing = matrix_of({{1, 2}, {2, 4}});
  t_tableau* wide = matrix_of({{1, 2, 3}, {4, 5, 6}});
  // The same arrays run under both modes. The error numbers agree except for s, whose series entry
  // gives 282 in doubles and 306 in rationals.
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
    // Passed with 0, c.m survives for the copy made below and for the next case that uses it.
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
  // The first pivot is 0, so rows 1 and 2 must be swapped: indx[1] becomes 2, and the single swap
  // turns the sign in d to -1. Indices count from 1.
  child_check(ludcmp(ctx(), a.rows(), 2, indx, &d) == 1, 2);
  child_check(d.flag == BH_DBL && coef2dbl(d) == -1 && indx[1] == 2 && indx[2] == 2, 3);
  annulcoef(&d);
  t_coefmatrix z(3);
  // A row of zeros makes the matrix singular; ludcmp reports this by returning 0 and leaving zero
  // in d.
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) z[i][j] = i == 2 ? coef_zero() : doublcoef(i + j);
  child_check(ludcmp(ctx(), z.rows(), 3, indx, &d) == 0 && zlk_iszero(d), 4);
  // the trace of series, and of what is not square
  std::string fill = "dim m[1:3,1:3]$ s = x*y + x^2*y^2 + x^3*y^3$";
  // Each element is a different monomial, for example m[1,2] = x*y^2, so a trace that picked up a
  // wrong element could not equal s.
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
  // Neither a 2 x 3 array nor a one-dimensional one has a trace; both must raise 280 and return
  // null.
  for (t_tableau* x : {wide, line}) {
    child_check(raises(280, [&] { child_check(x->Vtracematrix(ctx()) == nullptr, 7); }), 8);
    x->Vdelete();
  }
  exit(0);
}

}  // namespace

TEST(MatrixOpsDeathTest, ProductsOfShapesAndKinds) { expect_child_passes(products); }
TEST(MatrixOpsDeathTest, InversesAgreeAcrossModes) { expect_child_passes(inverses); }
TEST(MatrixOpsDeathTest, LuDecompositionAndTrace) { expect_child_passes(lu_and_trace); }
