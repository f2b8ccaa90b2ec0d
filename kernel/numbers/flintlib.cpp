#include "numbers/flintlib.h"
#include "numbers/flintcache.h"

#ifdef ZELK_HAVE_FLINT
#include <dlfcn.h>
#include <atomic>
#include <string>
#include "numbers/gmpmem.h"
#include "runtime/zlk_error.h"
#include "runtime/zlk_lazylib.h"

namespace {
t_zlk_lazylib<t_flintlib> g_flint;
// set once a load failed: the routes then take the kernel's own way without
// asking the loader again
std::atomic<bool> g_flintmissing{false};

const t_flintlib* flint() {
  return g_flint.get([](t_flintlib& lib) {
    if (g_flintmissing.load(std::memory_order_relaxed)) return false;
    const bool ok = zlk_flintlib_load(ZELK_FLINT_LIBRARY, lib);
    if (!ok) g_flintmissing.store(true, std::memory_order_relaxed);
    return ok;
  });
}
}  // namespace

bool zlk_flintlib_load(const char* file, t_flintlib& lib) {
  void* h = dlopen(file, RTLD_NOW | RTLD_LOCAL);
  std::string why = h ? "" : zlk_lazylib_loadertext();
  bool ok = h != nullptr;
#define ZLK_FLINT_RESOLVE(R, NAME, PARAMS, ARGS) ok = ok && zlk_lazylib_resolve(h, #NAME, lib.NAME, why);
  ZLK_FLINT_ENTRIES(ZLK_FLINT_RESOLVE)
#undef ZLK_FLINT_RESOLVE
  if (!ok) {
    if (h) dlclose(h);
    lib = t_flintlib{};
    zlk_runwarning(51, file, why.c_str());
    return false;
  }
  // before FLINT allocates anything; loaded libraries stay for the life of the
  // process
  zlk_flintmem_install(lib.__flint_set_memory_functions);
  return true;
}

const t_flintlib* zlk_flintlib_ifloaded() { return g_flint.ifloaded(); }

bool zlk_flint_ready() {
  if (!g_flint.ifloaded() && !flint()) return false;
  zlk_flint_mark_thread();
  return true;
}

// The kernel's entries under FLINT's names. Every route asks zlk_flint_ready()
// before its first call, so the record is there; a call without it is a
// routine missing from this build for the values at hand.
#define ZLK_FLINT_ENTRY(R, NAME, PARAMS, ARGS)               \
  extern "C" __attribute__((visibility("hidden"))) R NAME PARAMS { \
    const t_flintlib* lib = g_flint.ifloaded();              \
    if (!lib && !(lib = flint())) {                          \
      zlk_runerror(473, #NAME);                              \
      return static_cast<R>(0);                              \
    }                                                        \
    return lib->NAME ARGS;                                   \
  }
ZLK_FLINT_ENTRIES(ZLK_FLINT_ENTRY)
#undef ZLK_FLINT_ENTRY

#else
bool zlk_flint_ready() { return false; }
#endif
