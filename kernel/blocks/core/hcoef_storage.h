// Storage of blocks: the element arrays of every number kind, the index arrays
// of compacted blocks, the life cycle of a block, and the compaction policies
// through which kernels address the stored elements whatever the compaction.
//
// An element array is count live elements of its kind with no header; only its
// block knows the count and the kind, so it is released with the same two it
// was made with. A failed allocation ends the process (fatal error 436 with the
// size asked for): no kernel ever receives a null array.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <type_traits>
#include <vector>
#include "coef/coef_numtypes.h"
#include "coef/coefkind.h"
#include "coef/hcoef.h"
#include "numbers/mp/mp.h"
#include "numbers/common/common.h"
#include "runtime/system/system.h"

// ---- element arrays, through the kind's record (nothing for kind 0) ----
// Whether blocks hold elements of the kind; false after run-time error 516
// naming op and the kind (a fraction or a series of another form).
bool HDALkind_ready(int kind, const char* op);
void* HDALcallocC(int count, int kind);
void HDALfreeC(void* data, int count, int kind);
// The new elements of a block being rebuilt: released with their array when
// the rebuilding is refused memory (error 436), unless handed to the block.
class t_hdalfill {
 public:
  t_hdalfill(int count, int kind) : m_data(HDALcallocC(count, kind)), m_count(count), m_kind(kind) {}
  ~t_hdalfill() {
    if (m_data) HDALfreeC(m_data, m_count, m_kind);
  }
  t_hdalfill(const t_hdalfill&) = delete;
  t_hdalfill& operator=(const t_hdalfill&) = delete;
  void* get() const { return m_data; }
  void* take() {
    void* d = m_data;
    m_data = nullptr;
    return d;
  }

 private:
  void* m_data;
  int m_count, m_kind;
};

// ---- zeros kept for a product: while a t_hcoef_zeros lives, the arrays
// of GMP integers and fractions freed whose count is one of its counts are
// kept as they are, and the arrays of those counts asked for are taken from
// them, made zeros by the thread that takes them (the blocks of numbers of a
// word or two kept, as the fractions' denominators'), so that a product
// freeing its target before it makes blocks over the same degrees or box
// makes no zero, takes no block for those numbers, and its workers, not its
// caller, clear the target's numbers. One lives at a time in the process
// (another made meanwhile does nothing); those left are freed when it ends. ----
class t_hcoef_zeros {
 public:
  // counts: any order, repeats and those below 1 ignored
  explicit t_hcoef_zeros(const std::vector<int>& counts);
  explicit t_hcoef_zeros(int count) : t_hcoef_zeros(std::vector<int>{count}) {}
  ~t_hcoef_zeros();
  t_hcoef_zeros(const t_hcoef_zeros&) = delete;
  t_hcoef_zeros& operator=(const t_hcoef_zeros&) = delete;

 private:
  bool m_open = false;
};
// A kept array of fractions (rational) or GMP integers made count zeros, or
// null. Memory refused (error 436): the array is freed.
void* hcoef_zeros_take(unsigned long long count, bool rational);
// Whether the array of count live fractions (rational) or GMP integers was
// kept; false: it is the caller's to free.
bool hcoef_zeros_keep(void* data, unsigned long long count, bool rational);

// ---- index arrays: an 8-byte header holding the allocation's size, then the
// n + 1 positions of 16 (compaction 1) or 32 bits (compaction 2); the pointer
// points past the header. Null for compaction 0. ----
void* Hcompact_cree(int n, int compact, uint32_t sentinel);
void* Hcompact_copy(int n, int compact, const void* index);
void Hcompact_free(int n, int compact, void* index);

