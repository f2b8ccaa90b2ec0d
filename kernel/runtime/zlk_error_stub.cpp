// Temporary error layer: prints the bare numbered form until the catalogues land.
#include "runtime/zlk_error.h"
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

std::atomic<int> Erreur_Execution{0};

void zlk_runerror_init() {}
// Registered hooks are dropped, so the fatal and internal errors below exit without calling one.
void zlk_setfunchook_fatalerror(int, t_hook_fatalerror) {}
void zlk_setfunchook_iceerror(int, t_hook_iceerror) {}
void zlk_setfunchook_msgerror(int, t_hook_msgerror) {}
const char* zlk_getmsginfoid(int, int) { return "message inconnu"; }
const char* zlk_getmsginfo(int) { return "message inconnu"; }
const char* zlk_getmsgerror(int) { return "message inconnu"; }

// Prints only while the error flag is clear, then sets it: after error 12, error 30 stays silent
// until the flag is cleared.
static void show(int n) {
  if (zlk_errorflag() == 0) fprintf(stderr, "ZELK[ 1 ] : erreur %d\n", n);
  zlk_seterrorflag(1);
}
void zlk_runerror(int n, ...) { show(n); }
void zlk_runerror(t_cctx*, int n, ...) { show(n); }
// A plain text carries no number, so it shows as error 0 and the text is lost.
void zlk_runerror(const char*) { show(0); }
void zlk_runerror(t_cctx*, const char*) { show(0); }
void zlk_runerrorid(int, int n, ...) { show(n); }
void zlk_runlocerror(t_cctx*, t_tree_loc, int n, ...) { show(n); }
void zlk_runerror_elt_tab(const char*, const list_elt_tab*, int n, ...) { show(n); }
void zlk_parserror(t_cctx*, const treesharedcode*, const t_tree_loc*, const char*) { show(291); }
// Warnings and infos leave the error flag untouched.
void zlk_runwarning(t_cctx*, int, ...) {}
void zlk_runwarning(int, ...) {}
void zlk_runinfoid(int, int, ...) {}
// Ignores the error flag, so it prints even after an earlier error.
void zlk_fatalerror(int n, ...) { fprintf(stderr, "fatal %d\n", n); exit(1); }
void zlk_iceerror(int n, const char* f, ...) { fprintf(stderr, "ice %d %s\n", n, f); exit(1); }
