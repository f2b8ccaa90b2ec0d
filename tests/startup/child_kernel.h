// A started kernel in a child process (see child_start.h): internal and fatal
// errors end the child with codes of their own (90, 91), a failed check with
// the code that names it, and statements run as scripts do.
#pragma once
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "language/interp/parse_entry.h"
#include "parallel/velta.h"
#include "runtime/objects/objects.h"
#include "runtime/capture.h"
#include "runtime/errors/errors.h"
#include "runtime/hooks/hooks.h"
#include "runtime/system/system.h"
#include "startup/zlk_startup.h"

[[noreturn]] inline void child_ended(const char*, int, int, int, int, int, int, const char*) { _exit(90); }
[[noreturn]] inline void child_ended_fatal(const char*, int, int, int, int, int) { _exit(91); }

// The kernel started in the home folder; quiet: its output discarded.
inline void child_start_kernel(const char* home, bool quiet) {
  setenv("HOME", home, 1);
  unsetenv("XDG_DATA_HOME");
  if (!zelk_init(1, 0)) exit(2);
  if (quiet) {
    FILE* sink = fopen("/dev/null", "w");
    zlk_setstdout(sink);
    zlk_setstdwarn(sink);
  }
  zlk_setfunchook_iceerror(ZLK_HOOK_GUARD, child_ended);
  zlk_setfunchook_fatalerror(ZLK_HOOK_GUARD, child_ended_fatal);
}
// The kernel started with its output kept; the context its statements use.
inline t_cctx* child_started_cctx(const char* home) {
  child_start_kernel(home, false);
  return t_cctx::getLocalCctx();
}
// Ends the child with code after saying what failed.
[[noreturn]] inline void child_fail(int code, const std::string& what) {
  fprintf(stderr, "%s\n", what.c_str());
  exit(code);
}
// Ends the child with code 1 after naming the failed check and its line.
#define CHILD_EXPECT(cond, what)                                  \
  do {                                                            \
    if (!(cond)) {                                                \
      fprintf(stderr, "failed: %s (line %d)\n", what, __LINE__); \
      exit(1);                                                    \
    }                                                             \
  } while (0)
inline void child_check(bool ok, int code) {
  if (!ok) exit(code);
}
// The statements run; a run-time error ends the child with code.
inline void child_run(const char* text, int code) {
  zlk_seterrorflag(0);
  zelk(text);
  child_check(!zlk_errorflag(), code);
}
// Every worker of the scheduler for the parallel paths, set as a script sets
// them: the start's _cpu is the processors the process is allowed, one on a
// pinned run, where no path would run in parallel.
inline void child_run_workers(int code) {
  const std::string set = "_cpu = " + std::to_string(VELTA_getmaxavailablecpu()) + "$";
  child_run(set.c_str(), code);
}
// What the statements print, without the surrounding blanks; "error" after a
// run-time error.
inline std::string child_printed(const std::string& text) {
  zlk_seterrorflag(0);
  std::string s = capture_stdout([&] { zelk(text.c_str()); });
  if (zlk_errorflag()) return "error";
  const size_t a = s.find_first_not_of(" \n");
  return a == std::string::npos ? "" : s.substr(a, s.find_last_not_of(" \n") - a + 1);
}
