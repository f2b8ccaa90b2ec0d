// Start-up entry of the command bindings: every registration of its files, in
// one place.
#include "language/commands/commands_startup.h"
#include "language/commands/cmd_bind.h"
#include "language/commands/cmd_help.h"
#include "language/frontend/syntax_hint.h"
#include "runtime/steps/steps.h"

void commands_startup() {
  zlk_register_startstep(ZLK_START_COMMANDS, tree_int_bind_commands);
  tree_syntax_setcallforms(help_callforms);
}
