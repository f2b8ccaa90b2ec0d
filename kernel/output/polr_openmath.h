// OpenMath writer of the sparse (kind 1) and dense (kind 4) series polynomials.
#pragma once
#include "runtime/coef.h"

class t_cctx;
struct SCSCP_stFileclient;

// The export_openmath cell of both kinds: the terms in ascending degree as
// "polyr" (multivariate) or "polyu" polynomial terms, or as an arith1 sum where
// the context does not allow that dictionary. Non-zero when the last write
// succeeded.
int polr_export_openmath_coef(t_cctx* ctx, coef const* c, SCSCP_stFileclient** client, bool multivariate);
