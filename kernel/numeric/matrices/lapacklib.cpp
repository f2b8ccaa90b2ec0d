#include <dlfcn.h>
#include <atomic>
#include <string>
#include "numeric/matrices/lapack_ref.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"

namespace {
t_zlk_lazylib<t_lapacklib> g_lapack;

// Every entry point from h (a library, or RTLD_DEFAULT for the process's own);
// why gets the loader's text of the first one missing.
bool resolve_all(void* h, t_lapacklib& lib, std::string& why) {
  bool ok = zlk_lazylib_resolve(h, "dgetrf_", lib.dgetrf, why);
  ok = zlk_lazylib_resolve(h, "dgetri_", lib.dgetri, why) && ok;
  ok = zlk_lazylib_resolve(h, "zgetrf_", lib.zgetrf, why) && ok;
  ok = zlk_lazylib_resolve(h, "zgetri_", lib.zgetri, why) && ok;
  ok = zlk_lazylib_resolve(h, "dgesv_", lib.dgesv, why) && ok;
  ok = zlk_lazylib_resolve(h, "zgesv_", lib.zgesv, why) && ok;
  ok = zlk_lazylib_resolve(h, "dgeev_", lib.dgeev, why) && ok;
  ok = zlk_lazylib_resolve(h, "zgeev_", lib.zgeev, why) && ok;
  ok = zlk_lazylib_resolve(h, "dgemm_", lib.dgemm, why) && ok;
  ok = zlk_lazylib_resolve(h, "zgemm_", lib.zgemm, why) && ok;
  // the reference BLAS has no threads to set
  std::string none;
  zlk_lazylib_resolve(h, "openblas_set_num_threads", lib.setthreads, none);
  return ok;
}

// The thread count last given to the library (0: none yet).
std::atomic<int> g_blasthreads{0};
}  // namespace

bool zlk_lapacklib_load(const char* file, t_lapacklib& lib) {
  void* h = dlopen(file, RTLD_NOW | RTLD_LOCAL);
  std::string why = h ? "" : zlk_lazylib_loadertext();
  if (h && !resolve_all(h, lib, why)) {
    dlclose(h);
    h = nullptr;
  }
  if (!h) {
    lib = t_lapacklib{};
    zlk_runerror(254, file, why.c_str());
    return false;
  }
  return true;
}

const t_lapacklib* zlk_lapacklib() {
  const t_lapacklib* lib = g_lapack.get([](t_lapacklib& lib) {
    std::string ignored;
    return resolve_all(RTLD_DEFAULT, lib, ignored) || zlk_lapacklib_load(ZELK_LAPACK_LIBRARY, lib);
  });
  const int cpus = zlk_get_gcpu() > 0 ? zlk_get_gcpu() : 1;
  if (lib && lib->setthreads && g_blasthreads.exchange(cpus) != cpus) lib->setthreads(cpus);
  return lib;
}

bool zlk_lapacklib_loaded() { return g_lapack.loaded(); }

// LAPACK's own error handler prints and stops the process (with status 0). The
// process's definition is the one the library's calls bind to: it returns, and
// the routine comes back with its info below 0, which the caller reports.
extern "C" void xerbla_(const char*, const int*, size_t) {}
