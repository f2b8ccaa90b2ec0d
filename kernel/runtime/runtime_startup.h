// Start-up entry of the runtime.
#pragma once

// Registers the printers of the runtime's own records; called once by the
// kernel's start-up, before any other subsystem registers.
void runtime_startup();
