// Source location of a syntax-tree node, passed and stored by value.
#pragma once
#include <cstdint>

struct t_tree_loc {
  int32_t tl_first_line = -1;    // first line, counted from 0
  int32_t tl_line_start = -1;    // offset of the start of that line in the shared text
  int32_t tl_first_offset = -1;  // offset of the first character
  int32_t tl_last_line = -1;     // last line, counted from 1 (shown in messages)
  int32_t tl_last_offset = -1;   // offset of the last character, inclusive
  bool valid() const {
    return tl_first_line != -1 && tl_line_start != -1 && tl_first_offset != -1 &&
           tl_last_line != -1 && tl_last_offset != -1;
  }
};

// The location of a node the kernel makes itself, read from no script text.
inline constexpr t_tree_loc kNoLoc{};
