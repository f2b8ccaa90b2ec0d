// Prints a coefficient in the context's display form through its renderer; a
// zero coefficient is written as the integer 0.
#pragma once
#include <cstdio>
#include "runtime/records/records.h"

class t_cctx;

int aff_coef(t_cctx* cctx, FILE* f, const coef* c);
