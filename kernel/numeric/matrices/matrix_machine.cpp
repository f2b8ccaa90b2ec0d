// Matrices of doubles and complex doubles as the BLAS takes them, and the
// matrix products computed on them: an array of numbers is read in its own
// storage order (row-major, which the BLAS reads as the transpose), an array
// of vectors column by column, and one dgemm or zgemm makes the product. The
// products where an array of vectors of another kind takes part are computed
// on coefficients, in that kind. No element goes through the identifier
// operations: the elements are read and made in blocks on the scheduler.
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "coef/coef_reptypes.h"
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "language/interp/arbreid.h"
#include "numbers/modes/modes.h"
#include "numeric/matrices/lapack_ref.h"
#include "numeric/matrices/matrix.h"
#include "numeric/arrays/tableau.h"
#include "numeric/vectors/vecnum.h"
#include "numeric/vectors/vecnum_vtable.h"
#include "numeric/vectors/vecnumdbl.h"
#include "parallel/zlk_parallel.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"
#include "series/values/values.h"

namespace {

// Elements per block when elements are read or made on the scheduler.
constexpr uint64_t ELT_GRAIN = 1u << 14;

// What an operand of a product is: a one- or two-dimensional array of values
// (storage order: rows x cols, row-major), or a one-dimensional array of
// vectors of one length (rows, the length; cols, the number of vectors).
struct t_operand {
  const t_tableau* t = nullptr;
  int32_t rows = 0, cols = 0;
  bool vectors = false;
  // the vectors' kind: one type flag, or -1 for vectors of several kinds
  short veckind = 0;
};

// False for an array that is no matrix as an operand of a product (the
// product's own check then refuses it).
bool operand_of(const t_tableau* t, t_operand& op) {
  op.t = t;
  if (t->getnbdim() > 2 || !t->musthavestep1()) return false;
  if (t->iscompact()) {
    op.rows = t->getdim1();
    op.cols = t->getnbdim() == 1 ? 1 : t->getdim2();
    return true;
  }
  const list_elt_tab* e = t->getelts();
  if (t->getnbdim() == 1 && e && e->data && zlk_id_isvecnum(e->data)) {
    const uint32_t len = static_cast<const t_vecnum*>(e->data)->getSize();
    op.veckind = e->data->getFlag();
    for (; e; e = e->next) {
      if (!e->data || !zlk_id_isvecnum(e->data) || static_cast<const t_vecnum*>(e->data)->getSize() != len)
        return false;
      if (e->data->getFlag() != op.veckind) op.veckind = -1;
    }
    if (len > (uint32_t)INT32_MAX) return false;
    op.vectors = true;
    op.rows = (int32_t)len;
    op.cols = t->getdim1();
    return true;
  }
  op.rows = t->getdim1();
  op.cols = t->getnbdim() == 1 ? 1 : t->getdim2();
  return true;
}

bool machinevectors(const t_operand& op) {
  if (op.veckind == IDF_VECDBL || op.veckind == IDF_VECZDBL) return true;
  if (op.veckind != -1) return false;
  for (const list_elt_tab* e = op.t->getelts(); e; e = e->next) {
    const short f = e->data->getFlag();
    if (f != IDF_VECDBL && f != IDF_VECZDBL) return false;
  }
  return true;
}

// ---- reading ----

// Reads the constants of elements [first, last] into a real or a complex
// block, by storage position. verdict bit 1: a complex constant met while
// reading reals; bit 2: an element that is no double, complex double or zero.
struct t_readnumbers : VELTA_info {
  const list_elt_tab* elts;
  double* real;
  complexe* cplx;
  std::atomic<int>* verdict;
  t_readnumbers(const list_elt_tab* e, double* r, complexe* z, std::atomic<int>* v)
      : elts(e), real(r), cplx(z), verdict(v) {}
  void run(uint64_t first, uint64_t last) {
    for (uint64_t i = first; i <= last && first <= last; ++i) {
      const t_idcommon* o = elts[i].data;
      if (!o || o->getFlag() != IDF_CONSTANTE) return (void)verdict->fetch_or(2);
      const coef& c = static_cast<const t_idcoef*>(o)->getcoef();
      if (real) {
        if (c.flag == BH_DBL)
          real[i] = coef2type<double>(c);
        else if (c.flag == BH_ZERO)
          real[i] = 0.0;
        else
          return (void)verdict->fetch_or(c.flag == BH_ZDBL ? 1 : 2);
      } else {
        if (c.flag == BH_ZDBL)
          cplx[i] = coef2type<complexe>(c);
        else if (c.flag == BH_DBL)
          cplx[i] = complexe{coef2type<double>(c), 0.0};
        else if (c.flag == BH_ZERO)
          cplx[i] = complexe{0.0, 0.0};
        else
          return (void)verdict->fetch_or(2);
      }
    }
  }
};

// Copies vectors [first, last] of doubles or complex doubles as the columns of
// a column-major block of leading dimension len.
struct t_readvectors : VELTA_info {
  const list_elt_tab* elts;
  void* block;
  uint64_t len;
  bool cplx;
  t_readvectors(const list_elt_tab* e, void* b, uint64_t l, bool z) : elts(e), block(b), len(l), cplx(z) {}
  void run(uint64_t first, uint64_t last) {
    for (uint64_t i = first; i <= last && first <= last; ++i) {
      const t_vecnum* v = static_cast<const t_vecnum*>(elts[i].data);
      if (!len) continue;
      if (!cplx) {
        std::memcpy(static_cast<double*>(block) + i * len, v->getData(), len * sizeof(double));
      } else if (v->getFlag() == IDF_VECZDBL) {
        std::memcpy(static_cast<void*>(static_cast<complexe*>(block) + i * len), v->getData(), len * sizeof(complexe));
      } else {
        const double* x = static_cast<const double*>(v->getData());
        complexe* z = static_cast<complexe*>(block) + i * len;
        for (uint64_t j = 0; j < len; ++j) z[j] = complexe{x[j], 0.0};
      }
    }
  }
};

bool hascomplexvector(const t_operand& op) {
  for (const list_elt_tab* e = op.t->getelts(); e; e = e->next)
    if (e->data->getFlag() == IDF_VECZDBL) return true;
  return false;
}

uint64_t countof(const t_operand& op) { return (uint64_t)op.rows * (uint64_t)op.cols; }

}  // namespace

