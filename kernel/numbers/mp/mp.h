// The GMP integer and rational kinds and the typed arithmetic, conversions,
// comparisons, powers and fused products of every multiprecision value type
// (GMP, MPFR, MPC, the MPFR interval), and the temporaries released on scope
// exit. The door of numbers/mp/: outside
// numbers/ the room is included through this header alone.
#pragma once
#include "numbers/mp/intfpmp_ops.h"
#include "numbers/mp/intmpcoef.h"
#include "numbers/mp/mp_arith.h"
#include "numbers/mp/mp_cmp.h"
#include "numbers/mp/mp_convert.h"
#include "numbers/mp/mp_fmacc.h"
#include "numbers/mp/mp_funcs.h"
#include "numbers/mp/mp_pow.h"
#include "numbers/mp/mp_tmp.h"
#include "numbers/mp/ratmpcoef.h"
