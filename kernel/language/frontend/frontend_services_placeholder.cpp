// Weak stand-ins for the services of frontend_services.h until their subsystems land;
// the real definitions take over at link time.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "language/frontend/frontend_services.h"
#include "runtime/zlk_error.h"

#define WEAK __attribute__((weak))