bool t_machmatrix::own() {
  if (!borrowed) return true;
  const uint64_t n = (uint64_t)rows * (uint64_t)cols;
  const uint64_t size = cplx ? sizeof(complexe) : sizeof(double);
  if (!zlk_requestok(zlk_requestbytes(n ? n : 1, size))) return false;
  void* copy = zlk_requestmalloc(n ? n : 1, size);
  if (!copy) return false;
  std::memcpy(copy, data, n * size);
  data = copy;
  borrowed = false;
  return true;
}

namespace {
// A compact array's block as the matrix: lent as it is, or converted where
// its records would read otherwise (complex numbers that are all real read
// as doubles) or where complex doubles are asked for.
bool compact_read(const t_tableau* m, const t_operand& op, t_machmatrix& out, bool cplx) {
  const uint64_t n = countof(op);
  const void* block = m->compactdata();
  out.rows = op.rows;
  out.cols = op.cols;
  out.rowmajor = true;
  out.cplx = m->compactcplx();
  if (m->compactcplx() && !cplx) {
    const complexe* z = static_cast<const complexe*>(block);
    bool real = true;
    for (uint64_t i = 0; i < n && real; ++i) real = z[i].im == 0.0;
    if (real) {
      if (!zlk_requestok(zlk_requestbytes(n ? n : 1, sizeof(double)))) return false;
      double* x = static_cast<double*>(zlk_requestmalloc(n ? n : 1, sizeof(double)));
      if (!x) return false;
      for (uint64_t i = 0; i < n; ++i) x[i] = z[i].re;
      out.data = x;
      out.cplx = false;
      return true;
    }
  }
  out.data = const_cast<void*>(block);
  out.borrowed = true;
  if (cplx && !out.cplx) matrix_machine_widen(out);
  return true;
}
}  // namespace

