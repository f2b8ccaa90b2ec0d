// Determinants of square arrays: LAPACK's LU in the double mode, LU on
// coefficients in the other modes, and for series entries fraction-free
// elimination (with its sparse, lower-band and tridiagonal forms) or the
// method asked for; and the rank through a characteristic polynomial.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>
#include "coef/coefarithm.h"
#include "coef/coefcree.h"
#include "coef/coefkind.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "coef/division.h"
#include "numbers/mp/mp.h"
#include "numbers/complex/complex.h"
#include "numeric/matrices/lapack_ref.h"
#include "numeric/matrices/matrix.h"
#include "numeric/arrays/tableau.h"
#include "numeric/arrays/tableau_literal.h"
#include "parallel/zlk_parallel.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"
#include "series/values/values.h"

coef matrix_det(t_cctx* cctx, t_tableau* m, int temp, const char* method) {
  if (!cctx) cctx = t_cctx::getLocalCctx();
  // a stepped dimension is no matrix: said, before anything is computed
  bool lapack = false;
  if (!m->musthavestep1()) {
    zlk_runerror(259);
  } else if (t_cctx::modenumof(cctx) == NUMDBL) {
    // doubles read as they are, in one pass, straight to LAPACK
    t_machmatrix A;
    if (matrix_machine_read(cctx, m, A, false)) {
      coef det = coef_zero();
      if (A.rows != A.cols) {
        zlk_runerror(280);
      } else if (A.own()) {
        void* buf = A.data;
        A.data = nullptr;
        det = matrix_det_block(buf, A.rows, A.cplx ? IDF_VECZDBL : IDF_VECDBL);
      }
      if (temp) m->Vdelete();
      return det;
    }
    short kind = 3;
    int32_t rows = 0, cols = 0;
    if (!zlk_errorflag()) lapack = !(tableau_check(m, kind, rows, cols, true) && kind == IDF_SERIE);
  }
  if (zlk_errorflag()) {
    if (temp) m->Vdelete();
    return coef_zero();
  }
  return lapack ? matrix_det_lapack(cctx, m, temp) : matrix_det_recipes(cctx, m, temp, method);
}

coef matrix_det_block(void* buf, int n, short kind) {
  coef det = coef_zero();
  if (kind != IDF_VECDBL && kind != IDF_VECZDBL) {
    zlk_runerror(281);
  } else if (const t_lapacklib* lapack = zlk_lapacklib()) {
    int* ipiv = static_cast<int*>(zlk_calloc((size_t)n + 1, sizeof(int)));
    int info = 0;
    if (kind == IDF_VECDBL)
      lapack->dgetrf(&n, &n, static_cast<double*>(buf), &n, ipiv, &info);
    else
      lapack->zgetrf(&n, &n, static_cast<complexe*>(buf), &n, ipiv, &info);
    if (info < 0) zlk_iceerror(1050, "matrix_det_lapack", info);
    if (info == 0) {
      bool odd = false;
      for (int i = 0; i < n; ++i)
        if (ipiv[i] != i + 1) odd = !odd;
      if (kind == IDF_VECDBL) {
        const double* A = static_cast<double*>(buf);
        double p = 1;
        for (int i = 0; i < n; ++i) p *= A[(int64_t)(n + 1) * i];
        det = doublcoef(odd ? -p : p);
      } else {
        const complexe* A = static_cast<complexe*>(buf);
        complexe p{1, 0};
        for (int i = 0; i < n; ++i) {
          const complexe& u = A[(int64_t)(n + 1) * i];
          p = complexe{p.re * u.re - p.im * u.im, p.re * u.im + p.im * u.re};
        }
        det = complcoef(odd ? complexe{-p.re, -p.im} : p);
      }
    }
    std::free(ipiv);
  }
  std::free(buf);
  return det;
}

coef matrix_det_lapack(t_cctx* cctx, t_tableau* m, int temp) {
  coef det = coef_zero();
  int n = 0;
  short kind = 0;
  if (void* buf = dim2squarelapack(cctx, m, n, kind, 280)) det = matrix_det_block(buf, n, kind);
  if (temp) m->Vdelete();
  return det;
}

