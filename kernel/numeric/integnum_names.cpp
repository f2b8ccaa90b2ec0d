// The integrators in table order.
#include <cstring>
#include "numeric/integnum.h"

namespace {
// Translates integrator names to numbers and back; a name's position here is its number, so
// reordering renumbers the integrators.
const char* const s_names[] = {"DOPRI8", "ODEX1", "ADAMS"};
}

int integnum_find_integrator(const char* name) {
  for (int k = 0; k < 3; ++k)
    if (name && strcmp(name, s_names[k]) == 0) return k;
  return -1;
}

const char* integnum_find_integrator(int number) { return number >= 0 && number < 3 ? s_names[number] : nullptr; }
