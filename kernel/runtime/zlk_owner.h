// A pointer with a flag that says whether this holder deletes the object.
// Context copies share their parent's members through cleared flags and take
// a private copy only when they first write one.
#pragma once
#include <type_traits>

template <class T>
class t_owner {
 public:
  t_owner() : m_ptr(nullptr), m_owner(true) {}
  ~t_owner() {
    if (m_ptr && m_owner) {
      if constexpr (std::is_same_v<T, char>) delete[] m_ptr;
      else delete m_ptr;
    }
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
