// Start-up entry of the command bindings.
#pragma once

// Registers the start-up step that binds every command handler; called once by
// the kernel's start-up, before any table is built.
void commands_startup();
