// Functions registered at fixed positions and run in position order: the
// identifier-type initialisers, the steps of start-up, reset and exit. The
// positions are an enum, so the order lies in one list; each layer registers
// its own from its start-up function. A position given twice, or left empty
// when they run, is an internal error that names the list and the position:
// only the kernel's start-up functions register, so no script reaches it.
#pragma once

// The internal errors of a list: ice_given (position out of range, empty
// function or given twice) and ice_empty, with the position and the list's name.
[[noreturn]] void zlk_positions_fail(int ice, const char* function, int pos, const char* what);

template <class Fn, int N>
class t_zlk_positions {
 public:
  constexpr t_zlk_positions(const char* what, int ice_given, int ice_empty)
      : m_what(what), m_ice_given(ice_given), m_ice_empty(ice_empty) {}
  void set(int pos, Fn f) {
    if (pos < 0 || pos >= N || !f || m_fn[pos]) zlk_positions_fail(m_ice_given, "t_zlk_positions::set", pos, m_what);
    m_fn[pos] = f;
  }
  // Every position filled, else the first empty one is reported.
  void check() const {
    for (int p = 0; p < N; ++p)
      if (!m_fn[p]) zlk_positions_fail(m_ice_empty, "t_zlk_positions::check", p, m_what);
  }
  Fn at(int pos) const { return m_fn[pos]; }

 private:
  const char* m_what;
  int m_ice_given, m_ice_empty;
  Fn m_fn[N] = {};
};
