// Numerical integrators as the rest of the kernel sees them: the equations
// (list_eq_integnum.h), the right-hand sides from plug-in libraries
// (integnum_fcn.h) and from series (integnum_series.h), and the Dormand-Prince
// integrator (dopri8.h); with the room's start-up.
#pragma once
#include "numeric/integrators/list_eq_integnum.h"
#include "numeric/integrators/integnum_fcn.h"
#include "numeric/integrators/integnum_series.h"
#include "numeric/integrators/dopri8.h"

// The start-up step of the plug-in libraries, and the names of the
// integrators' settings, called by numeric_startup.
void zlk_integnumfcn_init();
void integnum_names_register();
