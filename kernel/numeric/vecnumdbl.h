// The real vector of doubles: element access, copies and the indirect sort
// that reports ranking positions.
#pragma once
#include <cstdint>
#include "numeric/vecnum.h"

class t_vecnumdbl : public t_vecnum {
 public:
  // n elements, all 0.
  t_vecnumdbl(char* name, uint64_t n);
  ~t_vecnumdbl() override;
  t_vecnumdbl(const t_vecnumdbl&) = delete;
  t_vecnumdbl& operator=(const t_vecnumdbl&) = delete;

  t_idcommon* Vcopy() const override;
  const char* Vgettypename() const override { return "VECDBL"; }
  virtual void Vset0();
  // The 1-based positions of the elements in increasing order of value into
  // out[0 .. size-1]; equal values in no defined order.
  virtual bool Vqsort_index(unsigned* out) const;

  void set(uint64_t i, double v) { data()[i] = v; }
  void set(uint64_t i, float v) { data()[i] = v; }
  double get(uint64_t i) const { return data()[i]; }

 private:
  double* data() const { return static_cast<double*>(m_data); }
};
