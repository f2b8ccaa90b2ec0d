// The matrix product of two arrays, the inverse of a square array of numbers
// (LAPACK in the double mode, LU decomposition on coefficients otherwise),
// the trace, and the LU routines the numeric determinant shares.
#include <cstdlib>
#include <type_traits>
#include <utility>
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "coef/bool_struct.h"
#include "coef/division.h"
#include "language/interp/arbreid.h"
#include "numbers/common/common.h"
#include "numbers/machine/machine.h"
#include "numbers/modes/modes.h"
#include "numeric/matrices/lapack_ref.h"
#include "numeric/matrices/matrix.h"
#include "numeric/arrays/tableau.h"
#include "numeric/arrays/tableau_literal.h"
#include "numeric/vectors/vecnum.h"
#include "numeric/vectors/vecnum_vtable.h"
#include "parallel/zlk_parallel.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"
#include "series/values/values.h"

// ---- 1-based coefficient matrices ----

t_coefmatrix::t_coefmatrix(int n) : m_n(n) {
  // Row 0 and column 0 are allocated but hold no value, so that indices run from 1 to n as the LU
  // routines expect. For n = 3 the side is 4 and the block has 16 cells. The product is taken in
  // 64 bits, so a large order does not overflow an int.
  const uint64_t side = (uint64_t)n + 1;
  m_block = static_cast<coef*>(zlk_calloc(side * side, sizeof(coef)));
  try {
    m_rows = static_cast<coef**>(zlk_malloc(side * sizeof(coef*)));
  } catch (...) {
    std::free(m_block);  // memory refused (error 436)
    throw;
  }
  // The row pointers lead into the one block: with n = 3, row 2 starts at cell 8. The destructor
  // therefore frees the block once and no row by itself.
  for (uint64_t i = 0; i < side; ++i) m_rows[i] = m_block + i * side;
}

t_coefmatrix::~t_coefmatrix() {
  // The coefficients may own memory of their own, so they are released before the block that holds
  // them. Cells still zero from the calloc go through the same call.
  for (int i = 1; i <= m_n; ++i)
    for (int j = 1; j <= m_n; ++j) annulcoef(&m_rows[i][j]);
  std::free(m_rows);
  std::free(m_block);
}

// On false the error is already reported and a temporary m already deleted, so the caller must
// return without touching m again. Kind 0 gives error 349, another refused kind 259.
bool matrix_checkvalues(t_tableau* m, int temp, short& kind, int32_t& rows, int32_t& cols) {
  kind = 3;
  if (tableau_check(m, kind, rows, cols, true)) return true;
  if (temp) m->Vdelete();
  zlk_runerror(kind == 0 ? 349 : 259);
  return false;
}

// The second test catches a double held as a coefficient, -0.0 included. A value such as 1e-300 is
// not zero here and can serve as a pivot.
bool matrix_coef_exactzero(const coef& c) { return zlk_iszero(c) || (c.flag == BH_DBL && coef2dbl(c) == 0.0); }

bool matrix_fillcoef(t_cctx* cctx, const t_tableau* m, t_coefmatrix& a, const char* operation) {
  const int n = a.order();
  int64_t e = 0;
  for (list_elt_tab* p = m->getelts(); p; p = p->next, ++e) {
    const t_idcommon* o = p->data;
    const short f = o->getFlag();
    if (f == IDF_SERIE || f == IDF_VARIABLE || f == IDF_CONSTANTE) {
      // Numbers are stored row by row: for n = 3, element 5 goes to row 5 / 3 + 1 = 2 and column 5
      // % 3 + 1 = 3.
      a[(int)(e / n) + 1][e % n + 1] = valeur_id_tabcopy(cctx, p);
    } else if (zlk_id_isvecnum(o)) {
      const t_vecnum* v = static_cast<const t_vecnum*>(o);
      // A vector is one column of the matrix. One shorter than n leaves the rest of its column at
      // the zero set by the constructor, and one longer is cut at n.
      const uint64_t s = v->getSize() < (uint64_t)n ? v->getSize() : (uint64_t)n;
      for (uint64_t j = 0; j < s; ++j) {
        coef& c = a[(int)j + 1][e + 1];
        c = zlk_vecnum_data2coef(v, j);
        modenum_convert(cctx, &c);
      }
    } else {
      // an element of another kind (a residue among series) has no cell here
      zlk_runerror(cctx, 516, operation, o->getkindword());
      // m is left to the caller, who deletes it if it is temporary. The cells filled so far are
      // released with the matrix.
      return false;
    }
  }
  return true;
}

