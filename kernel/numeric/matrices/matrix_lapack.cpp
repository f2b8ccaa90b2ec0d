// Arrays of numbers to and from LAPACK's column-major matrices, and the eigen
// problems of general real and complex matrices.
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "language/interp/arbreid.h"
#include "numbers/machine/machine.h"
#include "numbers/modes/modes.h"
#include "numbers/complex/complex.h"
#include "numeric/matrices/lapack_ref.h"
#include "numeric/matrices/matrix.h"
#include "numeric/arrays/tableau.h"
#include "numeric/arrays/tableau_literal.h"
#include "numeric/vectors/vecnum.h"
#include "numeric/vectors/vecnum_vtable.h"
#include "numeric/vectors/vecnumdbl.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"

namespace {

// A kind that satisfies neither this test nor cplxkind makes dim2matrixlapack refuse the matrix.
// The quad and multiprecision kinds pass too, although their values end up in buffers of plain
// doubles.
bool realkind(short k) { return k == IDF_VECDBL || k == IDF_VECQUAD || k == IDF_VECFPMP; }
bool cplxkind(short k) { return k == IDF_VECZDBL || k == IDF_VECZQUAD || k == IDF_VECZFPMP; }

// At least one byte is requested, so an empty matrix does not ask for a block of size zero;
// callers further down read a null buffer as failure. The zeros also matter: a vector shorter than
// its slot leaves the rest of the slot at 0.
void* zeroblock(uint64_t bytes) { return zlk_calloc(bytes ? bytes : 1, 1, "SYSCHECKMALLOCSIZE"); }

// One element's values from position pos on: a constant gives one, a vector
// its length.
template <class T>
bool putelement(t_cctx* cctx, list_elt_tab* e, T* dst, uint64_t room) {
  const t_idcommon* o = e->data;
  const short f = o->getFlag();
  if (f == IDF_CONSTANTE) {
    if (room < 1) return false;
    // This value is read and left alone, whereas the coefficients made in the loop at the end are
    // released with annulcoef.
    const coef c = valeur_id_tab(cctx, e);
    if constexpr (std::is_same_v<T, double>)
      *dst = coef2dbl(c);
    else
      *dst = coef2zdbl(c);
    return true;
  }
  // The cast below is valid for vectors of numbers alone, so any other object stops here as an
  // internal error instead of being reported as bad input.
  if (!zlk_id_isvecnum(o)) zlk_iceerror(1072, "dim2matrixlapack", (int)f);
  const t_vecnum* v = static_cast<const t_vecnum*>(o);
  const uint64_t s = v->getSize();
  // The length is checked before anything is written, so a vector that is too long never runs past
  // the buffer.
  if (s > room) return false;
  // When the vector already holds the buffer's own type, its block is copied whole, with no
  // conversion.
  if (std::is_same_v<T, double> && f == IDF_VECDBL) {
    std::memcpy(static_cast<void*>(dst), static_cast<const t_vecnumdbl*>(v)->getdata(), s * sizeof(T));
    return true;
  }
  if (std::is_same_v<T, complexe> && f == IDF_VECZDBL) {
    std::memcpy(static_cast<void*>(dst), static_cast<const t_vecnumzdbl*>(v)->getdata(), s * sizeof(T));
    return true;
  }
  // the other floating kinds copy themselves out, each element rounded to nearest
  if constexpr (std::is_same_v<T, double>) {
    if (realkind(f)) {
      v->Vcopyto_double(dst, s);
      return true;
    }
  } else if (cplxkind(f)) {
    v->Vcopyto_doubleComplex(dst, s);
    return true;
  }
  // What remains is mixed or non-floating, for instance a real vector inside a complex matrix.
  // Each element becomes a temporary coefficient that has to be released.
  for (uint64_t t = 0; t < s; ++t) {
    coef c = zlk_vecnum_data2coef(v, t);
    if constexpr (std::is_same_v<T, double>)
      dst[t] = coef2dbl(c);
    else
      dst[t] = coef2zdbl(c);
    annulcoef(&c);
  }
  return true;
}

// Element (i, j) of a matrix of numbers at i + rows * j; vector e of a
// one-dimensional array of vectors at cols * e on.
template <class T>
bool fill(t_cctx* cctx, const t_tableau* m, T* buf, int32_t rows, int32_t cols) {
  const uint64_t count = (uint64_t)rows * (uint64_t)cols;
  int64_t e = 0;
  for (list_elt_tab* p = m->getelts(); p; p = p->next, ++e) {
    uint64_t pos;
    // Numbers are listed row by row and stored column by column. With 2 rows and 3 columns, e = 4
    // is row 1, column 1, and lands at 1 + 2 * 1 = 3.
    if (p->data->getFlag() == IDF_CONSTANTE)
      pos = (uint64_t)(e / cols) + (uint64_t)rows * (uint64_t)(e % cols);
    else if (m->getnbdim() == 1)
      pos = (uint64_t)cols * (uint64_t)e;
    else
      return false;  // vectors inside a two-dimensional array
    // pos is compared with count first because the subtraction is unsigned: a pos beyond count
    // would wrap to a huge room and defeat the check in putelement.
    if (pos >= count || !putelement(cctx, p, buf + pos, count - pos)) return false;
  }
  return true;
}

// The eigenvalues as a compact array of complex doubles, whose records are
// complcoef's (real where the imaginary part is zero).
t_tableau* eigenvalue_array(int n, const complexe* w) {
  t_tableau* r = tableau_newcompact(nullptr, 1, cree_dim_tab(1, n, 1, nullptr), true);
  if (!r) return nullptr;
  if (n) std::memcpy(r->compactdata(), static_cast<const void*>(w), (size_t)n * sizeof(complexe));
  // This has to follow the copy, since it works on the records just written.
  tableau_compactcanonical(r);
  return r;
}

// An n x n compact array for the eigenvectors, element (i, j) at i n + j;
// null after run-time error 375 or 436.
t_tableau* eigenvector_array(int n, bool cplx) {
  return tableau_newcompact(nullptr, 2, cree_dim_tab(1, n, 1, cree_dim_tab(1, n, 1, nullptr)), cplx);
}

// LAPACK's info as the eigen problems report it. A refused argument (info
// below 0) comes back through the error handler of lapacklib.cpp, which
// returns: the statement fails, the session goes on.
bool eigen_info(int info, int err, const char*) {
  // A positive info, which geev returns when its QR iteration fails to converge, is reported with
  // the same error as a negative one. The routine name passed by the solvers is not used.
  if (info == 0) return true;
  zlk_runerror(err);
  return false;
}

// LAPACK's balancing refuses a matrix holding a NaN or an infinity through its
// error handler: such a matrix is refused before the call, error 793 naming
// who. values is the number of doubles of the buffer.
bool allfinite(const void* buf, uint64_t values, const char* who) {
  const double* v = static_cast<const double*>(buf);
  for (uint64_t i = 0; i < values; ++i)
    if (!std::isfinite(v[i])) return zlk_runerror(793, who), false;
  return true;
}
// The count of doubles that allfinite scans: a complex number counts as two, so n = 3 gives 9 for
// a real kind and 18 for a complex one.
uint64_t doublesof(int n, short kind) { return (uint64_t)n * (uint64_t)n * (realkind(kind) ? 1 : 2); }

}  // namespace

