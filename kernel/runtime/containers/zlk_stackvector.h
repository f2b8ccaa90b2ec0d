// Array of fixed count kept inside the object while the count is at most N,
// in one heap block of exactly that count otherwise: small cases of numeric
// code allocate nothing.
#pragma once
#include <cstdint>

template <class T, unsigned long long N>
class t_stackvector {
 public:
  explicit t_stackvector(unsigned long long n) : m_data(m_inline), m_count(n), m_heap(n > N) {
    if (m_heap) m_data = new T[n];
  }
  t_stackvector(const t_stackvector& o) : m_data(m_inline), m_count(o.m_count), m_heap(o.m_count > N) {
    if (m_heap) m_data = new T[m_count];
    for (unsigned long long i = 0; i < m_count; ++i) m_data[i] = o.m_data[i];
  }
  t_stackvector& operator=(const t_stackvector& o) {
    if (&o == this) return *this;
    if (m_count < o.m_count) {
      // Too small: the storage is chosen again for the new count. Taken before
      // anything changes, so a failed allocation leaves this array whole.
      T* p = o.m_count > N ? new T[o.m_count] : m_inline;
      if (m_heap) delete[] m_data;
      m_data = p;
      m_heap = o.m_count > N;
    }
    m_count = o.m_count;
    for (unsigned long long i = 0; i < m_count; ++i) m_data[i] = o.m_data[i];
    return *this;
  }
  ~t_stackvector() { clear(); }

  T& operator[](unsigned long long i) { return m_data[i]; }
  const T& operator[](unsigned long long i) const { return m_data[i]; }
  unsigned long long size() const { return m_count; }
  T* data() { return m_data; }
  T* begin() { return m_data; }
  const T* begin() const { return m_data; }
  T* end() { return m_data + m_count; }
  const T* end() const { return m_data + m_count; }

  // Releases the heap block; afterwards the array is only destroyed.
  void clear() {
    if (m_heap && m_data) delete[] m_data;
    m_data = nullptr;
    m_heap = false;
  }

 private:
  T* m_data;
  T m_inline[N];
  unsigned long long m_count;
  bool m_heap;
};
