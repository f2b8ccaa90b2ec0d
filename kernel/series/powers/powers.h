// Powers of coefficients by integer, real and complex exponents, exponentials
// and logarithms of series, their cell recurrences and the size bound drawn
// before a power. The door of series/powers/: outside series/ the room is
// included through this header alone.
#pragma once
#include "series/powers/power_size.h"
#include "series/powers/serie_exp.h"
#include "series/powers/serie_power.h"

// The start-up entries of the room's files, called by series_startup.
void serie_exp_register();
void serie_power_register();
