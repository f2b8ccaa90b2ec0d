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

// Whether value lies in the limits of row (a ZLK_RANGE_<tag>).
inline bool set_check_varglobale(int row, int32_t value) {
  return table_varglobal_int[row][0] <= value && value <= table_varglobal_int[row][1];
}
inline bool set_check_varglobale_sizet(int row, uint64_t value) {
  return table_varglobal_sizet[row][0] <= value && value <= table_varglobal_sizet[row][1];
}
