// The coefficient value: 32 bytes passed by value, 28 bytes of payload and the
// kind byte at offset 28. Every number and every series body travels as one.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

// The kind byte. Which kinds exist, and what each one does, is the
// coefficient layer's business (coef/coefkind.h): the value only carries the
// byte, and kind 0 is zero.
enum eBHTypeCoef : signed char;
// Kind bytes run from 0 to 127: the size of every per-kind table. The fixed
// kinds lie below 64; start-up hands out the ones from 64 on, up to 127.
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
inline void coef_setzero(coef& c) { c.flag = eBHTypeCoef{}; }
inline coef coef_zero() {
  coef c;
  std::memset(&c, 0, sizeof c);
  return c;
}
// Zero is the kind byte alone.
inline bool zlk_iszero(const coef& c) { return c.flag == eBHTypeCoef{}; }
// Hand-over: dst takes the 32 bytes, src is left as zero.
inline void move(coef& dst, coef& src) {
  dst = src;
  src.flag = eBHTypeCoef{};
}

// Statistics counters: 64-bit so that large series do not wrap them.
typedef int64_t t_statcount;

// Heap pointer held in bytes 0..7.
template <class P>
inline P& coef_ptr(coef& c) { return *reinterpret_cast<P*>(c.data); }
template <class P>
inline P coef_ptr(const coef& c) { return *reinterpret_cast<P const*>(c.data); }
