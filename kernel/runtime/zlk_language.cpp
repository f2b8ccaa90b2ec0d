// Catalogue registry, message language and per-thread message buffers.
#include "runtime/zlk_language.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "runtime/zlk_error.h"
#include "runtime/zlk_path.h"
#include "runtime/zlk_signal.h"

namespace {

const char* const s_lang[] = {"fr", "en"};
constexpr int NLANG = 2;

struct stlangfiles {
  zlk_nl_catd cat[NLANG];
};

// Index = catalogue number; 0 is the kernel's own "zelk_msg". Filled during start-up
// on the kernel thread only, read by every thread afterwards.
std::vector<stlangfiles>& registry() {
  static auto* r = new std::vector<stlangfiles>;  // lives until the process ends
  return *r;
}

std::mutex s_mutex_lang;

struct t_msgring {
  int index = 0;
  char slot[ZLK_MSGRING_SLOTS][ZLK_MSGRING_SLOTSIZE];
};
thread_local t_msgring s_ring;

zlk_nl_catd set_languagefile(const char* dir, const char* base, const char* lang, int silent) {
  std::string path;
  if (dir) {
    path = dir;
  } else {
    path = zlk_getzelkdir();
    path += "/share/locale/";
    path += lang;
    path += "/LC_MESSAGES/";
  }
  path += base;
  path += lang;
  path += ".cat";
  zlk_nl_catd cat = zlk_catopen(path.c_str(), 0);
  if (cat == ZLK_CATD_FAILURE && !silent) zlk_fatalerror(10042, path.c_str());
  return cat;
}

}  // namespace

char* g_szLanguage = nullptr;

void zlk_language_init() {
  s_ring.index = 0;
}

int zlk_register_languagefile(const char* dir, const char* base) {
  stlangfiles rec;
  for (int i = 0; i < NLANG; ++i) rec.cat[i] = set_languagefile(dir, base, s_lang[i], 0);
  registry().push_back(rec);
  return static_cast<int>(registry().size()) - 1;
}

zlk_nl_catd zlk_getlanguagemsg(int catalogue) {
  const char* cur = g_szLanguage;
  if (!cur || catalogue < 0 || catalogue >= static_cast<int>(registry().size())) return ZLK_CATD_FAILURE;
  for (int i = 0; i < NLANG; ++i)
    if (strcmp(cur, s_lang[i]) == 0) return registry()[catalogue].cat[i];
  return ZLK_CATD_FAILURE;
}

const char* zlk_getlanguage_catgets(zlk_nl_catd cat, int set, int n, const char* def) {
  char* out = s_ring.slot[s_ring.index];
  s_ring.index = (s_ring.index + 1) % ZLK_MSGRING_SLOTS;
  std::lock_guard<std::mutex> lock(s_mutex_lang);
  const char* text = zlk_catgets(cat, set, n, def);
  if (!text) text = "";
  size_t len = strnlen(text, ZLK_MSGRING_SLOTSIZE - 1);
  memcpy(out, text, len);
  out[len] = '\0';
  return out;
}

const char* zlk_getlanguageext() {
  if (g_szLanguage && strcmp(g_szLanguage, "fr") == 0) return nullptr;
  return g_szLanguage;
}

int set_language(const char* code, int silent) {
  if (code && g_szLanguage && strcasecmp(code, g_szLanguage) == 0) return 1;
  for (int i = 0; code && i < NLANG; ++i) {
    if (strcmp(code, s_lang[i]) == 0) {
      // Fixed storage: other threads read the code without a lock.
      static char s_code[NLANG][3] = {"fr", "en"};
      g_szLanguage = s_code[i];
      zlk_signalpreparetexts();  // crash reports are composed ahead, in this language
      return 1;
    }
  }
  if (!silent) zlk_runerror(474, code ? code : "");
  return 0;
}

void zlk_setdefaultlanguage() {
  for (const char* var : {"LANG", "LC_MESSAGES"}) {
    const char* v = getenv(var);
    if (v && strnlen(v, 2) == 2) {
      char code[3] = {v[0], v[1], '\0'};
      if (set_language(code, 1)) return;
    }
  }
  // The user's locale for messages, as the C library would choose it.
  const char* ui = nullptr;
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = getenv(var);
    if (v && *v) {
      ui = v;
      break;
    }
  }
  if (!ui || strncasecmp(ui, "fr", 2) != 0) set_language("en", 1);
}
