// Catalogue registry, message language and per-thread message buffers.
#include "runtime/messages/zlk_language.h"

#include <strings.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "runtime/errors/zlk_error.h"
#include "runtime/system/zlk_path.h"
#include "runtime/system/zlk_signal.h"

namespace {

const char* const s_lang[] = {"fr", "en"};
constexpr int NLANG = 2;

// A catalogue's files, one per language. A language's file is read when the
// language is first selected, not at registration: a session reads the texts
// of its own language only. Null until read; ZLK_CATD_FAILURE when it could not be.
struct stlangfiles {
  std::string dir;  // empty: the installation's locale folder
  std::string base;
  std::atomic<zlk_nl_catd> cat[NLANG];
};

// Index = catalogue number; 0 is the kernel's own "zelk_msg". Filled during start-up
// on the kernel thread only, read by every thread afterwards.
std::vector<stlangfiles*>& registry() {
  static auto* r = new std::vector<stlangfiles*>;  // lives until the process ends
  return *r;
}

std::mutex s_mutex_lang;

struct t_msgring {
  int index = 0;
  char slot[ZLK_MSGRING_SLOTS][ZLK_MSGRING_SLOTSIZE];
};
thread_local t_msgring s_ring;

std::string languagefile(const stlangfiles& rec, int lang) {
  std::string path;
  if (!rec.dir.empty()) {
    path = rec.dir;
  } else {
    path = zlk_getzelkdir();
    path += "/share/locale/";
    path += s_lang[lang];
    path += "/LC_MESSAGES/";
  }
  path += rec.base;
  path += s_lang[lang];
  path += ".cat";
  return path;
}

int language_index(const char* code) {
  for (int i = 0; code && i < NLANG; ++i)
    if (strcmp(code, s_lang[i]) == 0) return i;
  return -1;
}

// Reads language lang's file of every catalogue that has not read it yet;
// false when one could not be read.
bool load_language(int lang) {
  std::lock_guard<std::mutex> lock(s_mutex_lang);
  bool ok = true;
  for (stlangfiles* rec : registry()) {
    zlk_nl_catd cat = rec->cat[lang].load(std::memory_order_relaxed);
    if (!cat) {
      cat = zlk_catopen(languagefile(*rec, lang).c_str(), 0);
      rec->cat[lang].store(cat, std::memory_order_release);
    }
    ok = ok && cat != ZLK_CATD_FAILURE;
  }
  return ok;
}

}  // namespace

char* g_szLanguage = nullptr;

void zlk_language_init() {
  s_ring.index = 0;
}

int zlk_register_languagefile(const char* dir, const char* base) {
  auto* rec = new stlangfiles{dir ? dir : "", base, {}};  // lives until the process ends
  const int current = language_index(g_szLanguage);
  // The current language's file is read now; the others must be there, but
  // are read when their language is selected.
  for (int i = 0; i < NLANG; ++i) {
    const std::string path = languagefile(*rec, i);
    if (i == current) {
      zlk_nl_catd cat = zlk_catopen(path.c_str(), 0);
      if (cat == ZLK_CATD_FAILURE) zlk_fatalerror(10042, path.c_str());
      rec->cat[i].store(cat, std::memory_order_release);
    } else if (access(path.c_str(), R_OK) != 0) {
      zlk_fatalerror(10042, path.c_str());
    }
  }
  std::lock_guard<std::mutex> lock(s_mutex_lang);
  registry().push_back(rec);
  return static_cast<int>(registry().size()) - 1;
}

zlk_nl_catd zlk_getlanguagemsg(int catalogue) {
  const int lang = language_index(g_szLanguage);
  if (lang < 0 || catalogue < 0 || catalogue >= static_cast<int>(registry().size())) return ZLK_CATD_FAILURE;
  zlk_nl_catd cat = registry()[catalogue]->cat[lang].load(std::memory_order_acquire);
  return cat ? cat : ZLK_CATD_FAILURE;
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
  // its texts before the language: a thread that sees the new code finds them
  const int i = language_index(code);
  if (i >= 0 && load_language(i)) {
    // Fixed storage: other threads read the code without a lock.
    static char s_code[NLANG][3] = {"fr", "en"};
    g_szLanguage = s_code[i];
    zlk_signalpreparetexts();  // crash reports are composed ahead, in this language
    return 1;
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