// Returns 1 with a zero-initialised column-major buffer that the caller releases with std::free.
// On failure it returns 0 after raising an error, with buffer null, kind 0, and rows and cols
// untouched. kind is the kind found in the array, not the buffer's type: a quad matrix yields a
// buffer of doubles.
int dim2matrixlapack(t_cctx* cctx, const t_tableau* m, void** buffer, int* rows, int* cols, short* kind) {
  *buffer = nullptr;
  short k = 3;
  int32_t r = 0, c = 0;
  if (!tableau_check(m, k, r, c, true) || !m->musthavestep1()) {
    zlk_runerror(k == 0 ? 349 : 259);
    *kind = 0;
    return 0;
  }
  const bool real = realkind(k);
  if (!real && !cplxkind(k)) {
    zlk_runerror(282);
    *kind = 0;
    return 0;
  }
  // The product is formed in 64 bits so that it cannot overflow before the test. A square matrix
  // of 46340 rows passes (2147395600 elements); one of 46341 does not.
  const int64_t count = (int64_t)r * (int64_t)c;
  if (r < 0 || c < 0 || count > INT32_MAX) {
    zlk_runerror(359, -1);
    *kind = 0;
    return 0;
  }
  void* buf = zeroblock((uint64_t)count * (real ? sizeof(double) : sizeof(complexe)));
  const bool ok = real ? fill(cctx, m, static_cast<double*>(buf), r, c)
                       : fill(cctx, m, static_cast<complexe*>(buf), r, c);
  if (!ok) {
    std::free(buf);
    zlk_runerror(259);
    *kind = 0;
    return 0;
  }
  *buffer = buf;
  *rows = r;
  *cols = c;
  *kind = k;
  return 1;
}

