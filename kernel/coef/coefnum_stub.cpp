// Stand-in for the equality entries of numbers until they land.
#include "coef/coef_neighbours.h"
#include "runtime/zlk_placeholder.h"

ZLK_PLACEHOLDER int egal_t_coef_default(coef const*, coef const*) { return 0; }
