// Reference-counted source text that syntax trees, procedures and run piles
// point into; error reports show an excerpt of it.
#pragma once
#include <cstdint>

struct treesharedcode {
  char* name;          // file name (owned copy) or null
  char* text;          // the text
  int32_t references;  // 1 at creation; changed only atomically
  int32_t length;      // length of the text
  int32_t ownstext;    // non-zero: the text is freed with the record
  int32_t capacity = 0;  // bytes allocated for an owned text that may grow in place
};
