// The error layer as the parser sees it, for the fuzz build: reports only set the flag;
// fatal and internal errors are faults the fuzzer must find, so they abort.
#include "runtime/chaine.h"
#include <cstdlib>
#include "language/frontend/frontend_services.h"
#include "language/frontend/tree_object.h"
#include "runtime/zlk_error.h"

std::atomic<int> Erreur_Execution{0};

void zlk_runerror(int, ...) { zlk_seterrorflag(1); }
void zlk_runlocerror(t_cctx*, t_tree_loc, int, ...) { zlk_seterrorflag(1); }
void zlk_parserror(t_cctx*, const treesharedcode*, const t_tree_loc*, const char*) { zlk_seterrorflag(1); }
void zlk_fatalerror(int, ...) { abort(); }
void zlk_iceerror(int, const char*, ...) { abort(); }

t_idcommon* tree_object_import_openmath(t_cctx*, int, SCSCP_stFileclient**, SCSCP_omnode_t*&) { return nullptr; }

// The fuzzed texts are whole texts: no console is read.
const char* zlk_readchar(FILE*) { return nullptr; }
char* zlk_flushreadchar(FILE*) { return nullptr; }
void setprompt_bloc(int) {}
void setprompt_comment(int) {}

// No structure types are declared, and strings are never shown.
bool zlk_declaretype_find(t_cctx*, const char*) { return false; }
int t_chaine::Vdisplay_resume(t_cctx*, FILE*) const { return 0; }
int t_chaine::Vinarray_display_resume(t_cctx*, FILE*) const { return 0; }