namespace {
template <class T>
t_tableau* lapack2dim(const T* src, int n, int a, int ndim) {
  // With ndim 2, n is the number of rows and a the number of columns. Otherwise the result is n
  // vectors of length a, each taken from a consecutive run of src.
  if (ndim == 2) {
    t_tableau* r = creeinit_tab2D(1, n, 1, a);
    if (!r) return nullptr;
    // element (i, j) is A(i+1, j+1) of a column-major block of leading dimension n
    int64_t e = 0;
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < a; ++j, ++e) {
        // The result is filled row by row while src is read by columns: for n = a = 2, the second
        // element (i = 0, j = 1) is src[2].
        const T& x = src[(int64_t)i + (int64_t)n * j];
        coef c;
        if constexpr (std::is_same_v<T, double>)
          c = doublcoef(x);
        else
          c = complcoef(x);
        init_elt_tab_coef(r, c, r->getelt((int32_t)e));
      }
    return r;
  }
  t_tableau* r = creeinit_tab(n);
  if (!r) return nullptr;
  for (int i = 0; i < n; ++i) {
    t_vecnum* v;
    if constexpr (std::is_same_v<T, double>) {
      t_vecnumdbl* d = cree_tabnum_reel(nullptr, (uint32_t)a, nullptr);
      // Vector i is column i of the block, already contiguous, so one copy is enough. With a = 3,
      // vector 1 starts at src[3].
      std::memcpy(d->getdata(), src + (int64_t)a * i, (size_t)a * sizeof(T));
      v = d;
    } else {
      t_vecnumzdbl* d = cree_tabnum_compl(nullptr, (uint32_t)a, nullptr);
      std::memcpy(static_cast<void*>(d->getdata()), src + (int64_t)a * i, (size_t)a * sizeof(T));
      v = d;
    }
    init_elt_tab_idc(r, v, i);
  }
  return r;
}
}  // namespace

// The layout of a square block: element [r][c] comes from A(r+1, c+1).
t_tableau* matrixlapackdbl2dim(const double* src, int n, int a, int ndim) { return lapack2dim(src, n, a, ndim); }
t_tableau* matrixlapackzdbl2dim(const complexe* src, int n, int a, int ndim) {
  return lapack2dim(src, n, a, ndim);
}

bool matrix_eigenv_iscomputation_usingdbl(t_cctx* cctx) { return t_cctx::modenumof(cctx) != NUMDBL; }

// ---- the solvers: work arrays of the size LAPACK asks for (its blocked
// reductions), never below its minimum ----

// The size a query (lwork -1) returned in work, at least least.
int worksize(double asked, int least) { return asked > least && asked < 1e9 ? (int)asked : least; }

