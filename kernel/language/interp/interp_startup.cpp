// Start-up entry of the interpreter: every registration of its files, in one
// place.
#include "language/interp/interp_startup.h"

#include <ltdl.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "language/interp/arbreid.h"
#include "language/interp/libstl.h"
#include "language/interp/macro.h"
#include "language/interp/macroarg.h"
#include "language/interp/parse_entry.h"
#include "language/interp/privatefileid.h"
#include "language/interp/runpile.h"
#include "language/interp/settings_env.h"
#include "language/interp/tree_run.h"
#include "language/interp/tree_stmt_int.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"
#include "runtime/steps/steps.h"

namespace {

// Start files in the order they run, built on the first call of loadstartfile.
std::vector<std::string>* s_startfiles = nullptr;

// A start-file name that does not fit in a path buffer is skipped: a cut name
// could run another file.
void addstartfile(const std::string& name) {
  if (name.size() < ZLK_PATH_BUFSIZE) s_startfiles->push_back(name);
}

// Fixes the run order: installation, home folder, current folder, so a later file can override
// what an earlier one set. Without HOME the second name is just "/.zelk".
void buildstartfiles() {
  s_startfiles = new std::vector<std::string>;  // kept for the life of the process
  addstartfile(std::string(zlk_getzelkdir()) + "etc" + "/" + "zelk.ini");
  const char* home = getenv("HOME");
  addstartfile(std::string(home ? home : "") + "/" + ".zelk");
  // The directory current at the first call: a reset runs the same file again.
  char cwd[ZLK_PATH_BUFSIZE + 1];
  zlk_pwd(cwd);
  addstartfile(std::string(cwd) + "zelk.ini");
}

}  // namespace

// Runs the start files that can be opened; an absent one is skipped in silence. The result is 1 as
// soon as one file was handed to the parser, even if its statements failed.
int loadstartfile(t_cctx* cctx) {
  if (!s_startfiles) buildstartfiles();
  int ran = 0;
  for (const std::string& name : *s_startfiles) {
    FILE* f = fopen(name.c_str(), "rb");
    if (!f) continue;
    yy_startparsefile(cctx, f, name.c_str());
    ran = 1;
  }
  // An error left by a start file must not make the start-up or the reset that ran it look failed.
  zlk_seterrorflag(0);
  return ran;
}

void interp_run_startfiles(t_cctx* cctx) { loadstartfile(cctx); }

// Walks the whole run stack, not just its top: one loop or procedure frame at any depth refuses
// the reset, since that frame would go on running over tables that the reset has emptied.
bool tree_run_mayreset(t_cctx* cctx) {
  for (const elt_runpile* p = tree_run_getpile(cctx); p; p = p->previous) {
    if (p->kind == erunpile_for || p->kind == erunpile_while || p->kind == erunpile_macro ||
        p->kind == erunpile_macrostl) {
      zlk_runerror(88);
      return false;
    }
  }
  return true;
}

// lt_dlinit comes first because libltdl must be initialised before it can open a module.
void interp_start_extensions(t_cctx* cctx) {
  lt_dlinit();
  zlk_libstldll_load(cctx, zlk_getzelkdir_sharelib());
}

// The two false arguments mean that a library folder that cannot be opened is not reported, and
// that its entries are not marked as the user's; processfile replaces such an entry when a user
// library exports the same name.
void interp_load_library(t_cctx* cctx) { zlk_libstlmacro_load(cctx, zlk_getzelkdir_sharelibstl(), false, false); }

void interp_run_oninit(t_cctx* cctx) { zlk_libstlmacro_run_oninit(cctx); }

void interp_exit_printfile(t_cctx* cctx) {
  if (cctx) tree_close_file_double();
}

// Only registers functions, which run later at their steps. Library, on-init and start-file steps
// use the same functions at start-up and at reset, so a change to one of them affects both.
void interp_startup() {
  zlk_id_register_typeinit(ZLK_IDINIT_PROCARG, macroarg_vtable_init);
  arbreid_register();
  libstl_register();
  libstldll_register();
  macro_register();
  runpile_register();
  zlk_register_startstep(ZLK_START_STATEMENTRUN, tree_stmt_int_init);
  zlk_register_startstep(ZLK_START_RUNSTATE, tree_run_init);
  zlk_register_startstep(ZLK_START_ENV, zlk_env_init);
  zlk_register_startstep(ZLK_START_EXTENSIONS, interp_start_extensions);
  zlk_register_startstep(ZLK_START_LIBRARY, interp_load_library);
  zlk_register_startstep(ZLK_START_ONINIT, interp_run_oninit);
  zlk_register_startstep(ZLK_START_STARTFILES, interp_run_startfiles);
  zlk_register_resetstep(ZLK_RESET_RUNSTATE, tree_run_reset);
  zlk_register_resetstep(ZLK_RESET_PROCEDURES, macro_efface_tout);
  zlk_register_resetstep(ZLK_RESET_LIBRARYUNLOAD, zlk_libstlmacro_unload);
  zlk_register_resetstep(ZLK_RESET_ENV, cleanenv);
  zlk_register_resetstep(ZLK_RESET_DECLARETYPES, zlk_declaretype_reset);
  zlk_register_resetstep(ZLK_RESET_PRIVATEIDS, zlk_fileprivateid_reset);
  zlk_register_resetstep(ZLK_RESET_LIBRARY, interp_load_library);
  zlk_register_resetstep(ZLK_RESET_ONINIT, interp_run_oninit);
  zlk_register_resetstep(ZLK_RESET_STARTFILES, interp_run_startfiles);
  zlk_register_exitstep(ZLK_EXIT_PRINTFILE, interp_exit_printfile);
}