bool matrix_machine_read(t_cctx* cctx, const t_tableau* m, t_machmatrix& out, bool cplx) {
  t_operand op;
  if (!out.borrowed) std::free(out.data);
  out.data = nullptr;
  out.borrowed = false;
  if (!operand_of(m, op) || (op.vectors && !machinevectors(op))) return false;
  if (m->iscompact()) return compact_read(m, op, out, cplx);
  out.rows = op.rows;
  out.cols = op.cols;
  out.rowmajor = !op.vectors;
  const uint64_t n = countof(op);
  if (!op.vectors) {
    // numbers: real first, complex when a complex constant is met
    for (bool z = cplx;; z = true) {
      if (!zlk_requestok(zlk_requestbytes(n ? n : 1, z ? sizeof(complexe) : sizeof(double)))) return false;
      out.data = zlk_requestmalloc(n ? n : 1, z ? sizeof(complexe) : sizeof(double));
      if (!out.data) return false;
      out.cplx = z;
      std::atomic<int> verdict{0};
      t_readnumbers body(m->getelts(), z ? nullptr : static_cast<double*>(out.data),
                         z ? static_cast<complexe*>(out.data) : nullptr, &verdict);
      if (n > 2 * ELT_GRAIN)
        parallel_loop_for_range_Ngrain<t_readnumbers, uint64_t>(*cctx, ELT_GRAIN, 0, n - 1, body);
      else if (n)
        body.run(0, n - 1);
      if (verdict.load() == 0) return true;
      std::free(out.data);
      out.data = nullptr;
      if ((verdict.load() & 2) || z) return false;
    }
  }
  const bool z = cplx || hascomplexvector(op);
  if (!zlk_requestok(zlk_requestbytes(n ? n : 1, z ? sizeof(complexe) : sizeof(double)))) return false;
  out.data = zlk_requestmalloc(n ? n : 1, z ? sizeof(complexe) : sizeof(double));
  if (!out.data) return false;
  out.cplx = z;
  t_readvectors body(m->getelts(), out.data, (uint64_t)op.rows, z);
  const uint64_t nvec = (uint64_t)op.cols;
  const uint64_t grain = op.rows ? ELT_GRAIN / (uint64_t)op.rows + 1 : nvec;
  if (n > 2 * ELT_GRAIN && nvec > 1)
    parallel_loop_for_range_Ngrain<t_readvectors, uint64_t>(*cctx, grain, 0, nvec - 1, body);
  else if (nvec)
    body.run(0, nvec - 1);
  return true;
}

void matrix_machine_widen(t_machmatrix& m) {
  if (m.cplx) return;
  const uint64_t n = (uint64_t)m.rows * (uint64_t)m.cols;
  complexe* z = static_cast<complexe*>(zlk_malloc((n ? n : 1) * sizeof(complexe)));
  const double* x = static_cast<const double*>(m.data);
  for (uint64_t i = 0; i < n; ++i) z[i] = complexe{x[i], 0.0};
  if (!m.borrowed) std::free(m.data);
  m.data = z;
  m.borrowed = false;
  m.cplx = true;
}

// ---- making ----

