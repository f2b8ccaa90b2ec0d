// What the whole-kernel fuzzers share: the kernel started once with a home of its
// own and every output stream sent to a null sink, and internal and fatal errors
// turned into aborts, which libFuzzer reports like crashes.
#pragma once
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "runtime/errors/errors.h"
#include "runtime/records/records.h"
#include "runtime/system/system.h"
#include "startup/zlk_startup.h"

namespace zelk_fuzz {

inline const char* s_tool = "fuzz";

[[noreturn]] inline void found(const char* what, const char* text) {
  fprintf(stderr, "==%s== %s\n%s\n", s_tool, what, text ? text : "");
  abort();
}
inline void ice(const char*, int, int, int, int, int, int, const char* text) { found("internal error", text); }
inline void fatal(const char*, int, int, int, int, int) { found("fatal error", nullptr); }

// Starts the kernel; returns the home folder made for it. No start file of the
// user's is read, and the history goes there.
inline std::string start_kernel(const char* tool) {
  s_tool = tool;
  std::string dir = std::string("/tmp/zelk_") + tool + ".XXXXXX";
  if (!mkdtemp(dir.data())) abort();
  setenv("HOME", dir.c_str(), 1);
  setenv("LANG", "en", 1);
  zlk_findzelkdir(nullptr);
  FILE* sink = fopen("/dev/null", "w");
  zelk_init(1, 0);
  // Sizes the kernel checks are held to the fuzzer's own memory budget.
  zlk_setmemorylimit(256ull << 20);
  // A precision that fits the budget can still make one operation take
  // minutes (1/3 to 400 million digits takes 40 s): past this many digits the
  // setting is refused like any value outside its range.
  table_varglobal_int[ZLK_RANGE_modenum_prec][1] = 20000;
  zlk_setstdout(sink);
  zlk_setstdwarn(sink);
  zlk_setstderr(sink);
  zlk_setfunchook_iceerror(ZLK_HOOK_GUARD, ice);
  zlk_setfunchook_fatalerror(ZLK_HOOK_GUARD, fatal);
  return dir;
}

}  // namespace zelk_fuzz
