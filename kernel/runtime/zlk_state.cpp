// Output streams, renderer choice and exported state getters.
#include "runtime/zlk_state.h"
#include <memory>

#include <cstdlib>
#include <cstring>

#include "coef/coefvtable.h"
#include "output/render.h"
#include "runtime/cctx.h"
#include "runtime/zlk_error.h"
#include "runtime/zlk_language.h"
#include "runtime/zlk_startup.h"
#include "runtime/zlk_os.h"

// Start-up sets them again; these values serve code run before it (unit tests).
FILE* g_stdout = stdout;
FILE* g_stdwarn = stdout;
FILE* g_stderr = stderr;

namespace {
FILE* s_gstdout = nullptr;
FILE* s_gstderr = nullptr;
FILE* s_gstdwarn = nullptr;
}  // namespace

FILE* zlk_pushstdout(FILE* f) {
  s_gstdout = g_stdout;
  return g_stdout = f;
}
FILE* zlk_popstdout() { return g_stdout = s_gstdout; }

FILE* zlk_pushstderr(FILE* f) {
  s_gstderr = g_stderr;
  s_gstdwarn = g_stdwarn;
  g_stdwarn = f;
  return g_stderr = f;
}
FILE* zlk_popstderr() {
  g_stderr = s_gstderr;
  return g_stdwarn = s_gstdwarn;
}

FILE* zlk_getstdout() { return g_stdout; }
FILE* zlk_getstdwarn() { return g_stdwarn; }
FILE* zlk_getstderr() { return g_stderr; }
FILE* zlk_setstdout(FILE* f) { return g_stdout = f; }
FILE* zlk_setstdwarn(FILE* f) { return g_stdwarn = f; }
FILE* zlk_setstderr(FILE* f) { return g_stderr = f; }

void zlk_setrender(t_cctx* cctx, int kind) {
  if (!cctx) cctx = t_cctx::getLocalCctx();
  if (!cctx) return;
  // Contexts copied from this one may still hold the previous renderer: the
  // renderers are shared, one per kind, made on first use and kept for the
  // process, so a change of renderer neither leaks nor frees one in use.
  static std::unique_ptr<t_render> s_renderers[5];
  const int k = kind >= 1 && kind <= 4 ? kind : 0;
  if (!s_renderers[k]) s_renderers[k].reset(zlk_render_new(k));
  cctx->setRender(s_renderers[k].get());
}

void zlk_set_Erreur_Execution(t_cctx*, int value) { zlk_seterrorflag(value); }
int zlk_get_Erreur_Execution(t_cctx*) { return zlk_errorflag(); }
const char* zlk_get_Language() { return g_szLanguage; }
const char* zlk_get_Version() { return g_VERSION; }
int zlk_get_gcpu() { return g_cpu; }
int zlk_get_lenbuftab() { return g_lenbuftab; }
size_t zlk_get_BHSize(signed char kind) { return kind < 0 ? SIZE_MAX : g_BHSize[kind]; }
const char* zlk_get_chemin_history(t_cctx* cctx) { return cctx ? cctx->get_chemin_history() : ""; }

char* strtourl(const char* text) {
  size_t len = strlen(text);
  char* out = static_cast<char*>(zlk_malloc(3 * len + 1, "SYSCHECKMALLOCSIZE"));
  char* q = out;
  for (const char* p = text; *p; ++p) {
    if (*p == ' ') {
      memcpy(q, "%20", 3);
      q += 3;
    } else {
      *q++ = *p;
    }
  }
  *q = '\0';
  return out;
}

int donne_nb_chiffre(int v) {
  if (v < 0) {
    // The magnitude of the smallest integer does not fit: count it as unsigned.
    unsigned m = 0u - static_cast<unsigned>(v);
    int n = 1;
    while (m >= 10) {
      m /= 10;
      ++n;
    }
    return n + 1;
  }
  return v < 10 ? 1 : 1 + donne_nb_chiffre(v / 10);
}

char* num_char(int v) {
  size_t n = donne_nb_chiffre(v) + 1;
  char* out = static_cast<char*>(zlk_malloc(n, "SYSCHECKMALLOCSIZE"));
  if (snprintf(out, n, "%d", v) < 0) {
    printf("erreur dans la transformation\n");
    free(out);
    return nullptr;
  }
  return out;
}
