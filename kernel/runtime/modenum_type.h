// The numeric mode: which number kind new numbers take.
#pragma once
#include <cstdint>

enum t_eModeNum : int32_t {
  NUMDBL = 0,
  NUMRAT = 1,
  NUMRATMP = 2,
  NUMQUAD = 3,
  NUMFPMP = 4,
  NUMDBLINT = 5,
  NUMQUADINT = 6,
  NUMINTMOD = 7,  // set only by the modular algorithms; has no script name
};
