// LAPACK's reference entry points as Fortran compiles them: every argument by
// address, one-character job texts with their hidden length arguments last.
// The library is loaded on the first call that needs it: a session that never
// inverts a double matrix nor asks for eigenvalues neither maps LAPACK nor its
// BLAS, whose start (OpenBLAS starts a thread per core) every session would
// otherwise pay.
#pragma once
#include <cstddef>
#include "coef/coef_numtypes.h"

typedef void (*t_lapack_dgetrf)(const int* m, const int* n, double* a, const int* lda, int* ipiv, int* info);
typedef void (*t_lapack_dgetri)(const int* n, double* a, const int* lda, const int* ipiv, double* work,
                                const int* lwork, int* info);
typedef void (*t_lapack_zgetrf)(const int* m, const int* n, complexe* a, const int* lda, int* ipiv, int* info);
typedef void (*t_lapack_zgetri)(const int* n, complexe* a, const int* lda, const int* ipiv, complexe* work,
                                const int* lwork, int* info);
typedef void (*t_lapack_dgeev)(const char*, const char*, const int*, double*, const int*, double*, double*, double*,
                               const int*, double*, const int*, double*, const int*, int*, size_t, size_t);
typedef void (*t_lapack_zgeev)(const char*, const char*, const int*, complexe*, const int*, complexe*, complexe*,
                               const int*, complexe*, const int*, complexe*, const int*, double*, int*, size_t,
                               size_t);

struct t_lapacklib {
  t_lapack_dgetrf dgetrf;
  t_lapack_dgetri dgetri;
  t_lapack_zgetrf zgetrf;
  t_lapack_zgetri zgetri;
  t_lapack_dgeev dgeev;
  t_lapack_zgeev zgeev;
};

// The entry points: those the process already has (a program linked with
// LAPACK, or one preloaded), else the library the build found, loaded on the
// first call. Null, after run-time error 254, when it cannot be loaded; a later
// call tries again.
const t_lapacklib* zlk_lapacklib();
// Fills lib with the entry points of the named library, loading it; false,
// after run-time error 254 with the file name and the loader's text, when it
// cannot be loaded or lacks an entry point.
bool zlk_lapacklib_load(const char* file, t_lapacklib& lib);
// Whether the entry points have been found.
bool zlk_lapacklib_loaded();
