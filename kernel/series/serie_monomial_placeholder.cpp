// Recognising a series that is one variable to the power 1, until the series
// calculus lands: no series is taken for a variable yet, so a series where a
// variable is expected stays run-time error 63.
#include "runtime/zlk_placeholder.h"
#include "series/serie.h"

ZLK_PLACEHOLDER t_variable* tree_serie_monomial_x1(t_cctx*, t_idcommon*) { return nullptr; }