// geev runs twice: once with lwork -1, which just reports the workspace it would like, then for
// the actual computation. That second call overwrites A, so the caller's buffer is spent
// afterwards.
template <class R, class C>
t_tableau* matrix_reel_eigenvalues(t_cctx*, R* A, int n, int, t_lapack_dgeev geev) {
  const int one = 1, query = -1;
  int info = 0;
  // One allocation serves four arrays: wr and wi receive the real and imaginary parts, while vl
  // and vr are mere placeholders, since "N" tells geev not to reference them. Freeing wr frees all
  // four.
  R* wr = static_cast<R*>(zeroblock(sizeof(R) * (uint64_t)(n * 4 + 1)));
  R *wi = wr + n, *vl = wi + n, *vr = vl + n;
  R asked = 0;
  // The two trailing 1s are the hidden lengths Fortran expects for the two character arguments.
  geev("N", "N", &n, A, &n, wr, wi, vl, &one, vr, &one, &asked, &query, &info, 1, 1);
  // dgeev needs at least 3 n without eigenvectors and 4 n with them. An answer that is not above
  // this minimum, or is 1e9 or more, gives the minimum itself.
  const int lwork = worksize(asked, 3 * n > 1 ? 3 * n : 1);
  R* work = static_cast<R*>(zeroblock(sizeof(R) * (uint64_t)lwork));
  info = 0;
  geev("N", "N", &n, A, &n, wr, wi, vl, &one, vr, &one, work, &lwork, &info, 1, 1);
  std::free(work);
  t_tableau* r = nullptr;
  if (eigen_info(info, 284, "matrix_reel_eigenvalues")) {
    C* w = static_cast<C*>(zeroblock(sizeof(C) * (uint64_t)n));
    for (int i = 0; i < n; ++i) w[i] = C{wr[i], wi[i]};
    r = eigenvalue_array(n, w);
    std::free(w);
  }
  std::free(wr);
  return r;
}

// The counterpart with right eigenvectors. The two outputs are written only after geev has
// succeeded and the vectors' array exists; values may be null when the caller does not want the
// eigenvalues.
template <class R, class C>
bool matrix_reel_eigenvector(t_cctx*, R* A, int n, int, t_lapack_dgeev geev, t_tableau** vectors,
                             t_tableau** values) {
  const int one = 1, query = -1;
  int info = 0;
  const uint64_t nn = (uint64_t)n * (uint64_t)n;
  // The block holds wr, wi and an unused vl of n entries each, then vr with n * n entries, one
  // eigenvector per column.
  R* wr = static_cast<R*>(zeroblock(sizeof(R) * (3 * (uint64_t)n + nn)));
  R *wi = wr + n, *vl = wi + n, *vr = vl + n;
  R asked = 0;
  geev("N", "V", &n, A, &n, wr, wi, vl, &one, vr, &n, &asked, &query, &info, 1, 1);
  const int lwork = worksize(asked, 4 * n > 1 ? 4 * n : 1);
  R* work = static_cast<R*>(zeroblock(sizeof(R) * (uint64_t)lwork));
  info = 0;
  geev("N", "V", &n, A, &n, wr, wi, vl, &one, vr, &n, work, &lwork, &info, 1, 1);
  std::free(work);
  bool ok = eigen_info(info, 286, "matrix_reel_eigenvector");
  // complex doubles when a complex-conjugate pair comes
  bool pairs = false;
  // The last wi need not be looked at: LAPACK stores conjugate pairs next to each other, so a
  // nonzero last entry has a nonzero one before it.
  for (int j = 0; j + 1 < n; ++j) pairs = pairs || wi[j] != 0;
  t_tableau* v = ok ? eigenvector_array(n, pairs) : nullptr;
  ok = ok && v;
  if (ok) {
    // x and z are two views of the same block. pairs decided its record type when it was created,
    // so just one of them may be used for a given matrix.
    double* x = static_cast<double*>(v->compactdata());
    C* z = static_cast<C*>(v->compactdata());
    for (int j = 0; j < n; ++j) {
      const R* col = vr + (int64_t)n * j;
      // A real eigenvalue has its vector in a single column. The second test keeps the pair code
      // below from reading a column past the end of vr.
      if (wi[j] == 0 || j + 1 == n) {
        for (int64_t k = 0; k < n; ++k) {
          if (pairs)
            z[k * n + j] = C{col[k], 0.0};
          else
            x[k * n + j] = col[k];
        }
        continue;
      }
      // a complex-conjugate pair: VR(:,j) + i VR(:,j+1) and its conjugate
      const R* im = col + n;
      // LAPACK puts the eigenvalue with positive imaginary part first, so column j takes the plus
      // sign. For n = 2 with VR columns (1, 0) and (0, 1), the results are the columns (1, i) and
      // (1, -i).
      for (int64_t k = 0; k < n; ++k) {
        z[k * n + j] = C{col[k], im[k]};
        z[k * n + j + 1] = C{col[k], -im[k]};
      }
      // Together with the loop's own increment, this steps over the second column of the pair,
      // which has just been written.
      ++j;
    }
    tableau_compactcanonical(v);
    *vectors = v;
    if (values) {
      C* w = static_cast<C*>(zeroblock(sizeof(C) * (uint64_t)n));
      // Eigenvalue i belongs to column i of the vectors, because both keep geev's order.
      for (int i = 0; i < n; ++i) w[i] = C{wr[i], wi[i]};
      *values = eigenvalue_array(n, w);
      std::free(w);
    }
  }
  std::free(wr);
  return ok;
}

