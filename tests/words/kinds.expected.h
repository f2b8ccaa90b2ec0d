// Made from table.txt when the kernel is built: do not edit.
// Node kinds of syntax trees. The values travel in the OpenMath form of trees and
// are read back by number, so they never change.
#pragma once
#include <array>
#include <cstdint>

enum etreeabs : int32_t {
  et_lpara_int = 0x3fffffff,
  et_show_set = 0x40000000,
  et_set_set = 0x40000001,
  et_zeta = 0x40000002,
  et_abc = 0x40000003,
  et_last = 0x40000004,
  et_show_big = 0x40000006,
  et_get_big = 0x40000007,
  et_set_big = 0x40000008,
  et_show_flag = 0x40000009,
  et_set_flag = 0x4000000a,
  et_show_count = 0x4000000b,
  et_hidden = 0x4000000c,
};

// First and last value of the node kinds proper (et_lpara_int aside).
constexpr int32_t et_first_kind = 0x40000000;
constexpr int32_t et_last_kind = 0x4000000c;
// Values between them that name no kind.
constexpr std::array<int32_t, 1> et_unused_kinds{0x40000005};
// Whether a number read from outside is one of the node kinds above.
bool treeabs_iskind(int32_t kind);
