// Whole statements through the real interpreter: any text must run to its value or
// to a run-time error, never to a crash, a sanitizer report, a leak or an internal
// or fatal error. The kernel is started once; after each input the session is put
// back into its freshly started state, so that one input cannot hide another's
// fault.
//
// An input runs under a budget of evaluated nodes and of time: once it is used up,
// every further node fails with the numbered error of a spent computing time
// (432, whose text both catalogues have), which ends every loop and procedure up
// to the top, catch blocks included. Inputs that reach outside the process (files, child
// programs, sockets, outside libraries, the console) are not run.
#include <sanitizer/common_interface_defs.h>
#include <unistd.h>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include "kernel_harness.h"
#include "language/interp/parse_entry.h"
#include "language/interp/runpile.h"
#include "runtime/cctx.h"
#include "runtime/zlk_error.h"
#include "runtime/zlk_state.h"
#include "startup/zlk_startup.h"

// The kernel installs crash handlers of its own that end the process quietly:
// the sanitizers keep theirs, and an abort is reported like a crash.
extern "C" const char* __asan_default_options() {
  return "allow_user_segv_handler=0:handle_abort=1:detect_leaks=1:allocator_may_return_null=1";
}

namespace {

constexpr long kNodeBudget = 200000;
constexpr double kSecondBudget = 2.0;
constexpr size_t kMaxInput = 4096;

long s_nodes = 0;
std::chrono::steady_clock::time_point s_start;
bool s_spent = false;

// Words whose statements read or write files, start programs, open sockets, load
// libraries or wait for the console.
const char* const kOutside[] = {
    "include", "file_", "read", "write", "ecriture", "lecture", "sauve_", "save", "load", "rest_env",
    "extern_", "gnuplot", "grace", "plot", "maple", "mathematica", "scscp", "pause", "exit",
    "_path", "_history", "_hist", "integnumfcn", "help", "?", "_graph", "link", "naf", "freqa"};

void budget(t_cctx* cctx, t_tree_loc, treeabs*, void*) {
  if (!s_spent && (++s_nodes > kNodeBudget ||
                   ((s_nodes & 1023) == 0 &&
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - s_start).count() >
                        kSecondBudget)))
    s_spent = true;
  if (s_spent) zlk_runerror(cctx, 432);
}

void start() {
  // The working folder stays libFuzzer's, whose corpus paths are relative to it.
  zelk_fuzz::start_kernel("interp_fuzz");
  zlk_set_funchooknodeint(budget, nullptr);
}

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
  static bool once = (start(), true);
  (void)once;
  if (size > kMaxInput) return -1;
  std::string text(reinterpret_cast<const char*>(data), strnlen(reinterpret_cast<const char*>(data), size));
  if (reaches_outside(text)) return -1;
  s_nodes = 0;
  s_spent = false;
  s_start = std::chrono::steady_clock::now();
  zelk(text.c_str());
  // what the console loop does after each statement, then a fresh session
  zlk_seterrorflag(0);
  t_cctx::getLocalCctx()->setStopLoop(false);
  s_spent = false;
  zlk_reset();
  zlk_seterrorflag(0);
  return 0;
}
