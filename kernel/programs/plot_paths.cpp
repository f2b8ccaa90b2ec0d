// The paths of the outside programs, set by the front end from its preferences.
#include <cstdlib>
#include <cstring>
#include "runtime/system/system.h"
#include "programs/plot_programs.h"

namespace {
char* s_Maple_Path = nullptr;
char* s_Gnuplot_Path = nullptr;
char* s_Grace_Path = nullptr;

// Each slot owns its heap copy. Null clears the setting and counts as success; if the copy fails,
// the slot stays null and the previous path is already gone.
bool setpath(char*& slot, const char* path) {
  free(slot);
  slot = nullptr;
  if (path == nullptr) return true;
  slot = zlk_strdup(path);
  return slot != nullptr;
}
}  // namespace

extern "C" bool zlk_gnuplot_setpath(const char* path) { return setpath(s_Gnuplot_Path, path); }
bool zlk_grace_setpath(const char* path) { return setpath(s_Grace_Path, path); }
bool zlk_maple_setpath(const char* path) { return setpath(s_Maple_Path, path); }
// The returned pointer lasts only until the next set call for that program, which frees it.
const char* zlk_gnuplot_getpath() { return s_Gnuplot_Path; }
const char* zlk_grace_getpath() { return s_Grace_Path; }
const char* zlk_maple_getpath() { return s_Maple_Path; }
