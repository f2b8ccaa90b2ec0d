// The global context: created at start-up and put back at reset.
#pragma once

class t_cctx;

// Creates the global context and makes it current on every worker.
t_cctx* zlk_cctx_init();
// Puts the context's settings back to their start values (t_cctx::reset).
void zlk_reset_cctx(t_cctx* cctx);
