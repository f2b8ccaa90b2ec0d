// Start-up, reset and exit entries of the outside programs: the plotters and
// the sessions of outside algebra programs.
#pragma once

void idocas_client_vtable_init();
void ocas_init();
void ocas_exit();
void zlk_plot_init();
void zlk_plot_reset();

// Registers the session values, the plotters' hooks and the steps of start-up,
// reset and exit of both; called once by the kernel's start-up, before any
// table is built.
void programs_startup();
// Each file's own registrations, called by programs_startup.
void plot_hooks_register();
