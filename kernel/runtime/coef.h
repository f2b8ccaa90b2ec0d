// The coefficient value: 32 bytes passed by value, 28 bytes of payload and the
// kind byte at offset 28. Every number and every series body travels as one.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

// Coefficient kinds. The numbers are written into series files: never renumber.
enum eBHTypeCoef : signed char {
  BH_ZERO = 0,
  BH_POLY = 1,      // sparse recursive polynomial
  BH_DBL = 2,
  BH_ZDBL = 3,
  BH_POLP = 4,      // dense recursive polynomial
  BH_HOMOG = 5,     // homogeneous blocks
  BH_HDAL = 6,      // d'Alembert blocks
  BH_RAT = 7,       // machine rational
  BH_ZRAT = 8,
  BH_QUAD = 9,
  BH_ZQUAD = 10,
  BH_INTDBL = 11,
  BH_ZINTDBL = 12,
  BH_INTQUAD = 13,
  BH_ZINTQUAD = 14,
  BH_DIVISOR = 15,  // rational fraction
  BH_FOURIER = 16,
  BH_UNUSED17 = 17,
  BH_RATMP = 18,
  BH_ZRATMP = 19,
  BH_FPMP = 20,
  BH_ZFPMP = 21,
  BH_INTMP = 22,
  BH_ZINTMP = 23,
  BH_UNUSED24 = 24,
  BH_POLRDDBL = 25,
  BH_POLRDZDBL = 26,
  BH_POLRDINTMP = 27,
  BH_POLRDZINTMP = 28,
  BH_POLRDZRATMP = 29,
  BH_POLRDFPMP = 30,
  BH_POLRDZFPMP = 31,
  BH_POLRDQUAD = 32,
  BH_POLRDZQUAD = 33,
  BH_POLRDRATMP = 34,
  BH_POLRSDBL = 35,
  BH_POLRSZDBL = 36,
  BH_POLRSINTMP = 37,
  BH_POLRSZINTMP = 38,
  BH_POLRSRATMP = 39,
  BH_POLRSZRATMP = 40,
  BH_POLRSFPMP = 41,
  BH_POLRSZFPMP = 42,
  BH_POLRSQUAD = 43,
  BH_POLRSZQUAD = 44,
  BH_POLRSINTDBL = 45,
  BH_POLRDINTDBL = 54,
  BH_POLRDINTMODT16 = 57,
  BH_POLRDINTMODT32 = 60,
  BH_POLRDINTMODT8 = 62,
  // 64, 65, 66: residues handed out at start-up (zlk_coefnum_register); read the
  // number from the registration, never from a constant.
  BH_MAXKIND = 127,
};
inline constexpr int ZLK_COEF_NKIND = 128;

// Block compaction: dense, 16-bit positions, 32-bit positions.
enum eBHTypeCompact : int32_t { eBHTypeCompact_NO = 0, eBHTypeCompact_SHORTINDICE = 1, eBHTypeCompact_INDICE = 2 };

struct alignas(8) coef {
  unsigned char data[28];  // payload, or a pointer to an owned heap cell in bytes 0..7
  eBHTypeCoef flag;        // kind
  unsigned char pad[3];    // never read
};
static_assert(sizeof(coef) == 32, "coef travels as 32 bytes");
static_assert(offsetof(coef, flag) == 28, "kind byte at offset 28");

inline eBHTypeCoef coef_getflag(const coef& c) { return c.flag; }
// The kind as a row or column index of the operation table.
inline int coef_col(const coef& c) { return (unsigned char)c.flag; }
inline void coef_setzero(coef& c) { c.flag = BH_ZERO; }
inline coef coef_zero() {
  coef c;
  std::memset(&c, 0, sizeof c);
  return c;
}
// Zero is the kind byte alone.
inline bool zlk_iszero(const coef& c) { return c.flag == BH_ZERO; }
// Hand-over: dst takes the 32 bytes, src is left as zero.
inline void move(coef& dst, coef& src) {
  dst = src;
  src.flag = BH_ZERO;
}

// Statistics counters: 64-bit so that large series do not wrap them.
typedef int64_t t_statcount;

// Heap pointer held in bytes 0..7.
template <class P>
inline P& coef_ptr(coef& c) { return *reinterpret_cast<P*>(c.data); }
template <class P>
inline P coef_ptr(const coef& c) { return *reinterpret_cast<P const*>(c.data); }
