// Start-up entry of the script front end: every registration of its files, in one
// place.
#include "language/frontend/frontend_startup.h"

void frontend_startup() {
  keywords_completion_register();
}
