// The session: the composition root's own steps (the context, the host's
// step, the history), and start-up, reset and exit running the steps every
// layer registered.
#include "startup/zlk_session.h"

#include <cstdio>
#include <cstdlib>

#include "language/interp/interp_startup.h"
#include "runtime/objects/objects.h"
#include "runtime/console/console.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"
#include "runtime/steps/steps.h"
#include "scscp/scscp_startup.h"
#include "startup/cctx_init.h"
#include "startup/zlk_startup.h"

namespace {

void (*s_hostinit)(t_cctx*) = nullptr;
int s_render = 0;  // zelk_init's, for the context step

void set_history_default(t_cctx* cctx) { zlk_history_defaultdir(cctx->get_chemin_history(), cctx->getPath()); }

// The composition root's own steps (runtime/steps/zlk_steps.h).

void start_context() {
  t_cctx* cctx = zlk_cctx_init();
  cctx->setPathWithCwd();
  set_history_default(cctx);
  zlk_setrender(cctx, s_render);
}

void start_resethook() {
  tree_int_setreset(zlk_reset);
  atexit(zelk_exit);
}

void start_host(t_cctx* cctx) {
  if (s_hostinit) s_hostinit(cctx);
}

void open_history(t_cctx* cctx) {
  if (cctx->is_history_ouvert()) return;
  char name[ZLK_PATH_BUFSIZE];
  if (zlk_strconcat(name, cctx->get_chemin_history(), "history.zelk", sizeof name)) zlk_load_history(name);
  cctx->ouvre_fichier_history("w+");
}

void reset_context(t_cctx* cctx) {
  zlk_reset_cctx(cctx);
  cctx->setPathWithCwd();
}

void exit_history(t_cctx* cctx) {
  if (!cctx) return;
  cctx->ferme_fichier_history();
  char name[ZLK_PATH_BUFSIZE];
  if (zlk_strconcat(name, cctx->get_chemin_history(), "history.zelk", sizeof name)) zlk_save_history(name);
}

}  // namespace

void zlk_session_register() {
  zlk_register_startstep(ZLK_START_CONTEXT, start_context);
  zlk_register_startstep(ZLK_START_RESETHOOK, start_resethook);
  zlk_register_startstep(ZLK_START_HOST, start_host);
  zlk_register_startstep(ZLK_START_HISTORY, open_history);
  zlk_register_resetstep(ZLK_RESET_CONTEXT, reset_context);
  zlk_register_exitstep(ZLK_EXIT_HISTORY, exit_history);
}

// A user directory that does not fit is not cut: the search path is taken
// instead.
void zlk_history_defaultdir(char* dir, const char* searchpath) {
  const char* user = zlk_getuserdirectory();
  if (user && zlk_strconcat(dir, user, "/", ZLK_PATH_BUFSIZE)) return;
  zlk_strconcat(dir, searchpath ? searchpath : "", "", ZLK_PATH_BUFSIZE);
}

void zlk_sethostinit(void (*step)(t_cctx* cctx)) { s_hostinit = step; }

// The steps before the banner build every table and load the libraries; those
// after it run the host's step, the library's start procedures and the start
// files.
t_cctx* zelk_init(int mode, int render) {
  zlk_startup_register();
  s_render = render;
  zlk_run_startsteps(ZLK_START_SIMODP, ZLK_START_HOST);

  // the hint is for a person at the console: it goes with the banner
  if (mode == 0) {
    printf("\n              **** BIENVENUE SUR ZELK v%s", g_VERSION);
    if (const char* who = getenv("LOGNAME")) printf(", %s", who);
    printf(" ****\n\n");
    printf("Taper 'help;' ou '?;' pour obtenir de l'aide\n");
    printf("\n");
  }

  zlk_run_startsteps(ZLK_START_HOST, ZLK_START_NPOSITION);
  fflush(g_stdout);
  fflush(g_stderr);

  t_cctx* cctx = t_cctx::getLocalCctx();
  if (mode == 10000) zlk_scscp_runserver(cctx, 0);
  return cctx;
}

t_cctx* inizelk() { return zelk_init(0, 0); }

void zlk_reset() {
  t_cctx* cctx = t_cctx::getLocalCctx();
  if (!tree_run_mayreset(cctx)) return;
  // the start files run by the last step clear the error flag: a file of print
  // that could not be kept still fails the reset
  const bool kept = tree_close_file_double();
  zlk_startup_register();
  zlk_run_resetsteps(cctx);
  if (!kept) zlk_seterrorflag(1);
}

bool zlk_closefiles() { return tree_close_file_double(); }

void zelk_exit() { zlk_run_exitsteps(t_cctx::getLocalCctx()); }