// In the complex case w receives whole eigenvalues, so there are no pairs to reassemble. Z is the
// type LAPACK works on, and R that of its real workspace.
template <class R, class C, class Z>
t_tableau* matrix_cplx_eigenvalues(t_cctx*, Z* A, int n, int, t_lapack_zgeev geev) {
  const int one = 1, query = -1;
  int info = 0;
  Z* w = static_cast<Z*>(zeroblock(sizeof(Z) * (uint64_t)(3 * n + 1)));
  Z *vl = w + n, *vr = vl + n;
  // zgeev requires 2 n reals here besides its complex workspace.
  R* rwork = static_cast<R*>(zeroblock(sizeof(R) * (2 * (uint64_t)n + 1)));
  Z asked{0, 0};
  geev("N", "N", &n, A, &n, w, vl, &one, vr, &one, &asked, &query, rwork, &info, 1, 1);
  // The query's answer comes back in the real part of a complex number. The floor of 3 n is above
  // zgeev's own minimum of 2 n.
  const int lwork = worksize(asked.re, 3 * n > 1 ? 3 * n : 1);
  Z* work = static_cast<Z*>(zeroblock(sizeof(Z) * (uint64_t)lwork));
  info = 0;
  geev("N", "N", &n, A, &n, w, vl, &one, vr, &one, work, &lwork, rwork, &info, 1, 1);
  std::free(work);
  t_tableau* r = eigen_info(info, 284, "matrix_cplx_eigenvalues") ? eigenvalue_array(n, w) : nullptr;
  std::free(rwork);
  std::free(w);
  return r;
}

template <class R, class C, class Z>
bool matrix_cplx_eigenvector(t_cctx*, Z* A, int n, int, t_lapack_zgeev geev, t_tableau** vectors,
                             t_tableau** values) {
  const int one = 1, query = -1;
  int info = 0;
  const uint64_t nn = (uint64_t)n * (uint64_t)n;
  Z* w = static_cast<Z*>(zeroblock(sizeof(Z) * (2 * (uint64_t)n + nn)));
  Z *vl = w + n, *vr = vl + n;
  R* rwork = static_cast<R*>(zeroblock(sizeof(R) * (2 * (uint64_t)n + 1)));
  Z asked{0, 0};
  geev("N", "V", &n, A, &n, w, vl, &one, vr, &n, &asked, &query, rwork, &info, 1, 1);
  const int lwork = worksize(asked.re, 2 * n > 1 ? 2 * n : 1);
  Z* work = static_cast<Z*>(zeroblock(sizeof(Z) * (uint64_t)lwork));
  info = 0;
  geev("N", "V", &n, A, &n, w, vl, &one, vr, &n, work, &lwork, rwork, &info, 1, 1);
  std::free(work);
  bool ok = eigen_info(info, 286, "matrix_cplx_eigenvector");
  t_tableau* v = ok ? eigenvector_array(n, true) : nullptr;
  ok = ok && v;
  if (ok) {
    C* z = static_cast<C*>(v->compactdata());
    // VR is column-major and the result row-major, so the copy transposes: for n = 2, vr[2], the
    // first entry of the second eigenvector, goes to z[1].
    for (int64_t j = 0; j < n; ++j)
      for (int64_t k = 0; k < n; ++k) z[j * n + k] = vr[n * k + j];
    tableau_compactcanonical(v);
    *vectors = v;
    // The eigenvalues are copied into their own array, which is why w can be freed below.
    if (values) *values = eigenvalue_array(n, w);
  }
  std::free(rwork);
  std::free(w);
  return ok;
}

