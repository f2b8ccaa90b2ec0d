// A variable ordering: entry i is the 1-based rank of the variable whose
// context index is i. Ranks are a permutation of 1..size.
#pragma once
#include <cstdint>
#include "runtime/containers/zlk_vector.h"

class t_ordre : public t_basicvector<int> {
 public:
  // Ordering kinds a context keeps (0..3).
  enum eordre : int32_t { eordre0 = 0, eordre1 = 1, eordre2 = 2, eordre3 = 3 };
  static constexpr int last = 2147483647;  // requested rank: the last allowed one

  explicit t_ordre(int n = 0) : t_basicvector<int>(n) {}

  // Appends a slot ranked last; a null ordering gives a new one of one slot.
  static t_ordre* addSlot(t_ordre* o);
  // Removes slot i; higher ranks move down by one.
  void removeSlot(unsigned long long i);
  t_ordre* copy() const;
  void copyFrom(const t_ordre* o);
  void setordre(unsigned long long i, int r) { (*this)[i] = r; }
  // Moves slot i to rank pos (h: number of homogeneous ranks at the end).
  // pos advances by one while below the size, allowed or not.
  bool reorder(int i, int& pos, bool homogeneous, int h, bool forced);
  int reorder_init() const { return 1; }
};
