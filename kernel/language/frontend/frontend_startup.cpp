// Start-up entry of the script front end: every registration of its files, in one
// place.
#include "language/frontend/frontend_startup.h"
#include "language/frontend/tree_stmt.h"
#include "runtime/steps/steps.h"

void frontend_startup() {
  keywords_completion_register();
  zlk_register_startstep(ZLK_START_STATEMENTS, tree_stmt_init);
}