// ---- LU decomposition ----

namespace {
// sum := sum - x * y, x and y kept.
void subprod(t_cctx* cctx, coef& sum, const coef& x, const coef& y) {
  coef p = zlk_mulcoef(cctx, x, 1, y, 1);
  // Flag 0 hands a coefficient over to the call and 1 keeps it: p is used up here and again in the
  // sum, while the shared constant -1 is kept.
  p = zlk_mulcoef(cctx, p, 0, *cctx->getneg1(), 1);
  sum = zlk_addcoef(cctx, sum, 0, p, 0);
}

// Owns the row scales of ludcmp, numbered from 1, so that each early return for a singular matrix
// releases them. Copying is deleted because two holders would free the same array.
struct t_scale {
  coef* v;
  int n;
  explicit t_scale(int n_) : n(n_) {
    v = static_cast<coef*>(zlk_calloc((size_t)n + 1, sizeof(coef), "tcoef_gencalloc"));
  }
  ~t_scale() {
    for (int i = 1; i <= n; ++i) annulcoef(&v[i]);
    std::free(v);
  }
  t_scale(const t_scale&) = delete;
  t_scale& operator=(const t_scale&) = delete;
};

// Clearing d here means a caller has nothing to release after a failure.
int singular(coef* d) {
  annulcoef(d);
  return 0;
}
}  // namespace

// Only an exact zero counts as singular: an interval or a tiny multiprecision
// pivot is used as it is. A failure leaves *d zero.
int ludcmp(t_cctx* cctx, coef** a, int n, int* indx, coef* d) {
  // Crout's method with scaled partial pivoting, in place. At the end a holds U on and above the
  // diagonal and the multipliers of L below it, L's own diagonal of ones being implied. *d is 1 or
  // -1 by the parity of the row exchanges, so *d times the diagonal's product is the determinant.
  // For rows (0, 2) and (3, 4) the rows are exchanged, *d is -1, the diagonal is 3 and 2, and the
  // determinant is -6.
  t_scale vv(n);
  *d = copycoef(*cctx->get1());
  for (int i = 1; i <= n; ++i) {
    coef big = coef_zero();
    for (int j = 1; j <= n; ++j) {
      coef t = coef_abs(cctx, a[i][j], 0);
      if (sup_coef(t, big)) {
        annulcoef(&big);
        big = t;
      } else {
        annulcoef(&t);
      }
    }
    // A row of zeros has no scale, and 1 / big below would divide by zero.
    if (matrix_coef_exactzero(big)) {
      annulcoef(&big);
      return singular(d);
    }
    // The scale is the inverse of the row's largest absolute value. The division uses up big,
    // which is why it is not released here.
    vv.v[i] = division(cctx, copycoef(*cctx->get1()), 0, big, 0);
  }
  int imax = -1;
  for (int j = 1; j <= n; ++j) {
    // Column j above the diagonal becomes U. The rows must go downwards, because row i uses the
    // entries a[k][j] with k < i, already reduced.
    for (int i = 1; i < j; ++i)
      for (int k = 1; k < i; ++k) subprod(cctx, a[i][j], a[i][k], a[k][j]);
    coef big = coef_zero();
    for (int i = j; i <= n; ++i) {
      for (int k = 1; k < j; ++k) subprod(cctx, a[i][j], a[i][k], a[k][j]);
      // Candidates are compared relative to their row's size. With rows (2, 8) and (1, 1), the
      // first weighs 2 / 8 and the second 1, so the second gives the pivot although 1 is less than
      // 2.
      coef dum = zlk_mulcoef(cctx, coef_abs(cctx, a[i][j], 0), 0, vv.v[i], 1);
      // ties go to the last row
      if (sup_egal_coef(dum, big)) {
        annulcoef(&big);
        big = dum;
        imax = i;
      } else {
        annulcoef(&dum);
      }
    }
    annulcoef(&big);
    if (imax < 0) return singular(d);
    if (imax != j) {
      // The whole row moves, with the multipliers already stored to the left of column j, so that
      // L stays matched to its rows.
      for (int k = 1; k <= n; ++k) std::swap(a[imax][k], a[j][k]);
      *d = zlk_mulcoef(cctx, *d, 0, *cctx->getneg1(), 1);
      annulcoef(&vv.v[imax]);
      // The scale follows the row that moved down. Row j is finished as a candidate, so its own
      // entry need not be updated; it is copied because both entries are released at the end.
      vv.v[imax] = copycoef(vv.v[j]);
    }
    // Recorded even without an exchange, since lubksb reads an entry for each row.
    indx[j] = imax;
    // Tested after the exchange and before the division: a column of exact zeros passes the
    // search, as zero ties with zero, and is caught here.
    if (matrix_coef_exactzero(a[j][j])) return singular(d);
    if (j < n) {
      // One division serves the whole column; the last column has nothing below its pivot.
      coef dum = division(cctx, copycoef(*cctx->get1()), 0, a[j][j], 1);
      for (int i = j + 1; i <= n; ++i) a[i][j] = zlk_mulcoef(cctx, a[i][j], 0, dum, 1);
      annulcoef(&dum);
    }
  }
  return 1;
}

