/*
 * Declares names from a.h again, mixing true repeats with look-alikes.
 */
#pragma once
#include "a.h"
#include "m.h"

namespace zz {
// A repeat despite the spelling: std::int32_t is int here.
int twice(int);
int overload(double x);
}  // namespace zz

inline int zz::box::get() const { return 1; }
inline int defined_twice(long y) { return static_cast<int>(y) + 1; }
namespace yy {
int in_global(int x);
}
extern "C" int c_entry(int);
DECLARE_MADE(macro)
