// Determinants and ranks in a started kernel: the double mode's LAPACK path,
// LU on rationals and fraction-free elimination agreeing on random matrices;
// every method on series matrices against the permutation expansion written
// out here; the band and tridiagonal shapes; the parallel elimination against
// the sequential one; ranks; and the refusals with their numbered errors.
#include <gtest/gtest.h>
#include <algorithm>
#include <numeric>
#include <string>
#include "coef/coefutil.h"
#include "language/interp/arbreid.h"
#include "numbers/machine/machine.h"
#include "numeric/matrices/matrix.h"
#include "numeric/matrices/matrix_testing.h"
#include "numeric/vectors/vecnum_vtable.h"
#include "numeric/vectors/vecnumdbl.h"
#include "runtime/capture.h"
#include "runtime/objects/objects.h"
#include "runtime/standin.h"
#include "runtime/system/system.h"
#include "series/values/values.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"

namespace {


// The switch has its own check number, 90, apart from the 2 to 15 that the steps below use.
void mode(const char* m) { child_run((std::string("_modenum=") + m + "$").c_str(), 90); }

// det as a script value, the array kept.
t_idcommon* det_of(t_tableau* m, const char* method = nullptr) { return m->Vdet(ctx(), 0, method); }

// The sum over permutations of the signed products of the elements.
t_idcommon* leibniz(const t_tableau* m) {
  // The array has to be square, since only its first dimension is read. The sum has n! products,
  // so this suits the small sizes used here, at most 4. The result is a new value that the caller
  // must Vdelete.
  const int n = m->getdim1();
  std::vector<int> p(n);
  // next_permutation goes through the orders upwards and returns false on wrapping round to the
  // sorted one, so starting from 0, 1, .., n-1 visits each permutation once.
  std::iota(p.begin(), p.end(), 0);
  t_idcommon* sum = new t_constante(nullptr);
  do {
    int inversions = 0;
    for (int i = 0; i < n; ++i)
      for (int j = i + 1; j < n; ++j) inversions += p[j] < p[i];
    // The parity of the inversions is the sign of the permutation. For n = 2 and p = {1, 0} there
    // is one inversion, which gives -1 * m[0][1] * m[1][0].
    t_idcommon* prod = new t_constante(nullptr, inversions % 2 ? -1 : 1);
    for (int i = 0; i < n; ++i)
      prod = zlk_id_mul(ctx(), prod, 1, const_cast<t_idcommon*>(m->getid(i * n + p[i])), 0);
    sum = zlk_id_add(ctx(), sum, 1, prod, 1);
  } while (std::next_permutation(p.begin(), p.end()));
  return sum;
}

// Checks fixed matrices with known values and kinds, then one exact rational, then random matrices
// computed in three ways. It ends in exit and so must run in a child process.
void numbers(const char* home) {
  child_start_kernel(home, true);
  const zc i(0, 1);
  const struct {
    const char* mode;
    zmatrix m;
    zc want;
    int kind;
  } cases[] = {
      {"NUMDBL", {{2, 1}, {4, 3}}, 2, BH_DBL},          {"NUMDBL", {{1, 2}, {2, 4}}, 0, BH_ZERO},
      {"NUMDBL", {{1, i}, {2, 3}}, zc(3, -2), BH_ZDBL}, {"NUMDBL", {{1, i}, {i, 1}}, 2, BH_DBL},
      {"NUMRATMP", {{1, 2}, {3, 4}}, -2, -1},           {"NUMRATMP", {{1, 2}, {2, 4}}, 0, BH_ZERO},
  };
  // A kind of -1 leaves the flag unchecked, as for the rational -2. For [[1, i], [i, 1]] the
  // result 1 - i * i = 2 must come back as a plain double, though the entries are complex.
  for (const auto& c : cases) {
    mode(c.mode);
    // Each round makes its own array, because matrix_det gets it with 1, which hands it over;
    // nothing here deletes it.
    t_tableau* m = matrix_of(c.m);
    coef d = coef_zero();
    child_check(quiet([&] { d = matrix_det(ctx(), m, 1, nullptr); }), 2);
    if (c.kind >= 0) child_check(d.flag == c.kind, 3);
    child_check(near(zc(coef2zdbl(d).re, coef2zdbl(d).im), c.want, 1e-15), 4);
    annulcoef(&d);
  }
  // the exact rational -2
  child_run(("_modenum=NUMRATMP$ q = -2$ " + matrix_script("mq", {{1, 2}, {3, 4}})).c_str(), 5);
  t_idcommon* d = det_of(tab("mq"));
  child_check(same_value(d, named("q")), 6);
  d->Vdelete();
  // random matrices: LAPACK in doubles, LU on rationals and fraction-free
  // elimination on rationals
  std::mt19937 rng(5);
  // Sizes 1 to 6 come round four times. round % 3 == 1 holds only where round % 6 is 1 or 4, so
  // the complex matrices are those of size 2 and 5.
  for (int round = 0; round < 24; ++round) {
    const int n = 1 + round % 6;
    const zmatrix a = random_matrix(rng, n, round % 3 == 1);
    child_run(("_modenum=NUMDBL$ " + matrix_script("md", a)).c_str(), 9);
    coef x = matrix_det(ctx(), tab("md"), 0, nullptr);
    child_run(("_modenum=NUMRATMP$ " + matrix_script("mr", a)).c_str(), 10);
    coef y = matrix_det(ctx(), tab("mr"), 0, nullptr);
    t_coefmatrix A(n);
    matrix_fillcoef(ctx(), tab("mr"), A, "test");
    coef z = matrix_detgaussbareiss(ctx(), A.rows(), n);
    t_idcommon *Y = zlk_idcoef_createid(y), *Z = zlk_idcoef_createid(z);
    child_check(same_value(Y, Z), 8);
    const complexe X = coef2zdbl(x), W = coef2zdbl(static_cast<t_idcoef*>(Y)->getcoef());
    child_check(near(zc(X.re, X.im), zc(W.re, W.im), 1e-9), 7);
    annulcoef(&x);
    Y->Vdelete();
    Z->Vdelete();
  }
  mode("NUMDBL");
  exit(0);
}

void refusals(const char* home) {
  child_start_kernel(home, true);
  child_run("dim t[1:2,1:2]$ t[1,1]=\"a\"$ t[1,2]=\"b\"$ t[2,1]=\"c\"$ t[2,2]=\"d\"$", 2);
  // All four elements are set, but the index step of 2 makes this array a refusal (259). The next
  // one has a step of 1 and lacks h[2,2] instead (349).
  child_run("dim p[1:3:2,1:3:2]$ p[1,1]=2$ p[1,3]=0$ p[3,1]=0$ p[3,3]=3$", 3);
  child_run("dim h[1:2,1:2]$ h[1,1]=1$ h[1,2]=0$ h[2,1]=0$", 4);
  child_run("dim s[0:1,0:1]$ s[0,0]=x$ s[0,1]=1$ s[1,0]=1$ s[1,1]=x$", 5);
  t_tableau* wide = matrix_of({{1, 2, 3}, {4, 5, 6}});
  t_tableau* quads = creeinit_tab(2);
  for (int k = 0; k < 2; ++k) init_elt_tab_idc(quads, cree_tabnum_quad(nullptr, 2, nullptr), k);
  const struct {
    const char* mode;
    t_tableau* m;
    int err;
  } cases[] = {{"NUMDBL", wide, 280}, {"NUMRATMP", wide, 280}, {"NUMDBL", tab("t"), 282},
               {"NUMRATMP", tab("t"), 282}, {"NUMDBL", tab("p"), 259}, {"NUMRATMP", tab("p"), 259},
               {"NUMDBL", tab("h"), 349}, {"NUMRATMP", tab("h"), 349}, {"NUMDBL", quads, 281}};
  for (const auto& c : cases) {
    mode(c.mode);
    t_idcommon* d = nullptr;
    child_check(raises(c.err, [&] { d = det_of(c.m); }), 6);
    // the zero constant, the error flag telling it is no determinant
    child_check(d && d->getFlag() == IDF_CONSTANTE && d->zero_p(), 7);
    d->Vdelete();
    // matrix_det is handed the array here, so it gets a copy: most arrays are needed again for the
    // case in the other mode, and wide and quads are still deleted below.
    child_check(raises(c.err, [&] { coef z = matrix_det(ctx(), tableau_copy(c.m), 1, nullptr); annulcoef(&z); }), 8);
  }
  wide->Vdelete();
  quads->Vdelete();
  mode("NUMDBL");
  exit(0);
}

void series(const char* home) {
  child_start_kernel(home, true);
  child_run("dim s[0:1,0:1]$ s[0,0]=x$ s[0,1]=1$ s[1,0]=1$ s[1,1]=x$ w = x^2 - 1$", 2);
  for (const char* mode : {"POLY", "POLP"}) {
    child_run((std::string("_mode=") + mode + "$").c_str(), 3);
    // A null pointer names no method, and the spelling bariess must work without an error as well.
    // All seven entries must give x * x - 1 * 1, which is w.
    for (const char* method :
         {"interpol_modular", "interpol", "minor", "sparsebareiss", "bareiss", (const char*)nullptr, "bariess"}) {
      t_idcommon* d = nullptr;
      child_check(quiet([&] { d = det_of(tab("s"), method); }), 4);
      child_check(same_value(d, named("w")), 5);
      d->Vdelete();
    }
  }
  child_run("_mode=POLY$", 7);
  // the band and tridiagonal shapes, each against the expansion written out
  child_run("dim b[1:3,1:3]$ b[1,1]=a$ b[1,2]=p$ b[1,3]=c$ b[2,1]=d$ b[2,2]=e$ b[2,3]=f$ b[3,1]=0$ b[3,2]=g$ b[3,3]=h$"
            " wb = a*e*h - a*f*g - p*d*h + c*d*g$",
            8);
  child_run("dim r[1:3,1:3]$ r[1,1]=u11$ r[1,2]=u12$ r[1,3]=0$ r[2,1]=u21$ r[2,2]=u22$ r[2,3]=u23$ r[3,1]=0$ "
            "r[3,2]=u32$ r[3,3]=u33$ wr = u33*(u22*u11 - u12*u21) - u23*u32*u11$",
            9);
  // z starts with a zero pivot, so an elimination cannot divide by its first element; the
  // determinant is 0 * 1 - x * y. o is the smallest size, where the only element is the result.
  child_run("dim z[1:2,1:2]$ z[1,1]=0$ z[1,2]=x$ z[2,1]=y$ z[2,2]=1$ wz = -x*y$ dim o[1:1,1:1]$ o[1,1]=x$ wo = x$", 10);
  // r has zeros at both [1,3] and [3,1] and counts as both shapes; b has only the lower zero and
  // is no tridiagonal one. z and o, of sizes 2 and 1, must be neither. The value of band is
  // checked only where that shape is expected.
  const struct {
    const char* name;
    const char* want;
    bool tridiagonal, band;
  } shapes[] = {{"b", "wb", false, true}, {"r", "wr", true, true}, {"z", "wz", false, false}, {"o", "wo", false, false}};
  for (const auto& c : shapes) {
    t_tableau* m = tab(c.name);
    const int n = m->getdim1();
    t_coefmatrix A(n);
    matrix_fillcoef(ctx(), m, A, "test");
    int band = 0;
    child_check(matrix_istridiagonal(A.rows(), n) == c.tridiagonal, 11);
    child_check(matrix_islowerband(A.rows(), n, band) == c.band && (!c.band || band == 3), 12);
    for (const char* method : {(const char*)nullptr, "bareiss", "sparsebareiss"}) {
      t_idcommon* d = det_of(m, method);
      child_check(same_value(d, named(c.want)), 13);
      d->Vdelete();
    }
  }
  // random series matrices: every method against the expansion
  std::mt19937 rng(17);
  std::uniform_int_distribution<int> coeff(-3, 3), zero(0, 2);
  for (int round = 0; round < 8; ++round) {
    const int n = 1 + round % 4;
    std::string text = "dim q[1:" + std::to_string(n) + ",1:" + std::to_string(n) + "]$";
    for (int i = 1; i <= n; ++i)
      for (int j = 1; j <= n; ++j) {
        // zeros below the diagonal now and then make the band and sparse paths run
        const bool z = i > j && zero(rng) == 0;
        text += " q[" + std::to_string(i) + "," + std::to_string(j) + "]=" +
                (z ? std::string("0") : std::to_string(coeff(rng)) + "*x + " + std::to_string(coeff(rng)) + "*y^2 + " +
                                            std::to_string(coeff(rng))) +
                "$";
      }
    child_run(text.c_str(), 14);
    t_idcommon* want = leibniz(tab("q"));
    for (const char* method : {(const char*)nullptr, "bareiss", "sparsebareiss", "interpol_modular", "minor"}) {
      t_idcommon* d = det_of(tab("q"), method);
      child_check(same_value(d, want), 15);
      d->Vdelete();
    }
    want->Vdelete();
  }
  exit(0);
}

void parallel_and_rank(const char* home) {
  child_start_kernel(home, true);
  // a 5 x 5 multiprecision matrix: the range loop of steps 1 to 4 against the
  // same elimination on one processor
  mode("NUMFPMP");
  std::mt19937 rng(23);
  for (int round = 0; round < 4; ++round) {
    const zmatrix a = random_matrix(rng, 5, false);
    t_tableau* t = matrix_of(a);
    t_coefmatrix A(5), B(5);
    matrix_fillcoef(ctx(), t, A, "test");
    // Each elimination works on the rows it is given, so the second run gets a filled matrix of
    // its own.
    matrix_fillcoef(ctx(), t, B, "test");
    coef par = matrix_detgaussbareiss(ctx(), A.rows(), 5);
    // The processor count is put back right after the sequential run; otherwise the next rounds
    // would compare one sequential run with another.
    const int cpus = zlk_get_gcpu();
    zlk_set_gcpu(1);
    coef seq = matrix_detgaussbareiss(ctx(), B.rows(), 5);
    zlk_set_gcpu(cpus);
    t_idcommon* x = zlk_idcoef_createid(par);
    t_idcommon* y = zlk_idcoef_createid(seq);
    child_check(same_value(x, y), 2);
    // and the LU path of the mode
    coef lu = matrix_det(ctx(), t, 0, nullptr);
    child_check(near(zc(coef2dbl(lu)), zc(x->Vgetdbl()), 1e-12), 3);
    annulcoef(&lu);
    for (t_idcommon* p : {x, y, (t_idcommon*)t}) p->Vdelete();
  }
  mode("NUMDBL");
  // The last matrix has a third row that is the sum of the first two, (1,1,0) + (0,1,1) = (1,2,1),
  // so its rank is 2 although no row is a multiple of another. The rest take in a zero matrix and
  // shapes that are not square.
  const struct {
    zmatrix m;
    int rank;
  } ranks[] = {{{{1, 2}, {2, 4}}, 1},
               {{{1, 0}, {0, 1}}, 2},
               {{{1, 2, 3}, {2, 4, 6}}, 1},
               {{{0, 0}, {0, 0}, {0, 0}}, 0},
               {{{1, 2}, {3, 4}, {5, 6}}, 2},
               {{{1, 1, 0}, {0, 1, 1}, {1, 2, 1}}, 2}};
  for (const auto& c : ranks) {
    t_tableau* m = matrix_of(c.m);
    // -2 is neither a rank nor the -1 of a refusal, so a call that sets nothing cannot pass.
    int r = -2;
    // nothing on the console
    const std::string out = capture_stdout([&] { r = m->compute_rank(ctx()); });
    child_check(r == c.rank && out.empty() && !zlk_errorflag(), 4);
    m->Vdelete();
  }
  t_tableau* line = creeinit_tab(2);
  for (int k = 0; k < 2; ++k) init_elt_tab_idc(line, new t_constante(nullptr, k + 1), k);
  int r = 0;
  child_check(raises(280, [&] { r = line->compute_rank(ctx()); }) && r == -1, 5);
  line->Vdelete();
  exit(0);
}

}  // namespace

// Each body runs in a child because it starts a kernel and ends in exit. GoogleTest runs suites
// whose names end in DeathTest ahead of the others.
TEST(MatrixDetDeathTest, NumbersInEveryPathAgree) { expect_child_passes(numbers); }
TEST(MatrixDetDeathTest, RefusalsGiveZeroWithTheirErrors) { expect_child_passes(refusals); }
TEST(MatrixDetDeathTest, SeriesMatricesByEveryMethod) { expect_child_passes(series); }
TEST(MatrixDetDeathTest, ParallelEliminationAndRanks) { expect_child_passes(parallel_and_rank); }
