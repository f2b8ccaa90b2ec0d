/*
 * Grows, shrinks, copies and reorders rank lists, shifting the other ranks when one leaves or
 * moves so that they stay a permutation.
 */
#include "runtime/records/ordre.h"

t_ordre* t_ordre::addSlot(t_ordre* o) {
  int n = o ? (int)o->getsize() + 1 : 1;
  return t_basicvector<int>::addSlot(o, n);
}

void t_ordre::removeSlot(unsigned long long i) {
  // Read before the slot goes: removing slot 0 from 2, 3, 1 leaves 3, 1, which becomes 2, 1.
  const int r = (*this)[i];
  t_basicvector<int>::removeSlot(i);
  for (uint64_t k = 0; k < getsize(); ++k)
    if ((*this)[k] > r) --(*this)[k];
}

t_ordre* t_ordre::copy() const {
  t_ordre* o = new t_ordre((int)getsize());
  if (getsize()) o->copydata(*this);
  return o;
}

void t_ordre::copyFrom(const t_ordre* o) {
  if (getsize()) copydata(*o);
}

bool t_ordre::reorder(int i, int& pos, bool homogeneous, int h, bool forced) {
  const int n = (int)getsize();
  const int old = (*this)[i];
  if (pos == last) pos = homogeneous ? n : n - h;
  // Unless forced, neither the old nor the new rank may be among the last h.
  const bool allowed = forced || (old <= n - h && pos <= n - h);
  if (allowed) {
    // Only ranks between old and pos shift, by one: moving slot 0 of 1, 2, 3 to rank 3 gives 3, 1,
    // 2.
    for (int k = 0; k < n; ++k) {
      if (k == i) continue;
      int& d = (*this)[k];
      if (old <= d && d <= pos) --d;
      else if (pos <= d && d <= old) ++d;
    }
    (*this)[i] = pos;
  }
  if (pos < n) ++pos;
  return allowed;
}
