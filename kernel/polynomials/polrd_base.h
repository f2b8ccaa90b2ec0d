// Dense univariate polynomial container: one cell per degree from degreemin to
// degreemax, each holding one number of type T, in an array from the allocator
// A. A plain value (no constructor, no destructor): it lives in place in a
// coefficient cell or as a local, and its owner releases it explicitly.
//
// Empty state: variable null, array null, degreemin -1, degreemax -2. Fresh
// cells are zero bytes: 0 for the plain types, invalid (to be allocated or
// moved into) for the numbers with storage. The 32-bit term count is the word
// that follows the container inside a coefficient cell, never a field: only a
// container held in a cell may read or write it.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include "polynomials/polr_elem.h"
#include "runtime/system/system.h"
#include "series/recpoly/recpoly.h"

class t_variable;

// Arrays in whole 32-byte granules from the C heap. Running out of memory is
// fatal error 436 with the byte count.
template <class T>
struct polrd_genalloc_t {
  static size_t bytes(size_t n) { return (n * sizeof(T) + 31) / 32 * 32; }
  // Zero-filled; no cell gives no array. A long one, about to be written
  // whole, is faulted in at once.
  static T* alloc(size_t n) {
    if (n == 0) return nullptr;
    void* p = zlk_calloc(bytes(n) / 32, 32, "tcoef_gencalloc");
    zlk_advise_populate(p, bytes(n));
    return static_cast<T*>(p);
  }
  // The first cells keep their bytes; the new ones are not zeroed.
  static T* resize(T* p, size_t n) { return static_cast<T*>(zlk_realloc(p, bytes(n), "tcoef_gencalloc")); }
  static void release(T* p) { std::free(p); }
};

// Iterators copy the bounds when made: any change of the array or the range
// leaves them invalid. end() is true while the iterator is on a cell. The
// current degree is kept in 64 bits so that a step past degree 2^31-1 (or
// below -2^31) ends the walk instead of wrapping.
// What both directions hold: the current cell and degree, and the bounds.
template <class T>
class t_polrd_base_cursor {
 public:
  const T* getcoef() const { return m_cur; }
  int getdegree() const { return (int)m_deg; }

 protected:
  t_polrd_base_cursor(const T* cur, int dmin, int dmax, int d) : m_cur(cur), m_deg(d), m_dmin(dmin), m_dmax(dmax) {}
  const T* m_cur;
  int64_t m_deg;
  int32_t m_dmin;
  int32_t m_dmax;
};
template <class T>
class t_polrd_base_const_iterator : public t_polrd_base_cursor<T> {
 public:
  t_polrd_base_const_iterator(const T* cur, int dmin, int dmax, int d) : t_polrd_base_cursor<T>(cur, dmin, dmax, d) {}
  void next() {
    ++this->m_deg;
    ++this->m_cur;
  }
  bool end() const { return this->m_deg <= this->m_dmax; }
  bool end(int limit) const { return this->m_deg <= this->m_dmax && this->m_deg <= limit; }
};
template <class T>
class t_polrd_base_iterator : public t_polrd_base_const_iterator<T> {
 public:
  t_polrd_base_iterator(T* cur, int dmin, int dmax, int d) : t_polrd_base_const_iterator<T>(cur, dmin, dmax, d) {}
  T* getcoef() const { return const_cast<T*>(this->m_cur); }
};
template <class T>
class t_polrd_base_const_reverse_iterator : public t_polrd_base_cursor<T> {
 public:
  t_polrd_base_const_reverse_iterator(const T* base, int dmin, int dmax, int d)
      : t_polrd_base_cursor<T>(base ? base + ((int64_t)d - dmin) : nullptr, dmin, dmax, d) {}
  void next() {
    --this->m_deg;
    --this->m_cur;
  }
  bool end() const { return this->m_deg >= this->m_dmin; }
};
template <class T>
class t_polrd_base_reverse_iterator : public t_polrd_base_const_reverse_iterator<T> {
 public:
  t_polrd_base_reverse_iterator(T* base, int dmin, int dmax, int d)
      : t_polrd_base_const_reverse_iterator<T>(base, dmin, dmax, d) {}
  T* getcoef() const { return const_cast<T*>(this->m_cur); }
};

template <class P, class T, class A>
class t_polrd_base : public t_polr<P> {
 public:
  typedef T elem_t;
  typedef t_polrd_base_iterator<T> iterator;
  typedef t_polrd_base_const_iterator<T> const_iterator;