// The solver bodies are templates of this source; these instantiations emit their double versions
// so that other sources can link to them.
template t_tableau* matrix_reel_eigenvalues<double, complexe>(t_cctx*, double*, int, int, t_lapack_dgeev);
template bool matrix_reel_eigenvector<double, complexe>(t_cctx*, double*, int, int, t_lapack_dgeev, t_tableau**,
                                                        t_tableau**);
template t_tableau* matrix_cplx_eigenvalues<double, complexe, complexe>(t_cctx*, complexe*, int, int,
                                                                       t_lapack_zgeev);
template bool matrix_cplx_eigenvector<double, complexe, complexe>(t_cctx*, complexe*, int, int, t_lapack_zgeev,
                                                                  t_tableau**, t_tableau**);

// nonsquare is the number of the error to raise when rows and columns differ. n is set on success
// alone, and the returned buffer is the caller's to free.
void* dim2squarelapack(t_cctx* cctx, const t_tableau* m, int& n, short& kind, int nonsquare) {
  void* buf = nullptr;
  int rows = 0, cols = 0;
  if (!dim2matrixlapack(cctx, m, &buf, &rows, &cols, &kind)) return nullptr;
  if (rows != cols) {
    std::free(buf);
    zlk_runerror(nonsquare);
    return nullptr;
  }
  n = rows;
  return buf;
}

// Tries the direct read of doubles first and falls back on the element-by-element conversion.
// rowmajor tells the caller which storage order came back; the fallback is column-major, so there
// it stays false.
void* matrix_squareblock(t_cctx* cctx, const t_tableau* m, int& n, short& kind, int nonsquare, bool& rowmajor) {
  rowmajor = false;
  t_machmatrix A;
  if (matrix_machine_read(cctx, m, A, false)) {
    if (A.rows != A.cols) {
      zlk_runerror(nonsquare);
      return nullptr;
    }
    // A compact array lends its own block. LAPACK will overwrite what it is given, so a private
    // copy is needed or the user's matrix would be destroyed.
    if (!A.own()) return nullptr;
    n = A.rows;
    kind = A.cplx ? IDF_VECZDBL : IDF_VECDBL;
    rowmajor = A.rowmajor;
    void* buf = A.data;
    // The buffer now belongs to the caller, and A must not keep a pointer to it.
    A.data = nullptr;
    return buf;
  }
  // The read can fail because an error was raised, such as a refused allocation, or because the
  // elements are not doubles. Only the second case is worth another attempt; the first would
  // report twice.
  if (zlk_errorflag()) return nullptr;
  return dim2squarelapack(cctx, m, n, kind, nonsquare);
}

