// The residue kinds: integers modulo p of 8, 16 and 32 bits (T unsigned char,
// short, int), held at byte 0 of the coefficient. Their kind numbers are handed
// out at start-up; every reader takes them from here, never from a constant.
#pragma once
#include "coef/coefkind.h"

template <class T>
struct t_intmodcoef {
  static inline signed char s_flag = 0;  // 0 until the kind is registered
  static inline eBHTypeCoef s_type = BH_ZERO;

  static T& coef2type(coef& c) { return *reinterpret_cast<T*>(c.data); }
  static const T& coef2type(const coef& c) { return *reinterpret_cast<const T*>(c.data); }
};
