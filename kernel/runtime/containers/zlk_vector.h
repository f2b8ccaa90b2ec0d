// Growable arrays: one owned block of as many elements as the array holds. No
// index checks, no locks: every change of size replaces the whole block, except
// growth by one slot (a registry or the context's variables growing one entry at
// a time), which doubles the block so that n appends cost n copies, not n^2, and
// the removal of one slot, done in place so that it cannot fail (a variable's
// destructor removes its slots).
// Blocks come from new T[n] / delete[], so plain elements start undefined and
// class elements (the spare ones too) are built in ascending order and destroyed
// last first.
#pragma once
#include <concepts>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include "runtime/system/zlk_os.h"

template <class T>
class t_vector {
 public:
  typedef T value_type;

  explicit t_vector(uint64_t n = 0) : m_buffer(nullptr), m_count(n), m_capacity(n) { m_buffer = allocate(n); }
  ~t_vector() { delete[] m_buffer; }
  t_vector(const t_vector&) = delete;
  t_vector& operator=(const t_vector&) = delete;

  // A fresh block of n elements, or null for 0; the vector is unchanged.
  T* allocate(uint64_t n) const { return n == 0 ? nullptr : block(n); }

  // Old contents are lost, also when n equals the count. The old block goes
  // first; if the new one cannot be had the vector is left empty.
  void resize(uint64_t n) {
    delete[] m_buffer;
    m_buffer = nullptr;
    m_count = 0;
    m_capacity = 0;
    m_buffer = allocate(n);
    m_count = n;
    m_capacity = n;
  }

  // Grows to n (n >= count) keeping the first count elements. A new block, when
  // the spare room is too small, is obtained before anything changes.
  void increasesize(uint64_t n) {
    if (m_count < n && n <= m_capacity) {
      m_count = n;
      return;
    }
    moveto(roomfor(n));
    m_count = n;
  }

  // Room for n elements (n >= count) without a new block, the count unchanged:
  // the next growth up to n allocates nothing, so that several arrays can be
  // made ready first and then all grown, or none. Room for one more slot is
  // doubled as increasesize doubles it.
  void reserve(uint64_t n) {
    if (n > m_capacity) moveto(roomfor(n));
  }

  // Keeps the first n elements (n <= count) in the same block; none left frees
  // it.
  void truncate(uint64_t n) {
    if (n == 0) {
      replace(0, nullptr);
      return;
    }
    m_count = n;
  }

  // Takes over p, a block of n elements from allocate or new T[] (or null).
  void replace(uint64_t n, T* p) {
    delete[] m_buffer;
    m_count = n;
    m_capacity = n;
    m_buffer = p;
  }

  T* get(uint64_t i) { return m_buffer + i; }
  const T* get(uint64_t i) const { return m_buffer + i; }
  // Any integer index; a signed one is sign-extended.
  template <std::integral I>
  T& operator[](I i) { return m_buffer[i]; }
  template <std::integral I>
  const T& operator[](I i) const { return m_buffer[i]; }
  void set(uint64_t i, const T& x) { m_buffer[i] = x; }

  T* getdata() { return m_buffer; }
  const T* getdata() const { return m_buffer; }
  T* data() { return m_buffer; }
  uint64_t getsize() const { return m_count; }
  uint64_t size() const { return m_count; }

 private:
  // A count whose bytes exceed the address space is refused as a failed
  // allocation by every compiler (clang would ask the allocator for SIZE_MAX
  // bytes, which the address checker takes for a fault). A refused block
  // throws its size, which the statement reports as error 436.
  static T* block(uint64_t n) { return zlk_new_array_or_throw<T>(n); }
  // The elements for a growth to n: doubled for one more slot.
  uint64_t roomfor(uint64_t n) const { return n == m_count + 1 && m_count >= 4 ? 2 * m_count : n; }
  // The elements into a new block of room elements, had before anything changes.
  void moveto(uint64_t room) {
    T* p = block(room);
    for (uint64_t i = 0; i < m_count; ++i) p[i] = m_buffer[i];
    delete[] m_buffer;
    m_buffer = p;
    m_capacity = room;
  }

  T* m_buffer;
  uint64_t m_count;
  uint64_t m_capacity;  // elements in the block: m_count, or more after one-slot growth
};

// The value array: t_vector with copies and slot editing. Copies and slot
// edits move elements as raw bytes, so they only exist for element types that
// can be copied that way.
template <class T>
class t_basicvector : public t_vector<T> {
  typedef t_vector<T> base;

 public:
  explicit t_basicvector(uint64_t n = 0) : base(n) {}
  t_basicvector(const t_basicvector& s) : base(s.getsize()) {
    if (this->getsize() != 0) copydata(s);
  }
  ~t_basicvector() {}

  t_basicvector& operator=(const t_basicvector& s) {
    if (&s == this) return *this;
    this->resize(s.getsize());
    if (this->getsize() != 0) copydata(s);
    return *this;
  }

  // Copies this array's count of elements from the start of s (which holds at
  // least that many).
  void copydata(const t_basicvector& s) {
    static_assert(std::is_trivially_copyable_v<T>, "byte copies need a plain element type");
    memcpy(static_cast<void*>(this->getdata()), static_cast<const void*>(s.getdata()),
           this->getsize() * sizeof(T));
  }

  // A new heap array with the same elements, owned by the caller.
  t_basicvector* copy() const {
    t_basicvector* r = new t_basicvector(this->getsize());
    if (r->getsize() != 0) r->copydata(*this);
    return r;
  }

  void set(uint64_t i, T x) { base::set(i, x); }

  // Keeps the first n elements (n <= count) in a new block.
  void reducesize(uint64_t n) {
    static_assert(std::is_trivially_copyable_v<T>, "byte copies need a plain element type");
    T* p = this->allocate(n);
    if (p) memcpy(static_cast<void*>(p), static_cast<const void*>(this->getdata()), n * sizeof(T));
    this->replace(n, p);
  }

  // Removes slot i (i < count) in place, allocating nothing; later elements
  // move down one place.
  void removeSlot(uint64_t i) {
    static_assert(std::is_trivially_copyable_v<T>, "byte copies need a plain element type");
    const uint64_t m = this->getsize() - 1;
    T* p = this->getdata();
    if (i < m) memmove(static_cast<void*>(p + i), static_cast<const void*>(p + i + 1), (m - i) * sizeof(T));
    this->truncate(m);
  }

  // Appends x to the array v of class X (t_basicvector or a class derived from
  // it with a count constructor); a null v is created with one slot. The
  // caller stores the returned pointer.
  template <class X>
  static X* addSlot(X* v, T x) {
    if (v == nullptr) {
      v = new X(1);
    } else {
      v->increasesize(v->getsize() + 1);
    }
    v->set(v->getsize() - 1, x);
    return v;
  }
};

// A value array that also hands out its raw block to code working on plain
// arrays (exponent vectors, evaluator nodes, work arrays).
template <class T>
class t_basicvector2 : public t_basicvector<T> {
 public:
  explicit t_basicvector2(uint64_t n = 0) : t_basicvector<T>(n) {}
  ~t_basicvector2() {}
};
