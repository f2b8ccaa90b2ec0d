// The error layer as the parser sees it, for the fuzz build: reports only set the flag;
// fatal and internal errors are faults the fuzzer must find, so they abort.
#include "runtime/objects/objects.h"
#include <strings.h>
#include <cstdlib>
#include <cstring>
#include "runtime/console/console.h"
#include "language/frontend/tree_object.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"

std::atomic<int> Erreur_Execution{0};

void zlk_runerror(int, ...) { zlk_seterrorflag(1); }
void zlk_runlocerror(t_cctx*, t_tree_loc, int, ...) { zlk_seterrorflag(1); }
void zlk_parserror(t_cctx*, const treesharedcode*, const t_tree_loc*, const char*) { zlk_seterrorflag(1); }
const char* zlk_getmsgerror(int) { return ""; }
char* g_szLanguage = nullptr;  // the hints of the parser read it
void zlk_fatalerror(int, ...) { abort(); }
void zlk_iceerror(int, const char*, ...) { abort(); }

// Checked allocation as the operating-system layer gives it: a failure is fatal.
void* zlk_malloc(size_t n, const char*) {
  void* r = malloc(n);
  if (!r) abort();
  return r;
}
void* zlk_realloc(void* p, size_t n, const char*) {
  void* r = realloc(p, n);
  if (!r) abort();
  return r;
}
// No console line is read, where running out of memory is recoverable: the
// scopes count, and nothing asks.
constinit thread_local int tl_zlk_recoverable = 0;
void zlk_runnomemory(const std::bad_alloc&) { abort(); }
char* zlk_strdup(const char* text) {
  if (!text) return nullptr;
  const size_t n = strlen(text) + 1;
  return static_cast<char*>(memcpy(zlk_malloc(n, nullptr), text, n));
}

t_idcommon* tree_object_import_openmath(t_cctx*, int, SCSCP_stFileclient**, SCSCP_omnode_t*&) { return nullptr; }

// The fuzzed texts are whole texts: no console is read.
const char* zlk_readchar(FILE*) { return nullptr; }
size_t zlk_readchar_length() { return 0; }
char* zlk_flushreadchar(FILE*) { return nullptr; }
bool zlk_readchar_interactive(FILE*) { return false; }
bool zlk_takeabandon() { return false; }
void setprompt_pending(bool, bool) {}
// The read options by name, as the settings layer gives them.
int zlk_readoptions_find(const char* name) {
  if (strcasecmp(name, "skipbrokenlines") == 0) return 1;
  if (strcasecmp(name, "skipemptylines") == 0) return 2;
  zlk_runerror(652, name);
  return 0;
}
void setprompt_bloc(int) {}
void setprompt_comment(int) {}

// Strings are never shown, indexed or written.
int t_chaine::Vdisplay_resume(t_cctx*, FILE*) const { return 0; }
int t_chaine::Vinarray_display_resume(t_cctx*, FILE*) const { return 0; }
int t_chaine::Vwritefile_line(FILE*, unsigned long long) const { return 0; }
int t_chaine::Vwritefmtfile_line(FILE*, filenum_write_format*&, unsigned long long) const { return 0; }
int t_chaine::Vexport_msgfmt(FILE*, const char*) const { return 0; }
char* t_chaine::Vexport_strfmt(const char*) const { return nullptr; }
int t_chaine::Vdisplay_resume_tex(t_cctx*, FILE*) const { return 0; }
int t_chaine::Vdisplay_resume_ml(t_cctx*, FILE*) const { return 0; }
int t_chaine::Vdisplay_resume_accessor(t_cctx*, FILE*, const char*, const t_accessor*, int) const { return 0; }
void t_chaine::Vstat(t_cctx*, FILE*) const {}
int t_chaine::Vinspect(const char**, const char**, char**) const { return 0; }
int t_chaine::Vsize(int, int) const { return -1; }
bool t_chaine::Vswitchcase(const t_idcommon*) const { return false; }
t_idcommon* t_chaine::Vextract_singlevalue(t_cctx*, int, bool&) { return nullptr; }
t_idcommon* t_chaine::Vextract_multiplevalues(t_cctx*, tabnum_borne, bool&) { return nullptr; }
bool t_chaine::Vsupport_extract(t_cctx*, t_accessor*, int) const { return false; }
bool t_chaine::Vsave(t_cctx*, const char*, const char*, const char*) { return false; }
bool t_chaine::VsaveF(t_cctx*, const char*, const char*, const char*) { return false; }