namespace {

coef detminor_unbuilt(t_cctx*, coef**, int) {
  zlk_runerror(473, "matrix_detminor");
  return coef_zero();
}
bool detinterpol_declines(t_cctx*, const t_tableau*, int, coef* det) {
  *det = coef_zero();
  return false;
}
bool integer_declines(t_cctx*, const __mpz_struct* const*, int, coef* det) {
  *det = coef_zero();
  return false;
}
t_matrix_detrecipes s_detrecipes = {detminor_unbuilt, detinterpol_declines, detinterpol_declines, integer_declines};

}  // namespace

t_matrix_detrecipes& matrix_detrecipes() { return s_detrecipes; }

namespace {

// The entries of a 1-based matrix whose entries are all GMP integers or zero,
// row after row (null for a zero): the integer recipe's matrices; false for
// any other.
bool integer_entries(coef** a, int n, std::vector<const __mpz_struct*>& entries) {
  entries.assign((size_t)n * (size_t)n, nullptr);
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) {
      const coef& c = a[i][j];
      if (zlk_iszero(c)) continue;
      if (coef_col(c) != BH_INTMP) return false;
      entries[(size_t)(i - 1) * n + (j - 1)] = intmpof(c);
    }
  return true;
}

bool is(const char* method, const char* word) { return method && std::strcmp(method, word) == 0; }

// The integers of an array of integer constants, read where they live: the
// elements' own numbers, row after row (null for a zero), for a recipe that
// only reads them. False when an element is of another kind or the mode would
// convert it (then each element is copied in the mode as usual).
bool integer_elements(t_cctx* cctx, const t_tableau* m, int n, std::vector<const __mpz_struct*>& entries) {
  if (cctx->getModenum() != NUMRATMP) return false;
  entries.assign((size_t)n * (size_t)n, nullptr);
  int64_t e = 0;
  for (const list_elt_tab* p = m->getelts(); p; p = p->next, ++e) {
    const t_idcommon* o = p->data;
    if (e >= (int64_t)n * n || !o || o->getFlag() != IDF_CONSTANTE) return false;
    const coef& c = static_cast<const t_idcoef*>(o)->getcoef();
    if (zlk_iszero(c)) continue;
    if (coef_col(c) != BH_INTMP) return false;
    entries[(size_t)e] = intmpof(c);
  }
  return e == (int64_t)n * n;
}

// The series methods, on a private context without truncation.
coef det_series(t_cctx* cctx, t_tableau* m, t_coefmatrix& A, const char* method) {
  const int n = A.order();
  const int32_t callermode = cctx->getMode();
  const bool other = callermode != ZLK_MODE_POLY && callermode != ZLK_MODE_POLP;
  t_cctx priv;
  priv.pushandcopyLocalCctx(cctx);
  priv.setTronc(nullptr);
  auto dense = [&] {
    if (other) priv.setMode((int32_t)ZLK_MODE_POLP);
  };
  coef det = coef_zero();
  bool done = false;
  try {
    if (is(method, "interpol_modular")) {
      dense();
      done = s_detrecipes.interpol_modular(&priv, m, n, &det) || s_detrecipes.interpol(&priv, m, n, &det);
    } else if (is(method, "interpol")) {
      done = s_detrecipes.interpol(&priv, m, n, &det);
    } else if (is(method, "minor")) {
      det = s_detrecipes.minor(&priv, A.rows(), n);
      done = true;
    } else if (is(method, "sparsebareiss")) {
      dense();
      det = matrix_detsparsebareiss_static(&priv, A.rows(), n);
      done = true;
    } else if (is(method, "bareiss")) {
      dense();
      det = matrix_detgaussbareiss(&priv, A.rows(), n);
      done = true;
    }
    if (!done) {
      int band = 0;
      if (matrix_istridiagonal(A.rows(), n)) {
        det = matrix_dettridiagonal(&priv, A.rows(), n);
      } else if (matrix_islowerband(A.rows(), n, band)) {
        dense();
        det = matrix_detsparsebareiss_lowerband(&priv, A.rows(), n, band);
      } else {
        dense();
        det = matrix_detgaussbareiss(&priv, A.rows(), n);
      }
    }
  } catch (...) {
    annulcoef(&det);  // memory refused (error 436): the determinant begun goes
    throw;
  }
  priv.popLocalCctx();
  int keep = 0;
  try {
    mode_convert(cctx, &det, 0, 0, &keep);
  } catch (...) {
    annulcoef(&det);
    throw;
  }
  return det;
}

}  // namespace

