// The residue kinds: integers modulo p of 8, 16 and 32 bits (T unsigned char,
// short, int), held at byte 0 of the coefficient. Their kind numbers are handed
// out at start-up; every reader takes them from here, never from a constant.
#pragma once
#include <cstdint>
#include <cstdio>
#include "coef/coefkind.h"
#include "runtime/errors/errors.h"

template <class T>
struct t_intmodcoef {
  static inline signed char s_flag = 0;  // 0 until the kind is registered
  static inline eBHTypeCoef s_type = BH_ZERO;

  static int getFlag() { return s_type == BH_ZERO ? -1 : (int)s_type; }
  static T& coef2type(coef& c) { return *reinterpret_cast<T*>(c.data); }
  static const T& coef2type(const coef& c) { return *reinterpret_cast<const T*>(c.data); }
  // A cell holding the residue r, the zero coefficient for r = 0.
  static coef copy2coef(T r) {
    coef c = coef_zero();
    if (r == 0) return c;
    coef2type(c) = r;
    c.flag = s_type;
    return c;
  }
  // The residue of a cell of this kind, 0 for the zero cell; another kind is
  // internal error 1007.
  static void coef2data(T& out, const coef& c) {
    if (c.flag == BH_ZERO) {
      out = 0;
      return;
    }
    if (c.flag != s_type) zlk_iceerror(1007, "t_intmodcoef::coef2data", (int)c.flag);
    out = coef2type(c);
  }
};

// The residue kind by width in bytes (1, 2, 4; 8 is never registered); width 0,
// a setting that never received a modulus, counts as 4.
struct t_intmodcoef_memflag {
  static inline int m_coefflag_8 = -1;
  static inline int m_coefflag_16 = -1;
  static inline int m_coefflag_32 = -1;
  static inline int m_coefflag_64 = -1;

  [[noreturn]] static void badwidth(const char* function, uint64_t n) {
    char text[48];
    snprintf(text, sizeof text, "taille de residu %llu", (unsigned long long)n);
    zlk_iceerror(1000, function, text);
  }

  static int getflag(uint64_t n) {
    switch (n) {
      case 1: return m_coefflag_8;
      case 2: return m_coefflag_16;
      case 0:
      case 4: return m_coefflag_32;
      case 8: return m_coefflag_64;
    }
    badwidth("t_intmodcoef_memflag::getflag", n);
  }
  static int setflag(uint64_t n, int kind) {
    switch (n) {
      case 1: return m_coefflag_8 = kind;
      case 2: return m_coefflag_16 = kind;
      case 4: return m_coefflag_32 = kind;
      case 8: return m_coefflag_64 = kind;
    }
    badwidth("t_intmodcoef_memflag::setflag", n);
  }
};