// Solves for one right-hand side, replacing b by the solution. The factors and indx are left as
// they were, so one ludcmp serves many calls. With the factors of rows (0, 2) and (3, 4), b = (1,
// 0) is permuted to (0, 1), then gives 1 / 2 for the second unknown and (0 - 4 / 2) / 3 = -2/3 for
// the first.
void lubksb(coef** a, int n, int* indx, coef* b) {
  t_cctx* cctx = t_cctx::getLocalCctx();
  // Index of the first nonzero value met, 0 while there is none. Leading zeros contribute nothing,
  // which saves much work on the unit vectors of an inverse.
  int ii = 0;
  for (int i = 1; i <= n; ++i) {
    const int ip = indx[i];
    coef sum;
    // The exchanges of ludcmp are replayed on b in the same order, one per step, mixed with the
    // forward substitution.
    move(sum, b[ip]);
    move(b[ip], b[i]);
    if (ii) {
      for (int j = ii; j < i; ++j) subprod(cctx, sum, a[i][j], b[j]);
    } else if (!matrix_coef_exactzero(sum)) {
      ii = i;
    }
    annulcoef(&b[i]);
    b[i] = sum;
  }
  // Back substitution must run upwards: row i needs the unknowns after it. The pivot is kept by
  // the division, for the next right-hand side.
  for (int i = n; i >= 1; --i) {
    coef sum;
    move(sum, b[i]);
    for (int j = i + 1; j <= n; ++j) subprod(cctx, sum, a[i][j], b[j]);
    b[i] = division(cctx, sum, 0, a[i][i], 1);
  }
}

// ---- product ----

int s_matrix_check_size_mul(const t_tableau* a, const t_tableau* b) {
  if (a->getnbdim() > 2 || b->getnbdim() > 2 || !a->musthavestep1() || !b->musthavestep1()) return 0;
  // A left operand of one dimension is a column, so the right one must have a single row: 3
  // numbers times a 1 by 4 matrix give 3 by 4. Otherwise the left's columns must equal the right's
  // rows.
  if (a->getnbdim() == 1 ? b->getdim1() != 1 : a->getdim2() != b->getdim1()) return 0;
  for (const t_tableau* t : {a, b})
    for (const list_elt_tab* e = t->getelts(); e; e = e->next) {
      const short f = e->data->getFlag();
      if (f != IDF_SERIE && f != IDF_VARIABLE && f != IDF_CONSTANTE) return 0;
    }
  return 1;
}

