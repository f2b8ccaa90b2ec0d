// Start-up entry of the scheduler.
#pragma once

// Registers the cells, hooks, printers and commands of the scheduler; called once
// by the kernel's start-up, before any table is built.
void parallel_startup();
// Each file's own registrations, called by parallel_startup.
void zlk_threadworkers_register();