namespace {

// Makes the constants of elements [first, last] from a block in storage
// order.
struct t_makenumbers : VELTA_info {
  t_tableau* r;
  const void* block;
  bool cplx;
  t_makenumbers(t_tableau* t, const void* b, bool z) : r(t), block(b), cplx(z) {}
  void run(uint64_t first, uint64_t last) {
    for (uint64_t i = first; i <= last && first <= last; ++i) {
      const coef c = cplx ? complcoef(static_cast<const complexe*>(block)[i])
                          : doublcoef(static_cast<const double*>(block)[i]);
      init_elt_tab_idc(r, new t_constante(nullptr, c), (int32_t)i);
    }
  }
};

// Makes vectors [first, last] from the columns of a column-major block.
struct t_makevectors : VELTA_info {
  t_tableau* r;
  const void* block;
  uint32_t len;
  bool cplx;
  t_makevectors(t_tableau* t, const void* b, uint32_t l, bool z) : r(t), block(b), len(l), cplx(z) {}
  void run(uint64_t first, uint64_t last) {
    for (uint64_t i = first; i <= last && first <= last; ++i) {
      t_vecnum* v;
      if (cplx) {
        t_vecnumzdbl* d = cree_tabnum_compl(nullptr, len, nullptr);
        if (len)
          std::memcpy(static_cast<void*>(d->getdata()), static_cast<const complexe*>(block) + i * len,
                      len * sizeof(complexe));
        v = d;
      } else {
        t_vecnumdbl* d = cree_tabnum_reel(nullptr, len, nullptr);
        if (len) std::memcpy(d->getdata(), static_cast<const double*>(block) + i * len, len * sizeof(double));
        v = d;
      }
      init_elt_tab_idc(r, v, (int32_t)i);
    }
  }
};

}  // namespace

bool matrix_machine_makenumbers(t_cctx* cctx, t_tableau* r, const void* block, bool cplx) {
  const uint64_t n = (uint64_t)r->getSize();
  t_makenumbers body(r, block, cplx);
  if (n > 2 * ELT_GRAIN)
    parallel_loop_for_range_Ngrain<t_makenumbers, uint64_t>(*cctx, ELT_GRAIN, 0, n - 1, body);
  else if (n)
    body.run(0, n - 1);
  return true;
}

void matrix_machine_makevectors(t_cctx* cctx, t_tableau* r, const void* block, uint32_t len, bool cplx) {
  const uint64_t nvec = (uint64_t)r->getSize();
  t_makevectors body(r, block, len, cplx);
  const uint64_t grain = len ? ELT_GRAIN / len + 1 : nvec;
  if ((uint64_t)len * nvec > 2 * ELT_GRAIN && nvec > 1)
    parallel_loop_for_range_Ngrain<t_makevectors, uint64_t>(*cctx, grain, 0, nvec - 1, body);
  else if (nvec)
    body.run(0, nvec - 1);
}

// ---- products ----

