// Tags of evaluation-stack slots. Only the tags the object model needs so far;
// the interpreter brings the full list.
#pragma once
#include <cstdint>

enum absrun_enum : int32_t {
  kr_end = 2,        // nothing
  kr_opaque = 43,    // the slot owns an object
  kr_nd_opaque = 44  // the slot lends an object owned elsewhere
};
