// Weak stand-ins for the services of frontend_services.h until their subsystems land;
// the real definitions take over at link time.
#include <strings.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "language/frontend/frontend_services.h"
#include "runtime/zlk_error.h"

#define WEAK __attribute__((weak))

WEAK int zlk_readoptions_find(const char* name) {
  if (strcasecmp(name, "skipbrokenlines") == 0) return 1;
  if (strcasecmp(name, "skipemptylines") == 0) return 2;
  zlk_runerror(652, name);
  return 0;
}
