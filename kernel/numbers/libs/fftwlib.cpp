#include "numbers/libs/fftwlib.h"

#ifdef ZELK_HAVE_FFTW
#include <string>
#include "runtime/system/system.h"

namespace {
t_zlk_lazylib<t_fftwlib> g_fftw;

// Once a load failed the entries answer as a refusing FFTW without asking the
// loader again.
const t_fftwlib* fftw() {
  return g_fftw.getonce([](t_fftwlib& lib) { return zlk_fftwlib_load(ZELK_FFTW_LIBRARY, lib); });
}
}  // namespace

bool zlk_fftwlib_load(const char* file, t_fftwlib& lib) {
  // loaded libraries stay for the life of the process
  const bool ok = zlk_lazylib_openorwarn(file, [&](void* h, std::string& why) {
    bool all = true;
#define ZLK_FFTW_RESOLVE(R, NAME, PARAMS, ARGS) all = all && zlk_lazylib_resolve(h, #NAME, lib.NAME, why);
    ZLK_FFTW_ENTRIES(ZLK_FFTW_RESOLVE)
#undef ZLK_FFTW_RESOLVE
    return all;
  });
  if (!ok) lib = t_fftwlib{};
  return ok;
}

const t_fftwlib* zlk_fftwlib_ifloaded() { return g_fftw.ifloaded(); }

// The kernel's entries under FFTW's names: zero (no memory, no plan, no
// threads) when the library cannot be loaded.
#define ZLK_FFTW_ENTRY(R, NAME, PARAMS, ARGS)                      \
  extern "C" __attribute__((visibility("hidden"))) R NAME PARAMS { \
    const t_fftwlib* lib = fftw();                                 \
    if (!lib) return static_cast<R>(0);                            \
    return lib->NAME ARGS;                                         \
  }
ZLK_FFTW_ENTRIES(ZLK_FFTW_ENTRY)
#undef ZLK_FFTW_ENTRY
#endif
