// The products of the recursive polynomials: the list kernels, fused
// multiply-accumulate, products under a monomial truncation, and the truncated
// product of the front door. The door of series/products/: outside series/ the
// room is included through this header alone.
#pragma once
#include "series/products/fmaccpair.h"
#include "series/products/polpmultrmon.h"

// The start-up entries of the room's files, called by series_startup.
void polpmul_register();
void polpmultrmon_register();
void truncated_register();
