// The integrators in table order.
#include <cstring>
#include "numeric/integrators/integnum.h"
#include "runtime/objects/objects.h"
#include "numeric/integrators/integrators.h"

namespace {
const char* const s_names[] = {"DOPRI8", "ODEX1", "ADAMS"};
}

int integnum_find_integrator(const char* name) {
  for (int k = 0; k < 3; ++k)
    if (name && strcmp(name, s_names[k]) == 0) return k;
  return -1;
}

const char* integnum_find_integrator(int number) { return number >= 0 && number < 3 ? s_names[number] : nullptr; }

namespace {
// The settings "_integnum" choose and show the integrators by these names.
}  // namespace

void integnum_names_register() {
  varzelk_setintegrators(static_cast<int (*)(const char*)>(integnum_find_integrator),
                         static_cast<const char* (*)(int)>(integnum_find_integrator));
}
