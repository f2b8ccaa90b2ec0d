// One lock around every use of the module loader.
#include "runtime/system/zlk_ltdl.h"
#include <dlfcn.h>
#include <sys/stat.h>
#include <cstring>
#include <mutex>

namespace {
std::mutex s_ltdl;
// the loader counts its users: the kernel holds one from its first use on
void ready() {
  static const bool once = (lt_dlinit(), true);
  (void)once;
}
}  // namespace

lt_dlhandle zlk_ltdl_open(const char* name, const std::vector<std::string>& dirs, bool plainfirst,
                          std::string& error) {
  // A name ending in a slash names a folder; the loader asserts on one made of
  // slashes alone, whose file part is empty.
  const size_t len = std::strlen(name);
  if (len == 0 || name[len - 1] == '/') {
    error = "a folder is not a library";
    return nullptr;
  }
  std::lock_guard<std::mutex> lock(s_ltdl);
  ready();
  const char* before = lt_dlgetsearchpath();
  const std::string saved = before ? before : "";
  for (const std::string& d : dirs) lt_dladdsearchdir(d.c_str());
  lt_dlhandle h = plainfirst ? lt_dlopen(name) : nullptr;
  if (!h) h = lt_dlopenext(name);
  if (!h) {
    const char* m = lt_dlerror();
    error = m ? m : "";
    // a file of that name that is no library: the loader says "file not
    // found" for it; the system's own loader says why it is refused
    struct stat st;
    if (plainfirst && stat(name, &st) == 0) {
      if (void* d = dlopen(name, RTLD_LAZY | RTLD_LOCAL))
        dlclose(d);
      else if (const char* why = dlerror())
        error = why;
    }
  }
  lt_dlsetsearchpath(saved.empty() ? nullptr : saved.c_str());
  return h;
}

void* zlk_ltdl_sym(lt_dlhandle handle, const char* symbol) {
  std::lock_guard<std::mutex> lock(s_ltdl);
  return lt_dlsym(handle, symbol);
}

void zlk_ltdl_close(lt_dlhandle handle) {
  std::lock_guard<std::mutex> lock(s_ltdl);
  lt_dlclose(handle);
}

std::string zlk_ltdl_searchpath() {
  std::lock_guard<std::mutex> lock(s_ltdl);
  ready();
  const char* p = lt_dlgetsearchpath();
  return p ? p : "";
}
