// Evaluation of series: in complex double, by the fast evaluator, and at given
// values of some of their variables. The door of series/eval/: outside series/
// the room is included through this header alone.
#pragma once
#include "series/eval/serie_evaldbl.h"
#include "series/eval/serie_evalfast.h"
#include "series/eval/serie_evalnum.h"

// The start-up entries of the room's files, called by series_startup.
void serie_evalfast_register();
