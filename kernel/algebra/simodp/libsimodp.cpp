/*
 * Supplies the default aligned allocation pair and holds the replaceable one in a static member,
 * which the last entry overwrites whole.
 */
#include "algebra/simodp/libsimodp.h"
#include <cstdlib>
#include "algebra/simodp/upolymodp.h"

namespace simodp {

void* t_aligned_allocator_base::allocate_T(uint64_t count, uint64_t size, uint64_t alignment) {
  uint64_t bytes;
  // Without this check 2^62 entries of 4 bytes would wrap to 0 and yield a one-byte block.
  if (__builtin_mul_overflow(count, size, &bytes)) return nullptr;
  void* p = nullptr;
  // posix_memalign takes no alignment below that of a pointer
  if (alignment < sizeof(void*)) alignment = sizeof(void*);
  // Zero bytes become one, so null means failure alone.
  return posix_memalign(&p, alignment, bytes ? bytes : 1) == 0 ? p : nullptr;
}

void t_aligned_allocator_base::deallocate_T(void* p, uint64_t, uint64_t, uint64_t) { free(p); }

// Constant initialisation makes the pair usable by constructors of static objects in other files.
constinit t_aligned_staticallocator t_upolymodp_base::m_allocator = t_aligned_staticallocator::create_defaultallocator();

}  // namespace simodp

void libsimodp_init() {}

void libsimodp_set_memory_functions(t_simodp_allocfunc allocate, t_simodp_freefunc deallocate) {
  simodp::t_upolymodp_base::m_allocator = simodp::t_aligned_staticallocator(allocate, deallocate);
}
