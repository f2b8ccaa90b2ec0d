// Start-up entry of the scheduler.
#pragma once

// Registers the cells, hooks, printers and commands of the scheduler and its
// steps of start-up and exit; called once by the kernel's start-up, before any
// table is built.
void parallel_startup();
// Each file's own registrations, called by parallel_startup.
void zlk_threadworkers_register();

// The scheduler's start-up steps: the scheduler itself, then (once the thread
// utilities are up) the processor count it found, kept in _cpu and passed to
// OpenMP as OMP_THREAD_LIMIT, and its idle function.
void parallel_start_scheduler();
void parallel_start_cpu();
// OMP_THREAD_LIMIT set to most's text, left as it is when it holds it
// already; without an argument, the count the start-up step exports.
void parallel_export_threadlimit(int most);
void parallel_export_threadlimit();
