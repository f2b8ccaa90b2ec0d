// Start-up entry of the runtime: every registration of its files, in one place.
#include "runtime/runtime_startup.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "runtime/objects/cctx.h"
#include "runtime/objects/chaine.h"
#include "runtime/objects/emptyid.h"
#include "runtime/files/filename.h"
#include "runtime/files/fileio.h"
#include "runtime/objects/id_vtable.h"
#include "runtime/containers/list_tabnum_borne.h"
#include "runtime/files/newfile.h"
#include "runtime/objects/variable.h"
#include "runtime/console/zlk_console.h"
#include "runtime/console/zlk_debug.h"
#include "runtime/errors/zlk_error.h"
#include "runtime/messages/zlk_language.h"
#include "runtime/system/zlk_os.h"
#include "runtime/system/zlk_signal.h"
#include "runtime/system/zlk_state.h"
#include "runtime/steps/zlk_steps.h"
#include "runtime/system/zlk_thread.h"

void runtime_start_messages() {
  // For a digit count of 10, the length of INT32_MAX in decimal, this gives (10 + 4) * 10 + 3 =
  // 143.
  g_lenbuftab = (donne_nb_chiffre(INT32_MAX) + 4) * 10 + 3;
  zlk_seterrorflag(0);

  g_stdout = stdout;
  g_stdwarn = stdout;
  g_stderr = stderr;

  // A provisional language for messages needed early; runtime_start_signals later puts the user's
  // language in place.
  set_language("fr", 1);
  zlk_language_init();
  zlk_runerror_init();
}

void runtime_start_signals() {
  zlk_signalinit();

  // The bits of a quiet NaN: exponent all ones and the top fraction bit set. memcpy keeps the
  // pattern, whereas assigning the integer to a double would convert it to a number near 9.2e18.
  const uint64_t qnan = 0x7FF8000000000000ull;
  memcpy(&g_dblnan, &qnan, sizeof g_dblnan);
  g_dblinf = INFINITY;

  // The user's language before the catalogues: only its texts are read now.
  zlk_setdefaultlanguage();
  zlk_register_languagefile(nullptr, "zelk_msg");
  zlk_signalpreparetexts();
}

// Each layer registered its initialisers by position at start-up.
void runtime_start_idtypes() {
  // The table has to exist before the registered initialisers fill their rows in it.
  id_vtable_init();
  zlk_id_vtable_runtypeinits();
}

// Dereferences the context, so its position must stay after ZLK_START_CONTEXT, the step that makes
// it.
void runtime_start_eps(t_cctx* cctx) { cctx->setVareps(cree_var("")); }

// Apart from the heap rule, this only registers. The steps run later in the order of the position
// enums, not of these calls, so moving a line here does not move its step.
void runtime_startup() {
  // before anything is allocated: the heap's rule for large blocks
  zlk_heap_keepfreed();
  zlk_id_register_typeinit(ZLK_IDINIT_EMPTY, emptyid_vtable_init);
  zlk_id_register_typeinit(ZLK_IDINIT_STRING, chaine_vtable_init);
  zlk_id_register_typeinit(ZLK_IDINIT_VARIABLE, variable_vtable_init);
  zlk_id_register_typeinit(ZLK_IDINIT_FILE, fileio_vtable_init);
  zlk_id_register_typeinit(ZLK_IDINIT_FILENAME, filename_vtable_init);
  zlk_register_startstep(ZLK_START_MESSAGES, runtime_start_messages);
  zlk_register_startstep(ZLK_START_THREADS, zlk_threadinit);
  zlk_register_startstep(ZLK_START_SIGNALS, runtime_start_signals);
  zlk_register_startstep(ZLK_START_IDTYPES, runtime_start_idtypes);
  zlk_register_startstep(ZLK_START_EPS, runtime_start_eps);
  zlk_register_startstep(ZLK_START_PROMPT, setdefaultprompt_default);
  // Its position follows the extension libraries and precedes the script library, so a reset keeps
  // the identifier types the former add.
  zlk_register_startstep(ZLK_START_IDTYPECOUNT, zlk_id_vtable_memorize_nbflag);
  // Runs after ZLK_EXIT_PRINTFILE, once the file that print writes to is closed.
  zlk_register_exitstep(ZLK_EXIT_NEWFILES, zlk_newfile_commitall);
  zlk_register_resetstep(ZLK_RESET_IDTYPES, zlk_id_vtable_reset);
  dbg_register("%ptb", [](t_cctx* cctx, FILE* f, const void* p) {
    // The printer receives an untyped pointer, so "%ptb" must be given a list_tabnum_borne.
    return list_tabnum_borne_debug(cctx, f, static_cast<const list_tabnum_borne*>(p));
  });
}
