// One index or index range of an array access, passed by value.
#pragma once
#include <cstdint>

struct tabnum_borne {
  int32_t first;  // an omitted bound holds INT32_MIN
  int32_t last;
  int32_t step;
  int32_t flag;  // 1: written as a range, 0: the single index `first`
};
