// Kernel start-up, reset and exit.
#include "startup/zlk_startup.h"

#include <ltdl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "coef/coefvtable.h"
#include "language/interp/runpile.h"
#include "runtime/cctx.h"
#include "runtime/runtime_startup.h"
#include "runtime/zlk_error.h"
#include "runtime/zlk_language.h"
#include "runtime/zlk_os.h"
#include "runtime/zlk_path.h"
#include "runtime/zlk_signal.h"
#include "algebra/modular_startup.h"
#include "coef/coef_startup.h"
#include "language/frontend/frontend_startup.h"
#include "language/interp/interp_startup.h"
#include "numbers/numbers_startup.h"
#include "output/output_startup.h"
#include "parallel/parallel_startup.h"
#include "blocks/blocks_startup.h"
#include "coef/coefzero.h"
#include "extern/extern_startup.h"
#include "language/commands/cmd_bind.h"
#include "language/frontend/tree_stmt.h"
#include "language/interp/arbreid.h"
#include "language/interp/libstl.h"
#include "language/interp/macro.h"
#include "language/interp/parse_entry.h"
#include "language/interp/privatefileid.h"
#include "language/interp/settings_env.h"
#include "language/interp/tree_int.h"
#include "language/interp/tree_run.h"
#include "language/interp/tree_stmt_int.h"
#include "numbers/coef_funcmath.h"
#include "numbers/dblcoef.h"
#include "numbers/fpmpcoef.h"
#include "numbers/intcomplcoef.h"
#include "numbers/intdblcoef.h"
#include "numbers/intmpcoef.h"
#include "numbers/intquadcoef.h"
#include "numbers/modenum.h"
#include "numbers/quadcoef.h"
#include "numbers/ratcoef.h"
#include "numbers/ratmpcoef.h"
#include "numbers/zdblcoef.h"
#include "numbers/zgmpcoef.h"
#include "numbers/zquadcoef.h"
#include "numbers/zratcoef.h"
#include "numeric/numeric_startup.h"
#include "parallel/velta.h"
#include "polynomials/polynomials_startup.h"
#include "programs/programs_startup.h"
#include "runtime/id_vtable.h"
#include "runtime/variable.h"
#include "runtime/zlk_console.h"
#include "scscp/scscp_startup.h"
#include "series/polplein.h"
#include "series/polynome.h"
#include "series/series_startup.h"
#include "series/troncature.h"
#include "startup/cctx_init.h"
#include "runtime/zlk_state.h"
#include "runtime/zlk_thread.h"
#include "scscp/xmllib.h"

namespace {

void zlk_cleanidle(int) {}

// Start files in the order they run, built on the first call of loadstartfile.
std::vector<std::string>* s_startfiles = nullptr;
void (*s_hostinit)(t_cctx*) = nullptr;

// A start-file name that does not fit in a path buffer is skipped: a cut name
// could run another file.
void addstartfile(const std::string& name) {
  if (name.size() < ZLK_PATH_BUFSIZE) s_startfiles->push_back(name);
}

void buildstartfiles(t_cctx* cctx) {
  s_startfiles = new std::vector<std::string>;  // kept for the life of the process
  addstartfile(std::string(zlk_getzelkdir()) + "etc" + "/" + "zelk.ini");
  const char* home = getenv("HOME");
  addstartfile(std::string(home ? home : "") + "/" + ".zelk");
  // The directory current at the first call: a reset runs the same file again.
  char cwd[ZLK_PATH_BUFSIZE + 1];
  zlk_pwd(cwd);
  addstartfile(std::string(cwd) + "zelk.ini");
}

// The history directory: the user directory and "/", else the search path. A user
// directory that does not fit is not cut: the search path is taken instead.
void set_history_default(t_cctx* cctx) {
  char* dir = cctx->get_chemin_history();
  const char* user = zlk_getuserdirectory();
  if (user && zlk_strconcat(dir, user, "/", ZLK_PATH_BUFSIZE)) return;
  zlk_strconcat(dir, cctx->getPath() ? cctx->getPath() : "", "", ZLK_PATH_BUFSIZE);
}

void open_history(t_cctx* cctx) {
  if (cctx->is_history_ouvert()) return;
  char name[ZLK_PATH_BUFSIZE];
  if (zlk_strconcat(name, cctx->get_chemin_history(), "history.zelk", sizeof name)) zlk_load_history(name);
  cctx->ouvre_fichier_history("w+");
}

void register_kinds(t_cctx* cctx) {
  coef_vtable_init();
  coef_vtable_initkinds(cctx);
}

// Each layer registered its initialisers by position at start-up.
void register_idtypes() {
  id_vtable_init();
  zlk_id_vtable_runtypeinits();
}

}  // namespace

void zlk_startup_register() {
  static bool s_done = false;
  if (s_done) return;
  s_done = true;
  zlk_heap_keepfreed();
  // In the order of kernel/layers.txt: what a layer registers may replace a
  // lower layer's default, never the other way round.
  runtime_startup();
  parallel_startup();
  coef_startup();
  numbers_startup();
  series_startup();
  output_startup();
  blocks_startup();
  polynomials_startup();
  frontend_startup();
  interp_startup();
  numeric_startup();
  algebra_startup();
  extern_startup();
  scscp_startup();
  programs_startup();
}

void zlk_sethostinit(void (*step)(t_cctx* cctx)) { s_hostinit = step; }

