// Flat loops over arrays of numbers and the row products numeric polynomials
// multiply by: by FFTW's transform, by one packed integer product, term by
// term. The door of numbers/rows/: outside numbers/ the room is included
// through this header alone.
#pragma once
#include "numbers/rows/dbl_fftmul.h"
#include "numbers/rows/mp_kron.h"
#include "numbers/rows/mp_vfmacc.h"
#include "numbers/rows/vecmachine.h"
