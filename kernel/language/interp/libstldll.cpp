// The extension libraries of the installation: "libstldll.dat" names one native
// library per line, loaded through libltdl; its entry point registers functions.
#include <ltdl.h>
#include <cstdio>
#include <cstring>
#include <string>
#include "runtime/records/records.h"
#include "language/interp/libstl.h"
#include "runtime/objects/objects.h"
#include "runtime/console/console.h"
#include "runtime/errors/errors.h"
#include "language/interp/interp_startup.h"

namespace {
constexpr int LIBSTLDLL_LINEMAX = 520;
typedef int (*t_libstldll_init)(t_cctx*);

// Returns the root as it stands at this moment; it is read again on each use because registering a
// function may change the root.
t_genarbre<t_externfunc_polymorphic_base*>* functions(t_cctx* cctx) { return *cctx->getExternFuncSTL(); }
}  // namespace

// A list that cannot be opened, a library that cannot be opened, a missing entry point and an
// entry point returning 0 all end in error 10043; only the first names the list, the others name
// the library's path.
void zlk_libstldll_load(t_cctx* cctx, const char* dir) {
  const std::string list = std::string(dir) + "/" + "libstldll.dat";
  FILE* f = fopen(list.c_str(), "r");
  if (!f) zlk_fatalerror(10043, list.c_str());
  lt_dlinit();
  char line[LIBSTLDLL_LINEMAX + 1];
  while (fgets(line, sizeof line, f)) {
    std::string name(line);
    // fgets keeps the line end, so "foo\r\n" has to shrink to "foo" before it can give "foo.so"
    // and "foo_init".
    std::erase(name, '\r');
    std::erase(name, '\n');
    // a blank line (a final one is common) names no library
    if (name.find_first_not_of(" \t") == std::string::npos) continue;
    const std::string path = std::string(dir) + name + ".so";
    lt_dlhandle lib = lt_dlopen(path.c_str());
    const std::string entry = name + "_init";
    // A failed open skips the symbol lookup, so one null test covers both failures.
    auto init = lib ? reinterpret_cast<t_libstldll_init>(lt_dlsym(lib, entry.c_str())) : nullptr;
    if (!init || init(cctx) == 0) {
      fclose(f);
      zlk_fatalerror(10043, path.c_str());
    }
    // Loaded libraries stay for the life of the process.
  }
  fclose(f);
}

bool zlk_libstldll_find(t_cctx* cctx, const char* name) {
  return zlk_genarbre_find(name, functions(cctx)) != nullptr;
}

t_externfunc_polymorphic_base* zlk_libstldll_getfirstptr(t_cctx* cctx, int& counter) {
  counter = 0;
  return zlk_libstldll_getnextptr(cctx, counter);
}

// counter holds the 1-based position of the last function given: the first call raises 0 to 1 and
// asks for position 1. The name enumerators pass a null result on as the end of the list.
t_externfunc_polymorphic_base* zlk_libstldll_getnextptr(t_cctx* cctx, int& counter) {
  int pos = ++counter;
  return zlk_genarbre_finddata(pos, functions(cctx));
}

const char* zlk_libstldll_getfirst(t_cctx* cctx, int& counter) {
  t_externfunc_polymorphic_base* p = zlk_libstldll_getfirstptr(cctx, counter);
  return p ? p->getName() : nullptr;
}

const char* zlk_libstldll_getnext(t_cctx* cctx, int& counter) {
  t_externfunc_polymorphic_base* p = zlk_libstldll_getnextptr(cctx, counter);
  return p ? p->getName() : nullptr;
}

namespace {
// The libraries are the thread's context's, whatever context asks.
void completion_extlibs(t_cctx*, const char* prefix, int len, t_completion_list& l) {
  t_cctx* cctx = t_cctx::getLocalCctx();
  if (!cctx) return;
  int counter;
  // Just the first len characters are compared, so a length of 0 offers every name.
  for (const char* name = zlk_libstldll_getfirst(cctx, counter); name; name = zlk_libstldll_getnext(cctx, counter))
    if (strncmp(name, prefix, size_t(len)) == 0) l.add(name, name);
}

}  // namespace

void libstldll_register() { zlk_completion_setsource(ZLK_COMPLETION_EXTLIBS, completion_extlibs); }
