// Head of one coefficient line of a formatted series file.
#pragma once
#include <cstdio>

// Writes the kind as "%2d  ", the nexp given exponents as " %3d", then " %3d" of 0
// up to ncol columns (the width of "%4d" for small exponents, and a blank
// before a wide one). Returns 1 when the last write reported a positive count.
int saveFcoef_exp(FILE* f, int kind, int nexp, int ncol, const int* exps);

// Reads n exponents with "%d" into exps, stopping at the first one not read or
// whose read set errno; true when all n were read.
bool loadFcoef_exp(FILE* f, int n, int* exps);
