// Resultants of two coefficients in their common main variable: the
// Sylvester matrix and fraction-free elimination for a degree sum of 1 or 2,
// above that the hybrid Bezout matrix of order max(highA, highB), whose
// determinant by minors needs no division of coefficients.
#include "algebra/resultant.h"
#include <utility>
#include "algebra/detminor.h"
#include "algebra/modular_startup.h"
#include "coef/coefarithm.h"
#include "coef/coefkind.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "numeric/matrix.h"
#include "runtime/cctx.h"
#include "runtime/zlk_error.h"
#include "series/polplein.h"

namespace {

// The coefficient of x^k of an operand: the operand itself when it is
// constant in x, a cell of its dense polynomial otherwise; null when absent.
coef* coefof(const coef* a, int low, int high, int k) {
  if (k < low || k > high) return nullptr;
  if (high == 0) return const_cast<coef*>(a);
  return const_cast<coef*>(coef2polp(*a).getcoef(k));
}

coef one() { return copycoef(*t_cctx::getLocalCctx()->get1()); }

}  // namespace

coef resultant_coef_multivariate_sylvester_samevar(t_cctx* cctx, coef const* a, int lowa, int higha, coef const* b,
                                                   int lowb, int highb) {
  const int n = higha + highb;
  if (n == 0) return one();
  t_coefmatrix S(n);
  // the rows of a, the coefficient of x^higha on the diagonal, then those of b
  for (int r = 1; r <= highb; ++r)
    for (int k = lowa; k <= higha; ++k) S[r][r + higha - k] = copycoef(*coefof(a, lowa, higha, k));
  for (int s = 1; s <= higha; ++s)
    for (int k = lowb; k <= highb; ++k) S[highb + s][s + highb - k] = copycoef(*coefof(b, lowb, highb, k));
  return matrix_detgaussbareiss(cctx, S.rows(), n);
}

coef resultant_coef_multivariate_hybridbezout_samevar(t_cctx* cctx, coef const* a, int lowa, int higha, coef const* b,
                                                      int lowb, int highb) {
  if (higha + highb == 0) return one();
  if (higha < highb) {
    coef r = resultant_coef_multivariate_hybridbezout_samevar(cctx, b, lowb, highb, a, lowa, higha);
    if ((higha * highb) % 2) r = zlk_mulcoef(cctx, r, 0, *cctx->getneg1(), 1, t_mulhow{true, false, 0});
    return r;
  }
  const int N = higha, M = highb;
  t_basicmatrix<coef> cells((uint64_t)N, (uint64_t)N);
  for (uint64_t i = 0; i < cells.getsize(); ++i) cells.getdata()[i] = coef_zero();
  // the Bezout rows: H[M-j][k-1] = sum over i <= j of a_(N-i+1) b_(M+i-j-k) - b_(M-i+1) a_(N+i-j-k)
  for (int j = 1; j <= M; ++j)
    for (int k = 1; k <= N; ++k) {
      coef& cell = cells(M - j, k - 1);
      for (int i = 1; i <= j; ++i) {
        coef* a1 = coefof(a, lowa, higha, N - i + 1);
        coef* b1 = coefof(b, lowb, highb, M + i - j - k);
        if (a1 && b1) zlk_fmacoef_par(cctx, &cell, *b1, 1, *a1, 1, 0);
        coef* b2 = coefof(b, lowb, highb, M - i + 1);
        coef* a2 = coefof(a, lowa, higha, N + i - j - k);
        if (a2 && b2) {
          coef p = zlk_mulcoef(cctx, *b2, 1, *a2, 1, t_mulhow{true, false, 0});
          zlk_fmacoef_par(cctx, &cell, p, 0, *cctx->getneg1(), 1, 0);
        }
      }
    }
  // the rows of b, shifted one column a row
  for (int r = M; r < N; ++r)
    for (int t = M; t >= lowb; --t) cells(r, r - t) = copycoef(*coefof(b, lowb, highb, t));
  t_basicmatrix<coef*> H((uint64_t)N, (uint64_t)N);
  for (uint64_t i = 0; i < H.getsize(); ++i) H.getdata()[i] = &cells.getdata()[i];
  coef r = N > 4 && cctx->couldbeparallel() ? matrix_detminor_par(cctx, H) : matrix_detminor_seq(cctx, H);
  for (uint64_t i = 0; i < cells.getsize(); ++i) annulcoef(&cells.getdata()[i]);
  return r;
}

coef resultant_coef_multivariate_samevar(t_cctx* cctx, coef const* a, int lowa, int higha, coef const* b, int lowb,
                                         int highb) {
  // an operand of positive degree is a dense polynomial in x holding its range
  auto holds = [](const coef* c, int low, int high) {
    if (high == 0) return low == 0;
    return c->flag == BH_POLP && low <= high && coef2polp(*c).degreemin <= low && coef2polp(*c).degreemax >= high;
  };
  if (!holds(a, lowa, higha) || !holds(b, lowb, highb)) {
    zlk_runerror(473, "resultant_coef_multivariate_samevar");
    return coef_zero();
  }
  const int n = higha + highb;
  // two constants: one, unless one of them is the zero polynomial
  if (n == 0) return zlk_iszero(*a) || zlk_iszero(*b) ? coef_zero() : one();
  if (n > 2) return resultant_coef_multivariate_hybridbezout_samevar(cctx, a, lowa, higha, b, lowb, highb);
  return resultant_coef_multivariate_sylvester_samevar(cctx, a, lowa, higha, b, lowb, highb);
}

namespace {
void resultant_defaults(t_coef_vtable& r) {
  for (auto& cell : r.resultant_multivariate_samevar) cell = resultant_coef_multivariate_samevar;
}
}  // namespace

void resultant_register() {
  coef_vtable_register_kindcells({.kind = ZLK_COEF_NOKIND, .defaults = resultant_defaults});
}
