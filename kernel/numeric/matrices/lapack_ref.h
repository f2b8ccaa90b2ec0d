// LAPACK's and the BLAS's reference entry points as Fortran compiles them:
// every argument by address, one-character job texts with their hidden length
// arguments last. The library (OpenBLAS, which holds both) is loaded on the
// first call that needs it: a session that never multiplies nor inverts a
// double matrix nor asks for eigenvalues does not map it, nor pay its start
// (OpenBLAS starts a thread per core).
#pragma once
#include <cstddef>
#include "coef/coef_numtypes.h"

typedef void (*t_lapack_dgetrf)(const int* m, const int* n, double* a, const int* lda, int* ipiv, int* info);
typedef void (*t_lapack_dgetri)(const int* n, double* a, const int* lda, const int* ipiv, double* work,
                                const int* lwork, int* info);
typedef void (*t_lapack_zgetrf)(const int* m, const int* n, complexe* a, const int* lda, int* ipiv, int* info);
typedef void (*t_lapack_zgetri)(const int* n, complexe* a, const int* lda, const int* ipiv, complexe* work,
                                const int* lwork, int* info);
// Solves A X = B by LU with partial pivoting (A overwritten by its factors, B
// by X); info > 0: U(info, info) is exactly zero.
typedef void (*t_lapack_dgesv)(const int* n, const int* nrhs, double* a, const int* lda, int* ipiv, double* b,
                               const int* ldb, int* info);
typedef void (*t_lapack_zgesv)(const int* n, const int* nrhs, complexe* a, const int* lda, int* ipiv, complexe* b,
                               const int* ldb, int* info);
typedef void (*t_lapack_dgeev)(const char*, const char*, const int*, double*, const int*, double*, double*, double*,
                               const int*, double*, const int*, double*, const int*, int*, size_t, size_t);
typedef void (*t_lapack_zgeev)(const char*, const char*, const int*, complexe*, const int*, complexe*, complexe*,
                               const int*, complexe*, const int*, complexe*, const int*, double*, int*, size_t,
                               size_t);

typedef void (*t_blas_dgemm)(const char*, const char*, const int*, const int*, const int*, const double*,
                             const double*, const int*, const double*, const int*, const double*, double*, const int*,
                             size_t, size_t);
typedef void (*t_blas_zgemm)(const char*, const char*, const int*, const int*, const int*, const complexe*,
                             const complexe*, const int*, const complexe*, const int*, const complexe*, complexe*,
                             const int*, size_t, size_t);
typedef void (*t_blas_setthreads)(int);

struct t_lapacklib {
  t_lapack_dgetrf dgetrf;
  t_lapack_dgetri dgetri;
  t_lapack_zgetrf zgetrf;
  t_lapack_zgetri zgetri;
  t_lapack_dgesv dgesv;
  t_lapack_zgesv zgesv;
  t_lapack_dgeev dgeev;
  t_lapack_zgeev zgeev;
  t_blas_dgemm dgemm;
  t_blas_zgemm zgemm;
  // OpenBLAS's thread count; null for a BLAS without threads of its own
  t_blas_setthreads setthreads;
};

// The entry points: those the process already has (a program linked with
// LAPACK, or one preloaded), else the library the build found, loaded on the
// first call. Null, after run-time error 254, when it cannot be loaded; a later
// call tries again. Each call gives the library's threads the kernel's count
// of processors (the setting "_cpu"), so that one setting rules all the
// kernel's parallel work.
const t_lapacklib* zlk_lapacklib();
// Fills lib with the entry points of the named library, loading it; false,
// after run-time error 254 with the file name and the loader's text, when it
// cannot be loaded or lacks an entry point.
bool zlk_lapacklib_load(const char* file, t_lapacklib& lib);
// Whether the entry points have been found.
bool zlk_lapacklib_loaded();
