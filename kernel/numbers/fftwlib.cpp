#include "numbers/fftwlib.h"

#ifdef ZELK_HAVE_FFTW
#include <dlfcn.h>
#include <atomic>
#include <string>
#include "runtime/zlk_error.h"
#include "runtime/zlk_lazylib.h"

namespace {
t_zlk_lazylib<t_fftwlib> g_fftw;
// set once a load failed: the entries then answer as a refusing FFTW without
// asking the loader again
std::atomic<bool> g_fftwmissing{false};

const t_fftwlib* fftw() {
  if (const t_fftwlib* lib = g_fftw.ifloaded()) return lib;
  return g_fftw.get([](t_fftwlib& lib) {
    if (g_fftwmissing.load(std::memory_order_relaxed)) return false;
    const bool ok = zlk_fftwlib_load(ZELK_FFTW_LIBRARY, lib);
    if (!ok) g_fftwmissing.store(true, std::memory_order_relaxed);
    return ok;
  });
}
}  // namespace

bool zlk_fftwlib_load(const char* file, t_fftwlib& lib) {
  void* h = dlopen(file, RTLD_NOW | RTLD_LOCAL);
  std::string why = h ? "" : zlk_lazylib_loadertext();
  bool ok = h != nullptr;
#define ZLK_FFTW_RESOLVE(R, NAME, PARAMS, ARGS) ok = ok && zlk_lazylib_resolve(h, #NAME, lib.NAME, why);
  ZLK_FFTW_ENTRIES(ZLK_FFTW_RESOLVE)
#undef ZLK_FFTW_RESOLVE
  if (!ok) {
    if (h) dlclose(h);
    lib = t_fftwlib{};
    zlk_runwarning(51, file, why.c_str());
    return false;
  }
  // loaded libraries stay for the life of the process
  return true;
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
