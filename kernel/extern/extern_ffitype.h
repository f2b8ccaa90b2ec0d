// The call types of the C declaration language's records on this platform
// (x86-64, System V): the libffi type of a value, and the room a record takes
// in a call buffer or a structure.
#pragma once
#include <ffi.h>
#include <cstdint>
#include "extern/extern_argtype.h"

// The call type of a record's code in value form: its libffi type, or null
// when the code has none (a structure gives its descriptor, which may be null
// when it has no fields; opaque and built-in codes give a pointer).
ffi_type* zlk_externfunc_valuetype(const t_externfunc_argtype& r);
// Bytes of one element of the code (a pointer's target, an array's element, a
// value); -1 when the code has no size.
int64_t zlk_externfunc_elementsize(const t_externfunc_argtype& r);
// Whether the code's values cross a call only through pointers: libffi has no
// type for binary128, and scalar complex values have no conversion.
bool zlk_externfunc_pointeronly(int32_t code);

// A reference record's area in a call buffer: its pointer words (one per
// level, each holding the address of the next, the last the address of the
// elements' room) and that room, both aligned to refalign; chainbytes is the
// room's offset from the first word.
uint64_t zlk_externfunc_refalign(const t_externfunc_argtype& r);
uint64_t zlk_externfunc_chainbytes(const t_externfunc_argtype& r);

// The call type of a record, the room it takes at byte offset base (its size
// and the gap before its value, both set in size and gap) and its outside type;
// null when the code has no call type.
ffi_type* zlk_externfunc_ffigettype(const t_externfunc_argtype& r, uint64_t& size, bool forresult, uint64_t base,
                                    uint64_t& gap, t_extern_type*& type);
