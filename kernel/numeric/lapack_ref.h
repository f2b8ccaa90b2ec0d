// LAPACK's reference entry points as Fortran compiles them: every argument by
// address, one-character job texts with their hidden length arguments last.
#pragma once
#include <cstddef>
#include "coef/coef_numtypes.h"

extern "C" {
void dgetrf_(const int* m, const int* n, double* a, const int* lda, int* ipiv, int* info);
void dgetri_(const int* n, double* a, const int* lda, const int* ipiv, double* work, const int* lwork, int* info);
void zgetrf_(const int* m, const int* n, complexe* a, const int* lda, int* ipiv, int* info);
void zgetri_(const int* n, complexe* a, const int* lda, const int* ipiv, complexe* work, const int* lwork,
             int* info);
void dgeev_(const char* jobvl, const char* jobvr, const int* n, double* a, const int* lda, double* wr, double* wi,
            double* vl, const int* ldvl, double* vr, const int* ldvr, double* work, const int* lwork, int* info,
            size_t jobvl_len, size_t jobvr_len);
void zgeev_(const char* jobvl, const char* jobvr, const int* n, complexe* a, const int* lda, complexe* w,
            complexe* vl, const int* ldvl, complexe* vr, const int* ldvr, complexe* work, const int* lwork,
            double* rwork, int* info, size_t jobvl_len, size_t jobvr_len);
}

typedef void (*t_lapack_dgeev)(const char*, const char*, const int*, double*, const int*, double*, double*, double*,
                               const int*, double*, const int*, double*, const int*, int*, size_t, size_t);
typedef void (*t_lapack_zgeev)(const char*, const char*, const int*, complexe*, const int*, complexe*, complexe*,
                               const int*, complexe*, const int*, complexe*, const int*, double*, int*, size_t,
                               size_t);
