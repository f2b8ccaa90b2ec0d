#include "parallel/velta_atomic.h"
#include <atomic>

int g_have_runtimecas2 = 0;

// A locked add on a thread-local word is a full fence on x86 and, unlike a
// stand-alone fence, is understood by ThreadSanitizer.
void nop_full() {
  static thread_local int32_t word = 0;
  __atomic_fetch_add(&word, 0, __ATOMIC_SEQ_CST);
}

int CASRETURN(volatile uint64_t* word, uint64_t expected, uint64_t newval, uint64_t* out) {
  bool ok = __atomic_compare_exchange_n(word, &expected, newval, false, __ATOMIC_SEQ_CST,
                                        __ATOMIC_SEQ_CST);
  *out = __atomic_load_n(word, __ATOMIC_SEQ_CST);
  return ok ? 1 : 0;
}

int CAS(volatile uint64_t* word, uint64_t expected, uint64_t newval) {
  return __atomic_compare_exchange_n(word, &expected, newval, false, __ATOMIC_SEQ_CST,
                                     __ATOMIC_SEQ_CST)
             ? 1
             : 0;
}

// The __sync form is inlined as cmpxchg16b (no libatomic call) and is still
// seen by ThreadSanitizer as one 16-byte atomic.
typedef unsigned __int128 __attribute__((may_alias)) t_u128alias;
__attribute__((target("cx16"))) int CAS2(volatile void* unit, uint64_t explo, uint64_t exphi,
                                         uint64_t newlo, uint64_t newhi) {
  unsigned __int128 e = ((unsigned __int128)exphi << 64) | explo;
  unsigned __int128 n = ((unsigned __int128)newhi << 64) | newlo;
  return __sync_bool_compare_and_swap((volatile t_u128alias*)unit, e, n) ? 1 : 0;
}

bool atomic_compare_and_swap(volatile int64_t* word, int64_t expected, int64_t newval) {
  return CAS((volatile uint64_t*)word, (uint64_t)expected, (uint64_t)newval) != 0;
}

void atomic_add(volatile int32_t* counter, int32_t amount) {
  __atomic_fetch_add(counter, amount, __ATOMIC_SEQ_CST);
}
void atomic_add(volatile int64_t* counter, int64_t amount) {
  __atomic_fetch_add(counter, amount, __ATOMIC_SEQ_CST);
}
int32_t atomic_inc32(volatile int32_t* counter) {
  return __atomic_fetch_add(counter, 1, __ATOMIC_SEQ_CST);
}
bool atomic_dec32(volatile int32_t* counter) {
  return __atomic_sub_fetch(counter, 1, __ATOMIC_SEQ_CST) == 0;
}

namespace {
// Bit length of every byte value.
struct t_bitlength {
  unsigned char len[256];
  constexpr t_bitlength() : len() {
    for (int i = 1; i < 256; i++) len[i] = (unsigned char)(len[i / 2] + 1);
  }
};
constexpr t_bitlength s_bitlength;
}  // namespace

int zlk_ffs(int32_t v) {
  uint32_t x = (uint32_t)v;
  x &= (~x + 1u);  // isolate the lowest set bit
  if (x == 0) return 0;
  if (x & 0xffu) return s_bitlength.len[x];
  if (x & 0xff00u) return 8 + s_bitlength.len[x >> 8];
  if (x & 0xff0000u) return 16 + s_bitlength.len[x >> 16];
  return 24 + s_bitlength.len[x >> 24];
}
int zlk_ffsl(long v) { return zlk_ffs((int32_t)(uint32_t)(unsigned long)v); }
