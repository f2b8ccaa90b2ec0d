// Kernel start-up, reset and exit, and the exported functions that reach the
// printers and the operation table.
#pragma once
#include <cstddef>

class t_cctx;

extern "C" {
// Starts the kernel on the calling thread (which becomes the master thread) and
// returns the global context. mode 0 prints the banner, 10000 serves SCSCP clients
// before returning; render chooses the renderer (see zlk_setrender).
t_cctx* zelk_init(int mode, int render);
// zelk_init(0, 0).
t_cctx* inizelk();
// Puts a running kernel back into its freshly started state; refused (error 88)
// inside a loop or a procedure.
void zlk_reset();
// Installs a new renderer of that kind in the context (null: the current one):
// 1 console text framed for the front end, 2 TeX, 3 MathML, 4 HTML, else plain text.
void zlk_setrender(t_cctx* cctx, int kind);
// Size in bytes of a coefficient of that kind; SIZE_MAX for a negative kind.
size_t zlk_get_BHSize(signed char kind);
}

// Every subsystem's registrations (cells, hooks, printers, commands, steps of
// start-up, reset and exit), bottom layer first; the first thing zelk_init
// does, and a no-op after the first call. A program that uses the kernel
// without starting it calls this first.
void zlk_startup_register();
// A host's own start-up step, run by zelk_init once the scheduler and every
// subsystem are up and before the library's start-up procedures and the start
// files run (which may define procedures that ask whether loops can be
// distributed). Null: none.
void zlk_sethostinit(void (*step)(t_cctx* cctx));
// Exit handler registered by zelk_init.
void zelk_exit();
// Closes the file that print still writes to, if any: false when what was
// written to it could not be kept (error 338 shown). The console calls it
// before it ends, so that the exit status can say so; zelk_exit does it too
// for programs that do not.
bool zlk_closefiles();
