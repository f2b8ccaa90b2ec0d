// Series and polynomials evaluated over numerical vectors as the rest of the
// kernel sees them: the fast evaluator's kernels per vector kind
// (vecnum_poleval.h) and the container of compiled series (poleval_container.h);
// with the room's registrations.
#pragma once
#include "numeric/evaluators/vecnum_poleval.h"
#include "numeric/evaluators/poleval_container.h"

// The whole-vector evaluation cells and evalnum's hooks, called by
// numeric_startup.
void vecnum_evalblock_register();
void vecnum_evalser_register();
