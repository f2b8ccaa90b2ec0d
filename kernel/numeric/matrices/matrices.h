// Matrix algebra on arrays as the rest of the kernel sees it (matrix.h) and
// the BLAS and LAPACK entries loaded on first use (lapack_ref.h).
#pragma once
#include "numeric/matrices/lapack_ref.h"
#include "numeric/matrices/matrix.h"
