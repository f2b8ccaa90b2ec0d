// Display of Fourier blocks (kind 16): the factorized and distributed printers
// of the kind, the monomial of a one-monomial block, and the cosine display.
#pragma once
#include <cstdio>
#include "coef/coef_reptypes.h"

class t_cctx;
struct list_sortie;
struct list_double_sortie;

// Nested parentheses, one level per outer variable; printone is not used and
// numberwritten is set at the end.
int cf_sortie_fact(t_cctx* ctx, FILE* f, const fourcoef& c, bool printone, bool first, bool inproduct, int layout,
                   bool& numberwritten);
// Each non-zero element a leaf of the distributed display, its powers after
// the pending ones.
int cf_sortie_dist(t_cctx* ctx, FILE* f, fourcoef c, list_sortie* head, list_sortie* tail, int first);
// The monomial of the first non-zero element, in plain text: "*x**2*y".
int cf_sortie_dist_semidist(FILE* f, fourcoef c);
// The cosine display: the block walked variable by variable, the powers -k and
// k of an exponential variable together.
void cfprintcoef_bycos(t_cctx* ctx, FILE* f, coef* c, list_sortie* pending, list_sortie* tail,
                       list_double_sortie* angle, coef phase, int* first);