  // The range [dmin, dmax] over zero bytes; no array when dmax < dmin. A former
  // array is not released.
  void init_set(t_variable* v, int dmin, int dmax) {
    // the array first: one the memory refuses (error 436) leaves the
    // polynomial empty, never with a range and no cells
    setempty();
    T* cells = dmax < dmin ? nullptr : A::alloc(span(dmin, dmax));
    m_var = v;
    m_degmin = dmin;
    m_degmax = dmax;
    m_coefs = cells;
  }
  // x*v^d, taking x over (a number with storage is left invalid), also when
  // the cell is refused (error 436): x is released then.
  void init_set(T& x, t_variable* v, int d) {
    try {
      init_set(v, d, d);
    } catch (...) {
      ::clear(x);
      throw;
    }
    move(*m_coefs, x);
  }
  // Zero cells over [dmin, dmax]; memory refused (error 436) for one of them
  // releases those made and leaves the polynomial empty.
  void init_set0(t_variable* v, int dmin, int dmax) {
    init_each(v, dmin, dmax, [](auto& c) { polr_zero(c); });
  }
  // Live cells whose value the caller writes (MPFR reads NaN, the rest 0).
  void init_setNaN(t_variable* v, int dmin, int dmax) {
    init_each(v, dmin, dmax, [](auto& c) { polr_allocate(c); });
  }
  // Cells over [dmin, dmax], each made by make; a refusal releases those made
  // and leaves the polynomial empty.
  template <class F>
  void init_each(t_variable* v, int dmin, int dmax, F make) {
    init_set(v, dmin, dmax);
    int64_t i = 0;
    try {
      for (const int64_t n = len(); i < n; ++i) make(m_coefs[i]);
    } catch (...) {
      while (i > 0) ::clear(m_coefs[--i]);
      clear_nocontent();
      throw;
    }
  }

  // Widens the range to cover [a, b], the old cells at their degrees and zero
  // cells everywhere else. The current bounds take part as they are, also the
  // -1 and -2 of the empty state.
  // Running out of memory at any step leaves the polynomial as it was.
  void insertfor0(int a, int b) {
    if (m_degmin <= a && b <= m_degmax) return;
    const int lo = std::min(a, m_degmin), hi = std::max(b, m_degmax);
    const int64_t oldn = len(), shift = (int64_t)m_degmin - lo, n = span(lo, hi);
    T* c = A::resize(m_coefs, n);
    // the grown array is the polynomial's at once, the old cells at its head
    // under the old bounds
    m_coefs = c;
    if constexpr (!polr_ownsmem<T>) {
      if (shift > 0) {
        std::memmove(static_cast<void*>(c + shift), static_cast<const void*>(c), (size_t)oldn * sizeof(T));
        for (int64_t i = 0; i < shift; ++i) polr_zero(c[i]);
      }
      for (int64_t d = (int64_t)m_degmax + 1; d <= hi; ++d) polr_zero(c[d - lo]);
    } else {
      // Making a zero can be refused: the new cells are made after the old
      // ones, and the lower ones moved to the front once all are made.
      int64_t i = oldn;
      try {
        for (; i < n; ++i) polr_zero(c[i]);
      } catch (...) {
        while (i > oldn) ::clear(c[--i]);
        throw;
      }
      if (shift > 0) {
        unsigned char* bytes = reinterpret_cast<unsigned char*>(c);
        std::rotate(bytes, bytes + (size_t)oldn * sizeof(T), bytes + (size_t)(oldn + shift) * sizeof(T));
      }
    }
    m_degmin = lo;
    m_degmax = hi;
  }
  // Keeps exactly the cells of degrees a..b (degreemin <= a <= b <= degreemax)
  // in a new array; the others are released.
  void reducesize(int a, int b) {
    P n;
    n.init_set(m_var, a, b);
    for (int64_t d = a; d <= b; ++d) move(n.m_coefs[d - a], m_coefs[d - m_degmin]);
    for (int64_t d = m_degmin; d < a; ++d) ::clear(m_coefs[d - m_degmin]);
    for (int64_t d = (int64_t)b + 1; d <= m_degmax; ++d) ::clear(m_coefs[d - m_degmin]);
    clear_nocontent();
    take(n);
  }
  // Trims zero cells at both ends; every cell zero (or none) releases
  // everything and leaves the empty state. False when nothing changed.
  bool remove0() {
    int64_t a = m_degmin;
    while (a <= m_degmax && zlk_iszero(m_coefs[a - m_degmin])) ++a;
    if (a > m_degmax) {
      clear();
      return true;
    }
    int64_t b = m_degmax;
    while (zlk_iszero(m_coefs[b - m_degmin])) --b;
    if (a == m_degmin && b == m_degmax) return false;
    reducesize((int)a, (int)b);
    return true;
  }
  // Every cell released, the array freed, the empty state.
  void clear() {
    for (int64_t i = 0, n = len(); i < n; ++i) ::clear(m_coefs[i]);
    clear_nocontent();
  }
  // The array freed without its cells (every one moved out or released).
  void clear_nocontent() {
    if (m_coefs) A::release(m_coefs);
    setempty();
  }
  void setempty() {
    m_var = nullptr;
    m_coefs = nullptr;
    m_degmin = -1;
    m_degmax = -2;
  }
  // Takes over src's variable, array and range; src is left empty.
  void take(P& src) {
    m_var = src.m_var;
    m_coefs = src.m_coefs;
    m_degmin = src.m_degmin;
    m_degmax = src.m_degmax;
    src.setempty();
  }

