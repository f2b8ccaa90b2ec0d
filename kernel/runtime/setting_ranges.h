// Limits {minimum, maximum} of the integer and of the size settings, one row
// ZLK_RANGE_<tag> a setting the table of words (language/frontend/words.txt)
// gives a range. Apart from the state header: a new range recompiles only the
// files that read a limit.
#pragma once
#include <cstdint>

enum : int {
#define ZLK_SETTING_RANGE(tag, lo, hi) ZLK_RANGE_##tag,
#include "words_ranges.inc"
  ZLK_RANGES_INT
};
enum : int {
#define ZLK_SETTING_RANGE_SIZE(tag, lo, hi) ZLK_RANGE_##tag,
#include "words_ranges.inc"
  ZLK_RANGES_SIZE
};
extern int32_t table_varglobal_int[ZLK_RANGES_INT][2];
extern uint64_t table_varglobal_sizet[ZLK_RANGES_SIZE][2];
