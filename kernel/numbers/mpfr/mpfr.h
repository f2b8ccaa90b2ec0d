// The MPFR real kind and the MPC complex kind, at the context's precision. The
// door of numbers/mpfr/: outside numbers/ the room is included through this
// header alone.
#pragma once
#include "numbers/mpfr/fpmpcoef.h"
