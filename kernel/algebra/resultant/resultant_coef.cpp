// Resultants of two coefficients in their common main variable: the
// Sylvester matrix and fraction-free elimination for a degree sum of 1 or 2,
// above that the hybrid Bezout matrix of order max(highA, highB), whose
// determinant by minors needs no division of coefficients but costs a number
// of products exponential in the order: above a small order the same matrix
// is eliminated fraction-free instead, or, for numbers that round, its
// determinant is taken without division in a number of products polynomial in
// the order.
#include "algebra/resultant/resultant_coef.h"
#include <utility>
#include <vector>
#include "algebra/det/detminor.h"
#include "algebra/resultant/resultant.h"
#include "coef/coef_cctxsettings.h"
#include "coef/coefarithm.h"
#include "coef/coefkind.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "numeric/matrices/matrices.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"
#include "series/recpoly/recpoly.h"

namespace {

// The coefficient of x^k of an operand: the operand itself when it is
// constant in x, a cell of its dense polynomial otherwise; null when absent.
coef* coefof(const coef* a, int low, int high, int k) {
  if (k < low || k > high) return nullptr;
  if (high == 0) return const_cast<coef*>(a);
  return const_cast<coef*>(coef2polp(*a).getcoef(k));
}

coef one() { return copycoef(*t_cctx::getLocalCctx()->get1()); }

// c^n by squaring, c kept: the resultant with an operand constant in x, whose
// matrix would be n rows of that constant.
coef powerof(t_cctx* cctx, const coef& c, int n) {
  coef r = one();
  coef base = copycoef(c);
  while (n != 0 && !zlk_errorflag()) {
    if (n & 1) r = zlk_mulcoef(cctx, r, 0, base, 1);
    n >>= 1;
    if (n != 0) base = zlk_mulcoef(cctx, base, 0, copycoef(base), 0);
  }
  annulcoef(&base);
  return r;
}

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

namespace {

// dest += a*b, both kept; a zero factor adds nothing.
void fma(t_cctx* cctx, coef& dest, coef& a, coef& b) {
  if (!zlk_iszero(a) && !zlk_iszero(b)) zlk_fmacoef_par(cctx, &dest, a, 1, b, 1, 0);
}

// The determinant of the n x n matrix H without any division (Berkowitz): the
// characteristic polynomial det(t I - H) of each leading block follows from
// the previous one by the Toeplitz product with 1, -h_rr and -R H_r^k C, R and
// C the new row and column; its constant term is (-1)^n det H. About n^4/4
// products, each a sum of products of the entries: for rounded numbers, whose
// divisions are not exact, the error stays that of the sums.
coef det_divisionfree(t_cctx* cctx, t_basicmatrix<coef>& H, int n) {
  coef neg1 = copycoef(*cctx->getneg1());
  std::vector<coef> P(1, copycoef(*cctx->get1())), Q, T, v, w;
  for (int r = 0; r < n; ++r) {
    T.assign((size_t)r + 2, coef_zero());
    T[0] = copycoef(*cctx->get1());
    T[1] = zlk_mulcoef(cctx, H((uint64_t)r, (uint64_t)r), 1, neg1, 1);
    v.assign((size_t)r, coef_zero());
    for (int i = 0; i < r; ++i) v[i] = copycoef(H((uint64_t)i, (uint64_t)r));
    for (int k = 0; k < r; ++k) {
      coef s = coef_zero();
      for (int j = 0; j < r; ++j) fma(cctx, s, H((uint64_t)r, (uint64_t)j), v[j]);
      T[k + 2] = zlk_iszero(s) ? s : zlk_mulcoef(cctx, s, 0, neg1, 1);
      if (k + 1 == r) break;
      w.assign((size_t)r, coef_zero());
      for (int i = 0; i < r; ++i)
        for (int j = 0; j < r; ++j) fma(cctx, w[i], H((uint64_t)i, (uint64_t)j), v[j]);
      for (coef& c : v) annulcoef(&c);
      v.swap(w);
    }
    for (coef& c : v) annulcoef(&c);
    Q.assign((size_t)r + 2, coef_zero());
    for (int i = 0; i <= r + 1; ++i)
      for (int j = 0; j <= r && j <= i; ++j) fma(cctx, Q[i], T[i - j], P[j]);
    for (coef& c : P) annulcoef(&c);
    for (coef& c : T) annulcoef(&c);
    P.swap(Q);
  }
  coef det = coef_zero();
  move(det, P[n]);
  for (coef& c : P) annulcoef(&c);
  if (n % 2 && !zlk_iszero(det)) det = zlk_mulcoef(cctx, det, 0, neg1, 1);
  annulcoef(&neg1);
  return det;
}

// Whether the numbers of the context's mode divide exactly: GMP rationals and
// residues modulo a prime do; doubles, and machine rationals that turn into
// doubles when they overflow, round.
bool exactdivision(const t_cctx* cctx) {
  const t_eModeNum m = t_cctx::modenumof(cctx);
  return m == NUMRATMP || m == NUMINTMOD;
}

// The hybrid Bezout matrix of a and b, higha >= highb, and its determinant by
// minors, by fraction-free elimination, or without division.
coef hybridbezout(t_cctx* cctx, coef const* a, int lowa, int higha, coef const* b, int lowb, int highb,
                  t_resultant_det how) {
  const bool minors = how == t_resultant_det::minors;
  const int N = higha, M = highb;
  // the order comes from the script's degrees: the cells are sized first
  if (!zlk_requestok(zlk_requestbytes(zlk_requestbytes((uint64_t)N, (uint64_t)N), sizeof(coef)))) return coef_zero();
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
  coef r;
  if (minors) {
    t_basicmatrix<coef*> H((uint64_t)N, (uint64_t)N);
    for (uint64_t i = 0; i < H.getsize(); ++i) H.getdata()[i] = &cells.getdata()[i];
    r = N > 4 && cctx->couldbeparallel() ? matrix_detminor_par(cctx, H) : matrix_detminor_seq(cctx, H);
    for (uint64_t i = 0; i < cells.getsize(); ++i) annulcoef(&cells.getdata()[i]);
  } else if (how == t_resultant_det::divisionfree) {
    r = det_divisionfree(cctx, cells, N);
    for (uint64_t i = 0; i < cells.getsize(); ++i) annulcoef(&cells.getdata()[i]);
  } else {
    // the cells move into the 1-based matrix, which the elimination overwrites
    // and whose destructor frees them
    t_coefmatrix E(N);
    for (int i = 0; i < N; ++i)
      for (int j = 0; j < N; ++j) move(E[i + 1][j + 1], cells((uint64_t)i, (uint64_t)j));
    r = matrix_detgaussbareiss(cctx, E.rows(), N);
  }
  return r;
}

}  // namespace

coef resultant_coef_hybridbezout_route(t_cctx* cctx, coef const* a, int lowa, int higha, coef const* b, int lowb,
                                       int highb, t_resultant_det how) {
  if (higha + highb == 0) return one();
  if (higha < highb) {
    coef r = resultant_coef_hybridbezout_route(cctx, b, lowb, highb, a, lowa, higha, how);
    if ((higha * highb) % 2) r = zlk_mulcoef(cctx, r, 0, *cctx->getneg1(), 1, t_mulhow{true, false, 0});
    return r;
  }
  if (how == t_resultant_det::automatic)
    how = higha <= k_resultant_minors_maxorder ? t_resultant_det::minors
          : exactdivision(cctx)                ? t_resultant_det::bareiss
                                               : t_resultant_det::divisionfree;
  if (how != t_resultant_det::bareiss || !coef_cctx_getTronc(cctx))
    return hybridbezout(cctx, a, lowa, higha, b, lowb, highb, how);
  // The divisions of the elimination are exact on whole polynomials only:
  // the matrix and its determinant are made without the caller's truncation,
  // which the product by one applies to the value at the end.
  t_cctx whole;
  whole.pushandcopyLocalCctx(cctx);
  whole.setTronc(nullptr);
  coef r = hybridbezout(&whole, a, lowa, higha, b, lowb, highb, how);
  whole.popLocalCctx();
  return zlk_mulcoef(cctx, r, 0, *cctx->get1(), 1);
}

coef resultant_coef_multivariate_hybridbezout_samevar(t_cctx* cctx, coef const* a, int lowa, int higha, coef const* b,
                                                      int lowb, int highb) {
  return resultant_coef_hybridbezout_route(cctx, a, lowa, higha, b, lowb, highb, t_resultant_det::automatic);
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
  if (highb == 0) return powerof(cctx, *b, higha);
  if (higha == 0) return powerof(cctx, *a, highb);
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
