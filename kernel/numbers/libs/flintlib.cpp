#include "numbers/libs/flintlib.h"
#include "numbers/libs/flintcache.h"

#ifdef ZELK_HAVE_FLINT
#include <dlfcn.h>
#include <string>
#include "numbers/common/gmpmem.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"

namespace {
t_zlk_lazylib<t_flintlib> g_flint;

// Once a load failed the routes take the kernel's own way without asking the
// loader again.
const t_flintlib* flint() {
  return g_flint.getonce([](t_flintlib& lib) { return zlk_flintlib_load(ZELK_FLINT_LIBRARY, lib); });
}
}  // namespace

bool zlk_flintlib_load(const char* file, t_flintlib& lib) {
  const bool ok = zlk_lazylib_openorwarn(file, [&](void* h, std::string& why) {
    bool all = true;
#define ZLK_FLINT_RESOLVE(R, NAME, PARAMS, ARGS) all = all && zlk_lazylib_resolve(h, #NAME, lib.NAME, why);
    ZLK_FLINT_ENTRIES(ZLK_FLINT_RESOLVE)
#undef ZLK_FLINT_RESOLVE
    return all;
  });
  if (!ok) {
    lib = t_flintlib{};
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

bool zlk_flint_mapped() {
  if (g_flint.ifloaded()) return true;
  void* h = dlopen(ZELK_FLINT_LIBRARY, RTLD_NOLOAD | RTLD_LAZY);
  if (h) dlclose(h);
  return h != nullptr;
}

// The kernel's entries under FLINT's names. Every route asks zlk_flint_ready()
// before its first call, so the record is there; a call without it is a
// routine missing from this build for the values at hand.
#define ZLK_FLINT_ENTRY(R, NAME, PARAMS, ARGS)                     \
  extern "C" __attribute__((visibility("hidden"))) R NAME PARAMS { \
    const t_flintlib* lib = g_flint.ifloaded();                    \
    if (!lib && !(lib = flint())) {                                \
      zlk_runerror(473, #NAME);                                    \
      return static_cast<R>(0);                                    \
    }                                                              \
    return lib->NAME ARGS;                                         \
  }
ZLK_FLINT_ENTRIES(ZLK_FLINT_ENTRY)
#undef ZLK_FLINT_ENTRY

#else
bool zlk_flint_ready() { return false; }
bool zlk_flint_mapped() { return false; }
#endif
