// A pointer with a flag that says whether this holder deletes the object.
// Context copies share their parent's members through cleared flags and take
// a private copy only when they first write one.
#pragma once
#include <type_traits>

template <class T>
struct t_owner_delete {
  void operator()(T* p) const {
    if constexpr (std::is_same_v<T, char>) delete[] p;
    else delete p;
  }
};

// How to build, copy and free objects of a type that a higher layer defines,
// for holders below it that know the type by name only. The defining layer
// fills the record at start-up.
template <class T>
struct t_owned_ops {
  static inline T* (*create)() = nullptr;
  static inline T* (*copy)(const T* other) = nullptr;
  static inline void (*destroy)(T* p) = nullptr;
};

// Frees through the registered record; an object exists only once its layer
// has registered, so the record is filled whenever there is one to free.
template <class T>
struct t_owned_delete {
  void operator()(T* p) const { t_owned_ops<T>::destroy(p); }
};

template <class T, class D = t_owner_delete<T>>
class t_owner {
 public:
  t_owner() : m_ptr(nullptr), m_owner(true) {}
  ~t_owner() {
    if (m_ptr && m_owner) D()(m_ptr);
  }
  t_owner(const t_owner&) = delete;
  t_owner& operator=(const t_owner&) = delete;

  T* get() { return m_ptr; }
  const T* get() const { return m_ptr; }
  // Neither deletes the previous object nor changes the flag.
  void set(T* p) { m_ptr = p; }
  void setOwner() { m_owner = true; }
  void setnotOwner() { m_owner = false; }
  bool isOwner() const { return m_owner; }

 private:
  T* m_ptr;
  bool m_owner;
};
