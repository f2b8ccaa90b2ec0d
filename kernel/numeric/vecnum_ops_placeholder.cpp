// Element reductions of numerical vectors, until the vector subsystem brings its
// per-kind table: the real double vector (flag 9) only, its elements a plain
// array of doubles.
#include "coef/coefutil.h"
#include "numeric/vecnum.h"
#include "runtime/zlk_error.h"
#include "runtime/zlk_placeholder.h"

namespace {

const double* dbl_elements(const t_vecnum* v, uint64_t& n, const char* fn) {
  if (v->getFlag() != IDF_VECDBL) zlk_iceerror(1010, fn, (int)v->getFlag());
  n = v->getSize();
  return static_cast<const double*>(v->getData());
}

template <class Better>
int index_of(const t_vecnum* v, const char* fn, Better better) {
  uint64_t n;
  const double* x = dbl_elements(v, n, fn);
  if (n == 0) return 0;
  uint64_t k = 0;
  for (uint64_t i = 1; i < n; ++i)
    if (better(x[i], x[k])) k = i;
  return int(k + 1);
}
}  // namespace

ZLK_PLACEHOLDER int zlk_vecnum_indexmin(const t_vecnum* v) {
  return index_of(v, "zlk_vecnum_indexmin", [](double a, double b) { return a < b; });
}
ZLK_PLACEHOLDER int zlk_vecnum_indexmax(const t_vecnum* v) {
  return index_of(v, "zlk_vecnum_indexmax", [](double a, double b) { return a > b; });
}
ZLK_PLACEHOLDER coef zlk_vecnum_prod(const t_vecnum* v) {
  uint64_t n;
  const double* x = dbl_elements(v, n, "zlk_vecnum_prod");
  double p = 1;
  for (uint64_t i = 0; i < n; ++i) p *= x[i];
  return doublcoef(p);
}
