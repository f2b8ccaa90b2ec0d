// Start-up entry of the coefficient table.
#pragma once

class t_cctx;

// Registers the cells, hooks, printers and commands of the coefficient table;
// called once by the kernel's start-up, before any table is built.
void coef_startup();
// The coefficient table's start-up steps: the per-kind tables of sizes, zeros
// and ones, empty; then the table and every kind's record.
void coef_start_kindtables();
void coef_start_kinds(t_cctx* cctx);
// Each file's own registrations, called by coef_startup.
void coefcree_register();
void coefvtable_register();
void count_register();
void util_register();
