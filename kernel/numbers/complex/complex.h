// The complex kinds: complex doubles, quads and machine rationals, Gaussian
// integers and complex GMP rationals, complex intervals, the cell forms of the
// out-of-line kinds, and the machine kinds' conversions into the numeric modes.
// The door of numbers/complex/: outside numbers/ the room is included through
// this header alone.
#pragma once
#include "numbers/complex/intcomplcoef.h"
#include "numbers/complex/zdbl_funcs.h"
#include "numbers/complex/zdblcoef.h"
#include "numbers/complex/zgmpcoef.h"
#include "numbers/complex/zquad_funcs.h"
#include "numbers/complex/zquad_ops.h"
#include "numbers/complex/zquadcoef.h"
#include "numbers/complex/zratcoef.h"
