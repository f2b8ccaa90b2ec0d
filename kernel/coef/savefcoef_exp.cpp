#include "coef/savefcoef_exp.h"
#include <cerrno>

int saveFcoef_exp(FILE* f, int kind, int nexp, int ncol, const int* exps) {
  int r = fprintf(f, "%2d  ", kind);
  // A blank before every field: a wide exponent must not run into the one
  // before it.
  for (int i = 0; i < nexp; ++i) r = fprintf(f, " %3d", exps[i]);
  for (int i = nexp; i < ncol; ++i) r = fprintf(f, " %3d", 0);
  return r > 0;
}

bool loadFcoef_exp(FILE* f, int n, int* exps) {
  for (int i = 0; i < n; ++i) {
    errno = 0;
    if (fscanf(f, "%d", &exps[i]) != 1 || errno != 0) return false;
  }
  return true;
}
