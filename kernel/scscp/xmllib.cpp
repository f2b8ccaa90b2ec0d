#include "scscp/xmllib.h"
#include <dlfcn.h>
#include <atomic>
#include <mutex>
#include <string>
#include "runtime/zlk_error.h"

namespace {
std::mutex g_loading;
t_xmllib g_lib;
std::atomic<const t_xmllib*> g_loaded{nullptr};

// The loader's text of its last failure (kept: the next call of the loader
// frees it).
std::string loadertext() {
  const char* t = dlerror();
  return t ? t : "";
}

// One entry point, or false with the loader's text in why.
template <class F>
bool resolve(void* h, const char* name, F& f, std::string& why) {
  dlerror();
  f = reinterpret_cast<F>(dlsym(h, name));
  if (!f) why = loadertext();
  return f != nullptr;
}
}  // namespace

bool zlk_xmllib_load(const char* file, t_xmllib& lib) {
  void* h = dlopen(file, RTLD_NOW | RTLD_LOCAL);
  std::string why = h ? "" : loadertext();
  if (h && !(resolve(h, "xmlCheckVersion", lib.checkversion, why) &&
             resolve(h, "xmlCleanupParser", lib.cleanupparser, why))) {
    dlclose(h);
    h = nullptr;
  }
  if (!h) {
    zlk_runerror(254, file, why.c_str());
    return false;
  }
  // Loaded libraries stay for the life of the process.
  lib.checkversion(20901);
  return true;
}

const t_xmllib* zlk_xmllib() {
  if (const t_xmllib* l = g_loaded.load(std::memory_order_acquire)) return l;
  std::lock_guard<std::mutex> hold(g_loading);
  if (const t_xmllib* l = g_loaded.load(std::memory_order_acquire)) return l;
  t_xmllib lib{};
  if (!zlk_xmllib_load(ZELK_XML_LIBRARY, lib)) return nullptr;
  g_lib = lib;
  g_loaded.store(&g_lib, std::memory_order_release);
  return &g_lib;
}

bool zlk_xmllib_loaded() { return g_loaded.load(std::memory_order_acquire) != nullptr; }

void zlk_xmllib_exit() {
  if (const t_xmllib* l = g_loaded.load(std::memory_order_acquire)) l->cleanupparser();
}