namespace {

// The ranges of the result's columns: those of b's vectors, or of b's second
// dimension.
list_dim_tab* columnrange(const t_operand& b) {
  const list_dim_tab* d = b.vectors ? b.t->getdims() : b.t->getdims()->next;
  return cree_dim_tab(d->first, d->last, 1, nullptr);
}

// C = A . B through one gemm; C column-major (ldc m) or row-major (the
// column-major transpose, ldc p).
template <class T, class GEMM>
void gemm(GEMM g, const t_machmatrix& A, const t_machmatrix& B, T* C, bool rowmajor) {
  const int m = A.rows, k = A.cols, p = B.cols;
  if (m == 0 || p == 0) return;
  if (k == 0) {
    std::memset(static_cast<void*>(C), 0, (size_t)m * (size_t)p * sizeof(T));
    return;
  }
  T one, zero;
  if constexpr (std::is_same_v<T, double>) {
    one = 1.0;
    zero = 0.0;
  } else {
    one = complexe{1.0, 0.0};
    zero = complexe{0.0, 0.0};
  }
  const T* a = static_cast<const T*>(A.data);
  const T* b = static_cast<const T*>(B.data);
  if (!rowmajor) {
    // C = op(A) op(B): a row-major block read column-major is the transpose
    const int lda = A.rowmajor ? k : m, ldb = B.rowmajor ? p : k;
    g(A.rowmajor ? "T" : "N", B.rowmajor ? "T" : "N", &m, &p, &k, &one, a, &lda, b, &ldb, &zero, C, &m, 1, 1);
  } else {
    // C^T = B^T A^T, C^T column-major being C row-major
    const int ldb = B.rowmajor ? p : k, lda = A.rowmajor ? k : m;
    g(B.rowmajor ? "N" : "T", A.rowmajor ? "N" : "T", &p, &m, &k, &one, b, &ldb, a, &lda, &zero, C, &p, 1, 1);
  }
}

// The product of two machine matrices as the array the operands call for.
t_tableau* blasproduct(t_cctx* cctx, const t_operand& a, const t_operand& b, t_machmatrix& A, t_machmatrix& B) {
  const t_lapacklib* blas = zlk_lapacklib();
  if (!blas) return nullptr;
  if (A.cplx != B.cplx) {
    matrix_machine_widen(A);
    matrix_machine_widen(B);
  }
  const bool z = A.cplx;
  const bool vectors = (a.vectors || b.vectors) && !(b.t->getnbdim() == 1 && !b.vectors);
  const uint64_t n = (uint64_t)A.rows * (uint64_t)B.cols;
  const uint64_t eltsize = z ? sizeof(complexe) : sizeof(double);
  if (!zlk_requestok(zlk_requestbytes(n ? n : 1, eltsize))) return nullptr;
  void* C = zlk_requestmalloc(n ? n : 1, eltsize);
  if (!C) return nullptr;
  if (z)
    gemm(blas->zgemm, A, B, static_cast<complexe*>(C), !vectors);
  else
    gemm(blas->dgemm, A, B, static_cast<double*>(C), !vectors);
  t_tableau* r = nullptr;
  if (vectors) {
    r = creeinit_tab(IDF_TABLEAU, nullptr, 1, columnrange(b), (uint64_t)A.rows * eltsize);
    if (r) matrix_machine_makevectors(cctx, r, C, (uint32_t)A.rows, z);
  } else {
    // rows: a's first dimension, or the positions of a's vectors
    list_dim_tab* dims = b.t->getnbdim() == 2 ? columnrange(b) : nullptr;
    dims = a.vectors ? cree_dim_tab(1, A.rows, 1, dims)
                     : cree_dim_tab(a.t->getdims()->first, a.t->getdims()->last, 1, dims);
    // numbers: the product's block is the result's
    r = tableau_newcompact(nullptr, b.t->getnbdim() == 2 ? 2 : 1, dims, z, C);
    if (r) tableau_compactcanonical(r);
    return r;
  }
  std::free(C);
  return r;
}

// One entry of an operand as a coefficient in its own kind: a vector's
// element, or the value of an element of numbers in the numeric mode.
coef entry(t_cctx* cctx, const t_operand& op, int32_t i, int32_t j) {
  if (op.vectors) return zlk_vecnum_data2coef(static_cast<const t_vecnum*>(op.t->getid(j)), (uint64_t)i);
  list_elt_tab* e = const_cast<t_tableau*>(op.t)->getelt((int32_t)((int64_t)i * op.cols + j));
  return valeur_id_tabcopy(cctx, e);
}

// The product where an array of vectors of another kind than the machine's
// takes part: every sum of products on coefficients, in increasing inner
// index, into vectors of the vectors' kind (b's when b holds vectors). Arrays
// of vectors of several such kinds are refused.
t_tableau* coefproduct(t_cctx* cctx, const t_operand& a, const t_operand& b) {
  const short kind = b.vectors ? b.veckind : a.veckind;
  if (kind < 0 || (a.vectors && b.vectors && a.veckind != b.veckind)) {
    zlk_runerror(303);
    return nullptr;
  }
  const int32_t m = a.rows, k = a.cols, p = b.cols;
  // the operands' entries once, column by column
  std::vector<coef> A((size_t)m * (size_t)k), B((size_t)k * (size_t)p);
  for (int32_t j = 0; j < k; ++j)
    for (int32_t i = 0; i < m; ++i) A[(size_t)j * m + i] = entry(cctx, a, i, j);
  for (int32_t j = 0; j < p; ++j)
    for (int32_t i = 0; i < k; ++i) B[(size_t)j * k + i] = entry(cctx, b, i, j);
  t_tableau* r = nullptr;
  const bool vectors = !(b.t->getnbdim() == 1 && !b.vectors);
  if (vectors) {
    r = creeinit_tab(IDF_TABLEAU, nullptr, 1, columnrange(b));
  } else {
    r = creeinit_tab(IDF_TABLEAU, nullptr, 1, cree_dim_tab(1, m, 1, nullptr));
  }
  if (r) {
    for (int32_t c = 0; c < p && !zlk_errorflag(); ++c) {
      t_vecnum* v = vectors ? g_zlk_vecnum_vtable[kind].new_vecnum(nullptr, (uint64_t)m) : nullptr;
      for (int32_t i = 0; i < m; ++i) {
        coef s = coef_zero();
        for (int32_t l = 0; l < k; ++l) {
          coef t = zlk_mulcoef(cctx, A[(size_t)l * m + i], 1, B[(size_t)c * k + l], 1);
          s = zlk_addcoef(cctx, s, 0, t, 0);
        }
        if (v) {
          zlk_vecnum_coef2data(v, (uint64_t)i, s);
          annulcoef(&s);
        } else {
          init_elt_tab_coef(r, s, r->getelt(i));
        }
      }
      if (v) init_elt_tab_idc(r, v, c);
    }
    if (zlk_errorflag()) {
      r->Vdelete();
      r = nullptr;
    }
  }
  for (coef& c : A) annulcoef(&c);
  for (coef& c : B) annulcoef(&c);
  return r;
}

}  // namespace

