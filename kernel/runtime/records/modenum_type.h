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

// A mode a script can name: what a tree or a context read from outside may hold.
inline bool modenum_isscriptmode(int32_t m) { return m >= NUMDBL && m < NUMINTMOD; }
