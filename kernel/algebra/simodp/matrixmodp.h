// Dense matrices of residues modulo a word-size prime: the determinant by
// Gaussian elimination in place and Gauss-Jordan solution of A X = B. Entries
// are held in Montgomery form; the _from_ext and _to_ext entry points convert.
// A row exchange in the determinant moves two row starts, not the rows.
#pragma once
#include <cstdint>
#include <cstring>
#include <utility>
#include "algebra/simodp/modscalar1.h"
#include "runtime/system/system.h"

namespace simodp {

template <class T>
class t_matrixmodp {
 public:
  t_matrixmodp(int rows, int columns) : m_rows(rows), m_columns(columns) {}
  virtual ~t_matrixmodp() {}
  virtual void Vset(int, int, T) {}
  virtual void Vset_from_ext(int, int, T) {}
  virtual T Vdet() { return 0; }
  virtual T Vdet_to_ext() { return 0; }
  virtual void setmodp(T) {}
  int getdim1() const { return m_rows; }
  int getdim2() const { return m_columns; }
  // the counts alone: nothing is allocated
  void resize(int rows, int columns)
    requires(sizeof(T) == 4)
  {
    m_rows = rows;
    m_columns = columns;
  }

 protected:
  int m_rows, m_columns;
};

template <class T>
class t_matrixmodpscalar : public t_matrixmodp<T> {
 public:
  typedef t_modscalar1<T> t_mod;

  t_matrixmodpscalar(int rows, int columns, const t_mod& m) : t_matrixmodp<T>(rows, columns), m_mod(m) {
    allocate();
  }
  // the modulus is set with setmodp before any arithmetic
  t_matrixmodpscalar(int rows, int columns)
    requires(sizeof(T) == 4)
      : t_matrixmodp<T>(rows, columns) {
    allocate();
  }
  t_matrixmodpscalar()
    requires(sizeof(T) == 4)
      : t_matrixmodp<T>(0, 0) {}
  t_matrixmodpscalar(const t_matrixmodpscalar&) = delete;
  t_matrixmodpscalar& operator=(const t_matrixmodpscalar&) = delete;
  ~t_matrixmodpscalar() override { release(); }

  T* get(int i) { return m_data + m_start[i]; }
  const T* get(int i) const { return m_data + m_start[i]; }
  T* get(int i, int j) { return m_data + m_start[i] + j; }
  T& operator()(int i, int j) { return m_data[m_start[i] + j]; }
  const T& operator()(int i, int j) const
    requires(sizeof(T) == 4)
  {
    return m_data[m_start[i] + j];
  }
  void set(int i, int j, T v) { m_data[m_start[i] + j] = v; }
  void swap_lines(int i1, int i2) { std::swap(m_start[i1], m_start[i2]); }
  void set0()
    requires(sizeof(T) == 4)
  {
    const size_t n = (size_t)this->m_rows * (size_t)this->m_columns;
    for (size_t k = 0; k < n; ++k) m_data[k] = t_mod::zero();
  }
  // the old entries are lost; the new ones are undefined until written
  void resize(int rows, int columns)
    requires(sizeof(T) == 4)
  {
    release();
    this->m_rows = rows;
    this->m_columns = columns;
    allocate();
  }
  void setmodp(T p) override { m_mod.setN(p); }
  void setmodp(const t_mod& m)
    requires(sizeof(T) == 4)
  {
    m_mod = m;
  }
  const t_mod* getmodp() const { return &m_mod; }

  void Vset(int i, int j, T v) override { set(i, j, v); }
  void Vset_from_ext(int i, int j, T v) override { set(i, j, m_mod.from_ext(v)); }
  T Vdet() override { return det(); }
  T Vdet_to_ext() override { return m_mod.to_ext(det()); }

  // The determinant of the first getdim1 rows and columns, internal; the
  // entries are overwritten and the rows permuted.
  T det();


 private:
  T* m_data = nullptr;
  int64_t* m_start = nullptr;
  t_mod m_mod;

  void allocate() {
    const size_t n = (size_t)this->m_rows * (size_t)this->m_columns;
    if (n == 0) return;
    m_data = zlk_new_array<T>(n);
    m_start = zlk_new_array<int64_t>((size_t)this->m_rows);
    for (int i = 0; i < this->m_rows; ++i) m_start[i] = (int64_t)i * this->m_columns;
  }
  void release() {
    delete[] m_data;
    delete[] m_start;
    m_data = nullptr;
    m_start = nullptr;
  }
};

// Solves A X = B in place (A: r x c, B: r x m): true with X in B, or false
// when step j finds no pivot; step is the elimination step reached. A pivot
// found at (k, l) is moved to row l, so only columns below the row count are
// searched, and every column has its mark.
template <class T>
bool gaussj(t_matrixmodpscalar<T>& a, t_matrixmodpscalar<T>& b, int& step);

// Instances (matrixmodp.cpp): 8-, 16- and 32-bit residues.
extern template class t_matrixmodpscalar<unsigned char>;
extern template class t_matrixmodpscalar<unsigned short>;
extern template class t_matrixmodpscalar<unsigned int>;
extern template bool gaussj(t_matrixmodpscalar<unsigned char>&, t_matrixmodpscalar<unsigned char>&, int&);
extern template bool gaussj(t_matrixmodpscalar<unsigned short>&, t_matrixmodpscalar<unsigned short>&, int&);
extern template bool gaussj(t_matrixmodpscalar<unsigned int>&, t_matrixmodpscalar<unsigned int>&, int&);

}  // namespace simodp
