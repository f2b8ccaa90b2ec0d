// Start-up entry of the outside C libraries: every registration of its files, in
// one place.
#include "extern/extern_startup.h"

void extern_startup() {
  extern_type_register();
}
