// The representation modes the tests loop over, from the table of modes, so
// that a mode added there is tried by every loop.
#pragma once
#include <cstring>
#include <vector>
#include "runtime/objects/objects.h"

// Every mode that holds a series term by term: all of the table but the
// homogeneous blocks, whose series are sums of blocks with rules of their own.
inline std::vector<const char*> zlk_test_term_modes() {
  std::vector<const char*> out;
#define ZLK_TEST_MODE(NAME, NUMBER, OWNER) \
  if (std::strcmp(#OWNER, "blocks") != 0) out.push_back(#NAME);
  ZLK_MODES(ZLK_TEST_MODE)
#undef ZLK_TEST_MODE
  return out;
}
