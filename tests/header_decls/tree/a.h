#pragma once
// Functions for the scan of one declaration per function: b.h declares some of
// them again (the repeats it must report) and others only look alike (an
// overload, another namespace, a definition in the header that declares it).
#include <cstdint>
#include "m.h"

namespace zz {
int twice(std::int32_t x);
int overload(int x);
struct box {
  int get() const;
};
}  // namespace zz

inline int defined_twice(long x) { return static_cast<int>(x); }
int declared_and_defined(int x);
inline int declared_and_defined(int x) { return x; }
int in_global(int x);
extern "C" int c_entry(int x);
DECLARE_MADE(macro)