// ---- blocks ----
// count zero elements of the kind (no array for count 0 or kind 0) and, when
// compacted, an index array of count + 1 positions whose last holds count.
Hcoef Hcoef_cree(int count, int kind, int compact);
void Hcoef_reset(Hcoef* b);
// Releases both arrays and leaves the empty block (kind 0).
void Hcoef_free(Hcoef* b);
// Keeps the first n elements (n at most the count; 0 frees the block); the
// index array is left as it is.
void Hcoef_resize(Hcoef* b, int n);
// Installs an array of another kind, the old one released; count and index stay.
Hcoef* Hcoef_replace(Hcoef* b, void* data, int kind);
// A deep copy: its own element array and index array.
Hcoef Hcoef_copy(Hcoef b);

// ---- compaction policies: get gives the position of stored element i (i may
// be the count: the sentinel), set stores it ----
struct functor_eBHTypeCompact_NO {
  static constexpr eBHTypeCompact code = eBHTypeCompact_NO;
  static int get(const Hcoef*, int i) { return i; }
};
struct functor_eBHTypeCompact_SHORTINDICE {
  typedef uint16_t t_position;
  static constexpr eBHTypeCompact code = eBHTypeCompact_SHORTINDICE;
  static int get(const Hcoef* b, int i) { return static_cast<const uint16_t*>(b->index)[i]; }
  static void set(Hcoef* b, int i, int pos) { static_cast<uint16_t*>(b->index)[i] = (uint16_t)pos; }
};
struct functor_eBHTypeCompact_INDICE {
  typedef uint32_t t_position;
  static constexpr eBHTypeCompact code = eBHTypeCompact_INDICE;
  static int get(const Hcoef* b, int i) { return (int)static_cast<const uint32_t*>(b->index)[i]; }
  static void set(Hcoef* b, int i, int pos) { static_cast<uint32_t*>(b->index)[i] = (uint32_t)pos; }
};

// ---- element types ----
// A kernel is instantiated on the pointer type of its elements, the element
// column of coef/kinds.txt: for the library records a pointer to a one-record
// array (__mpq_struct (*)[1], ...), whose elements decay to the pointers the
// library functions take.
// Runs f.template operator()<P>() with the element pointer type of a number
// kind; false for a kind whose blocks have no element type here (kind 0, the
// representations, the residue kinds handed out at start-up).
template <class F>
bool hcoef_forkind(int kind, F&& f) {
  switch (kind) {
#define ZLK_HCOEF_FORKIND(K, R, Z, E, C) \
  case K: f.template operator()<std::add_pointer_t<E>>(); return true;
    ZLK_COEF_NUMBERS(ZLK_HCOEF_FORKIND)
#undef ZLK_HCOEF_FORKIND
    default: return false;
  }
}

// Elements that own storage (GMP, MPFR, MPC): they are made, copied and
// destroyed by their library; every other element is a plain value.
template <class E>
inline constexpr bool hcoef_elem_owns =
    std::is_array_v<E> || std::is_same_v<E, t_zintmp> || std::is_same_v<E, t_zratmp>;

// Element i of an array of element pointer type P.
template <class P>
inline std::remove_pointer_t<P>& hcoef_elem(void* data, int64_t i) {
  return static_cast<P>(data)[i];
}
template <class P>
inline const std::remove_pointer_t<P>& hcoef_elem(const void* data, int64_t i) {
  return static_cast<std::add_const_t<std::remove_pointer_t<P>>*>(data)[i];
}

// Makes raw storage a live zero of its kind (MPFR and MPC at the precision of
// the calling thread's context).
template <class E>
inline void hcoef_elem_make(E& x) {
  if constexpr (std::is_same_v<E, mpz_t> || std::is_same_v<E, mpq_t> || std::is_same_v<E, t_zintmp> ||
                std::is_same_v<E, t_zratmp>) {
    // GMP's own zero: no limb is taken before the first value
    allocate(x);
  } else if constexpr (hcoef_elem_owns<E>) {
    allocate(x);
    const int zero = 0;  // a plain int: a literal 0 would also fit the pointer forms
    assign(x, zero);
  } else if constexpr (std::is_same_v<E, ratovf>) {
    x = ratovf{0, 1};
  } else if constexpr (std::is_same_v<E, zratovf>) {
    x = zratovf{{0, 1}, {0, 1}};
  } else {
    x = E{};
  }
}
// Destroys a live element; a second call finds nothing to free.
template <class E>
inline void hcoef_elem_clear(E& x) {
  if constexpr (hcoef_elem_owns<E>) clear(x);
}
// d = s for two live elements of one kind: a deep copy, MPFR and MPC rounded to
// nearest at d's precision.
template <class E>
inline void hcoef_elem_assign(E& d, const E& s) {
  if constexpr (hcoef_elem_owns<E>)
    assign(d, s);
  else
    d = s;
}