coef matrix_det_recipes(t_cctx* cctx, t_tableau* m, int temp, const char* method) {
  coef det = coef_zero();
  // a square array of integer constants goes to the integer recipe in one walk
  // over its elements, before any other: such an array passes every check
  std::vector<const __mpz_struct*> entries;
  const int32_t order = m->getdim1();
  if (order == (m->getnbdim() >= 2 ? m->getdim2() : 1) && integer_elements(cctx, m, order, entries) &&
      s_detrecipes.integer(cctx, entries.data(), order, &det)) {
    if (temp) m->Vdelete();
    return det;
  }
  short kind = 3;
  int32_t rows = 0, cols = 0;
  if (!matrix_checkvalues(m, temp, kind, rows, cols)) return det;
  if (rows != cols) {
    zlk_runerror(280);
  } else if (idflag_isrealvec(kind) || idflag_iscplxvec(kind) || kind == IDF_SERIE) {
    const int n = rows;
    t_coefmatrix A(n);
    if (!matrix_fillcoef(cctx, m, A, "det")) {
      // refused: nothing computed
    } else if (kind == IDF_SERIE) {
      det = det_series(cctx, m, A, method);
    } else if (integer_entries(A.rows(), n, entries) && s_detrecipes.integer(cctx, entries.data(), n, &det)) {
      // exact integers: the algebra's exact value, the same as LU's
    } else {
      std::vector<int> indx((size_t)n + 1);
      coef d = coef_zero();
      if (ludcmp(cctx, A.rows(), n, indx.data(), &d)) {
        det = d;
        for (int i = 1; i <= n; ++i) det = zlk_mulcoef(cctx, det, 0, A[i][i], 1);
      }
    }
  } else {
    zlk_runerror(282);
  }
  if (temp) m->Vdelete();
  return det;
}

t_idcommon* t_tableau::Vdet(t_cctx* cctx, int temporary, const char* method) {
  return zlk_idcoef_createid(matrix_det(cctx, this, temporary, method));
}

// ---- fraction-free elimination ----

namespace {

// t / previous exactly; numbers divide as numbers.
void exactdiv(t_cctx* cctx, coef& t, const coef& previous) {
  if (zlk_iszero(t)) return;
  if (coef_idflag(t) == IDF_SERIE)
    coef_rec(t).division_exact[coef_col(previous)](cctx, &t, &previous);
  else
    t = division(cctx, t, 0, previous, 1);
}

// a[j][k] := (a[j][k] a[i][i] - a[j][i] a[i][k]) / previous.
void bareiss_cell(t_cctx* cctx, coef** a, int i, int j, int k, const coef& previous, int par) {
  coef t = coef_zero();
  zlk_fmacoef_par(cctx, &t, a[j][k], 1, a[i][i], 1, par);
  if (!zlk_iszero(a[j][i]) && !zlk_iszero(a[i][k])) {
    coef m = zlk_mulcoef(cctx, *cctx->getneg1(), 1, a[j][i], 1, t_mulhow{true, true, 0});
    zlk_fmacoef_par(cctx, &t, m, 1, a[i][k], 1, par);
    annulcoef(&m);
  }
  exactdiv(cctx, t, previous);
  annulcoef(&a[j][k]);
  move(a[j][k], t);
}

// The cells (j, k), i < j, k <= n, of step i, numbered q = (j - i - 1)(n - i) + (k - i - 1).
class t_loop_detgaussbareiss : public t_parallelloop_range<t_loop_detgaussbareiss, int> {
 public:
  t_loop_detgaussbareiss(t_cctx& parent, coef** a, const coef* previous, int i, int n, bool par)
      : t_parallelloop_range<t_loop_detgaussbareiss, int>(parent), m_a(a), m_prev(previous), m_i(i), m_n(n),
        m_par(par) {}
  void runcctx(int first, int last, t_cctx& cctx) {
    const int w = m_n - m_i;
    for (int q = first; q <= last; ++q) bareiss_cell(&cctx, m_a, m_i, q / w + m_i + 1, q % w + m_i + 1, *m_prev, m_par);
  }