namespace {
// Square blocks column by column, as the eigen problems need them: a block
// read row by row is transposed in place, by tiles.
template <class T>
void transpose(T* a, int n) {
  // Tiles start at the diagonal (j0 = i0), and within a diagonal tile j starts at i + 1, so each
  // off-diagonal pair is swapped exactly once; a second swap would undo the first. For n = 40 the
  // tiles are (0, 0), (0, 32) and (32, 32).
  constexpr int TILE = 32;
  for (int i0 = 0; i0 < n; i0 += TILE)
    for (int j0 = i0; j0 < n; j0 += TILE)
      for (int i = i0; i < i0 + TILE && i < n; ++i)
        for (int j = (j0 == i0 ? i + 1 : j0); j < j0 + TILE && j < n; ++j)
          std::swap(a[(int64_t)i * n + j], a[(int64_t)j * n + i]);
}
// Transposing leaves the eigenvalues unchanged but not the eigenvectors: without this step a
// row-major block would yield those of the transposed matrix.
void* columnblock(t_cctx* cctx, const t_tableau* m, int& n, short& kind) {
  bool rowmajor = false;
  void* buf = matrix_squareblock(cctx, m, n, kind, 283, rowmajor);
  if (buf && rowmajor) {
    // Testing for IDF_VECDBL alone is enough: rowmajor is true just for blocks from the direct
    // read, whose kind is either IDF_VECDBL or IDF_VECZDBL.
    if (kind == IDF_VECDBL)
      transpose(static_cast<double*>(buf), n);
    else
      transpose(static_cast<complexe*>(buf), n);
  }
  return buf;
}
}  // namespace

t_tableau* matrix_eigenvalues(t_cctx* cctx, const t_tableau* m) {
  const t_lapacklib* lapack = zlk_lapacklib();
  if (!lapack) return nullptr;
  int n = 0;
  short kind = 0;
  void* buf = columnblock(cctx, m, n, kind);
  if (!buf) return nullptr;
  if (!allfinite(buf, doublesof(n, kind), "eigenvalues")) return std::free(buf), nullptr;
  // realkind, rather than a comparison with IDF_VECDBL, because the fallback read may report a
  // quad or multiprecision kind for a buffer that holds doubles.
  t_tableau* r = realkind(kind)
                     ? matrix_reel_eigenvalues<double, complexe>(cctx, static_cast<double*>(buf), n, n, lapack->dgeev)
                     : matrix_cplx_eigenvalues<double, complexe, complexe>(cctx, static_cast<complexe*>(buf), n,
                                                                           n, lapack->zgeev);
  std::free(buf);
  return r;
}

// Both outputs are cleared before anything can fail, so on an early return the caller finds null,
// not a stale pointer. The buffer is freed here on each path, whatever the solver returned.
bool matrix_eigenvector(t_cctx* cctx, const t_tableau* m, t_tableau** vectors, t_tableau** values) {
  *vectors = nullptr;
  if (values) *values = nullptr;
  const t_lapacklib* lapack = zlk_lapacklib();
  if (!lapack) return false;
  int n = 0;
  short kind = 0;
  void* buf = columnblock(cctx, m, n, kind);
  if (!buf) return false;
  if (!allfinite(buf, doublesof(n, kind), "eigenvectors")) return std::free(buf), false;
  const bool ok =
      realkind(kind)
          ? matrix_reel_eigenvector<double, complexe>(cctx, static_cast<double*>(buf), n, n, lapack->dgeev, vectors, values)
          : matrix_cplx_eigenvector<double, complexe, complexe>(cctx, static_cast<complexe*>(buf), n, n, lapack->zgeev,
                                                                vectors, values);
  std::free(buf);
  return ok;
}

t_idcommon* t_tableau::Veigenvalues(t_cctx* cctx, int temp) {
  t_tableau* r = matrix_eigenvalues(cctx, this);
  // A temporary operand is released whether or not the computation succeeded, and after its last
  // use, as the elements are read from this object.
  if (temp) Vdelete();
  return r;
}

bool t_tableau::Veigenvectors(t_cctx* cctx, t_idcommon** vectors, t_idcommon** values, int temp) {
  *vectors = nullptr;
  if (values) *values = nullptr;
  // The results go through locals of the exact type, because a t_idcommon** cannot be passed where
  // a t_tableau** is expected.
  t_tableau *v = nullptr, *w = nullptr;
  const bool ok = matrix_eigenvector(cctx, this, &v, values ? &w : nullptr);
  if (ok) {
    *vectors = v;
    if (values) *values = w;
  }
  if (temp) Vdelete();
  return ok;
}
