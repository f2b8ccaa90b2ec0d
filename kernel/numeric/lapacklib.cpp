/*
 * Looks up six LAPACK routines by symbol name and publishes them as one table for the process. The
 * process's own symbols are tried first, then the configured library; a table counts only when all
 * six resolve. After a success, calls read one atomic pointer without locking, while a failure
 * publishes nothing and the next call searches again.
 */
#include <dlfcn.h>
#include <atomic>
#include <mutex>
#include <string>
#include "numeric/lapack_ref.h"
#include "runtime/zlk_error.h"

namespace {
std::mutex g_loading;
t_lapacklib g_lib;
std::atomic<const t_lapacklib*> g_loaded{nullptr};

std::string loadertext() {
  const char* t = dlerror();
  return t ? t : "";
}

template <class F>
bool resolve(void* h, const char* name, F& f, std::string& why) {
  // Clears any earlier loader error, so that the text read after a failed dlsym belongs to this
  // name.
  dlerror();
  f = reinterpret_cast<F>(dlsym(h, name));
  if (!f && why.empty()) why = loadertext();
  return f != nullptr;
}

// Every entry point from h (a library, or RTLD_DEFAULT for the process's own);
// why gets the loader's text of the first one missing.
bool resolve_all(void* h, t_lapacklib& lib, std::string& why) {
  bool ok = resolve(h, "dgetrf_", lib.dgetrf, why);
  ok = resolve(h, "dgetri_", lib.dgetri, why) && ok;
  ok = resolve(h, "zgetrf_", lib.zgetrf, why) && ok;
  ok = resolve(h, "zgetri_", lib.zgetri, why) && ok;
  ok = resolve(h, "dgeev_", lib.dgeev, why) && ok;
  ok = resolve(h, "zgeev_", lib.zgeev, why) && ok;
  return ok;
}
}  // namespace

bool zlk_lapacklib_load(const char* file, t_lapacklib& lib) {
  void* h = dlopen(file, RTLD_NOW | RTLD_LOCAL);
  std::string why = h ? "" : loadertext();
  if (h && !resolve_all(h, lib, why)) {
    dlclose(h);
    h = nullptr;
  }
  if (!h) {
    // Drops the pointers already resolved into the library just closed.
    lib = t_lapacklib{};
    zlk_runerror(254, file, why.c_str());
    return false;
  }
  // Loaded libraries stay for the life of the process.
  return true;
}

const t_lapacklib* zlk_lapacklib() {
  if (const t_lapacklib* l = g_loaded.load(std::memory_order_acquire)) return l;
  std::lock_guard<std::mutex> hold(g_loading);
  // Another thread may have published the table while this one waited for the lock.
  if (const t_lapacklib* l = g_loaded.load(std::memory_order_acquire)) return l;
  t_lapacklib lib{};
  std::string ignored;
  if (!resolve_all(RTLD_DEFAULT, lib, ignored) && !zlk_lapacklib_load(ZELK_LAPACK_LIBRARY, lib)) return nullptr;
  g_lib = lib;
  // Stored only once g_lib is filled: a reader that sees the pointer also sees the entries.
  g_loaded.store(&g_lib, std::memory_order_release);
  return &g_lib;
}

bool zlk_lapacklib_loaded() { return g_loaded.load(std::memory_order_acquire) != nullptr; }