 private:
  coef** m_a;
  const coef* m_prev;
  int m_i, m_n;
  bool m_par;
};

// A zero pivot exchanges row i with the first row below whose column i is not
// zero, in columns i..n; false when there is none.
bool pivot_row(coef** a, int i, int n, int& sign) {
  if (!zlk_iszero(a[i][i])) return true;
  int j = i + 1;
  while (j <= n && zlk_iszero(a[j][i])) ++j;
  if (j > n) return false;
  for (int k = i; k <= n; ++k) std::swap(a[i][k], a[j][k]);
  sign = -sign;
  return true;
}

enum class t_steps { numeric, perCell };

// Steps first..last of the elimination; the previous pivot on entry in prev
// (an owned coefficient or a pointer into a). False when a column has no pivot.
bool eliminate(t_cctx* cctx, coef** a, int n, int first, int last, const coef*& prev, int& sign, t_steps how) {
  for (int i = first; i <= last; ++i) {
    if (!pivot_row(a, i, n, sign)) return false;
    const int w = n - i;
    if (w > 0) {
      const bool par = cctx->couldbeparallel();
      t_loop_detgaussbareiss body(*cctx, a, prev, i, n, par);
      if (how == t_steps::numeric && n <= 4) {
        body.runcctx(0, w * w - 1, *cctx);
      } else if (how == t_steps::numeric) {
        parallel_loop_for_range_Ngrain(*cctx, parallel_grain_share(w * w, 2), 0, w * w - 1, body);
      } else {
        parallel_loop_for1_largegrain(*cctx, 0, w * w - 1, body);
      }
    }
    prev = &a[i][i];
  }
  return true;
}

coef bareiss(t_cctx* cctx, coef** a, int n, t_steps how) {
  coef one = copycoef(*cctx->get1());
  const coef* prev = &one;
  int sign = 1;
  coef det = coef_zero();
  if (eliminate(cctx, a, n, 1, n, prev, sign, how))
    det = zlk_mulcoef(cctx, coef_creenum_init(sign), 0, a[n][n], 1);
  annulcoef(&one);
  return det;
}

// Whether an entry is a series: the polynomial variants then run.
bool hasseries(t_cctx* cctx, coef** a, int n) {
  bool poly = false;
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) {
      int keep = 0;
      mode_convert(cctx, &a[i][j], 0, 0, &keep);
      if (coef_idflag(a[i][j]) == IDF_SERIE) poly = true;
    }
  return poly;
}

}  // namespace

coef matrix_detgaussbareiss_num(t_cctx* cctx, coef** a, int n) { return bareiss(cctx, a, n, t_steps::numeric); }
coef matrix_detgaussbareiss_poly(t_cctx* cctx, coef** a, int n) { return bareiss(cctx, a, n, t_steps::perCell); }

coef matrix_detgaussbareiss(t_cctx* cctx, coef** a, int n) {
  return hasseries(cctx, a, n) ? matrix_detgaussbareiss_poly(cctx, a, n) : matrix_detgaussbareiss_num(cctx, a, n);
}

coef matrix_detsparsebareiss_static(t_cctx* cctx, coef** a, int n) {
  return hasseries(cctx, a, n) ? matrix_detsparsebareiss_poly(cctx, a, n) : matrix_detgaussbareiss_num(cctx, a, n);
}

