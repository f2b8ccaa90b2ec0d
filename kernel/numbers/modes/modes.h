// The numeric mode setting (_modenum) and the conversion of coefficients into a
// mode. The door of numbers/modes/: outside numbers/ the room is included
// through this header alone.
#pragma once
#include "numbers/modes/modenum.h"
#include "numbers/modes/modenum_convert.h"

// The start-up entries of the room's files, called by numbers_startup.
void modenum_register();
void modenum_convert_register();
