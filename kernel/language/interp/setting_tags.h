// The settings of the table of words (language/frontend/words.txt), numbered in
// the order of their names: a slot tagged kr_setting holds one in its value's i.
// Only the language includes it, so that a new setting recompiles the
// interpreter, not every user of the slot tags.
#pragma once
#include <cstdint>

enum t_setting : int32_t {
#define ZLK_SETTING_TAG(tag) setting_##tag,
#include "words_settings.inc"
  setting_count
};