namespace {
// One row of the product per call.
class matrix_multiplication_par : public t_parallelloop<matrix_multiplication_par, int> {
 public:
  matrix_multiplication_par(t_cctx& parent, int k, list_elt_tab* a, int p, list_elt_tab* b, t_tableau* r)
      : t_parallelloop<matrix_multiplication_par, int>(parent), m_k(k), m_p(p), m_a(a), m_b(b), m_r(r) {}
  // Row i writes its own p cells and reads the factors, so rows can run in parallel without a
  // lock. For 2 by 3 times 3 by 2, row 1 reads the left from element 3 and writes from cell 2. The
  // right pointer is not reset between values of l, since row l of b is followed directly by row l
  // + 1.
  void runcctx(int i, t_cctx& cctx) {
    list_elt_tab* row = m_r->getelts() + (int64_t)i * m_p;
    list_elt_tab* left = m_a + (int64_t)i * m_k;
    list_elt_tab* right = m_b;
    for (int l = 0; l < m_k; ++l, ++left)
      for (int c = 0; c < m_p; ++c, ++right) {
        t_idcommon* prod = zlk_id_mul(&cctx, left->getData(), 0, right->getData(), 0);
        if (!prod) continue;
        prod = prod->Vcleancoef(&cctx);
        // The running sum is taken out of its cell before the addition, which receives it as a
        // temporary, and the new sum is put back.
        t_idcommon* old = tableau_movedata(row + c, true);
        t_idcommon* sum = zlk_id_add(&cctx, old, 1, prod, 1);
        if (sum) init_elt_tab_idc(m_r, sum->Vcleancoef(&cctx), row + c);
      }
  }

 private:
  int m_k, m_p;
  list_elt_tab* m_a;
  list_elt_tab* m_b;
  t_tableau* m_r;
};
}  // namespace

t_tableau* matrix_multiplication(t_cctx* cctx, t_tableau* a, int atemp, t_tableau* b, int btemp) {
  t_tableau* r = nullptr;
  if (!cctx) cctx = t_cctx::getLocalCctx();
  bool done = false;
  r = matrix_multiplication_machine(cctx, a, b, done);
  if (done) {
    // computed on machine matrices or vectors
  } else if (!s_matrix_check_size_mul(a, b)) {
    zlk_runerror(303);
  } else {
    list_dim_tab* dims = nullptr;
    // The dimension list is built from its tail: the columns of b first, then the rows of a in
    // front. Index bounds are carried over, and a one-dimensional b gives a one-dimensional
    // result.
    if (b->getnbdim() == 2) dims = cree_dim_tab(b->getdims()->next->first, b->getdims()->next->last, 1, nullptr);
    dims = cree_dim_tab(a->getdims()->first, a->getdims()->last, 1, dims);
    r = creeinit_tab(IDF_TABLEAU, nullptr, b->getnbdim(), dims);
    if (r) {
      // Each cell needs a starting constant, because the loop adds to what it finds there.
      for (int32_t e = 0; e < r->getSize(); ++e) init_elt_tab_idc(r, new t_constante(nullptr), e);
      const int k = a->getnbdim() == 1 ? 1 : a->getdim2();
      const int p = b->getnbdim() == 1 ? 1 : b->getdim2();
      const int m = a->getdim1();
      matrix_multiplication_par body(*cctx, k, a->getelts(), p, b->getelts(), r);
      if (m > 0)
        VELTA_loop_for<VELTADispatcherLocal, VELTALargeGrain, int, matrix_multiplication_par>(0, m - 1, body);
      // The rows have no return value, so a failure is read from the error flag once the loop is
      // over, and the partly filled result is dropped.
      if (zlk_errorflag()) {
        r->Vdelete();
        r = nullptr;
      }
    }
  }
  if (atemp) a->Vdelete();
  // When a matrix is multiplied by itself, the test keeps the same object from being deleted
  // twice.
  if (btemp && b != a) b->Vdelete();
  return r;
}

