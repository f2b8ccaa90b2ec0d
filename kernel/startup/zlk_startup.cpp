// Kernel start-up: the composition root. Every layer registers its cells, hooks,
// commands and steps of start-up, reset and exit (runtime/steps/zlk_steps.h) from its
// start-up function; this file calls those functions, bottom layer first.
#include "startup/zlk_startup.h"

#include "algebra/algebra_startup.h"
#include "blocks/blocks_startup.h"
#include "coef/coef_startup.h"
#include "extern/extern_startup.h"
#include "language/commands/commands_startup.h"
#include "language/frontend/frontend_startup.h"
#include "language/interp/interp_startup.h"
#include "numbers/numbers_startup.h"
#include "numeric/numeric_startup.h"
#include "output/output_startup.h"
#include "parallel/parallel_startup.h"
#include "polynomials/polynomials_startup.h"
#include "programs/programs_startup.h"
#include "runtime/runtime_startup.h"
#include "scscp/scscp_startup.h"
#include "series/series_startup.h"
#include "startup/zlk_session.h"

void zlk_startup_register() {
  static bool s_done = false;
  if (s_done) return;
  s_done = true;
  // In the order of kernel/layers.txt: what a layer registers may replace a
  // lower layer's default, never the other way round.
  runtime_startup();
  parallel_startup();
  coef_startup();
  numbers_startup();
  series_startup();
  output_startup();
  blocks_startup();
  polynomials_startup();
  frontend_startup();
  interp_startup();
  numeric_startup();
  algebra_startup();
  extern_startup();
  scscp_startup();
  programs_startup();
  commands_startup();
  zlk_session_register();
}