// Leading rows already upper triangular skip their elimination: the rows below
// take the Bareiss values of the block's last step without divisions.
coef matrix_detsparsebareiss_poly(t_cctx* cctx, coef** a, int n) {
  int q = 0;
  for (int i = 1; i < n; ++i) {
    bool zero = true;
    for (int k = 1; k <= i && zero; ++k) zero = zlk_iszero(a[i + 1][k]);
    if (!zero) break;
    q = i;
  }
  for (int k = 1; k <= q + 1 && k <= n; ++k)
    if (zlk_iszero(a[k][k])) {
      q = k - 2;
      break;
    }
  const int par = cctx->couldbeparallel();
  int start = 1;
  coef blockdet = coef_zero();
  const coef* prev = nullptr;
  coef one = copycoef(*cctx->get1());
  if (q > 0) {
    for (int l = 1; l <= q + 1; ++l)
      for (int r = q + 2; r <= n; ++r) {
        coef m = zlk_mulcoef(cctx, *cctx->getneg1(), 1, a[r][l], 1, t_mulhow{true, true, 0});
        for (int c = l + 1; c <= n; ++c) {
          coef t = zlk_mulcoef(cctx, a[r][c], 0, a[l][l], 1, t_mulhow{true, true, par});
          zlk_fmacoef_par(cctx, &t, m, 1, a[l][c], 1, par);
          a[r][c] = t;
        }
        annulcoef(&m);
        annulcoef(&a[r][l]);
      }
    // the block's determinant is the previous pivot of the next step
    blockdet = copycoef(a[1][1]);
    for (int k = 2; k <= q; ++k) blockdet = zlk_mulcoef(cctx, blockdet, 0, a[k][k], 1);
    a[q + 1][q + 1] = zlk_mulcoef(cctx, a[q + 1][q + 1], 0, blockdet, 1);
    prev = &a[q + 1][q + 1];
    start = q + 2;
  } else {
    prev = &one;
  }
  int sign = 1;
  coef det = coef_zero();
  if (eliminate(cctx, a, n, start, n, prev, sign, t_steps::perCell)) {
    move(det, a[n][n]);
    if (sign < 0) det = zlk_mulcoef(cctx, coef_creenum_init(-1), 0, det, 0, t_mulhow{true, true, 0});
  }
  annulcoef(&blockdet);
  annulcoef(&one);
  return det;
}

coef matrix_detsparsebareiss_lowerband(t_cctx* cctx, coef** a, int n, int band) {
  const int s = band - 1;
  // rows rotated up by s - 1 places: the first n - s + 1 rows then have
  // nothing left of the diagonal
  const int shift = s - 1 > 0 ? s - 1 : 0;
  std::vector<coef*> rows((size_t)n + 1);
  std::vector<int> moved((size_t)n + 1);
  for (int i = 1; i <= n; ++i) {
    const int from = (i - 1 + shift) % n + 1;
    rows[i] = a[from];
    moved[i] = from;
  }
  std::vector<coef> copy((size_t)(n + 1) * (size_t)(n + 1));
  for (int i = 1; i <= n; ++i) std::memcpy(&copy[(size_t)i * (n + 1)], rows[i], sizeof(coef) * (size_t)(n + 1));
  for (int i = 1; i <= n; ++i) std::memcpy(a[i], &copy[(size_t)i * (n + 1)], sizeof(coef) * (size_t)(n + 1));
  int exchanges = 0;
  for (int i = 1; i <= n; ++i)
    for (int j = i + 1; j <= n; ++j)
      if (moved[j] < moved[i]) {
        std::swap(moved[i], moved[j]);
        ++exchanges;
      }
  coef det = matrix_detsparsebareiss_static(cctx, a, n);
  if (exchanges % 2) det = zlk_mulcoef(cctx, coef_creenum_init(-1), 0, det, 0, t_mulhow{true, true, 0});
  return det;
}