// ---- inverse ----

t_tableau* matrix_inverse(t_cctx* cctx, t_tableau* m, int temp) {
  if (!cctx) cctx = t_cctx::getLocalCctx();
  // a stepped dimension is not a matrix: said, not left for the caller to guess
  if (!m->musthavestep1()) {
    zlk_runerror(259);
    if (temp) m->Vdelete();
    return nullptr;
  }
  if (t_cctx::modenumof(cctx) == NUMDBL) return matrix_inverse_lapack(cctx, m, temp);
  return matrix_inverse_recipes(cctx, m, temp);
}

namespace {
// Inverts the column-major block in place; the LAPACK info. The inversion
// runs after a zero pivot too, and reports it again. The work array is the
// size LAPACK asks for, with which it inverts by blocks.
template <class T, class GETRF, class GETRI>
int lapack_invert(T* A, int n, GETRF getrf, GETRI getri) {
  int* ipiv = static_cast<int*>(zlk_calloc((size_t)n + 1, sizeof(int)));
  int info = 0;
  getrf(&n, &n, A, &n, ipiv, &info);
  // A negative info means LAPACK refused an argument, so there are no factors to invert.
  if (info >= 0) {
    T size{};
    // A work size of -1 asks getri for its preferred size, returned in the first work cell,
    // without inverting.
    int query = -1;
    getri(&n, A, &n, ipiv, &size, &query, &info);
    double want;
    if constexpr (std::is_same_v<T, double>)
      want = size;
    else
      want = size.re;
    // An unusable answer falls back to n, the least getri accepts, or 1 for order 0. For n = 100
    // and an answer of 6400, 6400 cells are used.
    int lwork = info == 0 && want > n && want < 1e9 ? (int)want : (n > 0 ? n : 1);
    T* work = static_cast<T*>(zlk_calloc((size_t)lwork + 1, sizeof(T)));
    info = 0;
    getri(&n, A, &n, ipiv, work, &lwork, &info);
    std::free(work);
  }
  std::free(ipiv);
  return info;
}
}  // namespace

t_tableau* matrix_inverse_lapack(t_cctx* cctx, t_tableau* m, int temp) {
  int n = 0;
  short kind = 0;
  bool rowmajor = false;
  t_tableau* r = nullptr;
  if (void* buf = matrix_squareblock(cctx, m, n, kind, 304, rowmajor)) {
    if (kind != IDF_VECDBL && kind != IDF_VECZDBL) {
      zlk_runerror(306);
    } else if (const t_lapacklib* lapack = zlk_lapacklib()) {
      // a block row by row is the transpose, whose inverse is the inverse's
      // transpose: row by row again
      const int info = kind == IDF_VECDBL
                           ? lapack_invert(static_cast<double*>(buf), n, lapack->dgetrf, lapack->dgetri)
                           : lapack_invert(static_cast<complexe*>(buf), n, lapack->zgetrf, lapack->zgetri);
      if (info < 0) zlk_iceerror(1050, "matrix_inverse_lapack", info);
      if (info > 0) {
        zlk_runerror(305);
      } else if (rowmajor) {
        // numbers: the inverse's block is the result's
        r = tableau_newcompact(nullptr, m->getnbdim(), copy_dim_tab(m->getdims()), kind == IDF_VECZDBL, buf);
        // The result now holds the block; clearing the pointer makes the free below harmless.
        buf = nullptr;
        if (r) tableau_compactcanonical(r);
      } else {
        r = kind == IDF_VECDBL ? matrixlapackdbl2dim(static_cast<double*>(buf), n, n, m->getnbdim())
                               : matrixlapackzdbl2dim(static_cast<complexe*>(buf), n, n, m->getnbdim());
        // Gives the result the index bounds of the input.
        if (r) r->copy_dim(m);
      }
    }
    std::free(buf);
  }
  if (temp) m->Vdelete();
  return r;
}

