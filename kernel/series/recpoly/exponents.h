// Exponents of the recursive polynomials are 32-bit integers: a result's
// exponents are formed in 64 bits and checked before anything is built, and a
// walk over a range of degrees never steps past the ends of the 32-bit range.
#pragma once
#include <cstddef>
#include <cstdint>
#include "runtime/errors/errors.h"

// Whether every exponent from lo to hi (formed in 64 bits) fits in 32 bits;
// else run-time error 705.
inline bool zlk_exponents_fit(int64_t lo, int64_t hi) {
  if (lo >= INT32_MIN && hi <= INT32_MAX) return true;
  zlk_runerror(705);
  return false;
}

// Whether a dense array of one cell of the given bytes per degree may span
// lo..hi (formed in 64 bits): the degrees fit in 32 bits (else error 705) and
// the array, built beside the operands it comes from, twice over in memory
// (else error 375 with its bytes), and the system gives a block of that size
// now (else error 436). An empty span (hi < lo) always fits.
bool zlk_densespan_fits(int64_t lo, int64_t hi, size_t cellbytes);

// The degrees lo..hi in ascending order (none when hi < lo), for a range-for:
// the count is kept in 64 bits, so a range that ends at 2^31 - 1 ends. With
// until_error the walk also ends before the first degree met while a run-time
// error is set.
class zlk_degrees {
 public:
  static constexpr bool until_error = true;
  class iterator {
   public:
    iterator(int64_t d, bool stop) : m_d(d), m_stop(stop) {}
    int operator*() const { return (int)m_d; }
    iterator& operator++() {
      ++m_d;
      return *this;
    }
    bool operator!=(const iterator& o) const { return m_d != o.m_d && !(m_stop && zlk_errorflag()); }

   private:
    int64_t m_d;
    bool m_stop;
  };
  zlk_degrees(int lo, int hi, bool stop = false)
      : m_lo(lo), m_end(hi < lo ? (int64_t)lo : (int64_t)hi + 1), m_stop(stop) {}
  iterator begin() const { return iterator(m_lo, m_stop); }
  iterator end() const { return iterator(m_end, m_stop); }

 private:
  int64_t m_lo, m_end;
  bool m_stop;
};
