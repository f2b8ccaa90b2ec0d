// Start-up entry of the coefficient table.
#pragma once

// Registers the cells, hooks, printers and commands of the coefficient table;
// called once by the kernel's start-up, before any table is built.
void coef_startup();
// Each file's own registrations, called by coef_startup.
void coefcree_register();
void coefvtable_register();
void count_register();
void util_register();
