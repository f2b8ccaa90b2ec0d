// The factorised printers of numbers and the text forms of a double that every
// machine kind prints with. The door of numbers/text/: outside numbers/ the
// room is included through this header alone.
#pragma once
#include "numbers/text/affnum.h"
#include "numbers/text/dblcoef_text.h"

// The start-up entries of the room's files, called by numbers_startup.
void dblcoef_text_register();
