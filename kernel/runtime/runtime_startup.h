// Start-up entry of the runtime.
#pragma once

class t_cctx;

// Registers the printers of the runtime's own records and its steps of
// start-up and reset (runtime/steps/zlk_steps.h); called once by the kernel's
// start-up, before any other subsystem registers.
void runtime_startup();

// The runtime's start-up steps.
// Buffer sizes, the error flag, the streams, the language "fr", the message
// layer and the run-time errors.
void runtime_start_messages();
// The signal handlers, NaN and infinity, the user's language and the kernel's
// catalogue.
void runtime_start_signals();
// The identifier type table and the rows of every registered type.
void runtime_start_idtypes();
void runtime_start_eps(t_cctx* cctx);
