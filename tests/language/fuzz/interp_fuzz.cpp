// Whole statements through the real interpreter: any text must run to its value or
// to a run-time error, never to a crash, a sanitizer report, a leak or an internal
// or fatal error. Each input runs as a fresh session under the budget of
// script_session.h. Inputs that reach outside the process (files, child programs,
// sockets, outside libraries, the console) are not run.
#include <sanitizer/common_interface_defs.h>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include "script_session.h"

// The kernel installs crash handlers of its own that end the process quietly:
// the sanitizers keep theirs, and an abort is reported like a crash.
extern "C" const char* __asan_default_options() {
  return "allow_user_segv_handler=0:handle_abort=1:detect_leaks=1:allocator_may_return_null=1";
}

namespace {

constexpr size_t kMaxInput = 4096;

// Words whose statements read or write files, start programs, open sockets, load
// libraries or wait for the console.
const char* const kOutside[] = {
    "include", "file_", "read", "write", "ecriture", "lecture", "sauve_", "save", "load", "rest_env",
    "extern_", "gnuplot", "grace", "plot", "maple", "mathematica", "scscp", "pause", "exit",
    "_path", "_history", "_hist", "integnumfcn", "help", "?", "_graph", "link", "naf", "freqa"};

bool reaches_outside(const std::string& text) {
  for (const char* w : kOutside)
    if (text.find(w) != std::string::npos) return true;
  // the shell escape: a '!' that does not start "!="
  for (size_t i = text.find('!'); i != std::string::npos; i = text.find('!', i + 1))
    if (i + 1 >= text.size() || text[i + 1] != '=') return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool once = (zelk_fuzz::start_session("interp_fuzz"), true);
  (void)once;
  return zelk_fuzz::run_input(data, size, kMaxInput, reaches_outside);
}
