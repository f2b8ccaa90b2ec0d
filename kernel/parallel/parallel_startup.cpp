// Start-up entry of the scheduler: every registration of its files, in one place.
#include "parallel/parallel_startup.h"

void parallel_startup() {
  zlk_threadworkers_register();
}
