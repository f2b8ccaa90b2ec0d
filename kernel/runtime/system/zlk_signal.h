// Process signals. Stop requests (SIGTERM, and SIGABRT sent by another
// process) are blocked in every thread and taken by one dedicated thread,
// which says farewell and ends the process through exit, so the exit handlers
// run. Interrupts are ignored. Crash signals get handlers that run on an
// alternate stack and only write a prepared text before _exit(1).
#pragma once

typedef void (*t_zlk_sighandler)(int);

// Installs the kernel's signal handling; called once at start-up.
void zlk_signalinit();
// Installs a handler for a signal; the value 1 (SIG_IGN) ignores the signal.
void zlk_signal(int sig, t_zlk_sighandler handler);
// For threads that start before zlk_signalinit or outside it (the scheduler's
// workers): blocks the stop signals and gives the thread an alternate stack
// for crash reports.
void zlk_signalthreadinit();
// Rebuilds the crash texts from the current message catalogue; call it once
// the catalogue is registered and whenever the language changes.
void zlk_signalpreparetexts();
// Handles a stop request: the first call prints the farewell line on standard
// output and ends the process with status 1; a later call returns at once.
void zlk_sigctrlc(int sig);
