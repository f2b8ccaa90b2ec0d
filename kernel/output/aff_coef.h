// Prints a coefficient in the context's display form through its renderer.
#pragma once
#include <cstdio>
#include "coef/coef.h"

class t_cctx;

int aff_coef(t_cctx* cctx, FILE* f, const coef* c);
