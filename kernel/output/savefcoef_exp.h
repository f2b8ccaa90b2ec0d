// Head of one coefficient line of a formatted series file.
#pragma once
#include <cstdio>

// Writes the kind as "%2d  ", the nexp given exponents as "%4d", then "%4d" of 0 up
// to ncol columns. Returns 1 when the last write reported a positive count.
int saveFcoef_exp(FILE* f, int kind, int nexp, int ncol, const int* exps);
