// Array of owned pointers: a t_vector of pointers whose slots start null and
// whose non-null slots are deleted with the array. Whoever overwrites or
// empties a slot deals with its old object first.
#pragma once
#include <type_traits>
#include "runtime/containers/zlk_vector.h"

template <class T>
class t_vectorptr : public t_vector<T> {
  static_assert(std::is_pointer_v<T>, "t_vectorptr holds pointers");
  typedef t_vector<T> base;

 public:
  explicit t_vectorptr(uint64_t n = 0) : base(n) {
    for (uint64_t i = 0; i < n; ++i) (*this)[i] = nullptr;
  }
  ~t_vectorptr() { release(); }

  // Deletes what the array still owns and leaves it with 0 slots. Slots added
  // later by resize are not nulled: refill every slot.
  void clear() {
    release();
    this->resize(0);
  }

 private:
  void release() {
    // Deleting through a pointer to an incomplete type skips the destructor;
    // one such instance, picked by the linker, would serve every other file.
    static_assert(sizeof(std::remove_pointer_t<T>) > 0, "t_vectorptr deletes complete types only");
    const uint64_t n = this->getsize();
    T* p = this->getdata();
    for (uint64_t i = 0; i < n; ++i) {
      if (p[i] != nullptr) {
        delete p[i];
        p[i] = nullptr;
      }
    }
  }
};
