// Per-variable marks of a context: 0 plain, 1 homogeneous, 2 Fourier, with
// the count of marked (leaf) variables.
#pragma once
#include <cstdint>
#include "runtime/containers/zlk_vector.h"

// m_count is meant to equal the number of nonzero slots, whichever mark they hold: marks {1, 0, 2}
// give 2.
class t_varhomogvector : public t_basicvector<int> {
 public:
  explicit t_varhomogvector(uint64_t n = 0) : t_basicvector<int>(n), m_count(0) {
    for (uint64_t i = 0; i < n; ++i) (*this)[i] = 0;
  }
  // Writes the mark alone; m_count does not follow.
  void set(uint64_t i, int v) { (*this)[i] = v; }
  // Callers test the current mark first.
  void setHomogeneousVariable(uint64_t i) { (*this)[i] = 1; ++m_count; }
  void unsetHomogeneousVariable(uint64_t i) { (*this)[i] = 0; --m_count; }
  // Shares m_count with the homogeneous marks, so a slot going from 1 to 2 is unset first, or it
  // would count twice.
  void setFourierVariable(uint64_t i) { (*this)[i] = 2; ++m_count; }
  void unsetFourierVariable(uint64_t i) { (*this)[i] = 0; --m_count; }
  void removeSlot(uint64_t i) {
    // The mark must be read before the base class drops the slot, since afterwards index i no
    // longer designates it.
    if ((*this)[i] != 0) --m_count;
    t_basicvector<int>::removeSlot(i);
  }
  bool isHomogeneousVariable(uint64_t i) const { return (*this)[i] == 1; }
  bool isFourierVariable(uint64_t i) const { return (*this)[i] == 2; }
  bool isLeafVariable(uint64_t i) const { return (*this)[i] != 0; }
  int32_t getcountHomogeneousVariable() const { return m_count; }
  t_varhomogvector* copy() const {
    auto* v = new t_varhomogvector(getsize());
    if (getsize()) v->copydata(*this);
    v->m_count = m_count;
    return v;
  }

 private:
  int32_t m_count;
};
