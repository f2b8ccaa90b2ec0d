// Dense matrix of fixed shape stored row by row: entry (i, j) is element
// i * columns + j of the underlying array. Initialises nothing itself.
#pragma once
#include "runtime/containers/zlk_vector.h"

template <class T>
class t_basicmatrix : public t_basicvector<T> {
 public:
  explicit t_basicmatrix(uint64_t rows = 0, uint64_t cols = 0) : t_basicvector<T>(rows * cols), m_dim1(rows), m_dim2(cols) {}
  ~t_basicmatrix() {}

  T& operator()(uint64_t i, uint64_t j) { return this->getdata()[j + i * m_dim2]; }
  const T& operator()(uint64_t i, uint64_t j) const { return this->getdata()[j + i * m_dim2]; }

  // Reshapes; every previous entry is lost.
  void resize(uint64_t rows, uint64_t cols) {
    m_dim1 = rows;
    m_dim2 = cols;
    t_basicvector<T>::resize(rows * cols);
  }

  uint64_t getdim1() const { return m_dim1; }
  uint64_t getdim2() const { return m_dim2; }
  uint64_t getlenlig() const { return m_dim1; }

 private:
  uint64_t m_dim1;
  uint64_t m_dim2;
};
