// Process-wide state, output streams and exported state getters.
#include "runtime/system/zlk_state.h"
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "runtime/objects/cctx.h"
#include "runtime/records/setting_ranges.h"
#include "runtime/errors/zlk_error.h"
#include "runtime/hooks/zlk_hook.h"
#include "runtime/messages/zlk_language.h"
#include "runtime/system/zlk_os.h"

const char* const g_VERSION = ZELK_VERSION_TEXT;
int32_t niveau = 0;
int g_lenbuftab = 143;
double g_dblnan = NAN;
double g_dblinf = INFINITY;

// The maximum of _cpu becomes the processor count at start-up, the maximum of
// _modenum_prec is set when the MPFR kind registers.
int32_t table_varglobal_int[ZLK_RANGES_INT][2] = {
#define ZLK_SETTING_RANGE(tag, lo, hi) {lo, hi},
#include "words_ranges.inc"
};
uint64_t table_varglobal_sizet[ZLK_RANGES_SIZE][2] = {
#define ZLK_SETTING_RANGE_SIZE(tag, lo, hi) {lo, hi},
#include "words_ranges.inc"
};

// Start-up sets them again; these values serve code run before it (unit tests).
FILE* g_stdout = stdout;
FILE* g_stdwarn = stdout;
FILE* g_stderr = stderr;

namespace {
FILE* s_gstdout = nullptr;
FILE* s_gstderr = nullptr;
FILE* s_gstdwarn = nullptr;
}  // namespace

// One stream is remembered, not a stack: a second push before the pop overwrites the saved stream
// with the first pushed one, so pushes must be paired and not nested.
FILE* zlk_pushstdout(FILE* f) {
  s_gstdout = g_stdout;
  return g_stdout = f;
}
FILE* zlk_popstdout() { return g_stdout = s_gstdout; }

// Errors and warnings are diverted together to f but saved in separate slots, because they can
// point to different streams, as their initial values do (stderr and stdout). Like the output
// pair, this holds a single level.
FILE* zlk_pushstderr(FILE* f) {
  s_gstderr = g_stderr;
  s_gstdwarn = g_stdwarn;
  g_stdwarn = f;
  return g_stderr = f;
}
// Puts both streams back; the result is the warning stream, where the push returns the error one.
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

void zlk_set_Erreur_Execution(t_cctx*, int value) { zlk_seterrorflag(value); }
int zlk_get_Erreur_Execution(t_cctx*) { return zlk_errorflag(); }
const char* zlk_get_Language() { return g_szLanguage; }
const char* zlk_get_Version() { return g_VERSION; }
namespace {
// Read by every parallel decision while a script may set it.
std::atomic<int> s_cpu{1};
void (*s_cpuscheduler)(int) = nullptr;
ZLK_HOOKSLOT("zlk_cpu_setscheduler", s_cpuscheduler);
}  // namespace

int zlk_get_gcpu() { return s_cpu.load(std::memory_order_relaxed); }

void zlk_set_gcpu(int count) {
  s_cpu.store(count, std::memory_order_relaxed);
  // The count is stored first, so a scheduler that reads it back through zlk_get_gcpu gets the new
  // value. Without a scheduler only the count changes.
  if (s_cpuscheduler) s_cpuscheduler(count);
}

void zlk_cpu_setscheduler(void (*apply)(int count)) { s_cpuscheduler = apply; }
int zlk_get_lenbuftab() { return g_lenbuftab; }
const char* zlk_get_chemin_history(t_cctx* cctx) { return cctx ? cctx->get_chemin_history() : ""; }

char* strtourl(const char* text) {
  size_t len = strlen(text);
  // Room for the worst case, every character a blank and so tripled, plus the final zero: "a b"
  // reserves 10 bytes and fills 6 as "a%20b". The caller frees the result.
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
    // -120 gives m = 120, two divisions bring n to 3, and the sign makes the result 4.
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

FILE* zlk_open(const char* path, const char* mode) {
  // Cleared so that the message cannot show an error left by an earlier call.
  errno = 0;
  FILE* f = fopen(path, mode);
  if (!f) zlk_runerror(254, path, strerror(errno));
  return f;
}

void zlk_close(FILE* f) {
  if (f) fclose(f);
}

int set_check_varglobale(int32_t* dest, int32_t min, int32_t max, int32_t v) {
  // Both bounds are allowed values; outside them dest keeps its old value and 0 is returned.
  if (v < min || v > max) return 0;
  *dest = v;
  return 1;
}

int set_check_varglobale_sizet(uint64_t* dest, uint64_t min, uint64_t max, uint64_t v) {
  if (v < min || v > max) return 0;
  *dest = v;
  return 1;
}

void zlk_sleep(int32_t seconds) {
  // Without the test a negative count would turn into a huge unsigned wait.
  if (seconds > 0) sleep(static_cast<unsigned>(seconds));
}
