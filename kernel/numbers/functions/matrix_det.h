// Square matrices of numbers whose entries live as long as the matrix, and
// their determinant by fraction-free Gauss-Bareiss elimination: for the exact
// kinds every intermediate is an exact minor, each update divided exactly by
// the previous pivot.
#pragma once
#include <cstring>
#include <type_traits>
#include <utility>
#include "coef/dbl_ops.h"
#include "numbers/intervals/intreel_ops.h"
#include "numbers/mp/mp_arith.h"
#include "numbers/machine/zdbl_ops.h"
#include "numbers/complex/zquad_ops.h"
#include "numbers/common/numlife.h"
#include "runtime/containers/containers.h"

namespace matrix_det_detail {
// Machine numbers are plain values; the others own storage and are assigned.
template <class T>
inline constexpr bool plain = std::is_same_v<T, double> || std::is_same_v<T, complexe> || std::is_same_v<T, zquad> ||
                              std::is_same_v<T, t_dbiasinterval>;
template <class T>
void setto(T& d, const T& s) {
  if constexpr (plain<T>) d = s;
  else assign(d, s);
}
template <class T>
void setint(T& d, int k) {
  if constexpr (std::is_same_v<T, double>) d = k;
  else if constexpr (std::is_same_v<T, complexe> || std::is_same_v<T, zquad>) d = T{(double)k, 0};
  else if constexpr (std::is_same_v<T, t_dbiasinterval>) d = T{(double)k, (double)k};
  else assign(d, k);
}
// A live zero (an MPFR number starts as NaN when allocated).
template <class T>
void prepare(T& x) {
  if constexpr (plain<T>) {
    std::memset(static_cast<void*>(&x), 0, sizeof(T));
  } else {
    allocate(x);
    try {
      setint(x, 0);
    } catch (...) {
      clear(x);  // memory refused (error 436): the parts allocated go
      throw;
    }
  }
}
template <class T>
void release(T& x) {
  if constexpr (!plain<T>) clear(x);
}
// A GMP rational held as a record (rather than GMP's one-element array).
inline void prepare(__mpq_struct& x) { mpq_init(&x); }
inline void release(__mpq_struct& x) { mpq_clear(&x); }
inline void setto(__mpq_struct& d, const __mpq_struct& s) { mpq_set(&d, &s); }
inline void setint(__mpq_struct& d, int k) { mpq_set_si(&d, k, 1); }
// A live number of kind T for the length of a scope, released when memory is
// refused (error 436) too.
template <class T>
struct t_num {
  T v;
  t_num() { prepare(v); }
  ~t_num() { release(v); }
  t_num(const t_num&) = delete;
  t_num& operator=(const t_num&) = delete;
};
// Exchanges two live entries byte for byte: a number's storage moves with it.
template <class T>
void swapentries(T& a, T& b) {
  alignas(T) unsigned char t[sizeof(T)];
  std::memcpy(t, static_cast<void*>(&a), sizeof(T));
  std::memcpy(static_cast<void*>(&a), static_cast<void*>(&b), sizeof(T));
  std::memcpy(static_cast<void*>(&b), t, sizeof(T));
}
}  // namespace matrix_det_detail

// Every entry made live (zero) on construction and on resize, released by
// resize and by the destructor.
template <class T>
class t_matrixtype : public t_basicmatrix<T> {
 public:
  explicit t_matrixtype(uint64_t rows = 0, uint64_t cols = 0) : t_basicmatrix<T>(rows, cols) { prepareall(); }
  t_matrixtype(const t_matrixtype&) = delete;
  t_matrixtype& operator=(const t_matrixtype&) = delete;
  ~t_matrixtype() { releaseall(); }
  void resize(uint64_t rows, uint64_t cols) {
    releaseall();
    t_basicmatrix<T>::resize(rows, cols);
    prepareall();
  }

 private:
  // An entry refused its memory (error 436): those made live go, and the
  // matrix is left without entries.
  void prepareall() {
    uint64_t i = 0;
    try {
      for (const uint64_t n = this->getsize(); i < n; ++i) matrix_det_detail::prepare(this->getdata()[i]);
    } catch (...) {
      for (uint64_t j = 0; j < i; ++j) matrix_det_detail::release(this->getdata()[j]);
      t_basicmatrix<T>::resize(0, 0);
      throw;
    }
  }
  void releaseall() {
    for (uint64_t i = 0, n = this->getsize(); i < n; ++i) matrix_det_detail::release(this->getdata()[i]);
  }
};

// d = the determinant of rows and columns 1..E of m (E = rows - 1; row 0 and
// column 0 are not read; E = 0 gives m(0, 0)); m is overwritten. A pivot is
// refused only when it is exactly zero (a NaN is a pivot); a column without
// one gives d = 0 and false. d is live on entry.
template <class T>
bool matrix_detgaussbareiss(T& d, t_matrixtype<T>& m) {
  using namespace matrix_det_detail;
  const int64_t e = (int64_t)m.getdim1() - 1;
  if (e <= 0) {
    setto(d, m(0, 0));
    return true;
  }
  t_num<T> P, Tt, U;
  T &prev = P.v, &t = Tt.v, &u = U.v;
  setint(prev, 1);
  bool negated = false, regular = true;
  for (int64_t i = 1; i <= e && regular; ++i) {
    if (zlk_iszero(m(i, i))) {
      int64_t j = i + 1;
      while (j <= e && zlk_iszero(m(j, i))) ++j;
      if (j > e) {
        regular = false;
        break;
      }
      for (int64_t k = i; k <= e; ++k) swapentries(m(i, k), m(j, k));
      negated = !negated;
    }
    for (int64_t j = i + 1; j <= e; ++j)
      for (int64_t k = i + 1; k <= e; ++k) {
        mul(t, m(j, k), m(i, i));
        mul(u, m(j, i), m(i, k));
        sub(t, t, u);
        divexact(m(j, k), t, prev);
      }
    setto(prev, m(i, i));
  }
  if (!regular) setint(d, 0);
  else if (negated) neg(d, m(e, e));
  else setto(d, m(e, e));
  return regular;
}
