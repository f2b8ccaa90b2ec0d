// The allocation pair through which the word-size modular library's
// polynomials get their coefficient blocks (set by the entries of the room's
// door).
#pragma once
#include <cstdint>
#include "algebra/simodp/simodp.h"

namespace simodp {

// The library's pair until the kernel installs its own: the C library's
// aligned allocation.
struct t_aligned_allocator_base {
  static void* allocate_T(uint64_t count, uint64_t size, uint64_t alignment);
  static void deallocate_T(void* p, uint64_t count, uint64_t size, uint64_t alignment);
};

struct t_aligned_staticallocator {
  t_simodp_allocfunc m_allocate;
  t_simodp_freefunc m_deallocate;

  constexpr t_aligned_staticallocator(t_simodp_allocfunc a, t_simodp_freefunc d) : m_allocate(a), m_deallocate(d) {}
  static constexpr t_aligned_staticallocator create_defaultallocator() {
    return t_aligned_staticallocator(t_aligned_allocator_base::allocate_T, t_aligned_allocator_base::deallocate_T);
  }
  // null when the pair has no block of that size
  template <class T, int A>
  T* allocate(uint64_t n) const {
    return static_cast<T*>(m_allocate(n, sizeof(T), A));
  }
  template <class T, int A>
  void deallocate(T* p, uint64_t n) const {
    m_deallocate(p, n, sizeof(T), A);
  }
};

// The typed view of the pair that the polynomials use.
template <class T, int A>
struct t_aligned_allocator {
  typedef T value_type;
  static constexpr int alignment = A;
};

}  // namespace simodp
