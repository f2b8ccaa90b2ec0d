// The real C element types that values copy to and from plain C arrays (outside
// calls, binary numerical files), as (name, C type), in the order of the copy
// entries of t_idcommon. The pairs sint/sint32, uint/uint32, sint16/sshort and
// uint16/ushort are one C type under two names.
#pragma once

#define ZLK_C_ELEMENT_TYPES(X)                                                                          \
  X(sint, int) X(uint, unsigned int) X(sint16, short) X(uint16, unsigned short) X(sint32, int)         \
  X(uint32, unsigned int) X(sint64, long long) X(uint64, unsigned long long) X(slong, long)            \
  X(ulong, unsigned long) X(sshort, short) X(ushort, unsigned short) X(double, double) X(float, float) \
  X(longdouble, long double)