// The smallest i such that every cell i - 1 or more below the diagonal is
// zero; only for n > 2, and a[n][1] zero already says yes.
bool matrix_islowerband(coef** a, int n, int& band) {
  band = 0;
  if (n <= 2) return false;
  for (int i = n; i >= 2; --i) {
    bool zero = true;
    for (int j = 1; j <= n - i + 1 && zero; ++j) zero = zlk_iszero(a[i + j - 1][j]);
    if (!zero) break;
    band = i;
  }
  return band != 0;
}

bool matrix_istridiagonal(coef** a, int n) {
  if (n <= 2) return false;
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j)
      if ((j <= i - 2 || j >= i + 2) && !zlk_iszero(a[i][j])) return false;
  return true;
}

// f(i) = a[i][i] f(i-1) - a[i-1][i] a[i][i-1] f(i-2).
coef matrix_dettridiagonal(t_cctx* cctx, coef** a, int n) {
  const int par = cctx->couldbeparallel();
  coef f0 = copycoef(*cctx->get1());
  coef f1 = copycoef(a[1][1]);
  for (int i = 2; i <= n; ++i) {
    coef c = zlk_mulcoef(cctx, *cctx->getneg1(), 1, f0, 0, t_mulhow{true, true, par});
    coef g = zlk_mulcoef(cctx, a[i - 1][i], 1, a[i][i - 1], 1, t_mulhow{true, true, par});
    coef l = zlk_mulcoef(cctx, g, 0, c, 0, t_mulhow{true, false, par});
    coef_rec(a[i][i]).fmaccnotr[coef_col(f1)][coef_col(l)](cctx, &l, a[i][i], 1, f1, 1, par);
    move(f0, f1);
    move(f1, l);
  }
  annulcoef(&f0);
  return f1;
}

// ---- rank ----

int t_tableau::compute_rank(t_cctx* cctx) const {
  if (m_nbdim != 2) {
    zlk_runerror(280);
    return -1;
  }
  const int n = getdim1(), m = getdim2(), N = n > m ? n : m, K = 2 * N;
  if (!cctx) cctx = t_cctx::getLocalCctx();
  t_cctx scope;
  scope.pushandcopyLocalCctx(cctx);
  char name[64];
  std::snprintf(name, sizeof name, "_RankVariable_%p", static_cast<const void*>(this));
  t_variable* t = new t_variable(name);
  // B = t I - [[0, A'], [A'^T, 0]], A' the array padded with zeros to N x N
  t_tableau* B = creeinit_tab2D(0, K - 1, 0, K - 1);
  for (int i = 0; i < n && !zlk_errorflag(); ++i)
    for (int l = 0; l < m; ++l) {
      t_idcommon* v = getelts()[(int64_t)i * m + l].data->Vneg(&scope, 0);
      if (!v) break;
      init_elt_tab_idc(B, v, (int32_t)((int64_t)i * K + N + l));
    }
  int rank = -1;
  if (!zlk_errorflag()) {
    for (int j = 0; j < K; ++j) {
      init_elt_tab_idc(B, t->Vgetandcopyvalue(&scope), (int32_t)((int64_t)j * K + j));
      for (int k = j + 1; k < K; ++k) {
        list_elt_tab* up = B->getelt((int32_t)((int64_t)j * K + k));
        if (up->data->getFlag() == IDF_EMPTY) init_elt_tab_idc(B, new t_constante(nullptr), up);
        init_elt_tab_idc(B, up->data->Vcopy(), (int32_t)((int64_t)k * K + j));
      }
    }
    t_idcommon* D = B->Vdet(&scope, 1, "interpol_modular");
    B = nullptr;
    if (D && !zlk_errorflag()) {
      const int c = D->getFlag() == IDF_SERIE ? static_cast<t_serie*>(D)->puismin(&scope, t) : 0;
      rank = (K - c) / 2;
    }
    if (D) D->Vdelete();
  }
  if (B) B->Vdelete();
  delete t;
  scope.popLocalCctx();
  return rank;
}
