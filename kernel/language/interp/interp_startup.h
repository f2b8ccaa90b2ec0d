// Start-up, reset and exit entries of the interpreter.
#pragma once

class t_cctx;

// Registers the cells, hooks, printers, commands and steps of start-up, reset
// and exit of the interpreter; called once by the kernel's start-up, before
// any table is built.
void interp_startup();
// Each file's own registrations, called by interp_startup.
void arbreid_register();
void libstl_register();
void libstldll_register();
void macro_register();
void runpile_register();

// The kernel reset that the "reset" statements run; start-up registers it. Until
// then they are run-time error 701.
void tree_int_setreset(void (*reset)());
// Whether a reset may run now: not while a loop or a procedure runs (run-time
// error 88 then).
bool tree_run_mayreset(t_cctx* cctx);
// Closes the file that print writes to, if any (kernel start, reset and end);
// false when what was written to it could not be kept (error 338 shown).
bool tree_close_file_double();

// Runs the start files (etc/zelk.ini of the installation, ~/.zelk, zelk.ini of
// the folder current at the first call); 1 when at least one was run. The last
// step of start-up and of reset.
int loadstartfile(t_cctx* cctx);
void interp_run_startfiles(t_cctx* cctx);

// The interpreter's other steps. The module loader and the system extension
// libraries of libstldll.dat.
void interp_start_extensions(t_cctx* cctx);
// The script library of procedures (start-up, and again at reset).
void interp_load_library(t_cctx* cctx);
// The library's procedures marked to run at start.
void interp_run_oninit(t_cctx* cctx);
// At exit, with a context: the file print writes to closed.
void interp_exit_printfile(t_cctx* cctx);