t_tableau* matrix_multiplication_machine(t_cctx* cctx, const t_tableau* a, const t_tableau* b, bool& done) {
  done = false;
  t_operand oa, ob;
  if (!operand_of(a, oa) || !operand_of(b, ob)) return nullptr;
  if (!oa.vectors && !ob.vectors) {
    // numbers alone: the machine's product where the coefficient arithmetic
    // would compute in doubles and clean nothing
    if (t_cctx::modenumof(cctx) != NUMDBL || cctx->getCleanflag() || oa.cols != ob.rows) return nullptr;
    // m . m reads its elements once
    t_machmatrix A, B;
    if (!matrix_machine_read(cctx, a, A, false) || (a != b && !matrix_machine_read(cctx, b, B, false))) {
      if (zlk_errorflag()) done = true;
      return nullptr;
    }
    done = true;
    return blasproduct(cctx, oa, ob, A, a == b ? A : B);
  }
  done = true;
  if (oa.cols != ob.rows) {
    zlk_runerror(303);
    return nullptr;
  }
  // vectors of doubles with numbers that are doubles: the machine's product
  const bool machine = (!oa.vectors || machinevectors(oa)) && (!ob.vectors || machinevectors(ob));
  if (machine) {
    t_machmatrix A, B;
    if (matrix_machine_read(cctx, a, A, false) && (a == b || matrix_machine_read(cctx, b, B, false)))
      return blasproduct(cctx, oa, ob, A, a == b ? A : B);
    if (zlk_errorflag()) return nullptr;
    // numbers of another kind beside vectors of doubles: on coefficients
  }
  // elements that are neither numbers nor vectors are refused as before
  for (const t_operand* o : {&oa, &ob})
    if (!o->vectors)
      for (const list_elt_tab* e = o->t->getelts(); e; e = e->next) {
        const short f = e->data ? e->data->getFlag() : 0;
        if (f != IDF_CONSTANTE) {
          zlk_runerror(303);
          return nullptr;
        }
      }
  return coefproduct(cctx, oa, ob);
}
