// Weak stand-ins for the services of frontend_services.h until their subsystems land;
// the real definitions take over at link time.
#include <strings.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "language/frontend_services.h"
#include "runtime/zlk_error.h"

#define WEAK __attribute__((weak))

WEAK int zlk_readoptions_find(const char* name) {
  if (strcasecmp(name, "skipbrokenlines") == 0) return 1;
  if (strcasecmp(name, "skipemptylines") == 0) return 2;
  zlk_runerror(652, name);
  return 0;
}

// Declared type names: only the names, enough for the scanner.
static std::vector<std::string>& declared_types() {
  static std::vector<std::string> names;
  return names;
}

WEAK int zlk_register_declaretype(int, const char* name, bool, bool, bool, bool, bool) {
  declared_types().push_back(name);
  return 1;
}

WEAK bool zlk_declaretype_find(t_cctx*, const char* name) {
  for (const std::string& n : declared_types())
    if (n == name) return true;
  return false;
}