  void setvar(t_variable* v) { m_var = v; }
  void setdegreemin(int d) { m_degmin = d; }
  void setdegreemax(int d) { m_degmax = d; }
  int getdegreemin() const { return m_degmin; }
  int getdegreemax() const { return m_degmax; }
  int getsafedegreemax() const { return m_degmax; }
  int getlen() const { return (int)len(); }
  bool ismonomial() const { return m_degmin == m_degmax; }
  T* getarray() { return m_coefs; }
  const T* getarray() const { return m_coefs; }
  void setarray(T* c) { m_coefs = c; }
  // Only for a container held in a coefficient cell.
  void settotalterm(uint32_t n) { std::memcpy(reinterpret_cast<char*>(this) + sizeof(P), &n, sizeof n); }
  uint32_t gettotalterm() const {
    uint32_t n;
    std::memcpy(&n, reinterpret_cast<const char*>(this) + sizeof(P), sizeof n);
    return n;
  }

  T* getcoef(int d) { return m_coefs + ((int64_t)d - m_degmin); }
  const T* getcoef(int d) const { return m_coefs + ((int64_t)d - m_degmin); }
  const T* getcoefcheck(int d) const { return m_degmin <= d && d <= m_degmax ? getcoef(d) : nullptr; }
  T* getcoefcheck(int d) { return m_degmin <= d && d <= m_degmax ? getcoef(d) : nullptr; }

  iterator getiter() { return iterator(m_coefs, m_degmin, m_degmax, m_degmin); }
  const_iterator getiter() const { return const_iterator(m_coefs, m_degmin, m_degmax, m_degmin); }
  iterator getiter(int d) {
    const int s = std::max(d, m_degmin);
    return iterator(s <= m_degmax ? getcoef(s) : nullptr, m_degmin, m_degmax, s);
  }
  const_iterator getiter(int d) const {
    const int s = std::max(d, m_degmin);
    return const_iterator(s <= m_degmax ? getcoef(s) : nullptr, m_degmin, m_degmax, s);
  }
  t_polrd_base_reverse_iterator<T> getreverseiter() {
    return t_polrd_base_reverse_iterator<T>(m_coefs, m_degmin, m_degmax, m_degmax);
  }
  t_polrd_base_const_reverse_iterator<T> getreverseiter() const {
    return t_polrd_base_const_reverse_iterator<T>(m_coefs, m_degmin, m_degmax, m_degmax);
  }

 protected:
  // Cells of [lo, hi]: degrees are 32-bit, the count is not.
  static size_t span(int lo, int hi) { return (size_t)((int64_t)hi - lo + 1); }
  int64_t len() const { return std::max<int64_t>((int64_t)m_degmax - m_degmin + 1, 0); }

  t_variable* m_var;
  T* m_coefs;
  int32_t m_degmin;
  int32_t m_degmax;
};

// A dense polynomial owned for a while: empty at first, released when the
// owner goes, memory refused (error 436) too.
template <class P>
class t_polrd_owned {
 public:
  t_polrd_owned() { m_p.setempty(); }
  ~t_polrd_owned() { m_p.clear(); }
  t_polrd_owned(const t_polrd_owned&) = delete;
  t_polrd_owned& operator=(const t_polrd_owned&) = delete;
  P& get() { return m_p; }

 private:
  P m_p;
};

// The empty state, whatever the container held (nothing is released).
template <class P, class T, class A>
inline void init_set0(t_polrd_base<P, T, A>& p) {
  p.setempty();
}
template <class P, class T, class A>
inline void clear(t_polrd_base<P, T, A>& p) {
  p.clear();
}
template <class P, class T, class A>
inline void clear_nocontent(t_polrd_base<P, T, A>& p) {
  p.clear_nocontent();
}
// A dense polynomial is zero when it has no variable.
template <class P, class T, class A>
inline bool zlk_iszero(const t_polrd_base<P, T, A>& p) {
  return p.getvar() == nullptr;
}
