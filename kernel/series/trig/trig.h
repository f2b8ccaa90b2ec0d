// Sines and cosines of series linear in an angle, harmonics multiplied by
// arrays, and the angle-free part of a series. The door of series/trig/:
// outside series/ the room is included through this header alone.
#pragma once
#include "series/trig/serie_trig.h"

// The start-up entries of the room's files, called by series_startup.
void serie_trig_register();