t_cctx* zelk_init(int mode, int render) {
  zlk_startup_register();
  libsimodp_init();
  libsimodp_set_memory_functions(t_aligned_staticzlkallocator::allocate, t_aligned_staticzlkallocator::deallocate);

  g_lenbuftab = (donne_nb_chiffre(INT32_MAX) + 4) * 10 + 3;
  zlk_seterrorflag(0);

  g_stdout = stdout;
  g_stdwarn = stdout;
  g_stderr = stderr;

  set_language("fr", 1);
  zlk_language_init();
  zlk_runerror_init();

  VELTA_init(zlk_getzelkdir(), "etc/numa.cfg");
  zlk_threadinit();
  g_cpu = VELTA_getmaxavailablecpu();
  table_varglobal_int[ZLK_RANGE_cpu][1] = g_cpu;
  char cpus[16];
  snprintf(cpus, sizeof cpus, "%d", g_cpu);
  setenv("OMP_THREAD_LIMIT", cpus, 1);
  VELTA_setidlefunc(zlk_cleanidle);
  zlk_signalinit();

  const uint64_t qnan = 0x7FF8000000000000ull;
  memcpy(&g_dblnan, &qnan, sizeof g_dblnan);
  g_dblinf = INFINITY;

  // The user's language before the catalogues: only its texts are read now.
  zlk_setdefaultlanguage();
  zlk_register_languagefile(nullptr, "zelk_msg");
  zlk_signalpreparetexts();

  for (int k = 0; k < ZLK_COEF_NKIND; ++k) {
    g_BHSize[k] = UINT64_MAX;
    g_BHZero[k] = nullptr;
    gc_BHUn[k] = nullptr;
    gc_BHReel[k] = 0;
    gc_BHCplx[k] = 0;
  }

  zlk_cctx_init();
  t_cctx* cctx = t_cctx::getLocalCctx();
  cctx->setPathWithCwd();
  set_history_default(cctx);
  zlk_setrender(cctx, render);

  HDALmul2bloc_init();
  cf_init();
  tree_stmt_init();
  tree_stmt_int_init();

  register_kinds(cctx);
  register_idtypes();

  zlk_random_init();
  rat_init();
  modenum_init(cctx);
  ocas_init();
  HDALinitmem(0);
  tree_run_init();
  tree_int_bind_commands();
  zlk_externfunc_init();
  zlk_plot_init();
  zlk_env_init();
  zlk_integnumfcn_init();
  zlk_ellip_init();

  cctx->setVareps(cree_var(""));
  cdiv_simplifyinit();
  zlk_scscpregisterOpenMathCD();

  setdefaultprompt_default(cctx);

  tree_int_setreset(zlk_reset);
  atexit(zelk_exit);
  lt_dlinit();
  zlk_libstldll_load(cctx, zlk_getzelkdir_sharelib());
  zlk_id_vtable_memorize_nbflag();
  zlk_libstlmacro_load(cctx, zlk_getzelkdir_sharelibstl(), false, false);

  if (mode == 0) {
    printf("\n              **** BIENVENUE SUR ZELK v%s", g_VERSION);
    if (const char* who = getenv("LOGNAME")) printf(", %s", who);
    printf(" ****\n\n");
  }
  printf("Taper 'help;' ou '?;' pour obtenir de l'aide\n");
  printf("\n");

  if (s_hostinit) s_hostinit(cctx);
  zlk_libstlmacro_run_oninit(cctx);
  open_history(cctx);
  loadstartfile(cctx);
  fflush(g_stdout);
  fflush(g_stderr);

  if (mode == 10000) zlk_scscp_runserver(cctx, 0);
  return cctx;
}

t_cctx* inizelk() { return zelk_init(0, 0); }

int loadstartfile(t_cctx* cctx) {
  if (!s_startfiles) buildstartfiles(cctx);
  int ran = 0;
  for (const std::string& name : *s_startfiles) {
    FILE* f = fopen(name.c_str(), "rb");
    if (!f) continue;
    yy_startparsefile(cctx, f, name.c_str());
    ran = 1;
  }
  zlk_seterrorflag(0);
  return ran;
}

void zlk_reset() {
  t_cctx* cctx = t_cctx::getLocalCctx();
  for (const elt_runpile* p = tree_run_getpile(cctx); p; p = p->previous) {
    if (p->kind == erunpile_for || p->kind == erunpile_while || p->kind == erunpile_macro ||
        p->kind == erunpile_macrostl) {
      zlk_runerror(88);
      return;
    }
  }
  // the start files run below clear the error flag: a file of print that
  // could not be kept still fails the reset
  const bool kept = tree_close_file_double();
  tree_run_reset();
  HDALexit(cctx);
  HDALinitmem(0);
  zlk_homog_reset(cctx);
  cdiv_simplifyreset();
  zlk_plot_reset();
  zlk_reset_cctx(cctx);
  cctx->setPathWithCwd();
  usetronc(cctx, nullptr);
  CleanEllip(cctx);
  macro_efface_tout(cctx);
  zlk_libstlmacro_unload(cctx);
  cleanenv();
  ocas_exit();
  cf_reset();
  zlk_externfunc_reset();
  zlk_declaretype_reset(cctx);
  zlk_fileprivateid_reset(cctx);
  zlk_id_vtable_reset();

  zlk_libstlmacro_load(cctx, zlk_getzelkdir_sharelibstl(), false, false);
  zlk_libstlmacro_run_oninit(cctx);
  loadstartfile(cctx);
  if (!kept) zlk_seterrorflag(1);
}

bool zlk_closefiles() { return tree_close_file_double(); }

void zelk_exit() {
  VELTA_finalize();
  if (t_cctx* cctx = t_cctx::getLocalCctx()) {
    zlk_closefiles();
    cctx->ferme_fichier_history();
    char name[ZLK_PATH_BUFSIZE];
    if (zlk_strconcat(name, cctx->get_chemin_history(), "history.zelk", sizeof name)) zlk_save_history(name);
    HDALexit(cctx);
  }
  zlk_plot_reset();
  ocas_exit();
  zlk_xmllib_exit();
}

