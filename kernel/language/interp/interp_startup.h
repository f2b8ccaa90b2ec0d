// Start-up entry of the interpreter.
#pragma once

// Registers the cells, hooks, printers and commands of the interpreter; called
// once by the kernel's start-up, before any table is built.
void interp_startup();
// Each file's own registrations, called by interp_startup.
void arbreid_register();
void libstl_register();
void libstldll_register();
void macro_register();
void runpile_register();
