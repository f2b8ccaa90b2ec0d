// The usual functions of a coefficient of any kind, the hypergeometric function
// and Laplace coefficients, Taylor series of the usual functions, the degree a
// real power gives, determinants of number matrices, the OpenMath of numbers.
// The door of numbers/functions/: outside numbers/ the room is included through
// this header alone.
#pragma once
#include "numbers/functions/exponent_degree.h"
#include "numbers/functions/hypergeo.h"
#include "numbers/functions/matrix_det.h"
#include "numbers/functions/serfunc.h"
