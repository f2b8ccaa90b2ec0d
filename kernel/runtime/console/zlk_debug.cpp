/*
 * Keeps a table of debug printers by name, which dbg_print searches through dbg_find before
 * calling the function it finds. Registering a known name replaces its function, so a name has one
 * entry.
 */
#include "runtime/console/zlk_debug.h"
#include <cstring>
#include <vector>

namespace {
struct t_dbgentry {
  const char* name;
  dbg_register_func func;
};
std::vector<t_dbgentry>& dbg_table() {
  // Built on first use, so printers can be registered from static initialisers of other files.
  static std::vector<t_dbgentry> s_table;
  return s_table;
}
}  // namespace

void dbg_register(const char* name, dbg_register_func func) {
  for (t_dbgentry& e : dbg_table())
    if (strcmp(e.name, name) == 0) {
      e.func = func;
      return;
    }
  dbg_table().push_back({name, func});
}

dbg_register_func dbg_find(const char* name) {
  for (const t_dbgentry& e : dbg_table())
    if (strcmp(e.name, name) == 0) return e.func;
  return nullptr;
}

bool dbg_print(t_cctx* cctx, FILE* f, const char* name, const void* p) {
  const dbg_register_func func = dbg_find(name);
  return func && func(cctx, f, p);
}
