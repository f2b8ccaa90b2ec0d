// One value per thread: every instance is declared thread_local, and a
// thread's first read yields a zero value.
#pragma once

template <class T>
class VELTA_privatestorageSequential {
 public:
  constexpr VELTA_privatestorageSequential() : m_value() {}
  void set(T value) { m_value = value; }
  T getptr() const { return m_value; }

 private:
  T m_value;
};
