// Names of the numerical integrators, as the settings choose them.
#pragma once

// The integrator's number (0 DOPRI8, 1 ODEX1, 2 ADAMS), by exact name; -1 for any
// other name.
int integnum_find_integrator(const char* name);
// The name of integrator 0 .. 2; null for any other number.
const char* integnum_find_integrator(int number);