t_tableau* matrix_inverse_recipes(t_cctx* cctx, t_tableau* m, int temp) {
  short kind = 3;
  int32_t rows = 0, cols = 0;
  if (!matrix_checkvalues(m, temp, kind, rows, cols)) return nullptr;
  t_tableau* r = nullptr;
  if (rows != cols) {
    zlk_runerror(304);
  } else if (idflag_isrealvec(kind) || idflag_iscplxvec(kind)) {
    const int n = rows;
    t_coefmatrix A(n);
    if (!matrix_fillcoef(cctx, m, A, "inverse")) {
      if (temp) m->Vdelete();
      return nullptr;
    }
    int* indx = static_cast<int*>(zlk_calloc((size_t)n + 1, sizeof(int)));
    coef d = coef_zero();
    if (!ludcmp(cctx, A.rows(), n, indx, &d)) {
      zlk_runerror(305);
    } else {
      // The sign of the exchanges matters to a determinant, not to an inverse.
      annulcoef(&d);
      t_coefmatrix B(n);
      for (int i = 1; i <= n; ++i) B[i][i] = copycoef(*cctx->get1());
      // Row i of B starts as unit vector i and ends as column i of the inverse, so B holds the
      // inverse transposed.
      for (int i = 1; i <= n; ++i) lubksb(A.rows(), n, indx, B[i]);
      // A temporary input is reused as the result, which is safe for its values because they were
      // read into A beforehand. The last test then spares it from deletion.
      r = temp ? m : creeinit_tab(IDF_TABLEAU, nullptr, m->getnbdim(), copy_dim_tab(m->getdims()));
      // a list of one number is the matrix of order 1: its number's inverse,
      // a number as the double path gives
      if (r->getnbdim() == 2 || !zlk_id_isvecnum(m->getid(0))) {
        for (int32_t e = 0; e < r->getSize(); ++e) {
          // The indices are swapped to undo the transposition: for n = 2, element 1 is row 1,
          // column 2 of the inverse and is read from B[2][1].
          coef& x = B[e % n + 1][e / n + 1];
          init_elt_tab_coef(r, x, r->getelt(e));
          // The element has taken the coefficient, so the cell is zeroed to keep B's destructor
          // from releasing it too.
          coef_setzero(x);
        }
      } else {
        // vector e is column e of the inverse, of the input's vector kind
        for (int32_t e = 0; e < r->getSize(); ++e) {
          // The kind is read before element e is replaced, because r and m may be the same array.
          const short f = m->getid(e)->getFlag();
          t_vecnum* v = g_zlk_vecnum_vtable[f].new_vecnum(nullptr, (uint64_t)n);
          for (int j = 0; j < n; ++j) {
            coef& x = B[e + 1][j + 1];
            zlk_vecnum_coef2data(v, (uint64_t)j, x);
            annulcoef(&x);
          }
          init_elt_tab_idc(r, v, e);
        }
      }
    }
    std::free(indx);
  } else if (kind == IDF_SERIE) {
    zlk_runerror(306);
  } else {
    zlk_runerror(282);
  }
  if (temp && r != m) m->Vdelete();
  return r;
}

// ---- trace ----

t_idcommon* t_tableau::Vtracematrix(t_cctx* cctx) const {
  const int32_t n = getdim1();
  if (m_nbdim < 2 || getdim2() != n) {
    zlk_runerror(280);
    return nullptr;
  }
  t_idcommon* acc = new t_constante(nullptr);
  // Diagonal elements lie n + 1 apart: 0, 4 and 8 for n = 3. They are passed as kept, the
  // accumulator as a temporary, and a failed addition ends the loop with a null result.
  for (int32_t i = 0; i < n && acc; ++i)
    acc = zlk_id_add(cctx, acc, 1, const_cast<t_idcommon*>(getid((int32_t)((int64_t)i * (n + 1)))), 0);
  return acc;
}