// ---- the storage kernels of one element type (slots memcalloc, memfree,
// Hcoef_copydata); the kind argument is the slot's and is not read ----
// count live zeros. The array is sized by the element type itself; a size
// beyond the address space is a failed allocation like any other.
template <class P>
void* zlk_Hcoef_memcalloc_Hcoef(unsigned long long count, int) {
  typedef std::remove_pointer_t<P> E;
  if constexpr (std::is_same_v<E, mpq_t> || std::is_same_v<E, mpz_t>) {
    if (void* kept = hcoef_zeros_take(count, std::is_same_v<E, mpq_t>)) return kept;
  }
  size_t bytes;
  if (__builtin_mul_overflow(count, sizeof(E), &bytes)) zlk_nomemory(SIZE_MAX, "HDALcallocC");
  void* data = zlk_malloc(bytes ? bytes : 1, "HDALcallocC");
  if constexpr (std::is_same_v<E, mpz_t>) {
    // GMP's zero takes no limb (GMP 6.2 on): every element a copy of one,
    // as mpz_init would make each
    mpz_t zero;
    mpz_init(zero);
    if (zero->_mp_alloc == 0) {
      for (unsigned long long i = 0; i < count; ++i) hcoef_elem<P>(data, (int64_t)i)[0] = zero[0];
      return data;
    }
    mpz_clear(zero);
  }
  if constexpr (std::is_same_v<E, mpq_t>) {
    try {
      zlk_mpq_zeros(static_cast<__mpq_struct*>(data), (size_t)count);
    } catch (...) {
      free(data);
      throw;
    }
    return data;
  }
  unsigned long long i = 0;
  try {
    for (; i < count; ++i) hcoef_elem_make(hcoef_elem<P>(data, (int64_t)i));
  } catch (...) {
    // memory refused (error 436): the elements made go with the array
    while (i > 0) hcoef_elem_clear(hcoef_elem<P>(data, (int64_t)--i));
    free(data);
    throw;
  }
  return data;
}
template <class P>
void zlk_Hcoef_memfree_Hcoef(void* data, unsigned long long count, int) {
  typedef std::remove_pointer_t<P> E;
  // the limbs in chains: a block holds many small numbers
  if constexpr (std::is_same_v<E, mpz_t>) {
    if (hcoef_zeros_keep(data, count, false)) return;
    zlk_mpz_clears(static_cast<__mpz_struct*>(data), (size_t)count);
  } else if constexpr (std::is_same_v<E, mpq_t>) {
    if (hcoef_zeros_keep(data, count, true)) return;
    zlk_mpq_clears(static_cast<__mpq_struct*>(data), (size_t)count);
  } else {
    for (unsigned long long i = 0; i < count; ++i) hcoef_elem_clear(hcoef_elem<P>(data, (int64_t)i));
  }
  free(data);
}
// Element-wise deep copy of n elements, from src[ps] on to dst[pd] on.
template <class P>
void zlk_Hcoef_copydata_Hcoef(Hcoef* dst, int pd, Hcoef const* src, int ps, int n) {
  for (int i = 0; i < n; ++i)
    hcoef_elem_assign(hcoef_elem<P>(dst->data, (int64_t)pd + i), hcoef_elem<P>(src->data, (int64_t)ps + i));
}

// The storage cells of number kind a (what its registration stores).
void hcoef_storage_numbercells(int a);
