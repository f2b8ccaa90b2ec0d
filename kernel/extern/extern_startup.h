// Start-up and reset entries of the outside C libraries.
#pragma once

void zlk_externfunc_init();
void zlk_externfunc_reset();

// Registers the cells, hooks, printers and commands of the outside C libraries;
// called once by the kernel's start-up, before any table is built.
void extern_startup();
// Each file's own registrations, called by extern_startup.
void extern_type_register();
